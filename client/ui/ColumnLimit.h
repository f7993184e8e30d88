// An edit box takes no more characters than its database column holds.
#pragma once

#include <QtWidgets/QLineEdit>

#include "VkTable.h"

inline void VkLimitToColumn(QLineEdit* edit, const char* table, const char* column) {
    if (const int size = VkTextColumnSize(table, column); size > 0) edit->setMaxLength(size);
}
