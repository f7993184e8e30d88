// The administration program's login: the shared login, open to users whose
// rights grant admin only (anyone else gets the balloon of a wrong
// password). A login leaves the user's name and rights in the program's
// state.
#pragma once

#include "desktop/ui/LoginDlg.h"

class CServerLoginDlg : public CLoginDlg {
    Q_OBJECT
public:
    using CLoginDlg::CLoginDlg;

protected:
    bool Authenticate(const CString& strUserID, const CString& strPassword, CDesktopUser& user,
                      CQBDesktopUserOption& rights) override;
    void OnLoggedIn() override;
};
