/*
 * Edits one organization category on copies of the caller's values and hands them back only when
 * everything passes. The first show copies the public members into the controls; OnOK checks the
 * controls in turn and writes the members just before accepting. Grid row n stands for
 * m_varPrices[n], and row 0 is an entry aid whose price is copied to the other rows. m_shownPrices
 * runs alongside the grid with the last good price of each row, so that a refused entry can be
 * undone.
 */
#include "part/ui/VkPOrganizationCategoryDlg.h"

#include <QtGui/QRegularExpressionValidator>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "part/data/VkPCategoryPricing.h"
#include "part/ui/VkPMemberEdits.h"
#include "part/data/VkPOrganizationCategory.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPOrganizationCategoryDlg.h"

namespace {
const int kOrgContractColumn = 0;
const int kOrgPriceColumn = 1;

// A typed price in the form the organization's prices are stored in: the
// amount with two decimals and no "$" ("12.5" gives "12.50"), empty for
// none; false when the text is no amount.
bool OrgCategoryPrice(const CString& strTyped, CString& strPrice) {
    // On false, strPrice is not to be relied on; OnInitDialog puts the stored text in its place.
    if (!VkPPriceText(strTyped, strPrice)) return false;
    strPrice.Replace("$", "");
    return true;
}
}  // namespace

CVkPOrganizationCategoryDlg::CVkPOrganizationCategoryDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CVkPOrganizationCategoryDlg>()) {
    m_ui->setupUi(this);
    VkPLimitToMemberColumns({{m_ui->editName, "Categories", "Category"}, {m_ui->editBlock, "Categories", "Code"}});
    CDataGridCtrl* grid = m_ui->gridPrices;
    grid->AddColumn("Contract");
    grid->AddColumn("Price");
    grid->SetColumnWidth(kOrgContractColumn, 170);
    grid->SetColumnWidth(kOrgPriceColumn, 100);
    grid->SetColumnLocked(kOrgContractColumn, true);
    grid->SetColumnFormat(kOrgPriceColumn, "0.00");
    grid->SetColumnTextLimit(kOrgPriceColumn, 12);
    // The pattern lets an empty limit through, so Validate in OnOK has to decide whether one is
    // acceptable.
    m_ui->editLimit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_ui->editLimit));
    connect(m_ui->checkLimit, &QCheckBox::clicked, this, &CVkPOrganizationCategoryDlg::OnVkpOrgMemberLimitCheck);
    connect(m_ui->checkBlock, &QCheckBox::clicked, this, &CVkPOrganizationCategoryDlg::OnVkpOrgBlockCheck);
    connect(grid, &CDataGridCtrl::cellChanged, this, &CVkPOrganizationCategoryDlg::OnChangeVkpOrgDatatable);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkPOrganizationCategoryDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkPOrganizationCategoryDlg::reject);
}

// The child widgets are deleted by the QWidget destructor, after m_ui and m_shownPrices are gone.
// OnChangeVkpOrgDatatable uses both, so the grid's reports are stopped here, while they still
// exist.
CVkPOrganizationCategoryDlg::~CVkPOrganizationCategoryDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CVkPOrganizationCategoryDlg::Grid() const { return m_ui->gridPrices; }

void CVkPOrganizationCategoryDlg::showEvent(QShowEvent* event) {
    // Only the first show fills the controls; hiding and showing the dialog again keeps what the
    // user has typed.
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CVkPOrganizationCategoryDlg::OnInitDialog() {
    m_bInitialised = true;
    m_ui->editName->setText(ToQ(m_strCategoryName));
    // The name is locked only in mode 1 with a name present; an empty one stays editable. OnOK
    // reads this same read-only state to decide whether the name needs the check for new names.
    m_ui->editName->setReadOnly(m_nMode == 1 && !m_strCategoryName.IsEmpty());
    m_ui->checkLimit->setChecked(m_bMemberLimit != 0);
    m_ui->editLimit->setText(ToQ(m_strMemberLimit));
    m_ui->checkBlock->setChecked(m_bBlockCode != 0);
    m_ui->editBlock->setText(ToQ(m_strBlockCode));
    // setChecked does not emit clicked, so both handlers are called by hand to bring the edits'
    // enabled state in line with the boxes.
    OnVkpOrgMemberLimitCheck();
    OnVkpOrgBlockCheck();
    CDataGridCtrl* grid = m_ui->gridPrices;
    grid->RemoveAllRows();
    m_shownPrices.clear();
    for (const CVkPContractPrice& row : m_varPrices) {
        // A stored text that is no amount is shown as it is.
        CString price;
        if (!OrgCategoryPrice(row.strPrice, price)) price = row.strPrice;
        // The price is remembered under the row index AppendRow returns, the same index the change
        // handler receives.
        m_shownPrices[grid->AppendRow({ToQ(row.strContract), ToQ(price)})] = price;
    }
}

void CVkPOrganizationCategoryDlg::OnVkpOrgMemberLimitCheck() {
    m_ui->editLimit->setEnabled(m_ui->checkLimit->isChecked());
}

void CVkPOrganizationCategoryDlg::OnVkpOrgBlockCheck() { m_ui->editBlock->setEnabled(m_ui->checkBlock->isChecked()); }

void CVkPOrganizationCategoryDlg::OnChangeVkpOrgDatatable(int nRow, int nColumn) {
    if (nRow < 0 || nColumn != kOrgPriceColumn) return;
    CDataGridCtrl* grid = m_ui->gridPrices;
    // A price is an amount, kept with two decimals (as the pricing dialog
    // reads it); any other text is refused and the cell keeps its price.
    const CString typed = ToC(grid->CellText(nRow, kOrgPriceColumn));
    CString price;
    if (!OrgCategoryPrice(typed, price)) {
        grid->SetCellValue(nRow, kOrgPriceColumn, ToQ(m_shownPrices.value(nRow)));
        CBalloonTip::Launch(ToQ(CString::Sprintf("\"%s\" is not a price.", typed)), QString(), grid,
                            CBalloonTip::Error, 4000);
        return;
    }
    // A price typed into row 0 runs to the last row: with 4 rows the loop covers 0 to 3. One typed
    // into row 2 covers row 2 only.
    const int last = nRow == 0 ? grid->RowCount() - 1 : nRow;
    for (int row = nRow; row <= last; ++row) {
        grid->SetCellValue(row, kOrgPriceColumn, ToQ(price));
        // Kept in step with the cell, so a later refusal in this row restores this price and not
        // the one from the start.
        m_shownPrices[row] = price;
    }
}

void CVkPOrganizationCategoryDlg::OnOK() {
    CVkPOwnCategorySettings settings;
    settings.strName = ToC(m_ui->editName->text());
    settings.bMemberLimit = m_ui->checkLimit->isChecked();
    // The limit and block code texts are taken even when their boxes are unticked; the flags
    // travel beside them.
    settings.strMemberLimit = ToC(m_ui->editLimit->text());
    settings.bBlockCode = m_ui->checkBlock->isChecked();
    settings.strBlockCode = ToC(m_ui->editBlock->text());
    CVkPOrganizationCategory::Field field = CVkPOrganizationCategory::Field::None;
    const CString error = CVkPOrganizationCategory::Validate(settings, &field);
    // A name still to be stored must be able to name its price table.
    const CString nameRefusal =
        error.IsEmpty() && !m_ui->editName->isReadOnly() ? CVkPOrganizationCategory::CheckNewName(settings.strName)
                                                          : CString();
    // The new-name check runs only when Validate found no error, so at most one of the two
    // refusals is set.
    if (!nameRefusal.IsEmpty()) {
        CBalloonTip::Launch("Category name not allowed.", ToQ(nameRefusal), m_ui->editName, CBalloonTip::Error, 8000);
        m_ui->editName->setFocus();
        return;
    }
    if (!error.IsEmpty()) {
        // A field other than the limit or the block code, None included, puts the balloon at the
        // name.
        QWidget* at = field == CVkPOrganizationCategory::Field::MemberLimit ? m_ui->editLimit
                      : field == CVkPOrganizationCategory::Field::BlockCode ? m_ui->editBlock
                                                                            : m_ui->editName;
        CBalloonTip::Launch(ToQ(error), QString(), at, CBalloonTip::Error, 4000);
        at->setFocus();
        return;
    }
    CDataGridCtrl* grid = m_ui->gridPrices;
    // An edit still open in a cell is finished first, because the check and the write-back below
    // read the cells' text.
    grid->FinishEdit();
    // Every price must be an amount (a stored text that is none included).
    for (int row = 1; row < grid->RowCount(); ++row) {
        CString price;
        if (!OrgCategoryPrice(ToC(grid->CellText(row, kOrgPriceColumn)), price)) {
            grid->SelectRow(row);
            CBalloonTip::Launch(ToQ(CString::Sprintf("\"%s\" is not a price.", ToC(grid->CellText(row, kOrgPriceColumn)))),
                                QString(), grid, CBalloonTip::Error, 4000);
            grid->setFocus();
            return;
        }
    }
    // Nothing is written before this point, so after a refusal or a cancel the caller's members
    // are unchanged.
    m_strCategoryName = settings.strName;
    m_bMemberLimit = settings.bMemberLimit;
    m_strMemberLimit = settings.strMemberLimit;
    m_bBlockCode = settings.bBlockCode;
    m_strBlockCode = settings.strBlockCode;
    // Row 0 is skipped, so m_varPrices[0] keeps the price it came with. The second bound keeps the
    // index inside the caller's list.
    for (int row = 1; row < grid->RowCount() && row < int(m_varPrices.size()); ++row)
        m_varPrices[size_t(row)].strPrice = ToC(grid->CellText(row, kOrgPriceColumn));
    accept();
}
