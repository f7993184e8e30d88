#include "VkPMemberPriceTable.h"

#include <cctype>

#include "VkTable.h"

const std::vector<CVkPMemberPriceColumn>& VkPMemberPriceColumns() {
    static const std::vector<CVkPMemberPriceColumn> columns = {
#include "MemberPriceColumns.inc"
    };
    return columns;
}

bool IsMemberPriceTableName(const CString& strName) {
    if (strName.IsEmpty() || strName.GetLength() > 64) return false;
    for (int i = 0; i < strName.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(strName[i]);
        if (c > 127 || !(std::isalnum(c) || c == '_')) return false;
    }
    for (const char* own : {"Members", "Categories", "Templates", "Memberships", "Holds", "Options"})
        if (strName.CompareNoCase(own) == 0) return false;
    return true;
}

CString MemberPriceTableCreateSQL(const CString& strName, int nDatabaseType) {
    if (!IsMemberPriceTableName(strName)) return CString();
    CString columns;
    for (const CVkPMemberPriceColumn& c : VkPMemberPriceColumns()) {
        if (!columns.IsEmpty()) columns += ", ";
        columns += c.size > 0 ? CString::Sprintf("|s|%s|e| VARCHAR(%d)", c.name, c.size)
                              : CString::Sprintf("|s|%s|e| INTEGER", c.name);
    }
    return CVkSqlDialect::SQLColumnEscape("CREATE TABLE |s|" + strName + "|e| (" + columns + ")", nDatabaseType);
}

bool CreateMemberPriceTable(CDatabase& db, int nDatabaseType, const CString& strName, CString& strError) {
    const CString sql = MemberPriceTableCreateSQL(strName, nDatabaseType);
    if (sql.IsEmpty()) {
        strError.Format("\"%s\" cannot name a price table.", strName.GetString());
        return false;
    }
    try {
        db.ExecuteSQL(sql);
        return true;
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
}
