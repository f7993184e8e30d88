/*
 * Lets the user choose how member numbers are displayed, masked and saved, with a sample that
 * follows each change. Style, mask and SSN changes go into m_options at once, and ShowOptions then
 * shows the whole of it again, as one setting may alter others. The save-mask and new-member
 * checks are read when OK is pressed, just before the options are saved.
 */
#include "part/ui/VkPMemberNumberFormatting.h"

#include <QtWidgets/QButtonGroup>

#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberNumberFormatting.h"

namespace {
using Options = CVkPMemberNumberOptions;

// The sample's look per display style. The odometer and LED faces are
// drawn with colours and a fixed-pitch font.
const char* const kStyleSheets[Options::kStyleCount] = {
    "",
    "",
    "QLineEdit { font-family: monospace; font-weight: bold; color: #f4f4f4; background: #303030; }",
    "QLineEdit { font-family: monospace; font-weight: bold; color: #202020; background: #d8d8d8; }",
    "QLineEdit { font-family: monospace; font-weight: bold; color: #303030; background: #ffffff; }",
    "QLineEdit { font-family: monospace; color: #40ff40; background: #000000; }",
    "QLineEdit { font-family: monospace; font-weight: bold; color: #40ff40; background: #000000; }",
};
}  // namespace

CVkPMemberNumberFormatting::CVkPMemberNumberFormatting(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CVkPMemberNumberFormatting>()) {
    m_ui->setupUi(this);
    m_styles = new QButtonGroup(this);
    // The position in this array becomes the button's id and is the display style itself:
    // radioLed, at 5, chooses style 5 and the sixth entry of kStyleSheets. All three orders must
    // stay the same; the assertion below checks only the count.
    QAbstractButton* const radios[] = {m_ui->radioNormal,        m_ui->radioFormatted,        m_ui->radioOdometer,
                                       m_ui->radioOdometerLight, m_ui->radioOdometerInverted, m_ui->radioLed,
                                       m_ui->radioLedBold};
    static_assert(std::size(radios) == Options::kStyleCount);
    for (int i = 0; i < Options::kStyleCount; ++i) m_styles->addButton(radios[i], i);
    // idClicked, textEdited and clicked come from the user's actions only, so ShowOptions can set
    // the same controls without calling the handlers again.
    connect(m_styles, &QButtonGroup::idClicked, this, &CVkPMemberNumberFormatting::OnVkpDisplayStyleRadio);
    connect(m_ui->editMask, &QLineEdit::textEdited, this, &CVkPMemberNumberFormatting::OnChangeVkpMask);
    connect(m_ui->checkSSN, &QCheckBox::clicked, this, &CVkPMemberNumberFormatting::OnVkpSsnCheck);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkPMemberNumberFormatting::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkPMemberNumberFormatting::reject);

    CString error;
    if (!m_options.Load(error)) AfxMessageBox(error, MB_OK | MB_ICONSTOP);
    ShowOptions();
}

CVkPMemberNumberFormatting::~CVkPMemberNumberFormatting() = default;

// Null for a number that has no radio, which ShowOptions checks for.
QAbstractButton* CVkPMemberNumberFormatting::StyleRadio(int nStyle) const { return m_styles->button(nStyle); }
QLineEdit* CVkPMemberNumberFormatting::MaskEdit() const { return m_ui->editMask; }
QCheckBox* CVkPMemberNumberFormatting::SSNCheck() const { return m_ui->checkSSN; }
CMaskEditCtrl* CVkPMemberNumberFormatting::Sample() const { return m_ui->editSample; }
QCheckBox* CVkPMemberNumberFormatting::SaveMaskCheck() const { return m_ui->checkSaveMask; }
QCheckBox* CVkPMemberNumberFormatting::NewMemberCheck() const { return m_ui->checkNewMember; }

void CVkPMemberNumberFormatting::ShowOptions() {
    if (QAbstractButton* radio = StyleRadio(m_options.m_nDisplayStyle)) radio->setChecked(true);
    // setText moves the cursor to the end. While the user types in the middle of the mask the text
    // already matches, and skipping the call keeps the cursor in place.
    if (m_ui->editMask->text() != ToQ(m_options.m_strMask)) m_ui->editMask->setText(ToQ(m_options.m_strMask));
    m_ui->checkSSN->setChecked(m_options.m_bSSN);
    m_ui->checkSaveMask->setChecked(m_options.m_bSaveMask);
    m_ui->checkNewMember->setChecked(m_options.m_bNewMemberCheck);
    m_ui->editSample->SetDisplayStyle(m_options.m_nDisplayStyle);
    m_ui->editSample->SetMask(ToQ(m_options.m_strMask));
    // The style is used as an index here, so it must lie between 0 and kStyleCount - 1.
    m_ui->editSample->setStyleSheet(kStyleSheets[m_options.m_nDisplayStyle]);
}

void CVkPMemberNumberFormatting::OnVkpDisplayStyleRadio(int nStyle) {
    m_options.ChooseStyle(nStyle);
    ShowOptions();
}

// Runs on each keystroke, so the sample follows the mask as it is typed. If ChangeMask keeps a
// different text, ShowOptions puts that one into the box.
void CVkPMemberNumberFormatting::OnChangeVkpMask() {
    m_options.ChangeMask(ToC(m_ui->editMask->text()));
    ShowOptions();
}

void CVkPMemberNumberFormatting::OnVkpSsnCheck() {
    m_options.SetSSN(m_ui->checkSSN->isChecked());
    ShowOptions();
}

// The dialog closes only after a successful save. After a failure that is not a stale one,
// m_options keeps the user's choices and OK can be pressed again; after a stale one, the options
// loaded replace them.
void CVkPMemberNumberFormatting::OnOK() {
    m_options.m_bSaveMask = m_ui->checkSaveMask->isChecked();
    m_options.m_bNewMemberCheck = m_ui->checkNewMember->isChecked();
    CString error;
    if (!m_options.Save(error)) {
        AfxMessageBox(error, MB_OK);
        // Another user's change: the options as now stored, to change again.
        if (m_options.IsLastErrorStale() && m_options.Load(error)) ShowOptions();
        return;
    }
    accept();
}
