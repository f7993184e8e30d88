// The generator's reads of bracket games and days of play: a bracket game
// by its label, the texts of a game's top and bottom slot, and the copy of
// a day-of-play row.
#include <gtest/gtest.h>

#include "tests/common/GameRows.h"
#include "tests/common/CaptureDb.h"
#include "data/QBDayOfPlays.h"
#include "data/QBGames.h"
#include "tests/common/TableTest.h"

namespace {

// Takes the sides as home and away, the way a game stores them; the tests then ask for top and
// bottom, which home_high maps onto them. The game gets no id and no bracket, so it lives in
// memory alone.
CQBGame SlotGame(bool bPlayoff, bool bPlayed, bool bHomeHigh, const char* homeSeed, const char* awaySeed,
                 int homeScore, int awayScore) {
    CQBGame g;
    g.SetPlayoff(bPlayoff);
    g.SetPlayed(bPlayed);
    g.SetHomeHigh(bHomeHigh);
    g.SetHomeSeed(homeSeed);
    g.SetAwaySeed(awaySeed);
    g.SetHomeScore(homeScore);
    g.SetAwayScore(awayScore);
    return g;
}

}  // namespace

TEST(BracketGameSlots, SeedAndScoreTexts) {
    struct Case {
        bool playoff, played, homeHigh;
        const char *homeSeed, *awaySeed;
        int homeScore, awayScore;
        const char *topSeed, *bottomSeed, *topScore, *bottomScore;
    };
    // Seeds are text. "12a" is shown whole because it starts with a number above 0, while "-3" and
    // "x" are dropped. Scores depend on the played flag and not on their value: a played 0-0 game
    // shows "0" twice, an unplayed 3-1 game shows nothing.
    const Case cases[] = {
        // home_high clear: the away side is on top.
        {true, true, false, "2", "7", 3, 1, "7", "2", "1", "3"},
        {true, true, true, "2", "7", 3, 1, "2", "7", "3", "1"},
        // Unplayed: no scores; seeds of 0, empty or not a number are not shown.
        {true, false, true, "0", "", 3, 1, "", "", "", ""},
        {true, false, true, "5", "x", 0, 0, "5", "", "", ""},
        {true, true, true, "12a", "-3", 0, 0, "12a", "", "0", "0"},
        // A league game shows neither seeds nor scores.
        {false, true, true, "2", "7", 3, 1, "", "", "", ""},
    };
    for (const Case& c : cases) {
        const CQBGame g = SlotGame(c.playoff, c.played, c.homeHigh, c.homeSeed, c.awaySeed, c.homeScore, c.awayScore);
        SCOPED_TRACE(::testing::Message() << "playoff " << c.playoff << " played " << c.played << " home_high "
                                          << c.homeHigh << " seeds " << c.homeSeed << "/" << c.awaySeed);
        EXPECT_EQ(g.GetTopSeedText().str(), c.topSeed);
        EXPECT_EQ(g.GetBottomSeedText().str(), c.bottomSeed);
        EXPECT_EQ(g.GetTopScoreText().str(), c.topScore);
        EXPECT_EQ(g.GetBottomScoreText().str(), c.bottomScore);
    }
}

TEST(BracketGameSlots, TeamNamesAndPlaceHolders) {
    CQBGame g = SlotGame(true, false, false, "", "", 0, 0);
    g.SetHomeTeamID(4);
    // An id of -1 means that no team is set yet, so the slot shows its place holder. The home slot
    // has team 4, and its place holder text must lose to the team's name.
    g.SetAwayTeamID(-1);
    g.playoff_home_team_name = "ignored";
    g.playoff_away_team_name = "Winner G3";
    // The slot texts accept any function from id to name, so this test needs no connection.
    auto names = [](long id) { return CString::Sprintf("Team %ld", id); };
    EXPECT_EQ(g.GetTopTeamName(names).str(), "Winner G3");
    EXPECT_EQ(g.GetBottomTeamName(names).str(), "Team 4");
    // Flipping home_high swaps top and bottom while the stored home and away sides stay as they
    // are.
    g.SetHomeHigh(true);
    EXPECT_EQ(g.GetTopTeamName(names).str(), "Team 4");
    EXPECT_EQ(g.GetBottomTeamName(names).str(), "Winner G3");
    EXPECT_EQ(g.GetTopTeamID(), 4);
    EXPECT_EQ(g.GetBottomTeamID(), -1);
}

TEST(BracketGameQueries, InvalidBracketIDSendsNoQuery) {
    vktest::ProgramFolderWithIni folder("[database]\ndsn=none\ndriver=SQLite\n");
    vktest::CCaptureDatabase db;  // a query on it would fail with a text of its own
    CQBGames games(&db);
    // An invalid id gives -1 and an error text, which keeps it apart from the 0 of a valid bracket
    // without such a game.
    for (long id : {0L, -1L}) {
        EXPECT_EQ(games.GetPlayoffQBGameByQBBracketIDAndMatchUp(id, "G1"), -1);
        EXPECT_EQ(games.GetLastError().str(), "GetPlayoffQBGameByQBBracketIDAndMatchUp: invalid qb_bracket_id.");
        EXPECT_EQ(games.GetSize(), 0);
    }
    // The id is checked before any SQL is built; the capturing database saw no statement.
    EXPECT_TRUE(db.Statements().empty());
}

namespace {

// The tests of this fixture run once for each database engine passed in as a parameter, with Db()
// as the connection and Engine() as its description.
class BracketGameQueriesTest : public vktest::TableTest {};

TEST_P(BracketGameQueriesTest, GameByLabel) {
    if (!Ready()) return;
    const auto r = vktest::SeasonRows::Make(Db(), Engine().kind);
    // A second bracket of the same sport, so that a "G2" exists but belongs elsewhere. The values
    // are SQL literals, which is why the texts bring their own quotes.
    const long otherBracket = vktest::InsertRow(Db(), Engine().kind, "qb_brackets",
                                                {{"qb_sport_id", std::to_string(r.sport)},
                                                 {"bracket_name", "'Plate'"},
                                                 {"bracket_abbreviation", "'PL'"},
                                                 {"number_of_teams", "4"}});
    CQBGame g1 = vktest::BracketGame(r.bracket, "G1", "Semifinals");
    g1.SetHomeTeamID(r.teams[0]);
    g1.SetHomeSeed("1");
    g1.SetPlayoffAwayTeamName("Winner G9");
    const long id1 = vktest::AddGame(Db(), g1);
    vktest::AddGame(Db(), vktest::BracketGame(otherBracket, "G2", "Semifinals"));
    // A league game that carries the label is no bracket game.
    CQBGame league = vktest::ScheduledGame(r.teams[0], r.teams[1], vktest::Day(2026, 3, 1), 18, 0, r.area);
    league.SetMatchUp("G3");
    league.SetQBBracketID(r.bracket);
    vktest::AddGame(Db(), league);

    CQBGames games(&Db());
    // The result is the number of games loaded into the list, so 1 means that GetAt(0) may be
    // read.
    ASSERT_EQ(games.GetPlayoffQBGameByQBBracketIDAndMatchUp(r.bracket, "G1"), 1) << games.GetLastError().str();
    const CQBGame& found = *games.GetAt(0);
    EXPECT_EQ(found.GetID(), id1);
    // Every column is loaded.
    EXPECT_EQ(found.GetHomeSeed().str(), "1");
    EXPECT_EQ(found.GetPlayoffAwayTeamName().str(), "Winner G9");
    EXPECT_TRUE(found.GetHomeHigh());

    EXPECT_EQ(games.GetPlayoffQBGameByQBBracketIDAndMatchUp(r.bracket, "G2"), 0);  // another bracket's
    EXPECT_EQ(games.GetPlayoffQBGameByQBBracketIDAndMatchUp(r.bracket, "G3"), 0);  // not a playoff game
    // The label must be compared as plain text. If its quotes reached the statement undoubled, the
    // OR would hold for every row and the count would not be 0.
    EXPECT_EQ(games.GetPlayoffQBGameByQBBracketIDAndMatchUp(r.bracket, "G1' OR '1'='1"), 0);
    // Each read replaces the list: after a read without a match, the G1 found earlier is gone.
    EXPECT_EQ(games.GetSize(), 0);
}

TEST_P(BracketGameQueriesTest, TeamNamesReadOnAConnection) {
    if (!Ready()) return;
    const auto r = vktest::SeasonRows::Make(Db(), Engine().kind);
    CQBGame g = vktest::BracketGame(r.bracket, "G1", "Finals");
    // With home_high clear the away side, a place holder here, is on top and needs no lookup; the
    // bottom name comes from the team's row.
    g.SetHomeHigh(false);
    g.SetHomeTeamID(r.teams[1]);
    g.SetAwayTeamID(-1);
    g.SetPlayoffAwayTeamName("Loser CUW::G5");
    EXPECT_EQ(g.GetTopTeamName(&Db()).str(), "Loser CUW::G5");
    EXPECT_EQ(g.GetBottomTeamName(&Db()).str(), "Team 2");
    // Without a connection the read opens one of its own.
    EXPECT_EQ(g.GetBottomTeamName(static_cast<CDatabase*>(nullptr)).str(), "Team 2");
    // A team that no longer exists has no name.
    g.SetHomeTeamID(r.teams.back() + 100);
    // The id is set but matches no row, so the name is empty; there is no fall back to a place
    // holder.
    EXPECT_EQ(g.GetBottomTeamName(&Db()).str(), "");
}

// Hands the engines to the fixture; without an instantiation the TEST_P bodies above would not
// run.
VK_INSTANTIATE_DB_TEST(BracketGameQueriesTest);

TEST(DayOfPlayCopy, CopiesEveryColumn) {
    CQBDayOfPlay row;
    row.SetID(7);
    row.SetQBSportID(3);
    row.SetDOPName("Monday & Wednesday");
    row.SetGameSets(9);
    row.SetFrequency(VK_DOP_BIWEEKLY);
    row.SetSunday(true);
    row.SetMonday(true);
    row.SetTuesday(false);
    row.SetWednesday(true);
    row.SetThursday(false);
    row.SetFriday(true);
    row.SetSaturday(true);
    row.SetStartDate(COleDateTime(2026, 1, 12, 0, 0, 0));
    const CQBDayOfPlay copy(row);
    // Each entry of Columns() holds a member pointer of its own type, and std::visit compares that
    // member in both rows. A column added to the table is compared here without a change to the
    // loop, but it must also be given a value above, or a copy that forgets it could still look
    // equal.
    for (const auto& column : CQBDayOfPlay::Columns())
        std::visit([&](auto member) { EXPECT_EQ(copy.*member, row.*member) << column.name; }, column.member);
    // Literal checks besides the loop: they fail if the setters stored nothing and both rows were
    // merely equal.
    EXPECT_EQ(copy.GetDOPName().str(), "Monday & Wednesday");
    EXPECT_EQ(copy.GetStartDate(), COleDateTime(2026, 1, 12, 0, 0, 0));
}

}  // namespace
