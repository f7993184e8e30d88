// The facility and playing-area dialogs as a user drives them, on the tiny
// sample campus (SQLite): adding and editing with a read-back from the
// database, refused saves (the balloon shows, nothing is written), another
// product's facility that does not open, the parent list of a sub-area,
// both dialogs opened from the explorer, and a screenshot of each.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <memory>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "uikit/ExplorerCtrl.h"
#include "client/core/shell/ExplorerModel.h"
#include "data/Facilities.h"
#include "desktop/ui/FacilityDlg.h"
#include "desktop/core/LoginLogic.h"
#include "client/ui/shell/MainFrame.h"
#include "desktop/ui/PlayingAreaDlg.h"
#include "client/ui/shell/QbClientFormView.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/TestDb.h"

using vktest::Screenshot;
using vktest::WhenShown;

// Most tests drive a dialog directly: m_nMode (0 adds, 1 edits) and the ids are set first, then
// OnInitDialog loads the controls, show() makes visibility checks meaningful, and OnOK or a click
// on buttonOK saves. The result is then read back with SQL through m_db, not from the dialog.
// Messages land in m_notices, while validation balloons are found through CBalloonTip::Current().
// The last test goes through the main frame and the explorer instead.
class CFacilityDialogsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    long Long(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    // The name is pasted between single quotes, so it must not hold an apostrophe. QueryLong
    // answers -1 when no row matches.
    long FacilityID(const std::string& name) {
        return Long("SELECT id FROM facilities WHERE facility_name = '" + name + "'");
    }
    // The facility is part of the condition, so an area of the same name in another facility is
    // not picked up.
    long AreaID(long facility, const std::string& name) {
        return Long("SELECT id FROM playing_areas WHERE facility_id = " + std::to_string(facility) +
                    " AND playing_area_name = '" + name + "'");
    }
    // A text column of one row.
    QString Text(const std::string& table, const std::string& column, long id) {
        // A recordset with a single text field: fetching a row runs DoFieldExchange, which puts
        // column 0 into value. Each fetch overwrites value, so the loop below copies it before
        // MoveNext.
        struct Rs : CRecordset {
            using CRecordset::CRecordset;
            CString value;
            void DoFieldExchange(CFieldExchange*) override { GetColumnText(0, value); }
        } rs(&m_db);
        rs.Open(AFX_DB_USE_DEFAULT_TYPE,
                ("SELECT " + column + " FROM " + table + " WHERE id = " + std::to_string(id)).c_str());
        // Stays a null QString when the id has no row. Qt compares that equal to an empty string,
        // so an expected empty text would not tell a missing row from an empty column.
        QString v;
        while (!rs.IsEOF()) {
            v = ToQ(rs.value);
            rs.MoveNext();
        }
        return v;
    }
    // The balloon a refused save shows, at the centre of the name box.
    void ExpectBalloon(QLineEdit* name, const QString& text) {
        // QVERIFY and QCOMPARE return from this helper only. After a failure here the test counts
        // as failed, but the calling slot goes on with its next line.
        CBalloonTip* tip = CBalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->Title(), QString("Validation Errors."));
        QCOMPARE(tip->Text(), text);
        QCOMPARE(tip->GetIcon(), CBalloonTip::Error);
        QCOMPARE(tip->Timeout(), 3000);
        // The anchor is in screen coordinates, hence mapToGlobal. The callers pass the name box
        // even when the text is about the abbreviation or the parent area, since the balloon
        // points there in those cases too.
        QCOMPARE(tip->Anchor(), name->mapToGlobal(name->rect().center()));
        // Closed so that the next refusal in the same test has to bring up a balloon of its own.
        tip->close();
    }

private slots:
    void initTestCase() { StartCampus(); }
    // Qt Test runs init before each test slot, and the tests rely on a fresh fill: one of them
    // ends by deleting the Recreation Center, which the next one looks up by name.
    void init() { FillCampus(); }
    void cleanupTestCase() { StopCampus(); }

    void aFacilityIsAddedAndEditedAndReadBack() {
        {
            // The inner block destroys the add dialog before the edit dialog further down is
            // created.
            CFacilityDlg dlg;
            dlg.m_nMode = 0;
            QVERIFY(dlg.OnInitDialog());
            dlg.show();
            QCOMPARE(dlg.windowTitle(), QString("Facility Dialog"));
            QVERIFY(dlg.NameEdit()->text().isEmpty());
            // A child widget reports itself invisible until its window is shown, so this and the
            // next check prove something only because show() came first.
            QVERIFY(!dlg.PoolCheck()->isVisible());
            QVERIFY(!dlg.LanesEdit()->isVisible());
            QTest::keyClicks(dlg.NameEdit(), "Field House");
            QTest::keyClicks(dlg.AbbreviationEdit(), "FH");
            Screenshot(&dlg, "QbClient-facility-dialog");
            dlg.OnOK();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            // The save leaves the new row's id in m_lSavedID, and the read-backs below find the
            // row by it.
            QVERIFY(dlg.m_lSavedID > 0);
            QCOMPARE(Text("facilities", "facility_name", dlg.m_lSavedID), QString("Field House"));
            QCOMPARE(Text("facilities", "facility_abbreviation", dlg.m_lSavedID), QString("FH"));
            // Q is the code this program stores for its own rows. A facility with another
            // product's code is refused when it is opened for editing.
            QCOMPARE(Text("facilities", "added_by", dlg.m_lSavedID), QString("Q"));
        }
        const long pool = FacilityID("Aquatic Center");
        // Gives the pool a lane count before the dialog reads the row, so that the 6 expected
        // after the save shows the value came through an edit that changed only the name.
        Exec("UPDATE facilities SET number_of_lanes = 6 WHERE id = " + std::to_string(pool));
        CFacilityDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_lFacilityID = pool;
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QCOMPARE(dlg.NameEdit()->text(), QString("Aquatic Center"));
        QCOMPARE(dlg.AbbreviationEdit()->text(), QString("AQ"));
        QVERIFY(dlg.PoolCheck()->isChecked());
        QVERIFY(dlg.LanesEdit()->isEnabled());
        dlg.NameEdit()->setText("Aquatics Centre");
        // The click goes through the button's own connection instead of calling OnOK directly. The
        // button is found by its object name, so renaming it in the dialog breaks this test.
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Text("facilities", "facility_name", pool), QString("Aquatics Centre"));
        // Lanes, pool flag and city were not touched in the dialog. Each must survive the save
        // that changed the name.
        QCOMPARE(Long("SELECT number_of_lanes FROM facilities WHERE id = " + std::to_string(pool)), 6L);
        QCOMPARE(Long("SELECT pool FROM facilities WHERE id = " + std::to_string(pool)), 1L);
        QCOMPARE(Text("facilities", "city", pool), QString("Springfield"));
    }

    void aRefusedFacilityShowsItsBalloonAndWritesNothing() {
        const long before = Count("facilities");
        CFacilityDlg dlg;
        // m_nMode is left at its default here, and that default adds: the successful save at the
        // end raises the row count by one.
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        dlg.NameEdit()->setText("Annex");
        dlg.OnOK();
        QVERIFY(dlg.isVisible());
        // Rejected is also the value a QDialog starts with, so the visibility check above is what
        // shows that the refused save left the dialog open.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        ExpectBalloon(dlg.NameEdit(), "Enter a facility abbreviation.");
        dlg.AbbreviationEdit()->setText("rec");  // taken, whatever the case
        dlg.OnOK();
        QVERIFY(dlg.isVisible());
        ExpectBalloon(dlg.NameEdit(), "Facility name and abbreviation must be unique.");
        QCOMPARE(Count("facilities"), before);
        // The same dialog is used after two refusals, so a refusal must leave it able to save. The
        // count of before + 1 also shows that neither refused attempt left a row behind.
        dlg.AbbreviationEdit()->setText("ANX");
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Count("facilities"), before + 1);
    }

    // A save the database refuses (a trigger here) is no validation error:
    // one message box with the database's text, no balloon, the dialog
    // open with what was entered, nothing written.
    void aDatabaseFailureOfTheSaveShowsInAMessageBox() {
        const long rec = FacilityID("Recreation Center");
        // One pass per dialog: the table name picks which dialog is built and which table gets the
        // trigger, and the checks after the branches serve both.
        for (const char* table : {"facilities", "playing_areas"}) {
            const long before = Count(table);
            // The names entered below pass the dialog's own validation, so the trigger is what
            // makes the insert fail. RAISE(ABORT) undoes the statement and hands its text back as
            // the error.
            Exec(std::string("CREATE TRIGGER vk_refuse_add BEFORE INSERT ON ") + table +
                 " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
            // Without this the second pass would still hold the notice of the first, and the count
            // of 1 below would fail.
            m_notices.Clear();
            // Held as the common base QDialog, so the checks after the branches work for either
            // type. Each branch hands its dialog over at once, so a check that returns early still
            // deletes it.
            std::unique_ptr<QDialog> dlg;
            QLineEdit* name = nullptr;
            if (std::string(table) == "facilities") {
                auto* d = new CFacilityDlg;
                dlg.reset(d);
                QVERIFY(d->OnInitDialog());
                d->show();
                d->NameEdit()->setText("Annex");
                d->AbbreviationEdit()->setText("ANX");
                d->OnOK();
                name = d->NameEdit();
            } else {
                auto* d = new CPlayingAreaDlg;
                dlg.reset(d);
                d->m_nMode = 0;
                d->m_lFacilityID = rec;
                QVERIFY(d->OnInitDialog());
                d->show();
                d->NameEdit()->setText("Court 9");
                d->AbbreviationEdit()->setText("REC9");
                d->OnOK();
                name = d->NameEdit();
            }
            // Dropped before the checks, because a failing check returns at once and would leave
            // the trigger in the database. The second pass also creates a trigger of the same
            // name, which SQLite refuses while the first exists.
            Exec("DROP TRIGGER vk_refuse_add");
            // The table name is the failure message, so a failure tells which of the two passes it
            // came from.
            QVERIFY2(!CBalloonTip::Current(), table);
            QCOMPARE(int(m_notices.Count()), 1);
            QVERIFY(!m_notices.Notices()[0].balloon);
            QVERIFY2(ToQ(m_notices.LastText()).contains("refused by test"), qPrintable(ToQ(m_notices.LastText())));
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->result(), int(QDialog::Rejected));
            QCOMPARE(name->text().isEmpty(), false);
            QCOMPARE(Count(table), before);
        }
    }

    void anotherProductsFacilityDoesNotOpen() {
        const long id = FacilityID("North Fields");
        // The code stored in added_by decides the text. T and B are two codes that lead to the
        // same one.
        const struct {
            const char* code;
            const char* text;
        } cases[] = {{"L", "This facility was added by Lindqor and is read-only."},
                     {"T", "This facility was added by Tessamar and is read-only."},
                     {"B", "This facility was added by Tessamar and is read-only."}};
        for (const auto& c : cases) {
            // One row serves all the cases: its owner code is rewritten before each dialog is
            // created.
            Exec(std::string("UPDATE facilities SET added_by = '") + c.code + "' WHERE id = " + std::to_string(id));
            m_notices.Clear();
            CFacilityDlg dlg;
            dlg.m_nMode = 1;
            dlg.m_lFacilityID = id;
            // exec() would wait in its own event loop if the dialog opened, and nothing here would
            // close it. It returns because the dialog refuses to open, so a dialog that opened
            // would show up as a hang.
            QCOMPARE(dlg.exec(), int(QDialog::Rejected));
            QVERIFY(!dlg.isVisible());
            QCOMPARE(int(m_notices.Count()), 1);
            QCOMPARE(ToQ(m_notices.LastText()), QString(c.text));
            QCOMPARE(Text("facilities", "added_by", id), QString(c.code));
        }
    }

    // OK with the controls left as they showed the row stores nothing in
    // another form: blanks at either end of a name stay byte for byte, and
    // no sport is marked changed.
    void anUnchangedOKLeavesTheStoredValuesAsTheyWere() {
        // Gives every sport the same known access time, so that the count at the end finds any
        // sport the two saves touched. A last_accessed set to NULL would not be counted, since <>
        // is not true for NULL.
        Exec("UPDATE qb_sports SET last_accessed = '2001-01-01 00:00:00'");
        const long pool = FacilityID("Aquatic Center"), rec = FacilityID("Recreation Center");
        const long court = AreaID(rec, "Court 1");
        Exec("UPDATE facilities SET facility_name = 'Aquatic Center  ', facility_abbreviation = ' AQ', city = "
             "'Springfield ' WHERE id = " + std::to_string(pool));
        // The bookings an area allows have no control: they stay as stored.
        Exec("UPDATE playing_areas SET playing_area_name = 'Court 1 ', area_abbreviation = 'REC1  ', "
             "allow_consecutive = 0, allow_multiple = 0 WHERE id = " + std::to_string(court));
        const std::string facility = "id = " + std::to_string(pool), area = "id = " + std::to_string(court);
        // Taken after the updates above and before either dialog opens. Comparing the whole row
        // also catches a change in a column that has no control.
        const std::string facilityBefore = vktest::StoredRowBytes(m_db, "facilities", facility);
        const std::string areaBefore = vktest::StoredRowBytes(m_db, "playing_areas", area);
        {
            CFacilityDlg dlg;
            dlg.m_nMode = 1;
            dlg.m_lFacilityID = pool;
            QVERIFY(dlg.OnInitDialog());
            dlg.show();
            QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        {
            CPlayingAreaDlg dlg;
            dlg.m_nMode = 1;
            dlg.m_lFacilityID = rec;
            dlg.m_lPlayingAreaID = court;
            QVERIFY(dlg.OnInitDialog());
            dlg.show();
            QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        QCOMPARE(vktest::StoredRowBytes(m_db, "facilities", facility), facilityBefore);
        QCOMPARE(vktest::StoredRowBytes(m_db, "playing_areas", area), areaBefore);
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM qb_sports WHERE last_accessed <> '2001-01-01 00:00:00'"),
                 0L);
    }

    // OK over another user's change shows the refusal and reads the row
    // again, so that the next OK saves; over another user's delete the
    // dialog closes for the list to be read again.
    void aRowAnotherUserChangedIsReadAgainAndOneDeletedCloses() {
        const long rec = FacilityID("Recreation Center"), court = AreaID(rec, "Court 1");
        // Takes the dialog as auto& because the two dialogs are separate classes that share the
        // members used here. A failing check returns from the lambda only, so the test then goes
        // on with the next dialog.
        const auto check = [this](auto& dlg, const std::string& table, const std::string& column, long id,
                                  const QString& noun) {
            const std::string where = " WHERE id = " + std::to_string(id);
            // Enters a name and clicks OK. The notices are cleared first, so that LastText
            // afterwards belongs to this save.
            const auto save = [&](const char* name) {
                dlg.NameEdit()->setText(name);
                m_notices.Clear();
                QTest::mouseClick(dlg.template findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            };
            dlg.m_nMode = 1;
            // Reads the row into the dialog. The update below comes after it, so the dialog still
            // holds the old values when it saves.
            QVERIFY(dlg.OnInitDialog());
            dlg.show();
            Exec("UPDATE " + table + " SET " + column + " = 'Elsewhere'" + where);
            save("Mine");
            QVERIFY(dlg.isVisible());
            QCOMPARE(ToQ(m_notices.LastText()), QString(CFacilities::kChangedByAnotherUserText));
            // The refusal replaces what was typed: the stored name went from \"Court 1\" to
            // \"Elsewhere\", the user entered \"Mine\", and the box now shows \"Elsewhere\".
            QCOMPARE(dlg.NameEdit()->text(), QString("Elsewhere"));
            // Goes through because the dialog now holds the row as it is stored. The name has to
            // be entered again, since the reread dropped it.
            save("Mine");
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(Text(table, column, id), QString("Mine"));

            // The same dialog object is loaded and shown a second time, so OnInitDialog must also
            // work after an accepted save.
            QVERIFY(dlg.OnInitDialog());
            dlg.show();
            Exec("DELETE FROM " + table + where);
            save("Mine Again");
            QVERIFY(!dlg.isVisible());
            QVERIFY(dlg.RowGone());
            QCOMPARE(ToQ(m_notices.LastText()), "The " + noun + " was deleted by another user.");
        };
        {
            // The area goes first, because the check of the facility dialog ends by deleting the
            // facility this area belongs to.
            CPlayingAreaDlg dlg;
            dlg.m_lFacilityID = rec;
            dlg.m_lPlayingAreaID = court;
            check(dlg, "playing_areas", "playing_area_name", court, "playing area");
        }
        CFacilityDlg dlg;
        dlg.m_lFacilityID = rec;
        check(dlg, "facilities", "facility_name", rec, "facility");
    }

    void aSubAreaOpensWithItsParentAndClearingItStoresNone() {
        const long rec = FacilityID("Recreation Center");
        const long c1 = AreaID(rec, "Court 1"), c2 = AreaID(rec, "Court 2"), c3 = AreaID(rec, "Court 3");
        // Builds a chain: Court 3 lies under Court 2, which lies under Court 1. allow_multiple is
        // set to 0 here so that the last check can show that the save did not turn it back to 1.
        Exec("UPDATE playing_areas SET sub_area = 1, allow_multiple = 0, parent_id = " + std::to_string(c1) +
             " WHERE id = " + std::to_string(c2));
        Exec("UPDATE playing_areas SET sub_area = 1, parent_id = " + std::to_string(c2) +
             " WHERE id = " + std::to_string(c3));
        CPlayingAreaDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_lFacilityID = rec;
        dlg.m_lPlayingAreaID = c2;
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Playing Area Dialog"));
        QCOMPARE(dlg.NameEdit()->text(), QString("Court 2"));
        QCOMPARE(dlg.AbbreviationEdit()->text(), QString("REC2"));
        QVERIFY(dlg.SubAreaCheck()->isChecked());
        QVERIFY(dlg.ParentCombo()->isEnabled());
        QCOMPARE(dlg.ParentCombo()->currentText(), QString("Court 1"));
        // Neither the area itself nor the area below it is offered.
        QStringList offered;
        for (int i = 0; i < dlg.ParentCombo()->count(); ++i) offered << dlg.ParentCombo()->itemText(i);
        // Of the four courts, Court 2 is the area being edited and Court 3 lies below it. Taking
        // either as parent would close a loop in the chain.
        QCOMPARE(offered, (QStringList{"Court 1", "Court 4"}));
        Screenshot(&dlg, "QbClient-playing-area-dialog");

        QTest::mouseClick(dlg.SubAreaCheck(), Qt::LeftButton);
        QVERIFY(!dlg.SubAreaCheck()->isChecked());
        QVERIFY(!dlg.ParentCombo()->isEnabled());
        QCOMPARE(dlg.ParentCombo()->currentText(), QString("Court 1"));  // kept while disabled
        dlg.NameEdit()->setText("Court Two");
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Text("playing_areas", "playing_area_name", c2), QString("Court Two"));
        QCOMPARE(Long("SELECT sub_area FROM playing_areas WHERE id = " + std::to_string(c2)), 0L);
        // The combo still showed Court 1 at the time of the save, so the cleared check box decides
        // that -1 is stored. QueryLong also gives -1 for a missing row, but the sub_area check
        // above, expecting 0, rules that out.
        QCOMPARE(Long("SELECT parent_id FROM playing_areas WHERE id = " + std::to_string(c2)), -1L);
        QCOMPARE(Long("SELECT allow_multiple FROM playing_areas WHERE id = " + std::to_string(c2)), 0L);
    }

    void aSubAreaWithoutAParentIsRefusedAndNothingIsWritten() {
        const long rec = FacilityID("Recreation Center");
        const long before = Count("playing_areas");
        CPlayingAreaDlg dlg;
        dlg.m_nMode = 0;
        dlg.m_lFacilityID = rec;
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QVERIFY(!dlg.ParentCombo()->isEnabled());
        // No parent is preselected, so ticking the sub-area box alone leaves the choice empty and
        // leads to the refusal below.
        QCOMPARE(dlg.ParentCombo()->currentIndex(), -1);
        // All four courts of the facility are offered: a new area has no row yet, so there is
        // neither itself nor a descendant to leave out.
        QCOMPARE(dlg.ParentCombo()->count(), 4);
        dlg.NameEdit()->setText("Court 1 East");
        dlg.AbbreviationEdit()->setText("REC1E");
        QTest::mouseClick(dlg.SubAreaCheck(), Qt::LeftButton);
        QVERIFY(dlg.ParentCombo()->isEnabled());
        dlg.OnOK();
        QVERIFY(dlg.isVisible());
        ExpectBalloon(dlg.NameEdit(), "Select a parent playing area.");
        QCOMPARE(Count("playing_areas"), before);

        // Picks the missing parent in the dialog that was refused. The name, abbreviation and
        // ticked box entered before are still there, so this choice alone lets the save through.
        dlg.ParentCombo()->setCurrentIndex(dlg.ParentCombo()->findText("Court 1"));
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Count("playing_areas"), before + 1);
        QCOMPARE(Long("SELECT parent_id FROM playing_areas WHERE id = " + std::to_string(dlg.m_lSavedID)),
                 AreaID(rec, "Court 1"));
        QCOMPARE(Text("playing_areas", "added_by", dlg.m_lSavedID), QString("Q"));
        // A new area allows consecutive and multiple bookings.
        QCOMPARE(Long("SELECT allow_consecutive + allow_multiple FROM playing_areas WHERE id = " +
                      std::to_string(dlg.m_lSavedID)),
                 2L);
    }

    void bothDialogsOpenFromTheExplorerWhichRefreshes() {
        // Fills the current user and rights before the frame is built. The add entries looked up
        // below depend on those rights.
        QVERIFY(CLoginLogic::Authenticate("admin", Password("admin"), g_CurrentUser, g_CurrentRights));
        g_lSportID = Long("SELECT MIN(id) FROM qb_sports");
        // The term is taken from the chosen sport, so that the two globals agree.
        g_lTermID = Long("SELECT term_id FROM qb_sports WHERE id = " + std::to_string(g_lSportID));
        CMainFrame frame;
        frame.resize(1280, 800);
        frame.show();
        CDialogLaunchers launchers;
        launchers.SetParent(frame.View());
        frame.View()->SetLaunchers(&launchers);
        frame.View()->OnInitialUpdate();
        CExplorerCtrl* ex = frame.View()->Explorer();
        CExplorerNode* facilities = frame.View()->FindNode(ExplorerNode::Facilities);
        QVERIFY(facilities);

        ex->SetCurrentNode(facilities);
        const int add = facilities->FindEntry(ExplorerCommand::AddFacility);
        QVERIFY(add >= 0);
        // Registered before OpenRow, because the dialog is filled in and closed from this handler
        // while OpenRow is still running.
        WhenShown<CFacilityDlg>([](CFacilityDlg* dlg) {
            dlg->NameEdit()->setText("Field House");
            dlg->AbbreviationEdit()->setText("FH");
            dlg->OnOK();
        });
        // The rows of a node are its child nodes first and then its entries, so an entry's row is
        // its index plus the child count. With four facilities and the add entry at index 0 that
        // is row 4.
        ex->OpenRow(facilities->ChildCount() + add);
        CExplorerNode* house = nullptr;
        // The same node pointer is used after the refresh, so refreshing must keep the Facilities
        // node and renew its children. The child count is read again for that reason.
        for (int i = 0; i < facilities->ChildCount(); ++i)
            if (facilities->Child(i)->Text() == "Field House") house = facilities->Child(i);
        QVERIFY2(house, "the new facility is in the tree");

        ex->SetCurrentNode(house);
        const int addArea = house->FindEntry(ExplorerCommand::AddPlayingArea);
        QVERIFY(addArea >= 0);
        WhenShown<CPlayingAreaDlg>([](CPlayingAreaDlg* dlg) {
            // The new facility has no areas yet, so there is nothing to offer as a parent.
            QCOMPARE(dlg->ParentCombo()->count(), 0);
            dlg->NameEdit()->setText("Main Floor");
            dlg->AbbreviationEdit()->setText("FH1");
            dlg->OnOK();
        });
        ex->OpenRow(house->ChildCount() + addArea);
        QVERIFY(house->FindEntry("Main Floor") >= 0);
        QCOMPARE(Count("playing_areas", "area_abbreviation = 'FH1' AND added_by = 'Q'"), 1L);
        // launchers is declared after frame and is therefore destroyed first. The view must not
        // keep its address beyond that.
        frame.View()->SetLaunchers(nullptr);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
VK_QTEST_REGISTER(CFacilityDialogsTest);

#include "FacilityDialogsTest.moc"
