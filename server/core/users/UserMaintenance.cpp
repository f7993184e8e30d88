/*
 * Reads a user with the user's rights for editing, and saves both rows in one transaction. Load
 * remembers the rows as read, and an edit in Save compares the stored rows with them before
 * writing, so Load must succeed before an edit can be saved. The same column tests choose what is
 * compared and what may be written, so a column outside them neither blocks a save nor is changed
 * by it. After a successful edit the written rows become the new basis for comparison, and the
 * same editor can save again.
 */
#include "server/core/users/UserMaintenance.h"

#include <cstring>

#include "desktop/core/TransactionWork.h"
#include "util/DialogModes.h"

namespace {

// The user's columns that the dialog writes (the password only when one is
// typed), and the rights' (every flag).
bool UserColumn(const char* pszColumn, bool bPassword) {
    for (const char* column : {"user_name", "last_name", "first_name", "quorbell"})
        if (std::strcmp(column, pszColumn) == 0) return true;
    return bPassword && std::strcmp(pszColumn, "password") == 0;
}
// The link to the user is left out because Save sets it itself; it is not something the dialog
// edits.
bool RightsColumn(const char* pszColumn) { return std::strcmp(pszColumn, "desktop_user_id") != 0; }

}  // namespace

bool CUserMaintenance::IsEdit() const { return m_nEditMode == VK_MODE_EDIT; }

CUserMaintenance::LoadResult CUserMaintenance::Load(Values& values, long& lOptionsID, CString& strUserName,
                                                    CString& strMessage) {
    // The outputs are cleared before the mode is tested, so add mode and each failure return empty
    // values and the id -1, not those of an earlier user.
    values = Values();
    lOptionsID = -1;
    strUserName.Empty();
    if (!IsEdit()) return New;
    try {
        CDesktopUsers users;
        const int n = users.GetDesktopUserByID(m_lUserID, "", "");
        if (n < 0) {
            strMessage = users.GetLastError();
            return Failed;
        }
        if (n == 0) {
            strMessage = "Desktop user not found.";
            return NotFound;
        }
        CQBDesktopUserOptions options;
        const int nRights = options.ListQBDesktopUserOptionsInAddedOrder(m_lUserID);
        if (nRights < 0) {
            strMessage = options.GetLastError();
            return Failed;
        }
        if (nRights == 0) {
            strMessage = "Quorbell options not found for user id.";
            return NotFound;
        }
        const CDesktopUser* user = users.GetAt(0);
        values.userName = user->GetUserName();
        values.lastName = user->GetLastName();
        values.firstName = user->GetFirstName();
        values.rights = *options.GetAt(0);
        lOptionsID = values.rights.GetID();
        strUserName = values.userName;
        // Kept only when both rows were found; Save refuses an edit without them.
        m_loadedUser = *user;
        m_loadedRights = values.rights;
        return Loaded;
    } catch (CDBException* e) {
        strMessage = VkDatabaseErrorText(e);
        e->Delete();
        return Failed;
    }
}

bool CUserMaintenance::Save(const Values& values, long lOptionsID, long& lSavedID, CString& strError) {
    strError.Empty();
    m_bErrorFromDatabase = m_bRowGone = false;
    // Adding writes the password even when it is empty. Editing writes and compares it only when
    // one was typed.
    const bool bPassword = !IsEdit() || !values.password.IsEmpty();
    const bool bCompare = IsEdit() && m_loadedUser && m_loadedRights;
    // An edit compares with the rows Load read: without them the save could
    // not tell another user's change and is refused.
    if (IsEdit() && !bCompare) {
        strError = kNotLoadedText;
        return false;
    }
    CDesktopUser user;
    CQBDesktopUserOption rights = values.rights;
    long saved = -1;
    // A failure is the database's unless the values or a table refused.
    bool fromDatabase = true;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        fromDatabase = true;
        m_bRowGone = false;
        CDesktopUsers users(&db);
        // Taken afresh from the values, so that ids set in an earlier run of this body could not
        // carry over.
        rights = values.rights;
        if (IsEdit()) {
            // The stored row keeps its password and the other products'
            // flags unless the values change them.
            const auto userColumn = [bPassword](const char* c) { return UserColumn(c, bPassword); };
            CQBDesktopUserOptions stored(&db);
            // The user row is tested before the rights row, and the first one that differs ends
            // the save with its own text and flags.
            if (!users.StoredRowUnchanged(m_lUserID, *m_loadedUser, userColumn)) {
                strError = users.GetLastError();
                fromDatabase = users.IsLastErrorFromDatabase();
                m_bRowGone = users.IsLastErrorRowGone();
                return false;
            }
            if (!stored.StoredRowUnchanged(lOptionsID, *m_loadedRights, &RightsColumn)) {
                strError = stored.GetLastError();
                fromDatabase = stored.IsLastErrorFromDatabase();
                m_bRowGone = stored.IsLastErrorRowGone();
                return false;
            }
            // Starts from the row just read by the test above, not from an empty user, so the
            // columns that the dialog does not set keep their stored values.
            user = *users.GetAt(0);
            rights.SetID(lOptionsID);
            rights.SetDesktopUserID(m_lUserID);
        } else {
            // A new user has no id yet, so both ids are -1 until AddWithOptions stores the pair.
            rights.SetID(-1);
            rights.SetDesktopUserID(-1);
        }
        user.SetUserName(values.userName);
        user.SetLastName(values.lastName);
        user.SetFirstName(values.firstName);
        if (bPassword) user.SetPassword(values.password);
        user.SetQuorbell(true);
        if (IsEdit()) {
            // The columns whose controls the user left as they were stay
            // as stored.
            const auto keep = [](const std::function<bool(const char*)>& kept, const char* c) {
                return kept && kept(c);
            };
            // A column is written when the dialog owns it and its control was changed. If keepUser
            // answers true for "last_name", that column is left out while "first_name" can still
            // be written. An empty keep function holds nothing back, so each column of the dialog
            // is written.
            if (!users.UpdateWithOptions(
                    &user, &rights,
                    [&](const char* c) { return UserColumn(c, bPassword) && !keep(values.keepUser, c); },
                    [&](const char* c) { return RightsColumn(c) && !keep(values.keepRights, c); },
                    &*m_loadedRights)) {
                strError = users.GetLastError();
                fromDatabase = users.IsLastErrorFromDatabase();
                return false;
            }
            saved = m_lUserID;
            return true;
        }
        saved = users.AddWithOptions(&user, &rights);
        if (saved > 0) return true;
        strError = users.GetLastError();
        fromDatabase = users.IsLastErrorFromDatabase();
        return false;
    });
    // A refusal by the values or a table clears fromDatabase above, and a success leaves the flag
    // false.
    m_bErrorFromDatabase = !ok && fromDatabase;
    if (!ok) return false;
    lSavedID = saved;
    // Without this, the editor's next save would compare with the rows from before this one and
    // take its own change for another user's.
    if (bCompare) {
        m_loadedUser = user;
        m_loadedRights = rights;
    }
    return true;
}

// Both names go through VkNameForm before the comparison without letter case, so " Anna " and
// "anna" are the same user.
bool CUserMaintenance::SameUserName(const CString& a, const CString& b) {
    return VkNameForm(a).CompareNoCase(VkNameForm(b)) == 0;
}
