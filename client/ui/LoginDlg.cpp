/*
 * Logs a user in for a chosen term and sport. The constructor loads the terms, choosing a term
 * loads its sports, and OK checks term, sport, credentials and a required password change in that
 * order, returning at the first failure with the dialog still open. The term and sport globals are
 * written along the way, but the user and rights globals only after every check has passed, so
 * callers should rely on the globals only once the dialog is accepted.
 */
#include "LoginDlg.h"

#include <QtWidgets/QApplication>

#include "BalloonTip.h"
#include "ChangePasswordDlg.h"
#include "ClientLists.h"
#include "ClientState.h"
#include "LoginLogic.h"
#include "Notice.h"
#include "VkUFunctions.h"
#include "VkUQtText.h"
#include "VkUWaitCursor.h"
#include "ui_LoginDlg.h"

namespace {
constexpr CBalloonTip::Options kChoiceBalloon =
    CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::NoFadeOut | CBalloonTip::CloseOnMouseMove;
// Unlike the balloon for a missing choice, this one stays when the mouse moves.
constexpr CBalloonTip::Options kCredentialsBalloon =
    CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::NoFadeOut;

// Keeps each entry's id as item data, as the index is only a position. Qt selects the first item
// added to an empty combo box, so the selection is reset to -1 to make the user choose.
void Fill(QComboBox* combo, const std::vector<CIdEntry>& entries) {
    combo->clear();
    for (const CIdEntry& e : entries) combo->addItem(ToQ(e.text), QVariant::fromValue<qlonglong>(e.id));
    combo->setCurrentIndex(-1);
}
}  // namespace

CLoginDlg::CLoginDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CLoginDlg>()) {
    m_ui->setupUi(this);
    // Letters typed into the user ID become upper case.
    connect(m_ui->editUserID, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText puts the cursor at the end, so its place is saved and restored. Typing "b"
        // between "A" and "C" leaves it at 2, not 3. textEdited is not emitted for setText, so
        // this does not call itself.
        const int cursor = m_ui->editUserID->cursorPosition();
        m_ui->editUserID->setText(text.toUpper());
        m_ui->editUserID->setCursorPosition(cursor);
    });
    connect(m_ui->comboTerm, &QComboBox::currentIndexChanged, this, &CLoginDlg::OnSelchangeTerm);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CLoginDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CLoginDlg::reject);

    std::vector<CIdEntry> terms;
    CString error;
    CClientLists::LoadTerms(terms, error);  // a failure leaves the list empty
    Fill(m_ui->comboTerm, terms);
    // Has to follow Fill: adding the first term selects it briefly, which runs OnSelchangeTerm and
    // can enable this list.
    m_ui->comboSport->setEnabled(false);
}

CLoginDlg::~CLoginDlg() = default;

QLineEdit* CLoginDlg::UserIDEdit() const { return m_ui->editUserID; }
QLineEdit* CLoginDlg::PasswordEdit() const { return m_ui->editPassword; }
QComboBox* CLoginDlg::TermCombo() const { return m_ui->comboTerm; }
QComboBox* CLoginDlg::SportCombo() const { return m_ui->comboSport; }

void CLoginDlg::OnSelchangeTerm() {
    const int index = m_ui->comboTerm->currentIndex();
    // Resetting the selection in Fill also arrives here, with -1 and no term to load sports for.
    if (index < 0) return;
    std::vector<CIdEntry> sports;
    CString error;
    CClientLists::LoadSports(static_cast<long>(m_ui->comboTerm->itemData(index).toLongLong()), sports, error);
    Fill(m_ui->comboSport, sports);
    // Once a term has had sports the list stays enabled.
    if (!sports.empty()) m_ui->comboSport->setEnabled(true);
}

void CLoginDlg::OnOK() {
    const int term = m_ui->comboTerm->currentIndex();
    if (term < 0) {
        CBalloonTip::Launch("Please select a Term.", QString(), m_ui->comboTerm, CBalloonTip::Error, 3000, kChoiceBalloon);
        m_ui->comboTerm->setFocus();
        return;
    }
    g_strTermName = ToC(m_ui->comboTerm->itemText(term));
    g_lTermID = static_cast<long>(m_ui->comboTerm->itemData(term).toLongLong());
    const int sport = m_ui->comboSport->currentIndex();
    if (sport < 0) {
        CBalloonTip::Launch("Please select a sport.", QString(), m_ui->comboSport, CBalloonTip::Error, 3000, kChoiceBalloon);
        m_ui->comboSport->setFocus();
        return;
    }
    g_strSportName = ToC(m_ui->comboSport->itemText(sport));
    g_lSportID = static_cast<long>(m_ui->comboSport->itemData(sport).toLongLong());

    CDesktopUser user;
    CQBDesktopUserOption rights;
    bool found = false;
    {
        // The inner scope ends the wait cursor before a balloon or the password dialog appears.
        WaitCursor wait;
        found = CLoginLogic::Authenticate(ToC(m_ui->editUserID->text()), ToC(m_ui->editPassword->text()), user, rights);
    }
    if (!found) {
        CBalloonTip::Launch(CLoginLogic::kUnauthorizedTitle, CLoginLogic::kInvalidCredentials, m_ui->editUserID,
                            CBalloonTip::Error, 3000, kCredentialsBalloon);
        m_ui->editUserID->setFocus();
        return;
    }
    if (rights.GetChange()) {
        // The change cannot be skipped: without it there is no login.
        CChangePasswordDlg change;
        change.m_user = user;
        if (change.exec() != QDialog::Accepted) {
            m_ui->editPassword->clear();
            m_ui->editPassword->setFocus();
            return;
        }
        CString error;
        // A failed store returns before the user and rights globals are set, leaving the dialog
        // open for another try.
        if (!CLoginLogic::StoreChangedPassword(user, rights, change.m_strNew, error)) {
            AfxMessageBox(error, MB_OK | MB_ICONSTOP);
            return;
        }
    }
    m_ui->editPassword->clear();
    g_CurrentUser = user;
    g_CurrentRights = rights;
    accept();
}
