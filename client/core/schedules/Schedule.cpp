/*
 * Builds and edits a division's games in memory, from a match-up template or from stored games,
 * and gives them dates, times and areas in bulk. Games hold copies of names and dates from the
 * team, area and date lists, so those lists must be filled before games are built or loaded, and a
 * later change to a list does not reach existing games by itself. Games made from a template are
 * collected aside and join the schedule only once every match-up has been read.
 */
#include "client/core/schedules/Schedule.h"

#include <algorithm>
#include <cstdlib>

#include "desktop/core/TransactionWork.h"
#include "data/PlayingAreas.h"
#include "data/QBDayOfPlays.h"
#include "data/QBGames.h"
#include "dbcore/VkTable.h"

bool CSchedule::LoadPlayingAreas(CString& strError) {
    return VkRunGuarded(strError, [&] {
        CPlayingAreas areas;
        std::vector<CPlayingAreas::DisplayName> names;
        if (!areas.ListPlayingAreaDisplayNames(names)) {
            strError = areas.GetLastError();
            return false;
        }
        // Cleared only after the listing succeeded, so a failed one leaves the earlier areas in
        // place.
        m_areas.clear();
        for (const auto& n : names) m_areas.push_back({n.text, n.id});
        return true;
    });
}

bool CSchedule::LoadDates(long lQBDayOfPlayID, CString& strError) {
    return VkRunGuarded(strError, [&] {
        CQBDOPDates dates;
        const int n = dates.ListQBDOPDatesByDate(lQBDayOfPlayID);
        // A negative count is a failure; 0 is a valid answer that leaves the schedule without
        // dates.
        if (n < 0) {
            strError = dates.GetLastError();
            return false;
        }
        m_dates.clear();
        for (int i = 0; i < n; ++i) {
            const COleDateTime d = dates.GetAt(i)->GetDate();
            m_dates.push_back(COleDateTime(d.GetYear(), d.GetMonth(), d.GetDay(), 0, 0, 0));
        }
        return true;
    });
}

COleDateTime CSchedule::GetSetDate(int nSet) const {
    return nSet >= 0 && nSet < static_cast<int>(m_dates.size()) ? m_dates[nSet] : COleDateTime();
}

void CSchedule::ApplySetDates() {
    // Games in sets past the last date lose the date they had, because GetSetDate gives them an
    // empty one.
    for (CScheduleGame& g : m_games) g.SetDate(GetSetDate(g.m_nGameSet));
}

long CSchedule::GetTeamIDByName(const CString& strName) const {
    for (const CScheduleTeam& t : m_teams)
        if (t.name == strName) return t.id;
    return -1;
}

CString CSchedule::GetTeamNameByID(long lID) const {
    for (const CScheduleTeam& t : m_teams)
        if (t.id == lID) return t.name;
    return CString();
}

long CSchedule::GetPlayingAreaIDByName(const CString& strText) const {
    for (const CScheduleArea& a : m_areas)
        if (a.text == strText) return a.id;
    return -1;
}

CString CSchedule::GetPlayingAreaNameByID(long lID) const {
    for (const CScheduleArea& a : m_areas)
        if (a.id == lID) return a.text;
    return CString();
}

int CSchedule::GetTeamPosition(const CString& strName) const {
    // The result is one above the index, matching the m_teams[x - 1] look-up in AppendSet; 0 is
    // therefore free to mean "not found".
    for (size_t i = 0; i < m_teams.size(); ++i)
        if (m_teams[i].name == strName) return static_cast<int>(i) + 1;
    return 0;
}

// The pointer leads into m_games, so adding or erasing games can invalidate it.
CScheduleGame* CSchedule::Find(int nSet, int nNumber) {
    for (CScheduleGame& g : m_games)
        if (g.m_nGameSet == nSet && g.m_nGameNumber == nNumber) return &g;
    return nullptr;
}

int CSchedule::GetGameSets() const {
    int sets = 0;
    // The highest set decides, not how many sets have games: games in sets 0 and 4 alone give 5,
    // and no games give 0.
    for (const CScheduleGame& g : m_games) sets = std::max(sets, g.m_nGameSet + 1);
    return sets;
}

void CSchedule::SetDateOfSet(int nSet, const COleDateTime& date) {
    for (CScheduleGame& g : m_games)
        if (g.m_nGameSet == nSet) g.SetDate(date);
}

void CSchedule::SetTimeOfSet(int nSet, const COleDateTime& time) {
    for (CScheduleGame& g : m_games)
        if (g.m_nGameSet == nSet) g.SetGameTime(time);
}

void CSchedule::SetAreaOfSet(int nSet, const CString& strArea) {
    for (CScheduleGame& g : m_games)
        if (g.m_nGameSet == nSet) g.SetPlayingArea(strArea);
}

void CSchedule::SetTimeOfPosition(int nNumber, const COleDateTime& time) {
    for (CScheduleGame& g : m_games)
        if (g.m_nGameNumber == nNumber) g.SetGameTime(time);
}

void CSchedule::SetAreaOfPosition(int nNumber, const CString& strArea) {
    for (CScheduleGame& g : m_games)
        if (g.m_nGameNumber == nNumber) g.SetPlayingArea(strArea);
}

// Only games present now change; sets added later copy their time and area from set 0 in
// SetGameSets.
void CSchedule::SetTimeOfAll(const COleDateTime& time) {
    for (CScheduleGame& g : m_games) g.SetGameTime(time);
}

void CSchedule::SetAreaOfAll(const CString& strArea) {
    for (CScheduleGame& g : m_games) g.SetPlayingArea(strArea);
}

void CSchedule::SetTeamsOfGame(CScheduleGame& game, const CString& strVisiting, const CString& strHome) const {
    game.SetMatchUp(CString::Sprintf("%d-%d", GetTeamPosition(strVisiting), GetTeamPosition(strHome)));
    game.SetAwayTeam(strVisiting);
    game.SetHomeTeam(strHome);
}

bool CSchedule::AppendSet(const CMatchUpTemplate& matchUps, int nSet, std::vector<CScheduleGame>& games,
                          CString& strError) const {
    // GetMatchUp limits positions to the template's team count, so equal counts are what keep the
    // m_teams indexes below inside the list.
    if (matchUps.GetTeams() != GetNumberOfTeams()) {
        strError = CString::Sprintf("The match-up template is for %d teams; the division has %d.", matchUps.GetTeams(),
                                    GetNumberOfTeams());
        return false;
    }
    for (int j = 0; j < matchUps.GetPositions(); ++j) {
        int x = 0, y = 0;
        if (!matchUps.GetMatchUp(nSet, j, x, y, strError)) return false;
        // The match-up names the visiting team first, but the constructor takes the home team
        // first, hence y before x: "3-1" makes the first team of the list home and the third
        // visiting.
        games.emplace_back(nSet, j, matchUps.GetCell(nSet, j), m_teams[y - 1].name, m_teams[x - 1].name,
                           GetSetDate(nSet), CString(), COleDateTime(), -1L);
    }
    return true;
}

bool CSchedule::BuildFromTemplate(const CMatchUpTemplate& matchUps, int nGameSets, CString& strError) {
    std::vector<CScheduleGame> games;
    for (int s = 0; s < nGameSets; ++s)
        if (!AppendSet(matchUps, s, games, strError)) return false;
    // With nGameSets at 0 or below the loop adds nothing, and the schedule becomes empty.
    m_games = std::move(games);
    return true;
}

bool CSchedule::LoadStoredGames(long lQBDivisionID, CString& strError) {
    // Cleared before the read, so a failed listing does not leave the previous games behind.
    m_games.clear();
    return VkRunGuarded(strError, [&] {
        CQBGames stored;
        const int n = stored.ListQBGamesOfDivision(lQBDivisionID);
        if (n < 0) {
            strError = stored.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const CQBGame& g = *stored.GetAt(i);
            // Ids become names here, and an id that is not in its list gives an empty name. The
            // game's date comes from GetGameTime and its time of day from GetStartTime.
            m_games.emplace_back(g.GetGameSet(), g.GetGameNumber(), g.GetMatchUp(), GetTeamNameByID(g.GetHomeTeamID()),
                                 GetTeamNameByID(g.GetAwayTeamID()), g.GetGameTime(),
                                 GetPlayingAreaNameByID(g.GetPlayingAreaID()), g.GetStartTime(), g.GetID());
        }
        return true;
    });
}

bool CSchedule::SetGameSets(int nGameSets, const CMatchUpTemplate& matchUps, CString& strError) {
    if (nGameSets < 0) nGameSets = 0;
    std::vector<CScheduleGame> added;
    // Going from 3 sets to 5 builds sets 3 and 4; a lower number builds none. A refusal returns
    // before m_games is touched.
    for (int s = GetGameSets(); s < nGameSets; ++s)
        if (!AppendSet(matchUps, s, added, strError)) return false;
    for (CScheduleGame& g : added)
        if (const CScheduleGame* first = Find(0, g.m_nGameNumber)) {
            g.SetGameTime(first->GetGameTime());
            g.SetPlayingArea(first->GetPlayingArea());
        }
    // Walking down from the end keeps the indexes still to be visited valid after each erase. A
    // stored game is copied to the dropped list before it is erased, since its id is needed to
    // delete it on saving.
    for (size_t i = m_games.size(); i-- > 0;) {
        if (m_games[i].m_nGameSet < nGameSets) continue;
        if (m_games[i].GetGameID() > 0) m_dropped.push_back(m_games[i]);
        m_games.erase(m_games.begin() + static_cast<long>(i));
    }
    m_games.insert(m_games.end(), added.begin(), added.end());
    return true;
}

int CSchedule::DefaultGameSets(int nTeams, int nTemplateGameSets) {
    // 10 teams give 9 and 7 teams give 7, if the template has that many. No teams would give -1,
    // which the outer max turns into 0.
    int sets = nTeams == 18 ? 12 : nTeams % 2 == 0 ? nTeams - 1 : nTeams;
    return std::max(0, std::min(sets, nTemplateGameSets));
}
