/*
 * Turns the cell settings of game sheet and score card templates into a grid of labels and texts
 * and back into a database row. The tables in Items drive all of it: they give the order of the
 * grid and tie each label to a member and a column name. On the way back CheckCells reports unfit
 * values and BuildRow converts the grid without complaint, so the check belongs before it. Save
 * then adds the row, or updates it against the copy that was loaded.
 */
#include "server/core/reports/ExcelControlEditor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "dbcore/VkColumnCopy.h"
#include "desktop/core/TransactionWork.h"

namespace fs = std::filesystem;

namespace {

// Where a grid row's value goes: a text column or an integer column.
struct Item {
    // The label is also the key by which BuildRow and CheckCells find the item again, so it must
    // be unique within a kind. Exactly one of text and number is set; the code tests text and
    // otherwise uses number.
    const char* label;
    CString CQBExcelControl::*text;
    int CQBExcelControl::*number;
    const char* column;
};

using R = CQBExcelControl;

// Any kind other than kScoreCard gets the game sheet's items. A new entry needs its label, member
// and column name to belong together, since nothing compares them.
const std::vector<Item>& Items(int nKind) {
    static const std::vector<Item> gameSheet = {
        {"Sport Cell", &R::sport_cell, nullptr, "sport_cell"},
        {"Date Cell", &R::date_cell, nullptr, "date_cell"},
        {"Time Cell", &R::time_cell, nullptr, "time_cell"},
        {"Field Cell", &R::field_cell, nullptr, "field_cell"},
        {"Division Cell", &R::division_cell, nullptr, "division_cell"},
        {"League Cell", &R::league_cell, nullptr, "league_cell"},
        {"Home Team Cell", &R::home_team_cell, nullptr, "home_team_cell"},
        {"Home Color Cell", &R::home_color_cell, nullptr, "home_color_cell"},
        {"Away Team Cell", &R::away_team_cell, nullptr, "away_team_cell"},
        {"Away Color Cell", &R::away_color_cell, nullptr, "away_color_cell"},
        {"Home ID Cell", &R::home_id_cell, nullptr, "home_id_cell"},
        {"Home Roster Cell", &R::home_roster_cell, nullptr, "home_roster_cell"},
        {"Away ID Cell", &R::away_id_cell, nullptr, "away_id_cell"},
        {"Away Roster Cell", &R::away_roster_cell, nullptr, "away_roster_cell"},
        {"Line Space", nullptr, &R::line_space, "line_space"},
        {"Roster Spots", nullptr, &R::roster_spots, "roster_spots"},
        {"Worksheet Number", nullptr, &R::worksheet_number, "worksheet_number"},
    };
    static const std::vector<Item> scoreCard = {
        {"Home Team Cell", &R::home_team_cell, nullptr, "home_team_cell"},
        {"Away Team Cell", &R::away_team_cell, nullptr, "away_team_cell"},
        {"Header Cell", &R::header_cell, nullptr, "header_cell"},
        {"Column Factor", nullptr, &R::column_factor, "column_factor"},
        {"Row Factor", nullptr, &R::row_factor, "row_factor"},
        {"Worksheet Number", nullptr, &R::worksheet_number, "worksheet_number"},
    };
    return nKind == CExcelControlEditor::kScoreCard ? scoreCard : gameSheet;
}

bool IsWorkbook(const fs::path& path) {
    std::string ext = path.extension().string();
    // Folds case so that "A.XLS" counts too; ".xlsx" does not. The lambda takes unsigned char
    // because tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".xls";
}

}  // namespace

std::vector<CExcelControlCell> CExcelControlEditor::EmptyGrid(int nKind) {
    std::vector<CExcelControlCell> cells;
    // "0" stands for a setting not filled in; BuildRow writes the same for an empty value, and
    // CheckCells lets it pass.
    for (const Item& item : Items(nKind)) cells.push_back({item.label, "0"});
    return cells;
}

std::vector<CExcelControlCell> CExcelControlEditor::GridOf(const CQBExcelControl& row, int nKind) {
    std::vector<CExcelControlCell> cells;
    for (const Item& item : Items(nKind))
        cells.push_back({item.label, item.text ? row.*item.text : CString::Sprintf("%d", row.*item.number)});
    return cells;
}

std::vector<const char*> CExcelControlEditor::GridColumns(int nKind) {
    std::vector<const char*> columns;
    for (const Item& item : Items(nKind)) columns.push_back(item.column);
    return columns;
}

CString CExcelControlEditor::TemplateFolder(const CString& strProgramFolder, int nKind) {
    return strProgramFolder + (nKind == kScoreCard ? "/ScoreCards" : "/GameSheets");
}

std::vector<CString> CExcelControlEditor::ListTemplateFiles(const CString& strProgramFolder, int nKind) {
    std::vector<CString> names;
    std::error_code ec;
    // With the error code a folder that is missing or unreadable gives an empty list instead of an
    // exception. The increment sets ec anew, so a file whose type cannot be read is skipped
    // without ending the loop.
    for (fs::directory_iterator it(TemplateFolder(strProgramFolder, nKind).str(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && IsWorkbook(it->path())) names.push_back(CString(it->path().filename().string()));
    }
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}

CQBExcelControl CExcelControlEditor::BuildRow(long lID, const CString& strName, int nKind,
                                              const CString& strFileName,
                                              const std::vector<CExcelControlCell>& cells) {
    // Members outside the items of this kind keep what the default constructor gave them.
    CQBExcelControl row;
    row.id = lID;
    row.control_name = strName;
    row.control_type = nKind;
    row.file_name = strFileName;
    const std::vector<Item>& items = Items(nKind);
    for (const CExcelControlCell& cell : cells) {
        const CString value = cell.value.IsEmpty() ? CString("0") : cell.value;
        // Cells are matched by label, not by position, so their order does not matter. An unknown
        // label is ignored, and of two cells with the same label the later one wins.
        auto item = std::find_if(items.begin(), items.end(), [&](const Item& i) { return cell.label == i.label; });
        if (item == items.end()) continue;
        if (item->text)
            row.*item->text = value;
        else
            row.*item->number = std::atoi(value.GetString());
    }
    return row;
}

CString CExcelControlEditor::CheckCells(int nKind, const std::vector<CExcelControlCell>& cells, int& nFirstBad) {
    // Stays -1 when all cells pass; otherwise it is an index into cells, not into the items.
    nFirstBad = -1;
    const std::vector<Item>& items = Items(nKind);
    CString errors;
    for (int i = 0; i < int(cells.size()); ++i) {
        const CExcelControlCell& cell = cells[size_t(i)];
        auto item = std::find_if(items.begin(), items.end(), [&](const Item& it) { return cell.label == it.label; });
        // Unknown labels and unset values are no errors, which matches what BuildRow does with
        // them.
        if (item == items.end() || cell.value.IsEmpty() || cell.value == "0") continue;
        const std::string v = cell.value.str();
        // Splits the text into leading letters and the digits after them. "B4" has one of each;
        // "B4x" and "$B$4" leave something unread and fail allRead.
        size_t letters = 0;
        while (letters < v.size() && std::isalpha(static_cast<unsigned char>(v[letters]))) ++letters;
        size_t digits = letters;
        while (digits < v.size() && std::isdigit(static_cast<unsigned char>(v[digits]))) ++digits;
        const size_t rowDigits = digits - letters;
        const bool allRead = digits == v.size();
        // A cell of the templates' sheets (.xls: columns A to IV, rows 1 to
        // 65536); a number that its column holds.
        long column = 0, rowNumber = 0;
        // Letters count in base 26 with A as 1: "IV" is 9 * 26 + 22 = 256. Three letters are
        // enough, since "AAA" is already 703, and stopping there keeps a long text from
        // overflowing.
        for (size_t c = 0; c < letters && c < 3; ++c)
            column = column * 26 + (std::toupper(static_cast<unsigned char>(v[c])) - 'A' + 1);
        // More than six digits leave rowNumber at 0, which fails the test below and keeps atol
        // within range.
        if (rowDigits >= 1 && rowDigits <= 6) rowNumber = std::atol(v.c_str() + letters);
        // The test for a leading zero turns back "B04"; it comes after the row test, so there is a
        // digit to look at. Numbers may have no more than nine digits, since 999999999 still fits
        // the int that BuildRow fills.
        const bool ok = item->text ? allRead && letters >= 1 && column <= kLastColumn && rowNumber >= 1 &&
                                         rowNumber <= kLastRow && v[letters] != '0'
                                   : allRead && letters == 0 && v.size() <= 9;
        if (ok) continue;
        errors += item->text ? CString::Sprintf("%s: enter a cell address from A1 to %s, as B4, or leave it empty.\r\n",
                                                item->label, kLastCell)
                             : CString::Sprintf("%s: enter a whole number of 0 or more.\r\n", item->label);
        if (nFirstBad < 0) nFirstBad = i;
    }
    return errors;
}

bool CExcelControlEditor::ListControls(int nKind, std::vector<CIdEntry>& controls, CString& strError) {
    return VkLoadIdEntries<CQBExcelControls>(
        controls, strError,
        [&](CQBExcelControls& t) {
            // Only id and control_name are asked for, so the lambda below may use no other member
            // of the row.
            return nKind == kScoreCard ? t.GetScoreCards("id, control_name") : t.GetGameSheets("id, control_name");
        },
        [](const CQBExcelControl& row) { return CIdEntry{row.GetControlName(), row.GetID()}; });
}

bool CExcelControlEditor::Load(long lID, CQBExcelControl& row) {
    CString error;
    return VkRunGuarded(error, [&] {
        CQBExcelControls controls;
        // No such row and a database exception both end in false; the error text is dropped, and
        // the caller's row is left as it was.
        if (controls.GetQBExcelControlByID(lID, "", "") < 1) return false;
        row = *controls.GetAt(0);
        return true;
    });
}

bool CExcelControlEditor::Save(CQBExcelControl& row, std::optional<CQBExcelControl>& loaded, CString& strError,
                               bool* pFromDatabase, const std::function<bool(const char*)>& keepStored,
                               bool* pStale) {
    strError.Empty();
    if (pFromDatabase) *pFromDatabase = false;
    if (pStale) *pStale = false;
    // An update needs the row as it was read, both to compare against and to take the kept columns
    // from. Without it nothing is written.
    if (row.id > 0 && !loaded) {
        strError = kNotReadText;
        return false;
    }
    // A database exception (no connection, say) is the database's failure.
    bool fromDatabase = true;
    const bool ok = VkRunGuarded(strError, [&] {
        CQBExcelControls controls;
        if (row.id > 0) {
            // The row is the dialog's whole (BuildRow sets every column)
            // but for the columns kept as stored.
            const auto written = [&](const char* c) { return !keepStored || !keepStored(c); };
            // Copied into row before the update, so that row, and loaded after it, hold the stored
            // values of the columns that are not written.
            if (keepStored) VkCopyColumns<CQBExcelControl>(row, *loaded, keepStored);
            if (VkUpdateColumns(controls, row, *loaded, written)) {
                // The saved row becomes the new basis, so that a second save compares with what is
                // stored now.
                loaded = row;
                return true;
            }
        } else {
            // A new row gets its id here, which makes the next Save an update. loaded is not set
            // on this path, so the caller has to provide it before then.
            const long id = controls.Add(&row);
            if (id > 0) {
                row.id = id;
                return true;
            }
        }
        strError = controls.GetLastError();
        // Reached only when the table itself reported the failure; an exception skips this line
        // and leaves the starting value true.
        fromDatabase = controls.IsLastErrorFromDatabase();
        if (pStale) *pStale = controls.IsLastErrorRowStale();
        return false;
    });
    if (pFromDatabase) *pFromDatabase = !ok && fromDatabase;
    return ok;
}
