#include "platform/Odbc.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <thread>

#include "platform/SqliteGuard.h"

namespace {

// A benchmark hook: with VK_SQL_TRACE naming a file, every statement run
// directly (a query that opens a result, or a statement without one) is
// appended to it, one line each: "SELECT\t" or "EXEC\t" and the text with
// its line ends as blanks. Off (no cost but one test) when unset.
void TraceStatement(const char* kind, const std::string& text) {
    static FILE* trace = [] {
        const char* path = std::getenv("VK_SQL_TRACE");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    if (!trace) return;
    std::string line = text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(trace, "%s\t%s\n", kind, line.c_str());
    std::fflush(trace);
}

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

CString RetCodeText(SQLRETURN rc) {
    switch (rc) {
    case SQL_ERROR: return "SQL_ERROR";
    case SQL_INVALID_HANDLE: return "SQL_INVALID_HANDLE";
    case SQL_NO_DATA: return "SQL_NO_DATA";
    case SQL_NEED_DATA: return "SQL_NEED_DATA";
    case SQL_STILL_EXECUTING: return "SQL_STILL_EXECUTING";
    default: {
        CString s;
        s.Format("ODBC return code %d", static_cast<int>(rc));
        return s;
    }
    }
}

// Splits "[vendor][component]message" into origin and message.
void SplitOrigin(const CString& full, CString& origin, CString& message) {
    int pos = 0;
    while (pos < full.GetLength() && full[pos] == '[') {
        const int close = full.Find(']', pos);
        if (close < 0) break;
        pos = close + 1;
    }
    origin = full.Left(pos);
    message = full.Mid(pos);
}

// The value of an attribute in a connection string ("" when absent).
CString ConnectAttribute(const CString& connect, const char* name) {
    CString rest = connect;
    if (rest.Left(5).CompareNoCase("ODBC;") == 0) rest = rest.Mid(5);
    const CString key = CString(name) + "=";
    while (!rest.IsEmpty()) {
        const int semi = rest.Find(';');
        CString part = semi < 0 ? rest : rest.Left(semi);
        rest = semi < 0 ? CString() : rest.Mid(semi + 1);
        part.Trim();
        if (part.GetLength() >= key.GetLength() && part.Left(key.GetLength()).CompareNoCase(key) == 0)
            return part.Mid(key.GetLength());
    }
    return CString();
}

// The data source's own Timeout: of the connection string, else of the
// data source's entry (odbc.ini) that it names; "" when neither sets one.
CString DataSourceTimeout(const CString& connect) {
    CString timeout = ConnectAttribute(connect, "Timeout");
    const CString dsn = ConnectAttribute(connect, "DSN");
    if (timeout.IsEmpty() && !dsn.IsEmpty()) {
        char value[64] = {};
        SQLGetPrivateProfileString(dsn.GetString(), "Timeout", "", value, sizeof value, "odbc.ini");
        timeout = value;
    }
    return timeout.Trim();
}

CString InfoString(SQLHDBC hdbc, SQLUSMALLINT what) {
    char buf[512] = {};
    SQLSMALLINT len = 0;
    if (!Succeeded(SQLGetInfo(hdbc, what, buf, sizeof buf, &len))) return CString();
    return CString(buf);
}

}  // namespace

// ---------------------------------------------------------------- exceptions

BOOL CException::GetErrorMessage(CString& text) const {
    text.Empty();
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(CString& text) const {
    text = "Memory Error";
    return TRUE;
}

void AfxThrowMemoryException() { throw new CMemoryException(); }

CDBException::CDBException(SQLRETURN retCode, const CString& text) : m_nRetCode(retCode), m_strError(text) {}

CDBException::CDBException(SQLRETURN retCode, SQLSMALLINT handleType, SQLHANDLE handle) : m_nRetCode(retCode) {
    if (handle != nullptr) {
        for (SQLSMALLINT rec = 1;; ++rec) {
            SQLCHAR state[8] = {};
            SQLINTEGER native = 0;
            SQLSMALLINT len = 0;
            std::vector<SQLCHAR> msg(1024);
            SQLRETURN rc = SQLGetDiagRec(handleType, handle, rec, state, &native, msg.data(),
                                         static_cast<SQLSMALLINT>(msg.size()), &len);
            if (rc == SQL_SUCCESS_WITH_INFO && len >= static_cast<SQLSMALLINT>(msg.size())) {
                msg.resize(static_cast<size_t>(len) + 1);
                rc = SQLGetDiagRec(handleType, handle, rec, state, &native, msg.data(),
                                   static_cast<SQLSMALLINT>(msg.size()), &len);
            }
            if (!Succeeded(rc)) break;
            CString origin, message;
            SplitOrigin(CString(reinterpret_cast<const char*>(msg.data())), origin, message);
            const CString st(reinterpret_cast<const char*>(state));
            if (rec == 1) {
                m_strSqlState = st;
                m_nNativeError = static_cast<long>(native);
            }
            if (!m_strError.IsEmpty()) m_strError += "\n";
            m_strError += message;
            m_strStateNativeOrigin.AppendFormat("State:%s,Native:%ld,Origin:%s\n", st, static_cast<long>(native), origin);
        }
    }
    if (m_strError.IsEmpty()) m_strError = RetCodeText(retCode);
}

BOOL CDBException::GetErrorMessage(CString& text) const {
    text = IsLockWaitTimeout() ? CString(kLockWaitTimeoutText) : m_strError;
    return TRUE;
}

bool CDBException::IsLockWaitTimeout() const {
    // ER_LOCK_WAIT_TIMEOUT; its SQLSTATE is the general HY000.
    return m_nNativeError == 1205;
}

void AfxThrowDBException(SQLRETURN retCode, SQLSMALLINT handleType, SQLHANDLE handle) {
    throw new CDBException(retCode, handleType, handle);
}

// ------------------------------------------------------------------ values

void CLongBinary::SetData(const void* bytes, size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    m_data.assign(p, p + length);
    m_dwDataLength = static_cast<DWORD>(length);
}

CDBVariant::CDBVariant(const CDBVariant& other) {
    m_dblVal = 0;
    *this = other;
}

CDBVariant& CDBVariant::operator=(const CDBVariant& other) {
    if (this == &other) return *this;
    Clear();
    switch (other.m_dwType) {
    case DBVT_DATE: m_pdate = new TIMESTAMP_STRUCT(*other.m_pdate); break;
    case DBVT_STRING: m_pstring = new CString(*other.m_pstring); break;
    case DBVT_BINARY: m_pbinary = new CLongBinary(*other.m_pbinary); break;
    default: std::memcpy(static_cast<void*>(&m_dblVal), static_cast<const void*>(&other.m_dblVal), sizeof m_dblVal); break;
    }
    m_dwType = other.m_dwType;
    return *this;
}

void CDBVariant::Clear() {
    switch (m_dwType) {
    case DBVT_DATE: delete m_pdate; break;
    case DBVT_STRING: delete m_pstring; break;
    case DBVT_BINARY: delete m_pbinary; break;
    default: break;
    }
    m_dwType = DBVT_NULL;
    m_dblVal = 0;
}

void CDBVariant::SetType(DWORD type) {
    Clear();
    switch (type) {
    case DBVT_DATE: m_pdate = new TIMESTAMP_STRUCT{}; break;
    case DBVT_STRING: m_pstring = new CString(); break;
    case DBVT_BINARY: m_pbinary = new CLongBinary(); break;
    default: break;
    }
    m_dwType = type;
}

// -------------------------------------------------------------- connection

// ------------------------------------------------------------ shared queries

namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool VkQueryShape(const std::string& sql, std::string& shape, std::vector<long long>& values) {
    shape.clear();
    values.clear();
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (n - i < 6 || strncasecmp(sql.c_str() + i, "SELECT", 6) != 0 || (i + 6 < n && IsNamePart(sql[i + 6])))
        return false;
    // The last token outside quotes (an operator, "(", ",", a word), and for
    // each open bracket whether it opened an IN list.
    std::string last;
    std::vector<bool> inList;
    bool afterIn = false;
    auto comparison = [&] {
        return last == "=" || last == "<>" || last == "!=" || last == "<" || last == ">" || last == "<=" || last == ">=";
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // Quoted text or a quoted name, copied whole ('' and "" stay inside).
            const char close = c == '[' ? ']' : c;
            size_t j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] != close) continue;
                if (close != ']' && j + 1 < n && sql[j + 1] == close) {
                    ++j;
                    continue;
                }
                break;
            }
            if (j >= n) return false;  // unclosed: leave the statement alone
            shape.append(sql, i, j + 1 - i);
            last = "name";
            afterIn = false;
            i = j + 1;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            shape += c;
            ++i;
            continue;
        }
        if (IsNameStart(c)) {
            size_t j = i;
            while (j < n && IsNamePart(sql[j])) ++j;
            std::string word = sql.substr(i, j - i);
            shape += word;
            for (char& w : word) w = static_cast<char>(std::toupper(static_cast<unsigned char>(w)));
            afterIn = word == "IN";
            last = word;
            i = j;
            continue;
        }
        const bool listed = !inList.empty() && inList.back() && (last == "(" || last == ",");
        const bool negative = c == '-' && i + 1 < n && IsDigit(sql[i + 1]);
        if ((IsDigit(c) || negative) && (comparison() || listed)) {
            size_t j = i + (negative ? 1 : 0);
            while (j < n && IsDigit(sql[j])) ++j;
            // A whole number alone: not a decimal, an exponent or a name.
            if (j - i <= 18 && (j >= n || (sql[j] != '.' && !IsNamePart(sql[j])))) {
                values.push_back(std::strtoll(sql.c_str() + i, nullptr, 10));
                shape += '?';
                last = "?";
                afterIn = false;
                i = j;
                continue;
            }
        }
        if (c == '*' && !(last == "(" && i + 1 < n && sql[i + 1] == ')')) return false;
        if (c == '(') inList.push_back(afterIn);
        if (c == ')' && !inList.empty()) inList.pop_back();
        // Two-character operators.
        if ((c == '<' || c == '>' || c == '!') && i + 1 < n && (sql[i + 1] == '=' || (c == '<' && sql[i + 1] == '>'))) {
            last = sql.substr(i, 2);
            shape.append(sql, i, 2);
            i += 2;
        } else {
            last = std::string(1, c);
            shape += c;
            ++i;
        }
        afterIn = false;
    }
    return !values.empty();
}

// One prepared statement of a shape, its parameters bound to values.
struct CDatabase::SharedQuery {
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    std::vector<SQLBIGINT> values;
    std::vector<SQLLEN> indicators;
    bool inUse = false;
    // When it was last taken (the connection's count of queries taken).
    unsigned long long lastUse = 0;
    // Forgotten by the connection while in use: freed when let go.
    bool forgotten = false;
    // The connection is closed: the driver has freed the statement.
    bool gone = false;
};

std::shared_ptr<CDatabase::SharedQuery> CDatabase::TakeSharedQuery(const std::string& shape, size_t parameters) {
    auto it = m_queries.find(shape);
    if (it != m_queries.end()) {
        if (it->second->inUse) return nullptr;
        it->second->inUse = true;
        it->second->lastUse = ++m_queryClock;
        return it->second;
    }
    if (m_queries.size() >= kMaxSharedQueries) {
        // Full: the shape used least recently makes room, so that a run of
        // one-off shapes does not keep the busy ones from being prepared.
        auto oldest = m_queries.end();
        for (auto q = m_queries.begin(); q != m_queries.end(); ++q)
            if (!q->second->inUse && (oldest == m_queries.end() || q->second->lastUse < oldest->second->lastUse))
                oldest = q;
        if (oldest == m_queries.end()) return nullptr;
        SQLFreeHandle(SQL_HANDLE_STMT, oldest->second->hstmt);
        m_queries.erase(oldest);
    }
    auto query = std::make_shared<SharedQuery>();
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &query->hstmt))) return nullptr;
    std::string text = shape;
    bool ok = Succeeded(SQLPrepare(query->hstmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())));
    query->values.assign(parameters, 0);
    query->indicators.assign(parameters, 0);
    for (size_t p = 0; ok && p < parameters; ++p)
        ok = Succeeded(SQLBindParameter(query->hstmt, static_cast<SQLUSMALLINT>(p + 1), SQL_PARAM_INPUT, SQL_C_SBIGINT,
                                        SQL_BIGINT, 0, 0, &query->values[p], 0, &query->indicators[p]));
    if (!ok) {
        SQLFreeHandle(SQL_HANDLE_STMT, query->hstmt);
        return nullptr;
    }
    query->inUse = true;
    query->lastUse = ++m_queryClock;
    m_queries.emplace(shape, query);
    return query;
}

bool CDatabase::IsSharedQueryKept(const CString& sql) const {
    std::string shape;
    std::vector<long long> values;
    return VkQueryShape(sql.str(), shape, values) && m_queries.count(shape) > 0;
}

void CDatabase::ForgetSharedQuery(const std::shared_ptr<SharedQuery>& query) {
    for (auto it = m_queries.begin(); it != m_queries.end(); ++it)
        if (it->second == query) {
            query->forgotten = true;  // in use: freed when let go
            m_queries.erase(it);
            return;
        }
}

void CDatabase::ForgetSharedQueries(bool bClosing) {
    for (auto& [shape, query] : m_queries) {
        if (!query->inUse) SQLFreeHandle(SQL_HANDLE_STMT, query->hstmt);
        else if (bClosing) query->gone = true;
        else query->forgotten = true;
    }
    m_queries.clear();
}

std::shared_ptr<CPreparedStatement> CDatabase::GetSharedStatement(const CString& sql) {
    auto& slot = m_statements[sql.str()];
    if (!slot) {
        auto statement = std::make_shared<CPreparedStatement>(this);
        try {
            statement->Prepare(sql);
        } catch (...) {
            m_statements.erase(sql.str());
            throw;
        }
        slot = std::move(statement);
    }
    return slot;
}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() { Close(); }

BOOL CDatabase::Open(LPCTSTR dsn, BOOL /*exclusive*/, BOOL readOnly, LPCTSTR connect, BOOL /*useCursorLib*/) {
    CString rest(connect ? connect : "ODBC;");
    if (rest.Left(5).CompareNoCase("ODBC;") == 0) rest = rest.Mid(5);
    CString name(dsn ? dsn : "");
    if (name.Left(5).CompareNoCase("ODBC;") == 0) {
        // "ODBC;<dsn>" or "ODBC;DSN=...;..." passed as the data source
        name = name.Mid(5);
        if (name.Find('=') >= 0) {
            rest = name + (rest.IsEmpty() ? "" : ";") + rest;
            name.Empty();
        }
    }
    CString cs;
    if (!name.IsEmpty()) {
        cs.Format("DSN=%s;", name);
        cs += rest;
    } else {
        cs = rest;
    }
    Connect(cs, readOnly);
    return TRUE;
}

BOOL CDatabase::OpenEx(LPCTSTR connectString, DWORD /*options*/) {
    CString cs(connectString ? connectString : "");
    if (cs.Left(5).CompareNoCase("ODBC;") == 0) cs = cs.Mid(5);
    Connect(cs, FALSE);
    return TRUE;
}

void CDatabase::Connect(const CString& connectString, BOOL readOnly) {
    Close();
    InstallSqliteGuard();
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_henv);
    if (!Succeeded(rc)) {
        m_henv = SQL_NULL_HENV;
        throw new CDBException(rc, "Could not allocate the ODBC environment.");
    }
    SQLSetEnvAttr(m_henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    rc = SQLAllocHandle(SQL_HANDLE_DBC, m_henv, &m_hdbc);
    if (!Succeeded(rc)) {
        CDBException* e = new CDBException(rc, SQL_HANDLE_ENV, m_henv);
        m_hdbc = SQL_NULL_HDBC;
        Close();
        throw e;
    }
    if (readOnly)
        SQLSetConnectAttr(m_hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);

    std::vector<SQLCHAR> out(2048);
    SQLSMALLINT outLen = 0;
    std::string in = connectString.str();
    rc = SQLDriverConnect(m_hdbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, out.data(),
                          static_cast<SQLSMALLINT>(out.size()), &outLen, SQL_DRIVER_NOPROMPT);
    if (!Succeeded(rc)) {
        CDBException* e = new CDBException(rc, SQL_HANDLE_DBC, m_hdbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = SQL_NULL_HDBC;
        Close();
        throw e;
    }
    m_strConnect = "ODBC;";
    m_strConnect += reinterpret_cast<const char*>(out.data());

    m_strDriverName = InfoString(m_hdbc, SQL_DRIVER_NAME);
    CString lower(m_strDriverName);
    lower.MakeLower();
    m_bSQLite = lower.Find("sqlite") >= 0;
    CString dbms = InfoString(m_hdbc, SQL_DBMS_NAME);
    dbms.MakeLower();
    m_bMySQL = !m_bSQLite && (dbms.Find("mariadb") >= 0 || dbms.Find("mysql") >= 0);

    SQLUSMALLINT txn = SQL_TC_NONE;
    if (Succeeded(SQLGetInfo(m_hdbc, SQL_TXN_CAPABLE, &txn, sizeof txn, nullptr))) m_bTransactions = txn != SQL_TC_NONE;

    if (m_bSQLite) {
        // A writer waits for another connection's lock rather than failing
        // at once, for the data source's Timeout, or kSqliteBusyTimeoutMs
        // when it names none. The driver does the waiting: it retries a
        // busy statement until its Timeout has passed. The engine's own busy
        // handler is switched off, or each retry would wait once more (a
        // 15 s setting waited 30 s, and 100 s more with no Timeout at all).
        if (ConnectAttribute(m_strConnect, "Timeout").IsEmpty() && ConnectAttribute(connectString, "Timeout").IsEmpty()) {
            const CString withTimeout =
                connectString + (connectString.IsEmpty() || connectString.Right(1) == ";" ? "" : ";") +
                CString::Sprintf("Timeout=%d;", kSqliteBusyTimeoutMs);
            Connect(withTimeout, readOnly);
            return;
        }
        // Several connections of one process share the file: readers must
        // not block the writer.
        try {
            ExecuteSQL("PRAGMA busy_timeout=0");
            ExecuteSQL("PRAGMA journal_mode=WAL");
        } catch (CDBException* e) {
            e->Delete();  // a read-only or in-memory database keeps its mode
        }
    }
    if (m_bMySQL) {
        // The code relies on this mode (see kMySqlSessionMode); a server
        // configured otherwise must not change what a statement does.
        try {
            ExecuteSQL(CString::Sprintf("SET SESSION sql_mode = '%s'", kMySqlSessionMode));
            // A writer behind another's row lock waits as long as an SQLite
            // writer would (the server's default is 50 s), then its
            // statement fails (CDBException::IsLockWaitTimeout).
            CString timeout = DataSourceTimeout(connectString);
            if (timeout.IsEmpty()) timeout = DataSourceTimeout(m_strConnect);
            const long ms = timeout.IsEmpty() ? 0 : std::strtol(timeout.GetString(), nullptr, 10);
            m_nLockWaitSeconds = ms > 0 ? static_cast<int>((ms + 999) / 1000) : kMySqlLockWaitSeconds;
            ExecuteSQL(CString::Sprintf("SET SESSION innodb_lock_wait_timeout = %d", m_nLockWaitSeconds));
            // Every statement of a transaction reads what is committed when
            // it runs, not a snapshot taken at the transaction's first read:
            // a writer that waited for another's lock goes on with what the
            // other wrote. What it reads to write back, it locks
            // (GetLockingReadClause).
            ExecuteSQL("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
        } catch (CDBException*) {
            Close();
            throw;
        }
    }
}

void CDatabase::Close() {
    if (m_hdbc != SQL_NULL_HDBC) {
        ForgetSharedQueries(true);
        for (auto& [text, statement] : m_statements) statement->Close();
        m_statements.clear();
        if (m_bInTransaction) {
            if (m_bSQLite) SqliteEndTransaction("ROLLBACK");
            else SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_ROLLBACK);
        }
        SQLDisconnect(m_hdbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = SQL_NULL_HDBC;
    }
    if (m_henv != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_henv);
        m_henv = SQL_NULL_HENV;
    }
    m_bInTransaction = FALSE;
    m_bTransactionLost = FALSE;
    m_bTransactions = FALSE;
    m_bSQLite = FALSE;
    m_bMySQL = FALSE;
    m_nLockWaitSeconds = 0;
    m_bBulkWrites = false;
    m_strConnect.Empty();
    m_strDriverName.Empty();
}

void CDatabase::ExecuteSQL(LPCTSTR sql) {
    if (!IsOpen()) throw new CDBException(SQL_ERROR, "The database connection is not open.");
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &hstmt);
    if (!Succeeded(rc)) throw new CDBException(rc, SQL_HANDLE_DBC, m_hdbc);
    std::string text(sql ? sql : "");
    TraceStatement("EXEC", text);
    Observe(text);
    // A table made, changed or dropped: the prepared queries start afresh.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos)
        for (const char* word : {"CREATE", "ALTER", "DROP"})
            if (strncasecmp(text.c_str() + first, word, std::strlen(word)) == 0) ForgetSharedQueries(false);
    rc = SQLExecDirect(hstmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
    // Walk every result of the statement (a batch gives several); the
    // errors of a later statement of a batch show up here.
    while (Succeeded(rc)) rc = SQLMoreResults(hstmt);
    if (rc != SQL_NO_DATA) {
        CDBException* e = new CDBException(rc, SQL_HANDLE_STMT, hstmt);
        SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
        NoteError(e);
        throw e;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
}

void CDatabase::SetAutoCommit(bool on) {
    SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)), 0);
}

void CDatabase::NoteError(const CDBException* e) {
    // A lock wait that timed out failed its statement alone: the
    // transaction goes on (its owner gives up and rolls back), and is
    // never run again.
    if (!e || e->IsLockWaitTimeout()) return;
    if (m_bInTransaction && e->m_strSqlState == "40001") m_bTransactionLost = TRUE;
}

namespace {
// The server's name of a lock of the connection's database.
std::string NamedLockExpression(const char* pszName) {
    for (const char* c = pszName; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
            throw new CDBException(SQL_ERROR, "A named lock is named with letters, digits and \"_\" only.");
    return std::string("CONCAT('") + pszName + ".', MD5(DATABASE()))";
}
}  // namespace

bool CDatabase::GetNamedLock(const char* pszName, int nWaitSeconds) {
    if (!m_bMySQL) return true;
    struct Result : CRecordset {
        using CRecordset::CRecordset;
        long value = 0;
        BOOL got = FALSE;
        void DoFieldExchange(CFieldExchange*) override { got = GetColumnLong(0, value); }
    } rs(this);
    rs.Open(AFX_DB_USE_DEFAULT_TYPE, ("SELECT GET_LOCK(" + NamedLockExpression(pszName) + ", " +
                                      std::to_string(std::max(nWaitSeconds, 0)) + ")")
                                         .c_str());
    // NULL: the wait ended otherwise (the connection was killed).
    if (rs.IsEOF() || !rs.got) throw new CDBException(SQL_ERROR, "The database could not take the named lock.");
    return rs.value == 1;
}

void CDatabase::ReleaseNamedLock(const char* pszName) {
    if (!m_bMySQL || !IsOpen()) return;
    try {
        ExecuteSQL(("DO RELEASE_LOCK(" + NamedLockExpression(pszName) + ")").c_str());
    } catch (CDBException* e) {
        e->Delete();
    }
}

CString CDatabase::GetLockingReadClause() const {
    return m_bInTransaction && m_bMySQL ? CString(" FOR UPDATE") : CString();
}

CString CDatabase::GetSharedReadClause() const {
    return m_bInTransaction && m_bMySQL ? CString(" LOCK IN SHARE MODE") : CString();
}

bool CDatabase::SqliteEndTransaction(const char* sql) {
    // The transaction is the engine's own (autocommit stays on in the
    // driver): it ends with a statement.
    try {
        ExecuteSQL(sql);
        return true;
    } catch (CDBException* e) {
        e->Delete();
        return false;
    }
}

BOOL CDatabase::BeginTrans() {
    if (m_bInTransaction) return FALSE;
    m_bTransactionLost = FALSE;
    m_transactionKeys.clear();
    m_strBeginError.Empty();
    if (!IsOpen() || !m_bTransactions) return FALSE;
    if (m_bSQLite) {
        // The driver would begin a deferred transaction at the first
        // statement; the engine's own, begun here, takes the write lock now.
        try {
            ExecuteSQL("BEGIN IMMEDIATE");
        } catch (CDBException* e) {
            m_strBeginError = e->m_strError;
            e->Delete();
            return FALSE;
        }
        m_bInTransaction = TRUE;
        return TRUE;
    }
    const SQLRETURN rc = SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)), 0);
    if (!Succeeded(rc)) return FALSE;
    m_bInTransaction = TRUE;
    return TRUE;
}

BOOL CDatabase::CommitTrans() {
    if (!IsOpen() || !m_bInTransaction) return FALSE;
    // Ended by the database: what came after would be committed alone.
    if (m_bTransactionLost) return FALSE;
    if (m_bSQLite) {
        if (!SqliteEndTransaction("COMMIT")) return FALSE;  // still open: the caller rolls back
        m_bInTransaction = FALSE;
        return TRUE;
    }
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_COMMIT);
    if (!Succeeded(rc)) return FALSE;  // still in the transaction: the caller rolls back
    SetAutoCommit(true);
    m_bInTransaction = FALSE;
    return TRUE;
}

BOOL CDatabase::Rollback() {
    if (!IsOpen() || !m_bInTransaction) return FALSE;
    if (m_bSQLite) {
        m_bInTransaction = FALSE;
        return SqliteEndTransaction("ROLLBACK") ? TRUE : FALSE;
    }
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_ROLLBACK);
    SetAutoCommit(true);
    m_bInTransaction = FALSE;
    return Succeeded(rc) ? TRUE : FALSE;
}

// ------------------------------------------------------------- transactions

CDBTransaction::CDBTransaction(CDatabase& db) : m_db(db) {
    if (m_db.IsInTransaction()) m_bJoined = true;
    else m_bOwn = m_db.CanTransact() && m_db.BeginTrans();
}

CDBTransaction::~CDBTransaction() { Rollback(); }

bool CDBTransaction::Commit() {
    if (!m_bOwn) return true;
    m_bOwn = false;
    if (m_db.CommitTrans()) return true;
    m_db.Rollback();
    return false;
}

void CDBTransaction::Rollback() {
    if (!m_bOwn) return;
    m_bOwn = false;
    m_db.Rollback();
}

CString CDBTransaction::NotBegunText() const {
    CString text = "No transaction could be started. Nothing was changed.";
    if (!m_db.GetBeginError().IsEmpty()) text += "\r\n" + m_db.GetBeginError();
    return text;
}

bool CDBTransaction::Run(CDatabase& db, const std::function<bool(CDBTransaction&)>& attempt,
                         std::chrono::milliseconds budget) {
    const auto start = std::chrono::steady_clock::now();
    static thread_local std::minstd_rand random(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int n = 1;; ++n) {
        bool done = false, lost = false;
        {
            CDBTransaction transaction(db);
            done = attempt(transaction);
            // Begun here and lost: undone whole (rolled back as the object
            // goes), and tried again. A joined one is its owner's to retry.
            lost = !transaction.m_bJoined && db.IsTransactionLost();
        }
        if (!lost) return done;
        // The other transaction of the deadlock goes on meanwhile: a pause
        // of a random few milliseconds (longer at each attempt, up to a
        // tenth of a second) keeps the two from meeting at the same rows
        // again at once.
        const auto pause = std::chrono::milliseconds(1 + random() % std::min(10 * n, 100));
        if (std::chrono::steady_clock::now() + pause - start >= budget) return false;
        std::this_thread::sleep_for(pause);
    }
}

int CDatabase::GetBusyTimeout() const {
    if (!IsOpen() || !m_bSQLite) return 0;
    return atoi(ConnectAttribute(m_strConnect, "Timeout").GetString());
}

CString CDatabase::GetDatabaseName() const {
    if (!IsOpen()) return CString();
    return InfoString(m_hdbc, SQL_DATABASE_NAME);
}

// ------------------------------------------------------------------ results

CRecordset::CRecordset(CDatabase* database) : m_pDatabase(database) {}

CRecordset::~CRecordset() { Close(); }

BOOL CRecordset::Open(UINT /*openType*/, LPCTSTR sql, DWORD /*options*/) {
    Close();
    if (sql) m_strSQL = sql;
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        throw new CDBException(SQL_ERROR, "The database connection is not open.");
    std::string text = m_strSQL.str();
    TraceStatement("SELECT", text);
    m_pDatabase->Observe(text);
    // A query of a shape run before goes through the connection's prepared
    // statement of that shape, with its numbers bound.
    std::string shape;
    std::vector<long long> values;
    if (VkQueryShape(text, shape, values)) m_pSharedQuery = m_pDatabase->TakeSharedQuery(shape, values.size());
    SQLRETURN rc;
    if (m_pSharedQuery) {
        m_hstmt = m_pSharedQuery->hstmt;
        for (size_t p = 0; p < values.size(); ++p) m_pSharedQuery->values[p] = static_cast<SQLBIGINT>(values[p]);
        rc = SQLExecute(m_hstmt);
    } else {
        rc = SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &m_hstmt);
        if (!Succeeded(rc)) {
            m_hstmt = SQL_NULL_HSTMT;
            ThrowDBException(rc);
        }
        rc = SQLExecDirect(m_hstmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
    }
    if (!Succeeded(rc) && rc != SQL_NO_DATA) {
        // Read the diagnostics before the statement handle goes.
        CDBException* e = new CDBException(rc, SQL_HANDLE_STMT, m_hstmt);
        DropSharedQuery();
        Close();
        m_pDatabase->NoteError(e);
        throw e;
    }
    SQLSMALLINT cols = 0;
    if (rc != SQL_NO_DATA) SQLNumResultCols(m_hstmt, &cols);
    m_nResultCols = cols;
    m_colTypes.assign(static_cast<size_t>(cols), 0);
    for (SQLSMALLINT i = 0; i < cols; ++i) {
        SQLCHAR name[2] = {};
        SQLSMALLINT nameLen = 0, type = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(m_hstmt, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name, &nameLen, &type, &size, &scale, &nullable);
        m_colTypes[static_cast<size_t>(i)] = type;
    }
    m_bBOF = TRUE;
    m_bEOF = FALSE;
    if (cols == 0) {
        m_bEOF = TRUE;  // a statement without a result: no rows
        return TRUE;
    }
    try {
        Move(1, SQL_FETCH_NEXT);
    } catch (...) {
        Close();
        throw;
    }
    if (!m_bEOF) m_bBOF = FALSE;
    return TRUE;
}

void CRecordset::DropSharedQuery() {
    // A statement the database broke off (a deadlock while its rows were
    // coming) is not run again: the MariaDB driver then waited forever for
    // the rest of the broken result. The next query of its shape prepares
    // a statement of its own.
    if (m_pSharedQuery && !m_pSharedQuery->gone && !m_pSharedQuery->forgotten)
        m_pDatabase->ForgetSharedQuery(m_pSharedQuery);
}

void CRecordset::Close() {
    if (m_pSharedQuery) {
        // The connection's statement stays prepared for the next query of
        // its shape; only its result is closed.
        if (!m_pSharedQuery->gone) {
            if (m_pSharedQuery->forgotten) SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
            else SQLFreeStmt(m_hstmt, SQL_CLOSE);
        }
        m_pSharedQuery->inUse = false;
        m_pSharedQuery.reset();
        m_hstmt = SQL_NULL_HSTMT;
    } else if (m_hstmt != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = SQL_NULL_HSTMT;
    }
    m_bEOF = TRUE;
    m_bBOF = TRUE;
    m_nResultCols = 0;
    m_nRowsFetched = 0;
    m_colTypes.clear();
}

void CRecordset::Move(long rows, WORD fetchType) {
    if (!IsOpen()) throw new CDBException(SQL_ERROR, "The recordset is not open.");
    const bool beforeFirst = m_bBOF && !m_bEOF;
    long count = 0;
    if (fetchType == SQL_FETCH_NEXT) count = 1;
    else if (fetchType == SQL_FETCH_RELATIVE && rows >= 0) count = rows;
    else if (fetchType == SQL_FETCH_FIRST && beforeFirst) count = 1;
    else if (fetchType == SQL_FETCH_FIRST && m_nRowsFetched == 1 && !m_bEOF) count = 0;  // already there
    else throw new CDBException(SQL_ERROR, "This recordset reads forward only.");
    if (count > 0 && m_bEOF)
        throw new CDBException(SQL_NO_DATA, "Attempt to scroll past end or before beginning of data.");
    for (long i = 0; i < count && !m_bEOF; ++i) Fetch();
    if (!m_bEOF) m_bBOF = FALSE;
}

void CRecordset::Fetch() {
    const SQLRETURN rc = SQLFetch(m_hstmt);
    if (rc == SQL_NO_DATA) {
        m_bEOF = TRUE;
        return;
    }
    if (!Succeeded(rc)) {
        DropSharedQuery();
        ThrowDBException(rc, m_hstmt);
    }
    ++m_nRowsFetched;
    CFieldExchange fx(CFieldExchange::Fetch, this);
    DoFieldExchange(&fx);
}

void CRecordset::GetODBCFieldInfo(short index, CODBCFieldInfo& info) const {
    if (!IsOpen() || index < 0 || index >= m_nResultCols)
        throw new CDBException(SQL_ERROR, "Invalid column index.");
    SQLCHAR name[512] = {};
    SQLSMALLINT nameLen = 0, type = 0, scale = 0, nullable = 0;
    SQLULEN size = 0;
    const SQLRETURN rc = SQLDescribeCol(m_hstmt, static_cast<SQLUSMALLINT>(index + 1), name, sizeof name, &nameLen,
                                        &type, &size, &scale, &nullable);
    if (!Succeeded(rc)) throw new CDBException(rc, SQL_HANDLE_STMT, m_hstmt);
    info.m_strName = reinterpret_cast<const char*>(name);
    info.m_nSQLType = type;
    info.m_nPrecision = size;
    info.m_nScale = scale;
    info.m_nNullability = nullable;
}

void CRecordset::ThrowDBException(SQLRETURN retCode, SQLHSTMT hstmt) {
    CDBException* e;
    if (hstmt != SQL_NULL_HSTMT) e = new CDBException(retCode, SQL_HANDLE_STMT, hstmt);
    else if (m_pDatabase && m_pDatabase->IsOpen()) e = new CDBException(retCode, SQL_HANDLE_DBC, m_pDatabase->m_hdbc);
    else e = new CDBException(retCode, static_cast<SQLSMALLINT>(SQL_HANDLE_STMT), nullptr);
    if (m_pDatabase) m_pDatabase->NoteError(e);
    throw e;
}

BOOL CRecordset::GetColumnVarLength(int column, SQLSMALLINT cType, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // Character data ends in a terminating zero in each piece; binary data
    // does not.
    const size_t term = cType == SQL_C_CHAR ? 1 : 0;
    unsigned char chunk[4096];
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc =
            SQLGetData(m_hstmt, static_cast<SQLUSMALLINT>(column + 1), cType, chunk, sizeof chunk, &ind);
        if (rc == SQL_NO_DATA) break;
        if (!Succeeded(rc)) ThrowDBException(rc, m_hstmt);
        if (ind == SQL_NULL_DATA) return FALSE;
        size_t got;
        if (ind == SQL_NO_TOTAL || static_cast<size_t>(ind) + term > sizeof chunk) got = sizeof chunk - term;
        else got = static_cast<size_t>(ind);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (rc == SQL_SUCCESS) break;
        // SQL_SUCCESS_WITH_INFO: more to come when the piece was full.
        if (got < sizeof chunk - term) break;
    }
    return TRUE;
}

BOOL CRecordset::GetColumnText(int column, CString& value) {
    std::vector<unsigned char> bytes;
    const BOOL notNull = GetColumnVarLength(column, SQL_C_CHAR, bytes);
    value = CString(std::string(bytes.begin(), bytes.end()));
    return notNull;
}

BOOL CRecordset::GetColumnBinary(int column, CLongBinary& value) {
    std::vector<unsigned char> bytes;
    const BOOL notNull = GetColumnVarLength(column, SQL_C_BINARY, bytes);
    value.m_dwDataLength = static_cast<DWORD>(bytes.size());
    value.m_data = std::move(bytes);
    return notNull;
}

namespace {
template <typename T>
BOOL GetFixed(CRecordset* rs, SQLHSTMT hstmt, int column, SQLSMALLINT cType, T& value) {
    SQLLEN ind = 0;
    value = T{};
    const SQLRETURN rc = SQLGetData(hstmt, static_cast<SQLUSMALLINT>(column + 1), cType, &value, sizeof value, &ind);
    if (!Succeeded(rc)) rs->ThrowDBException(rc, hstmt);
    if (ind == SQL_NULL_DATA) {
        value = T{};
        return FALSE;
    }
    return TRUE;
}
}  // namespace

BOOL CRecordset::GetColumnLong(int column, long& value) {
    SQLINTEGER v = 0;
    const BOOL r = GetFixed(this, m_hstmt, column, SQL_C_SLONG, v);
    value = v;
    return r;
}

BOOL CRecordset::GetColumnShort(int column, short& value) {
    SQLSMALLINT v = 0;
    const BOOL r = GetFixed(this, m_hstmt, column, SQL_C_SSHORT, v);
    value = v;
    return r;
}

BOOL CRecordset::GetColumnByte(int column, unsigned char& value) {
    return GetFixed(this, m_hstmt, column, SQL_C_UTINYINT, value);
}

BOOL CRecordset::GetColumnBool(int column, BOOL& value) {
    unsigned char v = 0;
    const BOOL r = GetFixed(this, m_hstmt, column, SQL_C_BIT, v);
    value = v ? TRUE : FALSE;
    return r;
}

BOOL CRecordset::GetColumnSingle(int column, float& value) {
    return GetFixed(this, m_hstmt, column, SQL_C_FLOAT, value);
}

BOOL CRecordset::GetColumnDouble(int column, double& value) {
    return GetFixed(this, m_hstmt, column, SQL_C_DOUBLE, value);
}

BOOL CRecordset::GetColumnTimestamp(int column, TIMESTAMP_STRUCT& value) {
    const SQLSMALLINT type =
        (column >= 0 && static_cast<size_t>(column) < m_colTypes.size()) ? m_colTypes[static_cast<size_t>(column)] : 0;
    if (type == SQL_TYPE_TIME || type == SQL_TIME) {
        TIME_STRUCT t{};
        const BOOL r = GetFixed(this, m_hstmt, column, SQL_C_TYPE_TIME, t);
        value = TIMESTAMP_STRUCT{};
        if (r) {
            value.year = 1899;
            value.month = 12;
            value.day = 30;
            value.hour = t.hour;
            value.minute = t.minute;
            value.second = t.second;
        }
        return r;
    }
    return GetFixed(this, m_hstmt, column, SQL_C_TYPE_TIMESTAMP, value);
}

// -------------------------------------------------------- prepared statements

CPreparedStatement::CPreparedStatement(CDatabase* database) : m_pDatabase(database) {}

CPreparedStatement::~CPreparedStatement() { Close(); }

void CPreparedStatement::Close() {
    if (m_hstmt != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = SQL_NULL_HSTMT;
    }
    m_parameters.clear();
}

void CPreparedStatement::Throw(SQLRETURN rc) {
    CDBException* e = m_hstmt != SQL_NULL_HSTMT ? new CDBException(rc, SQL_HANDLE_STMT, m_hstmt)
                                                : new CDBException(rc, SQL_HANDLE_DBC, m_pDatabase->m_hdbc);
    m_pDatabase->NoteError(e);
    throw e;
}

void CPreparedStatement::Prepare(LPCTSTR sql) {
    Close();
    m_strSQL = sql ? sql : "";
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        throw new CDBException(SQL_ERROR, "The database connection is not open.");
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &m_hstmt);
    if (!Succeeded(rc)) {
        m_hstmt = SQL_NULL_HSTMT;
        Throw(rc);
    }
    std::string text = m_strSQL.str();
    m_pDatabase->Observe(text);
    rc = SQLPrepare(m_hstmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
    if (!Succeeded(rc)) {
        CDBException* e = new CDBException(rc, SQL_HANDLE_STMT, m_hstmt);
        Close();
        throw e;
    }
}

CPreparedStatement::Parameter& CPreparedStatement::Slot(int parameter) {
    if (parameter < 1) throw new CDBException(SQL_ERROR, "Parameters are counted from 1.");
    if (static_cast<size_t>(parameter) > m_parameters.size()) m_parameters.resize(static_cast<size_t>(parameter));
    return m_parameters[static_cast<size_t>(parameter) - 1];
}

void CPreparedStatement::SetText(int parameter, const CString& value) {
    Parameter& p = Slot(parameter);
    p.cType = SQL_C_CHAR;
    p.text = value.str();
    // Long texts go as long text, so that no driver cuts them to a
    // VARCHAR's size.
    p.sqlType = p.text.size() > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
    p.columnSize = p.text.capacity() > 0 ? p.text.capacity() : 1;
    p.indicator = static_cast<SQLLEN>(p.text.size());
}

void CPreparedStatement::SetLong(int parameter, long value) {
    Parameter& p = Slot(parameter);
    p.cType = SQL_C_SBIGINT;
    p.sqlType = SQL_BIGINT;
    p.columnSize = 19;
    p.number = value;
    p.indicator = 0;
}

void CPreparedStatement::SetDouble(int parameter, double value) {
    Parameter& p = Slot(parameter);
    p.cType = SQL_C_DOUBLE;
    p.sqlType = SQL_DOUBLE;
    p.columnSize = 15;
    p.real = value;
    p.indicator = 0;
}

void CPreparedStatement::SetDateTime(int parameter, const COleDateTime& value) {
    if (value.GetStatus() != COleDateTime::valid) {
        SetNull(parameter);
        return;
    }
    if (m_pDatabase->IsSQLite()) {
        // SQLite keeps dates as text: the driver would add a fraction of a
        // second, and the stored text would no longer equal the literals
        // the same values are written as elsewhere.
        SetText(parameter, value.Format("%Y-%m-%d %H:%M:%S"));
        return;
    }
    Parameter& p = Slot(parameter);
    p.cType = SQL_C_TYPE_TIMESTAMP;
    p.sqlType = SQL_TYPE_TIMESTAMP;
    p.columnSize = 19;
    p.timestamp = TIMESTAMP_STRUCT{};
    p.timestamp.year = static_cast<SQLSMALLINT>(value.GetYear());
    p.timestamp.month = static_cast<SQLUSMALLINT>(value.GetMonth());
    p.timestamp.day = static_cast<SQLUSMALLINT>(value.GetDay());
    p.timestamp.hour = static_cast<SQLUSMALLINT>(value.GetHour());
    p.timestamp.minute = static_cast<SQLUSMALLINT>(value.GetMinute());
    p.timestamp.second = static_cast<SQLUSMALLINT>(value.GetSecond());
    p.indicator = 0;
}

void CPreparedStatement::SetDate(int parameter, const COleDateTime& value) {
    if (value.GetStatus() != COleDateTime::valid) {
        SetNull(parameter);
        return;
    }
    Parameter& p = Slot(parameter);
    p.cType = SQL_C_TYPE_DATE;
    p.sqlType = SQL_TYPE_DATE;
    p.columnSize = 10;
    p.date.year = static_cast<SQLSMALLINT>(value.GetYear());
    p.date.month = static_cast<SQLUSMALLINT>(value.GetMonth());
    p.date.day = static_cast<SQLUSMALLINT>(value.GetDay());
    p.indicator = 0;
}

void CPreparedStatement::SetNull(int parameter) { Slot(parameter).indicator = SQL_NULL_DATA; }

void CPreparedStatement::Run() {
    if (!IsPrepared()) throw new CDBException(SQL_ERROR, "The statement is not prepared.");
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        Parameter& p = m_parameters[i];
        void* buffer = nullptr;
        SQLLEN bufferLength = 0;
        switch (p.cType) {
        case SQL_C_SBIGINT: buffer = &p.number; bufferLength = sizeof p.number; break;
        case SQL_C_DOUBLE: buffer = &p.real; bufferLength = sizeof p.real; break;
        case SQL_C_TYPE_TIMESTAMP: buffer = &p.timestamp; bufferLength = sizeof p.timestamp; break;
        case SQL_C_TYPE_DATE: buffer = &p.date; bufferLength = sizeof p.date; break;
        default: buffer = p.text.data(); bufferLength = static_cast<SQLLEN>(p.text.size()); break;
        }
        if (p.boundCType == p.cType && p.boundBuffer == buffer && p.boundColumnSize == p.columnSize) continue;
        const SQLRETURN rc = SQLBindParameter(m_hstmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, p.cType,
                                              p.sqlType, p.columnSize, p.digits, buffer, bufferLength, &p.indicator);
        if (!Succeeded(rc)) Throw(rc);
        p.boundCType = p.cType;
        p.boundBuffer = buffer;
        p.boundColumnSize = p.columnSize;
    }
    const SQLRETURN rc = SQLExecute(m_hstmt);
    if (!Succeeded(rc) && rc != SQL_NO_DATA) {
        CDBException* e = new CDBException(rc, SQL_HANDLE_STMT, m_hstmt);
        SQLFreeStmt(m_hstmt, SQL_CLOSE);
        m_pDatabase->NoteError(e);
        throw e;
    }
}

long CPreparedStatement::Execute() {
    Run();
    SQLLEN rows = -1;
    if (!Succeeded(SQLRowCount(m_hstmt, &rows))) rows = -1;
    // Only a result needs closing; closing a statement without one makes
    // some drivers (SQLite's) compile it again at the next execution.
    SQLSMALLINT columns = 0;
    if (Succeeded(SQLNumResultCols(m_hstmt, &columns)) && columns > 0) SQLFreeStmt(m_hstmt, SQL_CLOSE);
    return static_cast<long>(rows);
}

BOOL CPreparedStatement::ExecuteScalar(long& value) {
    Run();
    value = 0;
    BOOL found = FALSE;
    SQLRETURN rc = SQLFetch(m_hstmt);
    if (Succeeded(rc)) {
        SQLINTEGER v = 0;
        SQLLEN ind = 0;
        rc = SQLGetData(m_hstmt, 1, SQL_C_SLONG, &v, sizeof v, &ind);
        if (!Succeeded(rc)) {
            CDBException* e = new CDBException(rc, SQL_HANDLE_STMT, m_hstmt);
            SQLFreeStmt(m_hstmt, SQL_CLOSE);
            m_pDatabase->NoteError(e);
            throw e;
        }
        if (ind != SQL_NULL_DATA) {
            value = v;
            found = TRUE;
        }
    } else if (rc != SQL_NO_DATA) {
        CDBException* e = new CDBException(rc, SQL_HANDLE_STMT, m_hstmt);
        SQLFreeStmt(m_hstmt, SQL_CLOSE);
        m_pDatabase->NoteError(e);
        throw e;
    }
    SQLFreeStmt(m_hstmt, SQL_CLOSE);
    return found;
}

#if defined(__SANITIZE_ADDRESS__)
// The MariaDB ODBC driver (Connector/ODBC 3.1) keeps 1 KB per connection
// that it never frees; that is the driver's, not ours, so leak checking in
// sanitized builds ignores it. Weak, so that a program can give its own list.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    return "leak:libmaodbc.so\n";
}
#endif
