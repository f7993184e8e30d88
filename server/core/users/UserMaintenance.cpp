#include "server/core/users/UserMaintenance.h"

#include "util/DialogModes.h"

bool CUserMaintenance::IsEdit() const { return m_nEditMode == VK_MODE_EDIT; }

CUserMaintenance::LoadResult CUserMaintenance::Load(Values& values, long& lOptionsID, CString& strUserName,
                                                    CString& strMessage) const {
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
        return Loaded;
    } catch (CDBException* e) {
        strMessage = VkDatabaseErrorText(e);
        e->Delete();
        return Failed;
    }
}

bool CUserMaintenance::Save(const Values& values, long lOptionsID, long& lSavedID, CString& strError) const {
    try {
        CDesktopUsers users;
        CDesktopUser user;
        CQBDesktopUserOption rights = values.rights;
        if (IsEdit()) {
            // The stored row keeps its password and the other products'
            // flags unless the values change them.
            const int n = users.GetDesktopUserByID(m_lUserID, "", "");
            if (n < 0) {
                strError = users.GetLastError();
                return false;
            }
            if (n == 0) {
                strError = "Invalid desktop user id.\r\n";
                return false;
            }
            user = *users.GetAt(0);
            rights.SetID(lOptionsID);
            rights.SetDesktopUserID(m_lUserID);
        } else {
            rights.SetID(-1);
            rights.SetDesktopUserID(-1);
        }
        user.SetUserName(values.userName);
        user.SetLastName(values.lastName);
        user.SetFirstName(values.firstName);
        if (!IsEdit() || !values.password.IsEmpty()) user.SetPassword(values.password);
        user.SetQuorbell(true);
        if (IsEdit()) {
            if (!users.UpdateWithOptions(&user, &rights)) {
                strError = users.GetLastError();
                return false;
            }
            lSavedID = m_lUserID;
        } else {
            const long id = users.AddWithOptions(&user, &rights);
            if (id <= 0) {
                strError = users.GetLastError();
                return false;
            }
            lSavedID = id;
        }
        return true;
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
}

bool CUserMaintenance::SameUserName(const CString& a, const CString& b) {
    return VkNameForm(a).CompareNoCase(VkNameForm(b)) == 0;
}
