// The main window: menu, status bar and the form view.
#pragma once

#include <QtWidgets/QMainWindow>

class CQbClientFormView;
class QLabel;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    CQbClientFormView* View() const { return m_view; }

signals:
    void aboutRequested();

protected:
    // The window stays while the site is written by a run it started.
    void closeEvent(QCloseEvent* event) override;

private:
    CQbClientFormView* m_view;
};
