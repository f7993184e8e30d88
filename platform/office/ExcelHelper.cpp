#include "platform/office/ExcelHelper.h"

#include "platform/Notice.h"

#include "platform/office/OfficeInstance.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/awt/XPrinterServer2.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRange.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellAddress.hpp>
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
#include <cppu/unotype.hxx>
#include <cppuhelper/exc_hlp.hxx>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/statvfs.h>
#include <unistd.h>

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
// A file that could not be written, told in the user's words: the whole
// last-error text.
struct FileError : HelperError {
    using HelperError::HelperError;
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

// Why the file system keeps the file from being written, as a user would
// put it; empty when it sees no reason.
std::string WriteRefusal(const fs::path& file)
{
    std::error_code ec;
    const fs::path folder = file.parent_path();
    auto denied = [] { return std::string(errno == EROFS ? "the disk is read-only" : "access denied"); };
    if (!fs::exists(folder, ec))
        return "the folder does not exist";
    if (!fs::is_directory(folder, ec))
        return "it is not a folder";
    if (::access(folder.c_str(), W_OK) != 0)
        return denied();
    if (fs::is_directory(file, ec))
        return "a folder of the file's name is in the way";
    if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0)
        return denied();
    struct statvfs disk;
    if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0)
        return "the disk is full";
    return {};
}

// The text of a file the office could not write: what failed and why in
// the user's words, the office's own text kept as a detail.
std::string FileFailure(const char* what, const fs::path& file, const std::string& detail)
{
    std::string reason = WriteRefusal(file);
    if (reason.empty())
        reason = "the office could not write " + file.filename().string();
    return std::string(what) + " " + file.parent_path().string() + ": " + reason + ".\nDetails: " + detail;
}

// The pages of a PDF file the office wrote (its page objects).
int CountPdfPages(const fs::path& pdf)
{
    std::ifstream in(pdf, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pages = 0;
    for (size_t at = data.find("/Type/Page"); at != std::string::npos; at = data.find("/Type/Page", at + 1))
        if (at + 10 >= data.size() || data[at + 10] != 's')
            ++pages;
    return pages;
}

// The interface an office call handed back in an Any: an Any that holds
// that very interface type gives it as it is; any other one is asked for
// it, a call of its own, counted in trips.
template <class X>
Reference<X> Take(const Any& any, long& trips)
{
    Reference<X> ref;
    if (any.getValueType() == cppu::UnoType<X>::get() && (any >>= ref) && ref.is())
        return ref;
    ref.set(any, UNO_QUERY_THROW);
    ++trips;
    return ref;
}

void SetProp(const Reference<XInterface>& obj, const char* name, const Any& value)
{
    Reference<beans::XPropertySet> props(obj, UNO_QUERY_THROW);
    props->setPropertyValue(ToOU(name), value);
}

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

// The cells and ranges the queue of cell operations works with.
namespace vk::office::cells {

// A cell of the current sheet, counted from 0.
struct Pos {
    sal_Int32 row = 0;
    sal_Int32 col = 0;
    bool operator<(const Pos& o) const { return row != o.row ? row < o.row : col < o.col; }
    bool operator==(const Pos& o) const { return row == o.row && col == o.col; }
};

// A rectangle of cells, counted from 0, corners included.
struct Rect {
    sal_Int32 r1, c1, r2, c2;
};

// The largest sheet the office program makes.
constexpr sal_Int32 kMaxColumns = 16384;
constexpr sal_Int32 kMaxRows = 1048576;

// "B3" (or "$B$3", "b3") as a cell; false for anything else.
bool ParseCell(const std::string& name, Pos& pos)
{
    size_t i = 0;
    if (i < name.size() && name[i] == '$')
        ++i;
    sal_Int64 col = 0;
    size_t letters = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) {
        col = col * 26 + (std::toupper(static_cast<unsigned char>(name[i])) - 'A' + 1);
        if (++letters > 3)
            return false;
        ++i;
    }
    if (i < name.size() && name[i] == '$')
        ++i;
    sal_Int64 row = 0;
    size_t digits = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) {
        row = row * 10 + (name[i] - '0');
        if (++digits > 8)
            return false;
        ++i;
    }
    if (i != name.size() || letters == 0 || digits == 0 || row < 1 || row > kMaxRows || col > kMaxColumns)
        return false;
    pos.row = static_cast<sal_Int32>(row - 1);
    pos.col = static_cast<sal_Int32>(col - 1);
    return true;
}

// The range between two corner cells, in either order.
Rect ParseRange(const CString& from, const CString& to)
{
    Pos a, b;
    if (!ParseCell(from.str(), a) || !ParseCell(to.str(), b))
        throw HelperError("no range " + (from + ":" + to).str());
    return {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
}

// The kinds of cell properties the helper sets; one value of each a cell.
enum PropKind { kFontProps, kAlignProps, kFillProps, kFormatProps, kShrinkProps, kWrapProps, kPlainKinds,
                kBottomEdge = kPlainKinds, kLeftEdge, kRightEdge, kKinds };

// A property value as queued: the office's property names and values (in
// the order of the names) and a key that tells equal values apart.
struct PropValue {
    std::string key;
    std::vector<std::pair<std::string, Any>> values;
};
using PropRef = std::shared_ptr<const PropValue>;

// Rows of consecutive cells (in row order), then runs of equal rows joined
// into rectangles.
std::vector<Rect> Rectangles(const std::vector<Pos>& cells, bool joinRows)
{
    std::vector<Rect> runs;
    for (const Pos& p : cells) {
        if (!runs.empty() && runs.back().r1 == p.row && runs.back().c2 + 1 == p.col)
            runs.back().c2 = p.col;
        else
            runs.push_back({p.row, p.col, p.row, p.col});
    }
    if (!joinRows)
        return runs;
    std::vector<Rect> out;
    std::map<std::pair<sal_Int32, sal_Int32>, size_t> open;  // columns -> rectangle ending on the row above
    for (const Rect& run : runs) {
        auto it = open.find({run.c1, run.c2});
        if (it != open.end() && out[it->second].r2 + 1 == run.r1) {
            out[it->second].r2 = run.r1;
        } else {
            open[{run.c1, run.c2}] = out.size();
            out.push_back(run);
        }
    }
    return out;
}

// Columns of consecutive cells: the left and right edges of a range belong
// to its first and last column.
std::vector<Rect> ColumnStrips(std::vector<Pos> cells)
{
    std::sort(cells.begin(), cells.end(), [](const Pos& a, const Pos& b) {
        return a.col != b.col ? a.col < b.col : a.row < b.row;
    });
    std::vector<Rect> out;
    for (const Pos& p : cells) {
        if (!out.empty() && out.back().c1 == p.col && out.back().r2 + 1 == p.row)
            out.back().r2 = p.row;
        else
            out.push_back({p.row, p.col, p.row, p.col});
    }
    return out;
}

table::CellRangeAddress Address(sal_Int16 sheet, const Rect& r)
{
    return table::CellRangeAddress(sheet, r.c1, r.r1, r.c2, r.r2);
}

} // namespace vk::office::cells

using namespace vk::office::cells;

namespace {

} // namespace

// The automation objects: the spreadsheet program (our office
// instance), its document loader, the workbook, its sheets and the
// current sheet.
//
// Every call that crosses to the office program costs a round trip, so the
// cell operations are not sent one by one: they are queued for the current
// sheet (the values by cell, each property by cell, the merges) and sent as
// range operations (a block of values in one call, a property once on all
// the ranges that share its value, repeated merges copied) before anything
// that needs the cells as they are: choosing another sheet, saving,
// printing, closing.
// The instance every helper of the process shares while ShareOneOffice is
// on (none otherwise).
std::shared_ptr<vk::office::OfficeInstance>& SharedOffice()
{
    static std::shared_ptr<vk::office::OfficeInstance> office;
    return office;
}

struct CExcelHelper::Impl {
    // The office of this helper: its own, or the shared one.
    std::shared_ptr<vk::office::OfficeInstance> office =
        SharedOffice() ? SharedOffice() : std::make_shared<vk::office::OfficeInstance>();
    vk::office::OfficeInstance& application = *office;
    bool Shared() const { return office == SharedOffice(); }
    // Ends the office unless it is shared.
    void StopOwnOffice()
    {
        if (!Shared())
            application.Stop();
    }
    Reference<frame::XComponentLoader> workbooks;
    Reference<sheet::XSpreadsheetDocument> workbook;
    Reference<container::XIndexAccess> worksheets;
    Reference<sheet::XSpreadsheets> sheetsByName;
    // The name of each template's first sheet.
    std::map<std::string, OUString> firstSheets;
    Reference<sheet::XSpreadsheet> worksheet;
    std::string templatePath;
    std::string savedPath;
    CStringArray pdfFiles;
    // Set by SetPdfOutput: the PDF files' folder and name stem.
    std::string pdfFolder;
    std::string pdfStem;
    // The pages of the PDF files written to the run's folder so far.
    int pdfPages = 0;
    // Calls that crossed to the office program, and the time spent in the
    // office's steps.
    long trips = 0;
    CExcelHelper::Times times;
    // Adds the time from its making to its end to one step.
    struct Clock {
        double& total;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~Clock() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
    };
    // The default printer, looked up once ("" when there is none).
    bool printerKnown = false;
    std::string printer;

    // The state of one sheet other than the printed one: shown, and the
    // print areas it has.
    struct OtherSheet {
        sal_Int32 index = 0;
        bool visible = true;
        Sequence<table::CellRangeAddress> areas;
    };
    // Those of each template, as it was opened, by position, and the
    // number of its sheets: each is read once, when first needed, since
    // every opening of the template starts from the same file.
    std::map<std::string, std::map<sal_Int32, OtherSheet>> templateSheets;
    std::map<std::string, sal_Int32> templateSheetCounts;
    // The page style of each sheet of a template, and the values of each
    // page style of a template as opened that are read (the paper size and
    // the first page number), by its name.
    std::map<std::pair<std::string, sal_Int16>, OUString> templateStyles;
    std::map<std::pair<std::string, OUString>, std::map<std::string, Any>> templatePages;
    // The cells with content of each sheet of a template, as opened.
    std::map<std::pair<std::string, sal_Int16>, std::map<Pos, Any>> templateContent;
    // The number format keys of each template.
    std::map<std::string, std::map<std::string, sal_Int32>> templateFormats;
    // The templates whose first sheet reads from left to right.
    std::set<std::string> leftToRight;

    // What belongs to the open workbook.
    struct Book {
        sal_Int16 sheet = 0;  // the current sheet's position
        bool layoutSet = false;
        std::map<sal_Int16, Reference<beans::XMultiPropertySet>> pageStyles;
        // The values the workbook's page styles are known to have, by the
        // style's name: as the template has them, or as set since.
        std::map<OUString, std::map<std::string, Any>> pageValues;
        std::map<sal_Int16, Reference<sheet::XPrintAreas>> printAreas;
        std::map<sal_Int16, bool> landscape;  // as set in this workbook
        Reference<util::XNumberFormats> formats;
        std::map<std::string, sal_Int32> formatKeys;
        Reference<sheet::XSheetCellRangeContainer> box;
        Reference<beans::XMultiPropertySet> boxProps;
        // The cells the box still holds from the last properties set (in
        // row order); the next set takes out and adds what differs.
        std::vector<Pos> boxHolds;
        Reference<sheet::XCellRangeMovement> movement;  // of the current sheet
        // Cells that hold content, per sheet: the template's and those
        // written, with their values (void for a formula, a note or a
        // drawing, which a block of values must not overwrite).
        std::map<sal_Int16, std::map<Pos, Any>> content;
        // Rows the helper already changed, per sheet.
        std::map<sal_Int16, std::set<sal_Int32>> touched;
        Reference<frame::XStorable> storable;
        // Print areas set by the helper, per sheet.
        std::map<sal_Int16, Sequence<table::CellRangeAddress>> areasSet;
        // The sheet shown alone for printing (-1: none), and what was
        // changed on the others to do so.
        sal_Int32 shownAlone = -1;
        std::vector<OtherSheet> hidden;
    };
    Book book;

    // The queued cell operations of the current sheet.
    struct Pending {
        std::map<Pos, Any> values;
        std::vector<Rect> merges;
        std::map<Pos, PropRef> props[kKinds];
        std::set<sal_Int32> autoFit;
        bool Empty() const
        {
            if (!values.empty() || !merges.empty() || !autoFit.empty())
                return false;
            for (const auto& kind : props)
                if (!kind.empty())
                    return false;
            return true;
        }
    };
    Pending pending;
    // The page style properties of the current sheet still to be set.
    std::map<std::string, Any> pagePending;
    std::map<std::string, PropRef> propValues;  // each distinct value once

    // The workbook's sheets by position, asked for when first needed.
    Reference<container::XIndexAccess> Worksheets()
    {
        if (!worksheets.is()) {
            if (!workbook.is())
                throw HelperError("no workbook is open");
            worksheets.set(sheetsByName, UNO_QUERY_THROW);
            ++trips;
        }
        return worksheets;
    }

    Reference<sheet::XSpreadsheet> Sheet() const
    {
        if (!worksheet.is())
            throw HelperError("no workbook is open");
        return worksheet;
    }

    // A range of the current sheet.
    Reference<table::XCellRange> Range(const Rect& r)
    {
        ++trips;
        return Sheet()->getCellRangeByPosition(r.c1, r.r1, r.c2, r.r2);
    }

    void ForgetBook()
    {
        worksheet.clear();
        worksheets.clear();
        sheetsByName.clear();
        workbook.clear();
        savedPath.clear();
        book = Book();
        pending = Pending();
        pagePending.clear();
        propValues.clear();
    }

    // The value of a kind; the key tells the values of the kind apart.
    PropRef Value(PropKind kind, std::string key, std::vector<std::pair<std::string, Any>> values)
    {
        key = std::to_string(kind) + "/" + key;
        PropRef& ref = propValues[key];
        if (!ref)
            ref = std::make_shared<PropValue>(PropValue{std::move(key), std::move(values)});
        return ref;
    }

    // Queues a property value for every cell of the range.
    void Queue(PropKind kind, const Rect& r, const PropRef& value)
    {
        Sheet();
        if (sal_Int64(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1) > 1000000)
            throw HelperError("the range is too large");
        std::map<Pos, PropRef>& cells = pending.props[kind];
        for (sal_Int32 row = r.r1; row <= r.r2; ++row)
            for (sal_Int32 col = r.c1; col <= r.c2; ++col)
                cells[{row, col}] = value;
    }
    // A border edge: the cells along that edge of the range carry it.
    void QueueEdge(PropKind kind, const Rect& r, const PropRef& value)
    {
        Rect edge = r;
        if (kind == kBottomEdge)
            edge.r1 = r.r2;
        else if (kind == kLeftEdge)
            edge.c2 = r.c1;
        else
            edge.c1 = r.c2;
        Queue(kind, edge, value);
    }

    Reference<frame::XStorable> Storable()
    {
        if (!book.storable.is()) {
            book.storable.set(workbook, UNO_QUERY_THROW);
            ++trips;
        }
        return book.storable;
    }

    // The current sheet's page style.
    Reference<beans::XMultiPropertySet> PageStyle()
    {
        Reference<beans::XMultiPropertySet>& style = book.pageStyles[book.sheet];
        if (style.is())
            return style;
        const OUString name = PageStyleName();
        Reference<style::XStyleFamiliesSupplier> families(workbook, UNO_QUERY_THROW);
        trips += 3;
        Reference<container::XNameContainer> pageStyles =
            Take<container::XNameContainer>(families->getStyleFamilies()->getByName(ToOU("PageStyles")), trips);
        ++trips;
        style = Take<beans::XMultiPropertySet>(pageStyles->getByName(name), trips);
        return style;
    }
    // The name of the current sheet's page style: a sheet of the same
    // template has the same style.
    OUString PageStyleName()
    {
        OUString& name = templateStyles[{templatePath, book.sheet}];
        if (name.isEmpty()) {
            Reference<beans::XPropertySet> sheetProps(Sheet(), UNO_QUERY_THROW);
            sheetProps->getPropertyValue(ToOU("PageStyle")) >>= name;
            trips += 2;
        }
        return name;
    }
    // The values of the current sheet's page style that are read, as the
    // template has them (read once); the workbook's own page values start
    // from them.
    const std::map<std::string, Any>& TemplatePage()
    {
        const OUString name = PageStyleName();
        auto page = templatePages.find({templatePath, name});
        if (page == templatePages.end()) {
            const OUString names[] = {ToOU("FirstPageNumber"), ToOU("Size")};
            const Sequence<Any> values = PageStyle()->getPropertyValues(Sequence<OUString>(names, 2));
            ++trips;
            std::map<std::string, Any> read;
            for (sal_Int32 i = 0; i < values.getLength(); ++i)
                read[FromOU(names[i])] = values[i];
            page = templatePages.emplace(std::make_pair(templatePath, name), std::move(read)).first;
        }
        std::map<std::string, Any>& known = book.pageValues[name];
        for (const auto& [key, value] : page->second)
            known.emplace(key, value);
        return page->second;
    }
    // Sets properties of the page style in one call (the names in order).
    // They are queued with the cells and sent with them.
    void SetPageProps(const Sequence<OUString>& names, const Sequence<Any>& values)
    {
        Sheet();
        for (sal_Int32 i = 0; i < names.getLength(); ++i)
            pagePending[FromOU(names[i])] = values[i];
    }
    void FlushPage()
    {
        if (pagePending.empty())
            return;
        std::map<std::string, Any> page;
        page.swap(pagePending);
        // A value the style is known to have already is not sent again.
        std::map<std::string, Any>& known = book.pageValues[PageStyleName()];
        for (auto it = page.begin(); it != page.end();) {
            auto has = known.find(it->first);
            it = has != known.end() && has->second == it->second ? page.erase(it) : std::next(it);
        }
        if (page.empty())
            return;
        Reference<beans::XMultiPropertySet> multi = PageStyle();
        Sequence<OUString> names(static_cast<sal_Int32>(page.size()));
        Sequence<Any> values(static_cast<sal_Int32>(page.size()));
        sal_Int32 i = 0;
        for (const auto& [name, value] : page) {
            names.getArray()[i] = ToOU(name);
            values.getArray()[i++] = value;
        }
        multi->setPropertyValues(names, values);
        ++trips;
        for (const auto& [name, value] : page)
            known[name] = value;
    }

    Reference<frame::XFrame> Frame()
    {
        Reference<frame::XModel> model(workbook, UNO_QUERY_THROW);
        Reference<frame::XController> controller = model->getCurrentController();
        trips += 3;
        if (!controller.is())
            throw HelperError("the workbook has no window");
        return controller->getFrame();
    }

    // Name of the default printer; empty when the system has none.
    std::string DefaultPrinter()
    {
        if (printerKnown)
            return printer;
        printerKnown = true;
        Reference<awt::XPrinterServer2> server(application.CreateInstance("com.sun.star.awt.PrinterServer"),
                                               UNO_QUERY);
        trips += 2;
        if (!server.is())
            return {};
        std::string name = FromOU(server->getDefaultPrinterName());
        trips += 2;
        if (name.empty())
            return {};
        for (const OUString& known : server->getPrinterNames())
            if (FromOU(known) == name)
                return printer = name;
        return {};
    }

    // The print areas of the current sheet.
    void SetAreas(const Sequence<table::CellRangeAddress>& areas)
    {
        Reference<sheet::XPrintAreas>& printAreas = book.printAreas[book.sheet];
        if (!printAreas.is()) {
            printAreas.set(Sheet(), UNO_QUERY_THROW);
            ++trips;
        }
        printAreas->setPrintAreas(areas);
        ++trips;
        book.areasSet[book.sheet] = areas;
    }

    // The state of the template's sheet at the position, as opened.
    const OtherSheet& TemplateSheet(sal_Int32 index)
    {
        std::map<sal_Int32, OtherSheet>& states = templateSheets[templatePath];
        auto known = states.find(index);
        if (known != states.end())
            return known->second;
        OtherSheet state;
        state.index = index;
        Reference<XInterface> other(Worksheets()->getByIndex(index), UNO_QUERY_THROW);
        Reference<beans::XPropertySet>(other, UNO_QUERY_THROW)->getPropertyValue(ToOU("IsVisible")) >>= state.visible;
        state.areas = Reference<sheet::XPrintAreas>(other, UNO_QUERY_THROW)->getPrintAreas();
        trips += 5;
        return states.emplace(index, state).first->second;
    }

    // Printing and the PDF export take every sheet that is shown, and the
    // print areas of hidden sheets as well, whatever sheet is given as the
    // selection, and number the pages through the workbook in sheet order:
    // for them the current sheet becomes the active one and the sheets
    // whose pages would come with it are hidden (the active sheet cannot
    // be) without print areas. For given pages those are the sheets before
    // it, for all pages every other one. They stay so until the workbook is
    // saved or another sheet is printed.
    void ShowAlone(bool allPages)
    {
        if (book.shownAlone != book.sheet)
            ShowAll();
        // For given pages only the sheets before the current one matter.
        sal_Int32 end = book.sheet;
        if (allPages) {
            auto count = templateSheetCounts.find(templatePath);
            if (count == templateSheetCounts.end()) {
                count = templateSheetCounts.emplace(templatePath, Worksheets()->getCount()).first;
                ++trips;
            }
            end = std::min<sal_Int32>(count->second, 32768);
        }
        std::vector<OtherSheet> hide;
        for (sal_Int32 i = 0; i < end; ++i) {
            if (i == book.sheet)
                continue;
            OtherSheet other = TemplateSheet(i);
            auto set = book.areasSet.find(static_cast<sal_Int16>(other.index));
            if (set != book.areasSet.end())
                other.areas = set->second;
            if (other.areas.getLength() == 0 && !other.visible)
                continue;
            bool done = false;
            for (const OtherSheet& h : book.hidden)
                done = done || h.index == other.index;
            if (!done)
                hide.push_back(other);
        }
        book.shownAlone = book.sheet;
        if (hide.empty())
            return;
        Reference<frame::XModel> model(workbook, UNO_QUERY);
        trips += 2;
        if (model.is()) {
            Reference<sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
            trips += 2;
            if (view.is()) {
                view->setActiveSheet(Sheet());
                ++trips;
            }
        }
        for (const OtherSheet& other : hide) {
            Reference<XInterface> sheet(Worksheets()->getByIndex(other.index), UNO_QUERY_THROW);
            trips += 1;
            if (other.areas.getLength() > 0) {
                Reference<sheet::XPrintAreas>(sheet, UNO_QUERY_THROW)->setPrintAreas({});
                trips += 2;
            }
            if (other.visible) {
                SetProp(sheet, "IsVisible", Any(false));
                trips += 2;
            }
            book.hidden.push_back(other);
        }
    }
    // The other sheets as they were before ShowAlone.
    void ShowAll()
    {
        if (book.shownAlone < 0)
            return;
        std::vector<OtherSheet> hidden;
        hidden.swap(book.hidden);
        book.shownAlone = -1;
        for (const OtherSheet& other : hidden) {
            Reference<XInterface> sheet(Worksheets()->getByIndex(other.index), UNO_QUERY_THROW);
            trips += 1;
            if (other.areas.getLength() > 0) {
                Reference<sheet::XPrintAreas>(sheet, UNO_QUERY_THROW)->setPrintAreas(other.areas);
                trips += 2;
            }
            if (other.visible) {
                SetProp(sheet, "IsVisible", Any(true));
                trips += 2;
            }
        }
    }

    // ------------------------------------------------------------ the queue

    // Sends the queued operations of the current sheet.
    void Flush()
    {
        FlushCells();
        FlushPage();
    }
    void FlushCells()
    {
        if (pending.Empty())
            return;
        Pending p = std::move(pending);
        pending = Pending();
        const Clock clock{times.fill};
        try {
            std::set<sal_Int32>& touched = book.touched[book.sheet];
            std::set<sal_Int32> rows;
            FlushMerges(p, rows);
            FlushProps(p, rows);
            FlushValues(p, rows);
            FlushAutoFit(p);
            touched.insert(rows.begin(), rows.end());
        } catch (const HelperError& e) {
            ForgetBox();
            throw HelperError(std::string("the cells could not be written: ") + e.what());
        } catch (const Exception& e) {
            ForgetBox();
            throw HelperError("the cells could not be written: " + Describe(e));
        }
    }
    // What the box holds after a failed call is not known: the next cells
    // take a new one.
    void ForgetBox()
    {
        book.box.clear();
        book.boxProps.clear();
        book.boxHolds.clear();
    }

    Reference<sheet::XSheetCellRangeContainer> Box()
    {
        if (!book.box.is()) {
            Reference<lang::XMultiServiceFactory> factory(workbook, UNO_QUERY_THROW);
            Reference<XInterface> box = factory->createInstance(ToOU("com.sun.star.sheet.SheetCellRanges"));
            book.box.set(box, UNO_QUERY_THROW);
            book.boxProps.set(box, UNO_QUERY_THROW);
            trips += 4;
        }
        return book.box;
    }

    Sequence<table::CellRangeAddress> Addresses(const std::vector<Rect>& rects) const
    {
        Sequence<table::CellRangeAddress> addresses(static_cast<sal_Int32>(rects.size()));
        for (size_t i = 0; i < rects.size(); ++i)
            addresses.getArray()[i] = Address(book.sheet, rects[i]);
        return addresses;
    }
    static std::vector<Pos> CellsOf(const std::vector<Rect>& rects)
    {
        std::vector<Pos> cells;
        for (const Rect& r : rects)
            for (sal_Int32 row = r.r1; row <= r.r2; ++row)
                for (sal_Int32 col = r.c1; col <= r.c2; ++col)
                    cells.push_back({row, col});
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        return cells;
    }
    // The calls that make the box hold the cells (in row order): the
    // cells it holds that are not wanted go, those missing come.
    static int Changes(const std::vector<Pos>& held, const std::vector<Pos>& cells)
    {
        return !std::includes(cells.begin(), cells.end(), held.begin(), held.end()) +
               !std::includes(held.begin(), held.end(), cells.begin(), cells.end());
    }
    // Sets the properties (names in order) on the cells (in row order) at
    // once; the box keeps the ranges it holds that are wanted.
    void Apply(const std::vector<Pos>& cells, const Sequence<OUString>& names, const Sequence<Any>& values)
    {
        if (cells.empty())
            return;
        Reference<sheet::XSheetCellRangeContainer> box = Box();
        std::vector<Pos> out, in;
        std::set_difference(book.boxHolds.begin(), book.boxHolds.end(), cells.begin(), cells.end(),
                            std::back_inserter(out));
        std::set_difference(cells.begin(), cells.end(), book.boxHolds.begin(), book.boxHolds.end(),
                            std::back_inserter(in));
        if (!out.empty()) {
            book.boxHolds.clear();
            box->removeRangeAddresses(Addresses(Rectangles(out, true)));
            ++trips;
        }
        if (!in.empty()) {
            book.boxHolds.clear();
            box->addRangeAddresses(Addresses(Rectangles(in, true)), false);
            ++trips;
        }
        book.boxHolds = cells;
        book.boxProps->setPropertyValues(names, values);
        ++trips;
    }
    // The same on exactly these ranges, each of them on its own (a border
    // edge is that of each range): the box is emptied first.
    void ApplyRanges(const std::vector<Rect>& rects, const Sequence<OUString>& names, const Sequence<Any>& values)
    {
        if (rects.empty())
            return;
        Reference<sheet::XSheetCellRangeContainer> box = Box();
        if (!book.boxHolds.empty()) {
            const std::vector<Pos> held = std::move(book.boxHolds);
            book.boxHolds.clear();
            box->removeRangeAddresses(Addresses(Rectangles(held, true)));
            ++trips;
        }
        box->addRangeAddresses(Addresses(rects), false);
        book.boxHolds = CellsOf(rects);
        book.boxProps->setPropertyValues(names, values);
        trips += 2;
    }

    static void Rows(const std::vector<Rect>& rects, std::set<sal_Int32>& rows)
    {
        for (const Rect& r : rects)
            for (sal_Int32 row = r.r1; row <= r.r2; ++row)
                rows.insert(row);
    }

    // A call of plain properties: its cells (in row order), the values of
    // the kinds it sets and the calls that must come after it.
    struct PropCall {
        std::vector<Pos> cells;
        std::vector<std::pair<int, const PropValue*>> values;
        std::set<size_t> before;
        bool merged = false;
    };

    // Whether every call can still come after those it must follow.
    static bool Ordered(const std::vector<PropCall>& calls)
    {
        std::vector<int> waiting(calls.size(), 0);
        for (const PropCall& c : calls)
            for (size_t next : c.before)
                ++waiting[next];
        std::vector<size_t> ready;
        for (size_t i = 0; i < calls.size(); ++i)
            if (!calls[i].merged && waiting[i] == 0)
                ready.push_back(i);
        size_t done = 0, live = 0;
        for (const PropCall& c : calls)
            live += !c.merged;
        while (!ready.empty()) {
            const size_t i = ready.back();
            ready.pop_back();
            ++done;
            for (size_t next : calls[i].before)
                if (--waiting[next] == 0)
                    ready.push_back(next);
        }
        return done == live;
    }

    // Takes the values of call b into call a, whose cells hold b's: a then
    // sets b's kinds on cells that want other values of those kinds too,
    // so the calls of those values come after it. False (nothing changed)
    // when a cell of a would get a kind it must not have, a sets one of
    // the kinds already, or the calls could no longer be put in order.
    static bool Merge(std::vector<PropCall>& calls, size_t a, size_t b, const Pending& p,
                      std::map<std::pair<int, const PropValue*>, size_t>& owners)
    {
        PropCall& into = calls[a];
        const PropCall& from = calls[b];
        if (!std::includes(into.cells.begin(), into.cells.end(), from.cells.begin(), from.cells.end()))
            return false;
        std::set<size_t> after;
        for (const auto& [kind, value] : from.values) {
            for (const auto& [k, v] : into.values)
                if (k == kind)
                    return false;
            const std::map<Pos, PropRef>& wanted = p.props[kind];
            for (const Pos& cell : into.cells) {
                auto it = wanted.find(cell);
                if (it == wanted.end())
                    return false;
                if (it->second.get() != value)
                    after.insert(owners.at({kind, it->second.get()}));
            }
        }
        std::vector<PropCall> tried = calls;
        PropCall& merged = tried[a];
        merged.values.insert(merged.values.end(), from.values.begin(), from.values.end());
        merged.before.insert(after.begin(), after.end());
        merged.before.insert(from.before.begin(), from.before.end());
        for (PropCall& c : tried)
            if (c.before.erase(b))
                c.before.insert(a);
        merged.before.erase(a);
        tried[b].merged = true;
        tried[b].before.clear();
        if (!Ordered(tried))
            return false;
        calls.swap(tried);
        for (auto& [value, owner] : owners)
            if (owner == b)
                owner = a;
        return true;
    }

    void FlushProps(const Pending& p, std::set<sal_Int32>& rows)
    {
        // The plain properties go one call for each set of cells: either
        // the cells that share a value of one kind (kinds whose cells are
        // the same joined), or the cells that share their values of every
        // kind, whichever makes fewer calls. In the first way a call may
        // also set a value on cells that want another value of its kind,
        // when the call of that value comes later: a value whose cells lie
        // within those of another call is set by that call.
        std::map<std::vector<Pos>, PropCall> byKind;
        std::map<Pos, std::vector<const PropValue*>> tuples;
        for (int kind = 0; kind < kKinds; ++kind) {
            std::map<const PropValue*, std::vector<Pos>> groups;
            for (const auto& [pos, value] : p.props[kind]) {
                groups[value.get()].push_back(pos);
                if (kind < kPlainKinds) {
                    std::vector<const PropValue*>& tuple = tuples[pos];
                    tuple.resize(kPlainKinds);
                    tuple[kind] = value.get();
                }
            }
            for (auto& [value, cells] : groups) {
                if (kind < kPlainKinds) {
                    PropCall& call = byKind[cells];
                    call.cells = cells;
                    call.values.emplace_back(kind, value);
                    continue;
                }
                // A border edge belongs to each range of its own: rows for
                // the bottom edge, columns for the left and right ones.
                const std::vector<Rect> rects = kind == kBottomEdge ? Rectangles(cells, false) : ColumnStrips(cells);
                const OUString name = ToOU(value->values.front().first);
                ApplyRanges(rects, Sequence<OUString>(&name, 1), Sequence<Any>(&value->values.front().second, 1));
                Rows(rects, rows);
            }
        }
        std::vector<PropCall> calls;
        std::map<std::pair<int, const PropValue*>, size_t> owners;
        for (auto& [cells, call] : byKind) {
            for (const auto& value : call.values)
                owners[value] = calls.size();
            calls.push_back(std::move(call));
        }
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t a = 0; a < calls.size() && !merged; ++a)
                for (size_t b = 0; b < calls.size() && !merged; ++b)
                    merged = a != b && !calls[a].merged && !calls[b].merged && Merge(calls, a, b, p, owners);
        }
        size_t live = 0;
        for (const PropCall& c : calls)
            live += !c.merged;
        std::map<std::vector<const PropValue*>, std::vector<Pos>> byTuple;
        for (const auto& [pos, tuple] : tuples)
            byTuple[tuple].push_back(pos);
        if (byTuple.size() < live) {
            calls.clear();
            for (const auto& [tuple, cells] : byTuple) {
                PropCall call;
                call.cells = cells;
                for (int kind = 0; kind < kPlainKinds; ++kind)
                    if (tuple[kind])
                        call.values.emplace_back(kind, tuple[kind]);
                calls.push_back(std::move(call));
            }
            live = calls.size();
        }
        // Each next call, of those whose calls to come first are made, the
        // one that changes the box least: the changes it takes and, at half
        // their weight, those the call that best follows it would take (the
        // cells of one call often hold those of another: a call within the
        // cells of two others is best made between them); of equal ones the
        // call on fewer cells.
        std::vector<int> waiting(calls.size(), 0);
        for (const PropCall& c : calls)
            for (size_t next : c.before)
                ++waiting[next];
        std::vector<bool> made(calls.size(), false);
        auto ready = [&](size_t i) { return !calls[i].merged && !made[i] && waiting[i] == 0; };
        std::vector<std::vector<int>> between(calls.size(), std::vector<int>(calls.size(), 0));
        for (size_t i = 0; i < calls.size(); ++i)
            for (size_t j = 0; j < calls.size(); ++j)
                if (i != j && !calls[i].merged && !calls[j].merged)
                    between[i][j] = Changes(calls[i].cells, calls[j].cells);
        for (size_t left = live; left > 0; --left) {
            size_t best = calls.size();
            int bestChanges = 0;
            for (size_t i = 0; i < calls.size(); ++i) {
                if (!ready(i))
                    continue;
                int then = left > 1 ? 2 : 0;
                made[i] = true;
                for (size_t next : calls[i].before)
                    --waiting[next];
                for (size_t j = 0; j < calls.size(); ++j)
                    if (ready(j))
                        then = std::min(then, between[i][j]);
                made[i] = false;
                for (size_t next : calls[i].before)
                    ++waiting[next];
                const int changes = 2 * Changes(book.boxHolds, calls[i].cells) + then;
                if (best == calls.size() || changes < bestChanges ||
                    (changes == bestChanges && calls[i].cells.size() < calls[best].cells.size())) {
                    best = i;
                    bestChanges = changes;
                }
            }
            if (best == calls.size())
                throw HelperError("the cell properties could not be put in order");
            made[best] = true;
            for (size_t next : calls[best].before)
                --waiting[next];
            std::map<std::string, Any> values;
            for (const auto& [kind, value] : calls[best].values)
                for (const auto& [name, any] : value->values)
                    values[name] = any;
            Sequence<OUString> names(static_cast<sal_Int32>(values.size()));
            Sequence<Any> anys(static_cast<sal_Int32>(values.size()));
            sal_Int32 i = 0;
            for (const auto& [name, any] : values) {
                names.getArray()[i] = ToOU(name);
                anys.getArray()[i++] = any;
            }
            Apply(calls[best].cells, names, anys);
            for (const Pos& cell : calls[best].cells)
                rows.insert(cell.row);
        }
    }

    // The cells of the current sheet that hold content, with their values.
    std::map<Pos, Any>& Content()
    {
        auto it = book.content.find(book.sheet);
        if (it != book.content.end())
            return it->second;
        std::map<Pos, Any>& cells = book.content[book.sheet];
        // Every opening of a template starts with the same cells.
        const std::pair<std::string, sal_Int16> key{templatePath, book.sheet};
        auto known = templateContent.find(key);
        if (known != templateContent.end()) {
            cells = known->second;
            return cells;
        }
        Reference<sheet::XCellRangesQuery> query(Sheet(), UNO_QUERY_THROW);
        ++trips;
        // The constants (a template's labels): a block of values may write
        // them again as they are.
        Reference<sheet::XSheetCellRanges> constants = query->queryContentCells(
            sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME | sheet::CellFlags::STRING);
        trips += 2;
        if (constants.is()) {
            for (const table::CellRangeAddress& a : constants->getRangeAddresses()) {
                const Rect r{a.StartRow, a.StartColumn, a.EndRow, a.EndColumn};
                const Sequence<Sequence<Any>> data =
                    Reference<sheet::XCellRangeData>(Range(r), UNO_QUERY_THROW)->getDataArray();
                trips += 2;
                for (sal_Int32 row = 0; row < data.getLength(); ++row)
                    for (sal_Int32 col = 0; col < data[row].getLength(); ++col)
                        cells[{a.StartRow + row, a.StartColumn + col}] = data[row][col];
            }
        }
        Reference<sheet::XSheetCellRanges> kept = query->queryContentCells(
            sheet::CellFlags::ANNOTATION | sheet::CellFlags::FORMULA | sheet::CellFlags::OBJECTS);
        trips += 2;
        if (kept.is()) {
            for (const table::CellRangeAddress& a : kept->getRangeAddresses())
                for (sal_Int32 row = a.StartRow; row <= a.EndRow; ++row)
                    for (sal_Int32 col = a.StartColumn; col <= a.EndColumn; ++col)
                        cells[{row, col}] = Any();
        }
        templateContent[key] = cells;
        return cells;
    }

    // Splits the rectangle into blocks that hold queued values and no cell
    // whose content would be lost: the values of a block are written in one
    // call, which empties the block's other cells. At a cell in the way the
    // rest is cut into the rows above and below and the two sides of it
    // (byRows), or into the columns left and right and the two ends of it.
    void Cover(const std::map<Pos, Any>& values, const std::map<Pos, Any>& content, Rect r, bool byRows,
               std::vector<Rect>& out)
    {
        if (r.r1 > r.r2 || r.c1 > r.c2)
            return;
        Rect box{kMaxRows, kMaxColumns, -1, -1};
        for (auto it = values.lower_bound({r.r1, r.c1}); it != values.end() && it->first.row <= r.r2; ++it) {
            if (it->first.col < r.c1 || it->first.col > r.c2)
                continue;
            box.r1 = std::min(box.r1, it->first.row);
            box.r2 = std::max(box.r2, it->first.row);
            box.c1 = std::min(box.c1, it->first.col);
            box.c2 = std::max(box.c2, it->first.col);
        }
        if (box.r2 < 0)
            return;
        auto inTheWay = [&](sal_Int32 row, sal_Int32 col) {
            const Pos at{row, col};
            auto it = content.find(at);
            return it != content.end() && !it->second.hasValue() && !values.count(at);
        };
        const sal_Int32 outer1 = byRows ? box.r1 : box.c1, outer2 = byRows ? box.r2 : box.c2;
        const sal_Int32 inner1 = byRows ? box.c1 : box.r1, inner2 = byRows ? box.c2 : box.r2;
        for (sal_Int32 o = outer1; o <= outer2; ++o) {
            for (sal_Int32 i = inner1; i <= inner2; ++i) {
                if (!(byRows ? inTheWay(o, i) : inTheWay(i, o)))
                    continue;
                if (byRows) {
                    Cover(values, content, {box.r1, box.c1, o - 1, box.c2}, byRows, out);
                    Cover(values, content, {o, box.c1, o, i - 1}, byRows, out);
                    Cover(values, content, {o, i + 1, o, box.c2}, byRows, out);
                    Cover(values, content, {o + 1, box.c1, box.r2, box.c2}, byRows, out);
                } else {
                    Cover(values, content, {box.r1, box.c1, box.r2, o - 1}, byRows, out);
                    Cover(values, content, {box.r1, o, i - 1, o}, byRows, out);
                    Cover(values, content, {i + 1, o, box.r2, o}, byRows, out);
                    Cover(values, content, {box.r1, o + 1, box.r2, box.c2}, byRows, out);
                }
                return;
            }
        }
        out.push_back(box);
    }

    void FlushValues(const Pending& p, std::set<sal_Int32>& rows)
    {
        if (p.values.empty())
            return;
        std::map<Pos, Any>& content = Content();
        std::vector<Rect> blocks, byColumns;
        Cover(p.values, content, {0, 0, kMaxRows - 1, kMaxColumns - 1}, true, blocks);
        Cover(p.values, content, {0, 0, kMaxRows - 1, kMaxColumns - 1}, false, byColumns);
        if (byColumns.size() < blocks.size())
            blocks.swap(byColumns);
        for (const Rect& b : blocks) {
            Sequence<Sequence<Any>> data(b.r2 - b.r1 + 1);
            for (sal_Int32 row = b.r1; row <= b.r2; ++row) {
                Sequence<Any> line(b.c2 - b.c1 + 1);
                for (sal_Int32 col = b.c1; col <= b.c2; ++col) {
                    // A cell between the queued ones keeps what it holds.
                    auto it = p.values.find({row, col});
                    auto held = content.find({row, col});
                    line.getArray()[col - b.c1] = it != p.values.end()      ? it->second
                                                  : held != content.end() ? held->second
                                                                          : Any(OUString());
                }
                data.getArray()[row - b.r1] = line;
            }
            Reference<sheet::XCellRangeData>(Range(b), UNO_QUERY_THROW)->setDataArray(data);
            trips += 2;
            Rows({b}, rows);
        }
        for (const auto& [pos, value] : p.values) {
            OUString text;
            if ((value >>= text) && text.isEmpty())
                content.erase(pos);
            else
                content[pos] = value;
        }
    }

    void FlushAutoFit(const Pending& p)
    {
        for (sal_Int32 col : p.autoFit) {
            Reference<table::XColumnRowRange> cr(Range({0, col, 0, col}), UNO_QUERY_THROW);
            SetProp(cr->getColumns()->getByIndex(0).get<Reference<XInterface>>(), "OptimalWidth", Any(true));
            trips += 5;
        }
    }

    void MergeNow(const Rect& r)
    {
        Reference<util::XMergeable>(Range(r), UNO_QUERY_THROW)->merge(true);
        trips += 2;
    }

    // Merges of one row each that repeat row after row (a schedule's
    // columns) are made once and copied: the rows already made are copied
    // onto the next rows that want the same merges (the rows without
    // merges between them included), so a block doubles at each copy. Only
    // rows the helper has not changed yet and that hold no content in the
    // merged columns are copied from and onto.
    void FlushMerges(const Pending& p, std::set<sal_Int32>& rows)
    {
        if (p.merges.empty())
            return;
        using Spans = std::vector<std::pair<sal_Int32, sal_Int32>>;
        std::map<sal_Int32, Spans> byRow;
        std::set<sal_Int32> spanned;  // rows of merges across rows
        sal_Int32 c1 = kMaxColumns, c2 = -1;
        for (const Rect& m : p.merges) {
            if (m.r1 == m.r2) {
                byRow[m.r1].push_back({m.c1, m.c2});
                c1 = std::min(c1, m.c1);
                c2 = std::max(c2, m.c2);
            } else {
                MergeNow(m);
                for (sal_Int32 row = m.r1; row <= m.r2; ++row)
                    spanned.insert(row);
            }
        }
        if (byRow.empty())
            return;
        for (auto& [row, spans] : byRow) {
            std::sort(spans.begin(), spans.end());
            spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
        }
        const std::set<sal_Int32>& touched = book.touched[book.sheet];
        const std::map<Pos, Any>& content = Content();
        const sal_Int32 first = byRow.begin()->first, last = byRow.rbegin()->first;
        // From the first to the last row with merges: the merges each row
        // wants and whether it can be copied from or onto.
        const Spans none;
        std::vector<const Spans*> wants;
        std::vector<bool> clean;
        for (sal_Int32 row = first; row <= last; ++row) {
            auto it = byRow.find(row);
            wants.push_back(it == byRow.end() ? &none : &it->second);
            bool ok = !spanned.count(row) && !touched.count(row);
            for (auto at = content.lower_bound({row, c1}); ok && at != content.end() && at->first.row == row; ++at)
                ok = at->first.col > c2;
            clean.push_back(ok);
        }
        auto copy = [&](sal_Int32 from, sal_Int32 count, sal_Int32 to, sal_Int32 col1, sal_Int32 col2,
                        sal_Int32 at) {
            if (!book.movement.is()) {
                book.movement.set(Sheet(), UNO_QUERY_THROW);
                ++trips;
            }
            book.movement->copyRange(table::CellAddress(book.sheet, at, to),
                                     Address(book.sheet, {from, col1, from + count - 1, col2}));
            ++trips;
            for (sal_Int32 row = to; row < to + count; ++row)
                rows.insert(row);
        };
        // Side by side merges of one width on a clean row are made once and
        // copied to the right the same way.
        // A merge of one width made on a clean row, to be copied elsewhere.
        std::map<sal_Int32, Pos> madeOfWidth;
        auto mergeRow = [&](sal_Int32 row, bool copyable) {
            const Spans& spans = *wants[row - first];
            for (size_t i = 0; i < spans.size();) {
                const sal_Int32 width = spans[i].second - spans[i].first + 1;
                size_t j = i + 1;
                while (copyable && j < spans.size() && spans[j].first == spans[j - 1].second + 1 &&
                       spans[j].second - spans[j].first + 1 == width)
                    ++j;
                auto made = madeOfWidth.find(width);
                if (copyable && made != madeOfWidth.end()) {
                    copy(made->second.row, 1, row, made->second.col, made->second.col + width - 1, spans[i].first);
                } else {
                    MergeNow({row, spans[i].first, row, spans[i].second});
                    if (copyable)
                        madeOfWidth[width] = {row, spans[i].first};
                }
                const sal_Int32 n = static_cast<sal_Int32>(j - i);
                for (sal_Int32 made = 1; made < n;) {
                    const sal_Int32 count = std::min(made, n - made);
                    copy(row, 1, row, spans[i].first, spans[i].first + count * width - 1,
                         spans[i].first + made * width);
                    made += count;
                }
                i = j;
            }
            rows.insert(row);
        };
        const sal_Int32 n = last - first + 1;
        for (sal_Int32 i = 0; i < n;) {
            if (wants[i]->empty()) {
                ++i;
                continue;
            }
            if (!clean[i]) {
                mergeRow(first + i, false);
                ++i;
                continue;
            }
            // The longest block of rows made before (clean, wanting the same
            // merges row by row) that can be copied here.
            sal_Int32 best = 0, from = 0;
            for (sal_Int32 s = std::max<sal_Int32>(0, i - 512); s < i; ++s) {
                if (*wants[s] != *wants[i])
                    continue;
                sal_Int32 k = 0;
                while (s + k < i && i + k < n && clean[s + k] && clean[i + k] && *wants[s + k] == *wants[i + k])
                    ++k;
                // A block ends on a row with merges.
                while (k > 0 && wants[i + k - 1]->empty())
                    --k;
                if (k > best) {
                    best = k;
                    from = s;
                }
            }
            if (best == 0) {
                mergeRow(first + i, true);
                ++i;
            } else {
                copy(first + from, best, first + i, c1, c2, c1);
                i += best;
            }
        }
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
        m_impl->StopOwnOffice();
    }
}

void CExcelHelper::ShareOneOffice(bool bShare)
{
    if (bShare && !SharedOffice())
        SharedOffice() = std::make_shared<vk::office::OfficeInstance>();
    if (!bShare && SharedOffice()) {
        SharedOffice()->Stop();
        SharedOffice().reset();
    }
}

const CStringArray& CExcelHelper::GetPdfFiles() const
{
    return m_impl->pdfFiles;
}

long CExcelHelper::GetRoundTrips() const
{
    return m_impl->trips;
}

CExcelHelper::Times CExcelHelper::GetTimes() const
{
    return m_impl->times;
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
    } catch (const FileError& e) {
        return FailText(e.what());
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
        const Impl::Clock clock{d.times.start};
        if (!d.application.Start(reason))
            return FailText("Can't find execl app");
    }
    bool failed = false;
    try {
        if (!d.workbooks.is()) {
            d.workbooks.set(d.application.Desktop(), UNO_QUERY_THROW);
            ++d.trips;
        }
        std::error_code ec;
        if (!fs::is_regular_file(fs::path(strPath.str()), ec))
            throw HelperError("no such file");
        const Impl::Clock clock{d.times.load};
        Reference<lang::XComponent> doc = d.workbooks->loadComponentFromURL(
            vk::office::PathToUrl(strPath.str()), ToOU("_blank"), 0,
            Props({{"Hidden", Any(true)},
                   {"ReadOnly", Any(false)},
                   {"MacroExecutionMode", Any(sal_Int16(0))}, // never run macros of a workbook
                   {"UpdateDocMode", Any(sal_Int16(0))}}));   // nor update its external links
        ++d.trips;
        if (!doc.is())
            throw HelperError("the file cannot be read");
        d.workbook.set(doc, UNO_QUERY);
        ++d.trips;
        if (!d.workbook.is()) {
            Reference<util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
            throw HelperError("the file is not a workbook");
        }
        d.sheetsByName = d.workbook->getSheets();
        ++d.trips;
        // The first sheet, by its name once the template's is known.
        auto first = d.firstSheets.find(strPath.str());
        if (first != d.firstSheets.end()) {
            try {
                ++d.trips;
                d.worksheet = Take<sheet::XSpreadsheet>(d.sheetsByName->getByName(first->second), d.trips);
            } catch (const Exception&) {
                // The file changed since: its first sheet has another name.
                ++d.trips;
                d.worksheet = Take<sheet::XSpreadsheet>(d.Worksheets()->getByIndex(0), d.trips);
            }
        } else {
            // The names come in the sheets' order.
            const Sequence<OUString> names = d.sheetsByName->getElementNames();
            ++d.trips;
            if (names.getLength() == 0)
                throw HelperError("the workbook has no sheet");
            ++d.trips;
            d.worksheet = Take<sheet::XSpreadsheet>(d.sheetsByName->getByName(names[0]), d.trips);
            d.firstSheets[strPath.str()] = names[0];
        }
        if (!d.leftToRight.count(strPath.str())) {
            // Its layout, and the page style that its pages will need, in
            // one call.
            Reference<beans::XMultiPropertySet> props(d.worksheet, UNO_QUERY_THROW);
            const OUString names[] = {ToOU("PageStyle"), ToOU("TableLayout")};
            const Sequence<Any> values = props->getPropertyValues(Sequence<OUString>(names, 2));
            d.trips += 2;
            values[0] >>= d.templateStyles[{strPath.str(), 0}];
            sal_Int16 layout = -1;
            values[1] >>= layout;
            if (layout == text::WritingMode2::LR_TB) {
                // Each opening of this file starts so: it need not be set.
                d.leftToRight.insert(strPath.str());
            } else {
                const Any ltr(sal_Int16(text::WritingMode2::LR_TB));
                props->setPropertyValues(Sequence<OUString>(&names[1], 1), Sequence<Any>(&ltr, 1));
                ++d.trips;
            }
        }
        // A report never undoes what it writes: keeping the undo steps would
        // only cost time.
        try {
            SetProp(d.workbook, "IsUndoEnabled", Any(false));
        } catch (const Exception&) {
        }
        d.trips += 2;
    } catch (const HelperError&) {
        failed = true;
        Fail("Cannot open " + strPath);
    } catch (const Exception&) {
        failed = true;
        Fail("Cannot open " + strPath);
    }
    if (failed) {
        // Nothing is open, so no Quit would end the office: end it here.
        d.ForgetBook();
        d.workbooks.clear();
        d.StopOwnOffice();
        return FALSE;
    }
    d.book = Impl::Book();
    d.book.layoutSet = true;
    d.templatePath = strPath.str();
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CExcelHelper::SelectSheet(int nSheet)
{
    return Guard(CString::Sprintf("Cannot select sheet %d", nSheet), [&] {
        Impl& d = *m_impl;
        if (!d.workbook.is())
            throw HelperError("no workbook is open");
        d.Flush();
        if (nSheet - 1 == d.book.sheet && d.book.layoutSet)
            return;
        const sal_Int32 count = d.Worksheets()->getCount();
        ++d.trips;
        if (nSheet < 1 || nSheet > count)
            throw HelperError(CString::Sprintf("the workbook has no sheet %d", nSheet));
        Reference<sheet::XSpreadsheet> sheet(d.Worksheets()->getByIndex(nSheet - 1), UNO_QUERY_THROW);
        SetProp(sheet, "TableLayout", Any(sal_Int16(text::WritingMode2::LR_TB)));
        d.trips += 4;
        d.worksheet = sheet;
        d.book.sheet = static_cast<sal_Int16>(nSheet - 1);
        d.book.layoutSet = true;
        d.book.movement.clear();
    });
}

BOOL CExcelHelper::SetCellValue(CString strValue, CString strCell, BOOL bAutoFit)
{
    return Guard("Cannot set the value of " + strCell, [&] {
        Impl& d = *m_impl;
        d.Sheet();
        const Rect r = ParseRange(strCell, strCell);
        double number = 0;
        Any value;
        if (strValue.Left(1) == "'") {
            // A leading apostrophe marks the rest as text, as the classic
            // spreadsheet reads a value; the mark itself is not shown.
            value <<= ToOU(strValue.Mid(1).str());
        } else if (!strValue.IsEmpty() && ReadNumber(strValue.str(), number)) {
            value <<= number;
        } else {
            // Kept as text, also when it looks like a formula: names typed by
            // users must not become formulas in a report.
            value <<= ToOU(strValue.str());
        }
        d.pending.values[{r.r1, r.c1}] = value;
        if (bAutoFit)
            d.pending.autoFit.insert(r.c1);
    });
}

BOOL CExcelHelper::SetCellText(CString strText, CString strCell)
{
    return Guard("Cannot set the value of " + strCell, [&] {
        Impl& d = *m_impl;
        d.Sheet();
        const Rect r = ParseRange(strCell, strCell);
        d.pending.values[{r.r1, r.c1}] = Any(ToOU(strText.str()));
    });
}

BOOL CExcelHelper::GetCellFit(CString strCell, double& dWidthPoints, double& dFontPoints)
{
    dWidthPoints = dFontPoints = 0;
    return Guard("Cannot read the size of " + strCell, [&] {
        Impl& d = *m_impl;
        const Rect r = ParseRange(strCell, strCell);
        Reference<sheet::XSheetCellRange> cell(d.Range(r), UNO_QUERY_THROW);
        // The merged area the cell lies in, as the template made it.
        Reference<sheet::XSheetCellCursor> area = d.Sheet()->createCursorByRange(cell);
        area->collapseToMergedArea();
        awt::Size size;
        Reference<beans::XPropertySet>(area, UNO_QUERY_THROW)->getPropertyValue(ToOU("Size")) >>= size;
        float height = 0;
        Reference<beans::XPropertySet>(cell, UNO_QUERY_THROW)->getPropertyValue(ToOU("CharHeight")) >>= height;
        d.trips += 5;
        dWidthPoints = size.Width * 72.0 / 2540.0;
        dFontPoints = height;
    });
}

BOOL CExcelHelper::MergeCells(CString strFrom, CString strTo, BOOL bAcross)
{
    return Guard("Cannot merge " + strFrom + ":" + strTo, [&] {
        Impl& d = *m_impl;
        d.Sheet();
        const Rect r = ParseRange(strFrom, strTo);
        if (!bAcross) {
            d.pending.merges.push_back(r);
        } else {
            for (sal_Int32 row = r.r1; row <= r.r2; ++row)
                d.pending.merges.push_back({row, r.c1, row, r.c2});
        }
    });
}

BOOL CExcelHelper::SetFont(CString strFrom, CString strTo, int nSize, int nColorIndex, BOOL bBold, int nUnderline,
                           CString strFontName)
{
    return Guard("Cannot set the font of " + strFrom + ":" + strTo, [&] {
        const Rect r = ParseRange(strFrom, strTo);
        const sal_Int32 color = PaletteColor(nColorIndex, kColorAuto);
        if (nSize <= 0 || nSize > 409)
            throw HelperError(CString::Sprintf("invalid font size %d", nSize));
        sal_Int16 underline;
        switch (nUnderline) {
        case kNone: underline = awt::FontUnderline::NONE; break;
        case 2:
        case 4: underline = awt::FontUnderline::SINGLE; break;
        case -4119:
        case 5: underline = awt::FontUnderline::DOUBLE; break;
        default: throw HelperError(CString::Sprintf("invalid underline style %d", nUnderline));
        }
        const float weight = bBold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL;
        Impl& d = *m_impl;
        // The size, weight and posture hold for Asian and complex script
        // (Hebrew, Arabic) as well, so that a text in those prints at the
        // size the sheet was fitted to; the Asian font stays the office's own
        // (a Western font has no such letters). Names in order.
        d.Queue(kFontProps, r,
                d.Value(kFontProps, CString::Sprintf("%d|%d|%d|%d|", nSize, color, bBold ? 1 : 0, underline).str() +
                            strFontName.str(),
                        {{"CharColor", Any(color)},
                         {"CharFontName", Any(ToOU(strFontName.str()))},
                         {"CharHeight", Any(static_cast<float>(nSize))},
                         {"CharHeightAsian", Any(static_cast<float>(nSize))},
                         {"CharHeightComplex", Any(static_cast<float>(nSize))},
                         {"CharPosture", Any(awt::FontSlant_NONE)},
                         {"CharPostureAsian", Any(awt::FontSlant_NONE)},
                         {"CharPostureComplex", Any(awt::FontSlant_NONE)},
                         {"CharUnderline", Any(underline)},
                         {"CharWeight", Any(weight)},
                         {"CharWeightAsian", Any(weight)},
                         {"CharWeightComplex", Any(weight)}}));
    });
}

BOOL CExcelHelper::SetEdge(int nEdge, const CString& strFrom, const CString& strTo, int nColorIndex, int nLineStyle,
                           int nWeight)
{
    return Guard("Cannot set the border of " + strFrom + ":" + strTo, [&] {
        const Rect r = ParseRange(strFrom, strTo);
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
        PropKind kind;
        switch (nEdge) {
        case 7: border.LeftLine = line; border.IsLeftLineValid = true; kind = kLeftEdge; break;
        case 10: border.RightLine = line; border.IsRightLineValid = true; kind = kRightEdge; break;
        default: border.BottomLine = line; border.IsBottomLineValid = true; kind = kBottomEdge; break;
        }
        Impl& d = *m_impl;
        d.QueueEdge(kind, r,
                    d.Value(kind, CString::Sprintf("%d|%d|%d|%d", nEdge, style, color, line.LineWidth).str(),
                            {{"TableBorder2", Any(border)}}));
    });
}

BOOL CExcelHelper::SetBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight)
{
    return SetEdge(9, strFrom, strTo, nColorIndex, nLineStyle, nWeight);
}

BOOL CExcelHelper::SetLeftBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight)
{
    return SetEdge(7, strFrom, strTo, nColorIndex, nLineStyle, nWeight);
}

BOOL CExcelHelper::SetRightBorder(CString strFrom, CString strTo, int nColorIndex, int nLineStyle, int nWeight)
{
    return SetEdge(10, strFrom, strTo, nColorIndex, nLineStyle, nWeight);
}

BOOL CExcelHelper::SetFill(CString strFrom, CString strTo, int nColorIndex, int nPattern, int nPatternColorIndex)
{
    return Guard("Cannot set the fill of " + strFrom + ":" + strTo, [&] {
        const Rect r = ParseRange(strFrom, strTo);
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
        Impl& d = *m_impl;
        if (none || share < 0) {
            d.Queue(kFillProps, r,
                    d.Value(kFillProps, "none", {{"CellBackColor", Any(kColorAuto)}, {"IsCellBackgroundTransparent", Any(true)}}));
        } else {
            auto mix = [&](int shift) {
                int b = (back >> shift) & 0xFF, f = (fore >> shift) & 0xFF;
                return ((b * (100 - share) + f * share) / 100) << shift;
            };
            sal_Int32 color = mix(16) | mix(8) | mix(0);
            d.Queue(kFillProps, r,
                    d.Value(kFillProps, std::to_string(color),
                            {{"CellBackColor", Any(color)}, {"IsCellBackgroundTransparent", Any(false)}}));
        }
    });
}

BOOL CExcelHelper::SetColumnWidth(CString strCell, double dWidth)
{
    return Guard("Cannot set the column width of " + strCell, [&] {
        if (!(dWidth >= 0 && dWidth <= 255))
            throw HelperError("invalid column width");
        Impl& d = *m_impl;
        const Rect r = ParseRange(strCell, strCell);
        Reference<table::XColumnRowRange> cr(d.Range(r), UNO_QUERY_THROW);
        // A character is the width of a digit of the standard font (7 pixels at
        // 96 dots per inch), plus 5 pixels of margin for the column.
        double pixels = dWidth > 0 ? dWidth * 7 + 5 : 0;
        sal_Int32 width = static_cast<sal_Int32>(pixels * 2540.0 / 96.0 + 0.5);
        SetProp(cr->getColumns()->getByIndex(0).get<Reference<XInterface>>(), "Width", Any(width));
        d.trips += 5;
    });
}

BOOL CExcelHelper::SetRowHeight(CString strCell, double dHeight)
{
    return Guard("Cannot set the row height of " + strCell, [&] {
        if (!(dHeight >= 0 && dHeight <= 409))
            throw HelperError("invalid row height");
        Impl& d = *m_impl;
        const Rect r = ParseRange(strCell, strCell);
        Reference<table::XColumnRowRange> cr(d.Range(r), UNO_QUERY_THROW);
        sal_Int32 height = static_cast<sal_Int32>(dHeight * 2540.0 / 72.0 + 0.5);
        SetProp(cr->getRows()->getByIndex(0).get<Reference<XInterface>>(), "Height", Any(height));
        d.trips += 5;
    });
}

BOOL CExcelHelper::SetAlignment(CString strFrom, CString strTo, int nHorizontal, int nVertical)
{
    return Guard("Cannot set the alignment of " + strFrom + ":" + strTo, [&] {
        const Rect r = ParseRange(strFrom, strTo);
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
        sal_Int32 v;
        switch (nVertical) {
        case xl::kTop: v = table::CellVertJustify2::TOP; break;
        case xl::kCentre: v = table::CellVertJustify2::CENTER; break;
        case xl::kBottom: v = table::CellVertJustify2::BOTTOM; break;
        case -4130: case -4117: v = table::CellVertJustify2::BLOCK; break;
        default: throw HelperError(CString::Sprintf("invalid vertical alignment %d", nVertical));
        }
        Impl& d = *m_impl;
        d.Queue(kAlignProps, r,
                d.Value(kAlignProps, CString::Sprintf("%d|%d", static_cast<int>(h), v).str(),
                        {{"HoriJustify", Any(h)}, {"VertJustify", Any(v)}}));
    });
}

BOOL CExcelHelper::SetNumberFormat(CString strFrom, CString strTo, CString strFormat)
{
    return Guard("Cannot set the number format of " + strFrom + ":" + strTo, [&] {
        const Rect r = ParseRange(strFrom, strTo);
        Impl& d = *m_impl;
        d.Sheet();
        // A format the template has keeps its key at every opening.
        std::map<std::string, sal_Int32>& ofTemplate = d.templateFormats[d.templatePath];
        auto known = d.book.formatKeys.find(strFormat.str());
        auto inTemplate = ofTemplate.find(strFormat.str());
        sal_Int32 key;
        if (known != d.book.formatKeys.end()) {
            key = known->second;
        } else if (inTemplate != ofTemplate.end()) {
            key = inTemplate->second;
        } else {
            if (!d.book.formats.is()) {
                Reference<util::XNumberFormatsSupplier> supplier(d.workbook, UNO_QUERY_THROW);
                d.book.formats = supplier->getNumberFormats();
                d.trips += 2;
            }
            // Format codes are written in the classic (US English) form.
            lang::Locale us(ToOU("en"), ToOU("US"), OUString());
            OUString code = ToOU(strFormat.str());
            key = d.book.formats->queryKey(code, us, false);
            ++d.trips;
            if (key >= 0)
                ofTemplate[strFormat.str()] = key;
            if (key < 0) {
                key = d.book.formats->addNew(code, us);
                ++d.trips;
            }
            d.book.formatKeys[strFormat.str()] = key;
        }
        d.Queue(kFormatProps, r, d.Value(kFormatProps, std::to_string(key), {{"NumberFormat", Any(key)}}));
    });
}

BOOL CExcelHelper::SetShrinkToFit(CString strFrom, CString strTo, BOOL bShrink)
{
    return Guard("Cannot set shrink to fit of " + strFrom + ":" + strTo, [&] {
        Impl& d = *m_impl;
        d.Queue(kShrinkProps, ParseRange(strFrom, strTo),
                d.Value(kShrinkProps, bShrink ? "1" : "0", {{"ShrinkToFit", Any(bShrink != FALSE)}}));
    });
}

BOOL CExcelHelper::SetWrapText(CString strFrom, CString strTo, BOOL bWrap)
{
    return Guard("Cannot set text wrapping of " + strFrom + ":" + strTo, [&] {
        Impl& d = *m_impl;
        d.Queue(kWrapProps, ParseRange(strFrom, strTo),
                d.Value(kWrapProps, bWrap ? "1" : "0", {{"IsTextWrapped", Any(bWrap != FALSE)}}));
    });
}

BOOL CExcelHelper::SetRangeProperty(CString strFrom, CString strTo, long lValue)
{
    return Guard("Cannot set the page break of " + strFrom + ":" + strTo, [&] {
        Impl& d = *m_impl;
        const Rect a = ParseRange(strFrom, strTo);
        bool set = lValue != kNone;
        // The break goes above the range's first row and left of its first
        // column; there is none to set above row 1 or left of column A.
        if (a.r1 == 0 && a.c1 == 0)
            return;
        Reference<table::XColumnRowRange> cr(d.Range(a), UNO_QUERY_THROW);
        ++d.trips;
        if (a.r1 > 0) {
            SetProp(cr->getRows()->getByIndex(0).get<Reference<XInterface>>(), "IsStartOfNewPage", Any(set));
            d.trips += 4;
        }
        if (a.c1 > 0) {
            SetProp(cr->getColumns()->getByIndex(0).get<Reference<XInterface>>(), "IsStartOfNewPage", Any(set));
            d.trips += 4;
        }
    });
}

BOOL CExcelHelper::SetOrientation(long lOrientation)
{
    return Guard("Cannot set the page orientation", [&] {
        if (lOrientation != 1 && lOrientation != 2)
            throw HelperError(CString::Sprintf("invalid orientation %d", lOrientation));
        Impl& d = *m_impl;
        const bool landscape = lOrientation == 2;
        auto set = d.book.landscape.find(d.book.sheet);
        if (set != d.book.landscape.end() && set->second == landscape)
            return;
        // The paper as the template has it.
        awt::Size size;
        d.TemplatePage().at("Size") >>= size;
        const bool unchanged = set == d.book.landscape.end();
        if (unchanged && (size.Width > size.Height) == landscape) {
            d.book.landscape[d.book.sheet] = landscape;
            return;
        }
        if ((size.Width > size.Height) != landscape)
            std::swap(size.Width, size.Height);
        const OUString names[] = {ToOU("IsLandscape"), ToOU("Size")};
        const Any values[] = {Any(landscape), Any(size)};
        d.SetPageProps(Sequence<OUString>(names, 2), Sequence<Any>(values, 2));
        d.book.landscape[d.book.sheet] = landscape;
    });
}

BOOL CExcelHelper::SetPrintArea(CString strFrom, CString strTo, BOOL bFit, int nPagesTall, int nPagesWide)
{
    CString area;
    area.Format("%s:%s", strFrom, strTo);
    return Guard("Cannot set the print area " + area, [&] {
        Impl& d = *m_impl;
        d.Sheet();
        const Rect r = ParseRange(strFrom, strTo);
        if (bFit && (nPagesTall < 0 || nPagesTall > 32767 || nPagesWide < 0 || nPagesWide > 32767))
            throw HelperError("invalid number of pages");
        table::CellRangeAddress address = Address(d.book.sheet, r);
        d.SetAreas(Sequence<table::CellRangeAddress>(&address, 1));
        if (bFit) {
            const OUString names[] = {ToOU("ScaleToPagesX"), ToOU("ScaleToPagesY")};
            const Any values[] = {Any(static_cast<sal_Int16>(nPagesWide)), Any(static_cast<sal_Int16>(nPagesTall))};
            d.SetPageProps(Sequence<OUString>(names, 2), Sequence<Any>(values, 2));
        }
    });
}

BOOL CExcelHelper::SetPrintTitles(CString strFrom, CString strTo)
{
    return Guard("Cannot set the print titles " + strFrom + ":" + strTo, [&] {
        Impl& d = *m_impl;
        d.Sheet();
        const Rect r = ParseRange(strFrom, strTo);
        Reference<sheet::XPrintAreas>& areas = d.book.printAreas[d.book.sheet];
        if (!areas.is()) {
            areas.set(d.Sheet(), UNO_QUERY_THROW);
            ++d.trips;
        }
        // Giving the rows turns their printing on.
        areas->setTitleRows(table::CellRangeAddress(d.book.sheet, 0, r.r1, 0, r.r2));
        ++d.trips;
    });
}

// Writes pages nFrom to nTo (0: all) of the current sheet to a new PDF
// file: in the folder SetPdfOutput gave, else beside the workbook (the
// saved one when there is one, else the template).
BOOL CExcelHelper::ExportPdf(short nFrom, short nTo, const char* pszWhat)
{
    Impl& d = *m_impl;
    // The page style goes below, with the first page number.
    d.FlushCells();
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
    const Impl::Clock clock{d.times.print};
    d.ShowAlone(filterData.getLength() == 0);
    // The files of a run become one: its pages are numbered on from the
    // pages written before.
    if (!d.pdfFolder.empty()) {
        const OUString name = ToOU("FirstPageNumber");
        const Any first(static_cast<sal_Int16>(std::min(d.pdfPages + 1, 32767)));
        d.SetPageProps(Sequence<OUString>(&name, 1), Sequence<Any>(&first, 1));
    }
    d.FlushPage();
    Reference<frame::XStorable> storable = d.Storable();
    try {
        storable->storeToURL(vk::office::PathToUrl(pdf.string()),
                             Props({{"FilterName", Any(ToOU("calc_pdf_Export"))}, {"FilterData", Any(filterData)}}));
    } catch (const Exception& e) {
        throw FileError(FileFailure("The pages could not be written to", pdf, Describe(e)));
    }
    ++d.trips;
    d.pdfPages += CountPdfPages(pdf);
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
        std::string printer = m_bPrintToPdf || !d.pdfFolder.empty() ? std::string() : d.DefaultPrinter();
        if (printer.empty()) {
            ExportPdf(nFrom, nTo, "printout");
        } else {
            d.Flush();
            if (d.application.HasDisplay()) {
                d.Frame()->getContainerWindow()->setVisible(true);
                d.trips += 3;
            }
            Reference<view::XPrintable> printable(d.workbook, UNO_QUERY_THROW);
            printable->setPrinter(Props({{"Name", Any(ToOU(printer))}}));
            d.ShowAlone(!(nFrom > 0 && nTo >= nFrom));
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
            const Impl::Clock clock{d.times.print};
            printable->print(options);
            d.trips += 3;
        }
    });
}

CString CExcelHelper::GetPrinterName()
{
    CString name;
    if (!m_bPrintToPdf)
        Guard("Cannot find the printer", [&] { name = CString(m_impl->DefaultPrinter()); });
    return name;
}

BOOL CExcelHelper::PrintPreview()
{
    return Guard("Cannot show the print preview", [&] {
        Impl& d = *m_impl;
        Reference<sheet::XSpreadsheet> sheet = d.Sheet();
        if (d.application.HasDisplay() && !m_bPreviewToPdf) {
            d.Flush();
            d.ShowAll();
            Reference<frame::XFrame> frame = d.Frame();
            Reference<sheet::XSpreadsheetView> view(frame->getController(), UNO_QUERY);
            if (view.is())
                view->setActiveSheet(sheet);
            frame->getContainerWindow()->setVisible(true);
            Reference<frame::XDispatchHelper> helper(d.application.CreateInstance("com.sun.star.frame.DispatchHelper"),
                                                     UNO_QUERY_THROW);
            helper->executeDispatch(Reference<frame::XDispatchProvider>(frame, UNO_QUERY_THROW),
                                    ToOU(".uno:PrintPreview"), ToOU(""), 0, Sequence<beans::PropertyValue>());
            d.trips += 9;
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
        d.Flush();
        // The workbook is saved with all its sheets as they were.
        d.ShowAll();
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
            d.trips += 2;
        }
        const Impl::Clock clock{d.times.save};
        Reference<frame::XStorable> storable = d.Storable();
        try {
            storable->storeAsURL(vk::office::PathToUrl(strPath.str()),
                                 Props({{"FilterName", Any(filter)}, {"Overwrite", Any(true)}}));
        } catch (const Exception& e) {
            throw FileError(FileFailure("The report could not be saved to", fs::absolute(strPath.str()), Describe(e)));
        }
        ++d.trips;
        d.savedPath = strPath.str();
    });
}

BOOL CExcelHelper::ReadSheetTexts(std::vector<SheetTexts>& sheets)
{
    sheets.clear();
    return Guard("Cannot read the workbook", [&] {
        Impl& d = *m_impl;
        if (!d.workbook.is())
            throw HelperError("no workbook is open");
        d.Flush();
        const sal_Int32 count = d.Worksheets()->getCount();
        ++d.trips;
        for (sal_Int32 i = 0; i < count; ++i) {
            Reference<sheet::XSpreadsheet> sheet(d.Worksheets()->getByIndex(i), UNO_QUERY_THROW);
            SheetTexts texts;
            texts.name = FromOU(Reference<container::XNamed>(sheet, UNO_QUERY_THROW)->getName()).c_str();
            // The cells that hold something end the area read.
            sal_Int32 lastRow = -1, lastColumn = -1;
            Reference<sheet::XSheetCellRanges> used =
                Reference<sheet::XCellRangesQuery>(sheet, UNO_QUERY_THROW)
                    ->queryContentCells(sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME |
                                        sheet::CellFlags::STRING | sheet::CellFlags::FORMULA);
            d.trips += 4;
            if (used.is())
                for (const table::CellRangeAddress& a : used->getRangeAddresses()) {
                    lastRow = std::max(lastRow, a.EndRow);
                    lastColumn = std::max(lastColumn, a.EndColumn);
                }
            if (lastRow >= 0) {
                Reference<table::XCellRange> cells(sheet, UNO_QUERY_THROW);
                const Sequence<Sequence<Any>> data =
                    Reference<sheet::XCellRangeData>(cells->getCellRangeByPosition(0, 0, lastColumn, lastRow),
                                                     UNO_QUERY_THROW)
                        ->getDataArray();
                d.trips += 3;
                for (const Sequence<Any>& row : data) {
                    std::vector<CString> line;
                    for (const Any& value : row) {
                        OUString text;
                        double number = 0;
                        if (value >>= text)
                            line.push_back(FromOU(text).c_str());
                        else if (value >>= number)
                            line.push_back(CString::Sprintf("%.15g", number));
                        else
                            line.push_back(CString());
                    }
                    texts.rows.push_back(std::move(line));
                }
            }
            sheets.push_back(std::move(texts));
        }
    });
}

BOOL CExcelHelper::CloseWorkbook()
{
    if (!m_bOpen)
        return TRUE;
    Impl& d = *m_impl;
    BOOL ok = TRUE;
    try {
        // What was queued is dropped with the workbook; nothing is saved.
        d.pending = Impl::Pending();
        d.pagePending.clear();
        if (d.workbook.is()) {
            const Impl::Clock clock{d.times.close};
            Reference<util::XCloseable>(d.workbook, UNO_QUERY_THROW)->close(true);
            d.trips += 2;
        }
    } catch (const Exception&) {
        ok = Fail("Cannot close the workbook");
    }
    d.ForgetBook();
    m_bOpen = FALSE;
    return ok;
}

BOOL CExcelHelper::Quit()
{
    Impl& d = *m_impl;
    // A program kept running by CloseWorkbook ends here as well.
    if (!m_bOpen && (!d.application.IsRunning() || d.Shared()))
        return TRUE;
    const BOOL ok = CloseWorkbook();
    d.workbooks.clear();
    d.StopOwnOffice();
    return ok;
}
