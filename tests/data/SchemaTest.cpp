#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Schema.h"
#include "TestDb.h"

namespace {

class SchemaTest : public vktest::DbTest {};

TEST_P(SchemaTest, CreatesEveryTableAndCanRunTwice) {
    ResetDatabase();
    const CString folder(vktest::SchemaFolder().string());
    CString error;
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error)) << error;
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error)) << error;

    const auto tables = vktest::ListTables(Db(), Engine().kind);
    std::ifstream list(vktest::SchemaFolder() / "tables.txt");
    std::string name;
    int expected = 0;
    while (std::getline(list, name)) {
        if (name.empty()) continue;
        ++expected;
        EXPECT_NE(std::find(tables.begin(), tables.end(), name), tables.end()) << name;
    }
    EXPECT_GT(expected, 30);
    ResetDatabase();
}

// A test that drops the tables leaves no trap for the tests after it in the
// same process (a test program run directly runs them all in one).
TEST_P(SchemaTest, TablesComeBackAfterAReset) {
    LoadSchema();
    ResetDatabase();
    EXPECT_TRUE(vktest::ListTables(Db(), Engine().kind).empty());
    LoadSchema();
    const auto tables = vktest::ListTables(Db(), Engine().kind);
    EXPECT_NE(std::find(tables.begin(), tables.end(), "holds"), tables.end());
}

TEST_P(SchemaTest, KindsWithoutAnEngineAreRefused) {
    CString error;
    EXPECT_FALSE(VkCreateSchema(Db(), 0, vktest::SchemaFolder().string(), error));
    EXPECT_EQ(error, "Database kind 0 cannot be created here.");
    EXPECT_FALSE(VkCreateSchema(Db(), Engine().databaseType, "/nonexistent", error));
    EXPECT_NE(error.Find("Cannot read"), -1);
}

VK_INSTANTIATE_DB_TEST(SchemaTest);

}  // namespace
