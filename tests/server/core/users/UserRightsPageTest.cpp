// The rights pages' rules without a window: which boxes opening a page and
// clicking a group or select-all box check, uncheck, enable and disable,
// and that every right of the rights row is on exactly one page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/core/users/UserRightsPage.h"

namespace {

// A page's boxes as text, one character per box in the page's order:
// 'X' checked, 'x' checked but disabled, '.' unchecked, '-' unchecked and
// disabled.
std::string State(const CUserRightsPage& page) {
    std::string s;
    for (int i = 0; i < page.GetSize(); ++i)
        s += page.IsChecked(i) ? (page.IsEnabled(i) ? 'X' : 'x') : (page.IsEnabled(i) ? '.' : '-');
    return s;
}

// The rights row whose boxes of the page are checked where the text has an
// 'X' (the select-all box is never stored).
CQBDesktopUserOption Rights(EUserRightsPage kind, const std::string& checked) {
    CQBDesktopUserOption rights;
    const auto& boxes = CUserRightsPage::LayoutOf(kind).boxes;
    for (size_t i = 0; i < boxes.size() && i < checked.size(); ++i)
        if (boxes[i].member) rights.*boxes[i].member = checked[i] == 'X';
    return rights;
}

struct Step {
    int box;  // -1: the select-all box
    bool checked;
};

struct Case {
    const char* what;
    EUserRightsPage page;
    const char* loaded;
    std::vector<Step> clicks;  // after the page opened
    const char* expected;
};

// Admin page: 0 Admin, 1-5 users and database, 6 Web Settings, 7-9 its
// boxes, 10 Maintenance, 11-24 its boxes, 25 select-all.
const Case kCases[] = {
    {"admin opens: sub-groups decide, nothing unchecked", EUserRightsPage::Admin,
     "X......X..XX..............", {}, "X......x--XX.............."},
    {"admin off disables all but admin and select-all", EUserRightsPage::Admin,
     ".X..X.X....X..............", {}, ".x--x-x----x-------------."},
    {"select-all checks and enables the whole page", EUserRightsPage::Admin, "", {{-1, true}},
     "XXXXXXXXXXXXXXXXXXXXXXXXXX"},
    {"select-all off unchecks admin too", EUserRightsPage::Admin, "", {{-1, true}, {-1, false}},
     ".------------------------."},
    {"admin on checks every box but select-all", EUserRightsPage::Admin, "", {{0, true}},
     "XXXXXXXXXXXXXXXXXXXXXXXXX."},
    {"admin off clears the page", EUserRightsPage::Admin, "", {{-1, true}, {0, false}},
     ".------------------------."},
    {"web settings off clears its boxes and select-all", EUserRightsPage::Admin, "", {{-1, true}, {6, false}},
     "XXXXXX.---XXXXXXXXXXXXXXX."},
    {"maintenance on checks its fourteen", EUserRightsPage::Admin, "X", {{10, true}},
     "X......---XXXXXXXXXXXXXXX."},
    {"a group box off unchecks what it holds", EUserRightsPage::LeaguePlay, ".X.X.X", {}, ".------."},
    {"a group box on enables its boxes", EUserRightsPage::LeaguePlay, "XX", {}, "XX......"},
    {"league play on unchecks its select-all", EUserRightsPage::LeaguePlay, "", {{-1, true}, {0, true}},
     "XXXXXXX."},
    {"bracket play on keeps its select-all", EUserRightsPage::BracketPlay, "", {{-1, true}, {0, true}},
     "XXXXXXXX"},
    {"participants off clears page", EUserRightsPage::Participants, "", {{-1, true}, {0, false}}, ".-------."},
    {"maintenance select-all", EUserRightsPage::Maintenance, "", {{-1, true}}, "XXXXXXXXXXXXXXXX"},
    {"maintenance select-all off", EUserRightsPage::Maintenance, "XXXXXXXXXXXXXXX", {{-1, false}},
     ".--------------."},
    {"printing stands apart from the web group", EUserRightsPage::MiscOptions, "XX.X", {}, "XX.X."},
    {"web pages off at opening", EUserRightsPage::MiscOptions, "X.XX", {}, "X.--."},
    {"misc select-all", EUserRightsPage::MiscOptions, "", {{-1, true}}, "XXXXX"},
    {"misc select-all off", EUserRightsPage::MiscOptions, "", {{-1, true}, {-1, false}}, "..--."},
    {"misc web settings on", EUserRightsPage::MiscOptions, "", {{1, true}}, ".XXX."},
    {"misc web settings off", EUserRightsPage::MiscOptions, "", {{-1, true}, {1, false}}, "X.--."},
};

TEST(UserRightsPageTest, OpeningAndClickingFollowTheGroups) {
    for (const Case& c : kCases) {
        CUserRightsPage page(c.page);
        page.Load(Rights(c.page, c.loaded));
        page.Open();
        for (const Step& s : c.clicks) page.Click(s.box < 0 ? page.SelectAllIndex() : s.box, s.checked);
        EXPECT_EQ(State(page), c.expected) << c.what;
    }
}

TEST(UserRightsPageTest, StoreWritesThePageAndKeepsTheRest) {
    CQBDesktopUserOption loaded;
    loaded.SetAddDivision(true);
    loaded.SetAdmin(true);
    loaded.SetChange(true);
    CUserRightsPage page(EUserRightsPage::LeaguePlay);
    page.Load(loaded);
    page.Open();  // league play is off: add_division goes
    CQBDesktopUserOption saved = loaded;
    page.Store(saved);
    EXPECT_FALSE(saved.GetAddDivision());
    EXPECT_TRUE(saved.GetAdmin());
    EXPECT_TRUE(saved.GetChange());

    // A page never opened stores what it loaded.
    CUserRightsPage unopened(EUserRightsPage::LeaguePlay);
    unopened.Load(loaded);
    saved = CQBDesktopUserOption();
    unopened.Store(saved);
    EXPECT_TRUE(saved.GetAddDivision());
}

TEST(UserRightsPageTest, EveryRightIsOnExactlyOnePage) {
    for (const auto& column : CQBDesktopUserOption::Columns()) {
        const std::string name = column.name;
        if (name == "id" || name == "desktop_user_id" || name == "change") continue;
        int found = 0;
        for (int p = 0; p < CUserRightsPage::kPages; ++p) found += CUserRightsPage(EUserRightsPage(p)).Find(name.c_str()) >= 0;
        EXPECT_EQ(found, 1) << name;
    }
    for (int p = 0; p < CUserRightsPage::kPages; ++p) {
        const CUserRightsPage page{EUserRightsPage(p)};
        EXPECT_EQ(page.GetLayout().boxes.back().column, nullptr);
        EXPECT_TRUE(page.IsGroup(p == int(EUserRightsPage::MiscOptions) ? 1 : 0));
    }
}

}  // namespace
