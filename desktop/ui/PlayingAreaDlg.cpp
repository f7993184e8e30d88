/*
 * Edits one playing area through a CPlayingAreaEditor. OnInitDialog makes the editor, loads the
 * row and the parent list, and has m_shown remember what the controls show. OnOK reads the
 * controls back and saves through the same editor, which learns from keepStored which columns the
 * user left alone. A save refused as stale runs OnInitDialog again by way of ReadAgain.
 */
#include "desktop/ui/PlayingAreaDlg.h"

#include "desktop/ui/EditDialogSupport.h"
#include "platform/Notice.h"
#include "desktop/core/PlayingAreaEditor.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_PlayingAreaDlg.h"

CPlayingAreaDlg::CPlayingAreaDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CPlayingAreaDlg>()) {
    m_ui->setupUi(this);
    VkLimitToColumn(m_ui->editName, "playing_areas", "playing_area_name");
    VkLimitToColumn(m_ui->editAbbreviation, "playing_areas", "area_abbreviation");
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CPlayingAreaDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CPlayingAreaDlg::reject);
    connect(m_ui->checkSubArea, &QCheckBox::clicked, this, &CPlayingAreaDlg::OnSubArea);
}

CPlayingAreaDlg::~CPlayingAreaDlg() = default;

QLineEdit* CPlayingAreaDlg::NameEdit() const { return m_ui->editName; }
QLineEdit* CPlayingAreaDlg::AbbreviationEdit() const { return m_ui->editAbbreviation; }
QCheckBox* CPlayingAreaDlg::SubAreaCheck() const { return m_ui->checkSubArea; }
QComboBox* CPlayingAreaDlg::ParentCombo() const { return m_ui->comboParent; }

// True copies the controls into the members, false the members into the controls. m_nParent is a
// list index, so it means something only for the list as filled at that moment.
void CPlayingAreaDlg::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_strPlayingAreaName = ToC(m_ui->editName->text());
        m_strAreaAbbreviation = ToC(m_ui->editAbbreviation->text());
        m_bSubArea = m_ui->checkSubArea->isChecked();
        m_nParent = m_ui->comboParent->currentIndex();
    } else {
        m_ui->editName->setText(ToQ(m_strPlayingAreaName));
        m_ui->editAbbreviation->setText(ToQ(m_strAreaAbbreviation));
        m_ui->checkSubArea->setChecked(m_bSubArea);
        m_ui->comboParent->setCurrentIndex(m_nParent);
    }
}

bool CPlayingAreaDlg::OnInitDialog() {
    // Unless a row is loaded, name, abbreviation and box keep what the controls hold now, because
    // UpdateData(false) below writes the same values back. Values put in these members before exec
    // are replaced here.
    UpdateData(true);
    m_ui->comboParent->setEnabled(false);
    m_ui->comboParent->clear();
    m_pEditor = std::make_unique<CPlayingAreaEditor>(m_nMode, m_lFacilityID, m_lPlayingAreaID);
    CPlayingAreaEditor& editor = *m_pEditor;
    CPlayingAreaEditor::Values values;
    std::vector<CPlayingAreaEditor::Parent> parents;
    CString message;
    const auto result = editor.Load(values, parents, message);
    if (result == CPlayingAreaEditor::ReadOnly) {
        AfxMessageBox(message, MB_OK);
        return false;
    }
    // Unlike ReadOnly, a failed load still lets the dialog open after its message.
    if (result == CPlayingAreaEditor::Failed) AfxMessageBox(message, MB_OK | MB_ICONERROR);
    m_bNotFound = result == CPlayingAreaEditor::NotFound;
    // By name, as read.
    for (const auto& p : parents) m_ui->comboParent->addItem(ToQ(p.name), QVariant::fromValue<qlonglong>(p.id));
    // Adding the first item to an empty combo box selects it, so -1 is needed to show no parent.
    m_nParent = -1;
    if (result == CPlayingAreaEditor::Loaded) {
        m_strPlayingAreaName = values.name;
        m_strAreaAbbreviation = values.abbreviation;
        m_bSubArea = values.subArea;
        if (values.parentID > 0) {
            // findData gives -1 for a stored parent that is not in the list; the list then shows
            // no choice and stays disabled.
            m_nParent = m_ui->comboParent->findData(QVariant::fromValue<qlonglong>(values.parentID));
            m_ui->comboParent->setEnabled(m_nParent >= 0);
        }
    }
    UpdateData(false);
    // A parent counts as changed with the "Sub-Area of:" box.
    m_shown.Forget();
    // Comes after UpdateData(false), so the loaded values are what is remembered. parent_id is
    // listed twice and counts as unchanged only when both controls are: clearing the box alone
    // marks it changed, though the list still shows the same parent.
    if (m_nMode == VK_MODE_EDIT)
        m_shown.Remember({{"playing_area_name", m_ui->editName},
                          {"area_abbreviation", m_ui->editAbbreviation},
                          {"sub_area", m_ui->checkSubArea},
                          {"parent_id", m_ui->checkSubArea},
                          {"parent_id", m_ui->comboParent}});
    m_ui->editName->setFocus();
    return true;
}

int CPlayingAreaDlg::exec() {
    if (!OnInitDialog()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CPlayingAreaDlg::OnSubArea() {
    UpdateData(true);
    // The choice stays when the list is disabled; a clear box saves none.
    m_ui->comboParent->setEnabled(m_bSubArea);
}

void CPlayingAreaDlg::OnOK() {
    UpdateData(true);
    CPlayingAreaEditor::Values values;
    values.name = m_strPlayingAreaName;
    values.abbreviation = m_strAreaAbbreviation;
    values.subArea = m_bSubArea;
    // Reads the controls when the editor calls it, so they must not be altered between UpdateData
    // and Save.
    values.keepStored = [this](const char* pszColumn) { return m_shown.AsLoaded(pszColumn); };
    // The item's data is the area id; m_nParent is only its position in the list.
    if (m_nParent >= 0) values.parentID = static_cast<long>(m_ui->comboParent->itemData(m_nParent).toLongLong());
    // Covers OK without a prior OnInitDialog; this editor has no loaded row.
    if (!m_pEditor) m_pEditor = std::make_unique<CPlayingAreaEditor>(m_nMode, m_lFacilityID, m_lPlayingAreaID);
    CPlayingAreaEditor& editor = *m_pEditor;
    CString error;
    if (editor.Save(values, m_lSavedID, error)) {
        accept();
        return;
    }
    VkShowSaveRefusal(error, editor.IsLastErrorFromDatabase(), m_ui->editName);
    // A stale row is read again over what the user typed, so the next OK starts from the row as
    // stored now.
    if (editor.IsLastErrorStale()) ReadAgain();
}

void CPlayingAreaDlg::ReadAgain() {
    // Deleted, or another product's now: nothing is left to edit here.
    if (!OnInitDialog() || m_bNotFound) {
        // Set before reject ends the modal loop, since the opener asks RowGone after exec returns.
        m_bRowGone = true;
        reject();
    }
}
