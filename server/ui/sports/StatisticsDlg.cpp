/*
 * Keeps the list of a sport's statistics in two parallel stores, the grid and m_rows, where grid
 * row i shows m_rows[i]. LoadGrid empties and refills both, AppendRow adds to both, and the edit
 * and delete handlers turn the selected row number back into a statistic through m_rows. After an
 * edit or a delete the list is read from storage again, while an added statistic is appended from
 * the editor's fields. The sport id, table name and sport model must be set before exec, because
 * OnInitDialog loads the grid before the modal loop starts.
 */
#include "server/ui/sports/StatisticsDlg.h"

#include <QtCore/QSignalBlocker>

#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "server/core/shell/ServerState.h"
#include "server/core/sports/StatisticDefaults.h"
#include "server/ui/sports/StatisticDlg.h"
#include "server/core/sports/StatisticsMaintenance.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_StatisticsDlg.h"

namespace {

// The values are grid column indexes, so their order must follow the AddColumn calls in the
// constructor.
enum { kTitleColumn, kFormulaColumn, kColumnNameColumn };

}  // namespace

CStatisticsDlg::CStatisticsDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CStatisticsDlg>()) {
    m_ui->setupUi(this);
    CDataGridCtrl* grid = m_ui->gridStatistics;
    grid->AddColumn("Statistic");
    grid->AddColumn("Formula");
    grid->AddColumn("Column Name");
    grid->SetColumnWidth(kTitleColumn, 150);
    grid->SetColumnWidth(kFormulaColumn, 200);
    grid->SetColumnWidth(kColumnNameColumn, 140);
    for (int c = kTitleColumn; c <= kColumnNameColumn; ++c) grid->SetColumnLocked(c, true);
    // A sorted grid would move its rows without moving m_rows, and a selected row number would
    // then pick the wrong statistic.
    grid->SetSortingEnabled(false);
    connect(grid, &CDataGridCtrl::selectionChanged, this, &CStatisticsDlg::OnRowChanged);
    connect(m_ui->buttonAdd, &QPushButton::clicked, this, &CStatisticsDlg::OnAddStatistic);
    connect(m_ui->buttonEdit, &QPushButton::clicked, this, &CStatisticsDlg::OnEditStatistic);
    connect(m_ui->buttonDelete, &QPushButton::clicked, this, &CStatisticsDlg::OnDeleteStatistic);
    connect(m_ui->buttonRestore, &QPushButton::clicked, this, &CStatisticsDlg::OnRestoreDefaults);
    connect(m_ui->buttonClose, &QPushButton::clicked, this, &CStatisticsDlg::reject);
}

// Called while m_ui and m_rows still exist. The grid is a child widget and is destroyed later, by
// the base class, when a selection report reaching OnRowChanged would find both members gone.
CStatisticsDlg::~CStatisticsDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CStatisticsDlg::Grid() const { return m_ui->gridStatistics; }
QPushButton* CStatisticsDlg::AddButton() const { return m_ui->buttonAdd; }
QPushButton* CStatisticsDlg::EditButton() const { return m_ui->buttonEdit; }
QPushButton* CStatisticsDlg::DeleteButton() const { return m_ui->buttonDelete; }
QPushButton* CStatisticsDlg::RestoreButton() const { return m_ui->buttonRestore; }
QPushButton* CStatisticsDlg::CloseButton() const { return m_ui->buttonClose; }

void CStatisticsDlg::OnInitDialog() {
    LoadGrid();
    if (m_rows.empty()) RestoreDefaults(false);
    // Edit and Delete start disabled and come on when OnRowChanged receives a valid row.
    EnableRowButtons(false);
}

int CStatisticsDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

// Both stores are emptied before the read, so a failed load leaves an empty grid and an empty
// m_rows, still in step.
void CStatisticsDlg::LoadGrid() {
    m_ui->gridStatistics->RemoveAllRows();
    m_rows.clear();
    std::vector<CQBStatistic> statistics;
    CString error;
    if (!CStatisticsMaintenance(m_lSportID).Load(statistics, error)) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (const CQBStatistic& s : statistics) AppendRow(s);
}

// The statistic's id goes in as the row's key, which is how ReadGridAgain finds the statistic
// again after its row number has changed.
int CStatisticsDlg::AppendRow(const CQBStatistic& statistic) {
    m_rows.push_back(statistic);
    return m_ui->gridStatistics->AppendRow(
        {ToQ(statistic.GetStatName()), ToQ(statistic.GetFormula()), ToQ(statistic.GetColumnName())},
        statistic.GetID());
}

void CStatisticsDlg::ReadGridAgain(long lSelectID) {
    CDataGridCtrl* grid = m_ui->gridStatistics;
    {
        // Clearing and refilling would otherwise report passing selections to OnRowChanged while
        // the stores are half filled. As the reports are blocked, the buttons are set by hand
        // below.
        const QSignalBlocker block(grid);
        LoadGrid();
        // The statistic acted on stays selected; none when it is gone.
        if (!grid->SelectRowOfKey(lSelectID)) grid->SelectRow(-1);
    }
    const int row = grid->SelectedRow();
    EnableRowButtons(row >= 0 && row < int(m_rows.size()));
}

void CStatisticsDlg::EnableRowButtons(bool enable) {
    m_ui->buttonEdit->setEnabled(enable);
    m_ui->buttonDelete->setEnabled(enable);
}

// With three statistics, rows 0 to 2 enable the buttons; -1 (no selection) and 3 disable them.
void CStatisticsDlg::OnRowChanged(int row) { EnableRowButtons(row >= 0 && row < int(m_rows.size())); }

void CStatisticsDlg::OnAddStatistic() {
    CStatisticDlg dlg(this);
    dlg.m_lSportID = m_lSportID;
    dlg.m_nEditMode = VK_MODE_NEW;
    dlg.m_strStatisticsTable = m_strStatisticsTable;
    if (dlg.exec() != QDialog::Accepted) return;
    // Taken over before the next action, since later adds, edits and deletes pass this name on and
    // the opener reads it at the end.
    m_strStatisticsTable = dlg.m_strStatisticsTable;
    CQBStatistic row;
    row.SetID(dlg.m_lStatisticID);
    row.SetQBSportID(m_lSportID);
    row.SetStatName(dlg.m_strStatName);
    row.SetFormula(dlg.m_strFormula);
    row.SetColumnName(dlg.m_strColumnName);
    AppendRow(row);
}

void CStatisticsDlg::OnEditStatistic() {
    const int row = m_ui->gridStatistics->SelectedRow();
    if (row < 0 || row >= int(m_rows.size())) return;
    // A reference into m_rows, which ReadGridAgain clears. The id used for that call therefore
    // comes from the dialog and not from here.
    CQBStatistic& statistic = m_rows[size_t(row)];
    CStatisticDlg dlg(this);
    dlg.m_lSportID = m_lSportID;
    dlg.m_nEditMode = VK_MODE_EDIT;
    dlg.m_lStatisticID = statistic.GetID();
    dlg.m_strStatName = statistic.GetStatName();
    dlg.m_strFormula = statistic.GetFormula();
    dlg.m_strColumnName = statistic.GetColumnName();
    dlg.m_strStatisticsTable = m_strStatisticsTable;
    dlg.exec();
    // The statistics as stored, whatever the editor ended with: its save
    // (a rename rewrites the formulas that named the old title), or its
    // refusal over another user's change or delete (the list drops a
    // statistic that is gone).
    ReadGridAgain(dlg.m_lStatisticID);
}

void CStatisticsDlg::OnDeleteStatistic() {
    const int row = m_ui->gridStatistics->SelectedRow();
    if (row < 0 || row >= int(m_rows.size())) return;
    // A copy, because the loop below may refill m_rows while the statistic is still needed.
    const CQBStatistic statistic = m_rows[size_t(row)];
    const CStatisticsMaintenance maintenance(m_lSportID);
    CString error;
    // A delete that would be refused is refused before the question.
    if (!maintenance.MayDelete(statistic, error)) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CQBStatistic asked = statistic;
    CStatisticsMaintenance::Result result = CStatisticsMaintenance::NotDone;
    // Example: the list shows 'Points' while another user has stored 'Scores'. Delete answers
    // Renamed and puts 'Scores' into stored, the list is read again, and the second round asks
    // about 'Scores'. Any other result ends the loop, and any answer but Yes leaves with nothing
    // deleted.
    for (;;) {
        // Asked with no row locked: the delete reads the statistic again
        // under lock once the answer is in.
        const CString question = CString::Sprintf(
            "Are you sure you want to delete '%s'\n\nWARNING:  This will remove any numbers entered for this statistic.",
            asked.GetStatName());
        if (MessageBox(nullptr, question, "Question", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        CString stored;
        result = maintenance.Delete(asked, m_strStatisticsTable, error, &stored);
        if (result != CStatisticsMaintenance::Renamed) break;
        // Another user renamed it meanwhile: asked again by its stored title.
        ReadGridAgain(asked.GetID());
        asked.SetStatName(stored);
    }
    ReadGridAgain(asked.GetID());
    // Shown after the list was read again, so the message stands over the statistics as they are
    // now.
    if (result != CStatisticsMaintenance::Done) AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}

void CStatisticsDlg::OnRestoreDefaults() { RestoreDefaults(true); }

void CStatisticsDlg::RestoreDefaults(bool bAsked) {
    // The defaults are read before anything is dropped.
    CStringArray titles;
    if (!CStatisticDefaults::Read(g_strProgramFolder + "/vkqbserv.ini", m_strSportModel, titles)) {
        if (bAsked)
            AfxMessageBox(CString::Sprintf("There are no default statistics for the sport model \"%s\".",
                                           m_strSportModel),
                          MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Asked only when the sport has a statistics table, also on the automatic call from
    // OnInitDialog. Without a table the defaults go in with no question.
    if (!m_strStatisticsTable.IsEmpty() &&
        MessageBox(nullptr,
                   "Restoring the defaults will drop the statistics table and any statistics that have been "
                   "entered.\n\nRestore Defaults?",
                   "Caution", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CString error;
    CStatisticsMaintenance(m_lSportID).RestoreDefaults(titles, m_strStatisticsTable, error);
    // Read again whether or not the restore worked, so the grid shows what is stored; the error
    // text, if any, follows.
    LoadGrid();
    EnableRowButtons(false);
    if (!error.IsEmpty()) AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}
