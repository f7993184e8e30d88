/*
 * Fills id-and-text lists from database tables for selection controls, and finds an entry again by
 * its row id. The flat lists hand VkLoadIdEntries two lambdas: one runs the query, the other turns
 * a loaded row into an entry. The league list nests one query inside another, so it repeats that
 * helper's clear, guarded run and clear on failure by itself. The ids in one list feed the next
 * load, from term to sport to league to teams or divisions.
 */
#include "desktop/core/ChoiceLists.h"

#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "data/Terms.h"

bool CChoiceLists::LoadTerms(std::vector<CIdEntry>& terms, CString& strError) {
    return VkLoadIdEntries<CTerms>(
        terms, strError, [](CTerms& t) { return t.GetTermsByName(""); },
        [](const CTerm& row) { return CIdEntry{row.GetTermName(), row.GetID()}; });
}

bool CChoiceLists::LoadSports(long lTermID, std::vector<CIdEntry>& sports, CString& strError) {
    // The entry lambda reads only the two columns selected here; a further field used there has to
    // be added to this column list too.
    return VkLoadIdEntries<CQBSports>(
        sports, strError, [&](CQBSports& t) { return t.GetQBSportsByTermID(lTermID, "id, sport_name", ""); },
        [](const CQBSport& row) { return CIdEntry{row.GetSportName(), row.GetID()}; });
}

bool CChoiceLists::LoadLeagues(long lSportID, std::vector<CIdEntry>& leagues, CString& strError,
                               CDatabase* pDatabase) {
    leagues.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CQBLeagues tops(pDatabase);
        if (tops.GetTopQBLeaguesByQBSportID(lSportID, "id, league_name", "") < 0) {
            strError = tops.GetLastError();
            return false;
        }
        // A second table on the same connection, because tops is still being walked while subs is
        // loaded again for each top league.
        CQBLeagues subs(tops.GetDatabase());
        for (int i = 0; i < tops.GetSize(); ++i) {
            const CQBLeague* top = tops.GetAt(i);
            // A top league "Men" with id 4 and a sub-league "A" with id 9 give "Men" (4), then
            // "Men :: A" (9).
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
    // A failure can come after some leagues were added, and the caller must not see half a list.
    if (!ok) leagues.clear();
    return ok;
}

bool CChoiceLists::LoadDaysOfPlay(long lSportID, std::vector<CIdEntry>& days, CString& strError) {
    return VkLoadIdEntries<CQBDayOfPlays>(
        days, strError, [&](CQBDayOfPlays& t) { return t.GetQBDayOfPlaysByQBSportID(lSportID, "id, dop_name", ""); },
        [](const CQBDayOfPlay& row) { return CIdEntry{row.GetDOPName(), row.GetID()}; });
}

bool CChoiceLists::LoadDivisionsOfLeague(long lLeagueID, std::vector<CIdEntry>& divisions, CString& strError) {
    return VkLoadIdEntries<CQBDivisions>(
        divisions, strError,
        [&](CQBDivisions& t) {
            return t.ListQBDivisionsOfLeague(lLeagueID, std::nullopt, "id, division_name", false, true);
        },
        [](const CQBDivision& row) { return CIdEntry{row.GetDivisionName(), row.GetID()}; });
}

bool CChoiceLists::LoadTeams(long lSportID, long lLeagueID, std::vector<CIdEntry>& teams, CString& strError) {
    return VkLoadIdEntries<CQBTeams>(
        teams, strError,
        [&](CQBTeams& t) {
            // A league id above 0 decides alone and the sport is not looked at; 0 or a negative id
            // falls back to the sport.
            return lLeagueID > 0 ? t.ListQBTeamsOfLeagueByName(lLeagueID) : t.ListQBTeamsOfSportByName(lSportID);
        },
        [](const CQBTeam& row) { return CIdEntry{row.GetTeamName(), row.GetID()}; });
}

// The first match wins. With ids 0, 7, 9 a search for 9 gives 2 and a search for 8 gives -1, so
// test the result before using it as an index.
int CChoiceLists::IndexOfID(const std::vector<CIdEntry>& entries, long lID) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == lID) return static_cast<int>(i);
    return -1;
}
