// The daily schedule report over the recording stand-in of the spreadsheet
// program, on the tiny campus: the unplayed games of the days in their
// blocks, the standings columns all inside the printed columns, pages that
// neither overlap nor split a game.
#include "tests/client/core/CampusFixture.h"
#include "client/core/reports/DailyScheduleReport.h"
#include "tests/common/LeagueRows.h"
#include "data/QBColumnHeaders.h"
#include "data/QBGames.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "tests/common/RecordingWorkbook.h"
#include "desktop/core/ReportRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vktest::CRecordingWorkbook;
using Page = CDailySchedulePage;

namespace {

TEST(DailySchedulePages, WholeBlocksOfAtMostFiftyRowsAndNoRowTwice) {
    using Pages = std::vector<Page>;
    struct Case {
        std::vector<int> ends;
        Pages pages;
    } cases[] = {
        {{10}, {{1, 10}}},
        {{10, 17, 24, 31, 38, 45}, {{1, 45}}},
        // The seventh block would end on row 52: it begins the next page.
        {{10, 17, 24, 31, 38, 45, 52}, {{1, 45}, {46, 52}}},
        {{10, 17, 24, 31, 38, 45, 50, 57}, {{1, 50}, {51, 57}}},
        {{49, 99, 100}, {{1, 49}, {50, 99}, {100, 100}}},
        // A block longer than a page stands alone.
        {{5, 70, 72}, {{1, 5}, {6, 70}, {71, 72}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDailyScheduleReport::PlanPages(c.ends, 50), c.pages) << c.ends.back();
    }
}

class DailyScheduleReportTest : public vktest::CampusTest {
protected:
    CRecordingWorkbook* m_book = nullptr;

    void SetUp() override {
        vktest::CampusTest::SetUp();
        if (!Ready()) return;
        std::ofstream(m_folder->Path() / "QBReports.xls") << "template";
        setenv("XDG_DATA_HOME", (m_folder->Path() / "userdata").c_str(), 1);
        SetWorkbookFactory([this](const CReportOutput&) {
            auto book = std::make_unique<CRecordingWorkbook>();
            m_book = book.get();
            return book;
        });
        // A sport of the current term, whose season is still being played.
        CQBSports sports(&Db());
        ASSERT_GT(sports.Select("id, sport_name", "", "|s|id|e|"), 0);
        for (int i = 0; i < sports.GetSize() && m_strSport.IsEmpty(); ++i) {
            m_lSportID = sports.GetAt(i)->GetID();
            if (!Days().empty()) m_strSport = sports.GetAt(i)->GetSportName();
        }
        ASSERT_FALSE(m_strSport.IsEmpty());
    }
    void TearDown() override {
        SetWorkbookFactory(nullptr);
        unsetenv("XDG_DATA_HOME");
        vktest::CampusTest::TearDown();
    }

    // The sport's unplayed games from the first to the last day, in the
    // report's order.
    std::vector<CQBGame> Unplayed(const COleDateTime& first, const COleDateTime& last) {
        CQBGames games(&Db());
        EXPECT_GE(games.GetScheduleQBGamesBetweenDates(m_lSportID, first, last, "", true), 0);
        std::vector<CQBGame> out;
        for (int i = 0; i < games.GetSize(); ++i) out.push_back(*games.GetAt(i));
        return out;
    }
    // The days that have unplayed games, in order.
    std::vector<COleDateTime> Days() {
        std::vector<COleDateTime> days;
        for (const CQBGame& g : Unplayed(COleDateTime(1990, 1, 1, 0, 0, 0), COleDateTime(2100, 1, 1, 0, 0, 0))) {
            const COleDateTime d(g.GetGameTime().GetYear(), g.GetGameTime().GetMonth(), g.GetGameTime().GetDay(), 0,
                                 0, 0);
            if (days.empty() || days.back() != d) days.push_back(d);
        }
        return days;
    }
    DailyScheduleOutcome Run(const COleDateTime& first, const COleDateTime& last) {
        m_run = std::make_unique<CReportRun>("Daily Schedule");
        m_report = std::make_unique<CDailyScheduleReport>(&Db());
        return m_report->Run(*m_run, m_lSportID, m_strSport, first, last);
    }
    std::string Cell(int column, int row) const {
        return m_book->Cell(CDailyScheduleReport::kSheet, GetCellName(column, row).str());
    }
    std::string Cell(const std::string& cell) const { return m_book->Cell(CDailyScheduleReport::kSheet, cell); }
    bool Called(const std::string& name, const std::vector<std::string>& args) const {
        for (const CRecordingWorkbook::Call& c : m_book->CallsOf(name))
            if (c.args == args) return true;
        return false;
    }
    // The rows whose cell in the column holds the text.
    std::vector<int> RowsWith(int column, const std::string& text) const {
        std::vector<int> rows;
        for (int row = 1; row < 400; ++row)
            if (Cell(column, row) == text) rows.push_back(row);
        return rows;
    }
    // The separator rows (filled with colour 48), in order.
    std::vector<int> Separators() const {
        std::vector<int> rows;
        for (const CRecordingWorkbook::Call& c : m_book->CallsOf("SetFill"))
            if (c.args[2] == "48") rows.push_back(GetCellRow(c.args[0].c_str()));
        return rows;
    }
    // The printed pages cover the filled rows once each, break only after a
    // game and print every column filled.
    void CheckPages(const std::string& lastColumn) {
        const std::vector<int> ends = Separators();
        ASSERT_FALSE(ends.empty());
        ASSERT_FALSE(m_book->pages.empty());
        int next = 1;
        for (const CRecordingWorkbook::Page& p : m_book->pages) {
            const int first = GetCellRow(p.from.c_str()), last = GetCellRow(p.to.c_str());
            EXPECT_EQ(p.from, "A" + std::to_string(next));
            EXPECT_EQ(p.to, lastColumn + std::to_string(last));
            EXPECT_LE(last - first + 1, CDailyScheduleReport::kPageRows);
            EXPECT_NE(std::find(ends.begin(), ends.end(), last), ends.end()) << p.to;
            EXPECT_TRUE(p.fit && p.tall == 1 && p.wide == 1);
            next = last + 1;
        }
        EXPECT_EQ(next, ends.back() + 1);
    }

    CString m_strSport;
    std::unique_ptr<CReportRun> m_run;
    std::unique_ptr<CDailyScheduleReport> m_report;
};

TEST_P(DailyScheduleReportTest, OneDaysGamesInTheirBlocks) {
    if (!Ready()) return;
    const std::vector<COleDateTime> days = Days();
    ASSERT_FALSE(days.empty());
    const COleDateTime day = days.front();
    const std::vector<CQBGame> games = Unplayed(day, day);
    ASSERT_GE(games.size(), 2u);

    ASSERT_EQ(Run(day, day), DailyScheduleOutcome::Printed) << m_report->GetLastError();
    EXPECT_EQ(m_run->Failures().GetSize(), 0);
    EXPECT_EQ(Cell("G1"), m_strSport.str());
    EXPECT_EQ(Cell("G2"), "Schedule for " + day.Format("%#m/%#d/%Y").str());
    EXPECT_EQ(Cell("A4"), "");  // one day: no date rows
    // The campus's headings: Team Name over three columns, Ranking last.
    const std::vector<std::string> headings = {"Team Name", "", "", "Games", "W", "L", "T", "Pts", "%",
                                               "Rating Score", "Ranking"};
    EXPECT_EQ(m_report->ColumnCount(), 13);

    CQBGames reader(&Db());
    CQBTeams teams(&Db());
    int group = 5;
    for (const CQBGame& game : games) {
        const CQBGameDescription d = reader.DescribeQBGame(&game);
        ASSERT_FALSE(game.GetPlayoff());
        const std::string heading = d.subLeague.IsEmpty()
                                        ? (d.leagueOrRound + " - " + d.divisionOrBracket).str()
                                        : (d.leagueOrRound + " :: " + d.subLeague + " - " + d.divisionOrBracket).str();
        EXPECT_EQ(Cell(7, group), heading);
        EXPECT_NE(Cell(7, group + 1).find(game.GetStartTime().Format("%#I:%M %p").str() + " - "), std::string::npos);
        for (size_t c = 0; c < headings.size(); ++c) EXPECT_EQ(Cell(int(c) + 1, group + 2), headings[c]);
        // The away team first, then the home team, with their figures.
        const long ids[] = {game.GetAwayTeamID(), game.GetHomeTeamID()};
        for (int t = 0; t < 2; ++t) {
            ASSERT_GT(teams.GetQBTeamByID(ids[t], "", ""), 0);
            const CQBTeam& team = *teams.GetAt(0);
            const int row = group + 3 + t;
            EXPECT_EQ(Cell(1, row), team.GetTeamName().str());
            EXPECT_EQ(Cell(4, row), team.GetGames() > 0 ? std::to_string(team.GetGames()) : "-");
            EXPECT_EQ(Cell(11, row), team.GetGames() > 0 ? std::to_string(team.GetRanking()) : "-");
            EXPECT_TRUE(Called("MergeCells", {"A" + std::to_string(row), "C" + std::to_string(row), "0"}));
        }
        EXPECT_TRUE(Called("SetFill", {"A" + std::to_string(group + 5), "M" + std::to_string(group + 5), "48", "1",
                                       "-4105"}));
        group += 7;
    }
    CheckPages("M");
    EXPECT_NE(m_book->books.back().savedAs.find("quorbell/SaveTest.xls"), std::string::npos);
    EXPECT_EQ(m_book->programsStarted, 1);
    EXPECT_EQ(m_book->quits, 1);
}

TEST_P(DailyScheduleReportTest, ARunOfDaysWithDateRowsAndWholePages) {
    if (!Ready()) return;
    {
        // The first day takes the next two days' games too: more than a
        // page holds.
        const std::vector<COleDateTime> before = Days();
        ASSERT_GE(before.size(), 4u);
        CQBGames games(&Db());
        for (CQBGame game : Unplayed(before[1], before[2])) {
            game.SetGameTime(before[0]);
            ASSERT_TRUE(games.Update(&game)) << games.GetLastError();
        }
    }
    const std::vector<COleDateTime> days = Days();
    ASSERT_GE(days.size(), 2u);
    const COleDateTime first = days.front(), last = days.back();
    const std::vector<CQBGame> games = Unplayed(first, last);

    ASSERT_EQ(Run(first, last), DailyScheduleOutcome::Printed) << m_report->GetLastError();
    EXPECT_EQ(Cell("G2"), "Schedule for " + first.Format("%#m/%#d/%Y").str() + " - " +
                              last.Format("%#m/%#d/%Y").str());
    // A date row before each day's games: the first on row 4.
    std::vector<int> dateRows;
    for (const COleDateTime& d : days) {
        const std::vector<int> rows = RowsWith(1, d.Format("%#m/%#d/%Y").str());
        ASSERT_EQ(rows.size(), 1u) << d.Format("%#m/%#d/%Y");
        dateRows.push_back(rows[0]);
        EXPECT_TRUE(Called("MergeCells", {"A" + std::to_string(rows[0]), "M" + std::to_string(rows[0]), "0"}));
    }
    EXPECT_EQ(dateRows.front(), 4);
    // Each game a block of seven rows, a day's first after its date row.
    const std::vector<int> ends = Separators();
    ASSERT_EQ(ends.size(), games.size());
    size_t day = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        const COleDateTime& t = games[i].GetGameTime();
        const COleDateTime d(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
        const bool firstOfDay = i == 0 || d != days[day];
        if (firstOfDay && i > 0) ++day;
        ASSERT_EQ(days[day], d);
        if (firstOfDay) EXPECT_EQ(ends[i], dateRows[day] + 7) << i;
        else EXPECT_EQ(ends[i], ends[i - 1] + 7) << i;
    }
    ASSERT_GT(ends.back(), CDailyScheduleReport::kPageRows);  // more than one page
    CheckPages("M");
    // Every page after the first starts with the sport, the days and the
    // day of its first game, unless that day's date row is on the page.
    EXPECT_TRUE(Called("SetPrintTitles", {"A1", "A3"}));
    int namedDays = 0;
    for (size_t p = 0; p < m_book->pages.size(); ++p) {
        const CRecordingWorkbook::Page& page = m_book->pages[p];
        const int first = GetCellRow(page.from.c_str());
        size_t block = 0;
        while (ends[block] < first) ++block;
        const COleDateTime& t = games[block].GetGameTime();
        const std::string dayOfGame = COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0).Format("%#m/%#d/%Y").str();
        const bool ownDateRow = std::any_of(dateRows.begin(), dateRows.end(),
                                            [&](int r) { return r >= first && r < ends[block]; });
        const auto a3 = page.cells.find("A3");
        const std::string shown = a3 == page.cells.end() ? std::string() : a3->second;
        EXPECT_EQ(shown, p == 0 || ownDateRow ? std::string() : dayOfGame) << "page " << p + 1;
        namedDays += shown.empty() ? 0 : 1;
        if (p > 0) {
            EXPECT_EQ(page.titleLast, 3);
        }
    }
    EXPECT_GT(namedDays, 0);
    EXPECT_EQ(Cell("A3"), "");
}

// A heading too long for the page is merged across the sheet and wraps
// there, its row growing; a short one keeps the title column.
TEST_P(DailyScheduleReportTest, AHeadingTooLongForThePageWrapsAcrossIt) {
    if (!Ready()) return;
    const COleDateTime day = Days().front();
    const std::vector<CQBGame> games = Unplayed(day, day);
    ASSERT_FALSE(games.empty());
    CQBGames reader(&Db());
    const CQBGameDescription d = reader.DescribeQBGame(&games.front());
    const std::string league(100, 'L');
    Exec(CVkSqlDialect::SQLColumnEscape(
             CString::Sprintf("UPDATE |s|qb_leagues|e| SET |s|league_name|e| = '%s' WHERE |s|league_name|e| = '%s'",
                              league.c_str(), CVkSqlDialect::MakeSQLSafe(d.leagueOrRound, Kind()).GetString()),
             Kind())
             .str());
    ASSERT_EQ(Run(day, day), DailyScheduleOutcome::Printed) << m_report->GetLastError();
    const std::string heading = league + (d.subLeague.IsEmpty() ? "" : " :: " + d.subLeague.str()) + " - " +
                                d.divisionOrBracket.str();
    const std::vector<int> rows = RowsWith(1, heading);
    ASSERT_FALSE(rows.empty()) << Cell(1, 5);
    const std::string row = std::to_string(rows.front());
    EXPECT_TRUE(Called("MergeCells", {"A" + row, "M" + row, "0"}));
    EXPECT_TRUE(Called("SetWrapText", {"A" + row, "M" + row, "1"}));
    EXPECT_EQ(Cell(7, rows.front() + 1).empty(), false);  // the game line stays in the title column
    EXPECT_EQ(Cell("G1"), m_strSport.str());
}

TEST_P(DailyScheduleReportTest, PlayoffPlaceholdersAndWideHeadings) {
    if (!Ready()) return;
    const COleDateTime day = Days().front();
    const std::vector<CQBGame> leagueGames = Unplayed(day, day);
    ASSERT_FALSE(leagueGames.empty());
    // Thirteen headings: with Team Name's three columns and Ranking they
    // fill sixteen.
    CStringArray headings;
    for (const char* h : {"Team Number", "Team Name", "Jersey Color", "Wins", "Losses", "Ties", "Points",
                          "Sportsmanship", "Winning Percentage", "Rating Score", "Games", "Offense:Runs For",
                          "Defense:Runs Allowed"})
        headings.Add(h);
    CQBColumnHeaders headers(&Db());
    ASSERT_TRUE(headers.ReplaceQBColumnHeaders(m_lSportID, headings)) << headers.GetLastError();
    // A final whose sides are not known yet.
    const long bracket = vktest::InsertRow(Db(), Engine().kind, "qb_brackets",
                                           {{"qb_sport_id", std::to_string(m_lSportID)},
                                            {"bracket_name", "'Spring Cup'"}});
    CQBGame final;
    final.SetQBBracketID(bracket);
    final.SetPlayoff(true);
    final.SetMatchUp("G7");
    final.SetGameTime(day);
    final.SetStartTime(COleDateTime(1899, 12, 30, 23, 0, 0));
    final.SetPlayingAreaID(leagueGames.front().GetPlayingAreaID());
    final.SetPlayoffRoundName("Finals");
    CQBGames games(&Db());
    ASSERT_GT(games.Add(&final), 0) << games.GetLastError();

    ASSERT_EQ(Run(day, day), DailyScheduleOutcome::Printed) << m_report->GetLastError();
    EXPECT_EQ(m_report->ColumnCount(), 16);
    const std::vector<int> group = RowsWith(7, "Spring Cup - Finals");
    ASSERT_EQ(group.size(), 1u);
    const int g = group[0];
    EXPECT_EQ(Cell(7, g + 1).rfind("G7: 11:00 PM - ", 0), 0u) << Cell(7, g + 1);
    EXPECT_EQ(Cell(1, g + 2), "Seed #");
    EXPECT_EQ(Cell(16, g + 2), "Ranking");
    // No team rows: the separator follows the header row.
    EXPECT_TRUE(Called("SetFill", {"A" + std::to_string(g + 3), "P" + std::to_string(g + 3), "48", "1", "-4105"}));
    // A league game's header and team row reach Ranking in P.
    EXPECT_EQ(Cell("A7"), "Team #");
    EXPECT_EQ(Cell("B7"), "Team Name");
    EXPECT_EQ(Cell("E7"), "Color");
    EXPECT_EQ(Cell("P7"), "Ranking");
    EXPECT_TRUE(Called("SetLeftBorder", {"P8", "P8", "-4105", "1", "2"}));
    EXPECT_TRUE(Called("SetNumberFormat", {"J8", "J8", "0.00"}));  // S.R.
    CheckPages("P");
}

TEST_P(DailyScheduleReportTest, NoGamesOrAFailedReadStartsNoSpreadsheet) {
    if (!Ready()) return;
    const COleDateTime before(1995, 3, 1, 0, 0, 0);
    EXPECT_EQ(Run(before, before), DailyScheduleOutcome::NoGames);
    EXPECT_EQ(m_book->programsStarted, 0);

    // A connection that is not open: the read fails.
    CDatabase closed;
    CDailyScheduleReport report(&closed);
    CReportRun run("Daily Schedule");
    const COleDateTime day = Days().front();
    EXPECT_EQ(report.Run(run, m_lSportID, m_strSport, day, day), DailyScheduleOutcome::ReadFailed);
    EXPECT_NE(report.GetLastError().Find("could not be read"), -1) << report.GetLastError();
    EXPECT_EQ(m_book->programsStarted, 0);
    EXPECT_TRUE(m_book->pages.empty());
}

VK_INSTANTIATE_DB_TEST(DailyScheduleReportTest);

} // namespace
