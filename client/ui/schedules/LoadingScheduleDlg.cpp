/*
 * Runs a modal progress bar on a repeating timer and accepts itself when the bar is full. exec
 * resets the bar and starts the timer before the modal loop, which then delivers the ticks to
 * OnStep.
 */
#include "client/ui/schedules/LoadingScheduleDlg.h"

#include <QtWidgets/QProgressBar>

#include "desktop/ui/VkUQtText.h"
#include "ui_LoadingScheduleDlg.h"

int CLoadingScheduleDlg::s_nStepMs = 1000;

CLoadingScheduleDlg::CLoadingScheduleDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CLoadingScheduleDlg>()) {
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    connect(&m_timer, &QTimer::timeout, this, &CLoadingScheduleDlg::OnStep);
}

CLoadingScheduleDlg::~CLoadingScheduleDlg() = default;

QProgressBar* CLoadingScheduleDlg::Progress() const { return m_ui->progress; }

int CLoadingScheduleDlg::exec() {
    setWindowTitle(ToQ(m_strCaption));
    // A negative count is treated as zero.
    const int steps = m_nSteps > 0 ? m_nSteps : 0;
    m_ui->progress->setRange(0, steps);
    m_ui->progress->setValue(0);
    m_nPosition = 0;
    // The first step starts once the dialog shows; no steps close it at once.
    m_timer.setInterval(steps > 0 ? s_nStepMs : 0);
    m_timer.start();
    return QDialog::exec();
}

void CLoadingScheduleDlg::OnStep() {
    // With 3 steps the third tick fills the bar and closes the dialog; with none, the first tick
    // does.
    if (m_nPosition < m_ui->progress->maximum()) m_ui->progress->setValue(++m_nPosition);
    if (m_nPosition < m_ui->progress->maximum()) return;
    m_timer.stop();
    accept();
}
