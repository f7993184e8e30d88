// The term and sport lists of the login, against the sample campus.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/client/core/CampusFixture.h"
#include "desktop/core/ChoiceLists.h"
#include "client/core/reports/GameSheetReport.h"
#include "data/PlayingAreas.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"

namespace {

// Adds nothing to the campus fixture; the name of its own lets the suite be instantiated
// separately.
class ChoiceListsTest : public vktest::CampusTest {};

TEST_P(ChoiceListsTest, TermsAndSportsCarryTheirOwnIdsInNameOrder) {
    std::vector<CIdEntry> terms, sports;
    CString error;
    ASSERT_TRUE(CChoiceLists::LoadTerms(terms, error)) << error;
    ASSERT_FALSE(terms.empty());
    // Neighbours are compared without letter case, and equal names are allowed.
    for (size_t i = 1; i < terms.size(); ++i) EXPECT_LE(terms[i - 1].text.CompareNoCase(terms[i].text), 0);
    // The position in the list, or -1 for an id that isn't in it, as the last line of the test
    // shows.
    const int index = CChoiceLists::IndexOfID(terms, m_lTermID);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(CChoiceLists::LoadSports(m_lTermID, sports, error)) << error;
    ASSERT_FALSE(sports.empty());
    for (const CIdEntry& s : sports) {
        CQBSports table(&Db());
        // Each id is looked up in the table, so an entry that paired one sport's name with
        // another's id would fail.
        ASSERT_EQ(table.GetQBSportByID(s.id, "id, sport_name, term_id", ""), 1);
        EXPECT_EQ(table.GetAt(0)->GetSportName(), s.text);
        EXPECT_EQ(table.GetAt(0)->GetTermID(), m_lTermID);
    }
    // The vector still holds the sports of the real term, so the load must also empty a list that
    // was filled before.
    ASSERT_TRUE(CChoiceLists::LoadSports(999999, sports, error));
    EXPECT_TRUE(sports.empty());
    EXPECT_EQ(CChoiceLists::IndexOfID(terms, 999999), -1);
}

// The report panes' and the bracket's lists: each entry's id names the row
// its text shows, and a league's divisions and teams take in its
// sub-leagues'.
TEST_P(ChoiceListsTest, PaneListsCarryTheIdsOfTheRowsTheyShow) {
    std::vector<CIdEntry> days, leagues, divisions;
    CString error;
    ASSERT_TRUE(CChoiceLists::LoadDaysOfPlay(m_lSportID, days, error)) << error;
    ASSERT_FALSE(days.empty());
    for (const CIdEntry& d : days) {
        CQBDayOfPlays table(&Db());
        ASSERT_EQ(table.GetQBDayOfPlayByID(d.id, "id, qb_sport_id, dop_name", ""), 1);
        EXPECT_EQ(table.GetAt(0)->GetDOPName(), d.text);
        EXPECT_EQ(table.GetAt(0)->GetQBSportID(), m_lSportID);
    }

    ASSERT_TRUE(CChoiceLists::LoadLeagues(m_lSportID, leagues, error)) << error;
    ASSERT_FALSE(leagues.empty());
    // Adds up the divisions over the leagues, to prove at the end that the checks inside the loops
    // met some rows.
    size_t listed = 0;
    for (const CIdEntry& top : leagues) {
        // An entry with " :: " in its text is a sub-league; its divisions are checked along with
        // those of its parent.
        if (top.text.Find(" :: ") >= 0) continue;
        // The league itself and its sub-leagues.
        std::vector<long> own{top.id};
        CQBLeagues subs(&Db());
        // Zero is fine for a league without sub-leagues; a negative result is a failure.
        ASSERT_GE(subs.GetQBLeaguesByParentID(top.id, "id", ""), 0);
        for (int i = 0; i < subs.GetSize(); ++i) own.push_back(subs.GetAt(i)->GetID());
        ASSERT_TRUE(CChoiceLists::LoadDivisionsOfLeague(top.id, divisions, error)) << error;
        size_t expected = 0;
        for (long league : own) {
            CQBDivisions table(&Db());
            const int n = table.ListQBDivisionsOfLeague(league, std::nullopt, "id", false, false);
            ASSERT_GE(n, 0);
            expected += size_t(n);
        }
        // The sum over the league and its sub-leagues, so a division left out or listed twice
        // changes the size.
        EXPECT_EQ(divisions.size(), expected) << top.text;
        for (const CIdEntry& d : divisions) {
            CQBDivisions table(&Db());
            ASSERT_EQ(table.GetQBDivisionByID(d.id, "id, qb_league_id, division_name", ""), 1);
            EXPECT_EQ(table.GetAt(0)->GetDivisionName(), d.text);
            EXPECT_NE(std::find(own.begin(), own.end(), table.GetAt(0)->GetQBLeagueID()), own.end()) << d.text;
        }
        listed += divisions.size();
    }
    EXPECT_GT(listed, 0u);
    ASSERT_TRUE(CChoiceLists::LoadDivisionsOfLeague(999999, divisions, error)) << error;
    EXPECT_TRUE(divisions.empty());

    // The bracket's teams: a league's (with its sub-leagues') or, for
    // league 0, the sport's.
    std::vector<std::vector<CIdEntry>> teamLists(1);
    // The first list is the whole sport's; the list of each league is measured against it below.
    ASSERT_TRUE(CChoiceLists::LoadTeams(m_lSportID, 0, teamLists[0], error)) << error;
    size_t inLeagues = 0;
    for (const CIdEntry& league : leagues) {
        // Growing the outer vector may move the lists in it, so they are reached through back()
        // and the index, and no reference is held across the loop.
        teamLists.emplace_back();
        ASSERT_TRUE(CChoiceLists::LoadTeams(m_lSportID, league.id, teamLists.back(), error)) << error;
        EXPECT_LE(teamLists.back().size(), teamLists[0].size());
        // A team of a sub-league can count twice, under that league and under its parent, so the
        // sum is checked just for being above 0.
        inLeagues += teamLists.back().size();
    }
    EXPECT_GT(inLeagues, 0u);
    for (const std::vector<CIdEntry>& list : teamLists) {
        for (const CIdEntry& t : list) {
            CQBTeams table(&Db());
            ASSERT_EQ(table.GetQBTeamByID(t.id, "id, team_name", ""), 1);
            EXPECT_EQ(table.GetAt(0)->GetTeamName(), t.text);
        }
    }

    // The bracket game's areas.
    std::vector<CIdEntry> areas;
    ASSERT_TRUE(CGameSheetLists::LoadAreas(areas, error)) << error;
    ASSERT_FALSE(areas.empty());
    for (const CIdEntry& a : areas) {
        CPlayingAreas table(&Db());
        // The text must equal the display name the table builds for that id, which need not be a
        // plain column.
        EXPECT_EQ(table.GetPlayingAreaDisplayName(a.id), a.text);
    }
}

VK_INSTANTIATE_DB_TEST(ChoiceListsTest);

}  // namespace
