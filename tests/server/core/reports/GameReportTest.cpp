// The game report on the tiny campus, written into the recording stand-in:
// the title forms, one area without heading rows and several areas each
// under its name, the games left out (played, rained out), the parts of a
// game as fields of their own (a team name holding ", " stays whole), the
// printed blocks from the title row on, and the scratch workbook.
#include "tests/server/core/reports/ServerReportFixture.h"

#include "server/core/reports/GameReport.h"
#include "data/PlayingAreas.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"

namespace {

using vktest::CRecordingWorkbook;

const COleDateTime kDay(2040, 6, 15, 0, 0, 0);

class GameReportTest : public vktest::ServerReportTest {
protected:
    long m_lFacility = -1;
    std::vector<CIdEntry> m_areas;  // the facility's first two areas
    std::vector<long> m_games;              // unplayed league games of the campus

    void SetUp() override {
        ServerReportTest::SetUp();
        if (!Ready()) return;
        m_lFacility = Long("SELECT MIN(|s|facility_id|e|) FROM |s|playing_areas|e| a WHERE (SELECT COUNT(*) FROM "
                           "|s|playing_areas|e| b WHERE b.|s|facility_id|e| = a.|s|facility_id|e|) > 1");
        ASSERT_GT(m_lFacility, 0);
        std::vector<CIdEntry> entries;
        CString error;
        ASSERT_TRUE(CGameReport::ListAreas(m_lFacility, entries, error)) << error;
        ASSERT_GE(entries.size(), 3u);
        EXPECT_STREQ(entries[0].text, CIdEntry::kAll);
        m_areas = {entries[1], entries[2]};
        CQBGames games(&Db());
        const int n = games.Select("id", "|s|qb_bracket_id|e| <= 0 AND |s|home_team_id|e| > 0", "|s|id|e|");
        ASSERT_GE(n, 5);
        for (int i = 0; i < 5; ++i) m_games.push_back(games.GetAt(i)->GetID());
    }

    // Moves a game to kDay at the hour on the area, played or with a result.
    void Place(long lGame, long lArea, int nHour, bool bPlayed = false, const char* pszResult = "-") {
        CQBGames games(&Db());
        ASSERT_EQ(games.GetQBGameByID(lGame, "", ""), 1);
        CQBGame game = *games.GetAt(0);
        game.SetGameTime(kDay);
        game.SetStartTime(COleDateTime(1899, 12, 30, nHour, 0, 0));
        game.SetPlayingAreaID(lArea);
        game.SetPlayed(bPlayed);
        game.SetResult(bPlayed ? "W" : pszResult);
        ASSERT_TRUE(games.Update(&game)) << games.GetLastError();
    }
    CQBGameDescription Parts(long lGame) {
        CQBGames games(&Db());
        EXPECT_EQ(games.GetQBGameByID(lGame, "", ""), 1);
        return games.DescribeQBGame(games.GetAt(0));
    }
    std::vector<std::string> Row(int nRow) const {
        std::vector<std::string> cells;
        // Every cell of the report is text as it stands.
        for (char c = 'A'; c <= 'G'; ++c)
            cells.push_back(TextCell(6, (std::string(1, c) + std::to_string(nRow)).c_str()));
        return cells;
    }
};

TEST_P(GameReportTest, OneAreaPrintsItsGamesInTimeOrderUnderTheHeadingRow) {
    if (!Ready()) return;
    // A team name holding ", " stays in its column.
    CQBGames games(&Db());
    ASSERT_EQ(games.GetQBGameByID(m_games[0], "", ""), 1);
    Sql(CString::Sprintf("UPDATE |s|qb_teams|e| SET |s|team_name|e| = 'Smith, Jones' WHERE |s|id|e| = %ld",
                         games.GetAt(0)->GetHomeTeamID()));
    Place(m_games[0], m_areas[0].id, 18);
    Place(m_games[1], m_areas[0].id, 17);
    Place(m_games[2], m_areas[0].id, 16, true);
    Place(m_games[3], m_areas[0].id, 15, false, "Rain Out");

    CReportRun run("Game Report");
    CGameReport report("Fields", {m_areas[0]}, kDay, kDay);
    ASSERT_EQ(report.Print(run), CGameReport::Result::Ran);
    ASSERT_NE(m_book, nullptr);
    EXPECT_EQ(run.Failures().GetSize(), 0) << run.Outcome("").str();
    EXPECT_EQ(TextCell(6, "A1"), "Game Report for Fields :: " + std::string(m_areas[0].text.str()) + ", 6/15/2040");
    EXPECT_EQ(Row(2), (std::vector<std::string>{"Date", "Time", "Sport", "League/Round", "Division/Bracket", "Away",
                                                 "Home"}));
    const CQBGameDescription first = Parts(m_games[1]), second = Parts(m_games[0]);
    EXPECT_EQ(Row(3), (std::vector<std::string>{"6/15/2040", "5:00 PM", first.sport.str(), first.leagueOrRound.str(),
                                                 first.divisionOrBracket.str(), first.awayTeam.str(),
                                                 first.homeTeam.str()}));
    EXPECT_EQ(Row(4)[1], "6:00 PM");
    EXPECT_EQ(Row(4)[6], "Smith, Jones");
    EXPECT_EQ(Row(4)[5], second.awayTeam.str());
    EXPECT_EQ(Row(5)[0], "");  // the played and the rained-out game are left out
    // One block from the title row, every page of it printed; the scratch copy saved.
    ASSERT_EQ(m_book->pages.size(), 1u);
    EXPECT_EQ(m_book->pages[0].from, "A1");
    EXPECT_EQ(m_book->pages[0].to, "G4");
    EXPECT_EQ(m_book->pages[0].first, 0);
    EXPECT_EQ(m_book->books.back().savedAs, (m_dataHome / "quorbell" / "SaveTest.xls").string());
    EXPECT_EQ(m_book->quits, 1);
}

TEST_P(GameReportTest, SeveralAreasEachGetAnEmptyRowTheirNameAndTheHeadingRow) {
    if (!Ready()) return;
    Place(m_games[0], m_areas[0].id, 18);
    Place(m_games[1], m_areas[1].id, 17);
    CReportRun run("Game Report");
    CGameReport report("Fields", m_areas, kDay, COleDateTime(2040, 6, 16, 0, 0, 0));
    ASSERT_EQ(report.Print(run), CGameReport::Result::Ran);
    EXPECT_EQ(Cell(6, "A1"), "Game Report for Fields, 6/15/2040 - 6/16/2040");
    EXPECT_EQ(Row(2)[0], "");
    EXPECT_EQ(Row(3)[0], m_areas[0].text.str());
    EXPECT_EQ(TextCell(6, "A1"), "Game Report for Fields, 6/15/2040 - 6/16/2040");
    EXPECT_EQ(Row(4)[0], "Date");
    EXPECT_EQ(Row(5)[1], "6:00 PM");
    EXPECT_EQ(Row(6)[0], "");
    EXPECT_EQ(Row(7)[0], m_areas[1].text.str());
    EXPECT_EQ(Row(8)[0], "Date");
    EXPECT_EQ(Row(9)[1], "5:00 PM");
    ASSERT_EQ(m_book->pages.size(), 1u);
    EXPECT_EQ(m_book->pages[0].to, "G9");
}

// Names that the value call would read as a number, a mark or a formula
// print as they were typed.
TEST_P(GameReportTest, NamesThatLookLikeNumbersOrFormulasStayAsTyped) {
    if (!Ready()) return;
    CQBGames games(&Db());
    ASSERT_EQ(games.GetQBGameByID(m_games[0], "", ""), 1);
    Sql(CString::Sprintf("UPDATE |s|qb_teams|e| SET |s|team_name|e| = '''Canes' WHERE |s|id|e| = %ld",
                         games.GetAt(0)->GetHomeTeamID()));
    Sql(CString::Sprintf("UPDATE |s|qb_teams|e| SET |s|team_name|e| = '1e5' WHERE |s|id|e| = %ld",
                         games.GetAt(0)->GetAwayTeamID()));
    Place(m_games[0], m_areas[0].id, 18);
    CIdEntry area = m_areas[0];
    area.text = "=1+1";
    CReportRun run("Game Report");
    CGameReport report("007", {area, m_areas[1]}, kDay, kDay);
    ASSERT_EQ(report.Print(run), CGameReport::Result::Ran);
    EXPECT_EQ(TextCell(6, "A1"), "Game Report for 007, 6/15/2040");
    EXPECT_EQ(Row(3)[0], "=1+1");
    EXPECT_EQ(Row(5)[5], "1e5");
    EXPECT_EQ(Row(5)[6], "'Canes");
}

TEST_P(GameReportTest, OnlyPlayedOrRainedOutGamesGiveNoGamesAndStartNothing) {
    if (!Ready()) return;
    Place(m_games[0], m_areas[0].id, 18, true);
    Place(m_games[1], m_areas[0].id, 17, false, "Rain Out");
    CReportRun run("Game Report");
    CGameReport report("Fields", {m_areas[0]}, kDay, kDay);
    EXPECT_EQ(report.Print(run), CGameReport::Result::NoGames);
    EXPECT_TRUE(m_book == nullptr || m_book->books.empty());
}

TEST_P(GameReportTest, LongReportsPrintInBlocksThatCoverEveryRowOnce) {
    if (!Ready()) return;
    // 70 games on one area: title, heading and 70 rows = 72 rows, two blocks.
    CQBGames games(&Db());
    ASSERT_EQ(games.GetQBGameByID(m_games[0], "", ""), 1);
    CQBGame game = *games.GetAt(0);
    game.SetGameTime(kDay);
    game.SetPlayingAreaID(m_areas[0].id);
    game.SetPlayed(false);
    game.SetResult("-");
    for (int i = 0; i < 70; ++i) {
        game.SetID(-1);
        game.SetStartTime(COleDateTime(1899, 12, 30, 8 + i / 6, (i % 6) * 10, 0));
        ASSERT_GT(games.Add(&game), 0) << games.GetLastError();
    }
    CReportRun run("Game Report");
    CGameReport report("Fields", {m_areas[0]}, kDay, kDay);
    ASSERT_EQ(report.Print(run), CGameReport::Result::Ran);
    ASSERT_EQ(m_book->pages.size(), 2u);
    EXPECT_EQ(m_book->pages[0].from, "A1");
    EXPECT_EQ(m_book->pages[0].to, "G65");
    EXPECT_EQ(m_book->pages[1].from, "A66");
    EXPECT_EQ(m_book->pages[1].to, "G72");
    EXPECT_EQ(Cell(6, "B72"), "7:30 PM");
}

TEST(GameReportTitle, OneAreaIsTitledWithItsOwnName) {
    struct Case {
        std::vector<CIdEntry> areas;
        COleDateTime last;
        const char* title;
    };
    const COleDateTime day(2026, 3, 4, 0, 0, 0), later(2026, 3, 9, 0, 0, 0);
    const Case cases[] = {
        {{{"Court 1", 3}}, day, "Game Report for Gym :: Court 1, 3/4/2026"},
        {{{"Court 1", 3}}, later, "Game Report for Gym :: Court 1, 3/4/2026 - 3/9/2026"},
        {{{"Court 1", 3}, {"Court 2", 4}}, day, "Game Report for Gym, 3/4/2026"},
        {{{"Court 1", 3}, {"Court 2", 4}}, later, "Game Report for Gym, 3/4/2026 - 3/9/2026"},
    };
    for (const Case& c : cases) EXPECT_STREQ(CGameReport("Gym", c.areas, day, c.last).Title(), c.title);
}

VK_INSTANTIATE_DB_TEST(GameReportTest);

}  // namespace
