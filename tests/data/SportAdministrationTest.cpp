// The administration program's operations on sports, terms, standings
// headings and its league, game and roster queries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Consistency.h"
#include "tests/common/GameRows.h"
#include "tests/common/LeagueRows.h"
#include "data/QBColumnHeaders.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/SportStatistics.h"
#include "tests/common/TableTest.h"
#include "data/Terms.h"

namespace {

using vktest::CountRows;
using vktest::InsertRow;

// Turns an id into SQL text. InsertRow takes column values as SQL expressions, so numbers go in
// bare as made here, while strings bring their own quotes, as in "'Men'".
std::string S(long v) { return std::to_string(v); }

// A sport row that passes validation.
CQBSport ValidSport(long term, const char* name) {
    // The id is left at its default of -1. The default hour is set to 1 because validation refuses
    // a row whose default hour and minute are both 0.
    CQBSport s;
    s.SetTermID(term);
    s.SetSportName(name);
    s.SetSportModel("Soccer");
    s.SetDefaultHour(1);
    return s;
}

// Fixture for the parameterised tests, each run against the engine that Engine() reports.
// MakeSport builds a whole season and notes its id. The other helpers read the database back
// through fresh objects, so a test compares stored data and not what an earlier object still
// holds. Statistics tables are created per sport at run time, which is why the fixture has to
// track and drop them itself.
class SportAdministrationTest : public vktest::TableTest {
protected:
    // The clean-up needs the database, so it runs only when Ready() holds and comes before the
    // base class tears down. The three trigger names are the ones InjectFailure can create. IF
    // EXISTS lets tests that injected nothing pass through.
    void TearDown() override {
        if (Ready()) {
            for (const char* trigger : {"fail_update", "fail_delete", "fail_insert"})
                Exec(std::string("DROP TRIGGER IF EXISTS ") + Q(trigger));
            // Sports made without statistics are in the list too, and some tables are already gone
            // by now, so the result of the drop is not checked.
            for (long id : made) CQBStatistics(&Db()).DropStatisticsTable(StatisticsTableName(id));
        }
        TableTest::TearDown();
    }

    // A trigger that refuses the statement (table, "UPDATE"/"DELETE"/
    // "INSERT", condition on OLD/NEW) with the text "injected failure".
    void InjectFailure(const std::string& table, const std::string& event, const std::string& when) {
        // One fixed name per kind of event lets TearDown find the trigger without a record of it.
        // A test can therefore inject one failure per event: a second "UPDATE" trigger would
        // collide with the first. Any event other than UPDATE or DELETE is named as an insert.
        const std::string name = "fail_" + std::string(event == "UPDATE" ? "update" : event == "DELETE" ? "delete" : "insert");
        // SQLite takes the condition in a WHEN clause and aborts with RAISE; the other branch
        // tests it inside the body and raises SQLSTATE 45000, the general user-defined error. The
        // same condition text goes into both, so it must be valid in both dialects. RAISE(ABORT)
        // undoes only the failing statement, so earlier changes of the transaction stay until the
        // code under test rolls back.
        if (Engine().kind == vktest::DbKind::SQLite)
            Exec("CREATE TRIGGER " + Q(name) + " BEFORE " + event + " ON " + Q(table) + " WHEN " + when +
                 " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        else
            Exec("CREATE TRIGGER " + Q(name) + " BEFORE " + event + " ON " + Q(table) + " FOR EACH ROW IF " + when +
                 " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected failure'; END IF");
    }

    // Uses EXPECT because the fatal ASSERT macros work only in functions returning void. After a
    // failure the non-positive id is still returned and the test goes on with it.
    long AddTerm(const char* name) {
        CTerms terms;
        const long id = terms.Add(name);
        EXPECT_GT(id, 0) << terms.GetLastError().str();
        return id;
    }

    // A season of a sport: a league with a sub-league, a division under
    // each (two teams apiece), a team on the league itself, a roster row on
    // every team, games, standings headings and, with bStatistics, its
    // statistics table with a definition and a row.
    long MakeSport(long term, const char* name, bool bStatistics) {
        // The rows are built from the top down, since each level needs the id of the one above.
        // The result is 2 leagues, 2 divisions, 5 teams, 5 roster rows, 2 games and 2 headings per
        // sport, and the tests' expected counts rest on these numbers.
        auto& db = Db();
        const auto kind = Engine().kind;
        CQBSports sports(&db);
        CQBSport row = ValidSport(term, name);
        const long id = sports.Add(&row);
        EXPECT_GT(id, 0) << sports.GetLastError().str();
        // Noted before the statistics table is created, so that TearDown drops the table even if a
        // later step fails.
        made.push_back(id);
        if (bStatistics) {
            CQBStatistics definitions(&db);
            // A table of this name may be left over when ids start again from the same values;
            // creating it would then fail, so it is dropped first.
            definitions.DropStatisticsTable(StatisticsTableName(id));
            EXPECT_TRUE(definitions.CreateStatisticsTable(StatisticsTableName(id))) << definitions.GetLastError().str();
            EXPECT_TRUE(definitions.AddStatisticsColumn("goals", StatisticsTableName(id)));
            InsertRow(db, kind, "qb_statistics", {{"qb_sport_id", S(id)}, {"stat_name", "'Goals'"}, {"column_name", "'goals'"}});
            // Add does not write the new id back into the row, so it has to be set before Update
            // can find the record. Statistics are switched on only once the table and its
            // definition exist.
            row.SetID(id);
            row.SetStatistics(true);
            row.SetStatisticsTable(StatisticsTableName(id));
            EXPECT_TRUE(sports.Update(&row)) << sports.GetLastError().str();
        }
        CStringArray headings;
        headings.Add("Wins");
        headings.Add("Losses");
        CQBColumnHeaders headers(&db);
        EXPECT_TRUE(headers.ReplaceQBColumnHeaders(id, headings)) << headers.GetLastError().str();

        const long league = InsertRow(db, kind, "qb_leagues", {{"qb_sport_id", S(id)}, {"league_name", "'Men'"}});
        const long sub = InsertRow(db, kind, "qb_leagues",
                                   {{"qb_sport_id", S(id)}, {"parent_id", S(league)}, {"league_name", "'A'"}});
        // The order of teams matters below: 0 and 1 belong to the league's division, 2 and 3 to
        // the sub-league's, and 4 is the team on the league itself. People has the same order, so
        // people[0] plays for teams[0].
        std::vector<long> teams, people;
        for (long l : {league, sub}) {
            CQBDivisions divisions(&db);
            CQBDivision d;
            d.SetQBLeagueID(l);
            // The league id in the name keeps the two divisions apart, for example "Soccer D7" and
            // "Soccer D8".
            d.SetDivisionName(CString(name) + CString::Sprintf(" D%ld", l));
            d.SetNumberOfTeams(2);
            const long division = divisions.Add(&d);
            EXPECT_GT(division, 0) << divisions.GetLastError().str();
            CQBTeams t(&db);
            // No team is inserted here: adding a division with a team count of 2 creates its
            // teams, and this query checks that and fetches their ids.
            EXPECT_EQ(t.GetQBTeamsByQBDivisionID(division, "id", "", ""), 2);
            for (int i = 0; i < t.GetSize(); ++i) teams.push_back(t.GetAt(i)->GetID());
        }
        // A division id of -1 marks a team that hangs on a league directly. It is the case that
        // queries going only through divisions would miss.
        teams.push_back(InsertRow(db, kind, "qb_teams",
                                  {{"qb_league_id", S(league)}, {"qb_division_id", "-1"}, {"team_name", "'Free'"}}));
        for (long team : teams) {
            const long person = InsertRow(db, kind, "participants", {{"first_name", "'P'"}});
            people.push_back(person);
            InsertRow(db, kind, "qb_rosters", {{"qb_team_id", S(team)}, {"participant_id", S(person)}});
        }
        // The last argument is the playing area; -1 leaves both games without one. Each game pairs
        // the two teams of one division.
        const long game = vktest::AddGame(db, vktest::ScheduledGame(teams[0], teams[1], vktest::Day(2026, 3, 1), 18, 0, -1));
        vktest::AddGame(db, vktest::ScheduledGame(teams[2], teams[3], vktest::Day(2026, 3, 8), 18, 0, -1));
        if (bStatistics) {
            // One row for the first team's player in the first game. Tests that expect the table
            // to survive can then also check that its content did.
            CSportStatistics stats(StatisticsTableName(id), &db);
            CSportStatistic r;
            r.SetQBTeamID(teams[0]);
            r.SetQBGameID(game);
            r.SetQBSportID(id);
            r.SetParticipantID(people[0]);
            r.SetValue("goals", 2);
            EXPECT_TRUE(stats.Save(&r)) << stats.GetLastError().str();
        }
        return id;
    }

    // The table name is worked out from the sport's id alone, so this still gives an answer after
    // the sport's row has been deleted.
    bool TableExists(long sport) {
        CSportStatistics stats(StatisticsTableName(sport), &Db());
        return stats.TableExists();
    }
    // An empty condition counts the whole table, across all sports and terms.
    long Count(const std::string& table, const std::string& where = "") {
        return CountRows(Db(), Engine().kind, table, where);
    }
    // Reads through a new object, so the result is what was stored. The row is returned as a copy
    // because the list that owns it ends with the function. If nothing was found the expectation
    // fails and a default sport is returned, which avoids reading past an empty list.
    CQBSport Load(long id) {
        CQBSports sports(&Db());
        EXPECT_EQ(sports.GetQBSportByID(id, "", ""), 1) << sports.GetLastError().str();
        return sports.GetSize() ? *sports.GetAt(0) : CQBSport();
    }
    // Adds one failure per orphan, so a broken delete names each row it left behind and not just
    // the first.
    void ExpectNoOrphans() {
        std::vector<VkOrphan> orphans;
        CString error;
        EXPECT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error.str();
        for (const auto& o : orphans) ADD_FAILURE() << VkOrphanText(o).str();
    }
    // Rows of every table of a sport's season, to compare before and after.
    std::vector<long> Census() {
        // Row counts in a fixed order, so two results can be compared directly. Changed values do
        // not show, and neither do the per-sport statistics tables, which tests check with
        // TableExists.
        std::vector<long> counts;
        for (const char* t : {"terms", "qb_sports", "qb_leagues", "qb_divisions", "qb_teams", "qb_rosters", "qb_games",
                              "qb_statistics", "qb_column_headers"})
            counts.push_back(Count(t));
        return counts;
    }

    // Ids of the sports created by MakeSport, read by TearDown to drop their statistics tables.
    std::vector<long> made;
};

TEST_P(SportAdministrationTest, ValidationLines) {
    struct Case {
        std::function<void(CQBSport&)> change;
        const char* expected;
    };
    // Each change breaks an otherwise valid sport, and the expected text is the complete result:
    // one line per problem, each ended by \r\n, in the order of the checks. Empty text means the
    // row passes.
    const std::vector<Case> cases = {
        {[](CQBSport&) {}, ""},
        {[](CQBSport& s) { s.SetTermID(0); s.SetSportName(""); }, "Invalid term_id.\r\nEnter a sport name.\r\n"},
        {[](CQBSport& s) { s.SetSportModel(""); s.SetScoringModel(3); }, "Select a sport model.\r\nSelect a scoring model.\r\n"},
        {[](CQBSport& s) { s.SetSportsmanship(true); }, "Enter a minimum sportsmanship.\r\n"},
        {[](CQBSport& s) { s.SetNoShowLimit(true); }, "Enter a No Show Limit.\r\n"},
        {[](CQBSport& s) { s.SetDefaultHour(0); s.SetDefaultMinute(0); }, "Enter a default hour or minutes.\r\n"},
        {[](CQBSport& s) { s.SetSortHeading1("Wins"); s.SetSorting1(2); }, "Select a sorting option for Wins.\r\n"},
        // An empty heading takes any order value.
        {[](CQBSport& s) { s.SetSorting2(7); }, ""},
    };
    for (const auto& c : cases) {
        // A fresh sport for each case, so one case's change cannot add lines to the next.
        CQBSport s = ValidSport(1, "Soccer");
        c.change(s);
        EXPECT_EQ(s.Validate(), c.expected);
    }
}

TEST_P(SportAdministrationTest, AddAndUpdateKeepNamesUniqueWithinTheTerm) {
    const long fall = AddTerm("Fall"), spring = AddTerm("Spring");
    CQBSports sports;
    // The apostrophe must survive both the write and the lookup for uniqueness; wrong quoting
    // would break the statement or miss the duplicate.
    CQBSport soccer = ValidSport(fall, "Soccer's Cup");
    soccer.SetSortHeading1("Wins");
    soccer.SetSorting1(1);
    soccer.SetMinimumSportsmanship(2.5);
    const long id = sports.Add(&soccer);
    ASSERT_GT(id, 0) << sports.GetLastError().str();
    EXPECT_EQ(soccer.GetID(), -1);  // not written back

    CQBSport again = ValidSport(spring, "Soccer's Cup");
    EXPECT_GT(sports.Add(&again), 0) << sports.GetLastError().str();  // another term
    // The row still has id -1, so it can be offered again as a new sport. Both problems are
    // reported together, the missing model ahead of the name, and the count of 2 below shows that
    // nothing was written.
    again.SetTermID(fall);
    again.SetSportModel("");
    EXPECT_EQ(sports.Add(&again), -1);
    EXPECT_EQ(sports.GetLastError(), "Select a sport model.\r\nSport name must be unique.\r\n");
    EXPECT_EQ(Count("qb_sports"), 2);

    // Its own name passes; the term is never changed by an update.
    CQBSport stored = Load(id);
    EXPECT_EQ(stored.GetSportName(), "Soccer's Cup");
    EXPECT_EQ(stored.GetSortHeading1(), "Wins");
    EXPECT_DOUBLE_EQ(stored.GetMinimumSportsmanship(), 2.5);
    // Update succeeds although the row names another term, and only the minute is stored. A sport
    // therefore cannot be moved between terms this way.
    stored.SetTermID(AddTerm("Winter"));
    stored.SetDefaultMinute(30);
    EXPECT_TRUE(sports.Update(&stored)) << sports.GetLastError().str();
    EXPECT_EQ(Load(id).GetTermID(), fall);
    EXPECT_EQ(Load(id).GetDefaultMinute(), 30);

    CQBSport other = ValidSport(fall, "Tennis");
    const long tennis = sports.Add(&other);
    // Add leaves the id at -1, so the row is pointed at Tennis by hand. Renaming it to a name
    // already used in the same term is refused, with a longer message than the one Add gives.
    other.SetID(tennis);
    other.SetSportName("Soccer's Cup");
    EXPECT_FALSE(sports.Update(&other));
    EXPECT_EQ(sports.GetLastError(), "Sport name must be unique within the term.\r\n");
    // With an empty name and no valid id, the two lines come in this order and no uniqueness line
    // joins them.
    other.SetID(0);
    other.SetSportName("");
    EXPECT_FALSE(sports.Update(&other));
    EXPECT_EQ(sports.GetLastError(), "Enter a sport name.\r\nInvalid qb_sport_id.\r\n");
}

TEST_P(SportAdministrationTest, SwitchingRostersAndStatisticsOffRemovesOnlyWhatWasAgreed) {
    const long term = AddTerm("Fall");
    const long id = MakeSport(term, "Soccer", true);
    CQBSports sports;

    // What the row would remove, for the caller's questions.
    CQBSport row = Load(id);
    // Only the caller's copy is switched off here. PendingRemovals reports what saving it would
    // remove and leaves the data in place, as the later count of 5 rosters shows.
    row.SetParticipants(false);
    row.SetStatistics(false);
    const CQBSports::Removals pending = sports.PendingRemovals(row);
    EXPECT_TRUE(pending.rosters);
    EXPECT_TRUE(pending.statistics);
    // A row the save refuses removes nothing, so nothing is asked of it.
    CQBSport unnamed = row;
    unnamed.SetSportName("");
    EXPECT_FALSE(sports.PendingRemovals(unnamed).rosters);
    EXPECT_FALSE(sports.PendingRemovals(unnamed).statistics);
    EXPECT_EQ(CString(CQBSports::kRemoveRostersQuestion),
              "Rosters have been added to teams for this sport.\n\nRemove these rosters?");
    EXPECT_EQ(CString(CQBSports::kRemoveStatisticsQuestion),
              "Statistics have been added to teams for this sport.\n\nAre you sure you want to remove these "
              "statistics?");

    // Not agreed: the features come back on and everything stays; the
    // table asks nothing.
    ASSERT_TRUE(sports.Update(&row)) << sports.GetLastError().str();
    EXPECT_EQ(m_notices.Count(), 0u);
    // Update writes the outcome back into the caller's row: both flags were false going in and are
    // true again afterwards. That is why they have to be switched off anew for the next step.
    EXPECT_TRUE(row.GetParticipants());
    EXPECT_TRUE(row.GetStatistics());
    EXPECT_TRUE(Load(id).GetParticipants());
    EXPECT_TRUE(Load(id).GetStatistics());
    EXPECT_EQ(CQBRosters().CountQBRostersByQBSportID(id), 5);

    // One agreed, one not.
    row.SetParticipants(false);
    row.SetStatistics(false);
    // A new Removals agrees to nothing. Setting one field gives consent for that part alone, so
    // the rosters are kept and their flag returns while the statistics go.
    CQBSports::Removals agreed;
    agreed.statistics = true;
    ASSERT_TRUE(sports.Update(&row, agreed)) << sports.GetLastError().str();
    EXPECT_TRUE(row.GetParticipants());
    EXPECT_FALSE(row.GetStatistics());
    // Removing statistics covers four things that must agree: the flag, the table name in the row,
    // the definitions in qb_statistics and the table itself.
    EXPECT_TRUE(row.GetStatisticsTable().IsEmpty());
    EXPECT_EQ(CQBRosters().CountQBRostersByQBSportID(id), 5);
    EXPECT_EQ(Count("qb_statistics"), 0);
    EXPECT_FALSE(TableExists(id));

    // Agreed: the rosters go, the row says so.
    row.SetParticipants(false);
    // Consent for the statistics is still set from before and has no effect, since there are none
    // left.
    agreed.rosters = true;
    ASSERT_TRUE(sports.Update(&row, agreed)) << sports.GetLastError().str();
    const CQBSport saved = Load(id);
    EXPECT_FALSE(saved.GetParticipants());
    EXPECT_FALSE(saved.GetStatistics());
    EXPECT_TRUE(saved.GetStatisticsTable().IsEmpty());
    EXPECT_EQ(CQBRosters().CountQBRostersByQBSportID(id), 0);

    // Nothing left to remove.
    const CQBSports::Removals none = sports.PendingRemovals(row);
    EXPECT_FALSE(none.rosters);
    EXPECT_FALSE(none.statistics);
    EXPECT_TRUE(sports.Update(&row)) << sports.GetLastError().str();
    EXPECT_EQ(m_notices.Count(), 0u);
    ExpectNoOrphans();
}

// The save of the row fails after both removals were agreed to: nothing is
// removed and the caller's row is as it was.
TEST_P(SportAdministrationTest, AFailedUpdateRemovesNothing) {
    const long term = AddTerm("Fall");
    const long id = MakeSport(term, "Soccer", true);
    // Created after MakeSport, and tied to the value 13, so only the update under test is refused.
    InjectFailure("qb_sports", "UPDATE", "NEW." + Q("default_minute") + " = 13");
    CQBSport row = Load(id);
    row.SetParticipants(false);
    row.SetStatistics(false);
    row.SetDefaultMinute(13);
    CQBSports::Removals agreed;
    agreed.rosters = agreed.statistics = true;
    CQBSports sports;
    EXPECT_FALSE(sports.Update(&row, agreed));
    EXPECT_NE(sports.GetLastError().Find("injected failure"), -1) << sports.GetLastError().str();
    // The table name is not cleared in the caller's row, and the flags stay false as the caller
    // set them. On failure they are not switched back on, unlike a successful save without
    // consent.
    EXPECT_EQ(row.GetStatisticsTable(), StatisticsTableName(id));
    EXPECT_FALSE(row.GetParticipants());
    EXPECT_EQ(CQBRosters().CountQBRostersByQBSportID(id), 5);
    EXPECT_EQ(Count("qb_statistics"), 1);
    // On MySQL a DROP TABLE commits implicitly and cannot be rolled back, so the table may only be
    // dropped once the save of the row has succeeded.
    EXPECT_TRUE(TableExists(id));
    EXPECT_EQ(Load(id).GetStatisticsTable(), StatisticsTableName(id));
}

TEST_P(SportAdministrationTest, TermNamesAddAndRename) {
    CTerms terms;
    const long fall = terms.Add("Fall 'A'");
    ASSERT_GT(fall, 0) << terms.GetLastError().str();
    EXPECT_EQ(terms.Add("Fall 'A'"), -1);
    EXPECT_EQ(terms.GetLastError(), "Term name must be unique.\r\n");
    EXPECT_EQ(terms.Add(""), -1);
    EXPECT_EQ(terms.GetLastError(), "Enter a term name.\r\n");
    const long spring = terms.Add("Spring");

    // The check for uniqueness leaves out the term being updated; otherwise saving a term without
    // a change would fail against itself.
    EXPECT_TRUE(terms.Update(fall, "Fall 'A'")) << terms.GetLastError().str();  // its own name
    EXPECT_FALSE(terms.Update(0, ""));
    EXPECT_EQ(terms.GetLastError(), "Enter a Term name.\r\nInvalid term_id.\r\n");
    // A name already in use is reported on its own here, without the line about the invalid id
    // that the empty name above brought.
    EXPECT_FALSE(terms.Update(0, "Spring"));
    EXPECT_EQ(terms.GetLastError(), "Term name must be unique.\r\n");
    EXPECT_TRUE(terms.Update(spring, "Spring & Summer")) << terms.GetLastError().str();
    ASSERT_EQ(terms.GetTermByID(spring, "", ""), 1);
    EXPECT_EQ(terms.GetAt(0)->GetTermName(), "Spring & Summer");
    EXPECT_FALSE(terms.Delete(0));
    EXPECT_EQ(terms.GetLastError(), "No term to delete.");
}

TEST_P(SportAdministrationTest, DeletingATermRemovesItsSportsAndLeavesNoOrphans) {
    const long fall = AddTerm("Fall"), spring = AddTerm("Spring");
    // Three sports in the term to be deleted, one of them without statistics, and a sport of the
    // same name in another term. The second Soccer shows that the delete goes by term and not by
    // name.
    const long soccer = MakeSport(fall, "Soccer", true);
    const long tennis = MakeSport(fall, "Tennis", true);
    MakeSport(fall, "Hockey", false);
    const long kept = MakeSport(spring, "Soccer", true);
    const long empty = AddTerm("Winter");

    CTerms terms;
    // A term without sports must be deletable too.
    EXPECT_TRUE(terms.Delete(empty)) << terms.GetLastError().str();
    EXPECT_TRUE(terms.Delete(fall)) << terms.GetLastError().str();
    EXPECT_TRUE(terms.GetLastError().IsEmpty());
    EXPECT_EQ(Count("terms"), 1);
    // What remains is exactly one season from MakeSport: 1 sport, 2 leagues, 5 teams and 2
    // headings.
    EXPECT_EQ(Count("qb_sports"), 1);
    EXPECT_FALSE(TableExists(soccer));
    EXPECT_FALSE(TableExists(tennis));
    EXPECT_TRUE(TableExists(kept));
    EXPECT_EQ(Count("qb_leagues"), 2);
    EXPECT_EQ(Count("qb_teams"), 5);
    EXPECT_EQ(Count("qb_column_headers"), 2);
    ExpectNoOrphans();

    CQBSports sports;
    sports.DeleteQBSportsByTermID(0);
    EXPECT_EQ(sports.GetLastError(), "Delete qb_sport: Invalid term_id.");
    // The message checked next is the one from the call with id 0. A term without sports neither
    // sets an error nor clears the old one.
    sports.DeleteQBSportsByTermID(fall);  // no sports left: nothing changes
    EXPECT_EQ(sports.GetLastError(), "Delete qb_sport: Invalid term_id.");
}

// The second sport cannot be deleted: the whole term stays, with every
// sport and statistics table.
TEST_P(SportAdministrationTest, ATermWhoseSportFailsStaysWhole) {
    const long term = AddTerm("Fall");
    const long first = MakeSport(term, "Soccer", true);
    const long second = MakeSport(term, "Tennis", true);
    MakeSport(term, "Hockey", false);
    // The failure strikes at the leagues of the second sport, so work on the first may already be
    // done and has to be undone.
    InjectFailure("qb_leagues", "DELETE", "OLD." + Q("qb_sport_id") + " = " + S(second));
    const auto before = Census();
    CTerms terms;
    EXPECT_FALSE(terms.Delete(term));
    EXPECT_NE(terms.GetLastError().Find("injected failure"), -1) << terms.GetLastError().str();
    EXPECT_EQ(Census(), before);
    EXPECT_TRUE(TableExists(first));
    EXPECT_TRUE(TableExists(second));
    // The table could exist and yet be empty; the one row from MakeSport shows that its content
    // was kept as well.
    EXPECT_EQ(CountRows(Db(), Engine().kind, StatisticsTableName(first).str()), 1);
}

// Inside the caller's transaction the statistics tables wait for its commit.
TEST_P(SportAdministrationTest, TablesOfATermDeletedInTheCallersTransactionGoAfterItsCommit) {
    const long term = AddTerm("Fall");
    const long soccer = MakeSport(term, "Soccer", true);
    // The terms object works on the same connection, so its delete becomes part of this
    // transaction and takes effect with the caller's commit.
    ASSERT_TRUE(Db().BeginTrans());
    CTerms terms(&Db());
    EXPECT_TRUE(terms.Delete(term)) << terms.GetLastError().str();
    ASSERT_TRUE(Db().CommitTrans());
    // The rows are gone after the commit but the table is still there: Delete leaves it to the
    // caller, who must call DropPendingStatisticsTables after committing, on the object that did
    // the delete.
    EXPECT_TRUE(TableExists(soccer));
    EXPECT_EQ(Count("qb_sports"), 0);
    EXPECT_TRUE(terms.DropPendingStatisticsTables()) << terms.GetLastError().str();
    EXPECT_FALSE(TableExists(soccer));
    ExpectNoOrphans();
}

TEST_P(SportAdministrationTest, HeadingsAreReplacedKeepingTheRowsOfThoseThatStay) {
    CQBColumnHeaders headers;
    // Id 0 is refused as invalid, while a sport that simply has no headings counts as a success.
    EXPECT_FALSE(headers.DeleteQBColumnHeadersByQBSportID(0));
    EXPECT_EQ(headers.GetLastError(), "No column headers to delete.");
    EXPECT_TRUE(headers.DeleteQBColumnHeadersByQBSportID(5));  // none there
    CQBColumnHeader lost;
    EXPECT_EQ(headers.Add(&lost), -1);
    EXPECT_EQ(headers.GetLastError(), "Invalid QB Sport ID.");
    EXPECT_EQ(Count("qb_column_headers"), 0);

    CStringArray list;
    // Names with an apostrophe, a colon and a backslash. MySQL by default reads a backslash in a
    // string literal as an escape and SQLite does not, so the stored text would differ between
    // engines if it were not escaped to suit.
    for (const char* h : {"Team", "Offense:Goals 'For'", "Back\\slash"}) list.Add(h);
    vktest::EnsureRows(Db(), Engine().kind, "qb_sports", {5});
    ASSERT_TRUE(headers.ReplaceQBColumnHeaders(5, list)) << headers.GetLastError().str();
    // Each heading's row as "name index id", in the order of the list.
    const auto rows = [&] {
        // Queries again on each call and refills headers, so the texts show the stored state, for
        // example "Team 0 12".
        std::vector<std::string> texts;
        const int n = headers.GetQBColumnHeadersByQBSportID(5, "", "");
        for (int i = 0; i < n; ++i)
            texts.push_back(headers.GetAt(i)->GetHeaderName().str() + " " + std::to_string(headers.GetAt(i)->GetIndex()) +
                            " " + std::to_string(headers.GetAt(i)->GetID()));
        return texts;
    };
    const std::vector<std::string> first = rows();
    ASSERT_EQ(first.size(), 3u);
    // Cuts from the last space, because headings may contain spaces themselves. The space stays in
    // the result, so "Team 1" + id(0) gives a complete text such as "Team 1 12".
    const auto id = [&](size_t i) { return first[i].substr(first[i].rfind(' ')); };
    // The same list writes nothing; a heading that moves keeps its row, a
    // new one takes the row of one no longer listed, and one more is added.
    ASSERT_TRUE(headers.ReplaceQBColumnHeaders(5, list)) << headers.GetLastError().str();
    EXPECT_EQ(rows(), first);
    list.RemoveAll();
    // Back\slash moves from index 2 to 0 and Team from 0 to 1, both keeping their ids. Wins takes
    // over the row of the dropped Offense heading, and Losses, with no row left to take, is
    // inserted.
    for (const char* h : {"Back\\slash", "Team", "Wins", "Losses"}) list.Add(h);
    ASSERT_TRUE(headers.ReplaceQBColumnHeaders(5, list)) << headers.GetLastError().str();
    const std::vector<std::string> moved = rows();
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_EQ(moved[0], "Back\\slash 0" + id(2));
    EXPECT_EQ(moved[1], "Team 1" + id(0));
    EXPECT_EQ(moved[2], "Wins 2" + id(1));
    // The id of the inserted row is not known beforehand, so only the start of the text is
    // compared; rfind with position 0 matches at the beginning or not at all.
    EXPECT_EQ(moved[3].rfind("Losses 3 ", 0), 0u) << moved[3];
    // Two headings fewer: the rows of the others stay.
    list.RemoveAll();
    for (const char* h : {"Team", "Wins"}) list.Add(h);
    ASSERT_TRUE(headers.ReplaceQBColumnHeaders(5, list)) << headers.GetLastError().str();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Team 0" + id(0), "Wins 1" + id(1)}));
    list.RemoveAll();
    for (const char* h : {"Team", "Offense:Goals 'For'", "Back\\slash"}) list.Add(h);
    ASSERT_TRUE(headers.ReplaceQBColumnHeaders(5, list)) << headers.GetLastError().str();

    list.RemoveAll();
    // Three rows exist, so the first three names can take them over and only "boom" needs an
    // insert, where the trigger strikes. The old names read back below show that the changes to
    // those three rows were undone too.
    for (const char* h : {"Wins", "Draws", "Losses", "boom"}) list.Add(h);
    InjectFailure("qb_column_headers", "INSERT", "NEW." + Q("header_name") + " = 'boom'");
    EXPECT_FALSE(headers.ReplaceQBColumnHeaders(5, list));
    ASSERT_EQ(headers.GetQBColumnHeadersByQBSportID(5, "header_name, index", "|s|index|e|"), 3);
    EXPECT_EQ(headers.GetAt(1)->GetHeaderName(), "Offense:Goals 'For'");
    EXPECT_EQ(headers.GetAt(2)->GetHeaderName(), "Back\\slash");
    EXPECT_EQ(headers.GetAt(2)->GetIndex(), 2);

    // An empty list is a valid replacement and removes all headings of the sport.
    EXPECT_TRUE(headers.ReplaceQBColumnHeaders(5, CStringArray())) << headers.GetLastError().str();
    EXPECT_EQ(Count("qb_column_headers"), 0);
}

TEST_P(SportAdministrationTest, LeagueQueriesOfATermAndOfASport) {
    const long fall = AddTerm("Fall"), spring = AddTerm("Spring");
    const long soccer = MakeSport(fall, "Soccer", false);
    MakeSport(fall, "Tennis", false);
    MakeSport(spring, "Golf", false);
    const long bare = MakeSport(spring, "Chess", false);
    // A second top-level league in the other term, which must not appear among the results for
    // fall.
    InsertRow(Db(), Engine().kind, "qb_leagues", {{"qb_sport_id", S(bare)}, {"league_name", "'Open'"}});

    CQBLeagues leagues;
    // Each of fall's two sports has one top-level league, "Men"; the sub-leagues are left out. A
    // league inserted without a parent reads back with parent id 0.
    ASSERT_EQ(leagues.GetTopLevelQBLeaguesByTermID(fall, "", "l.|s|id|e|"), 2) << leagues.GetLastError().str();
    for (int i = 0; i < leagues.GetSize(); ++i) EXPECT_EQ(leagues.GetAt(i)->GetParentID(), 0);
    ASSERT_EQ(leagues.GetTopLevelQBLeaguesByTermID(fall, "id, league_name", ""), 2);
    EXPECT_EQ(leagues.GetAt(0)->GetLeagueName(), "Men");
    // A column left out of the list keeps the object's default of -1, so callers must not take it
    // for a stored value.
    EXPECT_EQ(leagues.GetAt(0)->GetQBSportID(), -1);  // not selected
    EXPECT_EQ(leagues.GetTopLevelQBLeaguesByTermID(999, "", ""), 0);

    ASSERT_EQ(leagues.GetSubQBLeaguesByQBSportID(soccer, "", ""), 1);
    EXPECT_EQ(leagues.GetAt(0)->GetLeagueName(), "A");
    EXPECT_GT(leagues.GetAt(0)->GetParentID(), 0);
    // The only league of this sport has no parent, so the query for sub-leagues finds nothing.
    InsertRow(Db(), Engine().kind, "qb_leagues", {{"qb_sport_id", "4242"}, {"league_name", "'Alone'"}});
    EXPECT_EQ(leagues.GetSubQBLeaguesByQBSportID(4242, "", ""), 0);
}

TEST_P(SportAdministrationTest, GamesOfAPlayingAreaOverWholeDays) {
    vktest::EnsureRows(Db(), Engine().kind, "qb_teams", {1, 2});
    const long area = vktest::InsertRow(Db(), Engine().kind, "playing_areas",
                                        {{"playing_area_name", "'Court 1'"}, {"area_abbreviation", "'C1'"}});
    const long otherArea = vktest::InsertRow(Db(), Engine().kind, "playing_areas",
                                             {{"playing_area_name", "'Court 2'"}, {"area_abbreviation", "'C2'"}});
    // The last minute of the final day. The range ends with the date May 3 given without a time,
    // so a plain comparison with midnight would lose this game. It is also added before the
    // earlier one, so the expected order can come only from the sort and not from the ids.
    const long late = vktest::AddGame(Db(), vktest::ScheduledGame(1, 2, vktest::Day(2026, 5, 3, 23, 59), 23, 0, area));
    const long early = vktest::AddGame(Db(), vktest::ScheduledGame(1, 2, vktest::Day(2026, 5, 1), 9, 0, area));
    vktest::AddGame(Db(), vktest::ScheduledGame(1, 2, vktest::Day(2026, 5, 4), 9, 0, area));       // the day after
    vktest::AddGame(Db(), vktest::ScheduledGame(1, 2, vktest::Day(2026, 5, 2), 9, 0, otherArea));  // another area
    CQBGames games;
    ASSERT_EQ(games.GetQBGamesByPlayingAreaIDAndGameTime(area, vktest::Day(2026, 5, 1), vktest::Day(2026, 5, 3), "",
                                                         "|s|game_time|e|, |s|start_time|e|"),
              2)
        << games.GetLastError().str();
    EXPECT_EQ(games.GetAt(0)->GetID(), early);
    EXPECT_EQ(games.GetAt(1)->GetID(), late);
    // The same day as start and end covers that whole day and finds the 23:59 game. With the dates
    // reversed, the next query finds nothing and does not swap them.
    EXPECT_EQ(games.GetQBGamesByPlayingAreaIDAndGameTime(area, vktest::Day(2026, 5, 3), vktest::Day(2026, 5, 3), "id", ""), 1);
    EXPECT_EQ(games.GetQBGamesByPlayingAreaIDAndGameTime(area, vktest::Day(2026, 5, 3), vktest::Day(2026, 5, 1), "id", ""), 0);
    EXPECT_EQ(games.GetQBGamesByPlayingAreaIDAndGameTime(99, vktest::Day(2026, 5, 1), vktest::Day(2026, 5, 9), "id", ""), 0);
    // A query without results leaves the list empty.
    EXPECT_EQ(games.GetSize(), 0);
}

TEST_P(SportAdministrationTest, RosterCountCoversBothKindsOfTeamOnce) {
    const long term = AddTerm("Fall");
    const long soccer = MakeSport(term, "Soccer", false);
    const long bare = MakeSport(term, "Golf", false);
    CQBRosters rosters;
    EXPECT_EQ(rosters.CountQBRostersByQBSportID(soccer), 5);  // four division teams, one league team
    EXPECT_EQ(rosters.CountQBRostersByQBSportID(9999), 0);
    // A team on a league of the sport and in one of its divisions counts once.
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("qb_league_id") + " = (SELECT MIN(" + Q("id") + ") FROM " + Q("qb_leagues") +
         " WHERE " + Q("qb_sport_id") + " = " + S(soccer) + ") WHERE " + Q("qb_division_id") + " IN (SELECT d." + Q("id") +
         " FROM " + Q("qb_divisions") + " d, " + Q("qb_leagues") + " l WHERE d." + Q("qb_league_id") + " = l." + Q("id") +
         " AND l." + Q("qb_sport_id") + " = " + S(soccer) + ")");
    // The four division teams can now be reached through their league as well as their division.
    // Adding up both ways would give 4 + 5 = 9 rosters; each row must count once.
    EXPECT_EQ(rosters.CountQBRostersByQBSportID(soccer), 5);
    // Removes the roster rows of the league teams in both sports, so the second sport drops from 5
    // to the 4 of its division teams.
    Exec("DELETE FROM " + Q("qb_rosters") + " WHERE " + Q("qb_team_id") + " IN (SELECT " + Q("id") + " FROM " + Q("qb_teams") +
         " WHERE " + Q("team_name") + " = 'Free')");
    EXPECT_EQ(rosters.CountQBRostersByQBSportID(bare), 4);
}

// TEST_P bodies run only once the suite is instantiated with parameters, so without this line none
// of the tests above would execute.
VK_INSTANTIATE_DB_TEST(SportAdministrationTest);

}  // namespace
