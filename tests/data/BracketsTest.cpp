/*
 * Checks how brackets are read, validated and copied, and how CBracketDatabaseGames resolves team
 * names and area abbreviations. The fixture writes four brackets with fixed ids straight into the
 * table, so the look-ups are tested without going through CQBBrackets::Add. The last test adds
 * league, facility and area rows of its own and hands the games object callbacks that answer for
 * some ids, leaving the rest to the database.
 */
#include <gtest/gtest.h>

#include "data/BracketGames.h"
#include "tests/common/LeagueRows.h"
#include "data/QBBrackets.h"
#include "data/QBTeams.h"
#include "tests/common/TableTest.h"

namespace {

class BracketsTest : public vktest::TableTest {
protected:
    // Inserts with a chosen id, so the tests can name rows by literal numbers. The name and
    // abbreviation are pasted between single quotes as they are and must not contain a quote
    // themselves.
    void InsertBracket(long id, long sportID, const char* name, const char* abbreviation, long leagueID, int teams,
                       bool doubleElimination, bool losersSide) {
        Exec("INSERT INTO " + Q("qb_brackets") + " (" + Q("id") + ", " + Q("qb_sport_id") + ", " + Q("bracket_name") + ", " +
             Q("bracket_abbreviation") + ", " + Q("qb_league_id") + ", " + Q("number_of_teams") + ", " +
             Q("double_elimination") + ", " + Q("losers_side") + ") VALUES (" + std::to_string(id) + ", " +
             std::to_string(sportID) + ", '" + name + "', '" + abbreviation + "', " + std::to_string(leagueID) + ", " +
             std::to_string(teams) + ", " + (doubleElimination ? "1" : "0") + ", " + (losersSide ? "1" : "0") + ")");
    }
    void SetUp() override {
        TableTest::SetUp();
        // A fatal failure or a skip in the base SetUp ends only that method, so it has to be
        // checked here before any SQL is run.
        if (HasFatalFailure() || IsSkipped()) return;
        // Sport 1: a double-elimination pair and a single bracket; sport 2:
        // a single bracket of the same name as sport 1's.
        InsertBracket(11, 1, "Open Winners", "OPW", 4, 8, true, false);
        InsertBracket(12, 1, "Open Losers", "OPL", 4, 8, false, true);
        InsertBracket(13, 1, "Coed", "CO", -1, 4, false, false);
        InsertBracket(21, 2, "Coed", "CO", -1, 6, false, false);
    }
};

TEST_P(BracketsTest, RowsAndLookUps) {
    CQBBrackets t;
    ASSERT_EQ(t.GetQBBracketByID(12, "", ""), 1);
    // Copied because t is loaded again further down, which replaces its rows.
    const CQBBracket losers = *t.GetAt(0);
    EXPECT_EQ(losers.GetID(), 12);
    EXPECT_EQ(losers.GetQBSportID(), 1);
    EXPECT_EQ(losers.GetBracketName(), "Open Losers");
    EXPECT_EQ(losers.GetBracketAbbreviation(), "OPL");
    EXPECT_EQ(losers.GetQBLeagueID(), 4);
    EXPECT_EQ(losers.GetNumberOfTeams(), 8);
    EXPECT_FALSE(losers.GetDoubleElimination());
    EXPECT_TRUE(losers.GetLosersSide());

    // Columns left out of the list keep their default in the loaded row, which is why the sport id
    // reads -1 although the query selected on it.
    ASSERT_EQ(t.GetQBBracketsByQBSportID(1, "id, bracket_name", "", ""), 3);  // by name
    EXPECT_EQ(t.GetAt(0)->GetBracketName(), "Coed");
    EXPECT_EQ(t.GetAt(1)->GetBracketName(), "Open Losers");
    EXPECT_EQ(t.GetAt(2)->GetBracketName(), "Open Winners");
    EXPECT_EQ(t.GetAt(0)->GetQBSportID(), -1);  // not asked for

    // Column names in a filter stand between |s| and |e|. Row 11 matches by the first condition
    // and row 12 by the second; row 13 has neither flag.
    ASSERT_EQ(t.GetQBBracketsByQBSportID(1, "", "", "|s|double_elimination|e| = 1 OR |s|losers_side|e| = 1"), 2);
    // Both sports have a "Coed"; the sport argument narrows the result to row 21.
    ASSERT_EQ(t.GetQBBracketsByQBSportID(2, "", "", "|s|bracket_name|e| = 'Coed'"), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), 21);
    EXPECT_EQ(t.GetQBBracketsByQBSportID(3, "", "", ""), 0);

    EXPECT_EQ(t.GetBracketAbbreviationByID(11), "OPW");
    // An id without a row gives an empty text, and so does a negative one.
    EXPECT_EQ(t.GetBracketAbbreviationByID(999), "");
    EXPECT_EQ(t.GetBracketAbbreviationByID(-1), "");
}

// Validate gathers every complaint into one text, in the order name, abbreviation, teams, and does
// not stop at the first. Two teams is the lowest accepted number: 2 gives an empty text, 1 the
// team error.
TEST_P(BracketsTest, ValidateAndCopy) {
    struct Case {
        const char* name;
        const char* abbreviation;
        int teams;
        const char* expected;
    } cases[] = {
        {"Open", "OP", 2, ""},
        {"Open", "OP", 1, "Must have at least 2 teams.\r\n"},
        {"", "", 0, "Bracket name can't be blank.\r\nBracket abbreviation can't be blank.\r\nMust have at least 2 teams.\r\n"},
        {"Open", "", 16, "Bracket abbreviation can't be blank.\r\n"},
    };
    for (const Case& c : cases) {
        CQBBracket b;
        b.SetBracketName(c.name);
        b.SetBracketAbbreviation(c.abbreviation);
        b.SetNumberOfTeams(c.teams);
        EXPECT_EQ(b.Validate(), c.expected) << c.name << "/" << c.abbreviation << "/" << c.teams;
    }

    CQBBrackets t;
    ASSERT_EQ(t.GetQBBracketByID(11, "", ""), 1);
    // The copy constructor and the assignment operator are separate paths, so each gets its own
    // object and both go through the same checks.
    CQBBracket copied(*t.GetAt(0));
    CQBBracket assigned;
    assigned = *t.GetAt(0);
    t.RemoveAll();  // the copies outlive the loaded rows
    for (const CQBBracket* b : {&copied, &assigned}) {
        EXPECT_EQ(b->GetID(), 11);
        EXPECT_EQ(b->GetBracketName(), "Open Winners");
        EXPECT_TRUE(b->GetDoubleElimination());
        EXPECT_EQ(b->GetQBLeagueID(), 4);
    }
}

// Callbacks given by the caller are asked first, and the tables are read only for ids they do not
// know.
TEST_P(BracketsTest, NamesKnownToTheCallerAreNotReadAgain) {
    const auto rows = vktest::LeagueRows::Make(Db(), Engine().kind, "Soccer", 2);
    const long facility = vktest::InsertRow(Db(), Engine().kind, "facilities", {{"facility_name", "'North Park'"}});
    auto area = [&](const char* name, const char* abbreviation) {
        return vktest::InsertRow(Db(), Engine().kind, "playing_areas",
                                 {{"facility_id", std::to_string(facility)},
                                  {"playing_area_name", std::string("'") + name + "'"},
                                  {"area_abbreviation", std::string("'") + abbreviation + "'"}});
    };
    const long knownArea = area("Field 1", "F1"), otherArea = area("Field 2", "F2");
    const long knownTeam = rows.divisionTeams[0], otherTeam = rows.divisionTeams[1];
    CBracketDatabaseGames games(&Db(), 11);
    int asked = 0;
    // Builds a callback that returns true and fills the text for one id, and returns false for
    // others so that the stored value is used. The id and text are captured by value because the
    // parameters of the outer lambda are gone by the time the callback runs; the counter is
    // captured by reference so that both callbacks add to it.
    auto knows = [&asked](long lKnownID, const char* pszText) {
        return [&asked, lKnownID, pszText](long lID, CString& strText) {
            ++asked;
            if (lID != lKnownID) return false;
            strText = pszText;
            return true;
        };
    };
    games.UseKnownTeamNames(knows(knownTeam, "Known Team"));
    games.UseKnownAreaAbbreviations(knows(knownArea, "K1"));
    // The known ones as the caller gives them, the others as stored.
    EXPECT_EQ(games.TeamName(knownTeam), CString("Known Team"));
    EXPECT_EQ(games.AreaAbbreviation(knownArea), CString("K1"));
    CQBTeams teams(&Db());
    ASSERT_EQ(teams.GetQBTeamByID(otherTeam, "team_name", ""), 1);
    // The expected name is read from the table, since LeagueRows chose it and the test does not
    // know it.
    EXPECT_EQ(games.TeamName(otherTeam), teams.GetAt(0)->GetTeamName());
    EXPECT_EQ(games.AreaAbbreviation(otherArea), CString("F2"));
    // Four look-ups, each asking its callback once, whether or not the callback knew the id.
    EXPECT_EQ(asked, 4);
    EXPECT_FALSE(games.Failed()) << games.GetError();
}

VK_INSTANTIATE_DB_TEST(BracketsTest);

}  // namespace
