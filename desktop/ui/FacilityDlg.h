// The facility dialog: a facility's name and abbreviation, added or edited.
// The opener sets the mode (0 add, 1 edit) and the facility id, then runs
// it; Accepted means a row was written. A facility that another product
// added is not opened: a message says it is read-only.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "util/DialogModes.h"

class CFacilityEditor;

namespace Ui {
class CFacilityDlg;
}
class QCheckBox;
class QLineEdit;

class CFacilityDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFacilityDlg(QWidget* parent = nullptr);
    ~CFacilityDlg() override;

    // Set by the opener.
    long m_nMode = VK_MODE_NEW;
    long m_lFacilityID = -1;
    // The dialog's values (read from the controls by OK).
    CString m_strFacilityName;
    CString m_strFacilityAbbreviation;
    bool m_bPool = false;
    int m_nNumberOfLanes = 0;
    // The supervisor of a new facility (the administration program names
    // the site's contact); empty by default.
    CString m_strNewSupervisorName;
    CString m_strNewSupervisorEmail;
    // The facility written by OK.
    long m_lSavedID = -1;

    // Reads the facility to edit into the controls. False when the dialog
    // must not open (another product's facility: its message was shown).
    bool OnInitDialog();
    // OnInitDialog, then the modal loop (Rejected at once when it refused).
    int exec() override;
    // Closed because another user deleted the edited facility: the opener
    // reads its list again.
    bool RowGone() const { return m_bRowGone; }

    QLineEdit* NameEdit() const;
    QLineEdit* AbbreviationEdit() const;
    QCheckBox* PoolCheck() const;
    QLineEdit* LanesEdit() const;

public slots:
    void OnOK();
    void OnSwimmingPool();

private:
    void UpdateData(bool bSaveAndValidate);
    // After a save refused over another user's change: reads the facility
    // again into the controls, or closes when it is gone.
    void ReadAgain();

    std::unique_ptr<Ui::CFacilityDlg> m_ui;
    // Made by OnInitDialog: it keeps the row as loaded for the save.
    std::unique_ptr<CFacilityEditor> m_pEditor;
    // What the controls showed of the row loaded for editing.
    CShownAtLoad m_shown;
    // OnInitDialog found no facility to edit.
    bool m_bNotFound = false;
    bool m_bRowGone = false;
};
