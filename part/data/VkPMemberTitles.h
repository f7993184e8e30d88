// [Member Titles] of the member database: the titles a member may have,
// one row per title text; title_id is given by the database.
#pragma once

#include "part/data/VkPMemberTable.h"

class CVkPMemberTitle : public CObject {
    VK_COLUMN(long, title_id, TitleID, -1)
    VK_COLUMN(CString, title, Title, "")
public:
    long GetID() const { return title_id; }
    // An empty title: "Enter a title to Add.".
    CString Validate() const;
    static const CVkColumns<CVkPMemberTitle>& Columns();
};

class CVkPMemberTitles : public CVkPMemberTable<CVkPMemberTitle> {
public:
    using CVkPMemberTable::CVkPMemberTable;

    // Add (inherited) refuses an empty title and one that exists ("A title
    // with that name already exist."), else returns the new title_id from
    // the database; -1 with the reason in GetLastError.

    // Adds the title as Add does; pStored (when given) gets the text as it
    // was stored.
    long AddTitle(const CString& strTitle, CString* pStored = nullptr);
    // Every title, by title; the number of rows or -1.
    int SelectOrdered();
    // Deletes the title; false with the database's reason.
    bool DeleteByID(long lTitleID);

protected:
    const char* TableName() const override { return "Member Titles"; }
    const char* Noun() const override { return "member title"; }
    CString UniquenessErrors(const CVkPMemberTitle& row, bool bUpdate) override;
};
