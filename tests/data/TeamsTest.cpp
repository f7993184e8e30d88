/*
 * Checks CQBTeams and CQBTeam against a database: name rules, finders over the league tree,
 * ranking and playoff names. Each test first inserts its own rows with plain statements, then
 * calls the collection and compares returned counts, held rows and error texts. A finder puts its
 * result into the collection and returns the row count, so GetAt refers to the latest read. A team
 * hangs on a division or directly on a league, and many expected numbers turn on which of the two
 * kinds a call takes in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/common/LeagueRows.h"
#include "data/QBTeams.h"
#include "tests/common/TableTest.h"

namespace {

// The fixture adds row builders to TableTest, whose Db() and Engine() give the connection and the
// kind of database.
class TeamsTest : public vktest::TableTest {
protected:
    // Values are SQL text, so a caller must put string values in quotes itself. The result is the
    // new row's id.
    long Insert(const std::string& table, const vktest::ColumnValues& values) {
        return vktest::InsertRow(Db(), Engine().kind, table, values);
    }
    static std::string N(long v) { return std::to_string(v); }
    // Pass -1 for the tie a team does not have. The name goes between quotes as it stands, so it
    // must hold no apostrophe. Columns in extra follow the four fixed ones.
    long Team(long division, long league, const std::string& name, int number, const vktest::ColumnValues& extra = {}) {
        vktest::ColumnValues values = {{"qb_division_id", N(division)}, {"qb_league_id", N(league)},
                                       {"team_name", "'" + name + "'"}, {"team_number", N(number)}};
        values.insert(values.end(), extra.begin(), extra.end());
        return Insert("qb_teams", values);
    }
    // Keeps the order of the held rows, so comparing the result also tests the sorting.
    static std::vector<std::string> Names(const CQBTeams& teams) {
        std::vector<std::string> names;
        for (int i = 0; i < teams.GetSize(); ++i) names.push_back(teams.GetAt(i)->GetTeamName().str());
        return names;
    }
};

TEST_P(TeamsTest, ValidationAndNamesUniqueWithinTheSport) {
    const struct {
        long division, league;
        const char* name;
        int number;
        const char* expected;
    } cases[] = {
        {-1, 5, "A", 1, ""},
        {-1, -1, "", 0,
         "Invalid team object. Must have ties to a division or league.\r\nTeam name can't be blank.\r\nTeam number must "
         "be 1 or greater.\r\n"},
        {3, -1, "A", 0, "Team number must be 1 or greater.\r\n"},
    };
    // A league alone or a division alone is tie enough. The second case breaks three rules at once
    // and gets three messages, one after another, each closed by \r\n; number 0 is already too
    // low.
    for (const auto& c : cases) {
        CQBTeam team;
        team.SetQBDivisionID(c.division);
        team.SetQBLeagueID(c.league);
        team.SetTeamName(c.name);
        team.SetTeamNumber(c.number);
        EXPECT_EQ(team.Validate(), c.expected) << c.name;
    }

    const auto one = vktest::LeagueRows::Make(Db(), Engine().kind, "One");
    const auto two = vktest::LeagueRows::Make(Db(), Engine().kind, "Two");
    CQBTeams teams;
    CQBTeam team;
    team.SetQBLeagueID(one.league);
    team.SetTeamName("One Team 1");  // the name of a division team of the sport
    team.SetTeamNumber(2);
    // The new team hangs on the league and the existing one on a division, so the name test has to
    // cover both kinds of tie within the sport.
    EXPECT_EQ(teams.Add(&team), -1);
    EXPECT_EQ(teams.GetLastError(), "Team name must be unique within the sport.\r\n");
    team.SetTeamName("Two Team 1");  // another sport's
    const long id = teams.Add(&team);
    EXPECT_GT(id, 0) << teams.GetLastError();
    // Add leaves the caller's object without an id; the new id comes only as the return value.
    EXPECT_EQ(team.GetID(), -1);

    ASSERT_EQ(teams.GetQBTeamByID(id, "", ""), 1);
    CQBTeam stored = *teams.GetAt(0);
    stored.SetWins(4);
    // The name test must skip the row being updated, otherwise no team could be saved without
    // being renamed.
    EXPECT_TRUE(teams.Update(&stored)) << teams.GetLastError();  // keeps its own name
    stored.SetTeamName("One Free Team");
    EXPECT_FALSE(teams.Update(&stored));
    EXPECT_EQ(teams.GetLastError(), "Team name must be unique within the sport.\r\n");
    // The copy still has id -1, so it can be added as a new row. Tied to a division alone, it must
    // have its sport found through that division, where "Two Free Team" is already taken.
    CQBTeam division = team;
    division.SetQBLeagueID(-1);
    division.SetQBDivisionID(two.division);
    division.SetTeamName("Two Free Team");
    EXPECT_EQ(teams.Add(&division), -1);
    // The refused rename wrote nothing, and an unknown id gives an empty name.
    EXPECT_EQ(teams.GetTeamNameByID(id), "Two Team 1");
    EXPECT_EQ(teams.GetTeamNameByID(-5), "");
}

TEST_P(TeamsTest, LeagueTreeFinders) {
    // The tree: Open holds division North and sub-league Gold, which holds South; Other belongs to
    // sport 2. Ants (North) and Bees (South) are division teams, Cats hangs directly on Gold, Dogs
    // and Fish on Open, and Eels plays in East.
    const long league = Insert("qb_leagues", {{"qb_sport_id", "1"}, {"league_name", "'Open'"}});
    const long sub = Insert("qb_leagues", {{"qb_sport_id", "1"}, {"parent_id", N(league)}, {"league_name", "'Gold'"}});
    const long other = Insert("qb_leagues", {{"qb_sport_id", "2"}, {"league_name", "'Other'"}});
    const long d1 = Insert("qb_divisions", {{"qb_league_id", N(league)}, {"division_name", "'North'"}});
    const long d2 = Insert("qb_divisions", {{"qb_league_id", N(sub)}, {"division_name", "'South'"}});
    const long d3 = Insert("qb_divisions", {{"qb_league_id", N(other)}, {"division_name", "'East'"}});
    Team(d1, -1, "Ants", 1, {{"rating_average", "3"}, {"ranking", "2"}});
    const long bees = Team(d2, -1, "Bees", 1, {{"rating_average", "3"}, {"ranking", "1"}});
    Team(-1, sub, "Cats", 1, {{"rating_average", "9"}});
    Team(-1, league, "Dogs", 1, {{"rating_average", "1"}});
    Team(d3, -1, "Eels", 1);
    const long loose = Team(-1, league, "Fish", 1);

    CQBTeams teams;
    // The search goes down into sub-leagues but takes division teams only, so Bees is found and
    // Cats, Dogs and Fish are not. In the sort text the team table is called t.
    EXPECT_EQ(teams.GetQBTeamsByQBLeagueID(league, "id, team_name", "t.|s|team_name|e|", ""), 2);
    EXPECT_EQ(Names(teams), (std::vector<std::string>{"Ants", "Bees"}));
    EXPECT_NEAR(teams.GetAt(0)->GetSportsmanshipAverage(), kQBNoSportsmanship, 1e-9);  // not asked for
    // From Gold the search does not climb to the parent: Bees alone.
    EXPECT_EQ(teams.GetQBTeamsByQBLeagueID(sub, "", "", ""), 1);
    EXPECT_EQ(teams.GetQBTeamsByRating(league), 2);
    // Both have rating 3, so the lower ranking decides: Bees with 1 before Ants with 2.
    EXPECT_EQ(Names(teams), (std::vector<std::string>{"Bees", "Ants"}));

    // The union with the league teams, ordered as the seeding asks.
    EXPECT_EQ(teams.GetQBTeamsByQBLeagueIDWithLeagueTeams(league, "id, team_name",
                                                           "t.|s|rating_average|e| DESC, t.|s|ranking|e| ASC", ""),
              5);
    // Ratings run 9, 3, 3, 1, and Fish was given none. The sort uses rating and ranking although
    // only id and name were requested.
    EXPECT_EQ(Names(teams), (std::vector<std::string>{"Cats", "Bees", "Ants", "Dogs", "Fish"}));
    // The filter has to reach both halves of the union: it drops Fish, a league team, and Ants, a
    // division team, leaving three of five.
    EXPECT_EQ(teams.GetQBTeamsByQBLeagueIDWithLeagueTeams(league, "team_name", "",
                                                           "t.|s|team_name|e| <> 'Fish' AND t.|s|team_name|e| <> 'Ants'"),
              3);

    // A statement of the caller's: its rows are appended to those held.
    ASSERT_EQ(teams.GetQBTeamsByRating(league), 2);
    EXPECT_TRUE(teams.SelectBySQL("SELECT |s|id|e|, |s|team_name|e| FROM |s|qb_teams|e| WHERE |s|team_name|e| = 'Eels'",
                                  "team_name"));
    // Eels is from the other sport, so it can only come from the caller's statement; the two
    // ranked teams stay in front of it.
    EXPECT_EQ(Names(teams), (std::vector<std::string>{"Bees", "Ants", "Eels"}));
    EXPECT_FALSE(teams.SelectBySQL("SELECT nothing FROM nowhere", ""));
    // Unlike SelectBySQL, a finder replaces the held rows, so the count is 2 and Eels is gone.
    EXPECT_EQ(teams.GetQBTeamsByQBSportID(1, "team_name", "t.|s|team_name|e| DESC", ""), 2);
    EXPECT_EQ(Names(teams), (std::vector<std::string>{"Bees", "Ants"}));
    EXPECT_EQ(teams.GetQBSportIDByQBTeamID(bees), 1);
    // The sport is looked up through the division, so Fish gets -1 although its league has a
    // sport.
    EXPECT_EQ(teams.GetQBSportIDByQBTeamID(loose), -1);  // no division
    EXPECT_EQ(teams.GetQBDivisionIDByQBTeamID(bees), d2);
    EXPECT_EQ(teams.GetDivisionNameByQBTeamID(bees), "South");
    EXPECT_EQ(teams.GetDivisionNameByQBTeamID(loose), "");

    EXPECT_FALSE(teams.DeleteQBTeamsByQBSportID(0));
    EXPECT_EQ(teams.GetLastError(), "Invalid qb_sport_id.");
    // Deleting by sport reaches league teams too, unlike the finder by sport: five of the six rows
    // go and Eels stays.
    EXPECT_TRUE(teams.DeleteQBTeamsByQBSportID(1));
    EXPECT_EQ(vktest::CountRows(Db(), Engine().kind, "qb_teams"), 1);  // only the other sport's
}

TEST_P(TeamsTest, SportRankingRanksEveryTopLeagueFromOneRead) {
    auto league = [&](long sport, long parent, const std::string& name) {
        return Insert("qb_leagues", {{"qb_sport_id", N(sport)}, {"parent_id", N(parent)}, {"league_name", "'" + name + "'"}});
    };
    auto division = [&](long lg) { return Insert("qb_divisions", {{"qb_league_id", N(lg)}, {"division_name", "'D'"}}); };
    // Parent 0 marks a top league. Evening is ranked inside Open, while Loose, with parent -1, is
    // not a top league.
    const long open = league(1, 0, "Open"), evening = league(1, open, "Evening"), coed = league(1, 0, "Coed");
    const long loose = league(1, -1, "Loose"), other = league(2, 0, "Other");
    const long dOpen = division(open), dEvening = division(evening), dCoed = division(coed);
    const long dLoose = division(loose), dOther = division(other);
    auto team = [&](long div, const std::string& name, int games, double rating, int ranking) {
        return Team(div, -1, name, 1,
                    {{"games", N(games)}, {"rating_average", std::to_string(rating)}, {"ranking", N(ranking)}});
    };
    // Equal rating and ranking: the league's own division before its
    // sub-league's, whatever the ids; then the old ranking breaks a tie.
    const long subTied = team(dEvening, "Sub Tied", 2, 3.0, 0);
    const long ownTied = team(dOpen, "Own Tied", 2, 3.0, 0);
    const long best = team(dOpen, "Best", 2, 5.0, 7);
    // Idle has the highest rating but no games: it leads the list with ranking 0 and uses up no
    // number, so Best gets 1.
    const long idle = team(dOpen, "Idle", 0, 9.0, 4);
    const long second = team(dOpen, "Second", 2, 1.0, 2);
    const long first = team(dOpen, "First", 2, 1.0, 1);
    const long coedTeam = team(dCoed, "Coed", 1, 2.0, 0);
    const long looseTeam = team(dLoose, "Loose", 1, 2.0, 5);
    const long otherTeam = team(dOther, "Other", 1, 1.0, 9);

    CQBTeams teams;
    std::map<long, std::vector<CQBTeam>> ranked;
    ASSERT_TRUE(teams.RankQBTeamsOfQBSportTopLeagues(1, ranked)) << teams.GetLastError();
    auto rows = [](const std::vector<CQBTeam>& list) {
        std::vector<std::pair<long, int>> r;
        for (const CQBTeam& t : list) r.emplace_back(t.GetID(), t.GetRanking());
        return r;
    };
    // Checked before the lookups below, because operator[] on a map would add an empty entry for a
    // missing league.
    ASSERT_EQ(ranked.size(), 2u);
    // By rating: Idle 9.0, Best 5.0, the tied pair at 3.0, then First and Second at 1.0, whose old
    // rankings 1 and 2 keep them in that order.
    EXPECT_EQ(rows(ranked[open]), (std::vector<std::pair<long, int>>{
                                      {idle, 0}, {best, 1}, {ownTied, 2}, {subTied, 3}, {first, 4}, {second, 5}}));
    EXPECT_EQ(rows(ranked[coed]), (std::vector<std::pair<long, int>>{{coedTeam, 1}}));
    // Stored as held; a league that is not a top league, and another sport, untouched.
    const std::vector<std::pair<long, int>> stored = {{subTied, 3}, {ownTied, 2}, {best, 1},     {idle, 0},
                                                      {second, 5},  {first, 4},   {coedTeam, 1}, {looseTeam, 5},
                                                      {otherTeam, 9}};
    for (const auto& [id, ranking] : stored) {
        ASSERT_EQ(teams.GetQBTeamByID(id, "ranking", ""), 1);
        EXPECT_EQ(teams.GetAt(0)->GetRanking(), ranking) << id;
    }
    // The league's own ranking gives the same order from what is stored.
    ASSERT_TRUE(teams.RankQBTeamsOfQBLeague(open)) << teams.GetLastError();
    // The second run starts from the new rankings, where First has 4 and Second 5, so the tie
    // falls the same way and ranking again changes nothing.
    EXPECT_EQ(rows([&] {
                  std::vector<CQBTeam> list;
                  for (int i = 0; i < teams.GetSize(); ++i) list.push_back(*teams.GetAt(i));
                  return list;
              }()),
              rows(ranked[open]));
}

TEST_P(TeamsTest, PlayoffNamesLeaveOutPlaceHolders) {
    const auto rows = vktest::LeagueRows::Make(Db(), Engine().kind, "One");
    const long bracket = Insert("qb_brackets", {{"qb_sport_id", N(rows.sport)}, {"bracket_name", "'Open'"}});
    // Its sport id differs from that of the rows, so the search by sport must pass over this
    // bracket.
    const long other = Insert("qb_brackets", {{"qb_sport_id", N(rows.sport + 100)}, {"bracket_name", "'Else'"}});
    // A side with team id -1 is known only by its text; a side with a real id has an empty text
    // here.
    auto game = [&](long b, long home, long away, const std::string& homeName, const std::string& awayName, int round) {
        Insert("qb_games", {{"qb_bracket_id", N(b)}, {"playoff", "1"}, {"match_up", "'G'"}, {"home_team_id", N(home)},
                            {"away_team_id", N(away)}, {"playoff_home_team_name", "'" + homeName + "'"},
                            {"playoff_away_team_name", "'" + awayName + "'"}, {"playoff_round_id", N(round)}});
    };
    game(bracket, rows.divisionTeams[0], -1, "", "Winner G3", 4);
    game(bracket, -1, -1, "Loser G3", "Guests", 3);
    game(bracket, -1, rows.divisionTeams[1], "ABW::G2", "", 3);
    game(other, -1, -1, "Strangers", "", 3);

    CQBTeams teams;
    // "Winner G3", "Loser G3", "ABW::G2" and the blank side are place holders and drop out. Two
    // real teams and the free name "Guests" remain.
    ASSERT_EQ(teams.GetPlayoffTeamNamesByQBSportID(rows.sport), 3) << teams.GetLastError();
    std::vector<std::pair<std::string, long>> found;
    for (int i = 0; i < teams.GetSize(); ++i)
        found.emplace_back(teams.GetAt(i)->GetTeamName().str(), teams.GetAt(i)->GetID());
    // Sorted so that the test does not depend on the order of the names.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::pair<std::string, long>>{
                         {"Guests", -1}, {"One Team 1", rows.divisionTeams[0]}, {"One Team 2", rows.divisionTeams[1]}}));
    // Round 3 of this bracket has "Guests" and One Team 2. Round 0 in the next call means any
    // round and adds One Team 1 from round 4.
    EXPECT_EQ(teams.GetPlayoffTeamNamesByQBBracketID(bracket, 3), 2);
    EXPECT_EQ(teams.GetPlayoffTeamNamesByQBBracketID(bracket, 0), 3);
    EXPECT_EQ(teams.GetPlayoffTeamNamesByQBBracketID(0, 3), 3);  // "Strangers" of the other bracket too
}

// Gives the TEST_P bodies their parameters; gtest has nothing to run them with otherwise.
VK_INSTANTIATE_DB_TEST(TeamsTest);

}  // namespace
