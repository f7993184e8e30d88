// Membership categories of the participant registry, in two levels: top
// categories (parent_id -1) and their sub-categories. This program only
// reads them; the participant library edits them.
#pragma once

#include "VkTable.h"

class CCategory : public CObject {
    VK_COLUMN(long, id, ID, -1)
    // -1 for a top category; a sub-category's top category otherwise.
    VK_COLUMN(long, parent_id, ParentID, -1)
    VK_COLUMN(CString, category_name, CategoryName, "")
    // Names the category in member files of the import.
    VK_COLUMN(CString, block_code, BlockCode, "")
    VK_COLUMN(bool, participant_limit, ParticipantLimit, false)
    VK_COLUMN(long, number_of_participants, NumberOfParticipants, 0)
    VK_COLUMN(CString, added_by, AddedBy, "")
public:
    static const CVkColumns<CCategory>& Columns();
};

class CCategories : public CVkReadOnlyTable<CCategory> {
public:
    explicit CCategories(CDatabase* pDatabase = nullptr) : CVkReadOnlyTable(pDatabase) {}

    int GetCategoryByID(long lID, CString strColumns, CString strOrder);
    // The top category of a sub-category; -1 for a top category and for an
    // id with no row.
    long GetParentID(long lID);

protected:
    const char* TableName() const override { return "categories"; }
    const char* Noun() const override { return "category"; }
};
