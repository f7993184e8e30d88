// The desktop program's windows whose grids report to them, each destroyed
// while it is still shown and active with a cell being typed in (as when the
// program ends with one open): the hide that commits the cell finds the
// grids' reports stopped, so none reaches a window whose members are gone. (The custom schedule wizard's cells are ticks
// and locked texts: it goes with a date just ticked. The schedule wizard goes
// once more with its game sets being typed: the hide ends that edit.)
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <string>

#include "client/core/schedules/Schedule.h"
#include "client/core/shell/ClientState.h"
#include "client/ui/schedules/CustomScheduleWizardDlg.h"
#include "client/ui/schedules/ScheduleWizardDlg.h"
#include "client/ui/scores/LeagueScoresDlg.h"
#include "client/ui/scores/RosterDlg.h"
#include "client/ui/setup/DivisionDlg.h"
#include "client/ui/setup/RankingsDlg.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "tests/common/GridCellTyping.h"
#include "tests/common/QtWindowTest.h"
#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "uikit/NumericEditCtrl.h"
#include "util/DialogModes.h"

namespace {

// Runs one test body over a table of windows, one data row for each entry. An entry pairs a row
// name with an opener that returns a loaded dialog. The openers, apart from the rankings one,
// first make a sport current through the global ids, then look up the ids they need in the sample
// campus. They set the dialog's fields before OnInitDialog, and ownership passes out as a
// unique_ptr. The campus is filled afresh before each row, so nothing one opener changes in the
// database reaches the next.
class CGridWindowsGoWhileTypingTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    long Long(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    // A sport made current: the first that holds what the query asks.
    void UseSport(const std::string& sql) {
        // The sport id has to be stored first, because the term query below reads it. Only the two
        // ids are set here: unlike CurrentSportOfTheCampus, this leaves the term and sport names
        // alone.
        g_lSportID = Long(sql);
        g_lTermID = Long("SELECT term_id FROM qb_sports WHERE id = " + std::to_string(g_lSportID));
    }

    // Static and handed the test object, so that the table can hold it as a plain function; two
    // rows share it.
    static std::unique_ptr<QWidget> OpenScheduleWizard(CGridWindowsGoWhileTypingTest& t) {
        t.CurrentSportOfTheCampus();
        auto dlg = std::make_unique<CScheduleWizardDlg>();
        // The division is looked up through its league within the sport made current above.
        // OnInitDialog runs only if SetDivision succeeded; a failure of either gives nullptr
        // instead of a half-loaded window.
        if (!dlg->SetDivision(t.Long("SELECT MIN(d.id) FROM qb_divisions d JOIN qb_leagues l ON "
                                     "l.id = d.qb_league_id WHERE l.qb_sport_id = " + std::to_string(g_lSportID))) ||
            !dlg->OnInitDialog())
            return nullptr;
        return dlg;
    }

    using Window = vktest::GridWindow<CGridWindowsGoWhileTypingTest>;
    // Each window opened as its opener opens it, loaded.
    static const std::vector<Window>& Windows() {
        // Built on the first call and kept, so the data function and the test body work from the
        // same entries in the same order.
        static const std::vector<Window> windows = {
            {"division",
             [](CGridWindowsGoWhileTypingTest& t) -> std::unique_ptr<QWidget> {
                 const long division = t.Long("SELECT MIN(id) FROM qb_divisions");
                 // The sport is derived from the division, through its league, so the current
                 // sport is the one the edited division belongs to.
                 t.UseSport("SELECT l.qb_sport_id FROM qb_divisions d JOIN qb_leagues l ON l.id = d.qb_league_id "
                            "WHERE d.id = " + std::to_string(division));
                 auto dlg = std::make_unique<CDivisionDlg>();
                 dlg->m_nMode = VK_MODE_EDIT;
                 dlg->m_nDivisionID = division;
                 if (!dlg->OnInitDialog()) return nullptr;
                 return dlg;
             }},
            {"schedule wizard",
             OpenScheduleWizard},
            {"schedule wizard typing its game sets",
             OpenScheduleWizard,
             false,
             [](QWidget* w) -> QLineEdit* { return static_cast<CScheduleWizardDlg*>(w)->GameSetsEdit(); }},
            {"custom schedule wizard",
             [](CGridWindowsGoWhileTypingTest& t) -> std::unique_ptr<QWidget> {
                 t.CurrentSportOfTheCampus();
                 // Static, so the schedule still exists after this lambda has returned the dialog
                 // built on it. The assignment below starts each opening from a new schedule.
                 static CSchedule schedule;
                 schedule = CSchedule();
                 CString error;
                 if (!schedule.LoadPlayingAreas(error)) return nullptr;
                 auto dlg = std::make_unique<CCustomScheduleWizardDlg>(schedule);
                 dlg->m_nDayOfPlayID =
                     t.Long("SELECT MIN(id) FROM qb_day_of_plays WHERE qb_sport_id = " + std::to_string(g_lSportID));
                 // The figures agree with each other: 4 teams make 4 x 3 / 2 = 6 pairings, the
                 // total games below, and 3 game sets of 2 games hold them.
                 dlg->m_nNumberOfTeams = 4;
                 dlg->m_nHours = 1;
                 dlg->m_nGameSets = 3;
                 dlg->m_nGameSetsPerDate = 1;
                 dlg->m_nTotalGames = 6;
                 if (!dlg->OnInitDialog()) return nullptr;
                 // A date ticked opens its times, two of them.
                 dlg->DatesGrid()->ClickCell(0, 0);
                 vktest::TypeInto(dlg->TimeSlotsEdit(), "2");
                 return dlg;
             },
             false},
            {"score window",
             [](CGridWindowsGoWhileTypingTest& t) -> std::unique_ptr<QWidget> {
                 // Picks a sport that has an unplayed game outside any bracket (bracket id -1),
                 // reached through the home team's division and league.
                 t.UseSport("SELECT MIN(l.qb_sport_id) FROM qb_games g JOIN qb_teams tm ON tm.id = g.home_team_id "
                            "JOIN qb_divisions d ON d.id = tm.qb_division_id JOIN qb_leagues l ON "
                            "l.id = d.qb_league_id WHERE g.played = 0 AND g.qb_bracket_id = -1");
                 // Granted before the dialog is created and initialised, and only in this row;
                 // init grants just the division right.
                 g_CurrentRights.SetAddLeagueScore(true);
                 auto dlg = std::make_unique<CLeagueScoresDlg>();
                 dlg->m_nMode = 1;
                 dlg->m_nScoreMode = 0;
                 if (!dlg->OnInitDialog()) return nullptr;
                 return dlg;
             }},
            {"roster",
             [](CGridWindowsGoWhileTypingTest& t) -> std::unique_ptr<QWidget> {
                 t.UseSport("SELECT MIN(id) FROM qb_sports WHERE statistics = 1");
                 const long team = t.Long(
                     "SELECT MIN(tm.id) FROM qb_teams tm JOIN qb_divisions d ON tm.qb_division_id = d.id JOIN "
                     "qb_leagues l ON d.qb_league_id = l.id WHERE l.qb_sport_id = " + std::to_string(g_lSportID));
                 auto dlg = std::make_unique<CRosterDlg>();
                 dlg->m_nTeamID = team;
                 // Only games with this team at home are considered, so the game always belongs to
                 // the roster's team.
                 dlg->m_nGameID = t.Long("SELECT MIN(id) FROM qb_games WHERE home_team_id = " + std::to_string(team));
                 dlg->m_bRosterOnly = false;
                 dlg->m_bEditScores = 0;
                 dlg->OnInitDialog();
                 return dlg;
             }},
            {"rankings",
             [](CGridWindowsGoWhileTypingTest&) -> std::unique_ptr<QWidget> {
                 auto dlg = std::make_unique<CRankingsDlg>();
                 dlg->m_nMode = 1;
                 dlg->OnInitDialog();
                 return dlg;
             }},
        };
        return windows;
    }

private slots:
    void initTestCase() {
        StartCampus();
        // A static member, so setting it once covers each score window the class opens.
        CLeagueScoresDlg::s_nPauseMs = 0;
    }
    void init() {
        // Comes first because it also resets the client state; the right is granted on top of
        // that.
        FillCampus();
        g_CurrentRights.SetEditDivision(true);
    }
    void cleanup() {
        // Qt runs this after each data row. A balloon still showing is closed here so it does not
        // carry over into the next window; Current() is null when there is none.
        if (CBalloonTip* b = CBalloonTip::Current()) b->close();
    }
    void cleanupTestCase() { StopCampus(); }

    // Qt calls this once, ahead of the test function of the same name, which then runs once for
    // each row added.
    void aWindowGoesWhileACellIsTypedIn_data() { vktest::AddGridWindowRows(Windows()); }
    void aWindowGoesWhileACellIsTypedIn() { vktest::DestroyRowWhileTyping(*this, Windows()); }
};

}  // namespace

VK_QTEST_REGISTER(CGridWindowsGoWhileTypingTest);
#include "GridWindowsGoWhileTypingTest.moc"
