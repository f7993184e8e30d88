/*
 * Supplies the result texts of the score entry and works out what a set choice or a result choice
 * does to the grid, without touching a grid itself. The functions keep no state: each returns a
 * list or a description that the caller carries out. ResultList picks and sorts the texts,
 * FindResultIndex relies on that sorting to find a stored text again, and ResultGridState reads
 * the chosen text by its digits and marks to fill or lock cells. SetLayoutChange describes row
 * edits by position, so they have to be carried out in the order given.
 */
#include "client/core/scores/ResultVocabulary.h"

#include <algorithm>
#include <cctype>

#include "data/QBGames.h"
#include "client/core/scores/ScoreEntryLogic.h"

namespace {

// Blanks and punctuation, then digits, then letters (and any other byte).
int CharClass(unsigned char c) {
    if (std::isdigit(c)) return 1;
    // Bytes from 0x80 on count as letters, so a name with an accented character sorts among the
    // letters and not with the punctuation.
    if (std::isalpha(c) || c >= 0x80) return 2;
    return 0;
}

bool Contains(const CString& text, const char* mark) { return text.Find(mark) >= 0; }

std::vector<CString> Sorted(std::vector<CString> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const CString& a, const CString& b) { return CompareListText(a, b) < 0; });
    return list;
}

int Digit(const CString& text, int at) {
    // A position past the end and a character that is no digit both give 0, so ResultGridState can
    // ask for the digits of a text such as "Forfeit" and gets no sets played.
    if (at >= text.GetLength()) return 0;
    const char c = text[at];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

CEntryCells Cells(bool locked) {
    CEntryCells cells;
    cells.touched = true;
    cells.locked = locked;
    return cells;
}

CEntryCells Cells(bool locked, const CString& winner, const CString& loser) {
    CEntryCells cells = Cells(locked);
    cells.setValues = true;
    cells.winner = winner;
    cells.loser = loser;
    return cells;
}

}  // namespace

// The class of a character decides before its value does, and a text that begins another one comes
// first. "2-0" therefore precedes "2-0 F", which precedes "2-1" by its third character.
// FindResultIndex depends on the shorter text standing first.
int CompareListText(const CString& a, const CString& b) {
    const int n = std::min(a.GetLength(), b.GetLength());
    for (int i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        const int classA = CharClass(ca), classB = CharClass(cb);
        if (classA != classB) return classA < classB ? -1 : 1;
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb) return la < lb ? -1 : 1;
    }
    return a.GetLength() == b.GetLength() ? 0 : (a.GetLength() < b.GetLength() ? -1 : 1);
}

int SortedInsertPosition(const std::vector<CString>& sorted, const CString& text) {
    // A linear walk that passes equal texts as well, so a text inserted twice goes behind its
    // twin. It stops at the first greater entry, so the list has to be in CompareListText order
    // already.
    int pos = 0;
    while (pos < int(sorted.size()) && CompareListText(sorted[size_t(pos)], text) <= 0) ++pos;
    return pos;
}

// ---- result lists

std::vector<CString> OneScoreResults(bool bLeague) {
    std::vector<CString> list = {kNoChoice, "Forfeit", "Double Forfeit", "No Show", "Double No Show"};
    if (bLeague) list.insert(list.end(), {"Rain Out/Cancelled", "Both Win"});
    return Sorted(list);
}

std::vector<CString> ThreeSetResults(bool bLeague) {
    std::vector<CString> list = {"2-0", "2-1", "2-0 F", "2-1 F", "2-0 NS", "0-0 DF", "0-0 DNS"};
    if (bLeague) list.insert(list.end(), {"1-1 Both Win", "1-1 Tie", "0-0 Rain Out/Cancelled"});
    return Sorted(list);
}

std::vector<CString> FiveSetResults(bool bLeague) {
    std::vector<CString> list = {"3-0", "3-1", "3-2", "3-0 F", "3-1 F", "3-2 F", "3-0 NS", "0-0 DF", "0-0 DNS"};
    if (bLeague) list.insert(list.end(), {"1-1 Both Win", "2-2 Both Win", "2-2 Tie", "0-0 Rain Out/Cancelled"});
    return Sorted(list);
}

std::vector<CString> ResultList(int nScoringModel, int nSets, bool bLeague) {
    switch (nScoringModel) {
    case VK_SCORING_ONE_SCORE:
    case VK_SCORING_POINTS: return OneScoreResults(bLeague);
    case VK_SCORING_SETS:
        if (nSets == VK_THREE_SETS) return ThreeSetResults(bLeague);
        if (nSets == VK_FIVE_SETS) return FiveSetResults(bLeague);
        return OneScoreResults(bLeague);
    default: return {};
    }
}

int FindResultIndex(const std::vector<CString>& list, const CString& strStored) {
    // A stored "2-0" finds "2-0" and not "2-0 F", because the shorter text sorts first. An empty
    // stored text matches at once and gives the first entry.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Left(strStored.GetLength()).CompareNoCase(strStored) == 0 &&
            list[i].GetLength() >= strStored.GetLength())
            return int(i);
    return -1;
}

// ---- marks

bool IsNoShowResult(const CString& strResult) { return Contains(strResult, kQBResultNoShow); }
bool IsForfeitResult(const CString& strResult) { return Contains(strResult, kQBResultForfeit); }
bool IsDoubleResult(const CString& strResult) { return Contains(strResult, kQBResultDouble); }
// The set lists write "0-0 DF" and "0-0 DNS", which do not contain this word, so the test holds
// only for the texts of the one-score list.
bool IsDoubleOneScoreResult(const CString& strResult) { return Contains(strResult, "Double"); }
bool IsBothWinResult(const CString& strResult) { return Contains(strResult, kQBResultBothWin); }
bool IsRainOutResult(const CString& strResult) { return Contains(strResult, kQBResultRainOut); }
bool IsRemovedResult(const CString& strResult) { return Contains(strResult, kQBResultRemoved); }

// ---- rows

std::vector<CString> InitialEntryRows(int nScoringModel) {
    switch (nScoringModel) {
    case VK_SCORING_ONE_SCORE: return {"Teams", "Score", "S.R."};
    case VK_SCORING_SETS: return {"Teams", "Score", "Set 1", "Set 2", "Set 3", "S.R."};
    case VK_SCORING_POINTS: return {"Teams", "Pts", "Gm. 1", "Gm. 2", "Gm. 3", "S.R."};
    default: return {};
    }
}

bool ScoreRowLockedAtStart(int nScoringModel) { return nScoringModel == VK_SCORING_SETS; }

int InitialSets(int nScoringModel) { return nScoringModel == VK_SCORING_ONE_SCORE ? VK_ONE_SET : VK_THREE_SETS; }

CSetRadios SetRadiosOf(int nScoringModel) {
    CSetRadios radios;
    if (nScoringModel == VK_SCORING_SETS) radios.visible[0] = radios.visible[1] = radios.visible[2] = true;
    if (nScoringModel == VK_SCORING_POINTS) radios.visible[0] = radios.visible[1] = true;
    return radios;
}

// Set n stands in row n + 1, below "Teams" and the score row. Removals run from the bottom up so
// that the positions still to come stay valid, and insertions run from the top down for the same
// reason. From five sets to one, rows 6, 5, 4 and 3 go and "S.R." moves up from row 7 to row 3.
CSetLayoutChange SetLayoutChange(int nScoringModel, int nFromSets, int nToSets) {
    CSetLayoutChange change;
    // A model without set rows keeps its rows.
    if (nScoringModel != VK_SCORING_SETS && nScoringModel != VK_SCORING_POINTS) return change;
    const bool points = nScoringModel == VK_SCORING_POINTS;
    const char* setWord = points ? "Gm %d" : "Set %d";
    auto insert = [&](int row, int set) { change.insertRows.push_back({row, CString::Sprintf(setWord, set)}); };

    switch (nToSets) {
    case VK_ONE_SET:
        if (nFromSets == VK_FIVE_SETS) change.removeRows = {6, 5, 4, 3};
        if (nFromSets == VK_THREE_SETS) change.removeRows = {4, 3};
        if (points) change.scoreCaption = "Pins";
        change.score = Cells(true, "1", "0");
        change.firstSet = Cells(false);
        change.refillResults = change.selectFirstResult = true;
        break;
    case VK_THREE_SETS:
        if (nFromSets == VK_FIVE_SETS) change.removeRows = {6, 5};
        if (nFromSets == VK_ONE_SET) {
            if (points) change.scoreCaption = "Pts";
            insert(3, 2);
            insert(4, 3);
        }
        // In the points model the score cells and the result list stay untouched when the choice
        // is three or five sets.
        if (!points) {
            change.score = Cells(true, "0", "0");
            change.refillResults = true;
        }
        break;
    case VK_FIVE_SETS:
        if (nFromSets == VK_THREE_SETS) {
            insert(5, 4);
            insert(6, 5);
        }
        if (nFromSets == VK_ONE_SET)
            for (int set = 2; set <= 5; ++set) insert(set + 1, set);
        if (!points) {
            change.score = Cells(true, "0", "0");
            change.refillResults = true;
        }
        break;
    default: break;
    }
    return change;
}

CResultGridState ResultGridState(int nScoringModel, int nSets, bool bSportsmanship, const CString& strResult,
                                 bool bSelected) {
    CResultGridState state;
    if (!bSelected) return state;
    const bool sets = nScoringModel == VK_SCORING_SETS;
    const bool manySets = sets && (nSets == VK_THREE_SETS || nSets == VK_FIVE_SETS);
    if (manySets) {
        // The sets won by each side, and the set rows that were not played
        // locked at 0.
        state.score = Cells(true, strResult.Left(1), strResult.Mid(2, 1));
        // The digits before and after the dash add up to the sets played: "3-1" gives 4, so with
        // five sets only the row of set 5 is locked at 0. "0-0 DF" gives 0 and locks them all.
        const int played = Digit(strResult, 0) + Digit(strResult, 2);
        const int rows = nSets == VK_THREE_SETS ? 3 : 5;
        for (int k = 1; k <= rows; ++k) state.sets.push_back(k > played ? Cells(true, "0", "0") : Cells(false));
    }

    const bool rainOut = IsRainOutResult(strResult);
    state.sportsmanship = !IsNoShowResult(strResult) && bSportsmanship && !rainOut ? Cells(false)
                                                                                   : Cells(true, "0", "0");
    if (sets) {
        if (IsBothWinResult(strResult)) {
            state.score = Cells(true, "1", "1");
        } else if (!IsDoubleOneScoreResult(strResult) && !rainOut) {
            // With three or five sets the score read from the text stands. With one set a decided
            // result is 1-0 for the winner's column, a forfeit included.
            if (!manySets) state.score = Cells(true, "1", "0");
        } else {
            state.score = Cells(true, "0", "0");
        }
        if (nSets == VK_ONE_SET) state.sets = {rainOut ? Cells(true, "0", "0") : Cells(false)};
    } else {
        state.score = Cells(false);
    }
    return state;
}

int StoredSetsChoice(int nNumberOfSets, const CString& strResult) {
    if (nNumberOfSets <= 1) return VK_ONE_SET;
    // Three sets or fewer can still belong to a five-set match: 3 sets with "3-0" are shown in the
    // five-set layout, 3 sets with "2-1" in the three-set one. Four sets or more are shown with
    // five whatever the result says.
    if (nNumberOfSets <= 3 && strResult.Left(1) != "3") return VK_THREE_SETS;
    return VK_FIVE_SETS;
}

// ---- teams

bool IsDoubleByeName(const CString& strName) { return CQBGame::IsDoubleByeName(strName); }

bool IsRealTeamName(const CString& strName) { return !CQBGames::IsUndecidedSideName(strName); }

void TeamColumns(CString t1, CString t2, const CString& strHome, const CString& strAway, CString& strWinner,
                 CString& strLoser) {
    // The first column is settled before the second, which then builds on it. With home A and away
    // B, no filter gives A and B; A in the second filter alone gives B and A; B in the first
    // filter alone gives B and A.
    if (t1 == kNoChoice) t1 = t2 == strHome ? strAway : strHome;
    if (t2 == kNoChoice) t2 = strAway == t1 ? strHome : strAway;
    // The same team chosen in both filters: the other column gets the
    // game's other side.
    else if (t2 == t1) t2 = OtherTeam(t1, strHome, strAway);
    strWinner = t1;
    strLoser = t2;
}

CString OtherTeam(const CString& strPicked, const CString& strHome, const CString& strAway) {
    return strPicked == strHome ? strAway : strHome;
}
