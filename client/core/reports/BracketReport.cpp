#include "client/core/reports/BracketReport.h"

#include <algorithm>
#include <map>
#include <utility>

#include "client/core/brackets/BracketGrid.h"
#include "client/core/reports/StandingsBlock.h"
#include "data/BracketRules.h"
#include "desktop/core/TransactionWork.h"
#include "platform/ExcelWorkbook.h"
#include "data/QBGames.h"
#include "desktop/core/ReportRun.h"

namespace {

// ---- the sheets of the workbook

constexpr int kSheetCount = 7;
constexpr int kMaxGameColumns = 6;

struct SheetLayout {
    int columns;      // game columns and the winner column
    int pageColumn;   // the column of the page number
    int games[kMaxGameColumns];
    int steps[kMaxGameColumns];
};

const SheetLayout kSheets[kSheetCount] = {
    {5, 23, {8, 4, 2, 1}, {4, 8, 16, 32}},
    {7, 32, {4, 4, 2, 2, 1, 1}, {8, 8, 16, 16, 32, 32}},
    {4, 18, {4, 2, 1}, {8, 16, 32}},
    {5, 22, {2, 2, 1, 1}, {16, 16, 32, 32}},
    {3, 13, {2, 1}, {16, 32}},
    {2, 8, {1}, {32}},
    {3, 12, {1, 1}, {32, 32}},
};

const SheetLayout* Sheet(int nSheet) { return nSheet >= 1 && nSheet <= kSheetCount ? &kSheets[nSheet - 1] : nullptr; }

// The sheet of the two championship games of a winners side, which is also
// the last sheet of a losers side fed by 4 or 256 teams.
constexpr int kChampionshipSheet = 7;

// The first row of the game boxes, the row of the column titles.
constexpr int kFirstTopRow = 5;
constexpr int kTitleRow = 3;

using namespace xl;

// B(e): the games of the first e rounds of a single-elimination bracket of
// S teams.
int GamesOfRounds(int nSize, int e) { return ((1 << e) - 1) * nSize / (1 << e); }

// The first game of round k (from 0) of a main side and of a losers side,
// whose rounds come in pairs of equal size S/4, S/4, S/8, S/8, ...
int MainRoundStart(int nSize, int k) { return GamesOfRounds(nSize, k) + 1; }
int LosersRoundStart(int nSize, int k) {
    const int pair = k / 2;
    const int start = GamesOfRounds(nSize, pair) + 1;
    if (k % 2 == 0) return start;
    return start + (GamesOfRounds(nSize, pair + 1) - GamesOfRounds(nSize, pair)) / 2;
}

// Whether the page is the one of the two championship games of a winners
// side: its last stage, on the championship sheet.
bool IsChampionshipPage(const std::vector<CBracketStage>& plan, const CBracketPage& page, bool bWinnersSide) {
    return bWinnersSide && page.stage == static_cast<int>(plan.size()) - 1 && page.sheet == kChampionshipSheet;
}

// The text of a team line: the seed (shown above 0), the name and the score.
struct TeamLine {
    CString seed, name;
    int score = 0;
};

TeamLine LineOf(const CQBGame& game, bool bHome, CBracketGameSource& games) {
    TeamLine line;
    line.seed = bHome ? game.GetHomeSeed() : game.GetAwaySeed();
    line.name = game.GetSideName(bHome, [&games](long lTeamID) { return games.TeamName(lTeamID); });
    line.score = bHome ? game.GetHomeScore() : game.GetAwayScore();
    return line;
}

// One page being filled.
struct PageWriter {
    IExcelWorkbook& book;
    CBracketGameSource& games;
    int size = 0;
    int sheet = 0;
    int stage = 0;
    bool losersSide = false;
    bool winnersSide = false;  // of a double-elimination bracket
    bool lastPage = false;

    void Text(const CString& strText, int nColumn, int nRow) { book.SetCellValue(strText, GetCellName(nColumn, nRow), FALSE); }
    // Names from the database, written as they stand.
    void Name(const CString& strName, int nColumn, int nRow) { book.SetCellText(strName, GetCellName(nColumn, nRow)); }

    // A name box: the three middle columns of the row above a line and of
    // the line's row, merged, the text at its foot and shrunk to fit; the
    // line runs under the box as well.
    void NameBox(const CString& strName, int nFirstColumn, int nLineRow) {
        const CString from = GetCellName(nFirstColumn, nLineRow - 1), to = GetCellName(nFirstColumn + 2, nLineRow);
        book.MergeCells(from, to, FALSE);
        book.SetAlignment(from, to, kLeft, kBottom);
        book.SetShrinkToFit(from, to, TRUE);
        book.SetBorder(from, to, kAutomatic, kContinuous, kThin);
        Name(FitBox(strName, nFirstColumn, nLineRow), nFirstColumn, nLineRow - 1);
    }
    // A sheet prints shrunk to its page: a name too long for its box at
    // the template's size is cut with an ellipsis rather than shrunk past
    // reading. The boxes of a column share its width, read once a sheet.
    CString FitBox(const CString& strName, int nFirstColumn, int nLineRow) {
        auto it = boxes.find({sheet, nFirstColumn});
        if (it == boxes.end()) {
            double width = 0, size = 0, font = 0;
            for (int c = nFirstColumn; c <= nFirstColumn + 2; ++c) {
                double w = 0, f = 0;
                if (!book.GetCellFit(GetCellName(c, nLineRow), w, f)) width = -1;
                if (width >= 0) width += w;
                if (c == nFirstColumn) font = f;
            }
            size = width > 0 ? font : 0;
            it = boxes.emplace(std::make_pair(sheet, nFirstColumn), std::make_pair(width, size)).first;
        }
        return it->second.second > 0 ? CutNameToFit(strName, it->second.first, it->second.second) : strName;
    }
    // Per sheet and first column of a name box: its width and font size in
    // points (no size where they could not be read).
    std::map<std::pair<int, int>, std::pair<double, double>> boxes = {};

    // The line of a team: the seed, the name above the line and the score.
    void Line(const TeamLine& team, bool bPlayed, int c, int nRow) {
        const int first = 5 * c + 1;
        if (BracketNumber(team.seed) > 0) Text(team.seed, first, nRow);
        NameBox(team.name, first + 1, nRow);
        if (bPlayed) Text(CString::Sprintf("%d", team.score), first + 4, nRow);
        book.SetBorder(GetCellName(first, nRow), GetCellName(first + 4, nRow), kAutomatic, kContinuous, kThin);
    }

    // The box of game n in column c, top line at row r, row step t.
    void Game(const CQBGame& game, int n, int c, int r, int t) {
        const int first = 5 * c + 1;
        const SheetLayout& layout = *Sheet(sheet);
        // On a losers side the odd columns take the winners of the column
        // before in their top slot, which the games hold at the bottom.
        bool homeTop = game.GetHomeHigh();
        if (losersSide && c % 2 == 1) homeTop = !homeTop;
        const TeamLine home = LineOf(game, true, games), away = LineOf(game, false, games);
        const bool played = game.GetPlayed();

        Line(homeTop ? home : away, played, c, r);
        book.SetRightBorder(GetCellName(first + 4, r + 1), GetCellName(first + 4, r + t), kAutomatic, kContinuous,
                            kThin);

        const int m = r + t / 2;
        Text(BracketGameLabel(n), first, m);
        const COleDateTime date = game.GetGameTime();
        if (date.GetStatus() == COleDateTime::valid && date.GetYear() > 1900) Text(date.Format("%m/%d/%Y"), first + 1, m);
        const CString start = game.GetStartTime().Format("%I:%M%p");
        if (start != game.GetEndTime().Format("%I:%M%p")) Text(start, first + 2, m);
        const CString area = games.AreaAbbreviation(game.GetPlayingAreaID());
        if (!area.IsEmpty()) Name(area, first + 3, m);

        const bool championshipSheet = winnersSide && sheet == kChampionshipSheet;
        if (c == layout.columns - 2 || (championshipSheet && c == 0)) {
            CString winner = BracketWinnerOf(BracketGameLabel(n));
            if (played) winner = BracketHomeSideWins(game) ? home.name : away.name;
            else if (championshipSheet && c == 1) Text("If Necessary", first + 1, m + 1);
            NameBox(winner, first + 6, m);
            book.SetBorder(GetCellName(first + 5, m), GetCellName(first + 6, m), kAutomatic, kContinuous, kThin);
            const CString next = CBracketReport::GetStageName(size, stage, losersSide);
            if ((losersSide || !lastPage) && !next.IsEmpty()) Text("Advances to " + next, first + 6, m + 1);
        }

        Line(homeTop ? away : home, played, c, r + t);
    }
};

}  // namespace

// ---- the layout rules

int CBracketReport::GetBracketSize(int nTeams) {
    if (nTeams > kMaxTeams) return 0;
    return BracketSize(nTeams);
}

std::vector<CBracketStage> CBracketReport::GetPagePlan(int nSize, bool bDoubleElimination, bool bLosersSide) {
    // By size: the main side's stages and the losers side's. A bracket of
    // more than 16 teams starts with its sections of 16 (8 games of the
    // losers side's first round), then its final stage.
    struct Plan {
        int size;
        std::vector<CBracketStage> main, losers;
    };
    static const Plan kPlans[] = {
        {2, {{6, 1}}, {{6, 1}}},
        {4, {{5, 1}}, {{7, 1}}},
        {8, {{3, 1}}, {{4, 1}}},
        {16, {{1, 1}}, {{2, 1}}},
        {32, {{1, 2}, {6, 1}}, {{2, 2}, {7, 1}}},
        {64, {{1, 4}, {5, 1}}, {{2, 4}, {4, 1}}},
        {128, {{1, 8}, {3, 1}}, {{2, 8}, {2, 1}}},
        {256, {{1, 16}, {1, 1}}, {{2, 16}, {2, 2}, {7, 1}}},
    };
    for (const Plan& plan : kPlans) {
        if (plan.size != nSize) continue;
        if (bLosersSide) return plan.losers;
        std::vector<CBracketStage> stages = plan.main;
        // The winners side ends with its two championship games.
        if (bDoubleElimination && nSize > 2) stages.push_back({kChampionshipSheet, 1});
        return stages;
    }
    return {};
}

int CBracketReport::GetPageCount(const std::vector<CBracketStage>& plan) {
    int pages = 0;
    for (const CBracketStage& stage : plan) pages += stage.pages;
    return pages;
}

CBracketPage CBracketReport::GetPage(const std::vector<CBracketStage>& plan, int nPage) {
    int first = 1;
    for (size_t s = 0; s < plan.size(); ++s) {
        if (nPage >= first && nPage < first + plan[s].pages) return {static_cast<int>(s), plan[s].sheet, nPage - first};
        first += plan[s].pages;
    }
    return {};
}

int CBracketReport::GetSheetColumns(int nSheet) {
    const SheetLayout* layout = Sheet(nSheet);
    return layout ? layout->columns : 0;
}

int CBracketReport::GetPageNumberColumn(int nSheet) {
    const SheetLayout* layout = Sheet(nSheet);
    return layout ? layout->pageColumn : 0;
}

int CBracketReport::GetGamesInColumn(int nSheet, int nColumn) {
    const SheetLayout* layout = Sheet(nSheet);
    if (!layout || nColumn < 0 || nColumn >= layout->columns - 1) return 0;
    return layout->games[nColumn];
}

int CBracketReport::GetRowStep(int nSheet, int nColumn) {
    const SheetLayout* layout = Sheet(nSheet);
    if (!layout || nColumn < 0 || nColumn >= layout->columns - 1) return 0;
    return layout->steps[nColumn];
}

int CBracketReport::GetFirstTopRow(int nSheet, int nColumn) {
    int row = kFirstTopRow;
    for (int c = 0; c < nColumn; ++c) row += GetRowStep(nSheet, c) / 2;
    return row;
}

int CBracketReport::GetLastRow(int nSheet) {
    int last = kFirstTopRow;
    for (int c = 0; c < GetSheetColumns(nSheet) - 1; ++c) {
        const int t = GetRowStep(nSheet, c);
        // The bottom line of the column's last game.
        last = std::max(last, GetFirstTopRow(nSheet, c) + (GetGamesInColumn(nSheet, c) - 1) * 2 * t + t);
    }
    return last;
}

int CBracketReport::GetFirstGameNumber(int nSize, int nPages, int nPage, int nColumn, bool bDoubleElimination,
                                       bool bLosersSide) {
    const std::vector<CBracketStage> plan = GetPagePlan(nSize, bDoubleElimination, bLosersSide);
    const CBracketPage page = GetPage(plan, nPage);
    if (page.stage < 0 || nPages != GetPageCount(plan)) return 0;
    // The championship and its second game.
    if (IsChampionshipPage(plan, page, bDoubleElimination && !bLosersSide)) return nColumn == 0 ? nSize : nSize + 1;
    // A later stage goes on with the rounds after the game columns of the
    // stages before it.
    int k = nColumn;
    for (int s = 0; s < page.stage; ++s) k += GetSheetColumns(plan[static_cast<size_t>(s)].sheet) - 1;
    const int start = bLosersSide ? LosersRoundStart(nSize, k) : MainRoundStart(nSize, k);
    // Each page of a stage shows the next games of the same rounds.
    return start + page.section * GetGamesInColumn(page.sheet, nColumn);
}

CString CBracketReport::GetRoundTitle(int nSize, int nStage, int nColumn, bool bDoubleElimination, bool bLosersSide) {
    const CString none = " ";
    const std::vector<CBracketStage> plan = GetPagePlan(nSize, bDoubleElimination, bLosersSide);
    if (nSize <= 2 || nStage < 0 || nStage >= static_cast<int>(plan.size())) return none;
    const int sheet = plan[static_cast<size_t>(nStage)].sheet;
    const bool winnerColumn = nColumn == GetSheetColumns(sheet) - 1;
    if (bLosersSide) {
        if (nStage == 0 && nColumn == 0) return "Round 1";
        if (!winnerColumn) return none;
        if (nStage == static_cast<int>(plan.size()) - 1) return kBracketChampionCaption;
        return nStage == 0 ? "Round 7" : "Round 13";
    }
    const bool winnersSide = bDoubleElimination;
    const int k = BracketRounds(nSize);
    // The champion of the two championship games stands in the second
    // game's column when that game is not there.
    if (IsChampionshipPage(plan, {nStage, sheet, 0}, winnersSide))
        return nColumn == 1 ? CString(kBracketChampionCaption) : none;
    if (nStage == 0 && nColumn == 0) return BracketRoundTitle(0, k, nSize);
    if (!winnerColumn) return none;
    // The section winners of a large bracket enter the fifth round.
    if (nStage == 0 && nSize > 16) return BracketRoundTitle(4, k, nSize);
    return winnersSide ? kBracketChampionshipTitle : kBracketChampionCaption;
}

CString CBracketReport::GetStageName(int nSize, int nStage, bool bLosersFlag) {
    if (nStage == 0) {
        switch (nSize) {
        case 2: case 4: case 8: case 16: return "Championship";
        case 32: return bLosersFlag ? "Round 7" : "Finals";
        case 64: return bLosersFlag ? "Round 7" : "Final Four";
        case 128: return bLosersFlag ? "Round 7" : "Elite Eight";
        case 256: return bLosersFlag ? "Round 7" : "Sweet Sixteen";
        default: return CString();
        }
    }
    if (nStage == 1 && (nSize == 32 || nSize == 64 || nSize == 128)) return "Championship";
    if (nStage == 1 && nSize == 256) return bLosersFlag ? "Round 13" : "Championship";
    if (nStage == 2 && nSize == 256) return "Championship";
    return CString();
}

// ---- printing

bool CBracketReport::ListBracketNames(long lSportID, std::vector<CString>& names, CString& strError,
                                      CDatabase* pDatabase) {
    names.clear();
    return VkRunGuarded(strError, [&] {
        CQBBrackets brackets(pDatabase);
        const int n = brackets.GetQBBracketsByQBSportID(lSportID, "bracket_name", "", "");
        if (n < 0) {
            strError = brackets.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) names.push_back(brackets.GetAt(i)->GetBracketName());
        return true;
    });
}

bool CBracketReport::PrintBrackets(CReportRun& run, long lSportID, const CString& strChoice) {
    bool go = true;
    CString error;
    if (!VkRunGuarded(error, [&] {
            CQBBrackets brackets(m_pDatabase);
            const int n = strChoice == kAllBrackets ? brackets.GetQBBracketsInAddedOrder(lSportID)
                                                    : brackets.GetQBBracketsByName(lSportID, strChoice);
            if (n < 0) {
                error = brackets.GetLastError();
                return false;
            }
            for (int i = 0; i < n && go; ++i) go = PrintStored(run, *brackets.GetAt(i), brackets.GetDatabase());
            return true;
        }))
        run.AddFailure(error);
    return go;
}

bool CBracketReport::PrintBracket(CReportRun& run, long lBracketID) {
    bool go = true;
    CString error;
    if (!VkRunGuarded(error, [&] {
            CQBBrackets brackets(m_pDatabase);
            const int n = brackets.GetQBBracketByID(lBracketID, "", "");
            if (n < 0) error = brackets.GetLastError();
            if (n <= 0) return n == 0;
            go = PrintStored(run, *brackets.GetAt(0), brackets.GetDatabase());
            return true;
        }))
        run.AddFailure(error);
    return go;
}

bool CBracketReport::PrintStored(CReportRun& run, const CQBBracket& bracket, CDatabase* pDatabase) {
    if (bracket.GetLosersSide()) {
        // A losers side gets its games when it is first saved: before that
        // its pages would be empty sheets.
        CQBGames count(pDatabase);
        const int n = count.CountQBGamesByQBBracketID(bracket.GetID());
        if (n < 0) run.AddFailure(count.GetLastError());
        if (n == 0) run.AddFailure(CString::Sprintf(kLosersSideNotSavedText, bracket.GetBracketName().str()));
        if (n <= 0) return true;
    }
    CBracketDatabaseGames games(pDatabase, bracket.GetID());
    if (games.Failed()) {
        run.AddFailure(games.GetError());
        return true;
    }
    const bool go = PrintBracket(run, bracket, games);
    if (games.Failed()) run.AddFailure(games.GetError());
    return go;
}

bool CBracketReport::PrintBracket(CReportRun& run, const CQBBracket& bracket, CBracketGameSource& games) {
    const int size = GetBracketSize(bracket.GetNumberOfTeams());
    const std::vector<CBracketStage> plan =
        GetPagePlan(size, bracket.GetDoubleElimination(), bracket.GetLosersSide());
    const int pages = GetPageCount(plan);
    for (int p = 1; p <= pages; ++p)
        if (!PrintPage(run, bracket, games, plan, p)) return false;
    return true;
}

bool CBracketReport::PrintPage(CReportRun& run, const CQBBracket& bracket, CBracketGameSource& games,
                               const std::vector<CBracketStage>& plan, int nPage) {
    if (!run.OpenNoted(kTemplate)) return false;
    const CBracketPage page = GetPage(plan, nPage);
    const int pages = GetPageCount(plan);
    PageWriter w{run.Book(), games};
    w.size = GetBracketSize(bracket.GetNumberOfTeams());
    w.sheet = page.sheet;
    w.stage = page.stage;
    w.losersSide = bracket.GetLosersSide();
    w.winnersSide = !w.losersSide && bracket.GetDoubleElimination();
    w.lastPage = nPage == pages;
    IExcelWorkbook& book = run.Book();
    book.SelectSheet(page.sheet);

    CString title = CString::Sprintf("%s Bracket :: %s ", bracket.GetBracketName(), bracket.GetBracketAbbreviation());
    const CString before = GetStageName(w.size, page.stage - 1, false);
    if (!w.losersSide && !before.IsEmpty()) title += "(" + before + ")";
    w.Name(title, 1, 1);
    w.Text(CString::Sprintf("%d of %d", nPage, pages), GetPageNumberColumn(page.sheet), 1);

    const int columns = GetSheetColumns(page.sheet);
    for (int c = 0; c < columns; ++c) {
        const int t = GetRowStep(page.sheet, c);
        const int count = GetGamesInColumn(page.sheet, c);
        const int firstNumber =
            count > 0 ? GetFirstGameNumber(w.size, pages, nPage, c, w.winnersSide, w.losersSide) : 0;
        bool found = false;
        for (int g = 0, r = GetFirstTopRow(page.sheet, c); g < count; ++g, r += 2 * t) {
            const CQBGame* game = games.FindGame(BracketGameLabel(firstNumber + g));
            if (!game) continue;
            if (!found) w.Name(game->GetPlayoffRoundName(), 5 * c + 1, kTitleRow);
            found = true;
            w.Game(*game, firstNumber + g, c, r, t);
        }
        if (!found) w.Text(GetRoundTitle(w.size, page.stage, c, w.winnersSide, w.losersSide), 5 * c + 1, kTitleRow);
    }

    book.SetOrientation(kLandscape);
    book.SetPrintArea("A1", GetCellName(5 * columns, GetLastRow(page.sheet) + 1), TRUE, 1, 1);
    if (!run.SaveScratch(CString::Sprintf("SaveTest(%d).xls", nPage))) return false;
    run.Print(1, 1);
    return true;
}
