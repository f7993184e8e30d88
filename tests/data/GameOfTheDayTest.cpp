/*
 * Checks the table that holds one featured game per sport plus one global row for all sports. The
 * helper repeats what a user does when featuring a game: it loads the sport's row, moves its
 * current game to the previous slot and saves the row. The tests then read the rows back to check
 * this rotation, the matching by calendar day and the clearing of links to games that were
 * deleted.
 */
#include <gtest/gtest.h>

#include "tests/common/GameRows.h"
#include "data/QBGameOfTheDays.h"
#include "tests/common/TableTest.h"

namespace {

using vktest::Day;

class GameOfTheDayTest : public vktest::TableTest {
protected:
    // The panel's "Create": the sport's row (or the global row) gets the
    // game, the game it featured before becomes the previous one.
    void Feature(long sport, long game, const COleDateTime& date, const char* header) {
        vktest::EnsureRows(Db(), Engine().kind, "qb_sports", {sport});
        vktest::EnsureRows(Db(), Engine().kind, "qb_games", {game});
        CQBGameOfTheDays t;
        CQBGameOfTheDay row;
        // Without a stored row this stays a fresh one, whose id is not above zero; that is what
        // picks Add over Update below.
        if (t.GetQBGameOfTheDaysByQBSportID(sport) > 0) row = *t.GetAt(0);
        // Has to come before SetQBGameID, or the old game is lost. Featuring 101 and then 102
        // leaves 102 with 101 as previous; on a fresh row the previous game becomes -1.
        row.SetPreviousQBGameID(row.GetQBGameID());
        row.SetGlobal(sport <= 0);
        // A sport id of 0 or less means the global row, which is stored with -1.
        row.SetQBSportID(sport > 0 ? sport : -1);
        row.SetGameDate(date);
        row.SetQBGameID(game);
        row.SetHeader(header);
        if (row.GetID() > 0) {
            EXPECT_TRUE(t.Update(&row)) << t.GetLastError().str();
        } else {
            EXPECT_GT(t.Add(&row), 0) << t.GetLastError().str();
        }
    }
};

TEST_P(GameOfTheDayTest, OneRowPerSportAndOneGlobalRow) {
    Feature(7, 101, Day(2005, 3, 1, 18, 30), "Tonight's game");
    Feature(7, 102, Day(2005, 3, 2), "Rematch: O'Brien's team");
    Feature(-1, 201, Day(2005, 3, 2), "All sports");

    CQBGameOfTheDays t;
    // Three calls but two rows, because the second call for sport 7 reused its row.
    EXPECT_EQ(t.Count(""), 2);
    ASSERT_EQ(t.GetQBGameOfTheDaysByQBSportID(7), 1);
    const CQBGameOfTheDay sport = *t.GetAt(0);
    EXPECT_EQ(sport.GetQBGameID(), 102);
    EXPECT_EQ(sport.GetPreviousQBGameID(), 101);
    EXPECT_EQ(sport.GetHeader(), "Rematch: O'Brien's team");
    EXPECT_FALSE(sport.GetGlobal());
    for (long global : {0L, -1L}) {
        ASSERT_EQ(t.GetQBGameOfTheDaysByQBSportID(global), 1);
        EXPECT_EQ(t.GetAt(0)->GetQBSportID(), -1);
        EXPECT_TRUE(t.GetAt(0)->GetGlobal());
        EXPECT_EQ(t.GetAt(0)->GetPreviousQBGameID(), -1);
    }

    // The date is compared without its time of day.
    EXPECT_TRUE(t.CountByDate(Day(2005, 3, 2, 21, 15), 7));
    // Sport 7 was moved on to 2 March, so its earlier date no longer counts.
    EXPECT_FALSE(t.CountByDate(Day(2005, 3, 1), 7));
    EXPECT_TRUE(t.CountByDate(Day(2005, 3, 2), -1));
    // Sport 8 has no row, and the global row of the same date does not stand in for it.
    EXPECT_FALSE(t.CountByDate(Day(2005, 3, 2), 8));
    // A date another program stored with a time of day is still that day.
    for (const char* stored : {"2026-03-01", "2026-03-01 00:00:00", "2026-03-01 23:59:59"}) {
        Exec("UPDATE " + Q("qb_game_of_the_days") + " SET " + Q("game_date") + " = '" + stored + "' WHERE " +
             Q("qb_sport_id") + " = 7");
        EXPECT_TRUE(t.CountByDate(Day(2026, 3, 1, 12, 0), 7)) << stored;
        // The days on both sides are tried, so 23:59:59 may not spill into 2 March, nor midnight
        // into 28 February.
        EXPECT_FALSE(t.CountByDate(Day(2026, 2, 28), 7)) << stored;
        EXPECT_FALSE(t.CountByDate(Day(2026, 3, 2), 7)) << stored;
    }

    CQBGameOfTheDay fresh;
    EXPECT_FALSE(t.Update(&fresh));
    EXPECT_EQ(t.GetLastError(), "Invalid game of the days id.\r\n");
}

TEST_P(GameOfTheDayTest, LinksToDeletedGamesAreCleared) {
    const long kept = vktest::AddGame(Db(), vktest::BracketGame(1, "G1", "Finals"));
    const long gone = vktest::AddGame(Db(), vktest::BracketGame(1, "G2", "Finals"));
    Feature(7, gone, Day(2005, 3, 1), "");
    Feature(7, kept, Day(2005, 3, 2), "");  // gone becomes the previous game
    // Now the deleted game will be the previous one in sport 7's row and the current one in the
    // global row, which covers both links.
    Feature(-1, gone, Day(2005, 3, 1), "");
    CQBGames games;
    ASSERT_TRUE(games.Delete(gone));
    CQBGameOfTheDays t;
    ASSERT_TRUE(t.ClearDeletedQBGames()) << t.GetLastError().str();
    ASSERT_EQ(t.GetQBGameOfTheDaysByQBSportID(7), 1);
    EXPECT_EQ(t.GetAt(0)->GetQBGameID(), kept);
    EXPECT_EQ(t.GetAt(0)->GetPreviousQBGameID(), -1);
    ASSERT_EQ(t.GetQBGameOfTheDaysByQBSportID(-1), 1);
    // The global row itself remains and just loses its game.
    EXPECT_EQ(t.GetAt(0)->GetQBGameID(), -1);
}

VK_INSTANTIATE_DB_TEST(GameOfTheDayTest);

}  // namespace
