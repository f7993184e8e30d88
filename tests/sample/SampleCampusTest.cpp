// The sample campus on each engine: built through the table classes, it
// passes the consistency check, keeps its users' passwords only as hashes,
// refuses a database that holds a campus, is the same for the same seed,
// and loses a whole term cleanly.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Consistency.h"
#include "GameRows.h"
#include "Holds.h"
#include "QBBrackets.h"
#include "QBRosters.h"
#include "QBScoreOperations.h"
#include "DesktopUsers.h"
#include "PasswordHash.h"
#include "QBSports.h"
#include "QBTeams.h"
#include "SampleCampus.h"
#include "SportStatistics.h"
#include "StandingsFixture.h"
#include "TableTest.h"
#include "Terms.h"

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

    VkSampleReport Build(unsigned long seed = 7) {
        VkSampleOptions options;
        options.size = VkSampleSize::Tiny;
        options.seed = seed;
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
    // Two brackets a sport, the double elimination's losers side a row of its own.
    EXPECT_EQ(report.counts.at("qb_brackets"), 6);
    // Every league game and every needed bracket game played; every kind of
    // result among them.
    CQBGames games(&Db());
    EXPECT_EQ(games.Count("|s|played|e| = 0"), 0);
    for (const char* mark : {"Tie", " F", "Rain Out", "Removed"}) {
        EXPECT_GT(games.Count(CString("|s|result|e| LIKE '%") + mark + "%'"), 0) << mark;
    }
    EXPECT_GT(games.Count("|s|number_of_sets|e| > 1"), 0);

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
    for (const char* table : {"qb_teams", "qb_games", "qb_rosters", "qb_leagues", "qb_divisions", "qb_brackets",
                              "qb_game_of_the_days", "qb_day_of_plays", "qb_column_headers", "holds"}) {
        EXPECT_LT(after.at(table), before.counts.at(table)) << table;
        EXPECT_GT(after.at(table), 0) << table;
    }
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

VK_INSTANTIATE_DB_TEST(SampleCampusTest);

}  // namespace
