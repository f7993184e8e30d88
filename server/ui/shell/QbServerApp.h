// The administration program's start-up: the printer flag, the program
// folder, a database that must answer, the administrator's login, the web
// settings, and the main window shown maximised with its view refreshed.
#pragma once

#include <memory>

#include "platform/CString.h"

class CMainFrame;
class CServerLaunchers;
class QWidget;

class CQbServerApp {
public:
    CQbServerApp();
    ~CQbServerApp();

    // The start-up; false ends the program (a cancelled login shows nothing,
    // a database that cannot be reached has said why).
    bool InitInstance();
    void OnAppAbout();
    // True when the start-up failed (a database that cannot be reached), as
    // opposed to a cancelled login.
    bool StartFailed() const { return m_bStartFailed; }

    CMainFrame* MainWindow() const { return m_pMainWnd.get(); }
    // What opens the dialogs and makes the panes of the main view and the
    // frame; replaced before InitInstance to plug the real ones in.
    CServerLaunchers* Launchers() const { return m_launchers.get(); }
    void SetLaunchers(std::unique_ptr<CServerLaunchers> launchers);

private:
    // The main form view, a child of the frame, built with the launchers
    // (whose dialogs open over it); its first refresh once the window is
    // shown.
    QWidget* MakeView(QWidget* parent);
    void RefreshView(QWidget* view);

    bool m_bStartFailed = false;
    std::unique_ptr<CServerLaunchers> m_launchers;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
