// What the member titles pane does to the data, apart from its window: the
// titles it lists, a title added and a title deleted, each on the member
// database the pane was given.
#pragma once

#include <vector>

#include "platform/CString.h"

class CDatabase;

// One listed title.
struct CVkPMemberTitleEntry {
    long id = -1;
    CString title;
};

class CVkPMemberTitleList {
public:
    CVkPMemberTitleList(CDatabase* pDatabase, int nDatabaseType)
        : m_pDatabase(pDatabase), m_nDatabaseType(nDatabaseType) {}

    // Every title, by title. False with the database's reason (the list is
    // then empty).
    bool Load(std::vector<CVkPMemberTitleEntry>& titles);
    // Adds the title; the new entry holds the text as it was stored. False
    // with the reason: a refusal of the title (empty, or one that exists),
    // or the database's (IsLastErrorFromDatabase).
    bool Add(const CString& strTitle, CVkPMemberTitleEntry& added);
    // Deletes the title; false with the database's reason.
    bool Delete(long lTitleID);

    const CString& GetLastError() const { return m_strLastError; }
    bool IsLastErrorFromDatabase() const { return m_bErrorFromDatabase; }

private:
    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    CString m_strLastError;
    bool m_bErrorFromDatabase = false;
};
