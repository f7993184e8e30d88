// The statistical leaders on the tiny sample campus, computed in memory and
// written into the recording stand-in: the order of a list (highest or
// lowest first whatever the stored sort text, ties in participant order,
// per game, formulas), the page headings and breaks as the blocks fill the
// pages, and the choices the pane stores. The shared calculations table is
// left alone.
#include "tests/client/core/reports/ReportCampusFixture.h"

#include "data/Calculations.h"
#include "data/Participants.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "client/core/reports/LeadersReport.h"
#include "data/QBTeams.h"

#include <algorithm>
#include <map>

namespace {

using vktest::CRecordingWorkbook;

class LeadersReportTest : public vktest::ReportCampusTest {
protected:
    std::vector<long> m_players;  // twelve participants, by id
    long m_lTeam = -1, m_lOtherTeam = -1;
    CString m_strSportName;

    void SetUp() override {
        ReportCampusTest::SetUp();
        if (!Ready()) return;
        CQBSports sports;
        ASSERT_GT(sports.GetQBSportByID(m_lSportID, "", ""), 0);
        m_strSportName = sports.GetAt(0)->GetSportName();
        const CString teams = CString::Sprintf(
            "FROM |s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| = d.|s|id|e| INNER JOIN "
            "|s|qb_leagues|e| l ON d.|s|qb_league_id|e| = l.|s|id|e| WHERE l.|s|qb_sport_id|e| = %ld",
            m_lSportID);
        m_lTeam = Long("SELECT MIN(t.|s|id|e|) " + teams);
        m_lOtherTeam = Long("SELECT MAX(t.|s|id|e|) " + teams);
        CParticipants participants;
        ASSERT_GE(participants.Select("id", "", "|s|id|e|"), 12);
        for (int i = 0; i < 12; ++i) m_players.push_back(participants.GetAt(i)->GetID());

        // Points: 5, 9 (in two games), 7, 7, then 1 to 8; assists only for
        // the fifth player (20).
        EmptyStatistics();
        const double points[12] = {5, 4.5, 7, 7, 1, 2, 3, 4, 5, 6, 7, 8};
        for (int i = 0; i < 12; ++i) {
            const long team = i % 2 ? m_lOtherTeam : m_lTeam;
            AddStatistics(team, m_players[i], 800001, {{"points", points[i]}, {"assists", i == 4 ? 20 : 0}});
        }
        AddStatistics(m_lOtherTeam, m_players[1], 800002, {{"points", 4.5}});
    }

    CQBStatistic Statistic(const char* name) {
        CQBStatistics table;
        EXPECT_GT(table.GetQBStatisticsByQBSportID(m_lSportID, "", "", ""), 0);
        for (int i = 0; i < table.GetSize(); ++i)
            if (table.GetAt(i)->GetStatName() == name) return *table.GetAt(i);
        ADD_FAILURE() << name;
        return CQBStatistic();
    }
    // The players' positions in m_players, in the order of the lines.
    std::vector<int> Order(const std::vector<CLeaderLine>& lines) {
        std::vector<int> order;
        for (const CLeaderLine& line : lines)
            order.push_back(static_cast<int>(std::find(m_players.begin(), m_players.end(), line.participantID) -
                                             m_players.begin()));
        return order;
    }
    // Chooses which statistics print and how: name -> Other ("" for not printed).
    void Choose(const std::map<std::string, std::string>& chosen) {
        std::vector<CQBStatistic> statistics;
        CString error;
        ASSERT_TRUE(CLeadersReport::LoadStatistics(m_lSportID, statistics, error)) << error;
        std::vector<CLeadersChoice> choices;
        for (const CQBStatistic& s : statistics) {
            const auto it = chosen.find(s.GetStatName().str());
            choices.push_back({s.GetID(), it != chosen.end(), it != chosen.end() ? CString(it->second) : s.GetOther(),
                               "DESC"});
        }
        ASSERT_TRUE(CLeadersReport::StoreChoices(choices, error)) << error;
    }
};

TEST_P(LeadersReportTest, LeadersInTheStatisticsDirectionTiesInParticipantOrder) {
    CLeadersReport report(m_lSportID, m_strSportName);
    CString error;
    ASSERT_TRUE(report.Load(error)) << error;
    CQBStatistic points = Statistic("Points");
    struct Case {
        const char* sort;
        bool perGame;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"DESC", false, {1, 11, 2, 3, 10, 9, 0, 8, 7, 6}},
        {" desc ", false, {1, 11, 2, 3, 10, 9, 0, 8, 7, 6}},
        {"ASC", false, {4, 5, 6, 7, 0, 8, 9, 2, 3, 10}},
        // Any other text lists the lowest first; it never reaches a statement.
        {"DESC; DROP TABLE qb_teams", false, {4, 5, 6, 7, 0, 8, 9, 2, 3, 10}},
        {"", false, {4, 5, 6, 7, 0, 8, 9, 2, 3, 10}},
        {"DESC", true, {11, 2, 3, 10, 9, 0, 8, 1, 7, 6}},
    };
    for (const Case& c : cases) {
        points.SetSort(c.sort);
        const std::vector<CLeaderLine> lines = report.Leaders(points, c.perGame);
        EXPECT_EQ(Order(lines), c.order) << c.sort << " " << c.perGame;
    }
    points.SetSort("DESC");
    std::vector<CLeaderLine> lines = report.Leaders(points, false);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].games, 2);
    EXPECT_DOUBLE_EQ(lines[0].value, 9.0);
    EXPECT_EQ(lines[0].team, CQBTeams().GetTeamNameByID(m_lOtherTeam));
    lines = report.Leaders(points, true);
    EXPECT_DOUBLE_EQ(lines[7].value, 4.5);

    // A formula over the sums: [Points]+[Assists].
    lines = report.Leaders(Statistic("Scoring"), false);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Order(lines).front(), 4);
    EXPECT_DOUBLE_EQ(lines.front().value, 21.0);
    EXPECT_TRUE(lines.front().formula);

    // A player no longer among the participants keeps the line.
    Sql(CString::Sprintf("DELETE FROM |s|participants|e| WHERE |s|id|e| = %ld", m_players[1]));
    CLeadersReport again(m_lSportID, m_strSportName);
    ASSERT_TRUE(again.Load(error)) << error;
    lines = again.Leaders(points, false);
    EXPECT_EQ(lines[0].name, "Member not found in database.");
    CParticipants participants;
    ASSERT_GT(participants.GetParticipantByID(m_players[11], "", ""), 0);
    EXPECT_EQ(lines[1].name, participants.GetAt(0)->GetFullName());
}

TEST_P(LeadersReportTest, PagesBreakBeforeTheBlocksCrossAMultipleOfFour) {
    struct Case {
        std::map<std::string, std::string> chosen;
        std::vector<int> headings;  // rows of the page headings
        int last;                   // the last row of the print area
    };
    const Case cases[] = {
        // 2 + 2 blocks fill page 1; Steals and Scoring go to page 2.
        {{{"Points", "Both"}, {"Assists", "Both"}, {"Steals", "Total"}, {"Scoring", "Total"}}, {1, 54}, 81},
        // 1 + 2 blocks: Steals' two would make five, so page 2 starts with them.
        {{{"Points", "Total"}, {"Assists", "Both"}, {"Steals", "Both"}, {"Scoring", "Total"}}, {1, 41}, 81},
    };
    for (const Case& c : cases) {
        Choose(c.chosen);
        CLeadersReport report(m_lSportID, m_strSportName);
        report.SetToday(COleDateTime(2026, 3, 7, 0, 0, 0));
        CReportRun run("Statistical Leaders");
        report.Print(run);
        EXPECT_EQ(run.Failures().GetSize(), 0) << run.Outcome("").str();
        const auto at = [&](int column, int row) { return m_book->Cell(6, GetCellName(column, row).str()); };
        const std::string heading = (m_strSportName + " Statistical Leaders as of 3/7/2026").str();
        std::vector<int> headings;
        for (int row = 1; row <= c.last; ++row)
            if (at(1, row) == heading) headings.push_back(row);
        EXPECT_EQ(headings, c.headings);
        for (size_t p = 0; p < headings.size(); ++p)
            EXPECT_EQ(at(4, headings[p] + 1), "Page " + std::to_string(p + 1));
        // The breaks above every page but the first.
        std::vector<std::string> breaks;
        for (const auto& call : m_book->CallsOf("SetRangeProperty")) breaks.push_back(call.args[0] + call.args[1]);
        EXPECT_EQ(breaks, (std::vector<std::string>{"A" + std::to_string(c.headings[1]) + "D" +
                                                    std::to_string(c.headings[1])}));
        // Width fitted, height free; both pages printed.
        ASSERT_EQ(m_book->pages.size(), 1u);
        const CRecordingWorkbook::Page& page = m_book->pages[0];
        EXPECT_EQ(page.to, "D" + std::to_string(c.last));
        EXPECT_TRUE(page.fit);
        EXPECT_EQ(page.tall, 0);
        EXPECT_EQ(page.wide, 1);
        EXPECT_EQ(page.first, 1);
        EXPECT_EQ(page.last, 2);
    }
    // The first case's blocks: titles, headings, ten rows each.
    Choose(cases[0].chosen);
    CLeadersReport report(m_lSportID, m_strSportName);
    CReportRun run("Statistical Leaders");
    report.Print(run);
    const auto at = [&](int column, int row) { return m_book->Cell(6, GetCellName(column, row).str()); };
    EXPECT_EQ(at(1, 3), "Points Leaders");
    EXPECT_EQ(at(1, 4), "Player Name");
    EXPECT_EQ(at(2, 4), "Team");
    EXPECT_EQ(at(3, 4), "# Games");
    EXPECT_EQ(at(4, 4), "Points");
    EXPECT_EQ(at(3, 5), "2");
    EXPECT_EQ(at(4, 5), "9.00");
    EXPECT_EQ(at(4, 14), "3.00");  // the tenth
    EXPECT_EQ(at(1, 15), "");
    EXPECT_EQ(at(1, 16), "Points/game Leaders");
    EXPECT_EQ(at(4, 18), "8.00");
    EXPECT_EQ(at(1, 29), "Assists Leaders");
    EXPECT_EQ(at(1, 42), "Assists/game Leaders");
    EXPECT_EQ(at(1, 56), "Steals Leaders");
    EXPECT_EQ(at(1, 69), "Scoring Leaders");
    EXPECT_EQ(at(4, 71), "21.000");
    EXPECT_EQ(m_book->programsStarted, 1);
    EXPECT_EQ(m_book->quits, 1);
}

TEST_P(LeadersReportTest, LongNamesWrapAndTheirRowsMoveThePageBreaks) {
    // The three leading scorers with the longest names: their rows grow,
    // so the Points blocks fill page 1 and the Assists blocks go to page 2.
    std::string longName;
    while (longName.size() < 95) longName += "Word" + std::to_string(longName.size()) + " ";
    longName.resize(100, 'w');
    for (const int player : {1, 11, 2})
        Sql(CString::Sprintf("UPDATE |s|participants|e| SET |s|last_name|e| = '%s' WHERE |s|id|e| = %ld",
                             longName.c_str(), m_players[static_cast<size_t>(player)]));
    Choose({{"Points", "Both"}, {"Assists", "Both"}});
    CLeadersReport report(m_lSportID, m_strSportName);
    CReportRun run("Statistical Leaders");
    report.Print(run);
    EXPECT_EQ(run.Failures().GetSize(), 0) << run.Outcome("").str();
    const auto at = [&](int column, int row) { return m_book->Cell(6, GetCellName(column, row).str()); };
    EXPECT_EQ(at(1, 3), "Points Leaders");
    EXPECT_EQ(at(1, 5).rfind(longName + ", ", 0), 0u);
    EXPECT_EQ(at(1, 16), "Points/game Leaders");
    const std::string heading = at(1, 1);
    EXPECT_EQ(at(1, 28), heading);
    EXPECT_EQ(at(4, 29), "Page 2");
    EXPECT_EQ(at(1, 30), "Assists Leaders");
    std::vector<std::string> breaks;
    for (const auto& call : m_book->CallsOf("SetRangeProperty")) breaks.push_back(call.args[0] + call.args[1]);
    EXPECT_EQ(breaks, std::vector<std::string>{"A28D28"});
    // The long names wrap, their rows higher than the others.
    std::map<std::string, double> heights;
    for (const auto& call : m_book->CallsOf("SetRowHeight")) heights[call.args[0]] = std::stod(call.args[1]);
    EXPECT_GT(heights["A5"], 3 * heights["A8"]);
    EXPECT_DOUBLE_EQ(heights["A8"], 12.75);
    std::vector<std::string> wrapped;
    for (const auto& call : m_book->CallsOf("SetWrapText"))
        if (call.args[2] == "1") wrapped.push_back(call.args[0]);
    // Per game they rank first, second and eighth; their assists tie at 0
    // in participant order.
    EXPECT_EQ(wrapped,
              (std::vector<std::string>{"A5", "A6", "A7", "A18", "A19", "A25", "A34", "A35", "A47", "A48"}));
    ASSERT_EQ(m_book->pages.size(), 1u);
    EXPECT_EQ(m_book->pages[0].last, 2);

    // Every player's names that long: the block is longer than a page and
    // goes on under the next page's heading, with its title and headings.
    for (const long player : m_players)
        Sql(CString::Sprintf("UPDATE |s|participants|e| SET |s|last_name|e| = '%s', |s|first_name|e| = '%s' WHERE "
                             "|s|id|e| = %ld",
                             longName.c_str(), longName.c_str(), player));
    Choose({{"Points", "Total"}});
    CLeadersReport longer(m_lSportID, m_strSportName);
    CReportRun again("Statistical Leaders");
    longer.Print(again);
    std::vector<int> headings, titles;
    for (int row = 1; row <= 40; ++row) {
        if (at(1, row) == heading) headings.push_back(row);
        if (at(1, row) == "Points Leaders") titles.push_back(row);
    }
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(titles, (std::vector<int>{3, headings[1] + 2}));
    EXPECT_EQ(at(1, headings[1] + 3), "Player Name");
    EXPECT_EQ(at(1, headings[1] + 4).rfind(longName + ", ", 0), 0u);
    // Ten players in all, the page's rows before the break.
    int listed = 0;
    for (int row = 1; row <= 40; ++row) listed += at(1, row).rfind(longName + ", ", 0) == 0;
    EXPECT_EQ(listed, 10);
    ASSERT_EQ(m_book->pages.size(), 1u);
    EXPECT_EQ(m_book->pages[0].last, 2);
}

TEST_P(LeadersReportTest, ChoicesStoredAndTheCalculationsTableLeftAlone) {
    // Another program's rows in the shared work table.
    CCalculations work(&Db());
    work.SetRunKey("another program");
    CCalculation row;
    row.SetString1("kept");
    ASSERT_GT(work.Add(&row), 0) << work.GetLastError();

    std::vector<CQBStatistic> statistics;
    CString error;
    ASSERT_TRUE(CLeadersReport::LoadStatistics(m_lSportID, statistics, error)) << error;
    ASSERT_GE(statistics.size(), 2u);
    std::vector<CLeadersChoice> choices = {{statistics[0].GetID(), false, "Per Game", "ASC"},
                                           {statistics[1].GetID(), true, "Both", "DESC"},
                                           {99999999, true, "Total", "DESC"}};  // gone: passed over
    ASSERT_TRUE(CLeadersReport::StoreChoices(choices, error)) << error;
    ASSERT_TRUE(CLeadersReport::LoadStatistics(m_lSportID, statistics, error)) << error;
    EXPECT_FALSE(statistics[0].GetPrint());
    EXPECT_EQ(statistics[0].GetOther(), "Per Game");
    EXPECT_EQ(statistics[0].GetSort(), "ASC");
    EXPECT_TRUE(statistics[1].GetPrint());
    EXPECT_EQ(statistics[1].GetOther(), "Both");

    CLeadersReport report(m_lSportID, m_strSportName);
    CReportRun run("Statistical Leaders");
    report.Print(run);
    EXPECT_EQ(run.PrintedCount(), 1);
    EXPECT_EQ(Count("calculations"), 1);

    // Nothing chosen: nothing started, nothing printed.
    Choose({});
    CLeadersReport none(m_lSportID, m_strSportName);
    CReportRun empty("Statistical Leaders");
    none.Print(empty);
    EXPECT_EQ(m_book->programsStarted, 0);
    EXPECT_EQ(empty.Outcome(""), "Nothing was printed.");
}

VK_INSTANTIATE_DB_TEST(LeadersReportTest);

}  // namespace
