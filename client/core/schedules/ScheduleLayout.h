// What the schedule wizard's grids do to a schedule, apart from the window:
// reading the times and dates typed into its cells (the program's own fixed
// forms, whatever the user's locale), and the times and playing areas that
// the first position of the Instant layout hands on to the positions after
// it. Writing them into the games is CSchedule's.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "client/core/schedules/Schedule.h"

class CScheduleLayout {
public:
    // The balloon of a first-position time that does not read.
    static constexpr const char* kTimeFormatTitle = "Invalid Date Format!";
    static constexpr const char* kTimeFormatText = "Please enter in the format hh:mm PM/AM.";

    // A time typed into the first position (Fixed Playing Area): hour 1 to
    // 12, ":", minutes 0 to 59, then "AM" or "PM" in either case or no
    // marker, which means PM (6:30 is 06:30 PM; 12:15 am is 00:15). False
    // for anything else.
    static bool ParsePositionTime(const CString& strText, COleDateTime& time);
    // "%I:%M %p" (06:30 PM); empty for a value that is not valid.
    static CString TimeText(const COleDateTime& time);
    // "%m/%d/%Y"; empty for the empty date (a set without a date) or a
    // value that is not valid.
    static CString DateText(const COleDateTime& date);

    // A time cell ("h:mm AM/PM", or a time of day as the program writes
    // it) as a time on the zero date; an empty cell is no time (the empty
    // value). False when the text is not a time.
    static bool ReadTime(const CString& strText, COleDateTime& time);
    // A date cell (m/d/yyyy or ISO) as a date at 00:00; an empty cell is
    // the empty date. False when the text is not a date.
    static bool ReadDate(const CString& strText, COleDateTime& date);

    // The times of positions 1 to nCount: the first, then each later by the
    // game length than the one before (past midnight they go on from 0:00).
    static std::vector<COleDateTime> PositionTimes(const COleDateTime& first, int nHours, int nMinutes, int nCount);
    // The areas of positions 1 to nCount: the first as given, then the
    // areas after it in the list, going on from the list's start after its
    // end. After an area that is not in the list they start at the list's
    // first entry.
    static std::vector<CString> PositionAreas(const std::vector<CScheduleArea>& areas, const CString& strFirst,
                                              int nCount);
};
