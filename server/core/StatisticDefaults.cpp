/*
 * Looks up a sport model's default statistic titles in an ini section and splits them at the
 * commas. Read first scans the section's lines to prove that the key is there, then fetches its
 * value for SplitTitles. Both clear the array before anything else, so a false result leaves no
 * old titles behind.
 */
#include "StatisticDefaults.h"

#include "Profile.h"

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
    SplitTitles(GetProfileText(kSection, strSportModel, "", strIniPath), titles);
    return true;
}

void CStatisticDefaults::SplitTitles(const CString& strValue, CStringArray& titles) {
    titles.RemoveAll();
    // The first comma ends the skipped leading item: "x,Goals, Assists," gives "Goals" and
    // "Assists", while "Goals" alone gives "Goals".
    int start = strValue.Find(',');
    if (start < 0) {
        CString title = strValue;
        title.Trim();
        if (!title.IsEmpty()) titles.Add(title);
        return;
    }
    while (start >= 0) {
        const int next = strValue.Find(',', start + 1);
        CString title = next < 0 ? strValue.Mid(start + 1) : strValue.Mid(start + 1, next - start - 1);
        title.Trim();
        if (!title.IsEmpty()) titles.Add(title);
        start = next;
    }
}
