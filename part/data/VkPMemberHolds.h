// [Holds] of the member database: holds on members, by the product that
// added them (Added_By). Duration 0 holds without end, else from Start_Date
// to End_Date; Option1 to Option3 narrow the hold to the scopes the product
// gives them ("All": every value).
#pragma once

#include "VkPMemberTable.h"

class CVkPMemberHold : public CObject {
    VK_COLUMN(CString, ID_Number, IDNumber, "")
    VK_COLUMN(bool, Active, Active, false)
    VK_COLUMN(CString, Added_By, AddedBy, "")
    VK_COLUMN(int, Duration, Duration, 0)
    VK_COLUMN(COleDateTime, Start_Date, StartDate, COleDateTime::WithStatus(COleDateTime::null))
    VK_COLUMN(COleDateTime, End_Date, EndDate, COleDateTime::WithStatus(COleDateTime::null))
    VK_COLUMN(CString, Option1, Option1, "")
    VK_COLUMN(CString, Option2, Option2, "")
    VK_COLUMN(CString, Option3, Option3, "")
public:
    long GetID() const { return -1; }
    CString Validate() const { return CString(); }
    static const CVkColumns<CVkPMemberHold>& Columns();
};

class CVkPMemberHolds : public CVkPMemberTable<CVkPMemberHold> {
public:
    using CVkPMemberTable::CVkPMemberTable;
    long Add(CVkPMemberHold*) = delete;

    // The active holds of the member added by the product that apply at
    // dtNow (without end, or Start_Date..End_Date covering it) within the
    // scope: with strOption1 empty only holds on every value of Option1;
    // else holds on every value or on strOption1, and then, when strOption2
    // is given, on every value of Option2 or on strOption2 (and, when
    // strOption3 is given too, on strOption3). The number of rows or -1.
    int SelectApplying(const CString& strID, const CString& strAddedBy, const COleDateTime& dtNow,
                       const CString& strOption1, const CString& strOption2, const CString& strOption3);

protected:
    const char* TableName() const override { return "Holds"; }
    const char* Noun() const override { return "hold"; }
};
