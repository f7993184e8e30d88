/*
 * Checks the template and layout tables at three levels: splitting a stored field text into its
 * parts, validating rows in memory, and reading and writing real databases. The database tests add
 * templates through CDataTemplates, put layout rows in with plain SQL so that the stored text is
 * exactly known, and read them back through CDataParticipantTemplates. A select returns the number
 * of rows, or -1 on an error, and its rows are then fetched with GetAt, while GetLastError holds
 * the reason for a failure. The delete tests cover both tables together, including a delete that
 * meets another connection's open transaction.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "part/data/DataTemplates.h"
#include "tests/common/TableTest.h"

namespace {

// The last part is not stored but worked out: it is "1" when Start and Length are both 0 and there
// is a default. So "0|0||N" uses its default, "5|0||N" does not because it has a Start, and
// "0|0||" has no default to use. Parts missing at the end, as in "7|2", read as blank.
TEST(SplitFieldSpec, PartsAndUseDefault) {
    struct Case {
        const char* value;
        const char *start, *length, *format, *def, *useDefault;
    } cases[] = {
        {"0|0||", "0", "0", "", "", "0"},
        {"0|0||N", "0", "0", "", "N", "1"},
        {"5|0||N", "5", "0", "", "N", "0"},
        {"3|10|Yes/No|Y", "3", "10", "Yes/No", "Y", "0"},
        {"7|2", "7", "2", "", "", "0"},
        {"", "", "", "", "", "0"},
        // No escape for "|": a default holding one is cut before it.
        {"0|0||a|b", "0", "0", "", "a", "1"},
    };
    for (const auto& c : cases) {
        const CVkFieldSpec s = CDataParticipantTemplates::SplitFieldSpec(c.value);
        EXPECT_EQ(s[VK_PART_START], c.start) << c.value;
        EXPECT_EQ(s[VK_PART_LENGTH], c.length) << c.value;
        EXPECT_EQ(s[VK_PART_FORMAT], c.format) << c.value;
        EXPECT_EQ(s[VK_PART_DEFAULT], c.def) << c.value;
        EXPECT_EQ(s[VK_PART_USE_DEFAULT], c.useDefault) << c.value;
    }
}

TEST(DataTemplate, ValidationLinesInOrder) {
    CDataTemplate t;
    // Blanked on purpose, together with the two switches below, so that the four rules fail at
    // once and their order can be checked.
    t.SetDelimiter("");
    t.delimited = true;
    t.category_check = true;
    EXPECT_EQ(t.Validate(),
              "Enter a template name.\r\nSelect a template type.\r\nSelect a category.\r\nNo delimiter specified.\r\n");
    t.SetDataTemplateName("Students");
    t.SetDataTemplateType("Member");
    // Category 0 is a real choice, so it satisfies the category check, which is still on. A
    // category not chosen must be held as some other value.
    t.category_id = 0;  // "<All>"
    // The delimiter is still blank; with this off it is no longer asked for.
    t.delimited = false;
    EXPECT_TRUE(t.IsValid());
    CDataParticipantTemplate layout;
    EXPECT_EQ(layout.GetMemberIDStart(), "0");
    EXPECT_EQ(layout.GetBexmoraLength(), "0");
    // A layout that was not read from the database has a blank here, while a split field gives "0"
    // or "1". Code that tests this part has to expect all three.
    EXPECT_EQ(layout.GetCommentsUseDefault(), "");
    EXPECT_EQ(layout.GetFieldValue(VK_FIELD_Comments), "0|0||");
}

class DataTemplatesTest : public vktest::TableTest {
protected:
    // The creator "Q" is what GetDataTemplatesCreatedByQB selects by, and name and type are needed
    // to pass validation. A failed add is reported but its id is still returned.
    long AddTemplate(const char* name, bool delimited = true) {
        CDataTemplates t;
        CDataTemplate row;
        row.SetDataTemplateName(name);
        row.SetDataTemplateType("Member");
        row.SetCreatedBy("Q");
        row.delimited = delimited;
        row.SetDelimiter("|");
        const long id = t.Add(&row);
        EXPECT_GT(id, 0) << t.GetLastError();
        return id;
    }
};

TEST_P(DataTemplatesTest, AddUpdateAndNameRules) {
    // The apostrophe checks that a name gets through both the insert and the search by name
    // without breaking the SQL.
    const long students = AddTemplate("Students' list");
    const long staff = AddTemplate("Staff");

    CDataTemplates t;
    CDataTemplate dup;
    dup.SetDataTemplateName("STAFF");  // names compare without regard to case
    dup.SetDataTemplateType("Member");
    EXPECT_EQ(t.Add(&dup), -1);
    EXPECT_EQ(t.GetLastError(), "Data template name must be unique.\r\n");

    ASSERT_EQ(t.SelectByName("Students' list", ""), 1);
    // A copy, so the changes below are made to it and not to the row that t holds.
    CDataTemplate row = *t.GetAt(0);
    EXPECT_EQ(row.GetID(), students);
    EXPECT_EQ(row.GetDelimiter(), "|");
    EXPECT_TRUE(row.delimited);
    EXPECT_FALSE(row.export_);
    EXPECT_EQ(row.GetCreatedBy(), "Q");
    EXPECT_EQ(row.GetLastRun().GetStatus(), COleDateTime::valid);

    // Its own name passes; another's is refused with the plural wording.
    row.export_ = true;
    // The name is already in the table, but on this very row, so the uniqueness check has to leave
    // the updated row out.
    EXPECT_TRUE(t.Update(&row)) << t.GetLastError();
    row.SetDataTemplateName("Staff");
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Data template names must be unique.\r\n");
    row.id = 0;
    row.SetDataTemplateName("Other");
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Invalid data template id.\r\n");

    ASSERT_EQ(t.SelectByID(students, "export", ""), 1);
    EXPECT_TRUE(t.GetAt(0)->export_);
    // The sum of two positive ids is larger than either, so no template has it. Finding nothing
    // gives 0 and is no error, unlike the unknown column below, which gives -1.
    EXPECT_EQ(t.SelectByID(staff + students, "", ""), 0);
    EXPECT_EQ(t.Select("id, no_such_column", "", ""), -1);
    EXPECT_FALSE(t.GetLastError().IsEmpty());
}

TEST_P(DataTemplatesTest, LayoutReadsAsParts) {
    const long id = AddTemplate("Fixed", false);
    // Written as raw text to cover what the reading must cope with: a format with a comma in it, a
    // default used for the records, a default with trailing blanks, and fields left to the column
    // default.
    Exec("INSERT INTO " + Q("data_participant_templates") + " (" + Q("data_template_id") + ", " +
         Q("record_length") + ", " + Q("member_id") + ", " + Q("last_name") + ", " + Q("quorbell") + ", " +
         Q("comments") + ") VALUES (" + std::to_string(id) + ", 120, '1|9||', '10|30|Last, First M|', " +
         "'0|0||1', '3|10|Append|Imported  ')");

    CDataParticipantTemplates t;
    ASSERT_EQ(t.SelectByDataTemplateID(id, "", ""), 1);
    const CDataParticipantTemplate& row = *t.GetAt(0);
    EXPECT_EQ(row.GetDataTemplateID(), id);
    EXPECT_EQ(row.GetRecordLength(), 120);
    EXPECT_EQ(row.GetMemberIDStart(), "1");
    EXPECT_EQ(row.GetMemberIDLength(), "9");
    EXPECT_EQ(row.GetLastNameFormat(), "Last, First M");
    EXPECT_EQ(row.GetQuorbellUseDefault(), "1");
    EXPECT_EQ(row.GetQuorbellDefault(), "1");
    EXPECT_EQ(row.GetCommentsFormat(), "Append");
    EXPECT_EQ(row.GetCommentsDefault(), "Imported");  // trailing blanks are lost
    // Unmapped fields read as the column default "0|0||".
    EXPECT_EQ(row.GetCardNumberStart(), "0");
    EXPECT_EQ(row.GetCardNumberUseDefault(), "0");

    // With a short column list the fields not asked for read as "0|0||", although the table holds
    // '1|9||' for the id. Such a row must not be taken for the full layout.
    ASSERT_EQ(t.SelectByDataTemplateID(id, "id, record_length", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetRecordLength(), 120);
    EXPECT_EQ(t.GetAt(0)->GetMemberIDStart(), "0");

    // A template's layout goes with it.
    CDataTemplates templates;
    ASSERT_TRUE(templates.Delete(id)) << templates.GetLastError();
    EXPECT_EQ(t.SelectByDataTemplateID(id, "", ""), 0);
}


TEST_P(DataTemplatesTest, ThisProductsTemplatesOnly) {
    AddTemplate("Staff");
    AddTemplate("Alumni");
    CDataTemplates t;
    CDataTemplate other;
    other.SetDataTemplateName("Library cards");
    other.SetDataTemplateType("Member");
    // The same type as the others but a different creator, which alone keeps it out of the results
    // below.
    other.SetCreatedBy("L");
    ASSERT_GT(t.Add(&other), 0) << t.GetLastError();

    // Two of the three templates match. "Alumni" was added last but comes first, so the order
    // asked for is applied.
    ASSERT_EQ(t.GetDataTemplatesCreatedByQB("id, data_template_name, data_template_type, last_run, export",
                                            "|s|data_template_name|e|"),
              2);
    EXPECT_EQ(t.GetAt(0)->GetDataTemplateName(), "Alumni");
    EXPECT_EQ(t.GetAt(1)->GetDataTemplateName(), "Staff");
    EXPECT_EQ(t.GetAt(1)->GetCreatedBy(), "");  // not among the columns asked for
    // With no column list the creator is read too, while the rows selected stay the same.
    ASSERT_EQ(t.GetDataTemplatesCreatedByQB("", ""), 2);
    EXPECT_EQ(t.GetAt(0)->GetCreatedBy(), "Q");
}

TEST_P(DataTemplatesTest, DeleteTakesTheLayoutInOneTransaction) {
    const long keep = AddTemplate("Keep");
    const long gone = AddTemplate("Gone");
    // The template to be deleted gets two layout rows and the other gets one, so the delete must
    // take several rows and still leave its neighbour's alone.
    for (long id : {keep, gone, gone})
        Exec("INSERT INTO " + Q("data_participant_templates") + " (" + Q("data_template_id") + ") VALUES (" +
             std::to_string(id) + ")");
    CDataTemplates t;
    CDataParticipantTemplates layouts;
    // Ids that cannot exist are refused with a message, whereas a possible id that is not in the
    // table counts as already deleted and succeeds.
    for (long id : {0L, -4L}) {
        EXPECT_FALSE(t.Delete(id));
        EXPECT_EQ(t.GetLastError(), "No data template to delete.");
    }
    EXPECT_TRUE(t.Delete(gone + 100)) << t.GetLastError();  // no such template: nothing to do

    // The template row cannot go: its layout rows stay as well.
    RefuseInDatabase("data_templates", "DELETE");
    EXPECT_FALSE(t.Delete(gone));
    EXPECT_NE(t.GetLastError().Find("refused by test"), -1) << t.GetLastError();
    // Both layout rows are still there after the refused delete, so their removal and the
    // template's share one transaction.
    EXPECT_EQ(layouts.SelectByDataTemplateID(gone, "id", ""), 2);
    DropRefusals();

    ASSERT_TRUE(t.Delete(gone)) << t.GetLastError();
    EXPECT_EQ(layouts.SelectByDataTemplateID(gone, "id", ""), 0);
    EXPECT_EQ(layouts.SelectByDataTemplateID(keep, "id", ""), 1);
    EXPECT_EQ(t.Select("id", "", ""), 1);
}

// A delete while an editor's save holds the template (found without a
// layout row, adding one): the delete waits for the save and takes the
// layout row it added with the template, leaving none behind.
TEST_P(DataTemplatesTest, DeleteWaitsForASaveThatHoldsTheTemplate) {
    const long id = AddTemplate("Held");
    CDatabase save;
    save.Open(Engine().dsn.c_str());
    ASSERT_TRUE(save.BeginTrans());
    // Takes the lock on the template's row as a save would, before the thread starts, so that the
    // delete is sure to meet it.
    save.ExecuteSQL(("SELECT " + Q("id") + " FROM " + Q("data_templates") + " WHERE " + Q("id") + " = " +
                     std::to_string(id) + save.GetLockingReadClause().str())
                        .c_str());
    // Lets the wait below end if the delete returns without waiting for the lock. The plain
    // variables next to it are read after the join, when the thread can no longer write them.
    std::atomic<bool> done{false};
    bool deleted = false;
    CString error;
    std::thread remove([&] {
        CDataTemplates t;
        deleted = t.Delete(id);
        error = t.GetLastError();
        done = true;
    });
    // On SQLite the delete's transaction waits to begin until the save ends.
    while (IsMariaDB() && !done && !vktest::WaitsForRowLock(Db(), -1)) std::this_thread::yield();
    // Added while the delete is under way. To take this row too, the delete must look for layout
    // rows after it has the template's lock, not before.
    save.ExecuteSQL(("INSERT INTO " + Q("data_participant_templates") + " (" + Q("data_template_id") + ") VALUES (" +
                     std::to_string(id) + ")")
                        .c_str());
    ASSERT_TRUE(save.CommitTrans());
    remove.join();
    save.Close();
    EXPECT_TRUE(deleted) << error.str();
    // Both tables are empty: the template is gone, and so is the layout row that did not exist
    // when the delete was called.
    EXPECT_EQ(RowsOf({"data_templates", "data_participant_templates"}), std::vector<std::string>{});
}

VK_INSTANTIATE_DB_TEST(DataTemplatesTest);

}  // namespace
