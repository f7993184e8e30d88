// The category pricing dialog: for every contract of the member database,
// the price of each member category ("<All>") and of each of its
// sub-categories, as one grid. A price typed into "<Default>" fills the
// whole row, one typed into a category's "<All>" its sub-categories. OK
// writes the prices that changed into the categories' price tables (all or
// nothing) and closes; Cancel closes without writing.
//
// Use: CVkPCategoryPricingDlg dlg(pMemberDatabase, parent); dlg.exec(); the
// connection is the caller's, open, and of the member database's kind
// (CVkSqlDialect::GetMemberDatabaseType, or set m_nDatabaseType before
// exec). Without a database, or when it cannot be read, a message says so
// and exec returns Rejected without showing the dialog.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"

class CDatabase;
class CDataGridCtrl;
class CVkPCategoryPricing;

namespace Ui {
class CVkPCategoryPricingDlg;
}

class CVkPCategoryPricingDlg : public QDialog {
    Q_OBJECT
public:
    CVkPCategoryPricingDlg(CDatabase* pMemberDatabase, QWidget* parent = nullptr);
    ~CVkPCategoryPricingDlg() override;

    // The kind of the member database (its dialect).
    int m_nDatabaseType;

    int exec() override;

    // Loads the grid; false (after the message) when it cannot.
    bool OnInitDialog();
    // Ends a cell edit in progress, saves and closes with Accepted; a failed
    // save is shown and the dialog stays open with what was typed, or, when
    // another user changed a price since, with the prices read again.
    void OnOK();
    // A cell's price changed: the fill rule, or a refused price put back.
    void OnChangeVkpPriceTable(int row, int column);

    CDataGridCtrl* Grid() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowRow(int row, const std::vector<int>& columns);
    // OnInitDialog with the cell of the contract that was current still
    // current (rejects when the prices cannot be read).
    void ReadPricesAgain();

    std::unique_ptr<Ui::CVkPCategoryPricingDlg> m_ui;
    CDatabase* m_pDatabase;
    std::unique_ptr<CVkPCategoryPricing> m_pricing;
    bool m_bInitialised = false;
};
