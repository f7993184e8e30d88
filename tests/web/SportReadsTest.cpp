// What the pages of a sport read once: the sport-wide roster and game
// finders, CSportReads over them, the statistic leaders computed in memory,
// which must be the rows and order the work table gives, and the rankings
// of a league, written once for a sport's pages.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/Calculations.h"
#include "data/PlayingAreas.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "web/SportReads.h"
#include "web/StatisticSums.h"
#include "tests/web/StatisticsFixture.h"

namespace {

using vktest::InsertRow;

class SportReadsTest : public vktest::StatisticsFixture {
protected:
    // A league game of the sport's teams: played or not, of a bracket or not.
    long Game(long home, long away, int set, int number, bool played, long bracketID = -1) {
        return InsertRow(Db(), Engine().kind, "qb_games",
                         {{"qb_bracket_id", std::to_string(bracketID)},
                          {"home_team_id", std::to_string(home)},
                          {"away_team_id", std::to_string(away)},
                          {"game_set", std::to_string(set)},
                          {"game_number", std::to_string(number)},
                          {"played", played ? "1" : "0"}});
    }
    static std::vector<long> RosterIDs(const std::vector<CQBRoster>& rows) {
        std::vector<long> ids;
        for (const CQBRoster& r : rows) ids.push_back(r.GetID());
        return ids;
    }
    static std::vector<long> GameIDs(const std::vector<CQBGame>& rows) {
        std::vector<long> ids;
        for (const CQBGame& g : rows) ids.push_back(g.GetID());
        return ids;
    }
    long RosterID(long team, long participant) {
        CQBRosters rosters(&Db());
        EXPECT_GE(rosters.GetQBRostersByQBTeamID(team, "", ""), 0) << rosters.GetLastError();
        for (int i = 0; i < rosters.GetSize(); ++i)
            if (rosters.GetAt(i)->GetParticipantID() == participant) return rosters.GetAt(i)->GetID();
        return -1;
    }
};

TEST_P(SportReadsTest, RostersAndGamesOfTheSportOnce) {
    MakeSport();
    const auto other = vktest::LeagueRows::Make(Db(), Engine().kind, "Hockey");
    const long t1 = lg.divisionTeams[0], t2 = lg.divisionTeams[1], free = lg.leagueTeam;
    const long zoe = Person("Zoe", "Young"), ann = Person("Ann", "Adams"), bea = Person("Bea", "Adams");
    AddRoster(t1, zoe);
    AddRoster(t1, bea);
    AddRoster(t1, 987654);  // a participant that is gone
    AddRoster(t1, ann);
    AddRoster(free, ann);
    AddRoster(other.divisionTeams[0], ann);  // another sport
    const long zoe1 = RosterID(t1, zoe), bea1 = RosterID(t1, bea), gone1 = RosterID(t1, 987654);
    const long ann1 = RosterID(t1, ann), annFree = RosterID(free, ann);

    CQBRosters rosters(&Db());
    ASSERT_EQ(rosters.GetQBRostersByQBSportID(lg.sport), 5) << rosters.GetLastError();
    std::vector<long> byID;
    for (int i = 0; i < rosters.GetSize(); ++i) byID.push_back(rosters.GetAt(i)->GetID());
    EXPECT_EQ(byID, (std::vector<long>{zoe1, bea1, gone1, ann1, annFree}));

    // Played league games by game set and number; not an unplayed one, not
    // a bracket game, not another sport's.
    const long late = Game(t2, t1, 2, 1, true);
    const long early = Game(t1, t2, 1, 2, true);
    Game(t1, t2, 3, 1, false);
    Game(t1, t2, 1, 1, true, bracket);
    Game(other.divisionTeams[0], other.divisionTeams[1], 1, 1, true);
    const long loose = Game(free, -1, 0, 5, true);  // the league's free team against no one

    CSportReads reads;
    CString error;
    ASSERT_TRUE(reads.Load(Db(), Sport(), error)) << error;
    EXPECT_EQ(reads.SportID(), lg.sport);
    // By last and first name, the row whose participant is gone first.
    EXPECT_EQ(RosterIDs(reads.TeamRoster(t1)), (std::vector<long>{gone1, ann1, bea1, zoe1}));
    EXPECT_EQ(RosterIDs(reads.TeamRoster(free)), (std::vector<long>{annFree}));
    EXPECT_TRUE(reads.TeamRoster(t2).empty());
    EXPECT_TRUE(reads.TeamRoster(other.divisionTeams[0]).empty());
    std::vector<long> readByID;
    for (const CQBRoster* roster : reads.RostersByID()) readByID.push_back(roster->GetID());
    EXPECT_EQ(readByID, byID);
    EXPECT_EQ(GameIDs(reads.PlayedLeagueGames(t1)), (std::vector<long>{early, late}));
    EXPECT_EQ(GameIDs(reads.PlayedLeagueGames(t2)), (std::vector<long>{early, late}));
    EXPECT_EQ(GameIDs(reads.PlayedLeagueGames(free)), (std::vector<long>{loose}));
    EXPECT_TRUE(reads.PlayedLeagueGames(other.divisionTeams[0]).empty());
    // The same games as the per-team list.
    CQBGames games(&Db());
    ASSERT_EQ(games.ListPlayedLeagueQBGamesOfTeam(t1), 2);
    EXPECT_EQ(games.GetAt(0)->GetID(), early);
    // The names of the sport's teams only; the standings order of the sport.
    CString name;
    EXPECT_TRUE(reads.FindTeamName(free, name));
    EXPECT_EQ(name, CString("Soccer Free Team"));
    EXPECT_FALSE(reads.FindTeamName(other.divisionTeams[0], name));
    CQBSports sports(&Db());
    EXPECT_EQ(reads.StandingsOrder(), sports.GetStandingsOrderBy(lg.sport));
    // The statistics by name.
    ASSERT_EQ(reads.StatisticsByName().size(), 2u);
    EXPECT_EQ(reads.StatisticsByName()[0].GetStatName(), CString("Goals"));

    // Open only within a scope, and only for its sport.
    EXPECT_EQ(run.ActiveSportReads(lg.sport), nullptr);
    {
        ASSERT_TRUE(run.OpenWebDatabase());
        const CSportReadScope scope(run, Sport());
        ASSERT_NE(run.ActiveSportReads(lg.sport), nullptr);
        EXPECT_EQ(run.ActiveSportReads(other.sport), nullptr);
        EXPECT_EQ(run.ActiveSportReads(lg.sport)->TeamRoster(t1).size(), 4u);
    }
    EXPECT_EQ(run.ActiveSportReads(lg.sport), nullptr);
    run.CloseWebDatabase();
}

// The sports of a full run read ahead on a connection of their own: each
// scope gets the reads (and statistic sums) that the run's connection gives,
// with the moment they began; a sport asked for out of the order gives up
// those before it, which are then read at their scope, as is a sport that
// is not listed.
TEST_P(SportReadsTest, SportsReadAheadAreTheReadsOfTheRunsConnection) {
    MakeSport();
    const auto other = vktest::LeagueRows::Make(Db(), Engine().kind, "Hockey");
    const auto third = vktest::LeagueRows::Make(Db(), Engine().kind, "Tennis");
    const long t1 = lg.divisionTeams[0], t2 = lg.divisionTeams[1];
    const long ann = Person("Ann", "Adams"), bea = Person("Bea", "Brown");
    AddRoster(t1, bea);
    AddRoster(t1, ann);
    AddRoster(other.divisionTeams[0], ann);
    const long game = Game(t1, t2, 1, 1, true);
    AddStats(t1, ann, game, 2, 5);
    AddStats(t1, ann, Game(t2, t1, 1, 2, true), 1, 3);
    CQBSports sports(&Db());
    auto sportRow = [&](long id) {
        EXPECT_EQ(sports.GetQBSportByID(id, "", ""), 1);
        return sports.GetSize() > 0 ? *sports.GetAt(0) : CQBSport();
    };
    const CQBSport soccer = Sport(), hockey = sportRow(other.sport), tennis = sportRow(third.sport);

    ASSERT_TRUE(run.OpenWebDatabase());
    const COleDateTime before = COleDateTime::GetCurrentTime();
    {
        run.BeginReadsAhead({hockey, soccer, tennis});
        {
            // Soccer first: hockey is given up and read at its scope.
            const CSportReadScope scope(run, soccer);
            const CSportReads* reads = run.ActiveSportReads(lg.sport);
            ASSERT_NE(reads, nullptr);
            EXPECT_EQ(RosterIDs(reads->TeamRoster(t1)), (std::vector<long>{RosterID(t1, ann), RosterID(t1, bea)}));
            EXPECT_EQ(GameIDs(reads->PlayedLeagueGames(t2)).front(), game);
            EXPECT_EQ(reads->StatisticsByName().size(), 2u);
            // The division reads made on first use go to the run's connection.
            ASSERT_NE(reads->DivisionTeams(lg.division, CQBTeams::DivisionTeamOrder::Name), nullptr);
            EXPECT_EQ(reads->DivisionTeams(lg.division, CQBTeams::DivisionTeamOrder::Name)->size(), 2u);
            const COleDateTime began = run.SportReadsBegan(lg.sport);
            ASSERT_EQ(began.GetStatus(), COleDateTime::valid);
            EXPECT_GE(began, before);
            EXPECT_LE(began, COleDateTime::GetCurrentTime());
            // The sums read ahead are those of the run's connection.
            const CSportStatisticsSums* sums = run.GetStatisticsSums(*run.WebDatabase(), Engine().databaseType, soccer);
            ASSERT_NE(sums, nullptr);
            CSportStatisticsSums direct;
            CString error;
            ASSERT_TRUE(direct.Load(Db(), Engine().databaseType, soccer, error)) << error;
            EXPECT_EQ(sums->Columns(), direct.Columns());
            EXPECT_EQ(sums->Totals(t1, ann).sums, direct.Totals(t1, ann).sums);
            EXPECT_EQ(sums->Totals(t1, ann).sums, (std::vector<double>{3, 8}));
        }
        for (const CQBSport& sport : {hockey, tennis}) {
            // Hockey was given up, tennis is read ahead.
            const CSportReadScope scope(run, sport);
            ASSERT_NE(run.ActiveSportReads(sport.GetID()), nullptr);
            EXPECT_EQ(run.SportReadsBegan(sport.GetID()).GetStatus() == COleDateTime::valid, sport.GetID() == third.sport);
            if (sport.GetID() == other.sport) {
                EXPECT_EQ(run.ActiveSportReads(sport.GetID())->TeamRoster(other.divisionTeams[0]).size(), 1u);
            }
        }
        run.EndReadsAhead();
    }
    // Without reads ahead the scope reads the sport itself.
    const CSportReadScope scope(run, soccer);
    ASSERT_NE(run.ActiveSportReads(lg.sport), nullptr);
    EXPECT_EQ(run.ActiveSportReads(lg.sport)->TeamRoster(t1).size(), 2u);
    EXPECT_NE(run.SportReadsBegan(lg.sport).GetStatus(), COleDateTime::valid);
    run.CloseWebDatabase();
}

// The division reads of the sport give each division the rows, in the
// order, that the per-division lists give it.
TEST_P(SportReadsTest, DivisionReadsAreThePerDivisionLists) {
    const auto lgRows = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer", 3);
    const auto other = vktest::LeagueRows::Make(Db(), Engine().kind, "Hockey");
    const auto kind = Engine().kind;
    // A sub-league with a division of its own, teams named against their numbers.
    const long sub = InsertRow(Db(), kind, "qb_leagues",
                               {{"qb_sport_id", std::to_string(lgRows.sport)},
                                {"parent_id", std::to_string(lgRows.league)},
                                {"league_name", "'Evening'"}});
    const long silver = InsertRow(Db(), kind, "qb_divisions",
                                  {{"qb_league_id", std::to_string(sub)},
                                   {"division_name", "'Silver'"},
                                   {"manual_sort", "1"}});
    std::vector<long> silverTeams;
    for (int i = 1; i <= 3; ++i)
        silverTeams.push_back(InsertRow(Db(), kind, "qb_teams",
                                        {{"qb_division_id", std::to_string(silver)},
                                         {"qb_league_id", "-1"},
                                         {"team_name", "'" + std::string(1, static_cast<char>('D' - i)) + " Team'"},
                                         {"team_number", std::to_string(4 - i)},
                                         {"place", std::to_string(i % 2)},
                                         {"wins", std::to_string(i)}}));
    const long gold = lgRows.division;
    const long g1 = lgRows.divisionTeams[0], g2 = lgRows.divisionTeams[1], g3 = lgRows.divisionTeams[2];
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("wins") + " = 2 WHERE " + Q("id") + " = " + std::to_string(g2));
    const long facility = InsertRow(Db(), kind, "facilities", {{"facility_name", "'North Park'"}});
    const long field = InsertRow(Db(), kind, "playing_areas",
                                 {{"facility_id", std::to_string(facility)},
                                  {"playing_area_name", "'Field 1'"},
                                  {"area_abbreviation", "'F1'"}});
    auto game = [&](long home, long away, int set, int number, const std::string& date, const std::string& matchUp,
                    long bracketID = -1) {
        return InsertRow(Db(), kind, "qb_games",
                         {{"qb_bracket_id", std::to_string(bracketID)},
                          {"home_team_id", std::to_string(home)},
                          {"away_team_id", std::to_string(away)},
                          {"game_set", std::to_string(set)},
                          {"game_number", std::to_string(number)},
                          {"match_up", "'" + matchUp + "'"},
                          {"playing_area_id", std::to_string(field)},
                          {"game_time", "'" + date + " 00:00:00'"}});
    };
    game(g2, g1, 1, 1, "2026-03-09", "1-2");
    game(g1, g3, 0, 2, "2026-03-10", "1-3");
    game(g3, g2, 0, 1, "2026-03-02", "3-2");
    game(g1, g2, 2, 1, "2026-03-01", "0-0");  // not on the schedule list
    game(silverTeams[0], silverTeams[1], 0, 1, "2026-03-03", "1-2");
    game(silverTeams[2], silverTeams[0], 1, 1, "2026-03-04", "3-1");
    game(g1, silverTeams[0], 0, 3, "2026-03-05", "1-1");  // across divisions: in neither
    game(g1, g2, 0, 1, "2026-03-06", "1-2", 77);           // a bracket game
    game(other.divisionTeams[0], other.divisionTeams[1], 0, 1, "2026-03-06", "1-2");

    const CQBSport sport = [&] {
        CQBSports sports(&Db());
        EXPECT_EQ(sports.GetQBSportByID(lgRows.sport, "", ""), 1);
        return *sports.GetAt(0);
    }();
    CSportReads reads;
    CString error;
    ASSERT_TRUE(reads.Load(Db(), sport, error)) << error;
    auto teamIDs = [](const std::vector<CQBTeam>* rows) {
        std::vector<long> ids;
        if (rows)
            for (const CQBTeam& t : *rows) ids.push_back(t.GetID());
        return ids;
    };
    auto heldIDs = [](auto& table) {
        std::vector<long> ids;
        for (int i = 0; i < table.GetSize(); ++i) ids.push_back(table.GetAt(i)->GetID());
        return ids;
    };
    using Order = CQBTeams::DivisionTeamOrder;
    for (const long division : {gold, silver, other.division}) {
        SCOPED_TRACE(division);
        const bool ours = division != other.division;
        const std::vector<long> none;
        CQBTeams teams(&Db());
        ASSERT_GE(teams.ListQBTeamsOfDivisionByName(division, "id, team_name"), 0) << teams.GetLastError();
        EXPECT_EQ(teamIDs(reads.DivisionTeams(division, Order::Name)), ours ? heldIDs(teams) : none);
        ASSERT_GE(teams.ListQBTeamsOfDivisionInStandingsOrder(division, lgRows.sport), 0) << teams.GetLastError();
        EXPECT_EQ(teamIDs(reads.DivisionTeams(division, Order::Standings)), ours ? heldIDs(teams) : none);
        ASSERT_GE(teams.GetQBTeamsByQBDivisionID(division, "", CQBDivisions::kManualSortOrder, ""), 0);
        EXPECT_EQ(teamIDs(reads.DivisionTeams(division, Order::ManualSort)), ours ? heldIDs(teams) : none);
        // The rows of every order carry the columns the standings show.
        std::vector<long> heldWins, readWins;
        for (int i = 0; ours && i < teams.GetSize(); ++i) heldWins.push_back(teams.GetAt(i)->GetWins());
        for (const CQBTeam& t : *reads.DivisionTeams(division, Order::ManualSort)) readWins.push_back(t.GetWins());
        EXPECT_EQ(readWins, heldWins);

        CQBGames games(&Db());
        ASSERT_GE(games.ListQBGamesOfDivision(division), 0) << games.GetLastError();
        ASSERT_NE(reads.DivisionGames(division, false), nullptr);
        EXPECT_EQ(GameIDs(*reads.DivisionGames(division, false)), ours ? heldIDs(games) : none);
        ASSERT_GE(games.ListScheduledQBGamesOfDivision(division, CQBGames::ScheduleListOrder::GameSetFirst), 0);
        ASSERT_NE(reads.DivisionGames(division, true), nullptr);
        EXPECT_EQ(GameIDs(*reads.DivisionGames(division, true)), ours ? heldIDs(games) : none);
    }
    // The orders differ: by name, by wins, by place and ranking.
    EXPECT_EQ(teamIDs(reads.DivisionTeams(gold, Order::Name)), (std::vector<long>{g1, g2, g3}));
    EXPECT_EQ(teamIDs(reads.DivisionTeams(silver, Order::Name)), (std::vector<long>{silverTeams[2], silverTeams[1],
                                                                                   silverTeams[0]}));
    EXPECT_EQ(reads.DivisionGames(gold, true)->size(), 3u);
    EXPECT_EQ(reads.ScheduleListChoice(), 0);

    // League names as the league table gives them; another sport's are not held.
    CQBLeagues leagues(&Db());
    for (const long league : {lgRows.league, sub}) {
        CString name;
        ASSERT_TRUE(reads.FindLeagueDisplayName(league, name));
        EXPECT_EQ(name, leagues.GetLeagueDisplayName(league));
    }
    CString name;
    EXPECT_FALSE(reads.FindLeagueDisplayName(other.league, name));
    EXPECT_EQ(leagues.GetLeagueDisplayName(sub), CString("Soccer League :: Evening"));
    CPlayingAreas areas(&Db());
    EXPECT_EQ(reads.AreaDisplayName(field), areas.GetPlayingAreaDisplayName(field));
    EXPECT_EQ(reads.AreaDisplayName(field), CString("North Park :: Field 1"));
    EXPECT_EQ(reads.AreaDisplayName(field + 100), CString());
    CString abbreviation("?");
    ASSERT_TRUE(reads.FindAreaAbbreviation(field, abbreviation));
    EXPECT_EQ(abbreviation, CString("F1"));
    EXPECT_FALSE(reads.FindAreaAbbreviation(field + 100, abbreviation));
}

TEST_P(SportReadsTest, LeadersAreTheWorkTablesBestRows) {
    MakeSport();
    AddStatistic("Ratio", "[Goals]/[Shots]", "", false, "DESC");  // the others by the smallest first
    AddStatistic("Most Shots", "", "shots", false, "DESC");
    const long game = LeagueGame();
    // Twelve players, some with equal values: more than the ten shown.
    for (int i = 0; i < 12; ++i) {
        const long person = Person("P" + std::to_string(i), "Player");
        const long team = lg.divisionTeams[i % 2];
        AddRoster(team, person);
        AddStats(team, person, game, i % 4, 1 + i % 3);
    }
    std::vector<CQBStatistic> statistics;
    for (const char* name : {"Goals", "Shots", "Ratio", "Most Shots"}) statistics.push_back(Statistic(name));
    // (participant, team, games, value, formula) of the work table's rows by value.
    using Row = std::tuple<long, long, long, double, bool>;
    auto workRows = [&](const CQBStatistic& statistic) {
        CCalculations calculations(&Db());
        calculations.SetRunKey(run.StatisticsRunKey(Db()));
        EXPECT_GE(calculations.SelectByValue(statistic.SortsDescending()), 0) << calculations.GetLastError();
        std::vector<Row> rows;
        for (int i = 0; i < calculations.GetSize(); ++i) {
            const CCalculation& c = *calculations.GetAt(i);
            rows.emplace_back(c.GetInteger1(), c.GetInteger2(), c.GetInteger3(), c.GetDouble1(), !c.GetString1().IsEmpty());
        }
        return rows;
    };
    for (const CQBStatistic& statistic : statistics) {
        for (bool perGame : {false, true}) {
            SCOPED_TRACE(std::string(statistic.GetStatName()) + (perGame ? " per game" : ""));
            ASSERT_EQ(FillStatisticCalculationsOn(run, Db(), Kind(), Sport(), statistic, perGame), WebResult::Written);
            std::vector<Row> all = workRows(statistic);
            ASSERT_EQ(all.size(), 12u);
            all.resize(10);

            // The work table with the leaders only: the same first rows with
            // the same stored values.
            ASSERT_EQ(FillStatisticLeadersOn(run, Db(), Kind(), Sport(), statistics, statistic, perGame, 10),
                      WebResult::Written);
            EXPECT_EQ(workRows(statistic), all);

            // Computed in memory: the same rows in the same order (the values
            // as computed; the table stores them in their six-decimal form).
            std::vector<CStatisticResult> leaders;
            ASSERT_EQ(StatisticLeaders(run, Db(), Kind(), Sport(), statistics, statistic, perGame, 10, leaders),
                      WebResult::Written);
            ASSERT_EQ(leaders.size(), 10u);
            for (size_t i = 0; i < leaders.size(); ++i) {
                EXPECT_EQ(leaders[i].participantID, std::get<0>(all[i])) << i;
                EXPECT_EQ(leaders[i].teamID, std::get<1>(all[i])) << i;
                EXPECT_EQ(leaders[i].games, std::get<2>(all[i])) << i;
                EXPECT_NEAR(VkStoredDouble(leaders[i].value), std::get<3>(all[i]), 1e-12) << i;
                EXPECT_EQ(leaders[i].formula, std::get<4>(all[i])) << i;
            }
        }
    }
    // A sport without a statistics table has no leaders.
    CQBSport noTable = Sport();
    noTable.SetStatisticsTable("");
    std::vector<CStatisticResult> leaders;
    EXPECT_EQ(StatisticLeaders(run, Db(), Kind(), noTable, statistics, statistics[0], false, 10, leaders), WebResult::Empty);
    EXPECT_TRUE(leaders.empty());
}

TEST_P(SportReadsTest, EachLeagueIsRankedOnceForASportsPages) {
    const auto lgRows = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer", 3);
    const long t1 = lgRows.divisionTeams[0], t2 = lgRows.divisionTeams[1], t3 = lgRows.divisionTeams[2];
    auto setTeam = [&](long team, int games, double rating) {
        Exec("UPDATE " + Q("qb_teams") + " SET " + Q("games") + " = " + std::to_string(games) + ", " +
             Q("rating_average") + " = " + std::to_string(rating) + " WHERE " + Q("id") + " = " + std::to_string(team));
    };
    setTeam(t1, 2, 1.5);
    setTeam(t2, 2, 3.0);
    setTeam(t3, 0, 9.0);  // no games: not ranked
    CQBLeagues leagues(&Db());
    ASSERT_EQ(leagues.GetTopQBLeaguesByQBSportID(lgRows.sport, "", ""), 1);
    const CQBLeague league = *leagues.GetAt(0);
    auto storedRanked = [&] {
        CQBTeams teams(&Db());
        EXPECT_GE(teams.GetRankedQBTeamsByQBLeagueID(league.GetID()), 0) << teams.GetLastError();
        std::vector<std::pair<long, long>> rows;
        for (int i = 0; i < teams.GetSize(); ++i) rows.emplace_back(teams.GetAt(i)->GetID(), teams.GetAt(i)->GetRanking());
        return rows;
    };
    auto heldRanked = [&] {
        std::vector<std::pair<long, long>> rows;
        if (const std::vector<CQBTeam>* teams = run.RankedTeamsOfLeague(league.GetID()))
            for (const CQBTeam& t : *teams) rows.emplace_back(t.GetID(), t.GetRanking());
        return rows;
    };

    ASSERT_TRUE(run.OpenWebDatabase());
    EXPECT_EQ(run.RankedTeamsOfLeague(league.GetID()), nullptr);
    ASSERT_TRUE(run.RankLeagueOnce(league));
    const std::vector<std::pair<long, long>> expected = {{t2, 1}, {t1, 2}};
    EXPECT_EQ(storedRanked(), expected);
    EXPECT_EQ(heldRanked(), expected);

    // Asked again for the same sport's pages: not ranked anew.
    setTeam(t1, 2, 5.0);
    ASSERT_TRUE(run.RankLeagueOnce(league));
    EXPECT_EQ(storedRanked(), expected);
    // The next sport's pages rank it again.
    run.ForgetRankedLeagues();
    EXPECT_EQ(run.RankedTeamsOfLeague(league.GetID()), nullptr);
    ASSERT_TRUE(run.RankLeagueOnce(league));
    const std::vector<std::pair<long, long>> again = {{t1, 1}, {t2, 2}};
    EXPECT_EQ(storedRanked(), again);
    EXPECT_EQ(heldRanked(), again);

    // Read ahead of the sport's pages, the top leagues are ranked from that
    // read (once), unless a ranking was written since.
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportByID(lgRows.sport, "", ""), 1);
    const CQBSport sport = *sports.GetAt(0);
    setTeam(t2, 2, 6.0);
    {
        run.BeginReadsAhead({sport});
        const CSportReadScope scope(run, sport);
        ASSERT_NE(run.ActiveSportReads(lgRows.sport), nullptr);
        run.ForgetRankedLeagues();
        setTeam(t1, 2, 7.0);  // after the read
        ASSERT_TRUE(run.RankLeagueOnce(league));
        EXPECT_EQ(storedRanked(), expected);
        CQBTeams::SportRankingRead read;
        EXPECT_FALSE(run.ActiveSportReads(lgRows.sport)->TakeRankingRead(read));
        run.EndReadsAhead();
    }
    {
        run.BeginReadsAhead({sport});
        const CSportReadScope scope(run, sport);
        run.ForgetActiveRankingRead();  // as a sub-league's ranking does
        run.ForgetRankedLeagues();
        ASSERT_TRUE(run.RankLeagueOnce(league));
        EXPECT_EQ(storedRanked(), again);
        run.EndReadsAhead();
    }
    run.CloseWebDatabase();
}

}  // namespace

VK_INSTANTIATE_DB_TEST(SportReadsTest);
