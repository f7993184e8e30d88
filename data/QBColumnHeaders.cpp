#include "data/QBColumnHeaders.h"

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

bool CQBColumnHeaders::ReplaceQBColumnHeaders(long lQBSportID, const CStringArray& headings) {
    return RunAtomically([&] {
        if (!DeleteQBColumnHeadersByQBSportID(lQBSportID)) return false;
        for (int i = 0; i < headings.GetSize(); ++i) {
            CQBColumnHeader row;
            row.SetQBSportID(lQBSportID);
            row.SetHeaderName(headings.GetAt(i));
            row.SetIndex(i);
            if (Add(&row) < 0) return false;
        }
        return true;
    });
}
