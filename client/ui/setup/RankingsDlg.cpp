/*
 * Edits the ranking ranges for offense, defense and sportsmanship in three grids, with a check box
 * for the point difference. CRankingGrids carries the values both ways: loading fills one and
 * ShowGrids puts it into the controls, and Save reads the controls back into another. In New
 * Season the dialog opens locked on the defaults, "Edit" unlocks it, and the cancel button,
 * labelled "Next >>", saves on the way out. In the other modes it opens on the stored rankings,
 * and the edit button, labelled "Save", saves and closes.
 */
#include "client/ui/setup/RankingsDlg.h"

#include <QtWidgets/QApplication>

#include "uikit/BalloonTip.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "desktop/ui/EditDialogSupport.h"
#include "platform/ProgramFolder.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_RankingsDlg.h"

CRankingsDlg::CRankingsDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CRankingsDlg>()) {
    m_ui->setupUi(this);
    for (CDataGridCtrl* grid : {m_ui->gridOffense, m_ui->gridDefense, m_ui->gridSportsmanship}) SetupGrid(grid);
    // The three grids start at one height, beside the check box.
    const int caption = m_ui->checkPointDiff->sizeHint().height();
    for (QLabel* label : {m_ui->labelOffense, m_ui->labelDefense, m_ui->labelSportsmanship})
        label->setMinimumHeight(caption);
    connect(m_ui->buttonEdit, &QPushButton::clicked, this, &CRankingsDlg::OnEdit);
    connect(m_ui->buttonRestoreDefaults, &QPushButton::clicked, this, &CRankingsDlg::OnRestoreDefaults);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CRankingsDlg::reject);
    connect(m_ui->checkPointDiff, &QCheckBox::toggled, this, [this](bool on) { m_bPointDiff = on; });
}

// Comes before the grids are destroyed, since a cell change reported during that would run
// KeepBlankRow on a grid being taken down.
CRankingsDlg::~CRankingsDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CRankingsDlg::OffenseGrid() const { return m_ui->gridOffense; }
CDataGridCtrl* CRankingsDlg::DefenseGrid() const { return m_ui->gridDefense; }
CDataGridCtrl* CRankingsDlg::SportsmanshipGrid() const { return m_ui->gridSportsmanship; }
QCheckBox* CRankingsDlg::PointDiffBox() const { return m_ui->checkPointDiff; }
QPushButton* CRankingsDlg::EditButton() const { return m_ui->buttonEdit; }
QPushButton* CRankingsDlg::RestoreDefaultsButton() const { return m_ui->buttonRestoreDefaults; }
QPushButton* CRankingsDlg::CancelButton() const { return m_ui->buttonCancel; }

void CRankingsDlg::SetupGrid(CDataGridCtrl* grid) {
    // KeepBlankRow and ReadGrid expect the blank row at the end, and sorting would move it.
    grid->SetSortingEnabled(false);
    // The order must agree with kEquals, kMinimum, kMaximum and kBonus, and with the order of the
    // values given to AppendRow.
    const struct {
        const char* caption;
        int width;
        const char* format;
    } columns[] = {{"Equals", 52, ""}, {"Minimum", 72, "0.00"}, {"Maximum", 72, "0.00"}, {"Bonus", 52, ""}};
    for (const auto& c : columns) {
        const int column = grid->AddColumn(c.caption);
        grid->SetColumnWidth(column, c.width);
        grid->SetColumnFormat(column, c.format);
    }
    grid->SetColumnKind(kEquals, CDataGridCtrl::ColumnKind::Tick);
    grid->SetColumnTextLimit(kMinimum, 20);
    grid->SetColumnTextLimit(kMaximum, 20);
    grid->SetColumnTextLimit(kBonus, 9);
    grid->setMinimumSize(270, 380);
    connect(grid, &CDataGridCtrl::cellChanged, this, [this, grid](int, int) { KeepBlankRow(grid); });
}

// Keeps an empty last row for typing a new range. With 3 ranges in rows 0 to 2 and a blank row 3,
// typing in row 3 leaves no blank row at the end, so row 4 is added. An empty grid gets its first
// row this way, and a repeated call adds nothing.
void CRankingsDlg::KeepBlankRow(CDataGridCtrl* grid) {
    const int rows = grid->RowCount();
    if (rows > 0 && RowRange(grid, rows - 1).IsBlank()) return;
    grid->AppendRow({0, QString(), QString(), QString()});
}

void CRankingsDlg::FillGrid(CDataGridCtrl* grid, const std::vector<CRankingRange>& ranges) {
    grid->RemoveAllRows();
    for (const CRankingRange& r : ranges)
        grid->AppendRow({r.equals ? 1 : 0, ToQ(r.minimum), ToQ(r.maximum), ToQ(r.bonus)});
    KeepBlankRow(grid);
    if (grid->RowCount() > 0) grid->SelectRow(0);
}

CRankingRange CRankingsDlg::RowRange(CDataGridCtrl* grid, int row) {
    CRankingRange range;
    // The tick column is filled with 1 or 0 but reads back as text, "X" when ticked.
    range.equals = grid->CellText(row, kEquals) == "X";
    range.minimum = ToC(grid->CellText(row, kMinimum));
    range.maximum = ToC(grid->CellText(row, kMaximum));
    range.bonus = ToC(grid->CellText(row, kBonus));
    return range;
}

std::vector<CRankingRange> CRankingsDlg::ReadGrid(CDataGridCtrl* grid) const {
    std::vector<CRankingRange> ranges;
    for (int r = 0; r < grid->RowCount(); ++r) ranges.push_back(RowRange(grid, r));
    // The empty rows at the end are where new ranges would be typed.
    while (!ranges.empty() && ranges.back().IsBlank()) ranges.pop_back();
    return ranges;
}

void CRankingsDlg::ShowGrids(const CRankingGrids& grids) {
    FillGrid(m_ui->gridOffense, grids.offense);
    FillGrid(m_ui->gridDefense, grids.defense);
    FillGrid(m_ui->gridSportsmanship, grids.sportsmanship);
    // Set directly because toggled is sent only when the box really changes.
    m_bPointDiff = grids.pointDiff;
    m_ui->checkPointDiff->setChecked(m_bPointDiff);
}

void CRankingsDlg::OnInitDialog() {
    // In New Season nothing is loaded into m_setup afterwards, as LoadDefaults fills only the
    // grids, so the first Save starts with these ids at -1.
    m_setup.m_nOffenseID = m_setup.m_nDefenseID = m_setup.m_nSportsmanshipID = -1;
    if (m_nMode == VK_MODE_NEW_SEASON) {
        m_ui->buttonCancel->setText("Next >>");
        LoadDefaults();
        SetEditMode(false);
        return;
    }
    m_ui->buttonCancel->setText("Cancel");
    m_ui->buttonEdit->setText("Save");
    SetEditMode(true);
    CRankingGrids grids;
    CString error;
    if (!m_setup.Load(g_lSportID, grids, error)) AfxMessageBox(error, MB_OK | MB_ICONSTOP);
    // Runs after a failed load too, so each grid still gets its blank row.
    ShowGrids(grids);
}

int CRankingsDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

// Leaves the edit and cancel buttons alone, since they must work while the rest is locked.
void CRankingsDlg::SetEditMode(bool bEnable) {
    m_ui->buttonRestoreDefaults->setEnabled(bEnable);
    m_ui->gridOffense->setEnabled(bEnable);
    m_ui->gridDefense->setEnabled(bEnable);
    m_ui->gridSportsmanship->setEnabled(bEnable);
    m_ui->checkPointDiff->setEnabled(bEnable);
}

void CRankingsDlg::LoadDefaults() {
    WaitCursor wait;
    CRankingGrids grids;
    // The present state of the box goes in first, so it stays if the defaults do not set it.
    grids.pointDiff = m_ui->checkPointDiff->isChecked();
    CRankingsSetup::LoadDefaults(ProgramFilePath("vkqbclnt.ini"), CRankingsSetup::SportModel(g_lSportID), grids);
    ShowGrids(grids);
}

bool CRankingsDlg::Save() {
    CRankingGrids grids;
    CString error;
    {
        WaitCursor wait;
        // Ends an edit still open in a cell, so that its text is in the grid before ReadGrid runs.
        // A blank row added by this is dropped again there.
        for (CDataGridCtrl* grid : {m_ui->gridOffense, m_ui->gridDefense, m_ui->gridSportsmanship}) grid->FinishEdit();
        m_bPointDiff = m_ui->checkPointDiff->isChecked();
        grids.offense = ReadGrid(m_ui->gridOffense);
        grids.defense = ReadGrid(m_ui->gridDefense);
        grids.sportsmanship = ReadGrid(m_ui->gridSportsmanship);
        grids.pointDiff = m_bPointDiff;
        // From here on an empty error means success. A failure without a text is given one, or it
        // would pass for a save.
        if (m_setup.Save(g_lSportID, grids, error)) error.Empty();
        else if (error.IsEmpty()) error = "The rankings could not be saved.";
    }
    if (!error.IsEmpty()) {
        VkShowSaveRefusal(error, m_setup.IsLastErrorFromDatabase(), this);
        // Another user's change: the rankings as now stored, to change
        // again.
        if (m_setup.IsLastErrorStale()) {
            // The kind of the last error is asked for before this second Load uses m_setup again.
            // If the load fails, the grids keep what the user typed.
            CRankingGrids stored;
            if (m_setup.Load(g_lSportID, stored, error)) ShowGrids(stored);
        }
        return false;
    }
    if (m_nMode != VK_MODE_NEW_SEASON)
        MessageBox(nullptr, "ReCalculate divisions if this change affects any previous results.", "Note",
                   MB_OK | MB_ICONEXCLAMATION);
    return true;
}

// In New Season this only unlocks the controls, and the saving is left to reject. Otherwise a
// refused save keeps the dialog open.
void CRankingsDlg::OnEdit() {
    if (m_nMode == VK_MODE_NEW_SEASON) {
        SetEditMode(true);
        return;
    }
    if (Save()) accept();
}

// Changes the controls only; the stored rankings stay as they are until Save.
void CRankingsDlg::OnRestoreDefaults() {
    for (CDataGridCtrl* grid : {m_ui->gridOffense, m_ui->gridDefense, m_ui->gridSportsmanship}) grid->RemoveAllRows();
    LoadDefaults();
}

// Escape and the window's close button come here as well, so in New Season they also save first,
// and a refused save keeps the dialog open. The result is Rejected even after a successful save,
// so the opener cannot tell from exec() that something was stored.
void CRankingsDlg::reject() {
    if (m_nMode == VK_MODE_NEW_SEASON && !Save()) return;
    QDialog::reject();
}
