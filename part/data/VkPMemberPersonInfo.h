// What the member dialog's person pages do to the member database, without
// a window: the category, sub-category and title lists, the date of birth
// as typed, and the household: its family list, taking an existing member
// into it and letting one go ("Remove from Family Only").
//
// Use: construct on the member database's open connection (owned by the
// caller) with that database's kind (CVkSqlDialect::GetMemberDatabaseType).
// A household is named by the ID_Number of its head. Each operation that
// reads or writes returns false (or Failed) on a database error, with the
// reason in GetLastError().
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"

class CDatabase;

// One row of the family table.
struct CVkPFamilyMember {
    CString strIDNumber;
    // "Last, First MI".
    CString strName;
    bool bHead = false;
};

// The answer of CheckJoin.
struct CVkPJoinCheck {
    enum Outcome {
        Refused,  // strMessage says why (a message box)
        Allowed,  // ask AddQuestion, then strMoveQuestion when it is set
        Failed,   // a database error: strMessage is its text
    };
    Outcome outcome = Failed;
    CString strMessage;
    // The member belongs to another household: the question before it is
    // moved to this one. Empty otherwise.
    CString strMoveQuestion;
};

class CVkPMemberPersonInfo {
public:
    CVkPMemberPersonInfo(CDatabase* pMemberDatabase, int nDatabaseType);

    // ---- lists
    // The member categories, by name.
    bool LoadCategories(std::vector<CString>& categories);
    // The sub-categories of the category, by name.
    bool LoadSubCategories(const CString& strCategory, std::vector<CString>& subCategories);
    // The member titles, by title.
    bool LoadTitles(std::vector<CString>& titles);

    // ---- date of birth
    // The date of birth from the digits typed into its "##/##/####" field:
    // none typed is no date (the zero date); all eight are month, day and
    // year, and must make a real date. Returns an empty text and sets
    // dtDateOfBirth, or the reason the entry is refused (dtDateOfBirth is
    // then unchanged).
    static CString ParseDateOfBirth(const CString& strDigits, COleDateTime& dtDateOfBirth);
    // The digits the field shows for a stored date: "MMDDYYYY", empty for no
    // date (the zero date, or none at all).
    static CString DateOfBirthDigits(const COleDateTime& dtDateOfBirth);

    // ---- household
    // "%s, %s %s" of last name, first name and middle initial.
    static CString FamilyMemberName(const CString& strLastName, const CString& strFirstName, const CString& strMI);
    // The household of the head strHeadID: the head and its members, by
    // ID_Number. An empty head ID is a household not saved yet: no rows.
    bool LoadFamily(const CString& strHeadID, std::vector<CVkPFamilyMember>& family);
    // Whether the member strID (named strName) may join the household of
    // strHeadID, whose family table lists familyIDs. Refused: a member of
    // this family already; the head of another household with members; a
    // member that is not in [Members]; a household without a head ID yet.
    CVkPJoinCheck CheckJoin(const CString& strHeadID, const std::vector<CString>& familyIDs, const CString& strID,
                            const CString& strName);
    // The question before a member joins: "Add 'ID - name' to the family?".
    static CString AddQuestion(const CString& strID, const CString& strName);
    // Makes the member strID a member of the household of strHeadID (not a
    // head any more): both household columns in one write.
    bool Join(const CString& strHeadID, const CString& strID);
    // The question before "Remove from Family Only".
    static CString RemoveQuestion(const CString& strID, const CString& strName);
    // The member strID leaves its household and heads one of its own.
    bool RemoveFromFamily(const CString& strID);

    CString GetLastError() const { return m_strLastError; }

private:
    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    CString m_strLastError;
};
