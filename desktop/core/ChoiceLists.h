// The term and sport choices of the login, the toolbar and the report
// panes of both desktop programs. Every entry carries its own row id, so a
// window never works an id out from a position in its list.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "desktop/core/TransactionWork.h"

struct CIdEntry {
    // The entry a report pane's list puts first (id 0) for "every one".
    static constexpr const char* kAll = " <All>";

    CString text;
    long id = -1;
    bool operator==(const CIdEntry& o) const { return text == o.text && id == o.id; }
};

class CChoiceLists {
public:
    // Every term in ascending name order. False (and an empty list) when the
    // database could not be read; the reason is in strError.
    static bool LoadTerms(std::vector<CIdEntry>& terms, CString& strError);
    // The term's sports in ascending name order.
    static bool LoadSports(long lTermID, std::vector<CIdEntry>& sports, CString& strError);
    // The sport's top leagues in ascending name order, each followed by its
    // sub-leagues as "league :: sub-league"; read on the connection given,
    // else on one of their own.
    static bool LoadLeagues(long lSportID, std::vector<CIdEntry>& leagues, CString& strError,
                            CDatabase* pDatabase = nullptr);
    // The sport's days of play, as the database gives them.
    static bool LoadDaysOfPlay(long lSportID, std::vector<CIdEntry>& days, CString& strError);
    // The divisions of the league and of its sub-leagues.
    static bool LoadDivisionsOfLeague(long lLeagueID, std::vector<CIdEntry>& divisions, CString& strError);
    // The teams of the league and of its sub-leagues by name; with lLeagueID
    // 0 the division teams of the sport.
    static bool LoadTeams(long lSportID, long lLeagueID, std::vector<CIdEntry>& teams, CString& strError);
    // The index of the entry with that id, -1 when there is none.
    static int IndexOfID(const std::vector<CIdEntry>& entries, long lID);
};

// Fills a list from a table object of its own: select(table) loads the rows
// (their number, or -1), entry(row) makes the entry of a loaded row. False
// with the table's text (or the database's), the list then empty.
template <class Table, class Select, class Entry>
bool VkLoadIdEntries(std::vector<CIdEntry>& entries, CString& strError, Select select, Entry entry) {
    entries.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        Table table;
        const int n = select(table);
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) entries.push_back(entry(*table.GetAt(i)));
        return true;
    });
    if (!ok) entries.clear();
    return ok;
}
