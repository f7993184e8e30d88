// Fixture for the tests of the categories: the table fixture with members
// placed in categories and the per-category tables looked up.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/common/TableTest.h"

namespace vktest {

class CategoryTableTest : public TableTest {
protected:
    void AddMember(long id, long category) {
        Exec("INSERT INTO " + Q("participants") + " (" + Q("id") + ", " + Q("last_name") + ", " + Q("category_id") +
             ") VALUES (" + std::to_string(id) + ", 'M', " + std::to_string(category) + ")");
    }
    long CategoryOf(long participant) {
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(("SELECT " + Q("category_id") + " AS c FROM " + Q("participants") + " WHERE " + Q("id") +
                           " = " + std::to_string(participant))
                              .c_str()),
                  0);
        return std::atol(rs.GetValueAsString("c"));
    }
    bool HasTable(long id) {
        const std::string name = "category_" + std::to_string(id);
        for (const auto& t : ListTables(Db(), Engine().kind))
            if (t == name) return true;
        return false;
    }
};

}  // namespace vktest
