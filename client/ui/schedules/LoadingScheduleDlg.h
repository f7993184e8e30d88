// A short pause with feedback before a schedule opens: a caption and a
// progress bar that advances one step at a time, after which the dialog
// closes itself. It waits on timers, so the window keeps painting; the user
// cannot close it early.
#pragma once

#include <QtCore/QTimer>
#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"

namespace Ui {
class CLoadingScheduleDlg;
}
class QProgressBar;

class CLoadingScheduleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLoadingScheduleDlg(QWidget* parent = nullptr);
    ~CLoadingScheduleDlg() override;

    // Set by the opener before the dialog shows.
    short m_nSteps = 0;
    CString m_strCaption;

    // The time of one step (tests set 0).
    static int s_nStepMs;

    // Shows the caption and an empty bar, counts the steps and returns
    // Accepted after the last one (at once for no steps).
    int exec() override;

    QProgressBar* Progress() const;

public slots:
    // The counting cannot be interrupted: Escape and the close box do
    // nothing.
    void reject() override {}

private slots:
    void OnStep();

private:
    std::unique_ptr<Ui::CLoadingScheduleDlg> m_ui;
    QTimer m_timer;
    int m_nPosition = 0;
};
