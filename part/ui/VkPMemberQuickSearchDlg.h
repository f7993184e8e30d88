// "Member Quick Search": a modal picker of one member of the member
// database. The user types the beginning of a member number, a last name
// and/or a first name and presses Search; the matching members are listed
// by name with whether the calling product may pick them ("Eligible",
// hidden for the facility product 'T', whose every member may be picked).
// A double click on an eligible member returns it.
//
// Use: construct; set m_pDatabase (the member database, open, owned by the
// caller), m_pOptionsDatabase (the database of the options table, for the
// member-number field's style and mask) and m_strCallingProgram ('Q', 'L',
// 'T' or 'B'); exec(). On Accepted, m_strIDNumber is the member's ID_Number
// and m_strMemberName its name as listed ("Last, First MI").
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "part/data/VkPMemberNumberOptions.h"
#include "part/data/VkPMemberSearch.h"

namespace Ui {
class CVkPMemberQuickSearchDlg;
}
class CDataGridCtrl;
class CDatabase;
class CMaskEditCtrl;
class QLineEdit;
class QPushButton;

class CVkPMemberQuickSearchDlg : public QDialog {
    Q_OBJECT
public:
    // The grid's columns.
    enum { kIDColumn, kNameColumn, kEligibleColumn };

    explicit CVkPMemberQuickSearchDlg(QWidget* parent = nullptr);
    ~CVkPMemberQuickSearchDlg() override;

    // Opens the dialog over pParent for the product strCallingProgram; true
    // with the picked member's ID_Number and listed name.
    static bool Pick(QWidget* pParent, CDatabase* pDatabase, CDatabase* pOptionsDatabase,
                     const CString& strCallingProgram, CString& strIDNumber, CString& strMemberName);

    // Set before the dialog opens.
    CDatabase* m_pDatabase = nullptr;
    CDatabase* m_pOptionsDatabase = nullptr;
    CString m_strCallingProgram;
    // The member picked.
    CString m_strIDNumber;
    CString m_strMemberName;
    // The name fields' texts.
    CString m_strLastName;
    CString m_strFirstName;

    // Opening: the member-number field's style and mask, no member picked,
    // the focus in the member-number field; runs when the dialog is first
    // shown. Without a member database it says so and the dialog closes.
    bool OnInitDialog();
    // "Search".
    void OnOK();
    // A double click on a row of the result grid.
    void OnLfDblClickVkpResultTable(int nRow);

    // The controls (tests drive them).
    CMaskEditCtrl* IDNumberEdit() const;
    QLineEdit* LastNameEdit() const;
    QLineEdit* FirstNameEdit() const;
    CDataGridCtrl* ResultGrid() const;
    QPushButton* SearchButton() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateData(bool bSaveAndValidate);

    std::unique_ptr<Ui::CVkPMemberQuickSearchDlg> m_ui;
    CVkPMemberNumberOptions m_numberOptions;
    bool m_bInitialized = false;
    // The members the grid lists, row by row.
    std::vector<CVkPMemberSearch::FoundMember> m_found;
};
