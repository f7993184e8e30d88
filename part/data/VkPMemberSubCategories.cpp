/*
 * Reads, adds and deletes the sub-category rows of a member category, matched by their text
 * because the table has no key. Nothing here starts a transaction, so the lock SubCategoryStored
 * takes lasts only as long as the one its caller has open.
 */
#include "part/data/VkPMemberSubCategories.h"

const CVkColumns<CVkPMemberSubCategory>& CVkPMemberSubCategory::Columns() {
    static const CVkColumns<CVkPMemberSubCategory> columns = {
        {"Category", &CVkPMemberSubCategory::Category},
        {"Sub_Category", &CVkPMemberSubCategory::Sub_Category},
        {"Code", &CVkPMemberSubCategory::Code},
    };
    return columns;
}

int CVkPMemberSubCategories::SelectOfCategory(const CString& strCategory) {
    return Select("", TextIs("Category", strCategory), "|s|Sub_Category|e|");
}

bool CVkPMemberSubCategories::InsertSubCategory(const CVkPMemberSubCategory& row) { return InsertEveryColumn(row); }

bool CVkPMemberSubCategories::DeleteByCategory(const CString& strCategory) {
    return Execute("DELETE FROM |s|Sub Categories|e| WHERE " + TextIs("Category", strCategory));
}

bool CVkPMemberSubCategories::SubCategoryStored(const CString& strCategory, const CString& strSubCategory) {
    // Both texts are in the filter, so a sub-category of the same name under another category does
    // not count.
    return NamedRowStored(
        "Sub Categories", TextIs("Category", strCategory) + " AND " + TextIs("Sub_Category", strSubCategory),
        CString::Sprintf("The sub-category %s was deleted by another user.", strSubCategory.GetString()));
}
