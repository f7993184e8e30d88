/*
 * Tests a hold at two levels. The row tests set fields on a CHold in memory and ask for its scope
 * and whether it is in force; the table tests write holds through CHolds to a database and read
 * them back. CHolds keeps the rows of its last query, so a test first calls a query, whose result
 * is the row count or -1, and then reads rows with GetAt. After a refused call the reason is in
 * GetLastError.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "util/Holds.h"
#include "tests/common/LeagueRows.h"
#include "tests/common/TableTest.h"

namespace {

// Sets only what validation and counting look at. The hold stays inactive, without an id and with
// blank options, so a test that needs it in force must call SetActive itself.
CHold MakeHold(long participant, int duration, int total, int left, const char* addedBy = "Q") {
    CHold h;
    h.SetParticipantID(participant);
    h.SetDuration(duration);
    h.SetTotalCount(total);
    h.SetCountLeft(left);
    h.SetAddedBy(addedBy);
    return h;
}

// Compares dates as text down to the second, so a lost time of day shows and a failure prints both
// values.
CString Stamp(const COleDateTime& d) { return d.Format("%Y-%m-%d %H:%M:%S"); }

// ---- the row alone

TEST(HoldRowTest, ScopeTests) {
    // The options narrow the scope in order: term, sport, team. Each scope test also accepts a
    // wider hold as long as a term is set: with only term 3 the term, sport and team tests all
    // hold, and adding sport 7 drops the term test. A filled fourth option fails all four.
    struct Case {
        long id;
        const char *o1, *o2, *o3, *o4;
        bool all, term, sport, team;
    } cases[] = {
        {5, "", "", "", "", true, false, false, false},
        {-1, "", "", "", "", false, false, false, false},  // not stored yet: no scope
        {5, "3", "", "", "", false, true, true, true},
        {5, "3", "7", "", "", false, false, true, true},
        {5, "3", "7", "12", "", false, false, false, true},
        {5, "3", "7", "12", "x", false, false, false, false},
    };
    for (const auto& c : cases) {
        CHold h;
        h.SetID(c.id);
        h.SetOption1(c.o1);
        h.SetOption2(c.o2);
        h.SetOption3(c.o3);
        h.SetOption4(c.o4);
        // Names the failing row by its options, since the four checks below are the same for each.
        SCOPED_TRACE(std::string(c.o1) + "/" + c.o2 + "/" + c.o3 + "/" + c.o4);
        EXPECT_EQ(h.IsScopeAll(), c.all);
        EXPECT_EQ(h.IsScopeTerm(), c.term);
        EXPECT_EQ(h.IsScopeSport(), c.sport);
        EXPECT_EQ(h.IsScopeTeam(), c.team);
    }
}

TEST(HoldRowTest, InForce) {
    // A range holds from the first second of its first day to the last
    // second of its last, whatever times of day its ends were given at: a
    // one-day range given at one moment of 1 April, one ending at 17:45.
    const COleDateTime given(2031, 4, 1, 11, 54, 31), endsAt(2031, 4, 1, 17, 45, 0);
    // A start a month earlier, so that in the rows using it only the end, the duration or the
    // count decides.
    const COleDateTime march(2031, 3, 1, 0, 0, 0);
    COleDateTime nullDate;
    // A null date stands for an end that was not given; a range without one is not in force.
    nullDate.SetStatus(COleDateTime::null);
    // Duration is 0 for indefinite, 1 for a date range and 2 for a count of games. The range and
    // count columns are the answers of the two specific tests, and both are false for an
    // indefinite hold.
    struct Case {
        const char* what;
        int duration;
        COleDateTime start, end, moment;
        int left;
        bool range, count;
    } cases[] = {
        {"one day, at its first second", 1, given, given, COleDateTime(2031, 4, 1, 0, 0, 0), 0, true, false},
        {"one day, a second before the given time", 1, given, given, COleDateTime(2031, 4, 1, 11, 54, 30), 0, true,
         false},
        {"one day, at its last second", 1, given, given, COleDateTime(2031, 4, 1, 23, 59, 59), 0, true, false},
        {"one day, the day after", 1, given, given, COleDateTime(2031, 4, 2, 0, 0, 0), 0, false, false},
        {"one day, the day before", 1, given, given, COleDateTime(2031, 3, 31, 23, 59, 59), 0, false, false},
        {"ending 17:45, at the last second of its end day", 1, march, endsAt, COleDateTime(2031, 4, 1, 23, 59, 59), 0,
         true, false},
        {"range without an end", 1, march, nullDate, given, 0, false, false},
        {"indefinite with dates around the moment", 0, march, endsAt, given, 5, false, false},
        {"count with games left", 2, march, endsAt, given, 1, false, true},
        {"count served", 2, march, endsAt, given, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHold h;
        // An inactive hold is never in force, so without this the last check would fail on each
        // row that expects true.
        h.SetActive(true);
        h.SetDuration(c.duration);
        h.SetStartDate(c.start);
        h.SetEndDate(c.end);
        h.SetCountLeft(c.left);
        EXPECT_EQ(h.IsDateRangeInForce(c.moment), c.range);
        // Takes no moment: a count hold depends on the games left, not on its dates.
        EXPECT_EQ(h.IsCountInForce(), c.count);
        // The roster, the statistics sheet and the game sheet ask the same.
        EXPECT_EQ(h.IsInForceOn(c.moment), c.range || c.count || c.duration == 0);
    }
}

TEST(HoldRowTest, InForceOnAGameDay) {
    // A game on 6 May: a range is judged by its days, whatever time of day
    // it was given at; the other durations as at any time.
    const COleDateTime game(2031, 5, 6, 0, 0, 0);
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    // Here the moment is fixed at midnight of the game day and the holds vary. A range starting at
    // 23:00 that day still covers the game, while one ending at 23:59 the day before does not. The
    // inactive range spans 1 to 9 May, so only its flag keeps it out.
    struct Case {
        const char* what;
        bool active;
        int duration;
        COleDateTime start, end;
        int left;
        bool inForce;
    } cases[] = {
        {"range ending at noon of the game day", true, 1, COleDateTime(2031, 5, 1, 9, 0, 0),
         COleDateTime(2031, 5, 6, 12, 0, 0), 0, true},
        {"range starting late on the game day", true, 1, COleDateTime(2031, 5, 6, 23, 0, 0),
         COleDateTime(2031, 5, 9, 0, 0, 0), 0, true},
        {"range ended the day before", true, 1, COleDateTime(2031, 5, 1, 0, 0, 0), COleDateTime(2031, 5, 5, 23, 59, 0),
         0, false},
        {"range starting the day after", true, 1, COleDateTime(2031, 5, 7, 0, 0, 0), COleDateTime(2031, 5, 9, 0, 0, 0),
         0, false},
        {"range without an end", true, 1, COleDateTime(2031, 5, 1, 0, 0, 0), nullDate, 0, false},
        {"range held but inactive", false, 1, COleDateTime(2031, 5, 1, 0, 0, 0), COleDateTime(2031, 5, 9, 0, 0, 0), 0,
         false},
        {"indefinite", true, 0, nullDate, nullDate, 0, true},
        {"count with games left", true, 2, nullDate, nullDate, 1, true},
        {"count served", true, 2, nullDate, nullDate, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHold h;
        h.SetActive(c.active);
        h.SetDuration(c.duration);
        h.SetStartDate(c.start);
        h.SetEndDate(c.end);
        h.SetCountLeft(c.left);
        EXPECT_EQ(h.IsInForceOn(game), c.inForce);
    }
}

// ---- the table

class HoldsTest : public vktest::TableTest {
protected:
    void SetUp() override {
        vktest::TableTest::SetUp();
        // Without a ready database the rows below can't be written, so the set-up ends before Db()
        // is used.
        if (!Ready()) return;
        // The members the holds are for.
        for (long id = 1; id <= 9; ++id) vktest::EnsureRows(Db(), Engine().kind, "participants", {id}, {"member_id"});
        // The participant of StoresEveryColumnAsGiven, outside the run of 1 to 9.
        vktest::EnsureRows(Db(), Engine().kind, "participants", {42}, {"member_id"});
    }
    // Takes the hold by value, so the caller's object stays as it was. The check is an EXPECT
    // because a fatal assertion can't be used in a function that returns a value; after a failure
    // the test goes on with the id Add returned.
    long AddOrFail(CHolds& t, CHold h) {
        const long id = t.Add(&h);
        EXPECT_GT(id, 0) << t.GetLastError();
        return id;
    }
    // Counts with a recordset of its own instead of CHolds, so the class under test doesn't vouch
    // for its own writes.
    int CountRows() {
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(("SELECT COUNT(*) AS n FROM " + Q("holds")).c_str()), 0);
        return std::atoi(rs.GetValueAsString("n"));
    }
};

TEST_P(HoldsTest, ValidationRefusesAndWritesNothing) {
    CHolds t;
    // All failures are gathered into one text, the participant's before the count's, each ending
    // in a line break. A participant of 0 counts as blank just as -1 does, and the total is only
    // checked for duration 2.
    struct Case {
        long participant;
        int duration, total;
        const char* errors;
    } cases[] = {
        {4, 2, 0, "Count must be greater than zero (0).\r\n"},
        {-1, 2, 0, "Participant can't be blank.\r\nCount must be greater than zero (0).\r\n"},
        {0, 0, 0, "Participant can't be blank.\r\n"},
        {4, 2, -3, "Count must be greater than zero (0).\r\n"},
    };
    for (const auto& c : cases) {
        CHold h = MakeHold(c.participant, c.duration, c.total, 0);
        EXPECT_EQ(t.Add(&h), -1);
        EXPECT_EQ(t.GetLastError(), c.errors);
    }
    // Refused rows must not reach the table, not even in part.
    EXPECT_EQ(CountRows(), 0);

    // A count of 0 is fine for an indefinite or a date-range hold.
    AddOrFail(t, MakeHold(4, 0, 0, 0));
    AddOrFail(t, MakeHold(4, 1, 0, 0));

    CHold unsaved = MakeHold(-1, 0, 0, 0);
    // Id 0 names no stored hold. Update reports this after the participant's error, in the same
    // text.
    unsaved.SetID(0);
    EXPECT_FALSE(t.Update(&unsaved));
    EXPECT_EQ(t.GetLastError(), "Participant can't be blank.\r\nInvalid hold id.\r\n");

    EXPECT_FALSE(t.Delete(0));
    EXPECT_EQ(t.GetLastError(), "No hold to delete.");
    // The two holds accepted above are still there after the refused update and delete.
    EXPECT_EQ(CountRows(), 2);
}

TEST_P(HoldsTest, ADateRangeThatEndsBeforeItStartsIsRefused) {
    CHolds t;
    // Refusal depends on the calendar days alone: 2 March 08:00 to 1 March 23:00 is refused, but 1
    // March 18:00 to 1 March 09:00 is one day and passes.
    const struct {
        const char* what;
        int duration;
        COleDateTime start, end;
        bool refused;
    } cases[] = {
        {"end the day before", VK_HOLD_DATE_RANGE, {2024, 3, 2, 8, 0, 0}, {2024, 3, 1, 23, 0, 0}, true},
        {"end a year before", VK_HOLD_DATE_RANGE, {2025, 1, 1, 0, 0, 0}, {2024, 12, 31, 0, 0, 0}, true},
        // The days count, not the times of day the row keeps.
        {"one day, end time earlier", VK_HOLD_DATE_RANGE, {2024, 3, 1, 18, 0, 0}, {2024, 3, 1, 9, 0, 0}, false},
        {"end after start", VK_HOLD_DATE_RANGE, {2024, 3, 1, 8, 0, 0}, {2024, 4, 1, 8, 0, 0}, false},
        // Other durations do not use the dates.
        {"indefinite", VK_HOLD_INDEFINITE, {2024, 3, 2, 8, 0, 0}, {2024, 3, 1, 8, 0, 0}, false},
    };
    // Counts the accepted rows, so the row count below also shows that the refused ones were not
    // written.
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHold h = MakeHold(4, c.duration, 0, 0);
        h.SetStartDate(c.start);
        h.SetEndDate(c.end);
        const long id = t.Add(&h);
        if (c.refused) {
            EXPECT_EQ(id, -1);
            EXPECT_EQ(t.GetLastError(), "End date can't be before the start date.\r\n");
        } else {
            EXPECT_GT(id, 0) << t.GetLastError();
            ++added;
        }
    }
    EXPECT_EQ(CountRows(), added);

    // An update is held to the same rule and leaves the stored row as it was.
    CHold h = MakeHold(4, VK_HOLD_DATE_RANGE, 0, 0);
    h.SetStartDate(COleDateTime(2024, 5, 1, 0, 0, 0));
    h.SetEndDate(COleDateTime(2024, 5, 31, 0, 0, 0));
    // Add works on a copy inside AddOrFail, so the new id has to be put into h before Update can
    // find the row.
    h.SetID(AddOrFail(t, h));
    h.SetEndDate(COleDateTime(2024, 4, 30, 0, 0, 0));
    EXPECT_FALSE(t.Update(&h));
    EXPECT_EQ(t.GetLastError(), "End date can't be before the start date.\r\n");
    // Reads the row from the database again, because h already carries the refused date.
    ASSERT_EQ(t.GetHoldByID(h.GetID(), "", ""), 1);
    EXPECT_EQ(Stamp(t.GetAt(0)->GetEndDate()), "2024-05-31 00:00:00");
}

TEST_P(HoldsTest, StoresEveryColumnAsGiven) {
    CHolds t;
    CHold h = MakeHold(42, 1, 0, 0);
    h.SetActive(true);
    h.SetOption1("3");
    h.SetOption2("17");
    h.SetStartDate(COleDateTime(2024, 3, 1, 8, 30, 0));
    h.SetEndDate(COleDateTime(2024, 3, 15, 21, 45, 30));
    // Quotes, a backslash and the |s| and |e| marks that filters put around column names: all of
    // it is plain text here and must come back unchanged.
    h.SetDescription("O'Brien's \"late\" hold, C:\\rec |s|x|e|");
    const long id = t.Add(&h);
    ASSERT_GT(id, 0) << t.GetLastError();
    // Add hands the new id back only as its result; the hold passed in keeps -1.
    EXPECT_EQ(h.GetID(), -1);

    ASSERT_EQ(t.GetHoldByID(id, "", ""), 1);
    // A copy, because the next query on t replaces the rows that GetAt points into.
    const CHold stored = *t.GetAt(0);
    EXPECT_EQ(stored.GetID(), id);
    EXPECT_TRUE(stored.GetActive());
    EXPECT_EQ(stored.GetParticipantID(), 42);
    EXPECT_EQ(stored.GetOption1(), "3");
    EXPECT_EQ(stored.GetOption2(), "17");
    EXPECT_EQ(stored.GetOption3(), "");
    EXPECT_EQ(stored.GetDuration(), 1);
    EXPECT_EQ(Stamp(stored.GetStartDate()), "2024-03-01 08:30:00");
    EXPECT_EQ(Stamp(stored.GetEndDate()), "2024-03-15 21:45:30");
    EXPECT_EQ(stored.GetDescription(), h.GetDescription());
    // Comes from the default argument of MakeHold.
    EXPECT_EQ(stored.GetAddedBy(), "Q");

    // Columns not asked for keep their defaults.
    ASSERT_EQ(t.Select("id, added_by", "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), id);
    EXPECT_EQ(t.GetAt(0)->GetParticipantID(), -1);
    EXPECT_FALSE(t.GetAt(0)->GetActive());
    EXPECT_EQ(t.GetAt(0)->GetOption1(), "");

    // Starts from the stored hold to keep its id, by which Update finds the row, and the columns
    // not changed here.
    CHold changed = stored;
    changed.SetDuration(2);
    changed.SetTotalCount(4);
    changed.SetCountLeft(4);
    changed.SetDescription("two games");
    ASSERT_TRUE(t.Update(&changed)) << t.GetLastError();
    ASSERT_EQ(t.GetHoldByID(id, "duration, total_count, count_left, description", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetDuration(), 2);
    EXPECT_EQ(t.GetAt(0)->GetCountLeft(), 4);
    EXPECT_EQ(t.GetAt(0)->GetDescription(), "two games");

    ASSERT_TRUE(t.Delete(id)) << t.GetLastError();
    EXPECT_EQ(CountRows(), 0);
}

TEST_P(HoldsTest, EachProductSeesItsOwnHolds) {
    CHolds t;
    AddOrFail(t, MakeHold(7, 0, 0, 0, "Q"));
    AddOrFail(t, MakeHold(7, 0, 0, 0, "T"));
    AddOrFail(t, MakeHold(8, 0, 0, 0, "Q"));
    // Participant 7 has two holds and the code Q has two, but only one row matches both.
    EXPECT_EQ(t.GetHoldsByParticipantIDAndAddedBy(7, "Q", "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetAddedBy(), "Q");
    EXPECT_EQ(t.GetHoldsByParticipantIDAndAddedBy(7, "T", "id", ""), 1);
    // A code is a value, never part of the statement.
    EXPECT_EQ(t.GetHoldsByParticipantIDAndAddedBy(7, "Q' OR 'a' = 'a", "id", ""), 0);
}

TEST_P(HoldsTest, ToggleActive) {
    CHolds t;
    const long id = AddOrFail(t, MakeHold(7, 0, 0, 0));
    // MakeHold leaves the hold inactive, so the first toggle turns it on and the second turns it
    // off.
    ASSERT_TRUE(t.ToggleActive(id)) << t.GetLastError();
    ASSERT_EQ(t.GetHoldByID(id, "active, participant_id", ""), 1);
    EXPECT_TRUE(t.GetAt(0)->GetActive());
    // Toggling touches only the flag; the rest of the row stays.
    EXPECT_EQ(t.GetAt(0)->GetParticipantID(), 7);
    ASSERT_TRUE(t.ToggleActive(id));
    ASSERT_EQ(t.GetHoldByID(id, "active", ""), 1);
    EXPECT_FALSE(t.GetAt(0)->GetActive());

    // An id that no row has is a failure, and no row is created for it.
    EXPECT_FALSE(t.ToggleActive(id + 100));
    EXPECT_EQ(CountRows(), 1);
}

// The count holds of league play: one participant's holds of every kind,
// counted for one game, and the same game taken back.
TEST_P(HoldsTest, CountsFollowTheGamesTheyCover) {
    const long kPlayer = 7, kTerm = 3, kSport = 5, kTeam = 9;
    // Only active count holds whose scope covers the game move. The count stays between 0 and the
    // total: served remains at 0 when a game is played, and untouched remains at 3 of 3 when one
    // is taken back. Listing is wider than counting, so inactive, served and indefinite holds are
    // listed although a game leaves them alone.
    struct Case {
        const char* name;
        long participant;
        bool active;
        const char *o1, *o2, *o3;
        int duration, total, left;
        const char* addedBy;
        bool listed;        // GetHoldsByParticipantIDAndOptions for the game
        int afterPlayed;    // count_left after DecrementCountLeft
        int afterTakenBack; // count_left after IncrementCountLeft (from the start)
        int afterOtherSport;  // after a game of another sport of the term
    } cases[] = {
        {"all", kPlayer, true, "", "", "", 2, 3, 2, "Q", true, 1, 3, 1},
        {"term", kPlayer, true, "3", "", "", 2, 3, 2, "Q", true, 1, 3, 1},
        {"sport", kPlayer, true, "3", "5", "", 2, 3, 2, "Q", true, 1, 3, 2},
        {"team", kPlayer, true, "3", "5", "9", 2, 3, 2, "Q", true, 1, 3, 2},
        {"other team", kPlayer, true, "3", "5", "8", 2, 3, 2, "Q", false, 2, 2, 2},
        {"other sport", kPlayer, true, "3", "6", "", 2, 3, 2, "Q", false, 2, 2, 1},
        {"other term", kPlayer, true, "4", "", "", 2, 3, 2, "Q", false, 2, 2, 2},
        {"other product", kPlayer, true, "", "", "", 2, 3, 2, "T", false, 2, 2, 2},
        {"inactive", kPlayer, false, "", "", "", 2, 3, 2, "Q", true, 2, 2, 2},
        {"served", kPlayer, true, "", "", "", 2, 3, 0, "Q", true, 0, 1, 0},
        {"untouched", kPlayer, true, "", "", "", 2, 3, 3, "Q", true, 2, 3, 2},
        {"indefinite", kPlayer, true, "", "", "", 0, 3, 2, "Q", true, 2, 2, 2},
        {"other player", 8, true, "", "", "", 2, 3, 2, "Q", false, 2, 2, 2},
    };
    // Loads the schema anew and adds every case again, so each of the three rounds starts from the
    // counts in the table above. The participants are needed again after that.
    auto load = [&] {
        LoadSchema();
        for (long player : {kPlayer, 8L}) vktest::EnsureRows(Db(), Engine().kind, "participants", {player}, {"member_id"});
        CHolds t;
        for (const auto& c : cases) {
            CHold h = MakeHold(c.participant, c.duration, c.total, c.left, c.addedBy);
            h.SetActive(c.active);
            h.SetOption1(c.o1);
            h.SetOption2(c.o2);
            h.SetOption3(c.o3);
            // The name goes into the description, which later tells which row belongs to which
            // case; names must therefore be unique.
            h.SetDescription(c.name);
            AddOrFail(t, h);
        }
    };
    auto counts = [&] {
        std::map<std::string, int> left;
        CHolds t;
        // The exact number of rows also proves that nothing is left over from an earlier round.
        EXPECT_EQ(t.Select("description, count_left", "", ""), static_cast<int>(std::size(cases)));
        for (int i = 0; i < t.GetSize(); ++i) left[t.GetAt(i)->GetDescription().str()] = t.GetAt(i)->GetCountLeft();
        return left;
    };

    load();
    {
        CHolds t;
        std::map<std::string, bool> listed;
        const int n = t.GetHoldsByParticipantIDAndOptions(kPlayer, kTerm, kSport, kTeam);
        for (int i = 0; i < n; ++i) listed[t.GetAt(i)->GetDescription().str()] = true;
        // A name missing from the map reads as false, which is what a hold that is not listed
        // should give.
        for (const auto& c : cases) EXPECT_EQ(listed[c.name], c.listed) << c.name;

        ASSERT_TRUE(t.DecrementCountLeft(kPlayer, kTerm, kSport, kTeam)) << t.GetLastError();
    }
    auto left = counts();
    for (const auto& c : cases) EXPECT_EQ(left[c.name], c.afterPlayed) << "played: " << c.name;

    // Starts over, so that taking back is measured from the given counts: all goes from 2 to 3,
    // where after the played game it would only go from 1 back to 2.
    load();
    {
        CHolds t;
        ASSERT_TRUE(t.IncrementCountLeft(kPlayer, kTerm, kSport, kTeam)) << t.GetLastError();
    }
    left = counts();
    for (const auto& c : cases) EXPECT_EQ(left[c.name], c.afterTakenBack) << "taken back: " << c.name;

    load();
    {
        CHolds t;
        // A game of sport 6 in the same term: the all, term and other sport holds drop from 2 to
        // 1, while those for sport 5 and its teams stay at 2.
        ASSERT_TRUE(t.DecrementCountLeft(kPlayer, kTerm, 6, 1)) << t.GetLastError();
    }
    left = counts();
    for (const auto& c : cases) EXPECT_EQ(left[c.name], c.afterOtherSport) << "other sport: " << c.name;
}

TEST_P(HoldsTest, DatabaseErrorsAreReported) {
    // Overriding TableName sends the inherited Add to a table that does not exist, so the error
    // comes from the database and not from validation.
    struct CHoldsOnMissingTable : CHolds {
        const char* TableName() const override { return "no_such_holds"; }
    } missing;
    CHold h = MakeHold(7, 0, 0, 0);
    EXPECT_EQ(missing.Add(&h), -1);
    EXPECT_FALSE(missing.GetLastError().IsEmpty());

    CHolds t;
    // A failed query gives -1, not 0, so a caller can tell it from an empty result; no rows are
    // kept.
    EXPECT_EQ(t.Select("id", "|s|no_such_column|e| = 1", ""), -1);
    EXPECT_FALSE(t.GetLastError().IsEmpty());
    EXPECT_EQ(t.GetSize(), 0);
}

// The TEST_P bodies above run only for the parameters they are instantiated with here.
VK_INSTANTIATE_DB_TEST(HoldsTest);

}  // namespace
