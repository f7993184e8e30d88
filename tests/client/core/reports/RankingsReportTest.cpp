// The team rankings report over the recording stand-in of the spreadsheet
// program: leagues side by side in blocks of nine columns, teams in rating
// order, the pages that hold something and nothing more.
#include "tests/client/core/CampusFixture.h"
#include "tests/common/LeagueRows.h"
#include "platform/ProgramFolder.h"
#include "client/core/reports/RankingsReport.h"
#include "tests/common/RecordingWorkbook.h"
#include "desktop/core/ReportRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vktest::CRecordingWorkbook;

namespace {

// A test inserts leagues under its own sport, calls Print, and then reads what the report wrote
// through Cell, Areas and Called.
class RankingsReportTest : public vktest::CampusTest {
protected:
    // Borrowed: the factory gives the workbook away and keeps this pointer. A new workbook
    // replaces it, so the helpers see the latest run.
    CRecordingWorkbook* m_book = nullptr;
    fs::path m_data;
    long m_lSport = -1;  // a sport of the test's own, without leagues

    // The base SetUp comes first because the folder, the database and the term used below are its
    // work. Returning early does not stop the test body, so the tests ask Ready() again.
    void SetUp() override {
        vktest::CampusTest::SetUp();
        if (!Ready()) return;
        std::ofstream(m_folder->Path() / "QBReports.xls") << "template";
        m_data = m_folder->Path() / "userdata";
        // Sends the user's data folder into the test's own folder, so the saved workbook does not
        // land in the real home directory.
        setenv("XDG_DATA_HOME", m_data.c_str(), 1);
        // The pointer is taken before the return moves the book out. The lambda captures this, so
        // TearDown has to remove the factory before the fixture goes.
        SetWorkbookFactory([this](const CReportOutput&) {
            auto book = std::make_unique<CRecordingWorkbook>();
            m_book = book.get();
            return book;
        });
        m_lSport = Insert("qb_sports", {{"term_id", std::to_string(m_lTermID)}, {"sport_name", "'Kickball'"}});
    }
    void TearDown() override {
        SetWorkbookFactory(nullptr);
        unsetenv("XDG_DATA_HOME");
        vktest::CampusTest::TearDown();
    }

    // Values go into the statement as written: text brings its own SQL quotes, numbers do not. The
    // returned id links the rows of the next level.
    long Insert(const std::string& table, const vktest::ColumnValues& values) {
        return vktest::InsertRow(Db(), Engine().kind, table, values);
    }
    // A league of the test's sport with a division of teams; ratings[i] < 0
    // is a team that has played no game.
    long League(const std::string& name, const std::vector<double>& ratings) {
        const long league =
            Insert("qb_leagues", {{"qb_sport_id", std::to_string(m_lSport)}, {"parent_id", "0"},
                                  {"league_name", "'" + name + "'"}});
        const long division =
            Insert("qb_divisions", {{"qb_league_id", std::to_string(league)}, {"division_name", "'" + name + " A'"}});
        // Names count in the order of the list, not by rating: {1.5, 3.25, -1} gives Alpha 1, 2
        // and 3, which the report must list as 2, 1, 3. The team's own league column holds -1, so
        // its league is found through the division.
        for (size_t i = 0; i < ratings.size(); ++i) {
            // The negative marker never reaches the table; such a team is stored with 0 games and
            // a rating of 0.
            const bool played = ratings[i] >= 0;
            Insert("qb_teams", {{"qb_division_id", std::to_string(division)},
                                {"qb_league_id", "-1"},
                                {"team_name", "'" + name + " " + std::to_string(i + 1) + "'"},
                                {"team_number", std::to_string(i + 1)},
                                {"games", played ? "3" : "0"},
                                {"rating_average", std::to_string(played ? ratings[i] : 0.0)}});
        }
        return league;
    }
    // Runs the report as the pane does.
    CReportRun& Print(long lLeagueID = 0) {
        // Held in a member so the returned reference outlives this call. The next Print destroys
        // the run, and earlier references with it.
        m_run = std::make_unique<CReportRun>("Team Rankings");
        CRankingsReport report(&Db());
        EXPECT_TRUE(report.Run(*m_run, m_lSport, "Kickball", lLeagueID, COleDateTime(2003, 9, 5, 10, 0, 0)));
        m_pages = report.Pages();
        return *m_run;
    }
    std::string Cell(const std::string& cell) const { return m_book->Cell(CRankingsReport::kSheet, cell); }
    std::vector<std::string> Areas() const {
        std::vector<std::string> out;
        for (const CRecordingWorkbook::Page& p : m_book->pages) out.push_back(p.from + ":" + p.to);
        return out;
    }
    // The arguments must match completely, as text; the position of the call among the others does
    // not matter.
    bool Called(const std::string& name, const std::vector<std::string>& args) const {
        for (const CRecordingWorkbook::Call& c : m_book->CallsOf(name))
            if (c.args == args) return true;
        return false;
    }

    std::unique_ptr<CReportRun> m_run;
    std::vector<CRankingsPage> m_pages;
};

TEST_P(RankingsReportTest, FiveLeaguesOpenASecondBlockAtK) {
    if (!Ready()) return;
    // A block is a column of ranks and four leagues of two columns: A, then B, D, F and H. With
    // Charlie skipped, Foxtrot is the fifth league and opens the next block, ranks in J and names
    // in K.
    League("Alpha", {1.5, 3.25, -1});
    League("Bravo", {2});
    League("Charlie", {});  // no teams: no columns
    League("Delta", {4, 5});
    League("Echo", {1});
    League("Foxtrot", {7, 6, 5, 4});

    CReportRun& run = Print();
    // Leagues by name, the one without teams left out; teams in rating
    // order, a team without games with a dash.
    const std::pair<const char*, const char*> cells[] = {
        {"E1", "Team Rankings for Kickball as of 9/5/2003"},
        {"B2", "Alpha"}, {"D2", "Bravo"}, {"F2", "Delta"}, {"H2", "Echo"}, {"J2", ""}, {"K2", "Foxtrot"},
        {"B3", "Alpha 2"}, {"C3", "3.25"}, {"B4", "Alpha 1"}, {"C4", "1.50"}, {"B5", "Alpha 3"}, {"C5", "-"},
        {"K3", "Foxtrot 1"}, {"L6", "4.00"},
    };
    for (const auto& [cell, value] : cells) EXPECT_EQ(Cell(cell), value) << cell;
    EXPECT_TRUE(Called("SetFont", {"E1", "E1", "10", "-4105", "1", "2", "Arial"}));
    EXPECT_TRUE(Called("SetColumnWidth", {"J1", "3.29"}));
    EXPECT_TRUE(Called("SetBorder", {"K2", "L2", "-4105", "1", "2"}));
    // The dash in C5 gets an alignment of its own that the rating in C4 must not get, though its
    // number format is set like a rating's.
    EXPECT_TRUE(Called("SetAlignment", {"C5", "C5", "-4108", "-4107"}));
    EXPECT_FALSE(Called("SetAlignment", {"C4", "C4", "-4108", "-4107"}));
    EXPECT_TRUE(Called("SetNumberFormat", {"C5", "C5", "0.00"}));
    // Rank numbers beside every block, down to its own longest list.
    EXPECT_EQ(Cell("A3"), "1.");
    // Alpha's three teams end the first block's ranks at row 5; Foxtrot's four take the second
    // block's to row 6.
    EXPECT_EQ(Cell("A5"), "3.");
    EXPECT_EQ(Cell("A6"), "");
    EXPECT_EQ(Cell("J3"), "1.");
    EXPECT_EQ(Cell("J6"), "4.");
    EXPECT_EQ(Cell("J7"), "");
    EXPECT_TRUE(Called("SetOrientation", {"2"}));
    // A page is nine columns by 44 rows. Title and headings take two rows, which leaves 42 teams.
    EXPECT_EQ(Areas(), (std::vector<std::string>{"A1:I44", "J1:R44"}));
    for (const CRecordingWorkbook::Page& p : m_book->pages) {
        EXPECT_TRUE(p.fit);
        EXPECT_EQ(p.tall, 1);
        EXPECT_EQ(p.wide, 1);
        EXPECT_EQ(p.first, 1);
        EXPECT_EQ(p.last, 1);
    }
    EXPECT_NE(m_book->books.back().savedAs.find("quorbell/SaveTest.xls"), std::string::npos);
    EXPECT_EQ(m_book->programsStarted, 1);
    EXPECT_EQ(m_book->quits, 1);
    EXPECT_EQ(run.Failures().GetSize(), 0);
}

TEST_P(RankingsReportTest, PagesHoldOnlyTheBlocksAndRowsInUse) {
    if (!Ready()) return;
    struct Case {
        std::vector<int> teamsPerLeague;
        std::vector<std::string> areas;
    } cases[] = {
        // Four leagues fill one block: no page of rank numbers alone.
        {{1, 1, 1, 1}, {"A1:I44"}},
        // 41 teams end on row 43: one page row.
        {{41}, {"A1:I44"}},
        {{42}, {"A1:I44"}},
        // 43 teams reach row 45: a second page row, with the block that
        // reaches it only (no page of bare rank numbers).
        {{43, 1, 1, 1, 1}, {"A1:I44", "J1:R44", "A45:I88"}},
        {{1, 1, 1, 1, 43}, {"A1:I44", "J1:R44", "J45:R88"}},
        // Nothing to list: the title's page.
        {{0}, {"A1:I44"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Teams go first, while their divisions can still be found by name. The divisions stay
        // behind, but without teams they add nothing to the next case.
        Exec("DELETE FROM " + Q("qb_teams") + " WHERE " + Q("qb_division_id") + " IN (SELECT " + Q("id") + " FROM " +
             Q("qb_divisions") + " WHERE " + Q("division_name") + " LIKE 'L%')");
        Exec("DELETE FROM " + Q("qb_leagues") + " WHERE " + Q("qb_sport_id") + " = " + std::to_string(m_lSport));
        // The numbers run on over the cases, so the order of the cases matters: the fourth gets L7
        // to L11, and even with L10 and L11 sorted before L7 the long league stays in the first
        // block. The fifth gets L12 to L16, its long league last.
        for (int teams : c.teamsPerLeague) League("L" + std::to_string(++n), std::vector<double>(teams, 1.0));
        Print();
        EXPECT_EQ(Areas(), c.areas) << c.teamsPerLeague.size() << " leagues, the first with "
                                    << c.teamsPerLeague.front() << " teams";
        // Pages below the first repeat the title and the league headings.
        for (const CRecordingWorkbook::Page& p : m_book->pages)
            EXPECT_EQ(p.titleFirst, c.areas.size() > 2 ? 1 : 0) << p.from;
        // In these cases more than two areas means a second row of pages. A lone league of 43
        // teams would reach one with two areas.
        if (c.areas.size() > 2) {
            EXPECT_EQ(m_book->pages.back().titleLast, 2);
        }
        // Column A follows the first block alone: in the fifth case it ends at "1." in A3,
        // although the second block runs to 43. With no teams, A3 itself is empty.
        const int longest = c.teamsPerLeague.front();
        if (longest > 0) {
            EXPECT_EQ(Cell("A" + std::to_string(longest + 2)), std::to_string(longest) + ".");
        }
        EXPECT_EQ(Cell("A" + std::to_string(longest + 3)), "");
    }
}

TEST_P(RankingsReportTest, OneLeagueAndTheFailuresOfARun) {
    if (!Ready()) return;
    League("Alpha", {1, 2});
    const long bravo = League("Bravo", {3});
    Print(bravo);
    EXPECT_EQ(Cell("B2"), "Bravo");
    EXPECT_EQ(Cell("B3"), "Bravo 1");
    EXPECT_EQ(Cell("D2"), "");

    // A failed print or save is the run's failure.
    SetWorkbookFactory([this](const CReportOutput&) {
        auto book = std::make_unique<CRecordingWorkbook>();
        book->failing = {"PrintOut", "SaveAs"};
        m_book = book.get();
        return book;
    });
    // Print still expects Run to return true here. The save is tried after the failed print, so
    // both messages arrive, in that order, and the program is quit once.
    CReportRun& run = Print();
    ASSERT_EQ(run.Failures().GetSize(), 2);
    EXPECT_EQ(run.Failures().GetAt(0), "Printing failed: PrintOut failed");
    EXPECT_EQ(run.Failures().GetAt(1), "Can't Save file because: SaveAs failed");
    EXPECT_EQ(m_book->quits, 1);

    // The template missing: nothing is filled, the program ends.
    SetWorkbookFactory([this](const CReportOutput&) {
        auto book = std::make_unique<CRecordingWorkbook>();
        m_book = book.get();
        return book;
    });
    // Removed after the new factory is set, so the missing template is the one failure left. Run
    // now returns false and its error names the file.
    fs::remove(m_folder->Path() / "QBReports.xls");
    CReportRun missing("Team Rankings");
    EXPECT_FALSE(CRankingsReport(&Db()).Run(missing, m_lSport, "Kickball", 0, COleDateTime(2003, 9, 5, 0, 0, 0)));
    EXPECT_NE(missing.GetLastError().Find("QBReports.xls"), -1) << missing.GetLastError();
    EXPECT_TRUE(m_book->CallsOf("SetCellValue").empty());
}

TEST_P(RankingsReportTest, TheListOffersTheTopLeaguesAndAll) {
    if (!Ready()) return;
    // Bravo is inserted before Alpha, so the expected order can't come from the ids.
    const long bravo = League("Bravo", {1});
    const long alpha = League("Alpha", {});
    Insert("qb_leagues", {{"qb_sport_id", std::to_string(m_lSport)}, {"parent_id", std::to_string(alpha)},
                          {"league_name", "'Alpha Juniors'"}});
    std::vector<CIdEntry> entries;
    CString error;
    ASSERT_TRUE(CRankingsReport::LoadLeagueChoices(m_lSport, entries, error)) << error;
    // Alpha is offered although it has no teams and the report would skip it; its child league is
    // not. The id 0 of the first entry is what Print passes for all leagues.
    EXPECT_EQ(entries, (std::vector<CIdEntry>{{" <All>", 0}, {"Alpha", alpha}, {"Bravo", bravo}}));
}

VK_INSTANTIATE_DB_TEST(RankingsReportTest);

} // namespace
