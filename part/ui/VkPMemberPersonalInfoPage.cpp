/*
 * Moves one person's details between the page's data members and its controls, and runs the
 * commands on the household table. Opening fills the title list, then the controls, then the
 * family rows; OnSave goes the other way and stops at a refused date of birth. Plain fields pass
 * through UpdateData, while the masked date and phones are handled directly by UpdateFields and
 * OnSave. Family commands ask CVkPMemberPersonInfo to check or write the change and alter the
 * table only once the write has succeeded. MoveToFamilyMember is the single way from here to
 * another member.
 */
#include "part/ui/VkPMemberPersonalInfoPage.h"

#include <QtWidgets/QMenu>

#include <vector>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "util/ProductCodes.h"
#include "part/ui/VkPMemberDlg.h"
#include "part/ui/VkPMemberEdits.h"
#include "part/data/VkPMemberPersonInfo.h"
#include "part/ui/VkPMemberQuickSearchDlg.h"
#include "dbcore/VkSqlDialect.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberPersonalInfoPage.h"

namespace {

// Columns of the family table.
enum { kFamilyHead = 0, kFamilyID = 1, kFamilyName = 2 };

// A refused entry or command: the message as the balloon's title, at the
// control, which takes the focus.
void RefusePersonalInfo(const QString& message, QWidget* control) {
    CBalloonTip::Launch(message, QString(), control, CBalloonTip::Error, 4000);
    control->setFocus();
}

}  // namespace

// One pointer serves all pages, so replacing it changes the picker for each page that has no
// m_fnPickMember of its own. PickMember tests it for null before the call.
CVkPMemberPersonalInfoPage::QuickSearchFunction CVkPMemberPersonalInfoPage::s_pfnQuickSearch =
    &CVkPMemberQuickSearchDlg::Pick;

CVkPMemberPersonalInfoPage::CVkPMemberPersonalInfoPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CVkPMemberPersonalInfoPage>()) {
    // Creates the controls, so it has to run before anything below touches m_ui's widgets.
    m_ui->setupUi(this);
    VkPLimitToMemberColumns({{m_ui->editJobTitle, "Members", "Job_Title"},
                             {m_ui->editMailCode, "Members", "Mail_Code"},
                             {m_ui->editEmergencyName, "Members", "Emergency_Name"}});
    m_ui->editDateOfBirth->SetMask("##/##/####");
    m_ui->editWorkPhone->SetMask("(###) ###-####  Ext. ######");
    for (CMaskEditCtrl* phone : {m_ui->editMobilePhone, m_ui->editPager, m_ui->editFax, m_ui->editEmergencyPhone})
        phone->SetMask("(###) ###-####");

    CDataGridCtrl* grid = m_ui->gridFamily;
    // The columns must be added in the order of the kFamily indexes, because widths, cell reads
    // and appended rows go by number: "ID Number" is added second and read as kFamilyID, 1.
    grid->AddColumn("Head");
    grid->AddColumn("ID Number");
    grid->AddColumn("Family Member Name");
    grid->SetColumnKind(kFamilyHead, CDataGridCtrl::ColumnKind::Tick);
    grid->SetColumnWidth(kFamilyHead, 40);
    grid->SetColumnWidth(kFamilyID, 90);
    grid->SetColumnWidth(kFamilyName, 180);
    // Goes by ColumnCount, so it belongs after the last AddColumn; a column added later would stay
    // unlocked.
    for (int c = 0; c < grid->ColumnCount(); ++c) grid->SetColumnLocked(c, true);

    connect(m_ui->buttonAdd, &QPushButton::clicked, this, &CVkPMemberPersonalInfoPage::OnVkpAddButton);
    connect(m_ui->buttonRemove, &QPushButton::clicked, this, &CVkPMemberPersonalInfoPage::OnVkpRemoveButton);
    connect(m_ui->buttonSwitch, &QPushButton::clicked, this, &CVkPMemberPersonalInfoPage::OnVkpSwitchButton);
    connect(m_ui->buttonHead, &QPushButton::clicked, this, &CVkPMemberPersonalInfoPage::OnVkpHeadButton);
    // The table has no rows yet, so this turns Head, Switch and Remove off until a family is
    // loaded.
    EnableFamilyButtons();
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
CVkPMemberPersonalInfoPage::~CVkPMemberPersonalInfoPage() = default;

CMaskEditCtrl* CVkPMemberPersonalInfoPage::DateOfBirthEdit() const { return m_ui->editDateOfBirth; }
QComboBox* CVkPMemberPersonalInfoPage::TitleCombo() const { return m_ui->comboTitle; }
CDataGridCtrl* CVkPMemberPersonalInfoPage::FamilyTable() const { return m_ui->gridFamily; }
QPushButton* CVkPMemberPersonalInfoPage::SwitchButton() const { return m_ui->buttonSwitch; }
QPushButton* CVkPMemberPersonalInfoPage::RemoveButton() const { return m_ui->buttonRemove; }
QPushButton* CVkPMemberPersonalInfoPage::HeadButton() const { return m_ui->buttonHead; }
QPushButton* CVkPMemberPersonalInfoPage::AddButton() const { return m_ui->buttonAdd; }

// The title list must be filled before UpdateFields, which looks m_strTitle up in it. A failed
// title query is reported but does not stop the page from opening, and the result is true in every
// case.
bool CVkPMemberPersonalInfoPage::OnInitDialog() {
    std::vector<CString> titles;
    if (m_pDatabase) {
        CVkPMemberPersonInfo info(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType());
        if (!info.LoadTitles(titles)) AfxMessageBox(info.GetLastError(), MB_ICONSTOP);
    }
    m_ui->comboTitle->clear();
    for (const CString& title : titles) m_ui->comboTitle->addItem(ToQ(title));
    UpdateFields();
    LoadFamilyTable();
    return true;
}

std::vector<CShownAtLoad::Control> CVkPMemberPersonalInfoPage::ShownControls() const {
    return {{"DOB", m_ui->editDateOfBirth},          {"Title", m_ui->comboTitle},
            {"Job_Title", m_ui->editJobTitle},        {"Mail_Code", m_ui->editMailCode},
            {"Deduction", m_ui->checkPayrollDeduction}, {"Work_Phone", m_ui->editWorkPhone},
            {"Mobile_Phone", m_ui->editMobilePhone},  {"Pager", m_ui->editPager},
            {"Fax", m_ui->editFax},                   {"Emergency_Name", m_ui->editEmergencyName},
            {"Emergency_Phone", m_ui->editEmergencyPhone}};
}

void CVkPMemberPersonalInfoPage::UpdateFields() {
    m_ui->editDateOfBirth->SetUnformattedValue(ToQ(CVkPMemberPersonInfo::DateOfBirthDigits(m_dtDateOfBirth)));
    m_ui->editWorkPhone->ShowStored(ToQ(m_strWorkPhone));
    m_ui->editMobilePhone->ShowStored(ToQ(m_strMobilePhone));
    m_ui->editPager->ShowStored(ToQ(m_strPager));
    m_ui->editFax->ShowStored(ToQ(m_strFax));
    m_ui->editEmergencyPhone->ShowStored(ToQ(m_strEmergencyPhone));
    // The match is exact and case-sensitive: a stored "Dr" does not find an entry "DR". A title
    // that is not in the list gives -1, which shows as no selection and which OnSave treats as
    // "keep the stored title".
    m_nTitleIndex = m_ui->comboTitle->findText(ToQ(m_strTitle), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Comes last because it selects the title by the index found just above.
    UpdateData(false);
}

// Covers only the controls without a mask. The title travels as a list index here; UpdateFields
// and OnSave translate between that index and m_strTitle.
void CVkPMemberPersonalInfoPage::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_nTitleIndex = m_ui->comboTitle->currentIndex();
        m_strJobTitle = ToC(m_ui->editJobTitle->text());
        m_strMailCode = ToC(m_ui->editMailCode->text());
        m_strEmergencyName = ToC(m_ui->editEmergencyName->text());
        m_bPayrollDeduction = m_ui->checkPayrollDeduction->isChecked() ? 1 : 0;
        return;
    }
    m_ui->comboTitle->setCurrentIndex(m_nTitleIndex);
    m_ui->labelCustom1->setText(ToQ(m_strCustom1Label));
    m_ui->labelCustom2->setText(ToQ(m_strCustom2Label));
    m_ui->editJobTitle->setText(ToQ(m_strJobTitle));
    m_ui->editMailCode->setText(ToQ(m_strMailCode));
    m_ui->editEmergencyName->setText(ToQ(m_strEmergencyName));
    m_ui->checkPayrollDeduction->setChecked(m_bPayrollDeduction != 0);
}

// The plain members are already overwritten when the date is checked, so a refusal leaves them
// with the typed values while the phones and m_strTitle keep their old ones.
bool CVkPMemberPersonalInfoPage::OnSave() {
    UpdateData(true);
    const CString error =
        CVkPMemberPersonInfo::ParseDateOfBirth(ToC(m_ui->editDateOfBirth->UnformattedValue()), m_dtDateOfBirth);
    // An empty text means the date was accepted; otherwise it is the message for the balloon.
    if (!error.IsEmpty()) {
        RefusePersonalInfo(ToQ(error), m_ui->editDateOfBirth);
        return false;
    }
    // The phones are read with the counterpart of ShowStored, which UpdateFields used to show
    // them; keep the two calls paired for each phone.
    m_strWorkPhone = ToC(m_ui->editWorkPhone->StoredOrUnformattedValue());
    m_strMobilePhone = ToC(m_ui->editMobilePhone->StoredOrUnformattedValue());
    m_strPager = ToC(m_ui->editPager->StoredOrUnformattedValue());
    m_strFax = ToC(m_ui->editFax->StoredOrUnformattedValue());
    m_strEmergencyPhone = ToC(m_ui->editEmergencyPhone->StoredOrUnformattedValue());
    // With no entry selected m_strTitle is left alone, so a stored title that the list lacks
    // survives a save.
    if (m_nTitleIndex >= 0) m_strTitle = ToC(m_ui->comboTitle->itemText(m_nTitleIndex));
    return true;
}

CString CVkPMemberPersonalInfoPage::HeadIDNumber() const {
    return m_pMemberDlg ? m_pMemberDlg->m_strHeadIDNumber : CString();
}

// Rebuilds the table from the database. When the query fails the message is shown and the table
// holds just the rows that were returned, possibly none.
void CVkPMemberPersonalInfoPage::LoadFamilyTable() {
    CDataGridCtrl* grid = m_ui->gridFamily;
    grid->RemoveAllRows();
    std::vector<CVkPFamilyMember> family;
    if (m_pDatabase) {
        CVkPMemberPersonInfo info(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType());
        if (!info.LoadFamily(HeadIDNumber(), family)) AfxMessageBox(info.GetLastError(), MB_ICONSTOP);
    }
    for (const CVkPFamilyMember& member : family)
        grid->AppendRow({member.bHead ? 1 : 0, ToQ(member.strIDNumber), ToQ(member.strName)});
    // Selects a row at once so that Switch and Remove have a member to act on.
    if (grid->RowCount() > 0) grid->SelectRow(0);
    EnableFamilyButtons();
}

// Goes by the row count alone: one row, a person living alone, turns the three buttons off, and a
// second row turns them on. Whatever adds or removes rows has to call this afterwards.
void CVkPMemberPersonalInfoPage::EnableFamilyButtons() {
    const bool bFamily = m_ui->gridFamily->RowCount() > 1;
    m_ui->buttonHead->setEnabled(bFamily);
    m_ui->buttonSwitch->setEnabled(bFamily);
    m_ui->buttonRemove->setEnabled(bFamily);
}

void CVkPMemberPersonalInfoPage::AddMemberToTable(const CString& strID, const CString& strName) {
    CDataGridCtrl* grid = m_ui->gridFamily;
    grid->AppendRow({0, ToQ(strID), ToQ(strName)});
    // Keeps the user's selection and picks the first row only when nothing is selected.
    if (grid->SelectedRow() < 0) grid->SelectRow(0);
    EnableFamilyButtons();
}

// The menu is modal and its actions live only as long as this call, so the choice is returned as a
// position: "Existing Member", the second command, is at i = 1 and gives 2.
int CVkPMemberPersonalInfoPage::ChooseFamilyCommand(QPushButton* button, std::initializer_list<const char*> commands) {
    QMenu menu(this);
    std::vector<QAction*> actions;
    for (const char* command : commands) actions.push_back(menu.addAction(command));
    // Returns null when the menu is dismissed; no stored action equals null, so the loop falls
    // through to 0.
    const QAction* chosen = menu.exec(button->mapToGlobal(QPoint(button->width(), 0)));
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen) return int(i) + 1;
    return 0;
}

// The page's own m_fnPickMember wins over the shared quick search. False means nobody was picked,
// and the caller then stops.
bool CVkPMemberPersonalInfoPage::PickMember(CString& strID, CString& strName) {
    if (m_fnPickMember) return m_fnPickMember(strID, strName);
    // The quick search lists every member as eligible under the facility
    // product's code.
    return s_pfnQuickSearch &&
           s_pfnQuickSearch(this, m_pDatabase, m_pOptionsDatabase, kTessamarProductCode, strID, strName);
}

// The callback takes precedence over the dialog; with neither set the request is dropped.
void CVkPMemberPersonalInfoPage::MoveToFamilyMember(int nSwitchTo, const CString& strID) {
    if (m_fnAddFamilyMember)
        m_fnAddFamilyMember(nSwitchTo, strID);
    else if (m_pMemberDlg)
        m_pMemberDlg->AddFamilyMember(nSwitchTo, strID);
}

void CVkPMemberPersonalInfoPage::OnVkpSwitchButton() {
    const CDataGridCtrl* grid = m_ui->gridFamily;
    const int row = grid->SelectedRow();
    if (row < 0) return;
    const CString id = ToC(grid->CellText(row, kFamilyID));
    // The member already shown in the dialog needs no move. Without a dialog there is nothing to
    // compare with, and the request goes on to the callback.
    if (m_pMemberDlg && id == m_pMemberDlg->m_strIDNumber) return;
    MoveToFamilyMember(1, id);
}

void CVkPMemberPersonalInfoPage::OnVkpHeadButton() {}

void CVkPMemberPersonalInfoPage::OnVkpAddButton() {
    switch (ChooseFamilyCommand(m_ui->buttonAdd, {"New Member", "Existing Member"})) {
    // A new member has no number yet, so zero and an empty ID are passed and nothing is written
    // here.
    case 1: MoveToFamilyMember(0, CString()); return;
    case 2: break;
    // Reached with 0, when the menu was closed without a choice.
    default: return;
    }
    CString id, name;
    if (!m_pDatabase || !PickMember(id, name)) return;
    const CDataGridCtrl* grid = m_ui->gridFamily;
    // CheckJoin is given the numbers now in the table along with the candidate's, so the rows must
    // still be those of the household of HeadIDNumber.
    std::vector<CString> familyIDs;
    for (int row = 0; row < grid->RowCount(); ++row) familyIDs.push_back(ToC(grid->CellText(row, kFamilyID)));
    const CString head = HeadIDNumber();
    CVkPMemberPersonInfo info(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType());
    const CVkPJoinCheck check = info.CheckJoin(head, familyIDs, id, name);
    // Any outcome but Allowed ends the command. Failed gets the stop icon as an error, while the
    // other refusals are shown as plain messages.
    if (check.outcome != CVkPJoinCheck::Allowed) {
        AfxMessageBox(check.strMessage, check.outcome == CVkPJoinCheck::Failed ? MB_ICONSTOP : MB_OK);
        return;
    }
    if (AfxMessageBox(CVkPMemberPersonInfo::AddQuestion(id, name), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // This second question is asked only when the check supplied its text. Nothing is written
    // until each question put to the user has been answered Yes.
    if (!check.strMoveQuestion.IsEmpty() && AfxMessageBox(check.strMoveQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!info.Join(head, id)) {
        AfxMessageBox(info.GetLastError(), MB_ICONSTOP);
        return;
    }
    // Comes after the successful Join, so a failed write leaves the table as it was.
    AddMemberToTable(id, name);
    MoveToFamilyMember(1, id);
}

void CVkPMemberPersonalInfoPage::OnVkpRemoveButton() {
    CDataGridCtrl* grid = m_ui->gridFamily;
    const int row = grid->SelectedRow();
    if (row < 0) {
        RefusePersonalInfo("No family member selected.", m_ui->buttonRemove);
        return;
    }
    // The head's row is refused before the menu opens, so neither command can be chosen for it.
    if (grid->IsCellTicked(row, kFamilyHead)) {
        RefusePersonalInfo("Can not remove the head of the household from the family.", m_ui->buttonRemove);
        return;
    }
    // The number and name are copied now because the question and the database call need them
    // before the row is removed.
    const CString id = ToC(grid->CellText(row, kFamilyID));
    const CString name = ToC(grid->CellText(row, kFamilyName));
    switch (ChooseFamilyCommand(m_ui->buttonRemove, {"Remove from Family Only", "Remove from Database"})) {
    case 1: {
        if (!m_pDatabase ||
            AfxMessageBox(CVkPMemberPersonInfo::RemoveQuestion(id, name), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        CVkPMemberPersonInfo info(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType());
        if (!info.RemoveFromFamily(id)) {
            AfxMessageBox(info.GetLastError(), MB_ICONSTOP);
            return;
        }
        // The row goes only after the database has let the member go. From two rows one is left:
        // it becomes the selection, and EnableFamilyButtons then turns the three buttons off.
        grid->RemoveRow(row);
        if (grid->RowCount() > 0) grid->SelectRow(0);
        EnableFamilyButtons();
        return;
    }
    case 2:
        AfxMessageBox("Sorry.... Feature not yet implemented.\n\nContact Vellkamp Technical Support if feature is "
                      "needed immediatly.");
        return;
    default: return;
    }
}
