/*
 * Runs one modal dialog that adds or edits a single member record, either a person or an
 * organization. Data moves in a loop: a stored row is copied into header fields and page objects,
 * shown in controls, read back on save into a fresh row and handed to the saver. The mode, the
 * organization flag and the set of tabs in the sheet steer nearly every step, so they must be set
 * before the row is shown. Memberships bought for a member not yet stored are tracked by the
 * contract page and discarded if that member is abandoned. The static functions at the end wrap
 * the member services for callers without a dialog.
 */
#include "part/ui/VkPMemberDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "uikit/BalloonTip.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "util/ProductCodes.h"
#include "part/ui/VkPMemberContractPage.h"
#include "part/ui/VkPMemberEdits.h"
#include "part/ui/VkPMemberGeneralInfoPage.h"
#include "part/ui/VkPMemberHoldsPage.h"
#include "part/data/VkPMemberNumberOptions.h"
#include "part/ui/VkPMemberPersonalInfoPage.h"
#include "part/data/VkPMemberSave.h"
#include "part/data/VkPMemberServices.h"
#include "part/ui/VkPOrganizationGeneralInfoPage.h"
#include "dbcore/VkSqlDialect.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberDlg.h"

namespace {
const char* const kMemberDlgNoContractQuestion =
    "You have not added a contract for this member.  Are you sure you want to save without adding a contract?";

// "Last, First MI" as the family table and the holds page name a person.
CString MemberDlgPersonName(const CString& strLast, const CString& strFirst, const CString& strMI) {
    // "Doe", "Jane" and "Q" give "Doe, Jane Q"; an empty middle initial leaves a trailing space.
    return CString::Sprintf("%s, %s %s", strLast, strFirst, strMI);
}
// The columns a person's general page and an organization's page both hold.
template <class Page>
void MemberDlgSharedToRow(const Page& page, CVkPMember& row) {
    // This works on both page classes because they use the same names for these fields. A column
    // added here must also be added to MemberDlgSharedFromRow, or a save would write a value that
    // was never loaded into the page.
    row.SetCategory(page.m_strCategory);
    row.SetSubCategory(page.m_strSubCategory);
    row.SetEmailAddress(page.m_strEmailAddress);
    row.SetHomePhone(page.m_strHomePhone);
    row.SetAddressLine1(page.m_strAddressLine1);
    row.SetAddressLine2(page.m_strAddressLine2);
    row.SetCity(page.m_strCity);
    row.SetState(page.m_strState);
    row.SetZip(page.m_strZip);
    row.SetComments(page.m_strComments);
}

template <class Page>
void MemberDlgSharedFromRow(const CVkPMember& row, Page& page) {
    // This fills the page's fields, not its controls; the caller must still run the page's
    // OnInitDialog or UpdateFields to make the values visible.
    page.m_strCategory = row.GetCategory();
    page.m_strSubCategory = row.GetSubCategory();
    page.m_strEmailAddress = row.GetEmailAddress();
    page.m_strHomePhone = row.GetHomePhone();
    page.m_strAddressLine1 = row.GetAddressLine1();
    page.m_strAddressLine2 = row.GetAddressLine2();
    page.m_strCity = row.GetCity();
    page.m_strState = row.GetState();
    page.m_strZip = row.GetZip();
    page.m_strComments = row.GetComments();
}

// Reads the member as CVkPMemberSave::Load does; a failed read is shown
// once, with the database's text (the read's own notice goes into that
// text rather than into a box of its own).
int LoadShowingFailure(CVkPMemberSave& saver, const CString& strID, CVkPMember& row) {
    // Load's result is passed on unchanged: below zero the read failed and the user has been told,
    // zero means no such member and telling the user is left to the caller, above zero the row is
    // filled.
    CString notices;
    int found = 0;
    {
        // The inner block ends the capture before the message box below opens.
        const CVkPMemberNoticeCapture capture(notices);
        found = saver.Load(strID, row);
    }
    // The saver's own error text comes first; the captured notices stand in when it has none.
    if (found < 0) AfxMessageBox(saver.GetLastError().IsEmpty() ? notices : saver.GetLastError(), MB_OK | MB_ICONSTOP);
    return found;
}

}  // namespace

CVkPMemberDlg::CVkPMemberDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CVkPMemberDlg>()) {
    m_ui->setupUi(this);
    // The ID edit is not in this list, because its input is governed by the mask that OnInitDialog
    // gives it.
    VkPLimitToMemberColumns({{m_ui->editCard, "Members", "Card_Number"},
                             {m_ui->editLastName, "Members", "Last_Name"},
                             {m_ui->editFirstName, "Members", "First_Name"},
                             {m_ui->editMI, "Members", "MI"}});
    // All five pages are created up front with the dialog as their parent, so Qt deletes them with
    // it and the page pointers stay valid whether or not a page is in the sheet.
    m_pageGeneral = new CVkPMemberGeneralInfoPage(this);
    m_pagePersonal = new CVkPMemberPersonalInfoPage(this);
    m_pageOrganization = new CVkPOrganizationGeneralInfoPage(this);
    m_pageContract = new CVkPMemberContractPage(this);
    m_pageHolds = new CVkPMemberHoldsPage(this);
    // A child widget that is in no tab would otherwise appear on top of the dialog as soon as the
    // dialog is shown.
    for (QWidget* page : {static_cast<QWidget*>(m_pageGeneral), static_cast<QWidget*>(m_pagePersonal),
                          static_cast<QWidget*>(m_pageOrganization), static_cast<QWidget*>(m_pageContract),
                          static_cast<QWidget*>(m_pageHolds)})
        page->hide();
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkPMemberDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkPMemberDlg::OnCancel);
}

// Defined here rather than in the header because destroying the unique_ptr needs the complete Ui
// class, which the header only declares.
CVkPMemberDlg::~CVkPMemberDlg() = default;

void CVkPMemberDlg::SetDatabases(CDatabase* pDatabase, CDatabase* pOptionsDatabase) {
    m_pDatabase = pDatabase;
    m_pOptionsDatabase = pOptionsDatabase;
}

CMaskEditCtrl* CVkPMemberDlg::IDEdit() const { return m_ui->editIDNumber; }
QLineEdit* CVkPMemberDlg::CardEdit() const { return m_ui->editCard; }
QLineEdit* CVkPMemberDlg::FirstNameEdit() const { return m_ui->editFirstName; }
QLineEdit* CVkPMemberDlg::MIEdit() const { return m_ui->editMI; }
QLineEdit* CVkPMemberDlg::LastNameEdit() const { return m_ui->editLastName; }
QCheckBox* CVkPMemberDlg::EligibleCheck() const { return m_ui->checkEligible; }
QLabel* CVkPMemberDlg::LastNameLabel() const { return m_ui->labelLastName; }
QTabWidget* CVkPMemberDlg::Sheet() const { return m_ui->tabSheet; }

int CVkPMemberDlg::MemberDatabaseType() const { return CVkSqlDialect::GetMemberDatabaseType(); }

int CVkPMemberDlg::DoModal() {
    CString error;
    // The database is checked before anything is read, and -1 keeps this case apart from Rejected
    // (0) and Accepted (1).
    if (!VkPMemberDatabaseOpen(m_pDatabase, error)) {
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
        return -1;
    }
    // On failure OnInitDialog has already told the user and rejected the dialog, so the event loop
    // is not started.
    if (!OnInitDialog()) return QDialog::Rejected;
    return exec();
}

// ---- the ID control

CString CVkPMemberDlg::IDValue() const {
    // A control that still shows the stored ID keeps it exactly as stored.
    if (!m_strIDNumber.IsEmpty() && IDEdit()->text() == m_strShownIDText) return m_strIDNumber;
    // The options decide which form is stored. With a mask that shows 123-45, for example, the ID
    // is taken with its dash when the mask is saved and as 12345 when it is not.
    return ToC(m_bSaveMask ? IDEdit()->FormattedText() : IDEdit()->UnformattedValue());
}

void CVkPMemberDlg::SetIDValue(const CString& strID) {
    // The text is read back from the control instead of being kept from strID, because the mask
    // may display the ID differently. IDValue compares control text with control text, so an
    // untouched ID is recognized even then.
    IDEdit()->SetFormattedText(ToQ(strID));
    m_strShownIDText = IDEdit()->text();
}

// ---- the header

void CVkPMemberDlg::ReadHeader() {
    // Header edits reach the m_str fields only through this call, so OnSave makes it first; code
    // that reads those fields earlier sees the values last loaded or saved.
    m_strCardNumber = ToC(m_ui->editCard->text());
    m_strFirstName = ToC(m_ui->editFirstName->text());
    m_strMI = ToC(m_ui->editMI->text());
    m_strLastName = ToC(m_ui->editLastName->text());
    m_bEligible = m_ui->checkEligible->isChecked() ? 1 : 0;
}

void CVkPMemberDlg::WriteHeader() {
    m_ui->labelCard->setText(ToQ(m_strCardLabel));
    m_ui->labelFirstName->setText(ToQ(m_strFirstNameLabel));
    m_ui->labelMI->setText(ToQ(m_strMILabel));
    // An organization keeps its name in the last name column, so the same edit serves both kinds
    // and only the label changes.
    m_ui->labelLastName->setText(ToQ(m_bOrganization ? CString("Name:") : m_strLastNameLabel));
    m_ui->editCard->setText(ToQ(m_strCardNumber));
    m_ui->editFirstName->setText(ToQ(m_strFirstName));
    m_ui->editMI->setText(ToQ(m_strMI));
    m_ui->editLastName->setText(ToQ(m_strLastName));
    m_ui->checkEligible->setChecked(m_bEligible != 0);
}

void CVkPMemberDlg::Balloon(const char* pszTitle, QWidget* pField) {
    // The focus moves to the field as well, so the user can correct it at once.
    CBalloonTip::Launch(pszTitle, QString(), pField, CBalloonTip::Error, 4000);
    pField->setFocus();
}

// ---- the sheet

void CVkPMemberDlg::AddPage(QWidget* pPage, const CString& strCaption) {
    // Adding a page that is already in the sheet does nothing. New tabs go to the end, so the
    // order of the calls is the order of the tabs, which ThirdPageIsContract depends on.
    if (Sheet()->indexOf(pPage) < 0) Sheet()->addTab(pPage, ToQ(strCaption));
}

void CVkPMemberDlg::RemovePage(QWidget* pPage) {
    const int index = Sheet()->indexOf(pPage);
    // removeTab takes the page out of the sheet without deleting it, so the same page object can
    // be added again later.
    if (index >= 0) Sheet()->removeTab(index);
}

// The index counts from zero: a household head's sheet is general (0), personal (1), contract (2),
// holds (3). Any other person has holds at 2, and an organization has contract at 1, so both give
// false. OnSave and AddFamilyMember treat this answer as "heads its household"; changing the tab
// order would silently break that.
bool CVkPMemberDlg::ThirdPageIsContract() const { return Sheet()->count() > 2 && Sheet()->widget(2) == m_pageContract; }

void CVkPMemberDlg::GiveHoldsPageTheMember() {
    // The member's own holds in the member database; a member not yet
    // saved has none and takes none.
    m_pageHolds->SetMember(m_pDatabase, MemberDatabaseType(), m_strCallingProgram,
                           m_nMode == 1 ? m_strIDNumber : CString());
}

void CVkPMemberDlg::RememberShown() {
    // Call this after the pages have filled their controls, since it records what the controls
    // show at that moment. A list built too early would make unchanged fields look edited.
    std::vector<CShownAtLoad::Control> controls = {{"Card_Number", m_ui->editCard},
                                                   {"Last_Name", m_ui->editLastName}};
    // One check box serves two columns, and the calling program decides which of them it stands
    // for. For other programs it is not registered at all.
    if (m_strCallingProgram == kQuorbellProductCode) controls.push_back({"Quorbell", m_ui->checkEligible});
    if (m_strCallingProgram == kLindqorProductCode) controls.push_back({"Lindqor", m_ui->checkEligible});
    // First name and MI are hidden for an organization, so they are registered in the other branch
    // only.
    if (m_bOrganization) {
        for (const auto& control : m_pageOrganization->ShownControls()) controls.push_back(control);
    } else {
        controls.push_back({"First_Name", m_ui->editFirstName});
        controls.push_back({"MI", m_ui->editMI});
        for (const auto& control : m_pageGeneral->ShownControls()) controls.push_back(control);
        for (const auto& control : m_pagePersonal->ShownControls()) controls.push_back(control);
    }
    m_shown.Remember(controls);
}

void CVkPMemberDlg::ShowContractPage(const CVkPMember& row) {
    // Only the page's fields are set here; the callers run its OnInitDialog afterwards, and only
    // when the page belongs in the sheet.
    m_pageContract->m_pDatabase = m_pDatabase;
    m_pageContract->m_clock = m_clock;
    m_pageContract->m_nContractUnit = row.GetContractUnit();
    m_pageContract->m_strIDNumber = row.GetIDNumber();
    // A member being added is stored at the dialog's OK, after its first
    // memberships.
    m_pageContract->m_bMemberStored = m_nMode == 1;
}

// ---- opening

void CVkPMemberDlg::ShowMember(const CVkPMember& row) {
    // m_bOrganization and m_nMode must be set before this is called: the first picks the branch
    // below, and the second tells the contract page whether the member is stored. The header
    // controls are written at the end, but the pages' controls are left to the caller.
    m_strIDNumber = row.GetIDNumber();
    m_strCardNumber = row.GetCardNumber();
    m_strLastName = row.GetLastName();
    // Eligibility is stored per product. When the calling program is neither of these two,
    // m_bEligible keeps the value it had.
    if (m_strCallingProgram == kQuorbellProductCode) m_bEligible = row.GetQuorbell() ? 1 : 0;
    if (m_strCallingProgram == kLindqorProductCode) m_bEligible = row.GetLindqor() ? 1 : 0;
    if (m_bOrganization) {
        CVkPOrganizationGeneralInfoPage& page = *m_pageOrganization;
        MemberDlgSharedFromRow(row, page);
        page.m_strEmergencyName = row.GetEmergencyName();
        page.m_strFax = row.GetFax();
        page.m_strEmergencyPhone = row.GetEmergencyPhone();
        page.m_bAllowMembers = row.GetAllowMembers() ? 1 : 0;
        page.m_strCategoryName = row.GetCategoryName();
    } else {
        m_strFirstName = row.GetFirstName();
        m_strMI = row.GetMI();
        MemberDlgSharedFromRow(row, *m_pageGeneral);
        m_pageGeneral->m_nGender = row.GetGender();
        CVkPMemberPersonalInfoPage& personal = *m_pagePersonal;
        personal.m_dtDateOfBirth = row.GetDOB();
        personal.m_strTitle = row.GetTitle();
        personal.m_strJobTitle = row.GetJobTitle();
        personal.m_strMailCode = row.GetMailCode();
        personal.m_bPayrollDeduction = row.GetDeduction() ? 1 : 0;
        personal.m_strWorkPhone = row.GetWorkPhone();
        personal.m_strMobilePhone = row.GetMobilePhone();
        personal.m_strPager = row.GetPager();
        personal.m_strFax = row.GetFax();
        personal.m_strEmergencyName = row.GetEmergencyName();
        personal.m_strEmergencyPhone = row.GetEmergencyPhone();
        // A head's household is named by its own ID. Head 100 gives 100, and member 101 whose
        // stored head is 100 gives 100 too, so comparing this with the member's own ID tells
        // whether it is the head.
        m_strHeadIDNumber = row.GetHeadOfHousehold() ? row.GetIDNumber() : row.GetHeadIDNumber();
    }
    ShowContractPage(row);
    SetIDValue(row.GetIDNumber());
    WriteHeader();
}

bool CVkPMemberDlg::OnInitDialog() {
    CVkPMemberNumberOptions options;
    CString error;
    // A failed read of the options is shown but does not stop the dialog; it goes on with the
    // values the options object holds.
    if (!options.Load(error, m_pOptionsDatabase)) AfxMessageBox(error, MB_OK | MB_ICONSTOP);
    // The display style and mask must be in place before SetIDValue runs, because it remembers the
    // control's text as the mask renders it.
    IDEdit()->SetDisplayStyle(options.m_nDisplayStyle);
    IDEdit()->SetMask(ToQ(options.m_strMask));
    m_bSaveMask = options.m_bSaveMask;

    m_arrMembershipIndexes.clear();
    m_ui->checkEligible->setVisible(m_strCallingProgram != kTessamarProductCode);

    if (m_nMode == 1) {
        CVkPMemberSave saver(m_pDatabase, MemberDatabaseType(), m_clock);
        CVkPMember row;
        // A failed read is shown once, as itself.
        const int found = LoadShowingFailure(saver, m_strIDNumber, row);
        // Zero still needs a message here, while a negative result was already shown by
        // LoadShowingFailure.
        if (found <= 0) {
            if (found == 0) AfxMessageBox(CVkPMemberSave::kNotFoundText);
            reject();
            return false;
        }
        // For an edit the stored row decides between person and organization, and m_bMember is
        // ignored; it counts only when adding.
        m_bOrganization = row.GetOrganization();
        m_loadedMember = row;
        ShowMember(row);
    } else {
        m_bOrganization = !m_bMember;
        // An ID supplied by the caller is fixed, so its control is disabled. Making it the head ID
        // as well lets the comparison further down give this new member the contract page.
        if (!m_strIDNumber.IsEmpty()) {
            SetIDValue(m_strIDNumber);
            IDEdit()->setEnabled(false);
            m_strHeadIDNumber = m_strIDNumber;
        }
        // A row holding nothing but the ID gives the contract page its starting values for a
        // member that does not exist yet.
        CVkPMember row;
        row.SetIDNumber(m_strIDNumber);
        ShowContractPage(row);
        WriteHeader();
    }

    if (m_bOrganization) {
        setWindowTitle("Add/Edit Organization");
        for (QWidget* w : {static_cast<QWidget*>(m_ui->labelFirstName), static_cast<QWidget*>(m_ui->editFirstName),
                           static_cast<QWidget*>(m_ui->labelMI), static_cast<QWidget*>(m_ui->editMI)})
            w->hide();
        // The page's database, mode and calling program are set before its OnInitDialog runs.
        m_pageOrganization->m_pDatabase = m_pDatabase;
        // Only 1 edits an existing organization; every other mode adds one.
        m_pageOrganization->m_nMode = m_nMode == 1 ? 1 : 0;
        m_pageOrganization->m_strCallingProgram = m_strCallingProgram;
        AddPage(m_pageOrganization, CVkPOrganizationGeneralInfoPage::Caption());
        AddPage(m_pageContract, CVkPMemberContractPage::Caption());
        AddPage(m_pageHolds, CVkPMemberHoldsPage::Caption());
        GiveHoldsPageTheMember();
        m_pageContract->OnInitDialog();
        m_pageOrganization->OnInitDialog();
        Sheet()->setCurrentWidget(m_pageOrganization);
    } else {
        m_pageGeneral->m_pDatabase = m_pDatabase;
        m_pagePersonal->m_pDatabase = m_pDatabase;
        m_pagePersonal->m_pOptionsDatabase = m_pOptionsDatabase;
        m_pagePersonal->m_pMemberDlg = this;
        AddPage(m_pageGeneral, CVkPMemberGeneralInfoPage::Caption());
        AddPage(m_pagePersonal, CVkPMemberPersonalInfoPage::Caption());
        // In an edit IDValue returns the ID exactly as stored, because the control is still
        // untouched. Member 101 with head 100 therefore gets no contract page, while 100 with head
        // 100 does.
        const bool bContract = m_strHeadIDNumber == IDValue();
        if (bContract) AddPage(m_pageContract, CVkPMemberContractPage::Caption());
        AddPage(m_pageHolds, CVkPMemberHoldsPage::Caption());
        GiveHoldsPageTheMember();
        if (bContract) m_pageContract->OnInitDialog();
        m_pagePersonal->OnInitDialog();
        m_pageGeneral->OnInitDialog();
        Sheet()->setCurrentWidget(m_pageGeneral);
    }
    // Nothing was loaded for a new member, so there is no earlier display to compare its controls
    // with.
    if (m_nMode == 1) RememberShown();
    else m_shown.Forget();
    return true;
}

// ---- saving

bool CVkPMemberDlg::OnSave() {
    // The steps run from cheap to binding: required header fields, the ID check, the pages' own
    // validation, the memberships, then the write. Each failure returns false before the dialog's
    // saved state is touched, so the user can correct the input and try again.
    ReadHeader();
    const CString strID = IDValue();
    if (strID.IsEmpty()) {
        Balloon("No ID Number entered", IDEdit());
        return false;
    }
    // This covers organizations too, since their name is entered in the same edit.
    if (m_strLastName.IsEmpty()) {
        Balloon("No Last Name entered", LastNameEdit());
        return false;
    }
    const bool bEdit = m_nMode == 1;
    CVkPMemberSave saver(m_pDatabase, MemberDatabaseType(), m_clock);
    // Shows a refusal where the user can act on it: at the ID control, on the organization page or
    // in a message box. It returns false for every result, so callers can return its value
    // directly.
    auto refused = [&](int result) {
        if (result == CVkPMemberSave::kIDExists) {
            Balloon(CVkPMemberSave::kIDExistsText, IDEdit());
        } else if (result == CVkPMemberSave::kNotFound) {
            // Another user deleted the member since the dialog read it.
            AfxMessageBox(saver.GetLastError(), MB_OK | MB_ICONSTOP);
            // There is no row left to edit, so the dialog closes through reject, which also deals
            // with memberships that must be taken back.
            reject();
        } else if (result == CVkPMemberSave::kCategoryRefused || result == CVkPMemberSave::kCategoryTableFailed) {
            Sheet()->setCurrentWidget(m_pageOrganization);
            m_pageOrganization->OnSaveRefused(result == CVkPMemberSave::kCategoryTableFailed, saver.GetLastError());
        } else {
            AfxMessageBox(saver.GetLastError(), MB_OK | MB_ICONSTOP);
        }
        return false;
    };
    // The old and the new ID are both passed, so an edit that changes the ID can be told from one
    // that keeps it. Checking here reports an ID already in use before the pages are validated and
    // before any membership is applied.
    if (const int check = saver.CheckID(bEdit, m_strIDNumber, strID); check != CVkPMemberSave::kOK)
        return refused(check);

    // The row starts blank and receives only what the dialog edits. Eligibility is not among these
    // columns; it travels in the context below.
    CVkPMember row;
    row.SetIDNumber(strID);
    row.SetCardNumber(m_strCardNumber);
    row.SetLastName(m_strLastName);
    CString strCategory, strSubCategory;
    if (m_bOrganization) {
        // The page is brought to the front before it validates, so a field it complains about is
        // visible.
        Sheet()->setCurrentWidget(m_pageOrganization);
        if (!m_pageOrganization->OnSave()) return false;
        const CVkPOrganizationGeneralInfoPage& page = *m_pageOrganization;
        row.SetOrganization(true);
        MemberDlgSharedToRow(page, row);
        row.SetEmergencyName(page.m_strEmergencyName);
        row.SetFax(page.m_strFax);
        row.SetEmergencyPhone(page.m_strEmergencyPhone);
        row.SetAllowMembers(page.m_bAllowMembers != 0);
        row.SetCategoryName(page.m_strCategoryName);
        strCategory = page.m_strCategory;
        strSubCategory = page.m_strSubCategory;
    } else {
        // Both pages must accept before anything is copied. If the personal page refuses, it is
        // already the one in front.
        Sheet()->setCurrentWidget(m_pageGeneral);
        if (!m_pageGeneral->OnSave()) return false;
        Sheet()->setCurrentWidget(m_pagePersonal);
        if (!m_pagePersonal->OnSave()) return false;
        const CVkPMemberGeneralInfoPage& general = *m_pageGeneral;
        const CVkPMemberPersonalInfoPage& personal = *m_pagePersonal;
        row.SetFirstName(m_strFirstName);
        row.SetMI(m_strMI);
        MemberDlgSharedToRow(general, row);
        row.SetGender(general.m_nGender);
        row.SetDOB(personal.m_dtDateOfBirth);
        row.SetTitle(personal.m_strTitle);
        row.SetJobTitle(personal.m_strJobTitle);
        row.SetMailCode(personal.m_strMailCode);
        row.SetDeduction(personal.m_bPayrollDeduction != 0);
        row.SetWorkPhone(personal.m_strWorkPhone);
        row.SetMobilePhone(personal.m_strMobilePhone);
        row.SetPager(personal.m_strPager);
        row.SetFax(personal.m_strFax);
        row.SetEmergencyName(personal.m_strEmergencyName);
        row.SetEmergencyPhone(personal.m_strEmergencyPhone);
        strCategory = general.m_strCategory;
        strSubCategory = general.m_strSubCategory;
    }

    // Whether this person is the head is read from the sheet, not from the IDs, because the user
    // may have typed a new ID by now.
    const bool bHead = !m_bOrganization && ThirdPageIsContract();
    if (m_strCallingProgram == kTessamarProductCode && bHead) {
        // An earlier attempt may have filled the list and then failed in Save; clearing it keeps a
        // retry from listing the same memberships twice.
        m_arrMembershipIndexes.clear();
        Sheet()->setCurrentWidget(m_pageContract);
        if (!saver.ApplyAddedMemberships(row, m_pageContract->m_arrAddedIndexes, m_arrMembershipIndexes)) {
            AfxMessageBox(saver.GetLastError(), MB_OK | MB_ICONSTOP);
            return false;
        }
        // The question is asked only when adding with no membership applied. Answering No cancels
        // the save and leaves the contract page in front.
        if (!bEdit && m_arrMembershipIndexes.empty() &&
            AfxMessageBox(kMemberDlgNoContractQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }

    CVkPMemberSave::Context context;
    context.bEdit = bEdit;
    // The memberships bought for a new member are its own from its insert.
    if (!bEdit) context.arrNewMemberships = PendingMemberships();
    // The ID as last loaded or saved. When it differs from the row's ID in an edit, the save knows
    // which member is being renumbered.
    context.strOldID = m_strIDNumber;
    context.strCallingProgram = m_strCallingProgram;
    // The sheet says whether the person heads its household: with the
    // contract page it does (whatever its ID now is), else it belongs to
    // the household of m_strHeadIDNumber.
    context.strHeadID = bHead ? CString() : m_strHeadIDNumber;
    context.bEligible = m_bEligible != 0;
    // The pointer refers to state inside the organization page; the page is told through OnSaved
    // only after the write succeeded.
    if (m_bOrganization) context.pOwnCategory = &m_pageOrganization->OwnCategoryChange();
    // An edit is compared with the row as read (or as last saved); a column
    // whose control still shows it stays as stored.
    if (bEdit && m_loadedMember) context.pLoaded = &*m_loadedMember;
    // The save asks per column name, and the names are those registered in RememberShown.
    if (bEdit) context.keepStored = [this](const char* pszColumn) { return m_shown.AsLoaded(pszColumn); };
    // Everything after this line runs only once the row is written. Updating the dialog's state
    // earlier would leave it describing a save that did not happen.
    if (const int result = saver.Save(row, context); result != CVkPMemberSave::kOK) return refused(result);
    if (m_bOrganization) m_pageOrganization->OnSaved();
    // A notice accompanies a successful save; it informs the user and does not change the result.
    if (!saver.GetNotice().IsEmpty()) AfxMessageBox(saver.GetNotice(), MB_OK | MB_ICONEXCLAMATION);

    // A later save in the same dialog must start from the new ID. After 100 is saved as 200, the
    // next save has to pass 200 as the old ID.
    if (bEdit) m_strIDNumber = strID;
    if (bEdit || bHead) m_strShownIDText = IDEdit()->text();
    // A saved member takes holds (under its ID as saved).
    m_pageHolds->SetMember(m_pDatabase, MemberDatabaseType(), m_strCallingProgram, strID);
    // If the head was renumbered, a family member added next must join the household under the new
    // ID.
    if (bHead) m_strHeadIDNumber = strID;
    m_pageContract->m_strIDNumber = strID;
    // From here PendingMemberships returns an empty list, so leaving this member no longer
    // discards its memberships as ownerless.
    m_pageContract->m_bMemberStored = true;
    m_strSavedIDNumber = strID;
    m_strSavedCategory = strCategory;
    m_strSavedSubCategory = strSubCategory;
    if (!m_bOrganization) m_strSavedTitle = m_pagePersonal->m_strTitle;
    // The controls now show what was saved, so they become the basis for judging the next edit.
    if (bEdit) RememberShown();
    return true;
}

void CVkPMemberDlg::OnOK() {
    // Accepting does not pass through reject, so the memberships added are kept.
    if (OnSave()) accept();
}

void CVkPMemberDlg::OnCancel() { reject(); }

std::vector<CString> CVkPMemberDlg::PendingMemberships() const {
    // The page's list alone is not enough: it can also hold memberships added to a member that is
    // already stored, and those have an owner.
    return m_pageContract->m_bMemberStored ? std::vector<CString>() : m_pageContract->m_arrAddedIndexes;
}

void CVkPMemberDlg::reject() {
    // The facility product takes back every membership added; every product
    // those of a member it did not store, which would belong to no one.
    const std::vector<CString> discarded =
        m_strCallingProgram == kTessamarProductCode ? m_pageContract->m_arrAddedIndexes : PendingMemberships();
    // This override is also reached by the Escape key and the window's close button, since QDialog
    // routes both to reject. The cleanup belongs here and not in OnCancel for that reason.
    if (!discarded.empty()) {
        CVkPMemberSave saver(m_pDatabase, MemberDatabaseType(), m_clock);
        if (!saver.DiscardAddedMemberships(discarded)) {
            // Nothing was taken back: the dialog stays open unless the user
            // closes it knowing which memberships stay stored.
            const CString question = CString::Sprintf(kDiscardFailedQuestion, saver.GetLastError(),
                                                      saver.DescribeMemberships(discarded));
            // Returning without calling the base class is what keeps the dialog open.
            if (AfxMessageBox(question, MB_YESNO | MB_ICONSTOP) != IDYES) return;
        }
        // The list is emptied so that a second call does not try to delete the same memberships
        // again.
        m_pageContract->m_arrAddedIndexes.clear();
    }
    QDialog::reject();
}

// ---- the household

void CVkPMemberDlg::AddFamilyMember(int nSwitchTo, const CString& strID) {
    // Answering No moves on without saving; answering Yes and failing to save stays on the current
    // member.
    const CString question =
        CString::Sprintf("Save changes to current member '%s'", ToC(IDEdit()->FormattedText()));
    if (MessageBox(this, question, "Save Changes?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        const bool bWasNew = m_nMode != 1;
        if (!OnSave()) return;
        // A member that was just created is not in the personal page's table yet, whereas an
        // edited one is not added a second time.
        if (bWasNew)
            m_pagePersonal->AddMemberToTable(m_strSavedIDNumber,
                                             MemberDlgPersonName(m_strLastName, m_strFirstName, m_strMI));
    }

    CVkPMemberSave saver(m_pDatabase, MemberDatabaseType(), m_clock);
    // A new member left unsaved leaves no memberships behind.
    if (const std::vector<CString> pending = PendingMemberships(); !pending.empty()) {
        if (!saver.DiscardAddedMemberships(pending)) {
            // If the memberships cannot be removed, the switch is abandoned and their list is
            // kept, so the removal can be tried again.
            AfxMessageBox(saver.GetLastError(), MB_OK | MB_ICONSTOP);
            return;
        }
        m_pageContract->m_arrAddedIndexes.clear();
    }
    if (nSwitchTo != 0) {
        CVkPMember row;
        // The new member is read before any field changes, so when it is missing or the read fails
        // the dialog still shows the current one.
        const int found = LoadShowingFailure(saver, strID, row);
        if (found <= 0) {
            if (found == 0) AfxMessageBox(CString::Sprintf("Member ID %s not found.", strID));
            return;
        }
        // These are set before ShowMember because it reads the mode and the organization flag.
        // Household members are shown on the person pages, hence false.
        m_nMode = 1;
        m_bOrganization = false;
        m_loadedMember = row;
        ShowMember(row);
        // The control may have been disabled when the dialog was opened with a preset ID.
        IDEdit()->setEnabled(true);
        m_pageGeneral->UpdateFields();
        m_pagePersonal->UpdateFields();
        // The head's pages are general, personal, contract and holds; any
        // other member's general, personal and holds.
        RemovePage(m_pageContract);
        // Holds is removed along with contract even when it is needed again, so that contract can
        // be added ahead of it and land at index 2.
        RemovePage(m_pageHolds);
        if (row.GetHeadOfHousehold()) {
            AddPage(m_pageContract, CVkPMemberContractPage::Caption());
            m_pageContract->OnInitDialog();
        }
        AddPage(m_pageHolds, CVkPMemberHoldsPage::Caption());
        GiveHoldsPageTheMember();
        if (row.GetHeadOfHousehold()) Sheet()->setCurrentWidget(m_pageContract);
        Sheet()->setCurrentWidget(m_pageGeneral);
        // This comes last, when the header and both pages show the new member.
        RememberShown();
        return;
    }

    // A new member of the same household.
    if (ThirdPageIsContract()) {
        // The new person is not the head. Without the contract page, OnSave passes
        // m_strHeadIDNumber as its household.
        RemovePage(m_pageHolds);
        RemovePage(m_pageContract);
    }
    m_nMode = 0;
    // With no stored ID, IDValue takes whatever the user types into the control.
    m_strIDNumber.Empty();
    IDEdit()->clear();
    IDEdit()->setEnabled(true);
    m_strShownIDText = IDEdit()->text();
    m_strCardNumber.Empty();
    m_strFirstName.Empty();
    m_strMI.Empty();
    m_strLastName.Empty();
    WriteHeader();
    CVkPMember head;
    // With no head ID, or when the head cannot be read, the row is reset to a blank one, so
    // nothing from a failed read reaches the new member's address.
    if (m_strHeadIDNumber.IsEmpty() || saver.Load(m_strHeadIDNumber, head) <= 0) head = CVkPMember();
    // The household's address, home phone and e-mail; category and comments
    // start empty.
    head.SetCategory("");
    head.SetSubCategory("");
    head.SetComments("");
    CVkPMemberGeneralInfoPage& general = *m_pageGeneral;
    MemberDlgSharedFromRow(head, general);
    general.m_nCategoryIndex = -1;
    general.m_nSubCategoryIndex = -1;
    general.m_nGender = 0;
    CVkPMemberPersonalInfoPage& personal = *m_pagePersonal;
    // Zero is the OLE date origin, 30 December 1899; it replaces the previous member's date of
    // birth.
    personal.m_dtDateOfBirth = COleDateTime(0.0);
    personal.m_strTitle.Empty();
    personal.m_nTitleIndex = -1;
    personal.m_strJobTitle.Empty();
    personal.m_strMailCode.Empty();
    personal.m_bPayrollDeduction = 0;
    personal.m_strWorkPhone.Empty();
    personal.m_strMobilePhone.Empty();
    personal.m_strPager.Empty();
    personal.m_strFax.Empty();
    personal.m_strEmergencyName.Empty();
    personal.m_strEmergencyPhone.Empty();
    // The assignments above changed only the pages' fields; these calls bring the controls in line
    // with them.
    general.UpdateFields();
    personal.UpdateFields();
    Sheet()->setCurrentWidget(m_pageGeneral);
    // m_loadedMember still holds the previous member, but OnSave uses it only when editing, and
    // the mode is now 0.
    m_shown.Forget();
}

// ---- the services without the dialog

int CVkPMemberDlg::IsMemberEleigible(const CString& strID, CDatabase* pDatabase, const CString& strProductCode,
                                     const CString& strOption1, bool bCheckOwnID, const CString& strHouseholdID) {
    CVkPMemberServices services(pDatabase, CVkSqlDialect::GetMemberDatabaseType());
    const int result = services.IsMemberEligible(strID, strProductCode, strOption1, bCheckOwnID, strHouseholdID);
    // The error value is returned to the caller after the message, so a failed check stays
    // distinct from every verdict about the member.
    if (result == CVkPMemberServices::kEligibilityError) AfxMessageBox(services.GetLastError(), MB_OK | MB_ICONSTOP);
    return result;
}

bool CVkPMemberDlg::DoesMemberHaveHold(const CString& strID, CDatabase* pDatabase, const CString& strProductCode,
                                       const CString& strOption1, const CString& strOption2,
                                       const CString& strOption3, const CString&, const CString&) {
    CVkPMemberServices services(pDatabase, CVkSqlDialect::GetMemberDatabaseType());
    // The returned bool cannot express a failed read, so the service reports it through this
    // separate flag.
    bool bFailed = false;
    const bool bHeld = services.DoesMemberHaveHold(strID, strProductCode, strOption1, strOption2, strOption3, &bFailed);
    if (bFailed) AfxMessageBox(services.GetLastError(), MB_OK | MB_ICONSTOP);
    return bHeld;
}

CString CVkPMemberDlg::GetContractPrice(const CString& strPriceTable, const CString& strArea,
                                        const CString& strContract, CDatabase* pDatabase) {
    CVkPMemberServices services(pDatabase, CVkSqlDialect::GetMemberDatabaseType());
    CString strPrice;
    // The service's result and the price are separate, so an empty string is returned here for a
    // failure and the price passes through unchanged otherwise.
    if (!services.GetContractPrice(strPriceTable, strArea, strContract, strPrice)) {
        AfxMessageBox(services.GetLastError(), MB_OK | MB_ICONSTOP);
        return CString();
    }
    return strPrice;
}
