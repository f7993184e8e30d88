// The bracket pages and the daily schedule page of every sport of the tiny
// sample campus, on each engine: every page written without a failure,
// well-formed, linking only to pages that were written; a team named like
// markup shows as its text.
#include <gtest/gtest.h>

#include <string>

#include "tests/web/PageFolderTest.h"
#include "platform/Profile.h"
#include "data/QBBrackets.h"
#include "data/QBGames.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "data/QBWebSettings.h"
#include "tools/SampleCampus.h"
#include "data/Terms.h"
#include "web/WebPages.h"

namespace {

class BracketSampleCampusTest : public vktest::PageFolderTest {};

TEST_P(BracketSampleCampusTest, EveryBracketAndDailyPageOfTheCampus) {
    if (!Ready()) return;
    VkSampleOptions options;
    options.size = VkSampleSize::Tiny;
    VkSampleReport report;
    CString error;
    ASSERT_TRUE(VkBuildSampleCampus(Db(), Engine().databaseType, options, report, error)) << error;
    ASSERT_GT(report.counts["qb_brackets"], 0);

    // A bracket team named like markup.
    CQBBrackets brackets(&Db());
    ASSERT_GT(brackets.Select("", "", "|s|id|e|"), 0);
    CQBGames games(&Db());
    ASSERT_GT(games.GetQBGamesByQBBracketID(brackets.GetAt(0)->GetID(), "", "|s|id|e|", "|s|home_team_id|e| > 0"), 0);
    const long markupTeam = games.GetAt(0)->GetHomeTeamID();
    CQBTeams teams(&Db());
    ASSERT_EQ(teams.GetQBTeamByID(markupTeam, "", ""), 1);
    CQBTeam team = *teams.GetAt(0);
    team.SetTeamName("<b>A&B \"Co\"</b>");
    ASSERT_TRUE(teams.Update(&team)) << teams.GetLastError();

    // The campus's page folder is the test's.
    CQBWebSettingSecurities securities(&Db());
    CQBWebSettingSecurity transfer;
    if (securities.GetQBWebSettingSecurity("") == 1) transfer = *securities.GetAt(0);
    transfer.SetPageDirectory(m_pages.c_str());
    ASSERT_TRUE(transfer.GetID() > 0 ? securities.Update(&transfer) : securities.Add(&transfer) > 0)
        << securities.GetLastError();

    ASSERT_TRUE(run.LoadWebSettings());
    CTerms terms(&Db());
    ASSERT_GT(terms.Select("", "", ""), 0);
    int written = 0;
    ::testing::internal::CaptureStdout();
    for (int t = 0; t < terms.GetSize(); ++t) {
        CQBSports sports(&Db());
        ASSERT_GE(sports.GetQBSportsByTermID(terms.GetAt(t)->GetID(), "", ""), 0);
        for (int s = 0; s < sports.GetSize(); ++s) {
            const CQBSport sport = *sports.GetAt(s);
            ASSERT_TRUE(run.LoadSportWebSettings(sport.GetID()));
            const WebResult result = CreateBracketsPage(run, *terms.GetAt(t), sport);
            EXPECT_TRUE(WebOk(result)) << sport.GetSportName().str();
            written += WebLinked(result) ? 1 : 0;

            // The daily schedule of the sport's whole season.
            const std::string ini = (m_folder->Path() / "vkqbclnt.ini").string();
            WritePrivateProfileString("Daily", "Sport_ID", std::to_string(sport.GetID()).c_str(), ini.c_str());
            WritePrivateProfileString("Daily", "Start", "1/1/20", ini.c_str());
            WritePrivateProfileString("Daily", "End", "12/31/29", ini.c_str());
            EXPECT_TRUE(CreateDailySchedulePage(run)) << sport.GetSportName().str();
        }
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_GT(written, 0);
    EXPECT_EQ(run.WebFailureCount(), 0);
    ExpectWellFormed();

    // The renamed team shows as text wherever it stands.
    int shown = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_pages)) {
        const std::string page = vktest::ReadWholeFile(entry.path());
        EXPECT_EQ(page.find("<b>A&B"), std::string::npos) << entry.path();
        shown += page.find("&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(shown, 0);
}

VK_INSTANTIATE_DB_TEST(BracketSampleCampusTest);

}  // namespace
