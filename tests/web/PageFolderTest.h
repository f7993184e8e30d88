// Fixture of the page tests: the tables of the schema on each engine
// (TableTest), a run of the test's own (run) with its connection open and
// an empty page folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/web/CoreHtmlCheck.h"
#include "data/PasswordHash.h"
#include "data/QBWebSettings.h"
#include "tools/SampleCampus.h"
#include "tests/common/TableTest.h"
#include "web/WebPageSettings.h"
#include "web/WebRun.h"

namespace vktest {

class PageFolderTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        if (!Ready()) return;
        CString error;
        ASSERT_TRUE(run.OpenWebDatabase(&error)) << error;
        char folder[] = "/tmp/vk-web-pages.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_pages = folder;
        run.settings.page_directory = m_pages.string();
    }
    void TearDown() override {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        run.CloseWebDatabase();
        std::error_code ec;
        if (!m_pages.empty()) std::filesystem::remove_all(m_pages, ec);
        TableTest::TearDown();
    }

    // The tiny sample campus (as of the day given; an invalid date for
    // today), its site going to the test's page folder.
    void BuildTinyCampus(const COleDateTime& today = COleDateTime::WithStatus(COleDateTime::invalid)) {
        CPasswordHash::SetIterations(1000);  // the hashes' work factor is not under test
        VkSampleOptions options;
        options.size = VkSampleSize::Tiny;
        options.today = today;
        VkSampleReport report;
        CString error;
        ASSERT_TRUE(VkBuildSampleCampus(Db(), Kind(), options, report, error)) << error.str();
        CQBWebSettingSecurities securities(run.WebDatabase());
        ASSERT_GT(securities.GetQBWebSettingSecurity(""), 0) << securities.GetLastError();
        CQBWebSettingSecurity transfer = *securities.GetAt(0);
        transfer.SetPageDirectory(m_pages.string());
        ASSERT_TRUE(securities.Update(&transfer)) << securities.GetLastError();
    }

    std::string Read(const std::string& file) { return ReadWholeFile(m_pages / file); }
    bool Exists(const std::string& file) { return std::filesystem::exists(m_pages / file); }
    // Every page of the folder well-formed, with links to written pages only.
    void ExpectWellFormed() {
        for (const std::string& problem : CheckHtmlFolder(m_pages)) ADD_FAILURE() << problem;
    }

    CWebRun run;  // the test's run: the page functions are handed it
    std::filesystem::path m_pages;
};

}  // namespace vktest
