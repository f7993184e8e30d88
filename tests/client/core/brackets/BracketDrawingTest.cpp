// Drawing brackets into the grid model: the main side and the losers side,
// new (place holders, seeds and byes from the shipped templates) and stored
// (the games looked up by label), and the game frames that the window and
// the save walk.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "client/core/brackets/BracketDrawing.h"
#include "data/BracketRules.h"
#include "tests/client/core/brackets/SeedTemplateFiles.h"

namespace {

using Tokens = std::vector<CString>;

using vktest::kShipped;

Tokens TeamNames(int n) {
    Tokens names;
    for (int i = 1; i <= n; ++i) names.push_back(CString::Sprintf("Team %d", i));
    return names;
}

struct Kind {
    bool doubleElimination = false;
    bool losersSide = false;
};
constexpr Kind kSingle{false, false};
constexpr Kind kDouble{true, false};
constexpr Kind kLosers{true, true};

CBracketDrawRequest Request(int nTeams, Kind kind, const char* abbreviation = "MB", bool bExisting = false) {
    CBracketDrawRequest request;
    request.bracket.SetID(bExisting ? 7 : -1);
    request.bracket.SetNumberOfTeams(nTeams);
    request.bracket.SetDoubleElimination(kind.doubleElimination);
    request.bracket.SetLosersSide(kind.losersSide);
    request.bracket.SetBracketAbbreviation(abbreviation);
    request.existing = bExisting;
    request.seedNames = TeamNames(nTeams);
    return request;
}

CBracketDrawing Draw(const CBracketDrawRequest& request, CBracketGameSource* pGames = nullptr,
                     const CBracketSeedTemplates& templates = kShipped) {
    CBracketDrawing drawing;
    CString error;
    EXPECT_TRUE(DrawBracket(request, pGames, templates, drawing, error)) << error;
    return drawing;
}

struct Cell {
    int row, column;
    const char* text;
};

void ExpectCells(const CBracketGrid& grid, std::initializer_list<Cell> cells, const char* what) {
    for (const Cell& c : cells)
        EXPECT_EQ(grid.GetText(c.row, c.column), c.text) << what << " (" << c.row << ", " << c.column << ")";
}

// The ids of block rows, at the block's first working column: game ids
// (kBracketNoGame: the row holds no game) and team ids.
struct Id {
    int row, column;
    long id;
};

void ExpectGameIDs(const CBracketGrid& grid, std::initializer_list<Id> ids, const char* what) {
    for (const Id& i : ids)
        EXPECT_EQ(grid.GetGameID(i.row, i.column), i.id) << what << " (" << i.row << ", " << i.column << ")";
}

void ExpectTeamIDs(const CBracketGrid& grid, std::initializer_list<Id> ids, const char* what) {
    for (const Id& i : ids)
        EXPECT_EQ(grid.GetTeamID(i.row, i.column), i.id) << what << " (" << i.row << ", " << i.column << ")";
}

// The labels of the games in the order the frames walk them.
Tokens FrameLabels(const CBracketDrawing& drawing) {
    Tokens labels;
    for (const CBracketFrame& f : BracketGameFrames(drawing))
        labels.push_back(drawing.grid.GetText(f.infoRow, f.WorkColumn() + 2));
    return labels;
}

Tokens Labels(int nFirst, int nLast) {
    Tokens labels;
    for (int i = nFirst; i <= nLast; ++i) labels.push_back(BracketGameLabel(i));
    return labels;
}

// ---- sizes, columns and round titles

TEST(BracketDrawingTest, RoundsColumnsAndRowsFollowTheNumberOfTeams) {
    struct Case {
        int teams;
        Kind kind;
        Tokens titles;
        int columns, rows;
    };
    const Case cases[] = {
        {2, kSingle, {"Finals"}, 6, 5},
        {3, kSingle, {"Play In", "Finals"}, 11, 9},
        {4, kSingle, {"Semifinals", "Finals"}, 11, 9},
        {5, kSingle, {"Play In", "Semifinals", "Finals"}, 16, 17},  // too few for "Quarterfinals"
        {16, kSingle, {"Play In", "Quarterfinals", "Semifinals", "Finals"}, 21, 33},
        {32, kSingle, {"Play In", "Round 1", "Quarterfinals", "Semifinals", "Finals"}, 26, 65},
        {8, kDouble, {"Quarterfinals", "Semifinals", "Finals", "Championship", "Championship(2)"}, 28, 17},
        {8, kLosers, {"Round 1", "Round 2", "Round 3", "Round 4"}, 21, 55},
        {4, kLosers, {"Round 1", "Round 2"}, 11, 41},
        {64, kLosers, {"Round 1", "Round 2", "Round 3", "Round 4", "Round 5", "Round 6", "Round 7", "Round 8",
                       "Round 9", "Round 10"}, 51, 69},
    };
    for (const Case& c : cases) {
        const CBracketDrawing drawing = Draw(Request(c.teams, c.kind));
        const CBracketGrid& grid = drawing.grid;
        EXPECT_EQ(grid.GetColumnCount(), c.columns) << c.teams;
        EXPECT_EQ(grid.GetRowCount(), c.rows) << c.teams;
        Tokens titles;
        for (int col = 0; col < grid.GetColumnCount() - 1; ++col)
            if (titles.empty() || titles.back() != grid.GetColumn(col).group)
                titles.push_back(grid.GetColumn(col).group);
        EXPECT_EQ(titles, c.titles) << c.teams;
        const CBracketColumn& champion = grid.GetColumn(grid.GetColumnCount() - 1);
        EXPECT_EQ(champion.caption, "Champion");
        EXPECT_EQ(champion.group, "");
        // Each block: two hidden columns, the seed, the names, the scores.
        EXPECT_TRUE(grid.GetColumn(0).hidden && grid.GetColumn(1).hidden);
        EXPECT_FALSE(grid.GetColumn(2).hidden);
        EXPECT_EQ(grid.GetColumn(3).caption, kBracketInfoCaption);
        EXPECT_EQ(grid.GetColumn(3).textLimit, 240);
    }
}

TEST(BracketDrawingTest, SizesTheWindowDoesNotDrawAreRefusedBeforeAnythingIsDrawn) {
    for (const auto& [teams, kind] : {std::pair{3, kDouble}, std::pair{2, kLosers}, std::pair{65, kSingle},
                                      std::pair{128, kLosers}, std::pair{1, kSingle}}) {
        CBracketDrawing drawing;
        drawing.grid.AddColumn("x", "y", 80, 10, false);
        CString error;
        EXPECT_FALSE(DrawBracket(Request(teams, kind), nullptr, kShipped, drawing, error)) << teams;
        EXPECT_EQ(error, BracketSizeError(teams, true)) << teams;
        EXPECT_EQ(drawing.grid.GetColumnCount(), 0);
        EXPECT_EQ(drawing.grid.GetRowCount(), 0);
    }
}

// ---- the main side

TEST(BracketDrawingTest, ANewDoubleEliminationWinnersSideOfEightTeams) {
    const CBracketDrawing drawing = Draw(Request(8, kDouble, "MB"));
    const CBracketGrid& grid = drawing.grid;
    ExpectCells(grid,
                {// labels
                 {2, 2, "G1"}, {6, 2, "G2"}, {10, 2, "G3"}, {14, 2, "G4"}, {4, 7, "G5"}, {12, 7, "G6"},
                 {8, 12, "G7"}, {9, 18, "G8"}, {10, 24, "G9"},
                 // the first round seeded 1, 8, 4, 5, 3, 6, 7, 2 with the teams' names
                 {1, 2, "1"}, {1, 3, "Team 1"}, {3, 2, "8"}, {3, 3, "Team 8"}, {5, 2, "4"}, {7, 3, "Team 5"},
                 {9, 2, "3"}, {11, 2, "6"}, {13, 2, "7"}, {15, 2, "2"}, {15, 3, "Team 2"},
                 // later slots name the games that feed them
                 {2, 8, "Winner G1"}, {6, 8, "Winner G2"}, {10, 8, "Winner G3"}, {14, 8, "Winner G4"},
                 {4, 13, "Winner G5"}, {12, 13, "Winner G6"},
                 {8, 19, "Winner G7"}, {10, 19, "MBL::Champion"},
                 {9, 25, "Winner G8"}, {11, 25, "Loser G8"},
                 {10, 27, "Winner G9"}},
                "double 8");
    // Unsaved games.
    ExpectGameIDs(grid, {{2, 0, kBracketUnsavedGame}, {4, 5, kBracketUnsavedGame}, {8, 10, kBracketUnsavedGame},
                         {9, 16, kBracketUnsavedGame}, {10, 22, kBracketUnsavedGame}},
                  "double 8");
    EXPECT_EQ(FrameLabels(drawing), Labels(1, 9));
    // Bars, connectors, the spacer of a championship game and editable
    // information cells.
    for (const auto& [row, column] : {std::pair{1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {8, 15}, {8, 18}, {9, 20},
                                      {9, 21}, {10, 27}})
        EXPECT_EQ(grid.GetBack(row, column), kBracketGameColor) << row << ", " << column;
    for (const auto& [row, column] : {std::pair{2, 3}, {4, 8}, {9, 19}, {10, 25}})
        EXPECT_EQ(grid.GetBack(row, column), kBracketInfoColor) << row << ", " << column;
    EXPECT_EQ(grid.GetBack(0, 4), kBracketNoFill);
}

TEST(BracketDrawingTest, ByesRemoveTheirGamesAndMoveTheOtherTeamOn) {
    // Eight slots for six teams: the byes 8 and 7.
    const CBracketDrawing drawing = Draw(Request(6, kSingle));
    const CBracketGrid& grid = drawing.grid;
    ExpectCells(grid,
                {{5, 2, "4"}, {5, 3, "Team 4"}, {7, 2, "5"}, {7, 3, "Team 5"}, {9, 2, "3"}, {9, 3, "Team 3"},
                 {11, 2, "6"}, {11, 3, "Team 6"},
                 // the bye 8 under seed 1, the bye 7 over seed 2
                 {1, 2, ""}, {1, 3, ""}, {2, 0, ""}, {2, 2, ""}, {3, 2, ""}, {2, 7, "1"}, {2, 8, "Team 1"},
                 {13, 2, ""}, {14, 0, ""}, {15, 2, ""}, {15, 3, ""}, {14, 7, "2"}, {14, 8, "Team 2"},
                 {6, 8, "Winner G2"}, {10, 8, "Winner G3"}},
                "six of eight");
    ExpectGameIDs(grid, {{2, 0, kBracketNoGame}, {14, 0, kBracketNoGame}}, "six of eight");
    for (int row = 1; row <= 3; ++row)
        for (int column = 0; column <= 4; ++column) EXPECT_EQ(grid.GetBack(row, column), kBracketWhite) << row;
    EXPECT_EQ(FrameLabels(drawing), (Tokens{"G2", "G3", "G5", "G6", "G7"}));

    // A full bracket keeps every game.
    EXPECT_EQ(FrameLabels(Draw(Request(8, kSingle))), Labels(1, 7));
}

class BracketTemplateTest : public vktest::SeedTemplateFolderTest {};

// Templates the seeding cannot follow leave empty slots: two byes in one
// game, a last bye without a partner, seeds without a team, tokens that
// are no seed.
TEST_F(BracketTemplateTest, TemplatesWithoutATeamForASlotLeaveItEmpty) {
    CBracketDrawRequest request = Request(6, kSingle);
    request.seedNames.resize(4);  // fewer names than teams
    const CBracketDrawing drawing = Draw(request, nullptr, Write("[8]\nTotal=1\n1=1,4,7,8,x,5,6,0,9\n"));
    ExpectCells(drawing.grid,
                {{1, 3, "Team 1"}, {3, 3, "Team 4"},
                 // 7 and 8 both byes: the game goes, nothing moves on
                 {5, 2, ""}, {7, 2, ""}, {6, 7, ""}, {6, 8, "Winner G2"},
                 // "x" and "0" are slots without a seed; 5 and 6 have no name
                 {9, 2, "x"}, {9, 3, ""}, {11, 2, "5"}, {11, 3, ""}, {13, 2, "6"}, {15, 2, "0"}, {15, 3, ""}},
                "odd template");
    EXPECT_EQ(FrameLabels(drawing), (Tokens{"G1", "G3", "G4", "G5", "G6", "G7"}));

    // An empty template seeds nothing and removes nothing.
    const CBracketDrawing plain = Draw(Request(6, kSingle), nullptr, Write(""));
    EXPECT_EQ(plain.grid.GetText(1, 2), "");
    EXPECT_EQ(plain.grid.GetText(1, 3), "");
    EXPECT_EQ(FrameLabels(plain), Labels(1, 7));
}

// ---- the losers side

TEST(BracketDrawingTest, ANewLosersSideOfEightTeams) {
    const CBracketDrawing drawing = Draw(Request(8, kLosers, "AL"));
    const CBracketGrid& grid = drawing.grid;
    ExpectCells(grid,
                {// round 1: G1 on rows 4/12/20, G2 on 36/44/52, losers of the first round
                 {12, 2, "G1"}, {44, 2, "G2"},
                 {4, 3, "Loser AW::G1"}, {20, 3, "Loser AW::G2"}, {36, 3, "Loser AW::G3"}, {52, 3, "Loser AW::G4"},
                 {4, 2, "8"}, {20, 2, "5"}, {36, 2, "6"}, {52, 2, "7"},
                 // round 2: G3 on 0/6/12, G4 on 32/38/44
                 {6, 7, "G3"}, {38, 7, "G4"}, {0, 8, "Loser AW::G5"}, {12, 8, "Winner G1"},
                 {32, 8, "Loser AW::G6"}, {44, 8, "Winner G2"},
                 // round 3: G5 on 6/22/38
                 {22, 12, "G5"}, {6, 13, "Winner G3"}, {38, 13, "Winner G4"},
                 // round 4: G6 on 0/11/22
                 {11, 17, "G6"}, {0, 18, "Loser AW::G7"}, {22, 18, "Winner G5"},
                 {11, 20, "Winner G6"},
                 // the distance row
                 {54, 0, "7"}, {54, 5, "5"}, {54, 10, "15"}, {54, 15, "10"}},
                "losers 8");
    ExpectGameIDs(grid, {{12, 0, kBracketUnsavedGame}, {44, 0, kBracketUnsavedGame}}, "losers 8");
    EXPECT_EQ(grid.GetTextColor(54, 15), kBracketWhite);
    EXPECT_EQ(grid.GetBack(12, 3), kBracketInfoColor);
    EXPECT_EQ(FrameLabels(drawing), Labels(1, 6));
    const std::vector<CBracketFrame> frames = BracketGameFrames(drawing);
    EXPECT_EQ(frames[0].distance, 8);
    EXPECT_EQ(frames[5].distance, 11);
}

TEST(BracketDrawingTest, LosersSidesOfFourAndSixtyFourTeams) {
    const CBracketDrawing four = Draw(Request(4, kLosers, "BL"));
    ExpectCells(four.grid,
                {{22, 2, "G1"}, {6, 3, "Loser BW::G1"}, {38, 3, "Loser BW::G2"}, {6, 2, "4"}, {38, 2, "3"},
                 {11, 7, "G2"}, {0, 8, "Loser BW::G3"}, {22, 8, "Winner G1"}, {11, 10, "Winner G2"}},
                "losers 4");
    const CBracketDrawing big = Draw(Request(64, kLosers, "CL"));
    for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(big.grid.GetText(4 + 4 * g, 3), CString::Sprintf("Loser CW::G%d", 2 * g + 1)) << g;
        EXPECT_EQ(big.grid.GetText(5 + 4 * g, 2), CString::Sprintf("G%d", g + 1)) << g;
    }
    EXPECT_EQ(FrameLabels(big), Labels(1, 62));
}

TEST(BracketDrawingTest, LosersSideByesRemoveTheirGames) {
    // Seven of eight: the bye 8 removes the first game; 5 and its slot's
    // place holder move on.
    const CBracketDrawing seven = Draw(Request(7, kLosers, "AL"));
    ExpectCells(seven.grid,
                {{4, 3, ""}, {12, 2, ""}, {20, 3, ""}, {12, 7, "5"}, {12, 8, "Loser AW::G2"},
                 {36, 2, "6"}, {52, 2, "7"}},
                "losers 7 of 8");
    ExpectGameIDs(seven.grid, {{12, 0, kBracketNoGame}, {44, 0, kBracketUnsavedGame}}, "losers 7 of 8");
    EXPECT_EQ(seven.grid.GetColumnCount(), 21);  // not many byes: the first round stays

    // Eleven of sixteen: many byes, the first round goes and the template of
    // eight seeds the new first round.
    const CBracketDrawing eleven = Draw(Request(11, kLosers, "AL"));
    EXPECT_EQ(eleven.grid.GetColumnCount(), 26);
    EXPECT_EQ(eleven.grid.GetColumn(0).group, "Round 2");
    EXPECT_EQ(eleven.seedTokens, kShipped.LosersSeeds(8));
    EXPECT_EQ(FrameLabels(eleven).front(), "G5");
}

TEST_F(BracketTemplateTest, ALosersSideWithAnEmptyFirstGameOrShortGameNumbersStaysInsideTheGrid) {
    // The first game of sixteen has two byes: the second-round game it feeds
    // keeps only its top team, which moves on to the third round from row 0.
    const CBracketSeedTemplates file = Write("[16L]\nTotal=1\n1=13,12,16,9,14,11,10,15\n"
                                             "[8L]\nTotal=1\n1=8,5,6,7\n"
                                             "[16GN]\nTotal=1\n1=49,50,51,52,53,54,55,56\n"
                                             "[8GN]\nTotal=1\n1=57\n");
    const CBracketDrawing drawing = Draw(Request(11, kLosers, "AL"), nullptr, file);
    EXPECT_EQ(drawing.grid.GetColumnCount(), 26);
    // The moved team stands in the new second block's top slot of its game.
    EXPECT_EQ(drawing.grid.GetText(4, 8), "Loser AW::G9");
    // The game numbers ran short after one: the other slots name no game.
    const CBracketDrawing eight = Draw(Request(8, kLosers, "AL"), nullptr, file);
    ExpectCells(eight.grid, {{4, 3, "Loser AW::G1"}, {20, 3, ""}, {0, 8, ""}, {12, 8, "Winner G1"}}, "short");
}

// ---- stored brackets

CQBGame StoredGame(int nNumber, long lHome, long lAway, bool bHomeHigh, bool bPlayed, int nHome = 0, int nAway = 0) {
    CQBGame g;
    g.SetID(500 + nNumber);
    g.SetPlayoff(true);
    g.SetMatchUp(BracketGameLabel(nNumber));
    g.SetHomeTeamID(lHome);
    g.SetAwayTeamID(lAway);
    g.SetHomeHigh(bHomeHigh);
    g.SetPlayed(bPlayed);
    g.SetHomeScore(nHome);
    g.SetAwayScore(nAway);
    return g;
}

CBracketGameList FourTeams() {
    CBracketGameList games;
    for (long id = 1; id <= 4; ++id) games.SetTeamName(id, CString::Sprintf("Side %ld", id));
    return games;
}

TEST(BracketDrawingTest, AStoredBracketShowsItsGamesAndItsChampion) {
    CBracketGameList games = FourTeams();
    CQBGame first = StoredGame(1, 1, 4, true, true, 7, 3);
    first.SetHomeSeed("1");
    first.SetAwaySeed("4");
    first.SetGameTime(COleDateTime(2026, 3, 5, 0, 0, 0));
    first.SetStartTime(COleDateTime(1899, 12, 30, 18, 30, 0));
    first.SetPlayingAreaID(9);
    games.SetAreaDisplayName(9, "North Gym :: Court 1");
    games.AddGame(first);
    CQBGame second = StoredGame(2, 2, 3, false, false);
    second.SetPlayoffHomeTeamName("");
    games.AddGame(second);
    // A tied final: the home side is champion, whichever slot it has.
    games.AddGame(StoredGame(3, 2, 1, false, true, 4, 4));

    const CBracketDrawing drawing = Draw(Request(4, kSingle, "SB", true), &games);
    const CBracketGrid& grid = drawing.grid;
    ExpectCells(grid,
                {{1, 2, "1"}, {1, 3, "Side 1"}, {1, 4, "7"},
                 {3, 2, "4"}, {3, 3, "Side 4"}, {3, 4, "3"},
                 {2, 3, "03/05/2026   06:30 PM   North Gym :: Court 1"},
                 // unplayed: the away side on top, no scores; seeds from the template
                 {5, 3, "Side 3"}, {7, 3, "Side 2"}, {5, 4, ""}, {5, 2, "3"},
                 {2, 8, "Side 1"}, {6, 8, "Side 2"}, {4, 10, "Side 2"}},
                "stored 4");
    ExpectGameIDs(grid, {{2, 0, 501}, {6, 0, 502}, {4, 5, 503}}, "stored 4");
    ExpectTeamIDs(grid, {{1, 0, 1}, {3, 0, 4}}, "stored 4");
    // Played games cannot be edited, the unplayed one can.
    EXPECT_EQ(grid.GetBack(2, 3), kBracketNoFill);
    EXPECT_EQ(grid.GetBack(6, 3), kBracketInfoColor);

    // A game the stored bracket lacks: no id, no names, not editable.
    CBracketGameList partial = FourTeams();
    partial.AddGame(first);
    const CBracketDrawing missing = Draw(Request(4, kSingle, "SB", true), &partial);
    ExpectCells(missing.grid, {{6, 2, "G2"}, {5, 3, ""}, {4, 10, "Winner G3"}}, "missing games");
    ExpectGameIDs(missing.grid, {{6, 0, kBracketNoGame}}, "missing games");
    EXPECT_EQ(missing.grid.GetBack(6, 3), kBracketNoFill);
    EXPECT_EQ(FrameLabels(missing), (Tokens{"G1"}));
}

// Stored games whose seeds are none of the template's: a game that a bye
// sends a team to, on either side and line, and the first round that many
// byes remove from a losers side, show the seeds stored.
TEST(BracketDrawingTest, StoredSeedsStandWhereTheTemplateWouldPutItsOwn) {
    const struct {
        int teams;
        Kind kind;
    } cases[] = {{6, kSingle}, {5, kDouble}, {7, kLosers}, {6, kLosers}, {11, kLosers}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.teams);
        CBracketGameList games = FourTeams();
        int n = 0;
        for (const CString& label : FrameLabels(Draw(Request(c.teams, c.kind)))) {
            CQBGame game = StoredGame(BracketNumber(label.Mid(1)), 1, 2, true, false);
            game.SetHomeSeed(CString::Sprintf("%d", 40 + n++));
            game.SetAwaySeed(CString::Sprintf("%d", 40 + n++));
            games.AddGame(game);
        }
        const CBracketDrawing drawing = Draw(Request(c.teams, c.kind, "SB", true), &games);
        int seen = 0;
        for (const CBracketFrame& f : BracketGameFrames(drawing)) {
            const CQBGame* game = games.FindGame(drawing.grid.GetText(f.infoRow, f.WorkColumn() + 2));
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(drawing.grid.GetText(f.TopRow(), f.WorkColumn() + 2), game->GetHomeSeed()) << game->GetMatchUp();
            EXPECT_EQ(drawing.grid.GetText(f.BottomRow(), f.WorkColumn() + 2), game->GetAwaySeed())
                << game->GetMatchUp();
            ++seen;
        }
        EXPECT_EQ(seen * 2, n);
    }
}

TEST(BracketDrawingTest, ARemovedSecondChampionshipHidesItsBlockAndCrownsTheFirstGamesWinner) {
    CBracketGameList games = FourTeams();
    for (int g = 1; g <= 4; ++g) games.AddGame(StoredGame(g, 1, 2, true, true, 5, 2));
    CQBGame second = StoredGame(5, 3, 1, true, true);
    second.SetResult(kQBResultRemoved);
    games.AddGame(second);
    const CBracketDrawing drawing = Draw(Request(4, kDouble, "DB", true), &games);
    const CBracketGrid& grid = drawing.grid;
    ASSERT_EQ(grid.GetColumnCount(), 23);
    for (int c = 16; c <= 21; ++c) EXPECT_TRUE(grid.GetColumn(c).hidden) << c;
    EXPECT_FALSE(grid.GetColumn(15).hidden);
    EXPECT_EQ(grid.GetText(5, 22), "Side 3");
    EXPECT_EQ(grid.GetBack(5, 22), kBracketGameColor);
    EXPECT_EQ(grid.GetText(6, 22), "");
}

TEST(BracketDrawingTest, ATiedLosersFinalCrownsTheHomeSideAsTheMainSideDoes) {
    for (bool homeHigh : {true, false}) {
        CBracketGameList games = FourTeams();
        games.AddGame(StoredGame(1, 1, 2, true, true, 3, 1));
        games.AddGame(StoredGame(2, 3, 1, homeHigh, true, 6, 6));
        const CBracketDrawing drawing = Draw(Request(4, kLosers, "EL", true), &games);
        EXPECT_EQ(drawing.grid.GetText(11, 10), "Side 3") << homeHigh;
        EXPECT_EQ(drawing.grid.GetText(homeHigh ? 0 : 22, 8), "Side 3") << homeHigh;
    }
}

// ---- frames

TEST(BracketDrawingTest, AClickOnAnInformationCellFindsItsGamesFrame) {
    const CBracketDrawing drawing = Draw(Request(8, kDouble));
    struct Case {
        int row, column;
        int block, offset, distance;
        const char* label;
    };
    const Case cases[] = {{2, 3, 0, 0, 1, "G1"},
                          {4, 8, 5, 0, 2, "G5"},
                          {8, 13, 10, 0, 4, "G7"},
                          {9, 19, 15, 1, 1, "G8"},
                          {10, 25, 21, 1, 1, "G9"}};
    for (const Case& c : cases) {
        const CBracketFrame frame = BracketFrameAt(drawing, c.row, c.column);
        EXPECT_EQ(frame.column, c.block) << c.column;
        EXPECT_EQ(frame.offset, c.offset) << c.column;
        EXPECT_EQ(frame.distance, c.distance) << c.column;
        EXPECT_EQ(drawing.grid.GetText(frame.infoRow, frame.WorkColumn() + 2), c.label) << c.column;
    }
    const CBracketDrawing losers = Draw(Request(8, kLosers, "AL"));
    EXPECT_EQ(BracketFrameAt(losers, 22, 13).distance, 16);
    EXPECT_FALSE(BracketFrameAt(losers, 99, 3).IsValid());
}

TEST(BracketDrawingTest, PaintingAFrameColoursItsBarsAndConnector) {
    struct Case {
        CBracketFrame frame;
        std::vector<std::pair<int, int>> painted;
    };
    const Case cases[] = {
        {{0, 0, 2, 1, false}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {{0, 0, 2, 0, false}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {{5, 1, 2, 1, true}, {{1, 5}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {2, 10}, {3, 7}, {3, 8}, {3, 9}, {3, 10}}},
        {{0, 0, 2, -1, false}, {}},
    };
    for (const Case& c : cases) {
        CBracketGrid grid;
        for (int i = 0; i < 12; ++i) grid.AddColumn("", "", 80, 10, false);
        for (int i = 0; i < 5; ++i) grid.AddRow();
        grid.PaintFrame(c.frame, kBracketSelectedColor);
        std::vector<std::pair<int, int>> painted;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            for (int col = 0; col < grid.GetColumnCount(); ++col)
                if (grid.GetBack(r, col) == kBracketSelectedColor) painted.emplace_back(r, col);
        EXPECT_EQ(painted, c.painted) << c.frame.distance;
    }
}

}  // namespace

namespace {

// ---- the game editor's reads and writes

TEST(BracketEditTest, InformationTextsSplitAtTheirTwoSeparators) {
    struct Case {
        const char* text;
        bool split;
        const char *date, *time, *area;
    };
    const Case cases[] = {
        {"03/05/2026   06:30 PM   North Gym :: Court 1", true, "03/05/2026", "06:30 PM", "North Gym :: Court 1"},
        {"03/05/2026      Field", true, "03/05/2026", "", "Field"},
        {"03/05/2026   06:30 PM   ", true, "03/05/2026", "06:30 PM", ""},
        {"03/05/2026   06:30 PM", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        CString date = "x", time = "x", area = "x";
        EXPECT_EQ(SplitBracketInfoText(c.text, date, time, area), c.split) << c.text;
        EXPECT_EQ(date, c.date) << c.text;
        EXPECT_EQ(time, c.time) << c.text;
        EXPECT_EQ(area, c.area) << c.text;
        if (c.split) {
            EXPECT_EQ(BracketInfoText(date, time, area), c.text);
        }
    }
}

TEST(BracketEditTest, PlaceHoldersAreLockedRealTeamsAreNot) {
    struct Case {
        const char* text;
        bool top, bottom;
    };
    const Case cases[] = {{"Winner G3", true, true},       {"Loser G8", true, true},
                          {"Loser AW::G5", true, true},    {"BYE (Double 3)", true, true},
                          {"MBL::Champion", false, true},  {"Gators", false, false},
                          {"", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsBracketPlaceHolder(c.text, false), c.top) << c.text;
        EXPECT_EQ(IsBracketPlaceHolder(c.text, true), c.bottom) << c.text;
    }
}

// A team set on a championship game lands in its name column, past the
// block's spacer, as on any other game.
TEST(BracketEditTest, TeamsAndInformationLandInTheSelectedGamesCells) {
    CBracketDrawing drawing = Draw(Request(8, kDouble));
    struct Case {
        int row, column;  // the clicked information cell
        int name, id;     // the columns of the team's name and id
    };
    const Case cases[] = {{2, 3, 3, 0}, {4, 8, 8, 5}, {9, 19, 19, 16}, {10, 25, 25, 22}};
    for (const Case& c : cases) {
        const CBracketFrame frame = BracketFrameAt(drawing, c.row, c.column);
        SetBracketTeam(drawing.grid, frame, true, "Gators", 41);
        SetBracketTeam(drawing.grid, frame, false, "Owls", 42);
        SetBracketInformation(drawing.grid, frame, "03/05/2026   06:30 PM   Field");
        EXPECT_EQ(drawing.grid.GetText(frame.TopRow(), c.name), "Gators") << c.column;
        EXPECT_EQ(drawing.grid.GetTeamID(frame.TopRow(), c.id), 41) << c.column;
        EXPECT_EQ(drawing.grid.GetText(frame.BottomRow(), c.name), "Owls") << c.column;
        EXPECT_EQ(drawing.grid.GetTeamID(frame.BottomRow(), c.id), 42) << c.column;
        EXPECT_EQ(drawing.grid.GetText(c.row, c.column), "03/05/2026   06:30 PM   Field") << c.column;
    }
}

}  // namespace
