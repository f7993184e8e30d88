// The footer, the standings columns and the page-file names: everything of
// the core pages that needs no database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/web/CoreHtmlCheck.h"
#include "util/HtmlFile.h"
#include "platform/Notice.h"
#include "web/Standings.h"
#include "web/WebPageSettings.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

// Tests the small pieces the site's pages are built from, with no database behind them. Before
// each fixture test a new temporary folder becomes the page directory of the run, and notices go
// to a recording sink while the fixture lives. Footer tests write through a real page file and
// compare the text read back exactly, line ends included, while the standings and naming tests
// compare returned strings. The last test needs no fixture: it feeds short pages to the HTML
// checker and looks at the first problem found.
class CoreHtmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vk-web-core.XXXXXX";
        m_dir = mkdtemp(tmpl);
        run.settings.page_directory = m_dir.string();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::filesystem::remove_all(m_dir, ec);
    }
    // What the writing function wrote into a fresh page.
    std::string Written(const std::function<void(CHtmlFile&)>& write) {
        const std::filesystem::path path = m_dir / "page.html";
        CHtmlFile page(path.string());
        write(page);
        // Closing comes before the read, and its result is checked, so a failed write is reported
        // as such and not only as a text difference.
        EXPECT_TRUE(page.Close());
        return vktest::ReadWholeFile(path);
    }

    CWebRun run;  // the test's run
    std::filesystem::path m_dir;
    CRecordingNoticeSink m_notices;
    // Must stay declared after m_notices: it is built from that sink, and members are destroyed in
    // reverse order, so the sink outlives it.
    CScopedNoticeSink m_scoped{m_notices};
};

TEST_F(CoreHtmlTest, APageThatCannotBeCreatedIsAFailureOfTheRun) {
    const int before = run.WebFailureCount();
    // The parent folder does not exist, so the page cannot be created; FinishPage must then both
    // return false and add exactly one failure.
    CHtmlFile page((m_dir / "no-such-folder" / "y.html").string());
    EXPECT_FALSE(run.FinishPage(page));
    EXPECT_EQ(run.WebFailureCount(), before + 1);
}

TEST_F(CoreHtmlTest, FooterLinesAndTheHomePageLink) {
    CWebPageSettings& s = run.settings;
    s.standings_font = "#000000";
    s.contact_name = "Pat <Lee>";
    s.email_address = "rec@example.org";
    struct Case {
        const char* homePage;
        const char* homeLine;  // "" for none
    };
    const Case cases[] = {
        {"", ""},
        {"www.example.org",
         "<font color=\"#000000\"><a href=\"http://www.example.org\" target=\"_parent\">www.example.org</a></font>"},
        {"https://rec.example.org/a&b",
         "<font color=\"#000000\"><a href=\"https://rec.example.org/a&amp;b\" "
         "target=\"_parent\">https://rec.example.org/a&amp;b</a></font>"},
        {"javascript:alert(1)", "<font color=\"#000000\">javascript:alert(1)</font>"},
    };
    for (const Case& c : cases) {
        s.home_page = c.homePage;
        std::string expected =
            "<p align=\"right\">\r\n<font color=\"#000000\">Contact: Pat &lt;Lee&gt;</font>\r\n<br>\r\n"
            "<font color=\"#000000\">Email: <a href=\"mailto:rec@example.org\">rec@example.org</a></font>\r\n<br>\r\n";
        // An empty home page drops the line break along with the line, so the footer then ends
        // after the email.
        if (*c.homeLine) expected += std::string(c.homeLine) + "\r\n<br>\r\n";
        expected += "</p>\r\n";
        EXPECT_EQ(Written([&](CHtmlFile& f) { WritePageFooter(run, f); }), expected) << c.homePage;
    }
}

TEST_F(CoreHtmlTest, StandingsColumnAlignmentsAndHeadings) {
    EXPECT_EQ(StandingsColumnAlignment("Team Name"), "left");
    EXPECT_EQ(StandingsColumnAlignment("Team Number"), "center");
    // The non-breaking space entity passes through unescaped; other markup in a heading is shown
    // as text.
    EXPECT_EQ(StandingsHeadingHtml("&nbsp;"), "&nbsp;");
    EXPECT_EQ(StandingsHeadingHtml("<i>Pins</i>"), "&lt;i&gt;Pins&lt;/i&gt;");
}

TEST_F(CoreHtmlTest, StandingsCellValues) {
    CQBTeam team;
    team.SetTeamName("<b>A&B</b>");
    // The numbers differ from one another, so a cell filled from the wrong field cannot pass by
    // chance.
    team.SetTeamNumber(7);
    team.SetGames(3);
    team.SetOffense(11);
    team.SetPointsScored(42);
    team.SetDefense(5);
    team.SetPointsAllowed(17);
    team.SetWinningPercentage(0.6666);
    team.SetRatingAverage(3.14159);
    team.SetSportsmanshipAverage(4.5);
    // Blanks in a label matter: "Games Won" with one blank shows the offense, 11, and with two
    // blanks the points scored, 42. Percentages round to three decimals (0.6666 gives 0.667),
    // averages to two (3.14159 gives 3.14). Unknown labels give a dash.
    const std::pair<const char*, const char*> cells[] = {
        {"Team #", "7"}, {"Team Name", "&lt;b&gt;A&amp;B&lt;/b&gt;"}, {"Color", "Red &amp; Blue"},
        {"Games Won", "11"}, {"Games  Won", "42"}, {"Games Lost", "5"}, {"Games  Lost", "17"},
        {"Points", "11"}, {"Runs For", "42"}, {"%", "0.667"}, {"Rating Score", "3.14"}, {"S.R.", "4.50"},
        {"&nbsp;", "-"}, {"Something else", "-"},
    };
    for (const auto& [label, value] : cells)
        EXPECT_EQ(StandingsCellText(label, team, "#000", "Red & Blue"),
                  std::string("<font color=\"#000\">") + value + "</font>")
            << label;
    team.SetSportsmanshipAverage(-654.58);
    EXPECT_EQ(StandingsCellText("S.R.", team, "#000", ""), "<font color=\"#000\">-</font>");
    // The optional last argument takes the place of the team number, so the cell shows W1 and not
    // 7.
    const CString seed = "W1";
    EXPECT_EQ(StandingsCellText("Team #", team, "#000", "", &seed), "<font color=\"#000\">W1</font>");
    // No games: "-" everywhere but the number, name and colour.
    team.SetGames(0);
    EXPECT_EQ(StandingsCellText("W", team, "#000", ""), "<font color=\"#000\">-</font>");
    EXPECT_EQ(StandingsCellText("Team #", team, "#000", ""), "<font color=\"#000\">7</font>");
    EXPECT_EQ(StandingsCellText("Color", team, "#000", "Red"), "<font color=\"#000\">Red</font>");
}

TEST_F(CoreHtmlTest, PageFileNamesUseTheWebSafeForms) {
    EXPECT_EQ(run.SportPageName(-1, "Fall 2026", "Flag Football", ".html"), "Fall_2026_Flag_Football.html");
    // Dots, slashes, backslashes and colons in the names each become an underscore, so "../etc"
    // gives "___etc" and cannot lead out of the page folder. The ending is appended unchanged.
    EXPECT_EQ(run.SportPageName(-1, "../etc", "a/b\\c:d", "Leagues.html"), "___etc_a_b_c_dLeagues.html");
    EXPECT_EQ(run.PagePath("x.html"), m_dir.string() + "/x.html");
    // Eight entries let a day number from 1 (Sunday) to 7 (Saturday) serve directly as the index.
    EXPECT_EQ(WebDayNames().GetSize(), 8);
    EXPECT_EQ(WebDayNames()[1], "Sun");
    EXPECT_EQ(WebDayNames()[7], "Sat");
}

TEST_F(CoreHtmlTest, TheSortScriptIsWrittenIntoThePageFolder) {
    ASSERT_TRUE(WriteSortTableScript(run));
    const std::string script = vktest::ReadWholeFile(m_dir / "sortTable.js");
    EXPECT_NE(script.find("function initTable(id)"), std::string::npos);
    // From here the page folder is one that does not exist, and the write has to report failure.
    run.settings.page_directory = (m_dir / "missing").string();
    EXPECT_FALSE(WriteSortTableScript(run));
}

TEST_F(CoreHtmlTest, WhenASportsPagesAreDue) {
    const CString menu = (m_dir / "T_S.html").string();
    std::ofstream(menu.str()) << "x";
    const COleDateTime early(2026, 1, 1, 10, 0, 0), late(2026, 1, 2, 10, 0, 0), old(1999, 12, 31, 23, 59, 59);
    COleDateTime null;
    // A null status differs from a default COleDateTime, which is a valid date in 1899; the table
    // below has a row for each.
    null.SetStatus(COleDateTime::null);
    struct Case {
        bool create;
        COleDateTime accessed, created;
        bool menuThere, due;
    };
    // Unwanted pages are not due even when the stamps and the absent menu would call for them.
    // Otherwise a sport is due when accessed after its last creation, when a stamp is null or
    // before 2000, or when the stamps are equal and the menu page is absent.
    const Case cases[] = {
        {true, late, early, true, true},    // changed since the last pages
        {true, early, late, true, false},   // unchanged
        {true, early, early, true, false},  // equal stamps
        {true, early, early, false, true},  // equal stamps, but no menu page yet
        {true, old, late, true, true},      // a stamp before 2000
        {true, early, COleDateTime(), true, true},  // the zero date of 1899
        {true, early, null, true, true},    // no stamp at all
        {false, late, early, false, false}, // pages not wanted
    };
    for (const Case& c : cases) {
        CQBSport sport;
        sport.SetCreateSportPages(c.create);
        sport.SetLastAccessed(c.accessed);
        sport.SetLastWebCreation(c.created);
        EXPECT_EQ(SportPagesDue(sport, c.menuThere ? menu : CString((m_dir / "none.html").string())), c.due)
            << c.accessed.Format("%Y-%m-%d") << " " << c.created.Format("%Y-%m-%d") << " " << c.menuThere;
    }
}

// The checker the program tests rely on finds what it is meant to find.
TEST(CoreHtmlCheckTest, FindsMalformedPages) {
    struct Case {
        const char* html;
        const char* problem;  // part of the first problem; "" for none
    };
    // Attribute names are compared without case, and script text is not read as markup. In the
    // last two rows a span of 2 is matched by the two cells below it, while a span of 3 leaves no
    // cell starting in column 3.
    const Case cases[] = {
        {"<html><body><p>a<br>b</p></body></html>", ""},
        {"<html><b><i>x</b></i></html>", "</b> closes <i>"},
        {"<html><table><tr><td>x</td></table></html>", "</table> closes <tr>"},
        {"<html><p>x</html>", "</html> closes <p>"},
        {"<html><font color=\"a\" COLOR=\"b\">x</font></html>", "duplicate attribute color"},
        {"<html>A&B</html>", "bare &"},
        {"<html>A &amp; B &#39; &nbsp;</html>", ""},
        {"<html><a href=\"x\">y</a>", "<html> never closed"},
        {"<html><script>if (a < b && c) {}</script></html>", ""},
        {"<html><br></br></html>", "closing tag of void element br"},
        {"<html><head><title> </title></head></html>", "empty title"},
        {"<html><head><title>A</title></head></html>", ""},
        {"<table><tr><td colspan=\"2\">a</td></tr><tr><td>b</td><td>c</td></tr></table>", ""},
        {"<table><tr><td colspan=\"3\">a</td></tr><tr><td>b</td><td>c</td></tr></table>",
         "table column 3 has no cells beginning in it"},
    };
    for (const Case& c : cases) {
        const vktest::HtmlPage page = vktest::ParseHtmlPage(c.html);
        if (!*c.problem) {
            // The streamed message is evaluated only on failure, so front() is not called on an
            // empty list.
            EXPECT_TRUE(page.problems.empty()) << c.html << ": " << page.problems.front();
        } else {
            // ASSERT stops the test here, because the next line reads the first problem and needs
            // one to exist.
            ASSERT_FALSE(page.problems.empty()) << c.html;
            EXPECT_NE(page.problems.front().find(c.problem), std::string::npos) << page.problems.front();
        }
    }
}

}  // namespace
