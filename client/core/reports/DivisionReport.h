// The division schedules and standings report: one division on sheet 1 of
// "QBReports.xls": a header (sport, division, day of play, league), the
// standings, the schedule and, for a small instant schedule, a compact grid
// with a sportsmanship table and a results table. The sheet is printed in
// pieces of 52 rows, each a page of its own, or previewed.
//
// A report run prints every chosen division in one spreadsheet program:
// each division opens the template afresh, is filled, saved as the scratch
// workbook and printed.
#pragma once

#include "platform/CString.h"
#include "data/QBDivisions.h"
#include "data/QBSports.h"

#include <map>
#include <memory>
#include <vector>

class CDatabase;
class CQBGame;
class CReportRun;
class IExcelWorkbook;

// Which divisions of the current sport the report prints.
enum class CDivisionChoice { AllDivisions, SpecificDay, SpecificLeague, SpecificDivision };

// The divisions of the choice, in the order the database gives them: every
// division of the sport; those of a day of play; those of a league and of
// its sub-leagues; one division (lID names the day, league or division).
// False on a database error, with its text in strError.
bool LoadDivisionsToPrint(long lSportID, CDivisionChoice choice, long lID, std::vector<CQBDivision>& divisions,
                          CString& strError);

struct CDivisionReportOptions {
    // Every schedule in the long layout (one row per game).
    bool bLongFormat = false;
    // The standings table above the schedule; without it the schedule is
    // always in the long layout.
    bool bPrintStandings = true;
};

class CDivisionReport {
public:
    // The rows of one printed piece of the sheet.
    static constexpr int kPieceRows = 52;
    // "" then "Sun" ... "Sat": the name of a weekday number 1 (Sunday) to 7.
    static const char* const kDayNames[8];

    // Reads the sport's row, headings and the report's options; tables read
    // on pDatabase, else on a connection of the report's own.
    CDivisionReport(long lSportID, const CDivisionReportOptions& options, CDatabase* pDatabase = nullptr);
    ~CDivisionReport();
    CDivisionReport(const CDivisionReport&) = delete;
    CDivisionReport& operator=(const CDivisionReport&) = delete;

    // Fills sheet 1 of the workbook the run has open with the division,
    // saves it as the scratch workbook, then shows the preview or prints
    // the pieces. False when the save or a print failed (the run holds the
    // failure); a division whose save failed is not printed.
    bool Print(CReportRun& run, const CQBDivision& division, bool bPreview);

    // What Fill laid out: the first row below the content and the sheet's
    // width (its last column).
    struct Layout {
        int nEndRow = 0;
        int nWidth = 0;
    };
    // Fills the workbook's current sheet and sets up its pages. Rows that
    // could not be read are left out and named in ReadErrors.
    Layout Fill(IExcelWorkbook& book, const CQBDivision& division);
    const CStringArray& ReadErrors() const { return m_readErrors; }

    // The first rows of the pieces a sheet prints whose content ends on the
    // row above nEnd: 1, 53, 105, ... (one piece at least).
    static std::vector<int> PieceRows(int nEnd);
    // A game of the compact results: the winner's number and score first
    // (the home team's on a tie) with the mark of a forfeit, a no-show or a
    // game both sides won; "Game Canceled" for a rain-out; nothing for a
    // game not played. A number that cannot be read stays empty.
    static CString CompactResultText(const CQBGame& game, const CString& strHomeNumber, const CString& strAwayNumber);
    // The compact layout serves a small instant schedule: at most ten teams
    // and nine game sets.
    static bool IsCompact(const CQBDivision& division, const CDivisionReportOptions& options);

private:
    struct Sheet;
    // Each returns the last row it wrote.
    int FillStandings(Sheet& sheet, const CQBDivision& division);
    int FillCompact(Sheet& sheet, const CQBDivision& division);
    int FillLong(Sheet& sheet, const CQBDivision& division, int nTitleRow);
    CString AreaAbbreviation(long lAreaID);
    CString ColorName(long lColorID);
    // The flag of a stored option read as a number; nMissing without one.
    int OptionFlag(const char* pszOption, int nMissing);
    void ReadFailed(const CString& strWhat, const CString& strError);

    long m_lSportID;
    CDivisionReportOptions m_options;
    std::unique_ptr<CDatabase> m_ownDatabase;
    CDatabase* m_pDatabase;
    bool m_bSportFound = false;
    CQBSport m_sport;
    CStringArray m_headings;  // the sport's stored headings by index
    bool m_bPrintDash = true;
    int m_nSortDivision = 0;
    // The division being filled: its teams by id (name and number).
    std::map<long, std::pair<CString, CString>> m_teams;
    std::map<long, CString> m_areas;
    std::map<long, CString> m_colors;
    CStringArray m_readErrors;
};

// Prints the divisions one after the other in the run (one spreadsheet
// program for them all), each in the template opened afresh; with bPreview
// shows their previews instead. Stops at a template that does not open; a
// division that fails otherwise leaves its failure in the run and the next
// one goes on.
void PrintDivisions(CReportRun& run, long lSportID, const CDivisionReportOptions& options,
                    const std::vector<CQBDivision>& divisions, bool bPreview);
