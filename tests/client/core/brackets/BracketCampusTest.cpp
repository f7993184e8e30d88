// Every bracket of the tiny sample campus, on each engine, drawn from its
// stored games: each game stands in the frame of its label, with its id,
// its teams in their slots and its information cell editable only while it
// is unplayed.
#include <gtest/gtest.h>

#include <map>

#include "client/core/brackets/BracketDrawing.h"
#include "tests/client/core/CampusFixture.h"
#include "data/QBBrackets.h"
#include "data/QBGames.h"
#include "tests/client/core/brackets/SeedTemplateFiles.h"

namespace {

// Adds nothing to CampusTest; it gives the suite its own name, which the TEST_P bodies and the
// instantiation at the end of the file must share.
class BracketCampusTest : public vktest::CampusTest {};

TEST_P(BracketCampusTest, EveryStoredGameStandsInItsFrame) {
    if (!Ready()) return;
    CQBBrackets brackets(&Db());
    ASSERT_GT(brackets.Select("", "", "|s|id|e|"), 0) << brackets.GetLastError();
    int drawn = 0, losersSides = 0;
    for (int b = 0; b < brackets.GetSize(); ++b) {
        const CQBBracket bracket = *brackets.GetAt(b);
        SCOPED_TRACE(bracket.GetBracketAbbreviation().str());
        CBracketDrawing drawing;
        CString error;
        // A fatal failure here ends the whole test, so the brackets after this one go unchecked.
        ASSERT_TRUE(DrawStoredBracket(&Db(), bracket, vktest::ShippedSeedTemplates(), drawing, error)) << error;
        CBracketDatabaseGames source(&Db(), bracket.GetID());

        // Frames are keyed by the label read from the grid. A label drawn twice makes emplace
        // return false, so it fails here instead of replacing the first frame.
        std::map<CString, CBracketFrame> frames;
        for (const CBracketFrame& f : BracketGameFrames(drawing)) {
            const CString label = drawing.grid.GetText(f.infoRow, f.WorkColumn() + 2);
            EXPECT_TRUE(frames.emplace(label, f).second) << label.str() << " twice";
        }
        CQBGames games(&Db());
        ASSERT_GT(games.GetPlayoffQBGamesByQBBracketID(bracket.GetID()), 0) << games.GetLastError();
        // The loop below starts from the stored games, so only this count can reveal a frame that
        // no stored game accounts for.
        EXPECT_EQ(frames.size(), static_cast<size_t>(games.GetSize()));
        auto teamName = [&source](long lTeamID) { return source.TeamName(lTeamID); };
        for (int g = 0; g < games.GetSize(); ++g) {
            const CQBGame& game = *games.GetAt(g);
            SCOPED_TRACE(game.GetMatchUp().str());
            const auto it = frames.find(game.GetMatchUp());
            // Has to be fatal, because the next line dereferences the iterator.
            ASSERT_NE(it, frames.end());
            const CBracketFrame& f = it->second;
            const CBracketGrid& grid = drawing.grid;
            // Offsets count from the working column: ids at c, the label at c + 2, names and
            // information at c + 3, scores at c + 4. A championship block at column 15 with offset
            // 1 has c = 16 and its names in column 19.
            const int c = f.WorkColumn();
            EXPECT_EQ(grid.GetGameID(f.infoRow, c), game.GetID());
            EXPECT_EQ(grid.GetText(f.TopRow(), c + 3), game.GetTopTeamName(teamName));
            EXPECT_EQ(grid.GetText(f.BottomRow(), c + 3), game.GetBottomTeamName(teamName));
            // A stored id of zero or less must appear in the grid as -1.
            EXPECT_EQ(grid.GetTeamID(f.TopRow(), c), game.GetTopTeamID() > 0 ? game.GetTopTeamID() : -1);
            EXPECT_EQ(grid.GetText(f.TopRow(), c + 4), game.GetTopScoreText());
            // Comparing two booleans checks both directions: an unplayed game must have the colour
            // and a played one must not.
            EXPECT_EQ(grid.GetBack(f.infoRow, c + 3) == kBracketInfoColor, !game.GetPlayed());
            EXPECT_EQ(grid.GetBack(f.TopRow(), c + 2), kBracketGameColor);
            EXPECT_EQ(grid.GetBack(f.BottomRow(), c + 2), kBracketGameColor);
            // The information text starts with the game's date.
            EXPECT_EQ(grid.GetText(f.infoRow, c + 3).Left(10), game.GetGameTime().Format(kBracketDateFormat));
            // The click on the information cell selects the same frame.
            const CBracketFrame clicked = BracketFrameAt(drawing, f.infoRow, c + 3);
            EXPECT_EQ(clicked.column, f.column);
            EXPECT_EQ(clicked.distance, f.distance);
        }
        ++drawn;
        losersSides += bracket.GetLosersSide() ? 1 : 0;
    }
    // Keeps the test from passing on a campus with too few brackets or without a losers side.
    EXPECT_GT(drawn, 2);
    EXPECT_GT(losersSides, 0);
}

TEST_P(BracketCampusTest, AFailedReadOfTheGamesIsReportedWithTheFrameDrawn) {
    if (!Ready()) return;
    CQBBrackets brackets(&Db());
    ASSERT_GT(brackets.Select("", "", "|s|id|e|"), 0) << brackets.GetLastError();
    const CQBBracket bracket = *brackets.GetAt(0);
    Exec("DROP TABLE " + Q("qb_games"));
    CBracketDrawing drawing;
    CString error;
    // From the drop onward the checks are non-fatal, since an ASSERT would return before
    // ResetDatabase() and leave the table missing.
    EXPECT_FALSE(DrawStoredBracket(&Db(), bracket, vktest::ShippedSeedTemplates(), drawing, error));
    EXPECT_FALSE(error.IsEmpty());
    // The columns stay laid out, unlike after a refused size, which empties the grid.
    EXPECT_GT(drawing.grid.GetColumnCount(), 0);
    EXPECT_TRUE(BracketGameFrames(drawing).empty());
    ResetDatabase();  // the next test creates the tables again
}

VK_INSTANTIATE_DB_TEST(BracketCampusTest);

}  // namespace
