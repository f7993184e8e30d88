// [Memberships] of the member database: one row per membership a member
// bought of a contract, valid from Start_Date_Time to End_Date_Time
// inclusive. Index is given by the database.
#pragma once

#include <vector>

#include "part/data/VkPMemberTable.h"

class CVkPMembership : public CObject {
    VK_COLUMN(long, Index, Index, -1)
    VK_COLUMN(CString, ID_Number, IDNumber, "")
    VK_COLUMN(CString, Contract_Name, ContractName, "")
    VK_COLUMN(bool, Paid, Paid, false)
    VK_COLUMN(COleDateTime, Start_Date_Time, StartDateTime, COleDateTime::WithStatus(COleDateTime::null))
    VK_COLUMN(COleDateTime, End_Date_Time, EndDateTime, COleDateTime::WithStatus(COleDateTime::null))
    VK_COLUMN(long, Num_Of_Entries, NumOfEntries, 0)
    VK_COLUMN(long, Num_Of_Entries_Remaining, NumOfEntriesRemaining, 0)
public:
    long GetID() const { return Index; }
    CString Validate() const { return CString(); }
    static const CVkColumns<CVkPMembership>& Columns();
    // Entries are counted and none is left.
    bool EntriesUsedUp() const { return Num_Of_Entries > 0 && Num_Of_Entries_Remaining <= 0; }
};

class CVkPMemberships : public CVkPMemberTable<CVkPMembership> {
public:
    using CVkPMemberTable::CVkPMemberTable;

    // Add (inherited) stores a row and returns its Index from the database.

    // The member's memberships valid at dtNow, in Index order; the number of
    // rows or -1 on a database error.
    int SelectCurrent(const CString& strID, const COleDateTime& dtNow);
    // SelectCurrent under lock, and the first row found becomes the
    // member's current membership ([Members] Contract_Unit and the days of
    // its range); with bClearWhenNone a member without one valid at dtNow
    // has no current membership any more. One transaction (the caller's
    // when one is open). The number of rows or -1 on a database error.
    int MakeCurrentOfMember(const CString& strID, const COleDateTime& dtNow, bool bClearWhenNone);
    // The member's memberships by Start_Date_Time, End_Date_Time; the number
    // of rows or -1. With pOnly only those of its Index values (none when it
    // is empty): a member not stored yet has only the memberships its own
    // window added, which name no one until the member is stored.
    int SelectByMember(const CString& strID, const std::vector<long>* pOnly = nullptr);
    // Writes every column but the Index to the row of the membership's
    // Index; false with the reason (also when no such row exists).
    bool UpdateByIndex(const CVkPMembership& row);
    // The check of an edit of a membership read earlier: the member's
    // membership lIndex read under lock (inside the save's transaction),
    // every column but the key compared with loaded. False with
    // kChangedByAnotherUserText when one differs (IsLastErrorRowStale),
    // with RowGoneText and bMissing set when the member has no such
    // membership, with the database's text when it cannot be read.
    bool StoredMembershipAsLoaded(const CString& strID, long lIndex, const CVkPMembership& loaded, bool& bMissing);
    // Deletes the membership; a member whose current membership it was has
    // none any more. One transaction (the caller's when one is open).
    bool DeleteByIndex(long lIndex);

    // ---- the member dialog

    // The membership read under lock inside the transaction of a write that
    // names it: false with "The membership ... was deleted by another user."
    // when it is gone, with the database's text when it cannot be read.
    bool MembershipStored(long lIndex);

    // The membership of that Index: 1, 0 when there is none, -1.
    int SelectByIndex(long lIndex);

    // ---- the contract page
    // The member's membership of that Index: 1, 0 when the member has none
    // of it, -1 on a database error.
    int SelectMemberMembership(const CString& strID, long lIndex);
    // The member's memberships, other than lExceptIndex, that share a moment
    // with dtStart..dtEnd (both ends included): those that contain the start,
    // contain the end, or lie within; with pOnly among those only (as
    // SelectByMember). The number of rows or -1.
    int SelectOverlapping(const CString& strID, long lExceptIndex, const COleDateTime& dtStart,
                          const COleDateTime& dtEnd, const std::vector<long>* pOnly = nullptr);

    // ---- a new member's memberships
    // The memberships stored for a member being added name no one
    // (ID_Number empty) until the member's row is stored; in that row's
    // transaction each of lIndexes is read under lock and takes strID. False
    // with "The membership ... was deleted by another user." when one is
    // gone (or names a member already), with the database's text when one
    // cannot be read or written; the caller's transaction then undoes all.
    bool GiveToMember(const std::vector<long>& lIndexes, const CString& strID);
    // The Index values of "%d" texts (m_arrAddedIndexes of the contract page).
    static std::vector<long> IndexesOf(const std::vector<CString>& arrIndexes);

protected:
    const char* TableName() const override { return "Memberships"; }
    const char* Noun() const override { return "membership"; }
};
