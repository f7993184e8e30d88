/*
 * Shows and reads back a participant's category, gender, contact details and address. The owner
 * sets the mode and stored values in the public fields, then calls InitPage, which fills the
 * category lists and, for an edit, copies the fields into the controls. InitPage ends by noting
 * what the phone, state and zip boxes show, and TakeValues later hands those texts over beside the
 * current ones. The two category lists work as a pair: the first decides what the second offers,
 * and SelectedCategoryID reduces both to one id.
 */
#include "client/ui/participants/ParticipantPersonalInfoPage.h"

#include <QtWidgets/QComboBox>

#include "uikit/MaskEditCtrl.h"
#include "util/VkUFunctions.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_ParticipantPersonalInfoPage.h"

CParticipantPersonalInfoPage::CParticipantPersonalInfoPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CParticipantPersonalInfoPage>()) {
    m_ui->setupUi(this);
    m_ui->editPhone->SetMask(CParticipantEditor::kPhoneMask);
    // Gives the zip box nine places.
    m_ui->editZip->SetMask("*********");
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so
    // InitPage has to fill the sub-category list itself.
    connect(m_ui->comboCategory, qOverload<int>(&QComboBox::activated), this,
            &CParticipantPersonalInfoPage::OnSelchangeCategory);
}

CParticipantPersonalInfoPage::~CParticipantPersonalInfoPage() = default;

QComboBox* CParticipantPersonalInfoPage::CategoryCombo() const { return m_ui->comboCategory; }
QComboBox* CParticipantPersonalInfoPage::SubCategoryCombo() const { return m_ui->comboSubCategory; }
QRadioButton* CParticipantPersonalInfoPage::MaleRadio() const { return m_ui->radioMale; }
QRadioButton* CParticipantPersonalInfoPage::FemaleRadio() const { return m_ui->radioFemale; }
QLineEdit* CParticipantPersonalInfoPage::EmailEdit() const { return m_ui->editEmail; }
CMaskEditCtrl* CParticipantPersonalInfoPage::PhoneEdit() const { return m_ui->editPhone; }
QLineEdit* CParticipantPersonalInfoPage::Address1Edit() const { return m_ui->editAddress1; }
QLineEdit* CParticipantPersonalInfoPage::Address2Edit() const { return m_ui->editAddress2; }
QLineEdit* CParticipantPersonalInfoPage::CityEdit() const { return m_ui->editCity; }
QLineEdit* CParticipantPersonalInfoPage::StateEdit() const { return m_ui->editState; }
CMaskEditCtrl* CParticipantPersonalInfoPage::ZipEdit() const { return m_ui->editZip; }

void CParticipantPersonalInfoPage::FillCategories(QComboBox* combo, long lParentID) {
    combo->clear();
    std::vector<CIdEntry> categories;
    CParticipantEditor::LoadCategories(lParentID, categories);
    for (const CIdEntry& c : categories) combo->addItem(ToQ(c.text), QVariant::fromValue<qlonglong>(c.id));
    // Qt selects the first item added to an empty list; this undoes it, so that no category counts
    // as chosen until someone picks one.
    combo->setCurrentIndex(-1);
}

void CParticipantPersonalInfoPage::FillSubCategories(QComboBox* category, QComboBox* sub) {
    // Cleared first, so with no category chosen the second list ends up empty and disabled instead
    // of keeping the previous category's entries.
    sub->clear();
    const int index = category->currentIndex();
    if (index >= 0) FillCategories(sub, long(category->itemData(index).toLongLong()));
    sub->setEnabled(sub->count() > 0);
}

void CParticipantPersonalInfoPage::InitPage() {
    FillCategories(m_ui->comboCategory, -1);
    m_ui->comboSubCategory->clear();
    m_ui->comboSubCategory->setEnabled(false);
    if (m_nMode == VK_MODE_EDIT) {
        // Only one category id is stored, and its parent tells which list it belongs to. With
        // stored id 12 under parent 5, the first list is set to 5, the second is filled with the
        // children of 5, and 12 is selected there. An id without a parent is looked up in the
        // first list.
        const long parent = CParticipantEditor::ParentOf(m_lCategoryID);
        if (parent > 0) {
            const long index = CVkUFunctions::FindItemDataInComboBox(parent, m_ui->comboCategory);
            if (index >= 0) {
                m_ui->comboCategory->setCurrentIndex(int(index));
                // Has to run between the two selections: it reads the category just selected and
                // loads the items that the next search goes through.
                FillSubCategories(m_ui->comboCategory, m_ui->comboSubCategory);
                m_ui->comboSubCategory->setCurrentIndex(
                    int(CVkUFunctions::FindItemDataInComboBox(m_lCategoryID, m_ui->comboSubCategory)));
            }
        } else {
            m_ui->comboCategory->setCurrentIndex(
                int(CVkUFunctions::FindItemDataInComboBox(m_lCategoryID, m_ui->comboCategory)));
        }
        // A stored gender other than 0 or 1 leaves both buttons unchecked, which TakeValues gives
        // back as -1.
        m_ui->radioMale->setChecked(m_nGender == 0);
        m_ui->radioFemale->setChecked(m_nGender == 1);
        m_ui->editEmail->setText(ToQ(m_strEmail));
        m_ui->editAddress1->setText(ToQ(m_strAddress1));
        m_ui->editAddress2->setText(ToQ(m_strAddress2));
        m_ui->editCity->setText(ToQ(m_strCity));
        m_ui->editState->setText(ToQ(m_strState));
        // Shown as everywhere else; the stored phone stays as it is unless edited.
        m_ui->editPhone->SetFormattedText(ToQ(CParticipantEditor::PhoneText(m_strPhone)));
        m_ui->editZip->SetUnformattedValue(ToQ(m_strZip));
    }
    // Read back from the boxes rather than from the stored fields, because a mask or formatting
    // may change the text. TakeValues reads the boxes by the same calls, so an untouched box
    // yields two equal strings. This runs in add mode too.
    m_strPhoneShown = ToC(m_ui->editPhone->UnformattedValue());
    m_strStateShown = ToC(m_ui->editState->text());
    m_strZipShown = ToC(m_ui->editZip->UnformattedValue());
}

std::vector<CShownAtLoad::Control> CParticipantPersonalInfoPage::ShownControls() const {
    // Category and gender are each shown by two controls, so their columns are listed twice, once
    // for each control.
    return {{"category_id", m_ui->comboCategory}, {"category_id", m_ui->comboSubCategory},
            {"gender", m_ui->radioMale},          {"gender", m_ui->radioFemale},
            {"email", m_ui->editEmail},           {"phone", m_ui->editPhone},
            {"address_line_1", m_ui->editAddress1}, {"address_line_2", m_ui->editAddress2},
            {"city", m_ui->editCity},             {"state", m_ui->editState},
            {"zip", m_ui->editZip}};
}

void CParticipantPersonalInfoPage::OnSelchangeCategory() {
    FillSubCategories(m_ui->comboCategory, m_ui->comboSubCategory);
}

long CParticipantPersonalInfoPage::SelectedCategoryID() const {
    // The sub-category is the narrower choice and wins: with 5 selected in the first list and 12
    // in the second the result is 12, and with nothing selected in the second it is 5.
    if (m_ui->comboSubCategory->currentIndex() > -1)
        return long(m_ui->comboSubCategory->currentData().toLongLong());
    if (m_ui->comboCategory->currentIndex() > -1) return long(m_ui->comboCategory->currentData().toLongLong());
    return -1;
}

void CParticipantPersonalInfoPage::TakeValues(CParticipantValues& values) const {
    // Writes only the page's own fields; the member ID, names, comments and eligible mark are set
    // by the dialog in OnOK.
    values.categoryID = SelectedCategoryID();
    values.gender = m_ui->radioMale->isChecked() ? 0 : m_ui->radioFemale->isChecked() ? 1 : -1;
    values.email = ToC(m_ui->editEmail->text());
    values.phone = ToC(m_ui->editPhone->UnformattedValue());
    values.phoneShown = m_strPhoneShown;
    values.address1 = ToC(m_ui->editAddress1->text());
    values.address2 = ToC(m_ui->editAddress2->text());
    values.city = ToC(m_ui->editCity->text());
    values.state = ToC(m_ui->editState->text());
    values.stateShown = m_strStateShown;
    values.zip = ToC(m_ui->editZip->UnformattedValue());
    values.zipShown = m_strZipShown;
}
