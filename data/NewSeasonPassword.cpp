/*
 * Keeps the hash of one password in an ini file and checks typed text against it. Each call reads
 * or writes the file at the path it is given, with no state held between calls.
 */
#include "data/NewSeasonPassword.h"

#include <cerrno>
#include <cstring>

#include "data/PasswordHash.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

CString CNewSeasonPassword::DefaultPath() { return ProgramFilePath(kFileName); }

bool CNewSeasonPassword::IsSet(const CString& strPath) {
    return CPasswordHash::IsHash(GetProfileText(kSection, kKey, "", strPath));
}

bool CNewSeasonPassword::Verify(const CString& strTyped, const CString& strPath) {
    const CString stored = GetProfileText(kSection, kKey, "", strPath);
    return CPasswordHash::Verify(strTyped, stored);
}

bool CNewSeasonPassword::Store(const CString& strPassword, CString& strError, const CString& strPath) {
    if (strPassword.IsEmpty()) {
        strError = "The New Season password can't be empty.";
        return false;
    }
    const CString hash = CPasswordHash::Hash(strPassword);
    // An empty hash means hashing failed; leaving here keeps the hash already in the file.
    if (hash.IsEmpty()) {
        strError = "No random salt could be had for the password.";
        return false;
    }
    if (!WritePrivateProfileString(kSection, kKey, hash, strPath)) {
        // The text of errno is taken straight after the failed write, before another call can
        // change it.
        strError.Format("%s could not be written: %s", strPath, std::strerror(errno));
        return false;
    }
    return true;
}
