// The holds page and the hold dialog as a user drives them, on the tiny
// sample campus (SQLite): the list of a participant's holds, Toggle, Add and
// Edit through the dialog, Remove with its question (and the grid's own
// delete), refused writes, a page without parameters; screenshots of both.
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "tests/common/GridCellTyping.h"
#include "util/Holds.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/desktop/ui/DesktopUiSupport.h"
#include "desktop/ui/VkUHoldDlg.h"
#include "desktop/ui/VkUHoldListPage.h"

using vktest::WhenShown;

// QObject has to be the first base, as moc requires. The fixture brings the database m_db and the
// recorded notices m_notices. The database starts once for the class, but init refills it before
// each test, so a test may delete or change holds freely.
class CVkUHoldListPageTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT

    CHold m_sample;  // a hold of the sample, limited to a team
    long m_lParticipant = -1;

    // The condition goes into the SQL as it stands; "1 = 1" counts the whole table.
    long Count(const std::string& where) {
        return vktest::QueryLong(m_db, "SELECT COUNT(*) FROM holds WHERE " + where);
    }
    // Reads the hold afresh from the database, so a test compares what was written and not what a
    // page or dialog holds. An id that does not give exactly one row yields a default CHold
    // instead of a failure.
    CHold Stored(long id) {
        CHolds holds(&m_db);
        return holds.GetHoldByID(id, "", "") == 1 ? *holds.GetAt(0) : CHold();
    }
    // The holds a page opened with "Q" should list, as an SQL condition.
    std::string Mine() { return "participant_id = " + std::to_string(m_lParticipant) + " AND added_by = 'Q'"; }
    // Makes SQLite abort each INSERT, UPDATE or DELETE on holds with a text the tests look for in
    // the message box. The event is part of the trigger's name, so Allow can lift one refusal
    // without touching another.
    void Refuse(const char* event) {
        m_db.ExecuteSQL(CString::Sprintf("CREATE TRIGGER refuse_%s BEFORE %s ON holds BEGIN SELECT "
                                         "RAISE(ABORT, 'refused by test'); END",
                                         event, event));
    }
    // IF EXISTS lets cleanup call this for all three events, whether or not the test refused them.
    void Allow(const char* event) { m_db.ExecuteSQL(CString::Sprintf("DROP TRIGGER IF EXISTS refuse_%s", event)); }

    std::unique_ptr<CVkUHoldListPage> OpenPage(const char* code = "Q") {
        auto page = std::make_unique<CVkUHoldListPage>();
        page->SetParameters(code, m_lParticipant, "123456789", "Pat Doe");
        page->resize(640, 300);
        page->show();
        return page;
    }
    // The grid row of a hold, or -1.
    static int RowOf(CVkUHoldListPage& page, long id) {
        CDataGridCtrl* grid = page.HoldTable();
        // Rows are found by hold id because an index may mean another hold once the list has
        // changed.
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->RowKey(r) == id) return r;
        return -1;
    }

private slots:
    void initTestCase() { StartDatabase(); }
    void init() {
        FillTinyCampus();
        // A failed check inside FillTinyCampus returns only from that function, so init has to
        // stop here itself.
        if (QTest::currentTestFailed()) return;
        CHolds holds(&m_db);
        // Only a hold with option_3 set will do, as the tests need one limited to a team. Ordering
        // by id makes it the same hold on every run.
        QVERIFY(holds.Select("", "|s|option_3|e| <> ''", "|s|id|e|") > 0);
        // A copy, since the CHolds it comes from ends with this function.
        m_sample = *holds.GetAt(0);
        m_lParticipant = m_sample.GetParticipantID();
        // Drops notices of the test before, so LastText and Count speak for the current test.
        m_notices.Clear();
    }
    // Runs after a failed test as well. A trigger left behind would go on refusing writes to holds
    // in the tests that follow.
    void cleanup() {
        Allow("INSERT");
        Allow("UPDATE");
        Allow("DELETE");
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
    }
    void cleanupTestCase() { StopDatabase(); }

    void aPageWithoutParametersListsNothing() {
        CVkUHoldListPage page;
        page.show();
        // Refreshing without SetParameters must cope with having no participant to look up.
        page.UpdateFields();
        QCOMPARE(page.HoldTable()->RowCount(), 0);
        QVERIFY(!page.ToggleButton()->isEnabled());
        QVERIFY(!page.EditButton()->isEnabled());
        QVERIFY(!page.RemoveButton()->isEnabled());
        QVERIFY(page.AddButton()->isEnabled());
        // Add does nothing: no dialog opens.
        bool opened = false;
        WhenShown<CVkUHoldDlg>([&](CVkUHoldDlg* dlg) {
            // No dialog is expected. Should one open, it is noted and rejected so that it cannot
            // block the test.
            opened = true;
            dlg->reject();
        }, 10);
        QTest::mouseClick(page.AddButton(), Qt::LeftButton);
        // Keeps the event loop running for a while, so a dialog that opens late would still be
        // caught.
        QTest::qWait(300);
        QVERIFY(!opened);
    }

    void theListAndToggle() {
        auto page = OpenPage();
        CDataGridCtrl* grid = page->HoldTable();
        QCOMPARE(long(grid->RowCount()), Count(Mine()));
        QCOMPARE(grid->ColumnCount(), 6);
        // Opening the page selects the first row, and that selection is what enables Toggle, Edit
        // and Remove.
        QCOMPARE(grid->SelectedRow(), 0);
        QVERIFY(page->ToggleButton()->isEnabled() && page->EditButton()->isEnabled() &&
                page->RemoveButton()->isEnabled());
        const int row = RowOf(*page, m_sample.GetID());
        QVERIFY(row >= 0);
        // "X" in column 0 marks an active hold; an inactive one shows nothing there.
        QCOMPARE(grid->CellText(row, 0), QString("X"));
        // Columns 1 to 3 show the scope. A hold limited to a team has a value in each, so none may
        // read "All".
        for (int c = 1; c <= 3; ++c) QVERIFY(grid->CellText(row, c) != "All");
        QCOMPARE(grid->CellText(row, 4), QString("%1 Game(s) of 2 Remaining").arg(m_sample.GetCountLeft()));
        QVERIFY(vktest::Screenshot(page.get(), "hold_list_page"));

        // The sample need not be in the first row, and Toggle acts on the selected one.
        grid->SelectRow(row);
        QTest::mouseClick(page->ToggleButton(), Qt::LeftButton);
        // Each toggle is checked twice, in the grid and in the database, as the page has to keep
        // both in step.
        QCOMPARE(grid->CellText(row, 0), QString(""));
        QVERIFY(!Stored(m_sample.GetID()).GetActive());
        QTest::mouseClick(page->ToggleButton(), Qt::LeftButton);
        QCOMPARE(grid->CellText(row, 0), QString("X"));
        QVERIFY(Stored(m_sample.GetID()).GetActive());

        // Refused by the database: one message box tells why (no balloon),
        // the list and the hold stay.
        Refuse("UPDATE");
        // Cleared so that the box checked next can only come from this click.
        m_notices.Clear();
        QTest::mouseClick(page->ToggleButton(), Qt::LeftButton);
        ExpectFailureBox("refused by test");
        // Position 0 means the text starts with these words.
        QVERIFY(m_notices.LastText().Find("Toggle Errors") == 0);
        QCOMPARE(grid->CellText(row, 0), QString("X"));
        QVERIFY(Stored(m_sample.GetID()).GetActive());

        // Removed by another user: the box says so and the list drops it.
        Allow("UPDATE");
        // Deletes the hold behind the page's back: its row is still listed and selected when
        // Toggle is clicked.
        m_db.ExecuteSQL(CString::Sprintf("DELETE FROM holds WHERE id = %ld", m_sample.GetID()));
        m_notices.Clear();
        QTest::mouseClick(page->ToggleButton(), Qt::LeftButton);
        ExpectFailureBox("The hold was deleted by another user.");
        QCOMPARE(RowOf(*page, m_sample.GetID()), -1);
    }

    void anotherProductsPage() {
        CHolds holds(&m_db);
        // The same participant's hold, added under "T". The page opened for "T" must list this one
        // alone and none of those added by "Q".
        CHold t = m_sample;
        t.SetAddedBy("T");
        const long id = holds.Add(&t);
        QVERIFY(id > 0);
        auto page = OpenPage("T");
        QCOMPARE(page->HoldTable()->RowCount(), 1);
        QCOMPARE(page->HoldTable()->RowKey(0), qint64(id));
        QCOMPARE(page->HoldTable()->ColumnCount(), 6);
        QCOMPARE(page->HoldTable()->CellText(0, 5), QString("T"));
    }

    void addingAHoldThroughTheDialog() {
        auto page = OpenPage();
        const int rows = page->HoldTable()->RowCount();
        const long before = Count("1 = 1");
        // Options are stored as text, while ScopeItem looks an entry up by number.
        const long sport = std::atol(m_sample.GetOption2());
        bool checked = false;
        WhenShown<CVkUHoldDlg>([&](CVkUHoldDlg* dlg) {
            // The nine digits handed in are shown through the mask, 123456789 as 123-45-6789.
            QCOMPARE(dlg->IDEdit()->FormattedText(), QString("123-45-6789"));
            QVERIFY(!dlg->IDEdit()->isEnabled());
            QCOMPARE(dlg->NameEdit()->text(), QString("Pat Doe"));
            QCOMPARE(dlg->CountRadio()->text(), QString("Number of Games:"));
            // A new hold starts as a date range. Only the fields of the chosen duration are
            // enabled, so the count is locked until its radio button is clicked.
            QVERIFY(dlg->DateRangeRadio()->isChecked());
            QVERIFY(dlg->StartDateEdit()->isEnabled());
            QVERIFY(!dlg->CountEdit()->isEnabled());
            // Nothing checked: refused with the reason, nothing written.
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QVERIFY(dlg->isVisible());
            QVERIFY(CBalloonTip::Current());
            QCOMPARE(CBalloonTip::Current()->Title(), QString("Validation Errors"));
            QCOMPARE(CBalloonTip::Current()->Text(), QString("Select a scope."));
            QCOMPARE(Count("1 = 1"), before);

            // The first argument is the scope's level: 2 goes with option 2, the sport, and 3 with
            // option 3, the team.
            QTreeWidgetItem* item = dlg->ScopeItem(2, sport);
            QVERIFY(item);
            item->setCheckState(0, Qt::Checked);
            QTest::mouseClick(dlg->CountRadio(), Qt::LeftButton);
            QVERIFY(dlg->CountEdit()->isEnabled());
            QVERIFY(!dlg->StartDateEdit()->isEnabled());
            dlg->CountEdit()->setText("4");
            QTest::keyClicks(dlg->DescriptionEdit(), "Late forfeit");
            QVERIFY(vktest::Screenshot(dlg, "hold_dialog"));
            // Set after the checks, so a check that fails and leaves the lambda shows up as false
            // below.
            checked = true;
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        QVERIFY(checked);
        QCOMPARE(Count("1 = 1"), before + 1);
        QCOMPARE(page->HoldTable()->RowCount(), rows + 1);
        // Exactly one row was added, so the highest id is taken as the new hold's.
        const long id = vktest::QueryLong(m_db, "SELECT MAX(id) FROM holds");
        const CHold added = Stored(id);
        QCOMPARE(added.GetOption2(), m_sample.GetOption2());
        // Checking the sport alone leaves the team empty.
        QCOMPARE(added.GetOption3(), CString());
        QCOMPARE(added.GetTotalCount(), 4);
        // Nothing is used up yet, so a new hold of 4 games has 4 left.
        QCOMPARE(added.GetCountLeft(), 4);
        QCOMPARE(added.GetDescription(), CString("Late forfeit"));
        QVERIFY(added.GetActive());
    }

    void aRefusedSaveKeepsTheDialogOpen() {
        auto page = OpenPage();
        const long before = Count("1 = 1");
        Refuse("INSERT");
        bool refused = false;
        WhenShown<CVkUHoldDlg>([&](CVkUHoldDlg* dlg) {
            // Level 0 is the top of the scope tree. Some scope has to be checked, or OK would stop
            // at "Select a scope." and never reach the database.
            dlg->ScopeItem(0, 0)->setCheckState(0, Qt::Checked);
            // A count that is not a whole number is refused first.
            QTest::mouseClick(dlg->CountRadio(), Qt::LeftButton);
            dlg->CountEdit()->setText("2.5");
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            // A plain test instead of QVERIFY, because the dialog must be rejected before leaving
            // or the click on Add would not return. The flag then stays false and the test fails
            // below.
            if (m_notices.LastText() != "Please enter an integer." || !dlg->isVisible()) return dlg->reject();
            // Leaves the count behind, so "2.5" no longer stops OK and the save gets as far as the
            // trigger.
            dlg->IndefiniteRadio()->click();
            dlg->DescriptionEdit()->setPlainText("Kept when refused");
            // The database's refusal: a message box with its text; the
            // dialog stays open with what the user entered.
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            const CString told = m_notices.LastText();
            // The results are gathered in a flag so that reject is reached whatever they are.
            refused = dlg->isVisible() && told.Find("could not be saved") >= 0 && told.Find("refused by test") >= 0 &&
                      dlg->DescriptionEdit()->toPlainText() == "Kept when refused" &&
                      dlg->IndefiniteRadio()->isChecked();
            dlg->reject();
        });
        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        QVERIFY(refused);
        QCOMPARE(Count("1 = 1"), before);
    }

    void aHoldThatCannotBeReadIsToldAndNeverSaved() {
        // With the table renamed, the dialog's read in its constructor fails.
        m_db.ExecuteSQL("ALTER TABLE holds RENAME TO holds_away");
        CVkUHoldDlg dlg("Q", m_lParticipant, "123456789", "Pat Doe", 1, m_sample.GetID());
        // Renamed back before the save, so that the refusal below comes from the dialog and not
        // from a missing table.
        m_db.ExecuteSQL("ALTER TABLE holds_away RENAME TO holds");
        const CString told = m_notices.LastText();
        QVERIFY2(told.Find("could not be read") >= 0 && told.Find("holds") >= 0, told.GetString());
        // Saved now, the defaults shown would replace the stored hold.
        dlg.show();
        // With a scope checked, the refusal cannot be the one about a missing scope.
        dlg.ScopeItem(0, 0)->setCheckState(0, Qt::Checked);
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QVERIFY2(m_notices.LastText().Find("could not be saved") >= 0, m_notices.LastText().GetString());
        // Description and team are as stored, so the dialog's defaults were not written over them.
        QCOMPARE(Stored(m_sample.GetID()).GetDescription(), m_sample.GetDescription());
        QCOMPARE(Stored(m_sample.GetID()).GetOption3(), m_sample.GetOption3());
    }

    void editingKeepsTheStoredActiveFlag() {
        auto page = OpenPage();
        const int row = RowOf(*page, m_sample.GetID());
        page->HoldTable()->SelectRow(row);
        // The dialog offers no such flag here, so saving must carry over the stored one and not
        // the active state a new hold gets.
        QTest::mouseClick(page->ToggleButton(), Qt::LeftButton);  // inactive now
        bool edited = false;
        WhenShown<CVkUHoldDlg>([&](CVkUHoldDlg* dlg) {
            QVERIFY(dlg->CountRadio()->isChecked());
            QCOMPARE(dlg->CountEdit()->text(), QString("2"));
            QTreeWidgetItem* team = dlg->ScopeItem(3, std::atol(m_sample.GetOption3()));
            QVERIFY(team);
            // The tree opens with the hold's own team checked, and the save below leaves that
            // scope unchanged.
            QCOMPARE(team->checkState(0), Qt::Checked);
            dlg->CountEdit()->setText("5");
            edited = true;
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(page->EditButton(), Qt::LeftButton);
        QVERIFY(edited);
        const CHold h = Stored(m_sample.GetID());
        QVERIFY(!h.GetActive());
        QCOMPARE(h.GetTotalCount(), 5);
        // Raising the total from 2 to 5 adds the same 3 to what is left, so games already used
        // stay used: 1 left of 2 becomes 4 left of 5.
        QCOMPARE(h.GetCountLeft(), m_sample.GetCountLeft() + 3);
        QCOMPARE(h.GetOption3(), m_sample.GetOption3());
        // The dates a count hold does not show stay as stored.
        QCOMPARE(h.GetStartDate().Format("%Y-%m-%d %H:%M:%S"), m_sample.GetStartDate().Format("%Y-%m-%d %H:%M:%S"));
        QCOMPARE(h.GetEndDate().Format("%Y-%m-%d %H:%M:%S"), m_sample.GetEndDate().Format("%Y-%m-%d %H:%M:%S"));
        // Looked up again, as the list may have been read anew after the save.
        const int after = RowOf(*page, m_sample.GetID());
        QCOMPARE(page->HoldTable()->CellText(after, 4),
                 QString("%1 Game(s) of 5 Remaining").arg(m_sample.GetCountLeft() + 3));
        QCOMPARE(page->HoldTable()->CellText(after, 0), QString(""));
    }

    // OK over another user's change shows the refusal and reads the hold
    // again, so that the next OK saves; over another user's delete the
    // dialog closes and the page drops the hold.
    void aHoldAnotherUserChangedIsReadAgainAndOneDeletedLeavesTheList() {
        auto page = OpenPage();
        const long id = m_sample.GetID();
        const std::string where = " WHERE id = " + std::to_string(id);
        // Enters the count each time, because reading the hold again puts the stored values back
        // into the fields. Clearing the notices ties LastText to this save.
        const auto save = [this](CVkUHoldDlg* dlg) {
            dlg->CountEdit()->setText("5");
            m_notices.Clear();
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        };
        bool shown = false;
        page->HoldTable()->SelectRow(RowOf(*page, id));
        WhenShown<CVkUHoldDlg>([&](CVkUHoldDlg* dlg) {
            shown = true;
            // A failed check returns from the lambda at once. The guard then closes the dialog,
            // without which the click on Edit would wait for ever.
            const auto close = qScopeGuard([dlg] {
                if (dlg->isVisible()) dlg->reject();
            });
            // Changes the row while the dialog is open, so what the dialog read before is out of
            // date when OK is clicked.
            m_db.ExecuteSQL(("UPDATE holds SET description = 'Elsewhere'" + where).c_str());
            save(dlg);
            QVERIFY(dlg->isVisible());
            QVERIFY2(m_notices.LastText().Find(CHolds::kChangedByAnotherUserText) >= 0,
                     m_notices.LastText().GetString());
            // The other user's text is now in the field, which shows that the hold was read again.
            QCOMPARE(dlg->DescriptionEdit()->toPlainText(), QString("Elsewhere"));
            save(dlg);
            QVERIFY(!dlg->isVisible());
        });
        QTest::mouseClick(page->EditButton(), Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(Stored(id).GetTotalCount(), 5);
        // The second save keeps both changes: the count entered here and the description written
        // elsewhere.
        QCOMPARE(Stored(id).GetDescription(), CString("Elsewhere"));

        // Starts as true, so the test also fails if the dialog never opened.
        bool stayed = true;
        page->HoldTable()->SelectRow(RowOf(*page, id));
        WhenShown<CVkUHoldDlg>([&](CVkUHoldDlg* dlg) {
            m_db.ExecuteSQL(("DELETE FROM holds" + where).c_str());
            save(dlg);
            stayed = dlg->isVisible();
            if (stayed) dlg->reject();
        });
        QTest::mouseClick(page->EditButton(), Qt::LeftButton);
        QVERIFY(!stayed);
        QVERIFY2(m_notices.LastText().Find("The hold was deleted by another user.") >= 0,
                 m_notices.LastText().GetString());
        QCOMPARE(RowOf(*page, id), -1);
    }

    void aDateRangeEditedWithoutTouchingThePickersKeepsItsDates() {
        CHold range = m_sample;
        range.SetDuration(VK_HOLD_DATE_RANGE);
        // The times matter: the pickers compare by date alone, so 9:30 and 18:00 would be lost if
        // the dates were rebuilt from them. 29 February exists because 2028 is a leap year.
        range.SetStartDate(COleDateTime(2028, 2, 29, 9, 30, 0));
        range.SetEndDate(COleDateTime(2028, 3, 31, 18, 0, 0));
        // A plain text edit gives its lines back with \n only; the stored \r\n must survive an
        // edit that left the text alone.
        range.SetDescription("Late twice\r\nthen absent");
        CHolds holds(&m_db);
        const long id = holds.Add(&range);
        QVERIFY(id > 0);
        auto page = OpenPage();
        const int row = RowOf(*page, id);
        // The list shows the dates without their times and without leading zeros.
        QCOMPARE(page->HoldTable()->CellText(row, 4), QString("2/29/2028 till 3/31/2028"));
        page->HoldTable()->SelectRow(row);
        bool shown = false;
        WhenShown<CVkUHoldDlg>([&](CVkUHoldDlg* dlg) {
            // Kept as a flag and not checked here, so that the OK click below is reached and
            // closes the dialog.
            shown = dlg->DateRangeRadio()->isChecked() && dlg->StartDateEdit()->isEnabled() &&
                    dlg->StartDateEdit()->date() == QDate(2028, 2, 29) && dlg->EndDateEdit()->date() == QDate(2028, 3, 31);
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(page->EditButton(), Qt::LeftButton);
        QVERIFY(shown);
        const CHold h = Stored(id);
        QCOMPARE(h.GetStartDate().Format("%Y-%m-%d %H:%M:%S"), CString("2028-02-29 09:30:00"));
        QCOMPARE(h.GetEndDate().Format("%Y-%m-%d %H:%M:%S"), CString("2028-03-31 18:00:00"));
        QCOMPARE(h.GetDescription(), CString("Late twice\r\nthen absent"));

        // An end date before the start date: refused with the reason, the dialog stays open.
        page->HoldTable()->SelectRow(RowOf(*page, id));
        bool refused = false;
        WhenShown<CVkUHoldDlg>([&](CVkUHoldDlg* dlg) {
            // One day before the start, 29 February, and so the closest date that has to be
            // refused.
            dlg->EndDateEdit()->setDate(QDate(2028, 2, 28));
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            refused = dlg->isVisible() && CBalloonTip::Current() &&
                      CBalloonTip::Current()->Text() == "End date can't be before the start date.";
            dlg->reject();
        });
        QTest::mouseClick(page->EditButton(), Qt::LeftButton);
        QVERIFY(refused);
        QCOMPARE(Stored(id).GetEndDate().Format("%Y-%m-%d %H:%M:%S"), CString("2028-03-31 18:00:00"));
    }

    // Toggle and Remove act on the hold of the row clicked, not on the row
    // selected before.
    void theButtonsActOnTheRowClicked() {
        CHolds holds(&m_db);
        // A second hold, so that the first and last rows are different ones.
        CHold another = m_sample;
        QVERIFY(holds.Add(&another) > 0);
        auto page = OpenPage();
        CDataGridCtrl* grid = page->HoldTable();
        const int rows = grid->RowCount();
        QVERIFY(rows >= 2);
        QCOMPARE(grid->SelectedRow(), 0);
        const long first = long(grid->RowKey(0)), last = long(grid->RowKey(rows - 1));
        QVERIFY(first != last);
        // Read beforehand, so the check holds whether the last hold is active or not.
        const bool active = Stored(last).GetActive();
        // A real click in the cell, while row 0 is still the selected row. Were the buttons to use
        // the old selection, the first hold would change.
        QVERIFY(vktest::ClickGridCell(grid, rows - 1, 4));
        QTest::mouseClick(page->ToggleButton(), Qt::LeftButton);
        QCOMPARE(Stored(last).GetActive(), !active);
        QCOMPARE(grid->CellText(rows - 1, 0), QString(active ? "" : "X"));
        m_notices.QueueAnswer(IDYES);
        QVERIFY(vktest::ClickGridCell(grid, rows - 1, 4));
        QTest::mouseClick(page->RemoveButton(), Qt::LeftButton);
        QCOMPARE(Count("id = " + std::to_string(last)), 0L);
        QCOMPARE(Count("id = " + std::to_string(first)), 1L);
        QCOMPARE(RowOf(*page, last), -1);
        QCOMPARE(RowOf(*page, first), 0);
    }

    // After Edit or Add the hold acted on stays selected, so that the next
    // Toggle lifts that hold and no other; after Remove the next row is
    // selected (the one before when the last went).
    void theHoldActedOnStaysSelected() {
        CHolds holds(&m_db);
        // With the sample this makes at least four rows, so row 2 is neither the first nor the
        // last and cannot be selected by default.
        for (int i = 0; i < 3; ++i) {
            CHold another = m_sample;
            QVERIFY(holds.Add(&another) > 0);
        }
        // First a round with Edit, then one with Add, each on a newly opened page.
        for (const bool add : {false, true}) {
            auto page = OpenPage();
            CDataGridCtrl* grid = page->HoldTable();
            QVERIFY(grid->RowCount() >= 4);
            // An added hold has no id until it is saved; it is filled in after the dialog closes.
            long acted = add ? -1 : long(grid->RowKey(2));
            if (!add) QVERIFY(vktest::ClickGridCell(grid, 2, 4));
            bool saved = false;
            WhenShown<CVkUHoldDlg>([&](CVkUHoldDlg* dlg) {
                if (add) {
                    // A new hold needs a scope and a duration that is complete without further
                    // input; an edited one has both already.
                    dlg->ScopeItem(0, 0)->setCheckState(0, Qt::Checked);
                    dlg->IndefiniteRadio()->click();
                }
                dlg->DescriptionEdit()->setPlainText("Acted on");
                saved = true;
                QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            });
            QTest::mouseClick(add ? page->AddButton() : page->EditButton(), Qt::LeftButton);
            QVERIFY(saved);
            if (add) acted = vktest::QueryLong(m_db, "SELECT MAX(id) FROM holds");
            QCOMPARE(Stored(acted).GetDescription(), CString("Acted on"));
            // Compared by hold id, since saving may move the hold to another row.
            QCOMPARE(grid->RowKey(grid->SelectedRow()), qint64(acted));
            if (!add) QVERIFY(vktest::Screenshot(page.get(), "hold_list_page_after_edit"));
            const long activeBefore = Count(Mine() + " AND active <> 0");
            QTest::mouseClick(page->ToggleButton(), Qt::LeftButton);
            QVERIFY(!Stored(acted).GetActive());
            // Exactly one active hold fewer: the toggle reached the hold acted on and no other.
            QCOMPARE(Count(Mine() + " AND active <> 0"), activeBefore - 1);
        }

        auto page = OpenPage();
        CDataGridCtrl* grid = page->HoldTable();
        const int rows = grid->RowCount();
        // Ids are noted before anything is removed, because the rows move up: once row 1 is gone,
        // the hold of row 2 is in row 1.
        const long next = long(grid->RowKey(2)), beforeLast = long(grid->RowKey(rows - 2));
        QVERIFY(vktest::ClickGridCell(grid, 1, 4));
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(page->RemoveButton(), Qt::LeftButton);
        QCOMPARE(grid->RowKey(grid->SelectedRow()), qint64(next));
        // The row count is read again, as the list is one shorter now. After the last row goes
        // there is no next one, so the selection falls back to the row before.
        QVERIFY(vktest::ClickGridCell(grid, grid->RowCount() - 1, 4));
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(page->RemoveButton(), Qt::LeftButton);
        QCOMPARE(grid->RowKey(grid->SelectedRow()), qint64(beforeLast));
    }

    void removeAsksFirst() {
        auto page = OpenPage();
        CDataGridCtrl* grid = page->HoldTable();
        const int rows = grid->RowCount();
        QVERIFY(rows > 0);
        const long id = long(grid->RowKey(0));
        grid->SelectRow(0);

        // No, by the button and by the grid's own delete: the row stays.
        m_notices.QueueAnswer(IDNO);
        QTest::mouseClick(page->RemoveButton(), Qt::LeftButton);
        m_notices.QueueAnswer(IDNO);
        // The Delete key goes through the grid's own delete, which has to ask the same question as
        // the button.
        QTest::keyClick(grid->Table(), Qt::Key_Delete);
        // Both ways asked, once each, and the loop checks that they asked in the same words.
        QCOMPARE(m_notices.Count(), size_t(2));
        for (const auto& n : m_notices.Notices()) {
            QCOMPARE(n.caption, CString("Question"));
            QCOMPARE(n.text, CString("Are you sure you want to remove the selected hold from the member."));
            QCOMPARE(n.type, MB_YESNO | MB_ICONQUESTION);
        }
        QCOMPARE(grid->RowCount(), rows);
        QCOMPARE(Count("id = " + std::to_string(id)), 1L);

        // Refused by the database: the question, then one message box.
        Refuse("DELETE");
        m_notices.Clear();
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(page->RemoveButton(), Qt::LeftButton);
        // The 2 counts both notices since the clear, the question and the failure box.
        ExpectFailureBox("refused by test", 2);
        QVERIFY(m_notices.LastText().Find("Delete Errors") == 0);
        QCOMPARE(grid->RowCount(), rows);
        // Lifted before the next Yes, which has to get through to the database.
        Allow("DELETE");

        // Yes removes every hold, one by one (the grid's delete for the
        // first); then only Add stays enabled.
        m_notices.QueueAnswer(IDYES);
        QTest::keyClick(grid->Table(), Qt::Key_Delete);
        QCOMPARE(grid->RowCount(), rows - 1);
        QCOMPARE(Count("id = " + std::to_string(id)), 0L);
        // Each removal asks anew, so each needs its own answer. The loop ends because a removal
        // selects a neighbouring row for the next click.
        while (grid->RowCount() > 0) {
            m_notices.QueueAnswer(IDYES);
            QTest::mouseClick(page->RemoveButton(), Qt::LeftButton);
        }
        // Every hold the page listed is gone from the table too, so the empty list is not just a
        // matter of display.
        QCOMPARE(Count(Mine()), 0L);
        QVERIFY(!page->ToggleButton()->isEnabled());
        QVERIFY(!page->EditButton()->isEnabled());
        QVERIFY(!page->RemoveButton()->isEnabled());
        QVERIFY(page->AddButton()->isEnabled());
    }
};

VK_QTEST_REGISTER(CVkUHoldListPageTest);

#include "HoldListPageTest.moc"
