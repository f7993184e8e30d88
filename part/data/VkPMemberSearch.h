// The two member searches of the member database:
// - the quick search: members whose member number, last name and first name
//   begin with the texts given (each one that is not empty), ordered by last
//   name, first name and middle initial, each with whether the calling
//   product may pick it;
// - the search pane's statement: the members that match its criteria, the
//   texts anywhere in their values, ordered by last name, first name, middle
//   initial, member number and card number. The host view runs it as it
//   stands, so it is complete for the database's kind.
// Typed texts are values: quoted for the kind, and LIKE's wildcards typed
// by the user match themselves. The pane's category lists come from here too.
//
// Use: construct on the member database's open connection (owned by the
// caller) with its kind (CVkSqlDialect::GetMemberDatabaseType), then call.
// A database error is a false result with the reason in GetLastError().
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"

class CDatabase;

class CVkPMemberSearch {
public:
    // The first entries of the pane's category and sub-category lists.
    static constexpr const char* kAll = " <all>";
    static constexpr const char* kNone = " <none>";
    // The quick search without a text to look for.
    static constexpr const char* kNoCriteria = "Please enter search criteria.";
    // A search or list asked for without a member database.
    static constexpr const char* kNoDatabase = "The member database is not open.";

    // The quick search's texts; empty ones are left out.
    struct QuickCriteria {
        CString strIDNumber;
        CString strLastName;
        CString strFirstName;
        bool IsEmpty() const { return strIDNumber.IsEmpty() && strLastName.IsEmpty() && strFirstName.IsEmpty(); }
    };

    // A member the quick search found: its number, its name as listed
    // ("Last, First MI") and whether the calling product may pick it.
    struct FoundMember {
        CString strIDNumber;
        CString strName;
        bool bEligible = false;
    };

    // The search pane's criteria. Texts match anywhere in the value and are
    // left out when empty. A category of kAll (or none) is any category;
    // within a category, a sub-category of kNone is "no sub-category" (NULL
    // or empty), kAll (or none) any. With bModifiedSince, members modified
    // on or after the day of dtModified.
    struct Criteria {
        CString strIDNumber;
        CString strFirstName;
        CString strLastName;
        CString strCategory;
        CString strSubCategory;
        CString strCardNumber;
        bool bModifiedSince = false;
        COleDateTime dtModified;
    };

    CVkPMemberSearch(CDatabase* pMemberDatabase, int nDatabaseType);

    // The quick search's statement (with name markers), empty when the
    // criteria are empty.
    CString QuickSearchSQL(const QuickCriteria& criteria) const;
    // Runs the quick search for the product strCallingProgram ('Q', 'L',
    // 'T' or 'B'); found receives the members. False when the criteria are
    // empty (GetLastError is kNoCriteria) or the database fails.
    bool QuickSearch(const QuickCriteria& criteria, const CString& strCallingProgram,
                     std::vector<FoundMember>& found);
    // Whether the product may pick a member with these flags: its own flag
    // for 'Q' (Quorbell) and 'L' (Lindqor), always for any other code.
    static bool IsEligibleFor(const CString& strCallingProgram, bool bQuorbell, bool bLindqor);

    // The search pane's statement, complete for the database's kind.
    CString SearchSQL(const Criteria& criteria) const;

    // The member categories, and the sub-categories of a category, by name
    // (CVkPMemberCategories, CVkPMemberSubCategories).
    bool SelectCategories(std::vector<CString>& names);
    bool SelectSubCategories(const CString& strCategory, std::vector<CString>& names);

    CString GetLastError() const { return m_strLastError; }

private:
    // False with kNoDatabase when there is no member database.
    bool HasDatabase();
    // "|s|column|e| LIKE 'pattern' ESCAPE '!'", the text at the start
    // (bAnywhere false) or anywhere in the value.
    CString Like(const char* pszColumn, const CString& strText, bool bAnywhere) const;

    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    CString m_strLastError;
};
