// The outlook bar: groups and items, bound items showing explorer nodes.
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>

#include "uikit/ExplorerCtrl.h"
#include "uikit/OutlookBarCtrl.h"
#include "tests/uikit/Screenshot.h"

// Builds outlook bars in memory and checks them through what they report: counts and styles read
// back, the itemClicked signal and the current node of a joined explorer. The indexes returned by
// AddGroup address the groups in every later call, and items are numbered from 0 inside their
// group. Each slot creates its own controls, so no state passes from one slot to the next.
class COutlookBarCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void boundItemsShowTheirNodeAndEveryClickIsReported() {
        // Declared before the bar, so the bar that is given its address is destroyed first.
        CExplorerCtrl explorer;
        CExplorerNode* root = explorer.AddNode(nullptr, "Quorbell", "Quorbell");
        CExplorerNode* divisions = explorer.AddNode(root, "Divisions", "Divisions");
        COutlookBarCtrl bar;
        bar.SetExplorer(&explorer);
        int league = bar.AddGroup("League Play", 0);
        bar.AddItem(league, "Divisions", 4, "Divisions");
        int maintenance = bar.AddGroup("Maintenance", 1);
        bar.AddItem(maintenance, "New Season", 4, "Divisions");
        bar.AddItem(maintenance, "Rankings", 4);             // no node
        bar.AddItem(maintenance, "Leagues", 4, "Leagues");   // a node that was not built
        QCOMPARE(bar.GroupCount(), 2);
        QCOMPARE(bar.GroupStyle(maintenance), 1);
        QCOMPARE(bar.ItemCount(maintenance), 3);
        // Rankings was added without a fourth argument, and its key reads back as an empty string.
        QCOMPARE(bar.ItemNodeKey(maintenance, 1), QString());

        bar.show();
        // A real mouse click needs a window on screen, with its list laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy clicks(&bar, &COutlookBarCtrl::itemClicked);
        QListWidget* list = bar.GroupList(league);
        // visualItemRect is in viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.last().at(2).toString(), QString("Divisions"));
        QCOMPARE(explorer.CurrentNode(), divisions);

        // Moves away from Divisions first, so that a click that wrongly selected it again would
        // show.
        explorer.SetCurrentNode(root);
        bar.ClickItem(maintenance, 1);
        QCOMPARE(clicks.last().at(0).toInt(), maintenance);
        QCOMPARE(clicks.last().at(1).toInt(), 1);
        QCOMPARE(clicks.last().at(2).toString(), QString("Rankings"));
        QCOMPARE(explorer.CurrentNode(), root);  // no node, no change
        bar.ClickItem(maintenance, 2);
        QCOMPARE(explorer.CurrentNode(), root);
        // One mouse click and two ClickItem calls: the item whose key matches no node is reported
        // like the others.
        QCOMPARE(clicks.count(), 3);
    }

    void stateTwoRefusesClicks() {
        COutlookBarCtrl bar;
        int group = bar.AddGroup("Participants");
        bar.AddItem(group, "Add Participant", 4);
        QSignalSpy clicks(&bar, &COutlookBarCtrl::itemClicked);
        bar.SetState(2);
        bar.ClickItem(group, 0);
        QCOMPARE(clicks.count(), 0);
        bar.SetState(0);
        bar.ClickItem(group, 0);
        QCOMPARE(clicks.count(), 1);
        // The group has one item, so only index 0 exists; neither call may add to the count of 1.
        bar.ClickItem(group, 5);  // no such item
        bar.ClickItem(7, 0);      // no such group
        QCOMPARE(clicks.count(), 1);
        bar.Clear();
        QCOMPARE(bar.GroupCount(), 0);
    }

    void screenshot() {
        COutlookBarCtrl bar;
        bar.resize(200, 420);
        int league = bar.AddGroup("League Play", 0);
        bar.AddItem(league, "Divisions", 4, "Divisions");
        bar.AddItem(league, "League Scores", 4, "League Scores");
        int print = bar.AddGroup("Print Utilities", 1);
        // Each caption serves as the item's text and as its node key.
        for (const char* caption : {"Print Division(s)", "Print Bracket(s)", "Print Schedule(s)"})
            bar.AddItem(print, caption, 4, caption);
        bar.AddGroup("Maintenance", 0);
        UIKIT_SCREENSHOT(&bar, "outlookbar");
    }
};
VK_QTEST_REGISTER(COutlookBarCtrlTest);

#include "OutlookBarCtrlTest.moc"
