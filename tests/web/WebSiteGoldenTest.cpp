// The full site of the tiny sample campus, built for a fixed day and written
// with the pages' clock fixed, is byte for byte the recording in
// tests/web/golden: every page there, no other page, the same bytes. The
// recording is that of SQLite in golden/sqlite; golden/mysql holds the pages
// that MariaDB writes otherwise (the rows of a list come in the order of the
// engine's collation: accented names sort apart on SQLite).
//
// To record the pages again after a change that is meant to alter them, run
//   VK_WEB_GOLDEN_RECORD=1 build/bin/test_web --gtest_filter='*WebSiteGoldenTest*'
// (with VK_TEST_MYSQL_DSN set for the MariaDB pages; SQLite's recording is
// made first), which replaces the recordings with the pages the code writes
// now and does not compare; review the difference with git before
// committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/web/PageFolderTest.h"
#include "web/SitePageFiles.h"
#include "web/WebPages.h"

namespace {

namespace fs = std::filesystem;


// Every file of a folder (names relative to it) with its bytes, but the
// list of the pages written by sport, which names the sports by their ids
// (those of the test's database; the list is tested with the removal of
// old pages), and the empty file of the folder's lock.
std::map<std::string, std::string> SiteFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == CSitePageFiles::kListName ||
            entry.path().filename() == CWebRun::kPageFolderLockName)
            continue;
        files[fs::relative(entry.path(), folder).string()] = vktest::ReadWholeFile(entry.path());
    }
    return files;
}

// The first line where two texts differ, both sides shown.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        const bool more_e = static_cast<bool>(std::getline(e, le));
        const bool more_a = static_cast<bool>(std::getline(a, la));
        if (!more_e && !more_a) return "the line endings differ";
        if (!more_e || !more_a || le != la)
            return "line " + std::to_string(line) + ":\n  recorded: " + (more_e ? le : "<end>") +
                   "\n  written:  " + (more_a ? la : "<end>");
    }
}

class WebSiteGoldenTest : public vktest::PageFolderTest {
protected:
    void SetUp() override {
        PageFolderTest::SetUp();
        if (!Ready()) return;
        BuildTinyCampus(COleDateTime(2026, 10, 14, 0, 0, 0));
        if (HasFatalFailure()) return;
        run.SetWebClockForTesting(COleDateTime(2026, 10, 14, 18, 30, 0));
    }
    void TearDown() override {
        run.SetWebClockForTesting(COleDateTime::WithStatus(COleDateTime::invalid));
        PageFolderTest::TearDown();
    }

    static fs::path GoldenFolder(const std::string& engine) { return fs::path(VK_WEB_TEST_DIR) / "golden" / engine; }
    bool IsBaseEngine() const { return Engine().name == "sqlite"; }

    // The recorded site of the engine: SQLite's pages with the engine's own
    // put over them.
    std::map<std::string, std::string> RecordedSite() const {
        std::map<std::string, std::string> site = SiteFiles(GoldenFolder("sqlite"));
        if (!IsBaseEngine() && fs::is_directory(GoldenFolder(Engine().name)))
            for (auto& [name, bytes] : SiteFiles(GoldenFolder(Engine().name))) site[name] = std::move(bytes);
        return site;
    }

    // Replaces the engine's recording with the pages of the folder (for an
    // engine other than SQLite, the pages that differ from SQLite's).
    void Record() {
        const fs::path golden = GoldenFolder(Engine().name);
        fs::remove_all(golden);
        fs::create_directories(golden);
        const std::map<std::string, std::string> base =
            IsBaseEngine() ? std::map<std::string, std::string>() : SiteFiles(GoldenFolder("sqlite"));
        for (const auto& [name, bytes] : SiteFiles(m_pages)) {
            const auto it = base.find(name);
            if (it != base.end() && it->second == bytes) continue;
            fs::create_directories((golden / name).parent_path());
            std::ofstream(golden / name, std::ios::binary) << bytes;
        }
    }

    // Every page of the recording written again with the same bytes, and no
    // page more.
    void ExpectRecordedSite() {
        ASSERT_TRUE(fs::is_directory(GoldenFolder("sqlite")));
        const std::map<std::string, std::string> recorded = RecordedSite();
        const std::map<std::string, std::string> written = SiteFiles(m_pages);
        for (const auto& [name, bytes] : recorded) {
            const auto it = written.find(name);
            if (it == written.end())
                ADD_FAILURE() << name << " was not written";
            else if (it->second != bytes)
                ADD_FAILURE() << name << " differs from the recording at " << FirstDifference(bytes, it->second);
        }
        for (const auto& entry : written)
            if (!recorded.count(entry.first)) ADD_FAILURE() << entry.first << " is not in the recording";
    }
};

TEST_P(WebSiteGoldenTest, FullRunWritesTheRecordedSite) {
    ASSERT_TRUE(CreateAllPages(run));
    EXPECT_EQ(run.WebFailureCount(), 0);
    const char* record = std::getenv("VK_WEB_GOLDEN_RECORD");
    if (record && *record == '1') {
        Record();
        GTEST_SKIP() << "recorded the site into " << GoldenFolder(Engine().name);
    }
    ExpectRecordedSite();
}

VK_INSTANTIATE_DB_TEST(WebSiteGoldenTest);

}  // namespace
