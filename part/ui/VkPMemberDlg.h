// The "Add/Edit Member" dialog: adds or edits one [Members] row of the
// member database, a person (general, personal, contract and holds pages) or
// an organization (organization, contract and holds pages).
//
// Use: construct; SetDatabases(member database, options database); set
// m_nMode (1 with m_strIDNumber to edit, 0 to add), m_strCallingProgram
// ('Q', 'L', 'T' or 'B') and, when adding, optionally m_strIDNumber and
// m_bMember; optionally the label texts; DoModal(); on Accepted read the
// m_strSaved... members (and, for 'T', m_arrMembershipIndexes). Both
// databases stay the caller's. The member database's kind is
// CVkSqlDialect::GetMemberDatabaseType().
//
// A person heads its household unless m_strHeadIDNumber names another
// member; only the head (or a new member not yet in a household) gets the
// contract page. The memberships bought there for a new member are stored
// at once but name no one until OK stores the member, which gives them its
// ID in its insert's transaction; Cancel, or moving to another member
// without saving, deletes them. Saving an edited member under a new ID carries its
// memberships, holds and household along; a failed write is shown and the
// dialog stays open.
//
// The services a sibling product calls without the dialog are the statics
// IsMemberEleigible, DoesMemberHaveHold and GetContractPrice (see
// CVkPMemberServices for what they test).
#pragma once

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "part/data/VkPMembers.h"

class CDatabase;
class CMaskEditCtrl;
class CVkPMemberContractPage;
class CVkPMemberGeneralInfoPage;
class CVkPMemberPersonalInfoPage;
class CVkPOrganizationGeneralInfoPage;
class CVkPMemberHoldsPage;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace Ui {
class CVkPMemberDlg;
}

class CVkPMemberDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVkPMemberDlg(QWidget* parent = nullptr);
    ~CVkPMemberDlg() override;

    void SetDatabases(CDatabase* pDatabase, CDatabase* pOptionsDatabase);
    // OnInitDialog, then the dialog runs; Rejected when the member to edit
    // is not found; -1, with the reason shown, when the member database is
    // null or closed (nothing opens).
    int DoModal();
    // Reads the options and the member, builds the page set; false (after
    // "ID Number not found.  Aborting Edit.") when the member to edit is
    // gone, and the dialog is then rejected.
    bool OnInitDialog();
    // Validates and writes the row; true when it was written.
    bool OnSave();
    // OK: saves, and closes only when the save succeeded.
    void OnOK();
    // Cancel: for the facility product ('T') the memberships added while the
    // dialog was open are deleted again; for every product those bought for
    // a member it did not store.
    void OnCancel();
    // Moves the dialog to another member of the household (nSwitchTo
    // non-zero: the member strID; otherwise a new member of the household).
    void AddFamilyMember(int nSwitchTo, const CString& strID);

    // Whether the member may enter now: 0 eligible, 1 no current membership
    // (or outside the contract's days and hours), 2 entries used up, 3 on
    // hold; -1 when the member database failed (its text is shown).
    static int IsMemberEleigible(const CString& strID, CDatabase* pDatabase, const CString& strProductCode,
                                 const CString& strOption1, bool bCheckOwnID, const CString& strHouseholdID);
    // Whether an active hold of the product applies to the member now (only
    // the facility product's holds count). The last two arguments are not
    // used. A failed read is shown and reads as no hold.
    static bool DoesMemberHaveHold(const CString& strID, CDatabase* pDatabase, const CString& strProductCode,
                                   const CString& strOption1, const CString& strOption2, const CString& strOption3,
                                   const CString& strUnused1 = CString(), const CString& strUnused2 = CString());
    // The contract's price in the area (empty: "<All>") from the category's
    // price table, without a leading "$"; "0.00" when there is no such row;
    // "" (after the reason is shown) when the table name is refused or the
    // database failed.
    static CString GetContractPrice(const CString& strPriceTable, const CString& strArea,
                                    const CString& strContract, CDatabase* pDatabase);

    CString m_strHeadIDNumber;
    CString m_strIDNumber;
    CString m_strCallingProgram;
    std::vector<CString> m_arrMembershipIndexes;
    CString m_strSavedIDNumber;
    // The member as read for editing, or as its last save wrote it: the
    // save compares the stored row with it.
    std::optional<CVkPMember> m_loadedMember;
    // What the controls showed of m_loadedMember: a column whose control
    // still shows it stays as stored.
    CShownAtLoad m_shown;
    CString m_strSavedCategory;
    CString m_strSavedSubCategory;
    CString m_strSavedTitle;
    int m_nMode = 0;
    bool m_bMember = true;
    CString m_strCardLabel = "Card ID:";
    CString m_strFirstNameLabel = "First Name:";
    CString m_strLastNameLabel = "Last Name:";
    CString m_strMILabel = "MI:";

    // The header's values (taken from the controls when saving).
    CString m_strCardNumber;
    int m_bEligible = 0;
    CString m_strFirstName;
    CString m_strLastName;
    CString m_strMI;

    // The pages (owned by the dialog; in the sheet as the member needs them).
    CVkPMemberPersonalInfoPage* m_pagePersonal = nullptr;
    CVkPMemberGeneralInfoPage* m_pageGeneral = nullptr;
    CVkPOrganizationGeneralInfoPage* m_pageOrganization = nullptr;
    CVkPMemberContractPage* m_pageContract = nullptr;
    CVkPMemberHoldsPage* m_pageHolds = nullptr;

    // The controls (hosts and tests).
    CMaskEditCtrl* IDEdit() const;
    QLineEdit* CardEdit() const;
    QLineEdit* FirstNameEdit() const;
    QLineEdit* MIEdit() const;
    QLineEdit* LastNameEdit() const;
    QCheckBox* EligibleCheck() const;
    QLabel* LastNameLabel() const;
    QTabWidget* Sheet() const;
    bool IsOrganization() const { return m_bOrganization; }

    // "Now" for the save (tests give their own); the system's clock without.
    void SetClock(std::function<COleDateTime()> clock) { m_clock = std::move(clock); }

protected:
    void reject() override;
    // Cancel when the memberships added could not be taken back: the reason,
    // then the memberships that stay stored; No keeps the dialog open.
    static constexpr const char* kDiscardFailedQuestion =
        "The memberships added could not be removed:\n%s\n\nThese memberships stay stored:\n%s\n\n"
        "Close the member anyway?";

    CDatabase* m_pDatabase = nullptr;
    CDatabase* m_pOptionsDatabase = nullptr;
    bool m_bOrganization = false;

private:
    int MemberDatabaseType() const;
    // The memberships the contract page stored for a member not stored yet
    // (they name no one until its OK; leaving the member discards them).
    std::vector<CString> PendingMemberships() const;
    // The ID as the control holds it, in the stored form.
    CString IDValue() const;
    void SetIDValue(const CString& strID);
    // Header and pages from a [Members] row (opening step 4).
    void ShowMember(const CVkPMember& row);
    // The holds page shows the member of the header.
    void GiveHoldsPageTheMember();
    // Remembers what the header's and the pages' controls show of the
    // loaded member (m_shown).
    void RememberShown();
    void ShowContractPage(const CVkPMember& row);
    void ReadHeader();
    void WriteHeader();
    // The third page of the sheet is the contract page.
    bool ThirdPageIsContract() const;
    void Balloon(const char* pszTitle, QWidget* pField);
    void AddPage(QWidget* pPage, const CString& strCaption);
    void RemovePage(QWidget* pPage);

    std::unique_ptr<Ui::CVkPMemberDlg> m_ui;
    std::function<COleDateTime()> m_clock;
    bool m_bSaveMask = true;
    // The ID control's text right after a member was shown (an unchanged
    // control keeps the stored ID as it is).
    QString m_strShownIDText;
};
