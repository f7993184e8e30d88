// VkQbWeb run end to end on the tiny sample campus, on each engine: every
// mode, the exit codes, publishing by argument vector, a team name full of
// markup on every page, and every written page well-formed with its links
// pointing at written files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/web/CoreProgram.h"
#include "platform/Notice.h"
#include "data/Options.h"
#include "data/SampleCampusMarker.h"
#include "platform/Profile.h"
#include "data/QBSports.h"
#include "data/QBWebSettings.h"
#include "tools/SampleCampus.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"
#include "data/Terms.h"
#include "data/QBDivisions.h"
#include "data/QBRosters.h"
#include "data/QBTeams.h"
#include "util/VkUFunctions.h"
#include "util/WebPageNames.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const char kMarkupTeam[] = "<b>A&B \"Co\"</b>";
const char kMarkupTeamEscaped[] = "&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;";
const char kHostileTeam[] = "Bad\x01\x1b[1m\x7f Team \u202Eevil";
const char kHostileTeamHtml[] = "\u2068Bad[1m Team \u202Eevil\u2069";

class CoreProgramTest : public vktest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (!Ready()) return;
        LoadSchema();
        m_folder = std::make_unique<vktest::ProgramFolderWithIni>(Engine().dsn, Engine().driverSetting);
        m_sink = std::make_unique<CScopedNoticeSink>(m_notices);
        VkSampleOptions options;
        options.size = VkSampleSize::Tiny;
        VkSampleReport report;
        CString error;
        ASSERT_TRUE(VkBuildSampleCampus(Db(), Engine().databaseType, options, report, error)) << error;
        m_program = std::make_unique<vktest::WebProgram>(m_folder->Path());
        {
            CQBWebSettingSecurities securities(&Db());
            ASSERT_EQ(securities.GetQBWebSettingSecurity(""), 1) << securities.GetLastError();
            m_sampleTransfer = *securities.GetAt(0);
        }
        // A page folder whose path has a blank in it.
        m_pages = m_folder->Path() / "site pages";
        SetTransfer(0, m_pages.string(), "", "");
        SetOption("Remove Web Files", "1");

        CQBWebSettingMains mains(&Db());
        CQBWebSettingMain main;
        if (mains.GetQBWebSettingMain("") == 1) main = *mains.GetAt(0);
        main.SetCompanyName("Campus Rec <Intramurals> & Co");
        main.SetContactName("Pat \"PJ\" Lee");
        main.SetEmailAddress("rec@example.org");
        main.SetHomePage("www.example.org");
        main.SetMessage("Welcome to <the> league & its pages.\r\nGames start at six.");
        main.SetHyperlinkOne("javascript:alert(1)");
        main.SetFirstLogo("logo one.png");
        ASSERT_TRUE(main.GetID() > 0 ? mains.Update(&main) : mains.Add(&main) > 0) << mains.GetLastError();
    }
    void TearDown() override {
        m_program.reset();
        m_sink.reset();
        m_folder.reset();
        DbTest::TearDown();
    }

    void SetTransfer(int option, const std::string& pages, const std::string& program, const std::string& arguments) {
        CQBWebSettingSecurities securities(&Db());
        CQBWebSettingSecurity row;
        if (securities.GetQBWebSettingSecurity("") == 1) row = *securities.GetAt(0);
        row.SetFtpOption(option);
        row.SetPageDirectory(pages.c_str());
        row.SetExternalProgram(program.c_str());
        row.SetCommandLineArgument(arguments.c_str());
        // Saved directly: the table's Update also stamps every sport.
        const bool ok = row.GetID() > 0 ? ExecOk("UPDATE " + Q("qb_web_setting_securities") + " SET " +
                                                 Q("ftp_option") + " = " + std::to_string(option) + ", " +
                                                 Q("page_directory") + " = '" + pages + "', " +
                                                 Q("external_program") + " = '" + program + "', " +
                                                 Q("command_line_argument") + " = '" + Doubled(arguments) + "'")
                                        : securities.Add(&row) > 0;
        ASSERT_TRUE(ok) << securities.GetLastError();
    }
    static std::string Doubled(std::string s) {
        for (size_t i = s.find('\''); i != std::string::npos; i = s.find('\'', i + 2)) s.insert(i, "'");
        return s;
    }
    bool ExecOk(const std::string& sql) {
        const std::string error = vktest::detail::ExecAll(Db(), {sql});
        EXPECT_EQ(error, "");
        return error.empty();
    }
    void SetOption(const char* name, const char* flag) {
        CQBOptions options(&Db());
        ASSERT_TRUE(options.SetOption(name, flag)) << options.GetLastError();
    }
    void WriteHandshake(const std::string& sportID) {
        const std::string ini = (m_folder->Path() / "vkqbclnt.ini").string();
        for (const auto& [key, value] :
             {std::pair<const char*, std::string>{"Sport_ID", sportID}, {"Start", "DEFAULT"}, {"End", "DEFAULT"},
              {"Finished", "DEFAULT"}})
            ASSERT_TRUE(WritePrivateProfileString("Daily", key, value.c_str(), ini.c_str()));
    }
    std::string Handshake(const char* key) {
        return std::string(GetProfileText("Daily", key, "", (m_folder->Path() / "vkqbclnt.ini").string().c_str()));
    }
    // The sports of the campus that get pages: (id, term name).
    std::vector<std::pair<long, std::string>> PagedSports() {
        std::vector<std::pair<long, std::string>> sports;
        CTerms terms(&Db());
        CQBSports table(&Db());
        const int n = terms.Select("", "", "");
        for (int i = 0; i < n; ++i) {
            const CTerm term = *terms.GetAt(i);
            const int m = table.GetWebSportsByTermID(term.GetID(), "", "");
            for (int j = 0; j < m; ++j)
                if (table.GetAt(j)->GetCreateSportPages())
                    sports.emplace_back(table.GetAt(j)->GetID(), term.GetTermName().str());
        }
        return sports;
    }
    // The administrator keeps the banner's logo beside the pages.
    void PlaceLogo() {
        fs::create_directories(m_pages);
        std::ofstream(m_pages / "logo one.png") << "png";
    }
    // A paged sport of the campus with its names, its page-link flags set.
    struct Sport {
        long id = -1;
        std::string term, name;
        std::string Page(const char* ending) const {
            return CWebPageNames::SportPage(term.c_str(), name.c_str(), ending).str();
        }
    };
    Sport LinkedSport() {
        const auto sports = PagedSports();
        EXPECT_FALSE(sports.empty());
        Sport sport;
        if (sports.empty()) return sport;
        sport.id = sports.front().first;
        sport.term = sports.front().second;
        CQBSports table(&Db());
        EXPECT_EQ(table.GetQBSportByID(sport.id, "sport_name", ""), 1);
        if (table.GetSize()) sport.name = table.GetAt(0)->GetSportName().str();
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("league_link") + " = 1, " + Q("top_ten_link") + " = 1, " +
             Q("daily_link") + " = 1, " + Q("god_link") + " = 1 WHERE " + Q("id") + " = " + std::to_string(sport.id));
        PlaceLogo();
        return sport;
    }
    // The ids of the sport's teams.
    std::vector<long> TeamIDs(long sportID) {
        std::vector<long> ids;
        CQBDivisions divisions(&Db());
        const int n = divisions.GetQBDivisionsByQBSportID(sportID, "", "d.|s|id|e|", false, "");
        for (int i = 0; i < n; ++i) {
            CQBTeams teams(&Db());
            const int m = teams.GetQBTeamsByQBDivisionID(divisions.GetAt(i)->GetID(), "", "|s|id|e|", "");
            for (int j = 0; j < m; ++j) ids.push_back(teams.GetAt(j)->GetID());
        }
        return ids;
    }
    // The sport was last changed two hours ago and its pages written an
    // hour ago (a stamp of this second would hide a later change).
    void PublishedAWhileAgo(long sportID) {
        const COleDateTime now = COleDateTime::GetCurrentTime();
        auto at = [&](int hours) {
            return std::string(CVkUFunctions::FormatSQLDateTime(now - COleDateTimeSpan(0, hours, 0, 0),
                                                                Engine().databaseType));
        };
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = " + at(2) + ", " +
             Q("last_web_creation") + " = " + at(1) + " WHERE " + Q("id") + " = " + std::to_string(sportID));
    }
    void RenameTeam(long id, const std::string& name) {
        Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = '" + name + "' WHERE " + Q("id") + " = " +
             std::to_string(id));
    }
    std::string ReadPage(const std::string& file) const { return vktest::ReadWholeFile(m_pages / file); }
    // The texts of the links (anywhere in the site) to pages that hold the
    // text.
    std::vector<std::string> LinksToPagesHolding(const std::string& text) const {
        std::vector<std::string> linkTexts;
        for (const auto& file : HtmlFiles()) {
            const std::string html = ReadPage(file);
            for (size_t at = html.find("<a href=\""); at != std::string::npos; at = html.find("<a href=\"", at + 1)) {
                const size_t start = at + 9, end = html.find('"', start);
                const std::string target = vktest::HtmlDecode(html.substr(start, end - start));
                if (target.empty() || target[0] == '#' || !fs::exists(m_pages / target)) continue;
                if (ReadPage(target).find(text) != std::string::npos)
                    linkTexts.push_back(html.substr(end + 2, html.find("</a>", end) - end - 2));
            }
        }
        return linkTexts;
    }
    std::vector<std::string> HtmlFiles() const {
        std::vector<std::string> files;
        if (fs::exists(m_pages))
            for (const auto& e : fs::directory_iterator(m_pages))
                if (e.path().extension() == ".html") files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // Every written page is well-formed and links only to written files.
    void ExpectWellFormedSite() {
        int pages = 0;
        const auto problems = vktest::CheckHtmlFolder(m_pages, &pages);
        EXPECT_GT(pages, 0);
        for (const auto& p : problems) ADD_FAILURE() << p;
    }

    // Moves the sport into the term of that name (made when missing) and
    // renames it.
    void PlaceSport(long sportID, const std::string& term, const std::string& name) {
        CTerms terms(&Db());
        long termID = -1;
        const int n = terms.Select("", "", "");
        for (int i = 0; i < n; ++i)
            if (terms.GetAt(i)->GetTermName().str() == term) termID = terms.GetAt(i)->GetID();
        if (termID < 0) termID = terms.Add(term.c_str());
        ASSERT_GT(termID, 0) << terms.GetLastError();
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("term_id") + " = " + std::to_string(termID) + ", " +
             Q("sport_name") + " = '" + Doubled(name) + "' WHERE " + Q("id") + " = " + std::to_string(sportID));
    }
    // The first two paged sports as "Ice Hockey" and "Soccer" of the term
    // "Fall" (their ids), the logo beside the pages.
    std::pair<long, long> FallIceHockeyAndSoccer() {
        const auto sports = PagedSports();
        EXPECT_GE(sports.size(), 2u);
        if (sports.size() < 2) return {-1, -1};
        PlaceLogo();
        PlaceSport(sports[0].first, "Fall", "Ice Hockey");
        PlaceSport(sports[1].first, "Fall", "Soccer");
        return {sports[0].first, sports[1].first};
    }
    void SetSportLink(long id, int on) {
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("sport_link") + " = " + std::to_string(on) + " WHERE " +
             Q("id") + " = " + std::to_string(id));
    }
    // A team of the sport with players (it gets a roster page).
    long TeamWithPlayers(long sportID) {
        CQBRosters rosters(&Db());
        for (long id : TeamIDs(sportID))
            if (rosters.CountByQBTeamID(id) > 0) return id;
        ADD_FAILURE() << "no team with players in sport " << sportID;
        return -1;
    }
    // The page files reached from a page by its links, the page itself
    // among them, the pages of the site itself left out.
    std::set<std::string> Reached(const std::string& start) const {
        static const std::set<std::string> site = {"leagues.html", "banner.html", "content.html", "qbhome.html",
                                                   "LeaguesNF.html"};
        std::set<std::string> seen;
        std::vector<std::string> todo = {start};
        while (!todo.empty()) {
            const std::string page = todo.back();
            todo.pop_back();
            if (site.count(page) || !fs::exists(m_pages / page) || !seen.insert(page).second) continue;
            const std::string html = ReadPage(page);
            for (size_t at = html.find("<a href=\""); at != std::string::npos; at = html.find("<a href=\"", at + 1)) {
                const size_t from = at + 9;
                todo.push_back(vktest::HtmlDecode(html.substr(from, html.find('"', from) - from)));
            }
        }
        return seen;
    }
    // The sports' links of the contents frame: link text, page.
    std::map<std::string, std::string> ContentLinks() const {
        std::map<std::string, std::string> links;
        const std::string html = ReadPage("content.html");
        for (size_t at = html.find("<a href=\""); at != std::string::npos; at = html.find("<a href=\"", at + 1)) {
            const size_t from = at + 9, end = html.find('"', from);
            links[vktest::HtmlDecode(html.substr(end + 2, html.find("</a>", end) - end - 2))] =
                vktest::HtmlDecode(html.substr(from, end - from));
        }
        return links;
    }
    // Each page's heading without its date.
    std::map<std::string, std::string> Headings() const {
        std::map<std::string, std::string> headings;
        for (const std::string& file : HtmlFiles()) {
            const std::string html = ReadPage(file);
            const size_t from = html.find("<h1>");
            std::string heading = from == std::string::npos ? "" : html.substr(from, html.find("</h1>", from) - from);
            headings[file] = heading.substr(0, heading.find(" as of "));
        }
        return headings;
    }

    // Every file of a page folder with its bytes, the lists of the run
    // left out.
    static std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string()[0] != '.')
                files[e.path().filename().string()] = vktest::ReadWholeFile(e.path());
        return files;
    }
    // The site equals the one a full run of the same database writes into
    // an empty folder (the administrator's logo put beside it): the same
    // files, the same bytes.
    void ExpectTheSiteOfAFreshRun(const std::string& step) {
        SCOPED_TRACE(step);
        const fs::path fresh = m_folder->Path() / "fresh pages";
        fs::remove_all(fresh);
        fs::create_directories(fresh);
        fs::copy_file(m_pages / "logo one.png", fresh / "logo one.png");
        SetTransfer(0, fresh.string(), "", "");
        const vktest::WebRun run = m_program->Run({"Quorbell"});
        SetTransfer(0, m_pages.string(), "", "");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto expected = FolderFiles(fresh), actual = FolderFiles(m_pages);
        for (const auto& [name, text] : expected) {
            const auto found = actual.find(name);
            if (found == actual.end())
                ADD_FAILURE() << name << " is missing";
            else if (found->second != text)
                ADD_FAILURE() << name << " differs";
        }
        for (const auto& [name, text] : actual)
            if (!expected.count(name)) ADD_FAILURE() << name << " was left";
    }

    CRecordingNoticeSink m_notices;
    CQBWebSettingSecurity m_sampleTransfer;  // as the sample campus stored it
    std::unique_ptr<CScopedNoticeSink> m_sink;
    std::unique_ptr<vktest::ProgramFolderWithIni> m_folder;
    std::unique_ptr<vktest::WebProgram> m_program;
    fs::path m_pages;
};

TEST_P(CoreProgramTest, FullRunWritesAWellFormedSiteShowsMarkupAsTextAndPublishes) {
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = '" + kMarkupTeam + "' WHERE " + Q("id") +
         " = (SELECT MIN(" + Q("id") + ") FROM (SELECT " + Q("id") + " FROM " + Q("qb_teams") + ") t)");
    // A name with control characters and a right-to-left override.
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = '" + kHostileTeam + "' WHERE " + Q("id") +
         " = (SELECT MAX(" + Q("id") + ") FROM (SELECT " + Q("id") + " FROM " + Q("qb_teams") + ") t)");
    const auto sports = PagedSports();
    ASSERT_FALSE(sports.empty());
    // A linked sport that wants no pages: listed, never written, never stamped.
    CQBSport chess;
    {
        CQBSports table(&Db());
        ASSERT_EQ(table.GetQBSportByID(sports.front().first, "", ""), 1);
        chess.SetTermID(table.GetAt(0)->GetTermID());
        chess.SetSportName("Chess & <Go>");
        chess.SetSportModel("Standard");
        chess.SetDefaultHour(1);
        chess.SetCreateSportPages(false);
        chess.SetLastWebCreation(COleDateTime(2001, 1, 1, 0, 0, 0));
        chess.SetID(table.Add(&chess));
        ASSERT_GT(chess.GetID(), 0) << table.GetLastError();
    }
    const COleDateTime before = COleDateTime::GetCurrentTime() - COleDateTimeSpan(0, 0, 0, 2);
    PlaceLogo();

    const vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Starting web page creation for Quorbell...\nConfiguring web settings...\n"
                            "Creating home pages for Quorbell...\n", 0),
              0u)
        << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 19), "Finished...Closing\n");
    EXPECT_EQ(m_program->UploadArgs(), (Lines{"Q", "All", "1"}));

    for (const char* page : {"leagues.html", "banner.html", "content.html", "qbhome.html", "LeaguesNF.html",
                             "sortTable.js"})
        EXPECT_TRUE(fs::exists(m_pages / page)) << page;
    ExpectWellFormedSite();

    // The markup of names and settings is text on every page: no page holds
    // it raw, and the checker above found no element it would add.
    int pagesWithTeam = 0, pagesWithHostileTeam = 0;
    for (const auto& file : HtmlFiles()) {
        const std::string html = vktest::ReadWholeFile(m_pages / file);
        EXPECT_EQ(html.find("<b>A&B"), std::string::npos) << file;
        EXPECT_EQ(html.find("<Intramurals>"), std::string::npos) << file;
        EXPECT_EQ(html.find("javascript:"), std::string::npos) << file;
        if (html.find(kMarkupTeamEscaped) != std::string::npos) ++pagesWithTeam;
        // No control character but tab and line ends; the override ends
        // with the isolate of its name.
        EXPECT_EQ(std::count_if(html.begin(), html.end(),
                                [](char c) { return (c >= 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f; }),
                  0)
            << file;
        for (size_t at = html.find("\u202E"); at != std::string::npos; at = html.find("\u202E", at + 1))
            EXPECT_EQ(html.compare(at, 3 + 4 + 3, "\u202Eevil\u2069"), 0) << file;
        if (html.find(kHostileTeamHtml) != std::string::npos) ++pagesWithHostileTeam;
    }
    EXPECT_GT(pagesWithHostileTeam, 0);
    const std::string home = vktest::ReadWholeFile(m_pages / "qbhome.html");
    EXPECT_NE(home.find("<title>Campus Rec &lt;Intramurals&gt; &amp; Co</title>"), std::string::npos);
    // The message's lines each on their own line.
    EXPECT_NE(home.find("Welcome to &lt;the&gt; league &amp; its pages.<br>\r\nGames start at six."), std::string::npos)
        << home;
    EXPECT_NE(home.find("Contact: Pat &quot;PJ&quot; Lee"), std::string::npos);
    EXPECT_NE(home.find("<a href=\"http://www.example.org\" target=\"_parent\">www.example.org</a>"),
              std::string::npos);
    const std::string banner = vktest::ReadWholeFile(m_pages / "banner.html");
    EXPECT_NE(banner.find("<img src=\"logo%20one.png\" border=\"0\" width=\"75\" height=\"60\">"), std::string::npos);

    const std::string content = vktest::ReadWholeFile(m_pages / "content.html");
    EXPECT_NE(content.find("&nbsp;&nbsp;&nbsp;Chess &amp; &lt;Go&gt;</font>"), std::string::npos) << content;

    // Stamped only when every page of the sport was written.
    CQBSports table(&Db());
    ASSERT_EQ(table.GetQBSportByID(chess.GetID(), "last_web_creation", ""), 1);
    EXPECT_EQ(table.GetAt(0)->GetLastWebCreation().Format("%Y"), "2001");
    for (const auto& [id, term] : sports) {
        ASSERT_EQ(table.GetQBSportByID(id, "last_web_creation", ""), 1);
        EXPECT_GE(table.GetAt(0)->GetLastWebCreation(), before) << "sport " << id;
    }
    EXPECT_GT(pagesWithTeam, 0);
    // Nothing changed since: a second run rewrites no sport.
    const vktest::WebRun again = m_program->Run({"Quorbell"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out.find(" Pages...\n"), std::string::npos) << again.out;
}

// The sample campus as it is built runs on a machine without an upload
// program: its transfer choice is "Do not transfer files.", the run ends
// with exit code 0 and no message, the column sort script is written with
// the pages, and a second run with nothing changed rewrites the five pages
// of the site itself and the script, nothing else.
TEST_P(CoreProgramTest, TheSampleCampusAsBuiltRunsWithoutAnUploadProgram) {
    EXPECT_EQ(m_sampleTransfer.GetFtpOption(), 2);
    SetTransfer(m_sampleTransfer.GetFtpOption(), m_sampleTransfer.GetPageDirectory().str(), "", "");
    fs::remove(m_folder->Path() / "VkFTP");
    const fs::path pages = m_folder->Path() / m_sampleTransfer.GetPageDirectory().str();
    vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(fs::exists(pages / "sortTable.js"));
    auto files = [&] {
        std::map<std::string, ino_t> inodes;
        for (const auto& e : fs::directory_iterator(pages)) {
            struct stat st {};
            EXPECT_EQ(::stat(e.path().c_str(), &st), 0);
            inodes[e.path().filename().string()] = st.st_ino;
        }
        return inodes;
    };
    const auto before = files();
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto after = files();
    std::set<std::string> rewritten;
    for (const auto& [name, inode] : after)
        if (!before.count(name) || before.at(name) != inode) rewritten.insert(name);
    EXPECT_EQ(rewritten, (std::set<std::string>{"LeaguesNF.html", "banner.html", "content.html", "leagues.html",
                                                "qbhome.html", "sortTable.js"}));
    EXPECT_EQ(after.size(), before.size());
}

TEST_P(CoreProgramTest, ModesAndTheirExitCodes) {
    const auto sports = PagedSports();
    ASSERT_FALSE(sports.empty());
    const std::string sportID = std::to_string(sports.front().first);

    // No argument: exit code 1, nothing on standard output, no upload.
    vktest::WebRun run = m_program->Run({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // A wrong product word: no page, no upload, a clear message.
    run = m_program->Run({"quorbell"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "Finished...Closing\n");
    EXPECT_NE(run.err.find("Unknown product"), std::string::npos);
    EXPECT_TRUE(m_program->UploadArgs(300).empty());
    EXPECT_FALSE(fs::exists(m_pages));

    // An unknown mode writes no page and reaches the upload program as one
    // argument, blanks and all.
    run = m_program->Run({"Quorbell", "Weekly report; rm -rf *"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(m_program->UploadArgs(), (Lines{"Q", "Weekly report; rm -rf *", "1"}));
    EXPECT_TRUE(HtmlFiles().empty());

    // Default without a sport: nothing to do.
    WriteHandshake("DEFAULT");
    run = m_program->Run({"Quorbell", "Default"});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_TRUE(HtmlFiles().empty());
    EXPECT_EQ(m_program->UploadArgs(), (Lines{"Q", "Default", "1"}));
    // Default for a sport: its six placeholder pages.
    WriteHandshake(sportID);
    run = m_program->Run({"Quorbell", "Default"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto files = HtmlFiles();
    EXPECT_EQ(files.size(), 6u);
    for (const char* suffix : {"Leagues.html", "Daily.html", "TopTen.html", "GameOfDay.html", "Stats.html",
                               "ParticipantStatA.html"})
        EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                [&](const std::string& f) { return f.size() > strlen(suffix) &&
                                                                   f.compare(f.size() - strlen(suffix), strlen(suffix), suffix) == 0; }),
                  1)
            << suffix;
    ExpectWellFormedSite();
    // A sport that does not exist: the mode failed.
    WriteHandshake("987654");
    run = m_program->Run({"Quorbell", "Default"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out.substr(run.out.size() - 19), "Finished...Closing\n");

    // Daily always ends its handshake with Finished = Yes.
    WriteHandshake("DEFAULT");
    run = m_program->Run({"Quorbell", "Daily"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Handshake("Finished"), "Yes");
    EXPECT_EQ(m_program->UploadArgs(), (Lines{"Q", "Daily", "1"}));
    WriteHandshake(sportID);
    run = m_program->Run({"Quorbell", "Daily"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Handshake("Finished"), "Yes");

    // Game of the day, global and for one sport.
    run = m_program->Run({"Quorbell", "GOD"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(m_program->UploadArgs(), (Lines{"Q", "GOD", "1"}));
    run = m_program->Run({"Quorbell", "GOD", sports.front().second, sportID});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(run.out.size() - 19), "Finished...Closing\n");
    ExpectWellFormedSite();
}

// A sample campus whose build was stopped part way gets no page and no
// upload, whatever the mode: the run ends non-zero with qbsample's advice.
TEST_P(CoreProgramTest, AHalfBuiltSampleCampusIsRefused) {
    CString error;
    ASSERT_TRUE(VkSetSampleCampusMarker(Db(), true, error)) << error;
    for (const char* mode : {"", "Daily", "GOD"}) {
        const vktest::WebRun run = m_program->Run(*mode ? Lines{"Quorbell", mode} : Lines{"Quorbell"});
        EXPECT_EQ(run.exitCode, 3) << mode;
        EXPECT_NE(run.err.find(kUnfinishedSampleCampusAdvice), std::string::npos) << mode << run.err;
        EXPECT_TRUE(HtmlFiles().empty()) << mode;
        EXPECT_TRUE(m_program->UploadArgs(300).empty()) << mode;
    }
    ASSERT_TRUE(VkSetSampleCampusMarker(Db(), false, error)) << error;
    const vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(HtmlFiles().empty());
}

TEST_P(CoreProgramTest, AFailedModeEndsNonZeroAndPublishesNothing) {
    // The page folder cannot be made: a file stands where a folder should.
    std::ofstream(m_folder->Path() / "a file") << "x";
    SetTransfer(0, (m_folder->Path() / "a file" / "pages").string(), "", "");
    vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("cannot be made"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Nothing was published: the run failed."), std::string::npos) << run.err;
    EXPECT_EQ(run.out.substr(run.out.size() - 19), "Finished...Closing\n");
    EXPECT_TRUE(m_program->UploadArgs(300).empty());
    // A page that cannot be written: the pages written are not published
    // either.
    SetTransfer(0, m_pages.string(), "", "");
    const Sport sport = LinkedSport();
    fs::create_directories(m_pages / sport.Page("Leagues.html") / "in the way");
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("Nothing was published: the run failed."), std::string::npos) << run.err;
    EXPECT_TRUE(m_program->UploadArgs(300).empty());
    fs::remove_all(m_pages / sport.Page("Leagues.html"));
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(m_program->UploadArgs(), (Lines{"Q", "All", "1"}));

    // A missing upload program is reported; the run then ends non-zero.
    fs::remove(m_folder->Path() / "VkFTP");
    run = m_program->Run({"Quorbell", "Default"});
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_NE(run.err.find("Error: ShellExecute Falied\nThe specified file was not found."), std::string::npos)
        << run.err;

    // The database cannot be opened: nothing is written or published, and
    // the daily handshake still ends with Finished = Yes.
    std::ofstream(m_folder->Path() / "vkdb.ini") << "[database]\ndsn=vk_no_such_source\ndriver=SQLite\n";
    vktest::WebProgram::InstallRecorder(m_folder->Path() / "VkFTP", m_folder->Path() / "vkftp-args.txt");
    WriteHandshake("DEFAULT");
    run = m_program->Run({"Quorbell", "Daily"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("Could not open the database"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "Finished...Closing\n");
    EXPECT_EQ(Handshake("Finished"), "Yes");
    EXPECT_TRUE(m_program->UploadArgs(300).empty());
}

// A page of a sport that cannot be written (a folder stands at its name)
// is a failure of the run: it is named with the reason, the run ends
// non-zero, the sport is left due and is written again by the next run;
// the other sports' pages are written and stamped (with the second before
// their reads began).
TEST_P(CoreProgramTest, ASportWithAPageThatCannotBeWrittenIsWrittenAgainNextTime) {
    const Sport sport = LinkedSport();
    const fs::path inTheWay = m_pages / sport.Page("Leagues.html");
    fs::create_directories(inTheWay / "something");
    const auto sports = PagedSports();
    ASSERT_GE(sports.size(), 2u);
    CQBSports table(&Db());
    const COleDateTime start = COleDateTime::GetCurrentTime() - COleDateTimeSpan(0, 0, 0, 1);
    vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 3);
    // The page is reported once, with its path and the reason.
    EXPECT_NE(run.err.find("Could not open HTML file.\n" + inTheWay.string() + ": Is a directory"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find(inTheWay.string()), run.err.rfind(inTheWay.string())) << run.err;
    EXPECT_NE(run.err.find("were not all written; they are written again next time."), std::string::npos) << run.err;
    for (const auto& [id, term] : sports) {
        ASSERT_EQ(table.GetQBSportByID(id, "last_web_creation", ""), 1);
        if (id == sport.id)
            EXPECT_LT(table.GetAt(0)->GetLastWebCreation(), COleDateTime(2000, 1, 1, 0, 0, 0));
        else
            EXPECT_GE(table.GetAt(0)->GetLastWebCreation(), start) << "sport " << id;
    }
    // Written again once the name is free, then stamped.
    fs::remove_all(inTheWay);
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find(" Pages...\n"), run.out.rfind(" Pages...\n")) << run.out;  // that sport alone
    EXPECT_NE(ReadPage(sport.Page("Leagues.html")).find("Standings and Schedules"), std::string::npos);
    ExpectWellFormedSite();
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.out.find(" Pages...\n"), std::string::npos) << run.out;
}

// A run killed the moment a sport's menu page is in place leaves the sport
// due, though its stamps are equal (it was due only for want of pages): the
// next run writes every page that a run never stopped writes, and a
// temporary page file that a stopped run left is not published (one of a
// run still going is left to it).
TEST_P(CoreProgramTest, ARunKilledAfterASportsMenuIsCompletedByTheNext) {
    const Sport sport = LinkedSport();
    const std::string anHourAgo(CVkUFunctions::FormatSQLDateTime(
        COleDateTime::GetCurrentTime() - COleDateTimeSpan(0, 1, 0, 0), Engine().databaseType));
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = " + anHourAgo + ", " +
         Q("last_web_creation") + " = " + anHourAgo);
    vktest::WebRun run = m_program->Run({"Quorbell"}, {{"VK_WEB_TEST_KILL_AFTER", sport.Page(".html")}});
    EXPECT_EQ(run.exitCode, -1) << "not killed: " << run.err;
    ASSERT_TRUE(fs::exists(m_pages / sport.Page(".html")));
    EXPECT_FALSE(fs::exists(m_pages / "content.html"));
    CQBSports table(&Db());
    ASSERT_EQ(table.GetQBSportByID(sport.id, "last_web_creation", ""), 1);
    EXPECT_LT(table.GetAt(0)->GetLastWebCreation(), COleDateTime(2000, 1, 1, 0, 0, 0));

    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    int status = 0;
    waitpid(ended, &status, 0);
    const std::string stopped = "qbhome.html.vk-" + std::to_string(ended) + "-0.tmp";
    const std::string going = "qbhome.html.vk-" + std::to_string(getpid()) + "-0.tmp";
    for (const std::string& name : {stopped, going}) std::ofstream(m_pages / name) << "<html>half a pa";
    // The upload program lists what it was given.
    const fs::path listing = m_folder->Path() / "uploaded.txt";
    std::ofstream(m_folder->Path() / "VkFTP") << "#!/bin/sh\nls -A '" << m_pages.string() << "' > '"
                                              << listing.string() << ".tmp'\nmv '" << listing.string()
                                              << ".tmp' '" << listing.string() << ".'\"$VK_WEB_TEST_RUN\"\n";
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const Lines uploaded = m_program->RecordedArgs(listing);
    EXPECT_FALSE(uploaded.empty());
    EXPECT_EQ(std::count(uploaded.begin(), uploaded.end(), stopped), 0);
    EXPECT_EQ(std::count(uploaded.begin(), uploaded.end(), going), 1);
    fs::remove(m_pages / going);
    ExpectWellFormedSite();
    const std::vector<std::string> completed = HtmlFiles();

    fs::remove_all(m_pages);
    PlaceLogo();
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_web_creation") + " = " + anHourAgo);
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(completed, HtmlFiles());
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.out.find(" Pages...\n"), std::string::npos) << run.out;
}

// Teams called "Leagues" and "TopTen" get roster pages of their own: the
// sport's leagues and Top Ten pages stay, and each name links to its page.
TEST_P(CoreProgramTest, TeamsNamedLikeFixedPagesGetPagesOfTheirOwn) {
    const Sport sport = LinkedSport();
    const std::vector<long> teams = TeamIDs(sport.id);
    ASSERT_GE(teams.size(), 2u);
    RenameTeam(teams[0], "Leagues");
    RenameTeam(teams[1], "TopTen");
    const vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectWellFormedSite();
    EXPECT_NE(ReadPage(sport.Page("Leagues.html")).find("Standings and Schedules"), std::string::npos);
    EXPECT_NE(ReadPage(sport.Page("TopTen.html")).find("Top 10 Teams as of"), std::string::npos);
    EXPECT_EQ(LinksToPagesHolding("Team Stats for Leagues as of"), Lines{"Leagues"});
    EXPECT_EQ(LinksToPagesHolding("Team Stats for TopTen as of"), Lines{"TopTen"});
}

// Two sports whose names give one file name (in one term, or their term
// and sport names together): each has its own menu and pages, none shared;
// the one with the lower id keeps the plain names.
TEST_P(CoreProgramTest, SportsWhoseNamesMeetGetPagesOfTheirOwn) {
    const auto sports = PagedSports();
    ASSERT_GE(sports.size(), 2u);
    const long first = std::min(sports[0].first, sports[1].first), second = std::max(sports[0].first, sports[1].first);
    const struct {
        const char *term1, *name1, *term2, *name2, *plain;
    } cases[] = {
        {"Fall", "Soccer A&B", "Fall", "Soccer A/B", "Fall_Soccer_A_B"},
        {"Fall", "2026 Soccer", "Fall 2026", "Soccer", "Fall_2026_Soccer"},
        {"Fall", "Soccer", "Fall", "SoccerLeagues", "Fall_Soccer"},  // a menu page that is a leagues page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name1) + " / " + c.name2);
        PlaceSport(first, c.term1, c.name1);
        PlaceSport(second, c.term2, c.name2);
        fs::remove_all(m_pages);
        PlaceLogo();
        const vktest::WebRun run = m_program->Run({"Quorbell"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        ExpectWellFormedSite();
        const std::map<std::string, std::string> links = ContentLinks();
        ASSERT_TRUE(links.count(c.name1) && links.count(c.name2)) << ReadPage("content.html");
        EXPECT_EQ(links.at(c.name1), std::string(c.plain) + ".html");
        EXPECT_NE(links.at(c.name1), links.at(c.name2));
        const std::set<std::string> one = Reached(links.at(c.name1)), two = Reached(links.at(c.name2));
        for (const auto& [name, pages] : {std::pair{c.name1, one}, std::pair{c.name2, two}}) {
            EXPECT_NE(vktest::HtmlDecode(ReadPage(links.at(name))).find(">" + std::string(name) + "</font></h1>"),
                      std::string::npos)
                << name;
            EXPECT_GT(pages.size(), 10u) << name;  // leagues, division, roster, letter pages
        }
        std::vector<std::string> shared;
        std::set_intersection(one.begin(), one.end(), two.begin(), two.end(), std::back_inserter(shared));
        EXPECT_EQ(shared, Lines{});
    }
    // The daily schedule of the second sport of the last case goes to its
    // own page; the desktop program finds its preview under the names.
    WriteHandshake(std::to_string(second));
    const vktest::WebRun run = m_program->Run({"Quorbell", "Daily"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(m_pages / "Fall_SoccerDaily.html"));
    EXPECT_NE(ReadPage("Fall_SoccerLeagues-2Daily.html").find("Fall - SoccerLeagues Daily Schedule"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(m_folder->Path() / "previews" / "Fall_SoccerLeaguesDaily.html"));
}

// The same database gives the same page names whichever sports a run
// writes: a row of one sport never takes a name that another sport's row
// has in the full run ("Soccer" with "Hot Shots", "SoccerHot" with
// "#Shots").
TEST_P(CoreProgramTest, AFullAndAPartialRunGiveThePagesTheSameNames) {
    const auto sports = PagedSports();
    ASSERT_GE(sports.size(), 2u);
    const long soccer = sports[0].first, soccerHot = sports[1].first;
    PlaceSport(soccer, "Fall", "Soccer");
    PlaceSport(soccerHot, "Fall", "SoccerHot");
    RenameTeam(TeamWithPlayers(soccer), "Hot Shots");
    RenameTeam(TeamWithPlayers(soccerHot), "#Shots");
    PlaceLogo();
    vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::map<std::string, std::string> full = Headings();
    EXPECT_EQ(LinksToPagesHolding("Team Stats for Hot Shots as of"), Lines{"Hot Shots"});
    EXPECT_EQ(LinksToPagesHolding("Team Stats for #Shots as of"), Lines{"#Shots"});

    // Only SoccerHot changed since.
    PublishedAWhileAgo(soccer);
    PublishedAWhileAgo(soccerHot);
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = " +
         std::string(CVkUFunctions::FormatSQLDateTime(COleDateTime::GetCurrentTime(), Engine().databaseType)) +
         " WHERE " + Q("id") + " = " + std::to_string(soccerHot));
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Creating Fall SoccerHot Pages...\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Creating Fall Soccer Pages...\n"), std::string::npos) << run.out;
    EXPECT_EQ(Headings(), full);
    ExpectWellFormedSite();
}

// Names that make a file name longer than a file system takes: every page
// is written under a short name, the sport is stamped, and the desktop
// program finds the daily schedule where the generator copied it.
TEST_P(CoreProgramTest, LongNamesGetShortPageNamesAndTheSportIsStamped) {
    Sport sport = LinkedSport();
    sport.name = "";
    for (int i = 0; i < 100; ++i) sport.name += "\xC3\xA9";  // 100 letters, 200 bytes
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("sport_name") + " = '" + sport.name + "' WHERE " + Q("id") +
         " = " + std::to_string(sport.id));
    const std::vector<long> teams = TeamIDs(sport.id);
    ASSERT_GE(teams.size(), 2u);
    std::string euros;
    for (int i = 0; i < 99; ++i) euros += "\xE2\x82\xAC";
    RenameTeam(teams[0], euros + "\xE2\x82\xAC");
    RenameTeam(teams[1], euros + "x");

    vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectWellFormedSite();
    for (const auto& entry : fs::directory_iterator(m_pages))
        EXPECT_LE(entry.path().filename().string().size(), static_cast<size_t>(CWebPageNames::kMaxFileNameBytes))
            << entry.path().filename();
    EXPECT_EQ(LinksToPagesHolding("Team Stats for " + euros + "\xE2\x82\xAC as of"), Lines{euros + "\xE2\x82\xAC"});
    EXPECT_EQ(LinksToPagesHolding("Team Stats for " + euros + "x as of"), Lines{euros + "x"});
    // Stamped: the next run rewrites nothing.
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find(" Pages...\n"), std::string::npos) << run.out;

    WriteHandshake(std::to_string(sport.id));
    run = m_program->Run({"Quorbell", "Daily"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(m_folder->Path() / "previews" / sport.Page("Daily.html")));
}

// The daily schedule and the game of the day are written by modes of their
// own after the sport's menu: the next full run rewrites the menu to link
// them (once: a page rewritten later changes nothing on the menu).
TEST_P(CoreProgramTest, TheNextFullRunLinksANewDailyScheduleAndGameOfTheDay) {
    const Sport sport = LinkedSport();
    vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string daily = "<a href=\"" + sport.Page("Daily.html") + "\">Daily Schedule</a>";
    const std::string gameOfDay = "<a href=\"" + sport.Page("GameOfDay.html") + "\">Game of the Day</a>";
    EXPECT_EQ(ReadPage(sport.Page(".html")).find(daily), std::string::npos);
    PublishedAWhileAgo(sport.id);

    WriteHandshake(std::to_string(sport.id));
    run = m_program->Run({"Quorbell", "Daily"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    run = m_program->Run({"Quorbell", "GOD", sport.term, std::to_string(sport.id)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string menu = ReadPage(sport.Page(".html"));
    EXPECT_NE(menu.find(daily), std::string::npos) << menu;
    EXPECT_NE(menu.find(gameOfDay), std::string::npos) << menu;
    ExpectWellFormedSite();

    PublishedAWhileAgo(sport.id);
    run = m_program->Run({"Quorbell", "Daily"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.out.find(" Pages...\n"), std::string::npos) << run.out;
}

// "Default" on a sport that is already published leaves its pages as they
// are and writes placeholders only where the sport has no page.
TEST_P(CoreProgramTest, DefaultModeKeepsThePagesOfAPublishedSport) {
    const Sport sport = LinkedSport();
    vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string leagues = ReadPage(sport.Page("Leagues.html"));
    const std::string topTen = ReadPage(sport.Page("TopTen.html"));
    ASSERT_NE(leagues.find("Standings and Schedules"), std::string::npos);
    ASSERT_FALSE(fs::exists(m_pages / sport.Page("Daily.html")));

    WriteHandshake(std::to_string(sport.id));
    run = m_program->Run({"Quorbell", "Default"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadPage(sport.Page("Leagues.html")), leagues);
    EXPECT_EQ(ReadPage(sport.Page("TopTen.html")), topTen);
    EXPECT_NE(ReadPage(sport.Page("Daily.html")).find(" Daily Schedule as of "), std::string::npos);
    ExpectWellFormedSite();
}

// A sport written again removes the pages of its earlier run that it no
// longer writes (a renamed team's roster, every page under a renamed
// term's old name), a deleted sport loses its pages, and each run's removed
// names are listed beside the pages; files the generator did not write, the
// daily schedule and game of the day pages and the pages of sports not
// written stay.
TEST_P(CoreProgramTest, OldPagesOfRenamedTeamsTermsAndDeletedSportsAreRemoved) {
    const Sport sport = LinkedSport();
    const auto sports = PagedSports();
    long otherTermSport = -1;
    for (const auto& [id, term] : sports)
        if (term != sport.term && otherTermSport < 0) otherTermSport = id;
    ASSERT_GT(otherTermSport, 0);
    const std::string oldTerm = CWebPageNames::SafeName(sport.term.c_str()).str() + "_";
    auto files = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(m_pages)) names.insert(e.path().filename().string());
        return names;
    };
    auto removedList = [&] {
        Lines lines;
        std::istringstream in(ReadPage(".vkqbweb-removed"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    auto gone = [](const std::set<std::string>& before, const std::set<std::string>& after) {
        Lines names;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(names));
        return names;
    };
    auto due = [&](long id) {
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_web_creation") + " = " +
             std::string(CVkUFunctions::FormatSQLDate(COleDateTime(2001, 1, 1, 0, 0, 0), Engine().databaseType)) +
             " WHERE " + Q("id") + " = " + std::to_string(id));
    };
    vktest::WebRun run = m_program->Run({"Quorbell"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    WriteHandshake(std::to_string(sport.id));
    ASSERT_EQ(m_program->Run({"Quorbell", "Daily"}).exitCode, 0);
    ASSERT_EQ(m_program->Run({"Quorbell", "GOD", sport.term, std::to_string(sport.id)}).exitCode, 0);
    // Files of the administrator's, named like pages of the sport.
    const std::set<std::string> foreign = {oldTerm + "Notes.html", sport.Page("Rules.html"), "logo one.png"};
    for (const std::string& name : foreign) std::ofstream(m_pages / name) << ReadPage("qbhome.html");
    const std::set<std::string> first = files();

    // A renamed team: its old roster page goes.
    const long team = TeamWithPlayers(sport.id);
    CQBTeams teams(&Db());
    ASSERT_EQ(teams.GetQBTeamByID(team, "", ""), 1);
    const std::string oldTeam = CWebPageNames::SafeName(teams.GetAt(0)->GetTeamName()).str();
    RenameTeam(team, "Renamed Rovers");
    due(sport.id);
    run = m_program->Run({"Quorbell"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::set<std::string> second = files();
    const Lines teamPages = gone(first, second);
    ASSERT_FALSE(teamPages.empty());
    for (const std::string& name : teamPages) EXPECT_NE(name.find(oldTeam), std::string::npos) << name;
    EXPECT_EQ(removedList(), teamPages);
    EXPECT_EQ(std::count_if(second.begin(), second.end(),
                            [](const std::string& f) { return f.find("Renamed_Rovers") != std::string::npos; }),
              1);

    // A renamed term: every page of its sports under the old name goes,
    // the daily schedule and the game of the day (written by their own
    // modes) among them, but the administrator's files.
    CQBSports table(&Db());
    ASSERT_EQ(table.GetQBSportByID(sport.id, "term_id", ""), 1);
    Exec("UPDATE " + Q("terms") + " SET " + Q("term_name") + " = 'Renamed Term' WHERE " + Q("id") + " = " +
         std::to_string(table.GetAt(0)->GetTermID()));
    run = m_program->Run({"Quorbell"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::set<std::string> third = files();
    const Lines termPages = gone(second, third);
    EXPECT_GT(termPages.size(), 5u);
    EXPECT_EQ(removedList(), termPages);
    for (const std::string& name : third) {
        if (name.rfind(oldTerm, 0) != 0) continue;
        EXPECT_TRUE(foreign.count(name)) << name << " was left";
    }
    for (const std::string& name : foreign) EXPECT_TRUE(third.count(name)) << name;
    EXPECT_TRUE(third.count("sortTable.js"));
    EXPECT_TRUE(fs::exists(m_pages / ("Renamed_Term_" + CWebPageNames::SafeName(sport.name.c_str()).str() + ".html")));
    ExpectWellFormedSite();

    // Run again: nothing more goes.
    run = m_program->Run({"Quorbell"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(files(), third);
    EXPECT_TRUE(removedList().empty());

    // A deleted sport loses the pages listed as its own; the others keep
    // theirs.
    Lines listed;
    std::istringstream list(ReadPage(".vkqbweb-pages"));
    for (std::string line; std::getline(list, line);) {
        const std::string name = line.substr(line.find('\t') + 1);
        if (line.rfind(std::to_string(otherTermSport) + "\t", 0) == 0 && name[0] != '/' && third.count(name))
            listed.push_back(name);
    }
    std::sort(listed.begin(), listed.end());
    ASSERT_FALSE(listed.empty());
    Exec("DELETE FROM " + Q("qb_sports") + " WHERE " + Q("id") + " = " + std::to_string(otherTermSport));
    run = m_program->Run({"Quorbell"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(gone(third, files()), listed);
    EXPECT_EQ(removedList(), listed);
    EXPECT_EQ(ReadPage(".vkqbweb-pages").find(std::to_string(otherTermSport) + "\t"), std::string::npos);
    ExpectWellFormedSite();
}

// The site after a change of what is on it, or of the names of its pages,
// equals a fresh site of the same database: a sport taken off the site
// loses its pages (its rosters with them) and comes back whole; a sport
// renamed onto another sport's page names, or onto the name of another
// sport's team page, and back, has both sports written under their new
// names, though neither changed its data; two sports renamed in one run;
// a new season puts the placeholders of a new sport in place of the daily
// schedule and the game of the day.
TEST_P(CoreProgramTest, TheSiteAfterASportLeftWasRenamedOrEmptiedIsAFreshSite) {
    const auto [one, two] = FallIceHockeyAndSoccer();
    ASSERT_GT(one, 0);
    const long hotShots = TeamWithPlayers(two);
    RenameTeam(hotShots, "Hot Shots");
    auto run = [&] {
        const vktest::WebRun r = m_program->Run({"Quorbell"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    };
    run();
    ExpectTheSiteOfAFreshRun("first");
    const std::string roster = ReadPage("Fall_SoccerHot_Shots.html");
    ASSERT_NE(roster.find("Hot Shots"), std::string::npos);

    // Off the site: no page of it is left, its rosters among them.
    SetSportLink(two, 0);
    run();
    for (const auto& [name, text] : FolderFiles(m_pages))
        EXPECT_NE(name.rfind("Fall_Soccer", 0), 0u) << name << " was left";
    ExpectTheSiteOfAFreshRun("off the site");
    SetSportLink(two, 1);
    EXPECT_NE(run().out.find("Creating Fall Soccer Pages...\n"), std::string::npos);
    EXPECT_EQ(ReadPage("Fall_SoccerHot_Shots.html"), roster);
    ExpectTheSiteOfAFreshRun("back on the site");

    // Onto the other sport's page names and back, by a rename alone.
    // (the names of the first sport and the second, the second's team
    // "Hot Shots" on a page "Fall_SoccerHot_Shots.html" while it is Soccer)
    const std::vector<std::pair<std::string, std::string>> renames = {
        {"Ice Hockey", "Ice/Hockey"}, {"Ice Hockey", "Soccer"},       // onto the first's names, and back
        {"SoccerHot Shots", "Soccer"}, {"Ice Hockey", "Soccer"},      // onto the team's page, and back
        {"Soccer", "Ice Hockey"},                                     // two sports in one run
        {"Ice/Hockey", "Ice Hockey"}, {"Ice Hockey", "Soccer"}};      // onto the second's names, and back
    for (const auto& [first, second] : renames) {
        PlaceSport(one, "Fall", first);
        PlaceSport(two, "Fall", second);
        run();
        ExpectTheSiteOfAFreshRun(first + " beside " + second);
        for (const auto& [text, page] : ContentLinks())
            EXPECT_NE(ReadPage(page).find(">" + text + "</font></h1>"), std::string::npos) << text << ": " << page;
    }

    // A new season: the placeholders of a new sport, linked from its menu.
    WriteHandshake(std::to_string(two));
    ASSERT_EQ(m_program->Run({"Quorbell", "Daily"}).exitCode, 0);
    CQBSports table(&Db());
    ASSERT_TRUE(table.NewSeason(two)) << table.GetLastError();
    run();
    EXPECT_NE(ReadPage("Fall_SoccerDaily.html").find("Soccer Daily Schedule as of "), std::string::npos);
    EXPECT_NE(ReadPage("Fall_SoccerGameOfDay.html").find("Soccer Game of Day for "), std::string::npos);
    EXPECT_NE(ReadPage("Fall_Soccer.html").find("<a href=\"Fall_SoccerDaily.html\">"), std::string::npos);
    ExpectTheSiteOfAFreshRun("new season");
}

// The daily schedule and game of the day pages are their sport's alone:
// two sports that swap names link none of the other's (they go until the
// sports' own modes write them again); the modes write nothing for a sport
// that is off the site, and say so; the pages they write are listed, so
// that the sport taken off the site loses them.
TEST_P(CoreProgramTest, DailyAndGameOfTheDayPagesAreTheirOwnSportsAlone) {
    const auto [one, two] = FallIceHockeyAndSoccer();
    ASSERT_GT(one, 0);
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("daily_link") + " = 1, " + Q("god_link") + " = 1");
    auto modes = [&](long id) {
        WriteHandshake(std::to_string(id));
        std::vector<vktest::WebRun> runs = {m_program->Run({"Quorbell", "Daily"}),
                                            m_program->Run({"Quorbell", "GOD", "Fall", std::to_string(id)}),
                                            m_program->Run({"Quorbell", "Default"})};
        return runs;
    };
    auto pagesOf = [&](const std::string& prefix) {
        Lines pages;
        for (const std::string& file : HtmlFiles())
            if (file.rfind(prefix, 0) == 0) pages.push_back(file);
        return pages;
    };
    ASSERT_EQ(m_program->Run({"Quorbell"}).exitCode, 0);
    for (long id : {one, two})
        for (const vktest::WebRun& run : modes(id)) EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(m_program->Run({"Quorbell"}).exitCode, 0);
    ASSERT_NE(ReadPage("Fall_SoccerDaily.html").find("Soccer Schedule for"), std::string::npos);
    ASSERT_NE(ReadPage("Fall_Soccer.html").find("<a href=\"Fall_SoccerGameOfDay.html\">"), std::string::npos);

    PlaceSport(one, "Fall", "Soccer");
    PlaceSport(two, "Fall", "Ice Hockey");
    vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* page : {"Fall_SoccerDaily.html", "Fall_SoccerGameOfDay.html", "Fall_Ice_HockeyDaily.html",
                             "Fall_Ice_HockeyGameOfDay.html"})
        EXPECT_FALSE(fs::exists(m_pages / page)) << page;
    ExpectWellFormedSite();

    SetSportLink(two, 0);
    ASSERT_EQ(m_program->Run({"Quorbell"}).exitCode, 0);
    ASSERT_EQ(pagesOf("Fall_Ice_Hockey"), Lines{});
    for (const vktest::WebRun& refused : modes(two)) {
        EXPECT_EQ(refused.exitCode, 3);
        EXPECT_NE(refused.err.find("Ice Hockey is not on the site (its site link is off): no page of it was written."),
                  std::string::npos)
            << refused.err;
    }
    EXPECT_EQ(Handshake("Finished"), "Yes");
    EXPECT_EQ(pagesOf("Fall_Ice_Hockey"), Lines{});

    SetSportLink(two, 1);
    WriteHandshake(std::to_string(two));
    run = m_program->Run({"Quorbell", "Default"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(pagesOf("Fall_Ice_Hockey").empty());
    SetSportLink(two, 0);
    ASSERT_EQ(m_program->Run({"Quorbell"}).exitCode, 0);
    EXPECT_EQ(pagesOf("Fall_Ice_Hockey"), Lines{});
}

TEST_P(CoreProgramTest, TheExternalProgramGetsItsStoredArgumentsWithoutAShell) {
    const fs::path upload = m_folder->Path() / "upload tool";
    vktest::WebProgram::InstallRecorder(upload, m_folder->Path() / "external-args.txt");
    SetTransfer(1, m_pages.string(), upload.string(),
                "-h \"two words\" it's ; touch PWNED $(touch PWNED2) \"say \"\"hi\"\"\"");
    vktest::WebRun run = m_program->Run({"Quorbell", "Default"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(m_program->RecordedArgs(m_folder->Path() / "external-args.txt"),
              (Lines{"-h", "two words", "it's", ";", "touch", "PWNED", "$(touch", "PWNED2)", "say \"hi\""}));
    EXPECT_FALSE(fs::exists(m_folder->Path() / "PWNED"));
    EXPECT_FALSE(fs::exists(m_folder->Path() / "PWNED2"));

    // A configured program that is not there: reported, exit code non-zero.
    SetTransfer(1, m_pages.string(), (m_folder->Path() / "no such tool").string(), "");
    run = m_program->Run({"Quorbell", "Default"});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.err.find("Error: ShellExecute Falied"), std::string::npos) << run.err;

    // No transfer: nothing is started.
    SetTransfer(2, m_pages.string(), upload.string(), "");
    run = m_program->Run({"Quorbell", "Default"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(m_program->RecordedArgs(m_folder->Path() / "external-args.txt", 300).empty());
}

// Headless Chromium on a page with the arguments, in a profile of its
// own, its output in the log: its exit code.
int RunChromium(const fs::path& page, const std::vector<std::string>& arguments, const fs::path& log) {
    char profile[] = "/tmp/vk-chromium.XXXXXX";
    const std::string profileDir = mkdtemp(profile);
    std::vector<std::string> args = {"chromium", "--headless", "--disable-gpu", "--hide-scrollbars",
                                     "--user-data-dir=" + profileDir};
    if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
    args.insert(args.end(), arguments.begin(), arguments.end());
    args.push_back("file://" + page.string());
    const int code = vktest::RunWithTimeout(args, log, 90);
    std::error_code ec;
    fs::remove_all(profileDir, ec);
    return code;
}

// A screenshot of the page by headless Chromium: the share of the
// picture's pixels in each of its colours ("#RRGGBB"; none when there is no
// picture). The pictures stay in the build folder ("web-screenshots" beside
// the test program) to be looked at.
std::map<std::string, double> ScreenshotColours(const fs::path& page, const std::string& name) {
    const fs::path shots = fs::read_symlink("/proc/self/exe").parent_path() / "web-screenshots";
    fs::create_directories(shots);
    const fs::path png = shots / (name + ".png");
    fs::remove(png);
    const int code = RunChromium(page, {"--window-size=1024,768", "--screenshot=" + png.string()},
                                 shots / (name + ".log"));
    EXPECT_EQ(code, 0) << "chromium failed, see " << (shots / (name + ".log")).string();
    std::map<std::string, double> shares;
    if (!fs::exists(png)) return shares;
    const fs::path colours = shots / (name + ".colours");
    EXPECT_EQ(vktest::RunWithTimeout({"python3", VK_WEB_TEST_DIR "/png_colours.py", png.string()}, colours, 60), 0);
    std::istringstream lines(vktest::ReadWholeFile(colours));
    std::string colour;
    double share = 0;
    while (lines >> colour >> share) shares[colour] = share;
    return shares;
}

// The share of a colour in a screenshot, with the picture's main colours
// for a failure's message.
::testing::AssertionResult Covers(const std::map<std::string, double>& shares, const std::string& colour, double atLeast) {
    const auto it = shares.find(colour);
    if (it != shares.end() && it->second >= atLeast) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << colour << " covers " << (it == shares.end() ? 0.0 : it->second)
                                                 << " of the picture, less than " << atLeast << "; its main colours:";
    for (const auto& [c, share] : shares)
        if (share >= 0.01) failure << " " << c << " " << share;
    return failure;
}

// The site renders in the configured colours: the frame page shows the
// banner, the contents and the home page each on its background, and a
// division page stands on the standings background. The colours are none
// that a browser shows by itself.
TEST_P(CoreProgramTest, TheSiteRendersInItsColoursInAHeadlessBrowser) {
    if (!IsSQLite()) GTEST_SKIP() << "the pages are the same on every engine";
    ASSERT_EQ(system("command -v chromium >/dev/null 2>&1"), 0)
        << "chromium is not installed (tools/setup-debian.sh installs it)";
    const std::string banner = "#FFCC66", contents = "#CCE0FF", standings = "#F4ECD8";
    CQBWebSettingMains mains(&Db());
    ASSERT_EQ(mains.GetQBWebSettingMain(""), 1) << mains.GetLastError();
    CQBWebSettingMain main = *mains.GetAt(0);
    main.SetBannerBackground(banner.c_str());
    main.SetContentBackground(contents.c_str());
    ASSERT_TRUE(mains.Update(&main)) << mains.GetLastError();
    CQBWebSettingColors colours(&Db());
    ASSERT_EQ(colours.GetMasterQBWebSettingColor("", ""), 1) << colours.GetLastError();
    CQBWebSettingColor master = *colours.GetAt(0);
    master.SetStandingsBackground(standings.c_str());
    ASSERT_TRUE(colours.Update(&master, false)) << colours.GetLastError();

    const vktest::WebRun run = m_program->Run({"Quorbell"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // 1024 by 768: a banner 88 high, contents 186 wide, the home page beside.
    const auto frames = ScreenshotColours(m_pages / "leagues.html", "home");
    EXPECT_TRUE(Covers(frames, banner, 0.08));
    EXPECT_TRUE(Covers(frames, contents, 0.10));
    EXPECT_TRUE(Covers(frames, standings, 0.50));
    EXPECT_TRUE(Covers(ScreenshotColours(m_pages / "qbhome.html", "qbhome"), standings, 0.80));
    // A division page: the first page the first leagues page links.
    std::string division;
    for (const auto& file : HtmlFiles()) {
        if (file.size() < 12 || file.compare(file.size() - 12, 12, "Leagues.html") != 0) continue;
        const vktest::HtmlPage leagues = vktest::ParseHtmlPage(vktest::ReadWholeFile(m_pages / file));
        for (const auto& [attribute, target] : leagues.links)
            if (attribute == "href" && target.find(".html") != std::string::npos && target.find(':') == std::string::npos) {
                division = target.substr(0, target.find('#'));
                break;
            }
        if (!division.empty()) break;
    }
    ASSERT_FALSE(division.empty()) << "no leagues page links a division page";
    EXPECT_TRUE(Covers(ScreenshotColours(m_pages / vktest::HtmlPercentDecode(division), "division"), standings, 0.30));
}

// A click on a heading sorts the column's text as the reader's language
// orders it: an accented name among the names of its base letter, case
// aside.
TEST(SortTableScript, SortsTextAsTheReadersLanguageDoes) {
    ASSERT_EQ(system("command -v chromium >/dev/null 2>&1"), 0)
        << "chromium is not installed (tools/setup-debian.sh installs it)";
    const vktest::ProgramFolderWithIni dir(nullptr);  // a folder of the test's
    CWebRun run;
    run.settings.page_directory = dir.Path().string().c_str();
    ASSERT_TRUE(WriteSortTableScript(run));
    std::ofstream(dir.Path() / "sort.html")
        << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><script src=\"sortTable.js\"></script></head>"
           "<body><table id=\"t\"><tr><th>Name</th></tr><tr><td>Dunn</td></tr><tr><td>Chen</td></tr>"
           "<tr><td>Çelik</td></tr><tr><td>baker</td></tr><tr><td>Cohen</td></tr><tr><td>éclair</td></tr>"
           "<tr><td>Eady</td></tr></table>"
           "<script>initTable(\"t\"); document.getElementById(\"t\").rows[0].cells[0].onclick();</script>"
           "</body></html>\n";
    const fs::path dom = dir.Path() / "dom.txt";
    ASSERT_EQ(RunChromium(dir.Path() / "sort.html", {"--lang=en-US", "--dump-dom"}, dom), 0)
        << vktest::ReadWholeFile(dom);
    const std::string html = vktest::ReadWholeFile(dom);
    Lines order;
    for (size_t at = html.find("<td>"); at != std::string::npos; at = html.find("<td>", at + 1))
        order.push_back(html.substr(at + 4, html.find("</td>", at) - at - 4));
    EXPECT_EQ(order, (Lines{"baker", "Çelik", "Chen", "Cohen", "Dunn", "Eady", "éclair"})) << html;
}

VK_INSTANTIATE_DB_TEST(CoreProgramTest);

}  // namespace
