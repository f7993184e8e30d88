// The desktop program's login: the shared login with the term and sport to
// work in. OK needs both chosen before the user is looked up, and a login
// fills the application state (user, rights, term and sport).
#pragma once

#include "desktop/ui/LoginDlg.h"

class CClientLoginDlg : public CLoginDlg {
    Q_OBJECT
public:
    explicit CClientLoginDlg(QWidget* parent = nullptr);

public slots:
    void OnSelchangeTerm();

protected:
    bool CheckChoices() override;
    void OnLoggedIn() override;
};
