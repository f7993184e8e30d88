// Fixture for the member database's classes: the tables of the member schema
// (schema/member-<kind>.sql), empty, in the engine's test database; they are
// dropped again afterwards, so that the next LoadSchema of another test
// starts clean.
#pragma once

#include "data/Schema.h"
#include "tests/common/TestDb.h"

namespace vktest {

class MemberDatabaseTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (!Ready()) return;
        FreshMemberDatabase();
    }
    void TearDown() override {
        if (Ready()) ResetDatabase();
        DbTest::TearDown();
    }
    // The member schema's tables, empty.
    void FreshMemberDatabase() {
        ResetDatabase();
        CString error;
        ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, CString(SchemaFolder().string()), error, true)) << error;
    }
};

}  // namespace vktest
