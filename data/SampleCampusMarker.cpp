/*
 * Keeps a row of the options table as the sign of an unfinished build and turns its presence into
 * a refusal text; nothing is held between calls, as each opens an options reader of its own.
 */
#include "data/SampleCampusMarker.h"

#include "data/Options.h"

bool VkSetSampleCampusMarker(CDatabase& db, bool bBuilding, CString& strError) {
    CQBOptions options(&db);
    bool ok = false;
    if (bBuilding) {
        ok = options.SetOption(kSampleCampusMarker, "building");
    } else {
        const int n = options.GetQBOptionByOption(kSampleCampusMarker, "id");
        ok = n >= 0;
        // Every row of that name goes, from the last to the first, so that the indexes still to
        // come stay valid should a delete shorten the list.
        for (int i = n - 1; ok && i >= 0; --i) ok = options.Delete(options.GetAt(i)->GetID());
    }
    if (!ok) strError = "cannot write the sample campus marker: " + options.GetLastError();
    return ok;
}

bool VkHasSampleCampusMarker(CDatabase& db, bool& bMarked, CString& strError) {
    CQBOptions options(&db);
    const int n = options.GetQBOptionByOption(kSampleCampusMarker, "flag");
    if (n < 0) {
        strError = "cannot read the sample campus marker: " + options.GetLastError();
        return false;
    }
    bMarked = n > 0;
    return true;
}

CString VkUnfinishedSampleCampusRefusal(CDatabase& db) {
    bool marked = false;
    CString error;
    if (!VkHasSampleCampusMarker(db, marked, error) || !marked) return CString();
    return CString("The database holds a sample campus whose build was stopped part way: ") +
           kUnfinishedSampleCampusAdvice + ".";
}
