#include "Categories.h"

const CVkColumns<CCategory>& CCategory::Columns() {
    static const CVkColumns<CCategory> columns = {
        {"id", &CCategory::id},
        {"parent_id", &CCategory::parent_id},
        {"category_name", &CCategory::category_name},
        {"block_code", &CCategory::block_code},
        {"participant_limit", &CCategory::participant_limit},
        {"number_of_participants", &CCategory::number_of_participants},
        {"added_by", &CCategory::added_by},
    };
    return columns;
}

int CCategories::GetCategoryByID(long lID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|id|e| = %ld", lID), strOrder);
}

long CCategories::GetParentID(long lID) {
    if (GetCategoryByID(lID, "parent_id", "") <= 0) return -1;
    return GetAt(0)->GetParentID();
}
