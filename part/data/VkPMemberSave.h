// What the "Add/Edit Member" dialog does to the member database, without a
// window: reading a [Members] row, the ID check, the facility product's
// current-membership step and the write of a person's or an organization's
// row.
//
// Use: construct on the member database's connection (owned by the caller)
// with its kind (CVkSqlDialect::GetMemberDatabaseType) and, for tests, a
// clock ("now" of Modified_Date and of the membership step). The dialog
// calls CheckID before its pages save, ApplyAddedMemberships for the
// facility product ('T'), then Save. Every failure leaves its reason in
// GetLastError.
//
// Saving an edited member under a new ID carries the ID into the member's
// memberships, its holds and the Head_ID_Number of its household's
// members; saving a new member gives it the memberships bought for it
// before it was stored. The row and these follow in one transaction, so a
// failure leaves the database as it was.
#pragma once

#include <functional>
#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "part/data/VkPMembers.h"
#include "part/data/VkPOrganizationCategory.h"

class CDatabase;

class CVkPMemberSave {
public:
    using Clock = std::function<COleDateTime()>;

    enum Result {
        kOK = 0,
        kIDExists,  // "ID number already exist.  Please enter unique ID Numbers."
        kNotFound,  // the edited member's row is gone: "The member was deleted by another user."
        kFailed,    // the database failed: GetLastError says why
        // The organization's own category was refused (its settings, its
        // name taken: "Category name already exist."): GetLastError says why.
        kCategoryRefused,
        // The own category's price table could not be made.
        kCategoryTableFailed,
    };
    static const char* const kIDExistsText;
    // The edit of a member that is not there when the dialog opens.
    static const char* const kNotFoundText;
    // An edit without the row as read (Context::pLoaded).
    static constexpr const char* kNotReadText = "The member was not read. Close it and open it again.";

    // How the row is saved.
    struct Context {
        // Edit the row of strOldID (else add a row).
        bool bEdit = false;
        CString strOldID;
        // The calling product's code: 'Q', 'L', 'T' or 'B'.
        CString strCallingProgram;
        // The head of the member's household (empty, or the member's own ID
        // old or new, when the member heads it).
        CString strHeadID;
        // The Eligible check (written for 'Q' and 'L' only).
        bool bEligible = false;
        // An organization's own category changed with its row (made,
        // updated or given up), or null.
        const CVkPOwnCategoryChange* pOwnCategory = nullptr;
        // Editing: the row as the dialog read it, or as its last save wrote
        // it. The stored row of strOldID is read under lock and the columns
        // the dialog writes compared with it (the stamps, the household and
        // the current membership, which other windows move, left out): a
        // row another user changed since is refused (kFailed with
        // kChangedByAnotherUserText). A saved row's columns are written into
        // it. Required for an edit: without it the save is refused.
        CVkPMember* pLoaded = nullptr;
        // Editing: the columns the dialog leaves as stored (their controls
        // still show what they showed of pLoaded). They are compared as the
        // others are but not written, so they keep the form they were
        // stored in; null when every column is written.
        std::function<bool(const char*)> keepStored;
        // Adding: the memberships stored for the member before its row (the
        // contract page's, their Index as text), which name no one yet. In
        // the row's transaction each is read under lock and takes the
        // member's ID; one that is gone refuses the save ("The membership
        // ... was deleted by another user.") and nothing is written.
        std::vector<CString> arrNewMemberships;
    };

    CVkPMemberSave(CDatabase* pMemberDatabase, int nDatabaseType, Clock clock = Clock());

    // The member's row: 1, 0 when there is none, -1 on a database error.
    // A missing date of birth reads as the zero date.
    int Load(const CString& strID, CVkPMember& row);

    // Whether the row may be saved under strNewID: kOK; kIDExists when
    // another member has it (adding, or editing under a new ID); kNotFound
    // when the edited row of strOldID is gone; kFailed.
    int CheckID(bool bEdit, const CString& strOldID, const CString& strNewID);

    // A person heads the household when it names no other head.
    static bool IsHeadOfHousehold(const CString& strID, const CString& strHeadID);

    // The facility product's step: the memberships added while the dialog
    // was open (their Index as text, in the order added) are read; the
    // member's current membership (Contract_Unit, Start_Date, End_Date)
    // becomes the last of them valid now. arrListed receives every Index
    // read, current or not (one another user deleted is not listed); Save
    // reads them again under lock and refuses the row when one is gone
    // ("The membership ... was deleted by another user."). False on a
    // database error.
    bool ApplyAddedMemberships(CVkPMember& row, const std::vector<CString>& arrIndexes,
                               std::vector<CString>& arrListed);
    // The facility product's Cancel: the memberships added while the dialog
    // was open (their Index as text) are deleted, each as DeleteByIndex
    // does (a member whose current one it was has none any more), all in
    // one transaction (run again whole when the database ends it to break
    // a deadlock): a failed delete leaves every one of them stored; false
    // then, with the reason in GetLastError.
    bool DiscardAddedMemberships(const std::vector<CString>& arrIndexes);
    // A line for each of the memberships (their Index as text): its
    // contract and dates as stored, or its number when it cannot be read.
    CString DescribeMemberships(const std::vector<CString>& arrIndexes);

    // Writes the person's or organization's row (row.Organization tells
    // which) with Added_By, the product's eligibility column, Edit_Code 2,
    // Modified_Date now and, for a person, the household columns; a current
    // membership set by ApplyAddedMemberships goes with it, and so does the
    // organization's own category change: its rows, prices and moved
    // members in the row's transaction (and so do a new member's
    // memberships, Context::arrNewMemberships), a new price table made before it
    // (and dropped when the transaction fails), a given-up one dropped
    // after it. A transaction the database ends to break a deadlock runs
    // again from its start. Result: kOK, kIDExists, kNotFound, kFailed,
    // kCategoryRefused or kCategoryTableFailed (nothing written).
    int Save(CVkPMember& row, const Context& context);

    CString GetLastError() const { return m_strLastError; }
    // After a kOK save: what could not be finished (a given-up category's
    // price table that could not be dropped), empty when nothing.
    CString GetNotice() const { return m_strNotice; }

private:
    COleDateTime Now() const;

    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    Clock m_clock;
    CString m_strLastError;
    CString m_strNotice;
    // ApplyAddedMemberships found a current membership; the memberships it
    // listed, which Save reads again under lock.
    bool m_bCurrentMembership = false;
    std::vector<CString> m_arrApplied;
};
