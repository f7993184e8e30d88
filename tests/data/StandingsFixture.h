// A league to play games in, for the standings tests and the scenario: a
// sport with rating categories, a league, a division of teams made by the
// divisions table, and the score entry's operations (enter a result, take
// it back).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "tests/common/LeagueRows.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBRankings.h"
#include "data/QBScoreOperations.h"
#include "data/QBTeams.h"

namespace vktest {

// Every number of a team row by column name (the derived doubles too).
inline std::map<std::string, double> TeamNumbers(const CQBTeam& team) {
    std::map<std::string, double> numbers;
    for (const auto& c : CQBTeam::Columns())
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(team.*member)>;
                if constexpr (std::is_arithmetic_v<T>) numbers[c.name] = static_cast<double>(team.*member);
            },
            c.member);
    return numbers;
}

inline CQBTeam LoadTeam(CDatabase& db, long id) {
    CQBTeams teams(&db);
    EXPECT_EQ(teams.GetQBTeamByID(id, "", ""), 1) << teams.GetLastError();
    return teams.GetSize() ? *teams.GetAt(0) : CQBTeam();
}

// The columns whose values differ between two states of a team, with the
// difference (after minus before); doubles compared with a tolerance.
inline std::map<std::string, double> Changes(const CQBTeam& before, const CQBTeam& after) {
    std::map<std::string, double> changes;
    const auto b = TeamNumbers(before), a = TeamNumbers(after);
    for (const auto& [name, value] : a)
        if (std::fabs(value - b.at(name)) > 1e-6) changes[name] = value - b.at(name);
    return changes;
}

// The score entry's operations on a game row: enter its result (the game
// added first when it has no id yet; a game with a result gets it replaced),
// or delete the result. A failure fails the test.
class ScoreKeeper {
public:
    explicit ScoreKeeper(CDatabase& db) : m_db(db) {}

    // Returns the game's id.
    long Enter(const CQBGame& game) {
        long id = game.GetID();
        bool played = false;
        CQBGames games(&m_db);
        if (id <= 0) {
            CQBGame unplayed = game;
            unplayed.SetPlayed(false);
            id = games.Add(&unplayed);
            EXPECT_GT(id, 0) << games.GetLastError();
        } else {
            played = games.GetQBGameByID(id, "played", "") == 1 && games.GetAt(0)->GetPlayed();
        }
        CQBScoreOperations scores(&m_db);
        const CQBGameScore score = CQBGameScore::Of(game);
        EXPECT_TRUE(played ? scores.SaveEditedResult(id, score) : scores.SaveNewResult(id, score))
            << scores.GetErrorTitle() << " " << scores.GetLastError();
        return id;
    }

    void Remove(long gameID) {
        CQBScoreOperations scores(&m_db);
        EXPECT_TRUE(scores.DeleteResult(gameID)) << scores.GetErrorTitle() << " " << scores.GetLastError();
    }

private:
    CDatabase& m_db;
};

// A game between two teams of a division (a league game, or a bracket game
// when a round is named).
inline CQBGame MakeGame(long home, long away, const char* result, int homeScore, int awayScore) {
    CQBGame game;
    game.SetHomeTeamID(home);
    game.SetAwayTeamID(away);
    game.SetGameSet(1);
    game.SetGameNumber(1);
    game.SetMatchUp("1-2");
    game.SetResult(result);
    game.SetHomeScore(homeScore);
    game.SetAwayScore(awayScore);
    return game;
}

// Adds a rating category with its ranges: {minimum, maximum, bonus}.
inline void AddRatingCategory(CDatabase& db, long sport, const char* name, bool offense,
                              const std::vector<CQBRankings::Range>& ranges) {
    CQBRankings rankings(&db);
    ASSERT_GT(rankings.AddCategory(sport, name, offense, ranges), 0) << rankings.GetLastError();
}

}  // namespace vktest
