// The contract page's work on a member's memberships, without a window, on
// a member database made from the member schema on each engine: end dates
// of length contracts, constraint texts, the overlap refusal, and add, edit
// and delete with the member's current membership.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/MemberDatabaseTest.h"
#include "part/data/VkPMembershipEditor.h"
#include "part/data/VkPMembers.h"
#include "part/data/VkPMemberships.h"

namespace {

using MembershipEditor = CVkPMembershipEditor;

// Hour and minute default to midnight and the seconds are 0, so a membership meant to last through
// its final day has to pass 23, 59 itself.
COleDateTime MembershipTestDay(int y, int m, int d, int hh = 0, int mm = 0) { return COleDateTime(y, m, d, hh, mm, 0); }

// A length contract ends the day before the same day one length later, at midnight. When the
// target month is too short, the day is first cut to the month's last: January 31, 2026 plus one
// month gives February 28, less one day February 27. Weeks and days need no cut: March 4 plus 14
// days is March 18, less one March 17. This needs no database, hence a plain TEST.
TEST(VkPMembershipEditorEndDate, LengthContracts) {
    struct Case {
        COleDateTime sold;
        int length, unit;
        COleDateTime end;
    } cases[] = {
        {MembershipTestDay(2026, 1, 31), 1, MembershipEditor::kMonths, MembershipTestDay(2026, 2, 27)},
        {MembershipTestDay(2028, 1, 31), 1, MembershipEditor::kMonths, MembershipTestDay(2028, 2, 28)},
        // Leap years as the calendar has them: 2000 is one, 2100 is not.
        {MembershipTestDay(2000, 1, 31), 1, MembershipEditor::kMonths, MembershipTestDay(2000, 2, 28)},
        {MembershipTestDay(2100, 1, 31), 1, MembershipEditor::kMonths, MembershipTestDay(2100, 2, 27)},
        {MembershipTestDay(2027, 12, 31), 2, MembershipEditor::kMonths, MembershipTestDay(2028, 2, 28)},
        {MembershipTestDay(2026, 11, 15), 3, MembershipEditor::kMonths, MembershipTestDay(2027, 2, 14)},
        {MembershipTestDay(2026, 1, 25, 15, 45), 10, MembershipEditor::kDays, MembershipTestDay(2026, 2, 3)},
        {MembershipTestDay(2026, 3, 10), 1, MembershipEditor::kYears, MembershipTestDay(2027, 3, 9)},
        {MembershipTestDay(2028, 2, 29), 1, MembershipEditor::kYears, MembershipTestDay(2029, 2, 27)},
        {MembershipTestDay(2028, 2, 29), 4, MembershipEditor::kYears, MembershipTestDay(2032, 2, 28)},
        {MembershipTestDay(2026, 3, 4), 2, MembershipEditor::kWeeks, MembershipTestDay(2026, 3, 17)},
        {MembershipTestDay(2026, 12, 28), 1, MembershipEditor::kWeeks, MembershipTestDay(2027, 1, 3)},
        // An unknown unit: the day of sale.
        {MembershipTestDay(2026, 3, 10, 9, 30), 1, 7, MembershipTestDay(2026, 3, 10)},
    };
    // Compared as text down to the second, which also checks that the time of sale is dropped: a
    // sale at 15:45 still ends at 00:00:00. Failures then show readable dates.
    for (const Case& c : cases)
        EXPECT_EQ(MembershipEditor::LengthEndDate(c.sold, c.length, c.unit).Format("%Y-%m-%d %H:%M:%S"),
                  c.end.Format("%Y-%m-%d %H:%M:%S"))
            << c.sold.Format("%Y-%m-%d") << " + " << c.length << " unit " << c.unit;
}

// Fixture for the editor tests. Helpers write contracts and members with plain SQL, memberships go
// through the editor itself, and results are checked with counting queries, so a wrong value in
// the editor's own reading cannot hide a wrong value in the table.
class VkPMembershipEditorTest : public vktest::MemberDatabaseTest {
protected:
    // The time the editors take as now. It lies on the last day of January, so adding a month has
    // to deal with the shorter February, and at 10:30, so tests can end a membership earlier on
    // the same day.
    COleDateTime m_now = MembershipTestDay(2026, 1, 31, 10, 30);

    // The clock is a callback that reads m_now when it is called, not a copy of the time. It
    // captures this, so the editor must not outlive the fixture.
    MembershipEditor MakeEditor(const char* id = "m1") {
        return MembershipEditor(&Db(), Engine().databaseType, id, [this] { return m_now; });
    }
    // The stored membership, as the page's list reads it.
    std::optional<CVkPMembership> Read(long index) {
        // An edit needs this reading in the entries' loaded field, where the editor compares it
        // with the row as it is at saving. The result is a copy, so it stays valid after the local
        // record set is gone; no matching row gives nullopt.
        CVkPMemberships memberships(&Db(), Engine().databaseType);
        if (memberships.SelectByIndex(index) != 1) return std::nullopt;
        return *memberships.GetAt(0);
    }
    // On SQLite a time of day is written as a full date and time on 1899-12-30, the zero day of
    // COleDateTime; the other engine takes the bare time. So "18:00" becomes '1899-12-30 18:00:00'
    // or '18:00:00'.
    std::string TimeLiteral(const char* hhmm) const {
        return IsSQLite() ? std::string("'1899-12-30 ") + hhmm + ":00'" : std::string("'") + hhmm + ":00'";
    }
    // Doubles single quotes, so that Kid's becomes 'Kid''s' and stays one SQL literal.
    static std::string Text(const std::string& s) {
        std::string out = "'";
        for (char ch : s) out += ch == '\'' ? std::string("''") : std::string(1, ch);
        return out + "'";
    }
    // A length contract row (every day unless a day and window are given).
    void AddLengthContract(const std::string& name, int length, int unit, long blockEntries = 0, int day = -1,
                           const char* from = nullptr, const char* to = nullptr) {
        // Date_Type 1 marks a contract with a length. A positive blockEntries also sets
        // Block_Pass, and a given start time sets Day_Time_Access; without it the times are stored
        // as NULL. Day -1 stands for no particular day. Several calls with one name give a
        // contract with several time windows.
        Exec("INSERT INTO " + Q("Member Contracts") + " (Contract, Date_Type, " + Q("Length") + ", Length_Unit, " +
             "Block_Pass, Number_Of_Entries, " + Q("Day") + ", Day_Time_Access, Start_Time, End_Time) VALUES (" +
             Text(name) + ", 1, " + std::to_string(length) + ", " + std::to_string(unit) + ", " +
             (blockEntries > 0 ? "1" : "0") + ", " + std::to_string(blockEntries) + ", " + std::to_string(day) + ", " +
             (from ? "1" : "0") + ", " + (from ? TimeLiteral(from) : "NULL") + ", " + (to ? TimeLiteral(to) : "NULL") +
             ")");
    }
    // Date_Type 0 marks a fixed period: the start and end come from the row and there is no length
    // to count from the day of sale.
    void AddFixedContract(const std::string& name, const char* start, const char* end) {
        Exec("INSERT INTO " + Q("Member Contracts") + " (Contract, Date_Type, Start_Date, End_Date, " + Q("Day") +
             ") VALUES (" + Text(name) + ", 0, '" + start + "', '" + end + "', -1)");
    }
    // A Contract_Unit of 0 means that the member has no current membership; otherwise it holds the
    // Index of one.
    void AddMember(const char* id, long contractUnit = 0) {
        Exec("INSERT INTO " + Q("Members") + " (ID_Number, Last_Name, Contract_Unit) VALUES ('" + id + "', 'Doe', " +
             std::to_string(contractUnit) + ")");
    }
    long Query(const std::string& sql) { return vktest::QueryLong(Db(), sql); }
    // With no condition it counts the whole table, across members, which is what the tests use to
    // show that nothing was written anywhere.
    long CountMemberships(const std::string& where = "") {
        return Query("SELECT COUNT(*) FROM " + Q("Memberships") + (where.empty() ? "" : " WHERE " + where));
    }
    long ContractUnit(const char* id) {
        return Query("SELECT Contract_Unit FROM " + Q("Members") + " WHERE ID_Number = '" + id + "'");
    }
    // SetStart and SetEnd fill the separate date, hour and minute fields of the page, so tests can
    // later change one part, such as endHour, and leave the rest.
    static CVkPMembershipEntries Entries(const char* contract, const COleDateTime& start, const COleDateTime& end,
                                         long entries = 0, long remaining = 0) {
        CVkPMembershipEntries e;
        e.contract = contract;
        e.SetStart(start);
        e.SetEnd(end);
        e.entries = entries;
        e.remaining = remaining;
        return e;
    }
    // Saves through the editor, so the overlap test applies and the dates must be free for that
    // member. The contract name needs no row in Member Contracts. Save puts the new Index into the
    // entries, from where it is returned; a refused save fails the test but does not stop it.
    long Add(const char* id, const COleDateTime& start, const COleDateTime& end, const char* contract = "Annual") {
        MembershipEditor editor = MakeEditor(id);
        CVkPMembershipEntries e = Entries(contract, start, end);
        EXPECT_EQ(editor.Save(e, false), MembershipEditor::kSaved) << editor.GetLastError();
        return e.index;
    }
    // The trigger has the same name for whichever event is given, so it must be dropped before the
    // next call. Reads are not affected, and neither are the other two kinds of write.
    void RefuseWrites(const char* event) {
        if (IsSQLite())
            Exec(std::string("CREATE TRIGGER vk_refuse_membership BEFORE ") + event +
                 " ON [Memberships] BEGIN SELECT RAISE(ABORT, 'refused'); END");
        else
            Exec(std::string("CREATE TRIGGER vk_refuse_membership BEFORE ") + event +
                 " ON `Memberships` FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    }
};

// Covers the text shown for a contract: its length or fixed period, then the entries of a block
// pass, then the time windows grouped by day.
TEST_P(VkPMembershipEditorTest, ConstraintTexts) {
    AddLengthContract("Annual", 1, MembershipEditor::kYears);
    AddLengthContract("Ten visits", 3, MembershipEditor::kMonths, 10);
    AddFixedContract("Summer", "2026-06-01 00:00:00", "2026-08-31 23:59:00");
    // Rows stored out of order: the text follows Day, then Start_Time.
    AddLengthContract("Kid's evenings", 2, MembershipEditor::kWeeks, 0, 3, "08:00", "12:00");
    // Days count from Sunday as 0, so 1 is M, 3 is W and 6 is Sa. The two Monday windows are
    // stored evening first, yet the text puts 8:00 AM before 6:00 PM and names the day once. The
    // length, the same in the five rows, also appears once.
    AddLengthContract("Kid's evenings", 2, MembershipEditor::kWeeks, 0, 1, "18:00", "21:00");
    AddLengthContract("Kid's evenings", 2, MembershipEditor::kWeeks, 0, 1, "08:00", "12:30");
    AddLengthContract("Kid's evenings", 2, MembershipEditor::kWeeks, 0, 0, "09:30", "10:00");
    AddLengthContract("Kid's evenings", 2, MembershipEditor::kWeeks, 0, 6, "14:00", "15:00");
    // Unit 9 is not a known one; the text keeps the number and shows ERR in place of the unit.
    AddLengthContract("Odd unit", 5, 9);
    struct Case {
        const char *contract, *text;
    } cases[] = {
        {"Annual", " 1 Year(s)"},
        {"Ten visits", " 3 Month(s) :: 10 entries"},
        {"Summer", " 6/1/2026 12:00 AM - 8/31/2026 11:59 PM"},
        {"Kid's evenings",
         " 2 Week(s) :: Su 9:30 AM-10:00 AM :: M 8:00 AM-12:30 PM 6:00 PM-9:00 PM :: W 8:00 AM-12:00 PM"
         " :: Sa 2:00 PM-3:00 PM"},
        {"Odd unit", " 5 ERR"},
        {"No such contract", ""},
    };
    MembershipEditor editor = MakeEditor();
    for (const Case& c : cases) {
        CVkPMembershipEntries e;
        e.constraints = "kept";
        // Starts as a marker, so the contract that does not exist has to clear the text to pass.
        // That case still returns true: a missing contract is not an error.
        CString text = "unset";
        EXPECT_TRUE(editor.CreateConstraintString(c.contract, false, false, e, text)) << editor.GetLastError();
        EXPECT_EQ(text, c.text) << c.contract;
        EXPECT_EQ(e.constraints, "kept") << "entries are left alone without setting dates";
    }
    std::vector<CString> names;
    ASSERT_TRUE(editor.LoadContractNames(names)) << editor.GetLastError();
    // The five rows of "Kid's evenings" give a single name, and the names come sorted, not in the
    // order they were added.
    EXPECT_EQ(names, (std::vector<CString>{"Annual", "Kid's evenings", "Odd unit", "Summer", "Ten visits"}));
}

// The two flags of CreateConstraintString are followed here: the first lets it set dates in the
// entries, the second says that the contract was just chosen rather than that the start date
// moved. The same entries go through three contracts in turn, so leftovers from the one before
// would show.
TEST_P(VkPMembershipEditorTest, ChosenContractSetsDatesAndEntries) {
    AddLengthContract("Monthly", 1, MembershipEditor::kMonths);
    AddLengthContract("Ten visits", 10, MembershipEditor::kDays, 10);
    AddFixedContract("Summer", "2026-06-01 08:00:00", "2026-08-31 21:30:00");
    MembershipEditor editor = MakeEditor();
    CString text;

    // Chosen: the start becomes now, the end follows from it.
    CVkPMembershipEntries e = Entries("Monthly", MembershipTestDay(2025, 5, 5), MembershipTestDay(2025, 5, 6), 4, 4);
    // Switched on with 4 entries beforehand, so that choosing a contract without a block pass
    // visibly clears the numbers and switches the fields off.
    e.entriesEnabled = true;
    ASSERT_TRUE(editor.CreateConstraintString("Monthly", true, true, e, text));
    EXPECT_EQ(e.Start(), m_now);
    // One month from January 31 is cut to February 28, and the day before that is the last one
    // covered.
    EXPECT_EQ(e.endDate, MembershipTestDay(2026, 2, 27));
    EXPECT_EQ(e.entries, 0);
    EXPECT_EQ(e.remaining, 0);
    EXPECT_FALSE(e.entriesEnabled);
    EXPECT_EQ(e.constraints, " 1 Month(s)");

    // A block pass fills its entries when chosen, and keeps what was typed
    // when only the start date moves.
    ASSERT_TRUE(editor.CreateConstraintString("Ten visits", true, true, e, text));
    EXPECT_EQ(e.entries, 10);
    EXPECT_EQ(e.remaining, 10);
    EXPECT_TRUE(e.entriesEnabled);
    // Stands for a number typed by hand. With the chosen flag false it must survive, although the
    // contract says 10.
    e.entries = e.remaining = 6;
    e.startDate = MembershipTestDay(2026, 1, 25);
    ASSERT_TRUE(editor.CreateConstraintString("Ten visits", true, false, e, text));
    // Ten days from January 25 reach February 4, less one day February 3. The start's time stays
    // at 10:30 from when the contract was chosen, since a moved date changes only the date.
    EXPECT_EQ(e.endDate, MembershipTestDay(2026, 2, 3));
    EXPECT_EQ(e.Start(), MembershipTestDay(2026, 1, 25, 10, 30));
    EXPECT_EQ(e.entries, 6);
    EXPECT_EQ(e.constraints, " 10 Day(s) :: 10 entries");

    // A fixed period gives its own start and end when chosen; moving the
    // start date keeps them.
    ASSERT_TRUE(editor.CreateConstraintString("Summer", true, true, e, text));
    EXPECT_EQ(e.Start(), MembershipTestDay(2026, 6, 1, 8, 0));
    EXPECT_EQ(e.End(), MembershipTestDay(2026, 8, 31, 21, 30));
    // The block pass before had this on; a contract without entries turns it off again.
    EXPECT_FALSE(e.entriesEnabled);
    e.startDate = MembershipTestDay(2026, 7, 1);
    ASSERT_TRUE(editor.CreateConstraintString("Summer", true, false, e, text));
    // The new date keeps the 8:00 that came from the contract, and the end is not recounted from
    // the moved start.
    EXPECT_EQ(e.Start(), MembershipTestDay(2026, 7, 1, 8, 0));
    EXPECT_EQ(e.End(), MembershipTestDay(2026, 8, 31, 21, 30));
}

// Both ends of a membership belong to it: one that starts in the very minute another ends is an
// overlap, so the next one has to start a minute later.
TEST_P(VkPMembershipEditorTest, OverlapsIncludeTheBoundaries) {
    AddMember("m1");
    AddMember("m2");
    const COleDateTime marchStart = MembershipTestDay(2026, 3, 1), marchEnd = MembershipTestDay(2026, 3, 31, 23, 59);
    const long march = Add("m1", marchStart, marchEnd);
    // Covers the same days as the April case below but belongs to m2, so it must not block m1.
    Add("m2", MembershipTestDay(2026, 4, 1), MembershipTestDay(2026, 4, 30, 23, 59));
    struct Case {
        const char* name;
        COleDateTime start, end;
        MembershipEditor::SaveResult result;
    } cases[] = {
        {"starts when March ends", marchEnd, MembershipTestDay(2026, 4, 30), MembershipEditor::kOverlap},
        {"ends when March starts", MembershipTestDay(2026, 2, 1), marchStart, MembershipEditor::kOverlap},
        {"inside March", MembershipTestDay(2026, 3, 10), MembershipTestDay(2026, 3, 20), MembershipEditor::kOverlap},
        {"around March", MembershipTestDay(2026, 2, 1), MembershipTestDay(2026, 4, 30), MembershipEditor::kOverlap},
        {"February, up to a minute before", MembershipTestDay(2026, 2, 1), MembershipTestDay(2026, 2, 28, 23, 59),
         MembershipEditor::kSaved},
        // Another member's April is no obstacle.
        {"April, from a minute after", MembershipTestDay(2026, 4, 1), MembershipTestDay(2026, 4, 30),
         MembershipEditor::kSaved},
    };
    // Saved cases stay in the table for the cases after them. The four refused ones come first and
    // leave no row, so m1 ends with March, February and April, which is the count of 3 below.
    for (const Case& c : cases) {
        MembershipEditor editor = MakeEditor();
        CVkPMembershipEntries e = Entries("Annual", c.start, c.end);
        EXPECT_EQ(editor.Save(e, false), c.result) << c.name << ": " << editor.GetLastError();
        if (c.result == MembershipEditor::kOverlap) {
            EXPECT_EQ(editor.GetLastError(), "This member already as a contract spanning the selected dates.");
        }
    }
    EXPECT_EQ(CountMemberships("ID_Number = 'm1'"), 3);

    // Editing March does not collide with itself, but with February.
    MembershipEditor editor = MakeEditor();
    CVkPMembershipEntries e = Entries("Annual", MembershipTestDay(2026, 3, 2), MembershipTestDay(2026, 3, 30));
    // The Index tells the overlap test which row is being edited, so it can leave that row out.
    // Without this March 2 to 30 would collide with the stored March 1 to 31.
    e.index = march;
    e.loaded = Read(march);
    EXPECT_EQ(editor.Save(e, true), MembershipEditor::kSaved) << editor.GetLastError();
    // The last minute of the February membership saved above, so sharing a single minute is enough
    // for a refusal.
    e.SetStart(MembershipTestDay(2026, 2, 28, 23, 59));
    EXPECT_EQ(editor.Save(e, true), MembershipEditor::kOverlap);
    // The start is still that of the first edit, so the refused one wrote nothing.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM " + Q("Memberships") + " WHERE " + Q("Index") + " = " +
                    std::to_string(march) + " AND Start_Date_Time = '2026-03-02 00:00:00'"),
              1);
}

// The checks on the entries come before any write. The case without a contract has valid dates, so
// its refusal can have no other cause, and an end equal to the start, 9:00 to 9:00, is refused
// just like an earlier one.
TEST_P(VkPMembershipEditorTest, RefusedEntriesWriteNothing) {
    AddMember("m1");
    struct Case {
        const char* name;
        CVkPMembershipEntries entries;
        MembershipEditor::SaveResult result;
        const char* message;
    } cases[] = {
        {"no contract", Entries("", MembershipTestDay(2026, 3, 1), MembershipTestDay(2026, 3, 2)),
         MembershipEditor::kNoContract, "Select a Contract before saving."},
        {"end at the start",
         Entries("Annual", MembershipTestDay(2026, 3, 1, 9, 0), MembershipTestDay(2026, 3, 1, 9, 0)),
         MembershipEditor::kEndNotAfterStart, "Contract End Date/Time must be after Start Date/Time."},
        {"end before the start", Entries("Annual", MembershipTestDay(2026, 3, 2), MembershipTestDay(2026, 3, 1)),
         MembershipEditor::kEndNotAfterStart, "Contract End Date/Time must be after Start Date/Time."},
    };
    // Not const, because Save takes the entries by reference and can write the new Index into
    // them.
    for (Case& c : cases) {
        MembershipEditor editor = MakeEditor();
        EXPECT_EQ(editor.Save(c.entries, false), c.result) << c.name;
        EXPECT_EQ(editor.GetLastError(), c.message) << c.name;
    }
    EXPECT_EQ(CountMemberships(), 0);
}

// Follows one membership through its life: added, edited, edited again with seconds, refused to
// other members and stale readings, and listed at the end. The steps build on each other's rows,
// so their order matters.
TEST_P(VkPMembershipEditorTest, AddEditAndDelete) {
    AddMember("m1");
    AddMember("m2");
    // Indexes come from the database: one freed at the top is not given
    // again.
    const long first = Add("m1", MembershipTestDay(2026, 1, 1), MembershipTestDay(2026, 1, 31, 23, 59));
    const long freed = Add("m1", MembershipTestDay(2026, 2, 1), MembershipTestDay(2026, 2, 27, 23, 59));
    // Removed with plain SQL to free the highest Index. Numbering by the largest Index plus one
    // would hand it out again, and the greater-than check after the next save would fail.
    Exec("DELETE FROM " + Q("Memberships") + " WHERE " + Q("Index") + " = " + std::to_string(freed));
    MembershipEditor editor = MakeEditor();
    CVkPMembershipEntries e =
        Entries("Ten visits", MembershipTestDay(2026, 3, 1, 6, 0), MembershipTestDay(2026, 3, 31, 22, 0), 10, 10);
    ASSERT_EQ(editor.Save(e, false), MembershipEditor::kSaved) << editor.GetLastError();
    EXPECT_GT(e.index, freed);
    const std::string key = Q("Index") + " = " + std::to_string(e.index);
    // One count over the columns checks the stored row at once: a single wrong value makes it 0.
    // Paid starts at 0 for a new membership.
    EXPECT_EQ(CountMemberships(key + " AND ID_Number = 'm1' AND Contract_Name = 'Ten visits' AND Paid = 0 AND "
                               "Start_Date_Time = '2026-03-01 06:00:00' AND End_Date_Time = '2026-03-31 22:00:00' "
                               "AND Num_Of_Entries = 10 AND Num_Of_Entries_Remaining = 10"),
              1);

    // An edit writes the entries and keeps the payment another program
    // recorded.
    Exec("UPDATE " + Q("Memberships") + " SET Paid = 1 WHERE " + key);
    e.contract = "Five visits";
    e.entries = 5;
    e.remaining = 3;
    e.endHour = 20;
    // Has to be read after the payment was recorded; with an earlier reading the row would count
    // as changed by someone else and the edit would be refused.
    e.loaded = Read(e.index);
    ASSERT_EQ(editor.Save(e, true), MembershipEditor::kSaved) << editor.GetLastError();
    EXPECT_EQ(CountMemberships(key + " AND ID_Number = 'm1' AND Contract_Name = 'Five visits' AND Paid = 1 AND "
                               "End_Date_Time = '2026-03-31 20:00:00' AND Num_Of_Entries = 5 AND "
                               "Num_Of_Entries_Remaining = 3"),
              1);

    // A membership stored with seconds (its end at 23:59:59) and edited
    // with its times as shown keeps them; a minute changed has seconds 0.
    Exec("UPDATE " + Q("Memberships") + " SET Start_Date_Time = '2026-03-01 06:00:30', End_Date_Time = "
         "'2026-03-31 23:59:59' WHERE " + key);
    // A copy, so the changes for seconds stay out of e, which later steps use again.
    CVkPMembershipEntries shown = e;
    // The page shows hours and minutes, and ShowStored also keeps the stored values behind them.
    // As long as 06:00 and 23:59 are left as shown, saving writes 06:00:30 and 23:59:59 back.
    shown.ShowStored(COleDateTime(2026, 3, 1, 6, 0, 30), COleDateTime(2026, 3, 31, 23, 59, 59));
    shown.loaded = Read(e.index);
    ASSERT_EQ(editor.Save(shown, true), MembershipEditor::kSaved) << editor.GetLastError();
    EXPECT_EQ(CountMemberships(key + " AND Start_Date_Time = '2026-03-01 06:00:30' AND End_Date_Time = "
                               "'2026-03-31 23:59:59'"),
              1);
    // Only the end is touched, so it becomes 23:58:00 while the start keeps its 30 seconds.
    shown.endMinute = 58;
    shown.loaded = Read(e.index);
    ASSERT_EQ(editor.Save(shown, true), MembershipEditor::kSaved) << editor.GetLastError();
    EXPECT_EQ(CountMemberships(key + " AND Start_Date_Time = '2026-03-01 06:00:30' AND End_Date_Time = "
                               "'2026-03-31 23:58:00'"),
              1);

    // Another member's membership, or one that is gone, is not edited.
    MembershipEditor other = MakeEditor("m2");
    CVkPMembershipEntries theirs = e;
    // Moved to 2027, where no membership lies, so an overlap cannot be the reason for the refusals
    // below. It also makes a wrongly written row easy to find by its date.
    theirs.SetStart(MembershipTestDay(2027, 1, 1));
    theirs.SetEnd(MembershipTestDay(2027, 1, 2));
    EXPECT_EQ(other.Save(theirs, true), MembershipEditor::kEditMissing);
    EXPECT_EQ(other.GetLastError(), "The membership was deleted by another user.");
    // The right member's editor this time, but an Index whose row was deleted above; the result is
    // the same as for another member's row.
    theirs.index = freed;
    EXPECT_EQ(editor.Save(theirs, true), MembershipEditor::kEditMissing);
    EXPECT_EQ(CountMemberships("Start_Date_Time >= '2027-01-01 00:00:00'"), 0);

    // Another user's change since the page read it (a payment, an entry
    // used) is not written over; read again, the edit is saved.
    CVkPMembershipEntries stale = e;
    // Read while 3 entries remain. The update below sets 2, so the reading no longer matches the
    // row and the save must not put 4 over it.
    stale.loaded = Read(e.index);
    stale.remaining = 4;
    Exec("UPDATE " + Q("Memberships") + " SET Num_Of_Entries_Remaining = 2 WHERE " + key);
    EXPECT_EQ(editor.Save(stale, true), MembershipEditor::kEditChanged);
    EXPECT_EQ(editor.GetLastError(), CVkPMemberships::kChangedByAnotherUserText);
    EXPECT_EQ(CountMemberships(key + " AND Num_Of_Entries_Remaining = 2"), 1);
    // Without a reading there is nothing to compare the row with, so an edit fails with a message
    // of its own instead of being written unchecked.
    stale.loaded.reset();
    EXPECT_EQ(editor.Save(stale, true), MembershipEditor::kFailed);
    EXPECT_EQ(editor.GetLastError(), MembershipEditor::kNotReadText);
    stale.loaded = Read(e.index);
    ASSERT_EQ(editor.Save(stale, true), MembershipEditor::kSaved) << editor.GetLastError();
    EXPECT_EQ(CountMemberships(key + " AND Num_Of_Entries_Remaining = 4"), 1);

    // Deleting the current membership leaves the member without one;
    // another member's is not deleted.
    Exec("UPDATE " + Q("Members") + " SET Contract_Unit = " + std::to_string(first) + " WHERE ID_Number = 'm1'");
    // Set to the opposite of what is expected, so that the call has to write it. Delete returns
    // true when nothing went wrong in the database, even if no row matched; found tells whether
    // one was deleted.
    bool found = true;
    EXPECT_TRUE(other.Delete(first, &found)) << other.GetLastError();
    EXPECT_FALSE(found);
    EXPECT_EQ(ContractUnit("m1"), first);
    EXPECT_TRUE(editor.Delete(first, &found)) << editor.GetLastError();
    EXPECT_TRUE(found);
    // The membership left to m1 starts in March, after the editor's now, so it does not take over
    // as the current one.
    EXPECT_EQ(ContractUnit("m1"), 0);
    EXPECT_EQ(CountMemberships(), 1);

    // The list: by start, each with its contract's text.
    AddLengthContract("Five visits", 1, MembershipEditor::kMonths, 5);
    // Added last but listed first, since the list goes by start. Its contract has no row in Member
    // Contracts; the membership is still listed, with an empty text.
    Add("m1", MembershipTestDay(2026, 2, 1), MembershipTestDay(2026, 2, 27), "Gone contract");
    std::vector<CVkPMembershipListRow> rows;
    ASSERT_TRUE(editor.LoadMemberships(rows)) << editor.GetLastError();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].membership.GetContractName(), "Gone contract");
    EXPECT_EQ(rows[0].constraints, "");
    EXPECT_EQ(rows[1].membership.GetIndex(), e.index);
    EXPECT_EQ(rows[1].constraints, " 1 Month(s) :: 5 entries");
}

// After an edit the member's current membership is the one that covers now,
// or none: a shortened membership no longer admits the member.
TEST_P(VkPMembershipEditorTest, AnEditMovesTheMembersCurrentMembership) {
    struct Case {
        const char* name;
        // The membership edited, and the one beside it (none when its end is
        // not valid); the edited one is the member's current one first.
        COleDateTime start, end, newStart, newEnd, otherStart, otherEnd;
        // The edited (1) or the other (2) is then the current one, or none (0),
        // with that range.
        int current;
        // The member's start and end day as the check below formats them; "-" stands for a date
        // that is not set.
        const char* range;
        // Another program deletes the edited one first (the member still
        // naming it): the edit finds it gone.
        bool gone = false;
    };
    // A null date marks a case without a second membership, and so gives 0 for its Index.
    const COleDateTime none = COleDateTime::WithStatus(COleDateTime::null);
    // Now is January 31, 10:30. The shortened membership ends that day at 10:00, half an hour too
    // early, so the member is left without one although the day is the same. In the third case the
    // edited membership starts in February, so the other, from January 1 to 31, becomes current.
    const Case cases[] = {
        {"shortened to end before now", MembershipTestDay(2026, 1, 1), MembershipTestDay(2026, 1, 31, 23, 59),
         MembershipTestDay(2026, 1, 1), MembershipTestDay(2026, 1, 31, 10, 0), none, none, 0, "- -"},
        {"lengthened", MembershipTestDay(2026, 1, 1), MembershipTestDay(2026, 1, 31, 23, 59),
         MembershipTestDay(2026, 1, 1), MembershipTestDay(2026, 2, 15, 23, 59), none, none, 1,
         "2026-01-01 2026-02-15"},
        {"a later one moved, another covering now", MembershipTestDay(2026, 2, 1),
         MembershipTestDay(2026, 2, 28, 23, 59), MembershipTestDay(2026, 2, 5), MembershipTestDay(2026, 2, 28, 23, 59),
         MembershipTestDay(2026, 1, 1), MembershipTestDay(2026, 1, 31, 23, 59), 2, "2026-01-01 2026-01-31"},
        {"moved to cover now", MembershipTestDay(2026, 3, 1), MembershipTestDay(2026, 3, 31, 23, 59),
         MembershipTestDay(2026, 1, 15), MembershipTestDay(2026, 3, 31, 23, 59), none, none, 1,
         "2026-01-15 2026-03-31"},
        {"deleted meanwhile, another covering now", MembershipTestDay(2026, 2, 1),
         MembershipTestDay(2026, 2, 28, 23, 59), MembershipTestDay(2026, 2, 5), MembershipTestDay(2026, 2, 28, 23, 59),
         MembershipTestDay(2026, 1, 1), MembershipTestDay(2026, 1, 31, 23, 59), 2, "2026-01-01 2026-01-31", true},
        {"deleted meanwhile, none covering now", MembershipTestDay(2026, 1, 1), MembershipTestDay(2026, 1, 31, 23, 59),
         MembershipTestDay(2026, 1, 1), MembershipTestDay(2026, 2, 15, 23, 59), none, none, 0, "- -", true},
    };
    AddMember("m1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the table so that memberships of the case before cannot overlap or cover now. The
        // member stays and is set up again below.
        Exec("DELETE FROM " + Q("Memberships"));
        const long edited = Add("m1", c.start, c.end);
        const long other = c.otherEnd.GetStatus() == COleDateTime::valid ? Add("m1", c.otherStart, c.otherEnd) : 0;
        // Makes the edited membership the current one with plain SQL, whether or not it covers
        // now. The dates are filled in as well, so a case expecting "- -" shows that they were
        // cleared.
        Exec("UPDATE " + Q("Members") + " SET Contract_Unit = " + std::to_string(edited) +
             ", Start_Date = '2026-01-01 00:00:00', End_Date = '2026-01-31 00:00:00' WHERE ID_Number = 'm1'");
        MembershipEditor editor = MakeEditor();
        CVkPMembershipEntries e = Entries("Annual", c.newStart, c.newEnd);
        e.index = edited;
        // Read before the row may be deleted, so the edit has a reading and fails because the row
        // is gone, not because it was never read.
        e.loaded = Read(edited);
        if (c.gone) Exec("DELETE FROM " + Q("Memberships") + " WHERE " + Q("Index") + " = " + std::to_string(edited));
        // A missing membership refuses the edit, but the member's current one is still worked out
        // again; otherwise the member would go on naming a deleted row.
        ASSERT_EQ(editor.Save(e, true), c.gone ? MembershipEditor::kEditMissing : MembershipEditor::kSaved)
            << editor.GetLastError();
        EXPECT_EQ(ContractUnit("m1"), c.current == 1 ? edited : c.current == 2 ? other : 0);
        CVkPMembers members(&Db(), Engine().databaseType);
        ASSERT_EQ(members.SelectByID("m1"), 1) << members.GetLastError();
        // Compares the day alone, so the time stored with the member's dates is not checked here.
        const auto day = [](const COleDateTime& dt) {
            return dt.GetStatus() == COleDateTime::valid ? dt.Format("%Y-%m-%d").str() : std::string("-");
        };
        EXPECT_EQ(day(members.GetAt(0)->GetStartDate()) + " " + day(members.GetAt(0)->GetEndDate()), c.range);
    }
}

// When the database refuses a write, the editor reports kFailed or false with a message, and both
// tables keep what they had.
TEST_P(VkPMembershipEditorTest, RefusedWritesLeaveTheMembershipsAsTheyWere) {
    AddMember("m1");
    const long march = Add("m1", MembershipTestDay(2026, 3, 1), MembershipTestDay(2026, 3, 31));
    // March does not cover now, so working out the current membership again would give 0. That the
    // value is still march at the end shows that the failed edit and delete left the member alone
    // too.
    Exec("UPDATE " + Q("Members") + " SET Contract_Unit = " + std::to_string(march) + " WHERE ID_Number = 'm1'");
    MembershipEditor editor = MakeEditor();

    RefuseWrites("INSERT");
    CVkPMembershipEntries april = Entries("Annual", MembershipTestDay(2026, 4, 1), MembershipTestDay(2026, 4, 30));
    EXPECT_EQ(editor.Save(april, false), MembershipEditor::kFailed);
    EXPECT_NE(editor.GetLastError(), "");
    // The entries get no Index from a failed add, so they cannot be mistaken for a stored
    // membership.
    EXPECT_EQ(april.index, -1);
    Exec("DROP TRIGGER vk_refuse_membership");

    RefuseWrites("UPDATE");
    CVkPMembershipEntries moved = Entries("Monthly", MembershipTestDay(2026, 3, 5), MembershipTestDay(2026, 3, 31));
    moved.index = march;
    // With a matching reading and free dates the edit passes the editor's own checks, and the
    // refusal comes from the trigger.
    moved.loaded = Read(march);
    EXPECT_EQ(editor.Save(moved, true), MembershipEditor::kFailed);
    EXPECT_NE(editor.GetLastError(), "");
    Exec("DROP TRIGGER vk_refuse_membership");

    RefuseWrites("DELETE");
    // Called without the found pointer, which is optional; a database error makes it return false,
    // unlike a row that is not there.
    EXPECT_FALSE(editor.Delete(march));
    EXPECT_NE(editor.GetLastError(), "");
    Exec("DROP TRIGGER vk_refuse_membership");

    EXPECT_EQ(CountMemberships(), 1);
    EXPECT_EQ(CountMemberships("Contract_Name = 'Annual' AND Start_Date_Time = '2026-03-01 00:00:00'"), 1);
    EXPECT_EQ(ContractUnit("m1"), march);
}

// Two desks adding a new member each at once, on connections of their own:
// the memberships bought for a member not stored name no one, and each desk
// lists, tests overlaps against, edits and deletes only those it added
// itself; the other desk's for the same days are no overlap.
TEST_P(VkPMembershipEditorTest, TwoDesksAddingNewMembersSeeOnlyTheirOwn) {
    // Two connections besides the fixture's own, so neither desk can see the other's work through
    // a shared connection.
    CDatabase deskA, deskB;
    deskA.Open(Engine().dsn.c_str());
    deskB.Open(Engine().dsn.c_str());
    ASSERT_TRUE(deskA.IsOpen() && deskB.IsOpen());
    std::vector<CString> ownA, ownB;
    // The contract page of a new member: the editor of its own memberships.
    const auto editor = [&](CDatabase& desk, const std::vector<CString>& own) {
        MembershipEditor e(&desk, Engine().databaseType, "preset", [this] { return m_now; });
        e.SetMemberNotStored(own);
        return e;
    };
    const auto add = [&](CDatabase& desk, std::vector<CString>& own) {
        MembershipEditor e = editor(desk, own);
        CVkPMembershipEntries entries = Entries("Annual", MembershipTestDay(2026, 3, 1), MembershipTestDay(2026, 3, 31));
        const auto result = e.Save(entries, false);
        // A refused save leaves the list as it was. Without this line the desk would not find its
        // own membership again, nor notice an overlap with it.
        if (result == MembershipEditor::kSaved) own.push_back(CString::Sprintf("%ld", entries.index));
        return result;
    };
    const auto listed = [&](CDatabase& desk, const std::vector<CString>& own) {
        std::vector<CVkPMembershipListRow> rows;
        MembershipEditor e = editor(desk, own);
        EXPECT_TRUE(e.LoadMemberships(rows)) << e.GetLastError();
        std::vector<CString> indexes;
        for (const CVkPMembershipListRow& row : rows) indexes.push_back(CString::Sprintf("%ld", row.membership.GetIndex()));
        return indexes;
    };
    // Another membership stored under no one (a desk that never finished).
    Exec("INSERT INTO " + Q("Memberships") + " (ID_Number, Contract_Name, Start_Date_Time, End_Date_Time) VALUES "
         "('', 'Annual', '2026-03-10 00:00:00', '2026-03-20 00:00:00')");

    ASSERT_EQ(add(deskA, ownA), MembershipEditor::kSaved);
    // Two rows under no one exist by now, desk A's and the unfinished one, yet desk B has added
    // none and must see an empty list.
    EXPECT_EQ(listed(deskB, ownB), std::vector<CString>{});
    // The same days as desk A's, and around the unfinished March 10 to 20, so a test against every
    // row without a member would refuse it.
    ASSERT_EQ(add(deskB, ownB), MembershipEditor::kSaved);
    EXPECT_EQ(listed(deskA, ownA), ownA);
    EXPECT_EQ(listed(deskB, ownB), ownB);
    // The unfinished one and one from each desk: the rows differ by Index, not by member.
    EXPECT_EQ(CountMemberships("ID_Number = ''"), 3);
    // A desk's own memberships still overlap each other.
    EXPECT_EQ(add(deskA, ownA), MembershipEditor::kOverlap);
    // The other desk's is not edited or deleted from here.
    CVkPMembershipEntries theirs = Entries("Monthly", MembershipTestDay(2026, 4, 1), MembershipTestDay(2026, 4, 30));
    theirs.index = std::atol(ownA.front());
    // A valid reading and free April dates leave ownership as the one reason for the refusal: the
    // Index is not in desk B's list.
    theirs.loaded = Read(theirs.index);
    MembershipEditor b = editor(deskB, ownB);
    EXPECT_EQ(b.Save(theirs, true), MembershipEditor::kEditMissing);
    bool found = true;
    EXPECT_TRUE(b.Delete(theirs.index, &found)) << b.GetLastError();
    EXPECT_FALSE(found);
    // Still named Annual, so neither the edit to Monthly nor the delete reached the row.
    EXPECT_EQ(CountMemberships("Contract_Name = 'Annual' AND " + Q("Index") + " = " + ownA.front().str()), 1);
    deskA.Close();
    deskB.Close();
}

// The TEST_P tests above run through this instantiation, which supplies the engine they use; the
// plain TEST for end dates does not depend on it.
VK_INSTANTIATE_DB_TEST(VkPMembershipEditorTest);

}  // namespace
