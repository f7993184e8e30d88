/*
 * Checks how spreadsheet layout records are read, validated, stored and deleted. Stored and fresh
 * rows are compared cell by cell to pin down the defaults, where a text cell holds the text 0
 * rather than nothing. Adding and updating run the row's own validation together with checks on
 * the id and the name. Deleting also touches the sports, whose two references to a control must
 * return to -1, or stay as they were if the delete fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/QBExcelControls.h"
#include "tests/common/TableTest.h"

namespace {

class ExcelControlsTest : public vktest::TableTest {};

// Separates three kinds of missing cell: one stored empty, one stored NULL, and one left out of
// the insert, which takes the column's default.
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

    // Empty column list and order, so the whole row is loaded.
    CQBExcelControls t;
    ASSERT_EQ(t.GetQBExcelControlByID(7, "", ""), 1);
    // Refers to a row held by t, so it is read only until the next load.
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
    // The insert of control 8 did not name this column, so it holds the default 0, in contrast to
    // the empty and NULL cells above.
    EXPECT_EQ(t.GetAt(0)->GetSportCell(), "0");

    // Columns not asked for keep the row's defaults.
    ASSERT_EQ(t.GetQBExcelControlByID(7, "file_name, worksheet_number", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetFileName(), "Soccer.xls");
    // The id column was not asked for either, so even a row found by its id reports -1.
    EXPECT_EQ(t.GetAt(0)->GetID(), -1);
    EXPECT_EQ(t.GetAt(0)->GetSportCell(), "0");
    EXPECT_EQ(t.GetAt(0)->GetControlName(), "0");

    // An unknown id is no error: the result is 0, and the row of the previous load is gone.
    EXPECT_EQ(t.GetQBExcelControlByID(9, "", ""), 0);
    EXPECT_EQ(t.GetSize(), 0);
}

// Walks the class's own column table instead of naming cells, so a column added there is covered
// without touching the test. Text members must hold 0 as text and int members 0 as a number;
// members of other types match neither branch and are not checked here.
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


// Builds a row that passes validation when given a name and type 0 or 1, so each caller spells out
// just what it wants to be wrong.
CQBExcelControl Control(const char* name, int type, const char* file = "Sheet.xls") {
    CQBExcelControl c;
    c.SetControlName(name);
    c.SetControlType(type);
    c.SetFileName(file);
    return c;
}

// Validate works on the row alone, so this is a plain TEST without a database. Messages gather in
// the order name, type, file; types 0 and 1 are accepted, while -1 and 2 are not. Slashes in
// either direction and a bare double dot count as naming a folder.
TEST(ExcelControl, ValidationLines) {
    struct Case {
        const char* name;
        int type;
        const char* file;
        const char* lines;
    } cases[] = {
        {"", 2, "", "Enter a control name.\r\nControl type not specified.\r\nSelect a file name.\r\n"},
        {"A", -1, "a.xls", "Control type not specified.\r\n"},
        {"A", 1, "../../etc/passwd", "The file name must not name a folder.\r\n"},
        {"A", 0, "sub\\a.xls", "The file name must not name a folder.\r\n"},
        {"A", 0, "..", "The file name must not name a folder.\r\n"},
        {"A", 0, "0", ""},  // the cells, spacing and sheet number are not checked
    };
    for (const Case& c : cases) EXPECT_EQ(Control(c.name, c.type, c.file).Validate(), c.lines) << c.file;
}

// Type 0 is listed among the game sheets and type 1 among the score cards, but both share one set
// of names.
TEST_P(ExcelControlsTest, AddUpdateAndTheNameOverBothKinds) {
    CQBExcelControls t;
    // The apostrophe in the name checks that quotes survive both the insert and the name
    // comparison.
    CQBExcelControl sheet = Control("Kickers' sheet", 0);
    const long sheetID = t.Add(&sheet);
    ASSERT_GT(sheetID, 0) << t.GetLastError();
    // Add returns the new id but does not write it into the row passed in, nor does it load the
    // row into the list.
    EXPECT_EQ(sheet.GetID(), -1);
    EXPECT_EQ(t.GetSize(), 0);
    CQBExcelControl card = Control("Card", 1, "Card.xls");
    card.SetWorksheetNumber(2);
    const long cardID = t.Add(&card);
    ASSERT_GT(cardID, 0) << t.GetLastError();

    // Differs from the stored name in case as well as in type, so the comparison must ignore both.
    CQBExcelControl twin = Control("kickers' SHEET", 1);  // a score card may not take a game sheet's name
    EXPECT_EQ(t.Add(&twin), -1);
    EXPECT_EQ(t.GetLastError(), "Control name must be unique.\r\n");
    CQBExcelControl bad = Control("", 3, "");
    EXPECT_EQ(t.Add(&bad), -1);
    EXPECT_EQ(t.GetLastError(), "Enter a control name.\r\nControl type not specified.\r\nSelect a file name.\r\n");

    ASSERT_EQ(t.GetGameSheets("id, control_name"), 1);
    EXPECT_EQ(t.GetAt(0)->GetControlName(), "Kickers' sheet");
    ASSERT_EQ(t.GetScoreCards("id, control_name"), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), cardID);
    ASSERT_EQ(t.GetQBExcelControlByID(cardID, "", ""), 1);
    CQBExcelControl row = *t.GetAt(0);

    row.SetFileName("Card2.xls");  // keeping its own name
    ASSERT_TRUE(t.Update(&row)) << t.GetLastError();
    EXPECT_EQ(t.GetSize(), 0);
    // The other control already has this name. Unlike the update before, the clash is with a
    // different row.
    row.SetControlName("Kickers' sheet");
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Control name must be unique.\r\n");
    // With an id of 0 and no file name, three faults are reported together: validation first, then
    // the id, then the name, which still clashes from the step above.
    row.SetID(0);
    row.SetFileName("");
    EXPECT_FALSE(t.Update(&row));
    EXPECT_EQ(t.GetLastError(), "Select a file name.\r\nInvalid qb_excel_control_id.\r\nControl name must be unique.\r\n");
    // Reloading shows that the two refused updates wrote nothing: the name is still Card, while
    // the file name is the one from the update that succeeded.
    ASSERT_EQ(t.GetQBExcelControlByID(cardID, "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetControlName(), "Card");
    EXPECT_EQ(t.GetAt(0)->GetFileName(), "Card2.xls");
    EXPECT_EQ(t.GetAt(0)->GetWorksheetNumber(), 2);
}

TEST_P(ExcelControlsTest, DeletingAControlInUseSetsItsSportsBackToNone) {
    CQBExcelControls t;
    CQBExcelControl sheet = Control("Sheet", 0), card = Control("Card", 1);
    const long sheetID = t.Add(&sheet), cardID = t.Add(&card);
    ASSERT_GT(sheetID, 0);
    ASSERT_GT(cardID, 0);
    // Both sports use both controls, so each delete has to reset two rows and leave the other
    // column alone.
    for (const char* sport : {"Soccer", "Rugby"})
        Exec("INSERT INTO " + Q("qb_sports") + " (" + Q("term_id") + ", " + Q("sport_name") + ", " +
             Q("gamesheet_control_id") + ", " + Q("scorecard_control_id") + ") VALUES (1, '" + sport + "', " +
             std::to_string(sheetID) + ", " + std::to_string(cardID) + ")");
    const std::string controls = "SELECT " + Q("sport_name") + ", " + Q("gamesheet_control_id") + ", " +
                                 Q("scorecard_control_id") + " FROM " + Q("qb_sports") + " ORDER BY " + Q("sport_name");
    // Flattens all sports into one string for a single comparison. The order by name puts Rugby
    // before Soccer, although Soccer was inserted first.
    const auto census = [&] {
        std::string all;
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(controls.c_str()), 0);
        for (; !rs.IsEOF(); rs.MoveNext())
            for (const char* c : {"sport_name", "gamesheet_control_id", "scorecard_control_id"})
                all += rs.GetValueAsString(c).str() + ";";
        return all;
    };
    const std::string before = census();

    EXPECT_FALSE(t.Delete(0));
    EXPECT_EQ(t.GetLastError(), "No control to delete.");
    // The sum is above both ids, so no such control exists; deleting it still succeeds and changes
    // nothing.
    EXPECT_TRUE(t.Delete(cardID + sheetID + 10)) << t.GetLastError();

    // The control cannot be deleted: the sports keep it too.
    RefuseInDatabase("qb_excel_controls", "DELETE");
    // The reset of the sports and the delete stand or fall together: with the delete refused, the
    // census must equal the one taken before.
    EXPECT_FALSE(t.Delete(sheetID));
    EXPECT_NE(t.GetLastError().Find("refused by test"), -1) << t.GetLastError();
    EXPECT_EQ(census(), before);
    // The refusal has to be lifted first, or the real deletes below would fail too.
    DropRefusals();

    ASSERT_TRUE(t.Delete(sheetID)) << t.GetLastError();
    // Only the game sheet column falls back to -1; the score card stays until its own control is
    // deleted.
    EXPECT_EQ(census(), "Rugby;-1;" + std::to_string(cardID) + ";Soccer;-1;" + std::to_string(cardID) + ";");
    ASSERT_TRUE(t.Delete(cardID)) << t.GetLastError();
    EXPECT_EQ(census(), "Rugby;-1;-1;Soccer;-1;-1;");
    EXPECT_EQ(t.Select("id", "", ""), 0);
}

// Runs the parameterized tests of the fixture; the plain validation test does not depend on it.
VK_INSTANTIATE_DB_TEST(ExcelControlsTest);

}  // namespace
