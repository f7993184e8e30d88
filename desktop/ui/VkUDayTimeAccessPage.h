// The "Day/Time Access" page: a grid of seven day columns (Sunday to
// Saturday) and one row per time slot of the chosen time range, on which a
// user paints the times at which access is allowed (blue) or allowed at the
// off-peak rate (green). A host embeds the page in its own tab widget,
// hands it the time frames it knows with AddTimeFrame, shows it, calls
// OnOK when its sheet is confirmed and reads the frames back.
//
// Painting: a left click switches a cell between no access and access, a
// right click between access and off-peak; dragging paints access, and
// scrolls the grid a row at a time when the pointer leaves it above or
// below.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

#include "platform/OleDateTime.h"
#include "desktop/core/VkUDayTime.h"

class CDataGridCtrl;
class QComboBox;
class QPushButton;

namespace Ui {
class CVkUDayTimeAccessPage;
}

class CVkUDayTimeAccessPage : public QWidget {
    Q_OBJECT
public:
    // The time range is an index of VkUTimeRange (15 minutes by default).
    explicit CVkUDayTimeAccessPage(QWidget* parent = nullptr);
    explicit CVkUDayTimeAccessPage(int nTimeRange, QWidget* parent = nullptr);
    ~CVkUDayTimeAccessPage() override;

    // The frames: what the host added until OnOK, what the grid showed at
    // OnOK after it. The index must lie between 0 and the count less one.
    void AddTimeFrame(int nDay, const COleDateTime& startTime, const COleDateTime& endTime, bool bOffPeak);
    void ResetTimeFrameArray();
    int GetTimeFrameCount() const;
    int GetTimeFrameDay(int nIndex) const;
    COleDateTime GetTimeFrameStartTime(int nIndex) const;
    COleDateTime GetTimeFrameEndTime(int nIndex) const;
    bool GetTimeFrameOffPeak(int nIndex) const;

    // Rebuilds the frames from the grid: a day whose column still shows
    // what it showed when the page was first shown (or at the last OnOK)
    // keeps its frames as they were handed in, times not on the grid's
    // slots included; a day painted since takes the frames its column
    // shows.
    void OnOK();

    int GetTimeRange() const { return m_nTimeRange; }
    // The value of a cell of the grid (0 none, 1 access, 2 off-peak).
    int CellValue(int nRow, int nDay) const { return m_cells.Cell(nRow, nDay); }

    // The controls (hosts and tests). Column 0 of the grid holds the row
    // labels ("Time"); the days are columns 1 to 7.
    CDataGridCtrl* DayTimeTable() const;
    QComboBox* TimeRangeCombo() const;
    QPushButton* AddTimeFrameButton() const;

public slots:
    void OnLfClickVkuDayTimeTable(int nRow, int nDay);
    void OnRtClickVkuDayTimeTable(int nRow, int nDay);
    void OnMouseDownVkuDayTimeTable(int nRow, int nDay);
    // The pointer at a point of the grid's viewport while a button is down.
    void OnMouseMoveVkuDayTimeTable(const QPoint& viewportPos);
    void OnMouseUpVkuDayTimeTable();
    void OnSelchangeVkuTimeRangeCombo(int nIndex);
    void OnVkuAddTimeframeButton();

protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitPage();
    void BuildGrid();
    void SetLabels();
    void ShowCell(int nRow, int nDay);
    void ShowCells();
    void PaintDragged(int nRow, int nDay);

    std::unique_ptr<Ui::CVkUDayTimeAccessPage> m_ui;
    int m_nTimeRange = VKU_RANGE_15_MINUTES;
    CVkUAccessGrid m_cells;
    std::vector<VkUTimeFrame> m_frames;
    // The grid and the frames as the page showed them (InitPage, OnOK).
    CVkUAccessGrid m_shownCells;
    std::vector<VkUTimeFrame> m_shownFrames;
    bool m_bInitialised = false;
    bool m_bPainting = false;
    bool m_bDragged = false;  // the pointer left the cell pressed
    int m_nPressRow = -1, m_nPressDay = -1;
    int m_nLastRow = -1, m_nLastDay = -1;
};
