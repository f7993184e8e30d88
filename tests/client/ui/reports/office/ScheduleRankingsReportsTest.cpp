// The daily schedule and the team rankings in the real office suite on the
// tiny sample campus: the daily schedule pane has the built generator
// (installed in the program folder as an installation has it) write its
// page, which then exists, and prints the day's games; the rankings pane
// prints every league, and the saved workbook read back holds each
// league's teams in rating order. A printed page of each is kept beside
// the screenshots.
#include <QtCore/QProcess>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ChildProgram.h"
#include "client/core/shell/ClientCommands.h"
#include "client/core/shell/ClientState.h"
#include "util/HtmlFile.h"
#include "client/ui/reports/PrintRankingsDlg.h"
#include "client/ui/reports/PrintScheduleDlg.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "tests/common/QtTestRegistry.h"
#include "uikit/RangeCalendarCtrl.h"
#include "tests/client/ui/reports/office/ReportFixture.h"

namespace fs = std::filesystem;
using vktest::WorkbookSheet;

class CScheduleRankingsReportsTest : public QObject, protected vktest::ReportFixture {
    Q_OBJECT

    // Keeps the first printout of the last run beside the screenshots and
    // gives its text.
    std::string KeepPrintout(const char* name) {
        const std::vector<std::string> printouts = Printouts();
        if (printouts.empty()) return std::string();
        const std::string kept = vktest::ScreenshotFolder().toStdString() + "/" + name + ".pdf";
        fs::copy_file(printouts.front(), kept, fs::copy_options::overwrite_existing);
        return PdfText(kept);
    }
    const WorkbookSheet* Sheet(const std::vector<WorkbookSheet>& sheets, const std::string& name) {
        for (const WorkbookSheet& s : sheets)
            if (s.name == name) return &s;
        return nullptr;
    }

private slots:
    void initTestCase() { StartReports(); }
    void init() {
        FillReports();
        ClearPrintouts();
    }
    void cleanup() { CheckLeftovers(); }
    void cleanupTestCase() { StopReports(); }

    void dailySchedulePaneHasTheGeneratorWriteItsPageAndPrints() {
        vktest::InstallProgramCopy(VK_WEB_PROGRAM, m_folder->Path(), "VkQbWeb");
        // The upload the generator starts at its end does nothing here.
        std::ofstream(m_folder->Path() / "VkFTP") << "#!/bin/sh\nexit 0\n";
        fs::permissions(m_folder->Path() / "VkFTP", fs::perms::owner_all);
        // The last sport belongs to the term being played.
        CQBSports sports(&m_db);
        QVERIFY(sports.Select("id, term_id, sport_name", "", "|s|id|e| DESC") > 0);
        g_lSportID = sports.GetAt(0)->GetID();
        g_strSportName = sports.GetAt(0)->GetSportName();
        CQBGames games(&m_db);
        QVERIFY(games.GetScheduleQBGamesBetweenDates(g_lSportID, COleDateTime(1990, 1, 1, 0, 0, 0),
                                                     COleDateTime(2100, 1, 1, 0, 0, 0), "", true) > 0);
        const COleDateTime t = games.GetAt(0)->GetGameTime();
        const QDate day(t.GetYear(), t.GetMonth(), t.GetDay());
        const COleDateTime first(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
        QVERIFY(games.GetScheduleQBGamesBetweenDates(g_lSportID, first, first, "", true) > 0);
        const CQBGame game = *games.GetAt(0);
        CQBTeams teams(&m_db);
        QVERIFY(teams.GetQBTeamsOfGame(game.GetHomeTeamID(), game.GetAwayTeamID(), "") == 2);
        const std::string away = teams.GetAt(0)->GetTeamName().str(), home = teams.GetAt(1)->GetTeamName().str();
        const fs::path previews = m_folder->Path() / "previews";
        std::error_code ec;
        fs::remove_all(previews, ec);

        CPrintScheduleDlg pane;
        pane.show();
        QSignalSpy written(&pane, &CReportPane::previewWritten);
        QVERIFY(pane.Calendar()->SetSelectionRange(day, day));
        pane.PrintBox()->setChecked(true);
        vktest::Screenshot(&pane, "PrintScheduleDlg-real");
        QTest::mouseClick(pane.CreateButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 60000);
        // The one message: where the pages went.
        QCOMPARE(m_notices.Count(), size_t(1));
        QVERIFY2(m_notices.LastText().Find("saved as PDF") >= 0, m_notices.LastText().GetString());

        // The generator's page, in the previews folder.
        std::string page;
        for (const auto& e : fs::directory_iterator(previews, ec))
            if (e.path().filename().string().find("Daily.html") != std::string::npos) {
                std::ifstream in(e.path());
                std::stringstream text;
                text << in.rdbuf();
                page = text.str();
            }
        QVERIFY2(!page.empty(), "no daily page in the previews folder");
        QVERIFY(page.find("Schedule for " + first.Format("%#m/%#d/%y").str()) != std::string::npos);
        QVERIFY(page.find(HtmlEscape(away.c_str()).str()) != std::string::npos);

        // The printout of the day, read back from the saved workbook.
        // The page printed is the day's, not another sheet's.
        const std::string printed = KeepPrintout("daily-schedule");
        QVERIFY2(printed.find("Schedule for " + first.Format("%#m/%#d/%Y").str()) != std::string::npos, printed.c_str());
        QVERIFY2(printed.find(away) != std::string::npos, printed.c_str());
        const std::vector<WorkbookSheet> sheets = vktest::ReadWorkbookSheets(Scratch());
        const WorkbookSheet* daily = Sheet(sheets, "Daily Schedule");
        QVERIFY(daily);
        QCOMPARE(daily->Cell("G1"), g_strSportName.str());
        QCOMPARE(daily->Cell("G2"), "Schedule for " + first.Format("%#m/%#d/%Y").str());
        const int awayRow = daily->FindRow(away);
        QVERIFY2(awayRow > 0, daily->Dump().c_str());
        QCOMPARE(daily->Cell("A" + std::to_string(awayRow + 1)), home);
        QCOMPARE(daily->Cell("A" + std::to_string(awayRow - 1)), std::string("Team Name"));
    }

    void rankingsPanePrintsEveryLeagueInRatingOrder() {
        CPrintRankingsDlg pane;
        pane.show();
        pane.FillLists();
        QComboBox* list = pane.LeagueList();
        QCOMPARE(list->itemText(0), QString(" <All>"));
        list->setCurrentIndex(0);
        vktest::Screenshot(&pane, "PrintRankingsDlg-real");
        QTest::mouseClick(pane.findChild<QPushButton*>("buttonPrint"), Qt::LeftButton);
        QCOMPARE(m_notices.Count(), size_t(1));
        QVERIFY2(m_notices.LastText().Find("saved as PDF") >= 0, m_notices.LastText().GetString());
        const std::string printed = KeepPrintout("team-rankings");
        QVERIFY2(printed.find("Team Rankings for " + g_strSportName.str()) != std::string::npos, printed.c_str());

        const std::vector<WorkbookSheet> sheets = vktest::ReadWorkbookSheets(Scratch());
        const WorkbookSheet* lists = Sheet(sheets, "Lists");
        QVERIFY(lists);
        QCOMPARE(lists->Cell("E1").rfind("Team Rankings for " + g_strSportName.str() + " as of ", 0), size_t(0));
        // Each league with teams in its pair of columns, blocks of four.
        CQBLeagues leagues(&m_db);
        QVERIFY(leagues.GetTopQBLeaguesByQBSportID(g_lSportID, "", "") > 0);
        CQBTeams teams(&m_db);
        int column = 2, listed = 0;
        for (int l = 0; l < leagues.GetSize(); ++l) {
            const int n = teams.GetQBTeamsByRating(leagues.GetAt(l)->GetID());
            if (n <= 0) continue;
            if (column % 9 == 1) ++column;  // the rank numbers of the next block
            QCOMPARE(lists->Cell(GetCellName(column, 2).str()), leagues.GetAt(l)->GetLeagueName().str());
            double previous = 1e9;
            for (int t = 0; t < n; ++t) {
                QCOMPARE(lists->Cell(GetCellName(column, 3 + t).str()), teams.GetAt(t)->GetTeamName().str());
                const std::string rating = lists->Cell(GetCellName(column + 1, 3 + t).str());
                if (teams.GetAt(t)->GetGames() == 0) {
                    QCOMPARE(rating, std::string("-"));
                } else {
                    QVERIFY2(std::fabs(std::atof(rating.c_str()) - teams.GetAt(t)->GetRatingAverage()) < 0.006,
                             rating.c_str());
                    QVERIFY(std::atof(rating.c_str()) <= previous);
                    previous = std::atof(rating.c_str());
                }
                // The rank "1." reads back as the number it is.
                QCOMPARE(std::atoi(lists->Cell("A" + std::to_string(3 + t)).c_str()), t + 1);
            }
            column += 2;
            ++listed;
        }
        QVERIFY(listed > 0);
        // One PDF file, a page per block of four leagues.
        QCOMPARE(int(Printouts().size()), 1);
        QCOMPARE(int(vktest::PdfPageTexts(Printouts().front()).size()), (listed + 3) / 4);
    }

    // The longest league and team names the database keeps print whole on
    // the rankings page: they wrap at a word in their cells rather than
    // being cut.
    void rankingsPrintTheLongestNamesWhole() {
        CQBLeagues leagues(&m_db);
        QVERIFY(leagues.GetTopQBLeaguesByQBSportID(g_lSportID, "", "") > 0);
        CQBTeams teams(&m_db);
        long league = 0;
        for (int l = 0; l < leagues.GetSize() && !league; ++l)
            if (teams.GetQBTeamsByRating(leagues.GetAt(l)->GetID()) > 0) league = leagues.GetAt(l)->GetID();
        QVERIFY(league > 0);
        const std::string leagueName = LongestName("League", 'x'), teamName = LongestName("Team", 'y');
        Exec("UPDATE [qb_leagues] SET [league_name] = '" + leagueName + "' WHERE [id] = " + std::to_string(league));
        Exec("UPDATE [qb_teams] SET [team_name] = '" + teamName + "' WHERE [id] = " +
             std::to_string(teams.GetAt(0)->GetID()));
        CPrintRankingsDlg pane;
        pane.show();
        pane.FillLists();
        pane.LeagueList()->setCurrentIndex(0);
        QTest::mouseClick(pane.findChild<QPushButton*>("buttonPrint"), Qt::LeftButton);
        const std::string printed = KeepPrintout("team-rankings-longest");
        for (const std::string& whole : {leagueName, teamName})
            QVERIFY2(HoldsEveryWord(printed, whole), (whole + "\n---\n" + printed).c_str());
    }
};

VK_QTEST_REGISTER(CScheduleRankingsReportsTest);

#include "ScheduleRankingsReportsTest.moc"
