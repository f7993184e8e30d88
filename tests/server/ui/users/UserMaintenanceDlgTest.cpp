// The user maintenance dialog on the tiny sample campus (SQLite): a user
// added with rights ticked on several pages, users edited, the last
// administrator kept, and a screenshot of each of the six pages.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <memory>

#include "uikit/BalloonTip.h"
#include "data/DesktopUsers.h"
#include "platform/Notice.h"
#include "data/PasswordHash.h"
#include "data/QBDesktopUserOptions.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/QtWindowTest.h"
#include "tools/SampleCampus.h"
#include "server/core/shell/ServerState.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"
#include "server/ui/shell/ServerDialogLaunchers.h"
#include "server/ui/users/UserMaintenanceDlg.h"
#include "server/ui/users/UserRightsPageWidget.h"
#include "desktop/ui/VkUQtText.h"

using vktest::TypeInto;

// Fills in and saves the user dialog in its add mode (m_nEditMode 0) and its edit mode (1), then
// reads back what was stored: the account in desktop_users and the rights in
// qb_desktop_user_options. Where the stored form matters, raw rows are compared instead of values.
// The sample users are filled in again before each test, so edits and deletions don't carry over.
// One test opens the dialog through the launcher, to check also what its caller is told.
class CUserMaintenanceDlgTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT

    CDesktopUser User(const char* name) {
        // Anything but exactly one match gives an empty user. The user is returned as a copy, so
        // it outlives the local list it was read into.
        CDesktopUsers users(&m_db);
        if (users.Select("", CString::Sprintf("|s|user_name|e| = '%s'", name), "") != 1) return CDesktopUser();
        return *users.GetAt(0);
    }
    CQBDesktopUserOption Rights(long userID) {
        // Reads the rights in the same way; a user with no row of rights, or with several, gives
        // an empty option.
        CQBDesktopUserOptions options(&m_db);
        if (options.GetQBDesktopUserOptionByDesktopUserID(userID, "", "") != 1) return CQBDesktopUserOption();
        return *options.GetAt(0);
    }
    // Shows the page (as a click on its tab does) and clicks the box.
    static void Tick(CUserMaintenanceDlg& dlg, EUserRightsPage page, const char* column) {
        dlg.Tabs()->setCurrentIndex(int(page));
        // A null column stands for the page's box that selects all, which belongs to no single
        // right.
        QCheckBox* box = column ? dlg.Page(page)->Box(column) : dlg.Page(page)->SelectAllBox();
        QVERIFY(box && box->isEnabled());
        // A check box takes clicks only on its mark and text, and its widget may be much wider
        // than these. A point 8 pixels from the left edge hits the mark where the centre could
        // miss.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

private slots:
    void initTestCase() {
        StartDatabase("QbServer");
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
    }
    void init() { FillTinyCampus(); }
    void cleanupTestCase() { StopDatabase(); }

    void pagesShowTheirBoxesUnderTheirCaptions() {
        CUserMaintenanceDlg dlg;
        // Neither OnInitDialog nor show() is called, so the pages and their captions have to be
        // there from the construction alone.
        QCOMPARE(dlg.windowTitle(), QString("User Maintenance"));
        QCOMPARE(dlg.Tabs()->count(), CUserRightsPage::kPages);
        for (int p = 0; p < CUserRightsPage::kPages; ++p) {
            const CUserRightsPage::Layout& layout = CUserRightsPage::LayoutOf(EUserRightsPage(p));
            QCOMPARE(dlg.Tabs()->tabText(p), QString(layout.caption));
            for (const CUserRightsPage::Box& b : layout.boxes) {
                // The layout table is the measure here: an entry without a column is the box that
                // selects all, the others are found by their column.
                QCheckBox* box = b.column ? dlg.Page(EUserRightsPage(p))->Box(b.column)
                                          : dlg.Page(EUserRightsPage(p))->SelectAllBox();
                QVERIFY2(box, b.caption);
                QCOMPARE(box->text(), QString(b.caption));
            }
        }
    }

    void addsAUserWithRightsFromSeveralPages() {
        CUserMaintenanceDlg dlg;
        // Adding needs no user id beforehand; the id given to the new user is read from m_lSavedID
        // after OK.
        dlg.m_nEditMode = 0;
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        // Waits until the window is really on the screen before anything is typed or clicked.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        TypeInto(dlg.UserIDEdit(), "coach");
        TypeInto(dlg.PasswordEdit(), "Whistle 42");
        TypeInto(dlg.LastNameEdit(), "Ramos");
        TypeInto(dlg.FirstNameEdit(), "Ana");
        dlg.ChangeCheck()->click();
        // A group box ticks its boxes; one is taken back.
        Tick(dlg, EUserRightsPage::LeaguePlay, "league_play");
        // The click on league_play just before has ticked this box along with its group, so this
        // one takes off the single right.
        Tick(dlg, EUserRightsPage::LeaguePlay, "delete_division");
        Tick(dlg, EUserRightsPage::Participants, nullptr);
        // OK while this page is shown saves it too.
        Tick(dlg, EUserRightsPage::MiscOptions, "printing");
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        const CDesktopUser user = User("coach");
        QCOMPARE(user.GetID(), dlg.m_lSavedID);
        QCOMPARE(user.GetLastName(), CString("Ramos"));
        QVERIFY(user.CheckPassword("Whistle 42"));
        // No step above sets this flag, so it comes from adding the user in this dialog.
        QVERIFY(user.GetQuorbell());
        const CQBDesktopUserOption r = Rights(user.GetID());
        // Add Division and Delete League Score were never clicked themselves; they come from the
        // group box.
        QVERIFY(r.GetChange() && r.GetLeaguePlay() && r.GetAddDivision() && r.GetDeleteLeagueScore());
        QVERIFY(!r.GetDeleteDivision());
        QVERIFY(r.GetParticipant() && r.GetDeleteRoster() && r.GetParticipantSearch());
        QVERIFY(r.GetPrinting() && !r.GetClientWebPages());
        // Rights nobody ticked are stored as off.
        QVERIFY(!r.GetAdmin() && !r.GetBracketPlay() && !r.GetClientMaintenance());
        QVERIFY(m_notices.Notices().empty());
    }

    void editsAUserAndKeepsThePassword() {
        // Read before the dialog opens, to have the stored password to compare with afterwards.
        const CDesktopUser before = User("scorekeeper");
        CUserMaintenanceDlg dlg;
        dlg.m_nEditMode = 1;
        dlg.m_lUserID = before.GetID();
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QCOMPARE(dlg.m_strUserName, CString("scorekeeper"));
        QCOMPARE(dlg.UserIDEdit()->text(), QString("scorekeeper"));
        // The box stays empty for an existing user, and leaving it empty at OK keeps the password.
        QVERIFY(dlg.PasswordEdit()->text().isEmpty());
        QCOMPARE(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
        // Loaded rights: league play with its scores.
        QVERIFY(dlg.Page(EUserRightsPage::LeaguePlay)->Box("add_league_score")->isChecked());
        TypeInto(dlg.LastNameEdit(), "Okafor");
        Tick(dlg, EUserRightsPage::BracketPlay, "bracket_play");
        // The group box has ticked its boxes already; selecting all after it must leave them
        // ticked, as the rights read back below show.
        Tick(dlg, EUserRightsPage::BracketPlay, nullptr);
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        const CDesktopUser after = User("scorekeeper");
        QCOMPARE(after.GetLastName(), CString("Okafor"));
        // Compared in its stored form, so writing the same password again in another form would be
        // noticed too.
        QCOMPARE(after.GetPassword(), before.GetPassword());
        QVERIFY(after.CheckPassword(Password("scorekeeper")));
        const CQBDesktopUserOption r = Rights(after.GetID());
        QVERIFY(r.GetBracketPlay() && r.GetAddBracket() && r.GetDeleteBracketScore());
        QVERIFY(r.GetAddLeagueScore());  // a page left alone keeps its rights
    }

    // OK with the controls left as they showed the user stores nothing in
    // another form: blanks at the ends of the names and a right stored as 5
    // (shown ticked) stay byte for byte.
    void anUnchangedOKLeavesTheStoredValuesAsTheyWere() {
        const long id = User("scorekeeper").GetID();
        const std::string user = "id = " + std::to_string(id), rights = "desktop_user_id = " + std::to_string(id);
        // Two blanks after the last name and one before the first name, which a save that trims
        // its boxes would lose.
        m_db.ExecuteSQL(("UPDATE desktop_users SET last_name = 'Okafor  ', first_name = ' Ada' WHERE " + user).c_str());
        // A box knows only ticked and unticked, so a right written back from it would lose the 5.
        m_db.ExecuteSQL(("UPDATE qb_desktop_user_options SET add_league_score = 5 WHERE " + rights).c_str());
        // Both snapshots are taken after the two updates and before the dialog reads the user.
        const std::string userBefore = vktest::StoredRowBytes(m_db, "desktop_users", user);
        const std::string rightsBefore = vktest::StoredRowBytes(m_db, "qb_desktop_user_options", rights);
        CUserMaintenanceDlg dlg;
        dlg.m_nEditMode = 1;
        dlg.m_lUserID = id;
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QVERIFY(dlg.Page(EUserRightsPage::LeaguePlay)->Box("add_league_score")->isChecked());
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(vktest::StoredRowBytes(m_db, "desktop_users", user), userBefore);
        QCOMPARE(vktest::StoredRowBytes(m_db, "qb_desktop_user_options", rights), rightsBefore);
    }

    void theLastAdministratorIsKeptAndEachPageIsShown() {
        const CDesktopUser admin = User("admin");
        const CQBDesktopUserOption before = Rights(admin.GetID());
        CUserMaintenanceDlg dlg;
        dlg.m_nEditMode = 1;
        dlg.m_lUserID = admin.GetID();
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (int p = 0; p < CUserRightsPage::kPages; ++p) {
            dlg.Tabs()->setCurrentIndex(p);
            // A page counts as opened once its tab has been shown.
            QVERIFY(dlg.Page(EUserRightsPage(p))->IsOpened());
            QVERIFY(vktest::SaveScreenshot(&dlg, QString("UserMaintenanceDlg-%1").arg(p + 1).toUtf8().constData()));
        }
        // Unticking "Admin" clears and disables the page.
        Tick(dlg, EUserRightsPage::Admin, "admin");
        CUserRightsPageWidget* page = dlg.Page(EUserRightsPage::Admin);
        QVERIFY(!page->Box("edit_user")->isChecked() && !page->Box("edit_user")->isEnabled());
        // A second change beside the right, so that the checks at the end can show that the
        // refused save stored neither of them.
        TypeInto(dlg.LastNameEdit(), "Renamed");
        dlg.OnOK();
        QVERIFY(dlg.result() != int(QDialog::Accepted));
        CBalloonTip* balloon = CBalloonTip::Current();
        QVERIFY(balloon);
        QCOMPARE(balloon->Title(), QString("Validation Errors"));
        QVERIFY(balloon->Text().contains("At least one admin must exist."));
        QVERIFY(vktest::SaveScreenshot(&dlg, "UserMaintenanceDlg-refused"));
        QCOMPARE(User("admin").GetLastName(), admin.GetLastName());
        // The earlier value is checked as well, to show that the right was there to be kept.
        QVERIFY(Rights(admin.GetID()).GetAdmin() && before.GetAdmin());
    }

    // The dialog, as the explorer opens it, reads the user; another
    // administrator, on a connection of their own, revokes a right or
    // deletes the user meanwhile; OK with an edit of the name is refused in
    // a message box that stays, and the other's change stays. A deleted
    // user closes the dialog, and the explorer reads its list again.
    void aSaveOverAnotherAdministratorsChangeIsRefused() {
        const CDesktopUser before = User("scorekeeper");
        // The right has to be on at the start, otherwise revoking it would change nothing and
        // there would be no conflict.
        QVERIFY(Rights(before.GetID()).GetAddLeagueScore());
        // The %ld takes the user's id. The flag tells whether the dialog closes by itself, and is
        // also the result the launcher must give.
        const struct {
            const char* change;
            const char* refusal;
            bool closed;
        } cases[] = {
            {"UPDATE qb_desktop_user_options SET add_league_score = 0 WHERE desktop_user_id = %ld",
             CDesktopUsers::kChangedByAnotherUserText, false},
            {"DELETE FROM desktop_users WHERE id = %ld", "The desktop user was deleted by another user.", true},
        };
        CServerDialogLaunchers launchers;
        // Both cases use the same user without filling the data again, so the delete has to come
        // last.
        for (const auto& c : cases) {
            bool stayed = false;
            // Set up before the launcher is called, since UserDialog returns only after the dialog
            // has closed.
            vktest::WhenShown<CUserMaintenanceDlg>([&](CUserMaintenanceDlg* dlg) {
                // Runs after the dialog has read the user and before OK, which is the moment the
                // save has to notice.
                m_db.ExecuteSQL(CString::Sprintf(c.change, before.GetID()));
                TypeInto(dlg->LastNameEdit(), "Okafor");
                m_notices.Clear();
                QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
                // Taken before reject() below, which closes the dialog that stayed open so that
                // the launcher can return.
                stayed = dlg->isVisible();
                dlg->reject();
            });
            CString userName;
            // The 1 is the edit mode. The result is true for the deleted user although nothing was
            // saved, because the list shown by the caller is out of date then.
            QCOMPARE(launchers.UserDialog(1, before.GetID(), userName), c.closed);
            QCOMPARE(stayed, !c.closed);
            ExpectFailureBox(c.refusal);
            // The name typed in the dialog must not reach the table in either case.
            QCOMPARE(Count("desktop_users", "last_name = 'Okafor'"), 0L);
        }
        QCOMPARE(Count("desktop_users", "id = " + std::to_string(before.GetID())), 0L);
        QVERIFY(!Rights(before.GetID()).GetAddLeagueScore());
    }

    void aUserWhoseRightsAreGoneIsNotOpened() {
        const CDesktopUser user = User("scorekeeper");
        m_db.ExecuteSQL(CString::Sprintf("DELETE FROM qb_desktop_user_options WHERE desktop_user_id = %ld",
                                         user.GetID()));
        CUserMaintenanceDlg dlg;
        dlg.m_nEditMode = 1;
        dlg.m_lUserID = user.GetID();
        // exec() has to come back by itself: no step is set up to close the dialog, so one that
        // opened would keep the test waiting. The single notice tells the user why nothing opens.
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(m_notices.Notices().size(), size_t(1));
    }
};

VK_QTEST_REGISTER(CUserMaintenanceDlgTest);

#include "UserMaintenanceDlgTest.moc"
