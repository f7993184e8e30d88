// [Sub Categories] of the member database: the sub-categories of each member
// category (Category), by name (Sub_Category), with the Code the export
// writes for them.
#pragma once

#include "part/data/VkPMemberTable.h"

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
    // Key-less: the inherited Add does not apply.
    long Add(CVkPMemberSubCategory*) = delete;

    // ---- the category pricing
    // The sub-categories of the category, by name; the number of rows or -1.
    int SelectOfCategory(const CString& strCategory);

    // ---- the organization's own category
    // Stores the row as it is; false with the database's reason.
    bool InsertSubCategory(const CVkPMemberSubCategory& row);
    bool DeleteByCategory(const CString& strCategory);

    // The sub-category of the category read under lock, inside the
    // transaction of a write that names it: false with "The sub-category
    // ... was deleted by another user." when it is gone, with the
    // database's text when it cannot be read.
    bool SubCategoryStored(const CString& strCategory, const CString& strSubCategory);

protected:
    const char* TableName() const override { return "Sub Categories"; }
    const char* Noun() const override { return "member sub-category"; }
};
