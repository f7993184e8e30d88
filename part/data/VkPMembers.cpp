/*
 * Reads and writes the rows of Members: lookups by ID, by date and by household, the current
 * membership kept on the row, the member dialog's saves, and changes of category. Selects replace
 * the rows this object holds, and failures leave their reason in the last error. For a dialog
 * save, StoredMemberUnchanged and NamedRowsStored read under lock and InsertMember or UpdateMember
 * then writes; they belong in one transaction of the caller, or the locked rows could change
 * before the write.
 */
#include "part/data/VkPMembers.h"

#include "part/data/VkPMemberCategories.h"
#include "part/data/VkPMemberSubCategories.h"

// Inserts, updates and the comparison with the stored row all walk this list. A column missing
// here is left out of a write without any error, even when the caller names it.
const CVkColumns<CVkPMember>& CVkPMember::Columns() {
    static const CVkColumns<CVkPMember> columns = {
        {"ID_Number", &CVkPMember::ID_Number},
        {"Organization", &CVkPMember::Organization},
        {"Contract_Unit", &CVkPMember::Contract_Unit},
        {"Start_Date", &CVkPMember::Start_Date, VkDateForm::Date},
        {"End_Date", &CVkPMember::End_Date, VkDateForm::Date},
        {"Card_Number", &CVkPMember::Card_Number},
        {"First_Name", &CVkPMember::First_Name},
        {"MI", &CVkPMember::MI},
        {"Last_Name", &CVkPMember::Last_Name},
        {"Category", &CVkPMember::Category},
        {"Sub_Category", &CVkPMember::Sub_Category},
        {"Gender", &CVkPMember::Gender},
        {"Email_Address", &CVkPMember::Email_Address},
        {"Home_Phone", &CVkPMember::Home_Phone},
        {"Fax", &CVkPMember::Fax},
        {"Work_Phone", &CVkPMember::Work_Phone},
        {"Mobile_Phone", &CVkPMember::Mobile_Phone},
        {"Pager", &CVkPMember::Pager},
        {"Address_Line_1", &CVkPMember::Address_Line_1},
        {"Address_Line_2", &CVkPMember::Address_Line_2},
        {"City", &CVkPMember::City},
        {"State", &CVkPMember::State},
        {"Zip", &CVkPMember::Zip},
        {"Comments", &CVkPMember::Comments},
        {"DOB", &CVkPMember::DOB, VkDateForm::Date},
        {"Title", &CVkPMember::Title},
        {"Job_Title", &CVkPMember::Job_Title},
        {"Mail_Code", &CVkPMember::Mail_Code},
        {"Deduction", &CVkPMember::Deduction},
        {"Emergency_Name", &CVkPMember::Emergency_Name},
        {"Emergency_Phone", &CVkPMember::Emergency_Phone},
        {"Head_of_Household", &CVkPMember::Head_of_Household},
        {"Head_ID_Number", &CVkPMember::Head_ID_Number},
        {"Allow_Members", &CVkPMember::Allow_Members},
        {"Category_Name", &CVkPMember::Category_Name},
        {"Added_By", &CVkPMember::Added_By},
        {"Quorbell", &CVkPMember::Quorbell},
        {"Lindqor", &CVkPMember::Lindqor},
        {"Edit_Code", &CVkPMember::Edit_Code},
        {"Modified_Date", &CVkPMember::Modified_Date},
    };
    return columns;
}

namespace {
// Cuts the time of day: 10 May 17:45 becomes 10 May 00:00.
COleDateTime DayOf(const COleDateTime& dt) {
    return COleDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
}
}  // namespace

int CVkPMembers::SelectByID(const CString& strID) {
    return Select("", TextIs("ID_Number", strID), "");
}

int CVkPMembers::SelectCoveredOn(const CString& strID, const COleDateTime& dtToday) {
    // Against the day's first and last moment, so that a date stored with a
    // time of day (as another program may write it) counts as its day on
    // every kind, and the columns are compared as stored.
    const CString dayStart = CVkSqlDialect::FormatSQLDate(DayOf(dtToday), m_nDatabaseType);
    const CString dayEnd = CVkSqlDialect::FormatSQLDate(DayOf(dtToday), m_nDatabaseType, true);
    // With today 10 May, a start stored as 10 May 15:00 is before the day's end and an end stored
    // as 10 May 00:00 is not before the day's start, so both rows cover today. The outer
    // parentheses keep the ID test on both branches; without them every organization would be
    // returned. An organization needs no dates.
    return Select("", TextIs("ID_Number", strID) + " AND ((|s|Start_Date|e| <= " + dayEnd + " AND |s|End_Date|e| >= " +
                          dayStart + ") OR |s|Organization|e| <> 0)",
                  "");
}

bool CVkPMembers::SetCurrentMembership(const CString& strID, long lIndex, const COleDateTime& dtStart,
                                       const COleDateTime& dtEnd) {
    // The membership's index goes into Contract_Unit, where ClearCurrentMembership later looks for
    // it.
    return Execute(CString::Sprintf("UPDATE |s|Members|e| SET |s|Contract_Unit|e| = %ld, |s|Start_Date|e| = ", lIndex) +
                   CVkSqlDialect::FormatSQLDate(DayOf(dtStart), m_nDatabaseType) + ", |s|End_Date|e| = " +
                   CVkSqlDialect::FormatSQLDate(DayOf(dtEnd), m_nDatabaseType) + " WHERE " + TextIs("ID_Number", strID));
}

namespace {
// Ends at WHERE, so a filter must follow. The NULL dates also take the member out of the date
// range of SelectCoveredOn, which then finds the row only if it is an organization.
const char* const kNoCurrentMembership =
    "UPDATE |s|Members|e| SET |s|Contract_Unit|e| = 0, |s|Start_Date|e| = NULL, |s|End_Date|e| = NULL WHERE ";
}  // namespace

// Works from the membership's index, for a caller that does not have the member's ID;
// ClearCurrentMembershipOf clears by member, whatever the index.
bool CVkPMembers::ClearCurrentMembership(long lIndex) {
    return Execute(kNoCurrentMembership + CString::Sprintf("|s|Contract_Unit|e| = %ld", lIndex));
}

bool CVkPMembers::ClearCurrentMembershipOf(const CString& strID) {
    return Execute(kNoCurrentMembership + TextIs("ID_Number", strID));
}

// ---- the member dialog's writes

namespace {
// The bindings of the named columns, ID_Number first.
bool MemberColumnNamed(const CStringArray& columns, const char* pszName) {
    // ID_Number is taken even when the caller does not list it, so a row passed to a write must
    // have its ID filled in.
    bool wanted = CString(pszName) == "ID_Number";
    for (int i = 0; i < columns.GetSize() && !wanted; ++i) wanted = columns.GetAt(i) == pszName;
    return wanted;
}
// The result follows the order of Columns(), not the caller's, and a name listed twice gives one
// column. The pointers stay valid because they point into the static list.
std::vector<const CVkColumn<CVkPMember>*> MemberColumnsNamed(const CStringArray& columns) {
    std::vector<const CVkColumn<CVkPMember>*> named;
    for (const auto& c : CVkPMember::Columns())
        if (MemberColumnNamed(columns, c.name)) named.push_back(&c);
    return named;
}
}  // namespace

int CVkPMembers::IDExists(const CString& strID) {
    const int n = Select("ID_Number", TextIs("ID_Number", strID), "");
    // Three answers, not two: -1 is a failed read, so a plain test for non-zero would take a
    // failure for an existing member. The Select has also replaced the rows held.
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

bool CVkPMembers::InsertMember(const CVkPMember& row, const CStringArray& columns) {
    if (RefuseTooLong(row, [&](const char* name) { return MemberColumnNamed(columns, name); })) return false;
    CString names, values;
    // Names and values grow in the same pass, so they stay paired. If columns holds only
    // Last_Name, the names are ID_Number, Last_Name.
    for (const auto* c : MemberColumnsNamed(columns)) {
        if (!names.IsEmpty()) {
            names += ", ";
            values += ", ";
        }
        names += CString::Sprintf("|s|%s|e|", c->name);
        values += FormatValue(row, *c);
    }
    return Execute("INSERT INTO |s|Members|e| (" + names + ") VALUES (" + values + ")");
}

// strID finds the row, while the ID in row is written to it. With strID 100 and a row whose ID is
// 200 the member is renumbered, and CarryMemberID is what moves the rows that refer to 100. With
// no change of ID, both must be the same.
bool CVkPMembers::UpdateMember(const CString& strID, const CVkPMember& row, const CStringArray& columns) {
    if (RefuseTooLong(row, [&](const char* name) { return MemberColumnNamed(columns, name); })) return false;
    // The row must be there: an UPDATE of no row is no save.
    const int exists = IDExists(strID);
    if (exists <= 0) {
        // Only a missing row gets this text; after a failed read the database's reason stays.
        if (exists == 0) m_strLastError.Format("Member ID %s not found.", strID);
        return false;
    }
    CString sets;
    for (const auto* c : MemberColumnsNamed(columns)) {
        if (!sets.IsEmpty()) sets += ", ";
        sets += CString::Sprintf("|s|%s|e| = ", c->name) + FormatValue(row, *c);
    }
    return Execute("UPDATE |s|Members|e| SET " + sets + " WHERE " + TextIs("ID_Number", strID));
}

bool CVkPMembers::StoredMemberUnchanged(const CString& strID, const CVkPMember& loaded,
                                        const std::function<bool(const char*)>& include) {
    // A missing date of birth reads as the zero date, as the dialog read it.
    return StoredRowAsLoaded(TextIs("ID_Number", strID), loaded, include,
                             RowGoneText(), [](CVkPMember& stored) {
                                 // Otherwise an empty stored date would be compared with the
                                 // loaded zero date and could pass for another user's change.
                                 if (stored.GetDOB().GetStatus() != COleDateTime::valid)
                                     stored.SetDOB(COleDateTime(0.0));
                             });
}

CString CVkPMembers::DeletedText(const CString& strID) {
    return CString::Sprintf("The member %s was deleted by another user.", strID.GetString());
}

bool CVkPMembers::MemberStored(const CString& strID) {
    return NamedRowStored("Members", TextIs("ID_Number", strID), DeletedText(strID));
}

// Checks under lock that the head, category and sub-category a write names still exist. pStored is
// the row before the write, or null when there is none to compare with.
bool CVkPMembers::NamedRowsStored(const CVkPMember& row, const CStringArray& columns, const CVkPMember* pStored) {
    // A name is looked up only if its column is written, it is not empty and it differs from the
    // stored one. An unchanged name is let through, so an old row can still be saved after its
    // category was deleted.
    const auto written = [&](const char* pszColumn, const CString& strValue, const CString& strStored) {
        return MemberColumnNamed(columns, pszColumn) && !strValue.IsEmpty() && (!pStored || strValue != strStored);
    };
    const CString head = row.GetHeadIDNumber();
    // A member who is his own head is not looked up: in an insert his row is not there yet. The
    // IDs are compared without regard to case.
    if (written("Head_ID_Number", head, pStored ? pStored->GetHeadIDNumber() : CString()) &&
        head.CompareNoCase(row.GetIDNumber()) != 0 && !MemberStored(head))
        return false;
    const CString category = row.GetCategory(), sub = row.GetSubCategory();
    if (written("Category", category, pStored ? pStored->GetCategory() : CString())) {
        CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
        if (!categories.CategoryStored(category)) {
            // The lookup ran on a separate table object, so its error must be copied before that
            // object goes.
            m_strLastError = categories.GetLastError();
            m_bLastErrorFromDatabase = categories.IsLastErrorFromDatabase();
            return false;
        }
    }
    // A sub-category names a row of its category: a new category makes it
    // a new name.
    const bool sameCategory = pStored && category == pStored->GetCategory();
    // If the stored row has Adult with Senior and the new one Guest with Senior, the comparison is
    // with an empty text, so Senior is looked up under Guest although its own text did not change.
    if (written("Sub_Category", sub, sameCategory ? pStored->GetSubCategory() : CString())) {
        CVkPMemberSubCategories subs(m_pDatabase, m_nDatabaseType);
        if (!subs.SubCategoryStored(category, sub)) {
            m_strLastError = subs.GetLastError();
            m_bLastErrorFromDatabase = subs.IsLastErrorFromDatabase();
            return false;
        }
    }
    return true;
}

// Moves memberships, holds and household references to the new ID, but not the member's own
// ID_Number. The first failure stops the rest, and what ran before it is undone only if the caller
// has a transaction open.
bool CVkPMembers::CarryMemberID(const CString& strOldID, const CString& strNewID) {
    const CString to = Quote(strNewID);
    return Execute("UPDATE |s|Memberships|e| SET |s|ID_Number|e| = " + to + " WHERE " + TextIs("ID_Number", strOldID)) &&
           Execute("UPDATE |s|Holds|e| SET |s|ID_Number|e| = " + to + " WHERE " + TextIs("ID_Number", strOldID)) &&
           Execute("UPDATE |s|Members|e| SET |s|Head_ID_Number|e| = " + to + " WHERE " +
                   TextIs("Head_ID_Number", strOldID));
}

int CVkPMembers::SelectFamily(const CString& strHeadID) {
    // Without a head the filter would take in every head of a household
    // of one (Head_ID_Number empty).
    if (strHeadID.IsEmpty()) {
        // Drops the rows of an earlier select, so that the count of 0 and the rows held agree.
        RemoveAll();
        return 0;
    }
    // For head 100 this gives member 100, if flagged as a head, and everyone whose Head_ID_Number
    // is 100.
    return Select("", "(" + TextIs("ID_Number", strHeadID) + " AND |s|Head_of_Household|e| <> 0) OR " +
                          TextIs("Head_ID_Number", strHeadID),
                  "|s|ID_Number|e|");
}

int CVkPMembers::SelectHeadedBy(const CString& strID) {
    // Only ID_Number is read, so the other fields of these rows do not show what is stored.
    return Select("ID_Number", TextIs("Head_ID_Number", strID), "|s|ID_Number|e|");
}

bool CVkPMembers::SetHousehold(const CString& strID, bool bHead, const CString& strHeadID) {
    // The head stays there until the member names it.
    const auto write = [&] {
        // A head is stored with an empty Head_ID_Number, whatever strHeadID holds.
        return Execute(
            CString::Sprintf("UPDATE |s|Members|e| SET |s|Head_of_Household|e| = %d, |s|Head_ID_Number|e| = ",
                             bHead ? 1 : 0) +
            Quote(bHead ? CString() : strHeadID) + " WHERE " + TextIs("ID_Number", strID));
    };
    if (bHead) return write();
    // The check and the update share one transaction; a missing head stops the write.
    return RunAtomically([&] { return MemberStored(strHeadID) && write(); });
}

// After a failure the list may be incomplete and should not be used.
bool CVkPMembers::ReadCategoryMembers(const CString& strCategory, std::vector<CategoryMember>& members) {
    members.clear();
    return ForEachRecord("SELECT |s|ID_Number|e|, |s|Sub_Category|e| FROM |s|Members|e| WHERE " +
                             TextIs("Category", strCategory) + " ORDER BY |s|ID_Number|e|",
                         [&](CDynamicRecordset& rs) {
                             members.push_back({rs.GetValueAsString("ID_Number"), rs.GetValueAsString("Sub_Category")});
                         });
}

// An empty category gives 0 and a failed read -1, so a caller must test for -1 before taking the
// category as unused.
long CVkPMembers::CountInCategory(const CString& strCategory) {
    long count = 0;
    if (!ReadFirstField("SELECT COUNT(|s|ID_Number|e|) AS |s|Count|e| FROM |s|Members|e| WHERE " +
                            TextIs("Category", strCategory),
                        "Count", [&](const CDynamicField& f) { count = f.AsLong(); }))
        return -1;
    return count;
}

// Every member of strFrom gets the same sub-category. To give members different ones, read them
// with ReadCategoryMembers and write each with SetCategory.
bool CVkPMembers::MoveCategory(const CString& strFrom, const CString& strCategory, const CString& strSubCategory) {
    return Execute("UPDATE |s|Members|e| SET |s|Category|e| = " + Quote(strCategory) +
                   ", |s|Sub_Category|e| = " + Quote(strSubCategory) + " WHERE " + TextIs("Category", strFrom));
}

bool CVkPMembers::SetCategory(const CString& strID, const CString& strCategory, const CString& strSubCategory) {
    return Execute("UPDATE |s|Members|e| SET |s|Category|e| = " + Quote(strCategory) +
                   ", |s|Sub_Category|e| = " + Quote(strSubCategory) + " WHERE " + TextIs("ID_Number", strID));
}
