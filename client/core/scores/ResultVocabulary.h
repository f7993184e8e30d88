// The result texts of the score entry and what the entry grid does with
// them, without a window: the three result lists, the order a sorted list
// shows its texts in, the grid's rows per scoring model and their changes
// with the number of sets, the cells a result choice fills or locks, the
// layout that shows a stored result again, the marks a result is read by,
// and the placeholder names of playoff sides.
//
// The grid has two columns (0 the winner, 1 the loser); its rows are
// "Teams" (0), the score row (1), the set rows (2 on) and "S.R." (last).
#pragma once

#include <vector>

#include "platform/CString.h"

// scoring_model of qb_sports.
enum VkScoringModel { VK_SCORING_ONE_SCORE = 0, VK_SCORING_SETS = 1, VK_SCORING_POINTS = 2 };

// ---- sorted lists

// The order of a sorted list: letter case ignored; blanks and punctuation
// before digits, digits before letters (so "<none>" comes first). Negative,
// 0 or positive like strcmp.
int CompareListText(const CString& a, const CString& b);
// The position at which a sorted list takes the text (after equal texts).
int SortedInsertPosition(const std::vector<CString>& sorted, const CString& text);

// ---- the result lists (each in the order the result combo shows it)

// "<none>", "Forfeit", "Double Forfeit", "No Show", "Double No Show", and in
// league mode "Rain Out/Cancelled" and "Both Win".
std::vector<CString> OneScoreResults(bool bLeague);
std::vector<CString> ThreeSetResults(bool bLeague);
std::vector<CString> FiveSetResults(bool bLeague);
// The list of a scoring model and set choice (VkScoreSets): the one-score
// list for models 0 and 2, the list of the sets for model 1; empty for
// another model.
std::vector<CString> ResultList(int nScoringModel, int nSets, bool bLeague);
// The entry a stored result is shown with: the first one, in list order,
// that begins with the stored text, letter case ignored; -1 when none does.
int FindResultIndex(const std::vector<CString>& list, const CString& strStored);

// ---- the marks a result is read by (case-sensitive, anywhere in the text)

bool IsNoShowResult(const CString& strResult);        // "S"
bool IsForfeitResult(const CString& strResult);       // "F"
bool IsDoubleResult(const CString& strResult);        // "D": both teams
bool IsDoubleOneScoreResult(const CString& strResult);  // "Double", as the entry grid tests it
bool IsBothWinResult(const CString& strResult);       // "Both Win"
bool IsRainOutResult(const CString& strResult);       // "Rain Out"
bool IsRemovedResult(const CString& strResult);       // "Removed"

// ---- the entry grid's rows

// The captions of the grid built at start for the scoring model; empty for
// another model.
std::vector<CString> InitialEntryRows(int nScoringModel);
// Whether the score row's cells are locked at start (model 1: the sets
// won fill them).
bool ScoreRowLockedAtStart(int nScoringModel);
// The set choice a scoring model starts with (VkScoreSets).
int InitialSets(int nScoringModel);
// Which set radios show: index VkScoreSets.
struct CSetRadios {
    bool visible[3] = {false, false, false};
};
CSetRadios SetRadiosOf(int nScoringModel);

// One pair of cells of a row (winner, loser) after a change.
struct CEntryCells {
    bool touched = false;   // false: left as they are
    bool locked = false;    // locked (grey) or open (white)
    bool setValues = false; // the texts below replace the cells' (else kept)
    CString winner, loser;
    bool operator==(const CEntryCells& o) const {
        return touched == o.touched && locked == o.locked && setValues == o.setValues && winner == o.winner &&
               loser == o.loser;
    }
};

// What a set radio does to the grid, from the previous set choice.
struct CSetLayoutChange {
    // Rows removed, one after the other, in this order.
    std::vector<int> removeRows;
    // Rows inserted, one after the other: the position and the caption.
    struct Insert {
        int row;
        CString caption;
    };
    std::vector<Insert> insertRows;
    CString scoreCaption;  // the score row's new caption, empty: unchanged
    CEntryCells score;     // the score row's cells
    CEntryCells firstSet;  // the first set row's cells (one set)
    bool refillResults = false;  // the result list is rebuilt for the new choice
    bool selectFirstResult = false;  // and its first entry selected (else none)
};
CSetLayoutChange SetLayoutChange(int nScoringModel, int nFromSets, int nToSets);

// What a result choice does to the grid. nSetRows: the set rows the grid
// has; bSelected: an entry is chosen (none: nothing changes).
struct CResultGridState {
    CEntryCells score;
    std::vector<CEntryCells> sets;  // set rows from the first, as far as touched
    CEntryCells sportsmanship;
};
CResultGridState ResultGridState(int nScoringModel, int nSets, bool bSportsmanship, const CString& strResult,
                                 bool bSelected);

// The set choice (VkScoreSets) a stored game is shown in, from its
// number_of_sets and its result.
int StoredSetsChoice(int nNumberOfSets, const CString& strResult);

// ---- teams

// A side known only as a placeholder: "BYE (Double " anywhere in the name.
bool IsDoubleByeName(const CString& strName);
// A real team's name: none of "Winner G", "Loser G", "::G", "::Champion"
// (the champion of another bracket, still to be decided) in it and not a
// double bye.
bool IsRealTeamName(const CString& strName);

// The columns of a selected game's teams. t1 and t2 are the texts of the
// two team filters ("<none>" when not filtered): with no filter the home
// team is the winner and the away team the loser; a chosen team stands in
// the column of its filter.
void TeamColumns(CString t1, CString t2, const CString& strHome, const CString& strAway, CString& strWinner,
                 CString& strLoser);
// The team for the other column when one column's team was picked.
CString OtherTeam(const CString& strPicked, const CString& strHome, const CString& strAway);

// The text of the filters' "no choice" entry.
constexpr const char* kNoChoice = "<none>";
