/*
 * Builds the SELECT statements for templates, categories and members as text and opens them on the
 * caller's recordset. Table and column names stand between the markers |s| and |e|, and values are
 * put in through Quote or FormatSQLDate. Each statement then goes through OpenStatement, which has
 * SQLColumnEscape turn the markers into the form of the database's kind.
 */
#include "part/data/MemberDatabase.h"

#include "util/VkUFunctions.h"

CString CMemberDatabaseQueries::Quote(const CString& strText) const {
    return "'" + CVkUFunctions::MakeSQLSafe(strText, m_nDatabaseType) + "'";
}

bool CMemberDatabaseQueries::OpenStatement(CDynamicRecordset& rs, const CString& strSQL) const {
    // Open reports success as 0, so the comparison turns its code into the bool that the other
    // methods pass on.
    return rs.Open(CVkUFunctions::SQLColumnEscape(strSQL, m_nDatabaseType)) == 0;
}

bool CMemberDatabaseQueries::OpenTemplate(CDynamicRecordset& rs, const CString& strTemplateName) const {
    return OpenStatement(rs, "SELECT * FROM |s|Templates|e| WHERE |s|Template|e| = " + Quote(strTemplateName));
}

bool CMemberDatabaseQueries::OpenMemberTemplate(CDynamicRecordset& rs, const CString& strTemplateName) const {
    return OpenStatement(rs,
                         "SELECT * FROM |s|Member Templates|e| WHERE |s|Template_Name|e| = " + Quote(strTemplateName));
}

bool CMemberDatabaseQueries::OpenCategory(CDynamicRecordset& rs, const CString& strCategory,
                                          const CString& strSubCategory) const {
    if (strSubCategory.IsEmpty())
        return OpenStatement(rs, "SELECT * FROM |s|Categories|e| WHERE |s|Category|e| = " + Quote(strCategory));
    // Both names are matched, so a sub-category name that occurs under two categories finds the
    // row of the given one.
    return OpenStatement(rs, CString::Sprintf("SELECT * FROM |s|Sub Categories|e| WHERE |s|Sub_Category|e| = %s AND "
                                              "|s|Category|e| = %s",
                                              Quote(strSubCategory), Quote(strCategory)));
}

bool CMemberDatabaseQueries::OpenMembers(CDynamicRecordset& rs, const COleDateTime* pExpiresOn,
                                         const COleDateTime* pModifiedSince) const {
    CString where;
    // A range from the day's lower to its upper bound, not an equality, so an End_Date with a time
    // of day still matches.
    if (pExpiresOn)
        where = CString::Sprintf("|s|End_Date|e| >= %s AND |s|End_Date|e| <= %s",
                                 CVkUFunctions::FormatSQLDate(*pExpiresOn, m_nDatabaseType),
                                 CVkUFunctions::FormatSQLDate(*pExpiresOn, m_nDatabaseType, true));
    if (pModifiedSince) {
        if (!where.IsEmpty()) where += " AND ";
        where += "|s|Modified_Date|e| >= " + CVkUFunctions::FormatSQLDate(*pModifiedSince, m_nDatabaseType);
    }
    CString sql = "SELECT * FROM |s|Members|e|";
    // With neither date given there is no condition, and every member is selected.
    if (!where.IsEmpty()) sql += " WHERE " + where;
    return OpenStatement(rs, sql);
}
