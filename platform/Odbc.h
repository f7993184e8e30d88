// The ODBC classes the data layer is written against: a connection
// (CDatabase), a forward-only result (CRecordset), the database exception
// and the variant that holds one column value.
//
// Exceptions: CDBException and CMemoryException are thrown BY POINTER,
// allocated with new, and the catcher owns them:
//
//     try { db.ExecuteSQL(sql); }
//     catch (CDBException* e) { report(e->m_strError); e->Delete(); }
//
// Delete() frees the exception. A catcher that passes the exception on
// (`throw;`) does not delete it. VkExceptionPtr (a unique_ptr whose deleter
// calls Delete) is there for code that prefers to hold it in a scope.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/CString.h"
#include "platform/OdbcApi.h"
#include "platform/OleDateTime.h"

// ---------------------------------------------------------------- exceptions

class CException {
public:
    virtual ~CException() = default;
    // Frees a thrown exception; call it once, from the catch block that
    // handled it.
    void Delete() { delete this; }
    // The message for a message box; FALSE when there is none.
    virtual BOOL GetErrorMessage(CString& text) const;

protected:
    CException() = default;
    CException(const CException&) = default;
};

// Running out of memory ("Memory Error" for the user).
class CMemoryException : public CException {
public:
    BOOL GetErrorMessage(CString& text) const override;
};

[[noreturn]] void AfxThrowMemoryException();

class CDBException : public CException {
public:
    // The diagnostics of an ODBC handle after a call returned retCode.
    // handleType is SQL_HANDLE_STMT, SQL_HANDLE_DBC or SQL_HANDLE_ENV; a null
    // handle gives a generic text for the return code.
    CDBException(SQLRETURN retCode, SQLSMALLINT handleType, SQLHANDLE handle);
    // An error found by this layer itself (no ODBC diagnostics).
    CDBException(SQLRETURN retCode, const CString& text);

    // The database's text, or kLockWaitTimeoutText for a lock wait that
    // timed out.
    BOOL GetErrorMessage(CString& text) const override;

    // The statement waited for another connection's row lock longer than
    // the connection's lock wait (MariaDB's error 1205): only that statement
    // failed, and nothing it was to write is written. Never a reason to run
    // the work again (the other writer may hold its lock as long again):
    // CDatabase::NoteError never marks its transaction lost.
    bool IsLockWaitTimeout() const;
    // What a user is told of such a wait.
    static constexpr const char* kLockWaitTimeoutText =
        "Another user or program is changing the same records. Nothing was changed.";

    // The ODBC return code of the failed call (SQL_ERROR, ...).
    SQLRETURN m_nRetCode = SQL_ERROR;
    // The messages of every diagnostic record, without the "[vendor]"
    // prefixes, one per line.
    CString m_strError;
    // "State:%s,Native:%ld,Origin:%s\n" for every diagnostic record, the
    // origin being the "[vendor][component]" prefix of its message.
    CString m_strStateNativeOrigin;
    // The SQLSTATE of the first diagnostic record ("" when none).
    CString m_strSqlState;
    // The native error code of the first diagnostic record (0 when none).
    long m_nNativeError = 0;
};

[[noreturn]] void AfxThrowDBException(SQLRETURN retCode, SQLSMALLINT handleType, SQLHANDLE handle);

struct VkExceptionDeleter {
    void operator()(CException* e) const { if (e) e->Delete(); }
};
template <typename E = CException>
using VkExceptionPtr = std::unique_ptr<E, VkExceptionDeleter>;

// ------------------------------------------------------------------ values

// A long binary value (memo and blob columns), held whole in memory.
class CLongBinary {
public:
    CLongBinary() = default;
    // The bytes; m_dwDataLength is their count.
    std::vector<unsigned char> m_data;
    DWORD m_dwDataLength = 0;

    const unsigned char* GetData() const { return m_data.data(); }
    void SetData(const void* bytes, size_t length);
};

// Kinds of a CDBVariant (m_dwType).
constexpr DWORD DBVT_NULL = 0;
constexpr DWORD DBVT_BOOL = 1;
constexpr DWORD DBVT_UCHAR = 2;
constexpr DWORD DBVT_SHORT = 3;
constexpr DWORD DBVT_LONG = 4;
constexpr DWORD DBVT_SINGLE = 5;
constexpr DWORD DBVT_DOUBLE = 6;
constexpr DWORD DBVT_DATE = 7;
constexpr DWORD DBVT_STRING = 8;
constexpr DWORD DBVT_BINARY = 9;

// One value of a kind. The date, text and binary kinds point to a value the
// variant owns; Clear frees it. Copies are deep.
class CDBVariant {
public:
    CDBVariant() { m_dblVal = 0; }
    CDBVariant(const CDBVariant& other);
    CDBVariant& operator=(const CDBVariant& other);
    virtual ~CDBVariant() { Clear(); }

    // Frees what the value points to; the kind becomes DBVT_NULL.
    void Clear();
    // Makes the variant a kind with a zero value (an allocated empty date,
    // text or binary for the pointer kinds).
    void SetType(DWORD type);

    DWORD m_dwType = DBVT_NULL;
    union {
        BOOL m_boolVal;
        unsigned char m_chVal;
        short m_iVal;
        long m_lVal;
        float m_fltVal;
        double m_dblVal;
        TIMESTAMP_STRUCT* m_pdate;
        CString* m_pstring;
        CLongBinary* m_pbinary;
    };
};

// -------------------------------------------------------------- connection

class CPreparedStatement;

// The shape of a query that is run again and again with other numbers: the
// text with "?" for each whole number compared in it (after =, <>, !=, <,
// >, <= or >=, a minus sign taken along) or listed in an IN list, and those
// numbers in order. False (nothing to share) for a statement that is not a
// SELECT, that reads "*" (its columns would change with the table), or
// that has no such number. Text between quotes, brackets or backticks is
// left alone.
bool VkQueryShape(const std::string& sql, std::string& shape, std::vector<long long>& values);

class CDatabase {
public:
    CDatabase();
    virtual ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens the data source. With connect "ODBC;" (the default) the
    // connection string is "DSN=<dsn>;" followed by whatever comes after
    // "ODBC;" in connect; an empty dsn uses connect alone. A dsn written
    // "ODBC;<name>" or "ODBC;DSN=<name>;..." is taken the same way. exclusive and
    // useCursorLib are accepted and ignored (reading is forward-only);
    // readOnly asks the driver for a read-only connection. Throws
    // CDBException* when the connection fails. Returns TRUE.
    virtual BOOL Open(LPCTSTR dsn, BOOL exclusive = FALSE, BOOL readOnly = FALSE,
                      LPCTSTR connect = "ODBC;", BOOL useCursorLib = TRUE);
    // Opens with a complete ODBC connection string ("DSN=x;UID=y" or
    // "Driver=SQLite3;Database=/path"; a leading "ODBC;" is dropped).
    // Throws CDBException* on failure.
    virtual BOOL OpenEx(LPCTSTR connectString, DWORD options = 0);
    // Closes the connection (rolls back an open transaction). Safe to call
    // when closed.
    void Close();
    BOOL IsOpen() const { return m_hdbc != SQL_NULL_HDBC; }

    // Runs a statement; a result it returns is discarded. A statement that
    // affects no rows is a success. Throws CDBException* on error. Virtual so
    // that a test can capture the statements a class writes without an
    // engine (see tests/common/CaptureDb.h).
    virtual void ExecuteSQL(LPCTSTR sql);

    // Transactions: BeginTrans switches autocommit off; CommitTrans and
    // Rollback end the transaction and switch it back on. FALSE on failure.
    // A transaction is a writer's: on SQLite it begins IMMEDIATE, taking
    // the database's write lock at once (waiting, as any writer, while
    // another connection holds it), so that what it reads cannot be
    // overtaken by another writer before it writes. A snapshot that another
    // writer overtook could never be written, and a deferred transaction
    // that read first then waited the whole busy timeout in vain.
    BOOL CanTransact() const { return m_bTransactions; }
    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();
    BOOL IsInTransaction() const { return m_bInTransaction; }
    // Keys noted in the transaction in force and forgotten when the next
    // begins: a row read under lock, which the transaction holds until it
    // ends, so that a second read would learn nothing. Outside a
    // transaction nothing is noted.
    void NoteInTransaction(const std::string& key) {
        if (m_bInTransaction) m_transactionKeys.insert(key);
    }
    bool IsNotedInTransaction(const std::string& key) const {
        return m_bInTransaction && m_transactionKeys.count(key) > 0;
    }
    // Why the last BeginTrans failed: the database's text (on SQLite, the
    // write lock that another connection held for the whole busy timeout);
    // "" when it did not fail or the database gave no text.
    const CString& GetBeginError() const { return m_strBeginError; }
    // The database ended the transaction begun last to break a deadlock
    // (or another serialization failure, SQLSTATE 40001): everything it
    // wrote is undone, and a statement after that would run outside it.
    // Such a transaction is never committed (CommitTrans fails); the work
    // can only be run again from the start (CDBTransaction::Run).
    BOOL IsTransactionLost() const { return m_bTransactionLost; }
    // The clause that makes a SELECT inside a transaction lock the rows it
    // reads against other writers until the transaction ends (" FOR
    // UPDATE" on MySQL / MariaDB); "" outside a transaction and on SQLite,
    // whose write transaction holds the whole database from its start.
    CString GetLockingReadClause() const;
    // The clause that makes a SELECT inside a transaction hold the rows it
    // reads against their delete and change by other writers, while other
    // readers that hold them so go on (" LOCK IN SHARE MODE" on MySQL /
    // MariaDB); "" where GetLockingReadClause is.
    CString GetSharedReadClause() const;
    // A lock for work that runs one at a time across the connections to
    // this database (an import as a whole), held by this connection until
    // ReleaseNamedLock or until the connection ends, however it ends, and
    // no part of a transaction: on MySQL / MariaDB a named lock of the
    // server (GET_LOCK) under pszName joined to a digest of the database's
    // name, so that two databases of one server never wait for each other.
    // Waits at most nWaitSeconds (0: not at all) while another connection
    // holds it; true when this connection holds it then, false when the
    // other held it all that while. The other kinds have nothing to lock
    // (SQLite's write transaction holds the whole database): true at once.
    // pszName is a fixed name of the caller's (letters, digits, "_"). Throws
    // CDBException* on a database error.
    bool GetNamedLock(const char* pszName, int nWaitSeconds);
    // Lets go of a lock GetNamedLock took; nothing when none is held. A
    // database error is ignored: the lock ends with the connection anyway.
    void ReleaseNamedLock(const char* pszName);

    // Keeps a database error of a statement of this connection: a
    // serialization failure inside a transaction marks it lost. The layer
    // calls it for the errors it throws.
    void NoteError(const CDBException* e);

    // "ODBC;" followed by the driver's completed connection string.
    const CString& GetConnect() const { return m_strConnect; }
    // The database (catalog) name the driver reports, or "".
    CString GetDatabaseName() const;
    // The driver's file name (SQL_DRIVER_NAME), e.g. "libsqlite3odbc.so".
    const CString& GetDriverName() const { return m_strDriverName; }
    BOOL IsSQLite() const { return m_bSQLite; }
    // A MySQL or MariaDB server (SQL_DBMS_NAME).
    BOOL IsMySQL() const { return m_bMySQL; }

    // Called with the text of every statement run on the connection (direct,
    // read or prepared) before it runs: a check of the queries a piece of
    // work sends (their plans) watches them so. An empty function: none.
    void SetStatementObserver(std::function<void(const std::string&)> observer) {
        m_statementObserver = std::move(observer);
    }
    void Observe(const std::string& sql) const {
        if (m_statementObserver) m_statementObserver(sql);
    }

    // The connection handle, for the recordsets on this connection.
    SQLHDBC m_hdbc = SQL_NULL_HDBC;

    // How long an SQLite connection waits for another connection's lock
    // before failing ("database is locked"), in milliseconds, when its data
    // source sets no Timeout of its own.
    static constexpr int kSqliteBusyTimeoutMs = 15000;
    // How long a MySQL / MariaDB connection waits for another connection's
    // row lock before the statement fails (innodb_lock_wait_timeout), in
    // seconds: the data source's Timeout (milliseconds, as for SQLite),
    // rounded up to whole seconds, or this when it sets none.
    static constexpr int kMySqlLockWaitSeconds = 15;
    // The lock wait of this MySQL / MariaDB connection in seconds, as set at
    // connect; 0 for other engines.
    int GetLockWaitSeconds() const { return m_nLockWaitSeconds; }
    // The wait of this SQLite connection for a lock, in milliseconds (the
    // driver's Timeout); 0 for other engines.
    int GetBusyTimeout() const;
    // The session sql_mode of every MySQL / MariaDB connection, whatever the
    // server's default: strict (over-long text and bad values are refused,
    // never cut or bent), backslash escapes on (MakeSQLSafe doubles them),
    // no ANSI quotes (names are quoted with backticks).
    static constexpr const char* kMySqlSessionMode = "STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION";

    // Bulk work on the connection (an import, the sample campus): the table
    // classes writing through it write with statements prepared once on the
    // connection and values bound, as CVkTable::SetPreparedWrites makes one
    // table write. Off by default.
    void SetBulkWrites(bool on) { m_bBulkWrites = on; }
    bool GetBulkWrites() const { return m_bBulkWrites; }
    // The statement of the text (no name markers) prepared on this
    // connection at the first call and kept for the next callers until the
    // connection closes, when it is freed (a holder then has an unprepared
    // statement). Throws CDBException* when the driver refuses it.
    std::shared_ptr<CPreparedStatement> GetSharedStatement(const CString& sql);

    // Queries of one shape (VkQueryShape) are prepared once on the
    // connection and run with their numbers bound; at most this many shapes
    // are kept, a new one taking the place of the one used least recently.
    // A statement that creates, alters or drops forgets them.
    static constexpr size_t kMaxSharedQueries = 256;
    // The number of shapes prepared and kept now.
    size_t GetSharedQueryCount() const { return m_queries.size(); }
    // Whether the shape of the query is prepared and kept now.
    bool IsSharedQueryKept(const CString& sql) const;

protected:
    void Connect(const CString& connectString, BOOL readOnly);
    void SetAutoCommit(bool on);
    // Runs COMMIT or ROLLBACK of an SQLite transaction; false when it failed.
    bool SqliteEndTransaction(const char* sql);
    SQLHENV m_henv = SQL_NULL_HENV;
    CString m_strConnect;
    CString m_strDriverName;
    BOOL m_bTransactions = FALSE;
    BOOL m_bInTransaction = FALSE;
    BOOL m_bTransactionLost = FALSE;
    // The keys NoteInTransaction noted in the transaction in force.
    std::unordered_set<std::string> m_transactionKeys;
    CString m_strBeginError;
    BOOL m_bSQLite = FALSE;
    BOOL m_bMySQL = FALSE;
    int m_nLockWaitSeconds = 0;
    std::function<void(const std::string&)> m_statementObserver;

private:
    friend class CRecordset;
    struct SharedQuery;
    // The prepared statement of the shape (prepared now when there is none),
    // marked in use; null when it is in use already, every kept shape is in
    // use or the driver cannot prepare it (the query then runs directly).
    std::shared_ptr<SharedQuery> TakeSharedQuery(const std::string& shape, size_t parameters);
    // Frees the idle statements; those in use are freed when let go.
    void ForgetSharedQueries(bool bClosing);
    // Forgets one statement in use (freed when let go).
    void ForgetSharedQuery(const std::shared_ptr<SharedQuery>& query);
    std::unordered_map<std::string, std::shared_ptr<SharedQuery>> m_queries;
    unsigned long long m_queryClock = 0;
    std::unordered_map<std::string, std::shared_ptr<CPreparedStatement>> m_statements;
    bool m_bBulkWrites = false;
};

// ------------------------------------------------------------- transactions

// One unit of work on a connection, all or nothing:
//
//     CDBTransaction transaction(db);
//     if (!transaction.IsActive()) return fail("no transaction");
//     ... writes ...
//     if (!ok || !transaction.Commit()) return false;   // rolled back
//
// It begins a transaction, or joins the one already open on the connection
// (a caller's larger unit of work): then Commit and Rollback leave the
// transaction to its owner, which commits or rolls back the whole when told
// of the outcome. A transaction begun here and not committed is rolled back
// when the object goes out of scope (also when an exception passes).
class CDBTransaction {
public:
    explicit CDBTransaction(CDatabase& db);
    ~CDBTransaction();
    CDBTransaction(const CDBTransaction&) = delete;
    CDBTransaction& operator=(const CDBTransaction&) = delete;

    // A transaction is in force: the one begun here or the one joined.
    // False when none could be begun (the work then runs without one, or
    // the caller gives up).
    bool IsActive() const { return m_bOwn || m_bJoined; }
    // True when this object began the transaction (and so ends it).
    bool IsOwn() const { return m_bOwn; }
    // Begun here: commits; when that fails the transaction is rolled back
    // and the result is false. Joined, or none in force: true.
    bool Commit();
    // Begun here: rolls back now. Joined: nothing; the owner rolls back.
    void Rollback();

    // The message of a transaction that could not be begun: nothing was
    // changed, and why not in the database's own words
    // (CDatabase::GetBeginError, "database is locked") where it gave any.
    CString NotBegunText() const;

    // How long Run goes on beginning a lost unit of work again, from its
    // first attempt: a deadlock among several programs at the same rows is
    // broken anew each time, and one that keeps coming back stops only
    // after this.
    static constexpr std::chrono::milliseconds kRetryBudget{5000};
    // Runs a unit of work as one transaction: attempt is called with the
    // transaction (begun, or joined) and commits it itself; it returns
    // whether the work is done. When the database ended the transaction to
    // break a deadlock (IsTransactionLost), everything is undone and, in a
    // transaction begun here, attempt runs again from the start after a
    // short random pause, for as long as the budget lasts; its last result
    // stands (with the text of the database's refusal, which attempt
    // keeps). Each attempt must begin from what the caller had before the
    // first: what a lost attempt set is undone in the database only. Inside
    // a caller's transaction attempt runs once: only the owner can begin it
    // again, and its own Run does.
    static bool Run(CDatabase& db, const std::function<bool(CDBTransaction&)>& attempt,
                    std::chrono::milliseconds budget = kRetryBudget);

private:
    CDatabase& m_db;
    bool m_bOwn = false;
    bool m_bJoined = false;
};

// ------------------------------------------------------------------ results

// The description of one result column.
struct CODBCFieldInfo {
    CString m_strName;
    SQLSMALLINT m_nSQLType = 0;
    SQLULEN m_nPrecision = 0;
    SQLSMALLINT m_nScale = 0;
    SQLSMALLINT m_nNullability = 0;
};

// Open types. Reading is forward-only whatever type is asked for.
enum : UINT {
    AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFF,
    CRecordset_dynaset = 0,
    CRecordset_snapshot = 1,
    CRecordset_dynamic = 2,
    CRecordset_forwardOnly = 3,
};

class CRecordset;

// Handed to DoFieldExchange: what the exchange is for. Only Fetch (read the
// columns of the row just fetched) exists today.
class CFieldExchange {
public:
    enum Operation { Fetch };
    CFieldExchange(Operation op, CRecordset* rs) : m_nOperation(op), m_prs(rs) {}
    Operation m_nOperation;
    CRecordset* m_prs;
};

// A forward-only result of one statement on a CDatabase. After each fetch
// DoFieldExchange is called; a subclass reads the row's columns there, in
// column order, with the GetColumn* helpers (each value is read whole
// through SQLGetData, so no text is cut at a buffer size).
class CRecordset {
public:
    explicit CRecordset(CDatabase* database = nullptr);
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs the statement and fetches the first row (through Move). Throws
    // CDBException* when the database rejects it. Returns TRUE.
    virtual BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, LPCTSTR sql = nullptr, DWORD options = 0);
    virtual void Close();
    BOOL IsOpen() const { return m_hstmt != SQL_NULL_HSTMT; }
    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsBOF() const { return m_bBOF; }

    void MoveNext() { Move(1, SQL_FETCH_NEXT); }
    // Allowed while on (or before) the first row only.
    void MoveFirst() { Move(0, SQL_FETCH_FIRST); }
    // Forward-only: fetches the next row for SQL_FETCH_NEXT (or rows rows
    // for SQL_FETCH_RELATIVE), and the first row for SQL_FETCH_FIRST while
    // on or before it. Moving past the end, backwards or to an absolute row
    // throws CDBException*.
    virtual void Move(long rows, WORD fetchType = SQL_FETCH_RELATIVE);

    short GetODBCFieldCount() const { return m_nResultCols; }
    // index is 0-based. Throws CDBException* for an index out of range.
    void GetODBCFieldInfo(short index, CODBCFieldInfo& info) const;

    // Builds and throws a CDBException* from the diagnostics of hstmt (or
    // of the connection when hstmt is null).
    [[noreturn]] virtual void ThrowDBException(SQLRETURN retCode, SQLHSTMT hstmt = SQL_NULL_HSTMT);

    CDatabase* m_pDatabase;
    SQLHSTMT m_hstmt = SQL_NULL_HSTMT;
    CString m_strSQL;
    // The number of columns the field exchange handles.
    int m_nFields = 0;

protected:
    // Called after every successful fetch. The base reads nothing.
    virtual void DoFieldExchange(CFieldExchange* /*fx*/) {}

    // Column readers for DoFieldExchange; column is 0-based and must be
    // read in increasing order within one row. Each returns FALSE when the
    // column is NULL (the value is then zero / empty) and throws
    // CDBException* on a driver error.
    BOOL GetColumnText(int column, CString& value);
    BOOL GetColumnBinary(int column, CLongBinary& value);
    BOOL GetColumnLong(int column, long& value);
    BOOL GetColumnShort(int column, short& value);
    BOOL GetColumnByte(int column, unsigned char& value);
    BOOL GetColumnBool(int column, BOOL& value);
    BOOL GetColumnSingle(int column, float& value);
    BOOL GetColumnDouble(int column, double& value);
    // A time-of-day column reads as that time on 30 December 1899.
    BOOL GetColumnTimestamp(int column, TIMESTAMP_STRUCT& value);

    BOOL m_bEOF = TRUE;
    BOOL m_bBOF = TRUE;
    short m_nResultCols = 0;
    long m_nRowsFetched = 0;

private:
    void Fetch();
    // The statement of the shape failed: it is freed at Close, not kept.
    void DropSharedQuery();
    BOOL GetColumnVarLength(int column, SQLSMALLINT cType, std::vector<unsigned char>& bytes);
    std::vector<SQLSMALLINT> m_colTypes;
    // The connection's prepared statement m_hstmt belongs to, when the query
    // runs through one.
    std::shared_ptr<CDatabase::SharedQuery> m_pSharedQuery;
};

// -------------------------------------------------------- prepared statements

// A statement prepared once on a connection and run many times with bound
// values (bulk writes): "?" marks each parameter, counted from 1.
//
//     CPreparedStatement insert(&db);
//     insert.Prepare("INSERT INTO [t] ([name], [born]) VALUES (?, ?)");
//     for (...) {
//         insert.SetText(1, name);
//         insert.SetDate(2, born);
//         insert.Execute();
//     }
//
// Values travel as values, never as SQL text: texts as UTF-8 bytes, whole
// numbers as long, doubles as binary doubles (no locale is involved), dates
// as dates. A value stays set until it is set again, so parameters that do
// not change between executions need not be set again. Errors throw
// CDBException*.
class CPreparedStatement {
public:
    explicit CPreparedStatement(CDatabase* database);
    ~CPreparedStatement();
    CPreparedStatement(const CPreparedStatement&) = delete;
    CPreparedStatement& operator=(const CPreparedStatement&) = delete;

    // Prepares the statement (a prepared one is closed first).
    void Prepare(LPCTSTR sql);
    BOOL IsPrepared() const { return m_hstmt != SQL_NULL_HSTMT; }
    const CString& GetSQL() const { return m_strSQL; }
    // Frees the statement; the connection stays open.
    void Close();

    void SetText(int parameter, const CString& value);
    void SetLong(int parameter, long value);
    void SetDouble(int parameter, double value);
    // A date and time, to the second. A date whose status is not valid is
    // NULL.
    void SetDateTime(int parameter, const COleDateTime& value);
    // The date alone (no time of day). A date whose status is not valid is
    // NULL.
    void SetDate(int parameter, const COleDateTime& value);
    void SetNull(int parameter);

    // Runs the statement with the values set; a result it returns is
    // discarded. Returns the number of rows the statement changed (-1 when
    // the driver cannot tell).
    long Execute();
    // Runs a statement that returns one value (a new id, a count): TRUE with
    // the first column of the first row as a whole number, FALSE when there
    // is no row or the value is NULL.
    BOOL ExecuteScalar(long& value);

private:
    struct Parameter {
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLULEN columnSize = 1;
        SQLSMALLINT digits = 0;
        std::string text;
        SQLBIGINT number = 0;
        double real = 0;
        TIMESTAMP_STRUCT timestamp{};
        DATE_STRUCT date{};
        SQLLEN indicator = SQL_NULL_DATA;
        // What the driver was last given for this parameter: it is bound
        // again only when the type or the buffer changes.
        SQLSMALLINT boundCType = 0;
        const void* boundBuffer = nullptr;
        SQLULEN boundColumnSize = 0;
    };
    Parameter& Slot(int parameter);
    void Run();
    [[noreturn]] void Throw(SQLRETURN rc);

    CDatabase* m_pDatabase;
    SQLHSTMT m_hstmt = SQL_NULL_HSTMT;
    CString m_strSQL;
    std::vector<Parameter> m_parameters;
};
