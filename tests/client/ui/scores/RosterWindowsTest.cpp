// The roster dialog on the tiny sample campus (SQLite), driven as a user
// drives it: a player added by member number with Enter (with and without
// the mask's literals), a suspended player's question, the captain, the
// removal with its questions, and a game's statistics sheet whose formula
// column follows the typed values and whose "Update Stats" stores them; a
// suspended player added on the sheet of a new score serves a game of the
// hold until the score is deleted.
// Each window's screenshot is written to the screenshot folder.
#include <QtCore/QItemSelectionModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "util/Holds.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "data/Options.h"
#include "client/ui/participants/ParticipantDlg.h"
#include "client/ui/participants/ParticipantQuickSearchDlg.h"
#include "data/Participants.h"
#include "util/ProductCodes.h"
#include "data/QBStatistics.h"
#include "tests/common/QtTestRegistry.h"
#include "client/ui/scores/LeagueScoresDlg.h"
#include "client/ui/scores/RosterDlg.h"
#include "data/QBGames.h"
#include "data/QBScoreOperations.h"
#include "tests/client/ui/scores/ScoreWindowSteps.h"
#include "data/SportStatistics.h"
#include "desktop/ui/VkUHoldDlg.h"
#include "desktop/ui/VkUQtText.h"
#include "util/DialogModes.h"

using vktest::Screenshot;

// Each check pairs what a window shows with what the database holds: the grid and notices on one
// side, plain SQL counts through m_db on the other. The window, the data classes and the queries
// all use that database, so a store shows at once. The three ids are filled in init(), and the
// helpers below rely on them. Answers to questions are queued in m_notices before the click or key
// that raises the question.
class CRosterWindowsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    long m_lTeam = -1, m_lGame = -1, m_lCategory = -1;

    long Long(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    // Returns the id that Add() gives, which the tests use to find the person again in the roster
    // table and in the grid. It stores a participant and no roster row. The category comes from
    // init(), so it can't be called earlier.
    long Person(const char* last, const char* memberID) {
        CParticipants table(&m_db);
        CParticipant p;
        p.SetLastName(last);
        p.SetFirstName("Pat");
        p.SetMemberID(memberID);
        p.SetCategoryID(m_lCategory);
        p.SetQBActive(true);
        return table.Add(&p);
    }
    // Counts rather than looks up, so that a value of 1 proves both that the player was stored and
    // that it was not stored twice. The count is limited to m_lTeam.
    long RosterRows(long participant) {
        return Long("SELECT COUNT(*) FROM qb_rosters WHERE qb_team_id = " + std::to_string(m_lTeam) +
                    " AND participant_id = " + std::to_string(participant));
    }
    // The roster editor of the team, shown.
    std::unique_ptr<CRosterDlg> OpenRoster(CRosterLogic::Clock clock = {}) {
        // The members go in before OnInitDialog(), because that call fills the window from them.
        // The three names are texts for display handed in by the caller and are not read from the
        // team's row.
        auto dlg = std::make_unique<CRosterDlg>();
        dlg->m_clock = std::move(clock);
        dlg->m_nTeamID = m_lTeam;
        dlg->m_strLeague = "Men's A";
        dlg->m_strDivision = "Monday";
        dlg->m_strTeam = "Tigers";
        dlg->OnInitDialog();
        dlg->show();
        return dlg;
    }
    // The statistics sheet of the team's game (of a new score, or of one
    // edited), shown.
    void OpenSheet(CRosterDlg& dlg, int nEditScores) {
        // Takes a dialog the caller already made, so that further members, such as the label
        // texts, can be set before OnInitDialog() runs here. Clearing m_bRosterOnly turns the
        // roster editor into the sheet; nEditScores is 0 for a new score and 1 for one being
        // edited.
        dlg.m_nTeamID = m_lTeam;
        dlg.m_nGameID = m_lGame;
        dlg.m_bRosterOnly = false;
        dlg.m_bEditScores = nEditScores;
        dlg.m_strTeam = "Tigers";
        dlg.OnInitDialog();
        dlg.show();
    }
    // The index into Lines() is used as the grid row, so both must keep the same order. A
    // participant who is not listed gives -1, which the removal test expects.
    int RowOf(CRosterDlg* dlg, long participant) {
        for (size_t i = 0; i < dlg->Lines().size(); ++i)
            if (dlg->Lines()[i].participantID == participant) return int(i);
        return -1;
    }
    // The cursor is set to the first position because a masked field has fixed places, and the
    // digits must fill them from the start. The digits are typed without literals.
    static void Type(CMaskEditCtrl* edit, const QString& text) {
        edit->setFocus();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, text);
    }
    static void SelectRows(CRosterDlg* dlg, std::initializer_list<int> rows) {
        // The Select flag adds to the present selection instead of replacing it, so the old one is
        // cleared first. For {0, 2} the loop selects row 0, then row 2, and both stay selected.
        QTableWidget* table = dlg->Grid()->Table();
        table->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Catches a row that does not exist, since an invalid index selects nothing and the count
        // comes out short. A row given twice would fail here too.
        QCOMPARE(table->selectionModel()->selectedRows().size(), qsizetype(rows.size()));
    }
    // A balloon shows now (a closed one stays Current until it is deleted).
    static bool BalloonShown() { return CBalloonTip::Current() && CBalloonTip::Current()->isVisible(); }
    // Types into a statistic cell as a user does and finishes the edit.
    static void TypeIntoCell(CDataGridCtrl* grid, int row, int column, const QString& text) {
        // EditCell() reports false for a cell that can't be edited, and the helper stops there.
        // The editor is then found through the table's current index, so it must be asked for
        // while the edit is still open.
        QVERIFY(grid->EditCell(row, column));
        auto* editor = qobject_cast<QLineEdit*>(grid->Table()->indexWidget(grid->Table()->currentIndex()));
        QVERIFY2(editor, "no text editor in the cell");
        // Without this the new text would be put beside the old value: a "3" typed into a cell
        // showing "0" must give 3 and not 30 or 03.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Ends the edit, so that the callers can read the formula column and the Played tick right
        // afterwards.
        grid->FinishEdit();
    }

private slots:
    // Runs once for the whole class, while init() and cleanup() run around each test function. The
    // tests change roster, holds and rights, so init() calls FillCampus() and reads its ids anew
    // each time.
    void initTestCase() { StartCampus(); }
    void init() {
        FillCampus();
        // The sport that keeps statistics, made current, and a team of it.
        g_lSportID = Long("SELECT MIN(id) FROM qb_sports WHERE statistics = 1");
        // The term is read from the chosen sport, since the hold tests write this id into their
        // holds and the roster must find them for the same term.
        g_lTermID = Long("SELECT term_id FROM qb_sports WHERE id = " + std::to_string(g_lSportID));
        // The sport is recorded on the league, so the team is reached through its division and
        // league. MIN makes the choice the same on each run.
        m_lTeam = Long("SELECT MIN(t.id) FROM qb_teams t JOIN qb_divisions d ON t.qb_division_id = d.id JOIN "
                       "qb_leagues l ON d.qb_league_id = l.id WHERE l.qb_sport_id = " +
                       std::to_string(g_lSportID));
        m_lGame = Long("SELECT MIN(id) FROM qb_games WHERE home_team_id = " + std::to_string(m_lTeam));
        m_lCategory = Long("SELECT MIN(id) FROM categories");
        // MIN over no rows gives NULL and not an id, so a sample without such a team or home game
        // is stopped here. A failure in init() makes QtTest skip the test function itself.
        QVERIFY(m_lTeam > 0 && m_lGame > 0);
        // The rights are global, and one test switches them off. Setting them here before each
        // function keeps the tests independent of their order.
        g_CurrentRights.SetAddRoster(true);
        g_CurrentRights.SetDeleteRoster(true);
    }
    void cleanup() {
        // A balloon left open by one test would otherwise still count as shown in the next one.
        if (CBalloonTip* balloon = CBalloonTip::Current()) balloon->close();
    }
    void cleanupTestCase() { StopCampus(); }

    void addByNumberWithEnter() {
        // The two persons differ in how the number is stored: one as bare digits, one with dashes.
        // Which of them a typed number can find depends on whether the literals are kept, and the
        // two halves of this test show one case each.
        const long plain = Person("Plain", "123456789");
        const long dashed = Person("Dashed", "987-65-4321");
        auto dlg = OpenRoster();
        QCOMPARE(dlg->windowTitle(), QString("Roster"));
        QCOMPARE(dlg->Button("buttonClose")->text(), QString("Close"));
        // The editor has nothing to cancel, because an added player is stored at once: the roster
        // row is already there right after Enter, before the window closes.
        QVERIFY(!dlg->Button("buttonCancel")->isVisible());
        QVERIFY(dlg->Button("buttonPrintRoster")->isEnabled());
        QVERIFY(dlg->Grid()->IsColumnHidden(CRosterDlg::kPlayed));
        QCOMPARE(dlg->Grid()->ColumnCount(), 4);  // no statistic columns in the editor
        QCOMPARE(dlg->findChild<QLineEdit*>("editTeam")->text(), QString("Tigers"));
        const int before = dlg->Grid()->RowCount();

        // Enter anywhere runs "Add Player"; the typed digits without the literals.
        Type(dlg->IDEdit(), "123456789");
        QTest::keyClick(dlg->IDEdit(), Qt::Key_Return);
        QCOMPARE(dlg->Grid()->RowCount(), before + 1);
        // The row is looked up by participant, since a new player may land anywhere in the list
        // and not at its end.
        const int row = RowOf(dlg.get(), plain);
        QVERIFY(row >= 0);
        // This column shows the participant's database id, the value Person() returned, and not
        // the member number that was typed.
        QCOMPARE(dlg->Grid()->CellText(row, CRosterDlg::kIDNumber), QString::number(plain));
        // The space after the first name is part of the cell's text, and the comparison is exact.
        QCOMPARE(dlg->Grid()->CellText(row, CRosterDlg::kName), QString("Plain, Pat "));
        QCOMPARE(dlg->IDEdit()->UnformattedValue(), QString());
        QCOMPARE(RosterRows(plain), 1L);
        // With an empty field Enter does nothing.
        QTest::keyClick(dlg->Grid()->Table(), Qt::Key_Return);
        QCOMPARE(dlg->Grid()->RowCount(), before + 1);
        QVERIFY(!BalloonShown());
        // A number nobody has.
        Type(dlg->IDEdit(), "555555555");
        QTest::mouseClick(dlg->Button("buttonAddPlayer"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Participant not found."));
        QCOMPARE(CBalloonTip::Current()->Timeout(), 3000);
        Screenshot(dlg.get(), "QbClient-roster-add");
        CBalloonTip::Current()->close();

        // With "Save_Mask" on, the number is taken with the mask's literals.
        COptions options(&m_db);
        // The option is stored before the second window is made, so that window works with it from
        // the start. The digits 987654321 then become 987-65-4321, which matches the second
        // person's stored number.
        QVERIFY(options.SetOption("Save_Mask", "1"));
        auto masked = OpenRoster();
        Type(masked->IDEdit(), "987654321");
        // Enter in the grid adds the number too.
        masked->Grid()->Table()->setFocus();
        QTest::keyClick(masked->Grid()->Table(), Qt::Key_Enter);
        QCOMPARE(RosterRows(dashed), 1L);
        QVERIFY(RowOf(masked.get(), dashed) >= 0);
    }

    void theQuickSearchsChoiceAndTheParticipantDialog() {
        const long chosen = Person("Chosen", "313131313");
        auto dlg = OpenRoster();
        // The handler is registered before the click, because the search window opens and is
        // answered while the click is still being handled. The roster row is checked as soon as
        // the click returns.
        vktest::WhenShown<CParticipantQuickSearchDlg>([&](CParticipantQuickSearchDlg* search) {
            // The choice is written straight into the result member, without using the search
            // controls, so the test covers what the roster does with a chosen participant and not
            // the search itself.
            search->m_lSelectedParticipantID = chosen;
            search->accept();
        });
        QTest::mouseClick(dlg->Button("buttonQuickSearch"), Qt::LeftButton);
        QCOMPARE(RosterRows(chosen), 1L);
        const int row = RowOf(dlg.get(), chosen);
        QVERIFY(row >= 0);

        // A double click on the name edits the person; the grid shows the new name.
        vktest::WhenShown<CParticipantDlg>([&](CParticipantDlg* edit) {
            QCOMPARE(edit->m_lParticipantID, chosen);
            edit->FirstNameEdit()->setText("Chloe");
            QTest::mouseClick(edit->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        // The row number found above is still good here, as nothing was added or removed since.
        // The cell must change from "Chosen, Pat " to "Chosen, Chloe " without the roster being
        // opened again.
        dlg->Grid()->DoubleClickCell(row, CRosterDlg::kName);
        QCOMPARE(dlg->Grid()->CellText(row, CRosterDlg::kName), QString("Chosen, Chloe "));
    }

    void withoutTheRightsNothingChanges() {
        g_CurrentRights.SetAddRoster(false);
        g_CurrentRights.SetDeleteRoster(false);
        auto dlg = OpenRoster();
        for (const char* name : {"buttonAddPlayer", "buttonQuickSearch", "buttonMarkAsCaptain", "buttonRemovePlayers"})
            QVERIFY2(!dlg->Button(name)->isEnabled(), name);
        QVERIFY(!dlg->IDEdit()->isEnabled());
        // The commands refuse when run all the same.
        const long captains = Long("SELECT COUNT(*) FROM qb_rosters WHERE captain = 1");
        const long rows = Long("SELECT COUNT(*) FROM qb_rosters");
        // Picks a player who is not the captain: row 1 if row 0 holds the captain, else row 0.
        // Marking the present captain would be no change at all and would prove little.
        SelectRows(dlg.get(), {dlg->Lines()[0].captain ? 1 : 0});
        dlg->OnMarkAsCaptain();
        QVERIFY(BalloonShown());
        QCOMPARE(CBalloonTip::Current()->Text(), QString(CRosterLogic::kNoRight));
        dlg->OnRemovePlayers();
        // No notice at all means the refusal comes before the first question, which is why no
        // answer is queued for this call.
        QCOMPARE(m_notices.Count(), size_t(0));
        // The first argument is a participant id as text, not a member number. The person exists
        // and is not on the roster, so the missing right is what stops the add.
        dlg->AddToRoster(CString::Sprintf("%ld", Person("Late", "414141414")), true);
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_rosters WHERE captain = 1"), captains);
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_rosters"), rows);
    }

    void aSuspendedPlayersQuestion() {
        const long held = Person("Held", "222333444");
        {
            CHolds holds(&m_db);
            CHold h;
            h.SetParticipantID(held);
            h.SetActive(true);
            // The hold names the current term in its first option and leaves the second and third
            // unset. The test of the new score's sheet fills all three, with term, sport and team.
            h.SetOption1(CString::Sprintf("%ld", g_lTermID));
            h.SetDuration(VK_HOLD_INDEFINITE);
            h.SetAddedBy(kQuorbellProductCode);
            QVERIFY(holds.Add(&h) > 0);
        }
        auto dlg = OpenRoster();
        const int before = dlg->Grid()->RowCount();
        // Queued first because the question is asked, and needs its answer, while the Enter key is
        // being handled below.
        m_notices.QueueAnswer(IDNO);
        Type(dlg->IDEdit(), "222333444");
        QTest::keyClick(dlg->IDEdit(), Qt::Key_Return);
        QCOMPARE(m_notices.Count(), size_t(1));
        const auto question = m_notices.Notices().front();
        // Two spaces stand before "is": one ends the name, as in the grid's name column, and one
        // belongs to the sentence.
        QCOMPARE(ToQ(question.text), QString("Held, Pat  is suspended. Add him/her to roster anyway?"));
        QCOMPARE(ToQ(question.caption), QString("Question"));
        QCOMPARE(question.type, MB_YESNO | MB_ICONQUESTION);
        QCOMPARE(dlg->Grid()->RowCount(), before);
        QCOMPARE(RosterRows(held), 0L);
        QCOMPARE(dlg->IDEdit()->UnformattedValue(), QString());  // emptied for the next number

        m_notices.QueueAnswer(IDYES);
        // The same number again, now with Yes. It also shows that the earlier No left nothing
        // behind that would block a second try.
        Type(dlg->IDEdit(), "222333444");
        QTest::keyClick(dlg->IDEdit(), Qt::Key_Return);
        QCOMPARE(RosterRows(held), 1L);
        QCOMPARE(dlg->Grid()->RowCount(), before + 1);
    }

    // A hold for one day added in the hold dialog runs from the first to
    // the last second of that day: the roster asks at every moment of it,
    // and no longer the day after.
    void aOneDayHoldAddedInTheDialogHoldsItsWholeDay() {
        const long held = Person("Oneday", "515151515");
        {
            CVkUHoldDlg hold(kQuorbellProductCode, held, "515151515", "Oneday, Pat", VK_MODE_NEW, -1);
            hold.show();
            QVERIFY(hold.DateRangeRadio()->isChecked());
            // The dates can be fixed because the roster gets its time from the clock passed to
            // OpenRoster() and not from the day the test runs.
            hold.StartDateEdit()->setDate(QDate(2031, 4, 1));
            hold.EndDateEdit()->setDate(QDate(2031, 4, 1));
            hold.ScopeItem(0, 0)->setCheckState(0, Qt::Checked);
            QTest::mouseClick(hold.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QCOMPARE(hold.result(), int(QDialog::Accepted));
        }
        CHolds holds(&m_db);
        QCOMPARE(holds.GetHoldsByParticipantIDAndAddedBy(held, kQuorbellProductCode, "", ""), 1);
        QCOMPARE(ToQ(holds.GetAt(0)->GetStartDate().Format("%Y-%m-%d %H:%M:%S")), QString("2031-04-01 00:00:00"));
        // The field takes a date alone, so the end must be stored as the last second of that day.
        // An end at midnight would cover a single moment of 2031-04-01.
        QCOMPARE(ToQ(holds.GetAt(0)->GetEndDate().Format("%Y-%m-%d %H:%M:%S")), QString("2031-04-01 23:59:59"));

        // Both edges are tried: the first and last second of the day must ask, and the second
        // after 23:59:59 must not. The last entry has to stay last, since without a question the
        // player is added, and a later moment would start with him already on the roster.
        const struct {
            COleDateTime moment;
            bool asked;
        } moments[] = {
            {COleDateTime(2031, 4, 1, 0, 0, 0), true},
            {COleDateTime(2031, 4, 1, 17, 45, 0), true},
            {COleDateTime(2031, 4, 1, 23, 59, 59), true},
            {COleDateTime(2031, 4, 2, 0, 0, 0), false},
        };
        for (const auto& m : moments) {
            // A new window for each moment. The clock keeps a reference to the loop's entry, which
            // is fine because the window is destroyed at the end of the same pass.
            auto dlg = OpenRoster([&] { return m.moment; });
            m_notices.Clear();
            m_notices.QueueAnswer(IDNO);
            Type(dlg->IDEdit(), "515151515");
            QTest::keyClick(dlg->IDEdit(), Qt::Key_Return);
            QVERIFY2(m_notices.Count() == (m.asked ? 1u : 0u), m.moment.Format("%Y-%m-%d %H:%M:%S").GetString());
            // No leaves the roster as it was, so 0 rows and the same start for the next moment.
            // Where nothing is asked the player is added directly, which gives 1 row.
            QCOMPARE(RosterRows(held), m.asked ? 0L : 1L);
        }
    }

    void markTheCaptain() {
        auto dlg = OpenRoster();
        CDataGridCtrl* grid = dlg->Grid();
        // Finds the captain from the ticks instead of assuming a row, then takes row 0 or 1 as the
        // other player. The sample team therefore needs a captain and at least two players.
        int captain = -1;
        for (int row = 0; row < grid->RowCount(); ++row)
            if (grid->IsCellTicked(row, CRosterDlg::kCaptain)) captain = row;
        QVERIFY(captain >= 0);
        const int other = captain == 0 ? 1 : 0;
        // Two rows selected: one captain only.
        SelectRows(dlg.get(), {0, 1});
        QTest::mouseClick(dlg->Button("buttonMarkAsCaptain"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Warning"));
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Select one participant to be captain."));
        CBalloonTip::Current()->close();

        SelectRows(dlg.get(), {other});
        QTest::mouseClick(dlg->Button("buttonMarkAsCaptain"), Qt::LeftButton);
        QVERIFY(!BalloonShown());
        QVERIFY(grid->IsCellTicked(other, CRosterDlg::kCaptain));
        QVERIFY(!grid->IsCellTicked(captain, CRosterDlg::kCaptain));
        // The store is checked as well as the ticks: the team's captain in the table must be the
        // participant shown in the newly ticked row.
        QCOMPARE(Long("SELECT participant_id FROM qb_rosters WHERE captain = 1 AND qb_team_id = " +
                      std::to_string(m_lTeam)),
                 dlg->Lines()[size_t(other)].participantID);
        Screenshot(dlg.get(), "QbClient-roster-captain");
    }

    void removePlayersWithTheirStatistics() {
        auto dlg = OpenRoster();
        const int before = dlg->Grid()->RowCount();
        // The ids are kept before anything is removed, because the row numbers no longer point to
        // the same players afterwards.
        const long first = dlg->Lines()[0].participantID, third = dlg->Lines()[2].participantID;
        const std::string statistics = "statistics_" + std::to_string(g_lSportID);
        // Two rows that are not neighbours: once row 0 is gone, the old row 2 is row 1. The checks
        // by participant id below would show a removal that lost track of this.
        SelectRows(dlg.get(), {0, 2});
        // No to the first question removes nothing and asks nothing more.
        m_notices.QueueAnswer(IDNO);
        QTest::mouseClick(dlg->Button("buttonRemovePlayers"), Qt::LeftButton);
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(dlg->Grid()->RowCount(), before);

        // The notice of the refused try is dropped, so the list read below holds just the two
        // questions of this one. The answers are queued in the order the questions come.
        m_notices.Clear();
        m_notices.QueueAnswer(IDYES);
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg->Button("buttonRemovePlayers"), Qt::LeftButton);
        const auto asked = m_notices.Notices();
        QCOMPARE(int(asked.size()), 2);
        QCOMPARE(ToQ(asked[0].text), QString("Are you sure you wish to remove 2 participant(s) from the roster?"));
        QCOMPARE(ToQ(asked[1].text), QString("Remove all Statistics also?"));
        QCOMPARE(dlg->Grid()->RowCount(), before - 2);
        QCOMPARE(RowOf(dlg.get(), first), -1);
        QCOMPARE(RowOf(dlg.get(), third), -1);
        QCOMPARE(RosterRows(first) + RosterRows(third), 0L);
        // Counts over all games of the team, not just one, so no statistics row of the two players
        // may remain there.
        QCOMPARE(Long("SELECT COUNT(*) FROM " + statistics + " WHERE qb_team_id = " + std::to_string(m_lTeam) +
                      " AND participant_id IN (" + std::to_string(first) + ", " + std::to_string(third) + ")"),
                 0L);
    }

    void removingWithoutAStatisticsTableAsksOnce() {
        // Replaces the sport chosen in init(), so the team has to be looked up again for it. The
        // next init() sets both back.
        g_lSportID = Long("SELECT MIN(id) FROM qb_sports WHERE statistics_table = ''");
        QVERIFY(g_lSportID > 0);
        m_lTeam = Long("SELECT MIN(t.id) FROM qb_teams t JOIN qb_divisions d ON t.qb_division_id = d.id JOIN "
                       "qb_leagues l ON d.qb_league_id = l.id WHERE l.qb_sport_id = " +
                       std::to_string(g_lSportID));
        auto dlg = OpenRoster();
        const long player = dlg->Lines()[0].participantID;
        SelectRows(dlg.get(), {0});
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg->Button("buttonRemovePlayers"), Qt::LeftButton);
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(RosterRows(player), 0L);
    }

    void aStatisticsSheetWithAFormulaColumn() {
        // Shots of its own, and a formula over Points and Shots.
        CQBStatistics definitions(&m_db);
        for (const auto& [name, column, formula] :
             {std::tuple{"Shots", "shots", ""}, std::tuple{"Accuracy", "accuracy", "[Points]/[Shots]"}}) {
            // A statistic needs two things: its definition row and a column of the same name in
            // the sport's statistics table. With the definition alone there would be no place to
            // store the values.
            CQBStatistic d;
            d.SetQBSportID(g_lSportID);
            d.SetStatName(name);
            d.SetColumnName(column);
            d.SetFormula(formula);
            QVERIFY(definitions.Add(&d) > 0);
            QVERIFY(definitions.AddStatisticsColumn(column, StatisticsTableName(g_lSportID)));
        }
        // Inserted before the sheet opens so that it is loaded with the others. The row takes
        // place 0 in the grid, which is why the player used below is in row 1.
        Exec("INSERT INTO qb_rosters (qb_team_id, participant_id, captain) VALUES (" + std::to_string(m_lTeam) +
             ", 987654, 0)");  // a participant who is gone

        CRosterDlg dlg;
        dlg.m_strLeagueLabel = "Bracket:";
        dlg.m_strDivisionLabel = "Round:";
        OpenSheet(dlg, 0);
        QCOMPARE(dlg.LeagueLabel()->text(), QString("Bracket:"));
        QCOMPARE(dlg.DivisionLabel()->text(), QString("Round:"));
        // The button that reads "Close" in the editor stores the sheet here. Typed values wait for
        // it, so this window has a Cancel button too.
        QCOMPARE(dlg.Button("buttonClose")->text(), QString("Update Stats"));
        QVERIFY(dlg.Button("buttonCancel")->isVisible());
        CDataGridCtrl* grid = dlg.Grid();
        QVERIFY(!grid->IsColumnHidden(CRosterDlg::kPlayed));
        const int points = dlg.FindStatColumn("Points"), shots = dlg.FindStatColumn("Shots");
        const int accuracy = dlg.FindStatColumn("Accuracy");
        QVERIFY(points >= CRosterDlg::kFirstStatistic && shots > points && accuracy > shots);
        QCOMPARE(dlg.FindStatColumn("points"), -1);  // the heading exactly
        // The formula column is computed from the others, so it is locked and grey, while Points
        // stays open for typing.
        QVERIFY(grid->IsColumnLocked(accuracy));
        QCOMPARE(grid->CellBackColor(0, accuracy), QColor(200, 200, 200));
        QVERIFY(!grid->IsColumnLocked(points));
        QCOMPARE(ToQ(dlg.m_mapStatColumns.at("Shots")), QString("shots"));
        // The gone participant's row shows as such, first.
        QVERIFY(!dlg.Lines()[0].found);
        QCOMPARE(grid->CellText(0, CRosterDlg::kIDNumber), QString());
        // No statistics can be typed for a participant who is gone, and further down the table is
        // checked to hold no row for that id.
        QVERIFY(!grid->EditCell(0, points));

        const int row = 1;
        const long player = dlg.Lines()[size_t(row)].participantID;
        QVERIFY(!grid->IsCellTicked(row, CRosterDlg::kPlayed));
        QCOMPARE(grid->CellText(row, points), QString("0"));
        TypeIntoCell(grid, row, points, "3");
        // Typing a value ticks Played by itself; the test never sets the tick.
        QVERIFY(grid->IsCellTicked(row, CRosterDlg::kPlayed));
        QCOMPARE(grid->CellText(row, accuracy), QString("0"));  // 3/0 gives 0
        TypeIntoCell(grid, row, shots, "4");
        // 3 / 4 = 0.75, and with 4.5 points typed next, 4.5 / 4 = 1.125. Each edit recomputes the
        // formula at once.
        QCOMPARE(grid->CellText(row, accuracy), QString("0.75"));
        TypeIntoCell(grid, row, points, "4.5");
        QCOMPARE(grid->CellText(row, accuracy), QString("1.125"));
        Screenshot(&dlg, "QbClient-roster-statistics");

        // A value that is no number keeps the sheet open with a balloon at its cell.
        TypeIntoCell(grid, 2, shots, "2,5");
        // The comma makes "2,5" no number, so the formula that uses it can't be computed either.
        // This is another player's row, so the values already typed in row 1 stay as they are.
        QCOMPARE(grid->CellText(2, accuracy), QString("ERR"));
        QTest::mouseClick(dlg.Button("buttonClose"), Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Timeout(), 4000);
        Screenshot(&dlg, "QbClient-roster-statistics-refused");
        CBalloonTip::Current()->close();
        // Putting a number in the refused cell is enough; the same window can then be stored with
        // a second click.
        TypeIntoCell(grid, 2, shots, "2");

        QTest::mouseClick(dlg.Button("buttonClose"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        CSportStatistics stored(StatisticsTableName(g_lSportID), &m_db);
        QCOMPARE(stored.GetSportStatistic(m_lTeam, player, m_lGame), 1);
        QCOMPARE(stored.GetAt(0)->GetValue("points"), 4.5);
        QCOMPARE(stored.GetAt(0)->GetValue("shots"), 4.0);
        // The formula's result is stored along with the typed values, in its own column.
        QCOMPARE(stored.GetAt(0)->GetValue("accuracy"), 1.125);
        QCOMPARE(Long("SELECT COUNT(*) FROM statistics_" + std::to_string(g_lSportID) + " WHERE participant_id = 987654"),
                 0L);

        // A store the database refuses (a trigger that writes to a table
        // that does not exist) shows in one message box, not the balloon,
        // and the sheet stays open with what was typed.
        CRosterDlg again;
        // Opened for editing, as the first sheet has already stored a row for this player and
        // game. The new value 7 therefore reaches the table as an UPDATE, which is what the
        // trigger below waits for.
        OpenSheet(again, 1);
        TypeIntoCell(again.Grid(), row, points, "7");
        // SQLite accepts a trigger that names an absent table and reports the error when the
        // trigger fires. The message then contains the table's name, which the test looks for.
        Exec("CREATE TRIGGER vk_fail_sheet BEFORE UPDATE ON statistics_" + std::to_string(g_lSportID) +
             " BEGIN INSERT INTO vk_missing VALUES (1); END");
        m_notices.Clear();
        QTest::mouseClick(again.Button("buttonClose"), Qt::LeftButton);
        // Dropped right after the click and before the checks, because a failed check leaves the
        // function and the trigger would stay in the database.
        Exec("DROP TRIGGER vk_fail_sheet");
        QVERIFY(!BalloonShown());
        QCOMPARE(int(m_notices.Count()), 1);
        QVERIFY(!m_notices.Notices()[0].balloon);
        QVERIFY2(ToQ(m_notices.LastText()).contains("vk_missing"), qPrintable(ToQ(m_notices.LastText())));
        QVERIFY(again.isVisible());
        QCOMPARE(again.Grid()->CellText(row, points), QString("7"));
        QCOMPARE(stored.GetSportStatistic(m_lTeam, player, m_lGame), 1);
        // The refused store changed nothing: the table still has 4.5 while the cell shows 7.
        QCOMPARE(stored.GetAt(0)->GetValue("points"), 4.5);
    }

    // The sheet that a saved score opens: a suspended player added there
    // with the mouse serves a game of the hold, which the game lists with
    // the holds it counted; the delete of the score in the score window
    // gives the game back.
    void aPlayerAddedOnTheSheetOfANewScoreServesAGameOfTheHold() {
        // Walks over three setters through member pointers. All three rights are used: adding the
        // score, switching to editing and deleting it.
        for (auto set : {&CQBDesktopUserOption::SetAddLeagueScore, &CQBDesktopUserOption::SetEditLeagueScore,
                         &CQBDesktopUserOption::SetDeleteLeagueScore})
            (g_CurrentRights.*set)(true);
        CLeagueScoresDlg::s_nPauseMs = 0;
        Exec("UPDATE qb_sports SET scoring_model = 0, sportsmanship = 1 WHERE id = " + std::to_string(g_lSportID));
        // The team's game without its result.
        const long game = Long("SELECT MIN(id) FROM qb_games WHERE qb_bracket_id = -1 AND away_team_id > 0 AND "
                               "home_team_id = " + std::to_string(m_lTeam));
        // The game needs an opponent as well, since the test expects a sheet for each of the two
        // teams.
        QVERIFY(game > 0);
        // Any earlier result is deleted before the hold exists, so this delete can't alter the
        // hold's count.
        if (Long("SELECT played FROM qb_games WHERE id = " + std::to_string(game)) == 1) {
            CQBScoreOperations scores(&m_db);
            QVERIFY(scores.DeleteResult(game));
        }
        const long late = Person("Late", "246813579");
        CHolds holds(&m_db);
        CHold hold;
        hold.SetParticipantID(late);
        hold.SetActive(true);
        hold.SetOption1(CString::Sprintf("%ld", g_lTermID));
        hold.SetOption2(CString::Sprintf("%ld", g_lSportID));
        hold.SetOption3(CString::Sprintf("%ld", m_lTeam));
        // A hold counted in games, not in time: it starts with 2 left, goes to 1 when the score is
        // saved, and is back at 2 when the score is deleted.
        hold.SetDuration(VK_HOLD_COUNT);
        hold.SetTotalCount(2);
        hold.SetCountLeft(2);
        hold.SetAddedBy(kQuorbellProductCode);
        const long holdID = holds.Add(&hold);
        QVERIFY(holdID > 0);
        auto left = [&] { return Long("SELECT count_left FROM holds WHERE id = " + std::to_string(holdID)); };
        // Reads the game afresh on each call, with just the column that lists the holds. A game
        // that is not found also gives an empty list, so the tests check the game's played value
        // beside it.
        auto counted = [&] {
            CQBGames games(&m_db);
            return games.GetQBGameByID(game, "counted_holds", "") == 1 ? games.GetAt(0)->GetCountedHoldIDs()
                                                                       : std::vector<long>();
        };

        CLeagueScoresDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_nScoreMode = 0;
        // The score window opens its sheets through this function, so the test passes the
        // launcher's own and gets real roster windows with the score window as parent.
        dlg.m_openStatisticsSheet = [&dlg](const CScoreSheetTeam& team, long gameID, bool edit,
                                           const CString& league, const CString& division) {
            return CDialogLaunchers::StatisticsSheet(&dlg, team, gameID, edit, league, division);
        };
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        if (CBalloonTip* b = CBalloonTip::Current()) b->close();
        vktest::ChooseGame(dlg, game);
        QCOMPARE(dlg.m_nSelGameID, game);
        QVERIFY(vktest::TypeRows(dlg.EntryGrid(), {{"3", "1"}, {"4", "4"}}));
        vktest::ChooseResult(dlg, "<none>");
        // The team's sheet: the player's number typed and "Add Player"
        // clicked, the suspension question answered Yes, "Update Stats";
        // the other team's sheet cancelled.
        int sheets = 0;
        bool added = false;
        // Handles both sheets. It is captured by reference so that it can register itself again,
        // and must outlive the click on Update below.
        std::function<void(CRosterDlg*)> answer = [&](CRosterDlg* sheet) {
            ++sheets;
            // Registered again on the first sheet, before any button closes it, because the next
            // sheet may open as soon as this one ends. The check for 1 leaves no handler waiting
            // after the second sheet.
            if (sheets == 1) vktest::WhenShown(answer);
            // The sheets are told apart by team id and not by their order, so it doesn't matter
            // which team comes first.
            if (sheet->m_nTeamID != m_lTeam) {
                QTest::mouseClick(sheet->Button("buttonCancel"), Qt::LeftButton);
                return;
            }
            Type(sheet->IDEdit(), "246813579");
            m_notices.QueueAnswer(IDYES);
            QTest::mouseClick(sheet->Button("buttonAddPlayer"), Qt::LeftButton);
            // Noted in a variable because the sheet is gone by the time the result is checked.
            added = RowOf(sheet, late) >= 0;
            QTest::mouseClick(sheet->Button("buttonClose"), Qt::LeftButton);
        };
        vktest::WhenShown(answer);
        // This one click saves the score and runs both sheets, so all results can be checked when
        // it returns.
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QCOMPARE(sheets, 2);
        QVERIFY(added);
        QCOMPARE(RosterRows(late), 1L);
        QCOMPARE(Long("SELECT played FROM qb_games WHERE id = " + std::to_string(game)), 1L);
        QCOMPARE(left(), 1L);
        // Kept in a variable because counted() returns a new vector on each call, and begin() and
        // end() must come from the same one.
        const std::vector<long> listed = counted();
        QCOMPARE(std::count(listed.begin(), listed.end(), holdID), std::ptrdiff_t(1));

        // Edit Scores: the score deleted, the game given back.
        QTest::mouseClick(dlg.Control<QRadioButton>("radioEditScores"), Qt::LeftButton);
        if (CBalloonTip* b = CBalloonTip::Current()) b->close();
        // The game is chosen again after the switch to editing, and the next line makes sure that
        // it is the selected one before the delete.
        vktest::ChooseGame(dlg, game);
        QCOMPARE(dlg.m_nSelGameID, game);
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg.Button("buttonDelete"), Qt::LeftButton);
        QCOMPARE(Long("SELECT played FROM qb_games WHERE id = " + std::to_string(game)), 0L);
        QCOMPARE(left(), 2L);
        QVERIFY(counted().empty());
    }

    void theExplorersLauncherOpensTheRosterEditor() {
        CDialogLaunchers launchers;
        bool shown = false;
        vktest::WhenShown<CRosterDlg>([&](CRosterDlg* dlg) {
            shown = true;
            QCOMPARE(dlg->findChild<QLineEdit*>("editTeam")->text(), QString("Tigers"));
            QCOMPARE(dlg->findChild<QLineEdit*>("editLeague")->text(), QString("Men's A"));
            QCOMPARE(dlg->findChild<QLineEdit*>("editDivision")->text(), QString("Monday"));
            QVERIFY(dlg->m_bRosterOnly);
            QVERIFY(dlg->Grid()->RowCount() > 0);
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        launchers.RosterDialog("Tigers", "Men's A", "Monday", m_lTeam);
        // The checks above run inside the handler, so without this flag the test would pass even
        // if no window had opened.
        QVERIFY(shown);
    }
};

// Enters the class in the shared test registry. As the class with Q_OBJECT is declared in this
// source file and not in a header, the moc file has to be included after it.
VK_QTEST_REGISTER(CRosterWindowsTest);

#include "RosterWindowsTest.moc"
