// The division report in the real office suite: the pane on the tiny campus
// prints a division to PDF, and the scratch workbook read back holds the
// division's standings in their order with their counters and its games
// with their scores; a screenshot of the pane, and the PDF kept beside the
// screenshots to be looked at.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client/ui/reports/PrintDivisionsDlg.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/client/ui/reports/office/ReportFixture.h"

namespace {

using vktest::Q;
std::string At(int c, int r) { return GetCellName(c, r).str(); }

void Choose(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

}  // namespace

class CDivisionReportOfficeTest : public QObject, protected vktest::ReportFixture {
    Q_OBJECT

private slots:
    void initTestCase() { StartReports(); }
    void init() { FillReports(); }
    void cleanup() { CheckLeftovers(); }
    void cleanupTestCase() { StopReports(); }

    // The pane with the first division of the league that has a sub-league
    // chosen; the division's id.
    static long ChooseADivision(CPrintDivisionsDlg& pane) {
        pane.FillLists();  // as the form view does once a sport is current
        pane.show();
        QTest::mouseClick(pane.findChild<QRadioButton*>("radioSpecificDivision"), Qt::LeftButton);
        auto* leagues = pane.findChild<QComboBox*>("comboDivisionLeague");
        QStringList names;
        for (int i = 0; i < leagues->count(); ++i) names << leagues->itemText(i);
        // The league with a sub-league: its divisions and the sub-league's.
        Choose(leagues, names.filter(" :: ").front().section(" :: ", 0, 0));
        auto* divisions = pane.findChild<QComboBox*>("comboDivision");
        if (divisions->count() == 0) return -1;
        Choose(divisions, divisions->itemText(0));
        return long(divisions->currentData().toLongLong());
    }

    // Where no viewer opens the preview's PDF file, a message names it.
    void previewWithoutAViewerNamesItsFile() {
        CPrintDivisionsDlg pane;
        QVERIFY(ChooseADivision(pane) > 0);
        std::vector<std::string> tried;
        CReportPane::SetPreviewOpener([&](const CString& strPdf) {
            tried.push_back(strPdf.str());
            return false;
        });
        CReportPane::SetOpenPreviewsInViewer(true);
        QTest::mouseClick(pane.findChild<QPushButton*>("buttonPrintPreview"), Qt::LeftButton);
        CReportPane::SetOpenPreviewsInViewer(false);
        CReportPane::SetPreviewOpener(nullptr);
        QCOMPARE(int(tried.size()), 1);
        QVERIFY(std::filesystem::is_regular_file(tried.front()));
        QVERIFY2(m_notices.LastText().Find(tried.front().c_str()) >= 0, m_notices.LastText().GetString());
        ClearPrintouts();
    }

    // The longest names the database keeps and the widest heading print
    // whole: they wrap at a word in their cells rather than being cut.
    void longNamesAndHeadingsPrintWhole() {
        CPrintDivisionsDlg pane;
        const long divisionID = ChooseADivision(pane);
        QVERIFY(divisionID > 0);
        CQBTeams teams(&m_db);
        QVERIFY(teams.GetQBTeamsByQBDivisionID(divisionID, "", "", "") > 0);
        const std::string division = LongestName("Division", 'x'), team = LongestName("Team", 'y');
        Exec("UPDATE [qb_divisions] SET [division_name] = '" + division + "' WHERE [id] = " +
             std::to_string(divisionID));
        Exec("UPDATE [qb_teams] SET [team_name] = '" + team + "' WHERE [id] = " +
             std::to_string(teams.GetAt(0)->GetID()));
        pane.FillLists();
        QVERIFY(ChooseADivision(pane) == divisionID);
        QTest::mouseClick(pane.findChild<QPushButton*>("buttonPrint"), Qt::LeftButton);
        const std::vector<std::string> pdfs = Printouts();
        QCOMPARE(pdfs.size(), size_t(1));
        std::string text = PdfText(pdfs.front());
        for (const std::string& whole : {division, team, std::string("Rating Score")})
            QVERIFY2(HoldsEveryWord(text, whole), (whole + "\n---\n" + text).c_str());
        ClearPrintouts();
    }

    void panePrintsADivisionToPdf() {
        CPrintDivisionsDlg pane;
        const long divisionID = ChooseADivision(pane);
        QVERIFY(divisionID > 0);
        vktest::Screenshot(&pane, "PrintDivisionsDlg_campus");
        QTest::mouseClick(pane.findChild<QPushButton*>("buttonPrint"), Qt::LeftButton);

        // Printed as PDF, and the user told where.
        const std::vector<std::string> pdfs = Printouts();
        QVERIFY(!pdfs.empty());
        QVERIFY2(m_notices.LastText().Find("PDF") >= 0, m_notices.LastText().GetString());
        std::error_code ec;
        std::filesystem::create_directories(VK_SCREENSHOT_DIR, ec);
        std::filesystem::copy_file(pdfs.front(), std::filesystem::path(VK_SCREENSHOT_DIR) / "DivisionReport.pdf",
                                   std::filesystem::copy_options::overwrite_existing, ec);

        CQBDivisions table(&m_db);
        QCOMPARE(table.GetQBDivisionByID(divisionID, "", ""), 1);
        const CQBDivision division = *table.GetAt(0);
        const std::vector<vktest::WorkbookSheet> sheets = vktest::ReadWorkbookSheets(Scratch());
        QVERIFY(!sheets.empty());
        const vktest::WorkbookSheet& sheet = sheets.front();
        QCOMPARE(Q(sheet.Cell("H1")), Q(division.GetDivisionName()));
        QCOMPARE(Q(sheet.Cell("A6")), QString("Team Name"));

        // The standings in the sport's order (its "Points" heading, the
        // league points, the most first), with their counters.
        CQBTeams teams(&m_db);
        QVERIFY(teams.GetQBTeamsByQBDivisionID(divisionID, "", "", "") > 0);
        std::vector<CQBTeam> rows;
        std::map<long, CQBTeam> byID;
        for (int i = 0; i < teams.GetSize(); ++i) {
            rows.push_back(*teams.GetAt(i));
            byID[teams.GetAt(i)->GetID()] = *teams.GetAt(i);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const CQBTeam& a, const CQBTeam& b) {
            if (a.GetPoints() != b.GetPoints()) return a.GetPoints() > b.GetPoints();
            if (a.GetRanking() != b.GetRanking()) return a.GetRanking() < b.GetRanking();
            return a.GetTeamNumber() < b.GetTeamNumber();
        });
        for (size_t k = 0; k < rows.size(); ++k) {
            const CQBTeam& t = rows[k];
            const int r = 7 + int(k);
            QCOMPARE(Q(sheet.Cell(At(1, r))), Q(t.GetTeamName()));
            QVERIFY(t.GetGames() > 0);
            QCOMPARE(Q(sheet.Cell(At(4, r))), QString::number(t.GetGames()));
            QCOMPARE(Q(sheet.Cell(At(5, r))), QString::number(t.GetWins()));
            QCOMPARE(Q(sheet.Cell(At(6, r))), QString::number(t.GetLosses()));
            QCOMPARE(Q(sheet.Cell(At(7, r))), QString::number(t.GetTies()));
            QCOMPARE(Q(sheet.Cell(At(8, r))), QString::number(t.GetPoints()));
        }

        // The games, a row each by game set (a blank row between sets), with
        // their teams and scores; a piece of the sheet after the first
        // starts with the schedule's column headings (in place of a blank
        // row that would stand there).
        CQBGames games(&m_db);
        QVERIFY(games.ListScheduledQBGamesOfDivision(divisionID, CQBGames::ScheduleListOrder::GameSetFirst) > 0);
        int r = sheet.FindRow("Away");
        QCOMPARE(r, 9 + int(rows.size()) + 1);
        int scored = 0;
        for (int i = 0; i < games.GetSize(); ++i) {
            const CQBGame& g = *games.GetAt(i);
            if (i > 0 && g.GetGameSet() != games.GetAt(i - 1)->GetGameSet() && sheet.Cell(At(11, r + 1)) != "Away")
                ++r;
            ++r;
            if (sheet.Cell(At(11, r)) == "Away") {
                QCOMPARE((r - 1) % CDivisionReport::kPieceRows, 0);
                QCOMPARE(Q(sheet.Cell(At(6, r))), QString("Home"));
                ++r;
            }
            QCOMPARE(Q(sheet.Cell(At(6, r))), Q(byID.at(g.GetHomeTeamID()).GetTeamName()));
            QCOMPARE(Q(sheet.Cell(At(11, r))), Q(byID.at(g.GetAwayTeamID()).GetTeamName()));
            QVERIFY(g.GetPlayed());
            if (g.GetResult().Find("Rain Out") >= 0 || g.GetResult().Find("Both Win") >= 0) continue;
            QCOMPARE(Q(sheet.Cell(At(9, r))), QString::number(g.GetHomeScore()));
            QCOMPARE(Q(sheet.Cell(At(14, r))), QString::number(g.GetAwayScore()));
            ++scored;
        }
        QVERIFY(scored > 0);
        QVERIFY2(sheet.Cell(At(1, r + 1)).empty(), sheet.Dump().c_str());
        // One PDF file for the run, a page for each piece of 52 rows,
        // numbered in order; the closing message names the file.
        QCOMPARE(pdfs.size(), size_t(1));
        const std::vector<std::string> pages = vktest::PdfPageTexts(pdfs.front());
        QCOMPARE(pages.size(), CDivisionReport::PieceRows(r + 1).size());
        QVERIFY2(vktest::PagesNumberedInOrder(pages), PdfText(pdfs.front()).c_str());
        // A continuation page names its division again.
        QVERIFY(pages.size() > 1);
        for (const std::string& page : pages)
            QVERIFY2(page.find(division.GetDivisionName().str()) != std::string::npos, page.c_str());
        // And the schedule's column headings.
        for (size_t p = 1; p < pages.size(); ++p)
            for (const char* heading : {"Date", "Day", "Time", "Area", "Home", "Away", "Scr."})
                QVERIFY2(pages[p].find(heading) != std::string::npos, (heading + ("\n---\n" + pages[p])).c_str());
        QVERIFY2(m_notices.LastText().Find(pdfs.front().c_str()) >= 0, m_notices.LastText().GetString());
    }
};

VK_QTEST_REGISTER(CDivisionReportOfficeTest);

#include "DivisionReportOfficeTest.moc"
