/*
 * Converts between a DATE, a double of days counted from 30 December 1899, and calendar parts,
 * text and time spans. Encode and Decode are the two ends of that path: SetDateTime and
 * ParseDateTime go in through Encode, while the part getters and both Format methods come out
 * through Decode. The time of day is stored as a magnitude, so before zero a DATE does not grow
 * evenly with time; date arithmetic and comparison therefore go through GetLinearDays and
 * DateFromLinearDays. A status of valid, null or invalid travels with the number, and invalid
 * outranks null when two operands are combined.
 */
#include "platform/OleDateTime.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr const char* kInvalidText = "Invalid DateTime";

// Indexed from 0 for Sunday, as Parts::dayOfWeek counts; the month table is indexed by month - 1.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Days from 1 January 1970 of a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, int m, int d) {
    // The year is taken to start in March, so that a leap day falls at its very end and the month
    // lengths before it do not depend on the year. January and February thus belong to the year
    // before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted by 399 to make the 400-year
    // era round down; yoe then stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of the year counted from 1 March. For 1 April the month term is (153 * 1 + 2) / 5 = 31,
    // the length of March.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 moves the origin to 1 January 1970.
    // For 1 March 2000, era is 5 and doe is 0, which gives 730485 - 719468 = 11017.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, working on the same March-based years: 11017 becomes 730485, which is
// era 5 with day 0 left over, hence 1 March 2000.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on day 146096, the
    // leap day that ends an era, which would otherwise come out as year 400 instead of 399.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

const long long kZeroDay = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be known to be 1 to 12, as it indexes the table directly.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && IsLeap(y)) ? 29 : days[m - 1];
}

// A date split into its parts, rounded to the second.
struct Parts {
    long long day = 0;  // calendar day, counted from 30 December 1899
    int year = 0, month = 0, dayOfMonth = 0;
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 0;  // 0 = Sunday
    int dayOfYear = 0;  // 0 = 1 January
    int secondOfDay = 0;
};

// Returns false for a value that is no date in the supported range; p may then be partly filled
// and must not be used.
bool Decode(DATE dt, Parts& p) {
    // 1 January 100 to 31 December 9999, with a little room for rounding.
    if (!std::isfinite(dt) || dt < -657435.0 || dt > 2958466.0) return false;
    // The whole part picks the day and the size of the fraction gives the time, whatever the sign:
    // -1.25 is day -1 with 21600 seconds, which is 29 December 1899 at 06:00.
    double whole = std::trunc(dt);
    long long seconds = std::llround(std::fabs(dt - whole) * kSecondsPerDay);
    long long day = static_cast<long long>(whole);
    // Rounding can reach a full day: -1.999999 gives 86400 seconds on day -1 and becomes midnight
    // of day 0. Without the carry the hour would be 24.
    if (seconds >= kSecondsPerDay) {
        // The time of day counts forward on both sides of zero.
        ++day;
        seconds -= kSecondsPerDay;
    }
    p.day = day;
    CivilFromDays(day + kZeroDay, p.year, p.month, p.dayOfMonth);
    // The first range test is loose and rounding may have moved the day, so the exact limit is
    // applied to the resulting year.
    if (p.year < 100 || p.year > 9999) return false;
    p.secondOfDay = static_cast<int>(seconds);
    p.hour = p.secondOfDay / 3600;
    p.minute = p.secondOfDay / 60 % 60;
    p.second = p.secondOfDay % 60;
    // 30 December 1899 was a Saturday.
    p.dayOfWeek = static_cast<int>(((day + 6) % 7 + 7) % 7);
    p.dayOfYear = static_cast<int>(day + kZeroDay - DaysFromCivil(p.year, 1, 1));
    return true;
}

bool Encode(int year, int month, int day, int hour, int minute, int second, DATE& dt) {
    // The month is tested before DaysInMonth is called, since that call indexes a table with it.
    // On failure dt is left untouched.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - kZeroDay);
    const double time = (hour * 3600 + minute * 60 + second) / static_cast<double>(kSecondsPerDay);
    // Before day 0 the time is subtracted, so that its magnitude still counts forward from
    // midnight: day -1 at 06:00 is -1 - 0.25 = -1.25.
    dt = days >= 0 ? days + time : days - time;
    return true;
}

// Comparisons are made on whole milliseconds, so that tiny floating-point differences left by
// arithmetic do not make equal times differ.
long long Milliseconds(double days) { return std::llround(days * kSecondsPerDay * 1000.0); }

void AppendNumber(std::string& out, long long value, int width, bool noPad) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    // The width counts digits without the sign, and a width of 0 means no padding.
    if (!noPad && static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// Declared ahead because FormatCode and FormatParts call each other. The recursion ends after one
// level, as the formats FormatCode passes on hold no composite codes themselves.
void FormatParts(const Parts& p, const char* format, std::string& out);

// Here alt means that '#' stood before the code: it drops the padding of numbers and selects the
// long form of %c and %x.
void FormatCode(const Parts& p, char code, bool alt, std::string& out) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    switch (code) {
    case 'a': out.append(kDayNames[p.dayOfWeek], 3); break;
    case 'A': out += kDayNames[p.dayOfWeek]; break;
    case 'b':
    case 'h': out.append(kMonthNames[p.month - 1], 3); break;
    case 'B': out += kMonthNames[p.month - 1]; break;
    case 'c': FormatParts(p, alt ? "%A, %B %#d, %Y %H:%M:%S" : "%m/%d/%y %H:%M:%S", out); break;
    case 'x': FormatParts(p, alt ? "%A, %B %#d, %Y" : "%m/%d/%y", out); break;
    case 'X':
    case 'T': FormatParts(p, "%H:%M:%S", out); break;
    case 'D': FormatParts(p, "%m/%d/%y", out); break;
    case 'F': FormatParts(p, "%Y-%m-%d", out); break;
    case 'r': FormatParts(p, "%I:%M:%S %p", out); break;
    case 'R': FormatParts(p, "%H:%M", out); break;
    case 'd': AppendNumber(out, p.dayOfMonth, 2, alt); break;
    // Pads with a blank where %d pads with a zero.
    case 'e': {
        std::string n = std::to_string(p.dayOfMonth);
        if (!alt && n.size() < 2) out += ' ';
        out += n;
        break;
    }
    case 'H': AppendNumber(out, p.hour, 2, alt); break;
    case 'I': AppendNumber(out, hour12, 2, alt); break;
    case 'j': AppendNumber(out, p.dayOfYear + 1, 3, alt); break;
    case 'm': AppendNumber(out, p.month, 2, alt); break;
    case 'M': AppendNumber(out, p.minute, 2, alt); break;
    case 'S': AppendNumber(out, p.second, 2, alt); break;
    case 'p': out += p.hour < 12 ? "AM" : "PM"; break;
    case 'y': AppendNumber(out, p.year % 100, 2, alt); break;
    case 'Y': AppendNumber(out, p.year, 0, alt); break;
    case 'C': AppendNumber(out, p.year / 100, 2, alt); break;
    case 'w': AppendNumber(out, p.dayOfWeek, 0, alt); break;
    case 'u': AppendNumber(out, p.dayOfWeek == 0 ? 7 : p.dayOfWeek, 0, alt); break;
    // Week of the year with weeks starting on Sunday; days before the first Sunday are in week 0.
    // If 1 January is a Saturday the result is (0 + 7 - 6) / 7 = 0, and if it is a Sunday, 7 / 7 =
    // 1.
    case 'U': AppendNumber(out, (p.dayOfYear + 7 - p.dayOfWeek) / 7, 2, alt); break;
    // The same count for weeks starting on Monday: (dayOfWeek + 6) % 7 renumbers the days so that
    // Monday is 0 and Sunday is 6.
    case 'W': AppendNumber(out, (p.dayOfYear + 7 - (p.dayOfWeek + 6) % 7) / 7, 2, alt); break;
    case 'n': out += '\n'; break;
    case 't': out += '\t'; break;
    case 'z':
    case 'Z': break;  // a date carries no time zone
    case '%': out += '%'; break;
    // An unknown code is written out with its percent sign rather than dropped.
    default:
        out += '%';
        out += code;
        break;
    }
}

void FormatParts(const Parts& p, const char* format, std::string& out) {
    for (const char* s = format; *s; ++s) {
        if (*s != '%') {
            out += *s;
            continue;
        }
        // A percent sign at the very end is copied as it is. Leaving the loop here matters,
        // because stepping on to the terminator would let the loop's own ++s run past it.
        if (!s[1]) {
            out += '%';
            break;
        }
        ++s;
        bool alt = false;
        if (*s == '#') {
            alt = true;
            if (!s[1]) {
                out += "%#";
                break;
            }
            ++s;
        }
        FormatCode(p, *s, alt, out);
    }
}

// --- Parsing ---------------------------------------------------------------

class Reader {
public:
    // Keeps a pointer into the caller's text, which must outlive the reader and end in a null
    // character.
    explicit Reader(const char* text) : m_p(text) {}
    void SkipBlanks() {
        while (*m_p == ' ' || *m_p == '\t') ++m_p;
    }
    bool AtEnd() const { return *m_p == '\0'; }
    char Peek() const { return *m_p; }
    bool Accept(char c) {
        if (*m_p != c) return false;
        ++m_p;
        return true;
    }
    // Reads 1 to maxDigits digits; 'count' receives how many were read.
    bool Number(int maxDigits, int& value, int& count) {
        value = 0;
        count = 0;
        while (*m_p >= '0' && *m_p <= '9') {
            // One digit too many is a failure, not a stopping point, and the digits already read
            // stay consumed. The largest limit used by the callers, 9, keeps the value within a
            // 32-bit int.
            if (++count > maxDigits) return false;
            value = value * 10 + (*m_p - '0');
            ++m_p;
        }
        return count > 0;
    }
    // "AM" or "PM" (any case) not followed by a letter: 0 none, 1 AM, 2 PM.
    int AmPm() {
        // Setting bit 0x20 turns an upper-case letter into lower case. The following characters
        // are looked at one by one after a match, so the read does not pass the terminator.
        const char a = static_cast<char>(*m_p | 0x20);
        if ((a != 'a' && a != 'p') || (m_p[1] | 0x20) != 'm') return 0;
        const char after = m_p[2];
        if ((after >= 'a' && after <= 'z') || (after >= 'A' && after <= 'Z')) return 0;
        m_p += 2;
        return a == 'a' ? 1 : 2;
    }
    const char* Pos() const { return m_p; }
    void Reset(const char* p) { m_p = p; }

private:
    const char* m_p;
};

// The defaults are midnight, which stands when the text holds a date alone.
struct ParsedTime {
    int hour = 0, minute = 0, second = 0;
};

// "H:MM[:SS[.fff]] [AM|PM]" or "H AM|PM".
bool ReadTime(Reader& r, ParsedTime& t) {
    int hour = 0, minute = 0, second = 0, n = 0;
    if (!r.Number(2, hour, n)) return false;
    bool hasMinutes = false;
    if (r.Accept(':')) {
        if (!r.Number(2, minute, n)) return false;
        hasMinutes = true;
        if (r.Accept(':')) {
            if (!r.Number(2, second, n)) return false;
            if (r.Accept('.')) {
                int fraction = 0;
                if (!r.Number(9, fraction, n)) return false;  // below a second: dropped
            }
        }
    }
    // Blanks are optional here, so "3PM" and "3 PM" both work.
    r.SkipBlanks();
    const int ampm = r.AmPm();
    // A bare number is not taken as a time: "3 PM" is accepted, "15" is not.
    if (!hasMinutes && !ampm) return false;
    if (ampm) {
        if (hour > 12) return false;
        // 12 AM is hour 0 and 12 PM is hour 12, so 12 is brought to 0 before the afternoon offset
        // is added.
        if (hour == 12) hour = 0;
        if (ampm == 2) hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return true;
}

int CurrentYear() {
    std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    localtime_r(&now, &tmNow);
    return tmNow.tm_year + 1900;
}

// Decides by the digits typed, not by the value: "29" becomes 2029 and "30" becomes 1930, whereas
// "0029" stays 29 and is later refused by Encode.
int FullYear(int year, int digits) {
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Fills year/month/day when the text starts with a date; hasDate false when
// it starts with a time instead.
bool ReadDate(Reader& r, bool& hasDate, int& year, int& month, int& day) {
    // Remembered because the leading number may turn out to be an hour. With "10:30" the 10 is
    // read, no date separator follows, and the reader goes back so that ReadTime can read it
    // again.
    const char* start = r.Pos();
    int first = 0, firstDigits = 0;
    if (!r.Number(4, first, firstDigits)) return false;
    const char sep = r.Peek();
    if (sep != '/' && sep != '-') {
        r.Reset(start);
        hasDate = false;
        return true;
    }
    hasDate = true;
    r.Accept(sep);
    int second = 0, third = 0, n = 0, thirdDigits = 0;
    if (!r.Number(2, second, n)) return false;
    // Three or four leading digits mean the year comes first; with one or two the order is month,
    // day, year. The second separator has to match the first.
    if (firstDigits >= 3) {
        // yyyy-mm-dd or yyyy/mm/dd
        if (!r.Accept(sep) || !r.Number(2, third, n)) return false;
        year = first;
        month = second;
        day = third;
        return true;
    }
    month = first;
    day = second;
    if (r.Accept(sep)) {
        if (!r.Number(4, third, thirdDigits)) return false;
        year = FullYear(third, thirdDigits);
    } else {
        // The year may be left out with slashes but not with dashes: "3/5" is 5 March of the
        // current year, while "3-5" is refused.
        if (sep != '/') return false;
        year = CurrentYear();
    }
    return true;
}

}  // namespace

// --- COleDateTime ----------------------------------------------------------

COleDateTime& COleDateTime::operator=(std::time_t t) {
    std::tm local{};
    // The parts are used only if localtime_r succeeded. A leap second reported as 60 is held at
    // 59, because Encode refuses anything above that.
    if (!localtime_r(&t, &local) ||
        SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec > 59 ? 59 : local.tm_sec) != 0) {
        m_dt = 0;
        m_status = invalid;
    }
    return *this;
}

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(std::time(nullptr)); }

// Returns 0 on success and 1 on failure; a failure also clears any earlier date.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    DATE dt = 0;
    if (!Encode(year, month, day, hour, minute, second, dt)) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    m_dt = dt;
    m_status = valid;
    return 0;
}

// Defines a getter that decodes the date afresh on each call and returns -1 when the date is null,
// invalid or out of range.
#define VK_DATE_PART(name, expr)            \
    int COleDateTime::name() const {        \
        Parts p;                            \
        if (m_status != valid || !Decode(m_dt, p)) return -1; \
        return (expr);                      \
    }
// Parts counts days of the week and of the year from 0, but these getters count from 1, so Sunday
// is 1 and 1 January is 1.
VK_DATE_PART(GetYear, p.year)
VK_DATE_PART(GetMonth, p.month)
VK_DATE_PART(GetDay, p.dayOfMonth)
VK_DATE_PART(GetHour, p.hour)
VK_DATE_PART(GetMinute, p.minute)
VK_DATE_PART(GetSecond, p.second)
VK_DATE_PART(GetDayOfWeek, p.dayOfWeek + 1)
VK_DATE_PART(GetDayOfYear, p.dayOfYear + 1)
#undef VK_DATE_PART

CString COleDateTime::Format(const char* format) const {
    if (!format) return Format();
    // A null date formats as empty text, whereas an invalid one gives a visible message.
    if (m_status == null) return CString();
    Parts p;
    if (m_status != valid || !Decode(m_dt, p)) return CString(kInvalidText);
    std::string out;
    FormatParts(p, format, out);
    return CString(std::move(out));
}

CString COleDateTime::Format() const {
    if (m_status == null) return CString();
    Parts p;
    if (m_status != valid || !Decode(m_dt, p)) return CString(kInvalidText);
    // Day 0 stands for a time without a date, so the time alone is shown, even at midnight: 0.0
    // gives "12:00:00 AM". On other days a time of midnight is left out.
    const char* format = p.day == 0            ? "%#I:%M:%S %p"
                         : p.secondOfDay == 0 ? "%#m/%#d/%Y"
                                              : "%#m/%#d/%Y %#I:%M:%S %p";
    std::string out;
    FormatParts(p, format, out);
    return CString(std::move(out));
}

bool COleDateTime::ParseDateTime(const char* text, DWORD flags, LCID /*locale*/) {
    // Set to invalid first, so that each early return below leaves no old value behind.
    m_dt = 0;
    m_status = invalid;
    if (!text) return false;
    Reader r(text);
    r.SkipBlanks();
    bool hasDate = false;
    // Day 0 of the DATE scale. ReadDate leaves these values alone when the text starts with a
    // time, and the result is then a pure time of day.
    int year = 1899, month = 12, day = 30;
    ParsedTime t;
    if (!ReadDate(r, hasDate, year, month, day)) return false;
    if (hasDate) {
        const char* afterDate = r.Pos();
        r.SkipBlanks();
        // A time after a date must be set apart by blanks or a 'T', as in "2024-03-05T10:30".
        const bool separated = r.Pos() != afterDate || r.Peek() == 'T';
        r.Accept('T');
        if (!r.AtEnd()) {
            if (!separated || !ReadTime(r, t)) return false;
        }
    } else if (!ReadTime(r, t)) {
        return false;
    }
    r.SkipBlanks();
    if (!r.AtEnd()) return false;
    // The flags act after the whole text has been parsed, so a malformed time still fails even
    // when just the date is wanted.
    if (flags & VAR_DATEVALUEONLY) t = ParsedTime();
    if (flags & VAR_TIMEVALUEONLY) {
        year = 1899;
        month = 12;
        day = 30;
    }
    // ReadDate checks the form alone; a day such as 2/30/2024 is turned down here by Encode.
    return SetDateTime(year, month, day, t.hour, t.minute, t.second) == 0;
}

double COleDateTime::GetLinearDays() const {
    if (m_dt >= 0) return m_dt;
    // Mirrors the fraction so that the value grows evenly with time: -1.25, which is 06:00 on the
    // day before day 0, becomes -1 + 0.25 = -0.75.
    const double whole = std::trunc(m_dt);
    return whole + (whole - m_dt);
}

DATE COleDateTime::DateFromLinearDays(double days) {
    if (days >= 0) return days;
    // Rounds down, not towards zero, to find the day the moment falls in: -0.75 lies in day -1
    // with a fraction of 0.25, which gives back -1.25.
    const double whole = std::floor(days);
    const double fraction = days - whole;
    return fraction == 0 ? whole : whole - fraction;
}

bool COleDateTime::operator==(const COleDateTime& o) const {
    return m_status == o.m_status && Milliseconds(GetLinearDays()) == Milliseconds(o.GetLinearDays());
}

bool COleDateTime::operator<(const COleDateTime& o) const {
    // Raw DATE values would sort wrongly before day 0, where -1.25 is later than -1.0. The status
    // is not looked at, unlike in operator==.
    return Milliseconds(GetLinearDays()) < Milliseconds(o.GetLinearDays());
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    COleDateTime result;
    if (m_status != valid || span.m_status != COleDateTimeSpan::valid) {
        result.m_status = (m_status == invalid || span.m_status == COleDateTimeSpan::invalid) ? invalid : null;
        return result;
    }
    // The sum is formed on the linear scale, since adding to a negative DATE directly would move
    // its time of day backwards.
    result.m_dt = DateFromLinearDays(GetLinearDays() + span.m_span);
    // A date moved outside 1 January 100 to 31 December 9999 is no date.
    Parts p;
    if (!Decode(result.m_dt, p)) {
        result.m_dt = 0;
        result.m_status = invalid;
    }
    return result;
}

// Negation keeps the span's status, so a null or invalid span has the same effect here as in
// operator+.
COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return *this + (-span); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    COleDateTimeSpan result;
    if (m_status != valid || other.m_status != valid) {
        result.m_status = (m_status == invalid || other.m_status == invalid) ? COleDateTimeSpan::invalid
                                                                              : COleDateTimeSpan::null;
        return result;
    }
    result.m_span = GetLinearDays() - other.GetLinearDays();
    return result;
}

// --- COleDateTimeSpan ------------------------------------------------------

namespace {
// Rounds to whole seconds before the span is split up; otherwise a span of two hours stored a hair
// too small would read as 1 hour, 59 minutes and 59 seconds.
long long SpanSeconds(double days) { return std::llround(days * kSecondsPerDay); }
}  // namespace

void COleDateTimeSpan::SetDateTimeSpan(long days, int hours, int minutes, int seconds) {
    // The parts need not be within their usual ranges: 36 hours give 1.5 days. The floating-point
    // factors also keep large hour counts from overflowing an int.
    m_span = days + (hours * 3600.0 + minutes * 60.0 + seconds) / kSecondsPerDay;
    m_status = valid;
}

long COleDateTimeSpan::GetDays() const { return static_cast<long>(SpanSeconds(m_span) / kSecondsPerDay); }
// Division and remainder truncate towards zero, so the parts of a negative span are negative or
// zero: -1.5 days is -129600 seconds, giving -1 day and -12 hours.
long COleDateTimeSpan::GetHours() const { return static_cast<long>(SpanSeconds(m_span) % kSecondsPerDay / 3600); }
long COleDateTimeSpan::GetMinutes() const { return static_cast<long>(SpanSeconds(m_span) % 3600 / 60); }
long COleDateTimeSpan::GetSeconds() const { return static_cast<long>(SpanSeconds(m_span) % 60); }

// The totals keep their fraction, unlike the parts above, but start from the same rounded seconds.
double COleDateTimeSpan::GetTotalDays() const { return static_cast<double>(SpanSeconds(m_span)) / kSecondsPerDay; }
double COleDateTimeSpan::GetTotalHours() const { return static_cast<double>(SpanSeconds(m_span)) / 3600; }
double COleDateTimeSpan::GetTotalMinutes() const { return static_cast<double>(SpanSeconds(m_span)) / 60; }
double COleDateTimeSpan::GetTotalSeconds() const { return static_cast<double>(SpanSeconds(m_span)); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& o) const {
    COleDateTimeSpan result(m_span + o.m_span);
    if (m_status != valid || o.m_status != valid)
        result.m_status = (m_status == invalid || o.m_status == invalid) ? invalid : null;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& o) const { return *this + (-o); }

COleDateTimeSpan COleDateTimeSpan::operator-() const {
    COleDateTimeSpan result(-m_span);
    // Carries null or invalid through the negation, which both subtraction operators depend on.
    result.m_status = m_status;
    return result;
}

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& o) const {
    return m_status == o.m_status && Milliseconds(m_span) == Milliseconds(o.m_span);
}

// Compares the lengths alone; the status plays no part, though operator== does require it to
// match.
bool COleDateTimeSpan::operator<(const COleDateTimeSpan& o) const { return Milliseconds(m_span) < Milliseconds(o.m_span); }
