/*
 * Stores one member together with what hangs on it: an organization's own category, newly added
 * memberships and a changed ID. Load reads the row, ApplyAddedMemberships works added memberships
 * into it, and Save writes it. ApplyAddedMemberships leaves m_bCurrentMembership and m_arrApplied
 * for Save, which clears them only on success, so a failed save can be repeated. Save settles the
 * columns and prepares the category first, then does the remaining writes in one transaction that
 * may run more than once. Reasons for failure are in m_strLastError; m_strNotice holds what went
 * wrong after a save that did succeed.
 */
#include "part/data/VkPMemberSave.h"

#include <algorithm>
#include <cstring>

#include "dbcore/VkColumnCopy.h"
#include "platform/Odbc.h"
#include "util/ProductCodes.h"
#include "part/data/VkPMemberships.h"

const char* const CVkPMemberSave::kIDExistsText = "ID number already exist.  Please enter unique ID Numbers.";
const char* const CVkPMemberSave::kNotFoundText = "ID Number not found.  Aborting Edit.";

namespace {

// The columns the dialog writes for a person and for an organization.
const char* const kMemberSavePersonColumns[] = {
    "Card_Number", "First_Name",     "MI",          "Last_Name",    "Category",       "Sub_Category",
    "Gender",      "Email_Address",  "Home_Phone",  "Address_Line_1", "Address_Line_2", "City",
    "State",       "Zip",            "Comments",    "DOB",          "Title",          "Job_Title",
    "Mail_Code",   "Deduction",      "Work_Phone",  "Mobile_Phone", "Pager",          "Fax",
    "Emergency_Name", "Emergency_Phone", "Head_of_Household"};
// Head_of_Household is missing here and Head_ID_Number is added for persons only, so saving an
// organization writes no household column.
const char* const kMemberSaveOrganizationColumns[] = {
    "Card_Number", "Last_Name", "Category", "Sub_Category", "Emergency_Name", "Email_Address",
    "Home_Phone",  "Fax",       "Emergency_Phone", "Address_Line_1", "Address_Line_2", "City",
    "State",       "Zip",       "Allow_Members", "Category_Name", "Comments", "Organization"};

bool MemberSaveNamed(const CStringArray& columns, const char* pszName) {
    for (int i = 0; i < columns.GetSize(); ++i)
        if (columns.GetAt(i) == pszName) return true;
    return false;
}

// The written columns that an edit compares with the row as read: not the
// key (the row is found by the key as read), the stamps every save moves,
// the household the family pages change, nor the current membership the
// membership windows set.
bool MemberSaveCompared(const CStringArray& columns, const char* pszName) {
    // This list is tested first because some of its names are also among the written columns,
    // where the lookup below would accept them.
    for (const char* other : {"ID_Number", "Added_By", "Edit_Code", "Modified_Date", "Head_of_Household",
                              "Head_ID_Number", "Contract_Unit", "Start_Date", "End_Date"})
        if (std::strcmp(other, pszName) == 0) return false;
    return MemberSaveNamed(columns, pszName);
}

// Drops the time of day: 03/05/2024 14:30 becomes 03/05/2024 00:00.
COleDateTime MemberSaveDayOf(const COleDateTime& dt) {
    return COleDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
}

}  // namespace

CVkPMemberSave::CVkPMemberSave(CDatabase* pMemberDatabase, int nDatabaseType, Clock clock)
    : m_pDatabase(pMemberDatabase), m_nDatabaseType(nDatabaseType), m_clock(std::move(clock)) {}

// A clock handed to the constructor replaces the system time for the membership test and the
// modified stamp.
COleDateTime CVkPMemberSave::Now() const { return m_clock ? m_clock() : COleDateTime::GetCurrentTime(); }

// Returns 1 when the member was read, 0 when there is none and -1 on a database error; the
// caller's row is replaced only in the first case.
int CVkPMemberSave::Load(const CString& strID, CVkPMember& row) {
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    const int n = members.SelectByID(strID);
    if (n < 0) {
        m_strLastError = members.GetLastError();
        return -1;
    }
    if (n == 0) return 0;
    row = *members.GetAt(0);
    // A date of birth that is null or invalid becomes the zero date, so callers have one form of
    // "no date" to handle.
    if (row.GetDOB().GetStatus() != COleDateTime::valid) row.SetDOB(COleDateTime(0.0));
    return 1;
}

// A new ID must be free, and the old ID of an edit must still exist. Changing "a10" to "A10" skips
// the first test, which would otherwise find the edited member itself.
int CVkPMemberSave::CheckID(bool bEdit, const CString& strOldID, const CString& strNewID) {
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    // An ID that differs from the edited one only in case is the same key.
    if (!bEdit || strNewID.CompareNoCase(strOldID) != 0) {
        const int exists = members.IDExists(strNewID);
        // IDExists gives a negative value on a database error, 0 for a free ID and a positive
        // value for one in use.
        if (exists != 0) {
            m_strLastError = exists < 0 ? members.GetLastError() : CString(kIDExistsText);
            return exists < 0 ? kFailed : kIDExists;
        }
    }
    if (bEdit) {
        const int exists = members.IDExists(strOldID);
        if (exists <= 0) {
            // The dialog read the member when it opened: another user
            // deleted it since.
            m_strLastError = exists < 0 ? members.GetLastError() : members.RowGoneText();
            return exists < 0 ? kFailed : kNotFound;
        }
    }
    return kOK;
}

bool CVkPMemberSave::IsHeadOfHousehold(const CString& strID, const CString& strHeadID) {
    // An empty head ID means that the member heads its own household.
    return strHeadID.IsEmpty() || strHeadID == strID;
}

bool CVkPMemberSave::DiscardAddedMemberships(const std::vector<CString>& arrIndexes) {
    m_strLastError.Empty();
    if (arrIndexes.empty()) return true;
    // A deadlock the database broke runs the whole discard again.
    return CDBTransaction::Run(*m_pDatabase, [&](CDBTransaction& transaction) {
        // Cleared again on each run, so the reason of an attempt that was broken off does not stay
        // after one that succeeds.
        m_strLastError.Empty();
        // A missing transaction is an error only where the database supports them; otherwise the
        // removals go ahead without one.
        if (!transaction.IsActive() && m_pDatabase->CanTransact()) {
            m_strLastError = transaction.NotBegunText();
            return false;
        }
        CVkPMemberships memberships(m_pDatabase, m_nDatabaseType);
        for (const CString& strIndex : arrIndexes) {
            if (memberships.DeleteByIndex(atol(strIndex))) continue;
            m_strLastError = memberships.GetLastError();
            m_strLastError.TrimRight();
            // Leaving without Commit means the removals made earlier in this loop are not
            // committed either.
            return false;
        }
        if (!transaction.Commit()) {
            m_strLastError = "Could not commit the removal of the memberships.";
            return false;
        }
        return true;
    });
}

CString CVkPMemberSave::DescribeMemberships(const std::vector<CString>& arrIndexes) {
    CString lines;
    CVkPMemberships memberships(m_pDatabase, m_nDatabaseType);
    for (const CString& strIndex : arrIndexes) {
        // This plain text, such as "Membership 12", stays when the row is gone or cannot be read,
        // so each index still gets its line and no error is reported.
        CString line = "Membership " + strIndex;
        if (memberships.SelectByIndex(atol(strIndex)) > 0) {
            const CVkPMembership& m = *memberships.GetAt(0);
            line = CString::Sprintf("%s, %s to %s", m.GetContractName(), m.GetStartDateTime().Format("%m/%d/%Y"),
                                    m.GetEndDateTime().Format("%m/%d/%Y"));
        }
        lines += (lines.IsEmpty() ? "" : "\n") + line;
    }
    return lines;
}

// Copies the current membership into the row's contract and date fields and lists the memberships
// that still exist. Nothing is written to the database here; that is left to Save.
bool CVkPMemberSave::ApplyAddedMemberships(CVkPMember& row, const std::vector<CString>& arrIndexes,
                                           std::vector<CString>& arrListed) {
    arrListed.clear();
    m_bCurrentMembership = false;
    m_arrApplied.clear();
    // Read once, so all the memberships are judged against the same moment.
    const COleDateTime now = Now();
    CVkPMemberships memberships(m_pDatabase, m_nDatabaseType);
    for (const CString& strIndex : arrIndexes) {
        const int n = memberships.SelectByIndex(atol(strIndex));
        if (n < 0) {
            m_strLastError = memberships.GetLastError();
            return false;
        }
        // One another user deleted meanwhile was not added.
        if (n == 0) continue;
        const CVkPMembership& membership = *memberships.GetAt(0);
        // Both ends count as current. When several memberships are current, the last one in
        // arrIndexes wins, as each overwrites the row's fields.
        if (membership.GetStartDateTime() <= now && membership.GetEndDateTime() >= now) {
            row.SetContractUnit(membership.GetIndex());
            row.SetStartDate(MemberSaveDayOf(membership.GetStartDateTime()));
            row.SetEndDate(MemberSaveDayOf(membership.GetEndDateTime()));
            m_bCurrentMembership = true;
        }
        // A membership that is not current, such as one starting next month, is listed too; it
        // just does not touch the row.
        arrListed.push_back(strIndex);
    }
    // Set only after the whole loop, so an error halfway leaves m_arrApplied empty.
    m_arrApplied = arrListed;
    return true;
}

// Changes the caller's row as well: the head flag, stamps and product flag are set in it before
// anything is written, and they stay set if the save fails.
int CVkPMemberSave::Save(CVkPMember& row, const Context& context) {
    m_strLastError.Empty();
    m_strNotice.Empty();
    // An edit compares the stored row with the one read at the start, so without pLoaded a change
    // by another user could not be noticed.
    if (context.bEdit && !context.pLoaded) {
        m_strLastError = kNotReadText;
        return kFailed;
    }
    CStringArray columns;
    if (row.GetOrganization()) {
        for (const char* name : kMemberSaveOrganizationColumns) columns.Add(name);
        // Category_Name is among the organization's columns, so the emptied name is offered for
        // writing and an old one does not linger.
        if (!row.GetAllowMembers()) row.SetCategoryName("");
    } else {
        for (const char* name : kMemberSavePersonColumns) columns.Add(name);
        // A head saved under a new ID still heads its household.
        const bool bHead = IsHeadOfHousehold(row.GetIDNumber(), context.strHeadID) ||
                           (context.bEdit && context.strHeadID == context.strOldID);
        // Example: head "100" is saved as "200" while strHeadID is still "100". It no longer
        // equals the new ID, but it does equal strOldID, so the member stays head.
        row.SetHeadOfHousehold(bHead);
        if (!bHead) {
            row.SetHeadIDNumber(context.strHeadID);
            // Added for members of another's household only; a head's Head_ID_Number is not among
            // the columns written here.
            columns.Add("Head_ID_Number");
        }
    }
    row.SetAddedBy(context.strCallingProgram);
    columns.Add("Added_By");
    // Only the flag of the calling product is written. The other product's flag, and both flags
    // for any other caller, stay out of the columns.
    if (context.strCallingProgram == kQuorbellProductCode) {
        row.SetQuorbell(context.bEligible);
        columns.Add("Quorbell");
    } else if (context.strCallingProgram == kLindqorProductCode) {
        row.SetLindqor(context.bEligible);
        columns.Add("Lindqor");
    }
    // Without a current membership from ApplyAddedMemberships these three stay out, so an edit
    // does not overwrite the stored contract and dates.
    if (m_bCurrentMembership) {
        columns.Add("Contract_Unit");
        columns.Add("Start_Date");
        columns.Add("End_Date");
    }
    row.SetEditCode(2);
    row.SetModifiedDate(Now());
    columns.Add("Edit_Code");
    columns.Add("Modified_Date");

    // The columns written: an edit leaves those the dialog kept as stored.
    CStringArray written;
    // Two lists are kept on purpose: "columns" drives the comparison and the check of named rows,
    // "written" only the UPDATE. A new member has no stored values to keep, so nothing is left out
    // for it.
    for (int i = 0; i < columns.GetSize(); ++i)
        if (!context.bEdit || !context.keepStored || !context.keepStored(columns.GetAt(i))) written.Add(columns.GetAt(i));

    if (!VkPMemberDatabaseOpen(m_pDatabase, m_strLastError)) return kFailed;
    // The own category first: its checks, and a new category's price table
    // (made outside the transaction, dropped again when it fails).
    CVkPOrganizationCategory category(m_pDatabase, m_nDatabaseType);
    const CVkPOwnCategoryChange* pCategory = context.pOwnCategory;
    // A change of kind None is treated as no change, so the tests below need only look at the
    // pointer.
    if (pCategory && pCategory->kind == CVkPOwnCategoryChange::Kind::None) pCategory = nullptr;
    if (pCategory) {
        const auto prepared = category.Prepare(*pCategory);
        if (prepared != CVkPOrganizationCategory::Result::Done) {
            m_strLastError = category.GetLastError();
            // A failure is split into a price table that could not be made and any other error;
            // what remains after this test is a refusal by the category's own checks.
            if (prepared == CVkPOrganizationCategory::Result::Failed)
                return category.IsTableFailure() ? kCategoryTableFailed : kFailed;
            return kCategoryRefused;
        }
    }
    // One attempt at the write; a deadlock the database broke runs it again
    // from the start (the price table made above stays for every attempt).
    const auto write = [&](CDBTransaction& transaction) {
        // Stricter than DiscardAddedMemberships: without an active transaction nothing is written,
        // whatever the database supports.
        if (!transaction.IsActive()) {
            m_strLastError = transaction.NotBegunText();
            return int(kFailed);
        }
        // Done inside the transaction and again on every attempt, since other users may have added
        // or deleted IDs since the last look.
        const int check = CheckID(context.bEdit, context.strOldID, row.GetIDNumber());
        if (check != kOK) return check;
        CVkPMember storedRow;
        if (context.bEdit) {
            CVkPMembers stored(m_pDatabase, m_nDatabaseType);
            // Checks the stored row against the one loaded before any write of this attempt, so an
            // edit based on old values stops here. A member deleted meanwhile is reported as not
            // found.
            if (!stored.StoredMemberUnchanged(context.strOldID, *context.pLoaded, [&](const char* name) {
                    return MemberSaveCompared(columns, name);
                })) {
                m_strLastError = stored.GetLastError();
                return int(stored.IsLastErrorRowGone() ? kNotFound : kFailed);
            }
            // Copied because "stored" ends with this block, while NamedRowsStored needs the former
            // values further down.
            storedRow = *stored.GetAt(0);
        }
        if (pCategory && category.Write(*pCategory) != CVkPOrganizationCategory::Result::Done) {
            m_strLastError = category.GetLastError();
            return int(kFailed);
        }
        CVkPMembers members(m_pDatabase, m_nDatabaseType);
        // The rows the row names, and the memberships the calling product
        // is told of, stay there until the row is written.
        if (!members.NamedRowsStored(row, columns, context.bEdit ? &storedRow : nullptr)) {
            m_strLastError = members.GetLastError();
            return int(kFailed);
        }
        CVkPMemberships memberships(m_pDatabase, m_nDatabaseType);
        // Every membership listed by ApplyAddedMemberships must still be stored; one deleted since
        // then stops the whole save.
        for (const CString& strIndex : m_arrApplied)
            if (!memberships.MembershipStored(atol(strIndex))) {
                m_strLastError = memberships.GetLastError();
                return int(kFailed);
            }
        bool ok;
        if (!context.bEdit) {
            // The memberships added before the member existed get its ID in the same transaction
            // as the insert, so they are not committed to a member whose row failed.
            ok = memberships.GiveToMember(CVkPMemberships::IndexesOf(context.arrNewMemberships), row.GetIDNumber());
            if (!ok) {
                m_strLastError = memberships.GetLastError();
                return int(kFailed);
            }
            ok = members.InsertMember(row, columns);
        } else {
            // The row is found by its old ID, as the new one is not stored yet.
            ok = members.UpdateMember(context.strOldID, row, written);
            // Compared exactly, unlike in CheckID: "a10" changed to "A10" is the same key there,
            // but the new spelling is still carried over here.
            if (ok && row.GetIDNumber() != context.strOldID)
                ok = members.CarryMemberID(context.strOldID, row.GetIDNumber());
        }
        if (!ok) {
            m_strLastError = members.GetLastError();
            return int(kFailed);
        }
        if (!transaction.Commit()) {
            m_strLastError = "Could not commit the changes to the member.";
            return int(kFailed);
        }
        return int(kOK);
    };
    // The callback can only return true or false, so the exact code leaves through this variable.
    // It starts as kFailed in case no attempt is made.
    int result = kFailed;
    CDBTransaction::Run(*m_pDatabase, [&](CDBTransaction& transaction) {
        // Each attempt starts without the error text of the one before.
        m_strLastError.Empty();
        result = write(transaction);
        return result == kOK;
    });
    if (result != kOK) {
        // A table that could not be dropped again is named after the reason.
        if (pCategory && !category.Abandon()) m_strLastError += "\n\n" + category.GetLastError();
        return result;
    }
    // The member is committed by now, so trouble in finishing the category becomes a notice and
    // the save still counts as done.
    if (pCategory && !category.Finish()) m_strNotice = category.GetLastError();
    // Brings the loaded row up to what is now stored, so a second save from the same dialog does
    // not take its own changes for another user's. Columns left as stored keep their loaded
    // values; ID_Number is named separately because it is not in the written list.
    if (context.pLoaded)
        VkCopyColumns<CVkPMember>(*context.pLoaded, row, [&](const char* name) {
            return std::strcmp(name, "ID_Number") == 0 || MemberSaveNamed(written, name);
        });
    // Cleared only after success: the next save must not set the same membership again, while a
    // failed one still needs both for its retry.
    m_bCurrentMembership = false;
    m_arrApplied.clear();
    return kOK;
}
