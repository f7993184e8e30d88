// The days of play dialog without its window: the dates each frequency
// gives (real month lengths), the fixed date texts, and saving a day of
// play with its dates in one transaction on the tiny sample campus.
#include <gtest/gtest.h>

#include "tests/client/core/CampusFixture.h"
#include "client/core/setup/DaysOfPlayLogic.h"
#include "util/VkUFunctions.h"

namespace {

// Midnight on the given day. Tests that compare whole date values rely on the zero time part.
COleDateTime Day(int y, int m, int d) { return COleDateTime(y, m, d, 0, 0, 0); }

// Keeps only the date text of each entry, in list order. The index is lost here, so tests that
// care about it check it separately.
std::vector<CString> DateTexts(const std::vector<CDayOfPlayDate>& dates) {
    std::vector<CString> texts;
    for (const auto& d : dates) texts.push_back(CDaysOfPlayLogic::DateText(d.date));
    return texts;
}

// Weekdays come in as 1 to 7 and land in a zero-based array of seven flags: Mon is 2 and sets
// weekdays[1]. A number outside 1 to 7 would write past the array. The name stays unset; NewForm
// fills it for the tests that save.
CDayOfPlayForm Form(int frequency, COleDateTime start, std::initializer_list<int> weekdays, int count) {
    CDayOfPlayForm form;
    form.frequency = frequency;
    form.startDate = start;
    form.maxWeeks = count;
    for (int w : weekdays) form.weekdays[w - 1] = true;
    return form;
}

// Starts at 1 so that the values match COleDateTime's day-of-week numbering, where Sunday is 1.
// PeriodicDates takes the same numbers directly, while Form subtracts 1 from them.
enum { Sun = 1, Mon, Tue, Wed, Thu, Fri, Sat };

// The count applies to each weekday, not to the whole list. Three weeks of Mon and Wed from
// Wednesday 03/01/2006 give Wednesdays 1, 8 and 15 and Mondays 6, 13 and 20, merged by date into
// six entries. The start day itself counts when its weekday is chosen.
TEST(DaysOfPlayDatesTest, EachFrequencyGivesItsDatesInDateOrder) {
    // Monthly dates keep the place in the month of the first matching weekday. 03/31/2006 is a
    // fifth Friday, so later months use their last Friday, even when that is the fourth, as on
    // 04/28. 11/24/2006 is a fourth Friday and also November's last, yet it counts as the fourth:
    // December gives the 22nd, not the 29th.
    const struct {
        const char* what;
        CDayOfPlayForm form;
        std::vector<CString> dates;
    } cases[] = {
        {"weekly, two weekdays", Form(VK_DOP_WEEKLY, Day(2006, 3, 1), {Mon, Wed}, 3),
         {"03/01/2006", "03/06/2006", "03/08/2006", "03/13/2006", "03/15/2006", "03/20/2006"}},
        {"bi-weekly", Form(VK_DOP_BIWEEKLY, Day(2006, 1, 5), {Thu}, 3), {"01/05/2006", "01/19/2006", "02/02/2006"}},
        {"monthly, second week", Form(VK_DOP_MONTHLY, Day(2006, 1, 10), {Tue}, 4),
         {"01/10/2006", "02/14/2006", "03/14/2006", "04/11/2006"}},
        {"monthly, last week", Form(VK_DOP_MONTHLY, Day(2006, 3, 28), {Fri}, 3),
         {"03/31/2006", "04/28/2006", "05/26/2006"}},
        // February 2008 has 29 days: its last Friday is the 29th.
        {"monthly, last week over a leap February", Form(VK_DOP_MONTHLY, Day(2007, 11, 30), {Fri}, 4),
         {"11/30/2007", "12/28/2007", "01/25/2008", "02/29/2008"}},
        {"monthly, last week over a common February", Form(VK_DOP_MONTHLY, Day(2006, 12, 29), {Fri}, 3),
         {"12/29/2006", "01/26/2007", "02/23/2007"}},
        {"monthly, fourth week", Form(VK_DOP_MONTHLY, Day(2006, 11, 24), {Fri}, 2), {"11/24/2006", "12/22/2006"}},
        {"monthly, first week across the year", Form(VK_DOP_MONTHLY, Day(2006, 12, 1), {Sun}, 2),
         {"12/03/2006", "01/07/2007"}},
        {"no weekday", Form(VK_DOP_WEEKLY, Day(2006, 3, 1), {}, 3), {}},
        {"no weeks", Form(VK_DOP_WEEKLY, Day(2006, 3, 1), {Mon}, 0), {}},
        {"unknown frequency", Form(-1, Day(2006, 3, 1), {Mon}, 3), {}},
    };
    for (const auto& c : cases) {
        const auto dates = CDaysOfPlayLogic::GenerateDates(c.form);
        EXPECT_EQ(DateTexts(dates), c.dates) << c.what;
        // Generated dates carry -1, since they have no stored position yet; saving numbers them.
        for (const auto& d : dates) EXPECT_EQ(d.index, -1) << c.what;
    }
    // A start date with a time of day gives dates at midnight.
    const auto dates = CDaysOfPlayLogic::PeriodicDates(COleDateTime(2006, 3, 1, 15, 30, 0), 7, Wed, 1);
    // Stops the test here on an empty list, because the next line reads the first element.
    ASSERT_EQ(dates.size(), 1u);
    // Compares the whole value rather than its text, so a leftover 15:30 would fail. The start is
    // itself a Wednesday and is therefore the single date returned.
    EXPECT_EQ(dates[0], Day(2006, 3, 1));
}

// Reading is wider than writing: spaces around the text, missing leading zeros, a 12-hour time and
// the year-first form are all read, while DateText writes just the padded month/day/year.
TEST(DaysOfPlayDatesTest, DateTextsAreTheProgramsOwnForms) {
    const struct {
        const char* text;
        int y, m, d, hour;  // y 0: not a date
    } cases[] = {
        {"03/01/2006", 2006, 3, 1, 0},
        {" 3/1/2006 ", 2006, 3, 1, 0},
        {"02/29/2008", 2008, 2, 29, 0},
        {"02/29/2007", 0, 0, 0, 0},
        {"3/1/2006 12:00 AM", 2006, 3, 1, 0},
        {"3/1/2006 12:30 PM", 2006, 3, 1, 12},
        {"3/1/2006 1:00 PM", 2006, 3, 1, 13},
        {"2006-03-01", 2006, 3, 1, 0},
        // Day first is not a form the program writes.
        {"31/12/2006", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"soon", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const COleDateTime d = CDaysOfPlayLogic::ParseDate(c.text);
        // Year 0 marks a row whose text must be refused. Such a date also has to turn into an
        // empty text, and the field checks below are skipped because its parts mean nothing.
        if (!c.y) {
            EXPECT_NE(d.GetStatus(), COleDateTime::valid) << c.text;
            EXPECT_EQ(CDaysOfPlayLogic::DateText(d), "") << c.text;
            continue;
        }
        ASSERT_EQ(d.GetStatus(), COleDateTime::valid) << c.text;
        // Packs the three parts into one number, so 2006, 3, 1 becomes 20060301 and a single
        // comparison covers them all.
        EXPECT_EQ(d.GetYear() * 10000 + d.GetMonth() * 100 + d.GetDay(), c.y * 10000 + c.m * 100 + c.d) << c.text;
        // 12 AM must become hour 0 and 12 PM must stay 12, while 1 PM becomes 13. Minutes are not
        // compared.
        EXPECT_EQ(d.GetHour(), c.hour) << c.text;
    }
    EXPECT_EQ(CDaysOfPlayLogic::DateText(Day(2006, 3, 1)), "03/01/2006");
}

class DaysOfPlayLogicTest : public vktest::CampusTest {
protected:
    // 01/04/2027 is a Monday, so two weeks of Mon and Wed generate exactly four dates: the 4th,
    // 6th, 11th and 13th.
    CDayOfPlayForm NewForm(const char* name) {
        CDayOfPlayForm form = Form(VK_DOP_WEEKLY, Day(2027, 1, 4), {Mon, Wed}, 2);
        form.name = name;
        return form;
    }
    long DateCount(long id) { return Count("qb_dop_dates", CString::Sprintf("|s|qb_day_of_play_id|e| = %ld", id)); }
    // The day of play's stored dates, in their stored order.
    std::vector<CDayOfPlayDate> Stored(long id, CDayOfPlayForm* form = nullptr, CDayOfPlayLoaded* loaded = nullptr) {
        CDayOfPlayForm f;
        bool found = false;
        std::vector<CDayOfPlayDate> dates;
        CString error;
        // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(CDaysOfPlayLogic::Load(id, f, found, dates, error, loaded)) << error;
        // The form is copied out on request, whereas loaded goes straight to Load. A test that
        // edits passes that same object on to Save, which uses it to notice changes made since the
        // read.
        if (form) *form = f;
        return dates;
    }
    long FirstDayOfPlay() {
        return vktest::QueryLong(
            Db(), CVkUFunctions::SQLColumnEscape(
                      CString::Sprintf("SELECT MIN(|s|id|e|) FROM |s|qb_day_of_plays|e| WHERE |s|qb_sport_id|e| = %ld",
                                       m_lSportID),
                      Kind())
                      .str());
    }
};

TEST_P(DaysOfPlayLogicTest, ANewDayOfPlayIsStoredWithItsDatesInListOrder) {
    CDayOfPlayForm form = NewForm("Late Monday");
    auto dates = CDaysOfPlayLogic::GenerateDates(form);
    // A date added at the end, earlier than the others, keeps the last place.
    dates.push_back({Day(2026, 12, 1), -1});
    long id = -1;
    CString error;
    ASSERT_TRUE(CDaysOfPlayLogic::Save(m_lSportID, true, id, form, dates, error)) << error;
    ASSERT_GT(id, 0);

    CDayOfPlayForm read;
    const auto stored = Stored(id, &read);
    EXPECT_EQ(DateTexts(stored), (std::vector<CString>{"01/04/2027", "01/06/2027", "01/11/2027", "01/13/2027",
                                                   "12/01/2026"}));
    // The -1 of each entry has been replaced by its position in the list, 0 to 4 here, whatever
    // the date order.
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].index, long(i));
    EXPECT_EQ(read.name, "Late Monday");
    EXPECT_EQ(read.maxWeeks, 2);
    EXPECT_EQ(read.frequency, VK_DOP_WEEKLY);
    EXPECT_EQ(CDaysOfPlayLogic::DateText(read.startDate), "01/04/2027");
    // Flags 1 and 3 are Mon and Wed counted from zero.
    for (int w = 0; w < 7; ++w) EXPECT_EQ(read.weekdays[w], w == 1 || w == 3) << w;

    // Saved again as a new one, the same name is refused and nothing is added.
    long again = id;
    const long rows = Count("qb_day_of_plays");
    EXPECT_FALSE(CDaysOfPlayLogic::Save(m_lSportID, true, again, form, dates, error));
    EXPECT_EQ(error, "Day of Play names must be unique for each sport.\r\n");
    EXPECT_EQ(again, id);
    EXPECT_EQ(Count("qb_day_of_plays"), rows);
}

TEST_P(DaysOfPlayLogicTest, AnEditReplacesTheDatesOfThatDayOfPlayOnly) {
    const long id = FirstDayOfPlay();
    CDayOfPlayForm form;
    CDayOfPlayLoaded loaded;
    auto dates = Stored(id, &form, &loaded);
    // One date is erased and two of the rest are swapped below, so at least three are needed.
    ASSERT_GT(dates.size(), 2u);
    const long others = Count("qb_dop_dates") - DateCount(id);
    dates.erase(dates.begin());
    // Dates A, B, C, D become C, B, D, which is no longer date order. The stored order can then
    // match only if Save follows the list.
    std::swap(dates[0], dates[1]);
    form.name = "Renamed";
    long saved = id;
    CString error;
    ASSERT_TRUE(CDaysOfPlayLogic::Save(m_lSportID, false, saved, form, dates, error, &loaded)) << error;
    EXPECT_EQ(saved, id);
    const auto stored = Stored(id, &form);
    EXPECT_EQ(DateTexts(stored), DateTexts(dates));
    // The shorter list is numbered from 0 again, with no gap left by the erased date.
    EXPECT_EQ(stored.back().index, long(dates.size()) - 1);
    EXPECT_EQ(form.name, "Renamed");
    EXPECT_EQ(Count("qb_dop_dates") - DateCount(id), others);

    // Dates another user changed meanwhile are the database's refusal,
    // and nothing is written.
    Exec("UPDATE " + Q("qb_dop_dates") + " SET " + Q("index") + " = 99 WHERE " + Q("qb_day_of_play_id") + " = " +
         std::to_string(id));
    bool fromDatabase = false;
    long same = id;
    EXPECT_FALSE(CDaysOfPlayLogic::Save(m_lSportID, false, same, form, dates, error, &loaded, &fromDatabase));
    EXPECT_EQ(error, CQBDayOfPlays::kChangedByAnotherUserText);
    EXPECT_TRUE(fromDatabase);

    // A day of play deleted meanwhile gets no dates, and says so as the
    // database's refusal; nor does one never read.
    long gone = 999999;
    // Reset so that a true value afterwards comes from this call and not from the refusal before
    // it.
    fromDatabase = false;
    EXPECT_FALSE(CDaysOfPlayLogic::Save(m_lSportID, false, gone, form, dates, error, &loaded, &fromDatabase));
    EXPECT_EQ(error, "The day of play was deleted by another user.");
    EXPECT_TRUE(fromDatabase);
    EXPECT_FALSE(CDaysOfPlayLogic::Save(m_lSportID, false, gone, form, dates, error));
    EXPECT_EQ(DateCount(999999), 0);
}

TEST_P(DaysOfPlayLogicTest, RefusedFormsWriteNothing) {
    // When several fields are wrong, their messages are joined in a fixed order: name, game sets,
    // weekday.
    const struct {
        const char* what;
        CDayOfPlayForm form;
        const char* error;
    } cases[] = {
        {"no name", NewForm(""), "- Enter a Day of Play name.\r\n"},
        {"no weekday", [&] { auto f = NewForm("A"); std::fill(f.weekdays, f.weekdays + 7, false); return f; }(),
         "- Select a day of the week.\r\n"},
        {"no weeks", [&] { auto f = NewForm("A"); f.maxWeeks = 0; return f; }(),
         "- Max game sets must be one(1) or greater.\r\n"},
        {"everything", [&] { auto f = NewForm(""); f.maxWeeks = 0; std::fill(f.weekdays, f.weekdays + 7, false); return f; }(),
         "- Enter a Day of Play name.\r\n- Max game sets must be one(1) or greater.\r\n- Select a day of the week.\r\n"},
        {"taken name", NewForm("Monday & Wednesday"), "Day of Play names must be unique for each sport.\r\n"},
    };
    const long rows = Count("qb_day_of_plays"), dates = Count("qb_dop_dates");
    for (const auto& c : cases) {
        long id = -1;
        CString error;
        // Without weekdays or weeks the generated list is empty too, yet the expected text names
        // just the field at fault.
        EXPECT_FALSE(CDaysOfPlayLogic::Save(m_lSportID, true, id, c.form, CDaysOfPlayLogic::GenerateDates(c.form), error))
            << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(id, -1) << c.what;
    }
    // A date that cannot be read.
    long id = -1;
    CString error;
    const CDayOfPlayForm form = NewForm("B");
    EXPECT_FALSE(CDaysOfPlayLogic::Save(m_lSportID, true, id, form,
                                        {{Day(2027, 1, 4), -1}, {COleDateTime::WithStatus(COleDateTime::invalid), -1}},
                                        error));
    // The message counts dates from 1, so the bad entry at index 1 is reported as date 2.
    EXPECT_EQ(error, "- Date 2 is not a date.\r\n");
    // Both counts were taken before the table ran, so these checks cover its cases as well as the
    // unreadable date.
    EXPECT_EQ(Count("qb_day_of_plays"), rows);
    EXPECT_EQ(Count("qb_dop_dates"), dates);
}

TEST_P(DaysOfPlayLogicTest, ARefusedDateLeavesTheDatabaseAsItWas) {
    const long id = FirstDayOfPlay();
    CDayOfPlayForm form;
    CDayOfPlayLoaded loaded;
    const auto before = Stored(id, &form, &loaded);
    const long rows = Count("qb_day_of_plays"), dates = Count("qb_dop_dates");
    // Set after the reads above, so that the stored state is known before inserts into the dates
    // table start to fail.
    RefuseInDatabase("qb_dop_dates", "INSERT");

    // An edit: the old dates were deleted before the refusal; they are back.
    CDayOfPlayForm changed = form;
    changed.name = "Changed";
    long saved = id;
    CString error;
    EXPECT_FALSE(CDaysOfPlayLogic::Save(m_lSportID, false, saved, changed, before, error, &loaded));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    CDayOfPlayForm read;
    EXPECT_EQ(DateTexts(Stored(id, &read)), DateTexts(before));
    // The new name belongs to the same transaction as the dates, so it must be undone with them.
    EXPECT_EQ(read.name, form.name);

    // An add: no day of play without its dates, and the id stays unset.
    long added = -1;
    const CDayOfPlayForm fresh = NewForm("Fresh");
    EXPECT_FALSE(CDaysOfPlayLogic::Save(m_lSportID, true, added, fresh, CDaysOfPlayLogic::GenerateDates(fresh), error));
    EXPECT_EQ(added, -1);
    // Only inserts of dates are refused, so a day of play row could be written first; the
    // unchanged count shows that none remains.
    EXPECT_EQ(Count("qb_day_of_plays"), rows);
    EXPECT_EQ(Count("qb_dop_dates"), dates);
}

// gtest runs TEST_P bodies only for an instantiated suite. The plain TEST cases at the top do not
// depend on this line.
VK_INSTANTIATE_DB_TEST(DaysOfPlayLogicTest);

}  // namespace
