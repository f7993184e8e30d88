// The facility and playing-area dialogs' work without their windows, on
// the tiny sample campus: what they read, what they refuse with which
// lines, what a save writes and what it leaves alone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "desktop/core/FacilityEditor.h"
#include "data/Facilities.h"
#include "desktop/core/PlayingAreaEditor.h"
#include "data/PlayingAreas.h"
#include "tests/common/TinyCampusFixture.h"

namespace {

using Area = CPlayingAreaEditor::Values;
using Place = CFacilityEditor::Values;

// The helpers read and write the tables directly, not through the editors, so a test sees what a
// save really stored and can set up states that the editors refuse to write.
class FacilityEditorsTest : public vktest::TinyCampusTest {
protected:
    // Expects exactly one facility of that name. Otherwise the test is marked as failed and, with
    // no row at all, -1 comes back, so the caller goes on without touching an empty table.
    long FacilityID(const char* name) {
        CFacilities table(&Db());
        EXPECT_EQ(table.Select("id", CString::Sprintf("|s|facility_name|e| = '%s'", name), ""), 1) << name;
        return table.GetSize() ? table.GetAt(0)->GetID() : -1;
    }
    // Returns a copy, because the row belongs to the local table object, which ends with this
    // call. A missing row fails the expectation and gives a default CFacility.
    CFacility Facility(long id) {
        CFacilities table(&Db());
        EXPECT_EQ(table.GetFacilityByID(id, "", ""), 1);
        return table.GetSize() ? *table.GetAt(0) : CFacility();
    }
    // The facility is part of the filter because an area name is unique only within its facility:
    // both facilities may hold a "Court 1".
    long AreaID(long facilityID, const char* name) {
        CPlayingAreas table(&Db());
        EXPECT_EQ(table.Select("id",
                               CString::Sprintf("|s|facility_id|e| = %ld AND |s|playing_area_name|e| = '%s'",
                                                facilityID, name),
                               ""),
                  1)
            << name;
        return table.GetSize() ? table.GetAt(0)->GetID() : -1;
    }
    // Reads the row anew on each call, so a test that saved must call it again to see the new
    // values; a CPlayingArea fetched earlier stays as it was.
    CPlayingArea StoredArea(long id) {
        CPlayingAreas table(&Db());
        EXPECT_EQ(table.GetPlayingAreaByID(id, "", ""), 1);
        return table.GetSize() ? *table.GetAt(0) : CPlayingArea();
    }
    // Every column of a table as one text per row, to show nothing changed.
    std::vector<std::string> Snapshot(const char* table) {
        std::vector<std::string> rows;
        // Any name other than "facilities" reads the playing areas.
        if (std::string(table) == "facilities") {
            CFacilities t(&Db());
            // The order by id makes two snapshots comparable: without it the engine could return
            // the same rows in another order and a plain comparison would fail.
            for (int i = 0, n = t.Select("", "", "|s|id|e|"); i < n; ++i) {
                const CFacility* f = t.GetAt(i);
                rows.push_back(CString::Sprintf("%ld|%s|%s|%d|%d|%s|%s|%d|%s", f->GetID(), f->GetFacilityName(),
                                                f->GetFacilityAbbreviation(), f->GetPool(), f->GetNumberOfLanes(),
                                                f->GetSupervisorName(), f->GetCity(), f->GetTimeFrameRange(),
                                                f->GetAddedBy())
                                   .str());
            }
        } else {
            CPlayingAreas t(&Db());
            for (int i = 0, n = t.Select("", "", "|s|id|e|"); i < n; ++i) {
                const CPlayingArea* a = t.GetAt(i);
                // The five flags are written as one run of digits: consecutive, multiple,
                // approval, check-in and alarm. An area with only the first two set reads "11000".
                // A flag added here has to keep its place in this run and in the arguments.
                rows.push_back(CString::Sprintf("%ld|%ld|%s|%s|%d%d%d%d%d|%s|%d|%ld", a->GetID(), a->GetFacilityID(),
                                                a->GetPlayingAreaName(), a->GetAreaAbbreviation(),
                                                a->GetAllowConsecutive(), a->GetAllowMultiple(), a->GetApproval(),
                                                a->GetCheckIn(), a->GetAlarm(), a->GetAddedBy(), a->GetSubArea(),
                                                a->GetParentID())
                                   .str());
            }
        }
        return rows;
    }
    // The value goes into the statement as it is given, so a number is passed bare and a text must
    // bring its own SQL quotes, as in "'L'".
    void SetColumn(const char* table, const char* column, const std::string& value, long id) {
        Exec("UPDATE " + Q(table) + " SET " + Q(column) + " = " + value + " WHERE " + Q("id") + " = " +
             std::to_string(id));
    }
    // Makes child a sub-area of parent, straight in the database.
    void MakeSubArea(long child, long parent) {
        // Both columns are needed for a link. With sub_area clear the editor ignores parent_id,
        // which the test of the offered parents relies on.
        SetColumn("playing_areas", "sub_area", "1", child);
        SetColumn("playing_areas", "parent_id", std::to_string(parent), child);
    }
    // A set makes the comparison independent of the order, but it also swallows duplicates; a test
    // that cares about either checks the vector itself.
    static std::set<long> Ids(const std::vector<CPlayingAreaEditor::Parent>& parents) {
        std::set<long> ids;
        for (const auto& p : parents) ids.insert(p.id);
        return ids;
    }
};

// ---- facilities

TEST_P(FacilityEditorsTest, AFacilityIsRefusedWithTheTablesLinesAndNothingIsWritten) {
    const long rec = FacilityID("Recreation Center");
    struct Case {
        long mode, id;
        Place values;
        const char* lines;
    };
    // The constructor repeats the character: 101 times "n" is one more than the 100 characters
    // allowed.
    const CString longName('n', 101);
    // Mode 0 adds and takes -1 as its id, mode 1 edits the facility with the given id. A clash of
    // either the name or the abbreviation is enough, and case does not count: "nf" clashes
    // although "New Hall" is free. Members left out of the braces keep their defaults.
    const Case cases[] = {
        {0, -1, {"", "NEW"}, "Enter a facility name.\r\n"},
        {0, -1, {"New Hall", ""}, "Enter a facility abbreviation.\r\n"},
        {0, -1, {"", ""}, "Enter a facility name.\r\nEnter a facility abbreviation.\r\n"},
        {0, -1, {"Recreation Center", "NEW"}, "Facility name and abbreviation must be unique.\r\n"},
        {0, -1, {"recreation center", "NEW"}, "Facility name and abbreviation must be unique.\r\n"},
        {0, -1, {"New Hall", "nf"}, "Facility name and abbreviation must be unique.\r\n"},
        {1, rec, {"North Fields", "REC"}, "Facility name and abbreviation must be unique.\r\n"},
        {1, 999999, {"New Hall", "NEW"}, "Invalid facility id.\r\n"},
        {0, -1, {longName, "NEW"}, "Facility Name is too long (at most 100 characters).\r\n"},
    };
    const auto before = Snapshot("facilities");
    for (const Case& c : cases) {
        // A value that no save would produce here: finding it unchanged afterwards shows that a
        // refused save does not touch the id it was given.
        long saved = 12345;
        CString error;
        EXPECT_FALSE(CFacilityEditor(c.mode, c.id).Save(c.values, saved, error)) << c.values.name;
        EXPECT_EQ(error, c.lines) << c.values.name;
        EXPECT_EQ(saved, 12345);
    }
    EXPECT_EQ(Snapshot("facilities"), before);
}

TEST_P(FacilityEditorsTest, ANewFacilityIsStampedAndAnEditKeepsWhatTheDialogDoesNotShow) {
    long id = -1;
    CString error;
    ASSERT_TRUE(CFacilityEditor(0, -1).Save({"Field House", "FH"}, id, error)) << error;
    CFacility added = Facility(id);
    EXPECT_EQ(added.GetFacilityName(), "Field House");
    EXPECT_EQ(added.GetFacilityAbbreviation(), "FH");
    EXPECT_EQ(added.GetAddedBy(), "Q");
    EXPECT_FALSE(added.GetPool());
    EXPECT_EQ(added.GetSupervisorName(), "");

    // The pool (with its lanes, not shown) and the facility's other columns.
    const long pool = FacilityID("Aquatic Center");
    // Written straight to the database so that the stored row holds values other than a new
    // facility's; a save that rebuilt the row from the dialog alone would lose them.
    SetColumn("facilities", "number_of_lanes", "8", pool);
    SetColumn("facilities", "supervisor_name", "'Pat Doyle'", pool);
    SetColumn("facilities", "time_frame_range", "3", pool);
    CFacilityEditor editor(1, pool);
    Place values;
    CString message;
    // The load must come before the save, because Save is handed the whole set of values. The 8
    // lanes travel from the row into values and back, although the test changes only the name.
    ASSERT_EQ(editor.Load(values, message), CFacilityEditor::Loaded) << message;
    EXPECT_EQ(values.name, "Aquatic Center");
    EXPECT_EQ(values.abbreviation, "AQ");
    EXPECT_TRUE(values.pool);
    EXPECT_EQ(values.lanes, 8);
    values.name = "Aquatics Centre";  // its own abbreviation is no clash
    // The administration program's supervisor of new facilities touches no
    // facility it edits.
    editor.SetNewFacilitySupervisor("Dana O'Neil", "dana@example.org");
    ASSERT_TRUE(editor.Save(values, id, error)) << error;
    // Until this save id held the key of "Field House", so the check shows that an edit too sets
    // it, to the facility edited.
    EXPECT_EQ(id, pool);
    const CFacility edited = Facility(pool);
    EXPECT_EQ(edited.GetFacilityName(), "Aquatics Centre");
    EXPECT_EQ(edited.GetFacilityAbbreviation(), "AQ");
    EXPECT_TRUE(edited.GetPool());
    EXPECT_EQ(edited.GetNumberOfLanes(), 8);
    // Supervisor, city and time frame range were never handed to Save, so they can only come from
    // the stored row.
    EXPECT_EQ(edited.GetSupervisorName(), "Pat Doyle");
    EXPECT_EQ(edited.GetCity(), "Springfield");
    EXPECT_EQ(edited.GetTimeFrameRange(), 3);
    EXPECT_EQ(edited.GetAddedBy(), "Q");

    // A new facility of the administration program names the site's contact.
    CFacilityEditor server(0, -1);
    // Has to be called before Save, which is what writes the contact. The apostrophe in the name
    // must come back unchanged, so the text has to survive its way into the SQL statement.
    server.SetNewFacilitySupervisor("Dana O'Neil", "dana@example.org");
    ASSERT_TRUE(server.Save({"Annex", "ANX"}, id, error)) << error;
    EXPECT_EQ(Facility(id).GetSupervisorName(), "Dana O'Neil");
    EXPECT_EQ(Facility(id).GetSupervisorEmail(), "dana@example.org");

    // A new facility and an unknown one open empty.
    Place empty;
    // Mode 0 does not look at the id: pool is an existing facility, yet nothing is loaded.
    // NotFound is thus the normal answer for a new facility and not a failure.
    EXPECT_EQ(CFacilityEditor(0, pool).Load(empty, message), CFacilityEditor::NotFound);
    EXPECT_EQ(CFacilityEditor(1, 999999).Load(empty, message), CFacilityEditor::NotFound);
    EXPECT_EQ(empty.name, "");
}

TEST_P(FacilityEditorsTest, AnotherProductsFacilityIsReadOnly) {
    const long id = FacilityID("North Fields");
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"L", "This facility was added by Lindqor and is read-only."},
        {"T", "This facility was added by Tessamar and is read-only."},
        {"B", "This facility was added by Tessamar and is read-only."},
        {"q", "This facility was added by Tessamar and is read-only."},  // only "Q" exactly is ours
    };
    for (const auto& c : cases) {
        SetColumn("facilities", "added_by", std::string("'") + c.code + "'", id);
        // Taken after the stamp was changed, since the stamp is one of the compared columns; a
        // snapshot from before the loop would differ in every case.
        const auto before = Snapshot("facilities");
        CFacilityEditor editor(1, id);
        Place values;
        CString message;
        EXPECT_EQ(editor.Load(values, message), CFacilityEditor::ReadOnly) << c.code;
        EXPECT_EQ(message, c.message);
        // A read-only facility gives its message but no values, so the dialog has nothing to show
        // for editing.
        EXPECT_EQ(values.name, "");
        long saved = -1;
        CString error;
        // Save refuses by itself and does not rely on the dialog having closed after Load. The
        // text is the bare message, without the line break that ends each line of a validation
        // error.
        EXPECT_FALSE(editor.Save({"Taken Over", "TO"}, saved, error)) << c.code;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(Snapshot("facilities"), before) << c.code;
    }
}

TEST_P(FacilityEditorsTest, AFacilityTheDatabaseRefusesIsReportedAndLeftAsItWas) {
    const long id = FacilityID("North Fields");
    const auto before = Snapshot("facilities");
    // From here on the database itself turns down the statement with a text holding "refused by
    // test". The values pass the editor's own checks, so the error must have come up from the
    // database.
    RefuseInDatabase("facilities", "UPDATE");
    RefuseInDatabase("facilities", "INSERT");
    long saved = -1;
    CString error;
    EXPECT_FALSE(CFacilityEditor(1, id).Save({"O'Connell Hall", "OCH"}, saved, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_FALSE(CFacilityEditor(0, -1).Save({"Annex", "ANX"}, saved, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Snapshot("facilities"), before);
    DropRefusals();
    // The very save that failed above now succeeds, which shows that the refusal and not the
    // apostrophe in the name was the cause. It needs DropRefusals first.
    EXPECT_TRUE(CFacilityEditor(1, id).Save({"O'Connell Hall", "OCH"}, saved, error)) << error;
    EXPECT_EQ(Facility(id).GetFacilityName(), "O'Connell Hall");
}

// ---- playing areas

TEST_P(FacilityEditorsTest, AnAreaIsRefusedWithItsLinesAndNothingIsWritten) {
    const long rec = FacilityID("Recreation Center");
    const long court1 = AreaID(rec, "Court 1"), court2 = AreaID(rec, "Court 2");
    const long court3 = AreaID(rec, "Court 3");
    const long field1 = AreaID(FacilityID("North Fields"), "Field 1");
    // Builds a chain of three: Court 3 lies below Court 2, which lies below Court 1. Court 1
    // therefore has a child and a grandchild that it must not take as its parent.
    MakeSubArea(court2, court1);
    MakeSubArea(court3, court2);
    // The constant holds the bare sentence; Save adds the line break that ends each of its lines.
    const CString own = CString(CPlayingAreaEditor::kOwnParentError) + "\r\n";
    struct Case {
        long mode, id;
        Area values;
        CString lines;
    };
    // A parent must be an existing area of the same facility, so -1, an unknown id and an area of
    // North Fields all get the same line. A parent that is the area itself or lies below it gets
    // its own line instead, because it would close a cycle. Where several rules fail the lines are
    // joined, the name's before the parent's.
    const Case cases[] = {
        {0, -1, {"", "C9"}, "Enter a playing area name.\r\n"},
        {0, -1, {"Court 9", ""}, "Enter a playing area abbreviation.\r\n"},
        {0, -1, {"Court 9", "C9", true, -1}, "Select a parent playing area.\r\n"},
        {0, -1, {"Court 9", "C9", true, field1}, "Select a parent playing area.\r\n"},  // another facility's
        {0, -1, {"Court 9", "C9", true, 999999}, "Select a parent playing area.\r\n"},
        {0, -1, {"court 1", "C9"}, "Playing area name and abbreviation must be unique.\r\n"},
        {0, -1, {"Court 9", "REC4"}, "Playing area name and abbreviation must be unique.\r\n"},
        {1, court1, {"Court 1", "REC1", true, court1}, own},
        {1, court1, {"Court 1", "REC1", true, court3}, own},  // a grandchild
        {1, court2, {"", "REC2", true, court2}, "Enter a playing area name.\r\n" + own},
        {1, 999999, {"Court 9", "C9"}, "Invalid playing areas id.\r\n"},
    };
    // Taken after the chain was built, so it already holds the two links and only a write by the
    // editor could change it.
    const auto before = Snapshot("playing_areas");
    for (const Case& c : cases) {
        long saved = 12345;
        CString error;
        EXPECT_FALSE(CPlayingAreaEditor(c.mode, rec, c.id).Save(c.values, saved, error)) << c.values.name;
        EXPECT_EQ(error, c.lines) << c.values.name;
        EXPECT_EQ(saved, 12345);
    }
    EXPECT_EQ(Snapshot("playing_areas"), before);
}

TEST_P(FacilityEditorsTest, TheParentsOfferedLeaveOutTheAreaAndEveryAreaBelowIt) {
    const long rec = FacilityID("Recreation Center");
    const long c1 = AreaID(rec, "Court 1"), c2 = AreaID(rec, "Court 2"), c3 = AreaID(rec, "Court 3"),
               c4 = AreaID(rec, "Court 4");
    MakeSubArea(c2, c1);
    MakeSubArea(c3, c2);
    // Not a sub-area: the parent id an older save left behind links nothing.
    SetColumn("playing_areas", "parent_id", std::to_string(c1), c4);

    Area values;
    std::vector<CPlayingAreaEditor::Parent> parents;
    CString message;
    // A new area has no row to load, hence NotFound, but the list of parents is filled all the
    // same. A caller must not skip the list on that result.
    ASSERT_EQ(CPlayingAreaEditor(0, rec, -1).Load(values, parents, message), CPlayingAreaEditor::NotFound);
    EXPECT_EQ(Ids(parents), (std::set<long>{c1, c2, c3, c4}));
    // Checked beside the set of ids, which would hide an area offered twice.
    ASSERT_EQ(parents.size(), 4u);
    EXPECT_EQ(parents[0].name, "Court 1");  // by name
    EXPECT_EQ(parents[3].name, "Court 4");

    ASSERT_EQ(CPlayingAreaEditor(1, rec, c1).Load(values, parents, message), CPlayingAreaEditor::Loaded);
    // Court 2 is a child of Court 1 and Court 3 a grandchild, so both drop out together with Court
    // 1 itself. Court 4 stays, since its leftover parent id does not count without the flag.
    EXPECT_EQ(Ids(parents), (std::set<long>{c4}));
    EXPECT_FALSE(values.subArea);
    EXPECT_EQ(values.parentID, -1);

    ASSERT_EQ(CPlayingAreaEditor(1, rec, c2).Load(values, parents, message), CPlayingAreaEditor::Loaded);
    // Only what lies below is left out: Court 1, the present parent, must stay in the list or the
    // dialog could not show the choice that is stored.
    EXPECT_EQ(Ids(parents), (std::set<long>{c1, c4}));
    EXPECT_EQ(values.name, "Court 2");
    EXPECT_EQ(values.abbreviation, "REC2");
    EXPECT_TRUE(values.subArea);
    EXPECT_EQ(values.parentID, c1);

    ASSERT_EQ(CPlayingAreaEditor(1, rec, c4).Load(values, parents, message), CPlayingAreaEditor::Loaded);
    EXPECT_FALSE(values.subArea);
    // The stored parent_id still names Court 1 here. Load gives -1 because the flag is clear, so
    // old ids do not reach the dialog.
    EXPECT_EQ(values.parentID, -1);

    // A stored cycle (written by someone else) ends the walk; neither area is
    // offered to the other.
    MakeSubArea(c1, c3);
    // The links now run in a ring: below Court 2 lies Court 3, below that Court 1, and below that
    // Court 2 again. The walk has to remember the areas it has seen, or it would never end.
    ASSERT_EQ(CPlayingAreaEditor(1, rec, c2).Load(values, parents, message), CPlayingAreaEditor::Loaded);
    EXPECT_EQ(Ids(parents), (std::set<long>{c4}));
    EXPECT_TRUE(values.subArea);
    EXPECT_EQ(values.parentID, -1);  // its parent is not offered: none chosen
}

TEST_P(FacilityEditorsTest, AnAreaIsSavedStampedWithItsParentOrWithNone) {
    const long rec = FacilityID("Recreation Center");
    const long c1 = AreaID(rec, "Court 1"), c2 = AreaID(rec, "Court 2");
    long id = -1;
    CString error;
    ASSERT_TRUE(CPlayingAreaEditor(0, rec, -1).Save({"Court 1 East", "REC1E", true, c1}, id, error)) << error;
    CPlayingArea added = StoredArea(id);
    EXPECT_EQ(added.GetFacilityID(), rec);
    EXPECT_EQ(added.GetPlayingAreaName(), "Court 1 East");
    EXPECT_EQ(added.GetAreaAbbreviation(), "REC1E");
    EXPECT_EQ(added.GetAddedBy(), "Q");
    // What a new area gets for the flags the dialog does not show: consecutive and multiple use
    // allowed; approval, check-in and alarm off.
    EXPECT_TRUE(added.GetAllowConsecutive());
    EXPECT_TRUE(added.GetAllowMultiple());
    EXPECT_FALSE(added.GetApproval() || added.GetCheckIn() || added.GetAlarm());
    EXPECT_TRUE(added.GetSubArea());
    EXPECT_EQ(added.GetParentID(), c1);

    // A parent given with the box clear is not stored.
    ASSERT_TRUE(CPlayingAreaEditor(0, rec, -1).Save({"Court 5", "REC5", false, c1}, id, error)) << error;
    // The flag decides, not the id: c1 is a valid parent, but with subArea false the row gets -1.
    EXPECT_EQ(StoredArea(id).GetParentID(), -1);

    // An edit keeps the flags it does not show; clearing "Sub-Area of:"
    // stores no parent.
    SetColumn("playing_areas", "approval", "1", c2);
    SetColumn("playing_areas", "alarm", "1", c2);
    // Approval and alarm were switched on and check-in was left off, so the checks below can tell
    // a flag that is kept from one that is always set or always cleared.
    ASSERT_TRUE(CPlayingAreaEditor(1, rec, c2).Save({"Court 2", "REC2", true, c1}, id, error)) << error;
    EXPECT_EQ(id, c2);
    EXPECT_EQ(StoredArea(c2).GetParentID(), c1);
    // The same parent id is passed as in the save before; only the flag differs. The link stored a
    // moment ago must therefore be removed and not merely left alone.
    ASSERT_TRUE(CPlayingAreaEditor(1, rec, c2).Save({"Court Two", "REC2", false, c1}, id, error)) << error;
    const CPlayingArea edited = StoredArea(c2);
    EXPECT_EQ(edited.GetPlayingAreaName(), "Court Two");
    EXPECT_FALSE(edited.GetSubArea());
    EXPECT_EQ(edited.GetParentID(), -1);
    EXPECT_TRUE(edited.GetApproval());
    EXPECT_TRUE(edited.GetAlarm());
    EXPECT_FALSE(edited.GetCheckIn());
    EXPECT_EQ(edited.GetAddedBy(), "Q");

    // Names are unique within a facility only.
    const long nf = FacilityID("North Fields");
    // Both the name and the abbreviation are those of an area in the other facility, so a
    // uniqueness check that forgot the facility would refuse this save.
    ASSERT_TRUE(CPlayingAreaEditor(0, nf, -1).Save({"Court 1", "REC1", false}, id, error)) << error;
    EXPECT_EQ(StoredArea(id).GetFacilityID(), nf);
}

TEST_P(FacilityEditorsTest, AnotherProductsAreaIsReadOnly) {
    const long rec = FacilityID("Recreation Center");
    const long c3 = AreaID(rec, "Court 3");
    for (const char* code : {"L", "T"}) {
        // The second pass overwrites the stamp of the first, so the same area is tested under both
        // codes.
        SetColumn("playing_areas", "added_by", std::string("'") + code + "'", c3);
        // The text is checked against the literal once; Load and Save are then compared with it,
        // so all three places must give the same wording.
        const CString message = CPlayingAreaEditor::ReadOnlyMessage(code);
        EXPECT_EQ(message, std::string(code) == "L" ? "This playing area was added by Lindqor and is read-only."
                                                    : "This playing area was added by Tessamar and is read-only.");
        const auto before = Snapshot("playing_areas");
        Area values;
        std::vector<CPlayingAreaEditor::Parent> parents;
        CString text;
        EXPECT_EQ(CPlayingAreaEditor(1, rec, c3).Load(values, parents, text), CPlayingAreaEditor::ReadOnly);
        EXPECT_EQ(text, message);
        long id = -1;
        CString error;
        // A new editor that was never loaded: the refusal must come from the stored stamp that
        // Save looks up, not from something an earlier Load remembered.
        EXPECT_FALSE(CPlayingAreaEditor(1, rec, c3).Save({"Court 3", "REC3"}, id, error));
        EXPECT_EQ(error, message);
        EXPECT_EQ(Snapshot("playing_areas"), before);
        // It is still offered as a parent: choosing it changes only the new area.
        ASSERT_EQ(CPlayingAreaEditor(0, rec, -1).Load(values, parents, text), CPlayingAreaEditor::NotFound);
        EXPECT_EQ(Ids(parents).count(c3), 1u);
    }
}

TEST_P(FacilityEditorsTest, AnAreaTheDatabaseRefusesIsReportedAndLeftAsItWas) {
    const long rec = FacilityID("Recreation Center");
    const long c1 = AreaID(rec, "Court 1"), c2 = AreaID(rec, "Court 2");
    const auto before = Snapshot("playing_areas");
    RefuseInDatabase("playing_areas", "INSERT");
    RefuseInDatabase("playing_areas", "UPDATE");
    long id = -1;
    CString error;
    // The parent is valid and the name is free, so the values get past the editor's own lines and
    // the statement reaches the database.
    EXPECT_FALSE(CPlayingAreaEditor(0, rec, -1).Save({"Court 5", "REC5", true, c1}, id, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_FALSE(CPlayingAreaEditor(1, rec, c2).Save({"Court 2", "REC2", true, c1}, id, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    // One comparison covers both attempts: the refused insert left no row behind, and the refused
    // update left Court 2 without the parent it asked for.
    EXPECT_EQ(Snapshot("playing_areas"), before);
}

}  // namespace

// Supplies the parameters for the TEST_P bodies above; without an instantiation googletest has
// nothing to run them with.
VK_INSTANTIATE_DB_TEST(FacilityEditorsTest);
