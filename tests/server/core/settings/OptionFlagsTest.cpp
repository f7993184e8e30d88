// The options pane without a window: a stored flag reads as 0 or 1, the
// six rows are written as "0" or "1", all in one transaction, on the tiny
// sample campus.
#include <gtest/gtest.h>

#include "server/core/settings/OptionFlags.h"
#include "data/Options.h"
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

TEST_P(OptionFlagsTest, WithoutRowsEveryOptionReadsZeroAndSaveAddsTheSixRows) {
    Exec("DELETE FROM " + Q("qb_options"));
    std::array<int, COptionFlags::kCount> flags;
    flags.fill(7);
    CString error;
    ASSERT_TRUE(COptionFlags::Load(flags, error)) << error;
    EXPECT_EQ(flags, (std::array<int, COptionFlags::kCount>{0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(COptionFlags::Save(flags, error)) << error;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Web Publishing=0", "Show Transfer Window=0", "Remove Web Files=0",
                                                "Custom Wizard Popup=0", "Print Dash=0", "Sort Division=0"}));
}

TEST_P(OptionFlagsTest, FlagsOutsideZeroAndOneReadZeroAndAreWrittenAsZeroOrOne) {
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
    // option's one row.
    ASSERT_TRUE(COptionFlags::Save({1, 0, -1, 1, 0, 5}, error)) << error;
    ASSERT_TRUE(COptionFlags::Load(flags, error)) << error;
    EXPECT_EQ(flags, (std::array<int, COptionFlags::kCount>{1, 0, 0, 1, 0, 0}));
    for (const std::string& row : Rows()) {
        const std::string flag = row.substr(row.find('=') + 1);
        EXPECT_TRUE(flag == "0" || flag == "1") << row;
    }
    EXPECT_EQ(Count("qb_options", "|s|option|e| = 'Web Publishing'"), 1);
}

TEST_P(OptionFlagsTest, ASaveThatFailsOnALaterRowWritesNothing) {
    Store("Web Publishing", "0");
    Store("Sort Division", "0");
    const std::vector<std::string> before = Rows();
    // The first row's update goes through; the last row's is refused.
    RefuseInDatabase("qb_options", "UPDATE", "OLD." + Q("option") + " = 'Sort Division'");
    CString error;
    EXPECT_FALSE(COptionFlags::Save({1, 1, 1, 1, 1, 1}, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Rows(), before);
}

VK_INSTANTIATE_DB_TEST(OptionFlagsTest);

}  // namespace
