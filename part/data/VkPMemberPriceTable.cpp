/*
 * Creates, looks up and drops tables whose names come from data. A table name cannot be bound as a
 * parameter, so the create, exists and drop functions pass it through IsMemberPriceTableName
 * before it enters a statement. Names are written between |s| and |e|, which SQLColumnEscape
 * resolves for the database kind. Exceptions from ExecuteSQL are caught here and turned into a
 * false result with a text.
 */
#include "part/data/VkPMemberPriceTable.h"

#include <cctype>

#include "dbcore/VkTable.h"

// The list is built on the first call and shared afterwards. Its order is the column order of the
// CREATE TABLE statement.
const std::vector<CVkPMemberPriceColumn>& VkPMemberPriceColumns() {
    static const std::vector<CVkPMemberPriceColumn> columns = {
#include "part/data/MemberPriceColumns.inc"
    };
    return columns;
}

bool IsMemberPriceTableName(const CString& strName) {
    if (strName.IsEmpty() || strName.GetLength() > 64) return false;
    for (int i = 0; i < strName.GetLength(); ++i) {
        // isalnum is undefined for negative values, which a plain char above 127 can be, hence the
        // cast. The test against 127 comes first, so the locale cannot let accented letters
        // through.
        const unsigned char c = static_cast<unsigned char>(strName[i]);
        if (c > 127 || !(std::isalnum(c) || c == '_')) return false;
    }
    // Compared without case, so "members" is refused like "Members" and a category's name cannot
    // lead to creating or dropping one of these tables.
    for (const char* own : {"Members", "Categories", "Templates", "Memberships", "Holds", "Options"})
        if (strName.CompareNoCase(own) == 0) return false;
    return true;
}

CString MemberPriceTableCreateSQL(const CString& strName, int nDatabaseType) {
    if (!IsMemberPriceTableName(strName)) return CString();
    CString columns;
    for (const CVkPMemberPriceColumn& c : VkPMemberPriceColumns()) {
        if (!columns.IsEmpty()) columns += ", ";
        // A size above 0 makes a text column, so 50 gives VARCHAR(50); a size of 0 gives INTEGER.
        columns += c.size > 0 ? CString::Sprintf("|s|%s|e| VARCHAR(%d)", c.name, c.size)
                              : CString::Sprintf("|s|%s|e| INTEGER", c.name);
    }
    return CVkSqlDialect::SQLColumnEscape("CREATE TABLE |s|" + strName + "|e| (" + columns + ")", nDatabaseType);
}

bool CreateMemberPriceTable(CDatabase& db, int nDatabaseType, const CString& strName, CString& strError) {
    const CString sql = MemberPriceTableCreateSQL(strName, nDatabaseType);
    // An empty statement is how MemberPriceTableCreateSQL reports a refused name.
    if (sql.IsEmpty()) {
        strError.Format("\"%s\" cannot name a price table.", strName.GetString());
        return false;
    }
    try {
        db.ExecuteSQL(sql);
        return true;
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        // An exception caught by pointer must be released with Delete, and only after its text has
        // been taken.
        e->Delete();
        return false;
    }
}

int MemberPriceTableExists(CDatabase& db, int nDatabaseType, const CString& strName, CString& strError) {
    if (!IsMemberPriceTableName(strName)) {
        strError.Format("\"%s\" cannot name a price table.", strName.GetString());
        return -1;
    }
    // The name holds letters, digits and "_" only; "_" matches any one
    // character in LIKE, so the names found are compared as well.
    bool found = false;
    CVkStatementRunner reader(&db, nDatabaseType);
    // Asked for "A_B", the list may also hold "AxB"; the comparison in the callback ignores that
    // one.
    if (!reader.ForEachRecord(CVkSqlDialect::GetTableListSQL(nDatabaseType, strName), [&](CDynamicRecordset& rs) {
            if (rs.GetField(0)->AsString().CompareNoCase(strName) == 0) found = true;
        })) {
        strError = reader.GetLastError();
        return -1;
    }
    return found ? 1 : 0;
}

bool DropMemberPriceTable(CDatabase& db, int nDatabaseType, const CString& strName, int& nRetCode, CString& strError) {
    // Set first so that a refused name also comes back with a failing code. Only a driver failure
    // replaces it, so callers go by the returned bool and not by this code.
    nRetCode = SQL_ERROR;
    if (!IsMemberPriceTableName(strName)) {
        strError.Format("\"%s\" cannot name a price table.", strName.GetString());
        return false;
    }
    // A price table that is already gone is no reason to fail.
    const bool bIfExists = nDatabaseType == VK_DB_SQLITE || nDatabaseType == VK_DB_MYSQL;
    return VkPRunTableStatement(db,
                                CVkSqlDialect::SQLColumnEscape(CString(bIfExists ? "DROP TABLE IF EXISTS" : "DROP TABLE") +
                                                                   " |s|" + strName + "|e|",
                                                               nDatabaseType),
                                nRetCode, strError);
}

bool VkPRunTableStatement(CDatabase& db, const CString& strSQL, int& nRetCode, CString& strError) {
    try {
        db.ExecuteSQL(strSQL);
        return true;
    } catch (CDBException* e) {
        // The code and the text are copied before Delete frees the exception that holds them.
        nRetCode = e->m_nRetCode;
        strError = e->m_strError;
        strError.TrimRight();
        e->Delete();
        return false;
    }
}
