/*
 * Edits one desktop user and the user's rights, spread over six tab pages that share one rights
 * row. OnInitDialog reads the user through m_editor, fills the controls and pages, and remembers
 * what they showed. OnOK collects the controls and pages into one Values and saves through the
 * same m_editor. A refused save leaves the dialog open, except when the row is gone. The tab
 * index, the EUserRightsPage value and the result of Page() must agree, as the loops and
 * OnPageShown convert between them freely.
 */
#include "server/ui/users/UserMaintenanceDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <vector>

#include "desktop/ui/EditDialogSupport.h"
#include "platform/Notice.h"
#include "server/ui/users/UserAdminPage.h"
#include "server/ui/users/UserBracketPlayPage.h"
#include "server/ui/users/UserLeaguePlayPage.h"
#include "server/ui/users/UserMaintPage.h"
#include "server/core/users/UserMaintenance.h"
#include "server/ui/users/UserMiscOptionsPage.h"
#include "server/ui/users/UserParticipantPage.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_UserMaintenanceDlg.h"

CUserMaintenanceDlg::CUserMaintenanceDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CUserMaintenanceDlg>()) {
    m_ui->setupUi(this);
    // The pages are created as children of the tab widget, so Qt destroys them and the members are
    // plain pointers that must not be deleted.
    m_pAdminPage = new CUserAdminPage(m_ui->tabRights);
    m_pLeaguePlayPage = new CUserLeaguePlayPage(m_ui->tabRights);
    m_pBracketPlayPage = new CUserBracketPlayPage(m_ui->tabRights);
    m_pParticipantPage = new CUserParticipantPage(m_ui->tabRights);
    m_pMaintPage = new CUserMaintPage(m_ui->tabRights);
    m_pMiscOptionsPage = new CUserMiscOptionsPage(m_ui->tabRights);
    // Tabs are added in enum order, which makes tab index i the page EUserRightsPage(i).
    for (int i = 0; i < CUserRightsPage::kPages; ++i) {
        CUserRightsPageWidget* page = Page(EUserRightsPage(i));
        m_ui->tabRights->addTab(page, page->State().GetLayout().caption);
    }
    // Every tab's caption in sight, with no scroll buttons.
    m_ui->tabRights->setMinimumWidth(m_ui->tabRights->tabBar()->sizeHint().width() + 8);
    VkLimitToColumn(m_ui->editUserID, "desktop_users", "user_name");
    VkLimitToColumn(m_ui->editLastName, "desktop_users", "last_name");
    VkLimitToColumn(m_ui->editFirstName, "desktop_users", "first_name");
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CUserMaintenanceDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CUserMaintenanceDlg::reject);
    // Connected after the tabs are in: the first addTab already emits currentChanged, which would
    // open a page before any rights were loaded.
    connect(m_ui->tabRights, &QTabWidget::currentChanged, this, &CUserMaintenanceDlg::OnPageShown);
}

CUserMaintenanceDlg::~CUserMaintenanceDlg() = default;

QLineEdit* CUserMaintenanceDlg::UserIDEdit() const { return m_ui->editUserID; }
QLineEdit* CUserMaintenanceDlg::PasswordEdit() const { return m_ui->editPassword; }
QLineEdit* CUserMaintenanceDlg::LastNameEdit() const { return m_ui->editLastName; }
QLineEdit* CUserMaintenanceDlg::FirstNameEdit() const { return m_ui->editFirstName; }
QCheckBox* CUserMaintenanceDlg::ChangeCheck() const { return m_ui->checkChange; }
QTabWidget* CUserMaintenanceDlg::Tabs() const { return m_ui->tabRights; }

// Callers use the result without a null check, so each value below kPages needs its case here.
CUserRightsPageWidget* CUserMaintenanceDlg::Page(EUserRightsPage page) const {
    switch (page) {
    case EUserRightsPage::Admin:
        return m_pAdminPage;
    case EUserRightsPage::LeaguePlay:
        return m_pLeaguePlayPage;
    case EUserRightsPage::BracketPlay:
        return m_pBracketPlayPage;
    case EUserRightsPage::Participants:
        return m_pParticipantPage;
    case EUserRightsPage::Maintenance:
        return m_pMaintPage;
    case EUserRightsPage::MiscOptions:
        return m_pMiscOptionsPage;
    }
    return nullptr;
}

bool CUserMaintenanceDlg::OnInitDialog() {
    // The editor that reads the user is the one OK saves through: it holds
    // the rows as read, which its save compares with the stored ones.
    m_editor = std::make_unique<CUserMaintenance>(m_nEditMode, m_lUserID);
    CUserMaintenance::Values values;
    CString message;
    const CUserMaintenance::LoadResult result = m_editor->Load(values, m_lOptionsID, m_strUserName, message);
    if (result == CUserMaintenance::NotFound || result == CUserMaintenance::Failed) {
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        return false;
    }
    m_ui->editUserID->setText(ToQ(values.userName));
    m_ui->editPassword->clear();
    m_ui->editLastName->setText(ToQ(values.lastName));
    m_ui->editFirstName->setText(ToQ(values.firstName));
    m_ui->checkChange->setChecked(values.rights.GetChange());
    for (int i = 0; i < CUserRightsPage::kPages; ++i) Page(EUserRightsPage(i))->LoadRights(values.rights);
    m_ui->tabRights->setCurrentIndex(0);
    // Called by hand because setCurrentIndex emits nothing when tab 0 is already current. If it
    // did emit, the second call does nothing, as OpenPage acts once per load.
    OnPageShown(0);
    // Forgotten first, so a dialog run again does not compare with the controls of an earlier
    // user.
    m_shownUser.Forget();
    m_shownRights.Forget();
    if (result == CUserMaintenance::Loaded) {
        // Recorded from the controls after they were filled, so the later comparison is with what
        // they really showed.
        m_shownUser.Remember({{"user_name", m_ui->editUserID},
                              {"last_name", m_ui->editLastName},
                              {"first_name", m_ui->editFirstName}});
        std::vector<CShownAtLoad::Control> boxes = {{"change", m_ui->checkChange}};
        // Looks for each rights column on every page; a column without a box is skipped. "change"
        // is listed separately because its box is on the dialog itself. Page 0 has been opened by
        // now, the others are recorded as loaded, before their opening rules.
        for (const auto& column : CQBDesktopUserOption::Columns())
            for (int i = 0; i < CUserRightsPage::kPages; ++i)
                if (QCheckBox* box = Page(EUserRightsPage(i))->Box(column.name)) boxes.push_back({column.name, box});
        m_shownRights.Remember(boxes);
    }
    m_ui->editUserID->setFocus();
    return true;
}

int CUserMaintenanceDlg::exec() {
    if (!OnInitDialog()) {
        // The modal loop never ran, so the result is set here to make result() agree with the
        // return value.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// The range check also covers -1, which QTabWidget reports when it has no current tab.
void CUserMaintenanceDlg::OnPageShown(int index) {
    if (index >= 0 && index < CUserRightsPage::kPages) Page(EUserRightsPage(index))->OpenPage();
}

void CUserMaintenanceDlg::OnOK() {
    CUserMaintenance::Values values;
    values.userName = ToC(m_ui->editUserID->text());
    values.password = ToC(m_ui->editPassword->text());
    values.lastName = ToC(m_ui->editLastName->text());
    values.firstName = ToC(m_ui->editFirstName->text());
    values.rights.SetChange(m_ui->checkChange->isChecked());
    // Each page writes its rights into the same row, including pages the user never opened.
    for (int i = 0; i < CUserRightsPage::kPages; ++i) Page(EUserRightsPage(i))->StoreRights(values.rights);
    // The callbacks tell the save, column by column, whether a control is still as loaded. They
    // read the dialog's members and so must not outlive it.
    values.keepUser = [this](const char* pszColumn) { return m_shownUser.AsLoaded(pszColumn); };
    values.keepRights = [this](const char* pszColumn) { return m_shownRights.AsLoaded(pszColumn); };
    // A refusal is mostly about the administrator's rights: they are in view.
    m_ui->tabRights->setCurrentIndex(0);
    // Never opened (OnInitDialog did not run): an edit is refused by the
    // editor, which has read nothing to compare with.
    if (!m_editor) m_editor = std::make_unique<CUserMaintenance>(m_nEditMode, m_lUserID);
    CString error;
    if (m_editor->Save(values, m_lOptionsID, m_lSavedID, error)) {
        accept();
        return;
    }
    VkShowSaveRefusal(error, m_editor->IsLastErrorFromDatabase(), m_ui->editUserID, "Validation Errors");
    // Nothing is left to edit.
    if (m_editor->IsLastErrorRowGone()) {
        // Set before reject, so the opener finds it when exec returns.
        m_bRowGone = true;
        reject();
    }
}
