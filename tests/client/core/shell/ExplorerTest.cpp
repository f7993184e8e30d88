// The explorer's content for a user's rights and a sport of the sample
// campus, and what its buttons and events do to the data.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/client/core/CampusFixture.h"
#include "data/Consistency.h"
#include "client/core/shell/ExplorerCommands.h"
#include "client/core/shell/ExplorerModel.h"
#include "data/Facilities.h"
#include "data/QBBrackets.h"
#include "data/QBDivisions.h"
#include "data/QBTeams.h"
#include "util/VkUFunctions.h"

namespace {

namespace N = ExplorerNode;
namespace C = ExplorerCommand;
using K = ExplorerEntryKind;

// Reduces the entries to their texts in list order, so one EXPECT_EQ against a vector checks
// content, order and length together.
std::vector<CString> Texts(const std::vector<CListEntry>& entries) {
    std::vector<CString> texts;
    for (const auto& e : entries) texts.push_back(e.text);
    return texts;
}

// Keeps the kinds in list order, so a comparison also pins where a command or failure entry stands
// and that nothing else is in the list.
std::vector<K> Kinds(const CExplorerList& list) {
    std::vector<K> kinds;
    for (const auto& e : list.entries) kinds.push_back(e.kind);
    return kinds;
}

// The aggregate is filled in the order kind, text, columns, id, addedBy, which differs from the
// order of the parameters: the columns come last here because few cases need them. A CListEntry
// field added or moved has to be matched in this initializer.
CListEntry Row(const char* text, long id, const char* addedBy = "", std::vector<CString> columns = {}) {
    return {K::Row, text, std::move(columns), id, addedBy};
}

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
    // A default-constructed rights object grants nothing: the tree shrinks to its root and there
    // are no outlook groups. The button test below relies on the same default.
    CQBDesktopUserOption none;
    EXPECT_EQ(NodeTexts(none), std::vector<CString>{N::Root});
    EXPECT_TRUE(CExplorerModel::OutlookGroups(none).empty());

    CQBDesktopUserOption r;
    // Two rights are enough for the score node. The right to delete scores puts only the edit
    // entry under it, and league play does not bring the bracket play node along.
    r.SetDeleteLeagueScore(true);
    r.SetLeaguePlay(true);
    auto nodes = CExplorerModel::Nodes(r);
    auto scores = std::find_if(nodes.begin(), nodes.end(), [](const auto& n) { return n.text == N::LeagueScores; });
    // An ASSERT, because the next line dereferences the iterator.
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
    // The count must hold before the groups are indexed, so a wrong number ends the test here
    // instead of reading past the vector.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].caption, "Maintenance");
    EXPECT_EQ(groups[0].items[0].caption, "New Season");
    EXPECT_EQ(groups[0].items[0].node, "");
    // The web group without view_pages has no "Current Pages" item, though
    // the node exists.
    EXPECT_EQ(groups[1].caption, "Web");
    EXPECT_TRUE(groups[1].items.empty());

    // No layout has an id column: the id is a field of each entry.
    for (const auto& layout : CExplorerModel::ListLayouts()) {
        // An empty layout would pass the loop below without a single check, so it is ruled out
        // first.
        ASSERT_FALSE(layout.columns.empty()) << layout.name;
        // Compares the last two letters without regard to case: "ID" and "Team Id" fail, but so
        // would a harmless caption such as "Paid".
        for (const CListColumn& column : layout.columns)
            EXPECT_NE(column.caption.Right(2).CompareNoCase("id"), 0) << layout.name << ": " << column.caption.str();
    }
}

// ---- buttons and events (no database)

struct ButtonCase {
    // One selection and the buttons expected for it when the user holds the rights granted in the
    // test. For a playing area, node is the name of its facility and parent is the facilities
    // node; edit and del are the expected results, not input.
    const char* node;
    const char* parent;
    bool folder;
    CListEntry entry;
    bool edit, del;
};

TEST(ExplorerButtonsTest, AnEntryEnablesTheButtonsItsRightsAllow) {
    CQBDesktopUserOption all;
    // Setters of one signature can share a braced list of member pointers, which is called through
    // below. No right on teams is among the twelve, so what a team row enables does not come from
    // a right granted here.
    for (auto setter : {&CQBDesktopUserOption::SetEditClientFacility, &CQBDesktopUserOption::SetDeleteClientFacility,
                        &CQBDesktopUserOption::SetEditClientArea, &CQBDesktopUserOption::SetDeleteClientArea,
                        &CQBDesktopUserOption::SetEditDop, &CQBDesktopUserOption::SetDeleteDop,
                        &CQBDesktopUserOption::SetEditLeague, &CQBDesktopUserOption::SetDeleteLeague,
                        &CQBDesktopUserOption::SetEditDivision, &CQBDesktopUserOption::SetDeleteDivision,
                        &CQBDesktopUserOption::SetEditBracket, &CQBDesktopUserOption::SetDeleteBracket})
        (all.*setter)(true);
    // Neighbouring cases differ in one thing, so a failure points at the rule. "Gym" and "Other's
    // Gym" differ in who added them: "Q" enables both buttons, "T" neither. The league "Open"
    // enables both although its id is -1, so a missing id alone does not disable a row; the folder
    // row under the divisions node, with no text, enables nothing.
    const ButtonCase cases[] = {
        {N::Facilities, N::Maintenance, true, Row("Gym", 3, "Q"), true, true},
        {N::Facilities, N::Maintenance, true, Row("Other's Gym", 4, "T"), false, false},
        {N::Facilities, N::Maintenance, false, CListEntry::Of(K::AddFacility), false, false},
        {"Gym", N::Facilities, false, Row("Court 1", 7, "Q"), true, true},
        {"Gym", N::Facilities, false, Row("Lane 1", 8, "T"), false, false},
        {"Gym", N::Facilities, false, CListEntry::Of(K::AddPlayingArea), false, false},
        {N::DaysOfPlay, N::Maintenance, false, Row("Monday", 2), true, true},
        {N::DaysOfPlay, N::Maintenance, false, CListEntry::Of(K::Failure), false, false},
        {N::Leagues, N::Maintenance, false, CListEntry::Of(K::EditLeagues), false, false},
        {N::Leagues, N::Maintenance, false, Row("Open", -1), true, true},
        {N::Teams, N::Participants, false, Row("Hawks", 9), true, false},
        {N::Teams, N::Participants, false, CListEntry::Of(K::Failure), false, false},
        {N::Divisions, N::LeaguePlay, false, Row("Men A", 17), true, true},
        {N::Divisions, N::LeaguePlay, false, CListEntry::Of(K::AddDivision), false, false},
        {N::Divisions, N::LeaguePlay, true, Row("", -1), false, false},
        {N::Brackets, N::BracketPlay, false, Row("Open", 5), true, true},
        {N::Brackets, N::BracketPlay, false, CListEntry::Of(K::AddBracket), false, false},
        // A row is a row whatever its name: a division called like a command.
        {N::Divisions, N::LeaguePlay, false, Row(C::AddDivision, 18), true, true},
        {N::LeagueScores, N::LeaguePlay, false, CListEntry::Of(K::NewScore), false, false},
        {N::Search, N::Participants, false, Row("Doe, Jane", 11), false, false},
    };
    for (const ButtonCase& c : cases) {
        CExplorerSelection sel;
        sel.node = c.node;
        sel.parentNode = c.parent;
        sel.folderRow = c.folder;
        sel.entry = c.entry;
        // The facility fields are filled from the entry in each case, so for "Court 1" and "Lane
        // 1" they carry the area's own id and owner.
        sel.facilityID = c.entry.id;
        sel.facilityAddedBy = c.entry.addedBy;
        // The parentheses around CButtonState keep the comma inside its braces from splitting the
        // macro's arguments. The second check repeats the selection with no rights: "Hawks" keeps
        // (true, false), while "Men A" drops from (true, true) to (false, false). The node is
        // turned into a std::string there so that texts are compared and not pointers.
        EXPECT_EQ(CExplorerCommands::EnabledButtons(sel, all), (CButtonState{c.edit, c.del}))
            << c.node << " " << c.entry.text;
        // Without rights only a team's Edit stays.
        EXPECT_EQ(CExplorerCommands::EnabledButtons(sel, CQBDesktopUserOption()),
                  (CButtonState{c.edit && std::string(c.node) == N::Teams, false}))
            << c.node << " " << c.entry.text;
    }
}

// Only the rights to edit divisions and brackets are granted. The leagues, teams and search cases
// still open their dialogs, so these do not hang on an edit right of their own, whereas the day of
// play stays shut.
TEST(ExplorerEventsTest, OpenedEntriesLeadToTheirDialogsByKindAndId) {
    CQBDesktopUserOption r;
    r.SetEditDivision(true);
    r.SetEditBracket(true);
    using A = CExplorerAction;
    // Sets only the node and the entry; the other selection fields keep their defaults, so the
    // outcome rests on these two and the rights. The rights are captured by reference, so a right
    // granted later would count in later calls.
    auto open = [&](const char* node, const CListEntry& entry) {
        CExplorerSelection sel;
        sel.node = node;
        sel.entry = entry;
        return CExplorerCommands::OnOpened(sel, r);
    };
    // In these cases mode is 1 when something existing is opened and 0 for an add entry or no
    // action. The id is that of the row, or -1 where the entry has none: "Men A" gives mode 1 and
    // id 17, the add entry gives 0 and -1.
    struct Case {
        const char* node;
        CListEntry entry;
        A::Kind kind;
        long mode, id;
    } cases[] = {
        {N::Leagues, CListEntry::Of(K::EditLeagues), A::LeaguesDialog, 1, -1},
        {N::Divisions, CListEntry::Of(K::AddDivision), A::DivisionDialog, 0, -1},
        {N::Divisions, Row("Men A", 17, "", {"Open", "Yes"}), A::DivisionDialog, 1, 17},
        // Named like a command, it is still the division 18.
        {N::Divisions, Row(C::AddDivision, 18), A::DivisionDialog, 1, 18},
        {N::Brackets, Row("Open Winners", 5, "", {"OW"}), A::BracketDialog, 1, 5},
        {N::Brackets, CListEntry::Of(K::AddBracket), A::SeedingDialog, 0, -1},
        {N::Teams, Row("Hawks", 9, "", {"Open", "Men A"}), A::RosterDialog, 1, 9},
        {N::Search, Row("Doe, Jane", 11), A::ParticipantDialog, 1, 11},
        {N::DaysOfPlay, Row("Monday", 3), A::None, 0, -1},  // no edit_dop
        {N::Divisions, CListEntry::Of(K::Failure), A::None, 0, -1},
    };
    // Kind, mode and id are checked apart with EXPECT, so one wrong case shows all its differences
    // and the remaining cases still run.
    for (const Case& c : cases) {
        const A action = open(c.node, c.entry);
        EXPECT_EQ(action.kind, c.kind) << c.node << " " << c.entry.text;
        EXPECT_EQ(action.mode, c.mode) << c.node << " " << c.entry.text;
        EXPECT_EQ(action.id, c.id) << c.node << " " << c.entry.text;
    }
    // The node settles that these are bracket scores, and the entry that existing scores are
    // edited.
    const A score = open(N::BracketScores, CListEntry::Of(K::EditPlayoffScore));
    EXPECT_EQ(score.kind, A::ScoresDialog);
    EXPECT_FALSE(score.leagueScores);
    EXPECT_TRUE(score.editScores);
    // A bracket's caption in the text is not a command.
    EXPECT_EQ(open(N::Brackets, Row(C::AddBracket, 6)).kind, A::BracketDialog);
    // Delete on "Leagues" opens the leagues dialog and deletes nothing.
    CExplorerSelection leagues;
    leagues.node = N::Leagues;
    leagues.entry = Row("Open", -1);
    // No league right has been granted at this point, so the plan to open the dialog does not
    // depend on one.
    EXPECT_EQ(CExplorerCommands::PlanDelete(leagues, r).kind, CDeletePlan::OpenLeagues);
    // A failure row has nothing to delete.
    CExplorerSelection failure;
    failure.node = N::Divisions;
    failure.entry = CListEntry::Of(K::Failure);
    // Granted before the plan is made, so that None can only come from the kind of the entry and
    // not from a missing right.
    r.SetDeleteDivision(true);
    EXPECT_EQ(CExplorerCommands::PlanDelete(failure, r).kind, CDeletePlan::None);
}

// ---- on the campus

class ExplorerCampusTest : public vktest::CampusTest {
protected:
    CQBDesktopUserOption Admin() { return Rights("admin"); }
    // Starts with " AND ", so it can only be appended to another condition. For sport 3 it adds "
    // AND |s|qb_sport_id|e| = 3".
    CString Sport() const { return CString::Sprintf(" AND |s|qb_sport_id|e| = %ld", m_lSportID); }
    // Enough for divisions, days of play and brackets. Parent node, folder flag and facility
    // fields keep their defaults, so the facility test fills its selections itself.
    CExplorerSelection Select(const char* node, const CListEntry& entry) {
        CExplorerSelection sel;
        sel.node = node;
        sel.entry = entry;
        return sel;
    }
    // The pointer leads into the caller's vector and is valid only while that vector lives
    // unchanged. The callers here pass a named vector and only test the result for null.
    const CListEntry* Find(const std::vector<CListEntry>& entries, const std::function<bool(const CListEntry&)>& f) {
        for (const auto& e : entries)
            if (f(e)) return &e;
        return nullptr;
    }
};

TEST_P(ExplorerCampusTest, TheListsOfASportHoldItsRowsWithTheirIdsAndKinds) {
    const CQBDesktopUserOption r = Admin();

    // Each list: its command entry where it stands, and every row with the
    // id of a row of its table that has the name shown.
    struct Case {
        // Describes a list and the table behind it. K::Row as the command means that the list has
        // no command entry, as with teams; the brackets list has its command at the end. An empty
        // scope leaves the row check to id and name alone.
        const char* table;
        const char* nameColumn;
        CExplorerList list;
        K command;
        bool commandFirst;
        CString scope;  // the sport, where the table holds it
    } cases[] = {
        {"qb_day_of_plays", "dop_name", CExplorerModel::DaysOfPlay(m_lSportID, r), K::AddDayOfPlay, true, Sport()},
        {"qb_divisions", "division_name", CExplorerModel::Divisions(m_lSportID, r), K::AddDivision, true, ""},
        {"qb_teams", "team_name", CExplorerModel::Teams(m_lSportID), K::Row, true, ""},
        {"qb_brackets", "bracket_name", CExplorerModel::Brackets(m_lSportID, r), K::AddBracket, false, Sport()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.list.Failed()) << c.table << ": " << c.list.error;
        // A copy, because the command entry is taken out before the rows are checked.
        std::vector<CListEntry> rows = c.list.entries;
        if (c.command != K::Row) {
            // One command and at least one row; this also makes front, back and the erase below
            // valid.
            ASSERT_GE(rows.size(), 2u) << c.table;
            const CListEntry& command = c.commandFirst ? rows.front() : rows.back();
            EXPECT_EQ(command.kind, c.command) << c.table;
            EXPECT_EQ(command.text, ExplorerEntryCaption(c.command)) << c.table;
            EXPECT_EQ(command.id, -1) << c.table;
            rows.erase(c.commandFirst ? rows.begin() : rows.end() - 1);
        }
        // Without this a list with no rows would pass the loop unchecked.
        ASSERT_FALSE(rows.empty()) << c.table;
        for (const CListEntry& e : rows) {
            EXPECT_EQ(e.kind, K::Row) << c.table;
            // Id and name must match in the same table row, so an id paired with another row's
            // name counts 0. MakeSQLSafe keeps an apostrophe in a name from ending the literal,
            // and the name is appended after Sprintf so that a percent sign in it is not taken as
            // a format.
            EXPECT_EQ(Count(c.table, CString::Sprintf("|s|id|e| = %ld AND |s|%s|e| = '", e.id, c.nameColumn) +
                                         CVkUFunctions::MakeSQLSafe(e.text, Kind()) + "'" + c.scope),
                      1)
                << c.table << " " << e.text << " " << e.id;
        }
    }
    const auto divisions = CExplorerModel::Divisions(m_lSportID, r).entries;
    // Starts at 1 because entry 0 is the add command, which the loop above has already checked.
    for (size_t i = 1; i < divisions.size(); ++i) {
        EXPECT_TRUE(divisions[i].Column(2) == "Yes" || divisions[i].Column(2) == "No");
        EXPECT_FALSE(divisions[i].Column(1).IsEmpty());
    }
    for (const auto& t : CExplorerModel::Teams(m_lSportID).entries) EXPECT_FALSE(t.Column(2).IsEmpty()) << t.text;

    // A sub-league appears after its league as "league - sub" and under its
    // own name; league entries carry no id.
    const auto leagues = CExplorerModel::Leagues(m_lSportID, r);
    EXPECT_EQ(leagues.entries.front().kind, K::EditLeagues);
    // Find gives the position, or -1 when absent, so "> 0" demands a name before the dash: "Open -
    // East" gives 4.
    EXPECT_TRUE(std::any_of(leagues.entries.begin(), leagues.entries.end(),
                            [](const CListEntry& e) { return e.text.Find(" - ") > 0 && e.id == -1; }));

    const auto brackets = CExplorerModel::Brackets(m_lSportID, r).entries;
    // Both sides of a double elimination are listed as brackets of their own, and each must have a
    // name in front of its suffix.
    EXPECT_TRUE(Find(brackets, [](const auto& e) { return e.text.Find(" Winners") > 0; }));
    EXPECT_TRUE(Find(brackets, [](const auto& e) { return e.text.Find(" Losers") > 0; }));

    // Another product's facility: its areas are listed, with who added them,
    // without the add entry.
    Exec("UPDATE " + Q("facilities") + " SET " + Q("added_by") + " = 'T' WHERE " + Q("facility_name") +
         " = 'North Fields'");
    const CFacilityNodes facilities = CExplorerModel::Facilities(r);
    // The facilities themselves are not in this list, which holds just the add command. They come
    // in a vector of their own, each with the list of its areas.
    EXPECT_EQ(Kinds(facilities.list), std::vector<K>{K::AddFacility});
    ASSERT_EQ(facilities.facilities.size(), 4u);
    for (const auto& f : facilities.facilities) {
        const bool ours = f.facility.addedBy == "Q";
        EXPECT_EQ(Count("facilities", CString::Sprintf("|s|id|e| = %ld", f.facility.id)), 1) << f.facility.text;
        EXPECT_EQ(f.areas.entries.front().kind == K::AddPlayingArea, ours) << f.facility.text;
        // Four areas per facility in the sample, plus the add entry where the facility is ours.
        EXPECT_EQ(f.areas.entries.size(), ours ? 5u : 4u) << f.facility.text;
        for (const auto& a : f.areas.entries) {
            if (!a.IsRow()) continue;
            // The area must belong to the facility it is listed under and show the owner stored in
            // its own row, not the one of its facility.
            EXPECT_EQ(Count("playing_areas", CString::Sprintf("|s|id|e| = %ld AND |s|facility_id|e| = %ld AND "
                                                              "|s|added_by|e| = '%s'",
                                                              a.id, f.facility.id, a.addedBy.GetString())),
                      1)
                << a.text;
        }
    }

    // Another sport's rows never show.
    EXPECT_EQ(CExplorerModel::Teams(999999).entries.size(), 0u);
    // The add entry comes from the rights and not from the rows, so it stays for a sport that has
    // none.
    EXPECT_EQ(Kinds(CExplorerModel::DaysOfPlay(999999, r)), std::vector<K>{K::AddDayOfPlay});
}

TEST_P(ExplorerCampusTest, AListThatCannotBeReadSaysSoBesideItsCommandEntry) {
    const CQBDesktopUserOption r = Admin();
    // Only the tables behind two lists are dropped; facilities and teams stay readable, which
    // shows that a failure keeps to its own list.
    Exec("DROP TABLE " + Q("qb_day_of_plays"));
    Exec("DROP TABLE " + Q("playing_areas"));
    const CExplorerList dops = CExplorerModel::DaysOfPlay(m_lSportID, r);
    EXPECT_TRUE(dops.Failed());
    EXPECT_NE(dops.error.Find("qb_day_of_plays"), -1) << dops.error;
    // The command stays first and the failure entry follows it, so the user can still see the
    // command when the rows are missing.
    EXPECT_EQ(Kinds(dops), (std::vector<K>{K::AddDayOfPlay, K::Failure}));
    // The facilities are read; each facility's areas say they could not be.
    const CFacilityNodes facilities = CExplorerModel::Facilities(r);
    // Each list carries its own error: the outer one succeeds although the areas inside it fail.
    EXPECT_FALSE(facilities.list.Failed());
    ASSERT_FALSE(facilities.facilities.empty());
    for (const auto& f : facilities.facilities) {
        EXPECT_TRUE(f.areas.Failed()) << f.facility.text;
        EXPECT_EQ(f.areas.entries.back().kind, K::Failure) << f.facility.text;
    }
    // A list that reads fine says nothing.
    EXPECT_FALSE(CExplorerModel::Teams(m_lSportID).Failed());
    ResetDatabase();  // the next test creates the tables again
}

// The steps share one database and build on each other, so their order matters: the orphan search
// covers the three deletes before it, and deletes from the divisions table are refused only after
// those have succeeded.
TEST_P(ExplorerCampusTest, DeletesRemoveTheRowWithWhatDependsOnItAndNothingElse) {
    const CQBDesktopUserOption r = Admin();
    const long teamsBefore = Count("qb_teams");

    // A division with its teams.
    auto divisions = CExplorerModel::Divisions(m_lSportID, r).entries;
    // Index 1 is the first real row, since the add command stands at 0. In the brackets list the
    // command is last, so index 0 is used there.
    const CListEntry division = divisions[1];
    CDeletePlan plan = CExplorerCommands::PlanDelete(Select(N::Divisions, division), r);
    ASSERT_EQ(plan.kind, CDeletePlan::Division);
    EXPECT_EQ(plan.caption, "Confirm Delete");
    EXPECT_EQ(plan.question, "Are you sure you want to delete '" + division.text +
                                 "'.\n\nWARNING:  This will remove all teams and scheduled games.");
    const CString divisionID = CString::Sprintf("%ld", division.id);
    const long divisionTeams = Count("qb_teams", "|s|qb_division_id|e| = " + divisionID);
    // With no teams in the division, the comparison of team counts below would prove nothing.
    ASSERT_GT(divisionTeams, 0);
    CString error;
    // PlanDelete only decides what would go and how to ask; the rows are removed here. The test
    // calls this directly, in place of a user's yes.
    ASSERT_TRUE(CExplorerCommands::RunDelete(plan, error)) << error;
    EXPECT_EQ(Count("qb_divisions", "|s|id|e| = " + divisionID), 0);
    // The total must fall by exactly this division's teams: with 40 teams and 6 in the division,
    // 34 remain. A delete reaching into other divisions would show here.
    EXPECT_EQ(Count("qb_teams"), teamsBefore - divisionTeams);

    // A day of play with the divisions played on it: no division is left
    // naming a missing day of play.
    const auto dops = CExplorerModel::DaysOfPlay(m_lSportID, r).entries;
    plan = CExplorerCommands::PlanDelete(Select(N::DaysOfPlay, dops[1]), r);
    ASSERT_EQ(plan.kind, CDeletePlan::DayOfPlay);
    ASSERT_TRUE(CExplorerCommands::RunDelete(plan, error)) << error;
    const CString dopID = CString::Sprintf("%ld", dops[1].id);
    EXPECT_EQ(Count("qb_day_of_plays", "|s|id|e| = " + dopID), 0);
    EXPECT_EQ(Count("qb_divisions", "|s|qb_day_of_play_id|e| = " + dopID), 0);

    // A bracket with its games.
    const auto brackets = CExplorerModel::Brackets(m_lSportID, r).entries;
    plan = CExplorerCommands::PlanDelete(Select(N::Brackets, brackets[0]), r);
    ASSERT_EQ(plan.kind, CDeletePlan::Bracket);
    ASSERT_TRUE(CExplorerCommands::RunDelete(plan, error)) << error;
    EXPECT_EQ(Count("qb_games", CString::Sprintf("|s|qb_bracket_id|e| = %ld", brackets[0].id)), 0);

    // Looks for rows still naming something deleted above. ADD_FAILURE does not end the test, so
    // each orphan is reported with its own text.
    std::vector<VkOrphan> orphans;
    ASSERT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
    for (const VkOrphan& o : orphans) ADD_FAILURE() << VkOrphanText(o);

    // A refused delete changes nothing and says why.
    RefuseInDatabase("qb_divisions", "DELETE");
    // Read again, because the deletes above removed the first division and those of the deleted
    // day of play; the old list could name rows that are gone.
    divisions = CExplorerModel::Divisions(m_lSportID, r).entries;
    plan = CExplorerCommands::PlanDelete(Select(N::Divisions, divisions[1]), r);
    const long divisionCount = Count("qb_divisions");
    EXPECT_FALSE(CExplorerCommands::RunDelete(plan, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Count("qb_divisions"), divisionCount);
}

// Ownership is enforced when the delete runs, not when it is planned: another product's facility
// still gets a plan and a question, and RunDelete then refuses it.
TEST_P(ExplorerCampusTest, AnotherProductsFacilityAndAreasAreNeverDeleted) {
    const CQBDesktopUserOption r = Admin();
    Exec("UPDATE " + Q("facilities") + " SET " + Q("added_by") + " = 'T' WHERE " + Q("facility_name") + " = 'North Fields'");
    // Marks the areas of each facility, so the loop also shows that areas with another owner do
    // not stop the deletion of a facility of ours.
    Exec("UPDATE " + Q("playing_areas") + " SET " + Q("added_by") + " = 'T'");
    const long areas = Count("playing_areas");
    // The facilities are read once, before the first delete, so removing rows inside the loop does
    // not disturb it.
    for (const auto& node : CExplorerModel::Facilities(r).facilities) {
        const CListEntry& f = node.facility;
        CExplorerSelection sel;
        sel.node = N::Facilities;
        // For a facility's folder row the id and owner travel in the facility fields; the entry
        // supplies only the name for the question.
        sel.folderRow = true;
        sel.entry.text = f.text;
        sel.facilityID = f.id;
        sel.facilityAddedBy = f.addedBy;
        const CDeletePlan plan = CExplorerCommands::PlanDelete(sel, r);
        ASSERT_EQ(plan.kind, CDeletePlan::Facility);
        EXPECT_EQ(plan.question, "Are you sure you want to delete '" + f.text + "'");
        CString error;
        if (f.addedBy == "Q") {
            // Its areas now belong to another product; the facility itself is ours.
            EXPECT_TRUE(CExplorerCommands::RunDelete(plan, error)) << error;
            continue;
        }
        EXPECT_FALSE(CExplorerCommands::RunDelete(plan, error));
        EXPECT_EQ(error, "Can not delete a facility not added by Quorbell.");
        // Nor its areas.
        CExplorerSelection area;
        area.node = f.text;
        area.parentNode = N::Facilities;
        // Index 0 is a real area here, because another product's facility is listed without the
        // add entry.
        area.entry = node.areas.entries[0];
        const CDeletePlan areaPlan = CExplorerCommands::PlanDelete(area, r);
        ASSERT_EQ(areaPlan.kind, CDeletePlan::PlayingArea);
        EXPECT_FALSE(CExplorerCommands::RunDelete(areaPlan, error));
        EXPECT_EQ(Count("facilities", CString::Sprintf("|s|id|e| = %ld", f.id)), 1);
    }
    // Three of the four facilities were ours and are gone. With four areas each, 16 areas fall to
    // the 4 of the facility that stayed.
    EXPECT_EQ(Count("facilities"), 1);
    EXPECT_LT(Count("playing_areas"), areas);
    EXPECT_EQ(Count("playing_areas"), 4);
}

TEST_P(ExplorerCampusTest, ADoubleEliminationPairIsRenamedTogetherOrNotAtAll) {
    CQBBrackets table(&Db());
    ASSERT_GT(table.GetQBBracketsByQBSportID(m_lSportID, "", "", "|s|double_elimination|e| = 1"), 0);
    // A copy, so the winners side stays at hand while the table object is used again to add and
    // delete the blocking bracket.
    const CQBBracket winners = *table.GetAt(0);
    CBracketRename rename;
    ASSERT_TRUE(rename.Load(winners.GetID()));
    ASSERT_EQ(rename.GetSide(), CBracketRename::Winners);
    const CString base = rename.NameToEdit();
    // The name offered for editing lacks the side's suffix: "Open Winners" is edited as "Open".
    // The abbreviation likewise loses its last letter, "OW" becoming "O".
    EXPECT_EQ(base + " Winners", winners.GetBracketName());
    const CString abbreviation = rename.AbbreviationToEdit();
    EXPECT_EQ(abbreviation + "W", winners.GetBracketAbbreviation());

    // The losers side's new name is taken: neither side changes.
    CQBBracket blocker;
    // Takes, in the same sport, exactly the name the losers side would get from "Spring". "Spring
    // Winners" stays free, so a rename done one side at a time could change the winners before
    // failing.
    blocker.SetQBSportID(m_lSportID);
    blocker.SetBracketName("Spring Losers");
    blocker.SetBracketAbbreviation("ZZ");
    blocker.SetNumberOfTeams(4);
    const long blockerID = table.Add(&blocker);
    ASSERT_GT(blockerID, 0) << table.GetLastError();
    CString error;
    EXPECT_FALSE(rename.Rename("Spring", error));
    EXPECT_FALSE(error.IsEmpty());
    // Both old names must still be there once each; a half-done rename would leave one of the two
    // counts at 0.
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_name|e| = '" + base + " Winners'" + Sport()), 1);
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_name|e| = '" + base + " Losers'" + Sport()), 1);
    ASSERT_TRUE(table.Delete(blockerID)) << table.GetLastError();

    // The same object is used again after its failed attempt, so a refused Rename must leave it
    // able to try once more.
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
    // Renaming has left the abbreviation alone, and both sides offer the same one.
    EXPECT_EQ(fromLosers.AbbreviationToEdit(), abbreviation);
    // Called from the losers side, yet it writes both: "SQ" becomes "SQW" and "SQL".
    ASSERT_TRUE(fromLosers.ChangeAbbreviation("SQ", error)) << error;
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_abbreviation|e| = 'SQW'" + Sport()), 1);
    EXPECT_EQ(Count("qb_brackets", "|s|bracket_abbreviation|e| = 'SQL'" + Sport()), 1);

    // Load reports an id without a bracket by returning false.
    EXPECT_FALSE(CBracketRename().Load(999999));
}

// Tests written with TEST_P run only once their suite is instantiated, so the campus tests depend
// on this line; the plain TEST cases above do not.
VK_INSTANTIATE_DB_TEST(ExplorerCampusTest);

}  // namespace
