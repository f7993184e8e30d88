// The "Category" dialog in which the organization page edits the category
// an organization defines for its members: its name, an optional member
// limit, an optional internal block code and the new-member price of each
// contract. It validates the entries and hands them back; it stores
// nothing (the page does, through CVkPOrganizationCategory).
//
// Use: construct; set m_nMode (1 while an existing organization is edited),
// m_strCategoryName, m_bMemberLimit/m_strMemberLimit,
// m_bBlockCode/m_strBlockCode and m_varPrices (row 0 "<All>", then one row
// per contract); exec(); after Accepted read them back (the prices of every
// row but the first). Cancel changes none of them.
#pragma once

#include <QtCore/QMap>
#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "part/data/VkPContractPrices.h"

namespace Ui {
class CVkPOrganizationCategoryDlg;
}
class CDataGridCtrl;

class CVkPOrganizationCategoryDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVkPOrganizationCategoryDlg(QWidget* parent = nullptr);
    ~CVkPOrganizationCategoryDlg() override;

    int m_nMode = 0;
    CString m_strCategoryName;
    int m_bMemberLimit = 0;
    CString m_strMemberLimit;
    int m_bBlockCode = 0;
    CString m_strBlockCode;
    CVkPContractPrices m_varPrices;

    // Shows the members; called when the dialog is shown.
    void OnInitDialog();
    // Validates (a balloon at the field to correct) and, when the entries
    // are good, writes them back and closes with Accepted.
    void OnOK();
    void OnVkpOrgMemberLimitCheck();
    void OnVkpOrgBlockCheck();
    // A typed price must be an amount ("12.5" is kept as "12.50"; other
    // text is refused with a balloon); one typed into the first row goes to
    // every row.
    void OnChangeVkpOrgDatatable(int nRow, int nColumn);

    CDataGridCtrl* Grid() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CVkPOrganizationCategoryDlg> m_ui;
    bool m_bInitialised = false;
    // The last accepted price of each grid row, put back when a typed one
    // is refused.
    QMap<int, CString> m_shownPrices;
};
