/*
 * Each database operation builds a short-lived table object on the caller's connection, runs its
 * selections or its update through it and copies out what the caller needs. The reason for a
 * failure goes to m_strLastError, which a later success does not clear, so it means something only
 * right after a failed call. The date and text helpers touch neither the database nor that state.
 * Taking a member in runs in steps: CheckJoin decides, the caller asks the questions it gets back,
 * and Join then writes without repeating the checks.
 */
#include "part/data/VkPMemberPersonInfo.h"

#include <algorithm>

#include "part/data/VkPMemberCategories.h"
#include "part/data/VkPMemberSubCategories.h"
#include "part/data/VkPMemberTitles.h"
#include "part/data/VkPMembers.h"
#include "util/VkUFunctions.h"

// The connection is only stored, so it must stay alive and open for as long as this object is
// used.
CVkPMemberPersonInfo::CVkPMemberPersonInfo(CDatabase* pMemberDatabase, int nDatabaseType)
    : m_pDatabase(pMemberDatabase), m_nDatabaseType(nDatabaseType) {}

namespace {

// The texts a selection of a member-database table loaded, one per row; false
// with the table's error when the selection failed.
template <class Table, class Text>
bool PersonInfoTexts(Table& table, int nSelected, Text text, std::vector<CString>& texts, CString& strError) {
    // Cleared before the result is looked at, so a failed selection leaves an empty list and not
    // the entries of an earlier call.
    texts.clear();
    if (nSelected < 0) {
        strError = table.GetLastError();
        return false;
    }
    for (int i = 0; i < table.GetSize(); ++i) texts.push_back(text(*table.GetAt(i)));
    return true;
}

}  // namespace

bool CVkPMemberPersonInfo::LoadCategories(std::vector<CString>& categories) {
    CVkPMemberCategories table(m_pDatabase, m_nDatabaseType);
    // The selection is an argument, so it has run and filled the table before PersonInfoTexts
    // starts to read the rows.
    return PersonInfoTexts(
        table, table.SelectOrdered(), [](const CVkPMemberCategory& row) { return row.GetCategory(); }, categories,
        m_strLastError);
}

bool CVkPMemberPersonInfo::LoadSubCategories(const CString& strCategory, std::vector<CString>& subCategories) {
    CVkPMemberSubCategories table(m_pDatabase, m_nDatabaseType);
    return PersonInfoTexts(
        table, table.SelectOfCategory(strCategory),
        [](const CVkPMemberSubCategory& row) { return row.GetSubCategory(); }, subCategories, m_strLastError);
}

bool CVkPMemberPersonInfo::LoadTitles(std::vector<CString>& titles) {
    CVkPMemberTitles table(m_pDatabase, m_nDatabaseType);
    return PersonInfoTexts(
        table, table.SelectOrdered(), [](const CVkPMemberTitle& row) { return row.GetTitle(); }, titles,
        m_strLastError);
}

CString CVkPMemberPersonInfo::ParseDateOfBirth(const CString& strDigits, COleDateTime& dtDateOfBirth) {
    if (strDigits.IsEmpty()) {
        // The zero date is 30 December 1899; DateOfBirthDigits turns it back into an empty field.
        dtDateOfBirth = COleDateTime(0.0);
        return CString();
    }
    // SpanIncluding returns the leading run of digits, which equals the whole text only when every
    // character is a digit: "1225 990" has eight characters but is refused.
    if (strDigits.GetLength() != 8 || strDigits.SpanIncluding("0123456789") != strDigits)
        return "Enter the whole date of birth (MM/DD/YYYY).";
    // The slashes fix which digits are month, day and year: "12251990" becomes "12/25/1990".
    const CString text = strDigits.Left(2) + "/" + strDigits.Mid(2, 2) + "/" + strDigits.Mid(4);
    const COleDateTime dt = CVkUFunctions::ParseDateString(text, "mm/dd/yyyy", VAR_DATEVALUEONLY);
    // Eight digits can still name no day, such as "02301990". The caller's date is assigned only
    // after this test, so a refused entry leaves it alone.
    if (dt.GetStatus() != COleDateTime::valid) return "The date of birth is not a real date.";
    dtDateOfBirth = dt;
    return CString();
}

CString CVkPMemberPersonInfo::DateOfBirthDigits(const COleDateTime& dtDateOfBirth) {
    if (dtDateOfBirth.GetStatus() != COleDateTime::valid) return CString();
    const CString digits = dtDateOfBirth.Format("%m%d%Y");
    // These are the digits the zero date formats to, so "no date" shows as an empty field.
    return digits == "12301899" ? CString() : digits;
}

CString CVkPMemberPersonInfo::FamilyMemberName(const CString& strLastName, const CString& strFirstName,
                                               const CString& strMI) {
    // The separators are fixed: with an empty middle initial the text ends in a space, as in "Doe,
    // Ann ".
    return CString::Sprintf("%s, %s %s", strLastName, strFirstName, strMI);
}

bool CVkPMemberPersonInfo::LoadFamily(const CString& strHeadID, std::vector<CVkPFamilyMember>& family) {
    family.clear();
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    if (members.SelectFamily(strHeadID) < 0) {
        m_strLastError = members.GetLastError();
        return false;
    }
    // The values are copied row by row because the selected rows belong to the local table object
    // and end with it.
    for (int i = 0; i < members.GetSize(); ++i) {
        const CVkPMember* row = members.GetAt(i);
        family.push_back({row->GetIDNumber(), FamilyMemberName(row->GetLastName(), row->GetFirstName(), row->GetMI()),
                          row->GetHeadOfHousehold()});
    }
    return true;
}

// The tests that need no database come first, then the member's own row, then the rows that name
// the member as their head. The outcome starts as Failed, so Allowed is reported only when the
// code reaches the end.
CVkPJoinCheck CVkPMemberPersonInfo::CheckJoin(const CString& strHeadID, const std::vector<CString>& familyIDs,
                                              const CString& strID, const CString& strName) {
    CVkPJoinCheck check;
    auto refuse = [&check](const CString& message) {
        check.outcome = CVkPJoinCheck::Refused;
        check.strMessage = message;
        return check;
    };
    // A database error goes both into the answer and into m_strLastError; a refusal leaves
    // m_strLastError as it was.
    auto fail = [&](const CString& error) {
        m_strLastError = error;
        check.outcome = CVkPJoinCheck::Failed;
        check.strMessage = error;
        return check;
    };
    // Without the head's ID the member would be written into no household.
    if (strHeadID.IsEmpty()) return refuse("Save this member before adding an existing member to the family.");
    // ID numbers compare as the database compares them: without case.
    auto sameID = [&strID](const CString& other) { return strID.CompareNoCase(other) == 0; };
    const CString alreadyInFamily = CString::Sprintf("%s is already a member of this family.", strName);
    // The head is tested apart from the list, so it is refused even when familyIDs has no row for
    // it.
    if (sameID(strHeadID) || std::any_of(familyIDs.begin(), familyIDs.end(), sameID)) return refuse(alreadyInFamily);

    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    const int found = members.SelectByID(strID);
    if (found < 0) return fail(members.GetLastError());
    if (found == 0) return refuse(CString::Sprintf("Member ID %s not found.", strID));
    // Both values are copied out before the same table object runs its next selection below.
    const bool bHead = members.GetAt(0)->GetHeadOfHousehold();
    const CString strOldHeadID = members.GetAt(0)->GetHeadIDNumber();
    // This repeats the family test on the stored row, and so catches a member that joined this
    // household after the caller's list was loaded.
    if (!bHead && strOldHeadID.CompareNoCase(strHeadID) == 0)
        return refuse(alreadyInFamily);

    const int headed = members.SelectHeadedBy(strID);
    if (headed < 0) return fail(members.GetLastError());
    // A head for whom this selection finds no rows passes, and since bHead is set it is allowed
    // without a move question.
    if (headed > 0) return refuse(CString::Sprintf("%s is already marked as a Head of Household.", strName));

    check.outcome = CVkPJoinCheck::Allowed;
    if (!bHead && !strOldHeadID.IsEmpty())
        check.strMoveQuestion =
            CString::Sprintf("%s is already a member of a family.\nMove %s to the new family?", strName, strName);
    return check;
}

CString CVkPMemberPersonInfo::AddQuestion(const CString& strID, const CString& strName) {
    return CString::Sprintf("Add '%s - %s' to the family?", strID, strName);
}

bool CVkPMemberPersonInfo::Join(const CString& strHeadID, const CString& strID) {
    // Writing "not a head" together with an empty head ID would leave the member in no household
    // at all, so it is refused before any write.
    if (strHeadID.IsEmpty()) {
        m_strLastError = "The household has no head.";
        return false;
    }
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    if (members.SetHousehold(strID, false, strHeadID)) return true;
    m_strLastError = members.GetLastError();
    return false;
}

CString CVkPMemberPersonInfo::RemoveQuestion(const CString& strID, const CString& strName) {
    return CString::Sprintf("Remove '%s - %s' from the family?", strID, strName);
}

bool CVkPMemberPersonInfo::RemoveFromFamily(const CString& strID) {
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    // The opposite of Join: the head flag is set and the head ID emptied in the same call. A later
    // CheckJoin therefore sees a head and asks no move question.
    if (members.SetHousehold(strID, true, CString())) return true;
    m_strLastError = members.GetLastError();
    return false;
}
