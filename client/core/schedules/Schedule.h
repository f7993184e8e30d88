// The schedule of one division as the schedule wizard builds it: the games
// (CScheduleGame, in the order of their game sets and, within a set, of
// their numbers; sets added later at the end), the stored games taken out
// of it (deleted when it is saved), and the lists its names come from: the
// division's teams, every playing area ("<facility> :: <area>") and the
// dates of the chosen day of play, on which game set k is played on date k.
//
// The wizard owns one CSchedule and hands it by reference to the custom
// schedule wizard, which changes the dates, times and areas of its games.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "client/core/schedules/MatchUpTemplate.h"
#include "platform/OleDateTime.h"
#include "client/core/schedules/ScheduleGame.h"

struct CScheduleTeam {
    CString name;
    long id = -1;
};

struct CScheduleArea {
    CString text;  // "<facility> :: <area>"
    long id = -1;
};

class CSchedule {
public:
    // ---- the lists the names come from
    // The division's teams, in team-number order: position k of a match-up
    // is entry k-1.
    void SetTeams(std::vector<CScheduleTeam> teams) { m_teams = std::move(teams); }
    const std::vector<CScheduleTeam>& GetTeams() const { return m_teams; }
    int GetNumberOfTeams() const { return static_cast<int>(m_teams.size()); }
    void SetPlayingAreas(std::vector<CScheduleArea> areas) { m_areas = std::move(areas); }
    const std::vector<CScheduleArea>& GetPlayingAreas() const { return m_areas; }
    // Every playing area of every facility, by facility name, then area
    // name. False with the database's text.
    bool LoadPlayingAreas(CString& strError);
    // The dates of the day of play, by date.
    void SetDates(std::vector<COleDateTime> dates) { m_dates = std::move(dates); }
    const std::vector<COleDateTime>& GetDates() const { return m_dates; }
    bool LoadDates(long lQBDayOfPlayID, CString& strError);
    // The date of game set s: date s of the day of play, or the empty date
    // when it has fewer.
    COleDateTime GetSetDate(int nSet) const;
    // Gives every game the date of its set (after another day of play).
    void ApplySetDates();

    // Look-ups: exact, case-sensitive comparison; the first entry counts.
    long GetTeamIDByName(const CString& strName) const;
    CString GetTeamNameByID(long lID) const;
    long GetPlayingAreaIDByName(const CString& strText) const;
    CString GetPlayingAreaNameByID(long lID) const;
    // The team's position (from 1) in the team list, 0 when it is not in it.
    int GetTeamPosition(const CString& strName) const;

    // ---- the games
    std::vector<CScheduleGame>& Games() { return m_games; }
    const std::vector<CScheduleGame>& Games() const { return m_games; }
    std::vector<CScheduleGame>& DroppedGames() { return m_dropped; }
    const std::vector<CScheduleGame>& DroppedGames() const { return m_dropped; }
    // The first game of the set with the number; null when there is none.
    CScheduleGame* Find(int nSet, int nNumber);
    // The number of game sets the games span (the highest set + 1).
    int GetGameSets() const;

    // Dates, times and playing areas given to many games at once: to the
    // games of a set, to game k (from 0) of every set, or to every game.
    void SetDateOfSet(int nSet, const COleDateTime& date);
    void SetTimeOfSet(int nSet, const COleDateTime& time);
    void SetAreaOfSet(int nSet, const CString& strArea);
    void SetTimeOfPosition(int nNumber, const COleDateTime& time);
    void SetAreaOfPosition(int nNumber, const CString& strArea);
    void SetTimeOfAll(const COleDateTime& time);
    void SetAreaOfAll(const CString& strArea);
    // Other teams for a game: the match-up becomes their positions in the
    // team list ("%d-%d", visiting first; 0 for a name not in it).
    void SetTeamsOfGame(CScheduleGame& game, const CString& strVisiting, const CString& strHome) const;

    // A new schedule: nGameSets sets of the template's match-ups, each game
    // dated by its set, without time, area or id. A template that cannot
    // give every game refuses with its message and leaves the schedule as
    // it was.
    bool BuildFromTemplate(const CMatchUpTemplate& matchUps, int nGameSets, CString& strError);
    // The division's stored league games, by game set and number, with
    // their names looked up in the lists. False with the database's text
    // (no games then).
    bool LoadStoredGames(long lQBDivisionID, CString& strError);
    // Another number of game sets. Fewer: the games of the sets from
    // nGameSets on leave the schedule, last first, and those that are
    // stored go on the dropped list. More: the new sets get the template's
    // match-ups, the date of their set, and the time and area of the same
    // game of the first set. Refused with the template's message (nothing
    // changes) when it cannot give a new game.
    bool SetGameSets(int nGameSets, const CMatchUpTemplate& matchUps, CString& strError);

    // The number of game sets a new schedule starts with: 12 for 18 teams,
    // n-1 for another even n, n for an odd n; never above the template's.
    static int DefaultGameSets(int nTeams, int nTemplateGameSets);

private:
    // The games of set s from the template, appended; false with the
    // message when the template cannot give one.
    bool AppendSet(const CMatchUpTemplate& matchUps, int nSet, std::vector<CScheduleGame>& games,
                   CString& strError) const;

    std::vector<CScheduleTeam> m_teams;
    std::vector<CScheduleArea> m_areas;
    std::vector<COleDateTime> m_dates;
    std::vector<CScheduleGame> m_games;
    std::vector<CScheduleGame> m_dropped;
};
