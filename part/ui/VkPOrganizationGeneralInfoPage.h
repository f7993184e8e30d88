// The "General Info" page of the member dialog for an organization: its
// category, contact, address and numbers, and its own member category
// ("Allow Members": name, member limit, block code and a new-member price per
// contract), kept in [Categories] with a price table of its own.
//
// Use: the dialog sets m_pDatabase, m_nMode, m_strCallingProgram and the data
// members from the [Members] row, adds the page to its sheet and calls
// OnInitDialog; on saving it calls OnSave (which writes the own category) and
// then writes the data members into the row: Category_Name is
// m_strCategoryName when m_bAllowMembers is set, else empty. UpdateFields
// shows the members again.
//
// The own category: checking "Allow Members" (or "...") opens the category
// dialog; the save then makes the category with its price table, or updates
// the one the organization had; clearing the check on an organization that
// had one moves its members (the pick-one dialog asks where; Cancel there
// refuses the save and changes nothing) and removes the category. The
// dialog writes all of it in the transaction of the organization's row.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "util/ProductCodes.h"
#include "part/data/VkPContractPrices.h"
#include "part/data/VkPOrganizationCategory.h"

class CDatabase;
namespace Ui {
class CVkPOrganizationGeneralInfoPage;
}

class CVkPOrganizationGeneralInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkPOrganizationGeneralInfoPage(QWidget* parent = nullptr);
    ~CVkPOrganizationGeneralInfoPage() override;

    static CString Caption() { return "General Info"; }

    bool OnInitDialog();
    // Takes the controls back into the members and decides what becomes
    // of the own category (asking where its members go when it is given
    // up); false (with the reason shown) refuses the dialog's save. The
    // dialog writes that change with the organization's row
    // (OwnCategoryChange), then calls OnSaved, or OnSaveRefused when the
    // category was refused.
    bool OnSave();
    const CVkPOwnCategoryChange& OwnCategoryChange() const { return m_ownCategoryChange; }
    void OnSaved();
    // The reason at the "..." button; a price table that could not be
    // made is shown in a message box and leaves a new organization without
    // a category of its own.
    void OnSaveRefused(bool bTableFailed, const CString& strReason);
    void UpdateFields();
    // Its controls by the Members column each one shows.
    std::vector<CShownAtLoad::Control> ShownControls() const;

    // The handlers of the page's controls.
    void OnSelchangeVkpCategoryCombo();
    void OnVkpAllowMembersCheck();
    // Runs the category dialog; true after its OK (the members then hold
    // what it returned).
    bool OnVkpAllowMemberButton();

    CDatabase* m_pDatabase = nullptr;
    // 1 while an existing organization is edited; anything else adds one.
    int m_nMode = 0;
    // The product that shows the page ('Q', 'L', 'T' or 'B'): the Added_By
    // of a category it makes.
    CString m_strCallingProgram = kTessamarProductCode;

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
    // The own category's prices: row 0 "<All>", then m_nContractCount
    // contracts.
    CVkPContractPrices m_varPrices;
    CString m_strAddressLine1;
    CString m_strAddressLine2;
    int m_bAllowMembers = 0;
    int m_nCategoryIndex = -1;
    CString m_strCity;
    CString m_strComments;
    CString m_strEmergencyName;
    CString m_strEmailAddress;
    CString m_strState;
    int m_nSubCategoryIndex = -1;
    int m_nContractCount = 0;
    // The organization had its own category when the page opened (or made
    // one since).
    int m_bHadOwnCategory = 0;

private:
    // The members from the controls, and back.
    void ReadControls();
    void WriteControls();
    void FillCategories();
    // The own category is stored (to be updated or given up, not made).
    bool OwnCategoryStored() const;
    bool PlanOwnCategory();
    bool PlanGiveUp();

    std::unique_ptr<Ui::CVkPOrganizationGeneralInfoPage> m_ui;
    // The own category was made by an earlier save of this page.
    bool m_bMadeHere = false;
    // What the last OnSave decided for the own category.
    CVkPOwnCategoryChange m_ownCategoryChange;
    // The own category as the page read it or last saved it: an update
    // writes only while it is stored so.
    CVkPOwnCategoryLoaded m_loadedCategory;
};
