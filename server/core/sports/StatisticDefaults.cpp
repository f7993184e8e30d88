#include "server/core/sports/StatisticDefaults.h"

#include "platform/Profile.h"
#include "server/core/sports/ServerIniFile.h"

namespace {

const char kSection[] = "Default Stats";

}  // namespace

bool CStatisticDefaults::Read(const CString& strIniPath, const CString& strSportModel, CStringArray& titles) {
    titles.RemoveAll();
    if (strSportModel.IsEmpty()) return false;
    // A key given an empty value is there; only a missing key means the model
    // has no defaults.
    CStringArray lines;
    GetProfileSectionLines(kSection, lines, strIniPath);
    bool found = false;
    for (int i = 0; i < lines.GetSize() && !found; ++i) {
        CString key = lines[i];
        const int equals = key.Find('=');
        if (equals < 0) continue;
        key = key.Left(equals);
        key.Trim();
        found = key.CompareNoCase(strSportModel) == 0;
    }
    if (!found) return false;
    for (CString title : CServerIniFile(strIniPath).GetDefaultStats(strSportModel)) {
        title.Trim();
        if (!title.IsEmpty()) titles.Add(title);
    }
    return true;
}
