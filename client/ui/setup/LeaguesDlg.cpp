/*
 * Shows the leagues of the current sport in a two-level grid and turns each button press into a
 * call on a short-lived CLeaguesLogic. The grid is the only copy of the list that the dialog
 * keeps: the row keys carry the ids, and LeagueAt turns a row back into a league with its
 * sub-leagues. A handler finds the selected row, asks or confirms, then calls the logic. A
 * successful add or rename patches the grid in place, while a delete, a reset or a refused rename
 * reads everything again through Refill.
 */
#include "client/ui/setup/LeaguesDlg.h"

#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "desktop/ui/InputDlg.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_LeaguesDlg.h"

namespace {

enum { kNameColumn = 0 };
constexpr int kNameLimit = 80;
// The grid's background: red 255, green 225, blue 128.
const QColor kBackground(255, 225, 128);

// Works on both levels, since AppendLeague and OnAddSub give leagues and sub-leagues their ids as
// row keys alike.
long IDOf(const CDataGridCtrl* grid, int row) { return long(grid->RowKey(row)); }

}  // namespace

CLeaguesDlg::CLeaguesDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CLeaguesDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonAddLeague, &QPushButton::clicked, this, &CLeaguesDlg::OnAddLeague);
    connect(m_ui->buttonAddSub, &QPushButton::clicked, this, &CLeaguesDlg::OnAddSub);
    connect(m_ui->buttonDeleteLeague, &QPushButton::clicked, this, &CLeaguesDlg::OnDeleteLeague);
    connect(m_ui->buttonDeleteSub, &QPushButton::clicked, this, &CLeaguesDlg::OnDeleteSub);
    connect(m_ui->buttonResetSubs, &QPushButton::clicked, this, &CLeaguesDlg::OnResetSubs);
    connect(m_ui->buttonReset, &QPushButton::clicked, this, &CLeaguesDlg::OnReset);
    connect(m_ui->buttonEditLeague, &QPushButton::clicked, this, &CLeaguesDlg::OnEditLeague);
    connect(m_ui->buttonEditSub, &QPushButton::clicked, this, &CLeaguesDlg::OnEditSub);
    connect(m_ui->buttonClose, &QPushButton::clicked, this, &CLeaguesDlg::reject);

    CDataGridCtrl* grid = m_ui->grid;
    grid->SetBackgroundColor(kBackground);
    grid->AddColumn("League");
    grid->SetColumnWidth(kNameColumn, 260);
    grid->SetColumnTextLimit(kNameColumn, kNameLimit);
    // Names change through the buttons only.
    grid->SetColumnLocked(kNameColumn, true);
}

// Must run while m_ui is still there: the members go after this body and the child widgets later
// still, and a selection reported in between would reach the handler in MakeSubLevel, which uses
// m_ui.
CLeaguesDlg::~CLeaguesDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CLeaguesDlg::Grid() const { return m_ui->grid; }

QPushButton* CLeaguesDlg::Button(const char* name) const { return findChild<QPushButton*>(name); }

// Opening the dialog with show() or open() passes this by, so the grid would stay empty unless
// OnInitDialog is called separately.
int CLeaguesDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

// The buttons are set once from rights and mode and do not follow the selection. A button can
// therefore be pressed with no league chosen, which is why the handlers that need a row test for
// it themselves.
void CLeaguesDlg::OnInitDialog() {
    const CLeaguesButtons b = CLeaguesLogic::Buttons(g_CurrentRights, m_nMode);
    m_ui->buttonAddLeague->setEnabled(b.addLeague);
    m_ui->buttonAddSub->setEnabled(b.addSub);
    m_ui->buttonEditLeague->setEnabled(b.editLeague);
    m_ui->buttonEditSub->setEnabled(b.editSub);
    m_ui->buttonDeleteLeague->setEnabled(b.deleteLeague);
    m_ui->buttonDeleteSub->setEnabled(b.deleteSub);
    m_ui->buttonResetSubs->setEnabled(b.resetSubs);
    m_ui->buttonReset->setEnabled(b.reset);
    m_ui->buttonEditLeague->setVisible(b.editShown);
    m_ui->buttonEditSub->setVisible(b.editShown);
    m_ui->buttonClose->setText(ToQ(b.closeText));
    Refill(-1);
}

// ---- the grid

CDataGridCtrl* CLeaguesDlg::MakeSubLevel(int row) {
    CDataGridCtrl* subs = m_ui->grid->CreateChildLevel(row);
    // OnAddSub comes here for a row that already has its level from AppendLeague. The column count
    // tells a new level from one already set up; without the test a second column and second
    // connections would be added.
    if (subs->ColumnCount() == 0) {
        subs->AddColumn("Sub Leagues");
        // 3350 in the units of the original grid.
        subs->SetColumnWidth(kNameColumn, 223);
        subs->SetColumnTextLimit(kNameColumn, kNameLimit);
        subs->SetColumnLocked(kNameColumn, true);
        // A sub-league chosen makes its league the selected one: the row
        // that becomes current, or the current row clicked again after
        // another league was chosen.
        auto choose = [this, subs](int subRow) {
            // A negative row names no sub-league, and the chosen league then stays as it is.
            if (subRow < 0) return;
            // The league is looked up by its child grid at each signal, so the handler does not
            // depend on the number the row had when the level was made. A league already selected
            // is not selected again.
            for (int r = 0; r < m_ui->grid->RowCount(); ++r)
                if (m_ui->grid->ChildLevel(r) == subs && m_ui->grid->SelectedRow() != r) m_ui->grid->SelectRow(r);
        };
        connect(subs, &CDataGridCtrl::selectionChanged, this, choose);
        connect(subs, &CDataGridCtrl::cellClicked, this, [choose](int subRow, int) { choose(subRow); });
    }
    return subs;
}

void CLeaguesDlg::AppendLeague(const CLeagueItem& league, const std::vector<CLeagueItem>& subs) {
    const int row = m_ui->grid->AppendRow({ToQ(league.name)}, league.id);
    // The level is made even when subs is empty, as for a league just added.
    CDataGridCtrl* level = MakeSubLevel(row);
    for (const CLeagueItem& sub : subs) level->AppendRow({ToQ(sub.name)}, sub.id);
}

// The grid is rebuilt from whatever Load delivered, also after a failure, and the error is shown
// last. The error text is local, so a caller's own message survives this call; if both the
// caller's action and the reading fail, the user sees the reading error first.
void CLeaguesDlg::Refill(long lSelectID) {
    std::vector<CLeagueTreeItem> leagues;
    CString error;
    const bool ok = CLeaguesLogic(g_lSportID, m_nMode).Load(leagues, error);
    CDataGridCtrl* grid = m_ui->grid;
    grid->RemoveAllRows();
    for (const CLeagueTreeItem& league : leagues) AppendLeague(league, league.subs);
    grid->SelectRowOfKey(lSelectID);
    if (!ok) ShowError(error);
}

// Taken from the grid, not the database: a league that another user added since the last Refill is
// missing here.
std::vector<CLeagueTreeItem> CLeaguesDlg::Listed() const {
    std::vector<CLeagueTreeItem> leagues;
    for (int r = 0; r < m_ui->grid->RowCount(); ++r) leagues.push_back(LeagueAt(r));
    return leagues;
}

// Returns copies of ids and names, which stay usable after Refill has removed the rows. The
// sub-leagues keep the order of their rows, and OnDeleteSub relies on that when it uses a row
// number as an index.
CLeagueTreeItem CLeaguesDlg::LeagueAt(int row) const {
    CLeagueTreeItem league;
    league.id = IDOf(m_ui->grid, row);
    league.name = ToC(m_ui->grid->CellText(row, kNameColumn));
    if (const CDataGridCtrl* subs = m_ui->grid->ChildLevel(row))
        for (int s = 0; s < subs->RowCount(); ++s)
            league.subs.push_back({IDOf(subs, s), ToC(subs->CellText(s, kNameColumn))});
    return league;
}

// Checks both ends, so a result of 0 or more can be used as a row at once. With 3 rows, a selected
// row of 3 gives -1.
int CLeaguesDlg::SelectedLeague() const {
    const int row = m_ui->grid->SelectedRow();
    return row >= 0 && row < m_ui->grid->RowCount() ? row : -1;
}

// Accepts the -1 of SelectedLeague and passes it on, so callers need to test only the sub-league's
// row.
int CLeaguesDlg::SelectedSub(int league) const {
    const CDataGridCtrl* subs = league >= 0 ? m_ui->grid->ChildLevel(league) : nullptr;
    if (!subs) return -1;
    const int row = subs->SelectedRow();
    return row >= 0 && row < subs->RowCount() ? row : -1;
}

// strValue goes in as the text to start with and comes back as the text entered; on Cancel it is
// left untouched.
bool CLeaguesDlg::Ask(const CString& strPrompt, CString& strValue, bool* pAsOpened) {
    CInputDlg input(this);
    input.m_strPrompt = strPrompt;
    input.m_strValue = strValue;
    if (input.exec() != QDialog::Accepted) return false;
    strValue = input.m_strValue;
    if (pAsOpened) *pAsOpened = input.AcceptedAsOpened();
    return true;
}

void CLeaguesDlg::ShowError(const CString& strError) { AfxMessageBox(strError, MB_OK); }

// ---- the buttons

void CLeaguesDlg::OnAddLeague() {
    CString name;
    if (!Ask("New League Name -", name)) return;
    CString error;
    const long lID = CLeaguesLogic(g_lSportID, m_nMode).AddLeague(name, Listed(), error);
    // An id of 0 or less means that nothing was added. The id is needed at once, as it becomes the
    // key of the new row.
    if (lID <= 0) {
        ShowError(error);
        return;
    }
    AppendLeague({lID, name}, {});
}

void CLeaguesDlg::OnAddSub() {
    const int row = SelectedLeague();
    if (row < 0) return;
    // Copied before the input box opens, so the prompt and the insert use the same league.
    const CLeagueTreeItem league = LeagueAt(row);
    CString name;
    if (!Ask(CString::Sprintf("New Sub-League for %s", league.name), name)) return;
    CString error;
    const long lID = CLeaguesLogic(g_lSportID, m_nMode).AddSub(league, name, error);
    if (lID <= 0) {
        ShowError(error);
        return;
    }
    CDataGridCtrl* subs = MakeSubLevel(row);
    subs->AppendRow({ToQ(name)}, lID);
    // The new row went into the child grid, so the parent grid is told to repaint as well.
    m_ui->grid->update();
}

void CLeaguesDlg::OnDeleteLeague() {
    const int row = SelectedLeague();
    if (row < 0) return;
    const CLeagueTreeItem league = LeagueAt(row);
    const CLeaguesLogic logic(g_lSportID, m_nMode);
    if (!logic.Confirm(CLeaguesLogic::DeleteLeagueQuestion(league.name))) return;
    CString error;
    const bool ok = logic.Delete(league.id, error);
    // Done after a failure too, so that the message appears over the list as now stored.
    Refill(-1);
    if (!ok) ShowError(error);
}

void CLeaguesDlg::OnDeleteSub() {
    const int row = SelectedLeague();
    const int subRow = SelectedSub(row);
    if (subRow < 0) return;
    const CLeagueTreeItem league = LeagueAt(row);
    // The index is in range: SelectedSub checked it against the child grid's rows, and LeagueAt
    // copied those rows one for one. With 3 sub-leagues, row 2 is subs[2]. The reference points
    // into the local copy, so Refill does not disturb it.
    const CLeagueItem& sub = league.subs[size_t(subRow)];
    const CLeaguesLogic logic(g_lSportID, m_nMode);
    if (!logic.Confirm(CLeaguesLogic::DeleteSubQuestion(sub.name))) return;
    CString error;
    const bool ok = logic.Delete(sub.id, error);
    // Passes the parent's id so that its league stays selected after the rebuild.
    Refill(league.id);
    if (!ok) ShowError(error);
}

void CLeaguesDlg::OnReset() {
    const CLeaguesLogic logic(g_lSportID, m_nMode);
    if (!logic.Confirm(CLeaguesLogic::ResetQuestion())) return;
    CString error;
    const bool ok = logic.Reset(error);
    Refill(-1);
    if (!ok) ShowError(error);
}

void CLeaguesDlg::OnResetSubs() {
    const int row = SelectedLeague();
    if (row < 0) return;
    const CLeagueTreeItem league = LeagueAt(row);
    const CLeaguesLogic logic(g_lSportID, m_nMode);
    if (!logic.Confirm(CLeaguesLogic::ResetSubsQuestion())) return;
    CString error;
    const bool ok = logic.ResetSubs(league.id, error);
    Refill(league.id);
    if (!ok) ShowError(error);
}

void CLeaguesDlg::OnEditLeague() {
    const int row = SelectedLeague();
    if (row < 0) return;
    const CLeagueTreeItem league = LeagueAt(row);
    CString name = league.name;
    // OK on the name as it showed leaves the stored name as it is.
    bool asShown = false;
    if (!Ask("Edit League Name -", name, &asShown) || asShown) return;
    CString error;
    // Only the copy in name was edited, so league.name still holds the text the user saw, and it
    // goes along for comparison with the stored name.
    if (!CLeaguesLogic(g_lSportID, m_nMode).Rename(league.id, name, error, &league.name)) {
        // The names as stored: another user's rename or delete shows, and
        // the next rename goes over it.
        Refill(league.id);
        ShowError(error);
        return;
    }
    // Rewriting the one cell keeps the row's key, its sub-leagues and the selection, which a
    // Refill would have to restore.
    m_ui->grid->SetCellValue(row, kNameColumn, ToQ(name));
}

void CLeaguesDlg::OnEditSub() {
    const int row = SelectedLeague();
    const int subRow = SelectedSub(row);
    if (subRow < 0) return;
    // Cannot be null here, because SelectedSub returns -1 for a league without a child level.
    CDataGridCtrl* subs = m_ui->grid->ChildLevel(row);
    const CString shown = ToC(subs->CellText(subRow, kNameColumn));
    CString name = shown;
    bool asShown = false;
    if (!Ask("Edit Sub League -", name, &asShown) || asShown) return;
    CString error;
    if (!CLeaguesLogic(g_lSportID, m_nMode).Rename(IDOf(subs, subRow), name, error, &shown)) {
        // The league's id is read before Refill clears the grid. The child grid belongs to a row
        // that Refill removes, so subs must not be used after this.
        Refill(LeagueAt(row).id);
        ShowError(error);
        return;
    }
    subs->SetCellValue(subRow, kNameColumn, ToQ(name));
}
