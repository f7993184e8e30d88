#include "client/core/reports/LeadersReport.h"

#include <algorithm>
#include <map>
#include <memory>
#include <cstring>
#include <set>

#include "desktop/core/TransactionWork.h"
#include "data/Participants.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "platform/ExcelWorkbook.h"
#include "desktop/core/ReportRun.h"
#include "data/StatisticFormulas.h"
#include "client/core/reports/StandingsBlock.h"

#include <tuple>
#include <utility>
#include <vector>

namespace {

// The sheet of the leaders in "QBReports.xls".
constexpr int kSheet = 6;
// The height of the sheet's rows, in points.
constexpr double kRowHeight = 12.75;
// The rows of a page: its heading and four blocks of one-line rows (a
// blank row, the title, the headings and ten rows each).
constexpr double kPageHeight = (2 + CLeadersReport::kBlocksPerPage * (3 + CLeadersReport::kLeaders)) * kRowHeight;
// The columns, in characters, and in template columns for fitting names.
constexpr double kWidthA = 25, kWidthB = 40, kWidthC = 8, kWidthD = 14;
const double kColumnsA = TemplateColumns(kWidthA);
const double kColumnsB = TemplateColumns(kWidthB);
const double kColumnsD = TemplateColumns(kWidthD);
const double kAllColumns = TemplateColumns(kWidthA) + TemplateColumns(kWidthB) + TemplateColumns(kWidthC) +
                           TemplateColumns(kWidthD);
// The size of the sheet's texts, and the least a name shrinks to before it
// wraps.
constexpr int kLeaderSize = 10;
constexpr int kLeastLeaderSize = 8;

CString A(int nRow) { return GetCellName(1, nRow); }
CString B(int nRow) { return GetCellName(2, nRow); }
CString C(int nRow) { return GetCellName(3, nRow); }
CString D(int nRow) { return GetCellName(4, nRow); }

CString TrimmedText(const CString& strText) {
    CString text = strText;
    text.Trim();
    return text;
}

}  // namespace

// What a run reads once: the sums of the sport's statistics table (when it
// has one) and the names shown, on one connection.
struct CLeadersReport::Impl {
    CQBSports sports;
    bool hasTable = false;
    CSportStatisticsSums sums;
    std::map<long, CString> people;  // participant id -> full name ("" when none)
    std::map<long, CString> teams;   // team id -> name

    CString PersonName(long lID) {
        auto it = people.find(lID);
        if (it != people.end()) return it->second;
        CParticipants participants(sports.GetDatabase());
        CString name = participants.GetParticipantByID(lID, "", "") > 0 ? participants.GetAt(0)->GetFullName()
                                                                          : CString(kMemberNotFound);
        people[lID] = name;
        return name;
    }
    CString TeamName(long lID) {
        auto it = teams.find(lID);
        if (it != teams.end()) return it->second;
        CQBTeams table(sports.GetDatabase());
        return teams[lID] = table.GetTeamNameByID(lID);
    }
};

// ------------------------------------------------------------ the choices

bool CLeadersReport::LoadStatistics(long lSportID, std::vector<CQBStatistic>& statistics, CString& strError) {
    statistics.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CQBStatistics table;
        const int n = table.GetQBStatisticsByQBSportID(lSportID, "", "", "");
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) statistics.push_back(*table.GetAt(i));
        return true;
    });
    if (!ok) statistics.clear();
    return ok;
}

bool CLeadersReport::ChoiceColumn(const char* pszColumn) {
    return std::strcmp(pszColumn, "print") == 0 || std::strcmp(pszColumn, "other") == 0 ||
           std::strcmp(pszColumn, "sort") == 0;
}

bool CLeadersReport::StoreChoices(const std::vector<CLeadersChoice>& choices, CString& strError,
                                  std::vector<CQBStatistic>* pShown) {
    // Choices that are all as the list showed them write nothing, mark
    // nothing and take no lock: the statistics are only read, to tell
    // another user's change of them.
    const auto shownRow = [&](const CLeadersChoice& choice) -> const CQBStatistic* {
        if (pShown)
            for (const CQBStatistic& shown : *pShown)
                if (shown.GetID() == choice.statisticID) return &shown;
        return nullptr;
    };
    const auto asShown = [&](const CLeadersChoice& choice) {
        const CQBStatistic* shown = shownRow(choice);
        return shown && shown->GetPrint() == choice.print && shown->GetOther() == choice.other &&
               shown->GetSort() == choice.sort;
    };
    if (std::all_of(choices.begin(), choices.end(), asShown)) {
        strError.Empty();
        return VkRunOnConnection(strError, [&](CDatabase& db) {
            CQBStatistics table(&db);
            for (const CLeadersChoice& choice : choices)
                if (!table.StoredRowUnchangedUnlocked(choice.statisticID, *shownRow(choice), &ChoiceColumn) &&
                    !table.IsLastErrorRowGone()) {
                    strError = table.GetLastError();
                    return false;
                }
            strError.Empty();
            return true;
        });
    }
    CString failures;
    std::vector<CQBStatistic> written;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        failures.Empty();
        written.clear();
        CQBStatistics table(&db);
        std::set<long> sports;
        for (const CLeadersChoice& choice : choices) {
            const int n = table.GetQBStatisticByID(choice.statisticID, "", "");
            if (n == 0) continue;
            if (n < 0) {
                failures += table.GetLastError() + "\r\n";
                continue;
            }
            // The three choices are written alone, over the values the list
            // showed (or, without a list, those just read).
            const CQBStatistic read = *table.GetAt(0);
            const CQBStatistic* pLoaded = shownRow(choice);
            if (!pLoaded) pLoaded = &read;
            CQBStatistic statistic = read;
            statistic.SetPrint(choice.print);
            statistic.SetOther(choice.other);
            statistic.SetSort(choice.sort);
            if (table.UpdateUnchanged(&statistic, *pLoaded, &ChoiceColumn)) {
                sports.insert(statistic.GetQBSportID());
                written.push_back(statistic);
            } else if (table.GetLastError() == CQBStatistics::kChangedByAnotherUserText) {
                strError = table.GetLastError();
                failures.Empty();
                return false;
            } else {
                failures += CString::Sprintf("%s could not be stored: %s", statistic.GetStatName(),
                                             TrimmedText(table.GetLastError())) + "\r\n";
            }
        }
        // The sport's leaders pages list the statistics chosen.
        CQBSports marks(&db);
        if (marks.MarkQBSportsChanged(sports)) return true;
        strError = marks.GetLastError();
        return false;
    });
    if (!ok) return false;
    if (pShown)
        for (const CQBStatistic& row : written)
            for (CQBStatistic& shown : *pShown)
                if (shown.GetID() == row.GetID()) {
                    shown.SetPrint(row.GetPrint());
                    shown.SetOther(row.GetOther());
                    shown.SetSort(row.GetSort());
                }
    strError = TrimmedText(failures);
    return strError.IsEmpty();
}

// ------------------------------------------------------------ the leaders

CLeadersReport::CLeadersReport(long lSportID, const CString& strSportName)
    : m_lSportID(lSportID), m_strSportName(strSportName), m_today(COleDateTime::GetCurrentTime()) {}

bool CLeadersReport::Load(CString& strError) {
    m_bLoaded = false;
    m_impl.reset();
    m_statistics.clear();
    return VkRunGuarded(strError, [&] {
        auto impl = std::make_shared<Impl>();
        const int nSports = impl->sports.GetQBSportByID(m_lSportID, "", "");
        if (nSports < 0) {
            strError = "Could not read the sport: " + impl->sports.GetLastError();
            return false;
        }
        CQBStatistics definitions(impl->sports.GetDatabase());
        const int n = definitions.GetQBStatisticsByQBSportID(m_lSportID, "", "", "");
        if (n < 0) {
            strError = "Could not read the statistics: " + definitions.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) m_statistics.push_back(*definitions.GetAt(i));
        impl->hasTable = nSports > 0 && !impl->sports.GetAt(0)->GetStatisticsTable().IsEmpty();
        if (impl->hasTable) {
            CString error;
            if (!impl->sums.Load(*impl->sports.GetDatabase(), impl->sports.GetDatabaseType(), *impl->sports.GetAt(0),
                                 error)) {
                strError = "Could not read the statistics: " + error;
                return false;
            }
        }
        m_impl = std::move(impl);
        m_bLoaded = true;
        return true;
    });
}

std::vector<CLeaderLine> CLeadersReport::Leaders(const CQBStatistic& statistic, bool bPerGame, int nMax) {
    std::vector<CLeaderLine> lines;
    if (!m_impl || !m_impl->hasTable) return lines;
    std::vector<CStatisticResult> results;
    if (!ComputePlayerStatisticResults(m_impl->sums, m_statistics, statistic, bPerGame, results)) return lines;
    // The rows come in participant and team order, which ties keep.
    const bool descending = statistic.SortsDescending();
    std::stable_sort(results.begin(), results.end(), [descending](const CStatisticResult& a, const CStatisticResult& b) {
        return descending ? a.value > b.value : a.value < b.value;
    });
    for (const CStatisticResult& r : results) {
        if (static_cast<int>(lines.size()) >= nMax) break;
        CLeaderLine line;
        line.participantID = r.participantID;
        line.teamID = r.teamID;
        line.games = r.games;
        line.value = r.value;
        line.formula = r.formula;
        lines.push_back(line);
    }
    for (CLeaderLine& line : lines) {
        line.name = m_impl->PersonName(line.participantID);
        line.team = m_impl->TeamName(line.teamID);
    }
    return lines;
}

// ------------------------------------------------------------ the sheet

void CLeadersReport::Print(CReportRun& run) {
    CString error;
    const bool ok = VkRunGuarded(error, [&] {
        if (!m_bLoaded && !Load(error)) return false;
        std::vector<const CQBStatistic*> chosen;
        for (const CQBStatistic& s : m_statistics)
            if (s.GetPrint()) chosen.push_back(&s);
        if (chosen.empty()) return true;

        if (!run.OpenSheet("QBReports.xls", kSheet, "leaders")) return true;
        IExcelWorkbook& book = run.Book();
        book.SetColumnWidth("A1", kWidthA);
        book.SetColumnWidth("B1", kWidthB);
        book.SetColumnWidth("C1", kWidthC);
        book.SetColumnWidth("D1", kWidthD);

        // The rows' heights, from row 1: a row keeps the sheet's height
        // unless a name wraps in it.
        std::vector<double> heights(1, 0.0);
        int row = 1, pages = 0, onPage = 0;
        double used = 0;  // the height of the current page's rows so far
        auto height = [&](int r) -> double& {
            if (static_cast<int>(heights.size()) <= r) heights.resize(static_cast<size_t>(r) + 1, kRowHeight);
            return heights[static_cast<size_t>(r)];
        };
        // A row of its own height; the page's height grows by it.
        auto next = [&] {
            used += height(row);
            ++row;
        };
        // A title across the sheet, bold: one too long for a line wraps at
        // its words, its row growing.
        auto title = [&](const CString& text) {
            book.MergeCells(A(row), D(row), FALSE);
            book.SetCellText(text, A(row));
            book.SetFont(A(row), D(row), kLeaderSize, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
            if (FitName(text, kAllColumns, kLeaderSize, kLeaderSize).bWrap) {
                book.SetWrapText(A(row), D(row), TRUE);
                height(row) = std::max(kRowHeight, WrappedRowHeight(WrappedLines(text, kAllColumns, kLeaderSize), kLeaderSize));
            }
        };
        auto titleHeight = [&](const CString& text) {
            return FitName(text, kAllColumns, kLeaderSize, kLeaderSize).bWrap
                       ? std::max(kRowHeight, WrappedRowHeight(WrappedLines(text, kAllColumns, kLeaderSize), kLeaderSize))
                       : kRowHeight;
        };
        const CString pageTitle =
            CString::Sprintf("%s Statistical Leaders as of %s", m_strSportName, m_today.Format("%#m/%#d/%Y"));
        // The page heading, on a page of its own from the second on.
        auto newPage = [&] {
            if (pages > 0) book.SetRangeProperty(A(row), D(row), xl::kPageBreak);
            ++pages;
            onPage = 0;
            used = 0;
            title(pageTitle);
            book.SetAlignment(A(row), D(row), xl::kCentre, xl::kBottom);
            next();
            book.SetCellValue(CString::Sprintf("Page %d", pages), D(row), FALSE);
            book.SetFont(D(row), D(row), 8, xl::kAutomatic, FALSE, xl::kNoUnderline, "Arial");
            book.SetAlignment(D(row), D(row), xl::kRight, xl::kBottom);
        };
        // The statistic's name heads the values' column, wrapped at its
        // words when it is longer than the column.
        auto headingHeight = [&](const CQBStatistic& statistic) {
            const CString name = statistic.GetStatName();
            return FitName(name, kColumnsD, kLeaderSize, kLeaderSize).bWrap
                       ? std::max(kRowHeight, WrappedRowHeight(WrappedLines(name, kColumnsD, kLeaderSize), kLeaderSize))
                       : kRowHeight;
        };
        // A block's title and headings.
        auto blockHead = [&](const CQBStatistic& statistic, const CString& text) {
            title(text);
            next();
            book.SetCellValue("Player Name", A(row), FALSE);
            book.SetCellValue("Team", B(row), FALSE);
            book.SetCellValue("# Games", C(row), FALSE);
            book.SetCellText(statistic.GetStatName(), D(row));
            book.SetAlignment(C(row), D(row), xl::kCentre, xl::kBottom);
            book.SetFont(A(row), D(row), kLeaderSize, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
            book.SetBorder(A(row), D(row), xl::kAutomatic, xl::kContinuous, xl::kThin);
            if (FitName(statistic.GetStatName(), kColumnsD, kLeaderSize, kLeaderSize).bWrap) book.SetWrapText(D(row), D(row), TRUE);
            height(row) = headingHeight(statistic);
            next();
        };
        // A leader's name or team: one too long for its column at a size
        // to read wraps at its words at that size, its row growing.
        auto lineHeight = [&](const CLeaderLine& line) {
            double h = kRowHeight;
            for (const auto& [text, columns] : {std::pair<CString, double>{line.name, kColumnsA},
                                                std::pair<CString, double>{line.team, kColumnsB}}) {
                const CNameFit fit = FitName(text, columns, kLeaderSize, kLeastLeaderSize);
                if (fit.bWrap) h = std::max(h, WrappedRowHeight(WrappedLines(text, columns, fit.nSize), fit.nSize));
            }
            return h;
        };
        struct Block {
            const CQBStatistic* statistic;
            bool perGame;
            CString title;
            std::vector<CLeaderLine> lines;
            double height;  // the blank row, title, headings and ten rows
        };
        auto makeBlock = [&](const CQBStatistic& statistic, bool bPerGame) {
            Block b{&statistic, bPerGame,
                    CString::Sprintf(bPerGame ? "%s/game Leaders" : "%s Leaders", statistic.GetStatName()),
                    Leaders(statistic, bPerGame), 0};
            b.height = kRowHeight + titleHeight(b.title) + headingHeight(statistic);
            for (int i = 0; i < kLeaders; ++i)
                b.height += i < static_cast<int>(b.lines.size()) ? lineHeight(b.lines[static_cast<size_t>(i)])
                                                                 : kRowHeight;
            return b;
        };
        auto block = [&](const Block& b) {
            // A blank row, the title, the headings, ten rows.
            next();
            blockHead(*b.statistic, b.title);
            const bool threeDecimals = !b.perGame && !b.lines.empty() && b.lines.front().formula;
            // The formats of the rows from the current one on, the i-th of
            // the block's ten.
            auto formats = [&](int i) {
                const int rest = kLeaders - i, listed = static_cast<int>(b.lines.size()) - i;
                book.SetShrinkToFit(A(row), B(row + rest - 1), TRUE);
                book.SetAlignment(C(row), D(row + rest - 1), xl::kCentre, xl::kBottom);
                if (listed > 0) book.SetNumberFormat(D(row), D(row + listed - 1), threeDecimals ? "0.000" : "0.00");
            };
            formats(0);
            for (int i = 0; i < kLeaders; ++i) {
                const bool listed = i < static_cast<int>(b.lines.size());
                const double h = listed ? lineHeight(b.lines[static_cast<size_t>(i)]) : kRowHeight;
                if (used + h > kPageHeight) {
                    // A block longer than the rest of a page goes on under
                    // the heading of the next, its title and headings again.
                    newPage();
                    next();
                    blockHead(*b.statistic, b.title);
                    formats(i);
                }
                if (listed) {
                    const CLeaderLine& line = b.lines[static_cast<size_t>(i)];
                    for (const auto& [text, columns, cell] :
                         {std::tuple<CString, double, CString>{line.name, kColumnsA, A(row)},
                          std::tuple<CString, double, CString>{line.team, kColumnsB, B(row)}}) {
                        const CNameFit fit = FitName(text, columns, kLeaderSize, kLeastLeaderSize);
                        if (fit.bWrap) {
                            ApplyNameFit(book, cell, cell, fit);
                            book.SetFont(cell, cell, fit.nSize, xl::kAutomatic, FALSE, xl::kNoUnderline, "Arial");
                        }
                        book.SetCellText(text, cell);
                    }
                    book.SetCellValue(CString::Sprintf("%ld", line.games), C(row), FALSE);
                    book.SetCellValue(CString::Sprintf(threeDecimals ? "%0.3f" : "%0.2f", line.value), D(row), FALSE);
                }
                height(row) = h;
                next();
            }
            ++onPage;
        };

        for (const CQBStatistic* statistic : chosen) {
            // A formula is listed by its total only.
            const CString other = statistic->GetFormula().IsEmpty() ? statistic->GetOther() : CString(kTotal);
            std::vector<Block> blocks;
            if (other == kTotal || other == kBoth) blocks.push_back(makeBlock(*statistic, false));
            if (other == kPerGame || other == kBoth) blocks.push_back(makeBlock(*statistic, true));
            // A new page when this statistic's blocks would not fit on the
            // page: at most four blocks to a page, and no more than its
            // height holds.
            double needed = 0;
            for (const Block& b : blocks) needed += b.height;
            if (pages == 0 || onPage + static_cast<int>(blocks.size()) > kBlocksPerPage ||
                (onPage > 0 && used + needed > kPageHeight))
                newPage();
            for (const Block& b : blocks) {
                if (onPage > 0 && used + b.height > kPageHeight) newPage();
                block(b);
            }
        }
        // Rows low enough for four blocks and the heading on a page, higher
        // where a name wraps.
        for (int r = 1; r <= row; ++r) book.SetRowHeight(A(r), height(r));

        book.SetOrientation(xl::kPortrait);
        // The width fitted to the page; the height as the page breaks give it.
        book.SetPrintArea("A1", D(row), TRUE, 0, 1);
        run.Print(1, static_cast<short>(pages));
        run.SaveScratch("SaveTest.xls");
        run.Quit();
        return true;
    });
    if (!ok) run.AddFailure(error.IsEmpty() ? CString("The statistics could not be read.") : error);
}
