/*
 * Checks the day-of-play rows and their dates, first as plain objects and then through the
 * database. The row tests call Validate alone and pin its text, while the table tests run once for
 * each engine instantiated at the bottom. There the fixture stores a parent sport, then a day,
 * then the dates that point to that day. The tests read those rows back, provoke refusals and
 * delete at day or sport level, counting the dates that are left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/LeagueRows.h"
#include "data/QBDayOfPlays.h"
#include "tests/common/TableTest.h"

namespace {

// Builds a row that passes Validate once it is given a name. The start date carries a time, 15:30,
// so a test can see the time dropped on storage.
CQBDayOfPlay Monday(long sport, const char* name) {
    CQBDayOfPlay d;
    d.SetQBSportID(sport);
    d.SetDOPName(name);
    d.SetGameSets(3);
    d.SetMonday(true);
    d.SetStartDate(COleDateTime(2026, 9, 7, 15, 30, 0));
    return d;
}

TEST(DayOfPlayRow, ValidationLinesInOrder) {
    CQBDayOfPlay empty;
    // A default row breaks four rules at once, which pins both the wording and the order of the
    // lines.
    EXPECT_EQ(empty.Validate(),
              "- Invalid qb_sport_id.\r\n- Enter a Day of Play name.\r\n- Max game sets must be one(1) or "
              "greater.\r\n- Select a day of the week.\r\n");
    CQBDayOfPlay blank = Monday(1, " ");  // blanks count as a name
    EXPECT_EQ(blank.Validate(), "");

    CQBDOPDate date;
    date.SetDate(COleDateTime());
    EXPECT_EQ(date.Validate(), "Invalid qb_day_of_play_id.\r\nDate can't be blank.\r\n");
    COleDateTime zeroInvalid;
    zeroInvalid.SetStatus(COleDateTime::invalid);
    date.SetQBDayOfPlayID(1);
    date.SetDate(zeroInvalid);
    EXPECT_EQ(date.Validate(), "Date can't be blank.\r\n");
    // Blankness is judged by the value and not by the status: zero is refused even when marked
    // invalid, while 45000.0 marked invalid passes.
    COleDateTime invalid(45000.0);
    invalid.SetStatus(COleDateTime::invalid);
    date.SetDate(invalid);
    EXPECT_EQ(date.Validate(), "");
}

class DayOfPlaysTest : public vktest::TableTest {
protected:
    // The sport row is put in place before the day that refers to it. Failures use EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    long AddDay(CQBDayOfPlay d) {
        vktest::EnsureRows(Db(), Engine().kind, "qb_sports", {d.GetQBSportID()});
        CQBDayOfPlays days;
        const long id = days.Add(&d);
        EXPECT_GT(id, 0) << days.GetLastError();
        return id;
    }
    // The index is the position in the list, so passing dates out of order makes index order and
    // date order differ.
    void AddDates(long day, const std::vector<COleDateTime>& dates) {
        CQBDOPDates table;
        for (size_t i = 0; i < dates.size(); ++i) {
            CQBDOPDate d;
            d.SetQBDayOfPlayID(day);
            d.SetDate(dates[i]);
            d.SetIndex(static_cast<int>(i));
            EXPECT_GT(table.Add(&d), 0) << table.GetLastError();
        }
    }
    long Dates(const std::string& where = "") { return vktest::CountRows(Db(), Engine().kind, "qb_dop_dates", where); }
};

TEST_P(DayOfPlaysTest, NamesAreUniqueWithinTheSport) {
    const long id = AddDay(Monday(1, "Monday Nights"));
    AddDay(Monday(2, "Monday Nights"));
    CQBDayOfPlays days;
    CQBDayOfPlay twice = Monday(1, "Monday Nights");
    EXPECT_EQ(days.Add(&twice), -1);
    EXPECT_EQ(days.GetLastError(), "Day of Play names must be unique for each sport.\r\n");

    ASSERT_EQ(days.GetQBDayOfPlayByID(id, "", ""), 1);
    CQBDayOfPlay row = *days.GetAt(0);
    EXPECT_EQ(row.GetDOPName(), "Monday Nights");
    EXPECT_EQ(row.GetStartDate().GetDay(), 7);
    EXPECT_EQ(row.GetStartDate().GetHour(), 0);  // stored as a date
    EXPECT_TRUE(row.GetMonday());
    EXPECT_FALSE(row.GetTuesday());
    row.SetFrequency(VK_DOP_BIWEEKLY);
    // The uniqueness check has to leave out the row being saved, or no day could be updated
    // without renaming it.
    EXPECT_TRUE(days.Update(&row)) << days.GetLastError();  // its own name
    AddDay(Monday(1, "O'Hara Tuesdays"));
    row.SetDOPName("O'Hara Tuesdays");
    EXPECT_FALSE(days.Update(&row));
    EXPECT_EQ(days.GetLastError(), "Day of Play names must be unique for each sport.\r\n");
    row.SetID(0);
    row.SetDOPName("Fresh");
    EXPECT_FALSE(days.Update(&row));
    EXPECT_EQ(days.GetLastError(), "Invalid day of play id.\r\n");
    // Only "Monday Nights" and "O'Hara Tuesdays" exist for sport 1, as the refused saves stored
    // nothing.
    EXPECT_EQ(days.GetQBDayOfPlaysByQBSportID(1, "dop_name, id", ""), 2);
    EXPECT_EQ(days.GetAt(0)->GetDOPName(), "Monday Nights");
}

TEST_P(DayOfPlaysTest, DatesInIndexOrderAndDeletesTakeThemAlong) {
    const long a = AddDay(Monday(1, "A"));
    const long b = AddDay(Monday(1, "B"));
    const long other = AddDay(Monday(2, "C"));
    const long empty = AddDay(Monday(1, "No dates"));
    // The days 21, 7 and 14 get the indexes 0, 1 and 2. Descending index therefore starts with 14,
    // and date order starts with 7, which has index 1.
    AddDates(a, {COleDateTime(2026, 9, 21, 0, 0, 0), COleDateTime(2026, 9, 7, 0, 0, 0), COleDateTime(2026, 9, 14, 0, 0, 0)});
    AddDates(b, {COleDateTime(2026, 9, 8, 0, 0, 0)});
    AddDates(other, {COleDateTime(2026, 9, 9, 0, 0, 0)});

    CQBDOPDates dates;
    ASSERT_EQ(dates.GetQBDOPDatesByQBDayOfPlayID(a, "", "|s|index|e| DESC"), 3) << dates.GetLastError();
    EXPECT_EQ(dates.GetAt(0)->GetIndex(), 2);
    EXPECT_EQ(dates.GetAt(0)->GetDate().GetDay(), 14);
    ASSERT_EQ(dates.GetQBDOPDatesByQBDayOfPlayID(a, "date", "|s|date|e|"), 3);
    EXPECT_EQ(dates.GetAt(0)->GetDate().GetDay(), 7);
    // In date order, whatever their places in the list.
    ASSERT_EQ(dates.ListQBDOPDatesByDate(a), 3) << dates.GetLastError();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dates.GetAt(i)->GetDate().GetDay(), 7 * (i + 1)) << i;
    EXPECT_EQ(dates.GetAt(0)->GetIndex(), 1);
    EXPECT_EQ(dates.ListQBDOPDatesByDate(empty), 0);

    CQBDayOfPlays days;
    EXPECT_FALSE(days.Delete(0));
    EXPECT_EQ(days.GetLastError(), "No day of play to delete.");
    // A day without dates can be deleted too: finding no dates to remove is not a failure.
    EXPECT_TRUE(days.Delete(empty)) << days.GetLastError();
    ASSERT_TRUE(days.Delete(a)) << days.GetLastError();
    // Five dates were stored, and the three of the deleted day went with it.
    EXPECT_EQ(Dates(), 2);
    EXPECT_FALSE(dates.DeleteQBDOPDatesByQBDayOfPlayID(0));
    EXPECT_EQ(dates.GetLastError(), "No day of play dates to delete.");
    EXPECT_FALSE(dates.DeleteQBDOPDateByQBSportID(-1));
    EXPECT_EQ(dates.GetLastError(), "DeleteQBDOPDateByQBSportID: invalid qb_sport_id.");

    EXPECT_FALSE(days.DeleteQBDayOfPlaysByQBSportID(0));
    EXPECT_EQ(days.GetLastError(), "Delete qb_day_of_plays: Invalid qb_sport_id.");
    ASSERT_TRUE(days.DeleteQBDayOfPlaysByQBSportID(1)) << days.GetLastError();
    EXPECT_EQ(days.GetQBDayOfPlaysByQBSportID(1, "id", ""), 0);
    EXPECT_EQ(days.GetQBDayOfPlaysByQBSportID(2, "id", ""), 1);
    EXPECT_EQ(Dates(), 1);
    EXPECT_EQ(Dates(Q("qb_day_of_play_id") + " = " + std::to_string(other)), 1);
}

VK_INSTANTIATE_DB_TEST(DayOfPlaysTest);

}  // namespace
