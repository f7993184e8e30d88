// The member dialog's save without a window, on a member database made from
// the member schema, on each engine, at a fixed moment: 4 March 2026, 10:30.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "data/Consistency.h"
#include "tests/common/MemberDatabaseTest.h"
#include "part/data/VkPMemberCategories.h"
#include "part/data/VkPMemberHolds.h"
#include "part/data/VkPMemberPersonInfo.h"
#include "part/data/VkPMemberPriceTable.h"
#include "part/data/VkPMemberPrices.h"
#include "part/data/VkPMemberSave.h"
#include "part/data/VkPMemberServices.h"
#include "part/data/VkPMemberTitles.h"
#include "part/data/VkPMembershipEditor.h"
#include "part/data/VkPMemberships.h"
#include "part/data/VkPOrganizationCategory.h"

namespace {

// Runs the member save against a real database and judges it by what the tables hold afterwards: a
// test plants rows with the fixture's SQL helpers, builds a CVkPMember and a Context, calls Save,
// and reads columns and row counts back. An edit that is meant to succeed first Loads the stored
// row and hands it over as pLoaded, with strOldID and bEdit set. The tests with a second thread
// hold an uncommitted change on one connection while the save runs on another. This constant is
// the clock given to the savers, so the stored stamps and the choice of a current membership do
// not depend on the day of the run.
const COleDateTime kSaveNow(2026, 3, 4, 10, 30, 0);

// Holds what the tests share: seeded categories, a filled-in person, raw writers that go round the
// save's own checks, and readers that return text. The raw writers can plant rows that name a
// missing member or head, which the save would refuse.
class VkPMemberSaveTest : public vktest::MemberDatabaseTest {
protected:
    // The categories and the sub-category the rows below name.
    void SetUp() override {
        MemberDatabaseTest::SetUp();
        // A skip or a fatal failure inside the base SetUp leaves only that function, so this one
        // has to ask before it writes to a database that may not be there.
        if (!Ready()) return;
        Exec("INSERT INTO " + Q("Categories") + " (Category) VALUES ('Staff')");
        Exec("INSERT INTO " + Q("Categories") + " (Category) VALUES ('Clubs')");
        // A sub-category is named together with its category: 'Full time' exists under 'Staff' and
        // not under 'Clubs'. Tests that save into 'Clubs' clear the sub-category, and the orphan
        // test uses the pair Clubs and Full time as one that names nothing.
        Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Staff', 'Full time')");
    }
    // Builds a saver on the fixture's own connection. Tests that need a second connection, or a
    // shorter lock timeout, construct CVkPMemberSave themselves with the same clock.
    CVkPMemberSave Saver() {
        return CVkPMemberSave(&Db(), Engine().databaseType, [] { return kSaveNow; });
    }
    // Fills in a person whose category and sub-category are seeded, so a save is not refused for
    // naming a missing one. It sets no head, no organization flag and no membership; the household
    // comes from the Context's strHeadID. The card number is the same for each person, so tests
    // tell their rows apart by ID.
    static CVkPMember Person(const char* id, const char* last = "Doe") {
        CVkPMember row;
        row.SetIDNumber(id);
        row.SetCardNumber("C-1");
        row.SetFirstName("Jane");
        row.SetMI("Q");
        row.SetLastName(last);
        row.SetCategory("Staff");
        row.SetSubCategory("Full time");
        row.SetGender(1);
        row.SetEmailAddress("jane@example.org");
        row.SetHomePhone("5551234567");
        row.SetCity("Springfield");
        // The two apostrophes would end a quoted SQL text early if the save pasted the value into
        // its statement unescaped; the first test reads this text back unchanged.
        row.SetComments("O'Brien's note");
        row.SetDOB(COleDateTime(1980, 5, 17, 0, 0, 0));
        row.SetTitle("Dr.");
        row.SetDeduction(true);
        row.SetEmergencyName("John");
        return row;
    }
    // The member database check's lines.
    std::set<std::string> Orphans() {
        std::vector<VkOrphan> found;
        CString error;
        EXPECT_TRUE(VkFindMemberOrphans(Db(), Engine().databaseType, found, error)) << error;
        std::set<std::string> texts;
        for (const VkOrphan& o : found) texts.insert(VkOrphanText(o).str());
        return texts;
    }
    std::string Column(const char* id, const char* column) {
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(("SELECT " + Q(column) + " FROM " + Q("Members") + " WHERE ID_Number = '" + id + "'").c_str()),
                  0);
        return rs.IsEOF() ? "<none>" : rs.GetValueAsString(column).str();
    }
    // The table name is quoted here but the filter is raw SQL, so a caller must put Q() round a
    // column such as Index itself. Pass "1 = 1" to count the whole table. The count comes back as
    // text.
    std::string Count(const std::string& table, const std::string& filter) {
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(("SELECT COUNT(*) AS n FROM " + Q(table) + " WHERE " + filter).c_str()), 0);
        return rs.GetValueAsString("n").str();
    }
    // Inserts a member with four columns and no checks. The last name 'Raw' serves as a mark: a
    // test that still finds it knows that a refused save did not touch the row. The head ID may
    // name a member that does not exist.
    void AddRaw(const std::string& id, const std::string& head = "", bool isHead = true) {
        Exec("INSERT INTO " + Q("Members") + " (ID_Number, Last_Name, Head_of_Household, Head_ID_Number) VALUES ('" +
             id + "', 'Raw', " + (isHead ? "1" : "0") + ", '" + head + "')");
    }
    // Adds through CVkPMemberships and returns the Index the database gave the row. The ID need
    // not name a stored member: an empty one makes a membership of no one, and the orphan test
    // passes 'NOBODY'. A failed add is recorded but does not stop the test.
    long AddMembership(const char* id, const COleDateTime& start, const COleDateTime& end) {
        CVkPMemberships memberships(&Db(), Engine().databaseType);
        CVkPMembership row;
        row.SetIDNumber(id);
        row.SetContractName("Annual");
        row.SetStartDateTime(start);
        row.SetEndDateTime(end);
        const long index = memberships.Add(&row);
        EXPECT_GT(index, 0) << memberships.GetLastError();
        return index;
    }
    // Does not return the new Hold_ID; a test that needs it reads MAX(Hold_ID) straight after,
    // before another hold is added.
    void AddHold(const char* id) {
        Exec("INSERT INTO " + Q("Holds") + " (ID_Number, Active, Added_By, Duration, Option1) VALUES ('" + id +
             "', 1, 'T', 0, 'All')");
    }
    // Makes the next update that touches a row of the table fail with a known text. The error
    // undoes that one statement and leaves the transaction open, so undoing the earlier updates is
    // up to the save. The trigger's name is fixed: drop it before calling this again, and before
    // any update that should pass.
    void RefuseUpdatesOf(const std::string& table) {
        if (IsSQLite())
            Exec("CREATE TRIGGER vk_refuse_member_save BEFORE UPDATE ON [" + table +
                 "] BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        else
            Exec("CREATE TRIGGER vk_refuse_member_save BEFORE UPDATE ON `" + table +
                 "` FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'");
    }
};

TEST_P(VkPMemberSaveTest, AddAPersonAndReadItBack) {
    CVkPMemberSave saver = Saver();
    CVkPMember row = Person("100-20-3000");
    CVkPMemberSave::Context context;
    // The code 'B' belongs to neither of the two products that have a column of their own, so both
    // columns stay 0.
    context.strCallingProgram = "B";
    ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();

    CVkPMember back;
    ASSERT_EQ(saver.Load("100-20-3000", back), 1) << saver.GetLastError();
    EXPECT_EQ(back.GetFirstName(), "Jane");
    EXPECT_EQ(back.GetLastName(), "Doe");
    EXPECT_EQ(back.GetSubCategory(), "Full time");
    EXPECT_EQ(back.GetGender(), 1);
    EXPECT_EQ(back.GetComments(), "O'Brien's note");
    EXPECT_EQ(back.GetDOB().Format("%Y-%m-%d"), "1980-05-17");
    EXPECT_TRUE(back.GetDeduction());
    // The Context named no head, so the person heads a household of its own.
    EXPECT_TRUE(back.GetHeadOfHousehold());
    EXPECT_FALSE(back.GetOrganization());
    EXPECT_EQ(back.GetEditCode(), 2);
    // Proves that the stamp comes from the clock handed to the saver and not from the system time.
    EXPECT_EQ(back.GetModifiedDate().Format("%Y-%m-%d %H:%M"), "2026-03-04 10:30");

    // No date of birth is stored as none and reads back as the zero date.
    row.SetDOB(COleDateTime(0.0));
    // Turning an add into an edit takes three fields together: bEdit, the ID under which the row
    // is stored, and the row as it was read. The ID stays the same here, so the member is updated
    // in place.
    context.bEdit = true;
    context.strOldID = "100-20-3000";
    CVkPMember loaded;
    ASSERT_EQ(saver.Load("100-20-3000", loaded), 1);
    // The Context keeps a pointer, so loaded has to live until Save has returned.
    context.pLoaded = &loaded;
    ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();
    ASSERT_EQ(saver.Load("100-20-3000", back), 1);
    EXPECT_EQ(back.GetDOB().m_dt, 0.0);
    // Load tells three outcomes apart by number: 1 is a row found, while 0 is a plain "no such
    // member", which is what an unknown ID gives.
    EXPECT_EQ(saver.Load("nobody", back), 0);
}

// Another program holds the SQLite database's write lock past the data
// source's timeout: the save stops before it writes and says why. It wrote
// without a transaction, and could leave a half-written member.
TEST_P(VkPMemberSaveTest, ALockedDatabaseStopsTheSaveAndSaysWhy) {
    if (!IsSQLite()) GTEST_SKIP() << "SQLite only";
    CDatabase holder;
    holder.Open(Engine().dsn.c_str());
    // The transaction is started on a connection of its own and left open, so its write lock is in
    // place before the save asks for one.
    ASSERT_TRUE(holder.BeginTrans());
    CDatabase own;
    // The save's connection gives up on a lock after 100 milliseconds, which keeps the test short
    // while still running through the whole wait and the failure that follows it.
    own.OpenEx(("Driver=SQLite3;Database=" + (vktest::TestFolder() / "test.db").string() + ";Timeout=100").c_str());
    CVkPMemberSave saver(&own, Engine().databaseType, [] { return kSaveNow; });
    CVkPMember row = Person("100-20-3001");
    CVkPMemberSave::Context context;
    context.strCallingProgram = "B";
    EXPECT_EQ(saver.Save(row, context), CVkPMemberSave::kFailed);
    // A Find result of 0 means that the text begins with this sentence. The driver's own reason
    // may stand anywhere after it, so the next check only asks that it is present.
    EXPECT_EQ(saver.GetLastError().Find("No transaction could be started. Nothing was changed."), 0)
        << saver.GetLastError();
    EXPECT_NE(saver.GetLastError().Find("database is locked"), -1) << saver.GetLastError();
    // The lock is given up before the count, and by a rollback, so a row found by the count could
    // only have come from the save.
    holder.Rollback();
    EXPECT_EQ(Count("Members", "ID_Number = '100-20-3001'"), "0");
}

// Text longer than its column of the member schema is refused with the
// field's label on every engine (SQLite would store it, MariaDB refuse it
// with its own text), and nothing is written.
TEST_P(VkPMemberSaveTest, TextLongerThanItsColumnIsRefusedByItsLabel) {
    // 300 characters exceed the limit of 100 on the names and titles as well as the limit of 50 on
    // a price.
    const std::string longText(300, 'x');
    // One write that must be refused. The function returns whether the row was stored and hands
    // back the error text; message is how that text must begin, and table is where no row may
    // appear.
    struct Case {
        const char* what;
        std::function<bool(CString& error)> write;
        const char* message;
        const char* table;
    };
    const int kind = Engine().databaseType;
    const auto saveMember = [&](CVkPMember row, CString& error) {
        CVkPMemberSave saver = Saver();
        CVkPMemberSave::Context context;
        context.strCallingProgram = "T";
        const bool ok = saver.Save(row, context) == CVkPMemberSave::kOK;
        // The text is taken before the saver goes out of scope, since the message belongs to that
        // saver.
        error = saver.GetLastError();
        return ok;
    };
    CVkPMember longCard = Person("100-20-3001");
    // One character past the limit of 50, so an off-by-one in the check would show.
    longCard.SetCardNumber(std::string(51, '7').c_str());
    // A memo column holds 65,535 bytes (two-byte letters: fewer characters).
    std::string fitsComments;
    // Each letter takes two bytes in UTF-8: 32,767 of them make 65,534 bytes, and the "x" after
    // the loop makes 65,535, the largest text that fits. Adding "y" gives 65,536 bytes but only
    // 32,769 characters, so a check that counted characters would let it through.
    for (int i = 0; i < 32767; ++i) fitsComments += "\xc3\xa9";
    fitsComments += "x";
    CVkPMember longComments = Person("100-20-3002");
    longComments.SetComments((fitsComments + "y").c_str());
    const Case cases[] = {
        {"a person's last name", [&](CString& error) { return saveMember(Person("100-20-3000", longText.c_str()), error); },
         "Last Name is too long (at most 100 characters).", "Members"},
        {"a card ID of 51", [&](CString& error) { return saveMember(longCard, error); },
         "Card ID is too long (at most 50 characters).", "Members"},
        {"comments of 65,536 bytes", [&](CString& error) { return saveMember(longComments, error); },
         "Comments is too long (at most 65535 bytes).", "Members"},
        {"a category",
         [&](CString& error) {
             CVkPMemberCategories categories(&Db(), kind);
             CVkPMemberCategory row;
             row.SetCategory(longText.c_str());
             // InsertCategory answers with a bool, while the Add calls in the cases below answer
             // with an index that is positive only when a row was stored; each case turns its own
             // answer into the same true or false.
             const bool ok = categories.InsertCategory(row);
             error = categories.GetLastError();
             return ok;
         },
         "Category Name is too long (at most 100 characters).", "Categories"},
        {"a title",
         [&](CString& error) {
             CVkPMemberTitles titles(&Db(), kind);
             CVkPMemberTitle row;
             row.SetTitle(longText.c_str());
             const bool ok = titles.Add(&row) > 0;
             error = titles.GetLastError();
             return ok;
         },
         "Title is too long (at most 100 characters).", "Member Titles"},
        {"a membership's contract",
         [&](CString& error) {
             CVkPMemberships memberships(&Db(), kind);
             CVkPMembership row;
             row.SetIDNumber("100-20-3000");
             row.SetContractName(longText.c_str());
             const bool ok = memberships.Add(&row) > 0;
             error = memberships.GetLastError();
             return ok;
         },
         "Contract Name is too long (at most 100 characters).", "Memberships"},
    };
    for (const Case& c : cases) {
        CString error;
        EXPECT_FALSE(c.write(error)) << c.what;
        // rfind with a start of 0 can only match at the very beginning, so 0 means "starts with"
        // and further text after the label's message is allowed.
        EXPECT_EQ(std::string(error).rfind(c.message, 0), 0u) << c.what << ": " << error;
        // The two categories seeded by SetUp are left out of the count; the other tables start
        // empty, so there the whole table is counted.
        EXPECT_EQ(Count(c.table, std::string(c.table) == "Categories" ? "Category NOT IN ('Staff', 'Clubs')" : "1 = 1"),
                  "0")
            << c.what;
    }
    // The other side of the limit: 65,535 bytes are stored under the same ID that was just
    // refused, which also shows that the refusal left no row behind.
    longComments.SetComments(fitsComments.c_str());
    CString saveError;
    ASSERT_TRUE(saveMember(longComments, saveError)) << saveError;
    CVkPMember back;
    ASSERT_EQ(Saver().Load("100-20-3002", back), 1);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both texts of about 64 KB.
    EXPECT_TRUE(back.GetComments() == CString(fitsComments.c_str()));

    // A price table's price, by the table's own sizes.
    CString error;
    // A price table is created while the program runs, under a name of its own, so its limits
    // cannot come from the fixed member schema. Its price column takes 50 characters: 300 are
    // refused and exactly 50 pass.
    ASSERT_TRUE(CreateMemberPriceTable(Db(), kind, "Club", error)) << error;
    CVkPMemberPrices prices(&Db(), kind, "Club");
    EXPECT_FALSE(prices.SetPrice("Annual", "<All>", longText.c_str()));
    EXPECT_EQ(prices.GetLastError(), "Category Price is too long (at most 50 characters).");
    EXPECT_EQ(Count("Club", "1 = 1"), "0");
    EXPECT_TRUE(prices.SetPrice("Annual", "<All>", std::string(50, '9').c_str())) << prices.GetLastError();
}

// An organization keeps its name in Last_Name, and the save drops what does not apply to it: the
// first name is cleared, and Category_Name is stored only together with Allow_Members. The
// emergency fields are kept as for a person.
TEST_P(VkPMemberSaveTest, AddAnOrganization) {
    CVkPMemberSave saver = Saver();
    CVkPMember row;
    row.SetIDNumber("ORG1");
    row.SetLastName("Rowing Club");
    row.SetFirstName("ignored");
    row.SetOrganization(true);
    row.SetCategory("Clubs");
    row.SetEmergencyName("Coach");
    row.SetEmergencyPhone("5550001111");
    row.SetFax("5550002222");
    row.SetCategoryName("Rowers");  // without Allow_Members no own category
    CVkPMemberSave::Context context;
    context.strCallingProgram = "T";
    ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();
    EXPECT_EQ(Column("ORG1", "Organization"), "1");
    EXPECT_EQ(Column("ORG1", "Last_Name"), "Rowing Club");
    EXPECT_EQ(Column("ORG1", "First_Name"), "");
    EXPECT_EQ(Column("ORG1", "Category_Name"), "");
    EXPECT_EQ(Column("ORG1", "Emergency_Phone"), "5550001111");

    // The same category name that the add dropped is now stored, because the edit sets
    // Allow_Members with it. 'Rowers' is no seeded category, so the save takes it without looking
    // it up in Categories.
    row.SetAllowMembers(true);
    row.SetCategoryName("Rowers");
    context.bEdit = true;
    context.strOldID = "ORG1";
    CVkPMember loaded;
    ASSERT_EQ(saver.Load("ORG1", loaded), 1);
    context.pLoaded = &loaded;
    ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();
    EXPECT_EQ(Column("ORG1", "Allow_Members"), "1");
    EXPECT_EQ(Column("ORG1", "Category_Name"), "Rowers");
}

// Added_By is the caller's code; only 'Q' writes Quorbell and only 'L'
// Lindqor; a member heads its household unless it names another head,
// whichever product adds it.
TEST_P(VkPMemberSaveTest, CallingCodesAndTheHouseholdRule) {
    // One calling code with one household, and the five column values expected after the add, as
    // text.
    struct Case {
        const char* code;
        const char* headID;  // the household the dialog shows
        const char* quorbell;
        const char* lindqor;
        const char* head;
        const char* headIDStored;
    };
    // With head "H1" the member is stored with Head_of_Household 0 and Head_ID_Number H1. With an
    // empty head, or with "M", which is the member's own ID, it becomes a head: 1 and an empty
    // head ID. The calling code changes only the two product columns.
    const Case cases[] = {
        {"Q", "", "1", "0", "1", ""},     {"L", "", "0", "1", "1", ""},     {"T", "", "0", "0", "1", ""},
        {"B", "", "0", "0", "1", ""},     {"Q", "H1", "1", "0", "0", "H1"}, {"L", "H1", "0", "1", "0", "H1"},
        {"T", "H1", "0", "0", "0", "H1"}, {"B", "H1", "0", "0", "0", "H1"}, {"Q", "M", "1", "0", "1", ""},
    };
    // The head has to be stored first: a save that names a missing head is refused.
    AddRaw("H1");
    CVkPMemberSave saver = Saver();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " head '" + c.headID + "'");
        // Each pass has to be an add again, so the member of the pass before is removed while its
        // head H1 stays.
        Exec("DELETE FROM " + Q("Members") + " WHERE ID_Number = 'M'");
        CVkPMember row = Person("M");
        CVkPMemberSave::Context context;
        context.strCallingProgram = c.code;
        context.strHeadID = c.headID;
        // The flag is set for each code, yet 'T' and 'B' must still leave both product columns at
        // 0; it counts only for the product that is saving.
        context.bEligible = true;
        ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();
        EXPECT_EQ(Column("M", "Added_By"), c.code);
        EXPECT_EQ(Column("M", "Quorbell"), c.quorbell);
        EXPECT_EQ(Column("M", "Lindqor"), c.lindqor);
        EXPECT_EQ(Column("M", "Head_of_Household"), c.head);
        EXPECT_EQ(Column("M", "Head_ID_Number"), c.headIDStored);

        // An edit by the other product leaves the first one's column alone.
        const std::string code = c.code;
        // 'T' and 'B' have no column of their own, so there is nothing that a later edit by the
        // other product could overwrite.
        if (code != "Q" && code != "L") continue;
        context.bEdit = true;
        context.strOldID = "M";
        CVkPMember loaded;
        ASSERT_EQ(saver.Load("M", loaded), 1);
        context.pLoaded = &loaded;
        // Say 'Q' added the member, so Quorbell is 1. The edit comes from 'L' with bEligible
        // false: it writes Lindqor as 0 and must leave Quorbell at 1, although the flag it carries
        // says otherwise.
        context.strCallingProgram = code == "Q" ? "L" : "Q";
        context.bEligible = false;
        ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();
        EXPECT_EQ(Column("M", code == "Q" ? "Quorbell" : "Lindqor"), "1");
        EXPECT_EQ(Column("M", code == "Q" ? "Lindqor" : "Quorbell"), "0");
    }
}

// CheckID is tried first on its own, then Save is shown to keep to the same rule. CheckID stores
// nothing, which the case table relies on: C passes as a new ID and is still free later as the
// target of a rename.
TEST_P(VkPMemberSaveTest, IDChecks) {
    AddRaw("A");
    AddRaw("B");
    CVkPMemberSave saver = Saver();
    struct Case {
        bool edit;
        const char* oldID;
        const char* newID;
        int expected;
    };
    // An ID that differs from the old one only in letter case, such as "A" to "a", is the same
    // member and no clash. When the old ID is missing the answer is kNotFound even if the new ID
    // is free, as in "Z" to "C".
    const Case cases[] = {
        {false, "", "A", CVkPMemberSave::kIDExists}, {false, "", "C", CVkPMemberSave::kOK},
        {true, "A", "B", CVkPMemberSave::kIDExists}, {true, "A", "A", CVkPMemberSave::kOK},
        {true, "A", "a", CVkPMemberSave::kOK},       {true, "A", "C", CVkPMemberSave::kOK},
        {true, "Z", "Z", CVkPMemberSave::kNotFound}, {true, "Z", "C", CVkPMemberSave::kNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oldID) + " -> " + c.newID);
        EXPECT_EQ(saver.CheckID(c.edit, c.oldID, c.newID), c.expected);
    }
    // Asked again because the last case of the loop ended in kNotFound, and GetLastError tells of
    // the latest call.
    EXPECT_EQ(saver.CheckID(false, "", "A"), CVkPMemberSave::kIDExists);
    EXPECT_EQ(saver.GetLastError(), "ID number already exist.  Please enter unique ID Numbers.");

    // Save refuses a clash too, and writes nothing.
    CVkPMember row = Person("B", "Changed");
    // This edit would rename A onto the existing B. Both rows must keep 'Raw': neither is A
    // renamed nor B overwritten with 'Changed'.
    CVkPMemberSave::Context context;
    context.bEdit = true;
    context.strOldID = "A";
    CVkPMember loaded;
    ASSERT_EQ(saver.Load("A", loaded), 1);
    context.pLoaded = &loaded;
    context.strCallingProgram = "T";
    EXPECT_EQ(saver.Save(row, context), CVkPMemberSave::kIDExists);
    EXPECT_EQ(Column("A", "Last_Name"), "Raw");
    EXPECT_EQ(Column("B", "Last_Name"), "Raw");
}

// A head renamed in edit mode takes its memberships, holds and household
// along; a refused write of any of them leaves every table as it was.
TEST_P(VkPMemberSaveTest, RenameCarriesTheMemberAlongOrNothing) {
    AddRaw("OLD");
    AddRaw("KID", "OLD", false);
    // A member with a membership of its own that has nothing to do with the rename; its row must
    // stay with it, which shows that the updates are limited to the old ID.
    AddRaw("OTHER");
    const long index = AddMembership("OLD", COleDateTime(2026, 1, 1, 0, 0, 0), COleDateTime(2026, 12, 31, 0, 0, 0));
    AddMembership("OTHER", COleDateTime(2026, 1, 1, 0, 0, 0), COleDateTime(2026, 12, 31, 0, 0, 0));
    AddHold("OLD");
    CVkPMemberSave saver = Saver();
    CVkPMember row = Person("NEW");
    CVkPMemberSave::Context context;
    context.bEdit = true;
    context.strOldID = "OLD";
    CVkPMember loaded;
    ASSERT_EQ(saver.Load("OLD", loaded), 1);
    context.pLoaded = &loaded;
    context.strHeadID = "OLD";
    context.strCallingProgram = "T";

    // The same rename is tried with a refusal in a different table each time. Whichever updates
    // had already gone through before the refused one must be rolled back, so the checks read all
    // the tables after each pass. Row, Context and loaded row are reused because a failed save
    // changed nothing.
    for (const char* table : {"Members", "Memberships", "Holds"}) {
        SCOPED_TRACE(table);
        RefuseUpdatesOf(table);
        EXPECT_EQ(saver.Save(row, context), CVkPMemberSave::kFailed);
        EXPECT_NE(std::string(saver.GetLastError()).find("refused by test"), std::string::npos)
            << saver.GetLastError();
        // Dropped before the next pass, which creates a trigger of the same name, and before the
        // rename that has to succeed.
        Exec("DROP TRIGGER vk_refuse_member_save");
        EXPECT_EQ(Column("OLD", "Last_Name"), "Raw");
        EXPECT_EQ(Column("NEW", "Last_Name"), "<none>");
        EXPECT_EQ(Column("KID", "Head_ID_Number"), "OLD");
        EXPECT_EQ(Count("Memberships", "ID_Number = 'OLD'"), "1");
        EXPECT_EQ(Count("Holds", "ID_Number = 'OLD'"), "1");
    }

    // The head is renamed to itself: the household names the new ID.
    context.strHeadID = "NEW";
    ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();
    EXPECT_EQ(Column("OLD", "Last_Name"), "<none>");
    EXPECT_EQ(Column("NEW", "Head_of_Household"), "1");
    EXPECT_EQ(Column("KID", "Head_ID_Number"), "NEW");
    // The Index is compared as well, so the membership was moved to the new ID and not deleted and
    // added again; anything that refers to it by Index still holds.
    EXPECT_EQ(Count("Memberships", "ID_Number = 'NEW' AND " + Q("Index") + " = " + std::to_string(index)), "1");
    EXPECT_EQ(Count("Memberships", "ID_Number = 'OTHER'"), "1");
    EXPECT_EQ(Count("Holds", "ID_Number = 'NEW'"), "1");

    // A row deleted meanwhile is reported, not saved.
    context.strOldID = "GONE";
    row.SetIDNumber("GONE");
    // Old and new ID are equal, so there is no clash to report; the row is simply not there. An
    // edit must not turn into an insert, which the last check confirms.
    EXPECT_EQ(saver.Save(row, context), CVkPMemberSave::kNotFound);
    EXPECT_EQ(Column("GONE", "Last_Name"), "<none>");
}

// The facility product's step: the last added membership valid now becomes
// the member's current one; every added one is listed.
TEST_P(VkPMemberSaveTest, AddedMembershipsSetTheCurrentOne) {
    AddRaw("M");
    // Against 4 March 2026, 10:30, the first membership is over, the second runs from 1 March
    // 08:00 to 31 March 22:00 and so is valid, and the third starts on 1 April.
    const long past = AddMembership("M", COleDateTime(2025, 1, 1, 0, 0, 0), COleDateTime(2025, 12, 31, 23, 59, 0));
    const long current = AddMembership("M", COleDateTime(2026, 3, 1, 8, 0, 0), COleDateTime(2026, 3, 31, 22, 0, 0));
    const long future = AddMembership("M", COleDateTime(2026, 4, 1, 0, 0, 0), COleDateTime(2026, 4, 30, 0, 0, 0));
    CVkPMemberSave saver = Saver();
    CVkPMember row = Person("M");
    std::vector<CString> listed;
    const std::vector<CString> added = {CString::Sprintf("%ld", past), CString::Sprintf("%ld", current),
                                        CString::Sprintf("%ld", future)};
    // One added and deleted since by another user is not listed.
    const long gone = AddMembership("M", COleDateTime(2026, 5, 1, 0, 0, 0), COleDateTime(2026, 5, 31, 0, 0, 0));
    Exec("DELETE FROM " + Q("Memberships") + " WHERE " + Q("Index") + " = " + std::to_string(gone));
    std::vector<CString> withGone = added;
    withGone.push_back(CString::Sprintf("%ld", gone));
    // Works on row, setting its current membership and dates, and fills listed with the indexes
    // that still exist, in the order given. The deleted index is left out without making the call
    // fail. Save then stores what was set.
    ASSERT_TRUE(saver.ApplyAddedMemberships(row, withGone, listed)) << saver.GetLastError();
    EXPECT_EQ(listed, added);
    CVkPMemberSave::Context context;
    context.bEdit = true;
    context.strOldID = "M";
    CVkPMember loaded;
    ASSERT_EQ(saver.Load("M", loaded), 1);
    context.pLoaded = &loaded;
    context.strCallingProgram = "T";
    ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();
    // The future membership was added last but is not valid yet, so the choice falls on the one
    // before it.
    EXPECT_EQ(Column("M", "Contract_Unit"), std::to_string(current));
    CVkPMember back;
    ASSERT_EQ(saver.Load("M", back), 1);
    // The contract dates are kept without a time: a start of 08:00 and an end of 22:00 both read
    // back as midnight.
    EXPECT_EQ(back.GetStartDate().Format("%Y-%m-%d %H:%M"), "2026-03-01 00:00");
    EXPECT_EQ(back.GetEndDate().Format("%Y-%m-%d %H:%M"), "2026-03-31 00:00");

    // Without a current one the member's current membership stays.
    ASSERT_TRUE(saver.ApplyAddedMemberships(row, {CString::Sprintf("%ld", future)}, listed));
    // Puts the future index into the row by hand. The save still keeps the stored current
    // membership, so it does not simply take Contract_Unit from the row it is given.
    row.SetContractUnit(future);
    ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();
    EXPECT_EQ(Column("M", "Contract_Unit"), std::to_string(current));
}

// The facility product's Cancel: the memberships added meanwhile go, and
// only those; a member whose current one went has none. A delete that
// fails leaves every one of them stored, and tells its text once.
TEST_P(VkPMemberSaveTest, CancelDiscardsTheAddedMembershipsOnly) {
    AddRaw("M");
    const long kept = AddMembership("M", COleDateTime(2025, 1, 1, 0, 0, 0), COleDateTime(2025, 12, 31, 23, 59, 0));
    const long current = AddMembership("M", COleDateTime(2026, 3, 1, 8, 0, 0), COleDateTime(2026, 3, 31, 22, 0, 0));
    const long refused = AddMembership("M", COleDateTime(2026, 4, 1, 0, 0, 0), COleDateTime(2026, 4, 30, 0, 0, 0));
    const long later = AddMembership("M", COleDateTime(2026, 5, 1, 0, 0, 0), COleDateTime(2026, 5, 31, 0, 0, 0));
    // Written directly, so that the membership discarded first is the member's current one.
    Exec("UPDATE " + Q("Members") + " SET Contract_Unit = " + std::to_string(current) + " WHERE ID_Number = 'M'");
    const auto index = [](long i) { return CString::Sprintf("%ld", i); };

    CVkPMemberSave saver = Saver();
    ASSERT_TRUE(saver.DiscardAddedMemberships({index(current)})) << saver.GetLastError();
    // Of the four memberships only the named one goes, and the member that pointed at it is set
    // back to 0, since otherwise it would name a missing row.
    EXPECT_EQ(Count("Memberships", "ID_Number = 'M'"), "3");
    EXPECT_EQ(Count("Memberships", Q("Index") + " = " + std::to_string(current)), "0");
    EXPECT_EQ(Column("M", "Contract_Unit"), "0");

    // The trigger fires for one Index only, so a delete of another membership in the same call
    // goes through first and then has to be undone.
    if (IsSQLite())
        Exec("CREATE TRIGGER vk_refuse_discard BEFORE DELETE ON [Memberships] WHEN OLD.[Index] = " +
             std::to_string(refused) + " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    else
        Exec("CREATE TRIGGER vk_refuse_discard BEFORE DELETE ON `Memberships` FOR EACH ROW IF OLD.`Index` = " +
             std::to_string(refused) + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF");
    EXPECT_FALSE(saver.DiscardAddedMemberships({index(refused)}));
    // Kept to compare with the next failure: a call with two indexes must give exactly the same
    // text, neither repeated nor joined with another.
    const CString once = saver.GetLastError();
    EXPECT_NE(once.Find("refused by test"), -1) << once;
    // One transaction: a refused delete keeps the ones before it too.
    EXPECT_FALSE(saver.DiscardAddedMemberships({index(later), index(refused)}));
    // The delete of later had succeeded before refused failed. The count of three below shows that
    // it was rolled back.
    EXPECT_EQ(saver.GetLastError(), once);
    EXPECT_EQ(Count("Memberships", "ID_Number = 'M'"), "3");
    EXPECT_EQ(Count("Memberships", Q("Index") + " IN (" + std::to_string(kept) + ", " + std::to_string(refused) + ", " +
                                       std::to_string(later) + ")"),
              "3");
}

// A new member's save gives it the memberships bought for it while it was
// not stored (which named no one) in its insert's transaction, for every
// product and a person or an organization alike. One that is gone, or
// another member's already, or a refused insert, leaves the member unstored
// and the memberships as they were.
TEST_P(VkPMemberSaveTest, ANewMemberTakesTheMembershipsBoughtForIt) {
    AddRaw("OTHER");
    // Change is SQL run after the memberships are bought and before the save. Refusal is the text
    // the save must report; when it is empty the save has to succeed.
    const struct {
        const char* what;
        const char* code;
        bool organization;
        // Before the save: on the second membership (%M%); an empty refusal
        // saves.
        std::string change;
        std::string refusal;
    } cases[] = {
        {"a person of the facility product", "T", false, "", ""},
        {"a person of the league product", "Q", false, "", ""},
        {"an organization of the class product", "L", true, "", ""},
        {"one deleted meanwhile", "Q", false, "DELETE FROM " + Q("Memberships") + " WHERE " + Q("Index") + " = %M%",
         "The membership %M% was deleted by another user."},
        {"one another member took", "Q", false,
         "UPDATE " + Q("Memberships") + " SET ID_Number = 'OTHER' WHERE " + Q("Index") + " = %M%",
         "The membership %M% was deleted by another user."},
        {"the member's insert refused", "Q", false, "", "refused by test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // OTHER stays because one case hands the second membership to it. The memberships are
        // emptied so that the counts belong to this pass alone.
        Exec("DELETE FROM " + Q("Members") + " WHERE ID_Number <> 'OTHER'");
        Exec("DELETE FROM " + Q("Memberships"));
        // Three memberships of no one, of which the save is told about the last two. This one must
        // stay with no one whatever the result.
        const long kept = AddMembership("", COleDateTime(2026, 1, 1, 0, 0, 0), COleDateTime(2026, 1, 31, 0, 0, 0));
        const long first = AddMembership("", COleDateTime(2026, 3, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 0, 0, 0));
        const long second = AddMembership("", COleDateTime(2026, 4, 1, 0, 0, 0), COleDateTime(2026, 4, 30, 0, 0, 0));
        const auto withIndex = [&](std::string text) {
            // The mark stands for the second membership, so in the refused cases the first is
            // still good and must come back to no one. Only the first mark in a text is replaced;
            // a text without one passes unchanged, such as 'refused by test'.
            if (const size_t at = text.find("%M%"); at != std::string::npos) text.replace(at, 3, std::to_string(second));
            return text;
        };
        if (!c.change.empty()) Exec(withIndex(c.change));
        // The case is recognised by its text, so the two strings have to be changed together.
        const bool insertRefused = std::string(c.what) == "the member's insert refused";
        if (insertRefused) {
            if (IsSQLite())
                Exec("CREATE TRIGGER vk_refuse_member_insert BEFORE INSERT ON [Members] BEGIN SELECT RAISE(ABORT, "
                     "'refused by test'); END");
            else
                Exec("CREATE TRIGGER vk_refuse_member_insert BEFORE INSERT ON `Members` FOR EACH ROW SIGNAL SQLSTATE "
                     "'45000' SET MESSAGE_TEXT = 'refused by test'");
        }
        CVkPMemberSave saver = Saver();
        CVkPMember row = Person("NEW");
        if (c.organization) {
            row.SetOrganization(true);
            row.SetCategory("Clubs");
            // 'Full time' is a sub-category of 'Staff' only; left in place with 'Clubs' it would
            // name a missing row and the save would be refused for that instead.
            row.SetSubCategory("");
        }
        CVkPMemberSave::Context context;
        context.strCallingProgram = c.code;
        context.arrNewMemberships = {CString::Sprintf("%ld", first), CString::Sprintf("%ld", second)};
        const int result = saver.Save(row, context);
        // Dropped as soon as the save has returned, so that no check below can leave the test with
        // the trigger still in place.
        if (insertRefused) Exec("DROP TRIGGER vk_refuse_member_insert");
        const std::string pair =
            Q("Index") + " IN (" + std::to_string(first) + ", " + std::to_string(second) + ")";
        if (c.refusal.empty()) {
            ASSERT_EQ(result, CVkPMemberSave::kOK) << saver.GetLastError();
            EXPECT_EQ(Count("Memberships", "ID_Number = 'NEW' AND " + pair), "2");
        } else {
            EXPECT_EQ(result, CVkPMemberSave::kFailed);
            EXPECT_NE(saver.GetLastError().Find(withIndex(c.refusal).c_str()), -1) << saver.GetLastError();
            EXPECT_EQ(Column("NEW", "Last_Name"), "<none>");
            EXPECT_EQ(Count("Memberships", "ID_Number = 'NEW'"), "0");
            // The first membership must name no one again. Had it been given to NEW outside the
            // insert's transaction, it would now belong to a member that was never stored.
            EXPECT_EQ(Count("Memberships", "ID_Number = '' AND " + Q("Index") + " = " + std::to_string(first)), "1");
        }
        // One bought at another desk is not taken.
        EXPECT_EQ(Count("Memberships", "ID_Number = '' AND " + Q("Index") + " = " + std::to_string(kept)), "1");
    }
}

// Two desks store a new member each at once, on connections of their own:
// the first's save holds its membership uncommitted while the second's
// runs; each member gets its own membership, and only that.
TEST_P(VkPMemberSaveTest, TwoDesksStoringNewMembersAtOnceTakeTheirOwnMemberships) {
    // Both memberships have the same dates and no owner, so only the Index tells them apart. A
    // save that picked its memberships by an empty ID would take the other desk's too.
    const long mine = AddMembership("", COleDateTime(2026, 3, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 0, 0, 0));
    const long theirs = AddMembership("", COleDateTime(2026, 3, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 0, 0, 0));
    CDatabase first, second;
    first.Open(Engine().dsn.c_str());
    second.Open(Engine().dsn.c_str());
    ASSERT_TRUE(first.BeginTrans());
    {
        CVkPMemberships memberships(&first, Engine().databaseType);
        // The membership is given to A1 and left uncommitted. A1 need not be a stored member for
        // this; what matters is the changed row held by the open transaction.
        ASSERT_TRUE(memberships.GiveToMember({mine}, "A1")) << memberships.GetLastError();
    }
    // Done is read while the thread runs and so is atomic. Result and error are plain, and are
    // read only after join.
    std::atomic<bool> done{false};
    int result = -1;
    CString error;
    std::thread save([&] {
        CVkPMemberSave saver(&second, Engine().databaseType, [] { return kSaveNow; });
        CVkPMember row = Person("B1");
        CVkPMemberSave::Context context;
        context.strCallingProgram = "T";
        context.arrNewMemberships = {CString::Sprintf("%ld", theirs)};
        result = saver.Save(row, context);
        error = saver.GetLastError();
        done = true;
    });
    while (IsMariaDB() && !done && !vktest::WaitsForRowLock(Db(), -1)) std::this_thread::yield();
    // On MariaDB the loop above has ended because the save finished or was seen waiting for a row
    // lock; on SQLite it is skipped. The commit has to come before join: a save that waits for
    // this transaction could not finish, and join would wait for it.
    EXPECT_TRUE(first.CommitTrans());
    save.join();
    first.Close();
    second.Close();
    EXPECT_EQ(result, CVkPMemberSave::kOK) << error;
    EXPECT_EQ(Count("Memberships", "ID_Number = 'A1'"), "1");
    EXPECT_EQ(Count("Memberships", "ID_Number = 'B1' AND " + Q("Index") + " = " + std::to_string(theirs)), "1");
}

// Two users at one member: a save over a column another user (or an
// import) changed since the dialog read the row is refused and writes
// nothing, also when it renames the member (the row is found by the ID as
// read); a change of what the dialog does not write passes.
TEST_P(VkPMemberSaveTest, ASaveOverAnotherUsersChangeIsRefused) {
    CVkPMemberSave saver = Saver();
    CVkPMember row = Person("A");
    CVkPMemberSave::Context context;
    context.strCallingProgram = "T";
    ASSERT_EQ(saver.Save(row, context), CVkPMemberSave::kOK) << saver.GetLastError();
    // Newid is the ID the edit saves under, so the second case is a rename and a conflict at once.
    // Refused says whether the changed column is one the save guards.
    const struct {
        const char* what;
        const char* column;
        const char* newID;
        bool refused;
    } cases[] = {
        {"a column it writes", "Job_Title", "A", true},
        {"a column it writes, saved under a new ID", "Emergency_Name", "B", true},
        {"a stamp", "Modified_Date", "A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CVkPMember loaded;
        ASSERT_EQ(saver.Load("A", loaded), 1);
        // Runs after the Load, which makes the row in loaded out of date, as if another user had
        // saved in between. The date column gets NULL because 'Other' is no date.
        Exec("UPDATE " + Q("Members") + " SET " + Q(c.column) + " = " +
             (std::string(c.column) == "Modified_Date" ? std::string("NULL") : std::string("'Other'")) +
             " WHERE ID_Number = 'A'");
        // The edit starts from the row as read and changes only the ID and the last name. The
        // column changed by the other user is one this user never touched, and the save is refused
        // all the same, since it would write the old value back.
        CVkPMember edited = loaded;
        edited.SetIDNumber(c.newID);
        edited.SetLastName("Mine");
        // A copy, so that the shared Context stays without a loaded row for the last check of the
        // test.
        CVkPMemberSave::Context edit = context;
        edit.bEdit = true;
        edit.strOldID = "A";
        edit.pLoaded = &loaded;
        if (c.refused) {
            EXPECT_EQ(saver.Save(edited, edit), CVkPMemberSave::kFailed);
            EXPECT_EQ(saver.GetLastError(), CVkPMembers::kChangedByAnotherUserText);
            EXPECT_EQ(Column("A", c.column), "Other");
            EXPECT_EQ(Column("A", "Last_Name"), "Doe");
            // For the rename this shows that no row was stored under B; for the first case B was
            // never asked for and is missing anyway.
            EXPECT_EQ(Column("B", "Last_Name"), "<none>");
        } else {
            ASSERT_EQ(saver.Save(edited, edit), CVkPMemberSave::kOK) << saver.GetLastError();
            EXPECT_EQ(Column("A", "Last_Name"), "Mine");
        }
    }
    // An edit with no row as read is refused.
    context.bEdit = true;
    context.strOldID = "A";
    // An edit needs the row as read to compare with; without it the save could not notice another
    // user's change, so it is refused with a text of its own.
    EXPECT_EQ(saver.Save(row, context), CVkPMemberSave::kFailed);
    EXPECT_EQ(saver.GetLastError(), CVkPMemberSave::kNotReadText);
}

// A rename beside another user's transaction on MariaDB: the save holds the
// member and waits for its membership, which the other changed; the other
// then sets the member's current membership and waits for the save. The
// database ends the save, the smaller of the two, which runs again from
// the start once the other has committed: the member is stored once, under
// its new ID, with the other's changes kept.
TEST_P(VkPMemberSaveTest, ARenameEndedByADeadlockRunsAgain) {
    if (!IsMariaDB()) GTEST_SKIP() << "MariaDB only";
    AddRaw("OLD");
    const long index = AddMembership("OLD", COleDateTime(2026, 1, 1, 0, 0, 0), COleDateTime(2026, 12, 31, 0, 0, 0));
    // Two connections take part in the deadlock, and the fixture's own Db() stays outside it to
    // watch for the lock wait.
    CDatabase user, other;
    user.Open(Engine().dsn.c_str());
    other.Open(Engine().dsn.c_str());
    CVkPMemberSave saver(&user, Engine().databaseType, [] { return kSaveNow; });
    CVkPMember loaded;
    ASSERT_EQ(saver.Load("OLD", loaded), 1) << saver.GetLastError();
    CVkPMember row = loaded;
    row.SetIDNumber("NEW");
    row.SetLastName("Renamed");
    CVkPMemberSave::Context context;
    context.bEdit = true;
    context.strOldID = "OLD";
    context.pLoaded = &loaded;
    context.strCallingProgram = "T";

    ASSERT_TRUE(other.BeginTrans());
    // More rows than the save's: the database keeps the other.
    std::string filler = "INSERT INTO " + Q("Member Titles") + " (title) VALUES ('Filler')";
    // The first row is in the statement already and the loop adds 399, which makes the 400 counted
    // at the end. InnoDB prefers to roll back the transaction that changed fewer rows, so this
    // weight makes the save the one that ends.
    for (int i = 1; i < 400; ++i) filler += ", ('Filler')";
    // Turns an exception into a test failure. If one left the test while the save's thread is
    // still joinable, the thread's destructor would end the whole program.
    const auto otherExec = [&](const std::string& sql) {
        try {
            other.ExecuteSQL(sql.c_str());
        } catch (CException* e) {
            ADD_FAILURE() << vktest::TakeMessage(e);
        }
    };
    otherExec(filler);
    // Locks the member's membership row before the save starts, so the rename, which has to give
    // that row the new ID, comes to wait for it.
    otherExec("UPDATE " + Q("Memberships") + " SET Paid = 1 WHERE " + Q("Index") + " = " + std::to_string(index));
    std::atomic<bool> done{false};
    int result = -1;
    CString error;
    std::thread save([&] {
        result = saver.Save(row, context);
        error = saver.GetLastError();
        done = true;
    });
    while (!done && !vktest::WaitsForRowLock(Db(), -1)) std::this_thread::yield();
    // Closes the circle: the save holds the member and waits for the membership, and this
    // statement, on the membership's holder, asks for the member. It can return once the database
    // has ended the save's transaction.
    otherExec("UPDATE " + Q("Members") + " SET Contract_Unit = " + std::to_string(index) +
              " WHERE ID_Number = 'OLD'");
    // Releases the rows that the repeated save needs; it must come before join, as the save may be
    // waiting for them.
    EXPECT_TRUE(other.CommitTrans());
    save.join();
    other.Close();
    user.Close();
    EXPECT_EQ(result, CVkPMemberSave::kOK) << error;
    // A single member means that the attempt that was rolled back left no second row beside the
    // renamed one.
    EXPECT_EQ(Count("Members", "1 = 1"), "1");
    EXPECT_EQ(Column("NEW", "Last_Name"), "Renamed");
    // The row was loaded before the other user set Contract_Unit, so the stored value differs from
    // the one read. The save does not count that as a conflict and keeps the other's value.
    EXPECT_EQ(Column("NEW", "Contract_Unit"), std::to_string(index));
    EXPECT_EQ(Count("Memberships", "ID_Number = 'NEW' AND Paid = 1"), "1");
    EXPECT_EQ(Count("Member Titles", "1 = 1"), "400");
}

// The member database's check lists every row that names a missing
// member, head, category, sub-category or current membership, and every
// membership or hold of no one (an empty ID); an empty head, or the
// member's own ID as its head, names nothing.
TEST_P(VkPMemberSaveTest, TheCheckListsEveryRowThatNamesAMissingRow) {
    // The first half has rows whose references all resolve, so the check must be silent: H1 with
    // an empty head, OWN with its own ID as head, and M1 with a head, category, sub-category,
    // membership and hold that exist.
    AddRaw("H1");
    AddRaw("OWN", "OWN");
    AddRaw("M1", "H1", false);
    Exec("UPDATE " + Q("Members") + " SET Category = 'Staff', Sub_Category = 'Full time' WHERE ID_Number = 'M1'");
    const long current = AddMembership("M1", COleDateTime(2026, 3, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 0, 0, 0));
    Exec("UPDATE " + Q("Members") + " SET Contract_Unit = " + std::to_string(current) + " WHERE ID_Number = 'M1'");
    AddHold("M1");
    EXPECT_EQ(Orphans(), std::set<std::string>{});

    AddRaw("M2", "GONE", false);
    // The empty sub-category names nothing and must not be listed, so M2 gives two lines: one for
    // its head and one for its category.
    Exec("UPDATE " + Q("Members") + " SET Category = 'Retired', Sub_Category = '' WHERE ID_Number = 'M2'");
    AddRaw("M3");
    // Both names exist, but 'Full time' belongs to 'Staff'. The check has to look up the pair, and
    // lists only the sub-category as missing.
    Exec("UPDATE " + Q("Members") + " SET Category = 'Clubs', Sub_Category = 'Full time' WHERE ID_Number = 'M3'");
    const long lost = AddMembership("NOBODY", COleDateTime(2026, 3, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 0, 0, 0));
    AddHold("NOBODY");
    // Read before the next AddHold, while the hold just added still has the highest number.
    const long hold = vktest::QueryLong(Db(), "SELECT MAX(Hold_ID) FROM " + Q("Holds"));
    // Rows of no one, and a current membership that is gone.
    const long unowned = AddMembership("", COleDateTime(2026, 4, 1, 0, 0, 0), COleDateTime(2026, 4, 30, 0, 0, 0));
    AddHold("");
    const long unownedHold = vktest::QueryLong(Db(), "SELECT MAX(Hold_ID) FROM " + Q("Holds"));
    // A hundred past the newest Index, so no membership has that number and the value can be told
    // apart in the text.
    Exec("UPDATE " + Q("Members") + " SET Contract_Unit = " + std::to_string(unowned + 100) +
         " WHERE ID_Number = 'M3'");
    // A sub-category whose own category is missing is listed too; it does not make 'Retired' a
    // category, so M2's line stays.
    Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Retired', 'Emeriti')");
    // The sets must be equal, so a missing line fails the test as much as an extra one does.
    EXPECT_EQ(Orphans(), (std::set<std::string>{
                             "Memberships Index " + std::to_string(lost) + ": ID_Number NOBODY names no row of Members",
                             "Holds Hold_ID " + std::to_string(hold) + ": ID_Number NOBODY names no row of Members",
                             "Memberships Index " + std::to_string(unowned) +
                                 ": ID_Number (empty) names no row of Members",
                             "Holds Hold_ID " + std::to_string(unownedHold) +
                                 ": ID_Number (empty) names no row of Members",
                             "Members ID_Number M3: Contract_Unit " + std::to_string(unowned + 100) +
                                 " names no row of Memberships",
                             "Members ID_Number M2: Head_ID_Number GONE names no row of Members",
                             "Members ID_Number M2: Category Retired names no row of Categories",
                             "Members ID_Number M3: Sub_Category Full time names no row of Sub Categories",
                             "Sub Categories Sub_Category Emeriti: Category Retired names no row of Categories",
                         }));
}

// Another program deletes or renames the row a write names while the write
// runs: its change waits uncommitted on a connection of its own, the write
// starts on another, and the change commits once the write waits for its
// lock (MariaDB; on SQLite the write's transaction waits to begin). Each
// write is refused by the name of the row that went, and leaves no row that
// names a missing one.
TEST_P(VkPMemberSaveTest, AWriteNamingARowAnotherUserRemovesIsRefusedByName) {
    const int kind = Engine().databaseType;
    // The writes under test share this connection, while the other user's change gets a new
    // connection in each pass and the fixture's Db() prepares and inspects the tables.
    CDatabase writer;
    writer.Open(Engine().dsn.c_str());
    ASSERT_TRUE(writer.IsOpen());
    const auto clock = [] { return kSaveNow; };
    // A person of the dialog's save: M5 of that category, in the household
    // of head (none when empty).
    const auto savePerson = [&](const char* category, const char* sub, const char* head) {
        // The texts and the head are captured by value because savePerson has returned long before
        // the write runs; the connection is captured by reference and outlives the cases.
        return [=, &writer](CString& error) {
            CVkPMemberSave saver(&writer, kind, clock);
            CVkPMember row = Person("M5");
            row.SetCategory(category);
            row.SetSubCategory(sub);
            CVkPMemberSave::Context context;
            context.strCallingProgram = "B";
            context.strHeadID = head;
            const bool ok = saver.Save(row, context) == CVkPMemberSave::kOK;
            error = saver.GetLastError();
            return ok;
        };
    };
    // The facility product's dialog for M5, a new member whose membership
    // was bought on its contract page before the member is stored.
    std::optional<CVkPMemberSave> facility;
    CVkPMember facilityRow = Person("M5");
    long added = 0;
    // One race: the change is held uncommitted while write runs, and write must return false with
    // exactly the text of refusal. The marks are filled in per pass, since the indexes are known
    // only after the rows are added.
    struct Case {
        const char* name;
        // The other's, held uncommitted; %M% is M5's membership, %C% A1's.
        std::string change;
        std::function<bool(CString&)> write;
        std::string refusal;  // %M% as above
        std::function<void()> before;  // on the writer's connection, before the change
    };
    const std::string members = "DELETE FROM " + Q("Members") + " WHERE ID_Number = ";
    const std::string partTime =
        "DELETE FROM " + Q("Sub Categories") + " WHERE Category = 'Staff' AND Sub_Category = 'Part time'";
    const Case cases[] = {
        {"a membership of a member deleted", members + "'m1'",
         [&](CString& error) {
             CVkPMembershipEditor editor(&writer, kind, "m1", clock);
             CVkPMembershipEntries e;
             e.contract = "Annual";
             e.SetStart(COleDateTime(2026, 4, 1, 0, 0, 0));
             e.SetEnd(COleDateTime(2026, 4, 30, 23, 59, 0));
             const bool ok = editor.Save(e, false) == CVkPMembershipEditor::kSaved;
             error = editor.GetLastError();
             return ok;
         },
         "The member m1 was deleted by another user.", {}},
        {"a hold of a member deleted", members + "'m1'",
         [&](CString& error) {
             CVkPMemberHolds holds(&writer, kind);
             CVkPMemberHold hold;
             hold.SetIDNumber("m1");
             hold.SetAddedBy("T");
             hold.SetActive(true);
             const bool ok = holds.StoreHold(hold, hold);
             error = holds.GetLastError();
             return ok;
         },
         "The member m1 was deleted by another user.", {}},
        {"a new household member under a head renamed",
         "UPDATE " + Q("Members") + " SET ID_Number = 'H9' WHERE ID_Number = 'H1'", savePerson("Staff", "", "H1"),
         "The member H1 was deleted by another user.", {}},
        {"a member joining the household of a head deleted", members + "'H1'",
         [&](CString& error) {
             CVkPMemberPersonInfo info(&writer, kind);
             // Here the member exists already and only its household changes; the head that
             // vanishes is what stops it.
             const bool ok = info.Join("H1", "m1");
             error = info.GetLastError();
             return ok;
         },
         "The member H1 was deleted by another user.", {}},
        {"a member of a category deleted", "DELETE FROM " + Q("Categories") + " WHERE Category = 'Clubs'",
         savePerson("Clubs", "", ""), "The category Clubs was deleted by another user.", {}},
        {"a member of a sub-category deleted", partTime, savePerson("Staff", "Part time", ""),
         "The sub-category Part time was deleted by another user.", {}},
        {"a give-up into a sub-category deleted", partTime,
         [&](CString& error) {
             // The refusal has two parts: the heading of the operation and, after an empty line,
             // the same text about the missing sub-category that the save gives.
             CVkPOrganizationCategory category(&writer, kind);
             const bool ok = category.GiveUp("Club", "Staff", "Part time") == CVkPOrganizationCategory::Result::Done;
             error = category.GetLastError();
             return ok;
         },
         "Category could not be given up.\n\nThe sub-category Part time was deleted by another user.", {}},
        {"a new member of the facility product whose membership was deleted",
         "DELETE FROM " + Q("Memberships") + " WHERE " + Q("Index") + " = %M%",
         [&](CString& error) {
             // The Context lists no new memberships. The save knows of this one through
             // ApplyAddedMemberships, called earlier on the same saver and row, which is why both
             // are kept outside the case.
             CVkPMemberSave::Context context;
             context.strCallingProgram = "T";
             const bool ok = facility->Save(facilityRow, context) == CVkPMemberSave::kOK;
             error = facility->GetLastError();
             return ok;
         },
         "The membership %M% was deleted by another user.",
         [&] {
             // A new saver for the pass, told of the membership while it still exists. The
             // assertions in here leave only this function, not the test.
             facility.emplace(&writer, kind, clock);
             std::vector<CString> listed;
             ASSERT_TRUE(facility->ApplyAddedMemberships(facilityRow, {CString::Sprintf("%ld", added)}, listed))
                 << facility->GetLastError();
             ASSERT_EQ(listed.size(), 1u);
         }},
        // The member's current membership, which the entry check sets, is
        // one that is still there (the write's text: the member's
        // Contract_Unit as it leaves it).
        {"the entry check of a member whose current membership is deleted",
         "DELETE FROM " + Q("Memberships") + " WHERE " + Q("Index") + " = %C%",
         [&](CString& error) {
             CVkPMemberServices services(&writer, kind, clock);
             services.IsMemberEligible("A1", "T", "", true, "");
             // This write has no refusal text, so the member's Contract_Unit is put in its place:
             // 0 means that the deleted membership was not made current. False is returned because
             // the loop expects each write to be refused.
             error = CString::Sprintf("Contract_Unit %ld",
                                      vktest::QueryLong(writer, "SELECT Contract_Unit FROM " + Q("Members") +
                                                                    " WHERE ID_Number = 'A1'"));
             return false;
         },
         "Contract_Unit 0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from the same rows, because the change of the pass before was committed
        // and stays in the tables.
        for (const char* table : {"Members", "Memberships", "Holds", "Categories", "Sub Categories"})
            Exec("DELETE FROM " + Q(table));
        for (const char* category : {"Staff", "Clubs", "Club"})
            Exec("INSERT INTO " + Q("Categories") + " (Category) VALUES ('" + category + "')");
        for (const char* sub : {"Full time", "Part time"})
            Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Staff', '" + sub + "')");
        for (const char* id : {"H1", "m1"}) AddRaw(id);
        // Runs while only H1 and m1 are stored, so A1, added next, gets 'Club' alone and is the
        // member affected when that category is given up.
        Exec("UPDATE " + Q("Members") + " SET Category = 'Staff'");
        AddRaw("A1");
        Exec("UPDATE " + Q("Members") + " SET Category = 'Club' WHERE ID_Number = 'A1'");
        // M5 is not stored at this point, so its membership already names a missing member. That
        // is why the orphans are compared with a list taken beforehand.
        added = AddMembership("M5", COleDateTime(2026, 3, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 23, 59, 0));
        const long current =
            AddMembership("A1", COleDateTime(2026, 3, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 23, 59, 0));
        const auto withIndex = [&](std::string text) {
            // Both marks are three characters long, which the replace below counts on. A text
            // without a mark is returned as it is.
            for (const auto& [mark, index] : {std::pair{"%M%", added}, std::pair{"%C%", current}})
                if (const size_t at = text.find(mark); at != std::string::npos)
                    text.replace(at, 3, std::to_string(index));
            return text;
        };
        const std::set<std::string> before = Orphans();
        // Has to run before the other transaction begins, while the membership is still there to
        // be read.
        if (c.before) c.before();
        CDatabase other;
        other.Open(Engine().dsn.c_str());
        ASSERT_TRUE(other.BeginTrans());
        // From here the other user's change is made but not committed; the write starts against
        // the old rows and learns of the change only after the commit.
        other.ExecuteSQL(withIndex(c.change).c_str());
        std::atomic<bool> done{false};
        // Starts as true, so a write that never set it would fail the check below.
        bool ok = true;
        CString error;
        std::thread write([&] {
            ok = c.write(error);
            done = true;
        });
        while (IsMariaDB() && !done && !vktest::WaitsForRowLock(Db(), -1)) std::this_thread::yield();
        // The write was seen waiting for a row lock on MariaDB, or has finished; on SQLite there
        // is no such wait to look for. Committing before join lets a waiting write go on and find
        // the row gone.
        EXPECT_TRUE(other.CommitTrans());
        write.join();
        other.Close();
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.str(), withIndex(c.refusal));
        // Only orphans that were not there before count. One that the change itself removed, such
        // as the line of M5's deleted membership, is no failure.
        for (const std::string& orphan : Orphans()) EXPECT_EQ(before.count(orphan), 1u) << orphan;
    }
    writer.Close();
}

// The bodies above are parameterised and run only when the fixture is instantiated, once for each
// engine it is given.
VK_INSTANTIATE_DB_TEST(VkPMemberSaveTest);

}  // namespace
