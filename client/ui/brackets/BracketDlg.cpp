/*
 * Shows a playoff bracket and lets the user edit, save and print it. m_drawing is the working
 * copy: clicks and panel callbacks change it first, then PaintCells copies its texts and colours
 * to the grid, whose texts are never read back. OpenStored or OpenNew fills m_bracket and
 * m_drawing and then runs Start, which creates the game panel that the other handlers rely on.
 * m_selection names the game the panel edits, m_bChanged decides whether Cancel asks, and
 * m_bClosing keeps it from asking twice.
 */
#include "client/ui/brackets/BracketDlg.h"

#include <algorithm>

#include <QtCore/QDate>
#include <QtGui/QFontMetrics>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "client/core/reports/BracketReport.h"
#include "client/core/brackets/BracketSave.h"
#include "desktop/core/ChoiceLists.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "client/ui/shell/QbClientFormView.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_BracketDlg.h"

namespace {

// The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. kBracketNoFill is
// tested first because it marks the lack of a fill and must not be split into channels.
QColor ToQColor(BracketColor color) {
    if (color == kBracketNoFill) return QColor(Qt::white);
    return QColor(int((color >> 16) & 0xFF), int((color >> 8) & 0xFF), int(color & 0xFF));
}

}  // namespace

CBracketDlg::CBracketDlg(QWidget* pParent) : QDialog(pParent), m_ui(std::make_unique<Ui::CBracketDlg>()) {
    m_ui->setupUi(this);
    // A window of its own beside the main window, with the usual boxes.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The window deletes itself once closed, so it must be created with new and not be used after
    // a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The selected game shows in its frame colour, not as a selected row.
    m_ui->gridBracket->Table()->setSelectionMode(QAbstractItemView::NoSelection);
    connect(m_ui->gridBracket, &CDataGridCtrl::cellClicked, this, &CBracketDlg::OnClickBracketGrid);
    connect(m_ui->buttonSave, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CBracketDlg::reject);
    connect(m_ui->buttonPrint, &QPushButton::clicked, this, &CBracketDlg::OnPrint);
}

// Reports are stopped while the grid still exists: the child widgets are deleted only later, by
// the QWidget base destructor.
CBracketDlg::~CBracketDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CBracketDlg::Grid() const { return m_ui->gridBracket; }
QLineEdit* CBracketDlg::NameEdit() const { return m_ui->editName; }
QLineEdit* CBracketDlg::AbbreviationEdit() const { return m_ui->editAbbreviation; }

// ---- opening

bool CBracketDlg::OpenStored(long lBracketID, bool bExisting) {
    CStoredBracket stored;
    // Reads into a local first, so a failed open leaves the window's bracket and drawing as they
    // were.
    if (!CBracketOpen().Open(lBracketID, bExisting, CBracketSeedTemplates(), stored)) return false;
    m_bracket = stored.bracket;
    // What Open reports is kept, not the bExisting the caller passed.
    m_bExisting = stored.existing;
    m_drawing = std::move(stored.drawing);
    Start();
    return true;
}

bool CBracketDlg::OpenNew(const CQBBracket& bracket, const std::vector<CString>& seedNames) {
    m_bracket = bracket;
    m_bExisting = false;
    CBracketDrawRequest request;
    request.bracket = bracket;
    request.seedNames = seedNames;
    CString error;
    if (!DrawBracket(request, nullptr, CBracketSeedTemplates(), m_drawing, error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return false;
    }
    Start();
    return true;
}

// Runs once the bracket and the drawing are set. The panel comes first because FillTeams writes
// into its lists, and the grid comes last because it paints the finished drawing.
void CBracketDlg::Start() {
    m_pGameInfo = new CBracketGameInfoDlg(this, this);
    // The Qt::Tool flag makes the panel a window of its own although it is a child here, so it can
    // stand outside this window and is still deleted with it.
    m_pGameInfo->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    m_pGameInfo->Create();
    FillTeams();
    setWindowTitle(ToQ(CString::Sprintf("%s Bracket", m_bracket.GetBracketName().GetString())));
    m_ui->editName->setText(ToQ(m_bracket.GetBracketName()));
    m_ui->editAbbreviation->setText(ToQ(m_bracket.GetBracketAbbreviation()));
    // A stored row keeps its name and abbreviation (they are renamed in the
    // explorer).
    const bool stored = m_bExisting || m_bracket.GetID() > 0;
    m_ui->editName->setEnabled(!stored);
    m_ui->editAbbreviation->setEnabled(!stored);
    // Print prints the bracket as stored.
    m_ui->buttonPrint->setEnabled(m_bracket.GetID() > 0);
    m_selection = CBracketFrame();
    // Cancel asks until a save stores what the window shows.
    m_bChanged = true;
    PaintGrid();
}

// A negative league id loads no teams; a name typed in the panel then matches no entry and goes
// out with id -1. After a failed load the reason is shown and the window still opens.
void CBracketDlg::FillTeams() {
    const long league = m_bracket.GetQBLeagueID();
    if (league < 0) return;
    m_pGameInfo->ClearTeams();
    std::vector<CIdEntry> teams;
    CString error;
    if (!CChoiceLists::LoadTeams(m_bracket.GetQBSportID(), league, teams, error)) AfxMessageBox(error, MB_ICONERROR);
    for (const CIdEntry& team : teams) m_pGameInfo->AddTeam(team.id, team.text);
}

// ---- painting

void CBracketDlg::PaintGrid() {
    // Needed whenever the drawing itself is replaced, since its columns and rows may differ.
    // Columns and rows are added before PaintCells, which addresses cells by row and column. Edits
    // within a game need only PaintCells.
    CDataGridCtrl* grid = m_ui->gridBracket;
    const CBracketGrid& model = m_drawing.grid;
    grid->Reset();
    for (int c = 0; c < model.GetColumnCount(); ++c) {
        const CBracketColumn& column = model.GetColumn(c);
        grid->AddColumn(ToQ(column.caption));
        grid->SetColumnGroupCaption(c, ToQ(column.group));
        grid->SetColumnTextLimit(c, column.textLimit);
        grid->SetColumnWidth(c, column.width);
        grid->SetColumnHidden(c, column.hidden);
        // The cells change only through the game panel.
        grid->SetColumnLocked(c, true);
    }
    for (int r = 0; r < model.GetRowCount(); ++r) grid->AddRow();
    PaintCells();
}

void CBracketDlg::PaintCells() {
    CDataGridCtrl* grid = m_ui->gridBracket;
    const CBracketGrid& model = m_drawing.grid;
    for (int r = 0; r < model.GetRowCount(); ++r)
        for (int c = 0; c < model.GetColumnCount(); ++c) {
            const CBracketCell& cell = model.Cell(r, c);
            grid->SetCellValue(r, c, ToQ(cell.text));
            grid->SetCellBackColor(r, c, ToQColor(cell.back));
            grid->SetCellTextColor(r, c, ToQColor(cell.textColor));
        }
    // A name or an information text is never cut: its column grows to the
    // longest text.
    const QFontMetrics metrics(grid->Table()->font());
    // Each width starts from the drawing's own width, not the grid's present one, so a column
    // shrinks back after a long text is replaced. With a width of 80 and a longest text of 100
    // pixels the column becomes 112; with a longest text of 50 it stays 80.
    for (int c = 0; c < model.GetColumnCount(); ++c) {
        if (model.GetColumn(c).hidden) continue;
        int width = model.GetColumn(c).width;
        for (int r = 0; r < model.GetRowCount(); ++r)
            width = std::max(width, metrics.horizontalAdvance(ToQ(model.GetText(r, c))) + 12);
        if (width != grid->ColumnWidth(c)) grid->SetColumnWidth(c, width);
    }
}

// ---- the selected game

void CBracketDlg::Deselect() {
    // Recolours the drawing only. The grid keeps showing the old frame until the caller runs
    // PaintCells.
    if (m_selection.IsValid()) m_drawing.grid.PaintFrame(m_selection, kBracketGameColor);
    m_selection = CBracketFrame();
}

void CBracketDlg::OnClickBracketGrid(int nRow, int nColumn) {
    Deselect();
    // The cell's fill colour in the drawing tells whether it is an information cell. Any other
    // cell leaves nothing selected, so the panel is hidden.
    if (m_drawing.grid.GetBack(nRow, nColumn) != kBracketInfoColor) {
        m_pGameInfo->hide();
        PaintCells();
        return;
    }
    m_selection = BracketFrameAt(m_drawing, nRow, nColumn);
    m_drawing.grid.PaintFrame(m_selection, kBracketSelectedColor);
    PaintCells();

    // The panel stands at the clicked cell's lower right corner.
    const QRect cell = m_ui->gridBracket->CellRect(nRow, nColumn);
    m_pGameInfo->show();
    // A top-level window is moved in screen coordinates, hence the mapping from the grid's own.
    m_pGameInfo->move(m_ui->gridBracket->mapToGlobal(cell.bottomRight()));

    const CBracketGrid& grid = m_drawing.grid;
    // The game's texts stand three columns right of its work column: with a work column of 4 they
    // are read from column 7, team 1 in the frame's top row, team 2 in its bottom row and the
    // information text in the clicked row.
    const int names = m_selection.WorkColumn() + 3;
    const CString top = grid.GetText(m_selection.TopRow(), names);
    const CString bottom = grid.GetText(m_selection.BottomRow(), names);
    m_pGameInfo->SetTeam1Text(top);
    // A slot that holds a placeholder text instead of a team is locked against editing.
    m_pGameInfo->LockTeam1(IsBracketPlaceHolder(top, false));
    m_pGameInfo->SetTeam2Text(bottom);
    m_pGameInfo->LockTeam2(IsBracketPlaceHolder(bottom, true));

    CString date, time, area;
    // Today's date and the default time are only shown in the panel. They reach the drawing when
    // the user changes the date, time or area, because the panel sends nothing while it is being
    // loaded.
    if (grid.GetText(nRow, names).IsEmpty()) {
        date = ToC(QDate::currentDate().toString("MM/dd/yyyy"));
        time = CBracketGameInfoDlg::kDefaultTime;
    } else {
        SplitBracketInfoText(grid.GetText(nRow, names), date, time, area);
    }
    m_pGameInfo->SetDate(date);
    m_pGameInfo->SetTime(time);
    m_pGameInfo->SelectArea(area);
}

// Runs for every character typed in the panel as well as for a chosen entry, so the grid follows
// the typing. The repaint does not touch the panel, so no callback loop arises.
void CBracketDlg::SetTopTeam(const CString& strName, long lTeamID) {
    SetBracketTeam(m_drawing.grid, m_selection, true, strName, lTeamID);
    m_bChanged = true;
    PaintCells();
}

void CBracketDlg::SetBottomTeam(const CString& strName, long lTeamID) {
    SetBracketTeam(m_drawing.grid, m_selection, false, strName, lTeamID);
    m_bChanged = true;
    PaintCells();
}

// The text replaces the game's whole information, for example "3/7/2003   6:30 PM   Gym 1". A
// later click splits it into its parts again.
void CBracketDlg::SetGameInformation(const CString& strText) {
    SetBracketInformation(m_drawing.grid, m_selection, strText);
    m_bChanged = true;
    PaintCells();
}

// ---- save, print, cancel

bool CBracketDlg::OnSave() {
    // Only a bracket without a row takes its name and abbreviation from the edits.
    if (m_bracket.GetID() == -1) {
        m_bracket.SetBracketName(ToC(m_ui->editName->text()));
        m_bracket.SetBracketAbbreviation(ToC(m_ui->editAbbreviation->text()));
    }
    m_pGameInfo->hide();
    // The drawing is saved without the selection's frame colour.
    Deselect();
    CBracketSave save;
    const BracketSaveResult result = save.Save(m_bracket, m_drawing);
    // Comes before the failure test, so the grid loses the selection frame whether or not the save
    // worked.
    PaintCells();
    // m_bChanged is left alone, so unsaved edits still bring up Cancel's question.
    if (result == BracketSaveResult::Failed) return false;
    TellBracketsChanged();
    setWindowTitle(ToQ(CString::Sprintf("%s Bracket", m_bracket.GetBracketName().GetString())));
    // What the window shows is stored now.
    m_bChanged = false;
    if (save.WasOvertaken()) {
        // A game scored meanwhile kept its teams: the window shows the
        // bracket as stored, stays open and says so; should the bracket not
        // read again, it still shows the team that was not stored.
        CStoredBracket stored;
        const bool shown = CBracketOpen().Open(m_bracket.GetID(), true, CBracketSeedTemplates(), stored);
        if (shown) {
            m_bracket = stored.bracket;
            m_drawing = std::move(stored.drawing);
            PaintGrid();
        }
        // After a failed reread the window differs from the stored bracket, so Cancel must ask
        // again.
        m_bChanged = !shown;
        MessageBox(nullptr, BracketOvertakenText(save.GetOvertakenGames(), shown), "Error", MB_OK | MB_ICONEXCLAMATION);
    }
    // In these two cases the window stays open, so it takes the state Start gives a stored
    // bracket: Print on, name and abbreviation fixed.
    if (result == BracketSaveResult::Reschedule || save.WasOvertaken()) {
        m_bExisting = true;
        m_ui->buttonPrint->setEnabled(true);
        m_ui->editName->setEnabled(false);
        m_ui->editAbbreviation->setEnabled(false);
        if (result != BracketSaveResult::Reschedule) return true;
        // The frame is looked up by game id in the present drawing, which the reread above may
        // have replaced. If the game is not found nothing is selected, and the save still counts
        // as done.
        const CBracketFrame game = BracketFrameOfGame(m_drawing, save.GetRescheduleGameID());
        // Acts as a click on the game's information cell, which selects it and opens the panel
        // there.
        if (game.IsValid()) OnClickBracketGrid(game.infoRow, game.WorkColumn() + 3);
        return true;
    }
    // Set before accept, so that a close event on the way out passes MayClose without a question.
    m_bClosing = true;
    accept();
    return true;
}

void CBracketDlg::TellBracketsChanged() {
    // The call is queued: the view refreshes from the event loop and not in the middle of OnSave.
    // Without a main view nothing is sent.
    if (CQbClientFormView* view = GetClientFormView())
        QMetaObject::invokeMethod(view, &CQbClientFormView::OnBracketsChanged, Qt::QueuedConnection);
}

void CBracketDlg::OnPrint() {
    // The bracket as stored, on the pages of the bracket workbook.
    if (m_bracket.GetID() <= 0) return;
    CReportRun run("Bracket");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CBracketReport report;
    report.PrintBracket(run, m_bracket.GetID());
    run.Quit();
    // Override cursors stack, so the one set above is taken back here, before the message box,
    // which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    const bool failed = run.Failures().GetSize() > 0;
    AfxMessageBox(run.Outcome(CBracketReport::kFinishedText).Trim(), MB_OK | (failed ? MB_ICONERROR : MB_ICONINFORMATION));
}

bool CBracketDlg::MayClose() {
    // The panel stays on top of other windows, so it is hidden before the question appears. It
    // remains hidden if the user answers No.
    m_pGameInfo->hide();
    if (!m_bClosing && m_bChanged &&
        MessageBox(nullptr, "Are you sure you want to cancel without saving?", "Caution", MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
        return false;
    m_bClosing = true;
    return true;
}

// Reached by the Cancel button and, through QDialog, by Escape.
void CBracketDlg::reject() {
    if (MayClose()) QDialog::reject();
}

void CBracketDlg::closeEvent(QCloseEvent* event) {
    // Closing the window by its frame is a Cancel.
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

void CBracketDlg::changeEvent(QEvent* event) {
    // The state can change before Start has created the panel, hence the null test.
    if (event->type() == QEvent::WindowStateChange && m_pGameInfo) {
        if (isMinimized())
            m_pGameInfo->hide();
        else
            m_pGameInfo->show();
    }
    QDialog::changeEvent(event);
}
