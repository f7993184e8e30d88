// What the pages of one sport read once for all of them while the full run
// writes that sport's pages (a CSportReadScope is open): every team's roster
// rows by name, the sport's statistics by name, every team's played league
// games, the names of its teams, and what
// its division pages show of each division: its teams, its league games,
// its league's name and the names of the playing areas. Outside a scope
// the pages read per team and per division what they need, so that a page
// written alone always shows the database as it is.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "data/QBGames.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/StatisticFormulas.h"

class CDatabase;
class CWebRun;

class CSportReads {
public:
    // False, with the reason, when a query failed.
    bool Load(CDatabase& db, const CQBSport& sport, CString& strError);
    long SportID() const { return m_lSportID; }
    // Every roster row of the team, by the last and first name of its
    // participant (a row whose participant is gone among them).
    const std::vector<CQBRoster>& TeamRoster(long lQBTeamID) const;
    // Every roster row of the sport's teams by id (CQBRosters::
    // GetQBRostersByQBSportID).
    std::vector<const CQBRoster*> RostersByID() const;
    // The sport's statistics by name.
    const std::vector<CQBStatistic>& StatisticsByName() const { return m_statistics; }
    // The team's played league games, by game set and game number, with the
    // columns the division pages show (the sportsmanship table among them).
    const std::vector<CQBGame>& PlayedLeagueGames(long lQBTeamID) const;
    // The name of a team of the sport: false when it is none of the sport's.
    bool FindTeamName(long lQBTeamID, CString& strName) const;
    // The order of the sport's standings (CQBSports::GetStandingsOrderBy),
    // read when asked: no page of the run needs it.
    CString StandingsOrder() const;
    // The division's teams in the order given (the division lists of
    // CQBTeams); the name order holds their ids, divisions and names only.
    // Read on first use for every division of the sport (the pages rank
    // the leagues first); null when that read failed (noted as a failure
    // of the run).
    const std::vector<CQBTeam>* DivisionTeams(long lQBDivisionID, CQBTeams::DivisionTeamOrder order) const;
    // The division's league games by game set and game number
    // (CQBGames::ListQBGamesOfDivision), taken from the sport's league games
    // read with the scope, or with bScheduledList those of its schedule list
    // in the order that ScheduleListChoice gives, read on first use for
    // every division of the sport; with the columns the division page shows.
    // Null when the division teams or the schedule lists could not be read
    // (its reason is noted as a failure of the run).
    const std::vector<CQBGame>* DivisionGames(long lQBDivisionID, bool bScheduledList) const;
    // The option "Sort Division" (0 game set first, 1 by date, other: date
    // first without breaks).
    int ScheduleListChoice() const { return m_nScheduleListChoice; }
    // The display name of a league of the sport (CQBLeagues::
    // GetLeagueDisplayName): false when the league or its parent is none of
    // the sport's.
    bool FindLeagueDisplayName(long lQBLeagueID, CString& strName) const;
    // "<facility> :: <area>", empty for an area that does not exist.
    CString AreaDisplayName(long lPlayingAreaID) const;
    // The abbreviation of a playing area of a facility: false for an area
    // that is not one.
    bool FindAreaAbbreviation(long lPlayingAreaID, CString& strAbbreviation) const;
    // The run whose pages the reads serve: the reads made on first use go
    // to its connection (read ahead on another connection, the reads are
    // handed to the run's), and what they could not read is noted as its
    // failure.
    void UseRun(CWebRun& run);
    // The read that ranks the sport's top leagues (CQBTeams::
    // ReadQBTeamsOfQBSportTopLeagues), made with the reads ahead: false
    // when the read failed. TakeRankingRead gives it once, and only while
    // no ranking was written since (ForgetRankingRead); false when there is
    // none to give.
    bool LoadRanking(CDatabase& db);
    bool TakeRankingRead(CQBTeams::SportRankingRead& read) const;
    void ForgetRankingRead() const { m_ranking.reset(); }

private:
    long m_lSportID = -1;
    std::map<long, std::vector<CQBRoster>> m_rosters;
    std::vector<CQBStatistic> m_statistics;
    std::map<long, std::vector<CQBGame>> m_games;
    // Every league game of the sport's teams, until the division lists
    // take theirs.
    mutable std::vector<CQBGame> m_leagueGames;
    std::map<long, CString> m_teamNames;
    // The division teams and games, read on first use.
    bool ReadDivisionTeams() const;
    CDatabase* m_pDatabase = nullptr;
    CWebRun* m_pRun = nullptr;
    void NoteFailure(const CString& strReason) const;
    mutable bool m_teamsRead = false;
    mutable bool m_teamsFailed = false;
    mutable std::map<long, std::vector<CQBTeam>> m_divisionTeams[3];
    mutable std::map<long, long> m_teamDivisions;
    int m_nScheduleListChoice = 0;
    std::map<long, std::pair<CString, long>> m_leagues;
    std::map<long, CString> m_areaNames;
    std::map<long, CString> m_areaAbbreviations;
    // One list of games per kind.
    mutable bool m_gamesRead[2] = {false, false};
    mutable bool m_gamesFailed[2] = {false, false};
    mutable std::map<long, std::vector<CQBGame>> m_divisionGames[2];
    mutable std::unique_ptr<CQBTeams::SportRankingRead> m_ranking;
};

// Reads the sport once for its pages while it lives (the run's reads,
// CWebRun::ActiveSportReads): the reads made ahead for it (the run's
// CSportReadsAhead), or else a read on the run's connection. A failed read
// is noted as a failure of the run, and the pages then read per team. The
// run's roster pages built behind (which show the reads) end with it.
class CSportReadScope {
public:
    CSportReadScope(CWebRun& run, const CQBSport& sport);
    ~CSportReadScope();
    CSportReadScope(const CSportReadScope&) = delete;
    CSportReadScope& operator=(const CSportReadScope&) = delete;

private:
    CWebRun& m_run;
};

// While it lives, two threads, each with a connection of its own, read the
// sports of a full run ahead of their pages, in the order given (the order in which
// the run writes them), at most three sports ahead of the one whose pages
// are being written: what CSportReads::Load reads and, for a sport with a
// statistics table, its sums. Those reads do not depend on what the pages
// of another sport write (the rankings of its leagues, the work table); the
// reads a sport's pages make on first use (division teams, schedule lists)
// go to the run's connection as before. A sport whose read ahead failed,
// or that is not in the list, is read on the run's connection when its
// pages begin, as without this. What a reading thread throws (its
// connection could not be opened, a read failed unexpectedly) is a failure
// of the run, noted with the next sport whose pages begin (or, when none
// does, as the reads end: Stop gives it): that sport is not stamped. The
// run owns it (CWebRun::BeginReadsAhead) and takes the reads from it.
class CSportReadsAhead {
public:
    // Reads on connections to the database of the run's.
    CSportReadsAhead(const CWebRun& run, std::vector<CQBSport> sports);
    ~CSportReadsAhead();
    // Ends the reads; what the threads threw and no sport took.
    std::vector<CString> Stop();
    CSportReadsAhead(const CSportReadsAhead&) = delete;
    CSportReadsAhead& operator=(const CSportReadsAhead&) = delete;

    struct Reads {
        std::unique_ptr<CSportReads> reads;          // null when the read failed
        std::unique_ptr<CSportStatisticsSums> sums;  // null: none read, or it failed
        COleDateTime began;                          // when the read of the sport began
        std::vector<CString> failures;               // what the reading threads threw
    };
    // The reads of the sport, waiting for them while they are being made;
    // the sports listed before it are given up. Reads without rows when the
    // sport is not (or no longer) in the list.
    Reads Take(const CQBSport& sport);

    struct State;  // the thread's and the pages' shared state

private:
    std::unique_ptr<State> m_state;
};
