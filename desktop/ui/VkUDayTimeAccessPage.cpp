/*
 * Lets the user paint a week's access times on a grid of days and time slots and turns the result
 * back into time frames. The host adds its frames before the first showing, when InitPage paints
 * them into m_cells. Clicks, drags and the time-frame dialog then change m_cells, and ShowCell
 * copies cells to the grid widget. OnOK rebuilds m_frames for the host to read. m_shownCells and
 * m_shownFrames keep the state it compares with, so days left alone keep their frames.
 */
#include "desktop/ui/VkUDayTimeAccessPage.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUTimeFrameDlg.h"
#include "ui_VkUDayTimeAccessPage.h"

using vku::ToQ;

namespace {

// The labels take column 0, so a day sits in column day + 1: Sunday, day 0, is in column 1.
constexpr int kLabelColumn = 0;
const char* const kDayNames[CVkUAccessGrid::kDays] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

QColor AccessColor(int value) {
    switch (value) {
    case VKU_ACCESS:
        return QColor(0, 0, 255);
    case VKU_OFF_PEAK:
        return QColor(0, 255, 0);
    // Every value other than the two above shows white.
    default:
        return QColor(255, 255, 255);
    }
}

}  // namespace

CVkUDayTimeAccessPage::CVkUDayTimeAccessPage(QWidget* parent) : CVkUDayTimeAccessPage(VKU_RANGE_15_MINUTES, parent) {}

// A range outside 0 to kRanges - 1 becomes 15 minutes. m_cells is built from m_nTimeRange, so that
// member must be declared before it.
CVkUDayTimeAccessPage::CVkUDayTimeAccessPage(int nTimeRange, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::CVkUDayTimeAccessPage>()),
      m_nTimeRange(nTimeRange >= 0 && nTimeRange < CVkUAccessGrid::kRanges ? nTimeRange : VKU_RANGE_15_MINUTES),
      m_cells(m_nTimeRange) {
    m_ui->setupUi(this);
    // An item's index is its range number, which OnSelchangeVkuTimeRangeCombo relies on. The list
    // is filled before the signal is connected: the first item added becomes current, and the
    // handler could then ask about clearing the frames.
    for (int range = 0; range < CVkUAccessGrid::kRanges; ++range)
        m_ui->comboTimeRange->addItem(CVkUAccessGrid::RangeCaption(range));
    m_ui->comboTimeRange->setCurrentIndex(m_nTimeRange);
    connect(m_ui->comboTimeRange, &QComboBox::currentIndexChanged, this,
            &CVkUDayTimeAccessPage::OnSelchangeVkuTimeRangeCombo);
    connect(m_ui->buttonAddTimeFrame, &QPushButton::clicked, this, &CVkUDayTimeAccessPage::OnVkuAddTimeframeButton);
    QTableWidget* table = m_ui->gridDayTime->Table();
    // Mouse events of a scroll area arrive at its viewport, so the filter goes there and not on
    // the table.
    table->viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held.
    table->viewport()->setMouseTracking(false);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

CVkUDayTimeAccessPage::~CVkUDayTimeAccessPage() = default;

void CVkUDayTimeAccessPage::AddTimeFrame(int nDay, const COleDateTime& startTime, const COleDateTime& endTime,
                                         bool bOffPeak) {
    // Only stored here; InitPage paints the frames at the first showing.
    m_frames.push_back(VkUTimeFrame{nDay, startTime, endTime, bOffPeak});
}

void CVkUDayTimeAccessPage::ResetTimeFrameArray() { m_frames.clear(); }
int CVkUDayTimeAccessPage::GetTimeFrameCount() const { return static_cast<int>(m_frames.size()); }
// The getters do not check nIndex: it must be from 0 to GetTimeFrameCount() - 1.
int CVkUDayTimeAccessPage::GetTimeFrameDay(int nIndex) const { return m_frames[nIndex].day; }
COleDateTime CVkUDayTimeAccessPage::GetTimeFrameStartTime(int nIndex) const { return m_frames[nIndex].start; }
COleDateTime CVkUDayTimeAccessPage::GetTimeFrameEndTime(int nIndex) const { return m_frames[nIndex].end; }
bool CVkUDayTimeAccessPage::GetTimeFrameOffPeak(int nIndex) const { return m_frames[nIndex].offPeak; }

CDataGridCtrl* CVkUDayTimeAccessPage::DayTimeTable() const { return m_ui->gridDayTime; }
QComboBox* CVkUDayTimeAccessPage::TimeRangeCombo() const { return m_ui->comboTimeRange; }
QPushButton* CVkUDayTimeAccessPage::AddTimeFrameButton() const { return m_ui->buttonAddTimeFrame; }

void CVkUDayTimeAccessPage::showEvent(QShowEvent* event) {
    // Done once, so hiding and showing the page again keeps what the user painted.
    if (!m_bInitialised) InitPage();
    QWidget::showEvent(event);
}

void CVkUDayTimeAccessPage::InitPage() {
    m_bInitialised = true;
    m_cells.Reset(m_nTimeRange);
    for (const VkUTimeFrame& frame : m_frames) m_cells.PaintFrame(frame);
    BuildGrid();
    m_bPainting = false;
    // Taken after the host's frames are painted: OnOK compares each day with these cells and,
    // where they match, reuses these frames.
    m_shownCells = m_cells;
    m_shownFrames = m_frames;
}

// The number of rows comes from m_cells, so m_cells must be reset to the new range before this is
// called.
void CVkUDayTimeAccessPage::BuildGrid() {
    CDataGridCtrl* grid = m_ui->gridDayTime;
    grid->Reset();
    grid->AddColumn("Time");
    grid->SetColumnWidth(kLabelColumn, 70);
    // AddColumn's result is used as the column index, so the days must be added straight after the
    // label column to keep day + 1 true.
    for (const char* day : kDayNames) grid->SetColumnWidth(grid->AddColumn(day), 80);
    for (int c = 0; c < grid->ColumnCount(); ++c) grid->SetColumnLocked(c, true);
    for (int row = 0; row < m_cells.Rows(); ++row) grid->AddRow();
    SetLabels();
    ShowCells();
}

void CVkUDayTimeAccessPage::SetLabels() {
    CDataGridCtrl* grid = m_ui->gridDayTime;
    for (int row = 0; row < grid->RowCount(); ++row) {
        grid->SetCellValue(row, kLabelColumn, ToQ(CVkUAccessGrid::RowLabel(m_nTimeRange, row)));
        grid->SetCellBackColor(row, kLabelColumn, QColor(240, 240, 240));
    }
}

void CVkUDayTimeAccessPage::ShowCell(int nRow, int nDay) {
    CDataGridCtrl* grid = m_ui->gridDayTime;
    const int value = m_cells.Cell(nRow, nDay);
    // Text and background in one colour: the cell shows as a solid block.
    grid->SetCellValue(nRow, nDay + 1, QString::number(value));
    grid->SetCellBackColor(nRow, nDay + 1, AccessColor(value));
    grid->SetCellTextColor(nRow, nDay + 1, AccessColor(value));
}

void CVkUDayTimeAccessPage::ShowCells() {
    for (int row = 0; row < m_cells.Rows(); ++row)
        for (int day = 0; day < CVkUAccessGrid::kDays; ++day) ShowCell(row, day);
}

void CVkUDayTimeAccessPage::OnLfClickVkuDayTimeTable(int nRow, int nDay) {
    if (nRow < 0 || nRow >= m_cells.Rows() || nDay < 0 || nDay >= CVkUAccessGrid::kDays) return;
    // m_cells decides what a click turns the cell into; ShowCell then reads the new value back.
    m_cells.LeftClick(nRow, nDay);
    ShowCell(nRow, nDay);
}

void CVkUDayTimeAccessPage::OnRtClickVkuDayTimeTable(int nRow, int nDay) {
    if (nRow < 0 || nRow >= m_cells.Rows() || nDay < 0 || nDay >= CVkUAccessGrid::kDays) return;
    m_cells.RightClick(nRow, nDay);
    ShowCell(nRow, nDay);
}

// Paints nothing yet: only a later move or the release tells whether this press is a drag or a
// click.
void CVkUDayTimeAccessPage::OnMouseDownVkuDayTimeTable(int nRow, int nDay) {
    m_bPainting = true;
    m_bDragged = false;
    m_nPressRow = m_nLastRow = nRow;
    m_nPressDay = m_nLastDay = nDay;
}

void CVkUDayTimeAccessPage::PaintDragged(int nRow, int nDay) {
    if (nRow < 0 || nRow >= m_cells.Rows() || nDay < 0 || nDay >= CVkUAccessGrid::kDays) return;
    // A drag sets VKU_ACCESS whatever the cell held before. The last cell is updated only for a
    // position inside the grid, so drags past the edge go on from a valid row.
    m_cells.SetCell(nRow, nDay, VKU_ACCESS);
    ShowCell(nRow, nDay);
    m_nLastRow = nRow;
    m_nLastDay = nDay;
}

void CVkUDayTimeAccessPage::OnMouseMoveVkuDayTimeTable(const QPoint& viewportPos) {
    if (!m_bPainting) return;
    QTableWidget* table = m_ui->gridDayTime->Table();
    const int height = table->viewport()->height();
    // Past the lower or upper edge the day stays that of the last cell, however far the mouse
    // moves sideways.
    if (viewportPos.y() >= height) {
        // Below the grid: one row further down a move.
        if (m_nLastDay < 0 || m_nLastRow + 1 >= m_cells.Rows()) return;
        m_bDragged = true;
        PaintDragged(m_nLastRow + 1, m_nLastDay);
        // PaintDragged has already moved m_nLastRow on: from row 19 it paints row 20, and this
        // scrolls row 20 into view.
        table->scrollTo(table->model()->index(m_nLastRow, m_nLastDay + 1), QAbstractItemView::EnsureVisible);
        return;
    }
    if (viewportPos.y() < 0) {
        // Above the grid: one row up a move while the top row is not shown.
        if (m_nLastDay < 0 || table->rowAt(0) <= 0 || m_nLastRow <= 0) return;
        m_bDragged = true;
        PaintDragged(m_nLastRow - 1, m_nLastDay);
        table->scrollTo(table->model()->index(m_nLastRow, m_nLastDay + 1), QAbstractItemView::EnsureVisible);
        return;
    }
    const int row = table->rowAt(viewportPos.y()), column = table->columnAt(viewportPos.x());
    // rowAt and columnAt give -1 where there is no cell; the label column cannot be painted
    // either.
    if (row < 0 || column <= kLabelColumn) return;
    const int day = column - 1;
    // Small movements within the pressed cell do not start a drag, so the release still counts as
    // a click. Once a drag has begun, returning to that cell paints it like any other.
    if (!m_bDragged && row == m_nPressRow && day == m_nPressDay) return;
    if (!m_bDragged) {
        // The drag has begun: the cell pressed is painted too.
        m_bDragged = true;
        PaintDragged(m_nPressRow, m_nPressDay);
    }
    PaintDragged(row, day);
}

void CVkUDayTimeAccessPage::OnMouseUpVkuDayTimeTable() { m_bPainting = false; }

void CVkUDayTimeAccessPage::mouseReleaseEvent(QMouseEvent* event) {
    // Ends a drag also when the release reaches the page itself and not the viewport.
    m_bPainting = false;
    QWidget::mouseReleaseEvent(event);
}

bool CVkUDayTimeAccessPage::eventFilter(QObject* watched, QEvent* event) {
    QTableWidget* table = m_ui->gridDayTime->Table();
    if (watched != table->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a quick pair as a double click; taken as a press, it makes two
    // fast clicks count as two.
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        const int row = table->rowAt(pos.y()), column = table->columnAt(pos.x());
        // True keeps the event from the table, so its own selection and editing do not start.
        if (row < 0 || column <= kLabelColumn) return true;
        // The right button acts at once, while the left waits for the release.
        if (mouse->button() == Qt::RightButton)
            OnRtClickVkuDayTimeTable(row, column - 1);
        else if (mouse->button() == Qt::LeftButton)
            OnMouseDownVkuDayTimeTable(row, column - 1);
        return true;
    }
    case QEvent::MouseMove:
        OnMouseMoveVkuDayTimeTable(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press and release without a drag is a click.
        if (mouse->button() == Qt::LeftButton && m_bPainting && !m_bDragged)
            OnLfClickVkuDayTimeTable(m_nPressRow, m_nPressDay);
        // Cleared after the click test above, which needs m_bPainting still set.
        OnMouseUpVkuDayTimeTable();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void CVkUDayTimeAccessPage::OnSelchangeVkuTimeRangeCombo(int nIndex) {
    // An index of -1 means no choice, and the current range needs no question.
    if (nIndex < 0 || nIndex == m_nTimeRange) return;
    if (AfxMessageBox("Changing the time range will clear all existing time frames.\n\nAre you sure you want to "
                      "change the time range?",
                      MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // Puts the old range back in the box without sending currentIndexChanged again.
        const QSignalBlocker block(m_ui->comboTimeRange);
        m_ui->comboTimeRange->setCurrentIndex(m_nTimeRange);
        return;
    }
    // Set first, because the reset of m_cells and the labels drawn by BuildGrid both use it.
    // m_shownCells keeps the former range, which tells OnOK not to reuse the old frames.
    m_nTimeRange = nIndex;
    m_frames.clear();
    m_cells.Reset(m_nTimeRange);
    BuildGrid();
}

void CVkUDayTimeAccessPage::OnVkuAddTimeframeButton() {
    CVkUTimeFrameDlg dialog(this);
    dialog.m_nTimeRange = m_nTimeRange;
    if (dialog.exec() != QDialog::Accepted) return;
    // One choice may change many cells, so the whole grid is shown again.
    CVkUTimeFrameChoice::Apply(m_cells, dialog.GetChoice());
    ShowCells();
}

void CVkUDayTimeAccessPage::OnOK() {
    if (!m_bInitialised) return;  // never shown: the frames are the host's
    const std::vector<VkUTimeFrame> painted = m_cells.Frames();
    std::vector<VkUTimeFrame> frames;
    for (int day = 0; day < CVkUAccessGrid::kDays; ++day) {
        // Cells hold whole slots, so a start such as 8:05 on the 15-minute range would be lost if
        // rebuilt from them. A day whose cells all match the remembered ones therefore keeps its
        // original frames, provided the range is the same.
        bool asShown = m_cells.Range() == m_shownCells.Range();
        for (int row = 0; asShown && row < m_cells.Rows(); ++row)
            asShown = m_cells.Cell(row, day) == m_shownCells.Cell(row, day);
        // The source is chosen day by day: if only Tuesday was repainted, day 2 comes from painted
        // and the other six from m_shownFrames. The result runs from Sunday to Saturday.
        for (const VkUTimeFrame& frame : asShown ? m_shownFrames : painted)
            if (frame.day == day) frames.push_back(frame);
    }
    m_frames = frames;
    // The saved state becomes the new basis, so a second OK compares with this one and not with
    // the first showing.
    m_shownCells = m_cells;
    m_shownFrames = m_frames;
}
