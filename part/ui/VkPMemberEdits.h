// The edit boxes of the member windows take no more characters than their
// columns of the member database hold.
#pragma once

#include <initializer_list>

#include "desktop/ui/EditDialogSupport.h"
#include "part/data/VkPMemberTable.h"

struct VkPMemberEdit {
    QLineEdit* edit;
    const char* table;
    const char* column;
};

inline void VkPLimitToMemberColumns(std::initializer_list<VkPMemberEdit> edits) {
    for (const VkPMemberEdit& e : edits) VkLimitToSize(e.edit, VkPMemberTextColumnSize(e.table, e.column));
}
