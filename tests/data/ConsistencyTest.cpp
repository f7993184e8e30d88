#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Consistency.h"
#include "LeagueRows.h"
#include "QBStatistics.h"
#include "TableTest.h"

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
    const std::string g = std::to_string(gone);
    const std::string team0 = std::to_string(lg.divisionTeams[0]);
    const std::string a = std::to_string(ann);
    EXPECT_EQ(Orphans(), (std::set<std::string>{
                             "qb_rosters id " + std::to_string(roster) + ": qb_team_id " + g + " names no row of qb_teams",
                             "qb_games id " + std::to_string(game) + ": away_team_id " + g + " names no row of qb_teams",
                             "qb_divisions id " + std::to_string(lg.division) +
                                 ": qb_day_of_play_id 4242 names no row of qb_day_of_plays",
                             "qb_leagues id " + std::to_string(sub) + ": parent_id 9999 names no row of qb_leagues",
                             table.str() + " team " + team0 + " participant " + a +
                                 " game 777: qb_game_id 777 names no row of qb_games",
                         }));
    DropStatisticsTables();
}

VK_INSTANTIATE_DB_TEST(ConsistencyTest);

}  // namespace
