// The schedule wizard and the custom schedule wizard as a user drives them,
// on the tiny sample campus (SQLite): a new division's schedule laid out
// Instant with a fixed time and with a fixed playing area, and Custom
// through the custom schedule wizard, each saved and read back from the
// games table; a sample division's stored schedule opened and saved back
// unchanged; and a screenshot of each layout.
#include <QtCore/QScopeGuard>
#include <QtGui/QPainter>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTimeEdit>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/ui/schedules/CustomScheduleWizardDlg.h"
#include "uikit/DataGridCtrl.h"
#include "tests/common/GridCellTyping.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "client/core/setup/DivisionLogic.h"
#include "tests/common/FailedReads.h"
#include "data/Facilities.h"
#include "client/ui/schedules/LoadingScheduleDlg.h"
#include "uikit/NumericEditCtrl.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "tests/common/QtTestRegistry.h"
#include "client/core/schedules/ScheduleLayout.h"
#include "client/ui/schedules/ScheduleWizardDlg.h"

using vktest::Screenshot;
using vktest::TypeInto;
using vktest::WhenShown;

class CScheduleWizardWindowsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    long Long(const std::string& sql) { return vktest::QueryLong(m_db, sql); }

    // A new, unscheduled division of the current sport with n teams.
    long NewDivision(int n) {
        const std::string sport = std::to_string(g_lSportID);
        CQBDivision row;
        row.SetQBLeagueID(Long("SELECT MIN(id) FROM qb_leagues WHERE qb_sport_id = " + sport));
        row.SetQBDayOfPlayID(Long("SELECT MIN(d.qb_day_of_play_id) FROM qb_divisions d JOIN qb_leagues l ON "
                                  "l.id = d.qb_league_id WHERE l.qb_sport_id = " + sport));
        row.SetDivisionName(CString::Sprintf("New %d", n));
        row.SetNumberOfTeams(n);
        CQBDivisions divisions(&m_db);
        const long id = divisions.Add(&row);
        if (id <= 0) qWarning("%s", divisions.GetLastError().GetString());
        return id;
    }
    std::vector<CQBGame> StoredGames(long lDivisionID) {
        CQBGames games(&m_db);
        std::vector<CQBGame> rows;
        for (int i = 0, n = games.ListQBGamesOfDivision(lDivisionID); i < n; ++i) rows.push_back(*games.GetAt(i));
        return rows;
    }
    // The stored games as the round robin the template promises: every
    // game set of sets games, no team twice in a set, no pair twice.
    void CheckRoundRobin(const std::vector<CQBGame>& games, int nTeams, int nSets) {
        QCOMPARE(int(games.size()), nSets * (nTeams / 2));
        std::set<std::pair<long, long>> pairs;
        std::set<std::pair<int, long>> playing;
        for (const CQBGame& g : games) {
            QVERIFY(pairs.insert({std::min(g.GetHomeTeamID(), g.GetAwayTeamID()),
                                  std::max(g.GetHomeTeamID(), g.GetAwayTeamID())})
                        .second);
            QVERIFY(playing.insert({g.GetGameSet(), g.GetHomeTeamID()}).second);
            QVERIFY(playing.insert({g.GetGameSet(), g.GetAwayTeamID()}).second);
            QVERIFY(g.GetPlayingAreaID() > 0);
        }
    }
    // Opens the wizard on the division, shown (no balloon of an earlier
    // window left over).
    void Open(CScheduleWizardDlg& dlg, long lDivisionID) {
        if (CBalloonTip* tip = CBalloonTip::Current()) tip->close();
        QVERIFY(dlg.SetDivision(lDivisionID));
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }
    // OK, the wizard closing after its save with no question asked.
    void Save(CScheduleWizardDlg& dlg) {
        QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        QTest::qWait(0);
        if (CBalloonTip* tip = CBalloonTip::Current()) QFAIL(qPrintable(tip->Title() + " " + tip->Text()));
        QTRY_COMPARE(dlg.result(), int(QDialog::Accepted));
        const auto notices = m_notices.Notices();
        QVERIFY2(notices.empty(), notices.empty() ? "" : notices.front().text.GetString());
    }
    // The user's text in a cell of the games grid.
    void TypeCell(CScheduleWizardDlg& dlg, int row, int column, const QString& text) {
        dlg.GamesGrid()->SetCellValue(row, column, text);
        dlg.OnGamesGridCellChanged(row, column);
    }
    static QString Time(const COleDateTime& t) { return ToQ(t.Format("%H:%M")); }
    // A choice of a drop-down cell picked as a user does: a double click on
    // the cell, a click on its list and one on the choice, then Enter.
    // offered gets the list's choices; the window is kept as a screenshot
    // with the list open when a name is given.
    static void PickInCell(CDataGridCtrl* grid, int row, int column, const QString& choice, QStringList& offered,
                           const char* screenshot = nullptr) {
        offered.clear();
        DoubleClickCell(grid, row, column);
        auto* combo = qobject_cast<QComboBox*>(grid->Table()->indexWidget(grid->Table()->currentIndex()));
        QVERIFY2(combo, "no list opens in the cell");
        for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
        QVERIFY(combo->findText(choice) >= 0);
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        if (screenshot) ScreenshotWithPopup(grid->window(), list->window(), screenshot);
        const QModelIndex index = list->model()->index(combo->findText(choice), 0);
        list->scrollTo(index);
        // The list takes no click before a double click's time has passed.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QTRY_VERIFY(!list->isVisible());
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_VERIFY(!grid->IsEditing());
    }
    // A screenshot of the window with an open drop-down list over it.
    static void ScreenshotWithPopup(QWidget* window, QWidget* popup, const char* name) {
        const QImage shot = window->grab().toImage();
        const QImage list = popup->grab().toImage();
        const QPoint at = popup->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint());
        QImage both(std::max(shot.width(), at.x() + list.width()), std::max(shot.height(), at.y() + list.height()),
                    QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(0, 0, shot);
        painter.drawImage(at, list);
        painter.end();
        QVERIFY(both.save(vktest::ScreenshotFolder() + "/" + name + ".png"));
    }
    // Where a user clicks a cell: its centre in the grid's table.
    static QPoint CellCentre(CDataGridCtrl* grid, int row, int column) {
        return grid->Table()->viewport()->mapFrom(grid, grid->CellRect(row, column).center());
    }
    static void ClickCell(CDataGridCtrl* grid, int row, int column) {
        QTest::mouseClick(grid->Table()->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, column));
    }
    // A user's double click on a cell, which opens its editor.
    static void DoubleClickCell(CDataGridCtrl* grid, int row, int column) {
        const QPoint at = CellCentre(grid, row, column);
        QTest::mouseClick(grid->Table()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->Table()->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase() {
        StartCampus();
        CScheduleWizardDlg::s_nSavePauseMs = 0;
        CLoadingScheduleDlg::s_nStepMs = 0;
        QVERIFY(QFile::copy(QString(VK_TEST_BIN_DIR) + "/vksched.ini",
                            QString::fromStdString((m_folder->Path() / "vksched.ini").string())));
    }
    void init() {
        FillCampus();
        CurrentSportOfTheCampus();
    }
    void cleanupTestCase() { StopCampus(); }

    void newScheduleInstantWithFixedTime() {
        const long division = NewDivision(4);
        CScheduleWizardDlg dlg;
        Open(dlg, division);
        QCOMPARE(dlg.GameSetsEdit()->IntValue(), 3L);
        QVERIFY(dlg.InstantButton()->isChecked() && dlg.FixedTimeButton()->isChecked());
        QVERIFY(!dlg.NeitherButton()->isEnabled() && !dlg.CustomWizardButton()->isEnabled());
        QVERIFY(dlg.GamesGrid()->isVisible() && !dlg.MatchUpGrid()->isVisible());
        CDataGridCtrl* grid = dlg.GamesGrid();
        QCOMPARE(grid->RowCount(), 4);
        QCOMPARE(grid->ColumnCount(), 5);
        QCOMPARE(grid->ColumnCaption(4), QString("Game 2"));
        QVERIFY(!grid->IsColumnHidden(CScheduleWizardDlg::kSetTime));
        QVERIFY(grid->IsColumnHidden(CScheduleWizardDlg::kSetArea));
        // The match-up cells and the position row's own cells refuse editing.
        for (auto [row, column] : {std::pair{1, 3}, std::pair{0, 0}, std::pair{0, 1}}) {
            bool cancel = false;
            dlg.OnGamesGridBeforeEdit(row, column, &cancel);
            QVERIFY(cancel);
        }

        const QStringList areas = [&] {
            QStringList list;
            for (int i = 0; i < dlg.DefaultAreaCombo()->count(); ++i) list << dlg.DefaultAreaCombo()->itemText(i);
            return list;
        }();
        QVERIFY(areas.size() >= 2);
        dlg.DefaultTimeEdit()->setTime(QTime(5, 0));
        TypeCell(dlg, 0, CScheduleWizardDlg::kFirstGame, areas[areas.size() - 2]);
        QCOMPARE(grid->CellText(0, CScheduleWizardDlg::kFirstGame + 1), areas.last());
        QCOMPARE(grid->CellText(2, CScheduleWizardDlg::kSetTime), QString("05:00 AM"));
        Screenshot(&dlg, "schedule_wizard_instant_fixed_time");
        Save(dlg);

        const std::vector<CQBGame> games = StoredGames(division);
        CheckRoundRobin(games, 4, 3);
        const long secondLast = dlg.GetSchedule().GetPlayingAreaIDByName(ToC(areas[areas.size() - 2]));
        const long last = dlg.GetSchedule().GetPlayingAreaIDByName(ToC(areas.last()));
        for (const CQBGame& g : games) {
            QCOMPARE(Time(g.GetStartTime()), QString("05:00"));
            QCOMPARE(g.GetPlayingAreaID(), g.GetGameNumber() == 0 ? secondLast : last);
        }
        QCOMPARE(Long("SELECT scheduled FROM qb_divisions WHERE id = " + std::to_string(division)), 1L);
    }

    // The area cells of the games grid open the list of areas: the first
    // position's with a fixed time, a set's with a fixed playing area; the
    // first position's with a fixed playing area is a time, typed in.
    void theGamesGridOffersTheAreasInItsAreaCells() {
        const long division = NewDivision(4);
        CScheduleWizardDlg dlg;
        Open(dlg, division);
        dlg.resize(1000, dlg.height());
        CDataGridCtrl* grid = dlg.GamesGrid();
        QStringList areas;
        for (int i = 0; i < dlg.DefaultAreaCombo()->count(); ++i) areas << dlg.DefaultAreaCombo()->itemText(i);
        QVERIFY(areas.size() >= 3);
        // Fixed Time: the first position, then the positions after it.
        QStringList offered;
        PickInCell(grid, 0, CScheduleWizardDlg::kFirstGame, areas[1], offered, "schedule_wizard_area_list");
        QCOMPARE(offered, areas);
        QCOMPARE(grid->CellText(0, CScheduleWizardDlg::kFirstGame), areas[1]);
        QCOMPARE(grid->CellText(0, CScheduleWizardDlg::kFirstGame + 1), areas[2]);
        for (const CScheduleGame& g : dlg.GetSchedule().Games())
            QCOMPARE(ToQ(g.GetPlayingArea()), areas[1 + g.m_nGameNumber]);

        // Fixed Playing Area: a set's area from the list; the first position
        // takes a typed time.
        QTest::mouseClick(dlg.FixedAreaButton(), Qt::LeftButton);
        PickInCell(grid, 2, CScheduleWizardDlg::kSetArea, areas.last(), offered);
        QCOMPARE(offered, areas);
        QCOMPARE(grid->CellText(2, CScheduleWizardDlg::kSetArea), areas.last());
        for (const CScheduleGame& g : dlg.GetSchedule().Games())
            if (g.m_nGameSet == 1) QCOMPARE(ToQ(g.GetPlayingArea()), areas.last());
        DoubleClickCell(grid, 0, CScheduleWizardDlg::kFirstGame);
        QLineEdit* time = qobject_cast<QLineEdit*>(grid->Table()->indexWidget(grid->Table()->currentIndex()));
        QVERIFY(time);
        QTest::keyClicks(time, "6:30");
        QTest::keyClick(time, Qt::Key_Return);
        QTRY_VERIFY(!grid->IsEditing());
        QCOMPARE(grid->CellText(0, CScheduleWizardDlg::kFirstGame), QString("06:30 PM"));
    }

    // A team picked to play against itself in the match-up grid: OK refuses
    // the schedule, naming the game, and stores nothing.
    void okRefusesATeamPlayingItself() {
        const long division = NewDivision(4);
        CScheduleWizardDlg dlg;
        Open(dlg, division);
        WhenShown<CCustomScheduleWizardDlg>([](CCustomScheduleWizardDlg* custom) { custom->reject(); });
        QTest::mouseClick(dlg.CustomButton(), Qt::LeftButton);
        QTRY_VERIFY(dlg.MatchUpGrid()->isVisible());
        QTest::mouseClick(dlg.EditMatchUpsBox(), Qt::LeftButton);
        CDataGridCtrl* grid = dlg.MatchUpGrid();
        const QString visiting = grid->CellText(0, CScheduleWizardDlg::kVisiting);
        QStringList offered;
        PickInCell(grid, 0, CScheduleWizardDlg::kHome, visiting, offered);
        QCOMPARE(ToQ(dlg.GetSchedule().Find(0, 0)->GetHomeTeam()), visiting);
        QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        CBalloonTip* tip = CBalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->Title(), QString("Validation Errors."));
        QCOMPARE(tip->Text().trimmed(),
                 QString("Game set 1, game 1: \"%1\" cannot play against itself.").arg(visiting));
        tip->close();
        QVERIFY(dlg.isVisible());
        QVERIFY(StoredGames(division).empty());
    }

    // A save the database refuses (a trigger that writes to a table that
    // does not exist) is no validation error: one message box with the
    // database's text, no balloon, the wizard open, nothing written.
    void aDatabaseFailureOfTheSaveShowsInAMessageBox() {
        const long division = NewDivision(4);
        CScheduleWizardDlg dlg;
        Open(dlg, division);
        m_db.ExecuteSQL("CREATE TRIGGER vk_fail_save BEFORE INSERT ON qb_games BEGIN "
                        "INSERT INTO vk_no_such_table VALUES (1); END");
        m_notices.Clear();
        QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        m_db.ExecuteSQL("DROP TRIGGER vk_fail_save");
        if (CBalloonTip* tip = CBalloonTip::Current()) QFAIL(qPrintable(tip->Text()));
        QCOMPARE(int(m_notices.Count()), 1);
        QVERIFY(!m_notices.Notices()[0].balloon);
        QVERIFY2(ToQ(m_notices.LastText()).contains("vk_no_such_table"), qPrintable(ToQ(m_notices.LastText())));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(StoredGames(division).empty());
        QCOMPARE(Long("SELECT scheduled FROM qb_divisions WHERE id = " + std::to_string(division)), 0L);

        // A day of play chosen whose dates cannot be read: after the box of
        // the failed read, the wizard's own message box, no balloon.
        QComboBox* days = dlg.DayOfPlayCombo();
        QVERIFY(days->count() > 0);
        m_db.ExecuteSQL("ALTER TABLE qb_dop_dates RENAME TO vk_dop_dates_away");
        m_notices.Clear();
        days->showPopup();
        QTest::keyClick(days->view(), Qt::Key_Return);
        m_db.ExecuteSQL("ALTER TABLE vk_dop_dates_away RENAME TO qb_dop_dates");
        ExpectFailureBox("qb_dop_dates", 2);
        QVERIFY(m_notices.LastText().Find("Day of Play") == 0);
        QVERIFY(dlg.isVisible());

        // The division deleted by another user: the box says so, and
        // nothing is written.
        m_db.ExecuteSQL(("DELETE FROM qb_divisions WHERE id = " + std::to_string(division)).c_str());
        m_notices.Clear();
        QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        ExpectFailureBox("The division was deleted by another user.");
        QVERIFY(StoredGames(division).empty());
    }

    // Fewer game sets drop the last sets' rows and games; more than the
    // template offers are refused in a balloon and change nothing.
    void gameSetsFollowTheTypedNumber() {
        const long division = NewDivision(4);
        CScheduleWizardDlg dlg;
        Open(dlg, division);
        TypeInto(dlg.GameSetsEdit(), "2");
        dlg.OnKillfocusGameSets();
        QCOMPARE(dlg.GamesGrid()->RowCount(), 3);
        QCOMPARE(dlg.GameSetCombo()->count(), 2);
        QCOMPARE(int(dlg.GetSchedule().Games().size()), 4);
        const int templateSets = dlg.Logic().GetTemplate().GetGameSets();
        TypeInto(dlg.GameSetsEdit(), QString::number(templateSets + 1));
        dlg.OnKillfocusGameSets();
        CBalloonTip* tip = CBalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->Title(), QString("Too many game sets."));
        QCOMPARE(tip->Text(), QString("The number of game sets cannot excede %1.").arg(templateSets));
        tip->close();
        QCOMPARE(dlg.GamesGrid()->RowCount(), 3);
        QCOMPARE(int(dlg.GetSchedule().Games().size()), 4);
        TypeInto(dlg.GameSetsEdit(), "3");
        dlg.OnKillfocusGameSets();
        QCOMPARE(dlg.GamesGrid()->RowCount(), 4);
        QCOMPARE(dlg.GamesGrid()->CellText(3, CScheduleWizardDlg::kFirstGame),
                 ToQ(dlg.GetSchedule().Find(2, 0)->GetMatchUp()));
        dlg.DefaultTimeEdit()->setTime(QTime(5, 0));
        TypeCell(dlg, 0, CScheduleWizardDlg::kFirstGame, dlg.DefaultAreaCombo()->itemText(0));
        Save(dlg);
        CheckRoundRobin(StoredGames(division), 4, 3);
    }

    void newScheduleInstantWithFixedPlayingArea() {
        const long division = NewDivision(4);
        CScheduleWizardDlg dlg;
        Open(dlg, division);
        QTest::mouseClick(dlg.FixedAreaButton(), Qt::LeftButton);
        QVERIFY(dlg.DefaultAreaCombo()->isVisible() && !dlg.DefaultTimeEdit()->isVisible());
        CDataGridCtrl* grid = dlg.GamesGrid();
        QVERIFY(grid->IsColumnHidden(CScheduleWizardDlg::kSetTime));
        QVERIFY(!grid->IsColumnHidden(CScheduleWizardDlg::kSetArea));
        dlg.HoursEdit()->SetIntValue(1);
        dlg.MinutesEdit()->SetIntValue(5);
        dlg.OnGameLengthChanged();

        // A first time without a colon is refused; 5:00 am is handed on a
        // game length apart.
        TypeCell(dlg, 0, CScheduleWizardDlg::kFirstGame, "500 am");
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Invalid Date Format!"));
        CBalloonTip::Current()->close();
        TypeCell(dlg, 0, CScheduleWizardDlg::kFirstGame, "5:00 am");
        QCOMPARE(grid->CellText(0, CScheduleWizardDlg::kFirstGame), QString("05:00 AM"));
        QCOMPARE(grid->CellText(0, CScheduleWizardDlg::kFirstGame + 1), QString("06:05 AM"));
        QComboBox* areas = dlg.DefaultAreaCombo();
        areas->setCurrentIndex(1);
        emit areas->activated(1);
        QCOMPARE(grid->CellText(3, CScheduleWizardDlg::kSetArea), areas->itemText(1));
        Screenshot(&dlg, "schedule_wizard_instant_fixed_area");
        Save(dlg);

        const std::vector<CQBGame> games = StoredGames(division);
        CheckRoundRobin(games, 4, 3);
        const long area = dlg.GetSchedule().GetPlayingAreaIDByName(ToC(areas->itemText(1)));
        for (const CQBGame& g : games) {
            QCOMPARE(g.GetPlayingAreaID(), area);
            QCOMPARE(Time(g.GetStartTime()), g.GetGameNumber() == 0 ? QString("05:00") : QString("06:05"));
        }
    }

    void customScheduleThroughTheCustomWizard() {
        const long division = NewDivision(4);
        // A facility without playing areas is listed without an area table.
        CFacility hall;
        hall.SetFacilityName("AAA Empty Hall");
        hall.SetFacilityAbbreviation("AEH");
        CFacilities facilities(&m_db);
        QVERIFY2(facilities.Add(&hall) > 0, facilities.GetLastError().GetString());
        CScheduleWizardDlg dlg;
        Open(dlg, division);
        bool laidOut = false;
        WhenShown<CCustomScheduleWizardDlg>([&](CCustomScheduleWizardDlg* custom) {
            QCOMPARE(custom->TotalGamesEdit()->IntValue(), 6L);
            QCOMPARE(custom->DatesGrid()->RowCount() >= 3, true);
            QVERIFY(custom->DatesGrid()->IsCellTicked(2, 0));
            QVERIFY(!custom->DatesGrid()->IsCellTicked(3, 0));
            auto closeOnFailure = qScopeGuard([&] {
                if (!laidOut) custom->reject();
            });
            QVERIFY(!custom->UpButton()->isEnabled() && !custom->DownButton()->isEnabled());
            // Too few slots: OK is refused.
            QTest::mouseClick(custom->OKButton(), Qt::LeftButton);
            QVERIFY(custom->isVisible());
            QCOMPARE(CBalloonTip::Current()->Title(), QString("Not enough slots scheduled."));
            CBalloonTip::Current()->close();

            // The dates by their tick and date, the date's id the row's key only.
            QCOMPARE(custom->DatesGrid()->ColumnCount(), 2);
            QVERIFY(custom->DatesGrid()->RowKey(2) > 0);
            // Too few dates ticked: a balloon, and no times or areas to tick.
            custom->DatesGrid()->ClickCell(2, 0);
            QCOMPARE(CBalloonTip::Current()->Title(), QString("Not enough dates selected."));
            CBalloonTip::Current()->close();
            QVERIFY(!custom->TimesGrid()->isEnabled() && !custom->AreasGrid()->isEnabled());
            custom->DatesGrid()->ClickCell(2, 0);
            QVERIFY(custom->TimesGrid()->isEnabled() && custom->AreasGrid()->isEnabled());

            custom->StartTimeEdit()->setTime(QTime(5, 0));
            TypeInto(custom->TimeSlotsEdit(), "2");
            QCOMPARE(custom->TimesGrid()->RowCount(), 2);
            QCOMPARE(custom->TimesGrid()->CellText(1, CCustomScheduleWizardDlg::kTime),
                     ToQ(CScheduleLayout::TimeText(COleDateTime(1999, 1, 1, 5, 0, 0) +
                                                   COleDateTimeSpan(0, int(custom->HoursEdit()->IntValue()),
                                                                    int(custom->MinutesEdit()->IntValue()), 0))));
            // The time row clicked is the one the move buttons act on (a
            // click ticks the row, a second click on it unticks it again).
            for (const int row : {1, 0}) {
                const bool ticked = custom->TimesGrid()->IsCellTicked(row, CCustomScheduleWizardDlg::kTick);
                QVERIFY(vktest::ClickGridCell(custom->TimesGrid(), row, CCustomScheduleWizardDlg::kTime));
                QCOMPARE(custom->UpButton()->isEnabled(), row == 1);
                QCOMPARE(custom->DownButton()->isEnabled(), row == 0);
                QVERIFY(vktest::ClickGridCell(custom->TimesGrid(), row, CCustomScheduleWizardDlg::kTime));
                QCOMPARE(custom->TimesGrid()->IsCellTicked(row, CCustomScheduleWizardDlg::kTick), ticked);
            }
            QCOMPARE(custom->AreasGrid()->CellText(0, 1), QString("AAA Empty Hall"));
            QVERIFY(!custom->AreasGrid()->ChildLevel(0));
            ClickCell(custom->AreasGrid()->ChildLevel(1), 0, 0);
            // The area ticked is the schedule's area of the row's key.
            const qint64 ticked = custom->AreasGrid()->ChildLevel(1)->RowKey(0);
            CString named;
            for (const CScheduleArea& area : dlg.GetSchedule().GetPlayingAreas())
                if (area.id == ticked) named = area.text;
            QVERIFY(!named.IsEmpty());
            QCOMPARE(custom->TickedSlots().areas, std::vector<CString>{named});
            QVERIFY(custom->GoodLabel()->isVisible());
            QCOMPARE(custom->GoodLabel()->text(), QString("Good"));
            Screenshot(custom, "custom_schedule_wizard");
            QTest::mouseClick(custom->OKButton(), Qt::LeftButton);
            laidOut = true;
        });
        QTest::mouseClick(dlg.CustomButton(), Qt::LeftButton);
        QVERIFY(laidOut);
        QVERIFY(dlg.MatchUpGrid()->isVisible() && !dlg.GamesGrid()->isVisible());
        QVERIFY(dlg.NeitherButton()->isEnabled());
        QCOMPARE(dlg.MatchUpGrid()->RowCount(), 2);
        QCOMPARE(dlg.MatchUpGrid()->CellText(1, CScheduleWizardDlg::kTime).isEmpty(), false);
        QVERIFY(!dlg.FirstButton()->isEnabled() && dlg.NextButton()->isEnabled());
        QTest::mouseClick(dlg.LastButton(), Qt::LeftButton);
        QCOMPARE(dlg.ShownGameSet(), 2);
        QVERIFY(dlg.FirstButton()->isEnabled() && !dlg.NextButton()->isEnabled());
        bool cancel = false;
        dlg.OnMatchUpGridBeforeEdit(0, CScheduleWizardDlg::kHome, &cancel);
        QVERIFY(cancel);
        QTest::mouseClick(dlg.EditMatchUpsBox(), Qt::LeftButton);
        cancel = false;
        dlg.OnMatchUpGridBeforeEdit(0, CScheduleWizardDlg::kHome, &cancel);
        QVERIFY(!cancel);
        Screenshot(&dlg, "schedule_wizard_custom");
        Save(dlg);

        const std::vector<CQBGame> games = StoredGames(division);
        CheckRoundRobin(games, 4, 3);
        std::set<std::string> used;
        for (const CQBGame& g : games)
            QVERIFY(used.insert(g.GetGameTime().Format("%Y-%m-%d ").str() + g.GetStartTime().Format("%H:%M").str() +
                                 std::to_string(g.GetPlayingAreaID()))
                        .second);
        QCOMPARE(Long("SELECT schedule_type FROM qb_divisions WHERE id = " + std::to_string(division)), 1L);
    }

    // The custom wizard opens with its one time slot, unticked, at the start
    // time, and keeps its width whatever the user does in it (the "Good"
    // label taking the number's place, and giving it back).
    void theCustomWizardOpensWithOneTimeSlotAndKeepsItsWidth() {
        const long division = NewDivision(4);
        CScheduleWizardDlg dlg;
        Open(dlg, division);
        bool looked = false;
        WhenShown<CCustomScheduleWizardDlg>([&](CCustomScheduleWizardDlg* custom) {
            auto close = qScopeGuard([&] { custom->reject(); });
            QTest::qWait(20);
            CDataGridCtrl* times = custom->TimesGrid();
            QCOMPARE(custom->TimeSlotsEdit()->IntValue(), 1L);
            QCOMPARE(times->RowCount(), 1);
            QCOMPARE(times->CellText(0, CCustomScheduleWizardDlg::kTime), QString("12:00 PM"));
            QVERIFY(!times->IsCellTicked(0, CCustomScheduleWizardDlg::kTick));
            QCOMPARE(times->SelectedRow(), 0);
            Screenshot(custom, "custom_schedule_wizard_opened");
            const int width = custom->width();
            QStringList widths;
            auto look = [&](const char* after) {
                QTest::qWait(0);
                if (custom->width() != width) widths << QString("%1 after %2").arg(custom->width()).arg(after);
            };
            ClickCell(times, 0, CCustomScheduleWizardDlg::kTick);
            QVERIFY(times->IsCellTicked(0, CCustomScheduleWizardDlg::kTick));
            look("a ticked slot");
            TypeInto(custom->MinutesEdit(), "30");
            look("another game length");
            TypeInto(custom->TimeSlotsEdit(), "3");
            QCOMPARE(times->RowCount(), 3);
            look("three slots");
            CDataGridCtrl* areas = custom->AreasGrid()->ChildLevel(0);
            QVERIFY(areas);
            ClickCell(areas, 0, 0);
            QVERIFY(custom->GoodLabel()->isVisible());
            look("\"Good\"");
            ClickCell(areas, 0, 0);
            QVERIFY(!custom->GoodLabel()->isVisible());
            look("the number again");
            QVERIFY2(widths.isEmpty(), qPrintable(QString("%1 wide at first, ").arg(width) + widths.join(", ")));
            looked = true;
        });
        QTest::mouseClick(dlg.CustomButton(), Qt::LeftButton);
        QVERIFY(looked);
    }

    // The custom wizard's lists read where the database cannot be reached,
    // and where their table is gone: each list that cannot be read is told
    // with the database's own text.
    void theCustomWizardTellsOfListsThatCannotBeRead() {
        struct Restore {
            CScheduleWizardWindowsTest* test;
            ~Restore() { vktest::ResetDatabase(test->m_db, test->m_engine.kind); }
        } restore{this};
        CSchedule schedule;
        CString error;
        QVERIFY2(schedule.LoadPlayingAreas(error), error.GetString());
        const long dayOfPlay = Long("SELECT MIN(id) FROM qb_day_of_plays WHERE qb_sport_id = " +
                                    std::to_string(g_lSportID));
        auto open = [&] {
            m_notices.Clear();
            CCustomScheduleWizardDlg custom(schedule);
            custom.m_nDayOfPlayID = dayOfPlay;
            custom.m_nNumberOfTeams = 4;
            custom.m_nHours = 1;
            custom.m_nGameSets = 3;
            custom.m_nGameSetsPerDate = 1;
            custom.m_nTotalGames = 6;
            custom.OnInitDialog();
        };
        const std::pair<const char*, CString> lists[] = {
            {"qb_day_of_plays", "days of play"}, {"qb_dop_dates", "dates of the day of play"},
            {"facilities", "facilities"}};

        const std::string unreachable = vktest::UnreachableDataSource::Text();
        {
            vktest::UnreachableDataSource nowhere;
            open();
        }
        auto reported = [&](const CString& list, const std::string& text) {
            return vktest::ReportedWith(m_notices, "The " + list + " could not be read: ", text);
        };
        for (const auto& [table, list] : lists) QVERIFY2(reported(list, unreachable), table);

        for (const auto& [table, list] : lists) {
            Exec(std::string("DROP TABLE ") + table);
            const std::string gone =
                vktest::DatabaseText([&] { m_db.ExecuteSQL((std::string("SELECT * FROM ") + table).c_str()); });
            open();
            QVERIFY2(reported(list, gone), qPrintable(ToQ(m_notices.LastText())));
        }
    }

    // The launcher opens the wizard on the stored division: its teams by
    // number, its stored games; Cancel saves nothing.
    void theLauncherOpensTheDivisionsWizard() {
        const long division = Long("SELECT MIN(d.id) FROM qb_divisions d JOIN qb_leagues l ON l.id = d.qb_league_id "
                                   "WHERE d.scheduled = 1 AND l.qb_sport_id = " + std::to_string(g_lSportID));
        const long teams = Count("qb_teams", "qb_division_id = " + std::to_string(division));
        bool shown = false;
        WhenShown<CScheduleWizardDlg>([&](CScheduleWizardDlg* dlg) {
            shown = true;
            QCOMPARE(long(dlg->GetSchedule().GetNumberOfTeams()), teams);
            QCOMPARE(dlg->GetSchedule().Games().size(), StoredGames(division).size());
            dlg->reject();
        });
        // What the division dialog's "Schedule" hands over.
        CScheduleWizardDlg stored;
        QVERIFY(stored.SetDivision(division));
        CScheduleWizardRequest request;
        request.divisionID = division;
        request.divisionName = stored.m_strDivisionName;
        request.scheduled = stored.m_bScheduled;
        request.numberOfTeams = stored.m_nNumberOfTeams;
        request.teamNames = stored.m_astrTeamNames;
        request.teamIDs = stored.m_astrTeamIDs;
        CDialogLaunchers launchers;
        QVERIFY(!launchers.ScheduleWizard(request));
        QVERIFY(shown);
    }

    void storedScheduleSavesBackTheSameGames() {
        const long division = Long("SELECT MIN(d.id) FROM qb_divisions d JOIN qb_leagues l ON l.id = d.qb_league_id "
                                   "WHERE d.scheduled = 1 AND l.qb_sport_id = " + std::to_string(g_lSportID));
        QVERIFY(division > 0);
        auto text = [&] {
            QStringList rows;
            for (const CQBGame& g : StoredGames(division))
                rows << QString("%1 %2 %3 %4 %5 %6 %7")
                            .arg(g.GetID())
                            .arg(g.GetGameSet())
                            .arg(g.GetGameNumber())
                            .arg(g.GetHomeTeamID())
                            .arg(g.GetAwayTeamID())
                            .arg(ToQ(g.GetGameTime().Format("%Y-%m-%d ") + g.GetStartTime().Format("%H:%M")))
                            .arg(g.GetPlayingAreaID());
            return rows;
        };
        const QStringList before = text();
        QVERIFY(!before.isEmpty());
        CScheduleWizardDlg dlg;
        Open(dlg, division);
        QVERIFY(dlg.FixedAreaButton()->isChecked());
        Screenshot(&dlg, "schedule_wizard_stored");
        Save(dlg);
        QCOMPARE(text(), before);
    }
};

VK_QTEST_REGISTER(CScheduleWizardWindowsTest);

#include "ScheduleWizardWindowsTest.moc"
