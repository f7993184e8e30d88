/*
 * Lists categories and their sub-categories in a grid and edits one at a time through a set of
 * entry controls. LoadCategoryTable fills m_rows and the grid in the same order, so a grid row
 * number is also an index into m_rows. Selecting a row copies it into the members, and UpdateData
 * carries them to and from the controls. Add and Edit unlock the controls and set m_nEditMode;
 * Update then saves through m_editor, the editor of the last load, and loads again. Delete works
 * with an editor of its own. The product code must be set before Create, which fits the controls
 * to it.
 */
#include "part/ui/VkPCategoriesDlg.h"

#include <QtGui/QRegularExpressionValidator>

#include <functional>

#include "uikit/BalloonTip.h"
#include "data/Categories.h"
#include "part/data/CategoryMoveChoices.h"
#include "uikit/DataGridCtrl.h"
#include "desktop/ui/EditDialogSupport.h"
#include "platform/Notice.h"
#include "util/ProductCodes.h"
#include "part/ui/VkPCategoryPricingDlg.h"
#include "part/ui/VkPComboDlg.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPCategoriesDlg.h"

namespace {
}  // namespace

CVkPCategoriesDlg::CVkPCategoriesDlg(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CVkPCategoriesDlg>()) {
    Setup();
}

CVkPCategoriesDlg::CVkPCategoriesDlg(QWidget* view, const CString& strCallingProgram)
    : QWidget(view), m_pView(view), m_strCallingProgram(strCallingProgram),
      m_ui(std::make_unique<Ui::CVkPCategoriesDlg>()) {
    Setup();
}

// The body runs while m_ui still exists. The grid is a child widget and goes only in QWidget's
// destructor, after m_ui, so a signal from it at that point would reach handlers that use m_ui.
CVkPCategoriesDlg::~CVkPCategoriesDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CVkPCategoriesDlg::Grid() const { return m_ui->gridCategories; }

bool CVkPCategoriesDlg::IsQ() const { return m_strCallingProgram == kQuorbellProductCode; }

void CVkPCategoriesDlg::Setup() {
    m_ui->setupUi(this);
    CDataGridCtrl* grid = m_ui->gridCategories;
    for (const char* caption : {"Category", "Sub-Category"}) {
        const int column = grid->AddColumn(caption);
        grid->SetColumnWidth(column, 150);
        grid->SetColumnLocked(column, true);
    }
    VkLimitToColumn(m_ui->editName, "categories", "category_name");
    VkLimitToColumn(m_ui->editBlock, "categories", "block_code");
    // The pattern admits digits only and also an empty text, so a limit can be ticked with no
    // number typed. The edit control owns the validator and deletes it.
    m_ui->editLimit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_ui->editLimit));
    connect(grid, &CDataGridCtrl::selectionChanged, this, [this](int row) { OnRowChangeVkpCategoryTable(row); });
    // The check boxes are connected by clicked, which setChecked does not emit. UpdateData(false)
    // therefore never runs these handlers, and code that fills the controls must set their enabled
    // state itself.
    connect(m_ui->checkSub, &QCheckBox::clicked, this, &CVkPCategoriesDlg::OnVkpSubCheck);
    connect(m_ui->checkBlock, &QCheckBox::clicked, this, &CVkPCategoriesDlg::OnVkpBlockCheck);
    connect(m_ui->checkLimit, &QCheckBox::clicked, this, &CVkPCategoriesDlg::OnVkpMemberLimitCheck);
    connect(m_ui->buttonAdd, &QPushButton::clicked, this, &CVkPCategoriesDlg::OnVkpAddButton);
    connect(m_ui->buttonEdit, &QPushButton::clicked, this, &CVkPCategoriesDlg::OnVkpEditButton);
    connect(m_ui->buttonDelete, &QPushButton::clicked, this, &CVkPCategoriesDlg::OnVkpDeleteButton);
    connect(m_ui->buttonUpdate, &QPushButton::clicked, this, &CVkPCategoriesDlg::OnVkpUpdateButton);
    connect(m_ui->buttonPricing, &QPushButton::clicked, this, &CVkPCategoriesDlg::OnVkpPricingButton);
}

bool CVkPCategoriesDlg::Create() {
    if (IsQ()) {
        m_ui->checkLimit->hide();
        m_ui->editLimit->hide();
        m_ui->buttonPricing->hide();
    } else if (m_strCallingProgram == kTessamarProductCode) {
        m_ui->buttonPricing->setEnabled(true);
    }
    LoadCategoryTable();
    m_nID = 0;
    // Filling an empty combo box makes its first item current. Writing the members back, with
    // m_nParentIndex still -1 in a new pane, clears that choice again.
    UpdateData(false);
    return true;
}

// m_nID is only shown, never read back, so the id of the category being edited cannot be changed
// from the controls. m_nParentIndex is a position in comboParent, not a category id, and means
// nothing once the list has been filled anew.
void CVkPCategoriesDlg::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_strName = ToC(m_ui->editName->text());
        m_bSubCategory = m_ui->checkSub->isChecked();
        m_nParentIndex = m_ui->comboParent->currentIndex();
        m_bBlockCode = m_ui->checkBlock->isChecked();
        m_strBlockCode = ToC(m_ui->editBlock->text());
        m_bMemberLimit = m_ui->checkLimit->isChecked();
        m_strMemberLimit = ToC(m_ui->editLimit->text());
        return;
    }
    m_ui->editID->setText(QString::number(m_nID));
    m_ui->editName->setText(ToQ(m_strName));
    m_ui->checkSub->setChecked(m_bSubCategory);
    m_ui->comboParent->setCurrentIndex(m_nParentIndex);
    m_ui->checkBlock->setChecked(m_bBlockCode);
    m_ui->editBlock->setText(ToQ(m_strBlockCode));
    m_ui->checkLimit->setChecked(m_bMemberLimit);
    m_ui->editLimit->setText(ToQ(m_strMemberLimit));
}

void CVkPCategoriesDlg::LoadCategoryTable() {
    CDataGridCtrl* grid = m_ui->gridCategories;
    // Blocked until the function returns, so that emptying and filling the grid does not run the
    // row handler against half-built lists. The handler has therefore not run for the new rows:
    // callers that want one shown call SelectRowOfID or SelectFirstRow next.
    const QSignalBlocker block(grid);
    grid->RemoveAllRows();
    m_ui->comboParent->clear();
    // The editor that read the rows saves them: it compares with what it read.
    m_editor.emplace(m_strCallingProgram);
    if (!m_editor->Load(m_rows, m_parents)) AfxMessageBox(m_editor->GetLastError(), MB_OK | MB_ICONERROR);
    // The parent's id is stored as a qlonglong; the findData call in the row handler looks it up
    // by the same type.
    for (const CPickOneEntry& p : m_parents)
        m_ui->comboParent->addItem(ToQ(p.text), QVariant::fromValue<qlonglong>(p.id));
    for (const CCategoryGridRow& r : m_rows) {
        // The category's id becomes the row's key, by which SelectRowOfID finds the category again
        // after a load, wherever it then stands.
        const int row = grid->AppendRow({ToQ(r.category), ToQ(r.subCategory)}, r.id);
        if (r.categoryGrey) grid->SetCellBackColor(row, 0, kGridSilver);
        if (r.subCategoryGrey) grid->SetCellBackColor(row, 1, kGridSilver);
    }
}

// Relies on -1 being no category's id: the key is not found and the first row is taken.
void CVkPCategoriesDlg::SelectFirstRow() { SelectRowOfID(-1); }

void CVkPCategoriesDlg::SelectRowOfID(long lID) {
    CDataGridCtrl* grid = m_ui->gridCategories;
    if (grid->RowCount() > 0) {
        // The grid's signal is held back and the handler called once by hand below. The controls
        // are thus filled exactly once, even when the row wanted was already the current one.
        const QSignalBlocker block(grid);
        if (!grid->SelectRowOfKey(lID)) grid->SelectRow(0);
    }
    OnRowChangeVkpCategoryTable(m_ui->gridCategories->SelectedRow());
}

const CCategoryGridRow* CVkPCategoriesDlg::RowAt(long row) const {
    // With three rows, 0 to 2 give a row, -1 and 3 give null. The pointer leads into m_rows and
    // must not be kept across LoadCategoryTable, which refills it.
    return row >= 0 && row < static_cast<long>(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

const CCategoryGridRow* CVkPCategoriesDlg::SelectedRow() const { return RowAt(m_ui->gridCategories->SelectedRow()); }

// The row is the one now current (a mouse press makes it current before it
// is highlighted).
void CVkPCategoriesDlg::OnRowChangeVkpCategoryTable(long row) {
    const CCategoryGridRow* r = RowAt(row);
    if (!r) return;
    m_nID = r->id;
    m_bSubCategory = r->IsSubCategory();
    m_strName = m_bSubCategory ? r->subCategory : r->category;
    // A top-level category has no parent, shown as index -1; findData also gives -1 when the
    // parent is not in the list.
    m_nParentIndex = m_bSubCategory ? m_ui->comboParent->findData(QVariant::fromValue<qlonglong>(r->parentID)) : -1;
    m_bBlockCode = r->blockCode;
    m_strBlockCode = r->blockCode ? r->blockCodeText : CString();
    m_bMemberLimit = r->memberLimit;
    m_strMemberLimit = r->memberLimit ? r->members : CString();
    // Choosing a row during an Add or an Edit overwrites what was typed, and the lines below lock
    // the controls and Update again until the next Add or Edit.
    UpdateData(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->editName, m_ui->checkSub, m_ui->comboParent,
                                                      m_ui->checkBlock, m_ui->editBlock, m_ui->checkLimit,
                                                      m_ui->editLimit})
        w->setEnabled(false);
    m_ui->buttonAdd->setEnabled(true);
    m_ui->buttonUpdate->setEnabled(false);
    CCategoryEditor editor(m_strCallingProgram);
    const bool mayChange = !m_strName.IsEmpty() && editor.IsOurs(*r);
    m_ui->buttonEdit->setEnabled(mayChange);
    m_ui->buttonDelete->setEnabled(mayChange);
    m_ui->buttonPricing->setEnabled(true);
}

// These three handlers only enable or disable the dependent control. Its content stays, and Update
// passes on the flag and the text side by side.
void CVkPCategoriesDlg::OnVkpSubCheck() { m_ui->comboParent->setEnabled(m_ui->checkSub->isChecked()); }
void CVkPCategoriesDlg::OnVkpBlockCheck() { m_ui->editBlock->setEnabled(m_ui->checkBlock->isChecked()); }
void CVkPCategoriesDlg::OnVkpMemberLimitCheck() { m_ui->editLimit->setEnabled(m_ui->checkLimit->isChecked()); }

void CVkPCategoriesDlg::OnVkpAddButton() {
    m_nEditMode = 0;
    m_nID = 0;
    m_strName.Empty();
    m_bSubCategory = false;
    m_nParentIndex = -1;
    m_bBlockCode = false;
    m_strBlockCode.Empty();
    // A new category starts without the limit of the row last selected.
    m_bMemberLimit = false;
    m_strMemberLimit.Empty();
    m_ui->editName->setEnabled(true);
    m_ui->checkSub->setEnabled(true);
    m_ui->checkBlock->setEnabled(true);
    m_ui->comboParent->setEnabled(false);
    m_ui->editBlock->setEnabled(false);
    m_ui->editLimit->setEnabled(false);
    // Only this product sets member limits; for the others the box stays disabled and the limit is
    // saved as off.
    m_ui->checkLimit->setEnabled(m_strCallingProgram == kTessamarProductCode);
    for (QPushButton* b : {m_ui->buttonAdd, m_ui->buttonEdit, m_ui->buttonDelete, m_ui->buttonPricing})
        b->setEnabled(false);
    m_ui->buttonUpdate->setEnabled(true);
    UpdateData(false);
    m_ui->editName->setFocus();
}

void CVkPCategoriesDlg::OnVkpEditButton() {
    UpdateData(true);
    m_nEditMode = 1;
    m_ui->editName->setEnabled(true);
    m_ui->checkSub->setEnabled(true);
    // A sub-category gets its parent list unlocked, a top-level category its limit, and that only
    // for the one product.
    if (m_bSubCategory) {
        m_ui->comboParent->setEnabled(true);
    } else if (m_strCallingProgram == kTessamarProductCode) {
        m_ui->checkLimit->setEnabled(true);
        m_ui->editLimit->setEnabled(m_bMemberLimit);
    }
    m_ui->checkBlock->setEnabled(true);
    m_ui->editBlock->setEnabled(m_bBlockCode);
    for (QPushButton* b : {m_ui->buttonAdd, m_ui->buttonEdit, m_ui->buttonDelete, m_ui->buttonPricing})
        b->setEnabled(false);
    m_ui->buttonUpdate->setEnabled(true);
    // Taken before the user can type, as the state the later save measures changes against. A
    // column stands beside each control that decides it: ticking checkLimit, for example, concerns
    // both participant_limit and number_of_participants.
    m_shown.Remember({{"category_name", m_ui->editName},
                      {"parent_id", m_ui->checkSub},
                      {"parent_id", m_ui->comboParent},
                      {"block_code", m_ui->checkBlock},
                      {"block_code", m_ui->editBlock},
                      {"participant_limit", m_ui->checkLimit},
                      {"number_of_participants", m_ui->checkLimit},
                      {"number_of_participants", m_ui->editLimit}});
}

void CVkPCategoriesDlg::OnVkpUpdateButton() {
    UpdateData(true);
    CCategoryEntries e;
    e.editMode = m_nEditMode;
    e.id = m_nID;
    e.name = m_strName;
    e.subCategory = m_bSubCategory;
    // The list position is turned into the parent's id: position 2 holding id 17 gives 17. A
    // top-level category, or a sub-category with no parent chosen, gives -1.
    e.parentID = m_bSubCategory && m_nParentIndex >= 0
                     ? static_cast<long>(m_ui->comboParent->itemData(m_nParentIndex).toLongLong())
                     : -1;
    e.blockCode = m_bBlockCode;
    e.blockCodeText = m_strBlockCode;
    e.memberLimit = m_bMemberLimit;
    e.memberLimitText = m_strMemberLimit;
    // Makes an editor only when nothing was loaded yet. Replacing an existing one would lose the
    // rows it read, which its save compares with.
    if (!m_editor) m_editor.emplace(m_strCallingProgram);
    // Only an edit passes the test for changed columns; an Add has no earlier state and passes an
    // empty function. An id below 1 means that nothing was saved. Unless the error is a stale one,
    // the entries then stay as typed for another try.
    const long lID = m_editor->Save(e, m_nEditMode == 1 ? m_shown.Changed() : std::function<bool(const char*)>());
    if (lID < 1) {
        VkShowSaveRefusal(m_editor->GetLastError(), m_editor->IsLastErrorFromDatabase(), m_ui->editName,
                          "Validation Errors");
        // Another user's change or delete: the rows as they are now stored,
        // for an edit over them, the category edited still selected (the
        // first when it is gone).
        if (m_editor->IsLastErrorStale()) {
            const long lEdited = m_nID;
            LoadCategoryTable();
            SelectRowOfID(lEdited);
        }
        return;
    }
    m_nID = lID;
    LoadCategoryTable();
    // The category saved stays selected.
    SelectRowOfID(lID);
}

void CVkPCategoriesDlg::OnVkpDeleteButton() {
    UpdateData(true);
    const CCategoryGridRow* selected = SelectedRow();
    if (!selected) return;
    // A copy, because LoadCategoryTable in the loop below refills m_rows and would leave the
    // pointer dangling.
    const CCategoryGridRow row = *selected;
    // Separate from m_editor, which each load replaces: the loop still asks this one for its last
    // error after loading the table again.
    CCategoryEditor editor(m_strCallingProgram);
    // The button is already disabled for such rows, but the handler is public and can be called
    // without it.
    if (!editor.IsOurs(row)) {
        CBalloonTip::Launch("Can not delete Category.", ToQ(CCategories::NotAddedByText(m_strCallingProgram)),
                            m_ui->buttonDelete, CBalloonTip::Error, 4000);
        return;
    }
    if (AfxMessageBox(CCategoryEditor::DeleteQuestion(row), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CCategoryMoveChoices choices(nullptr, row.id);
    CVkPComboDlg dialog(this);
    dialog.m_strPrompt = "Move members to new category:";
    dialog.SetChoices(&choices);
    // Cancel keeps the category and its members as they are.
    if (dialog.exec() != QDialog::Accepted) return;
    const long receiving = CCategoryMoveChoices::Receiving(dialog.m_nSelectedID, dialog.m_nSecondarySelectedID);
    // Asked with no row locked: the delete reads the category again under
    // lock. Renamed by another user meanwhile, it is asked about again by
    // its stored name, the members' new category as chosen.
    CCategoryGridRow asked = row;
    while (!editor.Delete(asked, receiving)) {
        LoadCategoryTable();
        SelectRowOfID(asked.id);
        const CCategoryGridRow* stored = SelectedRow();
        // SelectRowOfID falls back to the first row when the category is gone, so the id must be
        // compared. If category 12 was deleted meanwhile and the first row is 5, the loop ends
        // with the message; without the comparison it would go on to ask about 5.
        if (!editor.IsLastErrorRenamed() || !stored || stored->id != asked.id) {
            AfxMessageBox(editor.GetLastError(), MB_OK | MB_ICONERROR);
            return;
        }
        asked = *stored;
        if (AfxMessageBox(CCategoryEditor::DeleteQuestion(asked), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    LoadCategoryTable();
    SelectFirstRow();
}

void CVkPCategoriesDlg::OnVkpPricingButton() {
    // Emitted before m_pMemberDatabase is read, so a host connected directly can still set the
    // connection in its slot.
    emit pricingRequested();
    CVkPCategoryPricingDlg dlg(m_pMemberDatabase, this);
    dlg.exec();
}
