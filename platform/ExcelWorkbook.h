// IExcelWorkbook: what a report does to a spreadsheet workbook, one sheet at
// a time (open a template, write and format cells, set up the printed page,
// print, save). CExcelHelper does it in the office suite's spreadsheet
// program; the reports' tests put a recording stand-in in its place.
//
// Every operation returns TRUE, or FALSE with the reason kept as the
// last-error text; none shows a message. Codes (alignments, colour indexes,
// underline styles, border line styles and weights, orientation, fill
// patterns, page breaks) are the classic spreadsheet automation values; see
// ExcelHelper.h for their meanings. Cells are named in A1 notation ("B3"), a
// range by its two corners.
#pragma once

#include "platform/CString.h"

// The codes the reports pass through IExcelWorkbook (the classic spreadsheet
// automation values; CExcelHelper maps them onto the office suite).
namespace xl {

// Horizontal and vertical alignment.
constexpr int kCentre = -4108;
constexpr int kLeft = -4131;
constexpr int kRight = -4152;
constexpr int kBottom = -4107;
constexpr int kTop = -4160;
// Automatic colour index (fonts, borders, pattern colours).
constexpr int kAutomatic = -4105;
// None: no underline, no border line, no fill pattern; as a page break it
// removes the manual breaks.
constexpr int kNone = -4142;
constexpr int kNoUnderline = kNone;
// Underline style: single.
constexpr int kSingleUnderline = 2;
// Border line style: continuous; weight: thin.
constexpr int kContinuous = 1;
constexpr int kThin = 2;
// Fill pattern: solid.
constexpr int kSolid = 1;
// Colour indexes of the standard palette.
constexpr int kBlack = 1;
constexpr int kWhite = 2;
constexpr int kGrey = 15;
constexpr int kDarkGrey = 48;
// Page orientation.
constexpr long kPortrait = 1;
constexpr long kLandscape = 2;
// A manual page break above a row.
constexpr long kPageBreak = 1;

} // namespace xl

class IExcelWorkbook {
public:
    virtual ~IExcelWorkbook() = default;

    // Opens the workbook; sheet 1 becomes the current sheet. On an object
    // with a workbook open it returns TRUE and keeps that workbook.
    virtual BOOL Open(CString strPath) = 0;
    // Closes the open workbook without saving it but keeps the spreadsheet
    // program running, so that the next Open starts no new one: a report
    // that fills one workbook per division, team or page runs one program.
    virtual BOOL CloseWorkbook() = 0;
    // Makes sheet nSheet (1 = first) the current sheet.
    virtual BOOL SelectSheet(int nSheet) = 0;

    virtual BOOL SetCellValue(CString strValue, CString strCell, BOOL bAutoFit) = 0;
    // Writes the text into the cell as it stands: names and comments from
    // the database ("'Canes", "1e5") are never read as numbers or marks.
    virtual BOOL SetCellText(CString strText, CString strCell) = 0;
    // The width in points of the cell (of its merged area when the template
    // merged it) and the size in points of its font, as the workbook holds
    // them; FALSE where they cannot be read (a workbook without sheets).
    virtual BOOL GetCellFit(CString strCell, double& dWidthPoints, double& dFontPoints) {
        (void)strCell;
        dWidthPoints = dFontPoints = 0;
        return FALSE;
    }
    virtual BOOL MergeCells(CString strFrom, CString strTo, BOOL bAcross) = 0;
    virtual BOOL SetFont(CString strFrom, CString strTo, int nSize, int nColorIndex, BOOL bBold, int nUnderline,
                         CString strFontName) = 0;
    virtual BOOL SetBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight) = 0;
    virtual BOOL SetLeftBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight) = 0;
    virtual BOOL SetRightBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight) = 0;
    virtual BOOL SetFill(CString strFrom, CString strTo, int nColorIndex, int nPattern, int nPatternColorIndex) = 0;
    virtual BOOL SetColumnWidth(CString strCell, double dWidth) = 0;
    virtual BOOL SetRowHeight(CString strCell, double dHeight) = 0;
    virtual BOOL SetAlignment(CString strFrom, CString strTo, int nHorizontal, int nVertical) = 0;
    virtual BOOL SetNumberFormat(CString strFrom, CString strTo, CString strFormat) = 0;
    virtual BOOL SetShrinkToFit(CString strFrom, CString strTo, BOOL bShrink) = 0;
    virtual BOOL SetWrapText(CString strFrom, CString strTo, BOOL bWrap) = 0;
    virtual BOOL SetRangeProperty(CString strFrom, CString strTo, long lValue) = 0;
    virtual BOOL SetOrientation(long lOrientation) = 0;
    virtual BOOL SetPrintArea(CString strFrom, CString strTo, BOOL bFit, int nPagesTall, int nPagesWide) = 0;
    // The rows from strFrom's to strTo's (cells of them, "A1", "A3") print
    // again at the top of every page of the current sheet that does not
    // start with them: a continuation page keeps its headings.
    virtual BOOL SetPrintTitles(CString strFrom, CString strTo) = 0;
    // Prints pages nFrom to nTo of the current sheet (a PDF file when the
    // system has no printer).
    virtual BOOL PrintOut(short nFrom, short nTo) = 0;
    virtual BOOL PrintPreview() = 0;
    // The printer the printouts go to; empty when they go to PDF files.
    virtual CString GetPrinterName() { return CString(); }
    // Saves the workbook under the path, overwriting an existing file.
    virtual BOOL SaveAs(CString strPath) = 0;
    // Closes the workbook and ends the spreadsheet program; nothing when
    // none runs.
    virtual BOOL Quit() = 0;
    virtual CString GetLastError() const = 0;
};

// Cell names in A1 notation; columns and rows count from 1.
CString GetCellName(int nColumn, int nRow);
int GetCellRow(CString strCell);
CString GetCellColumn(CString strCell);
int GetCellColumnNumber(CString strCell);
char ColumnNumberToLetter(int nNumber);
int ColumnLetterToNumber(char chLetter);
