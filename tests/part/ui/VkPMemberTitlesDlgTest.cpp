// The member titles pane on a member database (SQLite), in a host view:
// titles listed by name, added (refused when empty or already there, with
// their balloons), deleted after the question; refused writes shown.
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "tests/common/GridCellTyping.h"
#include "tests/common/QtMemberDatabaseFixture.h"
#include "tests/common/QtWindowTest.h"
#include "part/ui/VkPMemberTitlesDlg.h"

// Drives a titles pane hosted in m_view against a real database, and checks each step twice: what
// the grid lists and what the table holds. init puts the same two titles in place before each
// test, so the row numbers and counts below build on them. Add and Listed go through the pane's
// widgets, while Count asks the table itself. An answer to the delete question has to be queued in
// m_notices before the delete is triggered.
class VkPMemberTitlesDlgTest : public QObject, public vktest::QtMemberDatabaseFixture {
    Q_OBJECT

    QWidget m_view;

    std::unique_ptr<CVkPMemberTitlesDlg> OpenPane() {
        auto pane = std::make_unique<CVkPMemberTitlesDlg>(CVkPMemberTitlesDlg::HostView{&m_view});
        pane->m_pDatabase = &m_db;
        pane->m_nDatabaseType = m_engine.databaseType;
        // QVERIFY leaves its function with a bare return, which a function returning a pointer
        // cannot have; the lambda takes that return. A failed Create is therefore recorded, but
        // the pane is still handed back.
        [&] { QVERIFY(pane->Create()); }();
        return pane;
    }
    void Add(CVkPMemberTitlesDlg& pane, const char* title) {
        vktest::TypeInto(pane.TitleEdit(), title);
        QTest::mouseClick(pane.findChild<QPushButton*>("buttonAdd"), Qt::LeftButton);
    }
    static QString Listed(CVkPMemberTitlesDlg& pane) {
        QStringList titles;
        for (int r = 0; r < pane.Grid()->RowCount(); ++r) titles << pane.Grid()->CellText(r, 0);
        return titles.join(';');
    }
    // The balloon's title, closed; "" without one.
    static QString BalloonTitle() {
        CBalloonTip* tip = CBalloonTip::Current();
        if (!tip) return QString();
        const QString title = tip->Title();
        tip->close();
        return title;
    }

private slots:
    void initTestCase() {
        StartDatabase("VkPart");
        m_view.resize(420, 320);
        m_view.show();
    }
    void init() {
        FreshMemberDatabase();
        // Inserted as Mr. then Dr., so the expected "Dr.;Mr." can only come from sorting, not from
        // the order of insertion.
        for (const char* title : {"Mr.", "Dr."})
            Exec(std::string("INSERT INTO [Member Titles] (title) VALUES ('") + title + "')");
    }
    // Called for its side effect: a balloon left open by one test would otherwise be read by the
    // next.
    void cleanup() { BalloonTitle(); }
    void cleanupTestCase() { StopDatabase(); }

    void addRefuseAndDelete() {
        auto pane = OpenPane();
        pane->resize(m_view.size());
        pane->show();
        QCOMPARE(pane->Grid()->ColumnCount(), 1);
        QCOMPARE(Listed(*pane), QString("Dr.;Mr."));

        Add(*pane, "Ms.");
        QCOMPARE(Listed(*pane), QString("Dr.;Mr.;Ms."));
        QCOMPARE(pane->TitleEdit()->text(), QString());
        // Ties the third grid row to its record: the key held by row 2 must be the title_id stored
        // for "Ms.".
        QCOMPARE(Count("Member Titles", "title = 'Ms.' AND title_id = " +
                                            std::to_string(pane->Grid()->RowKey(2))),
                 1L);

        struct Refused {
            // "mr." is refused against the stored "Mr.", so the check for duplicates ignores case.
            const char *typed, *balloon;
        } refused[] = {{"", "Enter a title to Add."}, {"mr.", "A title with that name already exist."}};
        for (const Refused& r : refused) {
            Add(*pane, r.typed);
            QCOMPARE(BalloonTitle(), QString(r.balloon));
            // Without an active window no widget has the focus, so that case is accepted too.
            QVERIFY(pane->TitleEdit()->hasFocus() || !QApplication::focusWidget());
        }
        QCOMPARE(Count("Member Titles"), 3L);
        QCOMPARE(m_notices.Count(), size_t(0));
        Add(*pane, "Rev.");
        QVERIFY(vktest::SaveScreenshot(pane.get(), "VkPMemberTitlesDlg"));

        // Delete: asked first; No keeps the title, Yes removes the title
        // of the row clicked.
        QVERIFY(vktest::ClickGridCell(pane->Grid(), 0, 0));
        // No leaves the row selected, which is why the second call needs no new click and asks
        // about "Dr." again.
        m_notices.QueueAnswer(IDNO);
        pane->OnVkpDeleteButton();
        QCOMPARE(Listed(*pane), QString("Dr.;Mr.;Ms.;Rev."));
        m_notices.QueueAnswer(IDYES);
        pane->OnVkpDeleteButton();
        QCOMPARE(Listed(*pane), QString("Mr.;Ms.;Rev."));
        QCOMPARE(Count("Member Titles", "title = 'Dr.'"), 0L);
        // With "Dr." gone, row 1 of "Mr.;Ms.;Rev." is "Ms.".
        QVERIFY(vktest::ClickGridCell(pane->Grid(), 1, 0));
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(pane->findChild<QPushButton*>("buttonDelete"), Qt::LeftButton);
        QCOMPARE(Listed(*pane), QString("Mr.;Rev."));
        QCOMPARE(Count("Member Titles", "title = 'Ms.'"), 0L);
        QCOMPARE(Count("Member Titles"), 2L);
        // Three questions were asked, answered No, Yes and Yes; index 1 is the second, still about
        // "Dr.".
        const auto notices = m_notices.Notices();
        QCOMPARE(notices.size(), size_t(3));
        QCOMPARE(notices[1].text, CString("Are you sure you watn to delete the selected Member Title: 'Dr.'"));
        QCOMPARE(notices[1].caption, CString("Question"));
        QCOMPARE(notices[1].type, MB_YESNO | MB_ICONQUESTION);
    }

    void refusedWritesAreShownAndChangeNothing() {
        auto pane = OpenPane();
        RefuseWrites("Member Titles", "INSERT");
        RefuseWrites("Member Titles", "DELETE");
        Add(*pane, "Ms.");
        QVERIFY(m_notices.LastText().Find("refused by test") >= 0);
        // A refused insert keeps the typed text for another try, where a successful one empties
        // the edit.
        QCOMPARE(pane->TitleEdit()->text(), QString("Ms."));
        pane->Grid()->SelectRow(1);
        m_notices.QueueAnswer(IDYES);
        pane->OnVkpDeleteButton();
        QVERIFY(m_notices.LastText().Find("refused by test") >= 0);
        QCOMPARE(Listed(*pane), QString("Dr.;Mr."));
        QCOMPARE(Count("Member Titles"), 2L);
    }

    void withoutADatabaseAMessage() {
        CVkPMemberTitlesDlg pane;
        QVERIFY(!pane.Create());
        QCOMPARE(m_notices.LastText(), CString("No member database is open: the member titles cannot be shown."));
    }
};

VK_QTEST_REGISTER(VkPMemberTitlesDlgTest);
#include "VkPMemberTitlesDlgTest.moc"
