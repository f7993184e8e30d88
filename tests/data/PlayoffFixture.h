// Playoff brackets for the tests: building a bracket's games with their
// links and place holders, and playing them (and taking a result back)
// through the score entry's operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/common/GameRows.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "tests/data/StandingsFixture.h"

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

    // The games of eight seeds (seeds[0] the first) to a final: G1 to G4
    // (seeds 1-8, 4-5, 2-7, 3-6), G5 and G6, and G7 of the round named.
    void AddEightSeeds(long bracket, const std::vector<long>& seeds, const char* pszFinalRound = "Finals") {
        for (int g = 0; g < 4; ++g) {
            const int top = std::vector<int>{1, 4, 2, 3}[size_t(g)], bottom = 9 - top;
            Add(bracket, "G" + std::to_string(g + 1), "Quarterfinals", Seeded(seeds[size_t(top - 1)], top),
                Seeded(seeds[size_t(bottom - 1)], bottom));
        }
        Add(bracket, "G5", "Semifinals", Fed("Winner G1", ID(bracket, "G1")), Fed("Winner G2", ID(bracket, "G2")));
        Add(bracket, "G6", "Semifinals", Fed("Winner G3", ID(bracket, "G3")), Fed("Winner G4", ID(bracket, "G4")));
        Add(bracket, "G7", pszFinalRound, Fed("Winner G5", ID(bracket, "G5")), Fed("Winner G6", ID(bracket, "G6")));
    }
    // A double elimination of eight seeds: the winners side w as above, its
    // champion meeting the losers side's in G8 and, when needed, in G9; the
    // losers side l (abbreviated OPL) G1 to G6, fed by the losers of w, its
    // champion linked into G8.
    void AddDoubleEliminationOfEight(long w, long l, const std::vector<long>& seeds) {
        AddEightSeeds(w, seeds);
        const long w8 = Add(w, "G8", "Championship", Fed("Winner G7", ID(w, "G7")), Fed("OPL::Champion", 0));
        Add(w, "G9", "Championship(2)", Fed("Winner G8", w8), Fed("Loser G8", -w8));
        auto loserOf = [&](int g) { return Fed("Loser OPW::G" + std::to_string(g), -ID(w, "G" + std::to_string(g))); };
        auto winnerOf = [&](int g) { return Fed("Winner G" + std::to_string(g), ID(l, "G" + std::to_string(g))); };
        Add(l, "G1", "Round 1", loserOf(1), loserOf(2));
        Add(l, "G2", "Round 1", loserOf(3), loserOf(4));
        Add(l, "G3", "Round 2", winnerOf(1), loserOf(6));
        Add(l, "G4", "Round 2", winnerOf(2), loserOf(5));
        Add(l, "G5", "Round 3", winnerOf(3), winnerOf(4));
        Add(l, "G6", "Round 4", winnerOf(5), loserOf(7));
        CQBGames games(&m_db);
        games.UpdateChampionLinks("OPL", ID(l, "G6"));
        EXPECT_EQ(games.GetLastError(), "");
    }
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
