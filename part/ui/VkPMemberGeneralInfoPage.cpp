/*
 * Shows a person's data from the public members in the page's controls and reads it back when the
 * dialog saves. UpdateFields goes one way and OnSave the other, both through UpdateData, which
 * handles the combos by index only; the category and sub-category texts are turned into indexes
 * and back around it. OnInitDialog has to run first, because it fills the list in which
 * UpdateFields looks up m_strCategory. The sub-category list depends on the category selected in
 * the combo and is filled from it.
 */
#include "part/ui/VkPMemberGeneralInfoPage.h"

#include <vector>

#include "uikit/BalloonTip.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "part/ui/VkPMemberEdits.h"
#include "part/data/VkPMemberPersonInfo.h"
#include "dbcore/VkSqlDialect.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberGeneralInfoPage.h"

namespace {

// A refused entry: the message as the balloon's title, at the control,
// which takes the focus.
void RefuseGeneralInfo(const char* message, QWidget* control) {
    CBalloonTip::Launch(message, QString(), control, CBalloonTip::Error, 4000);
    control->setFocus();
}

// Qt selects the first item added to an empty combo, so the index goes back to -1 at the end;
// otherwise the first category would look chosen and OnSave could not tell that none was.
void FillGeneralInfoCombo(QComboBox* combo, const std::vector<CString>& texts) {
    combo->clear();
    for (const CString& text : texts) combo->addItem(ToQ(text));
    combo->setCurrentIndex(-1);
}

}  // namespace

CVkPMemberGeneralInfoPage::CVkPMemberGeneralInfoPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CVkPMemberGeneralInfoPage>()) {
    m_ui->setupUi(this);
    VkPLimitToMemberColumns({{m_ui->editEmail, "Members", "Email_Address"},
                             {m_ui->editAddressLine1, "Members", "Address_Line_1"},
                             {m_ui->editAddressLine2, "Members", "Address_Line_2"},
                             {m_ui->editCity, "Members", "City"},
                             {m_ui->editState, "Members", "State"}});
    m_ui->editZip->SetMask("#####-####");
    m_ui->editHomePhone->SetMask("(###) ###-####");
    // activated is sent for the user's choices only. The index changes made by UpdateData and
    // FillGeneralInfoCombo therefore do not run the handler, which would read half-filled controls
    // back into the members.
    connect(m_ui->comboCategory, &QComboBox::activated, this, [this] { OnSelchangeVkpCategoryCombo(); });
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
CVkPMemberGeneralInfoPage::~CVkPMemberGeneralInfoPage() = default;

QComboBox* CVkPMemberGeneralInfoPage::CategoryCombo() const { return m_ui->comboCategory; }
QComboBox* CVkPMemberGeneralInfoPage::SubCategoryCombo() const { return m_ui->comboSubCategory; }
QRadioButton* CVkPMemberGeneralInfoPage::MaleRadio() const { return m_ui->radioMale; }
QRadioButton* CVkPMemberGeneralInfoPage::FemaleRadio() const { return m_ui->radioFemale; }
CMaskEditCtrl* CVkPMemberGeneralInfoPage::ZipEdit() const { return m_ui->editZip; }
CMaskEditCtrl* CVkPMemberGeneralInfoPage::HomePhoneEdit() const { return m_ui->editHomePhone; }

// A category list that fails to load is reported but does not stop the page: it opens with what
// was read, and without a database the list is empty.
bool CVkPMemberGeneralInfoPage::OnInitDialog() {
    std::vector<CString> categories;
    if (m_pDatabase) {
        CVkPMemberPersonInfo info(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType());
        if (!info.LoadCategories(categories)) AfxMessageBox(info.GetLastError(), MB_ICONSTOP);
    }
    FillGeneralInfoCombo(m_ui->comboCategory, categories);
    UpdateFields();
    return true;
}

// Gender stands here twice because two radios show the one column.
std::vector<CShownAtLoad::Control> CVkPMemberGeneralInfoPage::ShownControls() const {
    return {{"Category", m_ui->comboCategory},     {"Sub_Category", m_ui->comboSubCategory},
            {"Gender", m_ui->radioMale},           {"Gender", m_ui->radioFemale},
            {"Email_Address", m_ui->editEmail},    {"Home_Phone", m_ui->editHomePhone},
            {"Address_Line_1", m_ui->editAddressLine1}, {"Address_Line_2", m_ui->editAddressLine2},
            {"City", m_ui->editCity},              {"State", m_ui->editState},
            {"Zip", m_ui->editZip},                {"Comments", m_ui->editComments}};
}

void CVkPMemberGeneralInfoPage::UpdateFields() {
    // Zip and phone are shown here and read in OnSave, not in UpdateData, so choosing a category
    // leaves both members as they were.
    m_ui->editZip->ShowStored(ToQ(m_strZip));
    m_ui->editHomePhone->ShowStored(ToQ(m_strHomePhone));
    // The match is exact and case-sensitive: a held "Adult" does not find "adult". A text that is
    // not listed gives -1, which shows an empty combo.
    m_nCategoryIndex = m_ui->comboCategory->findText(ToQ(m_strCategory), Qt::MatchExactly | Qt::MatchCaseSensitive);
    UpdateData(false);
    // Reads the category from the combo, so the first UpdateData must have selected it. Only then
    // does the list hold the entries to look up m_strSubCategory in, and the second UpdateData
    // shows the index found.
    FillSubCategories();
    m_nSubCategoryIndex =
        m_ui->comboSubCategory->findText(ToQ(m_strSubCategory), Qt::MatchExactly | Qt::MatchCaseSensitive);
    UpdateData(false);
}

void CVkPMemberGeneralInfoPage::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_nCategoryIndex = m_ui->comboCategory->currentIndex();
        m_nSubCategoryIndex = m_ui->comboSubCategory->currentIndex();
        // A gender other than 0 or 1, say 2, is shown with both radios clear and so comes back as
        // -1, which OnSave refuses.
        m_nGender = m_ui->radioMale->isChecked() ? 0 : m_ui->radioFemale->isChecked() ? 1 : -1;
        m_strEmailAddress = ToC(m_ui->editEmail->text());
        m_strAddressLine1 = ToC(m_ui->editAddressLine1->text());
        m_strAddressLine2 = ToC(m_ui->editAddressLine2->text());
        m_strCity = ToC(m_ui->editCity->text());
        m_strState = ToC(m_ui->editState->text());
        m_strComments = ToC(m_ui->editComments->toPlainText());
        return;
    }
    m_ui->comboCategory->setCurrentIndex(m_nCategoryIndex);
    m_ui->comboSubCategory->setCurrentIndex(m_nSubCategoryIndex);
    // Neither radio is set for a gender that is neither.
    for (QRadioButton* radio : {m_ui->radioMale, m_ui->radioFemale}) radio->setAutoExclusive(false);
    // An auto-exclusive radio that is checked ignores setChecked(false), so going from gender 0 to
    // -1 would leave radioMale set. Exclusion is off for these two calls and on again for the
    // user's clicks.
    m_ui->radioMale->setChecked(m_nGender == 0);
    m_ui->radioFemale->setChecked(m_nGender == 1);
    for (QRadioButton* radio : {m_ui->radioMale, m_ui->radioFemale}) radio->setAutoExclusive(true);
    m_ui->editEmail->setText(ToQ(m_strEmailAddress));
    m_ui->editAddressLine1->setText(ToQ(m_strAddressLine1));
    m_ui->editAddressLine2->setText(ToQ(m_strAddressLine2));
    m_ui->editCity->setText(ToQ(m_strCity));
    m_ui->editState->setText(ToQ(m_strState));
    m_ui->editComments->setPlainText(ToQ(m_strComments));
}

// Leaves the combo without a selection and m_nSubCategoryIndex untouched, so each caller sets that
// index afterwards.
void CVkPMemberGeneralInfoPage::FillSubCategories() {
    std::vector<CString> subCategories;
    const int category = m_ui->comboCategory->currentIndex();
    if (category >= 0 && m_pDatabase) {
        CVkPMemberPersonInfo info(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType());
        if (!info.LoadSubCategories(ToC(m_ui->comboCategory->itemText(category)), subCategories))
            AfxMessageBox(info.GetLastError(), MB_ICONSTOP);
    }
    FillGeneralInfoCombo(m_ui->comboSubCategory, subCategories);
    m_ui->comboSubCategory->setEnabled(!subCategories.empty());
}

// m_strCategory still names the category from before the choice, as only OnSave writes it here.
// Moving from "Adult" to "Junior" empties m_strSubCategory, and going back to "Adult" does not
// bring it back.
void CVkPMemberGeneralInfoPage::OnSelchangeVkpCategoryCombo() {
    UpdateData(true);
    // The sub-category held belongs to the category the member had.
    if (m_nCategoryIndex < 0 || ToC(m_ui->comboCategory->itemText(m_nCategoryIndex)) != m_strCategory)
        m_strSubCategory.Empty();
    FillSubCategories();
    // UpdateData read this index from the old list; in the new one it would point at an unrelated
    // entry.
    m_nSubCategoryIndex = -1;
}

bool CVkPMemberGeneralInfoPage::OnSave() {
    UpdateData(true);
    if (m_nCategoryIndex < 0) {
        RefuseGeneralInfo("No category selected.", m_ui->comboCategory);
        return false;
    }
    if (m_nGender != 0 && m_nGender != 1) {
        RefuseGeneralInfo("No gender selected.", m_ui->radioMale);
        return false;
    }
    m_strZip = ToC(m_ui->editZip->StoredOrUnformattedValue());
    m_strHomePhone = ToC(m_ui->editHomePhone->StoredOrUnformattedValue());
    m_strCategory = ToC(m_ui->comboCategory->itemText(m_nCategoryIndex));
    // With nothing selected the held text stays, so a stored sub-category that is no longer listed
    // survives a save; one from another category was already emptied when the category changed.
    if (m_nSubCategoryIndex >= 0) m_strSubCategory = ToC(m_ui->comboSubCategory->itemText(m_nSubCategoryIndex));
    return true;
}
