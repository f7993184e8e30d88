// [Holds] of the member database: holds on members, by the product that
// added them (Added_By). Duration 0 holds without end, else from Start_Date
// to End_Date; Option1 to Option3 narrow the hold to the scopes the product
// gives them ("All": every value). Hold_ID, given by the database, names
// a hold.
#pragma once

#include "part/data/VkPMemberTable.h"

class CVkPMemberHold : public CObject {
    VK_COLUMN(long, Hold_ID, HoldID, -1)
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
    long GetID() const { return Hold_ID; }
    // A hold with an end needs both dates, the end not before the start.
    CString Validate() const;
    // "Indefinite", or "m/d/yyyy till m/d/yyyy".
    CString DurationText() const;
    static const CVkColumns<CVkPMemberHold>& Columns();
};

class CVkPMemberHolds : public CVkPMemberTable<CVkPMemberHold> {
public:
    using CVkPMemberTable::CVkPMemberTable;

    // The active holds of the member added by the product that apply at
    // dtNow (without end, or Start_Date..End_Date covering it) within the
    // scope: with strOption1 empty only holds on every value of Option1;
    // else holds on every value or on strOption1, and then, when strOption2
    // is given, on every value of Option2 or on strOption2 (and, when
    // strOption3 is given too, on strOption3). The number of rows or -1.
    // It reads only the columns the test looks at, so that it answers on
    // every shape the table has had (a [Holds] made before Hold_ID).
    int SelectApplying(const CString& strID, const CString& strAddedBy, const COleDateTime& dtNow,
                       const CString& strOption1, const CString& strOption2, const CString& strOption3);

    // The member's holds added by the product, by Start_Date: the number
    // or -1.
    int SelectOfMember(const CString& strID, const CString& strAddedBy);
    // The hold lHoldID: 1 (its row at 0), 0 when it is gone, or -1 (on a
    // [Holds] without Hold_ID with kOldShapeText).
    int SelectHold(long lHoldID);
    // Stores a new hold (Validate first) and returns its Hold_ID.
    long Add(CVkPMemberHold* pRow);
    // These change the stored hold of the row's or the given Hold_ID; false
    // also when it is gone.
    // On a [Holds] without Hold_ID (made before it was added) these fail
    // with kOldShapeText, and nothing is written.
    // The hold as the hold dialog's OK stores it: added when its Hold_ID is
    // not set (the new Hold_ID then goes into the row); else, in one
    // transaction, the stored hold read under lock and the columns the
    // dialog edits (DialogColumn) written when they are as in loaded, the
    // hold as the dialog read it (else kChangedByAnotherUserText and
    // nothing is written).
    bool StoreHold(CVkPMemberHold& row, const CVkPMemberHold& loaded);
    // The columns the hold dialog edits: Active, the duration and its
    // dates, and the options.
    static bool DialogColumn(const char* pszColumn);
    // Turns the stored hold's Active over, read under lock; nothing else of
    // the row is written.
    bool ToggleActive(long lHoldID);
    bool DeleteHold(long lHoldID);
    static constexpr const char* kOldShapeText =
        "The member database's holds table is of an older shape, without hold ids: run the schema tool "
        "(qbschema --member) to bring it up to date.";

protected:
    const char* TableName() const override { return "Holds"; }
    const char* Noun() const override { return "hold"; }
    const char* KeyColumn() const override { return "Hold_ID"; }

private:
    // After a failure: when the table has no Hold_ID, the error becomes
    // kOldShapeText. Returns failed.
    template <class Result>
    Result Explained(Result failed);
    // True when the table has Hold_ID; false with the error set when it has
    // not or the database could not tell.
    bool HasHoldIDs();
};
