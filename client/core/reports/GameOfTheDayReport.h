// The game of the day on paper: sheet 5 of the report workbook with the
// heading, the game (league or round, sport, teams, time and place), both
// teams' standings rows under the sport's column labels (the away team
// first), the comments and, when asked, the previous game's result; one
// page, saved as the scratch workbook.
#pragma once

#include "platform/CString.h"

class CReportRun;

struct CGameOfTheDayPrint {
    long gameID = -1;
    CString header, comments;
    // The game featured before (-1: none); its result is printed when
    // showPrevious is set and the game still exists.
    long previousGameID = -1;
    bool showPrevious = false;
};

class CGameOfTheDayReport {
public:
    static constexpr const char* kTemplate = "QBReports.xls";
    static constexpr int kSheet = 5;
    // The page spans rows 1 to 20.
    static constexpr int kLastRow = 20;

    enum class Result {
        Printed,       // printed and saved (failures of either are the run's)
        OpenFailed,    // the workbook did not open: run.GetLastError()
        GameNotFound,  // the game no longer exists: nothing printed
        ReadFailed     // the database could not be read: the run's failure
    };
    static Result Print(CReportRun& run, const CGameOfTheDayPrint& what);
};
