// Standings speed: entering one result in a 16-team division whose season
// has been played (a round robin of 120 games): save the game, apply it to
// both teams, recalculate both (with the opponents they lost to or tied),
// rank the league; one transaction on one connection, on SQLite.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ProgramFolder.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBRankings.h"
#include "data/QBScoreOperations.h"
#include "data/QBTeams.h"
#include "platform/SqlScript.h"
#include "util/VkUFunctions.h"

namespace {

void Check(bool ok, const CString& what) {
    if (!ok) throw std::runtime_error(what.str());
}

// A temporary SQLite database with the schema, named by a data source of
// its own, and a program folder whose vkdb.ini points at it.
class BenchDatabase {
public:
    BenchDatabase() {
        char tmpl[] = "/tmp/vk-bench.XXXXXX";
        m_dir = mkdtemp(tmpl);
        std::ofstream(m_dir / "odbc.ini") << "[vkbench]\nDriver = SQLite3\nDatabase = " << (m_dir / "bench.db").string()
                                          << "\nTimeout = 5000\n";
        setenv("ODBCINI", (m_dir / "odbc.ini").c_str(), 1);
        std::ofstream(m_dir / "vkdb.ini") << "[database]\ndsn=vkbench\ndriver=SQLite\n";
        SetProgramFolderForTesting(m_dir.string().c_str());
        CVkUFunctions::ResetCachedConfiguration();
        db.Open("vkbench");
        std::ifstream in(std::string(VK_SCHEMA_DIR) + "/sqlite.sql");
        std::stringstream text;
        text << in.rdbuf();
        CStringArray statements;
        SplitSqlScript(CString(text.str()), statements);
        for (const CString& s : statements) db.ExecuteSQL(s);
    }
    ~BenchDatabase() {
        db.Close();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    CDatabase db;

private:
    std::filesystem::path m_dir;
};

struct Season {
    long sport = 1, league = -1;
    std::vector<long> teams;
};

void AddCategory(CDatabase& db, long sport, const char* name, bool offense,
                 std::initializer_list<std::pair<const char*, const char*>> ranges) {
    std::vector<CQBRankings::Range> rows;
    for (const auto& [minimum, maximum] : ranges) rows.push_back({minimum, maximum, static_cast<int>(rows.size()) + 1});
    CQBRankings rankings(&db);
    Check(rankings.AddCategory(sport, name, offense, rows) > 0, rankings.GetLastError());
}

// Enters the game's result through the score entry's operation and ranks
// the league, in one transaction.
void EnterResult(CDatabase& db, const Season& season, CQBGame& game) {
    CDBTransaction transaction(db);
    CQBScoreOperations scores(&db);
    Check(scores.SaveNewResult(game.GetID(), CQBGameScore::Of(game)), scores.GetLastError());
    CQBLeague league;
    league.SetID(season.league);
    league.RankQBTeams(&db);
    Check(transaction.Commit(), "commit");
}

// Deletes the result (not timed).
void RemoveResult(CDatabase& db, CQBGame& game) {
    CQBScoreOperations scores(&db);
    Check(scores.DeleteResult(game.GetID()), scores.GetLastError());
}

CQBGame NewGame(CDatabase& db, long home, long away, int set, int homeScore, int awayScore) {
    CQBGames games(&db);
    CQBGame game;
    game.SetHomeTeamID(home);
    game.SetAwayTeamID(away);
    game.SetGameSet(set);
    game.SetGameNumber(1);
    game.SetMatchUp("1-2");
    game.SetHomeScore(homeScore);
    game.SetAwayScore(awayScore);
    game.SetResult(CString::Sprintf("%d-%d", homeScore, awayScore));
    game.SetHomeSportsmanship(4.0);
    game.SetAwaySportsmanship(3.5);
    const long id = games.Add(&game);
    Check(id > 0, games.GetLastError());
    game.SetID(id);
    return game;
}

Season PlaySeason(CDatabase& db) {
    Season season;
    db.ExecuteSQL("INSERT INTO [qb_sports] ([term_id], [sport_name]) VALUES (1, 'Soccer')");
    AddCategory(db, season.sport, "Offense", true, {{"0", "2"}, {"3", "5"}, {"6", ""}});
    AddCategory(db, season.sport, "Defense", false, {{"", "1"}, {"2", "4"}, {"5", ""}});
    AddCategory(db, season.sport, "Sportsmanship", false, {{"0", "2.99"}, {"3", "3.99"}, {"4", "5"}});
    CQBLeagues leagues(&db);
    CQBLeague league;
    league.SetQBSportID(season.sport);
    league.SetLeagueName("Open");
    season.league = leagues.Add(&league);
    Check(season.league > 0, leagues.GetLastError());
    CQBDivisions divisions(&db);
    CQBDivision division;
    division.SetQBLeagueID(season.league);
    division.SetDivisionName("Gold");
    division.SetNumberOfTeams(16);
    const long id = divisions.Add(&division);
    Check(id > 0, divisions.GetLastError());
    CQBTeams teams(&db);
    Check(teams.GetQBTeamsByQBDivisionID(id, "id", "|s|team_number|e|", "") == 16, teams.GetLastError());
    for (int i = 0; i < 16; ++i) season.teams.push_back(teams.GetAt(i)->GetID());
    // A round robin (circle method): 15 rounds of 8 games.
    std::vector<int> ring(16);
    for (int i = 0; i < 16; ++i) ring[i] = i;
    for (int round = 0; round < 15; ++round) {
        for (int k = 0; k < 8; ++k) {
            const int a = ring[k], b = ring[15 - k];
            CQBGame game = NewGame(db, season.teams[a], season.teams[b], round + 1, (a * 7 + round) % 6,
                                   (b * 5 + round * 3) % 6);
            EnterResult(db, season, game);
        }
        const int last = ring[15];
        for (int i = 15; i > 1; --i) ring[i] = ring[i - 1];
        ring[1] = last;
    }
    return season;
}

// The database and its season, made once for the process: the driver
// manager keeps a data source's settings once read.
struct PlayedSeason {
    BenchDatabase bench;
    Season season = PlaySeason(bench.db);
    // An extra game between two teams of the played season.
    CQBGame game = NewGame(bench.db, season.teams[3], season.teams[11], 16, 4, 2);
};

void BM_EnterOneResult(benchmark::State& state) try {
    static PlayedSeason played;
    for (auto _ : state) {
        EnterResult(played.bench.db, played.season, played.game);
        state.PauseTiming();
        RemoveResult(played.bench.db, played.game);
        state.ResumeTiming();
    }
} catch (CDBException* e) {
    state.SkipWithError(("database error: " + e->m_strError + " " + e->m_strStateNativeOrigin).str().c_str());
    e->Delete();
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(BM_EnterOneResult)->Unit(benchmark::kMillisecond);

}  // namespace
