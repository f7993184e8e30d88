/*
 * Lets the user pick a game from a filtered list and type its result into a Winner and a Loser
 * column, which CScoreEntryLogic then saves, deletes or reads back. A filter change refills the
 * dependent lists and ends in LoadGames, which ends in OnGameSelected, where the entry grid is set
 * up for the row. Widget state is copied into members by TakeControls and back by ShowControls, so
 * a member changed in code has to be shown before the next TakeControls reads the widget again.
 * The Update button being enabled is also the mark of an entry in progress, and while it is on, no
 * other game can be selected. OnInitDialog creates the logic object and has to succeed before the
 * handlers run.
 */
#include "client/ui/scores/LeagueScoresDlg.h"

#include <algorithm>

#include <QtCore/QEventLoop>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtWidgets/QTableWidget>

#include "uikit/BalloonTip.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "util/VkUFunctions.h"
#include "desktop/ui/EditDialogSupport.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_LeagueScoresDlg.h"

namespace {

// The games grid's columns.
enum { kDateColumn = 0, kTimeColumn = 1, kDivisionColumn = 2, kHomeColumn = 3, kAwayColumn = 4 };
// The entry grid's rows and columns.
enum { kTeamsRow = 0, kScoreRow = 1, kFirstSetRow = 2, kWinnerColumn = 0, kLoserColumn = 1 };

const QColor kLockedColor(192, 192, 192);
const QColor kOpenColor(255, 255, 255);
// Negative, so the test for an ID above 0 in EnableEntryButtons keeps the save buttons off, and
// different from the 0 that stands for no game at all.
constexpr long kRefusedGameID = -999999;
constexpr int kBalloonMs = 4000;
constexpr int kPlaceholderBalloonMs = 5000;
constexpr CBalloonTip::Options kBalloonOptions =
    CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::CloseOnMouseMove | CBalloonTip::NoFadeOut;

long ComboID(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? 0 : long(combo->currentData().toLongLong());
}

// Adds the text at its place in the list's sorted order.
void AddSorted(QComboBox* combo, const CString& text, const QVariant& data) {
    // The scan stops at the first entry that sorts after the text, so equal texts keep the order
    // in which they were added. It relies on the list being in CompareListText order already.
    int pos = 0;
    while (pos < combo->count() && CompareListText(ToC(combo->itemText(pos)), text) <= 0) ++pos;
    combo->insertItem(pos, ToQ(text), data);
}

}  // namespace

// In milliseconds; 0 or less makes Pause return at once.
int CLeagueScoresDlg::s_nPauseMs = 500;

// Sets up columns and connections only. Whatever depends on rights, the sport or the stored games
// waits for OnInitDialog, which exec runs first.
CLeagueScoresDlg::CLeagueScoresDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CLeagueScoresDlg>()) {
    m_ui->setupUi(this);

    CDataGridCtrl* games = m_ui->gridGames;
    for (const char* caption : {"Date", "Time", "Division", "Home", "Away"}) games->AddColumn(caption);
    games->SetColumnWidth(kDateColumn, 80);
    games->SetColumnWidth(kTimeColumn, 70);
    games->SetColumnWidth(kDivisionColumn, 105);
    games->SetColumnWidth(kHomeColumn, 115);
    games->SetColumnWidth(kAwayColumn, 115);
    for (int c = 0; c < games->ColumnCount(); ++c) games->SetColumnLocked(c, true);

    CDataGridCtrl* entry = m_ui->gridEntry;
    entry->AddColumn("Winner");
    entry->AddColumn("Loser");
    for (int c = 0; c < 2; ++c) {
        entry->SetColumnGroupCaption(c, "Current Game");
        entry->SetColumnWidth(c, 105);
    }

    // The clicked and activated signals come from the user's actions, not from setChecked or
    // setCurrentIndex. ShowControls and FillCombo can therefore set the widgets without running
    // these handlers.
    connect(m_ui->radioNewScores, &QRadioButton::clicked, this, &CLeagueScoresDlg::OnNewScores);
    connect(m_ui->radioEditScores, &QRadioButton::clicked, this, &CLeagueScoresDlg::OnEditScores);
    connect(m_ui->comboLeague, &QComboBox::activated, this, &CLeagueScoresDlg::OnLeagueChanged);
    connect(m_ui->comboDivision, &QComboBox::activated, this, &CLeagueScoresDlg::OnDivisionChanged);
    connect(m_ui->comboTeamOne, &QComboBox::activated, this, &CLeagueScoresDlg::OnTeamChanged);
    connect(m_ui->comboTeamTwo, &QComboBox::activated, this, &CLeagueScoresDlg::OnTeamChanged);
    connect(m_ui->comboResult, &QComboBox::activated, this, &CLeagueScoresDlg::OnResultChanged);
    connect(m_ui->radioOneSet, &QRadioButton::clicked, this, &CLeagueScoresDlg::OnOneSet);
    connect(m_ui->radioThreeSets, &QRadioButton::clicked, this, &CLeagueScoresDlg::OnThreeSets);
    connect(m_ui->radioFiveSets, &QRadioButton::clicked, this, &CLeagueScoresDlg::OnFiveSets);
    connect(m_ui->buttonUpdate, &QPushButton::clicked, this, &CLeagueScoresDlg::OnUpdateGame);
    connect(m_ui->buttonClear, &QPushButton::clicked, this, &CLeagueScoresDlg::OnClearGame);
    connect(m_ui->buttonDelete, &QPushButton::clicked, this, &CLeagueScoresDlg::OnDeleteScore);
    connect(m_ui->buttonRecalculate, &QPushButton::clicked, this, &CLeagueScoresDlg::OnRecalculate);
    connect(m_ui->buttonClose, &QPushButton::clicked, this, &CLeagueScoresDlg::reject);
    // m_bFillingGames is up while the code itself refills the list or moves the selection, so only
    // a change from outside gets through to OnGameSelected here.
    connect(games, &CDataGridCtrl::selectionChanged, this, [this](int row) {
        if (!m_bFillingGames) OnGameSelected(row);
    });
    connect(entry, &CDataGridCtrl::beforeEdit, this, &CLeagueScoresDlg::OnEntryCellEditing);
    connect(entry, &CDataGridCtrl::cellChanged, this, &CLeagueScoresDlg::OnEntryCellChanged);
    // A locked cell cannot become the current cell: the current cell goes
    // back to where it was.
    QTableWidget* entryTable = entry->Table();
    connect(entryTable, &QTableWidget::currentCellChanged, this,
            [this, entryTable](int row, int column, int previousRow, int previousColumn) {
                bool cancel = false;
                if (row >= 0 && column >= 0) OnEntryCellEntering(row, column, &cancel);
                if (!cancel) return;
                // Without the block, moving back would emit currentCellChanged again and run this
                // handler for the cell being returned to.
                const QSignalBlocker block(entryTable);
                entryTable->setCurrentCell(previousRow, previousColumn);
            });
}

// Has to happen in this body: the child grids are deleted by the base class after m_ui and the
// other members are gone, when a report reaching a handler here would use destroyed members.
CLeagueScoresDlg::~CLeagueScoresDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CLeagueScoresDlg::GamesGrid() const { return m_ui->gridGames; }
CDataGridCtrl* CLeagueScoresDlg::EntryGrid() const { return m_ui->gridEntry; }
// Looks the widget up by its object name and gives null when there is none of that name and type.
QComboBox* CLeagueScoresDlg::Combo(const char* name) const { return findChild<QComboBox*>(name); }
QPushButton* CLeagueScoresDlg::Button(const char* name) const { return findChild<QPushButton*>(name); }

// The dialog is filled before it is shown, and a failed start returns Rejected without entering
// the event loop.
int CLeagueScoresDlg::exec() {
    if (!OnInitDialog()) return QDialog::Rejected;
    return QDialog::exec();
}

// ---- controls

void CLeagueScoresDlg::TakeControls() {
    // -1 stands for neither radio button being checked, in which case ShowControls clears both
    // members' marks as well.
    m_nScoreMode = m_ui->radioEditScores->isChecked() ? 1 : m_ui->radioNewScores->isChecked() ? 0 : -1;
    m_nLeagueIndex = m_ui->comboLeague->currentIndex();
    m_nDivisionIndex = m_ui->comboDivision->currentIndex();
    m_nTeamOneIndex = m_ui->comboTeamOne->currentIndex();
    m_nTeamTwoIndex = m_ui->comboTeamTwo->currentIndex();
    m_nResult = m_ui->comboResult->currentIndex();
    // With no set button checked, the set count chosen before stays in force.
    m_nSets = m_ui->radioFiveSets->isChecked()    ? VK_FIVE_SETS
              : m_ui->radioThreeSets->isChecked() ? VK_THREE_SETS
              : m_ui->radioOneSet->isChecked()    ? VK_ONE_SET
                                                  : m_nSets;
    m_bProcessParticipants = m_ui->checkProcess->isChecked();
    m_strLeagueLabel = ToC(m_ui->labelLeague->text());
    m_strDivisionLabel = ToC(m_ui->labelDivision->text());
}

void CLeagueScoresDlg::ShowControls() {
    m_ui->radioNewScores->setChecked(m_nScoreMode == 0);
    m_ui->radioEditScores->setChecked(m_nScoreMode == 1);
    m_ui->comboLeague->setCurrentIndex(m_nLeagueIndex);
    m_ui->comboDivision->setCurrentIndex(m_nDivisionIndex);
    m_ui->comboTeamOne->setCurrentIndex(m_nTeamOneIndex);
    m_ui->comboTeamTwo->setCurrentIndex(m_nTeamTwoIndex);
    m_ui->comboResult->setCurrentIndex(m_nResult);
    // The VK_ set constants serve as indexes into this array, here and in ApplySets, so its order
    // has to follow their values.
    QRadioButton* sets[] = {m_ui->radioOneSet, m_ui->radioThreeSets, m_ui->radioFiveSets};
    if (m_nSets >= 0 && m_nSets < 3) sets[m_nSets]->setChecked(true);
    m_ui->checkProcess->setChecked(m_bProcessParticipants);
    m_ui->labelLeague->setText(ToQ(m_strLeagueLabel));
    m_ui->labelDivision->setText(ToQ(m_strDivisionLabel));
}

// Refills a filter with its entries and "<none>", which it selects.
void CLeagueScoresDlg::FillCombo(QComboBox* combo, const std::vector<CIdEntry>& entries) {
    combo->clear();
    for (const CIdEntry& e : entries) AddSorted(combo, e.text, qlonglong(e.id));
    AddSorted(combo, kNoChoice, qlonglong(0));
    combo->setCurrentIndex(int(CVkUFunctions::FindItemDataInComboBox(0, combo)));
}

void CLeagueScoresDlg::FillTeams(long lLeagueID, long lDivisionID) {
    std::vector<CIdEntry> teams;
    CString error;
    // A list that cannot be read stays empty apart from "<none>".
    m_logic->LoadTeamChoices(lLeagueID, lDivisionID, teams, error);
    FillCombo(m_ui->comboTeamOne, teams);
    FillCombo(m_ui->comboTeamTwo, teams);
    m_nTeamOneIndex = m_ui->comboTeamOne->currentIndex();
    m_nTeamTwoIndex = m_ui->comboTeamTwo->currentIndex();
}

void CLeagueScoresDlg::FillResults(bool selectFirst) {
    // m_results and the combo box hold the same texts in the same order, so m_nResult is an index
    // into both. ResultText and FindResultIndex depend on this.
    m_results = ResultList(m_nScoringModel, m_nSets, m_nMode == 1);
    m_ui->comboResult->clear();
    for (const CString& r : m_results) m_ui->comboResult->addItem(ToQ(r));
    // A bracket's result decides who moves on: it is always picked.
    m_nResult = selectFirst && m_nMode == 1 && !m_results.empty() ? 0 : -1;
    m_ui->comboResult->setCurrentIndex(m_nResult);
}

CString CLeagueScoresDlg::ResultText() const {
    // No choice, or an index left over from a longer list, gives an empty text.
    return m_nResult >= 0 && m_nResult < int(m_results.size()) ? m_results[size_t(m_nResult)] : CString();
}

// ---- initialisation

bool CLeagueScoresDlg::OnInitDialog() {
    const bool league = m_nMode == 1;
    const bool mayAdd = league ? g_CurrentRights.GetAddLeagueScore() : g_CurrentRights.GetAddBracketScore();
    const bool mayEdit = league ? g_CurrentRights.GetEditLeagueScore() : g_CurrentRights.GetEditBracketScore();
    m_ui->radioNewScores->setEnabled(mayAdd);
    m_ui->radioEditScores->setEnabled(mayEdit);

    m_logic = std::make_unique<CScoreEntryLogic>(nullptr, league ? VkScoreMode::League : VkScoreMode::Bracket,
                                                 g_lSportID);
    CScoreSport sport;
    if (!m_logic->LoadSport(sport)) {
        // Leaves m_logic null, which LoadGames, OnUpdateGame, OnDeleteScore and OnRecalculate test
        // before they use it.
        m_logic.reset();
        AfxMessageBox("Sport not found. Internal Error.  Please contact Technical Support for further assistance",
                      MB_OK | MB_ICONERROR);
        hide();
        return false;
    }
    m_nScoringModel = sport.scoringModel;
    m_bSportsmanship = sport.sportsmanship;
    const bool participants = sport.participants;

    // The entry grid and the set radios of the scoring model.
    m_nSets = InitialSets(m_nScoringModel);
    // The rows have to exist before LoadGames at the end of this method, since selecting the first
    // game writes into them.
    BuildEntryRows();
    const CSetRadios radios = SetRadiosOf(m_nScoringModel);
    m_ui->radioOneSet->setVisible(radios.visible[VK_ONE_SET]);
    m_ui->radioThreeSets->setVisible(radios.visible[VK_THREE_SETS]);
    m_ui->radioFiveSets->setVisible(radios.visible[VK_FIVE_SETS]);
    // No result is chosen at the start: the user picks the game's.
    FillResults(false);
    // The box starts ticked when the sport has participants, and stays off and disabled when the
    // dialog was opened from a division.
    m_bProcessParticipants = participants && !m_bFromDivision;
    m_ui->checkProcess->setEnabled(m_bProcessParticipants);

    // The filters.
    m_strLeagueLabel = league ? "League:" : "Bracket:";
    m_strDivisionLabel = league ? "Division:" : "Round:";
    CString error;
    if (m_bFromDivision) {
        // One entry in each combo box, carrying the opener's ID, is enough for LoadGames: it reads
        // its filter through ComboID and so lists this division's games.
        m_ui->comboLeague->clear();
        m_ui->comboLeague->addItem(ToQ(m_strLeagueName), qlonglong(m_nLeagueID));
        m_ui->comboDivision->clear();
        m_ui->comboDivision->addItem(ToQ(m_strDivisionName), qlonglong(m_nDivisionID));
        m_ui->comboLeague->setCurrentIndex(0);
        m_ui->comboDivision->setCurrentIndex(0);
        FillTeams(m_nLeagueID, m_nDivisionID);
    } else {
        if (!league) {
            setWindowTitle("Bracket Scores");
            m_ui->gridGames->SetColumnCaption(kDivisionColumn, "Bracket");
        }
        std::vector<CIdEntry> choices;
        m_logic->LoadLeagueChoices(choices, error);
        FillCombo(m_ui->comboLeague, choices);
        choices.clear();
        m_logic->LoadDivisionChoices(0, choices, error);
        FillCombo(m_ui->comboDivision, choices);
        FillTeams(0, 0);
    }
    m_nLeagueIndex = m_ui->comboLeague->currentIndex();
    m_nDivisionIndex = m_ui->comboDivision->currentIndex();

    // The buttons.
    EnableEntryButtons(false);
    m_ui->buttonUpdate->setText(m_nScoreMode == 1 ? "Update Game" : "Add Game");
    m_ui->buttonClear->setText(m_nScoreMode == 1 ? "Cancel Changes" : "Clear Game");
    m_ui->buttonDelete->setEnabled(m_nScoreMode == 1);
    if (m_bFromDivision) {
        m_ui->buttonUpdate->hide();
        m_ui->buttonRecalculate->show();
        m_ui->buttonRecalculate->setEnabled(true);
        m_ui->buttonClear->setText("Clear Game");
        // Leaves Re-Calculate and Close usable. The lock has to hold later too, so
        // EnableEntryButtons and OnGameSelected test m_bFromDivision before they enable a button.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 m_ui->radioNewScores, m_ui->radioEditScores, m_ui->comboLeague, m_ui->comboDivision,
                 m_ui->comboTeamOne, m_ui->comboTeamTwo, m_ui->gridGames, m_ui->gridEntry, m_ui->comboResult,
                 m_ui->radioOneSet, m_ui->radioThreeSets, m_ui->radioFiveSets, m_ui->checkProcess,
                 m_ui->buttonDelete, m_ui->buttonClear})
            w->setEnabled(false);
    }
    // Has to come before LoadGames, whose first step is TakeControls: the score mode and labels
    // set above would otherwise be overwritten by what the widgets still hold.
    ShowControls();
    LoadGames();
    return true;
}

// The rows run: team names, score, the set rows, and the ratings as the last row. Set rows come
// and go with the layout, so the ratings are reached through LastEntryRow and not by a fixed
// number. With five set rows they are rows 2 to 6 and the ratings are row 7.
void CLeagueScoresDlg::BuildEntryRows() {
    CDataGridCtrl* entry = m_ui->gridEntry;
    entry->RemoveAllRows();
    for (const CString& caption : InitialEntryRows(m_nScoringModel)) {
        const int row = entry->AddRow();
        entry->SetRowCaption(row, ToQ(caption));
        SetCellLock(row, kWinnerColumn, false);
        SetCellLock(row, kLoserColumn, false);
    }
    // A scoring model without rows leaves nothing to lock, and kScoreRow would not exist.
    if (entry->RowCount() == 0) return;
    if (ScoreRowLockedAtStart(m_nScoringModel))
        for (int c = 0; c < 2; ++c) SetCellLock(kScoreRow, c, true);
    LockUnratedSportsmanship();
}

// A sport that rates no sportsmanship keeps both "S.R." cells locked at "0".
void CLeagueScoresDlg::LockUnratedSportsmanship() {
    if (m_bSportsmanship || m_ui->gridEntry->RowCount() == 0) return;
    for (int c = 0; c < 2; ++c) {
        m_ui->gridEntry->SetCellValue(LastEntryRow(), c, "0");
        SetCellLock(LastEntryRow(), c, true);
    }
}

// Empties the score, set and rating cells and opens the set and rating rows
// that a result had locked: nothing of one game's entry is left for the next.
void CLeagueScoresDlg::ResetEntryCells() {
    CDataGridCtrl* entry = m_ui->gridEntry;
    // An open cell editor is ended first, so that its text cannot land in a cell that has already
    // been emptied.
    entry->FinishEdit();
    for (int r = kScoreRow; r < entry->RowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            entry->SetCellValue(r, c, QString());
            // The score row keeps its lock here; it belongs to the layout and the chosen result,
            // and ApplyResultState sets it where the result calls for that.
            if (r != kScoreRow) SetCellLock(r, c, false);
        }
    // Has to follow the loop, which has just emptied and opened the rating cells along with the
    // set rows.
    LockUnratedSportsmanship();
}

// Empty cells and no result chosen.
void CLeagueScoresDlg::ClearEntry() {
    ResetEntryCells();
    m_nResult = -1;
    // The combo box must be at -1 before ApplyResultState, which starts with TakeControls and
    // would otherwise read the old result back into m_nResult.
    m_ui->comboResult->setCurrentIndex(m_nResult);
    ApplyResultState();
}

// ---- the entry grid's cells

int CLeagueScoresDlg::LastEntryRow() const { return m_ui->gridEntry->RowCount() - 1; }

// The entry grid's cell locks are all set through here, which keeps lock and colour in step: a
// grey cell is a locked one.
void CLeagueScoresDlg::SetCellLock(int row, int column, bool locked) {
    m_ui->gridEntry->SetCellLocked(row, column, locked);
    m_ui->gridEntry->SetCellBackColor(row, column, locked ? kLockedColor : kOpenColor);
}

void CLeagueScoresDlg::ApplyCells(int row, const CEntryCells& cells) {
    // Untouched cells keep both value and lock. The range test also covers a grid without rows,
    // for which LastEntryRow gives -1.
    if (!cells.touched || row < 0 || row >= m_ui->gridEntry->RowCount()) return;
    // Without setValues only the lock changes and the cells keep what they hold.
    if (cells.setValues) {
        m_ui->gridEntry->SetCellValue(row, kWinnerColumn, ToQ(cells.winner));
        m_ui->gridEntry->SetCellValue(row, kLoserColumn, ToQ(cells.loser));
    }
    SetCellLock(row, kWinnerColumn, cells.locked);
    SetCellLock(row, kLoserColumn, cells.locked);
}

// ApplyCells, and a row locked at a value of the program's own that the
// change opens starts empty: that value was never typed. A row open before
// keeps what was typed or loaded into it.
void CLeagueScoresDlg::ReopenCells(int row, const CEntryCells& cells) {
    // The old lock has to be looked at before ApplyCells replaces it. The Winner cell answers for
    // the row, since ApplyCells locks both columns alike. A row locked at "0" and now opened
    // becomes empty, while a row already open with 6 and 3 keeps them.
    CDataGridCtrl* entry = m_ui->gridEntry;
    if (cells.touched && !cells.locked && !cells.setValues && row >= 0 && row < entry->RowCount() &&
        entry->IsCellLocked(row, kWinnerColumn))
        for (int c = 0; c < 2; ++c) entry->SetCellValue(row, c, QString());
    ApplyCells(row, cells);
}

void CLeagueScoresDlg::OnEntryCellEntering(int row, int column, bool* cancel) {
    // An open cell leaves the flag as it came, so the caller has to start it at false.
    if (m_ui->gridEntry->IsCellLocked(row, column)) *cancel = true;
}

void CLeagueScoresDlg::OnEntryCellEditing(int row, int column, bool* cancel) {
    CDataGridCtrl* entry = m_ui->gridEntry;
    OnEntryCellEntering(row, column, cancel);
    // The team names are picked from the cell's list; the other rows are typed.
    if (row == kTeamsRow && entry->CellList(row, column).isEmpty()) *cancel = true;
    if (*cancel) return;
    const auto kind = row == kTeamsRow ? CDataGridCtrl::ColumnKind::List : CDataGridCtrl::ColumnKind::Text;
    // The kind belongs to a whole column, but only the team row needs a list, so both columns are
    // switched each time an edit is about to open, to suit the row being edited.
    entry->SetColumnKind(kWinnerColumn, kind);
    entry->SetColumnKind(kLoserColumn, kind);
}

void CLeagueScoresDlg::OnEntryCellChanged(int row, int column) {
    if (row == kTeamsRow) {
        // The two columns must name the two different teams, so a pick in one sets the other
        // through 1 - column. With home A and away B, picking A under Loser (column 1) puts B
        // under Winner (column 0).
        if (const CScoreGameRow* game = SelectedGame()) {
            const CString picked = ToC(m_ui->gridEntry->CellText(row, column));
            m_ui->gridEntry->SetCellValue(kTeamsRow, 1 - column, ToQ(OtherTeam(picked, game->home, game->away)));
        }
    }
    // The first change to a selected game turns the save buttons on, and from then on the entry
    // counts as in progress.
    if (m_nSelGameID > 0) EnableEntryButtons(true);
}

// No separate flag exists: enabling or disabling the Update button is what starts or ends an entry
// in progress.
bool CLeagueScoresDlg::IsEntryInProgress() const { return m_ui->buttonUpdate->isEnabled(); }

// The save buttons work on a selected game only (and the dialog opened
// from the division dialog saves through Re-Calculate alone).
void CLeagueScoresDlg::EnableEntryButtons(bool enable) {
    // m_nSelGameID has to be up to date before this is called. Both 0 for no game and
    // kRefusedGameID fail the test.
    const bool on = enable && m_nSelGameID > 0 && !m_bFromDivision;
    m_ui->buttonUpdate->setEnabled(on);
    m_ui->buttonClear->setEnabled(on);
}

// ---- New / Edit

void CLeagueScoresDlg::OnNewScores() { SwitchScoreMode(false); }
void CLeagueScoresDlg::OnEditScores() { SwitchScoreMode(true); }

// An entry in progress is dropped by the switch. If it stayed open, OnGameSelected would hold on
// to its game when LoadGames brings in the other mode's list.
void CLeagueScoresDlg::SwitchScoreMode(bool edit) {
    TakeControls();
    m_ui->buttonUpdate->setText(edit ? "Update Game" : "Add Game");
    m_ui->buttonClear->setText(edit ? "Cancel Changes" : "Clear Game");
    EnableEntryButtons(false);
    m_ui->buttonDelete->setEnabled(edit);
    OnClearGame();
    ShowControls();
    LoadGames();
}

// ---- filters

void CLeagueScoresDlg::OnLeagueChanged() {
    TakeControls();
    if (m_nLeagueIndex < 0) return;
    const long league = ComboID(m_ui->comboLeague);
    std::vector<CIdEntry> choices;
    CString error;
    m_logic->LoadDivisionChoices(league, choices, error);
    FillCombo(m_ui->comboDivision, choices);
    m_nDivisionIndex = m_ui->comboDivision->currentIndex();
    // The teams are those of the league with no division chosen, matching the division list that
    // was just reset.
    FillTeams(league, 0);
    ShowControls();
    LoadGames();
}

void CLeagueScoresDlg::OnDivisionChanged() {
    TakeControls();
    if (m_nDivisionIndex < 0) return;
    const long division = ComboID(m_ui->comboDivision);
    if (division == 0) {
        OnLeagueChanged();
        return;
    }
    if (m_nMode == 1) {
        // The division's teams (the games list then ignores the league).
        FillTeams(0, division);
    } else {
        const long bracket = ComboID(m_ui->comboLeague);
        // With no bracket chosen ComboID gives 0, which is passed on as -1; the league case above
        // passes 0, so the two calls stay distinct.
        FillTeams(bracket > 0 ? bracket : -1, division);
    }
    ShowControls();
    LoadGames();
}

void CLeagueScoresDlg::OnTeamChanged() { LoadGames(); }

// ---- the games list

void CLeagueScoresDlg::LoadGames(long lSelectGameID) {
    TakeControls();
    CScoreFilter filter;
    filter.league = ComboID(m_ui->comboLeague);
    filter.division = ComboID(m_ui->comboDivision);
    filter.team1 = ComboID(m_ui->comboTeamOne);
    filter.team1Name = ToC(m_ui->comboTeamOne->currentText());
    filter.team2 = ComboID(m_ui->comboTeamTwo);
    filter.team2Name = ToC(m_ui->comboTeamTwo->currentText());

    WaitCursor wait;
    // Emptied before the read, so games of the previous filter cannot stay behind. Grid rows are
    // then added in the order of m_games, which lets one row number serve for both.
    m_games.clear();
    CString error;
    if (m_logic) m_logic->LoadGames(filter, m_nScoreMode == 1, m_games, error);
    CDataGridCtrl* grid = m_ui->gridGames;
    // Removing and adding rows can move the selection. The flag keeps those moves away from
    // OnGameSelected, which is called once, below, when list and grid agree again.
    m_bFillingGames = true;
    grid->RemoveAllRows();
    for (const CScoreGameRow& g : m_games)
        grid->AppendRow({ToQ(g.date), ToQ(g.time), ToQ(g.division), ToQ(g.home), ToQ(g.away)}, g.id);
    m_bFillingGames = false;
    // An empty list gives -1. Otherwise the asked-for game is selected if it is listed: found at
    // row 3 it gives 3, while a negative answer for a game not listed becomes row 0.
    const int row = m_games.empty() ? -1 : std::max(0, grid->RowOfKey(lSelectGameID));
    SelectGamesRow(row);
    OnGameSelected(row);
}

// Moves the highlight without running OnGameSelected, so a caller that wants the entry grid to
// follow has to call that itself. It leaves m_bFillingGames false and so does not belong inside a
// refill.
void CLeagueScoresDlg::SelectGamesRow(int row) {
    m_bFillingGames = true;
    m_ui->gridGames->SelectRow(row);
    m_bFillingGames = false;
}

const CScoreGameRow* CLeagueScoresDlg::SelectedGame() const {
    // Goes by m_nGamesRow and not by the grid's highlight, which can be on another row for a
    // moment while an entry is in progress. The pointer is into m_games and holds until the next
    // LoadGames.
    const int row = m_nGamesRow;
    return row >= 0 && row < int(m_games.size()) ? &m_games[size_t(row)] : nullptr;
}

// The row is the games grid's row that is now current (a mouse press makes
// it current before it is highlighted).
void CLeagueScoresDlg::OnGameSelected(int row) {
    CDataGridCtrl* games = m_ui->gridGames;
    CDataGridCtrl* entry = m_ui->gridEntry;
    if (!m_bFromDivision) m_ui->buttonDelete->setEnabled(games->RowCount() > 0 && m_nScoreMode == 1);
    TakeControls();
    if (IsEntryInProgress() && !m_bFromDivision) {
        // The entry stays, and so does the game it belongs to (found again
        // by its id when the list was refilled).
        int own = -1;
        // If the entry's game was in row 2 and a new filter moves it to row 0, own becomes 0. If
        // it is no longer listed, own stays -1 and no row is selected, but m_nSelGameID and the
        // typed cells remain.
        for (size_t i = 0; i < m_games.size(); ++i)
            if (m_games[i].id == m_nSelGameID) own = int(i);
        m_nGamesRow = own;
        // Once the grid has finished moving its selection.
        if (row != own)
            QTimer::singleShot(0, this, [this] {
                // Reads m_nGamesRow when the timer fires, so a newer refill is respected.
                // SelectGamesRow suppresses the signal, so this does not lead back into
                // OnGameSelected.
                if (m_ui->gridGames->SelectedRow() != m_nGamesRow) SelectGamesRow(m_nGamesRow);
            });
        ShowEditInProgress();
        return;
    }
    m_nGamesRow = row;
    // Only a game read in edit mode has a loaded result; without the reset, Save would be given
    // that of the game selected before.
    m_selLoaded.reset();
    // Each game starts from empty cells, whatever the game shown before held.
    ClearEntry();
    if (row < 0 || row >= int(m_games.size())) {
        m_nSelGameID = 0;
        if (entry->RowCount() > 0)
            for (int c = 0; c < 2; ++c) entry->SetCellValue(kTeamsRow, c, QString());
        return;
    }
    const CScoreGameRow& game = m_games[size_t(row)];
    m_nSelGameID = game.id;
    m_strSelHome = game.home;
    m_strSelAway = game.away;

    CString winner, loser;
    TeamColumns(ToC(m_ui->comboTeamOne->currentText()), ToC(m_ui->comboTeamTwo->currentText()), game.home,
                game.away, winner, loser);
    // A game whose teams are not both known yet cannot take a score. m_nGamesRow stays on the row
    // even so, because a balloon put off until the dialog is visible checks it before showing.
    if (!IsRealTeamName(winner) || !IsRealTeamName(loser)) {
        const bool doubleBye = IsDoubleByeName(winner) || IsDoubleByeName(loser);
        ShowGamesRowBalloon("Score entry not allowed.",
                            doubleBye ? "This game is a result of a Double Forfiet/No Show and can only be edited "
                                        "by the previous games."
                                      : "Score can not be entered until all previous games in bracket are played.",
                            row, kPlaceholderBalloonMs);
        RefuseSelection();
        return;
    }
    const QStringList teams = {ToQ(game.home), ToQ(game.away)};
    entry->SetCellValue(kTeamsRow, kWinnerColumn, ToQ(winner));
    entry->SetCellValue(kTeamsRow, kLoserColumn, ToQ(loser));
    entry->SetCellList(kTeamsRow, kWinnerColumn, teams);
    entry->SetCellList(kTeamsRow, kLoserColumn, teams);
    // In New Scores the names are all there is to show. The save buttons stay off until a cell or
    // the result is changed.
    if (m_nScoreMode != 1) return;

    // Edit Scores: the stored result.
    CQBGame stored;
    CString home, away, error;
    bool found = false;
    // A read that failed, or a game another user deleted: the database's.
    if (!m_logic->LoadGame(m_nSelGameID, stored, home, away, found, error) || !found) {
        // A failed read shows its own error text; a read that worked but found no game shows the
        // message about deletion.
        VkShowDatabaseFailure("Error!", found || !error.IsEmpty()
                                            ? error
                                            : CString("Game no lnger exists.\n\nPossible cause(s):\n\tGame or "
                                                      "Division deleted by another user logged into Quorbell."));
        return;
    }
    // Kept so that OnUpdateGame can hand Save the result this edit started from, along with the
    // new one.
    m_selLoaded = CQBGameResult::Of(stored);
    // The team with the higher score goes under Winner, and a tie puts the home team there. Home 1
    // and away 3 give homeColumn 1 (Loser) and awayColumn 0 (Winner).
    const int homeColumn = stored.GetHomeScore() >= stored.GetAwayScore() ? kWinnerColumn : kLoserColumn;
    const int awayColumn = 1 - homeColumn;

    const int sets = StoredSetsChoice(stored.GetNumberOfSets(), stored.GetResult());
    // Lets ApplySets run even when the set button is hidden: a stored game has to be shown with
    // its own number of sets whatever the model offers for new entries.
    m_bLoading = true;
    if (sets == VK_ONE_SET) {
        // For a model of 0 or below the rows stay as they are and only the set choice is recorded.
        if (m_nScoringModel > 0) OnOneSet();
        m_nSets = VK_ONE_SET;
    } else if (sets == VK_THREE_SETS) {
        OnThreeSets();
    } else {
        OnFiveSets();
    }
    m_bLoading = false;
    ShowControls();
    // The layout's own values give way to the stored ones.
    ResetEntryCells();

    // The rows between the score and the ratings: with 8 rows the last is 7, and 7 - 2 gives 5 set
    // rows.
    const int setRows = LastEntryRow() - kFirstSetRow;
    if (stored.GetNumberOfSets() > 1)
        for (int k = 0; k < setRows && k < 5; ++k) {
            // k counts from 0 but the stored sets from 1. The home team's sets go under the column
            // its total score earned it, even for a set that went the other way.
            entry->SetCellValue(kFirstSetRow + k, homeColumn, QString::number(stored.GetHomeSet(k + 1)));
            entry->SetCellValue(kFirstSetRow + k, awayColumn, QString::number(stored.GetAwaySet(k + 1)));
        }
    entry->SetCellValue(kTeamsRow, homeColumn, ToQ(home));
    entry->SetCellValue(kTeamsRow, awayColumn, ToQ(away));
    entry->SetCellValue(kScoreRow, homeColumn, QString::number(stored.GetHomeScore()));
    entry->SetCellValue(kScoreRow, awayColumn, QString::number(stored.GetAwayScore()));
    if (stored.GetNumberOfSets() == 1 && setRows > 0) {
        entry->SetCellValue(kFirstSetRow, homeColumn, QString::number(stored.GetHomeSet1()));
        entry->SetCellValue(kFirstSetRow, awayColumn, QString::number(stored.GetAwaySet1()));
    }
    // A rating that was not given shows as an empty cell, others with two decimals: 4.5 becomes
    // "4.50".
    auto rating = [](double value) {
        return IsNoSportsmanship(value) ? QString() : ToQ(CString::Sprintf("%0.2f", value));
    };
    entry->SetCellValue(LastEntryRow(), homeColumn, rating(stored.GetHomeSportsmanship()));
    entry->SetCellValue(LastEntryRow(), awayColumn, rating(stored.GetAwaySportsmanship()));

    // Looked up only now because the set layout applied above may have rebuilt m_results, which
    // would make an earlier index point to another result.
    m_nResult = FindResultIndex(m_results, stored.GetResult());
    // The combo box has to show the result before OnResultChanged, whose TakeControls reads the
    // index back from it.
    ShowControls();
    OnResultChanged();
    // A game just loaded is unchanged.
    EnableEntryButtons(false);
}

// Another game cannot be chosen before the entry is saved or cleared.
void CLeagueScoresDlg::ShowEditInProgress() {
    CBalloonTip::Launch("Game edit in progress.",
                        m_nScoreMode == 1 ? "Please Update or Cancel Game before selecting another."
                                          : "Please Add or Clear Game before selecting another.",
                        m_ui->buttonUpdate, CBalloonTip::Error, kBalloonMs, kBalloonOptions);
    m_ui->buttonUpdate->setFocus();
}

// The emptied lists make OnEntryCellEditing turn down the team cells, and the refused ID keeps the
// save buttons off whatever is typed elsewhere.
void CLeagueScoresDlg::RefuseSelection() {
    CDataGridCtrl* entry = m_ui->gridEntry;
    for (int c = 0; c < 2; ++c) {
        entry->SetCellValue(kTeamsRow, c, QString());
        entry->SetCellList(kTeamsRow, c, QStringList());
    }
    m_nSelGameID = kRefusedGameID;
}

// ---- sets and results

void CLeagueScoresDlg::OnOneSet() { ApplySets(VK_ONE_SET); }
void CLeagueScoresDlg::OnThreeSets() { ApplySets(VK_THREE_SETS); }
void CLeagueScoresDlg::OnFiveSets() { ApplySets(VK_FIVE_SETS); }

void CLeagueScoresDlg::ApplySets(int nSets) {
    QRadioButton* radios[] = {m_ui->radioOneSet, m_ui->radioThreeSets, m_ui->radioFiveSets};
    // A set button the scoring model does not show cannot change the layout, except while a stored
    // game is being loaded.
    if (!m_bLoading && radios[nSets]->isHidden()) return;
    CDataGridCtrl* entry = m_ui->gridEntry;
    entry->FinishEdit();
    // The change is worked out from the old set choice to the new one, so m_nSets must still hold
    // the old one here.
    const CSetLayoutChange change = SetLayoutChange(m_nScoringModel, m_nSets, nSets);
    // Each removal moves the rows below it up, and the numbers are used as given, one after
    // another. To take out rows 3 and 4, the list therefore has to read 4, 3 or 3, 3.
    for (int row : change.removeRows)
        if (row < entry->RowCount()) entry->RemoveRow(row);
    for (const CSetLayoutChange::Insert& insert : change.insertRows) {
        // AddRow appends: the new row moves up to its place through the rows
        // below it.
        const int last = entry->AddRow();
        // Works from the bottom up so that each row is copied before it is overwritten. In a grid
        // of 4 rows with an insert at 3, the new row is 4, the ratings move from 3 to 4, and row 3
        // is then emptied for the new set.
        for (int r = last; r > insert.row; --r) {
            entry->SetRowCaption(r, entry->RowCaption(r - 1));
            for (int c = 0; c < 2; ++c) {
                entry->SetCellValue(r, c, entry->CellValue(r - 1, c));
                SetCellLock(r, c, entry->IsCellLocked(r - 1, c));
            }
        }
        entry->SetRowCaption(insert.row, ToQ(insert.caption));
        for (int c = 0; c < 2; ++c) {
            entry->SetCellValue(insert.row, c, QString());
            SetCellLock(insert.row, c, false);
        }
    }
    if (!change.scoreCaption.IsEmpty()) entry->SetRowCaption(kScoreRow, ToQ(change.scoreCaption));
    ApplyCells(kScoreRow, change.score);
    ReopenCells(kFirstSetRow, change.firstSet);
    // Set before FillResults, which builds the result list for the current set count.
    m_nSets = nSets;
    if (change.refillResults) FillResults(change.selectFirstResult);
    // The button has to be checked before TakeControls, which takes m_nSets from the buttons and
    // would otherwise bring the old choice back.
    radios[nSets]->setChecked(true);
    TakeControls();
}

// For a result picked by the user, which counts as a change. ClearEntry calls ApplyResultState
// directly, so that emptying the cells does not start an entry.
void CLeagueScoresDlg::OnResultChanged() {
    ApplyResultState();
    EnableEntryButtons(true);
}

// The grid as the chosen result has it. A set or rating row that a result
// or a layout locked at "0" and this result opens starts empty.
void CLeagueScoresDlg::ApplyResultState() {
    TakeControls();
    // The last argument tells the case of no result chosen from a result, since ResultText gives
    // an empty text for no choice.
    const CResultGridState state =
        ResultGridState(m_nScoringModel, m_nSets, m_bSportsmanship, ResultText(), m_nResult >= 0);
    ApplyCells(kScoreRow, state.score);
    // Stops short of the last row, so a state with more sets than the grid has rows cannot reach
    // the ratings.
    for (size_t k = 0; k < state.sets.size() && kFirstSetRow + int(k) < LastEntryRow(); ++k)
        ReopenCells(kFirstSetRow + int(k), state.sets[k]);
    ReopenCells(LastEntryRow(), state.sportsmanship);
}

// ---- Clear Game

void CLeagueScoresDlg::OnClearGame() {
    // The save buttons must be off before OnGameSelected, which would otherwise take the entry as
    // still in progress and refuse. Selecting the same row again restores the team names and, in
    // edit mode, the stored result, which is how "Cancel Changes" works.
    ClearEntry();
    EnableEntryButtons(false);
    if (!m_bFromDivision) OnGameSelected(m_ui->gridGames->SelectedRow());
}

// ---- the commands

void CLeagueScoresDlg::ShowFailure(const CScoreFailure& failure) {
    // The database's failure stays on the screen until it is closed; the
    // entry keeps what was typed.
    if (failure.fromDatabase) {
        VkShowDatabaseFailure(failure.title, failure.text);
        return;
    }
    const CDataGridCtrl* grid = failure.atEntryGrid ? m_ui->gridEntry : m_ui->gridGames;
    CBalloonTip::LaunchAt(ToQ(failure.title), ToQ(failure.text), CellAnchor(grid, 1, 1), CBalloonTip::Error, kBalloonMs,
                          kBalloonOptions);
}

// A balloon at the Time cell of the games list's row. While the dialog is
// still being opened (its first game refused) it waits until the list is
// on the screen.
void CLeagueScoresDlg::ShowGamesRowBalloon(const QString& title, const QString& text, int row, int timeoutMs) {
    // Captures its arguments by value because it may run after this method has returned.
    auto show = [this, title, text, row, timeoutMs] {
        CBalloonTip::LaunchAt(title, text, CellAnchor(m_ui->gridGames, row, kTimeColumn), CBalloonTip::Error,
                              timeoutMs, kBalloonOptions);
    };
    if (isVisible()) {
        show();
        return;
    }
    // By the time the timer fires another row may have been selected or the dialog closed, so both
    // are checked again. With the dialog as context, the call is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, this, [this, show, row] {
        if (isVisible() && m_nGamesRow == row) show();
    });
}

// 10 pixels right of and 5 below the cell's top-left corner, on the screen
// (the grid's corner when the cell does not exist).
QPoint CLeagueScoresDlg::CellAnchor(const CDataGridCtrl* grid, int row, int column) const {
    const QRect cell = grid->CellRect(row, column);
    const QPoint corner = cell.isEmpty() ? QPoint(0, 0) : cell.topLeft();
    return grid->mapToGlobal(corner + QPoint(10, 5));
}

// Waits on the user-interface thread, repainting but taking no input.
void CLeagueScoresDlg::Pause() {
    if (s_nPauseMs <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(s_nPauseMs, &loop, &QEventLoop::quit);
    // Qt holds the user's clicks and keys back during this loop and delivers them afterwards, so
    // they cannot reach a handler halfway through a save or delete.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void CLeagueScoresDlg::OnUpdateGame() {
    TakeControls();
    CDataGridCtrl* entry = m_ui->gridEntry;
    // Ends an open cell editor before the cells are read, so that the text being typed is part of
    // what is saved.
    entry->FinishEdit();
    if (!m_logic) return;

    CScoreEntry score;
    // The ID and team names are those recorded when the game was selected, not those of the
    // highlighted row, so the entry stays with its game even if the list was refilled meanwhile.
    score.gameID = m_nSelGameID;
    score.loadedHome = m_strSelHome;
    score.loadedAway = m_strSelAway;
    score.loadedResult = m_selLoaded;
    score.result = ResultText();
    score.scoringModel = m_nScoringModel;
    score.sets = m_nSets;
    auto text = [entry](int row, int column) { return ToC(entry->CellText(row, column)); };
    score.winnerName = text(kTeamsRow, kWinnerColumn);
    score.loserName = text(kTeamsRow, kLoserColumn);
    score.winnerScore = text(kScoreRow, kWinnerColumn);
    score.loserScore = text(kScoreRow, kLoserColumn);
    // Takes as many sets as the layout has rows for: with 8 rows, r runs from 2 to 6 and gives
    // five pairs. Both lists grow together, so the same index means the same set.
    for (int r = kFirstSetRow; r < LastEntryRow(); ++r) {
        score.winnerSets.push_back(text(r, kWinnerColumn));
        score.loserSets.push_back(text(r, kLoserColumn));
    }
    score.winnerSportsmanship = text(LastEntryRow(), kWinnerColumn);
    score.loserSportsmanship = text(LastEntryRow(), kLoserColumn);

    CScoreSaveOutcome outcome;
    CScoreFailure failure;
    bool saved = false;
    {
        // The inner block ends the wait cursor before any failure message or statistics sheet
        // appears.
        WaitCursor wait;
        saved = m_logic->Save(score, m_nScoreMode == 1, outcome, failure);
    }
    if (!saved) {
        ShowFailure(failure);
        // This failure is told apart by its title, so the text has to match the one the logic
        // sets. It drops the entry, while a failure that takes neither branch leaves cells and
        // buttons as they are, so the user can correct the entry and save again.
        if (failure.title == "Error Removing Game Info:") {
            OnClearGame();
        } else if (failure.stale && !m_bFromDivision) {
            // The games as stored now: the game shown again as it is, or
            // the next one when it left the list.
            ClearEntry();
            // Must come before LoadGames, or the abandoned entry would still count as in progress
            // and the reloaded game would not be shown.
            EnableEntryButtons(false);
            LoadGames(score.gameID);
        }
        return;
    }

    // The statistics sheets, the winner's first; the loser's only after
    // the winner's ended with OK.
    if (m_bProcessParticipants && m_openStatisticsSheet)
        for (const CScoreSheetTeam& team : outcome.sheets)
            if (!m_openStatisticsSheet(team, score.gameID, m_nScoreMode == 1, m_strLeagueLabel, m_strDivisionLabel))
                break;

    Pause();
    // The entry is stored, so it must no longer block the selection of other games in the calls
    // that follow.
    EnableEntryButtons(false);
    OnClearGame();
    // An edited game is still listed and stays selected; a game just scored
    // leaves the New Scores list, which starts again at its first game.
    if (!m_bFromDivision) LoadGames(score.gameID);
}

void CLeagueScoresDlg::OnDeleteScore() {
    TakeControls();
    // An entry in progress has to be saved or cleared first, so a delete cannot pull the score
    // from under it.
    if (IsEntryInProgress()) {
        ShowEditInProgress();
        return;
    }
    if (AfxMessageBox("Are you sure you want to delete the score of the selected game?", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    if (!m_logic) return;
    CScoreFailure failure;
    bool deleted = false;
    {
        // The block ends the wait cursor before ShowFailure or the pause.
        WaitCursor wait;
        deleted = m_logic->Delete(m_nSelGameID, failure);
    }
    if (!deleted) {
        ShowFailure(failure);
        return;
    }
    Pause();
    LoadGames();
    if (m_ui->gridGames->RowCount() == 0) m_ui->buttonDelete->setEnabled(false);
}

// Works on the division the opener set and not on a selected game; its button is shown by
// OnInitDialog only for a dialog opened from a division.
void CLeagueScoresDlg::OnRecalculate() {
    if (!m_logic) return;
    CScoreFailure failure;
    bool done = false;
    {
        WaitCursor wait;
        done = m_logic->Recalculate(m_nDivisionID, failure);
    }
    if (!done) {
        // The division is as it was: the dialog stays open.
        ShowFailure(failure);
        return;
    }
    MessageBox(this, "Division Re-Calculation complete.", "Quorbell", MB_OK | MB_ICONINFORMATION);
    // Closes with Accepted, so the opener can tell a finished recalculation from a dialog that was
    // just closed through reject.
    accept();
}
