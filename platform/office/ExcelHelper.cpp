#include "ExcelHelper.h"

#include "Notice.h"

#include "OfficeInstance.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/awt/XPrinterServer2.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/WritingMode2.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XPrintable.hpp>
#include <cppuhelper/exc_hlp.hxx>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace css;
using namespace css::uno;
using ::rtl::OUString;
using vk::office::FromOU;
using vk::office::ToOU;
using vk::office::Props;
namespace fs = std::filesystem;

namespace {

// A refusal of the helper itself (a code it cannot map, no workbook open);
// it ends in FALSE with its text like an error of the office program.
struct HelperError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using xl::kAutomatic;
using xl::kNone;

// The standard 56-colour spreadsheet palette, colour index 1 to 56.
constexpr sal_Int32 kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// The office's "automatic" colour.
constexpr sal_Int32 kColorAuto = -1;

sal_Int32 PaletteColor(int nIndex, sal_Int32 automatic)
{
    if (nIndex == kAutomatic)
        return automatic;
    if (nIndex < 1 || nIndex > 56)
        throw HelperError(CString::Sprintf("invalid colour index %d", nIndex));
    return kPalette[nIndex - 1];
}

std::string Describe(const Exception& e)
{
    std::string text = FromOU(e.Message);
    // The office appends where in its sources the error was raised.
    if (auto at = text.find("at ./"); at != std::string::npos && (at == 0 || text[at - 1] == ' '))
        text.erase(at);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (text.empty()) {
        // No message: the kind of error ("IllegalArgumentException").
        text = FromOU(::cppu::getCaughtException().getValueTypeName());
        if (auto dot = text.rfind('.'); dot != std::string::npos)
            text.erase(0, dot + 1);
    }
    return text;
}

void SetProp(const Reference<XInterface>& obj, const char* name, const Any& value)
{
    Reference<beans::XPropertySet> props(obj, UNO_QUERY_THROW);
    props->setPropertyValue(ToOU(name), value);
}

// Printing and the PDF export take every sheet that is shown, and the
// print areas of hidden sheets as well, whatever sheet is given as the
// selection: while one lives, the current sheet is the active one and the
// others are hidden (the active sheet cannot be) without print areas, so
// that the pages are the current sheet's.
class COnlySheetShown {
public:
    COnlySheetShown(const Reference<sheet::XSpreadsheetDocument>& workbook,
                    const Reference<container::XIndexAccess>& sheets, const Reference<sheet::XSpreadsheet>& sheet)
    {
        Reference<frame::XModel> model(workbook, UNO_QUERY);
        if (model.is()) {
            Reference<sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
            if (view.is())
                view->setActiveSheet(sheet);
        }
        // Each look-up gives a new object: a sheet is known by its position.
        const sal_Int32 current =
            Reference<sheet::XCellRangeAddressable>(sheet, UNO_QUERY_THROW)->getRangeAddress().Sheet;
        for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
            if (i == current)
                continue;
            Other other{Reference<XInterface>(sheets->getByIndex(i), UNO_QUERY_THROW), false, {}};
            Reference<beans::XPropertySet>(other.sheet, UNO_QUERY_THROW)->getPropertyValue(ToOU("IsVisible")) >>=
                other.visible;
            Reference<sheet::XPrintAreas> areas(other.sheet, UNO_QUERY_THROW);
            other.areas = areas->getPrintAreas();
            m_others.push_back(other);
            if (other.areas.getLength() > 0)
                areas->setPrintAreas({});
            if (other.visible)
                SetProp(other.sheet, "IsVisible", Any(false));
        }
    }
    ~COnlySheetShown()
    {
        for (const Other& other : m_others) {
            try {
                if (other.areas.getLength() > 0)
                    Reference<sheet::XPrintAreas>(other.sheet, UNO_QUERY_THROW)->setPrintAreas(other.areas);
                if (other.visible)
                    SetProp(other.sheet, "IsVisible", Any(true));
            } catch (const Exception&) {
            }
        }
    }
    COnlySheetShown(const COnlySheetShown&) = delete;
    COnlySheetShown& operator=(const COnlySheetShown&) = delete;

private:
    struct Other {
        Reference<XInterface> sheet;
        bool visible;
        Sequence<table::CellRangeAddress> areas;
    };
    std::vector<Other> m_others;
};

// A text that reads as a plain decimal number, without leading zeros that
// the number would lose ("007" stays text).
bool ReadNumber(const std::string& text, double& value)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    size_t intDigits = i - digits;
    if (intDigits > 1 && text[digits] == '0')
        return false;
    size_t fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        size_t f = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        fracDigits = i - f;
    }
    if (intDigits + fracDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        size_t e = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        if (i == e)
            return false;
    }
    if (i != text.size())
        return false;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

} // namespace

// The automation objects: the spreadsheet program (our office
// instance), its document loader, the workbook, its sheets and the
// current sheet.
struct CExcelHelper::Impl {
    vk::office::OfficeInstance application;
    Reference<frame::XComponentLoader> workbooks;
    Reference<sheet::XSpreadsheetDocument> workbook;
    Reference<container::XIndexAccess> worksheets;
    Reference<sheet::XSpreadsheet> worksheet;
    std::string templatePath;
    std::string savedPath;
    CStringArray pdfFiles;
    // Set by SetPdfOutput: the PDF files' folder and name stem.
    std::string pdfFolder;
    std::string pdfStem;

    Reference<sheet::XSpreadsheet> Sheet() const
    {
        if (!worksheet.is())
            throw HelperError("no workbook is open");
        return worksheet;
    }

    Reference<table::XCellRange> Range(const CString& from, const CString& to) const
    {
        Reference<sheet::XSpreadsheet> sheet = Sheet();
        CString name = from + ":" + to;
        try {
            Reference<table::XCellRange> range = sheet->getCellRangeByName(ToOU(name.str()));
            if (range.is())
                return range;
        } catch (const RuntimeException&) {
        }
        throw HelperError("no range " + name.str());
    }

    Reference<beans::XPropertySet> PageStyle() const
    {
        Reference<beans::XPropertySet> sheetProps(Sheet(), UNO_QUERY_THROW);
        OUString name;
        sheetProps->getPropertyValue(ToOU("PageStyle")) >>= name;
        Reference<style::XStyleFamiliesSupplier> families(workbook, UNO_QUERY_THROW);
        Reference<container::XNameAccess> pageStyles(families->getStyleFamilies()->getByName(ToOU("PageStyles")),
                                                     UNO_QUERY_THROW);
        return Reference<beans::XPropertySet>(pageStyles->getByName(name), UNO_QUERY_THROW);
    }

    Reference<frame::XFrame> Frame() const
    {
        Reference<frame::XModel> model(workbook, UNO_QUERY_THROW);
        Reference<frame::XController> controller = model->getCurrentController();
        if (!controller.is())
            throw HelperError("the workbook has no window");
        return controller->getFrame();
    }

    // Name of the default printer; empty when the system has none.
    std::string DefaultPrinter() const
    {
        Reference<awt::XPrinterServer2> server(application.CreateInstance("com.sun.star.awt.PrinterServer"),
                                               UNO_QUERY);
        if (!server.is())
            return {};
        std::string name = FromOU(server->getDefaultPrinterName());
        if (name.empty())
            return {};
        for (const OUString& known : server->getPrinterNames())
            if (FromOU(known) == name)
                return name;
        return {};
    }
};

CExcelHelper::CExcelHelper() : m_impl(std::make_unique<Impl>())
{
}

CExcelHelper::~CExcelHelper()
{
    // A hidden office left running would outlive the report: end it.
    if (m_impl->application.IsRunning()) {
        try {
            Quit();
        } catch (...) {
        }
        m_impl->application.Stop();
    }
}

const CStringArray& CExcelHelper::GetPdfFiles() const
{
    return m_impl->pdfFiles;
}

void CExcelHelper::Notice(const CString& strText)
{
    AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
}

BOOL CExcelHelper::FailText(const CString& strText)
{
    m_strLastError = strText;
    return FALSE;
}

// Keeps the error being handled (an office exception or a refusal of our
// own) as the last-error text, after the context.
BOOL CExcelHelper::Fail(const CString& strContext)
{
    std::string detail;
    try {
        throw;
    } catch (const HelperError& e) {
        detail = e.what();
    } catch (const Exception& e) {
        detail = Describe(e);
    }
    return FailText(strContext + ": " + CString(detail));
}


template <class Body>
BOOL CExcelHelper::Guard(const CString& strContext, Body&& body)
{
    try {
        body();
        return TRUE;
    } catch (const HelperError&) {
        return Fail(strContext);
    } catch (const Exception&) {
        return Fail(strContext);
    }
}

BOOL CExcelHelper::Open(CString strPath)
{
    if (m_bOpen)
        return TRUE;
    Impl& d = *m_impl;
    if (!d.application.IsRunning()) {
        std::string reason;
        if (!d.application.Start(reason))
            return FailText("Can't find execl app");
    }
    bool failed = false;
    try {
        d.workbooks.set(d.application.Desktop(), UNO_QUERY_THROW);
        std::error_code ec;
        if (!fs::is_regular_file(fs::path(strPath.str()), ec))
            throw HelperError("no such file");
        Reference<lang::XComponent> doc = d.workbooks->loadComponentFromURL(
            vk::office::PathToUrl(strPath.str()), ToOU("_blank"), 0,
            Props({{"Hidden", Any(true)},
                   {"ReadOnly", Any(false)},
                   {"MacroExecutionMode", Any(sal_Int16(0))}, // never run macros of a workbook
                   {"UpdateDocMode", Any(sal_Int16(0))}}));   // nor update its external links
        if (!doc.is())
            throw HelperError("the file cannot be read");
        d.workbook.set(doc, UNO_QUERY);
        if (!d.workbook.is()) {
            Reference<util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
            throw HelperError("the file is not a workbook");
        }
        d.worksheets.set(d.workbook->getSheets(), UNO_QUERY_THROW);
        d.worksheet.set(d.worksheets->getByIndex(0), UNO_QUERY_THROW);
        SetProp(d.worksheet, "TableLayout", Any(sal_Int16(text::WritingMode2::LR_TB)));
    } catch (const HelperError&) {
        failed = true;
        Fail("Cannot open " + strPath);
    } catch (const Exception&) {
        failed = true;
        Fail("Cannot open " + strPath);
    }
    if (failed) {
        // Nothing is open, so no Quit would end the office: end it here.
        d.worksheet.clear();
        d.worksheets.clear();
        d.workbook.clear();
        d.workbooks.clear();
        d.application.Stop();
        return FALSE;
    }
    d.templatePath = strPath.str();
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CExcelHelper::SelectSheet(int nSheet)
{
    return Guard(CString::Sprintf("Cannot select sheet %d", nSheet), [&] {
        Impl& d = *m_impl;
        if (!d.worksheets.is())
            throw HelperError("no workbook is open");
        if (nSheet < 1 || nSheet > d.worksheets->getCount())
            throw HelperError(CString::Sprintf("the workbook has no sheet %d", nSheet));
        Reference<sheet::XSpreadsheet> sheet(d.worksheets->getByIndex(nSheet - 1), UNO_QUERY_THROW);
        d.worksheet = sheet;
        SetProp(sheet, "TableLayout", Any(sal_Int16(text::WritingMode2::LR_TB)));
    });
}

BOOL CExcelHelper::SetCellValue(CString strValue, CString strCell, BOOL bAutoFit)
{
    return Guard("Cannot set the value of " + strCell, [&] {
        Reference<table::XCellRange> range = m_impl->Range(strCell, strCell);
        Reference<table::XCell> cell = range->getCellByPosition(0, 0);
        double number = 0;
        if (strValue.Left(1) == "'") {
            // A leading apostrophe marks the rest as text, as the classic
            // spreadsheet reads a value; the mark itself is not shown.
            Reference<text::XTextRange>(cell, UNO_QUERY_THROW)->setString(ToOU(strValue.Mid(1).str()));
        } else if (!strValue.IsEmpty() && ReadNumber(strValue.str(), number))
            cell->setValue(number);
        else {
            // Kept as text, also when it looks like a formula: names typed by
            // users must not become formulas in a report.
            Reference<text::XTextRange>(cell, UNO_QUERY_THROW)->setString(ToOU(strValue.str()));
        }
        if (bAutoFit) {
            Reference<table::XColumnRowRange> cr(range, UNO_QUERY_THROW);
            SetProp(cr->getColumns()->getByIndex(0).get<Reference<XInterface>>(), "OptimalWidth", Any(true));
        }
    });
}

BOOL CExcelHelper::MergeCells(CString strFrom, CString strTo, BOOL bAcross)
{
    return Guard("Cannot merge " + strFrom + ":" + strTo, [&] {
        Reference<table::XCellRange> range = m_impl->Range(strFrom, strTo);
        if (!bAcross) {
            Reference<util::XMergeable>(range, UNO_QUERY_THROW)->merge(true);
        } else {
            Reference<sheet::XCellRangeAddressable> addr(range, UNO_QUERY_THROW);
            table::CellRangeAddress a = addr->getRangeAddress();
            sal_Int32 cols = a.EndColumn - a.StartColumn;
            for (sal_Int32 r = 0; r <= a.EndRow - a.StartRow; ++r)
                Reference<util::XMergeable>(range->getCellRangeByPosition(0, r, cols, r), UNO_QUERY_THROW)->merge(true);
        }
    });
}

BOOL CExcelHelper::SetFont(CString strFrom, CString strTo, int nSize, int nColorIndex, BOOL bBold, int nUnderline,
                           CString strFontName)
{
    return Guard("Cannot set the font of " + strFrom + ":" + strTo, [&] {
        Reference<table::XCellRange> range = m_impl->Range(strFrom, strTo);
        SetProp(range, "CharColor", Any(PaletteColor(nColorIndex, kColorAuto)));
        if (nSize <= 0 || nSize > 409)
            throw HelperError(CString::Sprintf("invalid font size %d", nSize));
        SetProp(range, "CharHeight", Any(static_cast<float>(nSize)));
        SetProp(range, "CharFontName", Any(ToOU(strFontName.str())));
        sal_Int16 underline;
        switch (nUnderline) {
        case kNone: underline = awt::FontUnderline::NONE; break;
        case 2:
        case 4: underline = awt::FontUnderline::SINGLE; break;
        case -4119:
        case 5: underline = awt::FontUnderline::DOUBLE; break;
        default: throw HelperError(CString::Sprintf("invalid underline style %d", nUnderline));
        }
        SetProp(range, "CharUnderline", Any(underline));
        SetProp(range, "CharWeight", Any(bBold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL));
        SetProp(range, "CharPosture", Any(awt::FontSlant_NONE));
    });
}

namespace {
enum Edge { kLeftEdge = 7, kBottomEdge = 9, kRightEdge = 10 };
}

BOOL CExcelHelper::SetEdge(int nEdge, const CString& strFrom, const CString& strTo, int nColorIndex, int nLineStyle,
                           int nWeight)
{
    return Guard("Cannot set the border of " + strFrom + ":" + strTo, [&] {
        Reference<table::XCellRange> range = m_impl->Range(strFrom, strTo);
        table::BorderLine2 line;
        sal_Int16 style;
        switch (nLineStyle) {
        case 1: style = table::BorderLineStyle::SOLID; break;
        case -4115: style = table::BorderLineStyle::DASHED; break;
        case -4118: style = table::BorderLineStyle::DOTTED; break;
        case 4: style = table::BorderLineStyle::DASH_DOT; break;
        case 5: style = table::BorderLineStyle::DASH_DOT_DOT; break;
        case -4119: style = table::BorderLineStyle::DOUBLE; break;
        case 13: style = table::BorderLineStyle::DASH_DOT; break;
        case kNone: style = table::BorderLineStyle::NONE; break;
        default: throw HelperError(CString::Sprintf("invalid line style %d", nLineStyle));
        }
        sal_Int32 color = PaletteColor(nColorIndex, 0x000000);
        // Widths in hundredths of a millimetre, just above the thresholds at
        // which the spreadsheet formats tell hairline, thin, medium and thick.
        sal_uInt32 width;
        switch (nWeight) {
        case 1: width = 2; break;
        case 2: width = 27; break;
        case -4138: width = 62; break;
        case 4: width = 89; break;
        default: throw HelperError(CString::Sprintf("invalid border weight %d", nWeight));
        }
        line.LineStyle = style;
        line.Color = color;
        line.LineWidth = style == table::BorderLineStyle::NONE ? 0 : width;
        line.OuterLineWidth = static_cast<sal_Int16>(line.LineWidth);
        if (style == table::BorderLineStyle::DOUBLE) {
            line.OuterLineWidth = line.InnerLineWidth = 9;
            line.LineDistance = 9;
            line.LineWidth = 27;
        }
        // Only the one outer edge of the range changes.
        table::TableBorder2 border;
        switch (nEdge) {
        case kLeftEdge: border.LeftLine = line; border.IsLeftLineValid = true; break;
        case kRightEdge: border.RightLine = line; border.IsRightLineValid = true; break;
        default: border.BottomLine = line; border.IsBottomLineValid = true; break;
        }
        SetProp(range, "TableBorder2", Any(border));
    });
}

BOOL CExcelHelper::SetBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight)
{
    return SetEdge(kBottomEdge, strFrom, strTo, nColorIndex, nLineStyle, nWeight);
}

BOOL CExcelHelper::SetLeftBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight)
{
    return SetEdge(kLeftEdge, strFrom, strTo, nColorIndex, nLineStyle, nWeight);
}

BOOL CExcelHelper::SetRightBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight)
{
    return SetEdge(kRightEdge, strFrom, strTo, nColorIndex, nLineStyle, nWeight);
}

BOOL CExcelHelper::SetFill(CString strFrom, CString strTo, int nColorIndex, int nPattern, int nPatternColorIndex)
{
    return Guard("Cannot set the fill of " + strFrom + ":" + strTo, [&] {
        Reference<table::XCellRange> range = m_impl->Range(strFrom, strTo);
        bool none = nColorIndex == kNone;
        sal_Int32 back = none ? 0xFFFFFF : PaletteColor(nColorIndex, 0xFFFFFF);
        // Share of the pattern colour in the cell: the office fills cells with
        // one colour, so a pattern shows as the blend of its two colours.
        int share;
        switch (nPattern) {
        case 1: share = 0; break;       // solid
        case kNone: share = -1; break;  // no fill
        case -4125: share = 50; break;  // 50% grey
        case -4126: share = 75; break;  // 75% grey
        case -4124: share = 25; break;  // 25% grey
        case 17: share = 12; break;     // 12.5% grey
        case 18: share = 6; break;      // 6.25% grey
        case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16:
        case -4162: case -4166: case -4121: case -4128: share = 50; break; // hatches and stripes
        default: throw HelperError(CString::Sprintf("invalid fill pattern %d", nPattern));
        }
        sal_Int32 fore = PaletteColor(nPatternColorIndex, 0x000000);
        if (none || share < 0) {
            SetProp(range, "CellBackColor", Any(kColorAuto));
            SetProp(range, "IsCellBackgroundTransparent", Any(true));
        } else {
            auto mix = [&](int shift) {
                int b = (back >> shift) & 0xFF, f = (fore >> shift) & 0xFF;
                return ((b * (100 - share) + f * share) / 100) << shift;
            };
            sal_Int32 color = mix(16) | mix(8) | mix(0);
            SetProp(range, "CellBackColor", Any(color));
        }
    });
}

BOOL CExcelHelper::SetColumnWidth(CString strCell, double dWidth)
{
    return Guard("Cannot set the column width of " + strCell, [&] {
        if (!(dWidth >= 0 && dWidth <= 255))
            throw HelperError("invalid column width");
        Reference<table::XColumnRowRange> cr(m_impl->Range(strCell, strCell), UNO_QUERY_THROW);
        // A character is the width of a digit of the standard font (7 pixels at
        // 96 dots per inch), plus 5 pixels of margin for the column.
        double pixels = dWidth > 0 ? dWidth * 7 + 5 : 0;
        sal_Int32 width = static_cast<sal_Int32>(pixels * 2540.0 / 96.0 + 0.5);
        SetProp(cr->getColumns()->getByIndex(0).get<Reference<XInterface>>(), "Width", Any(width));
    });
}

BOOL CExcelHelper::SetRowHeight(CString strCell, double dHeight)
{
    return Guard("Cannot set the row height of " + strCell, [&] {
        if (!(dHeight >= 0 && dHeight <= 409))
            throw HelperError("invalid row height");
        Reference<table::XColumnRowRange> cr(m_impl->Range(strCell, strCell), UNO_QUERY_THROW);
        sal_Int32 height = static_cast<sal_Int32>(dHeight * 2540.0 / 72.0 + 0.5);
        SetProp(cr->getRows()->getByIndex(0).get<Reference<XInterface>>(), "Height", Any(height));
    });
}

BOOL CExcelHelper::SetAlignment(CString strFrom, CString strTo, int nHorizontal, int nVertical)
{
    return Guard("Cannot set the alignment of " + strFrom + ":" + strTo, [&] {
        Reference<table::XCellRange> range = m_impl->Range(strFrom, strTo);
        table::CellHoriJustify h;
        switch (nHorizontal) {
        case 1: h = table::CellHoriJustify_STANDARD; break;
        case xl::kLeft: h = table::CellHoriJustify_LEFT; break;
        case xl::kCentre: case 7: h = table::CellHoriJustify_CENTER; break;
        case xl::kRight: h = table::CellHoriJustify_RIGHT; break;
        case 5: h = table::CellHoriJustify_REPEAT; break;
        case -4130: case -4117: h = table::CellHoriJustify_BLOCK; break;
        default: throw HelperError(CString::Sprintf("invalid horizontal alignment %d", nHorizontal));
        }
        SetProp(range, "HoriJustify", Any(h));
        sal_Int32 v;
        switch (nVertical) {
        case -4160: v = table::CellVertJustify2::TOP; break;
        case xl::kCentre: v = table::CellVertJustify2::CENTER; break;
        case xl::kBottom: v = table::CellVertJustify2::BOTTOM; break;
        case -4130: case -4117: v = table::CellVertJustify2::BLOCK; break;
        default: throw HelperError(CString::Sprintf("invalid vertical alignment %d", nVertical));
        }
        SetProp(range, "VertJustify", Any(v));
    });
}

BOOL CExcelHelper::SetNumberFormat(CString strFrom, CString strTo, CString strFormat)
{
    return Guard("Cannot set the number format of " + strFrom + ":" + strTo, [&] {
        Reference<table::XCellRange> range = m_impl->Range(strFrom, strTo);
        Reference<util::XNumberFormatsSupplier> supplier(m_impl->workbook, UNO_QUERY_THROW);
        Reference<util::XNumberFormats> formats = supplier->getNumberFormats();
        // Format codes are written in the classic (US English) form.
        lang::Locale us(ToOU("en"), ToOU("US"), OUString());
        OUString code = ToOU(strFormat.str());
        sal_Int32 key = formats->queryKey(code, us, false);
        if (key < 0)
            key = formats->addNew(code, us);
        SetProp(range, "NumberFormat", Any(key));
    });
}

BOOL CExcelHelper::SetShrinkToFit(CString strFrom, CString strTo, BOOL bShrink)
{
    return Guard("Cannot set shrink to fit of " + strFrom + ":" + strTo, [&] {
        SetProp(m_impl->Range(strFrom, strTo), "ShrinkToFit", Any(bShrink != FALSE));
    });
}

BOOL CExcelHelper::SetWrapText(CString strFrom, CString strTo, BOOL bWrap)
{
    return Guard("Cannot set text wrapping of " + strFrom + ":" + strTo, [&] {
        SetProp(m_impl->Range(strFrom, strTo), "IsTextWrapped", Any(bWrap != FALSE));
    });
}

BOOL CExcelHelper::SetRangeProperty(CString strFrom, CString strTo, long lValue)
{
    return Guard("Cannot set the page break of " + strFrom + ":" + strTo, [&] {
        Reference<table::XCellRange> range = m_impl->Range(strFrom, strTo);
        Reference<sheet::XCellRangeAddressable> addr(range, UNO_QUERY_THROW);
        table::CellRangeAddress a = addr->getRangeAddress();
        bool set = lValue != kNone;
        Reference<table::XColumnRowRange> cr(range, UNO_QUERY_THROW);
        // The break goes above the range's first row and left of its first
        // column; there is none to set above row 1 or left of column A.
        if (a.StartRow > 0)
            SetProp(cr->getRows()->getByIndex(0).get<Reference<XInterface>>(), "IsStartOfNewPage", Any(set));
        if (a.StartColumn > 0)
            SetProp(cr->getColumns()->getByIndex(0).get<Reference<XInterface>>(), "IsStartOfNewPage", Any(set));
    });
}

BOOL CExcelHelper::SetOrientation(long lOrientation)
{
    return Guard("Cannot set the page orientation", [&] {
        if (lOrientation != 1 && lOrientation != 2)
            throw HelperError(CString::Sprintf("invalid orientation %d", lOrientation));
        Reference<beans::XPropertySet> style = m_impl->PageStyle();
        bool landscape = lOrientation == 2;
        awt::Size size;
        style->getPropertyValue(ToOU("Size")) >>= size;
        if ((size.Width > size.Height) != landscape)
            std::swap(size.Width, size.Height);
        style->setPropertyValue(ToOU("IsLandscape"), Any(landscape));
        style->setPropertyValue(ToOU("Size"), Any(size));
    });
}

BOOL CExcelHelper::SetPrintArea(CString strFrom, CString strTo, BOOL bFit, int nPagesTall, int nPagesWide)
{
    CString area;
    area.Format("%s:%s", strFrom, strTo);
    return Guard("Cannot set the print area " + area, [&] {
        Reference<table::XCellRange> range = m_impl->Range(strFrom, strTo);
        Reference<sheet::XCellRangeAddressable> addr(range, UNO_QUERY_THROW);
        Reference<sheet::XPrintAreas> areas(m_impl->Sheet(), UNO_QUERY_THROW);
        table::CellRangeAddress address = addr->getRangeAddress();
        Sequence<table::CellRangeAddress> seq(&address, 1);
        areas->setPrintAreas(seq);
        if (bFit) {
            if (nPagesTall < 0 || nPagesTall > 32767 || nPagesWide < 0 || nPagesWide > 32767)
                throw HelperError("invalid number of pages");
            Reference<beans::XPropertySet> style = m_impl->PageStyle();
            style->setPropertyValue(ToOU("ScaleToPagesX"), Any(static_cast<sal_Int16>(nPagesWide)));
            style->setPropertyValue(ToOU("ScaleToPagesY"), Any(static_cast<sal_Int16>(nPagesTall)));
        }
    });
}

// Writes pages nFrom to nTo (0: all) of the current sheet to a new PDF
// file: in the folder SetPdfOutput gave, else beside the workbook (the
// saved one when there is one, else the template).
BOOL CExcelHelper::ExportPdf(short nFrom, short nTo, const char* pszWhat)
{
    Impl& d = *m_impl;
    fs::path folder;
    std::string stem;
    if (!d.pdfFolder.empty()) {
        folder = fs::path(d.pdfFolder);
        stem = d.pdfStem;
    } else {
        fs::path base(d.savedPath.empty() ? d.templatePath : d.savedPath);
        folder = fs::absolute(base).parent_path();
        stem = base.stem().string() + "-" + pszWhat;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::path pdf;
    for (int n = 1;; ++n) {
        pdf = folder / CString(CString::Sprintf("%s-%d.pdf", stem, n)).str();
        if (!fs::exists(pdf, ec))
            break;
    }
    Sequence<beans::PropertyValue> filterData;
    if (nFrom > 0 && nTo >= nFrom)
        filterData = Props({{"PageRange", Any(ToOU(CString::Sprintf("%d-%d", nFrom, nTo)))}});
    const COnlySheetShown only(d.workbook, d.worksheets, d.Sheet());
    Reference<frame::XStorable> storable(d.workbook, UNO_QUERY_THROW);
    storable->storeToURL(vk::office::PathToUrl(pdf.string()),
                         Props({{"FilterName", Any(ToOU("calc_pdf_Export"))}, {"FilterData", Any(filterData)}}));
    d.pdfFiles.Add(CString(pdf.string()));
    if (d.pdfFolder.empty())
        Notice(CString::Sprintf("%s: the pages were written to %s",
                                std::string(pszWhat) == "preview" ? "No display for the print preview"
                                                                  : "No printer is set up",
                                pdf.string()));
    return TRUE;
}

void CExcelHelper::SetPdfOutput(CString strFolder, CString strStem)
{
    m_impl->pdfFolder = strFolder.str();
    m_impl->pdfStem = strStem.str();
}

BOOL CExcelHelper::PrintOut(short nFrom, short nTo)
{
    return Guard(CString::Sprintf("Cannot print pages %d to %d", nFrom, nTo), [&] {
        Impl& d = *m_impl;
        Reference<sheet::XSpreadsheet> sheet = d.Sheet();
        std::string printer = m_bPrintToPdf ? std::string() : d.DefaultPrinter();
        if (printer.empty()) {
            ExportPdf(nFrom, nTo, "printout");
        } else {
            if (d.application.HasDisplay())
                d.Frame()->getContainerWindow()->setVisible(true);
            Reference<view::XPrintable> printable(d.workbook, UNO_QUERY_THROW);
            printable->setPrinter(Props({{"Name", Any(ToOU(printer))}}));
            const COnlySheetShown only(d.workbook, d.worksheets, sheet);
            // The current sheet only (as its print areas give it), one copy.
            Sequence<beans::PropertyValue> options = Props({{"CopyCount", Any(sal_Int16(1))},
                                                            {"Collate", Any(false)},
                                                            {"Selection", Any(sheet)},
                                                            {"Wait", Any(true)}});
            if (nFrom > 0 && nTo >= nFrom) {
                options.realloc(options.getLength() + 1);
                options.getArray()[options.getLength() - 1] =
                    beans::PropertyValue(ToOU("Pages"), 0, Any(ToOU(CString::Sprintf("%d-%d", nFrom, nTo))),
                                         beans::PropertyState_DIRECT_VALUE);
            }
            printable->print(options);
        }
    });
}

BOOL CExcelHelper::PrintPreview()
{
    return Guard("Cannot show the print preview", [&] {
        Impl& d = *m_impl;
        Reference<sheet::XSpreadsheet> sheet = d.Sheet();
        if (d.application.HasDisplay() && !m_bPreviewToPdf) {
            Reference<frame::XFrame> frame = d.Frame();
            Reference<sheet::XSpreadsheetView> view(frame->getController(), UNO_QUERY);
            if (view.is())
                view->setActiveSheet(sheet);
            frame->getContainerWindow()->setVisible(true);
            Reference<frame::XDispatchHelper> helper(d.application.CreateInstance("com.sun.star.frame.DispatchHelper"),
                                                     UNO_QUERY_THROW);
            helper->executeDispatch(Reference<frame::XDispatchProvider>(frame, UNO_QUERY_THROW),
                                    ToOU(".uno:PrintPreview"), ToOU(""), 0, Sequence<beans::PropertyValue>());
        } else {
            ExportPdf(0, 0, "preview");
        }
    });
}

BOOL CExcelHelper::SaveAs(CString strPath)
{
    return Guard("Cannot save the workbook as " + strPath, [&] {
        Impl& d = *m_impl;
        if (!d.workbook.is())
            throw HelperError("no workbook is open");
        std::string ext = fs::path(strPath.str()).extension().string();
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        OUString filter;
        if (ext == ".xls")
            filter = ToOU("MS Excel 97");
        else if (ext == ".xlsx")
            filter = ToOU("Calc MS Excel 2007 XML");
        else if (ext == ".ods")
            filter = ToOU("calc8");
        else {
            Reference<frame::XModel> model(d.workbook, UNO_QUERY_THROW);
            for (const beans::PropertyValue& arg : model->getArgs())
                if (arg.Name == "FilterName")
                    arg.Value >>= filter;
        }
        Reference<frame::XStorable> storable(d.workbook, UNO_QUERY_THROW);
        storable->storeAsURL(vk::office::PathToUrl(strPath.str()),
                             Props({{"FilterName", Any(filter)}, {"Overwrite", Any(true)}}));
        d.savedPath = strPath.str();
    });
}

BOOL CExcelHelper::CloseWorkbook()
{
    if (!m_bOpen)
        return TRUE;
    Impl& d = *m_impl;
    BOOL ok = TRUE;
    try {
        if (d.workbook.is())
            Reference<util::XCloseable>(d.workbook, UNO_QUERY_THROW)->close(true);
    } catch (const Exception&) {
        ok = Fail("Cannot close the workbook");
    }
    d.worksheet.clear();
    d.worksheets.clear();
    d.workbook.clear();
    d.savedPath.clear();
    m_bOpen = FALSE;
    return ok;
}

BOOL CExcelHelper::Quit()
{
    Impl& d = *m_impl;
    // A program kept running by CloseWorkbook ends here as well.
    if (!m_bOpen && !d.application.IsRunning())
        return TRUE;
    const BOOL ok = CloseWorkbook();
    d.workbooks.clear();
    d.application.Stop();
    return ok;
}
