// The member search pane in a host view on a member database: the category
// and sub-category lists as the category changes, searches whose statement
// the view runs (criteria, " <none>", a typed quote and %, the modified
// date), the refusals, Clear, and a pane without a view; screenshots.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "uikit/BalloonTip.h"
#include "dbcore/DynamicRecordset.h"
#include "uikit/MaskEditCtrl.h"
#include "tests/common/QtWindowTest.h"
#include "part/ui/VkPMemberSearchDlg.h"
#include "tests/part/ui/VkPMemberSearchFixture.h"
#include "desktop/ui/VkUQtText.h"

// Works the member search pane through its controls and judges it by the rows its statement
// returns. OpenInView puts the pane in a host widget and connects searchReady to a handler that
// runs m_strSQL on the member database and appends the ID numbers to the host's searches. Search
// clicks the button and takes that entry off again, so each check sees the outcome of its own
// click. FillMembers restores the same six members before each test, which the expected ID lists
// rely on. The last test builds a pane without a host and compares the statement's text instead.
class VkPMemberSearchDlgTest : public QObject, public vktest::MemberSearchFixture {
    Q_OBJECT

    // The host view: runs the pane's statement at each search and keeps the
    // ID numbers it returned.
    struct HostView {
        QWidget view;
        // Declared after the view so that it is destroyed first. The layout makes the pane a child
        // of the view, and a view destroyed earlier would delete the pane that this pointer still
        // owns.
        std::unique_ptr<CVkPMemberSearchDlg> pane;
        QStringList searches;
    };
    std::unique_ptr<HostView> OpenInView() {
        auto host = std::make_unique<HostView>();
        host->pane = std::make_unique<CVkPMemberSearchDlg>(CVkPMemberSearchDlg::InView{&host->view});
        CVkPMemberSearchDlg* pane = host->pane.get();
        pane->m_pDatabase = &m_memberDb;
        pane->m_pOptionsDatabase = &m_db;
        // The handler keeps a plain pointer to the host, which stays valid when the unique_ptr is
        // returned because the host itself does not move.
        HostView* h = host.get();
        connect(pane, &CVkPMemberSearchDlg::searchReady, &host->view, [this, h] {
            CDynamicRecordset rs(&m_memberDb);
            QString ids;
            // Open returns 0 on success. A failure is recorded as text, so the comparison in the
            // test shows the database's error instead of a bare mismatch.
            if (rs.Open(h->pane->m_strSQL) == 0)
                for (; !rs.IsEOF(); rs.MoveNext()) ids += ToQ(rs.GetValueAsString("ID_Number")) + ";";
            else
                ids = "failed: " + ToQ(rs.GetLastOpenError());
            // A search without rows still adds an entry, an empty string, which keeps it apart
            // from a search that was refused.
            h->searches << ids;
        });
        (new QVBoxLayout(&host->view))->addWidget(pane);
        [&] { QVERIFY(pane->Create()); }();
        host->view.show();
        return host;
    }
    static QStringList Entries(QComboBox* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        return entries;
    }
    // A user's choice of a category.
    static void Choose(QComboBox* list, const char* entry) {
        const int index = list->findText(entry);
        QVERIFY(index >= 0);
        list->setCurrentIndex(index);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so it is sent by
        // hand.
        emit list->activated(index);
    }
    static QString Search(HostView& host) {
        QTest::mouseClick(host.pane->findChild<QPushButton*>("buttonSearch"), Qt::LeftButton);
        // Taking the entry out leaves the list empty for the next click; a refused search then
        // reads "no search" and not the previous result.
        return host.searches.isEmpty() ? QString("no search") : host.searches.takeLast();
    }

private slots:
    void initTestCase() { StartDatabases(); }
    void init() { FillMembers(); }
    void cleanup() {
        // A balloon can outlast the test that raised it, and Current() would then hand it to the
        // next one.
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
    }
    void cleanupTestCase() { StopDatabases(); }

    void categoriesSearchesAndClear() {
        auto host = OpenInView();
        CVkPMemberSearchDlg& pane = *host->pane;
        // The categories were inserted as Youth, Adult, Staff and are expected sorted. The blank
        // before "<all>" is part of the entry, so lookups by text need it too.
        QCOMPARE(Entries(pane.CategoryCombo()), (QStringList{" <all>", "Adult", "Staff", "Youth"}));
        QCOMPARE(pane.CategoryCombo()->currentText(), QString(" <all>"));
        QVERIFY(!pane.SubCategoryCombo()->isEnabled());
        QVERIFY(!pane.ModifiedDatePicker()->isEnabled());
        QCOMPARE(pane.ModifiedDatePicker()->date(), QDate::currentDate());

        // Nothing but " <all>": every member, by name.
        QCOMPARE(Search(*host), QString("555-00-1111;555-12-3456;123-99-0000;123-45-6789;777-00-0001;777-00-0002;"));

        // A category with sub-categories offers them, " <none>" chosen.
        Choose(pane.CategoryCombo(), "Adult");
        QVERIFY(pane.SubCategoryCombo()->isEnabled());
        QCOMPARE(Entries(pane.SubCategoryCombo()), (QStringList{" <all>", " <none>", "Couple", "Senior"}));
        QCOMPARE(pane.SubCategoryCombo()->currentText(), QString(" <none>"));
        QCOMPARE(Search(*host), QString("123-45-6789;"));
        QVERIFY(vktest::SaveScreenshot(&host->view, "VkPart-member-search-pane"));
        pane.SubCategoryCombo()->setCurrentIndex(pane.SubCategoryCombo()->findText("Senior"));
        QCOMPARE(Search(*host), QString("123-99-0000;"));
        pane.SubCategoryCombo()->setCurrentIndex(pane.SubCategoryCombo()->findText(" <all>"));
        QCOMPARE(Search(*host), QString("123-99-0000;123-45-6789;"));

        // One without: the list is empty and disabled; the modified date
        // then narrows the members to those changed on or after the day.
        Choose(pane.CategoryCombo(), "Staff");
        QVERIFY(!pane.SubCategoryCombo()->isEnabled());
        QCOMPARE(pane.SubCategoryCombo()->count(), 0);
        QCOMPARE(Search(*host), QString("777-00-0001;777-00-0002;"));
        QTest::mouseClick(pane.ModifiedDateCheck(), Qt::LeftButton);
        QVERIFY(pane.ModifiedDatePicker()->isEnabled());
        pane.ModifiedDatePicker()->setDate(QDate(2026, 3, 1));
        // Smithers was changed on 2026-02-28 at 23:59:59, one second before the chosen day begins,
        // and drops out; Zed, changed on 2026-03-02, stays.
        QCOMPARE(Search(*host), QString("777-00-0002;"));
        QVERIFY(pane.m_strSQL.Find("[Modified_Date] >= '2026-03-01'") >= 0);

        // Back to " <all>": typed texts are values, found anywhere.
        Choose(pane.CategoryCombo(), " <all>");
        QVERIFY(!pane.SubCategoryCombo()->isEnabled());
        QTest::mouseClick(pane.ModifiedDateCheck(), Qt::LeftButton);
        QVERIFY(!pane.ModifiedDatePicker()->isEnabled());
        QTest::keyClicks(pane.LastNameEdit(), "'b");
        // O'Brien was last changed in 2025, so finding him also shows that the unchecked date no
        // longer counts.
        QCOMPARE(Search(*host), QString("555-12-3456;"));
        pane.LastNameEdit()->clear();
        QTest::keyClicks(pane.CardNumberEdit(), "0%");
        // The % is taken literally and found in "50% OFF". As a wildcard it would also let in
        // C-100, C-200 and 500, which contain a 0.
        QCOMPARE(Search(*host), QString("555-12-3456;"));
        QTest::keyClicks(pane.FirstNameEdit(), "x");
        // The criteria are combined with AND, and no first name contains an x. The empty string
        // means the search ran and found nothing.
        QCOMPARE(Search(*host), QString(""));

        // Clear empties the criteria and shows every category again.
        Choose(pane.CategoryCombo(), "Youth");
        // With the first name and card texts still in place, these steps give Clear something to
        // undo in the number, category and date controls as well.
        QTest::mouseClick(pane.ModifiedDateCheck(), Qt::LeftButton);
        QTest::keyClicks(pane.IDNumberEdit(), "555");
        QTest::mouseClick(pane.findChild<QPushButton*>("buttonClear"), Qt::LeftButton);
        QCOMPARE(pane.IDNumberEdit()->UnformattedValue(), QString());
        QCOMPARE(pane.FirstNameEdit()->text(), QString());
        QCOMPARE(pane.CardNumberEdit()->text(), QString());
        QCOMPARE(pane.CategoryCombo()->currentText(), QString(" <all>"));
        QVERIFY(!pane.SubCategoryCombo()->isEnabled());
        QCOMPARE(pane.SubCategoryCombo()->count(), 0);
        QVERIFY(!pane.ModifiedDateCheck()->isChecked());
        QVERIFY(!pane.ModifiedDatePicker()->isEnabled());
        QCOMPARE(pane.ModifiedDatePicker()->date(), QDate::currentDate());
        // Clear must not start a search by itself; an entry left here would come from it.
        QVERIFY(host->searches.isEmpty());
        QVERIFY(vktest::SaveScreenshot(&host->view, "VkPart-member-search-pane-cleared"));
        QCOMPARE(Search(*host), QString("555-00-1111;555-12-3456;123-99-0000;123-45-6789;777-00-0001;777-00-0002;"));
    }

    void aMissingChoiceIsRefusedAtItsList() {
        auto host = OpenInView();
        CVkPMemberSearchDlg& pane = *host->pane;
        pane.CategoryCombo()->setCurrentIndex(-1);
        QCOMPARE(Search(*host), QString("no search"));
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Select a category."));
        QCOMPARE(CBalloonTip::Current()->Timeout(), 4000);
        // The handler is called directly, as the list has no entry to choose at index -1; it has
        // to cope with that state too.
        pane.OnSelchangeVkpCategoryCombo();
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Select a category."));

        Choose(pane.CategoryCombo(), "Youth");
        // Youth has the sub-category Junior, so its second list is enabled and a choice is
        // required there. Staff would not do for this check, as its list is empty and disabled.
        pane.SubCategoryCombo()->setCurrentIndex(-1);
        QCOMPARE(Search(*host), QString("no search"));
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Select a sub category."));
        QCOMPARE(CBalloonTip::Current()->Timeout(), 4000);
        QVERIFY(vktest::SaveScreenshot(&host->view, "VkPart-member-search-pane-refused"));
    }

    void aPaneWithoutAViewOnlyBuildsTheStatement() {
        CVkPMemberSearchDlg pane;
        pane.m_pDatabase = &m_memberDb;
        pane.m_pOptionsDatabase = &m_db;
        QVERIFY(pane.Create());
        int told = 0;
        connect(&pane, &CVkPMemberSearchDlg::searchReady, &pane, [&] { ++told; });
        pane.show();
        QTest::keyClicks(pane.LastNameEdit(), "smith");
        QTest::keyClick(pane.LastNameEdit(), Qt::Key_Return);
        // Return has built the statement, but without a host view nobody is told of it.
        QCOMPARE(told, 0);
        // " <all>" adds no condition, so the last name stands alone. The ESCAPE character is what
        // allows a typed % to be searched as itself.
        QCOMPARE(pane.m_strSQL, CString("SELECT * FROM [Members] WHERE [Last_Name] LIKE '%smith%' ESCAPE '!' ORDER BY "
                                        "[Last_Name], [First_Name], [MI], [ID_Number], [Card_Number]"));
    }
};
VK_QTEST_REGISTER(VkPMemberSearchDlgTest);

#include "VkPMemberSearchDlgTest.moc"
