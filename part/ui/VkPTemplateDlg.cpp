/*
 * Lets the user edit one data template in a modal dialog, moving values between the controls and a
 * CDataTemplateEditor that loads, checks and saves them. On opening, the editor loads the
 * template, UpdateData(false) and ShowRows put it on screen, and m_shown remembers what the
 * controls then show. On saving, UpdateData(true) and ReadRows take the controls back into the
 * editor, which is also told what changed since that load. Grid edits go the same way round: into
 * the editor's rows, through its rules, and back to the grid. A field has the same index in the
 * grid, in the editor's rows and in the layout columns, so rows must not be sorted or removed
 * singly.
 */
#include "part/ui/VkPTemplateDlg.h"

#include <QtCore/QStringList>
#include <QtGui/QRegularExpressionValidator>

#include <algorithm>
#include <vector>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "desktop/ui/EditDialogSupport.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPTemplateDlg.h"

namespace {

// Set explicitly on unlocked cells, so a cell that was silver turns white again once the editor
// unlocks it.
const QColor kWhite(255, 255, 255);

}  // namespace

// Builds the controls before it connects them: adding the first item to an empty combo box already
// selects it, and that change must not reach the handlers yet.
CVkPTemplateDlg::CVkPTemplateDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CVkPTemplateDlg>()) {
    m_ui->setupUi(this);
    VkLimitToColumn(m_ui->editName, "data_templates", "data_template_name");
    m_ui->comboType->addItem(CDataTemplateEditor::kMemberType);
    // Nine digits at most keep the number at or below 999999999, which fits a 32-bit long, so
    // toLong in UpdateData cannot overflow on typed input. An empty box is allowed and reads as 0.
    m_ui->editRecordLength->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), this));

    CDataGridCtrl* grid = m_ui->gridFields;
    // Headings and widths are matched to the editor's Col values by position. A new column needs
    // an entry in both arrays at its place, or the loop up to ColCount reads past their end.
    const char* const headings[] = {"Field Name", "Start Column", "Length", "Format", "Default Value", "All"};
    const int widths[] = {180, 95, 60, 130, 170, 40};
    for (int c = 0; c < CDataTemplateEditor::ColCount; ++c) {
        grid->AddColumn(headings[c]);
        grid->SetColumnWidth(c, widths[c]);
    }
    grid->SetColumnKind(CDataTemplateEditor::ColFormat, CDataGridCtrl::ColumnKind::List);
    grid->SetColumnKind(CDataTemplateEditor::ColAll, CDataGridCtrl::ColumnKind::Tick);

    connect(m_ui->buttonSave, &QPushButton::clicked, this, &CVkPTemplateDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkPTemplateDlg::reject);
    // This signal also fires when code changes the selection, while the clicked signals below fire
    // on the user's click but not on setChecked. That is why ReadTemplate calls the show and
    // enable steps itself after filling the controls.
    connect(m_ui->comboType, &QComboBox::currentIndexChanged, this, &CVkPTemplateDlg::OnVkpTypeRadio);
    connect(m_ui->radioImport, &QRadioButton::clicked, this, &CVkPTemplateDlg::OnVkpTypeRadio);
    connect(m_ui->radioExport, &QRadioButton::clicked, this, &CVkPTemplateDlg::OnVkpExportRadio);
    connect(m_ui->checkDelimited, &QCheckBox::clicked, this, &CVkPTemplateDlg::OnVkpDelimitedCheck);
    connect(m_ui->checkCategory, &QCheckBox::clicked, this, &CVkPTemplateDlg::OnVkpCategoryCheck);
    connect(grid, &CDataGridCtrl::beforeEdit, this, &CVkPTemplateDlg::OnBeforeBeginEditVkpFieldTable);
    connect(grid, &CDataGridCtrl::cellChanged, this, &CVkPTemplateDlg::OnChangeVkpFieldTable);
}

// The child widgets are destroyed by the QWidget base, after m_editor and m_ui are gone. Stopping
// the grid's reports here, while everything still exists, keeps a late one from reaching handlers
// that use those members.
CVkPTemplateDlg::~CVkPTemplateDlg() { CDataGridCtrl::StopReportsWithin(this); }

QLineEdit* CVkPTemplateDlg::NameEdit() const { return m_ui->editName; }
QComboBox* CVkPTemplateDlg::TypeCombo() const { return m_ui->comboType; }
QLineEdit* CVkPTemplateDlg::RecordLengthEdit() const { return m_ui->editRecordLength; }
QRadioButton* CVkPTemplateDlg::ImportRadio() const { return m_ui->radioImport; }
QRadioButton* CVkPTemplateDlg::ExportRadio() const { return m_ui->radioExport; }
QCheckBox* CVkPTemplateDlg::DelimitedCheck() const { return m_ui->checkDelimited; }
QLineEdit* CVkPTemplateDlg::DelimiterEdit() const { return m_ui->editDelimiter; }
CDataGridCtrl* CVkPTemplateDlg::FieldGrid() const { return m_ui->gridFields; }
QCheckBox* CVkPTemplateDlg::CategoryCheck() const { return m_ui->checkCategory; }
QComboBox* CVkPTemplateDlg::CategoryCombo() const { return m_ui->comboCategory; }
QPushButton* CVkPTemplateDlg::SaveButton() const { return m_ui->buttonSave; }

// Copies in one direction per call: true takes the controls into m_editor, false shows m_editor in
// the controls. The grid's rows go along both ways, so they must exist before a call with false.
void CVkPTemplateDlg::UpdateData(bool bSaveAndValidate) {
    CDataTemplateEditor& e = m_editor;
    if (bSaveAndValidate) {
        e.m_strName = ToC(m_ui->editName->text());
        // With no type selected the editor gets an empty type instead of a leftover text.
        e.m_strType = m_ui->comboType->currentIndex() < 0 ? CString() : ToC(m_ui->comboType->currentText());
        e.m_lRecordLength = m_ui->editRecordLength->text().toLong();
        e.m_bExport = m_ui->radioExport->isChecked();
        e.m_bDelimited = m_ui->checkDelimited->isChecked();
        e.m_strDelimiter = ToC(m_ui->editDelimiter->text());
        e.m_bCategoryCheck = m_ui->checkCategory->isChecked();
        const int index = m_ui->comboCategory->currentIndex();
        // An id of -1 stands for no category selected; otherwise the id is the one stored with the
        // item when the list was filled.
        e.m_lCategoryID = index < 0 ? -1 : m_ui->comboCategory->itemData(index).toLongLong();
        ReadRows();
    } else {
        m_ui->editName->setText(ToQ(e.m_strName));
        // A stored type that is not in the list gives -1 and leaves the box unselected. The change
        // may run OnVkpTypeRadio before the radio buttons below are set, so ReadTemplate settles
        // the visibility again afterwards.
        m_ui->comboType->setCurrentIndex(m_ui->comboType->findText(ToQ(e.m_strType), Qt::MatchExactly));
        m_ui->editRecordLength->setText(QString::number(e.m_lRecordLength));
        // Both buttons are set because Qt ignores unchecking the checked button of an exclusive
        // group; the call that passes true makes the switch.
        m_ui->radioExport->setChecked(e.m_bExport);
        m_ui->radioImport->setChecked(!e.m_bExport);
        m_ui->checkDelimited->setChecked(e.m_bDelimited);
        m_ui->editDelimiter->setText(ToQ(e.m_strDelimiter));
        m_ui->checkCategory->setChecked(e.m_bCategoryCheck);
        // The category is selected just while its check is set. An id that is no longer in the
        // list makes findData return -1, which also leaves the box empty.
        m_ui->comboCategory->setCurrentIndex(e.m_bCategoryCheck ? m_ui->comboCategory->findData(
                                                                      static_cast<qlonglong>(e.m_lCategoryID))
                                                                : -1);
        ShowRows();
    }
}

// The category list must be filled before ReadTemplate, which looks up the template's category id
// among the items.
void CVkPTemplateDlg::OnInitDialog() {
    m_editor.m_strCallingProgram = m_strCallingProgram;
    m_ui->checkDelimited->setChecked(false);
    m_ui->editDelimiter->setText(",");
    m_ui->editDelimiter->setEnabled(false);

    // "<All>" and every category, sorted by name; the ids ride as item data.
    std::vector<std::pair<CString, long>> categories;
    // A failed read is reported and the dialog opens all the same, with whatever categories were
    // delivered.
    if (!m_editor.LoadCategories(categories)) AfxMessageBox(m_editor.GetLastError(), MB_OK | MB_ICONERROR);
    // Names that differ in case alone compare equal and keep the order in which they were loaded.
    std::stable_sort(categories.begin(), categories.end(), [](const auto& a, const auto& b) {
        return ToQ(a.first).compare(ToQ(b.first), Qt::CaseInsensitive) < 0;
    });
    m_ui->comboCategory->clear();
    for (const auto& [name, id] : categories) m_ui->comboCategory->addItem(ToQ(name), static_cast<qlonglong>(id));
    // Filling the empty box selected its first item; this takes that selection back.
    m_ui->comboCategory->setCurrentIndex(-1);
    m_ui->comboCategory->setEnabled(false);

    ReadTemplate();
    m_ui->editName->setFocus();
}

// Runs at opening and again after another user's change. The order matters: LoadTable fills the
// editor and makes the grid rows, UpdateData writes into them, and Remember comes last so that the
// baseline is the finished display.
void CVkPTemplateDlg::ReadTemplate() {
    LoadTable();
    UpdateData(false);
    ShowCategoryControls();
    OnVkpDelimitedCheck();
    // Each field's row of the grid shows its layout column.
    std::vector<CShownAtLoad::Shows> cells;
    // The texts from start to default and the All tick make one value per field, so a change in
    // one cell marks the whole layout column. Start 5, length 10, no format, no default and no
    // tick give 5, 10, two empty parts and 0, joined by tabs.
    for (int i = 0; i < VK_FIELD_COUNT; ++i)
        cells.emplace_back(CDataParticipantTemplate::FieldColumn(i), [grid = m_ui->gridFields, i] {
            QStringList shown;
            for (int c = CDataTemplateEditor::ColStart; c <= CDataTemplateEditor::ColDefault; ++c)
                shown << grid->CellText(i, c);
            shown << (grid->IsCellTicked(i, CDataTemplateEditor::ColAll) ? "1" : "0");
            return shown.join('\t');
        });
    // Direction and category id each depend on two controls, so their columns are listed once for
    // each of them.
    m_shown.Remember({{"data_template_name", m_ui->editName},
                      {"data_template_type", m_ui->comboType},
                      {"export", m_ui->radioExport},
                      {"export", m_ui->radioImport},
                      {"delimited", m_ui->checkDelimited},
                      {"delimiter", m_ui->editDelimiter},
                      {"category_check", m_ui->checkCategory},
                      {"category_id", m_ui->checkCategory},
                      {"category_id", m_ui->comboCategory},
                      {"record_length", m_ui->editRecordLength}},
                     cells);
}

// Loading happens here, so the opener must have set the mode, template id and calling program
// before the call.
int CVkPTemplateDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

// Prepares the rows and their format choices but no values; ShowRows writes those. The old rows
// are removed first because a reload comes through here too. After a failed load the message is
// shown and the rows are still made.
void CVkPTemplateDlg::LoadTable() {
    if (!m_editor.Load(m_nMode, m_nTemplateID)) AfxMessageBox(m_editor.GetLastError(), MB_OK | MB_ICONERROR);
    CDataGridCtrl* grid = m_ui->gridFields;
    grid->RemoveAllRows();
    for (int i = 0; i < VK_FIELD_COUNT; ++i) {
        const int row = grid->AddRow();
        QStringList formats;
        const CStringArray list = CDataTemplateEditor::FormatList(i);
        for (int k = 0; k < list.GetSize(); ++k) formats << ToQ(list[k]);
        // Each field has its own list of formats, so the choices are set per cell and not for the
        // column.
        grid->SetCellList(row, CDataTemplateEditor::ColFormat, formats);
    }
}

void CVkPTemplateDlg::ShowRows() {
    CDataGridCtrl* grid = m_ui->gridFields;
    const auto& rows = m_editor.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const CDataTemplateEditor::CFieldRow& row = rows[static_cast<size_t>(r)];
        grid->SetCellValue(r, CDataTemplateEditor::ColFieldName, ToQ(row.strFieldName));
        grid->SetCellValue(r, CDataTemplateEditor::ColStart, ToQ(row.strStart));
        grid->SetCellValue(r, CDataTemplateEditor::ColLength, ToQ(row.strLength));
        grid->SetCellValue(r, CDataTemplateEditor::ColFormat, ToQ(row.strFormat));
        grid->SetCellValue(r, CDataTemplateEditor::ColDefault, ToQ(row.strDefault));
        grid->SetCellTicked(r, CDataTemplateEditor::ColAll, row.bAll);
        for (int c = 0; c < CDataTemplateEditor::ColCount; ++c)
            grid->SetCellBackColor(r, c, row.locked[static_cast<size_t>(c)] ? kGridSilver : kWhite);
    }
}

// Field names are not read back, and neither are the locks, which belong to the editor. The second
// bound stops at the grid's end if it has fewer rows than the editor.
void CVkPTemplateDlg::ReadRows() {
    CDataGridCtrl* grid = m_ui->gridFields;
    auto& rows = m_editor.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()) && r < grid->RowCount(); ++r) {
        CDataTemplateEditor::CFieldRow& row = rows[static_cast<size_t>(r)];
        row.strStart = ToC(grid->CellText(r, CDataTemplateEditor::ColStart));
        row.strLength = ToC(grid->CellText(r, CDataTemplateEditor::ColLength));
        row.strFormat = ToC(grid->CellText(r, CDataTemplateEditor::ColFormat));
        row.strDefault = ToC(grid->CellText(r, CDataTemplateEditor::ColDefault));
        row.bAll = grid->IsCellTicked(r, CDataTemplateEditor::ColAll);
    }
}

// The category marking is offered for an import of the first type in the list, the member type.
// Hiding the controls leaves their values alone, and UpdateData still reads them.
void CVkPTemplateDlg::ShowCategoryControls() {
    const bool bShow = !m_ui->radioExport->isChecked() && m_ui->comboType->currentIndex() == 0;
    m_ui->checkCategory->setVisible(bShow);
    m_ui->comboCategory->setVisible(bShow);
    m_ui->labelIneligible->setVisible(bShow);
    m_ui->comboCategory->setEnabled(m_ui->checkCategory->isChecked());
}

void CVkPTemplateDlg::OnVkpTypeRadio() { ShowCategoryControls(); }

void CVkPTemplateDlg::OnVkpExportRadio() { ShowCategoryControls(); }

void CVkPTemplateDlg::OnVkpCategoryCheck() { m_ui->comboCategory->setEnabled(m_ui->checkCategory->isChecked()); }

// A delimited file finds its fields by number, not by position, so the start column is renamed and
// the length column hidden. The lengths stay in the grid and reappear when the check is cleared.
void CVkPTemplateDlg::OnVkpDelimitedCheck() {
    const bool bDelimited = m_ui->checkDelimited->isChecked();
    m_ui->editDelimiter->setEnabled(bDelimited);
    m_ui->gridFields->SetColumnHidden(CDataTemplateEditor::ColLength, bDelimited);
    m_ui->gridFields->SetColumnCaption(CDataTemplateEditor::ColStart, bDelimited ? "Field Number" : "Start Column");
}

// Refuses editing of a cell the editor has locked. For other cells, and for a position outside the
// table, the flag is left as the grid passed it.
void CVkPTemplateDlg::OnBeforeBeginEditVkpFieldTable(int row, int column, bool* cancel) {
    const auto& rows = m_editor.Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 || column >= CDataTemplateEditor::ColCount)
        return;
    if (rows[static_cast<size_t>(row)].locked[static_cast<size_t>(column)]) *cancel = true;
}

// The editor must hold the current entries before its format or All rule runs. The rows are then
// shown again, since such a rule can change other cells or locks; a change in another column needs
// no redisplay.
void CVkPTemplateDlg::OnChangeVkpFieldTable(int row, int column) {
    UpdateData(true);
    if (column == CDataTemplateEditor::ColFormat) m_editor.OnFormatChanged(row);
    else if (column == CDataTemplateEditor::ColAll) m_editor.OnAllChanged(row);
    else return;
    ShowRows();
}

void CVkPTemplateDlg::OnOK() {
    // Ends an open cell edit first, so that the text being typed is in the grid when UpdateData
    // reads it.
    m_ui->gridFields->FinishEdit();
    UpdateData(true);
    m_editor.m_strCallingProgram = m_strCallingProgram;
    // Save works on a copy of the id, and the opener's value is replaced after success alone.
    long lTemplateID = m_nTemplateID;
    const CDataTemplateEditor::ESaveResult result = m_editor.Save(m_nMode, lTemplateID, m_shown.Changed());
    if (result == CDataTemplateEditor::Saved) {
        m_nTemplateID = lTemplateID;
        accept();
        return;
    }
    // The database's failure in a message box that stays; the form's
    // refusal in the balloon.
    const bool bFromDatabase = result == CDataTemplateEditor::Failed;
    const CString text = m_editor.GetLastError();
    VkShowSaveRefusal(bFromDatabase ? "Error Saving Template\r\n\r\n" + text : text, bFromDatabase, m_ui->editName,
                      "Validation Errors");
    // An ordinary refusal leaves the dialog open with the user's entries, ready to be corrected
    // and saved again.
    if (!m_editor.IsLastErrorStale()) return;
    // Another user's change: the template as it is stored now, for a save
    // over it. Deleted: nothing is left to edit, and the list drops it.
    if (m_editor.IsLastErrorRowGone()) {
        // The dialog ends as rejected, just as on Cancel, so this flag is how the opener tells the
        // two apart.
        m_bRowGone = true;
        reject();
        return;
    }
    // The field selected stays selected (a field's row is its place in the
    // fixed list).
    const int selected = m_ui->gridFields->SelectedRow();
    // Reloading replaces the user's entries with the stored ones and remembers them anew, so the
    // next save is compared with the current state. The selection was read before this because the
    // reload removes all rows.
    ReadTemplate();
    if (selected >= 0) m_ui->gridFields->SelectRow(selected);
}
