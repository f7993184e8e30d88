// What the pages of one sport read once for all of them while the full run
// writes that sport's pages (a CSportReadScope is open): every team's roster
// rows by name, the sport's statistics by name, every team's played league
// games, the names of its teams and the order of its standings. Outside a scope the pages read per team what they need, so
// that a page written alone always shows the database as it is.
#pragma once

#include <map>
#include <vector>

#include "QBGames.h"
#include "QBRosters.h"
#include "QBSports.h"
#include "QBStatistics.h"

class CDatabase;

class CSportReads {
public:
    // False, with the reason, when a query failed.
    bool Load(CDatabase& db, const CQBSport& sport, CString& strError);
    long SportID() const { return m_lSportID; }
    // Every roster row of the team, by the last and first name of its
    // participant (a row whose participant is gone among them).
    const std::vector<CQBRoster>& TeamRoster(long lQBTeamID) const;
    // The sport's statistics by name.
    const std::vector<CQBStatistic>& StatisticsByName() const { return m_statistics; }
    // The team's played league games, by game set and game number, with the
    // columns of their teams, order, result and sportsmanship (what the
    // sportsmanship table shows).
    const std::vector<CQBGame>& PlayedLeagueGames(long lQBTeamID) const;
    // The name of a team of the sport: false when it is none of the sport's.
    bool FindTeamName(long lQBTeamID, CString& strName) const;
    // The order of the sport's standings (CQBSports::GetStandingsOrderBy).
    const CString& StandingsOrder() const { return m_standingsOrder; }

private:
    long m_lSportID = -1;
    std::map<long, std::vector<CQBRoster>> m_rosters;
    std::vector<CQBStatistic> m_statistics;
    std::map<long, std::vector<CQBGame>> m_games;
    std::map<long, CString> m_teamNames;
    CString m_standingsOrder;
};

// The reads of the open scope when it is that sport's; null otherwise.
const CSportReads* ActiveSportReads(long lQBSportID);

// Reads the sport once for its pages while it lives (on the run's
// connection). A failed read is noted as a failure of the run, and the
// pages then read per team.
class CSportReadScope {
public:
    explicit CSportReadScope(const CQBSport& sport);
    ~CSportReadScope();
    CSportReadScope(const CSportReadScope&) = delete;
    CSportReadScope& operator=(const CSportReadScope&) = delete;
};
