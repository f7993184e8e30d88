/*
 * Tests how CQBColumnHeaders reads the headings of one sport, using rows inserted by plain SQL. It
 * covers the order of the rows, the trimming of names, a partial column list and a sport that has
 * no headings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/QBColumnHeaders.h"
#include "tests/common/TableTest.h"

namespace {

class ColumnHeadersTest : public vktest::TableTest {
protected:
    void AddHeading(long sportID, const std::string& name, int index) {
        Exec("INSERT INTO " + Q("qb_column_headers") + " (" + Q("qb_sport_id") + ", " + Q("header_name") + ", " + Q("index") +
             ") VALUES (" + std::to_string(sportID) + ", '" + name + "', " + std::to_string(index) + ")");
    }
    // Collects the names in the order the object holds them, so one comparison checks order and
    // content together.
    static std::vector<std::string> Names(const CQBColumnHeaders& t) {
        std::vector<std::string> names;
        for (int i = 0; i < t.GetSize(); ++i) names.push_back(std::string(t.GetAt(i)->GetHeaderName()));
        return names;
    }
};

TEST_P(ColumnHeadersTest, SportHeadingsInIndexOrder) {
    // Inserted out of order, with a trailing blank and another sport between.
    AddHeading(4, "Wins", 2);
    AddHeading(5, "Team", 0);
    // Stored with two trailing blanks, but expected back without them, so the trimming happens on
    // the way out of the table.
    AddHeading(4, "Offense:Goals For  ", 3);
    AddHeading(4, "Team Number", 0);
    AddHeading(4, "Blank", 1);

    CQBColumnHeaders t;
    ASSERT_EQ(t.GetQBColumnHeadersByQBSportID(4, "", ""), 4) << t.GetLastError();
    EXPECT_EQ(Names(t), (std::vector<std::string>{"Team Number", "Blank", "Wins", "Offense:Goals For"}));
    for (int i = 0; i < t.GetSize(); ++i) {
        EXPECT_EQ(t.GetAt(i)->GetIndex(), i);
        EXPECT_EQ(t.GetAt(i)->GetQBSportID(), 4);
        EXPECT_GT(t.GetAt(i)->GetID(), 0);
    }
    // The caller's order replaces the ascending one: with indexes 0 to 3, the heading of index 3
    // comes first.
    ASSERT_EQ(t.GetQBColumnHeadersByQBSportID(4, "header_name, index", "|s|index|e| DESC"), 4);
    EXPECT_EQ(t.GetAt(0)->GetHeaderName(), "Offense:Goals For");
    EXPECT_EQ(t.GetAt(0)->GetIndex(), 3);
    EXPECT_EQ(t.GetAt(0)->GetID(), -1);  // not requested

    // Without an order every heading of the sport still comes back.
    EXPECT_EQ(t.GetQBColumnHeadersByQBSportID(5, "", ""), 1);
}

TEST_P(ColumnHeadersTest, SportWithoutHeadingsLeavesTheObjectEmpty) {
    AddHeading(4, "Wins", 0);
    CQBColumnHeaders t;
    ASSERT_EQ(t.GetQBColumnHeadersByQBSportID(4, "", ""), 1);
    // The object still holds the row of sport 4. A select that finds nothing must drop it, or a
    // caller would take that heading for one of sport 6.
    EXPECT_EQ(t.GetQBColumnHeadersByQBSportID(6, "", "|s|index|e|"), 0);
    EXPECT_EQ(t.GetSize(), 0);
}

VK_INSTANTIATE_DB_TEST(ColumnHeadersTest);

}  // namespace
