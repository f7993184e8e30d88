// CExcelHelper: fills one spreadsheet workbook (a template .xls or .xlsx
// file) in a private, hidden instance of the office suite's spreadsheet
// program, then prints it and saves it under another name.
//
// Every operation returns TRUE, or FALSE with the reason kept as the
// last-error text (GetLastError); it never shows a message itself. Codes
// that callers pass (alignments, colour indexes, underline styles, border
// line styles and weights, orientation, fill patterns, page breaks) are the
// classic spreadsheet automation values: for instance centre -4108, left
// -4131, bottom -4107, automatic colour -4105, none -4142, continuous line 1,
// thin weight 2, portrait 1 and landscape 2, solid fill 1. Colour indexes
// 1..56 name the colours of the standard 56-colour spreadsheet palette.
//
// Cells are named in A1 notation ("B3"); a range is given by two corners.
//
// Each object runs its own office instance, from Open until Quit (or the
// destructor, or a failed Open); should the program die first, the instance
// dies with the thread that opened it, so use the object on one long-lived
// thread (the user-interface thread).
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"
#include "platform/ExcelWorkbook.h"

#include <memory>
#include <vector>

class CExcelHelper : public IExcelWorkbook {
public:

    CExcelHelper();
    // Ends the office instance if the caller did not call Quit.
    ~CExcelHelper() override;
    CExcelHelper(const CExcelHelper&) = delete;
    CExcelHelper& operator=(const CExcelHelper&) = delete;

    // Starts the hidden spreadsheet program and opens the workbook; sheet 1
    // becomes the current sheet. On an object already open it returns TRUE
    // and keeps the workbook it has. "Can't find execl app" when the
    // spreadsheet program cannot be started.
    BOOL Open(CString strPath) override;
    // Makes sheet nSheet (1 = first) the current sheet.
    BOOL SelectSheet(int nSheet) override;
    // Closes the workbook without saving; the spreadsheet program keeps
    // running for the next Open.
    BOOL CloseWorkbook() override;

    // Writes the value into the cell: a text that is a plain decimal number
    // ("12", "-0.75", not "007") becomes a number; anything else, a text
    // that starts with "=" included, is kept as text exactly as given.
    // bAutoFit fits the cell's column to its contents.
    BOOL SetCellValue(CString strValue, CString strCell, BOOL bAutoFit) override;
    // Writes the text as text, exactly as given (no mark, no number).
    BOOL SetCellText(CString strText, CString strCell) override;
    BOOL GetCellFit(CString strCell, double& dWidthPoints, double& dFontPoints) override;
    // Merges the range (bAcross: each row of it on its own).
    BOOL MergeCells(CString strFrom, CString strTo, BOOL bAcross) override;
    // Font of the range: size in points, colour index, bold (else regular),
    // underline style (-4142 none, 2 single, -4119 double, 4 and 5 the
    // accounting forms), font name. Size, weight and upright posture hold
    // for Western, Asian and complex script alike; the name for Western.
    BOOL SetFont(CString strFrom, CString strTo, int nSize, int nColorIndex, BOOL bBold, int nUnderline,
                 CString strFontName) override;
    // The bottom, left and right edge of the range: colour index, line style
    // (1 continuous, -4115 dash, -4118 dot, 4 dash-dot, 5 dash-dot-dot,
    // -4119 double, 13 slanted dash-dot, -4142 none) and weight (1 hairline,
    // 2 thin, -4138 medium, 4 thick).
    BOOL SetBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight) override;
    BOOL SetLeftBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight) override;
    BOOL SetRightBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight) override;
    // Background of the range: colour index, pattern (1 solid, -4142 none,
    // the grey and hatch patterns are shown as a blend of the two colours)
    // and the pattern's colour index.
    BOOL SetFill(CString strFrom, CString strTo, int nColorIndex, int nPattern, int nPatternColorIndex) override;
    // Width of the cell's column in characters of the standard font.
    BOOL SetColumnWidth(CString strCell, double dWidth) override;
    // Height of the cell's row in points.
    BOOL SetRowHeight(CString strCell, double dHeight) override;
    // Horizontal (1 general, -4131 left, -4108 centre, -4152 right, 5 fill,
    // -4130 justify, 7 centre across selection, -4117 distributed) and
    // vertical (-4160 top, -4108 centre, -4107 bottom, -4130 justify, -4117
    // distributed) alignment.
    BOOL SetAlignment(CString strFrom, CString strTo, int nHorizontal, int nVertical) override;
    // Number format code of the range ("0.00", "General", "m/d/yyyy").
    BOOL SetNumberFormat(CString strFrom, CString strTo, CString strFormat) override;
    BOOL SetShrinkToFit(CString strFrom, CString strTo, BOOL bShrink) override;
    BOOL SetWrapText(CString strFrom, CString strTo, BOOL bWrap) override;
    // Page break of the range: -4142 (none) removes the manual breaks above
    // and left of the range's first cell, any other value sets them.
    BOOL SetRangeProperty(CString strFrom, CString strTo, long lValue) override;
    // Page orientation of the current sheet: 1 portrait, 2 landscape.
    BOOL SetOrientation(long lOrientation) override;
    // Print area of the current sheet; with bFit also fits it to the given
    // number of pages tall and wide.
    BOOL SetPrintArea(CString strFrom, CString strTo, BOOL bFit, int nPagesTall, int nPagesWide) override;
    BOOL SetPrintTitles(CString strFrom, CString strTo) override;
    // Prints pages nFrom to nTo of the current sheet, one copy, on the
    // default printer. Without a printer the pages are written to a PDF file
    // beside the workbook instead, and the notice handler is told where.
    // With SetPdfOutput given they always go to a PDF file there: the
    // report run sends its files to the printer as one job.
    BOOL PrintOut(short nFrom, short nTo) override;
    // The default printer (empty without one, or with SetPrintToPdf).
    CString GetPrinterName() override;
    // Shows the current sheet in the print preview when a display exists;
    // without one writes its pages to a PDF file as PrintOut does.
    BOOL PrintPreview() override;
    // Saves the workbook under the path, overwriting an existing file; the
    // file format follows the extension (.xls, .xlsx, .ods), else the
    // workbook keeps its format.
    BOOL SaveAs(CString strPath) override;
    // The contents of every sheet of the open workbook, in the workbook's
    // order: its name, and the rows of its cells from A1 to the last that
    // holds something, texts as they stand, numbers (formulas' results too)
    // in plain decimal ("3.5", "2").
    struct SheetTexts {
        CString name;
        std::vector<std::vector<CString>> rows;
    };
    BOOL ReadSheetTexts(std::vector<SheetTexts>& sheets);
    // Closes the workbook and ends the spreadsheet program; nothing when not
    // open.
    BOOL Quit() override;
    CString GetLastError() const override { return m_strLastError; }

    // While on, every helper of the process made from then on works in one
    // office instance, started by the first Open and left running by Quit
    // (tests that fill many workbooks start it once); turning it off ends
    // that instance.
    static void ShareOneOffice(bool bShare);
    // Sends printouts to PDF files even when a printer exists (tests).
    void SetPrintToPdf(BOOL bPdf) { m_bPrintToPdf = bPdf; }
    // Where the PDF files of printouts and previews go: strFolder/strStem-N.pdf
    // (the first free N from 1). The caller then tells the user where they
    // went; without it they go beside the workbook and each is announced.
    void SetPdfOutput(CString strFolder, CString strStem);
    // Writes the print preview to a PDF file even where a display exists.
    void SetPreviewToPdf(BOOL bPdf) { m_bPreviewToPdf = bPdf; }
    // The PDF files written in place of printouts and previews, oldest first.
    const CStringArray& GetPdfFiles() const;
    // The calls this object made that crossed to the office program: the
    // cell operations are queued and sent as range operations before a
    // sheet is left, saved, printed or closed, so these stay few.
    long GetRoundTrips() const;
    // Seconds spent in the office's steps: starting it, loading templates,
    // writing the queued cells, saving, printing or exporting, closing.
    struct Times {
        double start = 0, load = 0, fill = 0, save = 0, print = 0, close = 0;
    };
    Times GetTimes() const;

private:
    struct Impl;
    BOOL Fail(const CString& strContext);
    // Runs the body; an error of the office (or a refusal of ours) raised in
    // it becomes the last-error text after the context, and FALSE.
    template <class Body>
    BOOL Guard(const CString& strContext, Body&& body);
    BOOL FailText(const CString& strText);
    void Notice(const CString& strText);
    BOOL SetEdge(int nEdge, const CString& strFrom, const CString& strTo, int nColorIndex, int nLineStyle,
                 int nWeight);
    BOOL ExportPdf(short nFrom, short nTo, const char* pszWhat);

    BOOL m_bOpen = FALSE;
    BOOL m_bPrintToPdf = FALSE;
    BOOL m_bPreviewToPdf = FALSE;
    std::unique_ptr<Impl> m_impl;
    CString m_strLastError;
};
