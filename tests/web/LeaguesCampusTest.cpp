// The sport menus, leagues pages and division pages of the tiny sample
// campus under every sort setting: each page well-formed and declared
// UTF-8, every link leading to a page of the folder (and anchor), a team
// named like markup shown as text, nothing failed.
#include <gtest/gtest.h>

#include <string>

#include "web/DivisionPages.h"
#include "tests/web/LeaguesTestSupport.h"

namespace {

class LeaguesCampusTest : public vktest::LeaguesWebTest {
protected:
    void SetUp() override {
        LeaguesWebTest::SetUp();
        if (!Ready()) return;
        BuildTinyCampus();
    }
};

TEST_P(LeaguesCampusTest, EverySortGivesAWellFormedLinkedSite) {
    CTerms terms(run.WebDatabase());
    ASSERT_GT(terms.Select("", "", "|s|id|e|"), 0);
    const CTerm term = *terms.GetAt(0);
    CQBSports sports(run.WebDatabase());
    ASSERT_GT(sports.GetQBSportsByTermID(term.GetID(), "", "|s|id|e|"), 0);
    const CQBSport sport = *sports.GetAt(0);

    // One team of the sport named like markup.
    CQBDivisions divisions(run.WebDatabase());
    ASSERT_GT(divisions.GetQBDivisionsByQBSportID(sport.GetID(), "", "d.|s|id|e|", true, ""), 0);
    const CQBDivision division = *divisions.GetAt(0);
    CQBTeam team = Teams(division).at(0);
    const CString markup = "<b>A&B \"Co\"</b>";
    team.SetTeamName(markup);
    UpdateTeam(team);

    for (int sort : {VK_SORT_DAY, VK_SORT_DAY_AND_LEAGUE, VK_SORT_DIVISION, VK_SORT_LEAGUE, VK_SORT_SPORT}) {
        SCOPED_TRACE("sort " + std::to_string(sort));
        std::filesystem::remove_all(m_pages);
        std::filesystem::create_directory(m_pages);
        run.ResetWebFailures();
        run.settings.sort = sort;
        run.settings.league_link = true;
        ASSERT_TRUE(CreateSportPages(run, term, sport));
        EXPECT_EQ(run.WebFailureCount(), 0);
        int nPages = 0;
        EXPECT_EQ(vktest::CheckHtmlFolder(m_pages, &nPages), std::vector<std::string>());
        EXPECT_GE(nPages, 2);  // the menu and at least one division page

        // The team's name is text wherever it stands: never the markup.
        bool shown = false;
        for (const auto& entry : std::filesystem::directory_iterator(m_pages)) {
            const std::string page = vktest::ReadFile(entry.path());
            EXPECT_EQ(page.find(markup.str()), std::string::npos) << entry.path();
            shown = shown || page.find("&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;") != std::string::npos;
        }
        EXPECT_TRUE(shown);
    }
}

VK_INSTANTIATE_DB_TEST(LeaguesCampusTest);

}  // namespace
