/*
 * Shows a team's roster in a grid and passes additions, the captain's change, removals and
 * statistics to CRosterLogic, which answers with a result or an error to display. OnInitDialog
 * must run first: it creates m_logic, loads the sheet, builds the columns and fills the rows. From
 * then on m_lines and the grid run in parallel, row n of one being entry n of the other, and
 * statistic s sits in column kFirstStatistic + s. Roster changes go to the logic at once, while
 * typed statistics stay in the grid until OnCancel reads them back and stores them.
 */
#include "client/ui/scores/RosterDlg.h"

#include <algorithm>

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "uikit/BalloonTip.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "util/DialogModes.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "client/ui/participants/ParticipantDlg.h"
#include "client/ui/participants/ParticipantQuickSearchDlg.h"
#include "client/ui/reports/PrintRostersDlg.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_RosterDlg.h"

namespace {

// The back colour that locks a formula statistic's cells.
const QColor kFormulaColor(200, 200, 200);
// The name cell of a roster row whose participant is gone.
const char* const kGoneName = "(participant not found)";

}  // namespace

CRosterDlg::CRosterDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CRosterDlg>()) {
    m_ui->setupUi(this);
    // Stands in until OnInitDialog puts the mask of the loaded member ID options in its place.
    m_ui->editIDNumber->SetMask("###-##-####");
    // Rows are chosen one or several at a time for the captain and the removal.
    m_ui->gridRoster->Table()->setSelectionMode(QAbstractItemView::ExtendedSelection);

    connect(m_ui->buttonAddPlayer, &QPushButton::clicked, this, &CRosterDlg::OnAddPlayer);
    connect(m_ui->buttonQuickSearch, &QPushButton::clicked, this, &CRosterDlg::OnQuickSearch);
    connect(m_ui->buttonMarkAsCaptain, &QPushButton::clicked, this, &CRosterDlg::OnMarkAsCaptain);
    connect(m_ui->buttonRemovePlayers, &QPushButton::clicked, this, &CRosterDlg::OnRemovePlayers);
    connect(m_ui->buttonPrintRoster, &QPushButton::clicked, this, &CRosterDlg::OnPrintRoster);
    // The names mislead here: buttonClose runs OnCancel, which stores the statistics unless the
    // window is roster-only, while buttonCancel runs OnCancelSheet, which leaves without storing.
    connect(m_ui->buttonClose, &QPushButton::clicked, this, &CRosterDlg::OnCancel);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CRosterDlg::OnCancelSheet);
    connect(m_ui->gridRoster, &CDataGridCtrl::cellDoubleClicked, this, &CRosterDlg::OnRosterDoubleClick);
    connect(m_ui->gridRoster, &CDataGridCtrl::cellChanged, this, &CRosterDlg::OnRosterCellChanged);
}

// The grid is a child widget and outlives m_ui, m_logic and m_lines, because QWidget's destructor
// deletes children after the members are gone. Its reports have to stop here, while the members
// its slots use still exist.
CRosterDlg::~CRosterDlg() { CDataGridCtrl::StopReportsWithin(this); }

CMaskEditCtrl* CRosterDlg::IDEdit() const { return m_ui->editIDNumber; }
CDataGridCtrl* CRosterDlg::Grid() const { return m_ui->gridRoster; }
// Searches by object name; nullptr when no button bears it.
QPushButton* CRosterDlg::Button(const char* name) const { return findChild<QPushButton*>(name); }
QLabel* CRosterDlg::LeagueLabel() const { return m_ui->labelLeague; }
QLabel* CRosterDlg::DivisionLabel() const { return m_ui->labelDivision; }

int CRosterDlg::exec() {
    // A caller may have run OnInitDialog already; running it again would reload the sheet and drop
    // what was typed.
    if (!m_bInitialised) OnInitDialog();
    return QDialog::exec();
}

void CRosterDlg::OnInitDialog() {
    m_bInitialised = true;
    m_mapStatColumns.clear();

    // The ID field as every member-number box of the program.
    m_options = CMemberIDOptions::Load();
    m_ui->editIDNumber->SetDisplayStyle(m_options.nDisplayStyle);
    m_ui->editIDNumber->SetMask(ToQ(m_options.strMask));

    // The right to add also governs the captain button; removal has a right of its own.
    const bool bAdd = g_CurrentRights.GetAddRoster();
    m_ui->editIDNumber->setEnabled(bAdd);
    m_ui->buttonAddPlayer->setEnabled(bAdd);
    m_ui->buttonQuickSearch->setEnabled(bAdd);
    m_ui->buttonMarkAsCaptain->setEnabled(bAdd);
    m_ui->buttonRemovePlayers->setEnabled(g_CurrentRights.GetDeleteRoster());

    m_ui->labelLeague->setText(ToQ(m_strLeagueLabel));
    m_ui->labelDivision->setText(ToQ(m_strDivisionLabel));
    m_ui->editLeague->setText(ToQ(m_strLeague));
    m_ui->editDivision->setText(ToQ(m_strDivision));
    m_ui->editTeam->setText(ToQ(m_strTeam));

    m_logic = std::make_unique<CRosterLogic>(m_nTeamID, g_lTermID, g_lSportID, m_nGameID);
    m_logic->SetClock(m_clock);
    CRosterSheet sheet;
    CRosterError error;
    // A failed load doesn't end the method. The grid is still built from what the sheet holds, and
    // the message follows once the rows are in.
    const bool bLoaded = m_logic->Load(!m_bRosterOnly, m_bEditScores == 1, sheet, error);
    m_strStatisticsTable = sheet.statisticsTable;
    m_statistics = sheet.statistics;
    // Should two statistics share a name, the later one's column wins.
    for (const CRosterStatistic& s : m_statistics) m_mapStatColumns[s.name] = s.column;

    m_ui->buttonClose->setText(m_bRosterOnly ? "Close" : "Update Stats");
    m_ui->buttonCancel->setVisible(!m_bRosterOnly);

    CDataGridCtrl* grid = m_ui->gridRoster;
    grid->Reset();
    const struct {
        const char* caption;
        int width;
        CDataGridCtrl::ColumnKind kind;
    } columns[] = {{"Captain", 50, CDataGridCtrl::ColumnKind::Tick},
                   {"Played", 50, CDataGridCtrl::ColumnKind::Tick},
                   {"ID_Number", 50, CDataGridCtrl::ColumnKind::Text},
                   {"Player Name (Last, First)", 150, CDataGridCtrl::ColumnKind::Text}};
    // A column is as wide as its heading needs, at the least.
    const QFontMetrics heading = grid->Table()->horizontalHeader()->fontMetrics();
    // For example, a heading 120 pixels wide with a least width of 50 gives 136; one of 20 pixels
    // gives 50.
    auto width = [&](const QString& caption, int least) {
        return std::max(least, heading.horizontalAdvance(caption) + 16);
    };
    // The order of this table has to agree with kCaptain, kPlayed, kName and kFirstStatistic,
    // since the rest of the code addresses cells by those constants.
    for (const auto& c : columns) {
        const int column = grid->AddColumn(c.caption);
        grid->SetColumnWidth(column, width(c.caption, c.width));
        grid->SetColumnKind(column, c.kind);
        // The captain changes through its button only.
        grid->SetColumnLocked(column, column != kPlayed);
    }
    // Hidden rather than left out, so the columns after it keep their numbers in both modes.
    grid->SetColumnHidden(kPlayed, !sheet.showStatistics);
    // Added in the order of m_statistics, which is what makes kFirstStatistic + s the column of
    // statistic s. Formula columns are locked because OnRosterCellChanged fills them.
    for (const CRosterStatistic& s : m_statistics) {
        const int column = grid->AddColumn(ToQ(s.name));
        grid->SetColumnWidth(column, width(ToQ(s.name), 50));
        grid->SetColumnLocked(column, s.formula);
    }
    // The dialog opens wide enough for the columns, within reason.
    int total = 0;
    for (int column = 0; column < grid->ColumnCount(); ++column)
        if (!grid->IsColumnHidden(column)) total += grid->ColumnWidth(column);
    // Visible widths of 300 in total give 324, raised to 430; 600 gives 624; 1200 gives 1224, cut
    // to 960.
    grid->setMinimumWidth(std::clamp(total + 24, 430, 960));

    m_lines.clear();
    for (const CRosterLine& line : sheet.lines) AppendLine(line);
    if (!bLoaded) MessageBox(this, error.text, error.title, MB_OK | MB_ICONSTOP);
    m_ui->editIDNumber->setFocus();
}

void CRosterDlg::AppendLine(const CRosterLine& line) {
    CDataGridCtrl* grid = m_ui->gridRoster;
    // The values follow the column order: the four fixed columns, then the statistics. A
    // participant who is gone gets an empty ID and the substitute name.
    QVariantList values = {line.captain, line.played, line.found ? QString::number(line.participantID) : QString(),
                           line.found ? ToQ(line.name) : QString(kGoneName)};
    for (const CString& v : line.values) values.push_back(ToQ(v));
    const int row = grid->AppendRow(values);
    if (!line.found) {
        // Nothing is stored for a participant who is gone.
        grid->SetCellTextColor(row, kName, Qt::darkGray);
        grid->SetCellLocked(row, kPlayed, true);
        for (size_t s = 0; s < m_statistics.size(); ++s)
            grid->SetCellLocked(row, kFirstStatistic + static_cast<int>(s), true);
    }
    for (size_t s = 0; s < m_statistics.size(); ++s)
        if (m_statistics[s].formula) grid->SetCellBackColor(row, kFirstStatistic + static_cast<int>(s), kFormulaColor);
    // The line joins m_lines after its grid row is complete. A cell change reported while the row
    // is being filled finds a row number past the end of m_lines, and OnRosterCellChanged ignores
    // it.
    m_lines.push_back(line);
}

int CRosterDlg::FindStatColumn(const CString& strName) const {
    const CDataGridCtrl* grid = m_ui->gridRoster;
    // Starts past the fixed columns, so a statistic named like one of them, say "Played", is not
    // mistaken for it. The first match counts; -1 means none.
    for (int column = kFirstStatistic; column < grid->ColumnCount(); ++column)
        if (ToC(grid->ColumnCaption(column)) == strName) return column;
    return -1;
}

void CRosterDlg::ShowRosterError(const CString& strTitle, const CString& strText) {
    CBalloonTip::Launch(ToQ(strTitle), ToQ(strText), m_ui->editIDNumber, CBalloonTip::Error, 3000,
                        CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::CloseOnMouseMove |
                            CBalloonTip::NoFadeOut);
    m_ui->editIDNumber->setFocus();
}

void CRosterDlg::ShowRosterError(const CRosterError& error) {
    // The database's failure stays on the screen until it is closed.
    if (!error.fromDatabase) {
        ShowRosterError(error.title, error.text);
        return;
    }
    AfxMessageBox(error.text, MB_OK | MB_ICONEXCLAMATION);
    m_ui->editIDNumber->setFocus();
}

std::vector<int> CRosterDlg::SelectedRows() const {
    std::vector<int> rows;
    // The grid is never sorted and has no child levels: its table's rows
    // are the grid's rows.
    for (const QModelIndex& index : m_ui->gridRoster->Table()->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no order. OnRemovePlayers depends on ascending rows to delete
    // from the bottom up.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<CString> CRosterDlg::RowValues(int nRow) const {
    std::vector<CString> values;
    // Takes the texts as the grid shows them, formula cells included, in the order of
    // m_statistics, so values[s] belongs to m_statistics[s].
    for (size_t s = 0; s < m_statistics.size(); ++s)
        values.push_back(ToC(m_ui->gridRoster->CellText(nRow, kFirstStatistic + static_cast<int>(s))));
    return values;
}

void CRosterDlg::ReadGrid() {
    // Copies back the Played tick and the statistics. The captain needs no reading, as
    // OnMarkAsCaptain keeps m_lines up to date itself.
    for (int row = 0; row < static_cast<int>(m_lines.size()); ++row) {
        m_lines[static_cast<size_t>(row)].played = m_ui->gridRoster->IsCellTicked(row, kPlayed);
        m_lines[static_cast<size_t>(row)].values = RowValues(row);
    }
}

// ------------------------------------------------------------------- adding

void CRosterDlg::OnAddPlayer() {
    CMaskEditCtrl* id = m_ui->editIDNumber;
    if (!id->isEnabled()) return;
    // TakeID gets the entry both with and without the mask's characters; an empty result ends the
    // command silently.
    const CString strID = m_options.TakeID(ToC(id->FormattedText()), ToC(id->UnformattedValue()));
    if (strID.IsEmpty()) return;
    AddToRoster(strID, false);
}

void CRosterDlg::OnQuickSearch() {
    if (!g_CurrentRights.GetAddRoster()) {
        ShowRosterError(CRosterLogic::kErrorTitle, CRosterLogic::kNoRight);
        return;
    }
    CParticipantQuickSearchDlg search(this);
    if (search.exec() != QDialog::Accepted || search.m_lSelectedParticipantID < 1) return;
    // The true marks the text as a participant's ID, not a member number: a chosen participant 42
    // goes on as "42".
    AddToRoster(CString::Sprintf("%ld", search.m_lSelectedParticipantID), true);
}

void CRosterDlg::AddToRoster(const CString& strID, bool bParticipantID) {
    // Handed to the logic to let the user enter a new participant under the given member number.
    // It fills the result after an OK; false reports that the dialog was left otherwise.
    auto newParticipant = [this](const CString& strMemberID, CNewParticipant& added) {
        CParticipantDlg dlg(this);
        dlg.m_nMode = VK_MODE_NEW;
        dlg.m_strPresetIDNumber = strMemberID;
        if (dlg.exec() != QDialog::Accepted) return false;
        added.id = dlg.m_lParticipantID;
        added.eligible = dlg.m_bEligible;
        added.lastName = dlg.m_strLastName;
        added.firstName = dlg.m_strFirstName;
        added.mi = dlg.m_strMI;
        return true;
    };
    const CRosterLogic::AddOutcome outcome = m_logic->AddToRoster(strID, bParticipantID, newParticipant);
    CMaskEditCtrl* id = m_ui->editIDNumber;
    switch (outcome.result) {
    // An added player also needs the field emptied for the next number, hence the fall-through.
    // Cancelled and Refused leave the number in place so it can be corrected or tried again.
    case CRosterLogic::AddResult::Added: AppendLine(outcome.line); [[fallthrough]];
    case CRosterLogic::AddResult::Declined:
        id->SetUnformattedValue(QString());
        id->setFocus();
        break;
    case CRosterLogic::AddResult::Cancelled: id->setFocus(); break;
    case CRosterLogic::AddResult::Refused:
        ShowRosterError(outcome.error);
        break;
    }
}

// ---------------------------------------------------------- captain, removal

void CRosterDlg::OnMarkAsCaptain() {
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1) {
        ShowRosterError(CRosterLogic::kWarningTitle, CRosterLogic::kSelectOneCaptain);
        return;
    }
    CDataGridCtrl* grid = m_ui->gridRoster;
    // Finds the present captain by the grid's tick; -1 means the team has none and is passed on as
    // the old captain's ID.
    int captain = -1;
    for (int row = 0; row < grid->RowCount() && captain < 0; ++row)
        if (grid->IsCellTicked(row, kCaptain)) captain = row;
    const int chosen = rows.front();
    CRosterError error;
    // The logic goes first, so a refusal leaves both the ticks and m_lines as they were.
    if (!m_logic->MarkAsCaptain(captain < 0 ? -1 : m_lines[static_cast<size_t>(captain)].participantID,
                                m_lines[static_cast<size_t>(chosen)].participantID, error)) {
        ShowRosterError(error);
        return;
    }
    // The old tick is cleared before the new one is set. If the chosen row is already the
    // captain's, say row 2 for both, it is cleared and ticked again; the reverse order would leave
    // no captain shown.
    if (captain >= 0) {
        grid->SetCellTicked(captain, kCaptain, false);
        m_lines[static_cast<size_t>(captain)].captain = false;
    }
    grid->SetCellTicked(chosen, kCaptain, true);
    m_lines[static_cast<size_t>(chosen)].captain = true;
}

void CRosterDlg::OnPrintRoster() { CPrintRostersDlg::PrintRosters(false, g_lSportID, 0, 0, m_nTeamID); }

void CRosterDlg::OnRemovePlayers() {
    if (!g_CurrentRights.GetDeleteRoster()) {
        ShowRosterError(CRosterLogic::kErrorTitle, CRosterLogic::kNoRight);
        return;
    }
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    if (!CRosterLogic::Ask(CRosterLogic::RemoveQuestion(static_cast<int>(rows.size())))) return;
    // Asked only when the sheet has a statistics table. A no here keeps the statistics but doesn't
    // stop the removal.
    const bool bStatistics =
        !m_strStatisticsTable.IsEmpty() && CRosterLogic::Ask(CRosterLogic::kRemoveStatisticsQuestion);
    std::vector<long> ids;
    // The IDs are collected while the row numbers still match m_lines.
    for (int row : rows) ids.push_back(m_lines[static_cast<size_t>(row)].participantID);
    CRosterError error;
    if (!m_logic->RemovePlayers(ids, bStatistics, error)) {
        ShowRosterError(error);
        return;
    }
    // Runs from the bottom up because each removal shifts the rows below it. With rows 1 and 3
    // chosen, 3 goes first and 1 is still right; the other way round, old row 3 would have become
    // row 2. Grid and m_lines shrink together to stay parallel.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        m_ui->gridRoster->RemoveRow(*it);
        m_lines.erase(m_lines.begin() + *it);
    }
}

// ------------------------------------------------------------ grid events

void CRosterDlg::OnRosterDoubleClick(int nRow, int nColumn) {
    if (nColumn != kName || nRow < 0 || nRow >= static_cast<int>(m_lines.size())) return;
    // A reference into m_lines, used again after the participant dialog closes, so nothing may add
    // or remove lines while that dialog runs.
    CRosterLine& line = m_lines[static_cast<size_t>(nRow)];
    if (!line.found) return;
    CParticipantDlg dlg(this);
    dlg.m_nMode = VK_MODE_EDIT;
    dlg.m_lParticipantID = line.participantID;
    if (dlg.exec() != QDialog::Accepted) return;
    line.name = CParticipantEditor::HoldsName(dlg.m_strLastName, dlg.m_strFirstName, dlg.m_strMI);
    m_ui->gridRoster->SetCellValue(nRow, kName, ToQ(line.name));
}

void CRosterDlg::OnRosterCellChanged(int nRow, int nColumn) {
    // Changes in the fixed columns end here, including the Played tick set just below, which
    // therefore can't start another round.
    if (nColumn < kFirstStatistic || nRow < 0 || nRow >= static_cast<int>(m_lines.size())) return;
    CDataGridCtrl* grid = m_ui->gridRoster;
    // Entering a statistic implies that the player took part, so the tick returns even if it had
    // been taken out before.
    grid->SetCellTicked(nRow, kPlayed, true);
    std::vector<CString> values = RowValues(nRow);
    m_logic->ComputeFormulas(values);
    // Writes back the formula results alone; the cells the user types in keep their text.
    for (size_t s = 0; s < m_statistics.size(); ++s)
        if (m_statistics[s].formula) grid->SetCellValue(nRow, kFirstStatistic + static_cast<int>(s), ToQ(values[s]));
}

// ----------------------------------------------------------------- closing

void CRosterDlg::OnCancel() {
    // Calls the base class directly: this class's reject() leads back to OnCancel and would
    // recurse without end.
    if (m_bRosterOnly) {
        QDialog::reject();
        return;
    }
    CDataGridCtrl* grid = m_ui->gridRoster;
    // Ends an open cell edit before ReadGrid takes the cell texts, so the last entry counts too.
    grid->FinishEdit();
    ReadGrid();
    CRosterError error;
    int badLine = -1, badStatistic = -1;
    if (m_logic->StoreStatistics(m_lines, error, badLine, badStatistic)) {
        accept();
        return;
    }
    // The sheet stays open with what was typed.
    if (badLine >= 0) {
        // The logic names the statistic by its place in m_statistics; place 2 becomes column
        // kFirstStatistic + 2. A badLine still at -1 means the error belongs to no cell, and it is
        // shown through ShowRosterError instead.
        const int column = kFirstStatistic + badStatistic;
        grid->SelectCell(badLine, column);
        const QRect cell = grid->CellRect(badLine, column);
        CBalloonTip::LaunchAt(ToQ(error.title), ToQ(error.text), grid->mapToGlobal(cell.topLeft() + QPoint(10, 5)),
                              CBalloonTip::Error, 4000,
                              CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::CloseOnMouseMove |
                                  CBalloonTip::NoFadeOut);
        return;
    }
    ShowRosterError(error);
}

// Goes past the override below, which would store the statistics.
void CRosterDlg::OnCancelSheet() { QDialog::reject(); }

// Qt calls reject() for Escape and for the window's close box, so both act like buttonClose: with
// statistics shown they store them, and a failed store keeps the window open.
void CRosterDlg::reject() { OnCancel(); }
