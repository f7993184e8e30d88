// A whole league season through the table classes, on each engine: a term
// and a sport with statistics definitions and its statistics table, a
// league with a sub-league, two divisions with days of play, teams and
// rosters; a table of games of every kind entered, checked against the
// standings it must give, taken back to the starting values; the league
// ranked; player statistics stored and summed; the league deleted, leaving
// nothing that names a row that is gone.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "data/Consistency.h"
#include "data/QBDayOfPlays.h"
#include "data/QBRosters.h"
#include "data/QBStatistics.h"
#include "data/SportStatistics.h"
#include "tests/data/StandingsFixture.h"
#include "tests/common/TableTest.h"

namespace {

using vktest::LoadTeam;

// Teams of the scenario: N1 to N4 in the league's division, S1 to S4 in
// the sub-league's.
enum Team { N1, N2, N3, N4, S1, S2, S3, S4, kTeams };
const char* const kTeamNames[kTeams] = {"N1", "N2", "N3", "N4", "S1", "S2", "S3", "S4"};

struct GameRow {
    Team home, away;
    const char* result;
    int homeScore, awayScore;
    const char* round;  // a playoff round, or nullptr
    std::vector<int> homeSets = {}, awaySets = {};
};

// One game of every kind. A side that forfeits or does not show has no
// sportsmanship rating; every other side is rated 4 at home, 3 away.
const GameRow kGames[] = {
    {N1, N2, "3-1", 3, 1, nullptr},
    {N3, N4, "2-2 Tie", 2, 2, nullptr},
    {N1, N3, "1-1 Both Win", 1, 1, nullptr},
    {N2, N4, "2-0 F", 2, 0, nullptr},
    {N3, N2, "0-0 DF", 0, 0, nullptr},
    {S1, S2, "2-0 NS", 2, 0, nullptr},
    {S3, S4, "0-0 DNS", 0, 0, nullptr},
    {S1, S3, "2-1", 2, 1, nullptr, {15, 12, 15}, {10, 15, 8}},
    {N1, S4, "2-0", 2, 0, "Play In"},
    {N4, S2, "1-0", 1, 0, "Round 2"},
    {N1, S1, "3-2", 3, 2, "Quarterfinals"},
    {S1, N2, "1-0", 1, 0, "Semifinals"},
    {N1, S1, "4-3", 4, 3, "Finals"},
    {S3, N1, "2-1", 2, 1, "Championship"},
    {N1, S3, "5-0", 5, 0, "Championship(2)"},
    {N4, N2, "0-0 Rain Out/Cancelled", 0, 0, nullptr},
};

// The standings the games give: games, wins, losses, ties, forfeits,
// no-shows, points, win bonus, misc bonus, offense bonus, points scored.
struct Standing {
    int games, wins, losses, ties, forfiets, no_shows, points, win_bonus, misc_bonus, offense_bonus, points_scored;
};
const Standing kStandings[kTeams] = {
    /* N1 */ {7, 6, 1, 0, 0, 0, 18, 10 + 10 + 10 + 35 + 60 + 60, 0, 0, 3 + 1 + 2 + 3 + 4 + 1 + 5},
    /* N2 */ {4, 1, 3, 0, 1, 0, 3, 10, 5, 0, 1 + 2 + 0 + 0},
    /* N3 */ {3, 1, 1, 1, 1, 0, 4, 5 + 10, 5, 0, 2 + 1 + 0},
    /* N4 */ {3, 1, 1, 1, 1, 0, 4, 5 + 15, 5, 0, 2 + 0 + 1},
    /* S1 */ {5, 3, 2, 0, 0, 0, 9, 10 + 10 + 45, 0, 10, 2 + 42 + 2 + 1 + 3},
    /* S2 */ {2, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0},
    /* S3 */ {4, 1, 3, 0, 0, 1, 3, 60, 0, 5, 0 + 33 + 2 + 0},
    /* S4 */ {2, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0},
};

class LeagueScenarioTest : public vktest::TableTest {
protected:
    long Insert(const std::string& table, const vktest::ColumnValues& values) {
        return vktest::InsertRow(Db(), Engine().kind, table, values);
    }
    static std::string N(long v) { return std::to_string(v); }

    long AddLeague(const char* name, long parent) {
        CQBLeagues leagues(&Db());
        CQBLeague league;
        league.SetQBSportID(m_sport);
        league.SetLeagueName(name);
        league.SetParentID(parent);
        const long id = leagues.Add(&league);
        EXPECT_GT(id, 0) << leagues.GetLastError();
        return id;
    }
    // A division of four teams on its own day of play; its teams' ids are
    // appended to m_teams.
    long AddDivision(long league, const char* name, const char* weekday) {
        CQBDayOfPlays days(&Db());
        CQBDayOfPlay day;
        day.SetQBSportID(m_sport);
        day.SetDOPName(weekday);
        day.SetGameSets(3);
        day.SetStartDate(COleDateTime(2026, 1, 5, 0, 0, 0));
        weekday == std::string("Monday") ? day.SetMonday(true) : day.SetWednesday(true);
        const long dop = days.Add(&day);
        EXPECT_GT(dop, 0) << days.GetLastError();
        CQBDOPDates dates(&Db());
        for (int i = 0; i < 3; ++i) {
            CQBDOPDate date;
            date.SetQBDayOfPlayID(dop);
            date.SetDate(COleDateTime(2026, 1, 5 + 7 * i, 0, 0, 0));
            date.SetIndex(i);
            EXPECT_GT(dates.Add(&date), 0) << dates.GetLastError();
        }
        CQBDivisions divisions(&Db());
        CQBDivision division;
        division.SetQBLeagueID(league);
        division.SetQBDayOfPlayID(dop);
        division.SetDivisionName(name);
        division.SetNumberOfTeams(4);
        const long id = divisions.Add(&division);
        EXPECT_GT(id, 0) << divisions.GetLastError();
        CQBTeams teams(&Db());
        EXPECT_EQ(teams.GetQBTeamsByQBDivisionID(id, "", "|s|team_number|e|", ""), 4);
        for (int i = 0; i < teams.GetSize(); ++i) {
            CQBTeam team = *teams.GetAt(i);
            team.SetTeamName(kTeamNames[m_teams.size()]);
            EXPECT_TRUE(teams.Update(&team)) << teams.GetLastError();
            m_teams.push_back(team.GetID());
        }
        return id;
    }

    CQBGame Game(const GameRow& row) const {
        CQBGame game = vktest::MakeGame(m_teams[row.home], m_teams[row.away], row.result, row.homeScore, row.awayScore);
        const CString result = row.result;
        const bool dbl = result.Find("D") >= 0, lost = result.Find("F") >= 0 || result.Find("S") >= 0;
        game.SetHomeSportsmanship(dbl ? kQBNoSportsmanship : 4.0);
        game.SetAwaySportsmanship(lost ? kQBNoSportsmanship : 3.0);
        if (!row.homeSets.empty()) {
            game.SetNumberOfSets(static_cast<int>(row.homeSets.size()));
            for (size_t i = 0; i < row.homeSets.size(); ++i) {
                game.SetHomeSet(static_cast<int>(i) + 1, row.homeSets[i]);
                game.SetAwaySet(static_cast<int>(i) + 1, row.awaySets[i]);
            }
        }
        if (row.round) {
            game.SetPlayoff(true);
            game.SetQBBracketID(m_bracket);
            game.SetPlayoffRoundName(row.round);
            game.SetMatchUp(row.round);
        } else {
            game.SetQBLeagueID(m_league);
        }
        return game;
    }

    void RankLeague() {
        CQBLeagues leagues(&Db());
        ASSERT_EQ(leagues.GetQBLeagueByID(m_league, "", ""), 1);
        leagues.GetAt(0)->RankQBTeams(&Db());
    }

    // Nothing in the database names a row that does not exist.
    void CheckConsistency() {
        std::vector<VkOrphan> orphans;
        CString error;
        EXPECT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
        for (const VkOrphan& orphan : orphans) ADD_FAILURE() << VkOrphanText(orphan);
    }

    long m_term = -1, m_sport = -1, m_league = -1, m_sub = -1, m_bracket = -1;
    std::vector<long> m_teams;
    std::vector<long> m_participants;
};

TEST_P(LeagueScenarioTest, ASeasonFromStartToDeletion) {
    // Term and sport, with statistics definitions and the sport's table.
    m_term = Insert("terms", {{"term_name", "'Fall 2026'"}});
    m_sport = Insert("qb_sports", {{"term_id", N(m_term)}, {"sport_name", "'Soccer'"}, {"statistics", "1"}});
    const CString table = StatisticsTableName(m_sport);
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("statistics_table") + " = '" + table.str() + "' WHERE " + Q("id") +
         " = " + N(m_sport));
    {
        CQBStatistics statistics(&Db());
        ASSERT_TRUE(statistics.CreateStatisticsTable(table)) << statistics.GetLastError();
        for (const auto& [name, column, formula] : {std::tuple{"Goals", "goals", ""}, std::tuple{"Assists", "assists", ""},
                                                    std::tuple{"Points", "", "[Goals]+[Assists]"}}) {
            CQBStatistic definition;
            definition.SetQBSportID(m_sport);
            definition.SetStatName(name);
            definition.SetColumnName(column);
            definition.SetFormula(formula);
            ASSERT_GT(statistics.Add(&definition), 0) << statistics.GetLastError();
            if (*column) {
                ASSERT_TRUE(statistics.AddStatisticsColumn(column, table)) << statistics.GetLastError();
            }
        }
    }
    vktest::AddRatingCategory(Db(), m_sport, "Offense", true, {{"0", "1", 1}, {"2", "3", 2}, {"4", "", 3}});
    vktest::AddRatingCategory(Db(), m_sport, "Point Diff", false, {{"", "-1", 0}, {"0", "0", 1}, {"1", "", 2}});
    vktest::AddRatingCategory(Db(), m_sport, "Sportsmanship", false, {{"0", "3.4", 0}, {"3.5", "5", 2}});

    // League with a sub-league, a division in each, rosters, a bracket.
    m_league = AddLeague("Open", 0);
    m_sub = AddLeague("Open Gold", m_league);
    AddDivision(m_league, "North", "Monday");
    AddDivision(m_sub, "South", "Wednesday");
    ASSERT_EQ(m_teams.size(), static_cast<size_t>(kTeams));
    CQBRosters rosters(&Db());
    for (int t = 0; t < kTeams; ++t)
        for (int p = 0; p < 2; ++p) {
            m_participants.push_back(Insert("participants", {{"first_name", "'P" + N(t * 2 + p) + "'"},
                                                             {"last_name", "'" + std::string(kTeamNames[t]) + "'"}}));
            CQBRoster roster;
            roster.SetQBTeamID(m_teams[t]);
            roster.SetParticipantID(m_participants.back());
            roster.SetCaptain(p == 0);
            ASSERT_GT(rosters.Add(&roster), 0) << rosters.GetLastError();
        }
    m_bracket = Insert("qb_brackets", {{"qb_sport_id", N(m_sport)}, {"bracket_name", "'Playoffs'"},
                                       {"bracket_abbreviation", "'PO'"}, {"number_of_teams", "8"}});

    std::vector<CQBTeam> start;
    for (long id : m_teams) start.push_back(LoadTeam(Db(), id));

    // Every game entered: the counters the games must give.
    vktest::ScoreKeeper keeper(Db());
    std::vector<long> games;
    for (const GameRow& row : kGames) games.push_back(keeper.Enter(Game(row)));
    for (int t = 0; t < kTeams; ++t) {
        SCOPED_TRACE(kTeamNames[t]);
        const CQBTeam team = LoadTeam(Db(), m_teams[t]);
        const Standing& s = kStandings[t];
        const Standing got{team.GetGames(),     team.GetWins(),      team.GetLosses(),      team.GetTies(),
                           team.GetForfiets(),  team.GetNoShows(),   team.GetPoints(),      team.GetWinBonus(),
                           team.GetMiscBonus(), team.GetOffenseBonus(), team.GetPointsScored()};
        EXPECT_EQ(std::vector<int>({got.games, got.wins, got.losses, got.ties, got.forfiets, got.no_shows, got.points,
                                    got.win_bonus, got.misc_bonus, got.offense_bonus, got.points_scored}),
                  std::vector<int>({s.games, s.wins, s.losses, s.ties, s.forfiets, s.no_shows, s.points, s.win_bonus,
                                    s.misc_bonus, s.offense_bonus, s.points_scored}));
        EXPECT_NEAR(team.GetWinningPercentage(), s.games ? (s.wins + 0.5 * s.ties) / s.games : 0.0, 1e-6);
        EXPECT_NEAR(team.GetRating(),
                    team.GetDefenseBonus() + team.GetMiscBonus() + team.GetOffenseBonus() + team.GetPercentageBonus() +
                        team.GetPointsAllowedBonus() + team.GetPointsScoredBonus() + team.GetSportsmanshipBonus() +
                        team.GetWinBonus(),
                    1e-6);
    }
    // N2 is rated in three games: 3 (away), 4 (its forfeit win), 3; its
    // double forfeit has no rating and does not count.
    EXPECT_NEAR(LoadTeam(Db(), m_teams[N2]).GetSportsmanshipAverage(), 10.0 / 3.0, 1e-6);
    // S2's no-show never counts.
    EXPECT_NEAR(LoadTeam(Db(), m_teams[S2]).GetSportsmanshipAverage(), 3.0, 1e-6);

    // The league ranked: its sub-league's teams too, by rating per game.
    RankLeague();
    CQBTeams ranked(&Db());
    ASSERT_EQ(ranked.GetQBTeamsByQBLeagueID(m_league, "", "t.|s|ranking|e|", ""), kTeams);
    for (int i = 0; i < kTeams; ++i) {
        EXPECT_EQ(ranked.GetAt(i)->GetRanking(), i + 1);
        if (i > 0) {
            EXPECT_GE(ranked.GetAt(i - 1)->GetRatingAverage(), ranked.GetAt(i)->GetRatingAverage());
        }
    }

    // Player statistics of two games, summed per participant.
    CSportStatistics statistics(table, &Db());
    for (int g : {0, 8}) {
        for (int p : {0, 1}) {
            CSportStatistic row;
            row.SetQBTeamID(m_teams[N1]);
            row.SetParticipantID(m_participants[N1 * 2 + p]);
            row.SetQBGameID(games[g]);
            row.SetQBSportID(m_sport);
            row.SetValue("goals", 1 + p + g);
            row.SetValue("assists", 2);
            ASSERT_TRUE(statistics.Save(&row)) << statistics.GetLastError();
        }
    }
    EXPECT_DOUBLE_EQ(statistics.GetStatisticSum("goals", m_teams[N1], m_participants[N1 * 2]), 1 + 9);
    EXPECT_DOUBLE_EQ(statistics.GetStatisticSum("assists", m_teams[N1], m_participants[N1 * 2 + 1]), 4);
    ASSERT_EQ(statistics.GetParticipantTotals(m_sport, "goals, assists"), 2) << statistics.GetLastError();

    // Every result taken back, latest first: the starting values again.
    for (auto it = games.rbegin(); it != games.rend(); ++it) keeper.Remove(*it);
    RankLeague();
    for (int t = 0; t < kTeams; ++t)
        EXPECT_EQ(vktest::Changes(start[t], LoadTeam(Db(), m_teams[t])), (std::map<std::string, double>()))
            << kTeamNames[t];

    // The league goes with everything below it; nothing is left that names
    // a row that is gone.
    CQBLeagues leagues(&Db());
    ASSERT_TRUE(leagues.Delete(m_league)) << leagues.GetLastError();
    for (const char* t : {"qb_leagues", "qb_divisions", "qb_teams", "qb_rosters", "qb_games"})
        EXPECT_EQ(vktest::CountRows(Db(), Engine().kind, t), 0) << t;
    EXPECT_EQ(statistics.Count(""), 0);
    CQBDayOfPlays days(&Db());
    EXPECT_EQ(days.GetQBDayOfPlaysByQBSportID(m_sport, "", ""), 2);  // days of play belong to the sport
    CheckConsistency();
    CQBStatistics drop(&Db());
    EXPECT_TRUE(drop.DropStatisticsTable(table)) << drop.GetLastError();
}

VK_INSTANTIATE_DB_TEST(LeagueScenarioTest);

}  // namespace
