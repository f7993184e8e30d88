/*
 * Lists a participant's holds in a grid and runs the toggle, add, edit and remove actions on them.
 * SetParameters stores whose holds to list, and the first show builds the columns through
 * InitPage, which fills the rows through LoadHoldTable. Each row's key is the hold's id, and the
 * actions pass that key to a CVkUHoldList or to the edit dialog. The database is changed first and
 * the grid follows only on success, by a changed cell, a removed row or a reload.
 */
#include "desktop/ui/VkUHoldListPage.h"

#include <algorithm>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QTableWidget>

#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "desktop/ui/EditDialogSupport.h"
#include "desktop/ui/VkUHoldDlg.h"
#include "desktop/core/VkUHoldList.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkUHoldListPage.h"

using vku::ToQ;

namespace {

// Columns of the grid; the three name columns exist only for the products
// that limit holds to terms, sports and teams. A row's key is its hold's id.
enum { kColActive = 0, kColTerm = 1, kColSport = 2, kColTeam = 3 };

}  // namespace

CVkUHoldListPage::CVkUHoldListPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::CVkUHoldListPage>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonToggle, &QPushButton::clicked, this, &CVkUHoldListPage::OnVkuToggleButton);
    connect(m_ui->buttonAdd, &QPushButton::clicked, this, &CVkUHoldListPage::OnVkuAddButton);
    connect(m_ui->buttonEdit, &QPushButton::clicked, this, &CVkUHoldListPage::OnVkuEditButton);
    connect(m_ui->buttonRemove, &QPushButton::clicked, this, &CVkUHoldListPage::OnVkuRemoveButton);
    // The filter sits on the inner table, not on the grid around it, because eventFilter compares
    // the watched object with that table.
    m_ui->gridHolds->Table()->installEventFilter(this);
    EnableRowButtons(false);
}

CVkUHoldListPage::~CVkUHoldListPage() = default;

// Before the page is initialised this only stores the values, and the first show reads them.
// Afterwards the whole grid is rebuilt, not just its rows, because the product code decides which
// columns exist.
void CVkUHoldListPage::SetParameters(const CString& strProductCode, long lParticipantID, const CString& strIDNumber,
                                     const CString& strName) {
    m_strProductCode = strProductCode;
    m_lParticipantID = lParticipantID;
    m_strIDNumber = strIDNumber;
    m_strName = strName;
    if (m_bInitialised) InitPage();
}

void CVkUHoldListPage::UpdateFields() {
    if (!m_bInitialised) {
        InitPage();
        return;
    }
    // The selected id is read as the argument, before LoadHoldTable empties the grid, so the same
    // hold is selected again if it is still listed.
    if (!m_strIDNumber.IsEmpty())
        LoadHoldTable(SelectedHoldID());
    else
        EnableRowButtons(false);
}

// Takes effect with the next read or write; rows already listed are not read again. The connection
// must outlive its use by the page.
void CVkUHoldListPage::SetDatabase(CDatabase* pDatabase) { m_pDatabase = pDatabase; }

CDataGridCtrl* CVkUHoldListPage::HoldTable() const { return m_ui->gridHolds; }
QPushButton* CVkUHoldListPage::ToggleButton() const { return m_ui->buttonToggle; }
QPushButton* CVkUHoldListPage::AddButton() const { return m_ui->buttonAdd; }
QPushButton* CVkUHoldListPage::EditButton() const { return m_ui->buttonEdit; }
QPushButton* CVkUHoldListPage::RemoveButton() const { return m_ui->buttonRemove; }

// A page can be shown many times, as when its tab is chosen again. The flag limits the build to
// the first time, so later shows keep the rows and the selection.
void CVkUHoldListPage::showEvent(QShowEvent* event) {
    if (!m_bInitialised) InitPage();
    QWidget::showEvent(event);
}

void CVkUHoldListPage::InitPage() {
    m_bInitialised = true;
    m_bNameColumns = CVkUHoldList::HasScopeColumns(m_strProductCode);
    CDataGridCtrl* grid = m_ui->gridHolds;
    grid->Reset();
    grid->AddColumn("Active");
    if (m_bNameColumns) {
        grid->AddColumn("Term");
        grid->AddColumn("Sport");
        grid->AddColumn("Team");
    }
    // The indexes of the last two columns depend on the product: 4 and 5 with the name columns, 1
    // and 2 without. They are therefore taken from AddColumn, while the enum covers only the fixed
    // positions.
    const int length = grid->AddColumn("Length");
    const int product = grid->AddColumn("Product");
    grid->SetColumnKind(kColActive, CDataGridCtrl::ColumnKind::Tick);
    grid->SetColumnWidth(kColActive, 50);
    // Runs after the last AddColumn so that it locks every column.
    for (int c = 0; c < grid->ColumnCount(); ++c) grid->SetColumnLocked(c, true);
    if (m_bNameColumns)
        for (int c = kColTerm; c <= kColTeam; ++c) grid->SetColumnWidth(c, 100);
    grid->SetColumnWidth(length, 180);
    grid->SetColumnWidth(product, 60);
    if (!m_strIDNumber.IsEmpty())
        LoadHoldTable();
    else
        EnableRowButtons(false);
}

qint64 CVkUHoldListPage::SelectedHoldID() const {
    const CDataGridCtrl* grid = m_ui->gridHolds;
    return grid->RowKey(grid->SelectedRow());
}

// Replaces all rows with what the database now lists. Callers pass the id of the hold to keep
// selected; an id no longer listed, or the default -1, falls back to the first row.
void CVkUHoldListPage::LoadHoldTable(qint64 lSelectID) {
    CDataGridCtrl* grid = m_ui->gridHolds;
    grid->RemoveAllRows();
    CVkUHoldList list(m_pDatabase);
    for (const VkUHoldListRow& row : list.Load(m_strProductCode, m_lParticipantID)) {
        // The values must follow the column order of InitPage: six with the name columns (active,
        // term, sport, team, length, product), three without them.
        QVariantList values{row.active ? 1 : 0};
        if (m_bNameColumns) values << ToQ(row.term) << ToQ(row.sport) << ToQ(row.team);
        values << ToQ(row.length) << ToQ(row.productCode);
        grid->AppendRow(values, row.id);
    }
    // Disabled first, so that an empty list leaves the row buttons off.
    EnableRowButtons(false);
    if (grid->RowCount() > 0) {
        // The hold the user acted on stays selected, so that the next Toggle
        // or Remove is his.
        if (!grid->SelectRowOfKey(lSelectID)) grid->SelectRow(0);
        EnableRowButtons(true);
    }
}

// Add is left out because it needs no selected row. The ID number is checked here as well, so no
// caller can enable the buttons for a page without a participant.
void CVkUHoldListPage::EnableRowButtons(bool bEnable) {
    bEnable = bEnable && !m_strIDNumber.IsEmpty();
    m_ui->buttonToggle->setEnabled(bEnable);
    m_ui->buttonEdit->setEnabled(bEnable);
    m_ui->buttonRemove->setEnabled(bEnable);
}

void CVkUHoldListPage::OnVkuToggleButton() {
    CDataGridCtrl* grid = m_ui->gridHolds;
    const int row = grid->SelectedRow();
    if (row < 0 || row >= grid->RowCount() || m_strIDNumber.IsEmpty()) return;
    CVkUHoldList list(m_pDatabase);
    if (!list.Toggle(grid->RowKey(row))) {
        // Toggle and Remove fail only in the database (or on a hold another
        // user removed).
        VkShowDatabaseFailure("Toggle Errors", list.GetLastError());
        // A hold another user removed leaves the list.
        if (list.IsLastErrorRowGone()) LoadHoldTable(grid->RowKey(row));
        m_ui->buttonToggle->setFocus();
        return;
    }
    // Only this cell changes, which spares a reload and keeps the selection. The new value is the
    // opposite of what the cell shows: "X" becomes 0, anything else becomes 1.
    grid->SetCellValue(row, kColActive, grid->CellText(row, kColActive) == "X" ? 0 : 1);
}

void CVkUHoldListPage::OnVkuAddButton() {
    if (m_strIDNumber.IsEmpty()) return;
    CVkUHoldDlg dialog(m_strProductCode, m_lParticipantID, m_strIDNumber, m_strName, VK_MODE_NEW, -1, this,
                       m_pDatabase);
    // A full reload puts the new hold where the list's own order has it, and its id, known to the
    // dialog after saving, selects it.
    if (dialog.exec() == QDialog::Accepted) LoadHoldTable(dialog.GetHoldID());
}

void CVkUHoldListPage::OnVkuEditButton() {
    CDataGridCtrl* grid = m_ui->gridHolds;
    const int row = grid->SelectedRow();
    if (row < 0 || row >= grid->RowCount() || m_strIDNumber.IsEmpty()) return;
    // The id is taken before the dialog opens and serves both to load the hold and to select it
    // again afterwards. If the hold was deleted meanwhile, the reload does not find it and selects
    // the first row.
    const qint64 id = grid->RowKey(row);
    CVkUHoldDlg dialog(m_strProductCode, m_lParticipantID, m_strIDNumber, m_strName, VK_MODE_EDIT,
                       static_cast<long>(id), this, m_pDatabase);
    // A hold another user deleted leaves the list.
    if (dialog.exec() == QDialog::Accepted || dialog.RowGone()) LoadHoldTable(id);
}

void CVkUHoldListPage::OnVkuRemoveButton() {
    CDataGridCtrl* grid = m_ui->gridHolds;
    const int row = grid->SelectedRow();
    if (row < 0 || row >= grid->RowCount() || m_strIDNumber.IsEmpty()) return;
    if (::MessageBox(this, "Are you sure you want to remove the selected hold from the member.", "Question",
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CVkUHoldList list(m_pDatabase);
    // The database delete comes before the grid's, so a failure leaves the row in view and
    // selected.
    if (!list.Remove(static_cast<long>(grid->RowKey(row)))) {
        VkShowDatabaseFailure("Delete Errors", list.GetLastError());
        m_ui->buttonRemove->setFocus();
        return;
    }
    // While this is set, OnBeforeDeleteRowVkuHoldTable returns at once, so removing the row here
    // cannot ask the question or delete a second time.
    m_bRemoving = true;
    // With four rows, removing row 1 leaves three and selects min(1, 2) = 1, the row that moved
    // up; removing row 3 selects min(3, 2) = 2.
    grid->RemoveRow(row);
    // The next hold, or the one before when the last went.
    if (grid->RowCount() > 0)
        grid->SelectRow(std::min(row, grid->RowCount() - 1));
    else
        EnableRowButtons(false);
    m_bRemoving = false;
}

// The row number is ignored, as OnVkuRemoveButton works on the selected row.
void CVkUHoldListPage::OnBeforeDeleteRowVkuHoldTable(int /*nRow*/, bool* pCancel) {
    // The page deleting a row itself.
    if (m_bRemoving) return;
    // A row goes only after the question and a successful delete.
    OnVkuRemoveButton();
    // Cancelled even after a successful removal: the page has already taken the row out, and a
    // further deletion by the grid would hit the row that took its place.
    if (pCancel) *pCancel = true;
}

// The Delete key is consumed even when no row is selected, so the table never handles it itself.
// Every other event goes on to QWidget.
bool CVkUHoldListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->gridHolds->Table() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            const int row = m_ui->gridHolds->SelectedRow();
            if (row >= 0) {
                bool cancel = false;
                OnBeforeDeleteRowVkuHoldTable(row, &cancel);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
