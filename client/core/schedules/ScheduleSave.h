// Saving a division's schedule and checking it for clashes in a playing
// area.
//
// The save is one transaction: the dropped games are deleted, the division
// gets the schedule's settings and is marked scheduled, and every game is
// added or updated. After a failure nothing is written and the games keep
// the ids they had before (a game added by the failed attempt is new again),
// so a retry adds what it must add. A game whose stored row vanished
// meanwhile refuses the save once, named, and is added anew by the next one.
//
// The conflict check runs after a successful save: a game clashes with a
// stored game in the same playing area on the same date whose time span
// (start to one minute before the game length is over) overlaps its own.
// Games without a playing area clash with nothing.
#pragma once

#include "platform/CString.h"
#include "data/QBGames.h"
#include "client/core/schedules/Schedule.h"

struct CScheduleSettings {
    long dayOfPlayID = -1;
    int gameSets = 0;
    int hours = 0;
    int minutes = 0;
    int scheduleType = 0;  // 0 Instant, 1 Custom
    int setting = 0;       // 0 Fixed Time, 1 Fixed Playing Area, 2 Neither
};

class CScheduleSave {
public:
    // The title of the balloon that shows a refused save.
    static constexpr const char* kValidationTitle = "Validation Errors.";

    // Lines (each ending "\r\n") naming every game that cannot be saved:
    // a date or time that is not one, a team or playing area not in the
    // schedule's lists, a team playing against itself. Empty when every game can be saved; the empty
    // schedule is refused.
    static CString Validate(const CSchedule& schedule);

    // Writes the schedule of the division; false with the text to show
    // (Validate's lines, a game length below one minute, a game or the
    // division gone meanwhile, or what the database refused) and
    // pFromDatabase, when given, true only when the database failed.
    static bool Save(CSchedule& schedule, long lQBDivisionID, const CScheduleSettings& settings, CString& strError,
                     bool* pFromDatabase = nullptr);

    // Asks about each game that clashes with a stored one (the first such
    // game), in list order, through the notice layer (Yes: back to the
    // schedule). Returns the index of the game answered Yes, or -1 when
    // every clash was accepted or there was none.
    static int CheckConflicts(const CSchedule& schedule, const CScheduleSettings& settings,
                              const CString& strSportName, const CString& strDivisionName);

    // The question about a game of the schedule and the stored game it
    // clashes with.
    static CString ConflictQuestion(const CScheduleGame& game, const CString& strSportName,
                                    const CString& strDivisionName, long lOtherID,
                                    const CQBGameDescription& other, const COleDateTime& dtOtherDate,
                                    const COleDateTime& dtOtherTime, const CString& strOtherArea);

    // The time a game of the length that starts at dtStart ends: one
    // minute before the length is over, as a time of day.
    static COleDateTime EndTime(const COleDateTime& dtStart, int nHours, int nMinutes);
};
