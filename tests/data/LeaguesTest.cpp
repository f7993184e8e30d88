#include <gtest/gtest.h>

#include <string>

#include "LeagueRows.h"
#include "QBLeagues.h"
#include "QBTeams.h"
#include "TableTest.h"

namespace {

class LeaguesTest : public vktest::TableTest {
protected:
    long AddLeague(long sport, const char* name, long parent = 0) {
        CQBLeagues leagues(&Db());
        CQBLeague row;
        row.SetQBSportID(sport);
        row.SetLeagueName(name);
        row.SetParentID(parent);
        const long id = leagues.Add(&row);
        EXPECT_GT(id, 0) << leagues.GetLastError();
        return id;
    }
    long Insert(const std::string& table, const vktest::ColumnValues& values) {
        return vktest::InsertRow(Db(), Engine().kind, table, values);
    }
    long Count(const std::string& table, const std::string& where = "") {
        return vktest::CountRows(Db(), Engine().kind, table, where);
    }
    static std::string N(long v) { return std::to_string(v); }
};

TEST_P(LeaguesTest, DisplayNamesAndFinders) {
    const long senior = AddLeague(1, "Senior");
    const long gold = AddLeague(1, "Gold", senior);
    const long orphan = AddLeague(1, "Orphan", 9999);
    AddLeague(2, "Senior");
    CQBLeagues leagues;
    EXPECT_EQ(leagues.GetLeagueDisplayName(gold), "Senior :: Gold");
    EXPECT_EQ(leagues.GetLeagueDisplayName(senior), "Senior");
    EXPECT_EQ(leagues.GetLeagueDisplayName(orphan), "Orphan");
    EXPECT_EQ(leagues.GetLeagueDisplayName(424242), "");

    EXPECT_EQ(leagues.GetQBLeaguesByQBSportID(1, "", "l.|s|league_name|e|"), 3);
    EXPECT_EQ(leagues.GetAt(0)->GetLeagueName(), "Gold");
    EXPECT_EQ(leagues.GetAt(0)->GetParentID(), senior);
    EXPECT_EQ(leagues.GetTopQBLeaguesByQBSportID(1, "id", ""), 1);
    EXPECT_EQ(leagues.GetQBLeaguesByParentID(senior, "league_name", ""), 1);
    EXPECT_EQ(leagues.GetAt(0)->GetQBSportID(), -1);  // not asked for
    EXPECT_EQ(leagues.Select("league_name", "p.|s|league_name|e| = 'Senior'", "",
                             " INNER JOIN |s|qb_leagues|e| p ON l.|s|parent_id|e| = p.|s|id|e|"),
              1);
    EXPECT_EQ(leagues.GetAt(0)->GetLeagueName(), "Gold");

    // A team on a league takes that league's name; a team with league 0
    // takes its division's league.
    const long division = Insert("qb_divisions", {{"qb_league_id", N(gold)}, {"division_name", "'D'"}});
    const long inDivision = Insert("qb_teams", {{"qb_division_id", N(division)}, {"qb_league_id", "0"},
                                                {"team_name", "'A'"}, {"team_number", "1"}});
    const long both = Insert("qb_teams", {{"qb_division_id", N(division)}, {"qb_league_id", N(senior)},
                                          {"team_name", "'B'"}, {"team_number", "2"}});
    EXPECT_EQ(leagues.GetLeagueDisplayNameByQBTeamID(inDivision), "Senior :: Gold");
    EXPECT_EQ(leagues.GetLeagueDisplayNameByQBTeamID(both), "Senior");
    EXPECT_EQ(leagues.GetLeagueDisplayNameByQBTeamID(77777), "");
}

TEST_P(LeaguesTest, NamesAreUniqueWithinTheSport) {
    CQBLeagues leagues;
    CQBLeague blank;
    EXPECT_EQ(leagues.Add(&blank), -1);
    EXPECT_EQ(leagues.GetLastError(), "Enter a league name.\r\nMust have an qb sport.\r\n");

    const long senior = AddLeague(1, "Senior");
    const long other = AddLeague(2, "O'Neil's");  // same name in another sport below
    CQBLeague sub;
    sub.SetQBSportID(1);
    sub.SetParentID(senior);
    sub.SetLeagueName("senior");  // a sub-league may not take a top league's name
    EXPECT_EQ(leagues.Add(&sub), -1);
    EXPECT_EQ(leagues.GetLastError(), "League name must be unique.\r\n");
    sub.SetLeagueName("O'Neil's");
    EXPECT_GT(leagues.Add(&sub), 0) << leagues.GetLastError();

    EXPECT_TRUE(leagues.RenameQBLeague(senior, "Senior")) << leagues.GetLastError();
    EXPECT_FALSE(leagues.RenameQBLeague(senior, "O'Neil's"));
    EXPECT_EQ(leagues.GetLastError(), "League name must be unique.\r\n");
    EXPECT_TRUE(leagues.RenameQBLeague(other, "Masters"));
    EXPECT_FALSE(leagues.RenameQBLeague(31337, "X"));
    EXPECT_EQ(leagues.GetLastError(), "Invalid qb_league_id. Can't update league name.\r\n");
    CQBLeague unsaved;
    unsaved.SetQBSportID(1);
    unsaved.SetLeagueName("New");
    EXPECT_FALSE(leagues.Update(&unsaved));
    EXPECT_EQ(leagues.GetLastError(), "Invalid leagues id.\r\n");
}

TEST_P(LeaguesTest, DeleteTakesEverythingBelowTheLeague) {
    // Sport 1: league with a sub-league, a division in each, teams on
    // divisions and on the sub-league, rosters, games, statistics rows,
    // free agents and wait lists. Sport 2 alike, and must stay whole.
    struct Tree {
        long league, sub, division, subDivision, t1, t2, t3, free, game;
    };
    auto build = [&](long sport, const std::string& name) {
        Tree t{};
        t.league = AddLeague(sport, (name + " League").c_str());
        t.sub = AddLeague(sport, (name + " Sub").c_str(), t.league);
        t.division = Insert("qb_divisions", {{"qb_league_id", N(t.league)}, {"division_name", "'" + name + " D1'"}});
        t.subDivision = Insert("qb_divisions", {{"qb_league_id", N(t.sub)}, {"division_name", "'" + name + " D2'"}});
        auto team = [&](long division, long league, const std::string& n) {
            return Insert("qb_teams", {{"qb_division_id", N(division)}, {"qb_league_id", N(league)},
                                       {"team_name", "'" + name + n + "'"}, {"team_number", "1"}});
        };
        t.t1 = team(t.division, -1, " 1");
        t.t2 = team(t.division, -1, " 2");
        t.t3 = team(t.subDivision, -1, " 3");
        t.free = team(-1, t.sub, " Free");
        for (long teamID : {t.t1, t.t3, t.free})
            Insert("qb_rosters", {{"qb_team_id", N(teamID)}, {"participant_id", "5"}});
        t.game = Insert("qb_games", {{"home_team_id", N(t.t1)}, {"away_team_id", N(t.t2)}, {"match_up", "'1-2'"}});
        Insert("qb_games", {{"home_team_id", N(t.t3)}, {"away_team_id", N(t.free)}, {"match_up", "'3-4'"}});
        Insert("qb_games", {{"qb_league_id", N(t.sub)}, {"match_up", "'x'"}});
        for (long league : {t.league, t.sub}) {
            Insert("qb_free_agents", {{"qb_league_id", N(league)}});
            Insert("qb_wait_lists", {{"qb_league_id", N(league)}});
        }
        Insert("qb_free_agents", {{"qb_division_id", N(t.subDivision)}});
        Insert("qb_wait_lists", {{"qb_division_id", N(t.division)}});
        Recreate("statistics_" + N(sport), Q("qb_team_id") + " INT, " + Q("participant_id") + " INT, " +
                                               Q("qb_game_id") + " INT, " + Q("qb_sport_id") + " INT, " + Q("goals") +
                                               " DOUBLE");
        for (long teamID : {t.t1, t.t3})
            Exec("INSERT INTO " + Q("statistics_" + N(sport)) + " VALUES (" + N(teamID) + ", 5, " + N(t.game) + ", " +
                 N(sport) + ", 2)");
        return t;
    };
    const Tree one = build(1, "One"), two = build(2, "Two");
    const long kept = Count("qb_teams");

    CQBLeagues leagues;
    EXPECT_FALSE(leagues.Delete(0));
    EXPECT_EQ(leagues.GetLastError(), "No leagues to delete.");
    // Keys below 1 delete nothing (0 would otherwise select every top league).
    leagues.DeleteQBLeaguesByParentID(0);
    EXPECT_EQ(leagues.GetLastError(), "Delete qb_league: Invalid parent_id.");
    leagues.DeleteQBLeaguesByQBSportID(0, true);
    EXPECT_EQ(leagues.GetLastError(), "Delete qb_league: Invalid qb_sport_id.");
    EXPECT_EQ(Count("qb_leagues"), 4);

    ASSERT_TRUE(leagues.Delete(one.league)) << leagues.GetLastError();
    const std::string gone1 = N(one.league) + ", " + N(one.sub);
    EXPECT_EQ(Count("qb_leagues"), 2);
    EXPECT_EQ(Count("qb_divisions"), 2);
    EXPECT_EQ(Count("qb_teams"), kept - 4);
    EXPECT_EQ(Count("qb_rosters"), 3);
    EXPECT_EQ(Count("qb_games"), 3);
    EXPECT_EQ(Count("qb_free_agents", Q("qb_league_id") + " IN (" + gone1 + ")"), 0);
    EXPECT_EQ(Count("qb_free_agents"), 3);
    EXPECT_EQ(Count("qb_wait_lists"), 3);
    EXPECT_EQ(Count("statistics_1"), 0);
    EXPECT_EQ(Count("statistics_2"), 2);

    // A sub-league alone: its own rows only.
    ASSERT_TRUE(leagues.Delete(two.sub)) << leagues.GetLastError();
    EXPECT_EQ(Count("qb_leagues"), 1);
    EXPECT_EQ(Count("qb_teams"), 2);
    EXPECT_EQ(Count("statistics_2"), 1);
    EXPECT_EQ(Count("qb_free_agents"), 1);

    // By sport with the cascade: the rest of sport 2.
    const long again = AddLeague(2, "Two Sub", two.league);
    leagues.DeleteQBLeaguesByParentID(two.league);
    EXPECT_EQ(leagues.GetLastError(), "");
    EXPECT_EQ(Count("qb_leagues", Q("id") + " = " + N(again)), 0);
    leagues.DeleteQBLeaguesByQBSportID(2, true);
    EXPECT_EQ(leagues.GetLastError(), "");
    EXPECT_EQ(Count("qb_leagues"), 0);
    EXPECT_EQ(Count("qb_teams"), 0);
    EXPECT_EQ(Count("qb_games"), 0);
    EXPECT_EQ(Count("statistics_2"), 0);
    Exec("DROP TABLE " + Q("statistics_1"));
    Exec("DROP TABLE " + Q("statistics_2"));
}

TEST_P(LeaguesTest, AFailedStatementUndoesTheWholeDelete) {
    const long league = AddLeague(1, "Senior");
    const long sub = AddLeague(1, "Gold", league);
    const long division = Insert("qb_divisions", {{"qb_league_id", N(sub)}, {"division_name", "'D'"}});
    const long team = Insert("qb_teams", {{"qb_division_id", N(division)}, {"team_name", "'T'"}, {"team_number", "1"}});
    Insert("qb_rosters", {{"qb_team_id", N(team)}, {"participant_id", "5"}});
    // A statistics table without the team column: its delete fails.
    Recreate("statistics_1", Q("participant_id") + " INT");
    CQBLeagues leagues;
    EXPECT_FALSE(leagues.Delete(league));
    EXPECT_NE(leagues.GetLastError(), "");
    Exec("DROP TABLE " + Q("statistics_1"));
    EXPECT_EQ(Count("qb_leagues"), 2);
    EXPECT_EQ(Count("qb_teams"), 1);
    EXPECT_EQ(Count("qb_rosters"), 1);

    // The same failure late in the cascade: the wait lists are missing.
    Exec("DROP TABLE " + Q("qb_wait_lists"));
    EXPECT_FALSE(leagues.Delete(league));
    EXPECT_NE(leagues.GetLastError(), "");
    for (const auto& statement : vktest::ReadSqlStatements(vktest::SchemaFolder() / (Engine().name + ".sql")))
        if (statement.find("qb_wait_lists") != std::string::npos) Exec(statement);
    EXPECT_EQ(Count("qb_leagues"), 2);
    EXPECT_EQ(Count("qb_divisions"), 1);
    EXPECT_EQ(Count("qb_teams"), 1);
    EXPECT_EQ(Count("qb_rosters"), 1);
}

VK_INSTANTIATE_DB_TEST(LeaguesTest);

}  // namespace
