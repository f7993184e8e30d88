// Reads a saved workbook back the way a user would see it: the office
// suite converts every sheet to CSV (cell texts as shown, UTF-8), each in
// its own file, and the sheets come back in the workbook's order. Starts
// its own short-lived office with a private profile (a few seconds).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

namespace detail {

inline std::vector<std::vector<std::string>> ParseCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == '"') {
            quoted = true;
            any = true;
        } else if (ch == ',') {
            row.push_back(cell);
            cell.clear();
            any = true;
        } else if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(cell);
            rows.push_back(row);
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += ch;
            any = true;
        }
    }
    if (any || !cell.empty()) {
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

} // namespace detail

// Every sheet of the workbook, in order; an empty list (with a test
// failure) when the office could not convert it.
inline std::vector<WorkbookSheet> ReadWorkbookSheets(const std::string& path)
{
    namespace fs = std::filesystem;
    static int s_count = 0;
    const fs::path work = fs::temp_directory_path() /
                          ("vkcsv_" + std::to_string(getpid()) + "_" + std::to_string(++s_count));
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "out");
    const fs::path copy = work / ("book" + fs::path(path).extension().string());
    fs::copy_file(path, copy, ec);
    if (ec) {
        ADD_FAILURE() << "cannot copy " << path << ": " << ec.message();
        return {};
    }
    const std::string profile = "-env:UserInstallation=file://" + (work / "profile").string();
    const std::string outdir = (work / "out").string();
    const std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1";
#ifdef VK_OFFICE_PROGRAM_DIR
    const std::string soffice = std::string(VK_OFFICE_PROGRAM_DIR) + "/soffice";
#else
    const std::string soffice = "soffice";
#endif
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execlp(soffice.c_str(), soffice.c_str(), "--headless", "--norestore", profile.c_str(), "--convert-to",
               filter.c_str(), "--outdir", outdir.c_str(), copy.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string said;
    std::array<char, 4096> buf;
    for (ssize_t n; (n = read(fds[0], buf.data(), buf.size())) > 0;) said.append(buf.data(), static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    // "Writing sheet <name> -> <file>" for each sheet, in the workbook's order.
    std::vector<WorkbookSheet> sheets;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        const std::string lead = "Writing sheet ";
        const auto arrow = line.rfind(" -> ");
        if (line.rfind(lead, 0) != 0 || arrow == std::string::npos) continue;
        WorkbookSheet sheet;
        sheet.name = line.substr(lead.size(), arrow - lead.size());
        std::ifstream in(line.substr(arrow + 4), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        sheet.rows = detail::ParseCsv(text.str());
        sheets.push_back(std::move(sheet));
    }
    if (sheets.empty()) {
        // A workbook of one sheet is written without the sheet's name.
        const fs::path single = work / "out" / "book.csv";
        if (fs::exists(single)) {
            std::ifstream in(single, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            sheets.push_back({"", detail::ParseCsv(text.str())});
        }
    }
    if (sheets.empty()) ADD_FAILURE() << "the office did not convert " << path << ": " << said;
    fs::remove_all(work, ec);
    return sheets;
}

} // namespace vktest
