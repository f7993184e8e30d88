/*
 * Reads the sport settings from the ini file through Read, which fetches one value, and SplitList,
 * which cuts it into items. Nothing is cached, so each getter call reads the file again.
 */
#include "server/core/sports/ServerIniFile.h"

#include "platform/Profile.h"
#include "server/core/shell/ServerState.h"
#include "dbcore/StringListUtil.h"

namespace {

// Values are read into a buffer of this size: a longer one is cut.
constexpr DWORD kValueBuffer = 1024;
constexpr const char* kMissing = "DEFAULT";

} // namespace

// The path is fixed here, so g_strProgramFolder must be filled before the object is made.
CServerIniFile::CServerIniFile() : m_strPath(g_strProgramFolder + "/vkqbserv.ini") {}

// The marker is passed as the default, so getting it back means the key was not found; callers see
// just an empty value.
CString CServerIniFile::Read(const char* pszSection, const CString& strKey) const {
    if (strKey.IsEmpty()) return CString();
    char buffer[kValueBuffer];
    GetPrivateProfileString(pszSection, strKey, kMissing, buffer, kValueBuffer, m_strPath);
    const CString value(buffer);
    return value == kMissing ? CString() : value;
}

CStringArray CServerIniFile::SplitList(const CString& strValue) {
    CStringArray items;
    CStringListUtil().SplitString(strValue, ",", items, FALSE);
    return items;
}

CStringArray CServerIniFile::GetModels() const {
    CStringArray models = SplitList(Read("Models", "List"));
    if (models.IsEmpty()) models.Add(kCustomModel);
    return models;
}

CStringArray CServerIniFile::GetAllHeadings() const { return SplitList(Read("Headings", "All")); }

CStringArray CServerIniFile::GetSubHeadings(const CString& strHeading) const {
    // "All" is the list of headings, never a heading's sub-headings.
    if (strHeading == "All") return CStringArray();
    return SplitList(Read("Headings", strHeading));
}

CStringArray CServerIniFile::GetDefaultHeadings(const CString& strModel) const {
    return SplitList(Read("Default Headings", strModel));
}

// Splits by itself instead of through SplitList, because empty titles keep their place:
// "Set,Wins,,Losses" gives "Wins", an empty title and "Losses".
CStringArray CServerIniFile::GetDefaultStats(const CString& strModel) const {
    const CString value = Read("Default Stats", strModel);
    CStringArray titles;
    if (value.IsEmpty()) return titles;
    const int comma = value.Find(',');
    if (comma < 0) {
        titles.Add(value);
        return titles;
    }
    CStringListUtil().SplitString(value.Mid(comma + 1), ",", titles, TRUE);
    // The piece after the last comma counts even when it is empty.
    if (value.Right(1) == ",") titles.Add(CString());
    return titles;
}
