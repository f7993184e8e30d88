// A small sport with player statistics for the statistics tests: the
// league rows of LeagueRows (two division teams, one team on the league),
// a bracket, games of both kinds, players, and the sport's statistics table
// with the columns goals and shots.
#pragma once

#include <string>
#include <vector>

#include "../data/LeagueRows.h"
#include "QBSports.h"
#include "QBStatistics.h"
#include "SportStatistics.h"
#include "StatisticSums.h"
#include "TableTest.h"

namespace vktest {

class StatisticsFixture : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        ResetStatisticsSums();
    }
    void TearDown() override {
        ResetStatisticsSums();
        TableTest::TearDown();
    }

    // The sport with its statistics table (goals, shots) and the plain
    // statistics Goals and Shots.
    void MakeSport(const std::string& name = "Soccer") {
        lg = LeagueRows::Make(Db(), Engine().kind, name);
        table = StatisticsTableName(lg.sport);
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("statistics_table") + " = '" + std::string(table) + "', " +
             Q("statistics") + " = 1 WHERE " + Q("id") + " = " + std::to_string(lg.sport));
        CQBStatistics statistics(&Db());
        ASSERT_TRUE(statistics.CreateStatisticsTable(table)) << statistics.GetLastError();
        for (const char* column : {"goals", "shots"})
            ASSERT_TRUE(statistics.AddStatisticsColumn(column, table)) << statistics.GetLastError();
        AddStatistic("Goals", "", "goals");
        AddStatistic("Shots", "", "shots");
        bracket = InsertRow(Db(), Engine().kind, "qb_brackets",
                            {{"qb_sport_id", std::to_string(lg.sport)}, {"bracket_name", "'Cup'"}});
    }
    long AddStatistic(const std::string& name, const std::string& formula, const std::string& column,
                      bool print = false, const std::string& sort = "", const std::string& other = "") {
        CQBStatistics statistics(&Db());
        CQBStatistic row;
        row.SetQBSportID(lg.sport);
        row.SetStatName(name.c_str());
        row.SetFormula(formula.c_str());
        row.SetColumnName(column.c_str());
        row.SetPrint(print);
        row.SetSort(sort.c_str());
        row.SetOther(other.c_str());
        const long id = statistics.Add(&row);
        EXPECT_GT(id, 0) << statistics.GetLastError();
        return id;
    }
    CQBStatistic Statistic(const std::string& name) {
        CQBStatistics statistics(&Db());
        EXPECT_EQ(statistics.GetQBStatisticsByQBSportID(lg.sport, "", "",
                                                        ("|s|stat_name|e| = '" + name + "'").c_str()),
                  1);
        return statistics.GetSize() > 0 ? *statistics.GetAt(0) : CQBStatistic();
    }
    CQBSport Sport() {
        CQBSports sports(&Db());
        EXPECT_EQ(sports.GetQBSportByID(lg.sport, "", ""), 1);
        return sports.GetSize() > 0 ? *sports.GetAt(0) : CQBSport();
    }
    // A league game (home team in the division) or a bracket game.
    long LeagueGame() {
        return InsertRow(Db(), Engine().kind, "qb_games",
                         {{"qb_bracket_id", "-1"},
                          {"home_team_id", std::to_string(lg.divisionTeams[0])},
                          {"away_team_id", std::to_string(lg.divisionTeams[1])}});
    }
    long BracketGame() {
        return InsertRow(Db(), Engine().kind, "qb_games",
                         {{"qb_bracket_id", std::to_string(bracket)},
                          {"home_team_id", std::to_string(lg.divisionTeams[0])},
                          {"away_team_id", std::to_string(lg.divisionTeams[1])}});
    }
    long Person(const std::string& first, const std::string& last, const std::string& mi = "") {
        return InsertRow(Db(), Engine().kind, "participants",
                         {{"first_name", "'" + first + "'"}, {"last_name", "'" + last + "'"}, {"mi", "'" + mi + "'"}});
    }
    void AddRoster(long team, long participant, bool captain = false) {
        InsertRow(Db(), Engine().kind, "qb_rosters",
                  {{"qb_team_id", std::to_string(team)},
                   {"participant_id", std::to_string(participant)},
                   {"captain", captain ? "1" : "0"}});
    }
    void AddStats(long team, long participant, long game, double goals, double shots) {
        CSportStatistics rows(table, &Db());
        CSportStatistic row;
        row.SetQBTeamID(team);
        row.SetParticipantID(participant);
        row.SetQBGameID(game);
        row.SetQBSportID(lg.sport);
        row.SetValue("goals", goals);
        row.SetValue("shots", shots);
        ASSERT_TRUE(rows.Add(&row)) << rows.GetLastError();
    }

    LeagueRows lg;
    CString table;
    long bracket = -1;
};

}  // namespace vktest
