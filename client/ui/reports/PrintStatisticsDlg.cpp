/*
 * Shows the statistics of the current sport in an editable grid, stores the choices made there and
 * prints the leaders if asked. FillStatistics appends one grid row for each element of
 * m_statistics, in the same order, so the row number is the link between the two; OnOK uses it to
 * find each statistic's id. The cell colour doubles as the lock: FillStatistics paints the fixed
 * cells kGridSilver, and OnBeforeCellEdit refuses to edit them.
 */
#include "client/ui/reports/PrintStatisticsDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "client/core/reports/LeadersReport.h"
#include "platform/Notice.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_PrintStatisticsDlg.h"

namespace {

// The grey of the cells that are not edited.

}  // namespace

CPrintStatisticsDlg::CPrintStatisticsDlg(QWidget* parent)
    : CReportPane(parent), m_ui(std::make_unique<Ui::CPrintStatisticsDlg>()) {
    m_ui->setupUi(this);
    CDataGridCtrl* grid = m_ui->gridStatistics;
    // The columns must be added in the order of the Column enum, whose values serve as column
    // indexes from here on.
    grid->AddColumn("Show");
    grid->AddColumn("Stat");
    grid->AddColumn("Other");
    grid->AddColumn("Sort");
    grid->SetColumnKind(kShow, CDataGridCtrl::ColumnKind::Tick);
    grid->SetColumnKind(kOther, CDataGridCtrl::ColumnKind::List);
    grid->SetColumnList(kOther, {CLeadersReport::kTotal, CLeadersReport::kPerGame, CLeadersReport::kBoth});
    grid->SetColumnKind(kSort, CDataGridCtrl::ColumnKind::List);
    grid->SetColumnList(kSort, {CLeadersReport::kDescending, CLeadersReport::kAscending});
    grid->SetColumnWidth(kShow, 45);
    grid->SetColumnWidth(kStat, 140);
    grid->SetColumnWidth(kOther, 80);
    grid->SetColumnWidth(kSort, 60);
    connect(grid, &CDataGridCtrl::beforeEdit, this, &CPrintStatisticsDlg::OnBeforeCellEdit);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CPrintStatisticsDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CPrintStatisticsDlg::OnCancel);
    // The grid waits for the form view's FillLists (a term and sport chosen).
    m_ui->checkPrint->setChecked(true);
}

// The body runs before m_ui and the child widgets are destroyed, so the grid still exists during
// this call.
CPrintStatisticsDlg::~CPrintStatisticsDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CPrintStatisticsDlg::Grid() const { return m_ui->gridStatistics; }
QCheckBox* CPrintStatisticsDlg::PrintCheck() const { return m_ui->checkPrint; }
QPushButton* CPrintStatisticsDlg::OKButton() const { return m_ui->buttonOK; }
QPushButton* CPrintStatisticsDlg::CancelButton() const { return m_ui->buttonCancel; }

// Grid and vector are emptied together before any early return, so without a sport no old row is
// left for OnOK to store.
void CPrintStatisticsDlg::FillStatistics() {
    CDataGridCtrl* grid = m_ui->gridStatistics;
    grid->RemoveAllRows();
    m_statistics.clear();
    if (g_lSportID <= 0) return;
    CString error;
    if (!CLeadersReport::LoadStatistics(g_lSportID, m_statistics, error)) {
        AfxMessageBox(error, MB_OK | MB_ICONERROR);
        return;
    }
    for (const CQBStatistic& s : m_statistics) {
        // For a formula the grid shows the total in place of the stored value, and OnOK reads that
        // text back as its choice.
        const bool formula = !s.GetFormula().IsEmpty();
        const int row = grid->AppendRow(
            {s.GetPrint(), ToQ(s.GetStatName()), ToQ(formula ? CString(CLeadersReport::kTotal) : s.GetOther()),
             ToQ(s.GetSort())});
        grid->SetCellBackColor(row, kStat, kGridSilver);
        // A formula is listed by its total only.
        if (formula) grid->SetCellBackColor(row, kOther, kGridSilver);
    }
}

// The comparison is with the exact colour: painting another cell kGridSilver locks it too, and a
// different grey would leave it editable.
void CPrintStatisticsDlg::OnBeforeCellEdit(int nRow, int nColumn, bool* pCancel) {
    if (m_ui->gridStatistics->CellBackColor(nRow, nColumn) == kGridSilver) *pCancel = true;
}

void CPrintStatisticsDlg::OnOK() {
    CDataGridCtrl* grid = m_ui->gridStatistics;
    // Ends an open cell edit first, so that the texts read below include it.
    grid->FinishEdit();
    std::vector<CLeadersChoice> choices;
    // Row n belongs to m_statistics[n]. The loop stops at the shorter of the two, which keeps the
    // index inside the vector.
    for (int row = 0; row < grid->RowCount() && row < static_cast<int>(m_statistics.size()); ++row)
        choices.push_back({m_statistics[static_cast<size_t>(row)].GetID(), grid->IsCellTicked(row, kShow),
                           ToC(grid->CellText(row, kOther)), ToC(grid->CellText(row, kSort))});
    CString error;
    if (!CLeadersReport::StoreChoices(choices, error, &m_statistics)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
    // Without the tick, OK only stores the choices.
    if (!m_ui->checkPrint->isChecked()) return;

    CReportRun run("Statistical Leaders");
    {
        WaitCursor wait;
        CLeadersReport report(g_lSportID, g_strSportName);
        report.Print(run);
    }
    ReportOutcome(run, "");
}

// Reloading from the stored statistics is what drops the unsaved edits; the tick returns to its
// state at construction.
void CPrintStatisticsDlg::OnCancel() {
    FillStatistics();
    m_ui->checkPrint->setChecked(true);
}
