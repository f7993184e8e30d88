// [Member Contracts] of the member database: the definitions of the
// contracts, several rows per contract, one per admitted weekday (Day 0
// Sunday to 6 Saturday, -1 every day) and its time window. Read only here.
#pragma once

#include <vector>

#include "part/data/VkPMemberTable.h"

class CVkPMemberContract : public CObject {
    VK_COLUMN(CString, Contract, Contract, "")
    VK_COLUMN(int, Date_Type, DateType, 0)
    VK_COLUMN(COleDateTime, Start_Date, StartDate, COleDateTime::WithStatus(COleDateTime::null))
    VK_COLUMN(COleDateTime, End_Date, EndDate, COleDateTime::WithStatus(COleDateTime::null))
    VK_COLUMN(int, Length, Length, 0)
    VK_COLUMN(int, Length_Unit, LengthUnit, 0)
    VK_COLUMN(bool, Block_Pass, BlockPass, false)
    VK_COLUMN(long, Number_Of_Entries, NumberOfEntries, 0)
    VK_COLUMN(int, Day, Day, -1)
    VK_COLUMN(bool, Day_Time_Access, DayTimeAccess, false)
    VK_COLUMN(COleDateTime, Start_Time, StartTime, COleDateTime::WithStatus(COleDateTime::null))
    VK_COLUMN(COleDateTime, End_Time, EndTime, COleDateTime::WithStatus(COleDateTime::null))
public:
    long GetID() const { return -1; }
    CString Validate() const { return CString(); }
    static const CVkColumns<CVkPMemberContract>& Columns();
    // The row's time window on the day of dtNow contains dtNow (hours and
    // minutes of Start_Time and End_Time, both ends included).
    bool WindowContains(const COleDateTime& dtNow) const;
};

class CVkPMemberContracts : public CVkPMemberTable<CVkPMemberContract> {
public:
    using CVkPMemberTable::CVkPMemberTable;
    long Add(CVkPMemberContract*) = delete;

    // The rows of the contract that apply on the weekday (0 Sunday to 6
    // Saturday): those of every day, and those restricted to that day, in
    // the order Day, Start_Time. The number of rows or -1.
    int SelectForWeekday(const CString& strContract, int nWeekday);

    // ---- the contract page
    // Every row of the contract in the order Day, Start_Time (the first
    // holds the contract-wide columns). The number of rows or -1.
    int SelectByContract(const CString& strContract);

    // ---- the contract page, the category pricing and an organization's own category
    // The names of the contracts, each once, in order; false on a database
    // error.
    bool SelectContractNames(std::vector<CString>& names);

protected:
    const char* TableName() const override { return "Member Contracts"; }
    const char* Noun() const override { return "member contract"; }
};
