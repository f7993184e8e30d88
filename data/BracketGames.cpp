/*
 * Answers a bracket's look-ups either from rows held in memory or from the database. The database
 * source fills an in-memory list with the playoff games in its constructor and finds games there,
 * while names are read when first asked for and then kept by id. A failed query does not stop the
 * look-ups: the first error text stays in m_strError for the caller to ask about.
 */
#include "data/BracketGames.h"

#include "data/PlayingAreas.h"
#include "data/QBTeams.h"

void CBracketGameList::AddGame(const CQBGame& game) {
    m_games.push_back(std::make_unique<CQBGame>(game));
    // emplace leaves a label that is already there alone. The stored pointer survives growth of
    // the vector, because each game is a heap object of its own.
    m_byLabel.emplace(game.GetMatchUp(), m_games.back().get());
}

const CQBGame* CBracketGameList::FindGame(const CString& strLabel) {
    const auto it = m_byLabel.find(strLabel);
    return it == m_byLabel.end() ? nullptr : it->second;
}

CString CBracketGameList::TeamName(long lTeamID) {
    const auto it = m_teams.find(lTeamID);
    return it == m_teams.end() ? CString() : it->second;
}

CString CBracketGameList::AreaAbbreviation(long lPlayingAreaID) {
    const auto it = m_areas.find(lPlayingAreaID);
    return it == m_areas.end() ? CString() : it->second;
}

CString CBracketGameList::AreaDisplayName(long lPlayingAreaID) {
    const auto it = m_areaNames.find(lPlayingAreaID);
    return it == m_areaNames.end() ? CString() : it->second;
}

CBracketDatabaseGames::CBracketDatabaseGames(CDatabase* pDatabase, long lQBBracketID) : m_pDatabase(pDatabase) {
    // One read of the bracket's games in id order: a label that two games
    // carry is the first one's, as a look-up by label would return it.
    CQBGames games(m_pDatabase);
    if (games.GetPlayoffQBGamesByQBBracketID(lQBBracketID) < 0)
        m_strError = games.GetLastError();
    for (int i = 0; i < games.GetSize(); ++i) m_list.AddGame(*games.GetAt(i));
}

const CQBGame* CBracketDatabaseGames::FindGame(const CString& strLabel) { return m_list.FindGame(strLabel); }

CString CBracketDatabaseGames::Cached(std::map<long, CString>& cache, long lID,
                                      const std::function<CString(CString& strError)>& read) {
    const auto it = cache.find(lID);
    if (it != cache.end()) return it->second;
    CString error;
    const CString value = read(error);
    if (!error.IsEmpty() && m_strError.IsEmpty()) m_strError = error;
    // Empty values are kept too, so an id with no row, or whose query failed, is not queried
    // again.
    cache[lID] = value;
    return value;
}

CString CBracketDatabaseGames::TeamName(long lTeamID) {
    CString known;
    // Names found here bypass the cache; the caller's function is asked each time.
    if (m_findTeamName && m_findTeamName(lTeamID, known)) return known;
    return Cached(m_teams, lTeamID, [&](CString& strError) {
        CQBTeams teams(m_pDatabase);
        const int n = teams.GetQBTeamByID(lTeamID, "team_name", "");
        if (n < 0) strError = teams.GetLastError();
        return n > 0 ? teams.GetAt(0)->GetTeamName() : CString();
    });
}

CString CBracketDatabaseGames::AreaAbbreviation(long lPlayingAreaID) {
    CString known;
    if (m_findAreaAbbreviation && m_findAreaAbbreviation(lPlayingAreaID, known)) return known;
    return Cached(m_areas, lPlayingAreaID, [&](CString& strError) {
        CPlayingAreas areas(m_pDatabase);
        const int n = areas.GetPlayingAreaByID(lPlayingAreaID, "area_abbreviation", "");
        if (n < 0) strError = areas.GetLastError();
        return n > 0 ? areas.GetAt(0)->GetAreaAbbreviation() : CString();
    });
}

CString CBracketDatabaseGames::AreaDisplayName(long lPlayingAreaID) {
    return Cached(m_areaNames, lPlayingAreaID, [&](CString& strError) {
        CPlayingAreas areas(m_pDatabase);
        const CString name = areas.GetPlayingAreaDisplayName(lPlayingAreaID);
        // This call gives no row count, so an empty name is the cue to fetch the error text; if
        // that is empty too, Cached records no failure.
        if (name.IsEmpty()) strError = areas.GetLastError();
        return name;
    });
}
