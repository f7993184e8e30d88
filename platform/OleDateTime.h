// COleDateTime and COleDateTimeSpan: a date and time as days since
// 30 December 1899 in a double, with a status.
//
// Before 30 December 1899 the value is negative, and its whole part counts
// the days back while the fraction still counts the time of day forward:
// -1.25 is 29 December 1899, 06:00. Arithmetic and comparisons work on the
// continuous time line, so they are right on both sides of zero.
//
// Every read-out (Get*, Format) rounds the value to the nearest second;
// comparisons look at the value to the millisecond, so a sum that lands a
// rounding error away from a whole time still compares equal to it.
// Names of months and days are English and AM/PM is "AM"/"PM" whatever the
// user's locale, and ParseDateTime reads the US forms the data uses.
#pragma once

#include <ctime>

#include "platform/CString.h"

using DATE = double;
using LCID = DWORD;

// Flags of ParseDateTime.
inline constexpr DWORD VAR_TIMEVALUEONLY = 0x1;  // keep only the time (on the zero date)
inline constexpr DWORD VAR_DATEVALUEONLY = 0x2;  // keep only the date (at midnight)
// Locale ids that callers pass; the parser does not depend on them.
inline constexpr LCID LANG_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

class COleDateTimeSpan;

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;

    // The zero date (30 December 1899, midnight), valid.
    COleDateTime() = default;
    COleDateTime(DATE dt) : m_dt(dt) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second) {
        SetDateTime(year, month, day, hour, minute, second);
    }
    // Local time of a C time value.
    COleDateTime(std::time_t t) { *this = t; }
    // An ODBC timestamp (TIMESTAMP_STRUCT); the fraction of a second is
    // dropped. A template so that this header does not need the ODBC headers.
    template <typename TS>
        requires requires(const TS& ts) {
            ts.year; ts.month; ts.day; ts.hour; ts.minute; ts.second; ts.fraction;
        }
    COleDateTime(const TS& ts) {
        SetDateTime(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
    }

    COleDateTime& operator=(DATE dt) { m_dt = dt; m_status = valid; return *this; }
    COleDateTime& operator=(std::time_t t);

    static COleDateTime GetCurrentTime();
    // The zero value with a status: the null and the invalid date.
    static COleDateTime WithStatus(DateTimeStatus status) {
        COleDateTime d;
        d.SetStatus(status);
        return d;
    }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Each returns 0 and sets the status valid, or returns 1 and sets it
    // invalid (value 0) when a part is out of range: years 100 to 9999,
    // hours 0-23, minutes and seconds 0-59.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

    // -1 when the date is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday
    int GetDayOfYear() const;  // 1 = 1 January

    // strftime codes; "%#" drops leading zeros ("%#m/%#d/%Y" gives
    // "1/5/2005"), and "%#c"/"%#x" give the long forms. A null date gives "",
    // an invalid one "Invalid DateTime".
    CString Format(const char* format) const;
    // "1/31/2005 2:05:00 PM": the date alone at midnight, the time alone on
    // the zero date.
    CString Format() const;

    // Reads "m/d/yyyy", "m/d/yy", "m/d" (this year) and "m-d-yyyy" with an
    // optional time "H:MM", "H:MM:SS" and AM/PM; "yyyy-mm-dd", "yyyy/mm/dd"
    // with an optional time (also after 'T'); or a time alone, which lands
    // on the zero date. Two-digit years 0-29 are 2000-2029, 30-99 are
    // 1930-1999. On failure returns false, sets the status invalid and the
    // value 0. The locale id is ignored.
    bool ParseDateTime(const char* text, DWORD flags = 0, LCID locale = LANG_USER_DEFAULT);

    bool operator==(const COleDateTime& o) const;
    bool operator!=(const COleDateTime& o) const { return !(*this == o); }
    bool operator<(const COleDateTime& o) const;
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }

    // A sum outside 1 January 100 to 31 December 9999 (or with an operand
    // that is not valid) is an invalid date, value 0; a null operand and no
    // invalid one gives a null date.
    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
    COleDateTime& operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    // The position on a continuous time line in days (equal to m_dt from
    // the zero date on), and back.
    double GetLinearDays() const;
    static DATE DateFromLinearDays(double days);
};

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    double m_span = 0;  // days
    DateTimeSpanStatus m_status = valid;

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double days) : m_span(days) {}
    COleDateTimeSpan(long days, int hours, int minutes, int seconds) { SetDateTimeSpan(days, hours, minutes, seconds); }

    void SetDateTimeSpan(long days, int hours, int minutes, int seconds);
    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    // The span rounded to the second, split into whole days, hours (-23..23),
    // minutes and seconds (-59..59); a negative span gives negative parts.
    long GetDays() const;
    long GetHours() const;
    long GetMinutes() const;
    long GetSeconds() const;
    // The span rounded to the second, in the unit named.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;

    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const;
    COleDateTimeSpan operator-() const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& o) { return *this = *this + o; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& o) { return *this = *this - o; }

    bool operator==(const COleDateTimeSpan& o) const;
    bool operator!=(const COleDateTimeSpan& o) const { return !(*this == o); }
    bool operator<(const COleDateTimeSpan& o) const;
    bool operator>(const COleDateTimeSpan& o) const { return o < *this; }
    bool operator<=(const COleDateTimeSpan& o) const { return !(o < *this); }
    bool operator>=(const COleDateTimeSpan& o) const { return !(*this < o); }
};
