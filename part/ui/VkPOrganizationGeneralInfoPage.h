// The "General Info" page of the member dialog for an organization: its
// category, contact, address and numbers, and its own member category
// ("Allow Members": name, member limit, block code and a new-member price per
// contract), kept in [Categories] with a price table of its own.
//
// Use: the dialog sets m_pDatabase, m_nMode and the data members from the
// [Members] row, adds the page to its sheet and calls OnInitDialog; on saving
// it calls OnSave (which writes the own category) and then writes the data
// members into the row. UpdateFields shows the members again.
#pragma once

#include <QtWidgets/QWidget>

#include "CString.h"

class CDatabase;

class CVkPOrganizationGeneralInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkPOrganizationGeneralInfoPage(QWidget* parent = nullptr);
    ~CVkPOrganizationGeneralInfoPage() override;

    static CString Caption() { return "General Info"; }

    bool OnInitDialog();
    // Takes the controls back into the members and writes the own category;
    // false (with the reason shown) refuses the dialog's save.
    bool OnSave();
    void UpdateFields();

    CDatabase* m_pDatabase = nullptr;
    // 1 while an existing organization is edited.
    int m_nMode = 0;

    CString m_strZip;
    CString m_strHomePhone;
    CString m_strFax;
    CString m_strEmergencyPhone;
    CString m_strSubCategory;
    CString m_strCategory;
    CString m_strCategoryName;
    CString m_strBlockCode;
    CString m_strMemberLimit;
    int m_bBlockCode = 0;
    int m_bMemberLimit = 0;
    CString m_strAddressLine1;
    CString m_strAddressLine2;
    int m_bAllowMembers = 0;
    CString m_strCity;
    CString m_strComments;
    CString m_strEmergencyName;
    CString m_strEmailAddress;
    CString m_strState;
};
