// The "Contract Info" page of the member dialog: the memberships a member
// (the head of a household, or an organization) has bought, the current one
// marked, with Add, Edit, Update and Delete. Every change is written to the
// member database when it is made, not when the dialog saves.
//
// Use: the dialog sets m_pDatabase, m_nContractUnit and m_strIDNumber, adds
// the page to its sheet and calls OnInitDialog each time the page is (re)made
// for a member; m_arrAddedIndexes then lists the memberships added since.
#pragma once

#include <QtWidgets/QWidget>

#include <vector>

#include "CString.h"

class CDatabase;

class CVkPMemberContractPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkPMemberContractPage(QWidget* parent = nullptr);
    ~CVkPMemberContractPage() override;

    // The caption of the page in the dialog's sheet.
    static CString Caption() { return "Contract Info"; }

    // Loads the member's memberships and the contracts; empties
    // m_arrAddedIndexes.
    bool OnInitDialog();
    // Nothing to do: every change is written as it is made.
    bool OnSave() { return true; }

    CDatabase* m_pDatabase = nullptr;
    long m_nContractUnit = 0;
    CString m_strIDNumber;
    CString m_strMembershipIndex = "-1";
    // Index values of the memberships added since the page was made.
    std::vector<CString> m_arrAddedIndexes;
};
