#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/Consistency.h"
#include "tests/common/LeagueRows.h"
#include "data/QBStatistics.h"
#include "tests/common/TableTest.h"

namespace {

using vktest::InsertRow;

class ConsistencyTest : public vktest::TableTest {
protected:
    std::set<std::string> Orphans() {
        std::vector<VkOrphan> orphans;
        CString error;
        EXPECT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
        std::set<std::string> texts;
        for (const VkOrphan& o : orphans) texts.insert(VkOrphanText(o).str());
        return texts;
    }
    void DropStatisticsTables() {
        CStringArray names;
        CString error;
        ASSERT_TRUE(ListStatisticsTables(Db(), Kind(), names, error)) << error;
        for (const CString& name : names) Exec("DROP TABLE " + Q(name.str()));
    }
};

TEST_P(ConsistencyTest, ListsEveryRowThatNamesAMissingRow) {
    DropStatisticsTables();
    EXPECT_EQ(Orphans(), std::set<std::string>{});  // an empty database

    const long term = InsertRow(Db(), Engine().kind, "terms", {{"term_name", "'Fall'"}});
    auto lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("term_id") + " = " + std::to_string(term));
    const long ann = InsertRow(Db(), Engine().kind, "participants", {{"first_name", "'Ann'"}});
    InsertRow(Db(), Engine().kind, "qb_rosters",
              {{"qb_team_id", std::to_string(lg.divisionTeams[0])}, {"participant_id", std::to_string(ann)}});
    const long game = InsertRow(Db(), Engine().kind, "qb_games",
                                {{"home_team_id", std::to_string(lg.divisionTeams[0])},
                                 {"away_team_id", std::to_string(lg.divisionTeams[1])},
                                 {"qb_league_id", "NULL"}});
    CQBStatistics defs;
    const CString table = StatisticsTableName(lg.sport);
    ASSERT_TRUE(defs.CreateStatisticsTable(table)) << defs.GetLastError();
    ASSERT_TRUE(defs.AddStatisticsColumn("Goals", table)) << defs.GetLastError();
    auto statRow = [&](long team, long participant, long g) {
        Exec("INSERT INTO " + Q(table.str()) + " (" + Q("qb_team_id") + ", " + Q("participant_id") + ", " +
             Q("qb_game_id") + ", " + Q("qb_sport_id") + ", " + Q("Goals") + ") VALUES (" + std::to_string(team) +
             ", " + std::to_string(participant) + ", " + std::to_string(g) + ", " + std::to_string(lg.sport) + ", 1)");
    };
    statRow(lg.divisionTeams[0], ann, game);
    // A bracket game fed by the winner and the loser of the game.
    InsertRow(Db(), Engine().kind, "qb_games",
              {{"playoff", "1"}, {"playoff_top_team_from", std::to_string(game)},
               {"playoff_bottom_team_from", std::to_string(-game)}});
    // Holds of this product limited to the term, the sport and a team; the
    // options of another product's hold are its own business.
    auto hold = [&](const std::string& option1, const std::string& option2, const std::string& option3,
                    const char* addedBy) {
        return InsertRow(Db(), Engine().kind, "holds",
                         {{"participant_id", std::to_string(ann)}, {"option_1", "'" + option1 + "'"},
                          {"option_2", "'" + option2 + "'"}, {"option_3", "'" + option3 + "'"},
                          {"added_by", std::string("'") + addedBy + "'"}});
    };
    const std::string t = std::to_string(term), s = std::to_string(lg.sport);
    hold(t, s, std::to_string(lg.divisionTeams[0]), "Q");
    hold(t, "", "", "Q");
    hold("", "", "", "Q");
    hold("x", "4444", "99999", "T");
    // A whole league structure, the ids of none (-1, 0, NULL) included.
    EXPECT_EQ(Orphans(), std::set<std::string>{});

    // The fixture of orphans: a roster of a deleted team, a game whose away
    // team is gone, a division of a missing day of play, a statistics row of
    // a missing game, a sub-league of a missing league.
    const long gone = lg.divisionTeams[1];
    Exec("DELETE FROM " + Q("qb_teams") + " WHERE " + Q("id") + " = " + std::to_string(gone));
    const long roster = InsertRow(Db(), Engine().kind, "qb_rosters",
                                  {{"qb_team_id", std::to_string(gone)}, {"participant_id", std::to_string(ann)}});
    Exec("UPDATE " + Q("qb_divisions") + " SET " + Q("qb_day_of_play_id") + " = 4242");
    statRow(lg.divisionTeams[0], ann, 777);
    const long sub = InsertRow(Db(), Engine().kind, "qb_leagues",
                               {{"qb_sport_id", std::to_string(lg.sport)}, {"parent_id", "9999"}});
    // A bracket game fed by the loser of a missing game, holds limited to
    // the deleted team and to a missing term.
    const long fed = InsertRow(Db(), Engine().kind, "qb_games", {{"playoff", "1"}, {"playoff_bottom_team_from", "-4545"}});
    const long teamHold = hold(t, s, std::to_string(gone), "Q");
    const long termHold = hold("4343", "", "", "Q");
    const std::string g = std::to_string(gone);
    const std::string team0 = std::to_string(lg.divisionTeams[0]);
    const std::string a = std::to_string(ann);
    EXPECT_EQ(Orphans(), (std::set<std::string>{
                             "qb_rosters id " + std::to_string(roster) + ": qb_team_id " + g + " names no row of qb_teams",
                             "qb_games id " + std::to_string(game) + ": away_team_id " + g + " names no row of qb_teams",
                             "qb_divisions id " + std::to_string(lg.division) +
                                 ": qb_day_of_play_id 4242 names no row of qb_day_of_plays",
                             "qb_leagues id " + std::to_string(sub) + ": parent_id 9999 names no row of qb_leagues",
                             "qb_games id " + std::to_string(fed) +
                                 ": playoff_bottom_team_from -4545 names no row of qb_games",
                             "holds id " + std::to_string(teamHold) + ": option_3 " + g + " names no row of qb_teams",
                             "holds id " + std::to_string(termHold) + ": option_1 4343 names no row of terms",
                             table.str() + " team " + team0 + " participant " + a +
                                 " game 777: qb_game_id 777 names no row of qb_games",
                         }));
    DropStatisticsTables();
}

TEST_P(ConsistencyTest, CountsTheRowsOfATableAndFailsOnAMissingOne) {
    InsertRow(Db(), Engine().kind, "terms", {{"term_name", "'Fall'"}});
    InsertRow(Db(), Engine().kind, "terms", {{"term_name", "'Spring'"}});
    CString error;
    EXPECT_EQ(VkCountTableRows(Db(), Kind(), "terms", error), 2) << error;
    EXPECT_EQ(VkCountTableRows(Db(), Kind(), "no_such_table", error), -1);
    EXPECT_NE(error, "");
}

VK_INSTANTIATE_DB_TEST(ConsistencyTest);

}  // namespace
