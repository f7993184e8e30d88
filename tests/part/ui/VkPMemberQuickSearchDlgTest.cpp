// The member quick search as a user drives it on a member database: nothing
// typed, a name and a partly typed member number searched, an ineligible and
// an eligible member double-clicked, the facility product's list without
// "Eligible"; screenshots of the lists.
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "uikit/DataGridCtrl.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "data/Options.h"
#include "tests/common/QtWindowTest.h"
#include "part/ui/VkPMemberQuickSearchDlg.h"
#include "tests/part/ui/VkPMemberSearchFixture.h"

// Drives the member quick search with key and mouse events and checks the listed rows, the notices
// and the values handed back. FillMembers rewrites options and members before each test, so the
// expected rows and their order can be written out. Open sets both databases and the calling code
// before it shows the window; Search, Rows and DoubleClick then act on it and read its grid. Two
// tests run the window modally instead, through Pick and exec: there the steps are queued
// beforehand, or the window has to close by itself.
class VkPMemberQuickSearchDlgTest : public QObject, public vktest::MemberSearchFixture {
    Q_OBJECT

    std::unique_ptr<CVkPMemberQuickSearchDlg> Open(const char* code) {
        auto dlg = std::make_unique<CVkPMemberQuickSearchDlg>();
        dlg->m_pDatabase = &m_memberDb;
        dlg->m_pOptionsDatabase = &m_db;
        dlg->m_strCallingProgram = code;
        dlg->show();
        // QVERIFY leaves its function with a plain return, which a function returning a pointer
        // cannot do, hence the lambda. After a failure here the dialog is still returned.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(dlg.get())); }();
        return dlg;
    }
    static void Search(CVkPMemberQuickSearchDlg& dlg) { QTest::mouseClick(dlg.SearchButton(), Qt::LeftButton); }
    // The listed rows as "ID|name|eligible;".
    static QString Rows(CVkPMemberQuickSearchDlg& dlg) {
        CDataGridCtrl* grid = dlg.ResultGrid();
        QString rows;
        for (int r = 0; r < grid->RowCount(); ++r)
            rows += grid->CellText(r, 0) + "|" + grid->CellText(r, 1) + "|" + grid->CellText(r, 2) + ";";
        return rows;
    }
    // A user's double click on the row's name.
    static void DoubleClick(CVkPMemberQuickSearchDlg& dlg, int row) {
        QTableWidget* table = dlg.ResultGrid()->Table();
        const QRect cell = table->visualRect(table->model()->index(row, CVkPMemberQuickSearchDlg::kNameColumn));
        // Qt's item views report a double click just for the cell that was pressed before it, so a
        // single click on the same spot comes first.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

private slots:
    void initTestCase() { StartDatabases(); }
    void init() { FillMembers(); }
    void cleanupTestCase() { StopDatabases(); }

    void searchAndPickForTheQuorbellCode() {
        auto dlg = Open("Q");
        QVERIFY(!dlg->ResultGrid()->IsColumnHidden(CVkPMemberQuickSearchDlg::kEligibleColumn));
        QCOMPARE(dlg->focusWidget(), static_cast<QWidget*>(dlg->IDNumberEdit()));
        QCOMPARE(dlg->IDNumberEdit()->Mask(), QString("###-##-####"));

        Search(*dlg);
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(m_notices.Notices().at(0).text, CString("Please enter search criteria."));
        QCOMPARE(m_notices.Notices().at(0).caption, CString("Error"));
        QCOMPARE(m_notices.Notices().at(0).type, MB_OK | MB_ICONSTOP);
        QCOMPARE(dlg->ResultGrid()->RowCount(), 0);

        QTest::keyClicks(dlg->LastNameEdit(), "smi");
        Search(*dlg);
        // The mark follows the Quorbell column for this code: John has 1 there, while Jane has 0
        // and stays unmarked although her Lindqor is 1. Names without a middle initial keep the
        // blank after the first name.
        QCOMPARE(Rows(*dlg), QString("123-99-0000|Smith, Jane |;123-45-6789|Smith, John A|X;"
                                     "777-00-0001|Smithers, Wayne |;"));
        QVERIFY(vktest::SaveScreenshot(dlg.get(), "VkPart-member-quick-search"));

        // The member number's beginning, typed through the mask, narrows it.
        QTest::keyClicks(dlg->IDNumberEdit(), "12345");
        QCOMPARE(dlg->IDNumberEdit()->FormattedText(), QString("123-45"));
        Search(*dlg);
        // "smi" is still in the last name field, so both criteria apply: 123-99-0000 also belongs
        // to a Smith but does not begin with 123-45.
        QCOMPARE(Rows(*dlg), QString("123-45-6789|Smith, John A|X;"));
        dlg->IDNumberEdit()->SetUnformattedValue(QString());
        QTest::keyClicks(dlg->FirstNameEdit(), "J");
        Search(*dlg);
        QCOMPARE(dlg->ResultGrid()->RowCount(), 2);

        m_notices.Clear();
        DoubleClick(*dlg, 0);
        QCOMPARE(m_notices.Count(), size_t(1));
        // The first blank of the two ends the name, whose middle initial is empty; the second
        // belongs to the message.
        QCOMPARE(m_notices.LastText(), CString("Smith, Jane  is ineligible."));
        QCOMPARE(m_notices.Notices().at(0).caption, CString("Error"));
        QVERIFY(dlg->isVisible());
        // A refused pick must leave the result empty and the window open, because the next double
        // click uses the same window.
        QVERIFY(dlg->m_strIDNumber.IsEmpty());

        DoubleClick(*dlg, 1);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->m_strIDNumber, CString("123-45-6789"));
        QCOMPARE(dlg->m_strMemberName, CString("Smith, John A"));
    }

    void theFacilityProductPicksAnyMember() {
        auto dlg = Open("T");
        QVERIFY(dlg->ResultGrid()->IsColumnHidden(CVkPMemberQuickSearchDlg::kEligibleColumn));
        // The last name is matched from its beginning: O'Brien has a "b" too but is not listed.
        // Brown has 0 in both product columns and is still marked and picked under this code.
        QTest::keyClicks(dlg->LastNameEdit(), "b");
        Search(*dlg);
        QCOMPARE(Rows(*dlg), QString("555-00-1111|Brown, Amy |X;"));
        QVERIFY(vktest::SaveScreenshot(dlg.get(), "VkPart-member-quick-search-T"));
        DoubleClick(*dlg, 0);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->m_strIDNumber, CString("555-00-1111"));
        QCOMPARE(m_notices.Count(), size_t(0));
    }

    void pickReturnsTheMemberAndMemberNumbersFollowTheStoredOptions() {
        // Numbers stored without the mask's literals, typed through another
        // mask.
        COptions options(&m_db);
        // The options have to be stored before Pick opens the window, whose number field is
        // expected to show this mask.
        QVERIFY(options.SetOption("Mask", "###-######"));
        QVERIFY(options.SetOption("Save_Mask", "0"));
        MemberExec("UPDATE [Members] SET ID_Number = '555123456' WHERE ID_Number = '555-12-3456'");
        // Registered before Pick, since Pick does not return until the window is closed.
        vktest::WhenShown<CVkPMemberQuickSearchDlg>([](CVkPMemberQuickSearchDlg* d) {
            [&] {
                QCOMPARE(d->IDNumberEdit()->Mask(), QString("###-######"));
                QTest::keyClicks(d->IDNumberEdit(), "5551");
                QCOMPARE(d->IDNumberEdit()->FormattedText(), QString("555-1"));
                QTest::keyClick(d->IDNumberEdit(), Qt::Key_Return);
                // The typed number is shown as "555-1" but has to be searched as "5551", the way
                // 555123456 begins; with the dash it would match nothing here.
                QCOMPARE(Rows(*d), QString("555123456|O'Brien, Sean P|X;"));
                DoubleClick(*d, 0);
            }();
            // A pick that did not close it fails below, not by a hang.
            if (d->isVisible()) d->reject();
        });
        // As the person page opens it for an existing member.
        CString id, name;
        QVERIFY(CVkPMemberQuickSearchDlg::Pick(nullptr, &m_memberDb, &m_db, "L", id, name));
        QCOMPARE(id, CString("555123456"));
        QCOMPARE(name, CString("O'Brien, Sean P"));
    }

    void withoutAMemberDatabaseItSaysSoAndCloses() {
        CVkPMemberQuickSearchDlg dlg;
        dlg.m_strCallingProgram = "Q";
        // Nothing is queued to close this window, so exec has to come back without help.
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(m_notices.LastText(), CString("The member database is not open."));
    }
};
VK_QTEST_REGISTER(VkPMemberQuickSearchDlgTest);

#include "VkPMemberQuickSearchDlgTest.moc"
