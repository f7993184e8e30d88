#include "part/data/VkPMemberNumberOptions.h"

#include <cstdlib>

#include "desktop/core/TransactionWork.h"
#include "data/Options.h"

namespace {
// The leading whole number of a stored flag ("12abc" is 12, "" is 0).
int StoredNumber(CString text) {
    text.Trim();
    return std::atoi(text.GetString());
}
}  // namespace

bool CVkPMemberNumberOptions::Load(CString& strError, CDatabase* pOptionsDatabase) {
    CVkPMemberNumberOptions loaded = *this;
    const bool ok = VkRunGuarded(strError, [&] {
        COptions options(pOptionsDatabase);
        // The flag of the named row into text; false when the look-up fails.
        auto read = [&](const char* name, auto&& use) {
            const int n = options.SelectByOption(name, "flag");
            if (n < 0) {
                strError = options.GetLastError();
                return false;
            }
            if (n > 0) use(options.GetAt(0)->GetFlag());
            return true;
        };
        return read("SSN", [&](const CString& f) { loaded.m_bSSN = StoredNumber(f) == 1; }) &&
               read("Display_Style",
                    [&](const CString& f) {
                        const int style = StoredNumber(f);
                        loaded.m_nDisplayStyle = style >= 0 && style < kStyleCount ? style : Formatted;
                    }) &&
               read("Mask", [&](const CString& f) { loaded.m_strMask = f; }) &&
               read("New_Member_Check", [&](const CString& f) { loaded.m_bNewMemberCheck = StoredNumber(f) == 1; }) &&
               read("Save_Mask", [&](const CString& f) { loaded.m_bSaveMask = StoredNumber(f) == 1; });
    });
    if (ok) *this = loaded;
    return ok;
}

bool CVkPMemberNumberOptions::Save(CString& strError) const {
    const struct {
        const char* name;
        CString flag;
    } rows[] = {{"SSN", m_bSSN ? "1" : "0"},
                {"Display_Style", CString::Sprintf("%d", m_nDisplayStyle)},
                {"Mask", m_strMask},
                {"New_Member_Check", m_bNewMemberCheck ? "1" : "0"},
                {"Save_Mask", m_bSaveMask ? "1" : "0"}};
    return VkRunInTransaction(strError, [&](CDatabase& db) {
        COptions options(&db);
        for (const auto& row : rows)
            if (!options.SetOption(row.name, row.flag)) {
                strError = options.GetLastError();
                return false;
            }
        return true;
    });
}

void CVkPMemberNumberOptions::ChooseStyle(int nStyle) {
    m_nDisplayStyle = nStyle;
    m_bSSN = false;
}

void CVkPMemberNumberOptions::ChangeMask(const CString& strMask) {
    m_strMask = strMask;
    m_bSSN = false;
}

void CVkPMemberNumberOptions::SetSSN(bool bSSN) {
    m_bSSN = bSSN;
    if (!bSSN) return;
    m_nDisplayStyle = Formatted;
    m_strMask = kSSNMask;
}
