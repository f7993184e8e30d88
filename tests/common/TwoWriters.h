// Two users writing at once: a season of four teams (SeasonTest), and two
// connections of the users' own beside the fixture's whose statements are
// let through one at a time in turn (TwoWritersTest), with the check that
// nothing either wrote was lost.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/QBGames.h"
#include "data/QBScoreOperations.h"
#include "tests/common/GameRows.h"
#include "tests/common/TableTest.h"
#include "tests/data/StandingsFixture.h"
#include "util/Holds.h"

namespace vktest {

// Two pieces of work, each on a thread and a connection of its own, let
// through one statement at a time in turn: every statement waits at its
// connection's statement observer until the conductor lets it run. A thread
// whose statement waits inside the database for a lock the other holds is
// passed over until the database lets it go on.
class StatementTurns {
public:
    // waitsForLock(i) tells whether thread i, let through with its
    // statement and not back yet, waits for a lock of the other's.
    // A connection left null is one the work opens itself: it tells it
    // with Watch.
    StatementTurns(CDatabase* pFirst, CDatabase* pSecond, std::function<bool(int)> waitsForLock)
        : m_db{pFirst, pSecond}, m_waitsForLock(std::move(waitsForLock)) {}

    // From now on the statements of db are thread i's, let through in turn
    // (called on thread i, before db runs its first statement).
    void Watch(int i, CDatabase& db) {
        db.SetStatementObserver([this, i](const std::string& sql) { Arrive(i, sql); });
    }

    // The second thread's first statement waits until the first thread
    // has run that many (or is done): where in the first's work the second
    // begins.
    void StartSecondAfter(size_t nStatements) { m_secondAfter = nStatements; }
    // The second thread runs whole, from its first statement to its end,
    // once the first thread comes to a statement that begins with the
    // text: the first waits there until the second is done or waits for a
    // lock of the first's.
    void RunSecondWholeBefore(std::string statement) { m_secondWholeBefore = std::move(statement); }

    void Run(const std::function<void()>& first, const std::function<void()>& second) {
        for (int i = 0; i < 2; ++i)
            if (m_db[i]) Watch(i, *m_db[i]);
        std::thread threads[] = {std::thread([&] { Work(0, first); }), std::thread([&] { Work(1, second); })};
        std::unique_lock<std::mutex> lock(m_mutex);
        for (int next = 0;;) {
            Settle(lock);
            if (m_state[0] == Done && m_state[1] == Done) break;
            const int pick = MayGo(next) ? next : MayGo(1 - next) ? 1 - next : -1;
            if (pick < 0) {  // both wait for locks: the database ends one
                m_changed.wait_for(lock, std::chrono::milliseconds(1));
                continue;
            }
            m_state[pick] = Running;
            m_current[pick] = m_pending[pick];
            m_statements[pick].push_back(m_pending[pick]);
            m_changed.notify_all();
            next = 1 - pick;
        }
        lock.unlock();
        for (std::thread& t : threads) t.join();
        for (CDatabase* db : m_db)
            if (db) db->SetStatementObserver(nullptr);
    }

    // The statement thread i runs (or ran last), and whether a transaction
    // it began with a statement is open.
    std::string Current(int i) const { return m_current[i]; }
    bool InTransaction(int i) const { return m_inTransaction[i]; }
    // Every statement each thread was let through with, in order.
    const std::vector<std::string>& Statements(int i) const { return m_statements[i]; }

private:
    enum State { Running, AtGate, Done };
    static bool Begins(const std::string& sql, const char* word) { return sql.rfind(word, 0) == 0; }

    bool MayGo(int i) const {
        if (m_state[i] != AtGate) return false;
        if (!m_secondWholeBefore.empty()) {
            if (i == 1) return m_secondReleased || m_state[0] == Done;
            return !m_secondReleased || m_state[1] == Done || (m_state[1] == Running && m_waiting[1]);
        }
        return i == 0 || !m_statements[1].empty() || m_statements[0].size() >= m_secondAfter || m_state[0] == Done;
    }
    void Arrive(int i, const std::string& sql) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The statement before this one has ended.
        if (Begins(m_current[i], "BEGIN")) m_inTransaction[i] = true;
        if (Begins(m_current[i], "COMMIT") || Begins(m_current[i], "ROLLBACK")) m_inTransaction[i] = false;
        m_pending[i] = sql;
        if (i == 0 && !m_secondWholeBefore.empty() && Begins(sql, m_secondWholeBefore.c_str())) m_secondReleased = true;
        m_state[i] = AtGate;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_state[i] == Running; });
    }
    void Work(int i, const std::function<void()>& work) {
        {
            // Nothing runs before the conductor lets the first statement go.
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_started; });
        }
        work();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state[i] = Done;
        m_inTransaction[i] = false;
        m_changed.notify_all();
    }
    // Until every thread is at its gate, done, or waiting for a lock.
    void Settle(std::unique_lock<std::mutex>& lock) {
        if (!m_started) {
            m_started = true;
            m_changed.notify_all();
        }
        for (;;) {
            bool settled = true;
            for (int i = 0; i < 2; ++i) {
                m_waiting[i] = false;
                if (m_state[i] != Running) continue;
                lock.unlock();
                const bool waits = m_waitsForLock(i);
                lock.lock();
                if (m_state[i] == Running && !waits) settled = false;
                m_waiting[i] = m_state[i] == Running && waits;
            }
            if (settled) return;
            m_changed.wait_for(lock, std::chrono::milliseconds(1));
        }
    }

    CDatabase* m_db[2];
    std::function<bool(int)> m_waitsForLock;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    size_t m_secondAfter = 0;
    std::string m_secondWholeBefore;
    // The first came to that statement: the second may run.
    bool m_secondReleased = false;
    // Thread i, let through, waits for a lock (found when last settled).
    bool m_waiting[2] = {false, false};
    State m_state[2] = {Running, Running};
    std::string m_pending[2], m_current[2];
    bool m_inTransaction[2] = {false, false};
    std::vector<std::string> m_statements[2];
};

// The tables of the schema with a season of four teams in one division,
// and the rosters and holds a score counts down.
class SeasonTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        if (!Ready()) return;
        r = SeasonRows::Make(Db(), Engine().kind, 4);
    }

    // A participant on a team's roster.
    long AddPlayer(long team) {
        const long person = InsertRow(Db(), Engine().kind, "participants", {{"first_name", "'Player'"}});
        InsertRow(Db(), Engine().kind, "qb_rosters",
                          {{"qb_team_id", std::to_string(team)}, {"participant_id", std::to_string(person)}});
        return person;
    }
    // A hold of this product; options as term, sport and team ids ("" for
    // none), a count hold of three games with countLeft to serve.
    long AddHold(long person, const std::string& o1, const std::string& o2, const std::string& o3, int countLeft,
                 bool active = true, int duration = VK_HOLD_COUNT, const char* addedBy = "Q") {
        CHold hold;
        hold.SetParticipantID(person);
        hold.SetActive(active);
        hold.SetOption1(o1.c_str());
        hold.SetOption2(o2.c_str());
        hold.SetOption3(o3.c_str());
        hold.SetDuration(duration);
        hold.SetTotalCount(3);
        hold.SetCountLeft(countLeft);
        hold.SetAddedBy(addedBy);
        CHolds holds(&Db());
        const long id = holds.Add(&hold);
        EXPECT_GT(id, 0) << holds.GetLastError();
        return id;
    }
    int CountLeft(long hold) {
        CHolds holds(&Db());
        EXPECT_EQ(holds.GetHoldByID(hold, "count_left", ""), 1);
        return holds.GetSize() ? holds.GetAt(0)->GetCountLeft() : -1;
    }
    std::vector<int> CountsLeft(const std::vector<long>& holds) {
        std::vector<int> counts;
        for (long h : holds) counts.push_back(CountLeft(h));
        return counts;
    }
    long LeagueGame(long home, long away) {
        return AddGame(Db(), ScheduledGame(home, away, Day(2005, 3, 1), 18, 0, r.area));
    }
    static CQBGameScore Score(const char* result, int home, int away, double homeRating = 4.0,
                              double awayRating = 3.5) {
        CQBGameScore score;
        score.result = result;
        score.homeScore = home;
        score.awayScore = away;
        score.homeWon = home >= away;
        score.homeSportsmanship = homeRating;
        score.awaySportsmanship = awayRating;
        return score;
    }
    SeasonRows r;
};

// Two users, each on a thread and a connection of its own (m_users, or one
// the work opens and tells with Watch), their statements interleaved one
// by one.
class TwoWritersTest : public SeasonTest {
protected:
    void SetUp() override {
        SeasonTest::SetUp();
        if (!Ready()) return;
        for (CDatabase& db : m_users) db.Open(Engine().dsn.c_str());
        for (int i = 0; i < 2; ++i) Watched(i, m_users[i]);
    }
    void TearDown() override {
        for (CDatabase& db : m_users) db.Close();
        SeasonTest::TearDown();
    }

    // Runs each user's work on a thread of its own, the statements of
    // user i's connection (m_users[i] unless Watch named another) in turn
    // with the other's, the second's from the first's nSecondAfter-th on
    // (or, with secondWholeBefore, the second whole once the first comes to
    // that statement: StatementTurns::RunSecondWholeBefore); the statements
    // each ran, in order.
    std::vector<std::vector<std::string>> RunInTurns(const std::function<void()>& first,
                                                     const std::function<void()>& second,
                                                     size_t nSecondAfter = 0,
                                                     const std::string& secondWholeBefore = "") {
        // MariaDB tells which connection waits for a row lock; on SQLite a
        // writer waits only to begin while the other's transaction is open.
        StatementTurns turns(&m_users[0], &m_users[1], [&](int i) {
            if (IsSQLite()) return turns.Current(i).rfind("BEGIN", 0) == 0 && turns.InTransaction(1 - i);
            return WaitsForRowLock(Db(), m_connectionIDs[i]);
        });
        m_turns = &turns;
        turns.StartSecondAfter(nSecondAfter);
        if (!secondWholeBefore.empty()) turns.RunSecondWholeBefore(secondWholeBefore);
        turns.Run(first, second);
        m_turns = nullptr;
        return {turns.Statements(0), turns.Statements(1)};
    }
    // Inside RunInTurns, on user i's thread: the statements of db, a
    // connection the work opened, are user i's from now on.
    void Watch(int i, CDatabase& db) {
        Watched(i, db);
        if (m_turns) m_turns->Watch(i, db);
    }

    // Every team as Re-Calculate leaves it, and every hold counted down
    // once for each game that lists it, from its count at the start.
    void ExpectConsistent(const std::map<long, int>& countsAtStart) {
        std::vector<CQBTeam> saved;
        for (long team : r.teams) saved.push_back(LoadTeam(Db(), team));
        std::map<long, int> listed;
        CQBGames games(&Db());
        ASSERT_GE(games.Select("", "", ""), 0) << games.GetLastError();
        for (int i = 0; i < games.GetSize(); ++i)
            for (long hold : games.GetAt(i)->GetCountedHoldIDs()) ++listed[hold];
        for (const auto& [hold, count] : countsAtStart)
            EXPECT_EQ(CountLeft(hold) + listed[hold], count) << "hold " << hold << " listed " << listed[hold];
        CQBScoreOperations scores(&Db());
        ASSERT_TRUE(scores.RecalculateQBDivision(r.division)) << scores.GetLastError();
        for (size_t i = 0; i < r.teams.size(); ++i)
            EXPECT_EQ(testing::PrintToString(Changes(LoadTeam(Db(), r.teams[i]), saved[i])), "{}") << "team " << i;
    }

    CDatabase m_users[2];

private:
    void Watched(int i, CDatabase& db) {
        if (IsMariaDB()) m_connectionIDs[i] = QueryLong(db, "SELECT CONNECTION_ID()");
    }

    std::atomic<long> m_connectionIDs[2] = {-1, -1};
    StatementTurns* m_turns = nullptr;
};

}  // namespace vktest
