#include "QBColumnHeaders.h"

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
    return Select(strColumns, CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID), strOrder);
}
