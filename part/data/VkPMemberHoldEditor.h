// What the member dialog's "Holds/Suspensions" page and its "Add/Edit
// Hold/Suspension" dialog do to [Holds], without a window: the member's
// holds of the calling product, one hold read for editing, Toggle, Remove,
// the fields the dialog shows for a hold, the hold its fields give, and
// the save of an added or edited hold (refused when another user changed
// the edited hold since it was read).
//
// Use: construct on the member database's open connection (owned by the
// caller) with that database's kind; every operation reports a failure
// through its result and GetLastError.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "part/data/VkPMemberHolds.h"

class CDatabase;

// The hold dialog's fields: the active box, the duration (indefinite, or
// the days of the two date pickers) and the three option edits as typed.
struct CVkPMemberHoldFields {
    bool active = true;
    bool dateRange = false;
    // Days only: their time of day is not used.
    COleDateTime startDay, endDay;
    CString option1, option2, option3;
};

class CVkPMemberHoldEditor {
public:
    CVkPMemberHoldEditor(CDatabase* pMemberDatabase, int nDatabaseType);

    // The member's holds added by the product, by Start_Date; false with
    // the reason when they cannot be read (rows then empty).
    bool LoadMember(const CString& strIDNumber, const CString& strProductCode, std::vector<CVkPMemberHold>& rows);
    // The hold lHoldID: 1 read into hold, 0 gone, -1 with the reason.
    int Read(long lHoldID, CVkPMemberHold& hold);
    bool Toggle(long lHoldID);
    bool Remove(long lHoldID);

    // What the dialog shows for a hold: a stored hold as it is stored (a
    // blank option stays blank); a new one (Hold_ID not set) active, on
    // every value ("All").
    static CVkPMemberHoldFields Shown(const CVkPMemberHold& hold);
    // The hold the fields give for the hold loaded (what Shown gave
    // fields for): a field left as shown keeps the loaded value (the
    // duration kind, both moments of a range, an option as stored); a range
    // set anew holds from the start of its first day to the end of its
    // last; an option typed empty holds on every value ("All").
    static CVkPMemberHold Edited(const CVkPMemberHold& loaded, const CVkPMemberHoldFields& fields);
    // Adds the hold (its new Hold_ID goes into it) or writes back the
    // columns the dialog edits of the stored hold, when they are still as
    // loaded (else CVkTable's kChangedByAnotherUserText and nothing is
    // written).
    bool Store(CVkPMemberHold& hold, const CVkPMemberHold& loaded);

    CString GetLastError() const { return m_strLastError; }
    // True when the last failure is the database's own rather than a
    // refusal of the hold.
    bool IsLastErrorFromDatabase() const { return m_bLastErrorFromDatabase; }
    // The last Store found the hold deleted by another user.
    bool IsLastErrorRowGone() const { return m_bRowGone; }

private:
    bool Failed(const CVkPMemberHolds& holds);

    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    CString m_strLastError;
    bool m_bLastErrorFromDatabase = false;
    bool m_bRowGone = false;
};
