// The division report pane driven as a user drives it on the tiny campus
// (SQLite), over the recording stand-in of the spreadsheet program: the
// lists each choice enables, the Print Standings and Long Format pair, the
// refusals of a missing choice, and Print and Print Preview running one
// report for the chosen divisions; and a screenshot of the pane.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/core/shell/ClientState.h"
#include "client/core/reports/DivisionReport.h"
#include "client/ui/reports/PrintDivisionsDlg.h"
#include "data/QBLeagues.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/RecordingWorkbook.h"
#include "tests/client/ui/reports/ReportPaneFixture.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"

// Clicks the pane's real widgets and checks both their state and the workbooks that a print leaves
// behind. A factory set once for the class hands each run a recording workbook, which copies
// itself into m_book as it is destroyed, so a test clicks Print first and reads m_book afterwards.
// The expected divisions come from LoadDivisionsToPrint, asked with the same choice and id, and
// are compared as sets of names. The campus is filled again and m_book emptied before each test,
// so no test builds on the run of another.
class CDivisionReportPaneTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    // The recording of a run, kept when the run ends with it.
    struct CKeptWorkbook : vktest::CRecordingWorkbook {
        // Points at the test class's m_book, which has to outlive the workbook because the
        // destructor writes through it.
        std::shared_ptr<vktest::CRecordingWorkbook>* keep;
        explicit CKeptWorkbook(std::shared_ptr<vktest::CRecordingWorkbook>* k) : keep(k) {}
        // The copy is a plain CRecordingWorkbook without the keep pointer, so destroying it later
        // does not write to m_book again.
        ~CKeptWorkbook() override {
            *keep = std::make_shared<vktest::CRecordingWorkbook>(static_cast<const vktest::CRecordingWorkbook&>(*this));
        }
    };

    std::filesystem::path m_dataHome;
    // Null from init until a run's workbook is destroyed, which lets a test prove with !m_book
    // that nothing was printed. The next run replaces it.
    std::shared_ptr<vktest::CRecordingWorkbook> m_book;  // the last run's

    template <class T>
    static T* Child(QWidget* pane, const char* name) {
        T* child = pane->findChild<T*>(name);
        // Ends the whole test program rather than one test, so callers can use the returned
        // pointer without a null check.
        if (!child) qFatal("no %s in the pane", name);
        return child;
    }
    // Chooses the entry of the list as a user does.
    static void Choose(QComboBox* combo, const QString& text) {
        const int i = combo->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        combo->setCurrentIndex(i);
        // Qt emits activated only for a user's own choice, not for setCurrentIndex, so it is sent
        // by hand to reach handlers that listen for it.
        emit combo->activated(i);
    }
    // Gives an empty string when no balloon is up, so a comparison with an expected title fails
    // instead of following a null pointer.
    static QString Balloon() { return CBalloonTip::Current() ? CBalloonTip::Current()->Title() : QString(); }
    static QStringList Entries(QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
        return list;
    }
    // The divisions the last run filled, by their names in H1.
    std::set<std::string> Printed() const {
        // A set, so neither the order of the books nor a repeated name matters. Without a finished
        // run it stays empty.
        std::set<std::string> names;
        if (m_book)
            for (const auto& book : m_book->books) names.insert(vktest::CRecordingWorkbook::CellOf(book, 1, "H1"));
        return names;
    }
    // The meaning of lID follows the choice: the league's id for SpecificLeague, the day's value
    // for SpecificDay, and 0 for AllDivisions, which has nothing to single out.
    std::set<std::string> Names(CDivisionChoice choice, long lID) {
        std::vector<CQBDivision> divisions;
        CString error;
        LoadDivisionsToPrint(g_lSportID, choice, lID, divisions, error);
        std::set<std::string> names;
        for (const CQBDivision& d : divisions) names.insert(d.GetDivisionName().str());
        return names;
    }

private slots:
    void initTestCase() {
        StartCampus();
        m_dataHome = vktest::StartReportDataHome("vk-divpane");
        SetWorkbookFactory([this](const CReportOutput&) {
            auto book = std::make_unique<CKeptWorkbook>(&m_book);
            book->anyPath = true;
            return book;
        });
    }
    void init() {
        FillCampus();
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
        CurrentSportOfTheCampus();
        // Cleared after the campus is set up, so that the tests' checks for zero notices count
        // only what the test itself causes.
        m_notices.Clear();
        m_book.reset();
    }
    // Qt Test calls this after each test, a failed one too. A balloon left open would otherwise be
    // read by Balloon() in the next test.
    void cleanup() {
        if (CBalloonTip* balloon = CBalloonTip::Current()) balloon->close();
    }
    void cleanupTestCase() {
        vktest::EndReportDataHome(m_dataHome);
        StopCampus();
    }

    void choicesEnableTheirLists() {
        CPrintDivisionsDlg pane;
        QCOMPARE(Child<QComboBox>(&pane, "comboLeague")->count(), 0);
        pane.FillLists();  // as the form view does once a sport is current
        pane.show();
        auto* all = Child<QRadioButton>(&pane, "radioAllDivisions");
        auto* preview = Child<QPushButton>(&pane, "buttonPrintPreview");
        auto* day = Child<QComboBox>(&pane, "comboDayOfPlay");
        auto* league = Child<QComboBox>(&pane, "comboLeague");
        auto* divisionLeague = Child<QComboBox>(&pane, "comboDivisionLeague");
        auto* division = Child<QComboBox>(&pane, "comboDivision");
        auto* longFormat = Child<QCheckBox>(&pane, "checkLongFormat");
        auto* standings = Child<QCheckBox>(&pane, "checkPrintStandings");

        // The sport's leagues, each followed by its sub-leagues; its days.
        QCOMPARE(Entries(league), Entries(divisionLeague));
        QVERIFY(Entries(league).filter(" :: ").size() == 1);
        QCOMPARE(league->count(), 4);
        QCOMPARE(day->count(), 2);
        // Nothing is preselected, which is what makes the refusal of a missing day reachable.
        QCOMPARE(day->currentIndex(), -1);

        // Each row gives the radio button to click and the expected enabled state of the four
        // widgets. All Divisions is checked at the start, so it stands last: its click is then a
        // real change and must switch off what the row before switched on.
        const struct {
            const char* radio;
            bool preview, day, league, divisionLeague;
        } choices[] = {
            {"radioSpecificDay", false, true, false, false},
            {"radioSpecificLeague", false, false, true, false},
            {"radioSpecificDivision", true, false, false, true},
            {"radioAllDivisions", false, false, false, false},
        };
        QVERIFY(all->isChecked());
        for (const auto& c : choices) {
            QTest::mouseClick(Child<QRadioButton>(&pane, c.radio), Qt::LeftButton);
            QCOMPARE(preview->isEnabled(), c.preview);
            QCOMPARE(day->isEnabled(), c.day);
            QCOMPARE(league->isEnabled(), c.league);
            QCOMPARE(divisionLeague->isEnabled(), c.divisionLeague);
            // Holds in all four rows, radioSpecificDivision included, because no league has been
            // chosen for the division list yet.
            QVERIFY(!division->isEnabled());
        }

        // A league chosen for the division list opens it.
        QTest::mouseClick(Child<QRadioButton>(&pane, "radioSpecificDivision"), Qt::LeftButton);
        Choose(divisionLeague, Entries(divisionLeague).filter(" :: ").front());
        QVERIFY(division->isEnabled());
        QVERIFY(division->count() > 0);
        QCOMPARE(division->currentIndex(), -1);
        Choose(division, division->itemText(0));
        vktest::Screenshot(&pane, "PrintDivisionsDlg");

        // Without standings the schedule is always long.
        QVERIFY(standings->isChecked() && !longFormat->isChecked() && longFormat->isEnabled());
        // Turning standings off checks Long Format and locks it; the second click unlocks it and
        // takes the check away again.
        QTest::mouseClick(standings, Qt::LeftButton);
        QVERIFY(longFormat->isChecked() && !longFormat->isEnabled());
        QTest::mouseClick(standings, Qt::LeftButton);
        QVERIFY(!longFormat->isChecked() && longFormat->isEnabled());

        // Clear puts every choice back.
        QTest::mouseClick(standings, Qt::LeftButton);
        // At this point a league and a division are chosen and standings are off with Long Format
        // locked, so Clear has something to undo in each group.
        QTest::mouseClick(Child<QPushButton>(&pane, "buttonClear"), Qt::LeftButton);
        QVERIFY(all->isChecked());
        QVERIFY(standings->isChecked() && !longFormat->isChecked() && longFormat->isEnabled());
        QVERIFY(!preview->isEnabled() && !divisionLeague->isEnabled() && !division->isEnabled());
        QCOMPARE(divisionLeague->currentIndex(), -1);
        // The division list is emptied, not just deselected, since its entries belong to the
        // league that was cleared.
        QCOMPARE(division->count(), 0);
    }

    void missingChoicesAreRefused() {
        // A league without divisions.
        CQBLeagues leagues(&m_db);
        CQBLeague empty;
        empty.SetQBSportID(g_lSportID);
        empty.SetLeagueName("Zz Empty League");
        // Has to be stored before FillLists, or the pane's league lists would not offer it to the
        // Choose calls below.
        QVERIFY(leagues.Add(&empty) > 0);

        CPrintDivisionsDlg pane;
        pane.FillLists();  // as the form view does once a sport is current
        pane.show();
        auto* print = Child<QPushButton>(&pane, "buttonPrint");
        const struct {
            const char* radio;
            const char* balloon;
            const char* at;
        } refusals[] = {
            {"radioSpecificDay", "No Day of Play selected.", "comboDayOfPlay"},
            {"radioSpecificLeague", "No League selected.", "comboLeague"},
            {"radioSpecificDivision", "No division selected for printing.", "comboDivision"},
        };
        // The order of the rows matters: the last leaves radioSpecificDivision checked, the one
        // choice that enables Print Preview, which is clicked right after the loop.
        for (const auto& r : refusals) {
            QTest::mouseClick(Child<QRadioButton>(&pane, r.radio), Qt::LeftButton);
            QTest::mouseClick(print, Qt::LeftButton);
            QCOMPARE(Balloon(), QString(r.balloon));
            // Closed so that the next row cannot pass or fail on this row's balloon.
            CBalloonTip::Current()->close();
        }
        QTest::mouseClick(Child<QPushButton>(&pane, "buttonPrintPreview"), Qt::LeftButton);
        QCOMPARE(Balloon(), QString("No division selected for printing."));
        QVERIFY(!m_book);

        Choose(Child<QComboBox>(&pane, "comboDivisionLeague"), "Zz Empty League");
        // This balloon comes from choosing the league alone; Print has not been clicked again.
        QCOMPARE(Balloon(), QString("No divisions found for selected league."));
        QVERIFY(!Child<QComboBox>(&pane, "comboDivision")->isEnabled());
        QCOMPARE(Child<QComboBox>(&pane, "comboDivision")->count(), 0);

        // A league without divisions prints nothing and says nothing.
        QTest::mouseClick(Child<QRadioButton>(&pane, "radioSpecificLeague"), Qt::LeftButton);
        Choose(Child<QComboBox>(&pane, "comboLeague"), "Zz Empty League");
        m_notices.Clear();
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY(!m_book);
        QCOMPARE(m_notices.Count(), size_t(0));
    }

    void printsTheChosenDivisionsInOneRun() {
        CPrintDivisionsDlg pane;
        pane.FillLists();  // as the form view does once a sport is current
        pane.show();
        auto* print = Child<QPushButton>(&pane, "buttonPrint");
        auto* league = Child<QComboBox>(&pane, "comboLeague");

        // A league with a sub-league: the divisions of both, one program.
        QTest::mouseClick(Child<QRadioButton>(&pane, "radioSpecificLeague"), Qt::LeftButton);
        // The part before the separator is the parent's own entry: "A :: B" gives "A".
        const QString parent = Entries(league).filter(" :: ").front().section(" :: ", 0, 0);
        Choose(league, parent);
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY(m_book);
        const std::set<std::string> ofLeague = Names(CDivisionChoice::SpecificLeague, long(league->currentData().toLongLong()));
        // Guards the comparison below: with a single division it would not show that several are
        // printed in one run.
        QVERIFY(ofLeague.size() > 1);
        QCOMPARE(Printed(), ofLeague);
        QCOMPARE(m_book->programsStarted, 1);
        QCOMPARE(m_book->quits, 1);
        // A lower bound, as a division may take more than one page.
        QVERIFY(m_book->pages.size() >= ofLeague.size());
        // Printed to the stand-in's printer: nothing to tell.
        QCOMPARE(m_notices.Count(), size_t(0));

        // A day of play.
        QTest::mouseClick(Child<QRadioButton>(&pane, "radioSpecificDay"), Qt::LeftButton);
        auto* day = Child<QComboBox>(&pane, "comboDayOfPlay");
        Choose(day, day->itemText(1));
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(Printed(), Names(CDivisionChoice::SpecificDay, long(day->currentData().toLongLong())));

        // All divisions, without standings: the long schedule from row 7.
        QTest::mouseClick(Child<QRadioButton>(&pane, "radioAllDivisions"), Qt::LeftButton);
        QTest::mouseClick(Child<QCheckBox>(&pane, "checkPrintStandings"), Qt::LeftButton);
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(Printed(), Names(CDivisionChoice::AllDivisions, 0));
        QCOMPARE(m_book->programsStarted, 1);
        QCOMPARE(QString::fromStdString(m_book->Cell(1, "H7")), QString("Schedule"));

        // The preview of one division.
        QTest::mouseClick(Child<QRadioButton>(&pane, "radioSpecificDivision"), Qt::LeftButton);
        // Choosing the league fills the division list, so this must come before itemText(0) is
        // read.
        Choose(Child<QComboBox>(&pane, "comboDivisionLeague"), parent);
        auto* division = Child<QComboBox>(&pane, "comboDivision");
        Choose(division, division->itemText(0));
        QTest::mouseClick(Child<QPushButton>(&pane, "buttonPrintPreview"), Qt::LeftButton);
        QCOMPARE(Printed(), std::set<std::string>{division->itemText(0).toStdString()});
        QCOMPARE(int(m_book->pages.size()), 1);
        QVERIFY(m_book->pages[0].preview);
        // Nothing clears the notices within this test, so the zero covers all four runs.
        QCOMPARE(m_notices.Count(), size_t(0));
    }
};

// Makes the class known to the shared test runner. The .moc include after it is needed because a
// Q_OBJECT class is defined in a .cpp file.
VK_QTEST_REGISTER(CDivisionReportPaneTest);

#include "DivisionReportPaneTest.moc"
