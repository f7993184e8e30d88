// The member dialog's "General Info" page on its own, on a member database:
// its category and sub-category lists, the members it shows and takes back,
// and its refusals.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QRadioButton>

#include "uikit/BalloonTip.h"
#include "uikit/MaskEditCtrl.h"
#include "tests/common/QtMemberDatabaseFixture.h"
#include "part/ui/VkPMemberGeneralInfoPage.h"

namespace {

// Items come in display order, so a comparison checks the order as well as the content. The rows
// go in as Staff, Faculty, Student and are expected back as Faculty, Staff, Student.
QStringList GeneralInfoItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// The balloon shown now: its title and time, at the control.
void ExpectGeneralInfoBalloon(const QString& title) {
    // A failed check returns from this helper only and the calling test runs on. Checking the
    // pointer first keeps the lines below from dereferencing null.
    QVERIFY(CBalloonTip::Current());
    QCOMPARE(CBalloonTip::Current()->Title(), title);
    QCOMPARE(CBalloonTip::Current()->Timeout(), 4000);
    QCOMPARE(CBalloonTip::Current()->GetIcon(), CBalloonTip::Error);
    // Closed here so that the next check can't meet this balloon. When a check above fails,
    // cleanup() closes it instead.
    CBalloonTip::Current()->close();
}

}  // namespace

// Each test gets fresh rows from init(), opens a page with OpenPage(), works its controls and,
// after OnSave(), reads the page's fields back. QObject has to stay the first base class, as moc
// requires.
class VkPMemberGeneralInfoPageTest : public QObject, public vktest::QtMemberDatabaseFixture {
    Q_OBJECT

    std::unique_ptr<CVkPMemberGeneralInfoPage> OpenPage() {
        auto page = std::make_unique<CVkPMemberGeneralInfoPage>();
        // The page only borrows the fixture's database. The fields must be set before
        // OnInitDialog(), since the controls are expected to show them right after it. Gender is
        // left unset on purpose, for the refusal test.
        page->m_pDatabase = &m_db;
        page->m_strCategory = "Staff";
        page->m_strSubCategory = "Part Time";
        // Zip and phone are held as bare digits and shown through a mask: 123456789 appears as
        // 12345-6789.
        page->m_strZip = "123456789";
        page->m_strHomePhone = "5551234567";
        page->m_strAddressLine1 = "12 Elm Street";
        page->m_strCity = "Springfield";
        page->m_strState = "IL";
        page->m_strEmailAddress = "pat@example.org";
        page->m_strComments = "Prefers mornings.";
        page->OnInitDialog();
        page->resize(620, 330);
        page->show();
        return page;
    }
    // Chooses a category as the user does, with the keyboard.
    static void ChooseCategory(CVkPMemberGeneralInfoPage& page, const QString& category) {
        QComboBox* combo = page.CategoryCombo();
        combo->setFocus();
        const int target = combo->findText(category);
        // findText() gives -1 for an unlisted category, and the loop below could not settle on
        // that.
        QVERIFY(target >= 0);
        // One key press moves one row, so the index is read again each time. From Student (2) to
        // Faculty (0) takes two presses of Up and passes through Staff.
        while (combo->currentIndex() != target)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }

private slots:
    void initTestCase() { StartDatabase(); }
    void init() {
        FreshMemberDatabase();
        // Student gets no sub-categories, which the test of the empty, disabled list relies on.
        Exec("INSERT INTO [Categories] (Category) VALUES ('Staff'), ('Faculty'), ('Student')");
        Exec("INSERT INTO [Sub Categories] (Category, Sub_Category) VALUES ('Staff', 'Part Time'), "
             "('Staff', 'Full Time'), ('Faculty', 'Emeritus')");
    }
    void cleanup() {
        // A test that stopped at a failed check may leave its balloon open, and the next test
        // would find it as the current one.
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
    }
    void cleanupTestCase() {
        // The schema goes first, while the database is still running.
        DropMemberSchema();
        StopDatabase();
    }

    void showsTheMemberAndTakesItBack() {
        auto page = OpenPage();
        QCOMPARE(GeneralInfoItems(page->CategoryCombo()), QStringList({"Faculty", "Staff", "Student"}));
        QCOMPARE(page->CategoryCombo()->currentText(), QString("Staff"));
        QCOMPARE(GeneralInfoItems(page->SubCategoryCombo()), QStringList({"Full Time", "Part Time"}));
        QCOMPARE(page->SubCategoryCombo()->currentText(), QString("Part Time"));
        QVERIFY(page->SubCategoryCombo()->isEnabled());
        QCOMPARE(page->ZipEdit()->text(), QString("12345-6789"));
        QCOMPARE(page->HomePhoneEdit()->text(), QString("(555) 123-4567"));
        QVERIFY(!page->MaleRadio()->isChecked() && !page->FemaleRadio()->isChecked());

        // No gender yet.
        QVERIFY(!page->OnSave());
        ExpectGeneralInfoBalloon("No gender selected.");
        QVERIFY(page->focusWidget() == page->MaleRadio());

        QTest::mouseClick(page->FemaleRadio(), Qt::LeftButton);
        // Index 0 is "Full Time", as the list is sorted.
        page->SubCategoryCombo()->setCurrentIndex(0);
        page->HomePhoneEdit()->SetUnformattedValue("6175550100");
        QVERIFY(page->OnSave());
        // Female is 1; Male is 0, as the second half of this test shows.
        QCOMPARE(page->m_nGender, 1);
        QCOMPARE(page->m_strCategory, CString("Staff"));
        QCOMPARE(page->m_strSubCategory, CString("Full Time"));
        QCOMPARE(page->m_strZip, CString("123456789"));
        QCOMPARE(page->m_strHomePhone, CString("6175550100"));
        QCOMPARE(page->m_strCity, CString("Springfield"));
        QCOMPARE(page->m_strComments, CString("Prefers mornings."));
        vktest::SaveScreenshot(page.get(), "VkPart-member-general-info");

        // The dialog moved to another member: shown without reading the
        // category list again.
        Exec("INSERT INTO [Categories] (Category) VALUES ('Alumni')");
        page->m_strCategory = "Faculty";
        page->m_strSubCategory = "Emeritus";
        page->m_nGender = 0;
        page->m_strZip = "";
        page->UpdateFields();
        // Had the list been read again, "Alumni" would now stand first.
        QCOMPARE(GeneralInfoItems(page->CategoryCombo()), QStringList({"Faculty", "Staff", "Student"}));
        QCOMPARE(page->SubCategoryCombo()->currentText(), QString("Emeritus"));
        QVERIFY(page->MaleRadio()->isChecked());
        QCOMPARE(page->ZipEdit()->UnformattedValue(), QString());
    }

    void anotherCategoryTakesItsOwnSubCategories() {
        auto page = OpenPage();
        // With a gender set, OnSave() can't be refused for the missing one.
        page->m_nGender = 0;
        page->UpdateFields();
        // A category without sub-categories: the list is empty and disabled,
        // and the member keeps no sub-category of the category it left.
        ChooseCategory(*page, "Student");
        QCOMPARE(page->SubCategoryCombo()->count(), 0);
        QVERIFY(!page->SubCategoryCombo()->isEnabled());
        QVERIFY(page->OnSave());
        QCOMPARE(page->m_strCategory, CString("Student"));
        QCOMPARE(page->m_strSubCategory, CString());

        // One with sub-categories offers them, none chosen.
        ChooseCategory(*page, "Faculty");
        QCOMPARE(GeneralInfoItems(page->SubCategoryCombo()), QStringList({"Emeritus"}));
        QVERIFY(page->SubCategoryCombo()->isEnabled());
        // OnSave() accepts -1 here and stores an empty sub-category, so choosing one is optional
        // even where some are offered.
        QCOMPARE(page->SubCategoryCombo()->currentIndex(), -1);
        QVERIFY(page->OnSave());
        QCOMPARE(page->m_strSubCategory, CString());
    }

    void aCategoryNoLongerListedIsRefused() {
        auto page = OpenPage();
        page->m_strCategory = "Retired";
        // The gender is set so that the category is the only ground for refusal.
        page->m_nGender = 0;
        page->UpdateFields();
        QCOMPARE(page->CategoryCombo()->currentIndex(), -1);
        QVERIFY(!page->SubCategoryCombo()->isEnabled());
        QVERIFY(!page->OnSave());
        ExpectGeneralInfoBalloon("No category selected.");
        // A refused save leaves the member's old category in the field instead of overwriting it
        // with the empty choice.
        QCOMPARE(page->m_strCategory, CString("Retired"));
    }
};
VK_QTEST_REGISTER(VkPMemberGeneralInfoPageTest);

#include "VkPMemberGeneralInfoPageTest.moc"
