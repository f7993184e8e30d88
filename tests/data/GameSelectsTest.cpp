#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/common/GameRows.h"
#include "data/QBGames.h"
#include "tests/common/TableTest.h"
#include "util/VkUFunctions.h"

namespace {

using vktest::AddGame;
using vktest::BracketGame;
using vktest::Day;
using vktest::LoadedIDs;
using vktest::ScheduledGame;
using IDs = std::vector<long>;

IDs Sorted(IDs ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

class GameSelectsTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        if (!Ready()) return;
        r = vktest::SeasonRows::Make(Db(), Engine().kind);
        // A team of another division of the league, and games:
        //  g1 1 March 18:00 Team 1 - Team 2, area Field 1
        //  g2 2 March 19:30 Team 3 - Team 4, an area that no longer exists
        //  g3 3 March 20:00 Team 1 - other division's team, played
        //  bracket games of Cup: b1 (Semifinals, Team 1 - "Winner G9"), b2 the
        //  removed second championship game.
        const long other = vktest::InsertRow(
            Db(), Engine().kind, "qb_divisions",
            {{"qb_league_id", std::to_string(r.subLeague)}, {"division_name", "'Silver'"}, {"number_of_teams", "1"}});
        otherTeam = vktest::InsertRow(Db(), Engine().kind, "qb_teams",
                                      {{"qb_division_id", std::to_string(other)}, {"qb_league_id", "-1"},
                                       {"team_name", "'Silver 1'"}, {"team_number", "1"}});
        g1 = AddGame(Db(), ScheduledGame(r.teams[0], r.teams[1], Day(2005, 3, 1), 18, 0, r.area));
        g2 = AddGame(Db(), ScheduledGame(r.teams[2], r.teams[3], Day(2005, 3, 2), 19, 30, 999));
        CQBGame played = ScheduledGame(r.teams[0], otherTeam, Day(2005, 3, 3), 20, 0, r.area);
        played.SetPlayed(true);
        played.SetResult("2-1");
        played.SetHomeScore(2);
        played.SetAwayScore(1);
        g3 = AddGame(Db(), played);
        CQBGame semi = BracketGame(r.bracket, "G1", "Semifinals");
        semi.SetHomeTeamID(r.teams[0]);
        semi.SetPlayoffAwayTeamName("Winner G9");
        semi.SetGameTime(Day(2005, 3, 2));
        semi.SetStartTime(vktest::Clock(18, 0));
        b1 = AddGame(Db(), semi);
        CQBGame second = BracketGame(r.bracket, "G2", "Championship(2)");
        second.SetPlayed(true);
        second.SetResult("Removed");
        second.SetGameTime(Day(2005, 3, 9));
        b2 = AddGame(Db(), second);
    }
    vktest::SeasonRows r;
    long otherTeam = -1, g1 = -1, g2 = -1, g3 = -1, b1 = -1, b2 = -1;
};

TEST_P(GameSelectsTest, LeagueDivisionAndBracketLists) {
    CQBGames t;
    EXPECT_EQ(t.GetQBGamesByQBBracketID(r.bracket, "", "|s|match_up|e|", ""), 2);
    EXPECT_EQ(LoadedIDs(t), (IDs{b1, b2}));
    EXPECT_EQ(t.GetQBGamesByQBBracketID(r.bracket, "id", "", "|s|played|e| = 0"), 1);

    // The league list keeps the game whose area is gone; the division list
    // needs both teams in the division.
    EXPECT_EQ(t.GetQBGamesByQBLeagueID(r.subLeague, "", "g.|s|id|e|", ""), 3) << t.GetLastError().str();
    EXPECT_EQ(LoadedIDs(t), (IDs{g1, g2, g3}));
    EXPECT_EQ(t.GetQBGamesByQBLeagueID(r.league, "", "", ""), 0);
    EXPECT_EQ(t.GetQBGamesByQBDivisionID(r.division, "id, match_up", "g.|s|id|e|", ""), 2);
    EXPECT_EQ(LoadedIDs(t), (IDs{g1, g2}));
    EXPECT_EQ(t.GetAt(0)->GetHomeTeamID(), -1);  // not asked for
    EXPECT_EQ(t.GetQBGamesByQBDivisionID(r.division, "", "", "g.|s|playing_area_id|e| = 999"), 1);
}

TEST_P(GameSelectsTest, DivisionListsOwnTheirOrder) {
    // g2 (2 March) is moved to an earlier game set than g1 (1 March); a game
    // of the division that pairs no teams ("0-0") stays off the schedule list.
    Exec("UPDATE " + Q("qb_games") + " SET " + Q("game_set") + " = 0 WHERE " + Q("id") + " = " + std::to_string(g2));
    CQBGame open = ScheduledGame(r.teams[1], r.teams[0], Day(2005, 3, 1), 17, 0, r.area);
    open.SetGameNumber(2);
    open.SetMatchUp("0-0");
    const long g4 = AddGame(Db(), open);
    CQBGames t;
    EXPECT_EQ(t.ListQBGamesOfDivision(r.division), 3) << t.GetLastError().str();
    EXPECT_EQ(LoadedIDs(t), (IDs{g2, g1, g4}));
    EXPECT_EQ(t.ListScheduledQBGamesOfDivision(r.division, CQBGames::ScheduleListOrder::GameSetFirst), 2);
    EXPECT_EQ(LoadedIDs(t), (IDs{g2, g1}));
    EXPECT_EQ(t.ListScheduledQBGamesOfDivision(r.division, CQBGames::ScheduleListOrder::DateFirst), 2);
    EXPECT_EQ(LoadedIDs(t), (IDs{g1, g2}));
    // A team's played league games: not its unplayed ones, not its bracket game.
    EXPECT_EQ(t.ListPlayedLeagueQBGamesOfTeam(r.teams[0]), 1);
    EXPECT_EQ(LoadedIDs(t), (IDs{g3}));
    EXPECT_EQ(t.ListPlayedLeagueQBGamesOfTeam(r.teams[1]), 0);
}

TEST_P(GameSelectsTest, ScheduleOfASport) {
    CQBGames t;
    // Every game, the removed second championship game included.
    EXPECT_EQ(t.GetScheduleQBGames(r.sport, "", "", -1, 0, true), 5) << t.GetLastError().str();
    EXPECT_EQ(LoadedIDs(t), (IDs{g1, b1, g2, g3, b2}));  // by date and time
    EXPECT_EQ(t.GetScheduleQBGames(r.sport, "", "", -1, 3, true), 1);
    EXPECT_EQ(LoadedIDs(t), (IDs{b1}));
    EXPECT_EQ(t.GetScheduleQBGames(r.sport, "id", "", 0, 4, false), 2);
    EXPECT_EQ(Sorted(LoadedIDs(t)), (IDs{g1, g2}));
    EXPECT_EQ(t.GetScheduleQBGames(r.sport, "id", "", 1, 0, true), 2);
    EXPECT_EQ(t.GetScheduleQBGames(r.sport + 1, "", "", -1, 0, true), 0);

    // The last day counts whole, whatever time of day a game carries.
    Exec("UPDATE " + Q("qb_games") + " SET " + Q("game_time") + " = " +
         CVkUFunctions::FormatSQLDateTime(Day(2005, 3, 3, 18, 30), Kind()).str() + " WHERE " + Q("id") + " = " +
         std::to_string(g3));
    EXPECT_EQ(t.GetScheduleQBGamesBetween(r.sport, Day(2005, 3, 2), Day(2005, 3, 3), "", -1, 0, true), 3);
    EXPECT_EQ(LoadedIDs(t), (IDs{b1, g2, g3}));
    // Unplayed games of both kinds.
    EXPECT_EQ(t.GetScheduleQBGamesBetweenDates(r.sport, Day(2005, 3, 1), Day(2005, 3, 31), "", false), 3);
    EXPECT_EQ(LoadedIDs(t), (IDs{g1, b1, g2}));
}

TEST_P(GameSelectsTest, UnplayedGamesInWindows) {
    CQBGames t;
    EXPECT_EQ(t.GetUnplayedQBGamesBetweenDates(Day(2005, 3, 1), Day(2005, 3, 3), "", "", "|s|id|e|"), 3);
    EXPECT_EQ(LoadedIDs(t), (IDs{g1, g2, b1}));
    EXPECT_EQ(t.GetUnplayedQBGamesBetweenDates(Day(2005, 3, 1), Day(2005, 3, 3), "", "|s|playoff|e| = 1", ""), 1);

    // 1 to 2 March, starting 18:00 to 19:00: of the bracket (division id
    // -bracket), of the league, of the division, of all.
    const COleDateTime from = Day(2005, 3, 1, 18, 0), to = Day(2005, 3, 2, 19, 0);
    struct Case {
        long league, division;
        IDs expected;
    };
    for (const Case& c : std::vector<Case>{{0, -r.bracket, {b1}},
                                           {r.subLeague, 0, {g1}},
                                           {0, r.division, {g1}},
                                           {0, 0, {g1, b1}},
                                           {-1, 0, {g1, b1}}}) {
        EXPECT_GE(t.GetUnplayedQBGamesInTimeWindow(from, to, c.league, c.division, "", "", ""), 0)
            << t.GetLastError().str();
        EXPECT_EQ(Sorted(LoadedIDs(t)), c.expected) << c.league << " " << c.division;
    }
}

TEST_P(GameSelectsTest, TeamGamesLabelsAndRounds) {
    CQBGames t;
    EXPECT_NE(t.GetPlayoffQBGameByQBBracketIDAndMatchUp(r.bracket, "G1", ""), nullptr);
    EXPECT_EQ(t.GetAt(0)->GetID(), b1);
    EXPECT_EQ(t.GetPlayoffQBGameByQBBracketIDAndMatchUp(r.bracket, "G7", ""), nullptr);
    EXPECT_EQ(t.GetPlayoffQBGameByQBBracketIDAndMatchUp(r.bracket, "G1' OR '1'='1", ""), nullptr);

    EXPECT_EQ(t.GetQBTeamGames(0, 0, r.teams[0], "", 0, "", -1), 3);  // never the removed game
    EXPECT_EQ(LoadedIDs(t), (IDs{g1, b1, g3}));
    EXPECT_EQ(t.GetQBTeamGames(0, 0, r.teams[0], "", otherTeam, "", 1), 1);
    EXPECT_EQ(t.GetQBTeamGames(r.bracket, 0, -1, "Winner G9", 0, "", 0), 1);
    EXPECT_EQ(t.GetQBTeamGames(r.bracket, 0, -1, "Winner G", 0, "", 0), 0);
    EXPECT_EQ(t.GetQBTeamGames(r.bracket, 1, 0, "", 0, "", -1), 0);

    EXPECT_EQ(t.CountQBGamesByQBBracketID(r.bracket), 2);
    EXPECT_EQ(t.GetPlayoffRoundIDsByQBSportID(r.sport), 2);
    EXPECT_EQ(t.GetPlayoffRoundIDsByQBBracketID(r.bracket), 4);  // appended to the rows held
    std::vector<int> rounds;
    for (int i = 0; i < t.GetSize(); ++i) rounds.push_back(t.GetAt(i)->GetPlayoffRoundID());
    std::sort(rounds.begin(), rounds.end());
    EXPECT_EQ(rounds, (std::vector<int>{1, 1, 4, 4}));
}

TEST_P(GameSelectsTest, Descriptions) {
    CQBGames t;
    const CQBGame league = vktest::LoadGame(Db(), g1);
    EXPECT_EQ(t.GetQBGameDescription(&league), "Softball, Gold, Men, A, Team 1, Team 2, Fall");
    const CQBGame bracket = vktest::LoadGame(Db(), b1);
    EXPECT_EQ(t.GetQBGameDescription(&bracket), "Softball, Cup, Semifinals, , Team 1, Winner G9, Fall");
    CQBGame fresh;
    EXPECT_EQ(t.GetQBGameDescription(&fresh), "");
    EXPECT_EQ(t.DescribeQBGame(&fresh).Join(), ", , , , , , ");

    // Part by part, a name holding ", " stays whole.
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Smith, Jones' WHERE " + Q("id") + " = " +
         std::to_string(league.GetAwayTeamID()));
    const CQBGameDescription parts = t.DescribeQBGame(&league);
    EXPECT_EQ(parts.sport, "Softball");
    EXPECT_EQ(parts.divisionOrBracket, "Gold");
    EXPECT_EQ(parts.leagueOrRound, "Men");
    EXPECT_EQ(parts.subLeague, "A");
    EXPECT_EQ(parts.homeTeam, "Team 1");
    EXPECT_EQ(parts.awayTeam, "Smith, Jones");
    EXPECT_EQ(parts.term, "Fall");
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Team 2' WHERE " + Q("id") + " = " +
         std::to_string(league.GetAwayTeamID()));

    // A league without a parent: the league third, the fourth field empty.
    Exec("UPDATE " + Q("qb_divisions") + " SET " + Q("qb_league_id") + " = " + std::to_string(r.league));
    EXPECT_EQ(t.GetQBGameDescription(&league), "Softball, Gold, Men, , Team 1, Team 2, Fall");
    // A game whose teams are gone.
    Exec("DELETE FROM " + Q("qb_teams"));
    EXPECT_EQ(t.GetQBGameDescription(&league),
              "<not found>, <not found>, <not found>, , <not found>, <not found>, <not found>");
    EXPECT_EQ(t.GetQBGameDescription(&bracket), "Softball, Cup, Semifinals, , , Winner G9, Fall");
}

VK_INSTANTIATE_DB_TEST(GameSelectsTest);

}  // namespace
