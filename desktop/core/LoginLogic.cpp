#include "desktop/core/LoginLogic.h"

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
        if (options.GetQBDesktopUserOptionByDesktopUserID(found.GetID(), "", "") <= 0) return false;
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
    if (!Authenticate(strUserID, strPassword, found, foundRights) || !foundRights.GetAdmin()) return false;
    user = found;
    rights = foundRights;
    return true;
}

bool CLoginLogic::StoreChangedPassword(CDesktopUser& user, CQBDesktopUserOption& rights,
                                       const CString& strNewPassword, CString& strError) {
    CDesktopUser newUser = user;
    CQBDesktopUserOption newRights = rights;
    newUser.SetPassword(strNewPassword);
    if (newUser.GetPassword().IsEmpty()) {
        strError = "The new password could not be stored.";
        return false;
    }
    newRights.SetChange(false);
    // The password first, the flag second: a user is never freed of the
    // change while the old password stays.
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        CDesktopUsers users(&db);
        CQBDesktopUserOptions options(&db);
        if (!users.Update(&newUser)) {
            strError = users.GetLastError();
            return false;
        }
        if (!options.Update(&newRights)) {
            strError = options.GetLastError();
            return false;
        }
        return true;
    });
    if (ok) {
        user = newUser;
        rights = newRights;
    }
    return ok;
}

CPasswordChangeCheck::Result CPasswordChangeCheck::Check(const CDesktopUser& user, const CString& strOld,
                                                         const CString& strNew, const CString& strReenter) {
    if (strOld.IsEmpty()) return {Old, "Please enter the old password."};
    if (strNew.IsEmpty()) return {New, "Please enter a new password."};
    if (strNew == strOld) return {New, "New passwords must differ from Old Password."};
    if (strNew != strReenter) return {Reenter, "New passwords do not match."};
    if (!user.CheckPassword(strOld)) return {Old, "Old Password is invalid."};
    return {};
}
