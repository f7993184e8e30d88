/*
 * Verifies logins and replaces passwords, with results handed back through reference parameters. A
 * login looks up the user first and then the rights row by that user's id; the administrator login
 * runs the same path and adds one test on the rights. A password change compares against the user
 * and rights objects its caller passes in, so these must still hold what was read at the login.
 * The dialog's checks touch no stored data beyond the user object.
 */
#include "desktop/core/LoginLogic.h"

#include <cstring>

#include "desktop/core/TransactionWork.h"

bool CLoginLogic::Authenticate(const CString& strUserID, const CString& strPassword, CDesktopUser& user,
                               CQBDesktopUserOption& rights) {
    CString strName = strUserID;
    strName.Trim();
    try {
        CDesktopUsers users;
        if (!users.GetDesktopUserByUserNameAndPassword(strName, strPassword)) return false;
        CDesktopUser found = *users.GetAt(0);
        CQBDesktopUserOptions options;
        // A zero or negative count is refused here, so GetAt(0) below has a row to read.
        if (options.GetQBDesktopUserOptionByDesktopUserID(found.GetID(), "", "") <= 0) return false;
        // The outputs are assigned only after both lookups succeeded, so a missing rights row
        // leaves the caller's user untouched.
        user = found;
        rights = *options.GetAt(0);
        return true;
    } catch (CDBException* e) {
        e->Delete();
        return false;
    }
}

bool CLoginLogic::AuthenticateAdministrator(const CString& strUserID, const CString& strPassword, CDesktopUser& user,
                                            CQBDesktopUserOption& rights) {
    CDesktopUser found;
    CQBDesktopUserOption foundRights;
    // The short circuit matters: foundRights is read only once Authenticate has filled it.
    if (!Authenticate(strUserID, strPassword, found, foundRights) || !foundRights.GetAdmin()) return false;
    user = found;
    rights = foundRights;
    return true;
}

bool CLoginLogic::StoreChangedPassword(CDesktopUser& user, CQBDesktopUserOption& rights,
                                       const CString& strNewPassword, CString& strError) {
    // The changes go into copies because user and rights are still needed as the old values that
    // UpdateUnchanged compares with the stored rows.
    CDesktopUser newUser = user;
    CQBDesktopUserOption newRights = rights;
    newUser.SetPassword(strNewPassword);
    if (newUser.GetPassword().IsEmpty()) {
        strError = "The new password could not be stored.";
        return false;
    }
    newRights.SetChange(false);
    const auto password = [](const char* c) { return std::strcmp(c, "password") == 0; };
    const auto change = [](const char* c) { return std::strcmp(c, "change") == 0; };
    CDesktopUser storedUser;
    CQBDesktopUserOption storedRights;
    // The password first, the flag second: a user is never freed of the
    // change while the old password stays. Each is written alone, over the
    // value read at the login: whatever else an administrator changed
    // meanwhile stays, and is what the session holds.
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        CDesktopUsers users(&db);
        CQBDesktopUserOptions options(&db);
        if (!users.UpdateUnchanged(&newUser, user, password)) {
            strError = users.GetLastError();
            return false;
        }
        if (!options.UpdateUnchanged(&newRights, rights, change)) {
            strError = options.GetLastError();
            return false;
        }
        // Read back on the transaction's own connection, so the rows include the two updates
        // before they are committed. Any count but 1 fails the work.
        if (users.GetDesktopUserByID(user.GetID(), "", "") != 1) {
            strError = users.GetLastError();
            return false;
        }
        if (options.SelectByID(rights.GetID()) != 1) {
            strError = options.GetLastError();
            return false;
        }
        storedUser = *users.GetAt(0);
        storedRights = *options.GetAt(0);
        return true;
    });
    // The work returning true is not yet success, as the commit can still fail; the caller's
    // objects therefore change only here.
    if (ok) {
        user = storedUser;
        rights = storedRights;
    }
    return ok;
}

CPasswordChangeCheck::Result CPasswordChangeCheck::Check(const CDesktopUser& user, const CString& strOld,
                                                         const CString& strNew, const CString& strReenter) {
    if (strOld.IsEmpty()) return {Old, "Please enter the old password."};
    if (strNew.IsEmpty()) return {New, "Please enter a new password."};
    // This comes before the re-entry test: old "abc", new "abc", re-entered "x" reports the New
    // field, not Reenter.
    if (strNew == strOld) return {New, "New passwords must differ from Old Password."};
    if (strNew != strReenter) return {Reenter, "New passwords do not match."};
    if (!user.CheckPassword(strOld)) return {Old, "Old Password is invalid."};
    return {};
}
