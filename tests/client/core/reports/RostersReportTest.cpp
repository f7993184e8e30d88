// The rosters report on the tiny sample campus, written into the recording
// stand-in: which teams a choice of the pane's lists prints (" <All>"
// standing for the level above it), a team's page with its players and
// their statistics (sums with their fractions, formulas through the sport's
// formulas, "ERR" for one that cannot be computed), the page without
// statistics, and one spreadsheet program for the whole run.
#include "tests/client/core/reports/ReportCampusFixture.h"

#include <set>

#include "data/Participants.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "client/core/scores/ResultVocabulary.h"
#include "client/core/reports/RostersReport.h"

namespace {

using vktest::CRecordingWorkbook;

TEST(RostersSelection, TheLowestEnabledListDecidesAndAllStandsForTheLevelAbove) {
    struct Case {
        long league;
        bool divisionOn;
        long division;
        bool teamOn;
        long team;
        CRostersSelection expected;
    };
    const Case cases[] = {
        {0, false, 0, false, 0, {0, 0, 0}},    // " <All>" leagues: the sport
        {7, false, 0, false, 0, {7, 0, 0}},    // a league without divisions to choose
        {7, true, 0, false, 0, {7, 0, 0}},     // " <All>" divisions: the league
        {7, true, 12, false, 0, {0, 12, 0}},   // a division without teams to choose
        {7, true, 12, true, 0, {0, 12, 0}},    // " <All>" teams: the division
        {7, true, 12, true, 40, {0, 0, 40}},   // one team
        {7, false, 12, false, 40, {7, 0, 0}},  // disabled lists do not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRostersReport::Select(c.league, c.divisionOn, c.division, c.teamOn, c.team), c.expected)
            << c.league << " " << c.division << " " << c.team;
}

class RostersReportTest : public vktest::ReportCampusTest {
protected:
    long m_lTeam = -1, m_lDivision = -1, m_lLeague = -1;

    void SetUp() override {
        ReportCampusTest::SetUp();
        if (!Ready()) return;
        m_lLeague = Long(CString::Sprintf(
            "SELECT MIN(|s|id|e|) FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld AND |s|parent_id|e| = 0", m_lSportID));
        m_lDivision = Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|qb_divisions|e| WHERE |s|qb_league_id|e| = %ld",
                                            m_lLeague));
        m_lTeam = Long(CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|qb_teams|e| WHERE |s|qb_division_id|e| = %ld",
                                        m_lDivision));
        ASSERT_GT(m_lTeam, 0);
    }

    // A condition on a division's league column: the league or one of its
    // sub-leagues.
    CString LeagueDivisions(const char* column) {
        return CString::Sprintf("(%s = %ld OR %s IN (SELECT |s|id|e| FROM |s|qb_leagues|e| WHERE |s|parent_id|e| = %ld))",
                                column, m_lLeague, column, m_lLeague);
    }
    // The team's roster players, by last name and first name.
    std::vector<CParticipant> Players(long lTeamID) {
        std::vector<CParticipant> players;
        CQBRosters rosters;
        CParticipants participants;
        EXPECT_GE(rosters.GetTeamRoster(lTeamID, "", false), 0);
        for (int i = 0; i < rosters.GetSize(); ++i)
            if (participants.GetParticipantByID(rosters.GetAt(i)->GetParticipantID(), "", "") > 0)
                players.push_back(*participants.GetAt(0));
        return players;
    }
    // The first row of the last workbook whose name cell holds the name.
    int RowOf(const CString& strName) {
        for (int row = 3; row < 60; ++row)
            if (m_book->Cell(6, GetCellName(2, row).str()) == strName.str()) return row;
        return -1;
    }
    // The book's calls of a name, as "arg1 arg2 ...".
    std::vector<std::string> Calls(const std::string& name, const CRecordingWorkbook::Book* = nullptr) {
        std::vector<std::string> out;
        for (const auto& call : m_book->CallsOf(name)) {
            std::string text;
            for (const std::string& a : call.args) text += (text.empty() ? "" : " ") + a;
            out.push_back(text);
        }
        return out;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

TEST_P(RostersReportTest, ListsOfThePaneNarrowLevelByLevel) {
    std::vector<CIdEntry> leagues, divisions, teams;
    CString error;
    ASSERT_TRUE(CRostersReport::ListLeagues(m_lSportID, leagues, error)) << error;
    ASSERT_GE(leagues.size(), 2u);
    EXPECT_EQ(leagues.front(), (CIdEntry{" <All>", 0}));
    ASSERT_TRUE(CRostersReport::ListDivisions(m_lLeague, divisions, error)) << error;
    ASSERT_GE(divisions.size(), 2u);
    EXPECT_EQ(divisions.front(), (CIdEntry{" <All>", 0}));
    EXPECT_NE(CChoiceLists::IndexOfID(divisions, m_lDivision), -1);
    ASSERT_TRUE(CRostersReport::ListTeams(m_lDivision, teams, error)) << error;
    EXPECT_EQ(teams.front(), (CIdEntry{" <All>", 0}));
    EXPECT_EQ(static_cast<long>(teams.size()) - 1,
              Long(CString::Sprintf("SELECT COUNT(*) FROM |s|qb_teams|e| WHERE |s|qb_division_id|e| = %ld", m_lDivision)));
    for (size_t i = 2; i < teams.size(); ++i) EXPECT_LE(CompareListText(teams[i - 1].text, teams[i].text), 0);

    // A league whose divisions are not scheduled offers none, not even " <All>".
    Sql("UPDATE |s|qb_divisions|e| SET |s|scheduled|e| = 0 WHERE " + LeagueDivisions("|s|qb_league_id|e|"));
    ASSERT_TRUE(CRostersReport::ListDivisions(m_lLeague, divisions, error)) << error;
    EXPECT_TRUE(divisions.empty());
}

TEST_P(RostersReportTest, ATeamsPageWithItsPlayersStatisticsFractionsKept) {
    CQBStatistics definitions;
    CQBStatistic broken;
    broken.SetQBSportID(m_lSportID);
    broken.SetStatName("Broken");
    broken.SetFormula("[Nope]*2");
    ASSERT_GT(definitions.Add(&broken), 0) << definitions.GetLastError();

    const std::vector<CParticipant> players = Players(m_lTeam);
    ASSERT_GE(players.size(), 2u);
    EmptyStatistics();
    AddStatistics(m_lTeam, players[0].GetID(), 900001, {{"points", 2.5}, {"assists", 1}, {"steals", 0}});
    AddStatistics(m_lTeam, players[0].GetID(), 900002, {{"points", 1}, {"assists", 2}, {"steals", 0.25}});
    // The same player's games for another team are not this team's.
    AddStatistics(m_lTeam + 1, players[0].GetID(), 900003, {{"points", 40}});

    CRostersReport report(m_lSportID, true);
    report.SetToday(COleDateTime(2026, 3, 7, 0, 0, 0));
    CReportRun run("Rosters");
    CRostersSelection one;
    one.teamID = m_lTeam;
    ASSERT_EQ(report.Print(run, one), CRostersReport::Result::Ran);
    EXPECT_EQ(run.Failures().GetSize(), 0) << run.Outcome("").str();
    CQBTeams teams;
    const CString teamName = teams.GetTeamNameByID(m_lTeam);

    ASSERT_EQ(m_book->pages.size(), 1u);
    const auto cell = [&](const char* name) { return m_book->Cell(6, name); };
    EXPECT_EQ(cell("A1"), (teamName + " Roster as of 3/7/2026").str());
    EXPECT_EQ(cell("A2"), "Member #");
    EXPECT_EQ(cell("B2"), "Name");
    EXPECT_EQ(cell("C2"), "Games");
    // The statistics in the order they were defined.
    const char* const headings[] = {"Points", "Assists", "Steals", "Scoring", "Double Points", "Broken"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m_book->Cell(6, GetCellName(4 + i, 2).str()), headings[i]);

    const int first = RowOf(players[0].GetFullName());
    ASSERT_GT(first, 0);
    const auto at = [&](int column, int row) { return m_book->Cell(6, GetCellName(column, row).str()); };
    EXPECT_EQ(at(1, first), "........." + players[0].GetMemberIDLastFour().str());
    EXPECT_EQ(at(3, first), "2");
    EXPECT_EQ(at(4, first), "3.5");     // points 2.5 + 1
    EXPECT_EQ(at(5, first), "3");       // assists
    EXPECT_EQ(at(6, first), "0.25");    // steals
    EXPECT_EQ(at(7, first), "6.500");   // [Points]+[Assists]
    EXPECT_EQ(at(8, first), "7.000");   // [Points]*2
    EXPECT_EQ(at(9, first), "ERR");
    const int second = RowOf(players[1].GetFullName());
    ASSERT_GT(second, 0);
    EXPECT_EQ(at(3, second), "0");
    EXPECT_EQ(at(4, second), "0");
    EXPECT_EQ(at(7, second), "0.000");

    // Every player a row, by name; the page landscape over A to P.
    const int last = 2 + static_cast<int>(players.size());
    for (size_t i = 0; i < players.size(); ++i)
        EXPECT_EQ(at(2, 3 + static_cast<int>(i)), players[i].GetFullName().str());
    EXPECT_TRUE(Has(Calls("SetNumberFormat"), "G3 G100 0.000"));
    EXPECT_FALSE(Has(Calls("SetNumberFormat"), "D3 D100 0.000"));
    EXPECT_TRUE(Has(Calls("MergeCells"), "A1 P1 0"));
    EXPECT_TRUE(Has(Calls("SetOrientation"), "2"));
    EXPECT_EQ(m_book->pages[0].from, "A1");
    EXPECT_EQ(m_book->pages[0].to, GetCellName(16, last + 1).str());
    EXPECT_TRUE(m_book->pages[0].fit);
    EXPECT_EQ(m_book->books.back().savedAs, (m_dataHome / "quorbell" / "SaveTest.xls").string());
    EXPECT_EQ(m_book->quits, 1);
}

TEST_P(RostersReportTest, AllNarrowsToTheChosenLevelWithOneProgramForEveryTeam) {
    // A second league of the sport takes one division.
    CQBLeagues leagues;
    CQBLeague other;
    other.SetQBSportID(m_lSportID);
    other.SetLeagueName("Other League");
    const long otherID = leagues.Add(&other);
    ASSERT_GT(otherID, 0) << leagues.GetLastError();
    Sql(CString::Sprintf("UPDATE |s|qb_divisions|e| SET |s|qb_league_id|e| = %ld WHERE |s|id|e| = %ld", otherID,
                         Long("SELECT MAX(|s|id|e|) FROM |s|qb_divisions|e| WHERE " +
                              LeagueDivisions("|s|qb_league_id|e|"))));
    struct Case {
        CRostersSelection selection;
        CString teamsFilter;  // the teams expected, by a condition on t and d
    };
    const Case cases[] = {
        {CRostersReport::Select(m_lLeague, true, 0, false, 0),
         LeagueDivisions("d.|s|qb_league_id|e|")},
        {CRostersReport::Select(m_lLeague, true, m_lDivision, true, 0),
         CString::Sprintf("d.|s|id|e| = %ld", m_lDivision)},
        {CRostersReport::Select(0, false, 0, false, 0), CString::Sprintf("l.|s|qb_sport_id|e| = %ld", m_lSportID)},
    };
    for (const Case& c : cases) {
        CRostersReport report(m_lSportID, false);
        CReportRun run("Rosters");
        ASSERT_EQ(report.Print(run, c.selection), CRostersReport::Result::Ran);
        EXPECT_EQ(run.Failures().GetSize(), 0) << run.Outcome("").str();
        const long expected = Long(
            "SELECT COUNT(*) FROM |s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| = d.|s|id|e| "
            "INNER JOIN |s|qb_leagues|e| l ON d.|s|qb_league_id|e| = l.|s|id|e| WHERE " + c.teamsFilter);
        ASSERT_GT(expected, 0);
        EXPECT_EQ(static_cast<long>(m_book->books.size()), expected) << c.teamsFilter.str();
        EXPECT_EQ(static_cast<long>(m_book->pages.size()), expected);
        EXPECT_EQ(m_book->programsStarted, 1);
        EXPECT_EQ(m_book->quits, 1);
        // One page per team.
        std::set<std::string> titles;
        for (const auto& book : m_book->books) titles.insert(CRecordingWorkbook::CellOf(book, 6, "A1"));
        EXPECT_EQ(static_cast<long>(titles.size()), expected);
    }
    // The whole sport is more than one league.
    EXPECT_GT(TeamsOfSport(m_lSportID),
              Long("SELECT COUNT(*) FROM |s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| = "
                   "d.|s|id|e| WHERE " + LeagueDivisions("d.|s|qb_league_id|e|")));
}

TEST_P(RostersReportTest, WithoutStatisticsAPortraitPageAndMissingPlayersLeftOut) {
    // One player of the team is no longer a participant.
    std::vector<CParticipant> players = Players(m_lTeam);
    ASSERT_GE(players.size(), 2u);
    Sql(CString::Sprintf("DELETE FROM |s|participants|e| WHERE |s|id|e| = %ld", players[0].GetID()));
    // Another team has no player at all.
    const long empty = m_lTeam + 1;
    Sql(CString::Sprintf("DELETE FROM |s|qb_rosters|e| WHERE |s|qb_team_id|e| = %ld", empty));

    for (long team : {m_lTeam, empty}) {
        CRostersReport report(m_lSportID, false);  // the roster dialog's way
        CReportRun run("Roster");
        ASSERT_EQ(report.Print(run, CRostersSelection{0, 0, team}), CRostersReport::Result::Ran);
        EXPECT_EQ(run.Failures().GetSize(), 0) << run.Outcome("").str();
        ASSERT_EQ(m_book->pages.size(), 1u);
        EXPECT_EQ(m_book->Cell(6, "C2"), "");
        EXPECT_TRUE(Has(Calls("MergeCells"), "A1 K1 0"));
        EXPECT_TRUE(Has(Calls("SetOrientation"), "1"));
        const int rows = team == empty ? 0 : static_cast<int>(players.size()) - 1;
        EXPECT_EQ(m_book->pages[0].to, GetCellName(11, 3 + rows).str());
        if (team == empty) EXPECT_EQ(m_book->Cell(6, "A3"), "No Players found.");
        else EXPECT_EQ(m_book->Cell(6, "B3"), players[1].GetFullName().str());
    }
}

TEST_P(RostersReportTest, NoTeamsStartsNothingAndATemplateThatFailsEndsTheRun) {
    {
        CRostersReport report(m_lSportID, true);
        CReportRun run("Rosters");
        EXPECT_EQ(report.Print(run, CRostersSelection{0, 0, 99999999}), CRostersReport::Result::NoTeams);
        EXPECT_EQ(m_book->programsStarted, 0);
    }
    CRostersReport report(m_lSportID, true);
    CReportRun run("Rosters");
    m_book->failing = {"Open"};
    EXPECT_EQ(report.Print(run, CRostersSelection{m_lLeague, 0, 0}), CRostersReport::Result::Ran);
    ASSERT_EQ(run.Failures().GetSize(), 1);
    EXPECT_EQ(run.Failures().GetAt(0), "Open failed");
    // The first team stopped the run.
    EXPECT_EQ(m_book->CallsOf("Open").size(), 1u);
    EXPECT_EQ(run.PrintedCount(), 0);
}

VK_INSTANTIATE_DB_TEST(RostersReportTest);

}  // namespace
