/*
 * Fills lists of name and ID pairs from the database tables for terms, sports, leagues, days of
 * play, divisions and teams. The loaders share one path: the output list is emptied, a query runs
 * inside VkRunGuarded, and its rows are appended in the order the table gives them. A negative
 * query result means failure, so the table's error text goes to strError and false is returned.
 * Zero rows is a success with an empty list.
 */
#include "ClientLists.h"

#include "ClientTransaction.h"
#include "QBDayOfPlays.h"
#include "QBDivisions.h"
#include "QBLeagues.h"
#include "QBSports.h"
#include "QBTeams.h"
#include "Terms.h"

bool CClientLists::LoadTerms(std::vector<CIdEntry>& terms, CString& strError) {
    terms.clear();
    // The lambda works on the caller's terms and strError by reference. A negative count is
    // reported here, while a thrown CDBException is turned into text by VkRunGuarded, so both
    // kinds of failure reach the caller as false with strError set.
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
        // The second table takes its database from the first, so that both queries run on the
        // connection the caller passed in pDatabase.
        CQBLeagues subs(tops.GetDatabase());
        for (int i = 0; i < tops.GetSize(); ++i) {
            const CQBLeague* top = tops.GetAt(i);
            leagues.push_back({top->GetLeagueName(), top->GetID()});
            if (subs.ListSubQBLeagues(top->GetID()) < 0) {
                strError = subs.GetLastError();
                return false;
            }
            // Sub-leagues follow directly after their top league and carry its name as a prefix,
            // but their own ID. A top league "East" with a sub-league "North" gives the two
            // entries "East" and "East :: North".
            for (int j = 0; j < subs.GetSize(); ++j)
                leagues.push_back({CString::Sprintf("%s :: %s", top->GetLeagueName(), subs.GetAt(j)->GetLeagueName()),
                                   subs.GetAt(j)->GetID()});
        }
        return true;
    });
    // Entries are already in the list when the sub-league query of a later top league fails;
    // clearing them keeps a caller from showing half a list.
    if (!ok) leagues.clear();
    return ok;
}

bool CClientLists::LoadDaysOfPlay(long lSportID, std::vector<CIdEntry>& days, CString& strError) {
    days.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CQBDayOfPlays table;
        const int n = table.GetQBDayOfPlaysByQBSportID(lSportID, "id, dop_name", "");
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) days.push_back({table.GetAt(i)->GetDOPName(), table.GetAt(i)->GetID()});
        return true;
    });
    if (!ok) days.clear();
    return ok;
}

bool CClientLists::LoadDivisionsOfLeague(long lLeagueID, std::vector<CIdEntry>& divisions, CString& strError) {
    divisions.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CQBDivisions table;
        const int n = table.ListQBDivisionsOfLeague(lLeagueID, std::nullopt, "id, division_name", false, true);
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i)
            divisions.push_back({table.GetAt(i)->GetDivisionName(), table.GetAt(i)->GetID()});
        return true;
    });
    if (!ok) divisions.clear();
    return ok;
}

bool CClientLists::LoadTeams(long lSportID, long lLeagueID, std::vector<CIdEntry>& teams, CString& strError) {
    teams.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CQBTeams table;
        // A positive league ID decides alone and lSportID is then ignored; zero or a negative one
        // lists the teams of the whole sport.
        const int n = lLeagueID > 0 ? table.ListQBTeamsOfLeagueByName(lLeagueID) : table.ListQBTeamsOfSportByName(lSportID);
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) teams.push_back({table.GetAt(i)->GetTeamName(), table.GetAt(i)->GetID()});
        return true;
    });
    if (!ok) teams.clear();
    return ok;
}

// Searches from the front, so the first of several entries with the same ID wins. The result is a
// zero-based position in the list, or -1 when the ID is absent or the list is empty; test for -1
// before indexing with it.
int CClientLists::IndexOfID(const std::vector<CIdEntry>& entries, long lID) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == lID) return static_cast<int>(i);
    return -1;
}
