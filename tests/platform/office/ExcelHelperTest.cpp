// CExcelHelper against the real office suite, headless. A separate office
// instance of the test makes the template and reads the saved workbooks
// back.
#include "platform/office/ExcelHelper.h"
#include "platform/Notice.h"
#include "platform/office/OfficeInstance.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VK_ASAN)
// The UNO runtime creates its type descriptions and its process-wide
// objects once and keeps them until exit, on purpose: those are no leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:cppu_detail_getUnoType\n"
           "leak:libuno_cppu.so\n"
           "leak:libuno_cppuhelpergcc3.so\n"
           "leak:libuno_sal.so\n"
           "leak:libgcc3_uno.so\n"
           "leak:libbinaryurplo.so\n";
}
#endif

namespace fs = std::filesystem;
using namespace css;
using namespace css::uno;
using vk::office::FromOU;
using vk::office::OfficeInstance;
using vk::office::PathToUrl;
using vk::office::ToOU;
using vk::office::Props;
using ::rtl::OUString;

namespace {

// Office processes started by this test process and still alive.
int OfficeChildren()
{
    int count = 0;
    DIR* dir = opendir("/proc");
    if (!dir)
        return 0;
    while (dirent* e = readdir(dir)) {
        if (!std::isdigit(static_cast<unsigned char>(e->d_name[0])))
            continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        auto close = line.rfind(')');
        if (close == std::string::npos || line.find("soffice") == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid() && state != 'Z')
            ++count;
    }
    closedir(dir);
    return count;
}

int CountProfiles()
{
    int n = 0;
    std::error_code ec;
    std::string prefix = "vkoffice_" + std::to_string(getpid()) + "_";
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            ++n;
    return n;
}

template <class T>
T Get(const Reference<XInterface>& obj, const char* name)
{
    Reference<beans::XPropertySet> props(obj, UNO_QUERY_THROW);
    return props->getPropertyValue(ToOU(name)).get<T>();
}

class OfficeTest : public ::testing::Test {
protected:
    // One office for the whole suite to make templates and read results.
    static OfficeInstance* s_reader;

    static void SetUpTestSuite()
    {
        s_reader = new OfficeInstance;
        std::string error;
        if (!s_reader->Start(error))
            FAIL() << "cannot start the office suite: " << error;
    }
    static void TearDownTestSuite()
    {
        delete s_reader;
        s_reader = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_reader && s_reader->IsRunning());
        // Named like the helper's profiles, so that a crashed run's folder is
        // removed by the next run.
        m_dir = fs::temp_directory_path() / ("vkoffice_" + std::to_string(getpid()) + "_test_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_template = (m_dir / "Template.xls").string();
        MakeTemplate(m_template);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // A workbook with two sheets; sheet 2 holds "keep" in A1.
    static void MakeTemplate(const std::string& path, const char* filter = "MS Excel 97")
    {
        Reference<frame::XComponentLoader> loader(s_reader->Desktop(), UNO_QUERY_THROW);
        Reference<lang::XComponent> doc =
            loader->loadComponentFromURL(ToOU("private:factory/scalc"), ToOU("_blank"), 0, Props({{"Hidden", Any(true)}}));
        Reference<sheet::XSpreadsheetDocument> book(doc, UNO_QUERY_THROW);
        Reference<sheet::XSpreadsheets> sheets = book->getSheets();
        Reference<container::XIndexAccess> index(sheets, UNO_QUERY_THROW);
        if (index->getCount() < 2)
            sheets->insertNewByName(ToOU("Second"), 1);
        Reference<sheet::XSpreadsheet> second(index->getByIndex(1), UNO_QUERY_THROW);
        second->getCellByPosition(0, 0)->setFormula(ToOU("keep"));
        Reference<frame::XStorable>(doc, UNO_QUERY_THROW)
            ->storeToURL(PathToUrl(path), Props({{"FilterName", Any(ToOU(filter))}}));
        Reference<util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
    }

    // Opens a saved workbook in the reader; closed at the end of the test.
    Reference<sheet::XSpreadsheetDocument> Load(const std::string& path)
    {
        Reference<frame::XComponentLoader> loader(s_reader->Desktop(), UNO_QUERY_THROW);
        Reference<lang::XComponent> doc =
            loader->loadComponentFromURL(PathToUrl(path), ToOU("_blank"), 0, Props({{"Hidden", Any(true)}}));
        m_loaded.push_back(doc);
        return Reference<sheet::XSpreadsheetDocument>(doc, UNO_QUERY_THROW);
    }
    static Reference<sheet::XSpreadsheet> Sheet(const Reference<sheet::XSpreadsheetDocument>& book, int index)
    {
        Reference<container::XIndexAccess> sheets(book->getSheets(), UNO_QUERY_THROW);
        return Reference<sheet::XSpreadsheet>(sheets->getByIndex(index), UNO_QUERY_THROW);
    }
    static Reference<beans::XPropertySet> PageStyle(const Reference<sheet::XSpreadsheetDocument>& book,
                                                     const Reference<sheet::XSpreadsheet>& sheet)
    {
        OUString name = Get<OUString>(sheet, "PageStyle");
        Reference<style::XStyleFamiliesSupplier> families(book, UNO_QUERY_THROW);
        Reference<container::XNameAccess> styles(families->getStyleFamilies()->getByName(ToOU("PageStyles")),
                                                 UNO_QUERY_THROW);
        return Reference<beans::XPropertySet>(styles->getByName(name), UNO_QUERY_THROW);
    }

    ~OfficeTest() override
    {
        for (auto& doc : m_loaded) {
            try {
                Reference<util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
            } catch (...) {
            }
        }
    }

    fs::path m_dir;
    std::string m_template;
    std::vector<Reference<lang::XComponent>> m_loaded;
};

OfficeInstance* OfficeTest::s_reader = nullptr;

TEST_F(OfficeTest, FillFormatSaveAndReadBack)
{
    std::string saved = (m_dir / "SaveTest.xls").string();
    CRecordingNoticeSink notices;
    CScopedNoticeSink scopedNotices(notices);
    int before = OfficeChildren();

    auto t0 = std::chrono::steady_clock::now();
    {
        CExcelHelper xl;
        xl.SetPrintToPdf(TRUE);
        ASSERT_TRUE(xl.Open(m_template.c_str())) << xl.GetLastError().str();
        EXPECT_EQ(OfficeChildren(), before + 1);
        // A second opening keeps the first workbook.
        EXPECT_TRUE(xl.Open((m_dir / "missing.xls").string().c_str()));

        EXPECT_TRUE(xl.SetCellValue("Standings", "A1", FALSE));
        EXPECT_TRUE(xl.SetCellValue("12", GetCellName(2, 3), FALSE));
        EXPECT_TRUE(xl.SetCellValue("0.75", "C3", FALSE));
        EXPECT_TRUE(xl.SetCellValue("007", "D3", FALSE));
        EXPECT_TRUE(xl.SetCellValue("=1+1", "E3", FALSE));
        EXPECT_TRUE(xl.SetCellValue("3-2", "F3", FALSE));
        // The apostrophe marks a text and is not shown.
        EXPECT_TRUE(xl.SetCellValue("'0042", "G3", FALSE));
        // A text from the database is written as it stands: no mark, no number.
        EXPECT_TRUE(xl.SetCellText("'Canes", "H3"));
        EXPECT_TRUE(xl.SetCellText("1e5", "I3"));
        EXPECT_TRUE(xl.SetCellValue("\xC3\x89quipe Z\xC3\xBCrich", "A4", TRUE));
        EXPECT_TRUE(xl.MergeCells("A1", "D1", FALSE));
        EXPECT_TRUE(xl.MergeCells("A6", "C7", TRUE));
        EXPECT_TRUE(xl.SetFont("A1", "D1", 14, 3, TRUE, 2, "Arial"));
        EXPECT_TRUE(xl.SetFont("B3", "C3", 8, -4105, FALSE, -4142, "Courier New"));
        EXPECT_TRUE(xl.SetBorder("A3", "F3", -4105, 1, 2));
        EXPECT_TRUE(xl.SetLeftBorder("A3", "A5", 5, 1, -4138));
        EXPECT_TRUE(xl.SetRightBorder("F3", "F5", -4105, 1, 2));
        EXPECT_TRUE(xl.SetFill("A3", "B3", 15, 1, -4105));
        EXPECT_TRUE(xl.SetColumnWidth("B1", 30));
        EXPECT_TRUE(xl.SetRowHeight("A2", 40));
        EXPECT_TRUE(xl.SetAlignment("A1", "D1", -4108, -4107));
        EXPECT_TRUE(xl.SetNumberFormat("C3", "C3", "0.00"));
        EXPECT_TRUE(xl.SetWrapText("A4", "A4", TRUE));
        EXPECT_TRUE(xl.SetShrinkToFit("B3", "B3", TRUE));
        EXPECT_TRUE(xl.SetRangeProperty("A10", "D10", 1));
        EXPECT_TRUE(xl.SetOrientation(2));
        EXPECT_TRUE(xl.SetPrintArea("A1", "F20", TRUE, 1, 1));
        // Without fit only the area changes.
        EXPECT_TRUE(xl.SetPrintArea("A1", "F9", FALSE, 4, 5));
        EXPECT_TRUE(xl.PrintOut(1, 1)) << xl.GetLastError().str();
        EXPECT_TRUE(xl.SelectSheet(2));
        EXPECT_TRUE(xl.SetCellValue("second", "B2", FALSE));
        EXPECT_TRUE(xl.SaveAs(saved.c_str())) << xl.GetLastError().str();
        EXPECT_TRUE(xl.PrintPreview()) << xl.GetLastError().str();
        // A Chinese name in a bold title: the office's own format keeps each
        // script's font apart.
        EXPECT_TRUE(xl.SelectSheet(1));
        EXPECT_TRUE(xl.SetCellText("\xE5\x8C\x97\xE4\xBA\xAC\xE7\x8C\x9B\xE8\x99\x8E", "H1"));
        EXPECT_TRUE(xl.SetFont("H1", "H1", 16, -4105, TRUE, -4142, "Arial"));
        EXPECT_TRUE(xl.SaveAs((m_dir / "Scripts.ods").string().c_str())) << xl.GetLastError().str();
        EXPECT_TRUE(xl.Quit());
        EXPECT_TRUE(xl.GetLastError().IsEmpty()) << xl.GetLastError().str();

        // What the office wrote is for the user alone.
        EXPECT_EQ(fs::status(saved).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        for (int i = 0; i < xl.GetPdfFiles().GetSize(); ++i)
            EXPECT_EQ(fs::status(xl.GetPdfFiles().GetAt(i).str()).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);

        // Printed pages went to PDF files beside the workbook, and each
        // was announced.
        ASSERT_EQ(xl.GetPdfFiles().GetSize(), 2);
        ASSERT_EQ(notices.Count(), 2u);
        EXPECT_EQ(fs::path(xl.GetPdfFiles().GetAt(0).str()).filename(), "Template-printout-1.pdf");
        EXPECT_EQ(fs::path(xl.GetPdfFiles().GetAt(1).str()).filename(), "SaveTest-preview-1.pdf");
        for (int i = 0; i < 2; ++i) {
            const std::string pdf = xl.GetPdfFiles().GetAt(i).str();
            EXPECT_NE(notices.Notices()[i].text.Find(pdf.c_str()), -1) << notices.Notices()[i].text.str();
            std::ifstream in(pdf, std::ios::binary);
            std::string head(5, '\0');
            in.read(head.data(), 5);
            EXPECT_EQ(head, "%PDF-") << pdf;
        }
    }
    auto t1 = std::chrono::steady_clock::now();
    std::printf("open-fill-save-quit round: %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count()));
    EXPECT_EQ(OfficeChildren(), before);

    auto book = Load(saved);
    auto sheet = Sheet(book, 0);
    auto cell = [&](const char* name) { return sheet->getCellRangeByName(ToOU(name))->getCellByPosition(0, 0); };
    auto text = [&](const char* name) {
        return FromOU(Reference<text::XTextRange>(cell(name), UNO_QUERY_THROW)->getString());
    };
    EXPECT_EQ(text("A1"), "Standings");
    EXPECT_EQ(cell("B3")->getType(), table::CellContentType_VALUE);
    EXPECT_DOUBLE_EQ(cell("B3")->getValue(), 12);
    EXPECT_DOUBLE_EQ(cell("C3")->getValue(), 0.75);
    EXPECT_EQ(text("C3"), "0.75");
    // Texts stay as given: no lost leading zeros, no formulas, no dates.
    EXPECT_EQ(cell("D3")->getType(), table::CellContentType_TEXT);
    EXPECT_EQ(text("D3"), "007");
    EXPECT_EQ(cell("E3")->getType(), table::CellContentType_TEXT);
    EXPECT_EQ(text("E3"), "=1+1");
    EXPECT_EQ(text("F3"), "3-2");
    EXPECT_EQ(cell("G3")->getType(), table::CellContentType_TEXT);
    EXPECT_EQ(text("G3"), "0042");
    EXPECT_EQ(text("H3"), "'Canes");
    EXPECT_EQ(cell("I3")->getType(), table::CellContentType_TEXT);
    EXPECT_EQ(text("I3"), "1e5");
    EXPECT_EQ(text("A4"), "\xC3\x89quipe Z\xC3\xBCrich");

    EXPECT_TRUE(Reference<util::XMergeable>(sheet->getCellRangeByName(ToOU("A1:D1")), UNO_QUERY_THROW)->getIsMerged());
    EXPECT_TRUE(Reference<util::XMergeable>(sheet->getCellRangeByName(ToOU("A6:C6")), UNO_QUERY_THROW)->getIsMerged());
    EXPECT_TRUE(Reference<util::XMergeable>(sheet->getCellRangeByName(ToOU("A7:C7")), UNO_QUERY_THROW)->getIsMerged());
    EXPECT_FALSE(Reference<util::XMergeable>(sheet->getCellRangeByName(ToOU("B3:C3")), UNO_QUERY_THROW)->getIsMerged());

    auto a1 = cell("A1");
    EXPECT_FLOAT_EQ(Get<float>(a1, "CharHeight"), 14);
    EXPECT_FLOAT_EQ(Get<float>(a1, "CharWeight"), awt::FontWeight::BOLD);
    EXPECT_EQ(Get<sal_Int32>(a1, "CharColor"), 0xFF0000);
    EXPECT_EQ(Get<sal_Int16>(a1, "CharUnderline"), awt::FontUnderline::SINGLE);
    EXPECT_EQ(FromOU(Get<OUString>(a1, "CharFontName")), "Arial");
    EXPECT_EQ(Get<table::CellHoriJustify>(a1, "HoriJustify"), table::CellHoriJustify_CENTER);
    auto b3 = cell("B3");
    EXPECT_FLOAT_EQ(Get<float>(b3, "CharHeight"), 8);
    EXPECT_FLOAT_EQ(Get<float>(b3, "CharWeight"), awt::FontWeight::NORMAL);
    EXPECT_EQ(FromOU(Get<OUString>(b3, "CharFontName")), "Courier New");
    EXPECT_EQ(Get<sal_Int16>(b3, "CharUnderline"), awt::FontUnderline::NONE);
    EXPECT_EQ(Get<sal_Int32>(b3, "CellBackColor"), 0xC0C0C0);
    EXPECT_TRUE(Get<bool>(b3, "ShrinkToFit"));
    EXPECT_TRUE(Get<bool>(cell("A4"), "IsTextWrapped"));

    // Every script at the size, weight and posture set: Western, Asian
    // (the Chinese name) and complex (Hebrew, Arabic).
    {
        auto scripts = Sheet(Load((m_dir / "Scripts.ods").string()), 0);
        const struct {
            const char* cell;
            float height, weight;
        } fonts[] = {{"H1", 16, awt::FontWeight::BOLD}, {"A1", 14, awt::FontWeight::BOLD}, {"B3", 8, awt::FontWeight::NORMAL}};
        for (const auto& f : fonts)
            for (const std::string script : {"", "Asian", "Complex"}) {
                auto at = scripts->getCellRangeByName(ToOU(f.cell))->getCellByPosition(0, 0);
                EXPECT_FLOAT_EQ(Get<float>(at, ("CharHeight" + script).c_str()), f.height) << f.cell << script;
                EXPECT_FLOAT_EQ(Get<float>(at, ("CharWeight" + script).c_str()), f.weight) << f.cell << script;
                EXPECT_EQ(Get<awt::FontSlant>(at, ("CharPosture" + script).c_str()), awt::FontSlant_NONE)
                    << f.cell << script;
            }
    }

    auto bottom = Get<table::BorderLine2>(cell("C3"), "BottomBorder");
    EXPECT_GT(bottom.LineWidth, 0);
    auto left = Get<table::BorderLine2>(cell("A4"), "LeftBorder");
    EXPECT_GT(left.LineWidth, bottom.LineWidth); // medium against thin
    EXPECT_EQ(left.Color, 0x0000FF);
    EXPECT_GT(Get<table::BorderLine2>(cell("F5"), "RightBorder").LineWidth, 0);
    // Only the edges asked for.
    EXPECT_EQ(Get<table::BorderLine2>(cell("C3"), "TopBorder").LineWidth, 0);
    EXPECT_EQ(Get<table::BorderLine2>(cell("B4"), "LeftBorder").LineWidth, 0);

    Reference<util::XNumberFormatsSupplier> formats(book, UNO_QUERY_THROW);
    auto format = formats->getNumberFormats()->getByKey(Get<sal_Int32>(cell("C3"), "NumberFormat"));
    EXPECT_EQ(FromOU(Get<OUString>(format, "FormatString")), "0.00");

    Reference<table::XColumnRowRange> b1(sheet->getCellRangeByName(ToOU("B1")), UNO_QUERY_THROW);
    Reference<table::XColumnRowRange> c1(sheet->getCellRangeByName(ToOU("C1")), UNO_QUERY_THROW);
    EXPECT_GT(Get<sal_Int32>(b1->getColumns()->getByIndex(0).get<Reference<XInterface>>(), "Width"),
              2 * Get<sal_Int32>(c1->getColumns()->getByIndex(0).get<Reference<XInterface>>(), "Width"));
    Reference<table::XColumnRowRange> a2(sheet->getCellRangeByName(ToOU("A2")), UNO_QUERY_THROW);
    EXPECT_NEAR(Get<sal_Int32>(a2->getRows()->getByIndex(0).get<Reference<XInterface>>(), "Height"), 1411, 20);
    Reference<table::XColumnRowRange> a10(sheet->getCellRangeByName(ToOU("A10")), UNO_QUERY_THROW);
    EXPECT_TRUE(Get<bool>(a10->getRows()->getByIndex(0).get<Reference<XInterface>>(), "IsManualPageBreak"));

    Reference<sheet::XPrintAreas> areas(sheet, UNO_QUERY_THROW);
    auto printAreas = areas->getPrintAreas();
    ASSERT_EQ(printAreas.getLength(), 1);
    EXPECT_EQ(printAreas[0].EndColumn, 5);
    EXPECT_EQ(printAreas[0].EndRow, 8);
    auto style = PageStyle(book, sheet);
    EXPECT_TRUE(style->getPropertyValue(ToOU("IsLandscape")).get<bool>());
    EXPECT_EQ(style->getPropertyValue(ToOU("ScaleToPagesX")).get<sal_Int16>(), 1);
    EXPECT_EQ(style->getPropertyValue(ToOU("ScaleToPagesY")).get<sal_Int16>(), 1);

    auto second = Sheet(book, 1);
    EXPECT_EQ(FromOU(Reference<text::XTextRange>(second->getCellByPosition(0, 0), UNO_QUERY_THROW)->getString()), "keep");
    EXPECT_EQ(FromOU(Reference<text::XTextRange>(second->getCellByPosition(1, 1), UNO_QUERY_THROW)->getString()),
              "second");
}

TEST_F(OfficeTest, FailedCallKeepsItsErrorAndLaterCallsWork)
{
    CExcelHelper xl;
    ASSERT_TRUE(xl.Open(m_template.c_str())) << xl.GetLastError().str();
    EXPECT_TRUE(xl.GetLastError().IsEmpty());

    EXPECT_FALSE(xl.SetFont("A1", "B2", 10, 99, FALSE, -4142, "Arial"));
    CString fontError = xl.GetLastError();
    EXPECT_FALSE(fontError.IsEmpty());
    EXPECT_TRUE(xl.SetCellValue("after", "A1", FALSE));
    EXPECT_EQ(xl.GetLastError(), fontError);

    // Each refusal names what failed; none stops the next call.
    struct Case { const char* what; std::function<BOOL()> call; } cases[] = {
        {"row 0", [&] { return xl.SetPrintArea("A0", "G65", TRUE, 1, 1); }},
        {"no sheet 9", [&] { return xl.SelectSheet(9); }},
        {"bad cell name", [&] { return xl.SetCellValue("x", "A1B", FALSE); }},
        {"bad alignment", [&] { return xl.SetAlignment("A1", "A1", 12345, -4107); }},
        {"bad line style", [&] { return xl.SetBorder("A1", "A1", -4105, 77, 2); }},
        {"bad weight", [&] { return xl.SetRightBorder("A1", "A1", -4105, 1, 3); }},
        {"bad pattern", [&] { return xl.SetFill("A1", "A1", 3, 99, -4105); }},
        {"bad orientation", [&] { return xl.SetOrientation(3); }},
        {"bad number format", [&] { return xl.SetNumberFormat("A1", "A1", "[$-xyz]0"); }},
        {"save below a file", [&] { return xl.SaveAs((m_dir / "Template.xls" / "x.xls").string().c_str()); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_FALSE(xl.GetLastError().IsEmpty()) << c.what;
        EXPECT_NE(xl.GetLastError(), fontError) << c.what;
        EXPECT_EQ(xl.GetLastError().Find(" at ./"), -1) << xl.GetLastError().str();
        fontError = xl.GetLastError();
        EXPECT_TRUE(xl.SetCellValue("still", "C5", FALSE)) << c.what;
    }
    std::string saved = (m_dir / "after.xls").string();
    EXPECT_TRUE(xl.SaveAs(saved.c_str())) << xl.GetLastError().str();
    EXPECT_TRUE(xl.Quit());

    auto sheet = Sheet(Load(saved), 0);
    EXPECT_EQ(FromOU(Reference<text::XTextRange>(sheet->getCellByPosition(0, 0), UNO_QUERY_THROW)->getString()), "after");
    EXPECT_EQ(FromOU(Reference<text::XTextRange>(sheet->getCellByPosition(2, 4), UNO_QUERY_THROW)->getString()), "still");
}

std::string FileStart(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    return head;
}

// A schedule-like block of cells goes to the office as range operations:
// few calls however many cells, and every cell read back as written; the
// repeated merges (made once and copied) land on the rows that asked for
// them only, and a cell of the template inside the block keeps its text.
TEST_F(OfficeTest, ManyCellsGoAsFewCalls)
{
    std::string saved = (m_dir / "Block.xls").string();
    CExcelHelper xl;
    ASSERT_TRUE(xl.Open(m_template.c_str())) << xl.GetLastError().str();
    // Sheet 2 holds "keep" in A1, inside the block below.
    ASSERT_TRUE(xl.SelectSheet(2));
    const long before = xl.GetRoundTrips();
    constexpr int kFirst = 1, kLast = 60;
    auto blank = [](int r) { return r % 5 == 0; };  // a blank row between groups
    for (int r = kFirst; r <= kLast; ++r) {
        if (blank(r))
            continue;
        for (int c = 1; c <= 8; ++c) {
            if (r == 1 && c == 1)
                continue;
            ASSERT_TRUE(xl.SetCellValue(CString::Sprintf("%d", r * 100 + c), GetCellName(c, r), FALSE));
        }
        ASSERT_TRUE(xl.MergeCells(GetCellName(2, r), GetCellName(3, r), FALSE));
        ASSERT_TRUE(xl.MergeCells(GetCellName(5, r), GetCellName(7, r), FALSE));
        ASSERT_TRUE(xl.SetFont(GetCellName(1, r), GetCellName(8, r), 12, -4105, r % 3 == 0, -4142, "Arial"));
        if (r % 2 == 1) {
            ASSERT_TRUE(xl.SetFill(GetCellName(1, r), GetCellName(8, r), 15, 1, -4105));
        }
        ASSERT_TRUE(xl.SetAlignment(GetCellName(1, r), GetCellName(1, r), -4108, -4107));
        ASSERT_TRUE(xl.SetBorder(GetCellName(1, r), GetCellName(8, r), -4105, 1, 2));
    }
    ASSERT_TRUE(xl.SaveAs(saved.c_str())) << xl.GetLastError().str();
    // Some 2,000 cell operations, each of which was a call or more.
    EXPECT_LT(xl.GetRoundTrips() - before, 60);
    ASSERT_TRUE(xl.Quit());

    auto sheet = Sheet(Load(saved), 1);
    auto cell = [&](int c, int r) { return sheet->getCellByPosition(c - 1, r - 1); };
    auto merged = [&](int c1, int c2, int r) {
        return Reference<util::XMergeable>(sheet->getCellRangeByPosition(c1 - 1, r - 1, c2 - 1, r - 1),
                                           UNO_QUERY_THROW)
            ->getIsMerged();
    };
    EXPECT_EQ(FromOU(Reference<text::XTextRange>(cell(1, 1), UNO_QUERY_THROW)->getString()), "keep");
    for (int r = kFirst; r <= kLast; ++r) {
        SCOPED_TRACE(r);
        if (blank(r)) {
            EXPECT_FALSE(merged(2, 3, r));
            EXPECT_FALSE(merged(5, 7, r));
            EXPECT_EQ(cell(4, r)->getType(), table::CellContentType_EMPTY);
            continue;
        }
        EXPECT_TRUE(merged(2, 3, r));
        EXPECT_TRUE(merged(5, 7, r));
        // A merge starts in none of the cells between.
        EXPECT_FALSE(merged(1, 1, r));
        EXPECT_FALSE(merged(4, 4, r));
        EXPECT_FALSE(merged(8, 8, r));
        EXPECT_DOUBLE_EQ(cell(8, r)->getValue(), r * 100 + 8);
        EXPECT_DOUBLE_EQ(cell(4, r)->getValue(), r * 100 + 4);
        EXPECT_FLOAT_EQ(Get<float>(cell(8, r), "CharWeight"),
                        r % 3 == 0 ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL);
        EXPECT_EQ(Get<sal_Int32>(cell(4, r), "CellBackColor"), r % 2 == 1 ? 0xC0C0C0 : -1);
        EXPECT_EQ(Get<table::CellHoriJustify>(cell(1, r), "HoriJustify"), table::CellHoriJustify_CENTER);
        EXPECT_NE(Get<table::CellHoriJustify>(cell(8, r), "HoriJustify"), table::CellHoriJustify_CENTER);
        EXPECT_GT(Get<table::BorderLine2>(cell(6, r), "BottomBorder").LineWidth, 0);
        EXPECT_EQ(Get<table::BorderLine2>(cell(6, r), "TopBorder").LineWidth, 0);
    }
}

// Saves the workbook and ends the office; the calls the save made.
long SaveAndQuit(CExcelHelper& xl, const std::string& path)
{
    const long before = xl.GetRoundTrips();
    EXPECT_TRUE(xl.SaveAs(path.c_str())) << xl.GetLastError().str();
    const long calls = xl.GetRoundTrips() - before;
    EXPECT_TRUE(xl.Quit());
    return calls;
}

// Values of one kind nested in the cells of another kind's value (a font
// inside a centred block, a font inside shrunk cells) may be set by one
// call and the cells around them set anew afterwards: every cell ends with
// its own values, and a cell given no font keeps the template's.
TEST_F(OfficeTest, NestedValuesEndOnTheirOwnCells)
{
    std::string saved = (m_dir / "Nested.xls").string();
    CExcelHelper xl;
    ASSERT_TRUE(xl.Open(m_template.c_str())) << xl.GetLastError().str();
    auto inner = [](int c, int r) { return c >= 2 && c <= 5 && r >= 2 && r <= 5; };
    auto shrunk = [](int c, int r) { return c >= 3 && c <= 4 && r >= 3 && r <= 4; };
    auto size = [&](int c, int r) { return c == 3 && r == 3 ? 14 : inner(c, r) ? 20 : 12; };
    // Centred A1:F6 with 20 points inside and 12 on its edge; shrunk C3:D4
    // with 14 points in C3; G1 left aligned, its font untouched.
    ASSERT_TRUE(xl.SetAlignment("A1", "F6", -4108, -4107));
    ASSERT_TRUE(xl.SetShrinkToFit("C3", "D4", TRUE));
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
            ASSERT_TRUE(xl.SetFont(GetCellName(c, r), GetCellName(c, r), size(c, r), -4105, size(c, r) == 14, -4142,
                                   "Arial"));
    ASSERT_TRUE(xl.SetAlignment("G1", "G1", -4131, -4107));
    const long calls = SaveAndQuit(xl, saved);

    auto sheet = Sheet(Load(saved), 0);
    const float standard = Get<float>(sheet->getCellByPosition(7, 7), "CharHeight");
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 7; ++c) {
            SCOPED_TRACE(GetCellName(c, r).str());
            auto cell = sheet->getCellByPosition(c - 1, r - 1);
            if (c == 7) {
                EXPECT_FLOAT_EQ(Get<float>(cell, "CharHeight"), standard);
                EXPECT_EQ(Get<table::CellHoriJustify>(cell, "HoriJustify"),
                          r == 1 ? table::CellHoriJustify_LEFT : table::CellHoriJustify_STANDARD);
                continue;
            }
            EXPECT_FLOAT_EQ(Get<float>(cell, "CharHeight"), size(c, r));
            EXPECT_FLOAT_EQ(Get<float>(cell, "CharWeight"),
                            size(c, r) == 14 ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL);
            EXPECT_EQ(Get<table::CellHoriJustify>(cell, "HoriJustify"), table::CellHoriJustify_CENTER);
            EXPECT_EQ(Get<bool>(cell, "ShrinkToFit"), shrunk(c, r));
        }
    }
    // Six values of three kinds in fewer calls than the values: each value
    // costs a call and the change of the cells it goes to.
    EXPECT_LT(calls, 18) << calls;
}

// The calls of values on cells within one another's are made so that each
// changes the cells it goes to once: a wrap within a font's cells, a shrink
// within them too but also within a fill that reaches past them (the shrink
// best made between the font and the fill). Every cell ends with its own
// values.
TEST_F(OfficeTest, CellsWithinOthersChangeOncePerCall)
{
    std::string saved = (m_dir / "Within.xls").string();
    CExcelHelper xl;
    ASSERT_TRUE(xl.Open(m_template.c_str())) << xl.GetLastError().str();
    // A font on A1:D4, a wrap on A1, a shrink on C3:D4, a fill on C3:E5.
    auto font = [](int c, int r) { return c <= 4 && r <= 4; };
    auto wrap = [](int c, int r) { return c == 1 && r == 1; };
    auto shrink = [](int c, int r) { return c >= 3 && c <= 4 && r >= 3 && r <= 4; };
    auto fill = [](int c, int r) { return c >= 3 && c <= 5 && r >= 3 && r <= 5; };
    ASSERT_TRUE(xl.SetFont("A1", "D4", 16, -4105, FALSE, -4142, "Arial"));
    ASSERT_TRUE(xl.SetWrapText("A1", "A1", TRUE));
    ASSERT_TRUE(xl.SetShrinkToFit("C3", "D4", TRUE));
    ASSERT_TRUE(xl.SetFill("C3", "E5", 15, 1, -4105));
    const long calls = SaveAndQuit(xl, saved);

    auto sheet = Sheet(Load(saved), 0);
    const float standard = Get<float>(sheet->getCellByPosition(7, 7), "CharHeight");
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) {
            SCOPED_TRACE(GetCellName(c, r).str());
            auto cell = sheet->getCellByPosition(c - 1, r - 1);
            EXPECT_FLOAT_EQ(Get<float>(cell, "CharHeight"), font(c, r) ? 16 : standard);
            EXPECT_EQ(Get<bool>(cell, "IsTextWrapped"), wrap(c, r));
            EXPECT_EQ(Get<bool>(cell, "ShrinkToFit"), shrink(c, r));
            EXPECT_EQ(Get<bool>(cell, "IsCellBackgroundTransparent"), !fill(c, r));
        }
    }
    // Four values in four calls, each with one change of the cells it goes
    // to, beside the making of the cells' holder and the save (14); made
    // from the largest down, one of them would take two.
    EXPECT_LE(calls, 14) << calls;
}

// A workbook or PDF file the office cannot write is told in the user's
// words (what failed, where, why), the office's own text kept as a detail.
TEST_F(OfficeTest, FailedSaveSaysWhatFailedInTheUsersWords)
{
    CExcelHelper xl;
    ASSERT_TRUE(xl.Open(m_template.c_str())) << xl.GetLastError().str();
    ASSERT_TRUE(xl.SetCellValue("x", "A1", FALSE));
    // A folder that cannot be made: its parent is a file.
    std::ofstream(m_dir / "plain").put('x');
    const fs::path missing = m_dir / "plain" / "Reports";
    fs::create_directories(m_dir / "Taken.xls");
    const struct {
        fs::path file;
        std::string text;
    } cases[] = {
        {missing / "SaveTest.xls", "The report could not be saved to " + missing.string() + ": the folder does not exist."},
        {m_dir / "Taken.xls", "The report could not be saved to " + m_dir.string() +
                                  ": a folder of the file's name is in the way."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(xl.SaveAs(c.file.string().c_str()));
        const std::string error = xl.GetLastError().str();
        EXPECT_EQ(error.substr(0, c.text.size()), c.text) << error;
        // The office's text follows as a detail.
        EXPECT_NE(error.find("\nDetails: "), std::string::npos) << error;
        EXPECT_GT(error.size(), c.text.size() + 12) << error;
    }
    // A PDF that cannot be written, for the same reason.
    xl.SetPrintToPdf(TRUE);
    xl.SetPdfOutput((m_dir / "plain" / "Printouts").string().c_str(), "Report");
    EXPECT_FALSE(xl.PrintOut(1, 1));
    EXPECT_EQ(xl.GetLastError().Find(("The pages could not be written to " + (m_dir / "plain" / "Printouts").string() +
                                      ": the folder does not exist.")
                                         .c_str()),
              0)
        << xl.GetLastError().str();
    EXPECT_TRUE(xl.Quit());
}

TEST_F(OfficeTest, FileFormatFollowsTheExtension)
{
    std::string xlsx = (m_dir / "Template.xlsx").string();
    MakeTemplate(xlsx, "Calc MS Excel 2007 XML");
    CExcelHelper xl;
    ASSERT_TRUE(xl.Open(xlsx.c_str())) << xl.GetLastError().str();
    EXPECT_TRUE(xl.SetCellValue("from xlsx", "A1", FALSE));
    EXPECT_TRUE(xl.SaveAs((m_dir / "out.xlsx").string().c_str())) << xl.GetLastError().str();
    EXPECT_TRUE(xl.SaveAs((m_dir / "out.xls").string().c_str())) << xl.GetLastError().str();
    // An extension that names no format keeps the workbook's.
    EXPECT_TRUE(xl.SaveAs((m_dir / "out.dat").string().c_str())) << xl.GetLastError().str();
    EXPECT_TRUE(xl.Quit());

    const std::string zip = "PK\x03\x04", ole = "\xD0\xCF\x11\xE0";
    EXPECT_EQ(FileStart(m_dir / "out.xlsx"), zip);
    EXPECT_EQ(FileStart(m_dir / "out.xls"), ole);
    EXPECT_EQ(FileStart(m_dir / "out.dat"), ole);
    for (const char* name : {"out.xlsx", "out.xls"}) {
        auto sheet = Sheet(Load((m_dir / name).string()), 0);
        EXPECT_EQ(FromOU(Reference<text::XTextRange>(sheet->getCellByPosition(0, 0), UNO_QUERY_THROW)->getString()),
                  "from xlsx")
            << name;
    }
}

TEST_F(OfficeTest, NoOfficeLeftBehind)
{
    const int before = OfficeChildren();
    const int profiles = CountProfiles();
    {
        // Quit on a helper that never opened starts nothing.
        CExcelHelper xl;
        EXPECT_TRUE(xl.Quit());
        EXPECT_EQ(OfficeChildren(), before);
        EXPECT_TRUE(xl.GetLastError().IsEmpty());
        // Calls on it fail with a reason.
        EXPECT_FALSE(xl.SetCellValue("x", "A1", FALSE));
        EXPECT_FALSE(xl.GetLastError().IsEmpty());
        EXPECT_FALSE(xl.SaveAs((m_dir / "x.xls").string().c_str()));
    }
    {
        // A workbook that cannot be opened ends the office at once.
        CExcelHelper xl;
        EXPECT_FALSE(xl.Open((m_dir / "missing.xls").string().c_str()));
        EXPECT_NE(xl.GetLastError().Find("missing.xls"), -1) << xl.GetLastError().str();
        EXPECT_EQ(OfficeChildren(), before);
        EXPECT_TRUE(xl.Quit());
    }
    // Helpers one after another, with and without Quit, then two at once.
    for (int i = 0; i < 2; ++i) {
        CExcelHelper xl;
        ASSERT_TRUE(xl.Open(m_template.c_str())) << xl.GetLastError().str();
        EXPECT_EQ(OfficeChildren(), before + 1);
        if (i == 0) {
            EXPECT_TRUE(xl.Quit());
        }
    }
    EXPECT_EQ(OfficeChildren(), before);
    {
        CExcelHelper a, b;
        ASSERT_TRUE(a.Open(m_template.c_str())) << a.GetLastError().str();
        ASSERT_TRUE(b.Open(m_template.c_str())) << b.GetLastError().str();
        EXPECT_EQ(OfficeChildren(), before + 2);
        EXPECT_TRUE(a.SetCellValue("a", "A1", FALSE));
        EXPECT_TRUE(b.SetCellValue("b", "A1", FALSE));
        EXPECT_TRUE(a.Quit());
        EXPECT_TRUE(b.SetCellValue("b2", "A2", FALSE));
    }
    EXPECT_EQ(OfficeChildren(), before);
    EXPECT_EQ(CountProfiles(), profiles);
}

// A report that fills one workbook per division or page runs one office:
// CloseWorkbook keeps it for the next Open, and Quit ends it.
TEST_F(OfficeTest, OneOfficeForSeveralWorkbooks)
{
    const int before = OfficeChildren();
    CRecordingNoticeSink notices;
    CScopedNoticeSink scopedNotices(notices);
    const fs::path pdfs = m_dir / "Printouts";
    {
        CExcelHelper xl;
        xl.SetPrintToPdf(TRUE);
        xl.SetPdfOutput(pdfs.string().c_str(), "Rankings");
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(xl.Open(m_template.c_str())) << xl.GetLastError().str();
            EXPECT_EQ(OfficeChildren(), before + 1);
            // Each workbook is fresh from the template.
            EXPECT_TRUE(xl.SetCellValue(CString::Sprintf("page %d", i), "A1", FALSE));
            const long before = xl.GetRoundTrips();
            EXPECT_TRUE(xl.PrintOut(1, 1)) << xl.GetLastError().str();
            // A page of the first sheet needs the state of no other sheet
            // (the value, the template's cells and the page style cost some
            // 20 calls; each other sheet read would cost 5 more).
            EXPECT_LT(xl.GetRoundTrips() - before, 22) << i;
            ASSERT_TRUE(xl.SaveAs((m_dir / CString::Sprintf("SaveTest(%d).xls", i).str()).string().c_str()));
            EXPECT_TRUE(xl.CloseWorkbook());
        }
        EXPECT_EQ(OfficeChildren(), before + 1);
        ASSERT_EQ(xl.GetPdfFiles().GetSize(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fs::path(xl.GetPdfFiles().GetAt(i).str()),
                      pdfs / CString::Sprintf("Rankings-%d.pdf", i + 1).str());
        // The caller reports where the files went: no notice per page.
        EXPECT_TRUE(notices.Notices().empty());
        EXPECT_TRUE(xl.Quit());
        EXPECT_EQ(OfficeChildren(), before);
    }
    for (int i = 1; i <= 3; ++i) {
        auto book = Load((m_dir / CString::Sprintf("SaveTest(%d).xls", i).str()).string());
        EXPECT_EQ(FromOU(Sheet(book, 0)->getCellByPosition(0, 0)->getFormula()), CString::Sprintf("page %d", i).str());
    }
}

// A page of sheet 2 is sheet 2's, though sheet 1 is the first page of the
// workbook; every sheet is shown again afterwards.
TEST_F(OfficeTest, PrintedPageIsTheCurrentSheets)
{
    const fs::path pdfs = m_dir / "Printouts";
    CExcelHelper xl;
    xl.SetPrintToPdf(TRUE);
    xl.SetPdfOutput(pdfs.string().c_str(), "Sheet2");
    ASSERT_TRUE(xl.Open(m_template.c_str())) << xl.GetLastError().str();
    EXPECT_TRUE(xl.SetCellValue("first sheet", "A1", FALSE));
    EXPECT_TRUE(xl.SetPrintArea("A1", "C10", TRUE, 1, 1));
    EXPECT_TRUE(xl.SelectSheet(2));
    EXPECT_TRUE(xl.SetCellValue("second sheet", "A2", FALSE));
    EXPECT_TRUE(xl.SetPrintArea("A1", "C10", TRUE, 1, 1));
    ASSERT_TRUE(xl.PrintOut(1, 1)) << xl.GetLastError().str();
    const std::string saved = (m_dir / "SaveTest.xls").string();
    ASSERT_TRUE(xl.SaveAs(saved.c_str()));
    EXPECT_TRUE(xl.Quit());
    ASSERT_EQ(xl.GetPdfFiles().GetSize(), 1);
    std::string text;
    if (FILE* p = popen(("pdftotext '" + std::string(xl.GetPdfFiles().GetAt(0).str()) + "' -").c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        pclose(p);
    }
    EXPECT_NE(text.find("second sheet"), std::string::npos) << text;
    EXPECT_EQ(text.find("first sheet"), std::string::npos) << text;
    // Every sheet shown again, with its print area.
    auto book = Load(saved);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Get<bool>(Sheet(book, i), "IsVisible")) << i;
        EXPECT_EQ(Reference<sheet::XPrintAreas>(Sheet(book, i), UNO_QUERY_THROW)->getPrintAreas().getLength(), 1) << i;
    }
}

TEST(OfficeMissing, OpenSaysItCannotFindTheApp)
{
    const char* old = std::getenv("VK_OFFICE_PROGRAM_DIR");
    std::string saved = old ? old : "";
    setenv("VK_OFFICE_PROGRAM_DIR", "/nonexistent/office/program", 1);
    CExcelHelper xl;
    EXPECT_FALSE(xl.Open("/nonexistent/Template.xls"));
    EXPECT_EQ(xl.GetLastError(), "Can't find execl app");
    if (old)
        setenv("VK_OFFICE_PROGRAM_DIR", saved.c_str(), 1);
    else
        unsetenv("VK_OFFICE_PROGRAM_DIR");
    EXPECT_TRUE(xl.Quit());
}

} // namespace
