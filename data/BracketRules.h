// The rules of a playoff bracket that every view of it follows (the desktop
// program's bracket window and the web site's bracket pages): the size and
// rounds a number of teams gives, the titles of the rounds, the numbering of
// the games and their labels, and who is the champion of a played final.
//
// The main side of a bracket of S = 2^k teams has k rounds; its games are
// numbered from 1 round by round, top to bottom within a round (round r
// starts with game S - S/2^r + 1), so a single-elimination bracket ends
// with game S - 1; the winners side of a double-elimination bracket goes on
// with the two championship games, S and S + 1. A game's label is "G"
// followed by its number.
#pragma once

#include "platform/CString.h"

class CQBGame;

// The titles of the two championship rounds of a double-elimination
// bracket, as the games table names the rounds.
constexpr const char* kBracketChampionshipTitle = "Championship";
constexpr const char* kBracketSecondChampionshipTitle = "Championship(2)";
// The caption of the last column, which shows the champion.
constexpr const char* kBracketChampionCaption = "Champion";

// k, the number of rounds of the main side of a bracket of that many teams:
// the smallest k >= 1 with 2^k >= nTeams (1 or 2 teams give 1, 3 or 4 give
// 2, 5 to 8 give 3). Stops at 30.
int BracketRounds(int nTeams);
// S = 2^k, the bracket size (at least 2).
int BracketSize(int nTeams);

// The title of round r (from 0) of the k rounds of a main side, the first
// rule that applies: the last round "Finals", the one before "Semifinals",
// the one before that "Quarterfinals", the first "Play In", any other
// "Round r". nTeams is the number of teams the titles count on: with 2
// every round is the "Finals", "Semifinals" needs 4 and "Quarterfinals" 8
// (a bracket of 3 teams opens with a "Play In"). Given the bracket size,
// the titles follow the rounds alone.
CString BracketRoundTitle(int r, int k, int nTeams);

// The number of the first game of round r of a main side of size S.
int BracketFirstGameNumber(int nSize, int r);
// "G%d".
CString BracketGameLabel(int nGameNumber);
// "Winner " and the label: the slot that the winner of that game fills.
CString BracketWinnerOf(const CString& strLabel);

// The side that won a played game: the home side unless the away side
// scored more (a tie goes to the home side).
bool BracketHomeSideWins(const CQBGame& game);
