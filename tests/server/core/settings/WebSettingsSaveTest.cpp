// The web settings pane without a window: the checks of the folders and of
// the external program, and the save of both settings rows in one
// transaction, g_WebSettings changed only once the database took them, on
// the tiny sample campus.
#include <gtest/gtest.h>

#include "data/QBWebSettings.h"
#include "tests/server/core/settings/WebSettingsCampusFixture.h"
#include "server/core/settings/WebSettingsSave.h"

namespace {

TEST(WebSettingsRules, FoldersArePlainPathsAndTheProgramAnAbsolutePath) {
    const struct {
        const char* path;
        bool upload, pages, program;
    } cases[] = {
        {"", true, true, true},
        {"htdocs", true, true, false},
        {"/htdocs/site", true, true, true},
        {"\\htdocs\\site", true, true, false},
        {"site/www", true, true, false},
        {"../site", false, false, false},
        {"./site", false, false, false},
        {".site", false, true, false},  // the upload folder may not begin with "."
        {"site/../../etc", false, false, false},
        {"site\\..\\etc", false, false, false},
        {"/srv/./site", false, false, true},
        {"/usr/bin/../bin/upload", false, false, true},
        {"site..old/x", true, true, false},  // ".." only as a whole component
        {"/opt/up load/run", true, true, true},
        {"/opt/run\n--evil", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CWebSettingsSave::IsPlainUploadDirectory(c.path), c.upload) << c.path;
        EXPECT_EQ(CWebSettingsSave::IsPlainPageDirectory(c.path), c.pages) << c.path;
        EXPECT_EQ(CWebSettingsSave::IsAbsoluteProgram(c.path), c.program) << c.path;
    }
}

TEST(WebSettingsRules, TheFirstRefusedFieldIsNamedAndStoredValuesAreNormalised) {
    CQBWebSettingsValue v;
    v.upload_directory = "../up";
    v.external_program = "upload.sh";
    v.page_directory = "../pages";
    EXPECT_EQ(CWebSettingsSave::Check(v).field, CWebSettingsSave::UploadDirectory);
    EXPECT_EQ(CWebSettingsSave::Check(v).title, "Upload Directory Invalid.");
    EXPECT_EQ(CWebSettingsSave::Check(v).text,
              "Upload directory must be a fully qualified name. No directives like '../' can be used.");
    v.upload_directory = "up";
    EXPECT_EQ(CWebSettingsSave::Check(v).field, CWebSettingsSave::ExternalProgram);
    v.external_program = "/usr/local/bin/upload.sh";
    EXPECT_EQ(CWebSettingsSave::Check(v).field, CWebSettingsSave::PageDirectory);
    v.page_directory = "";
    EXPECT_EQ(CWebSettingsSave::Check(v).field, CWebSettingsSave::NoField);

    const struct {
        const char* typed;
        const char* stored;
    } uploads[] = {{"/htdocs", "htdocs"}, {"//htdocs", "/htdocs"}, {"\\htdocs", "htdocs"}, {"htdocs", "htdocs"}};
    for (const auto& u : uploads) {
        v.upload_directory = u.typed;
        EXPECT_EQ(CWebSettingsSave::Stored(v).upload_directory, u.stored) << u.typed;
    }
    g_strProgramFolder = "/opt/qb";
    EXPECT_EQ(CWebSettingsSave::Stored(v).page_directory, "/opt/qb/pages");
    v.page_directory = "/srv/site";
    EXPECT_EQ(CWebSettingsSave::Stored(v).page_directory, "/srv/site");
    g_strProgramFolder.Empty();
}

TEST(WebSettingsRules, TheSortEntriesStoreTheGeneratorsValues) {
    std::vector<std::pair<std::string, int>> choices;
    for (const auto& c : CWebSettingsSave::SortChoices()) choices.emplace_back(c.text, c.value);
    EXPECT_EQ(choices, (std::vector<std::pair<std::string, int>>{
                           {"Sport", 4}, {"Day", 0}, {"League", 3}, {"Day & League", 1}, {"Division", 2}}));
}

class WebSettingsSaveTest : public vktest::WebSettingsCampusTest {
protected:
    static CQBWebSettingsValue Changed() {
        CQBWebSettingsValue v = g_WebSettings;
        v.ftp_option = 1;
        v.host_name = "ftp.example.org";
        v.ssl = true;
        v.login_name = "uploader";
        v.login_password = "s3cret'\"pw";
        v.upload_directory = "/htdocs";
        v.external_program = "/usr/local/bin/publish";
        v.command_line_argument = "--site \"campus\"";
        v.page_directory = "";
        v.contact_name = "Dana O'Neil";
        v.email_address = "dana@example.org";
        v.home_page = "www.example.org";
        v.company_name = "Campus <Recreation>";
        v.sort = 4;
        return v;
    }
    std::vector<std::string> Rows() { return RowsOf({"qb_web_setting_securities", "qb_web_setting_mains"}); }
};

TEST_P(WebSettingsSaveTest, BothRowsAreSavedAndThenTheGlobalsHoldWhatWasStored) {
    const CString firstLogo = g_WebSettings.first_logo;
    CWebSettingsSave::Refusal refusal;
    ASSERT_TRUE(CWebSettingsSave::Save(Changed(), refusal)) << refusal.text;
    EXPECT_EQ(refusal.field, CWebSettingsSave::NoField);
    EXPECT_EQ(Count("qb_web_setting_securities"), 1);
    EXPECT_EQ(Count("qb_web_setting_mains"), 1);

    const CQBWebSettingsValue saved = g_WebSettings;
    EXPECT_EQ(saved.upload_directory, "htdocs");
    EXPECT_EQ(saved.page_directory, g_strProgramFolder + "/pages");
    EXPECT_EQ(saved.login_password, "s3cret'\"pw");
    ResetServerState();
    LoadWebSettingGlobals();
    const CQBWebSettingsValue read = g_WebSettings;
    const CQBWebSettingsValue want = CWebSettingsSave::Stored(Changed());
    EXPECT_EQ(read.ftp_option, 1);
    EXPECT_TRUE(read.ssl);
    EXPECT_EQ(read.host_name, want.host_name);
    EXPECT_EQ(read.login_name, want.login_name);
    EXPECT_EQ(read.login_password, want.login_password);
    EXPECT_EQ(read.upload_directory, "htdocs");
    EXPECT_EQ(read.external_program, want.external_program);
    EXPECT_EQ(read.command_line_argument, want.command_line_argument);
    EXPECT_EQ(read.page_directory, want.page_directory);
    EXPECT_EQ(read.contact_name, want.contact_name);
    EXPECT_EQ(read.email_address, want.email_address);
    EXPECT_EQ(read.home_page, want.home_page);
    EXPECT_EQ(read.company_name, want.company_name);
    EXPECT_EQ(read.sort, 4);
    // The frame columns of the main row are the frame pane's: kept.
    EXPECT_EQ(g_WebSettings.first_logo, firstLogo);
}

TEST_P(WebSettingsSaveTest, ARefusedSecondRowLeavesBothRowsAndTheGlobalsAsTheyWere) {
    const std::vector<std::string> before = Rows();
    const CQBWebSettingsValue globals = g_WebSettings;
    RefuseInDatabase("qb_web_setting_mains", "UPDATE");
    CWebSettingsSave::Refusal refusal;
    EXPECT_FALSE(CWebSettingsSave::Save(Changed(), refusal));
    EXPECT_EQ(refusal.title, "Errors updating Main Settings.");
    EXPECT_NE(refusal.text.Find("refused by test"), -1) << refusal.text;
    EXPECT_EQ(refusal.text.Find("s3cret"), -1);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(g_WebSettings.host_name, globals.host_name);
    EXPECT_EQ(g_WebSettings.company_name, globals.company_name);
    EXPECT_EQ(g_WebSettings.login_password, globals.login_password);

    DropRefusals();
    RefuseInDatabase("qb_web_setting_securities", "UPDATE");
    EXPECT_FALSE(CWebSettingsSave::Save(Changed(), refusal));
    EXPECT_EQ(refusal.title, "Errors updating Security Settings.");
    EXPECT_NE(refusal.text.Find("refused by test"), -1) << refusal.text;
    EXPECT_EQ(refusal.text.Find("s3cret"), -1);  // the password is bound, never in the statement's text
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(g_WebSettings.host_name, globals.host_name);

    // A refused folder writes nothing either.
    DropRefusals();
    CQBWebSettingsValue bad = Changed();
    bad.upload_directory = "site/../../etc";
    EXPECT_FALSE(CWebSettingsSave::Save(bad, refusal));
    EXPECT_EQ(refusal.field, CWebSettingsSave::UploadDirectory);
    EXPECT_EQ(Rows(), before);
}

TEST_P(WebSettingsSaveTest, WithoutRowsTheFirstSaveAddsOneRowToEachTableAndLaterSavesUpdateThem) {
    Exec("DELETE FROM " + Q("qb_web_setting_securities"));
    Exec("DELETE FROM " + Q("qb_web_setting_mains"));
    CWebSettingsSave::Refusal refusal;
    ASSERT_TRUE(CWebSettingsSave::Save(Changed(), refusal)) << refusal.text;
    CQBWebSettingsValue again = Changed();
    again.company_name = "Campus Rec";
    ASSERT_TRUE(CWebSettingsSave::Save(again, refusal)) << refusal.text;
    EXPECT_EQ(Count("qb_web_setting_securities"), 1);
    EXPECT_EQ(Count("qb_web_setting_mains"), 1);
    EXPECT_EQ(Count("qb_web_setting_mains", "|s|company_name|e| = 'Campus Rec'"), 1);
    // A new main row carries no message: it is stored as one blank.
    EXPECT_EQ(Count("qb_web_setting_mains", "|s|message|e| = ' '"), 1);
}

VK_INSTANTIATE_DB_TEST(WebSettingsSaveTest);

}  // namespace
