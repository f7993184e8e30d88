// The printed brackets over the recording stand-in of the spreadsheet
// program: the page plan and the numbering rules as tables, the game boxes
// of small brackets held in memory, and the brackets of the tiny campus on
// each engine, a bracket of 256 teams with its losers side among them.
#include "client/core/reports/BracketReport.h"

#include "data/BracketRules.h"
#include "tests/client/core/CampusFixture.h"
#include "tests/common/GameRows.h"
#include "platform/ProgramFolder.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "tests/common/RecordingWorkbook.h"
#include "desktop/core/ReportRun.h"
#include "client/core/brackets/SeedingLogic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <set>

namespace fs = std::filesystem;
using vktest::CRecordingWorkbook;

namespace {

// ---- the rules as tables

TEST(BracketReportRules, PagePlanBySizeAndKind) {
    struct Case {
        int size;
        bool dbl, losers;
        std::vector<int> sheets;  // the sheet of every page
    };
    const Case cases[] = {
        {2, false, false, {6}},
        {4, false, false, {5}},
        {4, true, false, {5, 7}},
        {4, false, true, {7}},
        {8, true, false, {3, 7}},
        {8, true, true, {4}},  // a losers side, whatever its double flag says
        {16, false, false, {1}},
        {16, false, true, {2}},
        {32, false, false, {1, 1, 6}},
        {32, true, false, {1, 1, 6, 7}},
        {32, false, true, {2, 2, 7}},
        {64, false, false, {1, 1, 1, 1, 5}},
        {64, false, true, {2, 2, 2, 2, 4}},
        {128, false, true, {2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {512, false, false, {}},
    };
    for (const Case& c : cases) {
        const auto plan = CBracketReport::GetPagePlan(c.size, c.dbl, c.losers);
        std::vector<int> sheets;
        for (int p = 1; p <= CBracketReport::GetPageCount(plan); ++p) sheets.push_back(CBracketReport::GetPage(plan, p).sheet);
        EXPECT_EQ(sheets, c.sheets) << c.size << " " << c.dbl << " " << c.losers;
    }
    EXPECT_EQ(CBracketReport::GetPageCount(CBracketReport::GetPagePlan(256, true, false)), 18);
    EXPECT_EQ(CBracketReport::GetPageCount(CBracketReport::GetPagePlan(256, false, false)), 17);
    EXPECT_EQ(CBracketReport::GetPageCount(CBracketReport::GetPagePlan(256, false, true)), 19);
    EXPECT_EQ(CBracketReport::GetBracketSize(12), 16);
    EXPECT_EQ(CBracketReport::GetBracketSize(129), 256);
    EXPECT_EQ(CBracketReport::GetBracketSize(300), 0);
    // Where the page numbers stand, and the geometry of sheet 1.
    const int pageColumns[] = {23, 32, 18, 22, 13, 8, 12};
    for (int s = 1; s <= 7; ++s) EXPECT_EQ(CBracketReport::GetPageNumberColumn(s), pageColumns[s - 1]) << s;
    EXPECT_EQ(CBracketReport::GetFirstTopRow(1, 1), 7);
    EXPECT_EQ(CBracketReport::GetFirstTopRow(1, 3), 19);
    EXPECT_EQ(CBracketReport::GetGamesInColumn(2, 3), 2);
    EXPECT_EQ(CBracketReport::GetRowStep(2, 3), 16);
    EXPECT_EQ(CBracketReport::GetGamesInColumn(1, 4), 0);  // the winner column
}

// The first game numbers of every game column, page by page.
std::vector<std::vector<int>> Numbering(int nSize, bool bDouble, bool bLosers) {
    const auto plan = CBracketReport::GetPagePlan(nSize, bDouble, bLosers);
    const int pages = CBracketReport::GetPageCount(plan);
    std::vector<std::vector<int>> out;
    for (int p = 1; p <= pages; ++p) {
        std::vector<int> page;
        const int sheet = CBracketReport::GetPage(plan, p).sheet;
        for (int c = 0; c < CBracketReport::GetSheetColumns(sheet) - 1; ++c)
            page.push_back(CBracketReport::GetFirstGameNumber(nSize, pages, p, c, bDouble, bLosers));
        out.push_back(page);
    }
    return out;
}

TEST(BracketReportRules, EveryGameOnExactlyOnePage) {
    // Small brackets, as the pages show them.
    EXPECT_EQ(Numbering(16, false, false), (std::vector<std::vector<int>>{{1, 9, 13, 15}}));
    EXPECT_EQ(Numbering(32, false, false), (std::vector<std::vector<int>>{{1, 17, 25, 29}, {9, 21, 27, 30}, {31}}));
    EXPECT_EQ(Numbering(8, true, false), (std::vector<std::vector<int>>{{1, 5, 7}, {8, 9}}));
    EXPECT_EQ(Numbering(8, false, true), (std::vector<std::vector<int>>{{1, 3, 5, 6}}));
    // Every size and kind: each game of the bracket is on one page, once.
    for (int size = 4; size <= 256; size *= 2)
        for (int kind = 0; kind < 3; ++kind) {
            const bool dbl = kind == 1, losers = kind == 2;
            SCOPED_TRACE(testing::Message() << size << " kind " << kind);
            const auto plan = CBracketReport::GetPagePlan(size, dbl, losers);
            const auto numbers = Numbering(size, dbl, losers);
            std::map<int, int> seen;
            for (size_t p = 0; p < numbers.size(); ++p) {
                const int sheet = CBracketReport::GetPage(plan, static_cast<int>(p) + 1).sheet;
                for (size_t c = 0; c < numbers[p].size(); ++c)
                    for (int g = 0; g < CBracketReport::GetGamesInColumn(sheet, static_cast<int>(c)); ++g)
                        ++seen[numbers[p][c] + g];
            }
            const int games = losers ? size - 2 : dbl ? size + 1 : size - 1;
            ASSERT_EQ(static_cast<int>(seen.size()), games);
            EXPECT_EQ(seen.begin()->first, 1);
            EXPECT_EQ(seen.rbegin()->first, games);
            for (const auto& [number, count] : seen) EXPECT_EQ(count, 1) << "game " << number;
        }
    // The second-stage pages of a losers side of 256 go on where the first
    // one stopped.
    const auto big = Numbering(256, false, true);
    EXPECT_EQ(big[16], (std::vector<int>{225, 233, 241, 245, 249, 251}));
    EXPECT_EQ(big[17], (std::vector<int>{229, 237, 243, 247, 250, 252}));
    EXPECT_EQ(big[18], (std::vector<int>{253, 254}));
}

TEST(BracketReportRules, RoundTitlesAndStageNames) {
    struct Case {
        int size, stage, column;
        bool dbl, losers;
        const char* title;
    };
    const Case cases[] = {
        {4, 0, 0, false, false, "Semifinals"},
        {4, 0, 2, false, false, "Champion"},
        {4, 0, 2, true, false, "Championship"},
        {4, 1, 1, true, false, "Champion"},
        {4, 1, 2, true, false, " "},
        {8, 0, 0, false, false, "Quarterfinals"},
        {8, 0, 1, false, false, " "},
        {16, 0, 0, false, false, "Play In"},
        {32, 0, 4, false, false, "Finals"},
        {32, 1, 1, false, false, "Champion"},
        {32, 1, 1, true, false, "Championship"},
        {32, 2, 1, true, false, "Champion"},
        {64, 0, 4, false, false, "Semifinals"},
        {64, 1, 2, false, false, "Champion"},
        {128, 0, 4, false, false, "Quarterfinals"},
        {128, 1, 3, true, false, "Championship"},
        {256, 0, 4, false, false, "Round 4"},
        {256, 1, 4, false, false, "Champion"},
        {2, 0, 0, false, false, " "},
        {4, 0, 0, false, true, "Round 1"},
        {4, 0, 2, false, true, "Champion"},
        {16, 0, 6, false, true, "Champion"},
        {32, 0, 6, false, true, "Round 7"},
        {32, 1, 2, false, true, "Champion"},
        {128, 1, 6, false, true, "Champion"},
        {256, 1, 6, false, true, "Round 13"},
        {256, 2, 2, false, true, "Champion"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBracketReport::GetRoundTitle(c.size, c.stage, c.column, c.dbl, c.losers), c.title)
            << c.size << " stage " << c.stage << " column " << c.column << " " << c.dbl << c.losers;

    EXPECT_EQ(CBracketReport::GetStageName(8, 0, false), "Championship");
    EXPECT_EQ(CBracketReport::GetStageName(32, 0, false), "Finals");
    EXPECT_EQ(CBracketReport::GetStageName(32, 0, true), "Round 7");
    EXPECT_EQ(CBracketReport::GetStageName(64, 0, false), "Final Four");
    EXPECT_EQ(CBracketReport::GetStageName(128, 0, false), "Elite Eight");
    EXPECT_EQ(CBracketReport::GetStageName(256, 0, false), "Sweet Sixteen");
    EXPECT_EQ(CBracketReport::GetStageName(256, 1, true), "Round 13");
    EXPECT_EQ(CBracketReport::GetStageName(256, 1, false), "Championship");
    EXPECT_EQ(CBracketReport::GetStageName(256, 2, true), "Championship");
    EXPECT_EQ(CBracketReport::GetStageName(128, 2, false), "");
    EXPECT_EQ(CBracketReport::GetStageName(8, -1, false), "");
}

// ---- pages over the recording stand-in

// A run's recording workbook, the program folder and the user's folder in
// a folder of the test.
class RecordingReports {
public:
    fs::path dir;
    CRecordingWorkbook* book = nullptr;
    std::set<std::string> failing;

    RecordingReports() {
        char tmpl[] = "/tmp/vk-bracketreport.XXXXXX";
        dir = mkdtemp(tmpl);
        fs::create_directories(dir / "program");
        SetProgramFolderForTesting((dir / "program").string());
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        SetWorkbookFactory([this](const CReportOutput&) {
            auto made = std::make_unique<CRecordingWorkbook>();
            made->anyPath = true;
            made->failing = failing;
            book = made.get();
            return made;
        });
    }
    ~RecordingReports() {
        SetWorkbookFactory(nullptr);
        unsetenv("XDG_DATA_HOME");
        SetProgramFolderForTesting("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Scratch(int nPage) const {
        return (dir / "data" / "quorbell" / ("SaveTest(" + std::to_string(nPage) + ").xls")).string();
    }
    // A cell of page p (from 1) of the run, as it was printed.
    std::string Cell(size_t nPage, const std::string& strCell) const {
        const auto& cells = book->pages.at(nPage - 1).cells;
        const auto it = cells.find(strCell);
        return it == cells.end() ? std::string() : it->second;
    }
    // Whether a call with these first arguments was made on page p.
    bool Called(size_t nPage, const std::string& name, const std::vector<std::string>& args) const {
        size_t page = 0;
        for (const auto& c : book->calls) {
            if (c.name == "Open") ++page;
            if (page == nPage && c.name == name && std::equal(args.begin(), args.end(), c.args.begin())) return true;
        }
        return false;
    }
};

// Cells of the printed pages: page (from 1), cell, value.
struct PageCell {
    size_t page;
    const char* cell;
    const char* value;
};
void ExpectCells(const RecordingReports& reports, std::initializer_list<PageCell> cells) {
    for (const PageCell& c : cells) EXPECT_EQ(reports.Cell(c.page, c.cell), c.value) << "page " << c.page << " " << c.cell;
}

COleDateTime NoDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

// A game of the list: home on top, named sides, optionally played.
CQBGame ListGame(int n, const CString& home, const CString& away, const char* round) {
    CQBGame g;
    g.SetID(n);
    g.SetPlayoff(true);
    g.SetMatchUp(BracketGameLabel(n));
    g.SetPlayoffRoundName(round);
    g.SetHomeHigh(true);
    g.playoff_home_team_name = home;
    g.playoff_away_team_name = away;
    g.SetGameTime(NoDate());
    return g;
}

CQBBracket Bracket(const char* name, const char* abbreviation, int nTeams, bool bDouble, bool bLosers) {
    CQBBracket b;
    b.SetID(7);
    b.SetBracketName(name);
    b.SetBracketAbbreviation(abbreviation);
    b.SetNumberOfTeams(nTeams);
    b.SetDoubleElimination(bDouble);
    b.SetLosersSide(bLosers);
    return b;
}

// A main side whose games exist for every number of the bracket (S - 1
// games, two more on a winners side), each side named after its game.
CBracketGameList MainSide(int nSize, bool bDouble) {
    CBracketGameList list;
    const int k = BracketRounds(nSize);
    for (int r = 0; r < k; ++r)
        for (int n = BracketFirstGameNumber(nSize, r); n < BracketFirstGameNumber(nSize, r + 1); ++n)
            list.AddGame(ListGame(n, CString::Sprintf("Home %d", n), CString::Sprintf("Away %d", n),
                                  BracketRoundTitle(r, k, nSize)));
    if (bDouble) {
        list.AddGame(ListGame(nSize, "Home C", "Away C", "Championship"));
        list.AddGame(ListGame(nSize + 1, "Home C2", "Away C2", "Championship(2)"));
    }
    return list;
}

TEST(BracketReportPages, TwelveTeamsOnOneSheet) {
    RecordingReports reports;
    CBracketGameList games = MainSide(16, false);
    // Game 1: seeds, a date, a time window and an area; played, the away
    // side ahead. Game 15: a tie, which the home side wins.
    CQBGame g1 = ListGame(1, "Hawks", "Owls", "Play In");
    g1.SetHomeSeed("1");
    g1.SetAwaySeed("0");
    g1.SetGameTime(COleDateTime(2026, 3, 7, 0, 0, 0));
    g1.SetStartTime(vktest::Clock(18, 30));
    g1.SetEndTime(vktest::Clock(19, 30));
    g1.SetPlayingAreaID(4);
    g1.SetPlayed(true);
    g1.SetHomeScore(3);
    g1.SetAwayScore(5);
    CQBGame g15 = ListGame(15, "Kites", "Rooks", "Finals");
    g15.SetHomeHigh(false);
    g15.SetGameTime(COleDateTime(2026, 3, 9, 0, 0, 0));
    g15.SetStartTime(vktest::Clock(18, 0));
    g15.SetEndTime(vktest::Clock(18, 0));
    g15.SetPlayed(true);
    g15.SetHomeScore(2);
    g15.SetAwayScore(2);
    CBracketGameList list;
    list.AddGame(g1);
    list.AddGame(g15);
    for (int n = 2; n <= 14; ++n) list.AddGame(*games.FindGame(BracketGameLabel(n)));
    list.SetAreaAbbreviation(4, "F2");

    CReportRun run("Brackets");
    CBracketReport report;
    EXPECT_TRUE(report.PrintBracket(run, Bracket("Spring", "SP", 12, false, false), list));
    EXPECT_TRUE(run.Quit());
    ASSERT_EQ(reports.book->pages.size(), 1u);
    EXPECT_EQ(reports.book->pages[0].sheet, 1);
    EXPECT_EQ(reports.Cell(1, "A1"), "Spring Bracket :: SP ");
    EXPECT_EQ(reports.Cell(1, "W1"), "1 of 1");
    // Game 1: top line at row 5 of A to E, the name above it; the bottom
    // line at row 9; the middle row 7 with label, date, time and area.
    ExpectCells(reports, {
        {1, "A5", "1"},
        {1, "B4", "Hawks"},
        {1, "E5", "3"},
        {1, "A9", ""},  // seed "0"
        {1, "B8", "Owls"},
        {1, "E9", "5"},
        {1, "A7", "G1"},
        {1, "B7", "03/07/2026"},
        {1, "C7", "06:30PM"},
        {1, "D7", "F2"},
    });
    EXPECT_TRUE(reports.Called(1, "SetBorder", {"A5", "E5", "-4105", "1", "2"}));
    EXPECT_TRUE(reports.Called(1, "SetRightBorder", {"E6", "E9"}));
    // Unplayed games show no scores and no date.
    ExpectCells(reports, {
        {1, "A15", "G2"},
        {1, "B12", "Home 2"},
        {1, "E13", ""},
        {1, "B15", ""},
    });
    // Game 9 in column F from row 7, game 15 in column P from row 19; the
    // column titles are the games' rounds.
    ExpectCells(reports, {
        {1, "G6", "Home 9"},
        {1, "F11", "G9"},
        {1, "F3", "Quarterfinals"},
        {1, "A3", "Play In"},
        {1, "P3", "Finals"},
        {1, "P35", "G15"},
        {1, "Q18", "Rooks"},  // away on top: home_high is off
        {1, "Q50", "Kites"},
        {1, "T51", "2"},
        {1, "Q35", "03/09/2026"},
        {1, "R35", ""},  // start and end alike
    });
    // The winner (a tie goes to the home side) on its line, no advance note.
    EXPECT_EQ(reports.Cell(1, "V34"), "Kites");
    EXPECT_TRUE(reports.Called(1, "SetBorder", {"U35", "V35", "-4105", "1", "2"}));
    EXPECT_EQ(reports.Cell(1, "V36"), "");
    EXPECT_EQ(reports.Cell(1, "U3"), "Champion");
    EXPECT_EQ(reports.book->books[0].savedAs, reports.Scratch(1));
    EXPECT_EQ(run.Outcome(CBracketReport::kFinishedText), CBracketReport::kFinishedText);
}

TEST(BracketReportPages, TwentyTeamsOnThreePages) {
    RecordingReports reports;
    CBracketGameList games = MainSide(32, false);
    CReportRun run("Brackets");
    CBracketReport report;
    EXPECT_TRUE(report.PrintBracket(run, Bracket("Cup", "CU", 20, false, false), games));
    ASSERT_EQ(reports.book->pages.size(), 3u);
    EXPECT_EQ(reports.book->programsStarted, 1);
    const std::vector<int> sheets = {reports.book->pages[0].sheet, reports.book->pages[1].sheet, reports.book->pages[2].sheet};
    EXPECT_EQ(sheets, (std::vector<int>{1, 1, 6}));
    // Page 1: games 1 to 8, 17 to 20, 25, 26 and 29; page 2 the others.
    ExpectCells(reports, {
        {1, "A63", "G8"},
        {1, "F11", "G17"},
        {1, "P35", "G29"},
        {2, "A7", "G9"},
        {2, "K19", "G27"},
        {2, "P35", "G30"},
    });
    for (size_t p : {1u, 2u}) {
        EXPECT_EQ(reports.Cell(p, "A1"), "Cup Bracket :: CU ");
        EXPECT_EQ(reports.Cell(p, "W1"), std::to_string(p) + " of 3");
        EXPECT_EQ(reports.Cell(p, "V36"), "Advances to Finals");
        EXPECT_EQ(reports.Cell(p, "V34"), p == 1 ? "Winner G29" : "Winner G30");
    }
    // The final stage: game 31 on sheet 6, the title naming the stage.
    ExpectCells(reports, {
        {3, "A1", "Cup Bracket :: CU (Finals)"},
        {3, "H1", "3 of 3"},
        {3, "A21", "G31"},
        {3, "B4", "Home 31"},
        {3, "G20", "Winner G31"},
        {3, "G22", ""},
    });
    // Every page saved as its own scratch workbook.
    for (size_t p = 1; p <= 3; ++p) EXPECT_EQ(reports.book->books[p - 1].savedAs, reports.Scratch(static_cast<int>(p)));
}

TEST(BracketReportPages, DoubleEliminationWinnersAndLosersSides) {
    RecordingReports reports;
    CBracketGameList winners = MainSide(8, true);
    CBracketGameList losers;
    // Losers side of 8: games 1 and 2, 3 and 4, 5, 6. Game 3 takes the
    // winner of game 1 in its bottom slot, which the page shows on top.
    for (int n = 1; n <= 6; ++n) {
        CQBGame g = ListGame(n, CString::Sprintf("LH %d", n), CString::Sprintf("LA %d", n), "Round 1");
        if (n == 3) {
            g.SetPlayed(true);
            g.SetHomeScore(1);
            g.SetAwayScore(4);
        }
        losers.AddGame(g);
    }
    CReportRun run("Brackets");
    CBracketReport report;
    EXPECT_TRUE(report.PrintBracket(run, Bracket("Open Winners", "OPW", 8, true, false), winners));
    EXPECT_TRUE(report.PrintBracket(run, Bracket("Open Losers", "OPL", 8, true, true), losers));
    ASSERT_EQ(reports.book->pages.size(), 3u);
    EXPECT_EQ(reports.book->programsStarted, 1);
    // The winners side: sheet 3 with games 1 to 7, advancing to the
    // championship page.
    EXPECT_EQ(reports.book->pages[0].sheet, 3);
    ExpectCells(reports, {
        {1, "R1", "1 of 2"},
        {1, "A3", "Quarterfinals"},
        {1, "K33", "G7"},
        {1, "Q32", "Winner G7"},
        {1, "Q34", "Advances to Championship"},
    });
    // Sheet 7: the championship and the second game, if necessary.
    EXPECT_EQ(reports.book->pages[1].sheet, 7);
    ExpectCells(reports, {
        {2, "A1", "Open Winners Bracket :: OPW (Championship)"},
        {2, "L1", "2 of 2"},
        {2, "A21", "G8"},
        {2, "F37", "G9"},
        {2, "G38", "If Necessary"},
        {2, "L36", "Winner G9"},
        {2, "L38", ""},
        {2, "G20", "Home C2"},  // the top of game 9 over game 8's winner line
        {2, "A3", "Championship"},
        {2, "K3", " "},
    });
    // The losers side on sheet 4, the odd column turned over, and its
    // advance note on its last page.
    EXPECT_EQ(reports.book->pages[2].sheet, 4);
    ExpectCells(reports, {
        {3, "A1", "Open Losers Bracket :: OPL "},
        {3, "V1", "1 of 1"},
        {3, "A13", "G1"},
        {3, "A45", "G2"},
        {3, "F21", "G3"},
        {3, "G12", "LA 3"},
        {3, "J13", "4"},
        {3, "G28", "LH 3"},
        {3, "J29", "1"},
        {3, "K37", "G5"},
        {3, "P53", "G6"},
        {3, "V52", "Winner G6"},
        {3, "V54", "Advances to Championship"},
    });
    // Each run's pages numbered on their own: the losers side's page 1
    // overwrites the scratch workbook of the winners side's.
    EXPECT_EQ(reports.book->books[2].savedAs, reports.Scratch(1));
}

TEST(BracketReportPages, NothingPrintedAndFailures) {
    {
        RecordingReports reports;
        CReportRun run("Brackets");
        CBracketReport report;
        CBracketGameList none;
        EXPECT_TRUE(report.PrintBracket(run, Bracket("Huge", "HU", 300, false, false), none));
        EXPECT_EQ(run.PrintedCount(), 0);
        EXPECT_EQ(run.Outcome(CBracketReport::kFinishedText), "Nothing was printed.");
        EXPECT_EQ(reports.book->programsStarted, 0);
    }
    {
        // A page that cannot be saved: said, and the rest is abandoned.
        RecordingReports reports;
        reports.failing = {"SaveAs"};
        CReportRun run("Brackets");
        CBracketReport report;
        CBracketGameList games = MainSide(32, false);
        EXPECT_FALSE(report.PrintBracket(run, Bracket("Cup", "CU", 32, false, false), games));
        EXPECT_EQ(reports.book->books.size(), 1u);
        EXPECT_EQ(run.PrintedCount(), 0);
        EXPECT_EQ(run.Outcome(CBracketReport::kFinishedText), "Can't Save file because: SaveAs failed");
    }
    {
        // No spreadsheet program: its reason, nothing else.
        RecordingReports reports;
        reports.failing = {"Open"};
        CReportRun run("Brackets");
        CBracketReport report;
        CBracketGameList games = MainSide(4, false);
        EXPECT_FALSE(report.PrintBracket(run, Bracket("Cup", "CU", 4, false, false), games));
        EXPECT_EQ(run.Outcome(CBracketReport::kFinishedText), "Open failed");
    }
    {
        // A printout that fails is reported, the next pages still print.
        RecordingReports reports;
        reports.failing = {"PrintOut"};
        CReportRun run("Brackets");
        CBracketReport report;
        CBracketGameList games = MainSide(32, false);
        EXPECT_TRUE(report.PrintBracket(run, Bracket("Cup", "CU", 32, false, false), games));
        EXPECT_EQ(reports.book->books.size(), 3u);
        EXPECT_EQ(run.Outcome(CBracketReport::kFinishedText).Left(16), "Printing failed:");
    }
}

// ---- the campus

class BracketReportCampusTest : public vktest::CampusTest {
protected:
    // The sport of the campus's first bracket.
    long SportWithBrackets() {
        CQBBrackets brackets(&Db());
        EXPECT_GT(brackets.Select("", "", "|s|id|e|"), 0) << brackets.GetLastError();
        return brackets.GetSize() > 0 ? brackets.GetAt(0)->GetQBSportID() : -1;
    }
    // A team's name by id.
    CString TeamName(long lTeamID) {
        CQBTeams teams(&Db());
        return teams.GetTeamNameByID(lTeamID);
    }
};

TEST_P(BracketReportCampusTest, EveryBracketOfTheSportWithItsTeamsAndScores) {
    if (!Ready()) return;
    const long sport = SportWithBrackets();
    CQBBrackets brackets(&Db());
    ASSERT_GT(brackets.GetQBBracketsInAddedOrder(sport), 2) << brackets.GetLastError();
    std::vector<CQBBracket> rows;
    for (int i = 0; i < brackets.GetSize(); ++i) rows.push_back(*brackets.GetAt(i));
    // A team name holding ", " stays whole.
    {
        CQBGames games(&Db());
        ASSERT_GT(games.GetPlayoffQBGamesByQBBracketID(rows[0].GetID()), 0);
        const long team = games.GetAt(0)->GetHomeTeamID();
        ASSERT_GT(team, 0);
        Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Smith, Jones and Sons' WHERE " + Q("id") +
             " = " + std::to_string(team));
    }

    RecordingReports reports;
    CReportRun run("Brackets");
    CBracketReport report(&Db());
    EXPECT_TRUE(report.PrintBrackets(run, sport, CBracketReport::kAllBrackets));
    EXPECT_TRUE(run.Failures().GetSize() == 0) << run.Outcome("").str();
    EXPECT_EQ(reports.book->programsStarted, 1);
    EXPECT_EQ(reports.book->quits, 0);
    run.Quit();
    EXPECT_EQ(reports.book->quits, 1);

    // The pages in the order of the brackets, each bracket's games in their
    // boxes: the label on the middle row, the names above the lines, the
    // scores of played games.
    size_t page = 0;
    bool sawComma = false;
    int playedGames = 0;
    for (const CQBBracket& bracket : rows) {
        SCOPED_TRACE(bracket.GetBracketName().str());
        const int size = CBracketReport::GetBracketSize(bracket.GetNumberOfTeams());
        const bool losers = bracket.GetLosersSide(), winners = !losers && bracket.GetDoubleElimination();
        const auto plan = CBracketReport::GetPagePlan(size, winners, losers);
        const int pages = CBracketReport::GetPageCount(plan);
        CQBGames games(&Db());
        ASSERT_GT(games.GetPlayoffQBGamesByQBBracketID(bracket.GetID()), 0);
        std::map<CString, const CQBGame*> byLabel;
        for (int i = 0; i < games.GetSize(); ++i) byLabel[games.GetAt(i)->GetMatchUp()] = games.GetAt(i);
        size_t found = 0;
        for (int p = 1; p <= pages; ++p) {
            ++page;
            const int sheet = CBracketReport::GetPage(plan, p).sheet;
            ASSERT_EQ(reports.book->pages.at(page - 1).sheet, sheet);
            EXPECT_EQ(reports.Cell(page, "A1").rfind(bracket.GetBracketName().str() + " Bracket :: ", 0), 0u);
            for (int c = 0; c < CBracketReport::GetSheetColumns(sheet) - 1; ++c) {
                const int t = CBracketReport::GetRowStep(sheet, c);
                const int first = CBracketReport::GetFirstGameNumber(size, pages, p, c, winners, losers);
                for (int g = 0; g < CBracketReport::GetGamesInColumn(sheet, c); ++g) {
                    const auto it = byLabel.find(BracketGameLabel(first + g));
                    if (it == byLabel.end()) continue;
                    const CQBGame& game = *it->second;
                    ++found;
                    const int r = CBracketReport::GetFirstTopRow(sheet, c) + 2 * g * t;
                    bool homeTop = game.GetHomeHigh();
                    if (losers && c % 2 == 1) homeTop = !homeTop;
                    auto name = [&](bool bHome) {
                        return (bHome && game.GetHomeTeamID() > 0)    ? TeamName(game.GetHomeTeamID())
                               : (!bHome && game.GetAwayTeamID() > 0) ? TeamName(game.GetAwayTeamID())
                               : bHome                                ? game.GetPlayoffHomeTeamName()
                                                                      : game.GetPlayoffAwayTeamName();
                    };
                    const int col = 5 * c + 1;
                    EXPECT_EQ(reports.Cell(page, GetCellName(col, r + t / 2).str()), game.GetMatchUp().str());
                    EXPECT_EQ(reports.Cell(page, GetCellName(col + 1, r - 1).str()), name(homeTop).str());
                    EXPECT_EQ(reports.Cell(page, GetCellName(col + 1, r + t - 1).str()), name(!homeTop).str());
                    sawComma = sawComma || name(true) == "Smith, Jones and Sons" || name(false) == "Smith, Jones and Sons";
                    const int top = homeTop ? game.GetHomeScore() : game.GetAwayScore();
                    const int bottom = homeTop ? game.GetAwayScore() : game.GetHomeScore();
                    EXPECT_EQ(reports.Cell(page, GetCellName(col + 4, r).str()),
                              game.GetPlayed() ? std::to_string(top) : std::string());
                    EXPECT_EQ(reports.Cell(page, GetCellName(col + 4, r + t).str()),
                              game.GetPlayed() ? std::to_string(bottom) : std::string());
                    playedGames += game.GetPlayed() ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(found, byLabel.size());
    }
    EXPECT_EQ(reports.book->pages.size(), page);
    EXPECT_TRUE(sawComma);
    EXPECT_GT(playedGames, 5);
    EXPECT_EQ(run.Outcome(CBracketReport::kFinishedText), CBracketReport::kFinishedText);
}

TEST_P(BracketReportCampusTest, OneBracketByNameAndNoneFound) {
    if (!Ready()) return;
    const long sport = SportWithBrackets();
    CQBBrackets brackets(&Db());
    ASSERT_GT(brackets.GetQBBracketsInAddedOrder(sport), 0);
    const CQBBracket first = *brackets.GetAt(0);
    {
        RecordingReports reports;
        CReportRun run("Brackets");
        CBracketReport report(&Db());
        EXPECT_TRUE(report.PrintBrackets(run, sport, first.GetBracketName()));
        const auto plan = CBracketReport::GetPagePlan(CBracketReport::GetBracketSize(first.GetNumberOfTeams()),
                                                      first.GetDoubleElimination(), first.GetLosersSide());
        EXPECT_EQ(static_cast<int>(reports.book->pages.size()), CBracketReport::GetPageCount(plan));
        EXPECT_EQ(reports.Cell(1, "A1").rfind(first.GetBracketName().str(), 0), 0u);
    }
    {
        // A name that no bracket has, quote and all: nothing printed, said so.
        RecordingReports reports;
        CReportRun run("Brackets");
        CBracketReport report(&Db());
        EXPECT_TRUE(report.PrintBrackets(run, sport, "No' such"));
        EXPECT_EQ(run.Failures().GetSize(), 0);
        EXPECT_EQ(run.Outcome(CBracketReport::kFinishedText), "Nothing was printed.");
    }
    // The pane's list: the sport's names, by name.
    std::vector<CString> names;
    CString error;
    ASSERT_TRUE(CBracketReport::ListBracketNames(sport, names, error, &Db())) << error;
    EXPECT_EQ(static_cast<int>(names.size()), brackets.GetSize());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    {
        // A double elimination whose losers side was never saved: that
        // side prints no empty sheet and says why.
        CQBBracket late = CSeedingLogic::MakeBracket(sport, "Late Cup", "LT", 8, true, 0);
        CQBBrackets added(&Db());
        const long id = added.Add(&late);
        ASSERT_GT(id, 0) << added.GetLastError();
        ASSERT_EQ(added.GetQBBracketsByAbbreviation(sport, "LTL"), 1);
        const CQBBracket losers = *added.GetAt(0);
        ASSERT_TRUE(losers.GetLosersSide());
        RecordingReports reports;
        CReportRun run("Brackets");
        CBracketReport report(&Db());
        EXPECT_TRUE(report.PrintBracket(run, losers.GetID()));
        EXPECT_EQ(reports.book->programsStarted, 0);
        EXPECT_TRUE(reports.book->pages.empty());
        EXPECT_EQ(run.Outcome(CBracketReport::kFinishedText),
                  CString::Sprintf(CBracketReport::kLosersSideNotSavedText, losers.GetBracketName().str()));
    }
}

// A double-elimination bracket of 256 teams seeded with blank seeds, its
// games stored through the games table: the winners side on 18 pages, the
// losers side on 19, the second-stage pages of the losers side each with
// their own games.
TEST_P(BracketReportCampusTest, TwoHundredFiftySixTeams) {
    if (!Ready()) return;
    constexpr int S = 256;
    CSeedingChoices choices;
    choices.option = CSeedingOption::BlankBracket;
    choices.blankSeeds = S;
    std::vector<CSeed> seeds;
    CString title, text;
    ASSERT_EQ(CSeedingLogic::LoadSeeds(m_lSportID, choices, seeds, title, text), CSeedingLogic::Result::Done) << text;
    ASSERT_EQ(seeds.size(), static_cast<size_t>(S));
    CQBBracket row = CSeedingLogic::MakeBracket(m_lSportID, "Big Cup", "BIG", S, true, -1);
    CQBBrackets brackets(&Db());
    const long winners = brackets.Add(&row);
    ASSERT_GT(winners, 0) << brackets.GetLastError();
    ASSERT_EQ(brackets.GetQBBracketsByAbbreviation(m_lSportID, "BIGL"), 1);
    const long losers = brackets.GetAt(0)->GetID();

    const int k = BracketRounds(S);
    for (int r = 0; r < k; ++r)
        for (int n = BracketFirstGameNumber(S, r); n < BracketFirstGameNumber(S, r + 1); ++n) {
            CQBGame g = vktest::BracketGame(winners, BracketGameLabel(n).GetString(), BracketRoundTitle(r, k, S).GetString());
            const int i = n - 1;
            g.playoff_home_team_name = r == 0 ? seeds[2 * i].name : CString::Sprintf("W%d top", n);
            g.playoff_away_team_name = r == 0 ? seeds[2 * i + 1].name : CString::Sprintf("W%d bottom", n);
            vktest::AddGame(Db(), g);
        }
    vktest::AddGame(Db(), vktest::BracketGame(winners, "G256", "Championship"));
    vktest::AddGame(Db(), vktest::BracketGame(winners, "G257", "Championship(2)"));
    for (int n = 1; n <= S - 2; ++n) {
        CQBGame g = vktest::BracketGame(losers, BracketGameLabel(n).GetString(), "Round 1");
        g.playoff_home_team_name = CString::Sprintf("L%d home", n);
        g.playoff_away_team_name = CString::Sprintf("L%d away", n);
        vktest::AddGame(Db(), g);
    }

    RecordingReports reports;
    CReportRun run("Brackets");
    CBracketReport report(&Db());
    EXPECT_TRUE(report.PrintBrackets(run, m_lSportID, "Big Cup Winners"));
    EXPECT_TRUE(report.PrintBrackets(run, m_lSportID, "Big Cup Losers"));
    EXPECT_EQ(run.Failures().GetSize(), 0) << run.Outcome("").str();
    EXPECT_EQ(reports.book->programsStarted, 1);
    ASSERT_EQ(reports.book->pages.size(), 37u);

    // The winners side: sixteen sections, the final stage, the championship.
    ExpectCells(reports, {
        {1, "B4", "Seed 1"},
        {1, "B8", "Seed 2"},
        {1, "W1", "1 of 18"},
        {1, "V36", "Advances to Sweet Sixteen"},
        {16, "A7", "G121"},
        {16, "P35", "G240"},
        {17, "A1", "Big Cup Winners Bracket :: BIGW (Sweet Sixteen)"},
        {17, "A7", "G241"},
        {17, "P35", "G255"},
        {17, "V36", "Advances to Championship"},
    });
    EXPECT_EQ(reports.book->pages[17].sheet, 7);
    ExpectCells(reports, {
        {18, "A21", "G256"},
        {18, "F37", "G257"},
        {18, "L1", "18 of 18"},
    });

    // The losers side: sixteen sections, two pages of its second stage,
    // each with its own games, and the last two games on sheet 7.
    auto losersPage = [](size_t p) { return 18 + p; };
    ExpectCells(reports, {
        {losersPage(1), "A1", "Big Cup Losers Bracket :: BIGL "},
        {losersPage(1), "AF1", "1 of 19"},
        {losersPage(1), "AF62", "Advances to Round 7"},
        {losersPage(16), "A9", "G61"},
    });
    for (size_t p : {17u, 18u}) {
        EXPECT_EQ(reports.book->pages[losersPage(p) - 1].sheet, 2);
        EXPECT_EQ(reports.Cell(losersPage(p), "AF62"), "Advances to Round 13");
    }
    ExpectCells(reports, {
        {losersPage(17), "A9", "G225"},
        {losersPage(18), "A9", "G229"},
        {losersPage(18), "F13", "G237"},
        {losersPage(18), "Z61", "G252"},
    });
    EXPECT_EQ(reports.book->pages[losersPage(19) - 1].sheet, 7);
    ExpectCells(reports, {
        {losersPage(19), "A21", "G253"},
        {losersPage(19), "F37", "G254"},
        {losersPage(19), "L38", "Advances to Championship"},
        {losersPage(19), "L1", "19 of 19"},
    });
    EXPECT_EQ(reports.book->books.back().savedAs, reports.Scratch(19));
}

VK_INSTANTIATE_DB_TEST(BracketReportCampusTest);

}  // namespace
