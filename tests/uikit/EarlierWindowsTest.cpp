// Every test class starts with no window of an earlier class open: the
// first class leaves a balloon and a dialog open, the second finds none.
// (Run as one program, the two classes run in this order.)
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include "uikit/BalloonTip.h"
#include "tests/common/QtTestRegistry.h"

class CEarlierWindowsLeftOpenTest : public QObject {
    Q_OBJECT
private slots:
    void leavesABalloonAndADialogOpen() {
        CBalloonTip::LaunchAt("No league selected.", QString(), QPoint(40, 40), CBalloonTip::Error, 60000);
        auto* dialog = new QDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle("Left open");
        dialog->show();
        QVERIFY(CBalloonTip::Current());
        QVERIFY(dialog->isVisible());
    }
};

class CEarlierWindowsClosedTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithNoWindowOfAnEarlierClass() {
        QVERIFY(!CBalloonTip::Current());
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->windowTitle()));
    }
};

VK_QTEST_REGISTER(CEarlierWindowsLeftOpenTest);
VK_QTEST_REGISTER(CEarlierWindowsClosedTest);

#include "EarlierWindowsTest.moc"
