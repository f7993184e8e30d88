// Titles of participants ("Mr.", "Dr.", ...), one row per title text. A
// participant's participant_title_id names one of them; 0 stands for no
// title (shown as "<None>").
#pragma once

#include <unordered_map>

#include "dbcore/VkTable.h"

class CParticipantTitle : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, title, Title, "")
public:
    // A title row has nothing to refuse.
    CString Validate() const { return CString(); }
    static const CVkColumns<CParticipantTitle>& Columns();
};

class CParticipantTitles : public CVkTable<CParticipantTitle> {
public:
    explicit CParticipantTitles(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // The id of a title text: 0 for "<None>" and for an empty (or blank)
    // text, the id of the stored title of that text (compared as the
    // database compares texts, without regard to case), else the id of a
    // title added for it; -1 when adding fails (the reason is the last
    // error). Without LoadTitles every call looks the text up in the
    // database and replaces the rows held.
    long GetTitleID(CString strTitle);

    // Bulk work: reads every title once; GetTitleID then answers from
    // memory and remembers the titles it adds. False on a database error.
    bool LoadTitles();

protected:
    const char* TableName() const override { return "participant_titles"; }
    const char* Noun() const override { return "participant titles"; }

private:
    static CString Key(const CString& strTitle);
    bool m_bLoaded = false;
    std::unordered_map<CString, long> m_ids;
};
