/*
 * Shows the member titles in a one-column grid and carries additions and deletions through to the
 * member database. Create fills the grid once m_pDatabase is set, and the two button handlers then
 * change the database first and the grid only after that succeeded, so the rows keep matching the
 * stored titles. Each operation makes its own short-lived CVkPMemberTitleList on the caller's
 * connection. The row key links a grid row to its stored title.
 */
#include "part/ui/VkPMemberTitlesDlg.h"

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "part/ui/VkPMemberEdits.h"
#include "part/data/VkPMemberTitleList.h"
#include "dbcore/VkSqlDialect.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberTitlesDlg.h"

CVkPMemberTitlesDlg::CVkPMemberTitlesDlg(QWidget* parent)
    : QWidget(parent), m_nDatabaseType(CVkSqlDialect::GetMemberDatabaseType()),
      m_ui(std::make_unique<Ui::CVkPMemberTitlesDlg>()) {
    Setup();
}

CVkPMemberTitlesDlg::CVkPMemberTitlesDlg(HostView host)
    : QWidget(host.view), m_nDatabaseType(CVkSqlDialect::GetMemberDatabaseType()), m_pView(host.view),
      m_ui(std::make_unique<Ui::CVkPMemberTitlesDlg>()) {
    Setup();
}

CVkPMemberTitlesDlg::~CVkPMemberTitlesDlg() = default;

CDataGridCtrl* CVkPMemberTitlesDlg::Grid() const { return m_ui->gridTitles; }
QLineEdit* CVkPMemberTitlesDlg::TitleEdit() const { return m_ui->editTitle; }

// Both constructors run this, so the grid has its column before Create can append a row.
void CVkPMemberTitlesDlg::Setup() {
    m_ui->setupUi(this);
    VkPLimitToMemberColumns({{m_ui->editTitle, "Member Titles", "title"}});
    CDataGridCtrl* grid = m_ui->gridTitles;
    // A row's key is its title's id.
    grid->SetColumnWidth(grid->AddColumn("Title"), 220);
    grid->SetColumnLocked(0, true);
    connect(m_ui->buttonAdd, &QPushButton::clicked, this, &CVkPMemberTitlesDlg::OnVkpAddButton);
    connect(m_ui->buttonDelete, &QPushButton::clicked, this, &CVkPMemberTitlesDlg::OnVkpDeleteButton);
}

bool CVkPMemberTitlesDlg::Create() {
    // Emptying first lets Create be called again without doubling the rows; a failed load leaves
    // the grid empty.
    m_ui->gridTitles->RemoveAllRows();
    m_ui->editTitle->setText(ToQ(m_strTitle));
    if (!m_pDatabase) {
        AfxMessageBox("No member database is open: the member titles cannot be shown.", MB_OK | MB_ICONERROR);
        return false;
    }
    CVkPMemberTitleList list(m_pDatabase, m_nDatabaseType);
    std::vector<CVkPMemberTitleEntry> titles;
    if (!list.Load(titles)) {
        AfxMessageBox(list.GetLastError(), MB_OK | MB_ICONERROR);
        return false;
    }
    for (const CVkPMemberTitleEntry& title : titles) m_ui->gridTitles->AppendRow({ToQ(title.title)}, title.id);
    return true;
}

void CVkPMemberTitlesDlg::OnVkpAddButton() {
    m_strTitle = ToC(m_ui->editTitle->text());
    if (!m_pDatabase) {
        AfxMessageBox("No member database is open: no title can be added.", MB_OK | MB_ICONERROR);
        return;
    }
    CVkPMemberTitleList list(m_pDatabase, m_nDatabaseType);
    CVkPMemberTitleEntry added;
    if (!list.Add(m_strTitle, added)) {
        CString reason = list.GetLastError();
        reason.TrimRight();
        // Only a database failure gets a message box. Any other refusal concerns the typed title,
        // so the balloon points at the edit, which keeps its text for correction.
        if (list.IsLastErrorFromDatabase()) {
            AfxMessageBox(reason, MB_OK | MB_ICONERROR);
        } else {
            CBalloonTip::Launch(ToQ(reason), QString(), m_ui->editTitle, CBalloonTip::Error, 4000);
            m_ui->editTitle->setFocus();
        }
        return;
    }
    // The row takes its text and id from the entry that Add filled in, so the new title can be
    // deleted without reloading the list.
    m_ui->gridTitles->AppendRow({ToQ(added.title)}, added.id);
    m_strTitle.Empty();
    m_ui->editTitle->clear();
}

void CVkPMemberTitlesDlg::OnVkpDeleteButton() {
    CDataGridCtrl* grid = m_ui->gridTitles;
    const int row = grid->SelectedRow();
    // Without a selected row or a database, Delete does nothing and says nothing.
    if (row < 0 || !m_pDatabase) return;
    const CString title = ToC(grid->CellText(row, 0));
    const CString question =
        CString::Sprintf("Are you sure you watn to delete the selected Member Title: '%s'", title.GetString());
    if (MessageBox(this, question, "Question", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CVkPMemberTitleList list(m_pDatabase, m_nDatabaseType);
    // The key is the id given to AppendRow, so the deletion goes by id and not by the title's
    // text.
    if (!list.Delete(static_cast<long>(grid->RowKey(row)))) {
        AfxMessageBox(list.GetLastError(), MB_OK | MB_ICONERROR);
        return;
    }
    grid->RemoveRow(row);
}
