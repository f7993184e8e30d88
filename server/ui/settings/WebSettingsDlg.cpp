/*
 * Edits how the site's pages are transferred, where they are kept, the contact data and the sort
 * order, with CWebSettingsSave reading and storing them. Loading runs in a fixed order: read into
 * m_loaded, show the values, then record in m_shown what the controls show. The chosen kind of
 * transfer decides which group of fields is enabled, both on loading and on a click. A save passes
 * m_loaded, the field values and a test for untouched columns; a refusal is shown at the field it
 * concerns, and a stale one loads the stored settings again.
 */
#include "server/ui/settings/WebSettingsDlg.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFileDialog>

#include "uikit/BalloonTip.h"
#include "desktop/ui/EditDialogSupport.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "server/core/settings/WebSettingsSave.h"
#include "ui_WebSettingsDlg.h"

CWebSettingsDlg::CWebSettingsDlg(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::CWebSettingsDlg>()) {
    m_ui->setupUi(this);
    // The button ids are the very values of ftp_option: ShowValues finds the button by the stored
    // value and FieldValues stores the checked id. Renumbering them would change the meaning of
    // settings already stored.
    m_transfer = new QButtonGroup(this);
    m_transfer->addButton(m_ui->radioQuorbellFtp, 0);
    m_transfer->addButton(m_ui->radioExternalProgram, 1);
    m_transfer->addButton(m_ui->radioNoTransfer, 2);
    for (const CWebSettingsSave::SortChoice& c : CWebSettingsSave::SortChoices())
        m_ui->comboSort->addItem(c.text, c.value);
    // Pairs each edit with the table and column it is stored in, which VkLimitToColumn takes its
    // limit from. The fields are spread over two tables, so the table is named in each row.
    const struct {
        QLineEdit* edit;
        const char* table;
        const char* column;
    } limits[] = {{m_ui->editHostName, "qb_web_setting_securities", "host_name"},
                  {m_ui->editLoginName, "qb_web_setting_securities", "login_name"},
                  {m_ui->editLoginPassword, "qb_web_setting_securities", "login_password"},
                  {m_ui->editUploadDirectory, "qb_web_setting_securities", "upload_directory"},
                  {m_ui->editProgramPath, "qb_web_setting_securities", "external_program"},
                  {m_ui->editCommandLine, "qb_web_setting_securities", "command_line_argument"},
                  {m_ui->editPageDirectory, "qb_web_setting_securities", "page_directory"},
                  {m_ui->editContactName, "qb_web_setting_mains", "contact_name"},
                  {m_ui->editEmailAddress, "qb_web_setting_mains", "email_address"},
                  {m_ui->editHomePage, "qb_web_setting_mains", "home_page"},
                  {m_ui->editCompanyName, "qb_web_setting_mains", "company_name"}};
    for (const auto& l : limits) VkLimitToColumn(l.edit, l.table, l.column);
    // idClicked comes only from a click, not from setChecked, which is why ShowValues calls
    // EnableForTransfer itself.
    connect(m_transfer, &QButtonGroup::idClicked, this, &CWebSettingsDlg::OnTransferKind);
    connect(m_ui->buttonProgramPath, &QPushButton::clicked, this, &CWebSettingsDlg::OnBrowseProgram);
    connect(m_ui->buttonPageDirectory, &QPushButton::clicked, this, &CWebSettingsDlg::OnBrowsePages);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CWebSettingsDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CWebSettingsDlg::OnCancel);
    OnInitDialog();
}

CWebSettingsDlg::~CWebSettingsDlg() = default;

QButtonGroup* CWebSettingsDlg::TransferGroup() const { return m_transfer; }
QLineEdit* CWebSettingsDlg::HostNameEdit() const { return m_ui->editHostName; }
QCheckBox* CWebSettingsDlg::SSLCheck() const { return m_ui->checkSSL; }
QLineEdit* CWebSettingsDlg::LoginNameEdit() const { return m_ui->editLoginName; }
QLineEdit* CWebSettingsDlg::LoginPasswordEdit() const { return m_ui->editLoginPassword; }
QLineEdit* CWebSettingsDlg::UploadDirectoryEdit() const { return m_ui->editUploadDirectory; }
QLineEdit* CWebSettingsDlg::ProgramPathEdit() const { return m_ui->editProgramPath; }
QLineEdit* CWebSettingsDlg::CommandLineEdit() const { return m_ui->editCommandLine; }
QLineEdit* CWebSettingsDlg::PageDirectoryEdit() const { return m_ui->editPageDirectory; }
QLineEdit* CWebSettingsDlg::ContactNameEdit() const { return m_ui->editContactName; }
QLineEdit* CWebSettingsDlg::EmailAddressEdit() const { return m_ui->editEmailAddress; }
QLineEdit* CWebSettingsDlg::HomePageEdit() const { return m_ui->editHomePage; }
QLineEdit* CWebSettingsDlg::CompanyNameEdit() const { return m_ui->editCompanyName; }
QComboBox* CWebSettingsDlg::SortCombo() const { return m_ui->comboSort; }
QPushButton* CWebSettingsDlg::OKButton() const { return m_ui->buttonOK; }
QPushButton* CWebSettingsDlg::CancelButton() const { return m_ui->buttonCancel; }

void CWebSettingsDlg::ShowValues(const CQBWebSettingsValue& v) {
    if (QAbstractButton* button = m_transfer->button(v.ftp_option)) {
        button->setChecked(true);
    } else {
        // A stored kind the pane has no button for transfers nothing.
        m_transfer->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the loop. It has to be set again afterwards, or several kinds could be chosen
        // at once.
        for (QAbstractButton* b : m_transfer->buttons()) b->setChecked(false);
        m_transfer->setExclusive(true);
    }
    m_ui->editHostName->setText(ToQ(v.host_name));
    m_ui->checkSSL->setChecked(v.ssl);
    m_ui->editLoginName->setText(ToQ(v.login_name));
    m_ui->editLoginPassword->setText(ToQ(v.login_password));
    m_ui->editUploadDirectory->setText(ToQ(v.upload_directory));
    m_ui->editProgramPath->setText(ToQ(v.external_program));
    m_ui->editCommandLine->setText(ToQ(v.command_line_argument));
    // An empty stored folder is shown as the default it stands for. Since RememberShown runs after
    // this, the default text counts as untouched, not as an edit.
    m_ui->editPageDirectory->setText(ToQ(v.page_directory.IsEmpty() ? g_strProgramFolder + "/pages"
                                                                    : v.page_directory));
    m_ui->editContactName->setText(ToQ(v.contact_name));
    m_ui->editEmailAddress->setText(ToQ(v.email_address));
    m_ui->editHomePage->setText(ToQ(v.home_page));
    m_ui->editCompanyName->setText(ToQ(v.company_name));
    // A stored value missing from the list gives index -1 and an empty choice; FieldValues then
    // keeps the loaded value.
    m_ui->comboSort->setCurrentIndex(m_ui->comboSort->findData(v.sort));
    EnableForTransfer(v.ftp_option);
}

CQBWebSettingsValue CWebSettingsDlg::FieldValues() const {
    // Starts from the loaded settings, so whatever has no control here, or no valid choice, passes
    // through unchanged. With a stored ftp_option of 7 and no button chosen, checkedId is -1 and 7
    // is kept.
    CQBWebSettingsValue v = m_loaded;
    // No button chosen keeps the stored kind.
    if (m_transfer->checkedId() >= 0) v.ftp_option = m_transfer->checkedId();
    v.host_name = ToC(m_ui->editHostName->text());
    v.ssl = m_ui->checkSSL->isChecked();
    v.login_name = ToC(m_ui->editLoginName->text());
    v.login_password = ToC(m_ui->editLoginPassword->text());
    v.upload_directory = ToC(m_ui->editUploadDirectory->text());
    // The two paths lose the blanks around them; the other texts, the password among them, are
    // taken exactly as typed.
    v.external_program = ToC(m_ui->editProgramPath->text().trimmed());
    v.command_line_argument = ToC(m_ui->editCommandLine->text());
    v.page_directory = ToC(m_ui->editPageDirectory->text().trimmed());
    v.contact_name = ToC(m_ui->editContactName->text());
    v.email_address = ToC(m_ui->editEmailAddress->text());
    v.home_page = ToC(m_ui->editHomePage->text());
    v.company_name = ToC(m_ui->editCompanyName->text());
    if (m_ui->comboSort->currentIndex() >= 0) v.sort = m_ui->comboSort->currentData().toInt();
    return v;
}

// Kind 0 enables the host and login fields, kind 1 the program and its command line, and 2 or any
// other value, such as the -1 of no button, neither group. Disabled fields keep their text, and
// FieldValues still reads them, so switching the kind back and forth loses nothing. The pages
// folder is not touched, as it is used with every kind.
void CWebSettingsDlg::EnableForTransfer(int nFtpOption) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->editHostName, m_ui->checkSSL, m_ui->editLoginName,
                                                      m_ui->editLoginPassword, m_ui->editUploadDirectory})
        w->setEnabled(nFtpOption == 0);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_ui->editProgramPath, m_ui->buttonProgramPath, m_ui->editCommandLine})
        w->setEnabled(nFtpOption == 1);
}

void CWebSettingsDlg::RememberShown() {
    // The three buttons share one column, and each has to be listed: when the stored kind has no
    // button, choosing radioNoTransfer alters that button alone, and a record of the first one
    // would miss the change.
    m_shown.Remember({{"ftp_option", m_ui->radioQuorbellFtp},
                      {"ftp_option", m_ui->radioExternalProgram},
                      {"ftp_option", m_ui->radioNoTransfer},
                      {"host_name", m_ui->editHostName},
                      {"ssl", m_ui->checkSSL},
                      {"login_name", m_ui->editLoginName},
                      {"login_password", m_ui->editLoginPassword},
                      {"upload_directory", m_ui->editUploadDirectory},
                      {"external_program", m_ui->editProgramPath},
                      {"command_line_argument", m_ui->editCommandLine},
                      {"page_directory", m_ui->editPageDirectory},
                      {"contact_name", m_ui->editContactName},
                      {"email_address", m_ui->editEmailAddress},
                      {"home_page", m_ui->editHomePage},
                      {"company_name", m_ui->editCompanyName},
                      {"sort", m_ui->comboSort}});
}

void CWebSettingsDlg::OnInitDialog() {
    m_loaded = CWebSettingsSave::Read();
    ShowValues(m_loaded);
    // Must come last, as it records the texts ShowValues has just set; the other way round,
    // untouched fields would seem edited at the next save.
    RememberShown();
}

void CWebSettingsDlg::OnCancel() { OnInitDialog(); }

void CWebSettingsDlg::OnTransferKind() { EnableForTransfer(m_transfer->checkedId()); }

void CWebSettingsDlg::OnBrowseProgram() {
    // The dialog opens at the path now in the field. A cancel returns an empty path and leaves the
    // field alone; a chosen one is stored only by OK.
    const QString path = QFileDialog::getOpenFileName(this, QString(), m_ui->editProgramPath->text());
    if (!path.isEmpty()) m_ui->editProgramPath->setText(path);
}

void CWebSettingsDlg::OnBrowsePages() {
    const QString path = QFileDialog::getExistingDirectory(this, QString(), m_ui->editPageDirectory->text());
    if (!path.isEmpty()) m_ui->editPageDirectory->setText(path);
}

void CWebSettingsDlg::OnOK() {
    CWebSettingsSave::Refusal refusal;
    if (CWebSettingsSave::Save(m_loaded, FieldValues(), refusal,
                               [this](const char* column) { return m_shown.AsLoaded(column); })) {
        // An empty pages folder is the default one.
        m_ui->editPageDirectory->setText(ToQ(CWebSettingsSave::Stored(g_WebSettings).page_directory));
        // Comes after the folder field has been set, so that the filled-in default belongs to the
        // record and is not taken for an edit by the next save.
        RememberShown();
        MessageBox(nullptr, "Web Settings saved successfully.", "Save Successful", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A refusal by the database belongs to no single field, so it is shown at the OK button, and
    // what follows deals only with refused input.
    if (refusal.fromDatabase) {
        VkShowSaveRefusal(refusal.text, true, m_ui->buttonOK);
        // Another user's change: the settings as now stored, to change
        // again.
        if (refusal.stale) OnInitDialog();
        return;
    }
    refusal.text.TrimRight();
    // The pane itself stands for "no field"; the lines below compare with it to choose the
    // balloon's behaviour and the focus.
    QWidget* anchor = this;
    switch (refusal.field) {
    case CWebSettingsSave::UploadDirectory: anchor = m_ui->editUploadDirectory; break;
    case CWebSettingsSave::ExternalProgram: anchor = m_ui->editProgramPath; break;
    case CWebSettingsSave::PageDirectory: anchor = m_ui->editPageDirectory; break;
    case CWebSettingsSave::NoField: break;
    }
    // Both kinds close on a key press and do not fade out. Only a balloon at a field also closes
    // when the mouse moves; one for the whole pane stays until a key is pressed or its 3 seconds
    // are over.
    const CBalloonTip::Options options =
        anchor == this ? CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::NoFadeOut
                       : CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::CloseOnMouseMove |
                             CBalloonTip::NoFadeOut;
    CBalloonTip::Launch(ToQ(refusal.title), ToQ(refusal.text), anchor, CBalloonTip::Error, 3000, options);
    // Puts the user into the refused field to correct it; without such a field the focus stays
    // where it was.
    if (anchor != this) anchor->setFocus();
}
