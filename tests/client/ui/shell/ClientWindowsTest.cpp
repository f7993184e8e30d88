// The desktop program's real windows on the tiny sample campus (SQLite),
// driven as a user drives them: the login with right and wrong passwords,
// a forced password change, a user without access to this product; the
// main window's explorer of a sport, deleting and renaming entries with
// their confirmations, a term and sport switch, New Season; and a
// screenshot of the main window.
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "desktop/ui/AboutDlg.h"
#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "desktop/ui/ChangePasswordDlg.h"
#include "client/ui/shell/ClientLaunchers.h"
#include "client/core/shell/ClientState.h"
#include "uikit/ExplorerCtrl.h"
#include "desktop/ui/ExplorerListModel.h"
#include "client/core/shell/ExplorerModel.h"
#include "tests/common/GridCellTyping.h"
// The generator the site of a test is published with.
#define VK_WEB_PROGRAM VK_TEST_BIN_DIR "/VkQbWeb"
#include "tests/common/GeneratorRun.h"
#include "desktop/ui/InputDlg.h"
#include "client/ui/shell/ClientLoginDlg.h"
#include "desktop/core/LoginLogic.h"
#include "client/ui/shell/MainFrame.h"
#include "client/ui/shell/PublishWaitDlg.h"
#include "data/NewSeasonPassword.h"
#include "data/Options.h"
#include "platform/Notice.h"
#include "uikit/OutlookBarCtrl.h"
#include "data/PasswordHash.h"
#include "client/ui/shell/QbClientFormView.h"
#include "tests/common/QtTestRegistry.h"
#include "tools/SampleCampus.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"
#include "data/SampleCampusMarker.h"
#include "client/ui/shell/QbClientApp.h"
#include "uikit/ToolBarCtrl.h"
#include "util/DialogModes.h"
#include "util/VkUFunctions.h"
#include "desktop/ui/VkUQtText.h"

namespace N = ExplorerNode;

using vktest::Colours;
using vktest::Screenshot;
using vktest::WhenShown;

class CClientWindowsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    // Logs in without the window (the main-window tests).
    void LogIn(const char* user) {
        QVERIFY(CLoginLogic::Authenticate(user, Password(user), g_CurrentUser, g_CurrentRights));
        CurrentSportOfTheCampus();
    }

    // Chooses term and sport of the login dialog by text of the first sport.
    void ChooseTermAndSport(CClientLoginDlg& dlg) {
        CurrentSportOfTheCampus();  // only to learn the names
        const int term = dlg.TermCombo()->findText(ToQ(g_strTermName));
        QVERIFY(term >= 0);
        dlg.TermCombo()->setCurrentIndex(term);
        const int sport = dlg.SportCombo()->findText(ToQ(g_strSportName));
        QVERIFY(sport >= 0);
        QVERIFY(dlg.SportCombo()->isEnabled());
        dlg.SportCombo()->setCurrentIndex(sport);
        ResetClientState();
    }

    // The main window of a logged-in user, filled.
    std::unique_ptr<CMainFrame> OpenMainWindow(const char* user) {
        LogIn(user);
        auto frame = std::make_unique<CMainFrame>();
        frame->resize(1280, 800);
        frame->show();
        frame->View()->OnInitialUpdate();
        return frame;
    }

    // The group and item of the outlook bar's item of that caption (-1, -1:
    // none).
    static std::pair<int, int> OutlookItem(COutlookBarCtrl* bar, const QString& caption) {
        for (int g = 0; g < bar->GroupCount(); ++g)
            for (int i = 0; i < bar->ItemCount(g); ++i)
                if (bar->ItemCaption(g, i) == caption) return {g, i};
        return {-1, -1};
    }

    CExplorerItem Row(CExplorerCtrl* ex, CExplorerNode* node, const QString& text) {
        ex->SetCurrentNode(node);
        for (int r = 0; r < node->RowCount(); ++r) {
            const CExplorerItem item = ex->ItemAt(r);
            if ((item.IsFolder() ? item.folder->Text() : item.Text()) == text) {
                ex->SelectRow(r);
                return item;
            }
        }
        return {};
    }

private slots:
    void initTestCase() { StartCampus(); }
    void init() { FillCampus(); }
    void cleanupTestCase() { StopCampus(); }

    // A sample campus whose build was stopped part way is refused before
    // anyone logs in, with qbsample's advice; once the build is complete
    // the login comes.
    void aHalfBuiltSampleCampusIsRefusedBeforeTheLogin() {
        CString error;
        QVERIFY2(VkSetSampleCampusMarker(m_db, true, error), error.GetString());
        auto asked = std::make_shared<int>(0);
        const auto cancelLogin = [asked] {
            WhenShown<CClientLoginDlg>(
                [asked](CClientLoginDlg* login) {
                    ++*asked;
                    login->reject();
                },
                1);
        };
        {
            CQbClientApp app;
            cancelLogin();
            QVERIFY(!app.InitInstance());
            QTest::qWait(20);
            QCOMPARE(*asked, 0);
            QVERIFY(!app.MainWindow());
            QCOMPARE(m_notices.Count(), size_t(1));
            QVERIFY(m_notices.LastText().Find(kUnfinishedSampleCampusAdvice) >= 0);
        }
        QVERIFY2(VkSetSampleCampusMarker(m_db, false, error), error.GetString());
        CQbClientApp app;
        cancelLogin();
        QVERIFY(!app.InitInstance());
        QTest::qWait(20);
        QCOMPARE(*asked, 1);
        QCOMPARE(m_notices.Count(), size_t(1));
    }

    void loginWithTheRightAndAWrongPassword() {
        CClientLoginDlg dlg;
        dlg.show();
        // OK without a term.
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Please select a Term."));
        ChooseTermAndSport(dlg);
        QTest::keyClicks(dlg.UserIDEdit(), "scorekeeper");
        QCOMPARE(dlg.UserIDEdit()->text(), QString("SCOREKEEPER"));
        QTest::keyClicks(dlg.PasswordEdit(), ToQ(Password("scorekeeper") + "x"));
        Screenshot(&dlg, "QbClient-login");
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QVERIFY(dlg.result() != QDialog::Accepted);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Unathorized"));
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Invalid login credentials."));
        QCOMPARE(g_CurrentUser.GetID(), -1L);

        dlg.PasswordEdit()->clear();
        QTest::keyClicks(dlg.PasswordEdit(), ToQ(Password("scorekeeper")));
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(ToQ(g_CurrentUser.GetUserName()), QString("scorekeeper"));
        QVERIFY(g_CurrentRights.GetLeaguePlay());
        QVERIFY(g_lSportID > 0);
        QVERIFY(!g_strSportName.IsEmpty());
        // The password field does not keep the password.
        QVERIFY(dlg.PasswordEdit()->text().isEmpty());
    }

    void aForcedChangeCannotBeSkipped() {
        CClientLoginDlg dlg;
        dlg.show();
        ChooseTermAndSport(dlg);
        QTest::keyClicks(dlg.UserIDEdit(), "admin");
        // Cancel: no login, nothing stored.
        WhenShown<CChangePasswordDlg>([](CChangePasswordDlg* change) { change->reject(); });
        QTest::keyClicks(dlg.PasswordEdit(), ToQ(Password("admin")));
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(g_CurrentUser.GetID(), -1L);
        QCOMPARE(Count("qb_desktop_user_options", "[change] = 1"), 1L);

        // A new password that does not match is refused in the dialog; then
        // a good one is stored and the login goes on.
        const QString old = ToQ(Password("admin"));
        WhenShown<CChangePasswordDlg>([old](CChangePasswordDlg* change) {
            QTest::keyClicks(change->OldEdit(), old);
            QTest::keyClicks(change->NewEdit(), "Fresh-Pass-1");
            QTest::keyClicks(change->ReenterEdit(), "Fresh-Pass-2");
            Screenshot(change, "QbClient-change-password");
            change->OnOK();
            QVERIFY(CBalloonTip::Current());
            QCOMPARE(CBalloonTip::Current()->Title(), QString("New passwords do not match."));
            QVERIFY(change->isVisible());
            change->ReenterEdit()->clear();
            QTest::keyClicks(change->ReenterEdit(), "Fresh-Pass-1");
            change->OnOK();
        });
        QTest::keyClicks(dlg.PasswordEdit(), old);
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Count("qb_desktop_user_options", "[change] = 1"), 0L);
        CDesktopUser user;
        CQBDesktopUserOption rights;
        QVERIFY(CLoginLogic::Authenticate("ADMIN", "Fresh-Pass-1", user, rights));
        QVERIFY(!CLoginLogic::Authenticate("ADMIN", Password("admin"), user, rights));
    }

    void aUserWithoutTheProductFlagIsRefused() {
        Exec("UPDATE desktop_users SET quorbell = 0 WHERE user_name = 'scorekeeper'");
        CClientLoginDlg dlg;
        dlg.show();
        ChooseTermAndSport(dlg);
        QTest::keyClicks(dlg.UserIDEdit(), "scorekeeper");
        QTest::keyClicks(dlg.PasswordEdit(), ToQ(Password("scorekeeper")));
        QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Invalid login credentials."));
    }

    void theExplorerShowsTheSportAndAScreenshotIsTaken() {
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        CExplorerCtrl* ex = view->Explorer();
        for (const char* node : {N::LeaguePlay, N::Divisions, N::LeagueScores, N::BracketPlay, N::Brackets, N::Teams,
                                 N::Maintenance, N::Leagues, N::DaysOfPlay, N::Facilities, N::ColorScheme})
            QVERIFY2(view->FindNode(node), node);
        const std::string sport = " = " + std::to_string(g_lSportID);
        QCOMPARE(long(view->FindNode(N::Divisions)->EntryCount()),
                 1 + Count("qb_divisions", "qb_league_id IN (SELECT id FROM qb_leagues WHERE qb_sport_id" + sport + ")"));
        QCOMPARE(long(view->FindNode(N::DaysOfPlay)->EntryCount()), 1 + Count("qb_day_of_plays", "qb_sport_id" + sport));
        QCOMPARE(long(view->FindNode(N::Brackets)->EntryCount()), 1 + Count("qb_brackets", "qb_sport_id" + sport));
        QVERIFY(view->FindNode(N::Teams)->EntryCount() > 0);
        QVERIFY(view->FindNode(N::Leagues)->EntryCount() > 1);
        CExplorerNode* facilities = view->FindNode(N::Facilities);
        QCOMPARE(facilities->ChildCount(), 4);
        QCOMPARE(facilities->Child(0)->EntryCount(), 5);  // four areas and the add entry
        // The toolbar lists carry their own ids.
        CToolBarTool* sports = view->ToolBar()->Tool("ID_Sports");
        QCOMPARE(sports->ItemData(sports->ListIndex()), g_lSportID);
        // The outlook bar: one group per right granted.
        QVERIFY(view->OutlookBar()->GroupCount() >= 5);

        // A team enables Edit but never Delete.
        QVERIFY(Row(ex, view->FindNode(N::Teams), view->FindNode(N::Teams)->EntryText(0)).IsValid());
        QVERIFY(ex->IsButtonEnabled(kExplorerEditButton));
        QVERIFY(!ex->IsButtonEnabled(kExplorerDeleteButton));

        ex->SetCurrentNode(view->FindNode(N::Divisions));
        // The tree pane shows every node's name whole.
        QTreeWidget* tree = ex->TreeWidget();
        tree->expandAll();
        QTRY_VERIFY(static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0) <= tree->viewport()->width());
        QTest::qWait(50);
        const QImage shot = frame->grab().toImage();
        const QString file = vktest::ScreenshotFolder() + "/QbClient-main-window.png";
        QVERIFY(shot.save(file));
        QVERIFY(shot.width() > 600 && shot.height() > 400);
        QVERIFY2(Colours(shot) > 20, "the main window looks blank");
    }

    void theListModelShowsItsEntriesUnderTheLayout() {
        using K = ExplorerEntryKind;
        const CListLayout layout{"Divisions", {{"Division", 150}, {"League", 150}, {"Scheduled", 100}}};
        CExplorerList list;
        list.entries = {CListEntry::Of(K::AddDivision), {K::Row, "Men A", {"Open", "Yes"}, 17, ""}};
        CExplorerListModel model(layout);
        model.SetList(list);
        QCOMPARE(model.rowCount(), 2);
        // The id is a field of the entry, shown in no column.
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Scheduled"));
        const struct {
            int row, column;
            const char* text;
        } cells[] = {{0, 0, " <Add Division>"},
                     {0, 1, ""},
                     {1, 0, "Men A"},
                     {1, 1, "Open"},
                     {1, 2, "Yes"},
                     {1, 3, ""},
                     {2, 0, ""}};
        for (const auto& c : cells) QCOMPARE(model.index(c.row, c.column).data().toString(), QString(c.text));
        QCOMPARE(model.Entry(0).kind, K::AddDivision);
        QCOMPARE(model.Entry(1).id, 17L);
        QCOMPARE(model.Entry(2).id, -1L);  // no such row
        // A deleted row goes; the others keep their fields.
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.Entry(0).id, 17L);
        QVERIFY(!model.removeRows(1, 1));

        // The explorer lists a node's model after its folder rows.
        CExplorerCtrl ex;
        ex.AddListLayout("Divisions", {{"Division", 150}, {"League", 150}, {"Scheduled", 100}});
        CExplorerNode* node = ex.AddNode(nullptr, "Divisions", "Divisions", 0, 1, "Divisions");
        ex.AddNode(node, "Folder", "Folder");
        auto* shown = new CExplorerListModel(layout);
        node->SetListModel(shown);
        shown->SetList(list);
        ex.SetCurrentNode(node);
        QCOMPARE(ex.ListView()->model()->rowCount(), 3);
        QCOMPARE(ex.ListView()->model()->index(2, 1).data().toString(), QString("Open"));
        QCOMPARE(ex.ItemAt(2).entry, 1);
        shown->removeRows(0, 1);
        QCOMPARE(ex.ListView()->model()->rowCount(), 2);
    }

    // A double click on a bracket's row opens that row's bracket: the
    // launcher gets the id of the clicked entry; the list has no id column.
    void aDoubleClickOnAListRowOpensThatRowsBracket() {
        struct Recorder : CClientLaunchers {
            std::vector<long> opened;
            void BracketDialog(long id, bool) override { opened.push_back(id); }
        } recorder;
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        view->SetLaunchers(&recorder);
        CExplorerCtrl* ex = view->Explorer();
        CExplorerNode* brackets = view->FindNode(N::Brackets);
        QVERIFY(brackets);
        ex->SetCurrentNode(brackets);
        QTreeView* list = ex->ListView();
        QCOMPARE(list->model()->columnCount(), 2);
        // The last bracket's row, below the others.
        int row = brackets->RowCount() - 1;
        while (row >= 0 && !view->ListModel(brackets)->Entry(row).IsRow()) --row;
        QVERIFY(row >= 1);
        const CExplorerItem item = ex->ItemAt(row);
        QVERIFY(item.IsValid() && !item.IsFolder());
        const QString name = item.Text();
        const QModelIndex cell = list->model()->index(row, 0);
        list->scrollTo(cell);
        // A click selects the row, a double click opens it.
        const QPoint at = list->visualRect(cell).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(ex->SelectedItem().row, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(recorder.opened.size(), size_t(1));
        QCOMPARE(Count("qb_brackets", "id = " + std::to_string(recorder.opened[0]) + " AND bracket_name = '" +
                                          QString(name).replace("'", "''").toStdString() + "'"),
                 1L);
        view->SetLaunchers(nullptr);
    }

    // After an edit the list is read again: the entry edited stays selected
    // wherever the new list puts it (here another user deleted a day of play
    // listed above it meanwhile), so that the next command acts on it.
    void theEntryEditedStaysSelectedAfterTheListIsReadAgain() {
        CurrentSportOfTheCampus();
        for (const char* name : {"Gone Tuesday", "Kept Thursday"})
            Exec("INSERT INTO qb_day_of_plays (qb_sport_id, dop_name) VALUES (" + std::to_string(g_lSportID) + ", '" +
                 name + "')");
        const long gone = vktest::QueryLong(m_db, "SELECT id FROM qb_day_of_plays WHERE dop_name = 'Gone Tuesday'");
        const long kept = vktest::QueryLong(m_db, "SELECT id FROM qb_day_of_plays WHERE dop_name = 'Kept Thursday'");
        struct Editor : CClientLaunchers {
            std::function<void()> meanwhile;
            std::vector<long> edited;
            bool DaysOfPlayDialog(long mode, long id) override {
                if (mode == VK_MODE_EDIT) edited.push_back(id);
                meanwhile();
                return true;
            }
            int leagues = 0;
            bool LeaguesDialog(long) override {
                ++leagues;
                return true;
            }
        } editor;
        editor.meanwhile = [&] { Exec("DELETE FROM qb_day_of_plays WHERE id = " + std::to_string(gone)); };
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        view->SetLaunchers(&editor);
        CExplorerCtrl* ex = view->Explorer();
        CExplorerNode* days = view->FindNode(N::DaysOfPlay);
        ex->SetCurrentNode(days);
        QTreeView* list = ex->ListView();
        int row = -1;
        for (int r = 0; r < days->RowCount(); ++r) {
            const CExplorerItem item = ex->ItemAt(r);
            if (item.IsValid() && !item.IsFolder() && view->ListModel(days)->Entry(item.entry).id == kept) row = r;
        }
        QVERIFY(row >= 2);
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(editor.edited, std::vector<long>{kept});
        QCOMPARE(ex->SelectedRow(), row - 1);
        QCOMPARE(view->ListModel(days)->Entry(ex->SelectedItem().entry).id, kept);

        // The leagues' rows carry no id, so none is found by it: the row
        // edited stays selected where it was.
        CExplorerNode* leagues = view->FindNode(N::Leagues);
        ex->SetCurrentNode(leagues);
        list = ex->ListView();
        const int last = leagues->RowCount() - 1;
        QVERIFY(last >= 2);
        const QString name = ex->ItemAt(last).Text();
        const QPoint league = list->visualRect(list->model()->index(last, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, league);
        QWidget* edit = nullptr;
        for (QAction* action : ex->ToolBar()->actions())
            if (action->text() == "Edit") edit = ex->ToolBar()->widgetForAction(action);
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(editor.leagues, 1);
        QCOMPARE(ex->SelectedRow(), last);
        QCOMPARE(ex->SelectedItem().Text(), name);
        view->SetLaunchers(nullptr);
    }

    void aListThatCannotBeReadIsReported() {
        // The next test creates the tables again, whatever this one finds.
        struct Restore {
            CClientWindowsTest* test;
            ~Restore() { vktest::ResetDatabase(test->m_db, test->m_engine.kind); }
        } restore{this};
        Exec("DROP TABLE qb_day_of_plays");
        Exec("DROP TABLE qb_brackets");
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        // Besides the database's own box for each failed query, one message
        // for the whole refill, naming both lists, with the database's text.
        QStringList reports;
        for (const auto& n : m_notices.Notices())
            if (ToQ(n.text).contains("could not be read")) reports << ToQ(n.text);
        QCOMPARE(reports.size(), 1);
        const QString text = reports.front();
        QVERIFY2(text.contains("Days of Play") && text.contains("Brackets") && text.contains("qb_day_of_plays"),
                 qPrintable(text));
        // The list shows why it holds no rows; its command entry stays.
        CExplorerNode* dops = view->FindNode(N::DaysOfPlay);
        QCOMPARE(dops->EntryCount(), 2);
        QCOMPARE(dops->EntryText(0), QString(ExplorerCommand::AddDayOfPlay));
        QCOMPARE(dops->EntryText(1), QString(ExplorerCommand::Failure));
        // That row enables nothing and opens nothing.
        CExplorerCtrl* ex = view->Explorer();
        const CExplorerItem failure = Row(ex, dops, ExplorerCommand::Failure);
        QVERIFY(failure.IsValid());
        QVERIFY(!ex->IsButtonEnabled(kExplorerEditButton));
        QVERIFY(!ex->IsButtonEnabled(kExplorerDeleteButton));
        const size_t notices = m_notices.Count();
        ex->OpenRow(failure.row);
        QCOMPARE(m_notices.Count(), notices);
        // The lists that could be read are filled.
        QVERIFY(view->FindNode(N::Teams)->EntryCount() > 0);
        QCOMPARE(view->FindNode(N::Facilities)->ChildCount(), 4);
    }

    void deletingADivisionAsksAndChangesTheDatabase() {
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        CExplorerCtrl* ex = view->Explorer();
        CExplorerNode* divisions = view->FindNode(N::Divisions);
        const QString name = divisions->EntryText(1);
        const long id = view->ListModel(divisions)->Entry(1).id;
        QVERIFY(Row(ex, divisions, name).IsValid());
        QVERIFY(ex->IsButtonEnabled(kExplorerDeleteButton));

        m_notices.QueueAnswer(IDNO);
        ex->PressButton(kExplorerDeleteButton);
        QCOMPARE(int(m_notices.Count()), 1);
        const auto asked = m_notices.Notices().back();
        QCOMPARE(ToQ(asked.caption), QString("Confirm Delete"));
        QCOMPARE(ToQ(asked.text), "Are you sure you want to delete '" + name +
                                      "'.\n\nWARNING:  This will remove all teams and scheduled games.");
        QCOMPARE(Count("qb_divisions", "id = " + std::to_string(id)), 1L);

        m_notices.QueueAnswer(IDYES);
        QVERIFY(Row(ex, divisions, name).IsValid());
        ex->PressButton(kExplorerDeleteButton);
        QCOMPARE(Count("qb_divisions", "id = " + std::to_string(id)), 0L);
        QCOMPARE(Count("qb_teams", "qb_division_id = " + std::to_string(id)), 0L);
        QCOMPARE(divisions->FindEntry(name), -1);

        // The add entry and command entries enable nothing.
        QVERIFY(Row(ex, divisions, ExplorerCommand::AddDivision).IsValid());
        QVERIFY(!ex->IsButtonEnabled(kExplorerDeleteButton));
        QVERIFY(!ex->IsButtonEnabled(kExplorerEditButton));
    }

    void renamingABracketFromItsMenu() {
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        CExplorerCtrl* ex = view->Explorer();
        CExplorerNode* brackets = view->FindNode(N::Brackets);
        int row = -1;
        for (int i = 0; i < brackets->EntryCount(); ++i)
            if (brackets->EntryText(i).endsWith(" Winners")) row = i;
        QVERIFY(row >= 0);
        const QString winners = brackets->EntryText(row);
        const QString base = winners.left(winners.size() - 8);
        ex->SetCurrentNode(brackets);
        const int listRow = brackets->ChildCount() + row;

        // The menu's first command, then the new name typed.
        QTimer::singleShot(50, [] {
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY(qobject_cast<QMenu*>(popup));
            WhenShown<CInputDlg>([](CInputDlg* input) {
                QCOMPARE(input->ValueEdit()->echoMode(), QLineEdit::Normal);
                input->ValueEdit()->setText("Spring");
                input->accept();
            });
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        ex->RightClickRow(listRow);
        const std::string sport = " AND qb_sport_id = " + std::to_string(g_lSportID);
        QCOMPARE(Count("qb_brackets", "bracket_name = 'Spring Winners'" + sport), 1L);
        QCOMPARE(Count("qb_brackets", "bracket_name = 'Spring Losers'" + sport), 1L);
        QCOMPARE(Count("qb_brackets", "bracket_name = '" + base.toStdString() + " Winners'" + sport), 0L);
        QVERIFY(brackets->FindEntry("Spring Winners") >= 0);
        QVERIFY(brackets->FindEntry("Spring Losers") >= 0);
    }

    void aTermAndSportSwitchRefillsTheLists() {
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        CToolBarTool* terms = view->ToolBar()->Tool("ID_Terms");
        CToolBarTool* sports = view->ToolBar()->Tool("ID_Sports");
        const long oldSport = g_lSportID;
        // Another term with sports.
        int other = -1;
        for (int i = 0; i < terms->ListCount(); ++i)
            if (terms->ItemData(i) != g_lTermID &&
                Count("qb_sports", "term_id = " + std::to_string(terms->ItemData(i))) > 0)
                other = i;
        QVERIFY(other >= 0);
        const long termID = terms->ItemData(other);
        // Chosen with the mouse: the lists follow the entry chosen.
        QVERIFY(vktest::PickWithMouse(terms->ComboBox(), other));
        QTRY_COMPARE(g_lTermID, termID);
        QCOMPARE(g_lSportID, -1L);  // no sport of the old term stays current
        QVERIFY(!view->Explorer()->isEnabled());
        QCOMPARE(view->OutlookBar()->State(), 2);
        QCOMPARE(long(sports->ListCount()), Count("qb_sports", "term_id = " + std::to_string(termID)));
        for (int i = 0; i < sports->ListCount(); ++i)
            QCOMPARE(Count("qb_sports", "id = " + std::to_string(sports->ItemData(i)) + " AND term_id = " +
                                            std::to_string(termID) + " AND sport_name = '" +
                                            sports->ItemText(i).toStdString() + "'"),
                     1L);

        // A sport of the new term chosen right after.
        QVERIFY(vktest::PickWithMouse(sports->ComboBox(), 0));
        QTRY_COMPARE(g_lSportID, sports->ItemData(0));
        QVERIFY(g_lSportID != oldSport);
        QCOMPARE(g_lSportID, sports->ItemData(0));
        QVERIFY(view->Explorer()->isEnabled());
        QCOMPARE(view->OutlookBar()->State(), 0);
        QCOMPARE(long(view->FindNode(N::Brackets)->EntryCount()),
                 1 + Count("qb_brackets", "qb_sport_id = " + std::to_string(g_lSportID)));
        QCOMPARE(view->Explorer()->CurrentNode(), view->FindNode(N::Divisions));
    }

    void newSeasonNeedsTheInstallationsPassword() {
        CString error;
        QVERIFY(CNewSeasonPassword::Store("Reset-Now", error));
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        COutlookBarCtrl* bar = view->OutlookBar();
        const auto [group, item] = OutlookItem(bar, "New Season");
        QVERIFY(group >= 0);
        const std::string brackets = "qb_sport_id = " + std::to_string(g_lSportID);
        const long before = Count("qb_brackets", brackets);
        QVERIFY(before > 0);

        WhenShown<CInputDlg>([](CInputDlg* input) {
            QCOMPARE(input->ValueEdit()->echoMode(), QLineEdit::Password);
            input->ValueEdit()->setText("reset-now");
            input->accept();
        });
        bar->ClickItem(group, item);
        QCOMPARE(ToQ(m_notices.LastText()), QString("Invalid Password."));
        QCOMPARE(Count("qb_brackets", brackets), before);

        WhenShown<CInputDlg>([](CInputDlg* input) {
            input->ValueEdit()->setText("Reset-Now");
            input->accept();
        });
        bar->ClickItem(group, item);
        QCOMPARE(Count("qb_brackets", brackets), 0L);
        QCOMPARE(view->FindNode(N::Brackets)->EntryCount(), 1);
    }

    // Web > Current Pages: the frame page goes to the browser the desktop
    // has for HTML, and the page view, which shows no frames, shows the
    // frameless index; a click on a sport's link there shows that sport's
    // menu in the view.
    void currentPagesShowTheSiteAndItsLinksOpenInTheView() {
        const std::filesystem::path pages = m_folder->Path() / "site pages";
        QCOMPARE(QString::fromStdString(vktest::InstallGenerator(m_db, m_engine.databaseType, m_folder->Path(), pages)),
                 QString());
        const vktest::ProgramRun published = vktest::RunFullSite(m_folder->Path());
        QVERIFY2(published.exitCode == 0, published.err.c_str());
        std::vector<CString> browsed;
        struct Restore {
            ~Restore() { CQbClientFormView::SetBrowserOpener(nullptr); }
        } restore;
        CQbClientFormView::SetBrowserOpener([&](const CString& page) {
            browsed.push_back(page);
            return false;  // no browser: the view is all there is
        });
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        COutlookBarCtrl* bar = view->OutlookBar();
        const auto [group, item] = OutlookItem(bar, N::CurrentPages);
        QVERIFY(group >= 0);
        bar->ClickItem(group, item);
        QCOMPARE(browsed.size(), size_t(1));
        QCOMPARE(ToQ(browsed.front()), QString::fromStdString((pages / "leagues.html").string()));

        QTextBrowser* page = view->Explorer()->PageWidget();
        QTRY_VERIFY(page->isVisible());
        QCOMPARE(page->source().fileName(), QString("LeaguesNF.html"));
        // The first sport's link of the index.
        QString href, sport;
        int at = -1;
        for (QTextBlock block = page->document()->begin(); block.isValid() && at < 0; block = block.next())
            for (auto f = block.begin(); !f.atEnd() && at < 0; ++f) {
                const QTextFragment fragment = f.fragment();
                const QString target = fragment.charFormat().anchorHref();
                if (!fragment.charFormat().isAnchor() || target == "qbhome.html") continue;
                href = target, sport = fragment.text(), at = fragment.position() + 1;
            }
        QVERIFY2(at > 0, qPrintable(page->toPlainText()));
        QTextCursor cursor(page->document());
        cursor.setPosition(at);
        page->setTextCursor(cursor);
        page->ensureCursorVisible();
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, page->cursorRect(cursor).center());
        QTRY_COMPARE(page->source().fileName(), href);
        QVERIFY(page->isVisible());
        // Its menu: the sport's heading over the links to its pages.
        QVERIFY2(page->toPlainText().startsWith(sport), qPrintable(page->toPlainText()));
        QVERIFY(page->toPlainText().contains("Leagues") || page->toPlainText().contains("Top Ten"));
        // The node was chosen and its link followed without the event loop
        // running: the list is hidden, but its layout only settles when the
        // loop runs, as it does before the window is painted. Then the page
        // fills the content area alone, and the screenshot shows that.
        QCoreApplication::processEvents();
        const QWidget* content = page->parentWidget();
        QCOMPARE(page->geometry(), content->contentsRect());
        QVERIFY(content->height() > 300);
        Screenshot(frame.get(), "QbClient-current-pages");
        QCOMPARE(browsed.size(), size_t(1));
    }

    // Publish runs the generator beside the window: the window answers while
    // the run goes on, a run that fails shows what it printed, one that
    // succeeds says nothing. The Publish at exit waits for its run and shows
    // its failure before the program ends.
    void aFailedPublishShowsWhatTheRunPrinted() {
        const std::filesystem::path generator = m_folder->Path() / "VkQbWeb";
        const std::filesystem::path gate = generator.string() + ".go";
        struct Remove {
            std::filesystem::path generator, gate;
            ~Remove() {
                std::error_code ec;
                std::filesystem::remove(generator, ec);
                std::filesystem::remove(gate, ec);
            }
        } remove{generator, gate};
        // A stand-in that, once let go, fails as the generator does when it
        // cannot read its settings.
        const auto install = [&](int exitCode) {
            std::ofstream(generator) << "#!/bin/sh\n[ \"$*\" = Quorbell ] || exit 9\n"
                                        "for i in $(seq 1000); do [ -e \"$0.go\" ] && break; sleep 0.02; done\n"
                                        "echo 'Finished...Closing'\n"
                                     << (exitCode ? "echo 'Could not open the database: refused by test' >&2\n"
                                                    "echo 'Nothing was published: the transfer settings could not "
                                                    "be read.' >&2\n"
                                                  : "")
                                     << "exit " << exitCode << "\n";
            std::filesystem::permissions(generator, std::filesystem::perms::owner_all);
        };
        const CString told =
            "Could not open the database: refused by test\nNothing was published: the transfer settings could not be "
            "read.";
        install(3);
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        QWidget* publish = view->ToolBar()->Bar()->widgetForAction(view->ToolBar()->Tool("ID_Publish")->Action());
        QVERIFY(publish);
        m_notices.Clear();
        QTest::mouseClick(publish, Qt::LeftButton);
        // Back in the window with the run still held at the gate.
        QCOMPARE(m_notices.Count(), size_t(0));
        QVERIFY(view->findChild<QProcess*>());
        // Publish again meanwhile starts no second run on the folder.
        QTest::mouseClick(publish, Qt::LeftButton);
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(m_notices.LastText(), CString("Another run is writing this folder."));
        QCOMPARE(view->findChildren<QProcess*>().size(), 1);
        m_notices.Clear();
        std::ofstream(gate) << "go\n";
        QTRY_COMPARE_WITH_TIMEOUT(m_notices.Count(), size_t(1), 20000);
        QVERIFY(!m_notices.Notices().front().balloon);
        QCOMPARE(m_notices.LastText(), told);

        install(0);
        m_notices.Clear();
        QTest::mouseClick(publish, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!view->findChild<QProcess*>(), 20000);
        QCOMPARE(m_notices.Count(), size_t(0));

        install(3);
        CQBOptions options(&m_db);
        QVERIFY(options.SetOption("Web Publishing", "0"));
        CQbClientApp app;
        app.m_bLoginCancelled = false;
        QCOMPARE(app.ExitInstance(0), 0);
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(m_notices.LastText(), told);
    }

    // Exit during a Publish: the window stays and says that it waits for
    // the site, with the last line the run printed, until the run ends;
    // Stop ends the run, and the window then closes.
    void exitDuringAPublishWaitsInTheWindowUntilStopEndsTheRun() {
        const std::filesystem::path generator = m_folder->Path() / "VkQbWeb";
        struct Remove {
            std::filesystem::path generator;
            ~Remove() {
                std::error_code ec;
                std::filesystem::remove(generator, ec);
            }
        } remove{generator};
        std::ofstream(generator) << "#!/bin/sh\necho 'Creating home pages for Quorbell...'\n"
                                    "echo 'Writing the pages of Fall 2026 Soccer'\nexec sleep 60\n";
        std::filesystem::permissions(generator, std::filesystem::perms::owner_all);
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        QWidget* publish = view->ToolBar()->Bar()->widgetForAction(view->ToolBar()->Tool("ID_Publish")->Action());
        QVERIFY(publish);
        QTest::mouseClick(publish, Qt::LeftButton);
        QProcess* run = view->findChild<QProcess*>();
        QVERIFY(run);
        QTRY_COMPARE(run->state(), QProcess::Running);
        m_notices.Clear();

        bool shown = false, frameShown = false, stillWaiting = false;
        QString waiting, last;
        vktest::WhenShown<CPublishWaitDlg>([&](CPublishWaitDlg* wait) {
            shown = true;
            frameShown = frame->isVisible();
            QLabel* line = wait->findChild<QLabel*>("labelLastLine");
            QTRY_COMPARE(line->text(), QString("Writing the pages of Fall 2026 Soccer"));
            last = line->text();
            waiting = wait->findChild<QLabel*>("labelWaiting")->text();
            Screenshot(wait, "QbClient-exit-waits-for-publish");
            // Escape does not leave the run behind a hidden window.
            QTest::keyClick(wait, Qt::Key_Escape);
            stillWaiting = wait->isVisible();
            QTest::mouseClick(wait->findChild<QPushButton*>("buttonStop"), Qt::LeftButton);
        });
        QVERIFY(frame->close());
        QVERIFY(shown);
        QVERIFY(frameShown);
        QVERIFY(stillWaiting);
        QCOMPARE(waiting, QString::fromUtf8("Waiting for the site to be written\u2026"));
        QCOMPARE(last, QString("Writing the pages of Fall 2026 Soccer"));
        QVERIFY(!frame->isVisible());
        QVERIFY(!view->findChild<QProcess*>() || view->findChild<QProcess*>()->state() == QProcess::NotRunning);
        // The stopped run published nothing, and says so.
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(m_notices.LastText(), CString("Nothing was published: the generator stopped before it ended."));
    }

    void panesAskForRefreshesThatDoNotBlock() {
        const auto frame = OpenMainWindow("admin");
        CQbClientFormView* view = frame->View();
        view->SetPreviewDelays(200, 100);
        CExplorerNode* daily = view->FindNode(N::PrintSchedules);
        view->Explorer()->SetCurrentNode(daily);
        const int loads = daily->LoadCount();
        CExplorerNode* brackets = view->FindNode(N::Brackets);
        const int before = brackets->EntryCount();
        Exec("DELETE FROM qb_brackets WHERE id = " + std::to_string(view->ListModel(brackets)->Entry(0).id));
        view->OnBracketsChanged();
        view->OnDailyPreview();
        // Handed to a timer, not waited for: nothing has changed yet.
        QCOMPARE(brackets->EntryCount(), before);
        QCOMPARE(daily->LoadCount(), loads);
        QTRY_COMPARE(brackets->EntryCount(), before - 1);
        QTRY_VERIFY(daily->LoadCount() > loads);
        QVERIFY(daily->PreviewAddress().endsWith("Daily.html"));
        QVERIFY(daily->PreviewAddress().startsWith("file://"));
    }

    void comboEntriesAreFoundByTheirItemData() {
        QComboBox combo;
        combo.addItem("Fall", 7);
        combo.addItem("Spring", 3);
        combo.addItem("Summer", 3);
        QCOMPARE(CVkUFunctions::FindItemDataInComboBox(3, &combo), 1L);
        QCOMPARE(CVkUFunctions::FindItemDataInComboBox(7, &combo), 0L);
        QCOMPARE(CVkUFunctions::FindItemDataInComboBox(9, &combo), -1L);
        QCOMPARE(CVkUFunctions::FindItemDataInComboBox(9, nullptr), -1L);
    }

    void theInputDialogKeepsTheCallersTextOnCancel() {
        CInputDlg input;
        input.m_strPrompt = "Edit Bracket Name -";
        input.m_strValue = "Open";
        WhenShown<CInputDlg>([](CInputDlg* dlg) {
            dlg->ValueEdit()->setText("Changed");
            Screenshot(dlg, "QbClient-input");
            dlg->reject();
        });
        QCOMPARE(input.exec(), int(QDialog::Rejected));
        QCOMPARE(ToQ(input.m_strValue), QString("Open"));
    }

    void theAboutBoxShowsTheProgramFolder() {
        CAboutDlg about(g_strProgramFolder);
        about.show();
        QCOMPARE(about.findChild<QLineEdit*>("editFolder")->text(), ToQ(g_strProgramFolder));
        // No program of the system lies in the test's folder: no versions.
        QVERIFY(about.findChild<QLineEdit*>("editProgram")->text().isEmpty());

        // Beside the built programs: each program and library shows its version.
        CAboutDlg built(VK_TEST_BIN_DIR);
        for (const char* field : {"editProgram", "editWeb", "editUtil"})
            QCOMPARE(built.findChild<QLineEdit*>(field)->text(), QString(VK_TEST_PRODUCT_VERSION));
        // Not part of this build.
        QVERIFY(built.findChild<QLineEdit*>("editCalView")->text().isEmpty());
        built.show();
        Screenshot(&built, "QbClient-about");
    }
};
VK_QTEST_REGISTER(CClientWindowsTest);

#include "ClientWindowsTest.moc"
