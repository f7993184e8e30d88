// A report run over the recording stand-in of the spreadsheet program: one
// program for every workbook of the run, ended on every way out; scratch
// workbooks and printouts in the user's folder; the closing message.
#include "desktop/core/ReportRun.h"

#include "platform/ProgramFolder.h"
#include "tests/common/RecordingWorkbook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using vktest::CRecordingWorkbook;

namespace {

// A recording that leaves its program's state behind when the run that
// owns it ends.
struct CKeptRecording : CRecordingWorkbook {
    int* quits;
    bool* running;
    CKeptRecording(int* q, bool* r) : quits(q), running(r) {}
    ~CKeptRecording() override {
        *quits = CRecordingWorkbook::quits;
        *running = Running();
    }
};

class ReportRunTest : public ::testing::Test {
protected:
    fs::path m_dir;
    CRecordingWorkbook* m_book = nullptr;  // the last one the factory made, while its run lives
    int m_quits = 0;                       // its program's state once the run ended
    bool m_running = false;

    void SetUp() override {
        char tmpl[] = "/tmp/vk-reportrun.XXXXXX";
        m_dir = mkdtemp(tmpl);
        fs::create_directories(m_dir / "program" / "GameSheets");
        std::ofstream(m_dir / "program" / "QBReports.xls") << "template";
        std::ofstream(m_dir / "program" / "GameSheets" / "Soccer.xls") << "template";
        SetProgramFolderForTesting((m_dir / "program").string());
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        SetWorkbookFactory([this](const CReportOutput&) {
            auto book = std::make_unique<CKeptRecording>(&m_quits, &m_running);
            m_book = book.get();
            return book;
        });
    }
    void TearDown() override {
        SetWorkbookFactory(nullptr);
        unsetenv("XDG_DATA_HOME");
        SetProgramFolderForTesting("");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
};

// The user's folder holds rosters with member-id tails: it and its
// printouts folder are the user's alone, and a run starts by removing the
// scratch workbooks of earlier runs while their PDF files stay.
TEST_F(ReportRunTest, TheUsersFolderIsTheirsAloneAndEarlierScratchWorkbooksGo) {
    const fs::path folder = m_dir / "data" / "quorbell";
    fs::create_directories(folder / "Printouts");
    fs::permissions(folder, fs::perms(0755), fs::perm_options::replace);
    fs::permissions(folder / "Printouts", fs::perms(0755), fs::perm_options::replace);
    for (const char* name : {"SaveTest.xls", "SaveTest(3).xls", "SaveTest(x).xls", "notes.txt", "Printouts/Old-1.pdf"})
        std::ofstream(folder / name) << "earlier";
    {
        CReportRun run("Team Rankings");
        EXPECT_EQ(run.Output().pdfFolder.str(), (folder / "Printouts").string());
    }
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "Printouts").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(folder / "SaveTest.xls"));
    EXPECT_FALSE(fs::exists(folder / "SaveTest(3).xls"));
    // Not a scratch workbook's name, and the printouts: kept.
    EXPECT_TRUE(fs::exists(folder / "SaveTest(x).xls"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::exists(folder / "Printouts" / "Old-1.pdf"));

    // A folder of that name that is a link elsewhere is not used.
    fs::remove_all(folder);
    fs::create_directories(m_dir / "elsewhere");
    fs::create_directory_symlink(m_dir / "elsewhere", folder);
    EXPECT_TRUE(GetUserDataFolder().IsEmpty());
}

TEST_F(ReportRunTest, OneProgramForEveryWorkbookEndedOnEveryWay) {
    {
        CReportRun run("Division Schedules");
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(run.Open("QBReports.xls")) << run.GetLastError().str();
            EXPECT_TRUE(run.Book().SetCellValue(CString::Sprintf("%d", i), "A1", FALSE));
            EXPECT_TRUE(run.Print());
            EXPECT_TRUE(run.SaveScratch("SaveTest.xls"));
        }
        EXPECT_EQ(m_book->programsStarted, 1);
        EXPECT_EQ(m_book->books.size(), 3u);
        EXPECT_EQ(m_book->CallsOf("CloseWorkbook").size(), 2u);
        EXPECT_EQ(run.PrintedCount(), 3);
        // The scratch workbook lies in the user's folder, whatever the name asks.
        EXPECT_EQ(m_book->books.back().savedAs, (m_dir / "data" / "quorbell" / "SaveTest.xls").string());
        EXPECT_TRUE(run.SaveScratch("../../SaveTest.xls"));
        EXPECT_EQ(m_book->books.back().savedAs, (m_dir / "data" / "quorbell" / "SaveTest.xls").string());
        EXPECT_EQ(run.Outcome("Finished printing."), "Finished printing.");
        // The run leaves without Quit: the program ends all the same.
    }
    EXPECT_EQ(m_quits, 1);
    EXPECT_FALSE(m_running);

    CReportRun sheets("Game Sheets");
    ASSERT_TRUE(sheets.Open("GameSheets/Soccer.xls"));
    EXPECT_EQ(m_book->books.back().path, (m_dir / "program" / "GameSheets" / "Soccer.xls").string());
    EXPECT_TRUE(sheets.Quit());
    EXPECT_EQ(m_book->quits, 1);
}

// The pages a run wrote as PDF become one file when it ends, and the
// closing message names that file.
TEST_F(ReportRunTest, APrintedRunEndsAsOnePdfFileThatTheMessageNames) {
    CReportRun run("Team Rankings");
    ASSERT_TRUE(run.Open("QBReports.xls"));
    EXPECT_TRUE(run.Print());
    // What the workbook writes in place of a printout.
    const fs::path piece = fs::path(run.Output().pdfFolder.str()) / (run.Output().pdfStem.str() + "-1.pdf");
    std::ofstream(piece) << "%PDF-1.4\n";
    EXPECT_TRUE(run.Quit());
    const fs::path one = fs::path(run.Output().pdfFolder.str()) / (run.Output().pdfStem.str() + ".pdf");
    ASSERT_EQ(run.PdfFiles().GetSize(), 1);
    EXPECT_EQ(run.PdfFiles().GetAt(0).str(), one.string());
    EXPECT_TRUE(fs::exists(one));
    EXPECT_FALSE(fs::exists(piece));
    EXPECT_NE(run.Outcome("Finished printing.").Find(one.c_str()), -1) << run.Outcome("Finished printing.").str();
}

// A one-page PDF file, as the office writes for a printout.
std::string OnePagePdf() {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> at;
    for (const char* object : {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                               "<</Type/Page/Parent 2 0 R/MediaBox[0 0 99 99]>>"}) {
        at.push_back(pdf.size());
        pdf += std::to_string(at.size()) + " 0 obj" + object + "endobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (size_t offset : at) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    return pdf + "trailer<</Size 4/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// Where a printer is used, the run's pages go to it as one print job: the
// one file they were joined into (where they cannot be joined, a job a
// file, in order); the closing message then names no PDF file, or says
// why the printing failed.
TEST_F(ReportRunTest, APrintedRunIsOnePrintJobWhereAPrinterIsUsed) {
    if (!fs::exists("/usr/bin/pdfunite")) GTEST_SKIP() << "no PDF joining tool";
    struct Case {
        const char* printer;
        bool joinable, failing;
        size_t jobs;
        const char* outcome;  // nullptr: names the PDF file
    };
    for (const Case& c : {Case{"Office Laser", true, false, 1, "Finished printing."},
                          Case{"Office Laser", false, false, 3, "Finished printing."},
                          Case{"Office Laser", true, true, 1, "Printing failed: the printer is off"},
                          Case{"", true, false, 0, nullptr}}) {
        SCOPED_TRACE(std::string(c.printer) + (c.joinable ? " joinable" : "") + (c.failing ? " failing" : ""));
        std::vector<std::pair<std::string, std::string>> jobs;
        SetReportPrintStep([&](const CString& strPrinter, const CString& strPdf, CString& strError) {
            jobs.emplace_back(strPrinter.str(), strPdf.str());
            strError = "the printer is off";
            return !c.failing;
        });
        CReportRun run("Division Schedules");
        ASSERT_TRUE(run.Open("QBReports.xls"));
        m_book->printer = c.printer;
        const fs::path folder = run.Output().pdfFolder.str();
        const std::string stem = run.Output().pdfStem.str();
        std::vector<std::string> pieces;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(run.Print());
            // What the workbook writes for a printout.
            pieces.push_back((folder / (stem + "-" + std::to_string(i) + ".pdf")).string());
            std::ofstream(pieces.back()) << (c.joinable ? OnePagePdf() : "not a PDF");
        }
        EXPECT_TRUE(run.Quit());
        ASSERT_EQ(jobs.size(), c.jobs);
        const std::string joined = (folder / (stem + ".pdf")).string();
        // The report's file is the user's alone.
        if (c.joinable) {
            EXPECT_EQ(fs::status(joined).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        }
        for (size_t i = 0; i < jobs.size(); ++i) {
            EXPECT_EQ(jobs[i].first, c.printer);
            EXPECT_EQ(jobs[i].second, c.joinable ? joined : pieces[i]);
        }
        const CString outcome = run.Outcome("Finished printing.");
        if (c.outcome) EXPECT_EQ(outcome, c.outcome);
        else EXPECT_NE(outcome.Find(joined.c_str()), -1) << outcome.str();
        // Ending it again prints nothing more.
        EXPECT_TRUE(run.Quit());
        EXPECT_EQ(jobs.size(), c.jobs);
        SetReportPrintStep(nullptr);
        fs::remove_all(folder);  // the next case's run may start in the same second
    }
}

// A run named as an earlier one (the same report in the same second) keeps
// the earlier run's file.
TEST_F(ReportRunTest, ARunKeepsTheFileOfAnEarlierRunOfTheSameName) {
    CReportRun run("Team Rankings");
    ASSERT_TRUE(run.Open("QBReports.xls"));
    EXPECT_TRUE(run.Print());
    const fs::path folder = run.Output().pdfFolder.str();
    const std::string stem = run.Output().pdfStem.str();
    std::ofstream(folder / (stem + ".pdf")) << "earlier";
    std::ofstream(folder / (stem + "-1.pdf")) << "%PDF-1.4\n";
    EXPECT_TRUE(run.Quit());
    ASSERT_EQ(run.PdfFiles().GetSize(), 1);
    EXPECT_EQ(run.PdfFiles().GetAt(0).str(), (folder / (stem + " (2).pdf")).string());
    EXPECT_EQ(fs::status(folder / (stem + " (2).pdf")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream earlier(folder / (stem + ".pdf"));
    std::string text;
    std::getline(earlier, text);
    EXPECT_EQ(text, "earlier");
}

TEST_F(ReportRunTest, FailuresAndNothingPrintedAreReported) {
    {
        CReportRun run("Team Rankings");
        EXPECT_FALSE(run.Open("Missing.xls"));
        EXPECT_NE(run.GetLastError().Find("Missing.xls"), -1) << run.GetLastError().str();
        EXPECT_EQ(run.Outcome("Finished printing."), "Nothing was printed.");
    }
    CReportRun run("Team Rankings");
    ASSERT_TRUE(run.Open("QBReports.xls"));
    m_book->failing = {"PrintOut", "SaveAs"};
    EXPECT_FALSE(run.Print());
    EXPECT_FALSE(run.SaveScratch("SaveTest.xls"));
    m_book->failing.clear();
    EXPECT_TRUE(run.Print());
    EXPECT_EQ(run.PrintedCount(), 1);
    ASSERT_EQ(run.Failures().GetSize(), 2);
    EXPECT_EQ(run.Outcome("Finished printing."), "Printing failed: PrintOut failed\n(and 1 more failures)");
    EXPECT_EQ(run.Failures().GetAt(1), "Can't Save file because: SaveAs failed");
}

TEST(ReportRunWithoutOffice, OpenSaysItCannotFindTheApp) {
    SetWorkbookFactory(nullptr);
    CReportRun run("Team Rankings");
    EXPECT_FALSE(run.Open("QBReports.xls"));
    EXPECT_EQ(run.GetLastError(), "Can't find execl app");
}

} // namespace
