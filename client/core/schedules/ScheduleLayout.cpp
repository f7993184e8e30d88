/*
 * Converts text typed into schedule cells to COleDateTime values and back, and derives the times
 * and areas of later positions from the first one. The functions share no state. A reader that
 * returns false leaves its output value untouched, so the caller still has the old one. Typed
 * times lie on the zero date and typed dates at 00:00, and a default COleDateTime stands for an
 * empty cell.
 */
#include "client/core/schedules/ScheduleLayout.h"

#include <cctype>

#include "util/DateText.h"

namespace {

// Reads 1 or 2 digits at pos; false when there are none or more.
bool Digits(const std::string& s, size_t& pos, int& value) {
    const size_t start = pos;
    value = 0;
    // A third digit is taken as well, so that "123" fails the length test below instead of reading
    // as 12 with a 3 left over.
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])) && pos - start < 3)
        value = value * 10 + (s[pos++] - '0');
    return pos > start && pos - start <= 2;
}

}  // namespace

bool CScheduleLayout::ParsePositionTime(const CString& strText, COleDateTime& time) {
    CString trimmed = strText;
    trimmed.Trim();
    const std::string& s = trimmed.str();
    size_t pos = 0;
    int hour = 0, minute = 0;
    if (!Digits(s, pos, hour) || pos >= s.size() || s[pos] != ':') return false;
    ++pos;
    if (!Digits(s, pos, minute)) return false;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    std::string marker = s.substr(pos);
    for (char& c : marker) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!marker.empty() && marker != "AM" && marker != "PM") return false;
    if (hour < 1 || hour > 12 || minute > 59) return false;
    // A time without a marker takes the PM path: 6 becomes 18 and 12 stays 12, while 12 with AM
    // becomes 0.
    if (marker == "AM")
        hour = hour == 12 ? 0 : hour;
    else if (hour != 12)
        hour += 12;
    time.SetTime(hour, minute, 0);
    return true;
}

CString CScheduleLayout::TimeText(const COleDateTime& time) {
    return time.GetStatus() == COleDateTime::valid ? time.Format("%I:%M %p") : CString();
}

CString CScheduleLayout::DateText(const COleDateTime& date) {
    // The default value counts as valid, so without the second test an empty date would print as a
    // real one.
    if (date.GetStatus() != COleDateTime::valid || date == COleDateTime()) return CString();
    return date.Format("%m/%d/%Y");
}

bool CScheduleLayout::ReadTime(const CString& strText, COleDateTime& time) {
    CString text = strText;
    if (text.Trim().IsEmpty()) {
        time = COleDateTime();
        return true;
    }
    const COleDateTime read = ParseDateTimeText(text);
    if (read.GetStatus() != COleDateTime::valid) return false;
    time.SetTime(read.GetHour(), read.GetMinute(), read.GetSecond());
    return true;
}

bool CScheduleLayout::ReadDate(const CString& strText, COleDateTime& date) {
    CString text = strText;
    if (text.Trim().IsEmpty()) {
        date = COleDateTime();
        return true;
    }
    const COleDateTime read = ParseDateTimeText(text);
    // Text that carries a time of day other than 00:00:00 is refused, which keeps the result a
    // plain day.
    if (read.GetStatus() != COleDateTime::valid || read.GetHour() || read.GetMinute() || read.GetSecond())
        return false;
    date = read;
    return true;
}

std::vector<COleDateTime> CScheduleLayout::PositionTimes(const COleDateTime& first, int nHours, int nMinutes,
                                                         int nCount) {
    std::vector<COleDateTime> times;
    const long step = nHours * 60L + nMinutes;
    const long start = first.GetHour() * 60L + first.GetMinute();
    for (int k = 0; k < nCount; ++k) {
        // With a start of 23:30 and a step of 65 minutes, position 1 is at 1475 % 1440 = 35, which
        // is 00:35. The second modulo brings a negative remainder back into 0 to 1439.
        const long at = ((start + k * step) % 1440 + 1440) % 1440;
        COleDateTime t;
        t.SetTime(static_cast<int>(at / 60), static_cast<int>(at % 60), 0);
        times.push_back(t);
    }
    return times;
}

std::vector<CString> CScheduleLayout::PositionAreas(const std::vector<CScheduleArea>& areas, const CString& strFirst,
                                                    int nCount) {
    std::vector<CString> result;
    if (nCount < 1) return result;
    result.push_back(strFirst);
    if (areas.empty()) return result;
    size_t next = 0;
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].text == strFirst) {
            next = i + 1;
            break;
        }
    // With areas A, B, C and B first, next is 2, so the list goes on with C, then A. The modulo
    // also covers next being one past the end.
    for (int k = 1; k < nCount; ++k) result.push_back(areas[(next + k - 1) % areas.size()].text);
    return result;
}
