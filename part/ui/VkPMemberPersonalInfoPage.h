// The "Personal Info" page of the member dialog for a person: date of birth,
// title, the two custom fields, payroll deduction, phones, emergency contact
// and the household's family table (add, remove, switch to a member).
//
// Use: the dialog sets m_pDatabase, m_pOptionsDatabase, m_pMemberDlg and the
// data members from the [Members] row, adds the page to its sheet and calls
// OnInitDialog; on saving it calls OnSave and writes the data members;
// UpdateFields shows the members again after the dialog changed them.
#pragma once

#include <QtWidgets/QWidget>

#include "CString.h"
#include "OleDateTime.h"

class CDatabase;
class CVkPMemberDlg;

class CVkPMemberPersonalInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkPMemberPersonalInfoPage(QWidget* parent = nullptr);
    ~CVkPMemberPersonalInfoPage() override;

    static CString Caption() { return "Personal Info"; }

    bool OnInitDialog();
    bool OnSave();
    void UpdateFields();
    // Appends a family-table row (not head) for the member.
    void AddMemberToTable(const CString& strID, const CString& strName);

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
};
