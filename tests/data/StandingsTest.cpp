/*
 * Checks how the result of a game turns into the counters, bonuses, rating and ranking of the
 * teams that play it. The fixture builds a sport with a league, a division of three teams, a
 * playoff bracket and rating categories, and the tests share the ids it keeps. The counter test
 * enters games through a ScoreKeeper, compares the team rows with snapshots taken before, then
 * removes the game and expects the old rows back. The tests of the percentage bonus write
 * percentages and games straight to the tables, so that one input at a time decides the result.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/data/StandingsFixture.h"
#include "tests/common/TableTest.h"

namespace {

using vktest::Changes;
using vktest::LoadTeam;
using Deltas = std::map<std::string, double>;

// The ids start at -1 and are filled in by SetUp. m_teams holds the ids of the division's teams in
// the order of their team numbers.
class StandingsTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        if (!Ready()) return;
        // The rows are made from the top down, since each level needs the id of the one above: the
        // league that of the sport, the division that of the league.
        m_sport = vktest::InsertRow(Db(), Engine().kind, "qb_sports", {{"term_id", "1"}, {"sport_name", "'Volleyball'"}});
        CQBLeagues leagues(&Db());
        CQBLeague league;
        league.SetQBSportID(m_sport);
        league.SetLeagueName("Open");
        m_league = leagues.Add(&league);
        ASSERT_GT(m_league, 0) << leagues.GetLastError();
        CQBDivisions divisions(&Db());
        CQBDivision division;
        division.SetQBLeagueID(m_league);
        division.SetDivisionName("Gold");
        // No team is inserted by this fixture. Adding a division with three teams has to create
        // their rows, which the query below then finds.
        division.SetNumberOfTeams(3);
        m_division = divisions.Add(&division);
        ASSERT_GT(m_division, 0) << divisions.GetLastError();
        CQBTeams teams(&Db());
        ASSERT_EQ(teams.GetQBTeamsByQBDivisionID(m_division, "id", "|s|team_number|e|", ""), 3);
        for (int i = 0; i < 3; ++i) m_teams.push_back(teams.GetAt(i)->GetID());
        m_bracket = vktest::InsertRow(Db(), Engine().kind, "qb_brackets",
                                      {{"qb_sport_id", std::to_string(m_sport)}, {"bracket_name", "'Playoffs'"},
                                       {"bracket_abbreviation", "'PO'"}, {"number_of_teams", "4"}});
        // Ranges that only the values of the set games hit, and a
        // sportsmanship range that "no rating" would hit if it were looked up.
        vktest::AddRatingCategory(Db(), m_sport, "Offense", true, {{"14", "14", 3}});
        // The defense range is matched with the points allowed, the offense range with the points
        // scored. In the best of three 2-1 the home side averages 42/3 = 14 scored and 33/3 = 11
        // allowed and earns 3 and 2. The away side averages 11 scored and 14 allowed and earns
        // neither.
        vktest::AddRatingCategory(Db(), m_sport, "Defense", false, {{"11", "11", 2}});
        // A rating from 4 to 5 earns 2, and one of 0 earns 9. A rating of 3.0 lies between the
        // ranges and earns nothing, as the away side of the regular win shows.
        vktest::AddRatingCategory(Db(), m_sport, "Sportsmanship", false, {{"4", "5", 2}, {"", "0", 9}});
    }
    long m_sport = -1, m_league = -1, m_division = -1, m_bracket = -1;
    std::vector<long> m_teams;
};

// One game as it is entered, with the changes it must cause in the rows of both teams. The delta
// maps name just the columns that move and are compared whole, so a column that changes without
// being listed fails the test like a wrong amount does.
struct Outcome {
    const char* what;
    // The text decides how the score is read: 1-1 is a tie as "1-1 Tie" (1 point, win bonus 5) but
    // a win for both sides as "1-1 Both Win" (3 points, win bonus 10).
    const char* result;
    // Without set scores these numbers also count as the points: a plain 2-0 adds 2 to
    // points_scored, while a 2-0 with sets of 21 and 21 adds 42.
    int home, away;
    // Set scores, home and away, and the number of sets (0: no sets).
    std::vector<int> homeSets, awaySets;
    int sets;
    const char* round;  // a bracket game's round, nullptr for a league game
    // kQBNoSportsmanship marks a side that was not rated, which adds nothing and earns no bonus. A
    // 0 is a real rating and earns the 9 of the lowest range.
    double homeRating, awayRating;
    Deltas homeDeltas, awayDeltas;
};

// What one game does to the counters and bonuses of both teams (the
// derived columns are checked by their own tests).
const Outcome kOutcomes[] = {
    {"regular win", "2-0", 2, 0, {}, {}, 0, nullptr, 4.5, 3.0,
     {{"games", 1}, {"wins", 1}, {"points", 3}, {"win_bonus", 10}, {"offense", 2}, {"points_scored", 2},
      {"sportsmanship", 4.5}, {"sportsmanship_bonus", 2}},
     {{"games", 1}, {"losses", 1}, {"defense", 2}, {"points_allowed", 2}, {"sportsmanship", 3}}},
    {"tie", "1-1 Tie", 1, 1, {}, {}, 0, nullptr, kQBNoSportsmanship, kQBNoSportsmanship,
     {{"games", 1}, {"ties", 1}, {"points", 1}, {"win_bonus", 5}, {"offense", 1}, {"defense", 1},
      {"points_scored", 1}, {"points_allowed", 1}},
     {{"games", 1}, {"ties", 1}, {"points", 1}, {"win_bonus", 5}, {"offense", 1}, {"defense", 1},
      {"points_scored", 1}, {"points_allowed", 1}}},
    {"both win", "1-1 Both Win", 1, 1, {}, {}, 0, nullptr, 0, 0,
     {{"games", 1}, {"wins", 1}, {"points", 3}, {"win_bonus", 10}, {"offense", 1}, {"defense", 1},
      {"points_scored", 1}, {"points_allowed", 1}, {"sportsmanship_bonus", 9}},
     {{"games", 1}, {"wins", 1}, {"points", 3}, {"win_bonus", 10}, {"offense", 1}, {"defense", 1},
      {"points_scored", 1}, {"points_allowed", 1}, {"sportsmanship_bonus", 9}}},
    {"forfeit", "2-0 F", 2, 0, {}, {}, 0, nullptr, 4.0, kQBNoSportsmanship,
     {{"games", 1}, {"wins", 1}, {"points", 3}, {"win_bonus", 10}, {"offense", 2}, {"points_scored", 2},
      {"sportsmanship", 4}, {"sportsmanship_bonus", 2}},
     {{"games", 1}, {"forfiets", 1}, {"losses", 1}, {"misc_bonus", 5}, {"defense", 2}, {"points_allowed", 2}}},
    {"double forfeit", "0-0 DF", 0, 0, {}, {}, 0, nullptr, kQBNoSportsmanship, kQBNoSportsmanship,
     {{"games", 1}, {"forfiets", 1}, {"losses", 1}, {"misc_bonus", 5}},
     {{"games", 1}, {"forfiets", 1}, {"losses", 1}, {"misc_bonus", 5}}},
    {"no-show", "2-0 NS", 2, 0, {}, {}, 0, nullptr, kQBNoSportsmanship, kQBNoSportsmanship,
     {{"games", 1}, {"wins", 1}, {"points", 3}, {"win_bonus", 10}, {"offense", 2}, {"points_scored", 2}},
     {{"games", 1}, {"no_shows", 1}, {"losses", 1}, {"defense", 2}, {"points_allowed", 2}}},
    {"double no-show", "0-0 DNS", 0, 0, {}, {}, 0, nullptr, kQBNoSportsmanship, kQBNoSportsmanship,
     {{"games", 1}, {"no_shows", 1}, {"losses", 1}},
     {{"games", 1}, {"no_shows", 1}, {"losses", 1}}},
    {"best of three 2-1", "2-1", 2, 1, {15, 12, 15}, {10, 15, 8}, 3, nullptr, kQBNoSportsmanship, kQBNoSportsmanship,
     // Lookups 42/3 = 14.0 (offense) and 33/3 = 11.0 (allowed).
     {{"games", 1}, {"wins", 1}, {"points", 3}, {"win_bonus", 10}, {"offense", 2}, {"defense", 1},
      {"offense_bonus", 10}, {"points_scored", 42}, {"points_allowed", 33}, {"points_scored_bonus", 3},
      {"points_allowed_bonus", 2}},
     {{"games", 1}, {"losses", 1}, {"offense", 1}, {"defense", 2}, {"offense_bonus", 5}, {"points_scored", 33},
      {"points_allowed", 42}}},
    {"best of three 2-0", "2-0", 2, 0, {21, 21, 0}, {6, 6, 0}, 3, nullptr, kQBNoSportsmanship, kQBNoSportsmanship,
     // 42/3 = 14 and 12/3 = 4: the unplayed third set still divides.
     {{"games", 1}, {"wins", 1}, {"points", 3}, {"win_bonus", 10}, {"offense", 2}, {"offense_bonus", 10},
      {"points_scored", 42}, {"points_allowed", 12}, {"points_scored_bonus", 3}},
     {{"games", 1}, {"losses", 1}, {"defense", 2}, {"points_scored", 12}, {"points_allowed", 42}}},
    {"one set", "1-0", 1, 0, {25}, {20}, 1, nullptr, kQBNoSportsmanship, kQBNoSportsmanship,
     {{"games", 1}, {"wins", 1}, {"points", 3}, {"win_bonus", 10}, {"offense", 1}, {"offense_bonus", 5},
      {"points_scored", 25}, {"points_allowed", 20}},
     {{"games", 1}, {"losses", 1}, {"defense", 1}, {"points_scored", 20}, {"points_allowed", 25}}},
    {"rain out", "0-0 Rain Out/Cancelled", 0, 0, {}, {}, 0, nullptr, 0, 0, {}, {}},
};

// A playoff win by round: win_bonus of the winner.
const struct {
    const char* round;
    // Takes the place of the 10 for a league win and is not added to it: a win in the Semifinals
    // gives 45 in all.
    int bonus;
} kRounds[] = {{"Championship(2)", 60}, {"Championship", 60}, {"Finals", 60}, {"Semifinals", 45},
               {"Quarterfinals", 35},   {"Play In", 10},      {"Round 3", 15}};

// Plays each outcome between the same two teams and takes it back before the next. As the removal
// must restore both rows completely, the outcomes do not build on each other.
TEST_P(StandingsTest, EveryOutcomeAppliedAndTakenBack) {
    vktest::ScoreKeeper keeper(Db());
    std::vector<Outcome> outcomes(std::begin(kOutcomes), std::end(kOutcomes));
    // The 3-1 score of these games comes without sets, so 3 and 1 serve both as offense and
    // defense and as the points scored and allowed.
    for (const auto& r : kRounds)
        outcomes.push_back({r.round, "3-1", 3, 1, {}, {}, 0, r.round, kQBNoSportsmanship, kQBNoSportsmanship,
                            {{"games", 1}, {"wins", 1}, {"points", 3}, {"win_bonus", r.bonus}, {"offense", 3},
                             {"defense", 1}, {"points_scored", 3}, {"points_allowed", 1}},
                            {{"games", 1}, {"losses", 1}, {"offense", 1}, {"defense", 3}, {"points_scored", 1},
                             {"points_allowed", 3}}});
    const long home = m_teams[0], away = m_teams[1];
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.what);
        const CQBTeam homeBefore = LoadTeam(Db(), home), awayBefore = LoadTeam(Db(), away);
        CQBGame game = vktest::MakeGame(home, away, o.result, o.home, o.away);
        game.SetNumberOfSets(o.sets);
        // Set numbers start at 1 and the vectors at 0, so homeSets[0] goes to set 1. The loop
        // looks at the size of homeSets alone, so awaySets must be as long.
        for (size_t i = 0; i < o.homeSets.size(); ++i) {
            game.SetHomeSet(static_cast<int>(i) + 1, o.homeSets[i]);
            game.SetAwaySet(static_cast<int>(i) + 1, o.awaySets[i]);
        }
        game.SetHomeSportsmanship(o.homeRating);
        game.SetAwaySportsmanship(o.awayRating);
        // The round has to be in the game before it is entered, because entering it is what gives
        // the winner the bonus of that round.
        if (o.round) {
            game.SetPlayoff(true);
            game.SetQBBracketID(m_bracket);
            game.SetPlayoffRoundName(o.round);
        }
        const long id = keeper.Enter(game);
        ASSERT_GT(id, 0);
        Deltas homeChanges = Changes(homeBefore, LoadTeam(Db(), home));
        Deltas awayChanges = Changes(awayBefore, LoadTeam(Db(), away));
        // The derived values are checked on their own.
        for (Deltas* d : {&homeChanges, &awayChanges})
            for (const char* derived : {"sportsmanship_average", "winning_percentage", "percentage_bonus", "rating",
                                        "rating_average"})
                d->erase(derived);
        // For the rain out both maps must be empty: the game is stored, yet it counts for neither
        // side, not even under games.
        EXPECT_EQ(homeChanges, o.homeDeltas);
        EXPECT_EQ(awayChanges, o.awayDeltas);

        keeper.Remove(id);
        // Nothing is erased from the changes here, so the averages, percentages and ratings must
        // return to their old values along with the counters.
        EXPECT_EQ(Changes(homeBefore, LoadTeam(Db(), home)), Deltas());
        EXPECT_EQ(Changes(awayBefore, LoadTeam(Db(), away)), Deltas());
    }
}

// The bonus is the opponent's winning percentage times a weight that depends on the outcome. With
// the percentage at 0.5, the expected values mean a weight of 20 for a win (10.0), 10 for a tie
// (5.0), 50 for a win in the Finals (25.0) and 0 for a loss.
TEST_P(StandingsTest, PercentageBonusWeighsTheOpponentsWinningPercentage) {
    const long team = m_teams[0], opponent = m_teams[1];
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("winning_percentage") + " = 0.5 WHERE " + Q("id") + " = " +
         std::to_string(opponent));
    // The team at home, and away (the result then written from the home
    // side, the opponent's).
    const struct {
        const char* result;
        // Scores from the point of view of the team under test. In the away case "0-2" with own 2
        // and other 0, the opponent at home has 0 and the team 2, so it is a win worth 10.0.
        int own, other;
        const char* round;
        double bonus;
        bool away;
    } cases[] = {{"2-0", 2, 0, nullptr, 10.0, false},   {"2-0", 2, 0, "Finals", 25.0, false},
                 {"1-1 Tie", 1, 1, nullptr, 5.0, false}, {"0-0 DF", 0, 0, nullptr, 0.0, false},
                 {"1-1 Both Win", 1, 1, nullptr, 10.0, false}, {"0-2", 0, 2, nullptr, 0.0, false},
                 {"0-2", 2, 0, nullptr, 10.0, true},
                 {"1-1 Tie", 1, 1, nullptr, 5.0, true}, {"2-0", 0, 2, nullptr, 0.0, true},
                 {"2-1 Both Win", 1, 2, nullptr, 10.0, true}, {"0-0 Rain Out/Cancelled", 0, 0, nullptr, 0.0, true},
                 // the unneeded second championship game, marked played 0-0
                 {"Removed", 0, 0, "Championship(2)", 0.0, false}};
    CQBGames games(&Db());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result + std::string(c.round ? c.round : "") + (c.away ? " away" : ""));
        // Leaves the game of this case as the one row in the table, as games of earlier cases
        // would count towards the bonus too.
        Exec("DELETE FROM " + Q("qb_games"));
        CQBGame game = c.away ? vktest::MakeGame(opponent, team, c.result, c.other, c.own)
                              : vktest::MakeGame(team, opponent, c.result, c.own, c.other);
        game.SetPlayed(true);
        if (c.round) {
            game.SetPlayoff(true);
            game.SetQBBracketID(m_bracket);
            game.SetPlayoffRoundName(c.round);
        }
        ASSERT_GT(games.Add(&game), 0) << games.GetLastError();
        // Loaded once the game is stored. The calculation puts its result into this object, where
        // it is read below without another load.
        CQBTeam row = LoadTeam(Db(), team);
        EXPECT_TRUE(row.CalculatePercentageBonus(&Db()));
        // The cancelled game and the removed championship game both stand at 0-0 and must give
        // 0.0, so equal scores alone do not make a tie.
        EXPECT_DOUBLE_EQ(row.GetPercentageBonus(), c.bonus);
    }
}

// A team whose winning percentage changes refreshes the bonus of every side
// that counts it: the teams that beat or tied it, and those that both won
// a game with it.
TEST_P(StandingsTest, ARecalculatedTeamRefreshesTheBonusOfEveryOpponentThatCountsIt) {
    // The opponent plays at home and wins under both results, so its bonus hangs on the percentage
    // of the team.
    const long team = m_teams[0], opponent = m_teams[1];
    CQBGames games(&Db());
    CQBTeams teams(&Db());
    for (const char* result : {"1-1 Both Win", "2-0"}) {
        SCOPED_TRACE(result);
        Exec("DELETE FROM " + Q("qb_games"));
        // Without a WHERE this resets all teams, so the 10.0 reached with the first result cannot
        // pass for that of the second.
        Exec("UPDATE " + Q("qb_teams") + " SET " + Q("winning_percentage") + " = 0, " + Q("percentage_bonus") +
             " = 0");
        // The scores are the first and third characters of the result, which works for scores of
        // one digit: "2-0" gives 2 and 0.
        CQBGame game = vktest::MakeGame(opponent, team, result, result[0] - '0', result[2] - '0');
        game.SetPlayed(true);
        ASSERT_GT(games.Add(&game), 0) << games.GetLastError();
        // The team's record changed: its percentage is now 0.5.
        Exec("UPDATE " + Q("qb_teams") + " SET " + Q("winning_percentage") + " = 0.5 WHERE " + Q("id") + " = " +
             std::to_string(team));
        // The recalculation is asked for the team, but the row checked next is the opponent's. Its
        // 10.0 is the new 0.5 times the 20 for a win; a bonus still at 0 would mean the change was
        // not passed on.
        ASSERT_TRUE(teams.RecalculateQBTeam(team)) << teams.GetLastError();
        EXPECT_DOUBLE_EQ(LoadTeam(Db(), opponent).GetPercentageBonus(), 10.0);
    }
}

// The reads of the percentage bonus go through the team indexes: read
// otherwise, every recalculated team reads every game of the campus.
TEST_P(StandingsTest, PercentageBonusReadsOnlyTheTeamsGames) {
    if (Engine().kind != vktest::DbKind::SQLite) GTEST_SKIP() << "the plans of SQLite's planner";
    // The several teams' form too, which a save reads for all the teams whose bonus it writes.
    for (const CString& filter : {CQBTeam::WonOrTiedGamesFilter(m_teams[0]), CQBTeam::LostOrTiedGamesFilter(m_teams[0]),
                                  CQBTeam::WonOrTiedGamesFilter(CString::Sprintf("%ld, %ld", m_teams[0], m_teams[1]))}) {
        CDynamicRecordset plan(&Db());
        // EXPLAIN QUERY PLAN returns the steps SQLite would take and not the rows, so the test
        // needs no games in the table.
        ASSERT_GE(plan.Open(CVkUFunctions::SQLColumnEscape("EXPLAIN QUERY PLAN SELECT |s|id|e| FROM |s|qb_games|e| WHERE " +
                                                                filter,
                                                            Kind())),
                  0)
            << plan.GetLastOpenError();
        std::string steps;
        for (; !plan.IsEOF(); plan.MoveNext()) steps += std::string(plan.GetField(plan.GetFieldIndex("detail"))->AsString()) + "\n";
        // A team can be on either side of a game, so the search needs one index for the home side
        // and one for the away side. With just one of them SQLite would still have to read the
        // whole table for the other side.
        EXPECT_NE(steps.find("ix_qb_games_home_team_id"), std::string::npos) << steps;
        EXPECT_NE(steps.find("ix_qb_games_away_team_id"), std::string::npos) << steps;
        // SCAN is SQLite's word for walking through a whole table or index, SEARCH for a lookup by
        // key.
        EXPECT_EQ(steps.find("SCAN"), std::string::npos) << steps;
    }
}

TEST_P(StandingsTest, DerivedValues) {
    CQBTeam team;
    team.SetGames(5);
    team.SetWins(3);
    team.SetTies(2);
    // A tie counts as half a win: (3 + 2 / 2) / 5 = 0.8.
    team.CalculateWinningPercentage();
    EXPECT_DOUBLE_EQ(team.GetWinningPercentage(), 0.8);
    // Zero games must give 0 and not a division by zero.
    team.SetGames(0);
    team.CalculateWinningPercentage();
    EXPECT_DOUBLE_EQ(team.GetWinningPercentage(), 0.0);

    team.SetWinBonus(10);
    team.SetMiscBonus(5);
    team.SetPercentageBonus(2.5);
    team.SetDefenseBonus(1);
    // The rating is the sum of the bonuses: 10 + 5 + 2.5 + 1 = 18.5.
    team.CalculateRating();
    EXPECT_DOUBLE_EQ(team.GetRating(), 18.5);
    EXPECT_DOUBLE_EQ(team.GetRatingAverage(), 18.5);  // no games: the rating itself
    team.SetGames(2);
    // 18.5 / 2 = 9.25. The average is set by CalculateRating, so a new number of games shows after
    // another call.
    team.CalculateRating();
    EXPECT_DOUBLE_EQ(team.GetRatingAverage(), 9.25);

    // Only no-shows: no rating; a rated forfeit and a regular game count.
    vktest::ScoreKeeper keeper(Db());
    const long a = m_teams[0], b = m_teams[1], c = m_teams[2];
    CQBGame noShow = vktest::MakeGame(a, b, "2-0 NS", 2, 0);
    // The side that came is rated 4 and still has no average afterwards, as a no-show does not
    // count towards sportsmanship for either side.
    noShow.SetHomeSportsmanship(4);
    noShow.SetAwaySportsmanship(kQBNoSportsmanship);
    keeper.Enter(noShow);
    EXPECT_NEAR(LoadTeam(Db(), b).GetSportsmanshipAverage(), kQBNoSportsmanship, 1e-9);
    EXPECT_NEAR(LoadTeam(Db(), a).GetSportsmanshipAverage(), kQBNoSportsmanship, 1e-9);
    CQBGame forfeit = vktest::MakeGame(a, c, "2-0 F", 2, 0);
    forfeit.SetHomeSportsmanship(3);
    forfeit.SetAwaySportsmanship(kQBNoSportsmanship);
    keeper.Enter(forfeit);
    CQBGame regular = vktest::MakeGame(c, a, "1-0", 1, 0);
    regular.SetHomeSportsmanship(5);
    regular.SetAwaySportsmanship(4);
    keeper.Enter(regular);
    // (3 + 4) / 2 = 3.5 from the forfeit and the regular game. With the 4 of the no-show it would
    // be 11 / 3, about 3.67.
    EXPECT_DOUBLE_EQ(LoadTeam(Db(), a).GetSportsmanshipAverage(), 3.5);
    EXPECT_DOUBLE_EQ(LoadTeam(Db(), c).GetSportsmanshipAverage(), 5.0);  // its unrated forfeit does not count
    // Here the no-show does count: two wins and a loss make 2/3.
    EXPECT_NEAR(LoadTeam(Db(), a).GetWinningPercentage(), 2.0 / 3.0, 1e-6);  // stored with six decimals

    // The unneeded second championship game, marked played 0-0, is no game.
    CQBGame removed = vktest::MakeGame(a, c, "Removed", 0, 0);
    removed.SetPlayed(true);
    removed.SetPlayoff(true);
    removed.SetQBBracketID(m_bracket);
    removed.SetPlayoffRoundName("Championship(2)");
    CQBGames games(&Db());
    ASSERT_GT(games.Add(&removed), 0) << games.GetLastError();
    CQBTeam recalculated = LoadTeam(Db(), a);
    recalculated.CalculateSportsmanshipAverage(&Db());
    EXPECT_DOUBLE_EQ(recalculated.GetSportsmanshipAverage(), 3.5);
}

TEST_P(StandingsTest, RankingAndReset) {
    const long a = m_teams[0], b = m_teams[1], c = m_teams[2];
    auto set = [&](long id, const std::string& assignments) {
        // The assignments go into the statement as they are, so callers quote the column names
        // with Q() themselves.
        Exec("UPDATE " + Q("qb_teams") + " SET " + assignments + " WHERE " + Q("id") + " = " + std::to_string(id));
    };
    // a and b tie on rating per game: b ranked before keeps its place.
    set(a, Q("games") + " = 2, " + Q("rating_average") + " = 7.5, " + Q("ranking") + " = 2, " + Q("place") + " = 3");
    set(b, Q("games") + " = 2, " + Q("rating_average") + " = 7.5, " + Q("ranking") + " = 1");
    set(c, Q("games") + " = 0, " + Q("rating_average") + " = 9, " + Q("ranking") + " = 5");
    // A team hung directly on the league is not ranked.
    const long free = vktest::InsertRow(Db(), Engine().kind, "qb_teams",
                                        {{"qb_league_id", std::to_string(m_league)}, {"team_name", "'Free'"},
                                         {"team_number", "1"}, {"games", "3"}, {"rating_average", "20"}});
    CQBLeagues leagues(&Db());
    ASSERT_EQ(leagues.GetQBLeagueByID(m_league, "", ""), 1);
    leagues.GetAt(0)->RankQBTeams(&Db());
    EXPECT_EQ(LoadTeam(Db(), b).GetRanking(), 1);
    EXPECT_EQ(LoadTeam(Db(), a).GetRanking(), 2);
    // This team has the best average of the division, 9, but no games, so it drops from ranking 5
    // to 0.
    EXPECT_EQ(LoadTeam(Db(), c).GetRanking(), 0);
    EXPECT_EQ(LoadTeam(Db(), free).GetRanking(), 0);

    CQBTeams teams(&Db());
    EXPECT_FALSE(teams.ResetQBTeamStatsForQBDivisionID(0));
    EXPECT_EQ(teams.GetLastError(), "ResetQBTeamStatsForQBDivisionID: invalid qb_division_id.");
    ASSERT_TRUE(teams.ResetQBTeamStatsForQBDivisionID(m_division)) << teams.GetLastError();
    const CQBTeam reset = LoadTeam(Db(), a);
    EXPECT_EQ(reset.GetGames(), 0);
    EXPECT_EQ(reset.GetRanking(), 0);
    // The place set at the start survives the reset, while games and ranking go back to 0.
    EXPECT_EQ(reset.GetPlace(), 3);
    // Sportsmanship returns to the unrated value and not to 0, which would be a rating.
    EXPECT_NEAR(reset.GetSportsmanshipAverage(), kQBNoSportsmanship, 1e-9);
    // The team outside the division keeps its games, so the reset stays within the division it was
    // given.
    EXPECT_EQ(LoadTeam(Db(), free).GetGames(), 3);

    // A side that is no team: apply fails, recalculation passes.
    CQBGame game = vktest::MakeGame(999, a, "2-0", 2, 0);
    // The away side is a real team, so one missing side is enough to make the call fail.
    EXPECT_FALSE(teams.ApplyQBGameToQBTeam(&game, false, false, false));
    EXPECT_TRUE(teams.RecalculateQBTeam(999));
}

VK_INSTANTIATE_DB_TEST(StandingsTest);

}  // namespace
