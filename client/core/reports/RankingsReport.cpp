#include "client/core/reports/RankingsReport.h"

#include "desktop/core/TransactionWork.h"
#include "platform/ExcelWorkbook.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"
#include "desktop/core/ReportRun.h"

#include <algorithm>

namespace {

using namespace xl;

constexpr double kNarrowWidth = 3.29, kNameWidth = 23, kRatingWidth = 5.29;

} // namespace

bool CRankingsReport::LoadLeagueChoices(long lSportID, std::vector<CIdEntry>& entries, CString& strError) {
    const bool ok = VkLoadIdEntries<CQBLeagues>(
        entries, strError, [&](CQBLeagues& t) { return t.GetTopQBLeaguesByQBSportID(lSportID, "id, league_name", ""); },
        [](const CQBLeague& row) { return CIdEntry{row.GetLeagueName(), row.GetID()}; });
    entries.insert(entries.begin(), {CIdEntry::kAll, 0});
    return ok;
}

bool CRankingsReport::Run(CReportRun& run, long lSportID, const CString& strSportName, long lLeagueID,
                          const COleDateTime& asOf) {
    m_pages.clear();
    if (!run.Open("QBReports.xls")) return false;
    IExcelWorkbook& book = run.Book();
    book.SelectSheet(kSheet);

    book.SetColumnWidth("A1", kNarrowWidth);
    book.SetAlignment("E1", "E1", kCentre, kBottom);
    book.SetFont("E1", "E1", 10, kAutomatic, TRUE, kSingleUnderline, "Arial");
    book.SetCellText(CString::Sprintf("Team Rankings for %s as of %s", strSportName, asOf.Format("%#m/%#d/%Y")), "E1");

    int column = 2;       // the next league's name column
    int blockLimit = 9;   // the last column of the current block
    int blocks = 1;
    int nextRow = kFirstTeamRow;  // the row after the longest team list
    // Of each block: the row after its longest team list.
    std::vector<int> blockNext{kFirstTeamRow};
    CString error;
    const bool read = VkRunGuarded(error, [&] {
        CQBLeagues leagues(m_pDatabase);
        const int n = lLeagueID > 0 ? leagues.GetQBLeagueByID(lLeagueID, "id, league_name", "")
                                    : leagues.GetTopQBLeaguesByQBSportID(lSportID, "id, league_name", "");
        if (n < 0) {
            error = "The leagues could not be read: " + leagues.GetLastError();
            return false;
        }
        CQBTeams teams(leagues.GetDatabase());
        for (int l = 0; l < n; ++l) {
            const CQBLeague& league = *leagues.GetAt(l);
            const int nTeams = teams.GetQBTeamsByRating(league.GetID());
            if (nTeams < 0) {
                run.AddFailure(CString::Sprintf("The teams of %s could not be read: %s", league.GetLeagueName(),
                                                teams.GetLastError()));
                continue;
            }
            if (nTeams == 0) continue;
            // A block is full: the next one starts with its narrow column
            // of rank numbers.
            if (column > blockLimit) {
                book.SetColumnWidth(GetCellName(column, 1), kNarrowWidth);
                ++column;
                blockLimit += kBlockColumns;
                ++blocks;
                blockNext.push_back(kFirstTeamRow);
            }
            book.SetColumnWidth(GetCellName(column, 1), kNameWidth);
            book.SetColumnWidth(GetCellName(column + 1, 1), kRatingWidth);
            const CString heading = GetCellName(column, 2);
            book.SetAlignment(heading, heading, kLeft, kBottom);
            book.SetFont(heading, heading, 10, kAutomatic, TRUE, kNoUnderline, "Arial");
            book.SetBorder(heading, GetCellName(column + 1, 2), kAutomatic, kContinuous, kThin);
            // A name too long for its column wraps at a word, its row
            // growing, rather than shrinking past reading.
            book.SetWrapText(heading, heading, TRUE);
            book.SetCellText(league.GetLeagueName(), heading);
            for (int t = 0; t < nTeams; ++t) {
                const CQBTeam& team = *teams.GetAt(t);
                const CString name = GetCellName(column, kFirstTeamRow + t);
                const CString rating = GetCellName(column + 1, kFirstTeamRow + t);
                book.SetCellText(team.GetTeamName(), name);
                book.SetWrapText(name, name, TRUE);
                if (team.GetGames() > 0) {
                    book.SetCellValue(CString::Sprintf("%0.2f", team.GetRatingAverage()), rating, FALSE);
                } else {
                    // A dash, kept as text.
                    book.SetAlignment(rating, rating, kCentre, kBottom);
                    book.SetCellValue("-", rating, FALSE);
                }
                book.SetNumberFormat(rating, rating, "0.00");
            }
            nextRow = std::max(nextRow, kFirstTeamRow + nTeams);
            blockNext.back() = std::max(blockNext.back(), kFirstTeamRow + nTeams);
            column += 2;
        }
        return true;
    });
    if (!read) run.AddFailure(error);

    // Rank numbers beside each block, down to its own longest list.
    for (int b = 0; b < blocks; ++b)
        for (int row = kFirstTeamRow; row < blockNext[b]; ++row)
            book.SetCellValue(CString::Sprintf("%d.", row - kFirstTeamRow + 1), GetCellName(1 + b * kBlockColumns, row),
                              FALSE);

    book.SetOrientation(kLandscape);
    // Page rows down to the last row written (the title's when no team
    // was listed), blocks up to the last one opened.
    const int lastRow = std::max(1, nextRow - 1);
    const int pageRows = (lastRow - 1) / kPageRows + 1;
    // Pages below the first repeat the title and the league headings.
    if (pageRows > 1) book.SetPrintTitles("A1", GetCellName(1, kFirstTeamRow - 1));
    for (int p = 0; p < pageRows; ++p) {
        const int top = 1 + p * kPageRows;
        for (int b = 0; b < blocks; ++b) {
            // A block whose leagues ended above the page has nothing on it.
            if (p > 0 && blockNext[b] <= top) continue;
            const int left = 1 + b * kBlockColumns;
            CRankingsPage page{GetCellName(left, top), GetCellName(left + kBlockColumns - 1, top + kPageRows - 1)};
            book.SetPrintArea(page.from, page.to, TRUE, 1, 1);
            run.Print(1, 1);
            m_pages.push_back(page);
        }
    }
    run.SaveScratch("SaveTest.xls");
    run.Quit();
    return true;
}
