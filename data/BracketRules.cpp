/*
 * Works out bracket sizes, titles, game numbers and labels from the arguments alone, keeping
 * nothing between calls.
 */
#include "data/BracketRules.h"

#include "data/QBGames.h"

int BracketRounds(int nTeams) {
    int k = 1;
    while ((1 << k) < nTeams && k < 30) ++k;
    return k;
}

int BracketSize(int nTeams) { return 1 << BracketRounds(nTeams); }

CString BracketRoundTitle(int r, int k, int nTeams) {
    if (r == k - 1 || nTeams == 2) return "Finals";
    if (r == k - 2 && nTeams >= 4) return "Semifinals";
    if (r == k - 3 && nTeams >= 8) return "Quarterfinals";
    if (r == 0) return "Play In";
    return CString::Sprintf("Round %d", r);
}

int BracketFirstGameNumber(int nSize, int r) {
    if (r < 0 || r >= 31) return 1;
    // With size 8, rounds 0, 1 and 2 start at 8 - 8 + 1 = 1, 8 - 4 + 1 = 5 and 8 - 2 + 1 = 7.
    return nSize - (nSize >> r) + 1;
}

CString BracketGameLabel(int nGameNumber) { return CString::Sprintf("G%d", nGameNumber); }

CString BracketWinnerOf(const CString& strLabel) { return "Winner " + strLabel; }

bool BracketHomeSideWins(const CQBGame& game) { return game.GetHomeScore() >= game.GetAwayScore(); }
