// The desktop program's start-up and exit: the login, the main window, and
// the web-site generator started at exit when publishing is on.
#pragma once

#include <memory>

#include "platform/CString.h"

class CMainFrame;
class CDialogLaunchers;

class CQbClientApp {
public:
    CQbClientApp();
    ~CQbClientApp();

    // Runs the login and shows the main window; false ends the program.
    bool InitInstance();
    // The exit step; returns the exit code.
    int ExitInstance(int code);
    void OnAppAbout();

    CMainFrame* MainWindow() const { return m_pMainWnd.get(); }

    // True until a login succeeds: a program that ends before (a failed
    // start, a cancelled login) starts nothing at exit.
    bool m_bLoginCancelled = true;

private:
    std::unique_ptr<CDialogLaunchers> m_launchers;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
