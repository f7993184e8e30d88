// The score entry window, driven as a scorekeeper drives it on the tiny
// sample campus (SQLite): results typed into the entry grid of a one-score,
// a three-set and a five-set sport are read back from the games, a stored
// result is shown again and changed, a delete asks first, a bracket game
// still waiting for a team is refused, and each mode leaves a screenshot.
#include <QtCore/QSet>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "tests/client/ui/GridTyping.h"
#include "tests/client/ui/scores/ScoreWindowSteps.h"
#include "client/ui/scores/LeagueScoresDlg.h"
#include "platform/Notice.h"
#include "tests/common/GameRows.h"
#include "tests/common/QtTestRegistry.h"
#include "client/core/scores/ResultVocabulary.h"
#include "client/ui/scores/RosterDlg.h"
#include "tests/common/TestDb.h"
#include "tests/data/StandingsFixture.h"
#include "data/QBGames.h"
#include "data/QBScoreOperations.h"
#include "data/QBTeams.h"
#include "desktop/ui/VkUQtText.h"

namespace {

using vktest::DialogScreenshot;

using vktest::ChooseGame;
using vktest::ChooseResult;
using vktest::PickInCell;
using vktest::RowOfGame;
using vktest::TypeIntoCell;
using vktest::TypeRows;

// Collects the captions in row order, so a comparison with a literal list checks the number and
// order of the entry rows as well as their names. The row numbers the tests type into depend on
// that layout.
QStringList RowCaptions(const CDataGridCtrl* grid) {
    QStringList captions;
    for (int r = 0; r < grid->RowCount(); ++r) captions << grid->RowCaption(r);
    return captions;
}

// Reads the entries in list order, so the tests can check the first entry, the sorting and
// duplicates.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// A league game's home team, its division and league (t, d, l).
constexpr const char* kGameLeague =
    "JOIN qb_teams t ON t.id = g.home_team_id JOIN qb_divisions d ON d.id = t.qb_division_id "
    "JOIN qb_leagues l ON l.id = d.qb_league_id";

// The sample campus as a member of the test class: it opens up the fixture's database and notices,
// picks the sport a test plays in and answers questions about the stored games. UseSport sets the
// globals g_lSportID and g_lTermID, and the later queries of the tests read g_lSportID, so a sport
// is chosen before games are looked up or a dialog is opened.
class ScoreCampus : public vktest::CampusWindowFixture {
public:
    // Both references are bound to members of the base class, which is constructed first, so they
    // are valid from the start.
    CDatabase& db = m_db;
    CRecordingNoticeSink& notices = m_notices;

    void Open() {
        StartCampus();
        // A static member, so this one assignment holds for the dialogs of all the tests.
        CLeagueScoresDlg::s_nPauseMs = 0;
    }
    void Fill() {
        FillCampus();
        // The list holds pointers to member functions, and its element type is deduced from them:
        // the setters must share one signature, or the loop does not compile. A new score right
        // needed by a test goes into this list.
        for (auto set : {&CQBDesktopUserOption::SetAddLeagueScore, &CQBDesktopUserOption::SetEditLeagueScore,
                         &CQBDesktopUserOption::SetDeleteLeagueScore, &CQBDesktopUserOption::SetAddBracketScore,
                         &CQBDesktopUserOption::SetEditBracketScore, &CQBDesktopUserOption::SetDeleteBracketScore})
            (g_CurrentRights.*set)(true);
    }
    void Close() {
        ResetClientState();
        StopCampus();
    }
    long Query(const std::string& sql) { return vktest::QueryLong(db, sql); }
    // The qualified name matters: a plain Exec here would call this function again without end.
    void Exec(const std::string& sql) { CampusWindowFixture::Exec(sql); }
    using CampusWindowFixture::ExpectFailureBox;

    // A sport with unplayed league games made current, with its scoring
    // model and sportsmanship as the test needs them.
    void LeagueSport(int scoringModel) {
        // A league game is one with qb_bracket_id -1. The inner joins drop games whose home team
        // is in no division, and MIN makes the choice the same on each run.
        UseSport(Query("SELECT MIN(l.qb_sport_id) FROM qb_games g " + std::string(kGameLeague) +
                       " WHERE g.played = 0 AND g.qb_bracket_id = -1"),
                 scoringModel);
    }
    // A sport with played bracket games.
    void BracketSport(int scoringModel) {
        // Only a sport that has a played playoff game qualifies, because the bracket tests take
        // back or reopen such a result.
        UseSport(Query("SELECT MIN(b.qb_sport_id) FROM qb_games g JOIN qb_brackets b ON b.id = g.qb_bracket_id "
                       "WHERE g.playoff = 1 AND g.played = 1"),
                 scoringModel);
    }
    void UseSport(long sport, int scoringModel) {
        // QVERIFY returns from this helper only. The failure is recorded, but the calling test
        // goes on, with the globals left as they were.
        QVERIFY(sport > 0);
        g_lSportID = sport;
        g_lTermID = Query("SELECT term_id FROM qb_sports WHERE id = " + std::to_string(sport));
        // Scoring model 0 gives the entry one Score row, 1 gives it rows for sets. Sportsmanship
        // is switched on here for each sport used, so a test that wants it off has to change the
        // row after this call.
        Exec("UPDATE qb_sports SET scoring_model = " + std::to_string(scoringModel) +
             ", sportsmanship = 1, participants = 1 WHERE id = " + std::to_string(sport));
    }
    // A played bracket game between two teams after which no game is played.
    long LastDecidedBracketGame() {
        // The reference to an earlier game can be stored with either sign, so both are looked for:
        // game 40 is passed over if a played game has 40 or -40 as the source of its top or bottom
        // team. Both team ids must be positive, which leaves out games still waiting for a team.
        return Query(
            "SELECT MAX(g.id) FROM qb_games g JOIN qb_brackets b ON b.id = g.qb_bracket_id WHERE g.playoff = 1 "
            "AND g.played = 1 AND g.result <> 'Removed' AND g.home_team_id > 0 AND g.away_team_id > 0 "
            "AND b.qb_sport_id = " + std::to_string(g_lSportID) +
            " AND NOT EXISTS (SELECT 1 FROM qb_games n WHERE n.played = 1 AND (n.playoff_top_team_from IN (g.id, -g.id) "
            "OR n.playoff_bottom_team_from IN (g.id, -g.id)))");
    }
    // That game listed as still to play (its result is not taken back: the
    // test saves nothing).
    long ListAsUnplayed() {
        // The id is read before the update, since the query asks for played = 1 and would no
        // longer find the game afterwards.
        const long id = LastDecidedBracketGame();
        Exec("UPDATE qb_games SET played = 0 WHERE id = " + std::to_string(id));
        return id;
    }
    bool GameHas(long id, const std::string& condition) {
        // The id names at most one row, so the count is 1 when the condition holds and 0 when it
        // fails or the game is gone. The condition is pasted in after an AND: one with an OR at
        // its top level needs its own parentheses. A comparison with a NULL column counts as not
        // met.
        return Query("SELECT COUNT(*) FROM qb_games WHERE id = " + std::to_string(id) + " AND " + condition) == 1;
    }
    // The standings of the teams of the games' divisions, counted again
    // from their games (Re-Calculate), equal those stored.
    void ExpectRecountEqualsStored(const std::vector<long>& gameIDs) {
        for (long game : gameIDs) {
            // The division is found through the game's home team. Two games of one division simply
            // have it counted twice.
            const long division =
                Query("SELECT t.qb_division_id FROM qb_games g JOIN qb_teams t ON t.id = g.home_team_id WHERE g.id = " +
                      std::to_string(game));
            QVERIFY(division > 0);
            // Loads the division's teams into a new CQBTeams at each call, so the second call
            // reads what the database holds after the recount and not the rows loaded before it.
            // The result maps team id to column name to number, and is empty when no team is
            // loaded.
            auto standings = [&] {
                CQBTeams teams(&db);
                std::map<long, std::map<std::string, double>> numbers;
                if (teams.GetQBTeamsByQBDivisionID(division, "", "", "") <= 0) return numbers;
                for (int i = 0; i < teams.GetSize(); ++i)
                    numbers[teams.GetAt(i)->GetID()] = vktest::TeamNumbers(*teams.GetAt(i));
                return numbers;
            };
            const auto stored = standings();
            // An empty map would let the comparison below pass without comparing anything.
            QVERIFY(!stored.empty());
            CQBScoreOperations operations(&db);
            // The stored numbers have to be read before this call, as they are what the recount is
            // measured against.
            QVERIFY2(operations.RecalculateQBDivision(division), operations.GetLastError());
            const auto counted = standings();
            // The loops go through the stored numbers. A team or column absent from the recount
            // makes at() throw, so it cannot slip by as equal.
            for (const auto& [team, columns] : stored)
                for (const auto& [column, value] : columns) {
                    // Ranking is left out of the comparison, so a different ranking does not fail
                    // this check.
                    if (column == "ranking") continue;
                    // The numbers are doubles, so they are compared with a tolerance: 0.6667 and
                    // 0.66667 differ by 0.00003 and pass, 0.667 and 0.6667 differ by 0.0003 and
                    // fail.
                    QVERIFY2(std::fabs(counted.at(team).at(column) - value) < 1e-4,
                             qPrintable(QString("team %1 %2").arg(team).arg(QString::fromStdString(column))));
                }
        }
    }
};

// Drives the real dialog against the campus database. Each test picks a sport, opens a dialog of
// its own, types and clicks in it, and then reads the games back with SQL, so a check does not
// rest on what the window shows alone. The campus is shared by the tests and filled again before
// each of them.
class CLeagueScoresDlgTest : public QObject {
    Q_OBJECT
    ScoreCampus m_campus;

    // The dialog opened as the explorer opens it.
    static void Open(CLeagueScoresDlg& dlg, bool league, bool edit) {
        // The modes are set before OnInitDialog, which sets the window up from them: m_nMode 1 is
        // league and 0 bracket, m_nScoreMode 1 is editing played games and 0 entering new scores.
        dlg.m_nMode = league ? 1 : 0;
        dlg.m_nScoreMode = edit ? 1 : 0;
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        // Waiting for the window to be exposed lets the mouse clicks and the balloon's position
        // work on a window that is laid out on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }

private slots:
    void initTestCase() { m_campus.Open(); }
    // Qt Test calls init before each test and before each data row, so the results saved, games
    // deleted and teams swapped by one test are not what the next one starts from.
    void init() { m_campus.Fill(); }
    void cleanup() {
        // Qt Test runs cleanup after a failed test too. The current balloon is reached through a
        // static function, not through a dialog, so one left open would upset the next test that
        // expects none.
        if (CBalloonTip* b = CBalloonTip::Current()) b->close();
    }
    void cleanupTestCase() { m_campus.Close(); }

    void aOneScoreSportSavesAPlainResultAndAForfeit() {
        // Scoring model 0: the entry has the rows Teams (0), Score (1) and S.R. (2), and those are
        // the row numbers typed into below.
        m_campus.LeagueSport(0);
        CLeagueScoresDlg dlg;
        // What the dialog hands to the statistics sheet hook, kept so that it can be checked after
        // the click.
        struct Sheet {
            CScoreSheetTeam team;
            long gameID;
            bool edit;
            CString league, division;
        };
        std::vector<Sheet> sheets;
        dlg.m_openStatisticsSheet = [&](const CScoreSheetTeam& team, long gameID, bool edit, const CString& league,
                                        const CString& division) {
            // The hook only records the call. Its answer decides whether the loser's sheet is
            // asked for, so exactly one record is expected after the save.
            sheets.push_back({team, gameID, edit, league, division});
            return false;  // the winner's sheet cancelled: no loser's sheet
        };
        Open(dlg, true, false);
        CDataGridCtrl* entry = dlg.EntryGrid();
        QCOMPARE(RowCaptions(entry), QStringList({"Teams", "Score", "S.R."}));
        QVERIFY(dlg.Control<QRadioButton>("radioOneSet")->isHidden());
        QCOMPARE(Items(dlg.Combo("comboResult")).front(), QString("<none>"));
        QCOMPARE(dlg.Combo("comboLeague")->currentText(), QString("<none>"));
        QCOMPARE(dlg.Button("buttonUpdate")->text(), QString("Add Game"));
        // There is nothing to save yet. The button is enabled by the first score typed, before the
        // loser's score is there, so completeness is checked at the click.
        QVERIFY(!dlg.Button("buttonUpdate")->isEnabled());
        QVERIFY(!dlg.Games().empty());
        DialogScreenshot(&dlg, "score_league_new_one_score");

        // The first game: home team in the Winner column.
        const CScoreGameRow game = dlg.Games().front();
        // The first game is selected on opening. Its row was copied above, because the save reads
        // the list again and a reference into the old list would not last.
        QCOMPARE(dlg.m_nSelGameID, game.id);
        QCOMPARE(entry->CellText(0, 0), ToQ(game.home));
        QCOMPARE(entry->CellText(0, 1), ToQ(game.away));
        QVERIFY(TypeIntoCell(entry, 1, 0, "7"));
        QVERIFY(dlg.Button("buttonUpdate")->isEnabled());
        QVERIFY(TypeIntoCell(entry, 1, 1, "4"));
        QVERIFY(TypeIntoCell(entry, 2, 0, "4.5"));
        QVERIFY(TypeIntoCell(entry, 2, 1, "3"));
        ChooseResult(dlg, "<none>");
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        // The home team stands in the Winner column, so 7 and 4.5 typed in column 0 are stored as
        // the home numbers, 4 and 3 from column 1 as the away numbers.
        QVERIFY(m_campus.GameHas(game.id, "played = 1 AND home_score = 7 AND away_score = 4 AND result = '<none>' "
                                          "AND home_sportsmanship = 4.5 AND away_sportsmanship = 3"));
        QCOMPARE(int(sheets.size()), 1);
        QCOMPARE(ToQ(sheets[0].team.team), ToQ(game.home));
        QCOMPARE(sheets[0].gameID, game.id);
        // Entered as a new score, so the sheet is not opened for an edit.
        QVERIFY(!sheets[0].edit);
        // The last two arguments are the captions of the labels, not the names of a league and a
        // division.
        QCOMPARE(ToQ(sheets[0].league), QString("League:"));
        QCOMPARE(ToQ(sheets[0].division), QString("Division:"));
        // Saved: the entry is cleared and the game leaves the list of unplayed games.
        QVERIFY(!dlg.Button("buttonUpdate")->isEnabled());
        for (const CScoreGameRow& g : dlg.Games()) QVERIFY(g.id != game.id);

        // A forfeit: the loser is not rated.
        const CScoreGameRow next = dlg.Games().front();
        // Only the winner gets a rating. The loser's S.R. cell stays empty, which a plain result
        // would not allow.
        QVERIFY(TypeIntoCell(entry, 1, 0, "1"));
        QVERIFY(TypeIntoCell(entry, 1, 1, "0"));
        QVERIFY(TypeIntoCell(entry, 2, 0, "5"));
        ChooseResult(dlg, "Forfeit");
        // The hook is optional: with none set, the save still has to store the game.
        dlg.m_openStatisticsSheet = nullptr;
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QVERIFY(m_campus.GameHas(next.id, "played = 1 AND result = 'Forfeit' AND away_sportsmanship < -654"));
    }

    // The program's own hook: the winner's statistics sheet for the game,
    // stored with "Update Stats", then the loser's, cancelled.
    void aSavedScoreOpensTheWinnersAndThenTheLosersStatisticsSheet() {
        m_campus.LeagueSport(0);
        CLeagueScoresDlg dlg;
        // The dialog passes the winner first. The launcher's answer goes straight back to it, and
        // a stored sheet leads on to the loser's.
        dlg.m_openStatisticsSheet = [&dlg](const CScoreSheetTeam& team, long gameID, bool edit,
                                           const CString& league, const CString& division) {
            return CDialogLaunchers::StatisticsSheet(&dlg, team, gameID, edit, league, division);
        };
        Open(dlg, true, false);
        QVERIFY(dlg.Control<QCheckBox>("checkProcess")->isChecked());
        const CScoreGameRow game = dlg.Games().front();
        CDataGridCtrl* entry = dlg.EntryGrid();
        QVERIFY(TypeRows(entry, {{"3", "1"}, {"4", "4"}}));
        ChooseResult(dlg, "<none>");
        QStringList shown;
        // The handler sets itself up again for the second sheet, so it needs a name inside its own
        // body. A std::function captured by reference allows that; a lambda declared with auto
        // could not be used in its own initialiser.
        std::function<void(CRosterDlg*)> answer = [&](CRosterDlg* sheet) {
            shown << ToQ(sheet->m_strTeam);
            QVERIFY(!sheet->m_bRosterOnly);
            QCOMPARE(sheet->m_nGameID, game.id);
            // The number of sheets shown so far tells the winner's sheet from the loser's: 1 on
            // the first call, 2 on the second.
            if (shown.size() == 1) {
                QCOMPARE(sheet->Button("buttonClose")->text(), QString("Update Stats"));
                // Has to be set up before the click, as the click that stores this sheet brings up
                // the next one, which would otherwise find nobody to answer it.
                vktest::WhenShown(answer);  // the loser's sheet follows
                QTest::mouseClick(sheet->Button("buttonClose"), Qt::LeftButton);
            } else {
                QTest::mouseClick(sheet->Button("buttonCancel"), Qt::LeftButton);
            }
        };
        // Set up before the save for the same reason. The click on the button comes back only
        // after both sheets have been answered, so the names can be compared at once.
        vktest::WhenShown(answer);
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QCOMPARE(shown, QStringList({ToQ(game.home), ToQ(game.away)}));
        // The score was stored before the sheets, and cancelling the loser's sheet does not take
        // it back.
        QVERIFY(m_campus.GameHas(game.id, "played = 1 AND home_score = 3 AND away_score = 1"));
    }

    // Takes one game through three refusals in a row: by the window's own check, by a database
    // error and by a change made elsewhere. The first two keep the typed entry for another try,
    // the third replaces it with the game as it is stored now.
    void aLosersScoreAboveTheWinnersIsRefusedAndNothingWritten() {
        m_campus.LeagueSport(0);
        CLeagueScoresDlg dlg;
        Open(dlg, true, false);
        const long id = dlg.m_nSelGameID;
        CDataGridCtrl* entry = dlg.EntryGrid();
        // 2 for the winner against 3 for the loser, with both ratings given, so that the order of
        // the scores is all there is to refuse.
        QVERIFY(TypeIntoCell(entry, 1, 0, "2"));
        QVERIFY(TypeIntoCell(entry, 1, 1, "3"));
        QVERIFY(TypeIntoCell(entry, 2, 0, "4"));
        QVERIFY(TypeIntoCell(entry, 2, 1, "4"));
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Invalid score."));
        QVERIFY(m_campus.GameHas(id, "played = 0"));
        // The entry is kept for correction, and no other game can be picked meanwhile.
        QCOMPARE(entry->CellText(1, 1), QString("3"));
        // A second game has to exist, or there would be no row 1 to try to move to.
        QVERIFY(dlg.Games().size() > 1);
        // The refused move leaves m_nSelGameID as it is at once, while the highlight goes back to
        // row 0 later through the event loop. That is why the row is checked with QTRY_COMPARE.
        dlg.GamesGrid()->SelectRow(1);
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Game edit in progress."));
        QCOMPARE(dlg.m_nSelGameID, id);
        QTRY_COMPARE(dlg.GamesGrid()->SelectedRow(), 0);

        // Corrected, but the database fails the save (a trigger writing to
        // a table that is not there): one message box with its text, no
        // balloon, the entry kept, nothing written.
        CBalloonTip::Current()->close();
        // 5 to 3 passes the window's check, so the save gets as far as the database.
        QVERIFY(TypeIntoCell(entry, 1, 0, "5"));
        ChooseResult(dlg, "<none>");
        // SQLite accepts a trigger that names an unknown table and reports it only when the
        // trigger fires, so the creation succeeds and the dialog's UPDATE fails with the table's
        // name in the message.
        m_campus.Exec("CREATE TRIGGER vk_fail_score BEFORE UPDATE ON qb_games BEGIN INSERT INTO vk_missing VALUES (1); END");
        // Cleared right before the click, so that the check for one message box counts only what
        // this save brings up.
        m_campus.notices.Clear();
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        // Dropped before the checks: a failed check leaves the test at once, and the update of the
        // game further down would also run into the trigger.
        m_campus.Exec("DROP TRIGGER vk_fail_score");
        m_campus.ExpectFailureBox("vk_missing");
        QCOMPARE(entry->CellText(1, 0), QString("5"));
        QCOMPARE(dlg.m_nSelGameID, id);
        QVERIFY(m_campus.GameHas(id, "played = 0"));

        // Another user put another team into the game: the refusal says so
        // and the games are read again, the game shown with its teams now.
        const std::string game = " FROM qb_games WHERE id = " + std::to_string(id);
        // A team of the home team's division that is neither side of this game. The tail " FROM
        // qb_games WHERE id = ..." is shared by the subqueries.
        const long other = m_campus.Query("SELECT MIN(t.id) FROM qb_teams t JOIN qb_teams h ON h.qb_division_id = "
                                          "t.qb_division_id WHERE h.id = (SELECT home_team_id" + game +
                                          ") AND t.id NOT IN (SELECT home_team_id" + game +
                                          ") AND t.id NOT IN (SELECT away_team_id" + game + ")");
        QVERIFY(other > 0);
        const CString awayBefore = dlg.Games().front().away;
        // Written straight to the table, so the dialog still holds the old away team and the entry
        // 5 to 3 typed for it.
        m_campus.Exec("UPDATE qb_games SET away_team_id = " + std::to_string(other) + " WHERE id = " +
                      std::to_string(id));
        m_campus.notices.Clear();
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        m_campus.ExpectFailureBox(CQBGames::kChangedByAnotherUserText);
        QVERIFY(m_campus.GameHas(id, "played = 0"));
        QCOMPARE(dlg.m_nSelGameID, id);
        // The games were read again, so the row is looked up through the grid's selection instead
        // of reusing an old index.
        const CScoreGameRow& now = dlg.Games()[size_t(dlg.GamesGrid()->SelectedRow())];
        QCOMPARE(now.id, id);
        QVERIFY(now.away != awayBefore);
        // Accepts the new team in either column; which side stands as winner is not the point
        // here.
        QCOMPARE(QStringList({entry->CellText(0, 0), entry->CellText(0, 1)}).contains(ToQ(now.away)), true);
        // The typed 5 is gone: it was meant for a game between other teams.
        QCOMPARE(entry->CellText(1, 0), QString());
    }

    // Letters are no score: the save is refused as for a score not entered.
    void lettersTypedForAScoreAreRefusedAsNoScore() {
        m_campus.LeagueSport(0);
        CLeagueScoresDlg dlg;
        Open(dlg, true, false);
        const long id = dlg.m_nSelGameID;
        CDataGridCtrl* entry = dlg.EntryGrid();
        // The cell takes the letters, so the refusal comes from the save and not from the typing.
        // The loser's score and both ratings are valid, which leaves "abc" as the only cause.
        QVERIFY(TypeRows(entry, {{"abc", "0"}, {"4", "4"}}));
        ChooseResult(dlg, "<none>");
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Entry Error:"));
        QVERIFY2(CBalloonTip::Current()->Text().startsWith("Enter score."), qPrintable(CBalloonTip::Current()->Text()));
        // Nothing is stored, and the letters stay in the cell for correction.
        QVERIFY(m_campus.GameHas(id, "played = 0"));
        QCOMPARE(entry->CellText(1, 0), QString("abc"));
    }

    // A No Show locks both ratings at "0": the next game, clicked in the
    // list, shows its ratings empty, a save without them is refused, and a
    // Double Forfeit left so is stored without a rating. A result that
    // opens the ratings again within a game opens them empty.
    void aNoShowsRatingsAreNotCarriedToTheNextGame() {
        m_campus.LeagueSport(0);
        CLeagueScoresDlg dlg;
        Open(dlg, true, false);
        QTest::mouseClick(dlg.Control<QCheckBox>("checkProcess"), Qt::LeftButton);
        QVERIFY(!dlg.Control<QCheckBox>("checkProcess")->isChecked());
        CDataGridCtrl* entry = dlg.EntryGrid();
        QVERIFY(dlg.Games().size() >= 3);
        // Both conditions count: a No Show puts "0" in the cells and locks them, so a cell that is
        // open but still shows "0", or empty but still locked, has kept something of it.
        auto ratingsEmptyAndOpen = [entry] {
            for (int c = 0; c < 2; ++c)
                if (!entry->CellText(2, c).isEmpty() || entry->IsCellLocked(2, c)) return false;
            return true;
        };

        // Clicks the game, whose ratings are empty, and saves the scores
        // typed and the result chosen, ratings left as shown.
        auto save = [&](long gameID, const char* winner, const char* loser, const char* result) {
            // The click comes first, because the ratings must be empty as soon as the game is
            // shown. A failed check in here leaves the lambda only, and the test itself goes on.
            ChooseGame(dlg, gameID);
            QCOMPARE(dlg.m_nSelGameID, gameID);
            QVERIFY(ratingsEmptyAndOpen());
            QVERIFY(TypeIntoCell(entry, 1, 0, winner));
            QVERIFY(TypeIntoCell(entry, 1, 1, loser));
            if (*result) ChooseResult(dlg, result);
            QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        };
        // A side without a rating is recognised by a stored number below -654.
        const char* unrated = "home_sportsmanship < -654 AND away_sportsmanship < -654";

        // Row 1 and not row 0: the first game is already selected on opening, so this click really
        // moves to another game.
        const CScoreGameRow noShow = dlg.Games()[1];
        save(noShow.id, "1", "0", "No Show");
        // The condition in the message guards the pointer: with no balloon, which is the good
        // case, there is no text to fetch.
        QVERIFY2(!CBalloonTip::Current(), CBalloonTip::Current() ? qPrintable(CBalloonTip::Current()->Text()) : "");
        QVERIFY(m_campus.GameHas(noShow.id, "played = 1 AND result = 'No Show'"));
        // The standings written by the save must agree with a full count from the games, so the No
        // Show has to be treated alike in both.
        m_campus.ExpectRecountEqualsStored({noShow.id});

        // The next unplayed game: no save without its ratings.
        const CScoreGameRow next = dlg.Games()[1];
        // Scores and result are complete, so the missing ratings are the only reason left for a
        // refusal. Had the "0" of the No Show been carried over, the save would go through.
        save(next.id, "5", "3", "<none>");
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Entry Error:"));
        QVERIFY2(CBalloonTip::Current()->Text().contains("Enter Sportsmanship."),
                 qPrintable(CBalloonTip::Current()->Text()));
        QVERIFY(m_campus.GameHas(next.id, "played = 0"));
        QCOMPARE(dlg.Combo("comboResult")->currentText(), QString("<none>"));
        DialogScreenshot(&dlg, "score_league_after_no_show");
        CBalloonTip::Current()->close();
        // The balloon may go away only after the event loop has run. Waiting here makes sure that
        // the check after the next save is not looking at the old one.
        QTRY_VERIFY(!CBalloonTip::Current());

        // Within the game: a No Show chosen and taken back opens the
        // ratings empty; a Double Forfeit saved with them so has none.
        ChooseResult(dlg, "No Show");
        // A No Show fills the ratings by itself and locks them; switching to another result has to
        // undo both.
        QCOMPARE(entry->CellText(2, 0), QString("0"));
        QVERIFY(entry->IsCellLocked(2, 1));
        ChooseResult(dlg, "Double Forfeit");
        QVERIFY(ratingsEmptyAndOpen());
        // Replaces the 5 and 3 still in the cells from the refused save.
        QVERIFY(TypeIntoCell(entry, 1, 0, "0"));
        QVERIFY(TypeIntoCell(entry, 1, 1, "0"));
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QVERIFY2(!CBalloonTip::Current(), CBalloonTip::Current() ? qPrintable(CBalloonTip::Current()->Text()) : "");
        QVERIFY(m_campus.GameHas(next.id, "played = 1 AND result = 'Double Forfeit' AND " + std::string(unrated)));
        // Counts both games' divisions again, now that the second result has been added to the
        // first.
        m_campus.ExpectRecountEqualsStored({noShow.id, next.id});

        // A Double Forfeit saved right after a No Show.
        const CScoreGameRow third = dlg.Games()[1];
        // The same sequence without a refused save in between: the No Show's locked zeros are
        // directly followed by a game that must be stored unrated.
        save(third.id, "1", "0", "No Show");
        QVERIFY(m_campus.GameHas(third.id, "played = 1 AND result = 'No Show'"));
        const CScoreGameRow fourth = dlg.Games()[0];
        save(fourth.id, "0", "0", "Double Forfeit");
        QVERIFY2(!CBalloonTip::Current(), CBalloonTip::Current() ? qPrintable(CBalloonTip::Current()->Text()) : "");
        QVERIFY(m_campus.GameHas(fourth.id, "played = 1 AND result = 'Double Forfeit' AND " + std::string(unrated)));
        m_campus.ExpectRecountEqualsStored({third.id, fourth.id});
    }

    void aChosenTeamStandsInTheWinnerColumn() {
        m_campus.LeagueSport(0);
        CLeagueScoresDlg dlg;
        Open(dlg, true, false);
        // Copied, since choosing a team below fills the list of games anew.
        const CScoreGameRow first = dlg.Games().front();
        QComboBox* teamOne = dlg.Combo("comboTeamOne");
        const int index = teamOne->findText(ToQ(first.away));
        QVERIFY(index > 0);
        teamOne->setCurrentIndex(index);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // signal the dialog reacts to is sent by hand.
        emit teamOne->activated(index);
        QVERIFY(!dlg.Games().empty());
        for (const CScoreGameRow& g : dlg.Games()) QVERIFY(g.home == first.away || g.away == first.away);
        // Without a team chosen the home team stands here. The away team is used for the test
        // because only then does the choice make a visible difference.
        QCOMPARE(dlg.EntryGrid()->CellText(0, 0), ToQ(first.away));
        // The team lists are sorted with "<none>" first.
        const QStringList teams = Items(teamOne);
        QCOMPARE(teams.front(), QString("<none>"));
        for (int i = 2; i < teams.size(); ++i)
            QVERIFY2(CompareListText(ToC(teams[i - 1]), ToC(teams[i])) <= 0, qPrintable(teams[i]));
    }

    void aDivisionNarrowsTheTeamsAndTheGames() {
        m_campus.LeagueSport(0);
        CLeagueScoresDlg dlg;
        Open(dlg, true, false);
        const int allTeams = dlg.Combo("comboTeamOne")->count();
        const QString division = ToQ(dlg.Games().front().division);
        QComboBox* divisions = dlg.Combo("comboDivision");
        const int index = divisions->findText(division);
        QVERIFY(index > 0);
        divisions->setCurrentIndex(index);
        emit divisions->activated(index);
        // The entry's data holds the division's id, the text only its name.
        const long id = divisions->currentData().toLongLong();
        QCOMPARE(long(dlg.Combo("comboTeamOne")->count()),
                 m_campus.Query("SELECT COUNT(*) FROM qb_teams WHERE qb_division_id = " + std::to_string(id)) + 1);
        QVERIFY(!dlg.Games().empty());
        for (const CScoreGameRow& g : dlg.Games()) QCOMPARE(ToQ(g.division), division);
        // "<none>" as division lists the teams of the whole sport again.
        divisions->setCurrentIndex(0);
        // The signal is needed here too, or the dialog would not notice that the division was
        // taken away.
        emit divisions->activated(0);
        QCOMPARE(dlg.Combo("comboTeamOne")->count(), allTeams);
        QCOMPARE(dlg.Combo("comboDivision")->currentText(), QString("<none>"));
    }

    void withoutSportsmanshipTheRatingsStayAtZero() {
        m_campus.LeagueSport(0);
        // Has to come after LeagueSport, which switches sportsmanship on, and before the dialog is
        // opened.
        m_campus.Exec("UPDATE qb_sports SET sportsmanship = 0 WHERE id = " + std::to_string(g_lSportID));
        CLeagueScoresDlg dlg;
        Open(dlg, true, false);
        CDataGridCtrl* entry = dlg.EntryGrid();
        for (int c = 0; c < 2; ++c) {
            QCOMPARE(entry->CellText(2, c), QString("0"));
            // TypeIntoCell returns false when the cell does not take the text, which is what is
            // wanted of a locked cell.
            QVERIFY(!TypeIntoCell(entry, 2, c, "4"));
        }
        QCOMPARE(entry->CellBackColor(2, 0), QColor(192, 192, 192));
        QVERIFY(TypeIntoCell(entry, 1, 0, "3"));
        // Clearing empties the score but leaves the fixed "0" of the ratings, and with nothing
        // typed there is nothing to save.
        QTest::mouseClick(dlg.Button("buttonClear"), Qt::LeftButton);
        QCOMPARE(entry->CellText(1, 0), QString());
        QCOMPARE(entry->CellText(2, 1), QString("0"));
        QVERIFY(!dlg.Button("buttonUpdate")->isEnabled());
    }

    void aThreeSetSportFillsTheScoreFromTheResult() {
        // Scoring model 1 starts in the three-set layout: Teams is row 0, Score 1, the sets 2 to 4
        // and S.R. 5.
        m_campus.LeagueSport(1);
        CLeagueScoresDlg dlg;
        Open(dlg, true, false);
        CDataGridCtrl* entry = dlg.EntryGrid();
        QCOMPARE(RowCaptions(entry), QStringList({"Teams", "Score", "Set 1", "Set 2", "Set 3", "S.R."}));
        QVERIFY(dlg.Control<QRadioButton>("radioThreeSets")->isChecked());
        // No result chosen at the start; the sorted list begins with "0-0 DF".
        QCOMPARE(dlg.Combo("comboResult")->currentIndex(), -1);
        QCOMPARE(dlg.Combo("comboResult")->itemText(0), QString("0-0 DF"));
        QCOMPARE(dlg.Combo("comboResult")->count(), 10);
        QVERIFY(!TypeIntoCell(entry, 1, 0, "2"));  // the sets won fill the score

        const long id = dlg.m_nSelGameID;
        // 2-0 fills the score and closes Set 3 (row 4) at "0", as it is not played; 2-1 opens the
        // row again.
        ChooseResult(dlg, "2-0");
        QCOMPARE(entry->CellText(1, 0), QString("2"));
        QCOMPARE(entry->CellText(4, 0), QString("0"));
        QVERIFY(entry->IsCellLocked(4, 1));
        ChooseResult(dlg, "2-1");
        QVERIFY(!entry->IsCellLocked(4, 1));
        const char* sets[3][2] = {{"25", "20"}, {"18", "25"}, {"15", "11"}};
        // Set k + 1 is in row 2 + k, so the last pair, 15 and 11, goes into row 4. The points
        // agree with the result chosen: the winner takes the first and third set and loses the
        // second.
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 2; ++c) QVERIFY(TypeIntoCell(entry, 2 + k, c, sets[k][c]));
        QVERIFY(TypeIntoCell(entry, 5, 0, "4"));
        QVERIFY(TypeIntoCell(entry, 5, 1, "4"));
        DialogScreenshot(&dlg, "score_league_three_sets");
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        // The score 2 to 1 was not typed but comes from the result. Set 2 went to the loser, so 18
        // is stored for the home team, which stands in the Winner column.
        QVERIFY(m_campus.GameHas(id, "played = 1 AND result = '2-1' AND number_of_sets = 3 AND home_score = 2 AND "
                                     "away_score = 1 AND home_set_2 = 18 AND away_set_2 = 25 AND home_set_3 = 15"));
    }

    // After a three-set save the next game starts with no result and its
    // set cells empty and open; a layout change that opens a set row
    // locked at "0" opens it empty, so a win saved without its set points
    // is refused rather than stored as a 0-0 set.
    void aSetRowOpenedByALayoutStartsEmpty() {
        m_campus.LeagueSport(1);
        CLeagueScoresDlg dlg;
        Open(dlg, true, false);
        CDataGridCtrl* entry = dlg.EntryGrid();
        QComboBox* result = dlg.Combo("comboResult");
        // Takes the row as an argument, because the checks below cover set rows in two layouts.
        auto emptyAndOpen = [entry](int row) {
            for (int c = 0; c < 2; ++c)
                if (!entry->CellText(row, c).isEmpty() || entry->IsCellLocked(row, c)) return false;
            return true;
        };
        const long first = dlg.m_nSelGameID;
        ChooseResult(dlg, "2-0");
        // The first element spells out std::tuple to fix the type for the others. Row 4 is missing
        // on purpose: 2-0 locks Set 3. Row 5 holds the ratings.
        for (const auto& [row, winner, loser] : {std::tuple{2, "25", "20"}, {3, "25", "18"}, {5, "4", "4"}}) {
            QVERIFY(TypeIntoCell(entry, row, 0, winner));
            QVERIFY(TypeIntoCell(entry, row, 1, loser));
        }
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QVERIFY(m_campus.GameHas(first, "played = 1 AND result = '2-0' AND number_of_sets = 2 AND home_set_1 = 25 AND "
                                        "away_set_2 = 18"));

        // The next game: nothing chosen, nothing locked at "0".
        const long next = dlg.m_nSelGameID;
        // The save moves on to another game by itself; no click is needed to get there.
        QVERIFY(next > 0 && next != first);
        QCOMPARE(result->currentIndex(), -1);
        for (int row = 2; row <= 4; ++row) QVERIFY2(emptyAndOpen(row), qPrintable(QString::number(row)));
        // "0-0 DF" locks the sets at "0"; "1 Set" opens Set 1 empty.
        ChooseResult(dlg, "0-0 DF");
        QCOMPARE(entry->CellText(2, 0), QString("0"));
        QVERIFY(entry->IsCellLocked(2, 0));
        // In the one-set layout Set 1 stays in row 2, the row just locked at "0", and the ratings
        // move up to row 3. Row 2 must not keep its zero, and the result chosen for three sets
        // must not stay either.
        QTest::mouseClick(dlg.Control<QRadioButton>("radioOneSet"), Qt::LeftButton);
        QCOMPARE(RowCaptions(entry), QStringList({"Teams", "Score", "Set 1", "S.R."}));
        QVERIFY(emptyAndOpen(2));
        QCOMPARE(result->currentText(), QString("<none>"));
        ChooseResult(dlg, "<none>");
        QVERIFY(emptyAndOpen(2));
        // A win without its set points is refused.
        QVERIFY(TypeIntoCell(entry, 3, 0, "4"));
        QVERIFY(TypeIntoCell(entry, 3, 1, "4"));
        // The ratings are in, so the missing points of Set 1 are the only cause for a refusal.
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Entry Error:"));
        QVERIFY2(CBalloonTip::Current()->Text().contains("Enter set 1 score."),
                 qPrintable(CBalloonTip::Current()->Text()));
        QVERIFY(m_campus.GameHas(next, "played = 0"));
        CBalloonTip::Current()->close();
        QTRY_VERIFY(!CBalloonTip::Current());
        // With them it is stored.
        QVERIFY(TypeIntoCell(entry, 2, 0, "25"));
        QVERIFY(TypeIntoCell(entry, 2, 1, "21"));
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        // With one set there is no result such as 2-1 to take the score from: 25 to 21 is one set
        // won, stored as 1 to 0.
        QVERIFY(m_campus.GameHas(next, "played = 1 AND result = '<none>' AND number_of_sets = 1 AND home_score = 1 AND "
                                       "away_score = 0 AND home_set_1 = 25 AND away_set_1 = 21"));
    }

    void aFiveSetSportAndItsEditAndDelete() {
        m_campus.LeagueSport(1);
        CLeagueScoresDlg dlg;
        Open(dlg, true, false);
        CDataGridCtrl* entry = dlg.EntryGrid();
        // The sport opens with three sets, and the button changes the layout to five: the sets are
        // in rows 2 to 6 and the ratings in row 7. The list of results changes with it, from 10 to
        // 13 entries.
        QTest::mouseClick(dlg.Control<QRadioButton>("radioFiveSets"), Qt::LeftButton);
        QCOMPARE(RowCaptions(entry),
                 QStringList({"Teams", "Score", "Set 1", "Set 2", "Set 3", "Set 4", "Set 5", "S.R."}));
        QCOMPARE(dlg.Combo("comboResult")->currentIndex(), -1);
        QCOMPARE(dlg.Combo("comboResult")->count(), 13);

        const CScoreGameRow game = dlg.Games().front();
        ChooseResult(dlg, "3-2 F");
        // Three sets for the winner (first, third and fifth) and two for the loser, in line with
        // 3-2.
        const char* sets[5][2] = {{"25", "20"}, {"18", "25"}, {"25", "11"}, {"20", "25"}, {"15", "9"}};
        for (int k = 0; k < 5; ++k)
            for (int c = 0; c < 2; ++c) QVERIFY(TypeIntoCell(entry, 2 + k, c, sets[k][c]));
        // Only the winner is rated; with this result the save accepts the loser's empty cell.
        QVERIFY(TypeIntoCell(entry, 7, 0, "4"));
        DialogScreenshot(&dlg, "score_league_five_sets");
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QVERIFY(m_campus.GameHas(game.id, "played = 1 AND result = '3-2 F' AND number_of_sets = 5 AND "
                                          "home_score = 3 AND away_score = 2 AND home_set_5 = 15 AND away_set_5 = 9"));

        // Edit Scores lists the played games and shows the stored result again.
        QTest::mouseClick(dlg.Control<QRadioButton>("radioEditScores"), Qt::LeftButton);
        QCOMPARE(dlg.Button("buttonUpdate")->text(), QString("Update Game"));
        QCOMPARE(dlg.Button("buttonClear")->text(), QString("Cancel Changes"));
        // The game just saved is now found among the played ones. Its number of sets decides the
        // layout: 8 rows are Teams, Score, five sets and S.R.
        ChooseGame(dlg, game.id);
        QCOMPARE(dlg.m_nSelGameID, game.id);
        QCOMPARE(RowCaptions(entry).size(), 8);
        QCOMPARE(dlg.Combo("comboResult")->currentText(), QString("3-2 F"));
        QCOMPARE(entry->CellText(0, 0), ToQ(game.home));
        // Row 6 is Set 5, and column 1 the loser's 9 points.
        QCOMPARE(entry->CellText(6, 1), QString("9"));
        QCOMPARE(entry->CellText(7, 1), QString());  // not rated
        // Showing a stored result is not a change, so there is nothing to update yet.
        QVERIFY(!dlg.Button("buttonUpdate")->isEnabled());
        DialogScreenshot(&dlg, "score_league_edit");

        // The away team won after all: 3-1 in four sets.
        QVERIFY(PickInCell(entry, 0, 0, ToQ(game.away)));
        // Picking one team as winner moves the other to the loser's column, so the two cells
        // cannot name the same team.
        QCOMPARE(entry->CellText(0, 1), ToQ(game.home));
        ChooseResult(dlg, "3-1");
        const char* edited[4][2] = {{"25", "20"}, {"25", "18"}, {"11", "25"}, {"25", "20"}};
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 2; ++c) QVERIFY(TypeIntoCell(entry, 2 + k, c, edited[k][c]));
        QVERIFY(TypeIntoCell(entry, 7, 0, "4"));
        QVERIFY(TypeIntoCell(entry, 7, 1, "3.5"));
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        // The columns of the entry are winner and loser, those of the table home and away. The
        // home team is now the loser, so the 3.5 typed in column 1 is its rating and its score is
        // 1. The 15 stored earlier for Set 5 must be back to 0, as only four sets were played.
        QVERIFY(m_campus.GameHas(game.id, "played = 1 AND result = '3-1' AND number_of_sets = 4 AND away_score = 3 "
                                          "AND home_score = 1 AND home_sportsmanship = 3.5 AND home_set_5 = 0"));
        // The game edited stays selected, its stored score shown again.
        QCOMPARE(dlg.GamesGrid()->RowKey(dlg.GamesGrid()->SelectedRow()), qint64(game.id));
        QCOMPARE(dlg.m_nSelGameID, game.id);
        QCOMPARE(dlg.Combo("comboResult")->currentText(), QString("3-1"));

        // Delete asks first: No keeps the result, Yes takes it back.
        ChooseGame(dlg, game.id);
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        m_campus.notices.QueueAnswer(IDNO);
        QTest::mouseClick(dlg.Button("buttonDelete"), Qt::LeftButton);
        QCOMPARE(ToQ(m_campus.notices.LastText()),
                 QString("Are you sure you want to delete the score of the selected game?"));
        QVERIFY(m_campus.GameHas(game.id, "played = 1"));
        m_campus.notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg.Button("buttonDelete"), Qt::LeftButton);
        QVERIFY(m_campus.GameHas(game.id, "played = 0"));
        // The game is unplayed again, so it drops out of the list of games to edit.
        for (const CScoreGameRow& g : dlg.Games()) QVERIFY(g.id != game.id);

        // A listed game another user deleted meanwhile, clicked: one message
        // box that says so, no balloon.
        long gone = -1;
        // Takes the last listed game that is not selected, since only a click on another row makes
        // the dialog load a game.
        for (const CScoreGameRow& g : dlg.Games())
            if (g.id != dlg.m_nSelGameID) gone = g.id;
        QVERIFY(gone > 0);
        // Deleted behind the dialog's back: the row is still in the grid and in Games(), so
        // ChooseGame can find and click it.
        m_campus.Exec("DELETE FROM qb_games WHERE id = " + std::to_string(gone));
        m_campus.notices.Clear();
        ChooseGame(dlg, gone);
        m_campus.ExpectFailureBox("Game no lnger exists.");
    }

    // Another user stores another score for the game shown for an edit, or
    // deletes its score: the edit is refused with one message box, nothing
    // written, and the games are read again (the game shown as stored now,
    // or gone from the list).
    void anEditOverAnotherUsersEditOrDeleteIsRefused() {
        m_campus.LeagueSport(0);
        CLeagueScoresDlg dlg;
        Open(dlg, true, true);
        const long id = dlg.m_nSelGameID;
        QVERIFY(id > 0);
        CDataGridCtrl* entry = dlg.EntryGrid();
        // Plays the other user. It works on the same database but not through the dialog, which
        // keeps showing what it had loaded.
        CQBScoreOperations other(&m_campus.db);
        CQBGameScore changed = CQBGameScore::Of(vktest::LoadGame(m_campus.db, id));
        // Ten above the away score, so the home team is the winner beyond doubt and homeWon agrees
        // with the numbers.
        changed.homeScore = changed.awayScore + 10;
        changed.homeWon = true;
        QVERIFY2(other.SaveEditedResult(id, changed), other.GetLastError().GetString());
        const std::string stored = "played = 1 AND home_score = " + std::to_string(changed.homeScore);

        // Starts an edit on the outdated entry. The 40 must not reach the table.
        QVERIFY(TypeIntoCell(entry, 1, 0, "40"));
        m_campus.notices.Clear();
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        m_campus.ExpectFailureBox(CQBGames::kChangedByAnotherUserText);
        QVERIFY(m_campus.GameHas(id, stored));
        QCOMPARE(dlg.m_nSelGameID, id);
        // The other user's score, not the 40. The home team won, so its score is in the Winner
        // column.
        QCOMPARE(entry->CellText(1, 0), QString::number(changed.homeScore));

        // The refusal brought the dialog up to date, so the second round starts from a game shown
        // as it is stored and goes stale again through the deletion.
        QVERIFY2(other.DeleteResult(id), other.GetLastError().GetString());
        QVERIFY(TypeIntoCell(entry, 1, 0, "40"));
        m_campus.notices.Clear();
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        // A deleted score has a message of its own, different from the one for a changed game.
        m_campus.ExpectFailureBox("The score was deleted by another user.");
        QVERIFY(m_campus.GameHas(id, "played = 0"));
        for (const CScoreGameRow& g : dlg.Games()) QVERIFY(g.id != id);
    }

    void aBracketGameIsTakenBackAndEnteredAgain() {
        m_campus.BracketSport(0);
        // A game that no played game follows is used, since its result can be taken back without
        // touching a later one.
        const long id = m_campus.LastDecidedBracketGame();
        QVERIFY(id > 0);
        CLeagueScoresDlg dlg;
        Open(dlg, false, true);
        QCOMPARE(dlg.windowTitle(), QString("Bracket Scores"));
        QCOMPARE(dlg.Control<QLabel>("labelLeague")->text(), QString("Bracket:"));
        QCOMPARE(dlg.Control<QLabel>("labelDivision")->text(), QString("Round:"));
        QCOMPARE(dlg.GamesGrid()->ColumnCaption(2), QString("Bracket"));
        // A bracket game needs one team to go on, so a result with two winners is not offered.
        QVERIFY(!Items(dlg.Combo("comboResult")).contains("Both Win"));
        ChooseGame(dlg, id);
        DialogScreenshot(&dlg, "score_bracket_edit");
        m_campus.notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg.Button("buttonDelete"), Qt::LeftButton);
        // A refused delete would show a balloon, and its text then appears in the failure message.
        QVERIFY2(!CBalloonTip::Current(), CBalloonTip::Current() ? qPrintable(CBalloonTip::Current()->Text()) : "");
        QVERIFY(m_campus.GameHas(id, "played = 0"));

        // New Scores: the game is listed again and takes a new result.
        QTest::mouseClick(dlg.Control<QRadioButton>("radioNewScores"), Qt::LeftButton);
        ChooseGame(dlg, id);
        QCOMPARE(dlg.m_nSelGameID, id);
        CDataGridCtrl* entry = dlg.EntryGrid();
        QVERIFY(TypeRows(entry, {{"9", "2"}, {"4", "4"}}));
        ChooseResult(dlg, "<none>");
        DialogScreenshot(&dlg, "score_bracket_new");
        QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
        QVERIFY2(!CBalloonTip::Current(), CBalloonTip::Current() ? qPrintable(CBalloonTip::Current()->Text()) : "");
        // The sum 9 + 2 is checked instead of each side, as the test does not fix which team
        // stands in the Winner column.
        QVERIFY(m_campus.GameHas(id, "played = 1 AND home_score + away_score = 11"));
    }

    // The game clicked is the game shown, saved and deleted, not the game
    // highlighted before the click; in league and in bracket mode.
    void theGameClickedIsTheGameScoredAndDeleted_data() {
        // Each row runs the test once, with init and cleanup around it, so the bracket run does
        // not see what the league run stored.
        QTest::addColumn<bool>("league");
        QTest::newRow("league") << true;
        QTest::newRow("bracket") << false;
    }
    void theGameClickedIsTheGameScoredAndDeleted() {
        QFETCH(bool, league);
        {
            // Has to run before the query below, which puts g_lSportID into its text.
            if (league) m_campus.LeagueSport(0);
            else m_campus.BracketSport(0);
            // A played game with no played game after it (a bracket game
            // whose result feeds nothing yet can be taken back).
            const long target = m_campus.Query(
                "SELECT MAX(g.id) FROM qb_games g WHERE g.played = 1 AND g.result <> 'Removed' AND "
                "g.home_team_id > 0 AND g.away_team_id > 0 AND " +
                (league ? "g.qb_bracket_id = -1 AND g.home_team_id IN (SELECT t.id FROM qb_teams t JOIN qb_divisions "
                          "d ON d.id = t.qb_division_id JOIN qb_leagues l ON l.id = d.qb_league_id WHERE "
                          "l.qb_sport_id = " + std::to_string(g_lSportID) + ")"
                        : "g.playoff = 1 AND g.qb_bracket_id IN (SELECT id FROM qb_brackets WHERE qb_sport_id = " +
                              std::to_string(g_lSportID) + ")") +
                " AND NOT EXISTS (SELECT 1 FROM qb_games n WHERE n.played = 1 AND (n.playoff_top_team_from IN "
                "(g.id, -g.id) OR n.playoff_bottom_team_from IN (g.id, -g.id)))");
            QVERIFY(target > 0);
            CLeagueScoresDlg dlg;
            Open(dlg, league, true);
            // Two games at least, so that another one can be highlighted before the target.
            QVERIFY(dlg.Games().size() > 1);
            const int row = RowOfGame(dlg, target);
            QVERIFY(row >= 0);
            // Another game highlighted first.
            const int other = row == 0 ? 1 : 0;
            const long otherID = dlg.Games()[size_t(other)].id;
            QVERIFY(vktest::ClickGridCell(dlg.GamesGrid(), other, 0));
            QCOMPARE(dlg.m_nSelGameID, otherID);
            // Highlight, selected id and entry must all follow this second click. If the dialog
            // still worked with the row highlighted before, the delete would hit the other game.
            QVERIFY(vktest::ClickGridCell(dlg.GamesGrid(), row, 0));
            QCOMPARE(dlg.GamesGrid()->SelectedRow(), row);
            QCOMPARE(dlg.m_nSelGameID, target);
            const CScoreGameRow game = dlg.Games()[size_t(row)];
            QCOMPARE(dlg.EntryGrid()->CellList(0, 0), QStringList({ToQ(game.home), ToQ(game.away)}));
            m_campus.notices.QueueAnswer(IDYES);
            QTest::mouseClick(dlg.Button("buttonDelete"), Qt::LeftButton);
            QVERIFY2(!CBalloonTip::Current(), CBalloonTip::Current() ? qPrintable(CBalloonTip::Current()->Text()) : "");
            QVERIFY(m_campus.GameHas(target, "played = 0"));
            // The other game keeps its result, which shows that the delete went to the row clicked
            // last.
            QVERIFY(m_campus.GameHas(otherID, "played = 1"));

            // New Scores: the score typed after a click goes to the game clicked.
            QTest::mouseClick(dlg.Control<QRadioButton>("radioNewScores"), Qt::LeftButton);
            // The list now holds the unplayed games, so the old row number says nothing and the
            // row is looked up again.
            const int newRow = RowOfGame(dlg, target);
            QVERIFY(newRow >= 0);
            // (A played-out bracket lists the one game taken back.)
            const int newOther = dlg.Games().size() < 2 ? -1 : newRow == 0 ? 1 : 0;
            // With a single game in the list newOther is -1 and this id 0, and both the click on
            // another game and the check on it at the end are skipped.
            const long newOtherID = newOther < 0 ? 0 : dlg.Games()[size_t(newOther)].id;
            if (newOther >= 0) QVERIFY(vktest::ClickGridCell(dlg.GamesGrid(), newOther, 0));
            if (CBalloonTip* b = CBalloonTip::Current()) b->close();  // a game still waiting for a team
            QVERIFY(vktest::ClickGridCell(dlg.GamesGrid(), newRow, 0));
            QCOMPARE(dlg.m_nSelGameID, target);
            QVERIFY(TypeRows(dlg.EntryGrid(), {{"6", "5"}, {"4", "4"}}));
            ChooseResult(dlg, "<none>");
            dlg.Control<QCheckBox>("checkProcess")->setChecked(false);
            QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
            QVERIFY2(!CBalloonTip::Current(), CBalloonTip::Current() ? qPrintable(CBalloonTip::Current()->Text()) : "");
            // 6 + 5, whichever side the winner was. The other game must still be unplayed.
            QVERIFY(m_campus.GameHas(target, "played = 1 AND home_score + away_score = 11"));
            if (newOtherID > 0) QVERIFY(m_campus.GameHas(newOtherID, "played = 0"));
        }
    }

    void aBracketGameWaitingForATeamIsRefused() {
        m_campus.BracketSport(0);
        // The game's present state does not matter, because the loop makes it an unplayed game
        // with an open side.
        const long id = m_campus.Query(
            "SELECT MAX(g.id) FROM qb_games g JOIN qb_brackets b ON b.id = g.qb_bracket_id WHERE g.playoff = 1 "
            "AND g.result <> 'Removed' AND b.qb_sport_id = " + std::to_string(g_lSportID));
        // A side that a game still to be played feeds, and the champion of
        // a losers side still to be decided.
        for (const char* holder : {"Winner G3", "OPL::Champion"}) {
            // An away_team_id of -1 together with a name for the holder is what makes the game one
            // that waits for a team. Each pass overwrites the name set by the one before.
            m_campus.Exec("UPDATE qb_games SET played = 0, away_team_id = -1, playoff_away_team_name = '" +
                          std::string(holder) + "' WHERE id = " + std::to_string(id));
            CLeagueScoresDlg dlg;
            Open(dlg, false, false);
            ChooseGame(dlg, id);
            // The message names the holder, which tells the two passes apart when one fails.
            QVERIFY2(CBalloonTip::Current(), holder);
            QCOMPARE(CBalloonTip::Current()->Title(), QString("Score entry not allowed."));
            QCOMPARE(CBalloonTip::Current()->Text(),
                     QString("Score can not be entered until all previous games in bracket are played."));
            QCOMPARE(CBalloonTip::Current()->Timeout(), 5000);
            // The refused game is not selected: the id is this value and not that of the game
            // clicked, and the entry has no team names and none to pick from.
            QCOMPARE(dlg.m_nSelGameID, -999999L);
            QCOMPARE(dlg.EntryGrid()->CellText(0, 0), QString());
            QVERIFY(dlg.EntryGrid()->CellList(0, 0).isEmpty());
            // A result choice starts no entry for a refused game.
            ChooseResult(dlg, "Forfeit");
            QVERIFY(!dlg.Button("buttonUpdate")->isEnabled());
            // One picture is enough, and a second one would have the same name.
            if (std::string(holder) == "Winner G3") DialogScreenshot(&dlg, "score_bracket_refused");
            // Otherwise the next pass could find this balloon and take it for its own.
            CBalloonTip::Current()->close();
        }
    }

    // Bracket mode: each team once in the team lists, a double
    // elimination's too; no result chosen at the start, and any result
    // chosen, "0-0 DF" among them, starts the entry.
    void theBracketWindowListsEachTeamOnceAndStartsWithNoResult() {
        // The sport is put on sets, so the list of results has the set results and "0-0 DF" comes
        // first.
        m_campus.BracketSport(1);
        const long doubles = m_campus.Query("SELECT COUNT(*) FROM qb_brackets WHERE double_elimination = 1 AND "
                                            "qb_sport_id = " + std::to_string(g_lSportID));
        // Without a double elimination bracket the check for duplicates would leave out the case
        // it is meant for.
        QVERIFY(doubles > 0);
        // Done before the dialog opens, so that the list has a game with both its teams to click.
        const long game = m_campus.ListAsUnplayed();
        QVERIFY(game > 0);
        CLeagueScoresDlg dlg;
        Open(dlg, false, false);
        for (const char* name : {"comboTeamOne", "comboTeamTwo"}) {
            const QStringList teams = Items(dlg.Combo(name));
            QVERIFY(teams.size() > 2);
            // A set keeps one copy of equal names, so the sizes agree only if no name is repeated.
            QCOMPARE(QSet<QString>(teams.begin(), teams.end()).size(), teams.size());
        }
        QComboBox* result = dlg.Combo("comboResult");
        QCOMPARE(result->currentIndex(), -1);
        QCOMPARE(result->itemText(0), QString("0-0 DF"));
        QVERIFY(!dlg.Button("buttonUpdate")->isEnabled());
        // The first game listed may be one that waits for a team, and its balloon has nothing to
        // do with the checks below.
        if (CBalloonTip* b = CBalloonTip::Current()) b->close();
        // A game with both its teams, clicked; "0-0 DF" picked from the list.
        ChooseGame(dlg, game);
        QCOMPARE(dlg.m_nSelGameID, game);
        QCOMPARE(result->currentIndex(), -1);
        DialogScreenshot(&dlg, "score_bracket_new_sets");
        ChooseResult(dlg, "0-0 DF");
        // A result alone is a change, even the first in the list and before any cell is typed.
        QVERIFY(dlg.Button("buttonUpdate")->isEnabled());
        QVERIFY(dlg.EntryGrid()->IsCellLocked(2, 0));  // no set played
        // Clear goes back to no choice (-1), not to the first entry of the list.
        QTest::mouseClick(dlg.Button("buttonClear"), Qt::LeftButton);
        QCOMPARE(result->currentIndex(), -1);
        QVERIFY(!dlg.Button("buttonUpdate")->isEnabled());
    }

    // The first game listed still waits for a team: the balloon that says
    // so points at its row once the window is on the screen.
    void theBalloonOfARefusedFirstGamePointsAtItsRow() {
        m_campus.BracketSport(0);
        QVERIFY(m_campus.ListAsUnplayed() > 0);
        long first = 0;
        {
            // Opened only to learn which game the dialog lists first, so the order is not repeated
            // in SQL here. The inner block destroys it before the game is changed.
            CLeagueScoresDlg dlg;
            Open(dlg, false, false);
            QVERIFY(!dlg.Games().empty());
            first = dlg.Games().front().id;
        }
        if (CBalloonTip* b = CBalloonTip::Current()) b->close();
        // Waits until a balloon of the first dialog is gone, so that the one found below belongs
        // to the second.
        QTRY_VERIFY(!CBalloonTip::Current());
        m_campus.Exec("UPDATE qb_games SET away_team_id = -1, playoff_away_team_name = 'Loser DEW::G3' WHERE id = " +
                      std::to_string(first));
        CLeagueScoresDlg dlg;
        Open(dlg, false, false);
        // The change of the team must not have moved the game in the list, or row 0 would be the
        // wrong row to point at.
        QCOMPARE(dlg.Games().front().id, first);
        // The balloon comes up only after the window is on the screen, so it is waited for.
        QTRY_VERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Score entry not allowed."));
        const CDataGridCtrl* games = dlg.GamesGrid();
        // The anchor lies 10 pixels right and 5 down from the corner of the cell in row 0, column
        // 1, in screen coordinates: a corner at (60, 22) in the grid gives (70, 27) before
        // mapping.
        QCOMPARE(CBalloonTip::Current()->Anchor(), games->mapToGlobal(games->CellRect(0, 1).topLeft() + QPoint(10, 5)));
    }

    void fromTheDivisionDialogOnlyReCalculateIsOffered() {
        m_campus.LeagueSport(0);
        // A division with a played league game, so that the list is not empty and there is
        // something to count.
        const long division = m_campus.Query(
            "SELECT MIN(t.qb_division_id) FROM qb_games g " + std::string(kGameLeague) +
            " WHERE g.played = 1 AND g.qb_bracket_id = -1 AND l.qb_sport_id = " + std::to_string(g_lSportID));
        QVERIFY(division > 0);
        CLeagueScoresDlg dlg;
        // Set up by hand instead of with Open, because the division and m_bFromDivision also have
        // to be in place before OnInitDialog.
        dlg.m_nMode = 1;
        dlg.m_nScoreMode = 1;
        dlg.m_bFromDivision = true;
        dlg.m_nLeagueID = m_campus.Query("SELECT qb_league_id FROM qb_divisions WHERE id = " + std::to_string(division));
        dlg.m_strLeagueName = "The League";
        dlg.m_nDivisionID = division;
        dlg.m_strDivisionName = "The Division";
        QVERIFY(dlg.OnInitDialog());
        // A child widget counts as visible only once its window is shown, so the checks of
        // isVisible need this.
        dlg.show();
        QVERIFY(!dlg.Games().empty());
        QVERIFY(dlg.Button("buttonRecalculate")->isVisible());
        QVERIFY(!dlg.Button("buttonUpdate")->isVisible());
        // Delete and Clear are checked for being disabled, while the update button is gone from
        // the window altogether.
        for (const char* name : {"buttonDelete", "buttonClear"}) QVERIFY(!dlg.Button(name)->isEnabled());
        QVERIFY(!dlg.Control<QCheckBox>("checkProcess")->isChecked());
        QVERIFY(!dlg.GamesGrid()->isEnabled());
        DialogScreenshot(&dlg, "score_from_division");
        QTest::mouseClick(dlg.Button("buttonRecalculate"), Qt::LeftButton);
        QVERIFY2(!CBalloonTip::Current(), CBalloonTip::Current() ? qPrintable(CBalloonTip::Current()->Text()) : "");
        QCOMPARE(ToQ(m_campus.notices.LastText()), QString("Division Re-Calculation complete."));
        // A finished recount closes the dialog as accepted.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
};

}  // namespace

// The class with Q_OBJECT is defined in a source file, so its moc output is included at the end,
// after the definition it needs.
VK_QTEST_REGISTER(CLeagueScoresDlgTest);
#include "ScoreWindowsTest.moc"
