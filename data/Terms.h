// Terms (seasons) of the recreation programme. Shared with the sibling
// products; this program only reads them (the administration program keeps
// them).
#pragma once

#include "VkTable.h"

class CTerm : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, term_name, TermName, "")
public:
    static const CVkColumns<CTerm>& Columns();
};

class CTerms : public CVkReadOnlyTable<CTerm> {
public:
    explicit CTerms(CDatabase* pDatabase = nullptr) : CVkReadOnlyTable(pDatabase) {}

    // The term with that id (none for 0, the value of an empty option).
    int GetTermByID(long lID, CString strColumns, CString strOrder);

protected:
    const char* TableName() const override { return "terms"; }
    const char* Noun() const override { return "term"; }
};
