// The result vocabulary of the score entry without its window: the three
// result lists in the order the combo shows them, the marks every reader
// recognises a result by, the entry grid's rows and their changes with the
// set choice, the cells a result choice fills or locks, the layout of a
// stored result, and the placeholder and team-column rules.
#include <gtest/gtest.h>

#include "client/core/scores/ResultVocabulary.h"
#include "client/core/scores/ScoreEntryLogic.h"

namespace {

using Texts = std::vector<CString>;

// The grid's row captions after a set change (as the window applies it).
Texts Apply(Texts rows, const CSetLayoutChange& change) {
    // The removals run one after another on the shrinking list, so each index counts the rows left
    // by the erases before it. To drop Set 2 and Set 3 from the six-row set grid, the indices may
    // be 4 then 3, or 3 then 3, but not 3 then 4. An index past the last row is undefined
    // behaviour here, not a failed expectation.
    for (int row : change.removeRows) rows.erase(rows.begin() + row);
    // Insertions start only after every removal is done, and each row index also counts the rows
    // inserted just before it. Adding Set 4 and Set 5 ahead of "S.R." in the six-row grid, in that
    // order, means rows 5 and 6.
    for (const auto& insert : change.insertRows) rows.insert(rows.begin() + insert.row, insert.caption);
    // An empty caption means the score row keeps its text. Row 1 is that row in each model,
    // because "Teams" is row 0; the points model uses this to switch between "Pts" and "Pins".
    if (!change.scoreCaption.IsEmpty()) rows[1] = change.scoreCaption;
    return rows;
}

// Expected state of a row the user may edit: touched says the change applies to the row at all,
// while the lock, the value flag and both texts stay at their defaults. A row left untouched is a
// different state and does not stand for "opened".
CEntryCells Open() {
    CEntryCells c;
    c.touched = true;
    return c;
}

// Expected state of a row that is filled in and closed to editing. setValues has to be on along
// with the lock, since it marks the winner and loser texts as values to write; the open state
// leaves it alone.
CEntryCells Locked(const char* winner, const char* loser) {
    CEntryCells c;
    c.touched = c.locked = c.setValues = true;
    c.winner = winner;
    c.loser = loser;
    return c;
}

// Position is part of the contract, because other code addresses these lists by index. The flag
// passed to each list function is true for a league and false for a bracket, and the bracket lists
// are the league lists without the both-win, tie and rain-out entries.
TEST(ResultListsTest, EachListHoldsItsEntriesInDisplayOrder) {
    const struct {
        const char* what;
        Texts list, expected;
    } cases[] = {
        {"one score, league", OneScoreResults(true),
         {"<none>", "Both Win", "Double Forfeit", "Double No Show", "Forfeit", "No Show", "Rain Out/Cancelled"}},
        {"one score, bracket", OneScoreResults(false),
         {"<none>", "Double Forfeit", "Double No Show", "Forfeit", "No Show"}},
        {"three sets, league", ThreeSetResults(true),
         {"0-0 DF", "0-0 DNS", "0-0 Rain Out/Cancelled", "1-1 Both Win", "1-1 Tie", "2-0", "2-0 F", "2-0 NS", "2-1",
          "2-1 F"}},
        {"three sets, bracket", ThreeSetResults(false), {"0-0 DF", "0-0 DNS", "2-0", "2-0 F", "2-0 NS", "2-1", "2-1 F"}},
        {"five sets, league", FiveSetResults(true),
         {"0-0 DF", "0-0 DNS", "0-0 Rain Out/Cancelled", "1-1 Both Win", "2-2 Both Win", "2-2 Tie", "3-0", "3-0 F",
          "3-0 NS", "3-1", "3-1 F", "3-2", "3-2 F"}},
        {"five sets, bracket", FiveSetResults(false),
         {"0-0 DF", "0-0 DNS", "3-0", "3-0 F", "3-0 NS", "3-1", "3-1 F", "3-2", "3-2 F"}},
    };
    // Whole vectors are compared, so a missing, additional or swapped entry fails the case, as
    // does a change in letter case.
    for (const auto& c : cases) EXPECT_EQ(c.list, c.expected) << c.what;
}

// The set count matters only in the sets model: one set there falls back to the one-score list,
// and the points model uses that list even with three sets.
TEST(ResultListsTest, TheListFollowsScoringModelAndSets) {
    EXPECT_EQ(ResultList(VK_SCORING_ONE_SCORE, VK_ONE_SET, true), OneScoreResults(true));
    EXPECT_EQ(ResultList(VK_SCORING_POINTS, VK_THREE_SETS, false), OneScoreResults(false));
    EXPECT_EQ(ResultList(VK_SCORING_SETS, VK_ONE_SET, true), OneScoreResults(true));
    EXPECT_EQ(ResultList(VK_SCORING_SETS, VK_THREE_SETS, true), ThreeSetResults(true));
    EXPECT_EQ(ResultList(VK_SCORING_SETS, VK_FIVE_SETS, false), FiveSetResults(false));
    // A scoring model outside the known ones, here 3, yields an empty list and not a default one.
    EXPECT_TRUE(ResultList(3, VK_ONE_SET, true).empty());
}

TEST(ResultListsTest, PlayoffListsOfferNoTieBothWinOrRainOut) {
    // The braced list keeps copies of the three vectors alive for the whole loop, so binding each
    // by reference is sound.
    for (const Texts& list : {OneScoreResults(false), ThreeSetResults(false), FiveSetResults(false)})
        for (const CString& text : list) {
            EXPECT_FALSE(IsBothWinResult(text)) << text.GetString();
            EXPECT_FALSE(IsRainOutResult(text)) << text.GetString();
            // Ties have no predicate of their own, so the text is searched directly; Find returns
            // -1 when the word is absent.
            EXPECT_LT(text.Find("Tie"), 0) << text.GetString();
        }
}

// The stored text must be a prefix of the entry, not the other way round. "2-0" begins entries 5,
// 6 and 7 and gives 5, "2-0 f" narrows that to 6, and "2-0 F extra" is longer than any match and
// gives -1.
TEST(ResultListsTest, AStoredTextFindsTheFirstEntryBeginningWithItIgnoringCase) {
    const Texts three = ThreeSetResults(true);
    const struct {
        const char* stored;
        int index;
    } cases[] = {{"2-0", 5}, {"2-0 f", 6}, {"0-0 DF", 0}, {"1-1 tie", 4}, {"Forfeit", -1}, {"2-0 F extra", -1}};
    for (const auto& c : cases) EXPECT_EQ(FindResultIndex(three, c.stored), c.index) << c.stored;
    EXPECT_EQ(FindResultIndex(OneScoreResults(true), "double no show"), 3);
}

TEST(ListOrderTest, PunctuationBeforeDigitsBeforeLettersLetterCaseIgnored) {
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {{"<none>", "1st Avenue", -1}, {"<none>", "Aces", -1}, {"9ers", "aces", -1}, {"aces", "Aces", 0},
                 {"Aces", "aces b", -1},       {"2-0", "2-0 F", -1},   {"0-0 DNS", "0-0 DF", 1}, {"Zulu", "alpha", 1}};
    for (const auto& c : cases) {
        const int r = CompareListText(c.a, c.b);
        // Only the sign of the comparison is promised, so the result is reduced to -1, 0 or 1
        // before it is checked.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
    EXPECT_EQ(SortedInsertPosition({"<none>", "Aces", "Zulu"}, "bees"), 2);
    EXPECT_EQ(SortedInsertPosition({"Aces", "Zulu"}, "<none>"), 0);
}

TEST(ResultMarksTest, EveryListedTextCarriesItsMarks) {
    // S no-show, F forfeit, D double, W both win, R rain out; "Double" only
    // in the one-score doubles.
    const struct {
        const char* text;
        // One letter for each predicate expected to be true; a letter left out demands false. "0-0
        // DNS" carries S and D but no F, so a double no-show must not be taken for a forfeit.
        const char* marks;
        // Kept apart from the D mark because "0-0 DF" and "0-0 DNS" are doubles too, but without
        // the word that the one-score texts spell out.
        bool doubleWord;
    } cases[] = {
        {"<none>", "", false},         {"Forfeit", "F", false},        {"Double Forfeit", "FD", true},
        {"No Show", "S", false},       {"Double No Show", "SD", true}, {"Rain Out/Cancelled", "R", false},
        {"Both Win", "W", false},      {"2-0", "", false},             {"2-1", "", false},
        {"3-0", "", false},            {"3-1", "", false},             {"3-2", "", false},
        {"2-0 F", "F", false},         {"2-1 F", "F", false},          {"3-0 F", "F", false},
        {"3-1 F", "F", false},         {"3-2 F", "F", false},          {"2-0 NS", "S", false},
        {"3-0 NS", "S", false},        {"0-0 DF", "FD", false},        {"0-0 DNS", "SD", false},
        {"1-1 Both Win", "W", false},  {"2-2 Both Win", "W", false},   {"1-1 Tie", "", false},
        {"2-2 Tie", "", false},        {"0-0 Rain Out/Cancelled", "R", false},
    };
    size_t listed = 0;
    for (const auto& c : cases) {
        const CString marks = c.marks;
        EXPECT_EQ(IsNoShowResult(c.text), marks.Find('S') >= 0) << c.text;
        EXPECT_EQ(IsForfeitResult(c.text), marks.Find('F') >= 0) << c.text;
        EXPECT_EQ(IsDoubleResult(c.text), marks.Find('D') >= 0) << c.text;
        EXPECT_EQ(IsBothWinResult(c.text), marks.Find('W') >= 0) << c.text;
        EXPECT_EQ(IsRainOutResult(c.text), marks.Find('R') >= 0) << c.text;
        EXPECT_EQ(IsDoubleOneScoreResult(c.text), c.doubleWord) << c.text;
        EXPECT_FALSE(IsRemovedResult(c.text)) << c.text;
        ++listed;
    }
    // Every entry of the league lists is in the table above.
    Texts all = OneScoreResults(true);
    // The bracket lists need no pass of their own, since their entries all occur in the league
    // lists. A new league entry fails the check below until it gets a row in the table.
    for (const Texts& l : {ThreeSetResults(true), FiveSetResults(true)}) all.insert(all.end(), l.begin(), l.end());
    for (const CString& text : all) {
        bool found = false;
        for (const auto& c : cases) found = found || text == c.text;
        EXPECT_TRUE(found) << text.GetString();
    }
    // This text is in none of the result lists, which is why the table expects the predicate to be
    // false throughout and the positive case stands here.
    EXPECT_TRUE(IsRemovedResult("Removed"));
    // Case-sensitive: a lower-case letter is no mark.
    EXPECT_FALSE(IsNoShowResult("no show"));
    EXPECT_FALSE(IsRainOutResult("rain out"));
}

// The starting rows and the starting set count must agree: three set or game rows go with three
// sets, and the one-score grid has no set rows and starts with one set. An unknown model gives no
// rows.
TEST(EntryRowsTest, EachScoringModelStartsWithItsRowsRadiosAndSets) {
    EXPECT_EQ(InitialEntryRows(VK_SCORING_ONE_SCORE), (Texts{"Teams", "Score", "S.R."}));
    EXPECT_EQ(InitialEntryRows(VK_SCORING_SETS), (Texts{"Teams", "Score", "Set 1", "Set 2", "Set 3", "S.R."}));
    EXPECT_EQ(InitialEntryRows(VK_SCORING_POINTS), (Texts{"Teams", "Pts", "Gm. 1", "Gm. 2", "Gm. 3", "S.R."}));
    EXPECT_TRUE(InitialEntryRows(5).empty());
    EXPECT_TRUE(ScoreRowLockedAtStart(VK_SCORING_SETS));
    EXPECT_FALSE(ScoreRowLockedAtStart(VK_SCORING_POINTS));
    EXPECT_EQ(InitialSets(VK_SCORING_ONE_SCORE), VK_ONE_SET);
    EXPECT_EQ(InitialSets(VK_SCORING_SETS), VK_THREE_SETS);
    EXPECT_EQ(InitialSets(VK_SCORING_POINTS), VK_THREE_SETS);
    const struct {
        int model;
        // Same order as the visible array: index 0 is one set, 1 is three, 2 is five. The
        // one-score model shows no set choice, and the points model offers no five.
        bool one, three, five;
    } radios[] = {{0, false, false, false}, {1, true, true, true}, {2, true, true, false}};
    for (const auto& r : radios) {
        const CSetRadios v = SetRadiosOf(r.model);
        EXPECT_EQ(v.visible[0], r.one) << r.model;
        EXPECT_EQ(v.visible[1], r.three) << r.model;
        EXPECT_EQ(v.visible[2], r.five) << r.model;
    }
}

TEST(EntryRowsTest, SetChoicesRemoveAndInsertTheirRows) {
    const Texts sets = InitialEntryRows(VK_SCORING_SETS), games = InitialEntryRows(VK_SCORING_POINTS);
    const Texts oneSet = {"Teams", "Score", "Set 1", "S.R."};
    const Texts fiveSets = {"Teams", "Score", "Set 1", "Set 2", "Set 3", "Set 4", "Set 5", "S.R."};
    const struct {
        const char* what;
        // Must be the grid that belongs to the from value, because the change is computed from
        // model, from and to alone and never sees the actual rows.
        Texts start;
        int model, from, to;
        Texts expected;
    } cases[] = {
        {"sets 3 to 1", sets, 1, VK_THREE_SETS, VK_ONE_SET, oneSet},
        {"sets 1 to 1", oneSet, 1, VK_ONE_SET, VK_ONE_SET, oneSet},
        {"sets 3 to 5", sets, 1, VK_THREE_SETS, VK_FIVE_SETS, fiveSets},
        {"sets 5 to 1", fiveSets, 1, VK_FIVE_SETS, VK_ONE_SET, oneSet},
        {"sets 1 to 5", oneSet, 1, VK_ONE_SET, VK_FIVE_SETS, fiveSets},
        {"sets 5 to 3", fiveSets, 1, VK_FIVE_SETS, VK_THREE_SETS, sets},
        {"sets 1 to 3", oneSet, 1, VK_ONE_SET, VK_THREE_SETS, sets},
        {"games 3 to 1", games, 2, VK_THREE_SETS, VK_ONE_SET, {"Teams", "Pins", "Gm. 1", "S.R."}},
        {"games 1 to 3", {"Teams", "Pins", "Gm. 1", "S.R."}, 2, VK_ONE_SET, VK_THREE_SETS,
         {"Teams", "Pts", "Gm. 1", "Gm 2", "Gm 3", "S.R."}},
        {"one score keeps its rows", {"Teams", "Score", "S.R."}, 0, VK_ONE_SET, VK_THREE_SETS,
         {"Teams", "Score", "S.R."}},
    };
    // The change is judged by the grid it produces, not by its indices, so another removal or
    // insertion order passes as long as the rows end up the same. "S.R." has to stay last
    // throughout.
    for (const auto& c : cases) EXPECT_EQ(Apply(c.start, SetLayoutChange(c.model, c.from, c.to)), c.expected) << c.what;
}

// Going to one set fixes the score at 1-0 and opens the single set row; going to three or five
// resets it to a locked 0-0 until a result is picked.
TEST(EntryRowsTest, SetChoicesSetTheScoreRowAndTheResultList) {
    const CSetLayoutChange one = SetLayoutChange(VK_SCORING_SETS, VK_THREE_SETS, VK_ONE_SET);
    EXPECT_EQ(one.score, Locked("1", "0"));
    EXPECT_EQ(one.firstSet, Open());
    // The entries differ between one set and several, so the list has to be refilled. With one set
    // the first entry is selected as well, while for three or five sets the selection is left to
    // the user.
    EXPECT_TRUE(one.refillResults && one.selectFirstResult);
    const CSetLayoutChange pins = SetLayoutChange(VK_SCORING_POINTS, VK_THREE_SETS, VK_ONE_SET);
    EXPECT_EQ(pins.score, Locked("1", "0"));
    EXPECT_TRUE(pins.refillResults);
    for (int to : {VK_THREE_SETS, VK_FIVE_SETS}) {
        const CSetLayoutChange sets = SetLayoutChange(VK_SCORING_SETS, VK_ONE_SET, to);
        EXPECT_EQ(sets.score, Locked("0", "0")) << to;
        EXPECT_TRUE(sets.refillResults && !sets.selectFirstResult) << to;
    }
    // Three games in the points model keep the list and the score cells.
    const CSetLayoutChange games = SetLayoutChange(VK_SCORING_POINTS, VK_ONE_SET, VK_THREE_SETS);
    EXPECT_FALSE(games.refillResults);
    EXPECT_FALSE(games.score.touched);
}

// With three or five sets, the sets open for entry equal the sum of the two numbers in the result:
// 2-0 opens two, 3-2 five, 0-0 none, and the rest are locked at 0-0. With one set, the set row
// stays open unless the result is a rain-out.
TEST(ResultGridTest, AResultChoiceFillsAndLocksTheCells) {
    const CEntryCells zero = Locked("0", "0");
    const struct {
        const char* what;
        int model, sets;
        bool sportsmanship;
        const char* result;
        // In the sets model the score is locked and follows the result, except that "2-2 Both Win"
        // shows 1-1. The one-score and points models leave it open, even for a rain-out.
        CEntryCells score;
        // Empty for the one-score and points models: a result choice reports no set rows there,
        // even with three games.
        std::vector<CEntryCells> setRows;
        // Locked at 0-0 for a no-show, for a rain-out, and for any result when sportsmanship is
        // off. A forfeit alone leaves it open.
        CEntryCells sr;
    } cases[] = {
        {"2-0 locks set 3", 1, VK_THREE_SETS, true, "2-0", Locked("2", "0"), {Open(), Open(), zero}, Open()},
        {"2-1 opens set 3", 1, VK_THREE_SETS, true, "2-1", Locked("2", "1"), {Open(), Open(), Open()}, Open()},
        {"2-0 NS locks S.R.", 1, VK_THREE_SETS, true, "2-0 NS", Locked("2", "0"), {Open(), Open(), zero}, zero},
        {"2-0 F keeps S.R.", 1, VK_THREE_SETS, true, "2-0 F", Locked("2", "0"), {Open(), Open(), zero}, Open()},
        {"0-0 DF locks every set", 1, VK_THREE_SETS, true, "0-0 DF", zero, {zero, zero, zero}, Open()},
        {"1-1 Both Win", 1, VK_THREE_SETS, true, "1-1 Both Win", Locked("1", "1"), {Open(), Open(), zero}, Open()},
        {"3-2 F opens all five", 1, VK_FIVE_SETS, true, "3-2 F", Locked("3", "2"),
         {Open(), Open(), Open(), Open(), Open()}, Open()},
        {"2-2 Both Win shows a win each", 1, VK_FIVE_SETS, true, "2-2 Both Win", Locked("1", "1"),
         {Open(), Open(), Open(), Open(), zero}, Open()},
        {"five-set rain-out", 1, VK_FIVE_SETS, true, "0-0 Rain Out/Cancelled", zero, {zero, zero, zero, zero, zero},
         zero},
        {"one set, none", 1, VK_ONE_SET, true, "<none>", Locked("1", "0"), {Open()}, Open()},
        {"one set, forfeit", 1, VK_ONE_SET, true, "Forfeit", Locked("1", "0"), {Open()}, Open()},
        {"one set, no-show", 1, VK_ONE_SET, true, "No Show", Locked("1", "0"), {Open()}, zero},
        {"one set, both win", 1, VK_ONE_SET, true, "Both Win", Locked("1", "1"), {Open()}, Open()},
        {"one set, double forfeit", 1, VK_ONE_SET, true, "Double Forfeit", zero, {Open()}, Open()},
        {"one set, double no-show", 1, VK_ONE_SET, true, "Double No Show", zero, {Open()}, zero},
        {"one set, rain-out", 1, VK_ONE_SET, true, "Rain Out/Cancelled", zero, {zero}, zero},
        {"no sportsmanship", 1, VK_ONE_SET, false, "Forfeit", Locked("1", "0"), {Open()}, zero},
        {"one score opens the score", 0, VK_ONE_SET, true, "Forfeit", Open(), {}, Open()},
        {"one score rain-out", 0, VK_ONE_SET, true, "Rain Out/Cancelled", Open(), {}, zero},
        {"points, three games", 2, VK_THREE_SETS, true, "No Show", Open(), {}, zero},
    };
    for (const auto& c : cases) {
        // The last argument says that an entry is chosen; the check after the loop passes false.
        const CResultGridState state = ResultGridState(c.model, c.sets, c.sportsmanship, c.result, true);
        EXPECT_EQ(state.score, c.score) << c.what;
        EXPECT_EQ(state.sets, c.setRows) << c.what;
        EXPECT_EQ(state.sportsmanship, c.sr) << c.what;
    }
    // No entry chosen: nothing changes.
    const CResultGridState none = ResultGridState(1, VK_THREE_SETS, true, "", false);
    EXPECT_FALSE(none.score.touched || none.sportsmanship.touched);
    EXPECT_TRUE(none.sets.empty());
}

// The number of sets alone is ambiguous. Three sets with "3-0" come from a best-of-five layout,
// while three sets with "2-1 F" or "0-0 DF" mean the three-set one. Counts of 0 and 1 give one
// set, 2 gives three, and 4 and 5 give five.
TEST(ResultGridTest, AStoredResultPicksItsLayout) {
    const struct {
        int numberOfSets;
        const char* result;
        int sets;
    } cases[] = {{0, "<none>", VK_ONE_SET}, {1, "Forfeit", VK_ONE_SET},   {2, "2-0", VK_THREE_SETS},
                 {3, "2-1 F", VK_THREE_SETS}, {3, "0-0 DF", VK_THREE_SETS}, {3, "3-0", VK_FIVE_SETS},
                 {4, "2-2 Tie", VK_FIVE_SETS}, {5, "0-0 DF", VK_FIVE_SETS}};
    for (const auto& c : cases) EXPECT_EQ(StoredSetsChoice(c.numberOfSets, c.result), c.sets) << c.result;
}

// The match is on the placeholder's exact form and case, not on the word alone: "Winners Guild"
// and "winner g4" count as real teams. The double-forfeit bye is the one name here that is both
// not real and a double bye.
TEST(TeamNamesTest, PlaceholdersAreNoRealTeams) {
    const struct {
        const char* name;
        bool real, doubleBye;
    } cases[] = {{"Aces", true, false},
                 {"Winner G4", false, false},
                 {"Loser G12", false, false},
                 {"Winner ABW::G5", false, false},
                 {"ABW::Champion", false, false},
                 {"BYE (Double Forfeit)", false, true},
                 {"Winners Guild", true, false},
                 {"winner g4", true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsRealTeamName(c.name), c.real) << c.name;
        EXPECT_EQ(IsDoubleByeName(c.name), c.doubleBye) << c.name;
    }
}

TEST(TeamNamesTest, AChosenTeamStandsInTheColumnOfItsFilter) {
    const struct {
        const char *t1, *t2, *winner, *loser;
    } cases[] = {
        {"<none>", "<none>", "Home", "Away"}, {"Away", "<none>", "Away", "Home"}, {"Home", "<none>", "Home", "Away"},
        {"<none>", "Home", "Away", "Home"},   {"<none>", "Away", "Home", "Away"}, {"Away", "Home", "Away", "Home"},
        {"Home", "Home", "Home", "Away"},     {"Away", "Away", "Away", "Home"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case starts with empty outputs and cannot pass on
        // the names left by the case before.
        CString winner, loser;
        TeamColumns(c.t1, c.t2, "Home", "Away", winner, loser);
        EXPECT_EQ(winner, c.winner) << c.t1 << " / " << c.t2;
        EXPECT_EQ(loser, c.loser) << c.t1 << " / " << c.t2;
    }
    // The first argument is the chosen team and the next two are the pair, and the result is the
    // one of the pair not chosen.
    EXPECT_EQ(OtherTeam("Home", "Home", "Away"), "Away");
    EXPECT_EQ(OtherTeam("Away", "Home", "Away"), "Home");
}

}  // namespace
