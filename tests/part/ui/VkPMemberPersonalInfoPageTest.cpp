// The member dialog's "Personal Info" page on its own, on a member database:
// the date of birth as typed, the title list and the members the page shows
// and takes back, and the family table with its buttons (the dialog's moves
// between members recorded, the quick search answered by the test).
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "uikit/MaskEditCtrl.h"
#include "tests/common/MemberHouseholds.h"
#include "tests/common/QtMemberDatabaseFixture.h"
#include "part/ui/VkPMemberDlg.h"
#include "part/ui/VkPMemberPersonalInfoPage.h"
#include "desktop/ui/VkUQtText.h"

namespace {

void ExpectPersonalInfoBalloon(const QString& title) {
    QVERIFY(CBalloonTip::Current());
    QCOMPARE(CBalloonTip::Current()->Title(), title);
    QCOMPARE(CBalloonTip::Current()->Timeout(), 4000);
    CBalloonTip::Current()->close();
}

// "ID:name:X;" for each row of the family table (X for the head).
QString PersonalInfoFamilyRows(const CDataGridCtrl* grid) {
    QString rows;
    for (int r = 0; r < grid->RowCount(); ++r)
        rows += grid->CellText(r, 1) + ":" + grid->CellText(r, 2) + ":" + grid->CellText(r, 0) + ";";
    return rows;
}

}  // namespace

class VkPMemberPersonalInfoPageTest : public QObject, public vktest::QtMemberDatabaseFixture {
    Q_OBJECT

    // The dialog's moves the page asked for ("1:M1;" for a switch to M1,
    // "0:;" for a new member).
    QString m_moves;

    // "head/Head_ID_Number" of the member's row.
    QString Household(const std::string& id) {
        const long head = Count("Members", "ID_Number = '" + id + "' AND Head_of_Household <> 0");
        for (const char* headID : {"", "H1", "H2"})
            if (Count("Members", "ID_Number = '" + id + "' AND Head_ID_Number = '" + headID + "'") == 1)
                return QString("%1/%2").arg(head).arg(headID);
        return "?";
    }
    // The member dialog the page works in, showing the member strID of the
    // household of strHeadID.
    static std::unique_ptr<CVkPMemberDlg> MemberDialog(const char* strHeadID, const char* strID) {
        auto dialog = std::make_unique<CVkPMemberDlg>();
        dialog->m_strHeadIDNumber = strHeadID;
        dialog->m_strIDNumber = strID;
        return dialog;
    }
    std::unique_ptr<CVkPMemberPersonalInfoPage> OpenPage(CVkPMemberDlg* dialog) {
        auto page = std::make_unique<CVkPMemberPersonalInfoPage>();
        page->m_pDatabase = &m_db;
        page->m_pMemberDlg = dialog;
        page->m_fnAddFamilyMember = [this](int nSwitchTo, const CString& strID) {
            m_moves += QString("%1:%2;").arg(nSwitchTo).arg(ToQ(strID));
        };
        page->OnInitDialog();
        page->resize(640, 420);
        page->show();
        return page;
    }
    static void TypeDate(CVkPMemberPersonalInfoPage& page, const char* digits) {
        CMaskEditCtrl* edit = page.DateOfBirthEdit();
        edit->SetUnformattedValue("");
        edit->setFocus();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, digits);
    }

private slots:
    void initTestCase() { StartDatabase(); }
    void init() {
        FreshMemberDatabase();
        m_moves.clear();
        Exec("INSERT INTO [Member Titles] (title) VALUES ('Mr.'), ('Dr.'), ('Ms.')");
        vktest::AddMemberHouseholds([this](const std::string& sql) { Exec(sql); }, "[Members]");
    }
    void cleanup() {
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
    }
    void cleanupTestCase() {
        DropMemberSchema();
        StopDatabase();
    }

    void theDateOfBirthIsWholeOrNone() {
        CVkPMemberPersonalInfoPage page;
        page.m_pDatabase = &m_db;
        page.m_dtDateOfBirth = COleDateTime(1976, 7, 4, 0, 0, 0);
        page.m_strTitle = "Dr.";
        page.m_strWorkPhone = "6175550100123";
        page.m_strCustom1Label = "Department:";
        page.m_strJobTitle = "Registrar";
        page.m_bPayrollDeduction = 1;
        page.OnInitDialog();
        page.show();
        QCOMPARE(page.DateOfBirthEdit()->text(), QString("07/04/1976"));
        QCOMPARE(page.TitleCombo()->currentText(), QString("Dr."));
        QCOMPARE(page.TitleCombo()->count(), 3);
        QCOMPARE(page.findChild<CMaskEditCtrl*>("editWorkPhone")->text(), QString("(617) 555-0100  Ext. 123"));
        QCOMPARE(page.findChild<QLabel*>("labelCustom1")->text(), QString("Department:"));
        QCOMPARE(page.findChild<QLabel*>("labelCustom2")->text(), QString());

        // Typed in part: refused, the date held stays.
        TypeDate(page, "0704");
        QVERIFY(!page.OnSave());
        ExpectPersonalInfoBalloon("Enter the whole date of birth (MM/DD/YYYY).");
        QVERIFY(page.focusWidget() == page.DateOfBirthEdit());
        QVERIFY(page.m_dtDateOfBirth == COleDateTime(1976, 7, 4, 0, 0, 0));
        // A day that does not exist.
        TypeDate(page, "02301976");
        QVERIFY(!page.OnSave());
        ExpectPersonalInfoBalloon("The date of birth is not a real date.");
        // A whole date.
        TypeDate(page, "02292000");
        page.TitleCombo()->setCurrentIndex(page.TitleCombo()->findText("Ms."));
        QVERIFY(page.OnSave());
        QVERIFY(page.m_dtDateOfBirth == COleDateTime(2000, 2, 29, 0, 0, 0));
        QCOMPARE(page.m_strTitle, CString("Ms."));
        QCOMPARE(page.m_strWorkPhone, CString("6175550100123"));
        QCOMPARE(page.m_strJobTitle, CString("Registrar"));
        QCOMPARE(page.m_bPayrollDeduction, 1);
        // None: the zero date, shown as an empty field.
        TypeDate(page, "");
        QVERIFY(page.OnSave());
        QVERIFY(page.m_dtDateOfBirth == COleDateTime(0.0));
        page.UpdateFields();
        QCOMPARE(page.DateOfBirthEdit()->UnformattedValue(), QString());
        // A title that is not listed leaves the one held.
        page.m_strTitle = "Rev.";
        page.UpdateFields();
        QCOMPARE(page.TitleCombo()->currentIndex(), -1);
        QVERIFY(page.OnSave());
        QCOMPARE(page.m_strTitle, CString("Rev."));

        // A phone stored in another form (by another program) is saved back
        // as stored while its field is left alone; typed over, as typed.
        page.m_strMobilePhone = "555-0100";
        page.UpdateFields();
        auto* mobile = page.findChild<CMaskEditCtrl*>("editMobilePhone");
        QCOMPARE(mobile->displayText(), QString("(555) 010-0___"));
        QVERIFY(page.OnSave());
        QCOMPARE(page.m_strMobilePhone, CString("555-0100"));
        mobile->setFocus();
        mobile->setCursorPosition(0);
        QTest::keyClicks(mobile, "6175550199");
        QVERIFY(page.OnSave());
        QCOMPARE(page.m_strMobilePhone, CString("6175550199"));
    }

    void theFamilyTableAndItsButtons() {
        const auto dialog = MemberDialog("H1", "M1");
        auto page = OpenPage(dialog.get());
        CDataGridCtrl* grid = page->FamilyTable();
        QCOMPARE(PersonalInfoFamilyRows(grid), QString("H1:Avery, Pat Q:X;M1:Avery, Pat Q:;M2:Avery, Pat Q:;"));
        QCOMPARE(grid->SelectedRow(), 0);
        QVERIFY(page->SwitchButton()->isEnabled() && page->RemoveButton()->isEnabled());
        QVERIFY(page->HeadButton()->isEnabled() && page->AddButton()->isEnabled());
        vktest::SaveScreenshot(page.get(), "VkPart-member-personal-info");

        // Switch moves the dialog to the selected member, unless it is the
        // member shown; Make-head does nothing.
        QTest::mouseClick(page->SwitchButton(), Qt::LeftButton);
        grid->SelectRow(1);
        page->OnVkpSwitchButton();
        QTest::mouseClick(page->HeadButton(), Qt::LeftButton);
        QCOMPARE(m_moves, QString("1:H1;"));
        QCOMPARE(m_notices.Count(), size_t(0));

        // The head is not removed.
        grid->SelectRow(0);
        page->OnVkpRemoveButton();
        ExpectPersonalInfoBalloon("Can not remove the head of the household from the family.");
        // "Remove from Database" is not offered for real.
        grid->SelectRow(2);
        auto offered = std::make_shared<QStringList>();
        vktest::ChoosePopupMenuEntry("Remove from Database", offered);
        page->OnVkpRemoveButton();
        QCOMPARE(*offered, QStringList({"Remove from Family Only", "Remove from Database"}));
        QCOMPARE(m_notices.LastText(), CString("Sorry.... Feature not yet implemented.\n\nContact Vellkamp Technical "
                                               "Support if feature is needed immediatly."));
        // "Remove from Family Only", answered No, then Yes.
        m_notices.Clear();
        m_notices.QueueAnswer(IDNO);
        vktest::ChoosePopupMenuEntry("Remove from Family Only");
        page->OnVkpRemoveButton();
        QCOMPARE(m_notices.LastText(), CString("Remove 'M2 - Avery, Pat Q' from the family?"));
        QCOMPARE(Household("M2"), QString("0/H1"));
        m_notices.QueueAnswer(IDYES);
        vktest::ChoosePopupMenuEntry("Remove from Family Only");
        page->OnVkpRemoveButton();
        QCOMPARE(Household("M2"), QString("1/"));
        QCOMPARE(PersonalInfoFamilyRows(grid), QString("H1:Avery, Pat Q:X;M1:Avery, Pat Q:;"));
        QCOMPARE(m_moves, QString("1:H1;"));

        // "New Member" moves the dialog to a new member of the household.
        offered->clear();
        vktest::ChoosePopupMenuEntry("New Member", offered);
        page->OnVkpAddButton();
        QCOMPARE(*offered, QStringList({"New Member", "Existing Member"}));
        QCOMPARE(m_moves, QString("1:H1;0:;"));
    }

    void anExistingMemberJoinsTheFamily() {
        const auto dialog = MemberDialog("H1", "H1");
        auto page = OpenPage(dialog.get());
        CString picked;
        page->m_fnPickMember = [&picked](CString& strID, CString& strName) {
            strID = picked;
            strName = "Doe, Pat Q";
            return !picked.IsEmpty();
        };
        auto addExisting = [&page](const char* id, CString& pick) {
            pick = id;
            vktest::ChoosePopupMenuEntry("Existing Member");
            page->OnVkpAddButton();
        };
        // Refused: a member of this family, the head of another household
        // with members; nothing is asked or written.
        addExisting("M2", picked);
        QCOMPARE(m_notices.LastText(), CString("Doe, Pat Q is already a member of this family."));
        addExisting("H2", picked);
        QCOMPARE(m_notices.LastText(), CString("Doe, Pat Q is already marked as a Head of Household."));
        QCOMPARE(m_notices.Count(), size_t(2));
        // The search closed without a member.
        addExisting("", picked);
        QCOMPARE(m_notices.Count(), size_t(2));
        QCOMPARE(m_moves, QString());

        // A member of another family: asked twice; No to the move keeps it.
        m_notices.Clear();
        m_notices.QueueAnswer(IDYES);
        m_notices.QueueAnswer(IDNO);
        addExisting("M3", picked);
        QCOMPARE(m_notices.Count(), size_t(2));
        QCOMPARE(m_notices.Notices()[0].text, CString("Add 'M3 - Doe, Pat Q' to the family?"));
        QCOMPARE(m_notices.LastText(), CString("Doe, Pat Q is already a member of a family.\nMove Doe, Pat Q to the "
                                               "new family?"));
        QCOMPARE(Household("M3"), QString("0/H2"));
        // Yes to both: both household columns are written at once, the row
        // is added and the dialog moves to the member.
        m_notices.QueueAnswer(IDYES);
        m_notices.QueueAnswer(IDYES);
        addExisting("M3", picked);
        QCOMPARE(Household("M3"), QString("0/H1"));
        QCOMPARE(PersonalInfoFamilyRows(page->FamilyTable()),
                 QString("H1:Avery, Pat Q:X;M1:Avery, Pat Q:;M2:Avery, Pat Q:;M3:Doe, Pat Q:;"));
        QCOMPARE(m_moves, QString("1:M3;"));

        // A head without members: one question, and it stops being head.
        m_notices.Clear();
        m_notices.QueueAnswer(IDYES);
        addExisting("H2", picked);
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(Household("H2"), QString("0/H1"));
        QCOMPARE(m_moves, QString("1:M3;1:H2;"));
    }

    void aHouseholdOfOneOrNone() {
        const auto dialog = MemberDialog("H3", "H3");
        auto alone = OpenPage(dialog.get());
        QCOMPARE(PersonalInfoFamilyRows(alone->FamilyTable()), QString("H3:Cole, Pat Q:X;"));
        QVERIFY(!alone->SwitchButton()->isEnabled());
        QVERIFY(!alone->RemoveButton()->isEnabled());
        QVERIFY(!alone->HeadButton()->isEnabled());
        QVERIFY(alone->AddButton()->isEnabled());
        // A member added to the table makes a family.
        alone->AddMemberToTable("N1", "Dale, Pat Q");
        QCOMPARE(PersonalInfoFamilyRows(alone->FamilyTable()), QString("H3:Cole, Pat Q:X;N1:Dale, Pat Q:;"));
        QVERIFY(alone->SwitchButton()->isEnabled());

        // A new member (no head yet) or no dialog: an empty table, and
        // Remove says so.
        dialog->m_strHeadIDNumber = "";
        auto none = OpenPage(dialog.get());
        QCOMPARE(none->FamilyTable()->RowCount(), 0);
        QVERIFY(!none->SwitchButton()->isEnabled());
        none->OnVkpRemoveButton();
        ExpectPersonalInfoBalloon("No family member selected.");
        none->m_fnPickMember = [](CString& strID, CString& strName) {
            strID = "M1";
            strName = "Avery, Pat Q";
            return true;
        };
        vktest::ChoosePopupMenuEntry("Existing Member");
        none->OnVkpAddButton();
        QCOMPARE(m_notices.LastText(), CString("Save this member before adding an existing member to the family."));
        QCOMPARE(Household("M1"), QString("0/H1"));
        auto orphan = OpenPage(nullptr);
        QCOMPARE(orphan->FamilyTable()->RowCount(), 0);
    }
};
VK_QTEST_REGISTER(VkPMemberPersonalInfoPageTest);

#include "VkPMemberPersonalInfoPageTest.moc"
