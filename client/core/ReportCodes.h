// The spreadsheet codes the printed reports pass to their workbooks (see
// ExcelHelper.h for the whole list), and the opening of a report's sheet.
#pragma once

#include "ReportRun.h"

namespace xl {

constexpr int kCenter = -4108;
constexpr int kLeft = -4131;
constexpr int kRight = -4152;
constexpr int kBottom = -4107;
constexpr int kAutomaticColor = -4105;
constexpr int kNoUnderline = -4142;
constexpr int kSingleUnderline = 2;
constexpr int kContinuous = 1;
constexpr int kThin = 2;
constexpr long kPortrait = 1;
constexpr long kLandscape = 2;
// A manual page break above a row.
constexpr long kPageBreak = 1;

}  // namespace xl

// Opens the template in the run and makes the sheet current; a failure is
// noted in the run (the office's reason) and gives false.
inline bool OpenReportSheet(CReportRun& run, const CString& strTemplate, int nSheet, const CString& strWhat) {
    if (!run.Open(strTemplate)) {
        run.AddFailure(run.GetLastError());
        return false;
    }
    if (run.Book().SelectSheet(nSheet)) return true;
    run.AddFailure("The " + strWhat + " sheet cannot be selected: " + run.Book().GetLastError());
    return false;
}
