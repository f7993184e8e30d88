/*
 * Loads, changes and saves a small set of options, each kept as text in a row of its own. The
 * table s_rows drives both directions: its read functions turn a stored flag into a value, and its
 * flag functions turn the value back into text. m_loaded remembers the values as last loaded or
 * saved; Save compares with it to find what to write and to notice a row changed meanwhile.
 * ChooseStyle, ChangeMask and SetSSN change only the values in memory until Save runs.
 */
#include "part/data/VkPMemberNumberOptions.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "desktop/core/TransactionWork.h"
#include "data/Options.h"

namespace {
// The leading whole number of a stored flag ("12abc" is 12, "" is 0).
int StoredNumber(CString text) {
    text.Trim();
    return std::atoi(text.GetString());
}

// One of the five rows: its name, what its stored flag makes of the values,
// and the flag the values are stored as.
struct OptionRow {
    const char* name;
    void (*read)(CVkPMemberNumberValues&, const CString&);
    CString (*flag)(const CVkPMemberNumberValues&);
};

CString Switch(bool bOn) { return bOn ? "1" : "0"; }

// Each read must take back what its flag function writes, because Save compares values in their
// flag form. A stored " 1" or "01" reads as on and so counts as equal to "1".
const OptionRow s_rows[] = {
    {"SSN", [](CVkPMemberNumberValues& v, const CString& f) { v.m_bSSN = StoredNumber(f) == 1; },
     [](const CVkPMemberNumberValues& v) { return Switch(v.m_bSSN); }},
    {"Display_Style",
     [](CVkPMemberNumberValues& v, const CString& f) {
         const int style = StoredNumber(f);
         // A number outside the known styles, such as -1, falls back to Formatted, so the value
         // can be relied on to name a style after a load.
         v.m_nDisplayStyle =
             style >= 0 && style < CVkPMemberNumberValues::kStyleCount ? style : CVkPMemberNumberValues::Formatted;
     },
     [](const CVkPMemberNumberValues& v) { return CString::Sprintf("%d", v.m_nDisplayStyle); }},
    {"Mask", [](CVkPMemberNumberValues& v, const CString& f) { v.m_strMask = f; },
     [](const CVkPMemberNumberValues& v) { return v.m_strMask; }},
    {"New_Member_Check",
     [](CVkPMemberNumberValues& v, const CString& f) { v.m_bNewMemberCheck = StoredNumber(f) == 1; },
     [](const CVkPMemberNumberValues& v) { return Switch(v.m_bNewMemberCheck); }},
    {"Save_Mask", [](CVkPMemberNumberValues& v, const CString& f) { v.m_bSaveMask = StoredNumber(f) == 1; },
     [](const CVkPMemberNumberValues& v) { return Switch(v.m_bSaveMask); }},
};
}  // namespace

bool CVkPMemberNumberOptions::Load(CString& strError, CDatabase* pOptionsDatabase) {
    // Reading goes into a copy that starts from the current values: an option without a row keeps
    // its value, and a failure half way leaves this object unchanged.
    CVkPMemberNumberValues loaded = *this;
    const bool ok = VkRunGuarded(strError, [&] {
        COptions options(pOptionsDatabase);
        for (const OptionRow& row : s_rows) {
            const int n = options.SelectByOption(row.name, "flag");
            if (n < 0) {
                strError = options.GetLastError();
                return false;
            }
            if (n > 0) row.read(loaded, options.GetAt(0)->GetFlag());
        }
        return true;
    });
    if (!ok) return false;
    // The cast assigns only the values part of this object; m_loaded is then set to the same
    // values, so a Save right after a Load finds nothing to write.
    static_cast<CVkPMemberNumberValues&>(*this) = loaded;
    m_loaded = loaded;
    return true;
}

bool CVkPMemberNumberOptions::Save(CString& strError) {
    // Values all as loaded: nothing is written and no lock is taken.
    m_bLastErrorStale = false;
    if (std::all_of(std::begin(s_rows), std::end(s_rows),
                    [&](const OptionRow& row) { return row.flag(*this) == row.flag(m_loaded); })) {
        m_loaded = *this;
        return true;
    }
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        m_bLastErrorStale = false;
        COptions options(&db);
        for (const OptionRow& row : s_rows) {
            const CString flag = row.flag(*this);
            // An option not changed here is neither written nor checked, so another user's change
            // to it stays and does not stop this save.
            if (flag == row.flag(m_loaded)) continue;
            // A missing row stands for the loaded value.
            const auto asLoaded = [&](const CString* pStored) {
                // Only this row's value is replaced in the copy, so a difference can come from
                // this option alone. If SSN was loaded as on, a stored "1" lets the write go
                // ahead, while a stored "0" gives "0" against "1", marks the save stale and
                // refuses it.
                CVkPMemberNumberValues stored = m_loaded;
                if (pStored) row.read(stored, *pStored);
                m_bLastErrorStale = row.flag(stored) != row.flag(m_loaded);
                return !m_bLastErrorStale;
            };
            if (!options.SetOptionUnchanged(row.name, flag, asLoaded)) {
                strError = options.GetLastError();
                return false;
            }
        }
        return true;
    });
    // m_loaded moves on only after the transaction succeeded; after a failure the same options
    // still count as changed and a second Save tries them again.
    if (ok) m_loaded = *this;
    return ok;
}

// Choosing a style ends the SSN setting even when the style is Formatted, the one SetSSN itself
// uses.
void CVkPMemberNumberOptions::ChooseStyle(int nStyle) {
    m_nDisplayStyle = nStyle;
    m_bSSN = false;
}

void CVkPMemberNumberOptions::ChangeMask(const CString& strMask) {
    m_strMask = strMask;
    m_bSSN = false;
}

// Turning it on sets style and mask together; turning it off leaves both as they are. The members
// are assigned directly because ChooseStyle and ChangeMask would clear m_bSSN again.
void CVkPMemberNumberOptions::SetSSN(bool bSSN) {
    m_bSSN = bSSN;
    if (!bSSN) return;
    m_nDisplayStyle = Formatted;
    m_strMask = kSSNMask;
}
