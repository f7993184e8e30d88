// A league to play games in, for the standings tests and the scenario: a
// sport with rating categories, a league, a division of teams made by the
// divisions table, and the steps of the score entry (enter a result, take
// it back) over the games and teams tables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "LeagueRows.h"
#include "QBDivisions.h"
#include "QBGames.h"
#include "QBLeagues.h"
#include "QBRankingBreakdowns.h"
#include "QBRankings.h"
#include "QBTeams.h"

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

// The steps of the score entry: save the game, apply both sides (unless
// rained out), recalculate both; taking a result back undoes them. Each
// runs in one transaction on the given connection.
class ScoreKeeper {
public:
    explicit ScoreKeeper(CDatabase& db) : m_db(db) {}

    // Saves the game as played and applies it; returns the game's id.
    long Enter(CQBGame game) {
        game.SetPlayed(true);
        long id = -1;
        Atomically([&] {
            CQBGames games(&m_db);
            if (game.GetID() > 0) {
                id = game.GetID();
                if (!games.Update(&game)) return Fail(games.GetLastError());
            } else {
                id = games.Add(&game);
                if (id <= 0) return Fail(games.GetLastError());
                game.SetID(id);
            }
            return Apply(game, false);
        });
        return id;
    }

    // Saves the game as not played and takes its result back.
    void Remove(long gameID) {
        Atomically([&] {
            CQBGames games(&m_db);
            if (games.GetQBGameByID(gameID, "", "") != 1) return Fail("game not found");
            CQBGame game = *games.GetAt(0);
            game.SetPlayed(false);
            if (!games.Update(&game)) return Fail(games.GetLastError());
            return Apply(game, true);
        });
    }

private:
    bool Fail(const CString& text) {
        ADD_FAILURE() << text.str();
        return false;
    }
    template <class Work>
    void Atomically(Work work) {
        ASSERT_TRUE(m_db.BeginTrans());
        if (work()) ASSERT_TRUE(m_db.CommitTrans());
        else m_db.Rollback();
    }
    bool Apply(const CQBGame& game, bool bRemove) {
        if (game.GetResult().Find(kQBResultRainOut) >= 0) return true;
        CQBTeams teams(&m_db);
        const bool homeLost = game.GetHomeScore() < game.GetAwayScore();
        for (bool away : {false, true}) {
            const long team = away ? game.GetAwayTeamID() : game.GetHomeTeamID();
            if (team > 0 && !teams.ApplyQBGameToQBTeam(&game, away, away ? !homeLost : homeLost, bRemove))
                return Fail("apply: " + teams.GetLastError());
        }
        for (long team : {game.GetHomeTeamID(), game.GetAwayTeamID()})
            if (team > 0 && !teams.RecalculateQBTeam(team)) return Fail("recalculate: " + teams.GetLastError());
        return true;
    }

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
struct RangeRow {
    const char* minimum;
    const char* maximum;
    int bonus;
};
inline void AddRatingCategory(CDatabase& db, long sport, const char* name, bool offense,
                              std::initializer_list<RangeRow> ranges) {
    CQBRankings rankings(&db);
    CQBRanking row;
    row.SetQBSportID(sport);
    row.SetBreakdown(name);
    row.SetOffense(offense);
    const long id = rankings.Add(&row);
    ASSERT_GT(id, 0) << rankings.GetLastError();
    CQBRankingBreakdowns breakdowns(&db);
    for (const RangeRow& r : ranges) {
        CQBRankingBreakdown range;
        range.SetQBRankingID(id);
        range.SetMinimum(r.minimum);
        range.SetMaximum(r.maximum);
        range.SetBonus(r.bonus);
        ASSERT_GT(breakdowns.Add(&range), 0) << breakdowns.GetLastError();
    }
}

}  // namespace vktest
