// The save of a web settings table that holds one row: the stored row (a new
// one when there is none yet) gets the values and is added or updated, on
// the caller's transaction.
#pragma once

#include "CString.h"

// nRead is what the table's finder returned (the count, -1 on error); fill
// sets the values on the row. False with the table's error in strError.
template <class Row, class Table, class Fill>
bool VkSaveWebSettingRow(Table& table, int nRead, const Fill& fill, CString& strError) {
    if (nRead < 0) {
        strError = table.GetLastError();
        return false;
    }
    Row row = nRead > 0 ? *table.GetAt(0) : Row();
    fill(row);
    const bool saved = row.GetID() < 1 ? table.Add(&row) > 0 : table.Update(&row);
    if (!saved) strError = table.GetLastError();
    return saved;
}
