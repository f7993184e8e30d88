// The game of the day: the games a date offers with their teams' rankings
// and the game's rating, storing the choice per sport or for all sports,
// and the printed sheet over the recording stand-in of the spreadsheet
// program.
#include "client/core/reports/GameOfTheDayLogic.h"
#include "client/core/reports/GameOfTheDayReport.h"
#include "data/Options.h"
#include "data/PlayingAreas.h"
#include "data/QBColors.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBGames.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "data/Terms.h"
#include "util/VkUFunctions.h"
#include "util/HtmlFile.h"
#include "util/WebPageNames.h"
#include "tests/common/GeneratorRun.h"
#include "tests/common/RecordingWorkbook.h"
#include "tests/client/core/reports/ReportCampusFixture.h"
#include "desktop/core/ReportRun.h"
#include "desktop/core/TransactionWork.h"
#include "tests/common/TwoWriters.h"
#include "client/core/reports/StandingsBlock.h"
#include "client/core/reports/StandingsColumns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using L = CGameOfTheDayLogic;

namespace {

TEST(GameOfTheDayRating, CloseStrongGamesRateLowest) {
    struct Case {
        const char *homeRank, *awayRank, *homeRating, *awayRating;
        double rating;
    };
    const Case cases[] = {
        // Away ranked 2 (30.0), home 5 (25.0): (5 - 2) + 0.2 * 5 + 0.5 * 2.
        {"5", "2", "25.000000", "30.000000", 5.0},
        {"2", "5", "30.000000", "25.000000", 5.0},
        // Equal averages: the away side counts as the stronger one.
        {"1", "3", "20.000000", "20.000000", (1 - 3) + 0 + 0.5 * 3},
        {"-", "2", "25.000000", "30.000000", 1000},
        {"5", "2", "25.000000", "-", 1000},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(L::GameRating(c.homeRank, c.awayRank, c.homeRating, c.awayRating), c.rating)
            << c.homeRank << " " << c.awayRank;
    CGameOfTheDayGame g;
    g.rating = 5;
    EXPECT_EQ(g.RatingText(), "5.000000");
}

TEST(GameOfTheDayTexts, HeaderAndCommentsForTheSidesRankings) {
    EXPECT_EQ(L::ProposedHeader(COleDateTime(2005, 9, 5, 19, 30, 0)), "Game of the Day for 9/5/2005");
    CGameOfTheDayGame g;
    g.home = "Hill, Oak";
    g.away = "Rams";
    struct Case {
        const char *homeRank, *awayRank, *text;
    };
    const Case cases[] = {
        {"-", "-", "This is the first game for both teams."},
        {"3", "-", "'Hill, Oak' is ranked 3 with a 25.50 Rating Score.  This is the first game for 'Rams'"},
        {"-", "1", "This is the first game for 'Hill, Oak'.  'Rams' is ranked 1 with a 0.00 Rating Score."},
        {"3", "1", "'Hill, Oak' is ranked 3 with a 25.50 Rating Score.  'Rams' is ranked 1 with a 0.00 Rating Score."},
    };
    g.homeRating = "25.500000";
    g.awayRating = "-";
    for (const Case& c : cases) {
        g.homeRank = c.homeRank;
        g.awayRank = c.awayRank;
        EXPECT_EQ(L::ProposedComments(g), c.text);
    }
    CStringArray perSport = L::GeneratorArguments(L::kPerSport, "Fall 2005", 12);
    ASSERT_EQ(perSport.GetSize(), 4);
    EXPECT_EQ(perSport.GetAt(0), "Quorbell");
    EXPECT_EQ(perSport.GetAt(1), "GOD");
    EXPECT_EQ(perSport.GetAt(2), "Fall 2005");
    EXPECT_EQ(perSport.GetAt(3), "12");
    EXPECT_EQ(L::GeneratorArguments(L::kGlobal, "Fall 2005", 12).GetSize(), 2);
}

class GameOfTheDayTest : public vktest::RecordingReportTest {
protected:
    void SetUp() override {
        m_bAnyTemplate = false;
        vktest::RecordingReportTest::SetUp();
        if (!Ready()) return;
        Exec("DELETE FROM " + Q("qb_game_of_the_days"));
        Exec("DELETE FROM " + Q("qb_options") + " WHERE " + Q("option") + " = 'Game Of Day'");
        std::ofstream(m_folder->Path() / "QBReports.xls") << "template";
    }

    // The unplayed league games with both teams known, by date and time.
    std::vector<CQBGame> Unplayed() {
        CQBGames games(&Db());
        games.Select("",
                     "|s|played|e| = 0 AND |s|playoff|e| = 0 AND |s|home_team_id|e| > 0 AND |s|away_team_id|e| > 0",
                     "|s|game_time|e|, |s|start_time|e|, |s|id|e|");
        std::vector<CQBGame> out;
        for (int i = 0; i < games.GetSize(); ++i) out.push_back(*games.GetAt(i));
        return out;
    }
    // The ids of every unplayed game on the date, of one sport (or all for -1).
    std::set<long> UnplayedIdsOn(const COleDateTime& date, long lSportID) {
        CQBGames games(&Db());
        games.GetUnplayedQBGamesBetweenDates(date, date, "", "", "");
        std::set<long> ids;
        for (int i = 0; i < games.GetSize(); ++i)
            if (lSportID < 0 || games.GetAt(i)->GetQBSportID(&Db()) == lSportID) {
            ids.insert(games.GetAt(i)->GetID());
        }
        return ids;
    }
    CQBTeam Team(long id) {
        CQBTeams teams(&Db());
        EXPECT_GT(teams.GetQBTeamByID(id, "", ""), 0);
        return teams.GetSize() > 0 ? *teams.GetAt(0) : CQBTeam();
    }
    // The campus's own choices are cleared first: the tests start without any.
    std::vector<CQBGameOfTheDay> StoredRows() {
        CQBGameOfTheDays days(&Db());
        days.Select("", "", "|s|id|e|");
        std::vector<CQBGameOfTheDay> out;
        for (int i = 0; i < days.GetSize(); ++i) out.push_back(*days.GetAt(i));
        return out;
    }
    CString OptionFlag() {
        CQBOptions options(&Db());
        return options.GetQBOptionByOption("Game Of Day", "flag") > 0 ? options.GetAt(0)->GetFlag() : CString("<none>");
    }
    static COleDateTime DateOf(const COleDateTime& dt) {
        return COleDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
    }
};

TEST_P(GameOfTheDayTest, TheGamesOfADateWithFreshRankingsAndWholeNames) {
    if (!Ready()) return;
    const std::vector<CQBGame> unplayed = Unplayed();
    ASSERT_FALSE(unplayed.empty());
    const CQBGame first = unplayed.front();
    const COleDateTime date = DateOf(first.GetGameTime());
    const long sport = first.GetQBSportID(&Db());
    // A name holding ", " stays whole; every ranking of the campus is wiped
    // so that the listing has to rank anew.
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Hill, Oak' WHERE " + Q("id") + " = " +
         std::to_string(first.GetHomeTeamID()));
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("ranking") + " = 0");

    std::vector<CGameOfTheDayGame> games;
    CString error;
    ASSERT_TRUE(L::ListGames(L::kPerSport, sport, date, games, error)) << error;
    std::set<long> listed;
    for (const CGameOfTheDayGame& g : games) listed.insert(g.gameID);
    EXPECT_EQ(listed, UnplayedIdsOn(date, sport));
    const CGameOfTheDayGame* row = nullptr;
    for (const CGameOfTheDayGame& g : games)
        if (g.gameID == first.GetID()) row = &g;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->home, "Hill, Oak");
    const CQBTeam home = Team(first.GetHomeTeamID()), away = Team(first.GetAwayTeamID());
    EXPECT_EQ(row->away, away.GetTeamName());
    EXPECT_EQ(row->time, first.GetStartTime().Format("%#I:%M %p"));
    // The rankings shown are the ones just written.
    for (const auto& [team, rank, rating] : {std::tuple{home, row->homeRank, row->homeRating},
                                            std::tuple{away, row->awayRank, row->awayRating}}) {
        if (team.GetGames() > 0) {
            EXPECT_GE(team.GetRanking(), 1) << team.GetTeamName().str();
        }
        EXPECT_EQ(rank, team.GetRanking() >= 1 ? CString::Sprintf("%d", team.GetRanking()) : CString("-"));
        EXPECT_EQ(rating, team.GetRatingAverage() > 0 ? CString::Sprintf("%f", team.GetRatingAverage())
                                                        : CString("-"));
    }
    EXPECT_DOUBLE_EQ(row->rating, L::GameRating(row->homeRank, row->awayRank, row->homeRating, row->awayRating));

    // All sports: every unplayed game of the date, by start time.
    ASSERT_TRUE(L::ListGames(L::kGlobal, sport, date, games, error)) << error;
    listed.clear();
    for (size_t i = 0; i < games.size(); ++i) {
        listed.insert(games[i].gameID);
        EXPECT_FALSE(games[i].sport.IsEmpty());
    }
    EXPECT_EQ(listed, UnplayedIdsOn(date, -1));
    EXPECT_EQ(listed.count(first.GetID()), 1u);

    // A date without games lists none.
    ASSERT_TRUE(L::ListGames(L::kPerSport, sport, COleDateTime(2099, 1, 1, 0, 0, 0), games, error)) << error;
    EXPECT_TRUE(games.empty());
}

TEST_P(GameOfTheDayTest, StoringPerSportAndGlobalKeepsOneRowEachWithThePreviousGame) {
    if (!Ready()) return;
    const std::vector<CQBGame> unplayed = Unplayed();
    ASSERT_GE(unplayed.size(), 2u);
    const CQBGame a = unplayed.front(), b = unplayed.back();
    const long sport = a.GetQBSportID(&Db());
    EXPECT_EQ(L::StoredScope(), 1);  // no option row yet

    CGameOfTheDayChoice choice;
    choice.scope = L::kPerSport;
    choice.sportID = sport;
    choice.gameID = a.GetID();
    choice.header = "Game of the Day";
    choice.comments = "Close one.";
    choice.showPrevious = true;
    long previous = 0;
    CString error;
    ASSERT_EQ(L::Store(choice, previous, error), L::StoreResult::Stored) << error;
    EXPECT_EQ(previous, -1);
    // The date stored is the game's own.
    EXPECT_TRUE(L::IsAlreadySet(a.GetGameTime(), L::kPerSport, sport));
    EXPECT_EQ(OptionFlag(), "1");

    // A second choice of the sport overwrites its row; the first game becomes the previous one.
    choice.gameID = b.GetID();
    ASSERT_EQ(L::Store(choice, previous, error), L::StoreResult::Stored) << error;
    EXPECT_EQ(previous, a.GetID());
    std::vector<CQBGameOfTheDay> rows = StoredRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetQBSportID(), sport);
    EXPECT_FALSE(rows[0].GetGlobal());
    EXPECT_EQ(rows[0].GetQBGameID(), b.GetID());
    EXPECT_EQ(rows[0].GetPreviousQBGameID(), a.GetID());
    EXPECT_EQ(rows[0].GetGameDate().Format("%Y-%m-%d"), b.GetGameTime().Format("%Y-%m-%d"));
    EXPECT_EQ(rows[0].GetComments(), "Close one.");
    EXPECT_TRUE(rows[0].GetShowPrevious());
    // The same game again (to print it again) keeps the game before it.
    choice.comments = "Closer still.";
    ASSERT_EQ(L::Store(choice, previous, error), L::StoreResult::Stored) << error;
    EXPECT_EQ(previous, a.GetID());
    rows = StoredRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetQBGameID(), b.GetID());
    EXPECT_EQ(rows[0].GetPreviousQBGameID(), a.GetID());
    EXPECT_EQ(rows[0].GetComments(), "Closer still.");

    // The global row stands beside it.
    choice.scope = L::kGlobal;
    choice.gameID = a.GetID();
    ASSERT_EQ(L::Store(choice, previous, error), L::StoreResult::Stored) << error;
    EXPECT_EQ(previous, -1);
    rows = StoredRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].GetQBSportID(), -1);
    EXPECT_TRUE(rows[1].GetGlobal());
    EXPECT_EQ(OptionFlag(), "0");
    EXPECT_EQ(L::StoredScope(), 0);
    EXPECT_TRUE(L::IsAlreadySet(a.GetGameTime(), L::kGlobal, sport));
    EXPECT_FALSE(L::IsAlreadySet(COleDateTime(2099, 1, 1, 0, 0, 0), L::kGlobal, sport));
}

// The page shows the choice stored last, whatever rows of the scope the
// database held before (an older sample campus wrote three a sport, their
// games older, of the same day or newer than the one chosen now; a global
// row that names the sport is no row of the sport): the store overwrites
// the scope's newest row by id, and the generator's page (and the
// desktop's preview of it) shows that row.
TEST_P(GameOfTheDayTest, ThePageShowsTheChoiceStoredLastWhateverRowsWereStored) {
    if (!Ready()) return;
    const std::vector<CQBGame> unplayed = Unplayed();
    ASSERT_GE(unplayed.size(), 2u);
    const CQBGame chosen = unplayed.front(), other = unplayed.back();
    const long sport = chosen.GetQBSportID(&Db());
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportByID(sport, "", ""), 1);
    const CQBSport sportRow = *sports.GetAt(0);
    CTerms terms(&Db());
    ASSERT_EQ(terms.GetTermByID(sportRow.GetTermID(), "", ""), 1);
    const CString termName = terms.GetAt(0)->GetTermName();
    const fs::path folder = m_folder->Path(), pages = folder / "pages";
    ASSERT_EQ(vktest::InstallGenerator(Db(), Kind(), folder, pages), "");
    CQBGames games(&Db());
    const CQBGameDescription described = games.DescribeQBGame(&chosen);
    const std::string teams = (HtmlEscape(described.awayTeam) + " vs. " + HtmlEscape(described.homeTeam)).str();

    // A stored row: its game's date this many days from the chosen game's,
    // the sport's own row or a global one (naming the sport or none).
    struct Stored {
        int days;
        bool global;
        long sportID;
    };
    const long kNone = -1;
    const struct {
        const char* name;
        int scope;
        std::vector<Stored> rows;
    } cases[] = {
        {"an older row", L::kPerSport, {{-10, false, sport}}},
        {"a row of the same day", L::kPerSport, {{0, false, sport}}},
        {"a newer row", L::kPerSport, {{10, false, sport}}},
        {"three rows of the old sample", L::kPerSport, {{10, false, sport}, {-10, false, sport}, {0, false, sport}}},
        {"two newer rows", L::kPerSport, {{10, false, sport}, {20, false, sport}}},
        {"a newer global row naming the sport", L::kPerSport, {{-5, false, sport}, {10, true, sport}}},
        {"a newer global row", L::kGlobal, {{10, true, kNone}}},
        {"global rows older and newer", L::kGlobal, {{10, true, kNone}, {-10, true, sport}, {0, true, kNone}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM " + Q("qb_game_of_the_days"));
        long newestOfScope = -1;
        for (const Stored& r : c.rows) {
            const std::string date(
                CVkUFunctions::FormatSQLDate(DateOf(chosen.GetGameTime()) + COleDateTimeSpan(r.days, 0, 0, 0), Kind()));
            Exec("INSERT INTO " + Q("qb_game_of_the_days") + " (" + Q("qb_sport_id") + ", " + Q("game_date") + ", " +
                 Q("qb_game_id") + ", " + Q("previous_qb_game_id") + ", " + Q("global") + ", " + Q("header") + ", " +
                 Q("comments") + ", " + Q("show_previous") + ") VALUES (" + std::to_string(r.sportID) + ", " + date +
                 ", " + std::to_string(other.GetID()) + ", -1, " + (r.global ? "1" : "0") +
                 ", 'Old choice', 'Old comments', 0)");
            if (r.global == (c.scope == L::kGlobal)) newestOfScope = other.GetID();
        }
        CGameOfTheDayChoice choice;
        choice.scope = c.scope;
        choice.sportID = sport;
        choice.gameID = chosen.GetID();
        choice.header = CString::Sprintf("Match of the Week %d", ++n);
        choice.comments = "Chosen <now> & shown";
        choice.showPrevious = false;
        long previous = 0;
        CString error;
        ASSERT_EQ(L::Store(choice, previous, error), L::StoreResult::Stored) << error;
        EXPECT_EQ(previous, newestOfScope);
        EXPECT_TRUE(L::IsAlreadySet(chosen.GetGameTime(), c.scope, sport));

        std::vector<std::string> args;
        const CStringArray generatorArgs = L::GeneratorArguments(c.scope, termName, sport);
        for (int i = 0; i < generatorArgs.GetSize(); ++i) args.push_back(generatorArgs.GetAt(i).str());
        const vktest::ProgramRun run = vktest::RunProgramIn(folder, "VkQbWeb", args);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        const std::string name =
            c.scope == L::kGlobal ? "GameOfDay.html"
                                  : CWebPageNames::SportPage(termName, sportRow.GetSportName(), "GameOfDay.html").str();
        const std::string page = vktest::ReadWholeFile(pages / name);
        EXPECT_NE(page.find(">" + choice.header.str() + "</font></h1>"), std::string::npos) << page;
        EXPECT_NE(page.find(teams + "</font></h2>"), std::string::npos) << page;
        EXPECT_NE(page.find(">Chosen &lt;now&gt; &amp; shown</font></h2>"), std::string::npos) << page;
        EXPECT_EQ(page.find("Old c"), std::string::npos) << page;
        // The desktop shows the page's copy in the program folder.
        EXPECT_EQ(vktest::ReadWholeFile(folder / "previews" / name), page);
    }
}

TEST_P(GameOfTheDayTest, AFailedStoreSaysWhyAndStoresNothing) {
    if (!Ready()) return;
    const std::vector<CQBGame> unplayed = Unplayed();
    ASSERT_FALSE(unplayed.empty());
    CGameOfTheDayChoice choice;
    choice.scope = L::kPerSport;
    choice.sportID = unplayed.front().GetQBSportID(&Db());
    choice.gameID = unplayed.front().GetID();
    long previous = 0;
    CString error;

    // The option refused: the option table's own text, and no row.
    RefuseInDatabase("qb_options", "INSERT");
    EXPECT_EQ(L::Store(choice, previous, error), L::StoreResult::Failed);
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_TRUE(StoredRows().empty());
    DropRefusals();

    // The row refused (a heading longer than its column): the option written
    // before it is undone too.
    choice.header = CString(std::string(300, 'x').c_str());
    EXPECT_EQ(L::Store(choice, previous, error), L::StoreResult::Failed);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(StoredRows().empty());
    EXPECT_EQ(OptionFlag(), "<none>");

    // A game that no longer exists.
    choice.header = "Game of the Day";
    choice.gameID = 999999;
    EXPECT_EQ(L::Store(choice, previous, error), L::StoreResult::GameNotFound);
    EXPECT_TRUE(StoredRows().empty());
}

// Two users store the sport's game of the day at once, on connections of
// their own, the second's statements let in after each of the first's in
// turn: each is stored whole after the other (the game stored last is the
// row's, with its header, and the other's game its previous one), or the
// second is refused with nothing of it written; never a mix of the two. A
// store reads the scope's row under lock (two stores are ordered already by
// the option row both write first): a game that another user's write, not
// committed yet, put into the row becomes the previous game once it is.
TEST_P(GameOfTheDayTest, TwoStoresAtOnceAreStoredOneAfterTheOther) {
    if (!Ready()) return;
    const long sport = Unplayed().front().GetQBSportID(&Db());
    std::vector<long> games;
    for (const CQBGame& g : Unplayed())
        if (g.GetQBSportID(&Db()) == sport) games.push_back(g.GetID());
    ASSERT_GE(games.size(), 4u);
    const long stored = games[0], other = games[3];
    const auto choiceOf = [&](long game) {
        CGameOfTheDayChoice choice;
        choice.sportID = sport;
        choice.gameID = game;
        choice.header = CString::Sprintf("Game %ld", game);
        choice.comments = CString::Sprintf("Comments %ld", game);
        return choice;
    };
    long previous[2] = {0, 0};
    CString error[2];
    ASSERT_EQ(L::Store(choiceOf(stored), previous[0], error[0]), L::StoreResult::Stored) << error[0];
    const long row = StoredRows().at(0).GetID();
    const std::string resetRow = "UPDATE " + Q("qb_game_of_the_days") + " SET " + Q("qb_game_id") + " = " +
                                 std::to_string(stored) + ", " + Q("previous_qb_game_id") + " = -1";

    const CGameOfTheDayChoice choices[2] = {choiceOf(games[1]), choiceOf(games[2])};
    thread_local int user = -1;
    std::atomic<long> connectionIDs[2] = {-1, -1};
    vktest::StatementTurns* current = nullptr;
    VkSetTransactionConnectionHookForTesting([&](CDatabase& db) {
        if (IsMariaDB()) connectionIDs[user] = vktest::QueryLong(db, "SELECT CONNECTION_ID()");
        if (current) current->Watch(user, db);
    });
    for (size_t start = 0;; ++start) {
        SCOPED_TRACE("second after statement " + std::to_string(start));
        Exec(resetRow);
        L::StoreResult results[2];
        vktest::StatementTurns turns(nullptr, nullptr, [&](int i) {
            if (IsSQLite()) return turns.Current(i).rfind("BEGIN", 0) == 0 && turns.InTransaction(1 - i);
            return vktest::WaitsForRowLock(Db(), connectionIDs[i]);
        });
        current = &turns;
        turns.StartSecondAfter(start);
        const auto store = [&](int i) {
            user = i;
            results[i] = L::Store(choices[i], previous[i], error[i]);
        };
        turns.Run([&] { store(0); }, [&] { store(1); });
        current = nullptr;

        const std::vector<CQBGameOfTheDay> rows = StoredRows();
        ASSERT_EQ(rows.size(), 1u);
        const CQBGameOfTheDay& r = rows[0];
        const int last = r.GetQBGameID() == choices[1].gameID ? 1 : 0;
        ASSERT_EQ(r.GetQBGameID(), choices[last].gameID);
        EXPECT_EQ(results[last], L::StoreResult::Stored) << error[last];
        EXPECT_EQ(r.GetHeader(), choices[last].header);
        EXPECT_EQ(r.GetComments(), choices[last].comments);
        if (results[1 - last] == L::StoreResult::Stored) {
            EXPECT_EQ(r.GetPreviousQBGameID(), choices[1 - last].gameID);
            EXPECT_EQ(previous[last], choices[1 - last].gameID);
            EXPECT_EQ(previous[1 - last], stored);
        } else {
            EXPECT_FALSE(error[1 - last].IsEmpty());
            EXPECT_EQ(r.GetPreviousQBGameID(), stored);
            EXPECT_EQ(previous[last], stored);
        }
        if (HasFailure() || start >= turns.Statements(0).size()) break;
    }
    VkSetTransactionConnectionHookForTesting(nullptr);

    // Another user's store of the row, not committed yet when the store
    // reads it.
    Exec(resetRow);
    CDatabase db;
    db.Open(Engine().dsn.c_str());
    ASSERT_TRUE(db.BeginTrans());
    db.ExecuteSQL(("UPDATE " + Q("qb_game_of_the_days") + " SET " + Q("qb_game_id") + " = " + std::to_string(other) +
                   ", " + Q("previous_qb_game_id") + " = " + std::to_string(stored) + " WHERE " + Q("id") + " = " +
                   std::to_string(row))
                      .c_str());
    L::StoreResult result = L::StoreResult::Failed;
    std::thread storing([&] { result = L::Store(choices[0], previous[0], error[0]); });
    while (IsMariaDB() && !vktest::WaitsForRowLock(Db(), -1)) std::this_thread::yield();
    ASSERT_TRUE(db.CommitTrans());
    storing.join();
    EXPECT_EQ(result, L::StoreResult::Stored) << error[0];
    EXPECT_EQ(previous[0], other);
    ASSERT_EQ(StoredRows().size(), 1u);
    EXPECT_EQ(StoredRows()[0].GetPreviousQBGameID(), other);
}

TEST_P(GameOfTheDayTest, ThePrintedSheetHoldsTheGameAndBothTeamsStandings) {
    if (!Ready()) return;
    const std::vector<CQBGame> unplayed = Unplayed();
    ASSERT_GE(unplayed.size(), 2u);
    const CQBGame game = unplayed.front();
    CQBGames games(&Db());
    const CQBGameDescription d = games.DescribeQBGame(&game);
    CStandingsColumns columns;
    ASSERT_TRUE(GetStandingsColumnHeaders(game.GetQBSportID(&Db()), columns));
    const int span = StandingsSpan(columns);
    // A previous game with a result: the winner comes first.
    CQBGame previousGame = unplayed.back();
    Exec("UPDATE " + Q("qb_games") + " SET " + Q("home_score") + " = 2, " + Q("away_score") + " = 5, " + Q("played") +
         " = 1 WHERE " + Q("id") + " = " + std::to_string(previousGame.GetID()));
    const CQBGameDescription p = games.DescribeQBGame(&previousGame);

    CGameOfTheDayPrint what;
    what.gameID = game.GetID();
    what.header = "Game of the Day for 9/5/2005";
    // A proposed comment opens with a quote, which prints.
    what.comments = "'Rams' and 'Owls' are both unbeaten.";
    what.previousGameID = previousGame.GetID();
    what.showPrevious = true;
    // The run owns the recording: it is read before the run ends.
    auto run = std::make_unique<CReportRun>("Game of the Day");
    ASSERT_EQ(CGameOfTheDayReport::Print(*run, what), CGameOfTheDayReport::Result::Printed) << run->GetLastError();
    EXPECT_EQ(run->Failures().GetSize(), 0);
    ASSERT_NE(m_book, nullptr);
    EXPECT_EQ(m_book->programsStarted, 1);
    EXPECT_FALSE(m_book->Running());
    const int s = CGameOfTheDayReport::kSheet;
    EXPECT_EQ(m_book->Cell(s, "G1"), what.header.str());
    EXPECT_EQ(m_book->Cell(s, "G2"), (d.leagueOrRound + " " + d.sport + " - " + d.awayTeam + " vs. " + d.homeTeam).str());
    CPlayingAreas areas(&Db());
    EXPECT_EQ(m_book->Cell(s, "G3"),
              (game.GetStartTime().Format("%I:%M %p") + " " + areas.GetPlayingAreaDisplayName(game.GetPlayingAreaID()))
                  .str());
    // Header row 4, the away team in row 5, the home team in row 6, each
    // value under its label.
    CQBColors colors(&Db());
    const CQBTeam away = Team(game.GetAwayTeamID()), home = Team(game.GetHomeTeamID());
    int column = 1;
    for (int i = 0; i < columns.labels.GetSize(); ++i) {
        const CString label = columns.labels.GetAt(i);
        EXPECT_EQ(m_book->Cell(s, GetCellName(column, 4).str()), StandingsHeadingCell(label).str());
        EXPECT_EQ(m_book->Cell(s, GetCellName(column, 5).str()),
                  StandingsValueCell(label, away, colors.GetColorName(away.GetQBColorID())).str())
            << label.str();
        EXPECT_EQ(m_book->Cell(s, GetCellName(column, 6).str()),
                  StandingsValueCell(label, home, colors.GetColorName(home.GetQBColorID())).str())
            << label.str();
        column += label == "Team Name" ? 3 : 1;
    }
    EXPECT_LE(column - 1, span);
    EXPECT_EQ(m_book->Cell(s, "B8"), what.comments.str());
    // Written as text as it stands, not through the call that drops a
    // leading quote as a mark.
    for (const auto& call : m_book->CallsOf("SetCellValue")) EXPECT_NE(call.args[0], what.comments.str());
    EXPECT_FALSE(m_book->CallsOf("SetCellText").empty());
    EXPECT_EQ(m_book->Cell(s, "B9"),
              CString::Sprintf("Previous Result: %s 5 %s 2", p.awayTeam, p.homeTeam).str());
    // One page: rows 1 to 20 over every column the standings take.
    ASSERT_EQ(m_book->pages.size(), 1u);
    EXPECT_EQ(m_book->pages[0].sheet, s);
    EXPECT_EQ(m_book->pages[0].from, "A1");
    EXPECT_EQ(m_book->pages[0].to, GetCellName(span, 20).str());
    EXPECT_TRUE(m_book->pages[0].fit);
    EXPECT_EQ(m_book->books.back().savedAs, (m_dataHome / "quorbell" / "SaveTest.xls").string());

    // A tie puts the home team first; without "Show previous" no line.
    Exec("UPDATE " + Q("qb_games") + " SET " + Q("home_score") + " = 3, " + Q("away_score") + " = 3 WHERE " +
         Q("id") + " = " + std::to_string(previousGame.GetID()));
    run = std::make_unique<CReportRun>("Game of the Day");
    ASSERT_EQ(CGameOfTheDayReport::Print(*run, what), CGameOfTheDayReport::Result::Printed);
    EXPECT_EQ(m_book->Cell(s, "B9"), CString::Sprintf("Previous Result: %s 3 %s 3", p.homeTeam, p.awayTeam).str());
    // A previous game not played yet has no result: its teams, not played.
    Exec("UPDATE " + Q("qb_games") + " SET " + Q("played") + " = 0 WHERE " + Q("id") + " = " +
         std::to_string(previousGame.GetID()));
    run = std::make_unique<CReportRun>("Game of the Day");
    ASSERT_EQ(CGameOfTheDayReport::Print(*run, what), CGameOfTheDayReport::Result::Printed);
    EXPECT_EQ(m_book->Cell(s, "B9"),
              CString::Sprintf("Previous Result: %s vs %s, not played yet", p.homeTeam, p.awayTeam).str());
    // Comments on more lines than the sheet's rows hold: their area merges
    // over the rows down to the previous result, no row higher than a
    // sheet takes, and what passes them is cut with "…" after the lines
    // that print, in order.
    std::string many;
    for (int line = 1; line <= 400; ++line) many += (line > 1 ? "\r\n" : "") + ("Remark " + std::to_string(line));
    what.comments = many.c_str();
    run = std::make_unique<CReportRun>("Game of the Day");
    ASSERT_EQ(CGameOfTheDayReport::Print(*run, what), CGameOfTheDayReport::Result::Printed);
    const std::string printed = m_book->Cell(s, "B8");
    ASSERT_GT(printed.size(), 7u);
    EXPECT_EQ(printed.rfind("Remark 1\nRemark 2\n", 0), 0u) << printed.substr(0, 40);
    EXPECT_EQ(printed.substr(printed.size() - 3), "\xE2\x80\xA6");
    // The lines before the cut one, as typed (their line ends made "\n").
    std::string lines = printed.substr(0, printed.rfind('\n'));
    for (size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; at += 2) lines.replace(at, 1, "\r\n");
    EXPECT_EQ(many.rfind(lines, 0), 0u);
    EXPECT_EQ(m_book->Cell(s, "B20"),
              CString::Sprintf("Previous Result: %s vs %s, not played yet", p.homeTeam, p.awayTeam).str());
    bool merged = false;
    for (const auto& call : m_book->CallsOf("MergeCells"))
        merged = merged || (call.args[0] == "B8" && call.args[1] == GetCellName(span, 19).str());
    EXPECT_TRUE(merged);
    for (const auto& call : m_book->CallsOf("SetRowHeight")) EXPECT_LE(std::atof(call.args[1].c_str()), 409.0);

    what.comments = "Close one.";
    what.showPrevious = false;
    run = std::make_unique<CReportRun>("Game of the Day");
    ASSERT_EQ(CGameOfTheDayReport::Print(*run, what), CGameOfTheDayReport::Result::Printed);
    EXPECT_EQ(m_book->Cell(s, "B9"), "");

    // A game gone: nothing opened, nothing printed.
    what.gameID = 999999;
    run = std::make_unique<CReportRun>("Game of the Day");
    EXPECT_EQ(CGameOfTheDayReport::Print(*run, what), CGameOfTheDayReport::Result::GameNotFound);
    EXPECT_EQ(run->PrintedCount(), 0);
    EXPECT_EQ(m_book->programsStarted, 0);
}

VK_INSTANTIATE_DB_TEST(GameOfTheDayTest);

} // namespace
