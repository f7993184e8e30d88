// A league to play games in, for the standings tests and the scenario: a
// sport with rating categories, a league, a division of teams made by the
// divisions table, the score entry's operations (enter a result, take it
// back), and every team's standings counted again from the played games.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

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

// A plain result saved as a new score on the connection (another user's,
// in a test of two): empty, or why it was refused.
inline CString SaveNewScore(CDatabase& db, long lGameID, int home, int away) {
    CQBScoreOperations scores(&db);
    CQBGameScore score;
    score.result = "<none>";
    score.homeScore = home;
    score.awayScore = away;
    score.homeSportsmanship = score.awaySportsmanship = 4;
    return scores.SaveNewResult(lGameID, score) ? CString() : scores.GetErrorTitle() + " " + scores.GetLastError();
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

// A team's counters as the standings rules count them from its played
// games: the side that lost (the home side when its score is below the
// away side's, the away side otherwise), then a no-show loss, a forfeit
// loss, both winning, a tie, a loss or a win, in that order; scores and
// set points for and against; the ratings given. A game with a double
// forfeit's bye, the removed second championship game and a rain-out count
// for nobody.
struct StandingsCounters {
    int games = 0, wins = 0, losses = 0, ties = 0, forfeits = 0, noShows = 0, points = 0;
    int offense = 0, defense = 0, scored = 0, allowed = 0;
    double sportsmanship = 0;
    bool operator==(const StandingsCounters& o) const {
        return games == o.games && wins == o.wins && losses == o.losses && ties == o.ties && forfeits == o.forfeits &&
               noShows == o.noShows && points == o.points && offense == o.offense && defense == o.defense &&
               scored == o.scored && allowed == o.allowed && std::fabs(sportsmanship - o.sportsmanship) < 1e-6;
    }
};

inline std::ostream& operator<<(std::ostream& os, const StandingsCounters& c) {
    return os << "games " << c.games << " won " << c.wins << " lost " << c.losses << " tied " << c.ties << " forfeits "
              << c.forfeits << " no-shows " << c.noShows << " points " << c.points << " offense " << c.offense
              << " defense " << c.defense << " scored " << c.scored << " allowed " << c.allowed << " sportsmanship "
              << c.sportsmanship;
}

// Every team whose stored standings differ from the recount of the played
// games, as "<team>: stored ... counted ..." lines (empty when all agree, or
// the query's failure).
inline std::vector<std::string> StandingsRecountMismatches(CDatabase& db) {
    CQBGames games(&db);
    if (games.Select("", "|s|played|e| = 1 AND |s|result|e| <> 'Removed' AND |s|result|e| NOT LIKE '%Rain Out%'",
                     "") < 0)
        return {std::string("games: ") + games.GetLastError().str()};
    std::map<long, StandingsCounters> counted;
    for (int i = 0; i < games.GetSize(); ++i) {
        const CQBGame& g = *games.GetAt(i);
        if (g.IsDoubleBye()) continue;
        const CString r = g.GetResult();
        const bool noShow = r.Find("S") >= 0, forfeit = r.Find("F") >= 0, both = r.Find("D") >= 0;
        for (const bool home : {true, false}) {
            const long team = home ? g.GetHomeTeamID() : g.GetAwayTeamID();
            if (team <= 0) continue;
            const int own = home ? g.GetHomeScore() : g.GetAwayScore(), other = home ? g.GetAwayScore() : g.GetHomeScore();
            const bool lost = home ? g.GetHomeScore() < g.GetAwayScore() : g.GetHomeScore() >= g.GetAwayScore();
            StandingsCounters& c = counted[team];
            ++c.games;
            if (noShow && (lost || both)) ++c.noShows, ++c.losses;
            else if (!noShow && forfeit && (lost || both)) ++c.forfeits, ++c.losses;
            else if (r.Find("Both Win") >= 0) ++c.wins, c.points += 3;
            else if (own == other) ++c.ties, c.points += 1;
            else if (lost) ++c.losses;
            else ++c.wins, c.points += 3;
            c.offense += own;
            c.defense += other;
            int ownSets = 0, otherSets = 0;
            for (int k = 1; k <= 5; ++k) {
                ownSets += home ? g.GetHomeSet(k) : g.GetAwaySet(k);
                otherSets += home ? g.GetAwaySet(k) : g.GetHomeSet(k);
            }
            c.scored += g.GetNumberOfSets() == 0 ? own : ownSets;
            c.allowed += g.GetNumberOfSets() == 0 ? other : otherSets;
            const double rating = home ? g.GetHomeSportsmanship() : g.GetAwaySportsmanship();
            if (!IsNoSportsmanship(rating)) c.sportsmanship += rating;
        }
    }
    CQBTeams teams(&db);
    if (teams.Select("", "", "|s|id|e|") < 0) return {std::string("teams: ") + teams.GetLastError().str()};
    std::vector<std::string> mismatches;
    for (int i = 0; i < teams.GetSize(); ++i) {
        const CQBTeam& t = *teams.GetAt(i);
        StandingsCounters stored;
        stored.games = t.GetGames();
        stored.wins = t.GetWins();
        stored.losses = t.GetLosses();
        stored.ties = t.GetTies();
        stored.forfeits = t.GetForfiets();
        stored.noShows = t.GetNoShows();
        stored.points = t.GetPoints();
        stored.offense = t.GetOffense();
        stored.defense = t.GetDefense();
        stored.scored = t.GetPointsScored();
        stored.allowed = t.GetPointsAllowed();
        stored.sportsmanship = t.GetSportsmanship();
        const auto it = counted.find(t.GetID());
        const StandingsCounters expected = it == counted.end() ? StandingsCounters() : it->second;
        if (stored == expected) continue;
        std::ostringstream line;
        line << t.GetTeamName().str() << ": stored " << stored << "; counted " << expected;
        mismatches.push_back(line.str());
    }
    return mismatches;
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
