/*
 * Turns what is typed and picked in the pane into one CParticipantSearchFields record and
 * announces it by signal; no query runs here. The constructor loads the member id options once,
 * and both the mask of the id field and the later reading of the id rest on that copy. The Search
 * button and Return lead to OnOK, which rebuilds the record before it emits searchPosted, so a
 * listener can read Fields() at once. Clear and Escape empty the widgets but leave the last record
 * as it was.
 */
#include "client/ui/participants/ParticipantSearchDlg.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "uikit/MaskEditCtrl.h"
#include "client/ui/participants/ParticipantPersonalInfoPage.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_ParticipantSearchDlg.h"

CParticipantSearchDlg::CParticipantSearchDlg(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CParticipantSearchDlg>()) {
    m_ui->setupUi(this);
    m_options = CMemberIDOptions::Load();
    m_ui->editMemberID->SetDisplayStyle(m_options.nDisplayStyle);
    m_ui->editMemberID->SetMask(ToQ(m_options.strMask));
    CParticipantPersonalInfoPage::FillCategories(m_ui->comboCategory, -1);
    m_ui->comboSubCategory->setEnabled(false);

    connect(m_ui->buttonSearch, &QPushButton::clicked, this, &CParticipantSearchDlg::OnOK);
    connect(m_ui->buttonClear, &QPushButton::clicked, this, &CParticipantSearchDlg::OnCancel);
    // The activated signal comes from the user's own pick, not from setCurrentIndex, so the reset
    // in OnCancel does not refill the sub-categories.
    connect(m_ui->comboCategory, qOverload<int>(&QComboBox::activated), this,
            &CParticipantSearchDlg::OnSelchangeCategory);
    // Return in a field searches.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_ui->editMemberID), m_ui->editLastName, m_ui->editFirstName})
        connect(edit, &QLineEdit::returnPressed, this, &CParticipantSearchDlg::OnOK);
}

CParticipantSearchDlg::~CParticipantSearchDlg() = default;

CMaskEditCtrl* CParticipantSearchDlg::MemberIDEdit() const { return m_ui->editMemberID; }
QLineEdit* CParticipantSearchDlg::LastNameEdit() const { return m_ui->editLastName; }
QLineEdit* CParticipantSearchDlg::FirstNameEdit() const { return m_ui->editFirstName; }
QComboBox* CParticipantSearchDlg::CategoryCombo() const { return m_ui->comboCategory; }
QComboBox* CParticipantSearchDlg::SubCategoryCombo() const { return m_ui->comboSubCategory; }
QPushButton* CParticipantSearchDlg::SearchButton() const { return m_ui->buttonSearch; }
QPushButton* CParticipantSearchDlg::ClearButton() const { return m_ui->buttonClear; }

void CParticipantSearchDlg::OnSelchangeCategory() {
    CParticipantPersonalInfoPage::FillSubCategories(m_ui->comboCategory, m_ui->comboSubCategory);
}

void CParticipantSearchDlg::OnOK() {
    CMaskEditCtrl* id = m_ui->editMemberID;
    // Starts from a fresh record: categoryID is assigned below only when a list has a choice, so
    // an old category would otherwise carry over into this search.
    m_fields = CParticipantSearchFields();
    m_fields.memberID = m_options.TakeID(ToC(id->FormattedText()), ToC(id->UnformattedValue()));
    m_fields.lastName = ToC(m_ui->editLastName->text());
    m_fields.firstName = ToC(m_ui->editFirstName->text());
    // Both lists feed the same field, and the sub-category wins as the narrower choice. Index -1
    // means nothing picked; with neither picked, categoryID keeps its default.
    if (m_ui->comboSubCategory->currentIndex() > -1)
        m_fields.categoryID = long(m_ui->comboSubCategory->currentData().toLongLong());
    else if (m_ui->comboCategory->currentIndex() > -1)
        m_fields.categoryID = long(m_ui->comboCategory->currentData().toLongLong());
    emit searchPosted();
}

void CParticipantSearchDlg::OnCancel() {
    m_ui->editMemberID->SetUnformattedValue(QString());
    m_ui->editLastName->clear();
    m_ui->editFirstName->clear();
    m_ui->comboCategory->setCurrentIndex(-1);
    m_ui->comboSubCategory->setCurrentIndex(-1);
    m_ui->comboSubCategory->setEnabled(false);
}

void CParticipantSearchDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        // Returning without the base call keeps the event accepted, so Escape does not travel on
        // to the parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}
