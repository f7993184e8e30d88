/*
 * Collects member search criteria in a pane and turns them into a statement in m_strSQL. Create
 * loads the categories, and choosing one loads its sub categories. OnOK reads the controls, checks
 * the two lists and builds the SQL without running it; a pane hosted in a view then emits
 * searchReady. UpdateData carries the fields both ways except the member number, which is read and
 * cleared through its masked control.
 */
#include "part/ui/VkPMemberSearchDlg.h"

#include <algorithm>
#include <vector>

#include "uikit/BalloonTip.h"
#include "platform/Notice.h"
#include "part/ui/VkPMemberNumberField.h"
#include "part/data/VkPMemberSearch.h"
#include "dbcore/VkSqlDialect.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberSearchDlg.h"

namespace {
// Fills a list as a sorted drop-down list shows its entries: ordered without
// regard to case (the entries that begin with a blank come first).
void FillSortedList(QComboBox* pList, std::vector<CString> entries) {
    // The list is taken by value, so sorting leaves the caller's vector in its own order. Entries
    // are appended to the combo box, which callers must clear first.
    std::sort(entries.begin(), entries.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (const CString& entry : entries) pList->addItem(ToQ(entry));
}
}  // namespace

CVkPMemberSearchDlg::CVkPMemberSearchDlg(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CVkPMemberSearchDlg>()) {
    Setup();
}

// Keeps the view as well as using it as parent; a set m_pView is what makes OnOK emit searchReady.
CVkPMemberSearchDlg::CVkPMemberSearchDlg(InView host)
    : QWidget(host.pView), m_pView(host.pView), m_ui(std::make_unique<Ui::CVkPMemberSearchDlg>()) {
    Setup();
}

CVkPMemberSearchDlg::~CVkPMemberSearchDlg() = default;

CMaskEditCtrl* CVkPMemberSearchDlg::IDNumberEdit() const { return m_ui->editIDNumber; }
QLineEdit* CVkPMemberSearchDlg::LastNameEdit() const { return m_ui->editLastName; }
QLineEdit* CVkPMemberSearchDlg::FirstNameEdit() const { return m_ui->editFirstName; }
QComboBox* CVkPMemberSearchDlg::CategoryCombo() const { return m_ui->comboCategory; }
QComboBox* CVkPMemberSearchDlg::SubCategoryCombo() const { return m_ui->comboSubCategory; }
QLineEdit* CVkPMemberSearchDlg::CardNumberEdit() const { return m_ui->editCardNumber; }
QCheckBox* CVkPMemberSearchDlg::ModifiedDateCheck() const { return m_ui->checkModifiedDate; }
QDateEdit* CVkPMemberSearchDlg::ModifiedDatePicker() const { return m_ui->dateModified; }

// Shared by both constructors. It only builds and connects the controls; the lists stay empty
// until OnInitDialog has a database to read from.
void CVkPMemberSearchDlg::Setup() {
    m_ui->setupUi(this);
    // Qt sends activated for a user's choice only, so the setCurrentIndex calls in this class do
    // not start a sub category query.
    connect(m_ui->comboCategory, &QComboBox::activated, this, &CVkPMemberSearchDlg::OnSelchangeVkpCategoryCombo);
    // clicked is likewise not sent by setChecked, which is why OnInitDialog and OnCancel set the
    // date picker's enabled state themselves.
    connect(m_ui->checkModifiedDate, &QCheckBox::clicked, this, &CVkPMemberSearchDlg::OnVkpModifiedCheck);
    connect(m_ui->buttonSearch, &QPushButton::clicked, this, &CVkPMemberSearchDlg::OnOK);
    connect(m_ui->buttonClear, &QPushButton::clicked, this, &CVkPMemberSearchDlg::OnCancel);
    // Enter in a text field searches, as the pane's default button does.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_ui->editIDNumber), m_ui->editLastName, m_ui->editFirstName,
                            m_ui->editCardNumber})
        connect(edit, &QLineEdit::returnPressed, this, &CVkPMemberSearchDlg::OnOK);
}

bool CVkPMemberSearchDlg::Create() { return OnInitDialog(); }

void CVkPMemberSearchDlg::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_strLastName = ToC(m_ui->editLastName->text());
        m_strFirstName = ToC(m_ui->editFirstName->text());
        m_strCardNumber = ToC(m_ui->editCardNumber->text());
        m_nCategoryIndex = m_ui->comboCategory->currentIndex();
        m_nSubCategoryIndex = m_ui->comboSubCategory->currentIndex();
        m_bModifiedDate = m_ui->checkModifiedDate->isChecked();
        m_dtModified = vku::WithDate(m_dtModified, m_ui->dateModified->date());
    } else {
        m_ui->editLastName->setText(ToQ(m_strLastName));
        m_ui->editFirstName->setText(ToQ(m_strFirstName));
        m_ui->editCardNumber->setText(ToQ(m_strCardNumber));
        m_ui->comboCategory->setCurrentIndex(m_nCategoryIndex);
        m_ui->comboSubCategory->setCurrentIndex(m_nSubCategoryIndex);
        m_ui->checkModifiedDate->setChecked(m_bModifiedDate);
        m_ui->dateModified->setDate(vku::ToQDate(m_dtModified));
    }
}

bool CVkPMemberSearchDlg::OnInitDialog() {
    if (!m_pDatabase) {
        MessageBox(nullptr, CVkPMemberSearch::kNoDatabase, "Error", MB_OK | MB_ICONSTOP);
        return false;
    }
    m_numberOptions = VkSetUpMemberNumberField(m_ui->editIDNumber, m_pOptionsDatabase);
    CVkPMemberSearch search(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType());
    std::vector<CString> categories;
    if (!search.SelectCategories(categories)) AfxMessageBox(search.GetLastError(), MB_OK | MB_ICONSTOP);
    // Added even when the query failed, so there is still one category to choose and a search
    // stays possible.
    categories.push_back(CVkPMemberSearch::kAll);
    m_ui->comboCategory->clear();
    FillSortedList(m_ui->comboCategory, categories);
    UpdateData(false);
    // Must follow UpdateData(false), which has just selected the entry at m_nCategoryIndex. The
    // member is not changed here; the next UpdateData(true) reads the new selection.
    m_ui->comboCategory->setCurrentIndex(m_ui->comboCategory->findText(CVkPMemberSearch::kAll));
    // The "all" entry has no sub categories to offer, so the list stays off until a real category
    // is chosen.
    m_ui->comboSubCategory->setEnabled(false);
    m_ui->dateModified->setEnabled(m_ui->checkModifiedDate->isChecked());
    return true;
}

void CVkPMemberSearchDlg::RefuseChoice(QComboBox* pList, const char* pszTitle) {
    CBalloonTip::Launch(pszTitle, QString(), pList, CBalloonTip::Error, 4000);
    pList->setFocus();
}

// Refills the sub category list to suit the chosen category. For "all" the list is left empty and
// disabled.
void CVkPMemberSearchDlg::OnSelchangeVkpCategoryCombo() {
    UpdateData(true);
    if (m_nCategoryIndex < 0) {
        RefuseChoice(m_ui->comboCategory, "Select a category.");
        return;
    }
    QComboBox* subList = m_ui->comboSubCategory;
    // Cleared before the early return below, so no entries of the previous category remain.
    subList->clear();
    const CString category = ToC(m_ui->comboCategory->currentText());
    if (category == CVkPMemberSearch::kAll) {
        subList->setEnabled(false);
        return;
    }
    CVkPMemberSearch search(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType());
    std::vector<CString> subCategories;
    if (!search.SelectSubCategories(category, subCategories))
        AfxMessageBox(search.GetLastError(), MB_OK | MB_ICONSTOP);
    const bool bAny = !subCategories.empty();
    // The two extra entries are added only beside real ones: two sub categories give a list of
    // four, while none gives an empty, disabled list with index -1.
    if (bAny) {
        subCategories.push_back(CVkPMemberSearch::kAll);
        subCategories.push_back(CVkPMemberSearch::kNone);
    }
    subList->setEnabled(bAny);
    FillSortedList(subList, subCategories);
    // Qt selects the first entry added to an empty list, so the intended one is set explicitly. In
    // an empty list the lookup gives -1, no selection.
    subList->setCurrentIndex(subList->findText(CVkPMemberSearch::kNone));
}

void CVkPMemberSearchDlg::OnVkpModifiedCheck() {
    m_ui->dateModified->setEnabled(m_ui->checkModifiedDate->isChecked());
}

void CVkPMemberSearchDlg::OnOK() {
    // Has to come first, as the checks below use the indexes it reads.
    UpdateData(true);
    if (m_nCategoryIndex < 0) {
        RefuseChoice(m_ui->comboCategory, "Select a category.");
        return;
    }
    // A disabled list has nothing to choose from and must not block the search; the choice is
    // required only while the list is enabled.
    if (m_ui->comboSubCategory->isEnabled() && m_nSubCategoryIndex < 0) {
        RefuseChoice(m_ui->comboSubCategory, "Select a sub category.");
        return;
    }
    CVkPMemberSearch::Criteria criteria;
    criteria.strIDNumber = VkMemberNumberText(m_ui->editIDNumber, m_numberOptions);
    criteria.strFirstName = m_strFirstName;
    criteria.strLastName = m_strLastName;
    criteria.strCategory = ToC(m_ui->comboCategory->currentText());
    // With no selection the sub category keeps its default in the criteria.
    if (m_nSubCategoryIndex >= 0) criteria.strSubCategory = ToC(m_ui->comboSubCategory->currentText());
    criteria.strCardNumber = m_strCardNumber;
    criteria.bModifiedSince = m_bModifiedDate;
    criteria.dtModified = m_dtModified;
    m_strSQL = CVkPMemberSearch(m_pDatabase, CVkSqlDialect::GetMemberDatabaseType()).SearchSQL(criteria);
    UpdateData(false);
    // Emitted last, once m_strSQL is complete, since the signal itself carries no statement.
    // Without a view the text is simply left in m_strSQL.
    if (m_pView) emit searchReady();
}

// Resets the pane for a new search instead of closing it. m_strSQL keeps the last statement.
void CVkPMemberSearchDlg::OnCancel() {
    // UpdateData does not cover the member number, so its field is cleared directly.
    m_ui->editIDNumber->SetUnformattedValue(QString());
    m_strLastName.Empty();
    m_strFirstName.Empty();
    m_strCardNumber.Empty();
    m_ui->comboSubCategory->clear();
    m_ui->comboSubCategory->setEnabled(false);
    // The list has just been emptied, so the stored index must go back to -1 before it is shown
    // again.
    m_nSubCategoryIndex = -1;
    m_bModifiedDate = false;
    m_dtModified = COleDateTime::GetCurrentTime();
    m_ui->dateModified->setEnabled(false);
    m_nCategoryIndex = m_ui->comboCategory->findText(CVkPMemberSearch::kAll);
    // Comes last, because the resets above change only the members and this puts them into the
    // controls.
    UpdateData(false);
}
