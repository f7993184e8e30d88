/*
 * Reads a sport's leagues into a two-level tree and writes each add, rename and delete straight to
 * the database. Reads go through WithLeagues and changes through ChangeLeagues, which also marks
 * the sport changed inside the same transaction. The object holds just the sport's id and the
 * mode, so a caller sees its change in the tree by calling Load again. New names are checked
 * against the tree the caller passes in, before a transaction is opened. A failed read or change
 * leaves its text in strError.
 */
#include "client/core/setup/LeaguesLogic.h"

#include <algorithm>
#include <functional>

#include "desktop/core/TransactionWork.h"
#include "platform/Notice.h"
#include "data/QBLeagues.h"
#include "data/QBSports.h"
#include "dbcore/VkTable.h"

namespace {

// Runs work on a leagues object of its own connection; a connection that
// cannot be opened gives false with the database's text.
bool WithLeagues(CString& strError, const std::function<bool(CQBLeagues&)>& work) {
    try {
        CQBLeagues leagues;
        // The work runs inside the try as well, so a database exception from one of its queries
        // becomes text in strError just like a failed open.
        return work(leagues);
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
}

// Runs a change of the sport's leagues on a connection of its own and marks
// the sport changed, as one transaction.
bool ChangeLeagues(long lSportID, CString& strError, const std::function<bool(CQBLeagues&)>& work) {
    return VkRunInTransaction(strError, [&](CDatabase& db) {
        CQBLeagues leagues(&db);
        // The mark is attempted only after the work succeeded, so the table's error text is not
        // overwritten by it. Both use db, so a mark that fails takes the league change back with
        // it.
        return work(leagues) && QBMarkSportsChanged(db, QBChangeOf::Sport, lSportID, strError);
    });
}

bool Listed(const std::vector<CLeagueItem>& items, const CString& strName) {
    return std::any_of(items.begin(), items.end(), [&](const CLeagueItem& i) { return i.name == strName; });
}

}  // namespace

// Sub-leagues have no rights of their own: each pair of buttons follows one right, and both resets
// follow the right to delete.
CLeaguesButtons CLeaguesLogic::Buttons(const CQBDesktopUserOption& rights, long nMode) {
    CLeaguesButtons b;
    b.addLeague = b.addSub = rights.GetAddLeague();
    b.editLeague = b.editSub = rights.GetEditLeague();
    b.deleteLeague = b.deleteSub = b.resetSubs = b.reset = rights.GetDeleteLeague();
    if (nMode == VK_MODE_NEW_SEASON) {
        b.closeText = "Next >>";
        b.editShown = false;
    }
    return b;
}

// The list is emptied first and filled in two passes. When a later query fails it keeps what was
// read so far, so the contents count only after a true result.
bool CLeaguesLogic::Load(std::vector<CLeagueTreeItem>& leagues, CString& strError) const {
    leagues.clear();
    return WithLeagues(strError, [&](CQBLeagues& table) {
        const int n = table.GetTopQBLeaguesByQBSportID(m_lSportID, "", "");
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        // The top leagues are copied out completely before the next loop, because
        // GetQBLeaguesByParentID below refills the same table object and their rows would be gone.
        for (int i = 0; i < n; ++i) {
            CLeagueTreeItem top;
            top.id = table.GetAt(i)->GetID();
            top.name = table.GetAt(i)->GetLeagueName();
            leagues.push_back(top);
        }
        for (CLeagueTreeItem& top : leagues) {
            const int subs = table.GetQBLeaguesByParentID(top.id, "", "");
            if (subs < 0) {
                strError = table.GetLastError();
                return false;
            }
            for (int i = 0; i < subs; ++i) top.subs.push_back({table.GetAt(i)->GetID(), table.GetAt(i)->GetLeagueName()});
        }
        return true;
    });
}

CString CLeaguesLogic::DeleteLeagueQuestion(const CString& strName) {
    return CString::Sprintf(
        "Are you sure you want to delete the league '%s'\n\nWARNING: This will remove all Divisions, Teams, and "
        "Games for this league.",
        strName);
}

CString CLeaguesLogic::DeleteSubQuestion(const CString& strName) {
    return CString::Sprintf(
        "Are you sure you want to delete the sub league '%s'\n\nWARNING: This will remove all Divisions, Teams, "
        "and Games for this sub league.",
        strName);
}

CString CLeaguesLogic::ResetQuestion() {
    return CString("Are you sure you want to delete all leagues\n\n") +
           "WARNING: This will remove all Divisions, Teams, and Games for all leagues.";
}

CString CLeaguesLogic::ResetSubsQuestion() {
    return CString("Are you sure you want to delete sub leagues\n\n") +
           "WARNING: This will remove all Divisions, Teams, and Games for sub leagues.";
}

bool CLeaguesLogic::Confirm(const CString& strQuestion) const {
    if (m_nMode == VK_MODE_NEW_SEASON) return true;
    return MessageBox(nullptr, strQuestion, "Question", MB_YESNO | MB_ICONSTOP) == IDYES;
}

// The check covers the names in listed, that is, the tree as last loaded; whether the table takes
// the name is decided by Add.
long CLeaguesLogic::AddLeague(const CString& strName, const std::vector<CLeagueTreeItem>& listed,
                              CString& strError) const {
    if (std::any_of(listed.begin(), listed.end(), [&](const CLeagueTreeItem& l) { return l.name == strName; })) {
        strError = kLeagueExists;
        return -1;
    }
    long lID = -1;
    const bool ok = ChangeLeagues(m_lSportID, strError, [&](CQBLeagues& table) {
        CQBLeague league;
        league.SetQBSportID(m_lSportID);
        league.SetParentID(0);
        league.SetLeagueName(strName);
        lID = table.Add(&league);
        if (lID <= 0) strError = table.GetLastError();
        return lID > 0;
    });
    // The id alone proves nothing: when the add worked but marking the sport failed, lID is
    // positive although the transaction was undone. Only both together give an id the caller may
    // use.
    return ok && lID > 0 ? lID : -1;
}

// Only this league's own sub-leagues are compared, so the same name under another league passes
// the check.
long CLeaguesLogic::AddSub(const CLeagueTreeItem& league, const CString& strName, CString& strError) const {
    if (Listed(league.subs, strName)) {
        strError = kSubExists;
        return -1;
    }
    long lID = -1;
    const bool ok = ChangeLeagues(m_lSportID, strError, [&](CQBLeagues& table) {
        CQBLeague sub;
        sub.SetParentID(league.id);
        sub.SetQBSportID(m_lSportID);
        sub.SetLeagueName(strName);
        lID = table.Add(&sub);
        if (lID <= 0) strError = table.GetLastError();
        return lID > 0;
    });
    return ok && lID > 0 ? lID : -1;
}

// Unlike the adds, this compares with no listed names; the table's own answer decides, and its
// text is handed on.
bool CLeaguesLogic::Rename(long lID, const CString& strName, CString& strError, const CString* pShownName) const {
    return ChangeLeagues(m_lSportID, strError, [&](CQBLeagues& table) {
        if (table.RenameQBLeague(lID, strName, pShownName)) return true;
        strError = table.GetLastError();
        return false;
    });
}

bool CLeaguesLogic::Delete(long lID, CString& strError) const {
    return ChangeLeagues(m_lSportID, strError, [&](CQBLeagues& table) {
        if (table.Delete(lID)) return true;
        strError = table.GetLastError();
        return false;
    });
}

bool CLeaguesLogic::ResetSubs(long lLeagueID, CString& strError) const {
    return ChangeLeagues(m_lSportID, strError, [&](CQBLeagues& table) {
        // Success is judged by the table's error text, not by a return value: an empty text lets
        // ChangeLeagues go on to mark the sport, any other text undoes the deletes.
        table.DeleteQBLeaguesByParentID(lLeagueID);
        strError = table.GetLastError();
        return strError.IsEmpty();
    });
}

bool CLeaguesLogic::Reset(CString& strError) const {
    return ChangeLeagues(m_lSportID, strError, [&](CQBLeagues& table) {
        // The second argument is true in maintenance and false in New Season, where only the
        // league rows are left to remove.
        table.DeleteQBLeaguesByQBSportID(m_lSportID, m_nMode != VK_MODE_NEW_SEASON);
        strError = table.GetLastError();
        return strError.IsEmpty();
    });
}
