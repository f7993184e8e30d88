/*
 * Shows the category prices, a row for each contract, and lets the user edit them. The grid is
 * only a view: m_pricing holds the prices, and its rows and columns have the same numbers as the
 * grid's. An edited cell goes to SetPrice and is shown again as m_pricing holds it, and OK saves
 * from there. Loading is done by OnInitDialog, before the dialog first appears and again after a
 * stale save.
 */
#include "part/ui/VkPCategoryPricingDlg.h"

#include <QtCore/QTimer>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "part/data/VkPCategoryPricing.h"
#include "dbcore/VkSqlDialect.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPCategoryPricingDlg.h"

CVkPCategoryPricingDlg::CVkPCategoryPricingDlg(CDatabase* pMemberDatabase, QWidget* parent)
    : QDialog(parent), m_nDatabaseType(CVkSqlDialect::GetMemberDatabaseType()),
      m_ui(std::make_unique<Ui::CVkPCategoryPricingDlg>()), m_pDatabase(pMemberDatabase) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkPCategoryPricingDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkPCategoryPricingDlg::reject);
    connect(m_ui->gridPrices, &CDataGridCtrl::cellChanged, this, &CVkPCategoryPricingDlg::OnChangeVkpPriceTable);
}

CVkPCategoryPricingDlg::~CVkPCategoryPricingDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CVkPCategoryPricingDlg::Grid() const { return m_ui->gridPrices; }

int CVkPCategoryPricingDlg::exec() {
    // Loading before the window opens means that a failed load returns Rejected without showing an
    // empty dialog.
    if (!m_bInitialised && !OnInitDialog()) return QDialog::Rejected;
    return QDialog::exec();
}

void CVkPCategoryPricingDlg::showEvent(QShowEvent* event) {
    // Reached when the dialog is shown without exec. The rejection waits for the event loop, since
    // the dialog is still in the middle of being shown.
    if (!m_bInitialised && !OnInitDialog()) QTimer::singleShot(0, this, &QDialog::reject);
    QDialog::showEvent(event);
}

bool CVkPCategoryPricingDlg::OnInitDialog() {
    // Set first, so that the show event following a load from exec does not load a second time.
    m_bInitialised = true;
    m_pricing = std::make_unique<CVkPCategoryPricing>(m_pDatabase, m_nDatabaseType);
    CDataGridCtrl* grid = m_ui->gridPrices;
    grid->Reset();
    if (!m_pricing->Load()) {
        AfxMessageBox(m_pricing->GetLastError(), MB_OK | MB_ICONERROR);
        return false;
    }
    const auto& columns = m_pricing->Columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        const int column = grid->AddColumn(ToQ(columns[c].heading));
        grid->SetColumnGroupCaption(column, ToQ(columns[c].category));
        if (columns[c].kind != VkPPriceColumnKind::Contract) grid->SetColumnFormat(column, "$0.00");
        grid->SetColumnLocked(column, !m_pricing->IsEditable(column));
        grid->SetColumnWidth(column, c == 0 ? 120 : 90);
    }
    for (int r = 0; r < m_pricing->GetRowCount(); ++r) {
        QVariantList values;
        for (size_t c = 0; c < columns.size(); ++c) values << ToQ(m_pricing->GetPrice(r, int(c)));
        const int row = grid->AppendRow(values);
        for (size_t c = 0; c < columns.size(); ++c)
            if (!m_pricing->IsEditable(int(c))) grid->SetCellBackColor(row, int(c), kGridSilver);
    }
    if (!m_pricing->GetRefusedText().IsEmpty()) AfxMessageBox(m_pricing->GetRefusedText(), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void CVkPCategoryPricingDlg::ShowRow(int row, const std::vector<int>& columns) {
    for (int c : columns) m_ui->gridPrices->SetCellValue(row, c, ToQ(m_pricing->GetPrice(row, c)));
}

void CVkPCategoryPricingDlg::OnChangeVkpPriceTable(int row, int column) {
    if (!m_pricing || row < 0 || column < 0) return;
    CDataGridCtrl* grid = m_ui->gridPrices;
    // SetPrice returns the columns to show anew, since one entry can affect several cells of the
    // row. An empty list means the entry was refused, and the cell goes back to the price held.
    const std::vector<int> changed = m_pricing->SetPrice(row, column, ToC(grid->CellText(row, column)));
    if (changed.empty()) {
        ShowRow(row, {column});
        CBalloonTip::Launch(ToQ(m_pricing->GetLastError()), QString(), grid, CBalloonTip::Error, 4000);
        return;
    }
    ShowRow(row, changed);
}

void CVkPCategoryPricingDlg::ReadPricesAgain() {
    CDataGridCtrl* grid = m_ui->gridPrices;
    const int row = grid->SelectedRow(), column = grid->CurrentColumn();
    // The contract's name is noted before OnInitDialog replaces m_pricing. A row number would not
    // do, as the rows may have moved: a contract at row 3 before may be at row 4 now.
    const CString contract = row >= 0 && row < m_pricing->GetRowCount() ? m_pricing->GetContract(row) : CString();
    if (!OnInitDialog()) {
        reject();
        return;
    }
    for (int r = 0; r < m_pricing->GetRowCount(); ++r)
        if (!contract.IsEmpty() && m_pricing->GetContract(r) == contract) grid->SelectCell(r, column);
}

void CVkPCategoryPricingDlg::OnOK() {
    // Ends an open cell edit first, so that the price still being typed reaches m_pricing before
    // Save.
    m_ui->gridPrices->FinishEdit();
    if (!m_pricing) return;
    if (!m_pricing->Save()) {
        AfxMessageBox(m_pricing->GetLastError(), MB_OK | MB_ICONERROR);
        // Another user's price since: the prices as stored now, for a save
        // over them (what was typed goes), the contract's cell that was
        // current still current; a plain failure keeps it.
        if (m_pricing->IsLastErrorStale()) ReadPricesAgain();
        return;
    }
    accept();
}
