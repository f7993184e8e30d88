// The administration program's main window: its menu, toolbar and status bar
// around the main view, which the program gives it.
#pragma once

#include <QtWidgets/QMainWindow>

#include <memory>

class CServerLaunchers;
class QAction;
class QPrinter;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The main view in the middle of the window (the frame owns it).
    void SetView(QWidget* view);
    QWidget* View() const { return centralWidget(); }
    // Opens the dialogs of the menu (not owned; may be null: nothing opens).
    void SetLaunchers(CServerLaunchers* launchers) { m_launchers = launchers; }

    QToolBar* ToolBar() const { return m_toolBar; }

signals:
    void aboutRequested();

public slots:
    void OnMemberNumberFormatting();
    void OnFilePrintSetup();

private:
    CServerLaunchers* m_launchers = nullptr;
    QToolBar* m_toolBar = nullptr;
    std::unique_ptr<QPrinter> m_printer;
};
