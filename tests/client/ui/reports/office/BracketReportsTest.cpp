// The printed brackets in the office suite: the pane prints a played
// bracket of the tiny campus to PDF, and the page saved as the scratch
// workbook, read back sheet by sheet, holds each game's label, teams and
// scores in their boxes. No office process and no scratch workbook stay
// behind in the program folder.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "client/core/reports/BracketReport.h"
#include "data/BracketRules.h"
#include "client/core/shell/ClientState.h"
#include "client/ui/reports/PrintBracketsDlg.h"
#include "data/QBBrackets.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/client/ui/reports/office/ReportFixture.h"
#include "desktop/ui/VkUQtText.h"

// Prints a bracket whose games have been played through the pane, then checks the saved workbook
// cell by cell against the database. The same CBracketReport functions that describe the page
// layout give the cells to look in, so the test follows the layout instead of fixing addresses of
// its own. The games are looked up by label, each box is compared with its game, and a final count
// makes sure that no game was missed. The PDF is at last turned into a picture.
class CBracketReportsTest : public QObject, public vktest::ReportFixture {
    Q_OBJECT

private slots:
    void initTestCase() { StartReports(); }
    void init() { FillReports(); }
    void cleanupTestCase() { StopReports(); }

    void panePrintsAPlayedBracketToPdf() {
        // The campus's played single-elimination bracket.
        const long id = vktest::QueryLong(
            m_db, "SELECT MIN(b.id) FROM qb_brackets b WHERE b.double_elimination = 0 AND b.losers_side = 0 AND "
                  "NOT EXISTS (SELECT 1 FROM qb_games g WHERE g.qb_bracket_id = b.id AND g.played = 0)");
        QVERIFY(id > 0);
        CQBBrackets brackets(&m_db);
        QCOMPARE(brackets.GetQBBracketByID(id, "", ""), 1);
        // A copy, so the bracket does not depend on what the table object holds later.
        const CQBBracket bracket = *brackets.GetAt(0);
        // The current sport must be set before FillLists, so that the list offers this sport's
        // brackets.
        g_lSportID = bracket.GetQBSportID();

        CPrintBracketsDlg pane;
        pane.FillLists();
        pane.show();
        const int index = pane.BracketList()->findText(ToQ(bracket.GetBracketName()));
        QVERIFY(index > 0);
        pane.BracketList()->setCurrentIndex(index);
        QTest::mouseClick(pane.PrintButton(), Qt::LeftButton);
        QVERIFY2(m_notices.LastText().Find(CBracketReport::kFinishedText) == 0, m_notices.LastText().GetString());
        CheckLeftovers();

        const int size = CBracketReport::GetBracketSize(bracket.GetNumberOfTeams());
        const auto plan = CBracketReport::GetPagePlan(size, false, false);
        // The checks below read a single sheet, which holds the whole bracket only if the plan has
        // one page.
        QCOMPARE(CBracketReport::GetPageCount(plan), 1);
        const int sheetNumber = plan[0].sheet;
        QCOMPARE(int(Printouts().size()), 1);
        const auto sheets = vktest::ReadWorkbookSheets(Scratch("SaveTest(1).xls"));
        QVERIFY(int(sheets.size()) >= sheetNumber);
        // Sheet numbers start at 1, the vector at 0.
        const vktest::WorkbookSheet& sheet = sheets[sheetNumber - 1];
        QCOMPARE(QString::fromStdString(sheet.Cell("A1")).trimmed(),
                 ToQ(bracket.GetBracketName() + " Bracket :: " + bracket.GetBracketAbbreviation()));
        QCOMPARE(sheet.Cell(GetCellName(CBracketReport::GetPageNumberColumn(sheetNumber), 1).str()),
                 std::string("1 of 1"));

        // Every game in its box: the label on the middle row, the teams
        // above their lines (the home side on top where home_high says so),
        // the scores on the lines.
        CQBGames games(&m_db);
        QVERIFY(games.GetPlayoffQBGamesByQBBracketID(id) > 0);
        // The pointers lead into games, which must stay alive and unchanged while the map is used.
        std::map<CString, const CQBGame*> byLabel;
        for (int i = 0; i < games.GetSize(); ++i) byLabel[games.GetAt(i)->GetMatchUp()] = games.GetAt(i);
        CQBTeams teams(&m_db);
        int boxes = 0;
        // The sheet counts one column more than there are columns of games, so the loop stops one
        // short.
        for (int c = 0; c < CBracketReport::GetSheetColumns(sheetNumber) - 1; ++c) {
            const int t = CBracketReport::GetRowStep(sheetNumber, c);
            const int first = CBracketReport::GetFirstGameNumber(size, 1, 1, c, false, false);
            for (int g = 0; g < CBracketReport::GetGamesInColumn(sheetNumber, c); ++g) {
                const auto it = byLabel.find(BracketGameLabel(first + g));
                // A box of the layout for which the bracket has no game is passed over; the count
                // after the loops catches a game that was not found in any box.
                if (it == byLabel.end()) continue;
                const CQBGame& game = *it->second;
                // Boxes repeat every 2 * t rows and every 5 columns. With a first top row of 10
                // and t = 4, the second game (g = 1) of column c = 1 has r = 18 and col = 6: its
                // label is in row 20 of column 6, its teams in rows 17 and 21 of column 7, its
                // scores in rows 18 and 22 of column 10.
                const int r = CBracketReport::GetFirstTopRow(sheetNumber, c) + 2 * g * t, col = 5 * c + 1;
                const bool homeTop = game.GetHomeHigh();
                auto name = [&](bool bHome) {
                    return game.GetSideName(bHome, [&](long lTeamID) { return teams.GetTeamNameByID(lTeamID); });
                };
                auto score = [&](bool bHome) { return std::to_string(bHome ? game.GetHomeScore() : game.GetAwayScore()); };
                // Kept in a named string because the checks below take a plain pointer into it; a
                // failure then shows the game and the whole sheet.
                const std::string where = game.GetMatchUp().str() + "\n" + sheet.Dump();
                QVERIFY2(sheet.Cell(GetCellName(col, r + t / 2).str()) == game.GetMatchUp().str(), where.c_str());
                QVERIFY2(sheet.Cell(GetCellName(col + 1, r - 1).str()) == name(homeTop).str(), where.c_str());
                QVERIFY2(sheet.Cell(GetCellName(col + 1, r + t - 1).str()) == name(!homeTop).str(), where.c_str());
                QVERIFY2(sheet.Cell(GetCellName(col + 4, r).str()) == score(homeTop), where.c_str());
                QVERIFY2(sheet.Cell(GetCellName(col + 4, r + t).str()) == score(!homeTop), where.c_str());
                ++boxes;
            }
        }
        QCOMPARE(boxes, int(byLabel.size()));
        // The champion on the winner line of the last game.
        const CQBGame& last = *byLabel.at(BracketGameLabel(size - 1));
        // The index of the last column of games, counted from 0, where the loop above ended. The
        // final is game size - 1, as 8 places need 7 games.
        const int lastColumn = CBracketReport::GetSheetColumns(sheetNumber) - 2;
        // The middle row of the final's box, the same r + t / 2 that holds a label, with g = 0.
        const int m = CBracketReport::GetFirstTopRow(sheetNumber, lastColumn) + CBracketReport::GetRowStep(sheetNumber, lastColumn) / 2;
        const bool homeWins = BracketHomeSideWins(last);
        const CString champion =
            last.GetSideName(homeWins, [&](long lTeamID) { return teams.GetTeamNameByID(lTeamID); });
        // The champion stands where a team of the next column would: that column begins at 5 *
        // (lastColumn + 1) + 1 and names are one further, which makes 5 * lastColumn + 7. The name
        // is one row above the line.
        QCOMPARE(sheet.Cell(GetCellName(5 * lastColumn + 7, m - 1).str()), champion.str());

        // The printout, for a look.
        const std::string png = std::string(VK_SCREENSHOT_DIR) + "/QbClient-bracket-page";
        // pdftoppm does not create the folder it writes to. It adds the .png ending to the given
        // name itself.
        std::filesystem::create_directories(VK_SCREENSHOT_DIR);
        const std::string command = "pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + Printouts().front() + "' '" + png + "'";
        // The tool must be installed where the test runs, as any exit status but 0 fails the test.
        QCOMPARE(std::system(command.c_str()), 0);
    }
};

VK_QTEST_REGISTER(CBracketReportsTest);

#include "BracketReportsTest.moc"
