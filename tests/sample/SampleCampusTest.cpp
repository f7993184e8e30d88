// The sample campus on each engine: built through the table classes, it
// passes the consistency check, keeps its users' passwords only as hashes,
// refuses a database that holds a campus, is the same for the same seed,
// and loses a whole term cleanly.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Consistency.h"
#include "DesktopUsers.h"
#include "PasswordHash.h"
#include "QBSports.h"
#include "QBTeams.h"
#include "SampleCampus.h"
#include "SportStatistics.h"
#include "TableTest.h"
#include "Terms.h"

namespace {

class SampleCampusTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        CPasswordHash::SetIterations(1000);  // the hashes' work factor is not under test
    }
    void TearDown() override {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        TableTest::TearDown();
    }

    VkSampleReport Build(unsigned long seed = 7) {
        VkSampleOptions options;
        options.size = VkSampleSize::Tiny;
        options.seed = seed;
        VkSampleReport report;
        CString error;
        EXPECT_TRUE(VkBuildSampleCampus(Db(), Kind(), options, report, error)) << error;
        return report;
    }

    // Team names with their standings, in the order the teams were made.
    std::string Standings() {
        CQBTeams teams(&Db());
        EXPECT_GT(teams.Select("", "", "|s|id|e|"), 0) << teams.GetLastError();
        std::ostringstream text;
        for (int i = 0; i < teams.GetSize(); ++i) {
            const CQBTeam& t = *teams.GetAt(i);
            text << t.GetTeamName().str() << ' ' << t.GetGames() << ' ' << t.GetWins() << ' ' << t.GetLosses() << ' '
                 << t.GetTies() << ' ' << t.GetForfiets() << ' ' << t.GetNoShows() << ' ' << t.GetPoints() << ' '
                 << t.GetRanking() << ' ' << static_cast<long>(t.GetRating() * 1000 + 0.5) << '\n';
        }
        return text.str();
    }

    void ExpectNoOrphans() {
        std::vector<VkOrphan> orphans;
        CString error;
        ASSERT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
        for (const VkOrphan& orphan : orphans) ADD_FAILURE() << VkOrphanText(orphan);
    }
};

TEST_P(SampleCampusTest, BuildsAPlayedCampusThatPassesTheCheckAndRefusesASecond) {
    const VkSampleReport report = Build();
    EXPECT_TRUE(report.orphans.empty());
    for (const char* table : {"terms", "qb_sports", "qb_leagues", "qb_divisions", "qb_teams", "participants",
                              "qb_rosters", "holds", "qb_games", "qb_brackets", "qb_game_of_the_days",
                              "qb_web_setting_colors", "desktop_users", "qb_desktop_user_options", "qb_statistics",
                              "sport statistics rows", "playing_areas", "categories"})
        EXPECT_GT(report.counts.at(table), 0) << table;
    EXPECT_EQ(report.counts.at("qb_teams"), 24);
    // Two brackets a sport, the double elimination's losers side a row of its own.
    EXPECT_EQ(report.counts.at("qb_brackets"), 6);
    // Every league game and every needed bracket game played; every kind of
    // result among them.
    CQBGames games(&Db());
    EXPECT_EQ(games.Count("|s|played|e| = 0"), 0);
    for (const char* mark : {"Tie", " F", "Rain Out", "Removed"}) {
        EXPECT_GT(games.Count(CString("|s|result|e| LIKE '%") + mark + "%'"), 0) << mark;
    }
    EXPECT_GT(games.Count("|s|number_of_sets|e| > 1"), 0);

    // The generated passwords log in; the table holds only their hashes.
    ASSERT_EQ(report.logins.size(), 2u);
    for (const VkSampleLogin& login : report.logins) {
        CDesktopUsers users(&Db());
        EXPECT_TRUE(users.GetDesktopUserByUserNameAndPassword(login.user, login.password)) << login.user.str();
        ASSERT_EQ(users.GetSize(), 1);
        EXPECT_TRUE(CPasswordHash::IsHash(users.GetAt(0)->GetPassword()));
        EXPECT_LT(users.GetAt(0)->GetPassword().Find(login.password), 0);
    }

    // A second campus is refused and writes nothing.
    VkSampleOptions options;
    options.size = VkSampleSize::Tiny;
    VkSampleReport again;
    CString error;
    EXPECT_FALSE(VkBuildSampleCampus(Db(), Kind(), options, again, error));
    EXPECT_NE(error.Find("already holds a campus"), -1) << error;
    std::map<std::string, long> counts;
    ASSERT_TRUE(VkCountCampusRows(Db(), Kind(), counts, error)) << error;
    EXPECT_EQ(counts, report.counts);
}

TEST_P(SampleCampusTest, TheSameSeedGivesTheSameCampus) {
    const VkSampleReport first = Build(11);
    const std::string standings = Standings();
    ResetDatabase();
    LoadSchema();
    const VkSampleReport second = Build(11);
    EXPECT_EQ(second.counts, first.counts);
    EXPECT_EQ(Standings(), standings);
    ResetDatabase();
    LoadSchema();
    Build(12);
    EXPECT_NE(Standings(), standings);
}

TEST_P(SampleCampusTest, DeletingATermRemovesItsSportsWithEverythingUnderThem) {
    const VkSampleReport before = Build();
    CTerms terms(&Db());
    ASSERT_EQ(terms.Select("", "", "|s|id|e|"), 2);
    const long term = terms.GetAt(0)->GetID(), kept = terms.GetAt(1)->GetID();
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportsByTermID(term, "", ""), 1);
    const CString statisticsTable = sports.GetAt(0)->GetStatisticsTable();
    ASSERT_FALSE(statisticsTable.IsEmpty());

    ASSERT_TRUE(terms.Delete(term)) << terms.GetLastError();
    EXPECT_EQ(sports.GetQBSportsByTermID(term, "", ""), 0);
    ASSERT_EQ(sports.GetQBSportsByTermID(kept, "", ""), 1);
    const long keptSport = sports.GetAt(0)->GetID();
    CString error;
    std::map<std::string, long> after;
    ASSERT_TRUE(VkCountCampusRows(Db(), Kind(), after, error)) << error;
    // The other term's sport keeps its half of the campus.
    CQBTeams teams(&Db());
    EXPECT_EQ(teams.GetQBTeamsByQBSportID(keptSport, "", "", ""), after.at("qb_teams"));
    for (const char* table : {"qb_teams", "qb_games", "qb_rosters", "qb_leagues", "qb_divisions", "qb_brackets",
                              "qb_game_of_the_days", "qb_day_of_plays", "qb_column_headers", "holds"}) {
        EXPECT_LT(after.at(table), before.counts.at(table)) << table;
        EXPECT_GT(after.at(table), 0) << table;
    }
    EXPECT_EQ(after.at("participants"), before.counts.at("participants"));
    CSportStatistics gone(statisticsTable, &Db());
    EXPECT_FALSE(gone.TableExists());
    ExpectNoOrphans();
}

VK_INSTANTIATE_DB_TEST(SampleCampusTest);

}  // namespace
