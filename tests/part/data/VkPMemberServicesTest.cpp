// The membership services on a member database made from the member schema,
// on each engine, at a fixed moment: Wednesday 4 March 2026, 10:30.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/Schema.h"
#include "dbcore/DynamicRecordset.h"
#include "platform/Notice.h"
#include "tests/common/MemberDatabaseTest.h"
#include "tests/common/TestConfig.h"
#include "part/data/VkPMemberHoldEditor.h"
#include "part/data/VkPMemberHolds.h"
#include "part/data/VkPMemberPriceTable.h"
#include "part/data/VkPMemberServices.h"
#include "part/data/VkPMembershipEditor.h"
#include "dbcore/VkSqlDialect.h"
#include "part/data/VkPMemberships.h"

namespace {

// The order matters: the expected[4] arrays below are read by the same index.
const char* const kCodes[] = {"Q", "L", "T", "B"};

class VkPMemberServicesTest : public vktest::MemberDatabaseTest {
protected:
    // The clock is handed in as a function, so "now" is the same moment whenever the tests run.
    // Expected results count from it: 4 March 10:29 is past, 10:30 is now, and the weekday is
    // number 3.
    CVkPMemberServices Services() {
        return CVkPMemberServices(&Db(), Engine().databaseType, [] { return COleDateTime(2026, 3, 4, 10, 30, 0); });
    }
    static std::string Time(const char* hhmm) { return std::string(hhmm) + ":00"; }
    // SQLite has no time type, so a time is stored there as text on 1899-12-30, day zero of
    // COleDateTime. MariaDB takes the bare time.
    std::string TimeLiteral(const char* hhmm) const {
        return IsSQLite() ? "'1899-12-30 " + Time(hhmm) + "'" : "'" + Time(hhmm) + "'";
    }
    // A null start or end is stored as NULL, which leaves the member without a date range. The ID
    // goes in without its quotes doubled, so it must not contain one.
    void AddMember(const std::string& id, const char* start = nullptr, const char* end = nullptr, bool org = false) {
        Exec("INSERT INTO " + Q("Members") + " (ID_Number, Last_Name, Organization, Start_Date, End_Date) VALUES ('" +
             id + "', 'Doe', " + (org ? "1" : "0") + ", " + (start ? "'" + std::string(start) + "'" : "NULL") + ", " +
             (end ? "'" + std::string(end) + "'" : "NULL") + ")");
    }
    // Goes through CVkPMemberships instead of an INSERT of its own, since the callers need the
    // index the database gave the row. It checks with EXPECT because gtest's ASSERT can't be used
    // in a function that returns a value. Zero entries mean that visits are not counted.
    long AddMembership(const char* id, const char* contract, const COleDateTime& start, const COleDateTime& end,
                       long entries = 0, long remaining = 0) {
        CVkPMemberships memberships(&Db(), Engine().databaseType);
        CVkPMembership row;
        row.SetIDNumber(id);
        row.SetContractName(contract);
        row.SetStartDateTime(start);
        row.SetEndDateTime(end);
        row.SetNumOfEntries(entries);
        row.SetNumOfEntriesRemaining(remaining);
        const long index = memberships.Add(&row);
        EXPECT_GT(index, 0) << memberships.GetLastError();
        return index;
    }
    // A contract row: day -1 (every day) or 0..6; a time window when given.
    void AddContractRow(const char* contract, int day, const char* from = nullptr, const char* to = nullptr) {
        // Whether a start time is given also sets Day_Time_Access, so a row without times admits
        // for the whole day. Both times are given or neither. Days count from Sunday as 0: Tuesday
        // is 2 and Wednesday 3.
        Exec("INSERT INTO " + Q("Member Contracts") + " (Contract, " + Q("Day") + ", Day_Time_Access, Start_Time, " +
             "End_Time) VALUES ('" + contract + "', " + std::to_string(day) + ", " + (from ? "1" : "0") + ", " +
             (from ? TimeLiteral(from) : "NULL") + ", " + (to ? TimeLiteral(to) : "NULL") + ")");
    }
    // The search goes on two places further, past the quote and its double, or it would find the
    // same quote for ever.
    static std::string Esc(std::string text) {
        for (size_t i = text.find('\''); i != std::string::npos; i = text.find('\'', i + 2)) text.insert(i, "'");
        return text;
    }
    // Writes the row directly, past the checks of StoreHold, so that a test can store forms the
    // dialog would not produce. It does not name Hold_ID, which lets it fill the old table shape
    // as well as the new one.
    void AddHold(const std::string& id, const char* addedBy, bool active, int duration, const char* start,
                 const char* end, const char* o1, const char* o2 = "All", const char* o3 = "All") {
        Exec("INSERT INTO " + Q("Holds") + " (ID_Number, Active, Added_By, Duration, Start_Date, End_Date, Option1, " +
             "Option2, Option3) VALUES ('" + Esc(id) + "', " + (active ? "1" : "0") + ", '" + addedBy + "', " +
             std::to_string(duration) + ", '" + start + "', '" + end + "', '" + Esc(o1) + "', '" + Esc(o2) + "', '" +
             Esc(o3) + "')");
    }
    // An active hold on every scope, added by the facility product.
    static CVkPMemberHold NewHold(const char* id) {
        // Hold_ID, duration and dates keep their defaults. Without an ID the hold counts as not
        // stored yet, so StoreHold adds it, and without a duration it has no end.
        CVkPMemberHold hold;
        hold.SetIDNumber(id);
        hold.SetAddedBy("T");
        hold.SetActive(true);
        hold.SetOption1("All");
        hold.SetOption2("All");
        hold.SetOption3("All");
        return hold;
    }
    std::string MemberColumn(const char* id, const char* column) {
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(("SELECT " + Q(column) + " FROM " + Q("Members") + " WHERE ID_Number = '" + id + "'").c_str()),
                  0);
        return rs.IsEOF() ? "<none>" : rs.GetValueAsString(column).str();
    }
};

// The month lies around the fixed moment, so a membership with these bounds is current in every
// test that uses it.
const COleDateTime kMonthStart(2026, 3, 1, 0, 0, 0);
const COleDateTime kMonthEnd(2026, 3, 31, 23, 59, 59);

TEST_P(VkPMemberServicesTest, EligibilityByCallingCode) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        // Decides whose holds count: with true those of the member's own ID, with false those of
        // the household head named next.
        bool checkOwnID;
        const char* household;
        // 0 is eligible, 1 not current, 2 entries used up and 3 on hold. A hold shows up for T
        // alone, which is why the four callers can get different answers for the same data.
        int expected[4];  // Q, L, T, B
    };
    using S = CVkPMemberServices;
    // Each setup builds one situation for m1 in an empty database. Neighbouring cases mostly
    // differ in one fact, so a failure points at the rule: 10 entries with 0 left are used up,
    // while 0 of 0 are not counted.
    const Case cases[] = {
        {"no membership, no date range", [&] { AddMember("m1"); }, true, "", {S::kNotCurrent, 1, 1, 1}},
        {"no membership, date range covers today", [&] { AddMember("m1", "2026-03-01", "2026-03-04"); }, true, "",
         {0, 0, 0, 0}},
        {"date range ended yesterday", [&] { AddMember("m1", "2026-02-01", "2026-03-03"); }, true, "", {1, 1, 1, 1}},
        {"organization, held by the facility product",
         [&] {
             // Without dates or a membership this member would be refused like the one in the
             // first case. The organization flag alone makes it eligible for Q, L and B.
             AddMember("m1", nullptr, nullptr, true);
             AddHold("m1", "T", true, 0, "2026-01-01", "2026-01-01", "All");
         },
         true, "", {0, 0, S::kOnHold, 0}},
        {"current membership of an every-day contract",
         [&] {
             AddMember("m1");
             AddMembership("m1", "Annual", kMonthStart, kMonthEnd);
             AddContractRow("Annual", -1);
         },
         true, "", {0, 0, 0, 0}},
        {"membership ended a minute ago",
         [&] {
             // A membership is compared with its time of day: an end at 10:29 is over at 10:30,
             // although the day is the same. The member's own date range goes by whole days
             // instead.
             AddMember("m1");
             AddMembership("m1", "Annual", kMonthStart, COleDateTime(2026, 3, 4, 10, 29, 0));
             AddContractRow("Annual", -1);
         },
         true, "", {1, 1, 1, 1}},
        {"entries used up",
         [&] {
             AddMember("m1");
             AddMembership("m1", "Ten visits", kMonthStart, kMonthEnd, 10, 0);
             AddContractRow("Ten visits", -1);
         },
         true, "", {S::kEntriesUsedUp, 2, 2, 2}},
        {"entries not counted",
         [&] {
             AddMember("m1");
             // The same zero remaining entries as in the case before, but with a total of zero the
             // contract does not count visits, so nothing can be used up.
             AddMembership("m1", "Annual", kMonthStart, kMonthEnd, 0, 0);
             AddContractRow("Annual", -1);
         },
         true, "", {0, 0, 0, 0}},
        {"today's window holds now",
         [&] {
             AddMember("m1");
             AddMembership("m1", "Mornings", kMonthStart, kMonthEnd);
             // Two windows on one day are alternatives. The first is over at 09:00, the second
             // ends at exactly 10:30 and still admits, so the end time belongs to the window.
             AddContractRow("Mornings", 3, "08:00", "09:00");
             AddContractRow("Mornings", 3, "10:00", "10:30");
         },
         true, "", {0, 0, 0, 0}},
        {"outside every window of today",
         [&] {
             AddMember("m1");
             AddMembership("m1", "Mornings", kMonthStart, kMonthEnd);
             AddContractRow("Mornings", 3, "08:00", "09:00");
             // The start at 10:31 is one minute after now, and 08:00 to 09:00 is past, so neither
             // window admits.
             AddContractRow("Mornings", 3, "10:31", "12:00");
         },
         true, "", {1, 1, 1, 1}},
        {"the contract admits on other days only",
         [&] {
             AddMember("m1");
             AddMembership("m1", "Tuesdays", kMonthStart, kMonthEnd);
             // The window covers the whole day but belongs to Tuesday, so on a Wednesday the
             // contract has no row that admits.
             AddContractRow("Tuesdays", 2, "00:00", "23:59");
         },
         true, "", {1, 1, 1, 1}},
        {"the household's head is held",
         [&] {
             AddMember("m1");
             AddMembership("m1", "Annual", kMonthStart, kMonthEnd);
             AddContractRow("Annual", -1);
             // The head has a hold but no row in Members, so the hold is found by the ID alone.
             // For T the answer is 3 although m1's membership is in order.
             AddHold("head", "T", true, 0, "2026-01-01", "2026-01-01", "All");
         },
         false, "head", {0, 0, 3, 0}},
        {"the own ID is tested when asked, not the head's",
         [&] {
             AddMember("m1");
             AddMembership("m1", "Annual", kMonthStart, kMonthEnd);
             AddContractRow("Annual", -1);
             // The same data as in the case before. Only checkOwnID differs, and the head's hold
             // no longer counts.
             AddHold("head", "T", true, 0, "2026-01-01", "2026-01-01", "All");
         },
         true, "head", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            // A new database for each caller as well as each case, because an eligible answer
            // writes the membership into the member's row. The next caller would otherwise start
            // from changed data, and the setup would add m1 a second time.
            FreshMemberDatabase();
            c.setUp();
            CVkPMemberServices services = Services();
            EXPECT_EQ(services.IsMemberEligible("m1", kCodes[i], "", c.checkOwnID, c.household), c.expected[i])
                << c.name << ", caller " << kCodes[i] << ": " << services.GetLastError();
        }
    }
}

// A member's date range stored by another program with a time of day:
// the day stored counts as that day on every engine.
TEST_P(VkPMemberServicesTest, AMembersDateRangeStoredWithATimeOfDayCoversThatDay) {
    // The times are chosen to give a wrong answer if they counted: a start at 23:59:59 today would
    // not have begun at 10:30, and an end at 00:00:00 today would be over. The last two rows miss
    // today by one day on either side.
    const struct {
        const char *start, *end;
        bool current;
    } cases[] = {
        {"2026-03-04", "2026-03-31", true},
        {"2026-03-04 00:00:00", "2026-03-31", true},
        {"2026-03-04 23:59:59", "2026-03-31", true},
        {"2026-02-01", "2026-03-04", true},
        {"2026-02-01", "2026-03-04 00:00:00", true},
        {"2026-02-01", "2026-03-04 23:59:59", true},
        {"2026-02-01", "2026-03-03 23:59:59", false},
        {"2026-03-05 00:00:00", "2026-03-31", false},
    };
    // No membership is added, so the date range alone decides. One member is enough, as each case
    // overwrites both dates.
    AddMember("m1");
    CVkPMemberServices services = Services();
    for (const auto& c : cases) {
        Exec("UPDATE " + Q("Members") + " SET Start_Date = '" + c.start + "', End_Date = '" + c.end +
             "' WHERE ID_Number = 'm1'");
        EXPECT_EQ(services.IsMemberEligible("m1", "Q", "", true, ""), c.current ? 0 : CVkPMemberServices::kNotCurrent)
            << c.start << " - " << c.end << ": " << services.GetLastError();
    }
}

TEST_P(VkPMemberServicesTest, CurrentMembershipBecomesTheMembersOwn) {
    AddMember("m1");
    // This longer membership covers today too. It is deleted again below, so that the one left has
    // a higher index than the first and Contract_Unit can't match by starting at 1.
    AddMembership("m1", "Annual", COleDateTime(2026, 1, 1, 0, 0, 0), COleDateTime(2026, 12, 31, 23, 59, 0));
    const long current = AddMembership("m1", "Annual", kMonthStart, COleDateTime(2026, 3, 20, 18, 0, 0));
    EXPECT_GT(current, 0);
    Exec("DELETE FROM " + Q("Memberships") + " WHERE " + Q("Index") + " < " + std::to_string(current));
    AddContractRow("Annual", -1);
    CVkPMemberServices services = Services();
    // The question itself does the writing: finding a current membership stores its index and days
    // in the member's row, which the lines below read back.
    EXPECT_EQ(services.IsMemberEligible("m1", "Q", "", true, ""), 0);
    EXPECT_EQ(MemberColumn("m1", "Contract_Unit"), std::to_string(current));
    // The days of the membership, at midnight.
    EXPECT_EQ(MemberColumn("m1", "Start_Date"), "3/1/2026");
    // The membership ends on 20 March at 18:00, and the member's row keeps just the day.
    EXPECT_EQ(MemberColumn("m1", "End_Date"), "3/20/2026");
}

TEST_P(VkPMemberServicesTest, HoldsCountForTheFacilityProductOnly) {
    struct Case {
        const char* name;
        const char *addedBy, *start, *end;
        bool active;
        // With 0 the dates are not looked at: a hold from 1 January 2020 to the same day still
        // counts in 2026. With 7 they are, and a hold that ended at 10:29:59 is over one second
        // before now.
        int duration;
        const char *o1, *o2, *o3;           // the hold's scope
        // A hold counts when each of its options is All or equals the one asked about. A blank
        // question matches only All: a hold on Pool is not found by "", but is by Pool, and a hold
        // on Pool and Lane 1 is not found by Pool and Lane 2.
        const char *ask1, *ask2, *ask3;     // the scope asked about
        // For Q, L and B the answer must be false in each case, even for Q when the hold was added
        // by Q.
        bool held;                          // for caller T
    } cases[] = {
        {"without end", "T", "2020-01-01", "2020-01-01", true, 0, "All", "All", "All", "", "", "", true},
        {"inactive", "T", "2020-01-01", "2020-01-01", false, 0, "All", "All", "All", "", "", "", false},
        {"added by another product", "Q", "2020-01-01", "2020-01-01", true, 0, "All", "All", "All", "", "", "", false},
        {"period covers now", "T", "2026-03-04 10:00:00", "2026-03-04 11:00:00", true, 7, "All", "All", "All", "", "",
         "", true},
        {"period ended", "T", "2026-02-01", "2026-03-04 10:29:59", true, 7, "All", "All", "All", "", "", "", false},
        {"scoped hold, no scope asked", "T", "2020-01-01", "2020-01-01", true, 0, "Pool", "All", "All", "", "", "",
         false},
        {"scoped hold, that scope", "T", "2020-01-01", "2020-01-01", true, 0, "Pool", "All", "All", "Pool", "", "",
         true},
        {"scoped hold, another scope", "T", "2020-01-01", "2020-01-01", true, 0, "Pool", "All", "All", "Gym", "", "",
         false},
        {"every first scope, any asked", "T", "2020-01-01", "2020-01-01", true, 0, "All", "All", "All", "Gym", "", "",
         true},
        {"second scope differs", "T", "2020-01-01", "2020-01-01", true, 0, "Pool", "Lane 1", "All", "Pool", "Lane 2",
         "", false},
        {"second scope matches", "T", "2020-01-01", "2020-01-01", true, 0, "Pool", "Lane 1", "All", "Pool", "Lane 1",
         "", true},
        {"third scope differs", "T", "2020-01-01", "2020-01-01", true, 0, "Pool", "Lane 1", "Early", "Pool", "Lane 1",
         "Late", false},
        {"quote in the scope", "T", "2020-01-01", "2020-01-01", true, 0, "Kid's pool", "All", "All", "Kid's pool", "",
         "", true},
    };
    for (const Case& c : cases) {
        FreshMemberDatabase();
        // The member ID holds a quote, so each case also shows that the question quotes the ID
        // properly. AddHold doubles it for the insert.
        AddHold("O'Neil", c.addedBy, c.active, c.duration, c.start, c.end, c.o1, c.o2, c.o3);
        for (const char* code : kCodes) {
            CVkPMemberServices services = Services();
            // Starts as true, so the check below holds only if the call itself sets it to false.
            bool failed = true;
            EXPECT_EQ(services.DoesMemberHaveHold("O'Neil", code, c.ask1, c.ask2, c.ask3, &failed),
                      c.held && std::string(code) == "T")
                << c.name << ", caller " << code;
            EXPECT_FALSE(failed) << services.GetLastError();
        }
    }
}

TEST_P(VkPMemberServicesTest, ContractPriceFromTheCategoryTable) {
    CString error;
    ASSERT_TRUE(CreateMemberPriceTable(Db(), Engine().databaseType, "Staff_2026", error)) << error;
    // Prices are stored with or without a dollar sign, and the answer has none: $120.00 is
    // returned as 120.00.
    Exec("INSERT INTO " + Q("Staff_2026") + " (Area, Contract, Category_Price) VALUES ('<All>', 'Annual', '$120.00'), "
         "('Pool', 'Annual', '95.50'), ('<All>', 'Kid''s', '$10.00')");
    // A blank area reads the row <All>. A named area without a row of its own does not fall back
    // to it: Gym gives 0.00, not 120.00. No matching row is still a success.
    struct Case {
        const char *area, *contract, *price;
    } cases[] = {
        {"", "Annual", "120.00"},      {"Pool", "Annual", "95.50"}, {"Gym", "Annual", "0.00"},
        {"", "Monthly", "0.00"},       {"", "Kid's", "10.00"},      {"<All>", "Annual", "120.00"},
    };
    CVkPMemberServices services = Services();
    for (const Case& c : cases) {
        // The start value shows that the call wrote the price, also where the answer is 0.00.
        CString price = "unset";
        EXPECT_TRUE(services.GetContractPrice("Staff_2026", c.area, c.contract, price)) << services.GetLastError();
        EXPECT_EQ(price, c.price) << c.area << "/" << c.contract;
    }
    // Names that cannot be a price table never reach the database.
    const std::string tooLong(65, 'a');
    // Refused are an empty name, a space, brackets, a letter outside ASCII, a name of 65
    // characters (MariaDB allows 64) and the member database's own tables. The lower-case "holds"
    // shows that letter case does not get round that.
    for (const char* name : {"", "Staff 2026", "Staff]; DROP TABLE [Members", "Members", "holds",
                             "Ärzte", tooLong.c_str()}) {
        CString price = "unset";
        EXPECT_FALSE(services.GetContractPrice(name, "", "Annual", price)) << name;
        // A refusal leaves the caller's price as it was, so the return value has to be looked at
        // before the price is used.
        EXPECT_EQ(price, "unset");
        EXPECT_NE(services.GetLastError(), "");
        // Creating a price table goes by the same rule as reading one, so no table can be made
        // that GetContractPrice would then refuse by its name.
        EXPECT_FALSE(CreateMemberPriceTable(Db(), Engine().databaseType, name, error)) << name;
    }
    // A price table that does not exist is a failure, not a price of 0.
    CString price = "unset";
    // The name is allowed here, so this failure comes from the database and not from the check of
    // the name.
    EXPECT_FALSE(services.GetContractPrice("Missing", "", "Annual", price));
    EXPECT_NE(services.GetLastError(), "");
}

TEST_P(VkPMemberServicesTest, DatabaseFailureIsNoAnswer) {
    // The date range covers today and would make the member eligible. If the failed read of
    // Memberships were passed over, the answer would be 0 instead of the error.
    AddMember("m1", "2026-03-01", "2026-03-31");
    Exec("DROP TABLE " + Q("Memberships"));
    CVkPMemberServices services = Services();
    EXPECT_EQ(services.IsMemberEligible("m1", "T", "", true, ""), CVkPMemberServices::kEligibilityError);
    EXPECT_NE(services.GetLastError(), "");
    Exec("DROP TABLE " + Q("Holds"));
    bool failed = false;
    // The return value is false both for no hold and for a failed read. Only the flag tells them
    // apart, so a caller that leaves it out can't see the failure.
    EXPECT_FALSE(services.DoesMemberHaveHold("m1", "T", "", "", "", &failed));
    EXPECT_TRUE(failed);
}

// The services have no window: a read the database refuses (its table
// renamed away) shows no box, and its text is in GetLastError once.
TEST_P(VkPMemberServicesTest, AFailedReadShowsNoBoxAndGivesItsTextOnce) {
    AddMember("m1", "2026-03-01", "2026-03-31");
    CString error;
    ASSERT_TRUE(CreateMemberPriceTable(Db(), Engine().databaseType, "Club", error)) << error;
    struct Case {
        const char* table;  // renamed away
        // Returns true when the service reported the failure in its own way: an error code, the
        // failed flag or a false result.
        std::function<bool(CVkPMemberServices&)> failed;
    };
    const Case cases[] = {
        {"Memberships",
         [](CVkPMemberServices& s) {
             return s.IsMemberEligible("m1", "T", "", true, "") == CVkPMemberServices::kEligibilityError;
         }},
        {"Holds",
         [](CVkPMemberServices& s) {
             bool failed = false;
             return !s.DoesMemberHaveHold("m1", "T", "", "", "", &failed) && failed;
         }},
        {"Club",
         [](CVkPMemberServices& s) {
             CString price;
             return !s.GetContractPrice("Club", "", "Annual", price);
         }},
    };
    // The sink records notices in place of showing them, and the scoped object keeps it installed
    // until the test ends. A service that raised a box would raise the count.
    CRecordingNoticeSink notices;
    const CScopedNoticeSink installed(notices);
    for (const Case& c : cases) {
        // The table is renamed rather than dropped, so that it can be put back with its content
        // for the next case.
        Exec("ALTER TABLE " + Q(c.table) + " RENAME TO " + Q(std::string(c.table) + "_away"));
        // New services for each case, so that the text read below can't be left from an earlier
        // failure.
        CVkPMemberServices services = Services();
        EXPECT_TRUE(c.failed(services)) << c.table;
        EXPECT_EQ(notices.Count(), 0u) << c.table << ": " << notices.LastText();
        const CString text = services.GetLastError();
        EXPECT_NE(text.Find(c.table), -1) << c.table << ": " << text;
        // Looks for the first twelve characters of the text again from position 1. Finding them
        // would mean that the same message was put together twice.
        EXPECT_EQ(text.Find(text.Left(12), 1), -1) << c.table << " twice: " << text;
        Exec("ALTER TABLE " + Q(std::string(c.table) + "_away") + " RENAME TO " + Q(c.table));
        // Without this a notice of one case would be counted in the next one as well.
        notices.Clear();
    }
}

TEST_P(VkPMemberServicesTest, MembershipIndexesComeFromTheDatabaseAndDeletingMovesTheCurrentOne) {
    AddMember("m1");
    // Two memberships with the same contract and dates, so only the index tells them apart. The
    // lower one is expected to become the member's current one.
    const long first = AddMembership("m1", "Annual", kMonthStart, kMonthEnd);
    const long second = AddMembership("m1", "Annual", kMonthStart, kMonthEnd);
    EXPECT_GT(second, first);
    CVkPMemberServices services = Services();
    AddContractRow("Annual", -1);
    ASSERT_EQ(services.IsMemberEligible("m1", "Q", "", true, ""), 0);
    ASSERT_EQ(MemberColumn("m1", "Contract_Unit"), std::to_string(first));

    // A refused delete leaves the member's current membership as it was.
    if (IsSQLite())
        Exec("CREATE TRIGGER vk_refuse BEFORE DELETE ON [Memberships] BEGIN SELECT RAISE(ABORT, 'refused'); END");
    else
        Exec("CREATE TRIGGER vk_refuse BEFORE DELETE ON `Memberships` FOR EACH ROW SIGNAL SQLSTATE '45000' "
             "SET MESSAGE_TEXT = 'refused'");
    // The trigger lets the delete fail inside the database. DeleteByIndex also resets the member's
    // Contract_Unit, and that must not remain when the row itself stays, or the member would lose
    // a membership that still exists.
    CVkPMemberships memberships(&Db(), Engine().databaseType);
    EXPECT_FALSE(memberships.DeleteByIndex(first));
    EXPECT_NE(memberships.GetLastError(), "");
    EXPECT_EQ(MemberColumn("m1", "Contract_Unit"), std::to_string(first));

    Exec("DROP TRIGGER vk_refuse");
    EXPECT_TRUE(memberships.DeleteByIndex(first)) << memberships.GetLastError();
    // 0 stands for no current membership. Leaving the old index here would point at a row that is
    // gone.
    EXPECT_EQ(MemberColumn("m1", "Contract_Unit"), "0");
    // Returns the number of memberships found. The remaining one covers the fixed moment and is
    // now the only answer.
    EXPECT_EQ(memberships.SelectCurrent("m1", COleDateTime(2026, 3, 4, 10, 30, 0)), 1);
    EXPECT_EQ(memberships.GetAt(0)->GetIndex(), second);

    // An update writes the row of its Index, and only an existing one.
    CVkPMembership row = *memberships.GetAt(0);
    // The row is a copy, so it outlives the list's content, which SelectByMember below fills anew.
    row.SetContractName("Ten visits");
    row.SetNumOfEntriesRemaining(4);
    EXPECT_TRUE(memberships.UpdateByIndex(row)) << memberships.GetLastError();
    ASSERT_EQ(memberships.SelectByMember("m1"), 1);
    EXPECT_EQ(memberships.GetAt(0)->GetContractName(), "Ten visits");
    EXPECT_EQ(memberships.GetAt(0)->GetNumOfEntriesRemaining(), 4);
    // The start was not touched, so it must come back from the update as it was first stored.
    EXPECT_EQ(memberships.GetAt(0)->GetStartDateTime(), kMonthStart);
    // This index belongs to the row deleted above. The update has to fail instead of passing with
    // no row written or adding a new one.
    row.SetIndex(first);
    EXPECT_FALSE(memberships.UpdateByIndex(row));
    EXPECT_NE(memberships.GetLastError(), "");
}

// The holds the member dialog's page keeps are the ones the hold test
// looks at: added, toggled, changed and deleted by their Hold_ID.
TEST_P(VkPMemberServicesTest, MemberHoldsKeptByThePageAreTheTestedOnes) {
    AddMember("m1");
    CVkPMemberHolds holds(&Db(), Engine().databaseType);
    CVkPMemberHold hold = NewHold("m1");
    const long id = holds.Add(&hold);
    ASSERT_GT(id, 0) << holds.GetLastError();
    // A hold of another member that none of the steps below may touch. The last check of the test
    // looks at it again.
    AddHold("m2", "T", true, 0, "2026-03-01 00:00:00", "2026-03-31 23:59:59", "All");
    // The same services object answers throughout, so each question has to read the holds anew to
    // see the changes made in between.
    CVkPMemberServices services = Services();
    EXPECT_TRUE(services.DoesMemberHaveHold("m1", "T", "", "", ""));
    ASSERT_EQ(holds.SelectOfMember("m1", "T"), 1);
    EXPECT_EQ(holds.GetAt(0)->GetHoldID(), id);
    // The list is kept per product: the hold was added by T, so Q sees none.
    EXPECT_EQ(holds.SelectOfMember("m1", "Q"), 0);

    // Toggling twice brings the hold back to active, which the steps below need, since they expect
    // a change of dates alone to decide.
    EXPECT_TRUE(holds.ToggleActive(id)) << holds.GetLastError();
    EXPECT_FALSE(services.DoesMemberHaveHold("m1", "T", "", "", ""));
    EXPECT_TRUE(holds.ToggleActive(id)) << holds.GetLastError();

    // A range that is over; one that ends before it starts is refused.
    hold.SetHoldID(id);
    // StoreHold takes the hold as edited and as it was read, and compares the second with the
    // stored row. The copy is made before the edits for that reason.
    CVkPMemberHold loaded = hold;
    // A duration other than 0 makes the dates count. 1 to 28 February is over on 4 March, while an
    // end on 4 March at 23:59:59 still covers 10:30.
    hold.SetDuration(1);
    hold.SetStartDate(COleDateTime(2026, 2, 1, 0, 0, 0));
    hold.SetEndDate(COleDateTime(2026, 1, 31, 23, 59, 59));
    EXPECT_FALSE(holds.StoreHold(hold, loaded));
    EXPECT_EQ(holds.GetLastError(), "The end date must not be before the start date.");
    hold.SetEndDate(COleDateTime(2026, 2, 28, 23, 59, 59));
    EXPECT_TRUE(holds.StoreHold(hold, loaded)) << holds.GetLastError();
    EXPECT_FALSE(services.DoesMemberHaveHold("m1", "T", "", "", ""));
    // The stored row now has the February range, so the copy must follow. Saving against the older
    // one would look like another user's change and be refused.
    loaded = hold;
    hold.SetEndDate(COleDateTime(2026, 3, 4, 23, 59, 59));
    EXPECT_TRUE(holds.StoreHold(hold, loaded)) << holds.GetLastError();
    EXPECT_TRUE(services.DoesMemberHaveHold("m1", "T", "", "", ""));

    EXPECT_TRUE(holds.DeleteHold(id)) << holds.GetLastError();
    EXPECT_FALSE(services.DoesMemberHaveHold("m1", "T", "", "", ""));
    // The hold is gone, so its Hold_ID finds no row and the save fails instead of adding the hold
    // again.
    EXPECT_FALSE(holds.StoreHold(hold, hold));
    EXPECT_TRUE(services.DoesMemberHaveHold("m2", "T", "", "", ""));
}

// The hold dialog's OK and the page's finder: a hold without Hold_ID is
// added and gets its id, one with an id is updated (refused, nothing
// written, when it is gone or its dates are wrong); the finder answers by
// id, 0 for a hold that is gone.
TEST_P(VkPMemberServicesTest, HoldDialogStoresAHoldAndThePageFindsItByID) {
    AddMember("m1");
    CVkPMemberHolds holds(&Db(), Engine().databaseType);
    CVkPMemberHold hold = NewHold("m1");
    // For a new hold there is no stored row to compare with, so the same object serves as both
    // arguments. The new ID is written into the first one.
    ASSERT_TRUE(holds.StoreHold(hold, hold)) << holds.GetLastError();
    const long id = hold.GetHoldID();
    // Copied after the first save, so it has the ID and the values now stored, which the later
    // updates are compared with.
    const CVkPMemberHold loaded = hold;
    ASSERT_GT(id, 0);
    CVkPMemberHold other = hold;
    // The copy took over the first hold's ID. Setting it to -1 marks it as not stored, or the save
    // below would update the first hold.
    other.SetHoldID(-1);
    other.SetOption1("Pool");
    ASSERT_TRUE(holds.StoreHold(other, other)) << holds.GetLastError();
    EXPECT_GT(other.GetHoldID(), id);

    // SelectHold returns how many rows it found: 1 for a stored hold and 0 for one that is gone. A
    // failed read gives -1, so 0 is not an error.
    ASSERT_EQ(holds.SelectHold(id), 1) << holds.GetLastError();
    EXPECT_EQ(holds.GetAt(0)->GetOption1(), "All");
    ASSERT_EQ(holds.SelectHold(other.GetHoldID()), 1) << holds.GetLastError();
    EXPECT_EQ(holds.GetAt(0)->GetOption1(), "Pool");
    EXPECT_EQ(holds.SelectHold(other.GetHoldID() + 100), 0) << holds.GetLastError();

    // With its id it is updated, its dates checked.
    hold.SetOption2("Gym");
    hold.SetDuration(1);
    hold.SetStartDate(COleDateTime(2026, 3, 2, 0, 0, 0));
    // Ends on 1 March, one day before it starts, so the save below is refused.
    hold.SetEndDate(COleDateTime(2026, 3, 1, 23, 59, 59));
    EXPECT_FALSE(holds.StoreHold(hold, loaded));
    hold.SetEndDate(COleDateTime(2026, 3, 9, 23, 59, 59));
    // The copy from before the refused save is still right, because that save wrote nothing.
    ASSERT_TRUE(holds.StoreHold(hold, loaded)) << holds.GetLastError();
    EXPECT_EQ(hold.GetHoldID(), id);
    ASSERT_EQ(holds.SelectHold(id), 1) << holds.GetLastError();
    EXPECT_EQ(holds.GetAt(0)->GetOption2(), "Gym");
    EXPECT_EQ(holds.GetAt(0)->GetEndDate(), COleDateTime(2026, 3, 9, 23, 59, 59));
    // Still two holds: the save with an ID changed its row and added none.
    EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("Holds")), 2);

    ASSERT_TRUE(holds.DeleteHold(id)) << holds.GetLastError();
    EXPECT_EQ(holds.SelectHold(id), 0) << holds.GetLastError();
    EXPECT_FALSE(holds.StoreHold(hold, hold));
    EXPECT_EQ(holds.GetLastError(), "The hold was deleted by another user.");
    // A hold that has gone counts as a failure from the database.
    EXPECT_TRUE(holds.IsLastErrorFromDatabase());
    // Only the second hold is left, so the refused save did not bring the first one back.
    EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("Holds")), 1);
}

// The hold dialog's fields for a stored hold, given back unchanged, store
// the hold as it was, whatever form its values have: blank options, a
// range with times of day, a duration other than 0 and 1, an indefinite
// hold with dates; a new hold starts on every value, without end.
TEST_P(VkPMemberServicesTest, HoldDialogFieldsLeftAsShownStoreTheHoldAsItWas) {
    AddMember("m1");
    // Each case has a value that the dialog could easily turn into its usual one: a blank option
    // into All, 08:15 into midnight, 17:30 into the end of the day, or duration 2 into 1.
    struct Case {
        const char* name;
        int duration;
        const char* start;
        const char* end;
        const char* o1;
        const char* o2;
        const char* o3;
    };
    const Case cases[] = {
        {"blank later options", 0, "2026-01-01 00:00:00", "2026-01-01 00:00:00", "Pool", "", ""},
        {"every option blank", 0, "2026-01-01 00:00:00", "2026-01-01 00:00:00", "", "", ""},
        {"a range with times of day", 1, "2026-03-02 08:15:00", "2026-03-09 17:30:00", "All", "All", "All"},
        {"a range of another duration", 2, "2026-03-02 00:00:00", "2026-03-09 23:59:59", "Gym", "All", ""},
        {"a range on one day, stored as dates", 1, "2026-03-04", "2026-03-04", "All", "All", "All"},
    };
    CVkPMemberHoldEditor editor(&Db(), Engine().databaseType);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves one hold per case, which the check for a single row below relies on.
        Exec("DELETE FROM " + Q("Holds"));
        AddHold("m1", "T", true, c.duration, c.start, c.end, c.o1, c.o2, c.o3);
        std::vector<CVkPMemberHold> rows;
        ASSERT_TRUE(editor.LoadMember("m1", "T", rows)) << editor.GetLastError();
        ASSERT_EQ(rows.size(), 1u);
        CVkPMemberHold loaded;
        ASSERT_EQ(editor.Read(rows[0].GetHoldID(), loaded), 1) << editor.GetLastError();
        // Shown turns a hold into the dialog's fields, and Edited puts fields back on the hold as
        // read. Passing the fields on unchanged is what OK does when the user has edited nothing.
        const CVkPMemberHoldFields shown = CVkPMemberHoldEditor::Shown(loaded);
        // A blank option is shown blank. Shown as All it would be stored as All on OK.
        EXPECT_EQ(shown.option2, c.o2);
        CVkPMemberHold hold = CVkPMemberHoldEditor::Edited(loaded, shown);
        ASSERT_TRUE(editor.Store(hold, loaded)) << editor.GetLastError();
        CVkPMemberHold stored;
        ASSERT_EQ(editor.Read(loaded.GetHoldID(), stored), 1) << editor.GetLastError();
        // A duration of 2 must come back as 2. It is a range like 1, and the fields alone would
        // not tell them apart.
        EXPECT_EQ(stored.GetDuration(), c.duration);
        EXPECT_EQ(stored.GetStartDate(), loaded.GetStartDate());
        EXPECT_EQ(stored.GetEndDate(), loaded.GetEndDate());
        EXPECT_EQ(stored.GetOption1(), c.o1);
        EXPECT_EQ(stored.GetOption2(), c.o2);
        EXPECT_EQ(stored.GetOption3(), c.o3);
        EXPECT_TRUE(stored.GetActive());
    }
    // A new hold with just the member and the product set. The other values come from the defaults
    // by way of Shown and Edited.
    CVkPMemberHold added;
    added.SetIDNumber("m1");
    added.SetAddedBy("T");
    CVkPMemberHold hold = CVkPMemberHoldEditor::Edited(added, CVkPMemberHoldEditor::Shown(added));
    ASSERT_TRUE(editor.Store(hold, added)) << editor.GetLastError();
    CVkPMemberHold stored;
    ASSERT_EQ(editor.Read(hold.GetHoldID(), stored), 1) << editor.GetLastError();
    EXPECT_TRUE(stored.GetActive());
    EXPECT_EQ(stored.GetDuration(), 0);
    // The three options are joined, so one comparison shows that each is All.
    EXPECT_EQ(stored.GetOption1() + stored.GetOption2() + stored.GetOption3(), "AllAllAll");
}

// Two users on one hold: the hold dialog of one has read it, the other
// changes it over a connection of its own before the first one's OK. The
// OK writes only the columns the dialog edits: another column's change
// stays; a change to one of its columns, or the hold removed, refuses the
// save and nothing is written.
TEST_P(VkPMemberServicesTest, HoldDialogSaveKeepsAnotherUsersChange) {
    struct Case {
        const char* name;
        std::string change;  // over the other connection; %ID% is the hold
        bool saved;
        // One string describes the whole table, so it also shows a second row added by mistake.
        // Empty means that no hold is left.
        const char* stored;  // ID_Number, Active, Duration, Option1, Option2 as stored afterwards
    };
    // The ID is known only once the case has added its hold, so the statement has a placeholder
    // that is filled in just before it is run.
    const std::string holds = "UPDATE " + Q("Holds") + " SET ";
    const std::string where = " WHERE " + Q("Hold_ID") + " = %ID%";
    // The user's own edit is always Option1 from All to Pool. Where the save goes through, Pool is
    // stored beside the other's change; where it is refused, Option1 still reads All and the
    // other's value stands.
    const Case cases[] = {
        {"nothing changed meanwhile", "", true, "m1 1 0 Pool All"},
        {"the member's ID renamed", holds + "ID_Number = 'm9'" + where, true, "m9 1 0 Pool All"},
        {"another option changed", holds + "Option2 = 'Gym'" + where, false, "m1 1 0 All Gym"},
        {"the hold toggled", holds + "Active = 0" + where, false, "m1 0 0 All All"},
        {"a range set", holds + "Duration = 1, Start_Date = '2026-01-01 00:00:00', End_Date = '2026-01-31 23:59:59'" +
                            where,
         false, "m1 1 1 All All"},
        {"the hold removed", "DELETE FROM " + Q("Holds") + where, false, ""},
    };
    // A connection of its own makes the change as another program would, outside the state of the
    // fixture's connection.
    CDatabase other;
    other.Open(Engine().dsn.c_str());
    ASSERT_TRUE(other.IsOpen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM " + Q("Holds"));
        AddHold("m1", "T", true, 0, "2026-01-01 00:00:00", "2026-01-01 00:00:00", "All");
        CVkPMemberHoldEditor editor(&Db(), Engine().databaseType);
        std::vector<CVkPMemberHold> rows;
        ASSERT_TRUE(editor.LoadMember("m1", "T", rows)) << editor.GetLastError();
        ASSERT_EQ(rows.size(), 1u);
        // Taken before the other connection writes, so it holds what the dialog had read, not what
        // is stored when the save runs.
        const CVkPMemberHold loaded = rows[0];
        CVkPMemberHoldFields fields = CVkPMemberHoldEditor::Shown(loaded);
        fields.option1 = "Pool";
        CVkPMemberHold hold = CVkPMemberHoldEditor::Edited(loaded, fields);
        if (!c.change.empty()) {
            std::string sql = c.change;
            // The 4 is the length of %ID%. The case without a change has no placeholder, which is
            // why it is left out above.
            sql.replace(sql.find("%ID%"), 4, std::to_string(loaded.GetHoldID()));
            other.ExecuteSQL(sql.c_str());
        }
        EXPECT_EQ(editor.Store(hold, loaded), c.saved) << editor.GetLastError();
        if (!c.saved) {
            // An empty expected content means the hold was removed. It picks the message: a hold
            // that is gone is reported differently from one that was changed.
            EXPECT_EQ(editor.GetLastError(),
                      *c.stored ? CString(CVkPMemberHolds::kChangedByAnotherUserText)
                                : CString("The hold was deleted by another user."));
        }
        std::string stored;
        CDynamicRecordset rs(&Db());
        ASSERT_EQ(rs.Open(("SELECT ID_Number, Active, Duration, Option1, Option2 FROM " + Q("Holds")).c_str()), 0);
        for (; !rs.IsEOF(); rs.MoveNext())
            for (const char* column : {"ID_Number", "Active", "Duration", "Option1", "Option2"})
                stored += (stored.empty() ? "" : " ") + rs.GetValueAsString(column).str();
        // The renamed member shows how the row is found: by Hold_ID, not by the member. The save
        // goes through, and m9 is not set back to m1.
        EXPECT_EQ(stored, c.stored);
    }
}

// The page's Toggle reads the hold under lock and writes Active alone: what
// another user changed since the page loaded stays, and another user's
// write that comes between Toggle's read and its write waits for Toggle's
// lock (on MariaDB the row's, on SQLite the database's) and is kept.
TEST_P(VkPMemberServicesTest, ToggleFlipsActiveAloneAndKeepsAnotherUsersWrites) {
    AddHold("m1", "T", true, 0, "2026-01-01 00:00:00", "2026-01-01 00:00:00", "All");
    CVkPMemberHoldEditor editor(&Db(), Engine().databaseType);
    std::vector<CVkPMemberHold> rows;
    ASSERT_TRUE(editor.LoadMember("m1", "T", rows)) << editor.GetLastError();
    ASSERT_EQ(rows.size(), 1u);
    const long id = rows[0].GetHoldID();
    // Puts the active flag, duration, dates and options into one string, so one comparison shows
    // both what Toggle changed and what it left alone.
    const auto stored = [&] {
        CVkPMemberHold hold;
        EXPECT_EQ(editor.Read(id, hold), 1) << editor.GetLastError();
        return CString::Sprintf("%d %d %s %s %s %s %s", hold.GetActive() ? 1 : 0, hold.GetDuration(),
                                hold.GetStartDate().Format("%Y-%m-%d %H:%M:%S"),
                                hold.GetEndDate().Format("%Y-%m-%d %H:%M:%S"), hold.GetOption1(), hold.GetOption2(),
                                hold.GetOption3())
            .str();
    };
    CDatabase other;
    other.Open(Engine().dsn.c_str());
    ASSERT_TRUE(other.IsOpen());
    const std::string where = " WHERE " + Q("Hold_ID") + " = " + std::to_string(id);
    // Changed after the page loaded its rows, so those are out of date when Toggle runs. Toggle
    // gets only the ID and can't write them back.
    other.ExecuteSQL(("UPDATE " + Q("Holds") + " SET Duration = 1, Start_Date = '2026-02-01 00:00:00', End_Date = "
                      "'2026-02-28 23:59:59', Option1 = 'Pool', Option3 = 'Lanes'" + where)
                         .c_str());
    ASSERT_TRUE(editor.Toggle(id)) << editor.GetLastError();
    // Only the first value has changed, from 1 to 0. The range, Pool and Lanes are the other
    // user's.
    EXPECT_EQ(stored(), "0 1 2026-02-01 00:00:00 2026-02-28 23:59:59 Pool All Lanes");

    // The other's write once Toggle has read the hold and before it writes.
    CDatabase probe;
    // A third connection, because the other two are busy at that moment: one is inside Toggle and
    // the other is waiting for the lock.
    if (IsMariaDB()) probe.Open(Engine().dsn.c_str());
    std::thread writer;
    // Atomic because the writer thread sets it while the observer reads it on the test's thread.
    // The flag waited is used on the test's thread alone.
    std::atomic<bool> written{false};
    bool waited = false;
    // Runs on the statements of the fixture's connection. The first one that begins with UPDATE
    // starts the writer, and a writer that is already there keeps later ones from starting
    // another.
    Db().SetStatementObserver([&](const std::string& sql) {
        if (writer.joinable() || sql.rfind("UPDATE", 0) != 0) return;
        writer = std::thread([&] {
            other.ExecuteSQL(("UPDATE " + Q("Holds") + " SET Option2 = 'Gym'" + where).c_str());
            written = true;
        });
        while (IsMariaDB() && !written && !waited) waited = vktest::WaitsForRowLock(probe, -1);
    });
    const bool toggled = editor.Toggle(id);
    // The observer refers to variables of this test, so it is taken off before anything else runs
    // on the connection.
    Db().SetStatementObserver(nullptr);
    // Fails if Toggle never sent an UPDATE. There is no thread to join in that case, so stopping
    // here is in order.
    ASSERT_TRUE(writer.joinable());
    // The writer gets its turn once Toggle has released the lock. Joining comes before the checks,
    // as its write must be finished when the row is read.
    writer.join();
    EXPECT_TRUE(toggled) << editor.GetLastError();
    EXPECT_EQ(waited, IsMariaDB());
    // Both writes are there: Active is back to 1 and Option2 is Gym. Had Toggle written the whole
    // hold as read, Gym might have been lost.
    EXPECT_EQ(stored(), "1 1 2026-02-01 00:00:00 2026-02-28 23:59:59 Pool Gym Lanes");
}

// A member database made before [Holds] had Hold_ID (the nine columns of
// its first release, as the sibling products still make it): the services
// answer on it as on the new shape, the holds page says to run the schema
// tool and writes nothing, and the schema tool names what it lacks, then
// brings it to the new shape, every hold kept in its order.
TEST_P(VkPMemberServicesTest, AnOldHoldsTableAnswersAndTheSchemaToolBringsItToTheNewShape) {
    // The column types differ by engine: SQLite needs NOCASE to compare texts without regard to
    // ASCII letter case and uses INTEGER where MariaDB has INT.
    const std::string text = IsSQLite() ? " COLLATE NOCASE DEFAULT ''" : " DEFAULT ''";
    const std::string integer = IsSQLite() ? " INTEGER DEFAULT 0" : " INT DEFAULT 0";
    Exec("DROP TABLE " + Q("Holds"));
    Exec("CREATE TABLE " + Q("Holds") + " (" + Q("ID_Number") + " VARCHAR(50)" + text + ", " + Q("Active") + integer +
         ", " + Q("Added_By") + " VARCHAR(10)" + text + ", " + Q("Duration") + integer + ", " + Q("Start_Date") +
         " DATETIME, " + Q("End_Date") + " DATETIME, " + Q("Option1") + " VARCHAR(100)" + text + ", " + Q("Option2") +
         " VARCHAR(100)" + text + ", " + Q("Option3") + " VARCHAR(100)" + text + ")" +
         (IsSQLite() ? "" : " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
    Exec("CREATE INDEX " + Q("ix_holds_id_number") + " ON " + Q("Holds") + " (" + Q("ID_Number") + ")");
    AddMember("m1");
    // Both members have a current membership, so that a hold is the only thing that can make their
    // answers differ.
    AddMembership("m1", "Annual", kMonthStart, kMonthEnd);
    AddContractRow("Annual", -1);
    AddMember("m2");
    AddMembership("m2", "Annual", kMonthStart, kMonthEnd);
    // Inactive, so it does not hold m1. The active one on All, added two rows later, does.
    AddHold("m1", "T", false, 0, "2026-01-01 00:00:00", "2026-01-01 00:00:00", "first");
    // Added in the middle and deleted below, which leaves a gap between the rows. The new IDs must
    // follow the order of the rows that are left.
    AddHold("gone", "T", true, 0, "2026-01-01 00:00:00", "2026-01-01 00:00:00", "second");
    AddHold("m1", "T", true, 0, "2026-01-01 00:00:00", "2026-01-01 00:00:00", "All");
    AddHold("m2", "T", false, 1, "2026-03-01 00:00:00", "2026-03-31 23:59:59", "fourth");
    Exec("DELETE FROM " + Q("Holds") + " WHERE ID_Number = 'gone'");
    // The order is a parameter because the table is read in both shapes, and Hold_ID does not
    // exist in the first.
    const auto stored = [&](const std::string& order) {
        std::string rows;
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(("SELECT ID_Number, Option1 FROM " + Q("Holds") + " ORDER BY " + order).c_str()), 0);
        for (; !rs.IsEOF(); rs.MoveNext())
            rows += rs.GetValueAsString("ID_Number").str() + ":" + rs.GetValueAsString("Option1").str() + " ";
        return rows;
    };
    const std::string rows = "m1:first m1:All m2:fourth ";
    // SQLite can sort by its own rowid. MariaDB has none, so the same order comes from the values:
    // descending, "first" precedes "All".
    ASSERT_EQ(stored(IsSQLite() ? "rowid" : "ID_Number, Option1 DESC"), rows);

    // Used before and after the change of shape, so that the same questions must get the same
    // answers from both.
    const auto expectAnswers = [&](const char* when) {
        CVkPMemberServices services = Services();
        EXPECT_EQ(services.IsMemberEligible("m1", "T", "All", true, ""), CVkPMemberServices::kOnHold)
            << when << services.GetLastError();
        EXPECT_EQ(services.IsMemberEligible("m2", "T", "All", true, ""), CVkPMemberServices::kEligible)
            << when << services.GetLastError();
        bool failed = true;
        EXPECT_TRUE(services.DoesMemberHaveHold("m1", "T", "All", "All", "", &failed)) << when;
        EXPECT_FALSE(failed) << when << services.GetLastError();
        // The scope matches and the range covers now, but the hold is inactive, so the answer is
        // false without being a failure.
        EXPECT_FALSE(services.DoesMemberHaveHold("m2", "T", "fourth", "", "", &failed)) << when;
        EXPECT_FALSE(failed) << when << services.GetLastError();
    };
    expectAnswers("old shape: ");

    CVkPMemberHolds holds(&Db(), Engine().databaseType);
    // -1 is a failure, unlike 0 for a member without holds, so the page does not show an empty
    // list for a table it can't work with.
    EXPECT_EQ(holds.SelectOfMember("m1", "T"), -1);
    EXPECT_EQ(holds.GetLastError(), CVkPMemberHolds::kOldShapeText);
    CVkPMemberHold hold;
    hold.SetIDNumber("m1");
    hold.SetAddedBy("T");
    hold.SetOption1("All");
    EXPECT_EQ(holds.Add(&hold), -1);
    EXPECT_EQ(holds.GetLastError(), CVkPMemberHolds::kOldShapeText);
    // The editing calls need Hold_ID to name one row, since a member can have several holds. On
    // the old shape they are refused with the same text.
    EXPECT_FALSE(holds.DeleteHold(1));
    EXPECT_EQ(holds.GetLastError(), CVkPMemberHolds::kOldShapeText);
    EXPECT_EQ(holds.SelectHold(1), -1);
    EXPECT_EQ(holds.GetLastError(), CVkPMemberHolds::kOldShapeText);
    EXPECT_FALSE(holds.StoreHold(hold, hold));
    EXPECT_EQ(holds.GetLastError(), CVkPMemberHolds::kOldShapeText);
    // The three holds are still there, so the refused calls neither added nor deleted one.
    EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("Holds")), 3);

    const CString folder(vktest::SchemaFolder().string());
    CString error;
    std::vector<CString> missing, changes;
    ASSERT_TRUE(VkFindMissingSchemaParts(Db(), Engine().databaseType, folder, true, missing, error)) << error;
    // The missing column is the only entry, so the old table counts as complete in everything
    // else.
    EXPECT_EQ(missing, (std::vector<CString>{"Holds lacks the column Hold_ID"}));
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error, true, &changes)) << error;
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Find("Holds: added the column Hold_ID"), 0) << changes[0];
    ASSERT_TRUE(VkFindMissingSchemaParts(Db(), Engine().databaseType, folder, true, missing, error)) << error;
    // gtest evaluates the streamed part only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(missing.empty()) << missing.front();
    // Sorted by the new ID, the holds come in the order they had before, so the IDs were given out
    // in the order of the rows.
    EXPECT_EQ(stored("Hold_ID"), rows);

    expectAnswers("new shape: ");
    ASSERT_EQ(holds.SelectOfMember("m1", "T"), 2) << holds.GetLastError();
    EXPECT_EQ(holds.GetAt(0)->GetOption1(), "first");
    // Remembered here because Add and DeleteHold may change the list that GetAt reads from.
    const long first = holds.GetAt(0)->GetHoldID();
    EXPECT_GT(holds.GetAt(1)->GetHoldID(), first);
    // A new hold gets an ID above the existing ones, so it comes last when the holds are sorted by
    // ID.
    EXPECT_GT(holds.Add(&hold), holds.GetAt(1)->GetHoldID()) << holds.GetLastError();
    EXPECT_TRUE(holds.DeleteHold(first)) << holds.GetLastError();
    EXPECT_EQ(stored("Hold_ID"), "m1:All m2:fourth m1:All ");
    // Once in shape, the tool changes nothing more.
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error, true, &changes)) << error;
    EXPECT_TRUE(changes.empty()) << changes.front();
}

// Without the member database (none given, or a closed connection) every
// service fails with a reason, even where the configured main data source
// cannot be opened: nothing opens a connection of its own.
TEST_P(VkPMemberServicesTest, NoMemberDatabaseIsRefusedWithAReason) {
    // Stays alive to the end of the test, so the main data source can't be opened during any of
    // the calls.
    const vktest::NoMainDataSource noSource;
    CDatabase closed;
    // The cast gives both entries the type CDatabase*. With a bare nullptr the list would have two
    // types and the loop would not compile.
    for (CDatabase* pDatabase : {static_cast<CDatabase*>(nullptr), &closed}) {
        CVkPMemberServices services(pDatabase, Engine().databaseType);
        const char* why = pDatabase ? "closed" : "null";
        EXPECT_EQ(services.IsMemberEligible("m1", "T", "", true, ""), CVkPMemberServices::kEligibilityError) << why;
        EXPECT_NE(services.GetLastError(), "") << why;
        bool failed = false;
        EXPECT_FALSE(services.DoesMemberHaveHold("m1", "T", "", "", "", &failed)) << why;
        EXPECT_TRUE(failed) << why;
        EXPECT_NE(services.GetLastError(), "") << why;
        // The price must keep this value, as a failed call may not hand out something that looks
        // like a price.
        CString price = "unchanged";
        EXPECT_FALSE(services.GetContractPrice("Club", "", "Annual", price)) << why;
        EXPECT_EQ(price, "unchanged") << why;
        EXPECT_NE(services.GetLastError(), "") << why;
        // The contract page's writes too.
        CVkPMembershipEditor editor(pDatabase, Engine().databaseType, "m1");
        // The entries are complete and their dates in order, so the missing database is what makes
        // the save fail, not the input.
        CVkPMembershipEntries entries;
        entries.contract = "Annual";
        entries.startDate = kMonthStart;
        entries.endDate = kMonthEnd;
        EXPECT_EQ(editor.Save(entries, false), CVkPMembershipEditor::kFailed) << why;
        EXPECT_NE(editor.GetLastError(), "") << why;
        EXPECT_FALSE(editor.Delete(1)) << why;
    }
}

// Runs the cases above once per engine. Without it they would be defined but run on none.
VK_INSTANTIATE_DB_TEST(VkPMemberServicesTest);

}  // namespace
