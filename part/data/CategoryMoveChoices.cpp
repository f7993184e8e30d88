#include "part/data/CategoryMoveChoices.h"

#include "data/Categories.h"

bool CCategoryMoveChoices::Children(long lParentID, std::vector<CPickOneEntry>& entries) {
    entries.clear();
    CCategories categories(m_pDatabase);
    const int n = categories.GetCategoriesByParentID(lParentID, "id, category_name", "");
    if (n < 0) {
        m_strLastError = categories.GetLastError();
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const CCategory* c = categories.GetAt(i);
        if (c->GetID() != m_lDeletedID) entries.push_back({c->GetID(), c->GetCategoryName()});
    }
    return true;
}

bool CCategoryMoveChoices::Primary(std::vector<CPickOneEntry>& entries) { return Children(-1, entries); }

bool CCategoryMoveChoices::Secondary(long lPrimaryID, std::vector<CPickOneEntry>& entries) {
    // The sub-categories of the category being deleted go with it; it is
    // never a primary entry, so lPrimaryID is never its id.
    if (lPrimaryID < 1 || lPrimaryID == m_lDeletedID) {
        entries.clear();
        return true;
    }
    return Children(lPrimaryID, entries);
}
