// The generator's roster queries: the roster rows of a sport by the last
// name's first letters, and the roster counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/common/LeagueRows.h"
#include "data/QBRosters.h"
#include "tests/common/TableTest.h"

namespace {

using vktest::InsertRow;

class StatisticsRosterQueriesTest : public vktest::TableTest {
protected:
    long Person(const std::string& first, const std::string& last) {
        return InsertRow(Db(), Engine().kind, "participants",
                         {{"first_name", "'" + first + "'"}, {"last_name", "'" + last + "'"}});
    }
    void AddRoster(long team, long participant) {
        InsertRow(Db(), Engine().kind, "qb_rosters",
                  {{"qb_team_id", std::to_string(team)}, {"participant_id", std::to_string(participant)}, {"captain", "0"}});
    }
    // (team, participant) of the rows loaded, sorted.
    static std::vector<std::pair<long, long>> Rows(const CQBRosters& rosters) {
        std::vector<std::pair<long, long>> rows;
        for (int i = 0; i < rosters.GetSize(); ++i)
            rows.emplace_back(rosters.GetAt(i)->GetQBTeamID(), rosters.GetAt(i)->GetParticipantID());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_P(StatisticsRosterQueriesTest, RowsOfASportByLastNamePrefix) {
    const auto soccer = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const auto hockey = vktest::LeagueRows::Make(Db(), Engine().kind, "Hockey");
    const long adams = Person("Ann", "Adams");
    const long allen = Person("Al", "allen");  // lower case still starts with A
    const long brown = Person("Bob", "Brown");
    const long obrien = Person("Pat", "O''Brien");
    const long under = Person("Una", "A_x");
    const long gone = 987654;  // a participant that no longer exists

    // Adams plays on two teams of the sport: a division team and the team
    // hanging on the league; and on a team of another sport.
    AddRoster(soccer.divisionTeams[0], adams);
    AddRoster(soccer.leagueTeam, adams);
    AddRoster(hockey.divisionTeams[0], adams);
    AddRoster(soccer.divisionTeams[1], allen);
    AddRoster(soccer.divisionTeams[1], brown);
    AddRoster(soccer.divisionTeams[0], obrien);
    AddRoster(soccer.divisionTeams[0], gone);
    AddRoster(soccer.divisionTeams[1], under);

    struct Case {
        const char* prefix;
        std::vector<std::pair<long, long>> expected;
    };
    std::vector<Case> cases = {
        {"A",
         {{soccer.divisionTeams[0], adams},
          {soccer.divisionTeams[1], allen},
          {soccer.divisionTeams[1], under},
          {soccer.leagueTeam, adams}}},
        {"B", {{soccer.divisionTeams[1], brown}}},
        {"O'", {{soccer.divisionTeams[0], obrien}}},
        {"A_", {{soccer.divisionTeams[1], under}}},  // "_" is no wildcard
        {"%", {}},
        {"Z", {}},
    };
    for (auto& c : cases) std::sort(c.expected.begin(), c.expected.end());
    for (const auto& c : cases) {
        CQBRosters rosters(&Db());
        EXPECT_EQ(rosters.GetQBRostersByQBSportIDAndLastNameInitial(soccer.sport, c.prefix),
                  static_cast<int>(c.expected.size()))
            << c.prefix << ": " << rosters.GetLastError();
        EXPECT_EQ(Rows(rosters), c.expected) << c.prefix;
    }
    // By id, whatever plan the engine takes.
    CQBRosters byID(&Db());
    ASSERT_EQ(byID.GetQBRostersByQBSportIDAndLastNameInitial(soccer.sport, "A"), 4);
    for (int i = 1; i < 4; ++i) EXPECT_LT(byID.GetAt(i - 1)->GetID(), byID.GetAt(i)->GetID());
    // The rows loaded replace the earlier ones.
    CQBRosters rosters(&Db());
    ASSERT_EQ(rosters.GetQBRostersByQBSportIDAndLastNameInitial(soccer.sport, "A"), 4);
    ASSERT_EQ(rosters.GetQBRostersByQBSportIDAndLastNameInitial(hockey.sport, "A"), 1);
    EXPECT_EQ(rosters.GetSize(), 1);
}

TEST_P(StatisticsRosterQueriesTest, CountsRosterRows) {
    const auto soccer = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const long ann = Person("Ann", "Adams");
    const long bob = Person("Bob", "Brown");
    AddRoster(soccer.divisionTeams[0], ann);
    AddRoster(soccer.divisionTeams[0], bob);
    AddRoster(soccer.leagueTeam, ann);

    CQBRosters rosters(&Db());
    EXPECT_EQ(rosters.Count(""), 3);
    EXPECT_EQ(rosters.Count(CString::Sprintf("|s|participant_id|e| = %ld", ann)), 2);
    EXPECT_EQ(rosters.CountByQBTeamID(soccer.divisionTeams[0]), 2);
    EXPECT_EQ(rosters.CountByQBTeamID(soccer.leagueTeam), 1);
    EXPECT_EQ(rosters.CountByQBTeamID(soccer.divisionTeams[1]), 0);  // a team without roster rows
    EXPECT_EQ(rosters.Count("|s|no_such_column|e| = 1"), -1);
    EXPECT_FALSE(rosters.GetLastError().IsEmpty());
}

}  // namespace

VK_INSTANTIATE_DB_TEST(StatisticsRosterQueriesTest);
