// The Top Ten page: the rank grid of the top leagues and each league's ten
// best teams, ranked anew before they are shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/Standings.h"
#include "tests/web/StatisticsFixture.h"
#include "web/WebPages.h"

namespace {

using vktest::InsertRow;
using vktest::Occurrences;

// Both helpers write rows straight into the test database and take the sport and engine from the
// fixture, so lg must be filled before Heading is called.
class StatisticsTopTenTest : public vktest::StatisticsPagesFixture {
protected:
    // Adds a team that hangs on a division only and has won every game it played, so teams with
    // games differ in rating rather than in record. The stored ranking starts at 99, a place no
    // team here can earn, which lets the test prove at the end that the page run rewrote it.
    long Team(long division, const std::string& name, int games, double rating, double sportsmanship = 4.5) {
        return InsertRow(Db(), Engine().kind, "qb_teams",
                         {{"qb_division_id", std::to_string(division)},
                          {"qb_league_id", "-1"},
                          {"team_name", "'" + name + "'"},
                          {"team_number", "7"},
                          {"games", std::to_string(games)},
                          {"wins", std::to_string(games)},
                          {"rating_average", std::to_string(rating)},
                          {"sportsmanship_average", std::to_string(sportsmanship)},
                          {"ranking", "99"}});
    }
    void Heading(const std::string& name, int index) {
        InsertRow(Db(), Engine().kind, "qb_column_headers",
                  {{"qb_sport_id", std::to_string(lg.sport)}, {"header_name", "'" + name + "'"}, {"index", std::to_string(index)}});
    }
};

// Ranking, grid, details and stored ranks are checked on one page run, because each depends on the
// ranking made just before the page is written.
TEST_P(StatisticsTopTenTest, RankGridAndTeamDetailsOfEveryTopLeague) {
    lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer", 0);
    // A second top league, first by name, with a sub-league.
    const long alpha = InsertRow(Db(), Engine().kind, "qb_leagues",
                                 {{"qb_sport_id", std::to_string(lg.sport)}, {"league_name", "'Alpha'"}, {"parent_id", "0"}});
    const long sub = InsertRow(Db(), Engine().kind, "qb_leagues",
                               {{"qb_sport_id", std::to_string(lg.sport)}, {"league_name", "'Alpha Sub'"},
                                {"parent_id", std::to_string(alpha)}});
    // The teams of Alpha are reachable only through league, sub-league and division, so they
    // appear under Alpha only if the page gathers teams from below a top league.
    const long subDivision = InsertRow(Db(), Engine().kind, "qb_divisions",
                                       {{"qb_league_id", std::to_string(sub)}, {"division_name", "'Blue'"}});
    // The markup characters test the escaping, and the negative sportsmanship must come out as a
    // dash.
    Team(subDivision, "<b>A&B \"Co\"</b>", 3, 2.0, -654.58);
    Team(subDivision, "Alpha Two", 3, 5.0);
    Team(subDivision, "Alpha Idle", 0, 9.0);  // no games: no rank
    // The rating equals the number in the name: Soccer 14 ranks first, Soccer 5 tenth, and Soccer
    // 1 to 4 fall off the list.
    for (int i = 1; i <= 14; ++i) Team(lg.division, "Soccer " + std::to_string(i), 2, i);
    for (const char* h : {"Team Number", "Team Name", "Wins", "Sportsmanship", "Ranking"}) Heading(h, 0);
    // All headings were inserted with index 0; copying the id gives each its own place, in the
    // order of insertion. This has to happen before the run loads them.
    Exec("UPDATE " + Q("qb_column_headers") + " SET " + Q("index") + " = " + Q("id"));
    ASSERT_TRUE(run.LoadStandingsColumnHeaders(Sport()));

    CTerm term = Term();
    EXPECT_EQ(CreateTopTenPage(run, term, Sport()), WebResult::Written);
    const std::string name = "Fall_2026_SoccerTopTen.html";
    ExpectSoundPage(name);
    const std::string html = Page(name);
    EXPECT_NE(html.find("Soccer Top 10 Teams as of " + std::string(run.WebToday())), std::string::npos);

    // The grid: the rank column and one per top league, by name.
    const size_t grid = html.find("<table>");
    ASSERT_NE(grid, std::string::npos);
    // Cut at the first closing tag, so that the counts below leave out the details tables.
    const std::string gridHtml = html.substr(grid, html.find("</table>", grid) - grid);
    // Rank, Alpha and Soccer League: the sub-league gets no column.
    EXPECT_EQ(Occurrences(gridHtml, "<th"), 3);
    EXPECT_LT(gridHtml.find("<u>Alpha</u>"), gridHtml.find("<u>Soccer League</u>"));
    // Rank 1: Alpha Two (5.0) and Soccer 14; rank 3: none in Alpha.
    EXPECT_NE(gridHtml.find("1.</font></td>\r\n    <td><font color=\"#000004\">Alpha Two</font></td>\r\n"
                            "    <td><font color=\"#000004\">Soccer 14</font></td>"),
              std::string::npos);
    // Alpha has just two ranked teams, so its cell is blank from the third row on.
    EXPECT_NE(gridHtml.find("3.</font></td>\r\n    <td>&nbsp;</td>"), std::string::npos);
    // Its rating of 9.0 would put it first if games were not required.
    EXPECT_EQ(gridHtml.find("Alpha Idle"), std::string::npos);
    // One heading row and ten ranks.
    EXPECT_EQ(Occurrences(gridHtml, "<tr"), 11);

    // The details: the position, then the columns but "Team #" and "Ranking".
    EXPECT_EQ(Occurrences(html, "Team Details</font></h3>"), 2);
    const size_t alphaDetails = html.find("Alpha Team Details");
    const size_t soccerDetails = html.find("Soccer League Team Details");
    // Stops the test here, since the unsigned subtraction below would wrap around if the sections
    // were missing or swapped.
    ASSERT_LT(alphaDetails, soccerDetails);
    const std::string alphaHtml = html.substr(alphaDetails, soccerDetails - alphaDetails);
    EXPECT_EQ(alphaHtml.find("Team #"), std::string::npos);
    EXPECT_EQ(alphaHtml.find(">Ranking<"), std::string::npos);
    // The heading row and the two teams that have played; the idle one is left out here too.
    EXPECT_EQ(Occurrences(alphaHtml, "<tr"), 3);
    EXPECT_NE(alphaHtml.find("&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(alphaHtml.find("<b>A&B"), std::string::npos);
    EXPECT_NE(alphaHtml.find(">-</font>"), std::string::npos);  // no sportsmanship rating
    const std::string soccerHtml = html.substr(soccerDetails);
    EXPECT_EQ(Occurrences(soccerHtml.substr(0, soccerHtml.find("</table>")), "<tr"), 11);  // ten of 14

    // The rankings are stored: 0 for the team without games.
    EXPECT_EQ(vktest::CountRows(Db(), Engine().kind, "qb_teams", Q("ranking") + " = 99 AND " + Q("qb_division_id") + " > 0"), 0);
    EXPECT_EQ(vktest::CountRows(Db(), Engine().kind, "qb_teams", Q("team_name") + " = 'Alpha Idle' AND " + Q("ranking") + " = 0"), 1);

    // A sport without a top league gets no page.
    const auto empty = vktest::LeagueRows::Make(Db(), Engine().kind, "Chess", 0);
    // The sport itself stays, so the page is asked for a sport that exists but has nothing to
    // rank.
    Exec("DELETE FROM " + Q("qb_leagues") + " WHERE " + Q("id") + " = " + std::to_string(empty.league));
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportByID(empty.sport, "", ""), 1);
    EXPECT_EQ(CreateTopTenPage(run, term, *sports.GetAt(0)), WebResult::Empty);
    EXPECT_FALSE(Exists("Fall_2026_ChessTopTen.html"));
    // Covers both page runs: a sport without a page counts as empty, not as a failure.
    EXPECT_EQ(run.WebFailureCount(), 0);
}

}  // namespace

VK_INSTANTIATE_DB_TEST(StatisticsTopTenTest);
