/*
 * Gives the titles pane its list, add and delete, each on a table object that lives for one call.
 * The error is copied out before that object goes, and only on failure, so it is meaningful only
 * right after a call that returned false.
 */
#include "part/data/VkPMemberTitleList.h"

#include "part/data/VkPMemberTitles.h"

bool CVkPMemberTitleList::Load(std::vector<CVkPMemberTitleEntry>& titles) {
    titles.clear();
    CVkPMemberTitles table(m_pDatabase, m_nDatabaseType);
    if (table.SelectOrdered() < 0) {
        m_strLastError = table.GetLastError();
        m_bErrorFromDatabase = true;
        return false;
    }
    for (int i = 0; i < table.GetSize(); ++i) titles.push_back({table.GetAt(i)->GetID(), table.GetAt(i)->GetTitle()});
    return true;
}

bool CVkPMemberTitleList::Add(const CString& strTitle, CVkPMemberTitleEntry& added) {
    CVkPMemberTitles table(m_pDatabase, m_nDatabaseType);
    CString stored;
    const long id = table.AddTitle(strTitle, &stored);
    if (id < 0) {
        // Here a failure may also be a refused title, so the table is asked which kind it was.
        m_strLastError = table.GetLastError();
        m_bErrorFromDatabase = table.IsLastErrorFromDatabase();
        return false;
    }
    added = {id, stored};
    return true;
}

bool CVkPMemberTitleList::Delete(long lTitleID) {
    CVkPMemberTitles table(m_pDatabase, m_nDatabaseType);
    if (!table.DeleteByID(lTitleID)) {
        m_strLastError = table.GetLastError();
        m_bErrorFromDatabase = true;
        return false;
    }
    return true;
}
