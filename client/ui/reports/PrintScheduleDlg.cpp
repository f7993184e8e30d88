/*
 * Requests a daily schedule page from a separate generator and waits for it with a timer, so the
 * event loop keeps running. OnOK writes the request, starts the generator and then m_poll; OnPoll
 * looks for the answer until it comes or the time is up, and EndWait closes the wait and prints if
 * asked. The days and the print option are stored when Create is pressed, so later changes on the
 * pane do not alter the printout.
 */
#include "client/ui/reports/PrintScheduleDlg.h"

#include "ui_PrintScheduleDlg.h"

#include "client/core/shell/ClientCommands.h"
#include "client/core/shell/ClientState.h"
#include "client/core/reports/DailyScheduleReport.h"
#include "util/DailySection.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUWaitCursor.h"

// Both are in milliseconds. The interval is read when a wait starts, the limit at each poll.
int CPrintScheduleDlg::s_nPollMs = 100;
int CPrintScheduleDlg::s_nWaitMs = 30000;

namespace {


} // namespace

CPrintScheduleDlg::CPrintScheduleDlg(QWidget* parent) : CReportPane(parent), m_ui(new Ui::CPrintScheduleDlg) {
    m_ui->setupUi(this);
    m_ui->calendar->SetMaxSelectionCount(356);
    // The generator reads the days with two-digit years.
    m_ui->calendar->setDateRange(QDate(CDailySection::kFirstYear, 1, 1), QDate(CDailySection::kLastYear, 12, 31));
    m_poll.setInterval(s_nPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CPrintScheduleDlg::OnPoll);
    connect(m_ui->buttonCreate, &QPushButton::clicked, this, &CPrintScheduleDlg::OnOK);
}

CPrintScheduleDlg::~CPrintScheduleDlg() = default;

CRangeCalendarCtrl* CPrintScheduleDlg::Calendar() const { return m_ui->calendar; }
QCheckBox* CPrintScheduleDlg::PrintBox() const { return m_ui->checkPrint; }
QPushButton* CPrintScheduleDlg::CreateButton() const { return m_ui->buttonCreate; }

void CPrintScheduleDlg::OnOK() {
    // A second call during a wait would overwrite the stored days and print option of the first.
    if (IsWaiting()) return;
    m_bPrint = m_ui->checkPrint->isChecked();
    m_firstDay = vku::DayOf(m_ui->calendar->RangeFirst());
    m_lastDay = vku::DayOf(m_ui->calendar->RangeLast());

    // The request replaces the last answer, so an old "Yes" ends no wait.
    const CDailySection daily;
    if (!daily.WriteRequest(g_lSportID, m_firstDay, m_lastDay)) {
        AfxMessageBox("The request for the daily schedule page could not be written to " + daily.GetPath() + ".",
                      MB_OK | MB_ICONERROR);
        return;
    }
    CStringArray args;
    args.Add(CClientCommands::kGeneratorArgument);
    args.Add("Daily");
    // An empty string means the generator was started.
    const CString failure = CClientCommands::StartGenerator(args);
    if (!failure.IsEmpty()) {
        AfxMessageBox(failure, MB_OK | MB_ICONERROR);
        return;
    }
    // The button goes off only after both steps succeeded, so the early returns above have nothing
    // to undo; EndWait turns it on again.
    m_ui->buttonCreate->setEnabled(false);
    m_waited.start();
    m_poll.start(s_nPollMs);
}

// The answer is looked for before the time, so one that is there at the last poll still counts,
// even at 30000 ms or later.
void CPrintScheduleDlg::OnPoll() {
    // Any answer but the pending mark ends the wait.
    if (CDailySection().GetFinished() != CDailySection::kDefault)
        EndWait(true);
    else if (m_waited.elapsed() >= s_nWaitMs)
        EndWait(false);
}

// The timer stops first because the message box runs its own event loop, in which further polls
// would end the wait again.
void CPrintScheduleDlg::EndWait(bool bAnswered) {
    m_poll.stop();
    m_ui->buttonCreate->setEnabled(true);
    // The seconds in the message are rounded up: 30000 ms gives 30, and 250 ms gives 1 instead of
    // 0.
    if (bAnswered)
        emit previewWritten();
    else
        AfxMessageBox(CString::Sprintf("The web-site generator did not write the daily schedule page within %d "
                                       "seconds: the page shown is not up to date.",
                                       (s_nWaitMs + 999) / 1000),
                      MB_OK | MB_ICONWARNING);
    // The printout reads the database itself, answer or not.
    if (m_bPrint) PrintReport();
}

void CPrintScheduleDlg::PrintReport() {
    CReportRun run("Daily Schedule");
    CDailyScheduleReport report;
    DailyScheduleOutcome outcome;
    {
        WaitCursor wait;
        outcome = report.Run(run, g_lSportID, g_strSportName, m_firstDay, m_lastDay);
    }
    // A failed read has its error text in the report, a failed open in the run.
    switch (outcome) {
    case DailyScheduleOutcome::NoGames: ShowRefusal(m_ui->calendar, "No games for selected date(s).", 3000); break;
    case DailyScheduleOutcome::ReadFailed: AfxMessageBox(report.GetLastError(), MB_OK | MB_ICONERROR); break;
    case DailyScheduleOutcome::OpenFailed: AfxMessageBox(run.GetLastError(), MB_OK | MB_ICONERROR); break;
    case DailyScheduleOutcome::Printed: ReportOutcome(run, CString()); break;
    }
}
