/*
 * Adds or edits one spreadsheet control through a name, a kind, a template file and a grid of
 * cells. The kind decides both the grid's rows and the files offered, so it must be set before
 * either is built. On OK the cells are checked, a row is built from the controls and
 * CExcelControlEditor saves it, comparing it with the control as loaded. A save refused because
 * the stored control changed meanwhile loads it again into the same dialog.
 */
#include "server/ui/reports/ExcelControlDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <cstring>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "desktop/ui/EditDialogSupport.h"
#include "server/core/reports/ExcelControlEditor.h"
#include "server/core/shell/ServerState.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_ExcelControlDlg.h"

CExcelControlDlg::CExcelControlDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CExcelControlDlg>()) {
    m_ui->setupUi(this);
    CDataGridCtrl* grid = m_ui->gridCells;
    grid->AddColumn("Control ID");
    grid->AddColumn("Cell");
    // The first column holds the cell labels, which the user may not edit; the values are in
    // column 1.
    grid->SetColumnLocked(0, true);
    grid->SetColumnWidth(0, 150);
    grid->SetColumnWidth(1, 110);
    VkLimitToColumn(m_ui->editName, "qb_excel_controls", "control_name");
    // The clicked signal comes from the user only: setChecked does not emit it, so OnInitDialog
    // can set the kind without starting OnKindClicked.
    connect(m_ui->radioGameSheet, &QRadioButton::clicked, this, &CExcelControlDlg::OnKindClicked);
    connect(m_ui->radioScoreCard, &QRadioButton::clicked, this, &CExcelControlDlg::OnKindClicked);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CExcelControlDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CExcelControlDlg::~CExcelControlDlg() = default;

QLineEdit* CExcelControlDlg::NameEdit() const { return m_ui->editName; }
QComboBox* CExcelControlDlg::FileCombo() const { return m_ui->comboFile; }
QRadioButton* CExcelControlDlg::GameSheetRadio() const { return m_ui->radioGameSheet; }
QRadioButton* CExcelControlDlg::ScoreCardRadio() const { return m_ui->radioScoreCard; }
CDataGridCtrl* CExcelControlDlg::Grid() const { return m_ui->gridCells; }
QPushButton* CExcelControlDlg::OKButton() const { return m_ui->buttonOK; }

// Anything but a checked score card button counts as a game sheet.
int CExcelControlDlg::Kind() const {
    return m_ui->radioScoreCard->isChecked() ? CExcelControlEditor::kScoreCard : CExcelControlEditor::kGameSheet;
}

void CExcelControlDlg::showEvent(QShowEvent* event) {
    // An earlier direct call to OnInitDialog counts too, so showing the dialog, even repeatedly,
    // does not overwrite what it holds.
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CExcelControlDlg::OnInitDialog() {
    m_bInitialised = true;
    setWindowTitle("Add New Control");
    m_ui->radioGameSheet->setChecked(true);
    CString fileToSelect;
    CQBExcelControl row;
    const bool edit = m_nMode == 1 && CExcelControlEditor::Load(m_nControlID, row);
    // ReadAgain runs this method a second time, so the previous copy must not survive. It stays
    // empty when adding.
    m_loaded.reset();
    if (edit) {
        m_loaded = row;
        m_ui->editName->setText(ToQ(row.GetControlName()));
        setWindowTitle(ToQ("Edit " + row.GetControlName()));
        (row.GetControlType() == CExcelControlEditor::kScoreCard ? m_ui->radioScoreCard : m_ui->radioGameSheet)
            ->setChecked(true);
        fileToSelect = row.GetFileName();
    }
    // Comes after the radio buttons are set, because the rows depend on the kind, and before the
    // stored values, which need rows to go into.
    SetupGrid();
    if (edit) {
        const auto cells = CExcelControlEditor::GridOf(row, Kind());
        // Values are placed by position, so GridOf must list the cells in the same order as
        // EmptyGrid.
        for (int i = 0; i < int(cells.size()); ++i) m_ui->gridCells->SetCellValue(i, 1, ToQ(cells[i].value));
    }
    ListTemplateFiles();
    if (!fileToSelect.IsEmpty()) {
        // The first entry that begins with the stored name, case ignored.
        for (int i = 0; i < m_ui->comboFile->count(); ++i)
            if (m_ui->comboFile->itemText(i).startsWith(ToQ(fileToSelect), Qt::CaseInsensitive)) {
                m_ui->comboFile->setCurrentIndex(i);
                break;
            }
    }
    // Done last, when name, kind, cells and file all show the loaded control; remembering earlier
    // would record half-filled controls.
    m_shown.Forget();
    if (edit) RememberShown();
}

void CExcelControlDlg::RememberShown() {
    // Every column but the name goes with the kind: another kind writes
    // the file and the whole row anew.
    std::vector<CShownAtLoad::Control> controls = {{"control_name", m_ui->editName}};
    for (const auto& column : CQBExcelControl::Columns())
        if (std::strcmp(column.name, "id") != 0 && std::strcmp(column.name, "control_name") != 0) {
            // Both buttons are tied to the column, so a change of kind in either direction touches
            // it.
            controls.push_back({column.name, m_ui->radioGameSheet});
            controls.push_back({column.name, m_ui->radioScoreCard});
        }
    // The file depends on its own list as well as on the kind.
    controls.push_back({"file_name", m_ui->comboFile});
    std::vector<CShownAtLoad::Shows> cells;
    const std::vector<const char*> columns = CExcelControlEditor::GridColumns(Kind());
    for (int i = 0; i < int(columns.size()); ++i)
        cells.push_back({columns[size_t(i)], [grid = m_ui->gridCells, i] {
                             // Runs later, when another kind may have left fewer rows, hence the
                             // check of the row count.
                             return i < grid->RowCount() ? grid->CellText(i, 1) : QString();
                         }});
    m_shown.Remember(controls, cells);
}

void CExcelControlDlg::SetupGrid() {
    CDataGridCtrl* grid = m_ui->gridCells;
    // Values typed so far are dropped, since the rows are built anew for the current kind.
    grid->RemoveAllRows();
    for (const CExcelControlCell& cell : CExcelControlEditor::EmptyGrid(Kind())) {
        const int row = grid->AppendRow({ToQ(cell.label), ToQ(cell.value)});
        grid->SetCellBackColor(row, 0, QColor(192, 192, 192));
    }
}

void CExcelControlDlg::ListTemplateFiles() {
    m_ui->comboFile->clear();
    for (const CString& name : CExcelControlEditor::ListTemplateFiles(g_strProgramFolder, Kind()))
        m_ui->comboFile->addItem(ToQ(name));
    // Qt would leave the first file selected; clearing it means that a file counts only when it
    // was chosen or matched to the stored name.
    m_ui->comboFile->setCurrentIndex(-1);
}

// Both parts belong to the kind, so the chosen file and the entered values do not carry over to
// the other one.
void CExcelControlDlg::OnKindClicked() {
    ListTemplateFiles();
    SetupGrid();
}

void CExcelControlDlg::OnOK() {
    CDataGridCtrl* grid = m_ui->gridCells;
    // A value still being typed counts.
    grid->FinishEdit();
    std::vector<CExcelControlCell> cells;
    for (int i = 0; i < grid->RowCount(); ++i)
        cells.push_back({ToC(grid->CellText(i, 0)), ToC(grid->CellText(i, 1))});
    // CheckCells reports the refused row here, and the grid then selects that row's value.
    int bad = -1;
    CString refused = CExcelControlEditor::CheckCells(Kind(), cells, bad);
    if (!refused.IsEmpty()) {
        refused.TrimRight();
        grid->SelectCell(bad, 1);
        CBalloonTip::Launch("Validation Errors", ToQ(refused), grid, CBalloonTip::Error, 3000,
                            CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::NoFadeOut);
        grid->setFocus();
        return;
    }
    const CString file = m_ui->comboFile->currentIndex() >= 0 ? ToC(m_ui->comboFile->currentText()) : CString();
    // The id -1 stands for a control not yet stored; editing passes the id that was loaded.
    CQBExcelControl row = CExcelControlEditor::BuildRow(m_nMode == 1 ? m_nControlID : -1,
                                                        ToC(m_ui->editName->text()), Kind(), file, cells);
    CString error;
    bool fromDatabase = false, stale = false;
    // The callback tells the save, column by column, whether the controls still show what was
    // loaded.
    if (CExcelControlEditor::Save(
            row, m_loaded, error, &fromDatabase,
            [this](const char* pszColumn) { return m_shown.AsLoaded(pszColumn); }, &stale)) {
        // Taken before closing, so the caller can read the id of the saved row from m_nControlID.
        m_nControlID = row.GetID();
        accept();
        return;
    }
    if (fromDatabase) {
        VkShowSaveRefusal(error, true, m_ui->editName);
        // The refusal is shown before ReadAgain, which may replace the contents or close the
        // dialog.
        if (stale) ReadAgain();
        return;
    }
    error.TrimRight();
    CBalloonTip::Launch("Validation Errors", ToQ(error), m_ui->editName, CBalloonTip::Error, 3000,
                        CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::NoFadeOut);
    m_ui->editName->setFocus();
}

void CExcelControlDlg::ReadAgain() {
    CQBExcelControl row;
    // Deleted: nothing is left to edit.
    if (!CExcelControlEditor::Load(m_nControlID, row)) {
        // Set before reject, so that RowGone already answers true when the modal call returns.
        m_bRowGone = true;
        reject();
        return;
    }
    // The cell selected stays selected while the kind keeps its cells.
    const auto kind = Kind();
    const int selected = m_ui->gridCells->SelectedRow();
    // Replaces the user's entries with the stored values. The kind and selected row were noted
    // beforehand because this call rebuilds the grid and may change the kind, after which the same
    // row number could mean another cell.
    OnInitDialog();
    if (selected >= 0 && Kind() == kind) m_ui->gridCells->SelectRow(selected);
}
