/*
 * Tests how participants are stored, found and changed, with the member id kept only as a salted
 * digest and its last four characters. Plain tests cover the digest, the search conditions, the
 * masked id and validation; the database tests send rows through CParticipants and read the
 * columns back with separate SQL, so an error in the table class cannot hide itself. The same
 * rules are checked on each way of writing: literals, prepared statements and a connection in bulk
 * mode. Categories and titles come in where participants refer to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Categories.h"
#include "data/ParticipantTitles.h"
#include "data/Participants.h"
#include "tests/common/LeagueRows.h"
#include "tests/common/TableTest.h"

namespace {

// Expected digests computed with sha1sum over the framed text, e.g.
//   printf -- '--plumbergatewave--123456789--' | sha1sum
const std::string kLongID(2000, '7');

// The first three cases share a digest: no file, no salt key and an empty salt all fall back to
// the same built-in salt. The fourth shows that section and key names match in any case and that
// another salt gives another digest.
TEST(HashMemberIDTest, KnownDigests) {
    struct Case {
        const char* ini;  // vkdb.ini text, nullptr for none
        std::string memberID;
        const char* digest;
    } cases[] = {
        {nullptr, "123456789", "8259d84456bb18a036b00d22a247eaa61f7ce5b0"},
        {"[database]\ndsn=x\n", "123456789", "8259d84456bb18a036b00d22a247eaa61f7ce5b0"},
        {"[database]\nmember_id_salt=\n", "123456789", "8259d84456bb18a036b00d22a247eaa61f7ce5b0"},
        {"[Database]\nMember_ID_Salt=abcdefghijklmno\n", "123456789", "f7c7feed685fd2a99b2522827af3ec4b0aba2169"},
        {nullptr, "123-45-6789", "53b3b726c995920f3e74d3e929ff684c15c6101e"},
        {nullptr, "", "717f3bf47540a3d190a8abb5f599d49dbf8fc93e"},
        {nullptr, " 12a", "5f9d9ba30f594c3c04545a52706577436ea1609f"},  // hashed as passed
        {nullptr, "Caf\xc3\xa9", "0094f8282868ecf74110ae178cc8538ac40064c7"},
        {nullptr, kLongID, "bc3fa9056aff9ce7a7f784458da5b5981c8d6307"},  // long ids are hashed whole
    };
    for (const auto& c : cases) {
        // Must stay in scope until HashMemberID has run, since it supplies the vkdb.ini that the
        // salt is read from.
        vktest::ProgramFolderWithIni folder(c.ini);
        // Cut to 20 characters so that the 2000-character id does not flood a failure message.
        SCOPED_TRACE(c.memberID.substr(0, 20) + " with " + (c.ini ? c.ini : "no vkdb.ini"));
        EXPECT_EQ(HashMemberID(c.memberID), c.digest);
    }
}

TEST(ParticipantSearchConditionTest, EachFieldAddsItsPartAndTypedTextStaysInsideItsPattern) {
    CParticipantSearchFields none;
    EXPECT_EQ(CParticipants::SearchCondition(none, 3), "");
    EXPECT_FALSE(none.HasCriteria());

    CParticipantSearchFields all;
    all.memberID = "123456789  ";  // trailing blanks do not count
    all.lastName = "O'Br";
    all.firstName = "A";
    all.categoryID = 7;
    EXPECT_TRUE(all.HasCriteria());
    // Each part begins with a blank and the parts are joined by AND, so the text can follow other
    // SQL directly. The member id is compared whole as a digest, while names match by their
    // beginning; the quote in O'Br is doubled for the literal.
    EXPECT_EQ(CParticipants::SearchCondition(all, 3),
              " |s|member_id|e| = '" + HashMemberID("123456789") + "' AND |s|last_name|e| LIKE 'O''Br%' ESCAPE '!' AND" +
                  " |s|first_name|e| LIKE 'A%' ESCAPE '!' AND |s|category_id|e| = 7");

    // An exclamation mark goes before each character with a meaning in LIKE, and before itself. It
    // also breaks up the |s| and |e| marks, so typed text cannot turn into an identifier quote.
    // With kind 1 a backslash is doubled too: O\B becomes O\\B%.
    const struct {
        const char* typed;
        int kind;
        const char* pattern;
    } patterns[] = {
        {"50%", 3, "50!%%"},     {"a_b", 3, "a!_b%"},        {"x!y", 3, "x!!y%"},
        {"|s|x|e|", 3, "!|s!|x!|e!|%"}, {"[ab]", 3, "![ab]%"}, {"O\\B", 1, "O\\\\B%"},
    };
    for (const auto& p : patterns) EXPECT_EQ(CParticipants::StartsWithPattern(p.typed, p.kind), p.pattern) << p.typed;
    // Only the category part: a category alone is not a quick-search criterion.
    CParticipantSearchFields category;
    category.categoryID = 3;
    EXPECT_FALSE(category.HasCriteria());
    EXPECT_EQ(CParticipants::SearchCondition(category, 1), " |s|category_id|e| = 3");
}

// In the mask, # shows as 0 and @ as *, while a backslash and the character after it stay as they
// are. The closing #### gives way to the last four, filled with zeros on the left: "789" in
// ###-##-#### shows as 000-00-0789. An empty mask shows the last four alone.
TEST(ParticipantRowTest, MaskedMemberID) {
    struct Case {
        const char *mask, *lastFour, *shown;
    } cases[] = {
        {"###-##-####", "6789", "000-00-6789"},
        {"###-##-####", "789", "000-00-0789"},
        {"ID\\#@@-####", "4321", "ID\\#**-4321"},
        {"\\@\\*#*-####", "4321", "\\@\\*0*-4321"},
        {"####", "4321", "4321"},
        {"", "4321", "4321"},
    };
    for (const auto& c : cases) {
        CParticipant p;
        p.SetMemberIDLastFour(c.lastFour);
        EXPECT_EQ(p.GetMaskedMemberID(c.mask), c.shown) << c.mask << " " << c.lastFour;
    }
}

TEST(ParticipantRowTest, NamesPhonesAndValidation) {
    CParticipant p;
    p.SetLastName("Smith");
    p.SetFirstName("Ann");
    // The blank after the first name is part of the result even when nothing follows it.
    EXPECT_EQ(p.GetFullName(), "Smith, Ann ");

    p.SetWorkPhone("5550100");
    EXPECT_EQ(p.GetWorkPhone(), "5550100");
    // The area code is set directly before the number with nothing added, so the blank after the
    // bracket has to come with it.
    p.SetWorkAreaCode("(608) ");
    EXPECT_EQ(p.GetWorkPhone(), "(608) 5550100");

    CParticipant blank;
    // Validate gathers all its messages in a fixed order instead of stopping at the first. Both 2
    // here and -1 below are refused as a gender.
    blank.gender = 2;
    EXPECT_EQ(blank.Validate(),
              "Member ID can't be blank.\r\nLast Name can't be blank.\r\nSelect a Gender.\r\nSelect a Category.\r\n");
    blank.id = 12;  // a stored row may lack a member id
    blank.gender = -1;
    EXPECT_EQ(blank.Validate(), "Last Name can't be blank.\r\nSelect a Gender.\r\nSelect a Category.\r\n");
}

class ParticipantsTest : public vktest::TableTest {
protected:
    // Fills what Validate asks for. Gender stays at its default, which passes, so Make("", "X")
    // fails on the member id alone.
    static CParticipant Make(const char* memberID, const char* lastName) {
        CParticipant p;
        p.SetMemberID(memberID);
        p.SetLastName(lastName);
        p.SetFirstName("Pat");
        p.category_id = 3;
        p.SetAddedBy("Q");
        return p;
    }
    // Makes sure the category and title rows that the participant refers to are there before Add
    // runs. The participant is taken by value, so anything Add changes in the row stays out of the
    // caller's copy.
    long AddOrFail(CParticipants& t, CParticipant p) {
        vktest::EnsureRows(Db(), Engine().kind, "categories", {p.category_id, p.organization_category_id});
        vktest::EnsureRows(Db(), Engine().kind, "participant_titles", {p.participant_title_id});
        const long id = t.Add(&p);
        EXPECT_GT(id, 0) << t.GetLastError();
        return id;
    }
    // One column of one stored row, read past the table class; "<null>" for NULL.
    std::string Stored(long id, const char* column) {
        // The second column tells NULL from an empty text, which the string value alone might not.
        // No row at all gives "<no row>", so a wrong id fails the comparison with a readable
        // value.
        CDynamicRecordset rs(&Db());
        const std::string sql = "SELECT " + Q(column) + " AS v, CASE WHEN " + Q(column) +
                                " IS NULL THEN 1 ELSE 0 END AS is_null FROM " + Q("participants") + " WHERE " +
                                Q("id") + " = " + std::to_string(id);
        EXPECT_EQ(rs.Open(sql.c_str()), 0) << rs.GetLastOpenError();
        if (rs.IsEOF()) return "<no row>";
        if (rs.GetValueAsString("is_null") == "1") return "<null>";
        return rs.GetValueAsString("v").str();
    }
    // Counts in the table itself, so a refused Add that still wrote a row would show.
    int CountRows() {
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(("SELECT COUNT(*) AS n FROM " + Q("participants")).c_str()), 0);
        return std::atoi(rs.GetValueAsString("n"));
    }
};

TEST_P(ParticipantsTest, MemberIDIsStoredAsDigestAndFoundByIt) {
    CParticipants t;
    const long id = AddOrFail(t, Make("123-45-6789", "Adams"));
    // The digest that HashMemberIDTest lists for this text without a vkdb.ini; the dashes are part
    // of what is hashed.
    EXPECT_EQ(Stored(id, "member_id"), "53b3b726c995920f3e74d3e929ff684c15c6101e");
    EXPECT_EQ(Stored(id, "member_id_last_four"), "6789");

    ASSERT_EQ(t.GetParticipantByMemberID("123-45-6789", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), id);
    EXPECT_EQ(t.GetAt(0)->GetMemberID(), "");  // the digest never reaches a row
    EXPECT_EQ(t.GetAt(0)->GetMemberIDLastFour(), "6789");
    EXPECT_EQ(t.GetAt(0)->GetLastName(), "Adams");
    // Asking for the column by name, or for all columns with an asterisk below, must not bring the
    // digest out either.
    ASSERT_EQ(t.Select("member_id", "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetMemberID(), "");
    ASSERT_EQ(t.SelectBySQL("SELECT * FROM |s|participants|e|"), 1);
    EXPECT_EQ(t.GetAt(0)->GetMemberID(), "");

    // The same member typed without separators is another digest.
    EXPECT_EQ(t.GetParticipantByMemberID("123456789", "id"), 0);

    CParticipant again = Make("123-45-6789", "Brown");
    EXPECT_EQ(t.Add(&again), -1);
    EXPECT_EQ(t.GetLastError(), "Member ID already exist.\r\n");

    // An id shorter than four characters is kept whole as its own last four.
    const long shortID = AddOrFail(t, Make("42", "Cole"));
    EXPECT_EQ(Stored(shortID, "member_id_last_four"), "42");
    EXPECT_EQ(CountRows(), 2);

    CParticipant blank;
    blank.gender = 2;
    EXPECT_EQ(t.Add(&blank), -1);
    EXPECT_EQ(t.GetLastError(),
              "Member ID can't be blank.\r\nLast Name can't be blank.\r\nSelect a Gender.\r\nSelect a Category.\r\n");

    // A row at a time: no digest, nothing carried from one row to the next
    // (Cole has a date of birth, Adams none), the loaded rows left alone.
    CParticipant dated = Make("77", "Cole");
    dated.SetDateOfBirth(COleDateTime(1990, 5, 17, 0, 0, 0));
    // The comma expression sets the id first and then yields dated, whose address goes to Update.
    // The row becomes a change of Cole's stored row, with 77 as the new member id.
    ASSERT_TRUE(t.Update(&(dated.id = shortID, dated))) << t.GetLastError();
    // The member id comes first in the text, so a digest that reached a row would break the
    // comparisons below.
    const auto text = [](const CParticipant& p) {
        return std::string(p.GetMemberID()) + p.GetLastName().GetString() + " " +
               p.GetDateOfBirth().Format("%Y-%m-%d").GetString();
    };
    ASSERT_EQ(t.GetParticipantByID(id, "member_id, last_name, date_of_birth", ""), 1);
    const std::string adams = text(*t.GetAt(0));
    std::vector<std::string> handed;
    // Descending last names put Cole before Adams, so a date carried over from the first row would
    // show up in the second. The return value is the number of rows handed out.
    ASSERT_EQ(t.SelectEach("member_id, last_name, date_of_birth", "", "|s|last_name|e| DESC",
                           [&](const CParticipant& p) { handed.push_back(text(p)); }),
              2);
    EXPECT_EQ(handed, (std::vector<std::string>{"Cole 1990-05-17", adams}));
    EXPECT_EQ(adams, "Adams ");
    // Still the single row from GetParticipantByID: SelectEach passes its rows to the callback and
    // does not store them in t.
    EXPECT_EQ(t.GetSize(), 1);
    // A failed select gives -1, which keeps it apart from a select that finds no rows.
    EXPECT_EQ(t.SelectEach("id", "|s|no_such_column|e| = 1", "", [](const CParticipant&) {}), -1);
}

TEST_P(ParticipantsTest, UpdateKeepsTheMemberIDUnlessANewOneIsGiven) {
    CParticipants t;
    const long id = AddOrFail(t, Make("111-22-3333", "Adams"));
    const long other = AddOrFail(t, Make("999-88-7777", "Brown"));

    ASSERT_EQ(t.GetParticipantByID(id, "", ""), 1);
    // The loaded row has an empty member id, because the digest is never handed out. Update must
    // take that as "leave it alone"; writing it would wipe both the digest and the last four.
    CParticipant row = *t.GetAt(0);
    row.SetCity("Madison");
    ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
    EXPECT_EQ(Stored(id, "member_id"), HashMemberID("111-22-3333").str());
    EXPECT_EQ(Stored(id, "member_id_last_four"), "3333");
    EXPECT_EQ(Stored(id, "city"), "Madison");

    row.SetMemberID("999-88-7777");  // another member's id
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Member ID already exist.\r\n");
    row.SetMemberID("111-22-3333");  // its own id is no conflict
    EXPECT_TRUE(t.Update(&row)) << t.GetLastError();
    row.SetMemberID("444-55-6666");
    ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
    // Digest and last four change together; otherwise the masked id would show the end of the old
    // number.
    EXPECT_EQ(Stored(id, "member_id"), HashMemberID("444-55-6666").str());
    EXPECT_EQ(Stored(id, "member_id_last_four"), "6666");
    // The other participant keeps its values, so the change was limited to one id.
    EXPECT_EQ(Stored(other, "member_id_last_four"), "7777");

    CParticipant unsaved = Make("555", "Doe");
    unsaved.id = 0;
    EXPECT_FALSE(t.Update(&unsaved));
    EXPECT_EQ(t.GetLastError(), "Invalid participants id.\r\n");
}

TEST_P(ParticipantsTest, PhonesDatesAndTextRoundTrip) {
    CParticipants t;
    CParticipant p = Make("246", "O'Hara");
    // Area code and phone share one column: 608 and 5550100 are stored as 6085550100. They are not
    // split again on loading, so the area code comes back empty and the phone holds all ten
    // digits.
    p.SetHomeAreaCode("608");
    p.SetPhone("5550100");
    p.SetEmergencyPhone("911");
    // A long text with a backslash and quotes has to survive both the SQL literal and the reading
    // back.
    p.SetComments(CString(std::string(600, 'c')) + " C:\\notes 'quoted'");
    p.SetDateOfBirth(COleDateTime(1990, 5, 17, 0, 0, 0));
    p.gender = 1;
    p.qb_active = true;
    const long id = AddOrFail(t, p);
    EXPECT_EQ(Stored(id, "phone"), "6085550100");
    EXPECT_EQ(Stored(id, "emergency_phone"), "911");
    for (const char* column : {"start_date", "end_date"}) EXPECT_EQ(Stored(id, column), "<null>") << column;
    // The test never sets this date, so Add must have stamped it.
    EXPECT_NE(Stored(id, "modified_date"), "<null>");

    ASSERT_EQ(t.GetParticipantByID(id, "", ""), 1);
    CParticipant loaded = *t.GetAt(0);
    EXPECT_EQ(loaded.GetHomeAreaCode(), "");
    EXPECT_EQ(loaded.GetPhone(), "6085550100");
    EXPECT_EQ(loaded.GetLastName(), "O'Hara");
    EXPECT_EQ(loaded.GetComments(), p.GetComments());
    EXPECT_EQ(loaded.GetDateOfBirth().Format("%Y-%m-%d"), "1990-05-17");
    EXPECT_EQ(loaded.GetStartDate().GetStatus(), COleDateTime::null);
    EXPECT_EQ(loaded.gender, 1);
    EXPECT_TRUE(loaded.qb_active);
    EXPECT_FALSE(loaded.lq_active);
    EXPECT_EQ(loaded.parent_id, -1);
    EXPECT_EQ(loaded.GetModifiedDate().GetStatus(), COleDateTime::valid);

    // The loaded row has the joined phone and an empty area code, so saving it again must not put
    // 608 in front twice. A missing date must also stay NULL and not turn into a real one.
    ASSERT_TRUE(t.Update(&loaded)) << t.GetLastError();  // written back unchanged
    EXPECT_EQ(Stored(id, "phone"), "6085550100");
    EXPECT_EQ(Stored(id, "start_date"), "<null>");
    ASSERT_EQ(t.GetParticipantByID(id, "date_of_birth, mobile_phone", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetDateOfBirth().Format("%Y-%m-%d %H:%M:%S"), "1990-05-17 00:00:00");
}

// When the member-id test cannot run, nothing is written: a duplicate might
// otherwise slip in.
TEST_P(ParticipantsTest, FailedMemberIDTestRefusesTheChange) {
    CParticipants t;
    const long id = AddOrFail(t, Make("777", "Adams"));

    // Only the select side is spoiled, through the FROM clause. The real table remains, and
    // CountRows and Stored read it to show that nothing was written.
    struct CParticipantsWithBrokenSelect : CParticipants {
        CString FromClause() const override { return "FROM |s|no_such_table|e|"; }
    } broken;
    CParticipant p = Make("888", "Brown");
    EXPECT_EQ(broken.Add(&p), -1);
    EXPECT_FALSE(broken.GetLastError().IsEmpty());
    // The caller must see the database error; reporting a duplicate would be wrong, since the test
    // for one never finished.
    EXPECT_EQ(broken.GetLastError().Find("Member ID already exist"), -1);
    EXPECT_EQ(CountRows(), 1);

    CParticipant change = Make("999", "Changed");
    change.id = id;
    EXPECT_FALSE(broken.Update(&change));
    EXPECT_EQ(Stored(id, "last_name"), "Adams");
    EXPECT_EQ(Stored(id, "member_id_last_four"), "777");
}

// The bulk path writes exactly what the ordinary path writes.
TEST_P(ParticipantsTest, PreparedWritesStoreWhatLiteralsStore) {
    // Quotes, backslashes, letters outside ASCII, a question mark and a 5000-character text are
    // the values most likely to differ between a literal and a bound parameter.
    CParticipant p = Make("Zoë-007", "O'Brien \\ Ångström");
    p.SetFirstName("Ann 'Nan'");
    p.SetHomeAreaCode("608");
    p.SetPhone("5550100");
    p.SetComments(CString(std::string(5000, 'c')) + " é 'q' ?");
    p.SetDateOfBirth(COleDateTime(1990, 5, 17, 0, 0, 0));
    // Both this date and the invalid end date below stand for no date.
    p.SetStartDate(COleDateTime(1899, 12, 30, 0, 0, 0));  // the zero date is no date
    p.SetEndDate(COleDateTime::WithStatus(COleDateTime::invalid));
    p.gender = 1;
    p.lq_active = true;
    p.organization_category_id = 0;

    CParticipants literal;
    const long a = AddOrFail(literal, p);
    CParticipants prepared;
    prepared.SetPreparedWrites(true);
    // A second member id is needed because the first is now taken; everything else in p stays the
    // same for the comparison.
    p.SetMemberID("Zoë-008");
    const long b = AddOrFail(prepared, p);
    for (const auto& col : CParticipant::Columns()) {
        const std::string name = col.name;
        // These columns differ between the two rows by design: each has its own id, digest, last
        // four ("-007" against "-008") and time of writing.
        if (name == "id" || name == "member_id" || name == "member_id_last_four" || name == "modified_date") continue;
        EXPECT_EQ(Stored(a, col.name), Stored(b, col.name)) << name;
    }
    EXPECT_EQ(Stored(b, "member_id"), HashMemberID("Zoë-008").str());
    EXPECT_EQ(Stored(b, "start_date"), "<null>");

    // Update through the prepared path: every column, or all but the member
    // id when none is given.
    ASSERT_EQ(prepared.GetParticipantByID(b, "", ""), 1);
    // Loaded without a member id, so this Update takes the statement that leaves the member id
    // out, and the digest checked below must be unchanged.
    CParticipant row = *prepared.GetAt(0);
    row.SetCity("Madison");
    row.SetEndDate(COleDateTime(2030, 1, 2, 0, 0, 0));
    ASSERT_TRUE(prepared.Update(&row)) << prepared.GetLastError();
    EXPECT_EQ(Stored(b, "member_id"), HashMemberID("Zoë-008").str());
    EXPECT_EQ(Stored(b, "city"), "Madison");
    // Read through the literal table, so the prepared one is not checking its own work.
    ASSERT_TRUE(literal.GetParticipantByID(b, "end_date, last_name", "") == 1);
    EXPECT_EQ(literal.GetAt(0)->GetEndDate().Format("%Y-%m-%d"), "2030-01-02");
    EXPECT_EQ(literal.GetAt(0)->GetLastName(), p.GetLastName());
    row.SetMemberID("Zoë-007");  // taken: the same rules apply
    EXPECT_FALSE(prepared.Update(&row));
    EXPECT_EQ(prepared.GetLastError(), "Member ID already exist.\r\n");
    CParticipant refused = Make("", "X");
    EXPECT_EQ(prepared.Add(&refused), -1);
    EXPECT_EQ(prepared.GetLastError(), "Member ID can't be blank.\r\n");
}

// A connection in bulk mode makes every table on it write as a table with
// prepared writes does, through the connection's statements.
TEST_P(ParticipantsTest, BulkWritesOfAConnectionStoreWhatLiteralsStore) {
    CParticipant p = Make("Zoë-007", "O'Brien \\ Ångström");
    p.SetComments("é 'q' ?");
    p.SetDateOfBirth(COleDateTime(1990, 5, 17, 0, 0, 0));
    p.SetEndDate(COleDateTime::WithStatus(COleDateTime::invalid));
    CParticipants literal;
    const long a = AddOrFail(literal, p);
    // The switch is on the connection; none of the tables below calls SetPreparedWrites.
    Db().SetBulkWrites(true);
    std::vector<long> bulk;
    for (const char* member : {"Zoë-008", "Zoë-009"}) {
        // Each table is gone before the next one is made, so the second Add cannot lean on
        // anything the first object held.
        CParticipants table(&Db());  // each a table of its own
        p.SetMemberID(member);
        bulk.push_back(AddOrFail(table, p));
    }
    CParticipants table(&Db());
    ASSERT_EQ(table.GetParticipantByID(bulk[1], "", ""), 1);
    CParticipant row = *table.GetAt(0);
    row.SetCity("Madison");
    EXPECT_TRUE(table.Update(&row)) << table.GetLastError();
    // Switched off before the comparisons, so the mode covers just the writes under test.
    Db().SetBulkWrites(false);
    for (const auto& col : CParticipant::Columns()) {
        const std::string name = col.name;
        if (name == "id" || name == "member_id" || name == "member_id_last_four" || name == "modified_date" ||
            name == "city")
            continue;
        // City is left out above because bulk[1] was given one after its insert; it is checked
        // separately below.
        for (long b : bulk) EXPECT_EQ(Stored(a, col.name), Stored(b, col.name)) << name;
    }
    EXPECT_EQ(Stored(bulk[1], "city"), "Madison");
}

TEST_P(ParticipantsTest, MemberIDsLoadedOnceAnswerFromMemory) {
    CParticipants t;
    const long adams = AddOrFail(t, Make("100", "Adams"));
    // Reads the stored member ids into t. From here on t has to keep them in step with its own
    // writes, or its duplicate test would give wrong answers.
    ASSERT_TRUE(t.LoadMemberIDs()) << t.GetLastError();
    t.SetPreparedWrites(true);
    EXPECT_EQ(t.GetIDByMemberID("100"), adams);
    // An unknown member id gives -1 as an id, while the row look-up below gives a count of 0.
    EXPECT_EQ(t.GetIDByMemberID("101"), -1);
    EXPECT_EQ(t.GetParticipantByMemberID("101", ""), 0);
    ASSERT_EQ(t.GetParticipantByMemberID("100", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetLastName(), "Adams");

    const long brown = AddOrFail(t, Make("200", "Brown"));
    // Brown was added after the load, so Add must have entered the new id in memory.
    EXPECT_EQ(t.GetIDByMemberID("200"), brown);
    CParticipant again = Make("200", "Again");
    EXPECT_EQ(t.Add(&again), -1);
    EXPECT_EQ(t.GetLastError(), "Member ID already exist.\r\n");

    // A changed member id frees the old one.
    CParticipant row = Make("300", "Brown");
    // Brown's row moves from 200 to 300. Both sides matter: 300 must now lead to Brown, and 200
    // must be free again for Cole.
    row.id = brown;
    ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
    EXPECT_EQ(t.GetIDByMemberID("200"), -1);
    EXPECT_EQ(t.GetIDByMemberID("300"), brown);
    AddOrFail(t, Make("200", "Cole"));
    // Adams, Brown and Cole: the refused "Again" left no row.
    EXPECT_EQ(CountRows(), 3);
    // So does a changed member id of a participant read by the load.
    CParticipant first = Make("400", "Adams");
    first.id = adams;
    ASSERT_TRUE(t.Update(&first)) << t.GetLastError();
    EXPECT_EQ(t.GetIDByMemberID("100"), -1);
    EXPECT_EQ(t.GetIDByMemberID("400"), adams);
    const long again100 = AddOrFail(t, Make("100", "Dunn"));
    EXPECT_EQ(t.GetIDByMemberID("100"), again100);

    CParticipants fresh;  // another object asks the database
    EXPECT_EQ(fresh.GetIDByMemberID("300"), brown);
}

// The filter of written digests never forgets one, whatever its growth, and
// ignores case as the column does.
TEST(MemberDigestFilter, HoldsEveryDigestInsertedThroughItsGrowth) {
    // An empty filter must answer false, and the salt is passed in, so no ini file plays a part in
    // the digests.
    CMemberDigestFilter filter;
    EXPECT_FALSE(filter.MayHold(HashMemberID("1", "salt")));
    for (int i = 0; i < 5000; ++i) filter.Insert(HashMemberID(CString::Sprintf("%d", i), "salt"));
    EXPECT_EQ(filter.GetCount(), 5000u);
    int missed = 0, extra = 0;
    for (int i = 0; i < 5000; ++i) {
        CString digest = HashMemberID(CString::Sprintf("%d", i), "salt");
        // Every second digest is asked for in capitals, which must make no difference.
        if (i % 2) digest.MakeUpper();
        missed += !filter.MayHold(digest);
        // These digests were never inserted. The ids and the salt are fixed, so the count of wrong
        // hits is the same on every run, and it has to be zero.
        extra += filter.MayHold(HashMemberID(CString::Sprintf("x%d", i), "salt"));
    }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(extra, 0);
}

TEST_P(ParticipantsTest, MarkIneligibleTakesOneProductAway) {
    CCategories categories;
    // Returns the new id, which the calls below use as a parent, so a category must be added
    // before its sub-categories. A parent of -1 marks the top level.
    auto add = [&](const char* name, long parent) {
        CCategory c;
        c.SetCategoryName(name);
        c.SetParentID(parent);
        const long id = categories.Add(&c);
        EXPECT_GT(id, 0) << categories.GetLastError();
        return id;
    };
    const long students = add("Students", -1);
    const long grad = add("Graduate", students);
    const long under = add("Undergraduate", students);
    const long phd = add("PhD", grad);  // a grandchild: not a direct sub-category
    const long staff = add("Staff", -1);

    CParticipants t;
    std::vector<long> ids;
    int n = 0;
    // One participant per category, in the order of expectedLQ and of the index i below: 0
    // students, 1 graduate, 2 undergraduate, 3 PhD, 4 staff.
    for (long category : {students, grad, under, phd, staff}) {
        CParticipant p = Make(std::to_string(++n).c_str(), "Member");
        p.category_id = category;
        p.qb_active = p.lq_active = p.bx_active = true;
        p.SetStartDate(COleDateTime(2024, 9, 1, 0, 0, 0));
        ids.push_back(AddOrFail(t, p));
    }
    // Reaches the category and those directly under it: indexes 0 to 2 lose the flag, while PhD,
    // two levels down, keeps it like staff.
    ASSERT_TRUE(t.MarkIneligibleForLQ(students)) << t.GetLastError();
    // Touches index 1 alone: PhD lies directly under graduate, yet its dates stay. The start moves
    // to 2000-01-01 and an end date is set, where the others have none.
    ASSERT_TRUE(t.MarkIneligibleByDates(grad)) << t.GetLastError();
    // Category 0 takes in every participant, as -1 does for QB below.
    ASSERT_TRUE(t.MarkIneligibleForBX(0)) << t.GetLastError();
    const char* expectedLQ[] = {"0", "0", "0", "1", "1"};
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(Stored(ids[i], "lq_active"), expectedLQ[i]) << i;
        EXPECT_EQ(Stored(ids[i], "bx_active"), "0") << i;
        EXPECT_EQ(Stored(ids[i], "qb_active"), "1") << i;
        ASSERT_EQ(t.GetParticipantByID(ids[i], "start_date, end_date", ""), 1);
        EXPECT_EQ(t.GetAt(0)->GetStartDate().Format("%Y-%m-%d"), i == 1 ? "2000-01-01" : "2024-09-01") << i;
        EXPECT_EQ(t.GetAt(0)->GetEndDate().GetStatus(), i == 1 ? COleDateTime::valid : COleDateTime::null) << i;
    }
    // Runs last because the loop above expects qb_active to be still set, which shows that the
    // other three calls leave it alone.
    ASSERT_TRUE(t.MarkIneligibleForQB(-1));
    for (long id : ids) EXPECT_EQ(Stored(id, "qb_active"), "0");
}

TEST_P(ParticipantsTest, TitlesAreFoundOrAdded) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "queried");
        // Both passes use the same database; without this the second would find the titles of the
        // first and never add one.
        Exec("DELETE FROM " + Q("participant_titles"));
        CParticipantTitles titles;
        if (loaded) {
            ASSERT_TRUE(titles.LoadTitles());
        }
        // "<None>", an empty text and blanks all mean no title: they give 0 and add no row, as the
        // count of 2 below confirms.
        EXPECT_EQ(titles.GetTitleID("<None>"), 0);
        EXPECT_EQ(titles.GetTitleID(""), 0);
        EXPECT_EQ(titles.GetTitleID("   "), 0);
        const long dr = titles.GetTitleID("Dr.");
        EXPECT_GT(dr, 0) << titles.GetLastError();
        EXPECT_EQ(titles.GetTitleID("Dr."), dr);
        EXPECT_EQ(titles.GetTitleID("DR."), dr);  // texts compare without regard to case
        const long quoted = titles.GetTitleID("O'Neil's");
        // The later title has the higher id, so ordering by id puts it at index 1 below.
        EXPECT_GT(quoted, dr);
        EXPECT_EQ(titles.GetTitleID("O'Neil's"), quoted);
        // A separate object reads the table, which shows that the titles were stored and not just
        // remembered by the first one.
        CParticipantTitles other;
        ASSERT_EQ(other.Select("", "", "|s|id|e|"), 2);
        EXPECT_EQ(other.GetAt(1)->GetTitle(), "O'Neil's");
    }
}

VK_INSTANTIATE_DB_TEST(ParticipantsTest);

}  // namespace
