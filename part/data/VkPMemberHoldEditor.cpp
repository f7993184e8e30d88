/*
 * Carries a hold between the rows of [Holds] and the fields of a dialog. An edit goes through
 * Read, Shown, Edited and Store: Shown turns the row into fields, Edited turns the fields back
 * into a row, and Store passes on both the edited and the loaded row so that a change made in
 * between can be noticed. Each database operation uses its own short-lived CVkPMemberHolds, so
 * Failed has to copy the error details out before that object is gone.
 */
#include "part/data/VkPMemberHoldEditor.h"

#include "util/Holds.h"

CVkPMemberHoldEditor::CVkPMemberHoldEditor(CDatabase* pMemberDatabase, int nDatabaseType)
    : m_pDatabase(pMemberDatabase), m_nDatabaseType(nDatabaseType) {}

// The result is false in every case, which lets callers write "done || Failed(holds)": the right
// side runs only after a failure. The reason is trimmed because some texts, such as those of
// Validate, end in a line break.
bool CVkPMemberHoldEditor::Failed(const CVkPMemberHolds& holds) {
    m_strLastError = holds.GetLastError();
    m_strLastError.TrimRight();
    m_bLastErrorFromDatabase = holds.IsLastErrorFromDatabase();
    m_bRowGone = holds.IsLastErrorRowGone();
    return false;
}

bool CVkPMemberHoldEditor::LoadMember(const CString& strIDNumber, const CString& strProductCode,
                                      std::vector<CVkPMemberHold>& rows) {
    rows.clear();
    CVkPMemberHolds holds(m_pDatabase, m_nDatabaseType);
    if (holds.SelectOfMember(strIDNumber, strProductCode) < 0) return Failed(holds);
    for (int i = 0; i < holds.GetSize(); ++i) rows.push_back(*holds.GetAt(i));
    return true;
}

int CVkPMemberHoldEditor::Read(long lHoldID, CVkPMemberHold& hold) {
    CVkPMemberHolds holds(m_pDatabase, m_nDatabaseType);
    const int found = holds.SelectHold(lHoldID);
    if (found < 0) {
        Failed(holds);
        return -1;
    }
    // The caller's hold is written only when the row was found; on 0 or -1 it stays as it was.
    if (found > 0) hold = *holds.GetAt(0);
    return found > 0 ? 1 : 0;
}

bool CVkPMemberHoldEditor::Toggle(long lHoldID) {
    CVkPMemberHolds holds(m_pDatabase, m_nDatabaseType);
    return holds.ToggleActive(lHoldID) || Failed(holds);
}

bool CVkPMemberHoldEditor::Remove(long lHoldID) {
    CVkPMemberHolds holds(m_pDatabase, m_nDatabaseType);
    return holds.DeleteHold(lHoldID) || Failed(holds);
}

CVkPMemberHoldFields CVkPMemberHoldEditor::Shown(const CVkPMemberHold& hold) {
    CVkPMemberHoldFields fields;
    // An id of 0 or below means not stored yet. The row's own defaults are inactive and blank
    // options, so a new hold needs its starting values set here.
    const bool adding = hold.GetHoldID() <= 0;
    fields.active = adding || hold.GetActive();
    fields.dateRange = hold.GetDuration() != 0;
    fields.startDay = hold.GetStartDate();
    fields.endDay = hold.GetEndDate();
    fields.option1 = adding ? CString("All") : hold.GetOption1();
    fields.option2 = adding ? CString("All") : hold.GetOption2();
    fields.option3 = adding ? CString("All") : hold.GetOption3();
    return fields;
}

namespace {
// An option as typed: a stored hold's value while it shows as it was, else
// the text trimmed, empty for every value.
CString Option(const CVkPMemberHold& loaded, const CString& stored, const CString& shown, const CString& typed) {
    // The comparison comes before any trimming, so an untouched option goes back exactly as
    // stored, blanks included. Otherwise " A " becomes "A", and blanks alone become "All".
    if (loaded.GetHoldID() > 0 && typed == shown) return stored;
    CString value = typed;
    value.Trim();
    return value.IsEmpty() ? CString("All") : value;
}
}  // namespace

CVkPMemberHold CVkPMemberHoldEditor::Edited(const CVkPMemberHold& loaded, const CVkPMemberHoldFields& fields) {
    // Shown depends only on the row, so calling it again gives the texts the dialog opened with,
    // against which Option tells an untouched field from an edited one.
    const CVkPMemberHoldFields shown = Shown(loaded);
    CVkPMemberHold hold = loaded;
    hold.SetActive(fields.active);
    if (fields.dateRange) {
        // A stored range keeps its kind (a duration other than 1 too).
        hold.SetDuration(loaded.GetDuration() != 0 ? loaded.GetDuration() : 1);
        hold.SetStartDate(HoldRangeStart(loaded.GetStartDate(), fields.startDay));
        hold.SetEndDate(HoldRangeEnd(loaded.GetEndDate(), fields.endDay));
    } else if (loaded.GetDuration() != 0) {
        // Reached only when a range is switched off. A hold that was indefinite already keeps
        // whatever dates it has stored.
        hold.SetDuration(0);
        hold.SetStartDate(COleDateTime::WithStatus(COleDateTime::null));
        hold.SetEndDate(COleDateTime::WithStatus(COleDateTime::null));
    }
    hold.SetOption1(Option(loaded, loaded.GetOption1(), shown.option1, fields.option1));
    hold.SetOption2(Option(loaded, loaded.GetOption2(), shown.option2, fields.option2));
    hold.SetOption3(Option(loaded, loaded.GetOption3(), shown.option3, fields.option3));
    return hold;
}

bool CVkPMemberHoldEditor::Store(CVkPMemberHold& hold, const CVkPMemberHold& loaded) {
    CVkPMemberHolds holds(m_pDatabase, m_nDatabaseType);
    // Success does not pass through Failed, so without this reset the flag of an earlier failure
    // would remain.
    m_bRowGone = false;
    return holds.StoreHold(hold, loaded) || Failed(holds);
}
