#include "ClientLists.h"

#include "ClientTransaction.h"
#include "QBLeagues.h"
#include "QBSports.h"
#include "Terms.h"

bool CClientLists::LoadTerms(std::vector<CIdEntry>& terms, CString& strError) {
    terms.clear();
    return VkRunGuarded(strError, [&] {
        CTerms table;
        const int n = table.GetTermsByName("");
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) terms.push_back({table.GetAt(i)->GetTermName(), table.GetAt(i)->GetID()});
        return true;
    });
}

bool CClientLists::LoadSports(long lTermID, std::vector<CIdEntry>& sports, CString& strError) {
    sports.clear();
    return VkRunGuarded(strError, [&] {
        CQBSports table;
        const int n = table.GetQBSportsByTermID(lTermID, "id, sport_name", "");
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) sports.push_back({table.GetAt(i)->GetSportName(), table.GetAt(i)->GetID()});
        return true;
    });
}

bool CClientLists::LoadLeagues(long lSportID, std::vector<CIdEntry>& leagues, CString& strError,
                               CDatabase* pDatabase) {
    leagues.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CQBLeagues tops(pDatabase);
        if (tops.GetTopQBLeaguesByQBSportID(lSportID, "id, league_name", "") < 0) {
            strError = tops.GetLastError();
            return false;
        }
        CQBLeagues subs(tops.GetDatabase());
        for (int i = 0; i < tops.GetSize(); ++i) {
            const CQBLeague* top = tops.GetAt(i);
            leagues.push_back({top->GetLeagueName(), top->GetID()});
            if (subs.ListSubQBLeagues(top->GetID()) < 0) {
                strError = subs.GetLastError();
                return false;
            }
            for (int j = 0; j < subs.GetSize(); ++j)
                leagues.push_back({CString::Sprintf("%s :: %s", top->GetLeagueName(), subs.GetAt(j)->GetLeagueName()),
                                   subs.GetAt(j)->GetID()});
        }
        return true;
    });
    if (!ok) leagues.clear();
    return ok;
}

int CClientLists::IndexOfID(const std::vector<CIdEntry>& entries, long lID) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == lID) return static_cast<int>(i);
    return -1;
}
