/*
 * Copies the caption and text members into the widgets at the start of each run, so a host sets
 * them first and then calls exec(); a change made while the dialog is open appears only after
 * another ShowMembers().
 */
#include "desktop/ui/VkUMessageDlg.h"

#include "desktop/ui/VkUQtText.h"
#include "ui_VkUMessageDlg.h"

using vku::ToQ;

CVkUMessageDlg::CVkUMessageDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CVkUMessageDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkUMessageDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkUMessageDlg::reject);
}

// Defined here, where the Ui class is complete, because the unique_ptr cannot delete the type the
// header only declares.
CVkUMessageDlg::~CVkUMessageDlg() = default;

void CVkUMessageDlg::ShowMembers() {
    setWindowTitle(ToQ(m_strTitle));
    m_ui->buttonOK->setText(ToQ(m_strOKCaption));
    m_ui->buttonCancel->setText(ToQ(m_strCancelCaption));
    // The text is shown as it is, never as markup.
    m_ui->labelMessage->setTextFormat(Qt::PlainText);
    m_ui->labelMessage->setText(ToQ(m_strMessage));
}

int CVkUMessageDlg::exec() {
    ShowMembers();
    return QDialog::exec();
}

QLabel* CVkUMessageDlg::MessageLabel() const { return m_ui->labelMessage; }
QPushButton* CVkUMessageDlg::OKButton() const { return m_ui->buttonOK; }
QPushButton* CVkUMessageDlg::CancelButton() const { return m_ui->buttonCancel; }
