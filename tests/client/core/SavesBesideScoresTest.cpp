// The desktop's saves beside another program's score save on a game of the
// same teams, their statements let through one by one in turn: a schedule
// save, a team rename, a division opened (which writes its places), and the
// hold dialog's OK. Each leaves every team as Re-Calculate makes it, every
// hold counted down for exactly the games that list it, and the scored game
// with its result.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/core/schedules/ScheduleSave.h"
#include "client/core/setup/DivisionLogic.h"
#include "client/core/shell/ClientState.h"
#include "data/QBDivisions.h"
#include "data/QBScoreOperations.h"
#include "data/QBTeams.h"
#include "desktop/core/TransactionWork.h"
#include "desktop/core/VkUHoldEditor.h"
#include "tests/common/TwoWriters.h"
#include "util/DialogModes.h"
#include "util/ProductCodes.h"

namespace {

using vktest::Clock;
using vktest::Day;

class SavesBesideScoresTest : public vktest::TwoWritersTest {
protected:
    void SetUp() override {
        ResetClientState();
        TwoWritersTest::SetUp();
        if (!Ready()) return;
        g_CurrentRights.SetAddDivision(true);
        g_CurrentRights.SetEditDivision(true);
        // The desktop's saves open connections of their own: the second
        // user's (the first saves the scores).
        VkSetTransactionConnectionHookForTesting([this](CDatabase& db) { Watch(1, db); });
    }
    void TearDown() override {
        VkSetTransactionConnectionHookForTesting(nullptr);
        TwoWritersTest::TearDown();
        ResetClientState();
    }

    CString TeamName(long id) {
        CQBTeams teams(&Db());
        return teams.GetTeamNameByID(id);
    }
    // The division's schedule as the wizard saves it: game set 1 with the
    // stored game and a new one, moved to another evening.
    CSchedule MovedSchedule(long lGameID) {
        CSchedule schedule;
        std::vector<CScheduleTeam> teams;
        for (long id : r.teams) teams.push_back({TeamName(id), id});
        schedule.SetTeams(teams);
        schedule.Games().push_back(CScheduleGame(0, 0, "1-2", teams[0].name, teams[1].name, Day(2005, 3, 8), "",
                                                 Clock(19, 0), lGameID));
        schedule.Games().push_back(
            CScheduleGame(0, 1, "3-4", teams[2].name, teams[3].name, Day(2005, 3, 8), "", Clock(20, 0), -1));
        return schedule;
    }
    bool Played(long lGameID) {
        CQBGames games(&Db());
        return games.GetQBGameByID(lGameID, "played", "") == 1 && games.GetAt(0)->GetPlayed();
    }
};

// Each desktop save against a new result of a game of the first two teams
// (whose rosters hold players with count holds), begun at statement after
// statement of the score save, in a division that has a played game
// already.
TEST_P(SavesBesideScoresTest, ADesktopSaveBesideAScoreSaveLosesNeither) {
    const long home = r.teams[0], away = r.teams[1];
    {
        CQBScoreOperations scores(&Db());
        ASSERT_TRUE(scores.SaveNewResult(LeagueGame(r.teams[2], r.teams[3]), Score("2-1", 2, 1)));
    }
    std::map<long, int> counts;
    const struct {
        const char* what;
        std::function<bool(long game, CString& error)> save;
    } cases[] = {
        {"schedule save",
         [&](long game, CString& error) {
             CSchedule schedule = MovedSchedule(game);
             CScheduleSettings settings;
             settings.gameSets = 1;
             settings.hours = 1;
             return CScheduleSave::Save(schedule, r.division, settings, error);
         }},
        {"team rename",
         [&](long game, CString& error) {
             const CString name = CString::Sprintf("Renamed for %ld", game);
             return CDivisionLogic::RenameTeam(VK_MODE_EDIT, home, name, error) == CTeamEditResult::Done;
         }},
        {"division opened",
         [&](long, CString& error) {
             CDivisionForm form;
             CDivisionState state;
             bool found = false;
             return CDivisionLogic::Open(r.division, r.sport, form, state, found, error) && found;
         }},
    };
    for (const auto& c : cases) {
        // Every statement early on, then further apart.
        for (size_t start = 0;; start += 1 + start / 3) {
            SCOPED_TRACE(CString::Sprintf("%s from statement %d of the score save", c.what, int(start)).str());
            for (long team : {home, away}) {
                const long hold = AddHold(AddPlayer(team), "", "", "", 3);
                counts[hold] = 3;
            }
            const long game = LeagueGame(home, away);
            bool saved = false, scored = false;
            CString error;
            CQBScoreOperations scores(&m_users[0]);
            const auto ran =
                RunInTurns([&] { scored = scores.SaveNewResult(game, Score("3-1", 3, 1, 4.0, 3.0)); },
                           [&] { saved = c.save(game, error); }, start);
            EXPECT_TRUE(saved) << error;
            EXPECT_TRUE(scored) << scores.GetErrorTitle() << " " << scores.GetLastError();
            EXPECT_TRUE(Played(game)) << "the game lost its result";
            ExpectConsistent(counts);
            if (HasFailure() || start >= ran[0].size()) break;
        }
    }
}

// The hold dialog, opened on a hold that a result counted down, is saved
// unchanged while that result is deleted (which gives the game back),
// begun at statement after statement of the delete: the hold keeps exactly the games the
// games list. It wrote back the games left it had read, one game short.
TEST_P(SavesBesideScoresTest, TheHoldDialogSavedBesideADeletedScoreKeepsTheCountTheGamesList) {
    for (size_t start = 0;; start += 1 + start / 3) {
        SCOPED_TRACE(CString::Sprintf("from statement %d of the delete", int(start)).str());
        const long person = AddPlayer(r.teams[0]);
        const long hold = AddHold(person, "", "", "", 3);
        const long game = LeagueGame(r.teams[0], r.teams[1]);
        {
            CQBScoreOperations scores(&Db());
            ASSERT_TRUE(scores.SaveNewResult(game, Score("3-1", 3, 1))) << scores.GetLastError();
        }
        ASSERT_EQ(CountLeft(hold), 2);
        CVkUHoldEditor editor(kQuorbellProductCode, person, "", "Player", VK_MODE_EDIT, hold, &m_users[1]);
        ASSERT_TRUE(editor.Load()) << editor.GetLoadError();
        bool saved = false, deleted = false;
        CQBScoreOperations scores(&m_users[0]);
        const auto ran = RunInTurns(
            [&] { deleted = scores.DeleteResult(game); },
            [&] { saved = editor.Save(editor.GetInitialValues(), CVkUHoldEditor::FindScope(editor.GetScopeTree())); },
            start);
        EXPECT_TRUE(saved) << editor.GetLastError();
        EXPECT_TRUE(deleted) << scores.GetLastError();
        EXPECT_EQ(CountLeft(hold), 3);
        if (HasFailure() || start >= ran[0].size()) break;
    }
}

// The database ends a desktop save's transaction to break a deadlock, once,
// at the statement that marks the sport changed (the last): the save runs
// again whole and is done, and what the lost attempt gave the caller (a new
// game's id, a new division's id) is not taken for stored. It failed; run
// again from what the lost attempt left, a new game was "no longer there".
TEST_P(SavesBesideScoresTest, ADesktopSaveEndedByADeadlockRunsAgainFromTheCallersState) {
    CDBException deadlock(SQL_ERROR, "Deadlock found when trying to get lock; try restarting transaction");
    deadlock.m_strSqlState = "40001";
    int attempts = 0;
    VkSetTransactionConnectionHookForTesting([&](CDatabase& db) {
        db.SetStatementObserver([&](const std::string& sql) {
            if (sql.find("qb_sports") == std::string::npos || sql.rfind("UPDATE", 0) != 0) return;
            if (++attempts == 1) db.NoteError(&deadlock);
        });
    });
    const struct {
        const char* what;
        std::function<void()> save;
    } cases[] = {
        {"schedule save with a new game",
         [&] {
             CSchedule schedule = MovedSchedule(LeagueGame(r.teams[0], r.teams[1]));
             CScheduleSettings settings;
             settings.gameSets = 1;
             settings.hours = 1;
             CString error;
             ASSERT_TRUE(CScheduleSave::Save(schedule, r.division, settings, error)) << error;
             for (const CScheduleGame& g : schedule.Games()) {
                 CQBGames games(&Db());
                 EXPECT_EQ(games.GetQBGameByID(g.GetGameID(), "id", ""), 1) << g.GetMatchUp();
             }
         }},
        {"new division",
         [&] {
             CDivisionForm form;
             form.name = "Silver";
             form.leagueID = r.subLeague;
             form.numberOfTeams = 4;
             CDivisionState state;
             CDivisionRefusal refusal;
             ASSERT_TRUE(CDivisionLogic::Save(VK_MODE_NEW, form, {}, state, refusal)) << refusal.text;
             EXPECT_TRUE(state.stored);
             CQBDivisions divisions(&Db());
             ASSERT_EQ(divisions.GetQBDivisionByID(state.divisionID, "division_name", ""), 1);
             EXPECT_EQ(divisions.GetAt(0)->GetDivisionName(), "Silver");
             EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + std::string(IsSQLite() ? "[qb_divisions]"
                                                                                         : "`qb_divisions`")),
                       2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        attempts = 0;
        c.save();
        EXPECT_EQ(attempts, 2) << "the save did not run again";
    }
}

VK_INSTANTIATE_DB_TEST(SavesBesideScoresTest);

}  // namespace
