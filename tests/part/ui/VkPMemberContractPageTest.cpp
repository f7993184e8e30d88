// The member dialog's "Contract Info" page as a user drives it, on a member
// database made from the member schema, at a fixed moment (Saturday 31
// January 2026, 10:30): a member without memberships gets a block pass and
// an annual contract, an overlap and the other refusals are shown as
// balloons, a membership is edited, and the current one and the last one
// are deleted; screenshots of the empty and the filled page.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>

#include <memory>
#include <string>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "tests/common/GridCellTyping.h"
#include "platform/Notice.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtWindowTest.h"
#include "data/Schema.h"
#include "part/ui/VkPMemberContractPage.h"
#include "part/data/VkPMembershipEditor.h"

// The grid's contract name column: the rows are clicked there.
constexpr int kContractColumn = 0;

// The tests work on the fixture's main database, which init() builds anew before each of them. A
// page comes from OpenPage(), is driven through its controls or, where a button is disabled,
// through its handler, and is then checked in its widgets, in its public fields and in the rows
// read back with SQL. The steps inside a test rely on the rows that earlier steps left, so moving
// one changes what the later ones must expect.
class CVkPMemberContractPageTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT

    const COleDateTime m_now = COleDateTime(2026, 1, 31, 10, 30, 0);

    // The fields are set before OnInitDialog() because the page lists the member's memberships
    // there. The default 0 is for a member without a current membership; a test that wants one
    // passes the Index it also stored in Contract_Unit. The clock lambda captures this, so the
    // page must not outlive the test object.
    std::unique_ptr<CVkPMemberContractPage> OpenPage(long contractUnit = 0) {
        auto page = std::make_unique<CVkPMemberContractPage>();
        page->m_pDatabase = &m_db;
        page->m_nDatabaseType = m_engine.databaseType;
        page->m_strIDNumber = "m1";
        page->m_nContractUnit = contractUnit;
        page->m_clock = [this] { return m_now; };
        page->resize(640, 420);
        page->show();
        page->OnInitDialog();
        return page;
    }
    static void Choose(CVkPMemberContractPage& page, const char* contract) {
        const int i = page.ContractList()->findText(contract);
        QVERIFY(i >= 0);
        // As the list reports a user's choice.
        page.ContractList()->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand.
        emit page.ContractList()->activated(i);
    }
    long Query(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    // An empty condition counts the whole table; otherwise the text goes behind WHERE as it is, so
    // values in it must already be quoted for SQL.
    long Memberships(const std::string& where = "") {
        return Query("SELECT COUNT(*) FROM [Memberships]" + (where.empty() ? "" : " WHERE " + where));
    }
    // The enabled state of contract list, start date, start time, end date,
    // end time, entries, remaining, Add, Edit, Update, Delete.
    static QString Enabled(const CVkPMemberContractPage& page) {
        // One digit per control, in the order given above, so that one comparison covers the
        // page's whole state. "11111110010" means that the seven entry controls and Update are
        // enabled while Add, Edit and Delete are not, which is a block pass being entered.
        QString s;
        for (const QWidget* w : {static_cast<QWidget*>(page.ContractList()), static_cast<QWidget*>(page.StartDate()),
                                 static_cast<QWidget*>(page.StartTime()), static_cast<QWidget*>(page.EndDate()),
                                 static_cast<QWidget*>(page.EndTime()), static_cast<QWidget*>(page.EntriesEdit()),
                                 static_cast<QWidget*>(page.RemainingEdit()), static_cast<QWidget*>(page.AddButton()),
                                 static_cast<QWidget*>(page.EditButton()), static_cast<QWidget*>(page.UpdateButton()),
                                 static_cast<QWidget*>(page.DeleteButton())})
            s += w->isEnabled() ? "1" : "0";
        return s;
    }
    static QString BalloonTitle() {
        CBalloonTip* balloon = CBalloonTip::Current();
        if (!balloon) return "<none>";
        const QString title = balloon->Title();
        // A wrong display time is put into the returned text, so each comparison with a title
        // checks the 4000 ms as well.
        if (balloon->Timeout() != 4000) return title + " (not 4000 ms)";
        balloon->close();
        delete balloon;  // now, so that the next refusal is the next balloon
        return title;
    }
    // Four rows make three contracts, because the two "Ten visits" rows share a name and differ in
    // day and hours. The page shows Day 1 as M and 3 as W, and Length 1 with Length_Unit 2 as a
    // month, with 3 as a year. "Summer 2026" has Date_Type 0 and carries fixed dates instead of a
    // length.
    void AddContracts() {
        Exec("INSERT INTO [Member Contracts] (Contract, Date_Type, [Length], Length_Unit, Block_Pass, "
             "Number_Of_Entries, [Day], Day_Time_Access, Start_Time, End_Time) VALUES "
             "('Annual', 1, 1, 3, 0, 0, -1, 0, NULL, NULL), "
             "('Ten visits', 1, 1, 2, 1, 10, 1, 1, '1899-12-30 08:00:00', '1899-12-30 12:00:00'), "
             "('Ten visits', 1, 1, 2, 1, 10, 3, 1, '1899-12-30 18:00:00', '1899-12-30 21:00:00')");
        Exec("INSERT INTO [Member Contracts] (Contract, Date_Type, Start_Date, End_Date, [Day]) VALUES "
             "('Summer 2026', 0, '2026-06-01 00:00:00', '2026-08-31 23:59:00', -1)");
        Exec("INSERT INTO [Members] (ID_Number, Last_Name) VALUES ('m1', 'Doe')");
    }

private slots:
    void initTestCase() { StartDatabase(); }
    // QtTest calls this before each test function. The notices are cleared last, so that
    // LastText() cannot return something left from an earlier test.
    void init() {
        QCOMPARE(QString::fromStdString(vktest::ResetDatabase(m_db, m_engine.kind)), QString());
        CString error;
        QVERIFY2(VkCreateSchema(m_db, m_engine.databaseType, CString(vktest::SchemaFolder().string()), error, true),
                 error.GetString());
        AddContracts();
        m_notices.Clear();
    }
    // Runs after a failed test too. A balloon that such a test left open would otherwise be taken
    // by the next test for its own.
    void cleanup() {
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
    }
    // The tables are emptied while the connection is still there; StopDatabase() has to come
    // second.
    void cleanupTestCase() {
        vktest::ResetDatabase(m_db, m_engine.kind);
        StopDatabase();
    }

    // One page is kept for most of this test. The Index of the block pass, visits, links the
    // steps: it is added, refused once, edited, moved down the list and at last deleted behind the
    // page's back.
    void addUpdateAndRefuse() {
        auto page = OpenPage();
        QCOMPARE(page->Grid()->RowCount(), 0);
        QCOMPARE(Enabled(*page), QString("00000001000"));
        QCOMPARE(page->StartTime()->text(), QString("12:00 AM"));
        QCOMPARE(page->EndTime()->text(), QString("11:59 PM"));
        QCOMPARE(page->ContractList()->count(), 3);
        QCOMPARE(page->ContractList()->currentIndex(), -1);
        QVERIFY(vktest::SaveScreenshot(page.get(), "VkPMemberContractPage-empty"));

        // A block pass: its entries, and the end a month on.
        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        // After Add nothing but the contract list is open. The dates and Update wait for a
        // contract, since the contract decides which of the entries apply.
        QCOMPARE(Enabled(*page), QString("10000000000"));
        QCOMPARE(page->StartTime()->text(), QString("10:30 AM"));
        Choose(*page, "Ten visits");
        QCOMPARE(Enabled(*page), QString("11111110010"));
        QCOMPARE(page->StartDate()->date(), QDate(2026, 1, 31));
        // One month from 31 January 2026 is 28 February, as that month has no 31st, and the
        // contract ends the day before: the 27th. The annual contract below follows the same
        // count, from 1 March 2026 to 28 February 2027.
        QCOMPARE(page->EndDate()->date(), QDate(2026, 2, 27));
        QCOMPARE(page->EntriesEdit()->text(), QString("10"));
        QCOMPARE(page->RemainingEdit()->text(), QString("10"));
        QCOMPARE(page->ConstraintsText()->text(),
                 QString(" 1 Month(s) :: 10 entries :: M 8:00 AM-12:00 PM :: W 6:00 PM-9:00 PM"));
        // Typing the entries of a new pass carries the number over to the remaining ones, so both
        // are stored as 12 although the contract says 10.
        vktest::TypeInto(page->EntriesEdit(), "12");
        QCOMPARE(page->RemainingEdit()->text(), QString("12"));
        QVERIFY(vktest::SaveScreenshot(page.get(), "VkPMemberContractPage-adding"));
        QTest::mouseClick(page->UpdateButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("<none>"));
        // The table was empty before this Update, so the highest Index is that of the row just
        // added.
        const long visits = Query("SELECT MAX([Index]) FROM [Memberships]");
        QCOMPARE(Memberships("[Index] = " + std::to_string(visits) + " AND ID_Number = 'm1' AND "
                             "Contract_Name = 'Ten visits' AND Paid = 0 AND Num_Of_Entries = 12 AND "
                             "Num_Of_Entries_Remaining = 12 AND Start_Date_Time = '2026-01-31 10:30:00' AND "
                             "End_Date_Time = '2026-02-27 10:30:00'"),
                 1L);
        QCOMPARE(page->m_arrAddedIndexes, std::vector<CString>{CString::Sprintf("%ld", visits)});
        QCOMPARE(page->Grid()->RowCount(), 1);
        QCOMPARE(page->Grid()->CellText(0, 0), QString("Ten visits"));
        QCOMPARE(page->Grid()->CellText(0, 1), QString(""));
        QCOMPARE(Enabled(*page), QString("00000001101"));

        // An annual contract from now overlaps it; from March it does not.
        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        Choose(*page, "Annual");
        QCOMPARE(page->EntriesEdit()->text(), QString("0"));
        QCOMPARE(Enabled(*page), QString("11111000010"));
        QTest::mouseClick(page->UpdateButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("This member already as a contract spanning the selected dates."));
        QCOMPARE(Memberships(), 1L);
        // Moving the start recalculates the end. The block pass ends on 27 February at 10:30, so a
        // start on 1 March is clear of it, whereas the start on 31 January was not.
        page->StartDate()->setDate(QDate(2026, 3, 1));
        QCOMPARE(page->EndDate()->date(), QDate(2027, 2, 28));
        page->EndTime()->setTime(QTime(23, 59));
        QTest::mouseClick(page->UpdateButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("<none>"));
        QCOMPARE(Memberships("Contract_Name = 'Annual' AND Start_Date_Time = '2026-03-01 10:30:00' AND "
                             "End_Date_Time = '2027-02-28 23:59:00' AND Num_Of_Entries = 0"),
                 1L);
        QCOMPARE(page->m_arrAddedIndexes.size(), size_t(2));
        QCOMPARE(page->Grid()->RowCount(), 2);

        // Refusals: no contract, an end not after the start.
        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        // The handler is called directly because Update is disabled until a contract is chosen,
        // and a mouse click on a disabled button does nothing.
        page->OnVkpUpdateButton();
        QCOMPARE(BalloonTitle(), QString("Select a Contract before saving."));
        QVERIFY(vktest::ClickGridCell(page->Grid(), 1, kContractColumn));
        QTest::mouseClick(page->EditButton(), Qt::LeftButton);
        QCOMPARE(Enabled(*page), QString("11111000010"));
        // The end is set to exactly the start, 1 March 10:30, to show that equal times are refused
        // as well as an earlier end.
        page->EndDate()->setDate(QDate(2026, 3, 1));
        page->EndTime()->setTime(QTime(10, 30));
        QTest::mouseClick(page->UpdateButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("Contract End Date/Time must be after Start Date/Time."));

        // Edit the block pass: it moves to the end of the list.
        Exec("UPDATE [Memberships] SET Paid = 1 WHERE [Index] = " + std::to_string(visits));
        QVERIFY(vktest::ClickGridCell(page->Grid(), 0, kContractColumn));
        QCOMPARE(page->m_strMembershipIndex, CString::Sprintf("%ld", visits));
        QTest::mouseClick(page->EditButton(), Qt::LeftButton);
        QCOMPARE(Enabled(*page), QString("11111110010"));
        vktest::TypeInto(page->RemainingEdit(), "5");
        page->EndTime()->setTime(QTime(23, 59));
        // Paid since the page read it: the edit is refused and the list is
        // read again, the membership shown as stored; edited again, it is
        // saved over what is stored.
        QTest::mouseClick(page->UpdateButton(), Qt::LeftButton);
        QCOMPARE(m_notices.LastText(), CString(CVkPMemberships::kChangedByAnotherUserText));
        QCOMPARE(Memberships("[Index] = " + std::to_string(visits) + " AND Paid = 1 AND "
                             "Num_Of_Entries_Remaining = 12"),
                 1L);
        // The list was read again, yet the same membership is selected: the selection is restored
        // by key. The 5 typed before the refusal is gone and the stored 12 is back.
        QCOMPARE(page->Grid()->RowKey(page->Grid()->SelectedRow()), qint64(visits));
        QCOMPARE(page->RemainingEdit()->text(), QString("12"));
        QCOMPARE(Enabled(*page), QString("00000001101"));
        QTest::mouseClick(page->EditButton(), Qt::LeftButton);
        vktest::TypeInto(page->RemainingEdit(), "5");
        page->EndTime()->setTime(QTime(23, 59));
        QTest::mouseClick(page->UpdateButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("<none>"));
        QCOMPARE(Memberships("[Index] = " + std::to_string(visits) + " AND Paid = 1 AND Num_Of_Entries = 12 AND "
                             "Num_Of_Entries_Remaining = 5 AND End_Date_Time = '2026-02-27 23:59:00'"),
                 1L);
        QCOMPARE(page->Grid()->RowCount(), 2);
        // The saved block pass now stands behind the annual contract, in row 1 instead of row 0,
        // and the selection went with it. An edit adds no Index, so the list of added memberships
        // still holds two.
        QCOMPARE(page->Grid()->RowKey(1), qint64(visits));
        QCOMPARE(page->Grid()->SelectedRow(), 1);
        QCOMPARE(page->m_arrAddedIndexes.size(), size_t(2));
        QCOMPARE(Enabled(*page), QString("00000001101"));

        // The last row, deleted by another user meanwhile: the edit says so
        // and the row leaves the list, the one before it selected.
        CDatabase other;
        // A connection of its own plays the other user, and is closed before the page tries to
        // write.
        other.Open(m_engine.dsn.c_str());
        other.ExecuteSQL(("DELETE FROM [Memberships] WHERE [Index] = " + std::to_string(visits)).c_str());
        other.Close();
        QTest::mouseClick(page->EditButton(), Qt::LeftButton);
        QTest::mouseClick(page->UpdateButton(), Qt::LeftButton);
        QCOMPARE(m_notices.LastText(), CString("The membership was deleted by another user."));
        QCOMPARE(Memberships(), 1L);
        QCOMPARE(page->Grid()->RowCount(), 1);
        QCOMPARE(page->Grid()->RowOfKey(visits), -1);
        QCOMPARE(page->Grid()->SelectedRow(), 0);
        QCOMPARE(page->m_strMembershipIndex, CString::Sprintf("%ld", long(page->Grid()->RowKey(0))));
        // The deleted membership had been added on this page, so its Index leaves the list of
        // added ones too: two become one.
        QCOMPARE(page->m_arrAddedIndexes.size(), size_t(1));
        QCOMPARE(Enabled(*page), QString("00000001101"));

        // Paid by another program and edited with nothing changed: the
        // payment stays, in the database and in the list.
        Exec("UPDATE [Memberships] SET Paid = 1");
        auto reopened = OpenPage();
        // The first page has not read the list since the payment, so its cell still shows the
        // unpaid text to compare with.
        const QString unpaid = page->Grid()->CellText(0, 1);
        QVERIFY(vktest::ClickGridCell(reopened->Grid(), 0, kContractColumn));
        const QString paid = reopened->Grid()->CellText(0, 1);
        QVERIFY(paid != unpaid);
        QTest::mouseClick(reopened->EditButton(), Qt::LeftButton);
        QTest::mouseClick(reopened->UpdateButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("<none>"));
        QCOMPARE(Memberships("Paid = 1"), 1L);
        QCOMPARE(reopened->Grid()->CellText(0, 1), paid);
    }

    void currentMembershipAndDeletes() {
        // The memberships are stored through the editor, not the page, so the page opens with an
        // empty list of added ones. The second argument of Save(), false, stores a new row, which
        // is why the same entries object can be used twice; the new Index comes back in e.index.
        CVkPMembershipEditor editor(&m_db, m_engine.databaseType, "m1", [this] { return m_now; });
        CVkPMembershipEntries e;
        e.contract = "Annual";
        e.SetStart(COleDateTime(2026, 1, 1, 0, 0, 0));
        e.SetEnd(COleDateTime(2026, 12, 31, 23, 59, 0));
        QCOMPARE(int(editor.Save(e, false)), int(CVkPMembershipEditor::kSaved));
        const long annual = e.index;
        e.contract = "Summer 2026";
        // The year is 2027, so this membership does not overlap the annual one and does not cover
        // the fixed moment. Only the annual one can be current.
        e.SetStart(COleDateTime(2027, 6, 1, 0, 0, 0));
        e.SetEnd(COleDateTime(2027, 8, 31, 23, 59, 0));
        QCOMPARE(int(editor.Save(e, false)), int(CVkPMembershipEditor::kSaved));
        Exec("UPDATE [Members] SET Contract_Unit = " + std::to_string(annual) + " WHERE ID_Number = 'm1'");

        auto page = OpenPage(annual);
        QCOMPARE(page->Grid()->RowCount(), 2);
        QCOMPARE(Enabled(*page), QString("00000001101"));
        QCOMPARE(page->ContractList()->currentText(), QString("Annual"));
        QCOMPARE(page->StartTime()->text(), QString("12:00 AM"));
        QCOMPARE(page->EndTime()->text(), QString("11:59 PM"));
        QCOMPARE(page->ConstraintsText()->text(), QString(" 1 Year(s)"));
        for (int column : {0, 2}) {
            QCOMPARE(page->Grid()->CellBackColor(0, column), QColor(0, 128, 0));
            QCOMPARE(page->Grid()->CellTextColor(0, column), QColor(255, 255, 255));
            QVERIFY(page->Grid()->CellBackColor(1, column) != QColor(0, 128, 0));
        }
        // The pixel is taken 3 in from the right edge at half height, to read the label's
        // background: it must have the same green as the marked row.
        const QImage label = page->CurrentLabel()->grab().toImage();
        QCOMPARE(QColor(label.pixel(label.width() - 3, label.height() / 2)), QColor(0, 128, 0));
        // The second row shown, so that the current one shows its colours.
        QVERIFY(vktest::ClickGridCell(page->Grid(), 1, kContractColumn));
        QCOMPARE(page->ContractList()->currentText(), QString("Summer 2026"));
        QVERIFY(vktest::SaveScreenshot(page.get(), "VkPMemberContractPage"));
        QVERIFY(vktest::ClickGridCell(page->Grid(), 0, kContractColumn));

        // No keeps it; Yes deletes the current membership.
        m_notices.QueueAnswer(IDNO);
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
        QCOMPARE(m_notices.LastText(),
                 CString("Are you sure you want to delete the selected contract without giving a refund."));
        QCOMPARE(m_notices.Notices().back().type, MB_YESNO | MB_ICONQUESTION);
        QCOMPARE(Memberships(), 2L);
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
        QCOMPARE(Memberships("[Index] = " + std::to_string(annual)), 0L);
        // Deleting the current membership must also clear the reference in the member's row and in
        // the page, or both would name an Index that is gone.
        QCOMPARE(Query("SELECT Contract_Unit FROM [Members] WHERE ID_Number = 'm1'"), 0L);
        QCOMPARE(page->m_nContractUnit, 0L);
        QCOMPARE(page->Grid()->RowCount(), 1);
        QCOMPARE(page->ContractList()->currentText(), QString("Summer 2026"));

        // One added here is taken off the list of added memberships.
        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        Choose(*page, "Summer 2026");
        // A contract with fixed dates brings its own start, 1 June 2026, and not the day of the
        // clock. The membership left over lies in 2027, so nothing overlaps.
        QCOMPARE(page->StartDate()->date(), QDate(2026, 6, 1));
        QCOMPARE(page->EndTime()->text(), QString("11:59 PM"));
        QTest::mouseClick(page->UpdateButton(), Qt::LeftButton);
        QCOMPARE(page->m_arrAddedIndexes.size(), size_t(1));
        m_notices.QueueAnswer(IDYES);
        // No row is clicked first: the membership just saved is the selected one, so Delete
        // applies to it.
        QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
        QVERIFY(page->m_arrAddedIndexes.empty());

        // The last one: empty entries, Add still there.
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
        QCOMPARE(Memberships(), 0L);
        QCOMPARE(page->Grid()->RowCount(), 0);
        QCOMPARE(page->ContractList()->currentIndex(), -1);
        QCOMPARE(page->ConstraintsText()->text(), QString());
        QCOMPARE(page->EntriesEdit()->text(), QString("0"));
        QCOMPARE(page->RemainingEdit()->text(), QString("0"));
        QCOMPARE(page->StartDate()->date(), QDate(2026, 1, 31));
        // With no row left the page holds "-1" as the selected Index, and the start date goes back
        // to the day of the clock.
        QCOMPARE(page->m_strMembershipIndex, CString("-1"));
        QVERIFY(page->AddButton()->isEnabled());
    }
};

// The .moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
VK_QTEST_REGISTER(CVkPMemberContractPageTest);

#include "VkPMemberContractPageTest.moc"
