#include "client/core/reports/DailyScheduleReport.h"

#include "desktop/core/TransactionWork.h"
#include "platform/ExcelWorkbook.h"
#include "data/PlayingAreas.h"
#include "data/QBColors.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "desktop/core/ReportRun.h"
#include "client/core/reports/StandingsBlock.h"

#include <algorithm>
#include <map>

namespace {

using namespace xl;

constexpr int kTitleColumn = 7;
// The row between the titles and the first date row: printed with the
// titles, it names the day of a page that begins within a day.
constexpr int kDayTitleRow = 3;
// The width of each column of the template's sheet, in characters.
constexpr double kDailyColumnCharacters = 10.5;

const char* const kDateForm = "%#m/%#d/%Y";
const char* const kTimeForm = "%#I:%M %p";

// Writes the daily schedule into the sheet, row by row.
class CSheetWriter {
public:
    CSheetWriter(IExcelWorkbook& book, int nColumns) : m_book(book), m_nColumns(nColumns) {}

    // Every line of the sheet is a text (names, dates, times), as it stands.
    void Text(int nColumn, int nRow, const CString& strValue) {
        m_book.SetCellText(strValue, GetCellName(nColumn, nRow));
    }
    // A centred line of the title column. One too long for the page is
    // merged across the sheet's columns and wraps there at its words, its
    // row growing, rather than running off both edges.
    void Line(int nRow, const CString& strValue, int nSize, BOOL bBold) {
        const int lines = WrappedLines(strValue, m_nColumns * TemplateColumns(kDailyColumnCharacters), nSize);
        const CString from = lines > 1 ? First(nRow) : GetCellName(kTitleColumn, nRow);
        const CString to = lines > 1 ? Last(nRow) : from;
        if (lines > 1) m_book.MergeCells(from, to, FALSE);
        m_book.SetCellText(strValue, from);
        m_book.SetAlignment(from, to, kCentre, kBottom);
        m_book.SetFont(from, to, nSize, kAutomatic, bBold, kNoUnderline, "Arial");
        if (lines > 1) {
            m_book.SetWrapText(from, to, TRUE);
            m_book.SetRowHeight(from, WrappedRowHeight(lines, nSize));
        }
    }
    // The row merged into one cell that names a day.
    void DateRow(int nRow, const CString& strDate) {
        const CString from = First(nRow), to = Last(nRow);
        m_book.MergeCells(from, to, FALSE);
        Text(1, nRow, strDate);
        m_book.SetAlignment(from, to, kCentre, kBottom);
        m_book.SetFont(from, to, 16, kAutomatic, TRUE, kNoUnderline, "Arial");
    }

    CString First(int nRow) const { return GetCellName(1, nRow); }
    CString Last(int nRow) const { return GetCellName(m_nColumns, nRow); }

private:
    IExcelWorkbook& m_book;
    int m_nColumns;
};

// The group heading of a game: bracket and round, or league (with its
// sub-league) and division.
CString GroupHeading(const CQBGame& game, const CQBGameDescription& d) {
    if (game.GetPlayoff()) return CString::Sprintf("%s - %s", d.divisionOrBracket, d.leagueOrRound);
    if (d.subLeague.IsEmpty()) return CString::Sprintf("%s - %s", d.leagueOrRound, d.divisionOrBracket);
    return CString::Sprintf("%s :: %s - %s", d.leagueOrRound, d.subLeague, d.divisionOrBracket);
}

} // namespace

std::vector<CDailySchedulePage> CDailyScheduleReport::PlanPages(const std::vector<int>& blockEnds, int nPageRows) {
    std::vector<CDailySchedulePage> pages;
    int start = 1, end = 0;  // the page being filled: its first row and its last block's end
    for (int blockEnd : blockEnds) {
        if (end >= start && blockEnd - start + 1 > nPageRows) {
            pages.push_back({start, end});
            start = end + 1;
        }
        end = blockEnd;
    }
    if (end >= start) pages.push_back({start, end});
    return pages;
}

DailyScheduleOutcome CDailyScheduleReport::Run(CReportRun& run, long lSportID, const CString& strSportName,
                                               const COleDateTime& firstDay, const COleDateTime& lastDay) {
    m_strLastError.Empty();
    m_pages.clear();
    m_columns = CStandingsColumns();
    m_nColumnCount = 0;
    DailyScheduleOutcome outcome = DailyScheduleOutcome::Printed;
    CString error;
    const bool ok = VkRunGuarded(error, [&] {
        CQBGames games(m_pDatabase);
        const int n = games.GetScheduleQBGamesBetweenDates(lSportID, firstDay, lastDay, "", true);
        if (n < 0) {
            error = games.GetLastError();
            return false;
        }
        if (n == 0) {
            outcome = DailyScheduleOutcome::NoGames;
            return true;
        }
        if (!run.Open("QBReports.xls")) {
            outcome = DailyScheduleOutcome::OpenFailed;
            return true;
        }
        GetStandingsColumnHeaders(lSportID, m_columns);
        m_nColumnCount = StandingsSpan(m_columns);

        IExcelWorkbook& book = run.Book();
        book.SelectSheet(kSheet);
        CSheetWriter sheet(book, m_nColumnCount);
        const CString first = firstDay.Format(kDateForm), last = lastDay.Format(kDateForm);
        const bool oneDay = first == last;
        sheet.Line(1, strSportName, 24, TRUE);
        sheet.Line(2, oneDay ? CString::Sprintf("Schedule for %s", first)
                             : CString::Sprintf("Schedule for %s - %s", first, last),
                   16, FALSE);

        CQBTeams teams(games.GetDatabase());
        CQBColors colors(games.GetDatabase());
        CPlayingAreas areas(games.GetDatabase());
        std::map<long, CString> areaNames, colorNames;
        auto cached = [](std::map<long, CString>& cache, long id, auto read) {
            auto it = cache.find(id);
            if (it == cache.end()) it = cache.emplace(id, read(id)).first;
            return it->second;
        };

        CString currentDate = games.GetAt(0)->GetGameTime().Format(kDateForm);
        int row = 4;
        // The date rows, and each block's day.
        std::vector<int> dateRows;
        std::vector<CString> blockDays;
        if (!oneDay) {
            dateRows.push_back(row);
            sheet.DateRow(row++, currentDate);
        }
        std::vector<int> blockEnds;
        for (int i = 0; i < n; ++i) {
            const CQBGame& game = *games.GetAt(i);
            const CQBGameDescription described = games.DescribeQBGame(&game);
            const CString place = cached(areaNames, game.GetPlayingAreaID(),
                                         [&](long id) { return areas.GetPlayingAreaDisplayName(id); });
            const CString date = game.GetGameTime().Format(kDateForm);
            if (date != currentDate) {
                dateRows.push_back(++row);
                sheet.DateRow(row, date);
                ++row;
            }
            sheet.Line(++row, GroupHeading(game, described), 14, TRUE);
            const CString start = game.GetStartTime().Format(kTimeForm);
            sheet.Line(++row,
                       game.GetPlayoff() ? CString::Sprintf("%s: %s - %s", game.GetMatchUp(), start, place)
                                         : CString::Sprintf("%s - %s", start, place),
                       14, FALSE);
            WriteStandingsHeaderRow(book, m_columns, ++row, game.GetPlayoff());
            ++row;
            const int nTeams = teams.GetQBTeamsOfGame(game.GetHomeTeamID(), game.GetAwayTeamID(), "");
            if (nTeams < 0)
                run.AddFailure(CString::Sprintf("The teams of the game at %s on %s could not be read: %s", start,
                                                date, teams.GetLastError()));
            for (int t = 0; t < nTeams; ++t) {
                const CQBTeam& team = *teams.GetAt(t);
                const CString color = cached(colorNames, team.GetQBColorID(),
                                             [&](long id) { return colors.GetColorName(id); });
                const CString seed = team.GetID() == game.GetAwayTeamID() ? game.GetAwaySeed() : game.GetHomeSeed();
                WriteStandingsTeamRow(book, m_columns, row++, team, color, game.GetPlayoff() != FALSE, seed);
            }
            WriteStandingsSeparatorRow(book, m_columns, row);
            blockEnds.push_back(row++);
            blockDays.push_back(date);
            currentDate = date;
        }

        m_pages = PlanPages(blockEnds, kPageRows);
        // Every page after the first starts with the sport and the days; of
        // a run of days, also with the day of its first game when the page
        // does not begin with that day's date row (row 3, printed with the
        // titles, names it for that page alone).
        const bool dayTitle = !oneDay && m_pages.size() > 1;
        if (m_pages.size() > 1) book.SetPrintTitles(sheet.First(1), sheet.First(dayTitle ? 3 : 2));
        if (dayTitle) sheet.DateRow(kDayTitleRow, CString());
        size_t block = 0;
        for (const CDailySchedulePage& page : m_pages) {
            if (dayTitle && page.first > 1) {
                while (block < blockEnds.size() && blockEnds[block] < page.first) ++block;
                const bool ownDateRow = std::any_of(dateRows.begin(), dateRows.end(), [&](int r) {
                    return r >= page.first && block < blockEnds.size() && r < blockEnds[block];
                });
                sheet.Text(1, kDayTitleRow, ownDateRow || block >= blockDays.size() ? CString() : blockDays[block]);
            }
            book.SetPrintArea(sheet.First(page.first), sheet.Last(page.last), TRUE, 1, 1);
            run.Print(1, 1);
        }
        if (dayTitle) sheet.Text(1, kDayTitleRow, CString());
        run.SaveScratch("SaveTest.xls");
        return true;
    });
    run.Quit();
    if (!ok) {
        m_strLastError = "The games of the daily schedule could not be read: " + error;
        return DailyScheduleOutcome::ReadFailed;
    }
    return outcome;
}
