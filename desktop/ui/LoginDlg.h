// The login before a desktop program's main window: user ID and password
// (the desktop program adds its term and sport rows). OK looks the user up;
// a user whose rights ask for it must first change the password, and the
// change cannot be skipped: Cancel there leaves the user at this dialog,
// logged out. After OK, m_user and m_rights hold the user and the rights.
// Each program's variant is a subclass: what it checks before the look-up,
// the look-up itself and what it keeps of a login.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "data/DesktopUsers.h"
#include "data/QBDesktopUserOptions.h"

namespace Ui {
class CLoginDlg;
}
class QComboBox;
class QLineEdit;

class CLoginDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLoginDlg(QWidget* parent = nullptr);
    ~CLoginDlg() override;

    // The logged-in user and rights (after OK).
    CDesktopUser m_user;
    CQBDesktopUserOption m_rights;

    // The controls (tests drive them). Term and sport are hidden unless
    // the program's variant shows them.
    QLineEdit* UserIDEdit() const;
    QLineEdit* PasswordEdit() const;
    QComboBox* TermCombo() const;
    QComboBox* SportCombo() const;

public slots:
    void OnOK();

protected:
    void ShowTermAndSport();
    // Checks of the program's own rows before the user is looked up; false
    // keeps the dialog open (the check has said why).
    virtual bool CheckChoices() { return true; }
    // Finds the user: anyone with this product's access flag.
    virtual bool Authenticate(const CString& strUserID, const CString& strPassword, CDesktopUser& user,
                              CQBDesktopUserOption& rights);
    // The login succeeded (a forced change is stored): m_user and m_rights
    // are filled and the dialog is about to close.
    virtual void OnLoggedIn() {}

private:
    std::unique_ptr<Ui::CLoginDlg> m_ui;
};
