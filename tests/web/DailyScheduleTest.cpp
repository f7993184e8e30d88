// The daily schedule page and its handshake in vkqbclnt.ini, on each engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/GameRows.h"
#include "tests/web/PageFolderTest.h"
#include "platform/Profile.h"
#include "tests/web/StatisticsHtmlCheck.h"
#include "web/WebPages.h"

namespace {

namespace fs = std::filesystem;

using vktest::Occurrences;

// Builds one sport with leagues, teams and a bracket, asks for its daily schedule through an ini
// file, and checks the page that CreateDailySchedulePage writes. A test adds its games, calls
// Handshake to set the sport and the days, calls Run, and then reads the page and the Finished
// entry. The ini file, the page folder and the run's failure count last for the whole test, so a
// test with several runs must set the handshake again before each one.
class DailyScheduleTest : public vktest::PageFolderTest {
protected:
    void SetUp() override {
        vktest::PageFolderTest::SetUp();
        if (!Ready()) return;
        // No settings rows: the settings loaded keep these values.
        CWebPageSettings& s = run.settings;
        s.company_name = "Campus Rec";
        s.standings_background = "#FFFFFF";
        s.standings_font = "#222222";
        // The three colour pairs differ, so a cell's colours tell its row: dark for the heading,
        // light for the first team and the plain standings pair for the second.
        s.standings_dark = "#336699";
        s.standings_dark_font = "#FFFFEE";
        s.standings_light = "#EEEEEE";
        s.standings_light_font = "#111111";
        m_ini = (m_folder->Path() / "vkqbclnt.ini").string();
        m_previews = m_folder->Path() / "previews";

        const auto k = Engine().kind;
        // InsertRow takes its values as SQL text: numbers are turned into strings here, and names
        // carry their own single quotes.
        auto s_ = [](long v) { return std::to_string(v); };
        // Rows go in from parent to child, term, sport, league, division and team, because each
        // needs the ID the one before returned.
        const long term = vktest::InsertRow(Db(), k, "terms", {{"term_name", "'Fall'"}});
        m_sport = vktest::InsertRow(Db(), k, "qb_sports", {{"term_id", s_(term)}, {"sport_name", "'Hoops & More'"}});
        // These rows choose the columns and their order. The page prints shorter labels for them,
        // such as "Team #" for Team Number and "W" for Wins.
        const char* headers[] = {"Team Number", "Team Name", "Wins", "Losses"};
        for (int i = 0; i < 4; ++i)
            vktest::InsertRow(Db(), k, "qb_column_headers",
                              {{"qb_sport_id", s_(m_sport)}, {"header_name", std::string("'") + headers[i] + "'"},
                               {"index", s_(i)}});
        const long facility = vktest::InsertRow(Db(), k, "facilities", {{"facility_name", "'Rec Center'"}});
        m_area = vktest::InsertRow(
            Db(), k, "playing_areas",
            {{"facility_id", s_(facility)}, {"playing_area_name", "'Court 1'"}, {"area_abbreviation", "'C1'"}});
        // A parent_id of 0 marks a top league. A lies under Men and is shown as "Men - A", while
        // Women holds its division directly and is shown alone.
        const long men = vktest::InsertRow(Db(), k, "qb_leagues",
                                           {{"qb_sport_id", s_(m_sport)}, {"parent_id", "0"}, {"league_name", "'Men'"}});
        const long a = vktest::InsertRow(Db(), k, "qb_leagues",
                                         {{"qb_sport_id", s_(m_sport)}, {"parent_id", s_(men)}, {"league_name", "'A'"}});
        const long women = vktest::InsertRow(
            Db(), k, "qb_leagues", {{"qb_sport_id", s_(m_sport)}, {"parent_id", "0"}, {"league_name", "'Women'"}});
        const long gold = vktest::InsertRow(Db(), k, "qb_divisions",
                                            {{"qb_league_id", s_(a)}, {"division_name", "'Gold'"}, {"number_of_teams", "2"}});
        const long blue = vktest::InsertRow(
            Db(), k, "qb_divisions", {{"qb_league_id", s_(women)}, {"division_name", "'Blue'"}, {"number_of_teams", "2"}});
        // The name must come as a quoted SQL literal. The number of games matters for the page:
        // Bravo with 0 games shows "-" for wins and losses, while a team with 2 games and no loss
        // shows 0.
        auto team = [&](long division, const char* name, int number, int games, int wins, int losses) {
            return vktest::InsertRow(Db(), k, "qb_teams",
                                     {{"qb_division_id", s_(division)}, {"team_name", name},
                                      {"team_number", s_(number)}, {"games", s_(games)}, {"wins", s_(wins)},
                                      {"losses", s_(losses)}});
        };
        // Tags, an ampersand and quotes in one name, all of which must reach the page escaped.
        m_co = team(gold, "'<b>A&B \"Co\"</b>'", 1, 2, 2, 0);
        m_bravo = team(gold, "'Bravo'", 2, 0, 0, 0);
        m_cobras = team(blue, "'Cobras'", 1, 1, 0, 1);
        m_dingos = team(blue, "'Dingos'", 2, 1, 1, 0);
        m_bracket = vktest::InsertRow(Db(), k, "qb_brackets",
                                      {{"qb_sport_id", s_(m_sport)}, {"bracket_name", "'Spring Cup'"},
                                       {"bracket_abbreviation", "'SC'"}, {"number_of_teams", "4"}});
    }
    // Start and end are passed as text, so a test can hand over a date, DEFAULT or something that
    // is no date. An ASSERT that fails here leaves this helper, not the calling test.
    void Handshake(const std::string& sport, const char* start, const char* end) {
        ASSERT_TRUE(WritePrivateProfileString("Daily", "Sport_ID", sport.c_str(), m_ini.c_str()));
        ASSERT_TRUE(WritePrivateProfileString("Daily", "Start", start, m_ini.c_str()));
        ASSERT_TRUE(WritePrivateProfileString("Daily", "End", end, m_ini.c_str()));
        // Finished is set back on each call, so a "Yes" read later must come from the run that
        // followed.
        ASSERT_TRUE(WritePrivateProfileString("Daily", "Finished", "DEFAULT", m_ini.c_str()));
    }
    // A missing entry reads as empty text and can't be taken for "Yes".
    std::string Finished() { return GetProfileText("Daily", "Finished", "", m_ini.c_str()).str(); }
    // The day and the hour are given apart, and the game lies on Court 1 on the full hour. The
    // played form also gets a result, scores and sportsmanship, as a finished game would have.
    long Game(long home, long away, const COleDateTime& day, int hour, bool played = false) {
        CQBGame g = vktest::ScheduledGame(home, away, day, hour, 0, m_area);
        if (played) {
            g.SetPlayed(true);
            g.SetResult("2-1");
            g.SetHomeScore(2);
            g.SetAwayScore(1);
            g.SetHomeSportsmanship(4.0);
            g.SetAwaySportsmanship(4.0);
        }
        return vktest::AddGame(Db(), g);
    }
    // The name is built from term and sport, with an underscore for each character that doesn't
    // fit: the blank, ampersand and blank in "Hoops & More" give three in a row.
    std::string Page() { return Read("Fall_Hoops___MoreDaily.html"); }
    bool Run() {
        ::testing::internal::CaptureStdout();
        // Standard output is captured to keep it out of the test log. Error output is left alone,
        // so tests that expect a report capture it around this call.
        const bool ok = CreateDailySchedulePage(run);
        ::testing::internal::GetCapturedStdout();
        return ok;
    }

    std::string m_ini;
    fs::path m_previews;
    // The IDs stay at -1 when SetUp returns early, which is why each test checks Ready() before
    // using them.
    long m_sport = -1, m_area = -1, m_co = -1, m_bravo = -1, m_cobras = -1, m_dingos = -1, m_bracket = -1;
};

TEST_P(DailyScheduleTest, RangeOfDaysWithIndexGamesAndStandings) {
    if (!Ready()) return;
    using vktest::Day;
    // The open games inside the range are two on 3/2, one on each day from 3/3 to 3/6 and the
    // bracket game on 3/7. That makes seven tables under six day headings; 3/8 and 3/9 have no
    // games and get no heading.
    Game(m_co, m_bravo, Day(2026, 3, 2), 18);
    Game(m_cobras, m_dingos, Day(2026, 3, 2), 19);
    Game(m_dingos, m_cobras, Day(2026, 3, 3), 18, true);  // played: not listed
    Game(m_cobras, m_dingos, Day(2026, 3, 3), 20);
    Game(m_cobras, m_dingos, Day(2026, 3, 4), 18);
    Game(m_dingos, m_cobras, Day(2026, 3, 5), 18);
    Game(m_cobras, m_dingos, Day(2026, 3, 6), 18);
    Game(m_cobras, m_dingos, Day(2026, 3, 10), 18);  // after the range
    CQBGame semi = vktest::BracketGame(m_bracket, "G1", "Semifinals");
    // The better seed is the home team, so the away team, seed 4, is expected first, as in a
    // league game.
    semi.SetHomeTeamID(m_co);
    semi.SetHomeSeed("1");
    semi.SetAwayTeamID(m_dingos);
    semi.SetAwaySeed("4");
    // The day and the time of day are separate fields; the page groups by the first and prints the
    // second.
    semi.SetGameTime(Day(2026, 3, 7));
    semi.SetStartTime(vktest::Clock(18, 0));
    semi.SetPlayingAreaID(m_area);
    vktest::AddGame(Db(), semi);
    Handshake(std::to_string(m_sport), "3/2/26", "3/9/26");

    EXPECT_TRUE(Run());
    EXPECT_EQ(run.WebFailureCount(), 0);
    EXPECT_EQ(Finished(), "Yes");
    const std::string page = Page();
    EXPECT_NE(page.find("<title>Fall - Hoops &amp; More Daily Schedule</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1><font color=\"#222222\">Hoops &amp; More Schedule for 3/2/26 - 3/9/26</font></h1>"),
              std::string::npos);
    // The index: six days, four cells to a row.
    const std::string index = page.substr(page.find("<table border=\"1\" cellpadding=\"0\" cellspacing=\"10\">"));
    // Cut at the first closing tag, so that the counts below cover the index and not the game
    // tables.
    const std::string indexTable = index.substr(0, index.find("</table>"));
    // Six days at four to a row take two rows, four cells and then two.
    EXPECT_EQ(Occurrences(indexTable, "  <tr bgcolor=\"#FFFFFF\">"), 2);
    EXPECT_EQ(Occurrences(indexTable, "<td "), 6);
    EXPECT_NE(indexTable.find("    <td align=\"center\" bgcolor=\"#FFFFFF\"><a href=\"#3226\"><font color=\"#222222\">"
                              "3/2/26</font></a></td>\r\n"),
              std::string::npos);
    // The anchor is the date without its slashes, so 3/7/26 becomes 3726. This one also shows that
    // a day with nothing but a bracket game is in the index.
    EXPECT_NE(indexTable.find("<a href=\"#3726\">"), std::string::npos);
    // One heading per day (two games on 3/2), anchors closed.
    EXPECT_EQ(Occurrences(page, "<a name=\"3226\"></a>\r\n<h2><font color=\"#222222\">3/2/26</font></h2>"), 1);
    EXPECT_EQ(Occurrences(page, "<h2>"), 6);
    // The index table has other attributes, so this text counts game tables alone.
    EXPECT_EQ(Occurrences(page, "<table border=\"1\" width=\"100%\">"), 7);
    EXPECT_EQ(page.find("3/10/26"), std::string::npos);

    // A league game of a sub-league, written out whole: the away team first.
    const std::string block =
        "<b><font color=\"#222222\">6:00 PM - Rec Center :: Court 1 - Men - A</font></b>\r\n"
        "<table border=\"1\" width=\"100%\">\r\n"
        "  <tr bgcolor=\"#336699\">\r\n"
        "    <td align=\"center\"><font color=\"#FFFFEE\">Team #</font></td>\r\n"
        "    <td align=\"left\"><font color=\"#FFFFEE\">Team Name</font></td>\r\n"
        "    <td align=\"center\"><font color=\"#FFFFEE\">W</font></td>\r\n"
        "    <td align=\"center\"><font color=\"#FFFFEE\">L</font></td>\r\n"
        "  </tr>\r\n"
        "  <tr bgcolor=\"#EEEEEE\">\r\n"
        "    <td align=\"center\"><font color=\"#111111\">2</font></td>\r\n"
        "    <td align=\"left\"><font color=\"#111111\">Bravo</font></td>\r\n"
        "    <td align=\"center\"><font color=\"#111111\">-</font></td>\r\n"
        "    <td align=\"center\"><font color=\"#111111\">-</font></td>\r\n"
        "  </tr>\r\n"
        "  <tr bgcolor=\"#FFFFFF\">\r\n"
        "    <td align=\"center\"><font color=\"#222222\">1</font></td>\r\n"
        "    <td align=\"left\"><font color=\"#222222\">&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;</font></td>\r\n"
        "    <td align=\"center\"><font color=\"#222222\">2</font></td>\r\n"
        "    <td align=\"center\"><font color=\"#222222\">0</font></td>\r\n"
        "  </tr>\r\n"
        "</table>\r\n"
        "<br>\r\n";
    // Bravo, the away team, has the light row and dashes; the home team follows in the plain row
    // with its escaped name and its 2 and 0.
    EXPECT_NE(page.find(block), std::string::npos) << page;
    // A league without sub-league: no trailing " - ".
    EXPECT_NE(page.find("<b><font color=\"#222222\">7:00 PM - Rec Center :: Court 1 - Women</font></b>\r\n"),
              std::string::npos);
    // The bracket game: bracket and round, the match-up line, seeds.
    const size_t bracket = page.find("<h3><font color=\"#222222\">Spring Cup Semifinals</font></h3>\r\n"
                                     "<b><font color=\"#222222\">G1: 6:00 PM - Rec Center :: Court 1</font></b>\r\n");
    // Fatal, because substr below throws when its start is npos.
    ASSERT_NE(bracket, std::string::npos);
    const std::string seeds = page.substr(bracket, page.find("</table>", bracket) - bracket);
    EXPECT_NE(seeds.find("<font color=\"#FFFFEE\">Seed #</font>"), std::string::npos);
    // Comparing positions checks the order of the rows: seed 4 in the light row comes before seed
    // 1 in the plain one.
    EXPECT_LT(seeds.find("<font color=\"#111111\">4</font>"), seeds.find("<font color=\"#222222\">1</font>"));

    // The preview copy.
    EXPECT_EQ(vktest::ReadWholeFile(m_previews / "Fall_Hoops___MoreDaily.html"), page);
    ExpectWellFormed();
}

TEST_P(DailyScheduleTest, DefaultDaysAreTodayUnderOneHeading) {
    if (!Ready()) return;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // Rebuilt from year, month and day to get midnight, since the game's hour is given separately.
    const COleDateTime today(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    Game(m_cobras, m_dingos, today, 10);
    Handshake(std::to_string(m_sport), "DEFAULT", "DEFAULT");
    EXPECT_TRUE(Run());
    EXPECT_EQ(Finished(), "Yes");
    const std::string page = Page();
    // The # flag drops leading zeros, giving 3/2/26 and not 03/02/26, the form the page uses.
    const std::string day = today.Format("%#m/%#d/%y").str();
    // The closing tag right after the date shows that a single day is not written as a range.
    EXPECT_NE(page.find("<h1><font color=\"#222222\">Hoops &amp; More Schedule for " + day + "</font></h1>"),
              std::string::npos)
        << page;
    // The cellspacing of 10 belongs to the index table, which a single day does not need.
    EXPECT_EQ(page.find("cellspacing=\"10\""), std::string::npos);  // no day index
    EXPECT_NE(page.find("<b><font color=\"#222222\">10:00 AM - Rec Center :: Court 1 - Women</font></b>"),
              std::string::npos);
}

// A name holding ", " is shown whole, not cut where the game's description
// joins its parts.
TEST_P(DailyScheduleTest, ANameWithACommaStaysWhole) {
    if (!Ready()) return;
    // The new name holds the separator itself; splitting the joined description at ", " would
    // leave "A" and lose the "B".
    Exec("UPDATE " + Q("qb_leagues") + " SET " + Q("league_name") + " = 'A, B' WHERE " + Q("league_name") + " = 'A'");
    Game(m_co, m_bravo, vktest::Day(2026, 3, 2), 18);
    Handshake(std::to_string(m_sport), "3/2/26", "3/2/26");
    EXPECT_TRUE(Run());
    EXPECT_NE(Page().find("<b><font color=\"#222222\">6:00 PM - Rec Center :: Court 1 - Men - A, B</font></b>"),
              std::string::npos)
        << Page();
}

// Finished must become "Yes" whether the run had nothing to do, failed early or failed halfway, so
// whoever waits for it is not left waiting.
TEST_P(DailyScheduleTest, HandshakeEndsWithFinishedInEveryCase) {
    if (!Ready()) return;
    // No sport named: nothing to do, not a failure.
    Handshake("DEFAULT", "3/2/26", "3/2/26");
    EXPECT_TRUE(Run());
    EXPECT_EQ(Finished(), "Yes");
    EXPECT_FALSE(Exists("Fall_Hoops___MoreDaily.html"));

    // A sport that does not exist: reported, no page, still finished.
    Handshake(std::to_string(m_sport + 1000), "3/2/26", "3/2/26");
    ::testing::internal::CaptureStderr();
    // The sport is looked up before a page is started, so the folder is still empty after this
    // failure.
    EXPECT_FALSE(Run());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Finished(), "Yes");
    EXPECT_TRUE(fs::is_empty(m_pages));

    // A day that is no date: reported; the page holds its frame, no games.
    run.ResetWebFailures();
    // This game lies on the valid start day. Were the bad end date ignored, it would get an h2
    // heading, so the missing heading below means something.
    Game(m_cobras, m_dingos, vktest::Day(2026, 3, 2), 18);
    Handshake(std::to_string(m_sport), "3/2/26", "next week");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Run());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"next week\" is not a date"), std::string::npos) << err;
    EXPECT_EQ(Finished(), "Yes");
    const std::string page = Page();
    // The text that is no date still goes into the title line as it was given.
    EXPECT_NE(page.find("Schedule for 3/2/26 - next week</font></h1>"), std::string::npos);
    EXPECT_EQ(page.find("<h2>"), std::string::npos);
    // The closing tag shows that the page is completed and not broken off at the error.
    EXPECT_NE(page.find("</html>"), std::string::npos);
}

// TEST_P cases run once they are instantiated; this line supplies the engines.
VK_INSTANTIATE_DB_TEST(DailyScheduleTest);

}  // namespace
