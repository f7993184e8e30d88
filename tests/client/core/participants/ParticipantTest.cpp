// The participant dialog's and the searches' logic against the tiny sample
// campus: the member-id options, validation lines, adding and editing a
// person (only the shown columns change, the member id only through its
// digest, a padded phone stored as typed), and the search conditions (names
// matched from their start with every typed character standing for
// itself, member ids found only whole, categories without their subs).
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/client/core/CampusFixture.h"
#include "data/Categories.h"
#include "client/core/shell/ExplorerModel.h"
#include "data/Options.h"
#include "client/core/participants/ParticipantEditor.h"
#include "client/core/participants/ParticipantSearch.h"
#include "data/Participants.h"
#include "util/VkUFunctions.h"

namespace {

// Needs no database, hence TEST and not TEST_P. Zeros are put in front up to ten characters, so
// "5551234" gains three, while a longer number such as "+441234567890" is left uncut.
TEST(ParticipantDisplayTest, ThePhoneIsPaddedForDisplayAndAnUnchangedBoxKeepsTheStoredValue) {
    EXPECT_EQ(CParticipantEditor::DisplayPhone("5551234"), "0005551234");
    EXPECT_EQ(CParticipantEditor::DisplayPhone("6175551234"), "6175551234");
    EXPECT_EQ(CParticipantEditor::DisplayPhone("+441234567890"), "+441234567890");
    const struct {
        const char *stored, *shown, *now, *kept;
    } cases[] = {
        {"5551234", "0005551234", "0005551234", "5551234"},     // untouched padded phone
        {"5551234", "0005551234", "6175550000", "6175550000"},  // edited: as typed
        {"5551234", "0005551234", "", ""},                      // cleared
        {"Ohio", "Oh", "Oh", "Ohio"},                            // cut to the box, untouched
        {"", "", "", ""},
    };
    // A box that still holds what was shown gives back the stored value, otherwise the box's text
    // wins, even when it is empty. This keeps the padding and the cut to "Oh" from being written
    // to the database.
    for (const auto& c : cases) EXPECT_EQ(CParticipantEditor::KeepUnlessChanged(c.stored, c.shown, c.now), c.kept) << c.now;
    // One display rule for the phone box and the search list.
    const struct {
        const char *stored, *shown;
    } phones[] = {
        {"5551234", "(000) 555-1234"},  {"6175551234", "(617) 555-1234"}, {"", ""},
        {"+441234567890", "(441) 234-5678"},  // the box has ten places
        {"555-1234", "(005) 551-234 "},       // padded as text, then the digits laid in
    };
    // "+441234567890" loses its plus sign and its last two digits. "555-1234" has eight characters
    // and is padded to "00555-1234"; that holds nine digits, so the tenth place stays blank. An
    // empty phone stays empty and is not padded.
    for (const auto& p : phones) EXPECT_EQ(CParticipantEditor::PhoneText(p.stored), p.shown) << p.stored;
    // The middle initial follows a space. That space stays when there is no initial, which is why
    // the names expected from the searches below end in a blank.
    EXPECT_EQ(CParticipantEditor::HoldsName("Smith", "Ann", "B"), "Smith, Ann B");
    EXPECT_EQ(CParticipantEditor::NotFoundMessage(""),
              "Member ID not found.  Switching to add mode with the new ID Number ''");
    EXPECT_EQ(CParticipantSearch::IneligibleMessage("Smith, Ann B"), "Smith, Ann B is ineligible.");
}

// Gives the tests the category ids of the sample, a complete set of dialog values, and ways to
// write and read a person without going through the editor under test.
class ParticipantTest : public vktest::CampusTest {
protected:
    void SetUp() override {
        CampusTest::SetUp();
        if (!Ready()) return;
        CCategories categories(&Db());
        // The top category is named first, then the sub-category. An empty second name asks for
        // the top category itself.
        m_undergraduate = categories.GetCategoryID("Students", "Undergraduate");
        m_students = categories.GetCategoryID("Students", "");
        ASSERT_GT(m_undergraduate, 0);
        ASSERT_GT(m_students, 0);
    }

    // Values that Save accepts as they are. A test of a refusal spoils one field, so the line it
    // gets back can come from that field alone.
    CParticipantValues Valid(const char* memberID = "123456789") const {
        CParticipantValues v;
        v.memberID = memberID;
        v.lastName = "Quill";
        v.firstName = "Peter";
        v.mi = "J";
        v.gender = 0;
        v.categoryID = m_undergraduate;
        v.phone = "5551234";
        v.state = "MO";
        v.zip = "64101";
        v.email = "pq@campus.example";
        v.comments = "new";
        return v;
    }
    // Writes through the table and not through the editor, so a person can be set up without
    // depending on the code being tested. The table stores the member id as its digest.
    long Add(const CString& last, const CString& first, const CString& memberID, long category, bool eligible = true,
             const CString& phone = "") {
        CParticipants table(&Db());
        CParticipant p;
        p.SetPhone(phone);
        p.SetLastName(last);
        p.SetFirstName(first);
        p.SetMemberID(memberID);
        p.SetCategoryID(category);
        p.SetQBActive(eligible);
        const long id = table.Add(&p);
        // A failed insert is reported here with the database's text. The test goes on with the
        // returned id, so follow-up failures may appear after this one.
        EXPECT_GT(id, 0) << table.GetLastError();
        return id;
    }
    CParticipant Load(long id) {
        CParticipants table(&Db());
        EXPECT_EQ(table.GetParticipantByID(id, "", ""), 1);
        // Returns a copy, as the table and its rows end with this function. Without a row an empty
        // person is returned, so that GetAt is not called on an empty table.
        return table.GetSize() ? *table.GetAt(0) : CParticipant();
    }
    CString StoredDigest(long id) {
        CString digest;
        CParticipants table(&Db());
        // The table never loads the digest: read it through a plain statement.
        struct Rs : CRecordset {
            using CRecordset::CRecordset;
            CString v;
            // The statement selects a single column, so index 0 is the digest. The recordset fills
            // v for the row it stands on, on opening and after each move.
            void DoFieldExchange(CFieldExchange*) override { GetColumnText(0, v); }
        } rs(&Db());
        rs.Open(AFX_DB_USE_DEFAULT_TYPE,
                CVkUFunctions::SQLColumnEscape(CString::Sprintf("SELECT |s|member_id|e| FROM |s|participants|e| WHERE "
                                                                "|s|id|e| = %ld",
                                                                id),
                                               Kind()));
        while (!rs.IsEOF()) {
            // Copied before moving on, because the move changes the row that v belongs to. When no
            // row matches, the digest stays empty.
            digest = rs.v;
            rs.MoveNext();
        }
        return digest;
    }
    // Keeps the order in which the search returned the rows, so comparing with a list of names
    // checks the sorting too.
    std::vector<CString> Found(const CParticipantSearchFields& fields) {
        std::vector<CParticipantFound> rows;
        CString error;
        EXPECT_TRUE(CParticipantSearch::Find(fields, rows, error)) << error;
        std::vector<CString> names;
        for (const auto& r : rows) names.push_back(r.name);
        return names;
    }
    // The sample campus has its own Smiths: the people of a test have the
    // first name "Tq", which the sample does not use.
    CParticipantSearchFields Last(const char* name) {
        // Both names are set and both must match, which keeps the sample's own people out of the
        // expected lists.
        CParticipantSearchFields f;
        f.lastName = name;
        f.firstName = "Tq";
        return f;
    }

    // The sub-category and its parent. The tests use the pair to tell a person's own category from
    // the one above it.
    long m_undergraduate = -1;
    long m_students = -1;
};

TEST_P(ParticipantTest, TheMemberIDOptionsHaveDefaultsAndReadTheSharedOptions) {
    // Loaded before any option is written, so these are the built-in values. The object is a
    // snapshot: the options set below show up only in a second Load.
    CMemberIDOptions defaults = CMemberIDOptions::Load();
    EXPECT_EQ(defaults.nDisplayStyle, 1);
    EXPECT_EQ(defaults.strMask, "###-##-####");
    EXPECT_FALSE(defaults.bSaveMask);
    // The first argument is the id as shown in the mask, the second its bare characters. While the
    // mask is not saved the second one is taken.
    EXPECT_EQ(defaults.TakeID("123-45-6789", "123456789"), "123456789");
    COptions options(&Db());
    // Options are stored as text, and Load turns them into a number, a text and a flag.
    ASSERT_TRUE(options.SetOption("Display_Style", "0"));
    ASSERT_TRUE(options.SetOption("Mask", "@@-####"));
    ASSERT_TRUE(options.SetOption("Save_Mask", "1"));
    const CMemberIDOptions set = CMemberIDOptions::Load();
    EXPECT_EQ(set.nDisplayStyle, 0);
    EXPECT_EQ(set.strMask, "@@-####");
    EXPECT_TRUE(set.bSaveMask);
    // Now the hyphens belong to the id. This decides what is hashed, so the setting also decides
    // in which form a member can be found later.
    EXPECT_EQ(set.TakeID("123-45-6789", "123456789"), "123-45-6789");
}

TEST_P(ParticipantTest, ARefusedAddShowsTheTablesLinesAndWritesNothing) {
    // Counted once before all the cases and compared once after them, so a row written by any of
    // the refused saves would show.
    const long before = Count("participants");
    const struct {
        void (*change)(CParticipantValues&);
        const char* lines;
    } cases[] = {
        {[](CParticipantValues& v) { v.memberID = ""; }, "Member ID can't be blank.\r\n"},
        {[](CParticipantValues& v) { v.lastName = ""; }, "Last Name can't be blank.\r\n"},
        {[](CParticipantValues& v) { v.gender = -1; }, "Select a Gender.\r\n"},
        {[](CParticipantValues& v) { v.categoryID = -1; }, "Select a Category.\r\n"},
        {[](CParticipantValues& v) { v.memberID = "90000001"; }, "Member ID already exist.\r\n"},  // a sample member
    };
    for (const auto& c : cases) {
        // Fresh values for every case, so the field spoiled by one case is whole again in the
        // next.
        CParticipantValues v = Valid();
        c.change(v);
        CParticipantEditor editor;
        long id = 0;
        CString error;
        // The mode 0 adds a person, while 1, used further down, edits the one that was loaded. A
        // refused add must also leave the caller's id at 0.
        EXPECT_FALSE(editor.Save(0, v, id, error));
        EXPECT_EQ(error, c.lines);
        EXPECT_EQ(id, 0);
    }
    EXPECT_EQ(Count("participants"), before);
}

TEST_P(ParticipantTest, AnAddedPersonIsStoredWithTheDigestEligibleAndAsTyped) {
    CParticipantEditor editor;
    long id = 0;
    CString error;
    CParticipantValues v = Valid("123-45-6789");
    // Set to false so that the check of GetQBActive below shows the choice being carried over.
    v.eligible = false;
    ASSERT_TRUE(editor.Save(0, v, id, error)) << error;
    ASSERT_GT(id, 0);
    const CParticipant p = Load(id);
    // The digest is taken of the id with its hyphens. The same nine digits without them would give
    // a different one.
    EXPECT_EQ(StoredDigest(id), HashMemberID("123-45-6789"));
    EXPECT_EQ(p.GetMemberIDLastFour(), "6789");
    EXPECT_EQ(p.GetLastName(), "Quill");
    EXPECT_EQ(p.GetFirstName(), "Peter");
    EXPECT_EQ(p.GetMI(), "J");
    EXPECT_FALSE(p.GetQBActive());
    EXPECT_EQ(p.GetCategoryID(), m_undergraduate);
    // Seven digits as typed: the zeros shown in the dialog are not stored.
    EXPECT_EQ(p.GetPhone(), "5551234");
    EXPECT_EQ(p.GetState(), "MO");
    EXPECT_EQ(p.GetZip(), "64101");
    // Neither this nor the head of household is set by Valid; the editor fills both in for a new
    // person.
    EXPECT_EQ(p.GetAddedBy(), "Q");
    EXPECT_TRUE(p.GetHeadOfHousehold());
    EXPECT_EQ(p.GetComments(), "new");
}

TEST_P(ParticipantTest, AnEditChangesOnlyTheShownColumnsAndKeepsALockedMemberID) {
    const long id = Add("Drax", "D", "555443333", m_students);
    // A second person to serve as the parent, so that the edit has a real parent_id to leave
    // alone.
    const long head = Add("Drax", "H", "555443334", m_students);
    // Columns the dialog does not show, and a short phone.
    Exec("UPDATE " + Q("participants") + " SET " + Q("card_number") + " = 'C-77', " + Q("lq_active") + " = 1, " +
         Q("added_by") + " = 'L', " + Q("phone") + " = '5551234', " + Q("state") + " = 'Ohio', " + Q("parent_id") +
         " = " + std::to_string(head) + " WHERE " + Q("id") + " = " + std::to_string(id));
    // Read before the edit. Only the digest can show that the member id was kept, as the id itself
    // is not stored.
    const CString digest = StoredDigest(id);
    CParticipantEditor editor;
    // An edit needs the person loaded first. Without that, Save in mode 1 has no stored values to
    // keep, and it returns false for a person who could not be loaded.
    ASSERT_TRUE(editor.Load(id));
    // The member id is left blank, which is how a locked box arrives at Save. For an edit that
    // means keeping the stored id, whereas an add refuses a blank one.
    CParticipantValues v;
    v.lastName = "Drax";
    v.firstName = "Arthur";
    v.gender = 0;
    v.categoryID = m_undergraduate;
    // The boxes still show what they showed: the padded phone, the cut state.
    v.phone = v.phoneShown = CParticipantEditor::DisplayPhone("5551234");
    // The shown and the current text are equal, so Save keeps "Ohio" and does not shorten it to
    // the two letters in the box.
    v.state = v.stateShown = "Oh";
    long saved = id;
    CString error;
    ASSERT_TRUE(editor.Save(1, v, saved, error)) << error;
    EXPECT_EQ(saved, id);
    CParticipant p = Load(id);
    EXPECT_EQ(p.GetFirstName(), "Arthur");
    EXPECT_EQ(p.GetCategoryID(), m_undergraduate);
    EXPECT_EQ(p.GetPhone(), "5551234");
    EXPECT_EQ(p.GetState(), "Ohio");
    EXPECT_EQ(p.GetCardNumber(), "C-77");
    EXPECT_TRUE(p.GetLQActive());
    EXPECT_EQ(p.GetAddedBy(), "L");
    EXPECT_EQ(p.GetParentID(), head);
    EXPECT_EQ(StoredDigest(id), digest);
    EXPECT_EQ(p.GetMemberIDLastFour(), "3333");

    // A typed phone is stored as typed; an unlocked id that another person
    // has is refused and nothing changes.
    v.phone = "6175550000";
    // Belongs to a member of the sample. The refusal covers the whole save, so the phone changed
    // along with it must not reach the table either.
    v.memberID = "90000002";
    EXPECT_FALSE(editor.Save(1, v, saved, error));
    EXPECT_EQ(error, "Member ID already exist.\r\n");
    EXPECT_EQ(Load(id).GetPhone(), "5551234");
    // Ends in 3333 like the old id, so the last four could not reveal the change. The digest
    // checked below can.
    v.memberID = "111223333";
    ASSERT_TRUE(editor.Save(1, v, saved, error)) << error;
    EXPECT_EQ(Load(id).GetPhone(), "6175550000");
    EXPECT_EQ(StoredDigest(id), HashMemberID("111223333"));
}

TEST_P(ParticipantTest, AnEditTheDatabaseRefusesLeavesThePersonAsStored) {
    const long id = Add("Gamora", "Zen", "222334444", m_undergraduate);
    CParticipantEditor editor;
    ASSERT_TRUE(editor.Load(id));
    // Makes the database itself reject the UPDATE. The values that follow pass the editor's own
    // checks, so the failure comes from the write.
    RefuseInDatabase("participants", "UPDATE");
    CParticipantValues v;
    v.lastName = "Changed";
    v.gender = 1;
    v.categoryID = m_students;
    v.memberID = "999887777";
    long saved = id;
    CString error;
    EXPECT_FALSE(editor.Save(1, v, saved, error));
    // The database's message has to reach the caller, so it is searched for the text that the
    // refusal carries.
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    DropRefusals();
    const CParticipant p = Load(id);
    EXPECT_EQ(p.GetLastName(), "Gamora");
    EXPECT_EQ(p.GetCategoryID(), m_undergraduate);
    // A new member id was part of the rejected save. The old digest shows that it was not written
    // separately from the other columns.
    EXPECT_EQ(StoredDigest(id), HashMemberID("222334444"));
    // A person who is gone is not edited.
    CParticipantEditor gone;
    EXPECT_FALSE(gone.Load(999999));
    // The refusal has been dropped by now, so this failure comes from the missing person and not
    // from the database.
    EXPECT_FALSE(gone.Save(1, v, saved, error));
}

TEST_P(ParticipantTest, CategoriesListInNameOrderWithTheirParents) {
    std::vector<CIdEntry> tops, subs;
    // -1 asks for the top categories, and the id of a category asks for those below it.
    ASSERT_TRUE(CParticipantEditor::LoadCategories(-1, tops));
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0].text, "Faculty & Staff");
    EXPECT_EQ(tops[1].text, "Students");
    ASSERT_TRUE(CParticipantEditor::LoadCategories(m_students, subs));
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0].text, "Graduate");
    EXPECT_EQ(subs[1].text, "Undergraduate");
    EXPECT_EQ(CParticipantEditor::ParentOf(m_undergraduate), m_students);
    // A top category reports -1 as its parent, the same value that LoadCategories takes for the
    // top level.
    EXPECT_EQ(CParticipantEditor::ParentOf(m_students), -1);
}

TEST_P(ParticipantTest, NamesMatchFromTheirStartWithTypedCharactersStandingForThemselves) {
    // The names come in pairs that a wildcard would mix up: "50%Off" with "50 Off", "A_b" with
    // "Axb". "Asmus" holds "sm" inside and must not be found by it. The member ids are built from
    // the growing number of people, so they do not collide.
    for (const char* last : {"Smith", "Smythe", "Asmus", "O'Brien", "50%Off", "50 Off", "A_b", "Axb", "|s|x", "O\\Hara"})
        Add(last, "Tq", CString("7") + CString::Sprintf("%08d", int(Count("participants"))), m_students);
    const struct {
        // "|s|" looks like a quoting mark of SQLColumnEscape, a quote could end the SQL literal,
        // and a backslash is an escape character in some engines. Each of them has to reach the
        // comparison as plain text.
        const char* typed;
        std::vector<CString> names;
    } cases[] = {
        {"Sm", {"Smith, Tq ", "Smythe, Tq "}},
        {"sm", {"Smith, Tq ", "Smythe, Tq "}},  // letter case as the database compares it
        {"O'B", {"O'Brien, Tq "}},
        {"50%", {"50%Off, Tq "}},
        {"A_", {"A_b, Tq "}},
        {"|s|", {"|s|x, Tq "}},
        {"O\\", {"O\\Hara, Tq "}},
        {"%", {}},
        {"_", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Found(Last(c.typed)), c.names) << c.typed;
    // The explorer's list selects the same people, the phone shown as the dialog shows it.
    Add("Smithers", "Tq", "711111111", m_students, true, "5551234");
    // "Smithers" sorts between "Smith" and "Smythe", so the person added last is expected as the
    // second entry.
    const auto entries = CExplorerModel::Participants(Last("Sm")).entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "Smith, Tq ");
    EXPECT_EQ(entries[0].Column(3), "");  // no phone
    EXPECT_EQ(entries[1].text, "Smithers, Tq ");
    EXPECT_EQ(entries[1].Column(3), "(000) 555-1234");
}

TEST_P(ParticipantTest, MemberIDsAreFoundOnlyWholeAndInTheFormTheyWereStored) {
    // Stored ids are digests, and a digest can only be compared as a whole. So "123-45" finds
    // nobody, and neither does "123456789", which hashes differently from the form with hyphens.
    Add("Rocket", "R", "123-45-6789", m_students);  // stored with the mask's hyphens
    Add("Groot", "G", "987654321", m_students);     // stored as digits
    CParticipantSearchFields f;
    const struct {
        const char* typed;
        std::vector<CString> names;
    } cases[] = {
        {"123-45-6789", {"Rocket, R "}},
        {"123456789", {}},
        {"123-45", {}},
        {"987654321", {"Groot, G "}},
        {"98765432", {}},
        {"987654321 ", {"Groot, G "}},
    };
    // The field object is reused and its member id replaced each time. The last case shows that a
    // blank typed behind the id is ignored.
    for (const auto& c : cases) {
        f.memberID = c.typed;
        EXPECT_EQ(Found(f), c.names) << c.typed;
    }
    // The quick search's rows: the last four behind ten dots, the stored flag.
    Add("Nebula", "N", "555660000", m_students, false);
    std::vector<CParticipantFound> rows;
    CString error;
    // New fields, because f still holds Groot's member id and would rule Nebula out.
    CParticipantSearchFields nebula;
    nebula.lastName = "Nebula";
    ASSERT_TRUE(CParticipantSearch::Find(nebula, rows, error)) << error;
    ASSERT_EQ(rows.size(), 1u);
    // Only the last four characters of "555660000" can be shown, since nothing else of the id is
    // kept in readable form.
    EXPECT_EQ(rows[0].memberID, "..........0000");
    EXPECT_FALSE(rows[0].eligible);
    EXPECT_GT(rows[0].id, 0);
}

TEST_P(ParticipantTest, ACategoryMatchesItsOwnPeopleAndNoFieldMatchesEveryone) {
    Add("Mantis", "M", "333221111", m_students);
    CParticipantSearchFields f;
    // The top category must not bring in the people of its sub-categories. Otherwise the sample's
    // students would appear beside Mantis.
    f.categoryID = m_students;
    // The sample puts everyone in a sub-category: only Mantis is in the top one.
    EXPECT_EQ(Found(f), std::vector<CString>{"Mantis, M "});
    f.categoryID = m_undergraduate;
    const auto under = CExplorerModel::Participants(f).entries;
    // The expected number is counted by a separate query on the table, so the test does not depend
    // on how many people the sample holds.
    EXPECT_EQ(long(under.size()), Count("participants", "|s|category_id|e| = " + std::to_string(m_undergraduate)));
    // Blank fields set no condition, so the list has as many entries as the table has rows, Mantis
    // included.
    EXPECT_EQ(long(CExplorerModel::Participants(CParticipantSearchFields()).entries.size()), Count("participants"));
}

// Runs the TEST_P cases with the database parameter. The display test at the top is a plain TEST
// and does not depend on it.
VK_INSTANTIATE_DB_TEST(ParticipantTest);

}  // namespace
