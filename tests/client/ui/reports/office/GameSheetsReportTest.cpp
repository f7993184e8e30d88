// The game sheet and score card panes on the tiny campus: both instances
// open as their mode says (screenshots), the creator's controls follow the
// choices, a day without games is refused at the Print button, and Print
// fills one workbook per game in one spreadsheet program (the recording
// stand-in). With the templates built, the real office prints a day's game
// sheets to PDF and the saved workbook shows the teams and the roster with
// the captain marked.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTimeEdit>

#include "uikit/BalloonTip.h"
#include "client/core/reports/GameSheetReport.h"
#include "client/ui/reports/PrintGameSheetsDlg.h"
#include "data/QBExcelControls.h"
#include "data/QBGames.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "uikit/RangeCalendarCtrl.h"
#include "tests/common/RecordingWorkbook.h"
#include "tests/client/ui/reports/office/ReportFixture.h"

using vktest::CRecordingWorkbook;

class CGameSheetsReportTest : public QObject, public vktest::ReportFixture {
    Q_OBJECT

    // The pane's run owns its workbook and ends with the print: the
    // recording is kept here when the run lets it go.
    struct CKeptWorkbook : CRecordingWorkbook {
        CRecordingWorkbook* keep = nullptr;
        ~CKeptWorkbook() override { *keep = *this; }
    };
    CRecordingWorkbook m_kept;
    CRecordingWorkbook* m_book = nullptr;  // set once a run made its workbook

    template <class W>
    static W* Child(QWidget* pane, const char* name) {
        W* w = pane->findChild<W*>(name);
        if (!w) qFatal("no child %s", name);
        return w;
    }
    void UseRecordingWorkbook() {
        m_book = nullptr;
        m_kept = CRecordingWorkbook();
        SetWorkbookFactory([this](const CReportOutput&) {
            auto book = std::make_unique<CKeptWorkbook>();
            book->anyPath = true;
            book->keep = &m_kept;
            m_book = &m_kept;
            return book;
        });
    }
    // The first day with an unplayed game, its sport made current, and
    // that day's games of the sport.
    QDate DayOfUnplayedGames(std::vector<CGameSheetGame>& games) {
        CQBGames table(&m_db);
        table.Select("", "|s|played|e| = 0", "|s|game_time|e|");
        for (int i = 0; i < table.GetSize(); ++i) {
            const CQBGame& g = *table.GetAt(i);
            g_lSportID = g.GetQBSportID(&m_db);
            CQBSports sports(&m_db);
            if (sports.GetQBSportByID(g_lSportID, "sport_name, term_id", "") != 1) continue;
            g_strSportName = sports.GetAt(0)->GetSportName();
            g_lTermID = sports.GetAt(0)->GetTermID();
            const COleDateTime t = g.GetGameTime();
            CGameSheetChoice choice;
            choice.nScope = CGameSheetChoice::CurrentSport;
            choice.firstDate = choice.lastDate = COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
            CString error;
            if (!FindGameSheetGames(choice, g_lSportID, g_strSportName, g_strTermName, games, error)) qFatal("%s", error.GetString());
            return QDate(t.GetYear(), t.GetMonth(), t.GetDay());
        }
        return QDate();
    }
    // A game-sheet control of the current sport on "Sheet.xls".
    void SheetControlOfTheSport(const char* file) {
        CQBExcelControl c;
        c.SetControlName("Test sheet");
        c.SetControlType(0);
        c.SetFileName(file);
        c.SetWorksheetNumber(1);
        c.SetHomeTeamCell("B8");
        c.SetAwayTeamCell("E8");
        c.SetHomeRosterCell("B10");
        c.SetLineSpace(1);
        c.SetRosterSpots(12);
        CQBExcelControls controls(&m_db);
        const long id = controls.Add(&c);
        QVERIFY2(id > 0, controls.GetLastError().GetString());
        CQBSports sports(&m_db);
        QCOMPARE(sports.GetQBSportByID(g_lSportID, "", ""), 1);
        CQBSport sport = *sports.GetAt(0);
        sport.SetGamesheetControlID(id);
        QVERIFY(sports.Update(&sport));
    }

private slots:
    void initTestCase() { StartReports(); }
    void init() { FillReports(); }
    void cleanup() { SetWorkbookFactory(nullptr); }
    void cleanupTestCase() { StopReports(); }

    void bothInstancesOpenAsTheirModeSays() {
        for (bool cards : {false, true}) {
            CPrintGameSheetsDlg pane(cards);
            QCOMPARE(Child<QComboBox>(&pane, "comboHome")->count(), 0);
            pane.FillLists();  // as the form view does once a sport is current
            pane.resize(640, 300);
            pane.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pane));
            QCOMPARE(Child<QRadioButton>(&pane, "radioAllSports")->isChecked(), !cards);
            QCOMPARE(Child<QRadioButton>(&pane, "radioAllSports")->isEnabled(), !cards);
            QCOMPARE(Child<QRadioButton>(&pane, "radioSelectedSport")->isChecked(), cards);
            QCOMPARE(Child<QLabel>(&pane, "labelTitle")->text(), QString(cards ? "Score Cards" : "Game Sheets"));
            QVERIFY(!Child<QComboBox>(&pane, "comboHome")->isEnabled());
            QVERIFY(Child<QComboBox>(&pane, "comboHome")->count() > 1);
            QVERIFY(Child<QComboBox>(&pane, "comboArea")->itemText(0).contains(" :: "));

            // The creator: the end of the time window only for Select Existing.
            Child<QRadioButton>(&pane, "radioCreator")->click();
            QVERIFY(Child<QComboBox>(&pane, "comboHome")->isEnabled());
            QVERIFY(!Child<QTimeEdit>(&pane, "timeStart")->isEnabled());
            Child<QCheckBox>(&pane, "checkTime")->click();
            QVERIFY(Child<QTimeEdit>(&pane, "timeStart")->isEnabled());
            QVERIFY(!Child<QTimeEdit>(&pane, "timeEnd")->isEnabled());
            Child<QRadioButton>(&pane, "radioSelectExisting")->click();
            QVERIFY(Child<QTimeEdit>(&pane, "timeEnd")->isEnabled());
            Child<QComboBox>(&pane, "comboHome")->setCurrentIndex(0);
            QCOMPARE(pane.Choice().lHomeTeamID, Child<QComboBox>(&pane, "comboHome")->itemData(0).toLongLong());
            vktest::Screenshot(&pane, cards ? "QbClient-print-scorecards" : "QbClient-print-gamesheets");

            // Clear: back to the opening choices.
            Child<QPushButton>(&pane, "buttonClear")->click();
            QCOMPARE(Child<QRadioButton>(&pane, cards ? "radioSelectedSport" : "radioAllSports")->isChecked(), true);
            QVERIFY(!Child<QComboBox>(&pane, "comboHome")->isEnabled());
            QCOMPARE(Child<QComboBox>(&pane, "comboHome")->currentText(), QString());
            QCOMPARE(pane.Choice().nScope, cards ? 1 : 0);
        }
    }

    void printFillsOneWorkbookPerGameOrRefusesADayWithout() {
        UseRecordingWorkbook();
        std::vector<CGameSheetGame> games;
        const QDate day = DayOfUnplayedGames(games);
        QVERIFY(day.isValid());
        QVERIFY(!games.empty());
        SheetControlOfTheSport("Sheet.xls");

        CPrintGameSheetsDlg pane(false);
        pane.FillLists();
        pane.show();
        auto* calendar = Child<CRangeCalendarCtrl>(&pane, "calendarDates");
        // A day of the campus's past: every game played.
        QVERIFY(calendar->SetSelectionRange(QDate(2001, 1, 1), QDate(2001, 1, 2)));
        Child<QPushButton>(&pane, "buttonPrint")->click();
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("No games for selected date(s) and criteria."));
        QVERIFY(m_book == nullptr);

        QVERIFY(calendar->SetSelectionRange(day, day));
        Child<QRadioButton>(&pane, "radioSelectedSport")->click();
        Child<QPushButton>(&pane, "buttonPrint")->click();
        QVERIFY(m_book);
        QCOMPARE(m_book->programsStarted, 1);
        QCOMPARE(m_book->quits, 1);
        QCOMPARE(m_book->books.size(), games.size());
        QCOMPARE(m_book->pages.size(), games.size());
        CQBTeams teams(&m_db);
        QCOMPARE(QString::fromStdString(m_book->pages[0].cells["B8"]),
                 ToQ(teams.GetTeamNameByID(games[0].game.GetHomeTeamID())));
        QVERIFY(QString::fromStdString(m_book->books[0].path).endsWith("/GameSheets/Sheet.xls"));
    }

    // The real office: the game sheets of a day of the current sport, one
    // program for them all, each printed as PDF; the saved workbook (the
    // day's last sheet) shows its teams and the home roster with the
    // captain marked.
    void printsTheGameSheetsOfADayInTheOffice() {
        UseOfficeForReports(true);
        ClearPrintouts();
        std::vector<CGameSheetGame> games;
        const QDate day = DayOfUnplayedGames(games);
        QVERIFY(day.isValid());
        QVERIFY(!games.empty());

        CPrintGameSheetsDlg pane(false);
        pane.FillLists();
        pane.show();
        QVERIFY(Child<CRangeCalendarCtrl>(&pane, "calendarDates")->SetSelectionRange(day, day));
        Child<QRadioButton>(&pane, "radioSelectedSport")->click();
        Child<QPushButton>(&pane, "buttonPrint")->click();
        CheckLeftovers();
        // One PDF file for the run, a page a game.
        QCOMPARE(Printouts().size(), size_t(1));
        QCOMPARE(vktest::PdfPageTexts(Printouts().front()).size(), games.size());

        const std::vector<vktest::WorkbookSheet> sheets = vktest::ReadWorkbookSheets(Scratch());
        QVERIFY(!sheets.empty());
        const vktest::WorkbookSheet& sheet = sheets[0];
        const CGameSheetGame& last = games.back();
        CQBTeams teams(&m_db);
        QCOMPARE(QString::fromStdString(sheet.Cell("B3")), ToQ(last.description.sport));
        QCOMPARE(QString::fromStdString(sheet.Cell("B7")), ToQ(last.description.homeTeam));
        QCOMPARE(QString::fromStdString(sheet.Cell("E7")), ToQ(last.description.awayTeam));
        // The captain's line among the home roster's, the member-id tail
        // beside it without the text mark.
        CQBRosters roster(&m_db);
        QVERIFY(roster.GetTeamRoster(last.game.GetHomeTeamID(), "participant_id, captain", false) > 0);
        int captainRow = 0;
        for (int row = 11; row <= 30; ++row)
            if (sheet.Cell("B" + std::to_string(row)).rfind("(C) ", 0) == 0) captainRow = row;
        QVERIFY2(captainRow > 0, sheet.Dump().c_str());
        const std::string id = sheet.Cell("A" + std::to_string(captainRow));
        QVERIFY2(id.size() == 13 && id.rfind(".........", 0) == 0, id.c_str());
        QCOMPARE(sheet.Cell("B31"), std::string());
    }
};

VK_QTEST_REGISTER(CGameSheetsReportTest);

#include "GameSheetsReportTest.moc"
