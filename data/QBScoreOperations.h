// The score workflow: what storing, changing and deleting a game's result
// does to the game, the bracket, the division, both teams' standings and the
// participants' holds. The score entry window and the sample campus call
// these operations; neither writes the steps itself.
//
// Each operation is one transaction on the borrowed connection (it joins a
// transaction the caller has open): it is done whole or not at all, and a
// refused or failed operation leaves the database as it was. On failure
// GetErrorTitle and GetLastError give the title and the text the score
// entry shows.
//
// The four forms of a save and the delete:
//   SaveNewResult     a game without a result gets one: the game row, the
//                     bracket (second championship game, loser and winner
//                     advanced) or the division's game-played flag, both
//                     teams' standings, and the holds of both rosters
//                     counted down (the holds counted are recorded with the
//                     game)
//   SaveEditedResult  a stored result is replaced: the old one is taken out
//                     of the standings and the new one saved as above, in
//                     one change of the standings that locks every team it
//                     writes in one read, without counting the holds down
//                     again; a game whose score another user deleted
//                     meanwhile is refused
//   ReapplyResult     the stored result is applied again to both teams after
//                     their division's standings were reset (Re-Calculate):
//                     nothing is taken back, no hold is counted down
//   DeleteResult      the exact reverse of a save: the standings, the game's
//                     statistics rows, the recorded holds given back, the
//                     bracket's placeholders put back, the division's flag
//
// A playoff double forfeit (or double no-show) advances neither team: its
// bye ("BYE (Double Forfeit)") takes the slots of its winner and loser. A
// game with a bye is played by itself, its other side moving on as soon as
// it is known; it is in no team's standings and takes no score of its own.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/Odbc.h"
#include "data/QBGames.h"
#include "data/QBSports.h"

class CQBRankings;
class CQBTeams;

// The values of a result that a game row stores.
struct CQBGameResult {
    CString result;
    int homeScore = 0;
    int awayScore = 0;
    int numberOfSets = 0;
    int homeSets[5] = {};
    int awaySets[5] = {};
    double homeSportsmanship = 0.0;
    double awaySportsmanship = 0.0;

    // The result a game row holds.
    static CQBGameResult Of(const CQBGame& game);
    bool operator==(const CQBGameResult&) const = default;
};

// A result as the score entry hands it over: the values stored in the game
// row, and which side stands in the winner's column of the entry.
struct CQBGameScore : CQBGameResult {
    // The home side is the winner (for equal scores: the side entered in the
    // winner's column). The winner is advanced as the winner.
    bool homeWon = true;
    // The home and away team ids of the game the score was entered for (a
    // window's loaded game), when the caller gives them: a game that holds
    // other teams when it is read under lock is refused as changed by
    // another user, nothing written.
    std::optional<std::pair<long, long>> sides;
    // An edit's: the result the caller loaded the game with, when it gives
    // it. A game whose stored result differs when it is read under lock is
    // refused as changed by another user, nothing written. (An edit of a
    // game that has no result any more is refused whether given or not.)
    std::optional<CQBGameResult> loaded;

    // The result a game row holds (the home side winning equal scores).
    static CQBGameScore Of(const CQBGame& game);
    // Writes the result into a game row (played is not touched).
    void ApplyTo(CQBGame& game) const;
};

class CQBScoreOperations {
public:
    explicit CQBScoreOperations(CDatabase* pDatabase);
    ~CQBScoreOperations();

    // For a run of many saves in which no sport, bracket, team placement or
    // bonus range is edited (the sample campus's seasons): while on, what a
    // save reads of them (the sport of a game, the term of a sport, the
    // division of a team, the sport's bonus ranges) is read once and kept by
    // this object for the saves after it. Off (the default) reads them at
    // every save and forgets what was kept.
    void SetRememberSettings(bool bOn);

    bool SaveNewResult(long lQBGameID, const CQBGameScore& score);
    bool SaveEditedResult(long lQBGameID, const CQBGameScore& score);
    bool ReapplyResult(long lQBGameID);
    bool DeleteResult(long lQBGameID);
    // Re-Calculate: resets the standings of the division's teams and applies
    // every played game of its teams again, league and playoff games, in the
    // order of play: each team gets the standings its saved results gave it.
    // Of a game against another division's team (a bracket of several
    // divisions) only this division's side is applied; the other keeps its
    // standings.
    bool RecalculateQBDivision(long lQBDivisionID);
    // A bracket saved after games that feed it were played (a losers side
    // drawn when winners-side games had their results): the side that the
    // played game lQBGameID sends on as its winner (bWinner) or its loser
    // goes into the slots it feeds, as a save of its result moves it on (a
    // double result's bye, and of a game with a bye its settling again),
    // each game it went to settled in turn. A game without a result (or
    // the removed second championship game) moves nothing.
    bool AdvanceDecidedSide(long lQBGameID, bool bWinner);

    // The title and the text of the last failure (both empty after success).
    const CString& GetErrorTitle() const { return m_strErrorTitle; }
    const CString& GetLastError() const { return m_strLastError; }
    // Whether the last failure is the database's (a failed read or write,
    // a game another user scored or deleted meanwhile), rather than a
    // refusal of the score entered or of what the game's state allows.
    bool IsLastErrorFromDatabase() const { return m_bErrorFromDatabase; }

private:
    enum class SaveForm { New, Edited, Reapplied };
    bool Save(long lQBGameID, const CQBGameScore* pScore, SaveForm form);
    // pOnlyTeams: the standings of these teams only (all real teams when null).
    bool SaveSteps(long lQBGameID, const CQBGameScore* pScore, SaveForm form,
                   const std::set<long>* pOnlyTeams = nullptr);
    bool DeleteSteps(long lQBGameID);
    // The second championship game is needed when the team that came from
    // the losers side of the bracket won the first.
    bool IsSecondChampionshipNeeded(const CQBGame& game, bool bHomeWon, bool& bNeeded);
    // Moves a side (a team, a place holder or a double forfeit's bye) out of
    // a game into the slots its winner or loser goes to, and settles each
    // game it went to (SettleBye).
    // The winner (bWinner) or the loser of a played game moved on: its team,
    // or of a double result its bye.
    bool AdvanceResultSide(const CQBGame& game, bool bHomeWon, bool bWinner, CQBTeams& teams);
    bool AdvanceSide(long lFromGameID, bool bWinner, long lQBTeamID, const CString& strName, const CString& strSeed,
                     long lQBBracketID, const char* pszTitle);
    // A game whose slot just changed: with a bye it is played by itself,
    // the bye going on as its loser and the other side as its winner once
    // that is known; one whose bye was taken back (bHadBye) is open again,
    // and what it moved on goes back to place holders.
    bool SettleBye(long lQBGameID, bool bHadBye, const char* pszTitle);
    // Counts down the holds in force of the team's roster for a game of the
    // term and sport, and appends the holds counted to the list.
    bool CountDownHolds(long lQBTeamID, long lTermID, long lSportID, std::vector<long>& counted);
    // Runs steps as one transaction that ends by marking the sport of the
    // row changed; false when they, the mark or the commit failed.
    template <class Steps>
    bool InTransaction(QBChangeOf what, long lID, Steps steps);
    // One attempt of InTransaction's, in the transaction given.
    template <class Steps>
    bool Attempt(CDBTransaction& transaction, QBChangeOf what, long lID, Steps& steps);
    bool Fail(const char* pszTitle, const CString& strText, bool bFromDatabase = true);
    bool Refuse(const char* pszTitle, const CString& strText);
    // What a save reads of the settings, kept while SetRememberSettings is on.
    long SportOf(const CQBGame& game);
    // The term of the sport: false when it could not be read; -1 without one.
    bool TermOf(long lSportID, long& lTermID);
    long DivisionOf(long lQBTeamID);
    const CQBRankings& BonusesOf(long lSportID);

    // The sports an operation on the game lQBGameID marks changed, when its
    // game's read found them (else they are read at the end).
    void KeepMarkedSports(long lQBGameID, const CQBGameLookUps& lookUps);

    CDatabase* m_pDatabase;
    bool m_bRememberSettings = false;
    std::optional<std::set<long>> m_markedSports;
    long m_lMarkedGameID = 0;
    std::map<long, long> m_teamSports, m_bracketSports, m_sportTerms, m_teamDivisions;
    std::map<long, std::unique_ptr<CQBRankings>> m_sportBonuses;
    CString m_strErrorTitle;
    CString m_strLastError;
    bool m_bErrorFromDatabase = false;
};
