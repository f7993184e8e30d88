// The playing-area dialog: one area of a facility, its name, abbreviation
// and the area it is a sub-area of. The opener sets the mode (0 add, 1
// edit), the facility id and, to edit, the area id, then runs it; Accepted
// means a row was written. The parent list leaves out the edited area and
// the areas below it; an area that another product added is not opened.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "util/DialogModes.h"

class CPlayingAreaEditor;

namespace Ui {
class CPlayingAreaDlg;
}
class QCheckBox;
class QComboBox;
class QLineEdit;

class CPlayingAreaDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPlayingAreaDlg(QWidget* parent = nullptr);
    ~CPlayingAreaDlg() override;

    // Set by the opener.
    long m_nMode = VK_MODE_NEW;
    long m_lFacilityID = -1;
    long m_lPlayingAreaID = -1;
    // The dialog's values (read from the controls by OK); m_nParent is the
    // index of the chosen parent in the list, -1 for none.
    CString m_strPlayingAreaName;
    CString m_strAreaAbbreviation;
    bool m_bSubArea = false;
    int m_nParent = -1;
    // The area written by OK.
    long m_lSavedID = -1;

    // Fills the parent list and reads the area to edit into the controls.
    // False when the dialog must not open (its message was shown).
    bool OnInitDialog();
    // OnInitDialog, then the modal loop (Rejected at once when it refused).
    int exec() override;
    // Closed because another user deleted the edited area: the opener
    // reads its list again.
    bool RowGone() const { return m_bRowGone; }

    QLineEdit* NameEdit() const;
    QLineEdit* AbbreviationEdit() const;
    QCheckBox* SubAreaCheck() const;
    QComboBox* ParentCombo() const;

public slots:
    void OnOK();
    void OnSubArea();

private:
    void UpdateData(bool bSaveAndValidate);
    // After a save refused over another user's change: reads the area
    // again into the controls, or closes when it is gone.
    void ReadAgain();

    std::unique_ptr<Ui::CPlayingAreaDlg> m_ui;
    // Made by OnInitDialog: it keeps the row as loaded for the save.
    std::unique_ptr<CPlayingAreaEditor> m_pEditor;
    // What the controls showed of the row loaded for editing.
    CShownAtLoad m_shown;
    // OnInitDialog found no area to edit.
    bool m_bNotFound = false;
    bool m_bRowGone = false;
};
