// The columns an edit window writes, carried from one row to another: the
// stored row read under lock takes the window's values of those columns,
// and the window's loaded row takes what a save wrote.
#pragma once

#include <cstring>
#include <functional>
#include <variant>

#include "dbcore/VkTable.h"

// Sets every column of to that include accepts from from; the others stay.
template <class Row>
void VkCopyColumns(Row& to, const Row& from, const std::function<bool(const char*)>& include) {
    for (const auto& col : Row::Columns())
        if (include(col.name)) std::visit([&](auto member) { to.*member = from.*member; }, col.member);
}

// True when include accepts a column of the row other than the id.
template <class Row>
bool VkAnyColumn(const std::function<bool(const char*)>& include) {
    for (const auto& col : Row::Columns())
        if (std::strcmp(col.name, "id") != 0 && include(col.name)) return true;
    return false;
}

// An edit window's save of the columns include accepts (UpdateUnchanged);
// when it accepts none but the id, nothing is written and the stored row is
// only read under lock and compared (StoredRowUnchanged): the window wrote
// nothing.
template <class Table, class Row>
bool VkUpdateColumns(Table& table, Row& row, const Row& loaded, const std::function<bool(const char*)>& include) {
    return VkAnyColumn<Row>(include) ? table.UpdateUnchanged(&row, loaded, include)
                                     : table.StoredRowUnchanged(row.GetID(), loaded, include);
}
