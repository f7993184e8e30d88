#include "VkPMemberSubCategories.h"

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
