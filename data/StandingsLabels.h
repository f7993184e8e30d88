// The label of a standings column, from the header_name of its
// column-header row (compared exactly, letter case included): the short
// forms of the fixed headings ("Team Number" gives "Team #", "Wins" "W",
// ...), "&nbsp;" for a "Blank" spacer, the text after the first ":" of a
// heading with a sub-heading ("Offense:Runs For" gives "Runs For"), any
// other text as stored. The web pages, the roster dialog and the reports
// head their standings columns with it.
#pragma once

#include "CString.h"

CString StandingsColumnLabel(const CString& strHeaderName);
