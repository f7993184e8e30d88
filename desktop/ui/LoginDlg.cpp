/*
 * Takes the typed user ID and password to a logged-in user. OnOK runs CheckChoices, Authenticate,
 * a forced password change when the rights ask for one, then Authenticate again, and only after
 * that fills m_user and m_rights, calls OnLoggedIn and accepts. A subclass overrides the virtual
 * steps while their order stays fixed here. Results stay in locals until the end, so a login that
 * breaks off leaves the members untouched.
 */
#include "desktop/ui/LoginDlg.h"

#include "uikit/BalloonTip.h"
#include "desktop/ui/ChangePasswordDlg.h"
#include "desktop/core/LoginLogic.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_LoginDlg.h"

CLoginDlg::CLoginDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CLoginDlg>()) {
    m_ui->setupUi(this);
    // Letters typed into the user ID become upper case.
    connect(m_ui->editUserID, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so its place is put back for typing in mid-word.
        // textEdited fires for the user's edits only, so this setText does not call the handler
        // again.
        const int cursor = m_ui->editUserID->cursorPosition();
        m_ui->editUserID->setText(text.toUpper());
        m_ui->editUserID->setCursorPosition(cursor);
    });
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CLoginDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CLoginDlg::reject);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->labelTerm), static_cast<QWidget*>(m_ui->comboTerm),
                       static_cast<QWidget*>(m_ui->labelSport), static_cast<QWidget*>(m_ui->comboSport)})
        w->setVisible(false);
    adjustSize();
}

CLoginDlg::~CLoginDlg() = default;

QLineEdit* CLoginDlg::UserIDEdit() const { return m_ui->editUserID; }
QLineEdit* CLoginDlg::PasswordEdit() const { return m_ui->editPassword; }
QComboBox* CLoginDlg::TermCombo() const { return m_ui->comboTerm; }
QComboBox* CLoginDlg::SportCombo() const { return m_ui->comboSport; }

void CLoginDlg::ShowTermAndSport() {
    for (QWidget* w : {static_cast<QWidget*>(m_ui->labelTerm), static_cast<QWidget*>(m_ui->comboTerm),
                       static_cast<QWidget*>(m_ui->labelSport), static_cast<QWidget*>(m_ui->comboSport)})
        w->setVisible(true);
    adjustSize();
}

bool CLoginDlg::Authenticate(const CString& strUserID, const CString& strPassword, CDesktopUser& user,
                             CQBDesktopUserOption& rights) {
    return CLoginLogic::Authenticate(strUserID, strPassword, user, rights);
}

void CLoginDlg::OnOK() {
    if (!CheckChoices()) return;
    CDesktopUser user;
    CQBDesktopUserOption rights;
    bool found = false;
    {
        // Scoped to the look-up, so the wait cursor is gone before a balloon or the password
        // dialog appears.
        WaitCursor wait;
        found = Authenticate(ToC(m_ui->editUserID->text()), ToC(m_ui->editPassword->text()), user, rights);
    }
    // One balloon for every refusal: nothing tells which check failed.
    const auto refuse = [this] {
        CBalloonTip::Launch(CLoginLogic::kUnauthorizedTitle, CLoginLogic::kInvalidCredentials, m_ui->editUserID,
                            CBalloonTip::Error, 3000,
                            CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::NoFadeOut);
        m_ui->editUserID->setFocus();
    };
    if (!found) {
        refuse();
        return;
    }
    if (rights.GetChange()) {
        // The change cannot be skipped: without it there is no login.
        CChangePasswordDlg change(this);
        change.m_user = user;
        if (change.exec() != QDialog::Accepted) {
            m_ui->editPassword->clear();
            m_ui->editPassword->setFocus();
            return;
        }
        CString error;
        // A failed store leaves this dialog open with the password still in its box, so OK can be
        // pressed again.
        if (!CLoginLogic::StoreChangedPassword(user, rights, change.m_strNew, error)) {
            AfxMessageBox(error, MB_OK | MB_ICONSTOP);
            return;
        }
        // The session starts with the user as stored now, through the
        // login's own checks: a right or access taken away since the
        // password was typed keeps the door shut.
        bool again = false;
        {
            WaitCursor wait;
            // Takes the new password from the change dialog, since editPassword still holds the
            // old one.
            again = Authenticate(ToC(m_ui->editUserID->text()), change.m_strNew, user, rights);
        }
        if (!again) {
            m_ui->editPassword->clear();
            refuse();
            return;
        }
    }
    m_ui->editPassword->clear();
    // Filled before OnLoggedIn, whose overrides may read them; accept comes last because it ends
    // the dialog.
    m_user = user;
    m_rights = rights;
    OnLoggedIn();
    accept();
}
