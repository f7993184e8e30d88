// Score save speed on a sample campus: for a spread of played league games
// the result is deleted and then saved again as a new result through the
// score entry's operations, each in its own transaction; the saves are
// timed (the deletes too, apart). With --entry the delete and the save go
// through the score entry's logic, the save from the texts the entry grid
// shows for the stored result (game, standings and ratings, holds). The
// statements each save and each delete sends are counted, and each save's
// reads (its SELECTs) are replayed right after it, untimed by the save:
// what the save costs beyond reading what it reads.
//
//   bench_score --dsn NAME --kind N [--games N] [--entry]
//
// Run it on a copy of a campus made by qbsample: the saves count holds down.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchDatabase.h"
#include "bench/ReadAll.h"
#include "client/core/shell/ClientState.h"
#include "data/QBGames.h"
#include "data/QBScoreOperations.h"
#include "data/QBSports.h"
#include "client/core/scores/ScoreEntryLogic.h"
#include "util/VkUFunctions.h"

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Report(const char* what, std::vector<double> times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    std::printf("%-7s %zu results: mean %.2f ms, median %.2f ms, 90%% %.2f ms, max %.2f ms\n", what, times.size(),
                sum / times.size(), times[times.size() / 2], times[times.size() * 9 / 10], times.back());
}

// The entry grid of a stored result as the score window shows it: the side
// with the higher score (the home side of a tie) in the winner's column, the
// set layout by the number of sets, the ratings with two decimals (none
// empty).
CScoreEntry EntryOf(const CQBGame& g, const CString& strHome, const CString& strAway, int nScoringModel) {
    CScoreEntry e;
    e.gameID = g.GetID();
    e.result = g.GetResult();
    e.scoringModel = nScoringModel;
    const int sets = g.GetNumberOfSets();
    e.sets = sets <= 1 ? VK_ONE_SET : sets <= 3 && g.GetResult().Left(1) != "3" ? VK_THREE_SETS : VK_FIVE_SETS;
    const int rows = nScoringModel == 0 ? 0 : e.sets == VK_ONE_SET ? 1 : e.sets == VK_THREE_SETS ? 3 : 5;
    auto rating = [](double v) { return IsNoSportsmanship(v) ? CString() : CString::Sprintf("%0.2f", v); };
    for (const bool home : {true, false}) {
        const bool winner = home == (g.GetHomeScore() >= g.GetAwayScore());
        (winner ? e.winnerName : e.loserName) = home ? strHome : strAway;
        (winner ? e.winnerScore : e.loserScore) = CString::Sprintf("%d", home ? g.GetHomeScore() : g.GetAwayScore());
        std::vector<CString>& column = winner ? e.winnerSets : e.loserSets;
        for (int k = 1; k <= rows; ++k) column.push_back(CString::Sprintf("%d", home ? g.GetHomeSet(k) : g.GetAwaySet(k)));
        (winner ? e.winnerSportsmanship : e.loserSportsmanship) =
            rating(home ? g.GetHomeSportsmanship() : g.GetAwaySportsmanship());
    }
    return e;
}

// The fewest and the most statements of the operations run.
void ReportStatements(const char* what, const std::vector<int>& counts) {
    if (counts.empty()) return;
    const auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
    std::printf("%-7s statements: %d to %d a result\n", what, *fewest, *most);
}

// One step of a game's round: false with the failure's text.
using Step = std::function<bool(const CQBGame&, CString&)>;

// Deletes each game's result and saves it again, timing both; prepare reads
// what they need before the clock starts.
int Run(CDatabase& db, const std::vector<CQBGame>& played, const Step& prepare, const Step& remove,
        const Step& save) {
    std::vector<double> saves, deletes, replays;
    std::vector<int> saveStatements, deleteStatements;
    int statements = 0;
    std::vector<std::string> reads;
    db.SetStatementObserver([&](const std::string& sql) {
        ++statements;
        const size_t first = sql.find_first_not_of(" \t\r\n");
        if (first != std::string::npos && strncasecmp(sql.c_str() + first, "SELECT", 6) == 0) reads.push_back(sql);
    });
    for (const CQBGame& game : played) {
        CString failure;
        if (!prepare(game, failure)) {
            std::fprintf(stderr, "bench_score: game %ld: %s\n", game.GetID(), failure.GetString());
            return 1;
        }
        statements = 0;
        auto start = std::chrono::steady_clock::now();
        if (!remove(game, failure)) {
            std::fprintf(stderr, "bench_score: delete: %s\n", failure.GetString());
            return 1;
        }
        deletes.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        deleteStatements.push_back(statements);
        statements = 0;
        reads.clear();
        start = std::chrono::steady_clock::now();
        if (!save(game, failure)) {
            std::fprintf(stderr, "bench_score: save: %s\n", failure.GetString());
            return 1;
        }
        saves.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        saveStatements.push_back(statements);
        // The save's reads again, as the save left the database.
        const std::vector<std::string> saved = std::move(reads);
        start = std::chrono::steady_clock::now();
        for (const std::string& sql : saved) {
            CReadAll rs(&db);
            if (rs.ReadAll(sql.c_str()) < 0) {
                std::fprintf(stderr, "bench_score: replay failed: %s\n", sql.c_str());
                return 1;
            }
        }
        replays.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    db.SetStatementObserver(nullptr);
    Report("save", saves);
    Report("delete", deletes);
    Report("reads", replays);
    ReportStatements("save", saveStatements);
    ReportStatements("delete", deleteStatements);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CString dsn;
    int kind = 3;
    int count = 200;
    bool entry = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--entry")) entry = true;
        else if (i + 1 == argc) break;
        else if (!std::strcmp(argv[i], "--dsn")) dsn = argv[++i];
        else if (!std::strcmp(argv[i], "--kind")) kind = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--games")) count = std::atoi(argv[++i]);
    }
    if (dsn.IsEmpty() || count < 1) {
        std::fprintf(stderr, "usage: bench_score --dsn NAME --kind N [--games N] [--entry]\n");
        return 2;
    }
    CDatabase db;
    if (!OpenBenchDatabase(db, dsn, kind, "bench_score")) return 1;
    std::vector<CQBGame> played;
    {
        CQBGames games(&db);
        if (games.Select("", "|s|played|e| = 1 AND |s|playoff|e| = 0 AND |s|result|e| NOT LIKE '%Rain Out%'",
                         "|s|id|e|") <= 0) {
            std::fprintf(stderr, "bench_score: no played league game: %s\n", games.GetLastError().GetString());
            return 1;
        }
        const int step = std::max(1, games.GetSize() / count);
        for (int i = 0; i < games.GetSize() && static_cast<int>(played.size()) < count; i += step)
            played.push_back(*games.GetAt(i));
    }
    CQBScoreOperations scores(&db);
    auto scoresFailure = [&](CString& failure) {
        failure = scores.GetErrorTitle() + " " + scores.GetLastError();
        return false;
    };
    if (!entry)
        return Run(
            db, played, [](const CQBGame&, CString&) { return true; },
            [&](const CQBGame& game, CString& failure) {
                return scores.DeleteResult(game.GetID()) || scoresFailure(failure);
            },
            [&](const CQBGame& game, CString& failure) {
                return scores.SaveNewResult(game.GetID(), CQBGameScore::Of(game)) || scoresFailure(failure);
            });

    // Through the score entry's logic: the window's sport and the entry it
    // shows for the stored result are read before the clock starts.
    for (auto set : {&CQBDesktopUserOption::SetAddLeagueScore, &CQBDesktopUserOption::SetDeleteLeagueScore})
        (g_CurrentRights.*set)(true);
    CScoreEntryLogic logic(&db, VkScoreMode::League, -1);
    CScoreEntry shown;
    auto entryFailure = [](const CScoreFailure& f, CString& failure) {
        failure = f.title + " " + f.text;
        return false;
    };
    return Run(
        db, played,
        [&](const CQBGame& game, CString& failure) {
            CQBSports sports(&db);
            const long lSportID = game.GetQBSportID(&db);
            if (sports.GetQBSportByID(lSportID, "", "") <= 0) {
                failure = "no sport";
                return false;
            }
            logic = CScoreEntryLogic(&db, VkScoreMode::League, lSportID);
            CQBGame stored;
            CString home, away;
            bool found = false;
            if (!logic.LoadGame(game.GetID(), stored, home, away, found, failure)) return false;
            shown = EntryOf(stored, home, away, sports.GetAt(0)->GetScoringModel());
            return found;
        },
        [&](const CQBGame& game, CString& failure) {
            CScoreFailure f;
            return logic.Delete(game.GetID(), f) || entryFailure(f, failure);
        },
        [&](const CQBGame&, CString& failure) {
            CScoreFailure f;
            CScoreSaveOutcome outcome;
            return logic.Save(shown, false, outcome, f) || entryFailure(f, failure);
        });
}
