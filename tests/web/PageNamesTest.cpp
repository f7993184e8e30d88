// Pages of rows whose names meet a fixed page of the sport or each other
// (teams called "Leagues" and "TopTen", a team named like its division, its
// league, its day of play, or its day of play and league together): under
// every sort setting each page keeps a file of its own and every link leads
// to the page it names. The site has no title: every page still has one.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "web/DivisionPages.h"
#include "tests/common/LeagueRows.h"
#include "tests/web/LeaguesTestSupport.h"
#include "web/StatisticSums.h"

namespace {

struct Link {
    std::string page, target, text;
};

class PageNamesTest : public vktest::LeaguesWebTest {
protected:
    void SetUp() override {
        LeaguesWebTest::SetUp();
        if (!Ready()) return;
        run.settings.company_name = "";
        run.settings.league_link = true;
        run.settings.top_ten_link = true;
        term = AddTerm("Fall");
        sport = AddSport(term, "Soccer", false);
        SetColumns(sport, {"Team Name", "Wins"});
        const CQBLeague open = AddLeague(sport, "Open");
        const CQBDayOfPlay monday = AddDay(sport, "Monday");
        const std::vector<std::pair<const char*, std::vector<const char*>>> divisions = {
            {"Gold", {"Leagues", "TopTen"}}, {"Silver", {"Silver", "Open"}}, {"Bronze", {"Monday", "MondayOpen"}}};
        for (const auto& [division, names] : divisions) {
            std::vector<CQBTeam> teams = Teams(AddDivision(open, monday, division, true));
            ASSERT_EQ(teams.size(), names.size());
            for (size_t i = 0; i < teams.size(); ++i) {
                teams[i].SetTeamName(names[i]);
                UpdateTeam(teams[i]);
                const long person = vktest::InsertRow(Db(), Engine().kind, "participants",
                                                      {{"first_name", "'Pat'"}, {"last_name", "'Lee'"}});
                vktest::InsertRow(Db(), Engine().kind, "qb_rosters",
                                  {{"qb_team_id", std::to_string(teams[i].GetID())},
                                   {"participant_id", std::to_string(person)},
                                   {"captain", "0"}});
            }
        }
    }

    // Every link of the folder's pages to another page: page, target, text.
    std::vector<Link> Links() const {
        static const std::regex link("<a href=\"([^\"#:][^\":]*)\">([^<]*)</a>");
        std::vector<Link> links;
        for (const std::string& page : PageFiles()) {
            const std::string html = Page(page);
            for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it)
                links.push_back({page, (*it)[1], (*it)[2]});
        }
        return links;
    }

    CTerm term;
    CQBSport sport;
};

TEST_P(PageNamesTest, EveryPageKeepsAFileOfItsOwnAndEveryLinkLeadsToIt) {
    for (int sort : {VK_SORT_DAY, VK_SORT_DAY_AND_LEAGUE, VK_SORT_DIVISION, VK_SORT_LEAGUE, VK_SORT_SPORT}) {
        SCOPED_TRACE("sort " + std::to_string(sort));
        std::filesystem::remove_all(m_pages);
        std::filesystem::create_directory(m_pages);
        run.ResetWebFailures();
        run.settings.sort = sort;
        ASSERT_TRUE(CreateSportPages(run, term, sport));
        EXPECT_EQ(vktest::CheckHtmlFolder(m_pages), std::vector<std::string>());

        // The fixed pages are what their names say.
        EXPECT_NE(Page("Fall_SoccerLeagues.html").find("<title>Soccer Standings and Schedules</title>"),
                  std::string::npos);
        EXPECT_NE(Page("Fall_SoccerTopTen.html").find("Soccer Top 10 Teams as of"), std::string::npos);

        // A link to a roster page names that page's team; a link of the
        // leagues page leads to a division page of its day, league or
        // division. Every team's roster is reached.
        std::set<std::string> rosters;
        for (const Link& link : Links()) {
            const std::string target = Page(link.target);
            if (target.find("Team Stats for ") != std::string::npos) {
                EXPECT_NE(target.find("Team Stats for " + link.text + " as of"), std::string::npos)
                    << link.page << " links " << link.text << " to " << link.target;
                rosters.insert(link.text);
            } else if (link.page == "Fall_SoccerLeagues.html") {
                EXPECT_NE(target.find("Standings and Schedules"), std::string::npos) << link.target;
                EXPECT_NE(target.find(link.text), std::string::npos) << link.text << " to " << link.target;
            }
        }
        EXPECT_EQ(rosters, (std::set<std::string>{"Leagues", "TopTen", "Silver", "Open", "Monday", "MondayOpen"}));
    }
}

VK_INSTANTIATE_DB_TEST(PageNamesTest);

}  // namespace
