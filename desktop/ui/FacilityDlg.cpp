/*
 * Moves a facility between the controls, the dialog's members and a CFacilityEditor, which does
 * the loading and saving. exec runs OnInitDialog first and opens the window only if that succeeds;
 * OnOK then saves through the same editor. UpdateData is the one path between controls and
 * members, and a save refused as stale leads back through OnInitDialog to show the row afresh.
 */
#include "desktop/ui/FacilityDlg.h"

#include <QtGui/QRegularExpressionValidator>

#include "desktop/ui/EditDialogSupport.h"
#include "desktop/core/FacilityEditor.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_FacilityDlg.h"

CFacilityDlg::CFacilityDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CFacilityDlg>()) {
    m_ui->setupUi(this);
    VkLimitToColumn(m_ui->editName, "facilities", "facility_name");
    VkLimitToColumn(m_ui->editAbbreviation, "facilities", "facility_abbreviation");
    // The pool flag and the lane count are kept, not edited, here.
    m_ui->checkPool->hide();
    m_ui->editLanes->hide();
    // Nine digits at most keep a typed number within int: 999999999 still fits, and an empty box
    // reads as 0 through toInt.
    m_ui->editLanes->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), this));
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CFacilityDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CFacilityDlg::reject);
    connect(m_ui->checkPool, &QCheckBox::clicked, this, &CFacilityDlg::OnSwimmingPool);
}

CFacilityDlg::~CFacilityDlg() = default;

QLineEdit* CFacilityDlg::NameEdit() const { return m_ui->editName; }
QLineEdit* CFacilityDlg::AbbreviationEdit() const { return m_ui->editAbbreviation; }
QCheckBox* CFacilityDlg::PoolCheck() const { return m_ui->checkPool; }
QLineEdit* CFacilityDlg::LanesEdit() const { return m_ui->editLanes; }

// True copies controls to members, false copies members to controls, so members changed in code
// show only after a call with false.
void CFacilityDlg::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_strFacilityName = ToC(m_ui->editName->text());
        m_strFacilityAbbreviation = ToC(m_ui->editAbbreviation->text());
        m_bPool = m_ui->checkPool->isChecked();
        m_nNumberOfLanes = m_ui->editLanes->text().toInt();
    } else {
        m_ui->editName->setText(ToQ(m_strFacilityName));
        m_ui->editAbbreviation->setText(ToQ(m_strFacilityAbbreviation));
        m_ui->checkPool->setChecked(m_bPool);
        m_ui->editLanes->setText(QString::number(m_nNumberOfLanes));
    }
}

bool CFacilityDlg::OnInitDialog() {
    // Replaces the value members with what the controls hold. When the load fails or finds
    // nothing, these are the values written back below.
    UpdateData(true);
    // A new editor on every call, so that a repeated load starts without the row kept by the
    // previous one.
    m_pEditor = std::make_unique<CFacilityEditor>(m_nMode, m_lFacilityID);
    CFacilityEditor& editor = *m_pEditor;
    CFacilityEditor::Values values;
    CString message;
    const CFacilityEditor::LoadResult result = editor.Load(values, message);
    switch (result) {
    case CFacilityEditor::ReadOnly:
        AfxMessageBox(message, MB_OK);
        return false;
    case CFacilityEditor::Failed:
        // The boxes stay empty; the reason is worth telling.
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        break;
    case CFacilityEditor::Loaded:
        m_strFacilityName = values.name;
        m_strFacilityAbbreviation = values.abbreviation;
        m_bPool = values.pool;
        m_nNumberOfLanes = values.lanes;
        break;
    case CFacilityEditor::NotFound:
        break;
    }
    // Set only past the ReadOnly return, so ReadAgain has to test the return value before this
    // flag.
    m_bNotFound = result == CFacilityEditor::NotFound;
    m_ui->editLanes->setEnabled(m_bPool);
    UpdateData(false);
    // Forgotten first because this can be a second load. The controls are remembered only after
    // UpdateData(false) has put the loaded values into them.
    m_shown.Forget();
    if (editor.IsEdit())
        m_shown.Remember({{"facility_name", m_ui->editName},
                          {"facility_abbreviation", m_ui->editAbbreviation},
                          {"pool", m_ui->checkPool},
                          {"number_of_lanes", m_ui->editLanes}});
    m_ui->editName->setFocus();
    return true;
}

int CFacilityDlg::exec() {
    if (!OnInitDialog()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Connected to clicked, which setChecked does not emit, so UpdateData(false) does not run this
// slot; OnInitDialog therefore sets the enabled state itself.
void CFacilityDlg::OnSwimmingPool() {
    UpdateData(true);
    m_ui->editLanes->setEnabled(m_bPool);
}

void CFacilityDlg::OnOK() {
    UpdateData(true);
    // OnOK can be called without OnInitDialog; the editor then starts with no loaded row.
    if (!m_pEditor) m_pEditor = std::make_unique<CFacilityEditor>(m_nMode, m_lFacilityID);
    CFacilityEditor& editor = *m_pEditor;
    editor.SetNewFacilitySupervisor(m_strNewSupervisorName, m_strNewSupervisorEmail);
    // The callback lets the editor ask, column by column, whether a control is still as loaded.
    // The names it passes must match those given to m_shown.Remember.
    CFacilityEditor::Values values{m_strFacilityName, m_strFacilityAbbreviation, m_bPool, m_nNumberOfLanes,
                                   [this](const char* pszColumn) { return m_shown.AsLoaded(pszColumn); }};
    CString error;
    if (editor.Save(values, m_lSavedID, error)) {
        accept();
        return;
    }
    // The reason is shown before any reload, which would overwrite what the user entered.
    VkShowSaveRefusal(error, editor.IsLastErrorFromDatabase(), m_ui->editName);
    // ReadAgain replaces the object that editor refers to, so this has to remain the last use of
    // it.
    if (editor.IsLastErrorStale()) ReadAgain();
}

// A reload that merely fails leaves the dialog open, since OnInitDialog then returns true and
// m_bNotFound is false. m_bRowGone is set before reject so that the opener finds it when exec
// returns.
void CFacilityDlg::ReadAgain() {
    // Deleted, or another product's now: nothing is left to edit here.
    if (!OnInitDialog() || m_bNotFound) {
        m_bRowGone = true;
        reject();
    }
}
