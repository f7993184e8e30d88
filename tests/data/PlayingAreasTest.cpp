/*
 * Exercises the playing areas table against a database: storing and updating rows, looking them
 * up, refusing duplicate or incomplete ones, and deleting. A test first stores a facility, because
 * areas refer to one by id, then builds areas in memory and adds them through CPlayingAreas. That
 * object holds both the rows its last query loaded and the last error text, so what a check sees
 * depends on the call made just before it. The exact row counts expected also require each test to
 * start with no stored areas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Facilities.h"
#include "data/PlayingAreas.h"
#include "tests/common/TableTest.h"

namespace {

class PlayingAreasTest : public vktest::TableTest {
protected:
    // Returns the new facility's id for use in Make. The check is an EXPECT because gtest's fatal
    // ASSERT macros can't be used in a function that returns a value, so a failed insert is
    // reported but the test carries on with the bad id.
    long AddFacility(const char* name, const char* abbreviation) {
        CFacilities facilities;
        CFacility f;
        f.SetFacilityName(name);
        f.SetFacilityAbbreviation(abbreviation);
        f.SetAddedBy("Q");
        const long id = facilities.Add(&f);
        EXPECT_GT(id, 0) << facilities.GetLastError();
        return id;
    }
    // Builds an area in memory without storing it. The sub-area flag and parent are left at the
    // defaults of CPlayingArea, which a test for sub-areas has to override.
    static CPlayingArea Make(long facilityID, const char* name, const char* abbreviation, const char* addedBy = "Q") {
        CPlayingArea a;
        a.SetFacilityID(facilityID);
        a.SetPlayingAreaName(name);
        a.SetAreaAbbreviation(abbreviation);
        a.SetAddedBy(addedBy);
        return a;
    }
    // Takes the area by value, so Add works on a copy and the caller's object can't be changed.
    // Tests that expect a refusal call Add directly instead.
    long AddOrFail(CPlayingAreas& t, CPlayingArea a) {
        const long id = t.Add(&a);
        EXPECT_GT(id, 0) << t.GetLastError();
        return id;
    }
    // Counts through its own CPlayingAreas, so the rows loaded in the test's object stay as they
    // are.
    int CountAreas() {
        CPlayingAreas t;
        return t.Select("id", "", "");
    }
};

TEST_P(PlayingAreasTest, EveryColumnRoundTrips) {
    const long gym = AddFacility("North Gym", "NG");
    CPlayingAreas t;
    const long parent = AddOrFail(t, Make(gym, "Court 1", "C1"));
    // The apostrophe in the name checks that text containing a quote survives the trip into SQL
    // and back.
    CPlayingArea half = Make(gym, "O'Hara Half-Court", "C1A", "T");
    half.SetAllowConsecutive(true);
    half.SetCheckIn(true);
    half.SetAlarm(true);
    half.SetSubArea(true);
    half.SetParentID(parent);
    const long id = t.Add(&half);
    ASSERT_GT(id, 0) << t.GetLastError();
    // Add reports the new id through its return value alone: the object keeps -1, and the row
    // isn't loaded into t.
    EXPECT_EQ(half.GetID(), -1);
    EXPECT_EQ(t.GetSize(), 0);

    ASSERT_EQ(t.GetPlayingAreaByID(id, "", ""), 1);
    // A copy, because the later query through t replaces the rows GetAt points into.
    CPlayingArea stored = *t.GetAt(0);
    EXPECT_EQ(stored.GetID(), id);
    EXPECT_EQ(stored.GetFacilityID(), gym);
    EXPECT_EQ(stored.GetPlayingAreaName(), "O'Hara Half-Court");
    EXPECT_EQ(stored.GetAreaAbbreviation(), "C1A");
    EXPECT_TRUE(stored.GetAllowConsecutive());
    EXPECT_FALSE(stored.GetAllowMultiple());
    EXPECT_FALSE(stored.GetApproval());
    EXPECT_TRUE(stored.GetCheckIn());
    EXPECT_TRUE(stored.GetAlarm());
    EXPECT_EQ(stored.GetAddedBy(), "T");
    EXPECT_TRUE(stored.GetSubArea());
    EXPECT_EQ(stored.GetParentID(), parent);

    // One flag goes from false to true and another from true to false, so an update that could
    // write just one of the two values would fail. The parent is left alone and must survive.
    stored.SetAllowMultiple(true);
    stored.SetAlarm(false);
    stored.SetPlayingAreaName("Half Court");
    ASSERT_TRUE(t.Update(&stored)) << t.GetLastError();
    ASSERT_EQ(t.GetPlayingAreaByID(id, "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetPlayingAreaName(), "Half Court");
    EXPECT_TRUE(t.GetAt(0)->GetAllowMultiple());
    EXPECT_FALSE(t.GetAt(0)->GetAlarm());
    EXPECT_EQ(t.GetAt(0)->GetParentID(), parent);
}

TEST_P(PlayingAreasTest, LookUps) {
    const long north = AddFacility("North Gym", "NG");
    const long south = AddFacility("South Fields", "SF");
    CPlayingAreas t;
    const long court = AddOrFail(t, Make(north, "Court 1", "C1"));
    AddOrFail(t, Make(north, "Court 2", "C2"));
    AddOrFail(t, Make(south, "Field A", "FA"));
    // Facility id -1 matches no facility. This row therefore has no display name and must be
    // absent from the full list below, which gives three entries for four stored areas.
    const long orphan = AddOrFail(t, Make(-1, "Loose Lot", "LL"));

    // Names descending, so Court 2 comes before Court 1; the two rows loaded here are the ones the
    // size check after the display name relies on.
    EXPECT_EQ(t.GetPlayingAreasByFacilityID(north, "playing_area_name", "|s|playing_area_name|e| DESC"), 2);
    EXPECT_EQ(t.GetAt(0)->GetPlayingAreaName(), "Court 2");
    EXPECT_EQ(t.GetAt(1)->GetPlayingAreaName(), "Court 1");

    // The display name reads on its own and leaves the loaded rows alone.
    EXPECT_EQ(t.GetPlayingAreaDisplayName(court), "North Gym :: Court 1");
    EXPECT_EQ(t.GetSize(), 2);
    EXPECT_EQ(t.GetPlayingAreaDisplayName(999999), "");
    EXPECT_EQ(t.GetPlayingAreaDisplayName(orphan), "");  // no facility to name

    EXPECT_EQ(t.GetAreaAbbreviation(court), "C1");
    EXPECT_EQ(t.GetAreaAbbreviation(999999), "");
    // Unlike the display name, the abbreviation lookup goes through the loaded rows: after an
    // unknown id the two earlier rows are gone.
    EXPECT_EQ(t.GetSize(), 0);

    // Every area of a facility, by facility and area name, with its id.
    std::vector<CPlayingAreas::DisplayName> names;
    ASSERT_TRUE(t.ListPlayingAreaDisplayNames(names)) << t.GetLastError();
    std::vector<std::string> texts;
    for (const auto& n : names) texts.push_back(n.text.str());
    EXPECT_EQ(texts,
              (std::vector<std::string>{"North Gym :: Court 1", "North Gym :: Court 2", "South Fields :: Field A"}));
    EXPECT_EQ(names[0].id, court);
    EXPECT_EQ(names[0].abbreviation, CString("C1"));
}

TEST_P(PlayingAreasTest, NamesAreUniqueWithinTheirFacility) {
    const long north = AddFacility("North Gym", "NG");
    const long south = AddFacility("South Fields", "SF");
    CPlayingAreas t;
    const long court1 = AddOrFail(t, Make(north, "Court 1", "C1"));
    AddOrFail(t, Make(north, "Court 2", "C2"));
    AddOrFail(t, Make(south, "Court 1", "C1"));  // another facility may use the same names

    const char* const kNotUnique = "Playing area name and abbreviation must be unique.\r\n";
    // One clash is enough for a refusal: the same name, the same name in another case, or a taken
    // abbreviation under a free name. X1 is unused, so the first two cases fail on the name alone.
    struct Case {
        const char* name;
        const char* abbreviation;
    } refused[] = {{"Court 1", "X1"}, {"court 1", "X1"}, {"Other", "C2"}};
    for (const Case& c : refused) {
        CPlayingArea a = Make(north, c.name, c.abbreviation);
        EXPECT_EQ(t.Add(&a), -1) << c.name << " / " << c.abbreviation;
        EXPECT_EQ(t.GetLastError(), kNotUnique);
    }

    ASSERT_EQ(t.GetPlayingAreaByID(court1, "", ""), 1);
    CPlayingArea row = *t.GetAt(0);
    EXPECT_TRUE(t.Update(&row)) << t.GetLastError();  // its own names are no conflict
    row.SetAreaAbbreviation("C2");
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), kNotUnique);
    // Reads the row again to show that the refused update left the stored C1 in place; the count
    // of 3 shows the same for the refused adds.
    EXPECT_EQ(t.GetAreaAbbreviation(court1), "C1");
    EXPECT_EQ(CountAreas(), 3);
}

TEST_P(PlayingAreasTest, ValidationMessages) {
    const long gym = AddFacility("North Gym", "NG");
    CPlayingAreas t;
    // Messages accumulate in a fixed order: name, abbreviation, parent. A parent is demanded only
    // of a sub-area, and both 0 and -1 count as none, so "Court" with parent -1 passes when
    // subArea is false and fails when it is true.
    struct Case {
        const char* name;
        const char* abbreviation;
        bool subArea;
        long parentID;
        const char* expected;
    } cases[] = {
        {"", "", false, -1, "Enter a playing area name.\r\nEnter a playing area abbreviation.\r\n"},
        {"", "", true, 0, "Enter a playing area name.\r\nEnter a playing area abbreviation.\r\nSelect a parent playing area.\r\n"},
        {"Court", "C", true, -1, "Select a parent playing area.\r\n"},
        {"Court", "C", false, -1, ""},
    };
    for (const Case& c : cases) {
        CPlayingArea a = Make(gym, c.name, c.abbreviation);
        a.SetSubArea(c.subArea);
        a.SetParentID(c.parentID);
        EXPECT_EQ(a.Validate(), c.expected) << c.name << " " << c.subArea << " " << c.parentID;
    }
    CPlayingArea noParent = Make(gym, "Court", "C");
    noParent.SetSubArea(true);
    // Add applies the same validation and returns -1, with the text kept as the last error.
    EXPECT_EQ(t.Add(&noParent), -1);
    EXPECT_EQ(t.GetLastError(), "Select a parent playing area.\r\n");

    // The names are valid here, so the id alone causes the refusal.
    CPlayingArea unsaved = Make(gym, "Court", "C");
    for (long id : {0L, -1L}) {
        unsaved.SetID(id);
        EXPECT_FALSE(t.Update(&unsaved));
        EXPECT_EQ(t.GetLastError(), "Invalid playing areas id.\r\n");
    }
    EXPECT_FALSE(t.Delete(0));
    EXPECT_EQ(t.GetLastError(), "No playing areas to delete.");
    EXPECT_EQ(CountAreas(), 0);
}

TEST_P(PlayingAreasTest, DeletingOnlyThisProductsAreas) {
    const long gym = AddFacility("North Gym", "NG");
    CPlayingAreas t;
    const long ours = AddOrFail(t, Make(gym, "Court 1", "C1"));
    const long theirs = AddOrFail(t, Make(gym, "Court 2", "C2", "T"));
    CPlayingArea sub = Make(gym, "Court 1 East", "C1E");
    sub.SetSubArea(true);
    sub.SetParentID(ours);
    const long subID = AddOrFail(t, sub);

    // An area marked "T", an id that doesn't exist and id 0 all get the same message, so the error
    // doesn't tell a caller which case occurred.
    for (long id : {theirs, 999999L, 0L}) {
        EXPECT_FALSE(t.DeletePlayingAreaAddedByQB(id)) << id;
        EXPECT_EQ(t.GetLastError(), "Can not delete a playing area not added by Quorbell.");
    }
    EXPECT_EQ(CountAreas(), 3);

    // Succeeds because Make marked this area "Q" by default. The sub-area pointing to it doesn't
    // block the deletion.
    ASSERT_TRUE(t.DeletePlayingAreaAddedByQB(ours)) << t.GetLastError();
    EXPECT_EQ(t.GetPlayingAreaByID(ours, "", ""), 0);
    // The sub-area stays as it was, naming the deleted parent.
    ASSERT_EQ(t.GetPlayingAreaByID(subID, "", ""), 1);
    EXPECT_TRUE(t.GetAt(0)->GetSubArea());
    EXPECT_EQ(t.GetAt(0)->GetParentID(), ours);
    EXPECT_EQ(CountAreas(), 2);
}

// TEST_P merely defines the tests; they run once the suite is instantiated with parameters.
VK_INSTANTIATE_DB_TEST(PlayingAreasTest);

}  // namespace
