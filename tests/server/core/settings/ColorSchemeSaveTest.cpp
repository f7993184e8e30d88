// The colour scheme pane without a window: the master colours saved, for
// every sport with "Apply to all sports", and the colours of g_WebSettings
// changed only once the database took them, on the tiny sample campus.
#include <gtest/gtest.h>

#include "server/core/settings/ColorSchemeSave.h"
#include "server/core/shell/ServerState.h"
#include "tests/common/TinyCampusFixture.h"

namespace {

// Saves colours through CColorSchemeSave::Save and then compares two places that must agree: the
// stored colour rows and the row held in g_WebSettings. Set-up resets the server state before it
// loads the globals from the test database, and tear-down resets it again, because these globals
// outlive a single test. The tests cover a save that goes through, saves that are refused, and a
// save into an empty table.
class ColorSchemeSaveTest : public vktest::TinyCampusTest {
protected:
    void SetUp() override {
        TinyCampusTest::SetUp();
        if (!Ready()) return;
        ResetServerState();
        LoadWebSettingGlobals();
    }
    void TearDown() override {
        ResetServerState();
        TinyCampusTest::TearDown();
    }
    static CQBWebSettingColor Colors(const char* value) {
        // Starting from the global row keeps its ID and its other columns; only the colour fields
        // listed by Fields() are overwritten, through their member pointers.
        CQBWebSettingColor row = g_WebSettings.ColourRow();
        for (const CWebColorField& f : CWebColorSettings::Fields()) row.*f.member = value;
        return row;
    }
    // A sport with colours of its own.
    long SportWithItsOwnColours() {
        CWebColorSettings sport;
        CString error;
        EXPECT_TRUE(sport.LoadColors(m_lSportID, error));
        // Saved for m_lSportID and not for every sport, so the table then holds this row beside
        // the master row.
        EXPECT_TRUE(sport.Save(Colors("#010203"), false, m_lSportID, error)) << error;
        return sport.m_rowColors.GetID();
    }
};

TEST_P(ColorSchemeSaveTest, TheMasterRowIsSavedAloneOrForEverySport) {
    ASSERT_GT(g_WebSettings.ColourRow().GetID(), 0);
    const long master = g_WebSettings.ColourRow().GetID();
    SportWithItsOwnColours();
    CWebColorSettings pane;
    // The pane takes over the stored row, ID included, so the save must change that row in place;
    // the ID is compared below.
    pane.m_rowColors = g_WebSettings.ColourRow();
    CString error;
    ASSERT_TRUE(CColorSchemeSave::Save(pane, Colors("#abcdef"), false, error)) << error;
    EXPECT_EQ(g_WebSettings.ColourRow().GetID(), master);
    EXPECT_EQ(g_WebSettings.ColourRow().GetVisitedLink(), "#abcdef");
    EXPECT_EQ(Count("qb_web_setting_colors", "|s|hyperlink|e| = '#abcdef'"), 1);
    EXPECT_EQ(Count("qb_web_setting_colors", "|s|hyperlink|e| = '#010203'"), 1);  // the sport keeps its own

    // Dates every sport back to 2001, so a sport the next save failed to touch would still be
    // counted by the last check.
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = '2001-01-01 00:00:00'");
    ASSERT_TRUE(CColorSchemeSave::Save(pane, Colors("#fed"), true, error)) << error;
    // Two rows are the master and the sport's own, which held #010203 until now.
    EXPECT_EQ(Count("qb_web_setting_colors", "|s|standings_light|e| = '#fed'"), 2);
    EXPECT_EQ(Count("qb_web_setting_colors", "|s|master|e| = 1"), 1);
    EXPECT_EQ(Count("qb_sports", "|s|last_accessed|e| < '2002-01-01 00:00:00'"), 0);
}

TEST_P(ColorSchemeSaveTest, ARefusedSaveLeavesTheRowsAndTheGlobalsAsTheyWere) {
    const std::vector<std::string> before = RowsOf({"qb_web_setting_colors"});
    const CQBWebSettingColor globals = g_WebSettings.ColourRow();
    CWebColorSettings pane;
    CString error;
    RefuseInDatabase("qb_web_setting_colors", "UPDATE");
    EXPECT_FALSE(CColorSchemeSave::Save(pane, Colors("#123456"), true, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_FALSE(CColorSchemeSave::Save(pane, Colors("#123456"), false, error));
    DropRefusals();
    // The database accepts updates again here, so this save has to fail without its help: a colour
    // name is not a colour value.
    EXPECT_FALSE(CColorSchemeSave::Save(pane, Colors("blue"), false, error));
    EXPECT_EQ(RowsOf({"qb_web_setting_colors"}), before);
    EXPECT_EQ(g_WebSettings.ColourRow().GetHyperlink(), globals.GetHyperlink());
}

TEST_P(ColorSchemeSaveTest, WithoutAMasterRowTheFirstSaveAddsIt) {
    // The globals were loaded in SetUp and still hold the deleted row, so the save cannot take
    // their ID as proof that a row exists.
    Exec("DELETE FROM " + Q("qb_web_setting_colors"));
    CWebColorSettings pane;
    CString error;
    ASSERT_TRUE(CColorSchemeSave::Save(pane, Colors("#000"), true, error)) << error;
    EXPECT_EQ(Count("qb_web_setting_colors"), 1);
    EXPECT_EQ(Count("qb_web_setting_colors", "|s|master|e| = 1 AND |s|qb_sport_id|e| = -1"), 1);
    EXPECT_TRUE(g_WebSettings.ColourRow().GetMaster());
    EXPECT_GT(g_WebSettings.ColourRow().GetID(), 0);
}

VK_INSTANTIATE_DB_TEST(ColorSchemeSaveTest);

}  // namespace
