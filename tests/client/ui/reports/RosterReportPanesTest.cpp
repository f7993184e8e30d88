// The rosters and statistical leaders panes and the roster dialog's "Print
// Roster" on the tiny campus, printing into the recording stand-in of the
// spreadsheet program: the lists narrowing level by level with their
// refusals, what "OK" prints, the statistics grid (grey cells not edited,
// the choices stored, "Cancel" dropping them), with screenshots.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <filesystem>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/reports/PrintRostersDlg.h"
#include "client/ui/reports/PrintStatisticsDlg.h"
#include "data/QBStatistics.h"
#include "tests/common/RecordingWorkbook.h"
#include "desktop/ui/ReportPane.h"
#include "tests/client/ui/reports/ReportPaneFixture.h"
#include "desktop/core/ReportRun.h"
#include "client/ui/scores/RosterDlg.h"

namespace {

using vktest::CRecordingWorkbook;
using vktest::Screenshot;

// Drives the rosters pane, the statistics pane and the roster dialog with mouse clicks on a campus
// refilled before each test, then checks balloon titles, stored rows and the cells a run recorded.
// The factory set in initTestCase hands a run a CKeptWorkbook, whose destructor copies the
// recording into m_kept; the tests read it through m_book once the click has returned. A null
// m_book therefore means that no run has asked for a workbook since init. The ids looked up in
// init build on one another: sport, then league, then division.
class CRosterReportPanesTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT
    std::filesystem::path m_dataHome;
    // What the last run's workbook recorded, kept when the run ends.
    CRecordingWorkbook m_kept;
    // Points at m_kept once the factory has been called, not at the workbook the run owns, since
    // that one is destroyed when the run ends.
    CRecordingWorkbook* m_book = nullptr;
    long m_lLeague = -1, m_lDivision = -1;

    long Long(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    // Gives -1 when no entry carries the id; setCurrentIndex(-1) would then clear the choice
    // instead of making one.
    static int IndexOf(QComboBox* combo, long id) { return combo->findData(QVariant::fromValue<qlonglong>(id)); }
    // No balloon gives an empty string, so a missing refusal fails the comparison with its
    // expected title rather than dereferencing null.
    static QString BalloonTitle() { return CBalloonTip::Current() ? CBalloonTip::Current()->Title() : QString(); }

private slots:
    void initTestCase() {
        StartCampus();
        m_dataHome = vktest::StartReportDataHome("vk-panedata");
        CReportPane::SetOpenPreviewsInViewer(false);
        // The lambda holds this, so the factory must be taken out before the test object goes;
        // EndReportDataHome does that in cleanupTestCase.
        SetWorkbookFactory([this](const CReportOutput&) {
            auto book = std::make_unique<vktest::CKeptWorkbook>(m_kept);
            book->anyPath = true;
            // Set as the run starts, although m_kept still holds the previous recording until the
            // run destroys its workbook. Read the cells after the run has ended.
            m_book = &m_kept;
            return book;
        });
    }
    void init() {
        FillCampus();
        // A sport that keeps statistics is needed both for the statistics grid and for the
        // roster's statistics columns. The term is then read from the same sport's row.
        g_lSportID = Long("SELECT MIN(id) FROM qb_sports WHERE statistics = 1");
        g_lTermID = Long("SELECT term_id FROM qb_sports WHERE id = " + std::to_string(g_lSportID));
        // Set by hand, not read from the database; the heading of the leaders page is expected to
        // begin with this text.
        g_strSportName = "Flag Football";
        m_lLeague = Long("SELECT MIN(id) FROM qb_leagues WHERE parent_id = 0 AND qb_sport_id = " +
                         std::to_string(g_lSportID));
        m_lDivision = Long("SELECT MIN(id) FROM qb_divisions WHERE qb_league_id = " + std::to_string(m_lLeague));
        // Forgets the run of the previous test, without which the checks for a null m_book would
        // fail after a test that printed.
        m_book = nullptr;
    }
    void cleanup() {
        // A balloon left open would still be the current one in the next test and could pass for
        // its refusal.
        if (CBalloonTip* balloon = CBalloonTip::Current()) balloon->close();
    }
    void cleanupTestCase() {
        vktest::EndReportDataHome(m_dataHome);
        StopCampus();
    }

    // Clicks "OK" after each level is chosen, so each balloon has to name the first choice still
    // missing: league, then division, then team.
    void rostersPaneNarrowsAndPrints() {
        CPrintRostersDlg pane;
        QCOMPARE(pane.LeagueCombo()->count(), 0);
        pane.FillLists();  // as the form view does once a sport is current
        pane.show();
        QVERIFY(!pane.DivisionCombo()->isEnabled());
        QVERIFY(!pane.TeamCombo()->isEnabled());
        QCOMPARE(pane.LeagueCombo()->itemText(0), QString(" <All>"));

        // Nothing chosen.
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("No league selected."));
        // The refusal comes before the factory is asked for a workbook.
        QVERIFY(m_book == nullptr);

        // A league: its divisions; a division: its teams.
        pane.LeagueCombo()->setCurrentIndex(IndexOf(pane.LeagueCombo(), m_lLeague));
        QVERIFY(pane.DivisionCombo()->isEnabled());
        QCOMPARE(pane.DivisionCombo()->itemText(0), QString(" <All>"));
        // The list is filled but nothing is preselected, not even " <All>", which is why the next
        // "OK" is still refused.
        QCOMPARE(pane.DivisionCombo()->currentIndex(), -1);
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("No division selected."));
        pane.DivisionCombo()->setCurrentIndex(IndexOf(pane.DivisionCombo(), m_lDivision));
        QVERIFY(pane.TeamCombo()->isEnabled());
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("No team selected."));

        // " <All>" teams: every team of the division, one program.
        pane.TeamCombo()->setCurrentIndex(0);
        // This box brings the "Games" heading expected in C2 below; the roster dialog's printout
        // has that cell empty.
        pane.ShowStatsCheck()->setChecked(true);
        Screenshot(&pane, "QbClient-print-rosters");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QVERIFY(m_book != nullptr);
        // One page is expected for each team, so the count comes from the database rather than
        // from a fixed number.
        QCOMPARE(long(m_book->pages.size()),
                 Long("SELECT COUNT(*) FROM qb_teams WHERE qb_division_id = " + std::to_string(m_lDivision)));
        QCOMPARE(m_book->programsStarted, 1);
        QCOMPARE(QString::fromStdString(m_book->Cell(6, "C2")), QString("Games"));
        QCOMPARE(m_notices.Count(), size_t(0));

        // "Cancel" clears the choices; the lists keep their entries.
        const int leagues = pane.LeagueCombo()->count();
        QTest::mouseClick(pane.CancelButton(), Qt::LeftButton);
        QCOMPARE(pane.LeagueCombo()->currentIndex(), -1);
        QCOMPARE(pane.LeagueCombo()->count(), leagues);
        QVERIFY(!pane.DivisionCombo()->isEnabled());
        QVERIFY(!pane.TeamCombo()->isEnabled());

        // A league without scheduled divisions.
        Exec("UPDATE qb_divisions SET scheduled = 0 WHERE qb_league_id IN (SELECT id FROM qb_leagues WHERE "
             "qb_sport_id = " + std::to_string(g_lSportID) + ")");
        // The divisions were unscheduled while the pane was open, so this refusal shows that the
        // pane looks at them when a league is chosen, not just in FillLists. "Cancel" had to clear
        // the league first: setCurrentIndex signals a change only when the index differs.
        pane.LeagueCombo()->setCurrentIndex(IndexOf(pane.LeagueCombo(), m_lLeague));
        QCOMPARE(BalloonTitle(), QString("No divisions exist for selected league."));
        QVERIFY(!pane.DivisionCombo()->isEnabled());
    }

    void rosterDialogPrintsItsTeam() {
        const long team = Long("SELECT MIN(id) FROM qb_teams WHERE qb_division_id = " + std::to_string(m_lDivision));
        CRosterDlg dlg;
        // The team goes in through the members before OnInitDialog, which is called by hand
        // because the dialog is shown without a modal loop.
        dlg.m_nTeamID = team;
        dlg.m_strTeam = "Tigers";
        dlg.OnInitDialog();
        dlg.show();
        QPushButton* print = dlg.Button("buttonPrintRoster");
        QVERIFY(print->isEnabled());
        Screenshot(&dlg, "QbClient-roster-print");
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY(m_book != nullptr);
        QCOMPARE(m_book->pages.size(), size_t(1));
        // Without statistics, whatever the sport keeps.
        QCOMPARE(QString::fromStdString(m_book->Cell(6, "C2")), QString());
        QVERIFY(QString::fromStdString(m_book->Cell(6, "A1")).contains(" Roster as of "));
        QCOMPARE(QString::fromStdString(m_book->pages[0].to).left(1), QString("K"));
    }

    void statisticsPaneStoresChoicesAndPrints() {
        CPrintStatisticsDlg pane;
        pane.FillLists();
        pane.show();
        CDataGridCtrl* grid = pane.Grid();
        QVERIFY(pane.PrintCheck()->isChecked());
        const long count = Long("SELECT COUNT(*) FROM qb_statistics WHERE qb_sport_id = " + std::to_string(g_lSportID));
        // The grid has a row for each statistic of the current sport.
        QCOMPARE(long(grid->RowCount()), count);
        QCOMPARE(grid->CellText(0, CPrintStatisticsDlg::kStat), QString("Points"));
        // The names and a formula's "Other" are not edited.
        QVERIFY(!grid->EditCell(0, CPrintStatisticsDlg::kStat));
        // The last row is expected to be a formula; its "Total" in the next check confirms that
        // the right row was picked.
        const int formula = grid->RowCount() - 1;
        QCOMPARE(grid->CellText(formula, CPrintStatisticsDlg::kOther), QString("Total"));
        QVERIFY(!grid->EditCell(formula, CPrintStatisticsDlg::kOther));
        QVERIFY(grid->EditCell(0, CPrintStatisticsDlg::kOther));
        // Closes the editor that the successful EditCell opened, before the screenshot and the
        // changes to the same row.
        grid->FinishEdit();
        Screenshot(&pane, "QbClient-print-statistics");

        // Unsaved choices go with "Cancel".
        grid->SetCellTicked(0, CPrintStatisticsDlg::kShow, false);
        pane.PrintCheck()->setChecked(false);
        // Two unsaved changes are pending here, a tick in the grid and the "Print" box, and both
        // must return to their former state.
        QTest::mouseClick(pane.CancelButton(), Qt::LeftButton);
        QVERIFY(grid->IsCellTicked(0, CPrintStatisticsDlg::kShow));
        QVERIFY(pane.PrintCheck()->isChecked());

        // "OK" without "Print" only stores.
        grid->SetCellValue(0, CPrintStatisticsDlg::kSort, "ASC");
        grid->SetCellValue(0, CPrintStatisticsDlg::kOther, "Total");
        pane.PrintCheck()->setChecked(false);
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QVERIFY(m_book == nullptr);
        // A table of its own reads the rows back from the database, so the values checked are the
        // stored ones and not those still in the grid.
        CQBStatistics table(&m_db);
        QVERIFY(table.GetQBStatisticsByQBSportID(g_lSportID, "", "", "") > 0);
        QCOMPARE(ToQ(table.GetAt(0)->GetSort()), QString("ASC"));
        QCOMPARE(ToQ(table.GetAt(0)->GetOther()), QString("Total"));

        // With "Print": the leaders, one program.
        pane.PrintCheck()->setChecked(true);
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QVERIFY(m_book != nullptr);
        QCOMPARE(m_book->pages.size(), size_t(1));
        // The fixed part of the heading is 40 characters long, 13 for "Flag Football" and 27 for
        // the rest up to the blank after "of"; what follows is left out of the comparison.
        QCOMPARE(QString::fromStdString(m_book->Cell(6, "A1")).left(40),
                 QString("Flag Football Statistical Leaders as of "));
        // The name of the statistic in grid row 0, "Points", with " Leaders" added.
        QCOMPARE(QString::fromStdString(m_book->Cell(6, "A3")), QString("Points Leaders"));
        QCOMPARE(m_notices.Count(), size_t(0));
    }
};

}  // namespace

VK_QTEST_REGISTER(CRosterReportPanesTest);
#include "RosterReportPanesTest.moc"
