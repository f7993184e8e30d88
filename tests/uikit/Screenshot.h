// Writes a widget's picture to the screenshot folder of the build and
// checks that it shows something (more than one colour).
#pragma once

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include "tests/common/QtWindowTest.h"

namespace uikittest {

// Shows the widget (when it is not shown yet), lets it paint, and saves it
// as <name>.png. Returns the path.
inline QString Screenshot(QWidget* widget, const QString& name) {
    if (!widget->isVisible()) widget->show();
    QCoreApplication::processEvents();
    QImage image = widget->grab().toImage();
    QString path = vktest::ScreenshotFolder() + "/" + name + ".png";
    image.save(path);
    return path;
}

}  // namespace uikittest

// Saves the screenshot and fails the test when it is blank.
#define UIKIT_SCREENSHOT(widget, name)                                                        \
    do {                                                                                      \
        QString shotPath = uikittest::Screenshot((widget), (name));                           \
        QImage shot(shotPath);                                                                \
        QVERIFY2(!shot.isNull(), qPrintable("no screenshot at " + shotPath));                 \
        QVERIFY2(vktest::Colours(shot, 2) > 3, qPrintable("blank screenshot " + shotPath)); \
    } while (0)
