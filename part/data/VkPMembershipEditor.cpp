/*
 * Carries out the membership work of one member against the member database: lists memberships
 * with their constraint texts, derives dates and entry counts from a contract, and saves or
 * deletes a membership. The page's controls travel in a CVkPMembershipEntries;
 * CreateConstraintString can fill it from a contract, and Save turns its days, hours and minutes
 * into moments and writes them. Save and Delete do their tests and writes in one
 * CDBTransaction::Run, whose body can run more than once, so it resets its results at the start
 * and the caller's values change only afterwards. For a member not stored yet, m_ownIndexes takes
 * the place of the ID in deciding which memberships belong to it. Failures leave their text in
 * m_strLastError.
 */
#include "part/data/VkPMembershipEditor.h"

#include <algorithm>

#include "platform/Odbc.h"
#include "part/data/VkPMemberContracts.h"
#include "part/data/VkPMembers.h"

namespace {

// Midnight of the day of dt, so that date steps and comparisons of days are not shifted by a time
// of day.
COleDateTime MembershipDayOf(const COleDateTime& dt) {
    return COleDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
}

// The Gregorian rule: 2000 and 2024 are leap years, 1900 and 2100 are not.
bool MembershipLeapYear(int nYear) { return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0; }

// nMonth must be 1 to 12, as it indexes the table without a check.
int MembershipDaysInMonth(int nYear, int nMonth) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return nMonth == 2 && MembershipLeapYear(nYear) ? 29 : days[nMonth - 1];
}

// The day nMonths months after the day of dt, on the last day of its month
// when that month is shorter.
COleDateTime MembershipAddMonths(const COleDateTime& dt, long nMonths) {
    // Months are counted from year 0 with January as 0, so a step across a year end needs no
    // special case. 31 January 2024 plus 1 is 24288 + 0 + 1 = 24289, which divides into year 2024
    // and remainder 1, February; the day becomes min(31, 29) = 29.
    const long months = dt.GetYear() * 12L + (dt.GetMonth() - 1) + nMonths;
    // Only years 100 to 9999 fit a COleDateTime. The test comes before the narrowing to int and
    // the table lookup, and callers have to check the status of the result.
    if (months < 100 * 12L || months > 9999 * 12L + 11) return COleDateTime::WithStatus(COleDateTime::invalid);
    const int year = static_cast<int>(months / 12), month = static_cast<int>(months % 12) + 1;
    const int day = std::min(dt.GetDay(), MembershipDaysInMonth(year, month));
    return COleDateTime(year, month, day, 0, 0, 0);
}

// The period of a contract as its constraint text writes it.
const char* const kMembershipLengthUnits[] = {" Day(s)", " Week(s)", " Month(s)", " Year(s)"};
// Indexed by a contract row's day, 0 for Sunday to 6 for Saturday.
const char* const kMembershipDayNames[] = {" :: Su", " :: M", " :: T", " :: W", " :: Th", " :: F", " :: Sa"};
// The # flags drop leading zeros, giving 1/1/2026 rather than 01/01/2026.
const char* const kMembershipPeriodFormat = "%#m/%#d/%Y %#I:%M %p";

}  // namespace

namespace {
// The moment of the controls: the stored one while they show its minute.
COleDateTime ControlsMoment(const COleDateTime& day, int nHour, int nMinute, const COleDateTime& stored) {
    // The controls hold no seconds, so a moment built from them has 0.
    const COleDateTime moment(day.GetYear(), day.GetMonth(), day.GetDay(), nHour, nMinute, 0);
    // The comparison is by value, not by whether a control was touched: a time changed and then
    // set back to the stored minute gets its stored seconds again. With no stored moment (null
    // status) the built one is used.
    if (stored.GetStatus() == COleDateTime::valid && moment.GetStatus() == COleDateTime::valid &&
        stored.GetYear() == moment.GetYear() && stored.GetMonth() == moment.GetMonth() &&
        stored.GetDay() == moment.GetDay() && stored.GetHour() == nHour && stored.GetMinute() == nMinute)
        return stored;
    return moment;
}
}  // namespace

COleDateTime CVkPMembershipEntries::Start() const {
    return ControlsMoment(startDate, startHour, startMinute, storedStart);
}

COleDateTime CVkPMembershipEntries::End() const { return ControlsMoment(endDate, endHour, endMinute, storedEnd); }

// Only this sets the stored moments; SetStart and SetEnd leave them alone, so a later change of
// the controls is still compared with what was read.
void CVkPMembershipEntries::ShowStored(const COleDateTime& dtStart, const COleDateTime& dtEnd) {
    SetStart(dtStart);
    SetEnd(dtEnd);
    storedStart = dtStart;
    storedEnd = dtEnd;
}

void CVkPMembershipEntries::SetStart(const COleDateTime& dt) {
    startDate = MembershipDayOf(dt);
    startHour = dt.GetHour();
    startMinute = dt.GetMinute();
}

void CVkPMembershipEntries::SetEnd(const COleDateTime& dt) {
    endDate = MembershipDayOf(dt);
    endHour = dt.GetHour();
    endMinute = dt.GetMinute();
}

CVkPMembershipEditor::CVkPMembershipEditor(CDatabase* pMemberDatabase, int nDatabaseType, const CString& strIDNumber,
                                           Clock clock)
    : m_pDatabase(pMemberDatabase), m_nDatabaseType(nDatabaseType), m_strIDNumber(strIDNumber),
      m_clock(std::move(clock)) {
    // An empty std::function throws when called, so Now() needs a clock in place from the start.
    if (!m_clock) m_clock = [] { return COleDateTime::GetCurrentTime(); };
}

// The ID is emptied so that memberships written from now on name no member. An empty ID cannot
// tell one window's rows from another's, which is why the index list is passed along with it in
// the queries.
void CVkPMembershipEditor::SetMemberNotStored(const std::vector<CString>& arrOwnIndexes) {
    m_bMemberStored = false;
    m_strIDNumber.Empty();
    m_ownIndexes = CVkPMemberships::IndexesOf(arrOwnIndexes);
}

// Has to be the last step of a transaction body. It sets the error text itself, so callers just
// return their failure.
bool CVkPMembershipEditor::CommitMemberships(CDBTransaction& transaction) {
    if (transaction.Commit()) return true;
    m_strLastError = "Could not commit the changes to Memberships.";
    return false;
}

// For a stored member this accepts any index; whether the membership is really the member's is
// then settled by the queries that take the ID together with the index.
bool CVkPMembershipEditor::Listed(long lIndex) const {
    return m_bMemberStored || std::find(m_ownIndexes.begin(), m_ownIndexes.end(), lIndex) != m_ownIndexes.end();
}

// On a failure partway, rows keeps the memberships read before it, so its content counts only when
// the result is true.
bool CVkPMembershipEditor::LoadMemberships(std::vector<CVkPMembershipListRow>& rows) {
    rows.clear();
    m_strLastError.Empty();
    CVkPMemberships memberships(m_pDatabase, m_nDatabaseType);
    const int n = memberships.SelectByMember(m_strIDNumber, m_bMemberStored ? nullptr : &m_ownIndexes);
    if (n < 0) {
        m_strLastError = memberships.GetLastError();
        return false;
    }
    // Lives for one load: memberships that share a contract query it once, and the next load reads
    // the contracts afresh.
    std::map<CString, CString> known;
    for (int i = 0; i < n; ++i) {
        CVkPMembershipListRow row;
        row.membership = *memberships.GetAt(i);
        if (!ConstraintTextOf(row.membership.GetContractName(), known, row.constraints)) return false;
        rows.push_back(row);
    }
    return true;
}

// lIndex is set to 0 first, so a member without a row, one not stored and a failed read all leave
// 0; the return value alone tells a failure from "none".
bool CVkPMembershipEditor::LoadCurrentMembership(long& lIndex) {
    lIndex = 0;
    m_strLastError.Empty();
    if (!m_bMemberStored) return true;
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    const int n = members.SelectByID(m_strIDNumber);
    if (n < 0) {
        m_strLastError = members.GetLastError();
        return false;
    }
    if (n > 0) lIndex = members.GetAt(0)->GetContractUnit();
    return true;
}

bool CVkPMembershipEditor::LoadContractNames(std::vector<CString>& names) {
    m_strLastError.Empty();
    CVkPMemberContracts contracts(m_pDatabase, m_nDatabaseType);
    if (contracts.SelectContractNames(names)) return true;
    m_strLastError = contracts.GetLastError();
    return false;
}

// The empty text of an unknown contract is kept too, so it is not looked up again; a failed read
// is not kept.
bool CVkPMembershipEditor::ConstraintTextOf(const CString& strContract, std::map<CString, CString>& known,
                                            CString& strText) {
    if (auto it = known.find(strContract); it != known.end()) {
        strText = it->second;
        return true;
    }
    // With both flags false the entries are not written, so a throwaway object does.
    CVkPMembershipEntries unused;
    if (!CreateConstraintString(strContract, false, false, unused, strText)) return false;
    known[strContract] = strText;
    return true;
}

// The period and entry count come from the contract's first row, the days and windows from all its
// rows.
bool CVkPMembershipEditor::CreateConstraintString(const CString& strContract, bool bSetDates, bool bResetStart,
                                                  CVkPMembershipEntries& entries, CString& strText) {
    strText.Empty();
    m_strLastError.Empty();
    CVkPMemberContracts contracts(m_pDatabase, m_nDatabaseType);
    const int rows = contracts.SelectByContract(strContract);
    if (rows < 0) {
        m_strLastError = contracts.GetLastError();
        return false;
    }
    // An unknown contract leaves the entries untouched, even with bSetDates.
    if (rows == 0) return true;

    const CVkPMemberContract& first = *contracts.GetAt(0);
    const bool lengthContract = first.GetDateType() != 0;
    if (lengthContract) {
        const int unit = first.GetLengthUnit();
        strText.AppendFormat(" %d", first.GetLength());
        // The test keeps the unit within the table, whose order must follow the enum kDays to
        // kYears.
        strText += unit >= kDays && unit <= kYears ? kMembershipLengthUnits[unit] : " ERR";
    } else {
        strText += " " + first.GetStartDate().Format(kMembershipPeriodFormat) + " - " +
                   first.GetEndDate().Format(kMembershipPeriodFormat);
    }
    if (first.GetBlockPass()) strText.AppendFormat(" :: %ld entries", first.GetNumberOfEntries());

    if (bSetDates) {
        if (lengthContract) {
            if (bResetStart) entries.SetStart(Now());
            // Computed after the start was possibly reset, as it counts from it. Only the end day
            // is set; the end time controls stay. Three months from 15 January 2026 end on 14
            // April, at 23:59 if the end controls have their defaults.
            const COleDateTime end = LengthEndDate(entries.startDate, first.GetLength(), first.GetLengthUnit());
            // A length that runs past the calendar's range falls back to the start day, so the
            // date control never receives an invalid date.
            entries.endDate = end.GetStatus() == COleDateTime::valid ? end : MembershipDayOf(entries.startDate);
        } else if (bResetStart) {
            // Each limit is taken only when valid; otherwise that control keeps what it shows.
            if (first.GetStartDate().GetStatus() == COleDateTime::valid) entries.SetStart(first.GetStartDate());
            if (first.GetEndDate().GetStatus() == COleDateTime::valid) entries.SetEnd(first.GetEndDate());
        }
        // A contract that is no block pass clears the counts even without bResetStart. A block
        // pass refills them only with it, so entries already used are not given back when the
        // dates alone are recomputed.
        if (!first.GetBlockPass()) {
            entries.entries = entries.remaining = 0;
            entries.entriesEnabled = false;
        } else if (bResetStart) {
            entries.entries = entries.remaining = first.GetNumberOfEntries();
            entries.entriesEnabled = true;
        }
    }

    // A day's name is written when the day differs from the row before, so several windows of one
    // day share one name as long as their rows are adjacent. The start value -1 matches no
    // accepted day, so the first one is named.
    int lastDay = -1;
    for (int i = 0; i < rows; ++i) {
        const CVkPMemberContract& row = *contracts.GetAt(i);
        const int day = row.GetDay();
        // A row with a negative day adds no window and does not interrupt the run of the day
        // before it.
        if (day < 0) continue;
        if (day != lastDay && day <= 6) strText += kMembershipDayNames[day];
        lastDay = day;
        strText += " " + row.GetStartTime().Format("%#I:%M %p") + "-" + row.GetEndTime().Format("%#I:%M %p");
    }

    if (bSetDates) entries.constraints = strText;
    return true;
}

// One day is taken off because the start day counts: 1 day from 5 March ends on 5 March, and 2
// weeks from 1 March end on 14 March.
COleDateTime CVkPMembershipEditor::LengthEndDate(const COleDateTime& dtStart, int nLength, int nLengthUnit) {
    const COleDateTime day = MembershipDayOf(dtStart);
    COleDateTime end;
    switch (nLengthUnit) {
    case kDays: end = day + COleDateTimeSpan(nLength, 0, 0, 0); break;
    case kWeeks: end = day + COleDateTimeSpan(7L * nLength, 0, 0, 0); break;
    case kMonths: end = MembershipAddMonths(day, nLength); break;
    // Years step as months and so get the same month-end rule: 1 year from 29 February 2024 steps
    // to 28 February 2025 and ends on the 27th.
    case kYears: end = MembershipAddMonths(day, 12L * nLength); break;
    default: return day;
    }
    return end - COleDateTimeSpan(1, 0, 0, 0);
}

// The checks that need no database come first. The row is built once outside the transaction, and
// attempt fills in what depends on stored data.
CVkPMembershipEditor::SaveResult CVkPMembershipEditor::Save(CVkPMembershipEntries& entries, bool bEdit) {
    m_strLastError.Empty();
    if (entries.contract.IsEmpty()) {
        m_strLastError = "Select a Contract before saving.";
        return kNoContract;
    }
    const COleDateTime start = entries.Start(), end = entries.End();
    if (start.GetStatus() != COleDateTime::valid || end.GetStatus() != COleDateTime::valid || end <= start) {
        m_strLastError = "Contract End Date/Time must be after Start Date/Time.";
        return kEndNotAfterStart;
    }

    if (!VkPMemberDatabaseOpen(m_pDatabase, m_strLastError)) return kFailed;
    // An edit passes its own Index to the overlap test, so that it is not refused for overlapping
    // itself.
    const long self = bEdit ? entries.index : -1;
    CVkPMembership row;
    row.SetIDNumber(m_strIDNumber);
    row.SetContractName(entries.contract);
    // A new membership is unpaid; an edit keeps the payment as stored.
    row.SetPaid(false);
    row.SetStartDateTime(start);
    row.SetEndDateTime(end);
    row.SetNumOfEntries(entries.entries);
    row.SetNumOfEntriesRemaining(entries.remaining);
    if (bEdit) row.SetIndex(self);
    // The test and the write see the same rows, in one transaction; a
    // deadlock the database broke runs both again from the start.
    long index = self;
    // One full try, from the member's lock through the overlap test to the write and the commit. A
    // return before the commit refuses the save with nothing written.
    const auto attempt = [&](CDBTransaction& transaction) {
        // The member stays there until the new membership that names it
        // is written (a member being added is stored after it).
        CVkPMembers members(m_pDatabase, m_nDatabaseType);
        if (!bEdit && m_bMemberStored && !members.MemberStored(m_strIDNumber)) {
            m_strLastError = members.GetLastError();
            return kFailed;
        }
        CVkPMemberships memberships(m_pDatabase, m_nDatabaseType);
        const int overlapping =
            memberships.SelectOverlapping(m_strIDNumber, self, start, end, m_bMemberStored ? nullptr : &m_ownIndexes);
        if (overlapping < 0) {
            m_strLastError = memberships.GetLastError();
            return kFailed;
        }
        if (overlapping > 0) {
            m_strLastError = "This member already as a contract spanning the selected dates.";
            return kOverlap;
        }
        if (bEdit) {
            if (!entries.loaded) {
                m_strLastError = kNotReadText;
                return kFailed;
            }
            bool missing = false;
            // Fails only for a member not stored yet, who has no row naming a current membership,
            // so nothing needs adjusting before the refusal.
            if (!Listed(self)) {
                m_strLastError = memberships.RowGoneText();
                return kEditMissing;
            }
            if (!memberships.StoredMembershipAsLoaded(m_strIDNumber, self, *entries.loaded, missing)) {
                m_strLastError = memberships.GetLastError();
                // missing separates a membership that is gone from one that changed or could not
                // be read; only the first goes on to correct the member's row.
                if (!missing) return memberships.IsLastErrorRowStale() ? kEditChanged : kFailed;
                // The member may have named the one that went as its
                // current membership.
                const CString gone = m_strLastError;
                if (m_bMemberStored && memberships.MakeCurrentOfMember(m_strIDNumber, Now(), true) < 0) {
                    m_strLastError = memberships.GetLastError();
                    return kFailed;
                }
                // This refusal commits: without it the corrected current membership on the
                // member's row would be lost along with the refused edit.
                if (!CommitMemberships(transaction)) return kFailed;
                m_strLastError = gone;
                return kEditMissing;
            }
            // Replaces the false set above with the payment just read under lock, before the
            // update writes the row.
            row.SetPaid(memberships.GetAt(0)->GetPaid());
            // The order matters: the current membership is chosen after the update, so that the
            // new dates count. A member not stored has no row to set.
            if (!memberships.UpdateByIndex(row) ||
                (m_bMemberStored && memberships.MakeCurrentOfMember(m_strIDNumber, Now(), true) < 0)) {
                m_strLastError = memberships.GetLastError();
                return kFailed;
            }
        } else {
            index = memberships.Add(&row);
            if (index < 0) {
                m_strLastError = memberships.GetLastError();
                return kFailed;
            }
        }
        if (!CommitMemberships(transaction)) return kFailed;
        return kSaved;
    };
    SaveResult result = kFailed;
    // Run reports only success or failure, so the precise outcome is carried out in result.
    // Clearing the error on each run keeps the text of a broken try from outliving it.
    CDBTransaction::Run(*m_pDatabase, [&](CDBTransaction& transaction) {
        m_strLastError.Empty();
        result = attempt(transaction);
        return result == kSaved;
    });
    if (result != kSaved) return result;
    // The caller's entries change only after the commit, so a refused save leaves them as they
    // were. After an edit, loaded becomes the written row, so the next save from the same page
    // does not take this one for another user's change.
    entries.index = index;
    if (bEdit) entries.loaded = row;
    return kSaved;
}

bool CVkPMembershipEditor::Delete(long lIndex, bool* pbFound) {
    m_strLastError.Empty();
    if (pbFound) *pbFound = false;
    if (!VkPMemberDatabaseOpen(m_pDatabase, m_strLastError)) return false;
    // A deadlock the database broke runs the whole delete again.
    bool found = false;
    const bool done = CDBTransaction::Run(*m_pDatabase, [&](CDBTransaction& transaction) {
        m_strLastError.Empty();
        // Reset on each run, so that a try the database broke cannot leave a true behind.
        found = false;
        CVkPMemberships memberships(m_pDatabase, m_nDatabaseType);
        const int n = Listed(lIndex) ? memberships.SelectMemberMembership(m_strIDNumber, lIndex) : 0;
        if (n < 0) {
            m_strLastError = memberships.GetLastError();
            return false;
        }
        // Nothing was written, so there is nothing to commit; found stays false and the delete
        // still counts as done.
        if (n == 0) return true;
        if (!memberships.DeleteByIndex(lIndex)) {
            m_strLastError = memberships.GetLastError();
            return false;
        }
        if (!CommitMemberships(transaction)) return false;
        // Set only after the commit, so *pbFound never reports a delete that did not last.
        found = true;
        return true;
    });
    if (pbFound) *pbFound = done && found;
    return done;
}
