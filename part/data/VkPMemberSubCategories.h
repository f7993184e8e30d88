// [Sub Categories] of the member database: the sub-categories of a member
// category, by the category's name, each with a code of its own.
#pragma once

#include "VkPMemberTable.h"

class CVkPMemberSubCategory : public CObject {
    VK_COLUMN(CString, Category, Category, "")
    VK_COLUMN(CString, Sub_Category, SubCategory, "")
    VK_COLUMN(CString, Code, Code, "")
public:
    long GetID() const { return -1; }
    CString Validate() const { return CString(); }
    static const CVkColumns<CVkPMemberSubCategory>& Columns();
};

class CVkPMemberSubCategories : public CVkPMemberTable<CVkPMemberSubCategory> {
public:
    using CVkPMemberTable::CVkPMemberTable;
    long Add(CVkPMemberSubCategory*) = delete;

    // ---- the organization's own category
    // The sub-categories of the category, by name; the number or -1.
    int SelectByCategory(const CString& strCategory);
    // Stores the row as it is; false with the database's reason.
    bool InsertSubCategory(const CVkPMemberSubCategory& row);
    bool DeleteByCategory(const CString& strCategory);

protected:
    const char* TableName() const override { return "Sub Categories"; }
    const char* Noun() const override { return "sub-category"; }
};
