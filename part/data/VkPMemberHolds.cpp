/*
 * Finds the holds that apply at a moment, and lists, adds, edits, toggles and deletes single
 * holds. The table may lack Hold_ID, and the methods meet that in three ways: SelectApplying does
 * not read the column, SelectOfMember and Add test for it beforehand, and the others ask only
 * after a failure, through Explained. StoreHold leads to Add for a new row and to a compared
 * update for a stored one.
 */
#include "part/data/VkPMemberHolds.h"

#include <cstring>
#include <vector>

#include "data/Schema.h"
#include "part/data/VkPMembers.h"

const CVkColumns<CVkPMemberHold>& CVkPMemberHold::Columns() {
    static const CVkColumns<CVkPMemberHold> columns = {
        {"Hold_ID", &CVkPMemberHold::Hold_ID},
        {"ID_Number", &CVkPMemberHold::ID_Number},
        {"Active", &CVkPMemberHold::Active},
        {"Added_By", &CVkPMemberHold::Added_By},
        {"Duration", &CVkPMemberHold::Duration},
        {"Start_Date", &CVkPMemberHold::Start_Date},
        {"End_Date", &CVkPMemberHold::End_Date},
        {"Option1", &CVkPMemberHold::Option1},
        {"Option2", &CVkPMemberHold::Option2},
        {"Option3", &CVkPMemberHold::Option3},
    };
    return columns;
}

int CVkPMemberHolds::SelectApplying(const CString& strID, const CString& strAddedBy, const COleDateTime& dtNow,
                                    const CString& strOption1, const CString& strOption2,
                                    const CString& strOption3) {
    const CString now = DateTimeLiteral(dtNow);
    // With Duration 0 the dates are not looked at, so they may be null. Otherwise both ends count:
    // a hold that ends at 17:00:00 still applies at that second.
    CString filter = TextIs("ID_Number", strID) + " AND |s|Active|e| <> 0 AND " + TextIs("Added_By", strAddedBy) +
                     " AND (|s|Duration|e| = 0 OR (|s|Start_Date|e| <= " + now + " AND |s|End_Date|e| >= " + now + "))";
    if (strOption1.IsEmpty()) {
        filter += " AND " + TextIs("Option1", "All");
    } else {
        // Each option given opens one level inside the one before. With "A" and "B" the filter
        // reads: Option1 is All, or Option1 is A and (Option2 is All or Option2 is B). A hold on
        // All for Option1 thus applies whatever its Option2 holds, and a hold on A and B applies
        // whatever its Option3 holds, as no third option was given.
        filter += " AND (" + TextIs("Option1", "All") + " OR (" + TextIs("Option1", strOption1);
        if (!strOption2.IsEmpty()) {
            filter += " AND (" + TextIs("Option2", "All") + " OR (" + TextIs("Option2", strOption2);
            if (!strOption3.IsEmpty()) filter += " AND " + TextIs("Option3", strOption3);
            filter += "))";
        }
        filter += "))";
    }
    return Select("ID_Number, Active, Added_By, Duration, Start_Date, End_Date, Option1, Option2, Option3", filter, "");
}

bool CVkPMemberHolds::HasHoldIDs() {
    std::vector<CString> columns;
    CString error;
    // On false, m_strLastError holds either the database's reason or kOldShapeText; Explained
    // tells the two cases apart by that text.
    if (!VkTableColumnNames(*m_pDatabase, m_nDatabaseType, TableName(), columns, error)) {
        m_strLastError = error;
        return false;
    }
    for (const CString& c : columns)
        if (c.CompareNoCase("Hold_ID") == 0) return true;
    m_strLastError = kOldShapeText;
    return false;
}

// A template because its callers fail with different types: SelectHold with an int, the writing
// methods with false.
template <class Result>
Result CVkPMemberHolds::Explained(Result failed) {
    if (!VkPMemberDatabaseOpen(m_pDatabase, m_strLastError)) return failed;
    // HasHoldIDs may overwrite m_strLastError, so the text of the first failure is kept here and
    // put back unless the old shape turns out to be the cause.
    const CString error = m_strLastError;
    // A table of the new shape, or one the database could not describe:
    // the failure's own text stands.
    if (HasHoldIDs() || m_strLastError != kOldShapeText) m_strLastError = error;
    return failed;
}

long CVkPMemberHolds::Add(CVkPMemberHold* pRow) {
    // An old table would take the row, but give no id for it.
    if (VkPMemberDatabaseOpen(m_pDatabase, m_strLastError) && !HasHoldIDs()) return -1;
    // The member stays there until the hold that names it is stored.
    long id = -1;
    const bool ok = RunAtomically([&] {
        CVkPMembers members(m_pDatabase, m_nDatabaseType);
        if (!members.MemberStored(pRow->GetIDNumber())) {
            // The members object ends with this block, so its reason and the kind of failure are
            // copied into this object, where the caller looks for them.
            m_strLastError = members.GetLastError();
            m_bLastErrorFromDatabase = members.IsLastErrorFromDatabase();
            return false;
        }
        // The qualified name calls the inherited Add; a plain Add would call this method again
        // without end.
        id = CVkPMemberTable::Add(pRow);
        return id > 0;
    });
    // The id is set inside the transaction, which may still fail afterwards, so it counts only
    // when the whole of it succeeded.
    return ok ? id : -1;
}

// The order matters: an indefinite hold passes whatever its dates, and the two dates are compared
// only once both are known to be valid. Equal dates pass.
CString CVkPMemberHold::Validate() const {
    if (Duration == 0) return CString();
    if (Start_Date.GetStatus() != COleDateTime::valid || End_Date.GetStatus() != COleDateTime::valid)
        return "Enter the start and the end date.\r\n";
    if (End_Date < Start_Date) return "The end date must not be before the start date.\r\n";
    return CString();
}

CString CVkPMemberHold::DurationText() const {
    if (Duration == 0) return "Indefinite";
    // The "#" in the format drops leading zeros, so March 5 shows as 3/5 and not 03/05.
    return CString::Sprintf("%s till %s", Start_Date.Format("%#m/%#d/%Y"), End_Date.Format("%#m/%#d/%Y"));
}

int CVkPMemberHolds::SelectOfMember(const CString& strID, const CString& strAddedBy) {
    // On an old table the read would fail with the database's text (and
    // its message box): the holds page says what to do instead.
    if (VkPMemberDatabaseOpen(m_pDatabase, m_strLastError) && !HasHoldIDs()) {
        // Rows of an earlier select are dropped, so that they cannot be taken for this member's
        // after the -1.
        RemoveAll();
        return -1;
    }
    return Select("", TextIs("ID_Number", strID) + " AND " + TextIs("Added_By", strAddedBy),
                  "|s|Start_Date|e|, |s|Hold_ID|e|");
}

int CVkPMemberHolds::SelectHold(long lHoldID) {
    const int found = Select("", CString::Sprintf("|s|Hold_ID|e| = %ld", lHoldID), "");
    return found < 0 ? Explained(found) : found;
}

bool CVkPMemberHolds::DialogColumn(const char* pszColumn) {
    // The match is exact, so these names must be spelled as in Columns(). ID_Number and Added_By
    // are absent on purpose of the rule that an edit does not move a hold to another member or
    // product.
    static const char* const kColumns[] = {"Active", "Duration", "Start_Date", "End_Date",
                                           "Option1", "Option2", "Option3"};
    for (const char* c : kColumns)
        if (std::strcmp(c, pszColumn) == 0) return true;
    return false;
}

bool CVkPMemberHolds::StoreHold(CVkPMemberHold& row, const CVkPMemberHold& loaded) {
    if (row.GetHoldID() <= 0) {
        const long id = Add(&row);
        if (id <= 0) return false;
        // The row gets its id only after the add succeeded; after a failure it still counts as
        // new.
        row.SetHoldID(id);
        return true;
    }
    if (!VkPMemberDatabaseOpen(m_pDatabase, m_strLastError)) return false;
    if (UpdateUnchanged(&row, loaded, &CVkPMemberHolds::DialogColumn)) return true;
    // The order sorts the failures: a deleted row keeps its own text, a database error may be an
    // old table and is explained, and what remains is a refusal whose text may end in a line
    // break.
    if (IsLastErrorRowGone()) return false;
    if (IsLastErrorFromDatabase()) return Explained(false);
    m_strLastError.TrimRight();
    return false;
}

bool CVkPMemberHolds::ToggleActive(long lHoldID) {
    if (!VkPMemberDatabaseOpen(m_pDatabase, m_strLastError)) return false;
    return RunAtomically([&] {
        // The value to turn over is read under lock in the same transaction as the write. Two
        // toggles at once therefore turn Active over twice, where unlocked reads could make both
        // write the same value.
        const int found = SelectByIDForUpdate(lHoldID);
        if (found < 0) return Explained(false);
        if (found == 0) {
            m_strLastError = RowGoneText();
            SetLastErrorRowStale(true, false);
            return false;
        }
        CVkPMemberHold row = *GetAt(0);
        row.SetActive(!row.GetActive());
        return UpdateRow(row, [](const char* pszColumn) { return std::strcmp(pszColumn, "Active") == 0; });
    });
}

bool CVkPMemberHolds::DeleteHold(long lHoldID) {
    return Execute(CString::Sprintf("DELETE FROM |s|Holds|e| WHERE |s|Hold_ID|e| = %ld", lHoldID)) || Explained(false);
}
