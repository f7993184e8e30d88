// The full run on the tiny sample campus, on each engine, when things go
// wrong on the way: a change made while a sport is being written, a page
// that cannot be written, a worker thread whose work fails. The page
// writer's seam (SetPageStepHookForTesting, the run's) makes the failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/web/PageFolderTest.h"
#include "data/QBDivisions.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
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
    // The run on a fresh page folder (and failure count), its standard error
    // kept.
    bool Run() {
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

    std::vector<Sport> m_sports;
    std::string m_err;
};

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
        if (!c.hook) CVkSqlDialect::UseDatabase("vk_no_such_source", Kind());
        const COleDateTime start = COleDateTime::GetCurrentTime() - COleDateTimeSpan(0, 0, 0, 1);
        const bool ok = Run();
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
