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
#include <utility>
#include <thread>
#include <vector>

#include "dbcore/DynamicRecordset.h"
#include "tests/common/GameRows.h"
#include "util/Holds.h"
#include "tests/data/PlayoffFixture.h"
#include "data/QBBrackets.h"
#include "data/QBDivisions.h"
#include "data/QBScoreOperations.h"
#include "tests/data/StandingsFixture.h"
#include "tests/common/TableTest.h"
#include "tests/common/TwoWriters.h"

namespace {

using vktest::BottomName;
using vktest::BottomTeam;
using vktest::Changes;
using vktest::LoadGame;
using vktest::LoadTeam;
using vktest::TopName;
using vktest::TopTeam;

class ScoreOperationsTest : public vktest::SeasonTest {
protected:
    bool DivisionPlayed() {
        CQBDivisions divisions(&Db());
        EXPECT_EQ(divisions.GetQBDivisionByID(r.division, "game_played", ""), 1);
        return divisions.GetSize() && divisions.GetAt(0)->GetGamePlayed();
    }
    // Every row of the tables a score touches, as text.
    std::vector<std::string> Everything() { return RowsOf({"qb_games", "qb_teams", "qb_divisions", "holds"}); }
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

// What a save looks up with its game is read at every save, never kept: a
// rating category added and a division flag cleared by another program
// between two saves count in the second.
TEST_P(ScoreOperationsTest, ASaveReadsTheSettingsAnotherProgramChangedSinceTheLastSave) {
    CQBScoreOperations scores(&Db());
    const long first = LeagueGame(r.teams[0], r.teams[1]), second = LeagueGame(r.teams[2], r.teams[3]);
    ASSERT_TRUE(scores.SaveNewResult(first, Score("3-1", 3, 1))) << scores.GetLastError();
    EXPECT_EQ(LoadTeam(Db(), r.teams[0]).GetPointsScoredBonus(), 0);
    vktest::AddRatingCategory(Db(), r.sport, "Offense", true, {{"0", "5", 7}});
    Exec("UPDATE " + Q("qb_divisions") + " SET " + Q("game_played") + " = 0");
    ASSERT_TRUE(scores.SaveNewResult(second, Score("2-1", 2, 1))) << scores.GetLastError();
    EXPECT_EQ(LoadTeam(Db(), r.teams[2]).GetPointsScoredBonus(), 7);
    EXPECT_TRUE(DivisionPlayed());
}

// A save, a delete and an edit send no more statements for more teams their
// sides lost to (whose percentage bonus they write again), and leave the
// standings as a fresh recount gives them; an edit sends hardly more than a
// save.
TEST_P(ScoreOperationsTest, ASavesStatementsDoNotGrowWithTheOpponentsItRecalculates) {
    CQBScoreOperations scores(&Db());
    const long game = LeagueGame(r.teams[0], r.teams[1]);
    auto counted = [&](int& count, const std::function<void()>& work) {
        Db().SetStatementObserver([&](const std::string&) { ++count; });
        work();
        Db().SetStatementObserver(nullptr);
    };
    auto expectRecounted = [&] {
        std::vector<CQBTeam> saved;
        for (long team : r.teams) saved.push_back(LoadTeam(Db(), team));
        EXPECT_TRUE(scores.RecalculateQBDivision(r.division)) << scores.GetLastError();
        for (size_t i = 0; i < r.teams.size(); ++i)
            EXPECT_TRUE(Changes(saved[i], LoadTeam(Db(), r.teams[i])).empty()) << "team " << i;
    };
    // The statements of the save, the delete and the save again, of a save
    // alone, of an edit alone and of the delete alone.
    struct Counts {
        int sequence = 0, save = 0, edit = 0, deleteAlone = 0;
    };
    auto statementsOf = [&] {
        Counts n;
        counted(n.sequence, [&] {
            EXPECT_TRUE(scores.SaveNewResult(game, Score("3-1", 3, 1))) << scores.GetLastError();
            EXPECT_TRUE(scores.DeleteResult(game)) << scores.GetLastError();
        });
        counted(n.save, [&] { EXPECT_TRUE(scores.SaveNewResult(game, Score("3-1", 3, 1))) << scores.GetLastError(); });
        n.sequence += n.save;
        expectRecounted();
        // The other side wins after all.
        counted(n.edit, [&] { EXPECT_TRUE(scores.SaveEditedResult(game, Score("1-3", 1, 3))) << scores.GetLastError(); });
        expectRecounted();
        counted(n.deleteAlone, [&] { EXPECT_TRUE(scores.DeleteResult(game)) << scores.GetLastError(); });
        return n;
    };
    // Both sides lose to one team, then to another too and tie each other.
    auto lose = [&](long other) {
        for (const long side : {r.teams[0], r.teams[1]})
            ASSERT_TRUE(scores.SaveNewResult(LeagueGame(other, side), Score("2-0", 2, 0))) << scores.GetLastError();
    };
    lose(r.teams[2]);
    const Counts few = statementsOf();
    // The save, the delete and the save again: each reads its game with
    // what it looks up for it (the division's other played games too) in
    // one locked read, the teams both sides lost to or tied in one plain
    // read, both teams and those in one locked read, all their games in
    // one, and writes every team in one statement (SQLite's begin and
    // commit are statements too); the write of the game keeps the rows it
    // names as the locked read found them, and reads none of them. The
    // delete alone is the same reads and writes, its game read once. An
    // edit takes the stored result out and puts the new one in with the
    // same reads and the one write of the teams.
    const bool sqlite = Engine().kind == vktest::DbKind::SQLite;
    EXPECT_LE(few.sequence, sqlite ? 34 : 28);
    EXPECT_LE(few.deleteAlone, sqlite ? 10 : 8);
    EXPECT_LE(few.edit, few.save + 2);
    EXPECT_LE(few.edit, sqlite ? 14 : 12);
    lose(r.teams[3]);
    ASSERT_TRUE(scores.SaveNewResult(LeagueGame(r.teams[1], r.teams[0]), Score("1-1 Tie", 1, 1)));
    const Counts more = statementsOf();
    EXPECT_LE(more.sequence, few.sequence);
    EXPECT_LE(more.deleteAlone, few.deleteAlone);
    EXPECT_LE(more.edit, few.edit);
}

// Re-Calculate gives each team the standings that saving its played games
// gave it, its playoff games among them: the division's league results and
// a bracket played to its champion, the bracket shared with a division whose
// teams keep theirs. Taking a playoff result back afterwards gives each
// team its standings from before that result.
TEST_P(ScoreOperationsTest, RecalculatingADivisionKeepsItsPlayoffGamesAndLeavesTheOtherDivisionAlone) {
    using vktest::Seeded;
    const auto s = [](long v) { return std::to_string(v); };
    const long silver = vktest::InsertRow(Db(), Engine().kind, "qb_divisions",
                                          {{"qb_league_id", s(r.subLeague)}, {"division_name", "'Silver'"}});
    std::vector<long> others;
    for (int i = 1; i <= 2; ++i)
        others.push_back(vktest::InsertRow(Db(), Engine().kind, "qb_teams",
                                           {{"qb_division_id", s(silver)}, {"qb_league_id", "-1"},
                                            {"team_name", "'Silver " + s(i) + "'"}, {"team_number", s(i)}}));
    CQBScoreOperations scores(&Db());
    const struct {
        int home, away;
        const char* result;
        int homeScore, awayScore;
        double homeRating, awayRating;
    } league[] = {{0, 1, "3-1", 3, 1, 4.0, 3.5},
                  {2, 3, "2-2 Tie", 2, 2, 4.5, 4.0},
                  {1, 2, "Forfeit", 1, 0, 4.0, kQBNoSportsmanship},
                  {3, 0, "Double Forfeit", 0, 0, kQBNoSportsmanship, kQBNoSportsmanship},
                  {0, 2, "No Show", 0, 1, 0, 0},
                  {1, 3, "5-4", 5, 4, 3.5, 3.0}};
    for (const auto& g : league)
        ASSERT_TRUE(scores.SaveNewResult(LeagueGame(r.teams[size_t(g.home)], r.teams[size_t(g.away)]),
                                         Score(g.result, g.homeScore, g.awayScore, g.homeRating, g.awayRating)))
            << g.result << ": " << scores.GetErrorTitle() << scores.GetLastError();
    // Each semifinal between Gold and Silver; a Gold team wins the final.
    vktest::PlayoffKeeper k(Db());
    const long semi1 = k.Add(r.bracket, "G1", "Semifinals", Seeded(r.teams[0], 1), Seeded(others[1], 4));
    const long semi2 = k.Add(r.bracket, "G2", "Semifinals", Seeded(others[0], 2), Seeded(r.teams[1], 3));
    k.Add(r.bracket, "G3", "Finals", vktest::Fed("Winner G1", semi1), vktest::Fed("Winner G2", semi2));
    ASSERT_EQ(k.Play(r.bracket, "G1"), r.teams[0]);
    ASSERT_EQ(k.Play(r.bracket, "G2", true), r.teams[1]);
    std::vector<long> all = r.teams;
    all.insert(all.end(), others.begin(), others.end());
    auto standings = [&] {
        std::vector<CQBTeam> teams;
        for (long team : all) teams.push_back(LoadTeam(Db(), team));
        return teams;
    };
    const std::vector<CQBTeam> beforeFinal = standings();
    ASSERT_EQ(k.Play(r.bracket, "G3"), r.teams[0]);
    const std::vector<CQBTeam> champion = standings();
    ASSERT_EQ(champion[0].GetGames(), 5);

    auto expectStandings = [&](const char* what, const std::vector<CQBTeam>& expected) {
        SCOPED_TRACE(what);
        const std::vector<CQBTeam> now = standings();
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(Changes(expected[i], now[i]), (std::map<std::string, double>{})) << now[i].GetTeamName();
    };
    ASSERT_TRUE(scores.RecalculateQBDivision(r.division)) << scores.GetErrorTitle() << scores.GetLastError();
    expectStandings("Gold re-calculated", champion);
    ASSERT_TRUE(scores.RecalculateQBDivision(silver)) << scores.GetErrorTitle() << scores.GetLastError();
    expectStandings("Silver re-calculated", champion);
    k.Undo(r.bracket, "G3");
    expectStandings("the final taken back", beforeFinal);
}

// A refused or failed operation leaves every row as it was; an edit whose
// new result is refused keeps the old result, not a game without one.
TEST_P(ScoreOperationsTest, ARefusedOrFailedOperationChangesNothing) {
    AddHold(AddPlayer(r.teams[0]), "", "", "", 3);
    CQBScoreOperations scores(&Db());
    const long played = LeagueGame(r.teams[0], r.teams[1]), open = LeagueGame(r.teams[2], r.teams[3]);
    ASSERT_TRUE(scores.SaveNewResult(played, Score("3-1", 3, 1))) << scores.GetLastError();
    CQBGameScore awayNamedWinner = Score("3-1", 3, 1);
    awayNamedWinner.homeWon = false;
    // Entered for the teams another user has since taken out of the game.
    CQBGameScore otherTeams = Score("2-0", 2, 0);
    otherTeams.sides = std::make_pair(r.teams[2], r.teams[3]);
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
        {"an edit of a game whose teams changed since it was entered",
         [&] { return scores.SaveEditedResult(played, otherTeams); }, "Error!", "changed by another user"},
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
    // The division's four teams and four more: seeds 1 to 8.
    std::vector<long> EightTeams() {
        std::vector<long> teams = r.teams;
        for (int i = 5; i <= 8; ++i)
            teams.push_back(vktest::InsertRow(Db(), Engine().kind, "qb_teams",
                                              {{"qb_division_id", std::to_string(r.division)}, {"qb_league_id", "-1"},
                                               {"team_name", "'Team " + std::to_string(i) + "'"},
                                               {"team_number", std::to_string(i)}}));
        return teams;
    }
    // What the bracket shows of each game: played, and the team and name
    // of its top and bottom slot.
    std::vector<std::string> Slots(const vktest::PlayoffKeeper& k, long bracket,
                                   const std::vector<std::string>& labels) {
        std::vector<std::string> slots;
        for (const std::string& label : labels) {
            const CQBGame g = k.Game(bracket, label);
            slots.push_back(label + (g.GetPlayed() ? " played: " : ": ") + std::to_string(vktest::TopTeam(g)) + " " +
                            vktest::TopName(g).str() + " / " + std::to_string(vktest::BottomTeam(g)) + " " +
                            vktest::BottomName(g).str());
        }
        return slots;
    }
    static constexpr const char* kBye = "BYE (Double Forfeit)";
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

// A double forfeit in a bracket of eight moves neither team on: the
// semifinal it fed gets its bye and is played by itself, the other side
// moving on once known, on to the final. The bye is never scored; taking
// the forfeit back (or correcting it) takes back what the bye moved on.
TEST_P(ScoreBracketTest, ADoubleForfeitMovesNeitherTeamOnAndItsByeCarriesTheOtherSideToTheFinal) {
    const std::vector<long> t = EightTeams();
    const long b = r.bracket;
    vktest::PlayoffKeeper k(Db());
    k.AddEightSeeds(b, t);
    const long g2 = k.ID(b, "G2"), g5 = k.ID(b, "G5");
    const std::vector<std::string> labels = {"G1", "G3", "G4", "G5", "G6", "G7"};
    const auto open = Slots(k, b, labels);
    const CQBTeam fourth = LoadTeam(Db(), t[3]), fifth = LoadTeam(Db(), t[4]);

    CQBScoreOperations scores(&Db());
    const CQBGameScore doubleForfeit = Score("Double Forfeit", 0, 0, kQBNoSportsmanship, kQBNoSportsmanship);
    ASSERT_TRUE(scores.SaveNewResult(g2, doubleForfeit)) << scores.GetErrorTitle() << scores.GetLastError();
    CQBGame semi = k.Game(b, "G5");
    EXPECT_EQ(BottomName(semi), kBye);
    EXPECT_EQ(BottomTeam(semi), -1);
    EXPECT_TRUE(semi.GetPlayed());
    EXPECT_EQ(TopName(semi), "Winner G1");
    EXPECT_EQ(TopName(k.Game(b, "G7")), "Winner G5");
    for (long team : {t[3], t[4]}) {
        const CQBTeam forfeited = LoadTeam(Db(), team);
        EXPECT_EQ(forfeited.GetGames(), 1);
        EXPECT_EQ(forfeited.GetForfiets(), 1);
    }

    // The other side is known: it moves on through the bye, which is no
    // game of its.
    ASSERT_EQ(k.Play(b, "G1"), t[0]);
    semi = k.Game(b, "G5");
    EXPECT_TRUE(semi.GetPlayed());
    EXPECT_EQ(TopTeam(semi), t[0]);
    EXPECT_EQ(TopTeam(k.Game(b, "G7")), t[0]);
    EXPECT_EQ(LoadTeam(Db(), t[0]).GetGames(), 1);
    const auto settled = Everything();
    EXPECT_FALSE(scores.SaveEditedResult(g5, Score("3-1", 3, 1)));
    EXPECT_EQ(scores.GetErrorTitle(), "Score entry not allowed.");
    EXPECT_FALSE(scores.DeleteResult(g5));
    EXPECT_EQ(scores.GetErrorTitle(), "Score entry not allowed.");
    EXPECT_FALSE(scores.ReapplyResult(g5));
    EXPECT_EQ(Everything(), settled);

    // Played to the final: the first seed is champion after two games.
    for (const char* label : {"G3", "G4", "G6"}) k.Play(b, label);
    ASSERT_EQ(k.Play(b, "G7"), t[0]);
    EXPECT_EQ(LoadTeam(Db(), t[0]).GetGames(), 2);
    EXPECT_EQ(LoadTeam(Db(), t[0]).GetWins(), 2);
    EXPECT_FALSE(scores.DeleteResult(g2));
    EXPECT_EQ(scores.GetErrorTitle(), "Can't delete this Playoff Game");

    // The forfeit taken back once the final is: every game as before it.
    for (const char* label : {"G7", "G6", "G4", "G3"}) k.Undo(b, label);
    ASSERT_TRUE(scores.DeleteResult(g2)) << scores.GetErrorTitle() << scores.GetLastError();
    k.Undo(b, "G1");
    EXPECT_EQ(Slots(k, b, labels), open);
    EXPECT_TRUE(Changes(fourth, LoadTeam(Db(), t[3])).empty());
    EXPECT_TRUE(Changes(fifth, LoadTeam(Db(), t[4])).empty());

    // Entered again and corrected: the winner plays the semifinal, which
    // is open again, and nobody is in the final yet.
    ASSERT_EQ(k.Play(b, "G1"), t[0]);
    ASSERT_TRUE(scores.SaveNewResult(g2, doubleForfeit)) << scores.GetLastError();
    EXPECT_EQ(TopTeam(k.Game(b, "G7")), t[0]);
    ASSERT_TRUE(scores.SaveEditedResult(g2, Score("5-2", 5, 2))) << scores.GetErrorTitle() << scores.GetLastError();
    semi = k.Game(b, "G5");
    EXPECT_FALSE(semi.GetPlayed());
    EXPECT_EQ(TopTeam(semi), t[0]);
    EXPECT_EQ(BottomTeam(semi), t[3]);
    EXPECT_EQ(TopName(k.Game(b, "G7")), "Winner G5");
    EXPECT_EQ(TopTeam(k.Game(b, "G7")), -1);
}

// In a double elimination the loser's slot gets the bye too: the losers
// side's game is played by itself, and so is the one that the bye reaches
// as the loser of the next winners side game; each other side moves on,
// to a champion. Taking the forfeit back undoes every bye.
TEST_P(ScoreBracketTest, InADoubleEliminationTheDoubleForfeitsLoserSlotGetsTheByeToo) {
    const std::vector<long> t = EightTeams();
    const long w = AddDoubleElimination(), l = w + 1;
    vktest::PlayoffKeeper k(Db());
    k.AddDoubleEliminationOfEight(w, l, t);
    const long w2 = k.ID(w, "G2");
    const std::vector<std::string> winners = {"G5", "G7", "G8"}, losers = {"G1", "G3", "G4", "G5"};
    ASSERT_EQ(k.Play(w, "G1"), t[0]);
    const auto before = Slots(k, w, winners), beforeLosers = Slots(k, l, losers);

    CQBScoreOperations scores(&Db());
    const char* bye = "BYE (Double No Show)";
    ASSERT_TRUE(scores.SaveNewResult(w2, Score("Double No Show", 0, 0, 0, 0)))
        << scores.GetErrorTitle() << scores.GetLastError();
    // The winners side: the first seed through the bye to the final.
    EXPECT_EQ(BottomName(k.Game(w, "G5")), bye);
    EXPECT_TRUE(k.Game(w, "G5").GetPlayed());
    EXPECT_EQ(TopTeam(k.Game(w, "G7")), t[0]);
    // The losers side: the first game's loser through the bye; the bye as
    // the loser of the semifinal waits for its other side.
    const CQBGame first = k.Game(l, "G1");
    EXPECT_EQ(BottomName(first), bye);
    EXPECT_TRUE(first.GetPlayed());
    EXPECT_EQ(TopTeam(k.Game(l, "G3")), t[7]);
    const CQBGame fourth = k.Game(l, "G4");
    EXPECT_EQ(BottomName(fourth), bye);
    EXPECT_TRUE(fourth.GetPlayed());
    EXPECT_EQ(TopName(fourth), "Winner G2");
    EXPECT_EQ(BottomName(k.Game(l, "G5")), "Winner G4");

    // Taken back: every bye goes, every slot is as it was.
    ASSERT_TRUE(scores.DeleteResult(w2)) << scores.GetErrorTitle() << scores.GetLastError();
    EXPECT_EQ(Slots(k, w, winners), before);
    EXPECT_EQ(Slots(k, l, losers), beforeLosers);

    // Entered again and followed to the champion.
    ASSERT_TRUE(scores.SaveNewResult(w2, Score("Double No Show", 0, 0, 0, 0))) << scores.GetLastError();
    ASSERT_EQ(k.Play(w, "G3"), t[1]);
    ASSERT_EQ(k.Play(w, "G4"), t[2]);
    ASSERT_EQ(k.Play(l, "G2"), t[5]);
    EXPECT_EQ(BottomTeam(k.Game(l, "G5")), t[5]);  // through the bye of the losers side's fourth game
    ASSERT_EQ(k.Play(w, "G6"), t[1]);
    ASSERT_EQ(k.Play(l, "G3"), t[2]);
    ASSERT_EQ(k.Play(l, "G5"), t[2]);
    ASSERT_EQ(k.Play(w, "G7"), t[0]);
    ASSERT_EQ(k.Play(l, "G6"), t[1]);
    ASSERT_EQ(k.Play(w, "G8"), t[0]);
    EXPECT_EQ(k.Game(w, "G9").GetResult(), "Removed");
    // Each team's standings count its games and no bye.
    const struct {
        long team;
        int games;
    } played[] = {{t[0], 3}, {t[1], 5}, {t[2], 5}, {t[3], 1}, {t[4], 1}, {t[5], 3}, {t[6], 2}, {t[7], 2}};
    for (const auto& p : played) EXPECT_EQ(LoadTeam(Db(), p.team).GetGames(), p.games) << p.team;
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
    EXPECT_TRUE(scores.SaveNewResult(first, Score("Double Forfeit", 0, 0, kQBNoSportsmanship, kQBNoSportsmanship)));
    EXPECT_TRUE(scores.DeleteResult(first));
    EXPECT_TRUE(scores.RecalculateQBDivision(r.division));
    Db().SetStatementObserver(nullptr);
    ASSERT_GT(statements.size(), 20u);

    for (const std::string& sql : statements) {
        CDynamicRecordset plan(&Db());
        ASSERT_EQ(plan.Open(("EXPLAIN QUERY PLAN " + sql).c_str()), 0) << sql;
        // The rows a subquery of the statement made (a co-routine's, say the
        // ids of a union) are no data table either.
        std::set<std::string> made;
        for (; !plan.IsEOF(); plan.MoveNext()) {
            const std::string detail = plan.GetValueAsString("detail").str();
            for (const char* kind : {"CO-ROUTINE ", "MATERIALIZE "})
                if (detail.rfind(kind, 0) == 0) made.insert("SCAN " + detail.substr(std::string(kind).size()));
            // The catalog (the statistics tables' look-up) is no data table.
            const bool scan = detail.rfind("SCAN ", 0) == 0 && detail.rfind("SCAN CONSTANT ROW", 0) != 0 &&
                              detail.rfind("SCAN sqlite_master", 0) != 0 && made.count(detail) == 0;
            EXPECT_FALSE(scan) << detail << "\n  in: " << sql;
        }
    }
}

// Two users save and delete results at the same time, each on a connection
// of its own, their statements interleaved one by one.
class ScoreTurnsTest : public vktest::TwoWritersTest {
protected:
    // Each user's score work on its own connection, in turns.
    std::vector<std::vector<std::string>> RunInTurns(const std::function<void(CQBScoreOperations&)>& first,
                                                     const std::function<void(CQBScoreOperations&)>& second,
                                                     size_t nSecondAfter = 0,
                                                     const std::string& secondWholeBefore = "") {
        CQBScoreOperations a(&m_users[0]), b(&m_users[1]);
        return TwoWritersTest::RunInTurns([&] { first(a); }, [&] { second(b); }, nSecondAfter, secondWholeBefore);
    }
    static void Expect(bool ok, CQBScoreOperations& scores, const char* what) {
        EXPECT_TRUE(ok) << what << ": " << scores.GetErrorTitle() << " " << scores.GetLastError();
    }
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

// A user loads a played game for an edit; another user deletes its score,
// or stores another, on a connection of its own; the edit is refused as the
// other's change, and the game, the teams and the holds stay as the other
// left them. Saved over the delete, the edit undid it with no hold counted
// for the game (a served hold was due again), and over the other's edit it
// overwrote a result its user had never seen.
TEST_P(ScoreTurnsTest, AnEditOverAnotherUsersDeleteOrEditIsRefused) {
    const long held = AddHold(AddPlayer(r.teams[0]), "", "", "", 3);
    const struct {
        const char* what;
        std::function<bool(CQBScoreOperations&, long)> other;
        const char* text;  // a part of it
    } cases[] = {
        {"the score deleted", [](CQBScoreOperations& s, long game) { return s.DeleteResult(game); },
         "The score was deleted by another user."},
        {"the score edited",
         [](CQBScoreOperations& s, long game) { return s.SaveEditedResult(game, Score("1-4", 1, 4)); },
         "changed by another user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long game = LeagueGame(r.teams[0], r.teams[1]);
        CQBScoreOperations first(&m_users[0]), second(&m_users[1]);
        ASSERT_TRUE(first.SaveNewResult(game, Score("3-1", 3, 1))) << first.GetLastError();
        // Loaded for the edit, as the score entry loads it.
        CQBGameScore edit = Score("5-0", 5, 0);
        edit.loaded = CQBGameResult::Of(LoadGame(m_users[0], game));
        ASSERT_TRUE(c.other(second, game)) << second.GetErrorTitle() << second.GetLastError();
        const auto before = RowsOf({"qb_games", "qb_teams", "holds"});
        EXPECT_FALSE(first.SaveEditedResult(game, edit));
        EXPECT_EQ(first.GetErrorTitle(), "Error!");
        EXPECT_NE(first.GetLastError().Find(c.text), -1) << first.GetLastError();
        EXPECT_TRUE(first.IsLastErrorFromDatabase());
        EXPECT_EQ(RowsOf({"qb_games", "qb_teams", "holds"}), before);
    }
    ExpectConsistent({{held, 3}});
}

// Taking a result back, or replacing it with another, locks both teams of
// the game and the teams they lost to or tied, in one read in the order of
// their ids: with x and z tied, editing (or deleting) a game of x and one of
// z in turns, neither holds a team the other asks for next (locked in two
// reads, each did, and the database ended one of them). Both go through,
// each once, and neither fails.
TEST_P(ScoreTurnsTest, TwoOperationsLockingEachOthersTeamsDoNotDeadlock) {
    const long x = r.teams[0], y = r.teams[1], z = r.teams[2], w = r.teams[3];
    const long xHome = LeagueGame(x, y), zHome = LeagueGame(z, w);
    {
        CQBScoreOperations scores(&Db());
        ASSERT_TRUE(scores.SaveNewResult(xHome, Score("3-1", 3, 1)));
        ASSERT_TRUE(scores.SaveNewResult(zHome, Score("2-0", 2, 0)));
        ASSERT_TRUE(scores.SaveNewResult(LeagueGame(x, z), Score("1-1 Tie", 1, 1)));
    }
    const struct {
        const char* what;
        std::function<bool(CQBScoreOperations&, long)> run;
        int xGames, yGames, zGames;  // after it
    } cases[] = {
        {"edits", [](CQBScoreOperations& s, long game) { return s.SaveEditedResult(game, Score("0-2", 0, 2)); }, 2,
         1, 2},
        {"deletes", [](CQBScoreOperations& s, long game) { return s.DeleteResult(game); }, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto statements = RunInTurns([&](CQBScoreOperations& s) { Expect(c.run(s, xHome), s, "at x"); },
                                           [&](CQBScoreOperations& s) { Expect(c.run(s, zHome), s, "at z"); });
        ExpectConsistent({});
        EXPECT_EQ(LoadTeam(Db(), x).GetGames(), c.xGames);
        EXPECT_EQ(LoadTeam(Db(), y).GetGames(), c.yGames);
        EXPECT_EQ(LoadTeam(Db(), z).GetGames(), c.zGames);
        if (IsMariaDB()) {
            // Neither began again: each read its game once.
            size_t reads = 0;
            for (const auto& ran : statements) reads += std::count(ran.begin(), ran.end(), ran.front());
            EXPECT_EQ(reads, 2u) << "one of them ended in a deadlock and ran again";
        }
    }
}

// A save locks the teams its sides lost to or tied as a plain read found
// them just before: a game another user saved in between, which the away
// side lost to a team it had not lost to, names a team the save then locks
// too, and that team's bonus counts the side's new winning percentage.
TEST_P(ScoreTurnsTest, ATeamLostToSinceTheSavesPlainReadIsLockedAndWrittenToo) {
    const long x = r.teams[0], y = r.teams[1], z = r.teams[3];
    const long saved = LeagueGame(x, y), lost = LeagueGame(z, x);
    {
        // The division has a game played: neither save writes the division.
        CQBScoreOperations scores(&Db());
        ASSERT_TRUE(scores.SaveNewResult(LeagueGame(r.teams[2], y), Score("1-0", 1, 0)));
    }
    const std::string lockedRead = "SELECT " + Q("id") + ", " + Q("qb_division_id");
    RunInTurns(
        [&](CQBScoreOperations& s) { Expect(s.SaveNewResult(saved, Score("3-1", 3, 1)), s, "save of x's win"); },
        [&](CQBScoreOperations& s) { Expect(s.SaveNewResult(lost, Score("2-0", 2, 0)), s, "save of x's loss"); },
        0, lockedRead);
    ExpectConsistent({});
}

VK_INSTANTIATE_DB_TEST(ScoreOperationsTest);
VK_INSTANTIATE_DB_TEST(ScoreTurnsTest);
VK_INSTANTIATE_DB_TEST(ScoreBracketTest);

}  // namespace
