// The member titles pane: the titles of the member database's [Member
// Titles] (those the member dialog's personal page offers) in a grid, with
// an edit and "Add" to add one and "Delete" to delete the selected one.
// Refused titles are told in a balloon at the edit; failures of the
// database in a message.
//
// Use as the pane of a host view:
//     CVkPMemberTitlesDlg pane(CVkPMemberTitlesDlg::HostView{view});
//     pane.m_pDatabase = pMemberDatabase;  // the caller's open connection
//     pane.Create();
// or construct with a parent window, set m_pDatabase, then Create. The
// database's kind is CVkSqlDialect::GetMemberDatabaseType unless
// m_nDatabaseType is set before Create.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>

#include "platform/CString.h"

class CDatabase;
class CDataGridCtrl;
class QLineEdit;

namespace Ui {
class CVkPMemberTitlesDlg;
}

class CVkPMemberTitlesDlg : public QWidget {
    Q_OBJECT
public:
    // The view a pane lives in.
    struct HostView {
        QWidget* view;
    };

    explicit CVkPMemberTitlesDlg(QWidget* parent = nullptr);
    explicit CVkPMemberTitlesDlg(HostView host);
    ~CVkPMemberTitlesDlg() override;

    // Loads the titles; false (after the message) without a database or
    // when they cannot be read.
    bool Create();

    CDatabase* m_pDatabase = nullptr;
    int m_nDatabaseType;
    // The host view of the pane, null for a pane made with a parent.
    QWidget* m_pView = nullptr;
    // The title to add.
    CString m_strTitle;

    void OnVkpAddButton();
    void OnVkpDeleteButton();

    CDataGridCtrl* Grid() const;
    QLineEdit* TitleEdit() const;

private:
    void Setup();

    std::unique_ptr<Ui::CVkPMemberTitlesDlg> m_ui;
};
