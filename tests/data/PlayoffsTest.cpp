#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/data/PlayoffFixture.h"
#include "data/QBBrackets.h"
#include "tests/common/TableTest.h"

namespace {

using vktest::BottomName;
using vktest::BottomTeam;
using vktest::Fed;
using vktest::Seeded;
using vktest::TopName;
using vktest::TopTeam;

class PlayoffsTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        if (!Ready()) return;
        r = vktest::SeasonRows::Make(Db(), Engine().kind, 8);
    }
    long AddBracket(const char* name, const char* abbreviation, bool doubleElimination, long sport = -1) {
        CQBBrackets brackets(&Db());
        CQBBracket b;
        b.SetQBSportID(sport > 0 ? sport : r.sport);
        b.SetBracketName(name);
        b.SetBracketAbbreviation(abbreviation);
        b.SetNumberOfTeams(8);
        b.SetDoubleElimination(doubleElimination);
        const long id = brackets.Add(&b);
        EXPECT_GT(id, 0) << brackets.GetLastError().str();
        return id;
    }
    long Seed(int n) const { return r.teams[n - 1]; }
    // Every standings column of every team.
    std::vector<CQBTeam> Standings() {
        std::vector<CQBTeam> teams;
        for (long id : r.teams) teams.push_back(vktest::LoadTeam(Db(), id));
        return teams;
    }
    void ExpectSameStandings(const std::vector<CQBTeam>& before) {
        const auto after = Standings();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(vktest::Changes(before[i], after[i]).empty()) << "team seeded " << i + 1;
    }

    vktest::SeasonRows r;
};

// Game 7 (label G7) of the bracket abbreviated ABW is won by seed 4 and lost
// by seed 5; the slots it feeds, in its own bracket and in the losers side.
TEST_P(PlayoffsTest, AdvancementFillsTheLinkedSlots) {
    const long abw = AddBracket("Ab", "AB", true), abl = abw + 1;
    vktest::PlayoffKeeper k(Db());
    const long g7 = k.Add(abw, "G7", "Semifinals", Seeded(Seed(4), 4), Seeded(Seed(5), 5));
    k.Add(abw, "G8", "Finals", Fed("Winner G7", g7), Seeded(Seed(1), 1));            // top, home_high
    k.Add(abw, "G9", "Finals", Seeded(Seed(6), 6), Fed("Winner G7", g7));            // bottom
    k.Add(abl, "G1", "Round 1", Fed("Loser ABW::G7", -g7), Seeded(Seed(8), 8));      // loser, other side
    CQBGame awayHigh = vktest::BracketGame(abw, "G10", "Finals");
    awayHigh.SetHomeHigh(false);
    awayHigh.SetPlayoffAwayTeamName("Winner G7");
    awayHigh.SetPlayoffTopTeamFrom(g7);
    const long g10 = vktest::AddGame(Db(), awayHigh);

    CQBGames games;
    // An error left by an earlier operation does not make this one fail.
    EXPECT_FALSE(games.UpdateSecondChampionshipGame(0, true));
    EXPECT_EQ(games.GetLastError(), "UpdateSecondChampionshipGame: Invalid qb_bracket_id.");
    ASSERT_TRUE(games.AdvancePlayoffTeam(g7, true, Seed(4), "Team 4", "4", abw)) << games.GetLastError().str();
    ASSERT_TRUE(games.AdvancePlayoffTeam(g7, false, Seed(5), "Team 5", "5", abw)) << games.GetLastError().str();

    // Seed 4 in the top slot of G8 against seed 1: the better seed plays at
    // home, the slots keep their teams.
    const CQBGame g8 = k.Game(abw, "G8");
    EXPECT_EQ(g8.GetHomeTeamID(), Seed(1));
    EXPECT_EQ(g8.GetHomeSeed(), "1");
    EXPECT_EQ(g8.GetAwayTeamID(), Seed(4));
    EXPECT_EQ(g8.GetAwaySeed(), "4");
    EXPECT_FALSE(g8.GetHomeHigh());
    EXPECT_EQ(TopTeam(g8), Seed(4));
    const CQBGame g9 = k.Game(abw, "G9");
    EXPECT_EQ(g9.GetHomeTeamID(), Seed(4));  // 4 is better than 6: exchanged
    EXPECT_EQ(BottomTeam(g9), Seed(4));
    EXPECT_EQ(BottomName(g9), "Team 4");
    const CQBGame l1 = k.Game(abl, "G1");
    EXPECT_EQ(TopTeam(l1), Seed(5));
    EXPECT_EQ(l1.GetHomeSeed(), "5");
    const CQBGame awayTop = vktest::LoadGame(Db(), g10);
    EXPECT_EQ(awayTop.GetAwayTeamID(), Seed(4));
    EXPECT_FALSE(awayTop.GetHomeHigh());  // no seed on the other side: nothing exchanged

    // Putting the place holders back: in the other bracket with the decided
    // game's bracket in front, in the same bracket as they were, whatever
    // the order the games come in.
    ASSERT_TRUE(games.AdvancePlayoffTeam(g7, false, -1, "Loser G7", "", abw));
    ASSERT_TRUE(games.AdvancePlayoffTeam(g7, true, -1, "Winner G7", "", abw));
    const CQBGame l1Back = k.Game(abl, "G1");
    EXPECT_EQ(TopName(l1Back), "Loser ABW::G7");
    EXPECT_EQ(TopTeam(l1Back), -1);
    const CQBGame g8Back = k.Game(abw, "G8");
    EXPECT_EQ(TopName(g8Back), "Winner G7");
    EXPECT_EQ(TopTeam(g8Back), -1);
    EXPECT_EQ(BottomTeam(g8Back), Seed(1));

    // A team whose name looks like a place holder keeps its name in another
    // bracket; only place holders get the bracket in front.
    const long lg = k.Add(abw, "G11", "Semifinals", Seeded(Seed(2), 2), Seeded(Seed(3), 3));
    k.Add(abl, "G2", "Round 1", Fed("Winner ABW::G11", lg), Seeded(Seed(7), 7));
    k.Add(abw, "G12", "Finals", Fed("Winner G11", lg), Seeded(Seed(8), 8));
    ASSERT_TRUE(games.AdvancePlayoffTeam(lg, true, Seed(2), "Winner G11", "2", abw));
    EXPECT_EQ(TopName(k.Game(abl, "G2")), "Winner G11");
    ASSERT_TRUE(games.AdvancePlayoffTeam(lg, true, -1, "Winner G11", "", abw));
    EXPECT_EQ(TopName(k.Game(abl, "G2")), "Winner ABW::G11");
    EXPECT_EQ(TopName(k.Game(abw, "G12")), "Winner G11");

    // The champion goes nowhere.
    const long final = k.Add(abw, "G20", "Championship", Seeded(Seed(1), 1), Seeded(Seed(2), 2));
    EXPECT_TRUE(games.AdvancePlayoffTeam(final, true, Seed(1), "Team 1", "1", abw));
}

TEST_P(PlayoffsTest, ChampionLinksStayInTheSport) {
    const long a = AddBracket("A'B", "A'B", false), other = AddBracket("Shield", "SH", false);
    vktest::PlayoffKeeper k(Db());
    const long final = k.Add(a, "G1", "Championship", Seeded(Seed(1), 1), Seeded(Seed(2), 2));
    k.Add(other, "G1", "Finals", Fed("A'B::Champion", 0), Seeded(Seed(3), 3));  // top, home side
    CQBGame bottom = vktest::BracketGame(other, "G2", "Finals");
    bottom.SetHomeHigh(false);
    bottom.SetPlayoffHomeTeamName("A'B::Champion");  // home is the bottom slot
    const long g2 = vktest::AddGame(Db(), bottom);
    // A bracket of another sport with the same abbreviation and place holder.
    const long sport2 = vktest::InsertRow(Db(), Engine().kind, "qb_sports", {{"sport_name", "'Other'"}});
    const long foreign = AddBracket("A'B", "A'B", false, sport2);
    const long stranger = k.Add(foreign, "G1", "Finals", Fed("A'B::Champion", 0), Seeded(Seed(4), 4));

    CQBGames games;
    games.UpdateChampionLinks("A'B", final);
    EXPECT_EQ(games.GetLastError(), "");
    EXPECT_EQ(k.Game(other, "G1").GetPlayoffTopTeamFrom(), final);
    EXPECT_EQ(vktest::LoadGame(Db(), g2).GetPlayoffBottomTeamFrom(), final);
    EXPECT_EQ(vktest::LoadGame(Db(), stranger).GetPlayoffTopTeamFrom(), 0);

    ASSERT_TRUE(games.AdvancePlayoffTeam(final, true, Seed(1), "Team 1", "1", a));
    EXPECT_EQ(TopTeam(k.Game(other, "G1")), Seed(1));
    EXPECT_EQ(TopTeam(vktest::LoadGame(Db(), stranger)), -1);

    games.UpdateChampionLinks("A'B", 999999);
    EXPECT_NE(games.GetLastError(), "");
}

TEST_P(PlayoffsTest, SecondChampionshipGameAndNextGamePlayed) {
    const long b = AddBracket("Open", "OP", false);
    vktest::PlayoffKeeper k(Db());
    const long first = k.Add(b, "G1", "Championship", Seeded(Seed(1), 1), Seeded(Seed(2), 2));
    const long second = k.Add(b, "G2", "Championship(2)", Fed("Winner G1", first), Fed("Loser G1", -first));
    CQBGames games;
    ASSERT_TRUE(games.UpdateSecondChampionshipGame(b, true));
    CQBGame g = vktest::LoadGame(Db(), second);
    EXPECT_EQ(g.GetResult(), "Removed");
    EXPECT_TRUE(g.GetPlayed());
    EXPECT_FALSE(games.IsNextPlayoffGamePlayed(first));  // a removed game is not played
    ASSERT_TRUE(games.UpdateSecondChampionshipGame(b, false));
    g = vktest::LoadGame(Db(), second);
    EXPECT_EQ(g.GetResult(), "");
    EXPECT_FALSE(g.GetPlayed());

    // A bye game counts only through its own next game; an ordinary played
    // game decides at once, whichever comes first.
    const long g3 = k.Add(b, "G3", "Quarterfinals", Seeded(Seed(3), 3), Seeded(Seed(4), 4));
    CQBGame bye = vktest::BracketGame(b, "G4", "Semifinals");
    bye.SetPlayoffHomeTeamName("Winner G3");
    bye.SetPlayoffTopTeamFrom(g3);
    bye.SetPlayoffAwayTeamName("BYE (Double Elimination)");
    bye.SetPlayed(true);
    bye.SetResult("BYE");
    const long byeID = vktest::AddGame(Db(), bye);
    EXPECT_FALSE(games.IsNextPlayoffGamePlayed(g3));
    CQBGame after = vktest::BracketGame(b, "G5", "Finals");
    after.SetPlayoffTopTeamFrom(byeID);
    after.SetPlayed(true);
    after.SetResult("2-1");
    after.SetHomeScore(2);
    after.SetAwayScore(1);
    const long afterID = vktest::AddGame(Db(), after);
    EXPECT_TRUE(games.IsNextPlayoffGamePlayed(g3));
    Exec("UPDATE " + Q("qb_games") + " SET " + Q("played") + " = 0 WHERE " + Q("id") + " = " + std::to_string(afterID));
    CQBGame loserGame = vktest::BracketGame(b, "G6", "Round 1");
    loserGame.SetPlayoffBottomTeamFrom(-g3);
    loserGame.SetPlayed(true);
    loserGame.SetResult("2-1");
    loserGame.SetHomeScore(2);
    loserGame.SetAwayScore(1);
    vktest::AddGame(Db(), loserGame);
    EXPECT_TRUE(games.IsNextPlayoffGamePlayed(g3));
}

// Seeds 1 to 8, the better seed winning but for an upset in G1: 8 beats 1,
// then 4 (better than 8) plays G5 at home, and seed 2 is the champion.
TEST_P(PlayoffsTest, SingleEliminationPlayedToItsChampionAndTheFinalTakenBack) {
    const long b = AddBracket("Trophy", "TR", false);
    vktest::PlayoffKeeper k(Db());
    k.AddEightSeeds(b, r.teams, "Championship");

    EXPECT_EQ(k.Play(b, "G1", true), Seed(8));
    for (const char* label : {"G2", "G3", "G4"}) k.Play(b, label);
    const CQBGame semi = k.Game(b, "G5");
    EXPECT_EQ(semi.GetHomeTeamID(), Seed(4));
    EXPECT_EQ(semi.GetAwayTeamID(), Seed(8));
    EXPECT_EQ(k.Play(b, "G5"), Seed(4));
    EXPECT_EQ(k.Play(b, "G6"), Seed(2));
    const auto beforeFinal = Standings();
    EXPECT_EQ(k.Play(b, "G7"), Seed(2));
    const CQBTeam champion = vktest::LoadTeam(Db(), Seed(2));
    EXPECT_EQ(champion.GetWins(), 3);
    EXPECT_EQ(vktest::LoadTeam(Db(), Seed(4)).GetLosses(), 1);

    // Taking the final back restores both teams' standings; taking the
    // semifinal back puts its place holder back into the final.
    k.Undo(b, "G7");
    EXPECT_FALSE(k.Game(b, "G7").GetPlayed());
    ExpectSameStandings(beforeFinal);
    k.Undo(b, "G5");
    const CQBGame final = k.Game(b, "G7");
    EXPECT_EQ(TopName(final), "Winner G5");
    EXPECT_EQ(TopTeam(final), -1);
    EXPECT_EQ(BottomTeam(final), Seed(2));
    EXPECT_EQ(final.GetHomeSeed() + final.GetAwaySeed(), "2");
}

// Winners side OPW and losers side OPL; the losers side's champion meets
// the winners side's in G8 through the champion link, wins it, and the
// second championship game G9 decides.
TEST_P(PlayoffsTest, DoubleEliminationPlayedToItsChampionAndTheFinalTakenBack) {
    const long w = AddBracket("Open", "OP", true), l = w + 1;
    {
        CQBBrackets brackets(&Db());
        ASSERT_EQ(brackets.GetBracketAbbreviationByID(l), "OPL");
    }
    vktest::PlayoffKeeper k(Db());
    k.AddDoubleEliminationOfEight(w, l, r.teams);

    for (const char* label : {"G1", "G2", "G3", "G4"}) k.Play(w, label);
    EXPECT_EQ(TopTeam(k.Game(l, "G1")), Seed(8));
    EXPECT_EQ(BottomTeam(k.Game(l, "G1")), Seed(5));
    EXPECT_EQ(k.Play(l, "G1"), Seed(5));
    EXPECT_EQ(k.Play(l, "G2"), Seed(6));
    EXPECT_EQ(k.Play(w, "G5"), Seed(1));
    EXPECT_EQ(k.Play(w, "G6"), Seed(2));
    EXPECT_EQ(k.Play(l, "G3"), Seed(3));
    EXPECT_EQ(k.Play(l, "G4"), Seed(4));
    EXPECT_EQ(k.Play(l, "G5"), Seed(3));
    EXPECT_EQ(k.Play(w, "G7"), Seed(1));
    EXPECT_EQ(k.Play(l, "G6"), Seed(2));
    const CQBGame championship = k.Game(w, "G8");
    EXPECT_EQ(TopTeam(championship), Seed(1));
    EXPECT_EQ(BottomTeam(championship), Seed(2));
    EXPECT_EQ(k.Play(w, "G8", true), Seed(2));  // the losers side's champion wins: G9 is needed
    EXPECT_FALSE(k.Game(w, "G9").GetPlayed());
    const auto beforeFinal = Standings();
    EXPECT_EQ(k.Play(w, "G9"), Seed(1));
    EXPECT_EQ(vktest::LoadTeam(Db(), Seed(1)).GetLosses(), 1);

    // The final taken back: both teams as before it; then the first
    // championship game taken back: G9 gets its place holders again.
    k.Undo(w, "G9");
    ExpectSameStandings(beforeFinal);
    k.Undo(w, "G8");
    const CQBGame second = k.Game(w, "G9");
    EXPECT_EQ(TopName(second), "Winner G8");
    EXPECT_EQ(BottomName(second), "Loser G8");
    EXPECT_EQ(TopTeam(second), -1);
    EXPECT_EQ(BottomTeam(second), -1);
    EXPECT_FALSE(second.GetPlayed());
    EXPECT_EQ(second.GetResult(), "");

    // The winners side's champion winning G8 makes G9 unneeded.
    k.Play(w, "G8");
    const CQBGame removed = k.Game(w, "G9");
    EXPECT_EQ(removed.GetResult(), "Removed");
    EXPECT_TRUE(removed.GetPlayed());
}

VK_INSTANTIATE_DB_TEST(PlayoffsTest);

}  // namespace
