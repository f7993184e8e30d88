// Games: every game of the system, league-schedule games and bracket games
// alike. A league game has playoff false and qb_bracket_id -1; a bracket
// game names its bracket, its round (playoff_round_id) and the links that
// say where the teams of its two slots come from.
//
// The result text is free text written by the score entry; the system reads
// it only through the marks it contains (a case-sensitive substring test):
//   "F"         forfeit: the side with the lower score forfeited
//   "S"         no-show: the side with the lower score did not show (NS)
//   "D"         double: both teams forfeited or did not show (with F or S)
//   "Both Win"  both teams are credited with a win
//   "Rain Out"  rained out or cancelled: counts for nobody
//   "Removed"   the unneeded second championship game of a bracket
// Sportsmanship -654.58 is the value of a side that has no rating.
#pragma once

#include "VkTable.h"

// The sportsmanship value of a side without a rating.
constexpr double kQBNoSportsmanship = -654.58;

// True when the stored sportsmanship is the "no rating" value (compared with
// a tolerance: DOUBLE columns give the value back with rounding noise).
bool IsNoSportsmanship(double dValue);

// Result marks.
constexpr const char* kQBResultForfeit = "F";
constexpr const char* kQBResultNoShow = "S";
constexpr const char* kQBResultDouble = "D";
constexpr const char* kQBResultBothWin = "Both Win";
constexpr const char* kQBResultRainOut = "Rain Out";
constexpr const char* kQBResultRemoved = "Removed";

class CQBGame : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_bracket_id, QBBracketID, -1)
    VK_COLUMN(long, qb_league_id, QBLeagueID, -1)
    VK_COLUMN(int, game_set, GameSet, -1)
    VK_COLUMN(int, game_number, GameNumber, -1)
    VK_COLUMN(CString, match_up, MatchUp, "")
    VK_COLUMN(long, home_team_id, HomeTeamID, -1)
    VK_COLUMN(long, away_team_id, AwayTeamID, -1)
    VK_COLUMN(CString, home_seed, HomeSeed, "")
    VK_COLUMN(CString, away_seed, AwaySeed, "")
    VK_COLUMN(COleDateTime, game_time, GameTime, COleDateTime())
    VK_COLUMN(COleDateTime, start_time, StartTime, COleDateTime())
    VK_COLUMN(COleDateTime, end_time, EndTime, COleDateTime())
    VK_COLUMN(long, playing_area_id, PlayingAreaID, -1)
    VK_COLUMN(int, home_set_1, HomeSet1, 0)
    VK_COLUMN(int, home_set_2, HomeSet2, 0)
    VK_COLUMN(int, home_set_3, HomeSet3, 0)
    VK_COLUMN(int, home_set_4, HomeSet4, 0)
    VK_COLUMN(int, home_set_5, HomeSet5, 0)
    VK_COLUMN(int, away_set_1, AwaySet1, 0)
    VK_COLUMN(int, away_set_2, AwaySet2, 0)
    VK_COLUMN(int, away_set_3, AwaySet3, 0)
    VK_COLUMN(int, away_set_4, AwaySet4, 0)
    VK_COLUMN(int, away_set_5, AwaySet5, 0)
    VK_COLUMN(double, home_sportsmanship, HomeSportsmanship, 0.0)
    VK_COLUMN(double, away_sportsmanship, AwaySportsmanship, 0.0)
    VK_COLUMN(CString, result, Result, "")
    VK_COLUMN(bool, played, Played, false)
    VK_COLUMN(bool, playoff, Playoff, false)
    // True: the top slot of the game in the bracket is the home side.
    VK_COLUMN(bool, home_high, HomeHigh, false)
    // +n the winner, -n the loser of game n; 0 nothing.
    VK_COLUMN(long, playoff_top_team_from, PlayoffTopTeamFrom, 0)
    VK_COLUMN(long, playoff_bottom_team_from, PlayoffBottomTeamFrom, 0)
    VK_COLUMN(long, reservation_id, ReservationID, -1)
    VK_COLUMN(CString, added_by, AddedBy, "")
    VK_COLUMN(int, home_score, HomeScore, 0)
    VK_COLUMN(int, away_score, AwayScore, 0)
    VK_COLUMN(int, number_of_sets, NumberOfSets, 0)
public:
    CString playoff_home_team_name;
    CString playoff_away_team_name;
    VK_COLUMN(int, playoff_round_id, PlayoffRoundID, -1)

public:
    CQBGame() = default;
    CQBGame(const CQBGame&) = default;
    CQBGame& operator=(const CQBGame&) = default;
    ~CQBGame() override = default;

    // Set scores by set number 1 to 5 (0 for another number).
    int GetHomeSet(int nSet) const;
    int GetAwaySet(int nSet) const;
    void SetHomeSet(int nSet, int nScore);
    void SetAwaySet(int nSet, int nScore);

    // One line per problem, each ending "\r\n"; empty when the row is valid.
    CString Validate() const;

    // "Championship", "Finals", ..., "Round 3"; empty for no round.
    CString GetPlayoffRoundName() const;
    // Sets playoff_round_id from a round name (surrounding blanks ignored);
    // an empty or unknown name gives -1, no round.
    void SetPlayoffRoundName(CString strName);
    static CString PlayoffRoundName(int nRoundID);

    // Weight of a win by this game in the percentage bonus of the
    // standings: 20 for a league game, by round for a bracket game.
    int GetWinFactor() const;

    // The sport of the game (through its bracket, or its home team's
    // division and league); -1 when it cannot be found. A null connection
    // makes the look-up open its own.
    long GetQBSportID(CDatabase* pDatabase) const;

    CString GetPlayoffHomeTeamName() const { return playoff_home_team_name; }
    CString GetPlayoffAwayTeamName() const { return playoff_away_team_name; }
    // With a sport id below 1 the name is stored as it is. Otherwise a team
    // of the sport with that name fills the slot (the placeholder name is
    // emptied); when none has it the slot is emptied (team -1) and the name
    // stored.
    void SetPlayoffHomeTeamName(CString strName, long lQBSportID = -1, CDatabase* pDatabase = nullptr);
    void SetPlayoffAwayTeamName(CString strName, long lQBSportID = -1, CDatabase* pDatabase = nullptr);

    static const CVkColumns<CQBGame>& Columns();

private:
    static void ResolveSlot(CString strName, long lQBSportID, CDatabase* pDatabase, long& lTeamID, CString& strSlot);
};

class CQBGames : public CVkTable<CQBGame> {
public:
    explicit CQBGames(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    CString GetColumnList() const { return DefaultColumns(); }
    // Loads the records of a complete statement, appending them to the rows
    // held; strColumns names the columns to store (empty: every column).
    // False on a database error (its text in GetLastError).
    bool SelectBySQL(CString strSQL, CString strColumns);
    int GetQBGameByID(long lID, CString strColumns, CString strOrder);
    // The number of games matching the filter, -1 on a database error.
    int Count(CString strFilter);

    long Add(CQBGame* pRow);
    bool Update(CQBGame* pRow);

    // Deletes one game with the referee schedules of the sibling product
    // kept for it. A failure of the schedules step is left in the last-error
    // text and does not stop the game's deletion.
    bool Delete(long lID);
    // All games of a sport: league games (through the home team's division,
    // or the league they carry) and the games of the sport's brackets.
    bool DeleteQBGamesByQBSportID(long lQBSportID);
    // The league games between teams of a division.
    bool DeleteQBGamesByQBDivisionID(long lQBDivisionID);
    bool DeleteQBGamesByQBBracketID(long lQBBracketID);
    // The sibling product's referee schedules (and their calendar entries)
    // of the games listed: ids separated by commas, or a sub-select.
    bool DeleteEmployeeSchedulesForQBGames(CString strQBGameIDs);

protected:
    const char* TableName() const override { return "qb_games"; }
    const char* Noun() const override { return "games"; }

private:
    // Deletes the referee schedules and the games of a sub-select of game ids.
    bool DeleteGamesIn(const CString& strSubSelect);
};
