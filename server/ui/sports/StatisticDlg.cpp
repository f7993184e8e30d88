/*
 * Runs the modal editing of one statistic's title and formula, working on fields the opener sets
 * before exec() and reads after it. OnInitDialog copies those fields into m_loaded and the edit
 * boxes, and OnOK hands the typed values to CStatisticEditor, which adds or updates. List choices
 * and operator buttons both go through InsertIntoFormula, at the place KeepInsertPlace last noted.
 * When a save is refused as stale, ReadAgain reloads the statistic and starts the dialog's state
 * afresh.
 */
#include "server/ui/sports/StatisticDlg.h"

#include <algorithm>
#include <vector>

#include "desktop/ui/EditDialogSupport.h"
#include "platform/Notice.h"
#include "server/core/sports/StatisticEditor.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_StatisticDlg.h"

CStatisticDlg::CStatisticDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CStatisticDlg>()) {
    m_ui->setupUi(this);
    VkLimitToColumn(m_ui->editTitle, "qb_statistics", "stat_name");
    VkLimitToColumn(m_ui->editFormula, "qb_statistics", "formula");
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CStatisticDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CStatisticDlg::reject);
    // activated comes only from a user's choice, so filling the list or resetting its index in
    // OnInitDialog inserts nothing.
    connect(m_ui->comboStat, &QComboBox::activated, this, &CStatisticDlg::OnSelectStat);
    // A click on a button or the list takes the focus, and the formula then
    // loses its selection: the place to insert at is kept while it has the
    // focus.
    connect(m_ui->editFormula, &QLineEdit::selectionChanged, this, &CStatisticDlg::KeepInsertPlace);
    connect(m_ui->editFormula, &QLineEdit::cursorPositionChanged, this, &CStatisticDlg::KeepInsertPlace);
    for (QPushButton* button : {m_ui->buttonPlus, m_ui->buttonMinus, m_ui->buttonDivide, m_ui->buttonMultiply,
                                m_ui->buttonOpen, m_ui->buttonClose})
        connect(button, &QPushButton::clicked, this, [this, button] { InsertIntoFormula(button->text()); });
}

CStatisticDlg::~CStatisticDlg() = default;

QLineEdit* CStatisticDlg::TitleEdit() const { return m_ui->editTitle; }
QLineEdit* CStatisticDlg::FormulaEdit() const { return m_ui->editFormula; }
QComboBox* CStatisticDlg::StatList() const { return m_ui->comboStat; }

// Buttons are matched by their caption, the same text a click inserts, so each caption must stay
// the bare operator character.
QPushButton* CStatisticDlg::OperatorButton(char op) const {
    for (QPushButton* button : {m_ui->buttonPlus, m_ui->buttonMinus, m_ui->buttonDivide, m_ui->buttonMultiply,
                                m_ui->buttonOpen, m_ui->buttonClose})
        if (button->text() == QChar(op)) return button;
    return nullptr;
}

// Also run by ReadAgain on an open dialog, so it must reset everything a former round left behind.
void CStatisticDlg::OnInitDialog() {
    m_loaded = CQBStatistic();
    m_loaded.SetID(m_lStatisticID);
    m_loaded.SetStatName(m_strStatName);
    m_loaded.SetFormula(m_strFormula);
    m_ui->comboStat->clear();
    std::vector<CQBStatistic> statistics;
    CString error;
    if (CStatisticEditor(m_lSportID).LoadStatistics(statistics, error)) {
        // The list is sorted by title; each entry carries its statistic's id.
        std::sort(statistics.begin(), statistics.end(), [](const CQBStatistic& a, const CQBStatistic& b) {
            return a.GetStatName().CompareNoCase(b.GetStatName()) < 0;
        });
        for (const CQBStatistic& s : statistics) m_ui->comboStat->addItem(ToQ(s.GetStatName()), qlonglong(s.GetID()));
    } else {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    }
    // Adding the first entry to an empty combo box makes it current; -1 leaves no statistic
    // preselected.
    m_ui->comboStat->setCurrentIndex(-1);
    m_ui->editTitle->setText(ToQ(m_strStatName));
    m_ui->editFormula->setText(ToQ(m_strFormula));
    m_shown.Remember({{"stat_name", m_ui->editTitle}, {"formula", m_ui->editFormula}});
    // Reset after setText, which moves the caret and can make KeepInsertPlace note a place if the
    // formula has the focus.
    m_nInsertStart = -1;
    m_nInsertLength = 0;
    m_ui->editTitle->setFocus();
}

int CStatisticDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CStatisticDlg::KeepInsertPlace() {
    QLineEdit* formula = m_ui->editFormula;
    if (!formula->hasFocus()) return;
    m_nInsertStart = formula->hasSelectedText() ? formula->selectionStart() : formula->cursorPosition();
    m_nInsertLength = int(formula->selectedText().size());
}

// With "AB/2" and AB selected (start 0, length 2), inserting "[Goals]" gives "[Goals]/2" with
// those 7 characters selected, so another choice replaces them. With the caret at 4 and no
// selection, "+" gives "AB/2+" and the caret at 5.
void CStatisticDlg::InsertIntoFormula(const QString& text) {
    QLineEdit* formula = m_ui->editFormula;
    // The place is worked out into locals first: the calls below emit signals that let
    // KeepInsertPlace overwrite the two fields.
    const int length = int(formula->text().size());
    const int start = std::clamp(m_nInsertStart < 0 ? length : m_nInsertStart, 0, length);
    const int replaced = std::clamp(m_nInsertLength, 0, length - start);
    formula->setFocus();
    formula->setSelection(start, replaced);
    formula->insert(text);
    if (replaced > 0) formula->setSelection(start, int(text.size()));
    else formula->setCursorPosition(start + int(text.size()));
    // Set here as well because KeepInsertPlace skips its work while the formula lacks the focus,
    // as in an inactive window.
    m_nInsertStart = start + (replaced > 0 ? 0 : int(text.size()));
    m_nInsertLength = replaced > 0 ? int(text.size()) : 0;
}

void CStatisticDlg::OnSelectStat(int index) {
    if (index < 0) return;
    InsertIntoFormula("[" + m_ui->comboStat->itemText(index) + "]");
}

void CStatisticDlg::OnOK() {
    m_strStatName = ToC(m_ui->editTitle->text());
    m_strFormula = ToC(m_ui->editFormula->text());
    CStatisticEditor editor(m_lSportID);
    CString error;
    CStatisticEditor::Result result;
    if (m_nEditMode == VK_MODE_EDIT) {
        result = editor.Update(m_loaded, m_strStatName, m_strFormula, error,
                               [this](const char* pszColumn) { return m_shown.AsLoaded(pszColumn); });
        if (result == CStatisticEditor::Saved) m_strStatName = m_loaded.GetStatName();
    } else {
        // Locals keep the opener's id and column untouched unless the add succeeds.
        long id = -1;
        CString column;
        result = editor.Add(m_strStatName, m_strFormula, m_strStatisticsTable, id, column, error);
        if (result == CStatisticEditor::Saved) {
            m_lStatisticID = id;
            m_strColumnName = column;
        }
    }
    switch (result) {
    case CStatisticEditor::Saved:
        accept();
        return;
    case CStatisticEditor::TableFailed:
    case CStatisticEditor::DatabaseFailed:
        // Nothing was kept: the title or the table must change, or the
        // database failed.
        VkShowSaveRefusal(error, true, m_ui->editTitle);
        return;
    case CStatisticEditor::Stale:
        // The message comes first, since ReadAgain then replaces the typed text with the stored
        // values.
        VkShowSaveRefusal(error, true, m_ui->editTitle);
        ReadAgain();
        return;
    case CStatisticEditor::Refused:
        VkShowSaveRefusal(error, false, m_ui->editTitle, "Validation Errors");
        return;
    }
}

void CStatisticDlg::ReadAgain() {
    std::vector<CQBStatistic> statistics;
    CString error;
    // If the reload fails, the typed text and m_loaded stay as they were.
    if (!CStatisticEditor(m_lSportID).LoadStatistics(statistics, error)) return;
    const auto stored = std::find_if(statistics.begin(), statistics.end(),
                                     [this](const CQBStatistic& s) { return s.GetID() == m_lStatisticID; });
    // Deleted: nothing is left to edit.
    if (stored == statistics.end()) {
        m_bRowGone = true;
        reject();
        return;
    }
    m_strStatName = stored->GetStatName();
    m_strFormula = stored->GetFormula();
    // Renews m_loaded and m_shown along with the boxes, so the next OK is compared with the row
    // just read.
    OnInitDialog();
}
