// The frame setup pane without a window: its link, logo and colour rules,
// the save of the frame columns (g_WebSettings changed only once the
// database took them), the four preview pages, and the logo choice that
// puts the new file in place before the old one goes, on the tiny sample
// campus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/core/settings/FrameSetup.h"
#include "data/QBWebSettings.h"
#include "tests/common/TestFiles.h"
#include "tests/server/core/settings/WebSettingsCampusFixture.h"

namespace fs = std::filesystem;

namespace {

// Checks CFrameSetup from its plain rules up to its effects on the database and on disk. The rule
// tests need no database: they feed tables of links, logo names and colours to the checks. The
// fixture tests then save frame columns, write preview pages and swap logo files inside the test's
// own folder, where "previews" and "site" are the two places a logo is copied to. Questions to the
// user are answered from a queue in m_notices, so answers must be queued before the call that
// asks.
TEST(FrameSetupRules, LinksAreHttpHttpsMailtoOrWww) {
    const struct {
        const char* link;
        bool ok;
    } cases[] = {{"", true},
                 {"www.example.org", true},
                 {"http://example.org/a?b=c", true},
                 {"HTTPS://example.org", true},
                 {"mailto:office@example.org", true},
                 {"javascript:alert(1)", false},
                 {" javascript:alert(1)", false},
                 {"JavaScript:alert(1)", false},
                 {"data:text/html,<script>", false},
                 {"ftp://example.org", false},
                 {"file:///etc/passwd", false},
                 {"example.org", false},
                 {"example.org/www.x", false},
                 {"http://example.org\r\nX", false}};
    for (const auto& c : cases) EXPECT_EQ(CFrameSetup::IsAllowedLink(c.link), c.ok) << c.link;
}

TEST(FrameSetupRules, LogosAreFileNamesWithoutAFolder) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"", true},           {"logo.png", true},       {"campus logo.gif", true}, {"../logo.png", false},
                 {"pages/logo.png", false}, {"\\logo.png", false}, {"..", false},           {".", false},
                 {"/etc/passwd", false},    {"logo..png", false}};
    // Two dots in a row are refused even inside a name, as in "logo..png", while a space is
    // accepted.
    for (const auto& c : cases) EXPECT_EQ(CFrameSetup::IsPlainLogoName(c.name), c.ok) << c.name;
}

TEST(FrameSetupRules, CheckNamesEveryFieldThatCannotBeSaved) {
    CQBWebSettingsValue v;
    // A value with all its fields empty passes, so empty colours, logos and links are allowed.
    EXPECT_EQ(CFrameSetup::Check(v), "");
    v.banner_font = "navy";
    v.content_hyperlink = "#12345";
    v.first_logo = "../x.png";
    v.hyperlink_two = "javascript:alert(1)";
    // A valid short colour among the bad fields: it must add no line to the message. "#12345"
    // above fails because it has five digits, neither three nor six.
    v.content_background = "#abc";
    // The whole text is compared, so the order of the lines, their wording and the line break
    // after each one are all part of the result.
    EXPECT_EQ(CFrameSetup::Check(v),
              "Font Color (Banner Frame) is not a colour: use #rrggbb, #rgb or leave it empty.\r\n"
              "Hyperlink Color (Content Frame) is not a colour: use #rrggbb, #rgb or leave it empty.\r\n"
              "First Logo must be a file name without a folder.\r\n"
              "The hyperlink of the Second Logo must begin with http://, https://, mailto: or www.\r\n");
}

// Gives each test a pages folder and an "incoming" folder under the test's folder. The helpers
// take a folder name relative to it, so a test can set up and inspect files without touching
// anything outside.
class FrameSetupTest : public vktest::WebSettingsCampusTest {
protected:
    void SetUp() override {
        WebSettingsCampusTest::SetUp();
        if (!Ready()) return;
        // PagesFolder() follows this global, so the logo copies meant for the web site land in
        // "site" beside "previews".
        g_WebSettings.page_directory = CString((m_folder->Path() / "site").string());
        fs::create_directories(m_folder->Path() / "incoming");
    }
    static CQBWebSettingsValue Changed() {
        // Begins as a copy of the globals, so columns outside the frame pane, such as the company
        // name, keep their loaded values. Every value set below passes CFrameSetup::Check.
        CQBWebSettingsValue v = g_WebSettings;
        v.first_logo = "crest.png";
        v.hyperlink_one = "www.example.org";
        v.second_logo = "";
        v.hyperlink_two = "";
        v.banner_background = "#102030";
        v.banner_font = "#fff";
        v.content_background = "";
        v.content_font = "#000000";
        v.content_hyperlink = "#0000ff";
        v.message = "Welcome & enjoy";
        return v;
    }
    fs::path File(const char* folder, const char* name, const char* text = "image") {
        fs::create_directories(m_folder->Path() / folder);
        const fs::path path = m_folder->Path() / folder / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. An existing file of that name is overwritten.
        std::ofstream(path) << text;
        return path;
    }
    std::string Read(const char* folder, const char* name) {
        return vktest::ReadWholeFile(m_folder->Path() / folder / name);
    }
    bool Exists(const char* folder, const char* name) { return fs::exists(m_folder->Path() / folder / name); }
};

TEST_P(FrameSetupTest, TheFrameColumnsAreSavedAndOnlyThenTheGlobalsTakeThem) {
    const CString company = g_WebSettings.company_name;
    CString error;
    CQBWebSettingsValue loaded = g_WebSettings;
    ASSERT_TRUE(CFrameSetup::Save(loaded, Changed(), error)) << error;
    EXPECT_EQ(g_WebSettings.first_logo, "crest.png");
    // Clears the globals and loads them again, so the checks that follow see what the database
    // stored and not what Save left in memory.
    ResetServerState();
    LoadWebSettingGlobals();
    EXPECT_EQ(g_WebSettings.first_logo, "crest.png");
    EXPECT_EQ(g_WebSettings.hyperlink_one, "www.example.org");
    EXPECT_EQ(g_WebSettings.banner_background, "#102030");
    EXPECT_EQ(g_WebSettings.content_hyperlink, "#0000ff");
    EXPECT_EQ(g_WebSettings.message, "Welcome & enjoy");
    EXPECT_EQ(g_WebSettings.company_name, company);  // the web settings pane's column, kept
    EXPECT_EQ(Count("qb_web_setting_mains"), 1);

    // Refused by the database or by the checks: the row and the globals stay.
    const std::vector<std::string> before = RowsOf({"qb_web_setting_mains"});
    const CQBWebSettingsValue globals = g_WebSettings;
    CQBWebSettingsValue other = Changed();
    other.first_logo = "other.png";
    RefuseInDatabase("qb_web_setting_mains", "UPDATE");
    // Tells a refusal by the database from one by the checks. The same variable serves both calls:
    // it is true after the first, so the second save has to set it back to false itself.
    bool fromDatabase = false;
    EXPECT_FALSE(CFrameSetup::Save(loaded, other, error, &fromDatabase));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_TRUE(fromDatabase);
    DropRefusals();
    // The refusal in the database is already dropped, so only the link check can stop this save.
    other.hyperlink_one = "javascript:alert(1)";
    EXPECT_FALSE(CFrameSetup::Save(loaded, other, error, &fromDatabase));
    EXPECT_FALSE(fromDatabase);
    EXPECT_EQ(RowsOf({"qb_web_setting_mains"}), before);
    EXPECT_EQ(g_WebSettings.first_logo, globals.first_logo);
}

TEST_P(FrameSetupTest, ThePreviewPagesEscapeTextAndWriteOnlyColourValuesAndAllowedLinks) {
    CQBWebSettingsValue web = g_WebSettings;
    // Each field below carries markup, a quote or a script link that would break out of its place
    // in the page if it were written as it stands.
    web.company_name = "Rec <script>alert(1)</script> & Co";
    web.contact_name = "Dana \"D\" O'Neil";
    web.email_address = "dana@example.org\"><script>";
    web.home_page = "javascript:alert(2)";
    CQBWebSettingColor colors = g_WebSettings.ColourRow();
    colors.SetStandingsFont("#123");
    colors.SetHyperlink("red\" onload=\"x");
    CQBWebSettingsValue frame = Changed();
    frame.banner_font = "#abc\"><script>";
    frame.second_logo = "../../etc/passwd";
    frame.hyperlink_two = "www.example.org";
    frame.hyperlink_one = "javascript:alert(3)";
    frame.message = "<b>Welcome</b>";
    // The frame columns of one value with the site columns of web and the
    // colours.
    const auto preview = [&](CQBWebSettingsValue frameColumns) {
        // Only the site columns come from web; the frame columns stay as passed in. The lambda
        // captures web and colors by reference, so a later change to web.home_page shows up in the
        // next preview.
        frameColumns.TakeParts(web, CQBWebSettingsValue::Site);
        frameColumns.ColourRow() = colors;
        return frameColumns;
    };
    // WritePreview has to replace a page that is already there, which the search for "older page"
    // checks below.
    File("previews", "banner.html", "an older page");
    const CString folder = CFrameSetup::PreviewFolder();
    ASSERT_TRUE(CFrameSetup::WritePreview(folder, preview(frame)));

    const std::string banner = Read("previews", "banner.html");
    const std::string content = Read("previews", "content.html");
    const std::string home = Read("previews", "qbhome.html");
    const std::string frames = Read("previews", "leagues.html");
    for (const std::string* page : {&banner, &content, &home, &frames}) {
        // Escaped text still contains the word script as "&lt;script", so the search is for the
        // opening tag itself. "onload" must be gone altogether, because a value that is no colour
        // is dropped and not escaped.
        EXPECT_EQ(page->find("<script"), std::string::npos) << *page;
        EXPECT_EQ(page->find("href=\"javascript"), std::string::npos) << *page;
        EXPECT_EQ(page->find("onload"), std::string::npos) << *page;
        EXPECT_NE(page->find("<title>Web Page Preview</title>"), std::string::npos);
    }
    EXPECT_EQ(banner.find("older page"), std::string::npos);
    EXPECT_NE(banner.find("Rec &lt;script&gt;alert(1)&lt;/script&gt; &amp; Co"), std::string::npos);
    EXPECT_NE(banner.find("<base target=\"main\">"), std::string::npos);
    EXPECT_NE(banner.find(" bgcolor=\"#102030\""), std::string::npos);
    // A refused banner font leaves an empty color attribute, and the company name is still
    // written.
    EXPECT_NE(banner.find("<font color=\"\">Rec"), std::string::npos);  // the banner font is no colour
    // The first logo without its refused link; no second logo outside the folder.
    EXPECT_NE(banner.find("<td width=\"20%\" align=\"center\"><img src=\"crest.png\" border=\"0\" width=\"75\" "
                          "height=\"60\"></td>"),
              std::string::npos)
        << banner;
    // The second logo "../../etc/passwd" is left out although its link is allowed, so its cell
    // holds only a blank.
    EXPECT_EQ(banner.find("passwd"), std::string::npos);
    EXPECT_NE(banner.find("<td width=\"20%\" align=\"center\">&nbsp;</td>"), std::string::npos);

    // The league name is plain text in the hyperlink colour of the content frame, not a real link.
    EXPECT_NE(content.find("<font color=\"#0000ff\">&nbsp;&nbsp;&nbsp;Soccer</font>\r\n</body>"), std::string::npos)
        << content;
    EXPECT_NE(content.find("<font color=\"#000000\"><h2>Spring Term</h2></font>\r\n<br>\r\n"), std::string::npos);

    EXPECT_NE(home.find("<font color=\"#123\">&lt;b&gt;Welcome&lt;/b&gt;</font>\r\n<br>"), std::string::npos) << home;
    EXPECT_NE(home.find("Contact: Dana &quot;D&quot; O&#39;Neil"), std::string::npos) << home;
    EXPECT_NE(home.find("mailto:dana@example.org&quot;&gt;&lt;script&gt;"), std::string::npos) << home;
    // Unlike the empty font colour in the banner, a refused hyperlink colour drops the whole link
    // attribute.
    EXPECT_EQ(home.find(" link="), std::string::npos);  // the hyperlink colour is no colour
    // A home page that is not an allowed link is still shown, but as text without an anchor.
    EXPECT_NE(home.find("<font color=\"#123\">javascript:alert(2)</font>"), std::string::npos);  // as text

    EXPECT_NE(frames.find("<frame name=\"main\" src=\"qbhome.html\">"), std::string::npos);
    // The page that holds the frames only names the other pages and has no body of its own.
    EXPECT_EQ(frames.find("<body"), std::string::npos);

    // An allowed home page is linked, "www." with "http://" in front.
    web.home_page = "www.example.org";
    ASSERT_TRUE(CFrameSetup::WritePreview(folder, preview(Changed())));
    EXPECT_NE(Read("previews", "qbhome.html").find("<a href=\"http://www.example.org\">www.example.org</a>"),
              std::string::npos);
    EXPECT_NE(Read("previews", "banner.html").find("<a href=\"http://www.example.org\"><img src=\"crest.png\""),
              std::string::npos);
    // No home page: no home page line.
    web.home_page = "";
    ASSERT_TRUE(CFrameSetup::WritePreview(folder, preview(Changed())));
    EXPECT_EQ(Read("previews", "qbhome.html").find("<a href=\"http"), std::string::npos);
}

TEST_P(FrameSetupTest, ANewLogoIsCopiedIntoBothFoldersBeforeTheOldOneGoes) {
    const fs::path chosen = File("incoming", "crest.png", "new crest");
    // The old logo lies in both folders, and "shared.png" too, so that the later calls have
    // something they could wrongly delete.
    File("previews", "old.png", "old");
    File("site", "old.png", "old");
    File("previews", "shared.png", "shared");
    File("site", "shared.png", "shared");
    CString name, error;

    // The old logo is deleted from both folders (the previews copy when the
    // user agrees).
    m_notices.QueueAnswer(IDYES);
    // The arguments are the field's present logo, the logo of the other field, and the chosen
    // file. The name and the error come back in the last two.
    ASSERT_TRUE(CFrameSetup::ChooseLogo("old.png", "", CString(chosen.string()), name, error)) << error;
    EXPECT_EQ(name, "crest.png");
    EXPECT_EQ(Read("previews", "crest.png"), "new crest");
    EXPECT_EQ(Read("site", "crest.png"), "new crest");
    EXPECT_FALSE(Exists("previews", "old.png"));
    EXPECT_FALSE(Exists("site", "old.png"));
    // One question only: the copy in "site" is deleted without asking, and crest.png was not yet
    // in "previews", so nothing had to be replaced.
    ASSERT_EQ(m_notices.Count(), 1u);
    EXPECT_EQ(m_notices.Notices()[0].text, "Delete 'old.png' from the QbServer directory.");

    // A logo the other field uses, or a saved one, stays; the same file
    // again asks before replacing the previews copy.
    m_notices.Clear();
    // Set in the globals only and not passed as the other field's logo, so this name can be
    // protected only by the saved settings.
    g_WebSettings.second_logo = "saved.png";
    File("site", "saved.png");
    std::ofstream(chosen) << "newer crest";
    // One answer for each of the two calls. Both meet the crest.png left in "previews" by the
    // first part and ask whether to replace it.
    m_notices.QueueAnswer(IDNO);
    m_notices.QueueAnswer(IDNO);
    // The old logo and the other field's logo are the same name here, so deleting it would break
    // the other field.
    ASSERT_TRUE(CFrameSetup::ChooseLogo("shared.png", "shared.png", CString(chosen.string()), name, error));
    ASSERT_TRUE(CFrameSetup::ChooseLogo("saved.png", "", CString(chosen.string()), name, error));
    EXPECT_TRUE(Exists("previews", "shared.png"));
    EXPECT_TRUE(Exists("site", "shared.png"));
    EXPECT_TRUE(Exists("site", "saved.png"));
    EXPECT_EQ(Read("previews", "crest.png"), "new crest");  // not replaced: the user said no
    // The question covers the previews copy alone; the copy in "site" is replaced even when the
    // answer is no.
    EXPECT_EQ(Read("site", "crest.png"), "newer crest");
    EXPECT_EQ(m_notices.Notices()[0].text,
              "File already exist in QbServer directory. Do you want to replace existing file.");

    // A stored name with a folder is never deleted; an empty one asks nothing.
    m_notices.Clear();
    // "incoming" lies beside both "previews" and "site", so "../incoming/victim.txt" would reach
    // this file from either folder if the name were simply appended.
    File("incoming", "victim.txt", "keep me");
    m_notices.QueueAnswer(IDYES);
    ASSERT_TRUE(CFrameSetup::ChooseLogo("../incoming/victim.txt", "", CString(chosen.string()), name, error));
    ASSERT_TRUE(CFrameSetup::ChooseLogo("", "", CString(chosen.string()), name, error));
    EXPECT_TRUE(Exists("incoming", "victim.txt"));
}

TEST_P(FrameSetupTest, AFailedCopyIsReportedAndDeletesNothing) {
    const fs::path chosen = File("incoming", "crest.png");
    File("previews", "old.png", "old");
    File("site", "old.png", "old");
    // A file where the pages folder should be.
    g_WebSettings.page_directory = CString((m_folder->Path() / "blocked").string());
    // A plain file with the name of the pages folder makes the copy into it impossible, whatever
    // rights the test runs with.
    File("", "blocked", "not a folder");
    // Given a value beforehand, so the test can tell that a failed choice leaves the caller's name
    // alone.
    CString name = "old.png", error;
    EXPECT_FALSE(CFrameSetup::ChooseLogo("old.png", "", CString(chosen.string()), name, error));
    EXPECT_NE(error.Find("Could not copy 'crest.png'"), -1) << error;
    EXPECT_EQ(name, "old.png");
    EXPECT_TRUE(Exists("previews", "old.png"));
    EXPECT_TRUE(Exists("site", "old.png"));
    // No question was asked, so the failure came before the step that offers to delete the old
    // logo.
    EXPECT_EQ(m_notices.Count(), 0u);

    // A file that is not there is no logo.
    g_WebSettings.page_directory = CString((m_folder->Path() / "site").string());
    EXPECT_FALSE(CFrameSetup::ChooseLogo("old.png", "", CString((m_folder->Path() / "missing.png").string()), name,
                                         error));
    EXPECT_TRUE(Exists("site", "old.png"));
}

TEST(FrameSetupFolders, ThePagesFolderFollowsTheWebSettings) {
    // This test runs without the fixture, so it sets the program folder itself. The folders are
    // only worked out as text and need not exist.
    g_strProgramFolder = "/opt/qb";
    const struct {
        const char* setting;
        const char* folder;
    } cases[] = {{"", "/opt/qb/pages"}, {"/srv/site/", "/srv/site"}, {"site", "/opt/qb/site"},
                 {"\\srv\\site", "/srv/site"}};
    // An empty setting gives "pages" under the program folder, and a relative one is joined to
    // that folder. Backslashes become slashes before that choice is made, so "\srv\site" counts as
    // an absolute path, and a slash at the end is cut off.
    for (const auto& c : cases) {
        g_WebSettings.page_directory = c.setting;
        EXPECT_EQ(CFrameSetup::PagesFolder(), c.folder) << c.setting;
    }
    // The setting still holds the last case here, which shows that the preview folder depends on
    // the program folder and not on the web settings.
    EXPECT_EQ(CFrameSetup::PreviewFolder(), "/opt/qb/previews");
    // No fixture tears this test down, so the globals it changed are cleared by hand before other
    // tests use them.
    ResetServerState();
    g_strProgramFolder.Empty();
}

VK_INSTANTIATE_DB_TEST(FrameSetupTest);

}  // namespace
