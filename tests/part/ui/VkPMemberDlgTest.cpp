// The member dialog on a member database of its own (an SQLite file with the
// member schema) beside the main database that holds the options: a member
// to edit that is gone, adding with a preset ID, a person and an
// organization saved and read back, an ID that another member has, the
// facility product's contract question and Cancel, a new member's
// memberships beside another desk's, and a new member of a household. The header is driven through its controls, the pages through
// their data members.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <filesystem>

#include "uikit/BalloonTip.h"
#include "uikit/MaskEditCtrl.h"
#include "uikit/DataGridCtrl.h"
#include "tests/common/GridCellTyping.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtMemberDatabaseFixture.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/QtWindowTest.h"
#include "data/Schema.h"
#include "tests/common/TestConfig.h"
#include "part/ui/VkPMemberContractPage.h"
#include "part/ui/VkPMemberDlg.h"
#include "part/ui/VkPMemberGeneralInfoPage.h"
#include "part/ui/VkPMemberPersonalInfoPage.h"
#include "part/data/VkPMemberPriceTable.h"
#include "part/data/VkPMemberSave.h"
#include "part/data/VkPMemberServices.h"
#include "part/data/VkPMemberships.h"
#include "part/ui/VkPOrganizationCategoryDlg.h"
#include "part/ui/VkPOrganizationGeneralInfoPage.h"
#include "dbcore/VkSqlDialect.h"
#include "part/ui/VkPMemberHoldDlg.h"
#include "part/ui/VkPMemberHoldsPage.h"
#include "part/data/VkPMemberCategories.h"
#include "part/data/VkPMemberHolds.h"
#include "desktop/ui/VkUQtText.h"

namespace {
// The moment that the dialogs made by NewDialog() take for now. Several tests place their
// memberships around it: 1 to 31 March covers it, while a membership that ends on 2 March does
// not.
const COleDateTime kMemberDlgNow(2026, 3, 4, 10, 30, 0);
}  // namespace

// Two databases are in play: m_db of the fixture is the main one, and m_member is an SQLite file
// that is made again for each test. A test prepares rows with ExecMember(), gets a dialog from
// NewDialog(), calls OnInitDialog() itself and shows the dialog without a modal loop, so that it
// can go on working the controls. Results are read back with Stored() and CountMember(), from the
// database and not from the dialog. m_notices records the message boxes and supplies the answers
// queued for them.
class CVkPMemberDlgTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT

    CDatabase m_member;

    // The connection is closed before the file is removed, since an open file cannot be deleted on
    // Windows. A missing file is no error for remove(), so the first test takes the same path. The
    // categories and the title inserted here are the ones the filling helpers choose; a renamed
    // entry must be changed in both places.
    void OpenMemberDatabase() {
        if (m_member.IsOpen()) m_member.Close();
        const auto file = vktest::TestFolder() / "member-dlg.db";
        std::filesystem::remove(file);
        m_member.OpenEx(("Driver=SQLite3;Database=" + file.string() + ";").c_str());
        CString error;
        QVERIFY2(VkCreateSchema(m_member, VK_DB_SQLITE, CString(vktest::SchemaFolder().string()), error, true),
                 error.GetString());
        // What the real pages need to accept a member.
        ExecMember("INSERT INTO [Categories] (Category) VALUES ('Staff')");
        ExecMember("INSERT INTO [Categories] (Category) VALUES ('Clubs')");
        ExecMember("INSERT INTO [Sub Categories] (Category, Sub_Category) VALUES ('Staff', 'Full time')");
        ExecMember("INSERT INTO [Member Titles] (title) VALUES ('Dr.')");
    }
    void ExecMember(const std::string& sql) { m_member.ExecuteSQL(sql.c_str()); }
    long CountMember(const std::string& sql) { return vktest::QueryLong(m_member, sql); }

    // The dialog reads these fields in OnInitDialog(), so a test that wants other values, a card
    // label for example, sets them between this call and that one. Mode 0 adds and mode 1 edits
    // the member id. The code is the calling product's, which comes back as Added_By on a new row.
    // With member false a new entry is an organization.
    std::unique_ptr<CVkPMemberDlg> NewDialog(const char* code, int mode, const char* id = "", bool member = true) {
        auto dlg = std::make_unique<CVkPMemberDlg>();
        dlg->SetDatabases(&m_member, &m_db);
        // The lambda needs no capture because the moment is a constant at namespace scope, so a
        // dialog may outlive the function that made it.
        dlg->SetClock([] { return kMemberDlgNow; });
        dlg->m_strCallingProgram = code;
        dlg->m_nMode = mode;
        dlg->m_strIDNumber = id;
        dlg->m_bMember = member;
        return dlg;
    }

    // The facility product's edit of member id, shown on its holds page;
    // null when the dialog did not open.
    std::unique_ptr<CVkPMemberDlg> OpenOnHoldsPage(const char* id) {
        auto dlg = NewDialog("T", 1, id);
        if (!dlg->OnInitDialog()) return nullptr;
        dlg->show();
        dlg->Sheet()->setCurrentWidget(dlg->m_pageHolds);
        return dlg;
    }

    static QStringList Tabs(const CVkPMemberDlg& dlg) {
        QStringList tabs;
        for (int i = 0; i < dlg.Sheet()->count(); ++i) tabs << dlg.Sheet()->tabText(i);
        return tabs;
    }
    // The cursor goes to the start because the control has an input mask, and typing begins where
    // the cursor stands. The digits alone are typed and the mask supplies the dashes: "123456789"
    // is stored as 123-45-6789. A control that already holds an ID has to be cleared first.
    static void TypeID(CVkPMemberDlg& dlg, const char* digits) {
        dlg.IDEdit()->setFocus();
        dlg.IDEdit()->setCursorPosition(0);
        QTest::keyClicks(dlg.IDEdit(), digits);
    }
    static void TypeHeader(CVkPMemberDlg& dlg, const char* first, const char* mi, const char* last) {
        vktest::TypeInto(dlg.FirstNameEdit(), first);
        vktest::TypeInto(dlg.MIEdit(), mi);
        vktest::TypeInto(dlg.LastNameEdit(), last);
    }
    // A person's page data as a user would enter it; UpdateFields shows it.
    static void FillPersonPages(CVkPMemberDlg& dlg) {
        // The values go into the pages' data members, and UpdateFields() then carries them into
        // the controls. ZIP and phone are given as bare digits, the form in which they are stored
        // too. "Staff", "Full time" and "Dr." exist in the lists because OpenMemberDatabase() put
        // them there.
        CVkPMemberGeneralInfoPage& general = *dlg.m_pageGeneral;
        general.m_strCategory = "Staff";
        general.m_strSubCategory = "Full time";
        general.m_nGender = 1;
        general.m_strEmailAddress = "jane@example.org";
        general.m_strAddressLine1 = "1 Elm Street";
        general.m_strCity = "Springfield";
        general.m_strState = "IL";
        general.m_strZip = "627010000";
        general.m_strHomePhone = "2175550100";
        general.UpdateFields();
        CVkPMemberPersonalInfoPage& personal = *dlg.m_pagePersonal;
        personal.m_dtDateOfBirth = COleDateTime(1980, 5, 17, 0, 0, 0);
        personal.m_strTitle = "Dr.";
        personal.m_strJobTitle = "Analyst";
        personal.m_bPayrollDeduction = 1;
        personal.m_strEmergencyName = "John Doe";
        personal.UpdateFields();
    }
    CVkPMember Stored(const char* id) {
        CVkPMemberSave saver(&m_member, VK_DB_SQLITE);
        CVkPMember row;
        row.SetIDNumber("<none>");
        saver.Load(id, row);
        return row;
    }
    // A membership of contract "Annual" stored for the member; its Index.
    long AddAnnualMembership(const char* id, const COleDateTime& start, const COleDateTime& end) {
        // Writes straight through the data class, past the contract page: there is no overlap
        // check, no contract of that name has to exist, and the page's list of added memberships
        // does not change. A test that wants the dialog to regard the row as added must put the
        // Index into that list itself.
        CVkPMemberships memberships(&m_member, VK_DB_SQLITE);
        CVkPMembership row;
        row.SetIDNumber(id);
        row.SetContractName("Annual");
        row.SetStartDateTime(start);
        row.SetEndDateTime(end);
        return memberships.Add(&row);
    }
    // Chooses an entry of a list as a user does, with the keyboard.
    static void ChooseIn(QComboBox* combo, const QString& text) {
        combo->setFocus();
        const int target = combo->findText(text);
        // This check also protects the loop below. With a target of -1 the keys would go on being
        // sent for ever, since the arrow keys do not bring a list back to having no choice.
        QVERIFY2(target >= 0, qPrintable(text));
        // A list without a choice gets one Down first, which puts it on an entry. From there each
        // key moves one step towards the target: from entry 0 to entry 2 takes two Downs.
        if (combo->currentIndex() < 0) QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() != target)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
    static void TypeMasked(CMaskEditCtrl* edit, const char* characters) {
        edit->setFocus();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, characters);
    }
    // A person's general page as a user fills it.
    static void FillGeneralPage(CVkPMemberDlg& dlg, bool female) {
        // The page is made the current tab first, because a control on a hidden tab takes neither
        // focus nor clicks the way a user gives them. The category is chosen before the sub
        // category, which is stored under it.
        CVkPMemberGeneralInfoPage& general = *dlg.m_pageGeneral;
        dlg.Sheet()->setCurrentWidget(&general);
        ChooseIn(general.CategoryCombo(), "Staff");
        ChooseIn(general.SubCategoryCombo(), "Full time");
        QTest::mouseClick(female ? general.FemaleRadio() : general.MaleRadio(), Qt::LeftButton);
    }
    // Unlike a read that closes the balloon, this one leaves it in place, so a test may look at
    // its timeout afterwards. Without a balloon the text is empty.
    static QString BalloonTitle() { return CBalloonTip::Current() ? CBalloonTip::Current()->Title() : QString(); }

private slots:
    // The configured member database type has to be SQLite, because the tests open an SQLite file
    // and the static services of the dialog are given no type of their own.
    void initTestCase() {
        StartDatabase("VkPart");
        QCOMPARE(CVkSqlDialect::GetMemberDatabaseType(), VK_DB_SQLITE);
    }
    // Both databases start empty for each test, so the tests can use the same ID numbers without
    // disturbing one another.
    void init() {
        LoadEmptySchema();
        OpenMemberDatabase();
    }
    void cleanupTestCase() {
        m_member.Close();
        std::filesystem::remove(vktest::TestFolder() / "member-dlg.db");
        StopDatabase();
    }

    // An edit of a member that is not there aborts as the dialog opens; one
    // another user deletes while the dialog is open says so at OK, and the
    // dialog closes.
    void editingAMissingIDAborts() {
        auto dlg = NewDialog("Q", 1, "999-99-9999");
        // OnInitDialog() returning false is the refusal itself. The result is already Rejected
        // then, and DoModal() on the same dialog gives the same answer, so a caller sees an
        // ordinary cancel.
        QVERIFY(!dlg->OnInitDialog());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(m_notices.LastText(), CString("ID Number not found.  Aborting Edit."));
        QCOMPARE(dlg->DoModal(), int(QDialog::Rejected));

        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name, Head_of_Household) VALUES ('100-00-0001', 'Doe', 1)");
        auto edit = NewDialog("Q", 1, "100-00-0001");
        QVERIFY(edit->OnInitDialog());
        edit->show();
        // The pages are filled in so that their own checks pass and OK gets as far as the write.
        // The row is deleted after the dialog has read it, so it is the save that has to notice.
        FillPersonPages(*edit);
        ExecMember("DELETE FROM [Members] WHERE ID_Number = '100-00-0001'");
        m_notices.Clear();
        QTest::mouseClick(edit->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        ExpectFailureBox("The member was deleted by another user.");
        QCOMPARE(edit->result(), int(QDialog::Rejected));
        QVERIFY(!edit->isVisible());
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Members]"), 0L);
    }

    // No member database (none, or a closed connection): -1 with the reason,
    // even where the configured data source cannot be opened; the static
    // services answer as failures.
    void noMemberDatabaseIsRefused() {
        // The guard stays alive for the whole test, so that a call falling back on the configured
        // data source would fail instead of quietly opening another database.
        const vktest::NoMainDataSource noSource;
        CDatabase closed;
        for (CDatabase* pDatabase : {static_cast<CDatabase*>(nullptr), &closed}) {
            m_notices.Clear();
            auto dlg = NewDialog("T", 0);
            dlg->SetDatabases(pDatabase, &m_db);
            // -1 is neither Accepted nor Rejected, so the caller can tell a dialog that could not
            // run from one that the user cancelled. The static services have their own failure
            // values: -1 for the entry check, false for a hold and an empty text for the price.
            QCOMPARE(dlg->DoModal(), -1);
            QVERIFY(!m_notices.LastText().IsEmpty());
            QCOMPARE(CVkPMemberDlg::IsMemberEleigible("1", pDatabase, "T", "", true, ""), -1);
            QVERIFY(!CVkPMemberDlg::DoesMemberHaveHold("1", pDatabase, "T", "", "", "", "", ""));
            QCOMPARE(CVkPMemberDlg::GetContractPrice("Club", "", "Annual", pDatabase), CString());
        }
    }

    // The edits take no more than their columns hold.
    void editsTakeNoMoreThanTheirColumns() {
        // The text is typed key by key where the length is measured, as a maximum length cuts off
        // typing: of 120 letters 100 stay, of 12 initials 10. For the other two edits the limit is
        // read directly.
        auto dlg = NewDialog("Q", 0);
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        vktest::TypeInto(dlg->LastNameEdit(), QString(120, 'x'));
        QCOMPARE(dlg->LastNameEdit()->text().size(), 100);
        vktest::TypeInto(dlg->MIEdit(), QString(12, 'm'));
        QCOMPARE(dlg->MIEdit()->text().size(), 10);
        auto* email = dlg->m_pageGeneral->findChild<QLineEdit*>("editEmail");
        QVERIFY(email);
        QCOMPARE(email->maxLength(), 100);
        auto* job = dlg->m_pagePersonal->findChild<QLineEdit*>("editJobTitle");
        QVERIFY(job);
        QCOMPARE(job->maxLength(), 100);
    }

    void addingWithAPresetIDLocksItAndShowsTheContractPage() {
        auto dlg = NewDialog("Q", 0, "123-45-6789");
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        // A preset ID is locked because the caller has already decided it. It also becomes the
        // head's ID, so a member added on its own heads its own household.
        QVERIFY(!dlg->IDEdit()->isEnabled());
        QCOMPARE(dlg->IDEdit()->FormattedText(), QString("123-45-6789"));
        QCOMPARE(dlg->m_strHeadIDNumber, CString("123-45-6789"));
        QCOMPARE(Tabs(*dlg), QStringList({"General Info", "Personal Info", "Contract Info", "Holds/Suspensions"}));
        QCOMPARE(dlg->windowTitle(), QString("Add/Edit Member"));
        QVERIFY(dlg->EligibleCheck()->isVisible());
        // A member not saved yet has no holds and takes none.
        QCOMPARE(dlg->m_pageHolds->GetIDNumber(), CString(""));
        QCOMPARE(dlg->m_pageHolds->GetProductCode(), CString("Q"));
        // Holds are stored under the member's ID, and the page is given an empty one until the
        // member is saved, so Add must stay disabled.
        QVERIFY(!dlg->m_pageHolds->AddButton()->isEnabled());
        vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-add");
        dlg->Sheet()->setCurrentWidget(dlg->m_pageHolds);
        vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-holds");

        // Without a preset ID the new member heads a household too; the
        // facility product has no Eligible check.
        auto plain = NewDialog("T", 0);
        // This dialog differs from the first in two ways, the product code and the missing preset
        // ID, and both show: the ID can be typed and the Eligible check is hidden.
        QVERIFY(plain->OnInitDialog());
        plain->show();
        QVERIFY(plain->IDEdit()->isEnabled());
        QCOMPARE(Tabs(*plain), QStringList({"General Info", "Personal Info", "Contract Info", "Holds/Suspensions"}));
        QVERIFY(!plain->EligibleCheck()->isVisible());
    }

    // The holds page shows and edits the member's own holds, those the
    // hold test looks at: added, toggled, edited and removed with the mouse.
    void theHoldsPageShowsAndEditsTheMembersHolds() {
        // One hold is for a single value, "Pool", and belongs to the member; the other is for
        // "All" and belongs to another ID. The page must list the first alone, and the member must
        // not count as held by the second.
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name, Head_of_Household) VALUES ('100000001', 'Doe', 1)");
        ExecMember("INSERT INTO [Holds] (ID_Number, Active, Added_By, Duration, Option1, Option2, Option3) VALUES "
                   "('100000001', 1, 'T', 0, 'Pool', 'All', 'All')");
        ExecMember("INSERT INTO [Holds] (ID_Number, Active, Added_By, Duration, Option1) VALUES "
                   "('100000002', 1, 'T', 0, 'All')");
        auto dlg = OpenOnHoldsPage("100000001");
        QVERIFY(dlg);
        CVkPMemberHoldsPage& page = *dlg->m_pageHolds;
        CDataGridCtrl* grid = page.HoldTable();
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(grid->CellText(0, 1), QString("Pool"));
        QCOMPARE(grid->CellText(0, 4), QString("Indefinite"));
        QVERIFY(page.AddButton()->isEnabled());
        // The question goes to the static service and not to the page, so it answers from the rows
        // in the database. An empty scope asks about a hold on everything: the pool hold does not
        // meet it, the one on "All" does.
        const auto heldOn = [&](const char* scope) {
            return CVkPMemberDlg::DoesMemberHaveHold("100000001", &m_member, "T", scope, "", "", "", "");
        };
        QVERIFY(!heldOn(""));
        QVERIFY(heldOn("Pool"));

        // Added: a hold on every value, without end.
        vktest::WhenShown<CVkPMemberHoldDlg>([&](CVkPMemberHoldDlg* d) {
            // The new hold starts with "All" in its first option, so OK without any typing stores
            // a hold that applies to every scope.
            QCOMPARE(d->findChild<QLineEdit*>("editOption1")->text(), QString("All"));
            QVERIFY(vktest::SaveScreenshot(d, "VkPMemberHoldDlg"));
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(page.AddButton(), Qt::LeftButton);
        QCOMPARE(grid->RowCount(), 2);
        QVERIFY(heldOn(""));
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Holds] WHERE ID_Number = '100000001' AND Added_By = 'T'"), 2L);
        vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-holds-own");

        // Toggled off, the hold on every value no longer applies.
        int all = grid->CellText(0, 1) == "All" ? 0 : 1;
        // The row is looked up by its text, because the order of the two holds in the grid is not
        // something this test relies on.
        QVERIFY(vktest::ClickGridCell(grid, all, 4));
        QTest::mouseClick(page.ToggleButton(), Qt::LeftButton);
        QCOMPARE(grid->CellText(all, 0), QString());
        QVERIFY(!heldOn(""));

        // Edited: the pool hold gets a date range that is over.
        const int pool = 1 - all;
        // There are exactly two rows, so 1 - all is the other one: 1 when the hold on "All" is in
        // row 0, and 0 when it is in row 1.
        QVERIFY(vktest::ClickGridCell(grid, pool, 4));
        // What the dialog's visitor shall do is arranged before the click on Edit, because that
        // click does not return until the hold dialog has closed.
        vktest::WhenShown<CVkPMemberHoldDlg>([&](CVkPMemberHoldDlg* d) {
            // The click goes to the button's round mark at the left. The middle of a radio button
            // that is wider than its text may lie outside the part that reacts to the mouse.
            QTest::mouseClick(d->findChild<QRadioButton*>("radioDateRange"), Qt::LeftButton, {}, QPoint(6, 8));
            // The service is not given the test's clock here, so the range lies years back, in
            // January 2020, and is over whatever the date on which the test runs.
            d->findChild<QDateEdit*>("dateStart")->setDate(QDate(2020, 1, 1));
            d->findChild<QDateEdit*>("dateEnd")->setDate(QDate(2020, 1, 31));
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(page.EditButton(), Qt::LeftButton);
        QVERIFY(!heldOn("Pool"));
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Holds] WHERE Option1 = 'Pool' AND Duration = 1"), 1L);

        // Removed after the question.
        all = grid->CellText(0, 1) == "All" ? 0 : 1;
        QVERIFY(vktest::ClickGridCell(grid, all, 4));
        // Remove asks before it deletes, so the Yes has to be waiting when the click is made.
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(page.RemoveButton(), Qt::LeftButton);
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Holds] WHERE ID_Number = '100000001'"), 1L);
        // Another member's hold stays.
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Holds] WHERE ID_Number = '100000002'"), 1L);
    }

    // Edit shows a hold as stored and OK with nothing changed stores it as
    // it was (blank options, a range with times of day, a duration other
    // than 1); the edited hold stays selected, so Toggle turns that one.
    void anUnchangedEditStoresTheHoldAsItWasAndToggleTurnsTheSelectedHold() {
        // The two holds carry values that a careless save would tidy up: dates on a hold without
        // end, blank second and third options, times of day within the range, and a Duration of 2
        // where the dialog itself writes 0 or 1.
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name, Head_of_Household) VALUES ('100000001', 'Doe', 1)");
        ExecMember("INSERT INTO [Holds] (ID_Number, Active, Added_By, Duration, Start_Date, End_Date, Option1, Option2, "
                   "Option3) VALUES ('100000001', 1, 'T', 0, '2026-01-01 00:00:00', '2026-01-01 00:00:00', 'Pool', '', "
                   "'')");
        ExecMember("INSERT INTO [Holds] (ID_Number, Active, Added_By, Duration, Start_Date, End_Date, Option1, Option2, "
                   "Option3) VALUES ('100000001', 1, 'T', 2, '2026-02-01 08:15:00', '2026-02-10 17:30:00', 'Gym', '', "
                   "'All')");
        // Each hold becomes one text with its columns joined by bars, in the order of Hold_ID, so
        // a change to any of the seven columns shows up. Joining with || gives NULL as soon as one
        // part is NULL, which is why the inserts above give each of these columns a value.
        const auto stored = [&] {
            QStringList rows;
            for (const std::string& row :
                 vktest::detail::QueryNames(m_member, "SELECT Active || '|' || Duration || '|' || Start_Date || '|' || "
                                                      "End_Date || '|' || Option1 || '|' || Option2 || '|' || Option3 "
                                                      "FROM [Holds] ORDER BY Hold_ID"))
                rows << QString::fromStdString(row);
            return rows;
        };
        const QStringList before = stored();
        auto dlg = OpenOnHoldsPage("100000001");
        QVERIFY(dlg);
        CVkPMemberHoldsPage& page = *dlg->m_pageHolds;
        CDataGridCtrl* grid = page.HoldTable();
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(grid->CellText(1, 1), QString("Gym"));
        const auto heldOn = [&](const char* scope, const char* sport) {
            return CVkPMemberDlg::DoesMemberHaveHold("100000001", &m_member, "T", scope, sport, "", "", "");
        };
        // A blank second option does not stand for "All": the pool hold does not apply to Pool
        // with Tennis. The same question after the edits shows that saving has not turned the
        // blank into "All".
        QVERIFY(!heldOn("Pool", "Tennis"));
        for (int row : {0, 1}) {
            QVERIFY(vktest::ClickGridCell(grid, row, 4));
            QStringList shown;
            vktest::WhenShown<CVkPMemberHoldDlg>([&](CVkPMemberHoldDlg* d) {
                for (const char* edit : {"editOption1", "editOption2", "editOption3"})
                    shown << d->findChild<QLineEdit*>(edit)->text();
                shown << (d->findChild<QRadioButton*>("radioDateRange")->isChecked() ? "range" : "indefinite");
                QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            });
            QTest::mouseClick(page.EditButton(), Qt::LeftButton);
            // The hold with Duration 0 is shown as indefinite although it has dates, and the one
            // with Duration 2 as a range. Blank options are shown blank and not filled with "All".
            QCOMPARE(shown, row == 0 ? QStringList({"Pool", "", "", "indefinite"})
                                     : QStringList({"Gym", "", "All", "range"}));
            QCOMPARE(stored(), before);
            // The list is read again after the edit, and the same row must be selected, because
            // the Toggle below is clicked without choosing a row first.
            QCOMPARE(grid->SelectedRow(), row);
        }
        // A blank later option stays blank: the hold does not widen.
        QVERIFY(!heldOn("Pool", "Tennis"));

        QTest::mouseClick(page.ToggleButton(), Qt::LeftButton);
        QStringList toggled = before;
        // Active is the first character of the joined text, so replacing one character describes
        // the toggled hold: "1|2|2026-02-01 ..." becomes "0|2|2026-02-01 ...". The first hold must
        // stay as it was.
        toggled[1].replace(0, 1, "0");
        QCOMPARE(stored(), toggled);
        QCOMPARE(grid->CellText(1, 0), QString());
        QCOMPARE(grid->CellText(0, 0), QString("X"));

        // Another user deletes the hold while its dialog is open: OK says
        // so in a message box, the dialog closes and the page lists the
        // holds left.
        QVERIFY(vktest::ClickGridCell(grid, 0, 4));
        // Starts as true so that the test also fails if the dialog is not shown at all. The value
        // is taken right after OK.
        bool stayed = true;
        vktest::WhenShown<CVkPMemberHoldDlg>([&](CVkPMemberHoldDlg* d) {
            ExecMember("DELETE FROM [Holds] WHERE Option1 = 'Pool'");
            m_notices.Clear();
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            stayed = d->isVisible();
            // Ends the dialog in case OK has left it open; otherwise the click on Edit would wait
            // for it without end.
            d->reject();
        });
        QTest::mouseClick(page.EditButton(), Qt::LeftButton);
        QVERIFY(!stayed);
        ExpectFailureBox("The hold was deleted by another user.");
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(grid->CellText(0, 1), QString("Gym"));

        // Toggle and Edit of a hold another user deleted say so, and the
        // page drops it.
        ExecMember("INSERT INTO [Holds] (ID_Number, Active, Added_By, Duration, Option1) "
                   "VALUES ('100000001', 1, 'T', 1, 'Spa')");
        // The names the page must list after each step. At first it still shows Gym alone; the
        // refused Toggle makes it read again, and Spa, inserted behind its back, appears. Then Spa
        // is deleted, and the refused Edit leaves an empty list.
        const QStringList left[] = {{"Spa"}, {}};
        int step = 0;
        for (QPushButton* button : {page.ToggleButton(), page.EditButton()}) {
            QVERIFY(vktest::ClickGridCell(grid, 0, 4));
            // The hold is deleted after its row was clicked, so the button works on a selection
            // whose row is no longer in the database.
            ExecMember("DELETE FROM [Holds] WHERE Option1 = '" + grid->CellText(0, 1).toStdString() + "'");
            m_notices.Clear();
            QTest::mouseClick(button, Qt::LeftButton);
            ExpectFailureBox("The hold was deleted by another user.");
            QStringList listed;
            for (int row = 0; row < grid->RowCount(); ++row) listed << grid->CellText(row, 1);
            QCOMPARE(listed, left[step++]);
        }
    }

    // On a [Holds] made before Hold_ID the page says to run the schema
    // tool, and adding a hold (with the mouse) writes nothing; once the tool
    // has run, the page lists the member's hold.
    void theHoldsPageOfAnOldHoldsTableSaysToRunTheSchemaTool() {
        // The table is replaced by one without Hold_ID, the column that tells one hold from
        // another. The hold inserted below therefore exists but cannot be picked out for an edit.
        ExecMember("DROP TABLE [Holds]");
        ExecMember("CREATE TABLE [Holds] ([ID_Number] VARCHAR(50), [Active] INTEGER DEFAULT 0, [Added_By] VARCHAR(10), "
                   "[Duration] INTEGER DEFAULT 0, [Start_Date] DATETIME, [End_Date] DATETIME, [Option1] VARCHAR(100), "
                   "[Option2] VARCHAR(100), [Option3] VARCHAR(100))");
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name, Head_of_Household) VALUES ('100000001', 'Doe', 1)");
        ExecMember("INSERT INTO [Holds] (ID_Number, Active, Added_By, Duration, Option1, Option2, Option3) VALUES "
                   "('100000001', 1, 'T', 0, 'Pool', 'All', 'All')");
        {
            // The dialog lives in a block of its own so that it is gone before the schema is
            // changed underneath it.
            auto dlg = NewDialog("T", 1, "100000001");
            QVERIFY(dlg->OnInitDialog());
            dlg->show();
            QCOMPARE(m_notices.LastText(), CString(CVkPMemberHolds::kOldShapeText));
            dlg->Sheet()->setCurrentWidget(dlg->m_pageHolds);
            CVkPMemberHoldsPage& page = *dlg->m_pageHolds;
            QCOMPARE(page.HoldTable()->RowCount(), 0);
            // The entry check needs no Hold_ID: the hold still applies although the page lists
            // nothing. An old table must not let a held member in.
            QVERIFY(CVkPMemberDlg::DoesMemberHaveHold("100000001", &m_member, "T", "Pool", "", "", "", ""));
            vktest::WhenShown<CVkPMemberHoldDlg>([](CVkPMemberHoldDlg* d) {
                QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
                QVERIFY(CBalloonTip::Current());
                QCOMPARE(CBalloonTip::Current()->Title(), QString(CVkPMemberHolds::kOldShapeText));
                // The refusal leaves the hold dialog open, so it is closed by hand; the click on
                // Add can return only then.
                d->reject();
            });
            QTest::mouseClick(page.AddButton(), Qt::LeftButton);
            QCOMPARE(CountMember("SELECT COUNT(*) FROM [Holds]"), 1L);
        }
        CString error;
        // The same call that made the database is run on the existing one. It must add what the
        // table lacks and keep the row, which the page then lists without a notice.
        QVERIFY2(VkCreateSchema(m_member, VK_DB_SQLITE, CString(vktest::SchemaFolder().string()), error, true),
                 error.GetString());
        m_notices.Clear();
        auto dlg = NewDialog("T", 1, "100000001");
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        QCOMPARE(m_notices.Count(), size_t(0));
        QCOMPARE(dlg->m_pageHolds->HoldTable()->RowCount(), 1);
        QCOMPARE(dlg->m_pageHolds->HoldTable()->CellText(0, 1), QString("Pool"));
    }

    void aPersonIsSavedAndReadBack() {
        auto dlg = NewDialog("Q", 0);
        // The label has to be set before OnInitDialog(), which puts it on the dialog.
        dlg->m_strCardLabel = "Badge:";
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        QCOMPARE(dlg->findChild<QLabel*>("labelCard")->text(), QString("Badge:"));

        // The header's own checks come first.
        dlg->OnOK();
        // The checks come one at a time, the ID before the last name, and the focus goes to the
        // control at fault. Nothing on the pages has been filled in yet, so this also shows that
        // the header is checked before them.
        QCOMPARE(BalloonTitle(), QString("No ID Number entered"));
        QCOMPARE(CBalloonTip::Current()->Timeout(), 4000);
        QVERIFY(dlg->focusWidget() == dlg->IDEdit());
        TypeID(*dlg, "123456789");
        dlg->OnOK();
        QCOMPARE(BalloonTitle(), QString("No Last Name entered"));
        QVERIFY(dlg->isVisible());

        vktest::TypeInto(dlg->CardEdit(), "C-77");
        TypeHeader(*dlg, "Jane", "Q", "Doe");
        dlg->EligibleCheck()->setChecked(true);
        FillPersonPages(*dlg);
        vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-person");
        dlg->OnOK();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // The m_strSaved fields are what the caller reads after OK. The ID is in its stored form
        // with dashes, although digits were typed.
        QCOMPARE(dlg->m_strSavedIDNumber, CString("123-45-6789"));
        QCOMPARE(dlg->m_strSavedCategory, CString("Staff"));
        QCOMPARE(dlg->m_strSavedSubCategory, CString("Full time"));
        QCOMPARE(dlg->m_strSavedTitle, CString("Dr."));

        const CVkPMember row = Stored("123-45-6789");
        QCOMPARE(row.GetLastName(), CString("Doe"));
        QCOMPARE(row.GetFirstName(), CString("Jane"));
        QCOMPARE(row.GetCardNumber(), CString("C-77"));
        QCOMPARE(row.GetCity(), CString("Springfield"));
        QCOMPARE(row.GetGender(), 1);
        QCOMPARE(row.GetDOB().Format("%Y-%m-%d"), CString("1980-05-17"));
        QCOMPARE(row.GetJobTitle(), CString("Analyst"));
        QVERIFY(row.GetDeduction());
        // Nobody set this on the dialog: a member added on its own becomes the head of a household
        // on saving.
        QVERIFY(row.GetHeadOfHousehold());
        QVERIFY(row.GetQuorbell());
        QCOMPARE(row.GetAddedBy(), CString("Q"));
        QCOMPARE(row.GetEditCode(), 2);

        // Opened for editing, it shows what was stored; another member's ID
        // is refused and nothing changes.
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name) VALUES ('111-11-1111', 'Other')");
        auto edit = NewDialog("Q", 1, "123-45-6789");
        QVERIFY(edit->OnInitDialog());
        edit->show();
        QCOMPARE(edit->LastNameEdit()->text(), QString("Doe"));
        QCOMPARE(edit->MIEdit()->text(), QString("Q"));
        QVERIFY(edit->EligibleCheck()->isChecked());
        QCOMPARE(edit->m_pageGeneral->m_strCity, CString("Springfield"));
        QCOMPARE(edit->m_pagePersonal->m_strTitle, CString("Dr."));
        QCOMPARE(Tabs(*edit), QStringList({"General Info", "Personal Info", "Contract Info", "Holds/Suspensions"}));
        // The old ID is cleared first, since TypeID() types from the start of the mask and does
        // not empty the control.
        edit->IDEdit()->clear();
        TypeID(*edit, "111111111");
        edit->OnOK();
        QCOMPARE(BalloonTitle(), QString("ID number already exist.  Please enter unique ID Numbers."));
        QVERIFY(edit->isVisible());
        QCOMPARE(Stored("123-45-6789").GetLastName(), CString("Doe"));
        // A free ID renames the member.
        edit->IDEdit()->clear();
        TypeID(*edit, "222222222");
        edit->OnOK();
        QCOMPARE(edit->result(), int(QDialog::Accepted));
        QCOMPARE(Stored("222-22-2222").GetLastName(), CString("Doe"));
        QCOMPARE(Stored("123-45-6789").GetIDNumber(), CString("<none>"));
        QVERIFY(Stored("222-22-2222").GetHeadOfHousehold());
    }

    void anOrganizationIsSavedAndReadBack() {
        // The last argument makes this an organization. It uses the last name edit for its name,
        // hides the first name and the initial, and has a general page of its own in place of the
        // two pages for a person.
        auto dlg = NewDialog("L", 0, "", false);
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        QCOMPARE(dlg->windowTitle(), QString("Add/Edit Organization"));
        QCOMPARE(dlg->LastNameLabel()->text(), QString("Name:"));
        QVERIFY(!dlg->FirstNameEdit()->isVisible());
        QVERIFY(!dlg->MIEdit()->isVisible());
        QCOMPARE(Tabs(*dlg), QStringList({"General Info", "Contract Info", "Holds/Suspensions"}));
        QCOMPARE(dlg->m_pageOrganization->m_nMode, 0);
        TypeID(*dlg, "900000001");
        vktest::TypeInto(dlg->LastNameEdit(), "Rowing Club");
        CVkPOrganizationGeneralInfoPage& page = *dlg->m_pageOrganization;
        page.m_strCategory = "Clubs";
        page.m_strEmergencyName = "Coach Smith";
        page.m_strEmergencyPhone = "2175550199";
        page.m_strCity = "Riverside";
        page.UpdateFields();
        vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-organization");
        dlg->OnOK();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->m_strSavedCategory, CString("Clubs"));

        const CVkPMember row = Stored("900-00-0001");
        QVERIFY(row.GetOrganization());
        QCOMPARE(row.GetLastName(), CString("Rowing Club"));
        QCOMPARE(row.GetEmergencyName(), CString("Coach Smith"));
        QCOMPARE(row.GetCity(), CString("Riverside"));
        QCOMPARE(row.GetAddedBy(), CString("L"));
        QVERIFY(!row.GetLindqor());

        auto edit = NewDialog("L", 1, "900-00-0001");
        QVERIFY(edit->OnInitDialog());
        // NewDialog() was called here without the argument for an organization, so the dialog was
        // told to expect a person. What it shows is decided by the stored row.
        QVERIFY(edit->IsOrganization());
        QCOMPARE(edit->m_pageOrganization->m_nMode, 1);
        QCOMPARE(edit->m_pageOrganization->m_strEmergencyPhone, CString("2175550199"));
        QCOMPARE(edit->LastNameEdit()->text(), QString("Rowing Club"));
    }

    // OK on a member whose controls were left as they showed it stores
    // nothing in another form: a time of day on the date of birth, CR LF in
    // the comments, trailing blanks, a Deduction the check box has no
    // choice for stay byte for byte (the stamps of every save aside).
    void anUnchangedOKLeavesTheStoredValuesAsTheyWere() {
        // Each insert holds values that the controls cannot show exactly: blanks at the end, a CR
        // LF made with char(13, 10), a birth date at 14:30 and a Deduction of 5 behind a check
        // box. A save that simply wrote back what the controls hold would change them.
        const struct {
            const char* what;
            const char* code;
            const char* id;
            const char* insert;
        } cases[] = {
            {"a person", "Q", "123-45-6789",
             "INSERT INTO [Members] (ID_Number, Card_Number, Last_Name, First_Name, MI, Category, Sub_Category, "
             "Gender, Email_Address, City, Comments, DOB, Title, Deduction, Head_of_Household, Quorbell) VALUES "
             "('123-45-6789', 'C-77  ', 'Doe', 'Jane', 'Q', 'Staff', 'Full time', 1, 'jane@example.org  ', "
             "'Springfield', 'line one' || char(13, 10) || 'line two', '1980-05-17 14:30:00', 'Dr.', 5, 1, 1)"},
            {"an organization", "L", "900-00-0001",
             "INSERT INTO [Members] (ID_Number, Card_Number, Last_Name, Category, Organization, Email_Address, City, "
             "Comments, Emergency_Name, Allow_Members, Category_Name, Lindqor) VALUES ('900-00-0001', 'K-9 ', "
             "'Rowing Club', 'Clubs', 1, 'club@example.org ', 'Riverside', 'first' || char(13, 10) || 'second', "
             "'Coach Smith  ', 0, '', 1)"},
        };
        // These three columns are rewritten by each save, changed or not, so they are left out of
        // the comparison.
        const std::vector<std::string> stamps = {"Added_By", "Edit_Code", "Modified_Date"};
        for (const auto& c : cases) {
            ExecMember(c.insert);
            const std::string where = std::string("ID_Number = '") + c.id + "'";
            const std::string before = vktest::StoredRowBytes(m_member, "Members", where, stamps);
            // An empty text would mean that the row was not found, and two such texts would
            // compare equal further down.
            QVERIFY2(!before.empty(), c.what);
            auto dlg = NewDialog(c.code, 1, c.id);
            QVERIFY2(dlg->OnInitDialog(), c.what);
            dlg->show();
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QVERIFY2(dlg->result() == QDialog::Accepted, c.what);
            QVERIFY2(vktest::StoredRowBytes(m_member, "Members", where, stamps) == before, c.what);
            // The insert does not set Edit_Code, so finding 2 shows that OK really wrote the row.
            // Without this check a dialog that skipped the save would pass as well.
            QCOMPARE(CountMember("SELECT COUNT(*) FROM Members WHERE " + where + " AND Edit_Code = 2"), 1L);
        }
    }

    // The facility product: a new member without a contract asks first;
    // Cancel deletes the memberships added meanwhile, and only those.
    void theFacilityProductsContractQuestionAndCancel() {
        auto dlg = NewDialog("T", 0, "123-45-6789");
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        TypeHeader(*dlg, "Tom", "", "Swift");
        FillPersonPages(*dlg);
        // The pages are filled in completely, so the missing contract is the one thing left to ask
        // about. No keeps the dialog open, and the member must not have been stored before the
        // question.
        m_notices.QueueAnswer(IDNO);
        dlg->OnOK();
        QCOMPARE(m_notices.LastText(), CString("You have not added a contract for this member.  Are you sure you want "
                                               "to save without adding a contract?"));
        QVERIFY(dlg->isVisible());
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Members]"), 0L);

        // Memberships the contract page added (for a member not stored yet,
        // under no one): the current one becomes the member's on saving.
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name) VALUES ('555-55-5555', 'Kept')");
        const long current =
            AddAnnualMembership("", COleDateTime(2026, 3, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 0, 0, 0));
        // This is the list that the contract page fills on Update; setting it here stands for that
        // work. Once it has an entry, OK goes through, and the membership stored under an empty ID
        // is given to the new member.
        dlg->m_pageContract->m_arrAddedIndexes = {CString::Sprintf("%ld", current)};
        dlg->OnOK();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(dlg->m_arrMembershipIndexes == std::vector<CString>({CString::Sprintf("%ld", current)}));
        // The membership runs from 1 to 31 March and so covers the dialog's moment, 4 March. That
        // makes it the current one, and the member's Contract_Unit names it.
        QCOMPARE(Stored("123-45-6789").GetContractUnit(), current);
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Memberships] WHERE ID_Number = '123-45-6789'"), 1L);
        QCOMPARE(Stored("123-45-6789").GetAddedBy(), CString("T"));

        auto again = NewDialog("T", 1, "123-45-6789");
        QVERIFY(again->OnInitDialog());
        again->show();
        QCOMPARE(again->m_pageContract->m_nContractUnit, current);
        const long added =
            AddAnnualMembership("123-45-6789", COleDateTime(2026, 4, 1, 0, 0, 0), COleDateTime(2026, 4, 30, 0, 0, 0));
        const long other =
            AddAnnualMembership("555-55-5555", COleDateTime(2026, 4, 1, 0, 0, 0), COleDateTime(2026, 4, 30, 0, 0, 0));
        // One of the two April memberships is entered as added in this dialog. The other belongs
        // to another member and stands for work done at another desk; Cancel must go by the list
        // and not by what is new in the table.
        again->m_pageContract->m_arrAddedIndexes = {CString::Sprintf("%ld", added)};
        again->OnCancel();
        QCOMPARE(again->result(), int(QDialog::Rejected));
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Memberships] WHERE [Index] = " + std::to_string(added)), 0L);
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Memberships] WHERE [Index] = " + std::to_string(current)), 1L);
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Memberships] WHERE [Index] = " + std::to_string(other)), 1L);

        // A removal the database refuses takes none back: Cancel keeps the
        // dialog open with the reason and the memberships that stay; closing
        // anyway is the user's choice.
        auto third = NewDialog("T", 1, "123-45-6789");
        QVERIFY(third->OnInitDialog());
        third->show();
        QVERIFY(QTest::qWaitForWindowExposed(third.get()));
        const long may =
            AddAnnualMembership("123-45-6789", COleDateTime(2026, 5, 1, 0, 0, 0), COleDateTime(2026, 5, 31, 0, 0, 0));
        const long june =
            AddAnnualMembership("123-45-6789", COleDateTime(2026, 6, 1, 0, 0, 0), COleDateTime(2026, 6, 30, 0, 0, 0));
        // The trigger refuses the deletion of the June membership alone. The May one comes first
        // in the list and could be deleted, so finding both afterwards shows that the removal is
        // done as a whole or not at all.
        ExecMember("CREATE TRIGGER vk_refuse_discard BEFORE DELETE ON [Memberships] WHEN OLD.[Index] = " +
                   std::to_string(june) + " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        third->m_pageContract->m_arrAddedIndexes = {CString::Sprintf("%ld", may), CString::Sprintf("%ld", june)};
        QPushButton* cancel = third->findChild<QPushButton*>("buttonCancel");
        QVERIFY(cancel);
        // No is the answer to whether the dialog should be closed although the memberships stay.
        // The message has to give the database's reason and list both rows, including the one that
        // would have gone by itself.
        m_notices.QueueAnswer(IDNO);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(third->isVisible());
        const CString asked = m_notices.LastText();
        QVERIFY2(asked.Find("refused by test") != -1, asked.GetString());
        QVERIFY2(asked.Find("These memberships stay stored:\nAnnual, 05/01/2026 to 05/31/2026\n"
                            "Annual, 06/01/2026 to 06/30/2026") != -1,
                 asked.GetString());
        const std::string both = "SELECT COUNT(*) FROM [Memberships] WHERE [Index] IN (" + std::to_string(may) + ", " +
                                 std::to_string(june) + ")";
        QCOMPARE(CountMember(both), 2L);
        // Yes closes the dialog as cancelled without another way to remove the rows: both
        // memberships are still counted afterwards.
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(third->result(), int(QDialog::Rejected));
        QVERIFY(!third->isVisible());
        QCOMPARE(CountMember(both), 2L);
        ExecMember("DROP TRIGGER vk_refuse_discard");
    }

    // A new member of the household: the head's address comes along, the
    // contract and holds pages go, and the new member is saved into the
    // head's household; switching back gives the head its four pages.
    void aNewMemberOfTheHousehold() {
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name, First_Name, City, Home_Phone, Head_of_Household) "
                   "VALUES ('100-00-0001', 'Doe', 'Jane', 'Springfield', '2175550100', 1)");
        auto dlg = NewDialog("Q", 1, "100-00-0001");
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        // Moving to another member asks whether to save the present one. No goes on without
        // saving, and the same answer is queued before each later move.
        m_notices.QueueAnswer(IDNO);
        // The first argument follows the dialog's modes: 0 starts a new member of the household
        // and takes no ID, 1 opens the member whose ID is given.
        dlg->AddFamilyMember(0, "");
        QCOMPARE(m_notices.Notices().front().text, CString("Save changes to current member '100-00-0001'"));
        QCOMPARE(m_notices.Notices().front().caption, CString("Save Changes?"));
        QCOMPARE(Tabs(*dlg), QStringList({"General Info", "Personal Info"}));
        // What belongs to the person is blank, the ID, the names and the gender, while what
        // belongs to the household, the city and the telephone, is taken over from the head.
        QCOMPARE(dlg->IDEdit()->FormattedText(), QString());
        QCOMPARE(dlg->LastNameEdit()->text(), QString());
        QCOMPARE(dlg->m_pageGeneral->m_strCity, CString("Springfield"));
        QCOMPARE(dlg->m_pageGeneral->m_strHomePhone, CString("2175550100"));
        QCOMPARE(dlg->m_pageGeneral->m_nGender, 0);

        TypeID(*dlg, "100000002");
        TypeHeader(*dlg, "Jim", "", "Doe");
        FillPersonPages(*dlg);
        vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-family");
        // OnSave() stores the member without closing the dialog, which is what lets the test go on
        // to switch between the members.
        QVERIFY(dlg->OnSave());
        const CVkPMember kid = Stored("100-00-0002");
        QVERIFY(!kid.GetHeadOfHousehold());
        QCOMPARE(kid.GetHeadIDNumber(), CString("100-00-0001"));

        m_notices.QueueAnswer(IDNO);
        dlg->AddFamilyMember(1, "100-00-0001");
        QCOMPARE(Tabs(*dlg), QStringList({"General Info", "Personal Info", "Contract Info", "Holds/Suspensions"}));
        QCOMPARE(dlg->LastNameEdit()->text(), QString("Doe"));
        QCOMPARE(dlg->FirstNameEdit()->text(), QString("Jane"));
        m_notices.QueueAnswer(IDNO);
        dlg->AddFamilyMember(1, "100-00-0002");
        // A stored member who is not the head has three pages: holds can be kept, since there is
        // an ID to keep them under, but the contract page stays away. The head's ID remains that
        // of the household and does not change to the member shown.
        QCOMPARE(Tabs(*dlg), QStringList({"General Info", "Personal Info", "Holds/Suspensions"}));
        QCOMPARE(dlg->m_strHeadIDNumber, CString("100-00-0001"));
        m_notices.QueueAnswer(IDNO);
        dlg->AddFamilyMember(1, "404-04-0404");
        QCOMPARE(m_notices.LastText(), CString("Member ID 404-04-0404 not found."));
    }

    // A write the database refuses is shown, and the dialog stays open.
    void aRefusedWriteIsReported() {
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name, Head_of_Household) VALUES ('100-00-0001', 'Doe', 1)");
        // A trigger makes the database itself refuse the update, so the dialog's own checks pass
        // and the failure comes from the write.
        ExecMember("CREATE TRIGGER vk_refuse_member_dlg BEFORE UPDATE ON [Members] "
                   "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        auto dlg = NewDialog("B", 1, "100-00-0001");
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        vktest::TypeInto(dlg->LastNameEdit(), "Changed");
        FillPersonPages(*dlg);
        dlg->OnOK();
        QVERIFY(dlg->isVisible());
        QVERIFY(m_notices.LastText().Find("refused by test") >= 0);
        QCOMPARE(Stored("100-00-0001").GetLastName(), CString("Doe"));
        // The saved ID stays empty after a refusal, so a caller that looks at it does not take the
        // member for stored.
        QVERIFY(dlg->m_strSavedIDNumber.IsEmpty());
    }

    // A new member through the pages' own controls, its ID preset by the
    // caller or typed into the ID control: the membership bought on its
    // contract page is its own (stored under its ID, read by the entry
    // check, listed when it is opened again), and for the facility product
    // its current one. A second desk adding a member at the same time, on a
    // connection of its own, is shown none of it and buys its own for the
    // same days; a third desk's Cancel, or its move to a new member of the
    // household unsaved, leaves nothing behind.
    void aNewMembersMembershipsAreItsOwn() {
        // The contract page offers what is in this table, so the contract has to exist here,
        // unlike for rows written with AddAnnualMembership(). Its length is one year, counted from
        // the day of the dialog's clock.
        ExecMember("INSERT INTO [Member Contracts] (Contract, Date_Type, [Length], Length_Unit, [Day]) "
                   "VALUES ('Annual', 1, 1, 3, -1)");
        const struct {
            const char* what;
            const char* code;
            bool person;
            const char* preset;  // the caller's ID; else typed is typed
            const char* typed;
            const char* id;      // as stored
        } cases[] = {
            {"a person of the facility product, ID preset", "T", true, "321-54-9876", "", "321-54-9876"},
            {"a person of the facility product, ID typed", "T", true, "", "321549876", "321-54-9876"},
            {"a person of the league product, ID typed", "Q", true, "", "321549876", "321-54-9876"},
            {"an organization of the class product, ID typed", "L", false, "", "321549876", "321-54-9876"},
        };
        CDatabase otherDesk;
        // A second connection to the same file. Rows written by one desk are seen by the other
        // through the database, not through a shared object.
        otherDesk.OpenEx(("Driver=SQLite3;Database=" + (vktest::TestFolder() / "member-dlg.db").string() + ";").c_str());
        const auto fill = [](CVkPMemberDlg& dlg, bool person, const char* typed, const char* last) {
            // With a preset ID the control is locked, so an empty text skips the typing.
            if (*typed) TypeID(dlg, typed);
            if (!person) {
                vktest::TypeInto(dlg.LastNameEdit(), last);
                dlg.m_pageOrganization->m_strCategory = "Clubs";
                dlg.m_pageOrganization->UpdateFields();
                return;
            }
            TypeHeader(dlg, "Ann", "B", last);
            FillGeneralPage(dlg, true);
        };
        // Add on the contract page, the contract chosen, Update: the Index.
        const auto buy = [](CVkPMemberDlg& dlg) {
            // Goes through the page's buttons, so the overlap check and the list of added
            // memberships take part. -1 is returned unless exactly one membership has been added,
            // which turns a refused Update into a failed check at the caller.
            CVkPMemberContractPage& contract = *dlg.m_pageContract;
            dlg.Sheet()->setCurrentWidget(&contract);
            QTest::mouseClick(contract.AddButton(), Qt::LeftButton);
            ChooseIn(contract.ContractList(), "Annual");
            QTest::mouseClick(contract.UpdateButton(), Qt::LeftButton);
            return contract.m_arrAddedIndexes.size() == 1 ? std::atol(contract.m_arrAddedIndexes.front().GetString())
                                                          : -1L;
        };
        const auto ownedBy = [&](long index) {
            const auto names = vktest::detail::QueryNames(
                m_member, "SELECT ID_Number FROM [Memberships] WHERE [Index] = " + std::to_string(index));
            // If the row is missing, the text becomes "<0 rows>", which cannot equal an ID and
            // says in the failure report what was found.
            return names.size() == 1 ? names.front() : std::string("<") + std::to_string(names.size()) + " rows>";
        };
        for (const auto& c : cases) {
            // The cases use the same ID numbers, so the members and memberships of the one before
            // have to go.
            ExecMember("DELETE FROM [Members]");
            ExecMember("DELETE FROM [Memberships]");
            auto dlg = NewDialog(c.code, 0, c.preset, c.person);
            QVERIFY2(dlg->OnInitDialog(), c.what);
            dlg->show();
            fill(*dlg, c.person, c.typed, c.person ? "Lee" : "Rowing Club");
            // The additional entries, screenshots and the look at the whole row are done for the
            // first case alone; the others repeat what differs by product and by the way the ID is
            // given.
            const bool first = &c == &cases[0];
            if (first) {
                TypeMasked(dlg->m_pageGeneral->ZipEdit(), "627010000");
                CVkPMemberPersonalInfoPage& personal = *dlg->m_pagePersonal;
                dlg->Sheet()->setCurrentWidget(&personal);
                // Month, day and year are typed as bare digits for the mask. 29 February 1984 is a
                // leap day, so the date must survive the way to the database and back unshifted.
                TypeMasked(personal.DateOfBirthEdit(), "02291984");
                ChooseIn(personal.TitleCombo(), "Dr.");
                QCOMPARE(personal.FamilyTable()->RowCount(), 0);
                vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-personal-page");
            }
            const long index = buy(*dlg);
            QVERIFY2(index > 0, c.what);
            if (first) vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-contract-page");

            // The second desk, while the first is open.
            auto second = NewDialog(c.code, 0, "", c.person);
            // The database is exchanged before OnInitDialog(), so that everything this dialog
            // reads and writes goes over the second connection.
            second->SetDatabases(&otherDesk, &m_db);
            QVERIFY2(second->OnInitDialog(), c.what);
            second->show();
            // The first desk's membership is in the table by now, while its member is not saved. A
            // page that listed rows without a stored member as its own would show it here.
            QVERIFY2(second->m_pageContract->Grid()->RowCount() == 0, c.what);
            const long theirs = buy(*second);
            // Both memberships cover the same days, so an overlap check that took the first desk's
            // row into account would refuse this one. The balloon's title goes into the message to
            // show such a refusal.
            QVERIFY2(theirs > 0 && theirs != index, qPrintable(QString("%1: %2").arg(c.what, BalloonTitle())));

            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QVERIFY2(dlg->result() == QDialog::Accepted, c.what);
            QCOMPARE(ownedBy(index), std::string(c.id));
            // The second desk types its ID after buying the membership, so the row can be put
            // under that ID only on saving. The first desk saved in between and must have taken
            // its own row and not this one.
            fill(*second, c.person, "400000001", c.person ? "Ray" : "Chess Club");
            QTest::mouseClick(second->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QVERIFY2(second->result() == QDialog::Accepted, c.what);
            QCOMPARE(ownedBy(theirs), std::string("400-00-0001"));
            QCOMPARE(ownedBy(index), std::string(c.id));

            // The entry check reads the member's own membership: its entries
            // used up, it admits no one.
            ExecMember("UPDATE [Memberships] SET Num_Of_Entries = 10, Num_Of_Entries_Remaining = 0 WHERE [Index] = " +
                       std::to_string(index));
            // The check gets the same clock as the dialogs, so that the membership bought on 4
            // March 2026 covers its moment. With no entries left of ten the answer must be that
            // they are used up, which is possible only if the membership is found under the
            // member's ID.
            CVkPMemberServices services(&m_member, VK_DB_SQLITE, [] { return kMemberDlgNow; });
            QVERIFY2(services.IsMemberEligible(c.id, "T", "", true, "") == CVkPMemberServices::kEntriesUsedUp, c.what);
            auto edit = NewDialog(c.code, 1, c.id);
            QVERIFY2(edit->OnInitDialog(), c.what);
            QVERIFY2(edit->m_pageContract->Grid()->RowCount() == 1, c.what);
            QVERIFY2(edit->m_pageContract->Grid()->RowOfKey(index) == 0, c.what);

            // A third desk's new member, cancelled: its membership goes.
            auto third = NewDialog(c.code, 0, "", c.person);
            QVERIFY2(third->OnInitDialog(), c.what);
            third->show();
            fill(*third, c.person, "500000001", "Gone");
            QVERIFY2(buy(*third) > 0, c.what);
            QTest::mouseClick(third->findChild<QPushButton*>("buttonCancel"), Qt::LeftButton);
            QVERIFY2(third->result() == QDialog::Rejected, c.what);
            // Two rows remain, those of the first and the second desk; the one bought at the third
            // desk has gone with Cancel.
            QVERIFY2(CountMember("SELECT COUNT(*) FROM [Memberships]") == 2, c.what);
            // An organization has no personal page and so no household to add to, which leaves
            // this step to the cases with a person.
            if (c.person) {
                // Moving on to a new member of the household unsaved: the
                // same.
                auto fourth = NewDialog(c.code, 0, "", c.person);
                QVERIFY2(fourth->OnInitDialog(), c.what);
                fourth->show();
                fill(*fourth, c.person, "600000001", "Left");
                QVERIFY2(buy(*fourth) > 0, c.what);
                // No to saving the present member. It will then not exist, so the membership
                // bought for it has to be removed at this point, as on Cancel.
                m_notices.QueueAnswer(IDNO);
                CVkPMemberPersonalInfoPage& personal = *fourth->m_pagePersonal;
                fourth->Sheet()->setCurrentWidget(&personal);
                // The choice in the menu is arranged before the click on Add, because the menu
                // opens within that click and waits for an entry.
                vktest::ChoosePopupMenuEntry("New Member");
                QTest::mouseClick(personal.AddButton(), Qt::LeftButton);
                QVERIFY2(Tabs(*fourth) == QStringList({"General Info", "Personal Info"}), c.what);
                QVERIFY2(CountMember("SELECT COUNT(*) FROM [Memberships]") == 2, c.what);
            }

            if (!first) continue;
            const CVkPMember row = Stored(c.id);
            QCOMPARE(row.GetLastName(), CString("Lee"));
            QCOMPARE(row.GetCategory(), CString("Staff"));
            QCOMPARE(row.GetSubCategory(), CString("Full time"));
            QCOMPARE(row.GetGender(), 1);
            QCOMPARE(row.GetZip(), CString("627010000"));
            QCOMPARE(row.GetDOB().Format("%Y-%m-%d"), CString("1984-02-29"));
            QCOMPARE(row.GetTitle(), CString("Dr."));
            QVERIFY(row.GetHeadOfHousehold());
            // The membership bought on the page is the member's current one, so the row names its
            // Index and its start, the day of the clock.
            QCOMPARE(row.GetContractUnit(), index);
            QCOMPARE(row.GetStartDate().Format("%Y-%m-%d"), CString("2026-03-04"));
            QVERIFY(dlg->m_arrMembershipIndexes == std::vector<CString>({CString::Sprintf("%ld", index)}));
        }
        otherDesk.Close();
    }

    // The current membership shortened on the contract page so that it no
    // longer covers now: the list marks the one that does (one another
    // program stored over it), or none, as the member's row now names it,
    // and the dialog's OK leaves that range as it is.
    void aShortenedCurrentMembershipMovesTheMarkAndOKKeepsIt() {
        ExecMember("INSERT INTO [Member Contracts] (Contract, Date_Type, [Length], Length_Unit, [Day]) "
                   "VALUES ('Annual', 1, 1, 3, -1)");
        const struct {
            const char* what;
            bool bAnother;
        } cases[] = {{"another covers now", true}, {"none covers now", false}};
        for (const auto& c : cases) {
            // Each case has a member of its own, since the rows of the first case are still there
            // when the second one runs.
            const char* const id = c.bAnother ? "100-00-0001" : "100-00-0002";
            // 1 February to 31 March covers the dialog's moment, 4 March 10:30. The other
            // membership, 3 March to 30 April, covers it as well; the two overlap, which is
            // possible because the helper stores rows without the page's check.
            const long current =
                AddAnnualMembership(id, COleDateTime(2026, 2, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 23, 59, 0));
            const long another = c.bAnother ? AddAnnualMembership(id, COleDateTime(2026, 3, 3, 0, 0, 0),
                                                                  COleDateTime(2026, 4, 30, 23, 59, 0))
                                            : 0;
            ExecMember(std::string("INSERT INTO [Members] (ID_Number, Last_Name, First_Name, Category, Sub_Category, "
                                   "Gender, Title, Head_of_Household, Contract_Unit, Start_Date, End_Date) VALUES ('") +
                       id + "', 'Doe', 'Jane', 'Staff', 'Full time', 1, 'Dr.', 1, " + std::to_string(current) +
                       ", '2026-02-01 00:00:00', '2026-03-31 00:00:00')");
            // The member's row after the change, as range() writes it: the Index and the two dates
            // of the other membership, or "0 - -" when none covers the moment.
            const CString expected = c.bAnother ? CString::Sprintf("%ld 2026-03-03 2026-04-30", another) : "0 - -";
            auto range = [&] {
                const CVkPMember row = Stored(id);
                auto day = [](const COleDateTime& dt) {
                    // A date that is NULL in the row has no valid status and cannot be formatted,
                    // so it is written as a dash.
                    return dt.GetStatus() == COleDateTime::valid ? dt.Format("%Y-%m-%d") : CString("-");
                };
                return CString::Sprintf("%ld %s %s", row.GetContractUnit(), day(row.GetStartDate()).GetString(),
                                        day(row.GetEndDate()).GetString());
            };

            auto dlg = NewDialog("T", 1, id);
            QVERIFY2(dlg->OnInitDialog(), c.what);
            dlg->show();
            CVkPMemberContractPage& page = *dlg->m_pageContract;
            dlg->Sheet()->setCurrentWidget(&page);
            CDataGridCtrl* grid = page.Grid();
            const QColor mark(0, 128, 0);
            // Both memberships may cover the moment, yet this one is marked at first: the mark
            // follows the member's Contract_Unit and is not worked out from the dates on opening.
            QVERIFY2(grid->CellBackColor(grid->RowOfKey(current), 0) == mark, c.what);
            QVERIFY2(vktest::ClickGridCell(grid, grid->RowOfKey(current), 0), c.what);
            QTest::mouseClick(page.EditButton(), Qt::LeftButton);
            // The membership now ends on 2 March at 23:59, the time of day it had before. That is
            // earlier than the clock's 4 March and also just before the other one starts on 3
            // March, so Update finds no overlap.
            page.EndDate()->setDate(QDate(2026, 3, 2));
            QTest::mouseClick(page.UpdateButton(), Qt::LeftButton);
            QVERIFY2(CountMember("SELECT COUNT(*) FROM [Memberships] WHERE [Index] = " + std::to_string(current) +
                                 " AND End_Date_Time = '2026-03-02 23:59:00'") == 1,
                     c.what);
            // The member's row is already changed by Update on the page, before OK in the dialog.
            QCOMPARE(range(), expected);
            QVERIFY2(grid->CellBackColor(grid->RowOfKey(current), 0) != mark, c.what);
            if (c.bAnother) QVERIFY2(grid->CellBackColor(grid->RowOfKey(another), 0) == mark, c.what);
            // Without a second membership another is 0, which is also what the page must hold when
            // there is no current one.
            QCOMPARE(page.m_nContractUnit, another);
            if (c.bAnother) vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-contract-moved");

            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QVERIFY2(dlg->result() == QDialog::Accepted, c.what);
            // The dialog read the member before the page changed the row. OK must not write the
            // old Index and dates back over the new ones.
            QCOMPARE(range(), expected);
        }
    }

    // A family: a second member added to the head's household through the
    // personal page's "Add Family Member", then listed in the head's family.
    void aFamilyThroughThePersonalPage() {
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name, First_Name, Category, Gender, City, "
                   "Head_of_Household) VALUES ('100-00-0001', 'Doe', 'Jane', 'Staff', 1, 'Springfield', 1)");
        auto dlg = NewDialog("Q", 1, "100-00-0001");
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        CVkPMemberPersonalInfoPage& personal = *dlg->m_pagePersonal;
        dlg->Sheet()->setCurrentWidget(&personal);
        // The head is listed in the family too, so the table starts with one row and has two once
        // the new member is stored.
        QCOMPARE(personal.FamilyTable()->RowCount(), 1);
        m_notices.QueueAnswer(IDNO);  // the head is not saved again
        // The entry to be chosen is arranged first, because the handler called next opens the menu
        // and returns after the choice.
        vktest::ChoosePopupMenuEntry("New Member");
        personal.OnVkpAddButton();
        QCOMPARE(Tabs(*dlg), QStringList({"General Info", "Personal Info"}));
        QCOMPARE(dlg->m_pageGeneral->m_strCity, CString("Springfield"));

        TypeID(*dlg, "100000002");
        TypeHeader(*dlg, "Jim", "", "Doe");
        // The city is not entered here. It came over from the head, and the stored member must
        // have it all the same.
        FillGeneralPage(*dlg, false);
        vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-new-family-member");
        dlg->OnOK();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        const CVkPMember kid = Stored("100-00-0002");
        QCOMPARE(kid.GetFirstName(), CString("Jim"));
        QCOMPARE(kid.GetCity(), CString("Springfield"));
        QVERIFY(!kid.GetHeadOfHousehold());
        QCOMPARE(kid.GetHeadIDNumber(), CString("100-00-0001"));
        QVERIFY(Stored("100-00-0001").GetHeadOfHousehold());

        // A new dialog is opened for the head, so the family table comes from the database and not
        // from what the first dialog still held.
        auto head = NewDialog("Q", 1, "100-00-0001");
        QVERIFY(head->OnInitDialog());
        head->show();
        head->Sheet()->setCurrentWidget(head->m_pagePersonal);
        QCOMPARE(head->m_pagePersonal->FamilyTable()->RowCount(), 2);
        QVERIFY(head->m_pagePersonal->SwitchButton()->isEnabled());
        vktest::SaveScreenshot(head.get(), "VkPart-member-dialog-family");
    }

    // An organization with a member category of its own, made through the
    // organization page's "Allow Members".
    void anOrganizationWithItsOwnCategory() {
        auto dlg = NewDialog("L", 0, "", false);
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        TypeID(*dlg, "900000002");
        vktest::TypeInto(dlg->LastNameEdit(), "Rowing Club");
        CVkPOrganizationGeneralInfoPage& page = *dlg->m_pageOrganization;
        ChooseIn(page.findChild<QComboBox*>("comboCategory"), "Clubs");
        // Checking the box opens the dialog for the category's name, so the answer to it has to be
        // ready before the click below.
        vktest::WhenShown<CVkPOrganizationCategoryDlg>([](CVkPOrganizationCategoryDlg* d) {
            vktest::TypeInto(d->findChild<QLineEdit*>("editName"), "Rowers");
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QCheckBox* allow = page.findChild<QCheckBox*>("checkAllowMembers");
        // The click is aimed at the box itself, 6 pixels from the left at half height, because the
        // middle of a wide check box may lie beyond its text and have no effect.
        QTest::mouseClick(allow, Qt::LeftButton, {}, QPoint(6, allow->height() / 2));
        QVERIFY(allow->isChecked());
        vktest::SaveScreenshot(dlg.get(), "VkPart-member-dialog-organization-own-category");
        // The organization's row refused: its category is not kept either,
        // and OK again after the refusal saves both.
        ExecMember("CREATE TRIGGER vk_refuse_org BEFORE INSERT ON [Members] BEGIN SELECT RAISE(ABORT, 'refused by "
                   "test'); END");
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        QVERIFY(m_notices.LastText().Find("refused by test") >= 0);
        // The new category means a row in [Categories] and a table of its name. When the
        // organization's row is refused, neither may be left, or the second OK would meet a
        // category that exists already.
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Categories] WHERE Category = 'Rowers'"), 0L);
        QCOMPARE(CountMember("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Rowers'"), 0L);
        ExecMember("DROP TRIGGER vk_refuse_org");
        // The same dialog is used again after the refusal, so it must still know that the category
        // has to be created.
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        const CVkPMember row = Stored("900-00-0002");
        QVERIFY(row.GetOrganization());
        QCOMPARE(row.GetCategory(), CString("Clubs"));
        QVERIFY(row.GetAllowMembers());
        QCOMPARE(row.GetCategoryName(), CString("Rowers"));
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Categories] WHERE Category = 'Rowers' AND Added_By = 'L'"), 1L);

        auto edit = NewDialog("L", 1, "900-00-0002");
        QVERIFY(edit->OnInitDialog());
        edit->show();
        QVERIFY(edit->m_pageOrganization->findChild<QCheckBox*>("checkAllowMembers")->isChecked());
        // The page remembers that the organization came with a category of its own, which
        // distinguishes a later change to it from creating one.
        QCOMPARE(edit->m_pageOrganization->m_bHadOwnCategory, 1);

        // Another user gives the category a block code while the dialog
        // shows it: the block code typed here is refused in a message box
        // that stays, nothing is written, and the other's code stays. The
        // dialog opened again saves.
        ExecMember("UPDATE [Categories] SET Block_Code = 1, Code = 'OTHER' WHERE Category = 'Rowers'");
        vktest::WhenShown<CVkPOrganizationCategoryDlg>([](CVkPOrganizationCategoryDlg* d) {
            QCheckBox* block = d->findChild<QCheckBox*>("checkBlock");
            QTest::mouseClick(block, Qt::LeftButton, {}, QPoint(6, block->height() / 2));
            vktest::TypeInto(d->findChild<QLineEdit*>("editBlock"), "MINE");
            QTest::mouseClick(d->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        // This button opens the category's dialog for an organization that already has one. The
        // block code typed there stays on the page, and the database sees it only with OK of the
        // member dialog.
        QTest::mouseClick(edit->m_pageOrganization->findChild<QPushButton*>("buttonAllowMembers"), Qt::LeftButton);
        QCOMPARE(edit->m_pageOrganization->m_strBlockCode, CString("MINE"));
        m_notices.Clear();
        QTest::mouseClick(edit->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QVERIFY(edit->isVisible());
        const auto notices = m_notices.Notices();
        // Exactly one notice, and as a message box, since a balloon would disappear by itself. The
        // text has to name the category as what failed and then give the reason.
        QCOMPARE(notices.size(), size_t(1));
        QVERIFY(!notices[0].balloon);
        QCOMPARE(notices[0].text,
                 CString("Category could not be saved.\n\n") + CVkPMemberCategories::kChangedByAnotherUserText);
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Categories] WHERE Category = 'Rowers' AND Code = 'OTHER'"), 1L);
        // The refused dialog still holds "MINE" and the values it read earlier, so it is cancelled
        // and the organization opened anew. The new dialog starts from "OTHER" and saves without
        // touching it.
        QTest::mouseClick(edit->findChild<QPushButton*>("buttonCancel"), Qt::LeftButton);
        QCOMPARE(edit->result(), int(QDialog::Rejected));
        auto again = NewDialog("L", 1, "900-00-0002");
        QVERIFY(again->OnInitDialog());
        again->show();
        QCOMPARE(again->m_pageOrganization->m_strBlockCode, CString("OTHER"));
        QTest::mouseClick(again->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(again->result(), int(QDialog::Accepted));
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Categories] WHERE Category = 'Rowers' AND Code = 'OTHER'"), 1L);
    }

    // A read the member database refuses (its table renamed away) is shown
    // once, as itself: by each of the services without the dialog, and by
    // the dialog that edits a member (not also as "ID Number not found.").
    void aFailedReadIsShownOnce() {
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name) VALUES ('100-00-0001', 'Doe')");
        CString error;
        // The price table is created because one of the cases renames it; without it that read
        // would fail for another reason than the one tested.
        QVERIFY2(CreateMemberPriceTable(m_member, VK_DB_SQLITE, "Club", error), error.GetString());
        struct Case {
            const char* table;  // renamed away
            std::function<bool()> failed;
        };
        // Each entry pairs a table with a call that reads it and tells whether the call answered
        // as a failure. Some of these answers, no hold for instance, are also what a successful
        // read would give here, so the number of notices checked below is what proves that the
        // failure was noticed.
        const Case cases[] = {
            {"Memberships",
             [&] { return CVkPMemberDlg::IsMemberEleigible("100-00-0001", &m_member, "T", "", true, "") == -1; }},
            {"Holds", [&] { return !CVkPMemberDlg::DoesMemberHaveHold("100-00-0001", &m_member, "T", "", "", ""); }},
            {"Club", [&] { return CVkPMemberDlg::GetContractPrice("Club", "", "Annual", &m_member).IsEmpty(); }},
            {"Members",
             [&] {
                 auto dlg = NewDialog("Q", 1, "100-00-0001");
                 return !dlg->OnInitDialog() && dlg->result() == int(QDialog::Rejected);
             }},
        };
        for (const Case& c : cases) {
            const std::string table = c.table;
            ExecMember("ALTER TABLE [" + table + "] RENAME TO [" + table + "_away]");
            m_notices.Clear();
            QVERIFY2(c.failed(), c.table);
            // One notice, not none and not two: a failed read must not be reported a second time
            // as a member that was not found. The message also has to contain the table's name,
            // which shows that the database's own reason came through.
            QVERIFY2(m_notices.Count() == 1, (table + ": " + std::to_string(m_notices.Count()) + " notices, the last " +
                                              m_notices.LastText().str()).c_str());
            QVERIFY2(m_notices.LastText().Find(c.table) >= 0, m_notices.LastText().GetString());
            // The table gets its name back before the next case, which needs the other tables to
            // be readable.
            ExecMember("ALTER TABLE [" + table + "_away] RENAME TO [" + table + "]");
        }
    }

    // Comments hold 65,535 bytes, what a MariaDB TEXT holds: a plain text
    // box has no length limit of its own, so OK refuses more, naming the
    // field, and writes nothing; one byte less is saved.
    void commentsOfMoreThan65535BytesAreRefusedByOK() {
        auto dlg = NewDialog("Q", 0);
        QVERIFY(dlg->OnInitDialog());
        dlg->show();
        TypeID(*dlg, "123456789");
        TypeHeader(*dlg, "Jane", "Q", "Doe");
        FillPersonPages(*dlg);
        dlg->Sheet()->setCurrentWidget(dlg->m_pageGeneral);
        auto* comments = dlg->m_pageGeneral->findChild<QPlainTextEdit*>("editComments");
        QVERIFY(comments);
        // 32,767 two-byte letters and "x": 65,535 bytes; the user types one more.
        const QString fits = QString(32767, QChar(0xe9)) + "x";
        // The bulk of the text is set directly and a single letter is typed after it, so the text
        // becomes too long in the way a user would make it. It is 32,769 characters then, far
        // below 65,535: the limit holds for the encoded bytes and not for the characters.
        comments->setPlainText(fits);
        comments->moveCursor(QTextCursor::End);
        QTest::keyClicks(comments, "y");
        auto* ok = dlg->findChild<QPushButton*>("buttonOK");
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        QCOMPARE(m_notices.LastText(), CString("Comments is too long (at most 65535 bytes)."));
        QCOMPARE(CountMember("SELECT COUNT(*) FROM [Members]"), 0L);
        // Taking the last letter away again brings the text to exactly the limit, which must be
        // accepted; the comparison at the end shows that nothing was cut off.
        QTest::keyClick(comments, Qt::Key_Backspace);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(Stored("123-45-6789").GetComments() == ToC(fits));
    }

    void theServicesWithoutTheDialog() {
        ExecMember("INSERT INTO [Members] (ID_Number, Last_Name) VALUES ('100-00-0001', 'Doe')");
        ExecMember("INSERT INTO [Holds] (ID_Number, Active, Added_By, Duration, Option1) "
                   "VALUES ('100-00-0001', 1, 'T', 0, 'All')");
        // The member has a hold and no membership, and is still admitted for "Q". The hold was
        // added by "T" and counts for that product alone, as the two questions below show with the
        // same row.
        QCOMPARE(CVkPMemberDlg::IsMemberEleigible("100-00-0001", &m_member, "Q", "", true, ""), 1);
        QVERIFY(CVkPMemberDlg::DoesMemberHaveHold("100-00-0001", &m_member, "T", "", "", ""));
        QVERIFY(!CVkPMemberDlg::DoesMemberHaveHold("100-00-0001", &m_member, "Q", "", "", ""));
        // There is no price table of this name. The caller gets an empty price, and the notice
        // tells this apart from a contract that simply has none.
        QCOMPARE(CVkPMemberDlg::GetContractPrice("Staff_Prices", "", "Annual", &m_member), CString());
        QVERIFY(!m_notices.LastText().IsEmpty());
    }
};

// Registers the class with the test program. The .moc file follows because Q_OBJECT is used in a
// source file and not in a header.
VK_QTEST_REGISTER(CVkPMemberDlgTest);

#include "VkPMemberDlgTest.moc"
