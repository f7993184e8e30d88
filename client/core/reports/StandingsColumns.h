// The standings columns the printed reports lay out for a sport: the short
// labels of its column-header rows in their order, "Ranking" always last
// (wherever the sport put it, or when it has none), and the number of sheet
// columns the standings span (the labels, at least 13).
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"

class CQBSport;
class CQBTeam;

struct CStandingsColumns {
    CStringArray labels;
    int count = 0;
};

// The columns of the sport; false when the sport is not found or a read
// failed (the columns are then left as they were, or hold only "Ranking").
bool GetStandingsColumnHeaders(long lSportID, CStandingsColumns& columns);
// The columns of a sport row already read.
void MapStandingsColumnHeader(const CQBSport& sport, CStandingsColumns& columns);

// What a workbook prints as a column's heading: the label, but nothing for
// a "Blank" spacer column (whose label is the web pages' "&nbsp;").
CString StandingsHeadingCell(const CString& strLabel);
// What a workbook prints in a team's row under the label: the team's value
// (StandingsValueText), else the heading cell.
CString StandingsValueCell(const CString& strLabel, const CQBTeam& team, const CString& strColorName);
// Whether the label's values are names ("Team Name", "Color"), written into
// a workbook as text, as they stand.
bool IsStandingsNameLabel(const CString& strLabel);
