/*
 * Turns title texts into ids, adding a row for a text that has none. GetTitleID works from the map
 * once LoadTitles has filled it, and with a query per text before that.
 */
#include "data/ParticipantTitles.h"

const CVkColumns<CParticipantTitle>& CParticipantTitle::Columns() {
    static const CVkColumns<CParticipantTitle> columns = {
        {"id", &CParticipantTitle::id},
        {"title", &CParticipantTitle::title},
    };
    return columns;
}

CString CParticipantTitles::Key(const CString& strTitle) {
    CString key = strTitle;
    key.MakeLower();
    return key;
}

bool CParticipantTitles::LoadTitles() {
    m_ids.clear();
    // Cleared before the read, so that after a failure GetTitleID goes back to asking the
    // database.
    m_bLoaded = false;
    if (Select("id, title", "", "|s|id|e|") < 0) return false;
    // The first row of a text wins, as a look-up in the database takes the
    // first row it finds.
    for (const CParticipantTitle* pRow : m_arrRows) m_ids.emplace(Key(pRow->GetTitle()), pRow->GetID());
    RemoveAll();
    m_bLoaded = true;
    return true;
}

long CParticipantTitles::GetTitleID(CString strTitle) {
    if (strTitle == "<None>") return 0;
    CString blank = strTitle;
    // Only the copy is trimmed; a title that isn't blank is looked up and stored as typed.
    if (blank.Trim().IsEmpty()) return 0;
    if (m_bLoaded) {
        const auto it = m_ids.find(Key(strTitle));
        if (it != m_ids.end()) return it->second;
    } else {
        const int found = Select("id", "|s|title|e| = " + Quote(strTitle), "");
        if (found > 0) return GetAt(0)->GetID();
        if (found < 0) return -1;
    }
    CParticipantTitle row;
    row.SetTitle(strTitle);
    const long lID = Add(&row);
    // A failed add is not remembered, so the next call tries again.
    if (lID > 0 && m_bLoaded) m_ids.emplace(Key(strTitle), lID);
    return lID;
}
