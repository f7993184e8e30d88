/*
 * Tests the option tables against a database: names are looked up, added, updated and kept unique,
 * and switches are read from stored text. CQBOptions and COptions work on separate tables, so a
 * name stored in one is not found in the other. Rows go in through the table class, or by plain
 * SQL where its own adding is not under test, and are then read back together with the error text.
 * A look-up replaces the rows its table object holds, so each result is checked before the next
 * one.
 */
#include <gtest/gtest.h>

#include "data/Options.h"
#include "tests/common/TableTest.h"

namespace {

class OptionsTest : public vktest::TableTest {
protected:
    // Row appears in no parameter, so callers must name both types. A failed Add is reported
    // without ending the test, and the caller then gets whatever Add returned.
    template <class Table, class Row>
    long AddOrFail(Table& t, const char* option, const char* flag) {
        Row r;
        r.SetOption(option);
        r.SetFlag(flag);
        const long id = t.Add(&r);
        EXPECT_GT(id, 0) << option << ": " << t.GetLastError();
        return id;
    }
    // Writes past the table classes, so a test can store a flag without relying on SetOption or
    // Add. Both texts go between quotes unchanged and must not hold a single quote.
    void Insert(const char* table, const char* option, const char* flag) {
        Exec("INSERT INTO " + Q(table) + " (" + Q("option") + ", " + Q("flag") + ") VALUES ('" + option + "', '" + flag +
             "')");
    }
};

TEST_P(OptionsTest, LookUpAddAndUpdate) {
    CQBOptions t;
    EXPECT_EQ(t.GetQBOptionByOption("Game Of Day", "flag"), 0);  // the reader's default applies

    const long id = AddOrFail<CQBOptions, CQBOption>(t, "Game Of Day", "1");
    ASSERT_EQ(t.GetQBOptionByOption("Game Of Day", "flag"), 1);
    EXPECT_EQ(t.GetAt(0)->GetFlag(), "1");
    EXPECT_EQ(t.GetAt(0)->GetID(), -1);  // not requested

    ASSERT_EQ(t.GetQBOptionByOption("Game Of Day", ""), 1);
    // A copy, because later look-ups on t put other results at index 0. The empty column list
    // above loaded the id as well, which Update needs.
    CQBOption row = *t.GetAt(0);
    EXPECT_EQ(row.GetID(), id);
    row.SetFlag("It's 0");
    ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
    ASSERT_EQ(t.GetQBOptionByOption("Game Of Day", "flag"), 1);
    EXPECT_EQ(t.GetAt(0)->GetFlag(), "It's 0");

    AddOrFail<CQBOptions, CQBOption>(t, "Print Dash", "");  // an empty value is a value
    AddOrFail<CQBOptions, CQBOption>(t, "Owner's choice", "x");
    EXPECT_EQ(t.GetQBOptionByOption("Owner's choice", "flag"), 1);

    CQBOption empty;
    EXPECT_EQ(t.Add(&empty), -1);
    EXPECT_EQ(t.GetLastError(), "Internal Error. Missing option.\r\n");
    // An invalid id is refused with that line alone, also when the name is
    // stored (the uniqueness test does not run for it).
    row.SetID(0);
    // The first name is not stored, the second is, and the third matches "Print Dash" except for
    // case.
    for (const char* name : {"Custom Wizard Popup", "Game Of Day", "print dash"}) {
        row.SetOption(name);
        EXPECT_FALSE(t.Update(&row));
        EXPECT_EQ(t.GetLastError(), "Invalid options id.\r\n") << name;
    }

    // The shared table is a table of its own.
    COptions shared;
    EXPECT_EQ(shared.GetOptionByOption("Game Of Day", "flag"), 0);
}

TEST_P(OptionsTest, ANameHasOneRow) {
    CQBOptions t;
    const long web = AddOrFail<CQBOptions, CQBOption>(t, "Web Publishing", "0");
    AddOrFail<CQBOptions, CQBOption>(t, "Sort Division", "1");
    for (const char* again : {"Web Publishing", "web publishing"}) {
        CQBOption dup;
        dup.SetOption(again);
        dup.SetFlag("1");
        EXPECT_EQ(t.Add(&dup), -1) << again;
        EXPECT_EQ(t.GetLastError(), "Option names must be unique.\r\n");
    }
    ASSERT_EQ(t.GetQBOptionByOption("Web Publishing", ""), 1);
    CQBOption row = *t.GetAt(0);
    EXPECT_EQ(row.GetFlag(), "0");
    EXPECT_TRUE(t.Update(&row)) << t.GetLastError();  // its own name is no conflict
    row.SetOption("Sort Division");
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Option names must be unique.\r\n");
    // The refused Add and Update must leave the first row as the only holder of the name.
    ASSERT_EQ(t.GetQBOptionByOption("Web Publishing", "id"), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), web);

    // The schema holds the rule too, whatever the letter case.
    Insert("options", "Mask", "###-##-####");
    // ExecAll answers with an error text that is empty on success, so this expects the database
    // itself to refuse 'MASK' beside 'Mask'.
    EXPECT_NE(vktest::detail::ExecAll(Db(), {"INSERT INTO " + Q("options") + " (" + Q("option") + ", " + Q("flag") +
                                                 ") VALUES ('MASK', '####')"}),
              "");
    COptions shared;
    ASSERT_EQ(shared.GetOptionByOption("Mask", "flag"), 1);
    EXPECT_EQ(shared.GetAt(0)->GetFlag(), "###-##-####");
}

TEST_P(OptionsTest, SwitchesReadTrueOnlyForOne) {
    struct Case {
        const char* stored;  // nullptr: no row
        bool expected;
    } cases[] = {{nullptr, false}, {"0", false}, {"", false}, {"1", true}, {"11", false}, {"yes", false}};
    // The whole text must be "1": "11" reads false although it begins with 1.
    for (const Case& c : cases) {
        // Each case starts without the previous case's rows; since names are unique, the next
        // insert would otherwise be refused.
        LoadSchema();
        if (c.stored) {
            Insert("options", "Save_Mask", c.stored);
            Insert("options", "New_Member_Check", c.stored);
        }
        COptions t;
        EXPECT_EQ(t.IsSaveMask(), c.expected) << (c.stored ? c.stored : "no row");
        EXPECT_EQ(t.IsNewMemberCheck(), c.expected) << (c.stored ? c.stored : "no row");
    }
    // A failed look-up reads as not set.
    LoadSchema();
    Insert("options", "Save_Mask", "1");
    // Sends the look-up to a missing table. The real table holds "1", so a true result here would
    // mean the override was not used.
    struct COptionsOnMissingTable : COptions {
        const char* TableName() const override { return "no_such_table"; }
    } missing;
    EXPECT_FALSE(missing.IsSaveMask());
    EXPECT_FALSE(missing.GetLastError().IsEmpty());
}

TEST_P(OptionsTest, SetOptionAddsOrChangesOnlyTheFlag) {
    COptions t;
    ASSERT_TRUE(t.SetOption("Mask", "###-##-####")) << t.GetLastError();
    ASSERT_EQ(t.SelectByOption("Mask", ""), 1);
    const long id = t.GetAt(0)->GetID();
    ASSERT_TRUE(t.SetOption("Display_Style", "1"));
    ASSERT_TRUE(t.SetOption("Mask", "\\#@@-'*'"));
    ASSERT_EQ(t.SelectByOption("Mask", ""), 1);
    // The same id shows that the second SetOption changed the stored row and did not replace it.
    EXPECT_EQ(t.GetAt(0)->GetID(), id);
    EXPECT_EQ(t.GetAt(0)->GetFlag(), "\\#@@-'*'");
    ASSERT_EQ(t.SelectByOption("Display_Style", "flag"), 1);
    EXPECT_EQ(t.GetAt(0)->GetFlag(), "1");
    EXPECT_FALSE(t.SetOption("", "1"));
    EXPECT_EQ(t.GetLastError(), "Internal Error. Missing option.\r\n");

    COption row;
    row.SetOption("SSN");
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Invalid options id.\r\n");
}

VK_INSTANTIATE_DB_TEST(OptionsTest);

}  // namespace
