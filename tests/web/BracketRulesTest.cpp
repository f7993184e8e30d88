// The rules every view of a bracket shares: sizes, round titles by the
// teams they count on, game numbers and the winner of a played game.
#include <gtest/gtest.h>

#include "data/BracketRules.h"
#include "data/QBGames.h"

namespace {

TEST(BracketRulesTest, SizesAndRounds) {
    const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {64, 6}, {65, 7}};
    for (const auto& [teams, rounds] : cases) {
        EXPECT_EQ(BracketRounds(teams), rounds) << teams;
        EXPECT_EQ(BracketSize(teams), 1 << rounds) << teams;
    }
}

// The pages title by the bracket's size, the bracket window by its number
// of teams: a bracket of 3 (size 4) or 5 (size 8) teams differ.
TEST(BracketRulesTest, RoundTitlesCountOnTheTeamsTheyAreGiven) {
    struct Case {
        int r, k, teams;
        const char* title;
    };
    const Case cases[] = {
        {0, 1, 2, "Finals"},        {0, 2, 4, "Semifinals"},    {0, 2, 3, "Play In"},       {1, 2, 3, "Finals"},
        {0, 3, 8, "Quarterfinals"}, {0, 3, 5, "Play In"},       {1, 3, 5, "Semifinals"},    {0, 4, 16, "Play In"},
        {1, 5, 32, "Round 1"},      {2, 6, 64, "Round 2"},      {3, 6, 64, "Quarterfinals"}, {5, 6, 33, "Finals"},
    };
    for (const Case& c : cases) EXPECT_EQ(BracketRoundTitle(c.r, c.k, c.teams), c.title) << c.r << c.k << c.teams;
}

TEST(BracketRulesTest, GamesAreNumberedRoundByRound) {
    const struct {
        int size, round, first;
    } cases[] = {{8, 0, 1}, {8, 1, 5}, {8, 2, 7}, {64, 0, 1}, {64, 1, 33}, {64, 3, 57}, {64, 5, 63}};
    for (const auto& c : cases) EXPECT_EQ(BracketFirstGameNumber(c.size, c.round), c.first) << c.size << c.round;
    EXPECT_EQ(BracketGameLabel(12), "G12");
    EXPECT_EQ(BracketWinnerOf("G12"), "Winner G12");
}

TEST(BracketRulesTest, ATieGoesToTheHomeSide) {
    for (const auto& [home, away, homeWins] : {std::tuple{3, 1, true}, {1, 3, false}, {2, 2, true}}) {
        CQBGame game;
        game.SetHomeScore(home);
        game.SetAwayScore(away);
        EXPECT_EQ(BracketHomeSideWins(game), homeWins) << home << "-" << away;
    }
}

}  // namespace
