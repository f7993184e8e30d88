// The division page: a whole page compared with one written by hand for a
// tiny league (two teams, three games), the list schedule and its grouping
// options, and the rules of the standings (low sportsmanship, no-show
// limit, manual order).
#include <gtest/gtest.h>

#include <string>

#include "web/DivisionPages.h"
#include "tests/web/LeaguesTestSupport.h"
#include "data/Options.h"
#include "web/Standings.h"

namespace {

// Drops every '\r', so "a\r\nb" becomes "a\nb" and a page can be compared with the raw string
// literals here, whose lines end in '\n' alone. The line endings themselves are lost by this,
// which is why the grid test looks at the unstripped page as well.
std::string WithoutCarriageReturns(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// September 2026 begins on a Tuesday, so Day(7), Day(14) and Day(21) are all Mondays. That agrees
// with the division's day of play and with the "Mon" cells of the list schedule.
COleDateTime Day(int nDay) { return COleDateTime(2026, 9, nDay, 0, 0, 0); }
// 1899-12-30 is day zero of COleDateTime, so the value is a bare time of day: Time(18, 0) is 0.75.
COleDateTime Time(int nHour, int nMinute) { return COleDateTime(1899, 12, 30, nHour, nMinute, 0); }

// Each test starts from the league that SetUp stores, changes objects or rows as it needs, writes
// a page with CreateDivisionPage and reads the file back. The members are copies of stored rows,
// so a change to one must also be stored with Update or UpdateTeam.
class DivisionPageTest : public vktest::LeaguesWebTest {
protected:
    // The order matters: the sport needs the term, the division needs league and day, and the
    // games need both teams and the playing area. A failed ASSERT leaves only the function it
    // stands in.
    void SetUp() override {
        LeaguesWebTest::SetUp();
        // When Ready() is false nothing below runs, and the members keep their defaults.
        if (!Ready()) return;
        // The sort decides what one page covers. Here it is a single division; tests that want a
        // league's or the whole sport's divisions change it before they write.
        run.settings.sort = VK_SORT_DIVISION;
        term = AddTerm("Fall 2026");
        sport = AddSport(term, "Soccer", true);
        // These are the stored names of the columns. The page heads the last three with W, L and
        // S.R., and shows the columns in this order.
        SetColumns(sport, {"Team Name", "Wins", "Losses", "Sportsmanship"});
        // The sport menu loads them before its division pages.
        ASSERT_TRUE(run.LoadStandingsColumnHeaders(sport));
        league = AddLeague(sport, "Open");
        monday = AddDay(sport, "Monday");
        gold = AddDivision(league, monday, "Gold", true);
        std::vector<CQBTeam> teams = Teams(gold);
        // The lines below index teams[0] and teams[1], so any other count has to stop here.
        ASSERT_EQ(teams.size(), 2u);
        first = teams[0];
        // The name holds a tag, an ampersand and quotes, so any place on the page that prints it
        // unescaped breaks a comparison. Escaped it reads &lt;b&gt;A&amp;B
        // &quot;Co&quot;&lt;/b&gt;.
        first.SetTeamName("<b>A&B \"Co\"</b>");
        first.SetGames(2);
        first.SetWins(1);
        first.SetSportsmanshipAverage(4.5);
        UpdateTeam(first);
        second = teams[1];
        second.SetTeamName("Hawks");
        second.SetGames(2);
        second.SetLosses(1);
        second.SetSportsmanshipAverage(2.5);  // below the sport's 3.0
        UpdateTeam(second);
        area = AddArea("North Park", "Field 1");

        // A home win, a rain-out, a game still to play.
        AddGame(Game(0, 1, first, second, Day(7), Time(18, 0), true, "3-1", 3, 1, 4.5, 2.5));
        // A rain-out is stored as played, with the reason in the result text. The zero scores and
        // ratings must not reach the page: the grid shows "Game Canceled" and the rating table
        // "CNCL".
        AddGame(Game(1, 2, second, first, Day(14), Time(18, 0), true, "Rain Out", 0, 0, 0.0, 0.0));
        // Not played, so the zeros here are not results either. The grid shows the teams without
        // scores, the list schedule and the rating table show "-".
        AddGame(Game(2, 3, first, second, Day(21), Time(19, 30), false, "", 0, 0, 0.0, 0.0));
    }

    // Only builds the game; the caller stores it with AddGame. Sets count from 0 while the page
    // counts weeks from 1, so set 0 appears under "Wk 1". The teams must already have their IDs,
    // and the member area must be set.
    CQBGame Game(int nSet, int nNumber, const CQBTeam& home, const CQBTeam& away, COleDateTime day,
                 COleDateTime start, bool bPlayed, const char* result, int nHome, int nAway, double dHomeRating,
                 double dAwayRating) {
        CQBGame g;
        g.SetGameSet(nSet);
        g.SetGameNumber(nNumber);
        // The home team's number comes first, so the second game of SetUp has the two numbers the
        // other way round.
        g.SetMatchUp(CString::Sprintf("%d-%d", home.GetTeamNumber(), away.GetTeamNumber()));
        g.SetHomeTeamID(home.GetID());
        g.SetAwayTeamID(away.GetID());
        // Date and start are separate values: this one is midnight of the day, the next a time on
        // the zero date.
        g.SetGameTime(day);
        g.SetStartTime(start);
        g.SetPlayingAreaID(area);
        g.SetPlayed(bPlayed);
        g.SetResult(result);
        g.SetHomeScore(nHome);
        g.SetAwayScore(nAway);
        g.SetHomeSportsmanship(dHomeRating);
        g.SetAwaySportsmanship(dAwayRating);
        return g;
    }

    // With the division sort gold alone selects the content, so day of play and league are passed
    // empty. The result only tells how the writing went; GoldPage() reads the text.
    WebResult WriteGoldPage() { return CreateDivisionPage(run, term, sport, gold, CQBDayOfPlay(), CQBLeague()); }
    // The file name is made of term, sport and division, with the blank turned into an underscore:
    // "Fall 2026", "Soccer" and "Gold". It reads whatever was written last, so WriteGoldPage()
    // must come first.
    std::string GoldPage() { return WithoutCarriageReturns(Page("Fall_2026_SoccerGold.html")); }

    // Changes both the member handed to CreateDivisionPage and its stored row, so the two agree.
    // Type 0 gives the grid and 1 the list. Leaving out the second argument switches manual order
    // off again.
    void SetGold(int nScheduleType, bool bManualSort = false) {
        CQBDivisions divisions(run.WebDatabase());
        gold.SetScheduleType(nScheduleType);
        gold.SetManualSort(bManualSort);
        // A failed ASSERT returns from this helper but not from the test that called it.
        ASSERT_TRUE(divisions.Update(&gold)) << divisions.GetLastError().str();
    }

    CTerm term;
    CQBSport sport;
    CQBLeague league;
    CQBDayOfPlay monday;
    // Passed to CreateDivisionPage by WriteGoldPage(), so tests change this object and then store
    // it.
    CQBDivision gold;
    CQBTeam first, second;
    // Stays -1 until SetUp adds the field; Game() puts it into each game it builds.
    long area = -1;
};

// Written by hand from the page's rules, not copied from the program.
const char* const kGoldGridPage = R"(<html>

<head>
<meta http-equiv="Content-Language" content="en-us">
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<meta name="GENERATOR" content="Vellkamp">
<title>Campus &lt;Rec&gt;</title>
</head>

<body bgcolor="#FFFFFF" link="#0000FF" vlink="#800080" alink="#FF0000">

<center>
<h1><font color="#000080">Soccer Standings and Schedules<br></font></h1>
<table border="1" cellpadding="0" cellspacing="10">
  <tr bgcolor="#FFFFFF">
    <td align="center" bgcolor="#FFFFFF"><a href="#Gold"><font color="#000080">Gold</font></a></td>
  </tr>
</table>
<hr color="#000080">
<center>
<a name="Gold"></a>
<h2><font color="#000080">Division - Gold<br>Day of Play - Monday<br>League - Open</font></h2>
<h3><font color="#000080">Standings</font></h3>
<table border="1" width="100%">
  <tr bgcolor="#000080">
    <td align="left"><font color="#FFFFFF">Team Name</font></td>
    <td align="center"><font color="#FFFFFF">W</font></td>
    <td align="center"><font color="#FFFFFF">L</font></td>
    <td align="center"><font color="#FFFFFF">S.R.</font></td>
  </tr>
  <tr bgcolor="#C0C0C0">
    <td align="left"><font color="#000000">&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;</font></td>
    <td align="center"><font color="#000000">1</font></td>
    <td align="center"><font color="#000000">0</font></td>
    <td align="center"><font color="#000000">4.50</font></td>
  </tr>
  <tr bgcolor="#FFFFFF">
    <td align="left"><strong><font color="#000080">Hawks</font></strong></td>
    <td align="center"><font color="#000080">0</font></td>
    <td align="center"><font color="#000080">1</font></td>
    <td align="center"><b><font color="#000080">2.50</font></b></td>
  </tr>
</table>
<h3><font color="#000080">Schedule</font></h3>
<table border="1" width="100%">
  <tr bgcolor="#000080">
    <td align="center"><font color="#FFFFFF">Date</font></td>
    <td align="center"><font color="#FFFFFF">Time</font></td>
    <td align="center"><font color="#FFFFFF">North Park :: Field 1</font></td>
  </tr>
  <tr bgcolor="#C0C0C0">
    <td align="center"><font color="#000000">09/07/2026</font></td>
    <td align="center"><font color="#000000">6:00 PM</font></td>
    <td align="center"><font color="#000000"><i><b>&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt; (3)</b></i> vs. Hawks (1)</font></td>
  </tr>
  <tr bgcolor="#FFFFFF">
    <td align="center"><font color="#000080">09/14/2026</font></td>
    <td align="center"><font color="#000080">6:00 PM</font></td>
    <td align="center">Game Canceled</td>
  </tr>
  <tr bgcolor="#C0C0C0">
    <td align="center"><font color="#000000">09/21/2026</font></td>
    <td align="center"><font color="#000000">7:30 PM</font></td>
    <td align="center"><font color="#000000">&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt; vs. Hawks</font></td>
  </tr>
</table>
<h3><font color="#000080">Sportsmanship</font></h3>
<table border="1" width="100%">
  <tr bgcolor="#000080">
    <td align="center"><font color="#FFFFFF">Team</font></td>
    <td align="center"><font color="#FFFFFF">Wk 1</font></td>
    <td align="center"><font color="#FFFFFF">Wk 2</font></td>
    <td align="center"><font color="#FFFFFF">Wk 3</font></td>
  </tr>
  <tr bgcolor="#C0C0C0">
    <td align="center"><font color="#000000">&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;</font></td>
    <td align="center"><font color="#000000">4.50</font></td>
    <td align="center"><font color="#000000">CNCL</font></td>
    <td align="center"><font color="#000000">-</font></td>
  </tr>
  <tr bgcolor="#FFFFFF">
    <td align="center"><font color="#000080">Hawks</font></td>
    <td align="center"><font color="#000080">2.50</font></td>
    <td align="center"><font color="#000080">CNCL</font></td>
    <td align="center"><font color="#000080">-</font></td>
  </tr>
</table>
</center>
</center>
<hr color="#000080">
<p align="right">
<font color="#000080">Contact: Pat Lee</font>
<br>
<font color="#000080">Email: <a href="mailto:rec@example.edu">rec@example.edu</a></font>
<br>
</p>
</body>

</html>)";

TEST_P(DivisionPageTest, GridPageAsWrittenByHand) {
    ASSERT_EQ(WriteGoldPage(), WebResult::Written);
    const std::string page = GoldPage();
    // The one comparison covers several rules at once. Hawks, rated 2.50, has both name and rating
    // in bold; the winner of game 1 is bold and italic with the score in brackets; and rows
    // alternate between black on grey and blue on white, starting with grey in each table.
    EXPECT_EQ(page, kGoldGridPage);
    EXPECT_EQ(vktest::CheckHtmlFolder(m_pages), std::vector<std::string>());
    EXPECT_EQ(run.WebFailureCount(), 0);
    // Every line of the file ends CR LF.
    const std::string raw = Page("Fall_2026_SoccerGold.html");
    // The first '\n' must sit one place after the first '\r'. In a text without any line break the
    // left side is npos and the right side wraps to 0, so this fails, whereas the loop below would
    // simply have nothing to check.
    EXPECT_EQ(raw.find("\n"), raw.find("\r\n") + 1);
    // Goes through the remaining line breaks too, since the check above covers the first one only.
    for (size_t at = raw.find('\n'); at != std::string::npos; at = raw.find('\n', at + 1)) ASSERT_EQ(raw[at - 1], '\r');
}

// The list schedule of the same games, by hand: grouped by game set (no
// option row, or "Sort Division" 0), by date (1), or not at all (2).
const char* const kListHead = R"(<h3><font color="#000080">Schedule</font></h3>
<table border="1" width="100%">
  <tr bgcolor="#000080">
    <td align="center"><font color="#FFFFFF">Date</font></td>
    <td align="center"><font color="#FFFFFF">Day</font></td>
    <td align="center"><font color="#FFFFFF">Time</font></td>
    <td align="center"><font color="#FFFFFF">Location</font></td>
    <td align="center"><font color="#FFFFFF">Home</font></td>
    <td align="center"><font color="#FFFFFF">Scr.</font></td>
    <td align="center"><font color="#FFFFFF">S.R.</font></td>
    <td align="center"><font color="#FFFFFF">Away</font></td>
    <td align="center"><font color="#FFFFFF">Scr.</font></td>
    <td align="center"><font color="#FFFFFF">S.R.</font></td>
  </tr>
)";
// The empty row that opens a group. It spans ten columns, as many as kListHead has headings, and
// the row colours start again with grey after it.
const char* const kSeparator = R"(  <tr bgcolor="#FFFFFF">
    <td colspan="10">&nbsp;</td>
  </tr>
)";
// "Light" means the grey row. Each game has one, because a game that opens a group is always grey;
// Darkened() makes the other colouring.
const char* const kListGame1Light = R"(  <tr bgcolor="#C0C0C0">
    <td align="center"><font color="#000000">09/07/2026</font></td>
    <td align="center"><font color="#000000">Mon</font></td>
    <td align="center"><font color="#000000">6:00 PM</font></td>
    <td align="center"><font color="#000000">North Park :: Field 1</font></td>
    <td align="center"><font color="#000000">&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;</font></td>
    <td align="center"><font color="#000000">3</font></td>
    <td align="center"><font color="#000000">4.50</font></td>
    <td align="center"><font color="#000000">Hawks</font></td>
    <td align="center"><font color="#000000">1</font></td>
    <td align="center"><font color="#000000">2.50</font></td>
  </tr>
)";
// Hawks is the home team here, so the names change sides. All four score and rating cells read
// CNCL instead of the stored zeros.
const char* const kListGame2Light = R"(  <tr bgcolor="#C0C0C0">
    <td align="center"><font color="#000000">09/14/2026</font></td>
    <td align="center"><font color="#000000">Mon</font></td>
    <td align="center"><font color="#000000">6:00 PM</font></td>
    <td align="center"><font color="#000000">North Park :: Field 1</font></td>
    <td align="center"><font color="#000000">Hawks</font></td>
    <td align="center"><font color="#000000">CNCL</font></td>
    <td align="center"><font color="#000000">CNCL</font></td>
    <td align="center"><font color="#000000">&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;</font></td>
    <td align="center"><font color="#000000">CNCL</font></td>
    <td align="center"><font color="#000000">CNCL</font></td>
  </tr>
)";
// Scores and ratings of a game still to play are dashes, so a stored 0 cannot be taken for a
// result.
const char* const kListGame3Light = R"(  <tr bgcolor="#C0C0C0">
    <td align="center"><font color="#000000">09/21/2026</font></td>
    <td align="center"><font color="#000000">Mon</font></td>
    <td align="center"><font color="#000000">7:30 PM</font></td>
    <td align="center"><font color="#000000">North Park :: Field 1</font></td>
    <td align="center"><font color="#000000">&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;</font></td>
    <td align="center"><font color="#000000">-</font></td>
    <td align="center"><font color="#000000">-</font></td>
    <td align="center"><font color="#000000">Hawks</font></td>
    <td align="center"><font color="#000000">-</font></td>
    <td align="center"><font color="#000000">-</font></td>
  </tr>
)";

// Game rows 2 and 3 without a separator before them are the dark rows.
std::string Darkened(std::string row) {
    // The first pair spells out its type because the compiler cannot deduce one from bare braces;
    // the second then takes the same type. No new colour equals an old one still to be replaced,
    // so the order of the two does not matter.
    for (auto [from, to] : {std::pair<std::string, std::string>{"#C0C0C0", "#FFFFFF"}, {"#000000", "#000080"}}) {
        // The search goes on behind the text just put in, so replaced text is not looked at again.
        for (size_t at = row.find(from); at != std::string::npos; at = row.find(from, at + to.size()))
            row.replace(at, from.size(), to);
    }
    return row;
}

// Writes the same page once for each value of the option and compares only the schedule part. The
// games stay as they are, so any difference between the tables comes from the grouping.
TEST_P(DivisionPageTest, ListScheduleGroupedAsTheSortDivisionOptionSays) {
    SetGold(1);
    // The list page goes straight from the schedule to the end of the division. The rating table
    // of the grid page is not there, since the list has its own S.R. columns.
    const std::string tail = "</table>\n</center>\n</center>\n";
    struct Case {
        const char* option;  // nullptr: no option row
        std::string table;
    };
    // The three games are in sets 0, 1 and 2, so each group holds one game, and each game follows
    // a separator and is grey.
    const std::string bySet = std::string(kListHead) + kSeparator + kListGame1Light + kSeparator + kListGame2Light +
                              kSeparator + kListGame3Light + tail;
    // The case without an option must stay first: later cases store "Sort Division", and nothing
    // here removes it again. The last case has no separators, so its rows simply alternate: grey,
    // white, grey.
    const Case cases[] = {
        {nullptr, bySet},
        {"0", bySet},
        // Dates differ game by game here, so each date is its own group.
        {"1", bySet},
        {"2", std::string(kListHead) + kListGame1Light + Darkened(kListGame2Light) + kListGame3Light + tail},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as all four share the checks below.
        SCOPED_TRACE(c.option ? c.option : "no option row");
        if (c.option) {
            CQBOptions options(run.WebDatabase());
            ASSERT_TRUE(options.SetOption("Sort Division", c.option)) << options.GetLastError().str();
        }
        ASSERT_EQ(WriteGoldPage(), WebResult::Written);
        const std::string page = GoldPage();
        const size_t at = page.find("<h3><font color=\"#000080\">Schedule</font></h3>");
        ASSERT_NE(at, std::string::npos);
        // The search for the rule starts at the heading because another <hr> stands above the
        // division. What is cut out runs from the heading up to the footer's rule, so anything
        // extra after the table shows as a difference.
        EXPECT_EQ(page.substr(at, page.find("<hr", at) - at), c.table);
        EXPECT_EQ(vktest::HtmlProblems(page), std::vector<std::string>());
    }
    EXPECT_EQ(run.WebFailureCount(), 0);
}

// Turns the order of the grid test round and gives each team a different mark, so that the bold
// name and the bold rating are seen apart.
TEST_P(DivisionPageTest, StandingsMarksAndOrder) {
    // Manual order: by place, whatever the sport's order says.
    second.SetPlace(1);
    // The team with the win gets the second place, so Hawks can only come first through the manual
    // order.
    first.SetPlace(2);
    // A team without a rating: a bold "-", not marked; a team at the sport's
    // no-show limit: marked.
    second.SetSportsmanshipAverage(kQBNoSportsmanship);
    // Two no-shows against a limit of two: reaching the limit is enough, it need not be passed.
    first.SetNoShows(2);
    UpdateTeam(first);
    UpdateTeam(second);
    CQBSports sports(run.WebDatabase());
    // The limit consists of a switch and a count, and both are stored with the sport before the
    // page is written.
    sport.SetNoShowLimit(true);
    sport.SetNoShowCount(2);
    ASSERT_TRUE(sports.Update(&sport)) << sports.GetLastError().str();
    SetGold(0, true);

    ASSERT_EQ(WriteGoldPage(), WebResult::Written);
    const std::string page = GoldPage();
    // Hawks now has a plain name and a bold "-". The other team has a bold name for its no-shows,
    // but its 4.50 stays plain. In the grid test the low rating made both bold for the same team.
    EXPECT_NE(page.find(R"(  <tr bgcolor="#C0C0C0">
    <td align="left"><font color="#000000">Hawks</font></td>
    <td align="center"><font color="#000000">0</font></td>
    <td align="center"><font color="#000000">1</font></td>
    <td align="center"><b><font color="#000000">-</font></b></td>
  </tr>
  <tr bgcolor="#FFFFFF">
    <td align="left"><strong><font color="#000080">&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;</font></strong></td>
    <td align="center"><font color="#000080">1</font></td>
    <td align="center"><font color="#000080">0</font></td>
    <td align="center"><font color="#000080">4.50</font></td>
  </tr>
</table>)"),
              std::string::npos)
        << page;
    EXPECT_EQ(vktest::HtmlProblems(page), std::vector<std::string>());
}

// The first half expects a page with a message, the second half no page at all. The difference is
// whether the division was asked for by itself or through its league.
TEST_P(DivisionPageTest, UnscheduledDivisionAndNoDivision) {
    CQBDivisions divisions(run.WebDatabase());
    gold.SetScheduled(false);
    ASSERT_TRUE(divisions.Update(&gold)) << divisions.GetLastError().str();
    ASSERT_EQ(WriteGoldPage(), WebResult::Written);
    const std::string page = GoldPage();
    // The closing tag is part of the search text, so nothing may stand between the message and the
    // end of the division.
    EXPECT_NE(page.find("<font color=\"#000080\">Schedule has not been created for this division.</font>\n</center>"),
              std::string::npos);
    EXPECT_EQ(page.find("Sportsmanship</font></h3>"), std::string::npos);

    // No division selected: no file, nothing failed.
    const auto before = PageFiles();
    // This division is never stored and has only a name, which is not enough to select it.
    CQBDivision missing;
    missing.SetDivisionName("Missing");
    EXPECT_EQ(CreateDivisionPage(run, term, sport, missing, CQBDayOfPlay(), CQBLeague()), WebResult::Empty);
    // Gold is the league's one division and is unscheduled, so the page would have no content.
    // Asked for directly, the same division gave a written page above.
    run.settings.sort = VK_SORT_LEAGUE;  // every division of the league unscheduled
    EXPECT_EQ(CreateDivisionPage(run, term, sport, CQBDivision(), CQBDayOfPlay(), league), WebResult::Empty);
    EXPECT_EQ(PageFiles(), before);
    // Empty is an outcome of its own and must not count as a failure.
    EXPECT_EQ(run.WebFailureCount(), 0);
}

TEST_P(DivisionPageTest, GridColumnsByTimeAndIndexRowsOfFour) {
    // Setting other than 0: the columns are start times, each row starts
    // with the set's first playing area.
    CQBDivisions divisions(run.WebDatabase());
    // With this setting the second heading is "Area" instead of "Time".
    gold.SetSetting(1);
    ASSERT_TRUE(divisions.Update(&gold)) << divisions.GetLastError().str();
    ASSERT_EQ(WriteGoldPage(), WebResult::Written);
    std::string page = GoldPage();
    // The heading row ends right after 6:00 PM, so the 7:30 PM start of the third game gets no
    // column: only the first week's times make columns.
    EXPECT_NE(page.find(R"(    <td align="center"><font color="#FFFFFF">Date</font></td>
    <td align="center"><font color="#FFFFFF">Area</font></td>
    <td align="center"><font color="#FFFFFF">6:00 PM</font></td>
  </tr>
  <tr bgcolor="#C0C0C0">
    <td align="center"><font color="#000000">09/07/2026</font></td>
    <td align="center"><font color="#000000">North Park :: Field 1</font></td>
)"),
              std::string::npos)
        << page;

    // Five divisions on one page: an index row of four, then one of one.
    for (const char* name : {"Amber", "Cyan", "Jade", "Ruby"}) AddDivision(league, monday, name, true);
    // The page now covers the whole sport, so division, day and league are all passed empty, and
    // the file name ends in "Leagues" instead of a division's name.
    run.settings.sort = VK_SORT_SPORT;
    ASSERT_EQ(CreateDivisionPage(run, term, sport, CQBDivision(), CQBDayOfPlay(), CQBLeague()), WebResult::Written);
    page = WithoutCarriageReturns(Page("Fall_2026_SoccerLeagues.html"));
    // The index is told from the other tables by its border, padding and spacing; standings and
    // schedules use width="100%".
    const size_t start = page.find("<table border=\"1\" cellpadding=\"0\" cellspacing=\"10\">");
    ASSERT_NE(start, std::string::npos);
    const std::string index = page.substr(start, page.find("</table>", start) - start);
    std::vector<int> cellsPerRow;
    // Counts the cells row by row. Each row is cut off at its own </tr>, so the cells of the next
    // row are not counted with it.
    for (size_t at = index.find("<tr"); at != std::string::npos; at = index.find("<tr", at + 1)) {
        const std::string row = index.substr(at, index.find("</tr>", at) - at);
        int cells = 0;
        for (size_t c = row.find("<td"); c != std::string::npos; c = row.find("<td", c + 1)) ++cells;
        cellsPerRow.push_back(cells);
    }
    EXPECT_EQ(cellsPerRow, (std::vector<int>{4, 1}));
    // Each division needs its anchor, as the index links to it by name.
    for (const char* name : {"Amber", "Cyan", "Gold", "Jade", "Ruby"})
        EXPECT_NE(page.find(std::string("<a name=\"") + name + "\"></a>"), std::string::npos) << name;
    EXPECT_EQ(vktest::CheckHtmlFolder(m_pages), std::vector<std::string>());
}

TEST_P(DivisionPageTest, GridCellsNameTheTimeOrAreaTheirHeadingsDoNotTell) {
    // Gold's week 1 at 6, 7 and 8 PM on one field; week 2 all at 6 PM;
    // week 3 at 6 PM, the last game on another field.
    Exec("DELETE FROM " + Q("qb_games"));
    const long south = AddArea("South Park", "Field 2", "S");
    // One line for each week, one column for each game of the week.
    const int hours[3][3] = {{18, 19, 20}, {18, 18, 18}, {18, 18, 18}};
    for (int set = 0; set < 3; ++set)
        for (int g = 0; g < 3; ++g) {
            // The sets fall on the 7th, 14th and 21st, and game numbers begin again at 1 in each.
            // None is played, so a cell holds only the teams and perhaps a label.
            CQBGame game = Game(set, g + 1, first, second, Day(7 + 7 * set), Time(hours[set][g], 0), false, "", 0, 0,
                                0.0, 0.0);
            // Game() always uses the member area, so the one game on the other field is moved
            // afterwards.
            if (set == 2 && g == 2) game.SetPlayingAreaID(south);
            AddGame(game);
        }
    // The end of every game cell, from the text after the opening font tag to </td>. The two
    // helpers below put the start in front of it.
    const std::string teams = "&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt; vs. Hawks</font></td>";
    // Returns the game cells of the row with the given date, one to a line. The two nested
    // searches step over the date cell and the time or area cell; a row of date, area, A, B and C
    // gives "A\nB\nC\n". The 5 is the length of "</td>". The date must first occur on the page in
    // that row.
    auto cells = [&](const std::string& page, const std::string& day) {
        const size_t row = page.find(day);
        std::string found;
        for (size_t at = page.find("<td", page.find("</td>", page.find("</td>", row) + 1));
             at != std::string::npos && at < page.find("</tr>", row); at = page.find("<td", at + 1))
            found += page.substr(at, page.find("</td>", at) + 5 - at) + "\n";
        return found;
    };
    // A cell with a label: the label, a line break, then the teams in a font tag of their own.
    auto own = [&](const char* colour, const std::string& label) {
        return std::string("<td align=\"center\"><font color=\"") + colour + "\">" + label + "</font><br><font color=\"" +
               colour + "\">" + teams + "\n";
    };
    auto none = [&](const char* colour) { return std::string("<td align=\"center\"><font color=\"") + colour + "\">" + teams + "\n"; };

    // Setting 0: the columns are areas; the rows start at a time.
    ASSERT_EQ(WriteGoldPage(), WebResult::Written);
    std::string page = GoldPage();
    // All three games share one field but start at different times, so each cell names its time,
    // the 6 PM one included.
    EXPECT_EQ(cells(page, "09/07/2026"), own("#000000", "6:00 PM") + own("#000000", "7:00 PM") + own("#000000", "8:00 PM"))
        << page;
    EXPECT_EQ(cells(page, "09/14/2026"), none("#000080") + none("#000080") + none("#000080"));
    // The time is common to the week, so only the area is named, and only for the game that is not
    // on the usual field.
    EXPECT_EQ(cells(page, "09/21/2026"), none("#000000") + none("#000000") + own("#000000", "South Park :: Field 2"));

    // Setting 1: the columns are the first week's times; the rows are on an
    // area.
    CQBDivisions divisions(run.WebDatabase());
    // The games stay the same; only the meaning of the columns changes, and the same file is
    // written again.
    gold.SetSetting(1);
    ASSERT_TRUE(divisions.Update(&gold)) << divisions.GetLastError().str();
    ASSERT_EQ(WriteGoldPage(), WebResult::Written);
    page = GoldPage();
    EXPECT_EQ(cells(page, "09/07/2026"), none("#000000") + none("#000000") + none("#000000")) << page;
    // The columns stay at 6, 7 and 8 PM while all games start at 6. The first cell fits its
    // heading; the other two stand under 7 and 8 PM and must name their time.
    EXPECT_EQ(cells(page, "09/14/2026"), none("#000080") + own("#000080", "6:00 PM") + own("#000080", "6:00 PM"));
    // The week uses two fields, so all three cells name the area. The second and third also stand
    // under the wrong time, so they carry both, time first.
    EXPECT_EQ(cells(page, "09/21/2026"),
              own("#000000", "North Park :: Field 1") + own("#000000", "6:00 PM - North Park :: Field 1") +
                  own("#000000", "6:00 PM - South Park :: Field 2"));
    EXPECT_EQ(vktest::CheckHtmlFolder(m_pages), std::vector<std::string>());
}

TEST_P(DivisionPageTest, PageThatCannotBeWrittenFails) {
    // Neither of the two folders is there, so the file cannot be created. Unlike a page without
    // content, this must give Failed and be counted.
    run.settings.page_directory = (m_pages / "missing" / "folder").string();
    EXPECT_EQ(WriteGoldPage(), WebResult::Failed);
    EXPECT_GT(run.WebFailureCount(), 0);
}

// A TEST_P body runs only for the parameters given to its suite, so without this line none of the
// tests above would run.
VK_INSTANTIATE_DB_TEST(DivisionPageTest);

}  // namespace
