// The printouts of the report runs that went to PDF (no printer, or the
// tests' choice): the files below the user's data folder, and their text.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vktest {

// The PDF files the runs wrote below the data folder, in name order.
inline std::vector<std::string> PrintoutFiles(const std::filesystem::path& dataHome) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dataHome / "quorbell" / "Printouts", ec))
        files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The text of a PDF file, as pdftotext reads it.
inline std::string PdfFileText(const std::string& path) {
    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", QString::fromStdString(path), "-"});
    text.waitForFinished(30000);
    return text.readAllStandardOutput().toStdString();
}

// The printed words of a PDF file in reading order, each with the top and
// the bottom of its box in points from the top of its page, as pdftotext
// -bbox gives them.
struct PdfWord {
    std::string text;
    double yMin = 0, yMax = 0;
};
inline std::vector<PdfWord> PdfWords(const std::string& path) {
    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", "-bbox", QString::fromStdString(path), "-"});
    text.waitForFinished(30000);
    const std::string boxes = text.readAllStandardOutput().toStdString();
    std::vector<PdfWord> words;
    for (size_t open = boxes.find("<word "); open != std::string::npos; open = boxes.find("<word ", open + 1)) {
        const size_t start = boxes.find('>', open) + 1, end = boxes.find("</word>", start);
        auto number = [&](const char* name) {
            const size_t n = boxes.find(name, open);
            return n < start ? std::atof(boxes.c_str() + n + std::strlen(name)) : 0.0;
        };
        words.push_back({boxes.substr(start, end - start), number("yMin=\""), number("yMax=\"")});
    }
    return words;
}

// The height in points of the first printed word that reads `word`, as
// pdftotext measures it (the size it prints at); -1 when none does.
inline double PdfWordHeight(const std::string& path, const std::string& word) {
    for (const PdfWord& w : PdfWords(path))
        if (w.text == word) return w.yMax - w.yMin;
    return -1;
}

// The text of each page of a PDF file, in order.
inline std::vector<std::string> PdfPageTexts(const std::string& path) {
    const std::string text = PdfFileText(path);
    std::vector<std::string> pages;
    size_t from = 0;
    for (size_t at = text.find('\f'); at != std::string::npos; from = at + 1, at = text.find('\f', from))
        pages.push_back(text.substr(from, at - from));
    return pages;
}

// Whether every page of the file says "Page <n>" with its own number n,
// from 1 on.
inline bool PagesNumberedInOrder(const std::vector<std::string>& pages) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].find("Page " + std::to_string(i + 1) + "\n") == std::string::npos) return false;
    return !pages.empty();
}

}  // namespace vktest
