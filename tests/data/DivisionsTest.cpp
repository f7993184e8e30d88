/*
 * Checks divisions against a test database: adding one creates its numbered teams, changing its
 * team count adds or removes teams and clears the schedule, and deleting one takes along the rows
 * that hang on it. The fixture lays out one sport with a league and a sub-league, plus a league of
 * another sport, so each test can tell what stays inside a sport from what crosses it. Tests write
 * through the division, team and bracket classes or with direct inserts, then compare row counts,
 * reloaded rows and the exact error text. Direct inserts build states that the classes would
 * refuse or would not produce by themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/common/GameRows.h"
#include "tests/common/LeagueRows.h"
#include "data/QBBrackets.h"
#include "data/QBDivisions.h"
#include "data/QBTeams.h"
#include "tests/common/TableTest.h"

namespace {

// The fixture's four ids are the starting point of each test. Its helpers open their own
// CQBDivisions or CQBTeams on Db(), so calling Load or TeamNames does not disturb the rows or the
// last error of the object under test.
class DivisionsTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // When the base fixture is not ready no inserts are tried, and the ids keep their -1.
        if (!Ready()) return;
        m_sport = Insert("qb_sports", {{"term_id", "1"}, {"sport_name", "'Soccer'"}});
        m_league = Insert("qb_leagues", {{"qb_sport_id", N(m_sport)}, {"league_name", "'Open'"}});
        // The parent_id makes this a sub-league of m_league. The tests use it both for name
        // clashes across leagues and for the lists that include sub-leagues.
        m_sub = Insert("qb_leagues", {{"qb_sport_id", N(m_sport)}, {"parent_id", N(m_league)}, {"league_name", "'Sub'"}});
        // The sport id is one above the real one, so this league belongs to a different sport. No
        // qb_sports row is inserted for it.
        m_otherLeague = Insert("qb_leagues", {{"qb_sport_id", N(m_sport + 1)}, {"league_name", "'Else'"}});
    }
    long Insert(const std::string& table, const vktest::ColumnValues& values) {
        return vktest::InsertRow(Db(), Engine().kind, table, values);
    }
    long Count(const std::string& table, const std::string& where = "") {
        return vktest::CountRows(Db(), Engine().kind, table, where);
    }
    static std::string N(long v) { return std::to_string(v); }
    // Uses EXPECT rather than ASSERT because a function that returns a value cannot use gtest's
    // fatal checks. A failed add is recorded with its error text and the bad id still goes back to
    // the caller.
    long AddDivision(long league, const char* name, int teams) {
        CQBDivisions divisions(&Db());
        CQBDivision row;
        row.SetQBLeagueID(league);
        row.SetDivisionName(name);
        row.SetNumberOfTeams(teams);
        const long id = divisions.Add(&row);
        EXPECT_GT(id, 0) << divisions.GetLastError();
        return id;
    }
    // Reads the division back with all its columns and returns a copy, which outlives the local
    // list. If no row was found the failure is recorded and a default row is returned, so the
    // caller does not touch an empty list.
    CQBDivision Load(long id) {
        CQBDivisions divisions(&Db());
        EXPECT_EQ(divisions.GetQBDivisionByID(id, "", ""), 1);
        return divisions.GetSize() ? *divisions.GetAt(0) : CQBDivision();
    }
    // Sorting by team_number fixes the positions: index 5 is the team numbered 6 as long as the
    // numbers run from 1 without gaps. The |s| and |e| marks enclose a column name in the order
    // and filter arguments.
    std::vector<std::string> TeamNames(long division) {
        CQBTeams teams(&Db());
        teams.GetQBTeamsByQBDivisionID(division, "team_name", "|s|team_number|e|", "");
        std::vector<std::string> names;
        for (int i = 0; i < teams.GetSize(); ++i) names.push_back(teams.GetAt(i)->GetTeamName().str());
        return names;
    }
    long m_sport = -1, m_league = -1, m_sub = -1, m_otherLeague = -1;
};

// Walks through a refused blank row, a good add, name clashes inside and outside the sport, a
// failed team creation, and last the read methods with their flags. Later counts depend on the
// earlier adds, so the order of the blocks matters.
TEST_P(DivisionsTest, AddCreatesTheTeamsAndNamesAreUniqueInTheSport) {
    CQBDivisions divisions;
    CQBDivision row;
    // A blank row gets every complaint in one go, in a fixed order, and the uniqueness line is
    // among them even though the name is empty.
    EXPECT_EQ(divisions.Add(&row), -1);
    EXPECT_EQ(divisions.GetLastError(),
              "League can't be blank.\r\nDivision name can't be blank.\r\nMust have more than one team.\r\nDivision "
              "name must be unique within the sport.\r\n");

    // Team names are built from the division name and the team number, so 4 teams give Gold Team 1
    // to Gold Team 4.
    const long gold = AddDivision(m_league, "Gold", 4);
    EXPECT_EQ(TeamNames(gold), (std::vector<std::string>{"Gold Team 1", "Gold Team 2", "Gold Team 3", "Gold Team 4"}));
    CQBTeams teams(&Db());
    // Empty column list here, so all the columns are loaded; the checks below need more than the
    // name.
    ASSERT_EQ(teams.GetQBTeamsByQBDivisionID(gold, "", "|s|team_number|e|", ""), 4);
    EXPECT_EQ(teams.GetAt(3)->GetTeamNumber(), 4);
    EXPECT_EQ(teams.GetAt(3)->GetQBColorID(), 0);
    EXPECT_TRUE(teams.GetAt(3)->GetDefaultTeam());
    // The league is reached through the division: a team created this way has no league id of its
    // own, and -1 marks that.
    EXPECT_EQ(teams.GetAt(3)->GetQBLeagueID(), -1);

    Insert("qb_brackets", {{"qb_sport_id", N(m_sport)}, {"bracket_name", "'Finals'"}});
    // Divisions and brackets share one set of names within a sport, so the bracket Finals blocks a
    // division just as the division Gold does.
    for (const char* taken : {"Gold", "Finals"}) {
        row.SetQBLeagueID(m_sub);  // another league of the same sport
        row.SetDivisionName(taken);
        row.SetNumberOfTeams(2);
        EXPECT_EQ(divisions.Add(&row), -1);
        EXPECT_EQ(divisions.GetLastError(), "Division name must be unique within the sport.\r\n");
    }
    // The same name is accepted in the other sport, because uniqueness stops at the sport's
    // border.
    EXPECT_GT(AddDivision(m_otherLeague, "Gold", 2), 0);

    // A team name already in use makes the whole add fail: nothing stays.
    Insert("qb_teams", {{"qb_league_id", N(m_league)}, {"team_name", "'Silver Team 2'"}, {"team_number", "1"}});
    // Silver with 3 teams would need Silver Team 1, 2 and 3. The second is taken by the team
    // inserted above, so the clash comes after a team that could have been added; the counts below
    // show that neither the division nor Silver Team 1 remains.
    row.SetQBLeagueID(m_league);
    row.SetDivisionName("Silver");
    row.SetNumberOfTeams(3);
    EXPECT_EQ(divisions.Add(&row), -1);
    EXPECT_EQ(divisions.GetLastError(), "Team name must be unique within the sport.\r\n");
    EXPECT_EQ(Count("qb_divisions", Q("division_name") + " = 'Silver'"), 0);
    EXPECT_EQ(Count("qb_teams", Q("team_name") + " = 'Silver Team 1'"), 0);

    // The fourth argument restricts the list to scheduled divisions and the fifth takes in the
    // sub-leagues. So far only Gold lies under m_league, as the Silver add left nothing.
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueID(m_league, "id, division_name", "d.|s|division_name|e|", false, true),
              1);
    AddDivision(m_sub, "Blue", 2);
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueID(m_league, "id, division_name", "d.|s|division_name|e|", false, true),
              2);
    // Blue was added after Gold but comes first, which shows that the order argument is applied.
    EXPECT_EQ(divisions.GetAt(0)->GetDivisionName(), "Blue");
    // Without sub-leagues Blue drops out, leaving 1. The next call asks for scheduled divisions,
    // and neither of the two is scheduled, so it gives 0.
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueID(m_league, "", "", false, false), 1);
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueID(m_league, "", "", true, true), 0);
    // The last argument is an extra filter on top of the sport, cutting Gold and Blue down to
    // Blue.
    EXPECT_EQ(divisions.GetQBDivisionsByQBSportID(m_sport, "division_name", "", false, "d.|s|division_name|e| = 'Blue'"),
              1);
    EXPECT_EQ(divisions.GetDivisionNameByID(gold), "Gold");
    // An id that matches no division gives an empty name.
    EXPECT_EQ(divisions.GetDivisionNameByID(0), "");
}

// Follows one division of 4 teams as it grows to 6, shrinks to 3 with a new name, and is then
// frozen by a played game. Rosters and statistics rows are planted per team so that each step
// shows which dependent rows leave.
TEST_P(DivisionsTest, TeamCountAndRename) {
    const long gold = AddDivision(m_league, "Gold", 4);
    CQBTeams teams(&Db());
    ASSERT_EQ(teams.GetQBTeamsByQBDivisionID(gold, "", "|s|team_number|e|", ""), 4);
    // The ids are kept in team_number order, so ids[0] is team 1 and ids[3] is team 4, the one
    // removed later.
    std::vector<long> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(teams.GetAt(i)->GetID());
    // Team 2 renamed by hand; team 3 named like team 2 by default.
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Hawks' WHERE " + Q("id") + " = " + N(ids[1]));
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Gold Team 2' WHERE " + Q("id") + " = " + N(ids[2]));
    // An unplayed game between teams 1 and 4. It does not block the change of team count, but the
    // change must remove it.
    const long game =
        Insert("qb_games", {{"home_team_id", N(ids[0])}, {"away_team_id", N(ids[3])}, {"match_up", "'1-4'"}});
    for (long id : ids) Insert("qb_rosters", {{"qb_team_id", N(id)}, {"participant_id", "7"}});
    // The statistics table is named after the sport's id, so the test has to create it for the
    // sport made in SetUp, and it drops it again at the end.
    Recreate("statistics_" + N(m_sport), Q("qb_team_id") + " INT, " + Q("participant_id") + " INT, " +
                                             Q("qb_game_id") + " INT, " + Q("qb_sport_id") + " INT");
    // Adds one row per original team, 4 in all, tied to the given game.
    auto addStatistics = [&](long gameId) {
        for (long id : ids)
            Exec("INSERT INTO " + Q("statistics_" + N(m_sport)) + " VALUES (" + N(id) + ", 7, " + N(gameId) + ", " +
                 N(m_sport) + ")");
    };
    addStatistics(game);

    CQBDivisions divisions;
    CQBDivision row = Load(gold);
    // Set on purpose together with the new team count: the update must clear it again, since the
    // games of the old schedule are deleted.
    row.SetScheduled(true);
    row.SetNumberOfTeams(6);
    ASSERT_TRUE(divisions.Update(&row)) << divisions.GetLastError();
    EXPECT_FALSE(Load(gold).GetScheduled());
    EXPECT_EQ(Count("qb_games"), 0);
    EXPECT_EQ(TeamNames(gold).size(), 6u);
    EXPECT_EQ(TeamNames(gold)[5], "Gold Team 6");
    // The statistics rows of the deleted game went with it.
    EXPECT_EQ(Count("statistics_" + N(m_sport)), 0);
    // Game id 0 ties these rows to no game. When they shrink from 4 to 3 below, the cause is
    // therefore the removed team and not a deleted game.
    addStatistics(0);

    row = Load(gold);
    // Cutting to 3 removes the teams with the highest numbers, here 4, 5 and 6.
    row.SetNumberOfTeams(3);
    row.SetDivisionName("Silver");
    ASSERT_TRUE(divisions.Update(&row)) << divisions.GetLastError();
    // A rename reaches only teams that still carry the default name for their own number. Team 1
    // was Gold Team 1 and becomes Silver Team 1; Hawks was named by hand; Gold Team 2 sits on team
    // 3, whose default would be Gold Team 3, so it stays.
    EXPECT_EQ(TeamNames(gold), (std::vector<std::string>{"Silver Team 1", "Hawks", "Gold Team 2"}));
    // The rosters and statistics rows of the removed team 4 went with it.
    EXPECT_EQ(Count("qb_rosters"), 3);
    EXPECT_EQ(Count("statistics_" + N(m_sport)), 3);
    EXPECT_EQ(Count("qb_rosters", Q("qb_team_id") + " = " + N(ids[3])), 0);

    // Played: the team count is frozen, nothing is written.
    Insert("qb_games", {{"home_team_id", N(ids[0])}, {"away_team_id", N(ids[1])}, {"played", "1"}});
    row = Load(gold);
    row.SetNumberOfTeams(5);
    // A second change that would be allowed by itself. Its absence after the refused update shows
    // that the refusal covers the whole row, not just the team count.
    row.SetGameSets(9);
    EXPECT_FALSE(divisions.Update(&row));
    EXPECT_EQ(divisions.GetLastError(),
              "Can't change the number of teams if games have been played for the division.\r\n");
    EXPECT_EQ(Load(gold).GetGameSets(), 0);
    EXPECT_EQ(Count("qb_games"), 1);
    // With the team count unchanged the update goes through in spite of the played game, and the
    // division's own stored name does not count as a clash.
    row = Load(gold);
    EXPECT_TRUE(divisions.Update(&row)) << divisions.GetLastError();  // its own name
    ASSERT_TRUE(divisions.SetGamePlayed(gold, true)) << divisions.GetLastError();
    EXPECT_TRUE(Load(gold).GetGamePlayed());

    // A division that is gone is an error, not a crash.
    CQBDivision missing = row;
    // The offset of 1000 puts the id beyond the single division in the table.
    missing.SetID(row.GetID() + 1000);
    EXPECT_FALSE(divisions.Update(&missing));
    EXPECT_NE(divisions.GetLastError(), "");
    // One without an id is refused in the division's own words.
    missing.SetID(0);
    EXPECT_FALSE(divisions.Update(&missing));
    EXPECT_NE(divisions.GetLastError().Find("Invalid division id.\r\n"), -1) << divisions.GetLastError();
    EXPECT_FALSE(divisions.SetGamePlayed(row.GetID() + 1000, false));
    Exec("DROP TABLE " + Q("statistics_" + N(m_sport)));
}

// A uniqueness test whose own read fails says why (the database's text),
// never that the name is taken.
TEST_P(DivisionsTest, UniquenessTestThatCannotReadGivesTheDatabasesText) {
    // Gold is the division that the update and team cases work on. It also gives the counts at the
    // end their baseline of 1 division and 2 teams.
    const long gold = AddDivision(m_league, "Gold", 2);
    // Each case hides one table that its write has to read for the uniqueness test, runs the write
    // and hands back the error text.
    struct Case {
        const char* what;
        const char* hidden;  // the table the test cannot read
        std::function<CString()> write;
    };
    const Case cases[] = {
        {"division add", "qb_leagues",
         [&] {
             CQBDivisions divisions(&Db());
             CQBDivision row;
             row.SetQBLeagueID(m_league);
             row.SetDivisionName("Bronze");
             row.SetNumberOfTeams(2);
             EXPECT_EQ(divisions.Add(&row), -1);
             return divisions.GetLastError();
         }},
        {"division update", "qb_brackets",
         [&] {
             CQBDivisions divisions(&Db());
             CQBDivision row = Load(gold);
             row.SetDivisionName("Silver");
             EXPECT_FALSE(divisions.Update(&row));
             return divisions.GetLastError();
         }},
        {"team add", "qb_leagues",
         [&] {
             CQBTeams teams(&Db());
             CQBTeam team;
             team.SetQBDivisionID(gold);
             team.SetTeamName("Hawks");
             team.SetTeamNumber(3);
             EXPECT_EQ(teams.Add(&team), -1);
             return teams.GetLastError();
         }},
        {"bracket add", "qb_divisions",
         [&] {
             CQBBrackets brackets(&Db());
             CQBBracket bracket;
             bracket.SetQBSportID(m_sport);
             bracket.SetBracketName("Cup");
             bracket.SetBracketAbbreviation("CU");
             bracket.SetNumberOfTeams(8);
             EXPECT_EQ(brackets.Add(&bracket), -1);
             return brackets.GetLastError();
         }},
    };
    // The table is renamed away, the write is tried, and the table is renamed back before anything
    // is checked, so the next case and the final counts find the schema whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("ALTER TABLE " + Q(c.hidden) + " RENAME TO " + Q(std::string(c.hidden) + "_away"));
        const CString error = c.write();
        Exec("ALTER TABLE " + Q(std::string(c.hidden) + "_away") + " RENAME TO " + Q(c.hidden));
        // Both checks are needed: the text must not claim a name clash, and it must mention the
        // hidden table, which shows that the database's message came through.
        EXPECT_EQ(error.Find("must be unique"), -1) << error;
        EXPECT_NE(error.Find(c.hidden), -1) << error;
    }
    // The four refused writes left no rows: still Gold with its 2 teams, and no bracket.
    EXPECT_EQ(Count("qb_divisions"), 1);
    EXPECT_EQ(Count("qb_teams"), 2);
    EXPECT_EQ(Count("qb_brackets"), 0);
}

// The played state must be found from the games themselves, as the division's own flag stays false
// throughout. The second half shows that unplayed games do not block the change.
TEST_P(DivisionsTest, PlayedGamesFreezeTheTeamCountWhateverTheRowsFlagSays) {
    const long gold = AddDivision(m_league, "Gold", 4);
    const long blue = AddDivision(m_sub, "Blue", 2);
    CQBTeams teams(&Db());
    ASSERT_EQ(teams.GetQBTeamsByQBDivisionID(gold, "id", "|s|team_number|e|", ""), 4);
    // Gold's ids are taken before the same teams object loads Blue's rows.
    const std::vector<long> g = vktest::LoadedIDs(teams);
    ASSERT_EQ(teams.GetQBTeamsByQBDivisionID(blue, "id", "|s|team_number|e|", ""), 2);
    const std::vector<long> b = vktest::LoadedIDs(teams);
    const long bracket = Insert("qb_brackets", {{"qb_sport_id", N(m_sport)}, {"bracket_name", "'Cup'"}});
    auto game = [&](long home, long away, long inBracket, bool played) {
        return Insert("qb_games", {{"home_team_id", N(home)},
                                   {"away_team_id", N(away)},
                                   {"qb_bracket_id", N(inBracket)},
                                   {"played", played ? "1" : "0"}});
    };
    // A bracket id of -1 marks a league game. These two and the bracket game on the next line make
    // 3 unplayed games that stay in place through the loop.
    const long first = game(g[0], g[1], -1, false), second = game(g[2], g[3], -1, false);
    game(g[0], b[0], bracket, false);

    // A played game of the division, or of one of its teams in a bracket:
    // the flag was never set.
    const struct {
        const char* what;
        long home, away, inBracket;
    } played[] = {
        {"league game", g[1], g[2], -1},
        {"bracket game", b[1], g[3], bracket},
    };
    CQBDivisions divisions(&Db());
    for (const auto& p : played) {
        SCOPED_TRACE(p.what);
        const long id = game(p.home, p.away, p.inBracket, true);
        CQBDivision row = Load(gold);
        // Guards the premise: if the flag were set, the refusal below would prove nothing about
        // the games.
        ASSERT_FALSE(row.GetGamePlayed());
        row.SetNumberOfTeams(3);
        EXPECT_FALSE(divisions.Update(&row));
        EXPECT_EQ(divisions.GetLastError(),
                  "Can't change the number of teams if games have been played for the division.\r\n");
        // The 3 unplayed games plus the played one: a refused update deletes none of them.
        EXPECT_EQ(Count("qb_games"), 4);
        EXPECT_EQ(TeamNames(gold).size(), 4u);
        // Removes the played game so that the next case stands on its own, and so that nothing is
        // played when the loop ends.
        Exec("DELETE FROM " + Q("qb_games") + " WHERE " + Q("id") + " = " + N(id));
    }

    // Nothing played: the division's games go, with their statistics rows,
    // and the game of the day no longer names them.
    const std::string stats = "statistics_" + N(m_sport);
    Recreate(stats, Q("qb_team_id") + " INT, " + Q("participant_id") + " INT, " + Q("qb_game_id") + " INT, " +
                        Q("qb_sport_id") + " INT");
    Exec("INSERT INTO " + Q(stats) + " VALUES (" + N(g[0]) + ", 7, " + N(first) + ", " + N(m_sport) + ")");
    Exec("INSERT INTO " + Q(stats) + " VALUES (" + N(g[2]) + ", 7, " + N(second) + ", " + N(m_sport) + ")");
    // One row names both games, the first as current and the second as previous, so both columns
    // must be reset to -1 while the row itself stays.
    Insert("qb_game_of_the_days", {{"qb_sport_id", N(m_sport)}, {"qb_game_id", N(first)}, {"previous_qb_game_id", N(second)}});
    CQBDivision row = Load(gold);
    row.SetNumberOfTeams(5);
    ASSERT_TRUE(divisions.Update(&row)) << divisions.GetLastError();
    // The filter limits the count to league games, so this says nothing about the bracket game
    // against Blue.
    EXPECT_EQ(Count("qb_games", Q("qb_bracket_id") + " <= 0"), 0);
    EXPECT_EQ(Count(stats), 0);
    EXPECT_EQ(Count("qb_game_of_the_days", Q("qb_game_id") + " = -1 AND " + Q("previous_qb_game_id") + " = -1"), 1);
    EXPECT_EQ(TeamNames(gold).size(), 5u);
    Exec("DROP TABLE " + Q(stats));
}

// Gold and Blue get matching dependent rows. After Gold is deleted, what is left must be exactly
// Blue's share.
TEST_P(DivisionsTest, DeleteTakesTeamsGamesRostersAndAgents) {
    const long gold = AddDivision(m_league, "Gold", 2);
    const long blue = AddDivision(m_league, "Blue", 2);
    CQBTeams teams(&Db());
    ASSERT_EQ(teams.GetQBTeamsByQBDivisionID(gold, "id", "", ""), 2);
    const long a = teams.GetAt(0)->GetID(), b = teams.GetAt(1)->GetID();
    ASSERT_EQ(teams.GetQBTeamsByQBDivisionID(blue, "id", "", ""), 2);
    const long c = teams.GetAt(0)->GetID();
    Insert("qb_games", {{"home_team_id", N(a)}, {"away_team_id", N(b)}, {"match_up", "'1-2'"}});
    // Team c plays itself, which is enough to have a game that does not involve Gold.
    Insert("qb_games", {{"home_team_id", N(c)}, {"away_team_id", N(c)}, {"match_up", "'1-1'"}});
    for (long id : {a, b, c}) Insert("qb_rosters", {{"qb_team_id", N(id)}, {"participant_id", "7"}});
    Insert("qb_free_agents", {{"qb_division_id", N(gold)}});
    Insert("qb_wait_lists", {{"qb_division_id", N(gold)}});
    Insert("qb_wait_lists", {{"qb_division_id", N(blue)}});

    CQBDivisions divisions;
    EXPECT_FALSE(divisions.Delete(0));
    EXPECT_EQ(divisions.GetLastError(), "No divisions to delete.");
    // From 2 divisions, 4 teams, 2 games, 3 roster rows, 1 free agent and 2 wait list rows, Blue's
    // 1, 2, 1, 1, 0 and 1 remain.
    ASSERT_TRUE(divisions.Delete(gold)) << divisions.GetLastError();
    EXPECT_EQ(Count("qb_divisions"), 1);
    EXPECT_EQ(Count("qb_teams"), 2);
    EXPECT_EQ(Count("qb_games"), 1);
    EXPECT_EQ(Count("qb_rosters"), 1);
    EXPECT_EQ(Count("qb_free_agents"), 0);
    EXPECT_EQ(Count("qb_wait_lists"), 1);

    EXPECT_FALSE(divisions.DeleteQBDivisionsByQBSportID(0));
    EXPECT_EQ(divisions.GetLastError(), "Invalid qb_sport_id.");
    // Belongs to the other sport, so it must be the single division left after the sport's
    // divisions are deleted.
    AddDivision(m_otherLeague, "Else", 2);
    ASSERT_TRUE(divisions.DeleteQBDivisionsByQBSportID(m_sport)) << divisions.GetLastError();
    EXPECT_EQ(Count("qb_divisions"), 1);
    EXPECT_EQ(Count("qb_wait_lists"), 0);
}

TEST_P(DivisionsTest, DivisionsOfALeagueOnADayOfPlayAndCounts) {
    const long monday = Insert("qb_day_of_plays", {{"qb_sport_id", N(m_sport)}, {"dop_name", "'Monday'"}});
    const long friday = Insert("qb_day_of_plays", {{"qb_sport_id", N(m_sport)}, {"dop_name", "'Friday'"}});
    // Inserts the row directly, which sets the day and the scheduled state freely and creates no
    // teams.
    auto division = [&](long league, long day, const char* name, bool scheduled) {
        return Insert("qb_divisions", {{"qb_league_id", N(league)},
                                       {"qb_day_of_play_id", N(day)},
                                       {"division_name", std::string("'") + name + "'"},
                                       {"scheduled", scheduled ? "1" : "0"}});
    };
    division(m_sub, monday, "Sub Monday", true);     // only through the sub-league
    division(m_league, friday, "Open Friday", false);
    division(m_league, friday, "Another Friday", false);
    division(m_otherLeague, monday, "Else Monday", true);

    CQBDivisions divisions(&Db());
    // The last two arguments are scheduled only and with sub-leagues. Sub Monday meets both;
    // without the sub-leagues, two calls further down, the same league and day give 0.
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueIDAndQBDayOfPlayID(m_league, monday, "", "d.|s|division_name|e|",
                                                                   true, true),
              1);
    EXPECT_EQ(divisions.GetAt(0)->GetDivisionName(), "Sub Monday");
    EXPECT_EQ(divisions.GetAt(0)->GetQBLeagueID(), m_sub);
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueIDAndQBDayOfPlayID(m_league, monday, "", "", false, false), 0);
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueIDAndQBDayOfPlayID(m_sub, monday, "id, division_name", "", true, false),
              1);

    // Scheduled only, and every division of the day unscheduled.
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueIDAndQBDayOfPlayID(m_league, friday, "", "", true, true), 0);
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueIDAndQBDayOfPlayID(m_league, friday, "", "", true, false), 0);
    // Friday's two divisions appear once the scheduled filter is off.
    ASSERT_EQ(divisions.GetQBDivisionsByQBLeagueIDAndQBDayOfPlayID(m_league, friday, "division_name",
                                                                   "d.|s|division_name|e|", false, true),
              2);
    EXPECT_EQ(divisions.GetAt(0)->GetDivisionName(), "Another Friday");
    EXPECT_EQ(divisions.GetAt(0)->GetID(), -1);  // only the columns asked for

    // Count leaves the loaded rows alone.
    EXPECT_EQ(divisions.Count(""), 4);
    EXPECT_EQ(divisions.Count(CString::Sprintf("|s|qb_day_of_play_id|e| = %ld", monday)), 2);
    // The sum is larger than either day's id, so no division matches: a query that works but finds
    // nothing gives 0, unlike the failed one below.
    EXPECT_EQ(divisions.Count(CString::Sprintf("|s|qb_day_of_play_id|e| = %ld", monday + friday + 1)), 0);
    // Still the 2 rows of the last Friday list, although three counts have run since.
    EXPECT_EQ(divisions.GetSize(), 2);

    // A failed query is no count of 0: -1, with the database's text shown
    // and kept.
    const size_t before = m_notices.Count();
    EXPECT_EQ(divisions.Count("|s|no_such_column|e| = 1"), -1);
    EXPECT_EQ(m_notices.Count(), before + 1);
    EXPECT_NE(divisions.GetLastError(), "");
    EXPECT_EQ(divisions.GetQBDivisionsByQBLeagueIDAndQBDayOfPlayID(m_league, monday, "no_such_column", "", false,
                                                                   true),
              -1);

    // The lists by name, with and without the sub-leagues' join.
    auto names = [&] {
        std::vector<CString> list;
        for (int i = 0; i < divisions.GetSize(); ++i) list.push_back(divisions.GetAt(i)->GetDivisionName());
        return list;
    };
    using Names = std::vector<CString>;
    EXPECT_EQ(divisions.ListQBDivisionsOfLeague(m_league, friday, "division_name", false, false), 2);
    EXPECT_EQ(names(), (Names{"Another Friday", "Open Friday"}));
    // An absent day means any day, and with the scheduled filter off both scheduled and
    // unscheduled divisions are listed. No order is passed, yet the names come sorted.
    EXPECT_EQ(divisions.ListQBDivisionsOfLeague(m_league, std::nullopt, "", false, true), 3);
    EXPECT_EQ(names(), (Names{"Another Friday", "Open Friday", "Sub Monday"}));
    // The day alone decides here, so Else Monday is listed although its league belongs to another
    // sport.
    EXPECT_EQ(divisions.ListQBDivisionsOfDayOfPlay(monday), 2);
    EXPECT_EQ(names(), (Names{"Else Monday", "Sub Monday"}));
    EXPECT_EQ(divisions.ListQBDivisionsOfSport(m_sport, true), 1);
    EXPECT_EQ(divisions.ListQBDivisionsOfSport(m_sport, false), 3);
    EXPECT_EQ(names(), (Names{"Another Friday", "Open Friday", "Sub Monday"}));
}

// TEST_P only defines the tests; they run once the suite is instantiated.
VK_INSTANTIATE_DB_TEST(DivisionsTest);

}  // namespace
