/*
 * Collects the old, new and repeated password and lets CPasswordChangeCheck judge them against
 * m_user, which must therefore be set before OK. A passed check closes the dialog as accepted; a
 * refusal keeps it open with a balloon at the field concerned.
 */
#include "desktop/ui/ChangePasswordDlg.h"

#include "uikit/BalloonTip.h"
#include "desktop/core/LoginLogic.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_ChangePasswordDlg.h"

CChangePasswordDlg::CChangePasswordDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CChangePasswordDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CChangePasswordDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CChangePasswordDlg::reject);
    connect(m_ui->buttonReset, &QPushButton::clicked, this, &CChangePasswordDlg::OnReset);
}

CChangePasswordDlg::~CChangePasswordDlg() = default;

QLineEdit* CChangePasswordDlg::OldEdit() const { return m_ui->editOld; }
QLineEdit* CChangePasswordDlg::NewEdit() const { return m_ui->editNew; }
QLineEdit* CChangePasswordDlg::ReenterEdit() const { return m_ui->editReenter; }

void CChangePasswordDlg::OnOK() {
    // The members are overwritten by each OK, refused ones included, so a caller may use m_strNew
    // only when the dialog was accepted.
    m_strOld = ToC(m_ui->editOld->text());
    m_strNew = ToC(m_ui->editNew->text());
    m_strReenter = ToC(m_ui->editReenter->text());
    const auto result = CPasswordChangeCheck::Check(m_user, m_strOld, m_strNew, m_strReenter);
    if (result.ok()) {
        accept();
        return;
    }
    // Any result field other than Old or New points at the re-entry box.
    QLineEdit* field = result.field == CPasswordChangeCheck::Old   ? m_ui->editOld
                       : result.field == CPasswordChangeCheck::New ? m_ui->editNew
                                                                   : m_ui->editReenter;
    CBalloonTip::Launch(ToQ(result.message), QString(), field, CBalloonTip::Error, 3000,
                        CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::NoFadeOut |
                            CBalloonTip::CloseOnMouseMove);
    field->setFocus();
}

// Empties the members together with the boxes, so that passwords from a refused OK do not linger
// in them.
void CChangePasswordDlg::OnReset() {
    m_ui->editOld->clear();
    m_ui->editNew->clear();
    m_ui->editReenter->clear();
    m_strOld.Empty();
    m_strNew.Empty();
    m_strReenter.Empty();
    m_ui->editOld->setFocus();
}
