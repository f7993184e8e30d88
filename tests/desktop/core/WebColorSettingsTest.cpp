// The web colours of the colour pane without a window: the picker's colour
// texts, the check of the fields, the save for a sport or for all sports
// (one transaction, the pane's row changed only after success) and the
// preview page, on the tiny sample campus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/common/TestFiles.h"
#include "tests/common/TinyCampusFixture.h"
#include "desktop/core/WebColorSettings.h"

namespace {

TEST(WebColorPicker, ColourTextsAndTheColourTheDialogStartsAt) {
    const struct {
        const char* text;
        bool black;
        int r, g, b;
    } cases[] = {
        {"#0A0B0C", false, 10, 11, 12},  {"#ff0c05", true, 255, 12, 5},
        {"#FFF", false, 255, 255, 255},  {"#FFF", true, 0, 0, 0},        // not seven characters
        {"", true, 0, 0, 0},             {"0A0B0C0", false, 255, 255, 255},  // no "#"
        {"#G1zz00", true, 0, 0, 0},      // a pair starting with no digit reads 0
        {"#1z2y3x", false, 1, 2, 3},     // one with a bad second digit reads its first
    };
    for (const auto& c : cases) {
        int r = -1, g = -1, b = -1;
        CWebColorSettings::StartColor(c.text, c.black, r, g, b);
        EXPECT_EQ(r, c.r) << c.text;
        EXPECT_EQ(g, c.g) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
    }
    EXPECT_EQ(CWebColorSettings::ColorText(10, 11, 12), "#0a0b0c");
    EXPECT_EQ(CWebColorSettings::ColorText(255, 12, 5), "#ff0c05");
    EXPECT_EQ(CWebColorSettings::ColorText(0, 0, 0), "#000000");
}

TEST(WebColorFields, OnlyColourValuesAreAccepted) {
    const struct {
        const char* value;
        bool ok;
    } cases[] = {{"", true},        {"#abc", true},     {"#A0B1C2", true}, {"#12345", false},
                 {"red", false},    {"#abcd", false},   {"#ggg", false},   {"#000000\"><script>", false},
                 {" #abc", false}};
    for (const auto& c : cases) {
        CQBWebSettingColor row;
        row.SetBracketMainFont(c.value);
        EXPECT_EQ(CWebColorSettings::Validate(row),
                  c.ok ? "" : "Main Font (Bracket Pages) is not a colour: use #rrggbb, #rgb or leave it empty.\r\n")
            << c.value;
    }
    // Every field is named by its label and group.
    CQBWebSettingColor row;
    for (const CWebColorField& f : CWebColorSettings::Fields()) row.*f.member = "x";
    const CString errors = CWebColorSettings::Validate(row);
    EXPECT_NE(errors.Find("Visisted Hyperlink (Link Colors)"), -1);
    EXPECT_NE(errors.Find("Light Shadow Font (Standings and Schedule Pages)"), -1);
    int lines = 0;
    for (int i = errors.Find("\r\n"); i >= 0; i = errors.Find("\r\n", i + 1)) ++lines;
    EXPECT_EQ(lines, 13);
}

std::string ReadFile(const std::filesystem::path& path) { return vktest::ReadWholeFile(path); }

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t i = text.find(part); i != std::string::npos; i = text.find(part, i + 1)) ++n;
    return n;
}

class WebColorSettingsTest : public vktest::TinyCampusTest {
protected:
    // Every colour row, in id order: id, sport, master flag and colours.
    std::string Snapshot() {
        std::string text;
        CQBWebSettingColors colors(&Db());
        colors.Select("", "", "|s|id|e|");
        for (int i = 0; i < colors.GetSize(); ++i) {
            const CQBWebSettingColor* c = colors.GetAt(i);
            text += std::to_string(c->GetID()) + " " + std::to_string(c->GetQBSportID()) + (c->GetMaster() ? " M" : "");
            for (const CWebColorField& f : CWebColorSettings::Fields()) text += " " + (c->*f.member).str();
            text += "\n";
        }
        return text;
    }
    static CQBWebSettingColor Colors(const CQBWebSettingColor& base, const char* value) {
        CQBWebSettingColor row = base;
        for (const CWebColorField& f : CWebColorSettings::Fields()) row.*f.member = value;
        return row;
    }
    long OtherSport() {
        return vktest::QueryLong(Db(), "SELECT MAX(" + Q("id") + ") FROM " + Q("qb_sports"));
    }
};

TEST_P(WebColorSettingsTest, ASportOfTheMasterColoursGetsItsOwnRowThenAllSportsTakeTheColours) {
    CWebColorSettings pane;
    CString error;
    ASSERT_TRUE(pane.LoadColors(m_lSportID, error)) << error;
    ASSERT_TRUE(pane.m_rowColors.GetMaster());  // the sample has only the master row
    const long masterID = pane.m_rowColors.GetID();
    const CString masterFont = pane.m_rowColors.GetStandingsFont();

    // Apply-to-all is not used for a sport without its own row.
    ASSERT_TRUE(pane.Save(Colors(pane.m_rowColors, "#123456"), true, m_lSportID, error)) << error;
    EXPECT_FALSE(pane.m_rowColors.GetMaster());
    EXPECT_EQ(pane.m_rowColors.GetQBSportID(), m_lSportID);
    EXPECT_GT(pane.m_rowColors.GetID(), masterID);
    EXPECT_EQ(Count("qb_web_setting_colors"), 2);
    CWebColorSettings other;
    ASSERT_TRUE(other.LoadColors(OtherSport(), error));
    EXPECT_EQ(other.m_rowColors.GetID(), masterID);
    EXPECT_EQ(other.m_rowColors.GetStandingsFont(), masterFont);

    // The sport's own row, this sport only.
    ASSERT_TRUE(pane.Save(Colors(pane.m_rowColors, "#abc"), false, m_lSportID, error)) << error;
    CWebColorSettings again;
    ASSERT_TRUE(again.LoadColors(m_lSportID, error));
    EXPECT_EQ(again.m_rowColors.GetID(), pane.m_rowColors.GetID());
    EXPECT_EQ(again.m_rowColors.GetVisitedLink(), "#abc");
    ASSERT_TRUE(other.LoadColors(OtherSport(), error));
    EXPECT_EQ(other.m_rowColors.GetStandingsFont(), masterFont);

    // Apply to all: every row takes the thirteen colours, keeping its sport
    // and master flag.
    ASSERT_TRUE(pane.Save(Colors(pane.m_rowColors, "#0a0b0c"), true, m_lSportID, error)) << error;
    ASSERT_TRUE(other.LoadColors(OtherSport(), error));
    EXPECT_EQ(other.m_rowColors.GetID(), masterID);
    EXPECT_TRUE(other.m_rowColors.GetMaster());
    EXPECT_EQ(Snapshot().find("#abc"), std::string::npos);
    EXPECT_EQ(Occurrences(Snapshot(), "#0a0b0c"), 26);
}

TEST_P(WebColorSettingsTest, AFailedSaveLeavesTheDatabaseAndThePaneAsTheyWere) {
    CWebColorSettings pane;
    CString error;
    ASSERT_TRUE(pane.LoadColors(m_lSportID, error)) << error;
    const std::string before = Snapshot();
    const long masterID = pane.m_rowColors.GetID();

    // The sport's own row is refused: the pane still holds the master row.
    RefuseInDatabase("qb_web_setting_colors", "INSERT");
    EXPECT_FALSE(pane.Save(Colors(pane.m_rowColors, "#111111"), false, m_lSportID, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(pane.m_rowColors.GetID(), masterID);
    EXPECT_TRUE(pane.m_rowColors.GetMaster());
    EXPECT_NE(pane.m_rowColors.GetHyperlink(), "#111111");

    // Saved again once the database takes it: the sport's own row, the
    // master row untouched, no second master.
    DropRefusals();
    ASSERT_TRUE(pane.Save(Colors(pane.m_rowColors, "#111111"), false, m_lSportID, error)) << error;
    EXPECT_EQ(Count("qb_web_setting_colors", "|s|master|e| = 1"), 1);
    EXPECT_EQ(Count("qb_web_setting_colors", CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID)), 1);
    EXPECT_NE(Snapshot().find(before.substr(0, before.size() - 1)), std::string::npos);

    // Apply to all refused: no row changes, the pane keeps the saved row.
    const std::string saved = Snapshot();
    const CQBWebSettingColor row = pane.m_rowColors;
    RefuseInDatabase("qb_web_setting_colors", "UPDATE");
    EXPECT_FALSE(pane.Save(Colors(pane.m_rowColors, "#222"), true, m_lSportID, error));
    EXPECT_EQ(Snapshot(), saved);
    EXPECT_EQ(pane.m_rowColors.GetHyperlink(), row.GetHyperlink());

    // A field that is no colour is refused before anything is written.
    DropRefusals();
    CQBWebSettingColor bad = Colors(pane.m_rowColors, "#222");
    bad.SetStandingsDark("navy");
    EXPECT_FALSE(pane.Save(bad, true, m_lSportID, error));
    EXPECT_EQ(error, "Dark Shadow (Standings and Schedule Pages) is not a colour: use #rrggbb, #rgb or leave it "
                     "empty.\r\n");
    EXPECT_EQ(Snapshot(), saved);
}

TEST_P(WebColorSettingsTest, WithoutAnyColourRowTheFirstSaveMakesTheMasterRow) {
    Exec("DELETE FROM " + Q("qb_web_setting_colors"));
    CWebColorSettings pane;
    CString error;
    EXPECT_FALSE(pane.LoadColors(m_lSportID, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(pane.m_rowColors.GetID(), -1);
    ASSERT_TRUE(pane.Save(Colors(pane.m_rowColors, "#fff"), true, m_lSportID, error)) << error;
    EXPECT_TRUE(pane.m_rowColors.GetMaster());
    EXPECT_EQ(Count("qb_web_setting_colors", "|s|master|e| = 1"), 1);
    CWebColorSettings other;
    ASSERT_TRUE(other.LoadColors(OtherSport(), error));
    EXPECT_EQ(other.m_rowColors.GetID(), pane.m_rowColors.GetID());
}

TEST_P(WebColorSettingsTest, ThePreviewEscapesTheSportNameAndWritesOnlyColourValues) {
    std::filesystem::create_directories(m_folder->Path() / "previews");
    const CString path((m_folder->Path() / "previews" / "2006_Fall_preview.html").string());
    std::ofstream(path.str()) << "an older preview that is much longer than nothing";

    CWebColorSettings pane;
    CString error;
    ASSERT_TRUE(pane.LoadColors(m_lSportID, error));
    CQBWebSettingColor colors = pane.m_rowColors;
    colors.SetHyperlink("#a1b2c3");
    colors.SetStandingsFont("red\"><script>x</script>");  // an unsaved field that is no colour
    colors.SetBracketShadow("#ccc");
    ASSERT_TRUE(CWebColorSettings::WritePreview(path, colors, "Co-Ed <Soccer> & \"Friends\""));
    const std::string page = ReadFile(path.str());
    EXPECT_EQ(page.find("older preview"), std::string::npos);
    EXPECT_NE(page.find("<title>Web Page Preview</title>"), std::string::npos);
    EXPECT_NE(page.find("Co-Ed &lt;Soccer&gt; &amp; &quot;Friends&quot; Web Page Preview</font></h1>"),
              std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<Soccer>"), std::string::npos);
    EXPECT_NE(page.find(" link=\"#a1b2c3\""), std::string::npos);
    EXPECT_NE(page.find("<font color=\"#a1b2c3\">Hyperlink</font>\r\n<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("<font color=\"\">This is a sample standing</font>"), std::string::npos);
    // Six standings rows of one cell, nine bracket rows of five.
    EXPECT_EQ(Occurrences(page, "<tr"), 15);
    EXPECT_EQ(Occurrences(page, "<td"), 51);
    EXPECT_EQ(Occurrences(page, "bgcolor=\"#ccc\""), 18);
    EXPECT_NE(page.find("<table border=\"1\" width=\"100%\">"), std::string::npos);
    EXPECT_NE(page.find("<table cellspacing=\"0\" width=\"100%\">"), std::string::npos);
    EXPECT_NE(page.find("    <td align=\"center\" bgcolor=\"#ccc\"><font color=\"" +
                        pane.m_rowColors.GetBracketFont().str() + "\">Team1</font></td>\r\n"),
              std::string::npos);

    // A fresh installation has no previews folder: it is made, and the page written.
    std::filesystem::remove_all(m_folder->Path() / "previews");
    m_notices.Clear();
    EXPECT_TRUE(CWebColorSettings::WritePreview(path, colors, "Fresh"));
    EXPECT_NE(ReadFile(path.str()).find("Fresh Web Page Preview"), std::string::npos);
    EXPECT_EQ(m_notices.Count(), 0u) << m_notices.LastText();

    // A file where the folder should be: the page cannot be written, and the user is told.
    std::filesystem::remove_all(m_folder->Path() / "previews");
    std::ofstream((m_folder->Path() / "previews").string()) << "not a folder";
    EXPECT_FALSE(CWebColorSettings::WritePreview(path, colors, "X"));
    EXPECT_EQ(m_notices.LastText().Find("Could not open HTML file."), 0) << m_notices.LastText();
    std::filesystem::remove(m_folder->Path() / "previews");
}

VK_INSTANTIATE_DB_TEST(WebColorSettingsTest);

}  // namespace
