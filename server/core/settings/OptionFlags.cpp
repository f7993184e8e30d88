/*
 * Reads and writes a fixed set of on/off options, each a row of the options table found by its
 * name. Flags travel as arrays of 0 and 1 whose index is the position in Names. Load fills the
 * array; Save takes it back as loaded, writes the flags that differ, and updates it once the
 * transaction has succeeded.
 */
#include "server/core/settings/OptionFlags.h"

#include <cstdlib>

#include "desktop/core/TransactionWork.h"
#include "data/Options.h"
#include "data/QBSports.h"

// The order counts: kSortDivision is an index into this list, and the texts are the keys the rows
// are looked up by.
const std::array<const char*, COptionFlags::kCount>& COptionFlags::Names() {
    static const std::array<const char*, kCount> names = {"Web Publishing",      "Show Transfer Window",
                                                          "Remove Web Files",    "Custom Wizard Popup",
                                                          "Print Dash",          "Sort Division"};
    return names;
}

int COptionFlags::ReadFlag(const CString& strFlag) {
    // The number of the leading digits, as the other readers of the table
    // take it: "1", " 1" and "01" are 1; "10", "-1", "2" and text are 0.
    return std::strtol(strFlag.GetString(), nullptr, 10) == 1 ? 1 : 0;
}

// A missing row leaves its flag at 0. On an error all flags go back to 0, so no half-read set is
// returned.
bool COptionFlags::Load(std::array<int, kCount>& flags, CString& strError) {
    flags.fill(0);
    return VkRunGuarded(strError, [&] {
        CQBOptions options;
        for (int i = 0; i < kCount; ++i) {
            const int n = options.GetQBOptionByOption(Names()[i], "flag");
            if (n < 0) {
                strError = options.GetLastError();
                flags.fill(0);
                return false;
            }
            if (n > 0) flags[i] = ReadFlag(options.GetAt(0)->GetFlag());
        }
        return true;
    });
}

bool COptionFlags::Save(std::array<int, kCount>& loaded, const std::array<int, kCount>& flags, CString& strError,
                       bool* pFromDatabase, bool* pStale) {
    strError.Empty();
    if (pFromDatabase) *pFromDatabase = false;
    if (pStale) *pStale = false;
    // Flags all as loaded: nothing is written and no lock is taken.
    bool changed = false;
    // Any value other than 1 counts as 0, here and in the writing loop below.
    for (int i = 0; i < kCount; ++i) changed = changed || (flags[i] == 1 ? 1 : 0) != loaded[i];
    if (!changed) return true;
    // A failure is the database's unless a table refused a value.
    bool fromDatabase = true, stale = false;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        fromDatabase = true;
        stale = false;
        CQBOptions options(&db);
        bool sortChanged = false;
        for (int i = 0; i < kCount; ++i) {
            const int flag = flags[i] == 1 ? 1 : 0;
            if (flag == loaded[i]) continue;
            const auto asLoaded = [&](const CString* pStored) {
                // Compares the stored flag with the one loaded, a missing row counting as 0. If 1
                // was loaded and the row is gone, the update is stale; if 0 was loaded, it goes
                // ahead.
                stale = (pStored ? ReadFlag(*pStored) : 0) != loaded[i];
                return !stale;
            };
            if (options.SetOptionUnchanged(Names()[i], flag == 1 ? "1" : "0", asLoaded)) {
                sortChanged = sortChanged || i == kSortDivision;
                continue;
            }
            strError = options.GetLastError();
            fromDatabase = options.IsLastErrorFromDatabase();
            return false;
        }
        // The order of the division schedules is on every sport's pages.
        if (!sortChanged) return true;
        // Uses the same transaction, so a failure here also takes back the flags written above.
        CQBSports sports(&db);
        if (sports.UpdateLastAccessed(-1)) return true;
        strError = sports.GetLastError();
        fromDatabase = sports.IsLastErrorFromDatabase();
        return false;
    });
    if (pFromDatabase) *pFromDatabase = !ok && fromDatabase;
    if (pStale) *pStale = !ok && stale;
    if (ok)
        for (int i = 0; i < kCount; ++i) loaded[i] = flags[i] == 1 ? 1 : 0;
    return ok;
}
