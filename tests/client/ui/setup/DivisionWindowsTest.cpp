// The division dialog and the loading pause, driven as a coordinator drives
// them on the tiny sample campus (SQLite): a campus division's team renamed,
// recoloured and placed by hand, a refused name greying the other names, a
// new division added and the dialog cleared for the next, a save the
// database refuses told in a message box, the change prompt,
// "Schedule" handing the teams on after the pause, "Re-Calculate" through
// the score window with the league ranked after, and a screenshot of each.
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <string>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "client/ui/setup/DivisionDlg.h"
#include "data/QBDivisions.h"
#include "tests/client/ui/GridTyping.h"
#include "client/ui/scores/LeagueScoresDlg.h"
#include "client/ui/schedules/LoadingScheduleDlg.h"
#include "platform/Notice.h"
#include "uikit/NumericEditCtrl.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/QtWindowTest.h"
#include "tests/common/TestDb.h"
#include "desktop/ui/VkUQtText.h"

namespace {

using vktest::PickInCell;
using vktest::TypeIntoCell;


void CloseBalloon() {
    if (CBalloonTip* b = CBalloonTip::Current()) b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString BalloonTitle() { return CBalloonTip::Current() ? CBalloonTip::Current()->Title() : QString(); }

class DivisionCampus : public vktest::CampusWindowFixture {
public:
    CDatabase& db = m_db;
    CRecordingNoticeSink& notices = m_notices;

    void Open() {
        StartCampus();
        CLoadingScheduleDlg::s_nStepMs = 0;
        CLeagueScoresDlg::s_nPauseMs = 0;
    }
    void Fill() {
        FillCampus();
        g_CurrentRights.SetAddDivision(true);
        g_CurrentRights.SetEditDivision(true);
        g_CurrentRights.SetEditLeagueScore(true);
    }
    void Close() {
        ResetClientState();
        StopCampus();
    }
    long Query(const std::string& sql) { return vktest::QueryLong(db, sql); }
    void Exec(const std::string& sql) { CampusWindowFixture::Exec(sql); }
    QString Text(const std::string& sql) {
        CDynamicRecordset rs(&db);
        if (rs.Open(sql.c_str()) != 0 || rs.IsEOF()) return QString();
        return ToQ(rs.GetField(0)->AsText());
    }
    // A division with played games, its sport made current with jersey
    // colours on.
    long PlayedDivision() {
        const long division = Query(
            "SELECT MIN(t.qb_division_id) FROM qb_games g JOIN qb_teams t ON t.id = g.home_team_id "
            "WHERE g.played = 1 AND g.qb_bracket_id = -1");
        g_lSportID = Query("SELECT l.qb_sport_id FROM qb_divisions d JOIN qb_leagues l ON l.id = d.qb_league_id "
                           "WHERE d.id = " + std::to_string(division));
        Exec("UPDATE qb_sports SET jersey_color = 1 WHERE id = " + std::to_string(g_lSportID));
        return division;
    }
    // The team a row stands for: its key (no column shows it).
    std::string TeamOfRow(const CDataGridCtrl* grid, int row) {
        return std::to_string(grid->RowKey(row));
    }
};

class CDivisionDlgTest : public QObject {
    Q_OBJECT
    DivisionCampus m_campus;

    static void Show(CDivisionDlg& dlg) {
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }
    // The dialog as the explorer opens a division.
    static void OpenDivision(CDivisionDlg& dlg, long division) {
        dlg.m_nMode = VK_MODE_EDIT;
        dlg.m_nDivisionID = division;
        Show(dlg);
    }

private slots:
    void initTestCase() { m_campus.Open(); }
    void init() { m_campus.Fill(); }
    void cleanup() { CloseBalloon(); }
    void cleanupTestCase() { m_campus.Close(); }

    void aCampusDivisionsTeamsAreRenamedRecolouredAndPlaced() {
        const long division = m_campus.PlayedDivision();
        CDivisionDlg dlg;
        OpenDivision(dlg, division);
        const std::string id = std::to_string(division);
        QCOMPARE(dlg.Control<QLineEdit>("editDivisionName")->text(),
                 m_campus.Text("SELECT division_name FROM qb_divisions WHERE id = " + id));
        QVERIFY(dlg.Button("buttonCancel")->isHidden());
        QCOMPARE(dlg.Button("buttonOK")->text(), QString("Close"));
        QCOMPARE(dlg.Button("buttonAddDivision")->text(), QString("Update Division"));
        // Played: the team count is frozen.
        QVERIFY(!dlg.Control<CNumericEditCtrl>("editNumberOfTeams")->isEnabled());
        CDataGridCtrl* grid = dlg.Grid();
        QCOMPARE(long(grid->RowCount()), m_campus.Query("SELECT COUNT(*) FROM qb_teams WHERE qb_division_id = " + id));
        QVERIFY(!grid->IsColumnHidden(1));
        QVERIFY(grid->IsColumnHidden(2));

        // A name and a colour are written at once.
        const std::string team0 = m_campus.TeamOfRow(grid, 0), team1 = m_campus.TeamOfRow(grid, 1);
        QCOMPARE(grid->ColumnCount(), 3);  // name, colour and place: no id shown
        const QString oldName1 = grid->CellText(1, 0);
        QVERIFY(TypeIntoCell(grid, 0, 0, "Thunder Ducks"));
        QCOMPARE(m_campus.Text("SELECT team_name FROM qb_teams WHERE id = " + team0), QString("Thunder Ducks"));
        const QString color = grid->ColumnList(1).value(2);
        QVERIFY(PickInCell(grid, 0, 1, color));
        QCOMPARE(m_campus.Text("SELECT c.color_name FROM qb_teams t JOIN qb_colors c ON c.id = t.qb_color_id "
                               "WHERE t.id = " + team0),
                 color);

        // A name used in the sport is refused: the other names turn grey,
        // entering one of them is refused, and so is "Schedule".
        QVERIFY(TypeIntoCell(grid, 1, 0, "Thunder Ducks"));
        QCOMPARE(BalloonTitle(), QString("Validation Errors."));
        QCOMPARE(CBalloonTip::Current()->Timeout(), 4000);
        QVERIFY(dlg.m_bTeamError);
        QCOMPARE(grid->CellBackColor(0, 0), QColor(0x80, 0x80, 0x80));
        QCOMPARE(grid->CellBackColor(1, 0), QColor(Qt::white));
        vktest::DialogScreenshot(&dlg, "division_team_refused");
        QVERIFY(!grid->EditCell(0, 0));
        QCOMPARE(BalloonTitle(), QString("Team Name already exist."));
        bool opened = false;
        dlg.m_openScheduleWizard = [&](const CScheduleWizardRequest&) { return opened = true; };
        QTest::mouseClick(dlg.Button("buttonSchedule"), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("Team Name Error."));
        QVERIFY(!opened);
        // Back to its old name, the error is mended.
        QVERIFY(TypeIntoCell(grid, 1, 0, oldName1));
        QVERIFY(!dlg.m_bTeamError);
        QCOMPARE(grid->CellBackColor(0, 0), QColor(Qt::white));
        QCOMPARE(m_campus.Text("SELECT team_name FROM qb_teams WHERE id = " + team1), oldName1);

        // Places by hand, written by "Update Division".
        dlg.Control<QCheckBox>("checkManualSort")->click();
        QVERIFY(!grid->IsColumnHidden(2));
        const int rows = grid->RowCount();
        for (int r = 0; r < rows; ++r) QVERIFY(PickInCell(grid, r, 2, QString::number(rows - r)));
        vktest::DialogScreenshot(&dlg, "division_edit");
        CloseBalloon();
        QTest::mouseClick(dlg.Button("buttonAddDivision"), Qt::LeftButton);
        QVERIFY2(!CBalloonTip::Current(), qPrintable(BalloonTitle()));
        QCOMPARE(m_campus.Query("SELECT place FROM qb_teams WHERE id = " + team0), long(rows));
        QCOMPARE(m_campus.Query("SELECT manual_sort FROM qb_divisions WHERE id = " + id), 1L);
        QVERIFY(!dlg.m_bChanged);

        // Two teams on one place are refused at the check box.
        QVERIFY(PickInCell(grid, 1, 2, grid->CellText(0, 2)));
        QTest::mouseClick(dlg.Button("buttonAddDivision"), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("Entry error."));
        QCOMPARE(CBalloonTip::Current()->Text(),
                 QString("Places for manual sorting are incorrect.\r\n  Must have a placing for each team."));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.Control<QCheckBox>("checkManualSort")));

        // Closing with the change unsaved: No closes without writing it.
        m_campus.notices.QueueAnswer(IDNO);
        QTest::mouseClick(dlg.Button("buttonOK"), Qt::LeftButton);
        QCOMPARE(ToQ(m_campus.notices.LastText()),
                 QString("A Change has been made to the division.\nDo you want to save the changes before continuing?"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(m_campus.Query("SELECT place FROM qb_teams WHERE id = " + team1), long(rows - 1));
    }

    // The division's name and its teams' names take no more than their
    // columns hold: typed text beyond it is not taken.
    // The database refuses the save: no fault of the form, told in a
    // message box that stays until it is closed, never as the balloon of
    // validation errors.
    // Update Division with nothing touched stores nothing in another form:
    // blanks after the name stay.
    void anUntouchedUpdateLeavesTheStoredValuesAsTheyWere() {
        const std::string id = std::to_string(m_campus.PlayedDivision());
        const std::string division = "id = " + id;
        m_campus.db.ExecuteSQL(("UPDATE qb_divisions SET division_name = division_name || '  ', manual_sort = 0 "
                                "WHERE " + division).c_str());
        const std::string divisionBefore = vktest::StoredRowBytes(m_campus.db, "qb_divisions", division);
        CDivisionDlg dlg;
        OpenDivision(dlg, std::stol(id));
        QTest::mouseClick(dlg.Button("buttonAddDivision"), Qt::LeftButton);
        QVERIFY(!CBalloonTip::Current() || !CBalloonTip::Current()->isVisible());
        QCOMPARE(vktest::StoredRowBytes(m_campus.db, "qb_divisions", division), divisionBefore);
    }

    void aDatabaseFailureOfTheSaveShowsInAMessageBox() {
        CDivisionDlg dlg;
        OpenDivision(dlg, m_campus.PlayedDivision());
        // A change to save.
        QTest::keyClicks(dlg.Control<QLineEdit>("editDivisionName"), "X");
        m_campus.Exec("CREATE TRIGGER vk_refuse_division BEFORE UPDATE ON qb_divisions "
                      "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        m_campus.notices.Clear();
        QTest::mouseClick(dlg.Button("buttonAddDivision"), Qt::LeftButton);
        m_campus.Exec("DROP TRIGGER vk_refuse_division");
        QVERIFY2(!CBalloonTip::Current(), qPrintable(BalloonTitle()));
        QCOMPARE(m_campus.notices.Count(), size_t(1));
        QVERIFY(!m_campus.notices.Notices()[0].balloon);
        QVERIFY2(ToQ(m_campus.notices.LastText()).contains("refused by test"), qPrintable(ToQ(m_campus.notices.LastText())));
        QVERIFY(dlg.isVisible());
    }

    // Opened from the explorer over a division, or added in the dialog,
    // that another user then renames: the save is refused in the message
    // box and the dialog reads the division again, over which the save
    // stores the name typed, a new one or the one the dialog showed before
    // it read the division again. Deleted by another user: the save says
    // so, the dialog closes and the explorer reads its lists again.
    void aDivisionAnotherUserChangedIsReadAgainAndOneDeletedLeavesTheList_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("retyped");
        QTest::newRow("opened to edit, a new name") << int(VK_MODE_EDIT) << "Mine";
        QTest::newRow("just added, a new name") << int(VK_MODE_NEW) << "Mine";
        QTest::newRow("just added, the name shown before") << int(VK_MODE_NEW) << "Late Night";
    }
    void aDivisionAnotherUserChangedIsReadAgainAndOneDeletedLeavesTheList() {
        QFETCH(int, mode);
        QFETCH(QString, retyped);
        long division = m_campus.PlayedDivision();
        CDialogLaunchers launchers;
        const auto save = [this](CDivisionDlg* dlg, const QString& name) {
            dlg->Control<QLineEdit>("editDivisionName")->setText(name);
            m_campus.notices.Clear();
            QTest::mouseClick(dlg->Button("buttonAddDivision"), Qt::LeftButton);
        };
        // The division the dialog edits: the explorer's, or one it adds.
        const auto open = [&](CDivisionDlg* dlg, const char* name) {
            if (mode == VK_MODE_EDIT) return;
            auto* teams = dlg->Control<CNumericEditCtrl>("editNumberOfTeams");
            teams->clear();
            QTest::keyClicks(teams, "4");
            dlg->Control<QComboBox>("comboLeague")->setCurrentIndex(0);
            save(dlg, name);
            division = dlg->m_nDivisionID;
        };
        const auto where = [&] { return " WHERE id = " + std::to_string(division); };
        vktest::WhenShown<CDivisionDlg>([&](CDivisionDlg* dlg) {
            const auto close = qScopeGuard([dlg] {
                if (dlg->isVisible()) dlg->QDialog::reject();
            });
            open(dlg, "Late Night");
            m_campus.Exec("UPDATE qb_divisions SET division_name = 'Elsewhere'" + where());
            save(dlg, "Mine");
            QVERIFY(dlg->isVisible());
            QCOMPARE(ToQ(m_campus.notices.LastText()), QString(CQBDivisions::kChangedByAnotherUserText));
            QCOMPARE(dlg->Control<QLineEdit>("editDivisionName")->text(), QString("Elsewhere"));
            // A division just added keeps "Add Another".
            QCOMPARE(dlg->Button("buttonCancel")->isVisible(), mode != VK_MODE_EDIT);
            save(dlg, retyped);
            QCOMPARE(m_campus.Text("SELECT division_name FROM qb_divisions" + where()), retyped);
        });
        QVERIFY(launchers.DivisionDialog(mode, division));

        bool stayed = true;
        vktest::WhenShown<CDivisionDlg>([&](CDivisionDlg* dlg) {
            open(dlg, "Later Night");
            m_campus.Exec("DELETE FROM qb_divisions" + where());
            save(dlg, "Mine Again");
            stayed = dlg->isVisible();
            if (stayed) dlg->QDialog::reject();
        });
        QVERIFY(launchers.DivisionDialog(mode, division));
        QVERIFY(!stayed);
        QCOMPARE(ToQ(m_campus.notices.LastText()), QString("The division was deleted by another user."));
    }

    void theNamesTakeNoMoreThanTheirColumnsHold() {
        CDivisionDlg dlg;
        OpenDivision(dlg, m_campus.PlayedDivision());
        const QString longer(101, QChar('n'));
        auto* name = dlg.Control<QLineEdit>("editDivisionName");
        QTest::mouseClick(name, Qt::LeftButton);
        vktest::TypeInto(name, longer);
        QCOMPARE(name->text(), longer.left(100));

        CDataGridCtrl* grid = dlg.Grid();
        QVERIFY(vktest::DoubleClickGridCell(grid, 0, 0));
        auto* cell = vktest::GridEditor<QLineEdit>(grid);
        QVERIFY(cell);
        vktest::TypeInto(cell, longer);
        QCOMPARE(cell->text(), longer.left(100));
    }

    void aNewDivisionIsAddedAndTheDialogClearsForTheNext() {
        m_campus.PlayedDivision();
        CDivisionDlg dlg;
        dlg.m_nMode = VK_MODE_NEW;
        Show(dlg);
        QVERIFY(!dlg.Grid()->isEnabled());
        QCOMPARE(dlg.Button("buttonCancel")->text(), QString("Add Another"));
        for (const char* name : {"buttonCancel", "buttonSchedule", "buttonRecalculate"})
            QVERIFY(!dlg.Button(name)->isEnabled());

        // Refused without a league.
        QTest::keyClicks(dlg.Control<QLineEdit>("editDivisionName"), "Late Night");
        auto* teams = dlg.Control<CNumericEditCtrl>("editNumberOfTeams");
        teams->clear();
        QTest::keyClicks(teams, "6");
        QTest::mouseClick(dlg.Button("buttonAddDivision"), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("Validation Errors."));
        QVERIFY(CBalloonTip::Current()->Text().contains("League can't be blank."));
        QCOMPARE(m_campus.Query("SELECT COUNT(*) FROM qb_divisions WHERE division_name = 'Late Night'"), 0L);

        dlg.Control<QComboBox>("comboLeague")->setCurrentIndex(0);
        CloseBalloon();
        QTest::mouseClick(dlg.Button("buttonAddDivision"), Qt::LeftButton);
        QVERIFY2(!CBalloonTip::Current(), qPrintable(BalloonTitle()));
        QVERIFY(dlg.m_nDivisionID > 0);
        QCOMPARE(m_campus.Query("SELECT COUNT(*) FROM qb_teams WHERE qb_division_id = " +
                                std::to_string(dlg.m_nDivisionID)),
                 6L);
        QVERIFY(dlg.Grid()->isEnabled());
        QCOMPARE(dlg.Grid()->RowCount(), 6);
        QCOMPARE(dlg.Grid()->CellText(5, 0), QString("Late Night Team 6"));
        QCOMPARE(dlg.Button("buttonAddDivision")->text(), QString("Update Division"));
        QVERIFY(dlg.Button("buttonCancel")->isEnabled());
        vktest::DialogScreenshot(&dlg, "division_new");

        // "Add Another" clears the dialog for the next division.
        QTest::mouseClick(dlg.Button("buttonCancel"), Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.Control<QLineEdit>("editDivisionName")->text(), QString());
        QCOMPARE(dlg.Control<QComboBox>("comboLeague")->currentIndex(), -1);
        QCOMPARE(dlg.Grid()->RowCount(), 0);
        QVERIFY(!dlg.Grid()->isEnabled());
        QCOMPARE(dlg.Button("buttonAddDivision")->text(), QString("Add Division"));
        QVERIFY(!dlg.m_bStored);
        QVERIFY(dlg.SavedAny());
    }

    // A league another user deleted after the dialog listed it: the add is
    // the database's refusal, in a message box that stays, not a balloon
    // titled as a validation error, and no division is stored.
    void aLeagueDeletedMeanwhileRefusesTheAddInAMessageBox() {
        m_campus.PlayedDivision();
        m_campus.Exec("INSERT INTO qb_leagues (qb_sport_id, parent_id, league_name) VALUES (" +
                      std::to_string(g_lSportID) + ", 0, 'Gone League')");
        CDivisionDlg dlg;
        dlg.m_nMode = VK_MODE_NEW;
        Show(dlg);
        auto* league = dlg.Control<QComboBox>("comboLeague");
        league->setCurrentIndex(league->findText("Gone League"));
        QVERIFY(league->currentIndex() >= 0);
        QTest::keyClicks(dlg.Control<QLineEdit>("editDivisionName"), "Dawn");
        auto* teams = dlg.Control<CNumericEditCtrl>("editNumberOfTeams");
        teams->clear();
        QTest::keyClicks(teams, "4");
        m_campus.Exec("DELETE FROM qb_leagues WHERE league_name = 'Gone League'");
        m_campus.notices.Clear();
        QTest::mouseClick(dlg.Button("buttonAddDivision"), Qt::LeftButton);
        QVERIFY2(!CBalloonTip::Current() || !CBalloonTip::Current()->isVisible(), qPrintable(BalloonTitle()));
        QCOMPARE(m_campus.notices.Count(), size_t(1));
        QVERIFY(!m_campus.notices.Notices()[0].balloon);
        QVERIFY2(ToQ(m_campus.notices.LastText()).contains("The league was deleted by another user."),
                 qPrintable(ToQ(m_campus.notices.LastText())));
        QVERIFY(dlg.isVisible());
        QCOMPARE(m_campus.Query("SELECT COUNT(*) FROM qb_divisions WHERE division_name = 'Dawn'"), 0L);
    }

    void theProgramsLauncherOpensTheDialog() {
        const long division = m_campus.PlayedDivision();
        CDialogLaunchers launchers;
        vktest::WhenShown<CDivisionDlg>([&](CDivisionDlg* dlg) {
            QCOMPARE(dlg->m_nDivisionID, division);
            QCOMPARE(dlg->m_nMode, int(VK_MODE_EDIT));
            QTest::mouseClick(dlg->Button("buttonOK"), Qt::LeftButton);
        });
        QVERIFY(launchers.DivisionDialog(VK_MODE_EDIT, division));

        // A sport without leagues: the message, and nothing opens.
        g_lSportID = 987654;
        m_campus.notices.Clear();
        QVERIFY(!launchers.DivisionDialog(VK_MODE_NEW, -1));
        QCOMPARE(ToQ(m_campus.notices.LastText()),
                 QString("No leagues exist. You must add leagues before adding divisions."));
    }

    void scheduleHandsTheTeamsOnAfterThePause() {
        const long division = m_campus.PlayedDivision();
        CDivisionDlg dlg;
        OpenDivision(dlg, division);
        CScheduleWizardRequest request;
        dlg.m_openScheduleWizard = [&](const CScheduleWizardRequest& r) {
            request = r;
            return true;
        };
        dlg.m_bScheduled = false;
        QTest::mouseClick(dlg.Button("buttonSchedule"), Qt::LeftButton);
        QCOMPARE(request.divisionID, division);
        QCOMPARE(ToQ(request.divisionName), dlg.Control<QLineEdit>("editDivisionName")->text());
        QCOMPARE(request.numberOfTeams, dlg.Grid()->RowCount());
        QCOMPARE(int(request.teamNames.size()), dlg.Grid()->RowCount());
        QCOMPARE(ToQ(request.teamNames[0]), dlg.Grid()->CellText(0, 0));
        QCOMPARE(ToQ(request.teamIDs[0]), QString::number(dlg.Grid()->RowKey(0)));
        QVERIFY(dlg.m_bScheduled);
    }

    void reCalculateRanksTheLeagueAfterTheScoreWindow() {
        const long division = m_campus.PlayedDivision();
        const std::string league =
            std::to_string(m_campus.Query("SELECT qb_league_id FROM qb_divisions WHERE id = " + std::to_string(division)));
        m_campus.Exec("UPDATE qb_teams SET ranking = 0 WHERE qb_division_id IN (SELECT id FROM qb_divisions WHERE "
                      "qb_league_id = " + league + ")");
        CDivisionDlg dlg;
        OpenDivision(dlg, division);
        bool shown = false;
        vktest::WhenShown<CLeagueScoresDlg>([&](CLeagueScoresDlg* scores) {
            shown = true;
            QVERIFY(scores->m_bFromDivision);
            QCOMPARE(scores->m_nDivisionID, division);
            vktest::DialogScreenshot(scores, "division_recalculate");
            QTest::mouseClick(scores->Button("buttonRecalculate"), Qt::LeftButton);
        });
        QTest::mouseClick(dlg.Button("buttonRecalculate"), Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(ToQ(m_campus.notices.LastText()), QString("Division Re-Calculation complete."));
        QVERIFY(m_campus.Query("SELECT COUNT(*) FROM qb_teams WHERE ranking > 0 AND qb_division_id IN (SELECT id FROM "
                               "qb_divisions WHERE qb_league_id = " + league + ")") > 0);
    }
};

class CLoadingScheduleDlgTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CLoadingScheduleDlg::s_nStepMs = 0; }

    void theBarFillsStepByStepAndTheDialogClosesItself() {
        CLoadingScheduleDlg::s_nStepMs = 0;
        CLoadingScheduleDlg dlg;
        dlg.m_strCaption = "Loading Schedule ...";
        dlg.m_nSteps = 3;
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.windowTitle(), QString("Loading Schedule ..."));
        QCOMPARE(dlg.Progress()->maximum(), 3);
        QCOMPARE(dlg.Progress()->value(), 3);
    }

    void noStepsCloseAtOnceWithAnEmptyBar() {
        for (short steps : {short(0), short(-2)}) {
            CLoadingScheduleDlg dlg;
            dlg.m_nSteps = steps;
            QCOMPARE(dlg.exec(), int(QDialog::Accepted));
            QCOMPARE(dlg.Progress()->maximum(), 0);
            QCOMPARE(dlg.Progress()->value(), 0);
        }
    }

    void escapeDoesNotInterruptTheCount() {
        // Long enough steps to act while it counts.
        CLoadingScheduleDlg::s_nStepMs = 40;
        CLoadingScheduleDlg dlg;
        dlg.m_strCaption = "Reloading Schedule ...";
        dlg.m_nSteps = 2;
        bool stillShown = false;
        vktest::WhenShown<CLoadingScheduleDlg>([&](CLoadingScheduleDlg* shown) {
            QTest::keyClick(shown, Qt::Key_Escape);
            stillShown = shown->isVisible();
            vktest::DialogScreenshot(shown, "loading_schedule");
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(stillShown);
        QCOMPARE(dlg.Progress()->value(), 2);
    }
};

VK_QTEST_REGISTER(CDivisionDlgTest);
VK_QTEST_REGISTER(CLoadingScheduleDlgTest);
}  // namespace

#include "DivisionWindowsTest.moc"
