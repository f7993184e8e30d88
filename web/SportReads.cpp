/*
 * Keeps in memory what the pages of one sport show, so that they look rows up in maps instead of
 * querying per team. Opening a CSportReadScope takes the reads that background threads made ahead,
 * or calls Load on the run's connection, and holds them in the run's activeReads until the scope
 * closes. Load fills most maps; the division lists are filled when first asked for. The threads
 * and Take share one State under its mutex, where consumed moves forward as sports are taken and
 * so lets the threads read further.
 */
#include "web/SportReads.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "data/Options.h"
#include "data/PlayingAreas.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"
#include "web/StatisticSums.h"
#include "dbcore/VkSqlDialect.h"
#include "web/WebPageSettings.h"
#include "web/WebRun.h"
#include "platform/WorkerThread.h"

namespace {

const std::vector<CQBRoster> kNoRosters;
const std::vector<CQBGame> kNoGames;
const std::vector<CQBTeam> kNoTeams;

// The game columns that the division pages show.
const char* const kDivisionGameColumns =
    "id, game_set, game_number, home_team_id, away_team_id, game_time, start_time, playing_area_id, played, result, "
    "home_score, away_score, home_sportsmanship, away_sportsmanship";

}  // namespace

// Runs the queries in turn and stops at the first that fails. Lists filled by then stay in the
// object, so a caller must drop it on false, as CSportReadScope and State::Read do.
bool CSportReads::Load(CDatabase& db, const CQBSport& sport, CString& strError) {
    m_lSportID = sport.GetID();
    m_rosters.clear();
    m_statistics.clear();
    m_games.clear();
    m_leagueGames.clear();
    m_teamNames.clear();
    m_teamsRead = m_teamsFailed = false;
    for (auto& teams : m_divisionTeams) teams.clear();
    m_teamDivisions.clear();
    m_leagues.clear();
    m_areaNames.clear();
    m_areaAbbreviations.clear();
    m_ranking.reset();
    // Kept for the reads on first use. It points at the caller's connection, so an object loaded
    // by a reading thread needs UseRun before it reads again.
    m_pDatabase = &db;
    for (int k = 0; k < 2; ++k) {
        m_gamesRead[k] = m_gamesFailed[k] = false;
        m_divisionGames[k].clear();
    }

    CQBRosters rosters(&db);
    const int nRosters = rosters.GetQBRostersOfQBSportByTeamAndName(sport.GetID());
    if (nRosters < 0) {
        strError = "Could not read the rosters of " + sport.GetSportName() + ": " + rosters.GetLastError();
        return false;
    }
    for (int i = 0; i < nRosters; ++i) m_rosters[rosters.GetAt(i)->GetQBTeamID()].push_back(*rosters.GetAt(i));

    CQBStatistics statistics(&db);
    const int nStatistics = statistics.GetQBStatisticsByName(sport.GetID());
    if (nStatistics < 0) {
        strError = "Could not read the statistics of " + sport.GetSportName() + ": " + statistics.GetLastError();
        return false;
    }
    for (int i = 0; i < nStatistics; ++i) m_statistics.push_back(*statistics.GetAt(i));

    // Every league game of the sport's teams once: the played ones are the
    // teams' games, those within a division its page's list.
    CQBGames games(&db);
    const int nGames = games.ListLeagueQBGamesOfQBSport(sport.GetID(), kDivisionGameColumns);
    if (nGames < 0) {
        strError = "Could not read the games of " + sport.GetSportName() + ": " + games.GetLastError();
        return false;
    }
    m_leagueGames.reserve(static_cast<size_t>(nGames));
    for (int i = 0; i < nGames; ++i) {
        const CQBGame& game = *games.GetAt(i);
        // The division lists later move rows out of m_leagueGames, so m_games gets copies of its
        // own.
        m_leagueGames.push_back(game);
        if (!game.GetPlayed()) continue;
        m_games[game.GetHomeTeamID()].push_back(game);
        // A played game between teams 4 and 9 is listed under both; the test keeps a game with one
        // team on both sides from being listed twice.
        if (game.GetAwayTeamID() != game.GetHomeTeamID()) m_games[game.GetAwayTeamID()].push_back(game);
    }

    CQBTeams teams(&db);
    const int nTeams = teams.ListQBTeamNamesOfQBSport(sport.GetID());
    if (nTeams < 0) {
        strError = "Could not read the teams of " + sport.GetSportName() + ": " + teams.GetLastError();
        return false;
    }
    for (int i = 0; i < nTeams; ++i) m_teamNames[teams.GetAt(i)->GetID()] = teams.GetAt(i)->GetTeamName();

    CQBOptions options(&db);
    const int nOptions = options.GetQBOptionByOption("Sort Division", "flag");
    if (nOptions < 0) {
        strError = "Could not read the option \"Sort Division\": " + options.GetLastError();
        return false;
    }
    // A missing option counts as 0, and atol also gives 0 for a flag that does not start with a
    // number.
    m_nScheduleListChoice = nOptions > 0 ? static_cast<int>(std::atol(options.GetAt(0)->GetFlag())) : 0;

    CQBLeagues leagues(&db);
    const int nLeagues = leagues.GetQBLeaguesByQBSportID(sport.GetID(), "id, league_name, parent_id", "");
    if (nLeagues < 0) {
        strError = "Could not read the leagues of " + sport.GetSportName() + ": " + leagues.GetLastError();
        return false;
    }
    // The parent's id is stored, not its name, since the parent's row may come later;
    // FindLeagueDisplayName joins the names.
    for (int i = 0; i < nLeagues; ++i)
        m_leagues[leagues.GetAt(i)->GetID()] = {leagues.GetAt(i)->GetLeagueName(), leagues.GetAt(i)->GetParentID()};

    CPlayingAreas areas(&db);
    std::vector<CPlayingAreas::DisplayName> areaNames;
    if (!areas.ListPlayingAreaDisplayNames(areaNames)) {
        strError = "Could not read the playing areas: " + areas.GetLastError();
        return false;
    }
    for (const auto& area : areaNames) {
        m_areaNames[area.id] = area.text;
        m_areaAbbreviations[area.id] = area.abbreviation;
    }
    return true;
}

bool CSportReads::LoadRanking(CDatabase& db) {
    auto read = std::make_unique<CQBTeams::SportRankingRead>();
    CQBTeams teams(&db);
    if (!teams.ReadQBTeamsOfQBSportTopLeagues(m_lSportID, *read)) return false;
    m_ranking = std::move(read);
    return true;
}

// Moves the ranking out and resets the pointer, so a second call returns false and the caller has
// to read for itself.
bool CSportReads::TakeRankingRead(CQBTeams::SportRankingRead& read) const {
    if (!m_ranking) return false;
    read = std::move(*m_ranking);
    m_ranking.reset();
    return true;
}

// Fills all three orders and m_teamDivisions together. m_teamsRead is set before the queries, so a
// failure is noted once and later calls return false without a new query.
bool CSportReads::ReadDivisionTeams() const {
    if (m_teamsRead) return !m_teamsFailed;
    m_teamsRead = true;
    using Order = CQBTeams::DivisionTeamOrder;
    // Every column in the standings order; the other orders read the ids
    // (and, by name, the names) and take their rows from the standings.
    std::map<long, const CQBTeam*> byID;
    // Standings has to come first, because the manual order looks its rows up through byID.
    for (Order order : {Order::Standings, Order::Name, Order::ManualSort}) {
        CQBTeams divisionTeams(m_pDatabase);
        const CString columns = order == Order::Standings ? ""
                                : order == Order::Name    ? "id, qb_division_id, team_name"
                                                          : "id, qb_division_id";
        const int n = divisionTeams.ListQBTeamsOfQBSportDivisions(m_lSportID, order, columns);
        if (n < 0) {
            m_teamsFailed = true;
            NoteFailure("Could not read the division teams: " + divisionTeams.GetLastError());
            return false;
        }
        auto& byDivision = m_divisionTeams[static_cast<int>(order)];
        for (int i = 0; i < n; ++i) {
            const CQBTeam& team = *divisionTeams.GetAt(i);
            if (order == Order::ManualSort) {
                const auto it = byID.find(team.GetID());
                // The manual query gives only id and division, so the full row is copied from the
                // standings; a team not found there keeps just those two columns.
                byDivision[team.GetQBDivisionID()].push_back(it != byID.end() ? *it->second : team);
                continue;
            }
            m_teamDivisions[team.GetID()] = team.GetQBDivisionID();
            byDivision[team.GetQBDivisionID()].push_back(team);
        }
        // The pointers are taken once the whole standings list is built, since a push_back could
        // move a vector's rows. Later rounds fill other maps, so the pointers stay valid.
        if (order == Order::Standings)
            for (const auto& division : byDivision)
                for (const CQBTeam& team : division.second) byID[team.GetID()] = &team;
    }
    return true;
}

// Null means the teams could not be read; a division without teams gives an empty list. The
// pointer is good until the next Load or the end of this object.
const std::vector<CQBTeam>* CSportReads::DivisionTeams(long lQBDivisionID, CQBTeams::DivisionTeamOrder order) const {
    if (!ReadDivisionTeams()) return nullptr;
    const auto& byDivision = m_divisionTeams[static_cast<int>(order)];
    const auto it = byDivision.find(lQBDivisionID);
    return it == byDivision.end() ? &kNoTeams : &it->second;
}

// k is 0 for the plain list, sorted out of m_leagueGames in memory, and 1 for the schedule list,
// which needs its own query. Both depend on m_teamDivisions, so the teams are read first. Each
// kind is filled once, for all divisions together.
const std::vector<CQBGame>* CSportReads::DivisionGames(long lQBDivisionID, bool bScheduledList) const {
    const int k = bScheduledList ? 1 : 0;
    if (!ReadDivisionTeams()) return nullptr;
    if (!m_gamesRead[k] && !bScheduledList) {
        m_gamesRead[k] = true;
        // The sport's league games between two teams of one division, by
        // division, game set, game number and id.
        for (CQBGame& game : m_leagueGames) {
            const auto home = m_teamDivisions.find(game.GetHomeTeamID());
            const auto away = m_teamDivisions.find(game.GetAwayTeamID());
            // Teams both in division 3 put the game in list 3; divisions 3 and 5, or a team
            // without a known division, put it in none.
            if (home != m_teamDivisions.end() && away != m_teamDivisions.end() && home->second == away->second)
                m_divisionGames[k][home->second].push_back(std::move(game));
        }
        m_leagueGames.clear();
        m_leagueGames.shrink_to_fit();
    }
    // Only the schedule list gets past this test, because the block above has already set the flag
    // of the plain list.
    if (!m_gamesRead[k]) {
        m_gamesRead[k] = true;
        CQBGames games(m_pDatabase);
        const CQBGames::ScheduleListOrder order = m_nScheduleListChoice == 0 ? CQBGames::ScheduleListOrder::GameSetFirst
                                                                               : CQBGames::ScheduleListOrder::DateFirst;
        const int n = games.ListQBGamesOfQBSportDivisions(m_lSportID, bScheduledList, order, kDivisionGameColumns);
        if (n < 0) {
            // With n negative the loop below does nothing, and the flag makes this call and later
            // ones return null.
            m_gamesFailed[k] = true;
            NoteFailure("Could not read the division games: " + games.GetLastError());
        }
        // Each game goes to its home team's division (both teams are in it).
        for (int i = 0; i < n; ++i) {
            const auto it = m_teamDivisions.find(games.GetAt(i)->GetHomeTeamID());
            if (it != m_teamDivisions.end()) m_divisionGames[k][it->second].push_back(*games.GetAt(i));
        }
    }
    if (m_gamesFailed[k]) return nullptr;
    const auto it = m_divisionGames[k].find(lQBDivisionID);
    return it == m_divisionGames[k].end() ? &kNoGames : &it->second;
}

// Joins at most two levels: a league "Men" under "Spring" becomes "Spring :: Men", and the
// parent's own parent is not looked at. A parent id of 0 or below marks a top league.
bool CSportReads::FindLeagueDisplayName(long lQBLeagueID, CString& strName) const {
    const auto it = m_leagues.find(lQBLeagueID);
    if (it == m_leagues.end()) return false;
    const long lParentID = it->second.second;
    if (lParentID <= 0) {
        strName = it->second.first;
        return true;
    }
    const auto parent = m_leagues.find(lParentID);
    if (parent == m_leagues.end()) return false;
    strName = parent->second.first + " :: " + it->second.first;
    return true;
}

CString CSportReads::AreaDisplayName(long lPlayingAreaID) const {
    const auto it = m_areaNames.find(lPlayingAreaID);
    return it == m_areaNames.end() ? CString() : it->second;
}

bool CSportReads::FindAreaAbbreviation(long lPlayingAreaID, CString& strAbbreviation) const {
    const auto it = m_areaAbbreviations.find(lPlayingAreaID);
    if (it == m_areaAbbreviations.end()) return false;
    strAbbreviation = it->second;
    return true;
}

bool CSportReads::FindTeamName(long lQBTeamID, CString& strName) const {
    const auto it = m_teamNames.find(lQBTeamID);
    if (it == m_teamNames.end()) return false;
    strName = it->second;
    return true;
}

const std::vector<CQBRoster>& CSportReads::TeamRoster(long lQBTeamID) const {
    const auto it = m_rosters.find(lQBTeamID);
    return it == m_rosters.end() ? kNoRosters : it->second;
}

// m_rosters is ordered by team, so the rows are gathered and then sorted by id. The pointers refer
// to rows inside m_rosters and end with them.
std::vector<const CQBRoster*> CSportReads::RostersByID() const {
    std::vector<const CQBRoster*> rows;
    for (const auto& team : m_rosters)
        for (const CQBRoster& roster : team.second) rows.push_back(&roster);
    std::sort(rows.begin(), rows.end(), [](const CQBRoster* a, const CQBRoster* b) { return a->GetID() < b->GetID(); });
    return rows;
}

const std::vector<CQBGame>& CSportReads::PlayedLeagueGames(long lQBTeamID) const {
    const auto it = m_games.find(lQBTeamID);
    return it == m_games.end() ? kNoGames : it->second;
}

// Replaces the connection that Load left in m_pDatabase; for reads made ahead that one is a local
// of State::Run. Call it before anything is read on first use. Until then NoteFailure has no run
// to report to and drops its reason.
void CSportReads::UseRun(CWebRun& run) {
    m_pRun = &run;
    m_pDatabase = run.WebDatabase();
}

void CSportReads::NoteFailure(const CString& strReason) const {
    if (m_pRun) m_pRun->NoteWebFailure(strReason);
}

// Null outside a scope or for another sport, which tells a page to read for itself. The run owns
// the object, so do not keep the pointer beyond the scope.
const CSportReads* CWebRun::ActiveSportReads(long lQBSportID) const {
    return activeReads && activeReads->SportID() == lQBSportID ? activeReads.get() : nullptr;
}

void CWebRun::ForgetActiveRankingRead() {
    if (activeReads) activeReads->ForgetRankingRead();
}

// Clears the previous sport's reads and start time first, so that an early return leaves none of
// them behind. Only reads made ahead set a start time here; after a read on the run's connection
// it stays invalid.
CSportReadScope::CSportReadScope(CWebRun& run, const CQBSport& sport) : m_run(run) {
    run.activeReads.reset();
    run.beganSportID = sport.GetID();
    run.began = COleDateTime::WithStatus(COleDateTime::invalid);
    CDatabase* db = run.WebDatabase();
    if (!db) return;
    CSportReadsAhead::Reads ahead = run.readsAhead ? run.readsAhead->Take(sport) : CSportReadsAhead::Reads();
    // The reads made ahead failed: the sport is not stamped (its pages are
    // read here all the same).
    run.NoteWorkerFailures(ahead.failures);
    if (ahead.reads) {
        ahead.reads->UseRun(run);
        if (ahead.sums) run.AdoptStatisticsSums(*db, sport, std::move(ahead.sums));
        run.began = ahead.began;
        run.activeReads = std::move(ahead.reads);
        return;
    }
    auto reads = std::make_unique<CSportReads>();
    CString error;
    if (!reads->Load(*db, sport, error)) {
        run.NoteWebFailure(error);
        return;
    }
    reads->UseRun(run);
    run.activeReads = std::move(reads);
}

CSportReadScope::~CSportReadScope() {
    // The roster pages built behind show the reads: they are done first.
    m_run.EndRosterPagesBehind();
    m_run.activeReads.reset();
}

CString CSportReads::StandingsOrder() const {
    CQBSports sports(m_pDatabase);
    return sports.GetStandingsOrderBy(m_lSportID);
}

// The scope's destructor leaves began and beganSportID alone, so the time can still be asked for
// after the scope has closed.
COleDateTime CWebRun::SportReadsBegan(long lQBSportID) const {
    return lQBSportID == beganSportID ? began : COleDateTime::WithStatus(COleDateTime::invalid);
}

// ------------------------------------------------------------ reads ahead

namespace {

// How many sports are read beyond the one whose pages are being written,
// and by how many threads (each with its connection).
constexpr size_t kSportsAhead = 3;
constexpr int kReadingThreads = 2;

}  // namespace

// Shared by the reading threads and Take. Once the threads run, the results and counters are used
// under the mutex, while sports, dsn, kind and clockAhead no longer change and are read without
// it.
struct CSportReadsAhead::State : CWorkerThread {
    std::vector<CQBSport> sports;
    std::vector<Reads> results;  // per sport, once read
    std::vector<bool> ready;
    size_t consumed = 0;  // the sports before it are taken or given up
    size_t next = 0;      // the next sport a thread reads
    int reading = 0;      // threads not yet ended
    bool finished = false;  // no thread reads any more
    CString dsn;
    int kind = 0;
    COleDateTimeSpan clockAhead;  // the run's (CWebRun::SetWebClockForTesting)

    void Run();
    void ReadAll(CDatabase& db);
    Reads Read(CDatabase& db, const CQBSport& sport) const;
};

// The start time is taken before the first query, so that it also precedes changes made during the
// reads. When Load fails, reads stays null and the error text is dropped: the scope then loads the
// sport itself and notes what fails there. Failed sums only leave sums null.
CSportReadsAhead::Reads CSportReadsAhead::State::Read(CDatabase& db, const CQBSport& sport) const {
    Reads r;
    // By the clock of the changes' stamps, as the run's own start.
    r.began = CQBSports(&db).ChangeClockNow(COleDateTime::GetCurrentTime() + clockAhead);
    auto reads = std::make_unique<CSportReads>();
    CString error;
    if (!reads->Load(db, sport, error)) return r;
    reads->LoadRanking(db);  // without it the pages read it themselves
    if (!sport.GetStatisticsTable().IsEmpty()) {
        auto sums = std::make_unique<CSportStatisticsSums>();
        if (sums->Load(db, kind, sport, error)) r.sums = std::move(sums);
    }
    r.reads = std::move(reads);
    return r;
}

// Each round claims a sport under the mutex, reads it without the mutex so that the threads work
// side by side, and stores the result under it again.
void CSportReadsAhead::State::ReadAll(CDatabase& db) {
    for (;;) {
        size_t i = 0;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] {
                // Skips sports that Take has given up. With consumed at 1 the threads may read
                // indexes 1, 2 and 3; index 4 waits until consumed is 2.
                next = std::max(next, consumed);
                return stopping || next >= sports.size() || next < consumed + kSportsAhead;
            });
            if (stopping || next >= sports.size()) return;
            i = next++;
        }
        // A sport taken is given ready whatever happens, read or not; what
        // its read threw is noted with its pages.
        Reads r;
        CString failure;
        if (!RunCatching([&] { r = Read(db, sports[i]); }, failure)) {
            r = Reads();
            r.failures.push_back("Could not read " + sports[i].GetSportName() + " ahead of its pages: " + failure);
        }
        std::lock_guard<std::mutex> lock(mutex);
        // A sport given up during its read now lies before consumed, and its rows are dropped.
        // ready is set in either case, because Take waits for it.
        if (i >= consumed) results[i] = std::move(r);
        ready[i] = true;
        changed.notify_all();
    }
}

void CSportReadsAhead::State::Run() {
    // Without this thread's reads the pages read their sports themselves;
    // what it threw is a failure of the run, noted with the next sport.
    CString failure;
    const bool ran = RunCatching(
        [this] {
            CDatabase db;
            if (db.Open(dsn, FALSE, FALSE, "ODBC;", TRUE)) ReadAll(db);
            db.Close();
        },
        failure);
    // Reached also after a throw. If the count did not go down, finished would stay false and Take
    // could wait for a sport that no thread reads.
    std::lock_guard<std::mutex> lock(mutex);
    if (!ran) failures.push_back("Could not read the sports ahead of their pages: " + failure);
    finished = --reading == 0;
    changed.notify_all();
}

// Everything the threads use is set before the first Start, reading included, since a thread may
// end and count down at once. An empty list starts no thread.
CSportReadsAhead::CSportReadsAhead(const CWebRun& run, std::vector<CQBSport> sports)
    : m_state(std::make_unique<State>()) {
    if (sports.empty()) return;
    State& st = *m_state;
    st.sports = std::move(sports);
    st.results.resize(st.sports.size());
    st.ready.assign(st.sports.size(), false);
    st.dsn = CVkSqlDialect::GetDatabaseDSN();
    st.kind = run.WebDatabaseType();
    st.clockAhead = run.clockAhead;
    st.reading = kReadingThreads;
    for (int i = 0; i < kReadingThreads; ++i) st.Start([&st] { st.Run(); });
}

// The threads work on *m_state, so they must end before it is destroyed.
CSportReadsAhead::~CSportReadsAhead() { Stop(); }

std::vector<CString> CSportReadsAhead::Stop() {
    if (!m_state->Started()) return {};
    m_state->Stop();
    return m_state->TakeFailures();
}

// Searches from consumed onwards, so sports must be asked for in list order and each list entry
// can be taken once. A sport not found leaves consumed as it is and gives up nothing.
CSportReadsAhead::Reads CSportReadsAhead::Take(const CQBSport& sport) {
    State& st = *m_state;
    std::unique_lock<std::mutex> lock(st.mutex);
    size_t k = st.consumed;
    while (k < st.sports.size() && st.sports[k].GetID() != sport.GetID()) ++k;
    if (k >= st.sports.size()) return {};
    // The sports before it are given up.
    for (size_t i = st.consumed; i < k; ++i) st.results[i] = Reads();
    // Set to k and not yet to k + 1, because ReadAll stores a result only for an index not below
    // consumed. The notify wakes threads that may now jump ahead to k.
    st.consumed = k;
    st.changed.notify_all();
    // finished ends the wait when all threads have gone without reading sport k; its result is
    // then empty and the scope loads the sport itself.
    st.changed.wait(lock, [&st, k] { return st.ready[k] || st.finished; });
    Reads r = std::move(st.results[k]);
    // The exchange empties the shared list, so each failure is handed out once.
    for (CString& failure : std::exchange(st.failures, {})) r.failures.push_back(std::move(failure));
    st.consumed = k + 1;
    st.changed.notify_all();
    return r;
}
