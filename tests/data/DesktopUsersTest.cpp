/*
 * Checks desktop users from the password hash up to saving and deleting a user together with the
 * rights row. The hash tests work on text alone. The table tests store users, log in by name and
 * password, and read columns back over the fixture's own connection, so that they see what was
 * stored and not what an object remembers. The last fixture builds on the table fixture and adds
 * rights rows, to check that both rows are written or neither, and that an administrator who can
 * edit users remains. Triggers in the database provoke the failed writes.
 */
#include <gtest/gtest.h>

#include "data/DesktopUsers.h"
#include "data/PasswordHash.h"
#include "data/QBDesktopUserOptions.h"
#include "tests/common/TableTest.h"

namespace {

// ---------------------------------------------------------------- hashes

class PasswordHashTest : public ::testing::Test {
protected:
    // The iteration count is a static setting shared by the whole test program. It is lowered to
    // keep the tests quick and has to be put back in TearDown.
    void SetUp() override { CPasswordHash::SetIterations(1000); }
    void TearDown() override { CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations); }
};

TEST_F(PasswordHashTest, HashIsSaltedSelfDescribingAndVerifies) {
    const CString a = CPasswordHash::Hash("Tr0ub4dor&3");
    const CString b = CPasswordHash::Hash("Tr0ub4dor&3");
    EXPECT_EQ(a.Left(19), "pbkdf2-sha256$1000$");
    // The prefix has 13 + 1 + 4 + 1 = 19 characters. After it come 32 hex digits for a salt of 16
    // bytes, a separator and 64 hex digits for a key of 32 bytes, 116 characters in all.
    EXPECT_EQ(a.GetLength(), 19 + 32 + 1 + 64);
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_TRUE(CPasswordHash::IsHash(a));
    // The two texts differ, yet both accept the same password, because each carries the salt it
    // was made with. The refused ones differ by case, by a missing last character or by being
    // empty.
    for (const CString& stored : {a, b}) {
        EXPECT_TRUE(CPasswordHash::Verify("Tr0ub4dor&3", stored));
        EXPECT_FALSE(CPasswordHash::Verify("tr0ub4dor&3", stored));
        EXPECT_FALSE(CPasswordHash::Verify("Tr0ub4dor&", stored));
        EXPECT_FALSE(CPasswordHash::Verify("", stored));
    }
    // The count is read from the stored text, not from the current setting.
    CPasswordHash::SetIterations(2000);
    EXPECT_TRUE(CPasswordHash::Verify("Tr0ub4dor&3", a));
}

TEST_F(PasswordHashTest, KnownVectorAndDefaultWorkFactor) {
    // PBKDF2-HMAC-SHA-256 of "password" with salt "salt", 4096 rounds
    // (published test vector).
    const CString known = "pbkdf2-sha256$4096$73616c74$c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a";
    // The salt here is only 4 bytes long, against the 16 that Hash makes, so Verify must not
    // insist on the length that Hash uses.
    EXPECT_TRUE(CPasswordHash::Verify("password", known));
    EXPECT_FALSE(CPasswordHash::Verify("Password", known));

    CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
    // The prefix is 21 characters here because the count has six digits. This hash runs the full
    // default work and takes far longer than the others.
    EXPECT_EQ(CPasswordHash::Hash("x").Left(21), "pbkdf2-sha256$600000$");
}

TEST_F(PasswordHashTest, AnythingButAWellFormedHashNeverVerifies) {
    const CString good = CPasswordHash::Hash("pw");
    // The key is whatever follows the last separator. Taking it from a real hash gives the cases
    // below a key of the right length and alphabet.
    const std::string key = good.str().substr(good.str().rfind('$') + 1);
    const std::string salt = "00112233445566778899aabbccddeeff";
    // The longer cases each spoil one part of the form: the algorithm name, the count, the key,
    // the salt or the separators. For example, a count of 01000 has a leading zero, substr(2)
    // leaves 62 key digits instead of 64, and substr(1) leaves an odd 31 salt digits. The zz case
    // keeps the salt at 32 characters, so only the alphabet is wrong.
    const std::string cases[] = {
        "",
        "pw",  // a password kept in clear
        "pbkdf2-sha1$1000$" + salt + "$" + key,
        "pbkdf2-sha256$0$" + salt + "$" + key,
        "pbkdf2-sha256$01000$" + salt + "$" + key,
        "pbkdf2-sha256$99999999$" + salt + "$" + key,  // beyond the highest count
        "pbkdf2-sha256$1000$" + salt + "$" + key.substr(2),
        "pbkdf2-sha256$1000$" + salt.substr(1) + "$" + key,
        "pbkdf2-sha256$1000$zz" + salt.substr(2) + "$" + key,
        "pbkdf2-sha256$1000$" + salt + "$" + key + "$",
        "pbkdf2-sha256$1000$$" + key,
    };
    for (const std::string& stored : cases) {
        EXPECT_FALSE(CPasswordHash::IsHash(stored.c_str())) << stored;
        // Malformed text has to give a plain refusal, even where the stored text equals the
        // password, as with "pw".
        EXPECT_FALSE(CPasswordHash::Verify("pw", stored.c_str())) << stored;
    }
}

// ---------------------------------------------------------------- table

class DesktopUsersTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        CPasswordHash::SetIterations(1000);
    }
    void TearDown() override {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        if (m_trigger) DropTrigger();
        TableTest::TearDown();
    }

    // Fills the three fields that validation asks for: user name, password and last name. The flag
    // defaults to true because a user without it is refused at login.
    static CDesktopUser Make(const char* name, const char* password, bool quorbell = true) {
        CDesktopUser u;
        u.SetUserName(name);
        u.SetPassword(password);
        u.SetLastName("Smith");
        u.SetQuorbell(quorbell);
        return u;
    }
    // The user is passed by value, so the caller has to take the new id from the return value.
    long AddOrFail(CDesktopUsers& t, CDesktopUser u) {
        const long id = t.Add(&u);
        EXPECT_GT(id, 0) << t.GetLastError();
        return id;
    }
    // One value read with the fixture's own connection.
    std::string Scalar(const std::string& sql) {
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(sql.c_str()), 0) << sql;
        return rs.IsEOF() ? std::string("<none>") : rs.GetValueAsString("v").str();
    }
    std::string Column(long id, const char* column) {
        return Scalar("SELECT " + Q(column) + " AS v FROM " + Q("desktop_users") + " WHERE " + Q("id") + " = " +
                      std::to_string(id));
    }
    // The four digits follow the order of this list, so "1000" means that only quorbell is set.
    std::string Flags(long id) {
        std::string s;
        for (const char* c : {"quorbell", "tessamar", "lindqor", "vorrest"}) s += Column(id, c);
        return s;
    }
    // Makes every UPDATE of the table fail inside the database.
    void RefuseUpdatesOf(const char* table) {
        // Only the pointer is kept, and it also marks that a trigger exists, so callers should
        // pass a string literal or other text that outlives the test.
        m_trigger = table;
        if (Engine().kind == vktest::DbKind::SQLite)
            Exec(std::string("CREATE TRIGGER vk_refuse BEFORE UPDATE ON ") + Q(table) +
                 " BEGIN SELECT RAISE(ABORT, 'updates refused'); END");
        else
            Exec(std::string("CREATE TRIGGER vk_refuse BEFORE UPDATE ON ") + Q(table) +
                 " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'updates refused'");
    }
    void DropTrigger() {
        Exec("DROP TRIGGER IF EXISTS vk_refuse");
        // Cleared so that TearDown does not drop the trigger a second time.
        m_trigger = nullptr;
    }
    const char* m_trigger = nullptr;
};

TEST_P(DesktopUsersTest, CreatedUserLogsInOnlyWithRightPasswordAndAccess) {
    CDesktopUsers t;
    const long id = AddOrFail(t, Make("JSMITH", "S3cret pass"));
    CDesktopUser other = Make("TONLY", "S3cret pass", false);
    other.SetTessamar(true);  // may use a sibling product, not this one
    AddOrFail(t, other);

    const std::string stored = Column(id, "password");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the prefix.
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$", 0), 0u) << stored;
    EXPECT_EQ(stored.find("S3cret"), std::string::npos);

    struct Case {
        const char* user;
        const char* password;
        bool admitted;
    } cases[] = {
        {"JSMITH", "S3cret pass", true},
        {"jsmith", "S3cret pass", true},  // the name compares as the database compares text
        {"JSMITH", "s3cret pass", false},  // the password does not ignore case
        {"JSMITH", "S3cret pass ", false},
        {"JSMITH", "", false},
        {"", "", false},
        {"NOBODY", "S3cret pass", false},
        {"TONLY", "S3cret pass", false},  // no access to this product
        {"x' OR '1'='1", "x' OR '1'='1", false},
    };
    for (const Case& c : cases) {
        // A new object for each case means that a row found by an earlier login cannot be mistaken
        // for the result of this one.
        CDesktopUsers login;
        EXPECT_EQ(login.GetDesktopUserByUserNameAndPassword(c.user, c.password), c.admitted) << c.user << "/" << c.password;
        // A refused login must also leave no row behind, since callers read the user from row 0.
        EXPECT_EQ(login.GetSize(), c.admitted ? 1 : 0);
        if (c.admitted) {
            CDesktopUser me = *login.GetAt(0);
            EXPECT_EQ(me.GetID(), id);
            EXPECT_EQ(me.GetUserName(), "JSMITH");
            EXPECT_TRUE(me.CheckPassword("S3cret pass"));  // what the change-password dialog asks
            EXPECT_FALSE(me.CheckPassword("wrong"));
        }
    }

    // Access withdrawn: refused exactly like a wrong password.
    ASSERT_TRUE(t.GetDesktopUserByUserNameAndPassword("JSMITH", "S3cret pass"));
    // The row is copied out before it is changed, and the refusal is then checked with a separate
    // object.
    CDesktopUser me = *t.GetAt(0);
    me.SetQuorbell(false);
    ASSERT_TRUE(t.Update(&me)) << t.GetLastError();
    CDesktopUsers login;
    EXPECT_FALSE(login.GetDesktopUserByUserNameAndPassword("JSMITH", "S3cret pass"));
    EXPECT_EQ(login.GetSize(), 0);
}

TEST_P(DesktopUsersTest, QuotesAndBackslashesInCredentials) {
    CDesktopUsers t;
    // The names and passwords hold quotes, backslashes and doubled quotes. Engines differ on
    // whether a backslash escapes inside a literal, so each text must come back exactly as it went
    // in.
    const char* names[] = {"O'BRIEN", "C:\\USERS\\AL", "A''B"};
    const char* passwords[] = {"it's", "back\\slash\\", "''"};
    for (int i = 0; i < 3; ++i) AddOrFail(t, Make(names[i], passwords[i]));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(t.GetDesktopUserByUserNameAndPassword(names[i], passwords[i])) << names[i];
        ASSERT_EQ(t.GetSize(), 1);
        EXPECT_EQ(t.GetAt(0)->GetUserName(), names[i]);
        // Pairs each name with the password of the next one: 0 with 1, 1 with 2, and 2 with 0
        // through the remainder.
        EXPECT_FALSE(t.GetDesktopUserByUserNameAndPassword(names[i], passwords[(i + 1) % 3])) << names[i];
    }
}

TEST_P(DesktopUsersTest, PasswordKeptInClearIsRefusedUntilReset) {
    // Written with plain SQL because Add would hash the password, and this test needs a row that
    // holds it in clear.
    Exec("INSERT INTO " + Q("desktop_users") + " (" + Q("user_name") + ", " + Q("password") + ", " + Q("last_name") +
         ", " + Q("quorbell") + ") VALUES ('OLDTIMER', 'plain', 'Jones', 1)");
    CDesktopUsers t;
    EXPECT_FALSE(t.GetDesktopUserByUserNameAndPassword("OLDTIMER", "plain"));

    ASSERT_EQ(t.Select("", "|s|user_name|e| = 'OLDTIMER'", ""), 1);
    CDesktopUser row = *t.GetAt(0);
    EXPECT_FALSE(row.CheckPassword("plain"));
    // No new password was set on the row, so saving it would store the clear text again. Update
    // refuses and leaves the column alone.
    EXPECT_FALSE(t.Update(&row));  // never written back in clear
    EXPECT_EQ(t.GetLastError(), "Enter a new password.\r\n");
    EXPECT_EQ(Column(row.GetID(), "password"), "plain");

    row.SetPassword("fresh start");
    ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
    EXPECT_TRUE(t.GetDesktopUserByUserNameAndPassword("OLDTIMER", "fresh start"));
    EXPECT_FALSE(t.GetDesktopUserByUserNameAndPassword("OLDTIMER", "plain"));
}

TEST_P(DesktopUsersTest, EachProductFlagIsWrittenFromItsOwnMember) {
    CDesktopUsers t;
    struct Case {
        bool q, t, l, v;
        const char* stored;
    } cases[] = {{true, false, false, false, "1000"}, {false, true, true, false, "0110"}, {true, false, true, true, "1011"}};
    // Numbers the users U0, U1 and U2, since names must be unique in the table.
    int n = 0;
    for (const Case& c : cases) {
        CDesktopUser u = Make(CString::Sprintf("U%d", n++), "pw", c.q);
        u.SetTessamar(c.t);
        u.SetLindqor(c.l);
        u.SetVorrest(c.v);
        const long id = AddOrFail(t, u);
        EXPECT_EQ(Flags(id), c.stored);

        // A password change at login leaves every product's flag as stored.
        ASSERT_EQ(t.Select("", CString::Sprintf("|s|id|e| = %ld", id), ""), 1);
        CDesktopUser me = *t.GetAt(0);
        me.SetPassword("changed");
        ASSERT_TRUE(t.Update(&me)) << t.GetLastError();
        EXPECT_EQ(Flags(id), c.stored);
        // Changing this product's flag changes that column alone.
        me.SetQuorbell(!c.q);
        ASSERT_TRUE(t.Update(&me)) << t.GetLastError();
        // The first digit is quorbell, so "1000" must become "0000", "0110" must become "1110" and
        // "1011" must become "0011".
        std::string expected = c.stored;
        expected[0] = c.q ? '0' : '1';
        EXPECT_EQ(Flags(id), expected);
    }
}

TEST_P(DesktopUsersTest, ValidationAndUniqueness) {
    CDesktopUsers t;
    const long first = AddOrFail(t, Make("ANN", "pw"));
    AddOrFail(t, Make("BOB", "pw"));
    CDesktopUser dup = Make("ann", "pw");
    EXPECT_EQ(t.Add(&dup), -1);
    EXPECT_EQ(t.GetLastError(), "User names must be unique.\r\n");

    ASSERT_EQ(t.Select("", CString::Sprintf("|s|id|e| = %ld", first), ""), 1);
    CDesktopUser row = *t.GetAt(0);
    EXPECT_TRUE(t.Update(&row)) << t.GetLastError();  // its own name is no conflict

    struct Case {
        const char* name;
        const char* password;
        const char* lastName;
        long id;
        const char* error;
    } cases[] = {
        {"NEWNAME", "pw", "Smith", 0, "Invalid desktop user id.\r\n"},
        {"BOB", "pw", "Smith", 0, "Invalid desktop user id.\r\nUser names must be unique.\r\n"},
        {"BOB", "pw", "Smith", first, "User names must be unique.\r\n"},
        {"ANN", "", "", first, "Enter a password.\r\nEnter a last name.\r\n"},
        {"", "", "", -1, "Enter a user name.\r\nEnter a password.\r\nEnter a last name.\r\nInvalid desktop user id.\r\n"},
    };
    // Each case starts from Ann's stored row. The expected texts show the order of the checks:
    // missing fields first, then the id, then uniqueness. With BOB and id 0, the id line therefore
    // comes before the line on unique names.
    for (const Case& c : cases) {
        CDesktopUser u = row;
        u.SetUserName(c.name);
        u.SetPassword(c.password);
        u.SetLastName(c.lastName);
        u.SetID(c.id);
        EXPECT_FALSE(t.Update(&u));
        EXPECT_EQ(t.GetLastError(), c.error);
    }
    // None of the refused updates may have touched the stored row.
    EXPECT_EQ(Column(first, "user_name"), "ANN");
    EXPECT_EQ(Column(first, "last_name"), "Smith");
}

TEST_P(DesktopUsersTest, FailedUpdateRollsBackAndLeavesNoTransactionOpen) {
    CDesktopUsers t;
    const long id = AddOrFail(t, Make("ANN", "pw"));
    ASSERT_EQ(t.Select("", "", ""), 1);
    CDesktopUser row = *t.GetAt(0);
    row.SetLastName("Changed");

    RefuseUpdatesOf("desktop_users");
    EXPECT_FALSE(t.Update(&row));
    EXPECT_NE(t.GetLastError().Find("updates refused"), -1) << t.GetLastError();
    // The failed update must end the transaction it began, or the write by the other connection
    // below could be blocked.
    EXPECT_FALSE(t.GetDatabase()->IsInTransaction());
    DropTrigger();
    // Nothing of the table's connection holds the database: another
    // connection writes, and the row is as it was.
    Exec("UPDATE " + Q("desktop_users") + " SET " + Q("first_name") + " = 'Ann'");
    EXPECT_EQ(Column(id, "last_name"), "Smith");

    ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
    EXPECT_EQ(Column(id, "last_name"), "Changed");
}

TEST_P(DesktopUsersTest, UpdateOnABorrowedConnectionJoinsTheCallersTransaction) {
    // The lambda ends the first table object, and with it its own connection, before the borrowed
    // one is opened.
    const long id = [&] {
        CDesktopUsers t;
        return AddOrFail(t, Make("ANN", "pw"));
    }();
    CDatabase db;
    db.Open(Engine().dsn.c_str());
    {
        // The object holds a pointer to db, so the block ends it before db is closed.
        CDesktopUsers t(&db);
        ASSERT_TRUE(db.BeginTrans());
        ASSERT_EQ(t.Select("", "", ""), 1);
        CDesktopUser row = *t.GetAt(0);
        row.SetLastName("Changed");
        ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
        EXPECT_TRUE(db.IsInTransaction());  // the caller ends it
        ASSERT_TRUE(db.Rollback());
    }
    db.Close();
    EXPECT_EQ(Column(id, "last_name"), "Smith");
}

TEST_P(DesktopUsersTest, DeleteTakesTheRightsRowsAlong) {
    CDesktopUsers t;
    const long ann = AddOrFail(t, Make("ANN", "pw"));
    const long bob = AddOrFail(t, Make("BOB", "pw"));
    CQBDesktopUserOptions rights;
    // Both users get a rights row, so the test can tell a delete limited to one user from one that
    // empties the table.
    for (long user : {ann, bob}) {
        CQBDesktopUserOption r;
        r.SetDesktopUserID(user);
        ASSERT_GT(rights.Add(&r), 0) << rights.GetLastError();
    }
    EXPECT_FALSE(t.Delete(0));
    EXPECT_EQ(t.GetLastError(), "No desktop user to delete.");
    ASSERT_TRUE(t.Delete(ann)) << t.GetLastError();
    EXPECT_EQ(t.Select("id", "", ""), 1);
    EXPECT_EQ(rights.GetQBDesktopUserOptionByDesktopUserID(ann, "", ""), 0);
    EXPECT_EQ(rights.GetQBDesktopUserOptionByDesktopUserID(bob, "", ""), 1);
    EXPECT_EQ(t.GetDesktopUserByID(ann, "", ""), 0);
    ASSERT_EQ(t.GetDesktopUserByID(bob, "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetUserName(), "BOB");
}

VK_INSTANTIATE_DB_TEST(DesktopUsersTest);

// ------------------------------------------- users saved with their rights

// A user saved with a rights row granting admin and/or edit_user.
struct Holder {
    // Stays -1 until a save succeeds, the same value that a failed add returns.
    long user = -1;
    CQBDesktopUserOption rights;
};

// Inherits the low iteration count and the helpers that read columns, and adds ways to save and
// read a user together with the rights.
class UsersWithRightsTest : public DesktopUsersTest {
protected:
    Holder AddHolder(const char* name, bool admin, bool editUser) {
        CDesktopUsers t;
        CDesktopUser u = Make(name, "pw");
        Holder h;
        h.rights.SetAdmin(admin);
        h.rights.SetEditUser(editUser);
        h.user = t.AddWithOptions(&u, &h.rights);
        EXPECT_GT(h.user, 0) << t.GetLastError();
        EXPECT_EQ(h.rights.GetDesktopUserID(), h.user);
        CQBDesktopUserOptions r;
        EXPECT_EQ(r.GetQBDesktopUserOptionByDesktopUserID(h.user, "", ""), 1);
        // Takes the row as stored, so the holder carries the id that a later UpdateWithOptions
        // needs.
        if (r.GetSize()) h.rights = *r.GetAt(0);
        return h;
    }
    CDesktopUser UserRow(long id) {
        CDesktopUsers t;
        EXPECT_EQ(t.Select("", CString::Sprintf("|s|id|e| = %ld", id), ""), 1);
        // If the row is missing, the expectation above has already failed, and the default user
        // keeps the test from reading past the end.
        return t.GetSize() ? *t.GetAt(0) : CDesktopUser();
    }
    std::string Rights(long user) {
        return Scalar("SELECT " + Q("admin") + " AS v FROM " + Q("qb_desktop_user_options") + " WHERE " +
                      Q("desktop_user_id") + " = " + std::to_string(user)) +
               Scalar("SELECT " + Q("edit_user") + " AS v FROM " + Q("qb_desktop_user_options") + " WHERE " +
                      Q("desktop_user_id") + " = " + std::to_string(user));
    }
    std::string Count(const char* table) { return Scalar("SELECT COUNT(*) AS v FROM " + Q(table)); }
};

TEST_P(UsersWithRightsTest, AddWithOptionsChecksBothRowsAndWritesBothOrNeither) {
    AddHolder("ANN", true, true);
    CDesktopUsers t;

    CDesktopUser bad;
    bad.SetLastName("Smith");
    CQBDesktopUserOption rights;
    // The rights row has no user id yet, and no complaint about that may appear: the id exists
    // only once the user row is written.
    EXPECT_EQ(t.AddWithOptions(&bad, &rights), -1);
    EXPECT_EQ(t.GetLastError(), "Enter a user name.\r\nEnter a password.\r\n");

    CDesktopUser again = Make("ann", "pw");  // names ignore case
    EXPECT_EQ(t.AddWithOptions(&again, &rights), -1);
    EXPECT_EQ(t.GetLastError(), "User names must be unique.\r\n");
    EXPECT_EQ(Count("desktop_users"), "1");
    EXPECT_EQ(Count("qb_desktop_user_options"), "1");

    // The rights row cannot be written: the user row goes back out too.
    RefuseInDatabase("qb_desktop_user_options", "INSERT");
    CDesktopUser bob = Make("BOB", "pw");
    // The user row has to be inserted first to supply the id for the rights row. When the second
    // insert is refused, both counts must still be 1.
    EXPECT_EQ(t.AddWithOptions(&bob, &rights), -1);
    EXPECT_NE(t.GetLastError().Find("refused by test"), -1) << t.GetLastError();
    EXPECT_FALSE(t.GetDatabase()->IsInTransaction());
    EXPECT_EQ(Count("desktop_users"), "1");
    EXPECT_EQ(Count("qb_desktop_user_options"), "1");
}

TEST_P(UsersWithRightsTest, TheLastAdministratorAndUserEditorRemain) {
    const Holder ann = AddHolder("ANN", true, true);
    const Holder bob = AddHolder("BOB", false, false);
    struct Case {
        const char* what;
        const Holder* who;
        bool admin, editUser;
        const char* error;  // empty: the save goes through
    } cases[] = {
        {"ann gives up admin", &ann, false, true,
         "At least one admin must exist.\nAt least one admin must exist that can edit users.\n"},
        {"ann gives up editing users", &ann, true, false, "At least one admin must exist that can edit users.\n"},
        {"ann gives up both", &ann, false, false,
         "At least one admin must exist.\nAt least one admin must exist that can edit users.\n"},
        {"bob stays without rights", &bob, false, false, ""},
        {"bob becomes admin", &bob, true, false, ""},
        {"ann still may not give up editing users", &ann, true, false,
         "At least one admin must exist that can edit users.\n"},
        {"nor give up admin yet", &ann, false, true, "At least one admin must exist that can edit users.\n"},
        {"bob may edit users too", &bob, true, true, ""},
        {"now ann may give up admin", &ann, false, true, ""},
        {"bob may not give it up now", &bob, false, false,
         "At least one admin must exist.\nAt least one admin must exist that can edit users.\n"},
    };
    // The cases build on one another, so their order matters. Once Bob is an administrator, Ann
    // giving up admin no longer breaks the first rule, but Bob cannot edit users yet and the
    // second still refuses. After Bob gains that right too, Ann's change goes through, and then
    // Bob is the one who cannot step down.
    for (const Case& c : cases) {
        CDesktopUsers t;
        CDesktopUser user = UserRow(c.who->user);
        user.SetLastName("Renamed");
        // The holder's flags may be out of date by now, but the case overwrites the two that
        // matter, and the row id does not change.
        CQBDesktopUserOption rights = c.who->rights;
        rights.SetAdmin(c.admin);
        rights.SetEditUser(c.editUser);
        // Read before the save, so that a refusal can be compared with what was stored at that
        // moment.
        const std::string before = Rights(c.who->user);
        const bool ok = t.UpdateWithOptions(&user, &rights);
        EXPECT_EQ(ok, *c.error == 0) << c.what;
        EXPECT_EQ(t.GetLastError(), c.error) << c.what;
        // A refused save writes neither row.
        EXPECT_EQ(Rights(c.who->user), ok ? std::string(c.admin ? "1" : "0") + (c.editUser ? "1" : "0") : before)
            << c.what;
        EXPECT_EQ(Column(c.who->user, "last_name"), ok ? "Renamed" : "Smith") << c.what;
        // Puts the last name back, so the next refused case can again expect "Smith".
        if (ok) Exec("UPDATE " + Q("desktop_users") + " SET " + Q("last_name") + " = 'Smith'");
    }
}

// A user who may edit users but is no administrator cannot manage the
// users: the rule keeps an administrator with the right.
TEST_P(UsersWithRightsTest, TheUserEditorThatRemainsIsAnAdministrator) {
    // Ann has both rights, while Bob can edit users but is no administrator. Bob therefore does
    // not count as the one who remains until the third case makes him an administrator.
    const Holder ann = AddHolder("ANN", true, true);
    const Holder bob = AddHolder("BOB", false, true);
    struct Case {
        const char* what;
        const Holder* who;
        bool admin, editUser;
        const char* error;
    } cases[] = {
        {"ann gives up editing users", &ann, true, false, "At least one admin must exist that can edit users.\n"},
        {"ann gives up admin", &ann, false, true,
         "At least one admin must exist.\nAt least one admin must exist that can edit users.\n"},
        {"bob becomes admin", &bob, true, true, ""},
        {"now ann may give up editing users", &ann, true, false, ""},
    };
    for (const Case& c : cases) {
        CDesktopUsers t;
        CDesktopUser user = UserRow(c.who->user);
        CQBDesktopUserOption rights = c.who->rights;
        rights.SetAdmin(c.admin);
        rights.SetEditUser(c.editUser);
        EXPECT_EQ(t.UpdateWithOptions(&user, &rights), *c.error == 0) << c.what;
        EXPECT_EQ(t.GetLastError(), c.error) << c.what;
    }
    CDesktopUsers t;
    // Bob is the only administrator who may edit users; Cid may edit them
    // but is no administrator.
    AddHolder("CID", false, true);
    // Ann is still an administrator, so only the second rule speaks. Ann and Cid together hold
    // both rights, but neither holds both alone.
    EXPECT_FALSE(t.DeleteWithChecks(bob.user));
    EXPECT_EQ(t.GetLastError(), "At least one admin must exist that can edit users.\n");
}

TEST_P(UsersWithRightsTest, AFailedRightsWriteUndoesTheUserRow) {
    const Holder ann = AddHolder("ANN", true, true);
    CDesktopUsers t;
    CDesktopUser user = UserRow(ann.user);
    user.SetLastName("Renamed");
    CQBDesktopUserOption rights = ann.rights;
    rights.SetPrinting(true);
    // Only updates of the rights table are refused, so the user row by itself could be written.
    // Its old last name shows that both writes share one transaction.
    RefuseInDatabase("qb_desktop_user_options", "UPDATE");
    EXPECT_FALSE(t.UpdateWithOptions(&user, &rights));
    EXPECT_NE(t.GetLastError().Find("refused by test"), -1) << t.GetLastError();
    EXPECT_EQ(Column(ann.user, "last_name"), "Smith");

    // A rights row never saved has no id to update.
    CQBDesktopUserOption unsaved;
    // Both flags are set so that the rule on administrators has no reason to refuse.
    unsaved.SetAdmin(true);
    unsaved.SetEditUser(true);
    EXPECT_FALSE(t.UpdateWithOptions(&user, &unsaved));
    EXPECT_EQ(Column(ann.user, "last_name"), "Smith");
}

TEST_P(UsersWithRightsTest, DeleteWithChecksCountsOnlyTheOtherUsers) {
    const Holder ann = AddHolder("ANN", true, true);
    const Holder bob = AddHolder("BOB", true, false);
    const Holder cid = AddHolder("CID", false, false);
    CDesktopUsers t;
    // Ann's own flags play no part: she is the only user editor.
    EXPECT_FALSE(t.DeleteWithChecks(ann.user));
    // Bob is an administrator, so the line about having at least one admin does not appear.
    EXPECT_EQ(t.GetLastError(), "At least one admin must exist that can edit users.\n");
    ASSERT_TRUE(t.DeleteWithChecks(cid.user)) << t.GetLastError();
    ASSERT_TRUE(t.DeleteWithChecks(bob.user)) << t.GetLastError();
    // With Bob gone, no other user has either right, so both lines are given.
    EXPECT_FALSE(t.DeleteWithChecks(ann.user));
    EXPECT_EQ(t.GetLastError(), "At least one admin must exist.\nAt least one admin must exist that can edit users.\n");
    EXPECT_EQ(Count("desktop_users"), "1");
    EXPECT_EQ(Count("qb_desktop_user_options"), "1");

    // A second rights row of Ann's own does not let her go: it goes with her.
    CQBDesktopUserOptions rights;
    CQBDesktopUserOption twin = ann.rights;
    // The id is reset so that the copy is added as a new row. The count must leave out rows by
    // user and not by row id, or this twin would pass for another administrator.
    twin.SetID(-1);
    ASSERT_GT(rights.Add(&twin), 0) << rights.GetLastError();
    EXPECT_FALSE(t.DeleteWithChecks(ann.user));

    // Plain Add writes no rights row, and DeleteWithChecks refuses a user without one. Id 0 gets
    // the same answer.
    const long dan = AddOrFail(t, Make("DAN", "pw"));
    EXPECT_FALSE(t.DeleteWithChecks(dan));
    EXPECT_EQ(t.GetLastError(), "Quorbell options not found for user id.");
    EXPECT_FALSE(t.DeleteWithChecks(0));
    EXPECT_EQ(t.GetLastError(), "Quorbell options not found for user id.");
    EXPECT_EQ(Count("desktop_users"), "2");
}

TEST_P(UsersWithRightsTest, AFailedDeleteLeavesUserAndRights) {
    AddHolder("ANN", true, true);
    const Holder bob = AddHolder("BOB", false, false);
    RefuseInDatabase("desktop_users", "DELETE");
    CDesktopUsers t;
    EXPECT_FALSE(t.DeleteWithChecks(bob.user));
    EXPECT_NE(t.GetLastError().Find("refused by test"), -1) << t.GetLastError();
    EXPECT_EQ(Rights(bob.user), "00");
    EXPECT_EQ(Count("desktop_users"), "2");
}

TEST_P(UsersWithRightsTest, CountRightsRows) {
    AddHolder("ANN", true, true);
    AddHolder("BOB", true, false);
    AddHolder("CID", false, false);
    CQBDesktopUserOptions r;
    EXPECT_EQ(r.Count(""), 3);
    // Ann and Bob are administrators. Ann is the only one who edits users, so the next filter, for
    // editors who are not administrators, finds nobody.
    EXPECT_EQ(r.Count("|s|admin|e| = 1"), 2);
    EXPECT_EQ(r.Count("|s|edit_user|e| = 1 AND |s|admin|e| = 0"), 0);
    // A failed query gives -1, which keeps it apart from a count of zero.
    EXPECT_EQ(r.Count("|s|no_such_column|e| = 1"), -1);
    EXPECT_FALSE(r.GetLastError().IsEmpty());
}

VK_INSTANTIATE_DB_TEST(UsersWithRightsTest);

}  // namespace
