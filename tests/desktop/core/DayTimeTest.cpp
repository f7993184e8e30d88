// The day/time access grid and the time-frame dialog's choices, without a
// window.
#include <gtest/gtest.h>

#include "desktop/core/VkUDayTime.h"

namespace {

COleDateTime At(int hour, int minute) {
    COleDateTime t;
    t.SetTime(hour, minute, 0);
    return t;
}
CString Text(const COleDateTime& t) { return t.Format("%#I:%M %p"); }

TEST(DayTimeGridTest, RowsAndLabelsPerTimeRange) {
    const int rows[] = {288, 144, 96, 48, 24};
    for (int range = 0; range < CVkUAccessGrid::kRanges; ++range)
        EXPECT_EQ(CVkUAccessGrid::RowCount(range), rows[range]) << CVkUAccessGrid::RangeCaption(range);
    EXPECT_STREQ(CVkUAccessGrid::RangeCaption(VKU_RANGE_15_MINUTES), "15 Minutes");
    struct Case {
        int range, row;
        const char* label;
    } cases[] = {
        {VKU_RANGE_15_MINUTES, 0, "12:00 AM"}, {VKU_RANGE_15_MINUTES, 1, "15"},
        {VKU_RANGE_15_MINUTES, 4, "1:00 AM"},  {VKU_RANGE_15_MINUTES, 48, "12:00 PM"},
        {VKU_RANGE_15_MINUTES, 54, "30"},      {VKU_RANGE_15_MINUTES, 95, "45"},
        {VKU_RANGE_5_MINUTES, 1, "5"},         {VKU_RANGE_5_MINUTES, 287, "55"},
        {VKU_RANGE_HOURS, 13, "1:00 PM"},      {VKU_RANGE_HOURS, 23, "11:00 PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(CVkUAccessGrid::RowLabel(c.range, c.row), c.label) << c.row;
}

TEST(DayTimeGridTest, AFramePaintsItsRowsAndComesBackTheSame) {
    CVkUAccessGrid grid(VKU_RANGE_15_MINUTES);
    grid.PaintFrame(VkUTimeFrame{3, At(13, 0), At(14, 30), false});
    for (int row = 0; row < grid.Rows(); ++row)
        EXPECT_EQ(grid.Cell(row, 3), row >= 52 && row <= 57 ? VKU_ACCESS : VKU_NO_ACCESS) << row;
    const auto frames = grid.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].day, 3);
    EXPECT_EQ(Text(frames[0].start), "1:00 PM");
    EXPECT_EQ(Text(frames[0].end), "2:30 PM");
    EXPECT_FALSE(frames[0].offPeak);

    // A frame whose end is not after its start paints nothing.
    CVkUAccessGrid empty(VKU_RANGE_15_MINUTES);
    empty.PaintFrame(VkUTimeFrame{0, At(14, 0), At(14, 0), false});
    EXPECT_TRUE(empty.Frames().empty());
}

TEST(DayTimeGridTest, EndsAreRoundedUpAndTheLastRowEndsAt1159PM) {
    // 10:07 AM in the 5-minute grid covers the 10:05 row.
    CVkUAccessGrid five(VKU_RANGE_5_MINUTES);
    five.PaintFrame(VkUTimeFrame{1, At(10, 0), At(10, 7), true});
    EXPECT_EQ(five.Cell(120, 1), VKU_OFF_PEAK);
    EXPECT_EQ(five.Cell(121, 1), VKU_OFF_PEAK);
    EXPECT_EQ(five.Cell(122, 1), VKU_NO_ACCESS);

    // A column painted from 10 PM to the last row: one frame to 11:59 PM,
    // which the hour grid shows as its 10 PM and 11 PM rows.
    CVkUAccessGrid quarter(VKU_RANGE_15_MINUTES);
    quarter.PaintRows(6, 88, 96, VKU_ACCESS);
    const auto frames = quarter.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Text(frames[0].start), "10:00 PM");
    EXPECT_EQ(Text(frames[0].end), "11:59 PM");
    CVkUAccessGrid hours(VKU_RANGE_HOURS);
    hours.PaintFrame(frames[0]);
    EXPECT_EQ(hours.Cell(21, 6), VKU_NO_ACCESS);
    EXPECT_EQ(hours.Cell(22, 6), VKU_ACCESS);
    EXPECT_EQ(hours.Cell(23, 6), VKU_ACCESS);
    // Within the 11 PM hour only a time past the hour reaches the last row.
    CVkUAccessGrid hours2(VKU_RANGE_HOURS);
    hours2.PaintFrame(VkUTimeFrame{0, At(21, 0), At(23, 0), false});
    EXPECT_EQ(hours2.Cell(23, 0), VKU_NO_ACCESS);
}

TEST(DayTimeGridTest, ClicksAndRunsOfBothKinds) {
    CVkUAccessGrid grid(VKU_RANGE_30_MINUTES);
    EXPECT_EQ(grid.RightClick(2, 0), VKU_ACCESS);    // white to blue
    EXPECT_EQ(grid.RightClick(2, 0), VKU_OFF_PEAK);  // blue to green
    EXPECT_EQ(grid.LeftClick(2, 0), VKU_NO_ACCESS);  // cleared
    EXPECT_EQ(grid.LeftClick(2, 0), VKU_ACCESS);
    EXPECT_EQ(grid.RightClick(2, 0), VKU_OFF_PEAK);
    EXPECT_EQ(grid.LeftClick(2, 0), VKU_NO_ACCESS);  // off-peak too is cleared by a left click

    // Access straight into off-peak: one frame ends where the next begins.
    grid.PaintRows(0, 16, 18, VKU_ACCESS);
    grid.PaintRows(0, 18, 20, VKU_OFF_PEAK);
    grid.PaintRows(2, 0, 1, VKU_ACCESS);
    const auto frames = grid.Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], (VkUTimeFrame{0, At(8, 0), At(9, 0), false}));
    EXPECT_EQ(frames[1], (VkUTimeFrame{0, At(9, 0), At(10, 0), true}));
    EXPECT_EQ(frames[2], (VkUTimeFrame{2, At(0, 0), At(0, 30), false}));
}

TEST(TimeFrameChoiceTest, MinuteListsAndMissingChoices) {
    auto join = [](const std::vector<CString>& items) {
        CString all;
        for (const CString& i : items) all += i + " ";
        return all;
    };
    EXPECT_EQ(join(CVkUTimeFrameChoice::MinuteItems(VKU_RANGE_5_MINUTES)),
              "00 05 10 15 20 25 30 35 40 45 50 55 ");
    EXPECT_EQ(join(CVkUTimeFrameChoice::MinuteItems(VKU_RANGE_10_MINUTES)), "00 10 20 30 40 50 ");
    EXPECT_EQ(join(CVkUTimeFrameChoice::MinuteItems(VKU_RANGE_15_MINUTES)), "00 15 30 45 ");
    EXPECT_EQ(join(CVkUTimeFrameChoice::MinuteItems(VKU_RANGE_30_MINUTES)), "00 30 ");
    EXPECT_EQ(join(CVkUTimeFrameChoice::MinuteItems(VKU_RANGE_HOURS)), "00 ");

    VkUTimeFrameChoice choice;
    const char* expected[] = {"Select a start hour.", "Select a start minute.", "Select a start AM/PM.",
                              "Select an end hour.",  "Select an end minute.",  "Select an end AM/PM."};
    int* fields[] = {&choice.startHour, &choice.startMinute, &choice.startAmPm,
                     &choice.endHour,   &choice.endMinute,   &choice.endAmPm};
    for (int i = 0; i < 6; ++i) {
        int which = -2;
        EXPECT_EQ(CVkUTimeFrameChoice::MissingChoice(choice, &which), expected[i]);
        EXPECT_EQ(which, i);
        *fields[i] = 0;
    }
    int which = -2;
    EXPECT_EQ(CVkUTimeFrameChoice::MissingChoice(choice, &which), "");
    EXPECT_EQ(which, -1);
}

TEST(TimeFrameChoiceTest, TwelveOClockAndTheRowsPainted) {
    struct Case {
        int hourIndex, amPm;
        bool end;
        int hour;
    } cases[] = {
        {11, 0, false, 0},   // 12 AM start: midnight
        {11, 1, false, 12},  // 12 PM start: noon
        {11, 0, true, 24},   // 12 AM end: the end of the day
        {11, 1, true, 12},   // 12 PM end: noon
        {0, 0, false, 1},    {0, 1, true, 13}, {10, 1, false, 23},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVkUTimeFrameChoice::Hour(c.hourIndex, c.amPm, c.end), c.hour) << c.hourIndex << " " << c.amPm;

    // 12 PM to 12 AM on Monday and Friday, off-peak, in the 15-minute grid:
    // noon to the end of the day.
    VkUTimeFrameChoice choice;
    choice.startHour = 11, choice.startMinute = 0, choice.startAmPm = 1;
    choice.endHour = 11, choice.endMinute = 0, choice.endAmPm = 0;
    choice.days = {false, true, false, false, false, true, false};
    choice.offPeak = true;
    CVkUAccessGrid grid(VKU_RANGE_15_MINUTES);
    CVkUTimeFrameChoice::Apply(grid, choice);
    const auto frames = grid.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], (VkUTimeFrame{1, At(12, 0), At(23, 59), true}));
    EXPECT_EQ(frames[1].day, 5);

    // 1:45 AM to 3:15 AM in the 15-minute grid: rows 7 to 12.
    choice.startHour = 0, choice.startMinute = 3, choice.startAmPm = 0;
    choice.endHour = 2, choice.endMinute = 1, choice.endAmPm = 0;
    int start = 0, end = 0;
    CVkUTimeFrameChoice::Rows(VKU_RANGE_15_MINUTES, choice, start, end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 13);
    // In the hour grid the minutes do not count.
    choice.startMinute = choice.endMinute = 0;
    CVkUTimeFrameChoice::Rows(VKU_RANGE_HOURS, choice, start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);

    // No day checked, or the end not after the start: nothing is painted.
    choice.days = {};
    CVkUAccessGrid none(VKU_RANGE_HOURS);
    CVkUTimeFrameChoice::Apply(none, choice);
    EXPECT_TRUE(none.Frames().empty());
    choice.days = {true, true, true, true, true, true, true};
    choice.endHour = 0;
    CVkUTimeFrameChoice::Apply(none, choice);
    EXPECT_TRUE(none.Frames().empty());
}

}  // namespace
