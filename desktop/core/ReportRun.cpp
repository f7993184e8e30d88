#include "desktop/core/ReportRun.h"

#include "dbcore/VkTable.h"
#include "platform/OleDateTime.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

// The width of a character of a name cut to fit, in ems: that of a bold
// capital, so that what is kept prints at the size reckoned.
constexpr double kCutCharacterEms = 0.72;

CString CutNameToFit(const CString& strName, double dWidthPoints, double dLeastPoints) {
    if (dWidthPoints <= 0 || dLeastPoints <= 0) return strName;
    // A name cut is never shrunk on top: its characters are reckoned as
    // wide as bold capitals, so that what is kept fits as it is.
    const int fits = static_cast<int>(dWidthPoints / (kCutCharacterEms * dLeastPoints));
    const int length = VkCharacterCount(strName);
    if (length <= fits) return strName;
    // The first fits - 1 characters (whole UTF-8 sequences) and "…".
    CString cut = FirstCharacters(strName, std::max(fits - 1, 1));
    cut.TrimRight();
    return cut + "\xE2\x80\xA6";
}

CString FirstCharacters(const CString& strText, int nCount) {
    const std::string& text = strText.str();
    size_t end = 0;
    for (int n = 0; end < text.size() && n < nCount; ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return CString(text.substr(0, end));
}

double ColumnWidthPoints(double dCharacters) { return (dCharacters * 7 + 5) * 0.75; }

extern char** environ;

namespace fs = std::filesystem;

namespace {

CWorkbookFactory& Factory() {
    static CWorkbookFactory factory;
    return factory;
}

// The system's print command: "lp -d <printer> <file>".
constexpr const char* kPrintCommand = "/usr/bin/lp";

bool PrintWithCommand(const CString& strPrinter, const CString& strPdf, CString& strError) {
    CStringArray args;
    args.Add("-d");
    args.Add(strPrinter);
    args.Add(strPdf);
    CString reason;
    if (ShellExecuteOpen(kPrintCommand, args, &reason) == SE_START_OK) return true;
    strError = CString(kShellExecuteFailed) + reason;
    return false;
}

CReportPrintStep& PrintStep() {
    static CReportPrintStep step = PrintWithCommand;
    return step;
}

// The workbook of a run without a factory: no spreadsheet program exists.
class CNoSpreadsheet : public IExcelWorkbook {
public:
    BOOL Open(CString) override { return No(); }
    BOOL CloseWorkbook() override { return TRUE; }
    BOOL SelectSheet(int) override { return No(); }
    BOOL SetCellValue(CString, CString, BOOL) override { return No(); }
    BOOL SetCellText(CString, CString) override { return No(); }
    BOOL MergeCells(CString, CString, BOOL) override { return No(); }
    BOOL SetFont(CString, CString, int, int, BOOL, int, CString) override { return No(); }
    BOOL SetBorder(CString, CString, int, int, int) override { return No(); }
    BOOL SetLeftBorder(CString, CString, int, int, int) override { return No(); }
    BOOL SetRightBorder(CString, CString, int, int, int) override { return No(); }
    BOOL SetFill(CString, CString, int, int, int) override { return No(); }
    BOOL SetColumnWidth(CString, double) override { return No(); }
    BOOL SetRowHeight(CString, double) override { return No(); }
    BOOL SetAlignment(CString, CString, int, int) override { return No(); }
    BOOL SetNumberFormat(CString, CString, CString) override { return No(); }
    BOOL SetShrinkToFit(CString, CString, BOOL) override { return No(); }
    BOOL SetWrapText(CString, CString, BOOL) override { return No(); }
    BOOL SetRangeProperty(CString, CString, long) override { return No(); }
    BOOL SetOrientation(long) override { return No(); }
    BOOL SetPrintArea(CString, CString, BOOL, int, int) override { return No(); }
    BOOL SetPrintTitles(CString, CString) override { return No(); }
    BOOL PrintOut(short, short) override { return No(); }
    BOOL PrintPreview() override { return No(); }
    BOOL SaveAs(CString) override { return No(); }
    BOOL Quit() override { return TRUE; }
    CString GetLastError() const override { return "Can't find execl app"; }

private:
    static BOOL No() { return FALSE; }
};

// A file-name form of a text: letters, digits, blanks, '-' and '_' only.
CString FileNameOf(const CString& strText) {
    std::string out;
    for (char c : strText.str())
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_') ? c : '_';
    return out.empty() ? CString("Report") : CString(out);
}

// A scratch workbook of a run: "SaveTest.xls" or a numbered page of it
// ("SaveTest(3).xls").
bool IsScratchWorkbook(const std::string& name) {
    if (name == "SaveTest.xls") return true;
    const std::string head = "SaveTest(", tail = ").xls";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string number = name.substr(head.size(), name.size() - head.size() - tail.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The scratch workbooks of earlier runs go (they hold rosters); the PDF
// files, the output where no printer exists, stay, in a folder of the
// user's alone.
void PrepareScratchFolder(const CString& strFolder, const CString& strPdfFolder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(strFolder.str(), ec))
        if (e.is_regular_file(ec) && IsScratchWorkbook(e.path().filename().string())) fs::remove(e.path(), ec);
    fs::create_directories(strPdfFolder.str(), ec);
    fs::permissions(strPdfFolder.str(), fs::perms::owner_all, fs::perm_options::replace, ec);
}

// The program that joins PDF files into one (of the system's PDF tools).
constexpr const char* kPdfJoiner = "/usr/bin/pdfunite";

// A report holds rosters: its file is the user's alone, whatever the
// umask of the program that wrote it.
void KeepToTheUser(const std::string& file) {
    std::error_code ec;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
}

// Joins the PDF files, in order, into the target; true when it was made.
bool JoinPdfFiles(const std::vector<std::string>& parts, const std::string& target) {
    std::error_code ec;
    if (parts.size() == 1) {
        fs::rename(parts.front(), target, ec);
        if (!ec) KeepToTheUser(target);
        return !ec;
    }
    if (!fs::exists(kPdfJoiner, ec)) return false;
    std::vector<std::string> args{kPdfJoiner};
    args.insert(args.end(), parts.begin(), parts.end());
    args.push_back(target);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, kPdfJoiner, nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::is_regular_file(target, ec)) {
        fs::remove(target, ec);
        return false;
    }
    KeepToTheUser(target);
    for (const std::string& p : parts) fs::remove(p, ec);
    return true;
}

} // namespace

void SetWorkbookFactory(CWorkbookFactory factory) { Factory() = std::move(factory); }

void SetReportPrintStep(CReportPrintStep step) { PrintStep() = step ? std::move(step) : PrintWithCommand; }

CString ReportTemplatePath(const CString& strRelative) {
    if (strRelative.Left(1) == "/") return strRelative;
    return ProgramFilePath(strRelative.GetString());
}

CString ReportScratchFolder() { return GetUserDataFolder(); }

CString ReportScratchPath(const CString& strFileName) {
    // Only a bare file name lands in the folder.
    return ReportScratchFolder() + "/" + CString(fs::path(strFileName.str()).filename().string());
}

CReportRun::CReportRun(const CString& strReportName) {
    const CString folder = ReportScratchFolder();
    m_output.pdfFolder = folder.IsEmpty() ? CString() : folder + "/Printouts";
    if (!folder.IsEmpty()) PrepareScratchFolder(folder, m_output.pdfFolder);
    m_output.pdfStem = FileNameOf(strReportName) + " " + COleDateTime::GetCurrentTime().Format("%Y-%m-%d %H.%M.%S");
    if (Factory()) m_book = Factory()(m_output);
    if (!m_book) m_book = std::make_unique<CNoSpreadsheet>();
}

CReportRun::~CReportRun() { Quit(); }

bool CReportRun::Open(const CString& strTemplate) {
    if (m_bOpened) m_book->CloseWorkbook();
    m_strOpenError.Empty();
    m_bOpened = m_book->Open(ReportTemplatePath(strTemplate)) != FALSE;
    if (!m_bOpened) m_strOpenError = m_book->GetLastError();
    return m_bOpened;
}

bool CReportRun::Print(short nFrom, short nTo) {
    if (m_book->PrintOut(nFrom, nTo)) {
        ++m_nPrinted;
        m_bPagesWritten = true;
        return true;
    }
    AddFailure("Printing failed: " + m_book->GetLastError());
    return false;
}

bool CReportRun::Preview() {
    if (m_book->PrintPreview()) {
        ++m_nPreviews;
        m_bPagesWritten = true;
        return true;
    }
    AddFailure("The print preview failed: " + m_book->GetLastError());
    return false;
}

bool CReportRun::SaveScratch(const CString& strFileName) {
    if (ReportScratchFolder().IsEmpty()) {
        AddFailure("Can't Save file because: the user's data folder cannot be created");
        return false;
    }
    if (m_book->SaveAs(ReportScratchPath(strFileName))) return true;
    AddFailure("Can't Save file because: " + m_book->GetLastError());
    return false;
}

bool CReportRun::Quit() {
    m_bOpened = false;
    // Asked while the program runs: the printer of the run's printouts.
    const bool join = m_bPagesWritten;
    m_bPagesWritten = false;
    const CString printer = join && m_nPrinted > 0 ? m_book->GetPrinterName() : CString();
    const bool quit = m_book->Quit() != FALSE;
    // The run's pages, one PDF file for them all.
    const CStringArray parts = PdfFiles();
    if (join && parts.GetSize() > 0) {
        std::vector<std::string> files;
        for (int i = 0; i < parts.GetSize(); ++i) files.push_back(parts.GetAt(i).str());
        // A run of the same report in the same second keeps its own file.
        std::string target = m_output.pdfFolder.str() + "/" + m_output.pdfStem.str() + ".pdf";
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec); ++n)
            target = m_output.pdfFolder.str() + "/" + m_output.pdfStem.str() + " (" + std::to_string(n) + ").pdf";
        if (JoinPdfFiles(files, target)) m_strJoinedPdf = target;
        // One print job for the run (a job a file where they could not be
        // joined).
        const CStringArray jobs = PdfFiles();
        bool printed = !printer.IsEmpty();
        for (int i = 0; i < jobs.GetSize() && printed; ++i) {
            CString error;
            printed = PrintStep()(printer, jobs.GetAt(i), error);
            if (!printed) AddFailure("Printing failed: " + error);
        }
        if (printed) m_strPrinter = printer;
    }
    return quit;
}

CString CReportRun::GetLastError() const {
    return m_strOpenError.IsEmpty() ? m_book->GetLastError() : m_strOpenError;
}

CStringArray CReportRun::PdfFiles() const {
    CStringArray files;
    if (!m_strJoinedPdf.IsEmpty()) {
        files.Add(m_strJoinedPdf);
        return files;
    }
    if (m_output.pdfFolder.IsEmpty()) return files;
    std::vector<std::string> names;
    std::error_code ec;
    const std::string prefix = m_output.pdfStem.str() + "-";
    for (const auto& e : fs::directory_iterator(m_output.pdfFolder.str(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && e.path().extension() == ".pdf") names.push_back(e.path().string());
    }
    // "-2.pdf" before "-10.pdf": by the number after the stem.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        auto number = [&](const std::string& p) { return std::atoi(fs::path(p).stem().string().substr(prefix.size()).c_str()); };
        return number(a) < number(b);
    });
    for (const std::string& n : names) files.Add(CString(n));
    return files;
}

CString CReportRun::Outcome(const CString& strDone) const {
    if (m_failures.GetSize() > 0) {
        CString text = m_failures.GetAt(0);
        if (m_failures.GetSize() > 1) text.AppendFormat("\n(and %d more failures)", m_failures.GetSize() - 1);
        return text;
    }
    if (m_nPrinted == 0 && m_nPreviews == 0) return "Nothing was printed.";
    CString text = strDone;
    const CStringArray pdfs = m_strPrinter.IsEmpty() ? PdfFiles() : CStringArray();
    if (pdfs.GetSize() == 1)
        text.AppendFormat("\n\nNo printer is set up: the pages were saved as PDF to %s", pdfs.GetAt(0));
    else if (pdfs.GetSize() > 1)
        text.AppendFormat("\n\nNo printer is set up: the pages were saved as PDF in %s", m_output.pdfFolder);
    return text;
}

bool CReportRun::OpenNoted(const CString& strTemplate) {
    if (Open(strTemplate)) return true;
    AddFailure(GetLastError());
    return false;
}

bool CReportRun::OpenSheet(const CString& strTemplate, int nSheet, const CString& strWhat) {
    if (!OpenNoted(strTemplate)) return false;
    if (Book().SelectSheet(nSheet)) return true;
    AddFailure("The " + strWhat + " sheet cannot be selected: " + Book().GetLastError());
    return false;
}
