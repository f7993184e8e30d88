/*
 * Tests the leagues table class on a database: names and look-ups, the rule that names are unique
 * in a sport, and above all the cascade that a delete sets off. Leagues are normally added through
 * CQBLeagues, while the rows around them are inserted directly, and the results are mostly read as
 * plain row counts. The delete tests build trees of leagues, divisions, teams and dependent rows,
 * delete at one level, and check both what went and what had to stay. One of them makes a
 * statement fail midway and expects every row back. Statistics tables are made and dropped by the
 * tests themselves.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/Consistency.h"
#include "tests/common/LeagueRows.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"
#include "tests/common/TableTest.h"

namespace {

class LeaguesTest : public vktest::TableTest {
protected:
    // The sport row is put in first so that the league names one that exists. A parent of 0 makes
    // a top league.
    long AddLeague(long sport, const char* name, long parent = 0) {
        vktest::EnsureRows(Db(), Engine().kind, "qb_sports", {sport});
        CQBLeagues leagues(&Db());
        CQBLeague row;
        row.SetQBSportID(sport);
        row.SetLeagueName(name);
        row.SetParentID(parent);
        const long id = leagues.Add(&row);
        EXPECT_GT(id, 0) << leagues.GetLastError();
        return id;
    }
    // Goes past the table classes, so a test can store rows they would refuse. The values are SQL
    // text: strings bring their own quotes, numbers go through N().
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
    // Stored past the table class, which refuses to name a league that is gone.
    const long orphan =
        Insert("qb_leagues", {{"qb_sport_id", "1"}, {"league_name", "'Orphan'"}, {"parent_id", "9999"}});
    // Same name in another sport; it must not turn up in the lists for sport 1 below.
    AddLeague(2, "Senior");
    CQBLeagues leagues;
    EXPECT_EQ(leagues.GetLeagueDisplayName(gold), "Senior :: Gold");
    EXPECT_EQ(leagues.GetLeagueDisplayName(senior), "Senior");
    // With its parent missing, a league is shown by its own name alone.
    EXPECT_EQ(leagues.GetLeagueDisplayName(orphan), "Orphan");
    EXPECT_EQ(leagues.GetLeagueDisplayName(424242), "");

    // Senior, Gold and Orphan make 3. Sorted by name, Gold comes first.
    EXPECT_EQ(leagues.GetQBLeaguesByQBSportID(1, "", "l.|s|league_name|e|"), 3);
    EXPECT_EQ(leagues.GetAt(0)->GetLeagueName(), "Gold");
    EXPECT_EQ(leagues.GetAt(0)->GetParentID(), senior);
    // Only Senior is a top league: Orphan still has a parent id, even if no such league exists.
    EXPECT_EQ(leagues.GetTopQBLeaguesByQBSportID(1, "id", ""), 1);
    EXPECT_EQ(leagues.GetQBLeaguesByParentID(senior, "league_name", ""), 1);
    EXPECT_EQ(leagues.GetAt(0)->GetQBSportID(), -1);  // not asked for
    // The last argument is join text. The leagues table itself goes by the alias l, so p can be
    // the parent: the filter is on the parent's name, the row returned is the child's.
    EXPECT_EQ(leagues.Select("league_name", "p.|s|league_name|e| = 'Senior'", "",
                             " INNER JOIN |s|qb_leagues|e| p ON l.|s|parent_id|e| = p.|s|id|e|"),
              1);
    EXPECT_EQ(leagues.GetAt(0)->GetLeagueName(), "Gold");

    // A team on a league takes that league's name; a team with league 0
    // takes its division's league.
    const long division = Insert("qb_divisions", {{"qb_league_id", N(gold)}, {"division_name", "'D'"}});
    // League 0 and no other tie than the division, which is in Gold.
    const long inDivision = Insert("qb_teams", {{"qb_division_id", N(division)}, {"qb_league_id", "0"},
                                                {"team_name", "'A'"}, {"team_number", "1"}});
    // The team's own league, Senior, wins over its division's league, Gold.
    const long both = Insert("qb_teams", {{"qb_division_id", N(division)}, {"qb_league_id", N(senior)},
                                          {"team_name", "'B'"}, {"team_number", "2"}});
    EXPECT_EQ(leagues.GetLeagueDisplayNameByQBTeamID(inDivision), "Senior :: Gold");
    EXPECT_EQ(leagues.GetLeagueDisplayNameByQBTeamID(both), "Senior");
    EXPECT_EQ(leagues.GetLeagueDisplayNameByQBTeamID(77777), "");

    // Read for several teams at once, the names are those of the single
    // look-ups: a team on a missing league takes its division's, a team in
    // a missing division has neither.
    const long lost = Insert("qb_teams", {{"qb_division_id", N(division)}, {"qb_league_id", "424242"},
                                          {"team_name", "'C'"}, {"team_number", "3"}});
    const long astray = Insert("qb_teams", {{"qb_division_id", "525252"}, {"qb_league_id", "0"},
                                            {"team_name", "'E'"}, {"team_number", "4"}});
    const long orphaned = Insert("qb_teams", {{"qb_division_id", N(division)}, {"qb_league_id", N(orphan)},
                                              {"team_name", "'F'"}, {"team_number", "5"}});
    // One id for each way a look-up can go, with 77777 for a team that doesn't exist.
    const std::vector<long> ids = {inDivision, both, lost, astray, orphaned, 77777};
    CQBTeams teams;
    std::map<long, CQBTeams::PlaceNames> places;
    ASSERT_TRUE(teams.GetPlaceNamesByQBTeamIDs(ids, places)) << teams.GetLastError();
    EXPECT_EQ(places[lost].league, "Senior :: Gold");
    // The batch read and the single look-ups are separate paths to the same names, so any change
    // to the fallback rules has to be made in both. Indexing the map makes an empty entry where
    // the batch returned none.
    for (const long id : ids) {
        EXPECT_EQ(places[id].league, leagues.GetLeagueDisplayNameByQBTeamID(id)) << id;
        EXPECT_EQ(places[id].division, teams.GetDivisionNameByQBTeamID(id)) << id;
    }
}

TEST_P(LeaguesTest, NamesAreUniqueWithinTheSport) {
    CQBLeagues leagues;
    CQBLeague blank;
    EXPECT_EQ(leagues.Add(&blank), -1);
    // Both faults are reported in one text, the name first.
    EXPECT_EQ(leagues.GetLastError(), "Enter a league name.\r\nMust have an qb sport.\r\n");

    const long senior = AddLeague(1, "Senior");
    const long other = AddLeague(2, "O'Neil's");  // same name in another sport below
    CQBLeague sub;
    sub.SetQBSportID(1);
    sub.SetParentID(senior);
    // Differs from "Senior" only in case and is still refused, so the comparison ignores case.
    sub.SetLeagueName("senior");  // a sub-league may not take a top league's name
    EXPECT_EQ(leagues.Add(&sub), -1);
    EXPECT_EQ(leagues.GetLastError(), "League name must be unique.\r\n");
    // Taken only in sport 2, so it is free in sport 1.
    sub.SetLeagueName("O'Neil's");
    EXPECT_GT(leagues.Add(&sub), 0) << leagues.GetLastError();

    // Renaming a league to the name it already has must pass, so the uniqueness check has to leave
    // out the league itself.
    EXPECT_TRUE(leagues.RenameQBLeague(senior, "Senior")) << leagues.GetLastError();
    // Now taken in sport 1 by the sub-league added above.
    EXPECT_FALSE(leagues.RenameQBLeague(senior, "O'Neil's"));
    EXPECT_EQ(leagues.GetLastError(), "League name must be unique.\r\n");
    EXPECT_TRUE(leagues.RenameQBLeague(other, "Masters"));
    EXPECT_FALSE(leagues.RenameQBLeague(31337, "X"));
    EXPECT_EQ(leagues.GetLastError(), "Invalid qb_league_id. Can't update league name.\r\n");
    CQBLeague unsaved;
    unsaved.SetQBSportID(1);
    unsaved.SetLeagueName("New");
    // The row is valid in itself but was never stored, so it is the id that gets refused.
    EXPECT_FALSE(leagues.Update(&unsaved));
    EXPECT_EQ(leagues.GetLastError(), "Invalid leagues id.\r\n");
}

TEST_P(LeaguesTest, DeleteTakesEverythingBelowTheLeague) {
    // Sport 1: league with a sub-league, a division in each, teams on
    // divisions and on the sub-league, rosters, games, statistics rows,
    // free agents and wait lists. Sport 2 alike, and must stay whole.
    struct Tree {
        // t1 and t2 are in the top league's division, t3 in the sub-league's; free has no division
        // and is tied to the sub-league directly.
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
        // League -1 leaves the division as the team's only way to its league, so the delete has to
        // go through the divisions to find it.
        t.t1 = team(t.division, -1, " 1");
        t.t2 = team(t.division, -1, " 2");
        t.t3 = team(t.subDivision, -1, " 3");
        t.free = team(-1, t.sub, " Free");
        for (long teamID : {t.t1, t.t3, t.free})
            Insert("qb_rosters", {{"qb_team_id", N(teamID)}, {"participant_id", "5"}});
        // The three games are reached in different ways: by teams of the top league, by teams of
        // the sub-league, and by the league id alone with no teams set.
        t.game = Insert("qb_games", {{"home_team_id", N(t.t1)}, {"away_team_id", N(t.t2)}, {"match_up", "'1-2'"}});
        Insert("qb_games", {{"home_team_id", N(t.t3)}, {"away_team_id", N(t.free)}, {"match_up", "'3-4'"}});
        Insert("qb_games", {{"qb_league_id", N(t.sub)}, {"match_up", "'x'"}});
        // Two rows in each table by league and one more by division below make 3 free agents and 3
        // wait lists for a sport.
        for (long league : {t.league, t.sub}) {
            Insert("qb_free_agents", {{"qb_league_id", N(league)}});
            Insert("qb_wait_lists", {{"qb_league_id", N(league)}});
        }
        Insert("qb_free_agents", {{"qb_division_id", N(t.subDivision)}});
        Insert("qb_wait_lists", {{"qb_division_id", N(t.division)}});
        // The table's name ends in the sport's id, so each sport has its own.
        Recreate("statistics_" + N(sport), Q("qb_team_id") + " INT, " + Q("participant_id") + " INT, " +
                                               Q("qb_game_id") + " INT, " + Q("qb_sport_id") + " INT, " + Q("goals") +
                                               " DOUBLE");
        // Both rows name the same game, but t3 doesn't play in it. When the sub-league alone is
        // deleted, t3's row has to be found by its team.
        for (long teamID : {t.t1, t.t3})
            Exec("INSERT INTO " + Q("statistics_" + N(sport)) + " VALUES (" + N(teamID) + ", 5, " + N(t.game) + ", " +
                 N(sport) + ", 2)");
        return t;
    };
    const Tree one = build(1, "One"), two = build(2, "Two");
    // Counts both trees, 4 teams each, so 8 in all; after the first delete kept - 4 leaves sport
    // 2's.
    const long kept = Count("qb_teams");

    CQBLeagues leagues;
    EXPECT_FALSE(leagues.Delete(0));
    EXPECT_EQ(leagues.GetLastError(), "No leagues to delete.");
    // Keys below 1 delete nothing (0 would otherwise select every top league).
    leagues.DeleteQBLeaguesByParentID(0);
    // For these two methods the test reads the outcome from the last error: a text for a refusal,
    // empty for success.
    EXPECT_EQ(leagues.GetLastError(), "Delete qb_league: Invalid parent_id.");
    leagues.DeleteQBLeaguesByQBSportID(0, true);
    EXPECT_EQ(leagues.GetLastError(), "Delete qb_league: Invalid qb_sport_id.");
    EXPECT_EQ(Count("qb_leagues"), 4);

    ASSERT_TRUE(leagues.Delete(one.league)) << leagues.GetLastError();
    const std::string gone1 = N(one.league) + ", " + N(one.sub);
    // From here on the numbers are sport 2's whole tree: 2 leagues, 2 divisions, 4 teams, 3
    // rosters, 3 games.
    EXPECT_EQ(Count("qb_leagues"), 2);
    EXPECT_EQ(Count("qb_divisions"), 2);
    EXPECT_EQ(Count("qb_teams"), kept - 4);
    EXPECT_EQ(Count("qb_rosters"), 3);
    EXPECT_EQ(Count("qb_games"), 3);
    EXPECT_EQ(Count("qb_free_agents", Q("qb_league_id") + " IN (" + gone1 + ")"), 0);
    // The count by league id above can't see the free agent stored on the sub-league's division;
    // the total of 3 shows that it went too.
    EXPECT_EQ(Count("qb_free_agents"), 3);
    EXPECT_EQ(Count("qb_wait_lists"), 3);
    EXPECT_EQ(Count("statistics_1"), 0);
    EXPECT_EQ(Count("statistics_2"), 2);

    // A sub-league alone: its own rows only.
    ASSERT_TRUE(leagues.Delete(two.sub)) << leagues.GetLastError();
    EXPECT_EQ(Count("qb_leagues"), 1);
    // t1 and t2 stay; t3 goes with its division and free with its league.
    EXPECT_EQ(Count("qb_teams"), 2);
    EXPECT_EQ(Count("statistics_2"), 1);
    // Of sport 2's three free agents, the sub-league's and its division's are gone and the top
    // league's is left.
    EXPECT_EQ(Count("qb_free_agents"), 1);

    // By sport with the cascade: the rest of sport 2.
    const long again = AddLeague(2, "Two Sub", two.league);
    leagues.DeleteQBLeaguesByParentID(two.league);
    EXPECT_EQ(leagues.GetLastError(), "");
    EXPECT_EQ(Count("qb_leagues", Q("id") + " = " + N(again)), 0);
    // With true, the teams, games and statistics rows under the remaining league go as well, not
    // just the league row.
    leagues.DeleteQBLeaguesByQBSportID(2, true);
    EXPECT_EQ(leagues.GetLastError(), "");
    EXPECT_EQ(Count("qb_leagues"), 0);
    EXPECT_EQ(Count("qb_teams"), 0);
    EXPECT_EQ(Count("qb_games"), 0);
    EXPECT_EQ(Count("statistics_2"), 0);
    // The cascade empties the statistics tables but doesn't drop them, so the test removes what it
    // created.
    Exec("DROP TABLE " + Q("statistics_1"));
    Exec("DROP TABLE " + Q("statistics_2"));
}

TEST_P(LeaguesTest, DeleteLeavesNothingNamingWhatWentWithIt) {
    const long term = Insert("terms", {{"term_name", "'Fall'"}});
    const long sport = Insert("qb_sports", {{"term_id", N(term)}, {"sport_name", "'Soccer'"}});
    const long men = AddLeague(sport, "Men"), menSub = AddLeague(sport, "Men A", men);
    const long women = AddLeague(sport, "Women");
    // Each team gets a division of its own, so a league can be told from another by its teams.
    auto team = [&](long league, const char* name) {
        const long division = Insert("qb_divisions", {{"qb_league_id", N(league)}, {"division_name", std::string("'") + name + " D'"}});
        return Insert("qb_teams", {{"qb_division_id", N(division)}, {"team_name", std::string("'") + name + "'"}, {"team_number", "1"}});
    };
    const long m1 = team(men, "M1"), m2 = team(menSub, "M2"), w1 = team(women, "W1"), w2 = team(women, "W2");
    // top is the id of the game that supplies the home side, 0 for none. A positive id goes with a
    // "Winner" name and a negative one with "Loser", as the calls below show. Only bracket games
    // are marked as playoff games.
    auto game = [&](long bracket, long home, long away, long top, const char* homeName) {
        return Insert("qb_games", {{"qb_bracket_id", N(bracket)}, {"playoff", bracket > 0 ? "1" : "0"},
                                   {"home_team_id", N(home)}, {"away_team_id", N(away)},
                                   {"playoff_top_team_from", N(top)}, {"playoff_home_team_name", std::string("'") + homeName + "'"}});
    };
    auto bracket = [&](long league, const char* abbreviation) {
        return Insert("qb_brackets", {{"qb_sport_id", N(sport)}, {"qb_league_id", N(league)},
                                      {"bracket_name", std::string("'") + abbreviation + "'"},
                                      {"bracket_abbreviation", std::string("'") + abbreviation + "'"}});
    };
    const long menGame = game(-1, m1, m2, 0, ""), womenGame = game(-1, w1, w2, 0, "");
    // The men's bracket, a bracket of the sport where a man plays, and the
    // women's bracket whose final waits for the men's champion.
    const long mb = bracket(men, "MB"), open = bracket(-1, "OP"), wb = bracket(-1, "WB");
    // The inner call runs first, since the final needs the id of the game it waits for.
    const long menFinal = game(mb, -1, -1, game(mb, m1, m2, 0, "M1"), "Winner G1");
    const long openFirst = game(open, m1, w1, 0, "M1");
    game(open, -1, w2, -openFirst, "Loser G1");
    const long womenFirst = game(wb, w1, w2, 0, "W1");
    // This link runs from one bracket into another: the final stays while the game it waits for
    // goes.
    const long womenFinal = game(wb, -1, -1, menFinal, "MB::Champion");
    // The helper has no argument for the bottom side. This source is a women's game, so the delete
    // must leave it as it is.
    Exec("UPDATE " + Q("qb_games") + " SET " + Q("playoff_bottom_team_from") + " = " + N(womenFirst) + " WHERE " +
         Q("id") + " = " + N(womenFinal));
    // Statistics of a woman's game against a man; the game of the day.
    Recreate("statistics_" + N(sport), Q("qb_team_id") + " INT, " + Q("participant_id") + " INT, " +
                                           Q("qb_game_id") + " INT, " + Q("qb_sport_id") + " INT");
    // The team in this row stays but the game goes, so the row can only be found through the game.
    Exec("INSERT INTO " + Q("statistics_" + N(sport)) + " VALUES (" + N(w1) + ", 5, " + N(openFirst) + ", " + N(sport) + ")");
    // One row loses its current game and the other its previous one, so both columns need
    // clearing, each without touching its neighbour.
    Insert("qb_game_of_the_days", {{"qb_sport_id", N(sport)}, {"qb_game_id", N(menGame)}, {"previous_qb_game_id", N(womenGame)}});
    Insert("qb_game_of_the_days", {{"qb_sport_id", "-1"}, {"global", "1"}, {"qb_game_id", N(womenFirst)}, {"previous_qb_game_id", N(menFinal)}});
    // Holds limited to a man's team and to a woman's; another product's
    // hold keeps whatever its options mean.
    auto hold = [&](long teamID, const char* addedBy) {
        // Option 3 holds the team id, stored as text like the other options. The same option in a
        // hold added by "T" must not be read as a team.
        return Insert("holds", {{"participant_id", "5"}, {"option_1", "'" + N(term) + "'"}, {"option_2", "'" + N(sport) + "'"},
                                {"option_3", "'" + N(teamID) + "'"}, {"added_by", std::string("'") + addedBy + "'"}});
    };
    // A team of the sub-league, so the holds have to be cleaned for the whole tree and not just
    // for the league named in the call.
    hold(m2, "Q");
    const long womanHold = hold(w1, "Q"), otherHold = hold(m1, "T");
    // The holds and rosters name participant 5; the row makes that reference good for the orphan
    // search.
    Insert("participants", {{"id", "5"}, {"first_name", "'Ann'"}});

    CQBLeagues leagues;
    ASSERT_TRUE(leagues.Delete(men)) << leagues.GetLastError();
    std::vector<VkOrphan> orphans;
    CString error;
    ASSERT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
    // Reports each orphan as a failure of its own, so one run shows them all.
    for (const VkOrphan& o : orphans) ADD_FAILURE() << VkOrphanText(o);

    // Only the women's bracket is left. The open one belonged to no league, but a team that went
    // had played in it, and the whole bracket goes with its games.
    EXPECT_EQ(Count("qb_brackets"), 1);
    EXPECT_EQ(Count("qb_games", Q("qb_bracket_id") + " = " + N(wb)), 2);
    // The dead link becomes 0, the live one is kept, and the placeholder name stays as text.
    EXPECT_EQ(Count("qb_games", Q("id") + " = " + N(womenFinal) + " AND " + Q("playoff_top_team_from") + " = 0 AND " +
                                    Q("playoff_bottom_team_from") + " = " + N(womenFirst) + " AND " +
                                    Q("playoff_home_team_name") + " = 'MB::Champion'"),
              1);
    EXPECT_EQ(Count("qb_games", Q("id") + " = " + N(womenGame)), 1);
    EXPECT_EQ(Count("statistics_" + N(sport)), 0);
    // A game that is gone is replaced by -1; the row and its other game id remain.
    EXPECT_EQ(Count("qb_game_of_the_days", Q("qb_game_id") + " = -1 AND " + Q("previous_qb_game_id") + " = " + N(womenGame)), 1);
    EXPECT_EQ(Count("qb_game_of_the_days", Q("qb_game_id") + " = " + N(womenFirst) + " AND " + Q("previous_qb_game_id") + " = -1"), 1);
    // Of three holds only the one on the deleted team M2 goes; the hold added by "T" stays
    // although its option has the id of a deleted team.
    EXPECT_EQ(Count("holds"), 2);
    EXPECT_EQ(Count("holds", Q("id") + " IN (" + N(womanHold) + ", " + N(otherHold) + ")"), 2);
    Exec("DROP TABLE " + Q("statistics_" + N(sport)));
}

TEST_P(LeaguesTest, AFailedStatementUndoesTheWholeDelete) {
    // One row on each level, from league to roster, so a half-done delete would show in the
    // counts.
    const long league = AddLeague(1, "Senior");
    const long sub = AddLeague(1, "Gold", league);
    const long division = Insert("qb_divisions", {{"qb_league_id", N(sub)}, {"division_name", "'D'"}});
    const long team = Insert("qb_teams", {{"qb_division_id", N(division)}, {"team_name", "'T'"}, {"team_number", "1"}});
    Insert("qb_rosters", {{"qb_team_id", N(team)}, {"participant_id", "5"}});
    // A statistics table without the team column: its delete fails.
    Recreate("statistics_1", Q("participant_id") + " INT");
    CQBLeagues leagues;
    EXPECT_FALSE(leagues.Delete(league));
    // The error text has to outlive the undoing, so that the caller learns why nothing was
    // deleted.
    EXPECT_NE(leagues.GetLastError(), "");
    Exec("DROP TABLE " + Q("statistics_1"));
    // Everything is back, whatever had been deleted before the statistics step failed.
    EXPECT_EQ(Count("qb_leagues"), 2);
    EXPECT_EQ(Count("qb_teams"), 1);
    EXPECT_EQ(Count("qb_rosters"), 1);

    // The same failure late in the cascade: the wait lists are missing.
    Exec("DROP TABLE " + Q("qb_wait_lists"));
    EXPECT_FALSE(leagues.Delete(league));
    EXPECT_NE(leagues.GetLastError(), "");
    // Makes the table again from the engine's own schema file, running only the statements that
    // mention it, so that later tests find it as it was.
    for (const auto& statement : vktest::ReadSqlStatements(vktest::SchemaFolder() / (Engine().name + ".sql")))
        if (statement.find("qb_wait_lists") != std::string::npos) Exec(statement);
    EXPECT_EQ(Count("qb_leagues"), 2);
    // The division is counted too this time: a failure this late comes after more of the tree may
    // have been deleted.
    EXPECT_EQ(Count("qb_divisions"), 1);
    EXPECT_EQ(Count("qb_teams"), 1);
    EXPECT_EQ(Count("qb_rosters"), 1);
}

VK_INSTANTIATE_DB_TEST(LeaguesTest);

}  // namespace
