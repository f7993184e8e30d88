/*
 * Builds the file names of web pages and keeps the names of one run apart. Names pass through a
 * UTF-8 decoder and a letter table to become file-name text, then through a length limit that
 * swaps the cut part for a digest. On an object, AssignSports should come first: it settles the
 * sports' prefixes and reserves their fixed pages, and Claim then tests each row's page against
 * both. Comparisons use a copy with ASCII letters in lower case, while the names handed out keep
 * their spelling.
 */
#include "util/WebPageNames.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// The code point of the UTF-8 character at text[pos] and its length in
// bytes; -1 (length 1) for a byte that starts no well-formed character.
int DecodeUtf8(const std::string& text, size_t pos, size_t& length) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    // Set before any test, so that each failure return lets the caller step over just the one bad
    // byte and try again at the next.
    length = 1;
    if (lead < 0x80) return lead;
    int extra = 0;
    int cp = 0;
    // The smallest code point that needs this many bytes; a smaller result is an overlong form and
    // is refused below.
    int least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        // A continuation byte with no lead before it, or a byte of 0xF8 and above.
        return -1;
    }
    // The last byte needed is at pos + extra, so a character cut off by the end of the text is
    // refused before it is read.
    if (pos + static_cast<size_t>(extra) >= text.size()) return -1;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits. For Ç, bytes C3 87, cp starts as 3 and becomes 3 *
        // 64 + 7 = 0xC7.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C1 81 would give 0x41, a second spelling of "A"), values past the
    // end of Unicode and the surrogates.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

// A run of code points, both ends included, that are treated alike.
struct CodeRange {
    int first;
    int last;
    char letter;  // the letter page of a Latin letter; 0: a letter of another script
};

// The letters (and the marks that go with them) that a file name keeps
// beyond ASCII, by script. A Latin letter carries the letter it is filed
// under: the letter it decomposes to, and for those that do not decompose
// (Ø, Ł, Æ, Þ, ...) the letter it is written as in plain Latin.
constexpr CodeRange kLetters[] = {
    {0x00C0, 0x00C6, 'A'}, {0x00C7, 0x00C7, 'C'}, {0x00C8, 0x00CB, 'E'}, {0x00CC, 0x00CF, 'I'},
    {0x00D0, 0x00D0, 'D'}, {0x00D1, 0x00D1, 'N'}, {0x00D2, 0x00D6, 'O'}, {0x00D8, 0x00D8, 'O'},
    {0x00D9, 0x00DC, 'U'}, {0x00DD, 0x00DD, 'Y'}, {0x00DE, 0x00DE, 'T'}, {0x00DF, 0x00DF, 'S'},
    {0x00E0, 0x00E6, 'A'}, {0x00E7, 0x00E7, 'C'}, {0x00E8, 0x00EB, 'E'}, {0x00EC, 0x00EF, 'I'},
    {0x00F0, 0x00F0, 'D'}, {0x00F1, 0x00F1, 'N'}, {0x00F2, 0x00F6, 'O'}, {0x00F8, 0x00F8, 'O'},
    {0x00F9, 0x00FC, 'U'}, {0x00FD, 0x00FD, 'Y'}, {0x00FE, 0x00FE, 'T'}, {0x00FF, 0x00FF, 'Y'},
    {0x0100, 0x0105, 'A'}, {0x0106, 0x010D, 'C'}, {0x010E, 0x0111, 'D'}, {0x0112, 0x011B, 'E'},
    {0x011C, 0x0123, 'G'}, {0x0124, 0x0127, 'H'}, {0x0128, 0x0133, 'I'}, {0x0134, 0x0135, 'J'},
    {0x0136, 0x0138, 'K'}, {0x0139, 0x0142, 'L'}, {0x0143, 0x014B, 'N'}, {0x014C, 0x0153, 'O'},
    {0x0154, 0x0159, 'R'}, {0x015A, 0x0161, 'S'}, {0x0162, 0x0167, 'T'}, {0x0168, 0x0173, 'U'},
    {0x0174, 0x0175, 'W'}, {0x0176, 0x0178, 'Y'}, {0x0179, 0x017E, 'Z'}, {0x017F, 0x017F, 'S'},
    {0x0180, 0x02AF, 0},     // Latin Extended-B, IPA
    {0x0300, 0x036F, 0},     // combining marks (a name written decomposed)
    {0x0370, 0x0373, 0},     {0x0376, 0x0377, 0},     {0x037B, 0x037D, 0},     {0x0386, 0x0386, 0},
    {0x0388, 0x03FF, 0},     // Greek
    {0x0400, 0x0481, 0},     {0x048A, 0x052F, 0},     // Cyrillic
    {0x0531, 0x0556, 0},     {0x0561, 0x0587, 0},     // Armenian
    {0x05D0, 0x05EA, 0},     // Hebrew
    {0x0620, 0x064A, 0},     {0x0671, 0x06D3, 0},     // Arabic
    {0x0900, 0x0DFF, 0},     // the scripts of India and Sri Lanka
    {0x0E01, 0x0E3A, 0},     {0x0E40, 0x0E4E, 0},     // Thai
    {0x10A0, 0x10FF, 0},     // Georgian
    {0x1100, 0x11FF, 0},     // Hangul jamo
    {0x1E00, 0x1E01, 'A'},   {0x1E02, 0x1E07, 'B'},   {0x1E08, 0x1E09, 'C'},   {0x1E0A, 0x1E13, 'D'},
    {0x1E14, 0x1E1D, 'E'},   {0x1E1E, 0x1E1F, 'F'},   {0x1E20, 0x1E21, 'G'},   {0x1E22, 0x1E2B, 'H'},
    {0x1E2C, 0x1E2F, 'I'},   {0x1E30, 0x1E35, 'K'},   {0x1E36, 0x1E3D, 'L'},   {0x1E3E, 0x1E43, 'M'},
    {0x1E44, 0x1E4B, 'N'},   {0x1E4C, 0x1E53, 'O'},   {0x1E54, 0x1E57, 'P'},   {0x1E58, 0x1E5F, 'R'},
    {0x1E60, 0x1E69, 'S'},   {0x1E6A, 0x1E71, 'T'},   {0x1E72, 0x1E7B, 'U'},   {0x1E7C, 0x1E7F, 'V'},
    {0x1E80, 0x1E89, 'W'},   {0x1E8A, 0x1E8D, 'X'},   {0x1E8E, 0x1E8F, 'Y'},   {0x1E90, 0x1E95, 'Z'},
    {0x1E96, 0x1E96, 'H'},   {0x1E97, 0x1E97, 'T'},   {0x1E98, 0x1E98, 'W'},   {0x1E99, 0x1E99, 'Y'},
    {0x1E9A, 0x1E9A, 'A'},   {0x1E9B, 0x1E9E, 'S'},   {0x1E9F, 0x1E9F, 0},
    {0x1EA0, 0x1EB7, 'A'},   {0x1EB8, 0x1EC7, 'E'},   {0x1EC8, 0x1ECB, 'I'},   {0x1ECC, 0x1EE3, 'O'},
    {0x1EE4, 0x1EF1, 'U'},   {0x1EF2, 0x1EF9, 'Y'},   {0x1EFA, 0x1EFF, 0},
    {0x1F00, 0x1FBC, 0},     // Greek with accents
    {0x3041, 0x3096, 0},     {0x30A1, 0x30FA, 0},     // kana
    {0x3400, 0x4DBF, 0},     {0x4E00, 0x9FFF, 0},     // ideographs
    {0xAC00, 0xD7A3, 0},     // Hangul
};

// Runs at compile time, so a new range put in the wrong place, overlapping its neighbour or
// running backwards stops the build.
constexpr bool InOrder() {
    for (size_t i = 1; i < sizeof(kLetters) / sizeof(kLetters[0]); ++i)
        if (kLetters[i].first <= kLetters[i - 1].last || kLetters[i].first > kLetters[i].last) return false;
    return true;
}
// FindLetter stops at the first range past the character.
static_assert(InOrder(), "the ranges of kLetters ascend and do not overlap");

// Gives null for a character in a gap between ranges: 0xD7 is past the range ending at 0xD6 and
// below the one at 0xD8, so the scan stops there. The pointer is into the static table and stays
// valid.
const CodeRange* FindLetter(int cp) {
    for (const CodeRange& range : kLetters) {
        if (cp < range.first) return nullptr;
        if (cp <= range.last) return &range;
    }
    return nullptr;
}

// FNV-1a: a small digest that is the same on every machine and run.
uint32_t Digest(const std::string& text) {
    // Unsigned arithmetic wraps modulo 2^32, which keeps the result the same everywhere. Changing
    // a constant or the order of the two steps would rename every shortened page.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Changes single bytes, which is harmless to UTF-8 because the bytes of longer characters are all
// 0x80 or above. "É" and "é" therefore stay different. Both m_taken and m_prefixes hold text in
// this form, so lookups in them must use it too.
std::string Folded(const CString& strName) {
    std::string s = strName.str();
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

CString CWebPageNames::SafeName(const CString& strName) {
    // The signs kept are those that mean nothing to a shell, a file system
    // or an address.
    static const char kSigns[] = ",-=[]_{}";
    const std::string& text = strName.str();
    std::string safe;
    safe.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        const int cp = DecodeUtf8(text, pos, length);
        // A malformed byte arrives as -1 and takes the ASCII branch. The cp > 0 test keeps it from
        // isalnum, and keeps 0 from strchr, which would find the end of kSigns and count it as a
        // sign.
        const bool keep = cp < 0x80 ? (cp > 0 && (std::isalnum(cp) || std::strchr(kSigns, cp)))
                                    : FindLetter(cp) != nullptr;
        // A kept character is copied with all its bytes; a refused one becomes a single "_"
        // however many bytes it had.
        if (keep) safe.append(text, pos, length);
        else safe += '_';
        pos += length;
    }
    return CString(std::move(safe));
}

// Walks on until a character has a letter page. Digits, signs, malformed bytes and letters of
// other scripts are passed over, so a name wholly in Cyrillic ends at the 'A' below the loop.
char CWebPageNames::LetterPageOf(const CString& strLastName) {
    const std::string& text = strLastName.str();
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        const int cp = DecodeUtf8(text, pos, length);
        if (cp >= 'a' && cp <= 'z') return static_cast<char>(cp - 'a' + 'A');
        if (cp >= 'A' && cp <= 'Z') return static_cast<char>(cp);
        // "Çelik" starts with 0xC7, whose range carries 'C'. A range with letter 0 does not end
        // the search.
        if (const CodeRange* range = cp >= 0x80 ? FindLetter(cp) : nullptr)
            if (range->letter) return range->letter;
        pos += length;
    }
    return 'A';
}

CString CWebPageNames::FileName(const CString& strStem, const CString& strEnding) {
    const CString whole = strStem + strEnding;
    if (whole.GetLength() <= kMaxFileNameBytes) return whole;
    // The digest covers the uncut stem and the ending, so two long names that differ only in the
    // part cut off get different marks, barring a digest collision.
    const CString mark = CString::Sprintf("-%08x", Digest(whole.str()));
    // Lengths are in bytes. With ".html" and the nine bytes of the mark, 120 - 5 - 9 = 106 bytes
    // of the stem remain.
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

// Uses the two names alone and knows nothing of prefixes an object handed out: for a sport that
// AssignSports gave "-2", it still returns the name without the number.
CString CWebPageNames::SportPage(const CString& strTermName, const CString& strSportName, const CString& strEnding) {
    return FileName(SportPrefix(strTermName, strSportName), strEnding);
}

const std::vector<CString>& CWebPageNames::SportPageEndings() {
    // Built once, on the first call, and kept until the program ends: 7 listed endings and 26
    // letter pages, 33 in all.
    static const std::vector<CString> endings = [] {
        std::vector<CString> list;
        for (const char* ending :
             {".html", "Leagues.html", "Daily.html", "TopTen.html", "GameOfDay.html", "Stats.html", "Brackets.html"})
            list.emplace_back(ending);
        for (char letter = 'A'; letter <= 'Z'; ++letter) list.push_back(CString::Sprintf("ParticipantStat%c.html", letter));
        return list;
    }();
    return endings;
}

// Names sports in two passes, so that a numbered prefix never takes the plain one of another sport
// in the list. With "A&B", "A/B" and "A_B-2" of term "Fall", in the order of their ids, the first
// and third get their plain prefixes; the second then finds "Fall_A_B-2" taken and gets
// "Fall_A_B-3".
void CWebPageNames::AssignSports(std::vector<SiteSport> sports) {
    // Sorting makes the result independent of the caller's order.
    std::sort(sports.begin(), sports.end(), [](const SiteSport& a, const SiteSport& b) { return a.id < b.id; });
    // Takes all fixed pages of a prefix or none: every name is tested before the first is
    // reserved, so a refused prefix leaves nothing behind in m_taken.
    auto claimFixedPages = [this](long id, const CString& prefix) {
        for (const CString& ending : SportPageEndings())
            if (Taken(FileName(prefix, ending))) return false;
        for (const CString& ending : SportPageEndings()) Reserve(FileName(prefix, ending));
        m_prefixBySport[id] = prefix;
        m_prefixes.insert(Folded(prefix));
        return true;
    };
    // Points into the sports vector, which must not be sorted or resized from here on.
    std::vector<const SiteSport*> later;
    for (const SiteSport& sport : sports) {
        // A sport named by an earlier call keeps its prefix, as pages may already carry it.
        if (m_prefixBySport.count(sport.id)) continue;
        if (!claimFixedPages(sport.id, SportPrefix(sport.termName, sport.sportName))) later.push_back(&sport);
    }
    for (const SiteSport* sport : later) {
        const CString plain = SportPrefix(sport->termName, sport->sportName);
        int n = 2;
        while (!claimFixedPages(sport->id, plain + CString::Sprintf("-%d", n))) ++n;
    }
}

CString CWebPageNames::SportPrefixOf(long lSportID, const CString& strTermName, const CString& strSportName) const {
    const auto found = m_prefixBySport.find(lSportID);
    return found != m_prefixBySport.end() ? found->second : SportPrefix(strTermName, strSportName);
}

// The set is sorted, so the same sports give the same text each time. "/" can separate the parts
// because SafeName never leaves one in a prefix.
std::string CWebPageNames::NamingOf(long lSportID) const {
    const auto found = m_prefixBySport.find(lSportID);
    if (found == m_prefixBySport.end()) return std::string();
    const std::string own = Folded(found->second);
    std::string naming = found->second.str();
    for (const std::string& other : m_prefixes) {
        if (other == own) continue;
        const std::string& shorter = other.size() < own.size() ? other : own;
        const std::string& longer = other.size() < own.size() ? own : other;
        // Tests both directions at once. For "Fall_Soccer" beside "Fall_SoccerHot" the result is
        // "Fall_Soccer/fall_soccerhot", and the other sport's text names "fall_soccer" in turn.
        if (longer.compare(0, shorter.size(), shorter) == 0) naming += "/" + other;
    }
    return naming;
}

// The reserved fixed pages go too, so the sports have to be assigned again before rows claim
// names.
void CWebPageNames::Clear() {
    m_byKey.clear();
    m_taken.clear();
    m_prefixBySport.clear();
    m_prefixes.clear();
}

void CWebPageNames::Reserve(const CString& strFileName) { m_taken.insert(Folded(strFileName)); }

bool CWebPageNames::Taken(const CString& strFileName) const { return m_taken.count(Folded(strFileName)) > 0; }

// Folding keeps the byte length, so nOwnPrefix can be compared with the folded prefixes. The
// sport's own prefix and shorter ones are left out. With an own prefix of 11 bytes, "Fall_Soccer",
// the name "Fall_SoccerHot_Shots.html" is caught by the 14 bytes of "fall_soccerhot".
bool CWebPageNames::InLongerPrefix(const CString& strFileName, size_t nOwnPrefix) const {
    const std::string name = Folded(strFileName);
    for (const std::string& prefix : m_prefixes)
        if (prefix.size() > nOwnPrefix && name.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

CString CWebPageNames::Claim(const CString& strKey, const CString& strPrefix, const CString& strRowName,
                             const CString& strEnding) {
    // A known key returns at once, whatever the other arguments are; a row whose name changes
    // during a run keeps its first file name.
    const auto known = m_byKey.find(strKey.str());
    if (known != m_byKey.end()) return known->second;
    const CString row = SafeName(strRowName);
    const size_t own = static_cast<size_t>(strPrefix.GetLength());
    CString stem = strPrefix + row;
    CString name = FileName(stem, strEnding);
    // A "T_S" holds no "~": the names of the second stem start with no
    // other sport's.
    bool ownStem = false;
    // The prefix test is repeated for each candidate because the number can create a clash itself:
    // "Fall_SoccerHot-2.html" starts with the prefix of a sport called "SoccerHot-2".
    for (int n = 2; Taken(name) || (!ownStem && InLongerPrefix(name, own)); ++n) {
        // Happens at most once per call, since ownStem then turns this test off.
        // "Fall_SoccerHot_Shots" becomes "Fall_Soccer~Hot_Shots".
        if (!ownStem && InLongerPrefix(name, own)) {
            ownStem = true;
            stem = strPrefix + "~" + row;
            name = FileName(stem, strEnding);
            // The loop's ++n makes this 2, so if the bare "~" name is taken, the next one tried
            // ends in "-2".
            n = 1;
            continue;
        }
        // The number joins the stem before shortening. Even if the cut removes it, the digest has
        // taken it in, so long names still differ from one number to the next.
        name = FileName(stem + CString::Sprintf("-%d", n), strEnding);
    }
    // Both records are needed: the reserved name keeps other rows away, and the key brings this
    // row back to it.
    Reserve(name);
    m_byKey.emplace(strKey.str(), name);
    return name;
}
