/*
 * Exercises CQBRosters, which keeps the rows that put participants on teams: adding, queued bulk
 * inserts, listing, captain flags and deletes. Tests build leagues with LeagueRows and people with
 * direct inserts, then go through CQBRosters and compare its return values, error texts and loaded
 * rows with what the database holds. The rule behind much of it is that a participant may be on a
 * team's roster once, though on several teams. A list call leaves its rows in the CQBRosters
 * object, where GetSize and GetAt read them until a later call loads others.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/common/LeagueRows.h"
#include "data/QBRosters.h"
#include "tests/common/TableTest.h"

namespace {

using vktest::InsertRow;

class RostersTest : public vktest::TableTest {
protected:
    // The names go into the SQL between quotes as they are, so a name passed here must not contain
    // an apostrophe.
    long Person(const std::string& first, const std::string& last) {
        return InsertRow(Db(), Engine().kind, "participants",
                         {{"first_name", "'" + first + "'"}, {"last_name", "'" + last + "'"}});
    }
    // Goes through Add, so its checks apply: the pair of team and participant must be new. A test
    // that needs a duplicate has to insert the row directly.
    long AddRoster(long team, long participant, bool captain = false) {
        CQBRosters rosters;
        CQBRoster r;
        r.SetQBTeamID(team);
        r.SetParticipantID(participant);
        r.SetCaptain(captain);
        const long id = rosters.Add(&r);
        EXPECT_GT(id, 0) << rosters.GetLastError();
        return id;
    }
    // Counts what is stored, without asking CQBRosters, so rows that are still queued don't show.
    // Without a condition it counts the whole table.
    long Rows(const std::string& where = "") { return vktest::CountRows(Db(), Engine().kind, "qb_rosters", where); }
    // Keeps the order of the loaded rows, so comparing the result with a vector checks the sorting
    // as well.
    std::vector<long> Participants(const CQBRosters& rosters) {
        std::vector<long> ids;
        for (int i = 0; i < rosters.GetSize(); ++i) ids.push_back(rosters.GetAt(i)->GetParticipantID());
        return ids;
    }
};

TEST_P(RostersTest, AddValidatesAndRefusesADuplicate) {
    const auto lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const long ann = Person("Ann", "Adams");
    CQBRosters rosters;
    CQBRoster empty;
    // Both missing ids are reported together, one line each.
    EXPECT_EQ(rosters.Add(&empty), -1);
    EXPECT_EQ(rosters.GetLastError(), "Internal Error: No QBTeam.\r\nInternal Error: No Participant.\r\n");

    const long first = AddRoster(lg.divisionTeams[0], ann);
    CQBRoster again;
    again.SetQBTeamID(lg.divisionTeams[0]);
    again.SetParticipantID(ann);
    EXPECT_EQ(rosters.Add(&again), -1);
    EXPECT_EQ(rosters.GetLastError(), "The participant is already on the team's roster.\r\n");
    EXPECT_EQ(Rows(), 1);
    // Another team of the same sport takes the participant.
    AddRoster(lg.divisionTeams[1], ann);

    // An update may keep its own team and participant, not move onto another row's.
    ASSERT_EQ(rosters.GetQBRosterByID(first, "", ""), 1);
    // A copy, so that the edits below don't depend on the rows that the object holds.
    CQBRoster row = *rosters.GetAt(0);
    row.SetCaptain(true);
    EXPECT_TRUE(rosters.Update(&row)) << rosters.GetLastError();
    // Ann already has a row on this team under another id, so the move would make a duplicate.
    row.SetQBTeamID(lg.divisionTeams[1]);
    EXPECT_FALSE(rosters.Update(&row));
    EXPECT_EQ(rosters.GetLastError(), "The participant is already on the team's roster.\r\n");
    // This pair matches no stored row, which leaves the missing id as the only error to report.
    CQBRoster noID;
    noID.SetQBTeamID(999999);
    noID.SetParticipantID(999999);
    EXPECT_FALSE(rosters.Update(&noID));
    EXPECT_EQ(rosters.GetLastError(), "Invalid rosters id.\r\n");
}

// Rows queued for a bulk insert stay queued through the uniqueness test of
// the next ones, which refuses a participant queued or stored for the team
// as Add refuses it (the team's stored rows read once for the rows queued
// one after another); written, they hold their ids in the order queued.
TEST_P(RostersTest, QueuedRowsAreTestedWithoutBeingWritten) {
    const auto lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const long team = lg.divisionTeams[0];
    std::vector<long> people;
    // Eight people: the first is stored at once, the other seven are queued.
    for (const char* last : {"Adams", "Brown", "Clark", "Davis", "Evans", "Fox", "Gray", "Hill"})
        people.push_back(Person("Ann", last));
    const long stored = AddRoster(team, people[0]);
    CQBRosters rosters(&Db());
    rosters.SetPreparedWrites(true);
    // Must be on before the first add below; otherwise Add would write each row at once and return
    // its id.
    rosters.SetDeferredInserts(true);
    auto add = [&](long participant) {
        CQBRoster r;
        r.SetQBTeamID(team);
        r.SetParticipantID(participant);
        return rosters.Add(&r);
    };
    // Add returns 0 for a queued row, as its id isn't known until it is written, and -1 for a
    // refused one. The loop starts at 1 because people[0] is already on the roster.
    for (size_t i = 1; i < people.size(); ++i) EXPECT_EQ(add(people[i]), 0) << rosters.GetLastError();
    EXPECT_EQ(Rows(), 1);
    // people[0] is refused because of its stored row, people[3] because of its queued one.
    for (const long again : {people[0], people[3]}) {
        EXPECT_EQ(add(again), -1);
        EXPECT_EQ(rosters.GetLastError(), "The participant is already on the team's roster.\r\n");
    }
    EXPECT_EQ(Rows(), 1);
    ASSERT_TRUE(rosters.FlushDeferredInserts()) << rosters.GetLastError();
    // Written, they are stored rows: refused as those are.
    EXPECT_EQ(add(people[5]), -1);
    EXPECT_EQ(rosters.GetLastError(), "The participant is already on the team's roster.\r\n");
    // One row stored earlier plus seven flushed makes eight, in the same order as people.
    ASSERT_EQ(rosters.ListQBRostersOfTeamInAddedOrder(team), static_cast<int>(people.size()));
    EXPECT_EQ(Participants(rosters), people);
    EXPECT_EQ(rosters.GetAt(0)->GetID(), stored);
}

TEST_P(RostersTest, TeamRosterByNameWithCaptainsFirstOnRequest) {
    const auto lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const long team = lg.divisionTeams[0];
    const long bob = Person("Bob", "Brown");
    const long zoe = Person("Zoe", "Adams");
    const long ann = Person("Ann", "Adams");
    AddRoster(team, bob, true);
    AddRoster(team, zoe);
    AddRoster(team, ann);
    // Al Aaron would sort first by name, so he would show at once if the list took in another
    // team.
    AddRoster(lg.divisionTeams[1], Person("Al", "Aaron"));

    CQBRosters rosters;
    ASSERT_EQ(rosters.GetTeamRoster(team, "", false), 3) << rosters.GetLastError();
    // By last name, then first name. The rows were added as Bob, Zoe, Ann, so neither the order
    // added nor its reverse by team would pass as sorted by accident.
    EXPECT_EQ(Participants(rosters), (std::vector<long>{ann, zoe, bob}));
    ASSERT_EQ(rosters.GetTeamRoster(team, "", true), 3);
    // Captains come first and the rest stay in name order.
    EXPECT_EQ(Participants(rosters), (std::vector<long>{bob, ann, zoe}));
    EXPECT_TRUE(rosters.GetAt(0)->GetCaptain());
    ASSERT_EQ(rosters.GetTeamRoster(team, "participant_id", false), 3);
    EXPECT_EQ(rosters.GetAt(0)->GetID(), -1);  // only the columns asked for
    EXPECT_EQ(rosters.GetQBRostersByQBTeamID(team, "", "|s|participant_id|e|"), 3);
}

TEST_P(RostersTest, ParticipantsTeamsInASportCoverBothKindsOfTeam) {
    const auto soccer = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const auto tennis = vktest::LeagueRows::Make(Db(), Engine().kind, "Tennis");
    const long ann = Person("Ann", "Adams");
    const long bob = Person("Bob", "Brown");
    const long inDivision = AddRoster(soccer.divisionTeams[0], ann);
    const long onLeague = AddRoster(soccer.leagueTeam, ann);
    AddRoster(tennis.divisionTeams[0], bob);

    CQBRosters rosters;
    // An ASSERT, because the next line reads rows 0 and 1 and needs both to exist.
    ASSERT_EQ(rosters.GetQBRostersByQBSportIDAndParticipantID(soccer.sport, ann), 2) << rosters.GetLastError();
    // A set, since the order of the two rows isn't part of what is checked.
    std::set<long> ids = {rosters.GetAt(0)->GetID(), rosters.GetAt(1)->GetID()};
    EXPECT_EQ(ids, (std::set<long>{inDivision, onLeague}));
    // Bob plays only in tennis, so the soccer query must find nothing.
    EXPECT_EQ(rosters.GetQBRostersByQBSportIDAndParticipantID(soccer.sport, bob), 0);
    EXPECT_EQ(rosters.GetQBRostersByQBSportIDAndParticipantID(tennis.sport, bob), 1);
}

TEST_P(RostersTest, CaptainToggles) {
    const auto lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const long ann = Person("Ann", "Adams");
    const long id = AddRoster(lg.divisionTeams[0], ann);
    CQBRosters rosters;
    // Reads the flag afresh from the database on each call, so it shows what was stored. The size
    // is tested first so that an empty result gives false instead of reaching for row 0.
    auto captain = [&] {
        EXPECT_EQ(rosters.GetQBRosterByID(id, "captain", ""), 1);
        return rosters.GetSize() && rosters.GetAt(0)->GetCaptain();
    };
    // AddRoster left the flag off, so the first toggle turns it on and the second, by participant
    // and team, turns it off again.
    ASSERT_TRUE(rosters.ToggleCaptain(id)) << rosters.GetLastError();
    EXPECT_TRUE(captain());
    ASSERT_TRUE(rosters.ToggleCaptainByParticipantIDAndQBTeamID(ann, lg.divisionTeams[0]));
    EXPECT_FALSE(captain());
    // Ann isn't on this team, and the id below belongs to no row: a toggle that finds no row
    // returns false and leaves her real row alone.
    EXPECT_FALSE(rosters.ToggleCaptainByParticipantIDAndQBTeamID(ann, lg.divisionTeams[1]));
    EXPECT_FALSE(rosters.ToggleCaptain(id + 1000));
    EXPECT_FALSE(captain());

    // Setting the flag leaves a row that has it as it is.
    for (bool flag : {true, true, false, false}) {
        // The repeated values matter: setting a flag to what it already is must still return true,
        // so success can't be judged by whether the stored value changed.
        ASSERT_TRUE(rosters.SetCaptainByParticipantIDAndQBTeamID(ann, lg.divisionTeams[0], flag))
            << rosters.GetLastError();
        EXPECT_EQ(captain(), flag);
    }
    // False here means that there is no such row, unlike an unchanged flag.
    EXPECT_FALSE(rosters.SetCaptainByParticipantIDAndQBTeamID(ann, lg.divisionTeams[1], true));
}

TEST_P(RostersTest, RemovingAPlayerRemovesEveryMatchingRow) {
    const auto lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const long ann = Person("Ann", "Adams");
    const long bob = Person("Bob", "Brown");
    AddRoster(lg.divisionTeams[0], bob);
    AddRoster(lg.divisionTeams[1], ann);
    // Older data may hold a participant twice on one team.
    for (int i = 0; i < 2; ++i)
        InsertRow(Db(), Engine().kind, "qb_rosters",
                  {{"qb_team_id", std::to_string(lg.divisionTeams[0])}, {"participant_id", std::to_string(ann)}});

    CQBRosters rosters;
    // The call removes both of Ann's rows on this team, which were inserted directly because Add
    // would refuse the second.
    ASSERT_TRUE(rosters.DeleteQBRosterByParticipantIDAndQBTeamID(ann, lg.divisionTeams[0]));
    EXPECT_EQ(Rows(Q("participant_id") + " = " + std::to_string(ann)), 1);  // the other team keeps Ann
    // Of four rows, Bob's on this team and Ann's on the other remain.
    EXPECT_EQ(Rows(), 2);
    // With nothing left to match, the same delete now returns false.
    EXPECT_FALSE(rosters.DeleteQBRosterByParticipantIDAndQBTeamID(ann, lg.divisionTeams[0]));
    EXPECT_FALSE(rosters.Delete(0));
    EXPECT_EQ(rosters.GetLastError(), "No rosters to delete.");
}

TEST_P(RostersTest, DeletesBySportAndByTeamsStayInTheirScope) {
    const auto soccer = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const auto tennis = vktest::LeagueRows::Make(Db(), Engine().kind, "Tennis");
    const long ann = Person("Ann", "Adams");
    // All four rows belong to the same participant, so only the team can tell which ones a delete
    // should take.
    AddRoster(soccer.divisionTeams[0], ann);
    AddRoster(soccer.leagueTeam, ann);
    AddRoster(tennis.divisionTeams[0], ann);
    AddRoster(tennis.divisionTeams[1], ann);

    CQBRosters rosters;
    // Takes the soccer rows of the division team and of the league team, leaving the two in
    // tennis.
    ASSERT_TRUE(rosters.DeleteQBRostersByQBSportID(soccer.sport)) << rosters.GetLastError();
    EXPECT_EQ(Rows(), 2);
    // The team ids are passed as text, here a list of just one.
    ASSERT_TRUE(rosters.DeleteQBRostersByQBTeamIDs(CString::Sprintf("%ld", tennis.divisionTeams[1])));
    EXPECT_EQ(Rows(Q("qb_team_id") + " = " + std::to_string(tennis.divisionTeams[0])), 1);
    EXPECT_EQ(Rows(), 1);
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters.
VK_INSTANTIATE_DB_TEST(RostersTest);

}  // namespace
