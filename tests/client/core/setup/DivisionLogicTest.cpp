// The division dialog without its window, on the tiny sample campus: a new
// division with its teams, an edit with places sorted by hand, one
// transaction for the division and its teams' places, the scheduled flag
// after a new team count, the team count of a played division, the places
// check, immediate team edits, and every campus division opened and saved
// back unchanged.
#include <gtest/gtest.h>

#include "tests/client/core/CampusFixture.h"
#include "tests/common/ConnectionCount.h"
#include "desktop/core/ChoiceLists.h"
#include "client/core/shell/ClientState.h"
#include "util/DialogModes.h"
#include "client/core/setup/DivisionLogic.h"
#include "tests/common/SaveStatements.h"
#include "util/VkUFunctions.h"

namespace {

TEST(DivisionPlacesTest, EachPlaceIsHeldByExactlyOneTeamThatStays) {
    // Teams 11..14 numbered 1..4.
    const std::map<long, int> numbers = {{11, 1}, {12, 2}, {13, 3}, {14, 4}};
    auto rows = [](std::initializer_list<int> places) {
        std::vector<CDivisionTeam> list;
        long id = 11;
        for (int p : places) list.push_back({id++, "", "", p});
        return list;
    };
    const struct {
        const char* what;
        int teams;
        std::vector<CDivisionTeam> rows;
        bool complete;
    } cases[] = {
        {"every place once", 4, rows({2, 4, 1, 3}), true},
        {"a place missing", 4, rows({1, 2, 3, 3}), false},
        {"a place out of range", 4, rows({1, 2, 3, 5}), false},
        {"no place", 4, rows({0, 0, 0, 0}), false},
        // The team count lowered in the field: teams 3 and 4 go; the two
        // that stay must hold 1 and 2.
        {"lowered, the staying teams placed", 2, rows({2, 1, 1, 2}), true},
        {"lowered, a place shared", 2, rows({1, 1, 2, 2}), false},
        {"lowered, a place held only by a team that goes", 2, rows({1, 3, 2, 4}), false},
        // Raised: the new teams have no rows yet.
        {"raised", 5, rows({1, 2, 3, 4}), false},
        {"no rows", 2, {}, false},
        {"rows of unknown teams", 2, {{98, "", "", 1}, {99, "", "", 2}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CDivisionLogic::PlacesComplete(c.teams, c.rows, numbers), c.complete) << c.what;
}

class DivisionLogicTest : public vktest::CampusTest {
protected:
    void SetUp() override {
        CampusTest::SetUp();
        if (!Ready()) return;
        g_lSportID = m_lSportID;
        g_CurrentRights.SetAddDivision(true);
        g_CurrentRights.SetEditDivision(true);
    }
    long Value(const CString& sql) {
        return vktest::QueryLong(Db(), CVkUFunctions::SQLColumnEscape(sql, Kind()).str());
    }
    long League() {
        return Value(CString::Sprintf(
            "SELECT MIN(|s|id|e|) FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld AND |s|parent_id|e| = 0",
            m_lSportID));
    }
    // A division with or without played games.
    long Division(bool played) {
        return Value(CString::Sprintf(
            "SELECT MIN(d.|s|id|e|) FROM |s|qb_divisions|e| d WHERE %s (SELECT g.|s|id|e| FROM |s|qb_games|e| g "
            "JOIN |s|qb_teams|e| t ON t.|s|id|e| = g.|s|home_team_id|e| WHERE t.|s|qb_division_id|e| = d.|s|id|e| "
            "AND g.|s|played|e| = 1)",
            played ? "EXISTS" : "NOT EXISTS"));
    }
    long SportOf(long division) {
        return Value(CString::Sprintf("SELECT l.|s|qb_sport_id|e| FROM |s|qb_divisions|e| d JOIN |s|qb_leagues|e| l "
                                      "ON l.|s|id|e| = d.|s|qb_league_id|e| WHERE d.|s|id|e| = %ld",
                                      division));
    }
    void Open(long id, CDivisionForm& form, CDivisionState& state, std::vector<CDivisionTeam>& teams) {
        ASSERT_GT(id, 0);
        bool found = false;
        CString error;
        ASSERT_TRUE(CDivisionLogic::Open(id, SportOf(id), form, state, found, error)) << error;
        ASSERT_TRUE(found);
        ASSERT_TRUE(CDivisionLogic::LoadTeams(id, teams, error)) << error;
    }
    struct Opened {
        long id;
        CDivisionForm form;
        CDivisionState state;
        std::vector<CDivisionTeam> teams;
    };
    // A campus division with played games, opened as the dialog opens it.
    Opened OpenPlayedDivision() {
        Opened o{Division(true), {}, {}, {}};
        Open(o.id, o.form, o.state, o.teams);
        return o;
    }
    // A new division of n teams in the first league, saved as the dialog's
    // "Add Division" saves it.
    CDivisionState Add(const char* name, int n) {
        CDivisionForm form{name, League(), n, false};
        CDivisionState state;
        CDivisionRefusal refusal;
        EXPECT_TRUE(CDivisionLogic::Save(VK_MODE_NEW, form, {}, state, refusal)) << refusal.text;
        return state;
    }
    // What the schedule wizard's save sets.
    void MarkScheduled(long id) {
        Exec(CVkUFunctions::SQLColumnEscape(
                 CString::Sprintf("UPDATE |s|qb_divisions|e| SET |s|scheduled|e| = 1 WHERE |s|id|e| = %ld", id), Kind())
                 .str());
    }
    std::vector<std::string> Rows() { return RowsOf({"qb_divisions", "qb_teams", "qb_games", "qb_colors"}); }
};

TEST_P(DivisionLogicTest, ANewDivisionIsStoredWithItsTeams) {
    std::vector<CIdEntry> leagues;
    CString error;
    ASSERT_TRUE(CChoiceLists::LoadLeagues(m_lSportID, leagues, error)) << error;
    ASSERT_FALSE(leagues.empty());
    EXPECT_NE(CChoiceLists::IndexOfID(leagues, League()), -1);

    const CDivisionState state = Add("Co-Rec Late", 5);
    ASSERT_GT(state.divisionID, 0);
    EXPECT_TRUE(state.stored);
    EXPECT_FALSE(state.scheduled);
    EXPECT_EQ(state.loadedNumberOfTeams, 5);
    std::vector<CDivisionTeam> teams;
    ASSERT_TRUE(CDivisionLogic::LoadTeams(state.divisionID, teams, error)) << error;
    ASSERT_EQ(teams.size(), 5u);
    EXPECT_EQ(teams[0].name, "Co-Rec Late Team 1");
    EXPECT_EQ(teams[4].name, "Co-Rec Late Team 5");

    // The teams' names and colours are written at once; a colour not stored
    // yet is added.
    EXPECT_EQ(CDivisionLogic::RenameTeam(VK_MODE_NEW, teams[1].id, "Night Owls", error), CTeamEditResult::Done);
    EXPECT_EQ(CDivisionLogic::SetTeamColor(VK_MODE_NEW, teams[1].id, "Teal Haze", error), CTeamEditResult::Done)
        << error;
    ASSERT_TRUE(CDivisionLogic::LoadTeams(state.divisionID, teams, error)) << error;
    EXPECT_EQ(teams[1].name, "Night Owls");
    EXPECT_EQ(teams[1].color, "Teal Haze");
    EXPECT_EQ(Count("qb_teams", CString::Sprintf("|s|id|e| = %ld AND |s|default_team|e| = 0", teams[1].id)), 1);
    EXPECT_EQ(Count("qb_colors", "|s|color_name|e| = 'Teal Haze'"), 1);
    EXPECT_EQ(CDivisionLogic::SetTeamColor(VK_MODE_NEW, teams[1].id, "<None>", error), CTeamEditResult::Done);
    EXPECT_EQ(Count("qb_teams", CString::Sprintf("|s|id|e| = %ld AND |s|qb_color_id|e| = 0", teams[1].id)), 1);

    // A name used in the sport is refused; a gone team is no error.
    EXPECT_EQ(CDivisionLogic::RenameTeam(VK_MODE_NEW, teams[0].id, "Night Owls", error), CTeamEditResult::Refused);
    EXPECT_EQ(error, "Team name must be unique within the sport.\r\n");
    EXPECT_EQ(CDivisionLogic::RenameTeam(VK_MODE_NEW, 987654, "Anyone", error), CTeamEditResult::NoTeam);
    EXPECT_EQ(CDivisionLogic::SetTeamColor(VK_MODE_NEW, 987654, "Gone Grey", error), CTeamEditResult::NoTeam);
    EXPECT_EQ(Count("qb_colors", "|s|color_name|e| = 'Gone Grey'"), 0);
}

TEST_P(DivisionLogicTest, RefusedSavesWriteNothing) {
    const auto before = Rows();
    const struct {
        const char* what;
        CDivisionForm form;
        const char* title;
        const char* text;
        CDivisionField at;
    } cases[] = {
        {"no name", {"", League(), 4, false}, "Validation Errors.", "Division name can't be blank.\r\n",
         CDivisionField::Name},
        {"the empty form: no name is tested for uniqueness", {"  ", -1, 0, false}, "Validation Errors.",
         "League can't be blank.\r\nDivision name can't be blank.\r\nMust have more than one team.\r\n",
         CDivisionField::Name},
        {"no name, sorted by hand", {"", League(), 4, true}, "Validation Errors.", "Division name can't be blank.\r\n",
         CDivisionField::Name},
        {"no league", {"Nowhere", -1, 4, false}, "Validation Errors.",
         "League can't be blank.\r\nDivision name must be unique within the sport.\r\n", CDivisionField::Name},
        {"one team", {"Lonely", League(), 1, false}, "Validation Errors.", "Must have more than one team.\r\n",
         CDivisionField::Name},
        {"sorted by hand before it has teams", {"Sorted", League(), 4, true}, CDivisionLogic::kPlacesTitle,
         CDivisionLogic::kPlacesText, CDivisionField::ManualSort},
    };
    for (const auto& c : cases) {
        CDivisionState state;
        CDivisionRefusal refusal;
        EXPECT_FALSE(CDivisionLogic::Save(VK_MODE_NEW, c.form, {}, state, refusal)) << c.what;
        EXPECT_EQ(refusal.title, c.title) << c.what;
        EXPECT_EQ(refusal.text, c.text) << c.what;
        EXPECT_EQ(refusal.at, c.at) << c.what;
        EXPECT_EQ(state.divisionID, -1) << c.what;
        EXPECT_FALSE(state.stored) << c.what;
    }
    // Without the right of the dialog's mode.
    g_CurrentRights.SetAddDivision(false);
    CDivisionState state;
    CDivisionRefusal refusal;
    EXPECT_FALSE(CDivisionLogic::Save(VK_MODE_NEW, {"Allowed?", League(), 4, false}, {}, state, refusal));
    EXPECT_EQ(refusal.title, "Access denied.");
    EXPECT_EQ(refusal.text, "You do not have the right to add divisions.");
    CString error;
    EXPECT_EQ(CDivisionLogic::RenameTeam(VK_MODE_NEW, 1, "Renamed", error), CTeamEditResult::Refused);
    EXPECT_EQ(Rows(), before);
}

TEST_P(DivisionLogicTest, AnEditWritesTheDivisionAndThePlacesSortedByHand) {
    auto [id, form, state, teams] = OpenPlayedDivision();
    ASSERT_GE(teams.size(), 3u);
    EXPECT_TRUE(state.stored);
    EXPECT_EQ(state.loadedNumberOfTeams, int(teams.size()));

    // Places in reverse order of the team numbers.
    form.name = "Renamed Division";
    form.manualSort = true;
    for (size_t i = 0; i < teams.size(); ++i) teams[i].place = int(teams.size() - i);
    CDivisionRefusal refusal;
    // On one connection: the save's transaction.
    bool saved = false;
    EXPECT_EQ(vktest::ConnectionsOpened([&] { saved = CDivisionLogic::Save(VK_MODE_EDIT, form, teams, state, refusal); }),
              1);
    ASSERT_TRUE(saved) << refusal.text;
    EXPECT_EQ(state.divisionID, id);
    std::vector<CDivisionTeam> stored;
    CString error;
    ASSERT_TRUE(CDivisionLogic::LoadTeams(id, stored, error)) << error;
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].place, int(stored.size() - i)) << i;
    EXPECT_EQ(Count("qb_divisions", CString::Sprintf("|s|id|e| = %ld AND |s|division_name|e| = 'Renamed Division' "
                                                     "AND |s|manual_sort|e| = 1",
                                                     id)),
              1);

    // Two teams on one place are refused, and point at the check box.
    const auto before = Rows();
    teams[1].place = teams[0].place;
    EXPECT_FALSE(CDivisionLogic::Save(VK_MODE_EDIT, form, teams, state, refusal));
    EXPECT_EQ(refusal.title, CDivisionLogic::kPlacesTitle);
    EXPECT_EQ(refusal.at, CDivisionField::ManualSort);
    EXPECT_EQ(Rows(), before);

    // Sorted by standings again: every place is 0.
    form.manualSort = false;
    ASSERT_TRUE(CDivisionLogic::Save(VK_MODE_EDIT, form, teams, state, refusal)) << refusal.text;
    EXPECT_EQ(Count("qb_teams", CString::Sprintf("|s|qb_division_id|e| = %ld AND |s|place|e| <> 0", id)), 0);

    // Opened again, the places follow the standings.
    Open(id, form, state, teams);
    EXPECT_EQ(Count("qb_teams", CString::Sprintf("|s|qb_division_id|e| = %ld AND |s|place|e| = 0", id)), 0);

    // A division deleted meanwhile.
    state.divisionID = 987654;
    EXPECT_FALSE(CDivisionLogic::Save(VK_MODE_EDIT, form, {}, state, refusal));
    EXPECT_EQ(refusal.text, "The division was deleted by another user.");
    EXPECT_EQ(state.divisionID, 987654);
}

TEST_P(DivisionLogicTest, AFailureMidSaveLeavesTheDatabaseAsItWas) {
    auto [id, form, state, teams] = OpenPlayedDivision();
    const CDivisionState opened = state;
    const auto before = Rows();
    // The division's row is written before the first team's place is refused.
    RefuseInDatabase("qb_teams", "UPDATE");
    form.manualSort = true;
    for (size_t i = 0; i < teams.size(); ++i) teams[i].place = int(i) + 1;
    CDivisionRefusal refusal;
    EXPECT_FALSE(CDivisionLogic::Save(VK_MODE_EDIT, form, teams, state, refusal));
    // The database's failure, never a validation error of the form.
    EXPECT_TRUE(refusal.fromDatabase);
    EXPECT_EQ(refusal.title, "");
    EXPECT_NE(refusal.text.Find("refused by test"), -1) << refusal.text;
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(state.loadedNumberOfTeams, opened.loadedNumberOfTeams);
    DropRefusals();

    // A new division whose teams cannot be made leaves no division.
    RefuseInDatabase("qb_teams", "INSERT");
    CDivisionState fresh;
    EXPECT_FALSE(CDivisionLogic::Save(VK_MODE_NEW, {"Half Made", League(), 4, false}, {}, fresh, refusal));
    EXPECT_EQ(fresh.divisionID, -1);
    EXPECT_FALSE(fresh.stored);
    EXPECT_EQ(Rows(), before);
}

// Another user's save holds the division's teams locked: opening the
// division stops at the first team it would place (one wait, nothing
// written) and says so once; a save and a team's rename are the database's
// failure with the same text, never validation errors. No recordset shows
// a box of its own. An OK that writes nothing is not held up.
TEST_P(DivisionLogicTest, TeamsLockedByAnotherUserAreToldOnceAndNothingIsWritten) {
    const long id = Division(true);
    CDivisionForm form;
    CDivisionState state;
    std::vector<CDivisionTeam> teams;
    Open(id, form, state, teams);
    ASSERT_FALSE(form.manualSort);
    ASSERT_GE(teams.size(), 2u);
    // Places that the standings order changes on opening.
    Exec(CVkUFunctions::SQLColumnEscape(
             CString::Sprintf("UPDATE |s|qb_teams|e| SET |s|place|e| = 0 WHERE |s|qb_division_id|e| = %ld", id), Kind())
             .str());
    const auto before = Rows();
    CDatabase holder;
    holder.Open(Engine().dsn.c_str());
    ASSERT_TRUE(holder.BeginTrans());
    holder.ExecuteSQL(CVkUFunctions::SQLColumnEscape(
        CString::Sprintf("UPDATE |s|qb_teams|e| SET |s|team_name|e| = |s|team_name|e| WHERE |s|qb_division_id|e| = %ld",
                         id),
        Kind()));
    // Short waits: a second on MariaDB, a tenth on SQLite.
    vktest::ProgramFolderWithIni shortWait("ODBC;DSN=" + Engine().dsn + (IsSQLite() ? ";Timeout=100" : ";Timeout=900"),
                                           Engine().driverSetting);
    // On MariaDB the first team's locking read waits; on SQLite the
    // transaction's begin.
    const auto isLockText = [&](const CString& text) {
        return IsSQLite() ? text.Find("No transaction could be started. Nothing was changed.") == 0 &&
                                text.Find("database is locked") > 0
                          : text == CDBException::kLockWaitTimeoutText;
    };
    CRecordingNoticeSink notices;
    {
        CScopedNoticeSink scoped(notices);
        bool found = false;
        CString error;
        EXPECT_FALSE(CDivisionLogic::Open(id, SportOf(id), form, state, found, error));
        EXPECT_TRUE(found);
        EXPECT_TRUE(isLockText(error)) << error;

        teams.clear();
        ASSERT_TRUE(CDivisionLogic::LoadTeams(id, teams, error)) << error;
        // OK on the division as it stands writes nothing, so waits for no
        // lock; one that sorts the teams by hand is told of the lock.
        CDivisionRefusal refusal;
        EXPECT_TRUE(CDivisionLogic::Save(VK_MODE_EDIT, form, teams, state, refusal)) << refusal.text;
        form.manualSort = true;
        for (size_t i = 0; i < teams.size(); ++i) teams[i].place = int(i) + 1;
        EXPECT_FALSE(CDivisionLogic::Save(VK_MODE_EDIT, form, teams, state, refusal));
        EXPECT_TRUE(refusal.fromDatabase);
        EXPECT_EQ(refusal.title, "");
        EXPECT_TRUE(isLockText(refusal.text)) << refusal.text;

        EXPECT_EQ(CDivisionLogic::RenameTeam(VK_MODE_EDIT, teams[0].id, "Locked out", error), CTeamEditResult::Failed);
        EXPECT_TRUE(isLockText(error)) << error;
    }
    EXPECT_EQ(notices.Count(), 0u) << notices.LastText();
    holder.Rollback();
    holder.Close();
    EXPECT_EQ(Rows(), before);
}

TEST_P(DivisionLogicTest, ANewTeamCountClearsTheScheduledFlag) {
    CDivisionState state = Add("Flagged", 4);
    ASSERT_GT(state.divisionID, 0);
    // The schedule wizard stored a schedule.
    MarkScheduled(state.divisionID);
    state.scheduled = true;
    const CString scheduled = CString::Sprintf("|s|id|e| = %ld AND |s|scheduled|e| = 1", state.divisionID);
    CDivisionRefusal refusal;

    CDivisionForm form{"Flagged", League(), 4, false};
    ASSERT_TRUE(CDivisionLogic::Save(VK_MODE_NEW, form, {}, state, refusal)) << refusal.text;
    EXPECT_TRUE(state.scheduled);
    EXPECT_EQ(Count("qb_divisions", scheduled), 1);

    form.numberOfTeams = 6;
    ASSERT_TRUE(CDivisionLogic::Save(VK_MODE_NEW, form, {}, state, refusal)) << refusal.text;
    EXPECT_FALSE(state.scheduled);
    EXPECT_EQ(state.loadedNumberOfTeams, 6);
    EXPECT_EQ(Count("qb_divisions", scheduled), 0);
    EXPECT_EQ(Count("qb_teams", CString::Sprintf("|s|qb_division_id|e| = %ld", state.divisionID)), 6);

    // Scheduled again: a save that keeps the count keeps the flag.
    MarkScheduled(state.divisionID);
    state.scheduled = true;
    form.name = "Flagged Again";
    ASSERT_TRUE(CDivisionLogic::Save(VK_MODE_NEW, form, {}, state, refusal)) << refusal.text;
    EXPECT_TRUE(state.scheduled);
    EXPECT_EQ(Count("qb_divisions", scheduled), 1);
}

TEST_P(DivisionLogicTest, APlayedDivisionKeepsItsTeamCount) {
    auto [id, form, state, teams] = OpenPlayedDivision();
    const auto before = Rows();
    form.numberOfTeams += 1;
    CDivisionRefusal refusal;
    EXPECT_FALSE(CDivisionLogic::Save(VK_MODE_EDIT, form, teams, state, refusal));
    EXPECT_EQ(refusal.title, CDivisionLogic::kValidationTitle);
    EXPECT_EQ(refusal.text, "Can't change the number of teams if games have been played for the division.\r\n");
    EXPECT_EQ(refusal.at, CDivisionField::Name);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(state.loadedNumberOfTeams, form.numberOfTeams - 1);
}

// Each campus division opened and saved as it opened is stored as it was
// (the places that the opening wrote in the standings order go back to 0
// unless sorted by hand). Saved once more as it stands, it writes nothing
// and marks no sport changed: the save reads the teams and the division,
// without a lock, and that is all it sends.
TEST_P(DivisionLogicTest, EveryCampusDivisionOpensAndSavesBackUnchanged) {
    const auto before = Rows();
    const auto rows = [&] { return RowsOf({"qb_divisions", "qb_teams", "qb_games", "qb_colors", "qb_sports"}); };
    CDatabase& db = Db();
    std::vector<std::pair<long, long>> divisions;  // division, sport
    {
        CDynamicRecordset rs(&db);
        ASSERT_EQ(rs.Open(CVkUFunctions::SQLColumnEscape(
                              "SELECT d.|s|id|e|, l.|s|qb_sport_id|e| FROM |s|qb_divisions|e| d JOIN |s|qb_leagues|e| "
                              "l ON l.|s|id|e| = d.|s|qb_league_id|e| ORDER BY d.|s|id|e|",
                              Kind())
                              .GetString()),
                  0);
        for (; !rs.IsEOF(); rs.MoveNext()) divisions.push_back({rs.GetField(0)->AsLong(), rs.GetField(1)->AsLong()});
    }
    ASSERT_FALSE(divisions.empty());
    for (const auto& [id, sport] : divisions) {
        CDivisionForm form;
        CDivisionState state;
        bool found = false;
        CString error;
        ASSERT_TRUE(CDivisionLogic::Open(id, sport, form, state, found, error)) << error;
        ASSERT_TRUE(found) << id;
        std::vector<CDivisionTeam> teams;
        ASSERT_TRUE(CDivisionLogic::LoadTeams(id, teams, error)) << error;
        EXPECT_EQ(int(teams.size()), form.numberOfTeams) << id;
        CDivisionRefusal refusal;
        EXPECT_TRUE(CDivisionLogic::Save(VK_MODE_EDIT, form, teams, state, refusal)) << id << " " << refusal.text;
        const auto saved = rows();
        const std::vector<std::string> statements = vktest::StatementsRunBy([&] {
            EXPECT_TRUE(CDivisionLogic::Save(VK_MODE_EDIT, form, teams, state, refusal)) << id << " " << refusal.text;
        });
        EXPECT_EQ(rows(), saved) << id;
        EXPECT_EQ(statements.size(), 2u) << id;
        for (const std::string& sql : statements) {
            EXPECT_EQ(sql.rfind("SELECT", 0), 0u) << sql;
            EXPECT_EQ(sql.find("FOR UPDATE"), std::string::npos) << sql;
        }
    }
    EXPECT_EQ(Rows(), before);
}

VK_INSTANTIATE_DB_TEST(DivisionLogicTest);

}  // namespace
