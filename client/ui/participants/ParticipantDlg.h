// "Add/Edit Participant": the member id, the names, the eligible mark and
// comments, over a sheet with the Personal Info page and, for a person
// being edited, the holds this product put on the person. The save is the
// editor's (ParticipantEditor.h); a refused save shows the table's lines
// in a balloon at the Last Name box and the dialog stays open.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "util/DialogModes.h"
#include "client/core/participants/ParticipantEditor.h"

namespace Ui {
class CParticipantDlg;
}
class CMaskEditCtrl;
class CParticipantPersonalInfoPage;
class CVkUHoldListPage;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class CParticipantDlg : public QDialog {
    Q_OBJECT
public:
    explicit CParticipantDlg(QWidget* parent = nullptr);
    ~CParticipantDlg() override;

    // Set by the caller before exec: 0 add, 1 edit (switched to 0 when the
    // person is not found) and the person's id; after an add, the new id.
    int m_nMode = VK_MODE_NEW;
    long m_lParticipantID = 0;
    // An ID number a caller may hand in for add mode.
    CString m_strPresetIDNumber;
    // After OK: the names as saved.
    CString m_strFirstName, m_strLastName, m_strMI, m_strComments;
    bool m_bEligible = true;
    // OK found the person deleted by another user: the dialog closed, and
    // the list it came from is to be read again.
    bool m_bRowGone = false;

    int exec() override;
    // Reads the options and the person and fills the controls (exec calls
    // it; tests call it to show the dialog without running it).
    void InitDialog();

    CMaskEditCtrl* MemberIDEdit() const;
    QPushButton* EditIDButton() const;
    QCheckBox* EligibleCheck() const;
    QLineEdit* LastNameEdit() const;
    QLineEdit* FirstNameEdit() const;
    QLineEdit* MIEdit() const;
    QPlainTextEdit* CommentsEdit() const;
    QTabWidget* Sheet() const;
    CParticipantPersonalInfoPage* PersonalInfoPage() const { return m_pPersonalInfo; }
    // nullptr unless a person is edited.
    CVkUHoldListPage* HoldsPage() const { return m_pHolds; }
    const CMemberIDOptions& Options() const { return m_options; }

public slots:
    void OnOK();
    void OnEditID();

private:
    void SetPresetID();

    std::unique_ptr<Ui::CParticipantDlg> m_ui;
    CParticipantPersonalInfoPage* m_pPersonalInfo;
    CVkUHoldListPage* m_pHolds = nullptr;
    CParticipantEditor m_editor;
    // What the controls showed of the participant loaded for editing.
    CShownAtLoad m_shown;
    CMemberIDOptions m_options;
    bool m_bInitialised = false;
};
