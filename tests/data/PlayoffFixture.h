// Playoff brackets for the tests: building a bracket's games with their
// links and place holders, and playing them (and taking a result back)
// through the score entry's operations.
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

    // Plays a game through the score entry's operation: the better (lower)
    // seed wins, unless bUpset. Returns the winner's team id.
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
        return homeWins ? game.GetHomeTeamID() : game.GetAwayTeamID();
    }

    // Deletes a game's result through the score entry's operation.
    void Undo(long bracket, const std::string& label) { ScoreKeeper(m_db).Remove(ID(bracket, label)); }

private:
    static std::string Key(long bracket, const std::string& label) { return std::to_string(bracket) + ":" + label; }
    CDatabase& m_db;
    std::map<std::string, long> m_ids;
};

}  // namespace vktest
