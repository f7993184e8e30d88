// vkqbserv.ini: how its lists are read, and what the shipped file holds:
// every heading a sport can be given has a standings label with a value,
// and every model's default statistics make distinct, valid columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/QBTeams.h"
#include "server/core/sports/ServerIniFile.h"
#include "server/core/sports/SportHeadingLists.h"
#include "data/SportStatistics.h"
#include "data/StandingsLabels.h"
#include "tests/common/StringItems.h"
#include "util/VkUFunctions.h"

namespace {

using vktest::Items;

// An ini file of the test's own, removed with the object.
class IniText {
public:
    explicit IniText(const std::string& text) {
        char tmpl[] = "/tmp/vk-serv-ini.XXXXXX";
        m_dir = mkdtemp(tmpl);
        std::ofstream(m_dir / "vkqbserv.ini") << text;
    }
    ~IniText() { std::filesystem::remove_all(m_dir); }
    CServerIniFile File() const { return CServerIniFile((m_dir / "vkqbserv.ini").string()); }
    CString Path() const { return (m_dir / "vkqbserv.ini").string(); }

private:
    std::filesystem::path m_dir;
};

CServerIniFile Shipped() { return CServerIniFile(VK_TEST_BIN_DIR "/vkqbserv.ini"); }

// A heading has a standings label that names a team value ("Blank" is the
// empty column).
bool HasValueLabel(const CString& heading) {
    if (heading == CSportHeadingLists::kBlank) return true;
    CQBTeam team;
    CString text;
    return StandingsValueText(StandingsColumnLabel(heading), team, "", text);
}

TEST(ServerIniFileTest, ListsAreReadAsWrittenWithoutEmptyItems) {
    const IniText ini("[Models]\nList=,Soccer,,Bowling , Tennis,\n"
                      "[Headings]\nAll=Wins,Offense\nOffense=Off.,,Points\nWins=DEFAULT\n"
                      "[Default Headings]\nSoccer=Wins,Offense:Points\n"
                      "[Default Stats]\nSoccer=Soccer,Goals,Saves\nBowling=Pins\nTennis=Tennis,Aces,\n");
    const CServerIniFile file = ini.File();
    EXPECT_EQ(Items(file.GetModels()), (std::vector<std::string>{"Soccer", "Bowling ", " Tennis"}));
    EXPECT_EQ(Items(file.GetAllHeadings()), (std::vector<std::string>{"Wins", "Offense"}));
    EXPECT_EQ(Items(file.GetSubHeadings("Offense")), (std::vector<std::string>{"Off.", "Points"}));
    // "DEFAULT" counts as missing; so does a heading without a key.
    EXPECT_TRUE(file.GetSubHeadings("Wins").IsEmpty());
    EXPECT_TRUE(file.GetSubHeadings("Losses").IsEmpty());
    EXPECT_EQ(Items(file.GetDefaultHeadings("Soccer")), (std::vector<std::string>{"Wins", "Offense:Points"}));
    // A model without defaults starts with nothing.
    EXPECT_TRUE(file.GetDefaultHeadings("Bowling").IsEmpty());
    EXPECT_TRUE(file.GetDefaultStats("Softball").IsEmpty());

    const struct {
        const char* model;
        std::vector<std::string> titles;
    } stats[] = {
        {"Soccer", {"Goals", "Saves"}},  // the text before the first comma is skipped
        {"Bowling", {"Pins"}},           // no comma: one title
        {"Tennis", {"Aces", ""}},        // the piece after the last comma counts
    };
    for (const auto& c : stats) EXPECT_EQ(Items(file.GetDefaultStats(c.model)), c.titles) << c.model;
}

TEST(ServerIniFileTest, WithoutTheFileTheOnlyModelIsCustom) {
    const CServerIniFile missing("/tmp/vk-no-such-folder/vkqbserv.ini");
    EXPECT_EQ(Items(missing.GetModels()), (std::vector<std::string>{"<Custom>"}));
    EXPECT_TRUE(missing.GetAllHeadings().IsEmpty());
    EXPECT_TRUE(missing.GetDefaultHeadings("<Custom>").IsEmpty());

    const IniText empty("[Models]\nList=,,\n");
    EXPECT_EQ(Items(empty.File().GetModels()), (std::vector<std::string>{"<Custom>"}));
}

TEST(ServerIniFileTest, EveryHeadingOfTheShippedFileHasAStandingsLabel) {
    const CServerIniFile file = Shipped();
    const CStringArray all = file.GetAllHeadings();
    ASSERT_FALSE(all.IsEmpty()) << file.GetPath().str();
    std::set<std::string> choosable;
    for (const CString& heading : all) {
        const CStringArray subs = file.GetSubHeadings(heading);
        if (subs.IsEmpty()) choosable.insert(heading.str());
        for (const CString& sub : subs) choosable.insert((heading + ":" + sub).str());
    }
    for (const std::string& heading : choosable) EXPECT_TRUE(HasValueLabel(heading.c_str())) << heading;

    const CStringArray models = file.GetModels();
    ASSERT_GT(models.GetSize(), 1);
    for (const CString& model : models) {
        const CStringArray defaults = file.GetDefaultHeadings(model);
        EXPECT_FALSE(defaults.IsEmpty()) << model.str();
        std::set<std::string> seen;
        for (const CString& heading : defaults) {
            EXPECT_TRUE(choosable.count(heading.str())) << model.str() << ": " << heading.str();
            EXPECT_TRUE(HasValueLabel(heading)) << model.str() << ": " << heading.str();
            EXPECT_TRUE(seen.insert(heading.str()).second) << model.str() << " twice: " << heading.str();
        }
        // The default sort options are among the headings of the models
        // that take them.
        if (CSportHeadingLists::TakesDefaultSorts(model)) {
            for (const char* sort : CSportHeadingLists::kDefaultSorts)
                EXPECT_TRUE(seen.count(sort)) << model.str() << " lacks " << sort;
        }
    }
}

TEST(ServerIniFileTest, TheShippedDefaultStatisticsMakeDistinctValidColumns) {
    const CServerIniFile file = Shipped();
    const CStringArray models = file.GetModels();
    int modelsWithStats = 0;
    for (const CString& model : models) {
        const CStringArray titles = file.GetDefaultStats(model);
        if (titles.IsEmpty()) continue;
        ++modelsWithStats;
        std::set<std::string> columns;
        for (const CString& title : titles) {
            const CString column = CVkUFunctions::MakeDBWebSafe(title, false);
            EXPECT_TRUE(IsStatisticsColumnName(column)) << model.str() << ": " << title.str();
            EXPECT_TRUE(columns.insert(CString(column).MakeLower().str()).second)
                << model.str() << ": two statistics in " << column.str();
        }
    }
    EXPECT_GT(modelsWithStats, 0);
}

TEST(ServerIniFileTest, ModelsStartWithTheirScoringModel) {
    const struct {
        const char* model;
        int scoring;
        bool defaultSorts;
    } cases[] = {{"Volleyball", 1, false}, {"Tennis", 1, false},     {"Racquetball", 1, false},
                 {"Bowling", 2, false},    {"Soccer", 0, false},     {"Basketball", 0, true},
                 {"<Custom>", 0, true},    {"volleyball", 0, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(CSportHeadingLists::ScoringModelOf(c.model), c.scoring) << c.model;
        EXPECT_EQ(CSportHeadingLists::TakesDefaultSorts(c.model), c.defaultSorts) << c.model;
    }
}

TEST(ServerIniFileTest, HeadingListsKeepBlankAndSubHeadingsAvailable) {
    const IniText ini("[Headings]\nAll=Wins,Offense,Ranking,Blank\nOffense=Off.,Points\n"
                      "[Default Headings]\nSoccer=Ranking,Offense:Points,Wins\n");
    const CServerIniFile file = ini.File();
    CSportHeadingLists lists(file);
    lists.RestoreDefaults("Soccer");
    EXPECT_EQ(Items(lists.Selected()), (std::vector<std::string>{"Ranking", "Offense:Points", "Wins"}));
    EXPECT_EQ(Items(lists.Available()), (std::vector<std::string>{"Offense", "Blank"}));
    EXPECT_TRUE(lists.HasRanking());

    // A pair already chosen is refused; another sub-heading is taken and
    // the plain heading stays available.
    EXPECT_EQ(lists.Choose("Offense", "Points"), CSportHeadingLists::EChoice::AlreadySelected);
    EXPECT_EQ(lists.Choose("Offense", "Off."), CSportHeadingLists::EChoice::Added);
    // "Blank" can be chosen again and again and never leaves Available.
    lists.Choose("Blank");
    lists.Choose("Blank");
    EXPECT_EQ(Items(lists.Selected()),
              (std::vector<std::string>{"Ranking", "Offense:Points", "Wins", "Offense:Off.", "Blank", "Blank"}));
    EXPECT_EQ(Items(lists.Available()), (std::vector<std::string>{"Offense", "Blank"}));

    // Removing: a plain heading goes back, a pair and a "Blank" do not.
    ASSERT_TRUE(lists.Remove(0));
    EXPECT_FALSE(lists.HasRanking());
    ASSERT_TRUE(lists.Remove(0));
    ASSERT_TRUE(lists.Remove(3));
    EXPECT_FALSE(lists.Remove(3));
    EXPECT_EQ(Items(lists.Selected()), (std::vector<std::string>{"Wins", "Offense:Off.", "Blank"}));
    EXPECT_EQ(Items(lists.Available()), (std::vector<std::string>{"Offense", "Blank", "Ranking"}));
    lists.Choose("Ranking");
    EXPECT_TRUE(lists.HasRanking());
    EXPECT_EQ(Items(lists.Available()), (std::vector<std::string>{"Offense", "Blank"}));

    // Up and Dn stop at the ends.
    EXPECT_EQ(lists.MoveUp(0), -1);
    EXPECT_EQ(lists.MoveDown(3), -1);
    EXPECT_EQ(lists.MoveDown(0), 1);
    EXPECT_EQ(lists.MoveUp(3), 2);
    EXPECT_EQ(Items(lists.Selected()), (std::vector<std::string>{"Offense:Off.", "Wins", "Ranking", "Blank"}));

    // An existing sport's headings: Available holds the rest, and "Blank"
    // even when the sport has one.
    CStringArray stored;
    for (const char* h : {"Blank", "Wins"}) stored.Add(h);
    lists.SetSelected(stored);
    EXPECT_EQ(Items(lists.Available()), (std::vector<std::string>{"Offense", "Ranking", "Blank"}));
}

} // namespace
