// What the day/time access page and its time-frame dialog do apart from
// their widgets: a grid of seven day columns (0 Sunday ... 6 Saturday) and
// one row per time slot, each cell no access (0), access (1) or off-peak
// access (2), turned into time frames and back.
#pragma once

#include <array>
#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"

// The slot lengths of the time-range choice, in the order of its items.
enum VkUTimeRange {
    VKU_RANGE_5_MINUTES = 0,
    VKU_RANGE_10_MINUTES = 1,
    VKU_RANGE_15_MINUTES = 2,
    VKU_RANGE_30_MINUTES = 3,
    VKU_RANGE_HOURS = 4,
};

enum VkUAccess { VKU_NO_ACCESS = 0, VKU_ACCESS = 1, VKU_OFF_PEAK = 2 };

// One time frame of a day: from start to end (the first moment after the
// frame, or 11:59 PM for a frame that runs to the end of the day). Only the
// time of day of the two times counts.
struct VkUTimeFrame {
    int day = 0;
    COleDateTime start;
    COleDateTime end;
    bool offPeak = false;

    bool operator==(const VkUTimeFrame& o) const {
        return day == o.day && offPeak == o.offPeak && start.Format("%H:%M") == o.start.Format("%H:%M") &&
               end.Format("%H:%M") == o.end.Format("%H:%M");
    }
};

class CVkUAccessGrid {
public:
    static constexpr int kDays = 7;
    static constexpr int kRanges = 5;

    // The captions of the time-range choice ("5 Minutes" ... "Hours").
    static const char* RangeCaption(int nRange);
    static int SlotMinutes(int nRange);
    static int RowCount(int nRange);
    // "12:00 AM", "1:00 AM" ... on the first row of each hour, the minutes
    // ("15") on the others; every row of the hour grid shows its hour.
    static CString RowLabel(int nRange, int nRow);
    // The time of day a row starts at (on the zero date).
    static COleDateTime RowTime(int nRange, int nRow);
    // The first row of a frame starting at the time, and the row after the
    // last row of a frame ending at it (the minutes rounded up to a whole
    // slot; in the hour grid, a time within the 11 PM hour past the hour
    // ends after the last row).
    static int StartRow(int nRange, const COleDateTime& time);
    static int EndRow(int nRange, const COleDateTime& time);

    explicit CVkUAccessGrid(int nRange = VKU_RANGE_15_MINUTES) { Reset(nRange); }

    // Every cell of a grid of that range becomes no access.
    void Reset(int nRange);
    int Range() const { return m_nRange; }
    int Rows() const { return static_cast<int>(m_cells.size()); }
    int Cell(int nRow, int nDay) const { return m_cells[nRow][nDay]; }
    void SetCell(int nRow, int nDay, int nValue) { m_cells[nRow][nDay] = nValue; }

    // Paints rows nStartRow to nEndRow - 1 of the day (within the grid);
    // nothing when the end is not after the start.
    void PaintRows(int nDay, int nStartRow, int nEndRow, int nValue);
    // Paints a stored frame: access, or off-peak access.
    void PaintFrame(const VkUTimeFrame& frame);

    // A left click: no access becomes access, anything else no access. A
    // right click: access becomes off-peak, anything else access. Both
    // return the new value.
    int LeftClick(int nRow, int nDay);
    int RightClick(int nRow, int nDay);

    // The frames the grid shows, day by day from Sunday, each day's from the
    // top: a run of access or of off-peak cells is one frame.
    std::vector<VkUTimeFrame> Frames() const;

private:
    int m_nRange = VKU_RANGE_15_MINUTES;
    std::vector<std::array<int, kDays>> m_cells;
};

// The choices of the time-frame dialog: combo indexes (-1 for none), the
// days and the off-peak box.
struct VkUTimeFrameChoice {
    int startHour = -1;    // index of "1" ... "12"
    int startMinute = -1;  // index in the minute list of the range
    int startAmPm = -1;    // 0 AM, 1 PM
    int endHour = -1;
    int endMinute = -1;
    int endAmPm = -1;
    std::array<bool, CVkUAccessGrid::kDays> days{true, true, true, true, true, true, true};
    bool offPeak = false;
};

class CVkUTimeFrameChoice {
public:
    // The items of both minute combos for the range ("00", "05", ... "55";
    // "00" alone for hours).
    static std::vector<CString> MinuteItems(int nRange);
    // The first missing choice as the dialog reports it ("Select a start
    // hour." ...), with its position (0 start hour ... 5 end AM/PM); empty
    // and -1 when everything is chosen.
    static CString MissingChoice(const VkUTimeFrameChoice& choice, int* pWhich = nullptr);
    // The hour of the day (0 to 24) of an hour item ("1" ... "12" as index
    // 0 ... 11) with AM or PM: 12 AM starts at 0 and ends at 24 (the end of
    // the day), 12 PM is noon.
    static int Hour(int nHourIndex, int nAmPm, bool bEnd);
    // The rows the choice covers in a grid of the range: [start, end).
    static void Rows(int nRange, const VkUTimeFrameChoice& choice, int& nStartRow, int& nEndRow);
    // Paints the choice on every checked day (off-peak or access).
    static void Apply(CVkUAccessGrid& grid, const VkUTimeFrameChoice& choice);
};
