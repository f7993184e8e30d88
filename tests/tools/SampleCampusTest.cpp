// The sample campus on each engine: built through the table classes, it
// passes the consistency check, keeps its users' passwords only as hashes,
// refuses a database that holds a campus, is the same for the same seed,
// loses a whole term cleanly, and is a season a coordinator could run:
// no playing area booked twice at once, even league games in a division,
// games stored as the schedule and bracket saves store them, the current
// term in mid-season on the day it is built for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/Consistency.h"
#include "data/SampleCampusMarker.h"
#include "data/DesktopUsers.h"
#include "tests/common/GameRows.h"
#include "util/Holds.h"
#include "data/PasswordHash.h"
#include "data/QBBrackets.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBRosters.h"
#include "data/QBScoreOperations.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/QBWebSettings.h"
#include "tools/SampleCampus.h"
#include "data/Schema.h"
#include "data/SportStatistics.h"
#include "tests/data/StandingsFixture.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/TableTest.h"
#include "data/Terms.h"

namespace {

class SampleCampusTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        CPasswordHash::SetIterations(1000);  // the hashes' work factor is not under test
    }
    void TearDown() override {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        TableTest::TearDown();
    }

    // A Wednesday: a game night of the Monday & Wednesday divisions.
    static COleDateTime Today() { return COleDateTime(2027, 3, 10, 0, 0, 0); }

    VkSampleReport Build(unsigned long seed = 7, VkSampleSize size = VkSampleSize::Tiny) {
        VkSampleOptions options;
        options.size = size;
        options.seed = seed;
        options.today = Today();
        VkSampleReport report;
        CString error;
        EXPECT_TRUE(VkBuildSampleCampus(Db(), Kind(), options, report, error)) << error;
        return report;
    }

    // Team names with their standings, in the order the teams were made.
    std::string Standings() {
        CQBTeams teams(&Db());
        EXPECT_GT(teams.Select("", "", "|s|id|e|"), 0) << teams.GetLastError();
        std::ostringstream text;
        for (int i = 0; i < teams.GetSize(); ++i) {
            const CQBTeam& t = *teams.GetAt(i);
            text << t.GetTeamName().str() << ' ' << t.GetGames() << ' ' << t.GetWins() << ' ' << t.GetLosses() << ' '
                 << t.GetTies() << ' ' << t.GetForfiets() << ' ' << t.GetNoShows() << ' ' << t.GetPoints() << ' '
                 << t.GetRanking() << ' ' << static_cast<long>(t.GetRating() * 1000 + 0.5) << '\n';
        }
        return text.str();
    }

    // qbschema --check on the test's database.
    vktest::ProgramRun RunSchemaCheck() {
        const std::filesystem::path folder = vktest::TestFolder() / "qbschema-run";
        std::filesystem::create_directories(folder);
        vktest::InstallProgramCopy(VK_QBSCHEMA_PROGRAM, folder, "qbschema");
        vktest::ProgramRun run = vktest::RunProgramIn(
            folder, "qbschema",
            {"--check", "--dsn", Engine().dsn, "--kind", std::to_string(Kind()), "--schema",
             vktest::SchemaFolder().string()});
        std::filesystem::remove_all(folder);
        return run;
    }

    void ExpectNoOrphans() {
        std::vector<VkOrphan> orphans;
        CString error;
        ASSERT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
        for (const VkOrphan& orphan : orphans) ADD_FAILURE() << VkOrphanText(orphan);
    }
};

TEST_P(SampleCampusTest, BuildsAPlayedCampusThatPassesTheCheckAndRefusesASecond) {
    const VkSampleReport report = Build();
    EXPECT_TRUE(report.orphans.empty());
    for (const char* table : {"terms", "qb_sports", "qb_leagues", "qb_divisions", "qb_teams", "participants",
                              "qb_rosters", "holds", "qb_games", "qb_brackets", "qb_game_of_the_days",
                              "qb_web_setting_colors", "desktop_users", "qb_desktop_user_options", "qb_statistics",
                              "sport statistics rows", "playing_areas", "categories"})
        EXPECT_GT(report.counts.at(table), 0) << table;
    EXPECT_EQ(report.counts.at("qb_teams"), 24);
    // Two brackets for the sport of the earlier term, the double
    // elimination's losers side a row of its own; the current term's
    // brackets are yet to come.
    EXPECT_EQ(report.counts.at("qb_brackets"), 3);
    // Every kind of result among the games played, each text one the score
    // entry offers for the sport's kind.
    CQBGames games(&Db());
    for (const char* mark : {"Tie", "Forfeit", "No Show", "Rain Out", "Both Win", "<none>"}) {
        EXPECT_GT(games.Count(CString("|s|result|e| LIKE '%") + mark + "%'"), 0) << mark;
    }
    EXPECT_GT(games.Count("|s|number_of_sets|e| > 1"), 0);
    // A sport played in sets stores the sets won ("2-1"), another sport no
    // score in its text.
    {
        ASSERT_GT(games.Select("", "|s|played|e| = 1 AND |s|home_team_id|e| > 0", "|s|id|e|"), 0);
        CQBTeams teams(&Db());
        CQBSports sports(&Db());
        for (int i = 0; i < games.GetSize(); ++i) {
            const CQBGame& g = *games.GetAt(i);
            if (g.GetResult() == kQBResultRemoved) continue;
            ASSERT_EQ(sports.GetQBSportByID(teams.GetQBSportIDByQBTeamID(g.GetHomeTeamID()), "", ""), 1);
            const bool sets = sports.GetAt(0)->GetScoringModel() == 1;
            const bool setText = g.GetResult().Find("-") >= 0;
            EXPECT_EQ(setText, sets) << g.GetResult().GetString();
        }
    }

    // The web site's title, banner and footer.
    CQBWebSettingMains mains(&Db());
    ASSERT_EQ(mains.GetQBWebSettingMain(""), 1);
    const CQBWebSettingMain& site = *mains.GetAt(0);
    for (const CString& text : {site.GetCompanyName(), site.GetBannerBackground(), site.GetBannerFont(),
                                site.GetContactName(), site.GetEmailAddress(), site.GetHomePage()})
        EXPECT_FALSE(text.IsEmpty());
    EXPECT_TRUE(site.Validate().IsEmpty()) << site.Validate();

    // Each sport that keeps statistics lists leaders: printed statistics
    // with a list to show and a direction, and players' rows to rank.
    CQBSports sports(&Db());
    ASSERT_GT(sports.Select("", "", "|s|id|e|"), 0);
    int statisticsSports = 0;
    for (int i = 0; i < sports.GetSize(); ++i) {
        const CQBSport& sport = *sports.GetAt(i);
        if (!sport.GetStatistics()) continue;
        ++statisticsSports;
        CQBStatistics statistics(&Db());
        ASSERT_GT(statistics.GetQBStatisticsByQBSportID(sport.GetID(), "", "|s|id|e|", ""), 0);
        int listed = 0;
        for (int s = 0; s < statistics.GetSize(); ++s) {
            const CQBStatistic& statistic = *statistics.GetAt(s);
            const CString other = statistic.GetOther();
            if (statistic.GetPrint() && (other == "Total" || other == "Per Game" || other == "Both") &&
                (statistic.GetSort() == "DESC" || statistic.GetSort() == "ASC"))
                ++listed;
        }
        EXPECT_GT(listed, 0) << sport.GetSportName().str();
        CSportStatistics rows(sport.GetStatisticsTable(), &Db());
        EXPECT_GT(rows.Count(""), 0) << sport.GetSportName().str();
    }
    EXPECT_GT(statisticsSports, 0);

    // Each hold was given before games it counts: a game of its sport
    // (of its team, when it names one) was played after it.
    CHolds holds(&Db());
    ASSERT_GT(holds.Select("", "", "|s|id|e|"), 0);
    for (int i = 0; i < holds.GetSize(); ++i) {
        const CHold& hold = *holds.GetAt(i);
        CQBTeams teams(&Db());
        ASSERT_GT(teams.GetQBTeamsByQBSportID(std::atol(hold.GetOption2()), "", "", ""), 0);
        CString ids;
        for (int t = 0; t < teams.GetSize(); ++t)
            if (hold.GetOption3().IsEmpty() || teams.GetAt(t)->GetID() == std::atol(hold.GetOption3()))
                ids += CString::Sprintf("%s%ld", ids.IsEmpty() ? "" : ", ", teams.GetAt(t)->GetID());
        ASSERT_FALSE(ids.IsEmpty());
        EXPECT_GT(games.Count(CString::Sprintf("|s|played|e| = 1 AND |s|game_time|e| > %s AND (|s|home_team_id|e| IN (%s) OR "
                                               "|s|away_team_id|e| IN (%s))",
                                               CVkUFunctions::FormatSQLDate(hold.GetStartDate(), Kind()).GetString(),
                                               ids.GetString(), ids.GetString())),
                  0)
            << hold.GetID();
    }

    // The generated passwords log in; the table holds only their hashes.
    ASSERT_EQ(report.logins.size(), 2u);
    for (const VkSampleLogin& login : report.logins) {
        CDesktopUsers users(&Db());
        EXPECT_TRUE(users.GetDesktopUserByUserNameAndPassword(login.user, login.password)) << login.user.str();
        ASSERT_EQ(users.GetSize(), 1);
        EXPECT_TRUE(CPasswordHash::IsHash(users.GetAt(0)->GetPassword()));
        EXPECT_LT(users.GetAt(0)->GetPassword().Find(login.password), 0);
    }

    // A second campus is refused and writes nothing.
    VkSampleOptions options;
    options.size = VkSampleSize::Tiny;
    VkSampleReport again;
    CString error;
    EXPECT_FALSE(VkBuildSampleCampus(Db(), Kind(), options, again, error));
    EXPECT_NE(error.Find("already holds a campus"), -1) << error;
    std::map<std::string, long> counts;
    ASSERT_TRUE(VkCountCampusRows(Db(), Kind(), counts, error)) << error;
    EXPECT_EQ(counts, report.counts);
}

// A build stopped part way is told from a campus by its marker: a rerun
// refuses it as unfinished, not as a campus. The logins reach the hook as
// soon as their users are stored, so a stopped run has shown them.
TEST_P(SampleCampusTest, AStoppedBuildIsToldFromACampus) {
    VkSampleOptions options;
    options.size = VkSampleSize::Tiny;
    options.today = Today();
    std::vector<VkSampleLogin> shown;
    VkSampleHooks hooks;
    hooks.onLogins = [&](const std::vector<VkSampleLogin>& logins, CString&) {
        shown = logins;
        return true;
    };
    hooks.beforeSport = [](int sport) { return sport < 1; };
    VkSampleReport report;
    CString error;
    EXPECT_FALSE(VkBuildSampleCampus(Db(), Kind(), options, report, error, hooks));
    EXPECT_NE(error.Find("stopped before sport 2"), -1) << error;
    VkCampusState state = VkCampusState::Empty;
    ASSERT_TRUE(VkSampleCampusState(Db(), Kind(), state, error)) << error;
    EXPECT_EQ(state, VkCampusState::UnfinishedSample);
    // The schema's check names it too, and fails.
    const vktest::ProgramRun check = RunSchemaCheck();
    EXPECT_EQ(check.exitCode, 5) << check.out << check.err;
    EXPECT_NE(check.out.find(std::string("qbschema: The database holds a sample campus whose build was stopped part way: ") +
                             kUnfinishedSampleCampusAdvice + ".\n"),
              std::string::npos)
        << check.out;
    ASSERT_EQ(shown.size(), 2u);
    for (const VkSampleLogin& login : shown) {
        CDesktopUsers users(&Db());
        EXPECT_TRUE(users.GetDesktopUserByUserNameAndPassword(login.user, login.password)) << login.user.str();
    }

    LoadSchema();
    Build();
    ASSERT_TRUE(VkSampleCampusState(Db(), Kind(), state, error)) << error;
    EXPECT_EQ(state, VkCampusState::Campus);
}

// The schema's check passes the campus, and names a participant that
// stands twice on one team's roster (as two users' adds at once stored
// before the add took the team under lock) with the ids of the rows.
TEST_P(SampleCampusTest, TheSchemaCheckNamesAParticipantTwiceOnATeamsRoster) {
    Build();
    const vktest::ProgramRun clean = RunSchemaCheck();
    EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
    CQBRosters rosters(&Db());
    ASSERT_GT(rosters.Select("", "", "|s|id|e|"), 0) << rosters.GetLastError();
    const CQBRoster first = *rosters.GetAt(0);
    const long copy = vktest::InsertRow(Db(), Engine().kind, "qb_rosters",
                                        {{"qb_team_id", std::to_string(first.GetQBTeamID())},
                                         {"participant_id", std::to_string(first.GetParticipantID())}});
    const vktest::ProgramRun check = RunSchemaCheck();
    EXPECT_EQ(check.exitCode, 3) << check.out << check.err;
    EXPECT_NE(check.out.find("qb_rosters ids " + std::to_string(first.GetID()) + ", " + std::to_string(copy) +
                             ": participant_id " + std::to_string(first.GetParticipantID()) +
                             " stands 2 times on the roster of qb_team_id " + std::to_string(first.GetQBTeamID()) +
                             "\n"),
              std::string::npos)
        << check.out;
}

// On SQLite the campus is built in a copy of the empty database and put in
// the file's place whole: a stopped build leaves the file as it was, and
// the copy a killed run left beside it goes at the next run.
TEST_P(SampleCampusTest, OnSqliteTheCampusReplacesTheEmptyFileWhole) {
    if (!IsSQLite()) return;
    const std::filesystem::path file = vktest::TestFolder() / "sample-source.db";
    const std::filesystem::path copy = file.string() + ".sample-build";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    const CString source = ("ODBC;Driver=SQLite3;Database=" + file.string() + ";Timeout=15000").c_str();
    CString error;
    const auto stateOfFile = [&] {
        CDatabase db;
        db.Open(source, FALSE, FALSE, "ODBC;", TRUE);
        VkCampusState state = VkCampusState::Campus;
        EXPECT_TRUE(VkSampleCampusState(db, Kind(), state, error)) << error;
        return state;
    };
    {
        CDatabase db;
        db.Open(source, FALSE, FALSE, "ODBC;", TRUE);
        ASSERT_TRUE(VkCreateSchema(db, Kind(), CString(vktest::SchemaFolder().string()), error)) << error;
    }
    VkSampleOptions options;
    options.size = VkSampleSize::Tiny;
    options.today = Today();
    VkSampleHooks stop;
    stop.beforeSport = [](int sport) { return sport < 1; };
    VkSampleReport report;
    VkCampusState state = VkCampusState::Empty;
    EXPECT_FALSE(VkBuildSampleCampusOnDataSource(source, Kind(), options, stop, report, state, error));
    EXPECT_EQ(stateOfFile(), VkCampusState::Empty);
    EXPECT_FALSE(std::filesystem::exists(copy));

    std::ofstream(copy) << "left by a killed run";
    std::ofstream(copy.string() + "-wal") << "and its log";
    ASSERT_TRUE(VkBuildSampleCampusOnDataSource(source, Kind(), options, {}, report, state, error)) << error;
    EXPECT_EQ(stateOfFile(), VkCampusState::Campus);
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(std::filesystem::exists(copy.string() + "-wal"));
    EXPECT_GT(report.counts["qb_games"], 0);
    // The table classes are back on the test's own database.
    EXPECT_EQ(CVkUFunctions::GetDatabaseDSN(), CString(Engine().dsn.c_str()));
    EXPECT_FALSE(VkBuildSampleCampusOnDataSource(source, Kind(), options, {}, report, state, error));
    EXPECT_EQ(state, VkCampusState::Campus);
}

// qbsample writes its login file only once the campus is in place: a run
// that fails after its users were stored in the copy (here: another program
// keeps the database file open, with writes in its log or idle) leaves no
// file naming users that do not exist, and the file as it was.
TEST_P(SampleCampusTest, TheLoginFileIsWrittenOnlyOnceTheCampusIsInPlace) {
    if (!IsSQLite()) GTEST_SKIP() << "SQLite: the campus is built in a copy of the file";
    const std::filesystem::path folder = vktest::TestFolder() / "qbsample-run";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "vkdb.ini") << "[database]\ndriver=SQLite\n";
    vktest::InstallProgramCopy(VK_QBSAMPLE_PROGRAM, folder, "qbsample");
    const std::filesystem::path file = folder / "campus.db", logins = folder / "sample-login.txt";
    // A short wait for the other program's lock: it never lets go.
    const std::string source = "ODBC;Driver=SQLite3;Database=" + file.string() + ";Timeout=200";
    CString error;
    const std::vector<std::string> args = {"--dsn", source, "--kind", "3", "--size", "tiny", "--login-file",
                                           logins.string()};
    const auto refused = [&] {
        const vktest::ProgramRun run = vktest::RunProgramIn(folder, "qbsample", args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("another program has the database open"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(logins));
    };
    {
        CDatabase other;
        other.Open(source.c_str(), FALSE, FALSE, "ODBC;", TRUE);
        ASSERT_TRUE(VkCreateSchema(other, Kind(), CString(vktest::SchemaFolder().string()), error)) << error;
        other.ExecuteSQL("INSERT INTO [qb_colors] ([color_name]) VALUES ('Teal')");
        refused();
    }
    {
        CDatabase idle;
        idle.Open(source.c_str(), FALSE, FALSE, "ODBC;", TRUE);
        refused();
    }
    {
        CDatabase db;
        db.Open(source.c_str(), FALSE, FALSE, "ODBC;", TRUE);
        VkCampusState state = VkCampusState::Campus;
        ASSERT_TRUE(VkSampleCampusState(db, Kind(), state, error)) << error;
        EXPECT_EQ(state, VkCampusState::Empty);
    }
    const vktest::ProgramRun run = vktest::RunProgramIn(folder, "qbsample", args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(logins);
    std::string line, written;
    while (std::getline(in, line)) written += line + "\n";
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2) << written;
    EXPECT_NE(run.out.find(written), std::string::npos) << run.out;
    std::filesystem::remove_all(folder);
}

TEST_P(SampleCampusTest, TheSameSeedGivesTheSameCampus) {
    const VkSampleReport first = Build(11);
    const std::string standings = Standings();
    ResetDatabase();
    LoadSchema();
    const VkSampleReport second = Build(11);
    EXPECT_EQ(second.counts, first.counts);
    EXPECT_EQ(Standings(), standings);
    ResetDatabase();
    LoadSchema();
    Build(12);
    EXPECT_NE(Standings(), standings);
}

TEST_P(SampleCampusTest, DeletingATermRemovesItsSportsWithEverythingUnderThem) {
    const VkSampleReport before = Build();
    CTerms terms(&Db());
    ASSERT_EQ(terms.Select("", "", "|s|id|e|"), 2);
    const long term = terms.GetAt(0)->GetID(), kept = terms.GetAt(1)->GetID();
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportsByTermID(term, "", ""), 1);
    const CString statisticsTable = sports.GetAt(0)->GetStatisticsTable();
    ASSERT_FALSE(statisticsTable.IsEmpty());

    ASSERT_TRUE(terms.Delete(term)) << terms.GetLastError();
    EXPECT_EQ(sports.GetQBSportsByTermID(term, "", ""), 0);
    ASSERT_EQ(sports.GetQBSportsByTermID(kept, "", ""), 1);
    const long keptSport = sports.GetAt(0)->GetID();
    CString error;
    std::map<std::string, long> after;
    ASSERT_TRUE(VkCountCampusRows(Db(), Kind(), after, error)) << error;
    // The other term's sport keeps its half of the campus.
    CQBTeams teams(&Db());
    EXPECT_EQ(teams.GetQBTeamsByQBSportID(keptSport, "", "", ""), after.at("qb_teams"));
    for (const char* table : {"qb_teams", "qb_games", "qb_rosters", "qb_leagues", "qb_divisions",
                              "qb_game_of_the_days", "qb_day_of_plays", "qb_column_headers", "holds"}) {
        EXPECT_LT(after.at(table), before.counts.at(table)) << table;
        EXPECT_GT(after.at(table), 0) << table;
    }
    // The brackets were the earlier term's: the current term's are to come.
    EXPECT_GT(before.counts.at("qb_brackets"), 0);
    EXPECT_EQ(after.at("qb_brackets"), 0);
    EXPECT_EQ(after.at("participants"), before.counts.at("participants"));
    CSportStatistics gone(statisticsTable, &Db());
    EXPECT_FALSE(gone.TableExists());
    ExpectNoOrphans();
}

// The campus's results went through the score entry's operations: each
// double elimination's second championship game was needed exactly when the
// losers side's champion won the first, and every team's sportsmanship
// average is that of its games. Then every result deleted leaves every team's
// standings at zero; entered again with holds in force and deleted again, it
// leaves every hold's count as it was before the games were scored.
TEST_P(SampleCampusTest, EveryResultDeletedLeavesZeroStandingsAndTheHoldsAsTheyWere) {
    Build();
    // The winner of a played game (the home side of a tie).
    auto winner = [](const CQBGame& g) { return g.GetHomeScore() >= g.GetAwayScore() ? g.GetHomeTeamID() : g.GetAwayTeamID(); };
    CQBBrackets brackets(&Db());
    ASSERT_GT(brackets.Select("", "|s|double_elimination|e| = 1", "|s|id|e|"), 0);
    std::vector<long> winnersSides;
    for (int i = 0; i < brackets.GetSize(); ++i) winnersSides.push_back(brackets.GetAt(i)->GetID());
    for (long w : winnersSides) {
        CQBGames games(&Db());
        // The losers side is the pair's second row; its last round is its final.
        ASSERT_GT(games.GetQBGamesByQBBracketID(w + 1, "", "|s|playoff_round_id|e| DESC", ""), 0);
        const long losersChampion = winner(*games.GetAt(0));
        ASSERT_EQ(games.GetQBGamesByQBBracketID(w, "", "|s|playoff_round_id|e|", "|s|playoff_round_id|e| IN (1, 2)"), 2);
        const CQBGame second = *games.GetAt(0), first = *games.GetAt(1);
        EXPECT_EQ(second.GetResult() == kQBResultRemoved, winner(first) != losersChampion) << "bracket " << w;
    }
    CQBTeams teams(&Db());
    ASSERT_GT(teams.Select("", "", "|s|id|e|"), 0);
    std::vector<CQBTeam> all;
    for (int i = 0; i < teams.GetSize(); ++i) all.push_back(*teams.GetAt(i));
    for (CQBTeam team : all) {
        const double stored = team.GetSportsmanshipAverage();
        team.CalculateSportsmanshipAverage(&Db());
        EXPECT_NEAR(team.GetSportsmanshipAverage(), stored, 1e-6) << team.GetTeamName().str();
    }

    // Every result, to be entered again.
    struct Result {
        long id, home, away;
        CQBGameScore score;
    };
    std::vector<Result> results;
    {
        CQBGames games(&Db());
        ASSERT_GT(games.Select("", "|s|played|e| = 1 AND |s|result|e| <> 'Removed'", "|s|id|e|"), 0);
        for (int i = 0; i < games.GetSize(); ++i) {
            const CQBGame& g = *games.GetAt(i);
            results.push_back({g.GetID(), g.GetHomeTeamID(), g.GetAwayTeamID(), CQBGameScore::Of(g)});
        }
    }
    // Deletes every result, a game before the games it fed.
    auto deleteAll = [&] {
        CQBScoreOperations scores(&Db());
        for (bool progress = true; progress;) {
            progress = false;
            for (const Result& r : results) {
                if (!vktest::LoadGame(Db(), r.id).GetPlayed()) continue;
                if (scores.DeleteResult(r.id)) progress = true;
                else EXPECT_EQ(scores.GetErrorTitle(), "Can't delete this Playoff Game") << scores.GetLastError();
            }
        }
        CQBGames games(&Db());
        EXPECT_EQ(games.Count("|s|played|e| = 1 AND |s|result|e| <> 'Removed'"), 0);
        for (const CQBTeam& before : all) {
            const CQBTeam after = vktest::LoadTeam(Db(), before.GetID());
            for (const auto& [column, value] : vktest::TeamNumbers(after)) {
                if (column == "id" || column.find("_id") != std::string::npos || column == "team_number" ||
                    column == "ranking" || column == "place" || column == "default_team")
                    continue;
                const double zero = column == "sportsmanship_average" ? kQBNoSportsmanship : 0.0;
                EXPECT_NEAR(value, zero, 1e-6) << after.GetTeamName().str() << " " << column;
            }
        }
    };
    deleteAll();

    // Holds in force on every roster, then every result entered again,
    // a game once its teams are known.
    CHolds holds(&Db());
    CQBRosters rosters(&Db());
    for (const CQBTeam& team : all) {
        ASSERT_GT(rosters.GetQBRostersByQBTeamID(team.GetID(), "participant_id", "|s|id|e|"), 0);
        CHold hold;
        hold.SetActive(true);
        hold.SetParticipantID(rosters.GetAt(0)->GetParticipantID());
        hold.SetDuration(VK_HOLD_COUNT);
        hold.SetTotalCount(4);
        hold.SetCountLeft(3);
        hold.SetAddedBy("Q");
        ASSERT_GT(holds.Add(&hold), 0) << holds.GetLastError();
    }
    auto counts = [&] {
        std::vector<int> left;
        EXPECT_GT(holds.Select("", "", "|s|id|e|"), 0);
        for (int i = 0; i < holds.GetSize(); ++i) left.push_back(holds.GetAt(i)->GetCountLeft());
        return left;
    };
    const std::vector<int> before = counts();
    CQBScoreOperations scores(&Db());
    size_t entered = 0;
    for (bool progress = true; progress;) {
        progress = false;
        for (const Result& r : results) {
            const CQBGame g = vktest::LoadGame(Db(), r.id);
            if (g.GetPlayed() || g.GetHomeTeamID() <= 0 || g.GetAwayTeamID() <= 0) continue;
            CQBGameScore score = r.score;
            if (g.GetHomeTeamID() == r.away) {  // the seeds turned the sides
                std::swap(score.homeScore, score.awayScore);
                std::swap(score.homeSportsmanship, score.awaySportsmanship);
                std::swap(score.homeSets, score.awaySets);
                score.homeWon = !score.homeWon;
            }
            EXPECT_TRUE(scores.SaveNewResult(r.id, score)) << scores.GetErrorTitle() << scores.GetLastError();
            ++entered;
            progress = true;
        }
    }
    EXPECT_EQ(entered, results.size());
    EXPECT_NE(counts(), before);
    deleteAll();
    EXPECT_EQ(counts(), before);
}

// Minutes after midnight of a time of day.
int Minutes(const COleDateTime& t) { return t.GetHour() * 60 + t.GetMinute(); }
bool IsMidnight(const COleDateTime& t) { return t.GetHour() == 0 && t.GetMinute() == 0 && t.GetSecond() == 0; }

TEST_P(SampleCampusTest, TheSmallCampusIsASeasonACoordinatorCouldRun) {
    Build(3, VkSampleSize::Small);
    CTerms terms(&Db());
    ASSERT_EQ(terms.Select("", "", "|s|id|e|"), 2);
    const long current = terms.GetAt(1)->GetID();

    struct SportFacts {
        bool current;
        int length;  // of a game, in minutes
    };
    std::map<long, SportFacts> sports;  // by id
    std::map<long, long> bracketSport, teamDivision;
    std::map<long, int> teamNumber;
    std::map<long, CQBDivision> divisions;
    std::map<long, std::vector<COleDateTime>> dopDates;  // of a day of play, in order
    {
        CQBSports table(&Db());
        ASSERT_GT(table.Select("", "", "|s|id|e|"), 0);
        for (int i = 0; i < table.GetSize(); ++i) {
            const CQBSport& s = *table.GetAt(i);
            const int length = s.GetDefaultHour() * 60 + s.GetDefaultMinute();
            EXPECT_GE(length, 20) << s.GetSportName().str();
            EXPECT_LE(length, 180) << s.GetSportName().str();
            sports[s.GetID()] = {s.GetTermID() == current, length};
        }
        CQBBrackets brackets(&Db());
        ASSERT_GT(brackets.Select("", "", "|s|id|e|"), 0);
        for (int i = 0; i < brackets.GetSize(); ++i) bracketSport[brackets.GetAt(i)->GetID()] = brackets.GetAt(i)->GetQBSportID();
        CQBTeams teams(&Db());
        ASSERT_GT(teams.Select("", "", "|s|id|e|"), 0);
        for (int i = 0; i < teams.GetSize(); ++i) {
            teamDivision[teams.GetAt(i)->GetID()] = teams.GetAt(i)->GetQBDivisionID();
            teamNumber[teams.GetAt(i)->GetID()] = teams.GetAt(i)->GetTeamNumber();
        }
        CQBDivisions table2(&Db());
        ASSERT_GT(table2.Select("", "", "|s|id|e|"), 0);
        for (int i = 0; i < table2.GetSize(); ++i) divisions[table2.GetAt(i)->GetID()] = *table2.GetAt(i);
        CQBDOPDates dates(&Db());
        ASSERT_GT(dates.Select("", "", "|s|qb_day_of_play_id|e|, |s|date|e|"), 0);
        for (int i = 0; i < dates.GetSize(); ++i) dopDates[dates.GetAt(i)->GetQBDayOfPlayID()].push_back(dates.GetAt(i)->GetDate());
    }
    // The sport of each division (bracket games have theirs through the
    // bracket).
    std::map<long, long> divisionSport;
    for (const auto& [sport, facts] : sports) {
        CQBDivisions table(&Db());
        ASSERT_GT(table.GetQBDivisionsByQBSportID(sport, "", "", false, ""), 0);
        for (int i = 0; i < table.GetSize(); ++i) divisionSport[table.GetAt(i)->GetID()] = sport;
    }

    CQBGames games(&Db());
    ASSERT_GT(games.Select("", "", "|s|id|e|"), 0);
    std::map<std::pair<long, long>, std::vector<std::pair<int, int>>> booked;  // area and day: minutes taken
    std::map<long, std::map<long, int>> scheduled, played;  // division: team: league games
    std::map<long, std::pair<int, int>> divisionTimes;       // division: first start, last end
    int toPlay = 0, playedInCurrent = 0;
    for (int i = 0; i < games.GetSize(); ++i) {
        const CQBGame& g = *games.GetAt(i);
        const CString what = CString::Sprintf("game %ld %s", g.GetID(), g.GetMatchUp().GetString());
        ASSERT_GT(g.GetPlayingAreaID(), 0) << what.str();
        EXPECT_TRUE(IsMidnight(g.GetGameTime())) << what.str();
        EXPECT_EQ(g.GetAddedBy(), "Q");
        const int start = Minutes(g.GetStartTime()), end = Minutes(g.GetEndTime());
        booked[{g.GetPlayingAreaID(), static_cast<long>(g.GetGameTime().GetLinearDays())}].emplace_back(start, end);
        if (g.GetPlayoff()) {
            // As the bracket save writes it.
            const long sport = bracketSport.at(g.GetQBBracketID());
            EXPECT_FALSE(sports.at(sport).current) << what.str();
            EXPECT_EQ(g.GetGameSet(), -1) << what.str();
            EXPECT_EQ(g.GetGameNumber(), -1) << what.str();
            EXPECT_EQ(end - start, sports.at(sport).length - 1) << what.str();
            EXPECT_TRUE(g.GetPlayed()) << what.str();
            continue;
        }
        // As the schedule save writes it.
        const long division = teamDivision.at(g.GetHomeTeamID());
        ASSERT_EQ(teamDivision.at(g.GetAwayTeamID()), division) << what.str();
        const CQBDivision& d = divisions.at(division);
        const SportFacts& sport = sports.at(divisionSport.at(division));
        const int length = d.GetGameLengthHour() * 60 + d.GetGameLengthMinute();
        EXPECT_EQ(length, sport.length);
        EXPECT_EQ(end - start, length - 1) << what.str();
        EXPECT_GE(g.GetGameSet(), 0);
        EXPECT_LT(g.GetGameSet(), d.GetGameSets());
        EXPECT_GE(g.GetGameNumber(), 0);
        EXPECT_LT(g.GetGameNumber(), d.GetNumberOfTeams() / 2);
        EXPECT_EQ(g.GetMatchUp(), CString::Sprintf("%d-%d", teamNumber.at(g.GetAwayTeamID()), teamNumber.at(g.GetHomeTeamID())));
        EXPECT_EQ(g.GetGameTime(), dopDates.at(d.GetQBDayOfPlayID()).at(g.GetGameSet())) << what.str();
        auto times = divisionTimes.try_emplace(division, start, end).first;
        times->second = {std::min(times->second.first, start), std::max(times->second.second, end)};
        ++scheduled[division][g.GetHomeTeamID()];
        ++scheduled[division][g.GetAwayTeamID()];
        if (g.GetPlayed()) {
            ++played[division][g.GetHomeTeamID()];
            ++played[division][g.GetAwayTeamID()];
        }
        // Earlier terms are played through; the current term up to the day
        // it was built for.
        const bool before = g.GetGameTime() < Today();
        EXPECT_EQ(g.GetPlayed(), !sport.current || before) << what.str();
        if (sport.current) (g.GetPlayed() ? playedInCurrent : toPlay) += 1;
    }
    EXPECT_GT(toPlay, 0);
    EXPECT_GT(playedInCurrent, 0);

    // No playing area holds two games at one date and time.
    for (auto& [slot, taken] : booked) {
        std::sort(taken.begin(), taken.end());
        for (size_t i = 1; i < taken.size(); ++i)
            EXPECT_GT(taken[i].first, taken[i - 1].second) << "area " << slot.first << " at minute " << taken[i].first;
    }
    // Within a division every team plays as many league games as the
    // others, give or take one: scheduled, and played so far.
    for (const auto* counts : {&scheduled, &played})
        for (const auto& [division, teams] : *counts) {
            int fewest = 1 << 30, most = 0;
            for (const auto& [team, n] : teams) fewest = std::min(fewest, n), most = std::max(most, n);
            EXPECT_EQ(static_cast<int>(teams.size()), divisions.at(division).GetNumberOfTeams()) << division;
            EXPECT_LE(most - fewest, 1) << "division " << division;
        }
    // Each division row as the schedule save leaves it.
    EXPECT_EQ(divisionTimes.size(), divisions.size());
    for (const auto& [division, times] : divisionTimes) {
        const CQBDivision& d = divisions.at(division);
        EXPECT_TRUE(d.GetScheduled());
        EXPECT_EQ(Minutes(d.GetStartTime()), times.first) << division;
        EXPECT_EQ(Minutes(d.GetEndTime()), times.second) << division;
        EXPECT_EQ(d.GetGameSets(), static_cast<int>(dopDates.at(d.GetQBDayOfPlayID()).size()));
    }
    ExpectNoOrphans();
}

VK_INSTANTIATE_DB_TEST(SampleCampusTest);

}  // namespace
