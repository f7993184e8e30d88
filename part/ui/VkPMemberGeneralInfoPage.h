// The "General Info" page of the member dialog for a person: category and
// sub-category, gender, e-mail, address, home phone and comments.
//
// Use: the dialog sets m_pDatabase (the member database, whose kind is
// CVkSqlDialect::GetMemberDatabaseType) and the data members from the
// [Members] row, adds the page to its sheet and calls OnInitDialog; on saving
// it calls OnSave (false: the page refused, with its balloon shown) and
// writes the data members; UpdateFields shows the members again after the
// dialog changed them (the category list is not read again).
//
// Zip and phone are the masked edits' values: the digits without the mask's
// literals. Choosing another category clears the sub-category held, so that
// a member never keeps the sub-category of a category it left.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"

class CDatabase;
class CMaskEditCtrl;
class QComboBox;
class QRadioButton;

namespace Ui {
class CVkPMemberGeneralInfoPage;
}

class CVkPMemberGeneralInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkPMemberGeneralInfoPage(QWidget* parent = nullptr);
    ~CVkPMemberGeneralInfoPage() override;

    static CString Caption() { return "General Info"; }

    bool OnInitDialog();
    bool OnSave();
    void UpdateFields();
    // Its controls by the Members column each one shows.
    std::vector<CShownAtLoad::Control> ShownControls() const;
    // A category chosen in the list.
    void OnSelchangeVkpCategoryCombo();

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

    // The controls (the dialog and tests).
    QComboBox* CategoryCombo() const;
    QComboBox* SubCategoryCombo() const;
    QRadioButton* MaleRadio() const;
    QRadioButton* FemaleRadio() const;
    CMaskEditCtrl* ZipEdit() const;
    CMaskEditCtrl* HomePhoneEdit() const;

private:
    // Data exchange: true reads the controls into the members, false shows
    // the members.
    void UpdateData(bool bSaveAndValidate);
    // Fills the sub-category list with those of the category selected.
    void FillSubCategories();

    std::unique_ptr<Ui::CVkPMemberGeneralInfoPage> m_ui;
};
