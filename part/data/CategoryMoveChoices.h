// Where the members of a category that is being deleted may go: the top
// categories and, below the chosen one, its sub-categories, never the
// category being deleted nor (for a top category) its sub-categories.
#pragma once

#include "platform/Odbc.h"
#include "part/data/PickOneChoices.h"

class CCategoryMoveChoices : public CPickOneChoices {
public:
    // pDatabase may be null: each list is then read on a connection of its
    // own.
    CCategoryMoveChoices(CDatabase* pDatabase, long lDeletedID) : m_pDatabase(pDatabase), m_lDeletedID(lDeletedID) {}

    bool Primary(std::vector<CPickOneEntry>& entries) override;
    bool HasSecondary() const override { return true; }
    bool Secondary(long lPrimaryID, std::vector<CPickOneEntry>& entries) override;
    bool AddNone() const override { return true; }
    CString GetLastError() const override { return m_strLastError; }

    // The category that receives the members after the dialog's OK: the
    // sub-category when one was chosen (id above 0), else the top category.
    static long Receiving(long lPrimaryID, long lSecondaryID) { return lSecondaryID > 0 ? lSecondaryID : lPrimaryID; }

private:
    bool Children(long lParentID, std::vector<CPickOneEntry>& entries);

    CDatabase* m_pDatabase;
    long m_lDeletedID;
    CString m_strLastError;
};
