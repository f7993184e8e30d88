// The member-number settings: their values without rows, how stored flags
// read, the SSN shortcut, the five rows stored together or not at all, and
// a save beside another user's.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/Options.h"
#include "tests/common/TableTest.h"
#include "part/data/VkPMemberNumberOptions.h"

namespace {

using Options = CVkPMemberNumberOptions;

class VkPMemberNumberOptionsTest : public vktest::TableTest {
protected:
    void Store(const char* option, const char* flag) {
        COptions options(&Db());
        ASSERT_TRUE(options.SetOption(option, flag)) << options.GetLastError();
    }
    std::vector<std::string> Rows() { return RowsOf({"options"}); }
};

TEST_P(VkPMemberNumberOptionsTest, StoredFlagsReadAsTheirSwitchesAndMissingRowsKeepTheDefaults) {
    Options o;
    CString error;
    ASSERT_TRUE(o.Load(error)) << error;
    EXPECT_TRUE(o.m_bSSN);
    EXPECT_EQ(o.m_nDisplayStyle, Options::Formatted);
    EXPECT_EQ(o.m_strMask, "###-##-####");
    EXPECT_TRUE(o.m_bNewMemberCheck);
    EXPECT_TRUE(o.m_bSaveMask);

    struct Case {
        const char *ssn, *style, *mask, *check, *save;
        bool bSSN;
        int nStyle;
        bool bCheck, bSave;
    } cases[] = {
        {"0", "5", "@@-####", "0", "0", false, Options::Led, false, false},
        {"1", "0", "", "1", "1", true, Options::Normal, true, true},
        // Outside 0/1 a switch is off; a style outside the seven is Formatted.
        {"2", "9", "#", "-1", "yes", false, Options::Formatted, false, false},
        {" 1", "6x", "\\##", "1 ", "01", true, Options::LedBold, true, true},
    };
    for (const Case& c : cases) {
        Store("SSN", c.ssn);
        Store("Display_Style", c.style);
        Store("Mask", c.mask);
        Store("New_Member_Check", c.check);
        Store("Save_Mask", c.save);
        // Read on the caller's connection (the first read above used one of
        // its own).
        Options read;
        ASSERT_TRUE(read.Load(error, &Db())) << error;
        EXPECT_EQ(read.m_bSSN, c.bSSN) << c.ssn;
        EXPECT_EQ(read.m_nDisplayStyle, c.nStyle) << c.style;
        EXPECT_EQ(read.m_strMask, c.mask);
        EXPECT_EQ(read.m_bNewMemberCheck, c.bCheck) << c.check;
        EXPECT_EQ(read.m_bSaveMask, c.bSave) << c.save;
    }
}

TEST(VkPMemberNumberOptionsChoices, AStyleOrMaskOfOnesOwnIsNoLongerTheSSNFormat) {
    Options o;
    o.ChooseStyle(Options::Odometer);
    EXPECT_FALSE(o.m_bSSN);
    EXPECT_EQ(o.m_nDisplayStyle, Options::Odometer);
    o.SetSSN(true);
    EXPECT_EQ(o.m_nDisplayStyle, Options::Formatted);
    EXPECT_EQ(o.m_strMask, "###-##-####");
    o.ChangeMask("");
    EXPECT_FALSE(o.m_bSSN);
    EXPECT_EQ(o.m_strMask, "");
    o.SetSSN(true);
    o.ChooseStyle(Options::Led);
    o.SetSSN(false);  // clearing it keeps style and mask
    EXPECT_EQ(o.m_nDisplayStyle, Options::Led);
    EXPECT_EQ(o.m_strMask, "###-##-####");
}

TEST_P(VkPMemberNumberOptionsTest, TheFiveRowsAreStoredTogetherOrNotAtAll) {
    Options o;
    o.m_bSSN = false;
    o.m_nDisplayStyle = Options::OdometerInverted;
    o.m_strMask = "";  // stored as typed, also empty
    o.m_bNewMemberCheck = false;
    o.m_bSaveMask = false;
    CString error;
    // Not read: compared with the values of a database without the rows.
    ASSERT_TRUE(o.Save(error)) << error;
    EXPECT_EQ(Rows().size(), 5u);
    Options read;
    read.m_strMask = "x";
    ASSERT_TRUE(read.Load(error)) << error;
    EXPECT_FALSE(read.m_bSSN);
    EXPECT_EQ(read.m_nDisplayStyle, Options::OdometerInverted);
    EXPECT_EQ(read.m_strMask, "");
    EXPECT_FALSE(read.m_bNewMemberCheck);
    EXPECT_FALSE(read.m_bSaveMask);

    // A row that fails mid-way: the rows stored before it are taken back,
    // new rows as well as changed ones.
    const auto before = Rows();
    o.m_bSSN = true;
    o.m_nDisplayStyle = Options::Normal;
    o.m_bNewMemberCheck = true;
    RefuseInDatabase("options", "UPDATE", "NEW." + Q("option") + " = 'New_Member_Check'");
    EXPECT_FALSE(o.Save(error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    DropRefusals();
    EXPECT_EQ(Rows(), before);

    Exec("DELETE FROM " + Q("options") + " WHERE " + Q("option") + " = 'Save_Mask'");
    const auto fewer = Rows();
    o.m_bSaveMask = true;
    RefuseInDatabase("options", "INSERT");
    EXPECT_FALSE(o.Save(error));
    DropRefusals();
    EXPECT_EQ(Rows(), fewer);
}

// Two administrators: the formatting dialog reads the settings, another user
// stores one over the fixture's connection, and the dialog saves on a
// connection of its own. Only the rows of the values it changed are written;
// one the other user changed since refuses the save with nothing written;
// nothing changed writes nothing and takes no lock. A save that went
// through is what the same dialog compares with next.
TEST_P(VkPMemberNumberOptionsTest, ASaveWritesOnlyTheChangedRowsAndNeverOverAnotherUsersChange) {
    const struct Case {
        const char* what;
        // The other user's row, stored after the dialog read the settings.
        const char* option;
        const char* flag;
        // The dialog's change.
        std::function<void(Options&)> ours;
        bool refused;
    } cases[] = {
        {"another row", "Mask", "@@-##", [](Options& o) { o.m_bSaveMask = false; }, false},
        {"the same row", "Mask", "@@-##", [](Options& o) { o.ChangeMask("##-##"); }, true},
        {"the style row", "Display_Style", "4", [](Options& o) { o.ChooseStyle(Options::Led); }, true},
        {"nothing changed", "Mask", "@@-##", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM " + Q("options"));
        Store("SSN", "1");
        Store("Display_Style", "1");
        Store("Mask", "###-##-####");
        Options dialog;
        CString error;
        ASSERT_TRUE(dialog.Load(error)) << error;
        if (c.ours) c.ours(dialog);
        Store(c.option, c.flag);
        const auto theirs = Rows();
        EXPECT_EQ(dialog.Save(error), !c.refused) << error;
        Options read;
        ASSERT_TRUE(read.Load(error, &Db())) << error;
        if (c.refused) {
            EXPECT_EQ(error, COptions::kChangedByAnotherUserText);
            EXPECT_EQ(Rows(), theirs);
            continue;
        }
        if (!c.ours) {
            EXPECT_EQ(Rows(), theirs);
            // Saved again while another user's save holds the rows, it
            // waits for no lock.
            CDatabase holder;
            holder.Open(Engine().dsn.c_str());
            ASSERT_TRUE(holder.BeginTrans());
            holder.ExecuteSQL(("UPDATE " + Q("options") + " SET " + Q("flag") + " = " + Q("flag")).c_str());
            EXPECT_TRUE(dialog.Save(error)) << error;
            holder.Rollback();
            holder.Close();
        }
        EXPECT_EQ(read.m_strMask, "@@-##");
        EXPECT_TRUE(read.m_bSSN);  // the dialog's change of the mask would clear it
        EXPECT_EQ(read.m_bSaveMask, dialog.m_bSaveMask);
        // The same dialog saves again.
        dialog.m_bNewMemberCheck = !dialog.m_bNewMemberCheck;
        EXPECT_TRUE(dialog.Save(error)) << error;
        ASSERT_TRUE(read.Load(error, &Db())) << error;
        EXPECT_EQ(read.m_bNewMemberCheck, dialog.m_bNewMemberCheck);
        EXPECT_EQ(read.m_strMask, "@@-##");
    }
}

VK_INSTANTIATE_DB_TEST(VkPMemberNumberOptionsTest);

}  // namespace
