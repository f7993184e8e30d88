/*
 * Lists a member's memberships and writes each add, edit and delete to the database at once,
 * through a CVkPMembershipEditor made for that action. A selected row goes from m_rows into the
 * page's members and from there into the controls; Update goes the other way, from controls to
 * members to the CVkPMembershipEntries that the editor saves. A grid row number is also the index
 * into m_rows, so both must hold the same rows in the same order. Add and Edit set m_nMode, which
 * tells Update whether to insert or to change. The database, the ID number and the current
 * membership have to be set before OnInitDialog.
 */
#include "part/ui/VkPMemberContractPage.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QRegularExpressionValidator>

#include <algorithm>
#include <cstdlib>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "dbcore/VkSqlDialect.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberContractPage.h"

namespace {

// The current membership's row: dark green, white text.
const QColor kCurrentContractBack(0, 128, 0);
const QColor kCurrentContractText(255, 255, 255);

// The grid's columns; a row's key is its membership's index, the rest of
// the membership is the page's row of the same number.
enum ContractGridColumn {
    // The order must match the captions in the constructor and the cell values in AppendRow.
    kContractNameColumn,
    kContractPaidColumn,
    kContractConstraintsColumn,
};

COleDateTime ContractPageNow(const CVkPMembershipEditor::Clock& clock) {
    return clock ? clock() : COleDateTime::GetCurrentTime();
}

}  // namespace

CVkPMemberContractPage::CVkPMemberContractPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CVkPMemberContractPage>()) {
    m_ui->setupUi(this);
    m_dtStartDate = m_dtEndDate = COleDateTime::GetCurrentTime();
    CDataGridCtrl* grid = m_ui->gridContracts;
    for (const char* caption : {"Contract", "Paid", "Constraints"}) grid->SetColumnLocked(grid->AddColumn(caption), true);
    grid->SetColumnKind(kContractPaidColumn, CDataGridCtrl::ColumnKind::Tick);
    grid->SetColumnWidth(kContractNameColumn, 150);
    grid->SetColumnWidth(kContractPaidColumn, 40);
    grid->SetColumnWidth(kContractConstraintsColumn, 340);
    // At most nine digits, so the largest value, 999999999, fits a 32-bit long. Empty text is
    // accepted and reads as 0.
    for (QLineEdit* edit : {m_ui->editEntries, m_ui->editRemaining})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), edit));

    connect(grid, &CDataGridCtrl::selectionChanged, this, &CVkPMemberContractPage::OnRowChangeVkpContractTable);
    // activated is sent for a choice by the user, not for setCurrentIndex, so showing a row does
    // not recompute its dates.
    connect(m_ui->comboContract, &QComboBox::activated, this, [this](int) { OnSelchangeVkpContractCombo(); });
    // Changes by the user only: the page sets the controls with their
    // signals blocked.
    connect(m_ui->dateStart, &QDateEdit::dateChanged, this, [this](QDate) { OnDatetimechangeVkpStartDate(); });
    connect(m_ui->editEntries, &QLineEdit::textEdited, this, [this](const QString&) { OnChangeVkpEntries(); });
    connect(m_ui->buttonAdd, &QPushButton::clicked, this, &CVkPMemberContractPage::OnVkpAddButton);
    connect(m_ui->buttonEdit, &QPushButton::clicked, this, &CVkPMemberContractPage::OnVkpEditButton);
    connect(m_ui->buttonDelete, &QPushButton::clicked, this, &CVkPMemberContractPage::OnVkpDeleteButton);
    connect(m_ui->buttonUpdate, &QPushButton::clicked, this, &CVkPMemberContractPage::OnVkpUpdateButton);
}

// The body runs before m_ui is destroyed and before QWidget deletes its child controls, so the
// grid still exists for this call.
CVkPMemberContractPage::~CVkPMemberContractPage() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CVkPMemberContractPage::Grid() const { return m_ui->gridContracts; }
QComboBox* CVkPMemberContractPage::ContractList() const { return m_ui->comboContract; }
QDateEdit* CVkPMemberContractPage::StartDate() const { return m_ui->dateStart; }
QDateEdit* CVkPMemberContractPage::EndDate() const { return m_ui->dateEnd; }
QTimeEdit* CVkPMemberContractPage::StartTime() const { return m_ui->timeStart; }
QTimeEdit* CVkPMemberContractPage::EndTime() const { return m_ui->timeEnd; }
QLineEdit* CVkPMemberContractPage::EntriesEdit() const { return m_ui->editEntries; }
QLineEdit* CVkPMemberContractPage::RemainingEdit() const { return m_ui->editRemaining; }
QLabel* CVkPMemberContractPage::ConstraintsText() const { return m_ui->textConstraints; }
QLabel* CVkPMemberContractPage::CurrentLabel() const { return m_ui->labelCurrent; }
QPushButton* CVkPMemberContractPage::AddButton() const { return m_ui->buttonAdd; }
QPushButton* CVkPMemberContractPage::EditButton() const { return m_ui->buttonEdit; }
QPushButton* CVkPMemberContractPage::UpdateButton() const { return m_ui->buttonUpdate; }
QPushButton* CVkPMemberContractPage::DeleteButton() const { return m_ui->buttonDelete; }

// Built anew for each action, so it takes the database, ID number and added indexes as they are at
// that moment. A kind of 0 or more set by the host wins over the configured one. For a member not
// yet stored it also gets the indexes added here.
CVkPMembershipEditor CVkPMemberContractPage::Editor() const {
    const int kind = m_nDatabaseType >= 0 ? m_nDatabaseType : CVkSqlDialect::GetMemberDatabaseType();
    CVkPMembershipEditor editor(m_pDatabase, kind, m_strIDNumber, m_clock);
    if (!m_bMemberStored) editor.SetMemberNotStored(m_arrAddedIndexes);
    return editor;
}

bool CVkPMemberContractPage::OnInitDialog() {
    m_arrAddedIndexes.clear();
    m_rows.clear();
    {
        const QSignalBlocker block(m_ui->gridContracts);
        m_ui->gridContracts->RemoveAllRows();
    }
    m_ui->comboContract->clear();
    m_nContractIndex = -1;
    m_strMembershipIndex = "-1";
    DoDataExchange(false);
    EnableEntryControls(false, false, false);
    EnableButtons(true, false, false, false);
    if (!m_pDatabase) return false;

    CVkPMembershipEditor editor = Editor();
    std::vector<CVkPMembershipListRow> rows;
    // A failed read of the memberships does not stop the read of the contract names: each failure
    // has its own message, and either makes the result false.
    bool ok = editor.LoadMemberships(rows);
    if (!ok) AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONERROR);
    for (const CVkPMembershipListRow& row : rows) AppendRow(row);
    std::vector<CString> names;
    if (!editor.LoadContractNames(names)) {
        AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONERROR);
        ok = false;
    }
    for (const CString& name : names) m_ui->comboContract->addItem(ToQ(name));
    // Adding the first item to an empty combo box makes it current, so the selection is taken back
    // to none.
    m_ui->comboContract->setCurrentIndex(-1);
    // This has to follow the filling of the contract list, because showing a row looks its
    // contract name up there.
    if (!m_rows.empty()) SelectFirstRow();
    return ok;
}

// The times of day are not part of this exchange: SetTimes writes them and ReadEntries reads them
// straight from the time controls.
void CVkPMemberContractPage::DoDataExchange(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_nContractIndex = m_ui->comboContract->currentIndex();
        m_dtStartDate = vku::DayOf(m_ui->dateStart->date());
        m_dtEndDate = vku::DayOf(m_ui->dateEnd->date());
        m_strConstraints = ToC(m_ui->textConstraints->text());
        m_nEntries = std::atol(m_ui->editEntries->text().toUtf8().constData());
        m_nEntriesRemaining = std::atol(m_ui->editRemaining->text().toUtf8().constData());
        return;
    }
    // Without the block, setDate on the start date would run OnDatetimechangeVkpStartDate, which
    // reads the controls back while the end date and the entries still show old values. The line
    // edits need none, as setText does not send textEdited.
    const QSignalBlocker blockList(m_ui->comboContract), blockStart(m_ui->dateStart), blockEnd(m_ui->dateEnd);
    m_ui->comboContract->setCurrentIndex(m_nContractIndex);
    m_ui->dateStart->setDate(vku::ToQDate(m_dtStartDate));
    m_ui->dateEnd->setDate(vku::ToQDate(m_dtEndDate));
    m_ui->textConstraints->setText(ToQ(m_strConstraints));
    m_ui->editEntries->setText(QString::number(m_nEntries));
    m_ui->editRemaining->setText(QString::number(m_nEntriesRemaining));
}

// Goes by m_nContractIndex, not by the list's current index, so DoDataExchange(true) must run
// first after a choice by the user.
CString CVkPMemberContractPage::ChosenContract() const {
    return m_nContractIndex >= 0 ? ToC(m_ui->comboContract->itemText(m_nContractIndex)) : CString();
}

// Mixes two sources: contract, dates, counts and constraints come from the members, the times and
// the enabled state from the controls. Callers run DoDataExchange(true) first, or the members are
// those of an earlier state.
CVkPMembershipEntries CVkPMemberContractPage::ReadEntries() const {
    CVkPMembershipEntries entries;
    // For a membership being added the text is "-1", set by ClearEntries, so the index is -1.
    entries.index = std::atol(m_strMembershipIndex);
    entries.contract = ChosenContract();
    entries.startDate = m_dtStartDate;
    entries.endDate = m_dtEndDate;
    entries.startHour = m_ui->timeStart->time().hour();
    entries.startMinute = m_ui->timeStart->time().minute();
    entries.endHour = m_ui->timeEnd->time().hour();
    entries.endMinute = m_ui->timeEnd->time().minute();
    // ClearEntries leaves the stored moments of the last row shown in place. Handing them over for
    // an edit alone keeps them out of a new membership.
    if (m_nMode == 1) {
        entries.storedStart = m_dtStoredStart;
        entries.storedEnd = m_dtStoredEnd;
    }
    entries.entries = m_nEntries;
    entries.remaining = m_nEntriesRemaining;
    entries.entriesEnabled = m_ui->editEntries->isEnabled();
    entries.constraints = m_strConstraints;
    return entries;
}

// Sets the members before the final exchange, which copies them into the controls. The times and
// the enabled states lie outside that exchange and are set here directly.
void CVkPMemberContractPage::ShowEntries(const CVkPMembershipEntries& entries) {
    m_dtStartDate = entries.startDate;
    m_dtEndDate = entries.endDate;
    m_nEntries = entries.entries;
    m_nEntriesRemaining = entries.remaining;
    m_strConstraints = entries.constraints;
    SetTimes(entries.Start(), entries.End());
    m_ui->editEntries->setEnabled(entries.entriesEnabled);
    m_ui->editRemaining->setEnabled(entries.entriesEnabled);
    DoDataExchange(false);
}

void CVkPMemberContractPage::SetTimes(const COleDateTime& dtStart, const COleDateTime& dtEnd) {
    // A negative part, such as an hour of -1, becomes 0, because QTime would be invalid with it.
    m_ui->timeStart->setTime(QTime(std::max(dtStart.GetHour(), 0), std::max(dtStart.GetMinute(), 0)));
    m_ui->timeEnd->setTime(QTime(std::max(dtEnd.GetHour(), 0), std::max(dtEnd.GetMinute(), 0)));
}

// With bSetDates the editor's changes to the entries, constraints included, reach the page through
// ShowEntries; the callers here ignore the returned text. After a failure ShowEntries is skipped,
// so the dates and counts stay as they were.
CString CVkPMemberContractPage::CreateConstraintString(const CString& strContract, bool bSetDates,
                                                       bool bResetStart) {
    CVkPMembershipEditor editor = Editor();
    CVkPMembershipEntries entries = ReadEntries();
    CString text;
    if (!editor.CreateConstraintString(strContract, bSetDates, bResetStart, entries, text)) {
        AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONERROR);
        return text;
    }
    if (bSetDates) ShowEntries(entries);
    return text;
}

// Adds to the grid and to m_rows together, which keeps their numbering equal. The colours are
// fixed here from m_nContractUnit, so that has to be right beforehand; when it changes later,
// ShowCurrentMembership builds the rows again. The membership's Index is the row's key, by which
// ReadRowsAgain finds it.
void CVkPMemberContractPage::AppendRow(const CVkPMembershipListRow& row) {
    const CVkPMembership& m = row.membership;
    CDataGridCtrl* grid = m_ui->gridContracts;
    const QSignalBlocker block(grid);
    const int r = grid->AppendRow({ToQ(m.GetContractName()), m.GetPaid(), ToQ(row.constraints)}, m.GetIndex());
    if (m.GetIndex() == m_nContractUnit) {
        for (int column = 0; column < grid->ColumnCount(); ++column) {
            grid->SetCellBackColor(r, column, kCurrentContractBack);
            grid->SetCellTextColor(r, column, kCurrentContractText);
        }
    }
    m_rows.push_back(row);
}

void CVkPMemberContractPage::ShowCurrentMembership() {
    // The member's row is read only when it is stored. Otherwise m_nContractUnit stays as it is
    // and the rows are simply marked again.
    if (m_bMemberStored) {
        CVkPMembershipEditor editor = Editor();
        long current = 0;
        if (!editor.LoadCurrentMembership(current)) {
            AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONERROR);
            return;
        }
        // The rows were coloured by this same number, so their marks still hold.
        if (current == m_nContractUnit) return;
        m_nContractUnit = current;
    }
    // The rows again, each marked as it now is, the one shown still shown.
    CDataGridCtrl* grid = m_ui->gridContracts;
    const QSignalBlocker block(grid);
    const int selected = grid->SelectedRow();
    std::vector<CVkPMembershipListRow> rows;
    // The swap empties m_rows, because AppendRow pushes every row back into it. Looping over
    // m_rows itself while it grows would invalidate the iterators.
    rows.swap(m_rows);
    grid->RemoveAllRows();
    for (const CVkPMembershipListRow& row : rows) AppendRow(row);
    // The order has not changed, so the same number is the same membership. The signals are still
    // blocked, so the entry controls are not loaded again.
    grid->SelectRow(selected);
}

void CVkPMemberContractPage::ForgetAdded(long lIndex) {
    // The text must equal the one OnVkpUpdateButton stored: Index 42 is "42" in both. An index
    // that was not added here matches nothing and leaves the list unchanged.
    const CString added = CString::Sprintf("%ld", lIndex);
    m_arrAddedIndexes.erase(std::remove(m_arrAddedIndexes.begin(), m_arrAddedIndexes.end(), added),
                            m_arrAddedIndexes.end());
}

void CVkPMemberContractPage::ReadRowsAgain(long lIndex, int nRow) {
    CVkPMembershipEditor editor = Editor();
    std::vector<CVkPMembershipListRow> rows;
    // On failure the old rows stay listed and the selection is not touched.
    if (!editor.LoadMemberships(rows)) {
        AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONERROR);
        return;
    }
    // The one to show when lIndex is gone.
    const int count = static_cast<int>(m_rows.size());
    // Taken from the old rows before they are cleared. Of three rows, row 1 gives row 2 and row 2,
    // the last, gives row 1. A single row 0 gives -1, so lNext is -1, as it is when no row was
    // selected.
    const int neighbour = nRow + 1 < count ? nRow + 1 : nRow - 1;
    const long lNext = nRow >= 0 && neighbour >= 0 && neighbour < count ? m_rows[neighbour].membership.GetIndex() : -1;
    CDataGridCtrl* grid = m_ui->gridContracts;
    {
        const QSignalBlocker block(grid);
        grid->RemoveAllRows();
    }
    m_rows.clear();
    for (const CVkPMembershipListRow& row : rows) AppendRow(row);
    // May build the rows again, so it comes before the row to show is looked up and selected.
    ShowCurrentMembership();
    int shown = grid->RowOfKey(lIndex);
    if (shown < 0) {
        ForgetAdded(lIndex);
        shown = grid->RowOfKey(lNext);
    }
    // Neither the membership nor its neighbour is there any more, so the first row is shown.
    if (shown < 0 && !m_rows.empty()) shown = 0;
    // No membership is left: the controls go to the state OnInitDialog gives an empty page, with
    // Add alone enabled.
    if (shown < 0) {
        ClearEntries();
        EnableEntryControls(false, false, false);
        EnableButtons(true, false, false, false);
        return;
    }
    {
        const QSignalBlocker block(grid);
        grid->SelectRow(shown);
    }
    OnRowChangeVkpContractTable(shown);
}

// Blocks the grid's report and calls the handler itself, so the membership is shown exactly once,
// even if row 0 was selected already and the grid would have nothing to report.
void CVkPMemberContractPage::SelectFirstRow() {
    {
        const QSignalBlocker block(m_ui->gridContracts);
        m_ui->gridContracts->SelectRow(0);
    }
    OnRowChangeVkpContractTable(0);
}

void CVkPMemberContractPage::EnableEntryControls(bool bContract, bool bPeriod, bool bEntries) {
    m_ui->comboContract->setEnabled(bContract);
    EnablePeriodControls(bPeriod);
    m_ui->editEntries->setEnabled(bEntries);
    m_ui->editRemaining->setEnabled(bEntries);
}

void CVkPMemberContractPage::EnablePeriodControls(bool bEnable) {
    for (QWidget* w : {static_cast<QWidget*>(m_ui->dateStart), static_cast<QWidget*>(m_ui->timeStart),
                       static_cast<QWidget*>(m_ui->dateEnd), static_cast<QWidget*>(m_ui->timeEnd)})
        w->setEnabled(bEnable);
}

void CVkPMemberContractPage::EnableButtons(bool bAdd, bool bEdit, bool bDelete, bool bUpdate) {
    m_ui->buttonAdd->setEnabled(bAdd);
    m_ui->buttonEdit->setEnabled(bEdit);
    m_ui->buttonDelete->setEnabled(bDelete);
    m_ui->buttonUpdate->setEnabled(bUpdate);
}

// The entries and the buttons stay as they are, so the user can correct the value in the focused
// control and press Update again.
void CVkPMemberContractPage::Refuse(const CString& strMessage, QWidget* control) {
    CBalloonTip::Launch(ToQ(strMessage), QString(), control, CBalloonTip::Error, 4000);
    control->setFocus();
}

// The row is the one now current (a mouse press makes it current before it
// is highlighted).
void CVkPMemberContractPage::OnRowChangeVkpContractTable(int row) {
    // Row -1, no selection, leaves the controls as they are.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    const CVkPMembershipListRow& shown = m_rows[row];
    const CVkPMembership& m = shown.membership;
    m_strMembershipIndex.Format("%ld", m.GetIndex());
    // findText gives -1 when the contract is no longer in the list. The combo box then shows none,
    // and an edit has an empty contract name until the user chooses one.
    m_nContractIndex = m_ui->comboContract->findText(ToQ(m.GetContractName()), Qt::MatchExactly);
    CVkPMembershipEntries entries;
    entries.ShowStored(m.GetStartDateTime(), m.GetEndDateTime());
    // Kept for a later edit: the time controls are set to hour and minute, so the seconds cannot
    // be read back from them.
    m_dtStoredStart = entries.storedStart;
    m_dtStoredEnd = entries.storedEnd;
    m_dtStartDate = entries.startDate;
    m_dtEndDate = entries.endDate;
    SetTimes(m.GetStartDateTime(), m.GetEndDateTime());
    m_strConstraints = shown.constraints;
    m_nEntries = m.GetNumOfEntries();
    m_nEntriesRemaining = m.GetNumOfEntriesRemaining();
    DoDataExchange(false);
    // Shown, not being changed: a new selection ends an add or an edit.
    EnableEntryControls(false, false, false);
    // m_nMode keeps its old value. With Update and the entry controls off it has no use until Add
    // or Edit sets it.
    EnableButtons(true, true, true, false);
}

void CVkPMemberContractPage::OnSelchangeVkpContractCombo() {
    // Must come first, as ChosenContract and ReadEntries work from the members, which still hold
    // the former choice.
    DoDataExchange(true);
    CreateConstraintString(ChosenContract(), true, true);
    // Add enabled nothing but the contract list. With a contract chosen, the period and Update
    // open up; an edit has them enabled already.
    if (m_nMode == 0) {
        m_ui->comboContract->setEnabled(true);
        EnablePeriodControls(true);
        EnableButtons(false, false, false, true);
    }
}

void CVkPMemberContractPage::OnDatetimechangeVkpStartDate() {
    DoDataExchange(true);
    // bResetStart is false here, unlike for a newly chosen contract, because the start is what the
    // user has just set. The new dates are shown with the signals blocked, so this handler does
    // not call itself.
    CreateConstraintString(ChosenContract(), true, false);
}

void CVkPMemberContractPage::OnChangeVkpEntries() {
    DoDataExchange(true);
    m_nEntriesRemaining = m_nEntries;
    // Sets this one control instead of running DoDataExchange(false), which would rewrite the
    // field being typed in: clearing it would put a "0" there at once.
    m_ui->editRemaining->setText(QString::number(m_nEntriesRemaining));
}

void CVkPMemberContractPage::ClearEntries() {
    // Read once, so both dates and both times come from the same moment even when a minute or a
    // day ends meanwhile.
    const COleDateTime now = ContractPageNow(m_clock);
    m_nContractIndex = -1;
    m_dtStartDate = m_dtEndDate = now;
    SetTimes(now, now);
    m_strConstraints.Empty();
    m_nEntries = m_nEntriesRemaining = 0;
    m_strMembershipIndex = "-1";
    DoDataExchange(false);
}

void CVkPMemberContractPage::OnVkpAddButton() {
    ClearEntries();
    m_nMode = 0;
    // No membership is shown now: choosing any row shows it again.
    {
        const QSignalBlocker block(m_ui->gridContracts);
        m_ui->gridContracts->SelectRow(-1);
    }
    EnableEntryControls(true, false, false);
    // Every button is off until a contract is chosen, which enables Update, or a row is selected,
    // which ends the add.
    EnableButtons(false, false, false, false);
    m_ui->comboContract->setFocus();
}

void CVkPMemberContractPage::OnVkpEditButton() {
    DoDataExchange(true);
    // The entry counts can be edited when the membership has some: 10 enables both fields, 0
    // leaves them disabled.
    EnableEntryControls(true, true, m_nEntries > 0);
    EnableButtons(false, false, false, true);
    m_nMode = 1;
}

void CVkPMemberContractPage::OnVkpUpdateButton() {
    DoDataExchange(true);
    CVkPMembershipEntries entries = ReadEntries();
    CVkPMembershipEditor editor = Editor();
    const bool bEdit = m_nMode == 1;
    // An edit is compared with the membership as the list read it.
    const int shown = m_ui->gridContracts->SelectedRow();
    // The copy lets the editor tell a membership changed by another user since the list was read.
    // Without a valid selected row, loaded stays unset.
    if (bEdit && shown >= 0 && shown < static_cast<int>(m_rows.size())) entries.loaded = m_rows[shown].membership;
    // Every result but kSaved returns from the switch, so the code below runs after a successful
    // save. The first three leave the list and the controls alone and point at the control to
    // correct.
    switch (editor.Save(entries, bEdit)) {
    case CVkPMembershipEditor::kNoContract: Refuse(editor.GetLastError(), m_ui->comboContract); return;
    case CVkPMembershipEditor::kEndNotAfterStart: Refuse(editor.GetLastError(), m_ui->dateEnd); return;
    case CVkPMembershipEditor::kOverlap: Refuse(editor.GetLastError(), m_ui->dateStart); return;
    case CVkPMembershipEditor::kEditMissing:
    case CVkPMembershipEditor::kEditChanged:
        // The list is read again: a membership another user deleted leaves
        // it, one he changed is shown as stored, for the next edit.
        AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONERROR);
        ReadRowsAgain(entries.index, shown);
        return;
    case CVkPMembershipEditor::kFailed:
        // What was entered stays, to be saved again.
        AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONERROR);
        return;
    case CVkPMembershipEditor::kSaved: break;
    }

    CDataGridCtrl* grid = m_ui->gridContracts;
    if (bEdit) {
        const int selected = grid->SelectedRow();
        if (selected >= 0 && selected < static_cast<int>(m_rows.size())) {
            const QSignalBlocker block(grid);
            // The edited membership leaves its place and is appended below: with three rows, an
            // edited row 0 becomes row 2. Grid and m_rows drop the same number before AppendRow
            // adds to both.
            grid->RemoveRow(selected);
            m_rows.erase(m_rows.begin() + selected);
        }
    } else {
        // The index comes from entries after Save, since m_strMembershipIndex still says "-1" for
        // an add.
        m_arrAddedIndexes.push_back(CString::Sprintf("%d", static_cast<int>(entries.index)));
    }
    // The row is put together from what was saved instead of being read again, so each field shown
    // later has to be set here.
    CVkPMembershipListRow row;
    row.membership.SetIndex(entries.index);
    row.membership.SetIDNumber(m_strIDNumber);
    row.membership.SetContractName(entries.contract);
    // An edit keeps the payment as stored (the row as the save wrote it).
    row.membership.SetPaid(bEdit && entries.loaded && entries.loaded->GetPaid());
    row.membership.SetStartDateTime(entries.Start());
    row.membership.SetEndDateTime(entries.End());
    row.membership.SetNumOfEntries(entries.entries);
    row.membership.SetNumOfEntriesRemaining(entries.remaining);
    row.constraints = m_strConstraints;
    AppendRow(row);
    {
        const QSignalBlocker block(grid);
        grid->SelectRow(grid->RowCount() - 1);
    }
    // Shows the appended row, which also sets m_strMembershipIndex and the stored moments to those
    // of the membership just saved.
    OnRowChangeVkpContractTable(grid->RowCount() - 1);
    EnableEntryControls(false, false, false);
    // Comes last, when the saved row is listed and selected, as a save can change which membership
    // is current; a rebuild then marks the row and keeps the selection.
    ShowCurrentMembership();
}

void CVkPMemberContractPage::OnVkpDeleteButton() {
    CDataGridCtrl* grid = m_ui->gridContracts;
    const int selected = grid->SelectedRow();
    if (selected < 0 || selected >= static_cast<int>(m_rows.size())) return;
    if (AfxMessageBox("Are you sure you want to delete the selected contract without giving a refund.",
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Copied out now, because the row is erased before ForgetAdded needs the index.
    const long index = m_rows[selected].membership.GetIndex();
    CVkPMembershipEditor editor = Editor();
    bool found = false;
    if (!editor.Delete(index, &found)) {
        // Nothing was deleted: the row stays listed.
        AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONERROR);
        return;
    }
    // ShowCurrentMembership reads no current membership for a member not yet stored, so a deleted
    // one has to be dropped here. 0 stands for none.
    if (found && index == m_nContractUnit) m_nContractUnit = 0;
    {
        const QSignalBlocker block(grid);
        grid->RemoveRow(selected);
    }
    // Follows the removal from the grid at the same number, before ShowCurrentMembership or
    // SelectFirstRow use m_rows again.
    m_rows.erase(m_rows.begin() + selected);
    ForgetAdded(index);
    ShowCurrentMembership();
    // The buttons keep their states when the last one is gone.
    if (!m_rows.empty())
        SelectFirstRow();
    else
        ClearEntries();
}
