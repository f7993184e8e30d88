// Game sheets and score cards on the tiny campus, each engine, written into
// the recording stand-in of the spreadsheet program: a sheet's teams,
// colours and rosters with the captain, ineligible and suspended marks
// (holds judged on the game's day), four score cards to a page with the
// positions of a last page blanked, every sport's cards on its own
// control, the creator's time window as typed, and control file names that
// would leave their folder refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/client/core/CampusFixture.h"
#include "tests/common/GameRows.h"
#include "client/core/reports/GameSheetReport.h"
#include "util/Holds.h"
#include "data/Participants.h"
#include "data/PlayingAreas.h"
#include "platform/ProgramFolder.h"
#include "data/QBColors.h"
#include "data/QBExcelControls.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "tests/common/RecordingWorkbook.h"
#include "desktop/core/ReportRun.h"

namespace fs = std::filesystem;
using vktest::CRecordingWorkbook;
using vktest::Day;
using vktest::QueryLong;

namespace {

// Fixture shared by the tests below: the campus database of CampusTest, a temporary program folder
// holding template files, and a workbook factory that hands out recording books. A test gives a
// sport its control, adds games on m_day, lets the report print through a CReportRun, then reads
// what was written from m_book. Two teams of one division and one playing area serve for most
// games.
class GameSheetReportTest : public vktest::CampusTest {
protected:
    // Root of everything the tests put on disk: "program" stands for the program folder, "data"
    // for the user's data folder. It stays empty when SetUp returns early, which TearDown relies
    // on.
    fs::path m_dir;
    CRecordingWorkbook* m_book = nullptr;  // the last one the factory made
    long m_home = -1, m_away = -1, m_area = -1;
    // Fixed, because the expected texts are spelled out from it: "Tuesday 05/06/2031" on a sheet,
    // "5/6" on a card.
    const COleDateTime m_day = Day(2031, 5, 6);

    // The folders and the factory must be in place before a test makes its first CReportRun. The
    // base class comes first, since Ready() and the database calls further down depend on it.
    void SetUp() override {
        CampusTest::SetUp();
        if (!Ready()) return;
        // mkdtemp writes the finished name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/vk-gamesheets.XXXXXX";
        m_dir = mkdtemp(tmpl);
        for (const char* file : {"GameSheets/Sheet.xls", "GameSheets/Other.xls", "ScoreCards/Card.xls",
                                 "ScoreCards/Other.xls"}) {
            fs::create_directories((m_dir / "program" / file).parent_path());
            // Plain text is enough here: the recording book stands in for the spreadsheet program,
            // and the tests look at the path it was given, not at the contents.
            std::ofstream(m_dir / "program" / file) << "template";
        }
        SetProgramFolderForTesting((m_dir / "program").string());
        // Steers the user's data folder into the temporary one; the first test expects the scratch
        // workbook at data/quorbell/SaveTest.xls below m_dir.
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        SetWorkbookFactory([this](const CReportOutput&) {
            auto book = std::make_unique<CRecordingWorkbook>();
            // The unique_ptr goes to the caller, so m_book only observes. It is replaced whenever
            // the factory runs again, and may be read only as long as the run that received the
            // book still holds it; the tests therefore keep the run in scope while they look.
            m_book = book.get();
            return book;
        });
        // Two teams of one division of the first sport, an area; no holds
        // of the campus's own.
        m_home = TeamOfSport(m_lSportID);
        // The next higher team id of the same division, so the pair can never be one team twice.
        // The assertions below stop the setup if the campus has no such pair or no area.
        m_away = QueryLong(Db(), "SELECT MIN(id) FROM qb_teams WHERE id > " + std::to_string(m_home) +
                                     " AND qb_division_id = (SELECT qb_division_id FROM qb_teams WHERE id = " +
                                     std::to_string(m_home) + ")");
        m_area = QueryLong(Db(), "SELECT MIN(id) FROM playing_areas");
        ASSERT_GT(m_away, 0);
        ASSERT_GT(m_area, 0);
        // Leaves the suspended marks to the holds a test adds itself.
        Exec("DELETE FROM " + Q("holds"));
        // The tests give the sports their controls.
        CQBSports sports(&Db());
        ASSERT_GT(sports.Select("", "", ""), 0);
        // Each sport is copied and saved through a second CQBSports, which leaves the rows this
        // loop is walking alone.
        for (int i = 0; i < sports.GetSize(); ++i) {
            CQBSport sport = *sports.GetAt(i);
            // -1 stands for no control. The test of failing controls starts from this state and
            // expects "Gamesheet Control not found".
            sport.SetGamesheetControlID(-1);
            sport.SetScorecardControlID(-1);
            CQBSports update(&Db());
            ASSERT_TRUE(update.Update(&sport)) << update.GetLastError().str();
        }
    }
    // GoogleTest calls this even when SetUp stopped at a failed assertion, hence the check for an
    // empty m_dir. The factory captures this fixture and the other two settings are process-wide,
    // so all three are undone before the next test.
    void TearDown() override {
        SetWorkbookFactory(nullptr);
        unsetenv("XDG_DATA_HOME");
        SetProgramFolderForTesting("");
        // With an error_code remove_all reports trouble instead of throwing, so a leftover file
        // cannot keep the base class from its own TearDown.
        std::error_code ec;
        if (!m_dir.empty()) fs::remove_all(m_dir, ec);
        CampusTest::TearDown();
    }

    // A team is tied to its sport only by way of its division and that division's league, hence
    // the two joins. The lowest id makes the choice repeatable.
    long TeamOfSport(long lSportID) {
        return QueryLong(Db(), "SELECT MIN(t.id) FROM qb_teams t JOIN qb_divisions d ON t.qb_division_id = d.id JOIN "
                               "qb_leagues l ON d.qb_league_id = l.id WHERE l.qb_sport_id = " +
                                   std::to_string(lSportID));
    }
    // Adds a game at m_area and returns its id. lSportDay counts days from m_day: 0 is 6 May 2031,
    // 1 is 7 May.
    long Game(long home, long away, int hour, int minute, long lSportDay = 0) {
        return vktest::AddGame(Db(), vktest::ScheduledGame(home, away, m_day + COleDateTimeSpan(lSportDay, 0, 0, 0),
                                                           hour, minute, m_area));
    }
    // A control of the kind (0 game sheet, 1 score card) made the sport's.
    long Control(CQBExcelControl c, long lSportID) {
        // The checks in this helper are EXPECTs because it returns a value; GoogleTest's ASSERT
        // macros return without one and would not compile here.
        CQBExcelControls controls(&Db());
        const long id = controls.Add(&c);
        EXPECT_GT(id, 0) << controls.GetLastError().str();
        CQBSports sports(&Db());
        EXPECT_EQ(sports.GetQBSportByID(lSportID, "", ""), 1);
        CQBSport sport = *sports.GetAt(0);
        // The type decides which of the sport's two fields is set and the other keeps its value,
        // so one sport can have a sheet and a card control at once, as in the last test.
        if (c.GetControlType() == 0) sport.SetGamesheetControlID(id);
        else sport.SetScorecardControlID(id);
        EXPECT_TRUE(sports.Update(&sport)) << sports.GetLastError().str();
        return id;
    }
    // Gives every value its own cell, so that a text landing in the wrong place shows up. The
    // rosters start in row 10 and, with a line space of 2 and three spots, fill rows 10, 12 and
    // 14.
    static CQBExcelControl SheetControl(const char* file = "Sheet.xls") {
        CQBExcelControl c;
        c.SetControlName(CString("Sheet ") + file);
        c.SetControlType(0);
        c.SetFileName(file);
        // Not the first worksheet, so the test can tell that the number is really passed on to the
        // book.
        c.SetWorksheetNumber(2);
        c.SetSportCell("B1");
        c.SetDateCell("B2");
        c.SetTimeCell("B3");
        c.SetFieldCell("B4");
        c.SetDivisionCell("B5");
        c.SetLeagueCell("B6");
        c.SetHomeTeamCell("B8");
        c.SetHomeColorCell("C8");
        c.SetAwayTeamCell("E8");
        c.SetAwayColorCell("F8");
        c.SetHomeIDCell("A10");
        c.SetHomeRosterCell("B10");
        c.SetAwayIDCell("D10");
        c.SetAwayRosterCell("E10");
        c.SetLineSpace(2);
        c.SetRosterSpots(3);
        return c;
    }
    // Names the cells of the top left card only; the other three follow from the factors. Four
    // columns to the right B becomes F, ten rows down 1 becomes 11, so the home team in B2 is
    // found at F2, B12 and F12 on the other cards.
    static CQBExcelControl CardControl(const char* file = "Card.xls") {
        CQBExcelControl c;
        c.SetControlName(CString("Card ") + file);
        c.SetControlType(1);
        c.SetFileName(file);
        c.SetWorksheetNumber(1);
        c.SetHeaderCell("B1");
        c.SetHomeTeamCell("B2");
        c.SetAwayTeamCell("B3");
        c.SetColumnFactor(4);
        c.SetRowFactor(10);
        return c;
    }
    // Runs the search the reports are fed from and fails the test with its error text. Without a
    // sport id the fixture's sport is taken. The two typed texts matter for a composed game, whose
    // sheet shows "Sport typed" as its sport.
    std::vector<CGameSheetGame> Games(const CGameSheetChoice& choice, long lSportID = -1) {
        std::vector<CGameSheetGame> games;
        CString error;
        EXPECT_TRUE(FindGameSheetGames(choice, lSportID > 0 ? lSportID : m_lSportID, "Sport typed", "Term typed",
                                       games, error))
            << error;
        return games;
    }
    // A choice whose first and last date are both m_day, so it covers exactly one day until a test
    // widens it.
    CGameSheetChoice OnTheDay(int nScope) const {
        CGameSheetChoice choice;
        choice.nScope = nScope;
        choice.firstDate = choice.lastDate = m_day;
        return choice;
    }
    std::string Name(long lTeamID) {
        CQBTeams teams(&Db());
        return teams.GetTeamNameByID(lTeamID).str();
    }
};

// Follows one 6:00 PM game from the database to the cells of its sheet. The players are set up so
// that each line of the home roster shows a different mark, and the holds so that a wrong date or
// team comparison would mark somebody it should not.
TEST_P(GameSheetReportTest, GameSheetPrintsTeamsColoursAndRostersMarkedOnTheGameDay) {
    if (!Ready()) return;
    Control(SheetControl(), m_lSportID);
    // A team name holding ", " stays whole.
    CQBTeams teams(&Db());
    ASSERT_EQ(teams.GetQBTeamByID(m_home, "", ""), 1);
    CQBTeam home = *teams.GetAt(0);
    home.SetTeamName("Smith, Jones & Sons");
    CQBColors colors(&Db());
    home.SetQBColorID(colors.GetOrAddQBColorID("Maroon"));
    ASSERT_TRUE(teams.Update(&home)) << teams.GetLastError().str();
    const long game = Game(m_home, m_away, 18, 0);

    // The home roster's first three by name: a captain, an ineligible
    // player, a player held over a range of days around the game (not in
    // force today), and one whose range ended the day before the game
    // (the fourth line is past the three spots anyway).
    CQBRosters roster(&Db());
    // Four players are needed: three to fill the spots and one more to show that the list is cut
    // off there.
    ASSERT_GE(roster.GetTeamRoster(m_home, "participant_id, captain", false), 4);
    std::vector<long> players;
    for (int i = 0; i < roster.GetSize(); ++i) players.push_back(roster.GetAt(i)->GetParticipantID());
    // Writes the flag for the whole roster, true for the first player and false for the rest, so a
    // captain from the campus data cannot add a second "(C)".
    for (long p : players) ASSERT_TRUE(roster.SetCaptainByParticipantIDAndQBTeamID(p, m_home, p == players[0]));
    Exec("UPDATE " + Q("participants") + " SET " + Q("qb_active") + " = 0 WHERE " + Q("id") + " = " +
         std::to_string(players[1]));
    // The captain must come out without an ineligible mark, and the third player's mark must come
    // from the hold alone, so both are made active whatever the campus data says.
    Exec("UPDATE " + Q("participants") + " SET " + Q("qb_active") + " = 1 WHERE " + Q("id") + " IN (" +
         std::to_string(players[0]) + ", " + std::to_string(players[2]) + ")");
    CHolds holds(&Db());
    // Adds an active hold for the fixture's term and sport over a range of dates. The team is
    // passed as text because the options are stored as strings.
    auto hold = [&](long participant, const COleDateTime& from, const COleDateTime& to, const CString& team) {
        CHold h;
        h.SetActive(true);
        h.SetParticipantID(participant);
        h.SetOption1(CString::Sprintf("%ld", m_lTermID));
        h.SetOption2(CString::Sprintf("%ld", m_lSportID));
        h.SetOption3(team);
        h.SetDuration(VK_HOLD_DATE_RANGE);
        h.SetStartDate(from);
        h.SetEndDate(to);
        h.SetAddedBy("Q");
        EXPECT_GT(holds.Add(&h), 0) << holds.GetLastError().str();
    };
    const COleDateTimeSpan day(1, 0, 0, 0);
    // Given at noon up to the game's day at noon: the whole day counts.
    hold(players[2], m_day - day + COleDateTimeSpan(0, 12, 0, 0), m_day + COleDateTimeSpan(0, 12, 0, 0),
         CString::Sprintf("%ld", m_home));
    // Runs from 4 to 5 May and is over when the game is played on the 6th, so the captain's line
    // must stay without a suspended mark.
    hold(players[0], m_day - day - day, m_day - day, "");
    // A hold for another team of the sport marks nobody here.
    hold(players[0], m_day - day, m_day + day, CString::Sprintf("%ld", m_away));

    // The one game added above must be the only one found on the day, even across all sports.
    const std::vector<CGameSheetGame> games = Games(OnTheDay(CGameSheetChoice::AllSports));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].game.GetID(), game);
    CReportRun run1("Game Sheets");
    CGameSheetReport report1(run1, &Db());
    EXPECT_EQ(report1.PrintGameSheets(games), 1);
    EXPECT_EQ(run1.Failures().GetSize(), 0) << run1.Outcome("").str();
    run1.Quit();
    ASSERT_EQ(m_book->books.size(), 1u);
    EXPECT_EQ(m_book->books[0].path, (m_dir / "program" / "GameSheets" / "Sheet.xls").string());
    ASSERT_EQ(m_book->pages.size(), 1u);
    EXPECT_EQ(m_book->pages[0].sheet, 2);
    const auto& cells = m_book->pages[0].cells;
    auto cell = [&](const char* name) {
        auto it = cells.find(name);
        return it == cells.end() ? std::string("<none>") : it->second;
    };
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportByID(m_lSportID, "sport_name", ""), 1);
    EXPECT_EQ(cell("B1"), sports.GetAt(0)->GetSportName().str());
    EXPECT_EQ(cell("B2"), "Tuesday 05/06/2031");
    EXPECT_EQ(cell("B3"), "6:00 PM");
    CPlayingAreas areas(&Db());
    EXPECT_EQ(cell("B4"), areas.GetPlayingAreaDisplayName(m_area).str());
    EXPECT_EQ(cell("B5"), teams.GetDivisionNameByQBTeamID(m_home).str());
    EXPECT_EQ(cell("B8"), "Smith, Jones & Sons");
    EXPECT_EQ(cell("C8"), "Maroon");
    EXPECT_EQ(cell("E8"), Name(m_away));

    CParticipants people(&Db());
    // Builds the two texts expected on a roster line: the masked member number, with the leading
    // apostrophe by which a spreadsheet takes an entry as text, and "Last, First MI". The space
    // before the initial is there even when the initial is empty.
    auto full = [&](long id) {
        EXPECT_EQ(people.GetParticipantByID(id, "", ""), 1);
        const CParticipant& p = *people.GetAt(0);
        return std::make_pair(("'........." + p.GetMemberIDLastFour()).str(),
                              (p.GetLastName() + ", " + p.GetFirstName() + " " + p.GetMI()).str());
    };
    // The roster lines stand two rows apart: the captain in row 10, the ineligible player in 12,
    // the suspended one in 14.
    EXPECT_EQ(cell("A10"), full(players[0]).first);
    EXPECT_EQ(cell("B10"), "(C) " + full(players[0]).second);
    EXPECT_EQ(cell("B12"), full(players[1]).second + " **** Ineligible ****");
    EXPECT_EQ(cell("A14"), full(players[2]).first);
    EXPECT_EQ(cell("B14"), full(players[2]).second + " **** Suspended ****");
    // Three spots: both columns stop after three lines.
    EXPECT_EQ(cell("A16"), "<none>");
    EXPECT_EQ(cell("B16"), "<none>");
    // The away roster starts in its own columns.
    ASSERT_GE(roster.GetTeamRoster(m_away, "participant_id", false), 1);
    EXPECT_EQ(cell("D10"), full(roster.GetAt(0)->GetParticipantID()).first);
    // rfind with position 0 is a test for a prefix. The test does not set up the away players, so
    // a captain mark in front and any mark behind the name are both accepted.
    EXPECT_EQ(cell("E10").rfind(full(roster.GetAt(0)->GetParticipantID()).second, 0) == 0 ||
                  cell("E10").rfind("(C) " + full(roster.GetAt(0)->GetParticipantID()).second, 0) == 0,
              true)
        << cell("E10");
    // The scratch workbook is in the user's folder.
    EXPECT_EQ(m_book->books[0].savedAs, (m_dir / "data" / "quorbell" / "SaveTest.xls").string());
}

// Prints the same three games three times: without a control, with one that has no worksheet
// number, and with that one repaired. The games are found once, before the sport has a control, so
// the prints also show that the control is looked up at printing time.
TEST_P(GameSheetReportTest, OneProgramForEveryGameSheetAndControlsThatFail) {
    if (!Ready()) return;
    for (int h : {18, 19, 20}) Game(m_home, m_away, h, 0);
    const std::vector<CGameSheetGame> games = Games(OnTheDay(CGameSheetChoice::AllSports));
    ASSERT_EQ(games.size(), 3u);
    // The sport has no control yet: each sheet says so, none opens.
    CReportRun run2("Game Sheets");
    CGameSheetReport report2(run2, &Db());
    // The result counts printed sheets, and the failures count games: nothing printed, one message
    // for each of the three.
    EXPECT_EQ(report2.PrintGameSheets(games), 0);
    ASSERT_EQ(run2.Failures().GetSize(), 3);
    EXPECT_EQ(run2.Failures().GetAt(0), "Gamesheet Control not found for '" + games[0].description.sport + "'.");
    run2.Quit();
    // A book was made for the run, but the program behind it was never started.
    EXPECT_EQ(m_book->programsStarted, 0);

    CQBExcelControl noSheet = SheetControl();
    // A worksheet number of 0 counts as not set, as the message expected below says.
    noSheet.SetWorksheetNumber(0);
    const long control = Control(noSheet, m_lSportID);
    CReportRun run3("Game Sheets");
    CGameSheetReport report3(run3, &Db());
    EXPECT_EQ(report3.PrintGameSheets(games), 0);
    ASSERT_EQ(run3.Failures().GetSize(), 3);
    // Index 2 is the message of the last game: one refused sheet does not end the run for those
    // after it.
    EXPECT_EQ(run3.Failures().GetAt(2),
              "Invalid Control for '" + games[0].description.sport + "'.  No Worksheet_Number set.");
    run3.Quit();
    CQBExcelControls controls(&Db());
    ASSERT_EQ(controls.GetQBExcelControlByID(control, "", ""), 1);
    // The stored row is changed in place, so the sport keeps pointing to the same control id.
    CQBExcelControl good = *controls.GetAt(0);
    good.SetWorksheetNumber(1);
    ASSERT_TRUE(controls.Update(&good));
    CReportRun run4("Game Sheets");
    CGameSheetReport report4(run4, &Db());
    EXPECT_EQ(report4.PrintGameSheets(games), 3);
    EXPECT_EQ(run4.PrintedCount(), 3);
    run4.Quit();
    // One spreadsheet program for the three workbooks, ended at the end.
    EXPECT_EQ(m_book->programsStarted, 1);
    EXPECT_EQ(m_book->books.size(), 3u);
    EXPECT_EQ(m_book->quits, 1);
    // The second page belongs to the 19:00 game; the sheets come out in order of time.
    EXPECT_EQ(m_book->pages[1].cells.at("B3"), "7:00 PM");
}

// Stores file names that lead out of the GameSheets folder and expects each to end in a failure,
// with nothing printed and no workbook opened.
TEST_P(GameSheetReportTest, FileNamesLeavingTheirFolderAreRefused) {
    if (!Ready()) return;
    std::error_code ec;
    // The link's own name is an ordinary one inside the folder; only its target lies elsewhere.
    // Looking at the text of the name alone would let it through.
    fs::create_symlink("/etc/hostname", m_dir / "program" / "GameSheets" / "Link.xls", ec);
    ASSERT_FALSE(ec) << ec.message();
    Game(m_home, m_away, 18, 0);
    const std::vector<CGameSheetGame> games = Games(OnTheDay(CGameSheetChoice::AllSports));
    ASSERT_EQ(games.size(), 1u);
    const long control = Control(SheetControl(), m_lSportID);
    // Rows stored past the control dialog's check (another program, an old
    // database) are refused all the same.
    for (const char* name : {"../Sheet.xls", "/etc/hostname", "..", "Link.xls"}) {
        SCOPED_TRACE(name);
        // Changes the same control row on each pass, so every name is tried with an otherwise
        // valid control and the file name is the only reason left for a failure.
        Exec("UPDATE " + Q("qb_excel_controls") + " SET " + Q("file_name") + " = '" + name + "' WHERE " + Q("id") +
             " = " + std::to_string(control));
        CReportRun run("Game Sheets");
        CGameSheetReport report(run, &Db());
        EXPECT_EQ(report.PrintGameSheets(games), 0);
        ASSERT_EQ(run.Failures().GetSize(), 1);
        EXPECT_EQ(run.Failures().GetAt(0),
                  CString("Invalid Control: the file name \"") + name + "\" must name a file of the GameSheets folder.");
        EXPECT_TRUE(m_book == nullptr || m_book->books.empty());
    }
    CString tmpl, error;
    // A backslash separates folders too, so "..\x.xls" is refused like its slash form. An accepted
    // name comes back with its folder in front, relative to the program folder.
    EXPECT_FALSE(CGameSheetReport::TemplateOfControl("ScoreCards", "..\\x.xls", tmpl, error));
    EXPECT_TRUE(CGameSheetReport::TemplateOfControl("ScoreCards", "Card.xls", tmpl, error));
    EXPECT_EQ(tmpl, "ScoreCards/Card.xls");
}

// Seven cards make one full page and one with three cards, which leaves the bottom right position
// of the second page to be blanked.
TEST_P(GameSheetReportTest, ScoreCardsFourToAPageWithoutStaleCards) {
    if (!Ready()) return;
    Control(CardControl(), m_lSportID);
    // Games at 17:00, 17:05 and so on to 17:30. Every second one swaps home and away, so
    // neighbouring cards differ in their teams as well as their times.
    for (int i = 0; i < 7; ++i) Game(i % 2 ? m_away : m_home, i % 2 ? m_home : m_away, 17, 5 * i);
    const std::vector<CGameSheetGame> games = Games(OnTheDay(CGameSheetChoice::CurrentSport));
    ASSERT_EQ(games.size(), 7u);
    CReportRun run5("Score Cards");
    CGameSheetReport report5(run5, &Db());
    // Score cards are counted in pages, not games: seven cards give 2.
    EXPECT_EQ(report5.PrintScoreCards(games), 2);
    EXPECT_EQ(run5.Failures().GetSize(), 0) << run5.Outcome("").str();
    run5.Quit();
    ASSERT_EQ(m_book->pages.size(), 2u);
    CPlayingAreas areas(&Db());
    const std::string abbreviation = areas.GetAreaAbbreviation(m_area).str();
    const std::string home = Name(m_home), away = Name(m_away);
    // Positions: B (top left), F (top right), B+10 rows, F+10 rows.
    const char* header[] = {"B1", "F1", "B11", "F11"};
    const char* homeCell[] = {"B2", "F2", "B12", "F12"};
    const char* awayCell[] = {"B3", "F3", "B13", "F13"};
    // i / 4 is the page and i % 4 the position on it. Game 6, for example, is on the second page
    // at position 2: header B11 with "5/6 5:30 PM", home team in B12, away team in B13.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const auto& cells = m_book->pages[i / 4].cells;
        if (i == 7) {
            // at() demands that the cell was written. An empty text has to be put there on
            // purpose, otherwise the fourth card of the page before would still stand in this
            // position.
            EXPECT_EQ(cells.at(header[3]), "");
            EXPECT_EQ(cells.at(homeCell[3]), "");
            EXPECT_EQ(cells.at(awayCell[3]), "");
            continue;
        }
        // The hour has no leading zero but the minutes have two digits: game 1 reads "5/6 5:05 PM"
        // and then the area's abbreviation.
        EXPECT_EQ(cells.at(header[i % 4]), CString::Sprintf("5/6 5:%02d PM ", 5 * i).str() + abbreviation);
        EXPECT_EQ(cells.at(homeCell[i % 4]), i % 2 ? away : home);
        EXPECT_EQ(cells.at(awayCell[i % 4]), i % 2 ? home : away);
    }
    // Cells of "0" are never written, offset or not.
    for (const auto& call : m_book->CallsOf("SetCellValue"))
        EXPECT_TRUE(call.args[1] == "B1" || call.args[1] == "F1" || call.args[1] == "B11" || call.args[1] == "F11" ||
                    call.args[1].substr(1) == "2" || call.args[1].substr(1) == "3" || call.args[1].substr(1) == "12" ||
                    call.args[1].substr(1) == "13")
            << call.args[1];
}

// Two sports with a template each and their games mixed in time. The cards must be gathered by
// sport, and all in one spreadsheet program.
TEST_P(GameSheetReportTest, ScoreCardsOfEachSportOnItsOwnControl) {
    if (!Ready()) return;
    CQBSports sports(&Db());
    ASSERT_GT(sports.Select("id", "", "|s|id|e|"), 1);
    const long other = sports.GetAt(1)->GetID();
    const long otherHome = TeamOfSport(other);
    const long otherAway =
        QueryLong(Db(), "SELECT MIN(id) FROM qb_teams WHERE id > " + std::to_string(otherHome) +
                            " AND qb_division_id = (SELECT qb_division_id FROM qb_teams WHERE id = " +
                            std::to_string(otherHome) + ")");
    Control(CardControl(), m_lSportID);
    CQBExcelControl otherCard = CardControl("Other.xls");
    // "0" means that the card has no such cell. The check for B1 further down shows that nothing
    // is written for it.
    otherCard.SetHeaderCell("0");
    otherCard.SetHomeTeamCell("C5");
    Control(otherCard, other);
    // In order of time the other sport's game lies between the two of the first. Two pages are
    // still expected, as the games at 18:00 and 19:00 share the first sport's page.
    Game(m_home, m_away, 18, 0);
    Game(otherHome, otherAway, 18, 30);
    Game(m_away, m_home, 19, 0);
    const std::vector<CGameSheetGame> games = Games(OnTheDay(CGameSheetChoice::AllSports));
    ASSERT_EQ(games.size(), 3u);
    CReportRun run6("Score Cards");
    CGameSheetReport report6(run6, &Db());
    EXPECT_EQ(report6.PrintScoreCards(games), 2);
    run6.Quit();
    EXPECT_EQ(m_book->programsStarted, 1);
    ASSERT_EQ(m_book->books.size(), 2u);
    EXPECT_EQ(m_book->books[0].path, (m_dir / "program" / "ScoreCards" / "Card.xls").string());
    EXPECT_EQ(m_book->books[1].path, (m_dir / "program" / "ScoreCards" / "Other.xls").string());
    EXPECT_EQ(m_book->pages[0].cells.at("B2"), Name(m_home));
    // The second card of that page is the 19:00 game, in which the teams are swapped, so m_away
    // stands in the home cell.
    EXPECT_EQ(m_book->pages[0].cells.at("F2"), Name(m_away));
    EXPECT_EQ(m_book->pages[1].cells.at("C5"), Name(otherHome));
    EXPECT_EQ(m_book->pages[1].cells.count("B1"), 0u);

    // The pane's print reads on a connection of the report's own.
    CReportRun run7("Score Cards");
    // The last argument asks for score cards instead of game sheets. The run gets a new book from
    // the factory, so the two pages counted below are its own.
    EXPECT_EQ(CGameSheetReport::Print(run7, games, true), 2);
    run7.Quit();
    ASSERT_EQ(m_book->pages.size(), 2u);
    EXPECT_EQ(m_book->pages[0].cells.at("B2"), Name(m_home));
    EXPECT_EQ(m_book->pages[1].cells.at("C5"), Name(otherHome));
}

// First narrows the search for stored games step by step, one filter at a time, then composes a
// game that is in no table and prints it both ways.
TEST_P(GameSheetReportTest, CreatorWindowAsTypedAndTheComposedGame) {
    if (!Ready()) return;
    // One game on each edge of the 18:00 to 20:00 window and one a minute outside either edge.
    const long g1759 = Game(m_home, m_away, 17, 59), g1800 = Game(m_home, m_away, 18, 0),
               g2000 = Game(m_away, m_home, 20, 0), g2001 = Game(m_home, m_away, 20, 1);
    const long gNextDay = Game(m_home, m_away, 18, 0, 1);
    auto ids = [](const std::vector<CGameSheetGame>& games) {
        std::vector<long> out;
        for (const CGameSheetGame& g : games) out.push_back(g.game.GetID());
        return out;
    };
    CGameSheetChoice choice = OnTheDay(CGameSheetChoice::Creator);
    // Searches the stored games. The composed choice further down leaves this flag at its default.
    choice.bNewGame = false;
    choice.startTime = vktest::Clock(18, 0);
    choice.endTime = vktest::Clock(20, 0);
    // Without Time the days alone count.
    EXPECT_EQ(ids(Games(choice)), (std::vector<long>{g1759, g1800, g2000, g2001}));
    choice.bTime = true;
    // Both ends belong to the window: 18:00 and 20:00 stay, 17:59 and 20:01 go.
    EXPECT_EQ(ids(Games(choice)), (std::vector<long>{g1800, g2000}));
    choice.lastDate = m_day + COleDateTimeSpan(1, 0, 0, 0);
    // The window holds for each day separately. As one stretch from 18:00 on the 6th to 20:00 on
    // the 7th it would also take in the 20:01 game.
    EXPECT_EQ(ids(Games(choice)), (std::vector<long>{g1800, g2000, gNextDay}));
    // Narrowed by the home team, by the division, by another area.
    choice.lHomeTeamID = m_home;
    // The 20:00 game drops out because m_home plays away in it; the filter looks at the home side
    // only.
    EXPECT_EQ(ids(Games(choice)), (std::vector<long>{g1800, gNextDay}));
    // 0 takes a filter out again; the same is done with the division below.
    choice.lHomeTeamID = 0;
    CQBTeams teams(&Db());
    choice.lDivisionID = teams.GetQBDivisionIDByQBTeamID(m_home);
    // Both teams are of this division, so all three games are back.
    EXPECT_EQ(ids(Games(choice)), (std::vector<long>{g1800, g2000, gNextDay}));
    // A league alone narrows to its divisions; a division decides over it.
    const long league =
        QueryLong(Db(), "SELECT qb_league_id FROM qb_divisions WHERE id = " + std::to_string(choice.lDivisionID));
    const long otherLeague = QueryLong(Db(), "SELECT MAX(id) FROM qb_leagues WHERE id <> " + std::to_string(league));
    choice.lLeagueID = otherLeague;
    // The division is still set, so the league it does not belong to changes nothing. Once the
    // division is cleared, that league alone finds no game.
    EXPECT_EQ(ids(Games(choice)), (std::vector<long>{g1800, g2000, gNextDay}));
    choice.lDivisionID = 0;
    EXPECT_TRUE(Games(choice).empty());
    choice.lLeagueID = league;
    EXPECT_EQ(ids(Games(choice)), (std::vector<long>{g1800, g2000, gNextDay}));
    choice.lAreaID = QueryLong(Db(), "SELECT MAX(id) FROM playing_areas");
    // Without a second area the next check would prove nothing.
    ASSERT_NE(choice.lAreaID, m_area);
    EXPECT_TRUE(Games(choice).empty());

    // "New": one game of the panel's texts; a typed team that names none
    // of the list prints as typed, without a roster.
    Control(SheetControl(), m_lSportID);
    CGameSheetChoice composed = OnTheDay(CGameSheetChoice::Creator);
    composed.startTime = vktest::Clock(9, 30);
    composed.strArea = "Back lot";
    // No home team id goes with this name, while the away team has both. That is why A10 stays
    // unwritten and D10 is filled at the end.
    composed.strHome = "Visitors XI";
    composed.strAway = Name(m_away).c_str();
    composed.lAwayTeamID = m_away;
    composed.strDivision = "Friendly, open";
    const std::vector<CGameSheetGame> games = Games(composed);
    ASSERT_EQ(games.size(), 1u);
    CReportRun run7("Game Sheets");
    CGameSheetReport report7(run7, &Db());
    EXPECT_EQ(report7.PrintGameSheets(games), 1);
    run7.Quit();
    const auto& cells = m_book->pages.at(0).cells;
    EXPECT_EQ(cells.at("B1"), "Sport typed");
    EXPECT_EQ(cells.at("B2"), "Tuesday 05/06/2031");
    EXPECT_EQ(cells.at("B3"), "9:30 AM");
    EXPECT_EQ(cells.at("B4"), "Back lot");
    EXPECT_EQ(cells.at("B5"), "Friendly, open");
    EXPECT_EQ(cells.at("B8"), "Visitors XI");
    EXPECT_EQ(cells.at("E8"), Name(m_away));
    EXPECT_EQ(cells.count("A10"), 0u);
    EXPECT_EQ(cells.count("D10"), 1u);

    // The same game on a score card: the typed names and area; the three
    // other positions of its only page are blank.
    Control(CardControl(), m_lSportID);
    // A new run means a new book: m_book now points to the one for the cards, and the sheet's
    // cells are no longer reached through it.
    CReportRun cards("Score Cards");
    CGameSheetReport cardReport(cards, &Db());
    EXPECT_EQ(cardReport.PrintScoreCards(games), 1);
    const auto& card = m_book->pages.at(0).cells;
    // A typed area appears as typed, where a stored game shows the abbreviation of its area.
    EXPECT_EQ(card.at("B1"), "5/6 9:30 AM Back lot");
    EXPECT_EQ(card.at("B2"), "Visitors XI");
    EXPECT_EQ(card.at("B3"), Name(m_away));
    for (const char* blank : {"F1", "F2", "F3", "B11", "B12", "B13", "F11", "F12", "F13"})
        EXPECT_EQ(card.at(blank), "") << blank;
    cards.Quit();
}

// TEST_P only defines the tests; they run once this supplies the parameters, here the database
// engines.
VK_INSTANTIATE_DB_TEST(GameSheetReportTest);

}  // namespace
