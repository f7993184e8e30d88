/*
 * Shows a prompt over a sorted list and hands back the one text picked. The caller sets the public
 * strings first, then exec() fills the list from them, and accept() writes the pick over
 * m_strSelection.
 */
#include "server/ui/sports/ListSelectDlg.h"

#include "server/ui/sports/SortedListBoxes.h"
#include "dbcore/StringListUtil.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_ListSelectDlg.h"

CListSelectDlg::CListSelectDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CListSelectDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CListSelectDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CListSelectDlg::reject);
    connect(m_ui->listChoices, &QListWidget::itemDoubleClicked, this, &CListSelectDlg::OnDblclkList);
}

CListSelectDlg::~CListSelectDlg() = default;

QListWidget* CListSelectDlg::List() const { return m_ui->listChoices; }

void CListSelectDlg::OnInitDialog() {
    m_ui->labelPrompt->setText(ToQ(m_strPrompt));
    m_ui->listChoices->clear();
    if (m_strPrompt != kSubHeadingPrompt) return;
    // Every piece before a comma (an empty one too), then the rest when it
    // is not empty.
    CStringArray pieces;
    CStringListUtil().SplitString(m_strList, ",", pieces, TRUE);
    for (const CString& piece : pieces) VkInsertSorted(m_ui->listChoices, ToQ(piece));
    // A text that is not in the list gives row -1, which selects nothing.
    const int selected = m_ui->listChoices->row(
        m_ui->listChoices->findItems(ToQ(m_strSelection), Qt::MatchExactly).value(0, nullptr));
    m_ui->listChoices->setCurrentRow(m_strSelection.IsEmpty() ? -1 : selected);
}

int CListSelectDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CListSelectDlg::accept() {
    const QListWidgetItem* item = m_ui->listChoices->currentItem();
    // A current item need not be selected, so both are checked; OK without a pick leaves an empty
    // text, which callers must expect.
    m_strSelection = item && item->isSelected() ? ToC(item->text()) : CString();
    QDialog::accept();
}

void CListSelectDlg::OnDblclkList() {
    // A double click that leaves nothing selected closes the dialog as Cancel.
    const QListWidgetItem* item = m_ui->listChoices->currentItem();
    if (item && item->isSelected())
        accept();
    else
        reject();
}
