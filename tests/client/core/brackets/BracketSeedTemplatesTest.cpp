// The seed templates: how a section's tokens are read, the shipped
// vkseed.ini against the seeding rule and against its script, and the sizes
// the bracket window draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/core/brackets/BracketDrawing.h"
#include "client/core/brackets/BracketSeedTemplates.h"
#include "tests/client/core/brackets/SeedTemplateFiles.h"
#include "tests/common/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using Tokens = std::vector<CString>;

const fs::path kSource = vktest::SourceFolder();
using vktest::kShipped;

class SeedTemplateFileTest : public vktest::SeedTemplateFolderTest {};

TEST_F(SeedTemplateFileTest, SectionsJoinTheirKeysIntoTokensAsWritten) {
    const CBracketSeedTemplates file = Write("[8]\nTotal=2\n1=1,2,3\n2=4,5\n"
                                             "[4]\nTotal=1\n1=1,,2\n"
                                             "[2]\nTotal=1\n1=1, 2\n"
                                             "[16]\nTotal=3\n1=1\n3=3\n"
                                             "[32]\nTotal=0\n1=1\n"
                                             "[64]\nTotal=x\n1=1\n"
                                             "[8L]\nTotal=1\n1=8,\n");
    struct Case {
        const char* section;
        Tokens tokens;
    };
    const Case cases[] = {
        {"8", {"1", "2", "3", "4", "5"}},  // keys joined in order
        {"4", {"1", "", "2"}},             // an empty piece is an empty token
        {"2", {"1", " 2"}},                // blanks are kept
        {"16", {"1", "DEFAULT", "3"}},     // a key missing inside the count
        {"32", {}},                        // a count of 0
        {"64", {}},                        // a count that is no number
        {"8L", {"8", ""}},                 // a comma at the end
        {"4L", {}},                        // a missing section
    };
    for (const Case& c : cases) EXPECT_EQ(file.ReadSection(c.section), c.tokens) << c.section;
    EXPECT_EQ(CBracketSeedTemplates((m_dir / "none.ini").string().c_str()).MainSeeds(8), Tokens{});
    // A runaway count reads a bounded number of keys.
    EXPECT_EQ(Write("[8]\nTotal=2000000000\n1=1\n").MainSeeds(8).size(), static_cast<size_t>(kSeedTemplateMaxKeys));
}

TEST_F(SeedTemplateFileTest, TheScriptWritesTheShippedFile) {
    const fs::path written = m_dir / "vkseed.ini";
    const std::string command =
        "python3 '" + (kSource / "tools" / "vkseed.py").string() + "' '" + written.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(vktest::ReadWholeFile(written) == vktest::ReadWholeFile(kSource / "client" / "vkseed.ini"))
        << "client/vkseed.ini differs from what tools/vkseed.py writes: run the script and commit its output";
}

std::vector<long> Numbers(const Tokens& tokens) {
    std::vector<long> numbers;
    for (const CString& t : tokens) numbers.push_back(BracketNumber(t));
    return numbers;
}

// The shipped seed orders: every first-round game pairs seeds adding up to
// S + 1, and so does every later round when the better seeds win; seed 1
// stands at the top and seed 2 at the bottom.
TEST(SeedTemplateRuleTest, EveryMainSideMeetsTheBestAndTheWorstSeedLeft) {
    for (int S = 2; S <= kMaxDrawnBracketTeams; S *= 2) {
        std::vector<long> slots = Numbers(kShipped.MainSeeds(S));
        ASSERT_EQ(slots.size(), static_cast<size_t>(S)) << S;
        std::vector<long> sorted = slots;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < S; ++i) EXPECT_EQ(sorted[i], i + 1) << S;
        EXPECT_EQ(slots.front(), 1) << S;
        EXPECT_EQ(slots.back(), 2) << S;
        for (long teams = S; slots.size() > 1; teams /= 2) {
            std::vector<long> winners;
            for (size_t i = 0; i < slots.size(); i += 2) {
                EXPECT_EQ(slots[i] + slots[i + 1], teams + 1) << S << " round of " << teams;
                winners.push_back(std::min(slots[i], slots[i + 1]));
            }
            slots = winners;
        }
    }
}

// The losers side's first round takes the losers of the main side's first
// round in the order of the game-number section: the worse seed of each.
TEST(SeedTemplateRuleTest, EveryLosersSideTakesTheWorseSeedOfTheGamesItsNumbersName) {
    for (int S = 4; S <= kMaxDrawnBracketTeams; S *= 2) {
        const std::vector<long> main = Numbers(kShipped.MainSeeds(S));
        const std::vector<long> numbers = Numbers(kShipped.GameNumbers(S));
        const std::vector<long> losers = Numbers(kShipped.LosersSeeds(S));
        ASSERT_EQ(numbers.size(), static_cast<size_t>(S / 2)) << S;
        ASSERT_EQ(losers.size(), static_cast<size_t>(S / 2)) << S;
        for (size_t j = 0; j < losers.size(); ++j) {
            const long game = numbers[j] + S - kSeedTemplateGameNumberSize;  // from 1
            ASSERT_GE(game, 1) << S;
            ASSERT_LE(game, S / 2) << S;
            const size_t top = static_cast<size_t>(2 * (game - 1));
            EXPECT_EQ(losers[j], std::max(main[top], main[top + 1])) << S << " slot " << j;
        }
    }
}

// The game-number sections name, for a round of n teams, each of its games
// once, in the numbering of a bracket of 64.
TEST(SeedTemplateRuleTest, GameNumberSectionsNameEachGameOfTheirRound) {
    for (int n = 2; n <= kSeedTemplateGameNumberSize; n *= 2) {
        const std::vector<long> numbers = Numbers(kShipped.GameNumbers(n));
        ASSERT_EQ(numbers.size(), static_cast<size_t>(n / 2)) << n;
        const std::set<long> distinct(numbers.begin(), numbers.end());
        EXPECT_EQ(distinct.size(), numbers.size()) << n;
        EXPECT_EQ(*distinct.begin(), kSeedTemplateGameNumberSize - n + 1) << n;
        EXPECT_EQ(*distinct.rbegin(), kSeedTemplateGameNumberSize - n / 2) << n;
    }
    // The examples of the format.
    EXPECT_EQ(kShipped.MainSeeds(8), (Tokens{"1", "8", "4", "5", "3", "6", "7", "2"}));
    EXPECT_EQ(kShipped.LosersSeeds(8), (Tokens{"8", "5", "6", "7"}));
    EXPECT_EQ(kShipped.GameNumbers(8), (Tokens{"57", "58", "59", "60"}));
    EXPECT_EQ(kShipped.GameNumbers(4), (Tokens{"61", "62"}));
    EXPECT_EQ(kShipped.GameNumbers(2), (Tokens{"63"}));
}

TEST(BracketSizeTest, OnlySizesTheWindowDrawsPass) {
    struct Case {
        int teams;
        bool doubleElimination;
        bool drawn;
    };
    const Case cases[] = {{1, false, false}, {2, false, true},  {2, true, false},  {3, true, false},
                          {4, true, true},   {3, false, true},  {64, false, true}, {64, true, true},
                          {65, false, false}, {65, true, false}, {0, false, false}, {-5, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(BracketSizeError(c.teams, c.doubleElimination).IsEmpty(), c.drawn)
            << c.teams << (c.doubleElimination ? " double" : " single");
    EXPECT_EQ(BracketSizeError(3, true), "A double-elimination bracket needs at least 4 teams.");
    EXPECT_EQ(BracketSizeError(65, false), "A bracket can have at most 64 teams.");
}

TEST(BracketNumberTest, ReadsTheLeadingWholeNumber) {
    const std::pair<const char*, long> cases[] = {{"8", 8},        {" 12", 12}, {"7x", 7}, {"x7", 0},
                                                  {"", 0},         {"DEFAULT", 0}, {"-3", -3}, {"+4", 4},
                                                  {"99999999999999999999", LONG_MAX}};
    for (const auto& [text, number] : cases) EXPECT_EQ(BracketNumber(text), number) << text;
}

}  // namespace
