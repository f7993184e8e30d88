// What the tests of the printed reports share: the campus of the window
// tests, the report templates copied from the build into the test's program
// folder, the user's data folder (scratch workbooks, printouts as PDF) in a
// folder of the test, the office suite's spreadsheet program with every
// printout written as PDF, and checks that a run left no office process and
// no scratch workbook in the program folder.
//
// A test class calls StartReports, FillReports (a campus of the size asked)
// and StopReports from its initTestCase, init and cleanupTestCase.
#pragma once

#include <QtTest/QTest>

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/client/ui/CampusWindowFixture.h"
#include "platform/office/ExcelHelper.h"
#include "desktop/office/OfficeReports.h"
#include "tests/common/Printouts.h"
#include "desktop/ui/ReportPane.h"
#include "desktop/core/ReportRun.h"
#include "tests/common/WorkbookCsv.h"

namespace vktest {

// Texts compared as QString, so that a failure shows them.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline QString Q(const CString& text) { return QString::fromStdString(text.str()); }

// Office processes started by this test process and still alive.
inline int OfficeChildren() {
    int count = 0;
    DIR* dir = opendir("/proc");
    if (!dir) return 0;
    while (dirent* e = readdir(dir)) {
        if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos || line.find("soffice") == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid() && state != 'Z') ++count;
    }
    closedir(dir);
    return count;
}

class ReportFixture : public CampusWindowFixture {
protected:
    std::filesystem::path m_dataHome;

    void StartReports() {
        StartCampus();
        char tmpl[] = "/tmp/vk-userdata.XXXXXX";
        m_dataHome = mkdtemp(tmpl);
        setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
        CopyTemplates();
        UseOfficeForReports(true);
        ShareOneOffice();
        CReportPane::SetOpenPreviewsInViewer(false);
    }
    // A fresh campus of the size asked, its first sport current.
    void FillReports(VkSampleSize size = VkSampleSize::Tiny) {
        QtCampusFixture::FillCampus(size);
        ResetClientState();
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
        m_notices.Clear();
        CurrentSportOfTheCampus();
    }
    // After each test: no office process of the test is left but the one
    // the test program shares, no scratch workbook lies in the program
    // folder.
    void CheckLeftovers() {
        QVERIFY(OfficeChildren() <= 1);
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_folder->Path())) {
            const std::string name = e.path().filename().string();
            QVERIFY2(name.rfind("SaveTest", 0) != 0 && e.path().extension() != ".pdf", e.path().c_str());
        }
    }
    void StopReports() {
        SetWorkbookFactory(nullptr);
        unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        std::filesystem::remove_all(m_dataHome, ec);
        StopCampus();
    }

    // The scratch workbook the last run saved ("SaveTest.xls").
    std::string Scratch(const std::string& name = "SaveTest.xls") const {
        return (m_dataHome / "quorbell" / name).string();
    }
    // The PDF files the runs wrote, in name order.
    std::vector<std::string> Printouts() const { return PrintoutFiles(m_dataHome); }
    // A name of the most characters the database keeps (100, or the
    // column's size): numbered words, so that a cut shows as a missing or
    // broken word.
    static std::string LongestName(const std::string& word, char fill, size_t size = 100) {
        std::string text;
        while (text.size() < size - 5) text += word + std::to_string(text.size()) + " ";
        text.resize(size, fill);
        return text;
    }
    // Whether the text holds the name whole, its words in order, a name
    // wrapped at a word counting as whole (runs of blanks and line ends
    // read as one blank).
    static bool HoldsWhole(const std::string& text, const std::string& name) {
        auto words = [](const std::string& s) {
            std::string out;
            std::istringstream in(s);
            for (std::string w; in >> w;) out += (out.empty() ? "" : " ") + w;
            return out;
        };
        return words(text).find(words(name)) != std::string::npos;
    }
    // Whether the text holds every word of the name whole and in order,
    // with at most three other words between two of them: a name wrapped
    // in its cell reads with the texts that print beside its lines (a rank
    // number, a rating) among its words.
    static bool HoldsEveryWord(const std::string& text, const std::string& name) {
        std::vector<std::string> printed, wanted;
        std::istringstream in(text), parts(name);
        for (std::string w; in >> w;) printed.push_back(w);
        for (std::string w; parts >> w;) wanted.push_back(w);
        for (size_t start = 0; start < printed.size(); ++start) {
            if (wanted.empty() || printed[start] != wanted[0]) continue;
            size_t at = start, found = 1;
            for (size_t next = start + 1; found < wanted.size() && next < printed.size() && next - at <= 4; ++next)
                if (printed[next] == wanted[found]) at = next, ++found;
            if (found == wanted.size()) return true;
        }
        return false;
    }
    // The text of a PDF file, as pdftotext reads it.
    static std::string PdfText(const std::string& path) { return PdfFileText(path); }
    void ClearPrintouts() {
        std::error_code ec;
        std::filesystem::remove_all(m_dataHome / "quorbell" / "Printouts", ec);
    }

private:
    // The report runs of the whole test program share one office, started
    // by the first and ended with the program.
    static void ShareOneOffice() {
        static const bool shared = [] {
            CExcelHelper::ShareOneOffice(true);
            qAddPostRoutine([] { CExcelHelper::ShareOneOffice(false); });
            return true;
        }();
        (void)shared;
    }
    // The templates the build put beside the programs.
    void CopyTemplates() {
        namespace fs = std::filesystem;
        const fs::path bin = VK_TEST_BIN_DIR;
        for (const char* name : {"QBReports.xls", "QBBrackets.xls", "GameSheets", "ScoreCards"}) {
            std::error_code ec;
            if (fs::exists(bin / name, ec))
                fs::copy(bin / name, m_folder->Path() / name,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        }
    }
};

} // namespace vktest
