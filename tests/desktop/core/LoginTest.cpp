// The login and the forced password change against the sample campus.
#include <gtest/gtest.h>

#include "desktop/core/LoginLogic.h"
#include "tests/common/TinyCampusFixture.h"

namespace {

class LoginTest : public vktest::TinyCampusTest {};

// Each case runs once per parameter that the instantiation at the end of the suite supplies.
TEST_P(LoginTest, TheRightPasswordLogsInWithTheRightsAndAnyOtherDoesNot) {
    CDesktopUser user;
    CQBDesktopUserOption rights;
    // The stored name is "admin", so a login as "ADMIN" shows that case is ignored and that the
    // user comes back with the name as stored. It is an ASSERT because the checks below read what
    // it filled in.
    ASSERT_TRUE(CLoginLogic::Authenticate("ADMIN", Password("admin"), user, rights));
    EXPECT_EQ(user.GetUserName(), "admin");
    EXPECT_EQ(rights.GetDesktopUserID(), user.GetID());
    EXPECT_TRUE(rights.GetClientMaintenance());
    // The row holds the hash, never the password.
    EXPECT_NE(user.GetPassword(), Password("admin"));

    for (const CString& wrong : {Password("admin") + "x", CString(""), CString("' OR '1'='1"), Password("scorekeeper")}) {
        // Fresh objects for each attempt: an ID of -1 then shows that the refused login filled in
        // nothing, not that an earlier round left it so.
        CDesktopUser u;
        CQBDesktopUserOption r;
        EXPECT_FALSE(CLoginLogic::Authenticate("admin", wrong, u, r)) << wrong;
        EXPECT_EQ(u.GetID(), -1);
    }
    CDesktopUser u;
    CQBDesktopUserOption r;
    // The password is the right one here, so only the name can cause the refusal; the quote and
    // the dashes must count as part of the name.
    EXPECT_FALSE(CLoginLogic::Authenticate("admin' --", Password("admin"), u, r));
    EXPECT_FALSE(CLoginLogic::Authenticate("nobody", Password("admin"), u, r));
}

TEST_P(LoginTest, AUserWithoutTheProductFlagOrWithoutRightsCannotLogIn) {
    Exec("UPDATE " + Q("desktop_users") + " SET " + Q("quorbell") + " = 0 WHERE " + Q("user_name") + " = 'scorekeeper'");
    CDesktopUser user;
    CQBDesktopUserOption rights;
    EXPECT_FALSE(CLoginLogic::Authenticate("SCOREKEEPER", Password("scorekeeper"), user, rights));
    // Without a WHERE this sets the flag on every user. The same name and password then log in, so
    // the flag alone caused the refusal above.
    Exec("UPDATE " + Q("desktop_users") + " SET " + Q("quorbell") + " = 1");
    EXPECT_TRUE(CLoginLogic::Authenticate("SCOREKEEPER", Password("scorekeeper"), user, rights));
    // The ID comes from the login just before, so this delete has to follow it. With flag and
    // password still good, the missing rights row is the only reason left to refuse.
    Exec("DELETE FROM " + Q("qb_desktop_user_options") + " WHERE " + Q("desktop_user_id") + " = " +
         std::to_string(user.GetID()));
    EXPECT_FALSE(CLoginLogic::Authenticate("SCOREKEEPER", Password("scorekeeper"), user, rights));
}

TEST_P(LoginTest, AChangedPasswordIsStoredWithTheFlagClearedOrNotAtAll) {
    CDesktopUser user;
    CQBDesktopUserOption rights;
    ASSERT_TRUE(CLoginLogic::Authenticate("ADMIN", Password("admin"), user, rights));
    ASSERT_TRUE(rights.GetChange());  // the sample's administrator must change it

    // The flag's store refused: the password stays the old one as well.
    RefuseInDatabase("qb_desktop_user_options", "UPDATE");
    CString error;
    EXPECT_FALSE(CLoginLogic::StoreChangedPassword(user, rights, "n3w-Secret", error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    // The caller's object must keep the flag too, since the same user and rights are passed to the
    // second store below.
    EXPECT_TRUE(rights.GetChange());
    DropRefusals();
    CDesktopUser again;
    CQBDesktopUserOption againRights;
    EXPECT_TRUE(CLoginLogic::Authenticate("ADMIN", Password("admin"), again, againRights));
    EXPECT_TRUE(againRights.GetChange());
    EXPECT_FALSE(CLoginLogic::Authenticate("ADMIN", "n3w-Secret", again, againRights));

    // Both stored together.
    ASSERT_TRUE(CLoginLogic::StoreChangedPassword(user, rights, "n3w-Secret", error)) << error;
    EXPECT_FALSE(rights.GetChange());
    EXPECT_FALSE(CLoginLogic::Authenticate("ADMIN", Password("admin"), again, againRights));
    ASSERT_TRUE(CLoginLogic::Authenticate("ADMIN", "n3w-Secret", again, againRights));
    EXPECT_FALSE(againRights.GetChange());
    // The other products' flags are not touched by a password change.
    EXPECT_EQ(again.GetTessamar(), user.GetTessamar());
    EXPECT_EQ(again.GetQuorbell(), true);
}

VK_INSTANTIATE_DB_TEST(LoginTest);

// The checks of the change dialog, in their order.
TEST(PasswordChangeCheckTest, TheFirstFailingCheckNamesItsField) {
    CPasswordHash::SetIterations(1000);
    CDesktopUser user;
    user.SetPassword("Old-One");
    using F = CPasswordChangeCheck::Field;
    // The order shows where a row breaks several rules: "x" with no new password is reported on
    // the new field although "x" is not the old password either, because that comparison comes
    // last.
    struct Case {
        const char *old, *fresh, *reenter;
        F field;
        const char* message;
    } cases[] = {
        {"", "", "", F::Old, "Please enter the old password."},
        {"x", "", "", F::New, "Please enter a new password."},
        {"same", "same", "same", F::New, "New passwords must differ from Old Password."},
        {"Old-One", "new", "New", F::Reenter, "New passwords do not match."},
        {"old-one", "new", "new", F::Old, "Old Password is invalid."},
        {"Old-One", "new", "new", F::None, ""},
    };
    for (const Case& c : cases) {
        const auto r = CPasswordChangeCheck::Check(user, c.old, c.fresh, c.reenter);
        EXPECT_EQ(r.field, c.field) << c.old << "/" << c.fresh;
        EXPECT_EQ(r.message, c.message);
    }
    // The count is shared by the whole process, so it is put back for later tests. The loop uses
    // only EXPECT, which carries on after a failure, so this line is still reached.
    CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
}

}  // namespace
