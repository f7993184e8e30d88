/*
 * Reads and writes the fields of one ini section through the profile functions. The object holds
 * only the path and no values, so each getter goes back to the profile and can be used to wait for
 * another program's answer.
 */
#include "util/DailySection.h"

#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

namespace {
const char* const kSection = "Daily";
}  // namespace

CDailySection::CDailySection() : m_strPath(ProgramFilePath("vkqbclnt.ini")) {}

CString CDailySection::Read(const char* pszKey) const {
    // A value longer than 1023 characters is cut, as the buffer also holds the terminator.
    char buffer[1024];
    GetPrivateProfileString(kSection, pszKey, kDefault, buffer, sizeof buffer, m_strPath);
    return buffer;
}

bool CDailySection::Write(const char* pszKey, const CString& strValue) const {
    return WritePrivateProfileString(kSection, pszKey, strValue, m_strPath) != FALSE;
}

// The chain stops at the first failed write. "Finished" comes last, so it is reset only once the
// sport and both days are written.
bool CDailySection::WriteRequest(long lSportID, const COleDateTime& firstDay, const COleDateTime& lastDay) const {
    return WriteSportID(lSportID) && Write("Start", firstDay.Format(kDayForm)) &&
           Write("End", lastDay.Format(kDayForm)) && Write("Finished", kDefault);
}

bool CDailySection::WriteSportID(long lSportID) const { return Write("Sport_ID", CString::Sprintf("%ld", lSportID)); }

bool CDailySection::WriteFinished() const { return Write("Finished", "Yes"); }
