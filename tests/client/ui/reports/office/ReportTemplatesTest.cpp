// The report templates the build makes, in the real office suite: a report
// run opens QBReports.xls three times in one spreadsheet program, each time
// fresh from the template, saves its scratch workbook in the user's folder
// and prints a page as PDF there; the workbooks read back hold their sheets
// in order with the fixed texts the reports and the sample campus's
// spreadsheet controls rely on.
#include <QtTest/QTest>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/ExcelWorkbook.h"
#include "data/QBExcelControls.h"
#include "data/QBSports.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/client/ui/reports/office/ReportFixture.h"

namespace {

using vktest::WorkbookSheet;

std::vector<std::string> Names(const std::vector<WorkbookSheet>& sheets) {
    std::vector<std::string> names;
    for (const WorkbookSheet& sheet : sheets) names.push_back(sheet.name);
    return names;
}

QString Text(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) list << QString::fromStdString(name);
    return list.join(", ");
}

// A cell moved by whole columns and rows ("A2" moved 10, 0 is "K2").
std::string Moved(const CString& cell, int columns, int rows) {
    return GetCellName(GetCellColumnNumber(cell) + columns, GetCellRow(cell) + rows).str();
}
using vktest::Q;

std::string Left(const CString& cell) { return Moved(cell, -1, 0); }
std::string Above(const CString& cell) { return Moved(cell, 0, -1); }

struct FixedText {
    const char* cell;
    const char* text;
};

}  // namespace

class CReportTemplatesTest : public QObject, protected vktest::ReportFixture {
    Q_OBJECT

    std::string Built(const char* name) const { return (m_folder->Path() / name).string(); }

private slots:
    void initTestCase() { StartReports(); }
    void init() { FillReports(); }
    void cleanup() { CheckLeftovers(); }
    void cleanupTestCase() { StopReports(); }

    // Three Opens of one run: one spreadsheet program, each workbook fresh
    // from the template (what the previous one was given is gone), the
    // scratch copy in the user's folder; then the saved workbook read back.
    void runOpensFreshWorkbooksInOneOffice() {
        {
            CReportRun run("Templates");
            const char* const marks[] = {"B20", "B21", "B22"};
            for (const char* mark : marks) {
                QVERIFY2(run.Open("QBReports.xls"), run.GetLastError().GetString());
                QCOMPARE(vktest::OfficeChildren(), 1);
                QVERIFY(run.Book().SelectSheet(1));
                QVERIFY(run.Book().SetCellValue(CString("written into ") + mark, mark, FALSE));
            }
            QVERIFY(run.SaveScratch("SaveTest.xls"));
            QVERIFY(run.Print(1, 1));
            QVERIFY2(run.Failures().GetSize() == 0, run.Outcome("").GetString());
            QVERIFY(run.Quit());
        }
        QVERIFY(std::filesystem::exists(Scratch()));
        // The sheet's page as printed, kept beside the screenshots to look at.
        const std::vector<std::string> printouts = Printouts();
        QCOMPARE(printouts.size(), size_t(1));
        const std::string kept = vktest::ScreenshotFolder().toStdString() + "/templates-divisions.pdf";
        std::filesystem::copy_file(printouts.front(), kept, std::filesystem::copy_options::overwrite_existing);

        const std::vector<WorkbookSheet> sheets = vktest::ReadWorkbookSheets(Scratch());
        const std::vector<std::string> expected = {"Divisions",       "Captain List", "Daily Schedule", "Spare",
                                                   "Game of the Day", "Lists"};
        QCOMPARE(Text(Names(sheets)), Text(expected));
        const WorkbookSheet& divisions = sheets[0];
        QCOMPARE(Q(divisions.Cell("B20")), QString());
        QCOMPARE(Q(divisions.Cell("B21")), QString());
        QCOMPARE(Q(divisions.Cell("B22")), QString("written into B22"));
        // The labels beside the values the division report writes into H1:H3.
        for (const FixedText& f : {FixedText{"G1", "Division:"}, {"G2", "Day of Play:"}, {"G3", "League:"}})
            QCOMPARE(Q(divisions.Cell(f.cell)), QString(f.text));
        const WorkbookSheet& captains = sheets[1];
        const FixedText headings[] = {{"A1", "Captain List"}, {"A4", "Sport"},    {"B4", "League"},
                                      {"C4", "Sub-League"},   {"D4", "Division"}, {"E4", "Team"},
                                      {"F4", "Captain"},      {"G4", "Phone"},    {"H4", "E-mail"}};
        for (const FixedText& f : headings) QCOMPARE(Q(captains.Cell(f.cell)), QString(f.text));
    }

    // Every built template has its sheets, and the spreadsheet controls
    // every sport of the sample campus prints with name a workbook that is
    // there, a sheet it has, and cells where the sheet expects them: each
    // beside its label, the roster columns under their headings, the score
    // cards' cells repeated at the control's column and row factors.
    void templatesHoldTheCellsTheControlsName() {
        const std::vector<WorkbookSheet> brackets = vktest::ReadWorkbookSheets(Built("QBBrackets.xls"));
        const std::vector<std::string> bracketSheets = {"16 Teams", "Losers 16", "8 Teams",     "Losers 8",
                                                        "4 Teams",  "2 Teams",   "Championship"};
        QCOMPARE(Text(Names(brackets)), Text(bracketSheets));

        CQBSports sports(&m_db);
        QVERIFY(sports.Select("", "", "") > 0);
        std::set<long> gameSheets, scoreCards;
        for (int i = 0; i < sports.GetSize(); ++i) {
            gameSheets.insert(sports.GetAt(i)->GetGamesheetControlID());
            scoreCards.insert(sports.GetAt(i)->GetScorecardControlID());
        }
        QCOMPARE(gameSheets.size(), size_t(1));
        QCOMPARE(scoreCards.size(), size_t(1));

        CQBExcelControls controls(&m_db);
        QCOMPARE(controls.GetQBExcelControlByID(*gameSheets.begin(), "", ""), 1);
        const CQBExcelControl sheetControl = *controls.GetAt(0);
        QCOMPARE(sheetControl.GetControlType(), 0);
        const std::string sheetFile = "GameSheets/" + sheetControl.GetFileName().str();
        QVERIFY2(std::filesystem::exists(Built(sheetFile.c_str())), sheetFile.c_str());
        const std::vector<WorkbookSheet> gameSheet = vktest::ReadWorkbookSheets(Built(sheetFile.c_str()));
        QVERIFY(sheetControl.GetWorksheetNumber() >= 1 &&
                sheetControl.GetWorksheetNumber() <= static_cast<int>(gameSheet.size()));
        const WorkbookSheet& sheet = gameSheet[sheetControl.GetWorksheetNumber() - 1];
        const struct {
            CString cell;
            const char* label;
        } labelled[] = {{sheetControl.GetSportCell(), "Sport:"},         {sheetControl.GetLeagueCell(), "League:"},
                        {sheetControl.GetDivisionCell(), "Division:"},   {sheetControl.GetDateCell(), "Date:"},
                        {sheetControl.GetTimeCell(), "Time:"},           {sheetControl.GetFieldCell(), "Field:"},
                        {sheetControl.GetHomeTeamCell(), "Home:"},       {sheetControl.GetAwayTeamCell(), "Away:"},
                        {sheetControl.GetHomeColorCell(), "Color:"},     {sheetControl.GetAwayColorCell(), "Color:"}};
        for (const auto& l : labelled) QCOMPARE(Q(sheet.Cell(Left(l.cell))), QString(l.label));
        const struct {
            CString cell;
            const char* heading;
        } columns[] = {{sheetControl.GetHomeIDCell(), "Member ID"},
                       {sheetControl.GetHomeRosterCell(), "Player"},
                       {sheetControl.GetAwayIDCell(), "Member ID"},
                       {sheetControl.GetAwayRosterCell(), "Player"}};
        for (const auto& c : columns) QCOMPARE(Q(sheet.Cell(Above(c.cell))), QString(c.heading));
        QVERIFY(sheetControl.GetLineSpace() >= 1);
        QVERIFY(sheetControl.GetRosterSpots() >= 1);
        // The lines the rosters fill (one name line more than ids) end
        // above the hand-written result.
        const int lastName = GetCellRow(sheetControl.GetHomeRosterCell()) +
                             sheetControl.GetLineSpace() * sheetControl.GetRosterSpots();
        QVERIFY2(sheet.FindRow("Final Score:") > lastName, sheet.Dump().c_str());

        QCOMPARE(controls.GetQBExcelControlByID(*scoreCards.begin(), "", ""), 1);
        const CQBExcelControl cardControl = *controls.GetAt(0);
        QCOMPARE(cardControl.GetControlType(), 1);
        const std::string cardFile = "ScoreCards/" + cardControl.GetFileName().str();
        const std::vector<WorkbookSheet> scoreCard = vktest::ReadWorkbookSheets(Built(cardFile.c_str()));
        QVERIFY(cardControl.GetWorksheetNumber() >= 1 &&
                cardControl.GetWorksheetNumber() <= static_cast<int>(scoreCard.size()));
        const WorkbookSheet& cards = scoreCard[cardControl.GetWorksheetNumber() - 1];
        const int across = cardControl.GetColumnFactor(), down = cardControl.GetRowFactor();
        QVERIFY(across > 0 && down > 0);
        for (const auto& [columnOffset, rowOffset] : {std::pair{0, 0}, {across, 0}, {0, down}, {across, down}}) {
            const QByteArray where = QByteArray::number(columnOffset) + ", " + QByteArray::number(rowOffset);
            const CString header = Moved(cardControl.GetHeaderCell(), columnOffset, rowOffset).c_str();
            const CString home = Moved(cardControl.GetHomeTeamCell(), columnOffset, rowOffset).c_str();
            const CString away = Moved(cardControl.GetAwayTeamCell(), columnOffset, rowOffset).c_str();
            QVERIFY2(cards.Cell(Above(header)) == "Score Card", where.constData());
            QVERIFY2(cards.Cell(Above(home)) == "Team", where.constData());
            QVERIFY2(cards.Cell(Above(away)).empty() && GetCellRow(away) == GetCellRow(home) + 1, where.constData());
        }
    }
};

VK_QTEST_REGISTER(CReportTemplatesTest);

#include "ReportTemplatesTest.moc"
