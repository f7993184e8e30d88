/*
 * Reads one section of an ini file into lists of match-up items by game set, and hands them out as
 * pairs of team positions. Read fills the template, GetCell returns an item's raw text, and
 * GetMatchUp splits and range-checks it; Check runs that over a run of sets. A malformed item is
 * kept as text and refused only when it is asked for, so Read itself reports no failure.
 */
#include "client/core/schedules/MatchUpTemplate.h"

#include <climits>

#include "platform/Profile.h"

namespace {

// Each value is read into a buffer of this size: a longer line is cut.
constexpr DWORD kValueBuffer = 1024;

// The leading decimal digits of text from pos on (blanks before them
// skipped), capped so that no overflow occurs; 0 without digits.
int ReadNumber(const std::string& text, size_t pos, size_t end) {
    while (pos < end && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    long long n = 0;
    for (; pos < end && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        n = n * 10 + (text[pos] - '0');
        // Capping after each digit keeps n small enough that the next multiplication fits a long
        // long: "99999999999" gives INT_MAX.
        if (n > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(n);
}

CString ReadValue(const CString& section, const CString& key, const CString& path) {
    char buffer[kValueBuffer];
    GetPrivateProfileString(section, key, "DEFAULT", buffer, kValueBuffer, path);
    return CString(buffer);
}

}  // namespace

CString CMatchUpTemplate::PathIn(const CString& strProgramFolder) { return strProgramFolder + "/" + kFileName; }

void CMatchUpTemplate::Read(const CString& strPath, int nTeams) {
    m_nTeams = nTeams > 0 ? nTeams : 0;
    m_nGameSets = 0;
    m_sets.clear();
    const CString section = CString::Sprintf("%d", m_nTeams);
    const CString total = ReadValue(section, "Total", strPath);
    // A missing "Total" comes back as "DEFAULT", which has no digits and so reads 0.
    m_nGameSets = ReadNumber(total.str(), 0, total.str().size());
    if (m_nGameSets <= 0 || GetPositions() == 0) return;

    // The section is read once: its lines as the value look-up gives them
    // (the first line of a key counts, one pair of quotes around a value
    // goes, a value longer than the buffer is cut).
    CStringArray lines;
    GetProfileSectionLines(section, lines, strPath);
    for (int i = 0; i < lines.GetSize(); ++i) {
        const std::string& line = lines.GetAt(i).str();
        const size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        if (key.empty() || key.size() > 10 || key.find_first_not_of("0123456789") != std::string::npos) continue;
        const int k = ReadNumber(key, 0, key.size());
        // Printing the number back and comparing drops keys such as "01", and the count test lets
        // the first line of a repeated key win. Key k is stored under k - 1.
        if (k < 1 || k > m_nGameSets || CString::Sprintf("%d", k).str() != key || m_sets.count(k - 1)) continue;
        std::string value = line.substr(eq + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (value.size() > kValueBuffer - 1) value.resize(kValueBuffer - 1);
        // The entry is created before the "DEFAULT" test, so such a line still claims its key and
        // a later duplicate is passed over.
        std::vector<CString>& items = m_sets[k - 1];
        if (value == "DEFAULT") continue;
        size_t from = 0;
        // For 5 teams "1-2,3-4,5-1" keeps the first two items. An empty item between commas is
        // stored too, so the ones after it keep their positions.
        while (static_cast<int>(items.size()) < GetPositions()) {
            const size_t comma = value.find(',', from);
            items.push_back(CString(value.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
}

CString CMatchUpTemplate::GetCell(int nSet, int nPosition) const {
    const auto it = m_sets.find(nSet);
    if (it == m_sets.end() || nPosition < 0 || nPosition >= static_cast<int>(it->second.size())) return CString();
    return it->second[nPosition];
}

void CMatchUpTemplate::SplitMatchUp(const CString& strItem, int& nVisiting, int& nHome) {
    const std::string& text = strItem.str();
    const size_t dash = text.find('-');
    // "3-12" gives 3 and 12. Without a dash the whole text counts as the visiting side and home is
    // 0.
    nVisiting = ReadNumber(text, 0, dash == std::string::npos ? text.size() : dash);
    nHome = dash == std::string::npos ? 0 : ReadNumber(text, dash + 1, text.size());
}

bool CMatchUpTemplate::GetMatchUp(int nSet, int nPosition, int& nVisiting, int& nHome, CString& strError) const {
    nVisiting = nHome = 0;
    if (nSet < 0 || nSet >= m_nGameSets) {
        strError = CString::Sprintf("The match-up template for %d teams has %d game sets: game set %d is beyond it.",
                                    m_nTeams, m_nGameSets, nSet + 1);
        return false;
    }
    const CString item = GetCell(nSet, nPosition);
    if (item.IsEmpty()) {
        strError = CString::Sprintf("Match-up template [%d], game set %d: game %d has no match-up.", m_nTeams, nSet + 1,
                                    nPosition + 1);
        return false;
    }
    SplitMatchUp(item, nVisiting, nHome);
    // CSchedule::AppendSet indexes its team list with these numbers minus one, so both must lie
    // from 1 to m_nTeams whenever this returns true.
    if (item.Find('-') < 0 || nVisiting < 1 || nVisiting > m_nTeams || nHome < 1 || nHome > m_nTeams) {
        strError = CString::Sprintf(
            "Match-up template [%d], game set %d: \"%s\" is not two team numbers from 1 to %d joined by \"-\".",
            m_nTeams, nSet + 1, item.str().c_str(), m_nTeams);
        nVisiting = nHome = 0;
        return false;
    }
    return true;
}

// Stops at the first failure, so strError names the earliest game that does not read. With fewer
// than two teams there are no positions, and any nGameSets passes.
bool CMatchUpTemplate::Check(int nGameSets, CString& strError) const {
    int x = 0, y = 0;
    for (int s = 0; s < nGameSets; ++s)
        for (int j = 0; j < GetPositions(); ++j)
            if (!GetMatchUp(s, j, x, y, strError)) return false;
    return true;
}
