// What the facility dialog does to the data, apart from its window: the
// facility it shows and its save. A facility another product added is
// read-only here: it is neither opened for editing nor written.
#pragma once

#include <functional>
#include <optional>

#include "data/Facilities.h"
#include "platform/CString.h"
#include "util/DialogModes.h"

class CFacilityEditor {
public:
    // The values the dialog edits.
    struct Values {
        CString name;
        CString abbreviation;
        bool pool = false;
        int lanes = 0;
        // Editing: the columns whose controls still show what they showed
        // of the loaded row; they stay as stored.
        std::function<bool(const char*)> keepStored = {};
    };
    enum LoadResult {
        Loaded,    // values hold the stored facility
        NotFound,  // no such facility (or a new one): values left as they were
        ReadOnly,  // another product added it: message says so
        Failed,    // the database could not be read: message holds its text
    };

    // Mode 1 edits the facility lID; any other mode adds a new one.
    CFacilityEditor(long lMode, long lID) : m_nMode(lMode), m_lID(lID) {}

    bool IsEdit() const { return m_nMode == VK_MODE_EDIT; }

    // The administration program's new facilities name the site's contact
    // as their supervisor; without this call a new facility has none.
    void SetNewFacilitySupervisor(const CString& strName, const CString& strEmail) {
        m_strSupervisorName = strName;
        m_strSupervisorEmail = strEmail;
    }

    // The values of the facility to edit (edit mode with an id above 0).
    // The editor keeps the facility as loaded.
    LoadResult Load(Values& values, CString& strMessage);

    // Adds the facility or updates it from the values, stamped with this
    // product's code; every column the dialog does not show keeps what the
    // row held. An edit of a facility whose dialog columns (DialogColumn)
    // another user changed since Load (or since this editor's last save) is
    // refused with CFacilities::kChangedByAnotherUserText. False with the
    // table's lines (or the read-only message) in strError, and nothing
    // written. lSavedID is the id of the row written.
    bool Save(const Values& values, long& lSavedID, CString& strError);
    // The last failed Save was the database's (shown in a message box), not
    // a refusal of the values.
    bool IsLastErrorFromDatabase() const { return m_bErrorFromDatabase; }
    // The last failed Save was refused because another user changed or
    // deleted the facility since it was loaded.
    bool IsLastErrorStale() const { return m_bErrorStale; }

    // The columns of a facility that the dialog writes.
    static bool DialogColumn(const char* pszColumn);

    // "This facility was added by Lindqor and is read-only." for "L", the
    // facility product's name for any other code.
    static CString ReadOnlyMessage(const CString& strAddedBy);

private:
    bool m_bErrorFromDatabase = false;
    bool m_bErrorStale = false;
    long m_nMode;
    long m_lID;
    CString m_strSupervisorName;
    CString m_strSupervisorEmail;
    std::optional<CFacility> m_loaded;
};
