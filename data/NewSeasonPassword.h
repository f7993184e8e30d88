// The maintenance password that guards New Season: a setting of the
// installation, kept in vkqbclnt.ini beside the programs (section
// "New Season", key "password_hash") as a salted hash only. It is never
// built into the program, shown or logged; with no hash stored, no typed
// text is accepted.
#pragma once

#include "platform/CString.h"

class CNewSeasonPassword {
public:
    static constexpr const char* kFileName = "vkqbclnt.ini";
    static constexpr const char* kSection = "New Season";
    static constexpr const char* kKey = "password_hash";

    // vkqbclnt.ini in the program folder.
    static CString DefaultPath();
    // True when the file holds a hash.
    static bool IsSet(const CString& strPath = DefaultPath());
    // True when the typed text is the password (letter case counts).
    static bool Verify(const CString& strTyped, const CString& strPath = DefaultPath());
    // Stores the hash of a new password; an empty password is refused.
    // False with strError when it could not be written.
    static bool Store(const CString& strPassword, CString& strError, const CString& strPath = DefaultPath());
};
