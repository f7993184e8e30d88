/*
 * Builds the menus, the status bar and the central form view, and holds up closing until the
 * publish runs have ended.
 */
#include "client/ui/shell/MainFrame.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

#include "client/ui/shell/PublishRun.h"
#include "client/ui/shell/QbClientFormView.h"

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The view owns the runs, so it is the one searched. This blocks until they end, and only then
    // does the base class accept the close.
    VkWaitForPublishRunsAtClose(m_view, this);
    QMainWindow::closeEvent(event);
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    // The document is always a new one, titled "Vellkamp".
    setWindowTitle("Vellkamp - QbClient");
    m_view = new CQbClientFormView(this);
    setCentralWidget(m_view);

    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("E&xit", QKeySequence::Quit, this, &QWidget::close);
    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("&About QbClient...", this, &CMainFrame::aboutRequested);

    QStatusBar* status = statusBar();
    const QString idle = "For Help, press F1";
    status->showMessage(idle);
    connect(m_view, &CQbClientFormView::statusMessage, this, [status, idle](const QString& text) {
        // An empty text from the view brings the idle hint back.
        if (text.isEmpty()) status->showMessage(idle);
        else status->showMessage(text);
    });
    resize(1200, 800);
}
