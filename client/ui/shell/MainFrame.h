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

private:
    CQbClientFormView* m_view;
};
