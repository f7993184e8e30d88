// The user maintenance dialog: a desktop user's login name, password and
// names, "Change on next logon." and the user's rights on six pages. The
// opener sets the mode (0 add, 1 edit) and the user id, then runs it;
// Accepted means the user and the rights were saved. After OK the opener
// compares m_strUserName with the logged-in user's name
// (CUserMaintenance::SameUserName).
//
// The password box starts empty: left empty while editing, the stored
// password stays.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "util/DialogModes.h"
#include "server/core/users/UserRightsPage.h"

namespace Ui {
class CUserMaintenanceDlg;
}
class QCheckBox;
class QLineEdit;
class QTabWidget;
class CUserRightsPageWidget;
class CUserAdminPage;
class CUserLeaguePlayPage;
class CUserBracketPlayPage;
class CUserParticipantPage;
class CUserMaintPage;
class CUserMiscOptionsPage;
class CUserMaintenance;

class CUserMaintenanceDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUserMaintenanceDlg(QWidget* parent = nullptr);
    ~CUserMaintenanceDlg() override;

    // Set by the opener.
    int m_nEditMode = VK_MODE_NEW;
    long m_lUserID = -1;
    // The user's rights row (edit mode).
    long m_lOptionsID = -1;
    // The user name as loaded (empty when adding).
    CString m_strUserName;
    // The id of the user OK saved.
    long m_lSavedID = -1;
    // OK found the user deleted by another user: the dialog closed, and
    // the list it came from is to be read again.
    bool m_bRowGone = false;

    // The six pages, in the order of the tabs.
    CUserAdminPage* m_pAdminPage;
    CUserLeaguePlayPage* m_pLeaguePlayPage;
    CUserBracketPlayPage* m_pBracketPlayPage;
    CUserParticipantPage* m_pParticipantPage;
    CUserMaintPage* m_pMaintPage;
    CUserMiscOptionsPage* m_pMiscOptionsPage;

    // Reads the user to edit into the controls. False when the dialog must
    // not open (the user or the user's rights are gone, or could not be
    // read: the reason was shown).
    bool OnInitDialog();
    // OnInitDialog, then the modal loop (Rejected at once when it refused).
    int exec() override;

    QLineEdit* UserIDEdit() const;
    QLineEdit* PasswordEdit() const;
    QLineEdit* LastNameEdit() const;
    QLineEdit* FirstNameEdit() const;
    QCheckBox* ChangeCheck() const;
    QTabWidget* Tabs() const;
    CUserRightsPageWidget* Page(EUserRightsPage page) const;

public slots:
    void OnOK();

private:
    void OnPageShown(int index);

    std::unique_ptr<Ui::CUserMaintenanceDlg> m_ui;
    // Made by OnInitDialog: the rows it read, for OK's save.
    std::unique_ptr<CUserMaintenance> m_editor;
    // What the controls showed of the user and of the rights as read.
    CShownAtLoad m_shownUser, m_shownRights;
};
