// Rules every table class gets from the table mechanism and the schema, the
// same on every engine: text longer than its column is refused, a name that
// must be unique stays unique when two writers race, is stored and tested
// without blanks at either end, and names compare without regard to ASCII
// case but never match a different name.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "data/Categories.h"
#include "part/data/DataTemplates.h"
#include "data/DesktopUsers.h"
#include "data/Facilities.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBGames.h"
#include "data/QBWebSettings.h"
#include "util/Holds.h"
#include "tests/common/LeagueRows.h"
#include "data/Options.h"
#include "data/Participants.h"
#include "data/PasswordHash.h"
#include "data/PlayingAreas.h"
#include "data/QBBrackets.h"
#include "data/QBColors.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBExcelControls.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/QBWebSettings.h"
#include "dbcore/DynamicRecordset.h"
#include "tests/common/TableTest.h"
#include "data/Terms.h"

namespace {

class WriteRulesTest : public vktest::TableTest {
protected:
    void SetUp() override {
        vktest::TableTest::SetUp();
        // Without a ready database there is nothing to seed, and the tables must not be touched.
        if (!Ready()) return;
        // Fewer hash iterations keep the tests that store users quick. The setting belongs to the
        // class and not to one object, so it would carry over into later tests if TearDown did not
        // put the default back.
        CPasswordHash::SetIterations(1000);
        // The category the members are stored in.
        vktest::EnsureRows(Db(), Engine().kind, "categories", {1});
    }
    void TearDown() override {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        vktest::TableTest::TearDown();
    }
    // The count is of pieces, not bytes: Repeat("\xc3\xa9", 255) is 255 characters in 510 bytes.
    // The tests of sizes rely on this difference.
    static CString Repeat(const char* piece, int count) {
        CString s;
        for (int i = 0; i < count; ++i) s += piece;
        return s;
    }
    // Category 1 is the row that SetUp stores. The member id is the name that has to be unique
    // here; the last name may differ between two members of one id.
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
    // Rows named so under the row of that id.
    static CQBSport SportRow(long term, const CString& name) {
        // The row comes back without an id, as from the other builders below: an add uses it as it
        // stands, a rename first sets the id of the row to change.
        CQBSport r; r.SetTermID(term); r.SetSportName(name); r.SetSportModel("Soccer"); r.SetDefaultHour(1); return r;
    }
    static CQBLeague LeagueRow(long sport, const CString& name) {
        CQBLeague r; r.SetQBSportID(sport); r.SetLeagueName(name); return r;
    }
    static CQBDivision DivisionRow(long league, const CString& name) {
        CQBDivision r; r.SetQBLeagueID(league); r.SetDivisionName(name); r.SetNumberOfTeams(2); return r;
    }
    static CQBTeam TeamRow(long division, const CString& name) {
        CQBTeam r; r.SetQBDivisionID(division); r.SetTeamName(name); r.SetTeamNumber(1); return r;
    }
    // The name serves as the abbreviation as well, so two brackets of one name break both rules,
    // and the refusals expected below have two lines.
    static CQBBracket BracketRow(long sport, const CString& name) {
        CQBBracket r; r.SetQBSportID(sport); r.SetBracketName(name); r.SetBracketAbbreviation(name); r.SetNumberOfTeams(4); return r;
    }
    static CQBStatistic StatisticRow(long sport, const CString& name) {
        CQBStatistic r; r.SetQBSportID(sport); r.SetStatName(name); return r;
    }
    static CCategory CategoryRow(long parent, const CString& name) {
        // A parent of -1 makes a top category, any stored category's id a sub-category of it.
        CCategory r; r.SetCategoryName(name); r.SetParentID(parent); return r;
    }
    static CQBExcelControl ControlRow(const CString& name) {
        CQBExcelControl r; r.SetControlName(name); r.SetFileName("Sheet.xls"); return r;
    }
    static CDataTemplate TemplateRow(const CString& name) {
        CDataTemplate r; r.SetDataTemplateName(name); r.SetDataTemplateType("Import"); return r;
    }
    static CQBDayOfPlay DayRow(long sport, const CString& name) {
        CQBDayOfPlay r; r.SetQBSportID(sport); r.SetDOPName(name); r.SetGameSets(1); r.SetMonday(true); return r;
    }
    static CQBColor ColorRow(const CString& name) {
        CQBColor r; r.SetColorName(name); return r;
    }
    // Name and abbreviation are the same text, so a test can check either column and find the name
    // it passed in.
    static CFacility FacilityRow(const CString& name) {
        CFacility r; r.SetFacilityName(name); r.SetFacilityAbbreviation(name); return r;
    }
    static CPlayingArea AreaRow(long facility, const CString& name) {
        CPlayingArea r; r.SetFacilityID(facility); r.SetPlayingAreaName(name); r.SetAreaAbbreviation(name); return r;
    }
    static CQBRoster RosterRow(long team, long participant) {
        CQBRoster r; r.SetQBTeamID(team); r.SetParticipantID(participant); return r;
    }
    // The master colours (sport -1), or a sport's own.
    static CQBWebSettingColor ColoursRow(long sport) {
        // The master flag follows from the sport: -1 gives the master row, a stored sport's id
        // gives that sport's own colours.
        CQBWebSettingColor r; r.SetQBSportID(sport); r.SetMaster(sport < 0); r.SetHyperlink("#0000ff"); return r;
    }

    // The check of two users' writes of one name at once (who: 0 the first, 1
    // the other), each on a connection of its own: the first's save stops
    // between its uniqueness test and its write while the other's runs on
    // a thread of its own (CWriterBeside). One of them is stored, the other
    // refused with the table's own message, and one row holds the name.
    template <class Table>
    std::function<void()> TwoWritesOfOneName(std::function<bool(Table&, int who)> write, const char* message,
                                             const char* table, std::string named);
};

// ---------------------------------------------------------- text sizes

// The lines name a field as the desktop windows label it, a column no
// window shows by its own name.
TEST_P(WriteRulesTest, TextLongerThanItsColumnIsRefusedOnEveryEngine) {
    // The hold refers to participant 7, so that row has to exist before a hold can be stored.
    vktest::EnsureRows(Db(), Engine().kind, "participants", {7});
    CHolds holds;
    CHold hold;
    hold.SetParticipantID(7);
    hold.SetDescription(Repeat("d", 300));
    EXPECT_EQ(holds.Add(&hold), -1);
    EXPECT_EQ(holds.GetLastError(), "Description is too long (at most 255 characters).\r\n");
    // With the description still too long, the row now breaks two limits, and both are reported in
    // one text instead of stopping at the first.
    hold.SetOption1(Repeat("1", 21));
    EXPECT_EQ(holds.Add(&hold), -1);
    EXPECT_EQ(holds.GetLastError(),
              "option_1 is too long (at most 20 characters).\r\n"
              "Description is too long (at most 255 characters).\r\n");
    // Select gives the number of rows it found; zero shows that neither refused add left a row
    // behind.
    EXPECT_EQ(holds.Select("id", "", ""), 0);

    // Characters are counted, not bytes: 255 two-byte letters fit.
    const CString accented = Repeat("\xc3\xa9", 255);
    hold.SetOption1("1");
    // These are 510 bytes, twice the column's size of 255, so a limit counted in bytes would
    // refuse them.
    hold.SetDescription(accented);
    const long id = holds.Add(&hold);
    ASSERT_GT(id, 0) << holds.GetLastError();
    ASSERT_EQ(holds.GetHoldByID(id, "description", ""), 1);
    EXPECT_EQ(holds.GetAt(0)->GetDescription(), accented);

    // Update refuses as Add does, and the stored row stays as it was.
    CHold stored = hold;
    stored.SetID(id);
    // One letter more makes 256 characters, the smallest text that has to be refused.
    stored.SetDescription(accented + "x");
    EXPECT_FALSE(holds.Update(&stored));
    EXPECT_EQ(holds.GetLastError(), "Description is too long (at most 255 characters).\r\n");
    ASSERT_EQ(holds.GetHoldByID(id, "description", ""), 1);
    EXPECT_EQ(holds.GetAt(0)->GetDescription(), accented);

    // Other tables, other sizes; a memo column holds far more.
    CFacilities facilities;
    CFacility f;
    f.SetFacilityName(Repeat("f", 101));
    f.SetFacilityAbbreviation("F");
    EXPECT_EQ(facilities.Add(&f), -1);
    EXPECT_EQ(facilities.GetLastError(), "Facility Name is too long (at most 100 characters).\r\n");

    // A name is named by the label of its field.
    CTerms terms;
    EXPECT_EQ(terms.Add(Repeat("t", 101)), -1);
    EXPECT_EQ(terms.GetLastError(), "Term is too long (at most 100 characters).\r\n");
    CQBSports sports;
    CQBSport sport;
    sport.SetTermID(1);
    sport.SetSportName(Repeat("s", 101));
    sport.SetSportModel("Soccer");
    sport.SetScoringModel(0);
    sport.SetDefaultHour(1);
    EXPECT_EQ(sports.Add(&sport), -1);
    // Searched for instead of compared whole, as the refusal may hold lines of other rules besides
    // the one for the length.
    EXPECT_NE(sports.GetLastError().Find("Sport Name is too long (at most 100 characters).\r\n"), -1)
        << sports.GetLastError().str();
    CDataTemplates templates;
    CDataTemplate t;
    t.SetDataTemplateName(Repeat("d", 101));
    t.SetDataTemplateType("Member");
    EXPECT_EQ(templates.Add(&t), -1);
    EXPECT_NE(templates.GetLastError().Find("Template Name is too long (at most 100 characters).\r\n"), -1)
        << templates.GetLastError().str();

    CParticipants members;
    CParticipant p = Member("S-1", "Long");
    // A hundred times more than the short name columns take half of: 5000 letters go into the memo
    // column without a refusal, while the city beside it has a limit of 50 characters.
    p.SetComments(Repeat("c", 5000));
    p.SetCity(Repeat("\xf0\x9f\x98\x80", 50));  // 50 emoji: 200 bytes, 50 characters
    EXPECT_GT(members.Add(&p), 0) << members.GetLastError();
    // Assigning a new member drops the long comments and the emoji city, so the refusal that
    // follows can come from the city alone.
    p = Member("S-2", "Longer");
    p.SetCity(Repeat("c", 51));
    EXPECT_EQ(members.Add(&p), -1);
    EXPECT_EQ(members.GetLastError(), "City is too long (at most 50 characters).\r\n");
}

// The refusal of a too-long text names the field as the window that shows
// it labels it.
template <class Table, class Row>
class CLengthRules : public Table {
public:
    using Table::Table;
    // The refusal of a row whose column holds one character more than it
    // takes.
    CString TooLong(const char* column) const {
        // The row is otherwise empty and is not added, so no parent rows or other required columns
        // are needed to get at the refusal text. A column name that matches nothing leaves the row
        // empty, and the caller's comparison with the expected line then fails.
        Row row;
        for (const auto& c : Row::Columns())
            if (std::strcmp(c.name, column) == 0) {
                const int size = VkTextColumnSize(this->TableName(), column);
                // The loop runs to the size inclusive and so adds one letter too many: for a
                // column of 100 it makes 101. std::get throws if the column named is not a text
                // column.
                for (int i = 0; i <= size; ++i) row.*std::get<CString Row::*>(c.member) += "x";
            }
        return this->TooLongErrors(row);
    }
};

TEST_P(WriteRulesTest, TooLongTextIsNamedByTheLabelOfItsField) {
    // Each table class needs its own instance, as the labels and the column sizes are looked up
    // for that table.
    CLengthRules<CQBTeams, CQBTeam> teams(&Db());
    CLengthRules<CQBDivisions, CQBDivision> divisions(&Db());
    CLengthRules<CDesktopUsers, CDesktopUser> users(&Db());
    CLengthRules<CCategories, CCategory> categories(&Db());
    CLengthRules<CFacilities, CFacility> facilities(&Db());
    CLengthRules<CQBWebSettingMains, CQBWebSettingMain> settings(&Db());
    // The tables have different types, so each case wraps its call in a function and one loop can
    // check them all. The lambdas hold the tables by reference and run before these go out of
    // scope.
    const struct {
        std::function<CString()> refuse;
        const char* line;
    } cases[] = {
        {[&] { return teams.TooLong("team_name"); }, "Team Name is too long (at most 100 characters).\r\n"},
        {[&] { return divisions.TooLong("division_name"); }, "Division Name is too long (at most 100 characters).\r\n"},
        {[&] { return users.TooLong("user_name"); }, "User ID is too long (at most 100 characters).\r\n"},
        {[&] { return users.TooLong("first_name"); }, "First Name is too long (at most 100 characters).\r\n"},
        {[&] { return users.TooLong("last_name"); }, "Last Name is too long (at most 100 characters).\r\n"},
        {[&] { return categories.TooLong("category_name"); }, "Category Name is too long (at most 100 characters).\r\n"},
        {[&] { return facilities.TooLong("city"); }, "City is too long (at most 50 characters).\r\n"},
        {[&] { return facilities.TooLong("supervisor_name"); }, "Contact Name is too long (at most 100 characters).\r\n"},
        {[&] { return settings.TooLong("hyperlink_one"); }, "Hyperlink is too long (at most 255 characters).\r\n"},
        {[&] { return settings.TooLong("first_logo"); }, "First Logo is too long (at most 255 characters).\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.refuse(), c.line);
}

// Memo columns hold what every engine's long text holds, 65,535 bytes (a
// MariaDB TEXT): bytes are counted, not characters, and a longer text is
// refused with its field's label before anything is written. The system's
// own list (counted_holds) is checked as a typed text is.
TEST_P(WriteRulesTest, MemoTextOfMoreThan65535BytesIsRefusedOnEveryEngine) {
    // 32,767 two-byte letters and one more byte: 65,535 bytes, 32,768 characters.
    const CString fits = Repeat("\xc3\xa9", 32767) + "x";
    // 65,536 bytes but only 32,769 characters: a limit that counted characters would let this text
    // through.
    const CString over = fits + "y";
    // One memo column with the way to add a row holding the text. The function builds a new table
    // and row at each call, so nothing is left over from the refused add when the next one runs.
    struct Case {
        const char* table;
        const char* column;
        const char* label;
        std::function<bool(const CString&, CString&)> add;  // false with the error
    };
    // The last error is handed back on success too, which replaces the text of the earlier
    // refusal.
    const auto added = [](auto& table, auto& row, CString& error) {
        const bool ok = table.Add(&row) > 0;
        error = table.GetLastError();
        return ok;
    };
    const std::vector<Case> cases = {
        {"participants", "comments", "Comments",
         [&](const CString& text, CString& error) {
             CParticipants table;
             CParticipant row = Member("M-1", "Doe");
             row.SetComments(text);
             return added(table, row, error);
         }},
        {"qb_game_of_the_days", "comments", "Comments",
         [&](const CString& text, CString& error) {
             CQBGameOfTheDays table;
             CQBGameOfTheDay row;
             row.SetComments(text);
             return added(table, row, error);
         }},
        {"qb_web_setting_mains", "message", "Introductory Message",
         [&](const CString& text, CString& error) {
             CQBWebSettingMains table;
             CQBWebSettingMain row;
             row.SetMessage(text);
             return added(table, row, error);
         }},
        {"qb_games", "counted_holds", "counted_holds",
         [&](const CString& text, CString& error) {
             CQBGames table;
             CQBGame row;
             row.SetMatchUp("1v2");
             row.SetGameSet(1);
             row.SetGameNumber(1);
             row.SetCountedHolds(text);
             return added(table, row, error);
         }},
    };
    // The order matters: the refused text goes first, while the table is still empty, so a count
    // of 0 proves that nothing was written. The text that fits is then the only row, and the
    // select needs no condition.
    for (const Case& c : cases) {
        CString error;
        EXPECT_FALSE(c.add(over, error)) << c.table;
        EXPECT_EQ(error, CString(c.label) + " is too long (at most 65535 bytes).\r\n") << c.table;
        EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q(c.table)), 0) << c.table;
        ASSERT_TRUE(c.add(fits, error)) << c.table << ": " << error;
        CDynamicRecordset rs(&Db());
        ASSERT_EQ(rs.Open(("SELECT " + Q(c.column) + " FROM " + Q(c.table)).c_str()), 0) << c.table;
        ASSERT_FALSE(rs.IsEOF()) << c.table;
        // Compared inside EXPECT_TRUE, so that a mismatch does not print two texts of 64 KB each.
        EXPECT_TRUE(rs.GetValueAsString(c.column) == fits) << c.table;
    }
}

// ------------------------------------------------------------- races

// A table whose first uniqueness test lets another writer store the row it
// is about to write (on a connection of its own), then passes: the race of
// two processes, forced.
template <class Table, class Row>
class CRacingTable : public Table {
public:
    // Passes no database to the base class, so the table does not share the fixture's connection.
    explicit CRacingTable(std::function<void()> otherWriter) : m_otherWriter(std::move(otherWriter)) {}

protected:
    // The first call reports no error without asking the real test, as though it had run just
    // before the other writer stored its row. Later calls go to the table's own test, which can
    // then find that row.
    CString UniquenessErrors(const Row& row, bool bUpdate) override {
        if (!m_raced) {
            // Set before the other writer runs, so that it runs once per table object however
            // often the test is asked.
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
    // The other writer's add happens inside t.Add below, between its test and its write, and has
    // to succeed: otherwise there would be no duplicate to refuse.
    CRacingTable<Table, Row> t([&] {
        Table other;
        ASSERT_GT(other.Add(&theirs), 0) << other.GetLastError();
    });
    EXPECT_EQ(t.Add(&mine), -1);
    EXPECT_EQ(t.GetLastError(), message);
    // The one row left is the other writer's, as the add through t returned -1.
    EXPECT_EQ(t.Select("id", "", ""), 1);
}

TEST_P(WriteRulesTest, ADuplicateStoredAfterTheTestIsRefusedWithTheTestsMessage) {
    // The names differ in case only, so the refusal at the write has to ignore case just as the
    // test does. The users "Pat" and "PAT" below check the same.
    ExpectRacedAddRefused<CQBOptions>(Option("Web Publishing"), Option("web publishing"),
                                      "Option names must be unique.\r\n");
    ExpectRacedAddRefused<CParticipants>(Member("900-12", "First"), Member("900-12", "Second"),
                                         "Member ID already exist.\r\n");
    ExpectRacedAddRefused<CDesktopUsers>(User("Pat", "pw1"), User("PAT", "pw2"), "User names must be unique.\r\n");
    // An update that renames onto a name stored in the meantime.
    CFacilities plain;
    // Stored first under its own name, through a plain table, so that the update further down has
    // a row to rename.
    CFacility gym;
    gym.SetFacilityName("Gym");
    gym.SetFacilityAbbreviation("GY");
    const long gymID = plain.Add(&gym);
    ASSERT_GT(gymID, 0) << plain.GetLastError();
    CRacingTable<CFacilities, CFacility> t([] {
        CFacilities other;
        CFacility f;
        f.SetFacilityName("Arena");
        // The abbreviations "AR" and "GY" differ, so the clash to come is one of the facility name
        // alone.
        f.SetFacilityAbbreviation("AR");
        ASSERT_GT(other.Add(&f), 0) << other.GetLastError();
    });
    // The row object of the add is used again: with the stored id and the new name it becomes the
    // rename.
    gym.SetID(gymID);
    gym.SetFacilityName("Arena");
    EXPECT_FALSE(t.Update(&gym));
    EXPECT_EQ(t.GetLastError(), "Facility name and abbreviation must be unique.\r\n");
    // Reads the row anew to show that the refused update left "Gym" in place.
    ASSERT_EQ(plain.GetFacilityByID(gymID, "facility_name", ""), 1);
    EXPECT_EQ(plain.GetAt(0)->GetFacilityName(), "Gym");
}

// Another user's write, on a connection and a thread of its own, started
// while the first user's save stands between its uniqueness test and its
// write: the first goes on once the other's write is done or waits for a
// lock the first holds (MariaDB tells which connection waits for a row
// lock; an SQLite writer waits only to begin while the first's transaction
// is open).
class CWriterBeside {
public:
    CWriterBeside(const vktest::DbEngine& engine, CDatabase& monitor, std::function<bool(CDatabase&)> write)
        : m_engine(engine), m_monitor(monitor), m_write(std::move(write)) {}
    // A std::thread destroyed while still joinable ends the program, so the writer is joined here
    // too, for a test that leaves before it calls Finish.
    ~CWriterBeside() { Finish(); }

    // Called on the first writer's thread, from inside its uniqueness test. The connection, its id
    // and the observer are set up before the thread starts, so the thread finds them complete.
    void Start(CDatabase& first) {
        m_db.Open(m_engine.dsn.c_str());
        // CONNECTION_ID() names the connection it is asked on, so it has to be asked on this one,
        // and before the write occupies it.
        if (m_engine.kind == vktest::DbKind::MariaDB) m_id = vktest::QueryLong(m_db, "SELECT CONNECTION_ID()");
        // Keeps the text of the latest statement, from which Waits tells whether an SQLite writer
        // stands at its BEGIN. The mutex is needed as the observer runs on the writer's thread and
        // Waits on the first's.
        m_db.SetStatementObserver([this](const std::string& sql) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_current = sql;
        });
        // After the start, the first writer polls every millisecond until the other is done or
        // seen waiting. Waiting for the end alone would hang: the other may need a lock that the
        // first gives up only after its own write.
        m_thread = std::thread([this] {
            // The result is stored before the done flag is set. It needs no atomic of its own,
            // because Finish reads it only after the join.
            m_stored = m_write(m_db);
            m_done = true;
        });
        while (!m_done && !Waits(first)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Whether the other's write was stored, once it has ended.
    bool Finish() {
        // A second call finds the thread no longer joinable and the connection closed, and just
        // gives the result again; the destructor relies on this after an explicit Finish.
        if (m_thread.joinable()) m_thread.join();
        if (m_db.IsOpen()) {
            // The observer refers to this object, so it is taken off before the connection is
            // closed.
            m_db.SetStatementObserver(nullptr);
            m_db.Close();
        }
        return m_stored;
    }
    // Stays true after Finish has closed the connection, as the done flag remains set. A
    // uniqueness test that runs again later therefore does not start a second writer.
    bool Started() const { return m_db.IsOpen() || m_done; }

private:
    bool Waits(CDatabase& first) {
        // Asked on the monitor connection, since the other two are both in the middle of their
        // writes.
        if (m_engine.kind == vktest::DbKind::MariaDB) return vktest::WaitsForRowLock(m_monitor, m_id);
        std::lock_guard<std::mutex> lock(m_mutex);
        // rfind with position 0 tests whether the text begins with BEGIN. That alone is not
        // enough: a BEGIN that is not held up looks the same, so the first's transaction must be
        // open as well.
        return m_current.rfind("BEGIN", 0) == 0 && first.IsInTransaction();
    }

    const vktest::DbEngine& m_engine;
    // A third connection, used by neither writer; the races below pass the fixture's own.
    CDatabase& m_monitor;
    std::function<bool(CDatabase&)> m_write;
    CDatabase m_db;
    long m_id = -1;
    std::mutex m_mutex;
    std::string m_current;
    std::thread m_thread;
    // Set on the writer's thread and polled on the first's, hence atomic.
    std::atomic<bool> m_done{false};
    bool m_stored = false;
};

// Declared only to be named in decltype and never called, so it needs no body. Passing a Table*
// converts it to its CVkTable base, from which the compiler deduces the row type R.
template <class R>
R RowOfTable(const CVkTable<R>*);

// A table whose first uniqueness test, once it has run, starts the other
// user's write beside it (CWriterBeside::Start).
template <class Table>
class CInterleavedTable : public Table {
    using Row = decltype(RowOfTable(static_cast<Table*>(nullptr)));

public:
    // Like CRacingTable it leaves the fixture's connection to the monitor, and the first user's
    // save runs on the table's own.
    explicit CInterleavedTable(CWriterBeside& other) : m_other(other) {}

protected:
    // The real test runs first and its result is returned unchanged; only then does the other user
    // start. This is the difference from CRacingTable, whose first test is skipped: here locks
    // that the test takes are already held when the other writer arrives.
    CString UniquenessErrors(const Row& row, bool bUpdate) override {
        const CString lines = Table::UniquenessErrors(row, bUpdate);
        // The database handed over is the one the first save runs on, whose open transaction Waits
        // looks at. Started keeps a repeated test from starting the other user again.
        if (!m_other.Started()) m_other.Start(*this->GetDatabase());
        return lines;
    }

private:
    // Held by reference, so the writer has to be created before the table and outlive it.
    CWriterBeside& m_other;
};

template <class Table>
std::function<void()> WriteRulesTest::TwoWritesOfOneName(std::function<bool(Table&, int who)> write,
                                                         const char* message, const char* table, std::string named) {
    // The function returned runs after this call has ended, so the arguments are captured by copy.
    // The fixture is captured for its engine and its connection.
    return [=, this] {
        // Declared before the writer, whose thread assigns it: the writer is then destroyed, and
        // its thread joined, while this text still exists.
        CString theirError;
        CWriterBeside other(Engine(), Db(), [&](CDatabase& db) {
            // The other user's table is built on that writer's connection, so that the observer
            // and the connection id belong to the statements of this very write.
            Table t(&db);
            const bool stored = write(t, 1);
            theirError = t.GetLastError();
            return stored;
        });
        CInterleavedTable<Table> mine(other);
        const bool mineStored = write(mine, 0);
        // Fails if the save never reached its uniqueness test, as then no second write was started
        // and nothing was raced.
        ASSERT_TRUE(other.Started());
        const bool theirsStored = other.Finish();
        // Exactly one may succeed; which one depends on the engine and on how the rule is held, so
        // either is accepted.
        EXPECT_NE(mineStored, theirsStored) << mine.GetLastError() << " / " << theirError;
        if (mineStored != theirsStored) {
            // The message is taken from whichever side lost. It has to be the text a user gets
            // when working alone, not one that speaks of a lock or an index.
            EXPECT_EQ(mineStored ? theirError : mine.GetLastError(), message);
        }
        // Counted in the table itself, so a save that reported a refusal after writing its row
        // would still be found out.
        EXPECT_EQ(vktest::CountRows(Db(), Engine().kind, table, named), 1);
    };
}

// Two users who add a row of one name at once, or rename two rows to one
// name, under the same parent: the name is stored once, whichever save
// comes second is refused with the message it gets alone. Where no unique
// index holds the rule, the save that tested first holds a lock until it
// has written, and the second tests after it; where one does, the second
// writer's duplicate is refused by the index.
TEST_P(WriteRulesTest, TwoWritesOfOneNameAtOnceStoreItOnce) {
    const auto kind = Engine().kind;
    // Inserts straight into the table, past the table classes and their rules. The values are
    // pieces of SQL, so texts carry their own quotes: "'Fall'" is a text, "-1" a number.
    const auto insert = [&](const char* table, vktest::ColumnValues values) {
        return vktest::InsertRow(Db(), kind, table, values);
    };
    // The parents are created from the top down, as each row needs the id of the one above it:
    // term, sport, league, division.
    const long term = insert("terms", {{"term_name", "'Fall'"}});
    const std::string t = std::to_string(term);
    const long sport = insert("qb_sports", {{"term_id", t}, {"sport_name", "'Soccer'"}});
    const std::string s = std::to_string(sport);
    const long league = insert("qb_leagues", {{"qb_sport_id", s}, {"league_name", "'Open'"}});
    const std::string l = std::to_string(league);
    const long division = insert("qb_divisions", {{"qb_league_id", l}, {"division_name", "'Gold'"}});
    const long category = insert("categories", {{"category_name", "'Students'"}, {"parent_id", "-1"}});
    const long facility = insert("facilities", {{"facility_name", "'Park'"}, {"facility_abbreviation", "'PK'"}});
    // Two rows of each kind that the renames give one name.
    const auto two = [&](const char* table, const char* column, vktest::ColumnValues others) {
        std::vector<long> ids;
        for (const char* name : {"'First'", "'Second'"}) {
            vktest::ColumnValues values = others;
            values.push_back({column, name});
            ids.push_back(insert(table, values));
        }
        return ids;
    };
    const auto terms = two("terms", "term_name", {});
    const auto sports = two("qb_sports", "sport_name", {{"term_id", t}});
    const auto leagues = two("qb_leagues", "league_name", {{"qb_sport_id", s}});
    const auto divisions = two("qb_divisions", "division_name", {{"qb_league_id", l}});
    const auto teams = two("qb_teams", "team_name", {{"qb_division_id", std::to_string(division)}});
    // Written out because the two abbreviations must differ as well, which the helper's shared
    // columns do not allow.
    const std::vector<long> brackets = {
        insert("qb_brackets", {{"qb_sport_id", s}, {"bracket_name", "'First'"}, {"bracket_abbreviation", "'F'"}}),
        insert("qb_brackets", {{"qb_sport_id", s}, {"bracket_name", "'Second'"}, {"bracket_abbreviation", "'S'"}})};
    const auto statistics = two("qb_statistics", "stat_name", {{"qb_sport_id", s}});
    const auto templates = two("data_templates", "data_template_name", {{"data_template_type", "'Import'"}});
    const auto controls = two("qb_excel_controls", "control_name", {{"file_name", "'Sheet.xls'"}});
    // Two sports' own colours, which the moves give a third sport.
    const long third = insert("qb_sports", {{"term_id", t}, {"sport_name", "'Third'"}});
    // One row of colours for each of the sports First and Second. The third sport gets none, so it
    // is free until both users try to move their row to it.
    std::vector<long> colours;
    for (long of : sports)
        colours.push_back(insert("qb_web_setting_colors", {{"qb_sport_id", std::to_string(of)}, {"master", "0"}}));
    // Two participants for the two roster rules: the first rule leaves Ann on the team, so the
    // second needs someone who is not on it yet.
    const long ann = insert("participants", {{"first_name", "'Ann'"}});
    const long bea = insert("participants", {{"first_name", "'Bea'"}});

    // An add of a copy of the row, and a rename of row ids[who] to the
    // row's name (each user writes a copy of its own).
    const auto added = [](auto row) {
        return [row](auto& table, int) {
            auto mine = row;
            return table.Add(&mine) > 0;
        };
    };
    // Both users write the same name but to different rows, picked by who: with ids {4, 5} the
    // first renames row 4 and the other row 5.
    const auto renamed = [](auto row, std::vector<long> ids) {
        return [row, ids](auto& table, int who) {
            auto mine = row;
            mine.SetID(ids[who]);
            return table.Update(&mine);
        };
    };
    // Builds the SQL condition by which the stored rows of a name are counted. The name is not
    // escaped, so it must not hold a quote.
    const auto is = [](const char* column, const char* name) { return std::string(column) + " = '" + name + "'"; };
    struct Rule {
        const char* rule;
        std::function<void()> run;
    };
    // Building the list runs nothing; each entry holds a function for the loop below. The rules
    // share one database and leave their rows in it, so each needs a name of its own ("Race Term
    // 2", "Race Term 3"), or the count of 1 would be off. For the web settings and securities the
    // condition is empty, as the whole table may hold one row.
    const std::vector<Rule> rules = {
        {"terms, add",
         TwoWritesOfOneName<CTerms>([](CTerms& ts, int) { return ts.Add("Race Term 2") > 0; },
                                    "Term name must be unique.\r\n", "terms", is("term_name", "Race Term 2"))},
        {"terms, rename",
         TwoWritesOfOneName<CTerms>([&](CTerms& ts, int who) { return ts.Update(terms[who], "Race Term 3"); },
                                    "Term name must be unique.\r\n", "terms", is("term_name", "Race Term 3"))},
        {"sports of a term, add",
         TwoWritesOfOneName<CQBSports>(added(SportRow(term, "Race Sport")), "Sport name must be unique.\r\n",
                                       "qb_sports", is("sport_name", "Race Sport"))},
        {"sports of a term, rename", TwoWritesOfOneName<CQBSports>(renamed(SportRow(term, "Race Sport 2"), sports),
                                                                   "Sport name must be unique within the term.\r\n",
                                                                   "qb_sports", is("sport_name", "Race Sport 2"))},
        {"leagues of a sport, add",
         TwoWritesOfOneName<CQBLeagues>(added(LeagueRow(sport, "Race League")), "League name must be unique.\r\n",
                                        "qb_leagues", is("league_name", "Race League"))},
        {"leagues of a sport, rename",
         TwoWritesOfOneName<CQBLeagues>(renamed(LeagueRow(sport, "Race League 2"), leagues),
                                        "League name must be unique.\r\n", "qb_leagues",
                                        is("league_name", "Race League 2"))},
        {"divisions of a sport, add",
         TwoWritesOfOneName<CQBDivisions>(added(DivisionRow(league, "Race Division")),
                                          "Division name must be unique within the sport.\r\n", "qb_divisions",
                                          is("division_name", "Race Division"))},
        {"divisions of a sport, rename",
         TwoWritesOfOneName<CQBDivisions>(renamed(DivisionRow(league, "Race Division 2"), divisions),
                                          "Division name must be unique within the sport.\r\n", "qb_divisions",
                                          is("division_name", "Race Division 2"))},
        {"teams of a sport, add", TwoWritesOfOneName<CQBTeams>(added(TeamRow(division, "Race Team")),
                                                               "Team name must be unique within the sport.\r\n",
                                                               "qb_teams", is("team_name", "Race Team"))},
        {"teams of a sport, rename", TwoWritesOfOneName<CQBTeams>(renamed(TeamRow(division, "Race Team 2"), teams),
                                                                  "Team name must be unique within the sport.\r\n",
                                                                  "qb_teams", is("team_name", "Race Team 2"))},
        {"brackets of a sport, add",
         TwoWritesOfOneName<CQBBrackets>(added(BracketRow(sport, "Race Bracket")),
                                         "Bracket name must be unique.\r\nBracket abbreviation must be unique.\r\n",
                                         "qb_brackets", is("bracket_name", "Race Bracket"))},
        {"brackets of a sport, rename",
         TwoWritesOfOneName<CQBBrackets>(renamed(BracketRow(sport, "Race Bracket 2"), brackets),
                                         "Bracket name must be unique.\r\nAbbreviation must be unique.\r\n",
                                         "qb_brackets", is("bracket_name", "Race Bracket 2"))},
        {"statistics of a sport, add",
         TwoWritesOfOneName<CQBStatistics>(added(StatisticRow(sport, "Race Stat")),
                                           "Statistic name must be unique.\r\n", "qb_statistics",
                                           is("stat_name", "Race Stat"))},
        {"statistics of a sport, rename",
         TwoWritesOfOneName<CQBStatistics>(renamed(StatisticRow(sport, "Race Stat 2"), statistics),
                                           "Statistic name must be unique.\r\n", "qb_statistics",
                                           is("stat_name", "Race Stat 2"))},
        {"days of play of a sport, add",
         TwoWritesOfOneName<CQBDayOfPlays>(added(DayRow(sport, "Race Day")),
                                           "Day of Play names must be unique for each sport.\r\n", "qb_day_of_plays",
                                           is("dop_name", "Race Day"))},
        {"top categories, add",
         TwoWritesOfOneName<CCategories>(added(CategoryRow(-1, "Race Category")), "Category name must be unique.\r\n",
                                         "categories", is("category_name", "Race Category"))},
        {"sub-categories of a category, add",
         TwoWritesOfOneName<CCategories>(added(CategoryRow(category, "Race Sub")), "Category name must be unique.\r\n",
                                         "categories", is("category_name", "Race Sub"))},
        {"data templates, add", TwoWritesOfOneName<CDataTemplates>(
                                    added(TemplateRow("Race Template")), "Data template name must be unique.\r\n",
                                    "data_templates", is("data_template_name", "Race Template"))},
        {"data templates, rename",
         TwoWritesOfOneName<CDataTemplates>(
             [&](CDataTemplates& ts, int who) {
                 // Spelled out instead of using renamed, because a template is saved through
                 // UpdateKeepingLastRun and not through Update.
                 CDataTemplate row = TemplateRow("Race Template 2");
                 row.SetID(templates[who]);
                 return ts.UpdateKeepingLastRun(&row);
             },
             "Data template names must be unique.\r\n", "data_templates", is("data_template_name", "Race Template 2"))},
        {"controls, add",
         TwoWritesOfOneName<CQBExcelControls>(added(ControlRow("Race Control")), "Control name must be unique.\r\n",
                                              "qb_excel_controls", is("control_name", "Race Control"))},
        {"controls, rename", TwoWritesOfOneName<CQBExcelControls>(
                                 renamed(ControlRow("Race Control 2"), controls), "Control name must be unique.\r\n",
                                 "qb_excel_controls", is("control_name", "Race Control 2"))},
        {"rosters of a team, add",
         TwoWritesOfOneName<CQBRosters>(added(RosterRow(teams[0], ann)),
                                        "The participant is already on the team's roster.\r\n", "qb_rosters",
                                        "participant_id = " + std::to_string(ann))},
        // As the roster window adds a player: the add inside a transaction
        // of its own, begun before the test.
        {"rosters of a team, add in a transaction",
         TwoWritesOfOneName<CQBRosters>(
             [&](CQBRosters& rosters, int) {
                 // The transaction runs on the table's own connection, so the test and the add
                 // fall inside it. The commit counts towards the result: a row added but not
                 // committed is not reported as stored.
                 return CDBTransaction::Run(*rosters.GetDatabase(), [&](CDBTransaction& transaction) {
                     CQBRoster row = RosterRow(teams[0], bea);
                     return transaction.IsActive() && rosters.Add(&row) > 0 && transaction.Commit();
                 });
             },
             "The participant is already on the team's roster.\r\n", "qb_rosters",
             "participant_id = " + std::to_string(bea))},
        {"web colours of a sport, add",
         TwoWritesOfOneName<CQBWebSettingColors>(added(ColoursRow(sport)),
                                                 "Web setting colors for this sport already exist.\r\n",
                                                 "qb_web_setting_colors", "qb_sport_id = " + s)},
        {"web colours of a sport, moved to another",
         TwoWritesOfOneName<CQBWebSettingColors>(
             [&](CQBWebSettingColors& table, int who) {
                 // Spelled out since Update takes a second argument here. Both users give their
                 // own row the same third sport, which may have one row of colours.
                 CQBWebSettingColor row = ColoursRow(third);
                 row.SetID(colours[who]);
                 return table.Update(&row, false);
             },
             "Web setting colors for this sport already exist.\r\n", "qb_web_setting_colors",
             "qb_sport_id = " + std::to_string(third))},
        {"master web colours, add",
         TwoWritesOfOneName<CQBWebSettingColors>(added(ColoursRow(-1)),
                                                 "The master web setting colors already exist.\r\n",
                                                 "qb_web_setting_colors", "master = 1")},
        {"web securities, add", TwoWritesOfOneName<CQBWebSettingSecurities>(
                                    added(CQBWebSettingSecurity()), "Web securities already exist.\r\n",
                                    "qb_web_setting_securities", "")},
        {"web settings, add",
         TwoWritesOfOneName<CQBWebSettingMains>(added(CQBWebSettingMain()), "Web settings already exist.\r\n",
                                                "qb_web_setting_mains", "")},
        // Held by unique indexes.
        {"facilities, add", TwoWritesOfOneName<CFacilities>(added(FacilityRow("Race Hall")),
                                                            "Facility name and abbreviation must be unique.\r\n",
                                                            "facilities", is("facility_name", "Race Hall"))},
        {"playing areas of a facility, add",
         TwoWritesOfOneName<CPlayingAreas>(added(AreaRow(facility, "Race Court")),
                                           "Playing area name and abbreviation must be unique.\r\n", "playing_areas",
                                           is("playing_area_name", "Race Court"))},
        {"colours, add", TwoWritesOfOneName<CQBColors>(added(ColorRow("Race Red")), "Color name must be unique.\r\n",
                                                       "qb_colors", is("color_name", "Race Red"))},
        {"users, add", TwoWritesOfOneName<CDesktopUsers>(added(User("Racer", "pw")), "User names must be unique.\r\n",
                                                         "desktop_users", is("user_name", "Racer"))},
        {"options, add", TwoWritesOfOneName<CQBOptions>(added(Option("Race Option")), "Option names must be unique.\r\n",
                                                        "qb_options", is(Q("option").c_str(), "Race Option"))},
    };
    // The trace adds the rule's name to a failure, as the checks themselves sit in a function that
    // all the rules share.
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.rule);
        r.run();
    }
}

// A write behind another program's row lock waits the connection's lock
// wait, then is refused with a message for the user (not the database's
// "Lock wait timeout exceeded ... State:HY000,Native:1205"), and writes
// nothing.
TEST_P(WriteRulesTest, AWriteBehindAnotherProgramsLockIsRefusedWithAPlainMessage) {
    if (!IsMariaDB()) GTEST_SKIP() << "MariaDB only: an SQLite writer waits at its transaction's begin";
    CQBOptions options(&Db());
    // Stores the row beforehand, so both later writes are updates of an existing row and meet at
    // its lock.
    ASSERT_TRUE(options.SetOption("Web Publishing", "0")) << options.GetLastError();
    CDatabase holder, waiter;
    holder.Open(Engine().dsn.c_str());
    waiter.Open(Engine().dsn.c_str(), FALSE, FALSE, "ODBC;Timeout=900");
    // The open transaction is what keeps the row locked: after the update, the lock is held until
    // the commit further down.
    ASSERT_TRUE(holder.BeginTrans());
    holder.ExecuteSQL("UPDATE `qb_options` SET `flag` = '1' WHERE `option` = 'Web Publishing'");
    CQBOptions blocked(&waiter);
    // Runs on the same thread as the holder, which cannot commit before this call returns. The
    // wait can therefore only end by timing out.
    EXPECT_FALSE(blocked.SetOption("Web Publishing", "2"));
    EXPECT_EQ(blocked.GetLastError(), CDBException::kLockWaitTimeoutText);
    // Tells this failure apart from a refusal by one of the table's own rules, although the text
    // is a plain sentence.
    EXPECT_TRUE(blocked.IsLastErrorFromDatabase());
    ASSERT_TRUE(holder.CommitTrans());
    // The flag went from "0" to the holder's "1"; a "2" would mean that the refused write had
    // still gone through.
    ASSERT_EQ(options.GetQBOptionByOption("Web Publishing", "flag"), 1);
    EXPECT_EQ(options.GetAt(0)->GetFlag(), "1");
}

// ------------------------------------------------------- comparisons

TEST_P(WriteRulesTest, NamesIgnoreAsciiCaseButNeverMatchADifferentName) {
    // Each case stores the first name and then tries the second; same tells whether the second has
    // to be refused as a duplicate. The names are spelled as UTF-8 bytes, so they do not depend on
    // the source file's encoding.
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
        {"\xc3\x9f", "ss", false},                           // ß / ss
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        // Starts each case from an empty table. Some cases share their first name, which would
        // otherwise be refused as already stored.
        LoadSchema();
        CQBOptions t;
        CQBOption a = Option(c.first), b = Option(c.second);
        ASSERT_GT(t.Add(&a), 0) << t.GetLastError();
        if (c.same) {
            EXPECT_EQ(t.Add(&b), -1);
            EXPECT_EQ(t.GetLastError(), "Option names must be unique.\r\n");
            // The lookup has to agree with the uniqueness rule: asked for the second spelling, it
            // finds the row stored under the first.
            EXPECT_EQ(t.GetQBOptionByOption(c.second, "option"), 1);
        } else {
            EXPECT_GT(t.Add(&b), 0) << t.GetLastError();
            // One row and not two: the lookup by the second name must not bring up the first
            // name's row as well.
            ASSERT_EQ(t.GetQBOptionByOption(c.second, "option"), 1);
        }
    }

    // A user name with another emoji is another user: its password does
    // not log in with the first one's.
    LoadSchema();
    CDesktopUsers users;
    CDesktopUser u = User("k\xf0\x9f\x98\x80", "secret");
    ASSERT_GT(users.Add(&u), 0) << users.GetLastError();
    // The capital K shows that the login ignores case in the user name, as the option names do.
    EXPECT_TRUE(users.GetDesktopUserByUserNameAndPassword("K\xf0\x9f\x98\x80", "secret"));
    EXPECT_FALSE(users.GetDesktopUserByUserNameAndPassword("k\xf0\x9f\x8e\x89", "secret"));
    CDesktopUser other = User("k\xf0\x9f\x8e\x89", "other");
    // The second user can be added, so the two emoji count as different names for the uniqueness
    // rule too and not just at the login.
    EXPECT_GT(users.Add(&other), 0) << users.GetLastError();
}

// ------------------------------------------------------- name form

// A write of a name: the new id (Add) or 1 (Update) on success, else -1,
// with the table's last-error text.
using NameWrite = std::function<std::pair<long, CString>(const CString& name)>;
// The same to the row of that id.
using NameRewrite = std::function<std::pair<long, CString>(long id, const CString& name)>;

// The table is named by the caller, the row type deduced. The row is taken by value because Add
// takes a pointer to a row it may change, and each call uses a new table, so the error text
// belongs to this one write.
template <class Table, class Row>
std::pair<long, CString> AddRow(Row row) {
    Table t;
    const long id = t.Add(&row);
    return {id, t.GetLastError()};
}

template <class Table, class Row>
std::pair<long, CString> UpdateRow(Row row, long id) {
    Table t;
    row.SetID(id);
    // Turned into 1 or -1, so that an update can be checked like an add, whose failure is -1 as
    // well.
    const long result = t.Update(&row) ? 1 : -1;
    return {result, t.GetLastError()};
}

// Runs the same steps for each table with a unique name: an add, three refused variants with
// blanks, an add stored without its blanks, an empty name, and for some tables the same through
// Update.
TEST_P(WriteRulesTest, ANameIsStoredAndTestedWithoutBlanksAtEitherEnd) {
    // The parents are inserted with plain SQL, so the names under test are the first that go
    // through the table classes.
    const auto kind = Engine().kind;
    const long term = vktest::InsertRow(Db(), kind, "terms", {{"term_name", "'Fall'"}});
    const std::string t = std::to_string(term);
    const long sport = vktest::InsertRow(Db(), kind, "qb_sports", {{"term_id", t}, {"sport_name", "'Soccer'"}});
    const std::string s = std::to_string(sport);
    // Brackets in a sport of their own: a bracket may not take a division's name.
    const long bracketSport = vktest::InsertRow(Db(), kind, "qb_sports", {{"term_id", t}, {"sport_name", "'Tennis'"}});
    const long league = vktest::InsertRow(Db(), kind, "qb_leagues", {{"qb_sport_id", s}, {"league_name", "'Open'"}});
    const long division =
        vktest::InsertRow(Db(), kind, "qb_divisions", {{"qb_league_id", std::to_string(league)}, {"division_name", "'Gold'"}});
    const long facility = vktest::InsertRow(Db(), kind, "facilities", {{"facility_name", "'Park'"}, {"facility_abbreviation", "'PK'"}});
    const long category = vktest::InsertRow(Db(), kind, "categories", {{"category_name", "'Students'"}, {"parent_id", "-1"}});

    // Rows named so, in the fixture's term, sport, league, division,
    // facility and category.
    auto sportRow = [&](const CString& name) { return SportRow(term, name); };
    // These helpers fix the parent, so that a case needs only the name. All rows of one table then
    // share a parent, without which rules that hold within a sport or a term would not apply.
    auto leagueRow = [&](const CString& name) { return LeagueRow(sport, name); };
    auto divisionRow = [&](const CString& name) { return DivisionRow(league, name); };
    auto teamRow = [&](const CString& name) { return TeamRow(division, name); };
    auto bracketRow = [&](const CString& name) { return BracketRow(bracketSport, name); };
    auto facilityRow = [&](const CString& name) { return FacilityRow(name); };
    auto areaRow = [&](const CString& name) { return AreaRow(facility, name); };
    auto colorRow = [&](const CString& name) { return ColorRow(name); };
    auto dayRow = [&](const CString& name) { return DayRow(sport, name); };
    auto statisticRow = [&](const CString& name) { return StatisticRow(sport, name); };
    // Placed below the category Students, not at the top, so the rule is tried among
    // sub-categories.
    auto categoryRow = [&](const CString& name) { return CategoryRow(category, name); };
    auto controlRow = [&](const CString& name) { return ControlRow(name); };
    auto templateRow = [&](const CString& name) { return TemplateRow(name); };
    auto optionRow = [&](const CString& name) {
        // The table options has a row class of its own, apart from the one for qb_options that the
        // fixture's Option builds.
        COption r; r.SetOption(name); r.SetFlag("1"); return r;
    };

    // One table with its name column, its writes and the exact refusal. A case without an update
    // function ends after the adds. The refusals are kept apart because Update may word its own
    // differently: a sport's add says "must be unique", its update "must be unique within the
    // term".
    struct Case {
        const char* table;
        const char* column;
        NameWrite add;
        const char* duplicate;
        // The tables whose Update runs a test of its own.
        NameRewrite update = nullptr;
        const char* updateDuplicate = "";
    };
    // For facilities and playing areas the column checked is the abbreviation, which the builders
    // fill with the same text as the name; so the blanks have to be gone from that column as well.
    const std::vector<Case> cases = {
        {"terms", "term_name",
         [](const CString& n) {
             CTerms terms;
             const long id = terms.Add(n);
             return std::make_pair(id, terms.GetLastError());
         },
         "Term name must be unique.\r\n",
         [](long id, const CString& n) {
             CTerms terms;
             const long result = terms.Update(id, n) ? 1 : -1;
             return std::make_pair(result, terms.GetLastError());
         },
         "Term name must be unique.\r\n"},
        {"qb_sports", "sport_name", [&](const CString& n) { return AddRow<CQBSports>(sportRow(n)); },
         "Sport name must be unique.\r\n",
         [&](long id, const CString& n) { return UpdateRow<CQBSports>(sportRow(n), id); },
         "Sport name must be unique within the term.\r\n"},
        {"qb_leagues", "league_name", [&](const CString& n) { return AddRow<CQBLeagues>(leagueRow(n)); },
         "League name must be unique.\r\n",
         [&](long id, const CString& n) { return UpdateRow<CQBLeagues>(leagueRow(n), id); },
         "League name must be unique.\r\n"},
        {"qb_divisions", "division_name", [&](const CString& n) { return AddRow<CQBDivisions>(divisionRow(n)); },
         "Division name must be unique within the sport.\r\n",
         [&](long id, const CString& n) { return UpdateRow<CQBDivisions>(divisionRow(n), id); },
         "Division name must be unique within the sport.\r\n"},
        {"qb_teams", "team_name", [&](const CString& n) { return AddRow<CQBTeams>(teamRow(n)); },
         "Team name must be unique within the sport.\r\n"},
        {"qb_brackets", "bracket_name", [&](const CString& n) { return AddRow<CQBBrackets>(bracketRow(n)); },
         "Bracket name must be unique.\r\nBracket abbreviation must be unique.\r\n",
         [&](long id, const CString& n) { return UpdateRow<CQBBrackets>(bracketRow(n), id); },
         "Bracket name must be unique.\r\nAbbreviation must be unique.\r\n"},
        {"facilities", "facility_abbreviation", [&](const CString& n) { return AddRow<CFacilities>(facilityRow(n)); },
         "Facility name and abbreviation must be unique.\r\n"},
        {"playing_areas", "area_abbreviation", [&](const CString& n) { return AddRow<CPlayingAreas>(areaRow(n)); },
         "Playing area name and abbreviation must be unique.\r\n"},
        {"qb_colors", "color_name", [&](const CString& n) { return AddRow<CQBColors>(colorRow(n)); },
         "Color name must be unique.\r\n"},
        {"qb_day_of_plays", "dop_name", [&](const CString& n) { return AddRow<CQBDayOfPlays>(dayRow(n)); },
         "Day of Play names must be unique for each sport.\r\n"},
        {"qb_statistics", "stat_name", [&](const CString& n) { return AddRow<CQBStatistics>(statisticRow(n)); },
         "Statistic name must be unique.\r\n"},
        {"categories", "category_name", [&](const CString& n) { return AddRow<CCategories>(categoryRow(n)); },
         "Category name must be unique.\r\n"},
        {"qb_excel_controls", "control_name", [&](const CString& n) { return AddRow<CQBExcelControls>(controlRow(n)); },
         "Control name must be unique.\r\n",
         [&](long id, const CString& n) { return UpdateRow<CQBExcelControls>(controlRow(n), id); },
         "Control name must be unique.\r\n"},
        {"data_templates", "data_template_name", [&](const CString& n) { return AddRow<CDataTemplates>(templateRow(n)); },
         "Data template name must be unique.\r\n"},
        {"desktop_users", "user_name",
         [&](const CString& n) { return AddRow<CDesktopUsers>(User(n.str().c_str(), "secret")); },
         "User names must be unique.\r\n"},
        {"qb_options", "option", [&](const CString& n) { return AddRow<CQBOptions>(Option(n.str().c_str())); },
         "Option names must be unique.\r\n"},
        {"options", "option", [&](const CString& n) { return AddRow<COptions>(optionRow(n)); },
         "Option names must be unique.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The name the later writes clash with. It is stored anew for each table, so no case
        // depends on the one before.
        const auto tigers = c.add("Tigers");
        ASSERT_GT(tigers.first, 0) << tigers.second;
        // A blank at either end makes no other name.
        for (const char* same : {"Tigers ", " Tigers", "\tTigers  "}) {
            // One blank behind, one in front, and a tab in front with two blanks behind: a tab
            // counts as a blank too.
            const auto refused = c.add(same);
            EXPECT_EQ(refused.first, -1) << "'" << same << "'";
            EXPECT_EQ(refused.second, c.duplicate) << "'" << same << "'";
        }
        // Stored as it was tested, and so found by its name.
        const auto hawks = c.add("  Hawks ");
        ASSERT_GT(hawks.first, 0) << hawks.second;
        EXPECT_EQ(vktest::CountRows(Db(), kind, c.table, Q(c.column) + " = 'Hawks'"), 1);
        // A name of blanks only is empty once they are removed, and an empty name is refused.
        EXPECT_EQ(c.add("   ").first, -1);
        if (c.update) {
            // The row Hawks asks for the other row's name with a blank behind it, so the clash
            // appears only if Update removes the blank before its test.
            const auto renamed = c.update(hawks.first, "Tigers ");
            EXPECT_EQ(renamed.first, -1);
            EXPECT_EQ(renamed.second, c.updateDuplicate);
            // Without its blank this is the name the row already has. The row must not count as a
            // duplicate of itself, and the name is stored without the blank again.
            const auto kept = c.update(hawks.first, " Hawks");
            EXPECT_EQ(kept.first, 1) << kept.second;
            EXPECT_EQ(vktest::CountRows(Db(), kind, c.table, Q(c.column) + " = 'Hawks'"), 1);
        }
    }
}

// ---------------------------------------------------------- doubles

// A double is stored in one form whichever way the row is written: with its
// value in the statement's text or bound to a prepared statement (the bulk
// writes), both with the six decimals of its literal. A row read and written
// back unchanged stays as it was, and equal records compare equal.
TEST_P(WriteRulesTest, ADoubleIsStoredAlikeByTheLiteralAndTheBoundWrite) {
    const vktest::LeagueRows r = vktest::LeagueRows::Make(Db(), Engine().kind, "Volleyball");
    // Two teams of one division get the same values, one by each way of writing, so that what is
    // stored can be compared directly.
    const long literal = r.divisionTeams[0], bound = r.divisionTeams[1];
    // Gives a copy of the row as stored, read through a new table at each call. A missing row
    // fails the test but yields an empty team, so there is no access to a row that is not there.
    auto load = [&](long id) {
        CQBTeams teams(&Db());
        EXPECT_EQ(teams.GetQBTeamByID(id, "", ""), 1) << teams.GetLastError();
        return teams.GetSize() ? *teams.GetAt(0) : CQBTeam();
    };
    auto write = [&](const CQBTeam& team, bool bPrepared) {
        CQBTeams teams(&Db());
        teams.SetPreparedWrites(bPrepared);
        EXPECT_TRUE(teams.UpdateStandings(team)) << teams.GetLastError();
    };
    // Values with endless decimals, a negative one, one that is exact, and one too small for six
    // decimals: 8/17 is stored as 0.470588 and 0.0000004 as 0.000000.
    for (const double value : {8.0 / 17.0, 2.0 / 3.0, 1.0 / 7.0 + 100.0, -654.58, 0.0000004, 0.5}) {
        for (const long id : {literal, bound}) {
            CQBTeam team = load(id);
            team.SetWinningPercentage(value);
            team.SetRating(value * 3);
            // The comparison with bound picks the way of writing: the team literal gets its values
            // in the statement's text, the team bound as parameters.
            write(team, id == bound);
        }
        const CQBTeam a = load(literal), b = load(bound);
        EXPECT_EQ(a.GetWinningPercentage(), b.GetWinningPercentage()) << value;
        EXPECT_EQ(a.GetRating(), b.GetRating()) << value;
        // Formatting with six decimals and reading that back gives the double expected, for 2/3
        // that of 0.666667. The comparison can then be exact and needs no tolerance.
        EXPECT_EQ(b.GetWinningPercentage(), std::stod(CString::Sprintf("%f", value).str())) << value;
        // Read and written back unchanged, either way: the same row.
        for (const bool bPrepared : {false, true}) {
            // Writes the value that was read, already rounded, by each way in turn: rounding it
            // again must not move it.
            write(b, bPrepared);
            EXPECT_EQ(load(bound).GetWinningPercentage(), b.GetWinningPercentage()) << value << bPrepared;
        }
        // Equal records: the same teams for the seeding's filter of the value.
        EXPECT_EQ(vktest::CountRows(Db(), Engine().kind, "qb_teams",
                                    Q("winning_percentage") + " = " + CString::Sprintf("%f", value).str() +
                                        " AND " + Q("id") + " <> " + std::to_string(r.leagueTeam)),
                  2)
            << value;
    }
}

// Rows written together, in one statement with their values in its text or
// in bound statements of several rows (the bulk writes), store what each
// row written alone stores.
TEST_P(WriteRulesTest, RowsWrittenTogetherStoreWhatEachWrittenAloneStores) {
    const int perGroup = 10;  // with bound values: eight, then two
    // Thirty teams in three groups of ten: one group written row by row, one in a single
    // statement, one with bound values.
    const vktest::LeagueRows r = vktest::LeagueRows::Make(Db(), Engine().kind, "Volleyball", 3 * perGroup);
    // Makes the standings of number i from the column's place c: a whole number gets 3 * i + c, a
    // double (i + c) / 7 - 1. For i = 1 and c = 4 these are 7 and about -0.285714. Columns of one
    // type thus differ within a row, and a value bound to the wrong column shows. Other types keep
    // their defaults.
    auto standings = [](int i) {
        CQBTeam team;
        int c = 0;
        for (const auto& col : CQBTeam::Columns()) {
            ++c;
            if (std::string(col.name) == "id") continue;
            std::visit(
                [&](auto member) {
                    using T = std::decay_t<decltype(team.*member)>;
                    if constexpr (std::is_same_v<T, int>) {
                        team.*member = 3 * i + c;
                    } else if constexpr (std::is_same_v<T, double>) {
                        team.*member = (i + c) / 7.0 - 1;
                    }
                },
                col.member);
        }
        return team;
    };
    std::vector<CQBTeam> groups[3];
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < perGroup; ++i) {
            CQBTeams teams(&Db());
            // Group g takes the teams from g * 10 on, so no team is in two groups. The read makes
            // sure that the team exists before its id is used.
            ASSERT_EQ(teams.GetQBTeamByID(r.divisionTeams[g * perGroup + i], "", ""), 1) << teams.GetLastError();
            // Built from i and not from g: the teams at one position in the three groups get equal
            // standings, which is what the comparison below rests on.
            CQBTeam team = standings(i);
            team.SetID(teams.GetAt(0)->GetID());
            groups[g].push_back(team);
        }
    CQBTeams alone(&Db()), literal(&Db()), bound(&Db());
    // The overload for one team, called ten times; the other two groups are passed as a whole
    // vector in one call each.
    for (const CQBTeam& team : groups[0]) EXPECT_TRUE(alone.UpdateStandings(team)) << alone.GetLastError();
    EXPECT_TRUE(literal.UpdateStandings(groups[1])) << literal.GetLastError();
    // Set on this table object alone, so the group before it is still written with its values in
    // the text.
    bound.SetPreparedWrites(true);
    EXPECT_TRUE(bound.UpdateStandings(groups[2])) << bound.GetLastError();
    CQBTeams reader(&Db());
    for (int i = 0; i < perGroup; ++i) {
        ASSERT_EQ(reader.GetQBTeamByID(groups[0][i].GetID(), "", ""), 1);
        // A copy, because the same reader is used for the other groups' teams below and its rows
        // are replaced by each read.
        const CQBTeam expected = *reader.GetAt(0);
        // Ties the yardstick to the values meant to be written. If none of the writes had stored
        // anything, the three groups would still agree with one another.
        EXPECT_EQ(expected.GetGames(), standings(i).GetGames());
        for (int g = 1; g < 3; ++g) {
            ASSERT_EQ(reader.GetQBTeamByID(groups[g][i].GetID(), "", ""), 1);
            const CQBTeam& stored = *reader.GetAt(0);
            for (const auto& col : CQBTeam::Columns()) {
                // What a team is and where it stands are not standings.
                if (std::string(col.name) == "team_number" || std::string(col.name) == "place") continue;
                std::visit(
                    [&](auto member) {
                        using T = std::decay_t<decltype(stored.*member)>;
                        // Limits the comparison to whole numbers and doubles, the types that
                        // standings fills; ids and names differ from team to team.
                        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>) {
                            EXPECT_EQ(stored.*member, expected.*member) << col.name << " " << g << " " << i;
                        }
                    },
                    col.member);
            }
        }
    }
}

VK_INSTANTIATE_DB_TEST(WriteRulesTest);

}  // namespace
