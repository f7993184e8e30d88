#include "client/core/setup/DaysOfPlayLogic.h"

#include <algorithm>
#include <cstring>

#include "desktop/core/TransactionWork.h"
#include "util/DateText.h"
#include "data/QBSports.h"
#include "dbcore/VkColumnCopy.h"
#include "dbcore/VkTable.h"

namespace {

COleDateTime DateOnly(const COleDateTime& d) { return COleDateTime(d.GetYear(), d.GetMonth(), d.GetDay(), 0, 0, 0); }

// The first day on or after d that falls on the weekday (1 Sunday ... 7).
COleDateTime OnOrAfter(const COleDateTime& d, int weekday) {
    const int ahead = (weekday - d.GetDayOfWeek() + 7) % 7;
    return d + COleDateTimeSpan(ahead, 0, 0, 0);
}

// The last day of the month: real lengths, 29 February in a leap year.
COleDateTime LastOfMonth(int year, int month) {
    const COleDateTime next = month == 12 ? COleDateTime(year + 1, 1, 1, 0, 0, 0) : COleDateTime(year, month + 1, 1, 0, 0, 0);
    return next - COleDateTimeSpan(1, 0, 0, 0);
}

// The day of the given week of the month (0 to 3 the first to fourth, 4
// the last) that falls on the weekday.
COleDateTime WeekdayOfMonth(int year, int month, int week, int weekday) {
    if (week < 4) return OnOrAfter(COleDateTime(year, month, 1 + 7 * week, 0, 0, 0), weekday);
    const COleDateTime last = LastOfMonth(year, month);
    const int back = (last.GetDayOfWeek() - weekday + 7) % 7;
    return last - COleDateTimeSpan(back, 0, 0, 0);
}

// The dates a table object holds, in its order.
std::vector<CQBDOPDate> StoredDates(const CQBDOPDates& table) {
    std::vector<CQBDOPDate> dates;
    for (int i = 0; i < table.GetSize(); ++i) dates.push_back(*table.GetAt(i));
    return dates;
}

// The same dates, as the column stores them (the day), in the same places
// (ids aside: a save writes them anew).
bool SameDates(const std::vector<CQBDOPDate>& a, const std::vector<CQBDOPDate>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].GetIndex() != b[i].GetIndex() ||
            CDaysOfPlayLogic::DateText(a[i].GetDate()) != CDaysOfPlayLogic::DateText(b[i].GetDate()))
            return false;
    return true;
}

// The stored dates of the day of play are still those loaded: dates another
// user changed are the database's refusal (stale), as a changed row is.
bool StoredDatesAsLoaded(CQBDOPDates& stored, long lID, const std::vector<CQBDOPDate>& loaded, CString& strError,
                         bool& stale) {
    if (stored.GetQBDOPDatesByQBDayOfPlayID(lID, "", "") < 0) {
        strError = stored.GetLastError();
        return false;
    }
    if (SameDates(StoredDates(stored), loaded)) return true;
    strError = CQBDayOfPlays::kChangedByAnotherUserText;
    stale = true;
    return false;
}

// The row a save writes for the dialog's date at that place.
CQBDOPDate WrittenDate(long lDayOfPlayID, const CDayOfPlayDate& date, int index) {
    CQBDOPDate row;
    row.SetQBDayOfPlayID(lDayOfPlayID);
    row.SetDate(date.date);
    row.SetIndex(index);
    return row;
}

// The dialog's dates are those loaded: the same days in the same places
// (a date that is none is never as loaded: the save refuses it).
bool SameDates(const std::vector<CDayOfPlayDate>& dates, const std::vector<CQBDOPDate>& loaded) {
    std::vector<CQBDOPDate> written;
    for (size_t i = 0; i < dates.size(); ++i) {
        if (dates[i].date.GetStatus() != COleDateTime::valid) return false;
        written.push_back(WrittenDate(-1, dates[i], int(i)));
    }
    return SameDates(written, loaded);
}

}  // namespace

bool CDaysOfPlayLogic::FormColumn(const char* pszColumn) {
    return std::strcmp(pszColumn, "id") != 0 && std::strcmp(pszColumn, "qb_sport_id") != 0;
}

std::vector<COleDateTime> CDaysOfPlayLogic::PeriodicDates(const COleDateTime& start, int intervalDays, int weekday,
                                                          int count) {
    std::vector<COleDateTime> dates;
    if (start.GetStatus() != COleDateTime::valid) return dates;
    COleDateTime d = OnOrAfter(DateOnly(start), weekday);
    for (int i = 0; i < count && d.GetStatus() == COleDateTime::valid; ++i) {
        dates.push_back(d);
        d += COleDateTimeSpan(intervalDays, 0, 0, 0);
    }
    return dates;
}

std::vector<COleDateTime> CDaysOfPlayLogic::MonthlyDates(const COleDateTime& start, int weekday, int count) {
    std::vector<COleDateTime> dates;
    if (start.GetStatus() != COleDateTime::valid || count < 1) return dates;
    const COleDateTime first = OnOrAfter(DateOnly(start), weekday);
    if (first.GetStatus() != COleDateTime::valid) return dates;
    const int week = std::min((first.GetDay() - 1) / 7, 4);
    dates.push_back(first);
    int year = first.GetYear(), month = first.GetMonth();
    for (int i = 1; i < count; ++i) {
        if (++month > 12) {
            month = 1;
            if (++year > 9999) break;
        }
        dates.push_back(WeekdayOfMonth(year, month, week, weekday));
    }
    return dates;
}

std::vector<CDayOfPlayDate> CDaysOfPlayLogic::GenerateDates(const CDayOfPlayForm& form) {
    std::vector<CDayOfPlayDate> rows;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (!form.weekdays[weekday - 1]) continue;
        std::vector<COleDateTime> dates;
        switch (form.frequency) {
        case VK_DOP_WEEKLY: dates = PeriodicDates(form.startDate, 7, weekday, form.maxWeeks); break;
        case VK_DOP_BIWEEKLY: dates = PeriodicDates(form.startDate, 14, weekday, form.maxWeeks); break;
        case VK_DOP_MONTHLY: dates = MonthlyDates(form.startDate, weekday, form.maxWeeks); break;
        default: break;
        }
        for (const COleDateTime& d : dates) rows.push_back({d, -1});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CDayOfPlayDate& a, const CDayOfPlayDate& b) { return a.date < b.date; });
    return rows;
}

CString CDaysOfPlayLogic::DateText(const COleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid ? date.Format("%m/%d/%Y") : CString();
}

COleDateTime CDaysOfPlayLogic::ParseDate(const CString& strText) {
    CString text = strText;
    return ParseDateTimeText(text.Trim());
}

bool CDaysOfPlayLogic::Load(long lID, CDayOfPlayForm& form, bool& found, std::vector<CDayOfPlayDate>& dates,
                            CString& strError, CDayOfPlayLoaded* pLoaded) {
    found = false;
    dates.clear();
    try {
        CQBDayOfPlays days;
        const int n = days.GetQBDayOfPlayByID(lID, "", "");
        if (n < 0) {
            strError = days.GetLastError();
            return false;
        }
        if (n > 0) {
            const CQBDayOfPlay& row = *days.GetAt(0);
            found = true;
            form.name = row.GetDOPName();
            form.maxWeeks = row.GetGameSets();
            form.frequency = row.GetFrequency();
            const bool flags[7] = {row.GetSunday(),   row.GetMonday(), row.GetTuesday(), row.GetWednesday(),
                                   row.GetThursday(), row.GetFriday(), row.GetSaturday()};
            std::copy(std::begin(flags), std::end(flags), form.weekdays);
            form.startDate = row.GetStartDate();
        }
        CQBDOPDates stored(days.GetDatabase());
        const int count = stored.GetQBDOPDatesByQBDayOfPlayID(lID, "", "");
        if (count < 0) {
            strError = stored.GetLastError();
            return false;
        }
        for (int i = 0; i < count; ++i) dates.push_back({stored.GetAt(i)->GetDate(), stored.GetAt(i)->GetIndex()});
        if (pLoaded) {
            *pLoaded = CDayOfPlayLoaded();
            if (n > 0) pLoaded->row = *days.GetAt(0);
            pLoaded->dates = StoredDates(stored);
        }
        return true;
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
}

bool CDaysOfPlayLogic::Save(long lSportID, bool bAdd, long& lID, const CDayOfPlayForm& form,
                            const std::vector<CDayOfPlayDate>& dates, CString& strError, CDayOfPlayLoaded* pLoaded,
                            bool* pFromDatabase, bool* pStale) {
    if (pFromDatabase) *pFromDatabase = false;
    if (pStale) *pStale = false;
    if (!bAdd && !pLoaded) {
        // Saved over a day of play that was never read, another user's
        // changes would be lost unseen.
        strError = "The day of play was not read, so it is not changed.\r\n";
        return false;
    }
    CQBDayOfPlay row = bAdd ? CQBDayOfPlay() : pLoaded->row;
    row.SetQBSportID(bAdd ? lSportID : row.GetQBSportID());
    row.SetDOPName(form.name);
    row.SetGameSets(form.maxWeeks);
    row.SetFrequency(form.frequency);
    row.SetSunday(form.weekdays[0]);
    row.SetMonday(form.weekdays[1]);
    row.SetTuesday(form.weekdays[2]);
    row.SetWednesday(form.weekdays[3]);
    row.SetThursday(form.weekdays[4]);
    row.SetFriday(form.weekdays[5]);
    row.SetSaturday(form.weekdays[6]);
    row.SetStartDate(form.startDate);
    if (!bAdd) row.SetID(lID);
    if (!bAdd && form.keepStored) VkCopyColumns<CQBDayOfPlay>(row, pLoaded->row, form.keepStored);
    const auto columns = [&](const char* c) { return FormColumn(c) && !(form.keepStored && form.keepStored(c)); };
    const bool keepDates = !bAdd && form.keepDates;

    long lSavedID = -1;
    CDayOfPlayLoaded written;
    // A failure is the database's unless the form or a table refused.
    bool fromDatabase = true, stale = false;
    if (!bAdd && (keepDates || SameDates(dates, pLoaded->dates))) {
        // An edit that changes neither the row nor a date writes nothing,
        // marks nothing and takes no lock: the row and its dates are only
        // read, to tell another user's change or delete of them.
        CVkUnwrittenRow found;
        const VkUnwritten unwritten = VkSaveWritingNothing<CQBDayOfPlays>(
            lID, row, pLoaded->row, columns, columns, strError, found, {}, [&](CDatabase& db, CQBDayOfPlays&) {
                CQBDOPDates stored(&db);
                return StoredDatesAsLoaded(stored, lID, pLoaded->dates, strError, found.stale);
            });
        if (unwritten != VkUnwritten::Writes) {
            const bool ok = unwritten == VkUnwritten::Saved;
            if (pFromDatabase) *pFromDatabase = !ok;
            if (pStale) *pStale = !ok && found.stale;
            return ok;
        }
    }
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        fromDatabase = true;
        stale = false;
        CQBDayOfPlays days(&db);
        CQBDOPDates stored(&db);
        if (bAdd) {
            lSavedID = days.Add(&row);
            if (lSavedID <= 0) {
                strError = days.GetLastError();
                fromDatabase = days.IsLastErrorFromDatabase();
                return false;
            }
        } else {
            // The row is read locked and written only as the dialog read
            // it, and so are its dates (the row's lock keeps every save of
            // them out): a day of play deleted meanwhile gets no dates, and
            // one changed meanwhile is not written over.
            if (!VkUpdateColumns(days, row, pLoaded->row, columns)) {
                strError = days.GetLastError();
                fromDatabase = days.IsLastErrorFromDatabase();
                stale = days.IsLastErrorRowStale();
                return false;
            }
            if (!StoredDatesAsLoaded(stored, lID, pLoaded->dates, strError, stale)) return false;
            lSavedID = lID;
        }
        written = CDayOfPlayLoaded();
        written.row = row;
        written.row.SetID(lSavedID);
        if (keepDates) {
            written.dates = pLoaded->dates;
            return QBMarkSportsChanged(db, QBChangeOf::DayOfPlay, lSavedID, strError);
        }
        if (!stored.DeleteQBDOPDatesByQBDayOfPlayID(lSavedID)) {
            strError = stored.GetLastError();
            fromDatabase = stored.IsLastErrorFromDatabase();
            return false;
        }
        for (size_t i = 0; i < dates.size(); ++i) {
            if (dates[i].date.GetStatus() != COleDateTime::valid) {
                strError = CString::Sprintf("- Date %d is not a date.\r\n", int(i) + 1);
                fromDatabase = false;
                return false;
            }
            CQBDOPDate date = WrittenDate(lSavedID, dates[i], int(i));
            if (stored.Add(&date) <= 0) {
                strError = stored.GetLastError();
                fromDatabase = stored.IsLastErrorFromDatabase();
                return false;
            }
            written.dates.push_back(date);
        }
        return QBMarkSportsChanged(db, QBChangeOf::DayOfPlay, lSavedID, strError);
    });
    if (pFromDatabase) *pFromDatabase = !ok && fromDatabase;
    if (pStale) *pStale = !ok && stale;
    if (ok) {
        lID = lSavedID;
        if (pLoaded) *pLoaded = written;
    }
    return ok;
}
