/*
 * Reads and changes the rows of the Categories table, with the category's name as the key of
 * nearly every condition. Columns ties each column name to its member of the row class, and the
 * inherited helpers build and run the statements from it. A column filter narrows the comparison
 * with the stored row and the update to the settings.
 */
#include "part/data/VkPMemberCategories.h"

#include <cstring>

// Built once, at the first call, and shared by all rows.
const CVkColumns<CVkPMemberCategory>& CVkPMemberCategory::Columns() {
    static const CVkColumns<CVkPMemberCategory> columns = {
        {"Category", &CVkPMemberCategory::Category},
        {"Table_Name", &CVkPMemberCategory::Table_Name},
        {"Block_Code", &CVkPMemberCategory::Block_Code},
        {"Code", &CVkPMemberCategory::Code},
        {"Member_Limit", &CVkPMemberCategory::Member_Limit},
        {"Members", &CVkPMemberCategory::Members},
        {"Full", &CVkPMemberCategory::Full},
        {"Added_By", &CVkPMemberCategory::Added_By},
    };
    return columns;
}

int CVkPMemberCategories::SelectOrdered() { return Select("", "", "|s|Category|e|"); }

int CVkPMemberCategories::SelectByName(const CString& strCategory) {
    return Select("", TextIs("Category", strCategory), "");
}

bool CVkPMemberCategories::CategoryStored(const CString& strCategory) {
    return NamedRowStored("Categories", TextIs("Category", strCategory), DeletedText(strCategory));
}

int CVkPMemberCategories::SelectByTableName(const CString& strTableName) {
    return Select("", TextIs("Table_Name", strTableName), "");
}

bool CVkPMemberCategories::InsertCategory(const CVkPMemberCategory& row) { return InsertEveryColumn(row); }

// Compares the characters with strcmp, since == on two char pointers would compare addresses.
bool CVkPMemberCategories::IsEditedSetting(const char* pszColumn) {
    for (const char* column : {"Block_Code", "Code", "Member_Limit", "Members"})
        if (std::strcmp(column, pszColumn) == 0) return true;
    return false;
}

CString CVkPMemberCategories::DeletedText(const CString& strCategory) {
    return CString::Sprintf("The category %s was deleted by another user.", strCategory.GetString());
}

// Only the edited settings are compared, so a stored Full or Added_By that differs from the loaded
// row does not count as a change.
bool CVkPMemberCategories::StoredSettingsAsLoaded(const CVkPMemberCategory& loaded) {
    return StoredRowAsLoaded(TextIs("Category", loaded.GetCategory()), loaded, &IsEditedSetting,
                             DeletedText(loaded.GetCategory()));
}

bool CVkPMemberCategories::UpdateSettings(const CVkPMemberCategory& row) {
    // Full is written along with the edited settings although it is not among those compared;
    // Category, Table_Name and Added_By are left as stored.
    const auto settings = [](const char* name) { return IsEditedSetting(name) || std::strcmp(name, "Full") == 0; };
    // Tested before the statement is built, so a row with a value too long writes nothing at all.
    if (RefuseTooLong(row, settings)) return false;
    return Execute("UPDATE |s|Categories|e| SET " + SetList(row, settings) + " WHERE " +
                   TextIs("Category", row.GetCategory()));
}

// Removes the category's row only; this statement does not touch the price table named in it.
bool CVkPMemberCategories::DeleteByName(const CString& strCategory) {
    return Execute("DELETE FROM |s|Categories|e| WHERE " + TextIs("Category", strCategory));
}
