#include "client/core/brackets/BracketDrawing.h"

#include "data/BracketRules.h"
#include "platform/Notice.h"
#include "platform/Odbc.h"
#include "data/QBGames.h"
#include "util/VkUFunctions.h"

namespace {

// ---- the size of a drawing

int SizeExponent(int nSize) {
    int e = 0;
    while ((1 << e) < nSize) ++e;
    return e;
}

// The name of the seeded team of a seed number, empty when no seeded team
// has it.
CString SeedName(const CBracketDrawRequest& request, long lSeed) {
    if (lSeed < 1 || lSeed > static_cast<long>(request.seedNames.size())) return CString();
    return request.seedNames[static_cast<size_t>(lSeed - 1)];
}

// A slot of a stored game: the team's id, and seed, name and score in the
// three columns from c + 2.
void StoredSlot(CBracketGrid& grid, int nRow, int c, const CQBGame& game, bool bTop, CBracketGameSource& games) {
    const long id = bTop ? game.GetTopTeamID() : game.GetBottomTeamID();
    grid.SetTeamID(nRow, c, id > 0 ? id : kBracketUnlistedTeam);
    const CString seed = bTop ? game.GetTopSeedText() : game.GetBottomSeedText();
    if (BracketNumber(seed) > 0) grid.SetText(nRow, c + 2, seed);
    auto teamName = [&games](long lTeamID) { return games.TeamName(lTeamID); };
    grid.SetText(nRow, c + 3, bTop ? game.GetTopTeamName(teamName) : game.GetBottomTeamName(teamName));
    grid.SetText(nRow, c + 4, bTop ? game.GetTopScoreText() : game.GetBottomScoreText());
}

// The information row of a game: its id, label and date, time and area.
void InfoRow(CBracketGrid& grid, int nRow, int c, const CString& strLabel, bool bExisting, const CQBGame* pGame,
             CBracketGameSource* pGames) {
    if (!bExisting)
        grid.SetGameID(nRow, c, kBracketUnsavedGame);
    else if (pGame)
        grid.SetGameID(nRow, c, pGame->GetID());
    if (!bExisting || (pGame && !pGame->GetPlayed())) grid.SetBack(nRow, c + 3, kBracketInfoColor);
    grid.SetBack(nRow, c + 4, kBracketGameColor);
    grid.SetText(nRow, c + 2, strLabel);
    if (!pGame) return;
    const COleDateTime date = pGame->GetGameTime();
    if (date.GetStatus() != COleDateTime::valid) return;
    const CString day = date.Format(kBracketDateFormat);
    if (day.IsEmpty()) return;
    grid.SetText(nRow, c + 3,
                 BracketInfoText(day, pGame->GetStartTime().Format(kBracketTimeFormat),
                                 pGames ? pGames->AreaDisplayName(pGame->GetPlayingAreaID()) : CString()));
}

void Connector(CBracketGrid& grid, int nFirstRow, int nLastRow, int c) {
    for (int r = nFirstRow; r <= nLastRow; ++r) grid.SetBack(r, c + 4, kBracketGameColor);
}

// One game of either side: rows top, info and bottom, c its first working
// column. A new bracket shows the place holders in the name cells; a stored
// one its game, when found. paintMissing: the name and score cells get
// their bar even for a stored game that was not found.
struct GameDraw {
    int top = 0, info = 0, bottom = 0, column = 0;
    CString label;
    bool existing = false;
    const CQBGame* game = nullptr;
    CString topHolder, bottomHolder;
    bool paintMissing = false;
};

void DrawGameCells(CBracketGrid& grid, const GameDraw& g, CBracketGameSource* pGames) {
    const int c = g.column;
    const bool paintSlots = !g.existing || g.game || g.paintMissing;
    auto slot = [&](int nRow, bool bTop) {
        grid.SetBack(nRow, c + 2, kBracketGameColor);
        if (!g.existing) grid.SetText(nRow, c + 3, bTop ? g.topHolder : g.bottomHolder);
        if (g.game) StoredSlot(grid, nRow, c, *g.game, bTop, *pGames);
        if (paintSlots) {
            grid.SetBack(nRow, c + 3, kBracketGameColor);
            grid.SetBack(nRow, c + 4, kBracketGameColor);
        }
    };
    slot(g.top, true);
    Connector(grid, g.top + 1, g.info - 1, c);
    InfoRow(grid, g.info, c, g.label, g.existing, g.game, pGames);
    Connector(grid, g.info + 1, g.bottom - 1, c);
    slot(g.bottom, false);
}

// A removed game vanishes: its three rows from c0 to c0 + 3 empty (no text,
// no ids) and white, its connector white.
void EmptyGame(CBracketGrid& grid, int nTop, int nInfo, int nBottom, int c0) {
    for (int r : {nTop, nInfo, nBottom})
        for (int c = c0; c <= c0 + 3; ++c) {
            grid.ClearCell(r, c);
            grid.SetBack(r, c, kBracketWhite);
        }
    for (int r = nTop; r <= nBottom; ++r) grid.SetBack(r, c0 + 4, kBracketWhite);
}

// A seed cell of a first round or of the slot a bye sends a team to: a
// slot of a stored game keeps the seed it was stored with; any other slot,
// and a stored one without a seed, shows the template's. nSeedColumn is the
// block's first working column + 2.
void SeedCell(CBracketGrid& grid, int nRow, int nSeedColumn, const CString& strSeed) {
    if (grid.GetTeamID(nRow, nSeedColumn - 2) == kBracketNoTeam || grid.GetText(nRow, nSeedColumn).IsEmpty())
        grid.SetText(nRow, nSeedColumn, strSeed);
}

// ---- the main side

CString MainRoundTitle(int r, int k, bool bDouble, int nTeams) {
    if (nTeams == 2) return "Finals";
    if (bDouble && r == k) return kBracketChampionshipTitle;
    if (bDouble && r == k + 1) return kBracketSecondChampionshipTitle;
    return BracketRoundTitle(r, k, nTeams);
}

void AddBlock(CBracketGrid& grid, const CString& strTitle, bool bSpacer) {
    if (bSpacer) grid.AddColumn(strTitle, CString(), 80, 15, false);
    grid.AddColumn(strTitle, CString(), 80, 28, true);
    grid.AddColumn(strTitle, CString(), 80, 28, true);
    grid.AddColumn(strTitle, CString(), 80, 32, false);
    grid.AddColumn(strTitle, kBracketInfoCaption, 240, 194, false);
    grid.AddColumn(strTitle, CString(), 80, 20, false);
}

void AddChampionColumn(CBracketGrid& grid) { grid.AddColumn(CString(), kBracketChampionCaption, 80, 100, false); }

// Seeds the first round of a main side: seed numbers, the seeded teams'
// names in a new bracket, and the games with a bye removed, their other
// team moved into the second round.
void SeedMainFirstRound(const CBracketDrawRequest& request, CBracketDrawing& drawing) {
    CBracketGrid& grid = drawing.grid;
    const std::vector<CString>& tokens = drawing.seedTokens;
    const long n = request.bracket.GetNumberOfTeams();
    const bool fresh = !request.existing;
    int row = 1;
    for (size_t k = 0; row < grid.GetRowCount() && k < tokens.size(); ++k, row += 2) {
        const long seed = BracketNumber(tokens[k]);
        SeedCell(grid, row, 2, tokens[k]);
        if (seed <= n) {
            if (fresh && seed > 0) grid.SetText(row, 3, SeedName(request, seed));
            continue;
        }
        if (k % 2 == 1) {
            // A bye at the bottom: the top team goes on.
            SeedCell(grid, row - 1, 7, grid.GetText(row - 2, 2));
            if (fresh) grid.SetText(row - 1, 8, grid.GetText(row - 2, 3));
            EmptyGame(grid, row - 2, row - 1, row, 0);
        } else {
            // A bye at the top: the bottom team goes on, unless it is a bye
            // or missing too (an empty slot then).
            const bool partner = k + 1 < tokens.size() && BracketNumber(tokens[k + 1]) <= n;
            if (partner) {
                SeedCell(grid, row + 1, 7, tokens[k + 1]);
                if (fresh) grid.SetText(row + 1, 8, SeedName(request, BracketNumber(tokens[k + 1])));
            }
            EmptyGame(grid, row, row + 1, row + 2, 0);
            ++k;
            row += 2;
        }
    }
}

void DrawMainSide(const CBracketDrawRequest& request, CBracketGameSource* pGames,
                  const CBracketSeedTemplates& templates, CBracketDrawing& drawing) {
    CBracketGrid& grid = drawing.grid;
    const CQBBracket& bracket = request.bracket;
    const int n = bracket.GetNumberOfTeams();
    const bool dbl = bracket.GetDoubleElimination();
    const int k = BracketRounds(n);
    const int S = 1 << k;
    const int R = k + (dbl ? 2 : 0);

    for (int r = 0; r < R; ++r) AddBlock(grid, MainRoundTitle(r, k, dbl, n), r >= k);
    AddChampionColumn(grid);
    for (int r = 0; r <= 2 * S; ++r) grid.AddRow();

    // One game: its block start (the spacer of a championship block), the
    // column offset, the rows and the label.
    int number = 1;
    const CQBGame* last = nullptr;
    auto drawGame = [&](int nBlock, int nOffset, int t, int m, int b, int nRound) {
        GameDraw g;
        g.top = t;
        g.info = m;
        g.bottom = b;
        g.column = nBlock + nOffset;
        g.label = BracketGameLabel(number);
        g.existing = request.existing;
        g.game = request.existing && pGames ? pGames->FindGame(g.label) : nullptr;
        // The first round's names come from the seeding; a later slot names
        // the game that feeds it.
        if (nRound > 0) {
            g.topHolder = BracketWinnerOf(grid.GetText(t, nBlock - 3));
            if (dbl && nRound == k)
                g.bottomHolder = bracket.GetBracketAbbreviation() + CQBBrackets::kLosersAbbreviationEnding +
                                 CQBBrackets::kChampionEnding;
            else if (dbl && nRound == k + 1)
                g.bottomHolder = "Loser " + grid.GetText(t, nBlock - 3);
            else
                g.bottomHolder = BracketWinnerOf(grid.GetText(b, nBlock - 3));
        }
        if (dbl && nRound >= k) grid.SetBack(t, nBlock, kBracketGameColor);
        DrawGameCells(grid, g, pGames);
        last = g.game;
        ++number;
    };

    for (int r = 0; r < k; ++r) {
        const int d = 1 << r;
        for (int g = 0; g < (S >> (r + 1)); ++g) {
            const int m = (2 << r) * (2 * g + 1);
            drawGame(5 * r, 0, m - d, m, m + d, r);
        }
    }
    if (dbl) {
        drawGame(5 * k, 1, S, S + 1, S + 2, k);
        drawGame(5 * k + 6, 1, S + 1, S + 2, S + 3, k + 1);
    }

    // The champion.
    const int lastColumn = grid.GetColumnCount() - 1;
    int championRow = grid.GetRowCount() / 2 + (dbl ? 2 : 0);
    CString champion = BracketWinnerOf(grid.GetText(championRow, lastColumn - 3));
    if (request.existing && last && last->GetPlayed()) {
        auto teamName = [pGames](long lTeamID) { return pGames->TeamName(lTeamID); };
        const bool homeTop = last->GetHomeHigh();
        auto homeName = [&]() { return homeTop ? last->GetTopTeamName(teamName) : last->GetBottomTeamName(teamName); };
        auto awayName = [&]() { return homeTop ? last->GetBottomTeamName(teamName) : last->GetTopTeamName(teamName); };
        if (dbl && last->GetResult().Find(kQBResultRemoved) >= 0) {
            // The second championship game was not needed: its block is
            // hidden and the first one's winner, its home team, is champion.
            champion = homeName();
            for (int c = 5 * k + 6; c < lastColumn; ++c) grid.SetColumnHidden(c, true);
            --championRow;
        } else {
            champion = BracketHomeSideWins(*last) ? homeName() : awayName();
        }
    }
    grid.SetText(championRow, lastColumn, champion);
    grid.SetBack(championRow, lastColumn, kBracketGameColor);

    drawing.seedTokens = templates.MainSeeds(S);
    SeedMainFirstRound(request, drawing);
}


// ---- the losers side

// The rows of a losers-side round with the games parameter G: the first top
// team row, the distance from a team row to the information row, and the
// rows from a game's bottom team row to the next game's top team row.
struct LosersSpacing {
    int top = 0, distance = 1, step = 0;
};

LosersSpacing LosersRoundSpacing(int nGames, bool bOdd) {
    struct Row {
        int g;
        LosersSpacing even, odd;
    };
    static const Row kRows[] = {{32, {4, 1, 2}, {3, 1, 2}},
                                {16, {4, 2, 4}, {2, 2, 4}},
                                {8, {4, 4, 8}, {0, 4, 8}},
                                {4, {4, 8, 16}, {0, 6, 20}},
                                {2, {6, 16, 16}, {0, 11, 1}}};
    for (const Row& row : kRows)
        if (row.g == nGames) return bOdd ? row.odd : row.even;
    return {};
}

int LosersRowCount(int nSize) {
    switch (nSize) {
    case 4: return 40;
    case 8: return 54;
    case 16: return 62;
    case 32: return 66;
    default: return 68;
    }
}

// The losers side's information row of the final.
constexpr int kLosersFinalRow = 11;

// "Loser <winners abbreviation>::G<n>" for the next game-number token, n
// turned into a game of this bracket's main side; empty when the tokens run
// short or name no game of the main side.
CString LoserOf(const std::vector<CString>& numbers, size_t& next, const CString& strWinners, int nSize) {
    if (next >= numbers.size()) return CString();
    const long game = BracketNumber(numbers[next++]) + nSize - kSeedTemplateGameNumberSize;
    if (game < 1 || game > nSize - 1) return CString();
    return CString::Sprintf("Loser %s::G%ld", strWinners, game);
}

// Seeds the first round of a losers side and removes its byes; with many
// byes (a quarter of the slots or more) the first round goes altogether.
void SeedLosersFirstRound(const CBracketDrawRequest& request, const CBracketSeedTemplates& templates, int nSize,
                          CBracketDrawing& drawing) {
    CBracketGrid& grid = drawing.grid;
    const long n = request.bracket.GetNumberOfTeams();
    const bool fresh = !request.existing;
    for (const CString& token : templates.LosersSeeds(nSize)) drawing.seedTokens.push_back(token);
    const std::vector<CString>& tokens = drawing.seedTokens;
    const bool manyByes = nSize >= 8 && n < nSize - nSize / 4;
    auto isBye = [&](size_t k) { return BracketNumber(tokens[k]) > n; };

    const LosersSpacing first = LosersRoundSpacing(nSize / 2, false);
    const int d = first.distance;
    int row = first.top;
    for (size_t k = 0; row < grid.GetRowCount() && k < tokens.size(); ++k) {
        SeedCell(grid, row, 2, tokens[k]);
        if (!isBye(k)) {
            row += k % 2 == 0 ? 2 * d : first.step;
            continue;
        }
        if (k % 2 == 1) {
            // A bye at the bottom: the top slot goes on.
            const int top = row - 2 * d, info = row - d;
            SeedCell(grid, info, 7, grid.GetText(top, 2));
            if (fresh) grid.SetText(info, 8, grid.GetText(top, 3));
            EmptyGame(grid, top, info, row, 0);
            row += first.step;
            continue;
        }
        const int info = row + d, bottom = row + 2 * d;
        if (k + 1 < tokens.size() && !isBye(k + 1)) {
            // A bye at the top: the bottom slot goes on.
            SeedCell(grid, info, 7, tokens[k + 1]);
            if (fresh) grid.SetText(info, 8, grid.GetText(bottom, 3));
            EmptyGame(grid, row, info, bottom, 0);
        } else {
            // Both slots empty: nothing goes on, and with many byes the
            // second-round game this one feeds has only its other team,
            // which goes on to the third round.
            EmptyGame(grid, row, info, bottom, 0);
            SeedCell(grid, info, 7, CString());
            if (fresh) grid.SetText(info, 8, CString());
            if (manyByes) {
                int remembered = -1;
                for (int r = info; r >= 0 && grid.GetBack(r, 9) == kBracketGameColor; --r) {
                    bool moved = false;
                    if (grid.GetBack(r, 8) == kBracketInfoColor) {
                        remembered = r;
                    } else if (remembered >= 0 && grid.GetBack(r, 8) == kBracketGameColor) {
                        SeedCell(grid, remembered, 12, grid.GetText(r, 7));
                        if (fresh) grid.SetText(remembered, 13, grid.GetText(r, 8));
                        moved = true;
                    }
                    for (int c = 5; c <= 9; ++c) {
                        grid.ClearCell(r, c);
                        grid.SetBack(r, c, kBracketWhite);
                    }
                    if (moved) break;
                }
            }
        }
        ++k;
        row += 2 * d + first.step;
    }
    if (!manyByes) return;

    // The first round goes: the second block becomes the first, and the
    // seeds of the half-size template stand in its slots.
    for (int c = 4; c >= 0; --c) grid.RemoveColumn(c);
    drawing.seedTokens = templates.LosersSeeds(nSize / 2);
    const LosersSpacing second = LosersRoundSpacing(nSize / 4, false);
    row = second.top;
    for (size_t k = 0; row < grid.GetRowCount() && k < drawing.seedTokens.size(); ++k) {
        const CString& token = drawing.seedTokens[k];
        if (grid.GetText(row, 8).Find("Winner G") >= 0) {
            // The slot is fed by a game of the first block: its team row
            // with no seed yet takes the token.
            int r = row;
            while (r < grid.GetRowCount() && grid.GetBack(r, 3) != kBracketGameColor) ++r;
            if (r < grid.GetRowCount() && !grid.GetText(r, 2).IsEmpty()) {
                --r;
                while (r >= 0 && grid.GetBack(r, 3) != kBracketGameColor) --r;
            }
            SeedCell(grid, r, 2, token);
        } else {
            SeedCell(grid, row, 7, token);
        }
        row += k % 2 == 0 ? 2 * second.distance : second.step;
    }
}

void DrawLosersSide(const CBracketDrawRequest& request, CBracketGameSource* pGames,
                    const CBracketSeedTemplates& templates, CBracketDrawing& drawing) {
    CBracketGrid& grid = drawing.grid;
    const CQBBracket& bracket = request.bracket;
    const int S = BracketSize(bracket.GetNumberOfTeams());
    const int e = SizeExponent(S);
    const int R = 2 * (e - 1);
    const bool fresh = !request.existing;
    const CString winners =
        CQBBrackets::SideAbbreviation(bracket.GetBracketAbbreviation(), CQBBrackets::kWinnersAbbreviationEnding);

    for (int r = 0; r < R; ++r) AddBlock(grid, CString::Sprintf("Round %d", r + 1), false);
    AddChampionColumn(grid);
    const int rows = LosersRowCount(S);
    for (int r = 0; r <= rows; ++r) grid.AddRow();

    int number = 1;
    const CQBGame* last = nullptr;
    int G = S / 2;
    for (int r = 0; r < R; ++r) {
        const int c = 5 * r;
        // The game numbers of the main-side round whose losers drop in.
        drawing.gameNumbers.clear();
        if (fresh) drawing.gameNumbers = templates.GameNumbers(r % 2 == 0 ? 2 * G : G);
        size_t next = 0;
        const LosersSpacing spacing = LosersRoundSpacing(G, r % 2 == 1);
        const int d = spacing.distance;
        for (int g = 0, t = spacing.top; g < G / 2; ++g, t += 2 * d + spacing.step) {
            GameDraw game;
            game.top = t;
            game.info = t + d;
            game.bottom = t + 2 * d;
            game.column = c;
            game.label = BracketGameLabel(number);
            game.existing = request.existing;
            game.game = request.existing && pGames ? pGames->FindGame(game.label) : nullptr;
            game.paintMissing = true;
            if (fresh) {
                // Round 0 takes losers of the main side; a later round the
                // winners of the games before it, and losers where no game
                // feeds a top slot.
                const CString from = grid.GetText(t, c - 3);
                game.topHolder = r > 0 && !from.IsEmpty() ? BracketWinnerOf(from)
                                                          : LoserOf(drawing.gameNumbers, next, winners, S);
                game.bottomHolder = r > 0 ? BracketWinnerOf(grid.GetText(game.bottom, c - 3))
                                          : LoserOf(drawing.gameNumbers, next, winners, S);
            }
            DrawGameCells(grid, game, pGames);
            last = game.game;
            ++number;
        }
        grid.SetText(rows, c, CString::Sprintf("%d", d - 1));
        grid.SetTextColor(rows, c, kBracketWhite);
        if (r % 2 == 1) G /= 2;
    }

    const int lastColumn = grid.GetColumnCount() - 1;
    CString champion = BracketWinnerOf(grid.GetText(kLosersFinalRow, lastColumn - 3));
    if (request.existing && last && last->GetPlayed()) {
        auto teamName = [pGames](long lTeamID) { return pGames->TeamName(lTeamID); };
        const bool topWins = BracketHomeSideWins(*last) == last->GetHomeHigh();
        champion = topWins ? last->GetTopTeamName(teamName) : last->GetBottomTeamName(teamName);
    }
    grid.SetText(kLosersFinalRow, lastColumn, champion);
    grid.SetBack(kLosersFinalRow, lastColumn, kBracketGameColor);

    drawing.seedTokens.clear();
    SeedLosersFirstRound(request, templates, S, drawing);
}

}  // namespace

CString BracketSizeError(int nTeams, bool bDoubleElimination) {
    if (nTeams < 2) return "A bracket needs at least 2 teams.";
    if (bDoubleElimination && nTeams < kMinDoubleEliminationTeams)
        return CString::Sprintf("A double-elimination bracket needs at least %d teams.", kMinDoubleEliminationTeams);
    if (nTeams > kMaxDrawnBracketTeams)
        return CString::Sprintf("A bracket can have at most %d teams.", kMaxDrawnBracketTeams);
    return CString();
}

bool DrawBracket(const CBracketDrawRequest& request, CBracketGameSource* pGames,
                 const CBracketSeedTemplates& templates, CBracketDrawing& drawing, CString& strError) {
    drawing = CBracketDrawing();
    const CQBBracket& bracket = request.bracket;
    drawing.losersSide = bracket.GetLosersSide();
    drawing.doubleElimination = bracket.GetDoubleElimination() || drawing.losersSide;
    strError = BracketSizeError(bracket.GetNumberOfTeams(), drawing.doubleElimination);
    if (!strError.IsEmpty()) {
        drawing = CBracketDrawing();
        return false;
    }
    if (drawing.losersSide)
        DrawLosersSide(request, pGames, templates, drawing);
    else
        DrawMainSide(request, pGames, templates, drawing);
    return true;
}

bool DrawStoredBracket(CDatabase* pDatabase, const CQBBracket& bracket, const CBracketSeedTemplates& templates,
                       CBracketDrawing& drawing, CString& strError) {
    CBracketDrawRequest request;
    request.bracket = bracket;
    request.existing = true;
    CBracketDatabaseGames games(pDatabase, bracket.GetID());
    if (!DrawBracket(request, &games, templates, drawing, strError)) return false;
    strError = games.GetError();
    return strError.IsEmpty();
}

bool CBracketOpen::Open(long lBracketID, bool bExisting, const CBracketSeedTemplates& templates,
                        CStoredBracket& stored) {
    stored = CStoredBracket();
    CString error;
    try {
        CQBBrackets brackets(m_pDatabase);
        const int n = brackets.SelectByID(lBracketID);
        if (n <= 0) {
            AfxMessageBox(n < 0 ? brackets.GetLastError() : CString(kMissingText));
            return false;
        }
        stored.bracket = *brackets.GetAt(0);
        stored.existing = bExisting;
        // A losers side whose games were never saved is laid out anew; a
        // count that fails is told, not taken for a side without games
        // (drawn anew, its save would store its games a second time).
        if (stored.existing && stored.bracket.GetLosersSide()) {
            CQBGames games(brackets.GetDatabase());
            const int count = games.CountQBGamesByQBBracketID(lBracketID);
            if (count < 0) {
                AfxMessageBox(games.GetLastError(), MB_ICONERROR);
                return false;
            }
            if (count == 0) stored.existing = false;
        }
        bool drawn = false;
        if (stored.existing) {
            drawn = DrawStoredBracket(brackets.GetDatabase(), stored.bracket, templates, stored.drawing, error);
        } else {
            CBracketDrawRequest request;
            request.bracket = stored.bracket;
            drawn = DrawBracket(request, nullptr, templates, stored.drawing, error);
        }
        // A failed read still shows what could be read.
        if (!error.IsEmpty()) AfxMessageBox(error, MB_ICONERROR);
        return drawn || stored.drawing.grid.GetColumnCount() > 0;
    } catch (CDBException* e) {
        AfxMessageBox(VkDatabaseErrorText(e), MB_ICONERROR);
        e->Delete();
        return false;
    }
}

namespace {

// The block walk of the save and the click handling: for the block that
// starts at column c, its working column and distance.
CBracketFrame BlockFrame(const CBracketDrawing& drawing, int c) {
    const CBracketGrid& grid = drawing.grid;
    CBracketFrame frame;
    frame.column = c;
    if (drawing.losersSide) {
        frame.distance = static_cast<int>(grid.GetNumber(grid.GetRowCount() - 1, c)) + 1;
    } else if (drawing.doubleElimination && c >= grid.GetColumnCount() - 13) {
        frame.distance = 1;
        frame.offset = 1;
        frame.championship = true;
    } else {
        frame.distance = c / kBracketColumnsPerRound < 30 ? 1 << (c / kBracketColumnsPerRound) : -1;
    }
    return frame;
}

}  // namespace

std::vector<CBracketFrame> BracketGameFrames(const CBracketDrawing& drawing) {
    const CBracketGrid& grid = drawing.grid;
    std::vector<CBracketFrame> frames;
    for (int c = 0; c < grid.GetColumnCount() - 1; c += kBracketColumnsPerRound) {
        CBracketFrame block = BlockFrame(drawing, c);
        if (block.championship) ++c;  // past the spacer
        for (int row = 0; row <= grid.GetRowCount() - 2; ++row) {
            if (!grid.HoldsGame(row, c)) continue;
            CBracketFrame frame = block;
            frame.infoRow = row;
            frames.push_back(frame);
        }
    }
    return frames;
}

CBracketFrame BracketFrameAt(const CBracketDrawing& drawing, int nRow, int nColumn) {
    const CBracketGrid& grid = drawing.grid;
    if (!grid.Inside(nRow, nColumn)) return CBracketFrame();
    int start = nColumn / kBracketColumnsPerRound * kBracketColumnsPerRound;
    CBracketFrame frame = BlockFrame(drawing, start);
    if (frame.championship) {
        // A click in the second championship block lands four columns
        // right of its first column.
        if (nColumn >= grid.GetColumnCount() - 7) start -= 4;
        frame.column = start;
    }
    frame.infoRow = nRow;
    return frame;
}

CString BracketInfoText(const CString& strDate, const CString& strTime, const CString& strArea) {
    return strDate + kBracketInfoSeparator + strTime + kBracketInfoSeparator + strArea;
}

bool SplitBracketInfoText(const CString& strText, CString& strDate, CString& strTime, CString& strArea) {
    const CString separator = kBracketInfoSeparator;
    const int first = strText.Find(separator);
    const int second = first < 0 ? -1 : strText.Find(separator, first + separator.GetLength());
    if (second < 0) {
        strDate.Empty();
        strTime.Empty();
        strArea.Empty();
        return false;
    }
    strDate = strText.Left(first);
    strTime = strText.Mid(first + separator.GetLength(), second - first - separator.GetLength());
    strArea = strText.Mid(second + separator.GetLength());
    return true;
}

bool IsBracketPlaceHolder(const CString& strText, bool bBottomSlot) {
    for (const char* mark : {"Winner G", "Loser G", "BYE (Double ", "::G"})
        if (strText.Find(mark) >= 0) return true;
    return bBottomSlot && strText.Find(CQBBrackets::kChampionEnding) >= 0;
}

void SetBracketTeam(CBracketGrid& grid, const CBracketFrame& frame, bool bTop, const CString& strName, long lTeamID) {
    if (!frame.IsValid()) return;
    const int row = bTop ? frame.TopRow() : frame.BottomRow();
    grid.SetText(row, frame.WorkColumn() + 3, strName);
    grid.SetTeamID(row, frame.WorkColumn(), lTeamID);
    grid.SetTeamSet(row, frame.WorkColumn(), true);
}

void SetBracketInformation(CBracketGrid& grid, const CBracketFrame& frame, const CString& strText) {
    if (frame.IsValid()) grid.SetText(frame.infoRow, frame.WorkColumn() + 3, strText);
}

