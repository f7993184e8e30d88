// Which database the process works on, and how SQL is written for it: the
// data source and kind read from vkdb.ini, the quoting of names (the
// "|s|" and "|e|" markers of every statement template), the literals of
// text, dates and times, and the query that returns the id of a new row.
// The table mechanism calls these for every statement it sends;
// CVkUFunctions offers them to the programs beside its other helpers.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"

// Database kinds, as read from the key "driver" of vkdb.ini.
enum VkDatabaseKind {
    VK_DB_ACCESS = 0,
    VK_DB_MYSQL = 1,
    VK_DB_SQLSERVER = 2,
    VK_DB_SQLITE = 3,
};

class CVkSqlDialect {
public:
    static CString GetDatabaseDSN();
    static int GetDatabaseType();
    // The member database that the export reads: its own data source and
    // kind, keys "member_dsn" and "member_driver" of the same section
    // "database" of vkdb.ini. The data source is "VkMain" and the kind
    // SQLite (3) when the key is missing or empty; a driver text reads as
    // "driver" does ("MySQL" 1, "SQLServer" 2, "SQLite" 3, any other 0).
    // Read once per process, like the main database's.
    static CString GetMemberDatabaseDSN();
    static int GetMemberDatabaseType();
    static CString GetNewIDSQLString(int nDatabaseType);
    // The names of the tables of the connected database whose name is LIKE
    // strLike (a pattern of the caller's, not typed text), one per row in
    // the first column.
    static CString GetTableListSQL(int nDatabaseType, const CString& strLike);
    // The INSERT of one row into the columns (name markers), its values as
    // parameters, for a statement prepared once and run for many rows.
    // SQLite's ODBC driver compiles a statement that begins with INSERT
    // again at every execution but keeps one that begins with WITH: there
    // the INSERT follows a WITH it does not use (its VALUES stay one row,
    // which SQLite writes without a statement journal).
    // With nRows above 1, the INSERT of that many rows, their values in
    // row order.
    static CString GetPreparedInsertSQL(const CString& strTable, const std::vector<CString>& columns,
                                        int nDatabaseType, int nRows = 1);
    // The UPDATE of the columns (name markers) of the row whose id is the
    // last parameter, the values as parameters before it. On SQLite it
    // begins with the same unused WITH as the insert, for the same reason:
    // the driver keeps it compiled from one row to the next.
    static CString GetPreparedUpdateSQL(const CString& strTable, const std::vector<CString>& columns,
                                        int nDatabaseType);
    static CString SQLColumnEscape(CString strSQL, int nDatabaseType);
    static CString SQLColumnEscapeCharacter(int nDatabaseType, bool bClosing);
    static CString SQLCurrentDate(int nDatabaseType);
    // Now: the server's clock on MySQL (NOW()), this machine's elsewhere.
    static CString SQLCurrentDateTime(int nDatabaseType);
    static CString FormatSQLDateTime(const COleDateTime& dt, int nDatabaseType);
    static CString FormatSQLDate(const COleDateTime& dt, int nDatabaseType, bool bEndOfDay = false);
    // A date that FormatSQLDateTime and FormatSQLDate write as NULL: no
    // valid date, or one on the zero date (30 December 1899).
    static bool IsNullDate(const COleDateTime& dt);
    static CString FormatSQLTime(const COleDateTime& dt, int nDatabaseType);
    static CString MakeSQLSafe(CString strText);
    static CString MakeSQLSafe(CString strText, int nDatabaseType);
    // Typed text for a LIKE literal with ESCAPE '!': made SQL-safe, then
    // LIKE's wildcards, the escape itself, "[" and "|" (so that no name
    // marker such as "|s|" stays in the literal) stand for themselves.
    static CString MakeLikeSafe(const CString& strText, int nDatabaseType);

    // The data-source name and kind are read once per process; tests that
    // change vkdb.ini between cases forget the cached values with this.
    static void ResetCachedConfiguration();
    // Points this process at a data source and kind of its own (a tool's
    // --dsn and --kind) in place of those of vkdb.ini.
    static void UseDatabase(const CString& strDSN, int nDatabaseType);
};
