/*
 * Fills the two lists of a pick-one dialog from the member database. Primary must run before
 * Secondary: it keeps the names it listed in m_categories, and Secondary turns the id it is given
 * back into a name by its place there.
 */
#include "part/data/VkPMemberCategoryMoveChoices.h"

#include "part/data/VkPMemberCategories.h"
#include "part/data/VkPMemberSubCategories.h"

bool CVkPMemberCategoryMoveChoices::Primary(std::vector<CPickOneEntry>& entries) {
    entries.clear();
    m_categories.clear();
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    const int n = categories.SelectOrdered();
    if (n < 0) {
        m_strLastError = categories.GetLastError();
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const CString name = categories.GetAt(i)->GetCategory();
        if (name.CompareNoCase(m_strGivenUp) == 0) continue;
        m_categories.push_back(name);
        // The name is stored first, so the size is already its id: the first one kept gets 1, and
        // the skipped category leaves no gap.
        entries.push_back({long(m_categories.size()), name});
    }
    return true;
}

bool CVkPMemberCategoryMoveChoices::Secondary(long lPrimaryID, std::vector<CPickOneEntry>& entries) {
    entries.clear();
    // Id 3 reads m_categories[2]. An id outside the list gives an empty list and true, not an
    // error.
    if (lPrimaryID < 1 || lPrimaryID > long(m_categories.size())) return true;
    CVkPMemberSubCategories subs(m_pDatabase, m_nDatabaseType);
    const int n = subs.SelectOfCategory(m_categories[size_t(lPrimaryID - 1)]);
    if (n < 0) {
        m_strLastError = subs.GetLastError();
        return false;
    }
    for (int i = 0; i < n; ++i) entries.push_back({long(i + 1), subs.GetAt(i)->GetSubCategory()});
    return true;
}
