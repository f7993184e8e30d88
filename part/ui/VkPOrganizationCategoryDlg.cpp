#include "VkPOrganizationCategoryDlg.h"

#include <QtGui/QRegularExpressionValidator>

#include "BalloonTip.h"
#include "DataGridCtrl.h"
#include "VkPOrganizationCategory.h"
#include "VkUQtText.h"
#include "ui_VkPOrganizationCategoryDlg.h"

namespace {
const int kOrgContractColumn = 0;
const int kOrgPriceColumn = 1;
}  // namespace

CVkPOrganizationCategoryDlg::CVkPOrganizationCategoryDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CVkPOrganizationCategoryDlg>()) {
    m_ui->setupUi(this);
    CDataGridCtrl* grid = m_ui->gridPrices;
    grid->AddColumn("Contract");
    grid->AddColumn("Price");
    grid->SetColumnWidth(kOrgContractColumn, 170);
    grid->SetColumnWidth(kOrgPriceColumn, 100);
    grid->SetColumnLocked(kOrgContractColumn, true);
    grid->SetColumnFormat(kOrgPriceColumn, "0.00");
    grid->SetColumnTextLimit(kOrgPriceColumn, 12);
    m_ui->editLimit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_ui->editLimit));
    connect(m_ui->checkLimit, &QCheckBox::clicked, this, &CVkPOrganizationCategoryDlg::OnVkpOrgMemberLimitCheck);
    connect(m_ui->checkBlock, &QCheckBox::clicked, this, &CVkPOrganizationCategoryDlg::OnVkpOrgBlockCheck);
    connect(grid, &CDataGridCtrl::cellChanged, this, &CVkPOrganizationCategoryDlg::OnChangeVkpOrgDatatable);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkPOrganizationCategoryDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkPOrganizationCategoryDlg::reject);
}

CVkPOrganizationCategoryDlg::~CVkPOrganizationCategoryDlg() = default;

CDataGridCtrl* CVkPOrganizationCategoryDlg::Grid() const { return m_ui->gridPrices; }

void CVkPOrganizationCategoryDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CVkPOrganizationCategoryDlg::OnInitDialog() {
    m_bInitialised = true;
    m_ui->editName->setText(ToQ(m_strCategoryName));
    m_ui->editName->setReadOnly(m_nMode == 1 && !m_strCategoryName.IsEmpty());
    m_ui->checkLimit->setChecked(m_bMemberLimit != 0);
    m_ui->editLimit->setText(ToQ(m_strMemberLimit));
    m_ui->checkBlock->setChecked(m_bBlockCode != 0);
    m_ui->editBlock->setText(ToQ(m_strBlockCode));
    OnVkpOrgMemberLimitCheck();
    OnVkpOrgBlockCheck();
    CDataGridCtrl* grid = m_ui->gridPrices;
    grid->RemoveAllRows();
    for (const CVkPContractPrice& row : m_varPrices) grid->AppendRow({ToQ(row.strContract), ToQ(row.strPrice)});
}

void CVkPOrganizationCategoryDlg::OnVkpOrgMemberLimitCheck() {
    m_ui->editLimit->setEnabled(m_ui->checkLimit->isChecked());
}

void CVkPOrganizationCategoryDlg::OnVkpOrgBlockCheck() { m_ui->editBlock->setEnabled(m_ui->checkBlock->isChecked()); }

void CVkPOrganizationCategoryDlg::OnChangeVkpOrgDatatable(int nRow, int nColumn) {
    if (nRow != 0 || nColumn != kOrgPriceColumn) return;
    CDataGridCtrl* grid = m_ui->gridPrices;
    const QVariant price = grid->CellValue(0, kOrgPriceColumn);
    for (int row = 1; row < grid->RowCount(); ++row) grid->SetCellValue(row, kOrgPriceColumn, price);
}

void CVkPOrganizationCategoryDlg::OnOK() {
    CVkPOwnCategorySettings settings;
    settings.strName = ToC(m_ui->editName->text());
    settings.bMemberLimit = m_ui->checkLimit->isChecked();
    settings.strMemberLimit = ToC(m_ui->editLimit->text());
    settings.bBlockCode = m_ui->checkBlock->isChecked();
    settings.strBlockCode = ToC(m_ui->editBlock->text());
    CVkPOrganizationCategory::Field field = CVkPOrganizationCategory::Field::None;
    const CString error = CVkPOrganizationCategory::Validate(settings, &field);
    if (!error.IsEmpty()) {
        QWidget* at = field == CVkPOrganizationCategory::Field::MemberLimit ? m_ui->editLimit
                      : field == CVkPOrganizationCategory::Field::BlockCode ? m_ui->editBlock
                                                                            : m_ui->editName;
        CBalloonTip::Launch(ToQ(error), QString(), at, CBalloonTip::Error, 4000);
        at->setFocus();
        return;
    }
    CDataGridCtrl* grid = m_ui->gridPrices;
    grid->FinishEdit();
    m_strCategoryName = settings.strName;
    m_bMemberLimit = settings.bMemberLimit;
    m_strMemberLimit = settings.strMemberLimit;
    m_bBlockCode = settings.bBlockCode;
    m_strBlockCode = settings.strBlockCode;
    for (int row = 1; row < grid->RowCount() && row < int(m_varPrices.size()); ++row)
        m_varPrices[size_t(row)].strPrice = ToC(grid->CellText(row, kOrgPriceColumn));
    accept();
}
