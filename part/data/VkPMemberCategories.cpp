#include "VkPMemberCategories.h"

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
