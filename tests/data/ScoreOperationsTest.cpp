// The score workflow's operations: a new, an edited and a re-applied result,
// and the delete, with what each does to the game, the division, the bracket,
// both teams' standings and the holds; refusals and failures that leave the
// database as it was; and the plans of the queries they send.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DynamicRecordset.h"
#include "GameRows.h"
#include "Holds.h"
#include "PlayoffFixture.h"
#include "QBBrackets.h"
#include "QBDivisions.h"
#include "QBScoreOperations.h"
#include "StandingsFixture.h"
#include "TableTest.h"

namespace {

using vktest::Changes;
using vktest::LoadGame;
using vktest::LoadTeam;

class ScoreOperationsTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        if (!Ready()) return;
        r = vktest::SeasonRows::Make(Db(), Engine().kind, 4);
    }

    // A participant on a team's roster.
    long AddPlayer(long team) {
        const long person = vktest::InsertRow(Db(), Engine().kind, "participants", {{"first_name", "'Player'"}});
        vktest::InsertRow(Db(), Engine().kind, "qb_rosters",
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
    bool DivisionPlayed() {
        CQBDivisions divisions(&Db());
        EXPECT_EQ(divisions.GetQBDivisionByID(r.division, "game_played", ""), 1);
        return divisions.GetSize() && divisions.GetAt(0)->GetGamePlayed();
    }
    long LeagueGame(long home, long away) {
        return vktest::AddGame(Db(), vktest::ScheduledGame(home, away, vktest::Day(2005, 3, 1), 18, 0, r.area));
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
    // Every row of the tables a score touches, as text.
    std::vector<std::string> Everything() { return RowsOf({"qb_games", "qb_teams", "qb_divisions", "holds"}); }

    vktest::SeasonRows r;
};

// The holds of both rosters that cover the game are counted down, each
// roster with its own team as the team level of the option chain; the game
// keeps which holds it counted. An edit counts nothing again; the delete
// gives back exactly those holds, whoever is on the rosters by then.
TEST_P(ScoreOperationsTest, ANewResultCountsTheHoldsDownAndTheDeleteGivesBackExactlyThose) {
    const std::string term = std::to_string(r.term), sport = std::to_string(r.sport);
    const std::string home = std::to_string(r.teams[0]), away = std::to_string(r.teams[1]);
    const long homePlayer = AddPlayer(r.teams[0]), awayPlayer = AddPlayer(r.teams[1]);
    const long anywhere = AddHold(homePlayer, "", "", "", 2);
    const long homeTeam = AddHold(homePlayer, term, sport, home, 1);
    const long awayTeamOnly = AddHold(homePlayer, term, sport, away, 2);  // another team: not this roster's
    const long awayTeam = AddHold(awayPlayer, term, sport, away, 3);
    const long otherTerm = AddHold(awayPlayer, "999", "", "", 3);
    const long inactive = AddHold(awayPlayer, term, "", "", 3, false);
    const long dateRange = AddHold(awayPlayer, "", "", "", 3, true, VK_HOLD_DATE_RANGE);
    const long otherProduct = AddHold(awayPlayer, "", "", "", 3, true, VK_HOLD_COUNT, "V");
    const long served = AddHold(awayPlayer, "", "", "", 0);
    const std::vector<long> holds = {anywhere, homeTeam, awayTeamOnly, awayTeam, otherTerm, inactive,
                                     dateRange, otherProduct, served};
    const std::vector<int> before = CountsLeft(holds);

    const CQBTeam home0 = LoadTeam(Db(), r.teams[0]), away0 = LoadTeam(Db(), r.teams[1]);
    const long game = LeagueGame(r.teams[0], r.teams[1]);
    CQBScoreOperations scores(&Db());
    ASSERT_TRUE(scores.SaveNewResult(game, Score("3-1", 3, 1))) << scores.GetErrorTitle() << scores.GetLastError();
    const CQBGame saved = LoadGame(Db(), game);
    EXPECT_TRUE(saved.GetPlayed());
    EXPECT_EQ(saved.GetResult(), "3-1");
    EXPECT_EQ(saved.GetHomeScore() * 10 + saved.GetAwayScore(), 31);
    EXPECT_TRUE(DivisionPlayed());
    EXPECT_EQ(LoadTeam(Db(), r.teams[0]).GetWins(), 1);
    EXPECT_EQ(LoadTeam(Db(), r.teams[1]).GetLosses(), 1);
    EXPECT_EQ(CountsLeft(holds), (std::vector<int>{1, 0, 2, 2, 3, 3, 3, 3, 0}));
    std::vector<long> counted = saved.GetCountedHoldIDs();
    std::sort(counted.begin(), counted.end());
    EXPECT_EQ(counted, (std::vector<long>{anywhere, homeTeam, awayTeam}));

    // The result corrected: the standings follow, the holds stay counted.
    ASSERT_TRUE(scores.SaveEditedResult(game, Score("1-3", 1, 3))) << scores.GetLastError();
    EXPECT_EQ(LoadTeam(Db(), r.teams[0]).GetWins(), 0);
    EXPECT_EQ(LoadTeam(Db(), r.teams[0]).GetLosses(), 1);
    EXPECT_EQ(LoadTeam(Db(), r.teams[1]).GetWins(), 1);
    EXPECT_EQ(LoadTeam(Db(), r.teams[1]).GetGames(), 1);
    EXPECT_EQ(CountsLeft(holds), (std::vector<int>{1, 0, 2, 2, 3, 3, 3, 3, 0}));

    // The rosters change before the delete: the player who left gets his
    // games back, the one who joined keeps his count.
    Exec("DELETE FROM " + Q("qb_rosters") + " WHERE " + Q("participant_id") + " = " + std::to_string(homePlayer));
    const long joined = AddHold(AddPlayer(r.teams[0]), "", "", "", 2);
    ASSERT_TRUE(scores.DeleteResult(game)) << scores.GetErrorTitle() << scores.GetLastError();
    EXPECT_EQ(CountsLeft(holds), before);
    EXPECT_EQ(CountLeft(joined), 2);
    EXPECT_TRUE(Changes(home0, LoadTeam(Db(), r.teams[0])).empty());
    EXPECT_TRUE(Changes(away0, LoadTeam(Db(), r.teams[1])).empty());
    const CQBGame deleted = LoadGame(Db(), game);
    EXPECT_FALSE(deleted.GetPlayed());
    EXPECT_EQ(deleted.GetCountedHolds(), "");
    EXPECT_FALSE(DivisionPlayed());
}

TEST_P(ScoreOperationsTest, ARainOutCountsForNobodyAndTheDivisionFlagFollowsItsPlayedGames) {
    const long player = AddPlayer(r.teams[0]);
    const long hold = AddHold(player, "", "", "", 2);
    const CQBTeam home0 = LoadTeam(Db(), r.teams[0]);
    const long rain = LeagueGame(r.teams[0], r.teams[1]), other = LeagueGame(r.teams[2], r.teams[3]);
    CQBScoreOperations scores(&Db());
    ASSERT_TRUE(scores.SaveNewResult(rain, Score("0-0 Rain Out/Cancelled", 0, 0)));
    EXPECT_TRUE(LoadGame(Db(), rain).GetPlayed());
    EXPECT_TRUE(Changes(home0, LoadTeam(Db(), r.teams[0])).empty());
    EXPECT_EQ(CountLeft(hold), 2);
    EXPECT_TRUE(DivisionPlayed());

    ASSERT_TRUE(scores.SaveNewResult(other, Score("2-2 Tie", 2, 2)));
    EXPECT_EQ(LoadTeam(Db(), r.teams[2]).GetTies(), 1);
    EXPECT_EQ(LoadTeam(Db(), r.teams[3]).GetTies(), 1);
    ASSERT_TRUE(scores.DeleteResult(rain)) << scores.GetLastError();
    EXPECT_TRUE(DivisionPlayed());  // one played game left
    ASSERT_TRUE(scores.DeleteResult(other)) << scores.GetLastError();
    EXPECT_FALSE(DivisionPlayed());
}

// Re-Calculate after the division's standings went wrong: every played
// game applied again gives the standings of the saves, no hold is counted.
TEST_P(ScoreOperationsTest, RecalculatingADivisionAppliesItsPlayedGamesAgain) {
    const long hold = AddHold(AddPlayer(r.teams[0]), "", "", "", 3);
    CQBScoreOperations scores(&Db());
    const long g1 = LeagueGame(r.teams[0], r.teams[1]), g2 = LeagueGame(r.teams[2], r.teams[0]);
    const long g3 = LeagueGame(r.teams[1], r.teams[3]);
    LeagueGame(r.teams[3], r.teams[2]);  // not played
    ASSERT_TRUE(scores.SaveNewResult(g1, Score("3-1", 3, 1)));
    ASSERT_TRUE(scores.SaveNewResult(g2, Score("1-0 F", 1, 0, 4.5, kQBNoSportsmanship)));
    ASSERT_TRUE(scores.SaveNewResult(g3, Score("2-2 Tie", 2, 2)));
    std::vector<CQBTeam> expected;
    for (long team : r.teams) expected.push_back(LoadTeam(Db(), team));
    ASSERT_EQ(CountLeft(hold), 1);

    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("wins") + " = 7, " + Q("rating") + " = 99");
    ASSERT_TRUE(scores.RecalculateQBDivision(r.division)) << scores.GetLastError();
    for (size_t i = 0; i < r.teams.size(); ++i)
        EXPECT_TRUE(Changes(expected[i], LoadTeam(Db(), r.teams[i])).empty()) << "team " << i;
    EXPECT_EQ(CountLeft(hold), 1);
    EXPECT_FALSE(scores.ReapplyResult(LeagueGame(r.teams[0], r.teams[3])));  // no result to apply
}

// A refused or failed operation leaves every row as it was; an edit whose
// new result is refused keeps the old result, not a game without one.
TEST_P(ScoreOperationsTest, ARefusedOrFailedOperationChangesNothing) {
    AddHold(AddPlayer(r.teams[0]), "", "", "", 3);
    CQBScoreOperations scores(&Db());
    const long played = LeagueGame(r.teams[0], r.teams[1]), open = LeagueGame(r.teams[2], r.teams[3]);
    ASSERT_TRUE(scores.SaveNewResult(played, Score("3-1", 3, 1)));
    CQBGameScore awayNamedWinner = Score("3-1", 3, 1);
    awayNamedWinner.homeWon = false;
    const struct {
        const char* what;
        std::function<bool()> run;
        const char* title;
        const char* text;  // a part of it
    } cases[] = {
        {"loser's score above the winner's", [&] { return scores.SaveNewResult(open, awayNamedWinner); },
         "Invalid score.", "Winning score must be greater than losing score."},
        {"a new result for a game that has one", [&] { return scores.SaveNewResult(played, Score("2-0", 2, 0)); },
         "Error!", "Game already has a score."},
        {"an edit refused by the game's validation",
         [&] { return scores.SaveEditedResult(played, Score("2-0", 2, 0, 4.0, -1)); }, "Entry Error:",
         "Enter Sportsmanship."},
        {"a game deleted meanwhile", [&] { return scores.SaveNewResult(999999, Score("2-0", 2, 0)); }, "Error!",
         "Game no lnger exists."},
        {"deleting a game without a result", [&] { return scores.DeleteResult(open); },
         "Failed to delete game:\r\n", "no score"},
        {"a standings step that fails",
         [&] {
             RefuseInDatabase("qb_teams", "UPDATE");
             const bool ok = scores.SaveEditedResult(played, Score("0-4", 0, 4));
             DropRefusals();
             return ok;
         },
         "Error Removing Game Info:", "refused by test"},
    };
    const auto before = Everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.run());
        EXPECT_EQ(scores.GetErrorTitle(), c.title);
        EXPECT_NE(scores.GetLastError().Find(c.text), -1) << scores.GetLastError();
        EXPECT_EQ(Everything(), before);
    }
}

class ScoreBracketTest : public ScoreOperationsTest {
protected:
    long AddDoubleElimination() {
        CQBBrackets brackets(&Db());
        CQBBracket b;
        b.SetQBSportID(r.sport);
        b.SetBracketName("Open");
        b.SetBracketAbbreviation("OP");
        b.SetNumberOfTeams(4);
        b.SetDoubleElimination(true);
        const long id = brackets.Add(&b);
        EXPECT_GT(id, 0) << brackets.GetLastError();
        return id;
    }
};

// The second championship game is needed exactly when the team that came
// from the losers side wins the first, whichever side the seeds made it:
// here the losers side's champion (seed 1) plays the first at home.
TEST_P(ScoreBracketTest, TheSecondChampionshipGameFollowsTheLosersSideChampionNotTheHomeSide) {
    using vktest::Fed;
    using vktest::Seeded;
    const long w = AddDoubleElimination(), l = w + 1;
    vktest::PlayoffKeeper k(Db());
    const long final = k.Add(w, "G1", "Finals", Seeded(r.teams[2], 3), Seeded(r.teams[3], 4));
    const long losersFinal = k.Add(l, "G1", "Round 2", Seeded(r.teams[0], 1), Seeded(r.teams[1], 2));
    const long first = k.Add(w, "G2", "Championship", Fed("Winner G1", final), Fed("OPL::Champion", 0));
    k.Add(w, "G3", "Championship(2)", Fed("Winner G2", first), Fed("Loser G2", -first));
    CQBGames games(&Db());
    games.UpdateChampionLinks("OPL", losersFinal);
    ASSERT_EQ(games.GetLastError(), "");
    ASSERT_EQ(k.Play(w, "G1"), r.teams[2]);
    ASSERT_EQ(k.Play(l, "G1"), r.teams[0]);
    const CQBGame championship = k.Game(w, "G2");
    ASSERT_EQ(championship.GetHomeTeamID(), r.teams[0]);  // the better seed, from the losers side
    ASSERT_FALSE(championship.GetHomeHigh());

    const struct {
        bool upset;  // the winners side's team (away) wins
        long winner;
        bool needed;
    } cases[] = {{false, r.teams[0], true}, {true, r.teams[2], false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upset ? "winners side wins" : "losers side wins");
        EXPECT_EQ(k.Play(w, "G2", c.upset), c.winner);
        const CQBGame second = k.Game(w, "G3");
        EXPECT_EQ(second.GetPlayed(), !c.needed);
        EXPECT_EQ(second.GetResult(), c.needed ? "" : "Removed");
        k.Undo(w, "G2");
        EXPECT_EQ(k.Game(w, "G3").GetResult(), "");
    }
}

// An object that remembers the settings from one save to the next writes
// exactly what a fresh object for each save writes: new, edited and deleted
// results over the division, with holds and rating bonuses in play.
TEST_P(ScoreOperationsTest, RememberedSettingsSaveWhatFreshReadsSave) {
    for (long team : r.teams) AddHold(AddPlayer(team), "", "", "", 3);
    vktest::AddRatingCategory(Db(), r.sport, "Offense", true, {{"0", "2", 1}, {"3", "99", 4}});
    vktest::AddRatingCategory(Db(), r.sport, "Sportsmanship", false, {{"3", "5", 2}});
    const long g1 = LeagueGame(r.teams[0], r.teams[1]), g2 = LeagueGame(r.teams[2], r.teams[3]);
    const long g3 = LeagueGame(r.teams[0], r.teams[2]);
    auto play = [&](const std::function<CQBScoreOperations&()>& scores) {
        ASSERT_TRUE(scores().SaveNewResult(g1, Score("3-1", 3, 1))) << scores().GetLastError();
        ASSERT_TRUE(scores().SaveNewResult(g2, Score("2-2", 2, 2))) << scores().GetLastError();
        ASSERT_TRUE(scores().SaveNewResult(g3, Score("1-4", 1, 4, 3.0, 4.5))) << scores().GetLastError();
        ASSERT_TRUE(scores().SaveEditedResult(g1, Score("0-5", 0, 5))) << scores().GetLastError();
        ASSERT_TRUE(scores().DeleteResult(g2)) << scores().GetLastError();
    };
    std::unique_ptr<CQBScoreOperations> fresh;
    play([&]() -> CQBScoreOperations& { return *(fresh = std::make_unique<CQBScoreOperations>(&Db())); });
    const auto written = Everything();
    for (long game : {g1, g3}) ASSERT_TRUE(CQBScoreOperations(&Db()).DeleteResult(game));

    CQBScoreOperations remembering(&Db());
    remembering.SetRememberSettings(true);
    play([&]() -> CQBScoreOperations& { return remembering; });
    EXPECT_EQ(Everything(), written);
}

// The unneeded second championship game counts for nothing: not in the
// finalists' sportsmanship average, and its "result" cannot be taken back.
TEST_P(ScoreBracketTest, TheRemovedSecondChampionshipGameCountsForNothingAndIsNoResult) {
    using vktest::Fed;
    using vktest::Seeded;
    const long w = AddDoubleElimination();
    vktest::PlayoffKeeper k(Db());
    const long first = k.Add(w, "G1", "Championship", Seeded(r.teams[0], 1), Seeded(r.teams[1], 2));
    const long second = k.Add(w, "G2", "Championship(2)", Fed("Winner G1", first), Fed("Loser G1", -first));
    ASSERT_EQ(k.Play(w, "G1"), r.teams[0]);
    ASSERT_EQ(k.Game(w, "G2").GetResult(), "Removed");
    for (long team : {r.teams[0], r.teams[1]}) {
        const CQBTeam finalist = LoadTeam(Db(), team);
        EXPECT_EQ(finalist.GetGames(), 1);
        EXPECT_DOUBLE_EQ(finalist.GetSportsmanshipAverage(), 4.0);
    }
    const auto before = Everything();
    CQBScoreOperations scores(&Db());
    EXPECT_FALSE(scores.DeleteResult(second));
    EXPECT_NE(scores.GetLastError().Find("not needed"), -1) << scores.GetLastError();
    EXPECT_FALSE(scores.SaveEditedResult(second, Score("2-1", 2, 1)));
    EXPECT_NE(scores.GetLastError().Find("not needed"), -1) << scores.GetLastError();
    EXPECT_FALSE(scores.SaveNewResult(second, Score("2-1", 2, 1)));
    EXPECT_EQ(Everything(), before);

    // The first championship game cannot change while the second is played.
    k.Undo(w, "G1");
    k.Play(w, "G1", true);
    k.Play(w, "G2");
    EXPECT_FALSE(scores.SaveEditedResult(first, Score("5-0", 5, 0)));
    EXPECT_EQ(scores.GetErrorTitle(), "Can't edit this Playoff Game");
    EXPECT_FALSE(scores.DeleteResult(first));
    EXPECT_EQ(scores.GetErrorTitle(), "Can't delete this Playoff Game");
}

// A game between place holders moves the names on and touches no team.
TEST_P(ScoreBracketTest, AGameOfPlaceHoldersAdvancesTheNamesOnly) {
    using vktest::Fed;
    using vktest::Seeded;
    const long w = AddDoubleElimination();
    vktest::PlayoffKeeper k(Db());
    const long semi = k.Add(w, "G1", "Semifinals", Fed("North", 0), Fed("South", 0));
    k.Add(w, "G2", "Finals", Fed("Winner G1", semi), Seeded(r.teams[0], 1));
    const auto teams0 = LoadTeam(Db(), r.teams[0]);
    CQBScoreOperations scores(&Db());
    CQBGameScore score = Score("1-2", 1, 2);
    ASSERT_TRUE(scores.SaveNewResult(semi, score)) << scores.GetErrorTitle() << scores.GetLastError();
    EXPECT_EQ(vktest::TopName(k.Game(w, "G2")), "South");
    ASSERT_TRUE(scores.DeleteResult(semi)) << scores.GetLastError();
    EXPECT_EQ(vktest::TopName(k.Game(w, "G2")), "Winner G1");
    EXPECT_TRUE(Changes(teams0, LoadTeam(Db(), r.teams[0])).empty());
}

// Every statement the operations send reads its rows through an index (or
// the key): none scans a table. MariaDB's plans depend on its statistics.
TEST_P(ScoreBracketTest, EveryQueryOfTheScorePathUsesAnIndex) {
    if (Engine().kind != vktest::DbKind::SQLite) GTEST_SKIP() << "plans are checked on SQLite";
    using vktest::Fed;
    using vktest::Seeded;
    for (long team : r.teams) AddHold(AddPlayer(team), "", "", "", 3);
    vktest::AddRatingCategory(Db(), r.sport, "Offense", true, {{"0", "2", 1}});
    const long w = AddDoubleElimination();
    vktest::PlayoffKeeper k(Db());
    const long first = k.Add(w, "G1", "Championship", Seeded(r.teams[0], 1), Seeded(r.teams[1], 2));
    k.Add(w, "G2", "Championship(2)", Fed("Winner G1", first), Fed("Loser G1", -first));
    const long game = LeagueGame(r.teams[2], r.teams[3]);

    std::set<std::string> statements;
    Db().SetStatementObserver([&](const std::string& sql) { statements.insert(sql); });
    CQBScoreOperations scores(&Db());
    EXPECT_TRUE(scores.SaveNewResult(game, Score("3-1", 3, 1)));
    EXPECT_TRUE(scores.SaveEditedResult(game, Score("2-2 Tie", 2, 2)));
    EXPECT_TRUE(scores.DeleteResult(game));
    EXPECT_TRUE(scores.SaveNewResult(first, Score("1-3", 1, 3)));
    EXPECT_TRUE(scores.SaveEditedResult(first, Score("3-1", 3, 1)));
    EXPECT_TRUE(scores.DeleteResult(first));
    EXPECT_TRUE(scores.RecalculateQBDivision(r.division));
    Db().SetStatementObserver(nullptr);
    ASSERT_GT(statements.size(), 20u);

    for (const std::string& sql : statements) {
        CDynamicRecordset plan(&Db());
        ASSERT_EQ(plan.Open(("EXPLAIN QUERY PLAN " + sql).c_str()), 0) << sql;
        for (; !plan.IsEOF(); plan.MoveNext()) {
            const std::string detail = plan.GetValueAsString("detail").str();
            // The catalog (the statistics tables' look-up) is no data table.
            const bool scan = detail.rfind("SCAN ", 0) == 0 && detail.rfind("SCAN CONSTANT ROW", 0) != 0 &&
                              detail.rfind("SCAN sqlite_master", 0) != 0;
            EXPECT_FALSE(scan) << detail << "\n  in: " << sql;
        }
    }
}

// ------------------------------------------------------- two writers at once

// Two pieces of work, each on a thread and a connection of its own, let
// through one statement at a time in turn: every statement waits at its
// connection's statement observer until the conductor lets it run. A thread
// whose statement waits inside the database for a lock the other holds is
// passed over until the database lets it go on.
class StatementTurns {
public:
    // waitsForLock(i) tells whether thread i, let through with its
    // statement and not back yet, waits for a lock of the other's.
    StatementTurns(CDatabase* pFirst, CDatabase* pSecond, std::function<bool(int)> waitsForLock)
        : m_db{pFirst, pSecond}, m_waitsForLock(std::move(waitsForLock)) {}

    void Run(const std::function<void()>& first, const std::function<void()>& second) {
        for (int i = 0; i < 2; ++i)
            m_db[i]->SetStatementObserver([this, i](const std::string& sql) { Arrive(i, sql); });
        std::thread threads[] = {std::thread([&] { Work(0, first); }), std::thread([&] { Work(1, second); })};
        std::unique_lock<std::mutex> lock(m_mutex);
        for (int next = 0;;) {
            Settle(lock);
            if (m_state[0] == Done && m_state[1] == Done) break;
            const int pick = m_state[next] == AtGate ? next : m_state[1 - next] == AtGate ? 1 - next : -1;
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
        for (CDatabase* db : m_db) db->SetStatementObserver(nullptr);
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

    void Arrive(int i, const std::string& sql) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The statement before this one has ended.
        if (Begins(m_current[i], "BEGIN")) m_inTransaction[i] = true;
        if (Begins(m_current[i], "COMMIT") || Begins(m_current[i], "ROLLBACK")) m_inTransaction[i] = false;
        m_pending[i] = sql;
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
                if (m_state[i] != Running) continue;
                lock.unlock();
                const bool waits = m_waitsForLock(i);
                lock.lock();
                if (m_state[i] == Running && !waits) settled = false;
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
    State m_state[2] = {Running, Running};
    std::string m_pending[2], m_current[2];
    bool m_inTransaction[2] = {false, false};
    std::vector<std::string> m_statements[2];
};

// Two users save and delete results at the same time, each on a connection
// of its own, their statements interleaved one by one.
class ScoreTurnsTest : public ScoreOperationsTest {
protected:
    void SetUp() override {
        ScoreOperationsTest::SetUp();
        if (!Ready()) return;
        for (CDatabase& db : m_users) db.Open(Engine().dsn.c_str());
        if (IsMariaDB())
            for (int i = 0; i < 2; ++i) m_connectionIDs[i] = vktest::QueryLong(m_users[i], "SELECT CONNECTION_ID()");
    }
    void TearDown() override {
        for (CDatabase& db : m_users) db.Close();
        ScoreOperationsTest::TearDown();
    }

    // Runs each user's work on a thread of its own; the statements each
    // ran, in order.
    std::vector<std::vector<std::string>> RunInTurns(const std::function<void(CQBScoreOperations&)>& first,
                              const std::function<void(CQBScoreOperations&)>& second) {
        // MariaDB tells which connection waits for a row lock; on SQLite a
        // writer waits only to begin while the other's transaction is open.
        StatementTurns turns(&m_users[0], &m_users[1], [&](int i) {
            if (IsSQLite()) return turns.Current(i).rfind("BEGIN", 0) == 0 && turns.InTransaction(1 - i);
            return vktest::WaitsForRowLock(Db(), m_connectionIDs[i]);
        });
        CQBScoreOperations a(&m_users[0]), b(&m_users[1]);
        turns.Run([&] { first(a); }, [&] { second(b); });
        return {turns.Statements(0), turns.Statements(1)};
    }
    static void Expect(bool ok, CQBScoreOperations& scores, const char* what) {
        EXPECT_TRUE(ok) << what << ": " << scores.GetErrorTitle() << " " << scores.GetLastError();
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
    long m_connectionIDs[2] = {-1, -1};
};

// Two users save, delete and save again the results of two games of one
// team: each reads what it writes back (the team rows, the holds, the game)
// as the other left it, so the team ends as Re-Calculate makes it and every
// hold is counted down exactly for the games that list it. Read from a
// snapshot, the second writer's totals overwrote the first's, and a hold
// with one game left was listed by both games.
TEST_P(ScoreTurnsTest, TwoUsersSavingGamesOfOneTeamLoseNothing) {
    const std::string term = std::to_string(r.term), sport = std::to_string(r.sport);
    const long shared = r.teams[0];
    const long lastGame = AddHold(AddPlayer(shared), "", "", "", 1);
    const long teamHold = AddHold(AddPlayer(shared), term, sport, std::to_string(shared), 3);
    const long other1 = AddHold(AddPlayer(r.teams[1]), "", "", "", 2);
    const long other2 = AddHold(AddPlayer(r.teams[2]), term, "", "", 2);
    const std::map<long, int> counts = {{lastGame, 1}, {teamHold, 3}, {other1, 2}, {other2, 2}};
    const long g1 = LeagueGame(shared, r.teams[1]), g2 = LeagueGame(r.teams[2], shared);
    // A game the shared team played before: its winning percentage counts
    // in the others' bonuses.
    {
        CQBScoreOperations scores(&Db());
        ASSERT_TRUE(scores.SaveNewResult(LeagueGame(shared, r.teams[3]), Score("5-2", 5, 2, 4.5, 2.5)));
    }
    RunInTurns(
        [&](CQBScoreOperations& s) {
            Expect(s.SaveNewResult(g1, Score("3-1", 3, 1, 4.0, 3.0)), s, "first save of g1");
            Expect(s.DeleteResult(g1), s, "delete of g1");
            CQBGameScore lost = Score("2-4", 2, 4, 3.5, 4.5);
            Expect(s.SaveNewResult(g1, lost), s, "second save of g1");
        },
        [&](CQBScoreOperations& s) {
            Expect(s.SaveNewResult(g2, Score("1-2", 1, 2, 2.0, 5.0)), s, "first save of g2");
            Expect(s.DeleteResult(g2), s, "delete of g2");
            Expect(s.SaveNewResult(g2, Score("3-3 Tie", 3, 3, 4.0, 4.0)), s, "second save of g2");
        });
    ExpectConsistent(counts);
    EXPECT_EQ(LoadTeam(Db(), shared).GetGames(), 3);
}

// Taking a result back takes it out of the home team's standings first:
// with the two teams at home in one game each, each delete holds the team
// row the other asks for next, and the database ends one of them (a
// deadlock). That one runs again whole once the other is through, and
// neither fails.
TEST_P(ScoreTurnsTest, AnOperationEndedByADeadlockRunsAgainWhole) {
    const long x = r.teams[0], y = r.teams[1];
    const long xHome = LeagueGame(x, y), yHome = LeagueGame(y, x);
    {
        CQBScoreOperations scores(&Db());
        ASSERT_TRUE(scores.SaveNewResult(xHome, Score("3-1", 3, 1)));
        ASSERT_TRUE(scores.SaveNewResult(yHome, Score("2-0", 2, 0)));
        ASSERT_TRUE(scores.SaveNewResult(LeagueGame(r.teams[2], r.teams[3]), Score("1-1 Tie", 1, 1)));
    }
    const auto statements = RunInTurns(
        [&](CQBScoreOperations& s) { Expect(s.DeleteResult(xHome), s, "delete at x"); },
        [&](CQBScoreOperations& s) { Expect(s.DeleteResult(yHome), s, "delete at y"); });
    ExpectConsistent({});
    EXPECT_EQ(LoadTeam(Db(), x).GetGames(), 0);
    EXPECT_EQ(LoadTeam(Db(), y).GetGames(), 0);
    if (IsMariaDB()) {
        // One of them began again: it read its game more often than the
        // two times of a delete.
        size_t reads = 0;
        for (const auto& ran : statements) reads += std::count(ran.begin(), ran.end(), ran.front());
        EXPECT_GT(reads, 4u) << "no deadlock: the test no longer shows the retry";
    }
}

VK_INSTANTIATE_DB_TEST(ScoreOperationsTest);
VK_INSTANTIATE_DB_TEST(ScoreTurnsTest);
VK_INSTANTIATE_DB_TEST(ScoreBracketTest);

}  // namespace
