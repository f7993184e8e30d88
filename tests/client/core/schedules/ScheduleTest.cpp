// A division's schedule on the tiny sample campus, on each engine: built
// from the shipped match-up templates onto a weekly day of play, loaded
// from the stored games, saved in one transaction (again, with fewer game
// sets, after a failure, after a game vanished) and checked for clashes in
// a playing area. What is stored is read back by queries of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "tests/client/core/CampusFixture.h"
#include "client/core/setup/DaysOfPlayLogic.h"
#include "tests/common/GameRows.h"
#include "data/Options.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "client/core/schedules/ScheduleLayout.h"
#include "client/core/schedules/ScheduleSave.h"
#include "client/core/schedules/ScheduleSlots.h"
#include "client/core/schedules/ScheduleWizardLogic.h"

namespace {

using vktest::Clock;

// The match-up templates as shipped.
const std::string kShippedMatchUps = std::string(VK_TEST_SOURCE_DIR) + "/client/vksched.ini";

// Rows of numbers read straight from the database.
std::vector<std::vector<long>> QueryRows(CDatabase& db, const std::string& sql, int nColumns) {
    // A recordset without bound fields: the framework calls DoFieldExchange whenever the cursor
    // lands on a row, and the override copies that row's columns into a vector by index.
    struct Rs : CRecordset {
        Rs(CDatabase* db, int n) : CRecordset(db), columns(n) {}
        int columns;
        std::vector<long> row;
        void DoFieldExchange(CFieldExchange*) override {
            // The same object serves all rows, so without this the columns of earlier rows would
            // pile up in front.
            row.clear();
            for (int i = 0; i < columns; ++i) {
                CString s;
                GetColumnText(i, s);
                // Columns are fetched as text and converted, and text that is not a number becomes
                // 0, so the helper suits numeric columns only.
                row.push_back(std::atol(s));
            }
        }
    } rs(&db, nColumns);
    rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str());
    std::vector<std::vector<long>> rows;
    while (!rs.IsEOF()) {
        // The row is copied because the next move overwrites it.
        rows.push_back(rs.row);
        rs.MoveNext();
    }
    return rows;
}


// Extends the campus fixture with what a schedule test needs: a day of play, a division of a
// chosen size, schedules and wizard openings for them, and ways to read the database back without
// the code under test. Helpers that write to the database use EXPECT, so a failed step is reported
// but the test goes on.
class ScheduleTest : public vktest::CampusTest {
protected:
    void TearDown() override {
        // A test that stops early can leave its trigger behind, so it is dropped before the base
        // class tears down. The Ready check skips this when there is no database to talk to.
        if (Ready()) Exec("DROP TRIGGER IF EXISTS " + Q("vk_refuse_when"));
        CampusTest::TearDown();
    }
    // Makes the database refuse the event on qb_games for rows that meet
    // the condition (on NEW or OLD).
    void RefuseGamesWhen(const std::string& event, const std::string& when) {
        // SQLite raises an abort from a WHEN trigger, while the other engines need a row trigger
        // that signals an error state. Both carry "refused by test", the text a test can look for
        // in the save's error. The trigger's name is fixed, so one must be dropped before the next
        // is made.
        if (Engine().kind == vktest::DbKind::SQLite)
            Exec("CREATE TRIGGER " + Q("vk_refuse_when") + " BEFORE " + event + " ON " + Q("qb_games") + " WHEN " +
                 when + " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        else
            Exec("CREATE TRIGGER " + Q("vk_refuse_when") + " BEFORE " + event + " ON " + Q("qb_games") +
                 " FOR EACH ROW IF " + when + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; "
                 "END IF");
    }
    std::string Col(const char* name) { return Q(name); }

    // A weekly day of play of the sport with enough Mondays for any
    // template.
    long WeeklyDayOfPlay() {
        // January 1, 2030 is a Tuesday, so the first date is Monday, January 7. Sixty weeks are
        // enough for the longest schedule built here, two round robins of 24 teams, which takes 2
        // x 23 = 46 game sets.
        CDayOfPlayForm form;
        form.name = "Every Monday";
        form.frequency = VK_DOP_WEEKLY;
        form.weekdays[1] = true;
        form.maxWeeks = 60;
        form.startDate = COleDateTime(2030, 1, 1, 0, 0, 0);
        // Save hands the id of the new day of play back through this variable. It stays -1 if the
        // save fails.
        long id = -1;
        CString error;
        EXPECT_TRUE(CDaysOfPlayLogic::Save(m_lSportID, true, id, form, CDaysOfPlayLogic::GenerateDates(form), error))
            << error;
        return id;
    }
    // A new division of the sport with n teams.
    long AddDivision(int n, long lDayOfPlayID) {
        // The league comes from the divisions that already exist for the sport; the inner join
        // leaves out leagues that have no division yet.
        const long league = vktest::QueryLong(
            Db(), "SELECT MIN(" + Col("qb_league_id") + ") FROM " + Q("qb_divisions") + " d INNER JOIN " +
                      Q("qb_leagues") + " l ON d." + Col("qb_league_id") + " = l." + Col("id") + " WHERE l." +
                      Col("qb_sport_id") + " = " + std::to_string(m_lSportID));
        CQBDivisions divisions(&Db());
        CQBDivision row;
        row.SetQBLeagueID(league);
        row.SetQBDayOfPlayID(lDayOfPlayID);
        row.SetDivisionName(CString::Sprintf("Size %d", n));
        // The tests read n teams of the new division right afterwards, and nothing in this fixture
        // adds them: they have to come with the division and its number of teams.
        row.SetNumberOfTeams(n);
        const long id = divisions.Add(&row);
        EXPECT_GT(id, 0) << divisions.GetLastError();
        return id;
    }
    // The schedule's lists for the division: its teams by number, every
    // playing area, the dates of the day of play.
    CSchedule ScheduleOf(long lDivisionID, long lDayOfPlayID) {
        CSchedule schedule;
        CQBTeams teams(&Db());
        std::vector<CScheduleTeam> list;
        // The order of this list matters, because a team's place in it is the number the match-up
        // templates refer to.
        for (int i = 0, n = teams.ListQBTeamsOfDivisionByNumber(lDivisionID); i < n; ++i)
            list.push_back({teams.GetAt(i)->GetTeamName(), teams.GetAt(i)->GetID()});
        schedule.SetTeams(list);
        CString error;
        EXPECT_TRUE(schedule.LoadPlayingAreas(error)) << error;
        EXPECT_TRUE(schedule.LoadDates(lDayOfPlayID, error)) << error;
        return schedule;
    }
    CMatchUpTemplate Template(int n) { return CMatchUpTemplate(kShippedMatchUps, n); }
    // A new schedule of all the template's sets, every game of a set at the
    // set's time by position (from 8:00 AM, an hour apart), no area.
    CSchedule NewSchedule(long lDivisionID, long lDayOfPlayID, int n, int nSets = -1) {
        CSchedule schedule = ScheduleOf(lDivisionID, lDayOfPlayID);
        const CMatchUpTemplate t = Template(n);
        CString error;
        // A negative number of sets asks for all sets of the template.
        EXPECT_TRUE(schedule.BuildFromTemplate(t, nSets < 0 ? t.GetGameSets() : nSets, error)) << error;
        // The games of a set get different hours, game 0 at 8:00 and game 1 at 9:00, and the same
        // hours in every set.
        for (CScheduleGame& g : schedule.Games()) g.SetGameTime(Clock(8 + g.m_nGameNumber, 0));
        return schedule;
    }
    CScheduleSettings Settings(long lDayOfPlayID, int nSets) {
        // One hour without minutes is the length the expected end times rest on: a game at 18:30
        // is stored as ending at 19:29.
        CScheduleSettings s;
        s.dayOfPlayID = lDayOfPlayID;
        s.gameSets = nSets;
        s.hours = 1;
        s.minutes = 0;
        s.setting = 1;
        return s;
    }
    // The division's league games: id, game set, game number, home, away.
    std::vector<std::vector<long>> StoredGames(long lDivisionID) {
        // The join goes through the home team alone, so a game is returned once although both of
        // its teams belong to the division. A test reads the columns by index: r[1] is the game
        // set, r[3] and r[4] are the teams.
        return QueryRows(Db(),
                         "SELECT g." + Col("id") + ", g." + Col("game_set") + ", g." + Col("game_number") + ", g." +
                             Col("home_team_id") + ", g." + Col("away_team_id") + " FROM " + Q("qb_games") +
                             " g INNER JOIN " + Q("qb_teams") + " t ON g." + Col("home_team_id") + " = t." + Col("id") +
                             " WHERE t." + Col("qb_division_id") + " = " + std::to_string(lDivisionID) +
                             " ORDER BY g." + Col("id"),
                         5);
    }
    // Every game and division as text, for comparing the database before
    // and after.
    std::string Snapshot() {
        // Both lists are ordered by id, so an unchanged database always gives the same text. The
        // ids are part of it, which means that deleting a game and adding an equal one shows up as
        // a difference too.
        std::string text;
        CQBGames games(&Db());
        games.Select("", "", "|s|id|e|");
        for (int i = 0; i < games.GetSize(); ++i) {
            const CQBGame& g = *games.GetAt(i);
            text += CString::Sprintf("%ld %d %d %s %ld %ld %s %s %s %ld %s %d %d %d %s\n", g.GetID(), g.GetGameSet(),
                                     g.GetGameNumber(), g.GetMatchUp(), g.GetHomeTeamID(), g.GetAwayTeamID(),
                                     g.GetGameTime().Format("%Y-%m-%d %H:%M:%S"), g.GetStartTime().Format("%H:%M:%S"),
                                     g.GetEndTime().Format("%H:%M:%S"), g.GetPlayingAreaID(), g.GetResult(),
                                     int(g.GetPlayed()), g.GetHomeScore(), g.GetAwayScore(), g.GetAddedBy())
                        .str();
        }
        CQBDivisions divisions(&Db());
        divisions.Select("", "", "|s|id|e|");
        for (int i = 0; i < divisions.GetSize(); ++i) {
            const CQBDivision& d = *divisions.GetAt(i);
            // The division's row is included because a save also concerns its settings and its
            // scheduled flag, which have to stay put when the save fails.
            text += CString::Sprintf("division %ld %ld %d %d %d %d %d %d %s %s\n", d.GetID(), d.GetQBDayOfPlayID(),
                                     d.GetGameSets(), d.GetGameLengthHour(), d.GetGameLengthMinute(),
                                     int(d.GetScheduled()), d.GetScheduleType(), d.GetSetting(),
                                     d.GetStartTime().Format("%H:%M:%S"), d.GetEndTime().Format("%H:%M:%S"))
                        .str();
        }
        return text;
    }
    // A game that is not stored has the id -1, so the list shows which games a save has given
    // rows.
    std::vector<long> Ids(const CSchedule& schedule) {
        std::vector<long> ids;
        for (const CScheduleGame& g : schedule.Games()) ids.push_back(g.GetGameID());
        return ids;
    }
    CScheduleWizardLogic::Opening Opening(long lDivisionID, bool bScheduled) {
        CScheduleWizardLogic::Opening o;
        o.divisionID = lDivisionID;
        o.divisionName = "Size";
        CQBTeams teams(&Db());
        // The teams go in by team number, as in ScheduleOf, so the wizard's numbers agree with
        // those of the other helpers.
        for (int i = 0, count = teams.ListQBTeamsOfDivisionByNumber(lDivisionID); i < count; ++i)
            o.teams.push_back({teams.GetAt(i)->GetTeamName(), teams.GetAt(i)->GetID()});
        o.scheduled = bScheduled;
        o.sportID = m_lSportID;
        // The wizard gets the folder of the shipped template file, so it works from the same
        // match-ups as Template().
        o.programFolder = std::filesystem::path(kShippedMatchUps).parent_path().string().c_str();
        return o;
    }
    // The wizard selects a day of play by its index in its own list, not by its id. A result of -1
    // means the list does not hold it.
    static int DayOfPlayIndex(const CScheduleWizardLogic& wizard, long lDayOfPlayID) {
        for (size_t i = 0; i < wizard.GetDaysOfPlay().size(); ++i)
            if (wizard.GetDaysOfPlay()[i].id == lDayOfPlayID) return static_cast<int>(i);
        return -1;
    }
    long Scheduled(long lDivisionID) {
        return vktest::QueryLong(Db(), "SELECT " + Col("scheduled") + " FROM " + Q("qb_divisions") + " WHERE " +
                                           Col("id") + " = " + std::to_string(lDivisionID));
    }
};

// Checks the stored result for each size from 2 to 24 teams, even and odd: no team twice in a game
// set, and each pair exactly once in each of the two round robins.
TEST_P(ScheduleTest, EverySizeGetsRoundRobinsWithEachTeamOnceAGameSet) {
    const long dop = WeeklyDayOfPlay();
    for (int n = 2; n <= 24; ++n) {
        const long division = AddDivision(n, dop);
        // Through the wizard: the weekly day of play, two round robins, on a
        // fixed playing area not yet chosen, the first game at 8:00 AM.
        CScheduleWizardLogic wizard;
        CString error, title;
        ASSERT_TRUE(wizard.Open(Opening(division, false), error)) << n << ": " << error;
        ASSERT_TRUE(wizard.SelectDayOfPlay(DayOfPlayIndex(wizard, dop), error)) << error;
        // A round robin takes one set less than the number of teams when that is even. With an odd
        // number one team rests in each set, so it takes as many sets as teams: 5 sets for 6
        // teams, 7 for 7.
        const int perRound = n % 2 == 0 ? n - 1 : n;
        const int sets = 2 * perRound;
        ASSERT_TRUE(wizard.ChangeGameSets(sets, title, error)) << n << ": " << error;
        wizard.SetSetting(CScheduleWizardLogic::FixedPlayingArea);
        std::vector<CString> positions;
        ASSERT_TRUE(wizard.EditFirstPosition("8:00 AM", positions, title, error));
        int backToSet = 0;
        ASSERT_TRUE(wizard.Accept("Sport", error, backToSet)) << n << ": " << error;
        // Accept reports here the game set the user wants to go back to, and -1 when there is
        // none.
        EXPECT_EQ(backToSet, -1);

        // game set -> teams playing; round robin -> pairs that met.
        std::map<long, std::multiset<long>> playing;
        std::map<long, std::multiset<std::pair<long, long>>> met;
        const auto rows = StoredGames(division);
        // Seven teams play 3 games a set, so two round robins of 7 sets store 3 x 14 = 42 games.
        ASSERT_EQ(static_cast<int>(rows.size()), n / 2 * sets) << n;
        for (const auto& r : rows) {
            playing[r[1]].insert(r[3]);
            playing[r[1]].insert(r[4]);
            // Sets count from 0, so dividing by the sets of a round gives round 0 or 1. The
            // smaller id goes first, so that home and away swapped still count as the same pair.
            met[r[1] / perRound].insert({std::min(r[3], r[4]), std::max(r[3], r[4])});
        }
        ASSERT_EQ(static_cast<int>(playing.size()), sets) << n;
        for (const auto& [set, teams] : playing) {
            // The multiset keeps duplicates and the set drops them, so the sizes differ as soon as
            // a team appears twice.
            EXPECT_EQ(std::set<long>(teams.begin(), teams.end()).size(), teams.size())
                << n << ": a team plays twice in game set " << set;
            // For an odd size one team is missing from the set: 6 of 7 teams play.
            EXPECT_EQ(static_cast<int>(teams.size()), n - n % 2) << n << ": game set " << set;
        }
        ASSERT_EQ(met.size(), 2u) << n;
        for (const auto& [round, pairs] : met) {
            // The distinct pairs and, below, all pairs must both number n(n-1)/2, 21 for 7 teams.
            // The first alone would let a pair meet twice, the second alone would let one pair
            // replace another.
            EXPECT_EQ(static_cast<int>(std::set<std::pair<long, long>>(pairs.begin(), pairs.end()).size()),
                      n * (n - 1) / 2)
                << n << ": round robin " << round;
            EXPECT_EQ(static_cast<int>(pairs.size()), n * (n - 1) / 2) << n << ": round robin " << round;
        }
        EXPECT_EQ(Scheduled(division), 1) << n;
    }
}

// Follows one schedule through its life: stored, updated in place, shortened, loaded again and
// lengthened. Six teams play three games a set, so the row counts are 15, 9 and 12 for 5, 3 and 4
// sets.
TEST_P(ScheduleTest, ASecondSaveUpdatesAndFewerGameSetsDeleteTheirGames) {
    const long dop = WeeklyDayOfPlay();
    const long division = AddDivision(6, dop);
    CSchedule schedule = NewSchedule(division, dop, 6, 5);
    CString error;
    ASSERT_TRUE(CScheduleSave::Save(schedule, division, Settings(dop, 5), error)) << error;
    const std::vector<long> first = Ids(schedule);
    EXPECT_EQ(StoredGames(division).size(), 15u);

    // Saved again with other times: the same rows, changed.
    for (CScheduleGame& g : schedule.Games()) g.SetGameTime(Clock(18, 30));
    ASSERT_TRUE(CScheduleSave::Save(schedule, division, Settings(dop, 5), error)) << error;
    // Equal ids show that the rows were updated; deleting and inserting them would leave 15 games
    // as well, but under new ids.
    EXPECT_EQ(Ids(schedule), first);
    EXPECT_EQ(StoredGames(division).size(), 15u);
    // The stored end is the last minute of the game: 18:30 plus one hour less one minute is 19:29,
    // which leaves the next game free to start at 19:30. For Kind 3 the value also carries the
    // zero date, so the literal has to include it.
    EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("qb_games") + " WHERE " + Col("id") + " = " +
                                          std::to_string(first[0]) + " AND " + Col("end_time") + " = " +
                                          (Kind() == 3 ? "'1899-12-30 19:29:00'" : "'19:29:00'")),
              1);

    // Two sets fewer (of a schedule saved while the wizard stays open): their
    // games go with the next save.
    const CMatchUpTemplate t = Template(6);
    ASSERT_TRUE(schedule.SetGameSets(3, t, error)) << error;
    EXPECT_EQ(schedule.DroppedGames().size(), 6u);
    ASSERT_TRUE(CScheduleSave::Save(schedule, division, Settings(dop, 3), error)) << error;
    // A successful save empties the list of dropped games, so a later save does not try to delete
    // them again.
    EXPECT_TRUE(schedule.DroppedGames().empty());
    auto rows = StoredGames(division);
    ASSERT_EQ(rows.size(), 9u);
    // Sets count from 0, so the three that remain are 0, 1 and 2.
    for (const auto& r : rows) EXPECT_LT(r[1], 3);

    // Loaded as stored, raised again: the new sets are added from the template.
    CSchedule stored = ScheduleOf(division, dop);
    // A second schedule object starts from the database alone, so the steps below cannot lean on
    // anything the first one still has in memory.
    ASSERT_TRUE(stored.LoadStoredGames(division, error)) << error;
    ASSERT_EQ(stored.Games().size(), 9u);
    ASSERT_TRUE(stored.SetGameSets(4, t, error)) << error;
    ASSERT_EQ(stored.Games().size(), 12u);
    // The last game of the added set is set 3, position 2, both counted from 0, and its teams come
    // from that cell of the template.
    EXPECT_EQ(stored.Games().back().GetMatchUp(), t.GetCell(3, 2));
    // The new set takes its time from the same position of the first set and its date from the day
    // of play's fourth date.
    EXPECT_EQ(stored.Games().back().GetGameTime(), stored.Find(0, 2)->GetGameTime());
    EXPECT_EQ(stored.Games().back().GetDate(), stored.GetDates()[3]);
    ASSERT_TRUE(CScheduleSave::Save(stored, division, Settings(dop, 4), error)) << error;
    EXPECT_EQ(StoredGames(division).size(), 12u);
    // A number of sets the template does not have changes nothing.
    EXPECT_FALSE(stored.SetGameSets(t.GetGameSets() + 1, t, error));
    // The message counts sets from 1, and the refused call has to leave the twelve games alone.
    EXPECT_EQ(error, "The match-up template for 6 teams has 20 game sets: game set 21 is beyond it.");
    EXPECT_EQ(stored.Games().size(), 12u);
}

// A save is all or nothing, both in the database and in the schedule object: after a failure the
// ids and the dropped games must still describe what is really stored, because the next save
// decides from them what to add, change or delete.
TEST_P(ScheduleTest, AFailureMidSaveWritesNothingAndKeepsNoIds) {
    const long dop = WeeklyDayOfPlay();
    const long division = AddDivision(6, dop);
    CSchedule schedule = NewSchedule(division, dop, 6, 5);
    const std::string before = Snapshot();
    // The refused set is the fourth of five, so a save that works through the sets in order has
    // already written nine games, and these have to be rolled back.
    RefuseGamesWhen("INSERT", "NEW." + Col("game_set") + " = 3");
    CString error;
    EXPECT_FALSE(CScheduleSave::Save(schedule, division, Settings(dop, 5), error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Snapshot(), before);
    // Ids kept from rolled back inserts would make the next save update rows that do not exist.
    EXPECT_EQ(Ids(schedule), std::vector<long>(15, -1));
    Exec("DROP TRIGGER " + Q("vk_refuse_when"));
    // The same schedule object saves once the trigger is gone, so the failure left nothing in it
    // that blocks a retry.
    ASSERT_TRUE(CScheduleSave::Save(schedule, division, Settings(dop, 5), error)) << error;
    EXPECT_EQ(StoredGames(division).size(), 15u);

    // A stored schedule: the dropped set, the division and the updates all
    // stay as they were when an update fails late.
    const CMatchUpTemplate t = Template(6);
    ASSERT_TRUE(schedule.SetGameSets(4, t, error)) << error;
    // Every remaining game gets another time, so an update that was not rolled back would show in
    // the snapshot.
    for (CScheduleGame& g : schedule.Games()) g.SetGameTime(Clock(20, 0));
    // The snapshot reads the database, which still holds five sets at the old times; the changes
    // above are only in memory so far.
    const std::string saved = Snapshot();
    const std::vector<long> ids = Ids(schedule);
    RefuseGamesWhen("UPDATE", "NEW." + Col("game_set") + " = 3");
    EXPECT_FALSE(CScheduleSave::Save(schedule, division, Settings(dop, 4), error));
    EXPECT_EQ(Snapshot(), saved);
    EXPECT_EQ(Ids(schedule), ids);
    // The three games of the removed set stay on the list, because their rows are still stored and
    // a later save has to delete them.
    EXPECT_EQ(schedule.DroppedGames().size(), 3u);
}

// A game with an id whose row is gone makes the save fail once. That failure resets the game's id
// to -1, and the next save therefore inserts it as a new game.
TEST_P(ScheduleTest, AVanishedGameIsReportedOnceAndAddedAnewByTheNextSave) {
    const long dop = WeeklyDayOfPlay();
    const long division = AddDivision(4, dop);
    CSchedule schedule = NewSchedule(division, dop, 4, 3);
    CString error;
    ASSERT_TRUE(CScheduleSave::Save(schedule, division, Settings(dop, 3), error)) << error;
    // The id is kept here because the failed save clears it from the game, while the message must
    // still name it. Set 1, game 1 reads as "Game set 2, game 2" there.
    const long gone = schedule.Find(1, 1)->GetGameID();
    Exec("DELETE FROM " + Q("qb_games") + " WHERE " + Col("id") + " = " + std::to_string(gone));
    EXPECT_FALSE(CScheduleSave::Save(schedule, division, Settings(dop, 3), error));
    EXPECT_EQ(error, CString::Sprintf("Game set 2, game 2 (game %ld) no longer exists: save again to add it anew.\r\n",
                                      gone));
    EXPECT_EQ(schedule.Find(1, 1)->GetGameID(), -1);
    ASSERT_TRUE(CScheduleSave::Save(schedule, division, Settings(dop, 3), error)) << error;
    // Four teams play two games a set, so all six games of the three sets are stored again.
    EXPECT_EQ(StoredGames(division).size(), 6u);
}

// The checks run before anything is written and gather all faults into one message, so the
// database and the ids stay as they were.
TEST_P(ScheduleTest, SchedulesThatCannotBeSavedAreRefusedAndNamed) {
    const long dop = WeeklyDayOfPlay();
    const long division = AddDivision(4, dop);
    const std::string before = Snapshot();
    CString error;
    // This schedule has its teams, areas and dates but no games, as nothing was built from a
    // template.
    CSchedule empty = ScheduleOf(division, dop);
    EXPECT_FALSE(CScheduleSave::Save(empty, division, Settings(dop, 0), error));
    EXPECT_EQ(error, "The schedule has no games to save.\r\n");

    CSchedule schedule = NewSchedule(division, dop, 4, 2);
    // Each fault goes to a game of its own except set 1, game 0, which gets two, to show that
    // checking a game does not stop at its first fault.
    schedule.Find(0, 1)->SetGameTime(COleDateTime::WithStatus(COleDateTime::invalid));
    schedule.Find(1, 0)->SetDate(COleDateTime::WithStatus(COleDateTime::invalid));
    schedule.Find(1, 0)->SetHomeTeam("Nobody");
    schedule.Find(1, 1)->SetPlayingArea("Nowhere :: Court 9");
    CScheduleGame& itself = *schedule.Find(0, 0);
    // Both sides get the same team, and the reference makes the change on the game in the schedule
    // itself.
    schedule.SetTeamsOfGame(itself, itself.GetAwayTeam(), itself.GetAwayTeam());
    EXPECT_FALSE(CScheduleSave::Save(schedule, division, Settings(dop, 2), error));
    // The lines come in the order of the games, whatever order the faults were made in, and count
    // sets and games from 1: Find(1, 0) is "Game set 2, game 1".
    EXPECT_EQ(error,
              "Game set 1, game 1: \"" + itself.GetAwayTeam() + "\" cannot play against itself.\r\n"
              "Game set 1, game 2: the time is not a time (h:mm AM/PM).\r\n"
              "Game set 2, game 1: the date is not a date (MM/DD/YYYY).\r\n"
              "Game set 2, game 1: the home team \"Nobody\" is not a team of the division.\r\n"
              "Game set 2, game 2: \"Nowhere :: Court 9\" is not a playing area.\r\n");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Ids(schedule), std::vector<long>(4, -1));

    CSchedule good = NewSchedule(division, dop, 4, 2);
    CScheduleSettings noLength = Settings(dop, 2);
    // The minutes are 0 already, so this leaves no length at all. As a game ends one minute before
    // its length is over, it would end before it starts.
    noLength.hours = 0;
    EXPECT_FALSE(CScheduleSave::Save(good, division, noLength, error));
    EXPECT_EQ(error, "The game length must be at least one minute.\r\n");
    EXPECT_EQ(Snapshot(), before);
}

// What the wizard's window opens with: each division's teams, every one of
// them, in team-number order.
TEST_P(ScheduleTest, ADivisionLoadsWithItsTeamsInTeamNumberOrder) {
    CQBDivisions divisions(&Db());
    ASSERT_GT(divisions.Select("", "", "|s|id|e|"), 0);
    std::vector<CQBDivision> rows;
    // The rows are copied out so that the loop below does not depend on the recordset's own list.
    for (int i = 0; i < divisions.GetSize(); ++i) rows.push_back(*divisions.GetAt(i));
    for (const CQBDivision& d : rows) {
        CScheduleWizardLogic::Opening opening;
        CString error;
        ASSERT_TRUE(CScheduleWizardLogic::LoadDivision(d.GetID(), opening, error)) << error;
        EXPECT_EQ(opening.divisionID, d.GetID());
        EXPECT_EQ(opening.divisionName, d.GetDivisionName());
        EXPECT_EQ(opening.scheduled, d.GetScheduled());
        // The count comes from a query of its own, so a team missing from the opening is noticed.
        EXPECT_EQ(long(opening.teams.size()),
                  vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("qb_teams") + " WHERE " + Col("qb_division_id") +
                                              " = " + std::to_string(d.GetID())));
        // Starts below any team number, and teams with equal numbers are let through: the numbers
        // must not fall, but they need not rise.
        int last = -1;
        for (const CScheduleTeam& team : opening.teams) {
            CQBTeams teams(&Db());
            ASSERT_EQ(teams.GetQBTeamByID(team.id, "", ""), 1);
            EXPECT_EQ(teams.GetAt(0)->GetTeamName(), team.name);
            EXPECT_EQ(teams.GetAt(0)->GetQBDivisionID(), d.GetID());
            EXPECT_GE(teams.GetAt(0)->GetTeamNumber(), last) << team.name;
            last = teams.GetAt(0)->GetTeamNumber();
        }
    }
    CScheduleWizardLogic::Opening opening;
    CString error;
    // An id without a division has to be refused with a message and not open a wizard without
    // teams.
    EXPECT_FALSE(CScheduleWizardLogic::LoadDivision(999999, opening, error));
    EXPECT_EQ(error, "The division was not found.");
}

// Opening a stored schedule and accepting it without an edit must not alter a single game or
// division. The snapshots around the loop compare all of them, so a change to another division
// would be noticed as well.
TEST_P(ScheduleTest, TheSampleDivisionsOpenInTheWizardAndSaveBackWithTheSameGames) {
    CQBDivisions divisions(&Db());
    ASSERT_GT(divisions.Select("", "", "|s|id|e|"), 0);
    std::vector<CQBDivision> rows;
    for (int i = 0; i < divisions.GetSize(); ++i) rows.push_back(*divisions.GetAt(i));
    const std::string before = Snapshot();
    for (const CQBDivision& d : rows) {
        CScheduleWizardLogic wizard;
        CString error;
        CScheduleWizardLogic::Opening opening = Opening(d.GetID(), true);
        // The helper fills in the fixture's sport, but these divisions can belong to other sports,
        // so the sport is looked up through the division's league.
        opening.sportID = vktest::QueryLong(Db(), "SELECT l." + Col("qb_sport_id") + " FROM " + Q("qb_leagues") +
                                                      " l WHERE l." + Col("id") + " = " +
                                                      std::to_string(d.GetQBLeagueID()));
        ASSERT_TRUE(wizard.Open(opening, error)) << error;
        EXPECT_EQ(wizard.GetDaysOfPlay()[wizard.GetDayOfPlayIndex()].id, d.GetQBDayOfPlayID());
        EXPECT_EQ(wizard.GetSettings().gameSets, d.GetGameSets());
        EXPECT_EQ(wizard.GetSettings().setting, d.GetSetting());
        const CSchedule& schedule = wizard.GetSchedule();
        // Half the teams, rounded down, play in each set, so a division of 5 teams has 2 games for
        // each of its sets.
        ASSERT_EQ(static_cast<int>(schedule.Games().size()), d.GetNumberOfTeams() / 2 * d.GetGameSets());
        // The sample's schedules are the shipped templates' round robins.
        for (const CScheduleGame& g : schedule.Games())
            EXPECT_EQ(g.GetMatchUp(), wizard.GetTemplate().GetCell(g.m_nGameSet, g.m_nGameNumber));
        int backToSet = 0;
        ASSERT_TRUE(wizard.Accept("Sport", error, backToSet)) << error;
        EXPECT_EQ(backToSet, -1);
    }
    // No clash to ask about: the sample's areas hold one game at a time.
    EXPECT_EQ(m_notices.Count(), 0u);
    EXPECT_EQ(Snapshot(), before);
}

// Goes through the wizard step by step on one division of 8 teams, each step building on the state
// the earlier ones left. The order matters: the times and areas expected further down are those
// set by the first positions above them.
TEST_P(ScheduleTest, TheWizardOpensANewScheduleAndRefusesCellsThatDoNotRead) {
    const long dop = WeeklyDayOfPlay();
    const long division = AddDivision(8, dop);
    CScheduleWizardLogic wizard;
    CString error, title;
    ASSERT_TRUE(wizard.Open(Opening(division, false), error)) << error;
    EXPECT_EQ(wizard.GetDayOfPlayIndex(), 0);
    // A new schedule opens with one full round robin: 8 teams need 7 sets of 4 games, 28 in all.
    EXPECT_EQ(wizard.GetSettings().gameSets, 7);
    EXPECT_EQ(wizard.GetSettings().scheduleType, CScheduleWizardLogic::Instant);
    EXPECT_EQ(wizard.GetSettings().setting, CScheduleWizardLogic::FixedTime);
    EXPECT_EQ(wizard.GetSchedule().Games().size(), 28u);
    // A length of zero could not be saved, so the wizard has to open with some length.
    const CScheduleSettings opened = wizard.GetSettings();
    EXPECT_TRUE(opened.hours != 0 || opened.minutes != 0);

    // Another day of play dates every set anew.
    ASSERT_TRUE(wizard.SelectDayOfPlay(DayOfPlayIndex(wizard, dop), error)) << error;
    // This is the last game of the last set, which shows that the new dates reached the whole
    // schedule.
    EXPECT_EQ(wizard.GetSchedule().Find(6, 3)->GetDate(), wizard.GetSchedule().GetDates()[6]);

    EXPECT_FALSE(wizard.ChangeGameSets(29, title, error));
    EXPECT_EQ(title, "Too many game sets.");
    EXPECT_EQ(error, "The number of game sets cannot excede 28.");
    // The refused number must not stick in the settings, or they would disagree with the games.
    EXPECT_EQ(wizard.GetSettings().gameSets, 7);

    // Fixed Time: the first position's area is handed on through the list.
    std::vector<CString> positions;
    const auto& areas = wizard.GetSchedule().GetPlayingAreas();
    ASSERT_GE(areas.size(), 2u);
    // Starts at the last area but one, so the four positions run over the end of the list and go
    // on from its beginning.
    ASSERT_TRUE(wizard.EditFirstPosition(areas[areas.size() - 2].text, positions, title, error));
    EXPECT_EQ(positions, (std::vector<CString>{areas[areas.size() - 2].text, areas.back().text, areas[0].text,
                                               areas[1].text}));
    // The areas go to the position in every set: position 2 of set 5 has the third area of the
    // four.
    EXPECT_EQ(wizard.GetSchedule().Find(5, 2)->GetPlayingArea(), areas[0].text);

    // Fixed Playing Area: times a game length apart; a time without ":" is refused.
    wizard.SetSetting(CScheduleWizardLogic::FixedPlayingArea);
    wizard.SetGameLength(1, 5);
    ASSERT_TRUE(wizard.EditFirstPosition("6:00", positions, title, error));
    EXPECT_EQ(positions, (std::vector<CString>{"06:00 PM", "07:05 PM", "08:10 PM", "09:15 PM"}));
    EXPECT_FALSE(wizard.EditFirstPosition("630 PM", positions, title, error));
    EXPECT_EQ(title, "Invalid Date Format!");
    EXPECT_EQ(error, "Please enter in the format hh:mm PM/AM.");
    // The refused text came after a good one, so the last position still has the time from 6:00 PM
    // plus three lengths of 1:05.
    EXPECT_EQ(CScheduleLayout::TimeText(wizard.GetSchedule().Find(3, 3)->GetGameTime()), "09:15 PM");

    // Cells that do not read are named and change nothing.
    EXPECT_FALSE(wizard.EditSetTime(2, "7:75 PM", error));
    EXPECT_EQ(error, "Game set 3: \"7:75 PM\" is not a time (h:mm AM/PM).");
    EXPECT_FALSE(wizard.EditSetDate(2, "13/40/2030", error));
    EXPECT_EQ(error, "Game set 3: \"13/40/2030\" is not a date (MM/DD/YYYY).");
    EXPECT_FALSE(wizard.EditPosition(1, "later", error));
    EXPECT_EQ(error, "Game 2: \"later\" is not a time (h:mm AM/PM).");
    // The reference points into the wizard's own schedule, so it shows what the edits below do. It
    // holds only as long as no games are added or removed.
    CScheduleGame& game = *wizard.GetSchedule().Find(2, 0);
    EXPECT_FALSE(wizard.EditGameTime(game, "25:00", error));
    EXPECT_EQ(error, "Game set 3, game 1: \"25:00\" is not a time (h:mm AM/PM).");
    // The game is the first position of its set, so it keeps that position's 6:00 PM after two
    // refused texts, one for the whole set and one for the game.
    EXPECT_EQ(CScheduleLayout::TimeText(game.GetGameTime()), "06:00 PM");
    ASSERT_TRUE(wizard.EditSetDate(2, "2/3/2031", error)) << error;
    EXPECT_EQ(game.GetDate(), COleDateTime(2031, 2, 3, 0, 0, 0));
    wizard.EditSetArea(2, areas[1].text);
    EXPECT_EQ(game.GetPlayingArea(), areas[1].text);

    // The default value: every game in the Instant layout; the shown set of
    // a stored schedule in the Custom one.
    wizard.ApplyDefaultArea(areas[0].text, 4);
    for (const CScheduleGame& g : wizard.GetSchedule().Games()) EXPECT_EQ(g.GetPlayingArea(), areas[0].text);
    int backToSet = 0;
    // Accepting stores the schedule, which the next step relies on: in the Custom layout the
    // default goes to the shown set alone once the schedule is stored.
    ASSERT_TRUE(wizard.Accept("Sport", error, backToSet)) << error;
    wizard.SetScheduleType(CScheduleWizardLogic::Custom);
    wizard.ApplyDefaultTime(Clock(9, 0), 4);
    // No game was at 9:00 before, since the positions run from 6:00 PM to 9:15 PM, so exactly the
    // games of set 4 may be there now.
    for (const CScheduleGame& g : wizard.GetSchedule().Games())
        EXPECT_EQ(g.GetGameTime() == Clock(9, 0), g.m_nGameSet == 4) << g.m_nGameSet;
    EXPECT_EQ(Scheduled(division), 1);
}

// A new schedule saved as it opened, and one with more game sets typed in:
// every game at the default time the time control shows, 12:00 PM.
TEST_P(ScheduleTest, ANewScheduleSavesItsGamesAtTheDefaultTime) {
    const long dop = WeeklyDayOfPlay();
    const long division = AddDivision(6, dop);
    CScheduleWizardLogic wizard;
    CString error, title;
    ASSERT_TRUE(wizard.Open(Opening(division, false), error)) << error;
    // Going down to two sets first means that the third and fourth are added afresh by the next
    // call, so they have to receive the default time on their way in.
    ASSERT_TRUE(wizard.ChangeGameSets(2, title, error)) << error;
    ASSERT_TRUE(wizard.ChangeGameSets(4, title, error)) << error;
    int backToSet = 0;
    ASSERT_TRUE(wizard.Accept("Sport", error, backToSet)) << error;
    CQBGames games(&Db());
    // Six teams play three games a set, 12 in four sets.
    ASSERT_EQ(games.ListQBGamesOfDivision(division), 12);
    for (int i = 0; i < games.GetSize(); ++i) {
        const CQBGame& g = *games.GetAt(i);
        EXPECT_EQ(g.GetStartTime().Format("%H:%M"), "12:00") << g.GetGameSet() << "/" << g.GetGameNumber();
        // The length is whatever the wizard opened with, so the expected end is worked out from
        // its settings and not written down as a fixed time.
        EXPECT_EQ(g.GetEndTime().Format("%H:%M"), CScheduleSave::EndTime(Clock(12, 0), wizard.GetSettings().hours,
                                                                        wizard.GetSettings().minutes)
                                                      .Format("%H:%M"));
    }
}

TEST_P(ScheduleTest, ClashesInAPlayingAreaAreAskedAboutOneGameAtATime) {
    // A stored game of the sample in a playing area.
    CQBGames games(&Db());
    // Picks the first league game that has an area; games of a bracket are left out by the
    // condition on -1.
    ASSERT_GT(games.Select("", "|s|playing_area_id|e| > 0 AND |s|qb_bracket_id|e| = -1", "|s|id|e|"), 0);
    const CQBGame stored = *games.GetAt(0);
    // A name holding ", " stays whole in the question.
    Exec("UPDATE " + Q("qb_teams") + " SET " + Col("team_name") + " = 'Smith, Jones' WHERE " + Col("id") + " = " +
         std::to_string(stored.GetHomeTeamID()));
    // Described after the rename, so that the description holds the new name.
    const CQBGameDescription storedDescription = games.DescribeQBGame(&stored);
    EXPECT_EQ(storedDescription.homeTeam, "Smith, Jones");

    const long dop = WeeklyDayOfPlay();
    const long division = AddDivision(4, dop);
    // Four sets of two games. Each set plays one part below: a clash with a stored game, a clash
    // within the schedule, games back to back, and games without an area.
    CSchedule schedule = NewSchedule(division, dop, 4, 4);
    const CString area = schedule.GetPlayingAreaNameByID(stored.GetPlayingAreaID());
    ASSERT_FALSE(area.IsEmpty());
    const COleDateTime later(2031, 1, 6, 0, 0, 0);
    const COleDateTime start = stored.GetStartTime();
    // Half an hour into the stored game.
    CScheduleGame& first = *schedule.Find(0, 0);
    first.SetDate(stored.GetGameTime());
    // A game that starts 30 minutes into the stored one overlaps it without sharing its start, so
    // comparing start times alone would miss the clash.
    first.SetGameTime(Clock(start.GetHour(), start.GetMinute()) + COleDateTimeSpan(0, 0, 30, 0));
    first.SetPlayingArea(area);
    // Two games of the schedule at one time in one area.
    for (int j = 0; j < 2; ++j) {
        schedule.Find(1, j)->SetDate(later);
        schedule.Find(1, j)->SetGameTime(Clock(9, 0));
        schedule.Find(1, j)->SetPlayingArea(area);
    }
    // Back to back in one area, and the rest without an area at one time.
    schedule.Find(2, 0)->SetDate(later + COleDateTimeSpan(1, 0, 0, 0));
    // With a length of one hour the first game ends at 10:59, so the one at 11:00 does not touch
    // it and no question may come up.
    schedule.Find(2, 0)->SetGameTime(Clock(10, 0));
    schedule.Find(2, 0)->SetPlayingArea(area);
    schedule.Find(2, 1)->SetDate(later + COleDateTimeSpan(1, 0, 0, 0));
    schedule.Find(2, 1)->SetGameTime(Clock(11, 0));
    schedule.Find(2, 1)->SetPlayingArea(area);
    for (int j = 0; j < 2; ++j) {
        schedule.Find(3, j)->SetDate(later + COleDateTimeSpan(2, 0, 0, 0));
        schedule.Find(3, j)->SetGameTime(Clock(9, 0));
    }
    CString error;
    const CScheduleSettings settings = Settings(dop, 4);
    // The schedule is saved before the check because the questions name the games by their ids,
    // and the look-up has to find the schedule's own games in the database.
    ASSERT_TRUE(CScheduleSave::Save(schedule, division, settings, error)) << error;

    m_notices.Clear();
    // One No for each question expected: one for the stored game, and two for the pair in set 1,
    // since each of its games is asked about in turn.
    for (int i = 0; i < 3; ++i) m_notices.QueueAnswer(IDNO);
    // A result of -1 means that no question was answered with Yes, so there is no game to go back
    // to.
    EXPECT_EQ(CScheduleSave::CheckConflicts(schedule, settings, "Sport X", "Size 4"), -1);
    const auto notices = m_notices.Notices();
    ASSERT_EQ(notices.size(), 3u);
    for (const auto& n : notices) {
        EXPECT_EQ(n.caption, "Information");
        EXPECT_EQ(n.type, UINT(MB_YESNO | MB_ICONSTOP));
    }
    CQBSports sports(&Db());
    // The other game's sport is read from the database, while the checked game shows the name
    // passed in. The made-up "Sport X" keeps the two apart in the text.
    ASSERT_EQ(sports.Select("", CString::Sprintf("|s|id|e| = %ld", m_lSportID), ""), 1);
    const CString sportName = sports.GetAt(0)->GetSportName();
    // Builds the whole expected question. The area is captured once and used for both games,
    // because a clash means that they share it.
    auto message = [&](const CScheduleGame& g, long otherID, const CString& otherSport, const CString& otherDivision,
                       const CString& otherHome, const CString& otherAway, const COleDateTime& otherDate,
                       const COleDateTime& otherTime) {
        return CString::Sprintf(
            "The Game:\n\tGame Number:\t%ld\n\tSport Name:\tSport X\n\tDivision:\t\tSize 4\n\tHome Team:\t%s\n"
            "\tAway Team:\t%s\n\tDate:\t\t%s\n\tTime:\t\t%s\n\tArea:\t\t%s\n\nConflicts with:\n\tGame Number:\t%ld\n"
            "\tSport Name:\t%s\n\tDivision:\t\t%s\n\tHome Team:\t%s\n\tAway Team:\t%s\n\tDate:\t\t%s\n\tTime:\t\t%s\n"
            "\tArea:\t\t%s\n\nDo you want to reschedule this game?\nPress Yes to go back to the schedule dialog and No "
            "to overide the conflict.",
            g.GetGameID(), g.GetHomeTeam(), g.GetAwayTeam(), g.GetDate().Format("%m/%d/%Y"),
            g.GetGameTime().Format("%I:%M %p"), area, otherID, otherSport, otherDivision, otherHome, otherAway,
            otherDate.Format("%m/%d/%Y"), otherTime.Format("%I:%M %p"), area);
    };
    EXPECT_EQ(notices[0].text, message(first, stored.GetID(), storedDescription.sport,
                                       storedDescription.divisionOrBracket, "Smith, Jones", storedDescription.awayTeam,
                                       stored.GetGameTime(), stored.GetStartTime()));
    const CScheduleGame& a = *schedule.Find(1, 0);
    const CScheduleGame& b = *schedule.Find(1, 1);
    EXPECT_EQ(notices[1].text, message(a, b.GetGameID(), sportName, "Size 4", b.GetHomeTeam(), b.GetAwayTeam(),
                                       b.GetDate(), b.GetGameTime()));
    // The same pair the other way round: now the second game is the one asked about and the first
    // is the one it conflicts with.
    EXPECT_EQ(notices[2].text, message(b, a.GetGameID(), sportName, "Size 4", a.GetHomeTeam(), a.GetAwayTeam(),
                                       a.GetDate(), a.GetGameTime()));

    // Yes goes back to the schedule at that game.
    m_notices.Clear();
    m_notices.QueueAnswer(IDNO);
    m_notices.QueueAnswer(IDYES);
    // The result is the game's index in the list: with two games a set, set 1, game 0 is 1 x 2 + 0
    // = 2.
    EXPECT_EQ(CScheduleSave::CheckConflicts(schedule, settings, "Sport X", "Size 4"), 2);
    // The Yes ends the check, so the third clash is not asked about.
    EXPECT_EQ(m_notices.Count(), 2u);

    // A look-up that fails is said for each game with an area, never taken
    // for "no clash".
    Exec("ALTER TABLE " + Q("qb_games") + " RENAME TO " + Q("qb_games_away"));
    m_notices.Clear();
    // Without its table each look-up fails. The check still returns -1, and what tells the user
    // that an area was not looked at is the error notice.
    EXPECT_EQ(CScheduleSave::CheckConflicts(schedule, settings, "Sport X", "Size 4"), -1);
    // The table gets its name back before the first assertion that could end the test, as the
    // teardown and later steps expect it there.
    Exec("ALTER TABLE " + Q("qb_games_away") + " RENAME TO " + Q("qb_games"));
    // (The failed read shows the database's own message as well.)
    std::vector<CRecordingNoticeSink::Notice> failures;
    for (const auto& n : m_notices.Notices())
        if (n.caption == "Error") failures.push_back(n);
    // Five games have an area: one in set 0 and both in sets 1 and 2. The other three are not
    // looked up, so they cannot fail.
    ASSERT_EQ(failures.size(), 5u);
    for (const auto& n : failures) {
        EXPECT_EQ(n.caption, "Error");
        // The reason follows the line.
        const int at = n.text.Find("could not be checked:\r\n");
        EXPECT_GT(at, 0) << n.text;
        // The text searched for is 23 characters long including its line break, so a length above
        // at + 24 leaves at least two characters for the reason.
        EXPECT_GT(n.text.GetLength(), at + 24) << n.text;
    }
    // Notices come in the order of the games, so the first one names the first game with an area.
    EXPECT_EQ(failures[0].text.Left(failures[0].text.Find(":")),
              CString::Sprintf("The playing area of game %ld could not be checked", first.GetGameID()));
}

// Choosing Custom opens the custom schedule wizard at once unless the
// option's flag reads as a number other than 0.
TEST_P(ScheduleTest, TheCustomWizardPopsUpUnlessTheOptionTurnsItOff) {
    // With the option's row gone the wizard has to pop up, so the default is on.
    Exec("DELETE FROM " + Q("qb_options") + " WHERE " + Col("option") + " = 'Custom Wizard Popup'");
    EXPECT_TRUE(CScheduleWizardLogic::CustomWizardPopsUp());
    CQBOptions options(&Db());
    // The flag says "do not show": "1" turns the wizard off, while "0" and an empty flag leave it
    // on.
    for (const auto& [flag, popsUp] : {std::pair{"1", false}, std::pair{"0", true}, std::pair{"", true}}) {
        ASSERT_TRUE(options.SetOption("Custom Wizard Popup", flag)) << options.GetLastError();
        EXPECT_EQ(CScheduleWizardLogic::CustomWizardPopsUp(), popsUp) << "flag \"" << flag << "\"";
    }
}

// The custom wizard's lists: the day of play's dates by date with their
// ids, at midnight, and every facility's name, by name.
TEST_P(ScheduleTest, TheCustomWizardListsTheDatesOfTheDayOfPlayAndTheFacilities) {
    const long dayOfPlay = WeeklyDayOfPlay();
    std::vector<CSlotDate> dates;
    CString error;
    ASSERT_TRUE(CScheduleSlotLogic::LoadDates(dayOfPlay, dates, error)) << error;
    // The test's own query sorts by date as well, so comparing ids at each index checks both the
    // order and that each date has the right id.
    const auto stored = QueryRows(Db(),
                                  "SELECT " + Col("id") + " FROM " + Q("qb_dop_dates") + " WHERE " +
                                      Col("qb_day_of_play_id") + " = " + std::to_string(dayOfPlay) + " ORDER BY " +
                                      Col("date"),
                                  1);
    ASSERT_EQ(dates.size(), stored.size());
    // With a single date the comparison of neighbours below would never run.
    ASSERT_GT(dates.size(), 1u);
    for (size_t i = 0; i < dates.size(); ++i) {
        EXPECT_EQ(dates[i].id, stored[i][0]) << i;
        EXPECT_EQ(dates[i].date.GetHour() * 60 + dates[i].date.GetMinute(), 0) << i;
        if (i > 0) {
            // Strictly earlier, so the same date listed twice would fail too.
            EXPECT_LT(dates[i - 1].date, dates[i].date) << i;
        }
    }
    // A day of play that does not exist is no error: the call succeeds and clears the dates left
    // in the list from the call before.
    EXPECT_TRUE(CScheduleSlotLogic::LoadDates(-5, dates, error)) << error;
    EXPECT_TRUE(dates.empty());

    // The new name is meant to sort ahead of the sample's, so finding it in front shows that the
    // list is ordered and not just in the order of the rows.
    Exec("INSERT INTO " + Q("facilities") + " (" + Col("facility_name") + ", " + Col("facility_abbreviation") +
         ") VALUES ('Aardvark Hall', 'AH1')");
    std::vector<CString> names;
    ASSERT_TRUE(CScheduleSlotLogic::LoadFacilities(names, error)) << error;
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Aardvark Hall");
    // Counted with DISTINCT because the list holds a name once, however many facilities share it.
    EXPECT_EQ(long(names.size()), vktest::QueryLong(Db(), "SELECT COUNT(DISTINCT " + Col("facility_name") + ") FROM " +
                                                             Q("facilities")));
}

// The tests above take the engine as their parameter, so they run only through this instantiation.
VK_INSTANTIATE_DB_TEST(ScheduleTest);

}  // namespace
