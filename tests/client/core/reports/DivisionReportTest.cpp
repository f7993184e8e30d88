// The division schedules and standings report over the recording stand-in of
// the spreadsheet program, on the tiny campus: the standings in the stored
// order with their counters, the games with their scores in the cells they
// belong in (long and compact layouts), pieces that never share a row, the
// divisions each choice picks, and one program for a run of many divisions.
#include "client/core/reports/DivisionReport.h"
#include "data/Options.h"
#include "data/PlayingAreas.h"
#include "data/QBColumnHeaders.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"
#include "tests/common/RecordingWorkbook.h"
#include "tests/client/core/reports/ReportCampusFixture.h"
#include "desktop/core/ReportRun.h"
#include "dbcore/VkSqlDialect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vktest::CRecordingWorkbook;

namespace {

std::string Text(const CString& s) { return s.str(); }
std::string At(int c, int r) { return GetCellName(c, r).str(); }

class DivisionReportTest : public vktest::RecordingReportTest {
protected:
    long m_lCurrentSportID = -1;
    std::unique_ptr<CReportRun> m_run;

    void SetUp() override {
        vktest::RecordingReportTest::SetUp();
        if (!Ready()) return;
        // The current term's sport: mid-season, games played and to play.
        CQBSports sports(&Db());
        ASSERT_GT(sports.Select("id", "", "|s|id|e| DESC"), 0);
        m_lCurrentSportID = sports.GetAt(0)->GetID();
    }
    void TearDown() override {
        m_run.reset();
        vktest::RecordingReportTest::TearDown();
    }

    std::vector<CQBDivision> Divisions(CDivisionChoice choice, long lID) {
        std::vector<CQBDivision> divisions;
        CString error;
        EXPECT_TRUE(LoadDivisionsToPrint(m_lCurrentSportID, choice, lID, divisions, error)) << error;
        return divisions;
    }
    CQBDivision FirstDivision() {
        std::vector<CQBDivision> all = Divisions(CDivisionChoice::AllDivisions, 0);
        EXPECT_FALSE(all.empty());
        return all.empty() ? CQBDivision() : all.front();
    }
    // Prints the divisions in one run, ended as the pane ends it (the run
    // and its recording are kept until the next); its failures.
    std::vector<std::string> Print(const std::vector<CQBDivision>& divisions, CDivisionReportOptions options = {},
                                   bool bPreview = false) {
        m_run.reset();
        m_run = std::make_unique<CReportRun>("Division Schedules");
        PrintDivisions(*m_run, m_lCurrentSportID, options, divisions, bPreview);
        m_run->Quit();
        std::vector<std::string> failures;
        for (int i = 0; i < m_run->Failures().GetSize(); ++i) failures.push_back(Text(m_run->Failures().GetAt(i)));
        return failures;
    }
    std::string Cell(int c, int r) const { return m_book->Cell(1, At(c, r)); }
    // The long schedule's row of the next game after row r: past the blank
    // row that parts two groups (counted in nBlanks) and, at the top of a
    // printed piece, past the column headings standing there in its place.
    int NextGameRow(int r, bool bNewGroup, int& nBlanks) const {
        auto startsPiece = [](int n) { return (n - 1) % CDivisionReport::kPieceRows == 0; };
        if (bNewGroup && !startsPiece(r + 1)) {
            ++r;
            ++nBlanks;
            for (int c = 1; c <= 15; ++c) EXPECT_EQ(Cell(c, r), "") << "blank row " << r;
        }
        ++r;
        if (startsPiece(r)) {
            for (const auto& [c, heading] : {std::pair{1, "Date"}, {3, "Day"}, {6, "Home"}, {11, "Away"}})
                EXPECT_EQ(Cell(c, r), heading) << "the headings at row " << r;
            ++r;
        }
        return r;
    }
    // The teams of the division in the campus sport's standings order (its
    // "Points" heading, the league points, the most first; then ranking and team
    // number), read apart.
    std::vector<CQBTeam> TeamsInStandingsOrder(long lDivisionID) {
        CQBTeams teams(&Db());
        EXPECT_GT(teams.GetQBTeamsByQBDivisionID(lDivisionID, "", "", ""), 0);
        std::vector<CQBTeam> rows;
        for (int i = 0; i < teams.GetSize(); ++i) rows.push_back(*teams.GetAt(i));
        std::stable_sort(rows.begin(), rows.end(), [](const CQBTeam& a, const CQBTeam& b) {
            if (a.GetPoints() != b.GetPoints()) return a.GetPoints() > b.GetPoints();
            if (a.GetRanking() != b.GetRanking()) return a.GetRanking() < b.GetRanking();
            return a.GetTeamNumber() < b.GetTeamNumber();
        });
        return rows;
    }
    std::map<long, CQBTeam> TeamsByID(long lDivisionID) {
        CQBTeams teams(&Db());
        teams.GetQBTeamsByQBDivisionID(lDivisionID, "", "", "");
        std::map<long, CQBTeam> byID;
        for (int i = 0; i < teams.GetSize(); ++i) byID[teams.GetAt(i)->GetID()] = *teams.GetAt(i);
        return byID;
    }
    static std::string Score(const CQBGame& game, bool bHome, const std::string& dash) {
        if (!game.GetPlayed()) return dash;
        if (game.GetResult().Find("Rain Out") >= 0) return "CNCL";
        return std::to_string(bHome ? game.GetHomeScore() : game.GetAwayScore()) +
               (game.GetResult().Find("Both Win") >= 0 ? " W" : "");
    }
    // The first rows of the printed pieces; each is one page of 52 rows
    // across the sheet's width.
    std::vector<int> PieceStarts(const std::string& lastColumn) {
        std::vector<int> starts;
        for (const CRecordingWorkbook::Page& page : m_book->pages) {
            EXPECT_FALSE(page.preview);
            EXPECT_TRUE(page.fit && page.tall == 1 && page.wide == 1);
            EXPECT_EQ(page.first, 1);
            EXPECT_EQ(page.last, 1);
            const int from = GetCellRow(page.from), to = GetCellRow(page.to);
            EXPECT_EQ(GetCellColumn(page.from), "A");
            EXPECT_EQ(GetCellColumn(page.to).str(), lastColumn);
            EXPECT_EQ(to - from + 1, 52) << page.from << ":" << page.to;
            starts.push_back(from);
        }
        return starts;
    }
};

TEST_P(DivisionReportTest, StandingsAndLongScheduleOfACampusDivision) {
    if (!Ready()) return;
    const CQBDivision division = FirstDivision();
    ASSERT_TRUE(division.GetScheduled());
    ASSERT_GT(division.GetGameSets(), 9);  // the long layout
    EXPECT_TRUE(Print({division}).empty());

    EXPECT_EQ(Cell(8, 1), Text(division.GetDivisionName()));
    CQBLeagues leagues(&Db());
    EXPECT_EQ(Cell(8, 3), Text(leagues.GetLeagueDisplayName(division.GetQBLeagueID())));
    EXPECT_EQ(Cell(8, 5), "Standings");  // the title in the middle of 15 columns

    // The campus's headings: "Team Name" over A to C, then one column each.
    const std::vector<std::string> headings = {"Team Name", "", "", "Games", "W", "L", "T", "Pts", "%",
                                               "Rating Score"};
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(Cell(c, 6), headings[c - 1]) << c;
    const std::vector<CQBTeam> teams = TeamsInStandingsOrder(division.GetID());
    ASSERT_EQ(teams.size(), 6u);
    int played = 0;
    for (size_t k = 0; k < teams.size(); ++k) {
        const CQBTeam& t = teams[k];
        const int r = 7 + static_cast<int>(k);
        EXPECT_EQ(Cell(1, r), Text(t.GetTeamName())) << r;
        auto count = [&](int n) { return t.GetGames() ? std::to_string(n) : std::string("-"); };
        EXPECT_EQ(Cell(4, r), count(t.GetGames()));
        EXPECT_EQ(Cell(5, r), count(t.GetWins()));
        EXPECT_EQ(Cell(6, r), count(t.GetLosses()));
        EXPECT_EQ(Cell(7, r), count(t.GetTies()));
        EXPECT_EQ(Cell(8, r), count(t.GetPoints()));
        EXPECT_EQ(Cell(9, r), t.GetGames() ? Text(CString::Sprintf("%0.3f", t.GetWinningPercentage())) : "-");
        EXPECT_EQ(Cell(10, r), t.GetGames() ? Text(CString::Sprintf("%0.2f", t.GetRatingAverage())) : "-");
        played += t.GetGames();
    }
    EXPECT_GT(played, 0);
    EXPECT_EQ(Cell(1, 13), "");

    // The schedule two rows below the standings: a game a row, by game set
    // with a blank row between sets, scores and ratings of played games.
    EXPECT_EQ(Cell(8, 15), "Schedule");
    const std::vector<std::string> head = {"Date", "", "Day", "Time", "Area", "Home", "", "", "Scr.", "S.R.",
                                           "Away", "", "", "Scr.", "S.R."};
    for (int c = 1; c <= 15; ++c) EXPECT_EQ(Cell(c, 16), head[c - 1]) << c;
    CQBGames games(&Db());
    ASSERT_GT(games.ListQBGamesOfDivision(division.GetID()), 0);
    const std::map<long, CQBTeam> byID = TeamsByID(division.GetID());
    CPlayingAreas areas(&Db());
    int r = 16, unplayed = 0, scored = 0, blanks = 0;
    for (int i = 0; i < games.GetSize(); ++i) {
        const CQBGame& g = *games.GetAt(i);
        r = NextGameRow(r, i > 0 && g.GetGameSet() != games.GetAt(i - 1)->GetGameSet(), blanks);
        const COleDateTime day = g.GetGameTime();
        EXPECT_EQ(Cell(1, r), Text(day.Format("%#m/%#d/%Y"))) << r;
        EXPECT_EQ(Cell(3, r), CDivisionReport::kDayNames[day.GetDayOfWeek()]);
        EXPECT_EQ(Cell(4, r), Text(g.GetStartTime().Format("%#I:%M %p")));
        EXPECT_EQ(Cell(5, r), Text(areas.GetAreaAbbreviation(g.GetPlayingAreaID())));
        EXPECT_EQ(Cell(6, r), Text(byID.at(g.GetHomeTeamID()).GetTeamName())) << r;
        EXPECT_EQ(Cell(9, r), Score(g, true, "-")) << r;
        EXPECT_EQ(Cell(10, r), g.GetPlayed() ? Text(g.GetHomeSportsmanshipText()) : "-");
        EXPECT_EQ(Cell(11, r), Text(byID.at(g.GetAwayTeamID()).GetTeamName())) << r;
        EXPECT_EQ(Cell(14, r), Score(g, false, "-")) << r;
        EXPECT_EQ(Cell(15, r), g.GetPlayed() ? Text(g.GetAwaySportsmanshipText()) : "-");
        unplayed += !g.GetPlayed();
        scored += g.GetPlayed() && g.GetResult().Find("Rain Out") < 0;
    }
    EXPECT_GT(unplayed, 0);
    EXPECT_GT(scored, 0);
    EXPECT_EQ(Cell(1, r + 1), "");

    // Saved before printing, in pieces of 52 rows that share no row and
    // cover every row written.
    const std::vector<CRecordingWorkbook::Call> calls = m_book->calls;
    const auto saved = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.name == "SaveAs"; });
    const auto printed = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.name == "PrintOut"; });
    ASSERT_NE(saved, calls.end());
    EXPECT_LT(saved, printed);
    EXPECT_EQ(saved->args[0], (m_dataHome / "quorbell" / "SaveTest.xls").string());
    const std::vector<int> starts = PieceStarts("O");
    std::vector<int> expected;
    for (int p = 1; p <= r; p += 52) expected.push_back(p);
    EXPECT_EQ(starts, expected);
    // Each page holds the sheet as filled.
    EXPECT_EQ(m_book->pages.back().cells.at(At(8, 1)), Text(division.GetDivisionName()));
}

// Names from the database are written as text, as they stand: a leading
// apostrophe or a name that reads as a number ("1e5") is the team's name,
// not a mark or a value, in the standings and the schedule alike.
TEST_P(DivisionReportTest, NamesAreWrittenAsTheyStand) {
    if (!Ready()) return;
    const CQBDivision division = FirstDivision();
    const std::vector<CQBTeam> teams = TeamsInStandingsOrder(division.GetID());
    ASSERT_GE(teams.size(), 2u);
    const std::map<long, std::string> names = {{teams[0].GetID(), "'Canes"}, {teams[1].GetID(), "1e5"}};
    for (const auto& [id, name] : names)
        Exec(CVkSqlDialect::SQLColumnEscape(
                 CString::Sprintf("UPDATE |s|qb_teams|e| SET |s|team_name|e| = '%s' WHERE |s|id|e| = %ld",
                                  CVkSqlDialect::MakeSQLSafe(name.c_str(), Kind()).GetString(), id),
                 Kind())
                 .str());
    // Area abbreviations that read as numbers ("007") are printed as typed too.
    Exec(CVkSqlDialect::SQLColumnEscape(Kind() == VK_DB_SQLITE
                                            ? "UPDATE |s|playing_areas|e| SET |s|area_abbreviation|e| = '00' || |s|id|e|"
                                            : "UPDATE |s|playing_areas|e| SET |s|area_abbreviation|e| = CONCAT('00', |s|id|e|)",
                                        Kind())
             .str());
    EXPECT_TRUE(Print({division}).empty());
    bool areaAsText = false;
    for (const CRecordingWorkbook::Call& call : m_book->calls) {
        const bool area = call.args.size() > 1 && call.args[0].rfind("00", 0) == 0;
        EXPECT_FALSE(call.name == "SetCellValue" && area) << call.args[0] << " in " << call.args[1];
        areaAsText |= call.name == "SetCellText" && area;
    }
    EXPECT_TRUE(areaAsText);

    std::map<std::string, int> asText;
    for (const CRecordingWorkbook::Call& call : m_book->calls) {
        for (const auto& [id, name] : names) {
            if (call.name == "SetCellText" && call.args[0] == name) ++asText[name];
            // Never through the call that reads marks and numbers.
            EXPECT_FALSE(call.name == "SetCellValue" && call.args[0] == name) << call.args[1];
        }
    }
    // The standings row and at least one game of each.
    for (const auto& [id, name] : names) EXPECT_GE(asText[name], 2) << name;
    EXPECT_EQ(Cell(1, 7), "'Canes");
    EXPECT_EQ(Cell(1, 8), "1e5");
}

TEST_P(DivisionReportTest, PrintDashAndSortByDateOptions) {
    if (!Ready()) return;
    CQBOptions options(&Db());
    ASSERT_TRUE(options.SetOption("Print Dash", "1"));
    ASSERT_TRUE(options.SetOption("Sort Division", "1"));
    const CQBDivision division = FirstDivision();
    EXPECT_TRUE(Print({division}).empty());
    CQBGames games(&Db());
    ASSERT_GT(games.ListScheduledQBGamesOfDivision(division.GetID(), CQBGames::ScheduleListOrder::DateFirst), 0);
    int r = 16, blanks = 0;
    for (int i = 0; i < games.GetSize(); ++i) {
        const CQBGame& g = *games.GetAt(i);
        const std::string date = Text(g.GetGameTime().Format("%#m/%#d/%Y"));
        r = NextGameRow(r, i > 0 && date != Text(games.GetAt(i - 1)->GetGameTime().Format("%#m/%#d/%Y")), blanks);
        EXPECT_EQ(Cell(1, r), date);
        // An unplayed game's scores and ratings are left empty.
        EXPECT_EQ(Cell(9, r), Score(g, true, "")) << r;
        EXPECT_EQ(Cell(15, r), g.GetPlayed() ? Text(g.GetAwaySportsmanshipText()) : "");
    }
    EXPECT_GT(blanks, 0);
}

TEST_P(DivisionReportTest, CompactScheduleSportsmanshipAndResults) {
    if (!Ready()) return;
    // Four game sets of six teams: the compact layout on one page.
    CQBDivision division = FirstDivision();
    division.SetGameSets(4);
    CQBDivisions divisions(&Db());
    ASSERT_TRUE(divisions.Update(&division)) << divisions.GetLastError();
    ASSERT_TRUE(CDivisionReport::IsCompact(division, {}));
    EXPECT_TRUE(Print({division}).empty());

    EXPECT_EQ(Cell(7, 18), "Schedule");  // the middle of 13 columns
    EXPECT_EQ(Cell(1, 19), "Date");
    EXPECT_EQ(Cell(3, 19), "Area");  // the campus plays on fixed playing areas
    CQBGames games(&Db());
    ASSERT_GT(games.ListQBGamesOfDivision(division.GetID()), 0);
    const std::map<long, CQBTeam> byID = TeamsByID(division.GetID());
    CPlayingAreas areas(&Db());
    int results = 0;
    for (int i = 0; i < games.GetSize(); ++i) {
        const CQBGame& g = *games.GetAt(i);
        if (g.GetGameSet() >= 4) continue;
        const int row = 20 + g.GetGameSet(), c = 2 * g.GetGameNumber() + 5;
        EXPECT_EQ(Cell(c, row), Text(g.GetMatchUp()));
        if (g.GetGameNumber() == 0) {
            EXPECT_EQ(Cell(1, row), Text(g.GetGameTime().Format("%#m/%#d/%Y")));
            EXPECT_EQ(Cell(3, row), Text(areas.GetAreaAbbreviation(g.GetPlayingAreaID())));
        }
        if (g.GetGameSet() == 0) {
            EXPECT_EQ(Cell(c, 19), Text(g.GetStartTime().Format("%#I:%M %p")));
        }
        // The results: the game's text over two columns of its set's row.
        const std::string home = std::to_string(byID.at(g.GetHomeTeamID()).GetTeamNumber());
        const std::string away = std::to_string(byID.at(g.GetAwayTeamID()).GetTeamNumber());
        EXPECT_EQ(Cell(2 * g.GetGameNumber() + 3, 44 + g.GetGameSet()),
                  Text(CDivisionReport::CompactResultText(g, home.c_str(), away.c_str())));
        results += g.GetPlayed();
    }
    EXPECT_GT(results, 0);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Cell(1, 44 + s), "GS " + std::to_string(s + 1));
    EXPECT_EQ(Cell(1, 48), "");

    // Sportsmanship: the teams by name, a column per game set, the average.
    EXPECT_EQ(Cell(7, 30), "Sportsmanship");
    const std::vector<std::string> head = {"Team", "", "", "GS 1", "GS 2", "GS 3", "GS 4", "Avg."};
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(Cell(c, 31), head[c - 1]);
    std::vector<CQBTeam> byName;
    for (const auto& [id, t] : byID) byName.push_back(t);
    std::sort(byName.begin(), byName.end(),
              [](const CQBTeam& a, const CQBTeam& b) { return a.GetTeamName().CompareNoCase(b.GetTeamName()) < 0; });
    for (size_t k = 0; k < byName.size(); ++k) {
        const CQBTeam& t = byName[k];
        const int r = 32 + static_cast<int>(k);
        EXPECT_EQ(Cell(1, r), Text(t.GetTeamName()));
        const bool rated = t.GetGames() && !IsNoSportsmanship(t.GetSportsmanshipAverage());
        EXPECT_EQ(Cell(8, r), rated ? Text(CString::Sprintf("%0.2f", t.GetSportsmanshipAverage())) : "-");
        for (int i = 0; i < games.GetSize(); ++i) {
            const CQBGame& g = *games.GetAt(i);
            const bool home = g.GetHomeTeamID() == t.GetID();
            if (g.GetGameSet() >= 4 || (!home && g.GetAwayTeamID() != t.GetID())) continue;
            EXPECT_EQ(Cell(4 + g.GetGameSet(), r), g.GetPlayed() ? Text(g.GetSportsmanshipText(home)) : "-");
        }
    }
    // One page, as wide as the standings.
    EXPECT_EQ(PieceStarts("M"), std::vector<int>{1});
}

TEST(DivisionReportText, CompactResults) {
    auto game = [](bool played, int home, int away, const char* result) {
        CQBGame g;
        g.SetPlayed(played);
        g.SetHomeScore(home);
        g.SetAwayScore(away);
        g.SetResult(result);
        return g;
    };
    const struct {
        CQBGame game;
        const char *home, *away, *text;
    } cases[] = {
        {game(true, 3, 5, "<none>"), "1", "2", "Team#2 (5) - Team#1 (3)"},
        {game(true, 2, 2, "<none>"), "1", "2", "Team#1 (2) - Team#2 (2)"},
        {game(true, 2, 0, "2-0 F"), "4", "6", "Team#4 (2) - Team#6 (0) F"},
        {game(true, 0, 0, "0-0 DNS"), "4", "6", "Team#4 (0) - Team#6 (0) NS"},
        {game(true, 1, 1, "Both Win"), "4", "6", "Team#4 (1) - Team#6 (1) W"},
        {game(true, 0, 0, "Rain Out/Cancelled"), "4", "6", "Game Canceled"},
        {game(false, 0, 0, ""), "4", "6", ""},
        // A team that cannot be read gives an empty number, never another's.
        {game(true, 1, 4, "<none>"), "3", "", "Team# (4) - Team#3 (1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDivisionReport::CompactResultText(c.game, c.home, c.away), c.text) << c.text;
}

TEST(DivisionReportText, PiecesShareNoRow) {
    // The row after the content -> the first row of each printed piece.
    const std::pair<int, std::vector<int>> cases[] = {
        {4, {1}}, {53, {1}}, {54, {1, 53}}, {61, {1, 53}}, {105, {1, 53}}, {106, {1, 53, 105}},
    };
    for (const auto& [end, starts] : cases) EXPECT_EQ(CDivisionReport::PieceRows(end), starts) << end;
}

TEST_P(DivisionReportTest, HeadingsAndValuesShareTheirColumns) {
    if (!Ready()) return;
    // Stored positions with gaps, a ranking column and a spacer.
    CQBColumnHeaders headers(&Db());
    ASSERT_TRUE(headers.DeleteQBColumnHeadersByQBSportID(m_lCurrentSportID));
    const std::pair<const char*, int> stored[] = {{"Team Number", 0}, {"Ranking", 2}, {"Team Name", 5},
                                                  {"Blank", 6},       {"Wins", 9},    {"Sportsmanship", 12}};
    for (const auto& [name, index] : stored) {
        CQBColumnHeader h;
        h.SetQBSportID(m_lCurrentSportID);
        h.SetHeaderName(name);
        h.SetIndex(index);
        ASSERT_GT(headers.Add(&h), 0) << headers.GetLastError();
    }
    const CQBDivision division = FirstDivision();
    // One team below the sport's least sportsmanship, one at its no-show limit.
    std::vector<CQBTeam> teams = TeamsInStandingsOrder(division.GetID());
    CQBTeams table(&Db());
    teams[0].SetSportsmanshipAverage(1.5);
    teams[0].SetNoShows(0);
    teams[1].SetNoShows(2);
    teams[1].SetSportsmanshipAverage(4.0);
    ASSERT_TRUE(table.UpdateStandings(teams[0]));
    ASSERT_TRUE(table.UpdateStandings(teams[1]));
    teams = TeamsInStandingsOrder(division.GetID());

    for (bool showRankings : {true, false}) {
        CQBSports sports(&Db());
        ASSERT_GT(sports.GetQBSportByID(m_lCurrentSportID, "", ""), 0);
        CQBSport sport = *sports.GetAt(0);
        sport.SetShowRankings(showRankings);
        ASSERT_TRUE(sports.Update(&sport)) << sports.GetLastError();
        EXPECT_TRUE(Print({division}).empty());
        // A hidden ranking takes no column; a spacer prints nothing.
        const std::vector<std::string> labels =
            showRankings ? std::vector<std::string>{"Team #", "Ranking", "Team Name", "", "", "", "W", "S.R."}
                         : std::vector<std::string>{"Team #", "Team Name", "", "", "", "W", "S.R."};
        for (size_t c = 0; c < labels.size(); ++c) EXPECT_EQ(Cell(int(c) + 1, 6), labels[c]) << c;
        const int name = showRankings ? 3 : 2;
        for (size_t k = 0; k < teams.size(); ++k) {
            const CQBTeam& t = teams[k];
            const int r = 7 + static_cast<int>(k);
            EXPECT_EQ(Cell(1, r), std::to_string(t.GetTeamNumber()));
            if (showRankings) {
                EXPECT_EQ(Cell(2, r), t.GetGames() ? std::to_string(t.GetRanking()) : "-");
            }
            EXPECT_EQ(Cell(name, r), Text(t.GetTeamName()));
            EXPECT_EQ(Cell(name + 3, r), "");
            EXPECT_EQ(Cell(name + 4, r), t.GetGames() ? std::to_string(t.GetWins()) : "-");
            const bool rated = t.GetGames() && !IsNoSportsmanship(t.GetSportsmanshipAverage());
            EXPECT_EQ(Cell(name + 5, r), rated ? Text(CString::Sprintf("%0.2f", t.GetSportsmanshipAverage())) : "-");
        }
        // The marks: the low rating in bold on the name and the rating, the
        // no-show limit on the whole row.
        auto bold = [&](int c, int r) {
            bool b = false;
            for (const auto& call : m_book->CallsOf("SetFont"))
                if (call.args[0] == At(c, r) && call.args[1] == At(c, r)) b = call.args[4] == "1";
            return b;
        };
        for (size_t k = 0; k < 2; ++k) {
            const int r = 7 + static_cast<int>(k);
            const bool low = teams[k].GetSportsmanshipAverage() < 2.5, limit = teams[k].GetNoShows() >= 2;
            EXPECT_EQ(bold(1, r), limit) << r;
            EXPECT_EQ(bold(name, r), low || limit) << r;
            EXPECT_EQ(bold(name + 4, r), limit) << r;
            EXPECT_EQ(bold(name + 5, r), low || limit) << r;
        }
    }
}

TEST_P(DivisionReportTest, WideStandingsStayInsideThePrintedWidth) {
    if (!Ready()) return;
    // Thirteen columns beside the three of "Team Name": sixteen in all.
    CStringArray names;
    for (const char* name : {"Team Name", "Team Number", "Games", "Wins", "Losses", "Ties", "Points",
                             "Winning Percentage", "Rating Score", "Sportsmanship", "Offense:Runs For",
                             "Defense:Runs Allowed", "Jersey Color", "Ranking"})
        names.Add(name);
    CQBColumnHeaders headers(&Db());
    ASSERT_TRUE(headers.ReplaceQBColumnHeaders(m_lCurrentSportID, names)) << headers.GetLastError();
    // With its rankings printed, as the sport dialog stores a sport that
    // shows "Ranking".
    CQBSports sports(&Db());
    ASSERT_GT(sports.GetQBSportByID(m_lCurrentSportID, "", ""), 0);
    CQBSport sport = *sports.GetAt(0);
    sport.SetShowRankings(true);
    ASSERT_TRUE(sports.Update(&sport)) << sports.GetLastError();
    const CQBDivision division = FirstDivision();
    EXPECT_TRUE(Print({division}).empty());
    EXPECT_EQ(Cell(16, 6), "Ranking");
    const std::vector<CQBTeam> teams = TeamsInStandingsOrder(division.GetID());
    EXPECT_EQ(Cell(16, 7), teams[0].GetGames() ? std::to_string(teams[0].GetRanking()) : "-");
    EXPECT_EQ(m_book->CallsOf("SetPrintArea").front().args[1].substr(0, 1), "P");
    PieceStarts("P");
}

TEST_P(DivisionReportTest, WithoutStandingsOrSchedule) {
    if (!Ready()) return;
    CQBDivision division = FirstDivision();
    // Without standings: 15 columns and the schedule's title on row 7.
    EXPECT_TRUE(Print({division}, {false, false}).empty());
    EXPECT_EQ(Cell(8, 5), "");
    EXPECT_EQ(Cell(8, 7), "Schedule");
    EXPECT_EQ(Cell(1, 8), "Date");
    EXPECT_EQ(m_book->CallsOf("SetPrintArea").front().args[1].substr(0, 1), "O");

    // A division without a schedule: the standings only, the print area
    // ending on the row after them.
    division.SetScheduled(false);
    CQBDivisions divisions(&Db());
    ASSERT_TRUE(divisions.Update(&division)) << divisions.GetLastError();
    EXPECT_TRUE(Print({division}).empty());
    const auto areas = m_book->CallsOf("SetPrintArea");
    EXPECT_EQ(areas.front().args[0], "A1");
    EXPECT_EQ(areas.front().args[1], "O13");
    EXPECT_EQ(Cell(8, 15), "");
    EXPECT_EQ(PieceStarts("O"), std::vector<int>{1});
}

TEST_P(DivisionReportTest, ChoicesPickTheirDivisions) {
    if (!Ready()) return;
    CQBDivisions table(&Db());
    ASSERT_GT(table.GetQBDivisionsByQBSportID(m_lCurrentSportID, "", "", false, ""), 1);
    std::vector<CQBDivision> all;
    for (int i = 0; i < table.GetSize(); ++i) all.push_back(*table.GetAt(i));
    CQBLeagues leagues(&Db());
    ASSERT_GT(leagues.GetQBLeaguesByQBSportID(m_lCurrentSportID, "", ""), 0);
    std::map<long, long> parent;
    for (int i = 0; i < leagues.GetSize(); ++i) parent[leagues.GetAt(i)->GetID()] = leagues.GetAt(i)->GetParentID();

    auto ids = [](const std::vector<CQBDivision>& divisions) {
        std::set<long> out;
        for (const CQBDivision& d : divisions) out.insert(d.GetID());
        return out;
    };
    auto expected = [&](auto keep) {
        std::set<long> out;
        for (const CQBDivision& d : all)
            if (keep(d)) out.insert(d.GetID());
        return out;
    };
    EXPECT_EQ(ids(Divisions(CDivisionChoice::AllDivisions, 0)), ids(all));
    const long day = all.front().GetQBDayOfPlayID();
    const std::set<long> ofDay = expected([&](const CQBDivision& d) { return d.GetQBDayOfPlayID() == day; });
    EXPECT_EQ(ids(Divisions(CDivisionChoice::SpecificDay, day)), ofDay);
    EXPECT_LT(ofDay.size(), all.size());
    bool sawSubLeague = false;
    for (const auto& [league, up] : parent) {
        // A league's own divisions and those of its sub-leagues.
        const std::set<long> want = expected([&](const CQBDivision& d) {
            return d.GetQBLeagueID() == league || parent[d.GetQBLeagueID()] == league;
        });
        EXPECT_EQ(ids(Divisions(CDivisionChoice::SpecificLeague, league)), want) << league;
        sawSubLeague = sawSubLeague || (up <= 0 && want.size() > 1);
    }
    EXPECT_TRUE(sawSubLeague);
    EXPECT_EQ(ids(Divisions(CDivisionChoice::SpecificDivision, all.back().GetID())), std::set<long>{all.back().GetID()});
    EXPECT_TRUE(Divisions(CDivisionChoice::SpecificDivision, 999999).empty());
}

TEST_P(DivisionReportTest, OneProgramForEveryDivisionOfARun) {
    if (!Ready()) return;
    const std::vector<CQBDivision> all = Divisions(CDivisionChoice::AllDivisions, 0);
    ASSERT_GE(all.size(), 2u);
    EXPECT_TRUE(Print(all).empty());
    EXPECT_EQ(m_book->programsStarted, 1);
    EXPECT_EQ(m_book->quits, 1);
    ASSERT_EQ(m_book->books.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // Each division in the template opened afresh, saved before printing.
        EXPECT_EQ(CRecordingWorkbook::CellOf(m_book->books[i], 1, "H1"), Text(all[i].GetDivisionName()));
        EXPECT_EQ(fs::path(m_book->books[i].path).filename(), "QBReports.xls");
        EXPECT_EQ(fs::path(m_book->books[i].savedAs).filename(), "SaveTest.xls");
    }
    std::set<std::string> printed;
    for (const auto& page : m_book->pages) printed.insert(page.cells.at("H1"));
    EXPECT_EQ(printed.size(), all.size());

    // A preview shows the division's whole sheet and prints nothing.
    EXPECT_TRUE(Print({all.front()}, {}, true).empty());
    ASSERT_EQ(m_book->pages.size(), 1u);
    EXPECT_TRUE(m_book->pages[0].preview);
    EXPECT_EQ(m_book->pages[0].from, "A1");
    EXPECT_TRUE(m_book->pages[0].fit);
    EXPECT_EQ(m_book->pages[0].tall, 2);

    // Nothing to print starts no program.
    EXPECT_TRUE(Print({}).empty());
    EXPECT_EQ(m_book->programsStarted, 0);
}

TEST_P(DivisionReportTest, FailuresAreReported) {
    if (!Ready()) return;
    const std::vector<CQBDivision> all = Divisions(CDivisionChoice::AllDivisions, 0);
    {
        // A template that does not open stops the run at once.
        CReportRun run("Division Schedules");
        m_book->failing = {"Open"};
        PrintDivisions(run, m_lCurrentSportID, {}, all, false);
        ASSERT_EQ(run.Failures().GetSize(), 1);
        EXPECT_EQ(run.Failures().GetAt(0), "Open failed");
        EXPECT_EQ(m_book->CallsOf("Open").size(), 1u);
        EXPECT_EQ(run.Outcome("Finished printing."), "Open failed");
    }
    // A failed save prints nothing of that division; the next ones go on.
    CReportRun run("Division Schedules");
    m_book->failing = {"SaveAs"};
    PrintDivisions(run, m_lCurrentSportID, {}, all, false);
    EXPECT_EQ(run.Failures().GetSize(), static_cast<int>(all.size()));
    EXPECT_EQ(run.PrintedCount(), 0);
    EXPECT_EQ(m_book->books.size(), all.size());
}

VK_INSTANTIATE_DB_TEST(DivisionReportTest);

} // namespace
