/*
 * Brings the program up in a fixed order, database, login, settings, window, and stops at the
 * first step that does not succeed. Trouble with the database sets m_bStartFailed and a cancelled
 * login does not, which lets the caller tell the two apart. The application owns the launchers and
 * the frame, while the frame and the form view hold plain pointers to the launchers.
 */
#include "server/ui/shell/QbServerApp.h"

#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QWidget>

#include "data/SampleCampusMarker.h"
#include "desktop/ui/AboutDlg.h"
#include "desktop/core/TransactionWork.h"
#include "server/ui/shell/MainFrame.h"
#include "platform/Notice.h"
#include "platform/Odbc.h"
#include "platform/ProgramFolder.h"
#include "desktop/office/OfficeReports.h"
#include "server/ui/shell/QbServerFormView.h"
#include "server/ui/shell/ServerDialogLaunchers.h"
#include "server/ui/shell/ServerLoginDlg.h"
#include "server/core/shell/ServerState.h"
#include "util/VkUFunctions.h"

CQbServerApp::CQbServerApp() : m_launchers(std::make_unique<CServerDialogLaunchers>()) {}
// Members go in reverse order of declaration, so the window and its view are destroyed while the
// launchers they point to still exist.
CQbServerApp::~CQbServerApp() = default;

void CQbServerApp::SetLaunchers(std::unique_ptr<CServerLaunchers> launchers) {
    // A null argument is replaced by a plain CServerLaunchers, so m_launchers is not null after
    // this call.
    m_launchers = launchers ? std::move(launchers) : std::make_unique<CServerLaunchers>();
    if (m_pMainWnd) m_pMainWnd->SetLaunchers(m_launchers.get());
}

bool CQbServerApp::InitInstance() {
    // No printer is a normal state: reports then print to PDF.
    g_bPrinterAvailable = !QPrinterInfo::defaultPrinter().isNull();
    g_strProgramFolder = GetProgramFolder();
    UseOfficeForReports(false);

    // A database that does not answer ends the program with its reason,
    // before anyone is asked to log in.
    CString reason, refusal;
    // True means the database answered, even when refusal was filled: the two cases are told apart
    // below, each with its own message.
    const bool reached = VkRunGuarded(reason, [&] {
        CDatabase db;
        db.Open(CVkUFunctions::GetDatabaseDSN(), FALSE, TRUE, "ODBC;", TRUE);
        refusal = VkUnfinishedSampleCampusRefusal(db);
        return true;
    });
    if (!reached) {
        m_bStartFailed = true;
        AfxMessageBox("The database cannot be reached.\n" + reason, MB_OK | MB_ICONSTOP);
        return false;
    }
    if (!refusal.IsEmpty()) {
        m_bStartFailed = true;
        AfxMessageBox(refusal, MB_OK | MB_ICONSTOP);
        return false;
    }

    CServerLoginDlg login;
    if (login.exec() != QDialog::Accepted) return false;

    // The panes read the web settings when the view makes them.
    LoadWebSettingGlobals();

    m_pMainWnd = std::make_unique<CMainFrame>();
    m_pMainWnd->SetLaunchers(m_launchers.get());
    QObject::connect(m_pMainWnd.get(), &CMainFrame::aboutRequested, [this] { OnAppAbout(); });
    m_pMainWnd->SetView(MakeView(m_pMainWnd.get()));
    m_pMainWnd->showMaximized();
    RefreshView(m_pMainWnd->View());
    return true;
}

void CQbServerApp::OnAppAbout() {
    CAboutDlg about(g_strProgramFolder, m_pMainWnd.get(), CAboutDlg::Server);
    about.exec();
}

QWidget* CQbServerApp::MakeView(QWidget* parent) {
    auto* view = new CQbServerFormView(parent);
    // The dialogs take the view as parent; launchers of another type have no such parent to set
    // and are used as they are.
    if (auto* dialogs = dynamic_cast<CServerDialogLaunchers*>(m_launchers.get())) dialogs->SetParent(view);
    view->SetLaunchers(m_launchers.get());
    // Comes after SetLaunchers, because the initial update already creates panes through the
    // launchers.
    view->OnInitialUpdate();
    return view;
}

void CQbServerApp::RefreshView(QWidget* view) {
    if (auto* formView = qobject_cast<CQbServerFormView*>(view)) formView->RefreshExplorer();
}
