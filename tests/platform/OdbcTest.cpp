// The ODBC classes on every engine of the run (see TestDb.h).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>


#include "platform/Odbc.h"
#include "tests/common/TestDb.h"
#include "tests/common/TestLocale.h"

using vktest::DbTest;

namespace {

// Reads every row of a statement as texts.
class TextRows : public CRecordset {
public:
    using CRecordset::CRecordset;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> nulls;

protected:
    void DoFieldExchange(CFieldExchange*) override {
        rows.emplace_back();
        for (int i = 0; i < GetODBCFieldCount(); ++i) {
            CString v;
            nulls.push_back(!GetColumnText(i, v));
            rows.back().push_back(v.str());
        }
    }
};

std::vector<std::vector<std::string>> Query(CDatabase& db, const std::string& sql) {
    TextRows rs(&db);
    rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str());
    while (!rs.IsEOF()) rs.MoveNext();
    return rs.rows;
}

// "State:XXXXX,Native:<n>,Origin:[..][..]\n", possibly more such lines.
bool IsStateNativeOrigin(const std::string& s) {
    unsigned state = 0, tail = 0;
    long native = 0;
    char nl = 0;
    if (std::sscanf(s.c_str(), "State:%*5[0-9A-Z]%n,Native:%ld%n", &state, &native, &tail) != 1) return false;
    if (state != 11 || s.compare(tail, 8, ",Origin:") != 0) return false;
    const auto end = s.find('\n', tail);
    nl = end == std::string::npos ? 0 : '\n';
    const std::string origin = s.substr(tail + 8, end - tail - 8);
    return nl == '\n' && (origin.empty() || (origin.front() == '[' && origin.back() == ']'));
}

// Runs sql, expecting a database exception; returns it (owned).
VkExceptionPtr<CDBException> ExpectDbError(CDatabase& db, const std::string& sql) {
    try {
        db.ExecuteSQL(sql.c_str());
    } catch (CDBException* e) {
        return VkExceptionPtr<CDBException>(e);
    }
    return nullptr;
}

}  // namespace

class OdbcTest : public DbTest {};

TEST_P(OdbcTest, ErrorsCarryStateNativeCodeAndMessage) {
    Recreate("t", "id INTEGER, name VARCHAR(20)");
    struct Case {
        const char* sql;
        const char* inMessage;  // part of the database's message
    } cases[] = {
        {"SELECT * FROM no_such_table", "no_such_table"},
        {"INSERT INTO t (id, nope) VALUES (1, 2)", "nope"},
        {"SELEC 1", "SELEC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto e = ExpectDbError(Db(), c.sql);
        ASSERT_TRUE(e) << "no exception";
        EXPECT_EQ(e->m_nRetCode, SQL_ERROR);
        EXPECT_NE(e->m_strError.str().find(c.inMessage), std::string::npos) << e->m_strError.str();
        EXPECT_TRUE(IsStateNativeOrigin(e->m_strStateNativeOrigin.str())) << e->m_strStateNativeOrigin.str();
        EXPECT_EQ(e->m_strSqlState.GetLength(), 5);
        // The message itself does not repeat the "[vendor]" origin.
        EXPECT_NE(e->m_strError[0], '[') << e->m_strError.str();
    }
}

TEST_P(OdbcTest, StatementsThatTouchNoRowsSucceed) {
    Recreate("t", "id INTEGER");
    for (const char* sql : {"DELETE FROM t", "UPDATE t SET id = 2 WHERE id = 1", "DELETE FROM t WHERE id IN (SELECT id FROM t)"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(vktest::detail::ExecAll(Db(), {sql}), "");
    }
}

TEST_P(OdbcTest, OpenOfAnUnknownSourceThrows) {
    CDatabase db;
    try {
        db.Open("vk_no_such_source");
        FAIL() << "opened";
    } catch (CDBException* e) {
        VkExceptionPtr<CDBException> owned(e);
        EXPECT_EQ(e->m_strSqlState, "IM002");
        EXPECT_FALSE(e->m_strError.IsEmpty());
    }
    EXPECT_FALSE(db.IsOpen());
    // The ways of naming the data source.
    const std::string dsn = Engine().dsn;
    const std::function<void(CDatabase&)> opens[] = {
        [&](CDatabase& d) { d.OpenEx(("DSN=" + dsn).c_str()); },
        [&](CDatabase& d) { d.OpenEx(("ODBC;DSN=" + dsn).c_str()); },
        [&](CDatabase& d) { d.Open(("ODBC;" + dsn).c_str()); },
        [&](CDatabase& d) { d.Open(nullptr, FALSE, FALSE, ("ODBC;DSN=" + dsn).c_str()); },
        [&](CDatabase& d) { d.Open(dsn.c_str(), FALSE, TRUE); },
    };
    for (const auto& open : opens) {
        CDatabase d;
        open(d);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.GetConnect().Left(5), "ODBC;");
    }
}

TEST_P(OdbcTest, TransactionsCommitAndRollBack) {
    Recreate("t", "id INTEGER");
    ASSERT_TRUE(Db().CanTransact());
    CDatabase other;
    other.Open(Engine().dsn.c_str());

    ASSERT_TRUE(Db().BeginTrans());
    Exec("INSERT INTO t (id) VALUES (1)");
    ASSERT_TRUE(Db().Rollback());
    EXPECT_TRUE(Query(other, "SELECT id FROM t").empty());

    ASSERT_TRUE(Db().BeginTrans());
    Exec("INSERT INTO t (id) VALUES (2)");
    Exec("INSERT INTO t (id) VALUES (3)");
    ASSERT_TRUE(Db().CommitTrans());
    EXPECT_EQ(Query(other, "SELECT id FROM t ORDER BY id"), (std::vector<std::vector<std::string>>{{"2"}, {"3"}}));

    // Autocommit is back after the transaction.
    Exec("INSERT INTO t (id) VALUES (4)");
    EXPECT_EQ(Query(other, "SELECT id FROM t WHERE id = 4").size(), 1u);

    // Ending a transaction that was not begun fails.
    EXPECT_FALSE(Db().CommitTrans());
    EXPECT_FALSE(Db().Rollback());
}

TEST_P(OdbcTest, ClosingWithAnOpenTransactionRollsBack) {
    Recreate("t", "id INTEGER");
    {
        CDatabase db;
        db.Open(Engine().dsn.c_str());
        ASSERT_TRUE(db.BeginTrans());
        db.ExecuteSQL("INSERT INTO t (id) VALUES (1)");
    }
    EXPECT_TRUE(Query(Db(), "SELECT id FROM t").empty());
}

TEST_P(OdbcTest, TransactionHelperCommitsOrRollsBackAndJoinsAnOpenTransaction) {
    Recreate("t", "id INTEGER");
    CDatabase other;
    other.Open(Engine().dsn.c_str());
    auto ids = [&] { return Query(other, "SELECT id FROM t ORDER BY id").size(); };

    {  // committed
        CDBTransaction transaction(Db());
        ASSERT_TRUE(transaction.IsOwn());
        Exec("INSERT INTO t (id) VALUES (1)");
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_FALSE(Db().IsInTransaction());
    EXPECT_EQ(ids(), 1u);

    {  // left without a commit, also by an exception
        try {
            CDBTransaction transaction(Db());
            Exec("INSERT INTO t (id) VALUES (2)");
            Db().ExecuteSQL("INSERT INTO no_such_table (id) VALUES (3)");
        } catch (CDBException* e) {
            e->Delete();
        }
    }
    EXPECT_FALSE(Db().IsInTransaction());
    EXPECT_EQ(ids(), 1u);

    {  // a joined transaction is ended by its owner only
        CDBTransaction outer(Db());
        {
            CDBTransaction inner(Db());
            EXPECT_TRUE(inner.IsActive());
            EXPECT_FALSE(inner.IsOwn());
            Exec("INSERT INTO t (id) VALUES (4)");
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(Db().IsInTransaction());
        {
            CDBTransaction inner(Db());
            inner.Rollback();
        }
        EXPECT_TRUE(Db().IsInTransaction());
        EXPECT_EQ(ids(), 1u);
        outer.Rollback();
    }
    EXPECT_FALSE(Db().IsInTransaction());
    EXPECT_EQ(ids(), 1u);
}

TEST_P(OdbcTest, RecordsetReadsValuesWholeAndDescribesColumns) {
    Recreate("t", "id INTEGER, name VARCHAR(10000), note VARCHAR(10)");
    const std::string longText = std::string(9000, 'x') + "end";
    const std::string accented = "Zo\xc3\xab M\xc3\xbcller";
    Exec("INSERT INTO t (id, name, note) VALUES (1, '" + longText + "', NULL)");
    Exec("INSERT INTO t (id, name, note) VALUES (2, '" + accented + "', '')");

    TextRows rs(&Db());
    rs.Open(AFX_DB_USE_DEFAULT_TYPE, "SELECT id, name, note FROM t ORDER BY id");
    ASSERT_EQ(rs.GetODBCFieldCount(), 3);
    CODBCFieldInfo info;
    rs.GetODBCFieldInfo(0, info);
    EXPECT_EQ(info.m_strName, "id");
    EXPECT_EQ(info.m_nSQLType, SQL_INTEGER);
    rs.GetODBCFieldInfo(2, info);
    EXPECT_EQ(info.m_strName, "note");
    EXPECT_TRUE(rs.IsBOF() == FALSE && rs.IsEOF() == FALSE);
    rs.MoveFirst();  // already on the first row
    rs.MoveNext();
    EXPECT_FALSE(rs.IsEOF());
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    for (const auto& move : {std::function<void()>([&] { rs.MoveNext(); }), std::function<void()>([&] { rs.MoveFirst(); })}) {
        try {
            move();
            ADD_FAILURE() << "moved past the end or back";
        } catch (CDBException* e) {
            e->Delete();
        }
    }
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][1], longText);
    EXPECT_EQ(rs.rows[1][1], accented);
    // NULL and the empty text are told apart.
    EXPECT_EQ(rs.nulls, (std::vector<bool>{false, false, true, false, false, false}));

    // An empty result is at its end at once.
    TextRows empty(&Db());
    empty.Open(AFX_DB_USE_DEFAULT_TYPE, "SELECT id FROM t WHERE id < 0");
    EXPECT_TRUE(empty.IsEOF());
    EXPECT_TRUE(empty.IsBOF());
}

TEST_P(OdbcTest, RejectedQueryThrowsAndLeavesRecordsetClosed) {
    TextRows rs(&Db());
    try {
        rs.Open(AFX_DB_USE_DEFAULT_TYPE, "SELECT nope FROM nowhere");
        ADD_FAILURE() << "opened";
    } catch (CDBException* e) {
        VkExceptionPtr<CDBException> owned(e);
        EXPECT_NE(e->m_strError.str().find("nowhere"), std::string::npos) << e->m_strError.str();
    }
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(rs.IsEOF());
}

// Queries that differ only in the numbers compared run through one
// prepared statement of the connection and read what the query's own text
// reads.
TEST_P(OdbcTest, QueriesOfOneShapeShareAPreparedStatementAndReadTheSame) {
    Recreate("t", "id INTEGER, name VARCHAR(20), ratio DOUBLE, born DATE");
    Exec("INSERT INTO t (id, name, ratio, born) VALUES (1, 'one', 0.1, '2026-03-01')");
    Exec("INSERT INTO t (id, name, ratio, born) VALUES (2, 'two = 2', -654.58, NULL)");
    Exec("INSERT INTO t (id, name, ratio, born) VALUES (-1, 'none', 1.0 / 3, '1999-12-31')");
    const std::string columns = "SELECT id, name, ratio, born FROM t ";
    // "1 = id" compares no number after its operator: read directly.
    for (long id : {1L, 2L, -1L})
        EXPECT_EQ(Query(Db(), columns + "WHERE id = " + std::to_string(id)),
                  Query(Db(), columns + "WHERE " + std::to_string(id) + " = id"))
            << id;
    EXPECT_EQ(Db().GetSharedQueryCount(), 1u);
    EXPECT_EQ(Query(Db(), "SELECT name FROM t WHERE id IN (1, -1) AND name <> 'two = 2' ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"none"}, {"one"}}));
    EXPECT_EQ(Db().GetSharedQueryCount(), 2u);

    // A second query of a shape while the first is still open runs on its own.
    TextRows outer(&Db());
    outer.Open(AFX_DB_USE_DEFAULT_TYPE, "SELECT name FROM t WHERE id = 1");
    EXPECT_EQ(Query(Db(), "SELECT name FROM t WHERE id = 2"), (std::vector<std::vector<std::string>>{{"two = 2"}}));
    while (!outer.IsEOF()) outer.MoveNext();
    EXPECT_EQ(outer.rows, (std::vector<std::vector<std::string>>{{"one"}}));
    outer.Close();

    // A changed table: the prepared statements start afresh.
    Exec("ALTER TABLE t ADD extra INTEGER");
    EXPECT_EQ(Db().GetSharedQueryCount(), 0u);
    EXPECT_EQ(Query(Db(), "SELECT name, extra FROM t WHERE id = 1"), (std::vector<std::vector<std::string>>{{"one", ""}}));
    EXPECT_EQ(Db().GetSharedQueryCount(), 1u);
}

// With every place taken, a new shape takes the place of the one used least
// recently: a stream of one-off queries does not keep a busy shape from its
// prepared statement.
TEST_P(OdbcTest, SharedQueriesMakeRoomForANewShapeByTheLeastRecentlyUsed) {
    Recreate("t", "id INTEGER, name VARCHAR(20)");
    Exec("INSERT INTO t (id, name) VALUES (1, 'one')");
    const std::string busy = "SELECT name FROM t WHERE id = 1";
    auto oneOff = [](size_t n) { return "SELECT name AS n" + std::to_string(n) + " FROM t WHERE id = 1"; };
    const std::vector<std::vector<std::string>> one = {{"one"}};
    EXPECT_EQ(Query(Db(), busy), one);
    for (size_t n = 0; n < 3 * CDatabase::kMaxSharedQueries; ++n) {
        EXPECT_EQ(Query(Db(), oneOff(n)), one) << n;
        if (n % 16 == 0) {
            EXPECT_EQ(Query(Db(), busy), one) << n;
        }
    }
    EXPECT_EQ(Db().GetSharedQueryCount(), CDatabase::kMaxSharedQueries);
    EXPECT_TRUE(Db().IsSharedQueryKept(busy.c_str()));
    EXPECT_TRUE(Db().IsSharedQueryKept(oneOff(3 * CDatabase::kMaxSharedQueries - 1).c_str()));
    EXPECT_FALSE(Db().IsSharedQueryKept(oneOff(1).c_str()));
    // A shape that made room is prepared again when it comes back.
    EXPECT_EQ(Query(Db(), oneOff(1)), one);
    EXPECT_TRUE(Db().IsSharedQueryKept(oneOff(1).c_str()));
}

TEST_P(OdbcTest, SqliteConnectionsUseWriteAheadLog) {
    if (!IsSQLite()) GTEST_SKIP() << "SQLite only";
    EXPECT_TRUE(Db().IsSQLite());
    EXPECT_EQ(Query(Db(), "PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
}

// A writer waits for a lock once, for the configured time: the driver's
// Timeout (the data source's, else the default), with the engine's own busy
// handler off, so that the two never add up (a 15 s setting waited 30 s,
// and one without Timeout 115 s).
TEST_P(OdbcTest, SqliteBusyWaitIsTheConfiguredOne) {
    if (!IsSQLite()) GTEST_SKIP() << "SQLite only";
    const std::string file = (vktest::TestFolder() / "test.db").string();
    struct Case {
        std::string connect;
        int expected;
    } cases[] = {
        {"", CDatabase::kSqliteBusyTimeoutMs},  // the test data source names the default
        {"Driver=SQLite3;Database=" + file + ";", CDatabase::kSqliteBusyTimeoutMs},
        {"Driver=SQLite3;Database=" + file + ";Timeout=2500", 2500},
    };
    for (const Case& c : cases) {
        CDatabase own;
        CDatabase& db = c.connect.empty() ? Db() : own;
        if (!c.connect.empty()) own.OpenEx(c.connect.c_str());
        EXPECT_EQ(db.GetBusyTimeout(), c.expected) << c.connect;
        EXPECT_NE(db.GetConnect().Find(CString::Sprintf("Timeout=%d", c.expected)), -1) << c.connect;
        EXPECT_EQ(Query(db, "PRAGMA busy_timeout"), (std::vector<std::vector<std::string>>{{"0"}})) << c.connect;
    }
}

// A transaction holds the write lock from its start on SQLite: another
// connection cannot write between its reads and its writes (here the other
// connection waits 1 ms, and is refused). Begun deferred, the transaction
// let the other write, and its own first write then waited its whole busy
// timeout for a snapshot that could never be written.
TEST_P(OdbcTest, SqliteTransactionsTakeTheWriteLockAtTheirStart) {
    if (!IsSQLite()) GTEST_SKIP() << "SQLite only";
    Recreate("t", "id INTEGER");
    CDatabase other;
    other.OpenEx(("Driver=SQLite3;Database=" + (vktest::TestFolder() / "test.db").string() + ";Timeout=1").c_str());
    ASSERT_TRUE(Db().BeginTrans());
    EXPECT_EQ(Query(Db(), "SELECT COUNT(*) FROM t"), (std::vector<std::vector<std::string>>{{"0"}}));
    const auto refused = ExpectDbError(other, "INSERT INTO t (id) VALUES (1)");
    ASSERT_TRUE(refused) << "another connection wrote inside the transaction";
    EXPECT_NE(refused->m_strError.Find("locked"), -1) << refused->m_strError;
    // Nor can it begin a transaction of its own meanwhile.
    EXPECT_FALSE(other.BeginTrans());
    EXPECT_NE(other.GetBeginError().Find("locked"), -1) << other.GetBeginError();
    EXPECT_FALSE(other.IsInTransaction());
    Exec("INSERT INTO t (id) VALUES (2)");
    ASSERT_TRUE(Db().CommitTrans());
    // Ended: the other connection writes again, and reads what was committed.
    other.ExecuteSQL("INSERT INTO t (id) VALUES (3)");
    EXPECT_EQ(Query(other, "SELECT id FROM t ORDER BY id"), (std::vector<std::vector<std::string>>{{"2"}, {"3"}}));
    ASSERT_TRUE(Db().BeginTrans());
    Exec("INSERT INTO t (id) VALUES (4)");
    ASSERT_TRUE(Db().Rollback());
    other.ExecuteSQL("INSERT INTO t (id) VALUES (5)");
    EXPECT_EQ(Query(Db(), "SELECT id FROM t ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"2"}, {"3"}, {"5"}}));
}

// A transaction the database ended to break a deadlock (SQLSTATE 40001) is
// never committed, not even what was written after the end; Run begins the
// work again from the start, a few times, and a joined transaction leaves
// the retry to its owner's Run.
TEST_P(OdbcTest, ATransactionLostToADeadlockIsRunAgainWholeByItsOwner) {
    Recreate("t", "id INTEGER");
    auto count = [&] { return Query(Db(), "SELECT COUNT(*) FROM t")[0][0]; };
    CDBException deadlock(SQL_ERROR, "Deadlock found when trying to get lock; try restarting transaction");
    deadlock.m_strSqlState = "40001";

    // Lost after a write: the commit is refused and the write undone.
    ASSERT_TRUE(Db().BeginTrans());
    Exec("INSERT INTO t (id) VALUES (1)");
    Db().NoteError(&deadlock);
    EXPECT_TRUE(Db().IsTransactionLost());
    Exec("INSERT INTO t (id) VALUES (2)");
    EXPECT_FALSE(Db().CommitTrans());
    EXPECT_TRUE(Db().Rollback());
    EXPECT_EQ(count(), "0");
    // Outside a transaction an error loses nothing.
    Db().NoteError(&deadlock);
    ASSERT_TRUE(Db().BeginTrans());
    EXPECT_FALSE(Db().IsTransactionLost());
    ASSERT_TRUE(Db().Rollback());

    // Run goes on while its budget lasts: more often than the eight
    // attempts it once stopped at, and a deadlock that keeps coming back
    // stops once the budget is spent.
    struct Case {
        int lostAttempts;  // the first attempts that are lost
        std::chrono::milliseconds budget;
        bool done;
        int attempts;  // 0: more than one, however many the budget allowed
        const char* rows;
    } cases[] = {
        {0, CDBTransaction::kRetryBudget, true, 1, "1"},
        {2, CDBTransaction::kRetryBudget, true, 3, "1"},
        {12, CDBTransaction::kRetryBudget, true, 13, "1"},
        {1000000, std::chrono::milliseconds(60), false, 0, "0"},
    };
    for (const Case& c : cases) {
        Exec("DELETE FROM t");
        int attempts = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool done = CDBTransaction::Run(
            Db(),
            [&](CDBTransaction& transaction) {
                EXPECT_TRUE(transaction.IsOwn());
                Exec("INSERT INTO t (id) VALUES (1)");
                if (++attempts <= c.lostAttempts) Db().NoteError(&deadlock);
                return transaction.Commit();
            },
            c.budget);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(done, c.done) << c.lostAttempts;
        if (c.attempts > 0) {
            EXPECT_EQ(attempts, c.attempts) << c.lostAttempts;
        } else {
            EXPECT_GT(attempts, 1);
        }
        // It stops once the budget is spent (with the last attempt's
        // time, however long a loaded machine takes for it).
        if (!c.done) {
            EXPECT_LT(took, c.budget + std::chrono::seconds(5)) << "the budget was not kept";
        }
        EXPECT_EQ(count(), c.rows) << c.lostAttempts;
        EXPECT_FALSE(Db().IsInTransaction());
    }

    // Joined: the inner work runs once; the owner runs the whole again.
    Exec("DELETE FROM t");
    int outer = 0, inner = 0;
    const bool done = CDBTransaction::Run(Db(), [&](CDBTransaction& transaction) {
        ++outer;
        Exec("INSERT INTO t (id) VALUES (1)");
        const bool innerDone = CDBTransaction::Run(Db(), [&](CDBTransaction& joined) {
            EXPECT_FALSE(joined.IsOwn());
            if (++inner == 1) Db().NoteError(&deadlock);
            return joined.Commit();
        });
        // The inner work's caller goes on as though nothing happened.
        EXPECT_TRUE(innerDone);
        return transaction.Commit();
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(count(), "1");
}

// A query that the database broke off while its rows were coming (its
// transaction chosen to end a deadlock) leaves no broken statement behind:
// the next query of its shape on the connection runs. The driver used to
// wait forever there for the rest of the broken result.
TEST_P(OdbcTest, AQueryBrokenOffByADeadlockLeavesItsShapeUsable) {
    if (!IsMariaDB()) GTEST_SKIP() << "MariaDB only";
    Recreate("t", "id INTEGER PRIMARY KEY, n INTEGER");
    Exec("INSERT INTO t (id, n) VALUES (1, 0), (2, 0), (3, 0)");
    CDatabase winner, victim;
    winner.Open(Engine().dsn.c_str());
    victim.Open(Engine().dsn.c_str());
    const long victimID = vktest::QueryLong(victim, "SELECT CONNECTION_ID()");
    const std::string locking = "SELECT id FROM t WHERE id IN (1, 2, 3) ORDER BY id FOR UPDATE";
    // The shape is prepared and kept before.
    EXPECT_EQ(Query(victim, locking).size(), 3u);
    ASSERT_TRUE(victim.IsSharedQueryKept(locking.c_str()));

    // The winner holds row 3 and has written; the victim locks 1 and 2 and
    // waits for 3; the winner then asks for row 1.
    ASSERT_TRUE(winner.BeginTrans());
    winner.ExecuteSQL("UPDATE t SET n = 1 WHERE id = 3");
    ASSERT_TRUE(victim.BeginTrans());
    std::string victimError;
    std::thread reader([&] {
        try {
            Query(victim, locking);
        } catch (CDBException* e) {
            victimError = e->m_strSqlState.str();
            e->Delete();
        }
    });
    while (!vktest::WaitsForRowLock(Db(), victimID)) std::this_thread::yield();
    winner.ExecuteSQL("UPDATE t SET n = 2 WHERE id = 1");
    reader.join();
    EXPECT_EQ(victimError, "40001");
    // Gone rather than kept (a kept one would hang the query below).
    ASSERT_FALSE(victim.IsSharedQueryKept(locking.c_str()));
    EXPECT_TRUE(victim.IsTransactionLost());
    EXPECT_TRUE(victim.Rollback());
    ASSERT_TRUE(winner.CommitTrans());

    EXPECT_EQ(Query(victim, locking), (std::vector<std::vector<std::string>>{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(Query(victim, "SELECT id FROM t WHERE id IN (1, 2, 4) ORDER BY id FOR UPDATE").size(), 2u);
}

// Every MariaDB connection sets the sql_mode the code relies on, whatever
// the server's (here a session started in a lax mode that also turns
// backslash escapes off, as a server's configuration could).
TEST_P(OdbcTest, MariaDbSessionModeIsStrictWithBackslashEscapes) {
    if (!IsMariaDB()) GTEST_SKIP() << "MariaDB only";
    CDatabase db;
    db.Open(Engine().dsn.c_str(), FALSE, FALSE, "ODBC;INITSTMT=SET SESSION sql_mode='NO_BACKSLASH_ESCAPES'");
    EXPECT_TRUE(db.IsMySQL());
    const auto mode = Query(db, "SELECT @@SESSION.sql_mode");
    ASSERT_EQ(mode.size(), 1u);
    EXPECT_NE(mode[0][0].find("STRICT_ALL_TABLES"), std::string::npos) << mode[0][0];
    EXPECT_EQ(mode[0][0].find("NO_BACKSLASH_ESCAPES"), std::string::npos) << mode[0][0];

    db.ExecuteSQL("DROP TABLE IF EXISTS mode_probe");
    db.ExecuteSQL("CREATE TABLE mode_probe (t VARCHAR(3))");
    // A backslash doubled by MakeSQLSafe is stored once.
    db.ExecuteSQL("INSERT INTO mode_probe VALUES ('a\\\\b')");
    EXPECT_EQ(Query(db, "SELECT t FROM mode_probe"), (std::vector<std::vector<std::string>>{{"a\\b"}}));
    // Over-long text is refused, never cut.
    EXPECT_NE(ExpectDbError(db, "INSERT INTO mode_probe VALUES ('abcd')"), nullptr);
    EXPECT_EQ(Query(db, "SELECT COUNT(*) FROM mode_probe"), (std::vector<std::vector<std::string>>{{"1"}}));
    db.ExecuteSQL("DROP TABLE mode_probe");
}

// Every MariaDB connection waits for another's row lock as long as its data
// source's Timeout says (milliseconds, rounded up to seconds), 15 s when it
// says none, never the server's 50 s. The statement that waited in vain
// fails alone, with a message for the user rather than the database's
// text, and is not run again: its transaction is not lost.
TEST_P(OdbcTest, AMariaDbLockWaitEndsAfterTheTimeoutAndIsNotRunAgain) {
    if (!IsMariaDB()) GTEST_SKIP() << "MariaDB only";
    const auto lockWait = [](CDatabase& db) { return Query(db, "SELECT @@SESSION.innodb_lock_wait_timeout")[0][0]; };
    EXPECT_EQ(lockWait(Db()), "15");
    EXPECT_EQ(Db().GetLockWaitSeconds(), 15);
    Recreate("t", "id INTEGER PRIMARY KEY, n INTEGER");
    Exec("INSERT INTO t (id, n) VALUES (1, 0)");
    CDatabase holder, waiter;
    holder.Open(Engine().dsn.c_str());
    waiter.Open(Engine().dsn.c_str(), FALSE, FALSE, "ODBC;Timeout=900");
    EXPECT_EQ(lockWait(waiter), "1");
    ASSERT_TRUE(holder.BeginTrans());
    holder.ExecuteSQL("UPDATE t SET n = 1 WHERE id = 1");

    int attempts = 0;
    CString message;
    bool lockWaitTimedOut = false;
    const bool done = CDBTransaction::Run(waiter, [&](CDBTransaction& transaction) {
        ++attempts;
        try {
            waiter.ExecuteSQL("UPDATE t SET n = 2 WHERE id = 1");
        } catch (CDBException* e) {
            lockWaitTimedOut = e->IsLockWaitTimeout();
            e->GetErrorMessage(message);
            e->Delete();
            EXPECT_FALSE(waiter.IsTransactionLost());
            return false;
        }
        return transaction.Commit();
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(lockWaitTimedOut);
    EXPECT_EQ(message, CDBException::kLockWaitTimeoutText);
    EXPECT_FALSE(waiter.IsInTransaction());
    ASSERT_TRUE(holder.CommitTrans());
    EXPECT_EQ(Query(Db(), "SELECT n FROM t"), (std::vector<std::vector<std::string>>{{"1"}}));
}

// A named lock is held by one connection to a database at a time, until it
// lets go or closes; a connection to another database of the server takes
// its own at once. SQLite has nothing to lock.
TEST_P(OdbcTest, ANamedLockIsOneConnectionsAtATimePerDatabase) {
    CDatabase first, second, elsewhere;
    first.Open(Engine().dsn.c_str());
    second.Open(Engine().dsn.c_str());
    ASSERT_TRUE(first.GetNamedLock("vk_test", 0));
    if (!IsMariaDB()) {
        EXPECT_TRUE(second.GetNamedLock("vk_test", 0));
        return;
    }
    EXPECT_FALSE(second.GetNamedLock("vk_test", 0));
    EXPECT_FALSE(second.GetNamedLock("vk_test", 1));
    elsewhere.Open(Engine().dsn.c_str());
    elsewhere.ExecuteSQL("USE information_schema");
    EXPECT_TRUE(elsewhere.GetNamedLock("vk_test", 0));
    first.ReleaseNamedLock("vk_test");
    EXPECT_TRUE(second.GetNamedLock("vk_test", 0));
    // The server lets go of a closed connection's locks once it has seen
    // the connection end, which a busy server does a moment later.
    second.Close();
    EXPECT_TRUE(first.GetNamedLock("vk_test", 10));
    first.ReleaseNamedLock("vk_test");
    // A name is the caller's own, never text to paste into SQL.
    bool refused = false;
    try {
        first.GetNamedLock("vk'test", 0);
    } catch (CDBException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
}

TEST_P(OdbcTest, SchemaLoadsAndLaterLoadsEmptyTheTables) {
    LoadSchema();
    Exec("INSERT INTO " + Q("holds") + " (" + Q("participant_id") + ") VALUES (5)");
    EXPECT_EQ(Query(Db(), "SELECT " + Q("participant_id") + " FROM " + Q("holds")).size(), 1u);
    LoadSchema();
    EXPECT_TRUE(Query(Db(), "SELECT " + Q("participant_id") + " FROM " + Q("holds")).empty());
}

VK_INSTANTIATE_DB_TEST(OdbcTest);

TEST(OdbcQueryShape, NumbersComparedOrListedBecomeParameters) {
    const struct {
        const char* sql;
        const char* shape;  // nullptr: not shared
        std::vector<long long> values;
    } cases[] = {
        {"SELECT [id] FROM [t] WHERE [id] = 12", "SELECT [id] FROM [t] WHERE [id] = ?", {12}},
        {"select a from t where a<>-1 and b>=2 AND c<3 and d!=4 and e <= 5 and f>6",
         "select a from t where a<>? and b>=? AND c<? and d!=? and e <= ? and f>?", {-1, 2, 3, 4, 5, 6}},
        {"SELECT id FROM t WHERE id IN (1, 22,333) AND x = 0", "SELECT id FROM t WHERE id IN (?, ?,?) AND x = ?",
         {1, 22, 333, 0}},
        // Quoted text and names, decimals, sums, limits and column numbers stay.
        {"SELECT [t2].[id] FROM [statistics_12] WHERE name = 'a = 5' AND `b = 6` = 7 AND r = 0.5 AND k = 2 + 3 "
         "ORDER BY 1 LIMIT 10",
         "SELECT [t2].[id] FROM [statistics_12] WHERE name = 'a = 5' AND `b = 6` = ? AND r = 0.5 AND k = ? + 3 "
         "ORDER BY 1 LIMIT 10",
         {7, 2}},
        {"SELECT COUNT(*) AS n FROM t WHERE a = 'it''s = 3' AND b = 4", "SELECT COUNT(*) AS n FROM t WHERE a = 'it''s = 3' AND b = ?",
         {4}},
        {"SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d = 9)", "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d = ?)",
         {9}},
        {"SELECT a FROM t WHERE x = 1e5 OR y = 3x", nullptr, {}},
        {"SELECT * FROM t WHERE id = 1", nullptr, {}},
        {"SELECT t.* FROM t WHERE id = 1", nullptr, {}},
        {"SELECT a * 2 FROM t WHERE id = 1", nullptr, {}},
        {"SELECT a FROM t WHERE name = 'open", nullptr, {}},
        {"SELECT a FROM t", nullptr, {}},
        {"UPDATE t SET a = 1 WHERE id = 2", nullptr, {}},
        {"SELECTED FROM t WHERE id = 2", nullptr, {}},
    };
    for (const auto& c : cases) {
        std::string shape;
        std::vector<long long> values;
        EXPECT_EQ(VkQueryShape(c.sql, shape, values), c.shape != nullptr) << c.sql;
        if (!c.shape) continue;
        EXPECT_EQ(shape, c.shape);
        EXPECT_EQ(values, c.values) << c.sql;
    }
}

TEST(OdbcVariant, CopiesOwnTheirValues) {
    CDBVariant a;
    a.SetType(DBVT_STRING);
    *a.m_pstring = "text";
    CDBVariant b(a);
    *a.m_pstring = "changed";
    EXPECT_EQ(*b.m_pstring, "text");
    a.SetType(DBVT_BINARY);
    a.m_pbinary->SetData("ab", 2);
    b = a;
    EXPECT_EQ(b.m_pbinary->m_dwDataLength, 2u);
    b.Clear();
    EXPECT_EQ(b.m_dwType, DBVT_NULL);
    a.SetType(DBVT_LONG);
    a.m_lVal = 42;
    b = a;
    EXPECT_EQ(b.m_lVal, 42);
}

// ------------------------------------------------------ prepared statements

namespace {

class PreparedStatementTest : public DbTest {};

TEST_P(PreparedStatementTest, BoundValuesRoundTripAndCompareLikeLiterals) {
    Recreate("p", "id INTEGER, name VARCHAR(100), amount DOUBLE, born DATETIME, stamp DATETIME");
    const std::string saved = vktest::UseCommaLocale();
    CPreparedStatement insert(&Db());
    insert.Prepare(("INSERT INTO " + Q("p") + " (id, name, amount, born, stamp) VALUES (?, ?, ?, ?, ?)").c_str());
    struct Row {
        long id;
        const char* name;
        double amount;
        COleDateTime born;
    } rows[] = {
        {1, "O'Brien; DROP TABLE p --", 1.5, COleDateTime(2001, 2, 3, 0, 0, 0)},
        {2, "Zoë Ångström \\ back?slash", -2.25, COleDateTime::WithStatus(COleDateTime::null)},
        {3, "", 1e-3, COleDateTime::WithStatus(COleDateTime::invalid)},
    };
    insert.SetDateTime(5, COleDateTime(2024, 12, 31, 23, 59, 58));  // set once, kept for every row
    for (const Row& r : rows) {
        insert.SetLong(1, r.id);
        insert.SetText(2, r.name);
        insert.SetDouble(3, r.amount);
        insert.SetDate(4, r.born);
        EXPECT_EQ(insert.Execute(), 1);
    }
    if (!saved.empty()) std::setlocale(LC_ALL, saved.c_str());

    const auto back = Query(Db(), "SELECT id, name, amount, born FROM " + Q("p") + " ORDER BY id");
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i][1], rows[i].name);
        EXPECT_DOUBLE_EQ(std::strtod(back[i][2].c_str(), nullptr), rows[i].amount);
    }
    // Dates land in the form the literals of the same kind are written in,
    // so that comparisons with literals hold; invalid and null dates are NULL.
    const std::string date = IsSQLite() ? "'2001-02-03'" : "'2001/02/03'";
    const std::string stamp = IsSQLite() ? "'2024-12-31 23:59:58'" : "'2024/12/31 23:59:58'";
    EXPECT_EQ(Query(Db(), "SELECT id FROM " + Q("p") + " WHERE born = " + date), (decltype(back){{"1"}}));
    EXPECT_EQ(Query(Db(), "SELECT COUNT(*) FROM " + Q("p") + " WHERE stamp = " + stamp)[0][0], "3");
    EXPECT_EQ(Query(Db(), "SELECT COUNT(*) FROM " + Q("p") + " WHERE born IS NULL")[0][0], "2");

    CPreparedStatement update(&Db());
    update.Prepare(("UPDATE " + Q("p") + " SET name = ? WHERE id > ?").c_str());
    update.SetNull(1);
    update.SetLong(2, 1);
    EXPECT_EQ(update.Execute(), 2);
    update.SetLong(2, 99);
    EXPECT_EQ(update.Execute(), 0);
    EXPECT_EQ(Query(Db(), "SELECT COUNT(*) FROM " + Q("p") + " WHERE name IS NULL")[0][0], "2");

    CPreparedStatement count(&Db());
    count.Prepare(("SELECT MAX(id) FROM " + Q("p") + " WHERE amount < ?").c_str());
    long value = -1;
    count.SetDouble(1, 0.0);
    EXPECT_TRUE(count.ExecuteScalar(value));
    EXPECT_EQ(value, 2);
    count.SetDouble(1, -100.0);
    EXPECT_FALSE(count.ExecuteScalar(value));  // MAX of no rows is NULL
}

TEST_P(PreparedStatementTest, ErrorsThrowAndTheStatementStaysUsable) {
    Recreate("p", "id INTEGER NOT NULL, name VARCHAR(10)");
    CPreparedStatement bad(&Db());
    try {
        bad.Prepare("SELECT nothing FROM no_such_table WHERE x = ?");
        bad.SetLong(1, 1);
        bad.Execute();  // a driver may defer the check to the first execution
        ADD_FAILURE() << "no error";
    } catch (CDBException* e) {
        EXPECT_FALSE(e->m_strError.IsEmpty());
        e->Delete();
    }
    CPreparedStatement insert(&Db());
    insert.Prepare(("INSERT INTO " + Q("p") + " (id, name) VALUES (?, ?)").c_str());
    insert.SetNull(1);
    insert.SetText(2, "x");
    try {
        insert.Execute();
        ADD_FAILURE() << "NULL id accepted";
    } catch (CDBException* e) {
        e->Delete();
    }
    insert.SetLong(1, 7);
    EXPECT_EQ(insert.Execute(), 1);
    EXPECT_EQ(Query(Db(), "SELECT id, name FROM " + Q("p")), (std::vector<std::vector<std::string>>{{"7", "x"}}));
}

// A connection's shared statement is prepared once for every caller and
// freed with the connection, its holders left with an unprepared one.
TEST_P(PreparedStatementTest, SharedStatementsLiveAsLongAsTheirConnection) {
    Recreate("p", "id INTEGER, name VARCHAR(10)");
    std::shared_ptr<CPreparedStatement> insert;
    {
        CDatabase db;
        db.Open(Engine().dsn.c_str());
        const CString sql = ("INSERT INTO " + Q("p") + " (id, name) VALUES (?, ?)").c_str();
        insert = db.GetSharedStatement(sql);
        EXPECT_EQ(db.GetSharedStatement(sql), insert);
        for (long id : {1L, 2L}) {
            db.GetSharedStatement(sql)->SetLong(1, id);
            db.GetSharedStatement(sql)->SetText(2, "x");
            EXPECT_EQ(db.GetSharedStatement(sql)->Execute(), 1);
        }
        try {
            db.GetSharedStatement("INSERT INTO no_such_table (id) VALUES (?)")->Execute();
            ADD_FAILURE() << "no error";
        } catch (CDBException* e) {
            e->Delete();
        }
    }
    EXPECT_FALSE(insert->IsPrepared());
    EXPECT_EQ(Query(Db(), "SELECT id FROM " + Q("p") + " ORDER BY id"), (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
}

VK_INSTANTIATE_DB_TEST(PreparedStatementTest);

}  // namespace
