// The participant windows on the tiny sample campus (SQLite), driven as a
// user drives them: adding a person and editing one (category lists,
// padded phone, locked member id, holds page), a refused save, a person
// who is gone, the Save_Mask option; the quick search with its refusals
// and its choice; the search pane on the explorer's Search node. Each
// window's screenshot is written to the screenshot folder.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <functional>
#include <memory>
#include <set>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "data/Categories.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "tests/common/GridCellTyping.h"
#include "uikit/ExplorerCtrl.h"
#include "client/core/shell/ExplorerModel.h"
#include "desktop/core/LoginLogic.h"
#include "client/ui/shell/MainFrame.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "data/Options.h"
#include "client/ui/participants/ParticipantDlg.h"
#include "client/ui/participants/ParticipantPersonalInfoPage.h"
#include "client/ui/participants/ParticipantQuickSearchDlg.h"
#include "client/ui/participants/ParticipantSearchDlg.h"
#include "data/Participants.h"
#include "data/PasswordHash.h"
#include "client/ui/shell/QbClientFormView.h"
#include "tests/common/QtTestRegistry.h"
#include "tools/SampleCampus.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"
#include "desktop/ui/VkUHoldListPage.h"
#include "desktop/ui/VkUQtText.h"

namespace N = ExplorerNode;
using vktest::Screenshot;

// Most tests add their people straight through the data layer, open a dialog or pane, act on its
// controls and read the table again, so what is shown and what is stored are checked apart.
// Members not declared here, such as m_db and m_notices, come from the fixture. A dialog's mode
// and participant id have to be set before InitDialog(), which loads the person and fills the
// controls from them.
class CParticipantWindowsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    long m_students = -1, m_undergraduate = -1;

    // The condition goes into the SQL as it stands; an empty one counts the whole table.
    long CountParticipants(const std::string& where = "") {
        return vktest::QueryLong(m_db, "SELECT COUNT(*) FROM participants" + (where.empty() ? "" : " WHERE " + where));
    }
    long Add(const CString& last, const CString& first, const CString& memberID, long category, bool eligible = true) {
        // Stores a person without any dialog and returns the new id. The phone has seven digits on
        // purpose, so the edit test can tell the padded display from the stored value, and gender
        // 1 is what the dialog shows as female.
        CParticipants table(&m_db);
        CParticipant p;
        p.SetLastName(last);
        p.SetFirstName(first);
        p.SetMemberID(memberID);
        p.SetCategoryID(category);
        p.SetQBActive(eligible);
        p.SetPhone("5551234");
        p.SetZip("64101");
        p.SetCity("Springfield");
        p.SetGender(1);
        return table.Add(&p);
    }
    CParticipant Load(long id) {
        CParticipants table(&m_db);
        table.GetParticipantByID(id, "", "");
        // The person is copied out before the local table goes. If nobody was found an empty
        // participant is returned, so the caller's comparison fails instead of reading a missing
        // row.
        return table.GetSize() ? *table.GetAt(0) : CParticipant();
    }
    long IdOf(const char* last) {
        return vktest::QueryLong(m_db, std::string("SELECT id FROM participants WHERE last_name = '") + last + "'");
    }
    // Runs act on the participant dialog once the launcher has opened it.
    static void WhenDialogShown(std::function<void(CParticipantDlg*)> act) {
        vktest::WhenShown<CParticipantDlg>(std::move(act));
    }
    // The main window of the sample's administrator, filled.
    std::unique_ptr<CMainFrame> OpenMainWindow() {
        // A failed login gives a null frame, which the callers check before using it. A successful
        // one fills the global user and rights.
        if (!CLoginLogic::Authenticate("admin", Password("admin"), g_CurrentUser, g_CurrentRights)) return nullptr;
        // The lowest sport id is taken and the term is read from that sport, so the two belong
        // together. Both are set before the window is built and OnInitialUpdate() fills it.
        g_lSportID = vktest::QueryLong(m_db, "SELECT MIN(id) FROM qb_sports");
        g_lTermID = vktest::QueryLong(m_db, "SELECT term_id FROM qb_sports WHERE id = " + std::to_string(g_lSportID));
        auto frame = std::make_unique<CMainFrame>();
        frame->resize(1280, 800);
        frame->show();
        frame->View()->OnInitialUpdate();
        return frame;
    }
    // Types into a masked box from its first place, as a click into it does.
    static void Type(CMaskEditCtrl* edit, const QString& text) {
        edit->setFocus();
        // In a masked box the cursor's place decides which position a digit fills, so typing has
        // to begin at place 0.
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, text);
    }
    static void Choose(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        // Setting the index from code does not send activated(), which Qt keeps for a user's pick.
        // It is sent by hand, so whatever hangs on that signal, such as filling the sub
        // categories, runs here too.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

private slots:
    void initTestCase() { StartCampus(); }
    void init() {
        // Each test starts from a freshly filled campus. Two tests add a person with the member id
        // 222334444, and the dialog refuses an id that another person has, so leftovers would get
        // in the way.
        FillCampus();
        // Granted anew each time, because the first test takes this right away and the rights are
        // global.
        g_CurrentRights.SetChangeEligibility(true);
        CCategories categories(&m_db);
        // An empty second name asks for the top category itself; the next line asks for one of its
        // sub categories.
        m_students = categories.GetCategoryID("Students", "");
        m_undergraduate = categories.GetCategoryID("Students", "Undergraduate");
        QVERIFY(m_students > 0 && m_undergraduate > 0);
    }
    void cleanup() {
        // A refusal leaves its balloon open. Closing it keeps the next test from finding it
        // through Current().
        if (CBalloonTip* balloon = CBalloonTip::Current()) balloon->close();
    }
    void cleanupTestCase() { StopCampus(); }

    void addAParticipant() {
        // Without the right the box is greyed, and a new person is still eligible.
        g_CurrentRights.SetChangeEligibility(false);
        CParticipantDlg dlg;
        // Mode 0 adds a person and mode 1 edits the one in m_lParticipantID.
        dlg.m_nMode = 0;
        dlg.InitDialog();
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Add/Edit Participant"));
        QVERIFY(!dlg.EligibleCheck()->isEnabled());
        QVERIFY(dlg.EligibleCheck()->isChecked());
        QVERIFY(dlg.MemberIDEdit()->isEnabled());
        // A person who is not stored yet has no holds to list, so the sheet has the personal page
        // alone.
        QCOMPARE(dlg.Sheet()->count(), 1);
        QVERIFY(!dlg.HoldsPage());
        CParticipantPersonalInfoPage* page = dlg.PersonalInfoPage();
        // It stays shut until a category is picked, since the category decides what it lists.
        QVERIFY(!page->SubCategoryCombo()->isEnabled());

        // Digits alone are typed; the mask puts in the hyphens of 123-45-6789.
        Type(dlg.MemberIDEdit(), "123456789");
        QCOMPARE(dlg.MemberIDEdit()->FormattedText(), QString("123-45-6789"));
        QTest::keyClicks(dlg.LastNameEdit(), "Quill");
        QTest::keyClicks(dlg.FirstNameEdit(), "Peter");
        QTest::keyClicks(dlg.MIEdit(), "J");
        Choose(page->CategoryCombo(), "Students");
        QVERIFY(page->SubCategoryCombo()->isEnabled());
        QCOMPARE(page->SubCategoryCombo()->count(), 2);
        Choose(page->SubCategoryCombo(), "Undergraduate");
        page->MaleRadio()->setChecked(true);
        Type(page->PhoneEdit(), "5551234");
        // Three letters are typed and two remain: the box stops at the length of a state code.
        QTest::keyClicks(page->StateEdit(), "MOX");
        QCOMPARE(page->StateEdit()->text(), QString("MO"));
        Type(page->ZipEdit(), "64101");
        Screenshot(&dlg, "QbClient-participant-add");
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // After a successful add the dialog holds the new person's id, which is used here to load
        // what was stored.
        QVERIFY(dlg.m_lParticipantID > 0);

        const CParticipant p = Load(dlg.m_lParticipantID);
        QCOMPARE(ToQ(p.GetLastName()), QString("Quill"));
        QCOMPARE(ToQ(p.GetMI()), QString("J"));
        // There is one category field, and the sub category's id goes into it; the parent
        // "Students" is not stored beside it.
        QCOMPARE(p.GetCategoryID(), m_undergraduate);
        QCOMPARE(p.GetGender(), 0);
        // The greyed box still counts: its tick is stored although this user may not change it.
        QVERIFY(p.GetQBActive());
        QCOMPARE(ToQ(p.GetPhone()), QString("5551234"));  // as typed
        QCOMPARE(ToQ(p.GetState()), QString("MO"));
        QCOMPARE(ToQ(p.GetZip()), QString("64101"));
        QCOMPARE(ToQ(p.GetMemberIDLastFour()), QString("6789"));
        // The whole member id is stored as a hash and only the last four digits in readable form.
        // The hash is made of the digits without hyphens; saveMaskKeepsTheMasksLiterals shows the
        // other setting.
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM participants WHERE member_id = '" +
                                             std::string(HashMemberID("123456789").GetString()) + "'"),
                 1L);
    }

    void editAParticipantInASubCategory() {
        const long id = Add("Gamora", "Zen", "222334444", m_undergraduate);
        QVERIFY(id > 0);
        CParticipantDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_lParticipantID = id;
        dlg.InitDialog();
        dlg.show();
        CParticipantPersonalInfoPage* page = dlg.PersonalInfoPage();
        QCOMPARE(page->CategoryCombo()->currentText(), QString("Students"));
        QCOMPARE(page->SubCategoryCombo()->currentText(), QString("Undergraduate"));
        QVERIFY(page->SubCategoryCombo()->isEnabled());
        QVERIFY(page->FemaleRadio()->isChecked());
        // A 7-digit phone shows padded; the member id in its display form, locked.
        QCOMPARE(page->PhoneEdit()->UnformattedValue(), QString("0005551234"));
        QCOMPARE(page->PhoneEdit()->text(), ToQ(CParticipantEditor::PhoneText("5551234")));  // as the search list shows it
        // The stored last four digits 4444 are shown behind five zeros, because the stored hash
        // cannot be turned back into the full number.
        QCOMPARE(dlg.MemberIDEdit()->FormattedText(), QString("000-00-4444"));
        QVERIFY(!dlg.MemberIDEdit()->isEnabled());
        // The holds this product put on the person.
        QCOMPARE(dlg.Sheet()->count(), 2);
        QVERIFY(dlg.HoldsPage());
        // The same code that the holds table keeps in added_by for this product's holds.
        QCOMPARE(ToQ(dlg.HoldsPage()->GetProductCode()), QString("Q"));
        QCOMPARE(dlg.HoldsPage()->GetParticipantID(), id);
        // The name is put together as last name, comma, first name, blank, middle initial. With no
        // initial the blank stays at the end.
        QCOMPARE(ToQ(dlg.HoldsPage()->GetName()), QString("Gamora, Zen "));
        QCOMPARE(ToQ(dlg.HoldsPage()->GetIDNumber()), QString("000004444"));
        Screenshot(&dlg, "QbClient-participant-edit");

        // Two fields are changed and the others left alone, so the checks below cover both the
        // saving and the leaving alone.
        dlg.FirstNameEdit()->setText("Zena");
        dlg.CommentsEdit()->setPlainText("moved");
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_lParticipantID, id);
        QCOMPARE(ToQ(dlg.m_strFirstName), QString("Zena"));
        const CParticipant p = Load(id);
        QCOMPARE(ToQ(p.GetFirstName()), QString("Zena"));
        QCOMPARE(ToQ(p.GetComments()), QString("moved"));
        QCOMPARE(ToQ(p.GetPhone()), QString("5551234"));  // not the padded display
        QCOMPARE(p.GetCategoryID(), m_undergraduate);
        QCOMPARE(ToQ(p.GetMemberIDLastFour()), QString("4444"));
        // The locked box showed 000-00-4444. Finding the hash of the original number proves that
        // the display form was not hashed and stored over it.
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM participants WHERE member_id = '" +
                                             std::string(HashMemberID("222334444").GetString()) + "'"),
                 1L);
    }

    // OK with the controls left as they showed the person stores nothing
    // in another form: CR LF in the comments and trailing blanks stay byte
    // for byte, and so does the modification stamp.
    void anUnchangedOKLeavesTheStoredValuesAsTheyWere() {
        const long id = Add("Drax", "Ivo", "333445555", m_undergraduate);
        QVERIFY(id > 0);
        // Written by SQL so that the odd values get into the table as they are. A plain text edit
        // gives line ends back as LF alone, so storing its text blindly would change the comments.
        // The old modified_date shows whether the save touched the stamp.
        m_db.ExecuteSQL(CString::Sprintf(
            "UPDATE participants SET comments = 'line one' || char(13, 10) || 'line two', email = 'ivo@example.org  ', "
            "city = 'Springfield ', first_name = 'Ivo ', modified_date = '2001-01-01 00:00:00' WHERE id = %ld",
            id));
        const std::string where = "id = " + std::to_string(id);
        const std::string before = vktest::StoredRowBytes(m_db, "participants", where);
        // Two empty results would compare equal at the end and prove nothing, so the row must be
        // there first.
        QVERIFY(!before.empty());
        CParticipantDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_lParticipantID = id;
        dlg.InitDialog();
        dlg.show();
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(vktest::StoredRowBytes(m_db, "participants", where), before);
    }

    void aHeldPersonShowsTheHoldsOfThisProduct() {
        // Picks the lowest participant id with a hold of this product, so the test does not depend
        // on a fixed sample person.
        const long id = vktest::QueryLong(m_db, "SELECT MIN(participant_id) FROM holds WHERE added_by = 'Q'");
        QVERIFY(id > 0);
        // Only holds added by this product are counted; any from elsewhere must not appear on the
        // page.
        const long held = vktest::QueryLong(
            m_db, "SELECT COUNT(*) FROM holds WHERE added_by = 'Q' AND participant_id = " + std::to_string(id));
        CParticipantDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_lParticipantID = id;
        dlg.InitDialog();
        dlg.show();
        QVERIFY(dlg.HoldsPage());
        // The page is brought to the front and pending events are run before the rows are counted
        // and the picture is taken.
        dlg.Sheet()->setCurrentWidget(dlg.HoldsPage());
        QCoreApplication::processEvents();
        QCOMPARE(long(dlg.HoldsPage()->HoldTable()->RowCount()), held);
        Screenshot(&dlg, "QbClient-participant-holds");
    }

    void aPersonInATopCategoryOpensWithoutSubCategories() {
        const long id = Add("Mantis", "M", "333221111", m_students);
        CParticipantDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_lParticipantID = id;
        dlg.InitDialog();
        CParticipantPersonalInfoPage* page = dlg.PersonalInfoPage();
        QCOMPARE(page->CategoryCombo()->currentText(), QString("Students"));
        // On opening, the list of sub categories is empty although "Students" has two: the person
        // sits in the top category itself.
        QCOMPARE(page->SubCategoryCombo()->count(), 0);
        QVERIFY(!page->SubCategoryCombo()->isEnabled());
        // Picking the same category again fills the list with both, but selects neither, so the
        // person is not moved into a sub category unasked.
        emit page->CategoryCombo()->activated(page->CategoryCombo()->currentIndex());
        QCOMPARE(page->SubCategoryCombo()->count(), 2);
        QCOMPARE(page->SubCategoryCombo()->currentIndex(), -1);
    }

    void aRefusedSaveShowsTheBalloonAndWritesNothing() {
        const long id = Add("Drax", "D", "555443333", m_students);
        CParticipantDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_lParticipantID = id;
        dlg.InitDialog();
        dlg.show();
        // "Edit ID" unlocks an empty box; a member id another person has is refused.
        QTest::mouseClick(dlg.EditIDButton(), Qt::LeftButton);
        // The display form is cleared along with the unlocking; otherwise its zeros could be taken
        // for part of a new number.
        QVERIFY(dlg.MemberIDEdit()->isEnabled());
        QCOMPARE(dlg.MemberIDEdit()->UnformattedValue(), QString());
        Type(dlg.MemberIDEdit(), "90000001");  // a sample member
        // A second, valid change is made beside the refused id, to show further down that a
        // refusal stores neither.
        dlg.LastNameEdit()->setText("Changed");
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        // The result of a dialog that is still open is not Accepted either, so the visibility is
        // checked as well.
        QVERIFY(dlg.result() != QDialog::Accepted);
        QVERIFY(dlg.isVisible());
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Validation Errors"));
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Member ID already exist."));
        QCOMPARE(CBalloonTip::Current()->GetIcon(), CBalloonTip::Error);
        Screenshot(&dlg, "QbClient-participant-refused");
        QCOMPARE(ToQ(Load(id).GetLastName()), QString("Drax"));
        QCOMPARE(ToQ(Load(id).GetMemberIDLastFour()), QString("3333"));

        // Without a category.
        CParticipantDlg add;
        // No mode or id is set on this one, and it behaves as an add. The first dialog's balloon
        // was never closed here, so the new text also shows that Current() is now the later
        // balloon.
        add.InitDialog();
        Type(add.MemberIDEdit(), "777665555");
        add.LastNameEdit()->setText("Nobody");
        add.PersonalInfoPage()->MaleRadio()->setChecked(true);
        const long before = CountParticipants();
        add.OnOK();
        QVERIFY(add.result() != QDialog::Accepted);
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Select a Category."));
        QCOMPARE(CountParticipants(), before);
    }

    void aPersonWhoIsGoneTurnsTheDialogToAddMode() {
        CParticipantDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_lParticipantID = 999999;
        dlg.InitDialog();
        // The dialog changes its own mode, so an OK from here would add a person instead of
        // updating a missing row.
        QCOMPARE(dlg.m_nMode, 0);
        QCOMPARE(int(m_notices.Count()), 1);
        const auto notice = m_notices.Notices().back();
        // The quotes are empty because the dialog was opened by id and no member number had been
        // typed.
        QCOMPARE(ToQ(notice.text), QString("Member ID not found.  Switching to add mode with the new ID Number ''"));
        QCOMPARE(ToQ(notice.caption), QString("Warning"));
        // The type also holds the bits for the buttons, so the icon bits are masked out before
        // comparing.
        QCOMPARE(notice.type & MB_ICONMASK, MB_ICONEXCLAMATION);
        QVERIFY(!dlg.HoldsPage());
    }

    void saveMaskKeepsTheMasksLiterals() {
        COptions options(&m_db);
        // Both options are set before the dialog is made, so it starts with them.
        QVERIFY(options.SetOption("Save_Mask", "1"));
        QVERIFY(options.SetOption("Display_Style", "0"));
        CParticipantDlg dlg;
        dlg.InitDialog();
        QCOMPARE(dlg.MemberIDEdit()->DisplayStyle(), 0);
        Type(dlg.MemberIDEdit(), "123456789");
        dlg.LastNameEdit()->setText("Rocket");
        Choose(dlg.PersonalInfoPage()->CategoryCombo(), "Students");
        dlg.PersonalInfoPage()->MaleRadio()->setChecked(true);
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Here the hash covers the hyphens too: "123-45-6789" and "123456789" give different
        // hashes, so the setting decides under which one a person is found.
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM participants WHERE member_id = '" +
                                             std::string(HashMemberID("123-45-6789").GetString()) + "'"),
                 1L);

        // The quick search finds the person only through the same mask.
        CParticipantQuickSearchDlg search;
        Type(search.MemberIDEdit(), "123456789");
        // In this dialog OK runs the search and fills the grid; it does not choose a person or
        // close the window.
        search.OnOK();
        QCOMPARE(search.ResultGrid()->RowCount(), 1);
        // First name and initial are both empty, so the blank after the comma and the blank after
        // the first name stand side by side.
        QCOMPARE(search.ResultGrid()->CellText(0, 1), QString("Rocket,  "));
    }

    void quickSearchChoosesAnEligiblePerson() {
        // The three names set the bounds of the search for "Zm": Zmith and Zmythe begin with it,
        // while Azmus has it in the middle and must not be listed.
        const long smith = Add("Zmith", "Ann", "444556666", m_students);
        Add("Zmythe", "Bo", "444557777", m_students, false);
        Add("Azmus", "Cy", "444558888", m_students);
        CParticipantQuickSearchDlg dlg;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Participant Quick Search"));
        // -1 means nobody chosen, and it stays so until an eligible row is double-clicked.
        QCOMPARE(dlg.m_lSelectedParticipantID, -1L);
        // Nothing typed.
        QTest::mouseClick(dlg.SearchButton(), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Error"));
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Enter search criteria."));
        QCOMPARE(dlg.ResultGrid()->RowCount(), 0);

        QTest::keyClicks(dlg.LastNameEdit(), "Zm");
        QTest::mouseClick(dlg.SearchButton(), Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        CDataGridCtrl* grid = dlg.ResultGrid();
        // The ineligible person is listed as well; the refusal comes when the row is chosen, not
        // in the search.
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(grid->CellText(0, 0), QString("..........6666"));
        QCOMPARE(grid->CellText(0, 1), QString("Zmith, Ann "));
        QCOMPARE(grid->CellText(1, 1), QString("Zmythe, Bo "));
        // The id is there twice, as the text of column 3 and as the row key.
        QCOMPARE(grid->CellText(0, 3), QString::number(smith));
        QCOMPARE(grid->RowKey(0), qint64(smith));
        Screenshot(&dlg, "QbClient-participant-quick-search");

        // The ineligible one is refused, the header ignored, the eligible one chosen.
        m_notices.Clear();
        // Row 1 is the ineligible Zmythe. The dialog must stay open, so that another person can be
        // picked after the message.
        grid->DoubleClickCell(1, 1);
        QVERIFY(dlg.isVisible());
        QCOMPARE(int(m_notices.Count()), 1);
        QCOMPARE(ToQ(m_notices.LastText()), QString("Zmythe, Bo  is ineligible."));
        QCOMPARE(ToQ(m_notices.Notices().back().caption), QString("Error"));
        QCOMPARE(m_notices.Notices().back().type & MB_ICONMASK, MB_ICONSTOP);
        // A double-click on the header arrives as row -1, which must not be used as an index into
        // the results.
        dlg.OnDblClickResult(-1);
        QVERIFY(dlg.isVisible());
        QVERIFY(vktest::DoubleClickGridCell(grid, 0, 1));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_lSelectedParticipantID, smith);

        CParticipantQuickSearchDlg closed;
        closed.show();
        QTest::keyClicks(closed.LastNameEdit(), "Zmith");
        // A search that finds the right person is not a choice: closing afterwards still leaves
        // -1.
        closed.OnOK();
        QTest::mouseClick(closed.CloseButton(), Qt::LeftButton);
        QCOMPARE(closed.m_lSelectedParticipantID, -1L);
    }

    void searchPaneListsWhatItsFieldsSelect() {
        // The names carry characters with a meaning in SQL: a quote ends a string and "%" is the
        // wildcard of LIKE.
        Add("D'Artagnan", "Pat", "666778888", m_students);
        Add("Obrist", "Kim", "666779999", m_undergraduate);
        Add("50%Off", "Sale", "666770000", m_students);
        auto frame = OpenMainWindow();
        QVERIFY(frame);
        CQbClientFormView* view = frame->View();
        CExplorerNode* node = view->FindNode(N::Search);
        QVERIFY(node);
        CParticipantSearchDlg* pane = view->SearchPane();
        QVERIFY(pane);
        // The node and the view must refer to the same widget, or the fields filled in below would
        // not be the ones shown on the explorer.
        QCOMPARE(node->Pane(), static_cast<QWidget*>(pane));
        view->Explorer()->SetCurrentNode(node);
        QVERIFY(pane->isVisible());
        QCOMPARE(pane->CategoryCombo()->count(), 2);
        QVERIFY(!pane->SubCategoryCombo()->isEnabled());

        auto search = [&] {
            // The list is not filled inside the click itself, so every search in this test has to
            // run the pending events before it looks at the node.
            QTest::mouseClick(pane->SearchButton(), Qt::LeftButton);
            // The view lists once the click is over.
            QCoreApplication::processEvents();
        };
        // A quote is searched as itself, a "%" too.
        QTest::keyClicks(pane->LastNameEdit(), "D'Ar");
        // The quote must not end the SQL text early; exactly D'Artagnan is found.
        search();
        QCOMPARE(node->EntryCount(), 1);
        QCOMPARE(node->EntryText(0), QString("D'Artagnan, Pat "));
        pane->LastNameEdit()->setText("50%");
        search();
        QCOMPARE(node->EntryCount(), 1);
        pane->LastNameEdit()->setText("%");
        // As a wildcard "%" would list everyone. Taken as itself it finds nobody: "50%Off"
        // contains the sign but does not begin with it.
        search();
        QCOMPARE(node->EntryCount(), 0);

        // A top category alone lists only its own people.
        pane->LastNameEdit()->clear();
        Choose(pane->CategoryCombo(), "Students");
        QVERIFY(pane->SubCategoryCombo()->isEnabled());
        search();
        // The two are D'Artagnan and 50%Off. Obrist is in "Undergraduate", below "Students", and
        // is left out.
        QCOMPARE(node->EntryCount(), 2);
        Choose(pane->SubCategoryCombo(), "Undergraduate");
        pane->LastNameEdit()->setText("Ob");
        search();
        QCOMPARE(node->EntryCount(), 1);
        QCOMPARE(node->EntryText(0), QString("Obrist, Kim "));
        QCoreApplication::processEvents();
        Screenshot(frame.get(), "QbClient-participant-search-pane");

        // A whole member id finds its person, a part of it nobody.
        QTest::mouseClick(pane->ClearButton(), Qt::LeftButton);
        // Clear puts the category back to none and shuts the sub category again, so neither
        // narrows the next search.
        QCOMPARE(pane->CategoryCombo()->currentIndex(), -1);
        QVERIFY(!pane->SubCategoryCombo()->isEnabled());
        Type(pane->MemberIDEdit(), "666778888");
        search();
        QCOMPARE(node->EntryCount(), 1);
        // One digit short of the number just found. The id is stored as a hash, and the hash of a
        // part has nothing in common with that of the whole.
        pane->MemberIDEdit()->SetUnformattedValue("66677888");
        search();
        QCOMPARE(node->EntryCount(), 0);

        // Escape clears as Clear does; then Search lists everyone.
        pane->LastNameEdit()->setText("x");
        // The key is sent to the edit but has to work for the whole pane: every field is emptied,
        // and the pane stays visible instead of closing as a dialog would.
        QTest::keyClick(pane->LastNameEdit(), Qt::Key_Escape);
        QVERIFY(pane->LastNameEdit()->text().isEmpty());
        QCOMPARE(pane->MemberIDEdit()->UnformattedValue(), QString());
        QVERIFY(pane->isVisible());
        search();
        // Empty fields list every participant here, while the quick search refuses to run without
        // criteria.
        QCOMPARE(long(node->EntryCount()), CountParticipants());
    }

    void theLauncherOpensTheDialogAndTheListIsSearchedAgain() {
        const long id = Add("Gamora", "Zen", "222334444", m_undergraduate);
        auto frame = OpenMainWindow();
        QVERIFY(frame);
        CQbClientFormView* view = frame->View();
        CDialogLaunchers launchers;
        launchers.SetParent(view);
        // The view needs the launchers before OpenParticipantDialog() is called on it further
        // down.
        view->SetLaunchers(&launchers);
        CExplorerNode* node = view->FindNode(N::Search);
        view->SearchPane()->LastNameEdit()->setText("Gamora");
        // OK on the pane does the same as its Search button, and the list again fills once the
        // events have run.
        view->SearchPane()->OnOK();
        QCoreApplication::processEvents();
        QCOMPARE(node->EntryCount(), 1);

        // Cancel changes nothing; OK saves and the last search lists the person anew.
        WhenDialogShown([](CParticipantDlg* dlg) {
            dlg->FirstNameEdit()->setText("Nope");
            dlg->reject();
        });
        // False reports the cancel to the caller; the changed first name is dropped with the
        // dialog.
        QVERIFY(!launchers.ParticipantDialog(1, id));
        WhenDialogShown([](CParticipantDlg* dlg) {
            dlg->FirstNameEdit()->setText("Zora");
            dlg->OnOK();
        });
        // Opened through the view this time and not through the launcher, because it is the view
        // that repeats the last search after a save. Nobody presses Search before the new name
        // shows.
        view->OpenParticipantDialog(1, id);
        QCoreApplication::processEvents();
        QCOMPARE(node->EntryText(0), QString("Gamora, Zora "));
        QCOMPARE(ToQ(Load(id).GetFirstName()), QString("Zora"));

        // Another user deletes the person while the dialog is open: OK says
        // so in a message box, the dialog closes and the list drops them.
        bool stayed = true;
        // stayed begins as true, so the test also fails if this action never runs.
        WhenDialogShown([&](CParticipantDlg* dlg) {
            m_db.ExecuteSQL(CString::Sprintf("DELETE FROM participants WHERE id = %ld", id));
            // Cleared just before OK, so that the failure box checked later is the one this click
            // raised.
            m_notices.Clear();
            dlg->FirstNameEdit()->setText("Zoe");
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            // Noted before the reject() below, which would hide the dialog in either case and lets
            // the opening call return even if OK had left it open.
            stayed = dlg->isVisible();
            dlg->reject();
        });
        view->OpenParticipantDialog(1, id);
        QCoreApplication::processEvents();
        QVERIFY(!stayed);
        ExpectFailureBox("The participant was deleted by another user.");
        // The search for "Gamora" was run again after the dialog closed, and the deleted person is
        // no longer found.
        QCOMPARE(node->EntryCount(), 0);

        // The outlook bar's "Add Participant" opens an empty dialog in add mode.
        WhenDialogShown([](CParticipantDlg* dlg) {
            QCOMPARE(dlg->m_nMode, 0);
            QVERIFY(dlg->LastNameEdit()->text().isEmpty());
            dlg->reject();
        });
        // Comes after several edits, so the empty last name also shows that nothing of the earlier
        // person is carried into a new dialog.
        view->OnOutlookItemClick(0, 0, "Add Participant");
    }
};

VK_QTEST_REGISTER(CParticipantWindowsTest);

#include "ParticipantWindowsTest.moc"
