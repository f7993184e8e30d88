// The captain list of the administration program: the teams of a chosen
// term, sport, league, sub-league and division with their captains, on
// sheet 2 ("Captain List") of "QBReports.xls": the selection in A2, the
// headings in row 4, one row a captain from row 5 (sport, league,
// sub-league, division, team, captain, phone, e-mail; a team without a
// captain gets a row with the captain's columns empty), sorted as "Sort
// By:" says and then by team.
//
// The cascading lists of the pane come from here too.
#pragma once

#include <vector>

#include "desktop/core/ChoiceLists.h"
#include "platform/CString.h"

class CReportRun;

// What the pane's lists hold: ids 0 (" <All>" or nothing chosen) take
// every entry of the level; the names title the printout.
struct CCaptainListSelection {
    long termID = 0;
    long sportID = 0;
    long leagueID = 0;
    long subLeagueID = 0;
    long divisionID = 0;
    CString termName, sportName, leagueName, subLeagueName, divisionName;
    // An entry of CCaptainListReport::SortOrders().
    CString sortBy = "Sport";
};

// One printed row.
struct CCaptainListRow {
    CString sport, league, subLeague, division, team, captain, phone, email;
};

class CCaptainListReport {
public:
    static constexpr const char* kNoTeams = "No teams found for selection.";
    static constexpr int kFirstRow = 5;

    // The entries of "Sort By:" as the sorted list shows them.
    static std::vector<CString> SortOrders();

    // ---- the pane's lists below term and sport (CChoiceLists), by name;
    // " <All>" (id 0) is the pane's to add
    static bool ListLeagues(long lSportID, std::vector<CIdEntry>& entries, CString& strError);
    // The league's sub-leagues, a name the list holds already left out
    // (case ignored).
    static bool ListSubLeagues(long lLeagueID, std::vector<CIdEntry>& entries, CString& strError);
    // The divisions of the sub-league, or with lSubLeagueID 0 of the league
    // and all its sub-leagues, scheduled or not.
    static bool ListDivisions(long lLeagueID, long lSubLeagueID, std::vector<CIdEntry>& entries,
                              CString& strError);
    // Sorts entries as a sorted list shows them (" <All>" first).
    static void Sort(std::vector<CIdEntry>& entries);

    // The rows of the selection, in print order.
    static bool LoadRows(const CCaptainListSelection& selection, std::vector<CCaptainListRow>& rows,
                         CString& strError);
    // The text of A2.
    static CString SelectionText(const CCaptainListSelection& selection);

    // Ran: the run tells what printed and what failed; NoTeams: the
    // selection holds no team, nothing was started.
    enum class Result { Ran, NoTeams };
    // Fills the sheet, prints every page of it and saves the scratch
    // workbook. A database failure is noted in the run.
    static Result Print(CReportRun& run, const CCaptainListSelection& selection);
};
