// The base of the member database's table classes: a table on the member
// database's connection (borrowed from the caller, never opened here),
// whose statements are written for the member database's own kind, which
// need not be the main database's.
#pragma once

#include "dbcore/VkTable.h"

// The member database a caller hands in: true when it is an open
// connection, else false with the reason in strError. The library works on
// the caller's connection only and never opens one of its own.
inline bool VkPMemberDatabaseOpen(const CDatabase* pMemberDatabase, CString& strError) {
    if (pMemberDatabase && pMemberDatabase->IsOpen()) return true;
    strError = pMemberDatabase ? "The member database connection is closed." : "No member database is open.";
    return false;
}

// The size of a text column of the member database's schema
// (part/data/MemberColumnSizes.inc): in characters for short text, in bytes
// for memo columns (VkPMemberTextColumnSizeInBytes); 0 for price tables and
// unknown names.
int VkPMemberTextColumnSize(const char* pszTable, const char* pszColumn);
bool VkPMemberTextColumnSizeInBytes(const char* pszTable, const char* pszColumn);
// The name of a member column in messages: the label of its field in the
// member windows ("Card_Number" is "Card ID").
CString VkPMemberFieldLabel(const char* pszTable, const char* pszColumn);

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
    // The member schema's sizes and the member windows' labels, for the
    // table mechanism's length rule.
    int TextColumnSize(const char* pszColumn) const override {
        return VkPMemberTextColumnSize(this->TableName(), pszColumn);
    }
    bool TextColumnSizeInBytes(const char* pszColumn) const override {
        return VkPMemberTextColumnSizeInBytes(this->TableName(), pszColumn);
    }
    CString FieldLabel(const char* pszColumn) const override {
        return VkPMemberFieldLabel(this->TableName(), pszColumn);
    }
    // True, with the lines of the mechanism's length rule as the last
    // error, when a text of the row (of the columns include accepts) is
    // longer than its column: every write of a member table checks it
    // first, so that every engine refuses the same text with one message.
    bool RefuseTooLong(const Row& row, const std::function<bool(const char*)>& include = {}) {
        this->m_strLastError = this->TooLongErrors(row, include);
        this->m_strLastError.TrimRight();
        return !this->m_strLastError.IsEmpty();
    }
    // The check of a save of a row read earlier, for these tables keyed
    // otherwise than by id: reads the rows of filter under lock (run it
    // inside the save's transaction) and compares the columns include
    // accepts of the one found with loaded. False with strMissing when
    // there is none (IsLastErrorRowGone), with the mechanism's
    // kChangedByAnotherUserText when a column differs (IsLastErrorRowStale),
    // with the database's text when it cannot be read.
    // normalize, when given, puts the stored row into the form the loaded
    // row was read in.
    bool StoredRowAsLoaded(const CString& strFilter, const Row& loaded, const std::function<bool(const char*)>& include,
                           const CString& strMissing, const std::function<void(Row&)>& normalize = {}) {
        this->SetLastErrorRowStale(false, false);
        const int n = this->SelectForUpdate("", strFilter, "");
        if (n < 0) return false;
        this->m_bLastErrorFromDatabase = false;
        if (n == 0) {
            this->m_strLastError = strMissing;
            this->SetLastErrorRowStale(true, false);
            return false;
        }
        Row stored = *this->GetAt(0);
        if (normalize) normalize(stored);
        for (const auto& col : Row::Columns())
            if (include(col.name) && !this->SameStoredValue(stored, loaded, col)) {
                this->m_strLastError = CVkTable<Row>::kChangedByAnotherUserText;
                this->SetLastErrorRowStale(false, true);
                return false;
            }
        return true;
    }
    // The first step of a write that names another row of the member
    // database (a member, a household's head, a category): reads the rows
    // of pszTable that strFilter takes under lock, inside the write's
    // transaction, so that the row stays until the write ends. False with
    // strGone, the database's refusal (another user's delete), when there
    // is none; with the database's text when it cannot be read.
    bool NamedRowStored(const char* pszTable, const CString& strFilter, const CString& strGone) {
        if (!this->HasConnection()) return false;
        bool found = false;
        if (!this->ForEachRecord(CString::Sprintf("SELECT * FROM |s|%s|e| WHERE ", pszTable) + strFilter +
                                     this->m_pDatabase->GetLockingReadClause(),
                                 [&](CDynamicRecordset&) { found = true; }))
            return false;
        if (found) return true;
        this->m_strLastError = strGone;
        this->m_bLastErrorFromDatabase = true;
        return false;
    }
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
        if (RefuseTooLong(row)) return false;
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
