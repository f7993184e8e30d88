/*
 * Reads the data source and database kind from vkdb.ini and writes names, text and dates in the
 * SQL of that kind. The settings live in process-wide globals that the getters fill at the first
 * call and answer from afterwards, until ResetCachedConfiguration or UseDatabase changes them.
 * Statement templates carry the markers |s| and |e|, which SQLColumnEscape turns into the name
 * quotes of the kind just before a statement is sent. It tells names from values by the single
 * quotes, so text must already stand in its quoted, SQL-safe form by then.
 */
#include "dbcore/VkSqlDialect.h"

#include <string>

#include "platform/Notice.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

namespace {
CString g_strDSN;      // empty until first read
// Zero cannot mark the kind as unread, because it is VK_DB_ACCESS.
int g_nDatabaseType = -1;  // -1 until first read
CString g_strMemberDSN;
int g_nMemberDatabaseType = -1;

CString ConfigurationPath() { return GetProgramFolder() + "/vkdb.ini"; }

// A missing key comes back as "DEFAULT" and a key without a value as an empty text, so a getter
// with a fallback tests for both.
CString ReadConfiguration(const char* section, const char* key) {
    CString value;
    char* buf = value.GetBuffer(1024);
    GetPrivateProfileString(section, key, "DEFAULT", buf, 1024, ConfigurationPath());
    // Sets the string's length from the terminating zero that was written into the buffer; before
    // this the string's length is not valid.
    value.ReleaseBuffer();
    return value;
}

// Not a date that can be written: null, invalid, or a value outside the
// range of dates (which would format as "Invalid DateTime").
bool IsNoDate(const COleDateTime& dt) { return dt.GetStatus() != COleDateTime::valid || dt.GetYear() < 0; }

// A date counts as empty when it is no date or falls on the zero date.
bool IsEmptyDate(const COleDateTime& dt) {
    // Tested first, because the day number below means something only for a valid date.
    if (IsNoDate(dt)) return true;
    // Days from the zero date: a date two days or more away is never on it.
    if (dt.m_dt >= 2 || dt.m_dt <= -2) return false;
    // Only the calendar day counts: 0.75 is 18:00 on the zero date and therefore empty, while 1.25
    // is 06:00 on the day after it and is not.
    return dt.Format("%m/%d/%Y") == "12/30/1899";
}

// The kind a "driver" text of vkdb.ini names; any other text is 0.
int KindOfDriver(const CString& driver) {
    // The match is exact, case included: "mysql" gives VK_DB_ACCESS, and so does the "DEFAULT" of
    // a missing key.
    if (driver == "SQLServer") return VK_DB_SQLSERVER;
    if (driver == "MySQL") return VK_DB_MYSQL;
    if (driver == "SQLite") return VK_DB_SQLITE;
    return VK_DB_ACCESS;
}

}  // namespace

// Puts all four values back to their unread marks, so the next getter reads vkdb.ini again. A
// table object built earlier keeps the data source and kind it copied in its constructor.
void CVkSqlDialect::ResetCachedConfiguration() {
    g_strDSN.Empty();
    g_nDatabaseType = -1;
    g_strMemberDSN.Empty();
    g_nMemberDatabaseType = -1;
}

// Fills the cache ahead of the getters, so they do not go to the file. Call it before the first
// table is built. The member database keeps its own settings, and an empty name or a kind of -1
// still counts as unread.
void CVkSqlDialect::UseDatabase(const CString& strDSN, int nDatabaseType) {
    g_strDSN = strDSN;
    g_nDatabaseType = nDatabaseType;
}

CString CVkSqlDialect::GetDatabaseDSN() {
    if (!g_strDSN.IsEmpty()) return g_strDSN;
    g_strDSN = ReadConfiguration("database", "dsn");
    // The text "DEFAULT" is cached like a name, so the message is shown once and not at every
    // later call.
    if (g_strDSN == "DEFAULT") AfxMessageBox("Improper database configuration. See vkdb.ini", MB_OK);
    return g_strDSN;
}

int CVkSqlDialect::GetDatabaseType() {
    if (g_nDatabaseType != -1) return g_nDatabaseType;
    g_nDatabaseType = KindOfDriver(ReadConfiguration("Database", "driver"));
    return g_nDatabaseType;
}

CString CVkSqlDialect::GetMemberDatabaseDSN() {
    if (!g_strMemberDSN.IsEmpty()) return g_strMemberDSN;
    g_strMemberDSN = ReadConfiguration("database", "member_dsn");
    // The fallback goes into the cache as well, so after the first call the value is not empty and
    // the file is not read again.
    if (g_strMemberDSN == "DEFAULT" || g_strMemberDSN.IsEmpty()) g_strMemberDSN = "VkMain";
    return g_strMemberDSN;
}

int CVkSqlDialect::GetMemberDatabaseType() {
    if (g_nMemberDatabaseType != -1) return g_nMemberDatabaseType;
    const CString driver = ReadConfiguration("database", "member_driver");
    // "DEFAULT" and the empty text are caught here because KindOfDriver would turn them into
    // VK_DB_ACCESS.
    g_nMemberDatabaseType = driver == "DEFAULT" || driver.IsEmpty() ? VK_DB_SQLITE : KindOfDriver(driver);
    return g_nMemberDatabaseType;
}

CString CVkSqlDialect::GetTableListSQL(int nDatabaseType, const CString& strLike) {
    switch (nDatabaseType) {
    case VK_DB_SQLITE:
        return "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '" + strLike + "'";
    case VK_DB_MYSQL:
        // information_schema covers the whole server; DATABASE() confines the list to the
        // connected database.
        return "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() AND table_name LIKE '" +
               strLike + "'";
    case VK_DB_SQLSERVER: return "SELECT name FROM sys.tables WHERE name LIKE '" + strLike + "'";
    default: return "SELECT Name FROM MSysObjects WHERE Type = 1 AND Name LIKE '" + strLike + "'";
    }
}

// These functions answer for the connection that asks, so the query must run on the connection of
// the INSERT and before the next insert there.
CString CVkSqlDialect::GetNewIDSQLString(int nDatabaseType) {
    switch (nDatabaseType) {
    case VK_DB_MYSQL: return "SELECT LAST_INSERT_ID() AS new_id";
    case VK_DB_SQLITE: return "SELECT last_insert_rowid() AS new_id";
    default: return "SELECT @@IDENTITY AS new_id";
    }
}

// Columns a and b with nRows 2 give the names "|s|a|e|, |s|b|e|" and the values "(?, ?), (?, ?)".
// An nRows below 1 still writes one row.
CString CVkSqlDialect::GetPreparedInsertSQL(const CString& strTable, const std::vector<CString>& columns,
                                            int nDatabaseType, int nRows) {
    CString names, marks;
    for (const CString& column : columns) {
        names += (names.IsEmpty() ? "|s|" : ", |s|") + column + "|e|";
        marks += marks.IsEmpty() ? "?" : ", ?";
    }
    CString rows = "(" + marks + ")";
    for (int i = 1; i < nRows; ++i) rows += ", (" + marks + ")";
    const CString insert = CString::Sprintf("INSERT INTO |s|%s|e| (%s) VALUES %s", strTable, names, rows);
    return nDatabaseType == VK_DB_SQLITE ? "WITH |s|one_row|e| AS (SELECT 1) " + insert : insert;
}

// With two columns, parameters 1 and 2 are the values and 3 is the id, the order in which
// UpdateRowPrepared binds them. The list needs at least one column, or SET would have nothing
// behind it.
CString CVkSqlDialect::GetPreparedUpdateSQL(const CString& strTable, const std::vector<CString>& columns,
                                            int nDatabaseType) {
    CString sets;
    for (const CString& column : columns) sets += (sets.IsEmpty() ? "|s|" : ", |s|") + column + "|e| = ?";
    const CString update = CString::Sprintf("UPDATE |s|%s|e| SET %s WHERE |s|id|e| = ?", strTable, sets);
    return nDatabaseType == VK_DB_SQLITE ? "WITH |s|one_row|e| AS (SELECT 1) " + update : update;
}

CString CVkSqlDialect::SQLColumnEscapeCharacter(int nDatabaseType, bool bClosing) {
    if (nDatabaseType == VK_DB_MYSQL) return "`";
    return bClosing ? "]" : "[";
}

CString CVkSqlDialect::SQLColumnEscape(CString strSQL, int nDatabaseType) {
    // Markers are replaced outside quoted literals only: a typed value that
    // happens to contain "|s|" is stored as it was typed.
    const std::string& in = strSQL.str();
    const std::string open = SQLColumnEscapeCharacter(nDatabaseType, false).str();
    const std::string close = SQLColumnEscapeCharacter(nDatabaseType, true).str();
    std::string out;
    // Three characters of a marker become one, so the result never outgrows this reservation.
    out.reserve(in.size());
    bool inLiteral = false;
    for (size_t i = 0; i < in.size();) {
        const char c = in[i];
        if (c == '\'') {
            // A doubled quote inside a literal flips the state twice and leaves it inside: in
            // 'it''s |s|' the marker stays text. A quote escaped in another way would upset this
            // count.
            inLiteral = !inLiteral;
            out += c;
            ++i;
        } else if (!inLiteral && c == '|' && i + 2 < in.size() && in[i + 2] == '|' &&
                   (in[i + 1] == 's' || in[i + 1] == 'e')) {
            out += in[i + 1] == 's' ? open : close;
            i += 3;
        } else {
            // Up to the next quote or bar, copied as it is.
            const size_t next = in.find_first_of("'|", i + 1);
            // The search starts at i + 1, so at least one character is copied; a lone bar that
            // begins no marker cannot stall the loop.
            const size_t end = next == std::string::npos ? in.size() : next;
            out.append(in, i, end - i);
            i = end;
        }
    }
    return CString(std::move(out));
}

CString CVkSqlDialect::FormatSQLDateTime(const COleDateTime& dt, int nDatabaseType) {
    if (IsEmptyDate(dt)) return "NULL";
    switch (nDatabaseType) {
    case VK_DB_ACCESS: return "#" + dt.Format("%m/%d/%Y %H:%M:%S") + "#";
    // SQLite compares these values as text, and with the year first and zero-padded parts, text
    // order is time order.
    case VK_DB_SQLITE: return "'" + dt.Format("%Y-%m-%d %H:%M:%S") + "'";
    default: return "'" + dt.Format("%Y/%m/%d %H:%M:%S") + "'";
    }
}

bool CVkSqlDialect::IsNullDate(const COleDateTime& dt) { return IsEmptyDate(dt); }

// With bEndOfDay the literal serves as an upper bound: a comparison with <= then takes in the
// times of that day up to 23:59:59.
CString CVkSqlDialect::FormatSQLDate(const COleDateTime& dt, int nDatabaseType, bool bEndOfDay) {
    if (IsEmptyDate(dt)) return "NULL";
    const CString endOfDay = bEndOfDay ? " 23:59:59" : "";
    switch (nDatabaseType) {
    case VK_DB_ACCESS: return "#" + dt.Format("%m/%d/%Y") + endOfDay + "#";
    case VK_DB_SQLITE: return "'" + dt.Format("%Y-%m-%d") + endOfDay + "'";
    default: return "'" + dt.Format("%Y/%m/%d") + endOfDay + "'";
    }
}

CString CVkSqlDialect::FormatSQLTime(const COleDateTime& dt, int nDatabaseType) {
    // IsEmptyDate would be wrong here: a bare time lies on the zero date, so every time of day
    // would become NULL.
    if (IsNoDate(dt)) return "NULL";
    const CString time = dt.Format("%H:%M:%S");
    switch (nDatabaseType) {
    case VK_DB_ACCESS: return "#" + time + "#";
    case VK_DB_MYSQL: return "CAST('" + time + "' AS TIME)";
    // A time is stored on the zero date, so it reads back as that time of day.
    case VK_DB_SQLITE: return "'1899-12-30 " + time + "'";
    default: return "'" + time + "'";
    }
}

// MySQL evaluates the server's day when the statement runs; the other kinds get a literal of this
// machine's day, fixed when the text is built.
CString CVkSqlDialect::SQLCurrentDate(int nDatabaseType) {
    if (nDatabaseType == VK_DB_MYSQL) return "CURDATE()";
    return FormatSQLDate(COleDateTime::GetCurrentTime(), nDatabaseType, false);
}

CString CVkSqlDialect::SQLCurrentDateTime(int nDatabaseType) {
    if (nDatabaseType == VK_DB_MYSQL) return "NOW()";
    return FormatSQLDateTime(COleDateTime::GetCurrentTime(), nDatabaseType);
}

// Takes the configured kind; text for a database of another kind needs the overload that names it.
CString CVkSqlDialect::MakeSQLSafe(CString strText) { return MakeSQLSafe(strText, GetDatabaseType()); }

// Apply it once, to raw text: "it's" becomes "it''s", and a second pass would store an additional
// quote.
CString CVkSqlDialect::MakeSQLSafe(CString strText, int nDatabaseType) {
    strText.Replace("'", "''");
    // MySQL reads a backslash in a literal as an escape, so a value that ends in one would swallow
    // the closing quote.
    if (nDatabaseType == VK_DB_MYSQL) strText.Replace("\\", "\\\\");
    return strText;
}

CString CVkSqlDialect::MakeLikeSafe(const CString& strText, int nDatabaseType) {
    const CString safe = MakeSQLSafe(strText, nDatabaseType);
    CString escaped;
    for (int i = 0; i < safe.GetLength(); ++i) {
        const char c = safe[i];
        // One pass over the characters keeps an added "!" from being escaped again: "50%!" becomes
        // "50!%!!".
        if (c == '%' || c == '_' || c == '!' || c == '[' || c == '|') escaped += '!';
        escaped += c;
    }
    return escaped;
}
