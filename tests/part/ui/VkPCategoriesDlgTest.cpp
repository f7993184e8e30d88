// The categories pane and its pick-one dialog as a user drives them, on the
// tiny sample campus: a category and a sub-category added, one edited, a
// deletion cancelled in the move dialog and one done; another product's
// row kept; screenshots of both windows.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "uikit/BalloonTip.h"
#include "data/Categories.h"
#include "uikit/DataGridCtrl.h"
#include "tests/common/GridCellTyping.h"
#include "platform/Notice.h"
#include "tests/common/QtWindowTest.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QuestionActs.h"
#include "tests/common/TestDb.h"
#include "part/ui/VkPCategoriesDlg.h"
#include "part/ui/VkPComboDlg.h"
#include "desktop/ui/VkUQtText.h"

using vktest::WhenShown;

class CVkPCategoriesDlgTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT


    long Count(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    long IDOf(const char* name) {
        CCategories t(&m_db);
        return t.Select("id", CString::Sprintf("|s|category_name|e| = '%s'", name), "") == 1 ? t.GetAt(0)->GetID() : -1;
    }
    static int RowOf(CVkPCategoriesDlg& pane, long id) {
        for (size_t i = 0; i < pane.Rows().size(); ++i)
            if (pane.Rows()[i].id == id) return int(i);
        return -1;
    }
    // Clicks the category's row.
    static void Select(CVkPCategoriesDlg& pane, long id) {
        const int row = RowOf(pane, id);
        QVERIFY(row >= 0);
        QVERIFY(vktest::ClickGridCell(pane.Grid(), row, 0));
        QCOMPARE(pane.Grid()->SelectedRow(), row);
    }
    template <class T>
    static T* Child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        if (!c) qFatal("no child %s", name);
        return c;
    }
    std::unique_ptr<CVkPCategoriesDlg> OpenPane(const char* code = "Q") {
        auto pane = std::make_unique<CVkPCategoriesDlg>(nullptr, code);
        pane->Create();
        pane->resize(720, 360);
        pane->show();
        return pane;
    }
    void Type(CVkPCategoriesDlg& pane, const char* name) {
        QLineEdit* edit = Child<QLineEdit>(&pane, "editName");
        edit->clear();
        QTest::keyClicks(edit, name);
    }

private slots:
    void initTestCase() { StartDatabase(); }
    void init() { FillTinyCampus(); }
    void cleanup() {
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
    }
    void cleanupTestCase() { StopDatabase(); }

    void addEditAndRefuse() {
        auto pane = OpenPane();
        QVERIFY(!Child<QCheckBox>(pane.get(), "checkLimit")->isVisible());
        QVERIFY(!Child<QPushButton>(pane.get(), "buttonPricing")->isVisible());
        QVERIFY(pane->Grid()->RowCount() >= 6);

        // A top category.
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonAdd"), Qt::LeftButton);
        Type(*pane, "Visitors");
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonUpdate"), Qt::LeftButton);
        const long visitors = IDOf("Visitors");
        QVERIFY(visitors > 0);
        QCOMPARE(Count("SELECT parent_id FROM categories WHERE id = " + std::to_string(visitors)), -1L);
        // The category added stays selected.
        QCOMPARE(pane->Grid()->SelectedRow(), RowOf(*pane, visitors));

        // A sub-category of it, with a block code.
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonAdd"), Qt::LeftButton);
        Type(*pane, "Day Pass");
        QTest::mouseClick(Child<QCheckBox>(pane.get(), "checkSub"), Qt::LeftButton);
        QComboBox* parents = Child<QComboBox>(pane.get(), "comboParent");
        QVERIFY(parents->isEnabled());
        parents->setCurrentIndex(parents->findText("Visitors"));
        QTest::mouseClick(Child<QCheckBox>(pane.get(), "checkBlock"), Qt::LeftButton);
        QTest::keyClicks(Child<QLineEdit>(pane.get(), "editBlock"), "DAY");
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonUpdate"), Qt::LeftButton);
        const long dayPass = IDOf("Day Pass");
        QVERIFY(dayPass > 0);
        QCOMPARE(Count("SELECT parent_id FROM categories WHERE id = " + std::to_string(dayPass)), visitors);
        QCOMPARE(Count("SELECT COUNT(*) FROM categories WHERE block_code = 'DAY'"), 1L);

        // Edit: the row clicked is renamed, not the row highlighted before.
        QCOMPARE(pane->Grid()->SelectedRow(), RowOf(*pane, dayPass));
        Select(*pane, visitors);
        QVERIFY(RowOf(*pane, dayPass) != pane->Grid()->SelectedRow());
        Select(*pane, dayPass);
        QCOMPARE(Child<QLineEdit>(pane.get(), "editName")->text(), QString("Day Pass"));
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonEdit"), Qt::LeftButton);
        Type(*pane, "Week Pass");
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonUpdate"), Qt::LeftButton);
        QCOMPARE(IDOf("Week Pass"), dayPass);
        QCOMPARE(IDOf("Visitors"), visitors);
        // The category saved stays selected, shown in the fields.
        QCOMPARE(pane->Grid()->SelectedRow(), RowOf(*pane, dayPass));
        QCOMPARE(Child<QLineEdit>(pane.get(), "editName")->text(), QString("Week Pass"));

        // Update with nothing changed leaves the row as stored (blanks
        // after the name and the block code, who added it); a rename below
        // writes the name alone.
        const std::string dayPassRow = "id = " + std::to_string(dayPass);
        Exec("UPDATE categories SET category_name = 'Week Pass  ', block_code = 'DAY ', added_by = 'Q ' WHERE " +
             dayPassRow);
        pane = OpenPane();
        const std::string stored = vktest::StoredRowBytes(m_db, "categories", dayPassRow);
        Select(*pane, dayPass);
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonEdit"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonUpdate"), Qt::LeftButton);
        QCOMPARE(vktest::StoredRowBytes(m_db, "categories", dayPassRow), stored);

        // Another user renames it meanwhile, then deletes it: each save is
        // refused in a message box, and the pane reads the rows again, so
        // that an edit over the new name saves.
        const auto editAs = [&](long id, const char* name) {
            Select(*pane, id);
            QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonEdit"), Qt::LeftButton);
            Type(*pane, name);
            m_notices.Clear();
        };
        const auto update = [&] { QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonUpdate"), Qt::LeftButton); };
        editAs(dayPass, "Month Pass");
        Exec("UPDATE categories SET category_name = 'Season Pass' WHERE id = " + std::to_string(dayPass));
        update();
        ExpectFailureBox(CCategories::kChangedByAnotherUserText);
        QCOMPARE(pane->Rows()[size_t(RowOf(*pane, dayPass))].subCategory, CString("Season Pass"));
        // The category edited stays selected, shown as stored.
        QCOMPARE(pane->Grid()->SelectedRow(), RowOf(*pane, dayPass));
        QCOMPARE(Child<QLineEdit>(pane.get(), "editName")->text(), QString("Season Pass"));
        editAs(dayPass, "Week Pass");
        update();
        QCOMPARE(IDOf("Week Pass"), dayPass);
        QCOMPARE(Count("SELECT COUNT(*) FROM categories WHERE block_code = 'DAY ' AND added_by = 'Q ' AND " +
                       dayPassRow),
                 1L);
        editAs(dayPass, "Month Pass");
        Exec("DELETE FROM categories WHERE id = " + std::to_string(dayPass));
        update();
        ExpectFailureBox("The category was deleted by another user.");
        QCOMPARE(RowOf(*pane, dayPass), -1);

        // A refused save stays in its mode with the balloon.
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonAdd"), Qt::LeftButton);
        Type(*pane, "visitors");
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonUpdate"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Validation Errors"));
        QVERIFY(Child<QPushButton>(pane.get(), "buttonUpdate")->isEnabled());
        CBalloonTip::Current()->close();

        // A save the database refuses: its text in a message box, no
        // balloon, the entry kept in its mode.
        Type(*pane, "Alumni Club");
        // A trigger writing to a table that is not there: the database's
        // own error, not a constraint.
        Exec("CREATE TRIGGER vk_refuse BEFORE INSERT ON categories BEGIN INSERT INTO vk_missing VALUES (1); END");
        m_notices.Clear();
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonUpdate"), Qt::LeftButton);
        Exec("DROP TRIGGER vk_refuse");
        // (The closed balloon of the refusal above may still be current.)
        QVERIFY(!CBalloonTip::Current() || !CBalloonTip::Current()->isVisible());
        QCOMPARE(int(m_notices.Count()), 1);
        QVERIFY(!m_notices.Notices()[0].balloon);
        QVERIFY(ToQ(m_notices.LastText()).contains("vk_missing"));
        QCOMPARE(Child<QLineEdit>(pane.get(), "editName")->text(), QString("Alumni Club"));
        QVERIFY(Child<QPushButton>(pane.get(), "buttonUpdate")->isEnabled());
        QCOMPARE(IDOf("Alumni Club"), -1L);

        // Another product's category: listed grey, neither edited nor deleted.
        m_db.ExecuteSQL("UPDATE categories SET added_by = 'L' WHERE category_name = 'Students'");
        pane = OpenPane();
        const long students = IDOf("Students");
        Select(*pane, students);
        QCOMPARE(pane->Grid()->CellBackColor(RowOf(*pane, students), 0), QColor(192, 192, 192));
        QVERIFY(!Child<QPushButton>(pane.get(), "buttonEdit")->isEnabled());
        QVERIFY(!Child<QPushButton>(pane.get(), "buttonDelete")->isEnabled());
        pane->OnVkpDeleteButton();
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Can not delete Category."));
        QCOMPARE(IDOf("Students"), students);
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
        QVERIFY(vktest::SaveScreenshot(pane.get(), "VkPCategoriesDlg"));
    }

    // The member limit and "Pricing" by the host's product code.
    void controlsByProduct() {
        struct Case {
            const char* code;
            bool limitShown, pricingShown, pricingAtStart, limitAfterAdd;
        } cases[] = {
            {"Q", false, false, false, false},
            {"T", true, true, true, true},
            {"L", true, true, false, false},
            {"B", true, true, false, false},
        };
        for (const Case& c : cases) {
            auto pane = OpenPane(c.code);
            QCheckBox* limit = Child<QCheckBox>(pane.get(), "checkLimit");
            QPushButton* pricing = Child<QPushButton>(pane.get(), "buttonPricing");
            QVERIFY2(limit->isVisible() == c.limitShown, c.code);
            QVERIFY2(pricing->isVisible() == c.pricingShown, c.code);
            QVERIFY2(pricing->isEnabled() == c.pricingAtStart, c.code);
            QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonAdd"), Qt::LeftButton);
            QVERIFY2(limit->isEnabled() == c.limitAfterAdd, c.code);
            QVERIFY2(!pricing->isEnabled(), c.code);
            if (!c.limitAfterAdd) continue;
            // The facility product saves a top category with its member limit.
            Type(*pane, "Members Only");
            QTest::mouseClick(limit, Qt::LeftButton);
            QTest::keyClicks(Child<QLineEdit>(pane.get(), "editLimit"), "25x");
            QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonUpdate"), Qt::LeftButton);
            QCOMPARE(Count("SELECT number_of_participants FROM categories WHERE category_name = 'Members Only' AND "
                           "participant_limit = 1 AND added_by = 'T'"),
                     25L);
            QVERIFY(vktest::SaveScreenshot(pane.get(), "VkPCategoriesDlgWithLimit"));
        }
    }

    void deleteMovesOnlyAfterOK() {
        auto pane = OpenPane();
        const long students = IDOf("Students");
        const long grad = IDOf("Graduate");
        const long faculty = IDOf("Faculty");
        const long members = Count("SELECT COUNT(*) FROM participants WHERE category_id = " + std::to_string(grad));
        QVERIFY(members > 0);

        // Cancel in the move dialog: nothing is deleted or moved.
        Select(*pane, grad);
        m_notices.QueueAnswer(IDYES);
        WhenShown<CVkPComboDlg>([](CVkPComboDlg* d) { d->reject(); });
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonDelete"), Qt::LeftButton);
        QCOMPARE(m_notices.Notices().at(0).text, CString("Are you sure you want to delete Sub Category: Students :: Graduate"));
        QCOMPARE(IDOf("Graduate"), grad);
        QCOMPARE(Count("SELECT COUNT(*) FROM participants WHERE category_id = " + std::to_string(grad)), members);

        // OK: the members go to the chosen sub-category; the list offers
        // neither the deleted category nor, under its parent, itself.
        Select(*pane, grad);
        m_notices.QueueAnswer(IDYES);
        QStringList offered, offeredUnderStudents;
        WhenShown<CVkPComboDlg>([&](CVkPComboDlg* d) {
            QComboBox* primary = d->PrimaryList();
            for (int i = 0; i < primary->count(); ++i) offered << primary->itemText(i);
            primary->setCurrentIndex(primary->findText("Students"));
            for (int i = 0; i < d->SecondaryList()->count(); ++i) offeredUnderStudents << d->SecondaryList()->itemText(i);
            primary->setCurrentIndex(primary->findText("Faculty & Staff"));
            d->SecondaryList()->setCurrentIndex(d->SecondaryList()->findText("Faculty"));
            vktest::SaveScreenshot(d, "VkPComboDlg");
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonDelete"), Qt::LeftButton);
        QCOMPARE(offered, QStringList({"Faculty & Staff", "Students"}));
        QCOMPARE(offeredUnderStudents, QStringList({"Undergraduate", "<none>"}));
        QCOMPARE(IDOf("Graduate"), -1L);
        QCOMPARE(Count("SELECT COUNT(*) FROM participants WHERE category_id = " + std::to_string(grad)), 0L);
        QVERIFY(Count("SELECT COUNT(*) FROM participants WHERE category_id = " + std::to_string(faculty)) >= members);
        QCOMPARE(pane->Grid()->SelectedRow(), 0);
        QVERIFY(students > 0);
    }

    // Delete asks with no row locked. A category another user renamed while
    // the question was shown is not deleted: the grid shows the stored name
    // and the question is asked again with it, and its Yes deletes the
    // category (its members moved as chosen); one that user deleted is told
    // and leaves the grid.
    void deleteChecksTheNameItAskedAbout() {
        const struct {
            bool renamed;
            const char* other;
            const char* then;  // the second notice
        } cases[] = {
            {true, "UPDATE categories SET category_name = 'Doctoral'",
             "Are you sure you want to delete Sub Category: Students :: Doctoral"},
            {false, "DELETE FROM categories", "The category was deleted by another user."},
        };
        for (const auto& c : cases) {
            init();
            auto pane = OpenPane();
            const long grad = IDOf("Graduate");
            const long faculty = IDOf("Faculty");
            const std::string where = " WHERE id = " + std::to_string(grad);
            const long members = Count("SELECT COUNT(*) FROM participants WHERE category_id = " + std::to_string(grad));
            Select(*pane, grad);
            vktest::QuestionActs acts;
            CScopedNoticeSink sink(acts);
            acts.AtFirstQuestion([&] { Exec(c.other + where); });
            WhenShown<CVkPComboDlg>([&](CVkPComboDlg* d) {
                d->PrimaryList()->setCurrentIndex(d->PrimaryList()->findText("Faculty & Staff"));
                d->SecondaryList()->setCurrentIndex(d->SecondaryList()->findText("Faculty"));
                QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            });
            QTest::mouseClick(Child<QPushButton>(pane.get(), "buttonDelete"), Qt::LeftButton);
            QCOMPARE(acts.Texts(), (std::vector<CString>{"Are you sure you want to delete Sub Category: Students :: Graduate",
                                                         c.then}));
            QCOMPARE(Count("SELECT COUNT(*) FROM categories" + where), 0L);
            QCOMPARE(RowOf(*pane, grad), -1);
            QCOMPARE(pane->Grid()->SelectedRow(), 0);
            if (c.renamed) {
                QCOMPARE(Count("SELECT COUNT(*) FROM participants WHERE category_id = " + std::to_string(grad)), 0L);
                QVERIFY(Count("SELECT COUNT(*) FROM participants WHERE category_id = " + std::to_string(faculty)) >=
                        members);
            }
        }
    }
};

VK_QTEST_REGISTER(CVkPCategoriesDlgTest);

#include "VkPCategoriesDlgTest.moc"
