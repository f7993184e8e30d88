// What the window tests share: acting on a modal dialog that the code under
// test opens, and keeping a window's screenshot in the build folder.
#pragma once

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <set>

#include "tests/common/QtTestRegistry.h"

namespace vktest {

// Replaces the edit's text as a user types it.
inline void TypeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// Runs `act` on the first visible top-level widget of type T once the event
// loop runs (a modal dialog opened by the code under test); it looks every
// 10 ms, at most `tries` times.
template <class T>
void WhenShown(std::function<void(T*)> act, int tries = 200) {
    auto tried = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tried, tries, poll]() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                act(t);
                return;
            }
        if (++*tried < tries) QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Distinct colours of an image: a blank window has one or two.
inline int Colours(const QImage& image, int step = 3) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += step)
        for (int x = 0; x < image.width(); x += step) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Writes a window's screenshot as <name>.png into the build folder; false
// when it could not be written or shows next to nothing.
inline bool SaveScreenshot(QWidget* window, const char* name) {
    const QImage shot = window->grab().toImage();
    if (!shot.save(ScreenshotFolder() + "/" + name + ".png")) return false;
    return Colours(shot, 2) > 5;
}

}  // namespace vktest
