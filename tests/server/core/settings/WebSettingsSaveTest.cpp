// The web settings pane without a window: the checks of the folders and of
// the external program, and the save of both settings rows in one
// transaction, g_WebSettings changed only once the database took them, and
// the saves of it and of the frame setup beside another user's, on the tiny
// sample campus.
#include <gtest/gtest.h>

#include <iterator>

#include "data/QBWebSettings.h"
#include "server/core/settings/FrameSetup.h"
#include "tests/common/TestConfig.h"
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
    // The settings rows and the sports with their marks.
    std::vector<std::string> Everything() {
        return RowsOf({"qb_web_setting_mains", "qb_web_setting_securities", "qb_sports"});
    }
};

TEST_P(WebSettingsSaveTest, BothRowsAreSavedAndThenTheGlobalsHoldWhatWasStored) {
    const CString firstLogo = g_WebSettings.first_logo;
    CWebSettingsSave::Refusal refusal;
    CQBWebSettingsValue loaded = g_WebSettings;
    ASSERT_TRUE(CWebSettingsSave::Save(loaded, Changed(), refusal)) << refusal.text;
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
    CQBWebSettingsValue loaded = g_WebSettings;
    EXPECT_FALSE(CWebSettingsSave::Save(loaded, Changed(), refusal));
    EXPECT_EQ(refusal.title, "Errors updating Main Settings.");
    EXPECT_TRUE(refusal.fromDatabase);
    EXPECT_NE(refusal.text.Find("refused by test"), -1) << refusal.text;
    EXPECT_EQ(refusal.text.Find("s3cret"), -1);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(g_WebSettings.host_name, globals.host_name);
    EXPECT_EQ(g_WebSettings.company_name, globals.company_name);
    EXPECT_EQ(g_WebSettings.login_password, globals.login_password);

    DropRefusals();
    RefuseInDatabase("qb_web_setting_securities", "UPDATE");
    EXPECT_FALSE(CWebSettingsSave::Save(loaded, Changed(), refusal));
    EXPECT_EQ(refusal.title, "Errors updating Security Settings.");
    EXPECT_NE(refusal.text.Find("refused by test"), -1) << refusal.text;
    EXPECT_EQ(refusal.text.Find("s3cret"), -1);  // the password is bound, never in the statement's text
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(g_WebSettings.host_name, globals.host_name);

    // A refused folder writes nothing either.
    DropRefusals();
    CQBWebSettingsValue bad = Changed();
    bad.upload_directory = "site/../../etc";
    EXPECT_FALSE(CWebSettingsSave::Save(loaded, bad, refusal));
    EXPECT_EQ(refusal.field, CWebSettingsSave::UploadDirectory);
    EXPECT_FALSE(refusal.fromDatabase);
    EXPECT_EQ(Rows(), before);
}

TEST_P(WebSettingsSaveTest, WithoutRowsTheFirstSaveAddsOneRowToEachTableAndLaterSavesUpdateThem) {
    Exec("DELETE FROM " + Q("qb_web_setting_securities"));
    Exec("DELETE FROM " + Q("qb_web_setting_mains"));
    CWebSettingsSave::Refusal refusal;
    CQBWebSettingsValue loaded = g_WebSettings;
    ASSERT_TRUE(CWebSettingsSave::Save(loaded, Changed(), refusal)) << refusal.text;
    CQBWebSettingsValue again = Changed();
    again.company_name = "Campus Rec";
    ASSERT_TRUE(CWebSettingsSave::Save(loaded, again, refusal)) << refusal.text;
    EXPECT_EQ(Count("qb_web_setting_securities"), 1);
    EXPECT_EQ(Count("qb_web_setting_mains"), 1);
    EXPECT_EQ(Count("qb_web_setting_mains", "|s|company_name|e| = 'Campus Rec'"), 1);
    // A new main row carries no message: it is stored as one blank.
    EXPECT_EQ(Count("qb_web_setting_mains", "|s|message|e| = ' '"), 1);
}

// Two administrators: a pane (the web settings or the frame setup) reads the
// settings, another user changes a column over the fixture's connection, and
// the pane saves on a connection of its own. A save writes only what the pane
// changed: another's change of a column the pane left stays, one of the
// column the pane changed refuses the save with nothing written, and a pane
// with nothing changed writes nothing. A save that went through is what the
// pane compares with next: it saves again.
TEST_P(WebSettingsSaveTest, APaneWritesOnlyWhatItChangedAndNeverOverAnotherUsersChangeOfIt) {
    using V = CQBWebSettingsValue;
    enum Pane { WebSettings, Frames };
    const auto save = [](Pane pane, V& loaded, const V& values, CString& error) {
        if (pane == Frames) {
            bool fromDatabase = false;
            const bool ok = CFrameSetup::Save(loaded, values, error, &fromDatabase);
            EXPECT_EQ(fromDatabase, !ok);
            return ok;
        }
        CWebSettingsSave::Refusal refusal;
        const bool ok = CWebSettingsSave::Save(loaded, values, refusal);
        error = refusal.text;
        EXPECT_EQ(refusal.fromDatabase, !ok);
        return ok;
    };
    const struct Case {
        const char* what;
        Pane pane;
        // The column the pane changes (none: nothing changed).
        CString V::*ours;
        // The column the other user changes, and its table.
        CString V::*theirs;
        const char* table;
        const char* column;
        bool refused;
    } cases[] = {
        {"site column beside another site column", WebSettings, &V::company_name, &V::contact_name,
         "qb_web_setting_mains", "contact_name", false},
        {"publishing column beside another", WebSettings, &V::host_name, &V::login_name, "qb_web_setting_securities",
         "login_name", false},
        {"site column beside a frame column", WebSettings, &V::company_name, &V::banner_font, "qb_web_setting_mains",
         "banner_font", false},
        {"frame column beside a site column", Frames, &V::first_logo, &V::company_name, "qb_web_setting_mains",
         "company_name", false},
        {"the same site column", WebSettings, &V::company_name, &V::company_name, "qb_web_setting_mains",
         "company_name", true},
        {"the same publishing column", WebSettings, &V::login_name, &V::login_name, "qb_web_setting_securities",
         "login_name", true},
        {"the same frame column", Frames, &V::message, &V::message, "qb_web_setting_mains", "message", true},
        {"web settings with nothing changed", WebSettings, nullptr, &V::company_name, "qb_web_setting_mains",
         "company_name", false},
        {"frame setup with nothing changed", Frames, nullptr, &V::first_logo, "qb_web_setting_mains", "first_logo",
         false},
    };
    const auto stored = [&] {
        V read;
        read.Load(&Db());
        return read;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // Values of this case's own, a colour value for the other user's.
        const CString ours = CString::Sprintf("ours%zu.png", i), theirValue = CString::Sprintf("#1234%02zu", i);
        LoadWebSettingGlobals();
        V loaded = c.pane == Frames ? CFrameSetup::Read() : CWebSettingsSave::Read();
        V values = loaded;
        // A second change beside the pane's own: nothing of it stays when the
        // save is refused.
        if (c.ours) {
            values.*c.ours = ours;
            (c.pane == Frames ? values.hyperlink_two : values.command_line_argument) = "www.beside.org";
        }
        const V before = stored();
        Exec("UPDATE " + Q(c.table) + " SET " + Q(c.column) + " = '" + theirValue.str() + "'");
        const std::vector<std::string> theirs = Everything();
        CString error;
        EXPECT_EQ(save(c.pane, loaded, values, error), !c.refused) << error;
        const V after = stored();
        EXPECT_EQ(after.*c.theirs, theirValue);
        if (c.refused) {
            EXPECT_EQ(error, CQBWebSettingMains::kChangedByAnotherUserText);
            EXPECT_EQ(Everything(), theirs);
            EXPECT_EQ(g_WebSettings.*c.ours, before.*c.ours);
            continue;
        }
        if (!c.ours) {
            EXPECT_EQ(Everything(), theirs);
        } else {
            EXPECT_EQ(after.*c.ours, ours);
            EXPECT_EQ(g_WebSettings.*c.ours, ours);
        }
        // The same pane saves again.
        values.*(c.ours ? c.ours : (c.pane == Frames ? &V::second_logo : &V::home_page)) = "again" + ours;
        EXPECT_TRUE(save(c.pane, loaded, values, error)) << error;
        EXPECT_EQ(stored().*c.theirs, theirValue);
    }
}

// Another user's save holds the settings rows: OK on either pane as it
// read them writes nothing, so waits for no lock and is done.
TEST_P(WebSettingsSaveTest, ASaveOfTheSettingsAsReadWaitsForNoLock) {
    CDatabase holder;
    holder.Open(Engine().dsn.c_str());
    ASSERT_TRUE(holder.BeginTrans());
    holder.ExecuteSQL(
        ("UPDATE " + Q("qb_web_setting_mains") + " SET " + Q("company_name") + " = " + Q("company_name")).c_str());
    {
        // Short waits: a second on MariaDB, a tenth on SQLite.
        vktest::ProgramFolderWithIni shortWait(
            "ODBC;DSN=" + Engine().dsn + (IsSQLite() ? ";Timeout=100" : ";Timeout=900"), Engine().driverSetting);
        CQBWebSettingsValue loaded = g_WebSettings;
        CWebSettingsSave::Refusal refusal;
        EXPECT_TRUE(CWebSettingsSave::Save(loaded, loaded, refusal)) << refusal.text;
        CString error;
        EXPECT_TRUE(CFrameSetup::Save(loaded, loaded, error)) << error;
    }
    holder.Rollback();
    holder.Close();
}

VK_INSTANTIATE_DB_TEST(WebSettingsSaveTest);

}  // namespace
