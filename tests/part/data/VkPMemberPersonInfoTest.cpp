// What the person pages do to a member database made from the member schema,
// on each engine: the lists, the date of birth as typed, and the household
// (its family list, an existing member taken in, a member let go).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/MemberDatabaseTest.h"
#include "tests/common/MemberHouseholds.h"
#include "part/data/VkPMemberPersonInfo.h"

namespace {

// Each test seeds rows with plain SQL, runs the person-page code on the same connection and
// compares compact strings. Family reads back through the class under test, while Household and
// HeadOf query the table directly, so a join or removal is also checked without relying on the
// class's own reading.
class VkPMemberPersonInfoTest : public vktest::MemberDatabaseTest {
protected:
    CVkPMemberPersonInfo Info() { return CVkPMemberPersonInfo(&Db(), Engine().databaseType); }

    void AddPerson(const std::string& id, const std::string& last, bool head, const std::string& headID) {
        Exec(vktest::MemberPersonInsert(Q("Members"), id, last, head, headID));
    }
    // As the tests read them back, H1 heads M1 and M2, H2 heads M3, and H3 is a head with no
    // members. The shared helper only builds the SQL; the lambda runs it through this fixture.
    void AddHouseholds() {
        vktest::AddMemberHouseholds([this](const std::string& sql) { Exec(sql); }, Q("Members"));
    }
    // "ID:name:X;" for each member of the household (X for the head).
    std::string Family(const char* head) {
        CVkPMemberPersonInfo info = Info();
        std::vector<CVkPFamilyMember> family;
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function
        // that returns a value. After a failed load the text is built from whatever the list
        // holds.
        EXPECT_TRUE(info.LoadFamily(head, family)) << info.GetLastError();
        std::string text;
        for (const CVkPFamilyMember& m : family)
            text += std::string(m.strIDNumber) + ":" + std::string(m.strName) + (m.bHead ? ":X;" : ":;");
        return text;
    }
    // Gives the head flag, a slash, then how many rows with this ID have an empty Head_ID_Number.
    // A member under a head reads "0/0", a household of one "1/1". A NULL head ID would count as
    // 0, since NULL = '' is not true in SQL.
    std::string Household(const std::string& id) {
        return std::to_string(vktest::QueryLong(Db(), "SELECT Head_of_Household FROM " + Q("Members") +
                                                          " WHERE ID_Number = '" + id + "'")) +
               "/" +
               std::to_string(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("Members") + " WHERE ID_Number = '" +
                                                          id + "' AND Head_ID_Number = ''"));
    }
    // "1" when the row is a non-head under H1, "0" for anything else, including an ID that does
    // not exist. H1 is fixed in the query, so it only suits joins into that household.
    std::string HeadOf(const std::string& id) {
        return std::to_string(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("Members") + " WHERE ID_Number = '" +
                                                          id + "' AND Head_of_Household = 0 AND Head_ID_Number = 'H1'"));
    }
};

TEST_P(VkPMemberPersonInfoTest, ListsComeByName) {
    // Inserted out of alphabetical order, here and in the two lists below, so the sorted results
    // cannot come from insertion order.
    Exec("INSERT INTO " + Q("Categories") + " (Category) VALUES ('Staff'), ('Faculty'), ('Student')");
    Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Staff', 'Part Time'), " +
         "('Student', 'Graduate'), ('Staff', 'Full Time'), ('Faculty''s', 'Emeritus')");
    Exec("INSERT INTO " + Q("Member Titles") + " (title) VALUES ('Mr.'), ('Dr.')");
    CVkPMemberPersonInfo info = Info();
    std::vector<CString> list;
    // Captures the vector by reference, so each call shows what the latest load left in it.
    auto joined = [&list] {
        std::string text;
        for (const CString& s : list) text += std::string(s) + ";";
        return text;
    };
    ASSERT_TRUE(info.LoadCategories(list)) << info.GetLastError();
    EXPECT_EQ(joined(), "Faculty;Staff;Student;");
    ASSERT_TRUE(info.LoadSubCategories("Staff", list)) << info.GetLastError();
    EXPECT_EQ(joined(), "Full Time;Part Time;");
    // The apostrophe has to reach the query as part of the name; taken as the end of the SQL
    // string, it would break the statement.
    ASSERT_TRUE(info.LoadSubCategories("Faculty's", list)) << info.GetLastError();
    EXPECT_EQ(joined(), "Emeritus;");
    // The name must match whole: "Faculty" does not pick up the row of "Faculty's". The vector
    // still held "Emeritus", so the empty result also shows that a load replaces the list instead
    // of adding to it.
    ASSERT_TRUE(info.LoadSubCategories("Faculty", list)) << info.GetLastError();
    EXPECT_EQ(joined(), "");
    ASSERT_TRUE(info.LoadTitles(list)) << info.GetLastError();
    EXPECT_EQ(joined(), "Dr.;Mr.;");
}

TEST_P(VkPMemberPersonInfoTest, TheFamilyListIsTheHeadAndItsMembers) {
    AddHouseholds();
    EXPECT_EQ(Family("H1"), "H1:Avery, Pat Q:X;M1:Avery, Pat Q:;M2:Avery, Pat Q:;");
    EXPECT_EQ(Family("H3"), "H3:Cole, Pat Q:X;");
    // A member's own ID is no household; nor is an empty one, although
    // every head has an empty Head_ID_Number.
    EXPECT_EQ(Family("M1"), "");
    EXPECT_EQ(Family(""), "");
}

TEST_P(VkPMemberPersonInfoTest, JoiningAHousehold) {
    AddHouseholds();
    AddPerson("N1", "Dale", false, "");
    // Stands for the family list the caller already has. Cases that pass a shorter or empty one
    // show that CheckJoin also asks the database, and "m2" shows that IDs are matched without
    // regard to case.
    const std::vector<CString> tableH1 = {"H1", "M1", "M2"};
    struct Case {
        const char *head, *id;
        std::vector<CString> table;
        CVkPJoinCheck::Outcome outcome;
        const char *message, *moveQuestion;
        // What the member's household columns read after the join
        // (Head_of_Household 0 under H1), when it is allowed.
        bool joins;
    } cases[] = {
        {"H1", "M1", tableH1, CVkPJoinCheck::Refused, "Doe is already a member of this family.", "", false},
        {"H1", "m2", tableH1, CVkPJoinCheck::Refused, "Doe is already a member of this family.", "", false},
        {"H1", "H1", {}, CVkPJoinCheck::Refused, "Doe is already a member of this family.", "", false},
        // A family table that missed a member: the database knows it.
        {"H1", "M2", {"H1"}, CVkPJoinCheck::Refused, "Doe is already a member of this family.", "", false},
        {"H1", "H2", tableH1, CVkPJoinCheck::Refused, "Doe is already marked as a Head of Household.", "", false},
        {"H1", "X9", tableH1, CVkPJoinCheck::Refused, "Member ID X9 not found.", "", false},
        {"", "H3", {}, CVkPJoinCheck::Refused, "Save this member before adding an existing member to the family.", "",
         false},
        // A head without members, and a member without a recorded head, are
        // taken in without the move question.
        {"H1", "H3", tableH1, CVkPJoinCheck::Allowed, "", "", true},
        {"H1", "N1", tableH1, CVkPJoinCheck::Allowed, "", "", true},
        // A member of another family is moved after the question.
        {"H1", "M3", tableH1, CVkPJoinCheck::Allowed, "",
         "Doe is already a member of a family.\nMove Doe to the new family?", true},
    };
    // The cases share one database and the allowed ones really join, so their order matters. H2
    // must be tried while M3 is still under it; once M3 has moved, H2 would be a head without
    // members, which is the kind H3 is taken in as.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.head) + " takes in " + c.id);
        CVkPMemberPersonInfo info = Info();
        // "Doe" matches no stored name, so finding it in the messages shows that they use the name
        // passed in.
        const CVkPJoinCheck check = info.CheckJoin(c.head, c.table, c.id, "Doe");
        EXPECT_EQ(check.outcome, c.outcome) << check.strMessage;
        EXPECT_EQ(check.strMessage, c.message);
        EXPECT_EQ(check.strMoveQuestion, c.moveQuestion);
        if (!c.joins) continue;
        // Checked before the join as well, so that the "1" afterwards can only come from Join.
        EXPECT_EQ(HeadOf(c.id), "0");
        EXPECT_TRUE(info.Join(c.head, c.id)) << info.GetLastError();
        EXPECT_EQ(HeadOf(c.id), "1");
    }
    // H3, N1 and M3 have been added to the original three. Cole stands before Avery's M1, so the
    // list is not ordered by name.
    EXPECT_EQ(Family("H1"), "H1:Avery, Pat Q:X;H3:Cole, Pat Q:;M1:Avery, Pat Q:;M2:Avery, Pat Q:;M3:Brook, Pat Q:;"
                            "N1:Dale, Pat Q:;");
    EXPECT_EQ(Family("H2"), "H2:Brook, Pat Q:X;");
    // H3 is now a member of H1, and a member's own ID gives no family.
    EXPECT_EQ(Family("H3"), "");
    EXPECT_EQ(CVkPMemberPersonInfo::AddQuestion("M3", "Brook, Pat Q"), "Add 'M3 - Brook, Pat Q' to the family?");
}

TEST_P(VkPMemberPersonInfoTest, RemovingFromTheFamilyMakesAHouseholdOfOne) {
    AddHouseholds();
    CVkPMemberPersonInfo info = Info();
    EXPECT_EQ(Household("M1"), "0/0");
    EXPECT_TRUE(info.RemoveFromFamily("M1")) << info.GetLastError();
    EXPECT_EQ(Household("M1"), "1/1");
    EXPECT_EQ(Family("H1"), "H1:Avery, Pat Q:X;M2:Avery, Pat Q:;");
    EXPECT_EQ(Family("M1"), "M1:Avery, Pat Q:X;");
    // A member that is gone is no error.
    EXPECT_TRUE(info.RemoveFromFamily("X9")) << info.GetLastError();
    EXPECT_EQ(CVkPMemberPersonInfo::RemoveQuestion("M2", "Avery, Pat Q"), "Remove 'M2 - Avery, Pat Q' from the family?");
}

TEST_P(VkPMemberPersonInfoTest, RefusedHouseholdWritesAreReportedAndChangeNothing) {
    AddHouseholds();
    // The trigger refuses any UPDATE of the member table, in each engine's own syntax. Both raise
    // the same text, which must come through in GetLastError.
    if (IsSQLite())
        Exec("CREATE TRIGGER vk_refuse_household BEFORE UPDATE ON [Members] BEGIN SELECT RAISE(ABORT, "
             "'refused by test'); END");
    else
        Exec("CREATE TRIGGER vk_refuse_household BEFORE UPDATE ON `Members` FOR EACH ROW SIGNAL SQLSTATE '45000' "
             "SET MESSAGE_TEXT = 'refused by test'");
    CVkPMemberPersonInfo info = Info();
    EXPECT_FALSE(info.Join("H1", "M3"));
    EXPECT_NE(std::string(info.GetLastError()).find("refused by test"), std::string::npos) << info.GetLastError();
    EXPECT_FALSE(info.RemoveFromFamily("M1"));
    EXPECT_NE(std::string(info.GetLastError()).find("refused by test"), std::string::npos) << info.GetLastError();
    EXPECT_EQ(Family("H1"), "H1:Avery, Pat Q:X;M1:Avery, Pat Q:;M2:Avery, Pat Q:;");
    EXPECT_EQ(Family("H2"), "H2:Brook, Pat Q:X;M3:Brook, Pat Q:;");
}

VK_INSTANTIATE_DB_TEST(VkPMemberPersonInfoTest);

TEST(VkPMemberPersonInfoDateTest, TheDateOfBirthAsTyped) {
    // A marker date that no case types. Each parse starts from it, so a refused input must leave
    // it untouched, while an empty one must replace it with the zero date.
    const COleDateTime before(2001, 2, 3, 0, 0, 0);
    // The two 29 February cases differ by the century rule: 2000 is divisible by 400 and is a leap
    // year, 1900 is not.
    struct Case {
        const char* digits;
        const char* error;
        COleDateTime expected;
    } cases[] = {
        {"", "", COleDateTime(0.0)},
        {"07041976", "", COleDateTime(1976, 7, 4, 0, 0, 0)},
        {"02292000", "", COleDateTime(2000, 2, 29, 0, 0, 0)},
        // Partly typed: refused, not taken as no date.
        {"0", "Enter the whole date of birth (MM/DD/YYYY).", before},
        {"0704197", "Enter the whole date of birth (MM/DD/YYYY).", before},
        {"0704", "Enter the whole date of birth (MM/DD/YYYY).", before},
        // All typed, but no such day.
        {"02301976", "The date of birth is not a real date.", before},
        {"02291900", "The date of birth is not a real date.", before},
        {"13011976", "The date of birth is not a real date.", before},
        {"00001976", "The date of birth is not a real date.", before},
        {"01010000", "The date of birth is not a real date.", before},
    };
    for (const Case& c : cases) {
        COleDateTime dt = before;
        EXPECT_EQ(CVkPMemberPersonInfo::ParseDateOfBirth(c.digits, dt), c.error) << c.digits;
        EXPECT_TRUE(dt == c.expected) << c.digits << " gave " << dt.Format("%m/%d/%Y");
        // Holds for the empty input too: no date is the valid value 0.0, not a null status.
        EXPECT_EQ(dt.GetStatus(), COleDateTime::valid) << c.digits;
    }
    // The way back, month first with leading zeros: 4 July 1976 gives "07041976", the digits
    // parsed above. Both the zero date and a null one give no digits.
    EXPECT_EQ(CVkPMemberPersonInfo::DateOfBirthDigits(COleDateTime(1976, 7, 4, 0, 0, 0)), "07041976");
    EXPECT_EQ(CVkPMemberPersonInfo::DateOfBirthDigits(COleDateTime(0.0)), "");
    EXPECT_EQ(CVkPMemberPersonInfo::DateOfBirthDigits(COleDateTime::WithStatus(COleDateTime::null)), "");
}

}  // namespace
