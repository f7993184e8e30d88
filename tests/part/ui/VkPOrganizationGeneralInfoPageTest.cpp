// The organization page and its category dialog as a user drives them, on a
// member database: the dialog's price copy, balloons, OK and Cancel; the
// page's "Allow Members" cancelled, a new category saved with its price
// table, and an own category given up through the move dialog (cancelled
// once, then answered); screenshots of the three windows.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "tests/common/GridCellTyping.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtWindowTest.h"
#include "data/Schema.h"
#include "part/ui/VkPComboDlg.h"
#include "part/data/VkPOrganizationCategory.h"
#include "part/ui/VkPOrganizationCategoryDlg.h"
#include "part/ui/VkPOrganizationGeneralInfoPage.h"

using vktest::WhenShown;

// Opens the organization page and its category dialog on a freshly built database, acts on their
// controls, and compares the widgets, the public members and the stored rows. init gives each test
// two contracts and two categories, on which the later counts rest. Dialogs opened by the page are
// handled by a WhenShown callback, which must be set up before the click or save that opens them.
// Saving has two halves: OnSave decides and may refuse, and SavePage then writes the page's change
// and reports back through OnSaved.
class CVkPOrganizationGeneralInfoPageTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT

    template <class T>
    static T* Child(QWidget* w, const char* name) {
        // A missing child ends the run here with its name, so callers use the result without
        // testing it for null.
        T* c = w->findChild<T*>(name);
        if (!c) qFatal("no child %s", name);
        return c;
    }
    // Leaves the balloon open, so a test can go on to read its timeout or text after its title.
    static QString BalloonTitle() { return CBalloonTip::Current() ? CBalloonTip::Current()->Title() : QString(); }
    // A click on a check box's indicator (its centre may lie beyond its text).
    static void ClickCheck(QCheckBox* check) {
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }
    static void ClickOK(QWidget* w) { QTest::mouseClick(Child<QPushButton>(w, "buttonOK"), Qt::LeftButton); }
    void Sql(const std::string& sql) { Exec(sql); }
    // Row 0 is the "<All>" row, whose price is copied down. Only "Annual" starts with a price, so
    // a test can tell an untouched 90.00 from a copied or typed value.
    static CVkPContractPrices ThreeContracts() {
        return {{"<All>", ""}, {"Annual", "90.00"}, {"Monthly", ""}};
    }
    // An organization page on the member database, shown.
    std::unique_ptr<CVkPOrganizationGeneralInfoPage> OpenPage(int nMode, const char* ownCategory = "") {
        auto page = std::make_unique<CVkPOrganizationGeneralInfoPage>();
        page->m_pDatabase = &m_db;
        page->m_nMode = nMode;
        page->m_strCategory = "Business";
        page->m_strHomePhone = "5551234567";
        page->m_strZip = "12345";
        page->m_strEmergencyName = "Pat Doe";
        page->m_strAddressLine1 = "1 Main St";
        page->m_strCity = "Springfield";
        page->m_strState = "IL";
        // An empty ownCategory gives 0 and a name such as "Club" gives 1. The pointer is read
        // here, so it must not be null.
        page->m_bAllowMembers = *ownCategory != 0;
        page->m_strCategoryName = ownCategory;
        // Called by hand once the members are set, because the controls take their first values
        // from them: the category combo shows "Business" from m_strCategory.
        page->OnInitDialog();
        page->resize(620, 420);
        page->show();
        // A window that does not appear only gives a warning; the test goes on and its own checks
        // decide.
        if (!QTest::qWaitForWindowExposed(page.get())) qWarning("the page is not shown");
        return page;
    }
    long MemberCount(const char* where) { return Count("Members", where); }
    // The page's save as the member dialog runs it: the page decides, the
    // change is written (the dialog writes it with the organization's row),
    // and the page is told.
    bool SavePage(CVkPOrganizationGeneralInfoPage& page) {
        // The order matters: a refusal in OnSave returns before anything is written, and OnSaved
        // is reached only after the write reports Done, so the page is never told of a save that
        // failed.
        if (!page.OnSave()) return false;
        CVkPOrganizationCategory category(&m_db, m_engine.databaseType);
        if (category.Save(page.OwnCategoryChange()) != CVkPOrganizationCategory::Result::Done) {
            qWarning("%s", category.GetLastError().GetString());
            return false;
        }
        page.OnSaved();
        return true;
    }

private slots:
    void initTestCase() { StartDatabase(); }
    void init() {
        // ResetDatabase hands back an error text, and an empty one means success. The schema is
        // then built on the emptied database, before the rows below can go in.
        QCOMPARE(QString::fromStdString(vktest::ResetDatabase(m_db, m_engine.kind)), QString());
        CString error;
        QVERIFY2(VkCreateSchema(m_db, m_engine.databaseType, CString(vktest::SchemaFolder().string()), error, true),
                 error.GetString());
        for (const char* contract : {"Monthly", "Annual"})
            Sql(std::string("INSERT INTO [Member Contracts] (Contract, Day) VALUES ('") + contract + "', -1)");
        // These two rows are the baseline of the later counts: 2 means no category was added, 3
        // means one was.
        for (const char* category : {"Business", "Staff"})
            Sql(std::string("INSERT INTO [Categories] (Category) VALUES ('") + category + "')");
        // Each category gets a different sub category, so the move dialog's second list shows
        // whether it followed the choice in the first.
        Sql("INSERT INTO [Sub Categories] (Category, Sub_Category) VALUES ('Staff', 'Coaches')");
        Sql("INSERT INTO [Sub Categories] (Category, Sub_Category) VALUES ('Business', 'Retail')");
        m_notices.Clear();
    }
    void cleanup() {
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
    }
    void cleanupTestCase() { StopDatabase(); }

    void categoryDialogCopiesValidatesAndWritesBack() {
        CVkPOrganizationCategoryDlg dlg;
        // The prices go in before the dialog is shown, as the grid is expected to hold all three
        // rows right after show.
        dlg.m_varPrices = ThreeContracts();
        dlg.show();
        CDataGridCtrl* grid = dlg.Grid();
        QCOMPARE(grid->RowCount(), 3);
        QCOMPARE(grid->CellText(1, 1), QString("90.00"));
        QVERIFY(!Child<QLineEdit>(&dlg, "editLimit")->isEnabled());
        QVERIFY(!Child<QLineEdit>(&dlg, "editBlock")->isEnabled());

        // A price typed into the first row goes to every row; another row
        // changes only itself.
        QVERIFY(vktest::TypeIntoCell(grid, 0, 1, "12.50"));
        QCOMPARE(grid->CellText(1, 1), QString("12.50"));
        QCOMPARE(grid->CellText(2, 1), QString("12.50"));
        QVERIFY(vktest::TypeIntoCell(grid, 2, 1, "7.00"));
        QCOMPARE(grid->CellText(1, 1), QString("12.50"));

        // The refusals, each at its field, in the order of the fields.
        ClickOK(&dlg);
        QCOMPARE(BalloonTitle(), QString("Enter Category Name."));
        QCOMPARE(CBalloonTip::Current()->Timeout(), 4000);
        QVERIFY(dlg.isVisible());
        vktest::TypeInto(Child<QLineEdit>(&dlg, "editName"), "Acme Club");
        ClickCheck(Child<QCheckBox>(&dlg, "checkLimit"));
        QVERIFY(Child<QLineEdit>(&dlg, "editLimit")->isEnabled());
        // A limit of "0" is refused although the field is filled. Each step here mends only the
        // field last complained about, so the next OK gets as far as the following check: name,
        // then limit, then block code.
        vktest::TypeInto(Child<QLineEdit>(&dlg, "editLimit"), "0");
        ClickOK(&dlg);
        QCOMPARE(BalloonTitle(), QString("Member Limit must be greater than Zero(0)."));
        // The edit drops the letter as it is typed, leaving "25", so this limit passes the next
        // OK.
        vktest::TypeInto(Child<QLineEdit>(&dlg, "editLimit"), "25x");
        QCOMPARE(Child<QLineEdit>(&dlg, "editLimit")->text(), QString("25"));
        ClickCheck(Child<QCheckBox>(&dlg, "checkBlock"));
        ClickOK(&dlg);
        QCOMPARE(BalloonTitle(), QString("Enter Block Code."));
        QVERIFY(dlg.isVisible());
        vktest::TypeInto(Child<QLineEdit>(&dlg, "editBlock"), "AC");
        QVERIFY(vktest::SaveScreenshot(&dlg, "VkPOrganizationCategoryDlg"));

        ClickOK(&dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strCategoryName, CString("Acme Club"));
        QVERIFY(dlg.m_bMemberLimit && dlg.m_bBlockCode);
        QCOMPARE(dlg.m_strMemberLimit, CString("25"));
        QCOMPARE(dlg.m_strBlockCode, CString("AC"));
        // The 12.50 typed into the "<All>" row does not come back in its own entry; it lives on in
        // "Annual", while "Monthly" has the 7.00 typed over it.
        QCOMPARE(dlg.m_varPrices[0].strPrice, CString(""));
        QCOMPARE(dlg.m_varPrices[1].strPrice, CString("12.50"));
        QCOMPARE(dlg.m_varPrices[2].strPrice, CString("7.00"));

        // Cancel writes nothing back; a stored category keeps its name.
        CVkPOrganizationCategoryDlg stored;
        // Mode 1 stands for a category already stored, which makes the name read-only.
        stored.m_nMode = 1;
        stored.m_strCategoryName = "Acme Club";
        stored.m_varPrices = ThreeContracts();
        stored.show();
        QVERIFY(Child<QLineEdit>(&stored, "editName")->isReadOnly());
        QVERIFY(vktest::TypeIntoCell(stored.Grid(), 1, 1, "1.00"));
        ClickCheck(Child<QCheckBox>(&stored, "checkBlock"));
        QTest::mouseClick(Child<QPushButton>(&stored, "buttonCancel"), Qt::LeftButton);
        QCOMPARE(stored.result(), int(QDialog::Rejected));
        // The grid took 1.00, but the caller's list still holds 90.00: edits stay in the controls
        // until OK.
        QCOMPARE(stored.m_varPrices[1].strPrice, CString("90.00"));
        QCOMPARE(stored.m_bBlockCode, 0);
    }

    void allowMembersCancelledClearsTheCheck() {
        auto page = OpenPage(0);
        QCheckBox* check = Child<QCheckBox>(page.get(), "checkAllowMembers");
        QPushButton* more = Child<QPushButton>(page.get(), "buttonAllowMembers");
        QVERIFY(!more->isEnabled());
        QCOMPARE(Child<QComboBox>(page.get(), "comboCategory")->currentText(), QString("Business"));
        QVERIFY(Child<QComboBox>(page.get(), "comboSubCategory")->isEnabled());
        bool shown = false;
        // Set up before the click, because the dialog opens and closes inside it. That is also why
        // the callback may capture the local flag by reference, and why the flag can be checked
        // straight afterwards.
        WhenShown<CVkPOrganizationCategoryDlg>([&](CVkPOrganizationCategoryDlg* d) {
            shown = true;
            // The "<All>" row and one row for each of the two contracts from init.
            QCOMPARE(d->Grid()->RowCount(), 3);
            d->reject();
        });
        ClickCheck(check);
        QVERIFY(shown);
        QVERIFY(!check->isChecked());
        QVERIFY(!more->isEnabled());
        QCOMPARE(page->m_bAllowMembers, 0);

        // Saved without an own category: the members as the controls show them.
        QVERIFY(page->OnSave());
        QCOMPARE(page->m_strCategory, CString("Business"));
        QCOMPARE(page->m_strHomePhone, CString("5551234567"));
        QCOMPARE(page->m_strZip, CString("12345"));
        QCOMPARE(Count("Categories"), 2L);
    }

    // A price must be an amount, and a new category's name must be able to
    // name its price table; the refusals say what is wrong and allowed.
    void categoryDialogRefusesTextPricesAndNamesWithoutATable() {
        CVkPOrganizationCategoryDlg dlg;
        dlg.m_varPrices = {{"<All>", ""}, {"Annual", "90.00"}, {"Monthly", "ten dollars"}};
        dlg.show();
        CDataGridCtrl* grid = dlg.Grid();
        // The result is not checked, since this entry is meant to be refused: the balloon appears
        // and the cell goes back to 90.00.
        vktest::TypeIntoCell(grid, 1, 1, "ten dollars");
        QCOMPARE(BalloonTitle(), QString("\"ten dollars\" is not a price."));
        QCOMPARE(grid->CellText(1, 1), QString("90.00"));
        // A refused entry in the first row must not be copied down either, so "Annual" keeps its
        // 90.00.
        vktest::TypeIntoCell(grid, 0, 1, "abc");
        QCOMPARE(grid->CellText(1, 1), QString("90.00"));
        // An accepted amount is put into one form: "$12.5" loses its sign and gains a digit to
        // become "12.50".
        vktest::TypeIntoCell(grid, 1, 1, "$12.5");
        QCOMPARE(grid->CellText(1, 1), QString("12.50"));

        vktest::TypeInto(Child<QLineEdit>(&dlg, "editName"), "Acme");
        // The stored text that is no amount must be corrected first.
        ClickOK(&dlg);
        // This text came in with m_varPrices and was never typed, so the check on cell entry did
        // not see it; OK has to look at the rows again.
        QCOMPARE(BalloonTitle(), QString("\"ten dollars\" is not a price."));
        QVERIFY(dlg.isVisible());
        vktest::TypeIntoCell(grid, 2, 1, "3");
        QCOMPARE(grid->CellText(2, 1), QString("3.00"));

        // Three different reasons for one refusal: a letter outside A to Z, square brackets, which
        // are not among the listed signs, and a name made of allowed letters that is already the
        // name of the members table.
        for (const char* name : {"Caf\xc3\xa9 Club", "A&B [Club]", "Members"}) {
            // (Qt Test types ASCII keys only.)
            Child<QLineEdit>(&dlg, "editName")->setText(QString::fromUtf8(name));
            ClickOK(&dlg);
            QCOMPARE(BalloonTitle(), QString("Category name not allowed."));
            QVERIFY2(CBalloonTip::Current()->Text().contains("A to Z and a to z, the digits 0 to 9, blanks and these "
                                                             "signs: _\"`'~!/\\<>?:*&^%$#@+|;.()"),
                     qPrintable(CBalloonTip::Current()->Text()));
            QVERIFY(dlg.isVisible());
        }
        QVERIFY(vktest::SaveScreenshot(&dlg, "VkPOrganizationCategoryDlgName"));
        // Close to the refused "A&B [Club]", but round brackets are in the list of allowed signs,
        // so OK goes through.
        vktest::TypeInto(Child<QLineEdit>(&dlg, "editName"), "A&B (Club)");
        ClickOK(&dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_varPrices[1].strPrice, CString("12.50"));
        QCOMPARE(dlg.m_varPrices[2].strPrice, CString("3.00"));
    }

    void newCategorySavedWithItsPriceTable() {
        auto page = OpenPage(0);
        // This value is expected in Added_By of the stored category below.
        page->m_strCallingProgram = "Q";
        WhenShown<CVkPOrganizationCategoryDlg>([&](CVkPOrganizationCategoryDlg* d) {
            vktest::TypeInto(Child<QLineEdit>(d, "editName"), "Acme Club");
            // Typed into the "<All>" row, so both contracts get 15.00; the price table is later
            // expected to hold two such rows.
            QVERIFY(vktest::TypeIntoCell(d->Grid(), 0, 1, "15.00"));
            ClickCheck(Child<QCheckBox>(d, "checkLimit"));
            vktest::TypeInto(Child<QLineEdit>(d, "editLimit"), "2");
            ClickOK(d);
        });
        ClickCheck(Child<QCheckBox>(page.get(), "checkAllowMembers"));
        QVERIFY(Child<QCheckBox>(page.get(), "checkAllowMembers")->isChecked());
        QVERIFY(Child<QPushButton>(page.get(), "buttonAllowMembers")->isEnabled());
        QVERIFY(vktest::SaveScreenshot(page.get(), "VkPOrganizationGeneralInfoPage"));
        // The page alone writes nothing: the dialog's save does.
        QVERIFY(page->OnSave());
        // Still the two categories from init, although OnSave agreed. SavePage calls OnSave a
        // second time, so deciding twice before the write must do no harm.
        QCOMPARE(Count("Categories"), 2L);
        QVERIFY(SavePage(*page));
        // The table name is made from the category name with the blank turned into an underscore:
        // "Acme Club" gives "Acme_Club". The limit is kept in two columns, the flag in
        // Member_Limit and the number in Members.
        QCOMPARE(Count("Categories", "Category = 'Acme Club' AND Table_Name = 'Acme_Club' AND Added_By = 'Q' AND "
                                     "Member_Limit = 1 AND Members = '2' AND Full = 0"),
                 1L);
        QCOMPARE(Count("Acme_Club", "Area = '<All>' AND Category_Price = '15.00'"), 2L);
        QCOMPARE(page->m_strCategoryName, CString("Acme Club"));

        // Saving again updates the category it made.
        page->m_strMemberLimit = "3";
        // The limit was changed on the page's member, without the dialog. A count of 1 afterwards
        // shows that the existing row took the new limit.
        QVERIFY(SavePage(*page));
        QCOMPARE(Count("Categories", "Category = 'Acme Club' AND Members = '3'"), 1L);

        // Another organization may not take the name.
        auto other = OpenPage(0);
        WhenShown<CVkPOrganizationCategoryDlg>([&](CVkPOrganizationCategoryDlg* d) {
            // Differs from the stored name only in case. The dialog itself lets it through; the
            // refusal comes from the page's OnSave, which compares it with the stored categories.
            vktest::TypeInto(Child<QLineEdit>(d, "editName"), "ACME CLUB");
            ClickOK(d);
        });
        ClickCheck(Child<QCheckBox>(other.get(), "checkAllowMembers"));
        QVERIFY(!other->OnSave());
        QCOMPARE(BalloonTitle(), QString("Category name already exist."));
        // Business, Staff and the first page's Acme Club; the refused page added nothing.
        QCOMPARE(Count("Categories"), 3L);
    }

    void ownCategoryGivenUpThroughTheMoveDialog() {
        {
            CVkPOrganizationCategory category(&m_db, m_engine.databaseType);
            CVkPOwnCategorySettings settings;
            settings.strName = "Club";
            settings.bMemberLimit = true;
            settings.strMemberLimit = "5";
            // Add creates the category together with its price table, so the page opened below
            // finds both as if they had been saved earlier.
            QVERIFY(category.Add(settings, {{"<All>", ""}, {"Annual", "9.00"}, {"Monthly", "1.00"}}, "T") ==
                    CVkPOrganizationCategory::Result::Done);
        }
        Sql("INSERT INTO [Members] (ID_Number, Last_Name, Category, Sub_Category) VALUES ('A1', 'One', 'Club', '')");
        Sql("INSERT INTO [Members] (ID_Number, Last_Name, Category, Sub_Category) VALUES ('A2', 'Two', 'Club', '')");
        auto page = OpenPage(1, "Club");
        // OpenPage set only the category's name, so the limit and the prices checked here were
        // read from the database by OnInitDialog.
        QCOMPARE(page->m_bMemberLimit, 1);
        QCOMPARE(page->m_strMemberLimit, CString("5"));
        QCOMPARE(page->m_varPrices[1].strPrice, CString("9.00"));
        QVERIFY(Child<QPushButton>(page.get(), "buttonAllowMembers")->isEnabled());
        WhenShown<CVkPOrganizationCategoryDlg>([&](CVkPOrganizationCategoryDlg* d) {
            QVERIFY(Child<QLineEdit>(d, "editName")->isReadOnly());
            d->reject();
        });
        QTest::mouseClick(Child<QPushButton>(page.get(), "buttonAllowMembers"), Qt::LeftButton);
        QCOMPARE(page->m_strCategoryName, CString("Club"));

        // Clearing the check opens no dialog and writes nothing; where the members should go is
        // asked only when the page is saved.
        ClickCheck(Child<QCheckBox>(page.get(), "checkAllowMembers"));
        QVERIFY(!Child<QPushButton>(page.get(), "buttonAllowMembers")->isEnabled());

        // Cancel in the move dialog: the save is refused and nothing changes.
        WhenShown<CVkPComboDlg>([&](CVkPComboDlg* d) { d->reject(); });
        // The two members still belong to "Club", so without a new category for them the save
        // cannot go on.
        QVERIFY(!page->OnSave());
        QCOMPARE(MemberCount("Category = 'Club'"), 2L);
        QCOMPARE(Count("Categories", "Category = 'Club'"), 1L);

        // Answered: the members move, the category and its table go.
        WhenShown<CVkPComboDlg>([&](CVkPComboDlg* d) {
            QStringList offered;
            for (int i = 0; i < d->PrimaryList()->count(); ++i) offered << d->PrimaryList()->itemText(i);
            // "Club" itself is not offered, since the members cannot move to the category being
            // given up.
            QCOMPARE(offered, QStringList({"Business", "Staff"}));
            // Index 1 is "Staff"; choosing it must refill the second list, whose first entry is
            // then "Coaches" and not the "Retail" of "Business".
            d->PrimaryList()->setCurrentIndex(1);
            QCOMPARE(d->SecondaryList()->itemText(0), QString("Coaches"));
            d->SecondaryList()->setCurrentIndex(0);
            QVERIFY(vktest::SaveScreenshot(d, "VkPOrganizationGeneralInfoPageMove"));
            d->OnOK();
        });
        // The save refused above can simply be run again: OnSave asks once more, and this time
        // gets an answer to write.
        QVERIFY(SavePage(*page));
        QCOMPARE(MemberCount("Category = 'Staff' AND Sub_Category = 'Coaches'"), 2L);
        QCOMPARE(Count("Categories", "Category = 'Club'"), 0L);
        QCOMPARE(page->m_bHadOwnCategory, 0);
        // Starts as true so that a Count that succeeds fails the test; only the exception for a
        // missing table clears it. The exception is caught by pointer, so it has to be released
        // with Delete.
        bool tableLeft = true;
        try {
            Count("Club");
        } catch (CException* e) {
            e->Delete();
            tableLeft = false;
        }
        QVERIFY(!tableLeft);
    }

    void noCategorySelectedIsRefused() {
        auto page = OpenPage(0);
        // An index of -1 leaves the combo box with no selection, undoing the "Business" that
        // OpenPage had put there.
        Child<QComboBox>(page.get(), "comboCategory")->setCurrentIndex(-1);
        QVERIFY(!page->OnSave());
        QCOMPARE(BalloonTitle(), QString("No category selected."));
    }
};

VK_QTEST_REGISTER(CVkPOrganizationGeneralInfoPageTest);
#include "VkPOrganizationGeneralInfoPageTest.moc"
