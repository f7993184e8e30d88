// The columns an edit window writes, carried from one row to another: the
// stored row read under lock takes the window's values of those columns,
// and the window's loaded row takes what a save wrote.
#pragma once

#include <functional>
#include <variant>

#include "dbcore/VkTable.h"

// Sets every column of to that include accepts from from; the others stay.
template <class Row>
void VkCopyColumns(Row& to, const Row& from, const std::function<bool(const char*)>& include) {
    for (const auto& col : Row::Columns())
        if (include(col.name)) std::visit([&](auto member) { to.*member = from.*member; }, col.member);
}
