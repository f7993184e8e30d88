// The daily schedule pane: the user marks one day or a run of days on the
// calendar and presses Create. The pane asks the web-site generator for the
// current sport's daily schedule page of those days (the request and the
// answer travel through the Daily section of vkqbclnt.ini), waits for the
// answer without holding the window, and has the form view show the page;
// with "Print" checked it then prints the unplayed games of those days.
#pragma once

#include "desktop/ui/ReportPane.h"

#include "platform/OleDateTime.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <memory>

namespace Ui {
class CPrintScheduleDlg;
}
class CRangeCalendarCtrl;
class QCheckBox;
class QPushButton;

class CPrintScheduleDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintScheduleDlg(QWidget* parent = nullptr);
    ~CPrintScheduleDlg() override;

    // How often the answer is looked for, and how long it is waited for
    // (tests shorten it).
    static int s_nPollMs;
    static int s_nWaitMs;

    CRangeCalendarCtrl* Calendar() const;
    QCheckBox* PrintBox() const;
    QPushButton* CreateButton() const;
    // A request is out and its answer not yet read (nor given up).
    bool IsWaiting() const { return m_poll.isActive(); }

public slots:
    // Create.
    void OnOK();

private slots:
    void OnPoll();

private:
    void EndWait(bool bAnswered);
    void PrintReport();

    std::unique_ptr<Ui::CPrintScheduleDlg> m_ui;
    QTimer m_poll;
    QElapsedTimer m_waited;
    COleDateTime m_firstDay, m_lastDay;
    bool m_bPrint = false;
};
