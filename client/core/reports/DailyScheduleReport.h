// The daily schedule report: the sport's unplayed games of a run of days on
// sheet 3 of QBReports.xls, by day, each game a block (its group, its start
// time and place, and a standings table of its two teams) closed by a
// coloured separator row. Pages hold whole blocks, 50 rows at most, and no
// row is printed twice; each page after the first starts with the sport
// and the days, and in a run of days with the day its first game is on.
#pragma once

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "client/core/reports/StandingsColumns.h"

#include <vector>

class CDatabase;
class CReportRun;

// One printed page: its first and last row.
struct CDailySchedulePage {
    int first = 0, last = 0;
    bool operator==(const CDailySchedulePage&) const = default;
};

enum class DailyScheduleOutcome {
    Printed,      // the run printed (its failures, if any, are the run's)
    NoGames,      // no unplayed game in the days
    ReadFailed,   // the games could not be read (GetLastError)
    OpenFailed,   // the template did not open (the run's GetLastError)
};

class CDailyScheduleReport {
public:
    static constexpr int kSheet = 3;
    static constexpr int kPageRows = 50;

    // Reads on the connection given, else on one of its own.
    explicit CDailyScheduleReport(CDatabase* pDatabase = nullptr) : m_pDatabase(pDatabase) {}

    // Reads the sport's unplayed games from the first to the last day; with
    // games, opens QBReports.xls in the run, fills sheet 3, prints its
    // pages, saves the scratch workbook and ends the spreadsheet program.
    // No spreadsheet program is started without games.
    DailyScheduleOutcome Run(CReportRun& run, long lSportID, const CString& strSportName, const COleDateTime& firstDay,
                             const COleDateTime& lastDay);

    CString GetLastError() const { return m_strLastError; }
    // The standings columns of the last run and the sheet columns they
    // occupy ("Team Name" takes three), at least the columns' own count.
    const CStandingsColumns& Columns() const { return m_columns; }
    int ColumnCount() const { return m_nColumnCount; }
    const std::vector<CDailySchedulePage>& Pages() const { return m_pages; }

    // The pages of a sheet whose game blocks end at the rows given (their
    // separator rows, in order): each page starts after the previous one
    // and ends at a block's end, holding as many whole blocks as fit in
    // nPageRows rows (a longer block alone on its page).
    static std::vector<CDailySchedulePage> PlanPages(const std::vector<int>& blockEnds, int nPageRows);

private:
    CDatabase* m_pDatabase;
    CString m_strLastError;
    CStandingsColumns m_columns;
    int m_nColumnCount = 0;
    std::vector<CDailySchedulePage> m_pages;
};
