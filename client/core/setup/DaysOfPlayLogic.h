// What the days of play dialog does to the data, apart from its window:
// the dates a weekly, bi-weekly or monthly pattern gives, reading a day of
// play with its dates, and saving both.
//
// Dates are calendar dates with the real month lengths (29 February in a
// leap year); texts are the fixed forms the program writes ("%m/%d/%Y"),
// whatever the user's locale. A save writes the day of play and replaces
// its dates in one transaction: after a failure the database holds what it
// held before, and the caller's id is unchanged.
#pragma once

#include <functional>

#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "data/QBDayOfPlays.h"

// The fields of the dialog.
struct CDayOfPlayForm {
    CString name;
    // "Max Number of Weeks": the number of dates each ticked weekday gets.
    int maxWeeks = 0;
    // 0 weekly, 1 bi-weekly, 2 monthly (VkDayOfPlayFrequency).
    int frequency = VK_DOP_WEEKLY;
    // Sunday first.
    bool weekdays[7] = {false, false, false, false, false, false, false};
    COleDateTime startDate;
    // Editing: the columns whose controls still show what they showed of
    // the loaded row, and whether the dates list still does; they stay as
    // stored.
    std::function<bool(const char*)> keepStored;
    bool keepDates = false;
};

// One row of the dates list: the date and its stored position, -1 for a
// date generated or added in the dialog.
struct CDayOfPlayDate {
    COleDateTime date;
    long index = -1;
};

// A day of play as the dialog read it, or as its last save wrote it: its
// row and its dates in their stored order. An edit's save compares them
// with what is stored.
struct CDayOfPlayLoaded {
    CQBDayOfPlay row;
    std::vector<CQBDOPDate> dates;
};

class CDaysOfPlayLogic {
public:
    // The title of the balloon that shows a refused save.
    static constexpr const char* kValidationTitle = "Validation Errors.";

    // count dates on the weekday (1 Sunday ... 7 Saturday), the first on or
    // after start, each intervalDays after the one before.
    static std::vector<COleDateTime> PeriodicDates(const COleDateTime& start, int intervalDays, int weekday, int count);
    // count dates on the weekday, one a month from the first on or after
    // start, each in the same week of its month as the first (first to
    // fourth, or the last when the first falls on day 29 or later).
    static std::vector<COleDateTime> MonthlyDates(const COleDateTime& start, int weekday, int count);
    // Every date of the form's pattern for the ticked weekdays, in date
    // order, each with index -1; none for an unknown frequency.
    static std::vector<CDayOfPlayDate> GenerateDates(const CDayOfPlayForm& form);

    // The text of a date ("%m/%d/%Y"), empty for a date that is not valid.
    static CString DateText(const COleDateTime& date);
    // A date typed as the program writes dates (m/d/yyyy, with or without
    // a time of day, or ISO); invalid when it cannot be read.
    static COleDateTime ParseDate(const CString& strText);

    // Reads the day of play into form and its dates, in their stored order,
    // into dates. found tells whether the day of play itself exists (its
    // dates are read either way). pLoaded, when given, receives the row and
    // dates as read, for the save. False with the reason when the database
    // cannot be read.
    static bool Load(long lID, CDayOfPlayForm& form, bool& found, std::vector<CDayOfPlayDate>& dates,
                     CString& strError, CDayOfPlayLoaded* pLoaded = nullptr);

    // Saves the form as the day of play lID of the sport (a new one when
    // bAdd) and stores dates as its dates, index 0 for the first, all in one
    // transaction. An edit writes the form's columns, and replaces the
    // dates, only while the stored row (read under lock) and its dates are
    // as pLoaded holds them (Load's, or the last save's): else nothing is
    // written and strError is CQBDayOfPlays::kChangedByAnotherUserText; an
    // edit without pLoaded is refused. On success lID holds the day of
    // play's id and pLoaded what was written; on failure both are unchanged
    // and strError holds the lines to show (the row's validation, the
    // uniqueness rule, or the database's text, then *pFromDatabase, when
    // given, is true). *pStale, when given, tells whether the edit found
    // the day of play changed or deleted by another user: what was read is
    // to be read again. An edit that changes neither the row nor a date
    // writes nothing, marks no sport changed and takes no lock.
    static bool Save(long lSportID, bool bAdd, long& lID, const CDayOfPlayForm& form,
                     const std::vector<CDayOfPlayDate>& dates, CString& strError,
                     CDayOfPlayLoaded* pLoaded = nullptr, bool* pFromDatabase = nullptr, bool* pStale = nullptr);
    // The day of play's columns the dialog edits.
    static bool FormColumn(const char* pszColumn);
};
