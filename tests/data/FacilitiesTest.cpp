/*
 * Drives the facilities table class through its whole cycle against a real database. One
 * CFacilities object is both the access to the table and the holder of the rows its last select
 * loaded, so the tests select first, check the count and then read GetAt(0). Refusals come back as
 * -1 or false, and GetLastError then holds either validation lines or the database's own text. The
 * tests also pin down which of the two a caller gets, and that a refused call leaves the stored
 * rows alone.
 */
#include <gtest/gtest.h>

#include "data/Facilities.h"
#include "tests/common/TableTest.h"
#include "util/VkUFunctions.h"

namespace {

class FacilitiesTest : public vktest::TableTest {
protected:
    // The id stays at its default of -1, so the result is a row to add; Update refuses it until an
    // id is set.
    CFacility Make(const char* name, const char* abbreviation, const char* addedBy = "Q") {
        CFacility f;
        f.SetFacilityName(name);
        f.SetFacilityAbbreviation(abbreviation);
        f.SetAddedBy(addedBy);
        return f;
    }
    // Takes the row by value so that a temporary can be passed, although Add wants a pointer.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
    // failure the test goes on with the bad id.
    long AddOrFail(CFacilities& t, CFacility f) {
        const long id = t.Add(&f);
        EXPECT_GT(id, 0) << t.GetLastError();
        return id;
    }
};

TEST_P(FacilitiesTest, AddSelectUpdateDelete) {
    CFacilities t;
    CFacility gym = Make("Rec Center", "RC");
    gym.SetPool(true);
    gym.SetNumberOfLanes(8);
    gym.SetSupervisorEmail("pool@campus.example");
    const long id = t.Add(&gym);
    ASSERT_GT(id, 0) << t.GetLastError();
    EXPECT_EQ(gym.GetID(), -1);  // the new id is returned, not stored in the row
    // Add loads nothing into the object, so the row read next can only come from the database.
    EXPECT_EQ(t.GetSize(), 0);

    ASSERT_EQ(t.GetFacilityByID(id, "", ""), 1);
    CFacility stored = *t.GetAt(0);
    EXPECT_EQ(stored.GetID(), id);
    EXPECT_EQ(stored.GetFacilityName(), "Rec Center");
    EXPECT_TRUE(stored.GetPool());
    EXPECT_EQ(stored.GetNumberOfLanes(), 8);
    // Make never sets this field, so its default of -1 has been written and read back.
    EXPECT_EQ(stored.GetTimeFrameRange(), -1);
    EXPECT_EQ(stored.GetSupervisorEmail(), "pool@campus.example");

    stored.SetFacilityName("Recreation Center");
    ASSERT_TRUE(t.Update(&stored)) << t.GetLastError();
    ASSERT_EQ(t.Select("facility_name, added_by", "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetFacilityName(), "Recreation Center");
    EXPECT_EQ(t.GetAt(0)->GetID(), -1);  // not requested: keeps its default
    // Eight lanes were stored, so the 0 is the default of a column that was not selected.
    EXPECT_EQ(t.GetAt(0)->GetNumberOfLanes(), 0);

    // A child row written directly in SQL. Deleting the facility has to remove it too, and the
    // count below covers the whole table, so it must be the only playing area there.
    Exec("INSERT INTO " + Q("playing_areas") + " (" + Q("facility_id") + ", " + Q("playing_area_name") + ", " + Q("added_by") +
         ") VALUES (" + std::to_string(id) + ", 'Court 1', 'T')");
    ASSERT_TRUE(t.Delete(id)) << t.GetLastError();
    EXPECT_EQ(t.Select("", "", ""), 0);
    CDynamicRecordset rs(&Db());
    // The 0 means that Open succeeded. It is no row count, since COUNT(*) gives one row even for
    // an empty table.
    ASSERT_EQ(rs.Open(("SELECT COUNT(*) AS n FROM " + Q("playing_areas")).c_str()), 0);
    EXPECT_EQ(rs.GetValueAsString("n"), "0");
}

TEST_P(FacilitiesTest, ValidationAndUniquenessMessages) {
    CFacilities t;
    CFacility empty = Make("", "");
    EXPECT_EQ(t.Add(&empty), -1);
    EXPECT_EQ(t.GetLastError(), "Enter a facility name.\r\nEnter a facility abbreviation.\r\n");

    const long first = AddOrFail(t, Make("Field House", "FH"));
    AddOrFail(t, Make("Aquatics", "AQ"));
    // A clash in one of the two fields is enough: "XX" is new, yet the name alone gets the row
    // refused.
    CFacility sameName = Make("Field House", "XX");
    EXPECT_EQ(t.Add(&sameName), -1);
    EXPECT_EQ(t.GetLastError(), "Facility name and abbreviation must be unique.\r\n");
    CFacility sameAbbreviationOtherCase = Make("Other", "fh");
    EXPECT_EQ(t.Add(&sameAbbreviationOtherCase), -1);  // names compare without regard to case

    ASSERT_EQ(t.GetFacilityByID(first, "", ""), 1);
    CFacility row = *t.GetAt(0);
    EXPECT_TRUE(t.Update(&row)) << t.GetLastError();  // its own name is no conflict
    // "AQ" belongs to the Aquatics row. The check leaves out the row being updated, not the other
    // rows.
    row.SetFacilityAbbreviation("AQ");
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Facility name and abbreviation must be unique.\r\n");

    // Name and abbreviation are filled in and unused, which leaves the id as the one thing to
    // complain about.
    CFacility unsaved = Make("New", "NW");
    for (long id : {0L, -1L}) {
        unsaved.SetID(id);
        EXPECT_FALSE(t.Update(&unsaved));
        EXPECT_EQ(t.GetLastError(), "Invalid facility id.\r\n");
    }
    EXPECT_FALSE(t.Delete(0));
    EXPECT_EQ(t.GetLastError(), "No facility to delete.");
    // Still the two rows added above: the refused adds and the refused delete changed nothing.
    EXPECT_EQ(t.Select("", "", ""), 2);
}

TEST_P(FacilitiesTest, TextIsStoredAsTyped) {
    CFacilities t;
    // Each name holds something that could be altered on the way into SQL: a quote, a backslash,
    // the |s| and |e| marks that filters put around column names, and UTF-8 bytes. The space after
    // \xa9 also ends the hex escape.
    const char* names[] = {"O'Neil Gym", "Back\\slash Hall", "Marker |s|x|e| Field", "Caf\xc3\xa9 Courts"};
    int n = 0;
    for (const char* name : names) {
        // The counter gives A0 to A3, so the uniqueness check does not refuse a row.
        const long id = AddOrFail(t, Make(name, CString::Sprintf("A%d", n++)));
        ASSERT_EQ(t.GetFacilityByID(id, "facility_name", ""), 1);
        EXPECT_EQ(t.GetAt(0)->GetFacilityName(), name);
    }
    // A typed name in a filter finds its row.
    ASSERT_EQ(t.Select("id", CString::Sprintf("|s|facility_name|e| = '%s'", CVkUFunctions::MakeSQLSafe("O'Neil Gym")), ""), 1);
}

TEST_P(FacilitiesTest, RejectedStatementIsAFailureNotAnEmptyResult) {
    CFacilities t;
    AddOrFail(t, Make("Track", "TR"));
    EXPECT_EQ(t.Select("id", "|s|no_such_column|e| = 1", ""), -1);
    EXPECT_FALSE(t.GetLastError().IsEmpty());
    EXPECT_EQ(t.GetSize(), 0);
    EXPECT_GE(m_notices.Count(), 1u);  // the recordset still says so

    // When the uniqueness test cannot run, Add and Update refuse with the
    // database's text (never "... must be unique.", which would hide it);
    // validation lines stay.
    struct CFacilitiesOnMissingTable : CFacilities {
        // Sends this object's statements to a table that does not exist, which makes the
        // uniqueness query itself fail.
        const char* TableName() const override { return "no_such_table"; }
    } missing;
    CFacility f = Make("Pool", "PL");
    EXPECT_EQ(missing.Add(&f), -1);
    EXPECT_EQ(missing.GetLastError().Find("must be unique"), -1) << missing.GetLastError();
    EXPECT_NE(missing.GetLastError().Find("no_such_table"), -1) << missing.GetLastError();
    CFacility unnamed = Make("", "PL");
    // A positive id gets past the id check, so Update reaches the query that fails.
    unnamed.SetID(4);
    EXPECT_FALSE(missing.Update(&unnamed));
    // Position 0 means that the validation line comes first, with the database's text after it.
    EXPECT_EQ(missing.GetLastError().Find("Enter a facility name.\r\n"), 0) << missing.GetLastError();
    EXPECT_EQ(missing.GetLastError().Find("must be unique"), -1) << missing.GetLastError();
    EXPECT_NE(missing.GetLastError().Find("no_such_table"), -1) << missing.GetLastError();
}

VK_INSTANTIATE_DB_TEST(FacilitiesTest);

}  // namespace
