#include "WebPageNames.h"

#include <cstdint>

#include "VkUFunctions.h"

namespace {

// FNV-1a: a small digest that is the same on every machine and run.
uint32_t Digest(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string Folded(const CString& strName) {
    std::string s = strName.str();
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

CString CWebPageNames::SafeName(const CString& strName) { return CVkUFunctions::MakeDBWebSafe(strName, false); }

CString CWebPageNames::FileName(const CString& strStem, const CString& strEnding) {
    const CString whole = strStem + strEnding;
    if (whole.GetLength() <= kMaxFileNameBytes) return whole;
    const CString mark = CString::Sprintf("-%08x", Digest(whole.str()));
    int keep = kMaxFileNameBytes - strEnding.GetLength() - mark.GetLength();
    if (keep < 0) keep = 0;
    if (keep > strStem.GetLength()) keep = strStem.GetLength();
    // Never inside a character: back off the continuation bytes (10xxxxxx)
    // of the character the cut would split.
    const std::string& stem = strStem.str();
    while (keep > 0 && (static_cast<unsigned char>(stem[static_cast<size_t>(keep)]) & 0xC0) == 0x80) --keep;
    return strStem.Left(keep) + mark + strEnding;
}

CString CWebPageNames::SportPrefix(const CString& strTermName, const CString& strSportName) {
    return SafeName(strTermName) + "_" + SafeName(strSportName);
}

CString CWebPageNames::SportPage(const CString& strTermName, const CString& strSportName, const CString& strEnding) {
    return FileName(SportPrefix(strTermName, strSportName), strEnding);
}

void CWebPageNames::Clear() {
    m_byKey.clear();
    m_taken.clear();
}

void CWebPageNames::Reserve(const CString& strFileName) { m_taken.insert(Folded(strFileName)); }

bool CWebPageNames::Taken(const CString& strFileName) const { return m_taken.count(Folded(strFileName)) > 0; }

CString CWebPageNames::Claim(const CString& strKey, const CString& strStem, const CString& strEnding) {
    const auto known = m_byKey.find(strKey.str());
    if (known != m_byKey.end()) return known->second;
    CString name = FileName(strStem, strEnding);
    for (int n = 2; Taken(name); ++n) name = FileName(strStem + CString::Sprintf("-%d", n), strEnding);
    Reserve(name);
    m_byKey.emplace(strKey.str(), name);
    return name;
}
