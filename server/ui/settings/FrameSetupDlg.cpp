/*
 * Edits the logos, links, colours and message of the site's frames, with CFrameSetup doing the
 * reading, checking and writing. Loading puts the stored values into m_loaded, then into the
 * fields, and then records in m_shown what the fields show. A save passes m_loaded, the present
 * field values and AsLoaded, which tells for each column whether the user left it alone. The three
 * have to stay in step, so a load, a cancel and a save that failed as stale go through
 * OnInitDialog, and a successful save renews m_shown.
 */
#include "server/ui/settings/FrameSetupDlg.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPlainTextEdit>

#include <cstring>

#include "uikit/BalloonTip.h"
#include "desktop/ui/EditDialogSupport.h"
#include "server/core/settings/FrameSetup.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/WebColorSettingsDlg.h"
#include "ui_FrameSetupDlg.h"

namespace {

// The colours of the pane: the member they edit, its column and whether
// the picker starts at black (else white) for a text that is no colour.
const struct {
    // A row's index is the field number used throughout the pane: the edits and buttons in the
    // constructor must stand in this same order, or a button would change another column's colour.
    // Index 1, for example, is banner_font with its edit and button.
    CString CQBWebSettingMain::*member;
    const char* column;
    bool blackDefault;
} s_colours[CFrameSetupDlg::kColourCount] = {
    {&CQBWebSettingMain::banner_background, "banner_background", false},
    {&CQBWebSettingMain::banner_font, "banner_font", true},
    {&CQBWebSettingMain::content_background, "content_background", false},
    {&CQBWebSettingMain::content_font, "content_font", true},
    {&CQBWebSettingMain::content_hyperlink, "content_hyperlink", false},
};

}  // namespace

CString ChooseWebLogo(const CString& strCurrent, const CString& strOther, const std::function<QString()>& pick) {
    const QString path = pick();
    // A cancelled dialog ends here, before CFrameSetup::ChooseLogo can put any file in place.
    if (path.isEmpty()) return strCurrent;
    CString name, error;
    if (CFrameSetup::ChooseLogo(strCurrent, strOther, ToC(path), name, error)) return name;
    AfxMessageBox(error, MB_OK | MB_ICONSTOP);
    return strCurrent;
}

CFrameSetupDlg::CFrameSetupDlg(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::CFrameSetupDlg>()) {
    m_ui->setupUi(this);
    m_pickLogoFile = [this] { return QFileDialog::getOpenFileName(this); };
    VkLimitToColumn(m_ui->editFirstLogo, "qb_web_setting_mains", "first_logo");
    VkLimitToColumn(m_ui->editHyperlinkOne, "qb_web_setting_mains", "hyperlink_one");
    VkLimitToColumn(m_ui->editSecondLogo, "qb_web_setting_mains", "second_logo");
    VkLimitToColumn(m_ui->editHyperlinkTwo, "qb_web_setting_mains", "hyperlink_two");
    QLineEdit* edits[] = {m_ui->editBannerBackground, m_ui->editBannerFont, m_ui->editContentBackground,
                          m_ui->editContentFont, m_ui->editContentHyperlink};
    QPushButton* buttons[] = {m_ui->buttonBannerBackground, m_ui->buttonBannerFont, m_ui->buttonContentBackground,
                              m_ui->buttonContentFont, m_ui->buttonContentHyperlink};
    // Ties both arrays to the size of s_colours, so a colour added in one place alone does not
    // compile.
    static_assert(std::size(edits) == kColourCount && std::size(buttons) == kColourCount);
    for (int i = 0; i < kColourCount; ++i) {
        m_colours[i] = edits[i];
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { OnChooseColour(i); });
    }
    connect(m_ui->buttonFirstLogo, &QPushButton::clicked, this, [this] { OnChooseLogo(0); });
    connect(m_ui->buttonSecondLogo, &QPushButton::clicked, this, [this] { OnChooseLogo(1); });
    connect(m_ui->buttonPreview, &QPushButton::clicked, this, &CFrameSetupDlg::OnPreview);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CFrameSetupDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CFrameSetupDlg::OnCancel);
    OnInitDialog();
}

CFrameSetupDlg::~CFrameSetupDlg() = default;

QLineEdit* CFrameSetupDlg::FirstLogoEdit() const { return m_ui->editFirstLogo; }
QLineEdit* CFrameSetupDlg::SecondLogoEdit() const { return m_ui->editSecondLogo; }
QLineEdit* CFrameSetupDlg::HyperlinkOneEdit() const { return m_ui->editHyperlinkOne; }
QLineEdit* CFrameSetupDlg::HyperlinkTwoEdit() const { return m_ui->editHyperlinkTwo; }
// nField runs from 0 to kColourCount - 1 and is used as an index without a check.
QLineEdit* CFrameSetupDlg::ColourEdit(int nField) const { return m_colours[nField]; }
QPlainTextEdit* CFrameSetupDlg::MessageEdit() const { return m_ui->editMessage; }
QPushButton* CFrameSetupDlg::FirstLogoButton() const { return m_ui->buttonFirstLogo; }
QPushButton* CFrameSetupDlg::SecondLogoButton() const { return m_ui->buttonSecondLogo; }
QPushButton* CFrameSetupDlg::PreviewButton() const { return m_ui->buttonPreview; }
QPushButton* CFrameSetupDlg::OKButton() const { return m_ui->buttonOK; }
QPushButton* CFrameSetupDlg::CancelButton() const { return m_ui->buttonCancel; }

void CFrameSetupDlg::ShowValues(const CQBWebSettingsValue& v) {
    m_ui->editFirstLogo->setText(ToQ(v.first_logo));
    m_ui->editHyperlinkOne->setText(ToQ(v.hyperlink_one));
    m_ui->editSecondLogo->setText(ToQ(v.second_logo));
    m_ui->editHyperlinkTwo->setText(ToQ(v.hyperlink_two));
    for (int i = 0; i < kColourCount; ++i) m_colours[i]->setText(ToQ(v.*s_colours[i].member));
    m_ui->editMessage->setPlainText(ToQ(v.message));
}

CQBWebSettingsValue CFrameSetupDlg::FieldValues() const {
    // Starts from a copy of g_WebSettings, so settings this pane has no field for keep their
    // values and g_WebSettings itself is not changed by a preview. Blanks around the one-line
    // texts are dropped; the message is taken exactly as typed.
    CQBWebSettingsValue v = g_WebSettings;
    v.first_logo = ToC(m_ui->editFirstLogo->text().trimmed());
    v.hyperlink_one = ToC(m_ui->editHyperlinkOne->text().trimmed());
    v.second_logo = ToC(m_ui->editSecondLogo->text().trimmed());
    v.hyperlink_two = ToC(m_ui->editHyperlinkTwo->text().trimmed());
    for (int i = 0; i < kColourCount; ++i) v.*s_colours[i].member = ToC(m_colours[i]->text().trimmed());
    v.message = ToC(m_ui->editMessage->toPlainText());
    return v;
}

// The names given here are the keys AsLoaded looks up later, so a new field needs its column in
// this list as well as in ShowValues and FieldValues.
void CFrameSetupDlg::RememberShown() {
    std::vector<CShownAtLoad::Control> controls = {
        {"first_logo", m_ui->editFirstLogo},     {"hyperlink_one", m_ui->editHyperlinkOne},
        {"second_logo", m_ui->editSecondLogo},   {"hyperlink_two", m_ui->editHyperlinkTwo},
        {"message", m_ui->editMessage}};
    for (int i = 0; i < kColourCount; ++i) controls.push_back({s_colours[i].column, m_colours[i]});
    m_shown.Remember(controls);
}

// An edited field is never as loaded. An untouched colour field still counts as changed when
// m_loaded holds a text VkIsColourValue rejects, so that the trimmed text from FieldValues is
// written instead. Columns that are not in s_colours depend on the shown text alone.
bool CFrameSetupDlg::AsLoaded(const char* pszColumn) const {
    if (!m_shown.AsLoaded(pszColumn)) return false;
    // The names are compared by content, since the same column name may come from a different
    // literal with another address.
    for (const auto& colour : s_colours)
        if (std::strcmp(colour.column, pszColumn) == 0) return VkIsColourValue(m_loaded.*colour.member);
    return true;
}

void CFrameSetupDlg::OnInitDialog() {
    m_loaded = CFrameSetup::Read();
    ShowValues(m_loaded);
    // Has to follow ShowValues: taken earlier, the record would hold the previous texts and
    // untouched fields would look edited.
    RememberShown();
}

void CFrameSetupDlg::OnCancel() { OnInitDialog(); }

void CFrameSetupDlg::OnChooseColour(int nField) {
    // The picker's result replaces the text in any case. The second argument is 1 for a start at
    // black and 0 for white, so banner_font passes 1 and banner_background 0.
    m_colours[nField]->setText(
        ToQ(ChooseWebColor(ToC(m_colours[nField]->text()), s_colours[nField].blackDefault ? 1 : 0, this)));
}

// The other logo's name goes along so that CFrameSetup::ChooseLogo can take it into account. On a
// cancel the field gets its own text back, without blanks around it.
void CFrameSetupDlg::OnChooseLogo(int nLogo) {
    QLineEdit* edit = nLogo == 0 ? m_ui->editFirstLogo : m_ui->editSecondLogo;
    QLineEdit* other = nLogo == 0 ? m_ui->editSecondLogo : m_ui->editFirstLogo;
    edit->setText(ToQ(ChooseWebLogo(ToC(edit->text().trimmed()), ToC(other->text().trimmed()), m_pickLogoFile)));
}

void CFrameSetupDlg::OnPreview() {
    // Uses the fields as they stand, saved or not.
    CFrameSetup::WritePreview(CFrameSetup::PreviewFolder(), FieldValues());
    emit previewWritten();
}

void CFrameSetupDlg::OnOK() {
    CString error;
    bool fromDatabase = false, stale = false;
    if (CFrameSetup::Save(m_loaded, FieldValues(), error, &fromDatabase, &stale,
                          [this](const char* column) { return AsLoaded(column); })) {
        // The fields now show what is stored. Without this, a field edited before this save would
        // still count as changed in the next one.
        RememberShown();
        MessageBox(nullptr, "Page Settings saved successfully.", "Save Successful", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A refusal by the database goes through VkShowSaveRefusal at the OK button; one from the
    // checks before it appears below as a balloon on the pane for 3 seconds, and the fields keep
    // what was typed.
    if (fromDatabase) {
        VkShowSaveRefusal(error, true, m_ui->buttonOK);
        // Another user's change: the settings as now stored, to change
        // again.
        if (stale) OnInitDialog();
        return;
    }
    error.TrimRight();
    CBalloonTip::Launch("Errors updating Page Settings.", ToQ(error), this, CBalloonTip::Error, 3000);
}
