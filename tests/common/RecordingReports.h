// The report tests' stand-ins: every workbook a report run makes is a
// recording stand-in of the spreadsheet program, and the user's data folder
// (scratch workbooks, PDF files) is a folder of the test. A fixture calls
// StartRecording after its database is ready and StopRecording before it
// closes it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/common/RecordingWorkbook.h"
#include "desktop/core/ReportRun.h"

namespace vktest {

class RecordingReports {
protected:
    CRecordingWorkbook* m_book = nullptr;  // the last one the factory made
    std::filesystem::path m_dataHome;
    // False: a workbook opens only a template file that exists.
    bool m_bAnyTemplate = true;

    void StartRecording() {
        char tmpl[] = "/tmp/vk-reportdata.XXXXXX";
        m_dataHome = mkdtemp(tmpl);
        setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
        SetWorkbookFactory([this](const CReportOutput&) {
            auto book = std::make_unique<CRecordingWorkbook>();
            book->anyPath = m_bAnyTemplate;
            m_book = book.get();
            return book;
        });
    }
    void StopRecording() {
        SetWorkbookFactory(nullptr);
        unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        if (!m_dataHome.empty()) std::filesystem::remove_all(m_dataHome, ec);
    }
};

}  // namespace vktest
