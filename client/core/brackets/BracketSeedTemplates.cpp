/*
 * Reads seed lists from an ini file: each numbered key of a section is fetched in turn and its
 * value cut at the commas into one running list.
 */
#include "client/core/brackets/BracketSeedTemplates.h"

#include "client/core/brackets/BracketGrid.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

namespace {
const char* const kMissing = "DEFAULT";
}

CBracketSeedTemplates::CBracketSeedTemplates() : m_strPath(ProgramFilePath(kSeedTemplateFile)) {}

std::vector<CString> SplitSeedTemplateValue(const CString& strValue) {
    std::vector<CString> tokens;
    CString rest = strValue;
    // "1,16," gives "1", "16" and an empty piece, and an empty value gives one empty token.
    for (int at = rest.Find(','); at >= 0; at = rest.Find(',')) {
        tokens.push_back(rest.Left(at));
        rest = rest.Mid(at + 1);
    }
    tokens.push_back(rest);
    return tokens;
}

std::vector<CString> CBracketSeedTemplates::ReadSection(const CString& strSection) const {
    std::vector<CString> tokens;
    const long count = BracketNumber(GetProfileText(strSection, "Total", kMissing, m_strPath));
    // The cap wins over the count: with Total=300 only keys 1 to 256 are read.
    for (long i = 1; i <= count && i <= kSeedTemplateMaxKeys; ++i) {
        const CString value = GetProfileText(strSection, CString::Sprintf("%ld", i), kMissing, m_strPath);
        for (const CString& token : SplitSeedTemplateValue(value)) tokens.push_back(token);
    }
    return tokens;
}
