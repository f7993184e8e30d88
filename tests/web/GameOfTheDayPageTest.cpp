// The Game of the Day page, global and per sport, with its copy in the
// program folder's previews folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/web/StatisticsFixture.h"
#include "web/WebPages.h"

namespace {

using vktest::InsertRow;
using vktest::Occurrences;

using vktest::kOddName;
using vktest::kOddNameHtml;

// A test stores games, picks one with Choose(), writes the page and reads it together with its
// preview. The sport page goes by the sport's ID; the global page is asked for with an empty term
// and sport -1.
class GameOfTheDayPageTest : public vktest::StatisticsPagesFixture {
protected:
    void SetUp() override {
        StatisticsPagesFixture::SetUp();
        if (!Ready()) return;
        MakeSport("Soccer");
        InsertRow(Db(), Engine().kind, "terms", {{"id", "1"}, {"term_name", "'Fall 2026'"}});  // the sport's term
        // The tests look for the escaped form kOddNameHtml on the page. The other team keeps the
        // name "Soccer Team 2".
        RenameTeam(lg.divisionTeams[0], kOddName);
        // The settings the page loads for itself.
        InsertRow(Db(), Engine().kind, "qb_web_setting_colors",
                  {{"qb_sport_id", "-1"}, {"master", "1"}, {"standings_font", "'#000004'"}, {"standings_dark", "'#000002'"}});
        // The company name becomes the page's title, which the test for missing data looks for
        // even when there is no game to show.
        InsertRow(Db(), Engine().kind, "qb_web_setting_mains", {{"company_name", "'Campus Rec'"}});
        // The values go into the SQL as they stand, so a text has to bring its own quotes. The
        // "Team Number" column is the one headed "Team #", or "Seed #" in a playoff game.
        for (const char* h : {"Team Number", "Team Name", "Wins"})
            InsertRow(Db(), Engine().kind, "qb_column_headers",
                      {{"qb_sport_id", std::to_string(lg.sport)}, {"header_name", std::string("'") + h + "'"}});
    }
    // Stores a choice that the page can pick up. The date is given as "2026-03-01" and completed
    // with midnight. Header and comments are only wrapped in quotes, so a quote inside them must
    // be doubled by the caller. Without a previous game its ID is -1 and show_previous is 0.
    long Choose(long sport, long game, bool global, const std::string& date, const std::string& header,
                const std::string& comments, long previous = -1) {
        return InsertRow(Db(), Engine().kind, "qb_game_of_the_days",
                         {{"qb_sport_id", std::to_string(sport)},
                          {"qb_game_id", std::to_string(game)},
                          {"previous_qb_game_id", std::to_string(previous)},
                          {"global", global ? "1" : "0"},
                          {"show_previous", previous > 0 ? "1" : "0"},
                          {"game_date", "'" + date + " 00:00:00'"},
                          {"header", "'" + header + "'"},
                          {"comments", "'" + comments + "'"}});
    }
    std::filesystem::path Preview(const std::string& name) { return m_folder->Path() / "previews" / name; }
};

TEST_P(GameOfTheDayPageTest, PlayoffGameWithAPlaceholderAndThePreviousResult) {
    // The away side has no team yet: its ID is -1 and the page must use the placeholder name. Both
    // seeds are given so that the rows can show them instead of team numbers.
    const long game = InsertRow(Db(), Engine().kind, "qb_games",
                                {{"qb_bracket_id", std::to_string(bracket)},
                                 {"home_team_id", std::to_string(lg.divisionTeams[0])},
                                 {"away_team_id", "-1"},
                                 {"home_seed", "'1'"},
                                 {"away_seed", "'2'"},
                                 {"playoff", "1"},
                                 {"playoff_away_team_name", "'Winner G7'"}});
    // A played game that ended 3-3, so there is no winner to decide which team is named first.
    const long previous = InsertRow(Db(), Engine().kind, "qb_games",
                                    {{"home_team_id", std::to_string(lg.divisionTeams[0])},
                                     {"away_team_id", std::to_string(lg.divisionTeams[1])},
                                     {"home_score", "3"},
                                     {"away_score", "3"},
                                     {"played", "1"}});
    // An older choice whose game does not exist. If the page took this one, the header would show
    // it.
    Choose(lg.sport, 987654, false, "2026-01-01", "Old choice", "");
    // The doubled quote is SQL for a single one. The comments hold the three kinds of line break,
    // "\r\n", "\r" and "\n", and each must come out as one <br>.
    Choose(lg.sport, game, false, "2026-03-01", "<i>Big</i> game", "Don''t miss it\r\n& more\rthan\never", previous);

    ASSERT_TRUE(CreateGameOfTheDayPage(run, "Fall 2026", lg.sport, false));
    const std::string name = "Fall_2026_SoccerGameOfDay.html";
    ExpectSoundPage(name);
    const std::string html = Page(name);
    // The newest choice, its texts escaped.
    EXPECT_NE(html.find("&lt;i&gt;Big&lt;/i&gt; game</font></h1>"), std::string::npos);
    EXPECT_EQ(html.find("Old choice"), std::string::npos);
    // Each line break of the comments shows.
    EXPECT_NE(html.find("t miss it<br>\r\n&amp; more<br>\r\nthan<br>\r\never</font></h2>"), std::string::npos);
    // The apostrophe may not appear as typed, which is also why the search above begins only after
    // it.
    EXPECT_EQ(html.find("Don't"), std::string::npos);
    EXPECT_NE(html.find("Soccer - Winner G7 vs. " + std::string(kOddNameHtml) + "</font></h2>"), std::string::npos);
    EXPECT_NE(html.find(">Seed #<"), std::string::npos);
    EXPECT_EQ(html.find(">Team #<"), std::string::npos);
    // The away placeholder first with its seed, then the home team.
    const size_t away = html.find(">Winner G7<");
    const size_t home = html.find(">" + std::string(kOddNameHtml) + "<");
    ASSERT_NE(away, std::string::npos);
    ASSERT_NE(home, std::string::npos);
    EXPECT_LT(away, home);
    // Goes back from the placeholder to the start of its table row; the seed 2 must stand between
    // the two, that is, in the same row as the name.
    const size_t row = html.rfind("<tr", away);
    EXPECT_NE(html.substr(row, away - row).find(">2</font>"), std::string::npos);
    // A tie lists the home team first.
    EXPECT_NE(html.find("Previous Result: " + std::string(kOddNameHtml) + " 3 - Soccer Team 2 3"), std::string::npos);
    // The preview must hold the same text as the page itself.
    EXPECT_EQ(vktest::ReadPage(Preview(name)), html);
    EXPECT_EQ(run.WebFailureCount(), 0);
}

// A previous game not played yet shows its teams and that it is not played,
// never scores that nobody entered.
TEST_P(GameOfTheDayPageTest, AnUnplayedPreviousGameIsNotPlayedYet) {
    const long game = InsertRow(Db(), Engine().kind, "qb_games",
                                {{"home_team_id", std::to_string(lg.divisionTeams[0])},
                                 {"away_team_id", std::to_string(lg.divisionTeams[1])}});
    // The scores are 3 and 0 although the game is not played. With two zeros, a page that printed
    // them would be harder to tell from a correct one.
    const long previous = InsertRow(Db(), Engine().kind, "qb_games",
                                    {{"home_team_id", std::to_string(lg.divisionTeams[1])},
                                     {"away_team_id", std::to_string(lg.divisionTeams[0])},
                                     {"home_score", "3"},
                                     {"away_score", "0"},
                                     {"played", "0"}});
    Choose(lg.sport, game, false, "2026-03-01", "Big game", "", previous);
    ASSERT_TRUE(CreateGameOfTheDayPage(run, "Fall 2026", lg.sport, false));
    const std::string html = Page("Fall_2026_SoccerGameOfDay.html");
    EXPECT_NE(html.find("Previous Result: Soccer Team 2 vs " + std::string(kOddNameHtml) + ", not played yet</font>"),
              std::string::npos)
        << html;
    // The score line of a played game would contain this piece, as in "3 - 0".
    EXPECT_EQ(html.find(" 3 - "), std::string::npos);
}

// The cases build on each other: the page folder is empty only before the first page, and the
// preview is absent only until a choice is stored.
TEST_P(GameOfTheDayPageTest, MissingSportGameOrChoice) {
    // A sport that does not exist: the message and no page.
    testing::internal::CaptureStdout();
    // The message goes to standard output, so capturing has to start before the call, and reading
    // the captured text ends it.
    EXPECT_FALSE(CreateGameOfTheDayPage(run, "Fall 2026", 999999, false));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("QBSport with ID 999999 not found. Aborting..."),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // No choice for the sport yet: a page without a game, no preview.
    ASSERT_TRUE(CreateGameOfTheDayPage(run, "Fall 2026", lg.sport, false));
    ExpectSoundPage("Fall_2026_SoccerGameOfDay.html");
    // Having no choice is not an error, as the call returns true, but it leaves no preview.
    EXPECT_FALSE(std::filesystem::exists(Preview("Fall_2026_SoccerGameOfDay.html")));

    // A game that does not exist: the page has its head all the same.
    Choose(lg.sport, 987654, false, "2026-03-01", "Header", "");
    ASSERT_TRUE(CreateGameOfTheDayPage(run, "Fall 2026", lg.sport, false));
    ExpectSoundPage("Fall_2026_SoccerGameOfDay.html");
    const std::string html = Page("Fall_2026_SoccerGameOfDay.html");
    EXPECT_NE(html.find("<title>Campus Rec</title>"), std::string::npos);
    EXPECT_NE(html.find("Game not found!!!"), std::string::npos);
    EXPECT_NE(html.find("<h2><font color=\"#000004\"></font></h2>"), std::string::npos);  // empty comments
    // The preview depends on there being a choice, not on its game being found.
    EXPECT_TRUE(std::filesystem::exists(Preview("Fall_2026_SoccerGameOfDay.html")));

    // A global choice whose sport is gone: the message with -1, a page
    // without a game.
    Choose(888888, LeagueGame(), true, "2026-03-02", "Global", "");
    testing::internal::CaptureStdout();
    // Returns false as for the unknown sport at the start, but this time a page is written. The
    // message names the -1 passed in, not the 888888 of the choice.
    EXPECT_FALSE(CreateGameOfTheDayPage(run, "", -1, true));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("QBSport with ID -1 not found. Aborting..."),
              std::string::npos);
    ExpectSoundPage("GameOfDay.html");
    EXPECT_FALSE(std::filesystem::exists(Preview("GameOfDay.html")));
}

TEST_P(GameOfTheDayPageTest, GlobalPage) {
    const long game = LeagueGame();
    Choose(lg.sport, game, true, "2026-03-02", "Global pick", "Comments");
    ASSERT_TRUE(CreateGameOfTheDayPage(run, "", -1, true));
    ExpectSoundPage("GameOfDay.html");
    const std::string html = Page("GameOfDay.html");
    EXPECT_NE(html.find("Global pick"), std::string::npos);
    // A league game is headed with team numbers, where the playoff game had seeds.
    EXPECT_NE(html.find(">Team #<"), std::string::npos);
    EXPECT_NE(html.find("Soccer League Soccer - Soccer Team 2 vs. " + std::string(kOddNameHtml)), std::string::npos);
    EXPECT_EQ(vktest::ReadPage(Preview("GameOfDay.html")), html);

    // The desktop program stores the global choice without a sport: the
    // page is its game's sport's.
    Choose(-1, game, true, "2026-03-03", "Desktop pick", "");
    // The choice just stored is dated a day after the first one, so it wins although the first is
    // still there.
    ASSERT_TRUE(CreateGameOfTheDayPage(run, "", -1, true));
    const std::string desktop = Page("GameOfDay.html");
    // The same file is written again, so the new header shows that it was replaced.
    EXPECT_NE(desktop.find("Desktop pick"), std::string::npos);
    EXPECT_NE(desktop.find("Soccer League Soccer - Soccer Team 2 vs. "), std::string::npos);
}

}  // namespace

// Gives the suite its parameters; the TEST_P bodies above run only through this.
VK_INSTANTIATE_DB_TEST(GameOfTheDayPageTest);
