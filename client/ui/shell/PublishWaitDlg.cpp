/*
 * Polls the callbacks it was given every 100 ms, showing the last line until no run goes on and
 * then closing with accept.
 */
#include "client/ui/shell/PublishWaitDlg.h"
#include "ui_PublishWaitDlg.h"

#include <QtCore/QTimer>

CPublishWaitDlg::CPublishWaitDlg(std::function<bool()> going, std::function<QString()> lastLine,
                                 std::function<void()> stop, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CPublishWaitDlg>()),
      m_going(std::move(going)),
      m_lastLine(std::move(lastLine)) {
    m_ui->setupUi(this);
    setModal(true);
    connect(m_ui->buttonStop, &QPushButton::clicked, this, [this, stop] {
        m_ui->buttonStop->setEnabled(false);
        stop();
    });
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CPublishWaitDlg::Refresh);
    timer->start(100);
    // Shows the line before the first tick. If no run is left by now, this accept comes before
    // exec and the next tick closes the window.
    Refresh();
}

CPublishWaitDlg::~CPublishWaitDlg() = default;

void CPublishWaitDlg::reject() {
    if (!m_going()) QDialog::reject();
}

void CPublishWaitDlg::Refresh() {
    if (!m_going()) {
        accept();
        return;
    }
    m_ui->labelLastLine->setText(m_lastLine());
}
