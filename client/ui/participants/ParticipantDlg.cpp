/*
 * Runs the add and edit form for one participant. The caller sets the mode and the person's id or
 * a preset ID number, then exec has InitDialog load the stored row through m_editor and copy it
 * into this dialog's fields and the page's, from which the controls are filled. In edit mode the
 * filled controls are then recorded in m_shown, which OnOK lets the editor ask about column by
 * column. OnOK gathers the controls into one CParticipantValues, the page adding its share, and
 * closes the dialog only after a successful save or when the row is gone.
 */
#include "client/ui/participants/ParticipantDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "uikit/BalloonTip.h"
#include "client/core/shell/ClientState.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "client/ui/participants/ParticipantPersonalInfoPage.h"
#include "desktop/ui/EditDialogSupport.h"
#include "desktop/ui/VkUHoldListPage.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_ParticipantDlg.h"

CParticipantDlg::CParticipantDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CParticipantDlg>()) {
    m_ui->setupUi(this);
    // Stands only until InitDialog puts in the mask from the loaded options.
    m_ui->editMemberID->SetMask("###-##-####");
    // Made here rather than in InitDialog, because InitDialog writes the stored values into the
    // page's fields before the page becomes a tab.
    m_pPersonalInfo = new CParticipantPersonalInfoPage(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CParticipantDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CParticipantDlg::reject);
    connect(m_ui->buttonEditID, &QPushButton::clicked, this, &CParticipantDlg::OnEditID);
}

CParticipantDlg::~CParticipantDlg() = default;

CMaskEditCtrl* CParticipantDlg::MemberIDEdit() const { return m_ui->editMemberID; }
QPushButton* CParticipantDlg::EditIDButton() const { return m_ui->buttonEditID; }
QCheckBox* CParticipantDlg::EligibleCheck() const { return m_ui->checkEligible; }
QLineEdit* CParticipantDlg::LastNameEdit() const { return m_ui->editLastName; }
QLineEdit* CParticipantDlg::FirstNameEdit() const { return m_ui->editFirstName; }
QLineEdit* CParticipantDlg::MIEdit() const { return m_ui->editMI; }
QPlainTextEdit* CParticipantDlg::CommentsEdit() const { return m_ui->editComments; }
QTabWidget* CParticipantDlg::Sheet() const { return m_ui->sheet; }

int CParticipantDlg::exec() {
    // The controls are filled once per dialog object: a second exec shows them as they were left,
    // and fields set in between are not read again.
    if (!m_bInitialised) InitDialog();
    return QDialog::exec();
}

void CParticipantDlg::SetPresetID() {
    // The preset number is taken as mask-formatted text when the options save IDs with their mask,
    // otherwise as the bare value. The mask must already be set on the box.
    if (m_options.bSaveMask) m_ui->editMemberID->SetFormattedText(ToQ(m_strPresetIDNumber));
    else m_ui->editMemberID->SetUnformattedValue(ToQ(m_strPresetIDNumber));
}

void CParticipantDlg::InitDialog() {
    m_bInitialised = true;
    m_options = CMemberIDOptions::Load();
    CMaskEditCtrl* id = m_ui->editMemberID;
    id->SetDisplayStyle(m_options.nDisplayStyle);
    // Has to come before any ID is put in the box: the stored ID is formatted with the mask read
    // back from this control, and SetPresetID relies on it too.
    id->SetMask(ToQ(m_options.strMask));
    // Without the right the box is only disabled. It still shows the flag, and OnOK still reads
    // it, so the loaded value (or true for a new person) is what gets passed on.
    if (!g_CurrentRights.GetChangeEligibility()) m_ui->checkEligible->setEnabled(false);
    m_bEligible = true;
    m_pPersonalInfo->m_nMode = m_nMode;

    if (m_nMode == VK_MODE_EDIT) {
        if (m_editor.Load(m_lParticipantID)) {
            const CParticipant& p = m_editor.Stored();
            id->SetFormattedText(ToQ(p.GetMaskedMemberID(ToC(id->Mask()))));
            m_strLastName = p.GetLastName();
            m_strMI = p.GetMI();
            m_strFirstName = p.GetFirstName();
            m_strComments = p.GetComments();
            m_bEligible = p.GetQBActive();
            CParticipantPersonalInfoPage* page = m_pPersonalInfo;
            page->m_lCategoryID = p.GetCategoryID();
            page->m_strAddress1 = p.GetAddressLine1();
            page->m_strAddress2 = p.GetAddressLine2();
            page->m_strCity = p.GetCity();
            page->m_strState = p.GetState();
            page->m_strZip = p.GetZip();
            page->m_strPhone = p.GetPhone();
            page->m_strEmail = p.GetEmail();
            page->m_nGender = p.GetGender();
        } else {
            MessageBox(this, CParticipantEditor::NotFoundMessage(m_strPresetIDNumber),
                       CParticipantEditor::kNotFoundCaption, MB_OK | MB_ICONEXCLAMATION);
            // The dialog carries on as an add. The page got its mode above, before the load, so it
            // has to be switched as well, or InitPage would fill its controls as for an edit.
            m_nMode = VK_MODE_NEW;
            m_pPersonalInfo->m_nMode = VK_MODE_NEW;
            SetPresetID();
        }
        // The ID is locked in edit mode and after a failed load alike; OnEditID unlocks it.
        id->setEnabled(false);
    } else if (!m_strPresetIDNumber.IsEmpty()) {
        SetPresetID();
        id->setEnabled(false);
    }

    // Takes out whatever tabs the form came with; QTabWidget::clear does not delete the page
    // widgets themselves.
    m_ui->sheet->clear();
    m_ui->sheet->addTab(m_pPersonalInfo, "Personal Info");
    // Must follow the load above, since InitPage copies the page's fields into its controls.
    m_pPersonalInfo->InitPage();
    // Tested again because a failed load has turned the mode to add by now; holds need a person
    // who exists.
    if (m_nMode == VK_MODE_EDIT) {
        m_pHolds = new CVkUHoldListPage(this);
        m_pHolds->SetParameters(CParticipantEditor::kProductCode, m_lParticipantID, ToC(id->UnformattedValue()),
                                CParticipantEditor::HoldsName(m_strLastName, m_strFirstName, m_strMI));
        m_ui->sheet->addTab(m_pHolds, "Holds/Suspensions");
    }

    m_ui->editLastName->setText(ToQ(m_strLastName));
    m_ui->editFirstName->setText(ToQ(m_strFirstName));
    m_ui->editMI->setText(ToQ(m_strMI));
    m_ui->editComments->setPlainText(ToQ(m_strComments));
    m_ui->checkEligible->setChecked(m_bEligible);
    // In add mode nothing is remembered after this, as there are no stored values to compare with.
    m_shown.Forget();
    if (m_nMode == VK_MODE_EDIT) {
        std::vector<CShownAtLoad::Control> controls = {{"last_name", m_ui->editLastName},
                                                       {"first_name", m_ui->editFirstName},
                                                       {"mi", m_ui->editMI},
                                                       {"comments", m_ui->editComments},
                                                       {"qb_active", m_ui->checkEligible}};
        for (const auto& control : m_pPersonalInfo->ShownControls()) controls.push_back(control);
        // Comes last, once this dialog's and the page's controls are all filled; taken earlier, it
        // would record blank boxes as the loaded state.
        m_shown.Remember(controls);
    }
}

void CParticipantDlg::OnEditID() {
    CMaskEditCtrl* id = m_ui->editMemberID;
    // The old number is cleared, so it has to be typed anew. Enabling the box also makes OnOK read
    // it in edit mode, even if it is left empty. It is enabled before the focus call because a
    // disabled widget cannot take the focus.
    id->SetUnformattedValue(QString());
    id->setEnabled(true);
    id->setFocus();
    id->setCursorPosition(0);
}

void CParticipantDlg::OnOK() {
    CParticipantValues values;
    CMaskEditCtrl* id = m_ui->editMemberID;
    // A box still locked in edit mode means the ID was not touched, so values.memberID is left
    // unset. In add mode a locked preset number is read all the same.
    if (!(m_nMode == VK_MODE_EDIT && !id->isEnabled()))
        values.memberID = m_options.TakeID(ToC(id->FormattedText()), ToC(id->UnformattedValue()));
    values.lastName = ToC(m_ui->editLastName->text());
    values.mi = ToC(m_ui->editMI->text());
    values.firstName = ToC(m_ui->editFirstName->text());
    values.eligible = m_ui->checkEligible->isChecked();
    values.comments = ToC(m_ui->editComments->toPlainText());
    m_ui->sheet->setCurrentWidget(m_pPersonalInfo);
    m_pPersonalInfo->TakeValues(values);
    // The column names asked for here must be those given to Remember in InitDialog and by the
    // page's ShownControls.
    values.keepStored = [this](const char* pszColumn) { return m_shown.AsLoaded(pszColumn); };

    // Save works on a copy, so m_lParticipantID changes only after success, when an add brings
    // back the new id.
    long lID = m_lParticipantID;
    CString error;
    if (!m_editor.Save(m_nMode, values, lID, error)) {
        if (m_editor.IsLastErrorFromDatabase()) {
            VkShowSaveRefusal(error, true, m_ui->editLastName);
            // Nothing is left to edit.
            if (m_editor.IsLastErrorRowGone()) {
                // Set before reject, so the caller finds it when exec returns.
                m_bRowGone = true;
                reject();
            }
            return;
        }
        QString text = ToQ(error).replace("\r\n", "\n").trimmed();
        CBalloonTip::Launch("Validation Errors", text, m_ui->editLastName, CBalloonTip::Error, 3000);
        m_ui->editLastName->setFocus();
        return;
    }
    // The public fields are brought up to date before accept, ready for the caller to read.
    m_lParticipantID = lID;
    m_strLastName = values.lastName;
    m_strFirstName = values.firstName;
    m_strMI = values.mi;
    m_strComments = values.comments;
    m_bEligible = values.eligible;
    accept();
}
