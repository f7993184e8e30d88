// [Categories] of the member database: one row per member category, keyed
// by its name (Category). Table_Name names the category's price table
// (VkPMemberPrices.h); Block_Code with Code, and Member_Limit with Members
// (the limit as text) and Full, are the category's block code and limit;
// Added_By is the product that made it.
#pragma once

#include "part/data/VkPMemberTable.h"

class CVkPMemberCategory : public CObject {
    VK_COLUMN(CString, Category, Category, "")
    VK_COLUMN(CString, Table_Name, TableName, "")
    VK_COLUMN(bool, Block_Code, BlockCode, false)
    VK_COLUMN(CString, Code, Code, "")
    VK_COLUMN(bool, Member_Limit, MemberLimit, false)
    VK_COLUMN(CString, Members, Members, "")
    VK_COLUMN(bool, Full, Full, false)
    VK_COLUMN(CString, Added_By, AddedBy, "")
public:
    long GetID() const { return -1; }
    CString Validate() const { return CString(); }
    static const CVkColumns<CVkPMemberCategory>& Columns();
};

class CVkPMemberCategories : public CVkPMemberTable<CVkPMemberCategory> {
public:
    using CVkPMemberTable::CVkPMemberTable;
    // The key is a name, not a generated id: the inherited Add does not apply.
    long Add(CVkPMemberCategory*) = delete;

    // ---- the category pricing
    // Every category, by name; the number of rows or -1.
    int SelectOrdered();

    // ---- the organization's own category
    // The category of that name (names compare without regard to case):
    // 1, 0 when there is none, -1 on a database error.
    int SelectByName(const CString& strCategory);
    // The category read under lock, inside the transaction of a write that
    // names it, so that it stays there until the write ends: false with
    // DeletedText when it is gone, with the database's text when it cannot
    // be read.
    bool CategoryStored(const CString& strCategory);
    // The categories whose price table has that name: their number or -1.
    int SelectByTableName(const CString& strTableName);
    // Stores the row as it is; false with the database's reason.
    bool InsertCategory(const CVkPMemberCategory& row);
    // Writes Block_Code, Code, Member_Limit, Members and Full of the row of
    // the row's Category.
    bool UpdateSettings(const CVkPMemberCategory& row);
    // The settings a window edits: Block_Code, Code, Member_Limit and
    // Members (Full follows the number of members and is computed).
    static bool IsEditedSetting(const char* pszColumn);
    // The check of a save of the settings a window read (loaded, named by
    // its Category), inside the save's transaction: the stored row is read
    // under lock and its edited settings compared with loaded's. True leaves
    // the locked row loaded (GetAt(0)). False with "The category ... was
    // deleted by another user." when it is gone, with
    // kChangedByAnotherUserText when a setting differs, with the database's
    // text when it cannot be read.
    bool StoredSettingsAsLoaded(const CVkPMemberCategory& loaded);
    static CString DeletedText(const CString& strCategory);
    bool DeleteByName(const CString& strCategory);

protected:
    const char* TableName() const override { return "Categories"; }
    const char* Noun() const override { return "member category"; }
};
