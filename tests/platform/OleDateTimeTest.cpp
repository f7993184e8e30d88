/*
 * Checks a date type whose m_dt counts days from 30 December 1899, along with its span type, by
 * building values from parts, text, raw doubles, time_t and ODBC timestamps and reading them back.
 * Many checks compare text made by Iso, so they rest on Format as well as on the operation under
 * test. A status of valid, null or invalid travels beside the number: an invalid date gives -1
 * from GetYear and a fixed text from Format, and arithmetic hands the status on to its result. The
 * tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/OdbcApi.h"
#include "platform/OleDateTime.h"

namespace {

// Shows whole seconds only, so two dates a fraction of a second apart can give the same text. %Y
// does not pad the year: the year 100 comes out as "100", not "0100".
CString Iso(const COleDateTime& dt) { return dt.Format("%Y-%m-%d %H:%M:%S"); }

}  // namespace

// Each case goes from parts to m_dt and back through the getters, then through text and
// ParseDateTime. Day of week runs from 1 for Sunday to 7 for Saturday, and day of year starts at
// 1: 1 March 1900 is 31 + 28 + 1 = 60, because 1900 has no 29 February.
TEST(OleDateTime, PartsRoundTripAcrossTheRange) {
    struct Case { int y, mo, d, h, mi, s, dayOfWeek, dayOfYear; };
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 7, 364},    // the zero date, a Saturday
        {1899, 12, 29, 6, 0, 0, 6, 363},    // negative value
        {1800, 2, 28, 23, 59, 59, 6, 59},
        {1900, 3, 1, 0, 0, 0, 5, 60},
        {2000, 2, 29, 12, 0, 0, 3, 60},
        {2004, 12, 31, 18, 30, 15, 6, 366},
        {2005, 1, 31, 14, 5, 0, 2, 31},
        {100, 1, 1, 0, 0, 0, 6, 1},
        {9999, 12, 31, 23, 59, 59, 6, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
        COleDateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(dt.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(dt.GetYear(), c.y);
        EXPECT_EQ(dt.GetMonth(), c.mo);
        EXPECT_EQ(dt.GetDay(), c.d);
        EXPECT_EQ(dt.GetHour(), c.h);
        EXPECT_EQ(dt.GetMinute(), c.mi);
        EXPECT_EQ(dt.GetSecond(), c.s);
        EXPECT_EQ(dt.GetDayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(dt.GetDayOfYear(), c.dayOfYear);
        COleDateTime back;
        ASSERT_TRUE(back.ParseDateTime(Iso(dt)));
        EXPECT_EQ(back, dt);
    }
    // The whole part of m_dt is the day and the size of the fraction is the time of day, even
    // below zero. So 29 December 1899 at 06:00 is day -1 with a fraction of 0.25, stored as -1.25
    // and not as -0.75.
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);
    EXPECT_DOUBLE_EQ(COleDateTime(2005, 1, 31, 14, 5, 0).m_dt, 38383 + (14 * 60 + 5) / 1440.0);
    EXPECT_DOUBLE_EQ(COleDateTime(1899, 12, 29, 6, 0, 0).m_dt, -1.25);
}

TEST(OleDateTime, ZeroDateIsTheDefault) {
    COleDateTime zero;
    EXPECT_EQ(zero.m_dt, 0.0);
    EXPECT_EQ(zero.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(zero.Format("%m/%d/%Y"), "12/30/1899");
    // With no date to show, the default format falls back to the time, even at midnight, so the
    // zero date never prints as an empty string.
    EXPECT_EQ(zero.Format(), "12:00:00 AM");
}

// The cases sit just past each limit: 29 February in a common year, months 0 and 13, 31 April,
// years 99 and 10000, hour 24, minute 60, second 60, and a negative hour. None of them may roll
// over into a neighbouring date.
TEST(OleDateTime, OutOfRangePartsGiveAnInvalidDate) {
    struct Case { int y, mo, d, h, mi, s; };
    const Case cases[] = {
        {2005, 2, 29, 0, 0, 0}, {2005, 13, 1, 0, 0, 0}, {2005, 0, 1, 0, 0, 0}, {2005, 4, 31, 0, 0, 0},
        {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}, {2005, 1, 1, 24, 0, 0}, {2005, 1, 1, 0, 60, 0},
        {2005, 1, 1, 0, 0, 60}, {2005, 1, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        COleDateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid) << c.y << "-" << c.mo << "-" << c.d << " " << c.h;
        EXPECT_EQ(dt.GetYear(), -1);
        EXPECT_EQ(dt.Format("%Y"), "Invalid DateTime");
    }
    COleDateTime dt;
    // SetDate reports failure as 1 and success as 0, the reverse of a bool. SetTime replaces the
    // whole value: the 29 February 2000 set just before is gone, and the day is back at the zero
    // date.
    EXPECT_EQ(dt.SetDate(1900, 2, 29), 1);  // 1900 was no leap year
    EXPECT_EQ(dt.SetDate(2000, 2, 29), 0);
    EXPECT_EQ(dt.SetTime(14, 5, 0), 0);
    EXPECT_EQ(Iso(dt), "1899-12-30 14:05:00");
}

TEST(OleDateTime, ReadOutsRoundToTheNearestSecond) {
    // 1e-9 of a day is about 86 microseconds, the kind of error that sums of doubles leave.
    // Cutting instead of rounding would show 14:04:59 for the first and third values, with minute
    // 4.
    const double at1405 = 38383 + (14 * 60 + 5) / 1440.0;
    for (double dt : {at1405 - 1e-9, at1405 + 1e-9, at1405 - 0.4 / 86400}) {
        COleDateTime t(dt);
        EXPECT_EQ(t.Format("%H:%M:%S"), "14:05:00") << std::fixed << dt;
        EXPECT_EQ(t.GetMinute(), 5);
        EXPECT_EQ(t.GetSecond(), 0);
    }
    // Half a second before midnight is the next day.
    COleDateTime late(38383 + 86399.6 / 86400);
    // 86399.6 seconds is 23:59:59.6, which rounds up to a full day. The carry has to reach the
    // date before the parts are split, or the text would show 24:00:00 or the wrong day.
    EXPECT_EQ(Iso(late), "2005-02-01 00:00:00");
    EXPECT_EQ(late.GetDay(), 1);
    // Negative values: the time of day still counts forward.
    EXPECT_EQ(Iso(COleDateTime(-1.25)), "1899-12-29 06:00:00");
    // Day 0 has two spellings: -0.5 and 0.5 both mean noon on 30 December 1899.
    EXPECT_EQ(Iso(COleDateTime(-0.5)), "1899-12-30 12:00:00");
    // Day -1 at 23:59:59.7 rounds up to midnight. Time moves forward, so the carry goes from day
    // -1 to day 0, not to day -2 as rounding the raw number away from zero would give.
    EXPECT_EQ(Iso(COleDateTime(-1.0 - 86399.7 / 86400)), "1899-12-30 00:00:00");
}

// The # flag drops leading zeros (05 becomes 5) and turns %x into the long date. A code that is
// not known, such as %q, is copied out with its percent sign, while %% gives one sign.
TEST(OleDateTime, FormatCodesAndTheNoZeroFlag) {
    const COleDateTime morning(2005, 1, 5, 9, 7, 3);
    const COleDateTime afternoon(2005, 11, 25, 14, 5, 0);
    // The dt member refers to one of the two dates above, so the table holds no copies of them.
    struct Case { const COleDateTime& dt; const char* format; const char* want; };
    const Case cases[] = {
        {morning, "%#m/%#d/%Y", "1/5/2005"},
        {morning, "%m/%d/%Y", "01/05/2005"},
        {morning, "%Y/%m/%d", "2005/01/05"},
        {morning, "%m/%d/%Y %H:%M:%S", "01/05/2005 09:07:03"},
        {morning, "%Y/%m/%d %H:%M:%S", "2005/01/05 09:07:03"},
        {morning, "%#m/%#d/%y", "1/5/05"},
        {morning, "%#m%#d%y", "1505"},
        {morning, "%m%d%Y", "01052005"},
        {morning, "%#I:%M %p", "9:07 AM"},
        {morning, "%I:%M%p", "09:07AM"},
        {morning, "%#H:%#M:%#S %#y %#j %j", "9:7:3 5 5 005"},
        {morning, "%A %m/%d/%Y", "Wednesday 01/05/2005"},
        {morning, "%a %b %B", "Wed Jan January"},
        {morning, "%c|%x|%X", "01/05/05 09:07:03|01/05/05|09:07:03"},
        {morning, "%#x", "Wednesday, January 5, 2005"},
        {morning, "100%% %q", "100% %q"},
        {afternoon, "%#I:%M %p", "2:05 PM"},
        {afternoon, "%#m/%#d/%Y %#I:%#M %p", "11/25/2005 2:5 PM"},
        {afternoon, "%I:%M:%S %p", "02:05:00 PM"},
        {afternoon, "%w %U %W", "5 47 47"},
    };
    // %w counts from 0 for Sunday, so Friday 25 November 2005 gives 5, one less than GetDayOfWeek
    // would. Both week numbers come to 47 there: with a zero-based day of year of 328, %U is (328
    // + 7 - 5) / 7, cut to a whole number.
    for (const Case& c : cases) EXPECT_EQ(c.dt.Format(c.format), c.want) << c.format;
    // On the 12-hour clock both noon and the hour after midnight print as 12, so hour 0 needs its
    // own case besides subtracting 12.
    EXPECT_EQ(COleDateTime(2005, 1, 1, 12, 0, 0).Format("%#I %p"), "12 PM");
    EXPECT_EQ(COleDateTime(2005, 1, 1, 0, 30, 0).Format("%#I:%M %p"), "12:30 AM");
}

// Without a format the text leaves out what is zero: a midnight time, or the day when it is the
// zero date. 29 December 1899 is day -1 and still prints as a date. Null gives empty text and
// invalid gives the fixed message, whatever the format.
TEST(OleDateTime, DefaultFormat) {
    EXPECT_EQ(COleDateTime(2005, 1, 31, 14, 5, 0).Format(), "1/31/2005 2:05:00 PM");
    EXPECT_EQ(COleDateTime(2005, 1, 31, 0, 0, 0).Format(), "1/31/2005");
    EXPECT_EQ(COleDateTime(1899, 12, 30, 9, 30, 0).Format(), "9:30:00 AM");
    EXPECT_EQ(COleDateTime(1899, 12, 29, 0, 0, 0).Format(), "12/29/1899");
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_EQ(nullDate.Format(), "");
    EXPECT_EQ(nullDate.Format("%Y"), "");
    nullDate.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(nullDate.Format(), "Invalid DateTime");
}

// Slashes or dashes are read month first unless the year leads. Two-digit years split at 30: 29
// becomes 2029 and 30 becomes 1930. A fraction of a second is cut, so 14:05:00.997 stays at
// 14:05:00, and a lone hour is accepted only with AM or PM. The flags keep just the date or just
// the time of the text.
TEST(OleDateTime, ParseTheFormsTheDataUses) {
    struct Case { const char* text; DWORD flags; const char* want; };
    const Case cases[] = {
        {"1/31/2005", 0, "2005-01-31 00:00:00"},
        {"01/31/2005 14:05", 0, "2005-01-31 14:05:00"},
        {"1/31/2005 2:05 PM", 0, "2005-01-31 14:05:00"},
        {"1/31/2005 2:05:07 pm", 0, "2005-01-31 14:05:07"},
        {"1/31/2005 12:15 AM", 0, "2005-01-31 00:15:00"},
        {"1/31/2005 12:15 PM", 0, "2005-01-31 12:15:00"},
        {"  1/31/2005  ", 0, "2005-01-31 00:00:00"},
        {"01-31-2005", 0, "2005-01-31 00:00:00"},
        {"12/30/1899", 0, "1899-12-30 00:00:00"},
        {"3/7/03", 0, "2003-03-07 00:00:00"},
        {"3/7/29", 0, "2029-03-07 00:00:00"},
        {"3/7/30", 0, "1930-03-07 00:00:00"},
        {"2005-01-31", 0, "2005-01-31 00:00:00"},
        {"2005-01-31 14:05:00", 0, "2005-01-31 14:05:00"},
        {"2005-01-31T14:05:00", 0, "2005-01-31 14:05:00"},
        {"2005/01/31 14:05:09", 0, "2005-01-31 14:05:09"},
        {"2005-01-31 14:05:00.997", 0, "2005-01-31 14:05:00"},
        {"14:05", 0, "1899-12-30 14:05:00"},
        {"14:05:30", 0, "1899-12-30 14:05:30"},
        {"2:05 PM", 0, "1899-12-30 14:05:00"},
        {"2:05PM", 0, "1899-12-30 14:05:00"},
        {"3 PM", 0, "1899-12-30 15:00:00"},
        {"1/31/2005 2:05 PM", VAR_DATEVALUEONLY, "2005-01-31 00:00:00"},
        {"1/31/2005 2:05 PM", VAR_TIMEVALUEONLY, "1899-12-30 14:05:00"},
    };
    for (const Case& c : cases) {
        // Starts from a nonzero date and time, so that any part left over from the old value would
        // show in the result.
        COleDateTime dt(2001, 1, 1, 1, 1, 1);
        EXPECT_TRUE(dt.ParseDateTime(c.text, c.flags)) << c.text;
        EXPECT_EQ(dt.GetStatus(), COleDateTime::valid) << c.text;
        EXPECT_EQ(Iso(dt), c.want) << c.text;
    }
    COleDateTime time;
    ASSERT_TRUE(time.ParseDateTime("14:05"));
    EXPECT_DOUBLE_EQ(time.m_dt, (14 * 60 + 5) / 1440.0);
}

// Near misses of accepted forms: "14" lacks the marker that makes "3 PM" a time, 13 cannot go with
// PM, and trailing characters spoil the whole text. "12/31/0099" writes its year in four digits,
// so it is taken as the year 99, below the range, and not as 1999.
TEST(OleDateTime, ParseRejectsWhatItCannotRead) {
    const char* bad[] = {"",           "   ",          "hello",           "2/30/2005",       "13/1/2005",
                         "0/1/2005",   "1/31/2005 25:00", "1/31/2005 2:60", "1/31/2005x",     "1/31/20055",
                         "14:05 XM",   "13:00 PM",     "1/31/2005 14",    "14",              "1/31/2005 2:05 PMX",
                         "2005-13-01", "1/31/99999",   "1//2005",         "1/31/2005 14:05:61", "12/31/0099"};
    for (const char* text : bad) {
        // A failed parse must also clear the old value, which is why the date starts out nonzero.
        COleDateTime dt(2005, 1, 31, 14, 5, 0);
        EXPECT_FALSE(dt.ParseDateTime(text)) << text;
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid) << text;
        EXPECT_EQ(dt.m_dt, 0.0) << text;
    }
    COleDateTime dt;
    EXPECT_FALSE(dt.ParseDateTime(nullptr));
}

// Stored values below zero do not run in time order, so sums, differences and comparisons need a
// linear day count: -1.25 (06:00) becomes -1 + 0.25 = -0.75, and -1.75 (18:00) becomes -0.25.
TEST(OleDateTime, ArithmeticAndComparisonOnTheTimeLine) {
    const COleDateTime start(2005, 1, 31, 23, 30, 0);
    // "game length - 1 minute"
    EXPECT_EQ(Iso(start + COleDateTimeSpan(0, 1, 0, 0) - COleDateTimeSpan(0, 0, 1, 0)), "2005-02-01 00:29:00");
    EXPECT_EQ(Iso(start + COleDateTimeSpan(1, 0, 0, 0)), "2005-02-01 23:30:00");
    COleDateTime walk = start;
    // One minute, 1/1440 of a day, has no exact binary form, so 1440 steps can drift. The equality
    // holds only if adding or comparing absorbs that error.
    for (int i = 0; i < 1440; ++i) walk += COleDateTimeSpan(0, 0, 1, 0);
    EXPECT_EQ(walk, COleDateTime(2005, 2, 1, 23, 30, 0));
    // The 366 days cover 29 February 2004, so the walk lands on the same day one year earlier.
    walk -= COleDateTimeSpan(366, 0, 0, 0);
    EXPECT_EQ(Iso(walk), "2004-02-01 23:30:00");

    // Across and before the zero date.
    const COleDateTime early(-1.25);  // 29 Dec 1899 06:00
    const COleDateTime evening(-1.75);  // 29 Dec 1899 18:00
    EXPECT_LT(early, evening);
    EXPECT_GT(COleDateTime(0.25), evening);
    EXPECT_EQ((early + COleDateTimeSpan(0, 18, 0, 0)).m_dt, 0.0);
    EXPECT_EQ(Iso(COleDateTime(0.25) - COleDateTimeSpan(0, 12, 0, 0)), "1899-12-29 18:00:00");
    // On the linear count this is 0.25 - (-0.75) = 1 day. Subtracting the raw m_dt values would
    // give 1.5.
    EXPECT_DOUBLE_EQ((COleDateTime(0.25) - early).GetTotalDays(), 1.0);
    EXPECT_DOUBLE_EQ((evening - early).GetTotalHours(), 12.0);

    EXPECT_TRUE(COleDateTime(2005, 1, 1, 0, 0, 0) < COleDateTime(2005, 1, 1, 0, 0, 1));
    EXPECT_TRUE(COleDateTime(2005, 1, 1, 0, 0, 0) <= COleDateTime(2005, 1, 1, 0, 0, 0));
    EXPECT_TRUE(COleDateTime(2005, 1, 1, 0, 0, 0) != COleDateTime(2004, 1, 1, 0, 0, 0));
    EXPECT_EQ(COleDateTime(2005, 1, 1, 10, 0, 0) + COleDateTimeSpan(0, 1, 0, 0), COleDateTime(2005, 1, 1, 11, 0, 0));

    COleDateTime bad(2005, 2, 30, 0, 0, 0);
    EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);

    // Moved past either end of the range, a date is no longer valid.
    const COleDateTime last(9999, 12, 31, 0, 0, 0), first(100, 1, 1, 0, 0, 0);
    EXPECT_EQ(Iso(last + COleDateTimeSpan(0, 23, 59, 59)), "9999-12-31 23:59:59");
    EXPECT_EQ(Iso(first - COleDateTimeSpan(0, 0, 0, 0)), "100-01-01 00:00:00");
    // Both ends are tested just outside: last is midnight, so one full day leaves the range, while
    // first leaves it after a single second. A billion days is far beyond the whole range of under
    // four million.
    for (const COleDateTime& out : {last + COleDateTimeSpan(1, 0, 0, 0), first - COleDateTimeSpan(0, 0, 0, 1),
                                    start + COleDateTimeSpan(1e9), start - COleDateTimeSpan(1e9)}) {
        EXPECT_EQ(out.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(out.GetYear(), -1);
    }
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    EXPECT_EQ((none - start).GetStatus(), COleDateTimeSpan::null);
}

// Parts are normalized, so 90 minutes read as 1 hour 30. In a negative span each nonzero part
// carries the sign: -1 hour and -30 minutes. The first total is 1440 + 120 + 3 = 1563 minutes plus
// 4 seconds.
TEST(OleDateTime, Spans) {
    struct Case { COleDateTimeSpan span; long d, h, m, s; double totalMinutes; };
    const Case cases[] = {
        {COleDateTimeSpan(1, 2, 3, 4), 1, 2, 3, 4, 1563 + 4 / 60.0},
        {COleDateTimeSpan(0, 1, 30, 0), 0, 1, 30, 0, 90},
        {-COleDateTimeSpan(0, 1, 30, 0), 0, -1, -30, 0, -90},
        {COleDateTimeSpan(0, 0, 90, 0), 0, 1, 30, 0, 90},
        {COleDateTimeSpan(0, 25, 0, 0), 1, 1, 0, 0, 1500},
        // a sum a rounding error short of a whole minute
        {COleDateTimeSpan(0, 0, 0, 0) + COleDateTimeSpan(1.5 / 24 - 1e-12), 0, 1, 30, 0, 90},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.span.GetDays(), c.d);
        EXPECT_EQ(c.span.GetHours(), c.h);
        EXPECT_EQ(c.span.GetMinutes(), c.m);
        EXPECT_EQ(c.span.GetSeconds(), c.s);
        // For the last case the missing 1e-12 of a day is about 1.4e-9 minutes, far more than this
        // comparison allows, so the sum has to be brought back to whole seconds somewhere before
        // the total is read.
        EXPECT_DOUBLE_EQ(c.span.GetTotalMinutes(), c.totalMinutes);
    }
    EXPECT_DOUBLE_EQ(COleDateTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 93784);
    EXPECT_DOUBLE_EQ(COleDateTimeSpan(1, 12, 0, 0).GetTotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(COleDateTimeSpan(1, 12, 0, 0).GetTotalHours(), 36);
    EXPECT_EQ(COleDateTimeSpan(0, 1, 0, 0) + COleDateTimeSpan(0, 0, 30, 0), COleDateTimeSpan(0, 1, 30, 0));
    EXPECT_LT(COleDateTimeSpan(0, 0, 59, 0), COleDateTimeSpan(0, 1, 0, 0));
    COleDateTimeSpan bad(1.0);
    bad.SetStatus(COleDateTimeSpan::invalid);
    EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ((COleDateTime(2005, 1, 1, 0, 0, 0) + bad).GetStatus(), COleDateTime::invalid);
}

TEST(OleDateTime, FromTimeValueAndOdbcTimestamp) {
    // The parts are local time and mktime turns them into a time_t; the -1 lets it work out
    // daylight saving itself. The expected text therefore holds in any time zone where the
    // constructor converts back to local time.
    std::tm local{};
    local.tm_year = 2005 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 31;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    EXPECT_EQ(Iso(COleDateTime(t)), "2005-01-31 14:05:09");

    // The last member counts nanoseconds, so this is half a second. It is dropped and not rounded
    // up, unlike the fraction of a raw double.
    TIMESTAMP_STRUCT ts{2005, 1, 31, 14, 5, 0, 500000000};
    COleDateTime fromDb(ts);
    EXPECT_EQ(fromDb.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(Iso(fromDb), "2005-01-31 14:05:00");
    TIMESTAMP_STRUCT zero{0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(COleDateTime(zero).GetStatus(), COleDateTime::invalid);

    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    // Both sides must be in the same local time or they would differ by the zone offset. The five
    // seconds allow for the clock moving on between the two calls.
    EXPECT_LE(std::fabs((now - COleDateTime(std::time(nullptr))).GetTotalSeconds()), 5.0);
}
