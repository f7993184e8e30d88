// Membership categories of the participant registry, in two levels: top
// categories (parent_id -1) and their sub-categories. Every top category
// added here gets a table of its own, category_<id>, for the sibling
// products; nothing in this system reads its rows.
#pragma once

#include <functional>
#include <vector>

#include "dbcore/VkTable.h"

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
    // One line per problem, each ending "\r\n"; empty when the row is valid.
    CString Validate() const;
    static const CVkColumns<CCategory>& Columns();
};

class CCategories : public CVkTable<CCategory> {
public:
    explicit CCategories(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // A category name is unique among the categories of one parent. Add
    // creates the table category_<id> of a new top category; when that
    // fails the category row is taken out again and the result is -1.
    long Add(CCategory* pRow);
    // Only a row that the row's own product (added_by) added is changed. An
    // update that turns a sub-category into a top category creates its
    // table before the row is written (and drops it again when the write
    // fails); one that turns a top category into a sub-category writes the
    // row, then drops the table (and writes the row back when the drop
    // fails). A category with sub-categories stays a top category, and a
    // sub-category's parent is a top category: the tree has two levels.
    // With include, only the columns it accepts are written.
    bool Update(CCategory* pRow, const std::function<bool(const char*)>& include = {});
    // Deletes a category that the product strAddedBy added, and moves its
    // members to lNewCategoryID. Whether it is a sub-category is taken from
    // the stored row. A top category takes its sub-categories with it (their
    // members are moved too) and its table is dropped. The members' new
    // category must be one that stays; it may be none (0 or less) only when
    // there are no members to move. The row changes are one transaction; the
    // table is dropped after it. With pShownName (the category's name as
    // the question before the delete named it) the category is read again
    // under lock in that transaction: one another user deleted is refused
    // with RowGoneText (IsLastErrorRowGone), one that no longer has that
    // name with kChangedByAnotherUserText (IsLastErrorRowStale alone);
    // nothing changes then.
    bool Delete(long lID, long lNewCategoryID, bool bIsSubCategory, const CString& strAddedBy,
                const CString* pShownName = nullptr);

    // The refusal of a change to a category that another product added, as
    // the product with the code says it: "This category was not added by"
    // and its name; empty for a code that has no such text.
    static CString NotAddedByText(const CString& strCallingProgram);

    int GetCategoryByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // An empty order means by name.
    int GetCategoriesByParentID(long lParentID, CString strColumns, CString strOrder);
    // The top category of a sub-category; -1 for a top category and for an
    // id with no row.
    long GetParentID(long lID);

    // The finders of the import. Names and codes compare as the database
    // compares texts (without regard to case).
    // The name of a category; "" when there is none (or on an error).
    CString GetCategoryName(long lID);
    // The top category of that name when strSubCategory is empty, else the
    // sub-category of that name under it; -1 when none is found. A
    // sub-category whose top category is missing is looked for among the
    // top categories (the parent -1 of the missing one).
    long GetCategoryID(CString strCategory, CString strSubCategory);
    // A category (top or sub) with that block code; -1 when none.
    long GetCategoryIDByBlockCode(CString strBlockCode);

    // Bulk work: reads every category once; the three finders above then
    // answer from memory (the rows held are left alone). False on a
    // database error.
    bool LoadCategories();

protected:
    const char* TableName() const override { return "categories"; }
    const char* Noun() const override { return "category"; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CCategory& row, bool bUpdate) override;

private:
    // The stored row of the id into row; false (with the last error) when
    // it cannot be read or there is none (*pGone, when given, tells which).
    bool LoadStored(long lID, CCategory& row, bool* pGone = nullptr);
    // Whether a participant's category is the id or one of its
    // sub-categories; false with the last error on a database error.
    bool HasMembers(long lID, bool bWithSubCategories, bool& bHas);
    // CREATE or DROP of the table of a top category.
    bool CreateCategoryTable(long lID);
    bool DropCategoryTable(long lID);
    // The first category held in memory that matches, or nullptr.
    const CCategory* FindLoaded(const std::function<bool(const CCategory&)>& match) const;

    bool m_bLoaded = false;
    std::vector<CCategory> m_loaded;
};
