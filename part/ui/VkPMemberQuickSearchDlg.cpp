/*
 * Runs a modal search for one member and hands back the row the user double-clicks. Pick sets the
 * inputs and calls exec; the first showEvent runs OnInitDialog, and each press of Search refills
 * m_found and the grid together. Grid row n always stands for m_found[n], which is how a double
 * click finds its member. Searching leaves the dialog open: only an eligible row accepts it.
 */
#include "part/ui/VkPMemberQuickSearchDlg.h"

#include <QtCore/QTimer>

#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "util/ProductCodes.h"
#include "part/ui/VkPMemberNumberField.h"
#include "part/data/VkPMemberSearch.h"
#include "dbcore/VkSqlDialect.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberQuickSearchDlg.h"

CVkPMemberQuickSearchDlg::CVkPMemberQuickSearchDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CVkPMemberQuickSearchDlg>()) {
    m_ui->setupUi(this);
    CDataGridCtrl* grid = m_ui->gridResults;
    // The order must match kIDColumn, kNameColumn and kEligibleColumn, and also the cell order of
    // the rows OnOK appends.
    const struct {
        const char* caption;
        int width;
    } columns[] = {{"ID_Number", 110}, {"Player Name (Last, First)", 230}, {"Eligible", 60}};
    for (const auto& c : columns) {
        const int column = grid->AddColumn(c.caption);
        grid->SetColumnWidth(column, c.width);
        grid->SetColumnLocked(column, true);
    }
    grid->SetColumnKind(kEligibleColumn, CDataGridCtrl::ColumnKind::Tick);
    connect(grid, &CDataGridCtrl::cellDoubleClicked, this,
            [this](int row, int) { OnLfDblClickVkpResultTable(row); });
    connect(m_ui->buttonSearch, &QPushButton::clicked, this, &CVkPMemberQuickSearchDlg::OnOK);
    connect(m_ui->buttonClose, &QPushButton::clicked, this, &CVkPMemberQuickSearchDlg::reject);
}

// The body runs before the members and the child widgets are destroyed. The grid outlives m_found,
// which its double-click handler reads, so its reports are stopped first.
CVkPMemberQuickSearchDlg::~CVkPMemberQuickSearchDlg() { CDataGridCtrl::StopReportsWithin(this); }

// The two output strings are written only on acceptance; after a cancel the caller's values are
// unchanged.
bool CVkPMemberQuickSearchDlg::Pick(QWidget* pParent, CDatabase* pDatabase, CDatabase* pOptionsDatabase,
                                    const CString& strCallingProgram, CString& strIDNumber, CString& strMemberName) {
    CVkPMemberQuickSearchDlg dlg(pParent);
    // These must be set before exec, since showing the dialog runs OnInitDialog, which reads them.
    dlg.m_pDatabase = pDatabase;
    dlg.m_pOptionsDatabase = pOptionsDatabase;
    dlg.m_strCallingProgram = strCallingProgram;
    if (dlg.exec() != QDialog::Accepted) return false;
    strIDNumber = dlg.m_strIDNumber;
    strMemberName = dlg.m_strMemberName;
    return true;
}

CMaskEditCtrl* CVkPMemberQuickSearchDlg::IDNumberEdit() const { return m_ui->editIDNumber; }
QLineEdit* CVkPMemberQuickSearchDlg::LastNameEdit() const { return m_ui->editLastName; }
QLineEdit* CVkPMemberQuickSearchDlg::FirstNameEdit() const { return m_ui->editFirstName; }
CDataGridCtrl* CVkPMemberQuickSearchDlg::ResultGrid() const { return m_ui->gridResults; }
QPushButton* CVkPMemberQuickSearchDlg::SearchButton() const { return m_ui->buttonSearch; }

void CVkPMemberQuickSearchDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can receive further show events; initializing again would clear the picked member
    // and move the focus.
    if (m_bInitialized) return;
    m_bInitialized = true;
    // exec has not entered its event loop while the dialog is being shown, so the close is queued
    // and carried out from that loop.
    if (!OnInitDialog()) QTimer::singleShot(0, this, &CVkPMemberQuickSearchDlg::reject);
}

void CVkPMemberQuickSearchDlg::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_strLastName = ToC(m_ui->editLastName->text());
        m_strFirstName = ToC(m_ui->editFirstName->text());
    } else {
        m_ui->editLastName->setText(ToQ(m_strLastName));
        m_ui->editFirstName->setText(ToQ(m_strFirstName));
    }
}

bool CVkPMemberQuickSearchDlg::OnInitDialog() {
    // Set here as well, so that a direct call before the dialog is shown is not repeated by
    // showEvent.
    m_bInitialized = true;
    if (!m_pDatabase) {
        MessageBox(nullptr, CVkPMemberSearch::kNoDatabase, "Error", MB_OK | MB_ICONSTOP);
        return false;
    }
    // The options are kept because OnOK needs the same ones to read the number back from the
    // field.
    m_numberOptions = VkSetUpMemberNumberField(m_ui->editIDNumber, m_pOptionsDatabase);
    m_strIDNumber.Empty();
    m_strMemberName.Empty();
    UpdateData(false);
    // Only the column is hidden: its cells are still filled, and a double click still tests
    // bEligible.
    m_ui->gridResults->SetColumnHidden(kEligibleColumn, m_strCallingProgram == kTessamarProductCode);
    m_ui->editIDNumber->setFocus();
    m_ui->editIDNumber->setCursorPosition(0);
    return true;
}

void CVkPMemberQuickSearchDlg::OnOK() {
    UpdateData(true);
    CVkPMemberSearch::QuickCriteria criteria;
    criteria.strIDNumber = VkMemberNumberText(m_ui->editIDNumber, m_numberOptions);
    criteria.strLastName = m_strLastName;
    criteria.strFirstName = m_strFirstName;
    // Refused before any query, so the results of the previous search stay listed.
    if (criteria.IsEmpty()) {
        MessageBox(nullptr, CVkPMemberSearch::kNoCriteria, "Error", MB_OK | MB_ICONSTOP);
        return;
    }
    CVkPMemberSearch search(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType());
    const bool ok = search.QuickSearch(criteria, m_strCallingProgram, m_found);
    CDataGridCtrl* grid = m_ui->gridResults;
    // The grid is rebuilt from m_found even after a failed search and before the message appears,
    // so rows and members stay in step.
    grid->RemoveAllRows();
    for (const auto& member : m_found)
        grid->AppendRow({ToQ(member.strIDNumber), ToQ(member.strName), member.bEligible});
    if (!ok) MessageBox(nullptr, search.GetLastError(), "Error", MB_OK | MB_ICONSTOP);
}

// Accepts the dialog for an eligible member only. A row outside the grid or m_found is ignored:
// with three members found, rows 0 to 2 pass.
void CVkPMemberQuickSearchDlg::OnLfDblClickVkpResultTable(int nRow) {
    // The grid is never sorted: its rows are the members found, in order.
    if (nRow < 0 || nRow >= m_ui->gridResults->RowCount() || nRow >= int(m_found.size())) return;
    const CVkPMemberSearch::FoundMember& member = m_found[size_t(nRow)];
    if (!member.bEligible) {
        MessageBox(nullptr, CString::Sprintf("%s is ineligible.", member.strName), "Error", MB_OK | MB_ICONSTOP);
        return;
    }
    // Copied before accept, because Pick reads both members as soon as exec returns.
    m_strIDNumber = member.strIDNumber;
    m_strMemberName = member.strName;
    accept();
}
