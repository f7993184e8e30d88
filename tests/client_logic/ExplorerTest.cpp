// The explorer's content for a user's rights and a sport of the sample
// campus, and what its buttons and events do to the data.
#include <gtest/gtest.h>

#include <algorithm>

#include "CampusFixture.h"
#include "Consistency.h"
#include "ExplorerCommands.h"
#include "ExplorerModel.h"
#include "Facilities.h"
#include "QBBrackets.h"
#include "QBDivisions.h"
#include "QBTeams.h"

namespace {

namespace N = ExplorerNode;
namespace C = ExplorerCommand;

// Keeps the order of the entries, so comparing the result with a list checks order and
// completeness as well as content.
std::vector<CString> Texts(const std::vector<CListEntry>& entries) {
    std::vector<CString> texts;
    for (const auto& e : entries) texts.push_back(e.text);
    return texts;
}

// Looks for an entry equal to the whole text; a text that merely contains it does not count.
bool Has(const std::vector<CString>& texts, const char* text) {
    return std::find(texts.begin(), texts.end(), CString(text)) != texts.end();
}

std::vector<CString> NodeTexts(const CQBDesktopUserOption& rights) {
    std::vector<CString> texts;
    for (const auto& n : CExplorerModel::Nodes(rights)) texts.push_back(n.text);
    return texts;
}

// ---- nodes and outlook groups (no database)

TEST(ExplorerNodesTest, RightsDecideWhichNodesAndItemsExist) {
    CQBDesktopUserOption none;
    // Without any right the tree holds the root and nothing else.
    EXPECT_EQ(NodeTexts(none), std::vector<CString>{N::Root});
    EXPECT_TRUE(CExplorerModel::OutlookGroups(none).empty());

    CQBDesktopUserOption r;
    // The delete right brings the entry for editing scores, and the league play right brings the
    // node it stands under. The comparison below is with the complete list, so it also shows that
    // no entry for a new score appears.
    r.SetDeleteLeagueScore(true);
    r.SetLeaguePlay(true);
    auto nodes = CExplorerModel::Nodes(r);
    auto scores = std::find_if(nodes.begin(), nodes.end(), [](const auto& n) { return n.text == N::LeagueScores; });
    // Stops here when the node is missing, since the next line reads through the iterator.
    ASSERT_NE(scores, nodes.end());
    EXPECT_EQ(Texts(scores->fixedEntries), std::vector<CString>{C::EditScore});
    EXPECT_FALSE(Has(NodeTexts(r), N::BracketPlay));

    // Maintenance without league play: "New Season" bound to no node.
    CQBDesktopUserOption m;
    m.SetClientMaintenance(true);
    m.SetClientWebPages(true);
    EXPECT_FALSE(Has(NodeTexts(m), N::Divisions));
    EXPECT_TRUE(Has(NodeTexts(m), N::Facilities));
    EXPECT_TRUE(Has(NodeTexts(m), N::CurrentPages));
    const auto groups = CExplorerModel::OutlookGroups(m);
    // Asserted before the groups are indexed below.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].caption, "Maintenance");
    EXPECT_EQ(groups[0].items[0].caption, "New Season");
    EXPECT_EQ(groups[0].items[0].node, "");
    // The web group without view_pages has no "Current Pages" item, though
    // the node exists.
    EXPECT_EQ(groups[1].caption, "Web");
    EXPECT_TRUE(groups[1].items.empty());

    // Every layout's last column is the id.
    for (const auto& layout : CExplorerModel::ListLayouts())
        EXPECT_EQ(layout.columns.back().caption.CompareNoCase("id"), 0) << layout.name;
}

// ---- buttons and events (no database)

struct ButtonCase {
    // The node the row is selected in. For a playing area this is the name of its facility, with
    // Facilities as the parent.
    const char* node;
    const char* parent;
    bool folder;
    const char* text;
    // Copied to both the entry and the facility of the selection, so one value covers a facility
    // row and an area row.
    const char* addedBy;
    bool edit, del;
};

TEST(ExplorerButtonsTest, AnEntryEnablesTheButtonsItsRightsAllow) {
    CQBDesktopUserOption all;
    // Pointers to the setters let one loop grant all twelve rights. No right for teams is among
    // them, because a team's Edit button needs none.
    for (auto setter : {&CQBDesktopUserOption::SetEditClientFacility, &CQBDesktopUserOption::SetDeleteClientFacility,
                        &CQBDesktopUserOption::SetEditClientArea, &CQBDesktopUserOption::SetDeleteClientArea,
                        &CQBDesktopUserOption::SetEditDop, &CQBDesktopUserOption::SetDeleteDop,
                        &CQBDesktopUserOption::SetEditLeague, &CQBDesktopUserOption::SetDeleteLeague,
                        &CQBDesktopUserOption::SetEditDivision, &CQBDesktopUserOption::SetDeleteDivision,
                        &CQBDesktopUserOption::SetEditBracket, &CQBDesktopUserOption::SetDeleteBracket})
        (all.*setter)(true);
    // Three things turn both buttons off although the rights are there: an owner code of another
    // product, an entry that is a command such as adding a division, and a folder row that stands
    // for the list itself. A facility's folder row does stand for a record, so \"Gym\" keeps both
    // buttons.
    const ButtonCase cases[] = {
        {N::Facilities, N::Maintenance, true, "Gym", "Q", true, true},
        {N::Facilities, N::Maintenance, true, "Other's Gym", "T", false, false},
        {N::Facilities, N::Maintenance, false, C::AddFacility, "", false, false},
        {"Gym", N::Facilities, false, "Court 1", "Q", true, true},
        {"Gym", N::Facilities, false, "Lane 1", "T", false, false},
        {"Gym", N::Facilities, false, C::AddPlayingArea, "", false, false},
        {N::DaysOfPlay, N::Maintenance, false, "Monday", "", true, true},
        {N::Leagues, N::Maintenance, false, C::EditLeagues, "", false, false},
        {N::Leagues, N::Maintenance, false, "Open", "", true, true},
        {N::Teams, N::Participants, false, "Hawks", "", true, false},
        {N::Divisions, N::LeaguePlay, false, "Men A", "", true, true},
        {N::Divisions, N::LeaguePlay, false, C::AddDivision, "", false, false},
        {N::Divisions, N::LeaguePlay, true, "", "", false, false},
        {N::Brackets, N::BracketPlay, false, "Open", "", true, true},
        {N::Brackets, N::BracketPlay, false, C::AddBracket, "", false, false},
        {N::LeagueScores, N::LeaguePlay, false, C::NewScore, "", false, false},
        {N::Search, N::Participants, false, "Doe, Jane", "", false, false},
    };
    for (const ButtonCase& c : cases) {
        CExplorerSelection sel;
        sel.node = c.node;
        sel.parentNode = c.parent;
        sel.folderRow = c.folder;
        sel.entry.text = c.text;
        sel.entry.addedBy = c.addedBy;
        sel.facilityAddedBy = c.addedBy;
        // Each row is tried twice, with the rights and without. \"Men A\" goes from both buttons
        // to none, while \"Hawks\" keeps Edit in both runs.
        EXPECT_EQ(CExplorerCommands::EnabledButtons(sel, all), (CButtonState{c.edit, c.del})) << c.node << " " << c.text;
        // Without rights only a team's Edit stays.
        EXPECT_EQ(CExplorerCommands::EnabledButtons(sel, CQBDesktopUserOption()),
                  (CButtonState{c.edit && std::string(c.node) == N::Teams, false}))
            << c.node << " " << c.text;
    }
}

TEST(ExplorerEventsTest, OpenedEntriesLeadToTheirDialogs) {
    CQBDesktopUserOption r;
    // Just these two rights are set. The leagues dialog, the scores dialog and the roster open
    // below without a right of their own, while a day of play does not open.
    r.SetEditDivision(true);
    r.SetEditBracket(true);
    using A = CExplorerAction;
    // Builds a selection from a node, a text and the further columns, which is where an opened row
    // finds its id.
    auto open = [&](const char* node, const char* text, std::vector<CString> sub = {}) {
        CExplorerSelection sel;
        sel.node = node;
        sel.entry = {text, sub, ""};
        return CExplorerCommands::OnOpened(sel, r);
    };
    EXPECT_EQ(open(N::Leagues, C::EditLeagues).kind, A::LeaguesDialog);
    EXPECT_EQ(open(N::Divisions, C::AddDivision).kind, A::DivisionDialog);
    // Mode 0 adds and mode 1 edits, the same values the dialogs use.
    EXPECT_EQ(open(N::Divisions, C::AddDivision).mode, 0);
    // The id is the last column: the third one here gives 17. A bracket has one column fewer, so
    // its id of 5 below comes from the second.
    const A division = open(N::Divisions, "Men A", {"Open", "Yes", "17"});
    EXPECT_EQ(division.kind, A::DivisionDialog);
    EXPECT_EQ(division.mode, 1);
    EXPECT_EQ(division.id, 17);
    EXPECT_EQ(open(N::Brackets, "Open Winners", {"OW", "5"}).id, 5);
    const A score = open(N::BracketScores, C::EditPlayoffScore);
    EXPECT_EQ(score.kind, A::ScoresDialog);
    EXPECT_FALSE(score.leagueScores);
    EXPECT_TRUE(score.editScores);
    EXPECT_EQ(open(N::Teams, "Hawks", {"Open", "Men A", "9"}).kind, A::RosterDialog);
    EXPECT_EQ(open(N::DaysOfPlay, "Monday", {"3"}).kind, A::None);  // no edit_dop
    // Delete on "Leagues" opens the leagues dialog and deletes nothing.
    CExplorerSelection leagues;
    leagues.node = N::Leagues;
    leagues.entry.text = "Open";
    // The plan is OpenLeagues although r holds no right to delete leagues.
    EXPECT_EQ(CExplorerCommands::PlanDelete(leagues, r).kind, CDeletePlan::OpenLeagues);
}

// ---- on the campus

class ExplorerCampusTest : public vktest::CampusTest {
protected:
    CQBDesktopUserOption Admin() { return Rights("admin"); }
    // Begins with AND, so it can only be appended to another condition.
    CString Sport() const { return CString::Sprintf(" AND |s|qb_sport_id|e| = %ld", m_lSportID); }
    // Enough for divisions, days of play and brackets. A facility or playing area needs further
    // fields, such as the owner or the parent node, which the tests set by hand.
    CExplorerSelection Select(const char* node, const CListEntry& entry) {
        CExplorerSelection sel;
        sel.node = node;
        sel.entry = entry;
        return sel;
    }
    // Returns a pointer into the given list, or null when nothing fits. It must not be used after
    // that list is gone.
    const CListEntry* Find(const std::vector<CListEntry>& entries, const std::function<bool(const CListEntry&)>& f) {
        for (const auto& e : entries)
            if (f(e)) return &e;
        return nullptr;
    }
};

TEST_P(ExplorerCampusTest, TheListsOfASportHoldItsRowsWithTheirIds) {
    const CQBDesktopUserOption r = Admin();

    const auto dops = CExplorerModel::DaysOfPlay(m_lSportID, r);
    // The first entry is the add command, so two entries mean at least one real day of play.
    ASSERT_GE(dops.size(), 2u);
    EXPECT_EQ(dops.front().text, C::AddDayOfPlay);
    const auto divisions = CExplorerModel::Divisions(m_lSportID, r);
    ASSERT_GE(divisions.size(), 2u);
    EXPECT_EQ(divisions.front().text, C::AddDivision);
    // Starts at 1 to skip the add entry. Each further entry carries its division's id in the third
    // column, and reading the row back by that id proves the name belongs to it.
    for (size_t i = 1; i < divisions.size(); ++i) {
        CQBDivisions table(&Db());
        ASSERT_EQ(table.GetQBDivisionByID(std::atol(divisions[i].SubItem(3)), "", ""), 1);
        EXPECT_EQ(table.GetAt(0)->GetDivisionName(), divisions[i].text);
        EXPECT_TRUE(divisions[i].SubItem(2) == "Yes" || divisions[i].SubItem(2) == "No");
        EXPECT_FALSE(divisions[i].SubItem(1).IsEmpty());
    }
    // A sub-league appears after its league as "league - sub" and under its own name.
    const auto leagues = Texts(CExplorerModel::Leagues(m_lSportID, r));
    EXPECT_EQ(leagues.front(), C::EditLeagues);
    EXPECT_TRUE(std::any_of(leagues.begin(), leagues.end(), [](const CString& t) { return t.Find(" - ") > 0; }));

    const auto teams = CExplorerModel::Teams(m_lSportID);
    ASSERT_FALSE(teams.empty());
    // Starts at the first entry: the list of teams has no add entry, so each one must lead to a
    // row.
    for (const auto& t : teams) {
        CQBTeams table(&Db());
        ASSERT_EQ(table.Select("id, team_name, default_team", CString::Sprintf("|s|id|e| = %s", t.SubItem(3)), ""), 1);
        EXPECT_EQ(table.GetAt(0)->GetTeamName(), t.text);
        EXPECT_FALSE(t.SubItem(2).IsEmpty());
    }

    const auto brackets = CExplorerModel::Brackets(m_lSportID, r);
    // Brackets have their add entry at the end, unlike divisions and days of play. Index 0 is
    // therefore a real bracket, which the delete test below relies on.
    EXPECT_EQ(brackets.back().text, C::AddBracket);
    EXPECT_TRUE(Find(brackets, [](const auto& e) { return e.text.Find(" Winners") > 0; }));
    EXPECT_TRUE(Find(brackets, [](const auto& e) { return e.text.Find(" Losers") > 0; }));

    // Another product's facility: its areas are listed without the add entry.
    Exec("UPDATE " + Q("facilities") + " SET " + Q("added_by") + " = 'T' WHERE " + Q("facility_name") + " = 'North Fields'");
    const auto facilities = CExplorerModel::Facilities(r);
    ASSERT_EQ(facilities.size(), 4u);
    for (const auto& f : facilities) {
        const bool ours = f.addedBy == "Q";
        EXPECT_EQ(f.areas.front().text == C::AddPlayingArea, ours) << f.name;
        // Each facility has four areas. Ours shows five entries, the add entry and the four areas,
        // while the other product's shows just the four.
        EXPECT_EQ(f.areas.size(), ours ? 5u : 4u) << f.name;
    }
    // The facilities themselves come from Facilities, so this list holds the add entry alone.
    EXPECT_EQ(Texts(CExplorerModel::FacilitiesList(r)), std::vector<CString>{C::AddFacility});

    // Another sport's rows never show.
    EXPECT_EQ(CExplorerModel::Teams(999999).size(), 0u);
    // For a sport that does not exist the add entry remains, because it depends on the rights and
    // not on the rows.
    EXPECT_EQ(Texts(CExplorerModel::DaysOfPlay(999999, r)), std::vector<CString>{C::AddDayOfPlay});
}

TEST_P(ExplorerCampusTest, DeletesRemoveTheRowWithWhatDependsOnItAndNothingElse) {
    const CQBDesktopUserOption r = Admin();
    const long teamsBefore = Count("qb_teams");

    // A division with its teams.
    auto divisions = CExplorerModel::Divisions(m_lSportID, r);
    // Index 0 is the add entry, so index 1 is the first real division. It is copied because the
    // list is loaded again further down.
    const CListEntry division = divisions[1];
    // PlanDelete decides what would be deleted and words the question, and RunDelete then does it.
    // A caller can ask the user in between.
    CDeletePlan plan = CExplorerCommands::PlanDelete(Select(N::Divisions, division), r);
    ASSERT_EQ(plan.kind, CDeletePlan::Division);
    EXPECT_EQ(plan.caption, "Confirm Delete");
    EXPECT_EQ(plan.question,
              "Are you sure you want to delete '" + division.text +
                  "'.\n\nWARNING:  This will remove all teams and scheduled games.");
    // Counted before the delete, since the teams are gone afterwards. The assertion that there are
    // some keeps the check on the removed teams from passing on an empty division.
    const long divisionTeams = Count("qb_teams", "|s|qb_division_id|e| = " + division.SubItem(3));
    ASSERT_GT(divisionTeams, 0);
    CString error;
    ASSERT_TRUE(CExplorerCommands::RunDelete(plan, error)) << error;
    EXPECT_EQ(Count("qb_divisions", "|s|id|e| = " + division.SubItem(3)), 0);
    // The total falls by exactly this division's teams, so no other division lost one.
    EXPECT_EQ(Count("qb_teams"), teamsBefore - divisionTeams);

    // A day of play with the divisions played on it: no division is left
    // naming a missing day of play.
    const auto dops = CExplorerModel::DaysOfPlay(m_lSportID, r);
    // Index 1 again skips the add entry. The id of a day of play is in its first column, and the
    // two counts below use it.
    plan = CExplorerCommands::PlanDelete(Select(N::DaysOfPlay, dops[1]), r);
    ASSERT_EQ(plan.kind, CDeletePlan::DayOfPlay);
    ASSERT_TRUE(CExplorerCommands::RunDelete(plan, error)) << error;
    EXPECT_EQ(Count("qb_day_of_plays", "|s|id|e| = " + dops[1].SubItem(1)), 0);
    EXPECT_EQ(Count("qb_divisions", "|s|qb_day_of_play_id|e| = " + dops[1].SubItem(1)), 0);

    // A bracket with its games.
    const auto brackets = CExplorerModel::Brackets(m_lSportID, r);
    plan = CExplorerCommands::PlanDelete(Select(N::Brackets, brackets[0]), r);
    ASSERT_EQ(plan.kind, CDeletePlan::Bracket);
    ASSERT_TRUE(CExplorerCommands::RunDelete(plan, error)) << error;
    EXPECT_EQ(Count("qb_games", "|s|qb_bracket_id|e| = " + brackets[0].SubItem(2)), 0);

    // Looks through the database after the three deletes for rows left pointing at something that
    // no longer exists. Each one found is reported as a failure of its own.
    std::vector<VkOrphan> orphans;
    ASSERT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
    for (const VkOrphan& o : orphans) ADD_FAILURE() << VkOrphanText(o);

    // A refused delete changes nothing and says why.
    RefuseInDatabase("qb_divisions", "DELETE");
    // Loaded again, because the old list still has the division deleted above at index 1.
    divisions = CExplorerModel::Divisions(m_lSportID, r);
    plan = CExplorerCommands::PlanDelete(Select(N::Divisions, divisions[1]), r);
    const long divisionCount = Count("qb_divisions");
    EXPECT_FALSE(CExplorerCommands::RunDelete(plan, error));
    // The text given by the database must reach the caller through error.
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Count("qb_divisions"), divisionCount);
}

TEST_P(ExplorerCampusTest, AnotherProductsFacilityAndAreasAreNeverDeleted) {
    const CQBDesktopUserOption r = Admin();
    Exec("UPDATE " + Q("facilities") + " SET " + Q("added_by") + " = 'T' WHERE " + Q("facility_name") + " = 'North Fields'");
    // Every area gets another product's code, but only one facility does. This separates the two
    // cases: the owner of the facility decides, and not the owner of its areas.
    Exec("UPDATE " + Q("playing_areas") + " SET " + Q("added_by") + " = 'T'");
    const long areas = Count("playing_areas");
    // The list is built once, before the first delete, so removing facilities inside the loop does
    // not disturb it.
    for (const auto& f : CExplorerModel::Facilities(r)) {
        CExplorerSelection sel;
        sel.node = N::Facilities;
        // A facility is selected as a folder row, and its id and owner code travel in fields of
        // their own beside the entry.
        sel.folderRow = true;
        sel.entry.text = f.name;
        sel.facilityID = f.id;
        sel.facilityAddedBy = f.addedBy;
        const CDeletePlan plan = CExplorerCommands::PlanDelete(sel, r);
        ASSERT_EQ(plan.kind, CDeletePlan::Facility);
        EXPECT_EQ(plan.question, "Are you sure you want to delete '" + f.name + "'");
        CString error;
        // Three of the four facilities take this branch and are deleted together with their areas.
        if (f.addedBy == "Q") {
            // Its areas now belong to another product; the facility itself is ours.
            EXPECT_TRUE(CExplorerCommands::RunDelete(plan, error)) << error;
            continue;
        }
        EXPECT_FALSE(CExplorerCommands::RunDelete(plan, error));
        EXPECT_EQ(error, "Can not delete a facility not added by Quorbell.");
        // Nor its areas.
        CExplorerSelection area;
        area.node = f.name;
        area.parentNode = N::Facilities;
        // Index 0 is a real area here, because the list of another product's facility has no add
        // entry in front.
        area.entry = f.areas[0];
        const CDeletePlan areaPlan = CExplorerCommands::PlanDelete(area, r);
        ASSERT_EQ(areaPlan.kind, CDeletePlan::PlayingArea);
        EXPECT_FALSE(CExplorerCommands::RunDelete(areaPlan, error));
        EXPECT_EQ(Count("facilities", CString::Sprintf("|s|id|e| = %ld", f.id)), 1);
    }
    EXPECT_EQ(Count("facilities"), 1);
    EXPECT_LT(Count("playing_areas"), areas);
    // Four facilities with four areas each make 16 areas. Three facilities were deleted with
    // theirs, so the four areas of the refused one remain.
    EXPECT_EQ(Count("playing_areas"), 4);
}

TEST_P(ExplorerCampusTest, ADoubleEliminationPairIsRenamedTogetherOrNotAtAll) {
    CQBBrackets table(&Db());
    ASSERT_GT(table.GetQBBracketsByQBSportID(m_lSportID, "", "", "|s|double_elimination|e| = 1"), 0);
    // Copied, because the same table object is used below to add and delete the blocking bracket.
    const CQBBracket winners = *table.GetAt(0);
    CBracketRename rename;
    ASSERT_TRUE(rename.Load(winners.GetID()));
    // The first row found must be the winners side, since the suffixes checked below belong to it.
    ASSERT_EQ(rename.GetSide(), CBracketRename::Winners);
    const CString base = rename.NameToEdit();
    // The user edits the name without its side: a bracket named \"Open Winners\" is offered as
    // \"Open\". The abbreviation drops its last letter in the same way, so \"OW\" becomes \"O\".
    EXPECT_EQ(base + " Winners", winners.GetBracketName());
    const CString abbreviation = rename.AbbreviationToEdit();
    EXPECT_EQ(abbreviation + "W", winners.GetBracketAbbreviation());

    // The losers side's new name is taken: neither side changes.
    CQBBracket blocker;
    blocker.SetQBSportID(m_lSportID);
    // Takes only the name the losers side would get. \"Spring Winners\" stays free, so a rename
    // that handled the sides separately could change the winners and then fail, and the counts
    // below would show it.
    blocker.SetBracketName("Spring Losers");
    blocker.SetBracketAbbreviation("ZZ");
    blocker.SetNumberOfTeams(4);
    const long blockerID = table.Add(&blocker);
    ASSERT_GT(blockerID, 0) << table.GetLastError();
    CString error;
    EXPECT_FALSE(rename.Rename("Spring", error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_name|e| = '" + base + " Winners'" + Sport()), 1);
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_name|e| = '" + base + " Losers'" + Sport()), 1);
    // With the blocker gone, the same call on the same rename object must succeed. A failed
    // attempt therefore leaves the object usable.
    ASSERT_TRUE(table.Delete(blockerID)) << table.GetLastError();

    ASSERT_TRUE(rename.Rename("Spring", error)) << error;
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_name|e| = 'Spring Winners'" + Sport()), 1);
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_name|e| = 'Spring Losers'" + Sport()), 1);

    // The losers side offers the same base; the abbreviation changes on both.
    CQBBrackets losers(&Db());
    ASSERT_EQ(losers.GetQBBracketsByQBSportID(m_lSportID, "", "", "|s|bracket_name|e| = 'Spring Losers'" + Sport()), 1);
    CBracketRename fromLosers;
    ASSERT_TRUE(fromLosers.Load(losers.GetAt(0)->GetID()));
    EXPECT_EQ(fromLosers.GetSide(), CBracketRename::Losers);
    EXPECT_EQ(fromLosers.NameToEdit(), "Spring");
    EXPECT_EQ(fromLosers.AbbreviationToEdit(), abbreviation);
    // Changed from the losers side, and both brackets must follow: \"SQ\" becomes \"SQW\" for the
    // winners and \"SQL\" for the losers.
    ASSERT_TRUE(fromLosers.ChangeAbbreviation("SQ", error)) << error;
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_abbreviation|e| = 'SQW'" + Sport()), 1);
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_abbreviation|e| = 'SQL'" + Sport()), 1);

    // An id without a bracket makes Load return false, so its result has to be checked before
    // anything else is called.
    EXPECT_FALSE(CBracketRename().Load(999999));
}

// Tests written with TEST_P run only once they are instantiated. The two suites at the top use
// TEST because they need no database.
VK_INSTANTIATE_DB_TEST(ExplorerCampusTest);

}  // namespace
