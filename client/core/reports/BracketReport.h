// The printed brackets: every playoff bracket drawn as a tree of game boxes
// on the sheets of the bracket workbook "QBBrackets.xls", one page at a
// time. A bracket of more than 16 teams is cut into sections of 16, each on
// a page of its own, followed by the page of the final stage; the winners
// side of a double-elimination bracket ends with a page for its two
// championship games; a losers side is drawn on the losers-side sheets.
//
// The workbook's seven sheets (sheet number = position in the workbook):
//   1  16 teams, single elimination or winners side
//   2  losers side fed by 16 teams
//   3  8 teams
//   4  losers side fed by 8 teams
//   5  4 teams
//   6  2 teams
//   7  two single games (the championship and its second game; the losers
//      side fed by 4)
// A sheet is a row of game columns and a winner column; game column c (from
// 0) covers the spreadsheet columns 5c + 1 to 5c + 5: the seed, the team
// name (the game's date on the middle row), its start time, its area and
// the score.
//
// One report run prints every page of every bracket it is given through one
// spreadsheet program: each page opens the template afresh, is saved as the
// scratch workbook "SaveTest(<page>).xls" and printed.
#pragma once

#include <vector>

#include "data/BracketGames.h"
#include "platform/CString.h"
#include "data/QBBrackets.h"

class CDatabase;
class CReportRun;

// A stage of a bracket's pages: one sheet printed once or several times.
struct CBracketStage {
    int sheet = 0;
    int pages = 0;
};

// Where a page of a bracket stands in its plan.
struct CBracketPage {
    int stage = -1;    // -1 for a page outside the plan
    int sheet = 0;
    int section = 0;   // the page's place within its stage, from 0
};

class CBracketReport {
public:
    // The pane's entry for every bracket of the sport.
    static constexpr const char* kAllBrackets = " <All>";
    // The closing message when something printed.
    static constexpr const char* kFinishedText = "Bracket has finished printing.";
    // A losers side printed before it was ever saved (its bracket name).
    static constexpr const char* kLosersSideNotSavedText =
        "%s was not printed: the losers side has no games until it is saved. Open it in the bracket window, "
        "save it and print it again.";
    static constexpr const char* kTemplate = "QBBrackets.xls";
    // The largest bracket printed.
    static constexpr int kMaxTeams = 256;

    // The connection the report reads on; null opens one of its own.
    explicit CBracketReport(CDatabase* pDatabase = nullptr) : m_pDatabase(pDatabase) {}

    // The names of the sport's brackets, by name. False, with the reason,
    // when they cannot be read.
    static bool ListBracketNames(long lSportID, std::vector<CString>& names, CString& strError,
                                 CDatabase* pDatabase = nullptr);

    // Prints the sport's brackets: every one of them for kAllBrackets, else
    // those of that name. Failures (a bracket list or games that cannot be
    // read, a template that does not open, a page that cannot be saved or
    // printed) are kept in the run; a template or save failure abandons the
    // rest. False when the print was abandoned.
    bool PrintBrackets(CReportRun& run, long lSportID, const CString& strChoice);
    // Prints the stored bracket with that id (the bracket window's Print).
    bool PrintBracket(CReportRun& run, long lBracketID);
    // Prints the pages of one bracket whose games the source gives. A
    // bracket without a page plan (more than 256 teams) prints nothing and
    // returns true.
    bool PrintBracket(CReportRun& run, const CQBBracket& bracket, CBracketGameSource& games);

    // ---- the layout rules, each a pure table or rule

    // The bracket size: the smallest power of two that is at least the
    // number of teams, and at least 2; 0 above kMaxTeams.
    static int GetBracketSize(int nTeams);
    // The stages of a bracket's pages by size and kind; empty for a size
    // without a plan. A losers side is one whatever its double-elimination
    // flag says.
    static std::vector<CBracketStage> GetPagePlan(int nSize, bool bDoubleElimination, bool bLosersSide);
    // The number of pages of a plan.
    static int GetPageCount(const std::vector<CBracketStage>& plan);
    // Page p (from 1) of a plan.
    static CBracketPage GetPage(const std::vector<CBracketStage>& plan, int nPage);
    // The columns of a sheet, its winner column included (0 for no sheet).
    static int GetSheetColumns(int nSheet);
    // The spreadsheet column of a sheet's page number ("%d of %d" in row 1).
    static int GetPageNumberColumn(int nSheet);
    // The games of a game column of a sheet and the rows from a game's top
    // line to its bottom line (0 for the winner column).
    static int GetGamesInColumn(int nSheet, int nColumn);
    static int GetRowStep(int nSheet, int nColumn);
    // The top line of the first game of a column: 5 + half the row steps of
    // the columns left of it.
    static int GetFirstTopRow(int nSheet, int nColumn);
    // The last row a page of the sheet writes (its print area ends there).
    static int GetLastRow(int nSheet);
    // The number of the first game of game column c on page p of nPages
    // (each section page of a stage shows the next games of its rounds).
    static int GetFirstGameNumber(int nSize, int nPages, int nPage, int nColumn, bool bDoubleElimination,
                                  bool bLosersSide);
    // The title of a column in which no game was found (" " where the
    // layout gives none).
    static CString GetRoundTitle(int nSize, int nStage, int nColumn, bool bDoubleElimination, bool bLosersSide);
    // The name of a stage: the page subtitle (the stage before the page's,
    // losers flag off) and "Advances to %s" (the page's stage, with the
    // bracket's losers flag). Empty for any other size or stage.
    static CString GetStageName(int nSize, int nStage, bool bLosersFlag);

private:
    // One page; false when the print must stop.
    bool PrintPage(CReportRun& run, const CQBBracket& bracket, CBracketGameSource& games,
                   const std::vector<CBracketStage>& plan, int nPage);
    // A stored bracket's pages, its games read on the connection; a failed
    // read is kept as a failure of the run.
    bool PrintStored(CReportRun& run, const CQBBracket& bracket, CDatabase* pDatabase);

    CDatabase* m_pDatabase;
};
