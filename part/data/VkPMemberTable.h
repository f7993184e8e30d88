// The base of the member database's table classes: a table on the member
// database's connection (borrowed from the caller, never opened here),
// whose statements are written for the member database's own kind, which
// need not be the main database's.
#pragma once

#include "VkTable.h"

// The member database a caller hands in: true when it is an open
// connection, else false with the reason in strError. The library works on
// the caller's connection only and never opens one of its own.
inline bool VkPMemberDatabaseOpen(const CDatabase* pMemberDatabase, CString& strError) {
    if (pMemberDatabase && pMemberDatabase->IsOpen()) return true;
    strError = pMemberDatabase ? "The member database connection is closed." : "No member database is open.";
    return false;
}

template <class Row>
class CVkPMemberTable : public CVkTable<Row> {
public:
    // Without a connection every operation fails with the reason; no
    // connection of the table's own is ever opened.
    CVkPMemberTable(CDatabase* pMemberDatabase, int nDatabaseType)
        : CVkTable<Row>(pMemberDatabase, typename CVkTable<Row>::BorrowOnly{}) {
        this->m_nDatabaseType = nDatabaseType;
    }
    // Key-less or differently keyed tables: the id-based writes of the
    // mechanism do not apply; each table names its own.
    bool Update(Row*) = delete;
    bool Delete(long) = delete;

protected:
    // "|s|column|e| = literal" for a text value.
    CString TextIs(const char* pszColumn, const CString& strValue) const {
        return CString::Sprintf("|s|%s|e| = ", pszColumn) + this->Quote(strValue);
    }
    CString DateTimeLiteral(const COleDateTime& dt) const {
        return CVkSqlDialect::FormatSQLDateTime(dt, this->m_nDatabaseType);
    }
    // Inserts the row with every column of its class (tables keyed by a
    // name or without a key, whose first column is no generated id).
    bool InsertEveryColumn(const Row& row) {
        CString names, values;
        for (const auto& c : Row::Columns()) {
            if (!names.IsEmpty()) {
                names += ", ";
                values += ", ";
            }
            names += CString::Sprintf("|s|%s|e|", c.name);
            values += this->FormatValue(row, c);
        }
        return this->Execute(CString::Sprintf("INSERT INTO |s|%s|e| (", this->TableName()) + names + ") VALUES (" +
                             values + ")");
    }
};
