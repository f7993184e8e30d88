// The division report of every division of a campus, printed to PDF in the
// office suite: one report run for them all (one spreadsheet program)
// against one run per division (a program started for each), timed side by
// side in one process. A timed run by hand (not a test):
//
//   bench_division_report --dsn NAME --kind N [--divisions N] [--one-run]
//
// on a database filled by qbsample (--size small). The template
// "QBReports.xls" must lie beside the program; the PDF files go to a
// temporary folder that is removed afterwards.
//
// The floor beside them is the office's own share of the one run: a
// spreadsheet program started, then each division's filled workbook (as
// the run saved it) loaded, saved and exported to PDF, with nothing
// written into it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "client/core/reports/DivisionReport.h"
#include "platform/office/ExcelHelper.h"
#include "platform/ProgramFolder.h"
#include "data/QBSports.h"
#include "desktop/core/ReportRun.h"
#include "util/VkUFunctions.h"

namespace fs = std::filesystem;

namespace {

// The spreadsheet programs the runs started: one per workbook object that
// opened a workbook.
int g_nPrograms = 0;

struct CTimed {
    double seconds = 0;
    int programs = 0;
    int pdfs = 0;
    int failures = 0;
    long trips = 0;  // calls that crossed to the office
    long mostTrips = 0;  // those of the run that made the most
    long mostFurther = 0;  // one run: those of the further division that made the most
    CExcelHelper::Times steps;
};

using CDivisionList = std::vector<std::pair<long, CQBDivision>>;  // sport id, division

// Times the body; counts the programs it started and the PDF files it
// wrote (removed afterwards).
CTimed Time(const std::function<void(CTimed&)>& body) {
    g_nPrograms = 0;
    CTimed timed;
    const auto start = std::chrono::steady_clock::now();
    body(timed);
    timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timed.programs = g_nPrograms;
    const fs::path printouts = ReportScratchFolder().str() + "/Printouts";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(printouts, ec)) timed.pdfs += e.path().extension() == ".pdf";
    fs::remove_all(printouts, ec);
    return timed;
}

// Before the run ends: its failures, round trips and the office's steps.
void Count(CReportRun& run, CTimed& timed) {
    if (const auto* helper = dynamic_cast<const CExcelHelper*>(&run.Book())) {
        timed.trips += helper->GetRoundTrips();
        timed.mostTrips = std::max(timed.mostTrips, helper->GetRoundTrips());
        const CExcelHelper::Times t = helper->GetTimes();
        timed.steps.start += t.start;
        timed.steps.load += t.load;
        timed.steps.fill += t.fill;
        timed.steps.save += t.save;
        timed.steps.print += t.print;
        timed.steps.close += t.close;
    }
    timed.failures += run.Failures().GetSize();
    for (int i = 0; i < run.Failures().GetSize(); ++i)
        std::fprintf(stderr, "bench_division_report: %s\n", run.Failures().GetAt(i).GetString());
}

void Print(const char* what, const CTimed& t, size_t divisions) {
    const double n = double(divisions ? divisions : 1);
    std::printf("%-28s %3zu divisions  %7.2f s  %6.3f s/division  %3d office starts  %4d PDF files  %d failures\n",
                what, divisions, t.seconds, t.seconds / n, t.programs, t.pdfs, t.failures);
    const CExcelHelper::Times& s = t.steps;
    const double rest = t.seconds - s.start - s.load - s.fill - s.save - s.print - s.close;
    auto share = [&](double v) { return t.seconds > 0 ? 100.0 * v / t.seconds : 0.0; };
    if (t.programs > 1)
        std::printf("%-28s %ld round trips at most in a run\n", "", t.mostTrips);
    else if (divisions > 1 && t.mostFurther > 0)
        std::printf("%-28s %ld round trips at most for a division after the first\n", "", t.mostFurther);
    std::printf("%-28s %.1f round trips/division; office start %.0f%%, template load %.0f%%, cells sent %.0f%%, "
                "save %.0f%%, PDF export %.0f%%, close %.0f%%, the rest (our code and the other calls) %.0f%%\n",
                "", double(t.trips) / n, share(s.start), share(s.load), share(s.fill), share(s.save), share(s.print),
                share(s.close), share(rest));
}

} // namespace

int main(int argc, char** argv) {
    CString dsn;
    int kind = 3;
    size_t limit = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--dsn")) dsn = argv[++i];
        else if (!std::strcmp(argv[i], "--kind")) kind = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--divisions")) limit = size_t(std::atol(argv[++i]));
    }
    // --one-run: the one run only, without the run per division.
    bool oneRunOnly = false;
    for (int i = 1; i < argc; ++i) oneRunOnly = oneRunOnly || !std::strcmp(argv[i], "--one-run");
    if (dsn.IsEmpty()) {
        std::fprintf(stderr, "usage: bench_division_report --dsn NAME --kind N [--divisions N] [--one-run]\n");
        return 2;
    }
    if (!fs::exists(ReportTemplatePath("QBReports.xls").str())) {
        std::fprintf(stderr, "bench_division_report: no %s\n", ReportTemplatePath("QBReports.xls").GetString());
        return 2;
    }
    CVkUFunctions::UseDatabase(dsn, kind);
    char tmpl[] = "/tmp/vk-divbench.XXXXXX";
    const fs::path home = mkdtemp(tmpl);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    SetWorkbookFactory([](const CReportOutput& output) -> std::unique_ptr<IExcelWorkbook> {
        ++g_nPrograms;
        auto book = std::make_unique<CExcelHelper>();
        book->SetPdfOutput(output.pdfFolder, output.pdfStem);
        book->SetPrintToPdf(TRUE);
        return book;
    });

    CDivisionList all;
    CString error;
    {
        CQBSports sports;
        const int n = sports.ListQBSports("id");
        for (int s = 0; s < n; ++s) {
            const long sport = sports.GetAt(s)->GetID();
            std::vector<CQBDivision> divisions;
            if (!LoadDivisionsToPrint(sport, CDivisionChoice::AllDivisions, 0, divisions, error)) {
                std::fprintf(stderr, "bench_division_report: %s\n", error.GetString());
                return 1;
            }
            for (const CQBDivision& d : divisions) all.emplace_back(sport, d);
        }
    }
    if (limit > 0 && all.size() > limit) all.resize(limit);
    const CDivisionReportOptions options;

    {
        // The office's files read once before the clock starts.
        CReportRun warm("Warm Up");
        warm.Open("QBReports.xls");
    }
    // One run: every division in the one spreadsheet program; each
    // division's filled workbook is kept for the floor.
    const fs::path filled = home / "filled";
    fs::create_directories(filled);
    std::vector<fs::path> workbooks;
    const CTimed one = Time([&](CTimed& t) {
        CReportRun run("Division Schedules");
        const auto* helper = dynamic_cast<const CExcelHelper*>(&run.Book());
        for (const auto& [sport, division] : all) {
            const long before = helper ? helper->GetRoundTrips() : 0;
            PrintDivisions(run, sport, options, {division}, false);
            if (helper && !workbooks.empty())
                t.mostFurther = std::max(t.mostFurther, helper->GetRoundTrips() - before);
            workbooks.push_back(filled / ("division-" + std::to_string(workbooks.size() + 1) + ".xls"));
            std::error_code ec;
            fs::copy_file(ReportScratchPath("SaveTest.xls").str(), workbooks.back(),
                          fs::copy_options::overwrite_existing, ec);
        }
        Count(run, t);
        run.Quit();
    });
    // The floor: the office's start, and its load, save and export of the
    // filled workbooks.
    const CTimed floor = Time([&](CTimed& t) {
        CExcelHelper book;
        book.SetPrintToPdf(TRUE);
        book.SetPdfOutput(ReportScratchFolder() + "/Printouts", "Floor");
        for (const fs::path& workbook : workbooks) {
            const bool done = book.Open(workbook.c_str()) && book.SaveAs((filled / "saved.xls").c_str()) &&
                              book.PrintOut(0, 0);
            if (!done) {
                ++t.failures;
                std::fprintf(stderr, "bench_division_report: floor: %s\n", book.GetLastError().GetString());
            }
            book.CloseWorkbook();
        }
        t.trips = book.GetRoundTrips();
        ++g_nPrograms;
        t.steps = book.GetTimes();
        book.Quit();
    });
    // A run per division: a spreadsheet program started for each.
    const CTimed each = Time([&](CTimed& t) {
        if (oneRunOnly) return;
        for (const auto& [sport, division] : all) {
            CReportRun run("Division Schedules");
            PrintDivisions(run, sport, options, {division}, false);
            Count(run, t);
            run.Quit();
        }
    });
    Print("one run for all divisions", one, all.size());
    Print("floor: the office alone", floor, all.size());
    if (floor.seconds > 0)
        std::printf("one run / floor: %.2fx the wall time (the goal: 2x at most)\n", one.seconds / floor.seconds);
    if (!oneRunOnly) Print("one run per division", each, all.size());
    if (one.seconds > 0 && !oneRunOnly) std::printf("per division / one run: %.1fx the wall time\n", each.seconds / one.seconds);

    SetWorkbookFactory(nullptr);
    std::error_code ec;
    fs::remove_all(home, ec);
    return one.failures + each.failures + floor.failures ? 1 : 0;
}
