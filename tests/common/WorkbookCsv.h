// Reads a saved workbook back: every sheet's cells, texts as they stand and
// numbers as stored, in the workbook's order, read by the workbook helper
// in the office the test program shares when it shares one.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/office/ExcelHelper.h"

namespace vktest {

struct WorkbookSheet {
    std::string name;
    std::vector<std::vector<std::string>> rows;

    // The text of a cell in A1 notation ("" outside the used area).
    std::string Cell(const std::string& a1) const
    {
        size_t i = 0;
        int column = 0;
        while (i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i])))
            column = column * 26 + (std::toupper(static_cast<unsigned char>(a1[i++])) - 'A' + 1);
        const int row = std::atoi(a1.c_str() + i);
        if (row < 1 || column < 1 || row > static_cast<int>(rows.size())) return {};
        const auto& cells = rows[row - 1];
        return column > static_cast<int>(cells.size()) ? std::string() : cells[column - 1];
    }
    // The row (counted from 1) of the first cell whose text is `text`, 0 when none.
    int FindRow(const std::string& text) const
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (const std::string& c : rows[r])
                if (c == text) return static_cast<int>(r) + 1;
        return 0;
    }
    // Every non-empty cell text, row by row, joined with " | " per row:
    // handy for failure messages.
    std::string Dump() const
    {
        std::string out;
        for (size_t r = 0; r < rows.size(); ++r) {
            std::string line;
            for (const std::string& c : rows[r])
                if (!c.empty()) line += (line.empty() ? "" : " | ") + c;
            if (!line.empty()) out += std::to_string(r + 1) + ": " + line + "\n";
        }
        return out;
    }
};

// Every sheet of the workbook, in order; an empty list (with a test
// failure) when the office could not read it.
inline std::vector<WorkbookSheet> ReadWorkbookSheets(const std::string& path)
{
    CExcelHelper helper;
    std::vector<CExcelHelper::SheetTexts> texts;
    const bool read = helper.Open(path.c_str()) && helper.ReadSheetTexts(texts);
    const std::string error = read ? std::string() : helper.GetLastError().str();
    helper.CloseWorkbook();
    helper.Quit();
    std::vector<WorkbookSheet> sheets;
    for (const CExcelHelper::SheetTexts& t : texts) {
        WorkbookSheet sheet;
        sheet.name = t.name.str();
        for (const std::vector<CString>& row : t.rows) {
            std::vector<std::string> cells;
            for (const CString& cell : row) cells.push_back(cell.str());
            sheet.rows.push_back(std::move(cells));
        }
        sheets.push_back(std::move(sheet));
    }
    if (!read) ADD_FAILURE() << "the office did not read " << path << ": " << error;
    return sheets;
}

} // namespace vktest
