// The bracket pages of a sport, on each engine: the pages of a tiny sport
// (two teams, a double-elimination bracket of three games and a bracket
// without teams) compared with pages written out by hand, then the rules
// around them (no brackets, a half without its partner, a failed query).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/GameRows.h"
#include "tests/web/PageFolderTest.h"
#include "data/QBBrackets.h"
#include "data/QBGames.h"
#include "web/WebPages.h"

namespace {

// ---- the expected pages, line by line (each line ends with CR LF)

std::string Page(const std::vector<std::string>& lines) {
    // CR LF goes after every element, so an empty string in the list becomes a blank line of the
    // page and an empty list gives an empty text. The last line of a page has no line end, which
    // is why kFooterAndEnd is joined on as a plain string instead of passing through here.
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// These blocks are built from one another at start-up, in the order they stand in the file, so a
// constant must stay above the ones that use it. The title and colours are the settings from
// SetUp: the company name "Campus & Rec" appears here as "Campus &amp; Rec".
const std::vector<std::string> kHead = {
    "<html>",
    "",
    "<head>",
    "<meta http-equiv=\"Content-Language\" content=\"en-us\">",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
    "<meta name=\"GENERATOR\" content=\"Vellkamp\">",
    "<title>Campus &amp; Rec</title>",
    "</head>",
    "",
    "<body bgcolor=\"#FFFFEE\" link=\"#0000FF\" vlink=\"#800080\" alink=\"#FF0000\">",
    "",
};

// The footer and the end of the page (no line end after "</html>").
const std::string kFooterAndEnd =
    "<p align=\"right\">\r\n"
    "<font color=\"#333333\">Contact: Pat &lt;Lee&gt;</font>\r\n"
    "<br>\r\n"
    "<font color=\"#333333\">Email: <a href=\"mailto:rec@example.edu\">rec@example.edu</a></font>\r\n"
    "<br>\r\n"
    "</p>\r\n"
    "</body>\r\n"
    "\r\n"
    "</html>";

// The left list is taken by value and extended, so joining to kHead leaves kHead itself unchanged
// and several pages can start from it.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Table cells: an empty one, one with a shade, one without.
const std::string E = "    <td align=\"center\">&nbsp;</td>";
// The text goes in as it is, so callers pass it already escaped. The shade is the bracket_shadow
// setting; a change in SetUp must be made here too.
std::string S(const std::string& text) { return "    <td align=\"center\" bgcolor=\"#C0C0C0\">" + text + "</td>"; }
std::string P(const std::string& text) { return "    <td align=\"center\">" + text + "</td>"; }
std::string Team(const std::string& text) { return "<font color=\"#000080\">" + text + "</font>"; }
std::string Main(const std::string& text) { return "<font color=\"#003366\">" + text + "</font>"; }
const std::string kRowStart = "  <tr bgcolor=\"#FFFFEE\">";
const std::string kRowEnd = "  </tr>";
const std::string kNbsp3 = "&nbsp;&nbsp;&nbsp;";
// The escaped form of the first team's name as the test stores it: the angle brackets, the
// ampersand and the double quotes are all replaced.
const std::string kCo = "&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;";

// A row is one opening line, nColumns empty cells and one closing line. The count must equal the
// sum of the colspans in the heading row, for the winners page 3 + 4 + 4 + 1 = 12.
std::vector<std::string> EmptyRow(int nColumns) {
    std::vector<std::string> row = {kRowStart};
    for (int i = 0; i < nColumns; ++i) row.push_back(E);
    row.push_back(kRowEnd);
    return row;
}

// The losers half is listed before the winners half although the test inserts the winners first,
// so the list does not follow the order of insertion. In file names the space, the ampersand and
// the second space of "Soft & ball" each become an underscore, giving "Soft___ball", and the
// bracket name follows the sport with nothing between them.
const std::string kIndexPage =
    Page(kHead + std::vector<std::string>{
                     "<center>",
                     "<h1><font color=\"#003366\">Soft &amp; ball Brackets</font></h1>",
                     "</center>",
                     "<hr color=\"#003366\">",
                     // No teams, no page: the name without a link.
                     "<font color=\"#003366\">&lt;i&gt;Empty&lt;/i&gt; Cup</font>",
                     "<br>",
                     "<br>",
                     "<font color=\"#003366\"><a href=\"Fall_Soft___ballSpring_Cup_LosersBracket.html\">Spring Cup "
                     "Losers</a></font>",
                     "<br>",
                     "<br>",
                     "<font color=\"#003366\"><a href=\"Fall_Soft___ballSpring_Cup_WinnersBracket.html\">Spring Cup "
                     "Winners</a></font>",
                     "<br>",
                     "<br>",
                     "<hr color=\"#003366\">",
                 }) +
    kFooterAndEnd;

// The winners half of two teams: G1 the final (row 1 to 3), G2 the first
// championship game from row 2, G3 the second one, removed: its top cells
// shaded on row 3. The champion, G2's winner, on row 3 in the last column;
// the rows below the grid's four are not drawn.
const std::string kLosersLink =
    "<a href=\"Fall_Soft___ballSpring_Cup_LosersBracket.html\">Spring Cup Losers (SCL)</a>";
// Each row fills 12 columns, in blocks of 3, 4, 4 and 1. In the third row that is Bravo's seed,
// name and score; an empty cell, G2's label, its date and a shaded cell; four shaded cells; and
// the champion. The third heading is blank because G3 is removed. G1's caption ends in the area F1
// but G2's in the bracket abbreviation SCW, though both are stored with the same area.
const std::string kWinnersPage =
    Page(kHead +
         std::vector<std::string>{
             "<center>",
             "<h1><font color=\"#003366\">Spring Cup Winners Bracket</font></h1>",
             "</center>",
             kLosersLink,
             "<hr color=\"#003366\">",
             "<table cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">",
             kRowStart,
             "    <td align=\"center\" colspan=\"3\"><font color=\"#003366\"><b>Finals</b></font></td>",
             "    <td align=\"center\" colspan=\"4\"><font color=\"#003366\"><b>Championship</b></font></td>",
             "    <td align=\"center\" colspan=\"4\">&nbsp;</td>",
             "    <td align=\"center\" colspan=\"1\"><font color=\"#003366\"><b>Champion</b></font></td>",
             kRowEnd,
         } +
         EmptyRow(12) +
         std::vector<std::string>{
             kRowStart, S(Team("(1)")), S(Team(kCo)), S(Team("3")), E, E, E, E, E, E, E, E, E, kRowEnd,
             kRowStart, P(Main("G1")), P(Main("5/4/2026" + kNbsp3 + "6:30 PM" + kNbsp3 + "F1")), S("&nbsp;"),
             S("&nbsp;"), S(Team("(1)")), S(Team(kCo)), S(Team("2")), E, E, E, E, E, kRowEnd,
             kRowStart, S(Team("(2)")), S(Team("Bravo")), S(Team("1")), E, P(Main("G2")),
             P(Main("5/11/2026" + kNbsp3 + "7:00 PM" + kNbsp3 + "SCW")), S("&nbsp;"), S("&nbsp;"), S("&nbsp;"),
             S("&nbsp;"), S("&nbsp;"), S(Team(kCo)), kRowEnd,
             "</table>",
             "<hr color=\"#003366\">",
             kLosersLink,
         }) +
    kFooterAndEnd;

// The losers half of two teams has no rounds: 68 empty rows of one column
// under the champion's heading.
std::string LosersPage() {
    // With no rounds the heading row holds just the champion's single column, so the rows below
    // are one cell wide. The link to the winners half stands both above and below the table.
    std::vector<std::string> lines =
        kHead + std::vector<std::string>{
                    "<center>",
                    "<h1><font color=\"#003366\">Spring Cup Losers Bracket</font></h1>",
                    "</center>",
                    "<a href=\"Fall_Soft___ballSpring_Cup_WinnersBracket.html\">Spring Cup Winners (SCW)</a>",
                    "<hr color=\"#003366\">",
                    "<table cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">",
                    kRowStart,
                    "    <td align=\"center\" colspan=\"1\"><font color=\"#003366\"><b>Champion</b></font></td>",
                    kRowEnd,
                };
    // Each pass adds three lines, an opening, one cell and a closing, so the empty grid comes to
    // 204 lines.
    for (int r = 0; r < 68; ++r) lines = lines + EmptyRow(1);
    lines = lines + std::vector<std::string>{
                        "</table>",
                        "<hr color=\"#003366\">",
                        "<a href=\"Fall_Soft___ballSpring_Cup_WinnersBracket.html\">Spring Cup Winners (SCW)</a>",
                    };
    return Page(lines) + kFooterAndEnd;
}

// Fixture for the tests below, run once per engine. It stores one term and one sport and keeps
// matching objects in memory; tests add their own brackets, teams and games through the helpers,
// all tied to m_sport.
class BracketPagesTest : public vktest::PageFolderTest {
protected:
    void SetUp() override {
        vktest::PageFolderTest::SetUp();
        // Returning here ends only SetUp and the test body still runs, so each test asks Ready()
        // again before it touches the database.
        if (!Ready()) return;
        // A reference, so the values land in the run that the page functions receive. They are
        // repeated literally in the expected pages above, and the names with an ampersand or angle
        // brackets must come out escaped there.
        CWebPageSettings& s = run.settings;
        s.company_name = "Campus & Rec";
        s.bracket_background = "#FFFFEE";
        s.bracket_font = "#000080";
        s.bracket_main_font = "#003366";
        s.bracket_shadow = "#C0C0C0";
        s.hyperlink = "#0000FF";
        s.visited_link = "#800080";
        s.active_link = "#FF0000";
        s.standings_font = "#333333";
        s.contact_name = "Pat <Lee>";
        s.email_address = "rec@example.edu";

        const auto k = Engine().kind;
        // Column values are pieces of SQL, so text carries its own single quotes and numbers have
        // none. The new row's id and the same name are then copied into the object by hand; the
        // two must agree, since the pages are made from the object.
        m_term.SetID(vktest::InsertRow(Db(), k, "terms", {{"term_name", "'Fall'"}}));
        m_term.SetTermName("Fall");
        // The term must be stored first, because the sport's row refers to its id.
        m_sport.SetID(vktest::InsertRow(Db(), k, "qb_sports",
                                        {{"term_id", std::to_string(m_term.GetID())}, {"sport_name", "'Soft & ball'"}}));
        m_sport.SetTermID(m_term.GetID());
        m_sport.SetSportName("Soft & ball");
    }
    // Name and abbreviation are given bare and quoted here, so they must not contain a single
    // quote. The return value is the id of the new row, needed to attach games or to load the
    // bracket again.
    long AddBracket(const char* name, const char* abbreviation, int teams, bool doubleElimination, bool losers) {
        return vktest::InsertRow(Db(), Engine().kind, "qb_brackets",
                                 {{"qb_sport_id", std::to_string(m_sport.GetID())},
                                  {"bracket_name", std::string("'") + name + "'"},
                                  {"bracket_abbreviation", std::string("'") + abbreviation + "'"},
                                  {"number_of_teams", std::to_string(teams)},
                                  {"double_elimination", doubleElimination ? "1" : "0"},
                                  {"losers_side", losers ? "1" : "0"}});
    }
    // Reads the bracket back from the database, so a page is made from stored values. The object
    // is returned as a copy because the collection ends with this function. If nothing was found
    // the expectation fails and an empty bracket is returned, instead of reading past the end.
    CQBBracket LoadBracket(long id) {
        CQBBrackets brackets(&Db());
        EXPECT_EQ(brackets.GetQBBracketByID(id, "", ""), 1);
        return brackets.GetSize() ? *brackets.GetAt(0) : CQBBracket();
    }
    // Unlike AddBracket, this takes the name as a finished SQL literal with its single quotes.
    long AddTeam(const std::string& name) {
        return vktest::InsertRow(Db(), Engine().kind, "qb_teams",
                                 {{"qb_division_id", "-1"}, {"qb_league_id", "-1"}, {"team_name", name}});
    }
    // A played game of the bracket between the two teams (home on top).
    void AddPlayedGame(long bracket, const char* label, const char* round, long home, long away, int homeScore,
                       int awayScore, const COleDateTime& day, int hour, int minute, long area) {
        // Home is always seed 1 and away seed 2, which the page shows as "(1)" and "(2)".
        CQBGame g = vktest::BracketGame(bracket, label, round);
        g.SetHomeTeamID(home);
        g.SetHomeSeed("1");
        g.SetAwayTeamID(away);
        g.SetAwaySeed("2");
        g.SetPlayed(true);
        // The result text is made from the same two numbers as the score fields, for example
        // "3-1", so they cannot disagree.
        g.SetResult(CString::Sprintf("%d-%d", homeScore, awayScore));
        g.SetHomeScore(homeScore);
        g.SetAwayScore(awayScore);
        g.SetHomeSportsmanship(4.0);
        g.SetAwaySportsmanship(4.0);
        g.SetGameTime(day);
        // Day and time of day are stored in separate fields and joined only on the page: 18 and 30
        // appear there as "6:30 PM" after the date.
        g.SetStartTime(vktest::Clock(hour, minute));
        g.SetPlayingAreaID(area);
        vktest::AddGame(Db(), g);
    }
    CTerm m_term;
    CQBSport m_sport;
};

TEST_P(BracketPagesTest, PagesOfATinySportAsWrittenByHand) {
    if (!Ready()) return;
    const auto k = Engine().kind;
    // The inner double quotes are part of the name; the single quotes only delimit the SQL
    // literal. The page must show this name as kCo.
    const long co = AddTeam("'<b>A&B \"Co\"</b>'");
    const long bravo = AddTeam("'Bravo'");
    const long area =
        vktest::InsertRow(Db(), k, "playing_areas",
                          {{"facility_id", "1"}, {"playing_area_name", "'Field 1'"}, {"area_abbreviation", "'F1'"}});
    AddBracket("<i>Empty</i> Cup", "EC", 0, false, false);
    // Only this id is kept, since all three games belong to the winners half.
    const long winners = AddBracket("Spring Cup Winners", "SCW", 2, true, false);
    AddBracket("Spring Cup Losers", "SCL", 2, false, true);
    AddPlayedGame(winners, "G1", "Finals", co, bravo, 3, 1, vktest::Day(2026, 5, 4), 18, 30, area);
    // The same team wins both games, so it is in the top slot of G2 and also in the champion's
    // cell.
    AddPlayedGame(winners, "G2", "Championship", co, bravo, 2, 0, vktest::Day(2026, 5, 11), 19, 0, area);
    // This game gets no teams, scores or time, only placeholder names. Neither "Winner G2" nor
    // "Loser G2" may appear on the expected page.
    CQBGame removed = vktest::BracketGame(winners, "G3", "Championship(2)");
    removed.SetPlayoffHomeTeamName("Winner G2");
    removed.SetPlayoffAwayTeamName("Loser G2");
    removed.SetPlayed(true);
    removed.SetResult("Removed");
    vktest::AddGame(Db(), removed);

    ::testing::internal::CaptureStdout();
    const WebResult result = CreateBracketsPage(run, m_term, m_sport);
    // Ends the capture, and does so before the expectations, so their own messages are not
    // swallowed. The console lines carry the plain names, while the pages carry the escaped ones.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, WebResult::Written);
    EXPECT_EQ(run.WebFailureCount(), 0);
    EXPECT_EQ(out,
              "Skipping Fall Soft & ball <i>Empty</i> Cup bracket : no teams\n"
              "Creating Fall Soft & ball Spring Cup Losers bracket\n"
              "Creating Fall Soft & ball Spring Cup Winners bracket\n");

    EXPECT_EQ(Read("Fall_Soft___ballBrackets.html"), kIndexPage);
    EXPECT_EQ(Read("Fall_Soft___ballSpring_Cup_WinnersBracket.html"), kWinnersPage);
    EXPECT_EQ(Read("Fall_Soft___ballSpring_Cup_LosersBracket.html"), LosersPage());
    // The name the skipped bracket's file would have had: each angle bracket, slash and space of
    // "<i>Empty</i> Cup" turned into an underscore.
    EXPECT_FALSE(Exists("Fall_Soft___ball_i_Empty__i__CupBracket.html"));
    ExpectWellFormed();
}

TEST_P(BracketPagesTest, SportWithoutBracketsGetsAnIndexWithNothingToLink) {
    if (!Ready()) return;
    // Empty is not a failure: the index page is still written and the failure count stays at zero.
    EXPECT_EQ(CreateBracketsPage(run, m_term, m_sport), WebResult::Empty);
    // With no entries between them, the two rules stand directly one after the other.
    const std::string expected = Page(kHead + std::vector<std::string>{
                                                  "<center>",
                                                  "<h1><font color=\"#003366\">Soft &amp; ball Brackets</font></h1>",
                                                  "</center>",
                                                  "<hr color=\"#003366\">",
                                                  "<hr color=\"#003366\">",
                                              }) +
                                 kFooterAndEnd;
    EXPECT_EQ(Read("Fall_Soft___ballBrackets.html"), expected);
    EXPECT_EQ(run.WebFailureCount(), 0);
}

TEST_P(BracketPagesTest, HalvesLinkOnlyToAPartnerThatHasAPage) {
    if (!Ready()) return;
    // A losers half stored without its winners half, and a winners half
    // whose losers half has no teams.
    const long orphan = AddBracket("Fall Cup Losers", "FCL", 4, false, true);
    // Four teams, unlike the two of the first test, so that the losers side has rounds to put in
    // its heading.
    const long lonely = AddBracket("Plate Winners", "PLW", 4, true, false);
    AddBracket("Plate Losers", "PLL", 0, false, true);
    ::testing::internal::CaptureStdout();
    // The two halves go through different functions, and both must report a written page.
    EXPECT_EQ(CreateBracketPage(run, "Fall", "Soft & ball", LoadBracket(orphan)), WebResult::Written);
    EXPECT_EQ(WriteBracketPage(run, "Fall", "Soft & ball", LoadBracket(lonely)), WebResult::Written);
    ::testing::internal::GetCapturedStdout();
    const std::string orphanPage = Read("Fall_Soft___ballFall_Cup_LosersBracket.html");
    const std::string lonelyPage = Read("Fall_Soft___ballPlate_WinnersBracket.html");
    // Bracket file names start with the term name, so this prefix matches a link to a partner but
    // not the mail link in the footer.
    EXPECT_EQ(orphanPage.find("<a href=\"Fall"), std::string::npos);
    EXPECT_EQ(lonelyPage.find("<a href=\"Fall"), std::string::npos);
    // The losers-side header: every round spans three columns.
    EXPECT_NE(orphanPage.find("colspan=\"3\"><font color=\"#003366\"><b>Round 2</b>"), std::string::npos);
    // The winners half's header: the championship games span four.
    EXPECT_NE(lonelyPage.find("colspan=\"4\"><font color=\"#003366\"><b>Championship (2)</b>"), std::string::npos);
    EXPECT_EQ(run.WebFailureCount(), 0);
    ExpectWellFormed();
}

TEST_P(BracketPagesTest, FailedGameQueryFailsThePage) {
    if (!Ready()) return;
    // Stored before the table is dropped. Loading the bracket still works afterwards because only
    // the games table is gone, so the failure comes from reading the games.
    const long cup = AddBracket("Cup", "CU", 4, false, false);
    Exec("DROP TABLE " + Q("qb_games"));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const WebResult result = CreateBracketPage(run, "Fall", "Soft & ball", LoadBracket(cup));
    ::testing::internal::GetCapturedStdout();
    // Both captures end before the first expectation, and the error text is printed along with the
    // last one if the message is not found.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, WebResult::Failed);
    // More than zero instead of an exact count, so the test does not depend on how many times one
    // failed query is counted.
    EXPECT_GT(run.WebFailureCount(), 0);
    EXPECT_NE(err.find("Could not read the games of the bracket Cup"), std::string::npos) << err;
    ResetDatabase();  // the next test creates the tables again
}

// Parameterised tests run only through an instantiation; this line supplies the engines as
// parameters, and without it none of the tests above would run.
VK_INSTANTIATE_DB_TEST(BracketPagesTest);

}  // namespace
