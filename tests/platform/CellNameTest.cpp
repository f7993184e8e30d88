/*
 * Checks the conversions between column and row numbers and cell names such as "AB12", in both
 * directions. Columns count from 1 with no zero digit, so Z (26) is followed by AA (27); the
 * tables also fix the answers for input outside the normal range.
 */
#include "platform/ExcelWorkbook.h"

#include <gtest/gtest.h>

TEST(CellName, GetCellName)
{
    struct Case { int column, row; const char* name; } cases[] = {
        {1, 1, "A1"},   {26, 4, "Z4"},    {27, 5, "AA5"},   {52, 3, "AZ3"},     {53, 3, "BA3"},
        {0, 7, "A7"},   {-3, 2, "A2"},    {702, 9, "ZZ9"},  {703, 1, "AAA1"},   {2, 100, "B100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCellName(c.column, c.row), c.name) << c.column << "," << c.row;
}

TEST(CellName, RowColumnAndNumber)
{
    // Two letters count as first * 26 + second: AB is 1 * 26 + 2 = 28.
    struct Case { const char* cell; int row; const char* column; int number; } cases[] = {
        {"AB12", 12, "AB", 28},
        {"$B$5", 0, "B", 2},   // "$$5" reads as 0
        {"Z9", 9, "Z", 26},
        {"b3", 3, "b", 1},     // lower case counts as A
        {"123", 123, "", 1},   // no letters
        {"ABC1", 1, "ABC", 28}, // letters after the second are ignored
        {"A1", 1, "A", 1},
        {"", 0, "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCellRow(c.cell), c.row) << c.cell;
        EXPECT_EQ(GetCellColumn(c.cell), c.column) << c.cell;
        EXPECT_EQ(GetCellColumnNumber(c.cell), c.number) << c.cell;
    }
}

// Single letters cover 1 to 26, and the other inputs here give 'A' or 1. The round trip ends at
// 702, ZZ: 703 is AAA, whose third letter is ignored on reading, giving 27.
TEST(CellName, LetterConversions)
{
    EXPECT_EQ(ColumnNumberToLetter(27), 'A');
    EXPECT_EQ(ColumnNumberToLetter(1), 'A');
    EXPECT_EQ(ColumnNumberToLetter(2), 'B');
    EXPECT_EQ(ColumnNumberToLetter(26), 'Z');
    EXPECT_EQ(ColumnNumberToLetter(0), 'A');
    EXPECT_EQ(ColumnLetterToNumber('A'), 1);
    EXPECT_EQ(ColumnLetterToNumber('a'), 1);
    EXPECT_EQ(ColumnLetterToNumber('B'), 2);
    EXPECT_EQ(ColumnLetterToNumber('Z'), 26);
    EXPECT_EQ(ColumnLetterToNumber('z'), 1);
    EXPECT_EQ(ColumnLetterToNumber('$'), 1);
    // Every name written for columns 1..702 reads back as the same column.
    for (int column = 1; column <= 702; ++column)
        ASSERT_EQ(GetCellColumnNumber(GetCellName(column, 3)), column) << column;
}
