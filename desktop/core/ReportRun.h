// One run of a printed report: the spreadsheet program it fills its
// templates in, started once however many workbooks the run fills (one per
// division, team, game or bracket page) and ended on every way out; the
// pages it printed and the failures it met, for the closing message.
//
// The templates lie in the program folder ("QBReports.xls",
// "GameSheets/<file>"); the scratch workbooks ("SaveTest.xls") and the
// printouts written as PDF (when the system has no printer) go to the
// user's own folder, never the program folder, readable by the user alone;
// a run starts by removing the scratch workbooks of earlier runs (the PDF
// files stay).
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"
#include "platform/ExcelWorkbook.h"

#include <functional>
#include <memory>

// What a run tells the workbook it makes: where PDF files of its printouts
// go (folder and file-name stem) when there is no printer.
struct CReportOutput {
    CString pdfFolder;
    CString pdfStem;
};

// Makes the workbook object of a run: the desktop program gives the office
// suite's (CExcelHelper), tests a recording stand-in or the real one.
using CWorkbookFactory = std::function<std::unique_ptr<IExcelWorkbook>(const CReportOutput&)>;
// Without a factory every Open fails with "Can't find execl app".
void SetWorkbookFactory(CWorkbookFactory factory);

// Sends a PDF file to the printer as one print job; false with the reason.
// The desktop's own starts the system's print command (see ReportRun.cpp);
// tests put a recording stand-in in its place, nullptr puts it back.
using CReportPrintStep = std::function<bool(const CString& strPrinter, const CString& strPdf, CString& strError)>;
void SetReportPrintStep(CReportPrintStep step);

// A template of the program folder ("QBReports.xls", "GameSheets/x.xls").
CString ReportTemplatePath(const CString& strRelative);
// The scratch folder of the reports (the user's data folder) and a file in it.
CString ReportScratchFolder();
CString ReportScratchPath(const CString& strFileName);

// The name as it fits a cell dWidthPoints wide at no less than dLeastPoints
// points: the name itself where it does, else as many of its first
// characters as do and an ellipsis (reckoning a character as wide as a
// bold capital, so that what is kept prints at that size). The sheets of
// both desktop programs cut a name too long for its cell so.
CString CutNameToFit(const CString& strName, double dWidthPoints, double dLeastPoints);
// The first nCount characters of a text (whole UTF-8 sequences).
CString FirstCharacters(const CString& strText, int nCount);
// The width in points of a sheet column dCharacters characters wide (7
// pixels a character and 5 of margin, at 96 pixels an inch).
double ColumnWidthPoints(double dCharacters);

class CReportRun {
public:
    // strReportName names the run's PDF files ("Team Rankings").
    explicit CReportRun(const CString& strReportName);
    // Ends the spreadsheet program when Quit was not called.
    ~CReportRun();
    CReportRun(const CReportRun&) = delete;
    CReportRun& operator=(const CReportRun&) = delete;

    // Opens a template of the program folder (a path starting with '/' is
    // taken as it stands) as the current workbook, closing the run's
    // previous one first: the program started by the first Open serves
    // them all. False with the reason in GetLastError.
    bool Open(const CString& strTemplate);
    // Open that notes a failure in the run (the office's reason).
    bool OpenNoted(const CString& strTemplate);
    // OpenNoted, then makes sheet nSheet current; a sheet that cannot be
    // selected is noted as "The <strWhat> sheet cannot be selected: ...".
    bool OpenSheet(const CString& strTemplate, int nSheet, const CString& strWhat);
    // The current workbook (valid from the construction on).
    IExcelWorkbook& Book() { return *m_book; }

    // Prints pages nFrom to nTo of the current sheet; a failure is kept
    // (the first one is reported by Outcome) and the run goes on.
    bool Print(short nFrom = 1, short nTo = 1);
    // Shows the current sheet's print preview (as a PDF file where the
    // desktop program asks for one: PreviewFiles then names it).
    bool Preview();
    // Saves the current workbook in the scratch folder under the file
    // name ("SaveTest.xls", "SaveTest(3).xls"), overwriting it; a failure
    // is kept like a print's.
    bool SaveScratch(const CString& strFileName);
    // Closes the workbook and ends the spreadsheet program; the PDF files
    // the run wrote are joined into one, "<stem>.pdf", its pages in order,
    // and where the workbook has a printer that file is printed, one job
    // for the whole run.
    bool Quit();

    // Notes a failure of the report's own (kept with the others).
    void AddFailure(const CString& strText) { m_failures.Add(strText); }

    int PrintedCount() const { return m_nPrinted; }
    int PreviewCount() const { return m_nPreviews; }
    const CStringArray& Failures() const { return m_failures; }
    CString GetLastError() const;
    // The PDF files this run wrote in place of printouts, oldest first;
    // after Quit the one file they were joined into.
    CStringArray PdfFiles() const;
    const CReportOutput& Output() const { return m_output; }

    // The closing message of a run: the failures, if any; else strDone (for
    // instance "Finished printing.") when something was printed, followed
    // by where the PDF files are when the pages went to PDF; else
    // "Nothing was printed.".
    CString Outcome(const CString& strDone) const;

private:
    std::unique_ptr<IExcelWorkbook> m_book;
    CReportOutput m_output;
    bool m_bOpened = false;
    int m_nPrinted = 0;
    int m_nPreviews = 0;
    CStringArray m_failures;
    CString m_strOpenError;
    // Pages printed or previewed since the run last ended its program.
    bool m_bPagesWritten = false;
    // The one PDF file the run's pages were joined into when it ended.
    CString m_strJoinedPdf;
    // The printer that file was sent to (empty: it stays the output).
    CString m_strPrinter;
};
