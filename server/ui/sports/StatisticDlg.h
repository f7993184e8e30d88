// The statistic editor ("Add/Edit Statistic"): a statistic's title and its
// formula, built from the sport's statistics and the operator buttons or
// typed. The opener sets the sport and the mode (0 adds, 1 edits; editing
// also the statistic's id, title, formula and column) and the sport's
// statistics table as known, then runs it. Accepted means the statistic was
// saved (a new one with its column, the table made when the sport had none);
// the opener then reads the id, title, formula, column and table back.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "data/QBStatistics.h"
#include "desktop/ui/ShownAtLoad.h"
#include "platform/CString.h"
#include "util/DialogModes.h"

namespace Ui {
class CStatisticDlg;
}
class QComboBox;
class QLineEdit;
class QPushButton;

class CStatisticDlg : public QDialog {
    Q_OBJECT
public:
    explicit CStatisticDlg(QWidget* parent = nullptr);
    ~CStatisticDlg() override;

    long m_lSportID = -1;
    long m_lStatisticID = -1;
    int m_nEditMode = VK_MODE_NEW;
    CString m_strStatName;
    CString m_strFormula;
    CString m_strColumnName;
    // The sport's statistics table (empty when none is known); a new
    // statistic's column goes into it.
    CString m_strStatisticsTable;

    // Fills the list of the sport's statistics and shows the values set.
    void OnInitDialog();
    // OnInitDialog, then the modal loop.
    int exec() override;

    // Closed because another user deleted the edited statistic: the opener
    // drops it from its list.
    bool RowGone() const { return m_bRowGone; }

    QLineEdit* TitleEdit() const;
    QLineEdit* FormulaEdit() const;
    QComboBox* StatList() const;
    // The operator button of "+", "-", "/", "*", "(" or ")".
    QPushButton* OperatorButton(char op) const;

public slots:
    void OnOK();
    // Puts "[" title "]" of the chosen entry into the formula.
    void OnSelectStat(int index);

private slots:
    void KeepInsertPlace();

private:
    // After a save refused over another user's change: reads the statistic
    // again and shows it, or closes when it is gone.
    void ReadAgain();
    // Puts text into the formula at its caret: a selection is replaced
    // (and the text inserted stays selected), otherwise the caret stands
    // after it. The formula then has the focus.
    void InsertIntoFormula(const QString& text);

    std::unique_ptr<Ui::CStatisticDlg> m_ui;
    // The edited statistic as the opener read it (its id, title and
    // formula), or as the dialog's last save wrote it.
    CQBStatistic m_loaded;
    // What the title and formula boxes showed of it.
    CShownAtLoad m_shown;
    // Where the formula's caret or selection was when it last had the focus
    // (-1: at its end).
    int m_nInsertStart = -1;
    int m_nInsertLength = 0;
    bool m_bRowGone = false;
};
