/*
 * Tests CCategories against a database, in two parameterised suites. The first puts rows in the
 * categories table with plain SQL and checks how they are read back: parents, ordered lists,
 * partial column lists and a failing query. The second stores rows through CCategories itself and
 * checks what a write does beyond its row: name checks, the table that goes with a top category,
 * and the moving of members on a delete. Its last test asks the name and block code finders the
 * same questions with and without loaded rows. Tops are stored with parent -1 or 0, and the tests
 * expect both to count as one level.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/Categories.h"
#include "tests/common/CategoryTableTest.h"
#include "tests/common/TableTest.h"

namespace {

class CategoriesTest : public vktest::TableTest {
protected:
    // Builds the statement by hand, so a name must not hold an apostrophe, which would end the SQL
    // literal. The block code is derived from the name: "Staff" gets 'B-Staff'. The new id is read
    // back as the highest one, which holds only while ids grow and nothing else inserts in
    // between.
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

    // With an empty column list the whole row is loaded, as the checks of each field show.
    ASSERT_EQ(t.GetCategoryByID(grad, "", ""), 1);
    const CCategory& row = *t.GetAt(0);
    EXPECT_EQ(row.GetID(), grad);
    EXPECT_EQ(row.GetParentID(), students);
    EXPECT_EQ(row.GetBlockCode(), "B-Graduate");
    EXPECT_TRUE(row.GetParticipantLimit());
    EXPECT_EQ(row.GetNumberOfParticipants(), 40);
    EXPECT_EQ(row.GetAddedBy(), "L");

    // Only parent_id is asked for, so the other fields keep the values of a new row: id -1, no
    // name and the limit off, though the stored row has the limit on.
    ASSERT_EQ(t.GetCategoryByID(grad, "parent_id", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), -1);
    EXPECT_EQ(t.GetAt(0)->GetCategoryName(), "");
    EXPECT_FALSE(t.GetAt(0)->GetParticipantLimit());
}

TEST_P(CategoriesTest, ParentOfAnUnreadableCategoryIsNone) {
    // Overriding TableName sends the lookup to a table that doesn't exist. The failure gives the
    // same -1 as a top category, so the error text is what sets the two apart.
    struct CCategoriesOnMissingTable : CCategories {
        const char* TableName() const override { return "no_such_categories"; }
    } missing;
    EXPECT_EQ(missing.GetParentID(1), -1);
    EXPECT_FALSE(missing.GetLastError().IsEmpty());
}

VK_INSTANTIATE_DB_TEST(CategoriesTest);

class CategoryWritesTest : public vktest::CategoryTableTest {
protected:
    // A failed add is reported but doesn't stop the test, so the caller goes on with the id it
    // got. The message carries the table's own error text.
    long Add(CCategories& t, const char* name, long parent, const char* code = "") {
        CCategory c;
        c.SetCategoryName(name);
        c.SetParentID(parent);
        c.SetBlockCode(code);
        c.SetAddedBy("Q");
        const long id = t.Add(&c);
        EXPECT_GT(id, 0) << name << ": " << t.GetLastError();
        return id;
    }
};

TEST_P(CategoryWritesTest, NamesUniquePerParentAndTablesOfTopCategories) {
    CCategories t;
    const long students = Add(t, "Students", -1);
    const long staff = Add(t, "Staff", 0);  // stored with 0, compared with the tops of -1
    Add(t, "Graduate", students);
    const long staffGrad = Add(t, "Graduate", staff);
    EXPECT_TRUE(HasTable(students));
    EXPECT_TRUE(HasTable(staff));
    EXPECT_FALSE(HasTable(staffGrad));

    // This name differs from "Students" in case, and its parent is 0 where the stored row has -1.
    // It still collides, so the name check ignores case and takes 0 and -1 as the same level.
    CCategory dup;
    dup.SetCategoryName("students");
    dup.SetParentID(0);
    EXPECT_EQ(t.Add(&dup), -1);
    EXPECT_EQ(t.GetLastError(), "Category name must be unique.\r\n");

    CCategory bad;
    // Two rules are broken at once and both messages come back, each ended by a line break: the
    // checks collect their errors instead of stopping at the first.
    bad.participant_limit = true;
    EXPECT_EQ(t.Add(&bad), -1);
    EXPECT_EQ(t.GetLastError(), "Must have a category name.\r\nParticipant Limit must be greater than zero (0).\r\n");
    bad.participant_limit = false;
    bad.number_of_participants = -5;  // any limit is valid while the limit is off
    bad.SetCategoryName("Alumni");
    EXPECT_GT(t.Add(&bad), 0);

    ASSERT_EQ(t.GetCategoryByID(staffGrad, "", ""), 1);
    // A copy, because the later GetCategoryByID calls replace the rows that t holds.
    CCategory row = *t.GetAt(0);
    row.SetParentID(staffGrad);
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Can't be a sub-category of itself.\r\n");
    row.SetParentID(students);  // "Graduate" is taken under Students
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Category name must be unique.\r\n");

    // A sub-category made top gets its table; a top made sub loses it.
    row.SetParentID(-1);
    // The name is still "Graduate", which is free among the tops: they are Students, Staff and
    // Alumni at this point.
    ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
    EXPECT_TRUE(HasTable(staffGrad));
    ASSERT_EQ(t.GetCategoryByID(staff, "", ""), 1);
    CCategory top = *t.GetAt(0);
    // Staff has no sub-categories left by now, since its only one was made top just above. Moving
    // it under Students therefore makes no third level.
    top.SetParentID(students);
    ASSERT_TRUE(t.Update(&top)) << t.GetLastError();
    EXPECT_FALSE(HasTable(staff));
}

TEST_P(CategoryWritesTest, DeleteMovesMembersAndTakesSubCategories) {
    CCategories t;
    const long students = Add(t, "Students", -1);
    const long grad = Add(t, "Graduate", students);
    const long staff = Add(t, "Staff", -1);
    const long faculty = Add(t, "Faculty", staff);
    const long other = Add(t, "Other", -1);
    AddMember(1, students);
    AddMember(2, grad);
    AddMember(3, faculty);
    AddMember(4, staff);

    // Id 0 is refused even though the target category exists.
    EXPECT_FALSE(t.Delete(0, other, false, "Q"));
    EXPECT_EQ(t.GetLastError(), "No category to delete.");

    // Deleting a sub-category moves its member 3 to the target, here its own parent, which must
    // remain.
    ASSERT_TRUE(t.Delete(faculty, staff, true, "Q")) << t.GetLastError();
    EXPECT_EQ(CategoryOf(3), staff);
    EXPECT_EQ(t.GetCategoryByID(staff, "", ""), 1);

    ASSERT_TRUE(t.Delete(students, other, false, "Q")) << t.GetLastError();
    EXPECT_EQ(CategoryOf(1), other);
    EXPECT_EQ(CategoryOf(2), other);  // the sub-category's members move too
    EXPECT_EQ(CategoryOf(4), staff);
    EXPECT_EQ(t.GetCategoryByID(grad, "", ""), 0);
    EXPECT_EQ(t.GetCategoryByID(students, "", ""), 0);
    EXPECT_FALSE(HasTable(students));
    EXPECT_TRUE(HasTable(staff));
}

TEST_P(CategoryWritesTest, FindersByNameAndBlockCode) {
    CCategories writer;
    const long sports = Add(writer, "Students", -1, "STU");
    const long soccer = Add(writer, "Soccer", -1);
    const long varsity = Add(writer, "Varsity", sports, "VAR");
    Add(writer, "Soccer", sports);  // a sub-category of the name of a top one
    // Runs the same lookups twice on a fresh object, first with nothing loaded and then after
    // LoadCategories. Both ways must agree, including on case and on names that aren't found.
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "queried");
        CCategories t;
        if (loaded) {
            ASSERT_TRUE(t.LoadCategories());
        }
        EXPECT_EQ(t.GetCategoryID("Students", ""), sports);
        // Both the top name and the sub-category name match without regard to case.
        EXPECT_EQ(t.GetCategoryID("students", "VARSITY"), varsity);
        EXPECT_EQ(t.GetCategoryID("Varsity", ""), -1);  // never a sub-category without its parent
        EXPECT_EQ(t.GetCategoryID("Soccer", ""), soccer);
        // A missing top category: the name is looked for among the tops.
        EXPECT_EQ(t.GetCategoryID("Sports", "Soccer"), soccer);
        // A name with apostrophes must end as an unknown name does, in both rounds.
        EXPECT_EQ(t.GetCategoryID("O'Neil's", ""), -1);
        EXPECT_EQ(t.GetCategoryIDByBlockCode("VAR"), varsity);
        EXPECT_EQ(t.GetCategoryIDByBlockCode("stu"), sports);
        EXPECT_EQ(t.GetCategoryIDByBlockCode("NONE"), -1);
        EXPECT_EQ(t.GetCategoryName(varsity), "Varsity");
        EXPECT_EQ(t.GetCategoryName(-1), "");
        EXPECT_EQ(t.GetCategoryName(varsity + 100), "");
    }
    CCategories t;
    // Soccer and Varsity are counted. The top category that is also called Soccer has parent -1
    // and stays out.
    EXPECT_EQ(t.GetCategoriesByParentID(sports, "", "|s|category_name|e|"), 2);
    EXPECT_EQ(t.GetAt(0)->GetCategoryName(), "Soccer");
}

VK_INSTANTIATE_DB_TEST(CategoryWritesTest);

}  // namespace
