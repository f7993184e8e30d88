// What the score entry window does to the data, apart from its window: the
// choices of its four filters, the games it lists, a stored game shown
// again, the conversion of the entry grid's texts into a result, and the
// save, the delete and a division's Re-Calculate through the score
// operations (each one transaction: done whole or not at all).
//
// Rights are checked here, where the command runs, not only by the window
// disabling a control.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/CString.h"
#include "desktop/core/ChoiceLists.h"
#include "data/QBGames.h"
#include "data/QBScoreOperations.h"

class CDatabase;

// League scores (games of divisions) or bracket scores (playoff games).
enum class VkScoreMode { Bracket = 0, League = 1 };

// The number of sets chosen with the set radios.
enum VkScoreSets { VK_ONE_SET = 0, VK_THREE_SETS = 1, VK_FIVE_SETS = 2 };

// One row of the games list.
struct CScoreGameRow {
    long id = 0;
    CString date;      // "%m/%d/%Y", "N/A" when the date gives no text
    CString time;      // "%I:%M %p", "N/A" when start and end time are equal
    CString division;  // a playoff game's bracket ("<not found>"), else the home team's division
    CString home;      // a playoff side with id -1 by its playoff name, else the team's name
    CString away;
};

// The filters of the games list: the item ids of the four choices (0 is
// "<none>"); a name-only playoff side has the id -1 and its name.
struct CScoreFilter {
    long league = 0;    // league, or bracket in bracket mode
    long division = 0;  // division, or round in bracket mode
    long team1 = 0;
    CString team1Name;
    long team2 = 0;
    CString team2Name;
};

// The entry as the window hands it over: the grid's texts as typed.
struct CScoreEntry {
    long gameID = 0;
    // The game's two sides as the window loaded them (the names its team
    // columns offer); empty when the window did not say.
    CString loadedHome, loadedAway;
    // Edit Scores: the stored result the window loaded the game with; none
    // when the window did not say (the save's own read of the game stands
    // for it then).
    std::optional<CQBGameResult> loadedResult;
    CString result;
    int scoringModel = 0;
    int sets = VK_ONE_SET;
    CString winnerName, loserName;    // row 0
    CString winnerScore, loserScore;  // row 1
    // Rows 2 onward, as many as the layout shows (none for scoring model 0).
    std::vector<CString> winnerSets, loserSets;
    CString winnerSportsmanship, loserSportsmanship;  // the last row ("S.R.")
};

// A real team of a saved game, for its statistics sheet.
struct CScoreSheetTeam {
    long teamID = 0;
    CString team;
    // A league game's: the team's division (CQBTeams::GetDivisionNameByQBTeamID)
    // and league (CQBLeagues::GetLeagueDisplayNameByQBTeamID); a bracket
    // game's: its round and its bracket, which the window's "Round:" and
    // "Bracket:" name.
    CString division;
    CString league;
};

// The settings of the sport whose scores are entered.
struct CScoreSport {
    int scoringModel = 0;
    bool sportsmanship = false;
    bool participants = false;
};

// What a refused or failed command shows: the balloon's title and text,
// and whether it points at the entry grid (else at the games list). A
// failure of the database (a game another user scored or deleted meanwhile
// included) is fromDatabase: the window shows it in a message box instead.
struct CScoreFailure {
    CString title;
    CString text;
    bool atEntryGrid = true;
    bool fromDatabase = false;
    // Another user deleted the game, put other teams into it, (New
    // Scores) scored it or (Edit Scores) deleted or changed its score since
    // the window listed it: the window reads its games again.
    bool stale = false;
};

// What a successful save hands back to the window.
struct CScoreSaveOutcome {
    // The real teams of the game, the winner first; empty for a rain-out.
    std::vector<CScoreSheetTeam> sheets;
};

class CScoreEntryLogic {
public:
    // pDatabase: a connection borrowed by every table object; without one
    // the logic opens its own on the configured data source (a failed open
    // throws CDBException* to the caller).
    CScoreEntryLogic(CDatabase* pDatabase, VkScoreMode mode, long lSportID);
    ~CScoreEntryLogic();

    // The sport's settings; false when the sport cannot be read or is gone.
    bool LoadSport(CScoreSport& sport) const;

    // Filter choices, each list in the order the window shows it before
    // "<none>" (id 0) is added. False with the reason when the database
    // cannot be read (the list is then empty).
    // League mode: every top league of the sport by name, each followed by
    // its sub-leagues as "%s :: %s"; bracket mode: the sport's brackets.
    bool LoadLeagueChoices(std::vector<CIdEntry>& choices, CString& strError) const;
    // League mode: the scheduled divisions of the league and its
    // sub-leagues (0: of the sport); bracket mode: the rounds of the bracket
    // (0: of the sport's bracket games) by their round names.
    bool LoadDivisionChoices(long lLeagueID, std::vector<CIdEntry>& choices, CString& strError) const;
    // League mode: the teams of the division (above 0), else of the league
    // and its sub-leagues (above 0), else of the sport; bracket mode: the
    // playoff names of the bracket (every bracket of the sport when none is
    // chosen) limited to the round (above 0), else of the sport. A name-only
    // side has the id -1.
    bool LoadTeamChoices(long lLeagueID, long lDivisionID, std::vector<CIdEntry>& choices,
                         CString& strError) const;

    // The games of the filter: unplayed ones for New Scores, played ones for
    // Edit Scores. League mode lists league games only, bracket mode playoff
    // games only, never the removed second championship game.
    bool LoadGames(const CScoreFilter& filter, bool bEditScores, std::vector<CScoreGameRow>& rows,
                   CString& strError) const;

    // A stored game with the display names of its sides (a playoff side with
    // a negative id by its playoff name). found is false when the game no
    // longer exists; false with the reason on a database error.
    bool LoadGame(long lGameID, CQBGame& game, CString& strHomeName, CString& strAwayName, bool& found,
                  CString& strError) const;

    // The commands. Each checks the logged-in user's right for the mode
    // first, and refuses a game id below 1. On failure the database is as
    // it was and failure says what to show.
    // Save: a new result (bEditScores false) or a changed one. Refused
    // before anything is written: a loser's score above the winner's, a
    // tie in a playoff game (unless both sides forfeited or did not show),
    // a playoff game whose next game is played (Edit Scores).
    bool Save(const CScoreEntry& entry, bool bEditScores, CScoreSaveOutcome& outcome, CScoreFailure& failure);
    // Takes the stored result of the game back.
    bool Delete(long lGameID, CScoreFailure& failure);
    // Resets the division's standings and applies its played games again.
    bool Recalculate(long lDivisionID, CScoreFailure& failure);

    // Cell conversions. A score is the leading integer of the text (blanks,
    // an optional sign, digits: "12abc" is 12); an empty cell, or a text
    // that does not start with digits ("abc"), gives -1 (not entered).
    static int ScoreOfCell(const CString& strText);
    // A rating is the leading decimal number of the text; an empty cell
    // gives -654.58 (no rating) when the result holds "F" or "S", else -1.
    static double SportsmanshipOfCell(const CString& strText, const CString& strResult);
    // "3 Sets" and "5 Sets": the digits at positions 0 and 2 of the result
    // added ("2-1" 3, "2-2 Tie" 4); 3 or 5 (the layout) when they add to 0.
    static int SetsPlayed(const CString& strResult, int nSets);
    // The result row an entry stands for: scores, sets and ratings per side,
    // number_of_sets, and which side won. False with the failure for an
    // entry that cannot be stored (names that are not the game's sides, a
    // loser's score above the winner's, a playoff tie).
    static bool BuildScore(const CScoreEntry& entry, VkScoreMode mode, const CQBGame& game,
                           const CString& strHomeName, const CString& strAwayName, CQBGameScore& score,
                           CScoreFailure& failure);

private:
    std::shared_ptr<CDatabase> m_ownDatabase;  // shared by copies
    CDatabase* m_pDatabase;
    VkScoreMode m_mode;
    long m_lSportID;
};
