// The "Contract Info" page of the member dialog: the memberships a member
// (the head of a household, or an organization) has bought, the current one
// marked, with Add, Edit, Update and Delete. Every change is written to the
// member database when it is made, not when the dialog saves.
//
// Use: the dialog sets m_pDatabase, m_nContractUnit, m_strIDNumber and
// m_bMemberStored (and,
// when the member database is not of the configured member kind,
// m_nDatabaseType), adds the page to its sheet and calls OnInitDialog each
// time the page is (re)made for a member; m_arrAddedIndexes then lists the
// memberships added since, as "%d" texts of their Index.
//
// The handlers carry the names of the page's commands and are public so
// that a host (or a test) can drive the page as a user does.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "part/data/VkPMembershipEditor.h"

class CDatabase;
class CDataGridCtrl;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace Ui {
class CVkPMemberContractPage;
}

class CVkPMemberContractPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkPMemberContractPage(QWidget* parent = nullptr);
    ~CVkPMemberContractPage() override;

    // The caption of the page in the dialog's sheet.
    static CString Caption() { return "Contract Info"; }

    // Loads the member's memberships and the contracts; empties
    // m_arrAddedIndexes. Only Add is enabled; the first membership, when
    // there is one, is shown.
    bool OnInitDialog();
    // Nothing to do: every change is written as it is made.
    bool OnSave() { return true; }
    // Copies the entry controls into the members below (true) or the
    // members into the controls (false).
    void DoDataExchange(bool bSaveAndValidate);

    // A membership chosen in the list: shown in the entry controls.
    void OnRowChangeVkpContractTable(int row);
    // A contract chosen: its constraints, and for a new membership its
    // dates and entries.
    void OnSelchangeVkpContractCombo();
    // The start date changed: the end date of a length contract follows.
    void OnDatetimechangeVkpStartDate();
    // Entries typed: the remaining entries are the same.
    void OnChangeVkpEntries();
    void OnVkpAddButton();
    void OnVkpEditButton();
    void OnVkpDeleteButton();
    void OnVkpUpdateButton();

    CDatabase* m_pDatabase = nullptr;
    // The member's current membership, marked in the list: as the dialog
    // read the member, then as the member's row names it after each save.
    long m_nContractUnit = 0;
    CString m_strIDNumber;
    // The member's row is stored. Else it is being added: the memberships
    // added here name no one until the dialog's OK stores the member and
    // gives them its ID, and the page lists (and tests overlaps against)
    // only those it added itself.
    bool m_bMemberStored = true;
    CString m_strMembershipIndex = "-1";
    // Index values of the memberships added since the page was made.
    std::vector<CString> m_arrAddedIndexes;
    CString m_strConstraints;
    // The contract chosen in the list; -1 for none.
    int m_nContractIndex = -1;
    // The days of the date pickers.
    COleDateTime m_dtEndDate;
    COleDateTime m_dtStartDate;
    // The moments of the membership shown, as stored (an edit keeps their
    // seconds while the controls show their minute).
    COleDateTime m_dtStoredStart = COleDateTime::WithStatus(COleDateTime::null);
    COleDateTime m_dtStoredEnd = COleDateTime::WithStatus(COleDateTime::null);
    long m_nEntries = 0;
    long m_nEntriesRemaining = 0;
    // 0 adding a membership, 1 editing the one shown.
    int m_nMode = 0;
    // The kind of the member database; -1 takes the configured one
    // (CVkSqlDialect::GetMemberDatabaseType).
    int m_nDatabaseType = -1;
    // "Now" for the dates of a new membership; the system's clock unless a
    // host (or a test) gives its own.
    CVkPMembershipEditor::Clock m_clock;

    // The controls (tests).
    CDataGridCtrl* Grid() const;
    QComboBox* ContractList() const;
    QDateEdit* StartDate() const;
    QDateEdit* EndDate() const;
    QTimeEdit* StartTime() const;
    QTimeEdit* EndTime() const;
    QLineEdit* EntriesEdit() const;
    QLineEdit* RemainingEdit() const;
    QLabel* ConstraintsText() const;
    QLabel* CurrentLabel() const;
    QPushButton* AddButton() const;
    QPushButton* EditButton() const;
    QPushButton* UpdateButton() const;
    QPushButton* DeleteButton() const;

private:
    // The constraint text of the contract; with bSetDates it also sets the
    // dates and entries the contract gives (see CVkPMembershipEditor).
    CString CreateConstraintString(const CString& strContract, bool bSetDates, bool bResetStart);
    CVkPMembershipEditor Editor() const;
    // The entry controls as the editor takes them, and back.
    CVkPMembershipEntries ReadEntries() const;
    void ShowEntries(const CVkPMembershipEntries& entries);
    CString ChosenContract() const;
    void SetTimes(const COleDateTime& dtStart, const COleDateTime& dtEnd);
    // No contract, both dates and times now, no constraints or entries, no
    // membership's Index.
    void ClearEntries();
    void AppendRow(const CVkPMembershipListRow& row);
    // After a save: m_nContractUnit as the member's row now names it (a
    // member not yet stored keeps it), and the list marks that membership.
    void ShowCurrentMembership();
    // After an edit refused because another user deleted or changed the
    // membership lIndex (the grid's row nRow): the memberships as stored
    // again, lIndex selected and shown when it is still there, else the
    // row after it, or the one before when it was the last.
    void ReadRowsAgain(long lIndex, int nRow);
    // A membership no longer there leaves m_arrAddedIndexes.
    void ForgetAdded(long lIndex);
    void SelectFirstRow();
    // The contract list, date pickers, time controls and entry edits.
    void EnableEntryControls(bool bContract, bool bPeriod, bool bEntries);
    // The date pickers and time controls.
    void EnablePeriodControls(bool bEnable);
    void EnableButtons(bool bAdd, bool bEdit, bool bDelete, bool bUpdate);
    void Refuse(const CString& strMessage, QWidget* control);

    std::unique_ptr<Ui::CVkPMemberContractPage> m_ui;
    // The memberships of the grid's rows, row by row.
    std::vector<CVkPMembershipListRow> m_rows;
};
