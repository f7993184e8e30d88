/*
 * Stores ranking categories with their bonus ranges through CQBRankings, then checks the bonus
 * that a rating, the points scored or the points allowed earn from them. The fixture's AddCategory
 * prepares the sport's row and adds a category, and each look-up test calls it before it queries a
 * CQBRankings of its own. The remaining test covers error texts and how deletes spread from sports
 * to categories to ranges. Expected bonuses depend on range bounds being inclusive and blank
 * bounds being open.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "data/QBRankingBreakdowns.h"
#include "data/QBRankings.h"
#include "tests/data/StandingsFixture.h"
#include "tests/common/LeagueRows.h"
#include "tests/common/TableTest.h"
#include "tests/common/TestLocale.h"

namespace {

class RankingsTest : public vktest::TableTest {
protected:
    // Adds a category of the sport with its ranges; returns its id.
    long AddCategory(long sport, const char* name, bool offense, const std::vector<CQBRankings::Range>& ranges) {
        // Tests add several categories to one sport, so this must accept a sport row that is
        // already there.
        vktest::EnsureRows(Db(), Engine().kind, "qb_sports", {sport});
        CQBRankings rankings(&Db());
        const long id = rankings.AddCategory(sport, name, offense, ranges);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_GT(id, 0) << rankings.GetLastError();
        return id;
    }
};

TEST_P(RankingsTest, OffenseAndSportsmanshipLookUps) {
    AddCategory(1, "Offense", true, {{"0", "9", 5}, {"10", "19", 10}, {"20", "", 15}});
    AddCategory(1, "Sportsmanship", false, {{"0", "20", 5}, {"10", "30", 10}});
    AddCategory(2, "Offense", true, {{"", "", 7}});

    CQBRankings rankings;
    const struct {
        double value;
        int bonus;
    } offense[] = {{20, 15}, {19, 10}, {19.5, 0}, {9, 5}, {9.5, 0}, {-1, 0}, {1000, 15}, {0, 5}};  // x.5: between two ranges
    // The streamed value tells which case of the loop failed.
    for (const auto& c : offense) EXPECT_EQ(rankings.GetOffenseBonus(c.value, 1), c.bonus) << c.value;
    // Overlapping ranges: the higher bonus is tested first.
    EXPECT_EQ(rankings.GetSportsmanshipBonus(15, 1), 10);
    // 5 lies only in 0 to 20, while 15 above lies in both ranges.
    EXPECT_EQ(rankings.GetSportsmanshipBonus(5, 1), 5);
    // Both bounds blank: every value, negative ones too.
    EXPECT_EQ(rankings.GetOffenseBonus(-100, 2), 7);
    // No category of the kind.
    EXPECT_EQ(rankings.GetSportsmanshipBonus(5, 2), 0);
    EXPECT_EQ(rankings.GetOffenseBonus(5, 3), 0);
}

// A category named exactly "Point Diff" is searched with scored minus allowed; under another name
// the points allowed are searched.
TEST_P(RankingsTest, DefenseLooksUpTheDifferentialOnlyForPointDiff) {
    AddCategory(1, "Point Diff", false, {{"", "-10", 3}, {"0", "5", 8}, {"6", "", 12}});
    AddCategory(2, "Defense", false, {{"10", "15", 4}});
    AddCategory(3, "point diff", false, {{"10", "15", 4}});
    CQBRankings rankings;
    EXPECT_EQ(rankings.GetDefenseBonus(30, 12, 1), 12);  // 18
    // The 25 points allowed would land in "6 and up" and give 12, so a 3 proves that the
    // differential was used.
    EXPECT_EQ(rankings.GetDefenseBonus(10, 25, 1), 3);   // -15: the open-minimum range, not 0 to 5
    // The differential of 18 is outside 10 to 15 and would give 0.
    EXPECT_EQ(rankings.GetDefenseBonus(30, 12, 2), 4);   // 12 allowed
    EXPECT_EQ(rankings.GetDefenseBonus(30, 12, 3), 4);   // other letter case: any other name
}

TEST_P(RankingsTest, SideBonusesAreTheThreeLookUps) {
    // Sport 1 has every kind, two of one kind (the first counts); sport 2
    // the differential and a sportsmanship name in other letter case,
    // which each engine compares as it does; sport 3 has no category.
    AddCategory(1, "Offense", true, {{"0", "9", 5}, {"10", "", 15}});
    AddCategory(1, "Sportsmanship", false, {{"0", "2.5", 1}, {"2.5", "5", 6}});
    AddCategory(1, "Defense", false, {{"0", "10", 9}, {"11", "", 2}});
    // Its open range matches every score, so a look-up that took this category would return 40.
    AddCategory(1, "Offense Again", true, {{"", "", 40}});
    AddCategory(2, "sportsmanship", false, {{"0", "20", 3}});
    AddCategory(2, "Point Diff", false, {{"", "-1", 1}, {"0", "", 11}});
    CQBRankings rankings;
    const struct {
        long sport;
        double rating, scored, allowed;
        bool rated;
    } cases[] = {{1, 4.0, 12, 3, true}, {1, 2.0, 5, 14, true}, {1, 4.0, 5, 14, false}, {2, 3.0, 4, 9, true},
                 {2, 3.0, 9, 4, true},  {3, 4.0, 1, 1, true}};
    for (const auto& c : cases) {
        // A null rating stands for a side that wasn't rated: its sportsmanship bonus is 0, and the
        // other two bonuses are still looked up.
        const CQBRankings::SideBonuses b =
            rankings.GetSideBonuses(c.sport, c.rated ? &c.rating : nullptr, c.scored, c.allowed);
        // Expected values come from the single look-ups, not from constants, so the test holds
        // however an engine compares letter case.
        EXPECT_EQ(b.sportsmanship, c.rated ? rankings.GetSportsmanshipBonus(c.rating, c.sport) : 0) << c.sport;
        EXPECT_EQ(b.offense, rankings.GetOffenseBonus(c.scored, c.sport)) << c.sport;
        EXPECT_EQ(b.defense, rankings.GetDefenseBonus(c.scored, c.allowed, c.sport)) << c.sport;
    }
    // A fixed number as well, in case both ways err alike: 12 is in "10 and up", giving 15.
    EXPECT_EQ(rankings.GetSideBonuses(1, nullptr, 12, 3).offense, 15);
}

TEST_P(RankingsTest, BoundsAreNumbersWhateverTheLocale) {
    // "9" above "10" as text, "2.5" as 2 through a comma locale: neither may
    // decide a bonus.
    AddCategory(1, "Offense", true, {{"2.5", "9", 5}, {"10", "100", 5}, {"0", "2.4", 1}});
    const std::string saved = vktest::UseCommaLocale();
    if (saved.empty()) GTEST_SKIP() << "no comma locale";
    CQBRankings rankings;
    // Lies between 2.4 and 2.5, so no range holds it; with "2.5" cut to 2 it would earn 5.
    const int at2_45 = rankings.GetOffenseBonus(2.45, 1);
    // Compared as text, "50" sorts after "100" and would miss the range 10 to 100.
    const int at50 = rankings.GetOffenseBonus(50, 1);
    const int at2_5 = rankings.GetOffenseBonus(2.5, 1);
    // Restored before the checks, which is why the bonuses were kept in variables.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(at2_45, 0);
    EXPECT_EQ(at50, 5);
    EXPECT_EQ(at2_5, 5);
    const struct {
        const char* text;
        double value;
    } bounds[] = {{" 2.5", 2.5}, {"abc", 0}, {"12abc", 12}, {"-3", -3}, {"+4", 4}, {"", 0}};
    // Leading blanks and a sign are accepted, reading stops at the first character that can't
    // belong to the number, and text without a number counts as 0.
    for (const auto& b : bounds) EXPECT_DOUBLE_EQ(CQBRankingBreakdown::BoundValue(b.text), b.value) << b.text;
}

TEST_P(RankingsTest, ValidationAndDeletes) {
    CQBRankings rankings;
    CQBRanking blank;
    // Both faults are reported at once, each on its own line.
    EXPECT_FALSE(rankings.Update(&blank));
    EXPECT_EQ(rankings.GetLastError(), "Breakdown name can't be blank.\r\nInvalid rankings id.\r\n");
    CQBRankingBreakdowns breakdowns;
    CQBRankingBreakdown orphan;
    EXPECT_EQ(breakdowns.Add(&orphan), -1);
    EXPECT_EQ(breakdowns.GetLastError(), "Invalid m_ranking_id.\r\n");

    const long offense = AddCategory(1, "Offense", true, {{"0", "9", 5}, {"10", "", 10}});
    const long other = AddCategory(2, "Offense", true, {{"0", "9", 5}});
    EXPECT_FALSE(rankings.Delete(0));
    EXPECT_EQ(rankings.GetLastError(), "Delete qb_rankings: Invalid id.");
    EXPECT_FALSE(breakdowns.DeleteQBRankingBreakdownsByQBRankingID(0));
    EXPECT_EQ(breakdowns.GetLastError(), "No ranking breakdowns to delete.");
    EXPECT_FALSE(rankings.DeleteQBRankingsByQBSportID(0));
    EXPECT_EQ(rankings.GetLastError(), "Delete qb_rankings: Invalid qb_sport_id.");
    // The refused deletes left both categories in place.
    EXPECT_EQ(rankings.Select("", "", ""), 2);

    EXPECT_TRUE(rankings.DeleteQBRankingsByQBSportID(1)) << rankings.GetLastError();
    EXPECT_EQ(rankings.Select("", "", ""), 1);
    // Deleting by sport also removes the ranges of its categories; the other sport's range stays.
    EXPECT_EQ(breakdowns.GetQBRankingBreakdownsByQBRankingID(offense, "", ""), 0);
    EXPECT_EQ(breakdowns.GetQBRankingBreakdownsByQBRankingID(other, "", ""), 1);
    EXPECT_TRUE(rankings.Delete(other));
    // Deleting a single category takes its ranges along too.
    EXPECT_EQ(breakdowns.Select("", "", ""), 0);
}

VK_INSTANTIATE_DB_TEST(RankingsTest);

}  // namespace
