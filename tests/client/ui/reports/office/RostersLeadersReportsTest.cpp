// The rosters and statistical leaders reports in the office suite on the
// tiny campus, every printout as PDF: the saved workbook read back holds a
// team's roster with its players' statistics, and the leaders in order on
// pages of their own; the roster dialog prints its team the same way.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "uikit/DataGridCtrl.h"
#include "client/core/reports/LeadersReport.h"
#include "data/Participants.h"
#include "client/ui/reports/PrintRostersDlg.h"
#include "client/ui/reports/PrintStatisticsDlg.h"
#include "data/QBRosters.h"
#include "data/QBTeams.h"
#include "tests/client/ui/reports/office/ReportFixture.h"
#include "data/SportStatistics.h"

namespace {

// The pages of a PDF file (its page objects).
int PdfPages(const std::string& path) {
    // A file that can't be opened leaves the stream empty, so the count is 0 and the caller's page
    // comparison fails instead of throwing.
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pages = 0;
    // Each hit moves the search on by 5, the length of "/Type". The scan sees only page objects
    // written in plain text; any packed into compressed streams would go uncounted.
    for (size_t at = data.find("/Type"); at != std::string::npos; at = data.find("/Type", at + 5)) {
        // PDF allows both "/Type/Page" and "/Type /Page", so blanks and line ends between the key
        // and its value are skipped. v stops at data.size() at the latest, which compare still
        // accepts as a start.
        size_t v = at + 5;
        while (v < data.size() && (data[v] == ' ' || data[v] == '\n' || data[v] == '\r')) ++v;
        // The page tree's own nodes are "/Type /Pages" and also begin with "/Page", so they are
        // ruled out. A file with one tree node and two pages gives 2.
        if (data.compare(v, 5, "/Page") == 0 && data.compare(v, 6, "/Pages") != 0) ++pages;
    }
    return pages;
}

// Each test prints through the roster or statistics pane, then checks two results of the same run:
// the cells of the saved workbook and, from the PDF, the number of files and mostly also pages or
// text.
class CRostersLeadersReportsTest : public QObject, public vktest::ReportFixture {
    Q_OBJECT

    long Long(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    // The sheet of the saved workbook the reports fill.
    vktest::WorkbookSheet SavedSheet() {
        // Index 5 is the sixth sheet, the last of the report workbook. With fewer sheets an empty
        // one is returned instead of reading past the vector. The result is a copy, since the
        // vector ends with this call.
        const std::vector<vktest::WorkbookSheet> sheets = vktest::ReadWorkbookSheets(Scratch());
        if (sheets.size() < 6) return {};
        return sheets[5];
    }

private slots:
    void initTestCase() { StartReports(); }
    // Runs before every test. The tests expect exactly one printout, so those of an earlier test
    // must be gone first. If the template check fails, Qt Test skips the test function itself.
    void init() {
        FillReports();
        ClearPrintouts();
        QVERIFY2(std::filesystem::exists(m_folder->Path() / "QBReports.xls"), "the report templates are not built");
    }
    void cleanup() { CheckLeftovers(); }
    void cleanupTestCase() { StopReports(); }

    void rosterOfATeamWithStatistics() {
        // League, division and team are each the lowest id under the one before, so the three
        // belong together and can be chosen in turn in the pane's lists.
        const long league = Long("SELECT MIN(id) FROM qb_leagues WHERE parent_id = 0 AND qb_sport_id = " +
                                 std::to_string(g_lSportID));
        const long division = Long("SELECT MIN(id) FROM qb_divisions WHERE qb_league_id = " + std::to_string(league));
        const long team = Long("SELECT MIN(id) FROM qb_teams WHERE qb_division_id = " + std::to_string(division));
        // A player with a fractional statistic.
        CQBRosters rosters(&m_db);
        // The roster is read before printing and kept, because the loop at the end expects the
        // sheet to list the players in this same order.
        QVERIFY(rosters.GetTeamRoster(team, "", false) > 0);
        const long player = rosters.GetAt(0)->GetParticipantID();
        CParticipants participants(&m_db);
        QVERIFY(participants.GetParticipantByID(player, "", "") > 0);
        const CString name = participants.GetAt(0)->GetFullName();
        // The player's own rows go first, so that the two added below are all that the sheet can
        // total for this sport.
        Exec("DELETE FROM " + StatisticsTableName(g_lSportID).str() + " WHERE participant_id = " +
             std::to_string(player));
        CSportStatistics statistics(StatisticsTableName(g_lSportID), &m_db);
        // Two rows under different game ids: points 2.5 + 1.0 = 3.5 and assists 1 + 1 = 2,
        // together 5.5. These are the figures expected in columns C, D and G further down, and the
        // halves would show up any rounding to whole numbers.
        for (double points : {2.5, 1.0}) {
            CSportStatistic row;
            row.SetQBTeamID(team);
            row.SetParticipantID(player);
            row.SetQBGameID(points > 2 ? 700001 : 700002);
            row.SetQBSportID(g_lSportID);
            row.SetValue("points", points);
            row.SetValue("assists", 1);
            QVERIFY2(statistics.Add(&row), statistics.GetLastError().GetString());
        }

        CPrintRostersDlg pane;
        pane.FillLists();  // as the form view does once a sport is current
        pane.show();
        // findData gives -1 for an id the list doesn't hold, and setting that index clears the
        // choice. The ids are wrapped as qlonglong because a plain long is ambiguous among
        // QVariant's constructors.
        pane.LeagueCombo()->setCurrentIndex(pane.LeagueCombo()->findData(QVariant::fromValue<qlonglong>(league)));
        pane.DivisionCombo()->setCurrentIndex(pane.DivisionCombo()->findData(QVariant::fromValue<qlonglong>(division)));
        pane.TeamCombo()->setCurrentIndex(pane.TeamCombo()->findData(QVariant::fromValue<qlonglong>(team)));
        pane.ShowStatsCheck()->setChecked(true);
        vktest::Screenshot(&pane, "QbClient-print-rosters-office");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        // No notice at all is accepted as well as one; a single notice has to be the one about the
        // PDF, so an error message fails here with its text.
        QVERIFY2(m_notices.Count() <= 1, ToQ(m_notices.LastText()).toUtf8());
        if (m_notices.Count() == 1) QVERIFY2(m_notices.LastText().Find("PDF") >= 0, m_notices.LastText().GetString());

        const vktest::WorkbookSheet sheet = SavedSheet();
        const std::string teamName = CQBTeams(&m_db).GetTeamNameByID(team).str();
        // rfind with position 0 can match only at the start, so this is a prefix test; the date
        // that follows isn't compared.
        QVERIFY2(sheet.Cell("A1").rfind(teamName + " Roster as of ", 0) == 0, sheet.Dump().c_str());
        QCOMPARE(QString::fromStdString(sheet.Cell("C2")), QString("Games"));
        QCOMPARE(QString::fromStdString(sheet.Cell("D2")), QString("Points"));
        // Row 1 holds the title and row 2 the headings, so a player can't stand above row 3.
        const int row = sheet.FindRow(name.str());
        QVERIFY2(row >= 3, sheet.Dump().c_str());
        const std::string r = std::to_string(row);
        QCOMPARE(QString::fromStdString(sheet.Cell("C" + r)), QString("2"));
        QCOMPARE(QString::fromStdString(sheet.Cell("D" + r)), QString("3.5"));
        // Numbers come back as stored: [Points]+[Assists].
        QCOMPARE(QString::fromStdString(sheet.Cell("G" + r)), QString("5.5"));
        // Every player of the roster.
        for (int i = 0; i < rosters.GetSize(); ++i) {
            // Entry i belongs in row 3 + i, so the third player (i = 2) is expected in B5. The
            // lookup reuses the participants object, which is why the first player's name was
            // copied earlier.
            QVERIFY(participants.GetParticipantByID(rosters.GetAt(i)->GetParticipantID(), "", "") > 0);
            QCOMPARE(sheet.Cell("B" + std::to_string(3 + i)), participants.GetAt(0)->GetFullName().str());
        }
        QCOMPARE(int(Printouts().size()), 1);
        QCOMPARE(PdfPages(Printouts().front()), 1);
        // The page printed is the roster's sheet.
        QVERIFY(PdfText(Printouts().front()).find(teamName + " Roster as of ") != std::string::npos);
    }

    // The longest team and player names the database keeps print whole on
    // the roster: a player's name wraps at a word rather than shrinking
    // past reading or being cut.
    void rosterPrintsTheLongestNamesWhole() {
        // The join leaves out teams without a roster entry, since a player is needed to carry the
        // long name.
        const long team = Long("SELECT MIN(t.id) FROM qb_teams t JOIN qb_rosters r ON r.qb_team_id = t.id");
        QVERIFY(team > 0);
        CQBRosters rosters(&m_db);
        QVERIFY(rosters.GetTeamRoster(team, "", false) > 0);
        const std::string teamName = LongestName("Team", 'y');
        // The names are changed before the pane is built and its lists filled, so that both the
        // lists and the printout read the long ones.
        Exec("UPDATE [qb_teams] SET [team_name] = '" + teamName + "' WHERE [id] = " + std::to_string(team));
        Exec("UPDATE [participants] SET [first_name] = '" + LongestName("First", 'f') + "', [last_name] = '" +
             LongestName("Last", 'l') + "' WHERE [id] = " + std::to_string(rosters.GetAt(0)->GetParticipantID()));
        // The full name is read back through the data class, so the expected text is put together
        // as that class does it and not by this test.
        CParticipants participants(&m_db);
        QVERIFY(participants.GetParticipantByID(rosters.GetAt(0)->GetParticipantID(), "", "") > 0);
        const std::string player = participants.GetAt(0)->GetFullName().str();
        // Guards the test itself: with a short name nothing would have to wrap, and the checks
        // below would prove little.
        QVERIFY(player.size() >= 200);

        CPrintRostersDlg pane;
        pane.FillLists();
        pane.show();
        // Here the path runs upwards, from the team to its division and league, because the team
        // was picked by its roster.
        const long division = Long("SELECT qb_division_id FROM qb_teams WHERE id = " + std::to_string(team));
        const long league = Long("SELECT qb_league_id FROM qb_divisions WHERE id = " + std::to_string(division));
        pane.LeagueCombo()->setCurrentIndex(pane.LeagueCombo()->findData(QVariant::fromValue<qlonglong>(league)));
        pane.DivisionCombo()->setCurrentIndex(pane.DivisionCombo()->findData(QVariant::fromValue<qlonglong>(division)));
        pane.TeamCombo()->setCurrentIndex(pane.TeamCombo()->findData(QVariant::fromValue<qlonglong>(team)));
        // Makes sure the team really got selected; otherwise a different roster could be printed
        // and the name checks would mislead.
        QCOMPARE(pane.TeamCombo()->currentData().toLongLong(), qlonglong(team));
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QCOMPARE(int(Printouts().size()), 1);
        std::error_code ec;
        // The copy is only for looking at. With the error_code overload a failed copy neither
        // throws nor fails the test.
        std::filesystem::copy_file(Printouts().front(), vktest::ScreenshotFolder().toStdString() + "/roster-longest.pdf",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        const std::string printed = PdfText(Printouts().front());
        for (const std::string& whole : {teamName, player})
            QVERIFY2(HoldsWhole(printed, whole), (whole + "\n---\n" + printed).c_str());
        // At a size to read (the roster's names print at 10 points).
        const double height = vktest::PdfWordHeight(Printouts().front(), "Last0");
        // The limit lies below the normal 10, so some shrinking passes, but a name squeezed to a
        // height of 4 would fail.
        QVERIFY2(height >= 6, std::to_string(height).c_str());
    }

    // Prints with the pane's initial choices, then works out the first statistic's leaders again
    // through CLeadersReport and compares them with the first block line by line.
    void leadersInOrderOnTheirPages() {
        CPrintStatisticsDlg pane;
        pane.FillLists();
        pane.show();
        vktest::Screenshot(&pane, "QbClient-print-statistics-office");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QVERIFY2(m_notices.Count() <= 1, ToQ(m_notices.LastText()).toUtf8());

        const vktest::WorkbookSheet sheet = SavedSheet();
        QVERIFY2(sheet.Cell("A1").rfind(g_strSportName.str() + " Statistical Leaders as of ", 0) == 0,
                 sheet.Dump().c_str());
        QCOMPARE(QString::fromStdString(sheet.Cell("D2")), QString("Page 1"));
        QCOMPARE(QString::fromStdString(sheet.Cell("A3")), QString("Points Leaders"));
        // The leaders as the report computes them, the most points first.
        CLeadersReport report(g_lSportID, g_strSportName);
        CString error;
        QVERIFY2(report.Load(error), error.GetString());
        CQBStatistics statistics(&m_db);
        QVERIFY(statistics.GetQBStatisticsByQBSportID(g_lSportID, "", "", "") > 0);
        const std::vector<CLeaderLine> leaders = report.Leaders(*statistics.GetAt(0), false);
        QCOMPARE(int(leaders.size()), 10);
        // Starts above any expected value so that the first leader passes the order check.
        double previous = 1e9;
        for (int i = 0; i < 10; ++i) {
            // The first block's leaders fill rows 5 to 14: i = 0 is row 5 and i = 9 is row 14.
            const std::string r = std::to_string(5 + i);
            QCOMPARE(sheet.Cell("A" + r), leaders[size_t(i)].name.str());
            // The tolerance leaves room for a cell rounded to two decimals: 2.333 shown as 2.33 is
            // off by about 0.003.
            QVERIFY2(std::fabs(std::atof(sheet.Cell("D" + r).c_str()) - leaders[size_t(i)].value) < 0.005,
                     sheet.Dump().c_str());
            // Equal values are allowed, as leaders may tie.
            QVERIFY(leaders[size_t(i)].value <= previous);
            previous = leaders[size_t(i)].value;
        }
        // Six blocks: the fifth starts page 2, on a page of its own.
        const int second = sheet.FindRow("Page 2");
        QVERIFY2(second > 0, sheet.Dump().c_str());
        QCOMPARE(int(Printouts().size()), 1);
        QCOMPARE(PdfPages(Printouts().front()), 2);
        const std::string text = PdfText(Printouts().front());
        QVERIFY2(text.find("Page 2") != std::string::npos && text.find("Points Leaders") != std::string::npos,
                 text.c_str());
    }

    void rosterDialogPrintsItsTeam() {
        // Goes through division and league to stay within the current sport. Unlike the first test
        // it doesn't ask for a top league, so the team may belong to a sub-league.
        const long team = Long("SELECT MIN(t.id) FROM qb_teams t JOIN qb_divisions d ON t.qb_division_id = d.id JOIN "
                               "qb_leagues l ON d.qb_league_id = l.id WHERE l.qb_sport_id = " +
                               std::to_string(g_lSportID));
        CPrintRostersDlg::PrintRosters(false, g_lSportID, 0, 0, team);
        const vktest::WorkbookSheet sheet = SavedSheet();
        QVERIFY2(sheet.Cell("A1").rfind(CQBTeams(&m_db).GetTeamNameByID(team).str() + " Roster as of ", 0) == 0,
                 sheet.Dump().c_str());
        // C2 reads "Games" when the statistics box is ticked; this call has to leave it empty.
        QCOMPARE(QString::fromStdString(sheet.Cell("C2")), QString());
        QCOMPARE(int(Printouts().size()), 1);
    }
};

}  // namespace

// The .moc include has to follow the class: Q_OBJECT is used in a .cpp here, and the generated
// code needs the full definition in the same translation unit.
VK_QTEST_REGISTER(CRostersLeadersReportsTest);
#include "RostersLeadersReportsTest.moc"
