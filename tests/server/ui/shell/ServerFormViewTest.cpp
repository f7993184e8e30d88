// The administration program's main view on the tiny sample campus: the
// tree, the dialogs that activation and Edit open (through a recording
// launchers object), the term's add, rename and delete through the input
// dialog, and "Run Template" starting a stand-in import program.
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtGui/QAction>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "part/data/DataTemplates.h"
#include "data/DesktopUsers.h"
#include "data/Facilities.h"
#include "data/Terms.h"
#include "uikit/ExplorerCtrl.h"
#include "desktop/ui/ExplorerListModel.h"
#include "desktop/ui/InputDlg.h"
#include "platform/Notice.h"
#include "platform/Shell.h"
#include "uikit/OutlookBarCtrl.h"
#include "data/PasswordHash.h"
#include "server/ui/shell/QbServerFormView.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QuestionActs.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/QtWindowTest.h"
#include "tools/SampleCampus.h"
#include "server/core/shell/ServerExplorerModel.h"
#include "server/ui/shell/ServerLaunchers.h"
#include "server/core/shell/ServerState.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"
#include "desktop/ui/VkUQtText.h"

namespace {

namespace N = ServerNode;

// Every dialog ends with OK (the sport's as sportSaved says); each call is
// kept.
struct ViewLaunchers : CServerLaunchers {
    QStringList calls;
    bool sportSaved = true;
    bool SportDialog(int mode, long termID, long sportID) override {
        calls << QString("sport %1 %2 %3").arg(mode).arg(termID).arg(sportID);
        return sportSaved;
    }
    bool FacilityDialog(int mode, long id) override {
        calls << QString("facility %1 %2").arg(mode).arg(id);
        return true;
    }
    bool PlayingAreaDialog(int mode, long facilityID, long id) override {
        calls << QString("area %1 %2 %3").arg(mode).arg(facilityID).arg(id);
        return true;
    }
    bool UserDialog(int mode, long id, CString& userName) override {
        calls << QString("user %1 %2").arg(mode).arg(id);
        userName = "Admin";
        return true;
    }
    bool TemplateDialog(int mode, long id) override {
        calls << QString("template %1 %2").arg(mode).arg(id);
        return true;
    }
    bool ControlDialog(int mode, long id) override {
        calls << QString("control %1 %2").arg(mode).arg(id);
        return true;
    }
    // A pane for every kind but the game report (not built yet).
    std::vector<EServerPane> panes;
    QWidget* CreatePane(EServerPane pane, QWidget* parent) override {
        panes.push_back(pane);
        if (pane == EServerPane::GameReport) return nullptr;
        auto* label = new QLabel(QString("pane %1").arg(int(pane)), parent);
        label->setMinimumHeight(120);
        return label;
    }
};

// The view with its template menu and file dialog answered by the test.
class TestView : public CQbServerFormView {
public:
    TemplateCommand command = NoCommand;
    CString file;
    bool runEnabled = false;

protected:
    TemplateCommand ChooseTemplateCommand(const QPoint&, bool bRunEnabled) override {
        runEnabled = bRunEnabled;
        return command;
    }
    CString ChooseImportFile() override { return file; }
};

class CServerFormViewTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT
    ViewLaunchers m_launchers;
    std::unique_ptr<TestView> m_view;

    long Query(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    // The row of a node's list that shows this text (folder rows first).
    int RowOf(CExplorerNode* node, const QString& text) {
        for (int i = 0; i < node->ChildCount(); ++i)
            if (node->Child(i)->Text() == text) return i;
        const int entry = node->FindEntry(text);
        return entry < 0 ? -1 : node->ChildCount() + entry;
    }
    void Show(const char* node) {
        CExplorerNode* n = m_view->FindNode(node);
        QVERIFY(n);
        m_view->Explorer()->SetCurrentNode(n);
        QCoreApplication::processEvents();
    }
    // The term of the first sport with its list shown (nullptr when the
    // tree lacks it), and their ids.
    CExplorerNode* ShowTermOfFirstSport(long& sport, long& term) {
        sport = Query("SELECT MIN(id) FROM qb_sports");
        term = Query("SELECT term_id FROM qb_sports WHERE id = " + std::to_string(sport));
        CExplorerNode* node = m_view->Explorer()->FindNode(QString::number(term), m_view->FindNode(N::Terms));
        if (node) m_view->Explorer()->SetCurrentNode(node);
        QCoreApplication::processEvents();
        return node;
    }
    // The text of the row of a record in a node's list ("" when none shows
    // it).
    QString TextOf(CExplorerNode* node, long id) {
        for (int i = 0; i < node->ChildCount(); ++i)
            if (node->Child(i)->Key() == QString::number(id)) return node->Child(i)->Text();
        const CExplorerListModel* model = m_view->ListModel(node);
        for (int i = 0; model && i < node->EntryCount(); ++i)
            if (model->Entry(i).IsRow() && model->Entry(i).id == id) return ToQ(model->Entry(i).text);
        return QString();
    }
    // A click on a row of the current list, and on a toolbar button, with
    // the mouse.
    void ClickRow(int row) {
        QTreeView* list = m_view->Explorer()->ListView();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(m_view->Explorer()->SelectedRow(), row);
    }
    void ClickButton(int id) {
        QWidget* button = nullptr;
        for (QToolBar* bar : m_view->Explorer()->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->objectName() == QString("explorerButton%1").arg(id)) button = bar->widgetForAction(action);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Edit and Delete as the selected row of the list allows.
    void ExpectButtonsOfSelection() {
        CExplorerCtrl* ex = m_view->Explorer();
        const CExplorerItem item = ex->SelectedItem();
        const bool row = item.IsValid() && (item.IsFolder() || m_view->ListModel(item.node)->Entry(item.entry).IsRow());
        QCOMPARE(ex->IsButtonEnabled(kServerEditButton), row);
        QCOMPARE(ex->IsButtonEnabled(kServerDeleteButton), row);
    }
    // Another session's statement, on a connection of its own.
    void OtherSession(const std::string& sql) {
        try {
            Exec(sql);
        } catch (CDBException* e) {
            const CString text = e->m_strError;
            e->Delete();
            QFAIL(text.GetString());
        }
    }

    // The view as the program opens it, built from the database.
    void OpenView() {
        m_view = std::make_unique<TestView>();
        m_view->SetLaunchers(&m_launchers);
        m_view->SetOpenFramesInBrowser(false);
        m_view->resize(960, 600);
        m_view->show();
        m_view->OnInitialUpdate();
    }
    // A new member import template, its list shown.
    void ShowNewImportTemplate(const char* name) {
        CDataTemplate t;
        t.SetDataTemplateName(name);
        t.SetDataTemplateType("Member");
        t.SetCreatedBy("Q");
        CDataTemplates templates;
        QVERIFY2(templates.Add(&t) > 0, templates.GetLastError().GetString());
        m_view->FillTemplateList();
        Show(N::Templates);
    }

private slots:
    void initTestCase() { StartDatabase("QbServer"); }
    void init() {
        FillTinyCampus();
        ResetServerState();
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
        g_strCurrentUser = "admin";
        CDesktopUsers users;
        QVERIFY(users.Select("", "|s|user_name|e| = 'admin'", "") > 0);
        CQBDesktopUserOptions rights;
        QVERIFY(rights.GetQBDesktopUserOptionByDesktopUserID(users.GetAt(0)->GetID(), "", "") > 0);
        g_CurrentRights = *rights.GetAt(0);
        m_notices.Clear();
        m_launchers.calls.clear();
        m_launchers.panes.clear();
        OpenView();
    }
    void cleanup() {
        m_view.reset();
        ResetServerState();
    }
    void cleanupTestCase() { StopDatabase(); }

    void activationAndEditOpenTheirDialogWithTheIds() {
        CExplorerCtrl* ex = m_view->Explorer();
        long sport = -1, term = -1;
        CExplorerNode* termNode = ShowTermOfFirstSport(sport, term);
        QVERIFY(termNode);
        // The add row first, then the sports by name.
        QCOMPARE(termNode->EntryText(0), QString("<Add Sport>"));
        ex->OpenRow(0);
        CListEntry entry;
        for (int i = 0; i < termNode->EntryCount(); ++i)
            if (m_view->ListModel(termNode)->Entry(i).id == sport) entry = m_view->ListModel(termNode)->Entry(i);
        const int row = RowOf(termNode, ToQ(entry.text));
        ex->OpenRow(row);
        ex->SelectRow(row);
        QVERIFY(ex->IsButtonEnabled(kServerEditButton));
        ex->PressButton(kServerEditButton);
        const QString edit = QString("sport 1 %1 %2").arg(term).arg(sport);
        QCOMPARE(m_launchers.calls, QStringList({QString("sport 0 %1 -1").arg(term), edit, edit}));
        vktest::SaveScreenshot(m_view.get(), "server_view_term");

        // The logged-in user's own row: the restart notice.
        m_launchers.calls.clear();
        Show(N::UserList);
        CExplorerNode* users = m_view->FindNode(N::UserList);
        QCOMPARE(users->EntryText(0), QString(" <Add User>"));
        ex->OpenRow(RowOf(users, "admin"));
        QCOMPARE(m_launchers.calls.size(), 1);
        QVERIFY(m_launchers.calls[0].startsWith("user 1 "));
        QCOMPARE(ToQ(m_notices.LastText()), QString("Any changes will not show until you restart."));
        vktest::SaveScreenshot(m_view.get(), "server_view_users");

        m_launchers.calls.clear();
        Show(N::Controls);
        ex->OpenRow(0);
        QCOMPARE(m_launchers.calls, QStringList({"control 0 -1"}));
        vktest::SaveScreenshot(m_view.get(), "server_view_controls");
        Show(N::Facilities);
        vktest::SaveScreenshot(m_view.get(), "server_view_facilities");
        Show(N::Root);
        vktest::SaveScreenshot(m_view.get(), "server_view_root");
    }

    void panesHangOnTheirNodesAndOnlyWhereTheNodeIsBuilt() {
        // The administrator has every node: seven panes asked for, each once.
        QCOMPARE(int(m_launchers.panes.size()), 7);
        QVERIFY(m_view->Pane(N::Security));
        QCOMPARE(m_view->FindNode(N::Security)->Pane(), m_view->Pane(N::Security));
        // A pane not built yet leaves its node without one.
        QVERIFY(!m_view->FindNode(N::GameSummary)->Pane());
        CExplorerNode* colors = m_view->FindNode(N::ColorScheme);
        QVERIFY(colors->PreviewAddress().endsWith("/previews/preview.html"));
        // Shown, the page is read again when the pane wrote it.
        Show(N::ColorScheme);
        const int loads = colors->LoadCount();
        m_view->OnColorSchemePreview();
        QCOMPARE(colors->LoadCount(), loads + 1);
        vktest::SaveScreenshot(m_view.get(), "server_view_color_scheme");

        // Without web settings and maintenance those panes are never made.
        CQBDesktopUserOption rights;
        g_CurrentRights = rights;
        m_launchers.panes.clear();
        TestView view;
        view.SetLaunchers(&m_launchers);
        view.resize(960, 600);
        view.show();
        view.OnInitialUpdate();
        QCOMPARE(m_launchers.panes, (std::vector<EServerPane>{EServerPane::CaptainList, EServerPane::GameReport}));
        QVERIFY(!view.FindNode(N::Terms));
        QCOMPARE(view.OutlookBar()->GroupCount(), 2);
        QCoreApplication::processEvents();
        vktest::SaveScreenshot(&view, "server_view_no_rights");
    }

    // A new installation has no previews: the first showing of the frame
    // setup writes the frame set before it is opened.
    void theFramePreviewIsWrittenBeforeItIsFirstShown() {
        namespace fs = std::filesystem;
        const fs::path previews = m_folder->Path() / "previews";
        fs::remove_all(previews);
        g_WebSettings.message = "Welcome & play";
        Show(N::FrameSetup);
        for (const char* page : {"leagues.html", "banner.html", "content.html", "qbhome.html"})
            QVERIFY2(fs::exists(previews / page), page);
        std::ifstream home(previews / "qbhome.html");
        const std::string text((std::istreambuf_iterator<char>(home)), std::istreambuf_iterator<char>());
        QVERIFY(text.find("Welcome &amp; play") != std::string::npos);
    }

    void aTermIsAddedRenamedAndDeletedThroughTheInputDialog() {
        CExplorerCtrl* ex = m_view->Explorer();
        QSignalSpy changed(m_view.get(), &CQbServerFormView::termsChanged);
        Show(N::Terms);
        CExplorerNode* terms = m_view->FindNode(N::Terms);
        int maxLength = 0;
        vktest::WhenShown<CInputDlg>([&](CInputDlg* dlg) {
            maxLength = dlg->ValueEdit()->maxLength();
            QTest::keyClicks(dlg->ValueEdit(), "Winter 2031");
            dlg->accept();
        });
        ex->OpenRow(RowOf(terms, "<Add Term>"));
        QCOMPARE(Query("SELECT COUNT(*) FROM terms WHERE term_name = 'Winter 2031'"), 1L);
        // The name takes no more than its column holds.
        QCOMPARE(maxLength, 100);
        QVERIFY(RowOf(terms, "Winter 2031") >= 0);
        QCOMPARE(changed.count(), 1);

        ex->SelectRow(RowOf(terms, "Winter 2031"));
        QString shown;
        vktest::WhenShown<CInputDlg>([&](CInputDlg* dlg) {
            shown = dlg->ValueEdit()->text();
            dlg->ValueEdit()->selectAll();
            QTest::keyClicks(dlg->ValueEdit(), "Spring 2032");
            dlg->accept();
        });
        ex->PressButton(kServerEditButton);
        // The dialog offers the term's name for editing.
        QCOMPARE(shown, QString("Winter 2031"));
        QCOMPARE(Query("SELECT COUNT(*) FROM terms WHERE term_name = 'Spring 2032'"), 1L);
        QVERIFY(RowOf(terms, "Spring 2032") >= 0);
        QCOMPARE(changed.count(), 2);

        ex->SelectRow(RowOf(terms, "Spring 2032"));
        m_notices.QueueAnswer(IDYES);
        ex->PressButton(kServerDeleteButton);
        QCOMPARE(ToQ(m_notices.LastText()), QString("Are you sure you want to delete 'Spring 2032'."));
        QCOMPARE(Query("SELECT COUNT(*) FROM terms WHERE term_name = 'Spring 2032'"), 0L);
        QCOMPARE(RowOf(terms, "Spring 2032"), -1);
        QCOMPARE(changed.count(), 3);
    }

    // OK on a term's input left as it showed the name stores nothing in
    // another form: the blanks at either end stay byte for byte.
    void anUnchangedRenameLeavesTheStoredNameAsItWas() {
        const long id = CTerms().Add("Fall 2031");
        QVERIFY(id > 0);
        const std::string where = "id = " + std::to_string(id);
        Exec("UPDATE terms SET term_name = ' Fall 2031  ' WHERE " + where);
        const std::string before = vktest::StoredRowBytes(m_db, "terms", where);
        m_view->FillTermList();
        Show(N::Terms);
        CExplorerNode* terms = m_view->FindNode(N::Terms);
        const int row = RowOf(terms, " Fall 2031");
        QVERIFY(row >= 0);
        m_view->Explorer()->SelectRow(row);
        bool shown = false;
        vktest::WhenShown<CInputDlg>([&](CInputDlg* dlg) {
            shown = dlg->ValueEdit()->text() == " Fall 2031";
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        m_view->Explorer()->PressButton(kServerEditButton);
        QVERIFY(shown);
        QCOMPARE(vktest::StoredRowBytes(m_db, "terms", where), before);
    }

    // A term name already taken is told with the input still open and the
    // text as typed; another product's facility is refused without the
    // question, its row clicked and Delete pressed as a user does.
    void refusalsComeFirstAndKeepWhatWasTyped() {
        CExplorerCtrl* ex = m_view->Explorer();
        Show(N::Terms);
        CExplorerNode* terms = m_view->FindNode(N::Terms);
        QVERIFY(terms->ChildCount() > 0);
        const QString taken = terms->Child(0)->Text();
        const long before = Query("SELECT COUNT(*) FROM terms");
        bool stayed = false;
        QString kept;
        vktest::WhenShown<CInputDlg>([&](CInputDlg* dlg) {
            QTest::keyClicks(dlg->ValueEdit(), taken);
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            stayed = dlg->isVisible();
            kept = dlg->ValueEdit()->text();
            vktest::SaveScreenshot(dlg, "server_term_taken");
            dlg->reject();
        });
        ex->OpenRow(RowOf(terms, "<Add Term>"));
        QCOMPARE(ToQ(m_notices.LastText()), QString("Term name must be unique."));
        QVERIFY(stayed);
        QCOMPARE(kept, taken);
        QCOMPARE(Query("SELECT COUNT(*) FROM terms"), before);

        CFacility f;
        f.SetFacilityName("Their Park");
        f.SetFacilityAbbreviation("TP");
        f.SetAddedBy("T");
        CFacilities facilities;
        const long id = facilities.Add(&f);
        QVERIFY2(id > 0, facilities.GetLastError().GetString());
        m_view->FillFacilityList();
        Show(N::Facilities);
        CExplorerNode* node = m_view->FindNode(N::Facilities);
        const int row = RowOf(node, "Their Park");
        QVERIFY(row >= 0);
        ClickRow(row);
        QVERIFY(ex->IsButtonEnabled(kServerDeleteButton));
        m_notices.Clear();
        ClickButton(kServerDeleteButton);
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(ToQ(m_notices.LastText()), QString("Can not delete a facility not added by Quorbell."));
        QCOMPARE(Query("SELECT COUNT(*) FROM facilities WHERE id = " + std::to_string(id)), 1L);
    }

    // A rename refused because another session renamed or deleted the term
    // since the list was read closes the input and reads the list again:
    // the term as stored, still selected by its key; opened again, the
    // input shows the stored name and its rename is saved.
    void aRefusedRenameShowsTheTermsAsStored() {
        const struct {
            const char* other;  // what another session does while the input is open
            const char* shown;  // the term's row afterwards ("" none)
            const char* told;
        } cases[] = {
            {"UPDATE terms SET term_name = 'Their Name' WHERE id = %1", "Their Name",
             "This record was changed by another user. Close it and open it again to see the changes."},
            {"DELETE FROM terms WHERE id = %1", "", "The term was deleted by another user."},
        };
        CExplorerCtrl* ex = m_view->Explorer();
        for (const auto& c : cases) {
            const long id = CTerms().Add("Fall 2031");
            QVERIFY(id > 0);
            m_view->FillTermList();
            Show(N::Terms);
            CExplorerNode* terms = m_view->FindNode(N::Terms);
            ClickRow(RowOf(terms, "Fall 2031"));
            m_notices.Clear();
            bool closed = false;
            vktest::WhenShown<CInputDlg>([&](CInputDlg* dlg) {
                OtherSession(QString(c.other).arg(id).toStdString());
                dlg->ValueEdit()->selectAll();
                QTest::keyClicks(dlg->ValueEdit(), "Winter 2032");
                QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
                closed = !dlg->isVisible();
                if (!closed) dlg->reject();
            });
            ClickButton(kServerEditButton);
            QVERIFY2(closed, c.other);
            QCOMPARE(ToQ(m_notices.LastText()), QString(c.told));
            QCOMPARE(Query("SELECT COUNT(*) FROM terms WHERE term_name = 'Winter 2032'"), 0L);
            QCOMPARE(RowOf(terms, "Fall 2031"), -1);
            ExpectButtonsOfSelection();
            if (!*c.shown) {
                QCOMPARE(ex->FindNode(QString::number(id), terms), nullptr);
                continue;
            }
            QCOMPARE(ex->SelectedRow(), RowOf(terms, c.shown));
            vktest::SaveScreenshot(m_view.get(), "server_view_term_renamed_elsewhere");
            QString offered;
            vktest::WhenShown<CInputDlg>([&](CInputDlg* dlg) {
                offered = dlg->ValueEdit()->text();
                dlg->ValueEdit()->selectAll();
                QTest::keyClicks(dlg->ValueEdit(), "Winter 2032");
                QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            });
            ClickButton(kServerEditButton);
            QCOMPARE(offered, QString(c.shown));
            QCOMPARE(Query("SELECT COUNT(*) FROM terms WHERE term_name = 'Winter 2032' AND id = " + std::to_string(id)),
                     1L);
            Exec("DELETE FROM terms WHERE id = " + std::to_string(id));
        }
    }

    // Delete asks with no row locked (another session writes the row while
    // the question is shown). A row that session renamed meanwhile is not
    // deleted: the list shows the stored name and the question is asked
    // again with it, and its Yes deletes the row (a term with its sports);
    // a row it deleted is told with the list's noun and leaves the list.
    // Edit and Delete follow the row selected afterwards.
    void deleteChecksTheNameItAskedAbout() {
        // Each row anew on a fresh campus, whose ids the table's query
        // finds.
        const struct {
            const char* table;
            const char* column;
            const char* question;
            const char* noun;
        } rows[] = {
            {"terms", "term_name", "Are you sure you want to delete '%1'.", "term"},
            {"qb_sports", "sport_name", "Are you sure you want to delete '%1'", "sport"},
            {"qb_excel_controls", "control_name", "Are you sure you want to delete '%1'", "spreadsheet control"},
        };
        CExplorerCtrl* ex = m_view->Explorer();
        for (const bool renamed : {true, false}) {
            for (const auto& r : rows) {
                FillTinyCampus();
                m_view.reset();
                OpenView();
                ex = m_view->Explorer();
                long sport = -1, term = -1;
                CExplorerNode* termNode = ShowTermOfFirstSport(sport, term);
                QVERIFY(termNode);
                const long id = std::string(r.table) == "terms"       ? term
                                : std::string(r.table) == "qb_sports" ? sport
                                                                      : Query("SELECT MIN(id) FROM qb_excel_controls");
                const std::string where = " WHERE id = " + std::to_string(id);
                const QString table(r.table);
                CExplorerNode* node = table == "terms"       ? m_view->FindNode(N::Terms)
                                      : table == "qb_sports" ? termNode
                                                             : m_view->FindNode(N::Controls);
                QVERIFY(node);
                const QString name = TextOf(node, id);
                QVERIFY2(!name.isEmpty(), r.table);
                ex->SetCurrentNode(node);
                QCoreApplication::processEvents();
                ClickRow(RowOf(node, name));
                vktest::QuestionActs acts;
                CScopedNoticeSink sink(acts);
                acts.AtFirstQuestion([&] {
                    OtherSession(renamed ? std::string("UPDATE ") + r.table + " SET " + r.column + " = 'Their Name'" + where
                                         : std::string("DELETE FROM ") + r.table + where);
                });
                ClickButton(kServerDeleteButton);
                QStringList told;
                for (const CString& text : acts.Texts()) told << ToQ(text);
                const QStringList expected =
                    renamed ? QStringList{QString(r.question).arg(name), QString(r.question).arg("Their Name")}
                            : QStringList{QString(r.question).arg(name),
                                          QString("The %1 was deleted by another user.").arg(r.noun)};
                QCOMPARE(told, expected);
                QCOMPARE(Count(r.table, "id = " + std::to_string(id)), 0L);
                // The term goes with its sports (another session's delete
                // here is a bare statement).
                if (renamed && table == "terms") QCOMPARE(Count("qb_sports", "term_id = " + std::to_string(id)), 0L);
                QCOMPARE(ex->CurrentNode(), node);
                QCOMPARE(RowOf(node, name), -1);
                QCOMPARE(RowOf(node, "Their Name"), -1);
                ExpectButtonsOfSelection();
            }
        }
    }

    // A sport another session deleted, opened from the list: its dialog
    // refuses, and the list no longer shows it.
    void aSportGoneWhenOpenedLeavesTheList() {
        CExplorerCtrl* ex = m_view->Explorer();
        long sport = -1, term = -1;
        CExplorerNode* termNode = ShowTermOfFirstSport(sport, term);
        QVERIFY(termNode);
        const QString name = TextOf(termNode, sport);
        const int row = RowOf(termNode, name);
        ClickRow(row);
        OtherSession("DELETE FROM qb_sports WHERE id = " + std::to_string(sport));
        m_launchers.sportSaved = false;
        QTreeView* list = ex->ListView();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        m_launchers.sportSaved = true;
        QCOMPARE(m_launchers.calls.size(), 1);
        QCOMPARE(RowOf(termNode, name), -1);
        ExpectButtonsOfSelection();
    }

    // A 100-character term and facility leave the tree its share of the
    // window; their names are whole in the tooltip.
    void longNamesKeepTheTreeToItsShare() {
        const QString term = QString("Autumn Intramural Term ").repeated(5).left(100);
        const QString facility = QString("Recreation Center North ").repeated(5).left(100);
        QVERIFY(CTerms().Add(ToC(term)) > 0);
        CFacility f;
        f.SetFacilityName(ToC(facility));
        f.SetFacilityAbbreviation("RCN");
        f.SetAddedBy("Q");
        CFacilities facilities;
        QVERIFY2(facilities.Add(&f) > 0, facilities.GetLastError().GetString());
        m_view.reset();
        OpenView();
        Show(N::Terms);
        CExplorerCtrl* ex = m_view->Explorer();
        QTest::qWait(20);
        QVERIFY2(ex->TreeWidth() <= ex->width() * 40 / 100, qPrintable(QString::number(ex->TreeWidth())));
        CExplorerNode* node = ex->FindNodeByText(term);
        QVERIFY(node);
        QTreeWidget* tree = ex->TreeWidget();
        bool found = false;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == term) found = (*it)->toolTip(0) == term;
        QVERIFY(found);
        tree->expandAll();
        QCoreApplication::processEvents();
        vktest::SaveScreenshot(m_view.get(), "server_view_long_names");
    }

    void aQuotedTemplateNameReachesTheImportAsOneArgument() {
        namespace fs = std::filesystem;
        const fs::path folder = m_folder->Path();
        const fs::path out = folder / "args.txt";
        fs::remove(out);
        {
            std::ofstream script(folder / "VkImpExp");
            script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << ".tmp'\nmv '"
                   << out.string() << ".tmp' '" << out.string() << "'\n";
        }
        fs::permissions(folder / "VkImpExp", fs::perms::owner_all);

        ShowNewImportTemplate("Fall \"A\" list");
        CExplorerNode* node = m_view->FindNode(N::Templates);
        m_view->command = CQbServerFormView::RunTemplate;
        m_view->file = "/tmp/new members.txt";
        m_notices.QueueAnswer(IDYES);
        m_view->Explorer()->RightClickRow(RowOf(node, "Fall \"A\" list"));
        QVERIFY(m_view->runEnabled);
        QCOMPARE(ToQ(m_notices.LastText()),
                 QString("Importing members from '/tmp/new members.txt' using the import template 'Fall \"A\" list'"));
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(out), 10000);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        QCOMPARE(QString::fromStdString(text.str()), QString("-i\nFall \"A\" list\n-f\n/tmp/new members.txt\n"));
        vktest::SaveScreenshot(m_view.get(), "server_view_templates");
    }

    // The import runs beside the window; when it fails, its own account and
    // exit are shown, and so is a program that does not start.
    void aFailedImportIsShownWithItsOwnMessage() {
        namespace fs = std::filesystem;
        const fs::path folder = m_folder->Path();
        const fs::path go = folder / "go";
        const struct {
            const char* script;  // the stand-in import program (none: no program)
            QStringList shown;   // in the message after the run
        } cases[] = {
            {"#!/bin/sh\nwhile [ ! -e '%GO%' ]; do sleep 0.05; done\nprintf 'Importing...\\r\\n' \n"
             "printf 'Select a Category.\\r\\nThe file has bad records: nothing was imported.\\r\\n' >&2\nexit 1\n",
             {"The import ended with exit code 1.", "Select a Category.",
              "The file has bad records: nothing was imported."}},
            {nullptr, {kShellExecuteFailed, "VkImpExp"}},
        };
        ShowNewImportTemplate("Spring list");
        CExplorerNode* node = m_view->FindNode(N::Templates);
        for (const auto& c : cases) {
            fs::remove(folder / "VkImpExp");
            fs::remove(go);
            if (c.script) {
                std::string text = c.script;
                text.replace(text.find("%GO%"), 4, go.string());
                std::ofstream(folder / "VkImpExp") << text;
                fs::permissions(folder / "VkImpExp", fs::perms::owner_all);
            }
            m_notices.Clear();
            m_view->command = CQbServerFormView::RunTemplate;
            m_view->file = "/tmp/spring.txt";
            m_notices.QueueAnswer(IDYES);
            m_view->Explorer()->RightClickRow(RowOf(node, "Spring list"));
            if (c.script) {
                // The window did not wait for the import.
                QCOMPARE(m_notices.Count(), size_t(1));
                std::ofstream(go) << "go";
            }
            QTRY_COMPARE_WITH_TIMEOUT(m_notices.Count(), size_t(2), 10000);
            const QString shown = ToQ(m_notices.LastText());
            for (const QString& part : c.shown) QVERIFY2(shown.contains(part), qPrintable(shown));
        }
        fs::remove(folder / "VkImpExp");
    }
};

VK_QTEST_REGISTER(CServerFormViewTest);

}  // namespace

#include "ServerFormViewTest.moc"
