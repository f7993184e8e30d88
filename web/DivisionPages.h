// What the leagues page and the division pages agree on: which divisions
// one division page shows and the name of its file, both decided by the
// main web setting "sort":
//   0 "Day"           every division of a day of play        T_SD.html
//   1 "Day & League"  the scheduled divisions of a league and
//                     its sub-leagues on a day of play       T_SDL.html
//   2 "Division"      one division                           T_SV.html
//   3 "League"        the scheduled divisions of a league
//                     and its sub-leagues                    T_SL.html
//   4 "Sport"         the scheduled divisions of the sport   T_SLeagues.html
// (T, S, D, L, V: the file-name forms of the term, sport, day of play,
// league and division names).
#pragma once

#include "platform/CString.h"

class CQBDayOfPlay;
class CWebRun;
class CQBDivision;
class CQBDivisions;
class CQBLeague;
class CQBSport;
class CTerm;

// The sort settings.
enum VkLeaguePageSort {
    VK_SORT_DAY = 0,
    VK_SORT_DAY_AND_LEAGUE = 1,
    VK_SORT_DIVISION = 2,
    VK_SORT_LEAGUE = 3,
    VK_SORT_SPORT = 4,
};

// The file name (without folder) of the division page that shows the
// rows given for the sort setting; empty for a setting outside 0 to 4.
CString DivisionPageFileName(CWebRun& run, int nSort, const CTerm& term, const CQBSport& sport,
                             const CQBDivision& division, const CQBDayOfPlay& dayOfPlay, const CQBLeague& league);

// Loads into divisions the divisions of that page, in page order: the
// number loaded, -1 on a database error, 0 for a setting outside 0 to 4.
int SelectDivisionPageDivisions(CQBDivisions& divisions, int nSort, const CQBSport& sport,
                                const CQBDivision& division, const CQBDayOfPlay& dayOfPlay, const CQBLeague& league);
