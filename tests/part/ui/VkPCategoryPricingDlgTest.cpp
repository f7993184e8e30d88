// The category pricing dialog on a member database (SQLite): prices typed
// into "<Default>" and into a category's "<All>" column fill their cells,
// OK writes them into the price tables; a price that is no amount is put
// back; without a database, a message and no dialog, also from the
// categories pane's "Pricing".
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "dbcore/DynamicRecordset.h"
#include "tests/common/GridCellTyping.h"
#include "tests/common/QtMemberDatabaseFixture.h"
#include "tests/common/QtWindowTest.h"
#include "part/ui/VkPCategoriesDlg.h"
#include "part/ui/VkPCategoryPricingDlg.h"
#include "part/data/VkPMemberPriceTable.h"
#include "part/data/VkPMemberPrices.h"

using vktest::WhenShown;

// Each test starts from a member database that init() makes afresh and fills with two categories,
// two contracts and one price. The dialog runs modally, so a test hands its acts to WhenShown
// first and then calls exec(), which returns once those acts have closed the dialog. Checks on the
// grid therefore sit inside the callback, and most checks on the stored prices come after exec().
// Grid cells are addressed by number: row 0 is Annual and row 1 Monthly; column 1 is "<Default>",
// 2 to 4 are Adult's "<All>", Senior and Student, and 5 is Youth's "<All>".
class VkPCategoryPricingDlgTest : public QObject, public vktest::QtMemberDatabaseFixture {
    Q_OBJECT

    // Adult with the sub-categories Senior and Student, Youth without;
    // contracts Annual and Monthly; one price stored.
    void AddCategoriesAndContracts() {
        // The price table carries the category's own name, which is why the tests can query
        // [Adult] and [Youth] directly.
        for (const char* category : {"Adult", "Youth"}) {
            Exec(std::string("INSERT INTO [Categories] (Category, Table_Name) VALUES ('") + category + "', '" +
                 category + "')");
            CString error;
            QVERIFY2(CreateMemberPriceTable(m_db, m_engine.databaseType, category, error), error.GetString());
        }
        // Sub-categories and contracts go in against the alphabet, so the order the tests expect,
        // Senior before Student and Annual before Monthly, cannot come from the order of
        // insertion.
        for (const char* sub : {"Student", "Senior"})
            Exec(std::string("INSERT INTO [Sub Categories] (Category, Sub_Category) VALUES ('Adult', '") + sub + "')");
        for (const char* contract : {"Monthly", "Annual"})
            Exec(std::string("INSERT INTO [Member Contracts] (Contract) VALUES ('") + contract + "')");
        // Adult's table stays empty; a later test counts on that to see that nothing was written
        // to it.
        Exec("INSERT INTO [Youth] (Contract, Area, Category_Price) VALUES ('Monthly', '<All>', '$5.00')");
    }
    // Returns the stored price of one contract and area. Unless exactly one row matches, it
    // returns a text such as "<0 rows>", so a missing or doubled row fails the comparison visibly
    // and is not mistaken for an empty price.
    std::string Price(const char* table, const char* contract, const char* area) {
        const std::string where = std::string(" WHERE Contract = '") + contract + "' AND Area = '" + area + "'";
        // Count takes the bare condition, so the 7 characters of " WHERE " are cut off.
        if (Count(table, where.substr(7)) != 1) return "<" + std::to_string(Count(table, where.substr(7))) + " rows>";
        CDynamicRecordset rs(&m_db);
        rs.Open(("SELECT Category_Price FROM [" + std::string(table) + "]" + where).c_str());
        return rs.IsEOF() ? std::string() : std::string(rs.GetValueAsString("Category_Price"));
    }
    // Joins a row's cells with bars: "Annual|||||" is the contract followed by five empty prices.
    static QString RowText(CDataGridCtrl* grid, int row) {
        QStringList cells;
        for (int c = 0; c < grid->ColumnCount(); ++c) cells << grid->CellText(row, c);
        return cells.join('|');
    }

private slots:
    void initTestCase() { StartDatabase("VkPart"); }
    void init() {
        FreshMemberDatabase();
        AddCategoriesAndContracts();
    }
    void cleanup() {
        // The current balloon is shared by the whole program; one left open would still be found
        // by the next test's checks.
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
    }
    void cleanupTestCase() { StopDatabase(); }

    void typedPricesFillTheirCellsAndOKWritesThem() {
        CVkPCategoryPricingDlg dlg(&m_db);
        dlg.m_nDatabaseType = m_engine.databaseType;
        // Set inside the callback and checked after exec(), it proves that the acts ran at all.
        bool acted = false;
        WhenShown<CVkPCategoryPricingDlg>([&](CVkPCategoryPricingDlg* d) {
            acted = true;
            CDataGridCtrl* grid = d->Grid();
            QCOMPARE(d->windowTitle(), QString("Category Pricing"));
            QStringList headings;
            for (int c = 0; c < grid->ColumnCount(); ++c)
                headings << grid->ColumnGroupCaption(c) + ":" + grid->ColumnCaption(c);
            // A heading reads group, colon, caption; the first two columns belong to no category,
            // so nothing stands before their colon.
            QCOMPARE(headings.join(';'), QString(":Category;:<Default>;Adult:<All>;Adult:Senior;Adult:Student;"
                                                 "Youth:<All>"));
            QCOMPARE(RowText(grid, 0), QString("Annual|||||"));
            QCOMPARE(RowText(grid, 1), QString("Monthly|||||$5.00"));

            // "<Default>" fills the whole row, replacing even the $5.00 stored for Youth.
            QVERIFY(vktest::TypeIntoCell(grid, 1, 1, "$30.00"));
            QCOMPARE(RowText(grid, 1), QString("Monthly|$30.00|$30.00|$30.00|$30.00|$30.00"));
            // A category's "<All>" reaches only its own sub-categories: columns 3 and 4 follow
            // column 2, while "<Default>" and Youth stay empty.
            QVERIFY(vktest::TypeIntoCell(grid, 0, 2, "$22.50"));
            QCOMPARE(RowText(grid, 0), QString("Annual||$22.50|$22.50|$22.50|"));
            // Typed without the sign, shown with it.
            QVERIFY(grid->EditCell(0, 5));
            vktest::GridEditor<QLineEdit>(grid)->setText("4");
            grid->FinishEdit();
            QCOMPARE(grid->CellText(0, 5), QString("$4.00"));
            // No amount: put back, with the reason in a balloon.
            QVERIFY(grid->EditCell(0, 3));
            vktest::GridEditor<QLineEdit>(grid)->setText("half");
            grid->FinishEdit();
            // The price put back is the one that the "<All>" entry above filled in.
            QCOMPARE(grid->CellText(0, 3), QString("$22.50"));
            QVERIFY(CBalloonTip::Current());
            QCOMPARE(CBalloonTip::Current()->Title(), QString("\"half\" is not a price."));
            CBalloonTip::Current()->close();
            // The contract column takes no typing.
            QVERIFY(!grid->EditCell(0, 0));
            QVERIFY(vktest::SaveScreenshot(d, "VkPCategoryPricingDlg"));
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(acted);
        // The balloon about "half" does not count as a notice, so zero means that saving raised no
        // message.
        QCOMPARE(m_notices.Count(), size_t(0));
        QCOMPARE(Price("Adult", "Annual", "<All>"), std::string("$22.50"));
        QCOMPARE(Price("Adult", "Annual", "Senior"), std::string("$22.50"));
        QCOMPARE(Price("Adult", "Monthly", "Student"), std::string("$30.00"));
        QCOMPARE(Price("Youth", "Monthly", "<All>"), std::string("$30.00"));
        QCOMPARE(Price("Youth", "Annual", "<All>"), std::string("$4.00"));
    }

    void cancelWritesNothingAndAFailedSaveKeepsTheDialogOpen() {
        // Youth already has a Monthly row, so saving a new price there needs an UPDATE, which is
        // made to fail; Adult has no rows and would need inserts.
        RefuseWrites("Youth", "UPDATE");
        CVkPCategoryPricingDlg dlg(&m_db);
        dlg.m_nDatabaseType = m_engine.databaseType;
        WhenShown<CVkPCategoryPricingDlg>([&](CVkPCategoryPricingDlg* d) {
            QVERIFY(vktest::TypeIntoCell(d->Grid(), 1, 1, "$7.00"));
            d->OnOK();
            QVERIFY(d->isVisible());
            QVERIFY(m_notices.LastText().Find("refused by test") >= 0);
            QCOMPARE(d->Grid()->CellText(1, 2), QString("$7.00"));
            d->reject();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        // The typed default also filled Adult's cells, so an empty table shows that the failed
        // save left no part of itself behind.
        QCOMPARE(Count("Adult"), 0L);
        QCOMPARE(Price("Youth", "Monthly", "<All>"), std::string("$5.00"));
    }

    // A price another user changed while the dialog is open: OK is refused
    // in the message box, the dialog shows the prices as stored now, and
    // OK then saves over them.
    void aPriceAnotherUserChangedIsReadAgain() {
        CVkPCategoryPricingDlg dlg(&m_db);
        dlg.m_nDatabaseType = m_engine.databaseType;
        WhenShown<CVkPCategoryPricingDlg>([&](CVkPCategoryPricingDlg* d) {
            QVERIFY(vktest::TypeIntoCell(d->Grid(), 1, 5, "$7.00"));
            // Runs after the dialog has read $5.00 and before OK, so the stored price no longer
            // matches the one the dialog started from.
            Exec("UPDATE [Youth] SET Category_Price = '$6.00' WHERE Contract = 'Monthly'");
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QVERIFY(d->isVisible());
            QVERIFY(m_notices.LastText().Find(CVkPMemberPrices::kChangedByAnotherUserText) >= 0);
            QCOMPARE(d->Grid()->CellText(1, 5), QString("$6.00"));
            // The cell typed in is still the current one.
            QCOMPARE(d->Grid()->SelectedRow(), 1);
            QCOMPARE(d->Grid()->CurrentColumn(), 5);
            QVERIFY(vktest::SaveScreenshot(d, "VkPCategoryPricingDlg_read_again"));
            // Reading again replaced the typed $7.00 with $6.00, so the price has to be entered a
            // second time.
            QVERIFY(vktest::TypeIntoCell(d->Grid(), 1, 5, "$7.00"));
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(Price("Youth", "Monthly", "<All>"), std::string("$7.00"));
    }

    // A category whose price table is gone: the dialog opens, that category
    // shows no prices, the others stay editable, and OK makes its table.
    void aMissingPriceTableStopsNoCategory() {
        Exec("DROP TABLE [Adult]");
        CVkPCategoryPricingDlg dlg(&m_db);
        dlg.m_nDatabaseType = m_engine.databaseType;
        QString shown;
        WhenShown<CVkPCategoryPricingDlg>([&](CVkPCategoryPricingDlg* d) {
            CDataGridCtrl* grid = d->Grid();
            // Only captured here and compared after exec(): a failing QCOMPARE would leave the
            // callback before OK is clicked.
            shown = RowText(grid, 1);
            QVERIFY(vktest::TypeIntoCell(grid, 1, 5, "$6.00"));
            QVERIFY(vktest::TypeIntoCell(grid, 0, 2, "$2.00"));
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        const int result = dlg.exec();
        // Checked ahead of the result, so a message raised by the missing table is what fails
        // first.
        QCOMPARE(m_notices.Count(), size_t(0));
        QCOMPARE(shown, QString("Monthly|||||$5.00"));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(Price("Youth", "Monthly", "<All>"), std::string("$6.00"));
        QCOMPARE(Price("Adult", "Annual", "<All>"), std::string("$2.00"));
        QCOMPARE(Price("Adult", "Annual", "Senior"), std::string("$2.00"));
    }

    void withoutADatabaseAMessageAndNoDialog() {
        CVkPCategoryPricingDlg dlg(nullptr);
        // No acts are queued, since exec() is expected to return without showing the dialog.
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(m_notices.LastText(), CString("No member database is open: the category prices cannot be shown."));

        // "Pricing" of the categories pane opens it on the pane's member
        // database, or says there is none.
        CVkPCategoriesDlg pane(nullptr, "T");
        QSignalSpy requested(&pane, &CVkPCategoriesDlg::pricingRequested);
        m_notices.Clear();
        pane.OnVkpPricingButton();
        // The signal is emitted even when there is no database to open the dialog on.
        QCOMPARE(requested.count(), 1);
        QCOMPARE(m_notices.Count(), size_t(1));
        pane.m_pMemberDatabase = &m_db;
        bool shown = false;
        WhenShown<CVkPCategoryPricingDlg>([&](CVkPCategoryPricingDlg* d) {
            // Two rows, one for each contract, show that the dialog loaded from the pane's
            // database.
            shown = d->Grid()->RowCount() == 2;
            d->reject();
        });
        pane.OnVkpPricingButton();
        QVERIFY(shown);
        QCOMPARE(requested.count(), 2);
        // Still the one message from the first call; the second opened the dialog without adding
        // another.
        QCOMPARE(m_notices.Count(), size_t(1));
    }
};

VK_QTEST_REGISTER(VkPCategoryPricingDlgTest);
#include "VkPCategoryPricingDlgTest.moc"
