#include <gtest/gtest.h>

#include <string>

#include "Categories.h"
#include "TableTest.h"

namespace {

class CategoriesTest : public vktest::TableTest {
protected:
    long Insert(long parentID, const std::string& name) {
        Exec("INSERT INTO " + Q("categories") + " (" + Q("parent_id") + ", " + Q("category_name") + ", " +
             Q("block_code") + ", " + Q("participant_limit") + ", " + Q("number_of_participants") + ", " +
             Q("added_by") + ") VALUES (" + std::to_string(parentID) + ", '" + name + "', 'B-" + name + "', 1, 40, 'L')");
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(("SELECT MAX(" + Q("id") + ") AS id FROM " + Q("categories")).c_str()), 0);
        return std::atol(rs.GetValueAsString("id"));
    }
};

TEST_P(CategoriesTest, TopCategoriesAndSubCategories) {
    const long staff = Insert(-1, "Staff");
    const long students = Insert(-1, "Students");
    const long grad = Insert(students, "Graduate");
    Insert(students, "Alumni");
    Insert(staff, "Faculty");

    CCategories t;
    struct Case {
        long id, parent;
    } cases[] = {{grad, students}, {students, -1}, {grad + 100, -1}};
    for (const auto& c : cases) EXPECT_EQ(t.GetParentID(c.id), c.parent) << c.id;

    // The lists of the participant dialog: by name, one level at a time.
    ASSERT_EQ(t.Select("", "|s|parent_id|e| = -1", "|s|category_name|e|"), 2);
    EXPECT_EQ(t.GetAt(0)->GetCategoryName(), "Staff");
    EXPECT_EQ(t.GetAt(1)->GetCategoryName(), "Students");
    ASSERT_EQ(t.Select("", CString::Sprintf("|s|parent_id|e| = %ld", students), "|s|category_name|e|"), 2);
    EXPECT_EQ(t.GetAt(0)->GetCategoryName(), "Alumni");
    EXPECT_EQ(t.GetAt(1)->GetCategoryName(), "Graduate");

    ASSERT_EQ(t.GetCategoryByID(grad, "", ""), 1);
    const CCategory& row = *t.GetAt(0);
    EXPECT_EQ(row.GetID(), grad);
    EXPECT_EQ(row.GetParentID(), students);
    EXPECT_EQ(row.GetBlockCode(), "B-Graduate");
    EXPECT_TRUE(row.GetParticipantLimit());
    EXPECT_EQ(row.GetNumberOfParticipants(), 40);
    EXPECT_EQ(row.GetAddedBy(), "L");

    ASSERT_EQ(t.GetCategoryByID(grad, "parent_id", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), -1);
    EXPECT_EQ(t.GetAt(0)->GetCategoryName(), "");
    EXPECT_FALSE(t.GetAt(0)->GetParticipantLimit());
}

TEST_P(CategoriesTest, ParentOfAnUnreadableCategoryIsNone) {
    struct CCategoriesOnMissingTable : CCategories {
        const char* TableName() const override { return "no_such_categories"; }
    } missing;
    EXPECT_EQ(missing.GetParentID(1), -1);
    EXPECT_FALSE(missing.GetLastError().IsEmpty());
}

VK_INSTANTIATE_DB_TEST(CategoriesTest);

}  // namespace
