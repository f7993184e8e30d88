/*
 * Tests what goes and what stays when a sport is deleted or cleared for a new season, and what two
 * connections may do to each other meanwhile. The cascade tests build two sports with the same
 * kinds of rows, act on one, and compare row counts per table with those taken before; the other
 * sport must not change. Counts alone miss rows whose parent has gone, so a search for dangling
 * references goes with them. The two-connection tests run a delete or an add beside another add in
 * a set order, then check what was stored, what was refused and that nothing dangles.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Consistency.h"
#include "tests/common/GameRows.h"
#include "util/Holds.h"
#include "data/QBBrackets.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/SportStatistics.h"
#include "data/Terms.h"
#include "tests/common/TableTest.h"
#include "tests/common/TwoWriters.h"

namespace {

using vktest::CountRows;
using vktest::InsertRow;


// Holds two sports side by side: the tests change only the one in sport, while other is the
// control whose counts must come out the same afterwards.
class SportCascadeTest : public vktest::TableTest {
protected:
    // The base class sets up the database first, as MakeSport writes to it at once. When it is not
    // ready, both ids stay at -1. Only the first sport gets the game with the missing home team.
    void SetUp() override {
        TableTest::SetUp();
        if (!Ready()) return;
        sport = MakeSport("Soccer", true);
        other = MakeSport("Tennis", false);
    }
    // MakeSport creates one statistics table per sport at run time, so each is dropped here before
    // the base class finishes. The name is worked out from the id and not read from the sport's
    // row, because a test may have overwritten that column.
    void TearDown() override {
        for (long id : {sport, other}) CQBStatistics(&Db()).DropStatisticsTable(StatisticsTableName(id));
        TableTest::TearDown();
    }
    // Turns an id into text for the SQL fragments that the helpers below join together.
    std::string S(long v) const { return std::to_string(v); }

    // A played season: two leagues (one with a sub-league), divisions with
    // days of play, teams with rosters and statistics rows, a league team,
    // league and bracket games, a double-elimination pair, rating
    // categories, web colours, headings, games of the day, holds, free
    // agents and wait lists.
    // bOrphanGame: also a league game whose home team is already gone (no
    // league on it), which only its away team ties to the sport.
    long MakeSport(const char* name, bool bOrphanGame) {
        auto& db = Db();
        const auto kind = Engine().kind;
        // Values handed to InsertRow are SQL text: strings bring their own quotes, while numbers
        // and NULL go in bare. Each sport gets a term of its own, so two sports make two terms.
        const long term = InsertRow(db, kind, "terms", {{"term_name", "'Fall'"}});
        const long id = InsertRow(db, kind, "qb_sports", {{"term_id", S(term)}, {"sport_name", std::string("'") + name + "'"},
                                                          {"statistics", "1"}});
        // The table's name depends on the sport's id, which is known only once the row is in, so
        // the column is filled by a second statement.
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("statistics_table") + " = '" + StatisticsTableName(id).str() +
             "' WHERE " + Q("id") + " = " + S(id));
        CQBStatistics definitions(&Db());
        // Dropping first lets the create below start from nothing, even if a table with this id's
        // name was left behind.
        definitions.DropStatisticsTable(StatisticsTableName(id));
        // EXPECT and not ASSERT throughout this helper: a fatal assertion needs a function that
        // returns void, and this one returns the id.
        EXPECT_TRUE(definitions.CreateStatisticsTable(StatisticsTableName(id))) << definitions.GetLastError().str();
        // The statistic saved further down sets a value by this column name, and the definition
        // row below names it too, so all three must agree.
        EXPECT_TRUE(definitions.AddStatisticsColumn("goals", StatisticsTableName(id)));
        InsertRow(db, kind, "qb_statistics", {{"qb_sport_id", S(id)}, {"stat_name", "'Goals'"}, {"column_name", "'goals'"}});
        InsertRow(db, kind, "qb_web_setting_colors", {{"qb_sport_id", S(id)}});
        InsertRow(db, kind, "qb_column_headers", {{"qb_sport_id", S(id)}, {"header_name", "'Wins'"}});
        const long ranking = InsertRow(db, kind, "qb_rankings", {{"qb_sport_id", S(id)}, {"breakdown", "'Offense'"}});
        InsertRow(db, kind, "qb_ranking_breakdowns", {{"qb_ranking_id", S(ranking)}});

        const long men = InsertRow(db, kind, "qb_leagues", {{"qb_sport_id", S(id)}, {"league_name", "'Men'"}});
        const long menA = InsertRow(db, kind, "qb_leagues",
                                    {{"qb_sport_id", S(id)}, {"parent_id", S(men)}, {"league_name", "'A'"}});
        const long women = InsertRow(db, kind, "qb_leagues", {{"qb_sport_id", S(id)}, {"league_name", "'Women'"}});
        const long dop = InsertRow(db, kind, "qb_day_of_plays", {{"qb_sport_id", S(id)}, {"dop_name", "'Mondays'"}});
        InsertRow(db, kind, "qb_dop_dates", {{"qb_day_of_play_id", S(dop)}});
        std::vector<long> teams;
        // Women comes twice, so that one league has two divisions. With two teams each, the four
        // rounds give teams[0] to teams[7]: 0-1 in Men, 2-3 in A, 4-7 in Women.
        for (long league : {men, menA, women, women}) {
            CQBDivisions divisions(&Db());
            CQBDivision d;
            d.SetQBLeagueID(league);
            d.SetQBDayOfPlayID(dop);
            // The number is the count of teams so far, not of divisions, so the names end in D0,
            // D2, D4 and D6. They still differ within the sport.
            d.SetDivisionName(CString(name) + " D" + CString::Sprintf("%d", static_cast<int>(teams.size())));
            d.SetNumberOfTeams(2);
            const long division = divisions.Add(&d);
            EXPECT_GT(division, 0) << divisions.GetLastError().str();
            CQBTeams t(&Db());
            // The teams are not inserted here: adding the division must have created them. Sorting
            // by id keeps the positions in the teams vector predictable.
            EXPECT_EQ(t.GetQBTeamsByQBDivisionID(division, "id", "", ""), 2);
            for (int i = 0; i < t.GetSize(); ++i) teams.push_back(t.GetAt(i)->GetID());
            // This free agent names both league and division, so it goes when the division goes.
            // The one added after the loop names only a league and outlives a new season.
            InsertRow(db, kind, "qb_free_agents", {{"qb_league_id", S(league)}, {"qb_division_id", S(division)}});
            InsertRow(db, kind, "qb_wait_lists", {{"qb_division_id", S(division)}});
        }
        InsertRow(db, kind, "qb_free_agents", {{"qb_league_id", S(women)}});
        InsertRow(db, kind, "qb_wait_lists", {{"qb_league_id", S(men)}});
        // No division holds this team, so a cascade that walked only from divisions to teams would
        // miss it. It becomes teams[8], the ninth and last.
        const long leagueTeam = InsertRow(db, kind, "qb_teams",
                                          {{"qb_league_id", S(women)}, {"qb_division_id", "-1"},
                                           {"team_name", std::string("'") + name + " Free'"}, {"team_number", "1"}});
        teams.push_back(leagueTeam);
        for (long team : teams) {
            const long person = InsertRow(db, kind, "participants", {{"first_name", "'P'"}});
            InsertRow(db, kind, "qb_rosters", {{"qb_team_id", S(team)}, {"participant_id", S(person)}});
            // The three options narrow a hold to a term, a sport and a team. Nine teams give nine
            // such holds; the two below stop at the sport and at the term, so ten name this sport.
            InsertRow(db, kind, "holds", {{"participant_id", S(person)}, {"added_by", "'Q'"}, {"option_1", "'" + S(term) + "'"},
                                          {"option_2", "'" + S(id) + "'"}, {"option_3", "'" + S(team) + "'"}});
        }
        const long holder = InsertRow(db, kind, "participants", {{"first_name", "'H'"}});
        InsertRow(db, kind, "holds", {{"participant_id", S(holder)}, {"added_by", "'Q'"}, {"option_1", "'" + S(term) + "'"},
                                      {"option_2", "'" + S(id) + "'"}});
        InsertRow(db, kind, "holds", {{"participant_id", S(holder)}, {"added_by", "'Q'"}, {"option_1", "'" + S(term) + "'"}});

        // Games: a played and an unplayed league game.
        CQBGame played = vktest::ScheduledGame(teams[0], teams[1], vktest::Day(2005, 3, 1), 18, 0, -1);
        played.SetPlayed(true);
        played.SetResult("2-1");
        played.SetHomeScore(2);
        played.SetAwayScore(1);
        const long game = vktest::AddGame(Db(), played);
        vktest::AddGame(Db(), vktest::ScheduledGame(teams[2], teams[3], vktest::Day(2005, 3, 8), 18, 0, -1));
        // The away team is the first of the Women league. With this game the first sport has five
        // (two league, two bracket and this one), the other four.
        if (bOrphanGame)  // written past the table class, which refuses to name a team that is gone
            InsertRow(db, kind, "qb_games",
                      {{"home_team_id", "99999"}, {"away_team_id", S(teams[4])}, {"qb_bracket_id", "-1"},
                       {"qb_league_id", "NULL"}});
        // One row in the sport's own table, so a count of 0 later means emptied and 1 means
        // untouched.
        CSportStatistics stats(StatisticsTableName(id), &Db());
        CSportStatistic row;
        row.SetQBTeamID(teams[0]);
        row.SetQBGameID(game);
        row.SetQBSportID(id);
        row.SetParticipantID(holder);
        row.SetValue("goals", 1);
        EXPECT_TRUE(stats.Save(&row)) << stats.GetLastError().str();

        CQBBrackets brackets(&Db());
        CQBBracket pair;
        pair.SetQBSportID(id);
        pair.SetBracketName("Cup");
        pair.SetBracketAbbreviation("CU");
        pair.SetNumberOfTeams(4);
        pair.SetDoubleElimination(true);
        const long winners = brackets.Add(&pair);
        EXPECT_GT(winners, 0) << brackets.GetLastError().str();
        CQBGame final = vktest::BracketGame(winners, "G1", "Championship");
        final.SetHomeTeamID(teams[0]);
        final.SetAwayTeamID(teams[2]);
        const long bracketGame = vktest::AddGame(Db(), final);
        // A double-elimination add makes a second bracket, expected under the next id. Were it not
        // there, this game would name a missing bracket and the orphan check would report it.
        vktest::AddGame(Db(), vktest::BracketGame(winners + 1, "G1", "Round 1"));

        // Points at two games that a new season removes, so the test can see both references being
        // reset while the row itself stays.
        InsertRow(db, kind, "qb_game_of_the_days",
                  {{"qb_sport_id", S(id)}, {"qb_game_id", S(bracketGame)}, {"previous_qb_game_id", S(game)}});
        return id;
    }

    // "table.column" for every row that names a missing row (the database's
    // consistency check), and for holds limited to a sport or a team that
    // does not exist.
    std::vector<std::string> Orphans() {
        std::vector<std::string> found;
        std::vector<VkOrphan> orphans;
        CString error;
        EXPECT_TRUE(VkFindOrphans(Db(), Engine().databaseType, orphans, error)) << error.str();
        for (const VkOrphan& o : orphans) found.push_back(o.table.str() + "." + o.column.str());
        // Holds limited to a sport or a team that does not exist.
        CHolds holds(&Db());
        EXPECT_GE(holds.Select("", "", ""), 0);
        for (int i = 0; i < holds.GetSize(); ++i) {
            const CHold* h = holds.GetAt(i);
            // An empty option means no limit and must be skipped: it would also leave the
            // condition without a right-hand side. The text is compared unquoted, as a number.
            if (!h->GetOption2().IsEmpty() && CountRows(Db(), Engine().kind, "qb_sports", Q("id") + " = " + h->GetOption2().str()) == 0)
                found.push_back("holds.option_2: " + h->GetOption2().str());
            if (!h->GetOption3().IsEmpty() && CountRows(Db(), Engine().kind, "qb_teams", Q("id") + " = " + h->GetOption3().str()) == 0)
                found.push_back("holds.option_3: " + h->GetOption3().str());
        }
        return found;
    }

    // Rows of each league table that belong to a sport.
    std::map<std::string, long> Census(long id) {
        const std::string leagues = "SELECT " + Q("id") + " FROM " + Q("qb_leagues") + " WHERE " + Q("qb_sport_id") + " = " + S(id);
        const std::string divisions = "SELECT " + Q("id") + " FROM " + Q("qb_divisions") + " WHERE " + Q("qb_league_id") + " IN (" + leagues + ")";
        const std::string teams = "SELECT " + Q("id") + " FROM " + Q("qb_teams") + " WHERE " + Q("qb_division_id") + " IN (" + divisions + ") OR " + Q("qb_league_id") + " IN (" + leagues + ")";
        const std::string brackets = "SELECT " + Q("id") + " FROM " + Q("qb_brackets") + " WHERE " + Q("qb_sport_id") + " = " + S(id);
        const std::string dops = "SELECT " + Q("id") + " FROM " + Q("qb_day_of_plays") + " WHERE " + Q("qb_sport_id") + " = " + S(id);
        const std::string rankings = "SELECT " + Q("id") + " FROM " + Q("qb_rankings") + " WHERE " + Q("qb_sport_id") + " = " + S(id);
        const std::string bySport = Q("qb_sport_id") + " = " + S(id);
        auto& db = Db();
        const auto kind = Engine().kind;
        return {
            {"sports", CountRows(db, kind, "qb_sports", Q("id") + " = " + S(id))},
            {"leagues", CountRows(db, kind, "qb_leagues", bySport)},
            {"divisions", CountRows(db, kind, "qb_divisions", Q("id") + " IN (" + divisions + ")")},
            {"teams", CountRows(db, kind, "qb_teams", Q("id") + " IN (" + teams + ")")},
            {"rosters", CountRows(db, kind, "qb_rosters", Q("qb_team_id") + " IN (" + teams + ")")},
            {"games", CountRows(db, kind, "qb_games", Q("home_team_id") + " IN (" + teams + ") OR " + Q("away_team_id") + " IN (" + teams + ") OR " + Q("qb_bracket_id") + " IN (" + brackets + ")")},
            {"brackets", CountRows(db, kind, "qb_brackets", bySport)},
            {"free agents", CountRows(db, kind, "qb_free_agents", Q("qb_league_id") + " IN (" + leagues + ") OR " + Q("qb_division_id") + " IN (" + divisions + ")")},
            {"wait lists", CountRows(db, kind, "qb_wait_lists", Q("qb_league_id") + " IN (" + leagues + ") OR " + Q("qb_division_id") + " IN (" + divisions + ")")},
            {"days of play", CountRows(db, kind, "qb_day_of_plays", bySport)},
            {"dates", CountRows(db, kind, "qb_dop_dates", Q("qb_day_of_play_id") + " IN (" + dops + ")")},
            {"rankings", CountRows(db, kind, "qb_rankings", bySport)},
            {"breakdowns", CountRows(db, kind, "qb_ranking_breakdowns", Q("qb_ranking_id") + " IN (" + rankings + ")")},
            {"statistics definitions", CountRows(db, kind, "qb_statistics", bySport)},
            {"web colours", CountRows(db, kind, "qb_web_setting_colors", bySport)},
            {"headings", CountRows(db, kind, "qb_column_headers", bySport)},
            {"games of the day", CountRows(db, kind, "qb_game_of_the_days", bySport)},
            {"holds", CountRows(db, kind, "holds", Q("option_2") + " = '" + S(id) + "'")},
            {"team holds", CountRows(db, kind, "holds", Q("option_2") + " = '" + S(id) + "' AND " + Q("option_3") + " <> ''")},
        };
    }
    // Tells a dropped table (-1) from an empty one (0). Existence is checked first, since a count
    // on a missing table would be an SQL error.
    long StatisticsRows(long id) {
        CSportStatistics stats(StatisticsTableName(id), &Db());
        return stats.TableExists() ? CountRows(Db(), Engine().kind, StatisticsTableName(id).str()) : -1;
    }

    // Both are -1 until MakeSport has returned an id.
    long sport = -1, other = -1;
};

TEST_P(SportCascadeTest, NewSeasonKeepsTheSportsStructureOnly) {
    const auto otherBefore = Census(other);
    // Also proves the fixture sound before the cascade runs: the single entry means all other
    // references resolve, and that the -1 and NULL used for "no bracket" or "no division" are not
    // taken for missing rows.
    EXPECT_EQ(Orphans(), std::vector<std::string>{"qb_games.home_team_id"});  // the game made without a home team
    CQBSports sports;
    ASSERT_TRUE(sports.NewSeason(sport)) << sports.GetLastError().str();
    const std::map<std::string, long> expected = {
        {"sports", 1}, {"leagues", 3}, {"divisions", 0}, {"teams", 0}, {"rosters", 0}, {"games", 0},
        // Free agents and wait lists kept by league stay with their leagues.
        {"brackets", 0}, {"free agents", 1}, {"wait lists", 1}, {"days of play", 0}, {"dates", 0},
        {"rankings", 0}, {"breakdowns", 0}, {"statistics definitions", 1}, {"web colours", 1}, {"headings", 1},
        {"games of the day", 1}, {"holds", 1}, {"team holds", 0},
    };
    // Traced from MakeSport: free agents and wait lists fall from 5 to 1 each, and holds from 10
    // to 1, the one limited to the sport without a team.
    EXPECT_EQ(Census(sport), expected);
    EXPECT_EQ(StatisticsRows(sport), 0);  // the table stays, empty
    EXPECT_EQ(Census(other), otherBefore);
    EXPECT_EQ(StatisticsRows(other), 1);
    EXPECT_EQ(Orphans(), std::vector<std::string>{});
    CQBGameOfTheDays days(&Db());
    ASSERT_EQ(days.GetQBGameOfTheDaysByQBSportID(sport), 1);
    // The games are gone, so a kept id would dangle; -1 stands for no game.
    EXPECT_EQ(days.GetAt(0)->GetQBGameID(), -1);
    EXPECT_EQ(days.GetAt(0)->GetPreviousQBGameID(), -1);
}

TEST_P(SportCascadeTest, DeleteLeavesNothingOfTheSport) {
    const auto otherBefore = Census(other);
    // The statistics flag is off now: the table and its definitions go all
    // the same; a row naming another table as the sport's is never dropped.
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("statistics") + " = 0, " + Q("statistics_table") + " = 'terms' WHERE " +
         Q("id") + " = " + S(sport));
    CQBSports sports;
    // The second argument chooses the kind of cascade: false removes the sport as well, true keeps
    // its structure for a new season.
    ASSERT_TRUE(sports.Delete(sport, false)) << sports.GetLastError().str();
    for (const auto& [what, n] : Census(sport)) EXPECT_EQ(n, 0) << what;
    EXPECT_EQ(StatisticsRows(sport), -1);  // dropped
    // The sport's row named this table as its statistics table, so rows still in it show that the
    // drop did not follow that column.
    EXPECT_GT(CountRows(Db(), Engine().kind, "terms"), 0);
    // MakeSport adds one hold limited to a term alone for each sport, hence 2 for the two sports.
    EXPECT_EQ(CountRows(Db(), Engine().kind, "holds", Q("option_2") + " = ''"), 2);  // term holds stay
    EXPECT_EQ(Census(other), otherBefore);
    EXPECT_EQ(StatisticsRows(other), 1);
    EXPECT_EQ(Orphans(), std::vector<std::string>{});

    // Ids of zero or below are refused with an error text, and both entry points give the same
    // one.
    EXPECT_FALSE(sports.Delete(0, false));
    EXPECT_EQ(sports.GetLastError(), "Delete qb_sport: Invalid id.");
    EXPECT_FALSE(sports.NewSeason(-3));
    EXPECT_EQ(sports.GetLastError(), "Delete qb_sport: Invalid id.");
}

// A step that fails undoes the steps before it: the teams cannot be deleted.
TEST_P(SportCascadeTest, AFailedStepRollsTheCascadeBack) {
    const bool sqlite = Engine().kind == vktest::DbKind::SQLite;
    // Both forms make a delete of any team row fail with the same text, so one search below serves
    // either engine. They fail only that statement and do not end the transaction, so undoing the
    // earlier steps is left to the cascade itself.
    Exec(sqlite ? "CREATE TRIGGER [keep_teams] BEFORE DELETE ON [qb_teams] BEGIN SELECT RAISE(ABORT, 'teams are kept'); END"
                : "CREATE TRIGGER `keep_teams` BEFORE DELETE ON `qb_teams` FOR EACH ROW SIGNAL SQLSTATE '45000' "
                  "SET MESSAGE_TEXT = 'teams are kept'");
    // A shared_ptr runs its deleter even when it holds null, so the trigger is dropped however the
    // test is left, and before TearDown.
    const std::shared_ptr<void> dropTrigger(nullptr, [this](void*) { Exec("DROP TRIGGER " + Q("keep_teams")); });
    const auto before = Census(sport);
    // Both kinds of cascade must fail alike. The second round starts from what the first rolled
    // back, so one set of counts serves both.
    for (bool newSeason : {true, false}) {
        CQBSports sports;
        EXPECT_FALSE(sports.Delete(sport, newSeason));
        EXPECT_NE(sports.GetLastError().Find("teams are kept"), -1) << sports.GetLastError().str();
        EXPECT_EQ(Census(sport), before);
        // On MySQL a table drop commits by itself and cannot be rolled back, so this fails if the
        // cascade drops the table before it comes to the teams.
        EXPECT_EQ(StatisticsRows(sport), 1);
    }
}

// A delete beside an add under the row it deletes, on two connections: the
// delete has swept what names the row, the add runs whole (it commits, or
// waits for the delete and is refused), then the delete ends. No row is
// left naming one that is gone.
class DeleteBesideAddTest : public vktest::TwoWritersTest {};

TEST_P(DeleteBesideAddTest, NoAddUnderADeletedRowOutlivesTheDelete) {
    // Both functions return an empty text on success and the error otherwise, so the loop can
    // judge every pair in the same way.
    struct Case {
        const char* name;
        const char* deletedTable;  // the delete ends once it comes to its row
        std::function<CString(CDatabase&, const vktest::SeasonRows&)> remove, add;
    };
    const long person = InsertRow(Db(), Engine().kind, "participants", {{"first_name", "'Ann'"}});
    const Case cases[] = {
        {"a term's delete beside a sport's add", "terms",
         [](CDatabase& db, const vktest::SeasonRows& r) {
             CTerms terms(&db);
             return terms.Delete(r.term) ? CString() : terms.GetLastError();
         },
         [](CDatabase& db, const vktest::SeasonRows& r) {
             CQBSport row;
             row.SetTermID(r.term);
             row.SetSportName("Hockey");
             row.SetSportModel("Team");
             row.SetDefaultHour(1);
             CQBSports sports(&db);
             return sports.Add(&row) > 0 ? CString() : sports.GetLastError();
         }},
        {"a sport's delete beside a league's add", "qb_sports",
         [](CDatabase& db, const vktest::SeasonRows& r) {
             CQBSports sports(&db);
             return sports.Delete(r.sport, false) ? CString() : sports.GetLastError();
         },
         [](CDatabase& db, const vktest::SeasonRows& r) {
             CQBLeague row;
             row.SetQBSportID(r.sport);
             row.SetLeagueName("Coed");
             CQBLeagues leagues(&db);
             return leagues.Add(&row) > 0 ? CString() : leagues.GetLastError();
         }},
        {"a division's delete beside a roster's add", "qb_teams",
         [](CDatabase& db, const vktest::SeasonRows& r) {
             CQBDivisions divisions(&db);
             return divisions.Delete(r.division) ? CString() : divisions.GetLastError();
         },
         [person](CDatabase& db, const vktest::SeasonRows& r) {
             CQBRoster row;
             row.SetQBTeamID(r.teams[0]);
             row.SetParticipantID(person);
             CQBRosters rosters(&db);
             return rosters.Add(&row) > 0 ? CString() : rosters.GetLastError();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each delete uses up the rows it was given, so every case after the first gets a new set.
        if (&c != &cases[0]) r = vktest::SeasonRows::Make(Db(), Engine().kind, 4);
        // Empty means success, so an empty start would let a function that never ran pass. This
        // text fails both checks below.
        CString removed = "not run", added = "not run";
        // The delete's turn is marked by the statement that removes the contested row. Its text is
        // built with the engine's own quoting so that it matches what is sent.
        RunInTurns([&] { removed = c.remove(m_users[0], r); }, [&] { added = c.add(m_users[1], r); }, 0,
                   "DELETE FROM " + Q(c.deletedTable));
        // The delete must succeed in every case; only the add may lose.
        EXPECT_EQ(removed, "");
        // Stored and swept, or refused.
        if (!added.IsEmpty()) {
            // The one refusal allowed. Any other error, such as a lock timeout, fails the test.
            EXPECT_NE(added.Find("was deleted by another user."), -1) << added.str();
        }
        std::vector<VkOrphan> orphans;
        CString error;
        // Covers the case where the add was stored: its row must have been swept along, or it
        // shows up here as naming a missing one.
        EXPECT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
        for (const VkOrphan& o : orphans) ADD_FAILURE() << VkOrphanText(o);
    }
}

// Two adds that name the same teams in opposite orders, in turn: the
// teams each reads under a shared lock hold up neither (and an add that
// the database ends to break a deadlock runs again whole); both games are
// stored.
TEST_P(DeleteBesideAddTest, AnAddEndedByADeadlockRunsAgain) {
    long added[2] = {-1, -1};
    CString errors[2];
    // Each call works on its own user's connection and writes only that user's slot, so the two do
    // not mix their results.
    const auto add = [&](int user, long home, long away) {
        CQBGames games(&m_users[user]);
        CQBGame game = vktest::ScheduledGame(home, away, vktest::Day(2005, 3, 1), 18, 0, r.area);
        added[user] = games.Add(&game);
        errors[user] = games.GetLastError();
    };
    // The first add names team 0 then team 1, the second team 1 then team 0. Locks taken in that
    // order could leave each waiting for the other.
    RunInTurns([&] { add(0, r.teams[0], r.teams[1]); }, [&] { add(1, r.teams[1], r.teams[0]); });
    EXPECT_GT(added[0], 0) << errors[0];
    EXPECT_GT(added[1], 0) << errors[1];
    // Counts the whole table, so the prepared rows must bring no games of their own, and an add
    // that ran twice must not have stored its game twice.
    EXPECT_EQ(CountRows(Db(), Engine().kind, "qb_games"), 2);
}

// Bodies written with TEST_P run only once their suite is instantiated, so a new fixture in this
// style needs its own line here.
VK_INSTANTIATE_DB_TEST(SportCascadeTest);
VK_INSTANTIATE_DB_TEST(DeleteBesideAddTest);

}  // namespace
