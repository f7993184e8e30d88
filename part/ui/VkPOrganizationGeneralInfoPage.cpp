/*
 * Edits an organization's general details and plans what is to happen to the category it defines
 * for its own members. OnInitDialog loads the lists, the controls and the own category; OnSave
 * reads the controls back and leaves a plan in m_ownCategoryChange, which this page does not carry
 * out itself. The save that does so must be followed by OnSaved or OnSaveRefused, which bring the
 * page's state in line with the outcome and blank the plan. m_bHadOwnCategory and m_bMadeHere
 * record whether a category is already stored, and so choose between adding, updating and giving
 * up.
 */
#include "part/ui/VkPOrganizationGeneralInfoPage.h"

#include <vector>

#include "uikit/BalloonTip.h"
#include "platform/Notice.h"
#include "part/ui/VkPComboDlg.h"
#include "part/data/VkPMemberCategoryMoveChoices.h"
#include "part/ui/VkPMemberEdits.h"
#include "part/data/VkPMemberPersonInfo.h"
#include "part/data/VkPOrganizationCategory.h"
#include "part/ui/VkPOrganizationCategoryDlg.h"
#include "dbcore/VkTable.h"
#include "util/VkUFunctions.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPOrganizationGeneralInfoPage.h"

namespace {

const char kOrgPhoneMask[] = "(###) ###-####";

// A refusal of the page: the message as the balloon's title.
void OrgPageRefusal(const CString& strMessage, QWidget* pAt) {
    CBalloonTip::Launch(ToQ(strMessage), QString(), pAt, CBalloonTip::Error, 4000);
    pAt->setFocus();
}

}  // namespace

CVkPOrganizationGeneralInfoPage::CVkPOrganizationGeneralInfoPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CVkPOrganizationGeneralInfoPage>()) {
    m_ui->setupUi(this);
    VkPLimitToMemberColumns({{m_ui->editContactName, "Members", "Emergency_Name"},
                             {m_ui->editEmail, "Members", "Email_Address"},
                             {m_ui->editAddressLine1, "Members", "Address_Line_1"},
                             {m_ui->editAddressLine2, "Members", "Address_Line_2"},
                             {m_ui->editCity, "Members", "City"},
                             {m_ui->editState, "Members", "State"}});
    m_ui->editZip->SetMask("#####-####");
    for (CMaskEditCtrl* edit : {m_ui->editHomePhone, m_ui->editFax, m_ui->editEmergencyPhone})
        edit->SetMask(kOrgPhoneMask);
    connect(m_ui->comboCategory, &QComboBox::activated, this,
            &CVkPOrganizationGeneralInfoPage::OnSelchangeVkpCategoryCombo);
    connect(m_ui->checkAllowMembers, &QCheckBox::clicked, this,
            &CVkPOrganizationGeneralInfoPage::OnVkpAllowMembersCheck);
    // The result is dropped here: cancelling the dialog from the button leaves the category and
    // the tick as they were, unlike cancelling it after ticking the box.
    connect(m_ui->buttonAllowMembers, &QPushButton::clicked, this, [this] { OnVkpAllowMemberButton(); });
}

CVkPOrganizationGeneralInfoPage::~CVkPOrganizationGeneralInfoPage() = default;

void CVkPOrganizationGeneralInfoPage::FillCategories() {
    // Clearing the list and adding the first item both move the current index. Signals are blocked
    // because these moves are no choice of the user; the callers set the real index afterwards.
    const QSignalBlocker block(m_ui->comboCategory);
    m_ui->comboCategory->clear();
    if (!m_pDatabase) return;
    CVkPMemberPersonInfo info(m_pDatabase, CVkUFunctions::GetMemberDatabaseType());
    std::vector<CString> categories;
    // A failed load is reported but does not stop the page; whatever names were read are still
    // listed.
    if (!info.LoadCategories(categories)) AfxMessageBox(info.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
    for (const CString& category : categories) m_ui->comboCategory->addItem(ToQ(category));
}

bool CVkPOrganizationGeneralInfoPage::OnInitDialog() {
    FillCategories();
    // A category that is not in the list, or differs in case, gives -1. The combo then shows no
    // choice, and OnSave refuses until one is made.
    m_nCategoryIndex = m_ui->comboCategory->findText(ToQ(m_strCategory), Qt::MatchExactly | Qt::MatchCaseSensitive);
    WriteControls();

    CVkPOrganizationCategory category(m_pDatabase, CVkUFunctions::GetMemberDatabaseType());
    CVkPOwnCategorySettings settings;
    settings.strName = m_strCategoryName;
    if (m_pDatabase &&
        !category.LoadForPage(m_bAllowMembers != 0, m_nMode == 1, settings, m_varPrices, &m_loadedCategory))
        AfxMessageBox(category.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
    // The price list has at least its "<All>" row, so the contract count below cannot go negative:
    // one row gives 0 contracts, four rows give 3.
    if (m_varPrices.empty()) m_varPrices.assign(1, {"<All>", ""});
    m_nContractCount = int(m_varPrices.size()) - 1;
    // Remembers the state at load, because m_bAllowMembers follows the check box from here on.
    m_bHadOwnCategory = m_bAllowMembers;
    m_bMadeHere = false;
    // Without an own category the loaded settings are left aside and the members keep their
    // values.
    if (m_bAllowMembers) {
        m_bMemberLimit = settings.bMemberLimit;
        m_strMemberLimit = settings.strMemberLimit;
        m_bBlockCode = settings.bBlockCode;
        m_strBlockCode = settings.strBlockCode;
    }
    m_ui->buttonAllowMembers->setEnabled(m_bAllowMembers != 0);
    return true;
}

void CVkPOrganizationGeneralInfoPage::WriteControls() {
    m_ui->comboCategory->setCurrentIndex(m_nCategoryIndex);
    // setCurrentIndex does not emit activated, so the handler is called directly. It must run
    // before the sub-category is looked up, since it fills the list that findText searches.
    OnSelchangeVkpCategoryCombo();
    m_nSubCategoryIndex =
        m_ui->comboSubCategory->findText(ToQ(m_strSubCategory), Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_ui->comboSubCategory->setCurrentIndex(m_nSubCategoryIndex);
    // The masked edits are filled through ShowStored and read through StoredOrUnformattedValue in
    // ReadControls; the two calls belong together, and plain text() is not used for these fields.
    m_ui->editZip->ShowStored(ToQ(m_strZip), true);
    m_ui->editHomePhone->ShowStored(ToQ(m_strHomePhone), true);
    m_ui->editFax->ShowStored(ToQ(m_strFax), true);
    m_ui->editEmergencyPhone->ShowStored(ToQ(m_strEmergencyPhone), true);
    m_ui->editAddressLine1->setText(ToQ(m_strAddressLine1));
    m_ui->editAddressLine2->setText(ToQ(m_strAddressLine2));
    m_ui->editCity->setText(ToQ(m_strCity));
    m_ui->editState->setText(ToQ(m_strState));
    m_ui->editContactName->setText(ToQ(m_strEmergencyName));
    m_ui->editEmail->setText(ToQ(m_strEmailAddress));
    m_ui->editComments->setPlainText(ToQ(m_strComments));
    m_ui->checkAllowMembers->setChecked(m_bAllowMembers != 0);
    m_ui->buttonAllowMembers->setEnabled(m_bAllowMembers != 0);
}

// Takes over the two combo indexes but not the category texts; OnSave sets m_strCategory and
// m_strSubCategory once its checks have passed.
void CVkPOrganizationGeneralInfoPage::ReadControls() {
    m_nCategoryIndex = m_ui->comboCategory->currentIndex();
    m_nSubCategoryIndex = m_ui->comboSubCategory->currentIndex();
    m_strZip = ToC(m_ui->editZip->StoredOrUnformattedValue());
    m_strHomePhone = ToC(m_ui->editHomePhone->StoredOrUnformattedValue());
    m_strFax = ToC(m_ui->editFax->StoredOrUnformattedValue());
    m_strEmergencyPhone = ToC(m_ui->editEmergencyPhone->StoredOrUnformattedValue());
    m_strAddressLine1 = ToC(m_ui->editAddressLine1->text());
    m_strAddressLine2 = ToC(m_ui->editAddressLine2->text());
    m_strCity = ToC(m_ui->editCity->text());
    m_strState = ToC(m_ui->editState->text());
    m_strEmergencyName = ToC(m_ui->editContactName->text());
    m_strEmailAddress = ToC(m_ui->editEmail->text());
    m_strComments = ToC(m_ui->editComments->toPlainText());
    m_bAllowMembers = m_ui->checkAllowMembers->isChecked();
}

// Pairs each control with a column name. The contact name goes under Emergency_Name, the column
// the constructor also names for that edit. A control added to WriteControls and ReadControls
// belongs here too.
std::vector<CShownAtLoad::Control> CVkPOrganizationGeneralInfoPage::ShownControls() const {
    return {{"Category", m_ui->comboCategory},     {"Sub_Category", m_ui->comboSubCategory},
            {"Emergency_Name", m_ui->editContactName}, {"Email_Address", m_ui->editEmail},
            {"Home_Phone", m_ui->editHomePhone},   {"Fax", m_ui->editFax},
            {"Emergency_Phone", m_ui->editEmergencyPhone}, {"Address_Line_1", m_ui->editAddressLine1},
            {"Address_Line_2", m_ui->editAddressLine2}, {"City", m_ui->editCity},
            {"State", m_ui->editState},            {"Zip", m_ui->editZip},
            {"Allow_Members", m_ui->checkAllowMembers}, {"Comments", m_ui->editComments}};
}

void CVkPOrganizationGeneralInfoPage::UpdateFields() {
    // The categories are read again only if the list is still empty, for instance because no
    // database was set when it was first filled.
    if (m_ui->comboCategory->count() == 0) FillCategories();
    m_nCategoryIndex = m_ui->comboCategory->findText(ToQ(m_strCategory), Qt::MatchExactly | Qt::MatchCaseSensitive);
    WriteControls();
}

// Rebuilds the sub-category list for the current category. It serves both the user's choice and
// WriteControls, and any earlier sub-category choice is lost.
void CVkPOrganizationGeneralInfoPage::OnSelchangeVkpCategoryCombo() {
    QComboBox* subs = m_ui->comboSubCategory;
    subs->clear();
    const QString category = m_ui->comboCategory->currentIndex() >= 0 ? m_ui->comboCategory->currentText() : QString();
    if (!category.isEmpty() && m_pDatabase) {
        CVkPMemberPersonInfo info(m_pDatabase, CVkUFunctions::GetMemberDatabaseType());
        std::vector<CString> subCategories;
        if (!info.LoadSubCategories(ToC(category), subCategories))
            AfxMessageBox(info.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
        for (const CString& sub : subCategories) subs->addItem(ToQ(sub));
    }
    // Adding to an empty combo selects its first item, so the choice is taken back: a sub-category
    // counts only when the user or WriteControls picks it. A category without any leaves the list
    // disabled.
    subs->setCurrentIndex(-1);
    subs->setEnabled(subs->count() > 0);
}

void CVkPOrganizationGeneralInfoPage::OnVkpAllowMembersCheck() {
    m_bAllowMembers = m_ui->checkAllowMembers->isChecked();
    // Ticking the box opens the category dialog at once. If that is cancelled the tick is
    // withdrawn, so a ticked box has settings behind it; setChecked does not emit clicked, so this
    // handler is not entered again.
    if (m_bAllowMembers && !OnVkpAllowMemberButton()) {
        m_bAllowMembers = 0;
        m_ui->checkAllowMembers->setChecked(false);
    }
    m_ui->buttonAllowMembers->setEnabled(m_bAllowMembers != 0);
}

bool CVkPOrganizationGeneralInfoPage::OwnCategoryStored() const {
    // In mode 1 a category present at load counts as stored. In another mode it counts only after
    // OnSaved has seen an Add, which sets both marks; until then saving plans an Add again.
    return m_bHadOwnCategory && (m_nMode == 1 || m_bMadeHere);
}

bool CVkPOrganizationGeneralInfoPage::OnVkpAllowMemberButton() {
    m_ui->buttonAllowMembers->setEnabled(true);
    CVkPOrganizationCategoryDlg dlg(this);
    // The name keys the category's price table: it stays as it is once the
    // category is stored.
    dlg.m_nMode = OwnCategoryStored() ? 1 : 0;
    // The dialog works on copies. They are taken back only after Accepted, so a cancel leaves the
    // page's settings untouched.
    dlg.m_strCategoryName = m_strCategoryName;
    dlg.m_bMemberLimit = m_bMemberLimit;
    dlg.m_strMemberLimit = m_strMemberLimit;
    dlg.m_bBlockCode = m_bBlockCode;
    dlg.m_strBlockCode = m_strBlockCode;
    dlg.m_varPrices = m_varPrices;
    if (dlg.exec() != QDialog::Accepted) return false;
    m_strCategoryName = dlg.m_strCategoryName;
    m_bMemberLimit = dlg.m_bMemberLimit;
    m_strMemberLimit = dlg.m_strMemberLimit;
    m_bBlockCode = dlg.m_bBlockCode;
    m_strBlockCode = dlg.m_strBlockCode;
    m_varPrices = dlg.m_varPrices;
    return true;
}

bool CVkPOrganizationGeneralInfoPage::OnSave() {
    ReadControls();
    // Drops a plan left by an earlier attempt, so a save that is refused below or needs no change
    // to the own category does not carry an old one.
    m_ownCategoryChange = CVkPOwnCategoryChange();
    if (m_nCategoryIndex < 0) {
        OrgPageRefusal("No category selected.", m_ui->comboCategory);
        return false;
    }
    // A ticked box plans an Add or an Update. An unticked one plans a GiveUp, but only if a
    // category is stored; otherwise the plan stays blank.
    if (m_bAllowMembers && !PlanOwnCategory()) return false;
    if (!m_bAllowMembers && OwnCategoryStored() && !PlanGiveUp()) return false;
    m_strCategory = ToC(m_ui->comboCategory->currentText());
    // A category without sub-categories leaves none.
    m_strSubCategory = m_nSubCategoryIndex >= 0 ? ToC(m_ui->comboSubCategory->currentText()) : CString();
    return true;
}

bool CVkPOrganizationGeneralInfoPage::PlanOwnCategory() {
    CVkPOwnCategoryChange& change = m_ownCategoryChange;
    change.kind = OwnCategoryStored() ? CVkPOwnCategoryChange::Kind::Update : CVkPOwnCategoryChange::Kind::Add;
    change.settings.strName = m_strCategoryName;
    change.settings.bMemberLimit = m_bMemberLimit;
    change.settings.strMemberLimit = m_strMemberLimit;
    change.settings.bBlockCode = m_bBlockCode;
    change.settings.strBlockCode = m_strBlockCode;
    change.prices = m_varPrices;
    change.strAddedBy = m_strCallingProgram;
    // Passes on the category as it was loaded, or as OnSaved last recorded it, beside the new
    // settings.
    change.loaded = m_loadedCategory;
    // What can be told now is told at the "..." button; the dialog's save
    // checks again as it writes.
    CVkPOrganizationCategory category(m_pDatabase, CVkUFunctions::GetMemberDatabaseType());
    const CString refusal = category.CheckPlanned(change);
    if (refusal.IsEmpty()) return true;
    // The plan had to be filled in for CheckPlanned to judge it, so a refusal blanks it again.
    m_ownCategoryChange = CVkPOwnCategoryChange();
    OrgPageRefusal(refusal, m_ui->buttonAllowMembers);
    return false;
}

// Plans the removal of the own category and, if it has members, asks where they go.
// m_ownCategoryChange is filled only at the end, so each early return leaves the blank plan OnSave
// put there.
bool CVkPOrganizationGeneralInfoPage::PlanGiveUp() {
    const int type = CVkUFunctions::GetMemberDatabaseType();
    CVkPOrganizationCategory category(m_pDatabase, type);
    const long members = category.CountMembers(m_strCategoryName);
    // A negative count means the count failed, not that there are no members; giving up the
    // category on that basis could leave members without a new one.
    if (members < 0) {
        AfxMessageBox(category.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CString strTo, strToSub;
    // With 0 members the dialog is skipped and both target names stay empty. With 12, say, a
    // target category must be chosen before the plan is made.
    if (members > 0) {
        CVkPMemberCategoryMoveChoices choices(m_pDatabase, type, m_strCategoryName);
        CVkPComboDlg dlg(this);
        dlg.m_strPrompt = "Move members to new category:";
        dlg.SetChoices(&choices);
        // Without a category to move them to, the members keep theirs and
        // the organization its category.
        if (dlg.exec() != QDialog::Accepted) return false;
        // The dialog can be accepted with nothing chosen; an id of 0 or less is treated as no
        // choice.
        if (dlg.m_nSelectedID <= 0) {
            OrgPageRefusal("No category selected.", m_ui->checkAllowMembers);
            return false;
        }
        strTo = dlg.m_strSelected;
        strToSub = CVkPMemberCategoryMoveChoices::ReceivingSubCategory(dlg.m_nSecondarySelectedID,
                                                                        dlg.m_strSecondarySelected);
    }
    m_ownCategoryChange.kind = CVkPOwnCategoryChange::Kind::GiveUp;
    m_ownCategoryChange.settings.strName = m_strCategoryName;
    m_ownCategoryChange.strToCategory = strTo;
    m_ownCategoryChange.strToSubCategory = strToSub;
    return true;
}

void CVkPOrganizationGeneralInfoPage::OnSaved() {
    // The saved state is derived from the plan, so this must come before the plan is blanked at
    // the end.
    if (m_ownCategoryChange.kind != CVkPOwnCategoryChange::Kind::None)
        m_loadedCategory = CVkPOrganizationCategory::Saved(m_ownCategoryChange);
    switch (m_ownCategoryChange.kind) {
    case CVkPOwnCategoryChange::Kind::Add:
        // An Add needs this mark as well as the one below: outside mode 1, OwnCategoryStored would
        // otherwise stay false and the next save would plan a second Add.
        m_bMadeHere = true;
        [[fallthrough]];
    case CVkPOwnCategoryChange::Kind::Update:
        m_bHadOwnCategory = 1;
        m_strCategoryName = VkNameForm(m_strCategoryName);
        break;
    case CVkPOwnCategoryChange::Kind::GiveUp:
        // With both marks cleared, ticking the box again later leads to an Add, in mode 1 too.
        m_bHadOwnCategory = 0;
        m_bMadeHere = false;
        break;
    default: break;
    }
    m_ownCategoryChange = CVkPOwnCategoryChange();
}

void CVkPOrganizationGeneralInfoPage::OnSaveRefused(bool bTableFailed, const CString& strReason) {
    // Read before the plan is blanked on the next line, which would lose the kind.
    const bool bNew = m_ownCategoryChange.kind == CVkPOwnCategoryChange::Kind::Add;
    m_ownCategoryChange = CVkPOwnCategoryChange();
    // A refusal that is not a table failure is shown at the category button, and the tick and
    // settings stay for the user to correct.
    if (!bTableFailed) {
        OrgPageRefusal(strReason, m_ui->buttonAllowMembers);
        return;
    }
    AfxMessageBox(strReason, MB_OK | MB_ICONEXCLAMATION);
    // Only a failed Add unticks the box; after a failed Update or GiveUp the controls stay as they
    // are. The name, limit, code and prices are kept in the members, so ticking the box again
    // offers them in the dialog.
    if (bNew) {
        // Nothing of the category was kept: the organization has none.
        m_bAllowMembers = 0;
        m_ui->checkAllowMembers->setChecked(false);
        m_ui->buttonAllowMembers->setEnabled(false);
    }
}
