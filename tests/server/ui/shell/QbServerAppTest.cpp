// The administration program's start-up and its small windows on the tiny
// sample campus (SQLite), driven as a user drives them: the login refusing
// a user without the administrator right, the forced password change, the
// start-up with a cancelled login and with a database that does not answer,
// the main frame's menus, the About box and the input dialog's caption; a
// screenshot of each window.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include <memory>

#include "data/SampleCampusMarker.h"
#include "desktop/ui/AboutDlg.h"
#include "uikit/BalloonTip.h"
#include "desktop/ui/ChangePasswordDlg.h"
#include "desktop/ui/InputDlg.h"
#include "desktop/core/LoginLogic.h"
#include "server/ui/shell/MainFrame.h"
#include "platform/ProgramFolder.h"
#include "server/ui/shell/QbServerApp.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/QtWindowTest.h"
#include "server/ui/shell/ServerLaunchers.h"
#include "server/ui/shell/ServerLoginDlg.h"
#include "server/core/shell/ServerState.h"
#include "desktop/ui/VkUQtText.h"

using vktest::WhenShown;

namespace {

// Drives the start-up and the small dialogs with simulated keys and clicks on a campus that is
// filled afresh before each test function. A modal dialog blocks the code that opens it, so a test
// first queues a handler with WhenShown and only then clicks or calls what opens the dialog; the
// handler checks, fills and closes it. Outcomes are read from the dialog, from the global login
// state (g_strCurrentUser, g_CurrentRights) and from the database. ServerLoginDlgTest works on the
// dialogs directly, while QbServerAppTest goes through CQbServerApp::InitInstance.
void Screenshot(QWidget* window, const char* name) { QVERIFY2(vktest::SaveScreenshot(window, name), name); }

// The tiny campus with the program's state reset before and after.
class ServerCampusFixture : public vktest::QtCampusFixture {
protected:
    // Called from initTestCase, so one database serves all test functions of a class.
    void StartCampus() { StartDatabase("QbServer"); }
    // Called from init before each test function: the tests change passwords, flags and the
    // logged-in user, and none of that may reach the next one.
    void FillCampus() {
        FillTinyCampus();
        ResetServerState();
    }
    void StopCampus() {
        ResetServerState();
        StopDatabase();
    }
};

// Clears first because keyClicks adds to what the field already holds: "admin" typed after a
// refused "SCOREKEEPER" would otherwise join it. Keys are sent rather than the text set, so the
// field's own input handling takes part.
void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Answers the forced change with a new password.
void ChangePasswordWhenAsked(const QString& old, const QString& fresh) {
    // Only queues the answer and returns at once, so it must be called before the step that opens
    // the dialog. The passwords are captured by value, since the handler runs after this
    // function's arguments are gone.
    WhenShown<CChangePasswordDlg>([old, fresh](CChangePasswordDlg* change) {
        Type(change->OldEdit(), old);
        Type(change->NewEdit(), fresh);
        Type(change->ReenterEdit(), fresh);
        change->OnOK();
    });
}

// Records which menu dialogs were asked for.
class RecordingLaunchers : public CServerLaunchers {
public:
    // A count and not a flag, so that a test can tell one call from two.
    int formatting = 0;
    void MemberNumberFormatting() override { ++formatting; }
};

// Gives the entries in menu order without separators. A submenu is an action of its parent too, so
// its title appears in the list, as "&Options" does under View.
QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    return texts;
}

// The login dialog is opened with show() and not exec(), so ClickOK comes back to the test once
// the click is handled and the dialog can be inspected. QObject has to stay the first base class,
// as moc requires.
class ServerLoginDlgTest : public QObject, public ServerCampusFixture {
    Q_OBJECT

    void ClickOK(CServerLoginDlg& dlg) { QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton); }
    // Holds for both kinds of refusal: the same balloon, the focus back on the user ID, and no
    // user or right left in the global state. The dialog's focusWidget() is asked because it does
    // not depend on the window being the active one.
    void ExpectRefused(CServerLoginDlg& dlg) {
        QVERIFY(dlg.result() != QDialog::Accepted);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Unathorized"));
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Invalid login credentials."));
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(dlg.UserIDEdit()));
        QVERIFY(g_strCurrentUser.IsEmpty());
        QVERIFY(!g_CurrentRights.GetAdmin());
    }

private slots:
    void initTestCase() { StartCampus(); }
    void init() { FillCampus(); }
    void cleanupTestCase() { StopCampus(); }

    // Two refusals with one cause each: first a correct password of a user who is no
    // administrator, then the administrator with a wrong password.
    void aUserWithoutTheAdministratorRightIsRefusedLikeAWrongPassword() {
        CServerLoginDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Checked after the window is exposed, because a child of a hidden window is never visible
        // and the check would then prove nothing.
        QVERIFY(!dlg.TermCombo()->isVisible());
        QTest::keyClicks(dlg.UserIDEdit(), "scorekeeper");
        // The field turns what is typed into capitals.
        QCOMPARE(dlg.UserIDEdit()->text(), QString("SCOREKEEPER"));
        QTest::keyClicks(dlg.PasswordEdit(), ToQ(Password("scorekeeper")));
        Screenshot(&dlg, "QbServer-login");
        ClickOK(dlg);
        ExpectRefused(dlg);

        Type(dlg.UserIDEdit(), "admin");
        // One character too many makes the password wrong while the user is right.
        Type(dlg.PasswordEdit(), ToQ(Password("admin")) + "x");
        ClickOK(dlg);
        ExpectRefused(dlg);
    }

    void theForcedChangeCannotBeSkippedAndIsStoredBeforeTheLogin() {
        CServerLoginDlg dlg;
        dlg.show();
        const QString old = ToQ(Password("admin"));
        // The leading blank must not hinder the login; further down the current user is expected
        // as plain "admin".
        Type(dlg.UserIDEdit(), " admin");
        Type(dlg.PasswordEdit(), old);
        // Cancel: no login, nothing stored.
        WhenShown<CChangePasswordDlg>([](CChangePasswordDlg* change) {
            QCOMPARE(change->windowTitle(), QString("Change Password"));
            // The stored hash is never shown.
            QVERIFY(change->OldEdit()->text().isEmpty());
            change->reject();
        });
        // The click returns only after the queued handler has closed the change dialog, so the
        // checks below see the final state.
        ClickOK(dlg);
        QVERIFY(dlg.result() != QDialog::Accepted);
        QVERIFY(g_strCurrentUser.IsEmpty());
        // The flag that forces the change is still set on the administrator's row, so the next
        // login asks again.
        QCOMPARE(Count("qb_desktop_user_options", "[change] = 1 AND [admin] = 1"), 1L);

        // A new password equal to the old one is refused first, then a good
        // one is stored and the login goes on.
        Type(dlg.PasswordEdit(), old);
        WhenShown<CChangePasswordDlg>([old](CChangePasswordDlg* change) {
            Type(change->OldEdit(), old);
            Type(change->NewEdit(), old);
            // The repeated password differs as well, so two rules are broken at once; the
            // balloon's title shows that equality with the old password is the one reported.
            Type(change->ReenterEdit(), "other");
            change->OnOK();
            QVERIFY(CBalloonTip::Current());
            QCOMPARE(CBalloonTip::Current()->Title(), QString("New passwords must differ from Old Password."));
            Screenshot(change, "QbServer-change-password");
            // Reset empties the fields, so all three are typed again before the second OK in the
            // same dialog.
            change->OnReset();
            QVERIFY(change->NewEdit()->text().isEmpty());
            Type(change->OldEdit(), old);
            Type(change->NewEdit(), "Admin-Pass-2");
            Type(change->ReenterEdit(), "Admin-Pass-2");
            change->OnOK();
        });
        ClickOK(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The change and the login are one step for the user: a single OK in the login dialog ends
        // with the rights loaded.
        QCOMPARE(ToQ(g_strCurrentUser), QString("admin"));
        QVERIFY(g_CurrentRights.GetAdmin());
        QVERIFY(g_CurrentRights.GetAddTerm());
        // The rights in memory must follow the stored row, where the flag is now off.
        QVERIFY(!g_CurrentRights.GetChange());
        QVERIFY(dlg.PasswordEdit()->text().isEmpty());
        QCOMPARE(Count("qb_desktop_user_options", "[change] = 1 AND [admin] = 1"), 0L);
        CDesktopUser user;
        CQBDesktopUserOption rights;
        // Logs in once more through the logic alone, which shows that the new password is in the
        // database and that the user ID is matched in capitals too.
        QVERIFY(CLoginLogic::AuthenticateAdministrator("ADMIN", "Admin-Pass-2", user, rights));
    }

    void theInputDialogNamesTheTermItAdds() {
        // The caption hangs on the exact prompt: "Term -" gives "Add Term", while "Edit Term -",
        // which merely contains it, and "Term" without the dash give "Input".
        const struct {
            const char* prompt;
            const char* caption;
        } cases[] = {{"Term -", "Add Term"}, {"Edit Term -", "Input"}, {"Term", "Input"}};
        for (const auto& c : cases) {
            CInputDlg input;
            input.m_strPrompt = c.prompt;
            QString caption;
            // Capturing caption by reference works here because exec() below does not return
            // before the handler has run.
            WhenShown<CInputDlg>([&caption](CInputDlg* dlg) {
                caption = dlg->windowTitle();
                QTest::keyClicks(dlg->ValueEdit(), "Fall 2027");
                Screenshot(dlg, "QbServer-input");
                dlg->accept();
            });
            QCOMPARE(input.exec(), int(QDialog::Accepted));
            QCOMPARE(caption, QString(c.caption));
            // The typed text must reach m_strValue through accept(), since callers read it after
            // the dialog has closed.
            QCOMPARE(ToQ(input.m_strValue), QString("Fall 2027"));
        }
    }
};
VK_QTEST_REGISTER(ServerLoginDlgTest);

// Each test builds its own CQbServerApp and judges InitInstance by its result, StartFailed, the
// main window and the notices collected in m_notices.
class QbServerAppTest : public QObject, public ServerCampusFixture {
    Q_OBJECT

    // A start that must end before the login: true when it ended so, with
    // the start failed, no window and one notice (should a login be asked
    // for, it is cancelled at once).
    bool StartEndsBeforeTheLogin() {
        CQbServerApp app;
        // Shared with the handler, which keeps its own reference, so the flag stays valid even if
        // the handler outlives this function.
        auto asked = std::make_shared<bool>(false);
        WhenShown<CServerLoginDlg>(
            [asked](CServerLoginDlg* login) {
                *asked = true;
                // Without this an unexpected login would wait for a user and InitInstance would
                // not return.
                login->reject();
            },
            1);
        const bool started = app.InitInstance();
        QTest::qWait(20);  // the look for a login has run and ended
        // Exactly one notice is demanded, so the caller can read the reason with LastText().
        return !started && !*asked && app.StartFailed() && !app.MainWindow() && m_notices.Count() == 1;
    }

private slots:
    void initTestCase() { StartCampus(); }
    void init() { FillCampus(); }
    void cleanupTestCase() { StopCampus(); }

    // Cancelling is the user's choice and no failure: InitInstance returns false, yet StartFailed
    // stays false and no notice appears.
    void aCancelledLoginEndsTheStartWithoutAWindow() {
        CQbServerApp app;
        WhenShown<CServerLoginDlg>([](CServerLoginDlg* login) { login->reject(); });
        QVERIFY(!app.InitInstance());
        QVERIFY(!app.StartFailed());
        QVERIFY(!app.MainWindow());
        QCOMPARE(m_notices.Count(), size_t(0));
    }

    void aDatabaseThatDoesNotAnswerEndsTheStartWithItsReason() {
        // The program folder's vkdb.ini names a data source that does not
        // exist (the campus's folder comes back at the end).
        m_folder.reset();
        // Restores the folder in a destructor because a failing QVERIFY leaves the function at
        // once. It is declared before elsewhere and so destroyed after it: the temporary folder
        // goes first, then the campus's own is set up again.
        struct Back {
            QbServerAppTest* t;
            ~Back() {
                t->m_folder = std::make_unique<vktest::ProgramFolderWithIni>(t->m_engine.dsn, t->m_engine.driverSetting);
            }
        } back{this};
        vktest::ProgramFolderWithIni elsewhere("[database]\ndsn=vk_no_such_source\ndriver=SQLite\n");
        QVERIFY(StartEndsBeforeTheLogin());
        // Zero means that the notice begins with this sentence; details may follow it.
        QVERIFY(m_notices.LastText().Find("The database cannot be reached.") == 0);
    }

    // A sample campus whose build was stopped part way is refused before
    // anyone logs in, with qbsample's advice.
    void aHalfBuiltSampleCampusEndsTheStartWithTheAdvice() {
        CString error;
        // Setting the marker is enough to make the complete campus count as half built.
        QVERIFY2(VkSetSampleCampusMarker(m_db, true, error), error.GetString());
        QVERIFY(StartEndsBeforeTheLogin());
        QVERIFY(m_notices.LastText().Find("sample campus whose build was stopped part way") >= 0);
        QVERIFY(m_notices.LastText().Find(kUnfinishedSampleCampusAdvice) >= 0);
        // Takes the marker back, as the same database serves the other tests.
        QVERIFY2(VkSetSampleCampusMarker(m_db, false, error), error.GetString());
    }

    void anAdministratorGetsTheMainWindowWithTheWebSettings() {
        CQbServerApp app;
        auto launchers = std::make_unique<RecordingLaunchers>();
        // The pointer is taken before the move, after which the app owns the object; it may be
        // used only while app lives.
        RecordingLaunchers* recorded = launchers.get();
        app.SetLaunchers(std::move(launchers));
        const QString old = ToQ(Password("admin"));
        WhenShown<CServerLoginDlg>([old](CServerLoginDlg* login) {
            Type(login->UserIDEdit(), "admin");
            Type(login->PasswordEdit(), old);
            // Queued before OnOK, because OnOK opens the change dialog and waits for it.
            ChangePasswordWhenAsked(old, "Admin-Pass-3");
            login->OnOK();
        });
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.MainWindow();
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
        QCOMPARE(frame->windowTitle(), QString("Vellkamp - QbServer"));
        QVERIFY(frame->View());
        QCOMPARE(ToQ(g_strCurrentUser), QString("admin"));
        QVERIFY(!g_WebSettings.company_name.IsEmpty());
        QCOMPARE(g_strProgramFolder, GetProgramFolder());

        // The menus as the administrator sees them.
        QStringList titles;
        for (const QAction* a : frame->menuBar()->actions()) titles << a->text();
        QCOMPARE(titles, QStringList({"&File", "&View", "&Help"}));
        QCOMPARE(Texts(frame->findChild<QMenu*>("menuFile")), QStringList({"P&rint Setup...", "E&xit"}));
        QCOMPARE(Texts(frame->findChild<QMenu*>("menuView")), QStringList({"&Toolbar", "&Status Bar", "&Options"}));
        QMenu* options = frame->findChild<QMenu*>("menuOptions");
        QCOMPARE(Texts(options), QStringList({"Member Number Formatting"}));
        QCOMPARE(Texts(frame->findChild<QMenu*>("menuHelp")), QStringList({"&Help Topics", "&About QbServer..."}));
        QCOMPARE(frame->ToolBar()->actions().size(), 2);

        // The first action is the only one, as the list above has shown; its trigger must arrive
        // at the launchers set before the start.
        options->actions().front()->trigger();
        QCOMPARE(recorded->formatting, 1);
        // The status bar and the toolbar are switched from the View menu.
        for (QAction* a : frame->findChild<QMenu*>("menuView")->actions()) {
            if (a->text() == "&Status Bar") a->trigger();
            if (a->text() == "&Toolbar") a->trigger();
        }
        QVERIFY(!frame->statusBar()->isVisible());
        QVERIFY(!frame->ToolBar()->isVisible());
        // The entries are toggles, so a second trigger brings both bars back.
        for (QAction* a : frame->findChild<QMenu*>("menuView")->actions())
            if (a->text() == "&Status Bar" || a->text() == "&Toolbar") a->trigger();
        QVERIFY(frame->statusBar()->isVisible());
        Screenshot(frame, "QbServer-main-frame");

        // About from the toolbar.
        WhenShown<CAboutDlg>([](CAboutDlg* about) {
            QCOMPARE(about->windowTitle(), QString("About QbServer"));
            about->accept();
        });
        // Returns after the handler above has checked and closed the box.
        frame->findChild<QAction*>("actionAbout")->trigger();
    }

    void theAboutBoxShowsTheVersionsOfTheFilesBesideTheProgram() {
        // The folder to look in is an argument, so the box can be pointed at the build's output
        // and, below, at a folder without programs.
        CAboutDlg built(VK_TEST_BIN_DIR, nullptr, CAboutDlg::Server);
        QCOMPARE(built.windowTitle(), QString("About QbServer"));
        QCOMPARE(built.findChild<QLabel*>("labelProgram")->text(), QString("QbServer:"));
        for (const char* field : {"editProgram", "editWeb", "editUtil", "editPart"})
            QCOMPARE(built.findChild<QLineEdit*>(field)->text(), QString(VK_TEST_PRODUCT_VERSION));
        // Not part of this build.
        QVERIFY(built.findChild<QLineEdit*>("editCalView")->text().isEmpty());
        built.show();
        // Meaningful only after show(), as every child counts as invisible before that.
        QVERIFY(!built.findChild<QLineEdit*>("editFolder")->isVisible());
        Screenshot(&built, "QbServer-about");

        // A folder without the programs: every field empty.
        CAboutDlg empty(g_strProgramFolder, nullptr, CAboutDlg::Server);
        // A missing file leaves its field empty; editCalView is included here as well.
        for (const char* field : {"editProgram", "editWeb", "editUtil", "editPart", "editCalView"})
            QVERIFY(empty.findChild<QLineEdit*>(field)->text().isEmpty());
    }
};
VK_QTEST_REGISTER(QbServerAppTest);

}  // namespace

#include "QbServerAppTest.moc"
