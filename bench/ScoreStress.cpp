// Two users saving scores at once: run two of these workers side by side
// on one campus (a copy of a qbsample database); each deletes and saves
// again the results of its half of a set of played league games (the games
// alternate between the workers, so the two share teams), for a number of
// rounds; with --mix edit each edits those results instead, to the other
// side's win and back again (two edits a game and round, as a delete and a
// save are two operations). Each operation runs in a transaction of the worker's, which is
// begun again whole when the database ends it for a deadlock: the worker
// counts those retries, and the operations that failed.
//
//   bench_score_stress --dsn NAME --kind N --worker 0|1 [--games N] [--rounds N] [--mix save|edit]
//   bench_score_stress --dsn NAME --kind N --normalize
//   bench_score_stress --dsn NAME --kind N --holds
//   bench_score_stress --dsn NAME --kind N --check
//
// --normalize re-calculates every division with a played league game
// (before the workers run: their divisions then stand as Re-Calculate
// leaves them). --holds prints, for every hold, its games left plus the
// games that list it (equal before and after the workers when no count was
// lost). --check compares every team of those divisions with what
// Re-Calculate makes of it, and prints the number that differ.
// bench/score_stress.sh runs the whole on a private MariaDB server.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "bench/BenchDatabase.h"
#include "util/Holds.h"
#include "data/QBGames.h"
#include "data/QBScoreOperations.h"
#include "data/QBTeams.h"

namespace {

const char* const kLeagueGames = "|s|played|e| = 1 AND |s|playoff|e| = 0 AND |s|result|e| NOT LIKE '%Rain Out%'";

std::vector<CQBGame> LeagueGames(CDatabase& db, int count) {
    std::vector<CQBGame> played;
    CQBGames games(&db);
    if (games.Select("", kLeagueGames, "|s|home_team_id|e|, |s|id|e|") < 0)
        std::fprintf(stderr, "bench_score_stress: %s\n", games.GetLastError().GetString());
    for (int i = 0; i < games.GetSize() && static_cast<int>(played.size()) < count; ++i)
        played.push_back(*games.GetAt(i));
    return played;
}

std::set<long> DivisionsOf(CDatabase& db, const std::vector<CQBGame>& games) {
    std::set<long> divisions;
    CQBTeams teams(&db);
    for (const CQBGame& game : games) divisions.insert(teams.GetQBDivisionIDByQBTeamID(game.GetHomeTeamID()));
    divisions.erase(-1);
    return divisions;
}

// The game's result with the sides' scores, sets and ratings swapped: the
// other side wins (a tie stays one).
CQBGameScore Turned(const CQBGame& game) {
    CQBGameScore score = CQBGameScore::Of(game);
    std::swap(score.homeScore, score.awayScore);
    std::swap(score.homeSets, score.awaySets);
    std::swap(score.homeSportsmanship, score.awaySportsmanship);
    score.homeWon = score.homeScore >= score.awayScore;
    return score;
}

int Worker(CDatabase& db, int worker, int workers, int count, int rounds, bool edit) {
    std::vector<CQBGame> mine;
    const std::vector<CQBGame> all = LeagueGames(db, count);
    for (size_t i = static_cast<size_t>(worker); i < all.size(); i += static_cast<size_t>(workers)) mine.push_back(all[i]);
    CQBScoreOperations scores(&db);
    int operations = 0, retries = 0, failures = 0;
    auto run = [&](const char* what, long lGameID, const std::function<bool()>& operation) {
        int attempts = 0;
        const bool done = CDBTransaction::Run(db, [&](CDBTransaction& transaction) {
            ++attempts;
            return operation() && transaction.Commit();
        });
        ++operations;
        retries += attempts - 1;
        if (done) return;
        if (++failures <= 5)
            std::fprintf(stderr, "worker %d: %s of game %ld failed after %d attempts: %s %s\n", worker, what, lGameID,
                         attempts, scores.GetErrorTitle().GetString(), scores.GetLastError().GetString());
    };
    for (int round = 0; round < rounds; ++round)
        for (const CQBGame& game : mine) {
            if (edit) {
                const CQBGameScore turned = Turned(game);
                run("edit", game.GetID(), [&] { return scores.SaveEditedResult(game.GetID(), turned); });
                run("edit", game.GetID(),
                    [&] { return scores.SaveEditedResult(game.GetID(), CQBGameScore::Of(game)); });
                continue;
            }
            run("delete", game.GetID(), [&] { return scores.DeleteResult(game.GetID()); });
            run("save", game.GetID(), [&] { return scores.SaveNewResult(game.GetID(), CQBGameScore::Of(game)); });
        }
    std::printf("worker %d: %zu games, %d operations, %d retries, %d failed\n", worker, mine.size(), operations,
                retries, failures);
    return failures == 0 ? 0 : 1;
}

bool Recalculate(CDatabase& db, long lDivisionID) {
    CQBScoreOperations scores(&db);
    if (scores.RecalculateQBDivision(lDivisionID)) return true;
    std::fprintf(stderr, "bench_score_stress: Re-Calculate of division %ld: %s\n", lDivisionID,
                 scores.GetLastError().GetString());
    return false;
}

std::vector<CQBTeam> TeamsOf(CDatabase& db, long lDivisionID) {
    std::vector<CQBTeam> rows;
    CQBTeams teams(&db);
    teams.GetQBTeamsByQBDivisionID(lDivisionID, "", "|s|id|e|", "");
    for (int i = 0; i < teams.GetSize(); ++i) rows.push_back(*teams.GetAt(i));
    return rows;
}

bool SameStandings(const CQBTeam& a, const CQBTeam& b) {
    for (const auto& c : CQBTeam::Columns()) {
        bool same = true;
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(a.*member)>;
                if constexpr (std::is_arithmetic_v<T>)
                    same = std::fabs(static_cast<double>(a.*member) - static_cast<double>(b.*member)) <= 1e-6;
            },
            c.member);
        if (!same) return false;
    }
    return true;
}

int Check(CDatabase& db, int count) {
    int teams = 0, differ = 0;
    for (long lDivisionID : DivisionsOf(db, LeagueGames(db, count))) {
        const std::vector<CQBTeam> before = TeamsOf(db, lDivisionID);
        if (!Recalculate(db, lDivisionID)) return 1;
        const std::vector<CQBTeam> after = TeamsOf(db, lDivisionID);
        for (size_t i = 0; i < before.size() && i < after.size(); ++i, ++teams)
            if (!SameStandings(before[i], after[i])) ++differ;
    }
    std::printf("teams compared with Re-Calculate: %d, differing: %d\n", teams, differ);
    return differ == 0 ? 0 : 1;
}

int Holds(CDatabase& db) {
    std::map<long, int> listed;
    CQBGames games(&db);
    games.Select("id, counted_holds", "|s|counted_holds|e| <> ''", "");
    for (int i = 0; i < games.GetSize(); ++i)
        for (long hold : games.GetAt(i)->GetCountedHoldIDs()) ++listed[hold];
    CHolds holds(&db);
    holds.Select("id, count_left", "", "|s|id|e|");
    for (int i = 0; i < holds.GetSize(); ++i)
        std::printf("%ld %d\n", holds.GetAt(i)->GetID(), holds.GetAt(i)->GetCountLeft() + listed[holds.GetAt(i)->GetID()]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CString dsn;
    int kind = 3, worker = -1, workers = 2, count = 60, rounds = 3;
    bool normalize = false, check = false, holds = false, edit = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--normalize")) normalize = true;
        else if (!std::strcmp(argv[i], "--check")) check = true;
        else if (!std::strcmp(argv[i], "--holds")) holds = true;
        else if (i + 1 == argc) break;
        else if (!std::strcmp(argv[i], "--dsn")) dsn = argv[++i];
        else if (!std::strcmp(argv[i], "--kind")) kind = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--worker")) worker = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--workers")) workers = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--games")) count = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--rounds")) rounds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--mix")) edit = !std::strcmp(argv[++i], "edit");
    }
    if (dsn.IsEmpty() || count < 2 || workers < 1 ||
        ((worker < 0 || worker >= workers) && !normalize && !check && !holds)) {
        std::fprintf(stderr, "usage: bench_score_stress --dsn NAME --kind N (--worker K [--workers N] | --normalize | "
                             "--holds | --check) [--games N] [--rounds N] [--mix save|edit]\n");
        return 2;
    }
    CDatabase db;
    if (!OpenBenchDatabase(db, dsn, kind, "bench_score_stress")) return 1;
    if (holds) return Holds(db);
    if (check) return Check(db, count);
    if (normalize) {
        for (long lDivisionID : DivisionsOf(db, LeagueGames(db, count)))
            if (!Recalculate(db, lDivisionID)) return 1;
        return 0;
    }
    return Worker(db, worker, workers, count, rounds, edit);
}
