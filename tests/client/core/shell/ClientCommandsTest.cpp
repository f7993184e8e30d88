// Publishing at exit, the generator's start, New Season, the preview
// addresses, the date texts, and settings that cannot be read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/client/core/CampusFixture.h"
#include "client/core/shell/ClientCommands.h"
#include "tests/common/FailedReads.h"
#include "data/Options.h"
#include "platform/ProgramFolder.h"
#include "data/QBWebSettings.h"
#include "client/core/setup/RankingsSetup.h"
#include "platform/Shell.h"

namespace {

class ClientCommandsTest : public vktest::CampusTest {};

TEST_P(ClientCommandsTest, PublishingIsOnOnlyForAWebPublishingFlagThatReadsAsZero) {
    CQBOptions options(&Db());
    Exec("DELETE FROM " + Q("qb_options") + " WHERE " + Q("option") + " = 'Web Publishing'");
    EXPECT_FALSE(CClientCommands::IsPublishingOn());
    const struct {
        const char* flag;
        bool on;
    } cases[] = {{"0", true}, {"", true}, {"abc", true}, {"00", true}, {"1", false}, {"2", false}, {"-1", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(options.SetOption("Web Publishing", c.flag)) << options.GetLastError();
        EXPECT_EQ(CClientCommands::IsPublishingOn(), c.on) << "'" << c.flag << "'";
    }
}

TEST_P(ClientCommandsTest, AMissingGeneratorIsReportedAsAFailedStart) {
    // The program folder of the test holds no generator.
    const CString message = CClientCommands::StartGenerator();
    EXPECT_EQ(message.Find("Error: ShellExecute Falied\nThe specified file was not found.\n"), 0) << message;
    EXPECT_NE(message.Find("VkQbWeb"), -1) << message;

    // A generator in the program folder is started with its one argument.
    const std::filesystem::path folder = m_folder->Path();
    const std::filesystem::path script = folder / "VkQbWeb";
    // The file appears whole (written aside, then renamed).
    std::ofstream(script) << "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$@\" > \"$d/started.tmp\" && mv \"$d/started.tmp\" "
                             "\"$d/started\"\n";
    chmod(script.c_str(), 0755);
    EXPECT_EQ(CClientCommands::StartGenerator(), "");
    for (int i = 0; i < 3000 && !std::filesystem::exists(folder / "started"); ++i) usleep(10000);
    std::string line;
    std::getline(std::ifstream(folder / "started"), line);
    EXPECT_EQ(line, "Quorbell");
}

TEST_P(ClientCommandsTest, NewSeasonEmptiesTheSportButKeepsItsLeagues) {
    const long leagues = Count("qb_leagues", CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID));
    ASSERT_GT(Count("qb_brackets", CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID)), 0);
    CString error;
    ASSERT_TRUE(CClientCommands::NewSeason(m_lSportID, error)) << error;
    EXPECT_EQ(Count("qb_brackets", CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID)), 0);
    EXPECT_EQ(Count("qb_day_of_plays", CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID)), 0);
    EXPECT_EQ(Count("qb_leagues", CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID)), leagues);
    EXPECT_FALSE(CClientCommands::NewSeason(0, error));
    EXPECT_EQ(error.Find("New Season failed!\r\n"), 0);
}

TEST_P(ClientCommandsTest, PreviewAndPageAddressesLieInTheProgramFolder) {
    const CString folder = GetProgramFolder();
    EXPECT_EQ(CClientCommands::ColorPreviewPath("Fall 2026", "Flag Football"),
              folder + "/previews/Fall_2026_Flag_Football_preview.html");
    EXPECT_EQ(CClientCommands::DailyPreviewPath("Fall", "Co-Rec: 3v3"), folder + "/previews/Fall_Co-Rec__3v3Daily.html");
    EXPECT_EQ(CClientCommands::GameOfDayPath(false, "Fall", "X"), folder + "/previews/GameOfDay.html");
    EXPECT_EQ(CClientCommands::GameOfDayPath(true, "Fall", "X"), folder + "/previews/Fall_XGameOfDay.html");
    Exec("DELETE FROM " + Q("qb_options") + " WHERE " + Q("option") + " = 'Game Of Day'");
    EXPECT_TRUE(CClientCommands::IsGameOfDayPerSport());
    CQBOptions options(&Db());
    ASSERT_TRUE(options.SetOption("Game Of Day", "0"));
    EXPECT_FALSE(CClientCommands::IsGameOfDayPerSport());

    // The row the generator reads, whatever its id; the sample's page
    // folder is relative: it lies in the program folder.
    Exec("UPDATE " + Q("qb_web_setting_securities") + " SET " + Q("id") + " = 7");
    Exec("UPDATE " + Q("qb_web_setting_securities") + " SET " + Q("page_directory") + " = 'site/pages//'");
    EXPECT_EQ(CClientCommands::CurrentPagesPath(), folder + "/site/pages/leagues.html");
    Exec("UPDATE " + Q("qb_web_setting_securities") + " SET " + Q("page_directory") + " = 'pages'");
    EXPECT_EQ(CClientCommands::CurrentPagesPath(), folder + "/pages/leagues.html");
    Exec("UPDATE " + Q("qb_web_setting_securities") + " SET " + Q("page_directory") + " = '/srv/site/'");
    EXPECT_EQ(CClientCommands::CurrentPagesPath(), "/srv/site/leagues.html");
    // An empty folder or no row: where the generator writes.
    Exec("UPDATE " + Q("qb_web_setting_securities") + " SET " + Q("page_directory") + " = ''");
    EXPECT_EQ(CClientCommands::CurrentPagesPath(), folder + "/pages/leagues.html");
    Exec("DELETE FROM " + Q("qb_web_setting_securities"));
    EXPECT_EQ(CClientCommands::CurrentPagesPath(), folder + "/pages/leagues.html");
}

// The page folder and the sport's model, read where the database cannot be
// reached and where their table is gone: each read tells the user what
// could not be read with the database's own text, and gives what it gives
// without a row.
TEST_P(ClientCommandsTest, SettingsThatCannotBeReadAreReportedWithTheDatabasesText) {
    const struct {
        const char* table;
        const char* notice;
        std::function<CString()> read;
        CString withoutRow;
    } cases[] = {
        {"qb_web_setting_securities", "The folder of the web pages could not be read: ",
         [] { return CClientCommands::CurrentPagesPath(); }, GetProgramFolder() + "/pages/leagues.html"},
        {"qb_sports", "The model of the sport could not be read: ",
         [this] { return CRankingsSetup::SportModel(m_lSportID); }, ""},
    };
    for (const auto& c : cases) {
        const std::string unreachable = vktest::UnreachableDataSource::Text();
        m_notices.Clear();
        {
            vktest::UnreachableDataSource nowhere;
            EXPECT_EQ(c.read(), c.withoutRow) << c.table;
        }
        EXPECT_TRUE(vktest::ReportedWith(m_notices, c.notice, unreachable)) << c.table << ": " << m_notices.LastText();

        Exec("DROP TABLE " + Q(c.table));
        const std::string gone =
            vktest::DatabaseText([&] { Db().ExecuteSQL(("SELECT * FROM " + Q(c.table)).c_str()); });
        m_notices.Clear();
        EXPECT_EQ(c.read(), c.withoutRow) << c.table;
        EXPECT_TRUE(vktest::ReportedWith(m_notices, c.notice, gone)) << c.table << ": " << m_notices.LastText();
    }
    ResetDatabase();  // the next test creates the tables again
}

VK_INSTANTIATE_DB_TEST(ClientCommandsTest);

}  // namespace
