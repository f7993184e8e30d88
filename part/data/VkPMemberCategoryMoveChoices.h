// Where the members of an organization's own category may go when the
// organization gives it up: the member database's categories (but the one
// given up) and, below the chosen one, its sub-categories and "<none>".
// The member database keys both by name, so the entries' ids are only
// their places in the lists: read the chosen names (the dialog's texts),
// and take the sub-category's only when its id is above 0.
#pragma once

#include <vector>

#include "platform/Odbc.h"
#include "part/data/PickOneChoices.h"

class CVkPMemberCategoryMoveChoices : public CPickOneChoices {
public:
    CVkPMemberCategoryMoveChoices(CDatabase* pMemberDatabase, int nDatabaseType, const CString& strGivenUp)
        : m_pDatabase(pMemberDatabase), m_nDatabaseType(nDatabaseType), m_strGivenUp(strGivenUp) {}

    bool Primary(std::vector<CPickOneEntry>& entries) override;
    bool HasSecondary() const override { return true; }
    bool Secondary(long lPrimaryID, std::vector<CPickOneEntry>& entries) override;
    bool AddNone() const override { return true; }
    CString GetLastError() const override { return m_strLastError; }

    // The sub-category that receives the members: the chosen text, or none
    // for "<none>" or an empty list.
    static CString ReceivingSubCategory(long lSecondaryID, const CString& strSecondary) {
        return lSecondaryID > 0 ? strSecondary : CString();
    }

private:
    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    CString m_strGivenUp;
    std::vector<CString> m_categories;
    CString m_strLastError;
};
