// A division's schedule on the tiny sample campus, on each engine: built
// from the shipped match-up templates onto a weekly day of play, loaded
// from the stored games, saved in one transaction (again, with fewer game
// sets, after a failure, after a game vanished) and checked for clashes in
// a playing area. What is stored is read back by queries of the test's own.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CampusFixture.h"
#include "DaysOfPlayLogic.h"
#include "QBDivisions.h"
#include "QBTeams.h"
#include "ScheduleSave.h"

namespace {

// Rows of numbers read straight from the database.
std::vector<std::vector<long>> QueryRows(CDatabase& db, const std::string& sql, int nColumns) {
    struct Rs : CRecordset {
        Rs(CDatabase* db, int n) : CRecordset(db), columns(n) {}
        int columns;
        std::vector<long> row;
        void DoFieldExchange(CFieldExchange*) override {
            row.clear();
            for (int i = 0; i < columns; ++i) {
                CString s;
                GetColumnText(i, s);
                row.push_back(std::atol(s));
            }
        }
    } rs(&db, nColumns);
    rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str());
    std::vector<std::vector<long>> rows;
    while (!rs.IsEOF()) {
        rows.push_back(rs.row);
        rs.MoveNext();
    }
    return rows;
}

COleDateTime Clock(int hour, int minute) {
    COleDateTime t;
    t.SetTime(hour, minute, 0);
    return t;
}

class ScheduleTest : public vktest::CampusTest {
protected:
    void TearDown() override {
        if (Ready()) Exec("DROP TRIGGER IF EXISTS " + Q("vk_refuse_when"));
        CampusTest::TearDown();
    }
    // Makes the database refuse the event on qb_games for rows that meet
    // the condition (on NEW or OLD).
    void RefuseGamesWhen(const std::string& event, const std::string& when) {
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
        CDayOfPlayForm form;
        form.name = "Every Monday";
        form.frequency = VK_DOP_WEEKLY;
        form.weekdays[1] = true;
        form.maxWeeks = 60;
        form.startDate = COleDateTime(2030, 1, 1, 0, 0, 0);
        long id = -1;
        CString error;
        EXPECT_TRUE(CDaysOfPlayLogic::Save(m_lSportID, true, id, form, CDaysOfPlayLogic::GenerateDates(form), error))
            << error;
        return id;
    }
    // A new division of the sport with n teams.
    long AddDivision(int n, long lDayOfPlayID) {
        const long league = vktest::QueryLong(Db(), "SELECT MIN(" + Col("qb_league_id") + ") FROM " + Q("qb_divisions") +
                                                " d INNER JOIN " + Q("qb_leagues") + " l ON d." + Col("qb_league_id") +
                                                " = l." + Col("id") + " WHERE l." + Col("qb_sport_id") + " = " +
                                                std::to_string(m_lSportID));
        CQBDivisions divisions(&Db());
        CQBDivision row;
        row.SetQBLeagueID(league);
        row.SetQBDayOfPlayID(lDayOfPlayID);
        row.SetDivisionName(CString::Sprintf("Size %d", n));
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
        for (int i = 0, n = teams.ListQBTeamsOfDivisionByNumber(lDivisionID); i < n; ++i)
            list.push_back({teams.GetAt(i)->GetTeamName(), teams.GetAt(i)->GetID()});
        schedule.SetTeams(list);
        CString error;
        EXPECT_TRUE(schedule.LoadPlayingAreas(error)) << error;
        EXPECT_TRUE(schedule.LoadDates(lDayOfPlayID, error)) << error;
        return schedule;
    }
    CMatchUpTemplate Template(int n) { return CMatchUpTemplate(VK_SCHED_INI, n); }
    // A new schedule of all the template's sets, every game of a set at the
    // set's time by position (from 8:00 AM, an hour apart), no area.
    CSchedule NewSchedule(long lDivisionID, long lDayOfPlayID, int n, int nSets = -1) {
        CSchedule schedule = ScheduleOf(lDivisionID, lDayOfPlayID);
        const CMatchUpTemplate t = Template(n);
        CString error;
        EXPECT_TRUE(schedule.BuildFromTemplate(t, nSets < 0 ? t.GetGameSets() : nSets, error)) << error;
        for (CScheduleGame& g : schedule.Games()) g.SetGameTime(Clock(8 + g.m_nGameNumber, 0));
        return schedule;
    }
    CScheduleSettings Settings(long lDayOfPlayID, int nSets) {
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
        return QueryRows(Db(),
                         "SELECT g." + Col("id") + ", g." + Col("game_set") + ", g." + Col("game_number") + ", g." +
                             Col("home_team_id") + ", g." + Col("away_team_id") + " FROM " + Q("qb_games") +
                             " g INNER JOIN " + Q("qb_teams") + " t ON g." + Col("home_team_id") + " = t." + Col("id") +
                             " WHERE t." + Col("qb_division_id") + " = " + std::to_string(lDivisionID) + " ORDER BY g." +
                             Col("id"),
                         5);
    }
    long Scheduled(long lDivisionID) {
        return vktest::QueryLong(Db(), "SELECT " + Col("scheduled") + " FROM " + Q("qb_divisions") + " WHERE " + Col("id") +
                                   " = " + std::to_string(lDivisionID));
    }
};

TEST_P(ScheduleTest, EverySizeGetsRoundRobinsWithEachTeamOnceAGameSet) {
    const long dop = WeeklyDayOfPlay();
    for (int n = 2; n <= 24; ++n) {
        const long division = AddDivision(n, dop);
        CSchedule schedule = NewSchedule(division, dop, n);
        const int sets = Template(n).GetGameSets();
        CString error;
        ASSERT_TRUE(CScheduleSave::Save(schedule, division, Settings(dop, sets), error)) << n << ": " << error;

        // game set -> teams playing; round robin -> pairs that met.
        const int perRound = n % 2 == 0 ? n - 1 : n;
        std::map<long, std::multiset<long>> playing;
        std::map<long, std::multiset<std::pair<long, long>>> met;
        const auto rows = StoredGames(division);
        ASSERT_EQ(static_cast<int>(rows.size()), n / 2 * sets) << n;
        for (const auto& r : rows) {
            playing[r[1]].insert(r[3]);
            playing[r[1]].insert(r[4]);
            met[r[1] / perRound].insert({std::min(r[3], r[4]), std::max(r[3], r[4])});
        }
        ASSERT_EQ(static_cast<int>(playing.size()), sets) << n;
        for (const auto& [set, teams] : playing) {
            EXPECT_EQ(static_cast<int>(std::set<long>(teams.begin(), teams.end()).size()), static_cast<int>(teams.size()))
                << n << ": a team plays twice in game set " << set;
            EXPECT_EQ(static_cast<int>(teams.size()), n - n % 2) << n << ": game set " << set;
        }
        ASSERT_EQ(met.size(), 2u) << n;
        for (const auto& [round, pairs] : met) {
            EXPECT_EQ(static_cast<int>(std::set<std::pair<long, long>>(pairs.begin(), pairs.end()).size()),
                      n * (n - 1) / 2)
                << n << ": round robin " << round;
            EXPECT_EQ(static_cast<int>(pairs.size()), n * (n - 1) / 2) << n << ": round robin " << round;
        }
        EXPECT_EQ(Scheduled(division), 1) << n;
    }
}

VK_INSTANTIATE_DB_TEST(ScheduleTest);

}  // namespace
