/*
 * Base behaviour of a page showing a participant's holds in a grid with four buttons.
 * SetParameters stores whose holds to show, and the first show event initialises the page; from
 * then on new parameters refresh it at once. Here the button handlers do nothing and loading only
 * disables the row buttons.
 */
#include "VkUHoldListPage.h"

#include <QtGui/QKeyEvent>

#include "DataGridCtrl.h"
#include "ui_VkUHoldListPage.h"

CVkUHoldListPage::CVkUHoldListPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::CVkUHoldListPage>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonToggle, &QPushButton::clicked, this, &CVkUHoldListPage::OnVkuToggleButton);
    connect(m_ui->buttonAdd, &QPushButton::clicked, this, &CVkUHoldListPage::OnVkuAddButton);
    connect(m_ui->buttonEdit, &QPushButton::clicked, this, &CVkUHoldListPage::OnVkuEditButton);
    connect(m_ui->buttonRemove, &QPushButton::clicked, this, &CVkUHoldListPage::OnVkuRemoveButton);
    EnableRowButtons(false);
}

CVkUHoldListPage::~CVkUHoldListPage() = default;

void CVkUHoldListPage::SetParameters(const CString& strProductCode, long lParticipantID, const CString& strIDNumber,
                                     const CString& strName) {
    m_strProductCode = strProductCode;
    m_lParticipantID = lParticipantID;
    m_strIDNumber = strIDNumber;
    m_strName = strName;
    // Before the first show the values are only stored; InitPage picks them up later through
    // UpdateFields.
    if (m_bInitialised) UpdateFields();
}

// An empty ID number means there is nobody to load holds for, so only the row buttons are switched
// off.
void CVkUHoldListPage::UpdateFields() {
    if (!m_strIDNumber.IsEmpty())
        LoadHoldTable();
    else
        EnableRowButtons(false);
}

void CVkUHoldListPage::SetDatabase(CDatabase* pDatabase) { m_pDatabase = pDatabase; }

CDataGridCtrl* CVkUHoldListPage::HoldTable() const { return m_ui->gridHolds; }
QPushButton* CVkUHoldListPage::ToggleButton() const { return m_ui->buttonToggle; }
QPushButton* CVkUHoldListPage::AddButton() const { return m_ui->buttonAdd; }
QPushButton* CVkUHoldListPage::EditButton() const { return m_ui->buttonEdit; }
QPushButton* CVkUHoldListPage::RemoveButton() const { return m_ui->buttonRemove; }

void CVkUHoldListPage::OnVkuToggleButton() {}
void CVkUHoldListPage::OnVkuAddButton() {}
void CVkUHoldListPage::OnVkuEditButton() {}
void CVkUHoldListPage::OnVkuRemoveButton() {}

// Vetoes each row deletion the grid announces, whatever the row.
void CVkUHoldListPage::OnBeforeDeleteRowVkuHoldTable(int, bool* pCancel) {
    if (pCancel) *pCancel = true;
}

void CVkUHoldListPage::showEvent(QShowEvent* event) {
    // Show events come again whenever the page is reopened; the flag limits the set-up to the
    // first one.
    if (!m_bInitialised) InitPage();
    QWidget::showEvent(event);
}

bool CVkUHoldListPage::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

void CVkUHoldListPage::InitPage() {
    m_bInitialised = true;
    UpdateFields();
}

void CVkUHoldListPage::LoadHoldTable() { EnableRowButtons(false); }

// Covers toggle, edit and remove together; the Add button is not touched here.
void CVkUHoldListPage::EnableRowButtons(bool bEnable) {
    m_ui->buttonToggle->setEnabled(bEnable);
    m_ui->buttonEdit->setEnabled(bEnable);
    m_ui->buttonRemove->setEnabled(bEnable);
}
