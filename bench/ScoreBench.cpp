// Score save speed on a sample campus: for a spread of played league games
// the result is deleted and then saved again as a new result through the
// score entry's operations, each in its own transaction; the saves are
// timed (the deletes too, apart).
//
//   bench_score --dsn NAME --kind N [--games N]
//
// Run it on a copy of a campus made by qbsample: the saves count holds down.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QBGames.h"
#include "QBScoreOperations.h"
#include "VkUFunctions.h"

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

}  // namespace

int main(int argc, char** argv) {
    CString dsn;
    int kind = 3;
    int count = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--dsn")) dsn = argv[i + 1];
        else if (!std::strcmp(argv[i], "--kind")) kind = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--games")) count = std::atoi(argv[i + 1]);
    }
    if (dsn.IsEmpty() || count < 1) {
        std::fprintf(stderr, "usage: bench_score --dsn NAME --kind N [--games N]\n");
        return 2;
    }
    CVkUFunctions::UseDatabase(dsn, kind);
    CDatabase db;
    try {
        db.Open(dsn, FALSE, FALSE, "ODBC;", TRUE);
    } catch (CDBException* e) {
        std::fprintf(stderr, "bench_score: %s\n", e->m_strError.GetString());
        e->Delete();
        return 1;
    }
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
    std::vector<double> saves, deletes;
    for (const CQBGame& game : played) {
        auto start = std::chrono::steady_clock::now();
        if (!scores.DeleteResult(game.GetID())) {
            std::fprintf(stderr, "bench_score: delete: %s %s\n", scores.GetErrorTitle().GetString(),
                         scores.GetLastError().GetString());
            return 1;
        }
        deletes.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        start = std::chrono::steady_clock::now();
        if (!scores.SaveNewResult(game.GetID(), CQBGameScore::Of(game))) {
            std::fprintf(stderr, "bench_score: save: %s %s\n", scores.GetErrorTitle().GetString(),
                         scores.GetLastError().GetString());
            return 1;
        }
        saves.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    Report("save", saves);
    Report("delete", deletes);
    return 0;
}
