/*
 * Lists a member's holds in a grid and runs the four buttons on them. Each row carries its hold's
 * id as key, and the handlers get the id from SelectedHoldID, work on the database through a
 * CVkPMemberHoldEditor or the hold dialog, and then read the list again instead of patching the
 * grid. Reload is the one place that fills the grid, and it ends in EnableButtons, so the buttons
 * follow the rows.
 */
#include "part/ui/VkPMemberHoldsPage.h"

#include <vector>

#include "dbcore/VkTable.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "part/ui/VkPMemberHoldDlg.h"
#include "part/data/VkPMemberHoldEditor.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberHoldsPage.h"

namespace {
// Columns of the grid; a row's key is its hold's id.
enum { kHoldColActive = 0, kHoldColOption1, kHoldColOption2, kHoldColOption3, kHoldColLength };
}  // namespace

CVkPMemberHoldsPage::CVkPMemberHoldsPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CVkPMemberHoldsPage>()) {
    m_ui->setupUi(this);
    CDataGridCtrl* grid = m_ui->gridHolds;
    // The captions stand in the order of the kHoldCol values, which address the columns below; a
    // new column needs its place in both and in the row built by Reload.
    for (const char* caption : {"Active", "Option 1", "Option 2", "Option 3", "Length"}) grid->AddColumn(caption);
    grid->SetColumnKind(kHoldColActive, CDataGridCtrl::ColumnKind::Tick);
    grid->SetColumnWidth(kHoldColActive, 50);
    for (int c = kHoldColOption1; c <= kHoldColOption3; ++c) grid->SetColumnWidth(c, 100);
    grid->SetColumnWidth(kHoldColLength, 180);
    for (int c = 0; c < grid->ColumnCount(); ++c) grid->SetColumnLocked(c, true);
    connect(m_ui->buttonToggle, &QPushButton::clicked, this, &CVkPMemberHoldsPage::OnToggle);
    connect(m_ui->buttonAdd, &QPushButton::clicked, this, &CVkPMemberHoldsPage::OnAdd);
    connect(m_ui->buttonEdit, &QPushButton::clicked, this, &CVkPMemberHoldsPage::OnEdit);
    connect(m_ui->buttonRemove, &QPushButton::clicked, this, &CVkPMemberHoldsPage::OnRemove);
    EnableButtons();
}

CVkPMemberHoldsPage::~CVkPMemberHoldsPage() = default;

CDataGridCtrl* CVkPMemberHoldsPage::HoldTable() const { return m_ui->gridHolds; }
QPushButton* CVkPMemberHoldsPage::ToggleButton() const { return m_ui->buttonToggle; }
QPushButton* CVkPMemberHoldsPage::AddButton() const { return m_ui->buttonAdd; }
QPushButton* CVkPMemberHoldsPage::EditButton() const { return m_ui->buttonEdit; }
QPushButton* CVkPMemberHoldsPage::RemoveButton() const { return m_ui->buttonRemove; }

// The selection UpdateFields tries to keep is still the previous member's; as that hold is not
// among the new member's, the first row is selected.
void CVkPMemberHoldsPage::SetMember(CDatabase* pMemberDatabase, int nDatabaseType, const CString& strProductCode,
                                    const CString& strIDNumber) {
    m_pDatabase = pMemberDatabase;
    m_nDatabaseType = nDatabaseType;
    m_strProductCode = strProductCode;
    m_strIDNumber = strIDNumber;
    UpdateFields();
}

// The id is taken before Reload empties the grid, as the selection is lost with the rows.
void CVkPMemberHoldsPage::UpdateFields() { Reload(SelectedHoldID()); }

void CVkPMemberHoldsPage::Reload(long lSelectHoldID) {
    CDataGridCtrl* grid = m_ui->gridHolds;
    grid->RemoveAllRows();
    if (m_pDatabase && !m_strIDNumber.IsEmpty()) {
        CVkPMemberHoldEditor editor(m_pDatabase, m_nDatabaseType);
        std::vector<CVkPMemberHold> holds;
        if (!editor.LoadMember(m_strIDNumber, m_strProductCode, holds))
            AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONSTOP);
        int selected = 0;
        for (const CVkPMemberHold& hold : holds) {
            // RowCount is the index the row appended next will get. With holds 7, 9 and 12 and 9
            // wanted, one row is present when 9 comes up, so selected becomes 1; an id that is not
            // listed, such as -1, leaves it 0.
            if (hold.GetHoldID() == lSelectHoldID) selected = grid->RowCount();
            grid->AppendRow({hold.GetActive() ? 1 : 0, ToQ(hold.GetOption1()), ToQ(hold.GetOption2()),
                             ToQ(hold.GetOption3()), ToQ(hold.DurationText())},
                            hold.GetHoldID());
        }
        // The hold the user was on stays selected (Toggle and Remove act on
        // it); the first when it is gone.
        if (grid->RowCount() > 0) grid->SelectRow(selected);
    }
    EnableButtons();
}

// Add needs only a saved member; the other three also need a row to act on.
void CVkPMemberHoldsPage::EnableButtons() {
    const bool bMember = m_pDatabase && !m_strIDNumber.IsEmpty();
    const bool bRows = bMember && m_ui->gridHolds->RowCount() > 0;
    m_ui->buttonAdd->setEnabled(bMember);
    m_ui->buttonToggle->setEnabled(bRows);
    m_ui->buttonEdit->setEnabled(bRows);
    m_ui->buttonRemove->setEnabled(bRows);
}

long CVkPMemberHoldsPage::SelectedHoldID() const {
    const int row = m_ui->gridHolds->SelectedRow();
    if (row < 0 || row >= m_ui->gridHolds->RowCount()) return -1;
    return static_cast<long>(m_ui->gridHolds->RowKey(row));
}

// Rows are listed only while m_pDatabase is set, so an id above 0 also means that there is a
// database to work on.
void CVkPMemberHoldsPage::OnToggle() {
    const long id = SelectedHoldID();
    if (id <= 0) return;
    CVkPMemberHoldEditor editor(m_pDatabase, m_nDatabaseType);
    if (!editor.Toggle(id)) AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONSTOP);
    // The flag as stored now (another user may have turned it too).
    Reload(id);
}

void CVkPMemberHoldsPage::OnAdd() {
    if (!m_pDatabase || m_strIDNumber.IsEmpty()) return;
    Edit(-1);
}

void CVkPMemberHoldsPage::OnEdit() {
    const long id = SelectedHoldID();
    // Without a selection the id is -1, which Edit would take as the request for a new hold.
    if (id > 0) Edit(id);
}

void CVkPMemberHoldsPage::Edit(long lHoldID) {
    CVkPMemberHold hold;
    if (lHoldID > 0) {
        CVkPMemberHoldEditor editor(m_pDatabase, m_nDatabaseType);
        // The hold is read afresh, so the dialog starts from the row as it is now and not as the
        // grid listed it. A negative result is a database error, 0 a row that is gone.
        const int found = editor.Read(lHoldID, hold);
        if (found <= 0) {
            // A hold another user deleted since the page listed it.
            AfxMessageBox(found < 0 ? editor.GetLastError() : VkRowGoneText("hold"), MB_OK | MB_ICONSTOP);
            UpdateFields();
            return;
        }
    } else {
        // A new hold carries the same member and product code that Reload lists by, so it turns up
        // in the list once stored.
        hold.SetIDNumber(m_strIDNumber);
        hold.SetAddedBy(m_strProductCode);
    }
    CVkPMemberHoldDlg dlg(m_pDatabase, m_nDatabaseType, hold, this);
    // After an add, Hold() has the new id, so the new row is selected. A plain Cancel changed
    // nothing and the list is not read again.
    if (dlg.exec() == QDialog::Accepted) Reload(dlg.Hold().GetHoldID());
    else if (dlg.RowGone()) Reload(-1);
}

void CVkPMemberHoldsPage::OnRemove() {
    const long id = SelectedHoldID();
    if (id <= 0) return;
    if (::MessageBox(this, "Are you sure you want to remove the selected hold from the member.", "Question",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CVkPMemberHoldEditor editor(m_pDatabase, m_nDatabaseType);
    if (!editor.Remove(id)) {
        AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONSTOP);
        return;
    }
    // The removed hold is still the selected row here; Reload no longer finds it and selects the
    // first.
    UpdateFields();
}
