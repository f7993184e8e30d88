// The options pane without a window: a stored flag reads as 0 or 1, the
// rows of the options changed are written as "0" or "1", all in one
// transaction, beside another user's changes, on the tiny sample campus.
#include <gtest/gtest.h>

#include "server/core/settings/OptionFlags.h"
#include "data/Options.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TinyCampusFixture.h"

namespace {

TEST(OptionFlagsRead, AStoredFlagReadsAsZeroOrOne) {
    const struct {
        const char* stored;
        int read;
    } cases[] = {{"0", 0},  {"1", 1},    {" 1", 1},  {"01", 1}, {"1 ", 1}, {"1abc", 1}, {"", 0},
                 {"-1", 0}, {"2", 0},    {"10", 0},  {"abc", 0}, {"x1", 0}, {"99999999999999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(COptionFlags::ReadFlag(c.stored), c.read) << "'" << c.stored << "'";
}

class OptionFlagsTest : public vktest::TinyCampusTest {
protected:
    // Every qb_options row as "option=flag", by id.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        CQBOptions options(&Db());
        options.Select("", "", "|s|id|e|");
        for (int i = 0; i < options.GetSize(); ++i)
            rows.push_back(options.GetAt(i)->GetOption().str() + "=" + options.GetAt(i)->GetFlag().str());
        return rows;
    }
    void Store(const char* option, const char* flag) {
        CQBOptions options(&Db());
        ASSERT_TRUE(options.SetOption(option, flag)) << options.GetLastError();
    }
};

TEST_P(OptionFlagsTest, WithoutRowsEveryOptionReadsZeroAndASaveAddsTheRowsOfThoseChanged) {
    Exec("DELETE FROM " + Q("qb_options"));
    std::array<int, COptionFlags::kCount> flags;
    flags.fill(7);
    CString error;
    ASSERT_TRUE(COptionFlags::Load(flags, error)) << error;
    EXPECT_EQ(flags, (std::array<int, COptionFlags::kCount>{0, 0, 0, 0, 0, 0}));
    std::array<int, COptionFlags::kCount> loaded = flags;
    flags[0] = flags[COptionFlags::kSortDivision] = 1;
    ASSERT_TRUE(COptionFlags::Save(loaded, flags, error)) << error;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Web Publishing=1", "Sort Division=1"}));
    EXPECT_EQ(loaded, flags);
}

TEST_P(OptionFlagsTest, FlagsOutsideZeroAndOneReadZeroAndAreWrittenAsZeroOrOne) {
    Exec("DELETE FROM " + Q("qb_options"));
    Store("Web Publishing", "-1");
    Store("Show Transfer Window", "1");
    Store("Remove Web Files", "yes");
    Store("Print Dash", "1");
    Store("Sort Division", "2");
    std::array<int, COptionFlags::kCount> flags{};
    CString error;
    ASSERT_TRUE(COptionFlags::Load(flags, error)) << error;
    EXPECT_EQ(flags, (std::array<int, COptionFlags::kCount>{0, 1, 0, 0, 1, 0}));

    // Whatever a caller hands in, only "0" and "1" are stored, in the
    // option's one row; an option left as it read keeps its stored text.
    std::array<int, COptionFlags::kCount> loaded = flags;
    ASSERT_TRUE(COptionFlags::Save(loaded, {1, 0, -1, 1, 0, 5}, error)) << error;
    ASSERT_TRUE(COptionFlags::Load(flags, error)) << error;
    EXPECT_EQ(flags, (std::array<int, COptionFlags::kCount>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(loaded, flags);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Web Publishing=1", "Show Transfer Window=0", "Remove Web Files=yes",
                                                "Print Dash=0", "Sort Division=2", "Custom Wizard Popup=1"}));
}

TEST_P(OptionFlagsTest, ASaveThatFailsOnALaterRowWritesNothing) {
    Store("Web Publishing", "0");
    Store("Sort Division", "0");
    const std::vector<std::string> before = Rows();
    // The first row's update goes through; the last row's is refused.
    RefuseInDatabase("qb_options", "UPDATE", "OLD." + Q("option") + " = 'Sort Division'");
    CString error;
    std::array<int, COptionFlags::kCount> loaded{};
    bool fromDatabase = false;
    EXPECT_FALSE(COptionFlags::Save(loaded, {1, 1, 1, 1, 1, 1}, error, &fromDatabase));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_TRUE(fromDatabase);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(loaded, (std::array<int, COptionFlags::kCount>{}));
}

// Two administrators: the pane reads the options, another user stores one
// over the fixture's connection, and the pane saves on a connection of its
// own. Only the options the pane changed are written; one the other user
// changed (or added) since refuses the save with nothing written; nothing
// changed writes nothing. A save that went through is what the pane
// compares with next.
TEST_P(OptionFlagsTest, APaneWritesOnlyTheOptionsItChangedAndNeverOverAnotherUsersChange) {
    enum { WebPublishing = 0, PrintDash = 4 };
    const struct Case {
        const char* what;
        // The other user's row, stored after the pane read the options.
        const char* option;
        const char* flag;
        // The options the pane turns on.
        std::vector<int> ours;
        bool refused;
    } cases[] = {
        {"another option", "Web Publishing", "1", {PrintDash}, false},
        {"the same option", "Web Publishing", "1", {WebPublishing, PrintDash}, true},
        {"the same option, its row added", "Custom Wizard Popup", "1", {3, PrintDash}, true},
        {"nothing changed", "Web Publishing", "1", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM " + Q("qb_options"));
        Store("Web Publishing", "0");
        Store("Print Dash", "0");
        std::array<int, COptionFlags::kCount> loaded{};
        CString error;
        ASSERT_TRUE(COptionFlags::Load(loaded, error)) << error;
        std::array<int, COptionFlags::kCount> flags = loaded;
        for (int i : c.ours) flags[i] = 1;
        Store(c.option, c.flag);
        const std::vector<std::string> theirs = Rows();
        const std::vector<std::string> sports = RowsOf({"qb_sports"});
        bool fromDatabase = false;
        EXPECT_EQ(COptionFlags::Save(loaded, flags, error, &fromDatabase), !c.refused) << error;
        if (c.refused) {
            EXPECT_EQ(error, CQBOptions::kChangedByAnotherUserText);
            EXPECT_TRUE(fromDatabase);
            EXPECT_EQ(Rows(), theirs);
            continue;
        }
        if (c.ours.empty()) {
            EXPECT_EQ(Rows(), theirs);
        }
        EXPECT_EQ(RowsOf({"qb_sports"}), sports);
        std::array<int, COptionFlags::kCount> read{};
        ASSERT_TRUE(COptionFlags::Load(read, error)) << error;
        EXPECT_EQ(read[WebPublishing], 1);
        EXPECT_EQ(read[PrintDash], c.ours.empty() ? 0 : 1);
        // The same pane saves again.
        flags[PrintDash] = 1 - flags[PrintDash];
        EXPECT_TRUE(COptionFlags::Save(loaded, flags, error)) << error;
        ASSERT_TRUE(COptionFlags::Load(read, error)) << error;
        EXPECT_EQ(read[PrintDash], flags[PrintDash]);
        EXPECT_EQ(read[WebPublishing], 1);
    }
}

// Another user's save holds the options: OK on the flags as the pane read
// them writes nothing, so waits for no lock and is done.
TEST_P(OptionFlagsTest, ASaveOfTheFlagsAsReadWaitsForNoLock) {
    Store("Web Publishing", "1");
    std::array<int, COptionFlags::kCount> loaded{};
    CString error;
    ASSERT_TRUE(COptionFlags::Load(loaded, error)) << error;
    CDatabase holder;
    holder.Open(Engine().dsn.c_str());
    ASSERT_TRUE(holder.BeginTrans());
    holder.ExecuteSQL(("UPDATE " + Q("qb_options") + " SET " + Q("flag") + " = " + Q("flag")).c_str());
    {
        // Short waits: a second on MariaDB, a tenth on SQLite.
        vktest::ProgramFolderWithIni shortWait(
            "ODBC;DSN=" + Engine().dsn + (IsSQLite() ? ";Timeout=100" : ";Timeout=900"), Engine().driverSetting);
        const std::array<int, COptionFlags::kCount> flags = loaded;
        EXPECT_TRUE(COptionFlags::Save(loaded, flags, error)) << error;
        EXPECT_EQ(loaded, flags);
    }
    holder.Rollback();
    holder.Close();
}

VK_INSTANTIATE_DB_TEST(OptionFlagsTest);

}  // namespace
