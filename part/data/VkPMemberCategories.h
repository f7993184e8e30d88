// [Categories] of the member database: the member categories a person or an
// organization may be given, one row per Category name.
#pragma once

#include "VkPMemberTable.h"

class CVkPMemberCategory : public CObject {
    VK_COLUMN(CString, Category, Category, "")
public:
    long GetID() const { return -1; }
    CString Validate() const { return CString(); }
    static const CVkColumns<CVkPMemberCategory>& Columns();
};

class CVkPMemberCategories : public CVkPMemberTable<CVkPMemberCategory> {
public:
    using CVkPMemberTable::CVkPMemberTable;
    long Add(CVkPMemberCategory*) = delete;

    // Every category, by name; the number of rows or -1.
    int SelectAll();

protected:
    const char* TableName() const override { return "Categories"; }
    const char* Noun() const override { return "category"; }
};
