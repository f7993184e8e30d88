// Helpers of the shared pages' window tests.
#pragma once

#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include <functional>
#include <memory>
#include <set>

#include "QtTestRegistry.h"

namespace vktest {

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

// Writes a window's screenshot into the build folder and checks it is not
// blank.
inline bool Screenshot(QWidget* window, const char* name) {
    const QImage shot = window->grab().toImage();
    if (!shot.save(ScreenshotFolder() + "/" + name + ".png")) return false;
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    return colours.size() > 5;
}

}  // namespace vktest
