#include "client/core/reports/LeadersReport.h"

#include <algorithm>
#include <map>
#include <memory>

#include "desktop/core/TransactionWork.h"
#include "data/Participants.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "platform/ExcelWorkbook.h"
#include "desktop/core/ReportRun.h"
#include "data/StatisticFormulas.h"

namespace {

// The sheet of the leaders in "QBReports.xls".
constexpr int kSheet = 6;
// The height of the sheet's rows, in points.
constexpr double kRowHeight = 12.75;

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

bool CLeadersReport::StoreChoices(const std::vector<CLeadersChoice>& choices, CString& strError) {
    CString failures;
    const bool ok = VkRunGuarded(strError, [&] {
        CQBStatistics table;
        for (const CLeadersChoice& choice : choices) {
            const int n = table.GetQBStatisticByID(choice.statisticID, "", "");
            if (n == 0) continue;
            if (n < 0) {
                failures += table.GetLastError() + "\r\n";
                continue;
            }
            CQBStatistic statistic = *table.GetAt(0);
            statistic.SetPrint(choice.print);
            statistic.SetOther(choice.other);
            statistic.SetSort(choice.sort);
            if (!table.Update(&statistic))
                failures += CString::Sprintf("%s could not be stored: %s", statistic.GetStatName(),
                                             TrimmedText(table.GetLastError())) + "\r\n";
        }
        return true;
    });
    if (!ok) return false;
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
        book.SetColumnWidth("A1", 25);
        book.SetColumnWidth("B1", 40);
        book.SetColumnWidth("C1", 8);
        book.SetColumnWidth("D1", 14);

        int row = 1, pages = 0, blocks = 0;
        auto block = [&](const CQBStatistic& statistic, bool bPerGame) {
            // A blank row, the title, the headings, ten rows.
            ++row;
            book.MergeCells(A(row), D(row), FALSE);
            book.SetCellText(CString::Sprintf(bPerGame ? "%s/game Leaders" : "%s Leaders", statistic.GetStatName()),
                             A(row));
            book.SetFont(A(row), D(row), 10, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
            ++row;
            book.SetCellValue("Player Name", A(row), FALSE);
            book.SetCellValue("Team", B(row), FALSE);
            book.SetCellValue("# Games", C(row), FALSE);
            book.SetCellText(statistic.GetStatName(), D(row));
            book.SetAlignment(C(row), D(row), xl::kCentre, xl::kBottom);
            book.SetFont(A(row), D(row), 10, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
            book.SetBorder(A(row), D(row), xl::kAutomatic, xl::kContinuous, xl::kThin);
            ++row;
            const int first = row;
            const std::vector<CLeaderLine> lines = Leaders(statistic, bPerGame);
            const bool threeDecimals = !bPerGame && !lines.empty() && lines.front().formula;
            book.SetShrinkToFit(A(first), B(first + kLeaders - 1), TRUE);
            book.SetAlignment(C(first), D(first + kLeaders - 1), xl::kCentre, xl::kBottom);
            if (!lines.empty())
                book.SetNumberFormat(D(first), D(first + static_cast<int>(lines.size()) - 1),
                                     threeDecimals ? "0.000" : "0.00");
            for (const CLeaderLine& line : lines) {
                book.SetCellText(line.name, A(row));
                book.SetCellText(line.team, B(row));
                book.SetCellValue(CString::Sprintf("%ld", line.games), C(row), FALSE);
                book.SetCellValue(CString::Sprintf(threeDecimals ? "%0.3f" : "%0.2f", line.value), D(row), FALSE);
                ++row;
            }
            row = first + kLeaders;
            ++blocks;
        };

        for (const CQBStatistic* statistic : chosen) {
            // A formula is listed by its total only.
            const CString other = statistic->GetFormula().IsEmpty() ? statistic->GetOther() : CString(kTotal);
            const bool totals = other == kTotal || other == kBoth;
            const bool perGame = other == kPerGame || other == kBoth;
            // A new page when this statistic's blocks would not fit on the
            // page: at most four blocks to a page.
            const int needed = (totals ? 1 : 0) + (perGame ? 1 : 0);
            if (pages == 0 || blocks + needed > kBlocksPerPage * pages) {
                if (pages > 0) book.SetRangeProperty(A(row), D(row), xl::kPageBreak);
                // A page whose blocks end early starts the next at its break.
                blocks = kBlocksPerPage * pages;
                ++pages;
                book.MergeCells(A(row), D(row), FALSE);
                book.SetCellText(CString::Sprintf("%s Statistical Leaders as of %s", m_strSportName,
                                                  m_today.Format("%#m/%#d/%Y")),
                                 A(row));
                book.SetFont(A(row), D(row), 10, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
                book.SetAlignment(A(row), D(row), xl::kCentre, xl::kBottom);
                ++row;
                book.SetCellValue(CString::Sprintf("Page %d", pages), D(row), FALSE);
                book.SetFont(D(row), D(row), 8, xl::kAutomatic, FALSE, xl::kNoUnderline, "Arial");
                book.SetAlignment(D(row), D(row), xl::kRight, xl::kBottom);
            }
            if (totals) block(*statistic, false);
            if (perGame) block(*statistic, true);
        }
        // Rows low enough for four blocks and the heading on a page.
        for (int r = 1; r <= row; ++r) book.SetRowHeight(A(r), kRowHeight);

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
