/*
 * Builds the SQL of two searches over the Members table and reads the category lists that go with
 * the second. The quick search also runs here: its criteria become a statement, a
 * CVkStatementRunner walks the records, and each record becomes an entry marked with whether the
 * calling product may pick it. The pane search only returns its statement, with the name markers
 * already resolved. The methods that read the database clear their output and m_strLastError
 * first, so a reason found there belongs to the latest such call.
 */
#include "part/data/VkPMemberSearch.h"

#include "util/ProductCodes.h"
#include "part/data/VkPMemberCategories.h"
#include "part/data/VkPMemberSubCategories.h"
#include "dbcore/VkTable.h"

CVkPMemberSearch::CVkPMemberSearch(CDatabase* pMemberDatabase, int nDatabaseType)
    : m_pDatabase(pMemberDatabase), m_nDatabaseType(nDatabaseType) {}

bool CVkPMemberSearch::HasDatabase() {
    // Without one, a statement runner would open the main database.
    if (!m_pDatabase) m_strLastError = kNoDatabase;
    return m_pDatabase != nullptr;
}

// For Last_Name and "Smi" the pattern is 'Smi%', or '%Smi%' with bAnywhere; the doubled percent
// sign in the format yields the single closing one. ESCAPE '!' has to name the character
// MakeLikeSafe puts before a typed wildcard.
CString CVkPMemberSearch::Like(const char* pszColumn, const CString& strText, bool bAnywhere) const {
    return CString::Sprintf("|s|%s|e| LIKE '%s%s%%' ESCAPE '!'", pszColumn, bAnywhere ? "%" : "",
                            CVkSqlDialect::MakeLikeSafe(strText, m_nDatabaseType));
}

namespace {
// Joins the conditions of a search: " WHERE " before the first, " AND "
// before the others.
class CMemberSearchConditions {
public:
    void Add(const CString& strCondition) {
        // The parentheses are needed: + binds tighter than ?:, so without them the first condition
        // would be dropped and only " WHERE " added.
        m_strText += (m_strText.IsEmpty() ? " WHERE " : " AND ") + strCondition;
    }
    const CString& Text() const { return m_strText; }

private:
    CString m_strText;
};
}  // namespace

// Without the check for empty criteria no condition would be added, and the statement would select
// the whole table.
CString CVkPMemberSearch::QuickSearchSQL(const QuickCriteria& criteria) const {
    if (criteria.IsEmpty()) return CString();
    CMemberSearchConditions where;
    if (!criteria.strIDNumber.IsEmpty()) where.Add(Like("ID_Number", criteria.strIDNumber, false));
    if (!criteria.strLastName.IsEmpty()) where.Add(Like("Last_Name", criteria.strLastName, false));
    if (!criteria.strFirstName.IsEmpty()) where.Add(Like("First_Name", criteria.strFirstName, false));
    return "SELECT * FROM |s|Members|e|" + where.Text() + " ORDER BY |s|Last_Name|e|, |s|First_Name|e|, |s|MI|e|";
}

bool CVkPMemberSearch::IsEligibleFor(const CString& strCallingProgram, bool bQuorbell, bool bLindqor) {
    if (strCallingProgram == kQuorbellProductCode) return bQuorbell;
    if (strCallingProgram == kLindqorProductCode) return bLindqor;
    return true;
}

// The criteria are tested before the database, so an empty search reports kNoCriteria even when no
// database is open.
bool CVkPMemberSearch::QuickSearch(const QuickCriteria& criteria, const CString& strCallingProgram,
                                   std::vector<FoundMember>& found) {
    found.clear();
    m_strLastError.Empty();
    if (criteria.IsEmpty()) {
        m_strLastError = kNoCriteria;
        return false;
    }
    if (!HasDatabase()) return false;
    CVkStatementRunner runner(m_pDatabase, m_nDatabaseType);
    const bool ok = runner.ForEachRecord(QuickSearchSQL(criteria), [&](CDynamicRecordset& rs) {
        // A column the record lacks has a negative index and reads as false, which makes the
        // member not eligible for the product that depends on it.
        auto flag = [&](const char* name) {
            const int index = rs.GetFieldIndex(name);
            return index >= 0 && rs.GetField(index)->AsLong() != 0;
        };
        FoundMember member;
        member.strIDNumber = rs.GetValueAsString("ID_Number");
        member.strName.Format("%s, %s %s", rs.GetValueAsString("Last_Name").GetString(),
                              rs.GetValueAsString("First_Name").GetString(), rs.GetValueAsString("MI").GetString());
        member.bEligible = IsEligibleFor(strCallingProgram, flag("Quorbell"), flag("Lindqor"));
        found.push_back(member);
    });
    if (!ok) {
        m_strLastError = runner.GetLastError();
        // The runner may fail after some records were added; clearing them keeps a partial list
        // from passing for a result.
        found.clear();
    }
    return ok;
}

// Empty criteria are allowed here, unlike in QuickSearchSQL: no WHERE is added and every member is
// selected.
CString CVkPMemberSearch::SearchSQL(const Criteria& criteria) const {
    CMemberSearchConditions where;
    if (!criteria.strIDNumber.IsEmpty()) where.Add(Like("ID_Number", criteria.strIDNumber, true));
    if (!criteria.strFirstName.IsEmpty()) where.Add(Like("First_Name", criteria.strFirstName, true));
    if (!criteria.strLastName.IsEmpty()) where.Add(Like("Last_Name", criteria.strLastName, true));
    // The sub-category is looked at only inside this block, so without a chosen category it has no
    // effect. kAll is compared as a whole text, its leading space included.
    if (!criteria.strCategory.IsEmpty() && criteria.strCategory != kAll) {
        const auto quote = [&](const CString& s) { return "'" + CVkSqlDialect::MakeSQLSafe(s, m_nDatabaseType) + "'"; };
        where.Add("|s|Category|e| = " + quote(criteria.strCategory));
        // The schema gives Sub_Category an empty default, so "none" is
        // either an empty text or NULL.
        if (criteria.strSubCategory == kNone)
            where.Add("(|s|Sub_Category|e| IS NULL OR |s|Sub_Category|e| = '')");
        else if (!criteria.strSubCategory.IsEmpty() && criteria.strSubCategory != kAll)
            where.Add("|s|Sub_Category|e| = " + quote(criteria.strSubCategory));
    }
    if (!criteria.strCardNumber.IsEmpty()) where.Add(Like("Card_Number", criteria.strCardNumber, true));
    if (criteria.bModifiedSince) {
        const COleDateTime& dt = criteria.dtModified;
        // The time is cut off so the whole day counts: with dtModified at 14:30, a member modified
        // at 09:00 that day still matches.
        const COleDateTime day(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
        where.Add("|s|Modified_Date|e| >= " + CVkSqlDialect::FormatSQLDate(day, m_nDatabaseType));
    }
    const CString sql = "SELECT * FROM |s|Members|e|" + where.Text() +
                        " ORDER BY |s|Last_Name|e|, |s|First_Name|e|, |s|MI|e|, |s|ID_Number|e|, |s|Card_Number|e|";
    return CVkSqlDialect::SQLColumnEscape(sql, m_nDatabaseType);
}

bool CVkPMemberSearch::SelectCategories(std::vector<CString>& names) {
    names.clear();
    m_strLastError.Empty();
    if (!HasDatabase()) return false;
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    // Only a negative result is a failure; with no categories the list stays empty and the call
    // succeeds.
    if (categories.SelectOrdered() < 0) {
        m_strLastError = categories.GetLastError();
        return false;
    }
    for (int i = 0; i < categories.GetSize(); ++i) names.push_back(categories.GetAt(i)->GetCategory());
    return true;
}

bool CVkPMemberSearch::SelectSubCategories(const CString& strCategory, std::vector<CString>& names) {
    names.clear();
    m_strLastError.Empty();
    if (!HasDatabase()) return false;
    CVkPMemberSubCategories subCategories(m_pDatabase, m_nDatabaseType);
    if (subCategories.SelectOfCategory(strCategory) < 0) {
        m_strLastError = subCategories.GetLastError();
        return false;
    }
    for (int i = 0; i < subCategories.GetSize(); ++i) names.push_back(subCategories.GetAt(i)->GetSubCategory());
    return true;
}
