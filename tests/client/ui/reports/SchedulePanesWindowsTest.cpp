// The daily schedule and team rankings panes driven as a user drives them on
// the tiny sample campus, their printouts going to the recording stand-in
// of the spreadsheet program: the Daily request and the wait for the
// generator's answer (a stand-in generator in the program folder), the time
// limit, a generator that cannot start, the refusals; and a screenshot of
// each pane.
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/core/shell/ClientState.h"
#include "util/DailySection.h"
#include "client/ui/reports/PrintRankingsDlg.h"
#include "client/ui/reports/PrintScheduleDlg.h"
#include "data/QBGames.h"
#include "uikit/RangeCalendarCtrl.h"
#include "tests/common/RecordingWorkbook.h"
#include "tests/client/ui/reports/ReportPaneFixture.h"
#include "desktop/core/ReportRun.h"

namespace fs = std::filesystem;
using vktest::CRecordingWorkbook;

// Runs the schedule and rankings panes against a shell script that plays the generator and a
// workbook that records what is printed. "Create" leaves a request in vkqbclnt.ini and starts the
// script, which notes its arguments and may turn the request's Finished line to Yes; the pane
// waits for that answer before it goes on to print, or gives up after s_nWaitMs. The recording
// reaches m_kept when the run ends, and m_book stays null until a run asks for a workbook. The
// program folder is shared by the tests, so each schedule test first installs or removes the
// script it needs.
class CSchedulePanesWindowsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    fs::path m_dataHome;
    // The workbook of the last run, once the run ended (null before one).
    CRecordingWorkbook m_kept;
    // Set by the factory to the address of m_kept, which stays the same while its content is
    // replaced.
    CRecordingWorkbook* m_book = nullptr;
    QDate m_day;  // a day with unplayed games of the current sport

    fs::path Folder() const { return m_folder->Path(); }
    std::string FileText(const fs::path& path) const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A stand-in generator: notes its arguments and, unless told to stay
    // silent, answers the Daily request after a moment.
    void InstallGenerator(bool bAnswers) {
        const fs::path script = Folder() / "VkQbWeb";
        // The script writes each file under a temporary name and moves it into place, so a reader
        // finds the old text or the whole new one. The sed pattern matches a full line:
        // Finished=DEFAULT becomes Finished=Yes, and other lines stay as they are. The stream is a
        // temporary, closed at the end of this statement, so the script is complete before it can
        // be started.
        std::ofstream(script) << "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$@\" > \"$d/args.tmp\" && mv \"$d/args.tmp\" "
                                 "\"$d/args\"\n"
                              << (bAnswers ? "sleep 0.3\nsed 's/^Finished=DEFAULT$/Finished=Yes/' \"$d/vkqbclnt.ini\" "
                                             "> \"$d/ini.tmp\" && mv \"$d/ini.tmp\" \"$d/vkqbclnt.ini\"\n"
                                           : "");
        // A file made by ofstream has no execute permission, and without it the script could not
        // be started.
        fs::permissions(script, fs::perms::owner_all);
        // Drops what an earlier test's script noted, so Arguments() can tell only of a start in
        // this test.
        fs::remove(Folder() / "args");
    }
    // Gives the first line of the noted arguments, joined by blanks, or an empty string when the
    // script has not run.
    std::string Arguments() const {
        std::string line;
        std::getline(std::ifstream(Folder() / "args"), line);
        return line;
    }

private slots:
    void initTestCase() {
        StartCampus();
        m_dataHome = vktest::StartReportDataHome("vk-userdata");
        CReportPane::SetOpenPreviewsInViewer(false);
        // The lambda holds this; EndReportDataHome puts the real factory back before the test
        // object goes.
        SetWorkbookFactory([this](const CReportOutput&) {
            m_book = &m_kept;
            return std::make_unique<vktest::CKeptWorkbook>(m_kept);
        });
    }
    void init() {
        FillCampus();
        m_book = nullptr;
        // Empties the recording in place, so that pages of an earlier test cannot be taken for
        // this one's.
        m_kept = CRecordingWorkbook();
        std::ofstream(Folder() / "QBReports.xls") << "template";
        // The last sport belongs to the term being played.
        g_lSportID = vktest::QueryLong(m_db, "SELECT MAX(id) FROM qb_sports");
        g_strSportName = "Current Sport";
        CQBGames games(&m_db);
        // The wide range takes in the sport's games whatever dates the sample campus has. A failed
        // check leaves init here, before GetAt(0) would be asked of an empty list.
        QVERIFY(games.GetScheduleQBGamesBetweenDates(g_lSportID, COleDateTime(1990, 1, 1, 0, 0, 0),
                                                     COleDateTime(2100, 1, 1, 0, 0, 0), "", true) > 0);
        const COleDateTime t = games.GetAt(0)->GetGameTime();
        m_day = QDate(t.GetYear(), t.GetMonth(), t.GetDay());
        // The limit is static and shared by the panes, so the value of 600 set by one test has to
        // be undone for the next.
        CPrintScheduleDlg::s_nWaitMs = 30000;
    }
    void cleanupTestCase() {
        vktest::EndReportDataHome(m_dataHome);
        StopCampus();
    }

    void theRequestIsAnsweredThenThePagePrints() {
        InstallGenerator(true);
        CPrintScheduleDlg pane;
        pane.show();
        // Listens from before the click, so that a signal sent early is counted too.
        QSignalSpy written(&pane, &CReportPane::previewWritten);
        // Both ends count: m_day and the two days after it, which the request must carry as its
        // start and end.
        QVERIFY(pane.Calendar()->SetSelectionRange(m_day, m_day.addDays(2)));
        pane.PrintBox()->setChecked(true);
        QTest::mouseClick(pane.CreateButton(), Qt::LeftButton);
        // The window goes on while the generator works.
        QVERIFY(pane.IsWaiting());
        // The script sleeps 0.3 seconds before it answers, so the click has returned while the
        // request is still open. The disabled button keeps a second request from being made
        // meanwhile.
        QVERIFY(!pane.CreateButton()->isEnabled());
        vktest::Screenshot(&pane, "PrintScheduleDlg");
        // Keeps the event loop turning for up to 10 seconds, well under the pane's own limit of
        // 30, so a lost answer fails here first.
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 10000);
        QVERIFY(!pane.IsWaiting());
        QVERIFY(pane.CreateButton()->isEnabled());
        QCOMPARE(QString::fromStdString(Arguments()), QString("Quorbell Daily"));
        const CDailySection daily;
        // Sport and dates can still be read after the answer, because the script changes nothing
        // but the Finished line.
        QCOMPARE(daily.GetSportID(), CString::Sprintf("%ld", g_lSportID));
        // Month and day go without leading zeros and the year with two digits: 5 March 2004 would
        // be 3/5/04.
        QCOMPARE(daily.GetStart(), COleDateTime(m_day.year(), m_day.month(), m_day.day(), 0, 0, 0).Format("%#m/%#d/%y"));
        const QDate last = m_day.addDays(2);
        QCOMPARE(daily.GetEnd(), COleDateTime(last.year(), last.month(), last.day(), 0, 0, 0).Format("%#m/%#d/%y"));
        QCOMPARE(daily.GetFinished(), CString("Yes"));
        // Printed after the answer, on sheet 3.
        QVERIFY(m_book);
        QVERIFY(!m_book->pages.empty());
        QCOMPARE(m_book->pages.front().sheet, 3);
        QCOMPARE(QString::fromStdString(m_book->Cell(3, "G1")), QString("Current Sport"));
        QCOMPARE(m_book->quits, 1);
        QCOMPARE(m_notices.Count(), size_t(0));
    }

    void anOldAnswerEndsNoWaitAndSilenceEndsInAMessage() {
        InstallGenerator(false);
        // An answer left over from an earlier request, there before the click. The silent script
        // adds none of its own.
        std::ofstream(Folder() / "vkqbclnt.ini") << "[Daily]\nFinished=Yes\n";
        CPrintScheduleDlg::s_nWaitMs = 600;
        CPrintScheduleDlg pane;
        QSignalSpy written(&pane, &CReportPane::previewWritten);
        QVERIFY(pane.Calendar()->SetSelectionRange(m_day, m_day));
        QTest::mouseClick(pane.CreateButton(), Qt::LeftButton);
        // Half of the 600 ms limit. Had the pane taken the old Yes for its answer, the wait would
        // be over by now.
        QTest::qWait(300);
        QVERIFY(pane.IsWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(!pane.IsWaiting(), 5000);
        QCOMPARE(written.count(), 0);
        // The script did start, so the message below comes from its silence and not from a failed
        // start.
        QCOMPARE(QString::fromStdString(Arguments()), QString("Quorbell Daily"));
        QVERIFY2(m_notices.LastText().Find("did not write the daily schedule page") >= 0, m_notices.LastText());
        QVERIFY(!m_book || m_book->pages.empty());  // "Print" unchecked
    }

    void aGeneratorThatCannotStartStopsTheRun() {
        // An earlier test may have left its script in the shared folder; removing a file that is
        // not there does no harm.
        fs::remove(Folder() / "VkQbWeb");
        CPrintScheduleDlg pane;
        QSignalSpy written(&pane, &CReportPane::previewWritten);
        QVERIFY(pane.Calendar()->SetSelectionRange(m_day, m_day));
        pane.PrintBox()->setChecked(true);
        QTest::mouseClick(pane.CreateButton(), Qt::LeftButton);
        // The failed start is known by the time the click returns, so no waiting through the event
        // loop is needed.
        QVERIFY(!pane.IsWaiting());
        QCOMPARE(written.count(), 0);
        const CString text = m_notices.LastText();
        // A position of 0 means the message begins with this text; the name of the program has to
        // come later in it.
        QVERIFY2(text.Find("Error: ShellExecute Falied\nThe specified file was not found.\n") == 0, text);
        QVERIFY2(text.Find("VkQbWeb") > 0, text);
        QVERIFY(!m_book);  // nothing printed
    }

    void daysWithoutGamesAreRefusedAtTheCalendar() {
        InstallGenerator(true);
        CPrintScheduleDlg pane;
        pane.show();
        QSignalSpy written(&pane, &CReportPane::previewWritten);
        const QDate before(1995, 3, 1);
        QVERIFY(pane.Calendar()->SetSelectionRange(before, before));
        pane.PrintBox()->setChecked(true);
        QTest::mouseClick(pane.CreateButton(), Qt::LeftButton);
        // The signal comes for a refused run as well and so marks its end. The balloon is looked
        // for only after that, since the request has to be answered first.
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 10000);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("No games for selected date(s)."));
        QVERIFY(m_book);
        // The run got as far as asking for a workbook, hence a set m_book, but ended before the
        // program was started.
        QCOMPARE(m_book->programsStarted, 0);
        // The two-digit years of the request limit the calendar.
        QCOMPARE(pane.Calendar()->minimumDate(), QDate(CDailySection::kFirstYear, 1, 1));
        QCOMPARE(pane.Calendar()->maximumDate(), QDate(CDailySection::kLastYear, 12, 31));
    }

    void rankingsPaneRefusesWithoutALeagueAndPrintsTheChoice() {
        CPrintRankingsDlg pane;
        pane.show();
        pane.FillLists();
        QComboBox* list = pane.LeagueList();
        QVERIFY(list->count() >= 2);
        QCOMPARE(list->itemText(0), QString(" <All>"));
        // " <All>" carries the id 0 instead of a league's own.
        QCOMPARE(list->itemData(0).value<long>(), 0L);
        QCOMPARE(list->currentIndex(), -1);
        QPushButton* print = pane.findChild<QPushButton*>("buttonPrint");
        QPushButton* clear = pane.findChild<QPushButton*>("buttonClear");
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("No league selected."));
        QVERIFY(!m_book);

        list->setCurrentIndex(0);
        vktest::Screenshot(&pane, "PrintRankingsDlg");
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY(m_book);
        // Every league with teams, the first in B2.
        const QString first = QString::fromStdString(m_book->Cell(6, "B2"));
        // Above 0 and not just found: index 0 is " <All>", so the name in B2 must be that of a
        // listed league.
        QVERIFY2(list->findText(first) > 0, qPrintable(first));
        QVERIFY(!m_book->pages.empty());
        QCOMPARE(m_notices.Count(), size_t(0));

        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(list->currentIndex(), -1);
        // The printout above set the pointer, and init does not run again within a test; the last
        // check needs it null.
        m_book = nullptr;
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(CBalloonTip::Current()->Title(), QString("No league selected."));
        QVERIFY(!m_book);
    }
};

VK_QTEST_REGISTER(CSchedulePanesWindowsTest);

#include "SchedulePanesWindowsTest.moc"
