// The bracket seed templates of vkseed.ini in the program folder (read,
// never written). Every section has a key "Total", the count of numbered
// keys "1", "2", ..., each a list of values separated by commas; the lists
// joined in key order are the section's tokens. The sections:
//   "<S>"    the seed number of each first-round team row of the main side
//            of a bracket of size S, top to bottom (S tokens)
//   "<S>L"   the seed number of each first-round team row of the losers
//            side of a bracket of size S (S/2 tokens)
//   "<n>GN"  the numbers of the games of the main-side round that starts
//            with n teams, in the order their losers drop into the losers
//            side, top to bottom (n/2 tokens); numbered as in a bracket of
//            64 teams (1-32 the first round, 33-48, 49-56, 57-60, 61-62, 63)
// A missing file, section or count gives no tokens; tokens are neither
// trimmed nor checked (an empty piece is an empty token, a numbered key
// missing inside the count gives the token "DEFAULT"). Whoever uses a token
// reads it with a bounds check: a seed number below 1 is an empty slot, a
// seed number above the number of teams a bye.
#pragma once

#include <vector>

#include "platform/CString.h"

// The file name in the program folder.
constexpr const char* kSeedTemplateFile = "vkseed.ini";
// The bracket size of the numbering of the game-number sections.
constexpr int kSeedTemplateGameNumberSize = 64;
// The most numbered keys read from one section (a larger count reads this
// many): more than any template needs, and a count mistyped as a huge
// number does not stall the drawing.
constexpr long kSeedTemplateMaxKeys = 256;

class CBracketSeedTemplates {
public:
    // The file in the program folder.
    CBracketSeedTemplates();
    explicit CBracketSeedTemplates(const CString& strPath) : m_strPath(strPath) {}

    // The tokens of a section.
    std::vector<CString> ReadSection(const CString& strSection) const;
    // "<S>", "<S>L" and "<n>GN".
    std::vector<CString> MainSeeds(int nSize) const { return ReadSection(CString::Sprintf("%d", nSize)); }
    std::vector<CString> LosersSeeds(int nSize) const { return ReadSection(CString::Sprintf("%dL", nSize)); }
    std::vector<CString> GameNumbers(int nTeams) const { return ReadSection(CString::Sprintf("%dGN", nTeams)); }

    const CString& GetPath() const { return m_strPath; }

private:
    CString m_strPath;
};

// The values of one key split at every comma (the last piece kept, empty or
// not).
std::vector<CString> SplitSeedTemplateValue(const CString& strValue);
