// What the report panes' tests share: the user's data folder (scratch
// workbooks, PDF files) in a folder of the test's own, and a recording
// stand-in of the spreadsheet program that leaves what it recorded behind
// when the run that owns it ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/RecordingWorkbook.h"
#include "desktop/core/ReportRun.h"

namespace vktest {

class CKeptWorkbook : public CRecordingWorkbook {
public:
    explicit CKeptWorkbook(CRecordingWorkbook& kept) : m_kept(kept) {}
    ~CKeptWorkbook() override { m_kept = static_cast<const CRecordingWorkbook&>(*this); }

private:
    CRecordingWorkbook& m_kept;
};

// Makes a new folder under /tmp (named after strStem) the user's data folder.
inline std::filesystem::path StartReportDataHome(const std::string& strStem) {
    std::string tmpl = "/tmp/" + strStem + ".XXXXXX";
    const std::filesystem::path folder = mkdtemp(tmpl.data());
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    return folder;
}

// The workbook factory back to the real one, the data folder gone.
inline void EndReportDataHome(const std::filesystem::path& folder) {
    SetWorkbookFactory(nullptr);
    unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace vktest
