/*
 * Reads, deletes and replaces the standings headings of a sport. Replacing is the involved part:
 * it locks and copies the stored rows, pairs them with the new list, deletes what is left over and
 * then writes only the differences, all in one transaction.
 */
#include "data/QBColumnHeaders.h"

#include <vector>

const CVkColumns<CQBColumnHeader>& CQBColumnHeader::Columns() {
    static const CVkColumns<CQBColumnHeader> columns = {
        {"id", &CQBColumnHeader::id},
        {"qb_sport_id", &CQBColumnHeader::qb_sport_id},
        {"header_name", &CQBColumnHeader::header_name},
        {"index", &CQBColumnHeader::index},
    };
    return columns;
}

int CQBColumnHeaders::GetQBColumnHeadersByQBSportID(long lQBSportID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID),
                  strOrder.IsEmpty() ? CString("|s|index|e|") : strOrder);
}

CString CQBColumnHeader::Validate() const { return qb_sport_id <= 0 ? "Invalid QB Sport ID." : ""; }

bool CQBColumnHeaders::DeleteQBColumnHeadersByQBSportID(long lQBSportID) {
    if (lQBSportID < 1) {
        m_strLastError = "No column headers to delete.";
        return false;
    }
    return Execute(CString::Sprintf("DELETE FROM |s|qb_column_headers|e| WHERE |s|qb_sport_id|e| = %ld", lQBSportID));
}

// With Wins, Losses and Ties stored and Losses, Points given, Losses keeps its row and moves to
// index 0, Points takes over the row of Wins at index 1, and the row of Ties is deleted. An empty
// list deletes every heading of the sport.
bool CQBColumnHeaders::ReplaceQBColumnHeaders(long lQBSportID, const CStringArray& headings) {
    if (lQBSportID < 1) {
        m_strLastError = "No column headers to delete.";
        return false;
    }
    return RunAtomically([&] {
        // Read under lock: the rows are written by id from what is read here.
        const int n = SelectForUpdate("", CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID), "|s|index|e|");
        if (n < 0) return false;
        std::vector<CQBColumnHeader> stored;
        // Copied out so that the later steps don't depend on the table's loaded rows.
        for (int i = 0; i < n; ++i) stored.push_back(*GetAt(i));
        // The stored row each heading is written into (-1: a new row): its
        // own by name, else one whose heading is no longer in the list.
        std::vector<int> rowOf(headings.GetSize(), -1);
        // Each stored row can be claimed once, so a heading listed twice, such as "Blank", gets
        // two different rows.
        std::vector<bool> taken(stored.size(), false);
        for (int i = 0; i < headings.GetSize(); ++i)
            for (size_t j = 0; j < stored.size(); ++j)
                if (!taken[j] && stored[j].GetHeaderName() == headings.GetAt(i)) {
                    taken[j] = true;
                    rowOf[i] = static_cast<int>(j);
                    break;
                }
        size_t spare = 0;
        // Runs after all matches by name are settled; otherwise a new heading could take a row
        // that a later heading still needs. Once the spare rows run out, the remaining headings
        // stay at -1 and are inserted.
        for (int i = 0; i < headings.GetSize(); ++i) {
            if (rowOf[i] >= 0) continue;
            while (spare < stored.size() && taken[spare]) ++spare;
            if (spare == stored.size()) break;
            taken[spare] = true;
            rowOf[i] = static_cast<int>(spare);
        }
        CString removed;
        for (size_t j = 0; j < stored.size(); ++j)
            if (!taken[j]) removed.AppendFormat("%s%ld", removed.IsEmpty() ? "" : ", ", stored[j].GetID());
        if (!removed.IsEmpty() &&
            !Execute(CString::Sprintf("DELETE FROM |s|qb_column_headers|e| WHERE |s|id|e| IN (%s)", removed)))
            return false;
        for (int i = 0; i < headings.GetSize(); ++i) {
            if (rowOf[i] < 0) {
                CQBColumnHeader row;
                row.SetQBSportID(lQBSportID);
                row.SetHeaderName(headings.GetAt(i));
                row.SetIndex(i);
                if (Add(&row) < 0) return false;
                continue;
            }
            CQBColumnHeader row = stored[rowOf[i]];
            // A row already right in both name and position is not written.
            if (row.GetHeaderName() == headings.GetAt(i) && row.GetIndex() == i) continue;
            row.SetHeaderName(headings.GetAt(i));
            row.SetIndex(i);
            if (!Update(&row)) return false;
        }
        return true;
    });
}
