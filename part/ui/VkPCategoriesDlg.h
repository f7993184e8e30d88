// The categories pane: the two-level tree of participant categories in a
// grid, with entry controls to add, edit and delete them. The host hands in
// its product code; rows another product added are shown grey and cannot be
// edited or deleted here. With the code "Q" the member limit and "Pricing"
// are hidden.
//
// Use as a pane: CVkPCategoriesDlg pane(view, "Q"); pane.Create(); or
// construct with a parent, call SetCallingProgram, then Create. A sibling
// product that offers "Pricing" sets m_pMemberDatabase (its open member
// database) before Create: "Pricing" opens the category pricing dialog on
// it (without one, a message says the prices cannot be shown).
#pragma once

#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "desktop/ui/ShownAtLoad.h"
#include "platform/CString.h"
#include "part/data/CategoryEditor.h"

class CDatabase;

namespace Ui {
class CVkPCategoriesDlg;
}

class CVkPCategoriesDlg : public QWidget {
    Q_OBJECT
public:
    explicit CVkPCategoriesDlg(QWidget* parent = nullptr);
    // The pane of a host view, for the product with the code.
    CVkPCategoriesDlg(QWidget* view, const CString& strCallingProgram);
    ~CVkPCategoriesDlg() override;

    // Call before Create.
    void SetCallingProgram(const CString& strCode) { m_strCallingProgram = strCode; }
    // Sets the controls up for the product and loads the grid.
    bool Create();

    QWidget* m_pView = nullptr;
    // The member database of the category pricing (the caller's connection).
    CDatabase* m_pMemberDatabase = nullptr;
    CString m_strCallingProgram;
    long m_nID = 0;
    CString m_strName;
    bool m_bSubCategory = false;
    int m_nParentIndex = -1;
    bool m_bBlockCode = false;
    CString m_strBlockCode;
    bool m_bMemberLimit = false;
    CString m_strMemberLimit;
    // 0 while adding, 1 while editing.
    int m_nEditMode = 0;

    // The handlers (public so that a host or a test can drive them).
    // `row` is the grid's row now current.
    void OnRowChangeVkpCategoryTable(long row);
    void OnVkpSubCheck();
    void OnVkpBlockCheck();
    void OnVkpMemberLimitCheck();
    void OnVkpAddButton();
    void OnVkpEditButton();
    void OnVkpDeleteButton();
    void OnVkpUpdateButton();
    void OnVkpPricingButton();

    // The grid's rows as loaded, in grid order.
    const std::vector<CCategoryGridRow>& Rows() const { return m_rows; }
    class CDataGridCtrl* Grid() const;

signals:
    // "Pricing" was pressed (before the pricing dialog opens).
    void pricingRequested();

private:
    void Setup();
    void LoadCategoryTable();
    void SelectFirstRow();
    // The row of the category lID, else the first.
    void SelectRowOfID(long lID);
    // DDX: true reads the controls into the members, false writes them.
    void UpdateData(bool bSaveAndValidate);
    const CCategoryGridRow* RowAt(long row) const;
    const CCategoryGridRow* SelectedRow() const;
    bool IsQ() const;

    std::unique_ptr<Ui::CVkPCategoriesDlg> m_ui;
    std::vector<CCategoryGridRow> m_rows;
    // The editor of the last load, which the pane's saves go through.
    std::optional<CCategoryEditor> m_editor;
    std::vector<CPickOneEntry> m_parents;
    // What the entry controls showed when Edit was pressed.
    CShownAtLoad m_shown;
};
