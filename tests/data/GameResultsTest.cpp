/*
 * Tests what entering a game result changes and what taking it back restores, and which stored
 * games block a playing area at a given time. A result touches several tables at once: the game's
 * played flag, both teams' counters, the statistics rows and the holds of rostered participants.
 * The tests enter results through the score keeper, undo them through CQBGames and compare the
 * teams with copies loaded beforehand. The conflict test uses the same season rows, while the last
 * test formats rows in memory without a database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/common/GameRows.h"
#include "util/Holds.h"
#include "data/QBGames.h"
#include "data/QBStatistics.h"
#include "data/SportStatistics.h"
#include "tests/data/StandingsFixture.h"
#include "tests/common/TableTest.h"

namespace {

using vktest::AddGame;
using vktest::Day;
using vktest::LoadedIDs;
using vktest::ScheduledGame;
using IDs = std::vector<long>;

class GameResultsTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // The rows below need a working database, so nothing is created when the base class did
        // not get one ready.
        if (!Ready()) return;
        r = vktest::SeasonRows::Make(Db(), Engine().kind, 2);
        // The sport is marked as keeping statistics and given the name of its own table. The name
        // is derived from the sport's id, and the same call is used wherever this fixture reaches
        // that table.
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("statistics") + " = 1, " + Q("statistics_table") + " = '" +
             StatisticsTableName(r.sport).str() + "'");
        CQBStatistics definitions(&Db());
        // The result is ignored on purpose: a table left from an earlier run has to go before the
        // create, but there may be none.
        definitions.DropStatisticsTable(StatisticsTableName(r.sport));
        ASSERT_TRUE(definitions.CreateStatisticsTable(StatisticsTableName(r.sport))) << definitions.GetLastError().str();
        ASSERT_TRUE(definitions.AddStatisticsColumn("goals", StatisticsTableName(r.sport)));
        // Three participants on the home team, each with a count hold of 3
        // games with 1 left; one on the away team.
        for (int i = 0; i < 4; ++i) {
            const long person = vktest::InsertRow(Db(), Engine().kind, "participants",
                                                  {{"first_name", "'P" + std::to_string(i) + "'"}});
            // Participants 0 to 2 join the home team and participant 3 the away team, so a normal
            // game between the two touches all four holds.
            const long team = i < 3 ? r.teams[0] : r.teams[1];
            vktest::InsertRow(Db(), Engine().kind, "qb_rosters",
                              {{"qb_team_id", std::to_string(team)}, {"participant_id", std::to_string(person)}});
            CHold hold;
            hold.SetParticipantID(person);
            hold.SetActive(true);
            hold.SetDuration(VK_HOLD_COUNT);
            hold.SetTotalCount(3);
            // One game left means that a single counted game brings a hold to 0. The four holds
            // together start at 4, the figure the tests compare with.
            hold.SetCountLeft(1);
            hold.SetAddedBy("Q");
            hold.SetDescription("suspended");
            CHolds holds(&Db());
            ASSERT_GT(holds.Add(&hold), 0) << holds.GetLastError().str();
        }
    }

    // Enters a result through the score entry's operation (which counts
    // the holds of both rosters down), with a statistics row.
    long Play(CQBGame game, const char* result, int home, int away) {
        game.SetResult(result);
        game.SetHomeScore(home);
        game.SetAwayScore(away);
        // The statistics row is filled in after this call because it needs the id that Enter
        // returns.
        const long id = vktest::ScoreKeeper(Db()).Enter(game);
        CSportStatistics stats(StatisticsTableName(r.sport), &Db());
        CSportStatistic row;
        row.SetQBTeamID(game.GetHomeTeamID());
        row.SetQBGameID(id);
        row.SetQBSportID(r.sport);
        row.SetParticipantID(1);
        row.SetValue("goals", 2);
        EXPECT_TRUE(stats.Save(&row)) << stats.GetLastError().str();
        return id;
    }
    long CountLeftTotal() {
        CHolds holds(&Db());
        long total = 0;
        // Checks that all four holds still exist, used up or not, so a total of 0 cannot come from
        // missing rows.
        EXPECT_EQ(holds.Select("", "", ""), 4);
        for (int i = 0; i < holds.GetSize(); ++i) total += holds.GetAt(i)->GetCountLeft();
        return total;
    }
    // Counts the whole table, not one game's rows, so a test has to allow for everything it has
    // played so far.
    long StatisticsRows() { return vktest::CountRows(Db(), Engine().kind, StatisticsTableName(r.sport).str()); }

    vktest::SeasonRows r;
};

TEST_P(GameResultsTest, PartialAndFullUndoRestoreTheStandings) {
    // Loaded before a game is played. Each pass ends with a full undo, so the same copies serve
    // for both results.
    const CQBTeam home0 = vktest::LoadTeam(Db(), r.teams[0]), away0 = vktest::LoadTeam(Db(), r.teams[1]);
    for (const char* result : {"3-1", "2-2 Tie"}) {
        SCOPED_TRACE(result);
        // Brings the total back to 4 at the start of each pass, whatever the pass before left
        // behind.
        Exec("UPDATE " + Q("holds") + " SET " + Q("count_left") + " = 1");
        const bool tie = std::string(result) == "2-2 Tie";
        const long id = Play(ScheduledGame(r.teams[0], r.teams[1], Day(2005, 3, 1), 18, 0, r.area), result,
                             tie ? 2 : 3, tie ? 2 : 1);
        const CQBTeam homePlayed = vktest::LoadTeam(Db(), r.teams[0]);
        EXPECT_EQ(homePlayed.GetGames(), 1);
        // The sum fits both passes: "3-1" gives one win and no tie, "2-2 Tie" the reverse.
        EXPECT_EQ(homePlayed.GetWins() + homePlayed.GetTies(), 1);

        // Each of the four holds went from 1 to 0.
        EXPECT_EQ(CountLeftTotal(), 0);

        // Partial: the played flag and the counters, nothing else: the
        // holds stay counted, for the result that replaces this one.
        CQBGames games;
        ASSERT_TRUE(games.ClearQBGameResult(id, false)) << games.GetLastError().str();
        EXPECT_FALSE(vktest::LoadGame(Db(), id).GetPlayed());
        const CQBTeam homeCleared = vktest::LoadTeam(Db(), r.teams[0]);
        EXPECT_EQ(homeCleared.GetGames(), 0);
        EXPECT_EQ(homeCleared.GetWins() + homeCleared.GetTies() + homeCleared.GetLosses(), 0);
        EXPECT_EQ(StatisticsRows(), 1);
        EXPECT_EQ(CountLeftTotal(), 0);

        // An unplayed game has no result to take back: nothing changes.
        EXPECT_TRUE(games.ClearQBGameResult(id, true));
        // A full undo was asked for and would have removed this row, so the 1 shows that the
        // unplayed flag stopped it, although the call reports success.
        EXPECT_EQ(StatisticsRows(), 1);

        // Played again, then the full undo: every column as before, the
        // statistics rows gone, each hold given back the game it counted.
        CQBGame again = vktest::LoadGame(Db(), id);
        // The holds are already at 0 here, and the single undo below brings each back to 1. The
        // second entry therefore must not count them down again, or the total would end below 4.
        Play(again, result, tie ? 2 : 3, tie ? 2 : 1);
        ASSERT_TRUE(games.ClearQBGameResult(id, true)) << games.GetLastError().str();
        // Changes compares the two copies of the team, and an empty result means that no column it
        // looks at differs.
        EXPECT_TRUE(vktest::Changes(home0, vktest::LoadTeam(Db(), r.teams[0])).empty());
        EXPECT_TRUE(vktest::Changes(away0, vktest::LoadTeam(Db(), r.teams[1])).empty());
        EXPECT_EQ(StatisticsRows(), 0);
        EXPECT_EQ(CountLeftTotal(), 4);
    }
    CQBGames games;
    // An unknown game is a failure with a message, unlike an unplayed one, for which the undo
    // succeeds without doing anything.
    EXPECT_FALSE(games.ClearQBGameResult(99999, true));
    EXPECT_EQ(games.GetLastError(), "Game no longer exists. Can't delete.\r\n");
}

TEST_P(GameResultsTest, RainOutAndPlaceHolderSides) {
    const CQBTeam home0 = vktest::LoadTeam(Db(), r.teams[0]);
    const long rain = Play(ScheduledGame(r.teams[0], r.teams[1], Day(2005, 3, 1), 18, 0, r.area),
                           "0-0 Rain Out/Cancelled", 0, 0);
    CQBGames games;
    ASSERT_TRUE(games.ClearQBGameResult(rain, true));
    EXPECT_FALSE(vktest::LoadGame(Db(), rain).GetPlayed());
    EXPECT_EQ(StatisticsRows(), 1);  // a rained-out game is only marked unplayed
    // The undo gives nothing back for a rain-out, so the total of 4 also shows that entering it
    // counted no hold down.
    EXPECT_EQ(CountLeftTotal(), 4);

    // A bracket game whose away slot is a place holder: only the home side.
    CQBGame bracket = vktest::BracketGame(r.bracket, "G1", "Finals");
    // Just the home side has a team id. The away side is a name, so it has no counters to change
    // or restore.
    bracket.SetHomeTeamID(r.teams[0]);
    bracket.SetPlayoffAwayTeamName("Winner G3");
    const long id = Play(bracket, "4-2", 4, 2);
    EXPECT_EQ(vktest::LoadTeam(Db(), r.teams[0]).GetWins(), 1);
    // The three home holds drop to 0 and the away participant's hold keeps its 1.
    EXPECT_EQ(CountLeftTotal(), 1);  // the place holder has no roster
    ASSERT_TRUE(games.ClearQBGameResult(id, true)) << games.GetLastError().str();
    EXPECT_TRUE(vktest::Changes(home0, vktest::LoadTeam(Db(), r.teams[0])).empty());
    EXPECT_EQ(CountLeftTotal(), 4);  // the home roster's three, counted and given back
}

TEST_P(GameResultsTest, AFailedStepUndoesTheWholeUndo) {
    const long id = Play(ScheduledGame(r.teams[0], r.teams[1], Day(2005, 3, 1), 18, 0, r.area), "3-1", 3, 1);
    // Taken after the game was entered, since the failed undo has to leave the team as played and
    // not as it was before.
    const CQBTeam homePlayed = vktest::LoadTeam(Db(), r.teams[0]);
    // The away team is gone: its side cannot be taken back.
    Exec("DELETE FROM " + Q("qb_teams") + " WHERE " + Q("id") + " = " + std::to_string(r.teams[1]));
    CQBGames games;
    // One side can still be taken back and the other cannot. The checks below show that no half of
    // the work stays: the game is still played and the home team still has its result.
    EXPECT_FALSE(games.ClearQBGameResult(id, true));
    EXPECT_EQ(games.GetLastError(), "The team was deleted by another user.");
    EXPECT_TRUE(vktest::LoadGame(Db(), id).GetPlayed());
    EXPECT_TRUE(vktest::Changes(homePlayed, vktest::LoadTeam(Db(), r.teams[0])).empty());
}

TEST_P(GameResultsTest, AreaConflicts) {
    // Area 4 on 1 March at 18:00 for an hour occupies 18:00 to 18:59.
    const COleDateTime date = Day(2005, 3, 1);
    const long during = AddGame(Db(), ScheduledGame(r.teams[0], r.teams[1], date, 18, 30, 4));
    // Stored games last an hour and their end still counts as occupied. This game therefore blocks
    // a slot that starts at 18:00, while a slot from 18:00 for an hour ends at 18:59 and leaves
    // the 19:00 game alone.
    const long before = AddGame(Db(), ScheduledGame(r.teams[0], r.teams[1], date, 17, 0, 4));  // ends 18:00
    AddGame(Db(), ScheduledGame(r.teams[0], r.teams[1], date, 19, 0, 4));                     // after
    AddGame(Db(), ScheduledGame(r.teams[0], r.teams[1], date, 18, 0, 5));                     // other area
    AddGame(Db(), ScheduledGame(r.teams[0], r.teams[1], Day(2005, 3, 2), 18, 0, 4));          // other date
    // Past midnight: 23:30 to 00:30 on 1 March, and 00:15 on 2 March.
    const long late = AddGame(Db(), ScheduledGame(r.teams[0], r.teams[1], date, 23, 30, 4));
    // This one lasts until 01:15. Between 00:15 and 00:30 on 2 March it overlaps the late game, so
    // one request can meet games stored under two dates.
    const long early = AddGame(Db(), ScheduledGame(r.teams[0], r.teams[1], Day(2005, 3, 2), 0, 15, 4));

    struct Case {
        const char* what;
        COleDateTime date;
        int hour, minute, hours, minutes;
        // An own id of -1 leaves no game out. When a stored game is being moved, its id goes here
        // so that it does not conflict with itself.
        long own, area;
        IDs expected;
    };
    // The expected ids stand in the order in which the games were added, because the found ids are
    // sorted before the comparison. As an example of the midnight case, 23:45 for an hour runs to
    // 00:44 and so meets both the game that ends at 00:30 and the one that starts at 00:15.
    const std::vector<Case> cases = {
        {"18:00 for 1:00", date, 18, 0, 1, 0, -1, 4, {during, before}},
        {"the game itself is left out", date, 18, 0, 1, 0, during, 4, {before}},
        {"a free area", date, 18, 0, 1, 0, -1, 6, {}},
        {"a slot inside a stored game", date, 18, 40, 0, 10, -1, 4, {during}},
        {"22:50 for 0:30 ends before the late game", date, 22, 50, 0, 30, -1, 4, {}},
        {"23:45 runs past midnight", date, 23, 45, 1, 0, -1, 4, {late, early}},
        {"00:00 of the next date meets the late game's end", Day(2005, 3, 2), 0, 0, 0, 10, -1, 4, {late}},
        {"01:20 of the next date is free", Day(2005, 3, 2), 1, 20, 0, 10, -1, 4, {}},
    };
    CQBGames games;
    for (const Case& c : cases) {
        // Gives its answer in two ways: the return value tells conflict, no conflict or error, and
        // the conflicting games are left loaded in the object, where LoadedIDs finds them.
        const auto answer = games.GetConflictingQBGames(c.date, vktest::Clock(c.hour, c.minute), c.own, c.area,
                                                        c.hours, c.minutes, false);
        EXPECT_EQ(answer, c.expected.empty() ? CQBGames::NoConflict : CQBGames::Conflict) << c.what;
        std::vector<long> found = LoadedIDs(games);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.expected) << c.what << " " << games.GetLastError().str();
    }

    // A game's date stored by another program with a time of day is still
    // its date: it holds its area then, and not on the day before.
    for (const char* stored : {"2005-03-01", "2005-03-01 00:00:00", "2005-03-01 23:59:59"}) {
        Exec("UPDATE " + Q("qb_games") + " SET " + Q("game_time") + " = '" + stored + "' WHERE " + Q("id") + " = " +
             std::to_string(during));
        // 18:40 for ten minutes lies inside the 18:30 game and after the 18:00 end of the earlier
        // one, so exactly one game may be found.
        EXPECT_EQ(games.GetConflictingQBGames(date, vktest::Clock(18, 40), -1, 4, 0, 10, false), CQBGames::Conflict)
            << stored;
        EXPECT_EQ(LoadedIDs(games), IDs{during}) << stored;
        EXPECT_EQ(games.GetConflictingQBGames(Day(2005, 2, 28), vktest::Clock(18, 40), -1, 4, 0, 10, false),
                  CQBGames::NoConflict)
            << stored;
    }

    // Only unplayed games from today on.
    const COleDateTime today = COleDateTime::GetCurrentTime();
    // Rebuilt from year, month and day to drop the time. The game at 10:00 has to count as today's
    // even if the test runs in the evening.
    const COleDateTime day(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
    const long future = AddGame(Db(), ScheduledGame(r.teams[0], r.teams[1], day, 10, 0, 7));
    EXPECT_EQ(games.GetConflictingQBGames(day, vktest::Clock(10, 0), -1, 7, 1, 0, true), CQBGames::Conflict);
    // The same slot gave two conflicts in the first case of the table. With the last argument
    // true, games dated before today no longer count.
    EXPECT_EQ(games.GetConflictingQBGames(date, vktest::Clock(18, 0), -1, 4, 1, 0, true), CQBGames::NoConflict);
    Exec("UPDATE " + Q("qb_games") + " SET " + Q("played") + " = 1 WHERE " + Q("id") + " = " + std::to_string(future));
    EXPECT_EQ(games.GetConflictingQBGames(day, vktest::Clock(10, 0), -1, 7, 1, 0, true), CQBGames::NoConflict);

    // An error is an error, not "no conflict".
    Exec("ALTER TABLE " + Q("qb_games") + " RENAME TO " + Q("qb_games_away"));
    // With the table renamed the query cannot run, and that must not be mistaken for a free area.
    EXPECT_EQ(games.GetConflictingQBGames(date, vktest::Clock(18, 0), -1, 4, 1, 0, false), CQBGames::ConflictError);
    EXPECT_FALSE(games.GetLastError().IsEmpty());
    // Puts the table back for whatever runs next. The checks above are EXPECTs, so a failed one
    // does not skip this line.
    Exec("ALTER TABLE " + Q("qb_games_away") + " RENAME TO " + Q("qb_games"));
}

// A plain TEST, because the texts are worked out from the fields of one row and need no database.
TEST(GameRow, SportsmanshipTexts) {
    struct Case {
        bool played;
        const char* result;
        int home, away;
        double homeRating, awayRating;
        const char *homeText, *awayText;
    };
    // The result's ending picks the form. Unplayed games give "-". With "F" the rating stands
    // before W-F or L-F and is left out when it is kQBNoSportsmanship, so 3.0 for the loser gives
    // "3.00L-F". "DF" gives both sides L-F, while "NS" and the rain-out show no rating even when
    // one is set. A normal result prints the number with two decimals, and there
    // kQBNoSportsmanship appears as "-654.58".
    const std::vector<Case> cases = {
        {false, "", 0, 0, 4.0, 4.0, "-", "-"},
        {true, "2-0 F", 2, 0, kQBNoSportsmanship, 3.0, "W-F", "3.00L-F"},
        {true, "2-0 F", 2, 0, 4.5, kQBNoSportsmanship, "4.50W-F", "L-F"},
        {true, "0-0 DF", 0, 0, kQBNoSportsmanship, kQBNoSportsmanship, "L-F", "L-F"},
        {true, "2-0 NS", 2, 0, 4.0, 4.0, "W-NS", "L-NS"},
        {true, "0-0 Rain Out/Cancelled", 0, 0, 4.0, 4.0, "CNCL", "CNCL"},
        {true, "2-1", 2, 1, 4.5, kQBNoSportsmanship, "4.50", "-654.58"},
    };
    for (const Case& c : cases) {
        // A new row for each case, so that no field carries over from the case before.
        CQBGame g;
        g.SetPlayed(c.played);
        g.SetResult(c.result);
        g.SetHomeScore(c.home);
        g.SetAwayScore(c.away);
        g.SetHomeSportsmanship(c.homeRating);
        g.SetAwaySportsmanship(c.awayRating);
        EXPECT_EQ(g.GetHomeSportsmanshipText(), c.homeText) << c.result;
        EXPECT_EQ(g.GetAwaySportsmanshipText(), c.awayText) << c.result;
    }
}

// Supplies the parameters for the TEST_P tests of the fixture; the plain GameRow test runs once
// without them.
VK_INSTANTIATE_DB_TEST(GameResultsTest);

}  // namespace
