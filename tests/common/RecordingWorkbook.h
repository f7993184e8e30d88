// A stand-in for the spreadsheet program: records what a report does to its
// workbooks (every call, the cell values per sheet, the print areas and the
// pages printed) without an office. A call named in `failing` returns
// FALSE with "<call> failed" as the last error; Open fails for a path that
// does not exist unless `anyPath` is set.
#pragma once

#include "platform/ExcelWorkbook.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vktest {

class CRecordingWorkbook : public IExcelWorkbook {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
        int sheet = 0;  // the current sheet when it was made
    };
    struct Page {
        int sheet = 0;
        std::string from, to;  // the print area
        bool fit = false;
        int tall = 0, wide = 0;
        int first = 0, last = 0;
        bool preview = false;
        // The sheet's cell values when the page was printed.
        std::map<std::string, std::string> cells;
        // The rows printed again at the top of its pages (0: none).
        int titleFirst = 0, titleLast = 0;
    };
    struct Book {
        std::string path;
        std::map<int, std::map<std::string, std::string>> cells;  // sheet -> cell -> value
        std::string savedAs;
        // sheet -> the cells whose last write was the text call
        std::map<int, std::set<std::string>> textCells;
    };

    std::vector<Call> calls;
    std::vector<Book> books;  // every workbook opened, in order
    std::vector<Page> pages;  // every PrintOut and PrintPreview
    std::set<std::string> failing;
    bool anyPath = false;
    std::string printer;  // what GetPrinterName gives ("": printouts go to PDF)
    int programsStarted = 0;  // spreadsheet programs started (an Open without one running)
    int quits = 0;

    bool IsOpen() const { return m_open; }
    bool Running() const { return m_running; }
    int CurrentSheet() const { return m_sheet; }
    // A cell's value in the last workbook ("" when never written).
    std::string Cell(int sheet, const std::string& cell) const
    {
        if (books.empty()) return {};
        return CellOf(books.back(), sheet, cell);
    }
    static std::string CellOf(const Book& book, int sheet, const std::string& cell)
    {
        auto s = book.cells.find(sheet);
        if (s == book.cells.end()) return {};
        auto c = s->second.find(cell);
        return c == s->second.end() ? std::string() : c->second;
    }
    // A cell's value in the last workbook when the text call wrote it last
    // (as the office shows it: never read as a number or a formula); "<value
    // call>" when the value call did, "" when never written.
    std::string TextCell(int sheet, const std::string& cell) const
    {
        if (books.empty()) return {};
        const Book& book = books.back();
        auto s = book.textCells.find(sheet);
        if (s == book.textCells.end() || !s->second.count(cell))
            return CellOf(book, sheet, cell).empty() ? std::string() : std::string("<value call>");
        return CellOf(book, sheet, cell);
    }
    // The calls of one name, in order.
    std::vector<Call> CallsOf(const std::string& name) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }

    BOOL Open(CString strPath) override
    {
        Record("Open", {strPath.str()});
        if (m_open) return TRUE;
        if (Fails("Open")) return FALSE;
        if (!m_running) ++programsStarted;
        m_running = true;
        std::error_code ec;
        if (!anyPath && !std::filesystem::is_regular_file(strPath.str(), ec)) {
            m_strLastError = "Cannot open " + strPath + ": no such file";
            return FALSE;
        }
        books.push_back({strPath.str(), {}, {}, {}});
        m_open = true;
        m_sheet = 1;
        return TRUE;
    }
    BOOL CloseWorkbook() override
    {
        Record("CloseWorkbook", {});
        m_open = false;
        m_area.clear();
        m_titles.clear();
        return TRUE;
    }
    BOOL SelectSheet(int nSheet) override
    {
        Record("SelectSheet", {std::to_string(nSheet)});
        if (!m_open) return NotOpen();
        if (Fails("SelectSheet")) return FALSE;
        m_sheet = nSheet;
        return TRUE;
    }
    BOOL SetCellValue(CString strValue, CString strCell, BOOL bAutoFit) override
    {
        Record("SetCellValue", {strValue.str(), strCell.str(), bAutoFit ? "1" : "0"});
        if (!m_open) return NotOpen();
        if (Fails("SetCellValue")) return FALSE;
        books.back().cells[m_sheet][strCell.str()] = strValue.str();
        books.back().textCells[m_sheet].erase(strCell.str());
        return TRUE;
    }
    // Recorded as its own call; the cell holds the text as given.
    // What GetCellFit gives for a cell: {width, font size} in points; a
    // cell not listed cannot be read.
    std::map<std::string, std::pair<double, double>> cellFits;
    BOOL GetCellFit(CString strCell, double& dWidthPoints, double& dFontPoints) override
    {
        Record("GetCellFit", {strCell.str()});
        const auto it = cellFits.find(strCell.str());
        dWidthPoints = it == cellFits.end() ? 0 : it->second.first;
        dFontPoints = it == cellFits.end() ? 0 : it->second.second;
        return it != cellFits.end();
    }
    BOOL SetCellText(CString strText, CString strCell) override
    {
        Record("SetCellText", {strText.str(), strCell.str()});
        if (!m_open) return NotOpen();
        if (Fails("SetCellText")) return FALSE;
        books.back().cells[m_sheet][strCell.str()] = strText.str();
        books.back().textCells[m_sheet].insert(strCell.str());
        return TRUE;
    }
    BOOL MergeCells(CString a, CString b, BOOL across) override { return Plain("MergeCells", {a.str(), b.str(), B(across)}); }
    BOOL SetFont(CString a, CString b, int size, int color, BOOL bold, int underline, CString font) override
    {
        return Plain("SetFont", {a.str(), b.str(), std::to_string(size), std::to_string(color), B(bold),
                                 std::to_string(underline), font.str()});
    }
    BOOL SetBorder(CString a, CString b, int c, int s, int w) override { return Plain("SetBorder", {a.str(), b.str(), I(c), I(s), I(w)}); }
    BOOL SetLeftBorder(CString a, CString b, int c, int s, int w) override
    {
        return Plain("SetLeftBorder", {a.str(), b.str(), I(c), I(s), I(w)});
    }
    BOOL SetRightBorder(CString a, CString b, int c, int s, int w) override
    {
        return Plain("SetRightBorder", {a.str(), b.str(), I(c), I(s), I(w)});
    }
    BOOL SetFill(CString a, CString b, int c, int p, int pc) override { return Plain("SetFill", {a.str(), b.str(), I(c), I(p), I(pc)}); }
    BOOL SetColumnWidth(CString a, double w) override { return Plain("SetColumnWidth", {a.str(), D(w)}); }
    BOOL SetRowHeight(CString a, double h) override { return Plain("SetRowHeight", {a.str(), D(h)}); }
    BOOL SetAlignment(CString a, CString b, int h, int v) override { return Plain("SetAlignment", {a.str(), b.str(), I(h), I(v)}); }
    BOOL SetNumberFormat(CString a, CString b, CString f) override { return Plain("SetNumberFormat", {a.str(), b.str(), f.str()}); }
    BOOL SetShrinkToFit(CString a, CString b, BOOL f) override { return Plain("SetShrinkToFit", {a.str(), b.str(), B(f)}); }
    BOOL SetWrapText(CString a, CString b, BOOL f) override { return Plain("SetWrapText", {a.str(), b.str(), B(f)}); }
    BOOL SetRangeProperty(CString a, CString b, long v) override { return Plain("SetRangeProperty", {a.str(), b.str(), std::to_string(v)}); }
    BOOL SetOrientation(long o) override { return Plain("SetOrientation", {std::to_string(o)}); }
    BOOL SetPrintArea(CString a, CString b, BOOL fit, int tall, int wide) override
    {
        if (!Plain("SetPrintArea", {a.str(), b.str(), B(fit), I(tall), I(wide)})) return FALSE;
        m_area[m_sheet] = {m_sheet, a.str(), b.str(), fit != FALSE, fit ? tall : 0, fit ? wide : 0, 0, 0, false, {}};
        return TRUE;
    }
    BOOL SetPrintTitles(CString a, CString b) override
    {
        if (!Plain("SetPrintTitles", {a.str(), b.str()})) return FALSE;
        m_titles[m_sheet] = {GetCellRow(a), GetCellRow(b)};
        return TRUE;
    }
    BOOL PrintOut(short nFrom, short nTo) override
    {
        if (!Plain("PrintOut", {I(nFrom), I(nTo)})) return FALSE;
        AddPage(nFrom, nTo, false);
        return TRUE;
    }
    CString GetPrinterName() override { return CString(printer); }
    BOOL PrintPreview() override
    {
        if (!Plain("PrintPreview", {})) return FALSE;
        AddPage(0, 0, true);
        return TRUE;
    }
    BOOL SaveAs(CString strPath) override
    {
        if (!Plain("SaveAs", {strPath.str()})) return FALSE;
        books.back().savedAs = strPath.str();
        return TRUE;
    }
    BOOL Quit() override
    {
        Record("Quit", {});
        if (m_running) ++quits;
        m_open = false;
        m_running = false;
        return TRUE;
    }
    CString GetLastError() const override { return m_strLastError; }

private:
    static std::string B(BOOL b) { return b ? "1" : "0"; }
    static std::string I(int n) { return std::to_string(n); }
    static std::string D(double d)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }
    void Record(const char* name, std::vector<std::string> args) { calls.push_back({name, std::move(args), m_sheet}); }
    bool Fails(const char* name)
    {
        if (!failing.count(name)) return false;
        m_strLastError = CString(name) + " failed";
        return true;
    }
    BOOL NotOpen()
    {
        m_strLastError = "no workbook is open";
        return FALSE;
    }
    BOOL Plain(const char* name, std::vector<std::string> args)
    {
        Record(name, std::move(args));
        if (!m_open) return NotOpen();
        return Fails(name) ? FALSE : TRUE;
    }
    void AddPage(int first, int last, bool preview)
    {
        Page page = m_area.count(m_sheet) ? m_area[m_sheet] : Page{};
        page.sheet = m_sheet;
        page.first = first;
        page.last = last;
        page.preview = preview;
        page.cells = books.back().cells[m_sheet];
        if (m_titles.count(m_sheet)) std::tie(page.titleFirst, page.titleLast) = m_titles[m_sheet];
        pages.push_back(std::move(page));
    }

    bool m_open = false;
    bool m_running = false;
    int m_sheet = 0;
    std::map<int, Page> m_area;
    std::map<int, std::pair<int, int>> m_titles;
    CString m_strLastError;
};

} // namespace vktest
