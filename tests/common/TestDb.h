// Database engines for the tests.
//
// Every database test runs on a temporary SQLite file, and also on MariaDB
// when the environment names a MariaDB data source (without one the MariaDB
// variants of the tests are skipped, so test names never depend on it):
//
//   VK_TEST_MYSQL_DSN   the data source name (in the odbc.ini that ODBCINI
//                       names, or in the user's / the system's odbc.ini);
//                       tools/mariadb-private.sh prints both lines.
//
// On first use the process makes a temporary folder with
//   test.db      the SQLite database,
//   odbc.ini     a copy of the user's data sources ($ODBCINI, else
//                ~/.odbc.ini) plus two of its own:
//                  [vktest_sqlite]     SQLite3 driver on test.db
//                  [vktest_mysql_tmp]  the MariaDB source, its DATABASE
//                                      replaced by a database vkt_pool_<n>
//                                      that this process holds,
// and points ODBCINI at the copy. Each test process (ctest runs every test
// as a process of its own) therefore has databases nobody else touches; the
// folder is removed when the process ends. Creating the schema's tables
// costs MariaDB about a second, so its databases are kept for the next
// process: a process holds one by a named lock (GET_LOCK) on a connection
// of its own, released when it ends, and finds the tables a test left there
// (see LoadSchema).
//
// Use:
//   class MyTest : public vktest::DbTest {};   // a SetUp of its own calls
//                                              // DbTest::SetUp() first and
//                                              // returns when !Ready()
//   TEST_P(MyTest, Something) {
//       LoadSchema();                       // the tables of schema/<kind>.sql
//       Exec("INSERT INTO ...");           // fails the test on error
//       CDatabase& db = Db();              // an open connection
//       if (Engine().kind == vktest::DbKind::MariaDB) ...
//   }
//   VK_INSTANTIATE_DB_TEST(MyTest);
//
// Engine() gives kind, name ("sqlite"/"mysql"), dsn (for CDatabase::Open
// or a vkdb.ini), driverSetting (the vkdb.ini "driver" value: "SQLite" or
// "MySQL") and databaseType (3 or 1). Q("name") quotes a name for the
// engine ([name] / `name`). LoadSchema() creates the tables of
// schema/sqlite.sql or schema/mysql.sql the first time in a process and
// empties every table on later calls; ResetDatabase() drops every table.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Odbc.h"
#include "platform/SqlScript.h"

namespace vktest {

enum class DbKind { SQLite, MariaDB };

struct DbEngine {
    DbKind kind = DbKind::SQLite;
    std::string name;           // "sqlite" or "mysql": the schema file's name
    std::string dsn;            // data source name for CDatabase::Open
    std::string driverSetting;  // "SQLite" or "MySQL", as in vkdb.ini
    int databaseType = 3;       // 3 SQLite, 1 MySQL
    std::string setupError;     // set when the engine could not be prepared
    bool configured = true;     // false: MariaDB without VK_TEST_MYSQL_DSN (its tests skip)
};

inline std::ostream& operator<<(std::ostream& os, const DbEngine& e) { return os << e.name; }

// The message of a caught exception of the platform, which it then deletes.
inline std::string TakeMessage(CException* e) {
    CString text;
    e->GetErrorMessage(text);
    if (auto* db = dynamic_cast<CDBException*>(e)) {
        text += " [";
        text += db->m_strStateNativeOrigin;
        text.TrimRight();
        text += "]";
    }
    e->Delete();
    return text.str();
}

inline long QueryLong(CDatabase& db, const std::string& sql);

namespace detail {

inline std::string Getenv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

inline std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

inline std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Runs statements; on failure returns the message ("" when all ran).
inline std::string ExecAll(CDatabase& db, const std::vector<std::string>& statements) {
    for (const auto& s : statements) {
        try {
            db.ExecuteSQL(s.c_str());
        } catch (CException* e) {
            return TakeMessage(e) + "\nin: " + (s.size() > 300 ? s.substr(0, 300) + "..." : s);
        }
    }
    return std::string();
}

class Environment {
public:
    static Environment& Get() {
        static Environment env;
        return env;
    }

    const std::vector<DbEngine>& Engines() const { return m_engines; }
    const std::filesystem::path& Folder() const { return m_dir; }

    // The name of the MariaDB database of this process ("" when the source is
    // used as it is), and the connection that holds it.
    const std::string& MariaDatabase() const { return m_mysqlDatabase; }
    CDatabase& PoolConnection() { return m_pool; }

    ~Environment() {
        m_pool.Close();  // lets the next process have the database
        if (!m_dir.empty() && Getenv("VK_TEST_KEEP_DB").empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
        }
    }

private:
    Environment() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vktestdb.XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            m_engines.push_back({DbKind::SQLite, "sqlite", "", "SQLite", 3, "cannot make a temporary folder"});
            return;
        }
        m_dir = tmpl;
        const std::string mysqlDsn = Getenv("VK_TEST_MYSQL_DSN");

        // The user's data sources, without sections we are about to write.
        std::string original = Getenv("ODBCINI");
        if (original.empty() && !Getenv("HOME").empty()) original = Getenv("HOME") + "/.odbc.ini";
        std::ostringstream out;
        std::vector<std::pair<std::string, std::string>> mysqlKeys;
        {
            std::ifstream in(original);
            std::string line, section;
            bool skip = false;
            while (std::getline(in, line)) {
                const std::string t = Trim(line);
                if (!t.empty() && t.front() == '[' && t.back() == ']') {
                    section = t.substr(1, t.size() - 2);
                    skip = section == "vktest_sqlite" || section == "vktest_mysql_tmp";
                }
                if (skip) continue;
                out << line << "\n";
                if (!mysqlDsn.empty() && section == mysqlDsn && t.find('=') != std::string::npos &&
                    t.front() != ';' && t.front() != '#') {
                    const auto eq = t.find('=');
                    mysqlKeys.emplace_back(Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)));
                }
            }
        }
        out << "\n[vktest_sqlite]\nDriver = SQLite3\nDatabase = " << (m_dir / "test.db").string()
            << "\nTimeout = " << CDatabase::kSqliteBusyTimeoutMs << "\n";

        DbEngine sqlite{DbKind::SQLite, "sqlite", "vktest_sqlite", "SQLite", 3, ""};
        DbEngine maria{DbKind::MariaDB, "mysql", "vktest_mysql_tmp", "MySQL", 1, ""};

        if (!mysqlDsn.empty()) {
            if (mysqlKeys.empty()) {
                // A source we cannot copy (system-wide): use it as it is.
                maria.dsn = mysqlDsn;
            } else {
                try {
                    m_pool.Open(mysqlDsn.c_str());
                    m_pool.ExecuteSQL("SET SESSION group_concat_max_len = 16777216");  // for MariaShape
                    // The first database no other process holds.
                    for (int n = 0; m_mysqlDatabase.empty(); ++n) {
                        const std::string name = "vkt_pool_" + std::to_string(n);
                        if (QueryLong(m_pool, "SELECT GET_LOCK('" + name + "', 0)") == 1) m_mysqlDatabase = name;
                    }
                    // The collation of the schema's tables, so that tables a
                    // test makes at run time compare names alike.
                    m_pool.ExecuteSQL(("CREATE DATABASE IF NOT EXISTS `" + m_mysqlDatabase +
                                       "` CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci")
                                          .c_str());
                } catch (CException* e) {
                    maria.setupError = "MariaDB data source " + mysqlDsn + ": " + TakeMessage(e);
                }
                out << "\n[vktest_mysql_tmp]\n";
                for (const auto& [k, v] : mysqlKeys)
                    if (Lower(k) != "database" && Lower(k) != "db") out << k << " = " << v << "\n";
                out << "DATABASE = " << m_mysqlDatabase << "\n";
            }
        }

        const auto ini = m_dir / "odbc.ini";
        {
            std::ofstream f(ini);
            f << out.str();
        }
        setenv("ODBCINI", ini.c_str(), 1);
        m_engines.push_back(sqlite);

        // Listed without a data source all the same, so that the test names
        // do not depend on the environment at build time; its tests skip.
        if (mysqlDsn.empty()) maria.configured = false;
        m_engines.push_back(maria);
    }

    std::filesystem::path m_dir;
    std::vector<DbEngine> m_engines;
    std::string m_mysqlDatabase;
    CDatabase m_pool;
};

}  // namespace detail

// The engines of this run: SQLite, and MariaDB (configured or not: an
// unconfigured one has configured == false and DbTest skips it).
inline const std::vector<DbEngine>& AvailableEngines() { return detail::Environment::Get().Engines(); }

// The temporary folder of this process (holds the SQLite file and odbc.ini).
inline std::filesystem::path TestFolder() { return detail::Environment::Get().Folder(); }

// The schema folder: $VK_SCHEMA_DIR, else schema/ of the source tree (its
// absolute path from the build, since a compiler cache may make __FILE__
// relative).
inline std::filesystem::path SchemaFolder() {
    const std::string env = detail::Getenv("VK_SCHEMA_DIR");
    if (!env.empty()) return env;
#ifdef VK_TEST_SCHEMA_DIR
    return VK_TEST_SCHEMA_DIR;
#else
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "schema";
#endif
}

// The statements of an SQL file.
inline std::vector<std::string> ReadSqlStatements(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    CStringArray statements;
    SplitSqlScript(CString(text.str()), statements);
    std::vector<std::string> result;
    for (const CString& s : statements) result.push_back(s.str());
    return result;
}

namespace detail {
// The first column of every row of a statement.
inline std::vector<std::string> QueryNames(CDatabase& db, const std::string& sql) {
    struct Names : CRecordset {
        using CRecordset::CRecordset;
        std::vector<std::string> names;
        void DoFieldExchange(CFieldExchange*) override {
            CString s;
            GetColumnText(0, s);
            names.push_back(s.str());
        }
    } rs(&db);
    rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str());
    while (!rs.IsEOF()) rs.MoveNext();
    return rs.names;
}
}  // namespace detail

// A stored row of an SQLite database as it holds it, for a byte-for-byte
// comparison: every column but those left out (the stamps a save sets) as
// the database's own literal, in hexadecimal; empty when no row matches.
inline std::string StoredRowBytes(CDatabase& db, const std::string& table, const std::string& where,
                                  const std::vector<std::string>& leftOut = {}) {
    std::string values;
    for (const std::string& column : detail::QueryNames(db, "SELECT name FROM pragma_table_info('" + table + "')")) {
        if (std::find(leftOut.begin(), leftOut.end(), column) != leftOut.end()) continue;
        values += (values.empty() ? "" : " || '|' || ") + std::string("'") + column + "=' || quote(\"" + column + "\")";
    }
    const auto rows = detail::QueryNames(db, "SELECT hex(" + values + ") FROM \"" + table + "\" WHERE " + where);
    return rows.empty() ? std::string() : rows.front();
}

// The names of the tables of the connected database.
inline std::vector<std::string> ListTables(CDatabase& db, DbKind kind) {
    return detail::QueryNames(
        db, kind == DbKind::SQLite ? "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
                                   : "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()");
}

// A number read straight from the database (a count, an id): the first
// column of the last row of the statement, -1 when it has none.
inline long QueryLong(CDatabase& db, const std::string& sql) {
    struct Rs : CRecordset {
        using CRecordset::CRecordset;
        long value = -1;
        void DoFieldExchange(CFieldExchange*) override {
            CString s;
            GetColumnText(0, s);
            value = std::atol(s);
        }
    } rs(&db);
    rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str());
    long v = -1;
    while (!rs.IsEOF()) {
        v = rs.value;
        rs.MoveNext();
    }
    return v;
}

// Whether a MariaDB connection (by its CONNECTION_ID(); -1: any connection
// waiting for a row of db's database, not another test program's) waits for
// a row lock: its transaction is marked LOCK WAIT in the engine's status,
// read on another connection db.
inline bool WaitsForRowLock(CDatabase& db, long connectionID) {
    struct Status : CRecordset {
        using CRecordset::CRecordset;
        int column = 2;
        std::string text;
        void DoFieldExchange(CFieldExchange*) override {
            CString s;
            GetColumnText(column, s);
            text = s.str();
        }
    } rs(&db), name(&db);
    name.column = 0;
    name.Open(AFX_DB_USE_DEFAULT_TYPE, "SELECT DATABASE()");
    const std::string table = "`" + name.text + "`.";
    rs.Open(AFX_DB_USE_DEFAULT_TYPE, "SHOW ENGINE INNODB STATUS");
    const std::string thread = "MariaDB thread id " + std::to_string(connectionID) + ",";
    const std::string& status = rs.text;
    for (size_t at = status.find("---TRANSACTION"); at != std::string::npos;) {
        const size_t end = status.find("---TRANSACTION", at + 1);
        const std::string one = status.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (connectionID < 0 && one.find("\nLOCK WAIT ") != std::string::npos &&
            one.find(table) != std::string::npos)
            return true;
        if (one.find(thread) != std::string::npos) return one.find("\nLOCK WAIT ") != std::string::npos;
        at = end;
    }
    return false;
}

namespace detail {
// Whether the schema's tables stand in the engine's database of this process.
inline bool& SchemaLoaded(DbKind kind) {
    static bool loaded[2] = {false, false};
    return loaded[kind == DbKind::SQLite ? 0 : 1];
}
}  // namespace detail

// Drops every table. Returns "" or the error.
inline std::string ResetDatabase(CDatabase& db, DbKind kind) {
    detail::SchemaLoaded(kind) = false;  // the next LoadSchema creates them again
    try {
        std::vector<std::string> drops;
        for (const auto& t : ListTables(db, kind))
            drops.push_back(kind == DbKind::SQLite ? "DROP TABLE [" + t + "]" : "DROP TABLE `" + t + "`");
        return detail::ExecAll(db, drops);
    } catch (CException* e) {
        return TakeMessage(e);
    }
}

namespace detail {
// Drops whatever the process's MariaDB database holds and creates the tables
// of the statements, then notes their shape on the database (its comment)
// for the next process. Returns "" or the error.
inline std::string CreateSchema(CDatabase& db, const DbEngine& engine, const std::vector<std::string>& statements);

// Whether one of the statements creates the table.
inline bool CreatedBy(const std::vector<std::string>& statements, const std::string& table) {
    const std::string create = "CREATE TABLE IF NOT EXISTS `" + table + "`";
    for (const auto& s : statements)
        if (s.find(create) != std::string::npos) return true;
    return false;
}

// A number for the tables of the process's MariaDB database: their columns,
// keys, indexes and options, the views, triggers and routines, and the
// schema file's statements. Tables that a test changed, dropped or added give
// another number.
inline long MariaShape(const std::vector<std::string>& statements) {
    std::string text;
    for (const auto& s : statements) text += s + ";";
    const std::string db = "'" + Environment::Get().MariaDatabase() + "'";
    const auto list = [&](const std::string& fields, const std::string& order, const std::string& view,
                          const std::string& schemaColumn) {
        return "IFNULL((SELECT GROUP_CONCAT(CONCAT_WS(','," + fields + ") ORDER BY " + order +
               " SEPARATOR ';') FROM information_schema." + view + " WHERE " + schemaColumn + " = " + db + "),'')";
    };
    const std::string sql =
        "SELECT CONV(LEFT(MD5(CONCAT_WS('#','" + std::to_string(std::hash<std::string>{}(text)) + "'," +
        list("TABLE_NAME,COLUMN_NAME,ORDINAL_POSITION,COLUMN_TYPE,IS_NULLABLE,IFNULL(COLUMN_DEFAULT,'~'),EXTRA,"
             "IFNULL(COLLATION_NAME,'~')",
             "TABLE_NAME,ORDINAL_POSITION", "COLUMNS", "TABLE_SCHEMA") +
        "," +
        list("TABLE_NAME,INDEX_NAME,SEQ_IN_INDEX,IFNULL(COLUMN_NAME,'~'),NON_UNIQUE,IFNULL(SUB_PART,'~')",
             "TABLE_NAME,INDEX_NAME,SEQ_IN_INDEX", "STATISTICS", "TABLE_SCHEMA") +
        "," +
        list("TABLE_NAME,TABLE_TYPE,IFNULL(ENGINE,'~'),IFNULL(TABLE_COLLATION,'~'),CREATE_OPTIONS", "TABLE_NAME",
             "TABLES", "TABLE_SCHEMA") +
        "," + list("TABLE_NAME,CONSTRAINT_NAME,CONSTRAINT_TYPE", "TABLE_NAME,CONSTRAINT_NAME", "TABLE_CONSTRAINTS",
                   "TABLE_SCHEMA") +
        "," + list("TRIGGER_NAME", "TRIGGER_NAME", "TRIGGERS", "TRIGGER_SCHEMA") + "," +
        list("ROUTINE_NAME", "ROUTINE_NAME", "ROUTINES", "ROUTINE_SCHEMA") + ")),15),16,10)";
    return QueryLong(Environment::Get().PoolConnection(), sql);
}
}  // namespace detail

// The tables of schema/<name>.sql, empty. The first call in a process for
// an engine creates them (after dropping whatever is there); later calls
// delete every row of every table. On MariaDB the first call finds the
// tables an earlier process left when they have the schema's shape, and
// empties them the same way, with their AUTO_INCREMENT counters back at 1,
// as new tables have them. Returns "" or the error.
inline std::string LoadSchema(CDatabase& db, const DbEngine& engine) {
    bool& done = detail::SchemaLoaded(engine.kind);
    const bool pooled = engine.kind == DbKind::MariaDB && !detail::Environment::Get().MariaDatabase().empty();
    std::vector<std::string> statements;
    if (!done) {
        const auto file = SchemaFolder() / (engine.name + ".sql");
        statements = ReadSqlStatements(file);
        if (statements.empty()) return "no statements in " + file.string();
    }
    try {
        if (!done && pooled) {
            // The tables a test made at run time (categories, statistics of
            // a sport, ...) go, so that the schema's own tables can be kept.
            std::vector<std::string> drops;
            for (const auto& t : ListTables(db, engine.kind))
                if (!detail::CreatedBy(statements, t)) drops.push_back("DROP TABLE `" + t + "`");
            const std::string err = detail::ExecAll(db, drops);
            if (!err.empty()) return err;
        }
        if (!done && (!pooled || QueryLong(db, "SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA WHERE "
                                               "SCHEMA_NAME = DATABASE()") != detail::MariaShape(statements))) {
            const std::string err = detail::CreateSchema(db, engine, statements);
            if (err.empty()) done = true;
            return err;
        }
        std::vector<std::string> deletes;
        for (const auto& t : ListTables(db, engine.kind))
            deletes.push_back(engine.kind == DbKind::SQLite ? "DELETE FROM [" + t + "]" : "DELETE FROM `" + t + "`");
        if (pooled && !done) {
            for (const auto& t : detail::QueryNames(db, "SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                                        "TABLE_SCHEMA = DATABASE() AND AUTO_INCREMENT > 1"))
                deletes.push_back("ALTER TABLE `" + t + "` AUTO_INCREMENT = 1");
        }
        std::string err = detail::ExecAll(db, deletes);
        if (err.empty()) done = true;
        return err;
    } catch (CException* e) {
        return TakeMessage(e);
    }
}

namespace detail {
inline std::string CreateSchema(CDatabase& db, const DbEngine& engine, const std::vector<std::string>& statements) {
    const bool pooled = engine.kind == DbKind::MariaDB && !Environment::Get().MariaDatabase().empty();
    try {
        if (pooled) db.ExecuteSQL("ALTER DATABASE COMMENT ''");
        std::string err = ResetDatabase(db, engine.kind);
        if (err.empty()) err = ExecAll(db, statements);
        if (err.empty() && pooled)
            err = ExecAll(db, {"ALTER DATABASE COMMENT '" + std::to_string(MariaShape(statements)) + "'"});
        return err;
    } catch (CException* e) {
        return TakeMessage(e);
    }
}
}  // namespace detail

inline std::string EngineName(const ::testing::TestParamInfo<DbEngine>& info) { return info.param.name; }

// A test that runs once per engine with an open connection Db().
class DbTest : public ::testing::TestWithParam<DbEngine> {
protected:
    // A subclass's SetUp calls this first and returns when !Ready().
    void SetUp() override {
        if (!Engine().configured) GTEST_SKIP() << "no MariaDB data source (set VK_TEST_MYSQL_DSN)";
        if (!Engine().setupError.empty()) FAIL() << Engine().setupError;
        try {
            m_db.Open(Engine().dsn.c_str());
        } catch (CException* e) {
            FAIL() << "cannot open " << Engine().dsn << ": " << TakeMessage(e);
        }
    }
    void TearDown() override { m_db.Close(); }

    bool Ready() const { return !HasFailure() && !IsSkipped(); }
    const DbEngine& Engine() const { return GetParam(); }
    bool IsSQLite() const { return Engine().kind == DbKind::SQLite; }
    bool IsMariaDB() const { return Engine().kind == DbKind::MariaDB; }
    CDatabase& Db() { return m_db; }

    // A table or column name quoted for the engine.
    std::string Q(const std::string& name) const {
        return IsSQLite() ? "[" + name + "]" : "`" + name + "`";
    }

    // Runs statements on Db(); a failure fails the test with the message.
    void Exec(const std::string& sql) {
        if (IsSkipped()) return;
        const std::string err = detail::ExecAll(m_db, {sql});
        ASSERT_EQ(err, "");
    }
    // Drops the table if it exists, then creates it.
    void Recreate(const std::string& table, const std::string& columns) {
        if (IsSkipped()) return;
        Exec("DROP TABLE IF EXISTS " + Q(table));
        Exec("CREATE TABLE " + Q(table) + " (" + columns + ")");
    }

    // These helpers do nothing in a skipped test (a subclass's SetUp may
    // call them after DbTest::SetUp skipped).
    void LoadSchema() {
        if (IsSkipped()) return;
        ASSERT_EQ(vktest::LoadSchema(m_db, Engine()), "");
    }
    void ResetDatabase() {
        if (IsSkipped()) return;
        ASSERT_EQ(vktest::ResetDatabase(m_db, Engine().kind), "");
    }

    CDatabase m_db;
};

}  // namespace vktest

// Runs every TEST_P of a DbTest fixture on each engine; the engine's name
// ends the test's name (MyTest.Something/sqlite, .../mysql).
#define VK_INSTANTIATE_DB_TEST(Fixture) \
    INSTANTIATE_TEST_SUITE_P(Db, Fixture, ::testing::ValuesIn(::vktest::AvailableEngines()), ::vktest::EngineName)
