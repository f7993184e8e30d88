// "Add/Edit Controls": one spreadsheet control (a game sheet's or a score
// card's cell layout): its name, kind, template file of the kind's folder
// and the cells, edited in a two-column grid. The caller sets m_nMode
// (1 edit, else add) and m_nControlID, then runs it modally; Accepted means
// the row was saved. What is saved is CExcelControlEditor's.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <optional>

#include "platform/CString.h"
#include "data/QBExcelControls.h"
#include "desktop/ui/ShownAtLoad.h"

namespace Ui {
class CExcelControlDlg;
}
class CDataGridCtrl;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CExcelControlDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExcelControlDlg(QWidget* parent = nullptr);
    ~CExcelControlDlg() override;

    int m_nMode = 0;
    long m_nControlID = -1;
    // Closed because another user deleted the edited control: the opener
    // reads its list again.
    bool RowGone() const { return m_bRowGone; }

    // Loads the control (edit mode) or the empty game sheet; called by
    // showEvent, callable before (tests).
    void OnInitDialog();
    // The grid of the current kind, every value "0".
    void SetupGrid();
    // The template files of the current kind's folder.
    void ListTemplateFiles();

    QLineEdit* NameEdit() const;
    QComboBox* FileCombo() const;
    QRadioButton* GameSheetRadio() const;
    QRadioButton* ScoreCardRadio() const;
    CDataGridCtrl* Grid() const;
    QPushButton* OKButton() const;

public slots:
    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int Kind() const;
    void OnKindClicked();
    // Remembers what the controls show of the loaded control.
    void RememberShown();
    // After a save refused over another user's change: reads the control
    // again and shows it, or closes when it is gone.
    void ReadAgain();

    std::unique_ptr<Ui::CExcelControlDlg> m_ui;
    // The control as the dialog read it (editing): its save compares with it.
    std::optional<CQBExcelControl> m_loaded;
    bool m_bInitialised = false;
    bool m_bRowGone = false;
    // What the controls showed of the control loaded for editing.
    CShownAtLoad m_shown;
};
