// The statistics pages (leaders and the letter pages of all players) and
// the roster page of a team, on a small sport.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/web/StatisticsFixture.h"
#include "web/WebPages.h"

namespace {

using vktest::Occurrences;

// The rows ("<tr" up to "</tr>") of the n-th table of a page.
std::vector<std::string> TableRows(const std::string& html, int nTable) {
    // Tables count from 0. For nTable 1 the first pass finds table 0 and steps one character past
    // its start, so that the second pass finds the next table instead of the same one. A page with
    // too few tables gives an empty list.
    size_t start = 0;
    for (int t = 0; t <= nTable; ++t) {
        start = html.find("<table", start);
        if (start == std::string::npos) return {};
        if (t < nTable) ++start;
    }
    // The first closing tag after the start ends the table, so the rows of later tables stay out.
    const size_t end = html.find("</table>", start);
    std::vector<std::string> rows;
    for (size_t i = html.find("<tr", start); i != std::string::npos && i < end; i = html.find("<tr", i + 1))
        rows.push_back(html.substr(i, html.find("</tr>", i) - i));
    return rows;
}

using vktest::kOddName;
using vktest::kOddNameHtml;

// Gives each test a Soccer sport with two division teams, t1 and t2. The name of t1 contains
// markup characters, so the pages that show this team also test escaping.
class StatisticsPagesTest : public vktest::StatisticsPagesFixture {
protected:
    void SetUp() override {
        StatisticsPagesFixture::SetUp();
        if (!Ready()) return;
        MakeSport("Soccer");
        t1 = lg.divisionTeams[0];
        t2 = lg.divisionTeams[1];
        RenameTeam(t1, kOddName);
    }
    long t1 = -1, t2 = -1;
};

TEST_P(StatisticsPagesTest, LeadersPageListsTheTenBestOfEachPrintedStatistic) {
    // The sort value is in lower case with spaces around it and must still sort downwards. Both
    // asks for two lists, one of totals and one per game.
    Exec("UPDATE " + Q("qb_statistics") + " SET " + Q("print") + " = 1, " + Q("sort") + " = ' desc ', " + Q("other") +
         " = 'Both' WHERE " + Q("stat_name") + " = 'Goals'");
    // Total gives the list of totals only, which is why Shots/game must not appear below.
    Exec("UPDATE " + Q("qb_statistics") + " SET " + Q("print") + " = 1, " + Q("sort") + " = 'ASC', " + Q("other") +
         " = 'Total' WHERE " + Q("stat_name") + " = 'Shots'");
    AddStatistic("Ratio", "[Goals]/[Shots]", "", true, "DESC", "Total");
    // Two ways to stay off the page: this one has print off, and the next is printed but has a
    // value in other that selects no list.
    AddStatistic("Hidden", "[Goals]", "", false, "DESC", "Both");
    AddStatistic("Odd", "[Goals]", "", true, "DESC", "Neither");
    const long game = LeagueGame(), game2 = LeagueGame();
    // Player i scores i goals with one shot in a single game. Adding 100 keeps the names at equal
    // length, from Player101 to Player112. With the missing member there are 13 candidates for ten
    // places.
    for (int i = 1; i <= 12; ++i) {
        const long p = Person("P" + std::to_string(i), "Player" + std::to_string(100 + i), "Q");
        AddStats(t1, p, game, i, 1);
    }
    // A participant that no longer exists, with two games.
    AddStats(t2, 999999, game, 60, 2);
    // The two rows add up to 100 goals and 4 shots in 2 games, hence 50.00 per game and a ratio of
    // 25.000.
    AddStats(t2, 999999, game2, 40, 2);

    ASSERT_TRUE(CreateStatisticsPages(run, Term(), Sport()));
    const std::string name = "Fall_2026_SoccerStats.html";
    ExpectSoundPage(name);
    const std::string html = Page(name);
    EXPECT_NE(html.find("<h1><font color=\"#000004\">Soccer Statistical Leaders as of " + std::string(run.WebToday()) +
                        "</font></h1>"),
              std::string::npos);
    EXPECT_EQ(Occurrences(html, "<h3>Goals Leaders</h3>"), 1);
    EXPECT_EQ(Occurrences(html, "<h3>Goals/game Leaders</h3>"), 1);
    EXPECT_EQ(Occurrences(html, "<h3>Shots Leaders</h3>"), 1);
    EXPECT_EQ(Occurrences(html, "Shots/game"), 0);
    EXPECT_EQ(Occurrences(html, "<h3>Ratio Leaders</h3>"), 1);
    EXPECT_EQ(Occurrences(html, "Hidden"), 0);
    EXPECT_EQ(Occurrences(html, "Odd"), 0);

    // Goals in totals: the missing member first (100), then 12 down to 4.
    std::vector<std::string> rows = TableRows(html, 0);
    // From rows[2] on, row k shows player 14 - k: rows[2] is P12 and rows[10] is P4, while P3, P2
    // and P1 fall off the list.
    ASSERT_EQ(rows.size(), 11u);  // the header and ten rows
    EXPECT_NE(rows[1].find("Member not found in database."), std::string::npos);
    EXPECT_NE(rows[1].find(">100.00<"), std::string::npos);
    EXPECT_NE(rows[1].find(">2<"), std::string::npos);  // games
    EXPECT_NE(rows[2].find("Player112, P12 Q"), std::string::npos);
    EXPECT_NE(rows[2].find(kOddNameHtml), std::string::npos);
    // The raw name must be absent as well, otherwise its markup would take effect in the page.
    EXPECT_EQ(rows[2].find(kOddName), std::string::npos);
    EXPECT_NE(rows[10].find("Player104, P4 Q"), std::string::npos);
    // Goals per game: 50 a game for the missing member.
    rows = TableRows(html, 1);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_NE(rows[1].find(">50.00<"), std::string::npos);
    // Shots ascending.
    rows = TableRows(html, 2);
    // Twelve players have one shot each and the missing member has four, so sorting upwards fills
    // all ten rows with 1.00 and leaves the 4 out.
    EXPECT_NE(rows[1].find(">1.00<"), std::string::npos);
    EXPECT_NE(rows[10].find(">1.00<"), std::string::npos);
    // A formula in totals has three decimals.
    rows = TableRows(html, 3);
    // Ratio is table 3, after Shots: the lists here follow the order in which the statistics were
    // added, not their names. The second row is P12 with 12 goals from 1 shot.
    EXPECT_NE(rows[1].find(">25.000<"), std::string::npos);  // 100 goals, 4 shots
    EXPECT_NE(rows[2].find(">12.000<"), std::string::npos);
    EXPECT_EQ(run.WebFailureCount(), 0);
}

// Print is off for all four statistics here, and the letter pages must show them all the same; the
// flag selects only the leaders' lists.
TEST_P(StatisticsPagesTest, LetterPagesShowEveryPlayerWithEveryStatistic) {
    AddStatistic("Ratio", "[Goals]/[Shots]", "");
    AddStatistic("Assists", "[Nope]+1", "");  // names a statistic the sport lacks
    const long ann = Person("Ann", "Adams", "B");
    const long bob = Person("Bob", "brown");
    const long zed = Person("Zed", "Zulu");
    AddRoster(t1, ann);
    // Ann is on two teams and must get a row for each, with the figures of that team alone.
    AddRoster(lg.leagueTeam, ann);
    AddRoster(t2, bob);
    AddRoster(t2, zed);
    const long g1 = LeagueGame(), g2 = LeagueGame();
    // For t1 the sums are 3 + 1 = 4 goals and 0 + 4 = 4 shots. The ratio is taken from the sums, 4
    // / 4 = 1.000, not game by game, where the first game would divide by zero.
    AddStats(t1, ann, g1, 3, 0);
    AddStats(t1, ann, g2, 1, 4);
    AddStats(lg.leagueTeam, ann, g1, 2, 0);

    ASSERT_TRUE(CreateStatisticsPages(run, Term(), Sport()));
    for (char letter = 'A'; letter <= 'Z'; ++letter) ExpectSoundPage(std::string("Fall_2026_SoccerParticipantStat") + letter + ".html");
    const std::string html = Page("Fall_2026_SoccerParticipantStatA.html");
    EXPECT_NE(html.find("initTable(\"StatTable\")"), std::string::npos);
    // One link for each letter, the page's own letter included.
    EXPECT_EQ(Occurrences(html, "<a href=\"Fall_2026_SoccerParticipantStat"), 26);
    std::vector<std::string> rows = TableRows(html, 0);
    ASSERT_EQ(rows.size(), 3u);
    // The statistics by name: Assists, Goals, Ratio, Shots.
    const std::string& header = rows[0];
    EXPECT_LT(header.find(">Games<"), header.find(">Assists<"));
    EXPECT_LT(header.find(">Assists<"), header.find(">Goals<"));
    EXPECT_LT(header.find(">Goals<"), header.find(">Ratio<"));
    EXPECT_LT(header.find(">Ratio<"), header.find(">Shots<"));
    // One row per team of Ann's: games, then the statistics in that order.
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        EXPECT_NE(row.find("Adams, Ann B"), std::string::npos);
        // The two rows are told apart by the escaped team name, so the test does not depend on
        // which of Ann's teams comes first.
        if (row.find(kOddNameHtml) != std::string::npos) {
            EXPECT_NE(row.find("Soccer League</font></td>"), std::string::npos);
            // The cells are games 2, Assists 0.000, Goals 4, Ratio 1.000 and Shots 4. Assists
            // shows 0.000 and not 1.000: an unknown name makes the whole formula 0. The text is
            // matched with its tags, indentation and line ends, so a change of layout in the page
            // writer fails here too.
            EXPECT_NE(row.find(">2</font></td>\r\n    <td align=\"center\"><font color=\"#000004\">0.000</font></td>\r\n"
                               "    <td align=\"center\"><font color=\"#000004\">4</font></td>\r\n"
                               "    <td align=\"center\"><font color=\"#000004\">1.000</font></td>\r\n"
                               "    <td align=\"center\"><font color=\"#000004\">4</font></td>"),
                      std::string::npos)
                << row;
        } else {
            EXPECT_NE(row.find("Soccer Free Team"), std::string::npos);
            // 2 goals, no shots: the ratio is 0.
            EXPECT_NE(row.find(">1</font></td>\r\n    <td align=\"center\"><font color=\"#000004\">0.000</font></td>\r\n"
                               "    <td align=\"center\"><font color=\"#000004\">2</font></td>\r\n"
                               "    <td align=\"center\"><font color=\"#000004\">0.000</font></td>\r\n"
                               "    <td align=\"center\"><font color=\"#000004\">0</font></td>"),
                      std::string::npos)
                << row;
        }
    }
    // The last name is stored as brown, in lower case, and must still be found under B.
    EXPECT_EQ(TableRows(Page("Fall_2026_SoccerParticipantStatB.html"), 0).size(), 2u);  // "brown" too
    EXPECT_EQ(TableRows(Page("Fall_2026_SoccerParticipantStatQ.html"), 0).size(), 1u);  // the header only
    EXPECT_EQ(run.WebFailureCount(), 0);
}

// Every player is on exactly one letter page, whatever the last name
// starts with: an accented letter under its base letter, signs and digits
// skipped, a name without a letter on the first page.
TEST_P(StatisticsPagesTest, EveryPlayerIsOnExactlyOneLetterPage) {
    // Each name stands here twice, as SQL text and as HTML: ''t Hooft is stored with one
    // apostrophe and shown with &#39;. Some literals are split after a hex escape because the e of
    // elik or the b of berg would otherwise be read as a further hex digit.
    const struct {
        const char* last;  // as SQL text
        const char* shown;
        char letter;
    } players[] = {
        {"\xC3\x87" "elik", "\xC3\x87" "elik", 'C'},
        {"\xC3\x93 S\xC3\xBAilleabh\xC3\xA1in", "\xC3\x93 S\xC3\xBAilleabh\xC3\xA1in", 'O'},
        {"\xC3\x98" "berg", "\xC3\x98" "berg", 'O'},
        {"''t Hooft", "&#39;t Hooft", 'T'},
        {"3M", "3M", 'M'},
        {"42", "42", 'A'},
        {"Zhang", "Zhang", 'Z'},
    };
    for (const auto& p : players) AddRoster(t1, Person("Kim", p.last));
    ASSERT_TRUE(CreateStatisticsPages(run, Term(), Sport()));
    for (const auto& p : players) {
        // Collects the letter of each page for every row that shows the player. A lost player
        // leaves it empty and one on two pages gives two letters, so comparing with a single
        // letter catches both.
        std::string pages;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string html = Page(std::string("Fall_2026_SoccerParticipantStat") + letter + ".html");
            for (const std::string& row : TableRows(html, 0))
                if (row.find(std::string(">") + p.shown + ", Kim") != std::string::npos) pages += letter;
        }
        EXPECT_EQ(pages, std::string(1, p.letter)) << p.shown;
    }
    EXPECT_EQ(run.WebFailureCount(), 0);
}

// Only the table name is cleared. The sport keeps its statistics flag and the rows for Goals and
// Shots, and the pages must still be written without any figures to read.
TEST_P(StatisticsPagesTest, ASportWithoutAStatisticsTable) {
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("statistics_table") + " = '' WHERE " + Q("id") + " = " +
         std::to_string(lg.sport));
    const long ann = Person("Ann", "Adams");
    AddRoster(t1, ann);
    ASSERT_TRUE(CreateStatisticsPages(run, Term(), Sport()));
    ExpectSoundPage("Fall_2026_SoccerStats.html");
    const std::vector<std::string> rows = TableRows(Page("Fall_2026_SoccerParticipantStatA.html"), 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Occurrences(rows[0], "<th"), 4);  // "Games" stays in the header
    EXPECT_EQ(Occurrences(rows[1], "<td"), 3);  // the row ends after the league
}

TEST_P(StatisticsPagesTest, RosterPageOfATeam) {
    AddStatistic("Ratio", "[Goals]/[Shots]", "");
    // Zoe is entered before Ann, so rows in order of entry would fail the check for order by first
    // name below.
    const long zoe = Person("Zoe", "Adams");
    const long ann = Person("Ann", "Adams", "C");
    const long bob = Person("Bob", "Brown");
    AddRoster(t1, zoe);
    AddRoster(t1, ann);
    AddRoster(t1, bob, true);
    // Only Ann has figures: 3 goals from 2 shots give the 1.500 expected in her row.
    AddStats(t1, ann, LeagueGame(), 3, 2);
    CQBTeams teams(&Db());
    ASSERT_EQ(teams.GetQBTeamByID(t1, "", ""), 1);
    // A copy, because teams is filled again further down for the other team.
    const CQBTeam team = *teams.GetAt(0);

    EXPECT_EQ(CreateTeamRosterPage(run, "Fall 2026", Sport(), team), WebResult::Written);
    // The file name holds the team's name in its file-name form.
    const std::string name = std::string("Fall_2026_Soccer") + std::string(WebSafeName(kOddName)) + ".html";
    ExpectSoundPage(name);
    const std::string html = Page(name);
    // The # in the format drops leading zeros on Windows, so a date reads like 3/7/2026.
    EXPECT_NE(html.find("Team Stats for " + std::string(kOddNameHtml) + " as of " +
                        std::string(COleDateTime::GetCurrentTime().Format("%#m/%#d/%Y"))),
              std::string::npos);
    const std::vector<std::string> rows = TableRows(html, 0);
    ASSERT_EQ(rows.size(), 4u);
    // Every heading in the heading text colour, the statistics' too.
    for (const char* heading : {"Player Name", "Team Name", "League", "Games", "Goals"})
        EXPECT_NE(rows[0].find(std::string("<th><font color=\"#000003\">") + heading + "</font></th>"),
                  std::string::npos)
            << heading;
    // By last and first name; light rows first, then alternating.
    EXPECT_NE(rows[1].find("<tr bgcolor=\"#000005\">"), std::string::npos);
    // The light row's font (#000006) stands outside and the general standings font (#000004)
    // inside; the nesting is part of the expected text.
    EXPECT_NE(rows[1].find("<font color=\"#000006\"><font color=\"#000004\">Adams, Ann C</font></font>"),
              std::string::npos);
    EXPECT_NE(rows[1].find(">1.500<"), std::string::npos);
    EXPECT_NE(rows[2].find("<tr bgcolor=\"#000001\">"), std::string::npos);
    EXPECT_NE(rows[2].find("Adams, Zoe"), std::string::npos);
    // The third row is light again. A captain's cell is bold and ends in (C); the space after Bob
    // separates the middle initial, which is empty here.
    EXPECT_NE(rows[3].find("<font color=\"#000006\"><b><font color=\"#000004\">Brown, Bob </font> (C)</b></font>"),
              std::string::npos);
    EXPECT_NE(rows[3].find(std::string(kOddNameHtml) + "</font>"), std::string::npos);

    // A team without roster entries gets no page.
    ASSERT_EQ(teams.GetQBTeamByID(t2, "", ""), 1);
    // No roster entries means Empty, and no file may be left behind under the team's name.
    EXPECT_EQ(CreateTeamRosterPage(run, "Fall 2026", Sport(), *teams.GetAt(0)), WebResult::Empty);
    EXPECT_FALSE(Exists("Fall_2026_SoccerSoccer_Team_2.html"));
    // Entries whose participants are gone: a page with the header row only.
    AddRoster(t2, 999999);
    // The roster entry decides, not the person behind it: with one entry the result changes from
    // Empty to Written although no player can be listed.
    EXPECT_EQ(CreateTeamRosterPage(run, "Fall 2026", Sport(), *teams.GetAt(0)), WebResult::Written);
    EXPECT_EQ(TableRows(Page("Fall_2026_SoccerSoccer_Team_2.html"), 0).size(), 1u);
    // The Empty result above must not have been counted as a failure.
    EXPECT_EQ(run.WebFailureCount(), 0);
}

}  // namespace

// TEST_P only defines a pattern; the tests run for the databases that this line supplies, so the
// class named here must be the one used above.
VK_INSTANTIATE_DB_TEST(StatisticsPagesTest);
