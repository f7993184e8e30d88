#include "VkPMemberCategories.h"

const CVkColumns<CVkPMemberCategory>& CVkPMemberCategory::Columns() {
    static const CVkColumns<CVkPMemberCategory> columns = {
        {"Category", &CVkPMemberCategory::Category},
    };
    return columns;
}

int CVkPMemberCategories::SelectAll() { return Select("", "", "|s|Category|e|"); }
