// The score entry's data side: the cell conversions and the result row an
// entry stands for; the filter choices and the games list; and the commands
// on the sample campus, with entries made as the window makes them from the
// grid's texts: a season scored with every kind of result and counted again
// from its games, re-calculated, and deleted back to where it started; a
// playoff game moving its teams on and back; refusals and a failed write
// that leave everything as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/client/core/CampusFixture.h"
#include "tests/common/GameRows.h"
#include "util/Holds.h"
#include "data/QBBrackets.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "client/core/scores/ResultVocabulary.h"
#include "client/core/scores/ScoreEntryLogic.h"
#include "tests/data/StandingsFixture.h"
#include "data/Terms.h"

namespace {

// ------------------------------------------------------------- conversions

TEST(ScoreEntryCells, ScoresRatingsAndSetsPlayedComeFromTheTexts) {
    const struct {
        const char* text;
        int score;
    } scores[] = {{"", -1},    {"7", 7},     {"  12", 12}, {"+3", 3},  {"-3", -3},
                  {" 7x", 7},  {"12abc", 12}, {"3.9", 3},   {"0", 0},   {"99999999999", INT_MAX},
                  // No number: not entered, as an empty cell.
                  {"x7", -1},  {"abc", -1},  {" ", -1},    {"-", -1},  {"+ 3", -1}};
    for (const auto& c : scores) EXPECT_EQ(CScoreEntryLogic::ScoreOfCell(c.text), c.score) << '"' << c.text << '"';

    const struct {
        const char* text;
        const char* result;
        double rating;
    } ratings[] = {
        {"4.5", "2-0", 4.5},  {" 3.25", "Forfeit", 3.25}, {"4", "", 4.0},   {".5", "", 0.5},
        {"-1.5", "", -1.5},   {"4,5", "", 4.0},           {"abc", "", 0.0}, {"inf", "", 0.0},
        {"nan", "", 0.0},     {"1e3", "", 1.0},
        // An empty cell: no rating for a side that forfeited or did not
        // show, else not entered.
        {"", "Forfeit", kQBNoSportsmanship}, {"", "2-0 NS", kQBNoSportsmanship}, {"", "0-0 DF", kQBNoSportsmanship},
        {"", "2-1", -1.0},   {"", "Both Win", -1.0},
    };
    for (const auto& c : ratings)
        EXPECT_DOUBLE_EQ(CScoreEntryLogic::SportsmanshipOfCell(c.text, c.result), c.rating)
            << '"' << c.text << "\" " << c.result;

    const struct {
        const char* result;
        int sets;
        int played;
    } sets[] = {{"2-1", VK_THREE_SETS, 3},        {"3-0", VK_FIVE_SETS, 3},     {"0-0 DF", VK_THREE_SETS, 3},
                {"0-0 DF", VK_FIVE_SETS, 5},      {"2-2 Tie", VK_FIVE_SETS, 4}, {"1-1 Both Win", VK_THREE_SETS, 2},
                {"0-0 Rain Out/Cancelled", VK_FIVE_SETS, 5}, {"3", VK_FIVE_SETS, 3}, {"", VK_THREE_SETS, 3},
                {"<none>", VK_ONE_SET, 1}};
    for (const auto& c : sets) EXPECT_EQ(CScoreEntryLogic::SetsPlayed(c.result, c.sets), c.played) << c.result;
}

// An entry as the window hands it over.
CScoreEntry Entry(const char* result, int model, int sets, const char* winner, const char* loser,
                  const char* winnerScore, const char* loserScore, std::vector<CString> winnerSets = {},
                  std::vector<CString> loserSets = {}, const char* winnerRating = "4.5",
                  const char* loserRating = "3.5") {
    CScoreEntry e;
    e.gameID = 1;
    e.result = result;
    e.scoringModel = model;
    e.sets = sets;
    e.winnerName = winner;
    e.loserName = loser;
    e.winnerScore = winnerScore;
    e.loserScore = loserScore;
    e.winnerSets = std::move(winnerSets);
    e.loserSets = std::move(loserSets);
    e.winnerSportsmanship = winnerRating;
    e.loserSportsmanship = loserRating;
    return e;
}

// The entry of a window that loaded the game with those sides.
CScoreEntry Loaded(CScoreEntry e, const char* home, const char* away) {
    e.loadedHome = home;
    e.loadedAway = away;
    return e;
}

TEST(ScoreEntryBuild, TheColumnsBecomeHomeAndAwayAndRefusalsStopBeforeAnythingIsStored) {
    CQBGame league;
    league.SetHomeTeamID(11);
    league.SetAwayTeamID(22);
    CQBGame playoff = league;
    playoff.SetPlayoff(true);
    playoff.SetQBBracketID(5);
    struct Stored {
        int home, away, sets;
        std::vector<int> homeSets, awaySets;
        double homeRating, awayRating;
        bool homeWon;
    };
    const double none = kQBNoSportsmanship;
    const struct {
        const char* what;
        CScoreEntry entry;
        const CQBGame& game;
        std::optional<Stored> stored;  // none: refused
        const char* text;              // of the refusal
    } cases[] = {
        {"home wins", Entry("<none>", 0, VK_ONE_SET, "Hawks", "Owls", "5", "2"), league,
         Stored{5, 2, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 4.5, 3.5, true}, ""},
        {"away wins", Entry("<none>", 0, VK_ONE_SET, "Owls", "Hawks", "5", "2"), league,
         Stored{2, 5, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 3.5, 4.5, false}, ""},
        {"one set, a double forfeit", Entry("Double Forfeit", 1, VK_ONE_SET, "Hawks", "Owls", "1", "0", {"21"}, {"15"}, "", ""),
         league, Stored{0, 0, 1, {21, 0, 0, 0, 0}, {15, 0, 0, 0, 0}, none, none, true}, ""},
        {"one set, both win", Entry("Both Win", 1, VK_ONE_SET, "Owls", "Hawks", "1", "1", {"21"}, {"19"}), league,
         Stored{1, 1, 1, {19, 0, 0, 0, 0}, {21, 0, 0, 0, 0}, 3.5, 4.5, false}, ""},
        {"one set, whatever the score row holds", Entry("<none>", 1, VK_ONE_SET, "Hawks", "Owls", "0", "3", {"21"}, {"15"}),
         league, Stored{1, 0, 1, {21, 0, 0, 0, 0}, {15, 0, 0, 0, 0}, 4.5, 3.5, true}, ""},
        {"3-0 of five sets zeroes sets 4 and 5",
         Entry("3-0", 1, VK_FIVE_SETS, "Owls", "Hawks", "3", "0", {"25", "25", "25", "9", "9"}, {"20", "20", "20", "7", "7"}),
         league, Stored{0, 3, 3, {20, 20, 20, 0, 0}, {25, 25, 25, 0, 0}, 3.5, 4.5, false}, ""},
        {"0-0 DF of five sets", Entry("0-0 DF", 1, VK_FIVE_SETS, "Hawks", "Owls", "0", "0", {"0", "0", "0", "0", "0"},
                                      {"0", "0", "0", "0", "0"}, "", ""),
         league, Stored{0, 0, 5, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, none, none, true}, ""},
        {"2-2 Tie: four sets, rows 5 and 6 read", Entry("2-2 Tie", 1, VK_FIVE_SETS, "Hawks", "Owls", "2", "2",
                                                        {"25", "25", "10", "12", "0"}, {"10", "12", "25", "25", "0"}),
         league, Stored{2, 2, 4, {25, 25, 10, 12, 0}, {10, 12, 25, 25, 0}, 4.5, 3.5, true}, ""},
        {"an empty rating: none for a forfeit, not entered otherwise",
         Entry("Forfeit", 0, VK_ONE_SET, "Hawks", "Owls", "1", "0", {}, {}, "4", ""), league,
         Stored{1, 0, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 4.0, none, true}, ""},
        {"an empty rating of a plain result", Entry("<none>", 0, VK_ONE_SET, "Hawks", "Owls", "3", "1", {}, {}, "", "4"),
         league, Stored{3, 1, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, -1.0, 4.0, true}, ""},
        {"a league tie", Entry("<none>", 0, VK_ONE_SET, "Owls", "Hawks", "2", "2"), league,
         Stored{2, 2, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 3.5, 4.5, false}, ""},
        {"a playoff double forfeit may be level", Entry("0-0 DF", 1, VK_THREE_SETS, "Hawks", "Owls", "0", "0",
                                                         {"0", "0", "0"}, {"0", "0", "0"}, "", ""),
         playoff, Stored{0, 0, 3, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, none, none, true}, ""},
        {"loser above winner", Entry("<none>", 0, VK_ONE_SET, "Hawks", "Owls", "2", "3"), league, std::nullopt,
         "Winning score must be greater than losing score."},
        {"a playoff tie", Entry("<none>", 0, VK_ONE_SET, "Hawks", "Owls", "3", "3"), playoff, std::nullopt,
         "A playoff game can't end in a tie."},
        {"letters for the winner's score: not entered, whatever the loser's",
         Entry("<none>", 0, VK_ONE_SET, "Hawks", "Owls", "abc", "0"),
         league, Stored{-1, 0, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 4.5, 3.5, true}, ""},
        {"a negative score: refused as such, not as a score left out",
         Entry("<none>", 0, VK_ONE_SET, "Hawks", "Owls", "7", "-5"), league, std::nullopt, "A score cannot be negative."},
        {"a negative score of a set", Entry("2-1", 1, VK_THREE_SETS, "Hawks", "Owls", "2", "1", {"25", "-5", "15"},
                                            {"20", "25", "10"}),
         league, std::nullopt, "A score cannot be negative."},
        {"a negative score of the one set", Entry("<none>", 1, VK_ONE_SET, "Hawks", "Owls", "1", "0", {"21"}, {" -3"}),
         league, std::nullopt, "A score cannot be negative."},
        {"minus nought is nought", Entry("<none>", 0, VK_ONE_SET, "Hawks", "Owls", "3", "-0"), league,
         Stored{3, 0, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 4.5, 3.5, true}, ""},
        {"a team that is not the game's", Entry("<none>", 0, VK_ONE_SET, "Hawks", "Eagles", "3", "1"), league,
         std::nullopt, "Choose the game's two teams in the Winner and Loser columns."},
        {"one team in both columns", Entry("<none>", 0, VK_ONE_SET, "Hawks", "Hawks", "3", "1"), league, std::nullopt,
         "Choose the game's two teams in the Winner and Loser columns."},
        // The game now holds other teams than the window loaded: the
        // database's refusal, whatever the columns name.
        {"a team another user put into the game", Loaded(Entry("<none>", 0, VK_ONE_SET, "Hawks", "Eagles", "3", "1"),
                                                         "Hawks", "Eagles"),
         league, std::nullopt, CQBGames::kChangedByAnotherUserText},
        {"the sides as loaded, in either order",
         Loaded(Entry("<none>", 0, VK_ONE_SET, "Owls", "Hawks", "5", "2"), "Owls", "Hawks"), league,
         Stored{2, 5, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 3.5, 4.5, false}, ""},
        {"the loaded sides, but a column not the game's",
         Loaded(Entry("<none>", 0, VK_ONE_SET, "Hawks", "Eagles", "3", "1"), "Hawks", "Owls"), league, std::nullopt,
         "Choose the game's two teams in the Winner and Loser columns."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CQBGameScore score;
        CScoreFailure failure;
        const VkScoreMode mode = c.game.GetPlayoff() ? VkScoreMode::Bracket : VkScoreMode::League;
        const bool built = CScoreEntryLogic::BuildScore(c.entry, mode, c.game, "Hawks", "Owls", score, failure);
        ASSERT_EQ(built, c.stored.has_value()) << failure.title << " " << failure.text;
        if (!built) {
            EXPECT_EQ(failure.text, c.text);
            EXPECT_TRUE(failure.atEntryGrid);
            EXPECT_EQ(failure.fromDatabase, failure.text == CQBGames::kChangedByAnotherUserText);
            continue;
        }
        const Stored& s = *c.stored;
        EXPECT_EQ(score.result, c.entry.result);
        EXPECT_EQ(score.homeScore, s.home);
        EXPECT_EQ(score.awayScore, s.away);
        EXPECT_EQ(score.numberOfSets, s.sets);
        EXPECT_EQ(std::vector<int>(score.homeSets, score.homeSets + 5), s.homeSets);
        EXPECT_EQ(std::vector<int>(score.awaySets, score.awaySets + 5), s.awaySets);
        EXPECT_DOUBLE_EQ(score.homeSportsmanship, s.homeRating);
        EXPECT_DOUBLE_EQ(score.awaySportsmanship, s.awayRating);
        EXPECT_EQ(score.homeWon, s.homeWon);
    }
}

// ------------------------------------------------- entries from the window

// What the window's grid holds for a result: the score row as the result
// fills it (scoring model 1) or as typed, set rows opened or locked at "0"
// by the sets the result names, ratings locked at "0" for a no-show or a
// rain-out, a forfeiting side left unrated.
struct ResultKind {
    const char* result;
    int sets;
    int winner = 0, loser = 0;  // the typed score row of the one-score layout
};

CScoreEntry WindowEntry(long lGameID, const CString& winner, const CString& loser, int model, bool bSportsmanship,
                        const ResultKind& kind) {
    const CString result = kind.result;
    const bool rainOut = result.Find("Rain Out") >= 0, both = result.Find("Both Win") >= 0;
    const bool doubled = result.Find("D") >= 0;
    CScoreEntry e;
    e.gameID = lGameID;
    e.result = result;
    e.scoringModel = model;
    e.sets = model == 0 ? VK_ONE_SET : kind.sets;
    e.winnerName = winner;
    e.loserName = loser;
    if (model == 0) {
        e.winnerScore = CString::Sprintf("%d", kind.winner);
        e.loserScore = CString::Sprintf("%d", kind.loser);
    } else if (kind.sets == VK_ONE_SET) {
        e.winnerScore = doubled || rainOut ? "0" : "1";
        e.loserScore = both ? "1" : "0";
        e.winnerSets = {rainOut || doubled ? "0" : "21"};
        e.loserSets = {rainOut || doubled ? "0" : both ? "19" : "15"};
    } else {
        const int won = result[0] - '0', lost = result[2] - '0';
        e.winnerScore = CString(result[0]);
        e.loserScore = CString(result[2]);
        for (int k = 1; k <= (kind.sets == VK_FIVE_SETS ? 5 : 3); ++k) {
            const bool open = k <= won + lost, winnersSet = k <= won;
            e.winnerSets.push_back(!open ? "0" : winnersSet ? "25" : CString::Sprintf("%d", 10 + k));
            e.loserSets.push_back(!open ? "0" : winnersSet ? CString::Sprintf("%d", 10 + k) : "25");
        }
    }
    if (!bSportsmanship || result.Find("S") >= 0 || rainOut) {
        e.winnerSportsmanship = e.loserSportsmanship = "0";
    } else {
        const bool forfeit = result.Find("F") >= 0;
        e.winnerSportsmanship = forfeit && doubled ? "" : "4.5";
        e.loserSportsmanship = forfeit ? "" : "3.75";
    }
    return e;
}

const ResultKind kOneScoreKinds[] = {
    {"<none>", VK_ONE_SET, 5, 2},        {"<none>", VK_ONE_SET, 3, 3},         {"Forfeit", VK_ONE_SET, 1, 0},
    {"No Show", VK_ONE_SET, 1, 0},       {"Double Forfeit", VK_ONE_SET, 0, 0}, {"Double No Show", VK_ONE_SET, 0, 0},
    {"Rain Out/Cancelled", VK_ONE_SET, 0, 0}, {"Both Win", VK_ONE_SET, 4, 2},
};
const ResultKind kSetKinds[] = {
    {"<none>", VK_ONE_SET},      {"Forfeit", VK_ONE_SET},      {"Both Win", VK_ONE_SET},
    {"Double No Show", VK_ONE_SET}, {"Rain Out/Cancelled", VK_ONE_SET},
    {"2-0", VK_THREE_SETS},      {"2-1", VK_THREE_SETS},       {"2-1 F", VK_THREE_SETS},
    {"2-0 NS", VK_THREE_SETS},   {"0-0 DF", VK_THREE_SETS},    {"1-1 Both Win", VK_THREE_SETS},
    {"1-1 Tie", VK_THREE_SETS},  {"0-0 Rain Out/Cancelled", VK_THREE_SETS},
    {"3-0", VK_FIVE_SETS},       {"3-1", VK_FIVE_SETS},        {"3-2 F", VK_FIVE_SETS},
    {"3-0 NS", VK_FIVE_SETS},    {"0-0 DNS", VK_FIVE_SETS},    {"2-2 Tie", VK_FIVE_SETS},
    {"2-2 Both Win", VK_FIVE_SETS},
};

// ------------------------------------------------------------ the campus

// Every right of the score entry for the logged-in user.
void GrantScoreRights(bool bGranted = true) {
    g_CurrentRights.SetAddLeagueScore(bGranted);
    g_CurrentRights.SetEditLeagueScore(bGranted);
    g_CurrentRights.SetDeleteLeagueScore(bGranted);
    g_CurrentRights.SetAddBracketScore(bGranted);
    g_CurrentRights.SetEditBracketScore(bGranted);
    g_CurrentRights.SetDeleteBracketScore(bGranted);
}

class ScoreEntryTest : public vktest::CampusTest {
protected:
    void SetUp() override {
        CampusTest::SetUp();
        if (!Ready()) return;
        GrantScoreRights();
        CQBSports sports(&Db());
        ASSERT_EQ(sports.Select("id", "", "|s|id|e|"), 2);
        m_lCurrentSport = sports.GetAt(1)->GetID();  // the earlier term's sport is m_lSportID
    }
    // Every row of the tables a score touches, as text.
    std::vector<std::string> Everything() { return RowsOf({"qb_games", "qb_teams", "qb_divisions", "holds"}); }
    std::vector<CQBGame> Games(const CString& filter) {
        CQBGames games(&Db());
        EXPECT_GE(games.Select("", filter, "|s|id|e|"), 0) << games.GetLastError();
        std::vector<CQBGame> rows;
        for (int i = 0; i < games.GetSize(); ++i) rows.push_back(*games.GetAt(i));
        return rows;
    }
    // Every bracket result of the sport taken back through the logic, a
    // game after the games it fed.
    void TakeBackEveryBracketResult(CScoreEntryLogic& logic) {
        CScoreFailure failure;
        const std::vector<CQBGame> played =
            Games("|s|playoff|e| = 1 AND |s|played|e| = 1 AND |s|result|e| <> 'Removed'");
        ASSERT_FALSE(played.empty());
        for (bool progress = true; progress;) {
            progress = false;
            for (const CQBGame& g : played) {
                if (!vktest::LoadGame(Db(), g.GetID()).GetPlayed()) continue;
                if (logic.Delete(g.GetID(), failure)) progress = true;
                else EXPECT_EQ(failure.title, "Can't delete this Playoff Game") << failure.text;
            }
        }
        ASSERT_EQ(Games("|s|playoff|e| = 1 AND |s|played|e| = 1 AND |s|result|e| <> 'Removed'").size(), 0u);
    }
    // A game of the double elimination's first round between two teams,
    // from the games list, with its sides' names.
    void FirstRoundGame(CScoreEntryLogic& logic, CQBGame& game, CString& home, CString& away) {
        CQBBrackets brackets(&Db());
        ASSERT_GT(brackets.GetQBBracketsByQBSportID(m_lSportID, "", "", "|s|double_elimination|e| = 1"), 0);
        const long winnersSide = brackets.GetAt(0)->GetID();
        std::vector<CScoreGameRow> rows;
        CString error;
        ASSERT_TRUE(logic.LoadGames({winnersSide, 0, 0, "", 0, ""}, false, rows, error)) << error;
        bool found = false;
        for (const CScoreGameRow& r : rows) {
            ASSERT_TRUE(logic.LoadGame(r.id, game, home, away, found, error)) << error;
            if (game.GetHomeTeamID() > 0 && game.GetAwayTeamID() > 0) break;
        }
        ASSERT_GT(game.GetHomeTeamID(), 0);
        ASSERT_GT(game.GetAwayTeamID(), 0);
    }
    // The games that a game's winner and loser go on to.
    std::vector<CQBGame> FedBy(long id) {
        return Games(CString::Sprintf(
            "|s|playoff_top_team_from|e| IN (%ld, %ld) OR |s|playoff_bottom_team_from|e| IN (%ld, %ld)", id, -id, id,
            -id));
    }
    // What the slots of those games hold.
    std::vector<std::string> SlotsFedBy(long id) {
        std::vector<std::string> held;
        for (const CQBGame& next : FedBy(id))
            held.push_back(std::to_string(next.GetTopTeamID()) + " " + next.GetTopTeamName(&Db()).str() + " / " +
                           std::to_string(next.GetBottomTeamID()) + " " + next.GetBottomTeamName(&Db()).str() +
                           (next.GetPlayed() ? " played" : ""));
        return held;
    }
    long m_lCurrentSport = -1;
};

std::set<long> IDs(const std::vector<CScoreGameRow>& rows) {
    std::set<long> ids;
    for (const CScoreGameRow& r : rows) ids.insert(r.id);
    return ids;
}

// Each filter of the games list against the games picked from every game of
// the campus by what the filter means. A team in league mode lists its
// league games only, though it played bracket games too.
TEST_P(ScoreEntryTest, TheGamesListFollowsTheFilters) {
    const long sport = m_lSportID;  // played through its brackets
    // A game between two sides that exist only by name, unplayed, without
    // a time of its own.
    CQBBrackets brackets(&Db());
    ASSERT_EQ(brackets.GetQBBracketsByQBSportID(sport, "", "", ""), 3);
    const CQBBracket bracket = *brackets.GetAt(0);
    CQBGame named = vktest::BracketGame(bracket.GetID(), "G99", "Round 3");
    named.SetPlayoffHomeTeamName("North");
    named.SetPlayoffAwayTeamName("South");
    named.SetGameTime(vktest::Day(2026, 5, 4));
    named.SetStartTime(vktest::Clock(18, 0));
    named.SetEndTime(vktest::Clock(18, 0));
    const long namedID = vktest::AddGame(Db(), named);

    // Where each game belongs.
    std::map<long, long> teamDivision, divisionLeague, leagueParent, bracketSport;
    {
        CQBTeams teams(&Db());
        ASSERT_GT(teams.Select("", "", ""), 0);
        for (int i = 0; i < teams.GetSize(); ++i) teamDivision[teams.GetAt(i)->GetID()] = teams.GetAt(i)->GetQBDivisionID();
        CQBDivisions divisions(&Db());
        ASSERT_GT(divisions.Select("", "", ""), 0);
        for (int i = 0; i < divisions.GetSize(); ++i)
            divisionLeague[divisions.GetAt(i)->GetID()] = divisions.GetAt(i)->GetQBLeagueID();
        CQBLeagues leagues(&Db());
        ASSERT_GT(leagues.Select("", "", ""), 0);
        for (int i = 0; i < leagues.GetSize(); ++i) leagueParent[leagues.GetAt(i)->GetID()] = leagues.GetAt(i)->GetParentID();
        CQBBrackets all(&Db());
        ASSERT_GT(all.Select("", "", ""), 0);
        for (int i = 0; i < all.GetSize(); ++i) bracketSport[all.GetAt(i)->GetID()] = all.GetAt(i)->GetQBSportID();
    }
    const std::vector<CQBGame> games = Games("");
    CQBTeams teamsOfSport(&Db());
    ASSERT_GT(teamsOfSport.ListQBTeamsOfSportByName(sport), 0);
    std::set<long> sportTeams;
    for (int i = 0; i < teamsOfSport.GetSize(); ++i) sportTeams.insert(teamsOfSport.GetAt(i)->GetID());
    auto leagueGame = [&](const CQBGame& g) { return !g.GetPlayoff() && sportTeams.count(g.GetHomeTeamID()) > 0; };
    auto playoffGame = [&](const CQBGame& g) {
        return g.GetPlayoff() && bracketSport[g.GetQBBracketID()] == sport && g.GetResult() != "Removed";
    };
    auto has = [](const CQBGame& g, long team) { return g.GetHomeTeamID() == team || g.GetAwayTeamID() == team; };

    // A team that played league and bracket games, an opponent of its
    // league games, its division and the division's league.
    const auto finalGame = std::find_if(games.begin(), games.end(), [&](const CQBGame& g) {
        return playoffGame(g) && g.GetPlayoffRoundName() == "Finals" && g.GetHomeTeamID() > 0;
    });
    ASSERT_NE(finalGame, games.end());
    const long team = finalGame->GetHomeTeamID();
    const auto leagueMatchAt =
        std::find_if(games.begin(), games.end(), [&](const CQBGame& g) { return leagueGame(g) && has(g, team); });
    ASSERT_NE(leagueMatchAt, games.end());
    const CQBGame leagueMatch = *leagueMatchAt;
    const long opponent = leagueMatch.GetHomeTeamID() == team ? leagueMatch.GetAwayTeamID() : leagueMatch.GetHomeTeamID();
    const long division = teamDivision[team], league = divisionLeague[division];
    const long round = finalGame->GetPlayoffRoundID();

    const struct {
        const char* what;
        VkScoreMode mode;
        bool edit;
        CScoreFilter filter;
        std::function<bool(const CQBGame&)> listed;
    } cases[] = {
        {"every league game", VkScoreMode::League, true, {}, [&](const CQBGame& g) { return leagueGame(g) && g.GetPlayed(); }},
        {"the league's", VkScoreMode::League, true, {league, 0, 0, "", 0, ""},
         [&](const CQBGame& g) { return leagueGame(g) && g.GetPlayed() && divisionLeague[teamDivision[g.GetHomeTeamID()]] == league; }},
        {"the division's", VkScoreMode::League, true, {0, division, 0, "", 0, ""},
         [&](const CQBGame& g) {
             return leagueGame(g) && g.GetPlayed() && teamDivision[g.GetHomeTeamID()] == division &&
                    teamDivision[g.GetAwayTeamID()] == division;
         }},
        {"a team's, over the league", VkScoreMode::League, true, {league, 0, team, "", 0, ""},
         [&](const CQBGame& g) { return leagueGame(g) && g.GetPlayed() && has(g, team); }},
        {"two teams' in the division", VkScoreMode::League, true, {0, division, team, "", opponent, ""},
         [&](const CQBGame& g) { return leagueGame(g) && g.GetPlayed() && has(g, team) && has(g, opponent); }},
        {"every bracket game", VkScoreMode::Bracket, true, {}, [&](const CQBGame& g) { return playoffGame(g) && g.GetPlayed(); }},
        {"the bracket's", VkScoreMode::Bracket, true, {bracket.GetID(), 0, 0, "", 0, ""},
         [&](const CQBGame& g) { return playoffGame(g) && g.GetPlayed() && g.GetQBBracketID() == bracket.GetID(); }},
        {"a round's", VkScoreMode::Bracket, true, {0, round, 0, "", 0, ""},
         [&](const CQBGame& g) { return playoffGame(g) && g.GetPlayed() && g.GetPlayoffRoundID() == round; }},
        {"a team's playoff games", VkScoreMode::Bracket, true, {0, 0, team, "", 0, ""},
         [&](const CQBGame& g) { return playoffGame(g) && g.GetPlayed() && has(g, team); }},
        {"unplayed bracket games", VkScoreMode::Bracket, false, {}, [&](const CQBGame& g) { return g.GetID() == namedID; }},
        {"a side known by name only", VkScoreMode::Bracket, false, {0, 0, 0, "", -1, "South"},
         [&](const CQBGame& g) { return g.GetID() == namedID; }},
    };
    // The team played in the brackets: its league list leaves those out.
    ASSERT_TRUE(std::any_of(games.begin(), games.end(), [&](const CQBGame& g) { return playoffGame(g) && has(g, team); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScoreEntryLogic logic(&Db(), c.mode, sport);
        std::vector<CScoreGameRow> rows;
        CString error;
        ASSERT_TRUE(logic.LoadGames(c.filter, c.edit, rows, error)) << error;
        std::set<long> expected;
        for (const CQBGame& g : games)
            if (c.listed(g)) expected.insert(g.GetID());
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(IDs(rows), expected);
    }

    // What a row shows.
    CScoreEntryLogic bracketLogic(&Db(), VkScoreMode::Bracket, sport);
    std::vector<CScoreGameRow> rows;
    CString error;
    ASSERT_TRUE(bracketLogic.LoadGames({}, false, rows, error)) << error;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date, "05/04/2026");
    EXPECT_EQ(rows[0].time, "N/A");
    EXPECT_EQ(rows[0].division, bracket.GetBracketName());
    EXPECT_EQ(rows[0].home, "North");
    EXPECT_EQ(rows[0].away, "South");
    CScoreEntryLogic leagueLogic(&Db(), VkScoreMode::League, sport);
    ASSERT_TRUE(leagueLogic.LoadGames({}, true, rows, error)) << error;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const CScoreGameRow& r) { return r.id == leagueMatch.GetID(); });
    ASSERT_NE(row, rows.end());
    CQBTeams teams(&Db());
    EXPECT_EQ(row->date, leagueMatch.GetGameTime().Format("%m/%d/%Y"));
    EXPECT_EQ(row->time, leagueMatch.GetStartTime().Format("%I:%M %p"));
    EXPECT_EQ(row->division, teams.GetDivisionNameByQBTeamID(leagueMatch.GetHomeTeamID()));
    EXPECT_EQ(row->home, teams.GetTeamNameByID(leagueMatch.GetHomeTeamID()));
    EXPECT_EQ(row->away, teams.GetTeamNameByID(leagueMatch.GetAwayTeamID()));
}

// The choices of the four filters, each list with the ids of its entries.
TEST_P(ScoreEntryTest, TheFilterChoicesListTheSportsLeaguesDivisionsRoundsAndTeams) {
    CString error;
    std::vector<CIdEntry> choices;
    CScoreEntryLogic league(&Db(), VkScoreMode::League, m_lCurrentSport);
    // Each top league followed by its sub-leagues.
    ASSERT_TRUE(league.LoadLeagueChoices(choices, error)) << error;
    CQBLeagues leagues(&Db());
    ASSERT_EQ(static_cast<int>(choices.size()), leagues.ListQBLeaguesOfSport(m_lCurrentSport));
    CString top;
    long withSub = 0;
    for (const CIdEntry& c : choices) {
        ASSERT_EQ(leagues.GetQBLeagueByID(c.id, "", ""), 1);
        const CQBLeague& row = *leagues.GetAt(0);
        if (row.GetParentID() == 0) {
            top = row.GetLeagueName();
            EXPECT_EQ(c.text, top);
        } else {
            EXPECT_EQ(c.text, top + " :: " + row.GetLeagueName());
            withSub = row.GetParentID();
        }
    }
    ASSERT_GT(withSub, 0);
    // Divisions: the scheduled ones of the sport, of a league with its
    // sub-leagues; teams of a division, a league, the sport.
    CQBDivisions divisions(&Db());
    ASSERT_TRUE(league.LoadDivisionChoices(0, choices, error)) << error;
    EXPECT_EQ(static_cast<int>(choices.size()), divisions.ListQBDivisionsOfSport(m_lCurrentSport, true));
    ASSERT_TRUE(league.LoadDivisionChoices(withSub, choices, error)) << error;
    EXPECT_EQ(static_cast<int>(choices.size()), divisions.ListQBDivisionsOfLeague(withSub, std::nullopt, "", true, true));
    ASSERT_FALSE(choices.empty());
    const long division = choices[0].id;
    EXPECT_EQ(choices[0].text, divisions.GetDivisionNameByID(division));
    CQBTeams teams(&Db());
    const struct {
        long league, division;
        int count;
    } teamLists[] = {{0, division, teams.ListQBTeamsOfDivisionByName(division, "id")},
                     {withSub, 0, teams.ListQBTeamsOfLeagueByName(withSub)},
                     {0, 0, teams.ListQBTeamsOfSportByName(m_lCurrentSport)}};
    for (const auto& t : teamLists) {
        ASSERT_TRUE(league.LoadTeamChoices(t.league, t.division, choices, error)) << error;
        EXPECT_EQ(static_cast<int>(choices.size()), t.count) << t.league << " " << t.division;
        for (const CIdEntry& c : choices) EXPECT_EQ(c.text, teams.GetTeamNameByID(c.id));
    }

    // Brackets: the sport's brackets, its rounds by name, the names that
    // stand in its games, of a round in every bracket of the sport only.
    CScoreEntryLogic bracket(&Db(), VkScoreMode::Bracket, m_lSportID);
    ASSERT_TRUE(bracket.LoadLeagueChoices(choices, error)) << error;
    EXPECT_EQ(choices.size(), 3u);
    ASSERT_TRUE(bracket.LoadDivisionChoices(0, choices, error)) << error;
    ASSERT_FALSE(choices.empty());
    for (const CIdEntry& c : choices) EXPECT_EQ(c.text, CQBGame::PlayoffRoundName(c.id));
    const auto finalsAt = std::find_if(choices.begin(), choices.end(), [](const CIdEntry& c) { return c.text == "Finals"; });
    ASSERT_NE(finalsAt, choices.end());
    const long finals = finalsAt->id;
    ASSERT_TRUE(bracket.LoadTeamChoices(0, finals, choices, error)) << error;
    const std::vector<CIdEntry> finalists = choices;
    ASSERT_FALSE(finalists.empty());
    ASSERT_TRUE(bracket.LoadTeamChoices(0, 0, choices, error)) << error;
    for (const CIdEntry& f : finalists) EXPECT_NE(std::find(choices.begin(), choices.end(), f), choices.end()) << f.text;
    EXPECT_LT(finalists.size(), choices.size());
    // Another sport's bracket with a final of its own stays out.
    CQBBracket other;
    other.SetQBSportID(m_lCurrentSport);
    other.SetBracketName("Other Cup");
    other.SetBracketAbbreviation("OC");
    other.SetNumberOfTeams(2);
    CQBBrackets brackets(&Db());
    CQBGame strangers = vktest::BracketGame(brackets.Add(&other), "G1", "Finals");
    strangers.SetPlayoffHomeTeamName("Strangers");
    strangers.SetPlayoffAwayTeamName("Visitors");
    vktest::AddGame(Db(), strangers);
    ASSERT_TRUE(bracket.LoadTeamChoices(0, finals, choices, error)) << error;
    EXPECT_EQ(choices, finalists);
}

// Refused commands: without the right, without a game, with a result that
// cannot be stored, for a game gone, an edit over another user's delete or
// edit; each leaves every row as it was.
TEST_P(ScoreEntryTest, RefusedCommandsChangeNothing) {
    const std::vector<CQBGame> open = Games(CString::Sprintf("|s|played|e| = 0 AND |s|playoff|e| = 0"));
    ASSERT_FALSE(open.empty());
    const std::vector<CQBGame> playoffs = Games("|s|playoff|e| = 1 AND |s|played|e| = 1 AND |s|result|e| <> 'Removed'");
    ASSERT_FALSE(playoffs.empty());
    CScoreEntryLogic league(&Db(), VkScoreMode::League, m_lCurrentSport);
    CScoreEntryLogic bracket(&Db(), VkScoreMode::Bracket, m_lSportID);
    CQBGame game;
    CString home, away, error;
    bool found = false;
    ASSERT_TRUE(league.LoadGame(open[0].GetID(), game, home, away, found, error)) << error;
    ASSERT_TRUE(found);
    const CScoreEntry entry = WindowEntry(game.GetID(), home, away, 1, true, {"2-0", VK_THREE_SETS});
    // A game that fed the next one, which is played.
    const auto feeding = std::find_if(playoffs.begin(), playoffs.end(), [&](const CQBGame& g) {
        return std::any_of(playoffs.begin(), playoffs.end(), [&](const CQBGame& next) {
            return std::labs(next.GetPlayoffTopTeamFrom()) == g.GetID() ||
                   std::labs(next.GetPlayoffBottomTeamFrom()) == g.GetID();
        });
    });
    ASSERT_NE(feeding, playoffs.end());
    const CQBGame first = *feeding;
    ASSERT_TRUE(bracket.LoadGame(first.GetID(), game, home, away, found, error)) << error;
    const bool homeWon = first.GetHomeScore() > first.GetAwayScore();
    const CScoreEntry playoffEdit = WindowEntry(first.GetID(), homeWon ? home : away, homeWon ? away : home, 0, true,
                                                {"<none>", VK_ONE_SET, 9, 1});
    CScoreEntry tie = playoffEdit;
    tie.loserScore = tie.winnerScore;
    // Letters typed for a score: no score entered, in either column.
    CScoreEntry winnerLetters =
        WindowEntry(open[0].GetID(), entry.winnerName, entry.loserName, 0, true, {"<none>", VK_ONE_SET, 0, 0});
    winnerLetters.winnerScore = "abc";
    CScoreEntry loserLetters = winnerLetters;
    loserLetters.winnerScore = "3";
    loserLetters.loserScore = "x1";
    CScoreEntry gone = entry;
    gone.gameID = 999999;
    CScoreEntry none = entry;
    none.gameID = 0;
    // Edits of games loaded as the window loads them, whose scores another
    // user then deleted or changed: two league games and the last game of
    // a bracket.
    auto loadedForEdit = [&](CScoreEntryLogic& logic, const CQBGame& g) {
        CQBGame loaded;
        CString h, a, e;
        bool f = false;
        EXPECT_TRUE(logic.LoadGame(g.GetID(), loaded, h, a, f, e) && f) << e;
        CScoreEntry edit = Loaded(WindowEntry(g.GetID(), h, a, 0, true, {"<none>", VK_ONE_SET, 9, 1}), h, a);
        edit.loadedResult = CQBGameResult::Of(loaded);
        return edit;
    };
    const std::vector<CQBGame> played =
        Games("|s|played|e| = 1 AND |s|playoff|e| = 0 AND |s|result|e| NOT LIKE '%Rain Out%'");
    ASSERT_GE(played.size(), 2u);
    // Not a game first feeds: its score goes below, and first's next game
    // stays played for the rows that need it.
    const auto last = std::find_if(playoffs.begin(), playoffs.end(), [&](const CQBGame& g) {
        return std::labs(g.GetPlayoffTopTeamFrom()) != first.GetID() &&
               std::labs(g.GetPlayoffBottomTeamFrom()) != first.GetID() &&
               !CQBGames(&Db()).IsNextPlayoffGamePlayed(g.GetID());
    });
    ASSERT_NE(last, playoffs.end());
    const CScoreEntry deletedEdit = loadedForEdit(league, played[0]);
    const CScoreEntry changedEdit = loadedForEdit(league, played[1]);
    const CScoreEntry bracketDeletedEdit = loadedForEdit(bracket, *last);
    {
        CQBScoreOperations other(&Db());
        for (const long id : {played[0].GetID(), last->GetID()})
            ASSERT_TRUE(other.DeleteResult(id)) << other.GetErrorTitle() << other.GetLastError();
        CQBGameScore changed = CQBGameScore::Of(played[1]);
        changed.homeScore += 5;
        changed.homeWon = true;
        ASSERT_TRUE(other.SaveEditedResult(played[1].GetID(), changed)) << other.GetLastError();
    }

    CScoreSaveOutcome outcome;
    const struct {
        const char* what;
        std::function<bool(CScoreFailure&)> run;
        const char* title;
        const char* text;  // its beginning
        bool withoutRights;
        bool fromDatabase = false;  // shown in a message box, not a balloon
        bool stale = false;         // the games list is read again
    } cases[] = {
        {"a new score without the right", [&](CScoreFailure& f) { return league.Save(entry, false, outcome, f); },
         "Access denied.", "You do not have the right to add league scores.", true},
        {"an edit without the right", [&](CScoreFailure& f) { return bracket.Save(playoffEdit, true, outcome, f); },
         "Access denied.", "You do not have the right to edit bracket scores.", true},
        {"a delete without the right", [&](CScoreFailure& f) { return bracket.Delete(first.GetID(), f); },
         "Access denied.", "You do not have the right to delete bracket scores.", true},
        {"Re-Calculate without the right", [&](CScoreFailure& f) { return league.Recalculate(1, f); }, "Access denied.",
         "You do not have the right to edit league scores.", true},
        {"no game selected", [&](CScoreFailure& f) { return league.Save(none, false, outcome, f); }, "No game selected.",
         "Select the game", false},
        {"a game gone", [&](CScoreFailure& f) { return league.Save(gone, false, outcome, f); }, "Error!",
         "Game no lnger exists.\n\nPossible cause(s):\n\tGame deleted by another user.", false, true, true},
        {"an edit of a score another user deleted",
         [&](CScoreFailure& f) { return league.Save(deletedEdit, true, outcome, f); }, "Error!",
         "The score was deleted by another user.", false, true, true},
        {"an edit of a score another user changed",
         [&](CScoreFailure& f) { return league.Save(changedEdit, true, outcome, f); }, "Error!",
         "This record was changed by another user.", false, true, true},
        {"a bracket edit of a score another user deleted",
         [&](CScoreFailure& f) { return bracket.Save(bracketDeletedEdit, true, outcome, f); }, "Error!",
         "The score was deleted by another user.", false, true, true},
        {"a playoff tie", [&](CScoreFailure& f) { return bracket.Save(tie, true, outcome, f); }, "Invalid score.",
         "A playoff game can't end in a tie.", false},
        {"letters for the winner's score", [&](CScoreFailure& f) { return league.Save(winnerLetters, false, outcome, f); },
         "Entry Error:", "Enter score.", false},
        {"letters for the loser's score", [&](CScoreFailure& f) { return league.Save(loserLetters, false, outcome, f); },
         "Entry Error:", "Enter score.", false},
        {"an edit after the next game was played", [&](CScoreFailure& f) { return bracket.Save(playoffEdit, true, outcome, f); },
         "Can't edit this Playoff Game", "The next game's score has already been entered.", false},
        {"a delete after the next game was played", [&](CScoreFailure& f) { return bracket.Delete(first.GetID(), f); },
         "Can't delete this Playoff Game", "The next game's score has already been entered.", false},
        {"deleting a score of a game without one", [&](CScoreFailure& f) { return league.Delete(open[0].GetID(), f); },
         "Failed to delete game:\r\n", "The game has no score to delete.", false},
        {"Re-Calculate without a division", [&](CScoreFailure& f) { return league.Recalculate(0, f); },
         "Error reseting teams:", "ResetQBTeamStatsForQBDivisionID", false, true},
    };
    const auto before = Everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GrantScoreRights(!c.withoutRights);
        CScoreFailure failure;
        EXPECT_FALSE(c.run(failure));
        EXPECT_EQ(failure.title, c.title);
        EXPECT_EQ(failure.text.Find(c.text), 0) << failure.text;
        EXPECT_EQ(failure.fromDatabase, c.fromDatabase);
        EXPECT_EQ(failure.stale, c.stale);
        EXPECT_EQ(Everything(), before);
    }
    GrantScoreRights();
    // Where the window shows them: at the entry grid, or at the games list.
    CScoreFailure failure;
    EXPECT_FALSE(league.Delete(open[0].GetID(), failure));
    EXPECT_FALSE(failure.atEntryGrid);
    EXPECT_FALSE(league.Recalculate(0, failure));
    EXPECT_FALSE(failure.atEntryGrid);
    EXPECT_FALSE(bracket.Save(tie, true, outcome, failure));
    EXPECT_TRUE(failure.atEntryGrid);
    // A game gone is not found, which is no failure of the read.
    EXPECT_TRUE(league.LoadGame(999999, game, home, away, found, error)) << error;
    EXPECT_FALSE(found);
}

// The sport's settings the entry follows, read on a connection of the
// logic's own when none is given; a sport that is gone reads as none.
TEST_P(ScoreEntryTest, TheSportsSettingsAreReadForTheEntry) {
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("scoring_model") + " = 2, " + Q("sportsmanship") + " = 1, " +
         Q("participants") + " = 0 WHERE " + Q("id") + " = " + std::to_string(m_lCurrentSport));
    CScoreSport sport;
    ASSERT_TRUE(CScoreEntryLogic(nullptr, VkScoreMode::League, m_lCurrentSport).LoadSport(sport));
    EXPECT_EQ(sport.scoringModel, 2);
    EXPECT_TRUE(sport.sportsmanship);
    EXPECT_FALSE(sport.participants);
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("participants") + " = 1 WHERE " + Q("id") + " = " +
         std::to_string(m_lCurrentSport));
    ASSERT_TRUE(CScoreEntryLogic(&Db(), VkScoreMode::Bracket, m_lCurrentSport).LoadSport(sport));
    EXPECT_TRUE(sport.participants);
    EXPECT_FALSE(CScoreEntryLogic(&Db(), VkScoreMode::League, 999999).LoadSport(sport));
}

// A write of one team refused by the database: the save, the edit and the
// delete each leave the game, both teams and the holds as they were.
TEST_P(ScoreEntryTest, AFailedWriteOfOneTeamLeavesTheGameTheTeamsAndTheHoldsAsTheyWere) {
    const std::vector<CQBGame> open = Games("|s|played|e| = 0 AND |s|playoff|e| = 0");
    ASSERT_FALSE(open.empty());
    const CQBGame& game = open[0];
    CScoreEntryLogic logic(&Db(), VkScoreMode::League, m_lCurrentSport);
    CQBGame row;
    CString home, away, error;
    bool found = false;
    ASSERT_TRUE(logic.LoadGame(game.GetID(), row, home, away, found, error) && found) << error;
    // Holds in force on both rosters, to be counted down by a new result.
    for (long team : {game.GetHomeTeamID(), game.GetAwayTeamID()}) {
        CQBRosters rosters(&Db());
        ASSERT_GT(rosters.GetQBRostersByQBTeamID(team, "participant_id", ""), 0);
        CHold hold;
        hold.SetActive(true);
        hold.SetParticipantID(rosters.GetAt(0)->GetParticipantID());
        hold.SetDuration(VK_HOLD_COUNT);
        hold.SetTotalCount(3);
        hold.SetCountLeft(3);
        hold.SetAddedBy("Q");
        CHolds holds(&Db());
        ASSERT_GT(holds.Add(&hold), 0) << holds.GetLastError();
    }
    // The away side wins: its team is written after the loser's.
    const CScoreEntry first = WindowEntry(game.GetID(), away, home, 1, true, {"2-1", VK_THREE_SETS});
    const CScoreEntry second = WindowEntry(game.GetID(), home, away, 1, true, {"2-0", VK_THREE_SETS});
    const std::string winner = "OLD." + Q("id") + " = " + std::to_string(game.GetAwayTeamID());
    const struct {
        const char* what;
        bool scoredBefore;
        std::function<bool(CScoreFailure&)> run;
        const char* title;
    } cases[] = {
        {"a new score", false,
         [&](CScoreFailure& f) {
             CScoreSaveOutcome o;
             return logic.Save(first, false, o, f);
         },
         "Error Updating Winning Team's Game Stats:"},
        {"an edited score", true,
         [&](CScoreFailure& f) {
             CScoreSaveOutcome o;
             return logic.Save(second, true, o, f);
         },
         "Error Removing Game Info:"},
        {"a deleted score", true, [&](CScoreFailure& f) { return logic.Delete(game.GetID(), f); },
         "Failed to delete game:\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScoreFailure failure;
        CScoreSaveOutcome outcome;
        if (c.scoredBefore) {
            ASSERT_TRUE(logic.Save(first, false, outcome, failure)) << failure.title << failure.text;
        }
        const auto before = Everything();
        RefuseInDatabase("qb_teams", "UPDATE", winner);
        EXPECT_FALSE(c.run(failure));
        DropRefusals();
        EXPECT_EQ(failure.title, c.title);
        EXPECT_NE(failure.text.Find("refused by test"), -1) << failure.text;
        EXPECT_EQ(Everything(), before);
        if (c.scoredBefore) {
            ASSERT_TRUE(logic.Delete(game.GetID(), failure)) << failure.title << failure.text;
        }
    }
}

// A first-round playoff game scored through the logic puts its winner and
// its loser into the slots its links feed; deleting the score puts the
// place holders back.
TEST_P(ScoreEntryTest, APlayoffGameMovesItsTeamsOnAndDeletingTakesThemBack) {
    CScoreEntryLogic logic(&Db(), VkScoreMode::Bracket, m_lSportID);
    CScoreFailure failure;
    TakeBackEveryBracketResult(logic);
    CQBGame game;
    CString home, away;
    FirstRoundGame(logic, game, home, away);
    const long id = game.GetID();
    auto fed = [&] { return FedBy(id); };
    auto slotsHeld = [&] { return SlotsFedBy(id); };
    ASSERT_EQ(fed().size(), 2u);
    const std::vector<std::string> placeHolders = slotsHeld();

    // The away side wins.
    const CScoreEntry entry = WindowEntry(id, away, home, 0, true, {"<none>", VK_ONE_SET, 4, 1});
    CScoreSaveOutcome outcome;
    ASSERT_TRUE(logic.Save(entry, false, outcome, failure)) << failure.title << failure.text;
    const CQBGame saved = vktest::LoadGame(Db(), id);
    EXPECT_EQ(saved.GetAwayScore(), 4);
    EXPECT_EQ(saved.GetHomeScore(), 1);
    ASSERT_EQ(outcome.sheets.size(), 2u);
    EXPECT_EQ(outcome.sheets[0].teamID, game.GetAwayTeamID());
    EXPECT_EQ(outcome.sheets[0].team, away);
    EXPECT_EQ(outcome.sheets[1].teamID, game.GetHomeTeamID());
    // Each sheet names the game's round and bracket, under the window's
    // "Round:" and "Bracket:" (not the team's division and league).
    CQBBrackets brackets(&Db());
    ASSERT_EQ(brackets.GetQBBracketByID(game.GetQBBracketID(), "", ""), 1);
    EXPECT_FALSE(game.GetPlayoffRoundName().IsEmpty());
    for (const CScoreSheetTeam& sheet : outcome.sheets) {
        EXPECT_EQ(sheet.division, game.GetPlayoffRoundName());
        EXPECT_EQ(sheet.league, brackets.GetAt(0)->GetBracketName());
    }
    int slots = 0;
    for (const CQBGame& next : fed()) {
        for (const bool top : {true, false}) {
            const long link = top ? next.GetPlayoffTopTeamFrom() : next.GetPlayoffBottomTeamFrom();
            if (std::labs(link) != id) continue;
            ++slots;
            const long expected = link > 0 ? game.GetAwayTeamID() : game.GetHomeTeamID();
            EXPECT_EQ(top ? next.GetTopTeamID() : next.GetBottomTeamID(), expected) << next.GetMatchUp() << " " << link;
        }
    }
    EXPECT_EQ(slots, 2);

    ASSERT_TRUE(logic.Delete(id, failure)) << failure.title << failure.text;
    EXPECT_FALSE(vktest::LoadGame(Db(), id).GetPlayed());
    EXPECT_EQ(slotsHeld(), placeHolders);
}

// A double forfeit entered through the score entry in the campus's double
// elimination: neither team goes on, the two games it fed hold its bye and
// are played by themselves, and neither takes a score or a delete; deleting
// the forfeit puts back the place holders.
TEST_P(ScoreEntryTest, APlayoffDoubleForfeitLeavesItsByeInTheGamesItFed) {
    CScoreEntryLogic logic(&Db(), VkScoreMode::Bracket, m_lSportID);
    TakeBackEveryBracketResult(logic);
    CQBGame game;
    CString home, away;
    FirstRoundGame(logic, game, home, away);
    const long id = game.GetID();
    const std::vector<std::string> placeHolders = SlotsFedBy(id);
    ASSERT_EQ(placeHolders.size(), 2u);
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportByID(m_lSportID, "", ""), 1);
    const CQBSport sport = *sports.GetAt(0);
    const bool sets = sport.GetScoringModel() == VK_SCORING_SETS;
    const ResultKind doubleForfeit =
        sets ? ResultKind{"0-0 DF", VK_THREE_SETS} : ResultKind{"Double Forfeit", VK_ONE_SET};
    const ResultKind forfeit = sets ? ResultKind{"2-0 F", VK_THREE_SETS} : ResultKind{"Forfeit", VK_ONE_SET, 1, 0};
    CScoreSaveOutcome outcome;
    CScoreFailure failure;
    const CScoreEntry entry =
        WindowEntry(id, home, away, sport.GetScoringModel(), sport.GetSportsmanship(), doubleForfeit);
    ASSERT_TRUE(logic.Save(entry, false, outcome, failure)) << failure.title << failure.text;

    for (const CQBGame& next : FedBy(id)) {
        SCOPED_TRACE(next.GetMatchUp().str());
        EXPECT_TRUE(next.GetPlayed());
        EXPECT_TRUE(next.IsDoubleBye());
        for (long team : {game.GetHomeTeamID(), game.GetAwayTeamID()}) {
            EXPECT_NE(next.GetHomeTeamID(), team);
            EXPECT_NE(next.GetAwayTeamID(), team);
        }
        CQBGame bye;
        CString byeHome, byeAway, error;
        bool found = false;
        ASSERT_TRUE(logic.LoadGame(next.GetID(), bye, byeHome, byeAway, found, error) && found) << error;
        const auto before = Everything();
        const CScoreEntry onBye =
            WindowEntry(next.GetID(), byeHome, byeAway, sport.GetScoringModel(), sport.GetSportsmanship(), forfeit);
        EXPECT_FALSE(logic.Save(onBye, true, outcome, failure));
        EXPECT_EQ(failure.title, "Score entry not allowed.");
        EXPECT_EQ(failure.text.Find("This game is a result of a Double Forfiet/No Show"), 0) << failure.text;
        EXPECT_FALSE(logic.Delete(next.GetID(), failure));
        EXPECT_EQ(failure.title, "Score entry not allowed.");
        EXPECT_EQ(Everything(), before);
    }

    ASSERT_TRUE(logic.Delete(id, failure)) << failure.title << failure.text;
    EXPECT_EQ(SlotsFedBy(id), placeHolders);
}

// ---------------------------------------------------- a season on the small campus

class ScoreEntrySeasonTest : public vktest::TableTest {
protected:
    void SetUp() override {
        ResetClientState();
        TableTest::SetUp();
        if (!Ready()) return;
        CPasswordHash::SetIterations(1000);
        VkSampleOptions options;
        options.size = VkSampleSize::Small;
        options.seed = 5;
        options.today = COleDateTime(2027, 3, 10, 0, 0, 0);
        VkSampleReport report;
        CString error;
        ASSERT_TRUE(VkBuildSampleCampus(Db(), Kind(), options, report, error)) << error;
        GrantScoreRights();
    }
    void TearDown() override {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        TableTest::TearDown();
        ResetClientState();
    }
};

std::map<long, CQBTeam> AllTeams(CDatabase& db) {
    CQBTeams teams(&db);
    EXPECT_GT(teams.Select("", "", "|s|id|e|"), 0);
    std::map<long, CQBTeam> all;
    for (int i = 0; i < teams.GetSize(); ++i) all[teams.GetAt(i)->GetID()] = *teams.GetAt(i);
    return all;
}

std::vector<int> HoldCounts(CDatabase& db) {
    CHolds holds(&db);
    EXPECT_GT(holds.Select("id, count_left", "", "|s|id|e|"), 0);
    std::vector<int> counts;
    for (int i = 0; i < holds.GetSize(); ++i) counts.push_back(holds.GetAt(i)->GetCountLeft());
    return counts;
}

// The standings but the ranking, which Re-Calculate leaves to the ranking of
// the league that follows it. The derived values are compared to 1e-4: the
// stored winning percentages they are made of keep six decimals, and the
// order of the games applied moves the last of them.
void ExpectSameStandings(const char* pszWhen, const std::map<long, CQBTeam>& before,
                         const std::map<long, CQBTeam>& after) {
    for (const auto& [id, team] : before) {
        const auto expected = vktest::TeamNumbers(team), actual = vktest::TeamNumbers(after.at(id));
        for (const auto& [column, value] : expected) {
            if (column == "ranking") continue;
            EXPECT_NEAR(actual.at(column), value, 1e-4) << pszWhen << ": " << team.GetTeamName().str() << " " << column;
        }
    }
}

// Every unplayed league game of the current term scored through the logic
// with a spread of result kinds, some of them edited: every team's counters
// are those its games give; Re-Calculate of each division gives the same
// standings; deleting every result gives every team and every hold back its
// state before.
TEST_P(ScoreEntrySeasonTest, ASeasonScoredThroughTheEntryCountsAgainAndDeletesBackToTheStart) {
    CTerms terms(&Db());
    ASSERT_EQ(terms.Select("", "", "|s|id|e|"), 2);
    CQBSports sports(&Db());
    ASSERT_GT(sports.GetQBSportsByTermID(terms.GetAt(1)->GetID(), "", "|s|id|e|"), 0);
    std::vector<CQBSport> current;
    for (int i = 0; i < sports.GetSize(); ++i) current.push_back(*sports.GetAt(i));

    const std::map<long, CQBTeam> start = AllTeams(Db());
    const std::vector<int> holdsAtStart = HoldCounts(Db());
    std::vector<std::pair<CScoreEntryLogic, long>> scored;  // with the game
    std::set<int> models;
    size_t entries = 0, edits = 0;
    for (const CQBSport& sport : current) {
        const int model = sport.GetScoringModel();
        models.insert(model);
        const ResultKind* kinds = model == 0 ? kOneScoreKinds : kSetKinds;
        const size_t count = model == 0 ? std::size(kOneScoreKinds) : std::size(kSetKinds);
        CScoreEntryLogic logic(&Db(), VkScoreMode::League, sport.GetID());
        std::vector<CScoreGameRow> rows;
        CString error;
        ASSERT_TRUE(logic.LoadGames({}, false, rows, error)) << error;
        ASSERT_GT(rows.size(), count) << sport.GetSportName().str();
        for (size_t i = 0; i < rows.size(); ++i) {
            const CScoreGameRow& row = rows[i];
            // Every kind, each with the home side and with the away side
            // in the winner's column.
            const bool homeWins = (i / count) % 2 == 0;
            const ResultKind& kind = kinds[i % count];
            const CScoreEntry entry = WindowEntry(row.id, homeWins ? row.home : row.away,
                                                  homeWins ? row.away : row.home, model, sport.GetSportsmanship(), kind);
            CScoreSaveOutcome outcome;
            CScoreFailure failure;
            ASSERT_TRUE(logic.Save(entry, false, outcome, failure))
                << kind.result << ": " << failure.title << " " << failure.text;
            ++entries;
            const bool rainOut = CString(kind.result).Find("Rain Out") >= 0;
            ASSERT_EQ(outcome.sheets.size(), rainOut ? 0u : 2u) << kind.result;
            if (!rainOut) {
                EXPECT_EQ(outcome.sheets[0].team, entry.winnerName);
            }
            // Every fifth result corrected.
            if (i % 5 == 4) {
                const ResultKind& other = kinds[(i + 3) % count];
                const CScoreEntry edit = WindowEntry(row.id, row.away, row.home, model, sport.GetSportsmanship(), other);
                ASSERT_TRUE(logic.Save(edit, true, outcome, failure))
                    << other.result << ": " << failure.title << " " << failure.text;
                ++edits;
            }
            scored.emplace_back(logic, row.id);
        }
        // Nothing left to play.
        ASSERT_TRUE(logic.LoadGames({}, false, rows, error)) << error;
        EXPECT_TRUE(rows.empty());
    }
    EXPECT_EQ(models, (std::set<int>{0, 1}));
    EXPECT_GT(edits, 0u);

    // Every team of the campus holds what its games count.
    EXPECT_EQ(vktest::StandingsRecountMismatches(Db()), std::vector<std::string>());
    const std::map<long, CQBTeam> scoredTeams = AllTeams(Db());
    const std::vector<int> holdsScored = HoldCounts(Db());
    EXPECT_NE(holdsScored, holdsAtStart);

    // Re-Calculate of each division of the term gives the same standings.
    for (const CQBSport& sport : current) {
        CScoreEntryLogic logic(&Db(), VkScoreMode::League, sport.GetID());
        CQBDivisions divisions(&Db());
        ASSERT_GT(divisions.ListQBDivisionsOfSport(sport.GetID(), true), 0);
        for (int i = 0; i < divisions.GetSize(); ++i) {
            CScoreFailure failure;
            EXPECT_TRUE(logic.Recalculate(divisions.GetAt(i)->GetID(), failure)) << failure.title << failure.text;
        }
    }
    ExpectSameStandings("re-calculated", scoredTeams, AllTeams(Db()));
    EXPECT_EQ(HoldCounts(Db()), holdsScored);

    // Every result deleted.
    for (auto& [logic, id] : scored) {
        CScoreFailure failure;
        ASSERT_TRUE(logic.Delete(id, failure)) << failure.title << failure.text;
    }
    ExpectSameStandings("deleted", start, AllTeams(Db()));
    EXPECT_EQ(HoldCounts(Db()), holdsAtStart);
    EXPECT_GT(entries, 0u);
}

// The earlier term's sport is played out through its brackets, whose teams
// come from several divisions. Re-Calculate of each division, one after the
// other, leaves every team of the campus with the standings its league and
// playoff results gave it; a playoff result taken back and entered again
// afterwards gives each team its standings once more.
TEST_P(ScoreEntryTest, ReCalculatingEachDivisionKeepsTheStandingsOfTheLeagueAndThePlayoffGames) {
    const std::map<long, CQBTeam> played = AllTeams(Db());
    CScoreEntryLogic logic(&Db(), VkScoreMode::League, m_lSportID);
    CQBDivisions divisions(&Db());
    ASSERT_GT(divisions.ListQBDivisionsOfSport(m_lSportID, true), 1);
    std::vector<long> divisionIDs;
    for (int i = 0; i < divisions.GetSize(); ++i) divisionIDs.push_back(divisions.GetAt(i)->GetID());
    for (long division : divisionIDs) {
        CScoreFailure failure;
        ASSERT_TRUE(logic.Recalculate(division, failure)) << failure.title << failure.text;
        ExpectSameStandings(CString::Sprintf("division %ld re-calculated", division), played, AllTeams(Db()));
    }
    // A playoff game between two teams after which no game is played.
    std::optional<CQBGame> last;
    const std::vector<CQBGame> playoffs = Games("|s|playoff|e| = 1 AND |s|played|e| = 1 AND |s|result|e| <> 'Removed'");
    for (const CQBGame& g : playoffs)
        if (g.GetHomeTeamID() > 0 && g.GetAwayTeamID() > 0 && !CQBGames(&Db()).IsNextPlayoffGamePlayed(g.GetID()))
            last = g;
    ASSERT_TRUE(last.has_value());
    CQBScoreOperations operations(&Db());
    ASSERT_TRUE(operations.DeleteResult(last->GetID())) << operations.GetErrorTitle() << operations.GetLastError();
    ASSERT_TRUE(operations.SaveNewResult(last->GetID(), CQBGameScore::Of(*last))) << operations.GetLastError();
    ExpectSameStandings("entered again", played, AllTeams(Db()));
}

VK_INSTANTIATE_DB_TEST(ScoreEntryTest);
VK_INSTANTIATE_DB_TEST(ScoreEntrySeasonTest);

}  // namespace
