// The look-ups the hold list page and the hold dialog read: terms, sports
// and teams by name, and a participant's teams in a sport.
#include <gtest/gtest.h>

#include "tests/common/LeagueRows.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "tests/common/TableTest.h"
#include "data/Terms.h"

namespace {

using vktest::InsertRow;

class LookupsTest : public vktest::TableTest {};

TEST_P(LookupsTest, NamesOfTermsSportsAndTeams) {
    const long fall = InsertRow(Db(), Engine().kind, "terms", {{"term_name", "'Fall'"}});
    InsertRow(Db(), Engine().kind, "terms", {{"term_name", "'Autumn'"}});
    const auto lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("term_id") + " = " + std::to_string(fall));

    CTerms terms;
    EXPECT_EQ(terms.GetTermByID(0, "", ""), 0);  // an empty option read as a number
    ASSERT_EQ(terms.GetTermByID(fall, "", ""), 1);
    EXPECT_EQ(terms.GetAt(0)->GetTermName(), "Fall");
    ASSERT_EQ(terms.Select("", "", "|s|term_name|e|"), 2);
    EXPECT_EQ(terms.GetAt(0)->GetTermName(), "Autumn");

    CQBSports sports;
    ASSERT_EQ(sports.GetQBSportsByTermID(fall, "id, term_id, sport_name", ""), 1);
    EXPECT_EQ(sports.GetAt(0)->GetID(), lg.sport);
    EXPECT_EQ(sports.GetQBSportByID(lg.sport, "sport_name", ""), 1);

    CQBTeams teams;
    EXPECT_EQ(teams.GetTeamNameByID(lg.leagueTeam), "Soccer Free Team");
    EXPECT_EQ(teams.GetTeamNameByID(424242), "");
    EXPECT_EQ(teams.GetQBTeamByID(lg.divisionTeams[0], "id, team_name", ""), 1);
}

TEST_P(LookupsTest, ParticipantOnTheSameTeamTwiceGivesOneRowPerRosterRow) {
    const auto lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const long ann = InsertRow(Db(), Engine().kind, "participants", {{"first_name", "'Ann'"}});
    // Older data may list a participant twice on one team.
    for (int i = 0; i < 2; ++i)
        InsertRow(Db(), Engine().kind, "qb_rosters",
                  {{"qb_team_id", std::to_string(lg.divisionTeams[0])}, {"participant_id", std::to_string(ann)}});
    CQBRosters rosters;
    EXPECT_EQ(rosters.GetQBRostersByQBSportIDAndParticipantID(lg.sport, ann), 2);
}

VK_INSTANTIATE_DB_TEST(LookupsTest);

}  // namespace
