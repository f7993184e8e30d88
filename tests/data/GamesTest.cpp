/*
 * Checks the game row and the games table class in two layers. The GameRow tests need no database:
 * they change a few fields of a row and compare the validation text, round name, win factor or
 * rating test that comes back. The GamesTest cases run on a database: they build a sport with its
 * league, division and teams, store games through CQBGames, and then look at the tables with
 * direct row counts as well as with the class's own readers. Parent rows have to be stored before
 * the games, and the referee rows after the game they point to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/GameRows.h"
#include "tests/common/LeagueRows.h"
#include "data/QBGames.h"
#include "tests/common/TableTest.h"

namespace {

using vktest::InsertRow;

// A league game of the fixture's division that validates.
CQBGame LeagueGame(long home, long away, long league = -1) {
    // Set, number and match up are the three fields a league game is refused without. The league
    // id may stay -1: the first validation case uses such a row and expects no message.
    CQBGame g;
    g.SetGameSet(1);
    g.SetGameNumber(1);
    g.SetMatchUp("1-2");
    g.SetHomeTeamID(home);
    g.SetAwayTeamID(away);
    g.SetQBLeagueID(league);
    g.SetAddedBy("Q");
    return g;
}

TEST(GameRow, NewRowHasTheDocumentedDefaults) {
    CQBGame g;
    for (long v : {g.GetID(), g.GetQBBracketID(), g.GetQBLeagueID(), g.GetHomeTeamID(), g.GetAwayTeamID(),
                   g.GetPlayingAreaID(), g.GetReservationID()})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(g.GetGameSet(), -1);
    EXPECT_EQ(g.GetGameNumber(), -1);
    EXPECT_EQ(g.GetPlayoffRoundID(), -1);
    // The starting rating is 0.0, which counts as a real rating and not as "no rating".
    EXPECT_EQ(g.GetHomeSportsmanship(), 0.0);
    EXPECT_FALSE(g.GetPlayed() || g.GetPlayoff() || g.GetHomeHigh());
    // Set numbers start at 1 and go up to 5.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(g.GetHomeSet(k) + g.GetAwaySet(k), 0);
}

TEST(GameRow, ValidationLinesInOrder) {
    struct Case {
        const char* name;
        void (*change)(CQBGame&);
        const char* expected;
    };
    // Each expected text is the whole message, so both the order of the lines and the \r\n after
    // each of them are part of the contract.
    const std::vector<Case> cases = {
        {"valid league game", [](CQBGame&) {}, ""},
        {"bracket game without sets", [](CQBGame& g) {
             // A playoff game is excused from set and number but must name a bracket instead; the
             // match up is still the one LeagueGame gave.
             g.SetGameSet(-1); g.SetGameNumber(-1); g.SetPlayoff(true); g.SetQBBracketID(4); }, ""},
        {"bracket game without bracket", [](CQBGame& g) {
             g.SetGameSet(-1); g.SetGameNumber(-1); g.SetPlayoff(true); },
         "Must have a bracket id for playoff games.\r\n"},
        {"league game without set, number, label", [](CQBGame& g) {
             g.SetGameSet(-1); g.SetGameNumber(-1); g.SetMatchUp(""); },
         "Invalid game set.\r\nInvalid game number.\r\nInvalid match up.\r\n"},
        {"unplayed with negative scores", [](CQBGame& g) { g.SetHomeScore(-1); g.SetAwayScore(-1); }, ""},
        {"played needs result and scores", [](CQBGame& g) { g.SetPlayed(true); g.SetHomeScore(-1); },
         "Result can't be blank.\r\nEnter score.\r\n"},
        {"no rating on both sides", [](CQBGame& g) {
             g.SetPlayed(true); g.SetResult("2-1"); g.SetHomeScore(2); g.SetAwayScore(1);
             g.SetHomeSportsmanship(kQBNoSportsmanship); g.SetAwaySportsmanship(kQBNoSportsmanship); }, ""},
        {"no rating read back from a DOUBLE column", [](CQBGame& g) {
             // A value that has been through a DOUBLE column may differ in the last digits, so
             // this must pass like the exact constant instead of being refused as a negative
             // rating.
             g.SetPlayed(true); g.SetResult("2-1"); g.SetHomeSportsmanship(-654.5800000001); }, ""},
        {"negative rating named once", [](CQBGame& g) {
             // Both sides are wrong here, yet the line appears once.
             g.SetPlayed(true); g.SetResult("2-1"); g.SetHomeSportsmanship(-1.0); g.SetAwaySportsmanship(-1.0); },
         "Enter Sportsmanship.\r\n"},
        {"three sets, set 2 missing, sets 4-5 ignored", [](CQBGame& g) {
             // With three sets only sets 1 to 3 are looked at: the -1 in set 2 is reported, while
             // the negative values in sets 4 and 5 raise nothing.
             g.SetPlayed(true); g.SetResult("2-1"); g.SetNumberOfSets(3); g.SetHomeSet(2, -1);
             g.SetAwaySet(4, -1); g.SetHomeSet(5, -3); },
         "Enter set 2 score.\r\n"},
        {"forfeit with a tied score", [](CQBGame& g) {
             // A one-sided forfeit needs a winner, so 2-2 is refused. The double forfeit and
             // double no-show below have no winner and pass at 0-0.
             g.SetPlayed(true); g.SetResult("2-0 F"); g.SetHomeScore(2); g.SetAwayScore(2); },
         "Score can't be tied for Forfiets and No Shows.\r\n"},
        {"double forfeit 0-0", [](CQBGame& g) { g.SetPlayed(true); g.SetResult("0-0 DF"); }, ""},
        {"double no-show 0-0", [](CQBGame& g) { g.SetPlayed(true); g.SetResult("0-0 DNS"); }, ""},
        {"tie", [](CQBGame& g) { g.SetPlayed(true); g.SetResult("1-1 Tie"); g.SetHomeScore(1); g.SetAwayScore(1); },
         ""},
    };
    for (const auto& c : cases) {
        // A fresh row for each case keeps one case's changes out of the next.
        CQBGame g = LeagueGame(1, 2);
        c.change(g);
        EXPECT_EQ(g.Validate(), c.expected) << c.name;
    }
}

TEST(GameRow, RoundNamesBothWays) {
    // From id 7 on, the name is "Round" with the id less 6: 7 gives Round 1, 9 gives Round 3, 18
    // gives Round 12. Ids below 1 have an empty name.
    const std::vector<std::pair<int, const char*>> names = {
        {-1, ""}, {0, ""}, {1, "Championship(2)"}, {2, "Championship"}, {3, "Finals"}, {4, "Semifinals"},
        {5, "Quarterfinals"}, {6, "Play In"}, {7, "Round 1"}, {9, "Round 3"}, {18, "Round 12"}};
    for (const auto& [id, name] : names) {
        CQBGame g;
        g.SetPlayoffRoundID(id);
        EXPECT_EQ(g.GetPlayoffRoundName(), name) << id;
        CQBGame back;
        back.SetPlayoffRoundName(name);
        // The way back can't tell 0 from -1, since both have the empty name; it settles on -1, the
        // value of a new row.
        EXPECT_EQ(back.GetPlayoffRoundID(), id < 1 ? -1 : id) << name;
    }
    // Blanks around a name do not change the round; a name that is no round
    // is no round (never silently "Play In").
    const std::vector<std::pair<const char*, int>> typed = {
        {"Finals ", 3}, {" Round 2", 8}, {"Finale", -1}, {"Round x", -1}, {"Round ", -1}};
    // " Round 2" becomes 2 + 6 = 8 once the blank is dropped; "Round " has no number left and
    // gives -1.
    for (const auto& [name, id] : typed) {
        CQBGame g;
        g.SetPlayoffRoundName(name);
        EXPECT_EQ(g.GetPlayoffRoundID(), id) << name;
    }
}

TEST(GameRow, WinFactorByRound) {
    // The playoff flag is left off, so round 2 gives 20 here and 50 in the loop below.
    CQBGame league;
    league.SetPlayoffRoundID(2);
    EXPECT_EQ(league.GetWinFactor(), 20);  // a league game, whatever its round
    // The factor doesn't simply fall with the id: Play In (6) gives 20, less than the 25 of the
    // numbered rounds that follow it. A playoff game without a round gets the league's 20.
    const std::vector<std::pair<int, int>> rounds = {{-1, 20}, {1, 50}, {2, 50}, {3, 50}, {4, 40},
                                                     {5, 35}, {6, 20}, {7, 25}, {9, 25}};
    for (const auto& [round, factor] : rounds) {
        CQBGame g;
        g.SetPlayoff(true);
        g.SetQBBracketID(3);
        g.SetPlayoffRoundID(round);
        EXPECT_EQ(g.GetWinFactor(), factor) << round;
    }
}

// The tolerance has to take in a difference of 0.0000000001 but not one of 0.58, so that nearby
// values remain distinct from the marker.
TEST(GameRow, NoRatingIsComparedWithATolerance) {
    EXPECT_TRUE(IsNoSportsmanship(-654.58));
    EXPECT_TRUE(IsNoSportsmanship(-654.5800000001));
    EXPECT_FALSE(IsNoSportsmanship(-654.0));
    EXPECT_FALSE(IsNoSportsmanship(0.0));
}

class GamesTest : public vktest::TableTest {
protected:
    // The name tells sports apart when one test builds two of them. The 4 is the number of
    // division teams, so tests may use divisionTeams[0] to [3].
    vktest::LeagueRows Fixture(const std::string& name) {
        return vktest::LeagueRows::Make(Db(), Engine().kind, name, 4);
    }
    // Counts in the table itself, without going through CQBGames, which makes it an independent
    // check on what the class wrote or deleted.
    long Rows(const std::string& table, const std::string& where = "") {
        return vktest::CountRows(Db(), Engine().kind, table, where);
    }
    // Takes the game by value, so callers can pass a temporary and Add still gets an address. The
    // check is an EXPECT because gtest's ASSERT macros can't be used in a function that returns a
    // value; after a failed add the caller therefore still receives the bad id.
    long AddGame(CQBGame g) {
        vktest::EnsureGameParents(Db(), g);
        CQBGames games;
        const long id = games.Add(&g);
        EXPECT_GT(id, 0) << games.GetLastError();
        return id;
    }
    // The calendar row names the schedule and not the game, so the schedule is inserted first, and
    // a delete by game has to pass through the schedules to reach the calendars.
    long AddRefereeSchedule(long game) {
        const long schedule = InsertRow(Db(), Engine().kind, "vr_employee_schedules",
                                        {{"qb_game_id", std::to_string(game)}});
        InsertRow(Db(), Engine().kind, "vr_employee_calendars",
                  {{"vr_employee_schedule_id", std::to_string(schedule)}});
        return schedule;
    }
};

TEST_P(GamesTest, AddStoresEveryColumnAndReadsItBack) {
    const auto lg = Fixture("Soccer");
    CQBGame g = LeagueGame(lg.divisionTeams[0], lg.divisionTeams[1], 0);
    g.SetGameTime(COleDateTime(2026, 3, 5, 0, 0, 0));
    // Day and clock time are stored separately. The times carry 1899-12-30, the zero day of
    // COleDateTime, so that only their time part has meaning.
    g.SetStartTime(COleDateTime(1899, 12, 30, 18, 30, 0));
    g.SetEndTime(COleDateTime(1899, 12, 30, 19, 45, 0));
    g.SetPlayed(true);
    // The apostrophe would break the insert if text were not escaped.
    g.SetResult("3-2 O'Time");
    g.SetHomeScore(3);
    g.SetAwayScore(2);
    g.SetNumberOfSets(2);
    // The two sides fill different sets, so a mix-up of the set columns shows when they are read
    // back.
    g.SetHomeSet(1, 1);
    g.SetAwaySet(2, 2);
    g.SetHomeSportsmanship(4.5);
    g.SetAwaySportsmanship(kQBNoSportsmanship);
    g.SetPlayoffHomeTeamName("Winner G1");
    g.SetReservationID(77);

    CQBGames games;
    const long id = games.Add(&g);
    ASSERT_GT(id, 0) << games.GetLastError();
    EXPECT_EQ(g.GetID(), -1);  // the id is not written into the row passed
    EXPECT_EQ(Rows("qb_games", Q("qb_league_id") + " IS NULL"), 1);  // league 0 stored as NULL

    ASSERT_EQ(games.GetQBGameByID(id, "", ""), 1) << games.GetLastError();
    // Copied, because the same list is loaded again further down and the pointer from GetAt
    // belongs to the list.
    const CQBGame back = *games.GetAt(0);
    EXPECT_EQ(back.GetID(), id);
    EXPECT_EQ(back.GetHomeTeamID(), lg.divisionTeams[0]);
    EXPECT_EQ(back.GetResult(), "3-2 O'Time");
    EXPECT_EQ(back.GetGameTime().GetYear(), 2026);
    EXPECT_EQ(back.GetGameTime().GetDay(), 5);
    EXPECT_EQ(back.GetStartTime().GetHour(), 18);
    EXPECT_EQ(back.GetStartTime().GetMinute(), 30);
    EXPECT_EQ(back.GetEndTime().GetMinute(), 45);
    EXPECT_TRUE(back.GetPlayed());
    EXPECT_EQ(back.GetHomeSet(1), 1);
    EXPECT_EQ(back.GetAwaySet(2), 2);
    EXPECT_DOUBLE_EQ(back.GetHomeSportsmanship(), 4.5);
    EXPECT_TRUE(IsNoSportsmanship(back.GetAwaySportsmanship()));
    EXPECT_EQ(back.GetPlayoffHomeTeamName(), "Winner G1");
    EXPECT_EQ(back.GetReservationID(), 77);

    // A column list loads only those columns; the rest keep their defaults.
    ASSERT_EQ(games.GetQBGameByID(id, "id, home_score", ""), 1);
    EXPECT_EQ(games.GetAt(0)->GetHomeScore(), 3);
    // The stored row does have an away team; -1 shows that the column was not read.
    EXPECT_EQ(games.GetAt(0)->GetAwayTeamID(), -1);
}

TEST_P(GamesTest, UpdateWritesTheRowAndRefusesBadOnes) {
    const auto lg = Fixture("Hockey");
    const long id = AddGame(LeagueGame(lg.divisionTeams[0], lg.divisionTeams[1], lg.league));
    CQBGames games;
    ASSERT_EQ(games.GetQBGameByID(id, "", ""), 1);
    // The loaded row itself may be passed: the update runs no select.
    CQBGame* pRow = games.GetAt(0);
    pRow->SetPlayed(true);
    pRow->SetResult("2-0 F");
    // Without this the forfeit could be refused as a tied score.
    pRow->SetHomeScore(2);
    ASSERT_TRUE(games.Update(pRow)) << games.GetLastError();
    // Filters given to the table class put |s| and |e| around column names; the direct statements
    // use Q() for that.
    EXPECT_EQ(games.Count(CString::Sprintf("|s|played|e| = 1 AND |s|result|e| = '2-0 F'")), 1);
    EXPECT_EQ(Rows("qb_games", Q("qb_league_id") + " = " + std::to_string(lg.league)), 1);

    // This row was never stored, so it has no id. The update reports the row's own validation
    // lines first and the id line after them.
    CQBGame bad = LeagueGame(1, 2);
    bad.SetMatchUp("");
    EXPECT_FALSE(games.Update(&bad));
    EXPECT_EQ(games.GetLastError(), "Invalid match up.\r\nInvalid game id.\r\n");
    EXPECT_EQ(games.Count(""), 1);
    // A failed query gives -1, so 0 can be read as a true count of no rows.
    EXPECT_EQ(games.Count("|s|no_such_column|e| = 1"), -1);
}

TEST_P(GamesTest, DeleteTakesTheRefereeSchedulesAlong) {
    const auto lg = Fixture("Rugby");
    const long keep = AddGame(LeagueGame(lg.divisionTeams[0], lg.divisionTeams[1]));
    const long gone = AddGame(LeagueGame(lg.divisionTeams[2], lg.divisionTeams[3]));
    AddRefereeSchedule(keep);
    AddRefereeSchedule(gone);

    CQBGames games;
    // An id of 0 is refused with a message before the real delete is tried.
    EXPECT_FALSE(games.Delete(0));
    EXPECT_EQ(games.GetLastError(), "No games to delete.");
    ASSERT_TRUE(games.Delete(gone)) << games.GetLastError();
    EXPECT_EQ(Rows("qb_games"), 1);
    EXPECT_EQ(Rows("vr_employee_schedules"), 1);
    EXPECT_EQ(Rows("vr_employee_calendars"), 1);
    // The counts above would also fit if the wrong schedule had been removed; this makes sure that
    // the one left belongs to the kept game.
    EXPECT_EQ(Rows("vr_employee_schedules", Q("qb_game_id") + " = " + std::to_string(keep)), 1);
}

TEST_P(GamesTest, GameIsDeletedEvenWithoutTheRefereeTables) {
    const auto lg = Fixture("Polo");
    const long id = AddGame(LeagueGame(lg.divisionTeams[0], lg.divisionTeams[1]));
    // Makes the referee step of the delete fail while the games table still works.
    Exec("DROP TABLE " + Q("vr_employee_calendars"));
    CQBGames games;
    // Success here means the game is gone, even though an error text is left behind. Callers must
    // go by the return value and not by an empty last error.
    EXPECT_TRUE(games.Delete(id));
    EXPECT_FALSE(games.GetLastError().IsEmpty());  // the schedules step's failure is kept
    EXPECT_EQ(Rows("qb_games"), 0);
    // Put the table back for the other tests of this process.
    Exec("CREATE TABLE " + Q("vr_employee_calendars") + " (" + Q("id") +
         (IsSQLite() ? " INTEGER PRIMARY KEY AUTOINCREMENT" : " INT AUTO_INCREMENT PRIMARY KEY") + ", " +
         Q("vr_employee_schedule_id") + " INT DEFAULT -1)");
}

TEST_P(GamesTest, DeletesByDivisionBracketAndSportStayInTheirScope) {
    const auto soccer = Fixture("Soccer");
    const auto tennis = Fixture("Tennis");
    // Both brackets have the same name, so a delete that went by name would reach into the other
    // sport.
    const long soccerBracket = InsertRow(Db(), Engine().kind, "qb_brackets",
                                         {{"qb_sport_id", std::to_string(soccer.sport)}, {"bracket_name", "'Open'"}});
    const long tennisBracket = InsertRow(Db(), Engine().kind, "qb_brackets",
                                         {{"qb_sport_id", std::to_string(tennis.sport)}, {"bracket_name", "'Open'"}});
    // These games have no teams and no league; the bracket is their only tie to a sport.
    auto bracketGame = [&](long bracket) {
        CQBGame g;
        g.SetPlayoff(true);
        g.SetQBBracketID(bracket);
        g.SetMatchUp("G1");
        return AddGame(g);
    };
    const long divisionGame = AddGame(LeagueGame(soccer.divisionTeams[0], soccer.divisionTeams[1], soccer.league));
    // A game whose home team is gone still belongs to its league.
    const long orphanGame = AddGame(LeagueGame(999999, soccer.divisionTeams[1], soccer.league));
    bracketGame(soccerBracket);
    AddRefereeSchedule(divisionGame);
    AddGame(LeagueGame(tennis.divisionTeams[0], tennis.divisionTeams[1], tennis.league));
    const long tennisBracketGame = bracketGame(tennisBracket);

    CQBGames games;
    // Rows use -1 for "no parent", so keys below 1 must be refused and not matched. Each method
    // has its own message.
    for (long bad : {0L, -3L}) {
        EXPECT_FALSE(games.DeleteQBGamesByQBDivisionID(bad));
        EXPECT_EQ(games.GetLastError(), "Invalid qb_division_id.");
        EXPECT_FALSE(games.DeleteQBGamesByQBSportID(bad));
        EXPECT_EQ(games.GetLastError(), "Invalid qb_sport_id.");
        EXPECT_FALSE(games.DeleteQBGamesByQBBracketID(bad));
        EXPECT_EQ(games.GetLastError(), "DeleteQBGamesByQBBracketID: invalid qb_bracket_id.");
    }
    EXPECT_EQ(games.Count(""), 5);

    // Only the game whose home team is in the division goes, 5 to 4. The orphan game stays,
    // although its away team is in this division.
    ASSERT_TRUE(games.DeleteQBGamesByQBDivisionID(soccer.division)) << games.GetLastError();
    EXPECT_EQ(games.GetQBGameByID(divisionGame, "id", ""), 0);
    EXPECT_EQ(Rows("vr_employee_schedules"), 0);
    EXPECT_EQ(games.Count(""), 4);

    // The soccer bracket's game and the tennis league game are untouched: 4 to 3.
    ASSERT_TRUE(games.DeleteQBGamesByQBBracketID(tennisBracket)) << games.GetLastError();
    EXPECT_EQ(games.GetQBGameByID(tennisBracketGame, "id", ""), 0);
    EXPECT_EQ(games.Count(""), 3);

    // Takes the orphan game through its league and the soccer bracket's game through its bracket,
    // 3 to 1.
    ASSERT_TRUE(games.DeleteQBGamesByQBSportID(soccer.sport)) << games.GetLastError();
    EXPECT_EQ(games.GetQBGameByID(orphanGame, "id", ""), 0);
    EXPECT_EQ(games.Count(""), 1);  // the tennis league game
}

TEST_P(GamesTest, SportOfAGameAndPlaceholderNames) {
    const auto lg = Fixture("Volleyball");
    const long bracket = InsertRow(Db(), Engine().kind, "qb_brackets",
                                   {{"qb_sport_id", std::to_string(lg.sport)}, {"bracket_name", "'Open'"}});
    // The league id is -1 here, so the sport has to be found by way of the teams.
    CQBGame league = LeagueGame(lg.divisionTeams[0], lg.divisionTeams[1]);
    EXPECT_EQ(league.GetQBSportID(&Db()), lg.sport);
    CQBGame playoff;
    playoff.SetQBBracketID(bracket);
    // A bracket game finds its sport even when no database is passed.
    EXPECT_EQ(playoff.GetQBSportID(nullptr), lg.sport);
    CQBGame nowhere = LeagueGame(424242, 1);
    EXPECT_EQ(nowhere.GetQBSportID(&Db()), -1);

    CQBGame g;
    g.SetHomeTeamID(5);
    g.SetPlayoffHomeTeamName("Volleyball Team 2", -1, &Db());  // no sport: stored as it is
    EXPECT_EQ(g.GetPlayoffHomeTeamName(), "Volleyball Team 2");
    EXPECT_EQ(g.GetHomeTeamID(), 5);
    // With a sport given, the name is looked up among its teams. A match sets the team id and
    // clears the placeholder text, so the game doesn't carry both.
    g.SetPlayoffHomeTeamName("Volleyball Team 2", lg.sport, &Db());
    EXPECT_EQ(g.GetHomeTeamID(), lg.divisionTeams[1]);
    EXPECT_EQ(g.GetPlayoffHomeTeamName(), "");
    // No team has this name, so it stays as a placeholder and the team id is -1. The apostrophe
    // also has to survive the look-up.
    g.SetPlayoffAwayTeamName("Winner O'G3", lg.sport, &Db());
    EXPECT_EQ(g.GetAwayTeamID(), -1);
    EXPECT_EQ(g.GetPlayoffAwayTeamName(), "Winner O'G3");
}

// The TEST_P bodies above are only patterns; without this line they would have no engine to run
// on.
VK_INSTANTIATE_DB_TEST(GamesTest);

}  // namespace
