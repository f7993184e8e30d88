// A small sport with player statistics for the statistics tests: the
// league rows of LeagueRows (two division teams, one team on the league),
// a bracket, games of both kinds, players, and the sport's statistics table
// with the columns goals and shots.
#pragma once

#include <string>
#include <vector>

#include <filesystem>

#include "tests/common/LeagueRows.h"
#include "tests/web/StatisticsHtmlCheck.h"
#include "web/WebPageSettings.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/SportStatistics.h"
#include "web/StatisticSums.h"
#include "tests/common/TableTest.h"
#include "web/WebRun.h"

namespace vktest {

// Sets up a small sport in the test's database and offers helpers that insert its games, people,
// roster entries and statistics rows. A test calls MakeSport first: it fills lg, table and
// bracket, and the helpers that need the sport or its teams read them from there. Statistic and
// Sport fetch the current rows on each call instead of keeping copies. The derived
// StatisticsPagesFixture adds what page writers need, an open connection in run, settings with
// known values and an own folder, and the checks on the written files.
class StatisticsFixture : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Leaves before the first use of Db(). A derived SetUp has to ask Ready() again, because
        // this return does not end the derived method.
        if (!Ready()) return;
        // Statistics tables of earlier tests go with their sports.
        CStringArray names;
        CString error;
        ASSERT_TRUE(ListStatisticsTables(Db(), Kind(), names, error)) << error;
        // MakeSport derives the table name from the sport's id, so a sport that is given the same
        // id again would meet the old table.
        for (const CString& name : names) Exec("DROP TABLE " + Q(name.str()));
    }
    void TearDown() override {
        TableTest::TearDown();
    }

    CWebRun run;  // the test's run: the page functions are handed it

    // The sport with its statistics table (goals, shots) and the plain
    // statistics Goals and Shots.
    void MakeSport(const std::string& name = "Soccer") {
        // The order matters: the new sport's id gives the table name, the sport's row then records
        // that name, and the columns exist before the statistics that refer to them.
        lg = LeagueRows::Make(Db(), Engine().kind, name);
        table = StatisticsTableName(lg.sport);
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("statistics_table") + " = '" + std::string(table) + "', " +
             Q("statistics") + " = 1 WHERE " + Q("id") + " = " + std::to_string(lg.sport));
        CQBStatistics statistics(&Db());
        // A failed ASSERT leaves only MakeSport, not the calling test; bracket then stays -1.
        ASSERT_TRUE(statistics.CreateStatisticsTable(table)) << statistics.GetLastError();
        for (const char* column : {"goals", "shots"})
            ASSERT_TRUE(statistics.AddStatisticsColumn(column, table)) << statistics.GetLastError();
        AddStatistic("Goals", "", "goals");
        AddStatistic("Shots", "", "shots");
        bracket = InsertRow(Db(), Engine().kind, "qb_brackets",
                            {{"qb_sport_id", std::to_string(lg.sport)}, {"bracket_name", "'Cup'"}});
    }
    // A plain statistic passes a column and an empty formula, a computed one a formula such as
    // [Goals]/[Shots] and an empty column. The check is an EXPECT because ASSERT cannot be used in
    // a function that returns a value.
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
    // The name goes into the SQL text as it is, so an apostrophe in it must come doubled. If
    // nothing is found the check fails, and a default row is returned so that GetAt(0) is not
    // called on an empty list.
    CQBStatistic Statistic(const std::string& name) {
        CQBStatistics statistics(&Db());
        EXPECT_EQ(statistics.GetQBStatisticsByQBSportID(lg.sport, "", "",
                                                        ("|s|stat_name|e| = '" + name + "'").c_str()),
                  1);
        return statistics.GetSize() > 0 ? *statistics.GetAt(0) : CQBStatistic();
    }
    // Reads the row anew, so a change that a test makes to qb_sports by SQL is in the object
    // handed to the page functions.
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
        // Call MakeSport first: until then bracket is -1, the value that marks a league game.
        return InsertRow(Db(), Engine().kind, "qb_games",
                         {{"qb_bracket_id", std::to_string(bracket)},
                          {"home_team_id", std::to_string(lg.divisionTeams[0])},
                          {"away_team_id", std::to_string(lg.divisionTeams[1])}});
    }
    long Person(const std::string& first, const std::string& last, const std::string& mi = "") {
        // The values are put between quotes without escaping; the caller doubles an apostrophe, as
        // in ''t Hooft.
        return InsertRow(Db(), Engine().kind, "participants",
                         {{"first_name", "'" + first + "'"}, {"last_name", "'" + last + "'"}, {"mi", "'" + mi + "'"}});
    }
    // The participant id is not looked up, which lets tests enter a person who does not exist.
    void AddRoster(long team, long participant, bool captain = false) {
        InsertRow(Db(), Engine().kind, "qb_rosters",
                  {{"qb_team_id", std::to_string(team)},
                   {"participant_id", std::to_string(participant)},
                   {"captain", captain ? "1" : "0"}});
    }
    // Adds one row for a player, team and game; totals over several games come from several calls.
    // The two value names must match the columns that MakeSport created.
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

// The same, with the run's connection open on the test's database, the
// settings loaded, distinct colours and a page folder of the test's own.
class StatisticsPagesFixture : public StatisticsFixture {
protected:
    void SetUp() override {
        StatisticsFixture::SetUp();
        if (!Ready()) return;
        CString error;
        // Opening comes before loading, and the assignments below come after it, since they
        // override loaded values.
        ASSERT_TRUE(run.OpenWebDatabase(&error)) << error;
        ASSERT_TRUE(run.LoadWebSettings());
        folder = std::filesystem::path(m_folder->Path()) / "pages";
        std::filesystem::create_directories(folder);
        CWebPageSettings& s = run.settings;
        s.page_directory = folder.string().c_str();
        // Six different colours let a test tell from the page which setting coloured a cell or
        // row: #000003 can only be the dark font.
        s.standings_background = "#000001";
        s.standings_dark = "#000002";
        s.standings_dark_font = "#000003";
        s.standings_font = "#000004";
        s.standings_light = "#000005";
        s.standings_light_font = "#000006";
        s.company_name = "Campus Rec";
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp returned early or failed, so this also runs
        // for a connection that was never opened.
        run.CloseWebDatabase();
        StatisticsFixture::TearDown();
    }
    // Exists in memory only, with no row behind it; page names made from the default begin with
    // Fall_2026.
    CTerm Term(const char* name = "Fall 2026") {
        CTerm t;
        t.SetID(1);
        t.SetTermName(name);
        return t;
    }
    std::string Page(const std::string& name) { return ReadPage(folder / name); }
    bool Exists(const std::string& name) { return std::filesystem::exists(folder / name); }
    // The page is well-formed, declares UTF-8 and links only to written pages.
    void ExpectSoundPage(const std::string& name) {
        // Adds the page name to each failure below, which matters when a loop checks 26 letter
        // pages.
        SCOPED_TRACE(name);
        ASSERT_TRUE(Exists(name));
        const std::string html = Page(name);
        EXPECT_EQ(FirstHtmlProblem(html), "");
        EXPECT_NE(LowerText(html).find("charset=utf-8"), std::string::npos);
        // Link targets are looked up on disk now, so the pages this one links to must be written
        // before the check.
        EXPECT_EQ(MissingLinks(folder, html), "");
    }
    void RenameTeam(long team, const std::string& name) {
        Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = '" + name + "' WHERE " + Q("id") + " = " +
             std::to_string(team));
    }

    std::filesystem::path folder;
};

}  // namespace vktest
