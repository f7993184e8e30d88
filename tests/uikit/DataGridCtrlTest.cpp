// The data grid: values and formats, tick cells, locks and the before-edit
// event, per-cell lists, typing into cells, sorting, two levels, printing.
#include <QtCore/QTemporaryDir>
#include <QtGui/QPdfWriter>
#include <QtCore/QFile>
#include <QtCore/QIODevice>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "tests/common/GridCellTyping.h"
#include "tests/uikit/Screenshot.h"

namespace {

// A grid like the rankings dialog's: Equals (tick), Minimum, Maximum, Bonus.
void RankingColumns(CDataGridCtrl& grid) {
    // Each index returned by AddColumn goes straight into the setter around it. The columns become
    // 0 to 3 only if the grid has none yet, so this must run before any other AddColumn; the width
    // loop below and the literal column numbers in the tests depend on it.
    grid.SetColumnKind(grid.AddColumn("Equals"), CDataGridCtrl::ColumnKind::Tick);
    grid.SetColumnFormat(grid.AddColumn("Minimum"), "0.00");
    grid.SetColumnFormat(grid.AddColumn("Maximum"), "0.00");
    grid.AddColumn("Bonus");
    for (int c = 0; c < 4; ++c) grid.SetColumnWidth(c, 70);
}

// Row and column are those of the inner table, which count a child level as a row of its own, so
// below one they differ from the grid's rows: twoLevels passes 2 to reach grid row 1. The point is
// in viewport coordinates and has to be clicked on Table()->viewport().
QPoint CellCentre(CDataGridCtrl& grid, int row, int column) {
    QTableWidget* table = grid.Table();
    return table->visualRect(table->model()->index(row, column)).center();
}

// The editor open on the grid's current cell.
template <class Editor>
Editor* OpenEditor(CDataGridCtrl& grid) {
    // Looks at the table's current index, so it finds the editor just opened there. The cast gives
    // null when no editor is open or when it is of another class, so asking for a QComboBox also
    // checks the kind of editor.
    return qobject_cast<Editor*>(grid.Table()->indexWidget(grid.Table()->currentIndex()));
}

}  // namespace

// The slots build their own grids, so no grid passes from one test to the next. What they do share
// is the application's state, such as the default locale and the current balloon.
class CDataGridCtrlTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function, a failed one included, so the German locale set
    // by the first test cannot reach the others.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void valuesShownInTheColumnsFormat() {
        // A comma locale must not change what the cells read (the texts are
        // stored as they stand).
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        CDataGridCtrl grid;
        RankingColumns(grid);
        int date = grid.AddColumn("Date");
        grid.SetColumnFormat(date, "MM/DD/YYYY");
        int time = grid.AddColumn("Time");
        // The literal holds a single backslash after C++ escaping, so the grid receives h:mm p\m.
        grid.SetColumnFormat(time, "h:mm p\\m");

        // Values fill the columns from the left: the tick, Minimum, Maximum, Bonus, then the date
        // and the time. The same kind of whole number reads 10.00 under the "0.00" format and 5 in
        // Bonus, which has no format.
        int row = grid.AppendRow({1, 10, 10, 5, QDate(2006, 3, 1), QDateTime(QDate(1999, 1, 1), QTime(13, 5))});
        QCOMPARE(row, 0);
        QCOMPARE(grid.CellText(0, 0), QString("X"));
        QCOMPARE(grid.CellText(0, 1), QString("10.00"));
        QCOMPARE(grid.CellText(0, 3), QString("5"));
        QCOMPARE(grid.CellText(0, date), QString("03/01/2006"));
        QCOMPARE(grid.CellText(0, time), QString("1:05 PM"));

        grid.AppendRow({0, 2.5, 2.74});  // fewer values than columns
        QCOMPARE(grid.CellText(1, 0), QString());
        QCOMPARE(grid.CellText(1, 2), QString("2.74"));
        QCOMPARE(grid.CellText(1, 3), QString());
        // The empty text above would also fit a stored empty string; the invalid QVariant shows
        // that the missing fourth value was left unset.
        QVERIFY(!grid.CellValue(1, 3).isValid());

        // Tick cells read "X" from a flag, a number or the text "X".
        const std::pair<QVariant, bool> ticks[] = {{true, true}, {1, true}, {QString("X"), true}, {QString("x"), true},
                                                   {0, false}, {QString(), false}, {QString("0"), false}, {QVariant(), false}};
        // The cases overwrite one cell in turn, the four ticked ones first, so the 0 that follows
        // "x" has to clear a tick that is really there. A lower-case "x" counts as a tick and
        // reads back as "X", while the text "0" does not.
        for (const auto& [value, ticked] : ticks) {
            grid.SetCellValue(1, 0, value);
            QCOMPARE(grid.IsCellTicked(1, 0), ticked);
            QCOMPARE(grid.CellText(1, 0), ticked ? QString("X") : QString());
        }

        // Text in a number column that is not a number is shown as it stands.
        grid.SetCellValue(1, 1, QString("open"));
        QCOMPARE(grid.CellText(1, 1), QString("open"));
        // Text that does read as a number is treated as one and takes the column's format, so
        // "3.5" shows as 3.50.
        grid.SetCellValue(1, 1, QString("3.5"));
        QCOMPARE(grid.CellText(1, 1), QString("3.50"));

        // Dates read back from dates, date-times and texts.
        QCOMPARE(grid.CellDateTime(0, date).date(), QDate(2006, 3, 1));
        // The text is read in the order of the column's format, month first: 12 is the month and
        // 28 the day, although the default locale is German at this point.
        grid.SetCellValue(1, date, QString("12/28/2007"));
        QCOMPARE(grid.CellDateTime(1, date).date(), QDate(2007, 12, 28));
        // Text that is no date gives an invalid date-time, not the 12/28/2007 the cell held
        // before.
        grid.SetCellValue(1, date, QString("not a date"));
        QVERIFY(!grid.CellDateTime(1, date).isValid());
        QCOMPARE(grid.CellDateTime(0, time).time(), QTime(13, 5));

        // Cells out of range read empty and take nothing.
        grid.SetCellValue(9, 0, 1);
        QCOMPARE(grid.CellText(9, 0), QString());
        QCOMPARE(grid.CellText(0, 99), QString());
    }

    void rowsAndColumns() {
        CDataGridCtrl grid;
        RankingColumns(grid);
        // Minimum equals the row's number, so column 1 tells the rows apart: once row 1 is
        // removed, the former row 2 sits at index 1 and reads 2.00.
        for (int i = 0; i < 3; ++i) grid.AppendRow({0, i, i + 0.24, i});
        QCOMPARE(grid.RowCount(), 3);
        grid.RemoveRow(1);
        QCOMPARE(grid.RowCount(), 2);
        QCOMPARE(grid.CellText(1, 1), QString("2.00"));
        // A new row gets the current row count as its index. Two rows are left after the removal,
        // so this one is 2 and the freed index is not kept apart.
        QCOMPARE(grid.AddRow(), 2);
        QCOMPARE(grid.CellText(2, 1), QString());

        int hidden = grid.AddColumn("id");
        grid.SetColumnHidden(hidden, true);
        QVERIFY(grid.Table()->isColumnHidden(hidden));
        grid.SetCellValue(0, hidden, QString("17"));
        QCOMPARE(grid.CellText(0, hidden), QString("17"));  // kept, not shown
        // A hidden column has no place on the screen, so its rectangle is empty even though the
        // cell still holds 17.
        QVERIFY(grid.CellRect(0, hidden).isEmpty());

        grid.SetColumnGroupCaption(1, "Range");
        grid.SetColumnGroupCaption(2, "Range");
        QCOMPARE(grid.ColumnGroupCaption(2), QString("Range"));
        grid.SetColumnTextLimit(3, 80);
        QCOMPARE(grid.ColumnTextLimit(3), 80);
        // Five columns become four and those behind the removed one move down by one, Minimum from
        // 1 to 0. Indexes taken earlier, the one in hidden included, no longer fit after this.
        grid.RemoveColumn(0);
        QCOMPARE(grid.ColumnCount(), 4);
        QCOMPARE(grid.ColumnCaption(0), QString("Minimum"));

        grid.RemoveAllRows();
        QCOMPARE(grid.RowCount(), 0);
        // The rows are already gone here, so this checks the other half of Reset: the columns go
        // too.
        grid.Reset();
        QCOMPARE(grid.ColumnCount(), 0);
    }

    void cellColoursAndRectangles() {
        CDataGridCtrl grid;
        grid.SetBackgroundColor(QColor(255, 225, 128));
        for (int c = 0; c < 5; ++c) grid.SetColumnWidth(grid.AddColumn(QString::number(c)), 40);
        for (int r = 0; r < 4; ++r) grid.AddRow();
        QCOMPARE(grid.CellBackColor(1, 1), QColor(255, 225, 128));  // the grid's colour
        grid.SetCellBackColor(1, 1, Qt::black);
        grid.SetCellTextColor(1, 1, Qt::white);
        QCOMPARE(grid.CellBackColor(1, 1), QColor(Qt::black));
        QCOMPARE(grid.CellTextColor(1, 1), QColor(Qt::white));

        grid.resize(300, 200);
        grid.show();
        // The cells have their places only once the window is laid out, so the rectangles are
        // asked for after it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QRect a = grid.CellRect(1, 1), b = grid.CellRect(2, 2);
        QVERIFY(!a.isEmpty());
        QVERIFY(qAbs(a.width() - 40) <= 1);  // the grid line may take a pixel
        // QRect::right() is the last pixel inside, so touching cells differ by 1 and a grid line
        // between them makes it 2. A cell 40 wide that starts at 40 ends at 79, and its neighbour
        // starts at 80 or 81.
        QVERIFY(b.left() > a.right() && b.left() - a.right() <= 2);
        QVERIFY(b.top() > a.bottom() && b.top() - a.bottom() <= 2);
        // The rectangle is in the grid's coordinates: the cell under it is the cell.
        QWidget* under = grid.childAt(a.center());
        QVERIFY(under == grid.Table()->viewport());
    }

    void tickCellsToggleOnAClickUnlessRefused() {
        CDataGridCtrl grid;
        RankingColumns(grid);
        grid.AppendRow({0, 1, 2, 3});
        grid.AppendRow({1, 4, 4, 5});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy clicked(&grid, &CDataGridCtrl::cellClicked);
        QSignalSpy changed(&grid, &CDataGridCtrl::cellChanged);

        // The click is reported before the tick changes.
        bool tickedAtClick = true;
        // The flag starts as true and the cell as unticked, so the check below fails both when the
        // tick changes too early and when the signal never comes.
        connect(&grid, &CDataGridCtrl::cellClicked, this,
                [&](int row, int column) { tickedAtClick = grid.IsCellTicked(row, column); });
        QTest::mouseClick(grid.Table()->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, 0));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!tickedAtClick);
        QVERIFY(grid.IsCellTicked(0, 0));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toInt(), 0);

        // A locked cell keeps its tick and reports no change.
        grid.SetCellLocked(1, 0, true);
        // ClickCell emits the same signals as a mouse click but needs no coordinates. Row 1 was
        // added with its tick set, so a wrong toggle would show as a lost tick.
        grid.ClickCell(1, 0);
        QVERIFY(grid.IsCellTicked(1, 0));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(clicked.count(), 2);  // the click itself is reported

        // The window can refuse it too (a grey cell, say).
        grid.SetCellLocked(1, 0, false);
        // The listener answers through the pointer while the signal is being emitted, so it has to
        // be connected directly, as it is here within one thread. A queued call would come too
        // late to refuse. The handle is kept to drop the refusal again below.
        auto refuse = connect(&grid, &CDataGridCtrl::beforeEdit, this, [](int, int, bool* cancel) { *cancel = true; });
        grid.ClickCell(1, 0);
        QVERIFY(grid.IsCellTicked(1, 0));
        disconnect(refuse);
        // The same click now takes the tick away and brings the count to 2, which shows that the
        // listener alone had held it back.
        grid.ClickCell(1, 0);
        QVERIFY(!grid.IsCellTicked(1, 0));
        QCOMPARE(changed.count(), 2);

        // Clicking a number cell does not tick anything.
        grid.ClickCell(1, 1);
        QCOMPARE(changed.count(), 2);
    }

    void typingIntoACellReportsTheChange() {
        CDataGridCtrl grid;
        RankingColumns(grid);
        int name = grid.AddColumn("League");
        // "Women's" has seven characters, so typing it against a limit of 5 leaves "Women".
        grid.SetColumnTextLimit(name, 5);
        grid.AppendRow({0, 1, 2, 3, QString("Men")});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy before(&grid, &CDataGridCtrl::beforeEdit);
        QSignalSpy changed(&grid, &CDataGridCtrl::cellChanged);

        // A double-click opens the editor; the typed text is cut to the limit.
        QTest::mouseClick(grid.Table()->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, name));
        QTest::mouseDClick(grid.Table()->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, name));
        QVERIFY(grid.IsEditing());
        // The single click and the double-click after it ask the window once between them, when
        // the editor opens.
        QCOMPARE(before.count(), 1);
        QCOMPARE(before.last().at(1).toInt(), name);
        auto* editor = OpenEditor<QLineEdit>(grid);
        QVERIFY(editor);
        // Selecting the text makes the keys replace "Men", whatever the editor had selected when
        // it opened.
        editor->selectAll();
        QTest::keyClicks(editor, "Women's");
        QCOMPARE(changed.count(), 0);  // not before the edit ends
        grid.FinishEdit();
        QVERIFY(!grid.IsEditing());
        QCOMPARE(grid.CellText(0, name), QString("Women"));
        QCOMPARE(changed.count(), 1);

        // A number typed into a "0.00" column is kept as a number.
        QVERIFY(grid.EditCell(0, 1));
        editor = OpenEditor<QLineEdit>(grid);
        editor->setText("2.5");
        QTest::keyClick(editor, Qt::Key_Return);  // commits on the next turn of the event loop
        QTRY_VERIFY(!grid.IsEditing());
        QCOMPARE(grid.CellValue(0, 1).toDouble(), 2.5);
        QCOMPARE(grid.CellText(0, 1), QString("2.50"));
        QCOMPARE(changed.count(), 2);

        // An edit that changes nothing reports nothing.
        QVERIFY(grid.EditCell(0, 1));
        // The editor closes with the text it opened with, so the count stays at 2; ending an edit
        // is not in itself a change.
        grid.FinishEdit();
        QCOMPARE(changed.count(), 2);
    }

    void amountsShownWithTheirCurrencySign() {
        CDataGridCtrl grid;
        const int price = grid.AddColumn("Price");
        grid.SetColumnFormat(price, "$0.00");
        // The minus goes before the sign, so -3 reads -$3.00. An amount that rounds to zero loses
        // its minus: -0.001 reads $0.00. An empty text stays empty and does not become $0.00, and
        // ".5" gains its leading zero. A usual number parser would accept "1e3" and "inf", so the
        // grid has to be stricter than that.
        struct Case {
            QVariant value;
            const char* shown;
        } cases[] = {
            {12.5, "$12.50"}, {QString("$7"), "$7.00"}, {QString("7"), "$7.00"}, {-3, "-$3.00"},
            {QString("-$3"), "-$3.00"}, {-0.001, "$0.00"}, {QString(""), ""}, {QString("free"), "free"},
            // Only plain amounts are numbers: other texts show as they stand.
            {QString("1e3"), "1e3"}, {QString("inf"), "inf"}, {QString("+5"), "+5"}, {QString(".5"), "$0.50"},
        };
        for (const Case& c : cases) {
            // Each case gets a row of its own, which leaves 12.5 in row 0 for the edits below.
            const int row = grid.AppendRow({c.value});
            QCOMPARE(grid.CellText(row, price), QString(c.shown));
        }
        // Typed with or without the sign, the amount is kept as a number.
        for (const char* typed : {"$4.25", "4.25"}) {
            QVERIFY(grid.EditCell(0, price));
            auto* editor = OpenEditor<QLineEdit>(grid);
            QVERIFY(editor);
            // The editor opens on the formatted text, sign included, so a user who changes one
            // digit commits a text with "$" in it. That is why both spellings must be understood.
            QCOMPARE(editor->text(), QString("$12.50"));
            editor->setText(typed);
            grid.FinishEdit();
            QCOMPARE(grid.CellValue(0, price).toDouble(), 4.25);
            QCOMPARE(grid.CellText(0, price), QString("$4.25"));
            // Puts 12.5 back, as the next round again expects the editor to open on $12.50.
            grid.SetCellValue(0, price, 12.5);
        }
    }

    void lockedCellsRefuseEditing() {
        CDataGridCtrl grid;
        for (const char* caption : {"Match", "Visiting Team", "Home Team"}) grid.AddColumn(caption);
        grid.AppendRow({QString("1 v 2"), QString("Hawks"), QString("Owls")});
        // The two locks are tried apart: the column's lock covers cell (0, 0), the cell's own lock
        // covers (0, 1), and column 2 stays free for the refusal by colour.
        grid.SetColumnLocked(0, true);
        grid.SetCellLocked(0, 1, true);
        grid.show();
        QSignalSpy before(&grid, &CDataGridCtrl::beforeEdit);
        QVERIFY(!grid.EditCell(0, 0));
        QVERIFY(!grid.EditCell(0, 1));
        QCOMPARE(before.count(), 0);  // a lock refuses before the window is asked
        // The window refuses by the cell's colour.
        grid.SetCellBackColor(0, 2, QColor(50, 200, 255));
        // The colour is read when the signal comes, not when the connection is made. Painting the
        // cell white further down therefore lifts the refusal without connecting again.
        auto byColour = connect(&grid, &CDataGridCtrl::beforeEdit, this, [&](int row, int column, bool* cancel) {
            *cancel = grid.CellBackColor(row, column) == QColor(50, 200, 255);
        });
        QVERIFY(!grid.EditCell(0, 2));
        QCOMPARE(before.count(), 1);
        grid.SetCellBackColor(0, 2, Qt::white);
        QVERIFY(grid.EditCell(0, 2));
        disconnect(byColour);
        grid.FinishEdit();
        // A disabled grid refuses every edit.
        grid.setEnabled(false);
        // This cell has no lock, its colour is white and the listener is gone, so only the
        // disabled grid is left to refuse. The open edit was finished first for the same reason.
        QVERIFY(!grid.EditCell(0, 2));
    }

    void listCellsOfferTheirOwnChoices() {
        CDataGridCtrl grid;
        int team = grid.AddColumn("Team");
        grid.SetColumnKind(team, CDataGridCtrl::ColumnKind::List);
        grid.SetColumnList(team, {"Hawks", "Owls"});
        grid.AppendRow({QString("Hawks")});
        grid.AppendRow({QString("Bears")});
        // The cell's list takes the place of the column's for row 1 and is not added to it: the
        // editor there offers three choices, not five. Row 0 has no list of its own and falls back
        // to Hawks and Owls.
        grid.SetCellList(1, team, {"Bears", "Lions", "Tigers"});
        QCOMPARE(grid.CellList(1, team).size(), 3);
        grid.show();
        QSignalSpy changed(&grid, &CDataGridCtrl::cellChanged);

        QVERIFY(grid.EditCell(0, team));
        auto* combo = OpenEditor<QComboBox>(grid);
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);  // the column's list
        QCOMPARE(combo->currentText(), QString("Hawks"));
        // Index 1 of the column's list is Owls. The cell is read after FinishEdit, which ends the
        // edit and leaves one change reported.
        combo->setCurrentIndex(1);
        grid.FinishEdit();
        QCOMPARE(grid.CellText(0, team), QString("Owls"));
        QCOMPARE(changed.count(), 1);

        QVERIFY(grid.EditCell(1, team));
        combo = OpenEditor<QComboBox>(grid);
        QCOMPARE(combo->count(), 3);  // the cell's own list
        QCOMPARE(combo->itemText(2), QString("Tigers"));
        combo->setCurrentIndex(2);
        grid.FinishEdit();
        QCOMPARE(grid.CellText(1, team), QString("Tigers"));
    }

    void dateCellsTakeTheDateTyped() {
        CDataGridCtrl grid;
        int date = grid.AddColumn("Date");
        grid.SetColumnFormat(date, "MM/DD/YYYY");
        grid.AddColumn("Index");
        // The column shows no time, so the 14:30 is invisible to the user; an edit of the date
        // must carry it over all the same.
        grid.AppendRow({QDateTime(QDate(2006, 3, 1), QTime(14, 30)), -1});
        grid.AppendRow({QVariant(), -1});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy changed(&grid, &CDataGridCtrl::cellChanged);
        // Each keystroke is kept, whatever the text reads so far.
        auto type = [&](int row, const QString& text) {
            // Inside a lambda a failed QVERIFY returns from the lambda only. The failure is
            // recorded, but the test goes on after the call.
            QVERIFY(grid.EditCell(row, date));
            auto* editor = OpenEditor<QLineEdit>(grid);
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QCOMPARE(editor->text(), text);
            grid.FinishEdit();
        };

        type(0, "03/08/2006");
        QCOMPARE(grid.CellDateTime(0, date), QDateTime(QDate(2006, 3, 8), QTime(14, 30)));  // time kept
        QCOMPARE(grid.CellText(0, date), QString("03/08/2006"));
        QCOMPARE(changed.count(), 1);
        type(0, "3/9/2006");  // without the leading zeros
        QCOMPARE(grid.CellText(0, date), QString("03/09/2006"));
        QCOMPARE(changed.count(), 2);

        // A day that does not exist, or no date at all: refused at the cell,
        // which keeps its date.
        for (const char* typed : {"02/30/2027", "13/01/2027", "02/29/2027", "soon"}) {
            // February has no 30th, there is no month 13, 2027 is not a leap year, and "soon" is
            // no date at all. The balloon is looked for without waiting, so it has to be up by the
            // time FinishEdit returns.
            type(0, typed);
            QVERIFY2(CBalloonTip::Current(), typed);
            QCOMPARE(CBalloonTip::Current()->Title(), QString("Invalid Date Format!"));
            // The balloon is closed in the round that raised it, so that it does not stay open
            // behind the checks that follow.
            CBalloonTip::Current()->close();
            QCOMPARE(grid.CellText(0, date), QString("03/09/2006"));
            QCOMPARE(changed.count(), 2);
        }
        type(0, "02/29/2028");  // a leap day
        QCOMPARE(grid.CellDateTime(0, date).date(), QDate(2028, 2, 29));

        // An empty cell opened and left stays empty; a date typed into it is
        // a date.
        QVERIFY(grid.EditCell(1, date));
        QCOMPARE(OpenEditor<QLineEdit>(grid)->text(), QString());
        grid.FinishEdit();
        QVERIFY(!grid.CellValue(1, date).isValid());
        // The three changes are the two dates accepted at first and the leap day. Neither the four
        // refused texts nor the empty edit adds one.
        QCOMPARE(changed.count(), 3);
        type(1, "12/28/2007");
        // With no earlier time to keep, the cell gets a plain QDate, while row 0 still holds a
        // date-time.
        QCOMPARE(grid.CellValue(1, date), QVariant(QDate(2007, 12, 28)));
    }

    void aClickReportsTheRowClicked() {
        CDataGridCtrl grid;
        grid.AddColumn("Game");
        grid.AddColumn("Home");
        // The game numbers start at 3089, far from the row indexes, so a cell's value reported in
        // place of a row would be noticed.
        for (int r = 0; r < 5; ++r) grid.AppendRow({3089 + r, QString("Team %1").arg(r)});
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Done before connecting, so this first selection is not among the reported ones.
        grid.SelectRow(0);
        // The row reported, and the row selected while the change is handled.
        std::vector<std::pair<int, int>> reported;
        // Each entry pairs the row passed with the one SelectedRow() gives during the signal.
        // Equal pairs such as (3, 3) mean that the selection is already up to date when listeners
        // run, so they may read the grid.
        connect(&grid, &CDataGridCtrl::selectionChanged, this,
                [&](int row) { reported.emplace_back(row, grid.SelectedRow()); });

        QVERIFY(vktest::ClickGridCell(&grid, 3, 0));
        QCOMPARE(reported.size(), size_t(1));
        QCOMPARE(reported.back(), std::make_pair(3, 3));
        QCOMPARE(grid.SelectedRow(), 3);
        QVERIFY(vktest::ClickGridCell(&grid, 1, 1));
        QCOMPARE(reported.back(), std::make_pair(1, 1));
        // Another cell of the same row is no change of row.
        QVERIFY(vktest::ClickGridCell(&grid, 1, 0));
        QCOMPARE(reported.size(), size_t(2));
        // The arrow keys.
        QTest::keyClick(grid.Table(), Qt::Key_Down);
        QCOMPARE(reported.back(), std::make_pair(2, 2));
        QTest::keyClick(grid.Table(), Qt::Key_Up);
        QCOMPARE(reported.back(), std::make_pair(1, 1));
        QCOMPARE(reported.size(), size_t(4));
    }

    void rowCaptionsFollowTheRows() {
        CDataGridCtrl grid;
        grid.AddColumn("Winner");
        for (int r = 0; r < 4; ++r) grid.AddRow();
        QVERIFY(grid.Table()->verticalHeader()->isHidden());
        grid.SetRowCaption(0, "Teams");
        grid.SetRowCaption(3, "S.R.");
        QVERIFY(!grid.Table()->verticalHeader()->isHidden());
        grid.SetRowCaption(1, "Score");
        grid.AddRow();  // a row without a caption shows none (not its number)
        // "#" stands for a header item that does not exist, for which Qt would show the row's
        // number. It keeps that case apart from an empty caption, which is what a row without one
        // must have.
        auto header = [&](int row) {
            QTableWidgetItem* item = grid.Table()->verticalHeaderItem(row);
            return item ? item->text() : QString("#");
        };
        QCOMPARE(header(0), QString("Teams"));
        QCOMPARE(header(1), QString("Score"));
        QCOMPARE(header(2), QString());
        QCOMPARE(header(3), QString("S.R."));
        QCOMPARE(header(4), QString());
        // Removes "Score". The row without a caption moves from 2 to 1 and "S.R." from 3 to 2, so
        // captions belong to rows and not to positions.
        grid.RemoveRow(1);
        QCOMPARE(header(1), QString());
        QCOMPARE(header(2), QString("S.R."));
        // Rows 0 and 2 hold the last two captions; when both are empty the header has to hide
        // again by itself.
        for (int r : {0, 2}) grid.SetRowCaption(r, QString());
        QVERIFY(grid.Table()->verticalHeader()->isHidden());
    }

    void sortingMovesWholeRows() {
        CDataGridCtrl grid;
        int date = grid.AddColumn("Date");
        grid.SetColumnFormat(date, "MM/DD/YYYY");
        grid.AddColumn("Index");
        const QDate dates[] = {QDate(2006, 3, 13), QDate(2006, 3, 1), QDate(2006, 3, 20), QDate(2006, 3, 6)};
        for (const QDate& d : dates) grid.AppendRow({d, -1});
        // The Index column is -1 in every row, so the colour here and the caption below are what
        // show that a whole row moved and not just its date.
        grid.SetCellBackColor(0, 1, Qt::gray);  // travels with the 13th
        grid.SetRowCaption(2, "third");

        // Sorting off: a header click leaves the order alone.
        grid.show();
        QTest::mouseClick(grid.Table()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid.Table()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        // The 13th was added first and is not the earliest date, so finding it still on top means
        // that the click sorted nothing.
        QCOMPARE(grid.CellDateTime(0, date).date(), QDate(2006, 3, 13));

        grid.SetSortingEnabled(true);
        grid.SortByColumn(date, true);
        QStringList order;
        for (int r = 0; r < grid.RowCount(); ++r) order << grid.CellText(r, date);
        QCOMPARE(order, (QStringList{"03/01/2006", "03/06/2006", "03/13/2006", "03/20/2006"}));
        // In ascending order the 13th comes third, so its grey cell is now in row 2; the 20th
        // comes last and takes its caption from row 2 to row 3.
        QCOMPARE(grid.CellBackColor(2, 1), QColor(Qt::gray));
        QCOMPARE(grid.RowCaption(3), QString("third"));
        grid.SortByColumn(date, false);
        QCOMPARE(grid.CellText(0, date), QString("03/20/2006"));
    }

    // Every row keeps its key through sorts (by a header click too) and rows
    // removed above it; a click reports a row whose key is the one of the
    // row shown there.
    void sortingKeepsEveryRowsKey() {
        CDataGridCtrl grid;
        const int name = grid.AddColumn("Team");
        const int points = grid.AddColumn("Points");
        // Two teams have 7 points and two have 12, so sorting by points meets ties, and the ids
        // follow neither names nor points. A key left behind by its row would not match by chance.
        struct Team {
            const char* name;
            int points;
            qint64 id;
        } teams[] = {{"Owls", 7, 31}, {"Bears", 12, 5}, {"Hawks", 7, 18}, {"Lions", 3, 44}, {"Ants", 12, 9}};
        for (const Team& t : teams) grid.AppendRow({QString(t.name), t.points}, t.id);
        grid.AddRow();  // a row without a key
        // Finds the key expected for the name shown. The row without a team has an empty text that
        // matches none, so kNoKey is expected for it. Both returns must have the same type, as the
        // lambda deduces its own.
        auto idOf = [&](const QString& shown) {
            for (const Team& t : teams)
                if (shown == t.name) return t.id;
            return CDataGridCtrl::kNoKey;
        };
        auto keysFollowTheRows = [&] {
            for (int r = 0; r < grid.RowCount(); ++r)
                if (grid.RowKey(r) != idOf(grid.CellText(r, name))) return false;
            return true;
        };
        grid.SetSortingEnabled(true);
        grid.resize(300, 220);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView* header = grid.Table()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(name) + 5, 5));
        // The empty name of the row without a key sorts first, which puts Ants in row 1 and not in
        // row 0.
        QCOMPARE(grid.CellText(1, name), QString("Ants"));
        QVERIFY(keysFollowTheRows());
        grid.SortByColumn(points, false);
        // Points compare as numbers: in a descending order of texts "7" would stand above "12".
        QCOMPARE(grid.CellText(0, points), QString("12"));
        QVERIFY(keysFollowTheRows());
        grid.SortByColumn(points, true);
        QVERIFY(keysFollowTheRows());
        // The row is looked up by its key just before it is removed, since its index depends on
        // the sort in force. The rows below it move up and must bring their keys with them.
        grid.RemoveRow(grid.RowOfKey(18));
        QCOMPARE(grid.RowOfKey(18), -1);
        // A row without a key is still in the grid, but looking up kNoKey does not find it.
        QCOMPARE(grid.RowOfKey(CDataGridCtrl::kNoKey), -1);
        QVERIFY(keysFollowTheRows());
        const int bears = grid.RowOfKey(5);
        QVERIFY(bears >= 0);
        QCOMPARE(grid.CellText(bears, name), QString("Bears"));
        int clicked = -1;
        connect(&grid, &CDataGridCtrl::cellClicked, this, [&](int row, int) { clicked = row; });
        QVERIFY(vktest::ClickGridCell(&grid, bears, points));
        QCOMPARE(grid.RowKey(clicked), 5);
        QCOMPARE(grid.RowKey(grid.SelectedRow()), 5);
    }

    void twoLevels() {
        CDataGridCtrl grid;
        grid.AddColumn("League");
        grid.AppendRow({QString("Basketball")}, 4);
        grid.AppendRow({QString("Soccer")}, 9);
        // The returned grid belongs to the row it was made for and goes with it, so the caller
        // must not delete it.
        CDataGridCtrl* subs = grid.CreateChildLevel(0);
        QVERIFY(subs);
        QCOMPARE(grid.CreateChildLevel(0), subs);  // one child level per row
        QCOMPARE(subs->ParentLevel(), &grid);
        int name = subs->AddColumn("Sub Leagues");
        subs->SetColumnWidth(name, 200);
        subs->SetColumnTextLimit(name, 80);
        subs->AppendRow({QString("Men")}, 5);
        subs->AppendRow({QString("Women")}, 6);

        // The top level keeps its own rows and indexes.
        QCOMPARE(grid.RowCount(), 2);
        QCOMPARE(grid.CellText(1, 0), QString("Soccer"));
        QCOMPARE(grid.ChildLevel(1), nullptr);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(subs->isVisible());
        // The child level's rows fit under their row.
        QVERIFY(grid.Table()->rowHeight(1) >= subs->Table()->rowHeight(0) * 2);

        // A click on the second top row selects it, not the child level.
        QTest::mouseClick(grid.Table()->viewport(), Qt::LeftButton, {}, CellCentre(grid, 2, 0));
        QCOMPARE(grid.SelectedRow(), 1);
        subs->SelectRow(1);
        QCOMPARE(subs->SelectedRow(), 1);
        QCOMPARE(subs->RowKey(subs->SelectedRow()), 6);

        // Removing a top row takes its child level along.
        QPointer<CDataGridCtrl> guard(subs);
        // The child level is deleted before RemoveRow returns, as the guard is checked without
        // waiting. The pointer in subs must not be used after this.
        grid.RemoveRow(0);
        QVERIFY(guard.isNull());
        QCOMPARE(grid.RowCount(), 1);
        QCOMPARE(grid.CellText(0, 0), QString("Soccer"));
        QCOMPARE(grid.RowKey(0), 9);
        CDataGridCtrl* soccer = grid.CreateChildLevel(0);
        soccer->AddColumn("Sub Leagues");
        soccer->AppendRow({QString("Coed")});
        soccer->RemoveAllRows();
        QCOMPARE(soccer->RowCount(), 0);
        grid.RemoveChildLevel(0);
        QCOMPARE(grid.ChildLevel(0), nullptr);
        // The table row that held the child level has to go as well, or the top rows and the
        // table's rows would no longer match.
        QCOMPARE(grid.Table()->rowCount(), 1);
    }

    void printsToAPdf() {
        QTemporaryDir dir;
        QString path = dir.filePath("bracket.pdf");
        CDataGridCtrl grid;
        RankingColumns(grid);
        grid.AppendRow({1, 4, 4, 10});
        {
            // The writer has its own block so that it is destroyed, and its file closed, before
            // the file is read back.
            QPdfWriter pdf(path);
            grid.Print(&pdf, "Bracket", "Open Bracket");
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF begins with these five bytes; the size check after it rules out a file with little
        // more than a header.
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY(file.size() > 500);
    }

    void screenshots() {
        // The rankings grid.
        CDataGridCtrl rankings;
        RankingColumns(rankings);
        const double marks[] = {0, 0.25, 0.5, 0.75, 1.0};
        // Each range ends just short of the next: 0 to 0.24, then 0.25 to 0.49. The bonus is 1
        // from 0.75 on.
        for (double m : marks) rankings.AppendRow({0, m, m + 0.24, m > 0.6 ? 1 : 0});
        rankings.AppendRow({1, 4, 4, 10});
        rankings.resize(320, 220);
        UIKIT_SCREENSHOT(&rankings, "grid_rankings");

        // The leagues dialog's two levels.
        CDataGridCtrl leagues;
        leagues.SetBackgroundColor(QColor(255, 225, 128));
        leagues.SetColumnWidth(leagues.AddColumn("League"), 260);
        const char* names[] = {"Basketball", "Flag Football", "Soccer"};
        for (const char* n : names) leagues.AppendRow({QString(n)}, 1);
        // Rows are still counted without child levels, so 2 means Soccer even after Basketball has
        // received its own. Flag Football stays without one.
        for (int r : {0, 2}) {
            CDataGridCtrl* subs = leagues.CreateChildLevel(r);
            subs->SetColumnWidth(subs->AddColumn("Sub Leagues"), 220);
            subs->AppendRow({QString("Men's")}, 2);
            subs->AppendRow({QString("Women's")}, 3);
        }
        leagues.resize(320, 300);
        UIKIT_SCREENSHOT(&leagues, "grid_leagues");

        // A bracket-like grid: round blocks with group captions, lines drawn by back colours.
        CDataGridCtrl bracket;
        for (int round = 1; round <= 2; ++round)
            for (const char* caption : {"", "id", "Seed", "Team", ""}) {
                // Five columns per round give ten in all, 0 to 4 for the first and 5 to 9 for the
                // second. Within a block the hidden id is at offset 1, Seed at 2 and Team at 3.
                int c = bracket.AddColumn(caption);
                bracket.SetColumnGroupCaption(c, QString("Round %1").arg(round));
                bracket.SetColumnWidth(c, QString(caption) == "Team" ? 90 : 28);
                bracket.SetColumnHidden(c, QString(caption) == "id");
            }
        for (int r = 0; r < 7; ++r) bracket.AddRow();
        const char* teams[] = {"Hawks", "Owls", "Bears", "Lions"};
        for (int t = 0; t < 4; ++t) {
            // Teams stand on rows 0, 2, 4 and 6, with an empty row after each of the first three.
            int row = t * 2;
            bracket.SetCellValue(row, 2, t + 1);
            bracket.SetCellValue(row, 3, QString(teams[t]));
            bracket.SetCellBackColor(row, 3, QColor(200, 200, 200));
            bracket.SetCellBackColor(row, 4, Qt::black);
        }
        // Fills column 4 from row 0 to 2, and the next loop from 4 to 6. That makes two upright
        // lines, each joining a pair of teams, with row 3 as the gap between them.
        for (int r = 0; r < 3; ++r) bracket.SetCellBackColor(r, 4, Qt::black);
        for (int r = 4; r < 7; ++r) bracket.SetCellBackColor(r, 4, Qt::black);
        // Column 8 is the Team column of the second round: 5 for the block's start and 3 for its
        // offset.
        bracket.SetCellValue(2, 8, QString("Winner G1"));
        bracket.SetCellValue(1, 8, QString("Winner G1"));
        bracket.SetCellValue(5, 8, QString("Winner G2"));
        bracket.resize(420, 240);
        UIKIT_SCREENSHOT(&bracket, "grid_bracket");
    }
};
VK_QTEST_REGISTER(CDataGridCtrlTest);

#include "DataGridCtrlTest.moc"
