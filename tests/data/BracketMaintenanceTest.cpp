/*
 * Exercises adding, updating, renaming, re-abbreviating and deleting brackets through CQBBrackets
 * against the test database. The fixture seeds two sports, so a test can show that a change in one
 * leaves rows of the same name or abbreviation in the other alone. Rows are written through one
 * CQBBrackets object and mostly read back through another, so the expectations look at what was
 * stored and not at what the first object still holds. Games are added where a change must also
 * reach the slot texts that name a bracket, or the games a bracket owns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/GameRows.h"
#include "data/QBBrackets.h"
#include "tests/common/TableTest.h"

namespace {

class BracketMaintenanceTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // The base SetUp can return without a usable database, and returning there does not stop
        // this method, so the check has to come before the first insert.
        if (!Ready()) return;
        // Sport 1 has the division Gold (and the bracket Cup / CU); sport 2
        // a bracket Coed / CO.
        r = vktest::SeasonRows::Make(Db(), Engine().kind, 2);
        // Column values are passed as SQL text, which is why the name carries its own single
        // quotes.
        sport2 = vktest::InsertRow(Db(), Engine().kind, "qb_sports", {{"sport_name", "'Other'"}});
        coed2 = Add("Coed", "CO", false, sport2);
    }
    // Builds the bracket in memory only. Eight teams is above the minimum of two, so an error from
    // Add or Update comes from the names, the abbreviations or the id.
    CQBBracket Row(const char* name, const char* abbreviation, bool doubleElimination, long sport) {
        CQBBracket b;
        b.SetQBSportID(sport);
        b.SetBracketName(name);
        b.SetBracketAbbreviation(abbreviation);
        b.SetNumberOfTeams(8);
        b.SetDoubleElimination(doubleElimination);
        return b;
    }
    // Stores a bracket and returns its id, which is above 0 on success. The row and the
    // CQBBrackets object are both local, so the names Add rewrites for a pair and its error text
    // are lost; tests that need them call brackets.Add themselves.
    long Add(const char* name, const char* abbreviation, bool doubleElimination, long sport) {
        CQBBracket b = Row(name, abbreviation, doubleElimination, sport);
        CQBBrackets brackets;
        return brackets.Add(&b);
    }
    // Returns a copy, because the loaded row belongs to the local CQBBrackets. When nothing is
    // found the failure is recorded and a default bracket comes back, so the caller's comparisons
    // fail without reading a missing row.
    CQBBracket Load(long id) {
        CQBBrackets brackets;
        EXPECT_EQ(brackets.GetQBBracketByID(id, "", ""), 1);
        return brackets.GetSize() ? *brackets.GetAt(0) : CQBBracket();
    }
    // Counts the whole table, both sports included.
    long Brackets() { return vktest::CountRows(Db(), Engine().kind, "qb_brackets"); }

    vktest::SeasonRows r;
    long sport2 = -1, coed2 = -1;
};

// One Add of a double elimination bracket stores two rows and returns the id of the winners side.
// "Open" / "OP" becomes "Open Winners" / "OPW" and "Open Losers" / "OPL", and the caller's row
// takes on the winners side's texts.
TEST_P(BracketMaintenanceTest, DoubleEliminationIsAddedAsAPair) {
    CQBBrackets brackets;
    CQBBracket open = Row("Open", "OP", true, r.sport);
    const long id = brackets.Add(&open);
    ASSERT_GT(id, 0) << brackets.GetLastError().str();
    EXPECT_EQ(open.GetBracketName(), "Open Winners");
    EXPECT_EQ(open.GetBracketAbbreviation(), "OPW");
    // The losers side is expected under the very next id; the other tests that use pairs count on
    // the same order.
    const CQBBracket winners = Load(id), losers = Load(id + 1);
    EXPECT_EQ(winners.GetBracketName(), "Open Winners");
    EXPECT_EQ(winners.GetBracketAbbreviation(), "OPW");
    EXPECT_TRUE(winners.GetDoubleElimination());
    EXPECT_FALSE(winners.GetLosersSide());
    EXPECT_EQ(losers.GetBracketName(), "Open Losers");
    EXPECT_EQ(losers.GetBracketAbbreviation(), "OPL");
    // Only the winners side carries the double elimination flag; the losers side is known by its
    // own flag.
    EXPECT_FALSE(losers.GetDoubleElimination());
    EXPECT_TRUE(losers.GetLosersSide());
    EXPECT_EQ(losers.GetNumberOfTeams(), 8);

    // A losers side that cannot be stored takes the winners side with it,
    // and the caller's row keeps its names for another try.
    vktest::InsertRow(Db(), Engine().kind, "qb_divisions",
                      {{"qb_league_id", std::to_string(r.league)}, {"division_name", "'Co-Rec Losers'"}});
    // Only "Co-Rec Losers" clashes, with the division just inserted, while "Co-Rec Winners" is
    // free. An unchanged count therefore shows that no half of the pair was left behind.
    const long before = Brackets();
    CQBBracket coRec = Row("Co-Rec", "CR", true, r.sport);
    EXPECT_EQ(brackets.Add(&coRec), -1);
    EXPECT_EQ(brackets.GetLastError(), "Bracket name must be unique.\r\n");
    EXPECT_EQ(Brackets(), before);
    EXPECT_EQ(coRec.GetBracketName(), "Co-Rec");
    EXPECT_EQ(coRec.GetBracketAbbreviation(), "CR");
}

// Bracket names share one pool with the division names of the sport, and a pair occupies both of
// its suffixed forms. Plain "Open" is refused here although only "Open Winners" and "Open Losers"
// are stored.
TEST_P(BracketMaintenanceTest, NamesAndAbbreviationsAreUniqueInTheSport) {
    ASSERT_GT(Add("Open", "OP", true, r.sport), 0);
    // AB is there to catch pattern matching: "A_" read as a wildcard would match it, and so would
    // "%".
    ASSERT_GT(Add("Single", "AB", false, r.sport), 0);
    // An empty errors text means that Add must succeed.
    struct Case {
        const char* name;
        const char* abbreviation;
        bool doubleElimination;
        long sport;
        const char* errors;
    };
    const long s1 = r.sport;
    // Order matters, since accepted rows stay stored for the cases after them. "New" can be used
    // three times because the first two attempts are refused, and the third leaves AW and AL
    // behind for the check after the loop.
    const std::vector<Case> cases = {
        {"Open", "NE", false, s1, "Bracket name must be unique.\r\n"},  // the pair's " Winners" side
        {"Open Losers", "NE", false, s1, "Bracket name must be unique.\r\n"},
        {"Gold", "NE", false, s1, "Bracket name must be unique.\r\n"},  // a division's name
        {"Open", "OP", false, sport2, ""},                             // another sport
        {"New", "OP", false, s1, "Bracket abbreviation must be unique.\r\n"},
        {"New", "OPL", false, s1, "Bracket abbreviation must be unique.\r\n"},
        {"New", "A", true, s1, ""},    // AW and AL: AB is no side of a pair
        {"Pct", "%", false, s1, ""},   // typed wildcards stand for themselves
        {"Und", "A_", false, s1, ""},
        {"", "", false, s1, "Bracket name can't be blank.\r\nBracket abbreviation can't be blank.\r\n"},
    };
    // A new CQBBrackets for each case keeps one case's error text from being taken for the next
    // one's.
    for (const Case& c : cases) {
        CQBBrackets brackets;
        CQBBracket row = Row(c.name, c.abbreviation, c.doubleElimination, c.sport);
        const long id = brackets.Add(&row);
        EXPECT_EQ(brackets.GetLastError(), c.errors) << c.name << " " << c.abbreviation;
        // The id and the error text must agree: an id above 0 exactly when no error is expected.
        EXPECT_EQ(id > 0, std::string(c.errors).empty()) << c.name;
    }
    CQBBrackets brackets;
    EXPECT_FALSE(brackets.IsUniqueBracketAbbreviation("A", r.sport, -1));  // now a pair AW / AL
    EXPECT_TRUE(brackets.IsUniqueBracketAbbreviation("A", sport2, -1));

    // Update: its own name and abbreviation are no clash; another's are.
    CQBBracket single = Load(Add("Mixed", "MX", false, r.sport));
    EXPECT_TRUE(brackets.Update(&single)) << brackets.GetLastError().str();
    // "Cup" and OPW are both taken in the sport. Update reports both clashes in one text, name
    // first, and words the abbreviation error differently from Add.
    single.SetBracketAbbreviation("OPW");
    single.SetBracketName("Cup");
    EXPECT_FALSE(brackets.Update(&single));
    EXPECT_EQ(brackets.GetLastError(), "Bracket name must be unique.\r\nAbbreviation must be unique.\r\n");
    // This row was never added, so it has no stored id for Update to work on.
    CQBBracket fresh = Row("Fresh", "FR", false, r.sport);
    EXPECT_FALSE(brackets.Update(&fresh));
    EXPECT_EQ(brackets.GetLastError(), "Invalid bracket id.\r\n");
}

TEST_P(BracketMaintenanceTest, RenameAndNewAbbreviationStayInTheSport) {
    // The same name and abbreviation exist in sport 2 as coed2, so a rename that ignored the sport
    // would show up there.
    const long coed1 = Add("Coed", "CO", false, r.sport);
    ASSERT_GT(coed1, 0);
    CQBBrackets brackets;
    ASSERT_TRUE(brackets.RenameQBBracket(r.sport, "Coed", "Co-Rec")) << brackets.GetLastError().str();
    EXPECT_EQ(Load(coed1).GetBracketName(), "Co-Rec");
    EXPECT_EQ(Load(coed2).GetBracketName(), "Coed");
    // "Coed" is still a bracket of sport 2, but the search stays within the given sport, where the
    // name has just been changed.
    EXPECT_FALSE(brackets.RenameQBBracket(r.sport, "Coed", "X"));
    EXPECT_EQ(brackets.GetLastError(), "Bracket ('Coed') not found.");
    EXPECT_FALSE(brackets.RenameQBBracket(r.sport, "Co-Rec", "Gold"));
    EXPECT_EQ(brackets.GetLastError(), "Bracket name must be unique.\r\n");

    // Place holders naming OPW, in games of the sport and of sport 2.
    const long opw = Add("Open", "OP", true, r.sport), opl = opw + 1;
    // A second pair with the same abbreviations, so that OPW alone does not identify a bracket.
    const long other = Add("Open", "OP", true, sport2);
    // Both slots of this game wait for a team, one for a loser and one for a winner of OPW, so
    // both texts have to follow the new abbreviation.
    CQBGame holders = vktest::BracketGame(opl, "G1", "Round 1");
    holders.SetPlayoffHomeTeamName("Loser OPW::G5");
    holders.SetPlayoffAwayTeamName("Winner OPW::G3");
    const long g1 = vktest::AddGame(Db(), holders);
    CQBGame placed = vktest::BracketGame(opl, "G2", "Round 1");
    placed.SetHomeTeamID(r.teams[0]);
    placed.SetPlayoffHomeTeamName("Loser OPW::G6");  // a team is in the slot
    const long g2 = vktest::AddGame(Db(), placed);
    CQBGame foreign = vktest::BracketGame(other + 1, "G1", "Round 1");
    foreign.SetPlayoffHomeTeamName("Loser OPW::G5");
    const long g3 = vktest::AddGame(Db(), foreign);

    // Only the part before "::" is replaced: "Loser OPW::G5" becomes "Loser NWW::G5". The slot
    // that already has a team and the game of sport 2 keep their texts.
    ASSERT_TRUE(brackets.ChangeQBBracketAbbreviation(r.sport, "OPW", "NWW")) << brackets.GetLastError().str();
    EXPECT_EQ(Load(opw).GetBracketAbbreviation(), "NWW");
    EXPECT_EQ(Load(other).GetBracketAbbreviation(), "OPW");
    const CQBGame h = vktest::LoadGame(Db(), g1);
    EXPECT_EQ(h.GetPlayoffHomeTeamName(), "Loser NWW::G5");
    EXPECT_EQ(h.GetPlayoffAwayTeamName(), "Winner NWW::G3");
    EXPECT_EQ(vktest::LoadGame(Db(), g2).GetPlayoffHomeTeamName(), "Loser OPW::G6");
    EXPECT_EQ(vktest::LoadGame(Db(), g3).GetPlayoffHomeTeamName(), "Loser OPW::G5");

    EXPECT_FALSE(brackets.ChangeQBBracketAbbreviation(r.sport, "OPW", "ZZW"));
    EXPECT_EQ(brackets.GetLastError(), "Bracket abbreviation ('OPW') not found.");
    // A taken abbreviation changes nothing.
    EXPECT_FALSE(brackets.ChangeQBBracketAbbreviation(r.sport, "NWW", "OPL"));
    // OPL still belongs to the losers side, so the change is refused, and the slot texts must not
    // have been rewritten along the way.
    EXPECT_EQ(vktest::LoadGame(Db(), g1).GetPlayoffHomeTeamName(), "Loser NWW::G5");
}

// A slot can also wait for the champion of another bracket, written as "OP::Champion". That text
// sits in a game of a different bracket, so the change has to reach beyond the games of the
// renamed one.
TEST_P(BracketMaintenanceTest, ANewAbbreviationMovesTheChampionSlotsWithIt) {
    const long open = Add("Open", "OP", false, r.sport);
    const long opFinal = vktest::AddGame(Db(), vktest::BracketGame(open, "G7", "Finals"));
    // The champion of OP plays in the Cup (top slot) and in a game whose
    // slot already holds a team; sport 2 has a bracket of that abbreviation.
    CQBGame waits = vktest::BracketGame(r.bracket, "G3", "Finals");
    waits.SetPlayoffHomeTeamName("OP::Champion");
    waits.SetPlayoffAwayTeamName("Winner G2");
    const long cup = vktest::AddGame(Db(), waits);
    CQBGame placed = vktest::BracketGame(r.bracket, "G4", "Finals");
    placed.SetHomeTeamID(r.teams[0]);
    placed.SetPlayoffHomeTeamName("OP::Champion");
    const long held = vktest::AddGame(Db(), placed);
    const long op2 = Add("Open", "OP", false, sport2);
    CQBGame foreign = vktest::BracketGame(coed2, "G1", "Finals");
    foreign.SetPlayoffAwayTeamName("OP::Champion");
    const long g2 = vktest::AddGame(Db(), foreign);
    ASSERT_GT(op2, 0);

    CQBBrackets brackets;
    ASSERT_TRUE(brackets.ChangeQBBracketAbbreviation(r.sport, "OP", "XY")) << brackets.GetLastError().str();
    EXPECT_EQ(vktest::LoadGame(Db(), cup).GetPlayoffHomeTeamName(), "XY::Champion");
    EXPECT_EQ(vktest::LoadGame(Db(), held).GetPlayoffHomeTeamName(), "OP::Champion");
    EXPECT_EQ(vktest::LoadGame(Db(), g2).GetPlayoffAwayTeamName(), "OP::Champion");

    // The champion link under the new abbreviation finds the slot.
    CQBGames games;
    // Looks for the slot by the text "XY::Champion" and records the final's id as the source of
    // the top team. Had the text kept OP, the slot would not be found.
    games.UpdateChampionLinks("XY", opFinal);
    EXPECT_EQ(games.GetLastError(), "");
    EXPECT_EQ(vktest::LoadGame(Db(), cup).GetPlayoffTopTeamFrom(), opFinal);
}

// Unlike Add, Delete works on a single row: removing the winners side takes its two games and
// leaves the losers side with both of its own.
TEST_P(BracketMaintenanceTest, DeletesTakeTheGamesWithThem) {
    const long opw = Add("Open", "OP", true, r.sport), opl = opw + 1;
    // Two games on each side let the counts 0 and 2 below tell the sides apart.
    for (long b : {opw, opl})
        for (const char* label : {"G1", "G2"}) vktest::AddGame(Db(), vktest::BracketGame(b, label, "Finals"));
    CQBBrackets brackets;
    EXPECT_FALSE(brackets.Delete(0));
    EXPECT_EQ(brackets.GetLastError(), "No bracket to delete.");
    ASSERT_TRUE(brackets.Delete(opw)) << brackets.GetLastError().str();
    EXPECT_EQ(brackets.GetLastError(), "");
    EXPECT_EQ(brackets.GetQBBracketByID(opw, "", ""), 0);
    EXPECT_EQ(brackets.GetQBBracketByID(opl, "", ""), 1);
    CQBGames games;
    EXPECT_EQ(games.CountQBGamesByQBBracketID(opw), 0);
    EXPECT_EQ(games.CountQBGamesByQBBracketID(opl), 2);

    EXPECT_FALSE(brackets.DeleteQBBracketsByQBSportID(0));
    EXPECT_EQ(brackets.GetLastError(), "Invalid qb_sport_id.");
    // Clears what is left in the sport, including the losers side and the seeded Cup; the one
    // bracket remaining in sport 2 is coed2.
    ASSERT_TRUE(brackets.DeleteQBBracketsByQBSportID(r.sport));
    EXPECT_EQ(brackets.GetQBBracketsByQBSportID(r.sport, "", "", ""), 0);
    EXPECT_EQ(brackets.GetQBBracketsByQBSportID(sport2, "", "", ""), 1);
}

// TEST_P only defines the test bodies; they need this instantiation to get an engine to run with.
VK_INSTANTIATE_DB_TEST(BracketMaintenanceTest);

}  // namespace
