// What the "Contract Info" page of the member dialog does to a member's
// memberships, without a window: the member's memberships with the
// constraint text of each, the contract names, the constraint text of a
// contract with the dates and entries it gives a membership, the save of a
// new or edited membership (refused when it overlaps another of the
// member's) and the delete. Each write goes to the member database at once.
//
// Use: construct on the member database's open connection (owned by the
// caller) with that database's kind (CVkSqlDialect::GetMemberDatabaseType)
// and the member's ID_Number. "Now" is read from the clock: the system's by
// default, tests give their own.
#pragma once

#include <functional>
#include <optional>
#include <map>
#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "part/data/VkPMemberships.h"

class CDatabase;
class CDBTransaction;

// The entry controls of the page: the membership being shown, added or
// edited.
struct CVkPMembershipEntries {
    // The membership's Index; -1 for a new one.
    long index = -1;
    // The contract chosen; empty when none is.
    CString contract;
    // The days of the two date pickers (their time of day is not used) and
    // the hours and minutes of the two time controls.
    COleDateTime startDate, endDate;
    int startHour = 0, startMinute = 0;
    int endHour = 23, endMinute = 59;
    long entries = 0, remaining = 0;
    // The two entry edits take input (a block pass).
    bool entriesEnabled = false;
    CString constraints;
    // Editing: the membership as the page read it, or as its last save
    // wrote it; the save compares the stored one with it.
    std::optional<CVkPMembership> loaded;

    // The start date at the start time, seconds 0; the end likewise.
    COleDateTime Start() const;
    COleDateTime End() const;
    // Both start controls from one moment (its day, hour and minute); the
    // end likewise.
    void SetStart(const COleDateTime& dt);
    void SetEnd(const COleDateTime& dt);
    // The controls from a stored membership's moments, kept: a start or end
    // whose day, hour and minute stay as shown keeps its seconds (an end
    // stored at 23:59:59 is saved back so, not at 23:59:00).
    void ShowStored(const COleDateTime& dtStart, const COleDateTime& dtEnd);
    COleDateTime storedStart = COleDateTime::WithStatus(COleDateTime::null);
    COleDateTime storedEnd = COleDateTime::WithStatus(COleDateTime::null);
};

// One row of the page's list: a membership and the constraint text of its
// contract.
struct CVkPMembershipListRow {
    CVkPMembership membership;
    CString constraints;
};

class CVkPMembershipEditor {
public:
    using Clock = std::function<COleDateTime()>;

    // Units of a contract's Length.
    enum { kDays = 0, kWeeks = 1, kMonths = 2, kYears = 3 };

    // Outcomes of Save; every refusal but kFailed has the message the page
    // shows as GetLastError(), kFailed the database's text. kEditMissing and
    // kEditChanged: the membership edited was deleted or changed by another
    // user since it was read.
    enum SaveResult { kSaved, kNoContract, kEndNotAfterStart, kOverlap, kEditMissing, kEditChanged, kFailed };

    CVkPMembershipEditor(CDatabase* pMemberDatabase, int nDatabaseType, const CString& strIDNumber,
                         Clock clock = Clock());

    COleDateTime Now() const { return m_clock(); }

    // The member is being added: its row is stored after its first
    // memberships (the member dialog's OK, whose save gives them the
    // member's ID under lock). Until then a new membership is written
    // without reading the member and names no one (ID_Number empty), and
    // the member's memberships, those listed and those an overlap is
    // tested against, are only arrOwnIndexes (the "%d" Index texts of the
    // ones its window added): another window adding a member at the same
    // time never sees them, nor they its own.
    void SetMemberNotStored(const std::vector<CString>& arrOwnIndexes);

    // The member's memberships by Start_Date_Time, End_Date_Time, each with
    // its contract's constraint text. False with the last error on a
    // database error.
    bool LoadMemberships(std::vector<CVkPMembershipListRow>& rows);
    // The contract names, each once. False on a database error.
    bool LoadContractNames(std::vector<CString>& names);
    // The member's current membership as the member's row names it
    // (Contract_Unit; 0 for none, or when the member is not stored). False
    // with the last error on a database error.
    bool LoadCurrentMembership(long& lIndex);

    // The constraint text of the contract: its period (" 3 Month(s)", or
    // " 1/1/2026 12:00 AM - 12/31/2026 11:59 PM"), " :: 10 entries" for a
    // block pass, then each admitted day with its windows (" :: M 8:00
    // AM-5:00 PM 6:00 PM-9:00 PM :: W ..."); empty for an unknown contract.
    // With bSetDates the contract also sets the entries: a length contract
    // the end date from the start (with bResetStart the start becomes now
    // first), a fixed period (with bResetStart) its start and end; the
    // entry count of a block pass (with bResetStart), or none; the text
    // becomes the entries' constraints. False on a database error.
    bool CreateConstraintString(const CString& strContract, bool bSetDates, bool bResetStart,
                                CVkPMembershipEntries& entries, CString& strText);

    // The end date of a length contract sold at dtStart: the day of dtStart
    // advanced by nLength days, weeks, months or years, less one day, at
    // midnight. A month or year step that lands past the end of the month
    // takes its last day (leap years as the calendar has them: divisible by
    // 4, except centuries not divisible by 400). Any other unit gives the
    // day of dtStart.
    static COleDateTime LengthEndDate(const COleDateTime& dtStart, int nLength, int nLengthUnit);

    // Writes the entries as a new membership of the member (bEdit false;
    // its Index, from the database, goes to entries.index) or to the
    // member's membership entries.index (bEdit true): contract, Paid (false
    // for a new one; an edit keeps the stored payment), start, end, entries
    // and remaining; after an edit the member's current membership is the
    // one valid now, or none (CVkPMemberships::MakeCurrentOfMember).
    // Refused, with nothing written, without a contract, with an end not
    // after the start, when another of the member's memberships shares a
    // moment with the period, when another user deleted the member (read
    // under lock first, unless SetMemberNotStored: "The member ... was
    // deleted by another user."), or (edit) when the member has no
    // membership of that Index (kEditMissing, "The membership was deleted
    // by another user."; a stored member's current membership is then the
    // one valid now, as after an edit). An edit reads the
    // stored membership under lock and compares it with entries.loaded:
    // another user's change since (a payment, an entry used) is refused
    // (kEditChanged with kChangedByAnotherUserText), and so is an edit
    // without it (kFailed); a saved edit leaves the row as written in entries.loaded. The
    // test and the write are one transaction, run again from its start when
    // the database ends it to break a deadlock.
    SaveResult Save(CVkPMembershipEntries& entries, bool bEdit);
    static constexpr const char* kNotReadText = "The membership was not read. Close it and open it again.";

    // Deletes the member's membership lIndex; a member whose current
    // membership it was has none any more. *pbFound (when given) tells
    // whether the member had it; deleting one that is gone is no failure.
    // False with the last error on a database error; nothing is changed
    // then. A delete the database ends to break a deadlock runs again.
    bool Delete(long lIndex, bool* pbFound = nullptr);

    CString GetLastError() const { return m_strLastError; }

private:
    // The constraint text of a contract without setting anything, kept per
    // contract while the list loads.
    bool ConstraintTextOf(const CString& strContract, std::map<CString, CString>& known, CString& strText);
    // The membership is one of the member's (of a member not stored, one of
    // its own; another window's is as good as gone).
    bool Listed(long lIndex) const;
    // Commits; false with the reason when that fails.
    bool CommitMemberships(CDBTransaction& transaction);

    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    CString m_strIDNumber;
    Clock m_clock;
    bool m_bMemberStored = true;
    // SetMemberNotStored: the memberships of the member.
    std::vector<long> m_ownIndexes;
    CString m_strLastError;
};
