// What the custom schedule wizard does to a schedule, apart from its
// window: the numbers it shows (dates needed, games to schedule, slots
// ticked), the start times of its time slots, its two refusals, and the
// assignment of a date, a start time and a playing area to every game from
// the ticked dates, time slots and areas.
//
// The assignment fills a date time slot by time slot, each slot across all
// ticked areas, and lets a game set follow the one before on the same date
// while the date has room (at most the games of the game sets per date).
// The counts are taken from the ticked lists themselves, so a slot count
// the window has not yet brought up to date never lets a schedule through
// without times; fewer than one game set per date counts as one.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "client/core/schedules/Schedule.h"

// A date of the day of play as the wizard lists it.
struct CSlotDate {
    long id = -1;
    COleDateTime date;  // the day at midnight; invalid when the stored date is
};

// The ticked rows of the wizard's three grids, in grid order.
struct CScheduleSlots {
    std::vector<COleDateTime> dates;
    std::vector<COleDateTime> times;
    std::vector<CString> areas;  // "<facility> :: <area>"
};

class CScheduleSlotLogic {
public:
    // Game sets per date below 1 count as 1.
    static int GameSetsPerDate(int nGameSetsPerDate) { return nGameSetsPerDate < 1 ? 1 : nGameSetsPerDate; }
    // The dates that must be ticked: the game sets over the game sets per
    // date, rounded up.
    static int DatesNeeded(int nGameSets, int nGameSetsPerDate);
    // The games of the schedule: n/2 (halved downwards) per game set.
    static int TotalGames(int nTeams, int nGameSets);
    // Ticked areas x ticked dates x ticked time slots.
    static int GamesScheduled(const CScheduleSlots& slots);
    // The start times of nSlots time slots from the start time, each later
    // by the game length than the one before.
    static std::vector<COleDateTime> SlotTimes(const COleDateTime& start, int nSlots, int nHours, int nMinutes);

    // The lists the wizard's grids start from. False with the database's
    // text; a list then stays as far as it was read.
    // The dates of the day of play, in date order.
    static bool LoadDates(long lDayOfPlayID, std::vector<CSlotDate>& dates, CString& strError);
    // The facilities' names (unique) in name order.
    static bool LoadFacilities(std::vector<CString>& names, CString& strError);

    // The refusals of OK.
    static constexpr const char* kNotEnoughDatesTitle = "Not enough dates.";
    static constexpr const char* kNotEnoughDatesText =
        "Increase the number of game sets per date or select more dates.";
    static constexpr const char* kNotEnoughSlotsTitle = "Not enough slots scheduled.";
    static constexpr const char* kNotEnoughSlotsText =
        "Select more dates, times, or facilities.\nOr decrease the number of game sets.";

    // Checks the ticked slots and gives every game of the first nGameSets
    // sets its date, time and area. False with the refusal's title and text
    // (the games unchanged) when too few dates or slots are ticked.
    static bool Assign(CSchedule& schedule, int nTeams, int nGameSets, int nGameSetsPerDate,
                       const CScheduleSlots& slots, CString& strTitle, CString& strText);
};
