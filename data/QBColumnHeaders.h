// Standings column headings of a sport, in the order of their index. A
// heading is a plain standings heading ("Wins"), a heading with the name a
// generic column shows for the sport ("Offense:Goals For"), or "Blank" for a
// spacer column. The desktop program only reads them.
#pragma once

#include "VkTable.h"

class CQBColumnHeader : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(CString, header_name, HeaderName, "")
    // "index" is a reserved word: callers write it between the name markers,
    // also in their orders ("|s|index|e|").
    VK_COLUMN(int, index, Index, 0)
public:
    static const CVkColumns<CQBColumnHeader>& Columns();
};

class CQBColumnHeaders : public CVkTable<CQBColumnHeader> {
public:
    explicit CQBColumnHeaders(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetQBColumnHeadersByQBSportID(long lQBSportID, CString strColumns, CString strOrder);

protected:
    const char* TableName() const override { return "qb_column_headers"; }
    const char* Noun() const override { return "column header"; }
};
