/*
 * Turns a sport's stored column headers into the ordered labels of a printed standings block, and
 * gives the text of each heading and team cell. The label list is built first; the cell functions
 * then work on one label at a time.
 */
#include "client/core/reports/StandingsColumns.h"

#include "data/QBColumnHeaders.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "data/StandingsLabels.h"

#include <algorithm>

namespace {

constexpr int kLeastColumns = 13;

} // namespace

bool GetStandingsColumnHeaders(long lSportID, CStandingsColumns& columns) {
    CQBSports sports;
    if (sports.GetQBSportByID(lSportID, "", "") <= 0) return false;
    MapStandingsColumnHeader(*sports.GetAt(0), columns);
    return true;
}

void MapStandingsColumnHeader(const CQBSport& sport, CStandingsColumns& columns) {
    columns.labels.RemoveAll();
    columns.count = 0;
    CQBColumnHeaders headers;
    const int n = headers.GetQBColumnHeadersByQBSportID(sport.GetID(), "", "");
    for (int i = 0; i < n; ++i) {
        const CString name = headers.GetAt(i)->GetHeaderName();
        // Skipped here and appended after the loop, so a sport that lists it second still gets it
        // last.
        if (name == "Ranking") continue;
        const CString label = StandingsColumnLabel(name);
        if (label.IsEmpty()) continue;
        columns.labels.Add(label);
    }
    columns.labels.Add("Ranking");
    // Five labels give 13 and fifteen give 15, so count can exceed the size of labels and is no
    // bound for indexing them.
    columns.count = std::max(columns.labels.GetSize(), kLeastColumns);
}

CString StandingsHeadingCell(const CString& strLabel) { return strLabel == "&nbsp;" ? CString() : strLabel; }

bool IsStandingsNameLabel(const CString& strLabel) { return strLabel == "Team Name" || strLabel == "Color"; }

CString StandingsValueCell(const CString& strLabel, const CQBTeam& team, const CString& strColorName) {
    CString text;
    return StandingsValueText(strLabel, team, strColorName, text) ? text : StandingsHeadingCell(strLabel);
}
