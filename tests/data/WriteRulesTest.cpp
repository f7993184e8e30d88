// Rules every table class gets from the table mechanism and the schema, the
// same on every engine: text longer than its column is refused, a name that
// must be unique stays unique when two writers race, and names compare
// without regard to ASCII case but never match a different name.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DesktopUsers.h"
#include "Facilities.h"
#include "Holds.h"
#include "Options.h"
#include "Participants.h"
#include "PasswordHash.h"
#include "TableTest.h"

namespace {

class WriteRulesTest : public vktest::TableTest {
protected:
    void SetUp() override {
        vktest::TableTest::SetUp();
        CPasswordHash::SetIterations(1000);
    }
    void TearDown() override {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        vktest::TableTest::TearDown();
    }
    static CString Repeat(const char* piece, int count) {
        CString s;
        for (int i = 0; i < count; ++i) s += piece;
        return s;
    }
    static CParticipant Member(const char* memberID, const char* lastName) {
        CParticipant p;
        p.SetMemberID(memberID);
        p.SetLastName(lastName);
        p.SetGender(0);
        p.SetCategoryID(1);
        return p;
    }
    static CDesktopUser User(const char* name, const char* password) {
        CDesktopUser u;
        u.SetUserName(name);
        u.SetPassword(password);
        u.SetLastName("Doe");
        u.SetQuorbell(true);
        return u;
    }
    static CQBOption Option(const char* name) {
        CQBOption o;
        o.SetOption(name);
        o.SetFlag("1");
        return o;
    }
};

// ---------------------------------------------------------- text sizes

// The lines name a field as the desktop windows label it, a column no
// window shows by its own name.
TEST_P(WriteRulesTest, TextLongerThanItsColumnIsRefusedOnEveryEngine) {
    CHolds holds;
    CHold hold;
    hold.SetParticipantID(7);
    hold.SetDescription(Repeat("d", 300));
    EXPECT_EQ(holds.Add(&hold), -1);
    EXPECT_EQ(holds.GetLastError(), "Description is too long (at most 255 characters).\r\n");
    hold.SetOption1(Repeat("1", 21));
    EXPECT_EQ(holds.Add(&hold), -1);
    EXPECT_EQ(holds.GetLastError(),
              "option_1 is too long (at most 20 characters).\r\n"
              "Description is too long (at most 255 characters).\r\n");
    EXPECT_EQ(holds.Select("id", "", ""), 0);

    // Characters are counted, not bytes: 255 two-byte letters fit.
    const CString accented = Repeat("\xc3\xa9", 255);
    hold.SetOption1("1");
    hold.SetDescription(accented);
    const long id = holds.Add(&hold);
    ASSERT_GT(id, 0) << holds.GetLastError();
    ASSERT_EQ(holds.GetHoldByID(id, "description", ""), 1);
    EXPECT_EQ(holds.GetAt(0)->GetDescription(), accented);

    // Update refuses as Add does, and the stored row stays as it was.
    CHold stored = hold;
    stored.SetID(id);
    stored.SetDescription(accented + "x");
    EXPECT_FALSE(holds.Update(&stored));
    EXPECT_EQ(holds.GetLastError(), "Description is too long (at most 255 characters).\r\n");
    ASSERT_EQ(holds.GetHoldByID(id, "description", ""), 1);
    EXPECT_EQ(holds.GetAt(0)->GetDescription(), accented);

    // Other tables, other sizes; a memo column has none.
    CFacilities facilities;
    CFacility f;
    f.SetFacilityName(Repeat("f", 101));
    f.SetFacilityAbbreviation("F");
    EXPECT_EQ(facilities.Add(&f), -1);
    EXPECT_EQ(facilities.GetLastError(), "Facility Name is too long (at most 100 characters).\r\n");

    CParticipants members;
    CParticipant p = Member("S-1", "Long");
    p.SetComments(Repeat("c", 5000));
    p.SetCity(Repeat("\xf0\x9f\x98\x80", 50));  // 50 emoji: 200 bytes, 50 characters
    EXPECT_GT(members.Add(&p), 0) << members.GetLastError();
    p = Member("S-2", "Longer");
    p.SetCity(Repeat("c", 51));
    EXPECT_EQ(members.Add(&p), -1);
    EXPECT_EQ(members.GetLastError(), "City is too long (at most 50 characters).\r\n");
}

// ------------------------------------------------------------- races

// A table whose first uniqueness test lets another writer store the row it
// is about to write (on a connection of its own), then passes: the race of
// two processes, forced.
template <class Table, class Row>
class CRacingTable : public Table {
public:
    explicit CRacingTable(std::function<void()> otherWriter) : m_otherWriter(std::move(otherWriter)) {}

protected:
    CString UniquenessErrors(const Row& row, bool bUpdate) override {
        if (!m_raced) {
            m_raced = true;
            m_otherWriter();
            return CString();
        }
        return Table::UniquenessErrors(row, bUpdate);
    }

private:
    std::function<void()> m_otherWriter;
    bool m_raced = false;
};

// Adds mine through a table whose uniqueness test another writer races
// with theirs: refused with the test's message, one row stored.
template <class Table, class Row>
void ExpectRacedAddRefused(Row theirs, Row mine, const char* message) {
    CRacingTable<Table, Row> t([&] {
        Table other;
        ASSERT_GT(other.Add(&theirs), 0) << other.GetLastError();
    });
    EXPECT_EQ(t.Add(&mine), -1);
    EXPECT_EQ(t.GetLastError(), message);
    EXPECT_EQ(t.Select("id", "", ""), 1);
}

TEST_P(WriteRulesTest, ADuplicateStoredAfterTheTestIsRefusedWithTheTestsMessage) {
    ExpectRacedAddRefused<CQBOptions>(Option("Web Publishing"), Option("web publishing"),
                                      "Option names must be unique.\r\n");
    ExpectRacedAddRefused<CParticipants>(Member("900-12", "First"), Member("900-12", "Second"),
                                         "Member ID already exist.\r\n");
    ExpectRacedAddRefused<CDesktopUsers>(User("Pat", "pw1"), User("PAT", "pw2"), "User names must be unique.\r\n");
    // An update that renames onto a name stored in the meantime.
    CFacilities plain;
    CFacility gym;
    gym.SetFacilityName("Gym");
    gym.SetFacilityAbbreviation("GY");
    const long gymID = plain.Add(&gym);
    ASSERT_GT(gymID, 0) << plain.GetLastError();
    CRacingTable<CFacilities, CFacility> t([] {
        CFacilities other;
        CFacility f;
        f.SetFacilityName("Arena");
        f.SetFacilityAbbreviation("AR");
        ASSERT_GT(other.Add(&f), 0) << other.GetLastError();
    });
    gym.SetID(gymID);
    gym.SetFacilityName("Arena");
    EXPECT_FALSE(t.Update(&gym));
    EXPECT_EQ(t.GetLastError(), "Facility name and abbreviation must be unique.\r\n");
    ASSERT_EQ(plain.GetFacilityByID(gymID, "facility_name", ""), 1);
    EXPECT_EQ(plain.GetAt(0)->GetFacilityName(), "Gym");
}

// ------------------------------------------------------- comparisons

TEST_P(WriteRulesTest, NamesIgnoreAsciiCaseButNeverMatchADifferentName) {
    struct Case {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"Referee", "REFEREE", true},
        {"k\xf0\x9f\x98\x80", "K\xf0\x9f\x98\x80", true},    // k😀 / K😀
        {"k\xf0\x9f\x98\x80", "k\xf0\x9f\x8e\x89", false},   // k😀 / k🎉
        {"caf\xc3\xa9", "cafe", false},                      // café / cafe
        {"caf\xc3\xa9", "caf\xc3\xa8", false},               // café / cafè
        {"name", "name ", false},                            // a trailing blank
        {"\xc3\x9f", "ss", false},                           // ß / ss
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        LoadSchema();
        CQBOptions t;
        CQBOption a = Option(c.first), b = Option(c.second);
        ASSERT_GT(t.Add(&a), 0) << t.GetLastError();
        if (c.same) {
            EXPECT_EQ(t.Add(&b), -1);
            EXPECT_EQ(t.GetLastError(), "Option names must be unique.\r\n");
            EXPECT_EQ(t.GetQBOptionByOption(c.second, "option"), 1);
        } else {
            EXPECT_GT(t.Add(&b), 0) << t.GetLastError();
            ASSERT_EQ(t.GetQBOptionByOption(c.second, "option"), 1);
        }
    }

    // A user name with another emoji is another user: its password does
    // not log in with the first one's.
    LoadSchema();
    CDesktopUsers users;
    CDesktopUser u = User("k\xf0\x9f\x98\x80", "secret");
    ASSERT_GT(users.Add(&u), 0) << users.GetLastError();
    EXPECT_TRUE(users.GetDesktopUserByUserNameAndPassword("K\xf0\x9f\x98\x80", "secret"));
    EXPECT_FALSE(users.GetDesktopUserByUserNameAndPassword("k\xf0\x9f\x8e\x89", "secret"));
    CDesktopUser other = User("k\xf0\x9f\x8e\x89", "other");
    EXPECT_GT(users.Add(&other), 0) << users.GetLastError();
}

VK_INSTANTIATE_DB_TEST(WriteRulesTest);

}  // namespace
