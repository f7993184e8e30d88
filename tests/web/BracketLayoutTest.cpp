// The bracket layouts as pure functions: the grids of small brackets
// written out by hand from the layout rules, larger ones checked by
// invariants, sizes and round names by table.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "web/BracketLayout.h"

namespace {

// Three different values, so an expected cell shows which of the colors the layout took; the third
// one is the shade of cells.
const CBracketColors kColors{"#111", "#222", "#333"};

// One side of a game: a team (id above 0, its name registered with the
// source) or a place holder (id -1 and the place holder's text).
struct Side {
    long team = -1;
    const char* holder = "";
    const char* seed = "";
    int score = 0;
};

// With both dates null a game's date line is a single "&nbsp;", written m:$N in the grids below.
COleDateTime NoDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

// A bracket game with its top and bottom side; home_high decides which of
// the two is the home side.
CQBGame Game(int nNumber, bool bHomeHigh, const Side& top, const Side& bottom, bool bPlayed = false) {
    // Builds a game from what the grid shows, top and bottom, and stores it as home and away. That
    // keeps the fixtures readable while the layout still has to do the mapping back through
    // home_high.
    CQBGame g;
    g.SetPlayoff(true);
    g.SetQBBracketID(1);
    // The label ties a game to its place: fixtures may leave out a number and the later games
    // still land where they belong.
    g.SetMatchUp(CString::Sprintf("G%d", nNumber));
    g.SetHomeHigh(bHomeHigh);
    // Example: Game(7, false, Alpha, Foxtrot) stores Foxtrot as home and Alpha as away, and the
    // grid must show Alpha on top again.
    const Side& home = bHomeHigh ? top : bottom;
    const Side& away = bHomeHigh ? bottom : top;
    g.SetHomeTeamID(home.team);
    g.playoff_home_team_name = home.holder;
    g.SetHomeSeed(home.seed);
    g.SetHomeScore(home.score);
    g.SetAwayTeamID(away.team);
    g.playoff_away_team_name = away.holder;
    g.SetAwaySeed(away.seed);
    g.SetAwayScore(away.score);
    g.SetPlayed(bPlayed);
    // The home score comes first, whichever side is on top. A fixture can overwrite this text
    // afterwards, as the removed championship game does.
    if (bPlayed) g.SetResult(CString::Sprintf("%d-%d", home.score, away.score));
    g.SetGameTime(NoDate());
    g.SetStartTime(NoDate());
    return g;
}

// Works on its own copy of the game and returns it. The day and the start time are two fields, the
// time sitting on the zero day 1899-12-30; the layout joins them, so 3/5 with 18:30 and area 7
// reads "3/5/2026", "6:30 PM", "F1".
CQBGame Dated(CQBGame g, int month, int day, int hour, int minute, long area) {
    g.SetGameTime(COleDateTime(2026, month, day, 0, 0, 0));
    g.SetStartTime(COleDateTime(1899, 12, 30, hour, minute, 0));
    g.SetPlayingAreaID(area);
    return g;
}

Side Team(long id, const char* seed = "", int score = 0) { return Side{id, "", seed, score}; }
Side Holder(const char* text, int score = 0) { return Side{-1, text, "", score}; }

// The id is the one that Game() stores in each game. The abbreviation matters for championship
// games, whose date line ends with it.
CQBBracket Bracket(int nTeams, bool bDouble, bool bLosers, const char* abbreviation = "CU") {
    CQBBracket b;
    b.SetID(1);
    b.SetBracketName("Cup");
    b.SetBracketAbbreviation(abbreviation);
    b.SetNumberOfTeams(nTeams);
    b.SetDoubleElimination(bDouble);
    b.SetLosersSide(bLosers);
    return b;
}

// ---- the grids written by hand
//
// A grid is a list of rows "r: cells" or "r1-r2: cells" (the same cells on
// every row from r1 to r2); rows not listed are empty. Cells are separated
// by "|", missing cells at the end of a row are empty:
//   .        empty, not shaded
//   *        empty, shaded
//   f:text   <font color="#111">text</font> (seeds, teams, scores, champion)
//   m:text   <font color="#222">text</font> (labels, date lines, advances)
//   l:text   <font color="#222" size="3">text</font> (loser champion)
// and a cell ending in * is shaded. In the texts "~" stands for three
// "&nbsp;" and "$N" for one.
struct Cell {
    // The text is the complete HTML of a cell, font tag included. The shade is a color or empty,
    // apart from the text, because a cell can be shaded without holding any.
    std::string text, shade;
};

// Example: "3/5/2026~F1" becomes the date, three "&nbsp;" and "F1". Other characters are copied as
// they are, so HTML entities such as "&amp;" in a token are compared literally.
std::string Expand(std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '~')
            out += "&nbsp;&nbsp;&nbsp;";
        else if (s.compare(i, 2, "$N") == 0) {
            out += "&nbsp;";
            // Steps over the N as well, so it is not copied as text.
            ++i;
        } else
            out += s[i];
    }
    return out;
}

Cell ParseCell(std::string token) {
    Cell c;
    // The star comes off before the test for an empty token. So "*" is a shaded cell without text,
    // while "f:*" is a shaded cell with an empty font tag, which is what an unplayed game's score
    // cell holds.
    if (!token.empty() && token.back() == '*') {
        c.shade = "#333";
        token.pop_back();
    }
    if (token.empty() || token == ".") return c;
    const std::string kind = token.substr(0, 2);
    const std::string text = Expand(token.substr(2));
    if (kind == "f:")
        c.text = "<font color=\"#111\">" + text + "</font>";
    else if (kind == "m:")
        c.text = "<font color=\"#222\">" + text + "</font>";
    else if (kind == "l:")
        c.text = "<font color=\"#222\" size=\"3\">" + text + "</font>";
    else
        ADD_FAILURE() << "bad cell token " << token;
    return c;
}

// Starts from a grid of empty cells and fills in the listed rows. Rows that are not listed stay
// empty and are compared too, so text or shade in the wrong row fails the test.
std::vector<std::vector<Cell>> ParseGrid(int nRows, int nColumns, const std::vector<std::string>& rows) {
    std::vector<std::vector<Cell>> grid(nRows, std::vector<Cell>(nColumns));
    for (const std::string& rowText : rows) {
        // Only the first colon divides rows from cells; the cells have colons of their own, as in
        // "f:(1)" or "6:30 PM".
        const auto colon = rowText.find(':');
        const std::string range = rowText.substr(0, colon);
        const auto dash = range.find('-');
        const int first = std::stoi(range.substr(0, dash));
        // "1-5" fills rows 1 to 5 with the same cells, "6" row 6 alone.
        const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        std::vector<Cell> cells;
        std::stringstream in(rowText.substr(colon + 1));
        std::string token;
        while (std::getline(in, token, '|')) {
            const auto b = token.find_first_not_of(' ');
            // Trims the spaces around a token and leaves those inside, so names such as "Winner
            // G1" survive.
            const auto e = token.find_last_not_of(' ');
            cells.push_back(ParseCell(b == std::string::npos ? "" : token.substr(b, e - b + 1)));
        }
        // A row with too many cells is a mistake in the expectation and is reported; the bounds in
        // the loop below keep it from writing past the grid.
        EXPECT_LE(static_cast<int>(cells.size()), nColumns) << rowText;
        for (int r = first; r <= last && r < nRows; ++r)
            for (size_t c = 0; c < cells.size() && c < static_cast<size_t>(nColumns); ++c) grid[r][c] = cells[c];
    }
    return grid;
}

void ExpectGrid(const CBracketLayout& layout, int nRows, int nColumns, const std::vector<std::string>& rows) {
    // A failed ASSERT leaves this function at once, so cells are not compared when the sizes
    // already differ.
    ASSERT_EQ(layout.GetRows(), nRows);
    ASSERT_EQ(layout.GetColumns(), nColumns);
    const auto expected = ParseGrid(nRows, nColumns, rows);
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nColumns; ++c) {
            EXPECT_EQ(layout.GetText(r, c).str(), expected[r][c].text) << "text of row " << r << ", column " << c;
            EXPECT_EQ(layout.GetShade(r, c).str(), expected[r][c].shade) << "shade of row " << r << ", column " << c;
        }
}

std::vector<std::string> Names(const CBracketLayout& layout) {
    std::vector<std::string> names;
    for (int i = 0; i < layout.roundNames.GetSize(); ++i) names.push_back(layout.roundNames[i].str());
    return names;
}

using Strings = std::vector<std::string>;

// Eight teams of the single and double fixtures.
void AddEightTeams(CBracketGameList& games) {
    // The ids 1 to 8 are also the seeds the fixtures use, which makes a team easy to follow
    // through a grid.
    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"};
    for (long i = 1; i <= 8; ++i) games.SetTeamName(i, names[i - 1]);
}

// The rounds of eight teams: G5 is missing, G7 a 2-2 final whose home side
// (the bottom slot) takes the tie.
void AddEightTeamRounds(CBracketGameList& games) {
    // Alpha and Echo win G1 and G2, G3 is not played, and Foxtrot wins G4. That is why G6 has
    // "Winner G3" as its top side and Foxtrot as its bottom side.
    games.AddGame(Game(1, true, Team(1, "1", 5), Team(8, "8", 2), true));
    games.AddGame(Game(2, true, Team(4, "4", 1), Team(5, "5", 4), true));
    games.AddGame(Game(3, true, Team(2, "2"), Team(7, "7")));
    games.AddGame(Game(4, true, Team(3, "3", 0), Team(6, "6", 2), true));
    games.AddGame(Game(6, true, Holder("Winner G3"), Team(6, "6")));
    games.AddGame(Game(7, false, Team(1, "1", 2), Team(6, "6", 2), true));
}

}  // namespace

// A round is titled by the round its games were stored with (the name that
// sets their win bonus): six teams open with their "Play In", and a stored
// title stands whatever the rule would say.
TEST(BracketLayout, TheRoundsAreTitledByTheirStoredRounds) {
    auto stored = [](CQBGame game, const char* round) {
        game.SetPlayoffRoundName(round);
        return game;
    };
    // Six teams use the places of an eight-team bracket: G1 and G4 are left out, and G5 has team 1
    // directly against the winner of G2. G6 is missing as well, yet each round still finds its
    // title from the games it has.
    CBracketGameList six;
    AddEightTeams(six);
    six.AddGame(stored(Game(2, true, Team(4, "4"), Team(5, "5")), "Play In"));
    six.AddGame(stored(Game(3, true, Team(2, "2"), Team(3, "3")), "Play In"));
    six.AddGame(stored(Game(5, true, Team(1, "1"), Holder("Winner G2")), "Semifinals"));
    six.AddGame(stored(Game(7, true, Holder("Winner G5"), Holder("Winner G6")), "Finals"));
    EXPECT_EQ(Names(LayOutMainBracket(Bracket(6, false, false), six, kColors)),
              (Strings{"Play In", "Semifinals", "Finals", "Champion"}));

    // Only the first round has a stored title. By the count of teams it would be "Quarterfinals",
    // as in the eight-team test below, so "Play In" proves that the stored one wins; the later
    // rounds fall back on the count.
    CBracketGameList eight;
    AddEightTeams(eight);
    eight.AddGame(stored(Game(1, true, Team(1, "1"), Team(8, "8")), "Play In"));
    EXPECT_EQ(Names(LayOutMainBracket(Bracket(8, false, false), eight, kColors)),
              (Strings{"Play In", "Semifinals", "Finals", "Champion"}));
}

TEST(BracketLayout, FourTeamSingleElimination) {
    CBracketGameList games;
    // The name holds each kind of character that HTML needs escaped: angle brackets, an ampersand
    // and double quotes. It must appear as text in the cell and not as a tag.
    games.SetTeamName(1, "<b>A&B \"Co\"</b>");
    games.SetTeamName(2, "Bravo");
    games.SetTeamName(3, "Charlie");
    games.SetTeamName(4, "Delta");
    games.SetAreaAbbreviation(7, "F1");
    // The playing area's abbreviation goes into the date line and must be escaped there too.
    games.SetAreaAbbreviation(8, "F&2");
    games.AddGame(Dated(Game(1, true, Team(1, "1", 3), Team(4, "4", 1), true), 3, 5, 18, 30, 7));
    games.AddGame(Game(2, false, Team(3, "3"), Team(2, "2")));
    // A minute below ten checks the padding: 19:05 must read "7:05 PM".
    games.AddGame(Dated(Game(3, true, Holder("Winner G1"), Holder("Winner G2")), 3, 12, 19, 5, 8));

    const CBracketLayout layout = LayOutMainBracket(Bracket(4, false, false), games, kColors);
    // Each round takes three columns (seed or label, team or date line, score), and one more holds
    // the champion: 2 * 3 + 1 = 7. G1 has its teams on rows 1 and 3 and its label on row 2; G2 has
    // its label on row 6. Rows 2 and 6 are then the team rows of G3, whose label and champion
    // stand on row 4, halfway between.
    ExpectGrid(layout, 8, 7,
               {
                   "1: f:(1)* | f:&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;* | f:3*",
                   "2: m:G1 | m:3/5/2026~6:30 PM~F1 | * | * | f:Winner G1* | f:*",
                   "3: f:(4)* | f:Delta* | f:1* | . | . | *",
                   "4: . | . | . | m:G3 | m:3/12/2026~7:05 PM~F&amp;2 | * | f:Winner G3*",
                   "5: f:(3)* | f:Charlie* | f:* | . | . | *",
                   "6: m:G2 | m:$N | * | * | f:Winner G2* | f:*",
                   "7: f:(2)* | f:Bravo* | f:*",
               });
    EXPECT_EQ(Names(layout), (Strings{"Semifinals", "Finals", "Champion"}));
    EXPECT_FALSE(layout.removed);
}

TEST(BracketLayout, EightTeamSingleElimination) {
    CBracketGameList games;
    AddEightTeams(games);
    AddEightTeamRounds(games);

    const CBracketLayout layout = LayOutMainBracket(Bracket(8, false, false), games, kColors);
    // With G5 missing, columns 3 to 5 stay empty from row 2 to 6, while G7 still stands in its
    // place with its teams on rows 4 and 12 and its label on row 8. Column 8 is shaded from row 4
    // to 12 to join the two sides. The 2-2 tie goes to Foxtrot, the home team, although it is the
    // bottom slot.
    ExpectGrid(layout, 16, 10,
               {
                   "1: f:(1)* | f:Alpha* | f:5*",
                   "2: m:G1 | m:$N | *",
                   "3: f:(8)* | f:Hotel* | f:2*",
                   "4: . | . | . | . | . | . | f:(1)* | f:Alpha* | f:2*",
                   "5: f:(4)* | f:Delta* | f:1* | . | . | . | . | . | *",
                   "6: m:G2 | m:$N | * | . | . | . | . | . | *",
                   "7: f:(5)* | f:Echo* | f:4* | . | . | . | . | . | *",
                   "8: . | . | . | . | . | . | m:G7 | m:$N | * | f:Foxtrot*",
                   "9: f:(2)* | f:Bravo* | f:* | . | . | . | . | . | *",
                   "10: m:G3 | m:$N | * | * | f:Winner G3* | f:* | . | . | *",
                   "11: f:(7)* | f:Golf* | f:* | . | . | * | . | . | *",
                   "12: . | . | . | m:G6 | m:$N | * | f:(6)* | f:Foxtrot* | f:2*",
                   "13: f:(3)* | f:Charlie* | f:0* | . | . | *",
                   "14: m:G4 | m:$N | * | f:(6)* | f:Foxtrot* | f:*",
                   "15: f:(6)* | f:Foxtrot* | f:2*",
               });
    // Eight teams fill the bracket, so without stored rounds the first title is "Quarterfinals".
    EXPECT_EQ(Names(layout), (Strings{"Quarterfinals", "Semifinals", "Finals", "Champion"}));
}

namespace {

// Four teams, double elimination: the winners half's rounds, and its two
// championship games G4 and G5.
CBracketGameList FourTeamWinnersHalf(bool bSecondGameRemoved) {
    // Two endings share the first three games. Either Delta wins G4 by 5-2 and G5 is still to be
    // played, or Alpha wins it by 6-1 and G5 is no longer needed.
    CBracketGameList games;
    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta"};
    for (long i = 1; i <= 4; ++i) games.SetTeamName(i, names[i - 1]);
    games.SetAreaAbbreviation(7, "F1");
    games.AddGame(Game(1, true, Team(1, "1", 3), Team(4, "4", 0), true));
    games.AddGame(Game(2, true, Team(2, "2", 1), Team(3, "3", 2), true));
    games.AddGame(Game(3, true, Team(1, "1", 4), Team(3, "3", 1), true));
    if (bSecondGameRemoved) {
        games.AddGame(Dated(Game(4, true, Team(1, "1", 6), Team(4, "4", 1), true), 4, 1, 18, 0, 7));
        // The game is flagged as played but has no real score; Game() gave it the result "0-0".
        // Only the text "Removed", set next, tells the layout that it was called off.
        CQBGame second = Game(5, true, Team(1, "1"), Holder("Loser G4"), true);
        second.SetResult("Removed");
        games.AddGame(second);
    } else {
        games.AddGame(Dated(Game(4, true, Team(1, "1", 2), Team(4, "4", 5), true), 4, 1, 18, 0, 7));
        games.AddGame(Game(5, true, Team(1, "1"), Team(4, "4")));
    }
    return games;
}

}  // namespace

TEST(BracketLayout, FourTeamDoubleEliminationWinnersHalf) {
    CBracketGameList games = FourTeamWinnersHalf(false);
    // Double elimination adds eight columns to the seven of a four-team bracket, giving 15. G4
    // takes the winner of G3 on row 4, the label row of G3, and the other side on row 6; G5
    // follows one row lower with its teams on rows 5 and 7. The champion therefore stands on row
    // 6.
    const CBracketLayout layout = LayOutMainBracket(Bracket(4, true, false, "SCW"), games, kColors);
    // The championship games take the place text from the bracket's
    // abbreviation, not from their playing area.
    ExpectGrid(layout, 8, 15,
               {
                   "1: f:(1)* | f:Alpha* | f:3*",
                   "2: m:G1 | m:$N | * | f:(1)* | f:Alpha* | f:4*",
                   "3: f:(4)* | f:Delta* | f:0* | . | . | *",
                   "4: . | . | . | m:G3 | m:$N | * | * | f:(1)* | f:Alpha* | f:2*",
                   "5: f:(2)* | f:Bravo* | f:1* | . | . | * | . | m:G4 | m:4/1/2026~6:00 PM~SCW | * | * | f:(1)* | "
                   "f:Alpha* | f:*",
                   "6: m:G2 | m:$N | * | f:(3)* | f:Charlie* | f:1* | . | f:(4)* | f:Delta* | f:5* | . | m:G5 | "
                   "m:$N | * | f:Winner G5*",
                   "7: f:(3)* | f:Charlie* | f:2* | . | . | . | . | . | l:Loser Champion | . | . | f:(4)* | "
                   "f:Delta* | f:*",
               });
    EXPECT_EQ(Names(layout), (Strings{"Semifinals", "Finals", "Championship", "Championship (2)", "Champion"}));
    // G5 is unplayed here, which is not the same as removed: its cells are drawn with empty
    // scores.
    EXPECT_FALSE(layout.removed);
}

TEST(BracketLayout, RemovedSecondChampionshipGame) {
    CBracketGameList games = FourTeamWinnersHalf(true);
    // Alpha, the 6-1 winner of G4, is printed in the last column on row 5, the label row of G4.
    // Nothing of G5 is written, neither label nor teams nor scores.
    const CBracketLayout layout = LayOutMainBracket(Bracket(4, true, false, "SCW"), games, kColors);
    // The removed game's four top cells are shaded, and the first
    // championship game decides the champion, one row higher.
    ExpectGrid(layout, 8, 15,
               {
                   "1: f:(1)* | f:Alpha* | f:3*",
                   "2: m:G1 | m:$N | * | f:(1)* | f:Alpha* | f:4*",
                   "3: f:(4)* | f:Delta* | f:0* | . | . | *",
                   "4: . | . | . | m:G3 | m:$N | * | * | f:(1)* | f:Alpha* | f:6*",
                   "5: f:(2)* | f:Bravo* | f:1* | . | . | * | . | m:G4 | m:4/1/2026~6:00 PM~SCW | * | * | * | * | * "
                   "| f:Alpha*",
                   "6: m:G2 | m:$N | * | f:(3)* | f:Charlie* | f:1* | . | f:(4)* | f:Delta* | f:1*",
                   "7: f:(3)* | f:Charlie* | f:2* | . | . | . | . | . | l:Loser Champion",
               });
    // Besides the changed cells, the layout reports the removal in a flag of its own.
    EXPECT_TRUE(layout.removed);
}

TEST(BracketLayout, EightTeamDoubleEliminationWinnersHalf) {
    CBracketGameList games;
    AddEightTeams(games);
    AddEightTeamRounds(games);
    // This abbreviation must not turn up in the grid: the date line of G8 is expected to end in
    // "CUW".
    games.SetAreaAbbreviation(9, "Court 9");
    // Neither championship game is played, and some sides are place holders. Those have no seed,
    // so their first cell is shaded but holds no text.
    games.AddGame(Dated(Game(8, true, Team(6, "6"), Holder("Winner CUL::G6")), 4, 2, 19, 0, 9));
    games.AddGame(Game(9, true, Holder("Winner G8"), Holder("Loser G8")));

    // Ten columns for the three rounds and the champion, plus the eight of the championship games,
    // make 18. Foxtrot, the winner of G7, moves on along row 8, the label row of G7. G8 has its
    // teams on rows 8 and 10, G9 on rows 9 and 11, and the winner of G9 is on row 10.
    const CBracketLayout layout = LayOutMainBracket(Bracket(8, true, false, "CUW"), games, kColors);
    ExpectGrid(layout, 16, 18,
               {
                   "1: f:(1)* | f:Alpha* | f:5*",
                   "2: m:G1 | m:$N | *",
                   "3: f:(8)* | f:Hotel* | f:2*",
                   "4: . | . | . | . | . | . | f:(1)* | f:Alpha* | f:2*",
                   "5: f:(4)* | f:Delta* | f:1* | . | . | . | . | . | *",
                   "6: m:G2 | m:$N | * | . | . | . | . | . | *",
                   "7: f:(5)* | f:Echo* | f:4* | . | . | . | . | . | *",
                   "8: . | . | . | . | . | . | m:G7 | m:$N | * | * | f:(6)* | f:Foxtrot* | f:*",
                   "9: f:(2)* | f:Bravo* | f:* | . | . | . | . | . | * | . | m:G8 | m:4/2/2026~7:00 PM~CUW | * | * "
                   "| * | f:Winner G8* | f:*",
                   "10: m:G3 | m:$N | * | * | f:Winner G3* | f:* | . | . | * | . | * | f:Winner CUL::G6* | f:* | . | "
                   "m:G9 | m:$N | * | f:Winner G9*",
                   "11: f:(7)* | f:Golf* | f:* | . | . | * | . | . | * | . | . | l:Loser Champion | . | . | * | "
                   "f:Loser G8* | f:*",
                   "12: . | . | . | m:G6 | m:$N | * | f:(6)* | f:Foxtrot* | f:2*",
                   "13: f:(3)* | f:Charlie* | f:0* | . | . | *",
                   "14: m:G4 | m:$N | * | f:(6)* | f:Foxtrot* | f:*",
                   "15: f:(6)* | f:Foxtrot* | f:2*",
               });
    EXPECT_EQ(Names(layout),
              (Strings{"Quarterfinals", "Semifinals", "Finals", "Championship", "Championship (2)", "Champion"}));
}

// The losers side takes teams from two directions: the "Loser CUW" place holders come from the
// winners half, "Winner G1" from the round before. The last winner leaves for the championship,
// hence the extra line "Advances to Championship" under it.
TEST(BracketLayout, FourTeamLosersSide) {
    CBracketGameList games;
    games.SetAreaAbbreviation(7, "F1");
    games.AddGame(Game(1, true, Holder("Loser CUW::G1"), Holder("Loser CUW::G2")));
    games.AddGame(Dated(Game(2, true, Holder("Loser CUW::G3"), Holder("Winner G1")), 4, 3, 18, 0, 7));

    const CBracketLayout layout = LayOutLosersSideBracket(Bracket(4, false, true, "CUL"), games, kColors);
    // The label is again halfway between its teams, here with wide gaps: G1 has rows 6 and 38 and
    // its label on 22, G2 has rows 0 and 22 and its label on 11. Playing areas do appear in these
    // date lines ("F1"), unlike those of the championship games.
    ExpectGrid(layout, 40, 7,
               {
                   "0: . | . | . | * | f:Loser CUW::G3* | f:*",
                   "1-5: . | . | . | . | . | *",
                   "6: * | f:Loser CUW::G1* | f:* | . | . | *",
                   "7-10: . | . | * | . | . | *",
                   "11: . | . | * | m:G2 | m:4/3/2026~6:00 PM~F1 | * | f:Winner G2*",
                   "12: . | . | * | . | . | * | m:Advances to Championship",
                   "13-21: . | . | * | . | . | *",
                   "22: m:G1 | m:$N | * | * | f:Winner G1* | f:*",
                   "23-37: . | . | *",
                   "38: * | f:Loser CUW::G2* | f:*",
               });
    EXPECT_EQ(Names(layout), (Strings{"Round 1", "Round 2", "Champion"}));
}

TEST(BracketLayout, EightTeamLosersSide) {
    CBracketGameList games;
    // The ids start at 11, so names[i - 11] pairs id 11 with Kilo and id 16 with Papa.
    const char* names[] = {"Kilo", "Lima", "Mike", "November", "Oscar", "Papa"};
    for (long i = 11; i <= 16; ++i) games.SetTeamName(i, names[i - 11]);
    // Seeds of 0 are not shown; G4 is missing; G6 is won by its bottom side.
    games.AddGame(Game(1, true, Team(11, "0", 1), Team(12, "0", 0), true));
    games.AddGame(Game(2, true, Team(13), Team(14)));
    // The top side is the away team here, so the place holder must come out on row 0 although
    // Oscar is the home team.
    games.AddGame(Game(3, false, Holder("Loser CUW::G5"), Team(15)));
    games.AddGame(Game(5, true, Holder("Winner G3"), Holder("Winner G4")));
    // G6 is played and names Papa, although G5 is still open. The layout prints the teams each
    // game holds and does not work out winners from earlier games, so the fixture need not be a
    // possible season.
    games.AddGame(Game(6, true, Team(11, "", 3), Team(16, "", 4), true));

    const CBracketLayout layout = LayOutLosersSideBracket(Bracket(8, false, true, "CUL"), games, kColors);
    // Rounds alternate. In G3 a team from the winners half on row 0 meets the winner of G1 on row
    // 12, the label row of G1; G5 then joins two winners on rows 6 and 38. G6 is like G3, with
    // rows 0 and 22. The missing G4 leaves its columns empty from row 36 down.
    ExpectGrid(layout, 54, 13,
               {
                   "0: . | . | . | * | f:Loser CUW::G5* | f:* | . | . | . | * | f:Kilo* | f:3*",
                   "1-3: . | . | . | . | . | * | . | . | . | . | . | *",
                   "4: * | f:Kilo* | f:1* | . | . | * | . | . | . | . | . | *",
                   "5: . | . | * | . | . | * | . | . | . | . | . | *",
                   "6: . | . | * | m:G3 | m:$N | * | * | f:Winner G3* | f:* | . | . | *",
                   "7-10: . | . | * | . | . | * | . | . | * | . | . | *",
                   "11: . | . | * | . | . | * | . | . | * | m:G6 | m:$N | * | f:Papa*",
                   "12: m:G1 | m:$N | * | * | f:Oscar* | f:* | . | . | * | . | . | * | m:Advances to Championship",
                   "13-19: . | . | * | . | . | . | . | . | * | . | . | *",
                   "20: * | f:Lima* | f:0* | . | . | . | . | . | * | . | . | *",
                   "21: . | . | . | . | . | . | . | . | * | . | . | *",
                   "22: . | . | . | . | . | . | m:G5 | m:$N | * | * | f:Papa* | f:4*",
                   "23-35: . | . | . | . | . | . | . | . | *",
                   "36: * | f:Mike* | f:* | . | . | . | . | . | *",
                   "37: . | . | * | . | . | . | . | . | *",
                   "38: . | . | * | . | . | . | * | f:Winner G4* | f:*",
                   "39-43: . | . | *",
                   "44: m:G2 | m:$N | *",
                   "45-51: . | . | *",
                   "52: * | f:November* | f:*",
               });
    // Rounds of the losers side are numbered; even the last one is not called "Finals".
    EXPECT_EQ(Names(layout), (Strings{"Round 1", "Round 2", "Round 3", "Round 4", "Champion"}));
}

// Sizes, round names and the header's spans by the number of teams.
TEST(BracketLayout, SizesAndRoundNames) {
    struct Case {
        int teams;
        bool losers;
        bool doubleElimination;
        int rows, columns;
        Strings names;
    };
    // In the main bracket the team count is rounded up to a power of two, at least 2. Rows are
    // twice that size and columns three per round plus one: 5 teams count as 8, so 16 rows and 3 *
    // 3 + 1 = 10 columns. The losers side has two rounds per halving, so 16 teams give 6 rounds
    // and 19 columns; its rows grow slowly, from 40 for 4 teams to 68 for 64. With 2 teams it has
    // no round at all and just the champion's column.
    const Case cases[] = {
        {0, false, false, 4, 4, {"Finals", "Champion"}},
        {2, false, false, 4, 4, {"Finals", "Champion"}},
        // Without stored rounds the titles count the teams, as the bracket
        // window that stores them does: a bracket short of its size opens
        // with a "Play In".
        {3, false, false, 8, 7, {"Play In", "Finals", "Champion"}},
        {5, false, false, 16, 10, {"Play In", "Semifinals", "Finals", "Champion"}},
        {16, false, false, 32, 13, {"Play In", "Quarterfinals", "Semifinals", "Finals", "Champion"}},
        {64, false, false, 128, 19,
         {"Play In", "Round 1", "Round 2", "Quarterfinals", "Semifinals", "Finals", "Champion"}},
        {2, false, true, 4, 12, {"Finals", "Championship", "Championship (2)", "Champion"}},
        {2, true, false, 68, 1, {"Champion"}},
        {4, true, false, 40, 7, {"Round 1", "Round 2", "Champion"}},
        {16, true, false, 62, 19, {"Round 1", "Round 2", "Round 3", "Round 4", "Round 5", "Round 6", "Champion"}},
        {32, true, false, 66, 25, {"Round 1", "Round 2", "Round 3", "Round 4", "Round 5", "Round 6", "Round 7",
                                   "Round 8", "Champion"}},
        {64, true, false, 68, 31, {"Round 1", "Round 2", "Round 3", "Round 4", "Round 5", "Round 6", "Round 7",
                                   "Round 8", "Round 9", "Round 10", "Champion"}},
    };
    for (const Case& c : cases) {
        // An empty list is enough, because sizes, titles and spans follow from the bracket when no
        // game has a stored round.
        CBracketGameList none;
        const CQBBracket bracket = Bracket(c.teams, c.doubleElimination, c.losers);
        const CBracketLayout layout = c.losers ? LayOutLosersSideBracket(bracket, none, kColors)
                                               : LayOutMainBracket(bracket, none, kColors);
        EXPECT_EQ(layout.GetRows(), c.rows) << c.teams << " teams, losers " << c.losers;
        EXPECT_EQ(layout.GetColumns(), c.columns) << c.teams << " teams, losers " << c.losers;
        EXPECT_EQ(Names(layout), c.names) << c.teams << " teams, losers " << c.losers;
        // The header row spans the grid's columns, no more and no fewer.
        int spanned = 0;
        for (int span : layout.roundSpans) spanned += span;
        // One span per title. They are not all alike: with 2 teams and double elimination, four
        // titles share 12 columns.
        EXPECT_EQ(layout.roundSpans.size(), c.names.size()) << c.teams << " teams, losers " << c.losers;
        EXPECT_EQ(spanned, c.columns) << c.teams << " teams, losers " << c.losers;
        // Without games every cell stays empty.
        for (int r = 0; r < layout.GetRows(); ++r)
            for (int col = 0; col < layout.GetColumns(); ++col)
                ASSERT_TRUE(layout.GetText(r, col).IsEmpty() && layout.GetShade(r, col).IsEmpty());
    }
}

TEST(BracketLayout, TooManyTeamsGivesNoGrid) {
    CBracketGameList none;
    for (bool losers : {false, true}) {
        // One team above the limit gives a layout without rows, columns or titles, not a grid cut
        // to the largest size.
        const CQBBracket bracket = Bracket(kMaxBracketTeams + 1, false, losers);
        const CBracketLayout layout = losers ? LayOutLosersSideBracket(bracket, none, kColors)
                                             : LayOutMainBracket(bracket, none, kColors);
        EXPECT_EQ(layout.GetRows(), 0);
        EXPECT_EQ(layout.GetColumns(), 0);
        EXPECT_EQ(layout.roundNames.GetSize(), 0);
    }
    // The limit itself is still laid out. Twice the limit as the row count also means that the
    // limit is a power of two, since other counts are rounded up.
    EXPECT_EQ(LayOutMainBracket(Bracket(kMaxBracketTeams, false, false), none, kColors).GetRows(),
              2 * kMaxBracketTeams);
}

TEST(BracketLayout, WritesOutsideTheGridAreIgnored) {
    // Valid rows are 0 and 1, valid columns 0 to 2. Each wrong write misses by one, where a faulty
    // bounds check would show first.
    CBracketLayout layout(2, 3);
    layout.SetText(-1, 0, "x");
    layout.SetText(2, 0, "x");
    layout.SetText(0, 3, "x");
    layout.SetShade(0, -1, "#333");
    layout.SetText(1, 2, "in");
    // Looks at all six cells, because a write past the end of a row could otherwise land unnoticed
    // in the next one.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(layout.GetText(r, c).str(), r == 1 && c == 2 ? "in" : "");
            EXPECT_TRUE(layout.GetShade(r, c).IsEmpty());
        }
    // Reading outside the grid is allowed too and gives an empty text.
    EXPECT_TRUE(layout.GetText(5, 5).IsEmpty());
}

TEST(BracketLayout, ChampionOfPlayedAndUnplayedFinals) {
    // A 2-team bracket: G1 is the final, its label row is the champion's.
    struct Case {
        bool played;
        bool homeHigh;
        int homeScore, awayScore;
        const char* champion;
    };
    // The winner is decided by home and away scores and not by position: with home_high clear, a
    // 1-3 game goes to Away, which is the top slot there.
    const Case cases[] = {
        {true, true, 3, 1, "<font color=\"#111\">Home</font>"},
        {true, true, 1, 3, "<font color=\"#111\">Away</font>"},
        {true, false, 1, 3, "<font color=\"#111\">Away</font>"},
        {true, false, 2, 2, "<font color=\"#111\">Home</font>"},  // a tie goes to the home team
        {false, true, 0, 0, "<font color=\"#111\">Winner G1</font>"},
    };
    for (const Case& c : cases) {
        CBracketGameList games;
        games.SetTeamName(1, "Home");
        games.SetTeamName(2, "Away");
        const Side home = Team(1, "1", c.homeScore), away = Team(2, "2", c.awayScore);
        // Home stays team 1 and Away team 2 in both branches; only their places in the grid
        // change.
        games.AddGame(c.homeHigh ? Game(1, true, home, away, c.played) : Game(1, false, away, home, c.played));
        const CBracketLayout layout = LayOutMainBracket(Bracket(2, false, false), games, kColors);
        // Two teams give four rows and four columns, so row 2 is the label row of G1 and column 3
        // the champion's.
        EXPECT_EQ(layout.GetText(2, 3).str(), c.champion) << c.homeScore << "-" << c.awayScore;
        // The champion's cell is shaded even while it holds just the place holder "Winner G1".
        EXPECT_EQ(layout.GetShade(2, 3).str(), "#333");
    }
}

TEST(BracketLayout, NonPlayoffGameShowsNoSeedsOrScores) {
    CBracketGameList games;
    games.SetTeamName(1, "Home");
    games.SetTeamName(2, "Away");
    CQBGame g = Game(1, true, Team(1, "1", 3), Team(2, "2", 1), true);
    // Game() made it a bracket game, and everything else is left as set. The flag alone must hide
    // the seeds and the 3-1 score.
    g.SetPlayoff(false);
    games.AddGame(g);
    const CBracketLayout layout = LayOutMainBracket(Bracket(2, false, false), games, kColors);
    // A hidden seed leaves its cell without any text, while a hidden score leaves an empty font
    // tag; the two cases are not interchangeable in the grids.
    EXPECT_EQ(layout.GetText(1, 0).str(), "");
    EXPECT_EQ(layout.GetText(1, 2).str(), "<font color=\"#111\"></font>");
    EXPECT_EQ(layout.GetText(3, 2).str(), "<font color=\"#111\"></font>");
}

namespace {

// A full bracket of 2^k teams: every game G1 .. G(last) present, every slot
// named after its game ("T5", "B5").
CBracketGameList FullBracket(int nLastGame) {
    // The games are unplayed and hold place holders only, so no seed and no score appears, and
    // each text "T5" or "B5" names its game wherever it lands.
    CBracketGameList games;
    for (int g = 1; g <= nLastGame; ++g) {
        const std::string top = "T" + std::to_string(g), bottom = "B" + std::to_string(g);
        CQBGame game = Game(g, true, Holder(""), Holder(""));
        // Game() was called with home_high true, so the home name is the top slot and the away
        // name the bottom one.
        game.playoff_home_team_name = top.c_str();
        game.playoff_away_team_name = bottom.c_str();
        games.AddGame(game);
    }
    return games;
}

// Where each text of the grid stands (row, column), by text.
std::multimap<std::string, std::pair<int, int>> Positions(const CBracketLayout& layout) {
    // A multimap, so a text that was written twice is counted twice instead of being hidden. An
    // empty font tag is text here: the score cells of unplayed games are counted.
    std::multimap<std::string, std::pair<int, int>> at;
    for (int r = 0; r < layout.GetRows(); ++r)
        for (int c = 0; c < layout.GetColumns(); ++c)
            if (!layout.GetText(r, c).IsEmpty()) at.emplace(layout.GetText(r, c).str(), std::make_pair(r, c));
    return at;
}

std::string F(const std::string& color, const std::string& text) {
    return "<font color=\"" + color + "\">" + text + "</font>";
}

// Every game of the rounds appears once: its label once, its two team
// cells once, the team cells on the rows above and below the label in the
// column after it, the connecting column shaded from top to bottom; and
// the label row of each game but the last is a team row of the next
// round's column, where its winner goes.
void ExpectRoundsConnected(const CBracketLayout& layout, const std::vector<int>& gamesPerRound) {
    // Checks the shape instead of fixed rows, so it serves both the main bracket and the losers
    // side. Games must be numbered round by round in the order of gamesPerRound.
    const auto at = Positions(layout);
    int g = 1;
    for (size_t round = 0; round < gamesPerRound.size(); ++round) {
        // This is the round's score column, also the one that joins the two teams: 2 for the first
        // round, 5 for the second. The label is two columns to the left, the teams one.
        const int c = 2 + 3 * static_cast<int>(round);
        for (int n = 0; n < gamesPerRound[round]; ++n, ++g) {
            const std::string label = F("#222", "G" + std::to_string(g));
            const std::string top = F("#111", "T" + std::to_string(g));
            const std::string bottom = F("#111", "B" + std::to_string(g));
            // The counts must be asserted before the lookups below, which would otherwise read the
            // end of the map.
            ASSERT_EQ(at.count(label), 1u) << label;
            ASSERT_EQ(at.count(top), 1u) << top;
            ASSERT_EQ(at.count(bottom), 1u) << bottom;
            const auto [m, labelColumn] = at.find(label)->second;
            const auto [t, topColumn] = at.find(top)->second;
            const auto [b, bottomColumn] = at.find(bottom)->second;
            EXPECT_EQ(labelColumn, c - 2) << label;
            EXPECT_EQ(topColumn, c - 1) << top;
            EXPECT_EQ(bottomColumn, c - 1) << bottom;
            EXPECT_LT(t, m) << label;
            EXPECT_LT(m, b) << label;
            for (int r = t; r <= b; ++r) EXPECT_FALSE(layout.GetShade(r, c).IsEmpty()) << label << " row " << r;
            // The last round is left out because what follows it differs: a champion, or the first
            // championship game.
            if (round + 1 < gamesPerRound.size()) {
                // The next round starts at column c + 1, so its team cells are in column c + 2.
                const CString next = layout.GetText(m, c + 2);
                // Either slot will do, since this checks that the winner's row leads to a team and
                // not to which one.
                EXPECT_TRUE(next.Find("\"#111\">T") >= 0 || next.Find("\"#111\">B") >= 0)
                    << label << ": no team of the next round on row " << m;
            }
        }
    }
}

}  // namespace

TEST(BracketLayout, LargeSingleEliminationBracketsAreConnected) {
    // Sizes 16 and 32, beyond the grids written by hand.
    for (int k : {4, 5}) {
        const int S = 1 << k;
        CBracketGameList games = FullBracket(S - 1);
        const CBracketLayout layout = LayOutMainBracket(Bracket(S, false, false), games, kColors);
        std::vector<int> perRound;
        // For 16 teams this gives 8, 4, 2 and 1 games, 15 in all, which matches the S - 1 games of
        // the fixture.
        for (int r = 0; r < k; ++r) perRound.push_back(S >> (r + 1));
        SCOPED_TRACE(S);
        ExpectRoundsConnected(layout, perRound);
        // The final's label row holds the champion, in the last column.
        EXPECT_EQ(layout.GetText(S, layout.GetColumns() - 1).str(),
                  F("#111", "Winner G" + std::to_string(S - 1)));
        // Six cells of text per game (two teams, two scores, the label and the
        // date line; no seeds here), and the champion.
        EXPECT_EQ(Positions(layout).size(), static_cast<size_t>(6 * (S - 1) + 1));
    }
}

TEST(BracketLayout, LargeDoubleEliminationBracketsAreConnected) {
    for (int k : {4, 5}) {
        const int S = 1 << k;
        SCOPED_TRACE(S);
        // Winners half: the rounds, then the two championship games, whose
        // first one takes the final's winner on the final's label row.
        CBracketGameList winners = FullBracket(S + 1);
        const CBracketLayout main = LayOutMainBracket(Bracket(S, true, false, "CUW"), winners, kColors);
        std::vector<int> perRound;
        // Covers the games up to the final, G15 for 16 teams. G16 and G17 are checked apart below,
        // because the championship columns do not follow the step of three.
        for (int r = 0; r < k; ++r) perRound.push_back(S >> (r + 1));
        ExpectRoundsConnected(main, perRound);
        const auto at = Positions(main);
        for (int g : {S, S + 1}) {
            ASSERT_EQ(at.count(F("#222", "G" + std::to_string(g))), 1u);
            ASSERT_EQ(at.count(F("#111", "T" + std::to_string(g))), 1u);
            ASSERT_EQ(at.count(F("#111", "B" + std::to_string(g))), 1u);
        }
        // For 16 teams there are 13 + 8 = 21 columns, so the top team of G16 is expected on row
        // 16, column 14.
        EXPECT_EQ(at.find(F("#111", "T" + std::to_string(S)))->second, std::make_pair(S, main.GetColumns() - 7));
        // Two rows below the final's label row, as in the four-team grid, where the final is on
        // row 4 and the champion on row 6.
        EXPECT_EQ(main.GetText(S + 2, main.GetColumns() - 1).str(), F("#111", "Winner G" + std::to_string(S + 1)));

        // Losers half: S / 2 - 1 games in two rounds per size, 2(k - 1)
        // rounds; every game fits in the fixed rows.
        const int half = S / 2;
        // For 16 teams half is 8, which gives 14 games.
        CBracketGameList losers = FullBracket(2 * (half - 1));
        const CBracketLayout side = LayOutLosersSideBracket(Bracket(S, false, true, "CUL"), losers, kColors);
        std::vector<int> losersRounds;
        // Each size is played twice: 8 gives rounds of 4 and 4 games, 4 gives 2 and 2, 2 gives 1
        // and 1. That makes six rounds with the 14 games of the fixture.
        for (int M = half; M >= 2; M /= 2) {
            losersRounds.push_back(M / 2);
            losersRounds.push_back(M / 2);
        }
        ExpectRoundsConnected(side, losersRounds);
        // The last game's label row is 11 for both sizes, the same as in the four- and eight-team
        // grids, so the champion's row does not move with the size.
        EXPECT_EQ(side.GetText(11, side.GetColumns() - 1).str(),
                  F("#111", "Winner G" + std::to_string(2 * (half - 1))));
        EXPECT_EQ(side.GetText(12, side.GetColumns() - 1).str(), F("#222", "Advances to Championship"));
    }
}
