/*
 * Tests the checks that look for broken links between tables, and the writes that must not create
 * such links. The first suite plants rows that name missing rows, or that put a participant on a
 * roster twice, and compares the exact report lines. The second takes a table of writes, each tied
 * to the parent row it needs, and runs each write with the parent present and again after a second
 * connection has deleted it. It uses the orphan check both to clear away dependent rows and to
 * prove that a refused write left nothing behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/Consistency.h"
#include "data/Participants.h"
#include "data/PlayingAreas.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBRankingBreakdowns.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "tests/common/LeagueRows.h"
#include "tests/common/TableTest.h"
#include "util/Holds.h"

namespace {

using vktest::InsertRow;
using vktest::QueryLong;

class ConsistencyTest : public vktest::TableTest {
protected:
    // The lines of a check of the database, in the order it finds them.
    template <class Found>
    std::vector<std::string> Lines(bool (*find)(CDatabase&, int, std::vector<Found>&, CString&),
                                   CString (*text)(const Found&)) {
        // The check returning true means that it ran, not that the database is sound: what it
        // found is in the vector. Each finding is turned into text by the function that belongs to
        // its type.
        std::vector<Found> found;
        CString error;
        EXPECT_TRUE(find(Db(), Kind(), found, error)) << error;
        std::vector<std::string> lines;
        for (const Found& f : found) lines.push_back(text(f).str());
        return lines;
    }
    // A set, so the tests don't depend on the order in which the tables are checked. Two equal
    // lines would count as one.
    std::set<std::string> Orphans() {
        const std::vector<std::string> lines = Lines(VkFindOrphans, VkOrphanText);
        return {lines.begin(), lines.end()};
    }
    // Statistics tables are created per sport while the program runs, so their names have to be
    // asked for. A failed ASSERT here leaves this helper but not the test that called it.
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
    // No WHERE clause is needed, as the league rows made above hold the only sport.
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
    // The order matters: the table must exist before its column is added, and the Goals column
    // before statRow can fill it.
    ASSERT_TRUE(defs.CreateStatisticsTable(table)) << defs.GetLastError();
    ASSERT_TRUE(defs.AddStatisticsColumn("Goals", table)) << defs.GetLastError();
    // Adds a row that names a team, a participant, a game and the sport, so each of the four can
    // be made to point at nothing. The report identifies such a row by team, participant and game.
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
        // The options are stored as text, so an id has to be turned into a string. The option
        // order is term, sport, team, as the expected lines for option_1 and option_3 show.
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
    // Deleting this team orphans the game stored earlier through its away_team_id. The home team
    // stays, so the game gives one line and not two.
    Exec("DELETE FROM " + Q("qb_teams") + " WHERE " + Q("id") + " = " + std::to_string(gone));
    const long roster = InsertRow(Db(), Engine().kind, "qb_rosters",
                                  {{"qb_team_id", std::to_string(gone)}, {"participant_id", std::to_string(ann)}});
    Exec("UPDATE " + Q("qb_divisions") + " SET " + Q("qb_day_of_play_id") + " = 4242");
    // The team and the participant exist here and game 777 doesn't, so the line expected for this
    // row names qb_game_id alone.
    statRow(lg.divisionTeams[0], ann, 777);
    const long sub = InsertRow(Db(), Engine().kind, "qb_leagues",
                               {{"qb_sport_id", std::to_string(lg.sport)}, {"parent_id", "9999"}});
    // A bracket game fed by the loser of a missing game, holds limited to
    // the deleted team and to a missing term.
    const long fed = InsertRow(Db(), Engine().kind, "qb_games", {{"playoff", "1"}, {"playoff_bottom_team_from", "-4545"}});
    // The term and the sport of this hold exist, so only option_3 may be reported.
    const long teamHold = hold(t, s, std::to_string(gone), "Q");
    const long termHold = hold("4343", "", "", "Q");
    const std::string g = std::to_string(gone);
    const std::string team0 = std::to_string(lg.divisionTeams[0]);
    const std::string a = std::to_string(ann);
    // One line is expected for each broken reference. The bracket game is reported with its stored
    // value: the minus sign marks the loser, so -4545 points at game 4545, just as -game pointed
    // at an existing game above and was accepted.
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
    // Removes the table made by this test, whose rows name a missing game. A failed ASSERT would
    // skip this line, but the same call at the start of the test clears such leftovers.
    DropStatisticsTables();
}

// Rows that two users' adds stored at once: a line for each participant who
// stands more than once on one team's roster, with the ids of the rows; the
// same participant on two teams, or two participants on one, is none.
TEST_P(ConsistencyTest, ListsEveryParticipantWhoStandsTwiceOnATeamsRoster) {
    auto lg = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer");
    const long first = lg.divisionTeams[0], second = lg.divisionTeams[1];
    std::vector<long> people;
    for (const char* name : {"'Ann'", "'Bea'", "'Cal'"})
        people.push_back(InsertRow(Db(), Engine().kind, "participants", {{"first_name", name}}));
    // Writes the roster row with plain SQL, since the test needs the same participant on the same
    // team more than once.
    const auto onRoster = [&](long team, long participant) {
        return InsertRow(Db(), Engine().kind, "qb_rosters",
                         {{"qb_team_id", std::to_string(team)}, {"participant_id", std::to_string(participant)}});
    };
    const auto found = [&] { return Lines(VkFindDuplicateRosters, VkDuplicateRosterText); };
    onRoster(first, people[0]);
    onRoster(second, people[0]);
    const long bea1 = onRoster(first, people[1]);
    // So far Ann is on two teams, and Ann and Bea share one. Neither counts as a duplicate.
    EXPECT_EQ(found(), std::vector<std::string>{});

    // The rows of Bea and Cal are inserted in turn, so their ids interleave. The report must still
    // gather them by team and participant: Bea's three rows give one line with three ids, not one
    // line for each pair.
    const long bea2 = onRoster(first, people[1]);
    const long cal1 = onRoster(second, people[2]);
    const long bea3 = onRoster(first, people[1]);
    const long cal2 = onRoster(second, people[2]);
    const std::string f = std::to_string(first), sec = std::to_string(second);
    EXPECT_EQ(found(), (std::vector<std::string>{
                           "qb_rosters ids " + std::to_string(bea1) + ", " + std::to_string(bea2) + ", " +
                               std::to_string(bea3) + ": participant_id " + std::to_string(people[1]) +
                               " stands 3 times on the roster of qb_team_id " + f,
                           "qb_rosters ids " + std::to_string(cal1) + ", " + std::to_string(cal2) +
                               ": participant_id " + std::to_string(people[2]) +
                               " stands 2 times on the roster of qb_team_id " + sec,
                       }));
}

TEST_P(ConsistencyTest, CountsTheRowsOfATableAndFailsOnAMissingOne) {
    InsertRow(Db(), Engine().kind, "terms", {{"term_name", "'Fall'"}});
    InsertRow(Db(), Engine().kind, "terms", {{"term_name", "'Spring'"}});
    CString error;
    EXPECT_EQ(VkCountTableRows(Db(), Kind(), "terms", error), 2) << error;
    // Failure is -1, which keeps a missing table apart from an empty one that would count 0.
    EXPECT_EQ(VkCountTableRows(Db(), Kind(), "no_such_table", error), -1);
    EXPECT_NE(error, "");
}

// The rows a write names, made afresh for each case.
struct Parents {
    // The ids are valid only for the rows of the latest MakeParents call. After EmptyTables they
    // point at nothing, so a new set must be made.
    long term, sport, league, division, otherDivision, team, dayOfPlay, bracket, facility, area, category, person,
        ranking;
};

// A write of a row that names a row of another table, which another user
// deletes between the load and the save: the write is refused with the
// name of what is gone, and writes nothing.
struct ParentCase {
    // Shown with each failure, since one test body runs through the whole list of cases.
    const char* name;
    const char* parentTable;  // the table of the row deleted
    // A pointer to a member, because the case list is built before any row exists. The id is read
    // later as p.*c.parent, from the rows made for that run.
    long Parents::*parent;
    const char* message;
    // This may be the parent's own table or one that loses rows when the parent goes, so its count
    // has to be taken after the delete.
    const char* writtenTable;  // the table whose rows are counted
    // The write; "" when it was stored, else its text.
    std::function<CString(CDatabase&, const Parents&)> write;
};

// Turns an add into the text that a case compares: empty when the returned id is 0 or more, else
// the table's error. The row is taken by value so that Add can be given a pointer to a row it may
// change.
template <class Table, class Row>
CString AddRow(CDatabase& db, Row row) {
    Table table(&db);
    return table.Add(&row) >= 0 ? CString() : table.GetLastError();
}

// Shared by two cases. A day of play of -1 means none, so the first case depends on the league
// alone, while the second passes both and has its day of play deleted.
CString AddDivision(CDatabase& db, long lLeagueID, long lDayOfPlayID) {
    CQBDivision row;
    row.SetQBLeagueID(lLeagueID);
    row.SetQBDayOfPlayID(lDayOfPlayID);
    row.SetDivisionName("Silver");
    row.SetNumberOfTeams(2);
    return AddRow<CQBDivisions>(db, row);
}

// Each write must be valid apart from its parent, as it is first expected to succeed. A new case
// needs an id in Parents, a row in MakeParents, and its tables in the list of EmptyTables;
// otherwise rows of one case would still be there in the next.
const ParentCase kParentCases[] = {
    {"a sport's term", "terms", &Parents::term, "The term was deleted by another user.", "qb_sports",
     [](CDatabase& db, const Parents& p) {
         CQBSport row;
         row.SetTermID(p.term);
         row.SetSportName("Hockey");
         row.SetSportModel("Team");
         row.SetDefaultHour(1);
         return AddRow<CQBSports>(db, row);
     }},
    {"a league's sport", "qb_sports", &Parents::sport, "The sport was deleted by another user.", "qb_leagues",
     [](CDatabase& db, const Parents& p) {
         CQBLeague row;
         row.SetQBSportID(p.sport);
         row.SetLeagueName("Coed");
         return AddRow<CQBLeagues>(db, row);
     }},
    {"a division's league", "qb_leagues", &Parents::league, "The league was deleted by another user.",
     "qb_divisions", [](CDatabase& db, const Parents& p) { return AddDivision(db, p.league, -1); }},
    {"a division's day of play", "qb_day_of_plays", &Parents::dayOfPlay,
     "The day of play was deleted by another user.", "qb_divisions",
     [](CDatabase& db, const Parents& p) { return AddDivision(db, p.league, p.dayOfPlay); }},
    {"a team's division", "qb_divisions", &Parents::division, "The division was deleted by another user.",
     "qb_teams",
     [](CDatabase& db, const Parents& p) {
         CQBTeam row;
         row.SetQBDivisionID(p.division);
         row.SetQBLeagueID(-1);
         row.SetTeamName("Owls");
         // The fixture's team already has number 1 in this division.
         row.SetTeamNumber(2);
         return AddRow<CQBTeams>(db, row);
     }},
    {"a team moved to another division", "qb_divisions", &Parents::otherDivision,
     "The division was deleted by another user.", "qb_teams",
     [](CDatabase& db, const Parents& p) {
         // Covers Update where the other cases cover Add. The team and its present division
         // survive, and only the division it moves to is gone, so the refusal must come from the
         // new value.
         CQBTeams teams(&db);
         // This text equals no expected message, so a team that can't be loaded fails the case
         // instead of passing as a refusal.
         if (teams.SelectByID(p.team) != 1) return CString("team not loaded");
         CQBTeam row = *teams.GetAt(0);
         row.SetQBDivisionID(p.otherDivision);
         return teams.Update(&row) ? CString() : teams.GetLastError();
     }},
    {"a day of play's date", "qb_day_of_plays", &Parents::dayOfPlay, "The day of play was deleted by another user.",
     "qb_dop_dates",
     [](CDatabase& db, const Parents& p) {
         CQBDOPDate row;
         row.SetQBDayOfPlayID(p.dayOfPlay);
         row.SetDate(COleDateTime(2026, 3, 2, 0, 0, 0));
         return AddRow<CQBDOPDates>(db, row);
     }},
    {"a roster row's team", "qb_teams", &Parents::team, "The team was deleted by another user.", "qb_rosters",
     [](CDatabase& db, const Parents& p) {
         CQBRoster row;
         row.SetQBTeamID(p.team);
         row.SetParticipantID(p.person);
         return AddRow<CQBRosters>(db, row);
     }},
    {"a game's bracket", "qb_brackets", &Parents::bracket, "The bracket was deleted by another user.", "qb_games",
     [](CDatabase& db, const Parents& p) {
         CQBGame row;
         // A playoff game is stored with its bracket and match-up but no teams, so the bracket is
         // the parent under test.
         row.SetPlayoff(true);
         row.SetQBBracketID(p.bracket);
         row.SetMatchUp("G1");
         return AddRow<CQBGames>(db, row);
     }},
    {"a game's playing area", "playing_areas", &Parents::area, "The playing area was deleted by another user.",
     "qb_games",
     [](CDatabase& db, const Parents& p) {
         CQBGame row;
         row.SetGameSet(1);
         row.SetGameNumber(1);
         // The fixture has one team, which stands on both sides. The game has no bracket, so the
         // playing area is what goes missing.
         row.SetHomeTeamID(p.team);
         row.SetAwayTeamID(p.team);
         row.SetQBBracketID(-1);
         row.SetPlayingAreaID(p.area);
         row.SetMatchUp("1 vs 1");
         return AddRow<CQBGames>(db, row);
     }},
    {"a statistic's sport", "qb_sports", &Parents::sport, "The sport was deleted by another user.",
     "qb_statistics",
     [](CDatabase& db, const Parents& p) {
         CQBStatistic row;
         row.SetQBSportID(p.sport);
         row.SetStatName("Goals");
         row.SetColumnName("Goals");
         return AddRow<CQBStatistics>(db, row);
     }},
    {"a ranking's breakdown", "qb_rankings", &Parents::ranking, "The ranking was deleted by another user.",
     "qb_ranking_breakdowns",
     [](CDatabase& db, const Parents& p) {
         CQBRankingBreakdown row;
         row.SetQBRankingID(p.ranking);
         return AddRow<CQBRankingBreakdowns>(db, row);
     }},
    {"a playing area's facility", "facilities", &Parents::facility, "The facility was deleted by another user.",
     "playing_areas",
     [](CDatabase& db, const Parents& p) {
         CPlayingArea row;
         row.SetFacilityID(p.facility);
         // Name and abbreviation differ from those of the fixture's Court 1, which lies in the
         // same facility.
         row.SetPlayingAreaName("Court 2");
         row.SetAreaAbbreviation("C2");
         return AddRow<CPlayingAreas>(db, row);
     }},
    {"a participant's category", "categories", &Parents::category, "The category was deleted by another user.",
     "participants",
     [](CDatabase& db, const Parents& p) {
         CParticipant row;
         row.SetMemberID("M-2");
         row.SetLastName("Bell");
         row.SetCategoryID(p.category);
         return AddRow<CParticipants>(db, row);
     }},
    {"a hold's participant", "participants", &Parents::person, "The participant was deleted by another user.",
     "holds",
     [](CDatabase& db, const Parents& p) {
         CHold row;
         row.SetParticipantID(p.person);
         row.SetDescription("Late fee");
         return AddRow<CHolds>(db, row);
     }},
};

// Derives from the first fixture to reuse Orphans, but is a suite of its own with its own
// instantiation below.
class ParentGoneTest : public ConsistencyTest {
protected:
    Parents MakeParents() {
        const auto s = [](long v) { return std::to_string(v); };
        auto& db = Db();
        const auto kind = Engine().kind;
        // The rows are made from the top down, since each insert needs ids from the ones before:
        // the term, then its sport, then the league, then the division, then the team.
        Parents p{};
        p.term = InsertRow(db, kind, "terms", {{"term_name", "'Fall'"}});
        p.sport = InsertRow(db, kind, "qb_sports", {{"term_id", s(p.term)}, {"sport_name", "'Soccer'"}});
        p.league = InsertRow(db, kind, "qb_leagues", {{"qb_sport_id", s(p.sport)}, {"league_name", "'Men'"}});
        p.dayOfPlay = InsertRow(db, kind, "qb_day_of_plays", {{"qb_sport_id", s(p.sport)}, {"dop_name", "'Mon'"}});
        p.division = InsertRow(db, kind, "qb_divisions",
                               {{"qb_league_id", s(p.league)}, {"division_name", "'Gold'"}, {"number_of_teams", "2"}});
        // A second division in the same league, without a team, as the target of the move case.
        p.otherDivision = InsertRow(db, kind, "qb_divisions",
                                    {{"qb_league_id", s(p.league)}, {"division_name", "'Blue'"}, {"number_of_teams", "2"}});
        p.team = InsertRow(db, kind, "qb_teams",
                           {{"qb_division_id", s(p.division)}, {"qb_league_id", "-1"}, {"team_name", "'Hawks'"},
                            {"team_number", "1"}});
        p.bracket = InsertRow(db, kind, "qb_brackets",
                              {{"qb_sport_id", s(p.sport)}, {"bracket_name", "'Cup'"}, {"bracket_abbreviation", "'CU'"},
                               {"number_of_teams", "4"}});
        p.ranking = InsertRow(db, kind, "qb_rankings", {{"qb_sport_id", s(p.sport)}, {"breakdown", "'Offense'"}});
        p.facility = InsertRow(db, kind, "facilities", {{"facility_name", "'Gym'"}, {"facility_abbreviation", "'G'"}});
        p.area = InsertRow(db, kind, "playing_areas",
                           {{"facility_id", s(p.facility)}, {"playing_area_name", "'Court 1'"},
                            {"area_abbreviation", "'C1'"}});
        p.category = InsertRow(db, kind, "categories", {{"category_name", "'Student'"}});
        p.person = InsertRow(db, kind, "participants",
                             {{"first_name", "'Ann'"}, {"last_name", "'Ames'"}, {"category_id", s(p.category)}});
        return p;
    }
    // Deletes the row over the connection, and the rows of the fixture that
    // name it (or name those), as a user's delete of it does.
    void DeleteWithWhatNamesIt(CDatabase& db, const char* table, long lID) {
        // Begins with the row itself, then deletes whatever the orphan check reports until it
        // reports nothing. Deleting the term, for instance, orphans the sport; the next round
        // deletes the sport and orphans its league, and so on down.
        std::vector<std::string> deletes = {"DELETE FROM " + Q(table) + " WHERE " + Q("id") + " = " +
                                            std::to_string(lID)};
        // The limit of 10 rounds ends the loop even if the check kept reporting the same rows. The
        // chains of the fixture are shorter than that.
        for (int round = 0; round < 10 && !deletes.empty(); ++round) {
            ASSERT_EQ(vktest::detail::ExecAll(db, deletes), "");
            deletes.clear();
            std::vector<VkOrphan> orphans;
            CString error;
            ASSERT_TRUE(VkFindOrphans(db, Kind(), orphans, error)) << error;
            // The row text has the form "id 12", and Mid(3) cuts off the first three characters to
            // leave "12". Statistics rows are described by team, participant and game instead, so
            // this works only for tables whose rows are reported by id.
            for (const VkOrphan& o : orphans)
                deletes.push_back("DELETE FROM " + Q(o.table.str()) + " WHERE " + Q("id") + " = " + o.row.Mid(3).str());
        }
    }
    void EmptyTables() {
        // The list has to cover each table that MakeParents fills or a case writes to. A row left
        // over would change the counts, or turn up as an orphan in a later case.
        for (const char* table : {"holds", "participants", "categories", "playing_areas", "facilities",
                                  "qb_ranking_breakdowns", "qb_rankings", "qb_statistics", "qb_games", "qb_rosters",
                                  "qb_dop_dates", "qb_teams", "qb_divisions", "qb_day_of_plays", "qb_brackets",
                                  "qb_leagues", "qb_sports", "terms"})
            Exec("DELETE FROM " + Q(table));
    }
};

// Each write is first stored beside its parent (the case's write is sound),
// then, the parent deleted over a second connection after the rows were
// read, refused with the parent's name: nothing is written and the
// database holds no row that names a missing one.
TEST_P(ParentGoneTest, AWriteUnderARowAnotherUserDeletedWritesNothingAndSaysWhich) {
    // The second connection plays the other user: the deletes go through it, while the writes
    // under test use the fixture's own.
    CDatabase other;
    other.Open(Engine().dsn.c_str());
    for (const ParentCase& c : kParentCases) {
        SCOPED_TRACE(c.name);
        EmptyTables();
        Parents p = MakeParents();
        // With the parent in place the write must be stored. This shows that the later refusal is
        // due to the missing parent and not to a mistake in the row.
        EXPECT_EQ(c.write(Db(), p), "");
        // The write just stored its row, so the tables are emptied and filled again. Otherwise the
        // second attempt could be refused as a duplicate of the first.
        EmptyTables();
        p = MakeParents();
        DeleteWithWhatNamesIt(other, c.parentTable, p.*c.parent);
        // Counted after the delete, which can itself take rows from this table. In the first case
        // the fixture's sport goes with its term, so the count is 0 before the write and must
        // still be 0 after it.
        const long before = QueryLong(Db(), "SELECT COUNT(*) FROM " + Q(c.writtenTable));
        EXPECT_EQ(c.write(Db(), p), c.message);
        EXPECT_EQ(QueryLong(Db(), "SELECT COUNT(*) FROM " + Q(c.writtenTable)), before);
        // Holds for the whole database, so it would also show a row that the refused write left in
        // some table other than the counted one.
        EXPECT_EQ(Orphans(), std::set<std::string>{});
    }
    other.Close();
}

// A write of many rows under one parent reads it under lock once in its
// transaction.
TEST_P(ParentGoneTest, ManyRowsUnderOneParentReadItOnce) {
    const Parents p = MakeParents();
    size_t reads = 0;
    // Counts the statements whose text selects from qb_teams by id. The match is on the text, so a
    // change in how that query is written would give a count of 0 and fail the test.
    Db().SetStatementObserver([&](const std::string& sql) {
        if (sql.find("FROM " + Q("qb_teams") + " WHERE " + Q("id")) != std::string::npos) ++reads;
    });
    // Opened before the first add, so that the five adds share one transaction. The single read is
    // expected within one transaction, not across several.
    CDBTransaction transaction(Db());
    CQBRosters rosters(&Db());
    for (int i = 0; i < 5; ++i) {
        CQBRoster row;
        row.SetQBTeamID(p.team);
        // A new participant for each row, so that nobody stands twice on the team's roster.
        row.SetParticipantID(InsertRow(Db(), Engine().kind, "participants", {{"first_name", "'P'"}}));
        EXPECT_GT(rosters.Add(&row), 0) << rosters.GetLastError();
    }
    EXPECT_TRUE(transaction.Commit());
    // The observer refers to the local counter, so it must be removed before the test returns.
    Db().SetStatementObserver(nullptr);
    // Five adds under the same team, but one read of it: without the sharing there would be one
    // read for each add.
    EXPECT_EQ(reads, 1u);
}

VK_INSTANTIATE_DB_TEST(ConsistencyTest);
// A derived fixture isn't covered by the instantiation of its base, so the suite needs this line
// for its tests to run.
VK_INSTANTIATE_DB_TEST(ParentGoneTest);

}  // namespace
