// What the user maintenance dialog does to the data, apart from its window:
// the user it opens with the user's rights, and the save of both rows.
//
// The stored password never leaves the data layer: the dialog's password
// starts empty, and a save that leaves it empty in edit mode keeps the
// stored one; a typed password is stored as a salted hash. A save writes
// this product's access flag on and keeps the other products' flags as
// they are stored. User names compare without regard to case or blanks at
// either end, as every name of the data does.
#pragma once

#include <functional>

#include <optional>

#include "platform/CString.h"
#include "data/DesktopUsers.h"
#include "data/QBDesktopUserOptions.h"

class CUserMaintenance {
public:
    // What the dialog edits.
    struct Values {
        CString userName;
        // Typed by the administrator; empty keeps the stored password when
        // editing.
        CString password;
        CString lastName;
        CString firstName;
        // The rights, "Change on next logon." (change) included.
        CQBDesktopUserOption rights;
        // Editing: the user's and the rights' columns whose controls still
        // show what they showed as read; they stay as stored.
        std::function<bool(const char*)> keepUser, keepRights;
    };
    enum LoadResult {
        Loaded,    // the user and the rights are in the values
        New,       // add mode: everything empty and unchecked
        NotFound,  // no such user, or the user has no rights row: message says so
        Failed,    // the database could not be read: message holds its text
    };

    // Mode 1 edits the user lUserID; any other mode adds a user.
    CUserMaintenance(int nEditMode, long lUserID) : m_nEditMode(nEditMode), m_lUserID(lUserID) {}

    bool IsEdit() const;

    // Reads the user to edit and the user's rights into the values (the
    // password left empty); lOptionsID and strUserName get the rights row's
    // id and the user name as stored. The editor keeps both rows as loaded.
    LoadResult Load(Values& values, long& lOptionsID, CString& strUserName, CString& strMessage);

    // Adds the user with the rights, or updates both (the rights row
    // lOptionsID), in one transaction; the administrator rules are tested
    // before anything is written. An edit of a user whose dialog columns
    // (the names, this product's flag, the password when one is typed, every
    // right) another user changed since Load, or since this editor's last
    // save, is refused with CDesktopUsers::kChangedByAnotherUserText. False
    // with the lines to show in strError, and nothing written. An edit by
    // an editor that has not loaded the user is refused with kNotLoadedText.
    // lSavedID is the user's id.
    bool Save(const Values& values, long lOptionsID, long& lSavedID, CString& strError);
    // The last failed Save was the database's, not a refusal of the values.
    bool IsLastErrorFromDatabase() const { return m_bErrorFromDatabase; }
    // The last failed Save found the user deleted by another user.
    bool IsLastErrorRowGone() const { return m_bRowGone; }

    static constexpr const char* kNotLoadedText = "The user was not read. Close it and open it again.";

    // True when the two texts name the same user.
    static bool SameUserName(const CString& a, const CString& b);

private:
    bool m_bErrorFromDatabase = false;
    bool m_bRowGone = false;
    int m_nEditMode;
    long m_lUserID;
    // The rows as loaded, or as the last save wrote them.
    std::optional<CDesktopUser> m_loadedUser;
    std::optional<CQBDesktopUserOption> m_loadedRights;
};
