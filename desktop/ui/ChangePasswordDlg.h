// The password change a user's rights can ask for at login. It stores
// nothing itself: after OK the caller stores m_strNew.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "data/DesktopUsers.h"

namespace Ui {
class CChangePasswordDlg;
}
class QLineEdit;

class CChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChangePasswordDlg(QWidget* parent = nullptr);
    ~CChangePasswordDlg() override;

    // Set by the caller: the user whose old password is checked.
    CDesktopUser m_user;
    // Filled by OK.
    CString m_strNew;
    CString m_strReenter;
    CString m_strOld;

    QLineEdit* OldEdit() const;
    QLineEdit* NewEdit() const;
    QLineEdit* ReenterEdit() const;

public slots:
    void OnOK();
    void OnReset();

private:
    std::unique_ptr<Ui::CChangePasswordDlg> m_ui;
};
