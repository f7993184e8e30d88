/*
 * Takes the program from start to exit: it checks for an unfinished sample campus, runs the login,
 * and only then builds the main window and ties the launchers to its view. A refusal or a
 * cancelled login makes InitInstance return false with no main window built. ExitInstance runs the
 * publish at exit.
 */
#include "client/ui/shell/QbClientApp.h"

#include <QtCore/QElapsedTimer>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>

#include "data/SampleCampusMarker.h"
#include "desktop/core/TransactionWork.h"
#include "desktop/ui/AboutDlg.h"
#include "client/core/shell/ClientCommands.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "client/core/shell/ClientState.h"
#include "client/ui/shell/ClientLoginDlg.h"
#include "client/ui/shell/MainFrame.h"
#include "client/ui/shell/PublishRun.h"
#include "platform/Notice.h"
#include "platform/Odbc.h"
#include "platform/ProgramFolder.h"
#include "client/ui/shell/QbClientFormView.h"
#include "desktop/office/OfficeReports.h"
#include "desktop/ui/ReportPane.h"
#include "util/VkUFunctions.h"

CQbClientApp::CQbClientApp() : m_launchers(std::make_unique<CDialogLaunchers>()) {}
CQbClientApp::~CQbClientApp() = default;

bool CQbClientApp::InitInstance() {
    // Only a default printer counts: with printers installed but none set as default this is
    // false.
    g_bPrinterAvailable = !QPrinterInfo::defaultPrinter().isNull();
    g_strProgramFolder = GetProgramFolder();
    UseOfficeForReports(false);

    // A half-built sample campus is no campus to work on. A database that
    // does not answer is the login's to report.
    CString reason, refusal;
    // A failure in here leaves refusal empty, so the start goes on to the login.
    VkRunGuarded(reason, [&] {
        CDatabase db;
        db.Open(CVkUFunctions::GetDatabaseDSN(), FALSE, TRUE, "ODBC;", TRUE);
        refusal = VkUnfinishedSampleCampusRefusal(db);
        return true;
    });
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONSTOP);
        return false;
    }

    CClientLoginDlg login;
    if (login.exec() != QDialog::Accepted) return false;
    // ExitInstance leaves the publish out while this is set, so it is cleared only after an
    // accepted login.
    m_bLoginCancelled = false;

    m_pMainWnd = std::make_unique<CMainFrame>();
    QObject::connect(m_pMainWnd.get(), &CMainFrame::aboutRequested, [this] { OnAppAbout(); });
    CQbClientFormView* view = m_pMainWnd->View();
    // The launchers get their parent, and the view its launchers, before OnInitialUpdate runs.
    m_launchers->SetParent(view);
    view->SetLaunchers(m_launchers.get());
    m_pMainWnd->showMaximized();
    view->OnInitialUpdate();
    return true;
}

int CQbClientApp::ExitInstance(int code) {
    if (m_bLoginCancelled) return code;
    // Blocks until the run has ended. A failed publish is shown but leaves the exit code as it
    // was.
    if (CClientCommands::IsPublishingOn()) VkPublishAndWait();
    return code;
}

void CQbClientApp::OnAppAbout() {
    CAboutDlg about(g_strProgramFolder, m_pMainWnd.get());
    about.exec();
}
