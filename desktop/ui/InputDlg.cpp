/*
 * Asks for one line of text, optionally masked as a password. The caller sets the prompt, value
 * and limits before exec, which loads them into the box; accept takes the text back into
 * m_strValue.
 */
#include "desktop/ui/InputDlg.h"

#include "desktop/ui/VkUQtText.h"
#include "ui_InputDlg.h"

CInputDlg::CInputDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CInputDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CInputDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CInputDlg::reject);
}

CInputDlg::~CInputDlg() {
    // A typed password does not outlive the dialog in its widgets.
    m_ui->editValue->clear();
}

QLineEdit* CInputDlg::ValueEdit() const { return m_ui->editValue; }

int CInputDlg::exec() {
    // The administration program's term prompt names what it adds.
    setWindowTitle(m_strPrompt == "Term -" ? "Add Term" : "Input");
    m_ui->labelPrompt->setText(ToQ(m_strPrompt));
    m_ui->editValue->setEchoMode(m_bPassword ? QLineEdit::Password : QLineEdit::Normal);
    // Set before the text, which is cut to this limit. Without a positive limit, Qt's default of
    // 32767 replaces one left by an earlier run.
    m_ui->editValue->setMaxLength(m_nMaxLength > 0 ? m_nMaxLength : 32767);
    m_ui->editValue->setText(ToQ(m_strValue));
    // Remembered after setText, so that the comparison is with the text as the box shows it.
    m_shown.Remember({{"value", m_ui->editValue}});
    m_bAcceptedAsOpened = false;
    m_ui->editValue->selectAll();
    m_ui->editValue->setFocus();
    const int result = QDialog::exec();
    // Safe for the result because accept has already copied the text.
    m_ui->editValue->clear();
    return result;
}

void CInputDlg::accept() {
    m_strValue = ToC(m_ui->editValue->text());
    m_bAcceptedAsOpened = ValueAsOpened();
    QDialog::accept();
}
