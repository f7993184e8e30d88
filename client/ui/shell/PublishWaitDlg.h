// The window that shows, as the main window closes, while a run of the
// generator it started goes on: "Waiting for the site to be written…", the
// last line the run printed, and Stop, which ends the run. It closes itself
// when no run goes on any more.
#pragma once

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

namespace Ui {
class CPublishWaitDlg;
}

class CPublishWaitDlg : public QDialog {
    Q_OBJECT
public:
    // going: whether a run still goes on; lastLine: what it printed last;
    // stop: ends the runs.
    CPublishWaitDlg(std::function<bool()> going, std::function<QString()> lastLine, std::function<void()> stop,
                    QWidget* parent = nullptr);
    ~CPublishWaitDlg() override;

protected:
    // Escape and the title bar's close leave the window waiting: Stop ends
    // the run.
    void reject() override;

private:
    std::unique_ptr<Ui::CPublishWaitDlg> m_ui;
    std::function<bool()> m_going;
    std::function<QString()> m_lastLine;

    void Refresh();
};
