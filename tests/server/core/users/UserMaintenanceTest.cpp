// The user maintenance dialog's work without its window, on the tiny sample
// campus (one administrator "admin", one user "scorekeeper"): what it loads,
// what a save writes, what it refuses and what a refused or failed save
// leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DesktopUsers.h"
#include "data/PasswordHash.h"
#include "data/QBDesktopUserOptions.h"
#include "tests/common/TinyCampusFixture.h"
#include "server/core/users/UserMaintenance.h"

namespace {

using Values = CUserMaintenance::Values;

// Runs CUserMaintenance against a real database holding the sample campus. The tests follow the
// dialog's order: Load fills the values and the id of the rights row, the test changes some of
// them, and Save writes them back through the same editor. Results are then read from the tables
// by the helpers here and not taken from the editor, so a save that merely reports success does
// not pass. Refusals and failures are judged by comparing snapshots of both tables from before and
// after.
class UserMaintenanceTest : public vktest::TinyCampusTest {
protected:
    // A missing user is reported by EXPECT and not ASSERT, since ASSERT cannot be used in a
    // function that returns a value. The caller then gets an empty user and its own checks go on.
    CDesktopUser StoredUser(const char* name) {
        CDesktopUsers users(&Db());
        EXPECT_EQ(users.Select("", CString::Sprintf("|s|user_name|e| = '%s'", name), ""), 1) << name;
        return users.GetSize() ? *users.GetAt(0) : CDesktopUser();
    }
    // Joins the four product columns in a fixed order, quorbell first, so "1000" means quorbell
    // alone and "0101" means tessamar and vorrest.
    std::string Flags(long id) {
        std::string s;
        for (const char* c : {"quorbell", "tessamar", "lindqor", "vorrest"})
            s += std::to_string(vktest::QueryLong(Db(), "SELECT " + Q(c) + " FROM " + Q("desktop_users") + " WHERE " + Q("id") +
                                                    " = " + std::to_string(id)));
        return s;
    }
    // Opens the user in edit mode as the dialog does.
    Values Open(CUserMaintenance& editor, long& optionsID) {
        // The editor must have been built with mode 1 and the user's id. Tests that save an edit
        // have to pass the same editor on to Save, because one that has loaded nothing is refused.
        Values values;
        CString name, message;
        EXPECT_EQ(editor.Load(values, optionsID, name, message), CUserMaintenance::Loaded) << message;
        EXPECT_EQ(name, values.userName);
        return values;
    }
    // Covers both tables a save touches, so comparing two results shows a change in either one,
    // including an added or lost row.
    std::vector<std::string> Rows() { return RowsOf({"desktop_users", "qb_desktop_user_options"}); }
};

TEST_P(UserMaintenanceTest, AddsAUserWithRights) {
    Values values;
    // The blanks around the name are there to be trimmed: the user is looked up below as "Coach".
    values.userName = " Coach ";
    values.password = "Whistle 42";
    values.lastName = "Ramos";
    values.firstName = "Ana";
    values.rights.SetChange(true);
    values.rights.SetLeaguePlay(true);
    values.rights.SetAddDivision(true);
    values.rights.SetViewPages(true);
    values.rights.SetID(99);  // whatever the values carry, a new rights row is added
    CUserMaintenance editor(0, -1);
    long id = -1;
    CString error;
    // The -1 stands for no rights row yet. The new user's id comes back in id, which the checks
    // below use to find both rows.
    ASSERT_TRUE(editor.Save(values, -1, id, error)) << error;

    const CDesktopUser user = StoredUser("Coach");
    EXPECT_EQ(user.GetID(), id);
    EXPECT_EQ(user.GetLastName(), "Ramos");
    EXPECT_EQ(user.GetFirstName(), "Ana");
    // The typed text must not reach the column: what is stored has to be a hash, and that hash has
    // to accept the typed password.
    EXPECT_TRUE(CPasswordHash::IsHash(user.GetPassword()));
    EXPECT_TRUE(user.CheckPassword("Whistle 42"));
    EXPECT_EQ(Flags(id), "1000");  // this product only

    CQBDesktopUserOptions options(&Db());
    ASSERT_EQ(options.GetQBDesktopUserOptionByDesktopUserID(id, "", ""), 1);
    CQBDesktopUserOption stored = *options.GetAt(0);
    EXPECT_TRUE(stored.GetChange() && stored.GetLeaguePlay() && stored.GetAddDivision() && stored.GetViewPages());
    // Rights the values never set must be stored as off.
    EXPECT_FALSE(stored.GetAdmin() || stored.GetEditDivision() || stored.GetPrinting());

    // What the dialog reads back: no password, the rights as saved.
    long optionsID = -1;
    CUserMaintenance reader(1, id);
    const Values loaded = Open(reader, optionsID);
    EXPECT_EQ(optionsID, stored.GetID());
    EXPECT_TRUE(loaded.password.IsEmpty());
    EXPECT_EQ(loaded.userName, "Coach");
    EXPECT_TRUE(loaded.rights.GetChange() && loaded.rights.GetAddDivision());
}

TEST_P(UserMaintenanceTest, RefusedAddsWriteNothing) {
    // Each case gives the complete message. The second lacks two fields and expects both lines, so
    // checking goes on after the first error. The last two differ from sample users only in case
    // or outer blanks, yet count as duplicates.
    struct Case {
        const char* name;
        const char* password;
        const char* lastName;
        const char* error;
    } cases[] = {
        {"Coach", "", "Ramos", "Enter a password.\r\n"},
        {"", "pw", "", "Enter a user name.\r\nEnter a last name.\r\n"},
        {" ADMIN ", "pw", "Ramos", "User names must be unique.\r\n"},
        {"Scorekeeper", "pw", "Ramos", "User names must be unique.\r\n"},
    };
    // One snapshot serves all the cases, as none of them may write a row.
    const auto before = Rows();
    for (const Case& c : cases) {
        Values values;
        values.userName = c.name;
        values.password = c.password;
        values.lastName = c.lastName;
        CUserMaintenance editor(0, -1);
        long id = -1;
        CString error;
        EXPECT_FALSE(editor.Save(values, -1, id, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_EQ(Rows(), before);
}

TEST_P(UserMaintenanceTest, EditKeepsThePasswordUnlessOneIsTyped) {
    const CDesktopUser before = StoredUser("scorekeeper");
    long optionsID = -1;
    CUserMaintenance editor(1, before.GetID());
    Values values = Open(editor, optionsID);
    // The password stays as Load left it, empty, and an edit takes that as "keep the stored one".
    // In an add the same empty password is an error.
    values.lastName = "Okafor";
    long id = -1;
    CString error;
    ASSERT_TRUE(editor.Save(values, optionsID, id, error)) << error;
    EXPECT_EQ(id, before.GetID());
    CDesktopUser after = StoredUser("scorekeeper");
    EXPECT_EQ(after.GetLastName(), "Okafor");
    // Compares the stored hash itself: hashing the old password anew could still pass
    // CheckPassword but would show here.
    EXPECT_EQ(after.GetPassword(), before.GetPassword());
    EXPECT_TRUE(after.CheckPassword(Password("scorekeeper")));

    values.password = "brand new";
    // Saves again without another Load, so the editor must accept the rows its own first save
    // wrote as the ones it knows.
    ASSERT_TRUE(editor.Save(values, optionsID, id, error)) << error;
    after = StoredUser("scorekeeper");
    EXPECT_TRUE(CPasswordHash::IsHash(after.GetPassword()));
    EXPECT_TRUE(after.CheckPassword("brand new"));
    EXPECT_FALSE(after.CheckPassword(Password("scorekeeper")));
}

TEST_P(UserMaintenanceTest, EditKeepsTheOtherProductsAccess) {
    const long id = StoredUser("scorekeeper").GetID();
    // Saving switches quorbell on and leaves the other three alone: "0101" becomes "1101", while
    // "1010" has it already and stays.
    struct Case {
        const char* stored;  // quorbell, tessamar, lindqor, vorrest as set beforehand
        const char* saved;
    } cases[] = {{"0101", "1101"}, {"1010", "1010"}, {"0000", "1000"}, {"1111", "1111"}};
    const char* columns[] = {"quorbell", "tessamar", "lindqor", "vorrest"};
    for (const Case& c : cases) {
        // c.stored[i] is a char, so adding it to the string appends the digit '0' or '1' itself.
        for (int i = 0; i < 4; ++i)
            Exec("UPDATE " + Q("desktop_users") + " SET " + Q(columns[i]) + " = " + c.stored[i] + " WHERE " + Q("id") +
                 " = " + std::to_string(id));
        long optionsID = -1;
        // A new editor for each case, because the UPDATE above changes the row behind any editor
        // that loaded it earlier.
        CUserMaintenance editor(1, id);
        const Values values = Open(editor, optionsID);
        long saved = -1;
        CString error;
        ASSERT_TRUE(editor.Save(values, optionsID, saved, error)) << error;
        EXPECT_EQ(Flags(id), c.saved) << c.stored;
    }
}

TEST_P(UserMaintenanceTest, TheLastAdministratorIsKept) {
    const long admin = StoredUser("admin").GetID();
    // The two rules are checked apart. An administrator without the edit right breaks just the
    // second, while a user who is no administrator breaks both, whatever the edit right says.
    struct Case {
        const char* what;
        bool admin, editUser;
        const char* error;
    } cases[] = {
        // Demoted, the administrator's edit right no longer counts.
        {"demoted", false, true, "At least one admin must exist.\nAt least one admin must exist that can edit users.\n"},
        {"may no longer edit users", true, false, "At least one admin must exist that can edit users.\n"},
        {"stripped", false, false,
         "At least one admin must exist.\nAt least one admin must exist that can edit users.\n"},
    };
    const auto before = Rows();
    for (const Case& c : cases) {
        long optionsID = -1;
        CUserMaintenance editor(1, admin);
        Values values = Open(editor, optionsID);
        values.lastName = "Renamed";
        values.password = "new password";
        values.rights.SetAdmin(c.admin);
        values.rights.SetEditUser(c.editUser);
        long id = -1;
        CString error;
        EXPECT_FALSE(editor.Save(values, optionsID, id, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // Refused before anything was written: names and password too.
        EXPECT_EQ(Rows(), before) << c.what;
    }
    // Nor can the last administrator be removed.
    CDesktopUsers users;
    EXPECT_FALSE(users.DeleteWithChecks(admin));
    EXPECT_EQ(Rows(), before);

    // With a second administrator, the first may step down.
    const long other = StoredUser("scorekeeper").GetID();
    long optionsID = -1;
    // Only the constructors run here. stepDown is loaded after promote has saved, and by then
    // scorekeeper is an administrator who can edit users, so both rules hold without admin.
    CUserMaintenance promote(1, other), stepDown(1, admin);
    Values values = Open(promote, optionsID);
    values.rights.SetAdmin(true);
    values.rights.SetEditUser(true);
    long id = -1;
    CString error;
    ASSERT_TRUE(promote.Save(values, optionsID, id, error)) << error;
    values = Open(stepDown, optionsID);
    values.rights.SetAdmin(false);
    values.rights.SetEditUser(false);
    EXPECT_TRUE(stepDown.Save(values, optionsID, id, error)) << error;
}

TEST_P(UserMaintenanceTest, AFailedRightsWriteLeavesBothRows) {
    const long id = StoredUser("scorekeeper").GetID();
    long optionsID = -1;
    CUserMaintenance editor(1, id);
    Values edited = Open(editor, optionsID);
    edited.lastName = "Renamed";
    edited.password = "another";
    // Flipping the right makes sure the rights row really differs, so the save has an UPDATE for
    // the trigger to refuse.
    edited.rights.SetPrinting(!edited.rights.GetPrinting());
    Values added;
    added.userName = "Coach";
    added.password = "pw";
    added.lastName = "Ramos";

    const auto before = Rows();
    // Only the rights table refuses: UPDATE stops the edit and INSERT the add. desktop_users would
    // still accept its write, so unchanged rows show that a user is not saved without the rights.
    RefuseInDatabase("qb_desktop_user_options", "UPDATE");
    RefuseInDatabase("qb_desktop_user_options", "INSERT");
    long saved = -1;
    CString error;
    EXPECT_FALSE(editor.Save(edited, optionsID, saved, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Rows(), before);
    // Emptied so that the text of the first refusal cannot satisfy the check on the second.
    error.Empty();
    EXPECT_FALSE(CUserMaintenance(0, -1).Save(added, -1, saved, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Rows(), before);

    DropRefusals();
    // The same editor and values succeed once the triggers are gone, so a failed save can be tried
    // again without loading.
    ASSERT_TRUE(editor.Save(edited, optionsID, saved, error)) << error;
    EXPECT_EQ(StoredUser("scorekeeper").GetLastName(), "Renamed");
    // An edit through an editor that read nothing cannot be checked
    // against the stored rows: it is refused.
    EXPECT_FALSE(CUserMaintenance(1, id).Save(edited, optionsID, saved, error));
    EXPECT_EQ(error, CUserMaintenance::kNotLoadedText);
}

TEST_P(UserMaintenanceTest, OpeningAUserThatIsGone) {
    const long id = StoredUser("scorekeeper").GetID();
    // Removes just the rights row. The user remains, which separates the first message below from
    // the one for an unknown id.
    Exec("DELETE FROM " + Q("qb_desktop_user_options") + " WHERE " + Q("desktop_user_id") + " = " + std::to_string(id));
    struct Case {
        long id;
        const char* message;
    } cases[] = {{id, "Quorbell options not found for user id."}, {id + 1000, "Desktop user not found."}};
    for (const Case& c : cases) {
        Values values;
        // The values, optionsID and name start with leftovers to prove that a failed Load clears
        // them and does not merely leave them untouched.
        values.lastName = "left over";
        long optionsID = 5;
        CString name = "x", message;
        EXPECT_EQ(CUserMaintenance(1, c.id).Load(values, optionsID, name, message), CUserMaintenance::NotFound);
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(values.lastName.IsEmpty());
        EXPECT_EQ(optionsID, -1);
        EXPECT_TRUE(name.IsEmpty());
    }
    Values values;
    long optionsID = 5;
    CString name, message;
    // Mode 0 answers New even with the id of a user whose rights row is missing, so the id is not
    // looked up, and optionsID is still reset to -1.
    EXPECT_EQ(CUserMaintenance(0, id).Load(values, optionsID, name, message), CUserMaintenance::New);
    EXPECT_EQ(optionsID, -1);
}

VK_INSTANTIATE_DB_TEST(UserMaintenanceTest);

TEST(UserMaintenanceNames, CompareAsStoredNamesDo) {
    // Case and outer blanks are ignored, but a blank inside counts: "ad min" is not "admin". Two
    // empty names compare as the same.
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {{"admin", "ADMIN", true}, {" admin ", "Admin", true}, {"admin", "admin2", false},
                 {"", "", true},           {"ad min", "admin", false}};
    for (const Case& c : cases) EXPECT_EQ(CUserMaintenance::SameUserName(c.a, c.b), c.same) << c.a << "|" << c.b;
}

}  // namespace
