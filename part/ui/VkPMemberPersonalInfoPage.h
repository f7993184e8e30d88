// The "Personal Info" page of the member dialog for a person: date of birth,
// title, the two custom fields, payroll deduction, phones, emergency contact
// and the household's family table (add, remove, switch to a member).
//
// Use: the dialog sets m_pDatabase (the member database, whose kind is
// CVkSqlDialect::GetMemberDatabaseType), m_pOptionsDatabase, m_pMemberDlg
// and the data members from the [Members] row, adds the page to its sheet
// and calls OnInitDialog; on saving it calls OnSave (false: the page
// refused, with its balloon shown) and writes the data members;
// UpdateFields shows the members again after the dialog changed them (the
// title list and the family table are not read again).
//
// The family table lists the household of the dialog's m_strHeadIDNumber
// (none without a dialog). Taking an existing member in, or letting one go,
// writes the member's household at once, not at the dialog's save. Moving
// to another member, or to a new member of the household, is the dialog's
// AddFamilyMember.
//
// The date of birth is typed as "MM/DD/YYYY": empty is no date (the zero
// date); a date typed in part, or one that does not exist, is refused.
#pragma once

#include <QtWidgets/QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "platform/OleDateTime.h"

class CDatabase;
class CDataGridCtrl;
class CMaskEditCtrl;
class CVkPMemberDlg;
class QComboBox;
class QPushButton;

namespace Ui {
class CVkPMemberPersonalInfoPage;
}

class CVkPMemberPersonalInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkPMemberPersonalInfoPage(QWidget* parent = nullptr);
    ~CVkPMemberPersonalInfoPage() override;

    static CString Caption() { return "Personal Info"; }

    bool OnInitDialog();
    bool OnSave();
    void UpdateFields();
    // Its controls by the Members column each one shows.
    std::vector<CShownAtLoad::Control> ShownControls() const;
    // Appends a family-table row (not head) for the member.
    void AddMemberToTable(const CString& strID, const CString& strName);

    // The buttons: "Add Family Member" ("New Member" or "Existing Member"),
    // "Remove Family Member" ("Remove from Family Only" or "Remove from
    // Database"), "Switch to Family Member" and "Make Selected Member Head of
    // Household" (which does nothing).
    void OnVkpAddButton();
    void OnVkpRemoveButton();
    void OnVkpSwitchButton();
    void OnVkpHeadButton();

    CString m_strTitle;
    CDatabase* m_pDatabase = nullptr;
    CDatabase* m_pOptionsDatabase = nullptr;
    // The zero date (COleDateTime(0.0)) means no date of birth.
    COleDateTime m_dtDateOfBirth = COleDateTime(0.0);
    CString m_strWorkPhone;
    CString m_strMobilePhone;
    CString m_strPager;
    CString m_strFax;
    CString m_strEmergencyPhone;
    CVkPMemberDlg* m_pMemberDlg = nullptr;
    CString m_strJobTitle;
    CString m_strCustom1Label;
    CString m_strMailCode;
    CString m_strCustom2Label;
    CString m_strEmergencyName;
    int m_nTitleIndex = -1;
    int m_bPayrollDeduction = 0;

    // The member quick search as the page opens it for "Existing Member":
    // a modal picker on the member and options databases for the product
    // code given; true with the chosen member's ID_Number and listed name.
    using QuickSearchFunction = bool (*)(QWidget* pParent, CDatabase* pDatabase, CDatabase* pOptionsDatabase,
                                         const CString& strCallingProgram, CString& strID, CString& strName);
    // The library's quick search (CVkPMemberQuickSearchDlg::Pick); null picks nobody.
    static QuickSearchFunction s_pfnQuickSearch;
    // Picks the existing member to take in; empty: s_pfnQuickSearch.
    std::function<bool(CString& strID, CString& strName)> m_fnPickMember;
    // Moves the dialog to a member of the household (nSwitchTo non-zero:
    // the member strID; zero: a new member); empty: m_pMemberDlg's
    // AddFamilyMember.
    std::function<void(int nSwitchTo, const CString& strID)> m_fnAddFamilyMember;

    // The controls (the dialog and tests).
    CMaskEditCtrl* DateOfBirthEdit() const;
    QComboBox* TitleCombo() const;
    CDataGridCtrl* FamilyTable() const;
    QPushButton* SwitchButton() const;
    QPushButton* RemoveButton() const;
    QPushButton* HeadButton() const;
    QPushButton* AddButton() const;

private:
    // Data exchange: true reads the controls into the members, false shows
    // the members.
    void UpdateData(bool bSaveAndValidate);
    void LoadFamilyTable();
    // Switch, Remove and Make-head need a household of two or more.
    void EnableFamilyButtons();
    // The popup menu of the commands at the button's top-right corner:
    // the chosen command's number (from 1), 0 when none was chosen.
    int ChooseFamilyCommand(QPushButton* button, std::initializer_list<const char*> commands);
    bool PickMember(CString& strID, CString& strName);
    void MoveToFamilyMember(int nSwitchTo, const CString& strID);
    CString HeadIDNumber() const;

    std::unique_ptr<Ui::CVkPMemberPersonalInfoPage> m_ui;
};
