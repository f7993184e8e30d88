// The control editor's logic: the grid of each kind, the row built anew
// from it (columns the kind does not show saved as "0" and 0, an empty
// value as "0"), the template files of a kind's folder, and the save with
// the table's refusals (uniqueness, a file name that names a folder).
#include "server/core/reports/ExcelControlEditor.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/common/TinyCampusFixture.h"

namespace {

namespace fs = std::filesystem;
using E = CExcelControlEditor;

// Checks the editor from its plain logic up to its saves. Tests without a database cover the grid
// of label and value cells, the check of what is typed into it and the list of template files.
// Tests on the tiny campus then save, load and list controls. The usual path is EmptyGrid or
// GridOf for the cells, BuildRow to turn them into a row, and Save with the row as it was read, or
// with an empty optional for a new control.
TEST(ExcelControlEditorGrid, EachKindShowsItsItemsInOrderAndBuildsOnlyThem) {
    const auto sheet = E::EmptyGrid(E::kGameSheet), card = E::EmptyGrid(E::kScoreCard);
    ASSERT_EQ(sheet.size(), 17u);
    ASSERT_EQ(card.size(), 6u);
    EXPECT_STREQ(sheet.front().label, "Sport Cell");
    EXPECT_STREQ(sheet.back().label, "Worksheet Number");
    EXPECT_STREQ(card[2].label, "Header Cell");
    for (const auto& cell : sheet) EXPECT_STREQ(cell.value, "0");

    // A score card built over a game sheet's values keeps none of them.
    CQBExcelControl old;
    // Sport Cell and Line Space are set because a score card has neither item, so both must come
    // out as zero below.
    old.SetSportCell("B4");
    old.SetLineSpace(2);
    std::vector<CExcelControlCell> cells = E::GridOf(old, E::kScoreCard);
    cells[0].value = "C3";   // Home Team Cell
    cells[2].value = "";     // Header Cell cleared: "0"
    cells[3].value = "5";    // Column Factor
    // BuildRow goes by the kind's own items, so this extra cell must not bring a Sport Cell back
    // into the row.
    cells.push_back({"Sport Cell", "Z9"});  // not a score card's item: ignored
    const CQBExcelControl row = E::BuildRow(7, "Card", E::kScoreCard, "card.xls", cells);
    EXPECT_EQ(row.GetID(), 7);
    EXPECT_STREQ(row.GetHomeTeamCell(), "C3");
    EXPECT_STREQ(row.GetHeaderCell(), "0");
    EXPECT_EQ(row.GetColumnFactor(), 5);
    EXPECT_STREQ(row.GetSportCell(), "0");
    EXPECT_EQ(row.GetLineSpace(), 0);

    // The values of a stored control come back in grid order.
    CQBExcelControl stored;
    stored.SetDateCell("D2");
    stored.SetRosterSpots(12);
    // In a game sheet's grid, index 1 is Date Cell and index 15 is Roster Spots, and the number 12
    // comes back as text.
    const auto back = E::GridOf(stored, E::kGameSheet);
    EXPECT_STREQ(back[1].value, "D2");
    EXPECT_STREQ(back[15].value, "12");
}

// Puts one value at a time into an otherwise empty grid and checks whether it is taken, which cell
// is reported and how the message begins. The cases sit on both sides of the limits: column IV is
// taken and IW is not, row 65536 is taken and 65537 is not. 9999999999 has only digits but does
// not fit a 32-bit integer.
TEST(ExcelControlEditorGrid, CellFieldsTakeCellAddressesAndNumberFieldsNumbersOfZeroOrMore) {
    const struct {
        int kind;
        const char* label;
        const char* value;
        bool taken;
    } cases[] = {
        {E::kGameSheet, "Sport Cell", "B4", true},
        {E::kGameSheet, "Sport Cell", "aa10", true},
        // The templates are .xls files: their last cell is IV65536.
        {E::kGameSheet, "Sport Cell", "IV65536", true},
        {E::kGameSheet, "Sport Cell", "iv1", true},
        {E::kGameSheet, "Sport Cell", "IW1", false},
        {E::kGameSheet, "Sport Cell", "A65537", false},
        {E::kGameSheet, "Sport Cell", "XFD1048576", false},
        {E::kGameSheet, "Sport Cell", "ZZZ1048577", false},
        {E::kGameSheet, "Sport Cell", "", true},
        {E::kGameSheet, "Sport Cell", "0", true},
        {E::kGameSheet, "Sport Cell", "hello world", false},
        {E::kGameSheet, "Sport Cell", "B", false},
        {E::kGameSheet, "Sport Cell", "4B", false},
        {E::kGameSheet, "Sport Cell", "B0", false},
        {E::kGameSheet, "Sport Cell", "B4 ", false},
        {E::kGameSheet, "Sport Cell", "ABCD4", false},
        {E::kGameSheet, "Line Space", "2", true},
        {E::kGameSheet, "Line Space", "", true},
        {E::kGameSheet, "Line Space", "-1", false},
        {E::kGameSheet, "Roster Spots", "1.5", false},
        {E::kGameSheet, "Roster Spots", "ten", false},
        {E::kGameSheet, "Worksheet Number", "9999999999", false},
        {E::kScoreCard, "Header Cell", "C2", true},
        {E::kScoreCard, "Header Cell", "C2:D3", false},
        {E::kScoreCard, "Row Factor", "3", true},
        {E::kScoreCard, "Column Factor", "x", false},
    };
    for (const auto& c : cases) {
        // A fresh grid for each case, so the value under test is the only one that can be refused.
        auto cells = E::EmptyGrid(c.kind);
        const auto it = std::find_if(cells.begin(), cells.end(), [&](const auto& cell) { return cell.label == c.label; });
        ASSERT_NE(it, cells.end()) << c.label;
        it->value = c.value;
        // 99 is neither -1 nor a valid index, so the check below fails if CheckCells leaves the
        // variable untouched.
        int bad = 99;
        const CString errors = E::CheckCells(c.kind, cells, bad);
        EXPECT_EQ(errors.IsEmpty(), c.taken) << c.label << " " << c.value << ": " << errors.str();
        // -1 means that every cell was taken; otherwise this is the position of the refused cell
        // in the grid.
        EXPECT_EQ(bad, c.taken ? -1 : int(it - cells.begin())) << c.label << " " << c.value;
        if (!c.taken) {
            // The message must begin with the item's label, so the user can tell which cell it is
            // about.
            EXPECT_EQ(errors.Find(c.label), 0) << errors.str();
            // Number items have a message of their own, so the range is looked for only where a
            // cell address is asked for.
            if (errors.Find("cell address") != -1) {
                EXPECT_NE(errors.Find("A1 to IV65536"), -1) << errors.str();
            }
        }
    }
    // Every refused cell is named.
    auto cells = E::EmptyGrid(E::kGameSheet);
    cells[1].value = "x";
    cells[15].value = "-2";
    int bad = -1;
    EXPECT_EQ(E::CheckCells(E::kGameSheet, cells, bad),
              "Date Cell: enter a cell address from A1 to IV65536, as B4, or leave it empty.\r\n"
              "Roster Spots: enter a whole number of 0 or more.\r\n");
    // Two cells are wrong, 1 and 15. The messages come in grid order, and the index reported is
    // that of the first.
    EXPECT_EQ(bad, 1);
}

TEST(ExcelControlEditorFiles, ListsTheWorkbooksOfTheKindsFolder) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vk-controlfiles.XXXXXX";
    const fs::path root = mkdtemp(tmpl);
    fs::create_directories(root / "GameSheets" / "old.xls");  // a folder, not a workbook
    fs::create_directories(root / "ScoreCards");
    // A.XLS shows that the extension is matched without regard to case, and notes.txt that other
    // files are left out. A.XLS is created after b.xls but must be listed first.
    for (const char* name : {"b.xls", "A.XLS", "notes.txt"}) std::ofstream(root / "GameSheets" / name) << "x";
    std::ofstream(root / "ScoreCards" / "card.xls") << "x";
    const CString folder(root.string());

    const auto sheets = E::ListTemplateFiles(folder, E::kGameSheet);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_STREQ(sheets[0], "A.XLS");
    EXPECT_STREQ(sheets[1], "b.xls");
    const auto cards = E::ListTemplateFiles(folder, E::kScoreCard);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_STREQ(cards[0], "card.xls");
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(E::ListTemplateFiles(folder + "/missing", E::kGameSheet).empty());
    fs::remove_all(root);
}

// Adds nothing to the campus fixture; it gives these tests a suite name of their own to
// instantiate.
class ExcelControlEditorTest : public vktest::TinyCampusTest {};

TEST_P(ExcelControlEditorTest, SavesNewAndEditedControlsAndRefusesWhatTheTableRefuses) {
    if (!Ready()) return;
    const long before = Count("qb_excel_controls");
    CString error;
    // Stands for "no row was read": right for a new control, refused for an edit.
    std::optional<CQBExcelControl> none;
    CQBExcelControl added = E::BuildRow(-1, "Editor Sheet", E::kGameSheet, "sheet.xls", E::EmptyGrid(E::kGameSheet));
    ASSERT_TRUE(E::Save(added, none, error)) << error;
    // The row was built with id -1, so a positive id shows that Save put the new one into the row
    // it was given.
    ASSERT_GT(added.GetID(), 0);
    CQBExcelControl loaded;
    ASSERT_TRUE(E::Load(added.GetID(), loaded));
    // A copy is needed because loaded is overwritten by later loads, while this one is passed to
    // both edits below.
    std::optional<CQBExcelControl> read = loaded;
    EXPECT_STREQ(loaded.GetHomeRosterCell(), "0");
    EXPECT_EQ(loaded.GetWorksheetNumber(), 0);

    // Editing keeps its own name; a game sheet turned score card loses its cells.
    auto cells = E::GridOf(loaded, E::kGameSheet);
    cells[0].value = "B4";
    CQBExcelControl edited = E::BuildRow(added.GetID(), "Editor Sheet", E::kGameSheet, "sheet.xls", cells);
    ASSERT_TRUE(E::Save(edited, read, error)) << error;
    ASSERT_TRUE(E::Load(added.GetID(), loaded));
    EXPECT_STREQ(loaded.GetSportCell(), "B4");
    // Same id and name, but a different kind with an empty grid, so B4 from the previous save must
    // be gone after loading.
    CQBExcelControl card = E::BuildRow(added.GetID(), "Editor Sheet", E::kScoreCard, "card.xls",
                                       E::EmptyGrid(E::kScoreCard));
    ASSERT_TRUE(E::Save(card, read, error)) << error;
    ASSERT_TRUE(E::Load(added.GetID(), loaded));
    EXPECT_STREQ(loaded.GetSportCell(), "0");
    // An edit that read nothing is refused.
    EXPECT_FALSE(E::Save(card, none, error));
    EXPECT_STREQ(error, E::kNotReadText);
    EXPECT_EQ(loaded.GetControlType(), 1);

    // Refusals: nothing saved, the table's text.
    CQBExcelControl other = E::BuildRow(-1, "Other", E::kGameSheet, "sheet.xls", E::EmptyGrid(E::kGameSheet));
    // Takes the name "Other", which the first two refusals below then collide with.
    ASSERT_TRUE(E::Save(other, none, error)) << error;
    // A positive id makes the case an edit of the stored control; -1 makes it a new one.
    struct Case {
        long id;
        const char* name;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {added.GetID(), "Other", "card.xls", "Control name must be unique.\r\n"},
        {-1, "Other", "sheet.xls", "Control name must be unique.\r\n"},
        {-1, "", "sheet.xls", "Enter a control name.\r\n"},
        {-1, "New", "", "Select a file name.\r\n"},
        {-1, "New", "../x.xls", "The file name must not name a folder.\r\n"},
        {-1, "New", "sub/x.xls", "The file name must not name a folder.\r\n"},
        {-1, "New", "..", "The file name must not name a folder.\r\n"},
    };
    for (const Case& c : cases) {
        CQBExcelControl row = E::BuildRow(c.id, c.name, E::kScoreCard, c.file, E::EmptyGrid(E::kScoreCard));
        // Edits need the row as read, or they would be refused for that reason and never reach the
        // name check. Each case gets a fresh copy, so none can affect the next.
        std::optional<CQBExcelControl> stored = loaded;
        EXPECT_FALSE(E::Save(row, c.id > 0 ? stored : none, error)) << c.name << " " << c.file;
        EXPECT_STREQ(error, c.text) << c.name << " " << c.file;
    }
    // Only "Editor Sheet" and "Other" were added; the edits reused an id and the refused rows left
    // nothing behind.
    EXPECT_EQ(Count("qb_excel_controls"), before + 2);
    ASSERT_TRUE(E::Load(added.GetID(), loaded));
    // Read again from the table, which shows that the refused rename to "Other" did not reach the
    // stored row.
    EXPECT_STREQ(loaded.GetControlName(), "Editor Sheet");
}

// The sport dialog's choices: each kind's controls by name with their ids.
TEST_P(ExcelControlEditorTest, ListsEachKindsControlsByName) {
    if (!Ready()) return;
    CString error;
    // Zulu is saved before Alpha, so a list in order of saving would fail the name check below.
    CQBExcelControl zulu = E::BuildRow(-1, "Zulu Sheet", E::kGameSheet, "z.xls", E::EmptyGrid(E::kGameSheet));
    CQBExcelControl alpha = E::BuildRow(-1, "Alpha Sheet", E::kGameSheet, "a.xls", E::EmptyGrid(E::kGameSheet));
    CQBExcelControl card = E::BuildRow(-1, "Beta Card", E::kScoreCard, "b.xls", E::EmptyGrid(E::kScoreCard));
    std::optional<CQBExcelControl> none;
    for (CQBExcelControl* row : {&zulu, &alpha, &card}) ASSERT_TRUE(E::Save(*row, none, error)) << error;
    for (int kind : {E::kGameSheet, E::kScoreCard}) {
        std::vector<CIdEntry> listed;
        ASSERT_TRUE(E::ListControls(kind, listed, error)) << error;
        // Compared with the table's own count, so controls that were already there are included
        // and none may be missing.
        EXPECT_EQ(long(listed.size()),
                  Count("qb_excel_controls", CString::Sprintf("|s|control_type|e| = %d", kind)));
        // Neighbours are compared in lower case, and equal names are allowed.
        for (size_t i = 1; i < listed.size(); ++i)
            EXPECT_LE(LowerCase(listed[i - 1].text), LowerCase(listed[i].text)) << i;
        auto find = [&](long id) {
            return std::find_if(listed.begin(), listed.end(), [id](const CIdEntry& e) { return e.id == id; });
        };
        if (kind == E::kGameSheet) {
            ASSERT_NE(find(alpha.GetID()), listed.end());
            EXPECT_EQ(find(alpha.GetID())->text, "Alpha Sheet");
            // Both are positions in the same vector, so the smaller one comes earlier in the list.
            EXPECT_LT(find(alpha.GetID()), find(zulu.GetID()));
            EXPECT_EQ(find(card.GetID()), listed.end());
        } else {
            ASSERT_NE(find(card.GetID()), listed.end());
            // The other kind's controls must be absent, so both branches check that the lists do
            // not mix.
            EXPECT_EQ(find(zulu.GetID()), listed.end());
        }
    }
}

// Covers only the TEST_P tests of this suite; the plain TEST ones above run without it.
VK_INSTANTIATE_DB_TEST(ExcelControlEditorTest);

}  // namespace
