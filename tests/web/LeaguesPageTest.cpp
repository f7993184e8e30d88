// The sport menu and the leagues page: which divisions share a division
// page under each sort setting, the links the leagues page and the menu
// write, and the rankings the leagues page stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/DivisionPages.h"
#include "tests/web/LeaguesTestSupport.h"

namespace {

// Two top leagues, one with a sub-league, three days of play (the last
// without divisions), four divisions (Gray not scheduled):
//   Red    league "A&B"             Monday   scheduled
//   Blue   sub-league "A&B Juniors" Monday   scheduled
//   Green  league "B's"             Tuesday  scheduled
//   Gray   league "B's"             Monday   not scheduled
class LeaguesPageTest : public vktest::LeaguesWebTest {
protected:
    void SetUp() override {
        LeaguesWebTest::SetUp();
        if (!Ready()) return;
        term = AddTerm("Fall 2026");
        sport = AddSport(term, "5-a-side <Soccer>", false);
        SetColumns(sport, {"Team Name", "Wins"});
        ab = AddLeague(sport, "A&B");
        juniors = AddLeague(sport, "A&B Juniors", ab.GetID());
        bs = AddLeague(sport, "B's");
        monday = AddDay(sport, "Monday");
        tuesday = AddDay(sport, "Tuesday");
        wednesday = AddDay(sport, "Wednesday");
        red = AddDivision(ab, monday, "Red", true);
        blue = AddDivision(juniors, monday, "Blue", true);
        green = AddDivision(bs, tuesday, "Green", true);
        gray = AddDivision(bs, monday, "Gray", false);
    }

    // The leagues page's links: (href, text) in page order.
    std::vector<std::pair<std::string, std::string>> Links(const std::string& page) {
        std::vector<std::pair<std::string, std::string>> links;
        const std::string mark = "<a href=\"";
        for (size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
            const size_t start = at + mark.size();
            const size_t quote = page.find('"', start);
            const std::string href = page.substr(start, quote - start);
            if (href.rfind("mailto:", 0) == 0) continue;
            links.emplace_back(href, page.substr(quote + 2, page.find("</a>", quote) - quote - 2));
        }
        return links;
    }

    CTerm term;
    CQBSport sport;
    CQBLeague ab, juniors, bs;
    CQBDayOfPlay monday, tuesday, wednesday;
    CQBDivision red, blue, green, gray;
};

const char* const kPrefix = "Fall_2026_5-a-side__Soccer_";

TEST_P(LeaguesPageTest, DivisionsOfAPageAndItsFileBySort) {
    struct Case {
        int sort;
        const CQBDivision* division;
        const CQBDayOfPlay* day;
        const CQBLeague* league;
        std::vector<std::string> divisions;
        std::string file;  // after the prefix
    };
    const CQBDivision noDivision;
    const CQBDayOfPlay noDay;
    const CQBLeague noLeague;
    const Case cases[] = {
        // Day: every division of the day, scheduled or not, of any league.
        {VK_SORT_DAY, &noDivision, &monday, &noLeague, {"Blue", "Gray", "Red"}, "Monday.html"},
        {VK_SORT_DAY, &noDivision, &wednesday, &noLeague, {}, "Wednesday.html"},
        // Day & League: the scheduled ones of the league and its sub-leagues.
        {VK_SORT_DAY_AND_LEAGUE, &noDivision, &monday, &ab, {"Blue", "Red"}, "MondayA_B.html"},
        {VK_SORT_DAY_AND_LEAGUE, &noDivision, &monday, &bs, {}, "MondayB_s.html"},
        {VK_SORT_DAY_AND_LEAGUE, &noDivision, &tuesday, &bs, {"Green"}, "TuesdayB_s.html"},
        // Division: the one division, scheduled or not.
        {VK_SORT_DIVISION, &gray, &noDay, &noLeague, {"Gray"}, "Gray.html"},
        // League: the scheduled ones of the league and its sub-leagues.
        {VK_SORT_LEAGUE, &noDivision, &noDay, &ab, {"Blue", "Red"}, "A_B.html"},
        {VK_SORT_LEAGUE, &noDivision, &noDay, &bs, {"Green"}, "B_s.html"},
        // Sport: every scheduled division, under the leagues page's name.
        {VK_SORT_SPORT, &noDivision, &noDay, &noLeague, {"Blue", "Green", "Red"}, "Leagues.html"},
        // Anything else: nothing.
        {5, &noDivision, &monday, &ab, {}, ""},
        {-1, &red, &monday, &ab, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sort " + std::to_string(c.sort) + " " + c.file);
        CQBDivisions divisions(run.WebDatabase());
        const int n = SelectDivisionPageDivisions(divisions, c.sort, sport, *c.division, *c.day, *c.league);
        std::vector<std::string> names;
        for (int i = 0; i < divisions.GetSize(); ++i) names.push_back(divisions.GetAt(i)->GetDivisionName().str());
        EXPECT_EQ(n, static_cast<int>(names.size()));
        EXPECT_EQ(names, c.divisions);
        const CString file = DivisionPageFileName(run, c.sort, term, sport, *c.division, *c.day, *c.league);
        EXPECT_EQ(file.str(), c.file.empty() ? "" : kPrefix + c.file);
    }
}

TEST_P(LeaguesPageTest, LeaguesPageLinksBySort) {
    using LinkList = std::vector<std::pair<std::string, std::string>>;
    const std::string p = kPrefix;
    struct Case {
        int sort;
        LinkList links;                  // on the leagues page
        std::vector<std::string> heads;  // day headings (sort 1)
    };
    const Case cases[] = {
        // Wednesday has no division: no page, no link.
        {VK_SORT_DAY, {{p + "Monday.html", "Monday"}, {p + "Tuesday.html", "Tuesday"}}, {}},
        // Monday's "B's" divisions are unscheduled; Wednesday gets no heading.
        {VK_SORT_DAY_AND_LEAGUE,
         {{p + "MondayA_B.html", "A&amp;B"}, {p + "TuesdayB_s.html", "B&#39;s"}},
         {"Monday", "Tuesday"}},
        {VK_SORT_DIVISION,
         {{p + "Blue.html", "Blue"}, {p + "Gray.html", "Gray"}, {p + "Green.html", "Green"}, {p + "Red.html", "Red"}},
         {}},
        {VK_SORT_LEAGUE, {{p + "A_B.html", "A&amp;B"}, {p + "B_s.html", "B&#39;s"}}, {}},
        {9, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sort " + std::to_string(c.sort));
        std::filesystem::remove_all(m_pages);
        std::filesystem::create_directory(m_pages);
        run.settings.sort = c.sort;
        ASSERT_EQ(CreateLeaguesPage(run, term, sport), WebResult::Written);
        const std::string page = vktest::ReadFile(m_pages / (p + "Leagues.html"));
        EXPECT_NE(page.find("<h1><font color=\"#000080\">5-a-side &lt;Soccer&gt; Standings and Schedules</font></h1>"),
                  std::string::npos);
        EXPECT_EQ(Links(page), c.links);
        // Every link leads to a page that was written, and nothing else was.
        std::set<std::string> expected = {p + "Leagues.html"};
        for (const auto& [href, text] : c.links) {
            EXPECT_TRUE(PageExists(href)) << href;
            expected.insert(href);
        }
        EXPECT_EQ(PageFiles(), expected);
        for (const std::string day : {"Monday", "Tuesday", "Wednesday"}) {
            const bool shown = page.find("<h4><font color=\"#000080\">" + day + "</font></h4>") != std::string::npos;
            EXPECT_EQ(shown, std::find(c.heads.begin(), c.heads.end(), day) != c.heads.end()) << day;
        }
        const bool none = page.find("No Divisions have been created for any leagues.") != std::string::npos;
        EXPECT_EQ(none, c.links.empty());
        // Every page well-formed, every link and anchor there.
        EXPECT_EQ(vktest::CheckHtmlFolder(m_pages), std::vector<std::string>());
    }
    EXPECT_EQ(run.WebFailureCount(), 0);
}

TEST_P(LeaguesPageTest, LeaguesPageRanksTheTeamsOfTheTopLeagues) {
    // Red's first team has played and the better rating; Blue's first team
    // has played; the others have not.
    std::vector<CQBTeam> redTeams = Teams(red), blueTeams = Teams(blue);
    redTeams[0].SetGames(3);
    redTeams[0].SetRatingAverage(9.0);
    blueTeams[0].SetGames(3);
    blueTeams[0].SetRatingAverage(5.0);
    redTeams[1].SetRanking(7);  // no games: ranking 0
    for (const CQBTeam& t : {redTeams[0], redTeams[1], blueTeams[0]}) UpdateTeam(t);
    run.settings.sort = VK_SORT_LEAGUE;
    ASSERT_EQ(CreateLeaguesPage(run, term, sport), WebResult::Written);
    auto ranking = [&](const CQBTeam& t) {
        CQBTeams teams(run.WebDatabase());
        EXPECT_EQ(teams.GetQBTeamByID(t.GetID(), "ranking", ""), 1);
        return teams.GetSize() ? teams.GetAt(0)->GetRanking() : -1;
    };
    EXPECT_EQ(ranking(redTeams[0]), 1);
    EXPECT_EQ(ranking(blueTeams[0]), 2);  // the sub-league ranks with its league
    EXPECT_EQ(ranking(redTeams[1]), 0);
}

TEST_P(LeaguesPageTest, SportWidePageTakesTheLeaguesName) {
    run.settings.sort = VK_SORT_SPORT;
    run.settings.league_link = true;
    ASSERT_TRUE(CreateSportPages(run, term, sport));
    const std::string p = kPrefix;
    // A sport without games gets the placeholders of its daily schedule and
    // game of the day as well.
    EXPECT_EQ(PageFiles(), (std::set<std::string>{p + "Leagues.html", "Fall_2026_5-a-side__Soccer_.html",
                                                  p + "Daily.html", p + "GameOfDay.html"}));
    const std::string menu = vktest::ReadFile(m_pages / "Fall_2026_5-a-side__Soccer_.html");
    EXPECT_EQ(Links(menu), (std::vector<std::pair<std::string, std::string>>{{p + "Leagues.html", "Divisions"}}));
    EXPECT_NE(menu.find("<h1><font color=\"#000080\">5-a-side &lt;Soccer&gt;</font></h1>"), std::string::npos);
    EXPECT_EQ(vktest::HtmlProblems(menu), std::vector<std::string>());
    const std::string page = vktest::ReadFile(m_pages / (p + "Leagues.html"));
    EXPECT_NE(page.find("<a name=\"Blue\"></a>"), std::string::npos);
    EXPECT_NE(page.find("<a name=\"Green\"></a>"), std::string::npos);
    EXPECT_EQ(page.find("<a name=\"Gray\"></a>"), std::string::npos);
    EXPECT_EQ(vktest::CheckHtmlFolder(m_pages), std::vector<std::string>());

    // With no scheduled division the menu has no such link.
    std::filesystem::remove_all(m_pages);
    std::filesystem::create_directory(m_pages);
    CQBDivisions divisions(run.WebDatabase());
    for (CQBDivision d : {red, blue, green}) {
        d.SetScheduled(false);
        ASSERT_TRUE(divisions.Update(&d)) << divisions.GetLastError().str();
    }
    ASSERT_TRUE(CreateSportPages(run, term, sport));
    EXPECT_EQ(PageFiles(),
              (std::set<std::string>{"Fall_2026_5-a-side__Soccer_.html", p + "Daily.html", p + "GameOfDay.html"}));
    EXPECT_EQ(Links(vktest::ReadFile(m_pages / "Fall_2026_5-a-side__Soccer_.html")),
              (std::vector<std::pair<std::string, std::string>>{}));
}

TEST_P(LeaguesPageTest, MenuLinksOnlyPagesThatExist) {
    CWebPageSettings& s = run.settings;
    s.sort = 9;  // out of range: a leagues page with its "no divisions" line
    s.league_link = s.daily_link = s.god_link = true;
    s.stat_top_link = s.stat_all_link = true;  // the sport keeps no statistics
    const std::string p = kPrefix;
    // A game of the sport: its daily schedule and game of the day are
    // written by their own modes, and the daily mode wrote its page.
    const std::vector<CQBTeam> teams = Teams(red);
    ASSERT_GE(teams.size(), 2u);
    CQBGame game;
    game.SetGameSet(1);
    game.SetGameNumber(1);
    game.SetMatchUp("1-2");
    game.SetHomeTeamID(teams[0].GetID());
    game.SetAwayTeamID(teams[1].GetID());
    AddGame(game);
    std::ofstream(m_pages / (p + "Daily.html"))
        << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head></html>";
    ASSERT_TRUE(CreateSportPages(run, term, sport));
    const std::string menu = vktest::ReadFile(m_pages / "Fall_2026_5-a-side__Soccer_.html");
    EXPECT_EQ(Links(menu), (std::vector<std::pair<std::string, std::string>>{{p + "Leagues.html", "Leagues"},
                                                                            {p + "Daily.html", "Daily Schedule"}}));
    EXPECT_NE(menu.find("<font color=\"#000080\"><a href=\"" + p + "Leagues.html\">Leagues</a></font>\r\n<br>\r\n<br>\r\n"),
              std::string::npos);
    EXPECT_EQ(vktest::CheckHtmlFolder(m_pages), std::vector<std::string>());
    EXPECT_EQ(run.WebFailureCount(), 0);
}

TEST_P(LeaguesPageTest, FailedPageMakesTheSportFail) {
    run.settings.sort = VK_SORT_LEAGUE;
    run.settings.league_link = true;
    run.settings.page_directory = (m_pages / "missing").string();
    EXPECT_FALSE(CreateSportPages(run, term, sport));
    EXPECT_GT(run.WebFailureCount(), 0);
}

VK_INSTANTIATE_DB_TEST(LeaguesPageTest);

}  // namespace
