/*
 * Runs the category editor and the chooser for moved members against a real database, which a
 * shared fixture sets up and the tests also query directly. Tests build a small tree of top
 * categories and sub-categories, call save, delete or the chooser, then check the returned values,
 * the stored rows and which per-category tables exist. An editor remembers the categories it last
 * read, so saving over an existing one needs an earlier load by that same editor, and a delete is
 * given the grid row as it was read. Refusals are checked by comparing a dump of the database
 * before and after the call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "data/Categories.h"
#include "part/data/CategoryEditor.h"
#include "part/data/CategoryMoveChoices.h"
#include "tests/common/CategoryTableTest.h"
#include "tests/common/TableTest.h"

namespace {

// The helpers here make their own editors, so calling one in the middle of a test leaves what the
// editor under test has read untouched.
class CategoryEditorTest : public vktest::CategoryTableTest {
protected:
    // Saves a new category through the editor itself, so the table a top category needs is made
    // too. A parent above 0 gives a sub-category and -1 a top one. A failed save is reported but
    // does not stop the test, and the caller then gets an id that is not positive.
    long Add(const char* name, long parent, const char* addedBy = "Q") {
        CCategoryEditor editor(addedBy);
        CCategoryEntries e;
        e.name = name;
        e.subCategory = parent > 0;
        e.parentID = parent;
        const long id = editor.Save(e);
        EXPECT_GT(id, 0) << name << ": " << editor.GetLastError();
        return id;
    }
    // Reads the grid anew with a separate editor, so the result is what the database holds now,
    // not what the editor under test remembers.
    CCategoryGridRow RowOf(long id) {
        std::vector<CCategoryGridRow> rows;
        std::vector<CPickOneEntry> parents;
        CCategoryEditor editor("Q");
        EXPECT_TRUE(editor.Load(rows, parents)) << editor.GetLastError();
        for (const auto& r : rows)
            if (r.id == id) return r;
        // This records a failure without ending the test, so the caller goes on with an empty row.
        ADD_FAILURE() << "no row " << id;
        return {};
    }
    // Dumps the rows of both tables and the names of the per-category tables, so that equal dumps
    // mean no row changed and no such table came or went. The contents of the per-category tables
    // are not part of it.
    std::vector<std::string> Everything() {
        std::vector<std::string> all = RowsOf({"categories", "participants"});
        // True for names that begin with the prefix; "categories" does not, and is covered by its
        // rows above.
        for (const auto& t : vktest::ListTables(Db(), Engine().kind))
            if (t.rfind("category_", 0) == 0) all.push_back(t);
        return all;
    }
};

TEST_P(CategoryEditorTest, GridRowsAddEditAndRefusals) {
    const long students = Add("Students", -1);
    const long grad = Add("Graduate", students);
    // Added under another code than the "Q" the editor below works with, which makes this row
    // foreign to that editor.
    const long staff = Add("Staff", -1, "L");
    const long faculty = Add("Faculty", staff);  // ours, under another product's category
    // Only a top category has a table of its own; a sub-category has none.
    EXPECT_TRUE(HasTable(students));
    EXPECT_FALSE(HasTable(grad));

    std::vector<CCategoryGridRow> rows;
    std::vector<CPickOneEntry> parents;
    CCategoryEditor editor("Q");
    ASSERT_TRUE(editor.Load(rows, parents)) << editor.GetLastError();
    struct Expected {
        long id;
        const char *category, *sub;
        // A foreign row is grey in both columns. Our own top row is grey only in the sub-category
        // column, and our own sub-category is grey in neither, even under a foreign parent. The
        // rows come by name with each top before its subs, not in the order of their ids.
        bool categoryGrey, subGrey;
    } expected[] = {
        {staff, "Staff", "", true, true},
        {faculty, "Staff", "Faculty", false, false},
        {students, "Students", "", false, true},
        {grad, "Students", "Graduate", false, false},
    };
    // Must stop the test on a mismatch, since the loop uses the row index on the expected array as
    // well.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].category + std::string("/") + expected[i].sub);
        EXPECT_EQ(rows[i].id, expected[i].id);
        EXPECT_EQ(rows[i].category, expected[i].category);
        EXPECT_EQ(rows[i].subCategory, expected[i].sub);
        EXPECT_EQ(rows[i].categoryGrey, expected[i].categoryGrey);
        EXPECT_EQ(rows[i].subCategoryGrey, expected[i].subGrey);
    }
    // Just the two top categories are offered as parents, by name, so Staff comes before Students
    // although it was added later.
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[0].id, staff);

    // Edit: a block code and a member limit read from its leading number.
    CCategoryEntries e;
    // Mode 1 edits the category named by the id, while mode 0 in the refusals below adds a new
    // one. The edit is accepted because this editor loaded Students above.
    e.editMode = 1;
    e.id = students;
    e.name = "Students";
    e.blockCode = true;
    e.blockCodeText = "STU";
    e.memberLimit = true;
    e.memberLimitText = "40 members";
    ASSERT_EQ(editor.Save(e), students) << editor.GetLastError();
    const CCategoryGridRow saved = RowOf(students);
    EXPECT_EQ(saved.blockCodeText, "STU");
    EXPECT_TRUE(saved.memberLimit);
    EXPECT_EQ(saved.members, "40");

    // Refusals leave the rows as they are.
    const std::vector<std::string> before = Everything();
    struct Refused {
        const char* what;
        // The values stand in the order edit mode, id, name, sub-category flag, parent, block code
        // flag and text, member limit flag and text. So "limit of none" has its limit switched on
        // with the text "x", which has no leading number, and "same name" differs from the stored
        // Graduate only in case.
        CCategoryEntries entries;
        const char* error;
    } refused[] = {
        {"no name", {0, 0, "", false, -1, false, "", false, ""}, "Must have a category name.\r\n"},
        {"limit of none", {0, 0, "Alumni", false, -1, false, "", true, "x"},
         "Participant Limit must be greater than zero (0).\r\n"},
        {"same name", {0, 0, "graduate", true, students, false, "", false, ""}, "Category name must be unique.\r\n"},
        {"another product's", {1, staff, "Staff 2", false, -1, false, "", false, ""},
         "This category was not added by Quorbell"},
        {"top with subs made sub", {1, students, "Students", true, staff, false, "", false, ""},
         "A category with sub-categories can't be a sub-category.\r\n"},
        {"parent is a sub", {1, grad, "Graduate", true, faculty, false, "", false, ""},
         "The parent of a sub-category must be a top category.\r\n"},
    };
    // One editor serves all the cases, so a refusal must also replace the error text left by the
    // case before it.
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(editor.Save(r.entries), -1);
        EXPECT_EQ(editor.GetLastError(), r.error);
        EXPECT_EQ(Everything(), before);
    }
}

// Moves one category from sub to top and back, and expects its table to appear and disappear with
// the level.
TEST_P(CategoryEditorTest, ChangingLevelKeepsTheTables) {
    const long students = Add("Students", -1);
    const long grad = Add("Graduate", students);
    CCategoryEditor editor("Q");
    std::vector<CCategoryGridRow> rows;
    std::vector<CPickOneEntry> parents;
    ASSERT_TRUE(editor.Load(rows, parents)) << editor.GetLastError();
    CCategoryEntries e{1, grad, "Graduate", false, -1, false, "", false, ""};
    ASSERT_EQ(editor.Save(e), grad) << editor.GetLastError();
    EXPECT_TRUE(HasTable(grad));
    // Of the pane's columns only those the user changed are written: the
    // blanks after the name stay.
    const std::string gradRow = " WHERE " + Q("id") + " = " + std::to_string(grad);
    // Written behind the editor's back: eight letters and two blanks, ten characters in all.
    Exec("UPDATE " + Q("categories") + " SET " + Q("category_name") + " = 'Graduate  '" + gradRow);
    e.subCategory = true;
    e.parentID = students;
    // The callback is asked about a column by name and answers whether the user changed it. Here
    // only the parent counts as changed, so the name "Graduate" in the entries must not reach the
    // database; had it been written, the length checked below would be 8 instead of 10.
    ASSERT_EQ(editor.Save(e, [](const char* column) { return std::strcmp(column, "parent_id") == 0; }), grad)
        << editor.GetLastError();
    EXPECT_FALSE(HasTable(grad));
    EXPECT_EQ(vktest::QueryLong(Db(), "SELECT LENGTH(" + Q("category_name") + ") FROM " + Q("categories") + gradRow),
              10L);

    // A refused write takes the table made for it away again.
    RefuseInDatabase("categories", "UPDATE");
    // Going back to the top level needs a table again, and the row update that belongs to it is
    // the statement the database now refuses. Both must be undone: no table is left and the parent
    // is still Students.
    e.subCategory = false;
    EXPECT_EQ(editor.Save(e), -1);
    EXPECT_NE(editor.GetLastError().Find("refused by test"), -1) << editor.GetLastError();
    EXPECT_FALSE(HasTable(grad));
    EXPECT_EQ(RowOf(grad).parentID, students);
}

// A save over a change another user made since the pane read the category
// is refused and writes nothing; read again, it saves.
TEST_P(CategoryEditorTest, ASaveOverAnotherUsersChangeIsRefused) {
    const long students = Add("Students", -1);
    CCategoryEditor editor("Q");
    std::vector<CCategoryGridRow> rows;
    std::vector<CPickOneEntry> parents;
    ASSERT_TRUE(editor.Load(rows, parents)) << editor.GetLastError();
    // Changes a column the save below does not mean to edit, which shows that a change anywhere in
    // what was read can refuse the save, not only one to the name.
    Exec("UPDATE " + Q("categories") + " SET " + Q("block_code") + " = 'THEIRS'");
    CCategoryEntries e{1, students, "Pupils", false, -1, false, "", false, ""};
    EXPECT_EQ(editor.Save(e), -1);
    EXPECT_EQ(editor.GetLastError(), CCategories::kChangedByAnotherUserText);
    EXPECT_EQ(RowOf(students).blockCodeText, "THEIRS");
    EXPECT_EQ(RowOf(students).category, "Students");
    // Loading again replaces what the editor remembers, so the very same entries are now accepted.
    ASSERT_TRUE(editor.Load(rows, parents)) << editor.GetLastError();
    ASSERT_EQ(editor.Save(e), students) << editor.GetLastError();
    EXPECT_EQ(RowOf(students).category, "Pupils");
    // A category the editor has not read is not saved over.
    EXPECT_EQ(CCategoryEditor("Q").Save(e), -1);
}

// Each case rebuilds the same tree with one member in each category but Empty, deletes one
// category and checks where the members end up. Deleting a top category takes its sub-categories
// along, so their members move too, and none of those subs can be the receiver.
TEST_P(CategoryEditorTest, DeleteMovesTheMembers) {
    struct Case {
        const char* what;
        const char* deleted;
        const char* receiving;  // nullptr: none
        bool ok;
        // Each member's category afterwards, by the category it started in.
        std::map<std::string, std::string> members;
        // Cases that succeed leave this out and get the empty text.
        const char* error = "";
    } cases[] = {
        {"top to a top", "Students", "Staff", true,
         {{"Students", "Staff"}, {"Graduate", "Staff"}, {"Faculty", "Faculty"}}},
        {"top to another's sub", "Students", "Faculty", true,
         {{"Students", "Faculty"}, {"Graduate", "Faculty"}, {"Staff", "Staff"}}},
        {"sub to its top", "Graduate", "Students", true, {{"Graduate", "Students"}, {"Students", "Students"}}},
        {"sub to a sibling", "Graduate", "Alumni", true, {{"Graduate", "Alumni"}, {"Alumni", "Alumni"}}},
        {"top into its own sub", "Students", "Graduate", false,
         {{"Students", "Students"}, {"Graduate", "Graduate"}},
         "Select a category that stays for the members of the deleted one."},
        {"into itself", "Graduate", "Graduate", false, {{"Graduate", "Graduate"}},
         "Select a category that stays for the members of the deleted one."},
        {"members and nowhere to go", "Staff", nullptr, false, {{"Staff", "Staff"}, {"Faculty", "Faculty"}},
         "Select a category that stays for the members of the deleted one."},
        {"no members, nowhere to go", "Empty", nullptr, true, {{"Students", "Students"}}},
        {"another product's", "Theirs", "Staff", false, {{"Theirs", "Theirs"}},
         "This category was not added by Quorbell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM " + Q("participants"));
        // The per-category tables are named by listing them, since their names differ from case to
        // case.
        for (const auto& t : vktest::ListTables(Db(), Engine().kind))
            if (t.rfind("category_", 0) == 0) Exec("DROP TABLE " + Q(t));
        Exec("DELETE FROM " + Q("categories"));
        std::map<std::string, long> ids;
        ids["Students"] = Add("Students", -1);
        ids["Graduate"] = Add("Graduate", ids["Students"]);
        ids["Alumni"] = Add("Alumni", ids["Students"]);
        ids["Staff"] = Add("Staff", -1);
        ids["Faculty"] = Add("Faculty", ids["Staff"]);
        ids["Empty"] = Add("Empty", -1);
        ids["Theirs"] = Add("Theirs", -1, "T");
        long member = 1;
        std::map<std::string, long> memberOf;
        // Empty is left out on purpose: the case without a receiver succeeds only because there is
        // no member to move.
        for (const char* name : {"Students", "Graduate", "Alumni", "Staff", "Faculty", "Theirs"}) {
            AddMember(member, ids[name]);
            memberOf[name] = member++;
        }
        const std::vector<std::string> before = Everything();
        CCategoryEditor editor("Q");
        // The row is read just before the call, so it matches the database and no case is refused
        // as stale. A receiver of 0 stands for none.
        const bool ok = editor.Delete(RowOf(ids[c.deleted]), c.receiving ? ids[c.receiving] : 0);
        EXPECT_EQ(ok, c.ok) << editor.GetLastError();
        EXPECT_EQ(editor.GetLastError(), c.ok ? "" : c.error);
        for (const auto& [from, to] : c.members) EXPECT_EQ(CategoryOf(memberOf[from]), ids[to]) << from;
        if (!c.ok) {
            EXPECT_EQ(Everything(), before);
            continue;
        }
        CCategories left;
        EXPECT_EQ(left.GetCategoryByID(ids[c.deleted], "id", ""), 0);
        EXPECT_FALSE(HasTable(ids[c.deleted]));
        // The subs Graduate and Alumni must be gone along with their parent.
        if (std::string(c.deleted) == "Students") {
            EXPECT_EQ(left.GetCategoriesByParentID(ids["Students"], "id", ""), 0);
        }
    }
}

TEST_P(CategoryEditorTest, FailedDeleteLeavesEverything) {
    const long students = Add("Students", -1);
    const long grad = Add("Graduate", students);
    const long staff = Add("Staff", -1);
    AddMember(1, students);
    AddMember(2, grad);
    const std::vector<std::string> before = Everything();
    // The last statement of the deletion fails: the moves before it go back.
    RefuseInDatabase("categories", "DELETE", Q("OLD") + "." + Q("id") + " = " + std::to_string(students));
    CCategoryEditor editor("Q");
    EXPECT_FALSE(editor.Delete(RowOf(students), staff));
    EXPECT_NE(editor.GetLastError().Find("refused by test"), -1) << editor.GetLastError();
    EXPECT_EQ(Everything(), before);
    EXPECT_TRUE(HasTable(students));
}

// A delete of a category another user renamed or deleted since the grid
// was read (here on the fixture's connection) changes nothing and says
// which; a top category and a sub-category alike.
TEST_P(CategoryEditorTest, ADeleteOverAnotherUsersRenameOrDeleteIsRefused) {
    for (const bool top : {true, false}) {
        for (const bool renamed : {true, false}) {
            SCOPED_TRACE(std::string(top ? "top " : "sub ") + (renamed ? "renamed" : "deleted"));
            const long students = Add("Students", -1);
            const long grad = Add("Graduate", students);
            const long staff = Add("Staff", -1);
            AddMember(1, grad);
            const long id = top ? students : grad;
            // Has to be read before the other user's change below, because the delete compares
            // this row with what is stored.
            const CCategoryGridRow row = RowOf(id);
            const std::string where = " WHERE " + Q("id") + " = " + std::to_string(id);
            Exec(renamed ? "UPDATE " + Q("categories") + " SET " + Q("category_name") + " = 'Renamed'" + where
                         : "DELETE FROM " + Q("categories") + where);
            // Taken after the other user's change, so the comparison covers only what the refused
            // delete might have done.
            const std::vector<std::string> before = Everything();
            CCategoryEditor editor("Q");
            EXPECT_FALSE(editor.Delete(row, staff));
            // Stale covers both kinds of change; the second flag tells a rename from a deletion.
            EXPECT_TRUE(editor.IsLastErrorStale());
            EXPECT_EQ(editor.IsLastErrorRenamed(), renamed);
            EXPECT_EQ(editor.GetLastError(), renamed ? CString(CCategories::kChangedByAnotherUserText)
                                                     : CString("The category was deleted by another user."));
            EXPECT_EQ(Everything(), before);
            // Asked about by its stored name, it goes.
            if (renamed) {
                EXPECT_TRUE(editor.Delete(RowOf(id), staff)) << editor.GetLastError();
                EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("categories") + where), 0);
            }
            // The next round adds the same names and the same member number again, so the rows of
            // this one have to go first.
            Exec("DELETE FROM " + Q("participants"));
            Exec("DELETE FROM " + Q("categories"));
        }
    }
}

TEST_P(CategoryEditorTest, MoveChoicesLeaveOutWhatIsDeleted) {
    const long students = Add("Students", -1);
    const long grad = Add("Graduate", students);
    const long alumni = Add("Alumni", students);
    const long staff = Add("Staff", -1);
    auto ids = [](const std::vector<CPickOneEntry>& entries) {
        std::vector<long> v;
        for (const auto& e : entries) v.push_back(e.id);
        return v;
    };
    std::vector<CPickOneEntry> entries;
    {
        // For a top category, neither it nor its subs are offered: the first list holds only
        // Staff, and the second list for Students is empty although two subs exist.
        CCategoryMoveChoices top(nullptr, students);
        ASSERT_TRUE(top.Primary(entries)) << top.GetLastError();
        EXPECT_EQ(ids(entries), std::vector<long>{staff});
        ASSERT_TRUE(top.Secondary(students, entries));
        EXPECT_TRUE(entries.empty());
    }
    // For a sub-category its own parent is a valid target, and the second list holds just its
    // sibling Alumni.
    CCategoryMoveChoices sub(nullptr, grad);
    ASSERT_TRUE(sub.Primary(entries));
    EXPECT_EQ(ids(entries), (std::vector<long>{staff, students}));
    ASSERT_TRUE(sub.Secondary(students, entries));
    EXPECT_EQ(ids(entries), std::vector<long>{alumni});
    EXPECT_TRUE(sub.AddNone());
    // A second choice of 0 means the primary category itself receives the members; otherwise the
    // sub-category chosen there does.
    EXPECT_EQ(CCategoryMoveChoices::Receiving(students, 0), students);
    EXPECT_EQ(CCategoryMoveChoices::Receiving(students, alumni), alumni);
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, here the
// database engines.
VK_INSTANTIATE_DB_TEST(CategoryEditorTest);

}  // namespace
