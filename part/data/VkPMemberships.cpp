/*
 * Builds SQL conditions for the Memberships table and hands them to the inherited table methods,
 * which read, lock and write the rows. Reads return a row count, with -1 for a database error, and
 * the rows are then taken with GetAt. Writes that need several steps run inside RunAtomically, and
 * those that also touch the member's own row use a CVkPMembers on the same database, so both
 * tables change together or not at all. The reason for a failure is left in m_strLastError.
 */
#include "part/data/VkPMemberships.h"

#include <cstdlib>
#include <cstring>

#include "part/data/VkPMembers.h"

// Built once, on the first call, and returned by reference after that. An entry ties a column name
// to the field that holds its value, so the two must be renamed together.
const CVkColumns<CVkPMembership>& CVkPMembership::Columns() {
    static const CVkColumns<CVkPMembership> columns = {
        {"Index", &CVkPMembership::Index},
        {"ID_Number", &CVkPMembership::ID_Number},
        {"Contract_Name", &CVkPMembership::Contract_Name},
        {"Paid", &CVkPMembership::Paid},
        {"Start_Date_Time", &CVkPMembership::Start_Date_Time},
        {"End_Date_Time", &CVkPMembership::End_Date_Time},
        {"Num_Of_Entries", &CVkPMembership::Num_Of_Entries},
        {"Num_Of_Entries_Remaining", &CVkPMembership::Num_Of_Entries_Remaining},
    };
    return columns;
}

namespace {
// Both ends count: a row ending at 12:00:00 is still valid at 12:00:00 and no longer at 12:00:01.
// strNow goes into the SQL as it is, so it must already be a literal from DateTimeLiteral.
CString MembershipValidAt(const CString& strIDIs, const CString& strNow) {
    return strIDIs + " AND |s|Start_Date_Time|e| <= " + strNow + " AND |s|End_Date_Time|e| >= " + strNow;
}
// " AND Index IN (...)" for pOnly ("none" when it is empty); nothing without.
CString MembershipAmong(const std::vector<long>* pOnly) {
    if (!pOnly) return CString();
    // An empty IN list is a syntax error in standard SQL, so a condition that no row meets stands
    // in for it.
    if (pOnly->empty()) return " AND 1 = 0";
    CString list;
    // Indexes 3, 7 and 12 give "3, 7, 12": the separator is left out while the list is still
    // empty.
    for (long index : *pOnly) list.AppendFormat("%s%ld", list.IsEmpty() ? "" : ", ", index);
    return " AND |s|Index|e| IN (" + list + ")";
}
CString MembershipDeletedText(long lIndex) {
    return CString::Sprintf("The membership %ld was deleted by another user.", lIndex);
}
}  // namespace

// The order matters to MakeCurrentOfMember, which takes the first row: of several valid
// memberships the one with the lowest Index wins.
int CVkPMemberships::SelectCurrent(const CString& strID, const COleDateTime& dtNow) {
    return Select("", MembershipValidAt(TextIs("ID_Number", strID), DateTimeLiteral(dtNow)), "|s|Index|e|");
}

int CVkPMemberships::MakeCurrentOfMember(const CString& strID, const COleDateTime& dtNow, bool bClearWhenNone) {
    // A member without one is left as it is without a transaction (the
    // entry check of a member without a membership writes nothing); the
    // membership the member is to name is read again under lock, so that
    // it stays there until the member names it.
    int n = SelectCurrent(strID, dtNow);
    if (n < 0 || (n == 0 && !bClearWhenNone)) return n;
    const bool ok = RunAtomically([&] {
        n = SelectForUpdate("", MembershipValidAt(TextIs("ID_Number", strID), DateTimeLiteral(dtNow)), "|s|Index|e|");
        if (n < 0) return false;
        CVkPMembers members(m_pDatabase, m_nDatabaseType);
        // Starts as true because the second read may find nothing where the first found a row.
        // Without bClearWhenNone that is a success with no write, and the result is 0.
        bool written = true;
        if (n > 0)
            written = members.SetCurrentMembership(strID, GetAt(0)->GetIndex(), GetAt(0)->GetStartDateTime(),
                                                   GetAt(0)->GetEndDateTime());
        else if (bClearWhenNone)
            written = members.ClearCurrentMembershipOf(strID);
        // The text of the failure is in the other table object and has to be copied to reach this
        // object's caller.
        if (!written) m_strLastError = members.GetLastError();
        return written;
    });
    return ok ? n : -1;
}

// Index comes last in the order so that memberships with the same start and end keep a fixed
// sequence.
int CVkPMemberships::SelectByMember(const CString& strID, const std::vector<long>* pOnly) {
    return Select("", TextIs("ID_Number", strID) + MembershipAmong(pOnly),
                  "|s|Start_Date_Time|e|, |s|End_Date_Time|e|, |s|Index|e|");
}

bool CVkPMemberships::UpdateByIndex(const CVkPMembership& row) {
    const CString key = CString::Sprintf("|s|Index|e| = %ld", row.GetIndex());
    if (RefuseTooLong(row)) return false;
    return RunAtomically([&] {
        // Nothing updated would read as done: the row must be there.
        const int found = Select("Index", key, "");
        if (found < 0) return false;
        if (found == 0) {
            m_strLastError.Format("Membership %ld not found.", row.GetIndex());
            return false;
        }
        // Uses the same key as the check above, so the row found is the row written.
        return Execute("UPDATE |s|Memberships|e| SET " + SetList(row) + " WHERE " + key);
    });
}

bool CVkPMemberships::StoredMembershipAsLoaded(const CString& strID, long lIndex, const CVkPMembership& loaded,
                                               bool& bMissing) {
    bMissing = false;
    const bool same = StoredRowAsLoaded(
        TextIs("ID_Number", strID) + CString::Sprintf(" AND |s|Index|e| = %ld", lIndex), loaded,
        [](const char* name) { return std::strcmp(name, "Index") != 0 && std::strcmp(name, "ID_Number") != 0; },
        RowGoneText());
    // Stays false for a changed row and for a database error, so the caller can tell a missing
    // membership from both.
    bMissing = !same && IsLastErrorRowGone();
    return same;
}

bool CVkPMemberships::DeleteByIndex(long lIndex) {
    return RunAtomically([&] {
        CVkPMembers members(m_pDatabase, m_nDatabaseType);
        // The member's reference goes first. If it cannot be cleared, the membership is not
        // deleted, so no member is left naming a row that is gone.
        if (!members.ClearCurrentMembership(lIndex)) {
            m_strLastError = members.GetLastError();
            return false;
        }
        return Execute(CString::Sprintf("DELETE FROM |s|Memberships|e| WHERE |s|Index|e| = %ld", lIndex));
    });
}

bool CVkPMemberships::MembershipStored(long lIndex) {
    return NamedRowStored("Memberships", CString::Sprintf("|s|Index|e| = %ld", lIndex), MembershipDeletedText(lIndex));
}

int CVkPMemberships::SelectByIndex(long lIndex) {
    return Select("", CString::Sprintf("|s|Index|e| = %ld", lIndex), "");
}

int CVkPMemberships::SelectMemberMembership(const CString& strID, long lIndex) {
    return Select("", TextIs("ID_Number", strID) + CString::Sprintf(" AND |s|Index|e| = %ld", lIndex), "");
}

int CVkPMemberships::SelectOverlapping(const CString& strID, long lExceptIndex, const COleDateTime& dtStart,
                                       const COleDateTime& dtEnd, const std::vector<long>* pOnly) {
    const CString start = DateTimeLiteral(dtStart), end = DateTimeLiteral(dtEnd);
    // With 10..20 asked for, 5..12 contains the start, 18..30 contains the end and 12..15 lies
    // within, while 21..30 meets none of the three. The outer parentheses are needed because AND
    // binds tighter than OR: without them the member and Index conditions would limit the first
    // case alone.
    return Select("",
                  TextIs("ID_Number", strID) + MembershipAmong(pOnly) +
                      CString::Sprintf(" AND |s|Index|e| <> %ld", lExceptIndex) +
                      " AND ((|s|Start_Date_Time|e| <= " + start + " AND |s|End_Date_Time|e| >= " + start +
                      ") OR (|s|Start_Date_Time|e| <= " + end + " AND |s|End_Date_Time|e| >= " + end +
                      ") OR (|s|Start_Date_Time|e| >= " + start + " AND |s|End_Date_Time|e| <= " + end + "))",
                  "|s|Start_Date_Time|e|, |s|Index|e|");
}

bool CVkPMemberships::GiveToMember(const std::vector<long>& lIndexes, const CString& strID) {
    if (lIndexes.empty()) return true;
    return RunAtomically([&] {
        // The rows are checked before the update, so one missing or already taken membership stops
        // the call with nothing written.
        for (long index : lIndexes)
            if (!NamedRowStored("Memberships",
                                CString::Sprintf("|s|Index|e| = %ld AND ", index) + TextIs("ID_Number", ""),
                                MembershipDeletedText(index)))
                return false;
        return Execute("UPDATE |s|Memberships|e| SET |s|ID_Number|e| = " + Quote(strID) + " WHERE " +
                       TextIs("ID_Number", "") + MembershipAmong(&lIndexes));
    });
}

std::vector<long> CVkPMemberships::IndexesOf(const std::vector<CString>& arrIndexes) {
    std::vector<long> indexes;
    // atol turns "17" into 17 and a text without leading digits into 0. Order and duplicates are
    // kept.
    for (const CString& strIndex : arrIndexes) indexes.push_back(atol(strIndex));
    return indexes;
}
