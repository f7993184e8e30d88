// Standings column headings of a sport, in the order of their index. A
// heading is a plain standings heading ("Wins"), a heading with the name a
// generic column shows for the sport ("Offense:Goals For"), or "Blank" for a
// spacer column. The administration program writes a sport's list whole;
// the other programs only read them.
#pragma once

#include "dbcore/VkTable.h"

class CQBColumnHeader : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(CString, header_name, HeaderName, "")
    // "index" is a reserved word: callers write it between the name markers,
    // also in their orders ("|s|index|e|").
    VK_COLUMN(int, index, Index, 0)
public:
    // "Invalid QB Sport ID." for a heading without its sport; else empty.
    CString Validate() const;
    static const CVkColumns<CQBColumnHeader>& Columns();
};

class CQBColumnHeaders : public CVkTable<CQBColumnHeader> {
public:
    explicit CQBColumnHeaders(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // An empty order means by index (the order of the columns).
    int GetQBColumnHeadersByQBSportID(long lQBSportID, CString strColumns, CString strOrder);

    // ---- administration
    // Adds one heading (the row keeps its id -1): the new id, or -1.
    using CVkTable::Add;
    // Every heading of the sport; false for a sport id below 1.
    bool DeleteQBColumnHeadersByQBSportID(long lQBSportID);
    // The sport's headings become the list given, positions 0, 1, 2, ... in
    // its order, in one transaction (the caller's, when one is open): on a
    // failure the sport keeps its earlier headings. Only what changed is
    // written: a heading still in the list keeps its row (its id), its
    // position moved when it moved; a new heading takes the row of one no
    // longer in the list, or a new row; the rows left over are deleted.
    // Replaces the loaded rows.
    bool ReplaceQBColumnHeaders(long lQBSportID, const CStringArray& headings);

protected:
    const char* TableName() const override { return "qb_column_headers"; }
    const char* Noun() const override { return "column headers"; }
};
