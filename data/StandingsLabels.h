// The label of a standings column, from the header_name of its
// column-header row (compared exactly, letter case included): the short
// forms of the fixed headings ("Team Number" gives "Team #", "Wins" "W",
// ...), "&nbsp;" for a "Blank" spacer, the text after the first ":" of a
// heading with a sub-heading ("Offense:Runs For" gives "Runs For"), any
// other text as stored. The web pages, the roster dialog and the reports
// head their standings columns with it.
#pragma once

#include "platform/CString.h"

class CQBTeam;

CString StandingsColumnLabel(const CString& strHeaderName);

// The plain text of a team's value in a standings column, by its label:
// "-" for a team without games (but under "Team #", "Team Name" and
// "Color"); whole numbers as "%d", "%" with three decimals, "Rating Score"
// and "S.R." with two ("-" for a team without a sportsmanship rating).
// strColorName is the name of the team's jersey colour. False, with the
// text untouched, for a label that names no value (a "Blank" column, a
// heading of the sport's own): the web pages print "-" there, the
// workbooks the label itself.
bool StandingsValueText(const CString& strLabel, const CQBTeam& team, const CString& strColorName, CString& strText);
