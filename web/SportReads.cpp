#include "SportReads.h"

#include <memory>

#include "QBTeams.h"
#include "WebGlobals.h"

namespace {

std::unique_ptr<CSportReads> s_pActiveReads;

const std::vector<CQBRoster> kNoRosters;
const std::vector<CQBGame> kNoGames;

}  // namespace

bool CSportReads::Load(CDatabase& db, const CQBSport& sport, CString& strError) {
    m_lSportID = sport.GetID();
    m_rosters.clear();
    m_statistics.clear();
    m_games.clear();
    m_teamNames.clear();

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

    CQBGames games(&db);
    const int nGames = games.ListPlayedLeagueQBGamesOfQBSport(
        sport.GetID(), "id, game_set, game_number, home_team_id, away_team_id, played, result, home_score, away_score, "
                       "home_sportsmanship, away_sportsmanship");
    if (nGames < 0) {
        strError = "Could not read the games of " + sport.GetSportName() + ": " + games.GetLastError();
        return false;
    }
    for (int i = 0; i < nGames; ++i) {
        const CQBGame& game = *games.GetAt(i);
        m_games[game.GetHomeTeamID()].push_back(game);
        if (game.GetAwayTeamID() != game.GetHomeTeamID()) m_games[game.GetAwayTeamID()].push_back(game);
    }

    CQBTeams teams(&db);
    const int nTeams = teams.ListQBTeamNamesOfQBSport(sport.GetID());
    if (nTeams < 0) {
        strError = "Could not read the teams of " + sport.GetSportName() + ": " + teams.GetLastError();
        return false;
    }
    for (int i = 0; i < nTeams; ++i) m_teamNames[teams.GetAt(i)->GetID()] = teams.GetAt(i)->GetTeamName();

    CQBSports sports(&db);
    m_standingsOrder = sports.GetStandingsOrderBy(sport.GetID());
    if (!sports.GetLastError().IsEmpty()) {
        strError = "Could not read the sport " + sport.GetSportName() + ": " + sports.GetLastError();
        return false;
    }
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

const std::vector<CQBGame>& CSportReads::PlayedLeagueGames(long lQBTeamID) const {
    const auto it = m_games.find(lQBTeamID);
    return it == m_games.end() ? kNoGames : it->second;
}

const CSportReads* ActiveSportReads(long lQBSportID) {
    return s_pActiveReads && s_pActiveReads->SportID() == lQBSportID ? s_pActiveReads.get() : nullptr;
}

CSportReadScope::CSportReadScope(const CQBSport& sport) {
    s_pActiveReads.reset();
    CDatabase* db = WebDatabase();
    if (!db) return;
    auto reads = std::make_unique<CSportReads>();
    CString error;
    if (!reads->Load(*db, sport, error)) {
        NoteWebFailure(error);
        return;
    }
    s_pActiveReads = std::move(reads);
}

CSportReadScope::~CSportReadScope() { s_pActiveReads.reset(); }
