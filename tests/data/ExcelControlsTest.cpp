#include <gtest/gtest.h>

#include "QBExcelControls.h"
#include "TableTest.h"

namespace {

class ExcelControlsTest : public vktest::TableTest {};

TEST_P(ExcelControlsTest, StoredCellsReadAsStored) {
    // Control 7 is a full score-card layout; control 8 was stored with an
    // empty and a NULL cell and nothing else set.
    Exec("INSERT INTO " + Q("qb_excel_controls") +
         " (" + Q("id") + ", " + Q("control_name") + ", " + Q("control_type") + ", " + Q("file_name") + ", " + Q("sport_cell") +
         ", " + Q("home_id_cell") + ", " + Q("away_roster_cell") + ", " + Q("line_space") + ", " + Q("roster_spots") + ", " +
         Q("header_cell") + ", " + Q("column_factor") + ", " + Q("row_factor") + ", " + Q("worksheet_number") +
         ") VALUES (7, 'Soccer Card', 1, 'Soccer.xls', 'B2', 'A10', 'F10', 2, 15, 'C1', 9, 40, 1)");
    Exec("INSERT INTO " + Q("qb_excel_controls") + " (" + Q("id") + ", " + Q("date_cell") + ", " + Q("time_cell") + ", " +
         Q("line_space") + ") VALUES (8, '', NULL, NULL)");

    CQBExcelControls t;
    ASSERT_EQ(t.GetQBExcelControlByID(7, "", ""), 1);
    const CQBExcelControl& card = *t.GetAt(0);
    EXPECT_EQ(card.GetID(), 7);
    EXPECT_EQ(card.GetControlName(), "Soccer Card");
    EXPECT_EQ(card.GetControlType(), 1);
    EXPECT_EQ(card.GetFileName(), "Soccer.xls");
    EXPECT_EQ(card.GetSportCell(), "B2");
    EXPECT_EQ(card.GetHomeIDCell(), "A10");
    EXPECT_EQ(card.GetAwayRosterCell(), "F10");
    EXPECT_EQ(card.GetDateCell(), "0");  // the column's default
    EXPECT_EQ(card.GetLineSpace(), 2);
    EXPECT_EQ(card.GetRosterSpots(), 15);
    EXPECT_EQ(card.GetHeaderCell(), "C1");
    EXPECT_EQ(card.GetColumnFactor(), 9);
    EXPECT_EQ(card.GetRowFactor(), 40);
    EXPECT_EQ(card.GetWorksheetNumber(), 1);

    ASSERT_EQ(t.GetQBExcelControlByID(8, "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetDateCell(), "");  // empty stays empty
    EXPECT_EQ(t.GetAt(0)->GetTimeCell(), "");  // NULL reads as empty, not "0"
    EXPECT_EQ(t.GetAt(0)->GetLineSpace(), 0);
    EXPECT_EQ(t.GetAt(0)->GetSportCell(), "0");

    // Columns not asked for keep the row's defaults.
    ASSERT_EQ(t.GetQBExcelControlByID(7, "file_name, worksheet_number", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetFileName(), "Soccer.xls");
    EXPECT_EQ(t.GetAt(0)->GetID(), -1);
    EXPECT_EQ(t.GetAt(0)->GetSportCell(), "0");
    EXPECT_EQ(t.GetAt(0)->GetControlName(), "0");

    EXPECT_EQ(t.GetQBExcelControlByID(9, "", ""), 0);
    EXPECT_EQ(t.GetSize(), 0);
}

TEST_P(ExcelControlsTest, FreshRowHoldsZeroCells) {
    const CQBExcelControl row;
    EXPECT_EQ(row.GetID(), -1);
    for (const auto& column : CQBExcelControl::Columns()) {
        if (const auto* text = std::get_if<CString CQBExcelControl::*>(&column.member)) {
            EXPECT_EQ(row.*(*text), "0") << column.name;
        } else if (const auto* number = std::get_if<int CQBExcelControl::*>(&column.member)) {
            EXPECT_EQ(row.*(*number), 0) << column.name;
        }
    }
}

VK_INSTANTIATE_DB_TEST(ExcelControlsTest);

}  // namespace
