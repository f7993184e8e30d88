// Text (UTF-8 in CString) and dates between the library's own types and
// Qt's.
#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/CString.h"
#include "platform/OleDateTime.h"

inline QString ToQ(const CString& text) { return QString::fromUtf8(text.GetString(), text.GetLength()); }
inline CString ToC(const QString& text) { return CString(text.toUtf8().toStdString()); }

namespace vku {

using ::ToC;
using ::ToQ;

inline QDate ToQDate(const COleDateTime& date) {
    if (date.GetStatus() != COleDateTime::valid) return QDate::currentDate();
    return QDate(date.GetYear(), date.GetMonth(), date.GetDay());
}

// The date at midnight; an invalid date for an invalid one.
inline COleDateTime DayOf(const QDate& date) {
    return date.isValid() ? COleDateTime(date.year(), date.month(), date.day(), 0, 0, 0) : COleDateTime();
}

// The day of the date with the time of day of `time`.
inline COleDateTime WithDate(const COleDateTime& time, const QDate& date) {
    COleDateTime result;
    const bool hasTime = time.GetStatus() == COleDateTime::valid;
    result.SetDateTime(date.year(), date.month(), date.day(), hasTime ? time.GetHour() : 0,
                       hasTime ? time.GetMinute() : 0, hasTime ? time.GetSecond() : 0);
    return result;
}

}  // namespace vku
