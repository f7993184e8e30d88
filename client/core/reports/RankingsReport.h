// The team rankings report: the teams of the sport's leagues side by side
// on sheet 6 of QBReports.xls, each league a pair of columns (team name,
// rating average) in rating order, four leagues to a page block of nine
// columns whose first column holds the rank numbers, 44 rows to a page.
// Only the blocks and rows that hold something are printed.
#pragma once

#include "platform/CString.h"
#include "desktop/core/ChoiceLists.h"
#include "platform/OleDateTime.h"

#include <vector>

class CDatabase;
class CReportRun;

// One printed page: its print area.
struct CRankingsPage {
    CString from, to;
};

class CRankingsReport {
public:
    static constexpr int kSheet = 6;
    static constexpr int kBlockColumns = 9;
    static constexpr int kPageRows = 44;
    static constexpr int kFirstTeamRow = 3;

    // The pane's league list: the sport's top-level leagues (their id as the
    // entry's id), then " <All>" with id 0. False with the reason when the
    // leagues cannot be read.
    static bool LoadLeagueChoices(long lSportID, std::vector<CIdEntry>& entries, CString& strError);

    // Reads on the connection given, else on one of its own.
    explicit CRankingsReport(CDatabase* pDatabase = nullptr) : m_pDatabase(pDatabase) {}

    // Opens QBReports.xls in the run and fills its sheet 6 with the league
    // (lLeagueID above 0) or every top-level league of the sport (0),
    // titled for the sport as of the day; prints the pages, saves the
    // scratch workbook and ends the spreadsheet program. False when the
    // template does not open (the reason in the run's GetLastError). A
    // league or team list that cannot be read, a failed print or save is
    // a failure of the run.
    bool Run(CReportRun& run, long lSportID, const CString& strSportName, long lLeagueID, const COleDateTime& asOf);

    // The pages of the last run, in print order (page row by page row,
    // blocks left to right).
    const std::vector<CRankingsPage>& Pages() const { return m_pages; }

private:
    CDatabase* m_pDatabase;
    std::vector<CRankingsPage> m_pages;
};
