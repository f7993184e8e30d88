// The "Print Bracket(s)" pane and the bracket window's Print, driven as a
// user drives them on the tiny sample campus (SQLite), with the recording
// stand-in in place of the spreadsheet program: the list of the sport's
// brackets, the refusal without a choice, Clear, a print of every bracket
// through one program and its closing message, and the window printing its
// stored bracket. A screenshot of the pane is kept.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "uikit/BalloonTip.h"
#include "client/ui/brackets/BracketDlg.h"
#include "client/core/reports/BracketReport.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/ui/reports/PrintBracketsDlg.h"
#include "data/QBBrackets.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/RecordingWorkbook.h"
#include "tests/client/ui/reports/ReportPaneFixture.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"

using vktest::CRecordingWorkbook;
using vktest::Screenshot;

class CPrintBracketsWindowsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    std::filesystem::path m_data;
    // The last run's workbook, as it was when the run ended.
    CRecordingWorkbook m_kept;

    // The campus's brackets' sport made current.
    void SportWithBrackets() {
        g_lSportID = vktest::QueryLong(m_db, "SELECT qb_sport_id FROM qb_brackets WHERE id = (SELECT MIN(id) FROM qb_brackets)");
        QVERIFY(g_lSportID > 0);
    }
    // The pages every bracket of the sport prints.
    int PagesOfTheSport() {
        CQBBrackets brackets(&m_db);
        int pages = 0;
        for (int i = 0, n = brackets.GetQBBracketsInAddedOrder(g_lSportID); i < n; ++i) {
            const CQBBracket* b = brackets.GetAt(i);
            pages += CBracketReport::GetPageCount(CBracketReport::GetPagePlan(
                CBracketReport::GetBracketSize(b->GetNumberOfTeams()), b->GetDoubleElimination(), b->GetLosersSide()));
        }
        return pages;
    }

private slots:
    void initTestCase() {
        StartCampus();
        m_data = vktest::StartReportDataHome("vk-printbrackets");
        SetWorkbookFactory([this](const CReportOutput&) {
            auto book = std::make_unique<vktest::CKeptWorkbook>(m_kept);
            book->anyPath = true;
            return book;
        });
    }
    void init() {
        FillCampus();
        SportWithBrackets();
    }
    void cleanupTestCase() {
        vktest::EndReportDataHome(m_data);
        StopCampus();
    }

    void paneListsRefusesClearsAndPrints() {
        CPrintBracketsDlg pane;
        pane.FillLists();
        pane.show();
        QComboBox* list = pane.BracketList();
        // " <All>" first, then the sport's brackets by name; nothing chosen.
        QVERIFY(list->count() > 3);
        QCOMPARE(list->itemText(0), QString(" <All>"));
        for (int i = 2; i < list->count(); ++i) QVERIFY(list->itemText(i - 1) <= list->itemText(i));
        QCOMPARE(list->currentIndex(), -1);

        QTest::mouseClick(pane.PrintButton(), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("No Bracket selected."));
        QCOMPARE(CBalloonTip::Current()->Text(), QString());
        QCOMPARE(pane.focusWidget(), static_cast<QWidget*>(list));
        QCOMPARE(m_notices.Count(), size_t(0));

        QTest::mouseClick(pane.ClearButton(), Qt::LeftButton);
        QCOMPARE(list->currentText(), QString(" <All>"));
        Screenshot(&pane, "QbClient-print-brackets");

        QTest::mouseClick(pane.PrintButton(), Qt::LeftButton);
        QCOMPARE(m_kept.programsStarted, 1);
        QCOMPARE(m_kept.quits, 1);
        QCOMPARE(int(m_kept.pages.size()), PagesOfTheSport());
        QCOMPARE(m_notices.LastText(), CString(CBracketReport::kFinishedText));

        // One bracket by its name.
        list->setCurrentIndex(1);
        const QString name = list->currentText();
        m_notices.Clear();
        QTest::mouseClick(pane.PrintButton(), Qt::LeftButton);
        QVERIFY(!m_kept.pages.empty());
        QVERIFY(QString::fromStdString(m_kept.pages[0].cells["A1"]).startsWith(name + " Bracket :: "));
        QCOMPARE(m_notices.LastText(), CString(CBracketReport::kFinishedText));
    }

    void bracketWindowPrintsItsStoredBracket() {
        const long id = vktest::QueryLong(m_db, "SELECT MIN(id) FROM qb_brackets WHERE qb_sport_id = " + std::to_string(g_lSportID));
        auto* dlg = new CBracketDlg();
        QVERIFY(dlg->OpenStored(id, true));
        dlg->show();
        auto* print = dlg->findChild<QPushButton*>("buttonPrint");
        QVERIFY(print->isEnabled());
        m_notices.Clear();
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(m_kept.programsStarted, 1);
        QVERIFY(!m_kept.pages.empty());
        const QString title = QString::fromStdString(m_kept.pages[0].cells["A1"]);
        QVERIFY2(title.startsWith(ToQ(dlg->Bracket().GetBracketName())), qPrintable(title + " / " + ToQ(m_notices.LastText())));
        QCOMPARE(m_notices.LastText(), CString(CBracketReport::kFinishedText));
        dlg->deleteLater();

        // A bracket just seeded is not stored yet: nothing to print.
        auto* fresh = new CBracketDlg();
        CQBBracket row;
        row.SetQBSportID(g_lSportID);
        row.SetBracketName("Fresh");
        row.SetBracketAbbreviation("FR");
        row.SetNumberOfTeams(4);
        QVERIFY(fresh->OpenNew(row, {"A", "B", "C", "D"}));
        QVERIFY(!fresh->findChild<QPushButton*>("buttonPrint")->isEnabled());
        fresh->deleteLater();
    }
};

VK_QTEST_REGISTER(CPrintBracketsWindowsTest);

#include "PrintBracketsWindowsTest.moc"
