// The administration program's login and its start-up globals on the tiny
// sample campus: only an administrator gets in, refusals look alike, user
// IDs are found as names are, and the web-site settings come from the
// stored rows.
#include <gtest/gtest.h>

#include "desktop/core/LoginLogic.h"
#include "data/QBWebSettings.h"
#include "server/core/shell/ServerState.h"
#include "tests/common/TinyCampusFixture.h"

namespace {

class ServerLoginTest : public vktest::TinyCampusTest {
protected:
    void TearDown() override {
        ResetServerState();
        vktest::TinyCampusTest::TearDown();
    }
    // Administrators still asked for a new password.
    long ChangeFlags() {
        return vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("qb_desktop_user_options") + " WHERE " +
                                           Q("change") + " = 1 AND " + Q("admin") + " = 1");
    }
    void SetAdmin(const char* user, bool admin) {
        Exec("UPDATE " + Q("qb_desktop_user_options") + " SET " + Q("admin") + " = " + (admin ? "1" : "0") +
             " WHERE " + Q("desktop_user_id") + " IN (SELECT " + Q("id") + " FROM " + Q("desktop_users") + " WHERE " +
             Q("user_name") + " = '" + user + "')");
    }
};

TEST_P(ServerLoginTest, OnlyAnAdministratorGetsInAndEveryRefusalLooksAlike) {
    struct Case {
        const char* typed;
        const char* passwordOf;  // whose password is typed
        const char* extra;       // appended to the password
        bool in;
    } cases[] = {
        {"admin", "admin", "", true},
        {"ADMIN", "admin", "", true},            // the login box shows capitals
        {"  Admin ", "admin", "", true},         // blanks at either end do not count
        {"admin", "admin", "x", false},          // wrong password
        {"ad min", "admin", "", false},
        {"nobody", "admin", "", false},
        {"SCOREKEEPER", "scorekeeper", "", false},  // right password, no admin right
    };
    for (const Case& c : cases) {
        CDesktopUser user;
        CQBDesktopUserOption rights;
        rights.SetAddTerm(true);  // left as it was on a refusal
        const bool in = CLoginLogic::AuthenticateAdministrator(c.typed, Password(c.passwordOf) + c.extra, user, rights);
        EXPECT_EQ(in, c.in) << c.typed << " " << c.extra;
        if (in) {
            EXPECT_EQ(user.GetUserName(), "admin");
            EXPECT_TRUE(rights.GetAdmin());
            EXPECT_EQ(rights.GetDesktopUserID(), user.GetID());
        } else {
            EXPECT_EQ(user.GetID(), -1);
            EXPECT_EQ(rights.GetID(), -1);
            EXPECT_TRUE(rights.GetAddTerm());
        }
    }
    // The desktop program's login lets the scorekeeper in; granting admin
    // lets the same user into this one, taking it away shuts the door again.
    CDesktopUser user;
    CQBDesktopUserOption rights;
    EXPECT_TRUE(CLoginLogic::Authenticate(" scorekeeper", Password("scorekeeper"), user, rights));
    SetAdmin("scorekeeper", true);
    EXPECT_TRUE(CLoginLogic::AuthenticateAdministrator("scorekeeper", Password("scorekeeper"), user, rights));
    SetAdmin("admin", false);
    EXPECT_FALSE(CLoginLogic::AuthenticateAdministrator("admin", Password("admin"), user, rights));
}

TEST_P(ServerLoginTest, AForcedChangeStoresThePasswordWithTheFlagOrNeither) {
    CDesktopUser user;
    CQBDesktopUserOption rights;
    ASSERT_TRUE(CLoginLogic::AuthenticateAdministrator("admin", Password("admin"), user, rights));
    ASSERT_TRUE(rights.GetChange());
    // The password's write fails: the flag stays set as well.
    RefuseInDatabase("desktop_users", "UPDATE");
    CString error;
    EXPECT_FALSE(CLoginLogic::StoreChangedPassword(user, rights, "Brand-New-1", error));
    EXPECT_FALSE(error.IsEmpty());
    DropRefusals();
    EXPECT_EQ(ChangeFlags(), 1);
    EXPECT_FALSE(CLoginLogic::AuthenticateAdministrator("admin", "Brand-New-1", user, rights));
    ASSERT_TRUE(CLoginLogic::AuthenticateAdministrator("admin", Password("admin"), user, rights));

    ASSERT_TRUE(CLoginLogic::StoreChangedPassword(user, rights, "Brand-New-1", error)) << error;
    EXPECT_EQ(ChangeFlags(), 0);
    EXPECT_TRUE(CLoginLogic::AuthenticateAdministrator("admin", "Brand-New-1", user, rights));
    EXPECT_FALSE(rights.GetChange());
}

TEST_P(ServerLoginTest, TheWebSettingGlobalsComeFromTheStoredRows) {
    ResetServerState();
    LoadWebSettingGlobals();
    CQBWebSettingMains mains(&Db());
    ASSERT_GT(mains.GetQBWebSettingMain(""), 0);
    const CQBWebSettingMain main = *mains.GetAt(0);
    CQBWebSettingSecurities securities(&Db());
    ASSERT_GT(securities.GetQBWebSettingSecurity(""), 0);
    const CQBWebSettingSecurity security = *securities.GetAt(0);
    CQBWebSettingColors colors(&Db());
    ASSERT_GT(colors.GetMasterQBWebSettingColor("", ""), 0);

    EXPECT_FALSE(g_WebSettings.company_name.IsEmpty());
    EXPECT_EQ(g_WebSettings.company_name, main.GetCompanyName());
    EXPECT_EQ(g_WebSettings.sort, main.GetSort());
    EXPECT_EQ(g_WebSettings.page_directory, security.GetPageDirectory());
    EXPECT_EQ(g_WebSettings.host_name, security.GetHostName());
    EXPECT_EQ(g_WebSettings.banner_background, main.GetBannerBackground());
    EXPECT_EQ(g_WebSettings.ColourRow().GetID(), colors.GetAt(0)->GetID());
    EXPECT_EQ(g_WebSettings.ColourRow().GetHyperlink(), colors.GetAt(0)->GetHyperlink());

    // An empty message is one blank; rows that are gone leave the records
    // as they were.
    Exec("UPDATE " + Q("qb_web_setting_mains") + " SET " + Q("message") + " = ''");
    LoadWebSettingGlobals();
    EXPECT_EQ(g_WebSettings.message, " ");
    Exec("DELETE FROM " + Q("qb_web_setting_securities"));
    Exec("DELETE FROM " + Q("qb_web_setting_mains"));
    LoadWebSettingGlobals();
    EXPECT_EQ(g_WebSettings.company_name, main.GetCompanyName());
    EXPECT_EQ(g_WebSettings.host_name, security.GetHostName());
    EXPECT_EQ(g_WebSettings.message, " ");
}

VK_INSTANTIATE_DB_TEST(ServerLoginTest);

}  // namespace
