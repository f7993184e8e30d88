// The rating categories of the rankings dialog without a window: the
// defaults of vkqbclnt.ini and the fixed sportsmanship scale, the check of
// the grids, and the save of all three categories in one transaction on
// the tiny sample campus.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/client/core/CampusFixture.h"
#include "platform/ProgramFolder.h"
#include "data/QBRankingBreakdowns.h"
#include "data/QBRankings.h"
#include "client/core/setup/RankingsSetup.h"
#include "tests/common/SaveStatements.h"
#include "tests/common/TestLocale.h"

namespace {

// The cells are text, as typed into a grid, so a test can also build rows that hold no number or
// nothing at all.
CRankingRange Range(bool equals, const char* minimum, const char* maximum, const char* bonus) {
    CRankingRange r;
    r.equals = equals;
    r.minimum = minimum;
    r.maximum = maximum;
    r.bonus = bonus;
    return r;
}

// Writes "=" before an Equals row, then minimum..maximum:bonus and a space, even after the last
// row. An empty bound leaves its place empty: "20.00..:5 " is open at the top, while
// "20.00..0.00:5 " has the upper bound 0.
std::string Describe(const std::vector<CRankingRange>& ranges) {
    std::string text;
    for (const CRankingRange& r : ranges)
        text += std::string(r.equals ? "=" : "") + r.minimum.str() + ".." + r.maximum.str() + ":" + r.bonus.str() + " ";
    return text;
}

// The first two fields are the bounds, written back with two decimals, and the last is the bonus;
// "1, 2.25 ,skipped,7" passes over the third field and takes 7. Equals isn't written in the text
// but follows from equal bounds, as in "10,10,5". That is also why "5", which gives zeros
// throughout, counts as an Equals row.
TEST(RankingsDefaults, RangeTextsOfTheIniFile) {
    const struct {
        const char* text;
        bool equals;
        const char* minimum;
        const char* maximum;
        const char* bonus;
    } cases[] = {
        {"10,10,5", true, "10.00", "10.00", "5"},
        {"0,9.5,2", false, "0.00", "9.50", "2"},
        {"1, 2.25 ,skipped,7", false, "1.00", "2.25", "7"},
        {"-3,-1,4", false, "-3.00", "-1.00", "4"},
        {"5", true, "0.00", "0.00", "0"},
    };
    for (const auto& c : cases) {
        const CRankingRange r = CRankingsSetup::ParseRangeText(c.text);
        EXPECT_EQ(r.equals, c.equals) << c.text;
        EXPECT_EQ(r.minimum, c.minimum) << c.text;
        EXPECT_EQ(r.maximum, c.maximum) << c.text;
        EXPECT_EQ(r.bonus, c.bonus) << c.text;
    }
}

TEST(RankingsDefaults, NumbersAreReadAndWrittenWithAPointUnderACommaLocale) {
    const std::string saved = vktest::UseCommaLocale();
    // The helper returns the former locale, or an empty text when the machine has none with a
    // decimal comma.
    if (saved.empty()) GTEST_SKIP() << "no comma locale";
    const CRankingRange r = CRankingsSetup::ParseRangeText("0.5,9.75,2");
    const std::vector<CRankingRange> scale = CRankingsSetup::DefaultSportsmanship();
    // Were the comma of the locale in force, the reading of "2.5" would stop at the point and the
    // cell would fail as no number.
    const CString errors = CRankingsSetup::Validate({{Range(false, "2.5", "3.75", "1")}, {}, {}, false});
    // The locale belongs to the whole process, so it is put back before anything is checked. The
    // values checked below were all worked out under the comma.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(r.minimum, "0.50");
    EXPECT_EQ(r.maximum, "9.75");
    EXPECT_EQ(scale[10].minimum, "2.50");
    EXPECT_EQ(errors, "");
}

// The ranges start 0.25 apart, so the index gives the minimum: 10 x 0.25 = 2.50, and the last
// index, 16, gives 4.00.
TEST(RankingsDefaults, TheSportsmanshipScaleHasSeventeenRangesWithoutGaps) {
    const std::vector<CRankingRange> scale = CRankingsSetup::DefaultSportsmanship();
    ASSERT_EQ(scale.size(), 17u);
    // The top of the scale needs an Equals row of its own, because an average on a border belongs
    // to the range that starts there and nothing starts above 4.00.
    EXPECT_EQ(scale.back(), Range(true, "4.00", "4.00", "10"));
    EXPECT_EQ(scale[10], Range(false, "2.50", "2.75", "1"));  // 2.5
    EXPECT_EQ(scale[9].bonus, "0");                           // 2.25
    const char* bonuses[] = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "2", "4", "5", "7", "8", "10"};
    for (size_t i = 0; i < scale.size(); ++i) {
        EXPECT_EQ(scale[i].bonus, bonuses[i]) << i;
        // Each range reaches the next one's minimum: no average falls between.
        if (i + 1 < scale.size()) {
            // Compared as text, so the two cells must also be written alike, with two decimals.
            EXPECT_EQ(scale[i].maximum, scale[i + 1].minimum) << i;
        }
    }
}

// Each test gets a folder of its own, so an ini file can't leak from one test into another.
class RankingsIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so it needs an array it may change and not
        // a string literal.
        char tmpl[] = "/tmp/vk-rank.XXXXXX";
        m_dir = mkdtemp(tmpl);
        m_ini = (m_dir / "vkqbclnt.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // The stream is a temporary: it empties an existing file, writes, and closes at the end of the
    // statement, so the text is on disk before LoadDefaults reads it.
    void Write(const char* text) { std::ofstream(m_ini) << text; }
    std::filesystem::path m_dir;
    std::string m_ini;
};

// The sections work in two steps. Under [Offense] the model's entry gives the kind and the number
// of ranges, and [M Offense] then holds that many ranges under the keys 1, 2, 3.
TEST_F(RankingsIniTest, TheModelsSectionsGiveTheOffenseAndDefenseRanges) {
    Write("[Offense]\nM=Points,3\nOther=DEFAULT\n[M Offense]\n3=20,0,5\n1=0,9.5,2\n2=10,10,4\n"
          "[Defense]\nM=Point Diff,2\n[M Defense]\n1=-100,-1,0\n2=0,100,3\n");
    CRankingGrids grids;
    CRankingsSetup::LoadDefaults(m_ini.c_str(), "M", grids);
    // The keys decide the order, not the lines: the file has 3, 1, 2. The range 20,0,5 stands
    // third here and keeps its upper bound 0.00; in the next file the same text comes first and is
    // read as open.
    EXPECT_EQ(Describe(grids.offense), "0.00..9.50:2 =10.00..10.00:4 20.00..0.00:5 ");
    EXPECT_TRUE(grids.pointDiff);
    EXPECT_EQ(Describe(grids.defense), "-100.00..-1.00:0 0.00..100.00:3 ");
    EXPECT_EQ(grids.sportsmanship.size(), 17u);

    // A first range "20 and up" written with the upper bound 0 is open.
    Write("[Offense]\nM=Points,2\n[M Offense]\n1=20,0,5\n2=10,19,3\n[Defense]\nM=Defense,1\n[M Defense]\n1=0,7,1\n");
    // Set by hand so that the load has something to clear: "Defense" in the model's entry must
    // turn the flag off, as "Point Diff" turned it on.
    grids.pointDiff = true;
    CRankingsSetup::LoadDefaults(m_ini.c_str(), "M", grids);
    EXPECT_EQ(Describe(grids.offense), "20.00..:5 10.00..19.00:3 ");
    EXPECT_FALSE(grids.pointDiff);

    // "DEFAULT", a missing model or file: no rows, the flag as it was.
    for (const char* model : {"Other", "Unknown", ""}) {
        CRankingGrids g;
        // True beforehand, so a load that reset the flag would be noticed.
        g.pointDiff = true;
        CRankingsSetup::LoadDefaults(m_ini.c_str(), model, g);
        EXPECT_TRUE(g.offense.empty()) << model;
        EXPECT_TRUE(g.defense.empty()) << model;
        EXPECT_TRUE(g.pointDiff) << model;
        // The sportsmanship ranges don't come from the file, so they are there for a model or file
        // that gives no others.
        EXPECT_EQ(g.sportsmanship.size(), 17u) << model;
    }
    CRankingGrids g;
    CRankingsSetup::LoadDefaults((m_dir / "missing.ini").string().c_str(), "M", g);
    EXPECT_TRUE(g.offense.empty());
    EXPECT_EQ(g.sportsmanship.size(), 17u);
}

// A line names the category, the row counted from 1, and the column. "nan" and "inf" are refused
// although the C library reads them as numbers. A row is skipped as blank when all its cells are
// empty and Equals is off; once a bound is given, the bonus is needed too.
TEST(RankingsValidation, EveryCellThatCannotBeStoredHasItsLine) {
    const struct {
        CRankingRange range;
        const char* line;  // "" when the row is accepted
    } cases[] = {
        {Range(false, "0", "9.5", "2"), ""},
        {Range(false, "", "", "1"), ""},          // no bounds at all
        {Range(false, " 2.50 ", "", "-3"), ""},   // open upper bound
        {Range(true, "4", "whatever", "10"), ""}, // Equals ignores the maximum
        {Range(false, "", "", ""), ""},           // a blank row is skipped
        {Range(false, "abc", "3", "1"), "Offense row 1: Minimum is not a number.\r\n"},
        {Range(false, "1", "2,5", "1"), "Offense row 1: Maximum is not a number.\r\n"},
        {Range(false, "nan", "", "1"), "Offense row 1: Minimum is not a number.\r\n"},
        {Range(false, "1", "inf", "1"), "Offense row 1: Maximum is not a number.\r\n"},
        {Range(false, "1", "2", "1.5"), "Offense row 1: Bonus is not a whole number.\r\n"},
        {Range(false, "1", "2", ""), "Offense row 1: Bonus is not a whole number.\r\n"},
        {Range(true, "", "", "1"), "Offense row 1: Equals needs a Minimum.\r\n"},
        {Range(false, "5", "4.99", "1"), "Offense row 1: Minimum is above Maximum.\r\n"},
    };
    for (const auto& c : cases) {
        // New grids for each case, so each row under test is offense row 1.
        CRankingGrids grids;
        grids.offense = {c.range};
        EXPECT_EQ(CRankingsSetup::Validate(grids), c.line) << c.range.minimum << "/" << c.range.maximum;
    }
    // Lines of several categories and rows come together.
    CRankingGrids grids;
    // The second defense row has two bad cells and gets a line for each. In sportsmanship the
    // blank first row is skipped but still counted, so the line says row 2, where the user sees
    // it.
    grids.defense = {Range(false, "1", "2", "1"), Range(false, "x", "2", "y")};
    grids.sportsmanship = {Range(false, "", "", ""), Range(true, "", "", "1")};
    EXPECT_EQ(CRankingsSetup::Validate(grids),
              "Defense row 2: Minimum is not a number.\r\nDefense row 2: Bonus is not a whole number.\r\n"
              "Sportsmanship row 2: Equals needs a Minimum.\r\n");
}

class RankingsSetupTest : public vktest::CampusTest {
protected:
    void TearDown() override {
        // Dropped before the base class tears down. IF EXISTS is needed because a test may have
        // made no such trigger or have dropped it already.
        if (Ready()) Exec("DROP TRIGGER IF EXISTS " + Q("vk_refuse_when"));
        CampusTest::TearDown();
    }
    // Makes the database refuse the event on the table for rows that meet
    // the condition (on NEW or OLD), with the text "refused by test".
    void RefuseWhen(const std::string& table, const std::string& event, const std::string& when) {
        // SQLite takes the condition in a WHEN clause and fails the statement through RAISE; the
        // other branch uses MySQL's syntax, with the condition inside the body and SQLSTATE 45000,
        // the state for errors raised by the user. Both fail just the statements whose rows meet
        // the condition.
        if (Engine().kind == vktest::DbKind::SQLite)
            Exec("CREATE TRIGGER " + Q("vk_refuse_when") + " BEFORE " + event + " ON " + Q(table) + " WHEN " + when +
                 " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        else
            Exec("CREATE TRIGGER " + Q("vk_refuse_when") + " BEFORE " + event + " ON " + Q(table) +
                 " FOR EACH ROW IF " + when + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF");
    }
    // Every category and range in the database, in id order.
    std::string Snapshot() {
        // A text of both tables for comparing before and after. A range shows its category's id
        // but not its own, so ranges replaced by equal ones give the same text; the test that
        // cares about kept rows compares their ids instead.
        std::string text;
        CQBRankings rankings(&Db());
        rankings.Select("", "", "|s|id|e|");
        for (int i = 0; i < rankings.GetSize(); ++i) {
            const CQBRanking* r = rankings.GetAt(i);
            text += std::to_string(r->GetID()) + " " + std::to_string(r->GetQBSportID()) + " " +
                    r->GetBreakdown().str() + (r->GetOffense() ? " O" : "") + "\n";
        }
        CQBRankingBreakdowns ranges(&Db());
        ranges.Select("", "", "|s|id|e|");
        for (int i = 0; i < ranges.GetSize(); ++i) {
            const CQBRankingBreakdown* b = ranges.GetAt(i);
            text += std::to_string(b->GetQBRankingID()) + (b->GetEquals() ? " =" : " ") + b->GetMinimum().str() +
                    ".." + b->GetMaximum().str() + ":" + std::to_string(b->GetBonus()) + "\n";
        }
        return text;
    }
    long NewSportWithoutCategories() {
        // The ranges go first, since they are found through their categories; with the categories
        // deleted the subquery would find none.
        Exec("DELETE FROM " + Q("qb_ranking_breakdowns") + " WHERE " + Q("qb_ranking_id") + " IN (SELECT " + Q("id") +
             " FROM " + Q("qb_rankings") + " WHERE " + Q("qb_sport_id") + " = " + std::to_string(m_lSportID) + ")");
        Exec("DELETE FROM " + Q("qb_rankings") + " WHERE " + Q("qb_sport_id") + " = " + std::to_string(m_lSportID));
        return m_lSportID;
    }
};

TEST_P(RankingsSetupTest, TheStoredCategoriesLoadAndSaveBackAsEdited) {
    CRankingsSetup setup;
    CRankingGrids grids;
    CString error;
    ASSERT_TRUE(setup.Load(m_lSportID, grids, error)) << error;
    // Load sets the three ids, and a Save through the same object then updates those categories.
    // With an id missing it would have to add one.
    ASSERT_GT(setup.m_nOffenseID, 0);
    ASSERT_GT(setup.m_nDefenseID, 0);
    ASSERT_GT(setup.m_nSportsmanshipID, 0);
    ASSERT_FALSE(grids.offense.empty());
    const long categories = Count("qb_rankings");

    // Each row is an edge of its own: both bounds 0, no lower bound, a blank row, an Equals row
    // whose maximum disagrees with its minimum, and no upper bound.
    grids.offense = {Range(false, "0", "0", "3"), Range(false, "", "9", "4"), Range(false, "", "", ""),
                     Range(true, "20.00", "99", "6"), Range(false, "21", "", "7")};
    grids.defense = {Range(false, "0", "", "1")};
    grids.pointDiff = true;
    grids.sportsmanship = CRankingsSetup::DefaultSportsmanship();
    ASSERT_TRUE(setup.Save(m_lSportID, grids, error)) << error;
    EXPECT_EQ(Count("qb_rankings"), categories);  // updated, not added

    // A second object, so what it returns was read from the database and not kept from the save.
    CRankingsSetup again;
    CRankingGrids loaded;
    ASSERT_TRUE(again.Load(m_lSportID, loaded, error)) << error;
    EXPECT_EQ(again.m_nOffenseID, setup.m_nOffenseID);
    EXPECT_EQ(again.m_nDefenseID, setup.m_nDefenseID);
    // An empty bound is stored empty, a 0 as 0 (also in the first row), an
    // Equals row stores its minimum as both bounds; the blank row is gone.
    EXPECT_EQ(Describe(loaded.offense), "0..0:3 ..9:4 =20.00..20.00:6 21..:7 ");
    EXPECT_TRUE(loaded.pointDiff);
    EXPECT_EQ(Describe(loaded.defense), "0..:1 ");
    EXPECT_EQ(loaded.sportsmanship, grids.sportsmanship);

    // Saved as it loaded, nothing is written and nothing locked: every
    // range keeps its row, and the save only reads.
    const auto rangeRows = [&] {
        // Ranges that were deleted and written again would come back under new ids, so equal lists
        // of ids show that the rows were left alone.
        CQBRankingBreakdowns breakdowns(&Db());
        std::vector<long> ids;
        for (int i = 0, n = breakdowns.Select("", "", "|s|id|e|"); i < n; ++i) ids.push_back(breakdowns.GetAt(i)->GetID());
        return ids;
    };
    const std::vector<long> rows = rangeRows();
    const std::vector<std::string> statements =
        vktest::StatementsRunBy([&] { EXPECT_TRUE(again.Save(m_lSportID, loaded, error)) << error; });
    EXPECT_EQ(rangeRows(), rows);
    // Without a recorded statement the loop below would pass while checking nothing.
    EXPECT_FALSE(statements.empty());
    for (const std::string& sql : statements) {
        // Searching backwards from position 0 finds the word just at the very start, so this holds
        // for statements that begin with SELECT.
        EXPECT_EQ(sql.rfind("SELECT", 0), 0u) << sql;
        EXPECT_EQ(sql.find("FOR UPDATE"), std::string::npos) << sql;
    }

    // The look-ups of the standings read what was saved: the default scale
    // leaves no average without its bonus, and the differential is used.
    CQBRankings rankings(&Db());
    // The lower bound belongs to a range, the upper bound to the next one: 2.745 lies in
    // 2.50..2.75 and gives 1, 2.75 already gives 2. 3.999 is still below 4.00 and gives 8, and 4.0
    // meets the Equals row with 10.
    EXPECT_EQ(rankings.GetSportsmanshipBonus(2.745, m_lSportID), 1);
    EXPECT_EQ(rankings.GetSportsmanshipBonus(2.75, m_lSportID), 2);
    EXPECT_EQ(rankings.GetSportsmanshipBonus(3.999, m_lSportID), 8);
    EXPECT_EQ(rankings.GetSportsmanshipBonus(4.0, m_lSportID), 10);
    EXPECT_EQ(rankings.GetSportsmanshipBonus(2.49, m_lSportID), 0);
    // The stored range starts at 0 and is open above. 30 - 20 = 10 falls into it and gives 1; 20 -
    // 30 = -10 lies below it, and without a range the bonus is 0.
    EXPECT_EQ(rankings.GetDefenseBonus(30, 20, m_lSportID), 1);
    EXPECT_EQ(rankings.GetDefenseBonus(20, 30, m_lSportID), 0);
}

TEST_P(RankingsSetupTest, ADefenseCategoryOfAnotherNameLoadsAsPointDiffAndIsSavedSo) {
    CRankingsSetup setup;
    CRankingGrids grids;
    CString error;
    ASSERT_TRUE(setup.Load(m_lSportID, grids, error)) << error;
    // Written past the setup class, whose own saves give a defense category just the two names
    // checked below.
    Exec("UPDATE " + Q("qb_rankings") + " SET " + Q("breakdown") + " = 'Points Allowed' WHERE " + Q("id") + " = " +
         std::to_string(setup.m_nDefenseID));
    ASSERT_TRUE(setup.Load(m_lSportID, grids, error)) << error;
    EXPECT_TRUE(grids.pointDiff);
    ASSERT_TRUE(setup.Save(m_lSportID, grids, error)) << error;
    CQBRankings rankings(&Db());
    // Still one category, so the save renamed the row in place and didn't add a second one.
    ASSERT_EQ(rankings.GetDefenseQBRankings(m_lSportID), 1);
    EXPECT_EQ(rankings.GetAt(0)->GetBreakdown(), "Point Diff");

    grids.pointDiff = false;
    ASSERT_TRUE(setup.Save(m_lSportID, grids, error)) << error;
    ASSERT_EQ(rankings.GetDefenseQBRankings(m_lSportID), 1);
    EXPECT_EQ(rankings.GetAt(0)->GetBreakdown(), "Defense");
}

TEST_P(RankingsSetupTest, ARefusedSaveWritesNothingAndASecondSaveAddsNoDuplicates) {
    // A sport after New Season: no categories.
    const long sport = NewSportWithoutCategories();
    const std::string before = Snapshot();
    CRankingsSetup setup;
    CRankingGrids grids;
    // None of these bonuses is 77, so the trigger lets the offense ranges through and stops at the
    // one defense range.
    grids.offense = {Range(false, "0", "9", "1"), Range(false, "10", "", "2")};
    grids.defense = {Range(false, "0", "20", "77")};
    grids.sportsmanship = CRankingsSetup::DefaultSportsmanship();

    // The database refuses the defense range, after the offense category,
    // its ranges and the defense category were written.
    RefuseWhen("qb_ranking_breakdowns", "INSERT", "NEW." + Q("bonus") + " = 77");
    CString error;
    EXPECT_FALSE(setup.Save(sport, grids, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Snapshot(), before);
    // Ids from the inserts that were undone must not stay in the object: a later Save would take
    // the categories for stored ones and update rows that don't exist.
    EXPECT_EQ(setup.m_nOffenseID, -1);
    EXPECT_EQ(setup.m_nDefenseID, -1);
    EXPECT_EQ(setup.m_nSportsmanshipID, -1);

    // Bad cells are refused before anything is written.
    Exec("DROP TRIGGER " + Q("vk_refuse_when"));
    CRankingGrids bad = grids;
    // The first defense row is good and the second bad. With the trigger gone, the refusal can
    // come from the check of the cells alone.
    bad.defense.push_back(Range(false, "ten", "", "1"));
    EXPECT_FALSE(setup.Save(sport, bad, error));
    EXPECT_EQ(error, "Defense row 2: Minimum is not a number.\r\n");
    EXPECT_EQ(Snapshot(), before);

    // Saved once, then again (as "Next >>" pressed twice): three categories.
    ASSERT_TRUE(setup.Save(sport, grids, error)) << error;
    ASSERT_TRUE(setup.Save(sport, grids, error)) << error;
    // The first save left its ids in the object, so the second one updated those categories and
    // the count stays at three.
    EXPECT_EQ(Count("qb_rankings", CString::Sprintf("|s|qb_sport_id|e| = %ld", sport)), 3);
    EXPECT_EQ(Count("qb_ranking_breakdowns", CString::Sprintf("|s|qb_ranking_id|e| = %ld", setup.m_nOffenseID)), 2);
    EXPECT_EQ(Count("qb_ranking_breakdowns", CString::Sprintf("|s|qb_ranking_id|e| = %ld", setup.m_nSportsmanshipID)),
              17);

    // A refused replacement of stored ranges keeps the old ones (the
    // offense ranges were already deleted and replaced when it failed).
    const std::string saved = Snapshot();
    // Stops the save where it removes the old ranges to make room for the new.
    RefuseInDatabase("qb_ranking_breakdowns", "DELETE");
    grids.offense = {Range(false, "0", "", "9")};
    EXPECT_FALSE(setup.Save(sport, grids, error));
    EXPECT_EQ(Snapshot(), saved);
    // The refusal of deletes has to go first, or the save would fail there again and never reach
    // the inserts.
    DropRefusals();
    // Among these grids just the last sportsmanship range, 4.00, has the bonus 10; offense has 9
    // and defense 77. The scale itself is unchanged, so the test relies on a change in offense
    // making the save write the sportsmanship ranges again too.
    RefuseWhen("qb_ranking_breakdowns", "INSERT", "NEW." + Q("bonus") + " = 10");
    EXPECT_FALSE(setup.Save(sport, grids, error));
    EXPECT_EQ(Snapshot(), saved);
}

TEST_P(RankingsSetupTest, TheModelOfTheSportNamesItsDefaults) {
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportByID(m_lSportID, "", ""), 1);
    // Keeps the comparison below from passing on two empty texts.
    EXPECT_FALSE(sports.GetAt(0)->GetSportModel().IsEmpty());
    EXPECT_EQ(CRankingsSetup::SportModel(m_lSportID), sports.GetAt(0)->GetSportModel());
    // An unknown sport gives an empty model, for which LoadDefaults finds no offense or defense
    // rows.
    EXPECT_EQ(CRankingsSetup::SportModel(-5), "");
}

VK_INSTANTIATE_DB_TEST(RankingsSetupTest);

}  // namespace
