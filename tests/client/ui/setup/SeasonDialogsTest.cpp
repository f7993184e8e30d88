// The leagues and days of play dialogs, driven as a user drives them on
// the tiny sample campus (SQLite): their main edits are read back from the
// database, a refused save shows its message and writes nothing, and each
// window leaves a screenshot.
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <functional>
#include <memory>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/GridTyping.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/setup/DaysOfPlayDlg.h"
#include "data/QBDayOfPlays.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "desktop/ui/InputDlg.h"
#include "client/ui/setup/LeaguesDlg.h"
#include "data/QBLeagues.h"
#include "platform/Notice.h"
#include "tests/common/QtTestRegistry.h"
#include "tools/SampleCampus.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"
#include "desktop/ui/VkUQtText.h"

namespace {

// Runs act on the input dialog once the code under test shows it.
void WhenInputShown(std::function<void(CInputDlg*)> act) { vktest::WhenShown<CInputDlg>(std::move(act)); }

// Types text into the input dialog that the next step opens, and OKs it.
void AnswerInput(const QString& text) {
    // The lambda runs after this function has returned, once the dialog is up, so it holds its own
    // copy of text. Call this before the click that opens the dialog, since the click handler
    // waits in that dialog.
    WhenInputShown([text](CInputDlg* dlg) {
        dlg->ValueEdit()->setText(text);
        dlg->accept();
    });
}


// The tiny campus on SQLite, its first sport current, every right granted
// and every notice recorded.
class SeasonCampus : public vktest::CampusWindowFixture {
public:
    // Public names for two members of the base, so that the test classes, which hold a campus
    // rather than derive from one, can reach them. Binding them here works because the base is
    // constructed first.
    CDatabase& db = m_db;
    CRecordingNoticeSink& notices = m_notices;
    using CampusWindowFixture::Count;

    void Open() { StartCampus(); }
    // Runs before each test. The sport is looked up after the tables are filled, and the lowest id
    // serves as the current one. The three league rights are granted again here because a test may
    // have switched them off in the global.
    void Fill() {
        FillCampus();
        g_lSportID = vktest::QueryLong(db, "SELECT MIN(id) FROM qb_sports");
        g_CurrentRights.SetAddLeague(true);
        g_CurrentRights.SetEditLeague(true);
        g_CurrentRights.SetDeleteLeague(true);
    }
    // The sport and the rights live in globals that outlast this object, so the client state is
    // reset before the campus they refer to is stopped.
    void Close() {
        ResetClientState();
        StopCampus();
    }
    // The current sport's id as text for an SQL condition. It reads the global at the call, so it
    // is meaningful from Fill onwards.
    std::string Sport() const { return std::to_string(g_lSportID); }
};

// The first column's texts from top to bottom, so a comparison with a list checks the order and
// the number of rows as well as the names. The grid must not be null, which matters for a child
// level that a row may lack.
QStringList Column0(const CDataGridCtrl* grid) {
    QStringList texts;
    for (int r = 0; r < grid->RowCount(); ++r) texts << grid->CellText(r, 0);
    return texts;
}

// The first row with exactly this text, or -1. The number holds until the grid is read again or a
// row is put above it, so the tests mostly look rows up afresh by name.
int RowOf(const CDataGridCtrl* grid, const QString& text) { return Column0(grid).indexOf(text); }

// Tests the leagues dialog with one campus for the whole class. Qt opens it before the first test,
// refills it before each one and closes it after the last, so a test can delete or rename leagues
// without harming the next.
class CLeaguesDlgTest : public QObject {
    Q_OBJECT
    SeasonCampus m_campus;

    // Counts the current sport's leagues that meet a condition. The condition is joined with a
    // bare AND, so one containing OR needs its own parentheses, and a quote within a name must be
    // doubled, as in 'Men''s'.
    long Leagues(const std::string& where) {
        return m_campus.Count("qb_leagues", "qb_sport_id = " + m_campus.Sport() + " AND " + where);
    }

private slots:
    void initTestCase() { m_campus.Open(); }
    void init() { m_campus.Fill(); }
    void cleanupTestCase() { m_campus.Close(); }

    // One long session in a single dialog: each step starts from the names and the selection that
    // the steps before it left, so moving or dropping a step changes what the later comparisons
    // must expect.
    void addRenameAndDeleteThroughTheButtons() {
        CLeaguesDlg dlg;
        dlg.m_nMode = 1;
        // Called by hand because the dialog is shown without being run modally. The mode has to be
        // set first, as it shapes the dialog that is built here.
        dlg.OnInitDialog();
        dlg.show();
        CDataGridCtrl* grid = dlg.Grid();
        QCOMPARE(Column0(grid), QStringList({"Co-Rec", "Men's", "Women's"}));
        QCOMPARE(grid->BackgroundColor(), QColor(255, 225, 128));
        const int mens = RowOf(grid, "Men's");
        // Checked before use, because the next lines read rows and a caption through this pointer.
        QVERIFY(grid->ChildLevel(mens));
        QCOMPARE(Column0(grid->ChildLevel(mens)), QStringList({"Men's Gold"}));
        QCOMPARE(grid->ChildLevel(mens)->ColumnCaption(0), QString("Sub Leagues"));
        // The league's id takes no column. It is kept as the key of the row, from which RowKey
        // reads it further down.
        QCOMPARE(grid->ColumnCount(), 1);

        // Add League.
        AnswerInput("Masters");
        QTest::mouseClick(dlg.Button("buttonAddLeague"), Qt::LeftButton);
        // The new league is put at the end, although by name it belongs before "Men's". It moves
        // to its sorted place once the grid is read again, as the comparison after Delete Sub
        // shows.
        QCOMPARE(Column0(grid).last(), QString("Masters"));
        // A parent_id of 0 marks a league of the top level; a sub-league carries the id of its
        // league there.
        QCOMPARE(Leagues("league_name = 'Masters' AND parent_id = 0"), 1L);

        // Add Sub under the league clicked.
        QVERIFY(vktest::ClickGridCell(grid, RowOf(grid, "Women's"), 0));
        WhenInputShown([](CInputDlg* input) {
            QCOMPARE(ToQ(input->m_strPrompt), QString("New Sub-League for Women's"));
            input->ValueEdit()->setText("Women's Silver");
            input->accept();
        });
        QTest::mouseClick(dlg.Button("buttonAddSub"), Qt::LeftButton);
        QCOMPARE(Column0(grid->ChildLevel(RowOf(grid, "Women's"))), QStringList({"Women's Silver"}));
        const long womensID = long(grid->RowKey(RowOf(grid, "Women's")));
        QCOMPARE(Leagues("league_name = 'Women''s' AND id = " + std::to_string(womensID)), 1L);
        QCOMPARE(Leagues("league_name = 'Women''s Silver' AND parent_id = " + std::to_string(womensID)), 1L);

        // Edit League and Edit Sub, OK on the name as shown: the stored
        // name keeps its blanks.
        const std::string women = "id = " + std::to_string(womensID), gold = "league_name LIKE 'Men''s Gold%'";
        // One statement for both rows, used twice: %1 first becomes the name with two blanks
        // added, later the name with them trimmed. The % of the LIKE pattern is followed by a
        // quote, not a digit, so arg leaves it alone.
        const std::string both = "UPDATE qb_leagues SET league_name = %1 WHERE " + women + " OR " + gold;
        m_campus.db.ExecuteSQL(QString::fromStdString(both).arg("league_name || '  '").toUtf8().constData());
        // Both snapshots are taken after the blanks are added and before the dialog saves, so a
        // save that trimmed the name would show as a difference.
        const std::string womenBefore = vktest::StoredRowBytes(m_campus.db, "qb_leagues", women);
        const std::string goldBefore = vktest::StoredRowBytes(m_campus.db, "qb_leagues", gold);
        QVERIFY(vktest::ClickGridCell(grid, RowOf(grid, "Women's"), 0));
        WhenInputShown([](CInputDlg* input) { input->accept(); });
        QTest::mouseClick(dlg.Button("buttonEditLeague"), Qt::LeftButton);
        // The row number found at the start still holds: "Masters" was added at the end, so
        // "Men's" is still the second row.
        QVERIFY(vktest::ClickGridCell(grid->ChildLevel(mens), 0, 0));
        WhenInputShown([](CInputDlg* input) { input->accept(); });
        QTest::mouseClick(dlg.Button("buttonEditSub"), Qt::LeftButton);
        QCOMPARE(vktest::StoredRowBytes(m_campus.db, "qb_leagues", women), womenBefore);
        QCOMPARE(vktest::StoredRowBytes(m_campus.db, "qb_leagues", gold), goldBefore);
        // The blanks come off again so that later conditions can match by equality. With them left
        // on, the count of 'Men''s Gold' after Delete Sub could be 0 even if the row were still
        // there.
        m_campus.db.ExecuteSQL(QString::fromStdString(both).arg("rtrim(league_name)").toUtf8().constData());

        // Edit League, offered with its name.
        QVERIFY(vktest::ClickGridCell(grid, RowOf(grid, "Co-Rec"), 0));
        WhenInputShown([](CInputDlg* input) {
            QCOMPARE(ToQ(input->m_strValue), QString("Co-Rec"));
            input->ValueEdit()->setText("Co-Rec Open");
            input->accept();
        });
        QTest::mouseClick(dlg.Button("buttonEditLeague"), Qt::LeftButton);
        QVERIFY(Column0(grid).contains("Co-Rec Open"));
        QCOMPARE(Leagues("league_name = 'Co-Rec Open'"), 1L);
        vktest::DialogScreenshot(&dlg, "QbClient-leagues");

        // Renamed by another user meanwhile: the rename is refused, the grid
        // reads the names again, and a rename over the stored name saves.
        m_campus.db.ExecuteSQL("UPDATE qb_leagues SET league_name = 'Co-Rec Elsewhere' WHERE league_name = 'Co-Rec Open'");
        // Finds the league by the part of its name that stays the same. The first call meets
        // "Co-Rec Open" in the grid and is refused; the second meets "Co-Rec Elsewhere", which the
        // grid has read meanwhile, and its new name is stored.
        const auto rename = [&](const char* name) {
            QVERIFY(vktest::ClickGridCell(grid, RowOf(grid, Column0(grid).filter("Co-Rec").value(0)), 0));
            AnswerInput(name);
            QTest::mouseClick(dlg.Button("buttonEditLeague"), Qt::LeftButton);
        };
        rename("Co-Rec Mixed");
        QCOMPARE(ToQ(m_campus.notices.LastText()), QString(CQBLeagues::kChangedByAnotherUserText));
        QVERIFY(Column0(grid).contains("Co-Rec Elsewhere"));
        rename("Co-Rec Open");
        QCOMPARE(Leagues("league_name = 'Co-Rec Open'"), 1L);
        QVERIFY(Column0(grid).contains("Co-Rec Open"));

        // Delete Sub: a sub-league chosen in its level makes its league the
        // selected one; the grid is read anew afterwards.
        CDataGridCtrl* subs = grid->ChildLevel(RowOf(grid, "Men's"));
        QVERIFY(vktest::ClickGridCell(subs, 0, 0));
        QCOMPARE(grid->SelectedRow(), RowOf(grid, "Men's"));
        // Another league clicked, then the same sub-league again.
        QVERIFY(vktest::ClickGridCell(grid, RowOf(grid, "Women's"), 0));
        QCOMPARE(grid->SelectedRow(), RowOf(grid, "Women's"));
        // The same cell as in the first click, so the outer grid has to return to "Men's" even
        // though the cell clicked in this level is no other than before.
        QVERIFY(vktest::ClickGridCell(subs, 0, 0));
        QCOMPARE(grid->SelectedRow(), RowOf(grid, "Men's"));
        // The answer must be queued before the click: the recording sink hands it over when the
        // dialog asks its question, and no message box waits for a user.
        m_campus.notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg.Button("buttonDeleteSub"), Qt::LeftButton);
        QCOMPARE(ToQ(m_campus.notices.Notices().back().caption), QString("Question"));
        QCOMPARE(Leagues("league_name = 'Men''s Gold'"), 0L);
        // The league keeps a child level after its last sub-league is gone; the level is just
        // empty.
        QVERIFY(Column0(grid->ChildLevel(RowOf(grid, "Men's"))).isEmpty());
        QCOMPARE(Column0(grid), QStringList({"Co-Rec Open", "Masters", "Men's", "Women's"}));

        // Delete League, answered No, then Yes.
        QVERIFY(vktest::ClickGridCell(grid, RowOf(grid, "Men's"), 0));
        m_campus.notices.QueueAnswer(IDNO);
        QTest::mouseClick(dlg.Button("buttonDeleteLeague"), Qt::LeftButton);
        QCOMPARE(Leagues("league_name = 'Men''s'"), 1L);
        m_campus.notices.QueueAnswer(IDYES);
        // The league is not clicked again, so this also shows that answering No leaves the
        // selection in place.
        QTest::mouseClick(dlg.Button("buttonDeleteLeague"), Qt::LeftButton);
        QCOMPARE(Leagues("league_name = 'Men''s'"), 0L);
        QCOMPARE(Column0(grid), QStringList({"Co-Rec Open", "Masters", "Women's"}));

        // Close ends with Cancel: everything is saved already.
        QTest::mouseClick(dlg.Button("buttonClose"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void refusedChangesShowTheirMessageAndWriteNothing() {
        CLeaguesDlg dlg;
        dlg.OnInitDialog();
        dlg.show();
        CDataGridCtrl* grid = dlg.Grid();
        // Counted over all sports, unlike Leagues, so a row written under a wrong sport would be
        // noticed too.
        const long before = m_campus.Count("qb_leagues");

        AnswerInput("Men's");
        QTest::mouseClick(dlg.Button("buttonAddLeague"), Qt::LeftButton);
        QCOMPARE(ToQ(m_campus.notices.LastText()), QString("League name already exists."));
        // Letter case passes the list; the table refuses.
        AnswerInput("MEN'S");
        QTest::mouseClick(dlg.Button("buttonAddLeague"), Qt::LeftButton);
        // The line break at the end belongs to the message, so the comparison includes it.
        QCOMPARE(ToQ(m_campus.notices.LastText()), QString("League name must be unique.\r\n"));
        QCOMPARE(m_campus.Count("qb_leagues"), before);
        // Still the three leagues of the campus: neither refused name was left behind in the grid.
        QCOMPARE(grid->RowCount(), 3);

        // A delete the database refuses half-way: nothing goes, the grid
        // still lists the league and its sub-league.
        m_campus.db.ExecuteSQL("CREATE TRIGGER refuse_leagues BEFORE DELETE ON qb_leagues "
                               "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        // Divisions belong to leagues, so their number shows whether a refused delete took
        // dependent rows with it.
        const long divisions = m_campus.Count("qb_divisions");
        grid->SelectRow(RowOf(grid, "Men's"));
        m_campus.notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg.Button("buttonResetSubs"), Qt::LeftButton);
        QVERIFY(ToQ(m_campus.notices.LastText()).contains("refused by test"));
        QCOMPARE(Column0(grid->ChildLevel(RowOf(grid, "Men's"))), QStringList({"Men's Gold"}));
        m_campus.notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg.Button("buttonReset"), Qt::LeftButton);
        QVERIFY(ToQ(m_campus.notices.LastText()).contains("refused by test"));
        // Dropped ahead of the closing comparisons: a QCOMPARE that fails leaves the function at
        // once, and the trigger would then stay in the database the next test fills.
        m_campus.db.ExecuteSQL("DROP TRIGGER refuse_leagues");
        QCOMPARE(Column0(grid), QStringList({"Co-Rec", "Men's", "Women's"}));
        QCOMPARE(m_campus.Count("qb_leagues"), before);
        QCOMPARE(m_campus.Count("qb_divisions"), divisions);
    }

    void rightsAndNewSeasonShapeTheButtons() {
        // The rights are withdrawn before the dialog is built, since the buttons are enabled or
        // disabled in OnInitDialog.
        g_CurrentRights.SetDeleteLeague(false);
        g_CurrentRights.SetAddLeague(false);
        {
            CLeaguesDlg dlg;
            dlg.OnInitDialog();
            for (const char* b : {"buttonDeleteLeague", "buttonDeleteSub", "buttonReset", "buttonResetSubs",
                                  "buttonAddLeague", "buttonAddSub"})
                QVERIFY2(!dlg.Button(b)->isEnabled(), b);
            QVERIFY(dlg.Button("buttonEditLeague")->isEnabled());
            // Nothing selected: the buttons that need a league do nothing.
            dlg.OnEditLeague();
            dlg.OnAddSub();
            QCOMPARE(m_campus.notices.Count(), size_t(0));
        }
        g_CurrentRights.SetDeleteLeague(true);
        CLeaguesDlg dlg;
        dlg.m_nMode = 2;
        dlg.OnInitDialog();
        dlg.show();
        QCOMPARE(dlg.Button("buttonClose")->text(), QString("Next >>"));
        QVERIFY(dlg.Button("buttonEditLeague")->isHidden());
        QVERIFY(dlg.Button("buttonEditSub")->isHidden());
        // Deleted at once, without a question.
        dlg.Grid()->SelectRow(RowOf(dlg.Grid(), "Women's"));
        QTest::mouseClick(dlg.Button("buttonDeleteLeague"), Qt::LeftButton);
        QCOMPARE(m_campus.notices.Count(), size_t(0));
        QCOMPARE(Leagues("league_name = 'Women''s'"), 0L);
        QCOMPARE(Column0(dlg.Grid()), QStringList({"Co-Rec", "Men's"}));
    }
};
VK_QTEST_REGISTER(CLeaguesDlgTest);

// Tests the days of play dialog. Type fills the form as a user would, and DayOfPlay and
// StoredDates read back what a save wrote, past the dialog and its grid.
class CDaysOfPlayDlgTest : public QObject {
    Q_OBJECT
    SeasonCampus m_campus;

    // Name, weeks, frequency, start date and weekdays typed in.
    static void Type(CDaysOfPlayDlg& dlg, const QString& name, const QString& weeks, const char* frequency,
                     QDate start, std::initializer_list<const char*> days) {
        auto* nameEdit = dlg.Control<QLineEdit>("editName");
        // Cleared first because typed keys are added to the text already in the field. An empty
        // string types nothing and so leaves the field empty, which the test of the missing number
        // of weeks relies on.
        nameEdit->clear();
        QTest::keyClicks(nameEdit, name);
        auto* weeksEdit = dlg.Control<QLineEdit>("editMaxWeeks");
        weeksEdit->clear();
        QTest::keyClicks(weeksEdit, weeks);
        dlg.Control<QRadioButton>(frequency)->setChecked(true);
        dlg.Control<QDateEdit>("dateStart")->setDate(start);
        // Clears every check box in the dialog, so the weekdays named are the only ones set
        // afterwards. A check box added to the dialog for another purpose would be cleared here as
        // well.
        for (QCheckBox* box : dlg.findChildren<QCheckBox*>()) box->setChecked(false);
        for (const char* d : days) dlg.Control<QCheckBox>(d)->setChecked(true);
    }
    // The id of the current sport's day of play with this name. The name goes into the SQL
    // unchanged, so it must not contain a single quote.
    long DayOfPlay(const std::string& name) {
        return vktest::QueryLong(m_campus.db, "SELECT id FROM qb_day_of_plays WHERE dop_name = '" + name +
                                                  "' AND qb_sport_id = " + m_campus.Sport());
    }
    // The dates as stored, in the order of their index and not of the calendar, which lets a test
    // tell whether the order of the grid was kept.
    QStringList StoredDates(long id) {
        struct Rs : CRecordset {
            using CRecordset::CRecordset;
            CString value;
            // Called for each row the recordset moves to; it puts the single selected column into
            // value, which the next MoveNext overwrites.
            void DoFieldExchange(CFieldExchange*) override { GetColumnText(0, value); }
        } rs(&m_campus.db);
        rs.Open(AFX_DB_USE_DEFAULT_TYPE,
                ("SELECT date FROM qb_dop_dates WHERE qb_day_of_play_id = " + std::to_string(id) + " ORDER BY [index]")
                    .c_str());
        QStringList texts;
        while (!rs.IsEOF()) {
            // The first ten characters are the date, as in 2006-03-01; a time of day after it is
            // dropped.
            texts << ToQ(rs.value).left(10);
            rs.MoveNext();
        }
        return texts;
    }

private slots:
    void initTestCase() { m_campus.Open(); }
    void init() { m_campus.Fill(); }
    void cleanupTestCase() { m_campus.Close(); }

    void newDaysOfPlayOneAfterAnother() {
        CDaysOfPlayDlg dlg;
        // Mode 0 enters new days of play: OK saves one and keeps the dialog open for the next,
        // while Save stores one and closes.
        dlg.m_nMode = 0;
        dlg.OnInitDialog();
        dlg.show();
        QCOMPARE(dlg.Button("buttonOK")->text(), QString("Add Another"));
        QCOMPARE(dlg.Button("buttonCancel")->text(), QString("Close"));
        QVERIFY(!dlg.Grid()->isEnabled());
        QVERIFY(!dlg.Button("buttonAddDate")->isEnabled());
        QVERIFY(dlg.Control<QRadioButton>("radioWeekly")->isChecked());

        // March 1, 2006 is a Wednesday. Three weeks from it run to March 21 and hold three
        // Wednesdays (1, 8, 15) and three Mondays (6, 13, 20), so six dates are expected, with the
        // start date among them.
        Type(dlg, "Early Birds", "3", "radioWeekly", QDate(2006, 3, 1), {"checkMonday", "checkWednesday"});
        QTest::mouseClick(dlg.Button("buttonApplyDates"), Qt::LeftButton);
        QCOMPARE(Column0(dlg.Grid()), QStringList({"03/01/2006", "03/06/2006", "03/08/2006", "03/13/2006",
                                                   "03/15/2006", "03/20/2006"}));
        QVERIFY(dlg.Grid()->isEnabled());
        QCOMPARE(dlg.Grid()->SelectedRow(), 0);
        // A date of its own at the end.
        QTest::mouseClick(dlg.Button("buttonAddDate"), Qt::LeftButton);
        QCOMPARE(dlg.Grid()->RowCount(), 7);
        QCOMPARE(dlg.Grid()->SelectedRow(), 6);
        // Earlier than the other dates on purpose: it must be stored last, where it was added, and
        // not sorted to the front.
        dlg.Grid()->SetCellValue(6, 0, QDate(2006, 2, 20));
        vktest::DialogScreenshot(&dlg, "QbClient-days-of-play");

        QTest::mouseClick(dlg.Button("buttonOK"), Qt::LeftButton);
        const long first = DayOfPlay("Early Birds");
        QVERIFY(first > 0);
        // After a save the dialog carries the new row's id, yet the next save must still insert a
        // row, as the larger second id shows further down.
        QCOMPARE(dlg.m_nDayOfPlayID, first);
        QCOMPARE(StoredDates(first), QStringList({"2006-03-01", "2006-03-06", "2006-03-08", "2006-03-13",
                                                  "2006-03-15", "2006-03-20", "2006-02-20"}));
        // Cleared for the next one; frequency, weekdays and start stay.
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.Control<QLineEdit>("editName")->text().isEmpty());
        QCOMPARE(dlg.Control<QLineEdit>("editMaxWeeks")->text(), QString("0"));
        QCOMPARE(dlg.Grid()->RowCount(), 0);
        QVERIFY(!dlg.Grid()->isEnabled());
        QVERIFY(dlg.Control<QCheckBox>("checkMonday")->isChecked());

        // The next one, saved by "Save" with no dates listed: they are made
        // from the settings. Monthly over February 2008: its last Friday is
        // the 29th.
        Type(dlg, "Last Fridays", "4", "radioMonthly", QDate(2007, 11, 30), {"checkFriday"});
        QTest::mouseClick(dlg.Button("buttonSave"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const long second = DayOfPlay("Last Fridays");
        QVERIFY(second > first);
        QCOMPARE(StoredDates(second), QStringList({"2007-11-30", "2007-12-28", "2008-01-25", "2008-02-29"}));
        QVERIFY(dlg.SavedAny());
    }

    void anEditShowsTheStoredDatesAndSavesThem() {
        const long id = vktest::QueryLong(m_campus.db, "SELECT MIN(id) FROM qb_day_of_plays WHERE qb_sport_id = " +
                                                           m_campus.Sport());
        // Read before the dialog opens, as the standard for both what the grid shows and what the
        // save leaves.
        const QStringList before = StoredDates(id);
        CDaysOfPlayDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_nDayOfPlayID = id;
        dlg.OnInitDialog();
        dlg.show();
        QCOMPARE(dlg.Button("buttonOK")->text(), QString("Save"));
        QCOMPARE(dlg.Button("buttonCancel")->text(), QString("Cancel"));
        QVERIFY(dlg.Button("buttonSave")->isHidden());
        QVERIFY(dlg.Grid()->isEnabled());
        QCOMPARE(dlg.Control<QLineEdit>("editName")->text(), QString("Monday & Wednesday"));
        QCOMPARE(dlg.Control<QLineEdit>("editMaxWeeks")->text(), QString("3"));
        QVERIFY(dlg.Control<QCheckBox>("checkMonday")->isChecked());
        QVERIFY(!dlg.Control<QCheckBox>("checkTuesday")->isChecked());
        QCOMPARE(dlg.Grid()->RowCount(), before.size());
        QCOMPARE(dlg.Grid()->CellText(0, 0), QDate::fromString(before[0], Qt::ISODate).toString("MM/dd/yyyy"));
        QCOMPARE(dlg.Grid()->CellText(1, 1), QString("1"));
        vktest::DialogScreenshot(&dlg, "QbClient-days-of-play-edit");

        // The first date dropped, the name changed.
        dlg.Grid()->RemoveRow(0);
        dlg.Control<QLineEdit>("editName")->setText("Mon/Wed");
        QTest::mouseClick(dlg.Button("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The new name leads to the old id, so the row was updated and not replaced by another.
        QCOMPARE(DayOfPlay("Mon/Wed"), id);
        QCOMPARE(StoredDates(id), before.mid(1));
    }

    // Save with nothing touched stores nothing in another form: blanks
    // after the name, a time of day on the start and on a date, a
    // frequency no radio offers stay byte for byte, and so do the dates'
    // rows; no sport is marked changed.
    void anUntouchedSaveLeavesTheStoredValuesAsTheyWere() {
        CDatabase& db = m_campus.db;
        // A fixed time in the past for all sports, so that a sport stamped by the save stands out
        // in the last check.
        db.ExecuteSQL("UPDATE qb_sports SET last_accessed = '2001-01-01 00:00:00'");
        const std::string id = std::to_string(
            vktest::QueryLong(db, "SELECT MIN(id) FROM qb_day_of_plays WHERE qb_sport_id = " + m_campus.Sport()));
        db.ExecuteSQL(("UPDATE qb_day_of_plays SET dop_name = dop_name || '  ', start_date = '2007-01-08 10:30:00', "
                       "frequency = 5 WHERE id = " + id).c_str());
        db.ExecuteSQL(("UPDATE qb_dop_dates SET date = substr(date, 1, 10) || ' 18:45:00' WHERE qb_day_of_play_id = " +
                       id + " AND [index] = 1").c_str());
        // One text from all the date rows, made afresh at each call. The id is part of it, so rows
        // deleted and inserted again with equal dates would still differ, and the inner ORDER BY
        // keeps the sequence the same for both calls.
        const auto dates = [&] {
            return vktest::detail::QueryNames(db, "SELECT group_concat(hex(id || quote(date) || [index]), '|') FROM "
                                                  "(SELECT * FROM qb_dop_dates WHERE qb_day_of_play_id = " + id +
                                                      " ORDER BY id)");
        };
        // Both snapshots come after the unusual values are written and before the dialog reads
        // them.
        const std::string row = vktest::StoredRowBytes(db, "qb_day_of_plays", "id = " + id);
        const auto before = dates();
        CDaysOfPlayDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_nDayOfPlayID = std::stol(id);
        dlg.OnInitDialog();
        dlg.show();
        QTest::mouseClick(dlg.Button("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(vktest::StoredRowBytes(db, "qb_day_of_plays", "id = " + id), row);
        QVERIFY(dates() == before);
        QCOMPARE(vktest::QueryLong(db, "SELECT COUNT(*) FROM qb_sports WHERE last_accessed <> '2001-01-01 00:00:00'"),
                 0L);
    }

    // Opened from the explorer over a day of play that another user then
    // renames and takes a date from: OK is refused in the message box and
    // the dialog shows the stored day of play, over which OK saves the name
    // typed, a new one or the one the dialog showed before it read the row
    // again. Deleted by another user: OK says so, the dialog closes and the
    // explorer reads its list again.
    void aDayOfPlayAnotherUserChangedIsReadAgainAndOneDeletedLeavesTheList_data() {
        // The second row of data is the harder case: the typed name equals the one the dialog
        // first loaded. It is saved only if the dialog compares it with the row it read again,
        // "Elsewhere", and not with the first one. The campus is filled anew for each row.
        QTest::addColumn<QString>("retyped");
        QTest::newRow("a new name") << "Mon/Wed";
        QTest::newRow("the name shown before") << "Monday & Wednesday";
    }
    void aDayOfPlayAnotherUserChangedIsReadAgainAndOneDeletedLeavesTheList() {
        QFETCH(QString, retyped);
        const long id = vktest::QueryLong(m_campus.db, "SELECT MIN(id) FROM qb_day_of_plays WHERE qb_sport_id = " +
                                                           m_campus.Sport());
        const std::string day = std::to_string(id);
        CDialogLaunchers launchers;
        QStringList shown;
        // Prepared before the launcher call below, which runs the dialog and returns when it
        // closes. By the time this runs, the dialog has read the row, so the changes made here
        // come from behind its back.
        vktest::WhenShown<CDaysOfPlayDlg>([&](CDaysOfPlayDlg* dlg) {
            // A failed check returns from this lambda at once. The guard then closes the dialog,
            // without which the launcher would wait on. After a successful second OK the dialog is
            // gone and the guard does nothing.
            const auto close = qScopeGuard([dlg] {
                if (dlg->isVisible()) dlg->reject();
            });
            m_campus.db.ExecuteSQL(("UPDATE qb_day_of_plays SET dop_name = 'Elsewhere' WHERE id = " + day).c_str());
            m_campus.db.ExecuteSQL(("DELETE FROM qb_dop_dates WHERE id = (SELECT MIN(id) FROM qb_dop_dates "
                                    "WHERE qb_day_of_play_id = " + day + ")")
                                       .c_str());
            dlg->Control<QLineEdit>("editName")->setText("Mon/Wed");
            QTest::mouseClick(dlg->Button("buttonOK"), Qt::LeftButton);
            QVERIFY(dlg->isVisible());
            QCOMPARE(ToQ(m_campus.notices.LastText()), QString(CQBDayOfPlays::kChangedByAnotherUserText));
            QCOMPARE(dlg->Control<QLineEdit>("editName")->text(), QString("Elsewhere"));
            // Kept for the comparison after the launcher returns: the number of rows must match
            // the table, which has lost one date.
            shown = Column0(dlg->Grid());
            dlg->Control<QLineEdit>("editName")->setText(retyped);
            QTest::mouseClick(dlg->Button("buttonOK"), Qt::LeftButton);
        });
        QVERIFY(launchers.DaysOfPlayDialog(1, id));
        QCOMPARE(DayOfPlay(retyped.toStdString()), id);
        QCOMPARE(shown.size(), StoredDates(id).size());

        // Starts as true so that the check below also fails if the dialog is never shown.
        bool stayed = true;
        vktest::WhenShown<CDaysOfPlayDlg>([&](CDaysOfPlayDlg* dlg) {
            m_campus.db.ExecuteSQL(("DELETE FROM qb_day_of_plays WHERE id = " + day).c_str());
            QTest::mouseClick(dlg->Button("buttonOK"), Qt::LeftButton);
            stayed = dlg->isVisible();
            // Noted first, then closed: if the click left the dialog open, this ends it and lets
            // the launcher return.
            dlg->reject();
        });
        // True although nothing was saved, which is what makes the caller read its list again.
        QVERIFY(launchers.DaysOfPlayDialog(1, id));
        QVERIFY(!stayed);
        QCOMPARE(ToQ(m_campus.notices.LastText()), QString("The day of play was deleted by another user."));
    }

    void aRefusedSaveShowsWhyAndWritesNothing() {
        const long rows = m_campus.Count("qb_day_of_plays"), dates = m_campus.Count("qb_dop_dates");
        CDaysOfPlayDlg dlg;
        dlg.m_nMode = 0;
        dlg.OnInitDialog();
        dlg.show();
        // No weekday: Apply Dates lists nothing, the save says why.
        Type(dlg, "Nobody", "3", "radioWeekly", QDate(2006, 3, 1), {});
        QTest::mouseClick(dlg.Button("buttonApplyDates"), Qt::LeftButton);
        QCOMPARE(dlg.Grid()->RowCount(), 0);
        QTest::mouseClick(dlg.Button("buttonOK"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Validation Errors."));
        QCOMPARE(CBalloonTip::Current()->Text(), QString("- Select a day of the week."));
        QCOMPARE(CBalloonTip::Current()->GetIcon(), CBalloonTip::Error);
        QCOMPARE(CBalloonTip::Current()->Timeout(), 3000);
        // Everything stays as typed.
        QCOMPARE(dlg.Control<QLineEdit>("editName")->text(), QString("Nobody"));
        QVERIFY(dlg.isVisible());

        // A taken name.
        Type(dlg, "Monday & Wednesday", "3", "radioWeekly", QDate(2006, 3, 1), {"checkMonday"});
        QTest::mouseClick(dlg.Button("buttonOK"), Qt::LeftButton);
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Day of Play names must be unique for each sport."));

        // "Max Number of Weeks" left empty.
        Type(dlg, "Empty Weeks", "", "radioWeekly", QDate(2006, 3, 1), {"checkMonday"});
        QTest::mouseClick(dlg.Button("buttonOK"), Qt::LeftButton);
        // This refusal arrives as a notice and not in the balloon, which the two before it used.
        QCOMPARE(ToQ(m_campus.notices.LastText()), QString("Please enter an integer."));

        QCOMPARE(m_campus.Count("qb_day_of_plays"), rows);
        QCOMPARE(m_campus.Count("qb_dop_dates"), dates);
        QVERIFY(!dlg.SavedAny());
        QTest::mouseClick(dlg.Button("buttonCancel"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void nextInNewSeasonSavesWhatWasTakenIn() {
        CDaysOfPlayDlg dlg;
        // In mode 2 the Cancel button reads "Next >>" and saves what was entered before it closes
        // the dialog, so a saved entry still ends with Rejected.
        dlg.m_nMode = 2;
        dlg.OnInitDialog();
        dlg.show();
        QCOMPARE(dlg.Button("buttonCancel")->text(), QString("Next >>"));
        QVERIFY(dlg.Button("buttonSave")->isHidden());
        // January 5, 2006 is a Thursday. The 3 counts weeks of play, not calendar weeks: every
        // second Thursday gives January 5, January 19 and February 2, four weeks from first to
        // last.
        Type(dlg, "Bi-Weekly Thursdays", "3", "radioBiWeekly", QDate(2006, 1, 5), {"checkThursday"});
        QTest::mouseClick(dlg.Button("buttonApplyDates"), Qt::LeftButton);
        QTest::mouseClick(dlg.Button("buttonCancel"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(StoredDates(DayOfPlay("Bi-Weekly Thursdays")), QStringList({"2006-01-05", "2006-01-19", "2006-02-02"}));
    }

    void theLaunchersReportWhatWasSaved() {
        CDialogLaunchers launchers;
        // "Add Another", then "Close": the explorer still lists the new one.
        vktest::WhenShown<CDaysOfPlayDlg>([](CDaysOfPlayDlg* dlg) {
            QCOMPARE(dlg->m_nMode, 0);
            // The start is a Wednesday, so the first Sunday is March 5, and two weeks from the
            // start hold one more, March 12.
            Type(*dlg, "From The Explorer", "2", "radioWeekly", QDate(2006, 3, 1), {"checkSunday"});
            QTest::mouseClick(dlg->Button("buttonOK"), Qt::LeftButton);
            QTest::mouseClick(dlg->Button("buttonCancel"), Qt::LeftButton);
        });
        // True even though the dialog was left by Close, because a day of play had been saved
        // before that.
        QVERIFY(launchers.DaysOfPlayDialog(0, -1));
        QCOMPARE(StoredDates(DayOfPlay("From The Explorer")), QStringList({"2006-03-05", "2006-03-12"}));
        // Nothing saved: Cancel.
        vktest::WhenShown<CDaysOfPlayDlg>([](CDaysOfPlayDlg* dlg) { dlg->reject(); });
        QVERIFY(!launchers.DaysOfPlayDialog(0, -1));
        // The leagues dialog always ends with Cancel; the view refreshes anyway.
        vktest::WhenShown<CLeaguesDlg>([](CLeaguesDlg* dlg) {
            QCOMPARE(dlg->Grid()->RowCount(), 3);
            dlg->reject();
        });
        QVERIFY(!launchers.LeaguesDialog(1));
    }
};
VK_QTEST_REGISTER(CDaysOfPlayDlgTest);

}  // namespace

#include "SeasonDialogsTest.moc"
