/*
 * Lets the user pick a game for a date, stores it, starts the page generator and can print the
 * game. FillGames is the centre: the date, the scope buttons, Clear and a vanished game all lead
 * to it, and it refills m_games and the grid together, so a grid row number is also an index into
 * m_games. Selecting a row fills the header and comments, which OnCreate copies with the game id
 * into a choice and stores. After a short delay StartAndPrint works from that copy, not from the
 * fields on screen.
 */
#include "client/ui/reports/GameOfTheDayDlg.h"
#include "ui_GameOfTheDayDlg.h"

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "client/core/shell/ClientCommands.h"
#include "client/core/shell/ClientState.h"
#include "client/core/reports/GameOfTheDayReport.h"
#include "client/ui/shell/PublishRun.h"
#include "client/ui/shell/QbClientFormView.h"
#include "platform/Notice.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/EditDialogSupport.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

namespace {

// The order is shared by the headings in the constructor and the cells appended in FillGames, so a
// new column has to be added in all three places. kColumns is the count, 7.
enum Column { kTime, kSport, kLeague, kHomeRank, kHome, kAwayRank, kAway, kColumns };
constexpr int kTimeWidth = 70;


} // namespace

CGameOfTheDayDlg::CGameOfTheDayDlg(QWidget* parent)
    : CReportPane(parent), m_ui(std::make_unique<Ui::CGameOfTheDayDlg>()) {
    m_ui->setupUi(this);
    struct Heading {
        const char* caption;
        int width;
    };
    const Heading headings[kColumns] = {{"Time", kTimeWidth}, {"Sport", 100}, {"League", 110}, {"Rank", 45},
                                        {"Home", 130},        {"Rank", 45},   {"Away", 130}};
    for (const Heading& h : headings) {
        const int column = m_ui->gridGames->AddColumn(h.caption);
        m_ui->gridGames->SetColumnWidth(column, h.width);
        m_ui->gridGames->SetColumnLocked(column, true);
    }
    // Set before the signals are connected, so building the pane lists no games; the first list
    // comes from FillLists.
    m_ui->dateGames->setDate(QDate::currentDate());
    m_ui->labelAlreadySet->hide();
    m_ui->checkShowPrevious->setChecked(true);
    m_ui->radioPerSport->setChecked(true);

    // A new date lists its own games at once, so the game stored is always
    // one of the date shown.
    connect(m_ui->dateGames, &QDateEdit::dateChanged, this, [this] { FillGames(); });
    // The clicked signal is not sent by setChecked, so restoring the stored scope in FillLists
    // does not list the games a second time.
    connect(m_ui->radioGlobal, &QRadioButton::clicked, this, [this] { FillGames(); });
    connect(m_ui->radioPerSport, &QRadioButton::clicked, this, [this] { FillGames(); });
    connect(m_ui->gridGames, &CDataGridCtrl::selectionChanged, this, &CGameOfTheDayDlg::OnGamesRowChange);
    connect(m_ui->buttonCreate, &QPushButton::clicked, this, [this] { OnCreate(); });
    connect(m_ui->buttonClear, &QPushButton::clicked, this, [this] { OnClear(); });
}

// The destructor body runs while m_ui and the child widgets still exist, so the call can still
// reach the grid.
CGameOfTheDayDlg::~CGameOfTheDayDlg() { CDataGridCtrl::StopReportsWithin(this); }

int CGameOfTheDayDlg::Scope() const {
    return m_ui->radioGlobal->isChecked() ? CGameOfTheDayLogic::kGlobal : CGameOfTheDayLogic::kPerSport;
}

void CGameOfTheDayDlg::FillLists() {
    // The stored scope is applied on the first fill only; later fills keep whichever button the
    // user has chosen since.
    if (!m_bScopeRead) {
        m_bScopeRead = true;
        const bool global = CGameOfTheDayLogic::StoredScope() == CGameOfTheDayLogic::kGlobal;
        (global ? m_ui->radioGlobal : m_ui->radioPerSport)->setChecked(true);
    }
    FillGames();
}

void CGameOfTheDayDlg::ShowAlreadySet(const COleDateTime& date, int nScope, long lSportID) {
    const bool set = CGameOfTheDayLogic::IsAlreadySet(date, nScope, lSportID);
    // The # flag drops leading zeros, so 7 March 2021 reads 3/7/2021 and not 03/07/2021.
    if (set) m_ui->labelAlreadySet->setText(ToQ("Game of the Day already selected for " + date.Format("%#m/%#d/%Y")));
    m_ui->labelAlreadySet->setVisible(set);
}

void CGameOfTheDayDlg::FillGames() {
    WaitCursor wait;
    const COleDateTime date = vku::DayOf(m_ui->dateGames->date());
    const int scope = Scope();
    // The global scope belongs to no sport, so the check is made with -1 in place of the current
    // sport.
    const long sport = scope == CGameOfTheDayLogic::kPerSport ? g_lSportID : -1;
    ShowAlreadySet(date, scope, sport);

    CDataGridCtrl* grid = m_ui->gridGames;
    grid->RemoveAllRows();
    CString error;
    if (!CGameOfTheDayLogic::ListGames(scope, g_lSportID, date, m_games, error)) {
        // A failed read may leave games behind; clearing them sends the code into the empty branch
        // below, so no row can be chosen from a partial list.
        m_games.clear();
        AfxMessageBox(error, MB_OK | MB_ICONERROR);
    }
    if (m_games.empty()) {
        // Only the time column stays, widened from 70 to 140 to hold the message. The message is a
        // real grid row 0 with no game behind it, which is why the row handlers compare the row
        // with m_games.size().
        for (int c = kSport; c < kColumns; ++c) grid->SetColumnHidden(c, true);
        grid->SetColumnWidth(kTime, 140);
        grid->AppendRow({QStringLiteral("No Games Found....")});
        grid->setEnabled(false);
        m_ui->editHeader->clear();
        m_ui->editComments->clear();
        return;
    }
    // Undoes what an earlier empty date did to the width, the hidden columns and the enabled
    // state.
    grid->SetColumnWidth(kTime, kTimeWidth);
    for (int c = kTime; c < kColumns; ++c) grid->SetColumnHidden(c, false);
    // With one sport listed the column would repeat the same name on every row.
    grid->SetColumnHidden(kSport, scope == CGameOfTheDayLogic::kPerSport);
    grid->setEnabled(true);
    for (const CGameOfTheDayGame& g : m_games)
        grid->AppendRow({ToQ(g.time), ToQ(g.sport), ToQ(g.league), ToQ(g.homeRank), ToQ(g.home), ToQ(g.awayRank),
                         ToQ(g.away)});
    grid->SelectRow(0);
    // Called directly so that the header and comments are filled whether or not SelectRow sends
    // selectionChanged; a second pass for the same row just sets the same texts.
    OnGamesRowChange(0);
}

// The row is the one now current (a mouse press makes it current before it
// is highlighted).
void CGameOfTheDayDlg::OnGamesRowChange(int row) {
    // Drops -1 and the message row: with no games, row 0 is already not below size 0.
    if (row < 0 || row >= static_cast<int>(m_games.size())) return;
    // The game stored for the scope shows what was stored with it; another
    // game gets a header and comments proposed.
    CGameOfTheDayChoice stored;
    const int scope = Scope();
    // Both conditions are needed: a choice may be stored for the scope while the current row is a
    // different game. In that case the proposal below leaves the show-previous box as it stands.
    if (CGameOfTheDayLogic::StoredChoice(scope, g_lSportID, stored) && stored.gameID == m_games[row].gameID) {
        m_ui->editHeader->setText(ToQ(stored.header));
        m_ui->editComments->setPlainText(ToQ(stored.comments));
        m_ui->checkShowPrevious->setChecked(stored.showPrevious);
        return;
    }
    m_ui->editHeader->setText(ToQ(CGameOfTheDayLogic::ProposedHeader(vku::DayOf(m_ui->dateGames->date()))));
    m_ui->editComments->setPlainText(ToQ(CGameOfTheDayLogic::ProposedComments(m_games[row])));
}

void CGameOfTheDayDlg::OnClear() {
    // With the signal blocked the list is filled once, by the call below. That call is needed in
    // any case, because dateChanged is not sent when the date is already today.
    const QSignalBlocker block(m_ui->dateGames);
    m_ui->dateGames->setDate(QDate::currentDate());
    m_ui->labelAlreadySet->hide();
    FillGames();
}

void CGameOfTheDayDlg::RefuseAtRow(const CString& strTitle) {
    CDataGridCtrl* grid = m_ui->gridGames;
    const int row = grid->SelectedRow();
    // Without a selected row the balloon is placed from the grid's own corner. A cell whose top
    // left is (0, 40) gives (10, 45) in the grid, then mapped to the screen.
    const QRect cell = row >= 0 ? grid->CellRect(row, kTime) : QRect();
    const QPoint at = grid->mapToGlobal((cell.isEmpty() ? QPoint(0, 0) : cell.topLeft()) + QPoint(10, 5));
    CBalloonTip::LaunchAt(ToQ(strTitle), QString(), at, CBalloonTip::Error, 4000,
                          CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::CloseOnMouseMove |
                              CBalloonTip::NoFadeOut);
}

void CGameOfTheDayDlg::OnCreate() {
    const int row = m_ui->gridGames->SelectedRow();
    if (row < 0) {
        RefuseAtRow("No game selected.");
        return;
    }
    // Catches the message row of an empty list, which has a row number but no entry in m_games.
    if (row >= static_cast<int>(m_games.size())) {
        RefuseAtRow("Selected row is not a valid Game.");
        return;
    }
    // A snapshot of the pane: what the user edits during the delay changes neither the stored
    // choice nor the header and comments printed.
    CGameOfTheDayChoice choice;
    choice.scope = Scope();
    choice.sportID = g_lSportID;
    choice.gameID = m_games[row].gameID;
    choice.header = ToC(m_ui->editHeader->text());
    choice.comments = ToC(m_ui->editComments->toPlainText());
    choice.showPrevious = m_ui->checkShowPrevious->isChecked();

    // Passed to Store and then on to the printed report, which takes it as the previous game; -1
    // stands until Store sets it.
    long previous = -1;
    CString error;
    CGameOfTheDayLogic::StoreResult stored;
    bool fromDatabase = false;
    {
        // The block ends the wait cursor before any of the refusals below is shown.
        WaitCursor wait;
        stored = CGameOfTheDayLogic::Store(choice, previous, error, &fromDatabase);
    }
    if (stored == CGameOfTheDayLogic::StoreResult::GameNotFound) {
        // Another user deleted the game: the list drops it.
        FillGames();
        ShowRefusal(m_ui->dateGames, "Game not found.", 3000);
        return;
    }
    if (stored != CGameOfTheDayLogic::StoreResult::Stored) {
        // Points at the already-selected label when it is showing, otherwise at the date field,
        // which is always a visible place to attach the message.
        QWidget* at = m_ui->labelAlreadySet->isVisible() ? static_cast<QWidget*>(m_ui->labelAlreadySet)
                                                         : static_cast<QWidget*>(m_ui->dateGames);
        // The database's failure stays on screen until the user closes it.
        if (fromDatabase) {
            VkShowSaveRefusal(error, true, at);
            return;
        }
        CBalloonTip::Launch("Validation Errors", ToQ(error), at, CBalloonTip::Error, 3000,
                            CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::NoFadeOut);
        at->setFocus();
        return;
    }
    // The date now has its game, so the label is brought up to date without refilling the list and
    // losing the current row.
    ShowAlreadySet(vku::DayOf(m_ui->dateGames->date()), choice.scope, choice.sportID);
    // The generator starts after a pause, with the window still answering;
    // Create waits for it.
    m_ui->buttonCreate->setEnabled(false);
    // Passing this as the context drops the callback if the pane is destroyed during the delay.
    // The choice and the previous id are captured by value because OnCreate has returned by then.
    // The button comes back on after every outcome, since StartAndPrint reports failures itself
    // and simply returns.
    QTimer::singleShot(m_nStartDelayMs, this, [this, choice, previous] {
        StartAndPrint(choice, previous);
        m_ui->buttonCreate->setEnabled(true);
    });
}

void CGameOfTheDayDlg::StartAndPrint(const CGameOfTheDayChoice& choice, long lPreviousGameID) {
    WaitCursor wait;
    // The run is held as Publish's runs are (by the form view, which waits
    // for them at the end): one that fails, or finds another run writing
    // the page folder, says so when it ends.
    QObject* owner = GetClientFormView();
    // The application object stands in when there is no form view, so the run still has an owner.
    // If the run does not start, previewWritten is not sent and nothing is printed.
    if (!VkStartGeneratorRun(owner ? owner : static_cast<QObject*>(qApp),
                             CGameOfTheDayLogic::GeneratorArguments(choice.scope, g_strTermName, choice.sportID)))
        return;
    // The page is on its way whatever the printing does.
    emit previewWritten();
    // Read here, after the delay, so unlike the header and comments the box counts as it stands
    // now.
    if (!m_ui->checkPrint->isChecked()) return;

    CGameOfTheDayPrint what;
    what.gameID = choice.gameID;
    what.header = choice.header;
    what.comments = choice.comments;
    what.previousGameID = lPreviousGameID;
    what.showPrevious = choice.showPrevious;
    CReportRun run("Game of the Day");
    switch (CGameOfTheDayReport::Print(run, what)) {
    case CGameOfTheDayReport::Result::OpenFailed:
        AfxMessageBox(run.GetLastError(), MB_OK | MB_ICONERROR);
        return;
    case CGameOfTheDayReport::Result::GameNotFound:
        // Lists the games again first, so the balloon appears over a list that has been read
        // afresh.
        FillGames();
        ShowRefusal(m_ui->dateGames, "Game not found.", 3000);
        return;
    // A failed read shares the path of a finished print; ReportOutcome tells the user the result
    // from the run.
    case CGameOfTheDayReport::Result::ReadFailed:
    case CGameOfTheDayReport::Result::Printed:
        ReportOutcome(run, "");
        return;
    }
}
