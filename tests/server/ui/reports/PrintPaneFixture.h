// What the Qt tests of the administration program's printing windows share
// (the control editor, the captain list and the game report): the tiny
// sample campus on the first engine, the program folder with its vkdb.ini
// and the templates the build put beside the programs, the user's data
// folder in a folder of the test, every notice recorded, and (for the
// panes) the office suite's spreadsheet program with every printout
// written as PDF. A test class calls StartPanes, FillPanes and StopPanes
// from initTestCase, init and cleanupTestCase.
#pragma once

#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>

#include "uikit/BalloonTip.h"
#include "desktop/office/OfficeReports.h"
#include "tests/common/Printouts.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtWindowTest.h"
#include "desktop/ui/ReportPane.h"
#include "desktop/core/ReportRun.h"
#include "server/core/shell/ServerState.h"
#include "desktop/ui/VkUQtText.h"

namespace vktest {

class PrintPaneFixture : public QtCampusFixture {
protected:
    std::filesystem::path m_dataHome;

    void StartPanes(bool bOffice) {
        StartDatabase("QbServer");
        char tmpl[] = "/tmp/vk-printpanes.XXXXXX";
        m_dataHome = mkdtemp(tmpl);
        setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
        namespace fs = std::filesystem;
        const fs::path bin = VK_TEST_BIN_DIR;
        for (const char* name : {"QBReports.xls", "GameSheets", "ScoreCards"}) {
            std::error_code ec;
            if (fs::exists(bin / name, ec))
                fs::copy(bin / name, m_folder->Path() / name,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        }
        if (bOffice) UseOfficeForReports(true);
        CReportPane::SetOpenPreviewsInViewer(false);
    }
    void FillPanes() {
        FillTinyCampus();
        ResetServerState();
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
        m_notices.Clear();
    }
    void StopPanes() {
        SetWorkbookFactory(nullptr);
        unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        std::filesystem::remove_all(m_dataHome, ec);
        StopDatabase();
    }

    long Long(const std::string& sql) { return QueryLong(m_db, sql); }
    std::vector<std::string> Printouts() const { return PrintoutFiles(m_dataHome); }
    static QString BalloonTitle() { return CBalloonTip::Current() ? CBalloonTip::Current()->Title() : QString(); }
    static void CloseBalloon() {
        if (CBalloonTip* balloon = CBalloonTip::Current()) balloon->close();
    }
};

inline void ShotOf(QWidget* window, const char* name) { QVERIFY2(SaveScreenshot(window, name), name); }

}  // namespace vktest
