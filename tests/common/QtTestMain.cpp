// The main of every Qt Test program: see QtTestRegistry.h.
#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/common/QtTestRegistry.h"

#ifndef VK_SCREENSHOT_DIR
#define VK_SCREENSHOT_DIR "screenshots"
#endif

QString vktest::ScreenshotFolder() {
    QString folder = QString::fromUtf8(VK_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder;
}

namespace {

// Closes what an earlier class left open (a balloon, a dialog, a window),
// so that every class starts with no window of another on the screen; the
// windows that delete themselves on closing are gone when it returns.
void CloseEarlierWindows() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->close()) window->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv) {
    // Run by hand without a display: the offscreen platform, as under ctest.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);

    const char* only = nullptr;
    QStringList args{QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i) {
        bool isClass = false;
        if (i == 1) {
            for (const auto& [name, factory] : vktest::QtTestClasses())
                if (std::strcmp(name, argv[i]) == 0) isClass = true;
        }
        if (isClass)
            only = argv[i];
        else
            args << QString::fromLocal8Bit(argv[i]);
    }

    int failed = 0;
    bool ran = false;
    for (const auto& [name, factory] : vktest::QtTestClasses()) {
        if (only && std::strcmp(name, only) != 0) continue;
        CloseEarlierWindows();
        std::unique_ptr<QObject> test(factory());
        failed += QTest::qExec(test.get(), args);
        ran = true;
    }
    if (!ran) {
        std::fprintf(stderr, "no test class named %s\n", only ? only : "(none registered)");
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
