// The administration program's reports on the tiny sample campus, written
// into the recording stand-in of the spreadsheet program, with the user's
// data folder (scratch workbooks) in a folder of the test.
#pragma once

#include "tests/common/RecordingReports.h"
#include "tests/common/TinyCampusFixture.h"

namespace vktest {

class ServerReportTest : public TinyCampusTest, public RecordingReports {
protected:
    void SetUp() override {
        TinyCampusTest::SetUp();
        if (!Ready()) return;
        StartRecording();
    }
    void TearDown() override {
        StopRecording();
        TinyCampusTest::TearDown();
    }

    long Long(const CString& sql) { return QueryLong(Db(), CVkUFunctions::SQLColumnEscape(sql, Kind()).str()); }
    void Sql(const CString& sql) { Exec(CVkUFunctions::SQLColumnEscape(sql, Kind()).str()); }
    std::string Cell(int sheet, const char* cell) const { return m_book ? m_book->Cell(sheet, cell) : std::string(); }
    // The cell as the text call wrote it ("<value call>" when the value call did).
    std::string TextCell(int sheet, const char* cell) const {
        return m_book ? m_book->TextCell(sheet, cell) : std::string();
    }
};

}  // namespace vktest
