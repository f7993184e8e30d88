/*
 * Checks the calculations table, where separate runs keep their working rows side by side. Each
 * CCalculations object has a run key, and its Select and DeleteAll see only the rows stored under
 * that key. Objects given the same key work on the same rows. The tests cover default values,
 * ordering, filtered deletes and two runs at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/Calculations.h"
#include "tests/common/LeagueRows.h"
#include "tests/common/TableTest.h"

namespace {

class CalculationsTest : public vktest::TableTest {
protected:
    // Returns the new id; a failed Add is reported here, but the test goes on.
    static long AddValue(CCalculations& calc, const char* participant, double value) {
        CCalculation row;
        row.SetString1(participant);
        row.SetDouble1(value);
        row.SetInteger1(3);
        const long id = calc.Add(&row);
        EXPECT_GT(id, 0) << calc.GetLastError();
        return id;
    }
    // Keeps the order in which the rows were loaded, so comparing the result also checks the
    // sorting.
    static std::vector<double> Values(const CCalculations& calc) {
        std::vector<double> values;
        for (int i = 0; i < calc.GetSize(); ++i) values.push_back(calc.GetAt(i)->GetDouble1());
        return values;
    }
};

TEST_P(CalculationsTest, DefaultRowRoundTrips) {
    CCalculations calc;
    EXPECT_EQ(calc.GetColumnList(),
              "id, string_1, string_2, string_3, string_4, string_5, double_1, double_2, double_3, integer_1, "
              "integer_2, integer_3, date_time_1, date_1, time_1");
    CCalculation row;
    // The apostrophe has to survive the trip into SQL and back.
    row.SetString3("O'Neil");
    const long id = calc.Add(&row);
    ASSERT_GT(id, 0) << calc.GetLastError();
    // Add leaves the caller's row without an id; the return value is the only place to get it.
    EXPECT_EQ(row.GetID(), -1);
    // An unset date-time and an unset date are stored as NULL, but an unset time is stored as a
    // value, which reads back below as hour 0.
    EXPECT_EQ(vktest::CountRows(Db(), Engine().kind, "calculations",
                                Q("date_time_1") + " IS NULL AND " + Q("date_1") + " IS NULL AND " + Q("time_1") +
                                    " IS NOT NULL"),
              1);
    ASSERT_EQ(calc.Select("", "", ""), 1) << calc.GetLastError();
    const CCalculation* back = calc.GetAt(0);
    EXPECT_EQ(back->GetID(), id);
    EXPECT_EQ(back->GetString3(), "O'Neil");
    EXPECT_EQ(back->GetString1(), "");
    EXPECT_EQ(back->GetInteger2(), 0);
    EXPECT_EQ(back->GetTime1().GetHour(), 0);
    // Only the columns asked for are loaded.
    ASSERT_EQ(calc.Select("string_1, double_1", "", ""), 1);
    EXPECT_EQ(calc.GetAt(0)->GetID(), -1);
}

TEST_P(CalculationsTest, OrderedByValueAndEmptied) {
    CCalculations calc;
    EXPECT_TRUE(calc.DeleteAll());  // an empty table
    AddValue(calc, "1", 2.5);
    AddValue(calc, "2", 7.0);
    AddValue(calc, "3", 4.0);
    ASSERT_EQ(calc.Select("", "", "|s|double_1|e| DESC"), 3);
    EXPECT_EQ(Values(calc), (std::vector<double>{7.0, 4.0, 2.5}));
    // Removes 4.0 and 2.5 and leaves 7.0.
    ASSERT_TRUE(calc.Delete("|s|double_1|e| < 5"));
    EXPECT_EQ(calc.Select("", "", ""), 1);
    ASSERT_TRUE(calc.DeleteAll());
    EXPECT_EQ(calc.Select("", "", ""), 0);
}

TEST_P(CalculationsTest, TwoRunsAtOnceKeepTheirOwnRows) {
    CCalculations report;
    CCalculations generator;
    EXPECT_NE(report.GetRunKey(), generator.GetRunKey());
    report.DeleteAll();
    AddValue(report, "1", 1.0);
    AddValue(report, "2", 2.0);
    generator.DeleteAll();  // the other run empties only its own rows
    AddValue(generator, "9", 9.0);
    ASSERT_EQ(report.Select("", "", "|s|double_1|e|"), 2);
    EXPECT_EQ(Values(report), (std::vector<double>{1.0, 2.0}));
    ASSERT_EQ(generator.Select("", "", ""), 1);
    EXPECT_EQ(generator.GetAt(0)->GetString1(), "9");

    // A run that spans two objects shares its key.
    CCalculations reader(&Db());
    // The key must be set before the Select, as a new object starts with a key of its own and
    // would not find the report's rows.
    reader.SetRunKey(report.GetRunKey());
    EXPECT_EQ(reader.Select("", "|s|double_1|e| > 1", ""), 1);
    report.DeleteAll();
    // CountRows looks at the table directly, whatever the run key, so the one row left is the
    // generator's.
    EXPECT_EQ(vktest::CountRows(Db(), Engine().kind, "calculations"), 1);
}

VK_INSTANTIATE_DB_TEST(CalculationsTest);

}  // namespace
