// Divisions (qb_divisions): a group of teams of one league or sub-league
// that plays one schedule on one day of play. A division owns its teams
// (numbered 1 to number_of_teams, named "<division> Team <n>" until renamed
// by hand), their games, rosters and statistics rows, and its free-agent
// and wait-list rows. Its name is unique within the sport among divisions
// and brackets alike.
#pragma once

#include <functional>

#include <optional>

#include "dbcore/VkTable.h"

class CQBDivision : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_league_id, QBLeagueID, -1)
    VK_COLUMN(long, qb_day_of_play_id, QBDayOfPlayID, -1)
    VK_COLUMN(CString, division_name, DivisionName, "")
    VK_COLUMN(int, number_of_teams, NumberOfTeams, 0)
    VK_COLUMN(int, game_sets, GameSets, 0)
    VK_COLUMN(int, game_length_hour, GameLengthHour, 0)
    VK_COLUMN(int, game_length_minute, GameLengthMinute, 0)
    // Set when the schedule is saved; cleared when the team count changes.
    VK_COLUMN(bool, scheduled, Scheduled, false)
    // 0 "Instant", 1 "Custom".
    VK_COLUMN(int, schedule_type, ScheduleType, 0)
    // 0 "Fixed Time", 1 "Fixed Playing Area", 2 "Neither".
    VK_COLUMN(int, setting, Setting, 0)
    // A result was entered. The team count is frozen by the played games
    // themselves, whatever this flag says (Update).
    VK_COLUMN(bool, game_played, GamePlayed, false)
    // Standings follow the places typed by hand.
    VK_COLUMN(bool, manual_sort, ManualSort, false)
    VK_COLUMN(COleDateTime, start_time, StartTime, COleDateTime())
    VK_COLUMN(COleDateTime, end_time, EndTime, COleDateTime())
    VK_COLUMN(bool, rotating, Rotating, false)
public:
    CString Validate() const;
    static const CVkColumns<CQBDivision>& Columns();
};

class CQBDivisions : public CVkTable<CQBDivision> {
public:
    explicit CQBDivisions(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // The order of a division sorted by hand.
    static constexpr const char* kManualSortOrder = "|s|place|e|, |s|ranking|e|, |s|team_number|e|";

    CString GetColumnList() const { return DefaultColumns(); }
    // Appends the rows of a complete statement (name markers), storing the
    // listed columns (every column when empty); false on a database error.
    bool SelectBySQL(CString strSQL, CString strColumns);
    int GetQBDivisionByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // Empty when there is no such division.
    CString GetDivisionNameByID(long lID);
    int GetQBDivisionsByQBDayOfPlayID(long lQBDayOfPlayID, CString strColumns, CString strOrder);
    // With bWithSubLeagues also the divisions of the league's sub-leagues
    // (the order then names columns with the alias d).
    int GetQBDivisionsByQBLeagueID(long lQBLeagueID, CString strColumns, CString strOrder, bool bScheduledOnly,
                                   bool bWithSubLeagues);
    // strExtraCondition names division columns with the alias d.
    int GetQBDivisionsByQBSportID(long lQBSportID, CString strColumns, CString strOrder, bool bScheduledOnly,
                                  CString strExtraCondition);
    // The divisions of a league on one day of play; with bWithSubLeagues
    // also those of the league's sub-leagues (the order then names columns
    // with the alias d). The count loaded, or -1 on a database error.
    int GetQBDivisionsByQBLeagueIDAndQBDayOfPlayID(long lQBLeagueID, long lQBDayOfPlayID, CString strColumns,
                                                   CString strOrder, bool bScheduledOnly, bool bWithSubLeagues);
    // The number of divisions that meet the condition (every division when
    // it is empty), or -1 when the query fails (the recordset has shown the
    // database's text, which is also the last error). Leaves the loaded
    // rows alone.
    int Count(CString strCondition);
    // The number of divisions that play on the day of play, -1 on an error.
    int CountQBDivisionsByQBDayOfPlayID(long lQBDayOfPlayID);
    // Lists by division name: the divisions of a day of play; of a league
    // (with bWithSubLeagues also of its sub-leagues), on one day of play or
    // on any; of a sport.
    int ListQBDivisionsOfDayOfPlay(long lQBDayOfPlayID);
    int ListQBDivisionsOfLeague(long lQBLeagueID, std::optional<long> dayOfPlay, CString strColumns,
                                bool bScheduledOnly, bool bWithSubLeagues);
    int ListQBDivisionsOfSport(long lQBSportID, bool bScheduledOnly);

    // False too when the league is missing or a test query fails.
    bool IsUniqueDivisionName(const CString& strName, long lQBLeagueID, long lExcludeID);

    // Each of these runs as one transaction (the caller's on a borrowed
    // connection) and leaves nothing written when it fails.
    // Inserts the division and creates its teams.
    long Add(CQBDivision* pRow);
    // Writes the division; a new team count deletes the division's games
    // and adds teams, or deletes the highest-numbered teams with their
    // rosters and statistics rows; a new name renames the teams that still
    // carry their default names. A new team count is refused once a game
    // of the division's teams is played.
    // columns, when given, names the columns written (an edit window's,
    // less those it keeps as stored); a new team count writes the cleared
    // scheduled flag as well.
    bool Update(CQBDivision* pRow, const std::function<bool(const char*)>& columns = {});
    bool SetGamePlayed(long lID, bool bGamePlayed);
    // The division with its games, its teams (with their rosters and
    // statistics rows) and its free-agent and wait-list rows.
    bool Delete(long lID);
    // The divisions of a sport with their free-agent and wait-list rows
    // (the sport's deletion removes the teams and games before).
    bool DeleteQBDivisionsByQBSportID(long lQBSportID);

protected:
    const char* TableName() const override { return "qb_divisions"; }
    const char* Noun() const override { return "divisions"; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBDivision& row, bool bUpdate) override;
    CString InvalidIDError() const override { return "Invalid division id.\r\n"; }

private:
    // The played games (league or bracket) of the division's teams; -1 on a
    // database error.
    int CountPlayedQBGames(long lID);
    // Adds the teams numbered from nFirst to nLast; false on the first failure.
    bool AddTeams(const CQBDivision& row, long lDivisionID, int nFirst, int nLast);
    long SportOfLeague(long lQBLeagueID);
    // The divisions of a league (and of its sub-leagues), on one day of
    // play when one is given.
    int SelectByLeague(long lQBLeagueID, std::optional<long> dayOfPlay, CString strColumns, CString strOrder,
                       bool bScheduledOnly, bool bWithSubLeagues);
};
