// The "General Info" page of the member dialog for a person: category and
// sub-category, gender, e-mail, address, home phone and comments.
//
// Use: the dialog sets m_pDatabase and the data members from the [Members]
// row, adds the page to its sheet and calls OnInitDialog; on saving it calls
// OnSave (false: the page refused, with its balloon shown) and writes the
// data members; UpdateFields shows the members again after the dialog
// changed them.
#pragma once

#include <QtWidgets/QWidget>

#include "CString.h"

class CDatabase;

class CVkPMemberGeneralInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkPMemberGeneralInfoPage(QWidget* parent = nullptr);
    ~CVkPMemberGeneralInfoPage() override;

    static CString Caption() { return "General Info"; }

    bool OnInitDialog();
    bool OnSave();
    void UpdateFields();

    CString m_strZip;
    CString m_strHomePhone;
    CString m_strSubCategory;
    CString m_strCategory;
    CDatabase* m_pDatabase = nullptr;
    CString m_strAddressLine1;
    CString m_strAddressLine2;
    int m_nCategoryIndex = -1;
    CString m_strCity;
    CString m_strComments;
    CString m_strEmailAddress;
    // 0 male, 1 female, -1 none.
    int m_nGender = -1;
    CString m_strState;
    int m_nSubCategoryIndex = -1;
};
