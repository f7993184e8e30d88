/*
 * Keeps the Selected and Available lists in step as headings are loaded, chosen, removed and
 * reordered. SetSelected and RestoreDefaults replace Selected and rebuild Available from the ini
 * file; Choose and Remove then move single headings between the two lists without a rebuild. The
 * static functions answer questions about a model from fixed names and touch neither list.
 */
#include "server/core/sports/SportHeadingLists.h"

#include <algorithm>

namespace {

bool Contains(const CStringArray& items, const CString& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

void CSportHeadingLists::SetSelected(const CStringArray& headings) {
    m_selected = headings;
    FillAvailable();
}

void CSportHeadingLists::RestoreDefaults(const CString& strModel) {
    m_selected = m_ini.GetDefaultHeadings(strModel);
    FillAvailable();
}

void CSportHeadingLists::FillAvailable() {
    m_available.RemoveAll();
    for (const CString& heading : m_ini.GetAllHeadings())
        if (heading == kBlank || !Contains(m_selected, heading)) m_available.Add(heading);
    // An ini list without "Blank" still has to offer it, so it is added at the end.
    if (!Contains(m_available, kBlank)) m_available.Add(kBlank);
}

CSportHeadingLists::EChoice CSportHeadingLists::Choose(const CString& strHeading, const CString& strSubHeading) {
    if (!strSubHeading.IsEmpty()) {
        const CString entry = strHeading + ":" + strSubHeading;
        if (Contains(m_selected, entry)) return EChoice::AlreadySelected;
        m_selected.Add(entry);
        return EChoice::Added;
    }
    // A plain heading is not tested against Selected; leaving Available is what keeps it from
    // being offered twice.
    m_selected.Add(strHeading);
    if (strHeading != kBlank) {
        const auto it = std::find(m_available.begin(), m_available.end(), strHeading);
        if (it != m_available.end()) m_available.RemoveAt(static_cast<int>(it - m_available.begin()));
    }
    return EChoice::Added;
}

bool CSportHeadingLists::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= m_selected.GetSize()) return false;
    const CString entry = m_selected[nIndex];
    m_selected.RemoveAt(nIndex);
    // A pair such as "A:B" gives nothing back, as choosing it took nothing from Available. A
    // returned heading goes to the end, out of the ini file's order, until the next rebuild.
    if (entry != kBlank && entry.Find(':') < 0 && !Contains(m_available, entry)) m_available.Add(entry);
    return true;
}

int CSportHeadingLists::MoveUp(int nIndex) {
    if (nIndex < 1 || nIndex >= m_selected.GetSize()) return -1;
    std::swap(m_selected[nIndex], m_selected[nIndex - 1]);
    return nIndex - 1;
}

int CSportHeadingLists::MoveDown(int nIndex) {
    // An empty list gives the limit -1, so index 0 is refused too.
    if (nIndex < 0 || nIndex >= m_selected.GetSize() - 1) return -1;
    std::swap(m_selected[nIndex], m_selected[nIndex + 1]);
    return nIndex + 1;
}

bool CSportHeadingLists::HasRanking() const { return Contains(m_selected, kRanking); }

int CSportHeadingLists::ScoringModelOf(const CString& strModel) {
    if (strModel == "Volleyball" || strModel == "Tennis" || strModel == "Racquetball") return 1;
    if (strModel == "Bowling") return 2;
    return 0;
}

bool CSportHeadingLists::TakesDefaultSorts(const CString& strModel) {
    for (const char* own : {"Volleyball", "Soccer", "Bowling", "Racquetball", "Tennis"})
        if (strModel == own) return false;
    return true;
}
