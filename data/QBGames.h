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

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "dbcore/VkTable.h"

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
// The mark of a double forfeit's place holder (CQBGame::IsDoubleByeName).
constexpr const char* kQBDoubleBye = "BYE (Double ";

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
    // The holds the result counted down, their ids separated by commas (an
    // id twice when it was counted twice), so that deleting the result gives
    // back exactly those, whoever is on the rosters by then.
    VK_COLUMN(CString, counted_holds, CountedHolds, "")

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

    // counted_holds as ids, and back.
    std::vector<long> GetCountedHoldIDs() const;
    void SetCountedHoldIDs(const std::vector<long>& ids);

    // Weight of a win by this game in the percentage bonus of the
    // standings: 20 for a league game, by round for a bracket game.
    int GetWinFactor() const;

    // The sport of the game (through its bracket, or its home team's
    // division and league); -1 when it cannot be found. A null connection
    // makes the look-up open its own.
    long GetQBSportID(CDatabase* pDatabase) const;

    CString GetPlayoffHomeTeamName() const { return playoff_home_team_name; }
    CString GetPlayoffAwayTeamName() const { return playoff_away_team_name; }
    // A side of a playoff game whose slot holds no team (team id below 0)
    // stands by its place holder name: it gets no standings, statistics
    // sheet or hold countdown. Every other side is its team.
    bool IsTeamSide(bool bHome) const { return !(playoff && (bHome ? home_team_id : away_team_id) < 0); }
    // The name a side shows: its place holder, else its team's name read by
    // teamName (team id to name).
    CString GetSideName(bool bHome, const std::function<CString(long)>& teamName) const;
    // The place holder that a playoff double forfeit (or double no-show)
    // leaves in the slots its teams would have gone to: "BYE (Double
    // Forfeit)", "BYE (Double No Show)". A game with such a side is a bye:
    // played by itself, its other side moving on, in no team's standings.
    static bool IsDoubleByeName(const CString& strName) { return strName.Find(kQBDoubleBye) >= 0; }
    bool IsDoubleBye() const {
        return IsDoubleByeName(playoff_home_team_name) || IsDoubleByeName(playoff_away_team_name);
    }
    // With a sport id below 1 the name is stored as it is. Otherwise a team
    // of the sport with that name fills the slot (the placeholder name is
    // emptied); when none has it the slot is emptied (team -1) and the name
    // stored.
    void SetPlayoffHomeTeamName(CString strName, long lQBSportID = -1, CDatabase* pDatabase = nullptr);
    void SetPlayoffAwayTeamName(CString strName, long lQBSportID = -1, CDatabase* pDatabase = nullptr);

    static const CVkColumns<CQBGame>& Columns();

private:
    static void ResolveSlot(CString strName, long lQBSportID, CDatabase* pDatabase, long& lTeamID, CString& strSlot);

    // ---- sportsmanship column of the game lists (QBGamesResults.cpp)
public:
    // "-" unplayed, "W-F"/"L-F" or "4.50W-F" forfeits, "W-NS"/"L-NS"
    // no-shows, "CNCL" rain-outs, else the rating "%0.2f".
    CString GetSportsmanshipText(bool bHome) const;
    CString GetHomeSportsmanshipText() const { return GetSportsmanshipText(true); }
    CString GetAwaySportsmanshipText() const { return GetSportsmanshipText(false); }

    // ---- the two slots of a bracket game as the bracket pages show them
    // (QBGamesWeb.cpp). The top slot is the home side when home_high is
    // set, the away side otherwise; the bottom slot is the other side.
public:
    long GetTopTeamID() const { return home_high ? home_team_id : away_team_id; }
    long GetBottomTeamID() const { return home_high ? away_team_id : home_team_id; }
    // The slot's seed text when the game is a playoff game and the seed's
    // leading number is above 0; empty otherwise.
    CString GetTopSeedText() const;
    CString GetBottomSeedText() const;
    // "%d" of the slot's score when the game is a played playoff game;
    // empty otherwise.
    CString GetTopScoreText() const;
    CString GetBottomScoreText() const;
    // The slot's team name when it holds a team (read through a teams table
    // on the connection given, or on one of its own for null; empty when the
    // team does not exist), else the place holder stored for the slot.
    CString GetTopTeamName(CDatabase* pDatabase) const;
    CString GetBottomTeamName(CDatabase* pDatabase) const;
    // The same with the team names read by teamName (team id to name), for
    // callers that read each team once.
    CString GetTopTeamName(const std::function<CString(long)>& teamName) const;
    CString GetBottomTeamName(const std::function<CString(long)>& teamName) const;
};

// What a game is, part by part, as the conflict messages and the pages name
// it: a league game's sport, division, league (the parent league when the
// division plays in a sub-league, which is then the fourth part), teams and
// term; a bracket game's sport, bracket, round, teams (or their place
// holders) and term.
struct CQBGameDescription {
    CString sport, divisionOrBracket, leagueOrRound, subLeague, homeTeam, awayTeam, term;
    // The parts joined by ", ".
    CString Join() const;
};

// What a search for unplayed games asks for: the dates (the last one
// whole), optionally the start times of day (both included), and a playing
// area, a home team and an away team (each ignored when 0 or below). A
// league (division 0) or a division (above 0, or a bracket as its negated
// id) narrows it; a division or bracket decides over a league.
struct CQBUnplayedGameSearch {
    COleDateTime firstDay, lastDay;
    bool bTimeOfDay = false;
    COleDateTime startTime, endTime;
    long lPlayingAreaID = 0;
    long lHomeTeamID = 0;
    long lAwayTeamID = 0;
    long lQBLeagueID = 0;
    long lQBDivisionID = 0;
};

// What a score operation looks up for its game, read with the game's row
// in one statement (CQBGames::GetQBGameForScoreByIDForUpdate).
struct CQBGameLookUps {
    // False when the kind of database has no such read: look each up.
    bool known = false;
    // CQBGame::GetQBSportID, the term of that sport (-1 without one).
    long sportID = -1;
    long termID = -1;
    // The home team's division (-1 without one) and its game-played flag.
    long divisionID = -1;
    bool divisionPlayed = false;
    // The sports QBChangeOf::Game marks of the game.
    std::set<long> markedSports;
    // Read for a delete alone (forDelete): whether another league game of
    // that division (both teams in it) is played, and whether the sport
    // has a statistics table.
    bool forDelete = false;
    bool divisionOtherPlayed = false;
    bool statisticsTable = false;
};

class CQBGames : public CVkTable<CQBGame> {
public:
    explicit CQBGames(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    CString GetColumnList() const { return DefaultColumns(); }
    // Loads the records of a complete statement, appending them to the rows
    // held; strColumns names the columns to store (empty: every column).
    // False on a database error (its text in GetLastError).
    bool SelectBySQL(CString strSQL, CString strColumns);
    int GetQBGameByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // The game, its row locked until the transaction ends: it is read to be
    // written back (SelectForUpdate).
    int GetQBGameByIDForUpdate(long lID) { return SelectByIDForUpdate(lID); }
    // GetQBGameByIDForUpdate with what a score operation looks up for the
    // game, a delete's (bDelete) or a save's (lookUps.known false on a kind
    // of database without that read, which reads the game alone).
    int GetQBGameForScoreByIDForUpdate(long lID, CQBGameLookUps& lookUps, bool bDelete);
    // The game (all columns) with the names of its home and away teams
    // (empty for a side without a team).
    int GetQBGameByIDWithTeamNames(long lID, CString& strHomeTeamName, CString& strAwayTeamName);
    // Select of the columns, filter and order (name markers, over qb_games
    // alone) that reads with each game the winning percentages of its
    // teams: those of teams not in percentages yet are added to it.
    int SelectWithWinningPercentages(const CString& strColumns, const CString& strFilter, const CString& strOrder,
                                     std::map<long, double>& percentages);
    // The number of games matching the filter, -1 on a database error.
    int Count(CString strFilter);
    // Every game (league or bracket, played or not) on the playing area
    // from the first day to the end of the last day.
    int GetQBGamesByPlayingAreaIDAndGameTime(long lPlayingAreaID, COleDateTime firstDay, COleDateTime lastDay,
                                             CString strColumns, CString strOrder);
    // The same games by day, then start time.
    int ListQBGamesOfPlayingAreaByTime(long lPlayingAreaID, COleDateTime firstDay, COleDateTime lastDay);


    // Each delete takes the games with what depends on them
    // (DeleteQBGamesIn).
    bool Delete(long lID);
    // All games of a sport: league games (through the home team's division,
    // or the league they carry) and the games of the sport's brackets.
    bool DeleteQBGamesByQBSportID(long lQBSportID);
    // Whether the sport has a game (one of those DeleteQBGamesByQBSportID
    // deletes): 1 or 0; -1 on a database error (GetLastError).
    int HasQBGamesOfQBSport(long lQBSportID);
    // The league games between teams of a division.
    bool DeleteQBGamesByQBDivisionID(long lQBDivisionID);
    bool DeleteQBGamesByQBBracketID(long lQBBracketID);
    // The ids of the sport's league games (those of its divisions' teams,
    // outside the brackets) and of its bracket games. False on a database
    // error (GetLastError); the ids read before it stay in the set.
    bool GetLeagueQBGameIDsByQBSportID(long lQBSportID, std::set<long>& ids);
    bool GetBracketQBGameIDsByQBSportID(long lQBSportID, std::set<long>& ids);
    // Deletes the games listed (ids separated by commas, or a sub-select of
    // game ids) as one transaction (the caller's on a borrowed connection),
    // with the sibling product's referee schedules kept for them (their
    // failure is left in the last-error text and does not stop the rest)
    // and the games' rows in the statistics tables. Afterwards no other
    // game is fed by a deleted one (its link becomes 0, its place holder
    // text stays) and no game of the day names one.
    bool DeleteQBGamesIn(CString strQBGameIDs);
    // The sibling product's referee schedules (and their calendar entries)
    // of the games listed: ids separated by commas, or a sub-select.
    bool DeleteEmployeeSchedulesForQBGames(CString strQBGameIDs);

protected:
    const char* TableName() const override { return "qb_games"; }
    const char* Noun() const override { return "games"; }
    CString InvalidIDError() const override { return "Invalid game id.\r\n"; }
    // The look-ups of GetQBGameForScoreByIDForUpdate.
    void StoreOtherColumn(CQBGame& row, const CString& strName, const CDynamicField& field) override;

    // ---- lists of games, playoff links and advancement, undoing a result
    // (QBGamesSelects.cpp, QBGamesPlayoffs.cpp, QBGamesResults.cpp)
public:
    // Lists. Column lists are separated by ", " (empty: every column);
    // extra conditions and orders are SQL fragments with name markers. Each
    // returns the number of rows held, -1 on a database error.
    // strExtraCondition is joined with " AND ".
    int GetQBGamesByQBBracketID(long lQBBracketID, CString strColumns, CString strOrder, CString strExtraCondition);
    // The bracket's playoff games, by id.
    int GetPlayoffQBGamesByQBBracketID(long lQBBracketID);
    // League games of a league / of a division (both teams in it), games
    // without an existing playing area included. Conditions and orders may
    // name game columns with the alias g.
    int GetQBGamesByQBLeagueID(long lQBLeagueID, CString strColumns, CString strOrder, CString strExtraCondition);
    int GetQBGamesByQBDivisionID(long lQBDivisionID, CString strColumns, CString strOrder, CString strExtraCondition);
    // The division's league games by game set and game number.
    int ListQBGamesOfDivision(long lQBDivisionID);
    // The orders of a division's schedule list: game set first (then date,
    // start time and area name) or date first (then start time, area name
    // and game set); game number last in both.
    enum class ScheduleListOrder { GameSetFirst, DateFirst };
    // The division's league games that have a match-up other than "0-0".
    int ListScheduledQBGamesOfDivision(long lQBDivisionID, ScheduleListOrder order);
    // The league games of every division of the sport's leagues, the games
    // of one division together (by division id), each division's in the
    // order of its own list above: ListQBGamesOfDivision's, or with
    // bScheduledOnly, ListScheduledQBGamesOfDivision's in the given order;
    // the listed columns (every column when empty).
    int ListQBGamesOfQBSportDivisions(long lQBSportID, bool bScheduledOnly,
                                      ScheduleListOrder order = ScheduleListOrder::GameSetFirst,
                                      CString strColumns = CString());
    // The team's played league games, by game set and game number.
    int ListPlayedLeagueQBGamesOfTeam(long lQBTeamID);
    // The league games of every team of the sport (CQBTeams::SportTeamIDsSQL),
    // played or not, by game set, game number and id; the listed columns
    // (every column when empty).
    int ListLeagueQBGamesOfQBSport(long lQBSportID, CString strColumns = CString());
    // Every game of a sport, bracket games under their bracket's name.
    // strExtraCondition starts with "AND" when given; nPlayed 0 unplayed,
    // 1 played, other all; nKind 3 bracket games, 4 league games (both
    // without the removed second championship game), other all; bByTime
    // orders by date and time first, else by area first.
    int GetScheduleQBGames(long lQBSportID, CString strColumns, CString strExtraCondition, int nPlayed, int nKind,
                           bool bByTime);
    // The same from the first date to the whole of the last date.
    int GetScheduleQBGamesBetween(long lQBSportID, COleDateTime dtFirst, COleDateTime dtLast, CString strColumns,
                                  int nPlayed, int nKind, bool bByTime);
    // Unplayed games by date and time, with bKind as the kind filter.
    int GetScheduleQBGamesBetweenDates(long lQBSportID, COleDateTime dtFirst, COleDateTime dtLast, CString strColumns,
                                       bool bKind);
    // strExtraCondition is joined with " AND (" ... ")".
    int GetUnplayedQBGamesBetweenDates(COleDateTime dtFirst, COleDateTime dtLast, CString strColumns,
                                       CString strExtraCondition, CString strOrder);
    // The unplayed games of every sport on the date, by start time (then
    // as stored).
    int ListUnplayedQBGamesOfDate(COleDateTime dtDate);
    // Unplayed games from the first to the last date starting between the
    // two times: of a league (league id above 0, division 0), a division
    // (division id above 0), a bracket (division id -bracket id) or all.
    int GetUnplayedQBGamesInTimeWindow(COleDateTime dtFirst, COleDateTime dtLast, long lQBLeagueID,
                                       long lQBDivisionID, CString strColumns, CString strExtraCondition,
                                       CString strOrder);
    // The unplayed games the search selects, by playing area, date and start
    // time; -1 on a database error.
    int ListUnplayedQBGames(const CQBUnplayedGameSearch& search);
    // The bracket game with the label ("G5"), owned by this object; null
    // when there is none or on an error.
    CQBGame* GetPlayoffQBGameByQBBracketIDAndMatchUp(long lQBBracketID, CString strMatchUp, CString strColumns);
    // The web-site generator's form (QBGamesWeb.cpp): loads the bracket's
    // playoff games with the label, every column; the game is GetAt(0).
    // Returns the number loaded, -1 on a database error or for a bracket
    // id below 1 (no query is sent then).
    int GetPlayoffQBGameByQBBracketIDAndMatchUp(long lQBBracketID, CString strMatchUp);
    // The distinct rounds (rows holding only playoff_round_id) of a
    // sport's bracket games; of one bracket, appended to the rows held.
    int GetPlayoffRoundIDsByQBSportID(long lQBSportID);
    int GetPlayoffRoundIDsByQBBracketID(long lQBBracketID);
    // A team's games (team id above 0), or a place holder's (team id below
    // 0, by name), optionally against an opponent given the same way;
    // never the removed second championship game.
    int GetQBTeamGames(long lQBBracketID, long lPlayoffRoundID, long lQBTeamID, CString strTeamName,
                       long lOpponentID, CString strOpponentName, int nPlayed);
    // The score entry's lists, by date, start time and playing area.
    // League games, played or not: of a league (id above 0, as
    // GetQBGamesByQBLeagueID), else of a division (id above 0), each team id
    // above 0 narrowing it to that team's games; with neither the games of
    // the teams above 0 (none: no game).
    int ListLeagueQBGamesForScoreEntry(long lQBLeagueID, long lQBDivisionID, long lQBTeamID, long lOpponentID,
                                       bool bPlayed);
    // Playoff games of the sport's brackets, played or not, as
    // GetQBTeamGames narrows them.
    int ListPlayoffQBGamesForScoreEntry(long lQBSportID, long lQBBracketID, long lPlayoffRoundID, long lQBTeamID,
                                        CString strTeamName, long lOpponentID, CString strOpponentName, bool bPlayed);
    int CountQBGamesByQBBracketID(long lQBBracketID);
    // "sport, division or bracket, league or round, sub-league, home, away,
    // term"; "<not found>" for what cannot be read, empty for a game
    // without an id.
    CString GetQBGameDescription(const CQBGame* pGame);
    // The same parts one by one (a name holding ", " stays whole); every
    // part empty for a game without an id.
    CQBGameDescription DescribeQBGame(const CQBGame* pGame);

    // Playoff links. Each public operation starts with an empty last-error
    // text.
    // Puts the winner (or loser) of a decided game, or the place holder
    // that stands for it (team id -1), into the slots its links feed, as
    // one transaction (the caller's on a borrowed connection). The object
    // then holds the games it wrote to, as they were before.
    bool AdvancePlayoffTeam(long lQBGameID, bool bWinner, long lQBTeamID, CString strTeamName, CString strSeed,
                            long lQBBracketID);
    // Links the slots that hold "<abbreviation>::Champion" to the winner of
    // the bracket's final, in the games of the final's sport only.
    void UpdateChampionLinks(CString strBracketAbbreviation, long lFinalQBGameID);
    // Marks the bracket's second championship game removed (and played),
    // or resets it.
    bool UpdateSecondChampionshipGame(long lQBBracketID, bool bRemove);
    // True when a played game fed by the game's winner or loser exists (a
    // bye game only when a game it fed, past any further bye, is played).
    bool IsNextPlayoffGamePlayed(long lQBGameID);
    // "Winner G5" / "Loser ABW::G5": the place holder of a slot fed by a
    // game of the same bracket / of the bracket abbreviated so.
    static bool IsPlayoffPlaceHolder(const CString& strName);
    // A slot's name that stands for a side still to be decided, or for
    // none: "Winner G", "Loser G" or "::G" in it (a game to be played),
    // "::Champion" (another bracket's champion), or a double forfeit's bye.
    static bool IsUndecidedSideName(const CString& strName);

    // The refusal to take back the "result" of the unneeded second
    // championship game.
    static constexpr const char* kRemovedGameText =
        "The second championship game is not needed: it has no result to take back.\r\n";
    // Takes a game's result out of the standings (and with bFullUndo out of
    // the recomputed values, the statistics table and the hold counts), as
    // one transaction (the caller's on a borrowed connection).
    bool ClearQBGameResult(long lQBGameID, bool bFullUndo);
    // The same of a game row the caller read under lock in its transaction
    // (with its look-ups, when known, read with it).
    bool ClearQBGameResult(CQBGame game, bool bFullUndo, const CQBGameLookUps* pLookUps = nullptr);
    // Loads the games that share the playing area with the slot (start
    // plus the game length, a slot past midnight going on into the next
    // date); with bOnlyFromToday only unplayed games from today on.
    enum ConflictResult { NoConflict = 0, Conflict = 1, ConflictError = -1 };
    ConflictResult GetConflictingQBGames(COleDateTime dtDate, COleDateTime dtStart, long lOwnQBGameID,
                                         long lPlayingAreaID, int nHours, int nMinutes, bool bOnlyFromToday);

private:
    // Where GetQBGameForScoreByIDForUpdate stores its look-ups while it reads.
    CQBGameLookUps* m_pLookUps = nullptr;
    // Where SelectWithWinningPercentages stores its teams' winning
    // percentages while it reads.
    std::map<long, double>* m_pWinningPercentages = nullptr;
    // Where GetQBGameByIDWithTeamNames stores the team names while it reads.
    CString* m_pTeamNames = nullptr;
    // The rows of a statement with the game columns joined after "g.".
    int SelectGamesJoined(const CString& strSQLFormat, CString strColumns, const CString& strTail);
    // Sub-selects of the ids of the sport's league games and of its
    // bracket games; SportGameSelects gives the league games' two (by the
    // home team's division, by the league the game carries) and the
    // bracket games' one, each on its own.
    static std::vector<CString> SportGameSelects(long lQBSportID);
    static CString SportLeagueGameIDs(long lQBSportID);
    static CString SportBracketGameIDs(long lQBSportID);
    // The filter of GetQBTeamGames.
    CString TeamGamesFilter(long lQBBracketID, long lPlayoffRoundID, long lQBTeamID, const CString& strTeamName,
                            long lOpponentID, const CString& strOpponentName, int nPlayed) const;
};
