// The "Holds/Suspensions" page of the member dialog: the holds the calling
// product has put on the member in [Holds] of the member database (those
// the hold test of the member services looks at), with Toggle, Add, Edit
// and Remove, each on the hold selected. Its table work goes through
// CVkPMemberHoldEditor.
//
// Use: the dialog sets the member database, its kind, the product code and
// the member's ID (SetMember) and shows the page; SetMember again moves it
// to another member. A member without an ID yet (not saved) lists nothing
// and takes no hold.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>

#include "platform/CString.h"

class CDatabase;
class CDataGridCtrl;
class QPushButton;

namespace Ui {
class CVkPMemberHoldsPage;
}

class CVkPMemberHoldsPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkPMemberHoldsPage(QWidget* parent = nullptr);
    ~CVkPMemberHoldsPage() override;

    static CString Caption() { return "Holds/Suspensions"; }

    // The member whose holds the page lists, and reloads them.
    void SetMember(CDatabase* pMemberDatabase, int nDatabaseType, const CString& strProductCode,
                   const CString& strIDNumber);
    void UpdateFields();

    CString GetProductCode() const { return m_strProductCode; }
    CString GetIDNumber() const { return m_strIDNumber; }

    void OnToggle();
    void OnAdd();
    void OnEdit();
    void OnRemove();

    CDataGridCtrl* HoldTable() const;
    QPushButton* ToggleButton() const;
    QPushButton* AddButton() const;
    QPushButton* EditButton() const;
    QPushButton* RemoveButton() const;

private:
    void Edit(long lHoldID);
    // Lists the member's holds again, with the hold lSelectHoldID selected
    // (the first row when it is not listed).
    void Reload(long lSelectHoldID);
    long SelectedHoldID() const;
    void EnableButtons();

    std::unique_ptr<Ui::CVkPMemberHoldsPage> m_ui;
    CDatabase* m_pDatabase = nullptr;
    int m_nDatabaseType = 0;
    CString m_strProductCode;
    CString m_strIDNumber;
};
