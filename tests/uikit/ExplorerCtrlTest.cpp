// The explorer: nodes, lists with folder rows, events from real clicks,
// panes and pages.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtCore/QIODevice>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

#include "uikit/ExplorerCtrl.h"
#include "tests/uikit/Screenshot.h"

namespace {

// A small tree like the main window's: root, a folder with two list nodes.
struct Tree {
    // Each test makes a Tree of its own, so a node removed or an entry added in one test does not
    // reach another.
    CExplorerCtrl explorer;
    // These are the pointers AddNode returned. A test that removes a node and adds it again must
    // use the new pointer, as listShowsFolderRowsBeforeEntries does.
    CExplorerNode* root = nullptr;
    CExplorerNode* play = nullptr;
    CExplorerNode* divisions = nullptr;
    CExplorerNode* teams = nullptr;

    Tree() {
        explorer.resize(640, 360);
        explorer.SetCaption("Quorbell Client");
        // The 175 is the tree's width while its names are short; the splitter test compares with
        // it.
        explorer.SetLayoutValues(175, 450);
        // This comes before AddButton because a reset takes away the buttons already there.
        explorer.ResetToolbar();
        // The first number is the button's id: EnableButton and PressButton take it, and
        // buttonPressed reports it.
        explorer.AddButton(523, "Edit", 22);
        explorer.AddButton(510, "Delete", 10);
        // The "true" hides a column: its text stays in the model but is not shown.
        explorer.AddListLayout("Main", {{"Select One", 150}, {"id", 50, true}});
        explorer.AddListLayout("Divisions",
                               {{"Division", 150}, {"League", 150}, {"Scheduled", 100}, {"ID", 100, true}});
        // A null parent makes this node the root. The first string is the text shown, the second
        // is the key that FindNode looks for.
        root = explorer.AddNode(nullptr, "Quorbell", "Quorbell", 0, 1, "Main");
        play = explorer.AddNode(root, "League Play", "League Play", 0, 1, "Main");
        divisions = explorer.AddNode(play, "Divisions", "Divisions", 0, 1, "Divisions");
        teams = explorer.AddNode(play, "Teams", "Teams", 0, 1, "Main");
        // AddEntry returns the new entry's row, which SetSubItem needs. The entry's own text is
        // column 0, so sub items start at 1.
        int e = divisions->AddEntry("Men's A", -1, 1, 1);
        divisions->SetSubItem(e, 1, "Basketball :: Men");
        divisions->SetSubItem(e, 2, "Yes");
        divisions->SetSubItem(e, 3, "17");
        e = divisions->AddEntry("Women's B", -1, 1, 1);
        divisions->SetSubItem(e, 1, "Basketball :: Women");
        divisions->SetSubItem(e, 2, "No");
        divisions->SetSubItem(e, 3, "23");
        // The space in front belongs to the text, and clicksReportEvents compares with it. This
        // entry is row 2 of the list.
        divisions->AddEntry(" <Add Division>");
    }
};

// visualRect gives viewport coordinates, so clicks made with this point must go to
// list->viewport(), not to the list. The row has to be laid out and in view, or the point is of no
// use.
QPoint RowCentre(QTreeView* list, int row) { return list->visualRect(list->model()->index(row, 0)).center(); }

// The text the list shows in a cell.
QString Cell(QTreeView* list, int row, int column) { return list->model()->index(row, column).data().toString(); }

}  // namespace

// These tests drive the explorer through its API and through real mouse and key events on its
// tree, list, toolbar and splitter. Nodes hold the entries; the list shows the current node's
// child nodes as folder rows and then its entries, so a list row and an entry's index can differ.
// Signal spies check what is reported, and how often. Tests that click in the list or drag the
// splitter first wait until the window is exposed, because the positions come from its layout.
class CExplorerCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void nodesAreFoundByKeyAndNavigated() {
        Tree t;
        QCOMPARE(t.explorer.Root(), t.root);
        QCOMPARE(t.explorer.FindNode("Divisions"), t.divisions);
        QCOMPARE(t.explorer.FindNode("Teams", t.play), t.teams);
        QCOMPARE(t.explorer.FindNode("Quorbell", t.play), nullptr);  // only at or below the node given
        QCOMPARE(t.explorer.FindNode("nothing"), nullptr);
        // Text and key differ here, so the checks below show which of the two each search uses:
        // FindNode("12") and FindNodeByText("North Gym") find the node, FindNode("North Gym") does
        // not.
        CExplorerNode* facility = t.explorer.AddNode(t.teams, "North Gym", "12");
        QCOMPARE(t.explorer.FindNode("12"), facility);
        QCOMPARE(t.explorer.FindNodeByText("North Gym", t.play), facility);
        QCOMPARE(t.explorer.FindNode("North Gym"), nullptr);
        QCOMPARE(t.play->FirstChild(), t.divisions);
        QCOMPARE(t.divisions->NextSibling(), t.teams);
        QCOMPARE(t.teams->NextSibling(), nullptr);
        QCOMPARE(t.teams->Parent(), t.play);
    }

    void entryPositionsAndSubItems() {
        CExplorerCtrl explorer;
        // The explorer is never shown in this test: entries are kept and read through the node,
        // without the list.
        CExplorerNode* node = explorer.AddNode(nullptr, "Days of Play", "Days of Play", 0, 1, "Main");
        node->AddEntry("B");
        node->AddEntry("A", 0);  // first
        node->AddEntry("C", -1); // last
        node->AddEntry("far", 99); // past the end appends
        QCOMPARE(node->EntryCount(), 4);
        QCOMPARE(node->EntryText(0), QString("A"));
        QCOMPARE(node->EntryText(1), QString("B"));
        QCOMPARE(node->EntryText(2), QString("C"));
        QCOMPARE(node->EntryText(3), QString("far"));
        // Row 1 is "B", which has only column 0 so far. Setting column 3 makes columns 1 and 2 as
        // well, both empty.
        node->SetSubItem(1, 3, "42");
        QCOMPARE(node->EntryText(1, 3), QString("42"));
        QCOMPARE(node->EntryText(1, 2), QString());   // columns before grow empty
        QCOMPARE(node->EntryText(1, 9), QString());   // past the columns
        QCOMPARE(node->EntryText(17, 0), QString());  // no such entry
        QCOMPARE(node->FindEntry("C"), 2);
        // The entries after it move up by one, so "B" goes from 1 to 0. A row number kept from
        // before would now name another entry.
        node->RemoveEntry(0);
        QCOMPARE(node->EntryText(0), QString("B"));
        node->ClearEntries();
        QCOMPARE(node->EntryCount(), 0);
    }

    void listShowsFolderRowsBeforeEntries() {
        Tree t;
        t.explorer.show();
        // This node has two child nodes and no entry yet, so both rows are folder rows.
        t.explorer.SetCurrentNode(t.play);
        QTreeView* list = t.explorer.ListView();
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(Cell(list, 0, 0), QString("Divisions"));
        // Added while its node is current: the entry shows as row 2, below the two folder rows.
        t.play->AddEntry("<New Score>");
        list = t.explorer.ListView();
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(Cell(list, 2, 0), QString("<New Score>"));

        CExplorerItem folder = t.explorer.ItemAt(1);
        QVERIFY(folder.IsFolder());
        QCOMPARE(folder.folder, t.teams);
        QCOMPARE(folder.Text(), QString());  // a folder row has no entry text
        // List row 2 less two folder rows is entry 0. Code that takes a list row for an entry
        // index would be off by two here.
        CExplorerItem entry = t.explorer.ItemAt(2);
        QVERIFY(!entry.IsFolder());
        QCOMPARE(entry.entry, 0);
        QCOMPARE(entry.Text(), QString("<New Score>"));
        QVERIFY(!t.explorer.ItemAt(3).IsValid());

        // The folders made again in another order (as a list of facilities
        // is after an edit): the folder selected stays selected.
        QVERIFY(QTest::qWaitForWindowExposed(&t.explorer));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 0));
        QCOMPARE(t.explorer.SelectedItem().folder, t.divisions);
        // The new node goes after Teams, so Divisions moves from row 0 to row 1. The selection
        // must follow it there: kept by row number, it would land on Teams.
        t.explorer.RemoveNode(t.divisions);
        t.explorer.SetCurrentNode(t.play);
        CExplorerNode* again = t.explorer.AddNode(t.play, "Divisions", "Divisions", 0, 1, "Divisions");
        QCOMPARE(t.explorer.SelectedItem().folder, again);
        QCOMPARE(t.explorer.SelectedRow(), 1);
    }

    void openingAFolderRowOpensItsNode() {
        Tree t;
        t.explorer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.explorer));
        t.play->AddEntry("<New Score>");
        t.explorer.SetCurrentNode(t.root);
        // Both spies are made after the root became current, so that change is not counted and the
        // Enter key gives a count of exactly 1.
        QSignalSpy nodes(&t.explorer, &CExplorerCtrl::nodeSelected);
        QSignalSpy opened(&t.explorer, &CExplorerCtrl::entryOpened);

        // Enter on the folder row "League Play" of the root's list.
        QTreeView* list = t.explorer.ListView();
        t.explorer.SelectRow(0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(t.explorer.CurrentNode(), t.play);
        QCOMPARE(nodes.count(), 1);
        // Opening a folder row in the list moves the tree's current item as well, so the two views
        // agree.
        QCOMPARE(t.explorer.TreeWidget()->currentItem()->text(0), QString("League Play"));
        list = t.explorer.ListView();
        QCOMPARE(Cell(list, 0, 0), QString("Divisions"));

        // A double-click on the folder row "Teams", in a branch that was closed.
        t.explorer.TreeWidget()->collapseAll();
        // The item view takes a double-click as one only on the row that was pressed just before.
        // Without this press it would treat the double-click as a plain press.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
        QCOMPARE(t.explorer.CurrentNode(), t.teams);
        // The branch was collapsed, so opening the node must also expand its parent, or the
        // current item would be out of sight.
        QVERIFY(t.explorer.TreeWidget()->currentItem()->parent()->isExpanded());
        // Folder rows are the explorer's own business; entries are reported.
        QCOMPARE(opened.count(), 0);
        t.explorer.SetCurrentNode(t.play);
        // Rows 0 and 1 are folders, so row 2 is the entry, and this time entryOpened is sent.
        t.explorer.OpenRow(2);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.last().at(0).value<CExplorerItem>().Text(), QString("<New Score>"));
    }

    void theTreeFitsItsLongestNodeUntilTheUserMovesTheSplitter() {
        Tree t;
        t.explorer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.explorer));
        QTreeWidget* tree = t.explorer.TreeWidget();
        // The measure leaves out the rows of closed branches, so each use of whole() needs the
        // tree expanded.
        tree->expandAll();
        // The width the view asks for its names (QTreeView's own measure).
        auto whole = [tree] {
            // The cast is needed because QTreeView makes sizeHintForColumn protected, while it is
            // public in QAbstractItemView.
            return static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0) <= tree->viewport()->width();
        };
        // Short names: the layout value holds.
        QTRY_COMPARE(t.explorer.TreeWidth(), 175);
        QVERIFY(whole());
        // A longer name, also in a closed branch: the tree widens.
        CExplorerNode* area = t.explorer.AddNode(t.teams, "Court North Annex", "41");
        // With all branches closed the new name is not on screen. The tree must widen all the
        // same, so the fit has to count hidden nodes too.
        tree->collapseAll();
        QTRY_VERIFY(t.explorer.TreeWidth() > 175);
        tree->expandAll();
        QVERIFY(whole());
        // A very long name: the tree stops at its share of the window, the
        // name ends in an ellipsis and its tooltip holds it whole.
        const QString longName = QString("Recreation Center Multipurpose Court North and its Annex ").repeated(2);
        area->SetText(longName);
        // A plain wait, because the two width checks below could already hold before the tree is
        // fitted again; QTRY_VERIFY would then pass at once and prove nothing.
        QTest::qWait(20);
        // The tree's share is 40 percent: at a width of 640 it may take up to 640 * 40 / 100 =
        // 256.
        QVERIFY(t.explorer.TreeWidth() <= t.explorer.width() * 40 / 100);
        QVERIFY(t.explorer.TreeWidth() > 175);
        QVERIFY(!whole());
        // The path is the root, its first child League Play, that node's second child Teams, and
        // the facility below it.
        QTreeWidgetItem* item = tree->topLevelItem(0)->child(0)->child(1)->child(0);
        QCOMPARE(item->text(0), longName);
        QCOMPARE(item->toolTip(0), longName);
        UIKIT_SCREENSHOT(&t.explorer, "explorer-wide-tree");
        // A wider window gives the tree more.
        const int narrow = t.explorer.TreeWidth();
        // The limit rises to 1200 * 40 / 100 = 480, and the long name makes use of the extra room.
        // Back at 640 the tree must shrink to 256 or less again.
        t.explorer.resize(1200, 360);
        QTRY_VERIFY(t.explorer.TreeWidth() > narrow);
        QVERIFY(t.explorer.TreeWidth() <= 1200 * 40 / 100);
        t.explorer.resize(640, 360);
        QTRY_VERIFY(t.explorer.TreeWidth() <= 640 * 40 / 100);

        // The user drags the splitter's handle: the tree takes that width and keeps it.
        QSplitterHandle* handle = t.explorer.Splitter()->handle(1);
        const int before = t.explorer.TreeWidth();
        // Press and move use the same grip point, so the handle travels exactly 60 pixels to the
        // left.
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(-60, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(-60, 0));
        QCOMPARE(t.explorer.TreeWidth(), before - 60);
        // Before the drag a name this long would have widened the tree. Now the width the user
        // chose must stay.
        t.explorer.AddNode(t.play, "An even longer name than any node before it had", "42");
        // Gives a refit the time to happen, since the check is that none does.
        QTest::qWait(20);
        QCOMPARE(t.explorer.TreeWidth(), before - 60);
    }

    // Another node's list starts with no row selected (Edit and Delete then
    // wait for a click); a refill of the same node keeps the selected row.
    void aNewListStartsWithNoRowSelected() {
        Tree t;
        t.teams->AddEntry("Hawks");
        t.teams->AddEntry("Owls");
        t.explorer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.explorer));
        t.explorer.SetCurrentNode(t.divisions);
        QTreeView* list = t.explorer.ListView();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
        QCOMPARE(t.explorer.SelectedRow(), 1);
        // Divisions is the current node and had three entries. The fourth makes the list fill
        // again, and row 1 must still be the selected one.
        t.divisions->AddEntry("Co-Rec C");
        // Polls while events run, so the list may fill a little after AddEntry returns.
        QTRY_COMPARE(list->model()->rowCount(), 4);
        QCOMPARE(t.explorer.SelectedRow(), 1);

        // The click goes to Teams: second child of League Play, which is the root's first child.
        // Its branch must be open, or visualItemRect has no place to give.
        QTreeWidget* tree = t.explorer.TreeWidget();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->topLevelItem(0)->child(0)->child(1)).center());
        QCOMPARE(t.explorer.CurrentNode(), t.teams);
        list = t.explorer.ListView();
        QCOMPARE(Cell(list, 0, 0), QString("Hawks"));
        // Row 1 was selected in the list before and Teams has a row 1 too, so a selection kept by
        // number would show here.
        QCOMPARE(t.explorer.SelectedRow(), -1);
        // A view can have a current row without a selected one, and keys such as Enter act on the
        // current row. Both must be empty.
        QVERIFY(!list->currentIndex().isValid());
        QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
        // A click then selects and reports the row.
        QSignalSpy selected(&t.explorer, &CExplorerCtrl::entrySelected);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.last().at(0).value<CExplorerItem>().Text(), QString("Owls"));
    }

    void layoutColumnsAndHiddenIdColumn() {
        Tree t;
        t.explorer.show();
        t.explorer.SetCurrentNode(t.divisions);
        QTreeView* list = t.explorer.ListView();
        // The hidden column counts too, so ID remains column 3 for code that reads it.
        QCOMPARE(list->model()->columnCount(), 4);
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QString("League"));
        QVERIFY(list->isColumnHidden(3));
        QCOMPARE(Cell(list, 1, 3), QString("23"));  // kept, not shown
        QCOMPARE(Cell(list, 0, 1), QString("Basketball :: Men"));
    }

    void clicksReportEvents() {
        Tree t;
        t.explorer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.explorer));
        QSignalSpy nodes(&t.explorer, &CExplorerCtrl::nodeSelected);
        QTreeWidget* tree = t.explorer.TreeWidget();
        QRect rect = tree->visualItemRect(tree->topLevelItem(0)->child(0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(t.explorer.CurrentNode(), t.play);
        QCOMPARE(nodes.last().at(0).value<CExplorerNode*>(), t.play);
        // Drops what the click reported, so that the counts below start from zero.
        nodes.clear();

        // A change made by code is reported just like a click in the tree.
        t.explorer.SetCurrentNode(t.divisions);
        QCOMPARE(nodes.count(), 1);
        QCOMPARE(nodes.last().at(0).value<CExplorerNode*>(), t.divisions);
        t.explorer.SetCurrentNode(t.divisions);  // no change, no event
        QCOMPARE(nodes.count(), 1);

        QTreeView* list = t.explorer.ListView();
        QSignalSpy selected(&t.explorer, &CExplorerCtrl::entrySelected);
        QSignalSpy opened(&t.explorer, &CExplorerCtrl::entryOpened);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
        QCOMPARE(selected.count(), 1);
        CExplorerItem item = selected.last().at(0).value<CExplorerItem>();
        QCOMPARE(item.Text(), QString("Women's B"));
        // The item gives access to the hidden ID column: its text "23" is read as the number 23.
        // This is how a handler gets from a clicked row to its id.
        QCOMPARE(item.SubItemAsLong(3), 23L);
        QCOMPARE(t.explorer.SelectedRow(), 1);

        // A double-click is a press and a double-click on the same row.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 0));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 0));
        // One double-click reports one opening, although a press and a release came before it.
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.last().at(0).value<CExplorerItem>().SubItem(1), QString("Basketball :: Men"));

        // Enter opens the selected row too.
        t.explorer.SelectRow(2);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(opened.count(), 2);
        QCOMPARE(opened.last().at(0).value<CExplorerItem>().Text(), QString(" <Add Division>"));

        QSignalSpy rightClicks(&t.explorer, &CExplorerCtrl::entryRightClicked);
        // A right-click also selects its row: the selection moves from row 2 to row 0, so a menu
        // acts on the row under the pointer.
        t.explorer.RightClickRow(0);
        QCOMPARE(rightClicks.count(), 1);
        QCOMPARE(rightClicks.last().at(0).value<CExplorerItem>().Text(), QString("Men's A"));
        QCOMPARE(t.explorer.SelectedRow(), 0);
    }

    void toolbarButtonsReportOnlyWhenEnabled() {
        Tree t;
        t.explorer.show();
        QSignalSpy pressed(&t.explorer, &CExplorerCtrl::buttonPressed);
        QVERIFY(t.explorer.HasButton(510));
        t.explorer.EnableButton(510, false);
        QVERIFY(!t.explorer.IsButtonEnabled(510));
        // Pressing a disabled button by code sends no signal either, so EnableButton alone decides
        // whether the command can run.
        t.explorer.PressButton(510);
        QCOMPARE(pressed.count(), 0);
        t.explorer.EnableButton(510, true);
        // A toolbar makes a widget for each action. widgetForAction finds it, so that the click
        // below is a real one on the button itself.
        QWidget* deleteButton = nullptr;
        for (QAction* action : t.explorer.ToolBar()->actions())
            if (action->text() == "Delete") deleteButton = t.explorer.ToolBar()->widgetForAction(action);
        QVERIFY(deleteButton);
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.last().at(0).toInt(), 510);
        t.explorer.ResetToolbar();
        QVERIFY(!t.explorer.HasButton(510));
    }

    void removingTheCurrentNodeMovesToItsParent() {
        Tree t;
        CExplorerNode* facility = t.explorer.AddNode(t.divisions, "North Gym", "12", 0, 1, "Main");
        t.explorer.SetCurrentNode(facility);
        QSignalSpy nodes(&t.explorer, &CExplorerCtrl::nodeSelected);
        // Taking away the current node makes its parent current and reports that once, so a
        // listener never stays on the removed node.
        t.explorer.RemoveNode(facility);
        QCOMPARE(t.explorer.CurrentNode(), t.divisions);
        QCOMPARE(nodes.count(), 1);
        QCOMPARE(t.divisions->ChildCount(), 0);
        QCOMPARE(t.explorer.FindNode("12"), nullptr);
        // Leaves neither a root nor a current node, so the pointers in t are not used after it.
        t.explorer.ClearNodes();
        QCOMPARE(t.explorer.Root(), nullptr);
        QCOMPARE(t.explorer.CurrentNode(), nullptr);
    }

    void paneAndPageContent() {
        // The directory and the pages in it are deleted when the test ends.
        QTemporaryDir dir;
        QString page = dir.filePath("preview.html");
        // The file closes when the lambda returns, so the text is on disk before the explorer
        // loads it. Truncate replaces the page written before.
        auto write = [&](const char* body) {
            QFile f(page);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(body);
        };
        write("<html><body><p>First colours</p></body></html>");

        // The owner is made outside the inner block, so it outlives the explorer. The pane is
        // shown by the explorer but stays the owner's: were it still a child of the explorer at
        // the block's end, it would be deleted there.
        QWidget owner;
        auto* pane = new QLabel("Colour pane", &owner);
        {
            Tree t;
            t.explorer.show();
            CExplorerNode* colours = t.explorer.AddNode(t.root, "Color Scheme", "Color Scheme", 0, 1);
            colours->SetPane(pane);
            colours->SetContentArrangement(7);
            colours->SetPreviewAddress(QUrl::fromLocalFile(page).toString());
            // As the checks below show, this node has the pane and the page visible together and
            // the list hidden.
            t.explorer.SetCurrentNode(colours);
            QVERIFY(pane->isVisible());
            QVERIFY(t.explorer.PageWidget()->isVisible());
            QVERIFY(!t.explorer.ListView()->isVisible());
            QVERIFY(t.explorer.PageWidget()->toPlainText().contains("First colours"));

            write("<html><body><p>Second colours</p></body></html>");
            // Only the difference is compared, so it does not matter how often the page was loaded
            // until now.
            int loads = colours->LoadCount();
            // The address is the same but the file has changed, so a reload must read it again.
            // The new text is checked at once, without waiting.
            colours->ReloadPreview();
            QCOMPARE(colours->LoadCount(), loads + 1);
            QVERIFY(t.explorer.PageWidget()->toPlainText().contains("Second colours"));

            // Another node hides the pane and shows its list.
            t.explorer.SetCurrentNode(t.divisions);
            QVERIFY(!pane->isVisible());
            QVERIFY(t.explorer.ListView()->isVisible());
            QVERIFY(!t.explorer.PageWidget()->isVisible());

            // A page that is not written yet says so.
            CExplorerNode* pages = t.explorer.AddNode(t.root, "Current Pages", "Current Pages", 0, 1);
            // Nothing creates the "pages" directory, so the file is missing and the page widget
            // must show its own notice.
            pages->SetPageAddress(QUrl::fromLocalFile(dir.filePath("pages/leagues.html")).toString(), 7);
            t.explorer.SetCurrentNode(pages);
            QVERIFY(t.explorer.PageWidget()->toPlainText().contains("has not been written yet"));
            t.explorer.SetCurrentNode(colours);

            // A new address on the current node shows the new page; entries
            // added meanwhile do not load the page again.
            QString other = dir.filePath("other.html");
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<p>Other sport</p>");
            // f lives until the end of the block, so it is closed by hand here: the text must be
            // in the file before the address is set.
            f.close();
            colours->SetPreviewAddress(QUrl::fromLocalFile(other).toString());
            QTRY_VERIFY(t.explorer.PageWidget()->toPlainText().contains("Other sport"));
            // Read again once the new page has arrived, because showing this node and loading the
            // other page both came after the earlier count.
            loads = colours->LoadCount();
            colours->AddEntry("ignored");
            // Lets an update that was put off by AddEntry run, so that a second load would show in
            // the count.
            QTest::qWait(10);
            QCOMPARE(colours->LoadCount(), loads);
        }
        // The explorer gave the pane back to the window that made it.
        QCOMPARE(pane->parentWidget(), &owner);
    }

    void screenshot() {
        Tree t;
        t.explorer.SetCurrentNode(t.divisions);
        // The first row is selected and the tree expanded so that the picture shows a selection
        // and all the nodes.
        t.explorer.SelectRow(0);
        t.explorer.TreeWidget()->expandAll();
        UIKIT_SCREENSHOT(&t.explorer, "explorer");
    }
};
VK_QTEST_REGISTER(CExplorerCtrlTest);

#include "ExplorerCtrlTest.moc"
