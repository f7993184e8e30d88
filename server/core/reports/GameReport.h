// The game report of the administration program: the coming games of a
// facility's playing areas over a range of days, on sheet 6 ("Lists") of
// "QBReports.xls". A title row, then per area with games (the area's name
// above its block when several areas are reported) a heading row and one
// row per game that is neither played nor rained out: date, start time,
// sport, league or round, division or bracket, away team, home team, each
// read as a field of its own.
//
// The lists of the pane (facilities, the areas of a facility) come from
// here too.
#pragma once

#include <vector>

#include "desktop/core/ChoiceLists.h"
#include "platform/CString.h"
#include "platform/OleDateTime.h"

class CReportRun;

class CGameReport {
public:
    static constexpr const char* kNoGames = "No games scheduled for selected date.";
    static constexpr const char* kNoFacility = "No facility selected.";
    static constexpr const char* kNoArea = "No area selected.";
    // Rows a printed block holds (fitted to one page).
    static constexpr int kBlockRows = 65;

    // Every facility, by name.
    static bool ListFacilities(std::vector<CIdEntry>& entries, CString& strError);
    // The facility's playing areas by name, " <All>" (id 0) first; none at
    // all when it has no area.
    static bool ListAreas(long lFacilityID, std::vector<CIdEntry>& entries, CString& strError);

    // strFacility and the areas to report (in order, without " <All>").
    CGameReport(const CString& strFacility, std::vector<CIdEntry> areas, const COleDateTime& firstDay,
                const COleDateTime& lastDay);

    // The title of A1.
    CString Title() const;

    // Ran: the run tells what printed and what failed; NoGames: no game
    // row was written (the spreadsheet program has been ended, nothing
    // printed or saved). A template that does not open ends the run.
    enum class Result { Ran, NoGames };
    // Fills the sheet, prints every row in blocks of kBlockRows from the
    // title on, and saves the scratch workbook.
    Result Print(CReportRun& run);

private:
    CString m_strFacility;
    std::vector<CIdEntry> m_areas;
    COleDateTime m_firstDay, m_lastDay;
};
