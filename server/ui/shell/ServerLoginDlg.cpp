#include "server/ui/shell/ServerLoginDlg.h"

#include "desktop/core/LoginLogic.h"
#include "server/core/shell/ServerState.h"

bool CServerLoginDlg::Authenticate(const CString& strUserID, const CString& strPassword, CDesktopUser& user,
                                   CQBDesktopUserOption& rights) {
    return CLoginLogic::AuthenticateAdministrator(strUserID, strPassword, user, rights);
}

void CServerLoginDlg::OnLoggedIn() {
    // The name as stored, so that the lists of users compare it as they
    // show it.
    g_strCurrentUser = m_user.GetUserName();
    g_CurrentRights = m_rights;
}
