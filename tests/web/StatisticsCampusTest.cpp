// The statistics, roster, Top Ten and Game of the Day pages of every sport
// of the tiny sample campus: written completely, well-formed, linking only
// to written pages, the statistical leaders listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/QBGameOfTheDays.h"
#include "tools/SampleCampus.h"
#include "web/Standings.h"
#include "tests/web/StatisticsFixture.h"
#include "data/Terms.h"
#include "web/WebPages.h"

namespace {

// Builds the tiny sample campus in the test's database, runs the page writers over every sport in
// it and reads the written pages back through ExpectSoundPage. The web settings are loaded once,
// then each sport's own settings and column headers before its pages are created. A page is
// checked only after the call that writes it, and the page for the whole campus comes last.
// Counters kept in the loop prove at the end that the optional branches ran.
class StatisticsCampusTest : public vktest::StatisticsPagesFixture {};

TEST_P(StatisticsCampusTest, EveryPageOfTheTinyCampus) {
    VkSampleOptions options;
    options.size = VkSampleSize::Tiny;
    VkSampleReport report;
    CString error;
    ASSERT_TRUE(VkBuildSampleCampus(Db(), Kind(), options, report, error)) << error;
    // The pages go to the test's folder, also after a page loads the settings.
    Exec("UPDATE " + Q("qb_web_setting_securities") + " SET " + Q("page_directory") + " = '" + folder.string() + "'");
    // The fixture set the folder in memory only, so a load from the table would replace it. With
    // the folder stored in the table, this load and later ones bring it back.
    ASSERT_TRUE(run.LoadWebSettings());

    CQBSports sports(&Db());
    ASSERT_GT(sports.Select("", "", "|s|id|e|"), 0);
    int statisticsSports = 0, rosterPages = 0;
    for (int i = 0; i < sports.GetSize(); ++i) {
        const CQBSport sport = *sports.GetAt(i);
        CTerms terms(&Db());
        ASSERT_EQ(terms.GetTermByID(sport.GetTermID(), "", ""), 1);
        const CTerm term = *terms.GetAt(0);
        ASSERT_TRUE(run.LoadSportWebSettings(sport.GetID()));
        ASSERT_TRUE(run.LoadStandingsColumnHeaders(sport));
        if (sport.GetStatistics()) {
            ++statisticsSports;
            ASSERT_TRUE(CreateStatisticsPages(run, term, sport));
            ExpectSoundPage(std::string(run.SportPageName(term, sport, "Stats.html")));
            // The campus's statistics list their leaders: every list on the
            // page has players under its heading row.
            const std::string leaders = Page(std::string(run.SportPageName(term, sport, "Stats.html")));
            int lists = 0;
            // Each pass cuts the text from one heading to the next, the last pass up to the end of
            // the page. With three headings, at becomes npos in the third pass and the increment
            // still counts that pass, so lists ends at 3.
            for (size_t at = leaders.find("Leaders</h3>"); at != std::string::npos; ++lists) {
                const size_t next = leaders.find("Leaders</h3>", at + 1);
                const std::string list = leaders.substr(at, next == std::string::npos ? std::string::npos : next - at);
                int rows = 0;
                for (size_t r = list.find("<tr"); r != std::string::npos; r = list.find("<tr", r + 1)) ++rows;
                EXPECT_GE(rows, 2) << sport.GetSportName().str() << ": " << list.substr(0, 80);
                at = next;
            }
            EXPECT_GT(lists, 0) << sport.GetSportName().str();
            for (char letter = 'A'; letter <= 'Z'; ++letter)
                ExpectSoundPage(std::string(run.SportPageName(term, sport, CString("ParticipantStat") + letter + ".html")));
        }
        CQBTeams teams(&Db());
        // Zero teams is accepted; only a negative result ends the test.
        ASSERT_GE(teams.GetQBTeamsByQBSportID(sport.GetID(), "", "", ""), 0);
        for (int t = 0; t < teams.GetSize(); ++t) {
            const WebResult r = CreateTeamRosterPage(run, term.GetTermName(), sport, *teams.GetAt(t));
            ASSERT_NE(r, WebResult::Failed);
            // Empty also passes: a team without roster entries gets that result and has no file to
            // check.
            if (r == WebResult::Written) {
                ++rosterPages;
                ExpectSoundPage(std::string(run.SportPageName(term, sport, WebSafeName(teams.GetAt(t)->GetTeamName()) + ".html")));
            }
        }
        EXPECT_EQ(CreateTopTenPage(run, term, sport), WebResult::Written);
        ExpectSoundPage(std::string(run.SportPageName(term, sport, "TopTen.html")));
        ASSERT_TRUE(CreateGameOfTheDayPage(run, term.GetTermName(), sport.GetID(), false));
        ExpectSoundPage(std::string(run.SportPageName(term, sport, "GameOfDay.html")));
    }
    // Without these two counts the test would pass even if no sport kept statistics and no team
    // had a roster.
    EXPECT_GT(statisticsSports, 0);
    EXPECT_GT(rosterPages, 0);
    // An empty term and sport id -1, with the flag true, ask for the page of the whole campus, so
    // its name carries no term or sport prefix.
    ASSERT_TRUE(CreateGameOfTheDayPage(run, "", -1, true));
    ExpectSoundPage("GameOfDay.html");
    EXPECT_EQ(run.WebFailureCount(), 0);
}

}  // namespace

VK_INSTANTIATE_DB_TEST(StatisticsCampusTest);
