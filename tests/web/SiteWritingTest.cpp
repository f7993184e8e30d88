// The full run on the tiny sample campus, on each engine, when things go
// wrong on the way: a change made while a sport is being written, a page
// that cannot be written, a worker thread whose work fails. The page
// writer's seam (SetPageStepHookForTesting, the run's) makes the failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/web/PageFolderTest.h"
#include "data/QBDivisions.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBWebSettingsValue.h"
#include "data/QBTeams.h"
#include "platform/Odbc.h"
#include "web/RunControl.h"
#include "web/SitePageFiles.h"
#include "web/SportReads.h"
#include "data/Terms.h"
#include "dbcore/VkSqlDialect.h"
#include "util/VkUFunctions.h"
#include "util/WebPageNames.h"
#include "web/WebPages.h"

namespace {

namespace fs = std::filesystem;
using Step = CHtmlFile::Step;

const COleDateTime kYear2000(2000, 1, 1, 0, 0, 0);

class SiteWritingTest : public vktest::PageFolderTest {
protected:
    void SetUp() override {
        PageFolderTest::SetUp();
        if (!Ready()) return;
        BuildTinyCampus();
        if (HasFatalFailure()) return;
        m_sports = PagedSports();
        ASSERT_GE(m_sports.size(), 2u);
        // The first sport the run writes links its leagues page.
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("league_link") + " = 1 WHERE " + Q("id") + " = " +
             std::to_string(First().id));
    }
    void TearDown() override {
        run.SetPageStepHookForTesting(nullptr);
        run.SetSportDoneHookForTesting(nullptr);
        PageFolderTest::TearDown();
    }

    struct Sport {
        long id = -1;
        CString term, name;
        std::string Page(const char* ending) const { return CWebPageNames::SportPage(term, name, ending).str(); }
    };
    // The sports whose pages the run writes, in the order it writes them.
    std::vector<Sport> PagedSports() {
        std::vector<Sport> paged;
        CTerms terms(&Db());
        const int nTerms = terms.GetTermsByName("");
        for (int i = 0; i < nTerms; ++i) {
            CQBSports sports(&Db());
            const int n = sports.GetWebSportsByTermID(terms.GetAt(i)->GetID(), "", "");
            for (int j = 0; j < n; ++j)
                if (sports.GetAt(j)->GetCreateSportPages())
                    paged.push_back({sports.GetAt(j)->GetID(), terms.GetAt(i)->GetTermName(),
                                     sports.GetAt(j)->GetSportName()});
        }
        return paged;
    }
    const Sport& First() const { return m_sports.front(); }
    COleDateTime WebStamp(long id) {
        CQBSports sports(&Db());
        EXPECT_EQ(sports.GetQBSportByID(id, "last_web_creation", ""), 1) << sports.GetLastError();
        return sports.GetSize() ? sports.GetAt(0)->GetLastWebCreation() : COleDateTime();
    }
    void MakeEverySportDue() {
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_web_creation") + " = " +
             CVkUFunctions::FormatSQLDateTime(COleDateTime(1999, 1, 1, 0, 0, 0), Kind()).str());
    }
    // The run on a connection of its own, as a run of the program (Run), or
    // on the one opened last (RunOnTheConnection); with a fresh failure
    // count and its standard error kept.
    bool Run() {
        CString error;
        EXPECT_TRUE(run.OpenWebDatabase(&error)) << error;
        return RunOnTheConnection();
    }
    bool RunOnTheConnection() {
        run.ResetWebFailures();
        testing::internal::CaptureStderr();
        const bool ok = CreateAllPages(run);
        m_err = testing::internal::GetCapturedStderr();
        return ok;
    }
    void EmptyPageFolder() {
        fs::remove_all(m_pages);
        fs::create_directories(m_pages);
    }
    // Whether any page of the folder holds the text.
    bool AnyPageHolds(const std::string& text) {
        for (const auto& entry : fs::directory_iterator(m_pages))
            if (vktest::ReadWholeFile(entry.path()).find(text) != std::string::npos) return true;
        return false;
    }

    // The folder's files with their text, but the list of what the last run
    // removed.
    std::map<std::string, std::string> SiteFiles() {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_pages))
            if (entry.path().filename() != CSitePageFiles::kRemovedName)
                files[entry.path().filename().string()] = vktest::ReadWholeFile(entry.path());
        return files;
    }
    // The site in the folder is the one a run writes on an empty folder.
    void ExpectAFreshSite() {
        const std::map<std::string, std::string> site = SiteFiles();
        EmptyPageFolder();
        MakeEverySportDue();
        ASSERT_TRUE(Run()) << m_err;
        const std::map<std::string, std::string> fresh = SiteFiles();
        for (const auto& [name, text] : fresh) {
            const auto kept = site.find(name);
            EXPECT_TRUE(kept != site.end() && kept->second == text) << name << " differs from a fresh run's";
        }
        for (const auto& [name, text] : site) EXPECT_TRUE(fresh.count(name)) << name << " was left";
    }
    // A sport of the site written after every other (last of the last term).
    void AddLastSport(const char* name) {
        CQBSports sports(&Db());
        ASSERT_EQ(sports.GetQBSportByID(m_sports.back().id, "term_id", ""), 1) << sports.GetLastError();
        CQBSport sport;
        sport.SetTermID(sports.GetAt(0)->GetTermID());
        sport.SetSportName(name);
        sport.SetSportModel("Standard");
        sport.SetDefaultHour(1);
        sport.SetSportLink(true);
        sport.SetCreateSportPages(true);
        ASSERT_GT(sports.Add(&sport), 0) << sports.GetLastError();
        m_sports = PagedSports();
        ASSERT_EQ(m_sports.back().name, name);
    }
    // A team of the sport with players and its name.
    std::pair<long, CString> TeamWithPlayers(long sportID) {
        CQBRosters rosters(&Db());
        EXPECT_GT(rosters.GetQBRostersOfQBSportByTeamAndName(sportID), 0) << rosters.GetLastError();
        if (rosters.GetSize() == 0) return {-1, CString()};
        const long team = rosters.GetAt(0)->GetQBTeamID();
        CQBTeams teams(&Db());
        return {team, teams.GetTeamNameByID(team)};
    }

    // A change saved between two sports' pages reaches, by the next run,
    // the pages of every sport that shows it, whichever read of the run
    // they took it from: the site's contact, read as the run began, is on
    // the pages of the last of five sports, which the run reads only after
    // the save (three are read ahead of the one being written) and in a
    // later second. The generator's clock runs `ahead` of the saving PC's.
    void SaveWhileTheSiteIsWritten(const COleDateTimeSpan& ahead) {
        for (const char* name : {"Zz Late 1", "Zz Late 2", "Zz Late 3"}) {
            AddLastSport(name);
            if (HasFatalFailure()) return;
        }
        run.SetWebClockForTesting(COleDateTime(2026, 3, 9, 12, 0, 0), ahead);
        bool saved = false;
        run.SetSportDoneHookForTesting([&](long) {
            if (saved) return true;
            saved = true;
            CQBWebSettingsValue loaded;
            EXPECT_TRUE(loaded.Load(&Db()).failures.empty());
            CQBWebSettingsValue changed = loaded;
            changed.SetContactName("A Contact Saved Meanwhile");
            CString error;
            CDBTransaction transaction(Db());
            EXPECT_TRUE(changed.Save(Db(), CQBWebSettingsValue::Site, loaded, error)) << error;
            EXPECT_TRUE(transaction.Commit());
            const COleDateTime savedAt = COleDateTime::GetCurrentTime();
            while (COleDateTime::GetCurrentTime() == savedAt)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        });
        ASSERT_TRUE(Run()) << m_err;
        ASSERT_TRUE(saved);
        EXPECT_EQ(Read(m_sports.back().Page(".html")).find("A Contact Saved Meanwhile"), std::string::npos);
        run.SetSportDoneHookForTesting(nullptr);
        ASSERT_TRUE(Run()) << m_err;
        EXPECT_NE(Read(m_sports.back().Page(".html")).find("A Contact Saved Meanwhile"), std::string::npos);
        ExpectAFreshSite();
        run.SetWebClockForTesting(COleDateTime::WithStatus(COleDateTime::invalid));
    }

    std::vector<Sport> m_sports;
    std::string m_err;
};

TEST_P(SiteWritingTest, AChangeSavedWhileTheSiteIsWrittenIsPublishedByTheNextRun) {
    SaveWhileTheSiteIsWritten(COleDateTimeSpan());
}

// On MySQL the changes and the run's stamps are on the server's clock: a PC
// whose clock is behind the generator's loses no change. (Without a server,
// the kinds stamp by the clocks of the PCs.)
TEST_P(SiteWritingTest, AChangeSavedFromAPCWhoseClockIsBehindIsPublishedByTheNextRun) {
    if (Kind() != VK_DB_MYSQL) GTEST_SKIP() << "only a server has a clock of its own";
    SaveWhileTheSiteIsWritten(COleDateTimeSpan(0, 0, 0, 5));
}

// A run stopped after a sport was stamped leaves the pages that the sport
// no longer writes (a renamed team's roster, with its players' names) to
// the next run, which removes them though the sport is not due.
TEST_P(SiteWritingTest, PagesASportNoLongerWritesGoAfterARunThatStopped) {
    run.SetWebClockForTesting(COleDateTime(2026, 3, 9, 12, 0, 0));
    const auto [team, name] = TeamWithPlayers(First().id);
    ASSERT_GT(team, 0);
    ASSERT_TRUE(Run()) << m_err;
    const std::string roster = First().Page((CWebPageNames::SafeName(name) + ".html").GetString());
    ASSERT_NE(Read(roster).find("Team Stats for " + name.str() + " as of"), std::string::npos) << roster;
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Renamed Rovers' WHERE " + Q("id") + " = " +
         std::to_string(team));
    CQBSports sports(&Db());
    ASSERT_TRUE(sports.MarkQBSportsChanged(QBChangeOf::Team, team)) << sports.GetLastError();
    run.SetSportDoneHookForTesting([](long) { return false; });
    EXPECT_FALSE(Run());
    EXPECT_GE(WebStamp(First().id), kYear2000);
    EXPECT_TRUE(Exists(roster));
    run.SetSportDoneHookForTesting(nullptr);
    ASSERT_TRUE(Run()) << m_err;
    EXPECT_FALSE(Exists(roster));
    ExpectAFreshSite();
}

// A run started while another writes the folder writes and publishes
// nothing there: it says so and exits 4, and the rename it found (a team's
// roster page, with its players' names, under a new name) is written by the
// next run, which removes the page of the old name.
TEST_P(SiteWritingTest, ARunWhileAnotherWritesTheFolderIsRefused) {
    const auto [team, name] = TeamWithPlayers(First().id);
    ASSERT_GT(team, 0);
    ASSERT_TRUE(Run()) << m_err;
    const std::string roster = First().Page((CWebPageNames::SafeName(name) + ".html").GetString());
    ASSERT_TRUE(Exists(roster)) << roster;
    MakeEverySportDue();
    int second = -1;
    run.SetSportDoneHookForTesting([&](long) {
        if (second != -1) return true;
        Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Renamed Rovers' WHERE " + Q("id") +
             " = " + std::to_string(team));
        CQBSports sports(&Db());
        EXPECT_TRUE(sports.MarkQBSportsChanged(QBChangeOf::Team, team)) << sports.GetLastError();
        second = RunWebGenerator({"VkQbWeb", kWebProductWord});
        return true;
    });
    ASSERT_TRUE(Run()) << m_err;
    EXPECT_EQ(second, 4);
    EXPECT_NE(m_err.find("Another run is writing this folder.\n"), std::string::npos) << m_err;
    EXPECT_TRUE(Exists(roster));
    run.SetSportDoneHookForTesting(nullptr);
    ASSERT_TRUE(Run()) << m_err;
    EXPECT_FALSE(Exists(roster));
    EXPECT_TRUE(AnyPageHolds("Renamed Rovers"));
    ExpectAFreshSite();
}

// A change made after a sport's reads began, stamped with the very second
// they began, makes the sport due: the next run publishes it. The run after
// that, with nothing changed, writes no page of a sport.
TEST_P(SiteWritingTest, AChangeInTheSecondTheReadsBeganIsPublished) {
    const Sport sport = First();
    CQBDivisions divisions(&Db());
    ASSERT_GT(divisions.GetQBDivisionsByQBSportID(sport.id, "", "d.|s|id|e|", true, ""), 0);
    CQBTeams teams(&Db());
    ASSERT_GT(teams.GetQBTeamsByQBDivisionID(divisions.GetAt(0)->GetID(), "", "|s|id|e|", ""), 0);
    const long team = teams.GetAt(0)->GetID();
    const CString menu = run.PagePath(sport.Page(".html"));
    COleDateTime began = COleDateTime::WithStatus(COleDateTime::invalid);
    run.SetPageStepHookForTesting([&](Step step, const CString& path) {
        if (step != Step::Closed || path != menu || began.GetStatus() == COleDateTime::valid) return 0;
        began = run.SportReadsBegan(sport.id);
        Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Renamed Rovers' WHERE " + Q("id") + " = " +
             std::to_string(team));
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = " +
             CVkUFunctions::FormatSQLDateTime(began, Kind()).str() + " WHERE " + Q("id") + " = " +
             std::to_string(sport.id));
        return 0;
    });
    ASSERT_TRUE(Run()) << m_err;
    ASSERT_EQ(began.GetStatus(), COleDateTime::valid) << "the sport was not read ahead of its pages";
    EXPECT_FALSE(AnyPageHolds("Renamed Rovers"));

    std::mutex mutex;
    std::set<std::string> written;
    run.SetPageStepHookForTesting([&](Step step, const CString& path) {
        std::lock_guard<std::mutex> lock(mutex);
        if (step == Step::Written) written.insert(fs::path(path.str()).filename());
        return 0;
    });
    ASSERT_TRUE(Run()) << m_err;
    EXPECT_TRUE(AnyPageHolds("Renamed Rovers"));
    EXPECT_TRUE(written.count(sport.Page(".html")));

    written.clear();
    ASSERT_TRUE(Run()) << m_err;
    EXPECT_EQ(written, (std::set<std::string>{"LeaguesNF.html", "banner.html", "content.html", "leagues.html",
                                              "qbhome.html"}));
}

// A sport's menu links only pages that are in the folder: not one that
// could not be made and never was (the run fails, the sport stays due), but
// one whose new version could not be written and whose earlier version is
// kept, byte for byte, as is every other page whose write failed.
TEST_P(SiteWritingTest, AMenuLinksThePagesThatAreThere) {
    const Sport sport = First();
    const std::string leagues = sport.Page("Leagues.html");
    const std::string link = "<a href=\"" + leagues + "\">";
    fs::create_directories(m_pages / leagues / "in the way");
    EXPECT_FALSE(Run());
    EXPECT_EQ(vktest::ReadWholeFile(m_pages / sport.Page(".html")).find(link), std::string::npos);
    EXPECT_LT(WebStamp(sport.id), kYear2000);

    fs::remove_all(m_pages / leagues);
    ASSERT_TRUE(Run()) << m_err;
    const std::string menuBefore = vktest::ReadWholeFile(m_pages / sport.Page(".html"));
    ASSERT_NE(menuBefore.find(link), std::string::npos);
    const std::string leaguesBefore = vktest::ReadWholeFile(m_pages / leagues);
    const std::string contentBefore = vktest::ReadWholeFile(m_pages / "content.html");
    ASSERT_NE(leaguesBefore.find("Standings and Schedules"), std::string::npos);

    MakeEverySportDue();
    const std::set<std::string> full = {leagues, "content.html"};
    run.SetPageStepHookForTesting([&](Step step, const CString& path) {
        return step == Step::Writing && full.count(fs::path(path.str()).filename()) ? ENOSPC : 0;
    });
    EXPECT_FALSE(Run());
    for (const std::string& page : full)
        EXPECT_NE(m_err.find("The page " + (m_pages / page).string() +
                             " was not written completely: No space left on device."),
                  std::string::npos)
            << m_err;
    EXPECT_EQ(vktest::ReadWholeFile(m_pages / leagues), leaguesBefore);
    EXPECT_EQ(vktest::ReadWholeFile(m_pages / "content.html"), contentBefore);
    EXPECT_EQ(vktest::ReadWholeFile(m_pages / sport.Page(".html")), menuBefore);
    EXPECT_LT(WebStamp(sport.id), kYear2000);
    ExpectWellFormed();
}

// Whatever fails on a worker thread (the roster builder, the page file
// writer, the threads that read ahead) is a failure of the run, named: the
// sport it was working for stays due, the run goes on with every other
// sport, which is stamped.
TEST_P(SiteWritingTest, AWorkersFailureFailsTheRunAndLeavesItsSportDue) {
    const std::thread::id runThread = std::this_thread::get_id();
    const CString leagues = run.PagePath(First().Page("Leagues.html"));
    struct Case {
        const char* worker;
        CHtmlFile::StepHook hook;
        std::string message;
    };
    bool thrown = false;
    const Case cases[] = {
        {"roster builder",
         [&](Step step, const CString&) -> int {
             if (step != Step::Closed || std::this_thread::get_id() == runThread || thrown) return 0;
             thrown = true;
             throw std::runtime_error("the builder broke");
         },
         "A roster page could not be built: the builder broke"},
        {"page writer",
         [&](Step step, const CString& path) -> int {
             if (step != Step::Writing || path != leagues) return 0;
             thrown = true;
             throw std::runtime_error("the writer broke");
         },
         "was not written completely: the writer broke."},
        {"reads ahead", nullptr, "Could not read the sports ahead of their pages: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worker);
        EmptyPageFolder();
        MakeEverySportDue();
        thrown = false;
        run.SetPageStepHookForTesting(c.hook);
        // The threads that read ahead open connections of their own: to a
        // data source that is not there.
        CString error;
        ASSERT_TRUE(run.OpenWebDatabase(&error)) << error;
        if (!c.hook) CVkSqlDialect::UseDatabase("vk_no_such_source", Kind());
        const COleDateTime start = COleDateTime::GetCurrentTime() - COleDateTimeSpan(0, 0, 0, 1);
        const bool ok = RunOnTheConnection();
        CVkSqlDialect::UseDatabase(Engine().dsn.c_str(), Kind());
        run.SetPageStepHookForTesting(nullptr);
        EXPECT_TRUE(thrown || !c.hook);
        EXPECT_FALSE(ok);
        EXPECT_GT(run.WebFailureCount(), 0);
        EXPECT_NE(m_err.find(c.message), std::string::npos) << m_err;
        EXPECT_LT(WebStamp(First().id), kYear2000);
        for (size_t i = 1; i < m_sports.size(); ++i) EXPECT_GE(WebStamp(m_sports[i].id), start) << m_sports[i].name;
        EXPECT_TRUE(fs::exists(m_pages / "content.html"));
        EXPECT_TRUE(fs::exists(m_pages / m_sports.back().Page(".html")));
    }
}

// Two runs at once share nothing: a run made beside the test's, on the same
// database and folder, fails with a page hook of its own and counts its
// failures for itself; the test's run, the other still open, writes every
// page and counts none.
TEST_P(SiteWritingTest, TwoRunsAtOnceShareNothing) {
    CWebRun other;
    CString error;
    ASSERT_TRUE(other.OpenWebDatabase(&error)) << error;
    const std::string content = (m_pages / "content.html").string();
    other.SetPageStepHookForTesting(
        [&](Step step, const CString& path) { return step == Step::Writing && path.str() == content ? ENOSPC : 0; });
    MakeEverySportDue();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CreateAllPages(other));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("The page " + content + " was not written completely: No space left on device."),
              std::string::npos)
        << err;
    EXPECT_GT(other.WebFailureCount(), 0);
    EXPECT_EQ(run.WebFailureCount(), 0);

    MakeEverySportDue();
    ASSERT_TRUE(Run()) << m_err;
    EXPECT_EQ(run.WebFailureCount(), 0);
    EXPECT_TRUE(fs::exists(m_pages / "content.html"));
    for (const Sport& sport : m_sports) EXPECT_GE(WebStamp(sport.id), kYear2000) << sport.name;
    ExpectWellFormed();
    other.CloseWebDatabase();
}

VK_INSTANTIATE_DB_TEST(SiteWritingTest);

}  // namespace
