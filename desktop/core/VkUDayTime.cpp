/*
 * Converts between stored time frames, dialog choices and a grid of day columns and slot rows. The
 * range fixes the slot length, and from it follow the row count, the row times and the rounding of
 * times to rows. Frames and choices both become half-open row spans that are painted onto days;
 * reading back walks each day's column and joins equal neighbours into frames. A new range needs a
 * Reset, which empties the grid, so stored frames are painted after it.
 */
#include "desktop/core/VkUDayTime.h"

#include <algorithm>

namespace {

constexpr int kMinutesPerDay = 24 * 60;

bool ValidRange(int nRange) { return nRange >= 0 && nRange < CVkUAccessGrid::kRanges; }

// nMinutes has to stay below 1440, since 24:00 is no time of day.
COleDateTime TimeOfDay(int nMinutes) {
    COleDateTime time;
    time.SetTime(nMinutes / 60, nMinutes % 60, 0);
    return time;
}

}  // namespace

const char* CVkUAccessGrid::RangeCaption(int nRange) {
    static const char* const captions[kRanges] = {"5 Minutes", "10 Minutes", "15 Minutes", "30 Minutes", "Hours"};
    return ValidRange(nRange) ? captions[nRange] : "";
}

// An unknown range counts as 15 minutes, the same fallback as in Reset, so RowCount never divides
// by zero.
int CVkUAccessGrid::SlotMinutes(int nRange) {
    static const int minutes[kRanges] = {5, 10, 15, 30, 60};
    return ValidRange(nRange) ? minutes[nRange] : 15;
}

int CVkUAccessGrid::RowCount(int nRange) { return kMinutesPerDay / SlotMinutes(nRange); }

// With 15-minute slots row 52 is minute 780 and reads "1:00 PM"; row 53 is minute 795 and reads
// "15".
CString CVkUAccessGrid::RowLabel(int nRange, int nRow) {
    const int minutes = nRow * SlotMinutes(nRange);
    const int hour = minutes / 60, minute = minutes % 60;
    if (minute != 0) return CString::Sprintf("%d", minute);
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return CString::Sprintf("%d:00 %s", hour12, hour < 12 ? "AM" : "PM");
}

COleDateTime CVkUAccessGrid::RowTime(int nRange, int nRow) { return TimeOfDay(nRow * SlotMinutes(nRange)); }

int CVkUAccessGrid::StartRow(int nRange, const COleDateTime& time) {
    const int slot = SlotMinutes(nRange);
    if (slot == 60) return time.GetHour();
    // Rounds up to the next slot: 9:20 with 15-minute slots gives 9 * 4 + 34 / 15 = 38, the row of
    // 9:30.
    return time.GetHour() * (60 / slot) + (time.GetMinute() + slot - 1) / slot;
}

int CVkUAccessGrid::EndRow(int nRange, const COleDateTime& time) {
    const int slot = SlotMinutes(nRange);
    if (slot == 60) return time.GetHour() + (time.GetHour() == 23 && time.GetMinute() > 0 ? 1 : 0);
    // 11:59 PM with 15-minute slots gives 23 * 4 + 73 / 15 = 96, one past the last row, so a frame
    // that runs to the end of the day covers its last slot.
    return time.GetHour() * (60 / slot) + (time.GetMinute() + slot - 1) / slot;
}

void CVkUAccessGrid::Reset(int nRange) {
    m_nRange = ValidRange(nRange) ? nRange : VKU_RANGE_15_MINUTES;
    m_cells.assign(RowCount(m_nRange), std::array<int, kDays>{});
}

// Rows outside the grid are cut off and an unknown day is ignored, so callers may pass spans that
// overrun.
void CVkUAccessGrid::PaintRows(int nDay, int nStartRow, int nEndRow, int nValue) {
    if (nDay < 0 || nDay >= kDays) return;
    nStartRow = std::max(nStartRow, 0);
    nEndRow = std::min(nEndRow, Rows());
    for (int row = nStartRow; row < nEndRow; ++row) m_cells[row][nDay] = nValue;
}

void CVkUAccessGrid::PaintFrame(const VkUTimeFrame& frame) {
    PaintRows(frame.day, StartRow(m_nRange, frame.start), EndRow(m_nRange, frame.end),
              frame.offPeak ? VKU_OFF_PEAK : VKU_ACCESS);
}

// Row and day are not checked here or in RightClick; the caller passes a cell of the grid.
int CVkUAccessGrid::LeftClick(int nRow, int nDay) {
    int& cell = m_cells[nRow][nDay];
    cell = cell == VKU_NO_ACCESS ? VKU_ACCESS : VKU_NO_ACCESS;
    return cell;
}

int CVkUAccessGrid::RightClick(int nRow, int nDay) {
    int& cell = m_cells[nRow][nDay];
    cell = cell == VKU_ACCESS ? VKU_OFF_PEAK : VKU_ACCESS;
    return cell;
}

std::vector<VkUTimeFrame> CVkUAccessGrid::Frames() const {
    std::vector<VkUTimeFrame> frames;
    for (int day = 0; day < kDays; ++day) {
        // Differs from the three access values, so the first row counts as a change and can open a
        // frame.
        int previous = -1;  // none before the first row
        VkUTimeFrame run;
        for (int row = 0; row < Rows(); ++row) {
            const int value = m_cells[row][day];
            if (value == previous) continue;
            // The old run is closed before a new one opens: access followed directly by off-peak
            // gives two frames, the first ending when the second starts.
            if (previous == VKU_ACCESS || previous == VKU_OFF_PEAK) {
                run.end = RowTime(m_nRange, row);
                frames.push_back(run);
            }
            if (value > VKU_NO_ACCESS) {
                run = VkUTimeFrame();
                run.day = day;
                run.start = RowTime(m_nRange, row);
                run.offPeak = value == VKU_OFF_PEAK;
            }
            previous = value;
        }
        if (previous == VKU_ACCESS || previous == VKU_OFF_PEAK) {
            // No row follows the last one to supply an end time, so 11:59 PM stands for it; EndRow
            // rounds it up again.
            run.end = TimeOfDay(23 * 60 + 59);
            frames.push_back(run);
        }
    }
    return frames;
}

std::vector<CString> CVkUTimeFrameChoice::MinuteItems(int nRange) {
    std::vector<CString> items;
    const int slot = CVkUAccessGrid::SlotMinutes(nRange);
    for (int minute = 0; minute < 60; minute += slot) items.push_back(CString::Sprintf("%02d", minute));
    return items;
}

// Both arrays follow the dialog's order, and the index found is what pWhich receives, so they must
// be kept in step.
CString CVkUTimeFrameChoice::MissingChoice(const VkUTimeFrameChoice& choice, int* pWhich) {
    static const char* const messages[] = {"Select a start hour.", "Select a start minute.", "Select a start AM/PM.",
                                           "Select an end hour.",  "Select an end minute.",  "Select an end AM/PM."};
    const int values[] = {choice.startHour, choice.startMinute, choice.startAmPm,
                          choice.endHour,   choice.endMinute,   choice.endAmPm};
    static_assert(std::size(messages) == std::size(values));
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
        if (values[i] < 0) {
            if (pWhich) *pWhich = i;
            return messages[i];
        }
    }
    if (pWhich) *pWhich = -1;
    return CString();
}

int CVkUTimeFrameChoice::Hour(int nHourIndex, int nAmPm, bool bEnd) {
    const int hour = nHourIndex + 1;  // "1" ... "12"
    const bool pm = nAmPm == 1;
    if (hour == 12) return pm ? 12 : (bEnd ? 24 : 0);
    return pm ? hour + 12 : hour;
}

// A minute index is also a row offset, because MinuteItems steps by the slot length. With
// 15-minute slots 1:30 PM has hour index 0 and minute index 2, giving 13 * 4 + 2 = row 54.
void CVkUTimeFrameChoice::Rows(int nRange, const VkUTimeFrameChoice& choice, int& nStartRow, int& nEndRow) {
    const int perHour = 60 / CVkUAccessGrid::SlotMinutes(nRange);
    const bool hours = nRange == VKU_RANGE_HOURS;
    nStartRow = Hour(choice.startHour, choice.startAmPm, false) * perHour + (hours ? 0 : choice.startMinute);
    nEndRow = Hour(choice.endHour, choice.endAmPm, true) * perHour + (hours ? 0 : choice.endMinute);
    // An end of 12:30 AM counts from hour 24 and would give row 98 of 96 with 15-minute slots.
    nEndRow = std::min(nEndRow, CVkUAccessGrid::RowCount(nRange));
}

// An incomplete choice leaves the grid as it is. So does one that crosses midnight: 10 PM to 2 AM
// gives rows 88 to 8 with 15-minute slots, and PaintRows paints nothing.
void CVkUTimeFrameChoice::Apply(CVkUAccessGrid& grid, const VkUTimeFrameChoice& choice) {
    if (!MissingChoice(choice).IsEmpty()) return;
    int start = 0, end = 0;
    Rows(grid.Range(), choice, start, end);
    for (int day = 0; day < CVkUAccessGrid::kDays; ++day)
        if (choice.days[day]) grid.PaintRows(day, start, end, choice.offPeak ? VKU_OFF_PEAK : VKU_ACCESS);
}
