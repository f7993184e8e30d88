// Playoff brackets for the tests: building a bracket's games with their
// links and place holders, and the score entry's steps for a bracket game
// (save the result with the standings, advance the loser and the winner,
// decide the second championship game; and taking it all back).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "GameRows.h"
#include "QBGames.h"
#include "QBTeams.h"
#include "StandingsFixture.h"

namespace vktest {

// One slot of a new bracket game: a seeded team, or a place holder with
// the link that feeds it (+id winner, -id loser of that game).
struct BracketSlot {
    long team = -1;
    std::string seed;
    std::string holder;
    long from = 0;
};
inline BracketSlot Seeded(long team, int seed) { return {team, std::to_string(seed), "", 0}; }
inline BracketSlot Fed(const std::string& holder, long from) { return {-1, "", holder, from}; }

// The name and team of the top and bottom slot of a game.
inline CString TopName(const CQBGame& g) { return g.GetHomeHigh() ? g.GetPlayoffHomeTeamName() : g.GetPlayoffAwayTeamName(); }
inline CString BottomName(const CQBGame& g) { return g.GetHomeHigh() ? g.GetPlayoffAwayTeamName() : g.GetPlayoffHomeTeamName(); }
inline long TopTeam(const CQBGame& g) { return g.GetHomeHigh() ? g.GetHomeTeamID() : g.GetAwayTeamID(); }
inline long BottomTeam(const CQBGame& g) { return g.GetHomeHigh() ? g.GetAwayTeamID() : g.GetHomeTeamID(); }

class PlayoffKeeper {
public:
    explicit PlayoffKeeper(CDatabase& db) : m_db(db) {}

    // Adds a game of a bracket ("G5", a round name) and remembers its id
    // under "<bracket>:<label>".
    long Add(long bracket, const std::string& label, const char* round, const BracketSlot& top,
             const BracketSlot& bottom) {
        CQBGame g = BracketGame(bracket, label.c_str(), round);
        g.SetHomeTeamID(top.team);
        g.SetHomeSeed(top.seed.c_str());
        g.SetPlayoffHomeTeamName(top.holder.c_str());
        g.SetPlayoffTopTeamFrom(top.from);
        g.SetAwayTeamID(bottom.team);
        g.SetAwaySeed(bottom.seed.c_str());
        g.SetPlayoffAwayTeamName(bottom.holder.c_str());
        g.SetPlayoffBottomTeamFrom(bottom.from);
        const long id = AddGame(m_db, g);
        m_ids[Key(bracket, label)] = id;
        return id;
    }
    long ID(long bracket, const std::string& label) const { return m_ids.at(Key(bracket, label)); }
    CQBGame Game(long bracket, const std::string& label) const { return LoadGame(m_db, ID(bracket, label)); }

    // Plays a game: the better (lower) seed wins, unless bUpset. Returns the
    // winner's team id.
    long Play(long bracket, const std::string& label, bool bUpset = false) {
        CQBGame game = Game(bracket, label);
        EXPECT_GT(game.GetHomeTeamID(), 0) << label;
        EXPECT_GT(game.GetAwayTeamID(), 0) << label;
        const bool homeWins = (std::atol(game.GetHomeSeed()) < std::atol(game.GetAwaySeed())) != bUpset;
        game.SetResult(homeWins ? "3-1" : "1-3");
        game.SetHomeScore(homeWins ? 3 : 1);
        game.SetAwayScore(homeWins ? 1 : 3);
        game.SetHomeSportsmanship(4.0);
        game.SetAwaySportsmanship(4.0);
        ScoreKeeper(m_db).Enter(game);

        const long winner = homeWins ? game.GetHomeTeamID() : game.GetAwayTeamID();
        const long loser = homeWins ? game.GetAwayTeamID() : game.GetHomeTeamID();
        const CString winnerSeed = homeWins ? game.GetHomeSeed() : game.GetAwaySeed();
        const CString loserSeed = homeWins ? game.GetAwaySeed() : game.GetHomeSeed();
        Atomically([&](CQBGames& games) {
            CQBTeams teams(&m_db);
            const CString loserName = teams.GetTeamNameByID(loser), winnerName = teams.GetTeamNameByID(winner);
            if (!games.AdvancePlayoffTeam(game.GetID(), false, loser, loserName, loserSeed, bracket) ||
                !games.AdvancePlayoffTeam(game.GetID(), true, winner, winnerName, winnerSeed, bracket))
                return false;
            // The first championship game decides whether the second is
            // needed: not when the team of the top slot (the winners side)
            // won it.
            if (game.GetPlayoffRoundName() == "Championship")
                return games.UpdateSecondChampionshipGame(bracket, winner == TopTeam(game));
            return true;
        });
        return winner;
    }

    // Deletes a game's result as the score entry does.
    void Undo(long bracket, const std::string& label) {
        const CQBGame game = Game(bracket, label);
        Atomically([&](CQBGames& games) {
            return games.ClearQBGameResult(game.GetID(), true) &&
                   games.AdvancePlayoffTeam(game.GetID(), false, -1, "Loser " + game.GetMatchUp(), "", bracket) &&
                   games.AdvancePlayoffTeam(game.GetID(), true, -1, "Winner " + game.GetMatchUp(), "", bracket) &&
                   (game.GetPlayoffRoundName() != "Championship" ||
                    games.UpdateSecondChampionshipGame(bracket, false));
        });
    }

private:
    static std::string Key(long bracket, const std::string& label) { return std::to_string(bracket) + ":" + label; }
    template <class Work>
    void Atomically(Work work) {
        ASSERT_TRUE(m_db.BeginTrans());
        CQBGames games(&m_db);
        if (work(games)) {
            ASSERT_TRUE(m_db.CommitTrans());
        } else {
            ADD_FAILURE() << games.GetLastError().str();
            m_db.Rollback();
        }
    }

    CDatabase& m_db;
    std::map<std::string, long> m_ids;
};

}  // namespace vktest
