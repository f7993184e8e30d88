// The "Add/Edit Member" dialog: adds or edits one [Members] row of the
// member database, a person (general, personal, contract and holds pages) or
// an organization (organization, contract and holds pages).
//
// Use: construct; SetDatabases(member database, options database); set
// m_nMode (1 with m_strIDNumber to edit, 0 to add), m_strCallingProgram
// ('Q', 'L', 'T' or 'B') and, when adding, optionally m_strIDNumber and
// m_bMember; exec(); on Accepted read the m_strSaved... members (and, for
// 'T', m_arrMembershipIndexes).
#pragma once

#include <QtWidgets/QDialog>

#include <vector>

#include "CString.h"

class CDatabase;

class CVkPMemberDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVkPMemberDlg(QWidget* parent = nullptr);
    ~CVkPMemberDlg() override;

    void SetDatabases(CDatabase* pDatabase, CDatabase* pOptionsDatabase);
    // Validates and writes the row; true when it was written.
    bool OnSave();
    // Moves the dialog to another member of the household (bSwitchTo: the
    // member strID; otherwise a new member of the household).
    void AddFamilyMember(int nSwitchTo, const CString& strID);

    CString m_strHeadIDNumber;
    CString m_strIDNumber;
    CString m_strCallingProgram;
    std::vector<CString> m_arrMembershipIndexes;
    CString m_strSavedIDNumber;
    CString m_strSavedCategory;
    CString m_strSavedSubCategory;
    CString m_strSavedTitle;
    int m_nMode = 0;
    bool m_bMember = true;
    CString m_strCardLabel = "Card ID:";
    CString m_strFirstNameLabel = "First Name:";
    CString m_strLastNameLabel = "Last Name:";
    CString m_strMILabel = "MI:";

protected:
    CDatabase* m_pDatabase = nullptr;
    CDatabase* m_pOptionsDatabase = nullptr;
};
