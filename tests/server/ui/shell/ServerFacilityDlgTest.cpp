// The facility and playing-area dialogs as the administration program
// opens them (m_nEditMode, the ids), on the tiny sample campus (SQLite): a
// new facility names the site's contact as its supervisor, an edit keeps
// it, an area is edited with its parent; a screenshot of each mode.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "data/Facilities.h"
#include "server/ui/shell/ServerFacilityDlg.h"
#include "server/ui/shell/ServerPlayingAreaDlg.h"
#include "tests/server/ui/WebPanesFixture.h"

// Uses both dialogs as their caller does: set the mode and the ids, call OnInitDialog, type, call
// OnOK, then read the row back from the database. Mode 0 adds and mode 1 edits; the ids must be in
// place before OnInitDialog, which fills the fields from them. After a save m_lSavedID names the
// row, which lets a test go on with what it has just added.
class CServerFacilityDlgTest : public QObject, public vktest::WebPanesFixture {
    Q_OBJECT

    CFacility Facility(long id) {
        // A missing row yields a default CFacility, so the comparison in the test fails instead of
        // a null entry being read. The result is a copy because the recordset ends with this
        // function.
        CFacilities t(&m_db);
        return t.GetFacilityByID(id, "", "") > 0 ? *t.GetAt(0) : CFacility();
    }
    long FacilityID(const std::string& name) {
        return Long("SELECT id FROM facilities WHERE facility_name = '" + name + "'");
    }

private slots:
    void initTestCase() { StartCampus(); }
    void init() { FillCampus(); }
    void cleanupTestCase() { StopCampus(); }

    void aNewFacilityNamesTheSiteContactAndAnEditKeepsItsSupervisor() {
        // Set before the dialog is created, as the new facility takes its supervisor from here.
        // The apostrophe also shows that such a name survives the save.
        g_WebSettings.contact_name = "Dana O'Neil";
        g_WebSettings.email_address = "dana@example.org";
        CServerFacilityDlg dlg;
        dlg.m_nEditMode = 0;
        dlg.m_lFacilityID = -1;
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        Type(dlg.NameEdit(), "Field House");
        Type(dlg.AbbreviationEdit(), "FH");
        Shot(&dlg, "QbServer-facility-dialog-add");
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const CFacility added = Facility(dlg.m_lSavedID);
        QCOMPARE(ToQ(added.GetFacilityName()), QString("Field House"));
        QCOMPARE(ToQ(added.GetSupervisorName()), QString("Dana O'Neil"));
        QCOMPARE(ToQ(added.GetSupervisorEmail()), QString("dana@example.org"));
        QCOMPARE(ToQ(added.GetAddedBy()), QString("Q"));

        const long rec = FacilityID("Recreation Center");
        // A supervisor other than the site's contact, so an edit that filled in the contact again
        // would be noticed.
        Exec("UPDATE facilities SET supervisor_name = 'Pat Doyle' WHERE id = " + std::to_string(rec));
        CServerFacilityDlg edit;
        edit.m_nEditMode = 1;
        edit.m_lFacilityID = rec;
        QVERIFY(edit.OnInitDialog());
        edit.show();
        QCOMPARE(edit.NameEdit()->text(), QString("Recreation Center"));
        Shot(&edit, "QbServer-facility-dialog-edit");
        // Only the name is changed; the supervisor must come through the save untouched.
        Type(edit.NameEdit(), "Recreation Centre");
        edit.OnOK();
        QCOMPARE(edit.result(), int(QDialog::Accepted));
        QCOMPARE(ToQ(Facility(rec).GetFacilityName()), QString("Recreation Centre"));
        QCOMPARE(ToQ(Facility(rec).GetSupervisorName()), QString("Pat Doyle"));
    }

    void anAreaIsAddedAndEditedWithItsParent() {
        const long rec = FacilityID("Recreation Center");
        // Looked up by name and facility together, so a court of the same name elsewhere cannot be
        // taken for the parent.
        const long court1 =
            Long("SELECT id FROM playing_areas WHERE playing_area_name = 'Court 1' AND facility_id = " +
                 std::to_string(rec));
        CServerPlayingAreaDlg add;
        add.m_nEditMode = 0;
        add.m_lFacilityID = rec;
        QVERIFY(add.OnInitDialog());
        add.show();
        Type(add.NameEdit(), "Court 1 East");
        Type(add.AbbreviationEdit(), "REC1E");
        // Marks the area as part of another one before the parent is picked.
        Click(add.SubAreaCheck());
        // findText gives -1 for an unknown name, which would leave no parent chosen; the parent_id
        // check at the end covers that.
        add.ParentCombo()->setCurrentIndex(add.ParentCombo()->findText("Court 1"));
        Shot(&add, "QbServer-playing-area-dialog-add");
        add.OnOK();
        QCOMPARE(add.result(), int(QDialog::Accepted));

        CServerPlayingAreaDlg edit;
        edit.m_nEditMode = 1;
        edit.m_lFacilityID = rec;
        // Opens the row saved just above, so the box and the parent shown next come from the
        // database.
        edit.m_lPlayingAreaID = add.m_lSavedID;
        QVERIFY(edit.OnInitDialog());
        edit.show();
        QVERIFY(edit.SubAreaCheck()->isChecked());
        QCOMPARE(edit.ParentCombo()->currentText(), QString("Court 1"));
        Shot(&edit, "QbServer-playing-area-dialog-edit");
        Type(edit.NameEdit(), "Court 1 West");
        edit.OnOK();
        QCOMPARE(edit.result(), int(QDialog::Accepted));
        // One row must meet all conditions at once: the new name, Court 1 still as parent, and the
        // two allow flags, which this test never touches and which must therefore come from the
        // dialog.
        QCOMPARE(Count("playing_areas", "playing_area_name = 'Court 1 West' AND parent_id = " + std::to_string(court1) +
                                            " AND allow_consecutive = 1 AND allow_multiple = 1 AND added_by = 'Q'"),
                 1L);
    }
};

VK_QTEST_REGISTER(CServerFacilityDlgTest);

#include "ServerFacilityDlgTest.moc"
