/*
 * Builds the frame around the main view: the toolbar, the menus and the status bar are made in the
 * constructor, and the view is put in the middle later. About leaves the window as a signal and
 * Member Number Formatting goes to the launchers, so the one dialog the frame opens itself is the
 * page set-up. The toolbar and the status bar are shown and hidden by check marks in the View
 * menu.
 */
#include "server/ui/shell/MainFrame.h"

#include <QtGui/QAction>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

#include "server/ui/shell/ServerLaunchers.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    // The document is always a new one, titled "Vellkamp".
    setWindowTitle("Vellkamp - QbServer");
    setObjectName("CMainFrame");

    // No help system is installed: its commands stay in place, disabled.
    const QString noHelp = "No help is installed with this program.";
    // The capture of noHelp by reference holds because the lambda is called within this
    // constructor and not kept.
    auto helpAction = [this, &noHelp](const QString& text) {
        QAction* action = new QAction(text, this);
        action->setEnabled(false);
        action->setToolTip(noHelp);
        return action;
    };

    m_toolBar = addToolBar("Standard");
    m_toolBar->setObjectName("toolBar");
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    QAction* about = new QAction(style()->standardIcon(QStyle::SP_MessageBoxInformation), "&About QbServer...", this);
    about->setObjectName("actionAbout");
    about->setToolTip("About QbServer");
    connect(about, &QAction::triggered, this, &CMainFrame::aboutRequested);
    QAction* contextHelp = helpAction("Context Help");
    contextHelp->setObjectName("actionContextHelp");
    contextHelp->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    contextHelp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    m_toolBar->addAction(about);
    m_toolBar->addAction(contextHelp);

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("menuFile");
    file->addAction("P&rint Setup...", this, &CMainFrame::OnFilePrintSetup);
    file->addSeparator();
    file->addAction("E&xit", QKeySequence::Quit, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("menuView");
    // Qt's own toggle action follows the toolbar's visibility, so the check mark stays right
    // however the bar was hidden.
    QAction* toolBarShown = m_toolBar->toggleViewAction();
    toolBarShown->setText("&Toolbar");
    view->addAction(toolBarShown);
    QAction* statusShown = view->addAction("&Status Bar");
    statusShown->setCheckable(true);
    statusShown->setChecked(true);
    connect(statusShown, &QAction::toggled, statusBar(), &QWidget::setVisible);
    QMenu* options = view->addMenu("&Options");
    options->setObjectName("menuOptions");
    options->addAction("Member Number Formatting", this, &CMainFrame::OnMemberNumberFormatting);

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("menuHelp");
    QAction* topics = helpAction("&Help Topics");
    topics->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(topics);
    help->addSeparator();
    // The same action as on the toolbar, so one connection serves both places.
    help->addAction(about);

    statusBar()->showMessage("Ready");
    resize(1200, 800);
}

// Defined here, where QPrinter is a complete type: the header merely declares it, and the
// unique_ptr needs the full type to delete it.
CMainFrame::~CMainFrame() = default;

void CMainFrame::SetView(QWidget* view) { setCentralWidget(view); }

void CMainFrame::OnMemberNumberFormatting() {
    // Without launchers the command does nothing.
    if (m_launchers) m_launchers->MemberNumberFormatting();
}

void CMainFrame::OnFilePrintSetup() {
    // The page set-up of the printer the reports use for this run.
    if (!m_printer) m_printer = std::make_unique<QPrinter>();
    // The dialog works on the kept printer, so a second opening starts from what was accepted in
    // the first.
    QPageSetupDialog setup(m_printer.get(), this);
    setup.exec();
}
