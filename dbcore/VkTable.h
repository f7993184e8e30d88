// The one mechanism behind every table class.
//
// A table class names its table, the noun of its messages, its row class
// and what is its own (uniqueness tests, cascades, finders); a row class
// lists its columns once, in column order with the id first, as bindings of
// a column name to a member. Everything else is written here once: the
// connection (owned or borrowed), Select's loop, value literals per database
// kind, Add with the new-id query, Update, Delete, the text of a caught
// database error, GetAt, GetSize, RemoveAll and GetLastError.
#pragma once

#include <bit>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Containers.h"
#include "dbcore/DynamicRecordset.h"
#include "platform/Odbc.h"
#include "platform/OleDateTime.h"
#include "dbcore/StringListUtil.h"
#include "dbcore/VkSqlDialect.h"

// How a date member is written into SQL.
enum class VkDateForm { Date, DateTime, Time };

// One column of a row class: its name and the member it is held in.
template <class Row>
struct CVkColumn {
    using Member = std::variant<long Row::*, int Row::*, bool Row::*, double Row::*, CString Row::*, COleDateTime Row::*>;
    const char* name;
    Member member;
    VkDateForm dateForm = VkDateForm::DateTime;
    // Ids of other tables where "none" (0 or less) is stored as NULL.
    bool nullWhenNotPositive = false;
    // Text read as stored: trailing blanks are part of its value.
    bool untrimmed = false;
    // A name that must be unique (VkUniqueName).
    bool uniqueName = false;
};

template <class Row>
using CVkColumns = std::vector<CVkColumn<Row>>;

// The form in which a name is stored and compared: without blanks at
// either end. Text reads back without trailing blanks, so "Tigers " stored
// beside "Tigers" would be a second Tigers.
inline CString VkNameForm(CString strName) {
    strName.Trim();
    return strName;
}

// The binding of a text column that names the row and must be unique
// (within whatever the table's uniqueness test compares): Add and Update
// put it in its name form before they validate and test the row.
template <class Row>
CVkColumn<Row> VkUniqueName(const char* name, CString Row::*member) {
    CVkColumn<Row> column{name, member};
    column.uniqueName = true;
    return column;
}

// The value a double column holds: that of its literal, written with six
// decimals ("%f"). A statement with bound values stores this value too, so
// that a row reads back alike whichever way it was written.
double VkStoredDouble(double value);

// Database-error text of a caught exception: "%d : %s - \"%s\"", or
// CDBException::kLockWaitTimeoutText for a lock wait that timed out.
CString VkDatabaseErrorText(const CDBException* e);

// The select list of a column list "a, b" read through an alias prefix
// ("t." gives "t.|s|a|e|, t.|s|b|e|"; an empty prefix names the columns
// bare). pColumns, when given, receives the column names.
CString VkAliasedColumnList(const CString& strColumns, const CString& strPrefix, CStringArray* pColumns = nullptr);

// True when the database refused a write because a unique index already
// holds the value (SQLSTATE 23000 "Duplicate entry" on MariaDB, 23505, or
// SQLite's "UNIQUE constraint failed").
bool VkIsUniqueViolation(const CDBException* e);

// A schema's sizes of its text columns, {table, column, size, bytes}, and
// their look-up (0 for a column not listed). A short-text column's size
// counts characters, as VARCHAR(n) does; a memo column's counts bytes
// (bytes set): the least that every engine's long text holds (a MariaDB
// TEXT, 65,535 bytes).
struct CVkColumnSize {
    const char* table;
    const char* column;
    int size;
    bool bytes = false;
};
class CVkColumnSizeMap {
public:
    CVkColumnSizeMap(const CVkColumnSize* pBegin, const CVkColumnSize* pEnd);
    int Get(const char* table, const char* column) const;
    // Whether the column's size counts bytes (false for a column not listed).
    bool InBytes(const char* table, const char* column) const;

private:
    std::unordered_map<std::string, std::pair<int, bool>> m_sizes;
};
// A list of the labels the windows give their fields, {table, column,
// label}; the label of a column, nullptr when it is not listed.
struct CVkFieldLabel {
    const char* table;
    const char* column;
    const char* label;
};
const char* VkFindFieldLabel(const CVkFieldLabel* pBegin, const CVkFieldLabel* pEnd, const char* table,
                             const char* column);

// The size of a text column of the main database (from the schema's table
// list, dbcore/VkColumnSizes.inc): in characters for short text, in bytes
// for memo columns (VkTextColumnSizeInBytes); 0 for a column without a size
// (tables made at run time, unknown names).
int VkTextColumnSize(const char* table, const char* column);
bool VkTextColumnSizeInBytes(const char* table, const char* column);

// The name of a column in messages: the label of its field in the desktop
// windows ("league_name" of qb_leagues is "League Name"), or the column's
// own name where no window shows it.
CString VkFieldLabel(const char* table, const char* column);

// The number of characters (UTF-8 code points) of a text, counted as the
// engines count VARCHAR(n).
int VkCharacterCount(const CString& text);

// A column of a table of the main database that names a row of a table
// (its own or another), and the word for such a row in messages: the
// schema's list (dbcore/VkReferences.inc), which the consistency check
// reads too.
struct CVkReference {
    const char* table;
    const char* column;
    const char* target;
    const char* noun;
};
const std::vector<CVkReference>& VkReferences();
// The reference of a column of a table, nullptr when it names no row.
const CVkReference* VkFindReference(const char* table, const char* column);
// The refusal of a write whose row names a row that another user deleted:
// "The term was deleted by another user."
CString VkParentGoneText(const CVkReference& reference);
// The word for a row of a table that rows of others name ("sport" for
// qb_sports), nullptr when none names it.
const char* VkRowNoun(const char* table);
// The refusal of a write over a row of that word that another user
// deleted: "The sport was deleted by another user."
CString VkRowGoneText(const char* noun);

// Declares a column member with its getter and setter:
//   VK_COLUMN(CString, facility_name, FacilityName, "")
// gives the member facility_name, GetFacilityName() and SetFacilityName().
#define VK_COLUMN(Type, column, Name, init)              \
public:                                                   \
    Type Get##Name() const { return column; }             \
    void Set##Name(Type value) { column = std::move(value); } \
    Type column = init;

// The SQL literal of one column of a row for a database of that kind.
template <class Row>
CString VkColumnLiteral(const Row& row, const CVkColumn<Row>& col, int nDatabaseType) {
    return std::visit(
        [&](auto member) -> CString {
            const auto& v = row.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, CString>) {
                return "'" + CVkSqlDialect::MakeSQLSafe(v, nDatabaseType) + "'";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "1" : "0";
            } else if constexpr (std::is_same_v<T, double>) {
                return CString::Sprintf("%f", v);
            } else if constexpr (std::is_same_v<T, COleDateTime>) {
                switch (col.dateForm) {
                case VkDateForm::Date: return CVkSqlDialect::FormatSQLDate(v, nDatabaseType);
                case VkDateForm::Time: return CVkSqlDialect::FormatSQLTime(v, nDatabaseType);
                default: return CVkSqlDialect::FormatSQLDateTime(v, nDatabaseType);
                }
            } else {
                if (col.nullWhenNotPositive && v <= 0) return "NULL";
                return CString::Sprintf("%ld", static_cast<long>(v));
            }
        },
        col.member);
}

// True when a column holds the same value in both rows as a database of
// that kind stores it: text as it reads back (without trailing blanks
// unless the column keeps them), every other kind by its literal.
template <class Row>
bool VkSameStoredValue(const Row& a, const Row& b, const CVkColumn<Row>& col, int nDatabaseType) {
    if (const auto* member = std::get_if<CString Row::*>(&col.member)) {
        if (col.untrimmed) return a.**member == b.**member;
        CString x = a.**member, y = b.**member;
        return x.TrimRight() == y.TrimRight();
    }
    return VkColumnLiteral(a, col, nDatabaseType) == VkColumnLiteral(b, col, nDatabaseType);
}

// True when every column include accepts (all, when it is empty) but the
// key holds the same value in both rows as the database stores it (the
// configured one, unless a kind is given): a save of a, with b loaded,
// would write nothing in those columns. A comparison in memory, which
// needs no connection.
template <class Row>
bool VkSameColumns(const Row& a, const Row& b, const std::function<bool(const char*)>& include,
                   int nDatabaseType = CVkSqlDialect::GetDatabaseType(), const char* pszKeyColumn = "id") {
    for (const auto& col : Row::Columns())
        if (std::strcmp(col.name, pszKeyColumn) != 0 && (!include || include(col.name)) &&
            !VkSameStoredValue(a, b, col, nDatabaseType))
            return false;
    return true;
}

template <class Row>
class CVkTable {
public:
    // With a connection the table borrows it and never closes it; without
    // one it opens its own on the configured data source (a failed open
    // throws CDBException* to the caller).
    explicit CVkTable(CDatabase* pDatabase = nullptr) {
        m_strDSN = CVkSqlDialect::GetDatabaseDSN();
        m_nDatabaseType = CVkSqlDialect::GetDatabaseType();
        if (pDatabase) {
            m_pDatabase = pDatabase;
            m_bOwnDatabase = false;
        } else {
            m_database.Open(m_strDSN, FALSE, FALSE, "ODBC;", TRUE);
            m_pDatabase = &m_database;
            m_bOwnDatabase = true;
        }
    }
    // Borrows the connection and never opens one of its own: a table of a
    // database other than the configured one. Without a connection every
    // statement fails with kNoConnectionText.
    struct BorrowOnly {};
    // The subclass sets the kind of that database.
    CVkTable(CDatabase* pDatabase, BorrowOnly) {
        m_pDatabase = pDatabase;
        m_bOwnDatabase = false;
    }
    static constexpr const char* kNoConnectionText = "No database connection is open.";
    virtual ~CVkTable() {
        RemoveAll();
        m_prepared.clear();  // before the connection closes
        if (m_bOwnDatabase && m_pDatabase) m_pDatabase->Close();
    }
    CVkTable(const CVkTable&) = delete;
    CVkTable& operator=(const CVkTable&) = delete;

    // Loads the rows that match: column list separated by ", " (empty for
    // every column), filter and order as SQL fragments with name markers.
    // Result: the number of rows loaded, or -1 on a database error (the rows
    // read before the error stay loaded, the error is in GetLastError).
    int Select(CString strColumns, CString strFilter, CString strOrder) {
        RemoveAll();
        CStringArray columns;
        return LoadRows(SelectSQL(strColumns, strFilter, strOrder, columns), &columns);
    }

    // Select's statement with the rows handed to onRow one at a time rather
    // than loaded (the rows loaded before stay): for reading a large table
    // into a form of the caller's own. Result as Select's.
    int SelectEach(CString strColumns, CString strFilter, CString strOrder,
                   const std::function<void(const Row&)>& onRow) {
        CStringArray columns;
        const CString sql = SelectSQL(strColumns, strFilter, strOrder, columns);
        int rows = 0;
        const bool ok = ReadRows(sql, &columns, [&](std::unique_ptr<Row>& pRow) {
            onRow(*pRow);
            ++rows;
        });
        return ok ? rows : -1;
    }

    // Select for a write that depends on what it reads (a count added to, a
    // row written back whole): inside a transaction the rows read stay
    // locked against other writers until it ends, and a row another
    // transaction holds is read once that one has ended, as it left it
    // (CDatabase::GetLockingReadClause). Outside a transaction: Select.
    // The rows read so are held for the transaction (NoteHeldRow).
    int SelectForUpdate(CString strColumns, CString strFilter, CString strOrder) {
        RemoveAll();
        CStringArray columns;
        const int n = LoadRows(
            SelectSQL(strColumns, strFilter, strOrder, columns) + m_pDatabase->GetLockingReadClause(), &columns);
        for (int i = 0; i < n; ++i) NoteHeldRow(*GetAt(i));
        return n;
    }

    // Loads the row with that id (none when no row has it); columns and
    // order as for Select, and so is the result.
    int SelectByID(long lID, CString strColumns = CString(), CString strOrder = CString()) {
        return Select(strColumns, IDFilter(lID), strOrder);
    }
    // SelectForUpdate of the row with that id.
    int SelectByIDForUpdate(long lID, CString strColumns = CString()) {
        return SelectForUpdate(strColumns, IDFilter(lID), CString());
    }

    // Loads the rows of a complete statement (with name markers); every
    // column of its result whose name is a column of the row is stored.
    int SelectBySQL(CString strSQL) {
        RemoveAll();
        return LoadRows(strSQL, nullptr);
    }

    // Add and Update refuse a row with the lines of CheckRow, then text
    // longer than its column (TooLongErrors); a unique index that refuses
    // the write gives the table's uniqueness message (DuplicateErrors).
    //
    // A row that names a row of another table in a column of the schema's
    // reference list (ParentReference) is written only when that row is
    // still there: each is read under lock in the write's transaction (the
    // caller's, or one of its own), once in a transaction however many
    // rows name it, and the write of a row that names one that is gone
    // writes nothing and says which (VkParentGoneText).
    //
    // A table whose names no unique index holds tests and writes them in
    // one transaction, its test under a lock (WriteUnderNameLock).
    long Add(Row* pRow) {
        return AddUnderNameLock([&] {
            m_bLastErrorFromDatabase = false;
            m_strLastError = CheckRow(*pRow, false);
            if (!m_strLastError.IsEmpty()) return -1L;
            return InsertRow(*pRow);
        });
    }

    bool Update(Row* pRow) {
        return WriteUnderNameLock([&] {
            m_bLastErrorFromDatabase = false;
            m_strLastError = CheckRow(*pRow, true);
            if (!m_strLastError.IsEmpty()) return false;
            return UpdateRow(*pRow);
        });
    }

    // The refusal of an edit window's save over a row that another user
    // changed since the window read it.
    static constexpr const char* kChangedByAnotherUserText =
        "This record was changed by another user. Close it and open it again to see the changes.";

    // The first step of an edit window's save that writes back the columns
    // it edits (those include accepts) of a row it read earlier: reads the
    // stored row lID under lock (SelectByIDForUpdate; run it inside the
    // save's transaction) and compares those columns with loaded, the row as
    // the window read it or as its last save wrote it. Stamps that other
    // saves and the generator move belong in no window's columns. False,
    // with kChangedByAnotherUserText (the database's refusal, as
    // IsLastErrorFromDatabase tells), when one of them differs; with
    // RowGoneText (the database's refusal too, and IsLastErrorRowGone) when
    // the row is gone; with the database's text when it cannot be read.
    // True leaves the locked stored row loaded (GetAt(0)).
    bool StoredRowUnchanged(long lID, const Row& loaded, const std::function<bool(const char*)>& include) {
        return StoredRowAsLoaded(lID, loaded, include, true);
    }
    // The same test for a save that found it has nothing to write: the row
    // is read without a lock (a plain read, outside any transaction), so
    // that the window still learns of another user's change or delete.
    bool StoredRowUnchangedUnlocked(long lID, const Row& loaded, const std::function<bool(const char*)>& include) {
        return StoredRowAsLoaded(lID, loaded, include, false);
    }

    // VkSameColumns for this table's database and key.
    bool SameColumns(const Row& a, const Row& b, const std::function<bool(const char*)>& include) const {
        return VkSameColumns(a, b, include, m_nDatabaseType, KeyColumn());
    }

    // An edit window's save of the columns it edits (include): in one
    // transaction (the caller's, when one is open) StoredRowUnchanged
    // against loaded, then the checks of Update and the write of those
    // columns alone. The row comes back as written (its names in their
    // name form): the window's loaded row for its next save.
    bool UpdateUnchanged(Row* pRow, const Row& loaded, const std::function<bool(const char*)>& include) {
        m_bLastErrorFromDatabase = false;
        return RunAtomically([&] {
            if (!StoredRowUnchanged(pRow->GetID(), loaded, include)) return false;
            m_strLastError = CheckRow(*pRow, true);
            if (!m_strLastError.IsEmpty()) return false;
            return UpdateRow(*pRow, include);
        });
    }

    // Deletes the row and what depends on it (DeleteDependents), as one
    // transaction (the caller's, when one is open on the connection).
    bool Delete(long lID) {
        if (lID <= 0) {
            m_strLastError.Format("No %s to delete.", Noun());
            return false;
        }
        return RunAtomically([&] {
            return Execute(CString::Sprintf("DELETE FROM |s|%s|e| WHERE |s|id|e| = %ld", TableName(), lID)) &&
                   DeleteDependents(lID);
        });
    }

    Row* GetAt(int nIndex) const { return m_arrRows.GetAt(nIndex); }
    int GetSize() const { return m_arrRows.GetSize(); }
    void RemoveAll() {
        for (int i = m_arrRows.GetSize() - 1; i >= 0; --i) delete m_arrRows.GetAt(i);
        m_arrRows.RemoveAll();
    }
    CString GetLastError() const { return m_strLastError; }
    // True when the last error is the database's own (a lock it could not
    // get, a lost connection, a refusal other than a unique index): the
    // work cannot go on, whatever the row held.
    bool IsLastErrorFromDatabase() const { return m_bLastErrorFromDatabase; }
    // The last StoredRowUnchanged found the row gone: the window's list no
    // longer holds it.
    bool IsLastErrorRowGone() const { return m_bRowGone; }
    // The last StoredRowUnchanged found the row changed or gone: what the
    // window read is to be read again.
    bool IsLastErrorRowStale() const { return m_bRowGone || m_bRowChanged; }
    // "The <RowNoun> was deleted by another user.": a save over a row of
    // this table that another user deleted.
    CString RowGoneText() const { return VkRowGoneText(RowNoun()); }
    CDatabase* GetDatabase() const { return m_pDatabase; }

    // Bulk work (an import): while on, every row this table inserts or
    // updates is written by a statement prepared once on the connection,
    // with the row's values bound to it rather than written into its text.
    // Validation, uniqueness tests and whatever else the table does around
    // the write stay exactly as they are. Off (the default) frees the
    // prepared statements. A connection in bulk mode
    // (CDatabase::SetBulkWrites) makes every table on it write so, with the
    // statements of the connection.
    void SetPreparedWrites(bool bOn) {
        if (!bOn) FlushDeferredInserts();
        m_bPreparedWrites = bOn;
        if (!bOn) {
            m_pPreparedInsert = m_pPreparedNewID = nullptr;
            m_prepared.clear();
        }
    }
    bool GetPreparedWrites() const { return m_bPreparedWrites; }
    int GetDatabaseType() const { return m_nDatabaseType; }

    // Bulk inserts whose new ids nobody reads (an import), with prepared
    // writes on: Add tests and checks the row as always, then queues it and
    // returns 0 (no id is asked for). The queued rows are written together
    // (up to kDeferredInsertRows to a statement, but on SQLite) once that
    // many are queued, before any other statement of this table object (so
    // its reads see them), and by FlushDeferredInserts, which the caller
    // runs before it commits: rows still queued when the object goes are
    // not written. Off writes what is queued first.
    static constexpr size_t kDeferredInsertRows = 100;
    bool SetDeferredInserts(bool bOn) {
        const bool ok = bOn || FlushDeferredInserts();
        m_bDeferredInserts = bOn;
        return ok;
    }
    // Writes the queued rows. False on a database error (GetLastError,
    // IsLastErrorFromDatabase): the statement that failed wrote none of its
    // rows, and the queue is emptied.
    // GetDeferredInsertFailedRow then numbers the row the database refused,
    // counting from 0 in the order Add queued the rows.
    long GetDeferredInsertFailedRow() const { return m_nDeferredFailedRow; }
    bool FlushDeferredInserts() {
        if (m_deferredRows.empty()) return true;
        if (!HasConnection()) {
            m_deferredRows.clear();
            return false;
        }
        std::vector<Row> rows;
        rows.swap(m_deferredRows);
        // SQLite takes its rows one to a statement: the driver keeps the
        // one-row INSERT compiled (GetPreparedInsertSQL), and several rows
        // would cost a statement journal; only the new-id query is saved.
        const size_t most = m_nDatabaseType == VK_DB_SQLITE ? 1 : kDeferredInsertRows;
        auto insertRows = [&](size_t first, size_t n) {
            CPreparedStatement& insert = Prepared(CVkSqlDialect::GetPreparedInsertSQL(
                TableName(), InsertColumns(rows[first]), m_nDatabaseType, static_cast<int>(n)));
            int parameter = 0;
            for (size_t r = first; r < first + n; ++r) BindInsertValues(insert, parameter, rows[r]);
            insert.Execute();
        };
        size_t done = 0, n = 0;
        try {
            while (done < rows.size()) {
                // The rows from here on that take the same columns, at most
                // a full statement of them (RowsInStatement).
                size_t same = 1;
                while (same < most && done + same < rows.size() && SameInsertColumns(rows[done], rows[done + same]))
                    ++same;
                n = RowsInStatement(same, most);
                insertRows(done, n);
                done += n;
            }
            m_nDeferredWritten += static_cast<long>(rows.size());
            return true;
        } catch (CDBException* e) {
            // A statement of several rows that failed wrote none of them: its
            // rows go in again one by one, inside a savepoint that is rolled
            // back, to find the row the database refuses.
            size_t failed = done;
            if (n > 1) {
                try {
                    m_pDatabase->ExecuteSQL("SAVEPOINT vk_deferred_rows");
                    for (size_t r = done; r < done + n; ++r, ++failed) {
                        try {
                            insertRows(r, 1);
                        } catch (CDBException* rowError) {
                            e->Delete();
                            e = rowError;
                            break;
                        }
                    }
                    if (failed == done + n) failed = done;
                    m_pDatabase->ExecuteSQL("ROLLBACK TO SAVEPOINT vk_deferred_rows");
                    m_pDatabase->ExecuteSQL("RELEASE SAVEPOINT vk_deferred_rows");
                } catch (CDBException* savepointError) {
                    savepointError->Delete();
                }
            }
            m_nDeferredFailedRow = m_nDeferredWritten + static_cast<long>(failed);
            m_nDeferredWritten += static_cast<long>(rows.size());
            OnPreparedWriteFailed(e, rows[failed], false);
            return false;
        }
    }

protected:
    // What a save's check over a row read earlier found, for the checks of
    // tables keyed otherwise (IsLastErrorRowGone, IsLastErrorRowStale).
    void SetLastErrorRowStale(bool bGone, bool bChanged) {
        m_bRowGone = bGone;
        m_bRowChanged = bChanged;
    }

    // ---- what each table says of itself
    virtual const char* TableName() const = 0;
    // The word for one row in messages ("facility").
    virtual const char* Noun() const = 0;
    // "id, name, ..." when Select is given no columns: every column.
    virtual CString DefaultColumns() const {
        CString list;
        for (const auto& c : Row::Columns()) {
            if (!list.IsEmpty()) list += ", ";
            list += c.name;
        }
        return list;
    }
    // The FROM clause of Select, and the alias its columns are read through
    // ("l." for "FROM |s|qb_leagues|e| l").
    virtual CString FromClause() const { return CString::Sprintf("FROM |s|%s|e|", TableName()); }
    virtual CString ColumnPrefix() const { return CString(); }
    // The column of the generated id (a table of another database may name
    // it otherwise): the key of SelectByID, StoredRowUnchanged and Update.
    virtual const char* KeyColumn() const { return "id"; }
    // The filter of the row with that id, through the columns' alias.
    CString IDFilter(long lID) const { return CString::Sprintf("%s|s|%s|e| = %ld", ColumnPrefix(), KeyColumn(), lID); }
    // VkAliasedColumnList of the column list, every column when it is empty.
    CString AliasedColumns(const CString& strColumns, const CString& strPrefix,
                           CStringArray* pColumns = nullptr) const {
        return VkAliasedColumnList(strColumns.IsEmpty() ? DefaultColumns() : strColumns, strPrefix, pColumns);
    }
    // Lines to add to the last-error text when the row is not unique; the
    // row itself is excluded when bUpdate.
    virtual CString UniquenessErrors(const Row& /*row*/, bool /*bUpdate*/) { return CString(); }
    // A result column that no binding of the row names (a table whose row
    // keeps some columns in a form of its own); the default skips it.
    virtual void StoreOtherColumn(Row& /*row*/, const CString& /*name*/, const CDynamicField& /*field*/) {}
    // Statements run after the row itself is deleted.
    virtual bool DeleteDependents(long /*lID*/) { return true; }
    // The lines when a unique index of the schema refused the row (another
    // writer stored the same name between the uniqueness test and the
    // write). By default the uniqueness test runs again, now that the other
    // row is stored, so the message is the one the test gives; a table
    // whose test lives elsewhere overrides this.
    virtual CString DuplicateErrors(const Row& row, bool bUpdate) {
        CString lines = RunUniquenessTest(row, bUpdate);
        if (lines.IsEmpty()) lines.Format("The %s must be unique.\r\n", Noun());
        return lines;
    }

    // The columns an inserted row is written with, in the order
    // BindInsertValues binds them: every column but the id. A table whose
    // rows differ in their columns says which rows share them
    // (SameInsertColumns): only those go in one statement.
    virtual std::vector<CString> InsertColumns(const Row& /*row*/) const {
        const auto& cols = Row::Columns();
        std::vector<CString> names;
        for (size_t i = 1; i < cols.size(); ++i) names.push_back(cols[i].name);
        return names;
    }
    virtual bool SameInsertColumns(const Row& /*a*/, const Row& /*b*/) const { return true; }
    // Whether the statements of the prepared writes of a connection in bulk
    // mode are the connection's, kept for every table object of the table
    // until it closes; a table made at run time, which few objects write,
    // keeps its own, freed with the object.
    virtual bool SharesStatements() const { return true; }
    // Binds the row's values of InsertColumns to the parameters after
    // nParameter, which ends on the last one bound.
    virtual void BindInsertValues(CPreparedStatement& statement, int& nParameter, const Row& row) const {
        const auto& cols = Row::Columns();
        for (size_t i = 1; i < cols.size(); ++i) BindValue(statement, ++nParameter, row, cols[i]);
    }

    // ---- the shared machinery

    // True when a Select of "id" with the filter finds a row, or fails: a
    // uniqueness test must never pass on a database error. A failure is
    // remembered, and the uniqueness test's lines then become the
    // database's text (RunUniquenessTest): "... must be unique." would hide
    // what went wrong.
    bool Exists(const CString& strFilter) {
        const int n = Select("id", strFilter, "");
        if (n < 0) NoteUniquenessTestError(m_strLastError);
        return n != 0;
    }
    // Runs reads of this table over the stored rows alone, the queued
    // inserts left queued: for a uniqueness test that looks at those itself
    // (QueuedInserts).
    template <class Work>
    auto StoredRowsOnly(Work work) {
        struct Back {
            bool& flag;
            ~Back() { flag = false; }
        } back{m_bReadPastQueue};
        m_bReadPastQueue = true;
        return work();
    }
    // The same for a whole statement (with name markers) over several
    // tables: true when it returns a row, or fails.
    bool ExistsIn(const CString& strSQL) {
        bool found = false;
        if (!ForEachRecord(strSQL, [&](CDynamicRecordset&) { found = true; })) {
            NoteUniquenessTestError(m_strLastError);
            found = true;
        }
        return found;
    }
    // A database failure that a uniqueness test met in a read of its own or
    // of another table object: the test's lines become the database's text.
    void NoteUniquenessTestError(const CString& strError) {
        if (m_strUniquenessTestError.IsEmpty()) m_strUniquenessTestError = strError;
    }

    // UniquenessErrors, with the database's text in place of its lines
    // when a test in it failed.
    CString RunUniquenessTest(const Row& row, bool bUpdate) {
        m_strUniquenessTestError.Empty();
        CString lines = UniquenessErrors(row, bUpdate);
        if (!m_strUniquenessTestError.IsEmpty()) lines = m_strUniquenessTestError + "\r\n";
        m_strUniquenessTestError.Empty();
        return lines;
    }

    // ---- names kept unique with two writers at once
    //
    // A uniqueness test reads what is stored, and another writer may store
    // the same name between that read and its own write. A rule that no
    // unique index of the schema holds is kept so: the table says it tests
    // its names under lock (TestsNamesUnderLock), every add and rename of it
    // tests and writes in one transaction (WriteUnderNameLock), and its test
    // first locks one row, the same for every write that could take the
    // same name: the row the names are unique within (LockNamesWithin: the
    // term of a sport, the sport of a league), or for names unique across a
    // whole table a fixed row of name_locks (LockNamesOfTable). The second
    // writer waits there until the first has committed, then tests what the
    // first stored, and is refused with the same lines as a writer alone.
    // On SQLite the write transaction holds the whole database from its
    // start: there is nothing to lock.
    virtual bool TestsNamesUnderLock() const { return false; }

    // Runs work (a test of the names and the write) in a transaction of its
    // own for a table that tests its names under lock, unless the caller's
    // transaction is open; else runs it as it is.
    bool WriteUnderNameLock(const std::function<bool()>& work) {
        if (!TestsNamesUnderLock() || !m_pDatabase || !m_pDatabase->CanTransact() || m_pDatabase->IsInTransaction())
            return work();
        return RunAtomically(work);
    }

    // WriteUnderNameLock of an add: the new id (0 for a queued row), or -1.
    long AddUnderNameLock(const std::function<long()>& add) {
        long lNewID = -1;
        const bool ok = WriteUnderNameLock([&] {
            lNewID = add();
            return lNewID >= 0;
        });
        return ok ? lNewID : -1;
    }

    // In a uniqueness test: locks the row lID of the table (nothing when
    // the id names none). A failure is the test's (NoteUniquenessTestError).
    // The row stays locked until the transaction ends: it is read once in
    // it, however many rows the transaction writes under it, and a write
    // that names it finds it held (ParentsStored).
    bool LockNamesWithin(const char* pszTable, long lID) {
        if (lID <= 0) return true;
        bool found = false;
        const bool ok = LockNameRow(
            CString::Sprintf("SELECT |s|id|e| FROM |s|%s|e| WHERE |s|id|e| = %ld", pszTable, lID), CString(), &found);
        if (found) m_pDatabase->NoteInTransaction(ParentKey(pszTable, lID));
        return ok;
    }
    // In a uniqueness test of names unique across a table: locks the row of
    // name_locks named so, made by the first write that locks it (another
    // writer making it at the same moment waits for that one, is refused as
    // a duplicate, and then reads it under lock).
    bool LockNamesOfTable(const char* pszLockName) {
        return LockNameRow(
            "SELECT |s|id|e| FROM |s|name_locks|e| WHERE |s|lock_name|e| = " + Quote(pszLockName),
            "INSERT INTO |s|name_locks|e| (|s|lock_name|e|) VALUES (" + Quote(pszLockName) + ")");
    }
    // Reads the row of strSelect under lock in the transaction in force,
    // inserting it with strInsert (when given) when there is none, once in
    // the transaction; the last error as it was. *pFound tells whether the
    // row is there (and locked).
    bool LockNameRow(const CString& strSelect, const CString& strInsert, bool* pFound = nullptr) {
        if (!m_pDatabase) return true;
        const CString clause = m_pDatabase->GetLockingReadClause();
        if (clause.IsEmpty()) return true;
        const std::string key = "lock " + strSelect.str();
        if (m_pDatabase->IsNotedInTransaction(key)) {
            if (pFound) *pFound = true;
            return true;
        }
        const CString error = m_strLastError;
        const bool duplicate = m_bLastErrorDuplicate;
        bool found = false;
        const auto read = [&] {
            return StoredRowsOnly(
                [&] { return ForEachRecord(strSelect + clause, [&](CDynamicRecordset&) { found = true; }); });
        };
        bool ok = read();
        if (ok && !found && !strInsert.IsEmpty()) {
            if (Execute(strInsert)) found = true;
            else ok = m_bLastErrorDuplicate && read();
        }
        if (!ok) NoteUniquenessTestError(m_strLastError);
        if (ok && found) m_pDatabase->NoteInTransaction(key);
        if (pFound) *pFound = ok && found;
        m_strLastError = error;
        m_bLastErrorDuplicate = duplicate;
        return ok;
    }

    // Runs a statement with name markers on this table's connection.
    bool Execute(const CString& strSQL) {
        m_bLastErrorDuplicate = false;
        m_bLastErrorFromDatabase = false;
        if (!HasConnection() || !FlushDeferredInserts()) return false;
        try {
            m_pDatabase->ExecuteSQL(CVkSqlDialect::SQLColumnEscape(strSQL, m_nDatabaseType));
            return true;
        } catch (CDBException* e) {
            TakeDatabaseError(e);
            return false;
        }
    }

    // Keeps the text of a write the database refused (and deletes the
    // exception): a duplicate, or another database error.
    void TakeDatabaseError(CDBException* e) {
        m_strLastError = VkDatabaseErrorText(e);
        m_bLastErrorDuplicate = VkIsUniqueViolation(e);
        m_bLastErrorFromDatabase = !m_bLastErrorDuplicate;
        e->Delete();
    }

    // Puts the row's unique names (VkUniqueName) in their name form: the
    // first step of every write that tests them.
    static void TrimNames(Row& row) {
        for (const auto& c : Row::Columns())
            if (c.uniqueName) {
                CString& name = row.*std::get<CString Row::*>(c.member);
                name = VkNameForm(name);
            }
    }

    // The word for a row of this table in messages: the one the rows that
    // name it use (VkRowNoun), else Noun.
    virtual const char* RowNoun() const {
        const char* noun = VkRowNoun(TableName());
        return noun ? noun : Noun();
    }

    // The line that refuses an update of a row without a valid id.
    virtual CString InvalidIDError() const { return CString::Sprintf("Invalid %s id.\r\n", Noun()); }

    // The lines that refuse a row before it is written: its validation,
    // an invalid id for an update (InvalidIDError), and the uniqueness test
    // (which runs even when validation failed, so both kinds of lines can
    // stand together). The row's names are put in their name form first
    // (TrimNames).
    CString CheckRow(Row& row, bool bUpdate) {
        TrimNames(row);
        CString errors = row.Validate();
        if (bUpdate && row.GetID() <= 0) errors += InvalidIDError();
        CString lines = RunUniquenessTest(row, bUpdate);
        // A test that compares names within a parent row fails when that row
        // is gone: that is then the one reason given (ParentsStored), and the
        // database's refusal.
        if (!lines.IsEmpty() && HasConnection()) {
            const CString error = m_strLastError;
            const bool gone = !ParentsStored({&row}, {}) && m_bParentGone;
            const CString goneText = m_strLastError;
            m_strLastError = error;
            m_bLastErrorFromDatabase = gone;
            if (gone) return goneText;
        }
        return errors + lines;
    }

    // One line for every text longer than its column, named by its field
    // ("Description is too long (at most 255 characters).", "Comments is
    // too long (at most 65535 bytes)." for a memo column), over every
    // column but the id or those include accepts. SQLite would store such
    // text and MariaDB refuse it: refused here, the result is the same on
    // every kind.
    CString TooLongErrors(const Row& row, const std::function<bool(const char*)>& include = {}) const {
        CString errors;
        // The id (a number) is never text; a key-less table's first column
        // may be.
        const auto& cols = Row::Columns();
        const std::vector<CColumnFacts>& facts = ColumnFacts();
        for (size_t i = 0; i < cols.size(); ++i) {
            const auto& col = cols[i];
            const int size = facts[i].size;
            if (size <= 0) continue;
            const auto* member = std::get_if<CString Row::*>(&col.member);
            if (!member || (include && !include(col.name))) continue;
            const bool bytes = facts[i].bytes;
            const CString& text = row.**member;
            if ((bytes ? text.GetLength() : VkCharacterCount(text)) > size)
                errors.AppendFormat("%s is too long (at most %d %s).\r\n", FieldLabel(col.name), size,
                                    bytes ? "bytes" : "characters");
        }
        return errors;
    }
    // The size of a text column of this table (0: none) and its field's
    // label in messages; a table of another database than the main one
    // names its own.
    virtual int TextColumnSize(const char* pszColumn) const { return VkTextColumnSize(TableName(), pszColumn); }
    virtual bool TextColumnSizeInBytes(const char* pszColumn) const {
        return VkTextColumnSizeInBytes(TableName(), pszColumn);
    }
    virtual CString FieldLabel(const char* pszColumn) const { return VkFieldLabel(TableName(), pszColumn); }

    // What the schema says of a column of the row, for every column of
    // Row::Columns() in its order: the size of a text column (0: none) and
    // whether it counts bytes (TextColumnSize), and the reference of a
    // column that names a row (ParentReference, nullptr: none). Read once
    // for the table object, at its first write: a bulk write asks of every
    // column of every row.
    struct CColumnFacts {
        int size = 0;
        bool bytes = false;
        const CVkReference* reference = nullptr;
    };
    const std::vector<CColumnFacts>& ColumnFacts() const {
        const auto& cols = Row::Columns();
        if (m_columnFacts.size() == cols.size()) return m_columnFacts;
        std::vector<CColumnFacts> facts(cols.size());
        for (size_t i = 0; i < cols.size(); ++i) {
            if (std::holds_alternative<CString Row::*>(cols[i].member)) {
                facts[i].size = TextColumnSize(cols[i].name);
                if (facts[i].size > 0) facts[i].bytes = TextColumnSizeInBytes(cols[i].name);
            } else if (std::holds_alternative<long Row::*>(cols[i].member) ||
                       std::holds_alternative<int Row::*>(cols[i].member)) {
                facts[i].reference = ParentReference(cols[i].name);
            }
        }
        m_columnFacts = std::move(facts);
        return m_columnFacts;
    }

    // A write refused by the database: a duplicate gets the table's
    // uniqueness lines, anything else keeps the database's text.
    void OnWriteFailed(const Row& row, bool bUpdate) {
        if (m_bLastErrorDuplicate) m_strLastError = DuplicateErrors(row, bUpdate);
    }

    // Runs work in a transaction of its own when no transaction is open on
    // the connection (owned or borrowed); commits when work returns true,
    // rolls back otherwise. A transaction of its own that the database
    // ended to break a deadlock runs again from the start
    // (CDBTransaction::Run), the last error as it was before the first
    // attempt. Inside a caller's transaction it only runs work, once: the
    // caller's own run begins it again.
    bool RunAtomically(const std::function<bool()>& work) {
        if (!HasConnection()) return false;
        const CString errorBefore = m_strLastError;
        return CDBTransaction::Run(*m_pDatabase, [&](CDBTransaction& transaction) {
            m_strLastError = errorBefore;
            // A connection that transacts but could not begin (another
            // writer held the database the whole busy timeout): nothing is
            // written, rather than each statement on its own.
            if (!transaction.IsActive() && m_pDatabase->CanTransact()) {
                m_strLastError.Format("Could not begin the changes to %s. %s", TableName(),
                                      m_pDatabase->GetBeginError());
                return false;
            }
            if (!work()) return false;
            if (!transaction.Commit()) {
                m_strLastError.Format("Could not commit the changes to %s.", TableName());
                return false;
            }
            return true;
        });
    }

    // The reference of a column of this table (VkFindReference): the row
    // of another table its value names. A table of another database than
    // the main one names none (its table names are not the schema's).
    virtual const CVkReference* ParentReference(const char* pszColumn) const {
        return VkFindReference(TableName(), pszColumn);
    }

    // Calls onParent with every row of another table that the row names in
    // a column that include accepts (ParentReference, a value above 0).
    void ForEachParent(const Row& row, const std::function<bool(const char*)>& include,
                       const std::function<void(const CVkReference&, long)>& onParent) const {
        // include is asked last, of the columns that name a row only.
        const auto& cols = Row::Columns();
        const std::vector<CColumnFacts>& facts = ColumnFacts();
        for (size_t c = 0; c < cols.size(); ++c) {
            const CVkReference* reference = facts[c].reference;
            if (!reference) continue;
            const auto& col = cols[c];
            long id = 0;
            if (const auto* m = std::get_if<long Row::*>(&col.member)) id = row.**m;
            else if (const auto* i = std::get_if<int Row::*>(&col.member)) id = row.**i;
            if (id <= 0) continue;
            if (!include || include(col.name)) onParent(*reference, id);
        }
    }

    // The key of a row held under lock for the transaction.
    static std::string ParentKey(const char* pszTable, long lID) {
        return std::string(pszTable) + ' ' + std::to_string(lID);
    }
    // The key of a row of this table held under lock for the transaction
    // as naming lParentID in that column.
    std::string HeldNameKey(long lID, const char* pszColumn, long lParentID) const {
        return ParentKey(TableName(), lID) + ' ' + pszColumn + ' ' + std::to_string(lParentID);
    }

    // Notes a row of this table read under lock (held until the
    // transaction ends): a write that names it reads it no more, and an
    // update of it that keeps a column naming another row as the row read
    // names it checks that row no more (ParentsToCheck).
    void NoteHeldRow(const Row& row) {
        m_pDatabase->NoteInTransaction(ParentKey(TableName(), row.GetID()));
        ForEachParent(row, {}, [&](const CVkReference& reference, long lParentID) {
            m_pDatabase->NoteInTransaction(HeldNameKey(row.GetID(), reference.column, lParentID));
        });
    }

    // Calls onParent with every row that the rows name (ForEachParent) that
    // a write of them must find stored: every row an added row names; of an
    // updated row (bUpdate), those it names in a column whose value the
    // write changes. A column the update keeps as the stored row, held
    // under lock (NoteHeldRow), names it needs no check: a delete of the
    // row named takes that row under lock before it sweeps the rows that
    // name it, and so waits for the held row.
    void ParentsToCheck(const std::vector<const Row*>& rows, const std::function<bool(const char*)>& include,
                        bool bUpdate, const std::function<void(const CVkReference&, long)>& onParent) const {
        for (const Row* pRow : rows)
            ForEachParent(*pRow, include, [&](const CVkReference& reference, long lID) {
                if (!bUpdate || !m_pDatabase->IsNotedInTransaction(HeldNameKey(pRow->GetID(), reference.column, lID)))
                    onParent(reference, lID);
            });
    }

    // Reads every row that the rows name (ParentsToCheck) under a shared
    // lock, those read so in the transaction already aside: a delete of
    // one waits for the transaction to end, while other writes that name
    // it go on. False, with VkParentGoneText, when one is gone; with the
    // database's text when one cannot be read.
    bool ParentsStored(const std::vector<const Row*>& rows, const std::function<bool(const char*)>& include,
                       bool bUpdate = false) {
        bool ok = true;
        m_bParentGone = false;
        ParentsToCheck(rows, include, bUpdate, [&](const CVkReference& reference, long lID) {
            const std::string key = ParentKey(reference.target, lID);
            if (!ok || m_pDatabase->IsNotedInTransaction(key)) return;
            bool found = false;
            // The rows this table queued are not the parents' (their ids
            // are not known): they stay queued.
            ok = StoredRowsOnly([&] {
                return ForEachRecord(CString::Sprintf("SELECT |s|id|e| FROM |s|%s|e| WHERE |s|id|e| = %ld",
                                                      reference.target, lID) +
                                         m_pDatabase->GetSharedReadClause(),
                                     [&](CDynamicRecordset&) { found = true; });
            });
            if (ok && !found) {
                // Another user's delete, not a value of the row: the
                // windows show it as the database's refusal.
                m_strLastError = VkParentGoneText(reference);
                m_bLastErrorFromDatabase = true;
                m_bParentGone = true;
                ok = false;
            }
            if (ok) m_pDatabase->NoteInTransaction(key);
        });
        return ok;
    }

    // Reads the rows of a SELECT (with name markers) under lock in the
    // transaction in force, where a read alone takes no lock (MariaDB): a
    // delete takes the rows it removes so, parents before children, before
    // it sweeps the rows that name them, and a write that names one of them
    // (ParentsStored) then waits for the delete to end and finds it gone. On
    // SQLite the write transaction holds the whole database from its start:
    // there is nothing to read.
    bool LockRows(const CString& strSelect) {
        if (!HasConnection()) return false;
        const CString clause = m_pDatabase->GetLockingReadClause();
        return clause.IsEmpty() || ForEachRecord(strSelect + clause, [](CDynamicRecordset&) {});
    }

    // Runs a write of rows (updates: bUpdate) after ParentsStored, in one
    // transaction with it (the caller's, or one of its own when there is a
    // row to check at all).
    bool WriteUnderParents(const std::vector<const Row*>& rows, const std::function<bool(const char*)>& include,
                           bool bUpdate, const std::function<bool()>& write) {
        bool names = false;
        if (m_pDatabase) ParentsToCheck(rows, include, bUpdate, [&](const CVkReference&, long) { names = true; });
        // A connection without transactions cannot hold what it reads
        // until the write.
        if (!names || !HasConnection() || !m_pDatabase->CanTransact()) return write();
        const auto checked = [&] { return ParentsStored(rows, include, bUpdate) && write(); };
        if (m_pDatabase->IsInTransaction()) return checked();
        return RunAtomically(checked);
    }

    // Text literal of a value for this database kind.
    CString Quote(const CString& strValue) const {
        return "'" + CVkSqlDialect::MakeSQLSafe(strValue, m_nDatabaseType) + "'";
    }

    // The SQL literal of one column of a row.
    CString FormatValue(const Row& row, const CVkColumn<Row>& col) const {
        return VkColumnLiteral(row, col, m_nDatabaseType);
    }
    // VkSameStoredValue for this table's database.
    bool SameStoredValue(const Row& a, const Row& b, const CVkColumn<Row>& col) const {
        return VkSameStoredValue(a, b, col, m_nDatabaseType);
    }

    // StoredRowUnchanged's read (under lock when bLock) and comparison.
    bool StoredRowAsLoaded(long lID, const Row& loaded, const std::function<bool(const char*)>& include, bool bLock) {
        m_bRowGone = m_bRowChanged = false;
        const int n = bLock ? SelectByIDForUpdate(lID) : SelectByID(lID);
        if (n < 0) return false;
        m_bLastErrorFromDatabase = false;
        if (n == 0) {
            m_strLastError = RowGoneText();
            m_bLastErrorFromDatabase = true;
            m_bRowGone = true;
            return false;
        }
        if (!SameColumns(*GetAt(0), loaded, include)) {
            m_strLastError = kChangedByAnotherUserText;
            m_bLastErrorFromDatabase = true;
            m_bRowChanged = true;
            return false;
        }
        m_strLastError.Empty();
        return true;
    }

    // Whether Add queues its rows (SetDeferredInserts with prepared writes).
    bool DeferringInserts() const { return m_bDeferredInserts && PreparedWrites(); }
    // Queues a row that passed its checks, and writes the queue once it is
    // full; false when that write failed.
    bool QueueInsert(const Row& row) {
        m_deferredRows.push_back(row);
        return m_deferredRows.size() < kDeferredInsertRows || FlushDeferredInserts();
    }
    // The rows queued and not yet written, in the order they were queued:
    // for a uniqueness test, which looks at them in memory.
    const std::vector<Row>& QueuedInserts() const { return m_deferredRows; }

    // Inserts every column but the id and returns the new id, or -1; a row
    // that names a row that is gone is refused (WriteUnderParents).
    long InsertRow(const Row& row) {
        m_strLastError = TooLongErrors(row);
        if (!m_strLastError.IsEmpty()) return -1;
        long lNewID = -1;
        const bool ok = WriteUnderParents({&row}, {}, false, [&] {
            lNewID = InsertCheckedRow(row);
            return lNewID >= 0;
        });
        return ok ? lNewID : -1;
    }

    // InsertRow once its checks have passed.
    long InsertCheckedRow(const Row& row) {
        if (DeferringInserts()) return QueueInsert(row) ? 0 : -1;
        if (PreparedWrites()) return InsertRowPrepared(row);
        CStringArray names, values;
        const auto& cols = Row::Columns();
        for (size_t i = 1; i < cols.size(); ++i) {
            names.Add(cols[i].name);
            values.Add(FormatValue(row, cols[i]));
        }
        CStringListUtil util;
        CString sql;
        sql.Format("INSERT INTO |s|%s|e| (|s|%s|e|) VALUES (%s)", TableName(), util.JoinStringArray("|e|, |s|", names),
                   util.JoinStringArray(", ", values));
        if (!Execute(sql)) {
            OnWriteFailed(row, false);
            return -1;
        }
        long lNewID = -1;
        const bool ok = ForEachRecord(CVkSqlDialect::GetNewIDSQLString(m_nDatabaseType), [&](CDynamicRecordset& rs) {
            const int index = rs.GetFieldIndex("new_id");
            if (index >= 0 && lNewID == -1) lNewID = rs.GetField(index)->AsLong();
        });
        if (!ok) return -1;
        if (lNewID <= 0) {
            // A missing or null id (which reads as 0) is no new row either.
            m_strLastError.Format("Could not retrieve new %s id. Add may have failed.", Noun());
            return -1;
        }
        return lNewID;
    }

    // "|s|col|e| = value, ..." over every column but the id, or over those
    // for which include(name) is true.
    CString SetList(const Row& row, const std::function<bool(const char*)>& include = {}) const {
        CStringArray sets;
        const auto& cols = Row::Columns();
        for (size_t i = 1; i < cols.size(); ++i)
            if (!include || include(cols[i].name))
                sets.Add(CString::Sprintf("|s|%s|e| = %s", cols[i].name, FormatValue(row, cols[i])));
        CStringListUtil util;
        return util.JoinStringArray(", ", sets);
    }

    // Writes every column but the id (or those include accepts) to the
    // stored row with the row's id.
    // A row that names a row that is gone is refused (WriteUnderParents).
    bool UpdateRow(const Row& row, const std::function<bool(const char*)>& include = {}) {
        if (!FlushDeferredInserts()) return false;
        m_strLastError = TooLongErrors(row, include);
        if (!m_strLastError.IsEmpty()) return false;
        return WriteUnderParents({&row}, include, true, [&] {
            if (PreparedWrites()) return UpdateRowPrepared(row, include);
            if (Execute(CString::Sprintf("UPDATE |s|%s|e| SET %s WHERE |s|%s|e| = %ld", TableName(),
                                         SetList(row, include), KeyColumn(), row.GetID())))
                return true;
            OnWriteFailed(row, true);
            return false;
        });
    }

    // UpdateRow of several rows in one statement: each column set by the
    // row's id ("c = CASE id WHEN 1 THEN ... END"). With prepared writes on
    // the values are bound, RowsInStatement rows to a statement (on SQLite
    // one, as its queued inserts go).
    bool UpdateRows(const std::vector<Row>& rows, const std::function<bool(const char*)>& include = {}) {
        if (rows.size() <= 1 || (PreparedWrites() && m_nDatabaseType == VK_DB_SQLITE)) {
            for (const Row& row : rows)
                if (!UpdateRow(row, include)) return false;
            return true;
        }
        if (!FlushDeferredInserts()) return false;
        std::vector<const Row*> written;
        for (const Row& row : rows) {
            m_strLastError = TooLongErrors(row, include);
            if (!m_strLastError.IsEmpty()) return false;
            written.push_back(&row);
        }
        return WriteUnderParents(written, include, true, [&] { return UpdateCheckedRows(rows, include); });
    }

    // UpdateRows of several rows once their checks have passed.
    bool UpdateCheckedRows(const std::vector<Row>& rows, const std::function<bool(const char*)>& include) {
        if (PreparedWrites()) return UpdateRowsPrepared(rows, include);
        CStringArray sets, ids;
        for (const Row& row : rows) ids.Add(CString::Sprintf("%ld", row.GetID()));
        const auto& cols = Row::Columns();
        for (size_t i = 1; i < cols.size(); ++i) {
            if (include && !include(cols[i].name)) continue;
            CString set = CString::Sprintf("|s|%s|e| = CASE |s|id|e|", cols[i].name);
            for (const Row& row : rows) set.AppendFormat(" WHEN %ld THEN %s", row.GetID(), FormatValue(row, cols[i]));
            sets.Add(set + " END");
        }
        CStringListUtil util;
        if (Execute(CString::Sprintf("UPDATE |s|%s|e| SET %s WHERE |s|id|e| IN (%s)", TableName(),
                                     util.JoinStringArray(", ", sets), util.JoinStringArray(", ", ids))))
            return true;
        OnWriteFailed(rows.front(), true);
        return false;
    }

    // The rows of the next statement of a write of several rows, `left` to
    // go: all of them up to eight, else the largest power of two that they
    // fill, at most `most`. A table so keeps few statements prepared,
    // whatever the number of rows.
    static size_t RowsInStatement(size_t left, size_t most) {
        if (left >= most) return most;
        return left <= 8 ? left : std::bit_floor(left);
    }

    // ---- prepared writes (SetPreparedWrites)

    // Prepared writes are on for this table or for its connection.
    bool PreparedWrites() const { return m_bPreparedWrites || (m_pDatabase && m_pDatabase->GetBulkWrites()); }

    // False, with kNoConnectionText as the last error, when the table was
    // given no connection (a closed one fails at its first statement).
    bool HasConnection() {
        if (m_pDatabase) return true;
        m_strLastError = kNoConnectionText;
        m_bLastErrorFromDatabase = true;
        return false;
    }

    // The statement of that text (with name markers), prepared on the first
    // call and kept while prepared writes are on (in bulk mode the
    // connection's own, kept by it, when SharesStatements). Throws
    // CDBException*.
    CPreparedStatement& Prepared(const CString& strSQL) {
        auto& slot = m_prepared[strSQL.str()];
        if (!slot) {
            const CString text = CVkSqlDialect::SQLColumnEscape(strSQL, m_nDatabaseType);
            if (m_pDatabase->GetBulkWrites() && SharesStatements()) {
                slot = m_pDatabase->GetSharedStatement(text);
            } else {
                auto statement = std::make_shared<CPreparedStatement>(m_pDatabase);
                statement->Prepare(text);
                slot = std::move(statement);
            }
        }
        return *slot;
    }

    // Binds one column of a row to a parameter, as FormatValue writes it.
    void BindValue(CPreparedStatement& statement, int nParameter, const Row& row, const CVkColumn<Row>& col) const {
        std::visit(
            [&](auto member) {
                const auto& v = row.*member;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, CString>) {
                    statement.SetText(nParameter, v);
                } else if constexpr (std::is_same_v<T, bool>) {
                    statement.SetLong(nParameter, v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, double>) {
                    statement.SetDouble(nParameter, VkStoredDouble(v));
                } else if constexpr (std::is_same_v<T, COleDateTime>) {
                    // NULL wherever the literal would be NULL: invalid
                    // dates, and empty ones (except times, which sit on the
                    // zero date).
                    if (col.dateForm == VkDateForm::Time) {
                        if (v.GetStatus() != COleDateTime::valid) statement.SetNull(nParameter);
                        else if (m_nDatabaseType == VK_DB_SQLITE) statement.SetText(nParameter, "1899-12-30 " + v.Format("%H:%M:%S"));
                        else statement.SetText(nParameter, v.Format("%H:%M:%S"));
                    } else if (CVkSqlDialect::IsNullDate(v)) {
                        statement.SetNull(nParameter);
                    } else if (col.dateForm == VkDateForm::Date) {
                        statement.SetDate(nParameter, v);
                    } else {
                        statement.SetDateTime(nParameter, v);
                    }
                } else {
                    if (col.nullWhenNotPositive && v <= 0) statement.SetNull(nParameter);
                    else statement.SetLong(nParameter, static_cast<long>(v));
                }
            },
            col.member);
    }

    long InsertRowPrepared(const Row& row) {
        const auto& cols = Row::Columns();
        try {
            if (!m_pPreparedInsert) {
                std::vector<CString> names;
                for (size_t i = 1; i < cols.size(); ++i) names.push_back(cols[i].name);
                m_pPreparedInsert = &Prepared(CVkSqlDialect::GetPreparedInsertSQL(TableName(), names, m_nDatabaseType));
                m_pPreparedNewID = &Prepared(CVkSqlDialect::GetNewIDSQLString(m_nDatabaseType));
            }
            CPreparedStatement& insert = *m_pPreparedInsert;
            for (size_t i = 1; i < cols.size(); ++i) BindValue(insert, static_cast<int>(i), row, cols[i]);
            insert.Execute();
            long lNewID = -1;
            if (!m_pPreparedNewID->ExecuteScalar(lNewID) || lNewID <= 0) {
                m_strLastError.Format("Could not retrieve new %s id. Add may have failed.", Noun());
                return -1;
            }
            return lNewID;
        } catch (CDBException* e) {
            OnPreparedWriteFailed(e, row, false);
            return -1;
        }
    }

    bool UpdateRowPrepared(const Row& row, const std::function<bool(const char*)>& include) {
        const auto& cols = Row::Columns();
        try {
            std::vector<CString> names;
            std::vector<size_t> bound;
            for (size_t i = 1; i < cols.size(); ++i)
                if (!include || include(cols[i].name)) {
                    names.push_back(cols[i].name);
                    bound.push_back(i);
                }
            CPreparedStatement& update =
                Prepared(CVkSqlDialect::GetPreparedUpdateSQL(TableName(), names, m_nDatabaseType));
            int n = 0;
            for (size_t i : bound) BindValue(update, ++n, row, cols[i]);
            update.SetLong(++n, row.GetID());
            update.Execute();
            return true;
        } catch (CDBException* e) {
            OnPreparedWriteFailed(e, row, true);
            return false;
        }
    }

    // UpdateRows through prepared statements: "c = CASE id WHEN ? THEN ?
    // ... END" for each column, "id IN (?, ...)", a lone row by the one-row
    // statement.
    bool UpdateRowsPrepared(const std::vector<Row>& rows, const std::function<bool(const char*)>& include) {
        const auto& cols = Row::Columns();
        std::vector<size_t> bound;
        for (size_t i = 1; i < cols.size(); ++i)
            if (!include || include(cols[i].name)) bound.push_back(i);
        size_t done = 0;
        try {
            while (done < rows.size()) {
                const size_t n = RowsInStatement(rows.size() - done, kDeferredInsertRows);
                if (n == 1) {
                    if (!UpdateRowPrepared(rows[done], include)) return false;
                    ++done;
                    continue;
                }
                CString sets, ids;
                for (size_t i : bound) {
                    sets.AppendFormat("%s|s|%s|e| = CASE |s|id|e|", sets.IsEmpty() ? "" : ", ", cols[i].name);
                    for (size_t r = 0; r < n; ++r) sets += " WHEN ? THEN ?";
                    sets += " END";
                }
                for (size_t r = 0; r < n; ++r) ids += r ? ", ?" : "?";
                CPreparedStatement& update = Prepared(
                    CString::Sprintf("UPDATE |s|%s|e| SET %s WHERE |s|id|e| IN (%s)", TableName(), sets, ids));
                int parameter = 0;
                for (size_t i : bound)
                    for (size_t r = done; r < done + n; ++r) {
                        update.SetLong(++parameter, rows[r].GetID());
                        BindValue(update, ++parameter, rows[r], cols[i]);
                    }
                for (size_t r = done; r < done + n; ++r) update.SetLong(++parameter, rows[r].GetID());
                update.Execute();
                done += n;
            }
            return true;
        } catch (CDBException* e) {
            OnPreparedWriteFailed(e, rows[done], true);
            return false;
        }
    }

    // A prepared write the database refused: as OnWriteFailed, from the
    // exception itself.
    void OnPreparedWriteFailed(CDBException* e, const Row& row, bool bUpdate) {
        TakeDatabaseError(e);
        OnWriteFailed(row, bUpdate);
    }

    // Runs a statement (with name markers) on this table's connection and
    // calls onRecord for every record. False on a database error, whose text
    // is then the last error; records read before it have been handled.
    bool ForEachRecord(const CString& strSQL, const std::function<void(CDynamicRecordset&)>& onRecord) {
        m_bLastErrorFromDatabase = false;
        if (!HasConnection() || (!m_bReadPastQueue && !FlushDeferredInserts())) return false;
        CDynamicRecordset rs(m_pDatabase);
        try {
            if (rs.Open(CVkSqlDialect::SQLColumnEscape(strSQL, m_nDatabaseType)) < 0) {
                m_strLastError = rs.GetLastOpenError();
                m_bLastErrorFromDatabase = true;
                return false;
            }
            while (!rs.IsEOF()) {
                onRecord(rs);
                rs.MoveNext();
            }
            rs.Close();
            return true;
        } catch (CDBException* e) {
            m_strLastError = VkDatabaseErrorText(e);
            m_bLastErrorFromDatabase = true;
            e->Delete();
            if (rs.IsOpen()) rs.Close();
            return false;
        }
    }

    // The statement of Select and SelectEach; columns gets the names stored.
    CString SelectSQL(const CString& strColumns, const CString& strFilter, const CString& strOrder,
                      CStringArray& columns) {
        CString sql = "SELECT " + AliasedColumns(strColumns, ColumnPrefix(), &columns) + " " + FromClause();
        if (!strFilter.IsEmpty()) sql += " WHERE " + strFilter;
        if (!strOrder.IsEmpty()) sql += " ORDER BY " + strOrder;
        return sql;
    }

    // Runs a SELECT (with name markers) and appends a row for every record.
    // pColumns names the columns to store; null stores every result column
    // that is a column of the row.
    int LoadRows(const CString& strSQL, const CStringArray* pColumns) {
        const bool ok = ReadRows(strSQL, pColumns, [&](std::unique_ptr<Row>& pRow) { m_arrRows.Add(pRow.release()); });
        return ok ? m_arrRows.GetSize() : -1;
    }

    // Runs a SELECT (with name markers) and hands each record to onRow as a
    // row (pColumns as for LoadRows). onRow may take the row (release or
    // move it); a row it leaves is emptied and used for the next record, so
    // reading a large table a row at a time costs no allocation per row.
    // False on a database error.
    bool ReadRows(const CString& strSQL, const CStringArray* pColumns,
                  const std::function<void(std::unique_ptr<Row>&)>& onRow) {
        const auto& cols = Row::Columns();
        // Which binding each stored result column feeds, found at the first
        // record.
        std::vector<std::pair<int, const CVkColumn<Row>*>> bound;
        // Requested columns without a binding, handed to StoreOtherColumn.
        std::vector<std::pair<int, CString>> others;
        bool bBound = false;
        std::unique_ptr<Row> pRow;
        auto bind = [&](CDynamicRecordset& rs, const CString& name) {
            for (const auto& c : cols)
                if (name == c.name) {
                    bound.emplace_back(rs.GetFieldIndex(name), &c);
                    return;
                }
            others.emplace_back(rs.GetFieldIndex(name), name);
        };
        const bool ok = ForEachRecord(strSQL, [&](CDynamicRecordset& rs) {
            if (!bBound) {
                if (pColumns) {
                    for (const CString& name : *pColumns) bind(rs, name);
                } else {
                    for (int i = 0; i < rs.GetODBCFieldCount(); ++i) bind(rs, rs.GetFieldName(i).MakeLower());
                }
                bBound = true;
            }
            if (pRow)
                *pRow = Row();
            else
                pRow = std::make_unique<Row>();
            for (const auto& [index, col] : bound)
                if (index >= 0) StoreValue(*pRow, *col, *rs.GetField(index));
            for (const auto& [index, name] : others)
                if (index >= 0) StoreOtherColumn(*pRow, name, *rs.GetField(index));
            onRow(pRow);
        });
        return ok;
    }

    // Appends the rows of a complete statement (with name markers), storing
    // the columns of a list (", " between names; empty: every column of
    // the row). False on a database error.
    bool AppendRowsBySQL(const CString& strSQL, CString strColumns) {
        if (strColumns.IsEmpty()) strColumns = DefaultColumns();
        CStringArray columns;
        CStringListUtil util;
        util.SplitString(strColumns, ", ", columns, FALSE);
        return LoadRows(strSQL, &columns) >= 0;
    }

    // Hands the named column of the first record of a statement to onField
    // (nothing when no record comes back). False on a database error.
    bool ReadFirstField(const CString& strSQL, const char* pszColumn,
                        const std::function<void(const CDynamicField&)>& onField) {
        bool first = true;
        return ForEachRecord(strSQL, [&](CDynamicRecordset& rs) {
            const int index = rs.GetFieldIndex(pszColumn);
            if (first && index >= 0) onField(*rs.GetField(index));
            first = false;
        });
    }

    static void StoreValue(Row& row, const CVkColumn<Row>& col, const CDynamicField& field) {
        std::visit(
            [&](auto member) {
                auto& v = row.*member;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, CString>) v = col.untrimmed ? field.AsText() : field.AsString();
                else if constexpr (std::is_same_v<T, bool>) v = field.AsLong() != 0;
                else if constexpr (std::is_same_v<T, double>) v = field.AsDouble();
                else if constexpr (std::is_same_v<T, COleDateTime>) v = field.AsDate();
                else v = static_cast<T>(field.AsLong());
            },
            col.member);
    }

    CTypedPtrArray<CObArray, Row*> m_arrRows;
    CString m_strDSN;
    CString m_strLastError;
    // The database's text when a test of the uniqueness test failed.
    CString m_strUniquenessTestError;
    // The last Execute failed on a unique index.
    bool m_bLastErrorDuplicate = false;
    // The last error is the database's (IsLastErrorFromDatabase).
    bool m_bLastErrorFromDatabase = false;
    // The last ParentsStored found a row the rows name gone.
    bool m_bParentGone = false;
    // The last StoredRowUnchanged found its row gone, or changed.
    bool m_bRowGone = false;
    bool m_bRowChanged = false;
    CDatabase* m_pDatabase = nullptr;
    CDatabase m_database;
    int m_nDatabaseType = 0;
    bool m_bOwnDatabase = false;
    bool m_bPreparedWrites = false;
    // Rows that Add queued (SetDeferredInserts).
    bool m_bDeferredInserts = false;
    std::vector<Row> m_deferredRows;
    // A read that leaves the queued rows queued (StoredRowsOnly).
    bool m_bReadPastQueue = false;
    // Rows queued before m_deferredRows, and the row GetDeferredInsertFailedRow names.
    long m_nDeferredWritten = 0;
    long m_nDeferredFailedRow = -1;
    // Statements of the prepared writes, by their text with name markers.
    std::map<std::string, std::shared_ptr<CPreparedStatement>> m_prepared;
    // The insert and new-id statements among them, once prepared.
    CPreparedStatement* m_pPreparedInsert = nullptr;
    CPreparedStatement* m_pPreparedNewID = nullptr;
    // ColumnFacts, once read.
    mutable std::vector<CColumnFacts> m_columnFacts;
};

// A table this program only reads: the write operations are not offered.
template <class Row>
class CVkReadOnlyTable : public CVkTable<Row> {
public:
    using CVkTable<Row>::CVkTable;
    long Add(Row*) = delete;
    bool Update(Row*) = delete;
    bool Delete(long) = delete;
};

// The row of statements that fill no row class (catalog queries, checks).
class CVkNoRow : public CObject {
public:
    long GetID() const { return -1; }
    CString Validate() const { return CString(); }
    static const CVkColumns<CVkNoRow>& Columns() {
        static const CVkColumns<CVkNoRow> columns;
        return columns;
    }
};

// Runs statements of no table on a connection (borrowed, or its own), with
// the mechanism's escaping of name markers and its error texts.
class CVkStatementRunner : public CVkReadOnlyTable<CVkNoRow> {
public:
    using CVkReadOnlyTable::CVkReadOnlyTable;
    // On a connection to a database of the kind given (not the configured
    // one).
    CVkStatementRunner(CDatabase* pDatabase, int nDatabaseType) : CVkReadOnlyTable(pDatabase, BorrowOnly{}) {
        m_nDatabaseType = nDatabaseType;
    }
    using CVkTable::Execute;
    using CVkTable::ForEachRecord;
    using CVkTable::ReadFirstField;

protected:
    const char* TableName() const override { return ""; }
    const char* Noun() const override { return "rows"; }
};
