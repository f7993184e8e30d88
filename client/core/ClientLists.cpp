/*
 * Fills the term and sport lists, pairing each name with its id: a loader empties the caller's
 * list, queries inside a try block, and hands back either the rows or false with an error text.
 */
#include "ClientLists.h"

#include "QBSports.h"
#include "Terms.h"

bool CClientLists::LoadTerms(std::vector<CIdEntry>& terms, CString& strError) {
    terms.clear();
    try {
        CTerms table;
        const int n = table.GetTermsByName("");
        // A negative count means the query failed and the table holds the reason; zero is a
        // success that leaves the list empty.
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) terms.push_back({table.GetAt(i)->GetTermName(), table.GetAt(i)->GetID()});
        return true;
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
}

bool CClientLists::LoadSports(long lTermID, std::vector<CIdEntry>& sports, CString& strError) {
    sports.clear();
    try {
        CQBSports table;
        const int n = table.GetQBSportsByTermID(lTermID, "id, sport_name", "");
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) sports.push_back({table.GetAt(i)->GetSportName(), table.GetAt(i)->GetID()});
        return true;
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
}

// Returns the first match: for ids 4, 9, 7, looking up 7 gives 2.
int CClientLists::IndexOfID(const std::vector<CIdEntry>& entries, long lID) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == lID) return static_cast<int>(i);
    return -1;
}
