// Every printed report with the longest names the windows accept (as many
// characters as their columns keep): the division schedule and standings,
// the team rankings, the game of the day, the game
// sheets and score cards, a bracket and the statistical leaders each print
// once, in one office, and
// every name reads in the PDF at a size to read, no smaller than a short
// name printed beside it: whole, or in a cell that cannot grow cut with an
// ellipsis and printed at 7 points at least. The PDF files and a picture of their first
// pages are kept beside the screenshots to be looked at.
#include <QtTest/QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/reports/BracketReport.h"
#include "client/core/reports/DailyScheduleReport.h"
#include "client/core/reports/DivisionReport.h"
#include "client/core/reports/GameOfTheDayReport.h"
#include "client/core/reports/GameSheetReport.h"
#include "client/core/reports/LeadersReport.h"
#include "data/QBStatistics.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "tests/common/Printouts.h"
#include "tests/common/QtTestRegistry.h"
#include "client/core/reports/RankingsReport.h"
#include "tests/client/ui/reports/office/ReportFixture.h"

namespace fs = std::filesystem;

namespace {

// A name that must print whole, and a short one printed in the same kind
// of cell that it may not print much smaller than.
struct PrintedName {
    std::string name;
    std::string beside;  // a word of the short one ("" to check wholeness only)
    // The least height of its first word beside the short one's: a long
    // name wraps at a smaller size, a heading at its own.
    double least = 0.6;
    // A name of a cell that does not grow may be cut with an ellipsis
    // instead, its first word printed at least this high (0: whole).
    double cutAtLeast = 0;
};

// The height pdftotext gives a line of 7 points of the templates' font
// (its ascent and descent are 1.117 ems): no name prints smaller.
constexpr double kSevenPoints = 7 * 1.117;

// One report of the table: what it prints, and the names to find.
struct ReportCase {
    const char* report;  // names the kept files
    std::function<void(CReportRun&)> print;
    std::vector<PrintedName> names;
    // Texts that every page of the report prints whole.
    std::vector<std::string> onEveryPage = {};
    // More to check in the printed file: what is wrong ("" for nothing).
    std::function<std::string(const std::string& pdf)> check = {};
};

}  // namespace

class CLongestNamesReportsTest : public QObject, protected vktest::ReportFixture {
    Q_OBJECT

    long Long(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    static std::string Id(long id) { return std::to_string(id); }
    // The text that a query gives.
    std::string Text(const std::string& sql) {
        struct Text : CRecordset {
            using CRecordset::CRecordset;
            CString text;
            void DoFieldExchange(CFieldExchange*) override { GetColumnText(0, text); }
        } rs(&m_db);
        rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str());
        std::string text;
        if (!rs.IsEOF()) text = rs.text.str();
        while (!rs.IsEOF()) rs.MoveNext();
        return text;
    }
    // The first word of a row's text column.
    std::string FirstWord(const std::string& table, const std::string& column, long id) {
        const std::string text = Text("SELECT " + column + " FROM " + table + " WHERE id = " + Id(id));
        return text.substr(0, text.find(' '));
    }
    void Rename(const std::string& table, const std::string& column, long id, const std::string& name) {
        Exec("UPDATE [" + table + "] SET [" + column + "] = '" + name + "' WHERE [id] = " + Id(id));
    }

private slots:
    void initTestCase() { StartReports(); }
    void init() { FillReports(); }
    void cleanup() { CheckLeftovers(); }
    void cleanupTestCase() { StopReports(); }

    void everyReportPrintsTheLongestNamesWhole() {
        // A division of the current sport with a game still to play between
        // two teams: its league, its day, the teams and the home team's
        // colour get the longest names.
        const long game = Long(
            "SELECT MIN(g.id) FROM qb_games g JOIN qb_teams t ON t.id = g.home_team_id JOIN qb_divisions d ON d.id = "
            "t.qb_division_id WHERE g.played = 0 AND g.qb_bracket_id = -1 AND g.away_team_id > 0 AND d.scheduled <> 0");
        QVERIFY(game > 0);
        {
            // Its sport is the current one.
            CQBGames games(&m_db);
            QCOMPARE(games.GetQBGameByID(game, "", ""), 1);
            g_lSportID = games.GetAt(0)->GetQBSportID(&m_db);
            const CQBGameDescription d = games.DescribeQBGame(games.GetAt(0));
            g_strSportName = d.sport;
            g_strTermName = d.term;
        }
        const long home = Long("SELECT home_team_id FROM qb_games WHERE id = " + Id(game));
        const long away = Long("SELECT away_team_id FROM qb_games WHERE id = " + Id(game));
        const long division = Long("SELECT qb_division_id FROM qb_teams WHERE id = " + Id(home));
        const long league = Long("SELECT qb_league_id FROM qb_divisions WHERE id = " + Id(division));
        const long day = Long("SELECT qb_day_of_play_id FROM qb_divisions WHERE id = " + Id(division));
        const long other = Long("SELECT MIN(id) FROM qb_teams WHERE qb_division_id = " + Id(division) +
                                " AND id <> " + Id(home) + " AND id <> " + Id(away));
        QVERIFY(other > 0);
        const long color = Long("SELECT qb_color_id FROM qb_teams WHERE id = " + Id(home));
        const long otherColor = Long("SELECT MIN(qb_color_id) FROM qb_teams WHERE qb_division_id = " + Id(division) +
                                     " AND qb_color_id <> " + Id(color));
        // Short names printed beside them, to compare their sizes with.
        const std::string short_team = "Short", short_color = "Teal";
        Rename("qb_teams", "team_name", other, short_team);
        if (otherColor > 0) Rename("qb_colors", "color_name", otherColor, short_color);
        // The standings show the teams' colours.
        Exec("INSERT INTO [qb_column_headers] ([qb_sport_id], [header_name], [index]) VALUES (" + Id(g_lSportID) +
             ", 'Jersey Color', " + Id(Long("SELECT MAX([index]) + 1 FROM qb_column_headers WHERE qb_sport_id = " +
                                            Id(g_lSportID))) + ")");
        const std::string leagueName = LongestName("League", 'l'), divisionName = LongestName("Division", 'd'),
                          dayName = LongestName("Day", 'y'), homeName = LongestName("Home", 'h'),
                          awayName = LongestName("Away", 'a'), colorName = LongestName("Color", 'c', 50);
        Rename("qb_leagues", "league_name", league, leagueName);
        Rename("qb_divisions", "division_name", division, divisionName);
        Rename("qb_day_of_plays", "dop_name", day, dayName);
        Rename("qb_teams", "team_name", home, homeName);
        Rename("qb_teams", "team_name", away, awayName);
        Rename("qb_colors", "color_name", color, colorName);

        // A bracket of the campus, a team of its first game renamed.
        const long bracket = Long("SELECT MIN(qb_bracket_id) FROM qb_games WHERE qb_bracket_id > 0 AND "
                                  "home_team_id > 0");
        QVERIFY(bracket > 0);
        const long seeded = Long("SELECT home_team_id FROM qb_games WHERE qb_bracket_id = " + Id(bracket) +
                                 " AND home_team_id > 0 ORDER BY game_number LIMIT 1");
        const std::string seededName = LongestName("Seeded", 'b');
        Rename("qb_teams", "team_name", seeded, seededName);

        // The leaders of a sport that keeps statistics.
        const long statisticsSport = Long("SELECT MIN(qb_sport_id) FROM qb_statistics");
        QVERIFY(statisticsSport > 0);
        const std::string sportName = Text("SELECT sport_name FROM qb_sports WHERE id = " + Id(statisticsSport));
        const std::string statName = LongestName("Stat", 's'), playerName = LongestName("Player", 'p'),
                          clubName = LongestName("Club", 'k');

        CQBGames games(&m_db);
        QCOMPARE(games.GetQBGameByID(game, "", ""), 1);
        CGameSheetGame sheetGame;
        sheetGame.game = *games.GetAt(0);
        sheetGame.description = games.DescribeQBGame(&sheetGame.game);
        sheetGame.lSportID = g_lSportID;
        CQBDivisions divisions(&m_db);
        QCOMPARE(divisions.GetQBDivisionByID(division, "", ""), 1);
        const CQBDivision theDivision = *divisions.GetAt(0);

        const std::vector<ReportCase> cases = {
            {"divisions",
             [&](CReportRun& run) {
                 // The division's own layout, then the long one.
                 PrintDivisions(run, g_lSportID, CDivisionReportOptions{}, {theDivision}, false);
                 PrintDivisions(run, g_lSportID, CDivisionReportOptions{true, true}, {theDivision}, false);
             },
             {{"Rating Score", "Games", 0.9},
              {divisionName, "Division:"},
              {leagueName, "League:"},
              {dayName, "Play:"},
              {homeName, short_team},
              {awayName, short_team},
              {colorName, short_color}}},
            {"rankings",
             [&](CReportRun& run) {
                 // Teams enough for a second page under the league's heading.
                 const long teamLeague = Long("SELECT qb_league_id FROM qb_teams WHERE id = " + Id(other));
                 for (int k = 1; k <= 44; ++k)
                     Exec("INSERT INTO [qb_teams] ([qb_division_id], [qb_league_id], [team_name], [team_number]) "
                          "VALUES (" + Id(division) + ", " + Id(teamLeague) + ", 'Extra " + std::to_string(k) +
                          "', " + std::to_string(100 + k) + ")");
                 CRankingsReport(&m_db).Run(run, g_lSportID, g_strSportName, 0, COleDateTime::GetCurrentTime());
             },
             {{leagueName, ""}, {homeName, short_team}, {awayName, short_team}},
             {leagueName, "Team Rankings for"}},
            {"game-of-the-day",
             [&](CReportRun& run) {
                 CGameOfTheDayPrint what;
                 what.gameID = game;
                 what.header = "Game of the Day";
                 // Nine short lines typed one under the other (as many as
                 // the sheet holds with the longest names at a size to
                 // read), and the game itself, not played yet, as the
                 // previous one.
                 for (int line = 1; line <= 9; ++line)
                     what.comments += CString::Sprintf("%sRemark%02d to watch.", line > 1 ? "\r\n" : "", line);
                 what.showPrevious = true;
                 what.previousGameID = game;
                 QVERIFY(CGameOfTheDayReport::Print(run, what) == CGameOfTheDayReport::Result::Printed);
             },
             // The match line above the standings, wrapped on the page.
             {{leagueName + " " + g_strSportName.str() + " - " + awayName + " vs. " + homeName, ""},
              {homeName, ""},
              {awayName, ""},
              {colorName, ""},
              {"Previous Result: " + homeName + " vs " + awayName + ", not played yet", ""}},
             {},
             // Every line of the comments prints, in order, below the
             // standings (the home team's colour in their last row) and
             // above the previous result.
             [&](const std::string& pdf) {
                 std::string wrong;
                 double standings = -1, last = -1, previous = -1;
                 std::vector<double> lines(12, -1);
                 std::istringstream colorWords(colorName);
                 std::set<std::string> colour{std::istream_iterator<std::string>(colorWords), {}};
                 for (const vktest::PdfWord& w : vktest::PdfWords(pdf)) {
                     if (colour.count(w.text)) standings = std::max(standings, w.yMax);
                     if (w.text.rfind("Remark", 0) == 0) {
                         const int line = std::atoi(w.text.c_str() + 6);
                         if (line >= 1 && line <= 9 && lines[line] < 0) lines[line] = w.yMin;
                     }
                     if (w.text == "Previous" && previous < 0) previous = w.yMin;
                 }
                 for (int line = 1; line <= 9; ++line) {
                     if (lines[line] < 0)
                         wrong += "comment line " + std::to_string(line) + " is not printed\n";
                     else if (lines[line] <= std::max(last, standings))
                         wrong += "comment line " + std::to_string(line) + " prints at " +
                                  std::to_string(lines[line]) + ", over the line before or the standings (" +
                                  std::to_string(standings) + ")\n";
                     last = std::max(last, lines[line]);
                 }
                 if (previous <= last) wrong += "the previous result prints over the comments\n";
                 return wrong;
             }},
            {"daily-schedule",
             [&](CReportRun& run) {
                 // The game's whole week, so that the schedule runs to a
                 // second page.
                 const COleDateTime day = sheetGame.game.GetGameTime();
                 const COleDateTime first(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0);
                 QVERIFY(CDailyScheduleReport(&m_db).Run(run, g_lSportID, g_strSportName, first,
                                                         first + COleDateTimeSpan(6, 0, 0, 0)) ==
                         DailyScheduleOutcome::Printed);
             },
             // The heading of the game's block, wrapped across the page.
             {{leagueName, ""}, {divisionName, ""}, {homeName, short_team}},
             {g_strSportName.str(), "Schedule for"}},
            {"game-sheets", [&](CReportRun& run) { CGameSheetReport::Print(run, {sheetGame}, false); },
             {{homeName, "", 0, kSevenPoints}, {awayName, "", 0, kSevenPoints}}},
            {"score-cards", [&](CReportRun& run) { CGameSheetReport::Print(run, {sheetGame}, true); },
             {{homeName, "", 0, kSevenPoints}, {awayName, "", 0, kSevenPoints}}},
            // The sheet prints shrunk to its page: a name keeps the size of
            // the game labels beside it.
            {"bracket", [&](CReportRun& run) { CBracketReport(&m_db).PrintBracket(run, bracket); },
             {{seededName, "G1", 0.95, 1}}},
            {"leaders",
             [&](CReportRun& run) {
                 // Every statistic both ways, the first renamed; its three
                 // leading players and the fifth one's team too, a short
                 // name beside them.
                 Exec("UPDATE [qb_statistics] SET [print] = 1, [other] = 'Both' WHERE [qb_sport_id] = " +
                      Id(statisticsSport));
                 CLeadersReport before(statisticsSport, sportName.c_str());
                 CString error;
                 QVERIFY2(before.Load(error), error.GetString());
                 CQBStatistics statistics(&m_db);
                 QVERIFY(statistics.GetQBStatisticsByQBSportID(statisticsSport, "", "", "") > 0);
                 const std::vector<CLeaderLine> leaders = before.Leaders(*statistics.GetAt(0), false);
                 QVERIFY(leaders.size() >= 5);
                 for (size_t i = 0; i < 3; ++i)
                     Exec("UPDATE [participants] SET [first_name] = '" + LongestName("First", 'f') +
                          "', [mi] = '', [last_name] = '" + (i == 0 ? playerName : LongestName("Last" + Id(long(i)), 'l')) +
                          "' WHERE [id] = " + Id(leaders[i].participantID));
                 Exec("UPDATE [participants] SET [first_name] = 'Al', [last_name] = 'Brief' WHERE [id] = " +
                      Id(leaders[3].participantID));
                 Rename("qb_teams", "team_name", leaders[4].teamID, clubName);
                 Rename("qb_statistics", "stat_name", statistics.GetAt(0)->GetID(), statName);
                 CLeadersReport(statisticsSport, sportName.c_str()).Print(run);
             },
             {{statName, "Name", 0.9}, {playerName + ", " + LongestName("First", 'f'), "Brief,"}, {clubName, ""}},
             {"Statistical Leaders as of"}},
        };
        std::string failures;
        for (const ReportCase& c : cases) {
            ClearPrintouts();
            {
                CReportRun run(c.report);
                c.print(run);
                QVERIFY2(run.Quit(), c.report);
                QVERIFY2(run.Failures().GetSize() == 0, (std::string(c.report) + ": " + run.Outcome("").str()).c_str());
            }
            const std::vector<std::string> pdfs = Printouts();
            QVERIFY2(pdfs.size() == 1, c.report);
            const std::string kept = vktest::ScreenshotFolder().toStdString() + "/longest-" + c.report;
            fs::copy_file(pdfs.front(), kept + ".pdf", fs::copy_options::overwrite_existing);
            QCOMPARE(std::system(("pdftoppm -r 60 -png '" + pdfs.front() + "' '" + kept + "'").c_str()), 0);
            const std::string printed = PdfText(pdfs.front());
            const std::vector<std::string> pages = vktest::PdfPageTexts(pdfs.front());
            for (const std::string& whole : c.onEveryPage)
                for (size_t p = 0; p < pages.size(); ++p)
                    if (!HoldsEveryWord(pages[p], whole))
                        failures += std::string(c.report) + ": page " + std::to_string(p + 1) + " lacks " + whole + "\n";
            if (!c.onEveryPage.empty() && pages.size() < 2)
                failures += std::string(c.report) + ": one page only\n";
            if (c.check) failures += c.check(pdfs.front());
            for (const PrintedName& n : c.names) {
                const std::string word = n.name.substr(0, n.name.find(' '));
                if (n.cutAtLeast > 0) {
                    // Cut with an ellipsis, its first word whole and readable.
                    const double size = vktest::PdfWordHeight(pdfs.front(), word);
                    if (printed.find("\xE2\x80\xA6") == std::string::npos || size < n.cutAtLeast)
                        failures += std::string(c.report) + ": " + word + "... prints " + std::to_string(size) +
                                    " high, cut " + (printed.find("\xE2\x80\xA6") == std::string::npos ? "nowhere" : "") +
                                    "\n";
                } else if (!HoldsEveryWord(printed, n.name)) {
                    failures += std::string(c.report) + ": " + word + "... is cut\n";
                    continue;
                }
                if (n.beside.empty()) continue;
                const double size = vktest::PdfWordHeight(pdfs.front(), word);
                const double beside = vktest::PdfWordHeight(pdfs.front(), n.beside);
                if (beside <= 0 || size < n.least * beside)
                    failures += std::string(c.report) + ": " + word + "... prints " + std::to_string(size) +
                                " high, " + n.beside + " " + std::to_string(beside) + "\n";
            }
        }
        QVERIFY2(failures.empty(), failures.c_str());
    }
};

VK_QTEST_REGISTER(CLongestNamesReportsTest);
#include "LongestNamesReportsTest.moc"
