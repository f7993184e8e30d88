// Placeholder until the widget tests land.
#include <QtTest/QtTest>

#include "BalloonTip.h"
#include "ExplorerCtrl.h"
#include "OutlookBarCtrl.h"
#include "QtTestRegistry.h"
#include "ToolBarCtrl.h"

// Constructs an explorer, an outlook bar and a toolbar without showing them, and checks that a new
// explorer has a null root.
class CUiKitSmokeTest : public QObject {
    Q_OBJECT
private slots:
    void constructs() {
        CExplorerCtrl explorer;
        COutlookBarCtrl outlook;
        CToolBarCtrl toolbar;
        QVERIFY(explorer.Root() == nullptr);
    }
};
VK_QTEST_REGISTER(CUiKitSmokeTest);

#include "SmokeTest.moc"
