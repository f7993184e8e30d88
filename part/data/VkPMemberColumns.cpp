/*
 * Answers how large a text column of the member database may be and what a person sees as a
 * column's name. Both size functions ask one shared map, while the label function tries a short
 * list of exceptions before it derives a label from the column name.
 */
#include "part/data/VkPMemberTable.h"

#include <iterator>

namespace {

const CVkColumnSize kMemberColumnSizes[] = {
#include "part/data/MemberColumnSizes.inc"
};

// The fields of the member windows, by the labels the windows give them;
// any other column is named with blanks for its "_".
// {table, column, label}
const CVkFieldLabel kMemberFieldLabels[] = {
    {"Members", "ID_Number", "ID Number"},
    {"Members", "Card_Number", "Card ID"},
    {"Members", "MI", "MI"},
    {"Members", "Sub_Category", "Sub-Category"},
    {"Members", "Emergency_Name", "Emergency Contact"},
    {"Members", "Head_ID_Number", "Head of Household"},
    {"Categories", "Category", "Category Name"},
    {"Categories", "Code", "Block Code"},
    {"Categories", "Members", "Member Limit"},
    {"Sub Categories", "Sub_Category", "Sub-Category"},
    {"Member Titles", "title", "Title"},
    {"Memberships", "Contract_Name", "Contract Name"},
    {"Holds", "Option1", "Option 1"},
    {"Holds", "Option2", "Option 2"},
    {"Holds", "Option3", "Option 3"},
};

// The map is built from the array at the first call and then kept, so later lookups do not build
// it again.
const CVkColumnSizeMap& MemberColumnSizes() {
    static const CVkColumnSizeMap sizes(std::begin(kMemberColumnSizes), std::end(kMemberColumnSizes));
    return sizes;
}

}  // namespace

int VkPMemberTextColumnSize(const char* pszTable, const char* pszColumn) {
    return MemberColumnSizes().Get(pszTable, pszColumn);
}

bool VkPMemberTextColumnSizeInBytes(const char* pszTable, const char* pszColumn) {
    return MemberColumnSizes().InBytes(pszTable, pszColumn);
}

CString VkPMemberFieldLabel(const char* pszTable, const char* pszColumn) {
    // The table is part of the lookup, as one column name can occur in several tables.
    // Emergency_Name of Members gives "Emergency Contact"; Added_By is not listed and becomes
    // "Added By" below.
    if (const char* label = VkFindFieldLabel(std::begin(kMemberFieldLabels), std::end(kMemberFieldLabels), pszTable,
                                             pszColumn))
        return label;
    CString label(pszColumn);
    label.Replace("_", " ");
    return label;
}
