// The member search pane: a pane without caption or border that a host view
// shows beside its member list. The user fills any of the member number,
// the names and the card number (each found anywhere in the value), picks a
// category (" <all>" for any) and, for a category with sub-categories, a
// sub-category (" <none>": members without one), and may ask for members
// modified on or after a day. Search builds the statement of those members
// into m_strSQL and tells the host view (searchReady), which runs it as it
// stands and shows the members; Clear empties the criteria. The pane stays
// open throughout.
//
// Use: construct with the host view (InView{view}) or, without a view to
// tell, with a parent; set m_pDatabase (the member database, open, owned by
// the caller) and m_pOptionsDatabase (the database of the options table,
// for the member-number field's style and mask); Create(); show it. Connect
// searchReady to the view's handler that runs m_strSQL. A pane made without
// a view only fills m_strSQL.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "part/data/VkPMemberNumberOptions.h"

namespace Ui {
class CVkPMemberSearchDlg;
}
class CDatabase;
class CMaskEditCtrl;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

class CVkPMemberSearchDlg : public QWidget {
    Q_OBJECT
public:
    // The host view of a pane that tells it of each search.
    struct InView {
        QWidget* pView;
    };

    explicit CVkPMemberSearchDlg(QWidget* parent = nullptr);
    explicit CVkPMemberSearchDlg(InView host);
    ~CVkPMemberSearchDlg() override;

    // Sets the pane up from the databases (OnInitDialog). False, after
    // saying so, without a member database.
    bool Create();

    // Set before Create.
    CDatabase* m_pDatabase = nullptr;
    CDatabase* m_pOptionsDatabase = nullptr;
    // The host view (null for a pane made with a parent).
    QWidget* m_pView = nullptr;
    // The statement of the last search, complete for the member database's
    // kind.
    CString m_strSQL;
    // The controls' values.
    CString m_strLastName;
    CString m_strFirstName;
    CString m_strCardNumber;
    int m_nCategoryIndex = -1;
    int m_nSubCategoryIndex = -1;
    bool m_bModifiedDate = false;
    COleDateTime m_dtModified = COleDateTime::GetCurrentTime();

    // The handlers (public so that a host or a test can drive them).
    bool OnInitDialog();
    // "Search".
    void OnOK();
    // "Clear".
    void OnCancel();
    void OnSelchangeVkpCategoryCombo();
    void OnVkpModifiedCheck();

    // The controls (tests drive them).
    CMaskEditCtrl* IDNumberEdit() const;
    QLineEdit* LastNameEdit() const;
    QLineEdit* FirstNameEdit() const;
    QComboBox* CategoryCombo() const;
    QComboBox* SubCategoryCombo() const;
    QLineEdit* CardNumberEdit() const;
    QCheckBox* ModifiedDateCheck() const;
    QDateEdit* ModifiedDatePicker() const;

signals:
    // A search has put its statement in m_strSQL: the host view runs it and
    // shows the members. Only a pane with a host view sends it.
    void searchReady();

private:
    void Setup();
    void UpdateData(bool bSaveAndValidate);
    // The balloon of a choice that is missing, at the list, which takes the
    // focus.
    void RefuseChoice(QComboBox* pList, const char* pszTitle);

    std::unique_ptr<Ui::CVkPMemberSearchDlg> m_ui;
    CVkPMemberNumberOptions m_numberOptions;
};
