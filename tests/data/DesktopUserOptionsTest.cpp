/*
 * Checks the table that holds one row of rights flags for each desktop user. Two helpers walk the
 * row's column list, one to fill the flags by a pattern and one to turn them into text, so a whole
 * row can be compared as a single string. The database tests then follow a row through Add, a read
 * by user id and Update. They also cover a refused write, a transaction owned by the caller and a
 * data source that cannot be reached.
 */
#include <gtest/gtest.h>

#include <variant>

#include "data/QBDesktopUserOptions.h"
#include "tests/common/LeagueRows.h"
#include "tests/common/TableTest.h"

namespace {

class DesktopUserOptionsTest : public vktest::TableTest {
protected:
    // The trigger is dropped before the base fixture cleans up, even when an assertion ended the
    // test early.
    void TearDown() override {
        if (m_trigger) Exec("DROP TRIGGER IF EXISTS vk_refuse");
        TableTest::TearDown();
    }
    // Sets the flag of every right to pattern(index of the right).
    template <class Pattern>
    static void SetFlags(CQBDesktopUserOption& row, Pattern pattern) {
        // The index counts only the bool columns, so a column of another type does not shift the
        // pattern.
        int i = 0;
        for (const auto& c : CQBDesktopUserOption::Columns())
            if (auto p = std::get_if<bool CQBDesktopUserOption::*>(&c.member)) row.*(*p) = pattern(i++);
    }
    // The flags of a row as "0"/"1" text in column order.
    static std::string FlagText(const CQBDesktopUserOption& row) {
        std::string s;
        for (const auto& c : CQBDesktopUserOption::Columns())
            if (auto p = std::get_if<bool CQBDesktopUserOption::*>(&c.member)) s += row.*(*p) ? '1' : '0';
        return s;
    }
    // The user row has to be there before the rights row that refers to it. The rights row is
    // taken by value, so the caller's copy stays as it was for later comparison.
    long AddOrFail(CQBDesktopUserOptions& t, CQBDesktopUserOption r) {
        vktest::EnsureRows(Db(), Engine().kind, "desktop_users", {r.GetDesktopUserID()}, {"user_name"});
        const long id = t.Add(&r);
        EXPECT_GT(id, 0) << t.GetLastError();
        return id;
    }
    void RefuseUpdates() {
        // Set before the trigger is created, so TearDown tries to drop it however the test ends.
        // Both variants fail the UPDATE with the same text, which the test looks for.
        m_trigger = true;
        if (Engine().kind == vktest::DbKind::SQLite)
            Exec("CREATE TRIGGER vk_refuse BEFORE UPDATE ON " + Q("qb_desktop_user_options") +
                 " BEGIN SELECT RAISE(ABORT, 'updates refused'); END");
        else
            Exec("CREATE TRIGGER vk_refuse BEFORE UPDATE ON " + Q("qb_desktop_user_options") +
                 " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'updates refused'");
    }
    bool m_trigger = false;
};

TEST_P(DesktopUserOptionsTest, RightsRowOfAUserRoundTripsEveryFlag) {
    // The 69 columns are the 67 flags plus two that are not bool, which is why the row without
    // rights reads as 67 zeros below.
    EXPECT_EQ(CQBDesktopUserOption::Columns().size(), 69u);
    CQBDesktopUserOptions t;
    CQBDesktopUserOption r;
    r.SetDesktopUserID(7);
    // Every third flag is set, giving 100100 and so on, so a value landing one or two columns off
    // changes the text.
    SetFlags(r, [](int i) { return i % 3 == 0; });
    AddOrFail(t, r);
    CQBDesktopUserOption none;
    none.SetDesktopUserID(8);
    AddOrFail(t, none);

    EXPECT_EQ(t.GetQBDesktopUserOptionByDesktopUserID(99, "", ""), 0);
    ASSERT_EQ(t.GetQBDesktopUserOptionByDesktopUserID(7, "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetDesktopUserID(), 7);
    EXPECT_EQ(FlagText(*t.GetAt(0)), FlagText(r));
    EXPECT_TRUE(t.GetAt(0)->change);
    ASSERT_EQ(t.GetQBDesktopUserOptionByDesktopUserID(8, "", ""), 1);
    EXPECT_EQ(FlagText(*t.GetAt(0)), std::string(67, '0'));  // every right withheld
}

TEST_P(DesktopUserOptionsTest, UpdateWritesEachFlagFromItsOwnMember) {
    CQBDesktopUserOptions t;
    CQBDesktopUserOption r;
    r.SetDesktopUserID(7);
    SetFlags(r, [](int i) { return i % 2 == 1; });
    // The pattern leaves index 0 clear, and that is this flag, so it is set by hand to give the
    // update something to clear.
    r.change = true;
    AddOrFail(t, r);

    // The login clears change on row 0 of the object itself and writes it.
    ASSERT_EQ(t.GetQBDesktopUserOptionByDesktopUserID(7, "", ""), 1);
    t.GetAt(0)->change = false;
    ASSERT_TRUE(t.Update(t.GetAt(0))) << t.GetLastError();
    std::string expected = FlagText(r);
    // The first character belongs to the change flag, the only one that was altered. The rest must
    // come back as they were.
    expected[0] = '0';
    ASSERT_EQ(t.GetQBDesktopUserOptionByDesktopUserID(7, "", ""), 1);
    EXPECT_EQ(FlagText(*t.GetAt(0)), expected);

    struct Case {
        long id, userID;
        const char* error;
    } cases[] = {
        {0, 7, "Invalid qb user options id.\r\n"},
        {-1, 7, "Invalid qb user options id.\r\n"},
        {5, 0, "Invalid desktop user id (DesktopUserOption).\r\n"},
    };
    // Each case has one wrong id, so the text must hold exactly one line.
    for (const Case& c : cases) {
        CQBDesktopUserOption bad;
        bad.SetID(c.id);
        bad.SetDesktopUserID(c.userID);
        EXPECT_FALSE(t.Update(&bad));
        EXPECT_EQ(t.GetLastError(), c.error);
    }
}

TEST_P(DesktopUserOptionsTest, FailedUpdateRollsBackAndReleasesTheDatabase) {
    CQBDesktopUserOptions t;
    CQBDesktopUserOption r;
    r.SetDesktopUserID(7);
    AddOrFail(t, r);
    ASSERT_EQ(t.GetQBDesktopUserOptionByDesktopUserID(7, "", ""), 1);
    // A copy is kept because the next read replaces the rows held by the table object.
    CQBDesktopUserOption row = *t.GetAt(0);
    row.admin = true;

    RefuseUpdates();
    EXPECT_FALSE(t.Update(&row));
    EXPECT_NE(t.GetLastError().Find("updates refused"), -1) << t.GetLastError();
    Exec("DROP TRIGGER IF EXISTS vk_refuse");
    m_trigger = false;
    // This write goes through the fixture's connection and would be held up if the failed update
    // still had its transaction open.
    Exec("UPDATE " + Q("qb_desktop_user_options") + " SET " + Q("printing") + " = 1");
    ASSERT_EQ(t.GetQBDesktopUserOptionByDesktopUserID(7, "", ""), 1);
    EXPECT_FALSE(t.GetAt(0)->admin);
    EXPECT_TRUE(t.GetAt(0)->printing);

    ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
    ASSERT_EQ(t.GetQBDesktopUserOptionByDesktopUserID(7, "", ""), 1);
    EXPECT_TRUE(t.GetAt(0)->admin);
}

TEST_P(DesktopUserOptionsTest, BorrowedConnectionSharesTheCallersTransaction) {
    CDatabase db;
    db.Open(Engine().dsn.c_str());
    vktest::EnsureRows(Db(), Engine().kind, "desktop_users", {7}, {"user_name"});
    {
        CQBDesktopUserOptions t(&db);
        ASSERT_TRUE(db.BeginTrans());
        CQBDesktopUserOption r;
        r.SetDesktopUserID(7);
        AddOrFail(t, r);
        ASSERT_EQ(t.GetQBDesktopUserOptionByDesktopUserID(7, "", ""), 1);
        t.GetAt(0)->admin = true;
        ASSERT_TRUE(t.Update(t.GetAt(0))) << t.GetLastError();
        // Neither Add nor Update may end a transaction they did not begin, or the rollback below
        // could not remove the row.
        EXPECT_TRUE(db.IsInTransaction());
        ASSERT_TRUE(db.Rollback());
    }
    db.Close();
    CQBDesktopUserOptions own;
    EXPECT_EQ(own.GetQBDesktopUserOptionByDesktopUserID(7, "", ""), 0);
}

TEST_P(DesktopUserOptionsTest, UnreachableDataSourceIsAFailureNotAThrow) {
    vktest::ProgramFolderWithIni elsewhere("vk_no_such_source", Engine().driverSetting);
    CQBDesktopUserOptions t;  // connects per operation: constructing never fails
    EXPECT_EQ(t.Select("", "", ""), -1);
    EXPECT_FALSE(t.GetLastError().IsEmpty());
    EXPECT_EQ(t.GetSize(), 0);
    CQBDesktopUserOption r;
    // Both ids are valid, so Update gets past validation and fails on the connection itself.
    r.SetID(3);
    r.SetDesktopUserID(7);
    EXPECT_FALSE(t.Update(&r));
    EXPECT_FALSE(t.GetLastError().IsEmpty());
}

VK_INSTANTIATE_DB_TEST(DesktopUserOptionsTest);

}  // namespace
