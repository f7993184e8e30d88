// Game sheets and score cards: the unplayed games that the pane's choices
// select, and how they are printed on a sport's spreadsheet controls. A
// control (qb_excel_controls) names a template file in the "GameSheets" or
// "ScoreCards" folder of the program folder, the sheet to fill and the cell
// of each field; a cell of "0" or "" is not printed.
//
// A game sheet is one workbook per game: the game's sport, date, time,
// playing area, division and league, both teams with their jersey colours,
// and both rosters (member-id tails, names with the captain and
// eligibility marks). Score cards are four to a page, each with the two
// team names and a header of date, time and area; the games of each sport
// are printed on that sport's own control.
#pragma once

#include <map>
#include <utility>

#include <vector>

#include "platform/CString.h"
#include "desktop/core/ChoiceLists.h"
#include "platform/OleDateTime.h"
#include "data/QBGames.h"

class CDatabase;
class CQBExcelControl;
class CReportRun;

// What the pane asks for.
struct CGameSheetChoice {
    enum Scope { AllSports = 0, CurrentSport = 1, Creator = 2 };
    int nScope = AllSports;
    // The creator: "New" composes one game from the fields below, "Select
    // Existing" searches the unplayed games with them.
    bool bNewGame = true;
    // The start time (a new game's, or the window's start) and the end time
    // count only when Time is ticked; a new game takes the start time all
    // the same.
    bool bTime = false;
    // The calendar's first and last day.
    COleDateTime firstDate, lastDate;
    // Times of day.
    COleDateTime startTime, endTime;
    // The creator's combo texts and the ids of the list items they name
    // exactly (0: the text names none; a division's id, or a bracket's
    // negated id).
    CString strArea, strLeague, strDivision, strHome, strAway;
    long lAreaID = 0, lLeagueID = 0, lDivisionID = 0, lHomeTeamID = 0, lAwayTeamID = 0;
};

// A game to print: a stored game with its description, or the game the
// creator composed ("New").
struct CGameSheetGame {
    CQBGame game;
    CQBGameDescription description;
    long lSportID = -1;
    // The composed game's typed area (printed when it names no area).
    CString strAreaText;
};

// The pane's lists, each entry with the id of its row.
class CGameSheetLists {
public:
    // Every facility's playing areas as "facility :: area", by facility,
    // then area.
    static bool LoadAreas(std::vector<CIdEntry>& areas, CString& strError);
    // The sport's scheduled divisions by name, then its brackets by name as
    // "name (Bracket)" with the negated bracket id.
    static bool LoadDivisions(long lSportID, std::vector<CIdEntry>& divisions, CString& strError);
    // The sport's teams by name.
    static bool LoadTeams(long lSportID, std::vector<CIdEntry>& teams, CString& strError);
    // The id of the entry whose text is exactly the text, 0 for none.
    static long IDOfText(const std::vector<CIdEntry>& entries, const CString& strText);
};

// The games the choice selects, in print order: all unplayed games of the
// dates (by area, date and time), those of the current sport (by date,
// time, division and area), the creator's search (by area, date and time;
// with Time, starting from the start time to the end time, both included),
// or the one game the creator composes (of the current sport and term,
// named by the panel's texts). False on a database error.
bool FindGameSheetGames(const CGameSheetChoice& choice, long lSportID, const CString& strSportName,
                        const CString& strTermName, std::vector<CGameSheetGame>& games, CString& strError);

class CGameSheetReport {
public:
    // Game sheets (or with bScoreCards the score cards) of the games in the
    // run, read on one connection of the report's own. Returns the sheets
    // (or pages) printed.
    static int Print(CReportRun& run, const std::vector<CGameSheetGame>& games, bool bScoreCards);

    // The report reads through tables on the connection given (null: their
    // own) and fills its workbooks in the run.
    CGameSheetReport(CReportRun& run, CDatabase* pDatabase);

    // One game sheet per game, each on the game-sheet control of the
    // game's sport; a game that cannot be printed is a failure of the run
    // and the next one goes on. Returns the number of sheets printed.
    int PrintGameSheets(const std::vector<CGameSheetGame>& games);
    // Score cards four to a page: the games of each sport (in the order
    // given) on the score-card control of their sport; the positions that
    // a last page leaves empty are blanked. Returns the pages printed.
    int PrintScoreCards(const std::vector<CGameSheetGame>& games);

    // The template of a control: "GameSheets/<file>" (or "ScoreCards/"),
    // refused unless the control names a bare file name that stays inside
    // the folder.
    static bool TemplateOfControl(const char* pszFolder, const CString& strFileName, CString& strTemplate,
                                  CString& strError);
    // A roster's lines as the sheet prints them: the id column's text and
    // the name column's text of each player, at most nSpots lines.
    struct RosterLine {
        CString id, name;
    };
    std::vector<RosterLine> RosterLines(long lTeamID, long lSportID, long lTermID, const COleDateTime& gameDay,
                                        int nSpots);

private:
    bool LoadControl(long lControlID, CQBExcelControl& control);
    // Loads the control, opens its template in the run and selects its
    // sheet; a failure (the texts given for no control and for no sheet) is
    // the run's.
    bool OpenControl(long lControlID, const char* pszFolder, const CString& strNotFound, const CString& strNoSheet,
                     CQBExcelControl& control);
    void WriteGameSheet(const CGameSheetGame& g, const CQBExcelControl& control);
    void WriteScoreCard(const CGameSheetGame* g, const CQBExcelControl& control, int nColumnOffset, int nRowOffset);
    // Writes the lines down the column; names as text, as they stand.
    void WriteRosterColumn(const CString& strFirstCell, int nLineSpace, const std::vector<CString>& lines,
                           bool bNames);
    long TermOfSport(long lSportID);
    // The name as it fits the cell of the open sheet at a readable size
    // (cut with an ellipsis where it does not).
    CString FitToCell(const CString& strCell, const CString& strName);

    CReportRun& m_run;
    CDatabase* m_pDatabase;
    // The template and sheet open, and the width and font size of its
    // cells in points, read once a run for each.
    CString m_strSheet;
    std::map<std::pair<CString, CString>, std::pair<double, double>> m_cellFits;
};
