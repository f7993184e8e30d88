/*
 * Checks how a sport defines its own statistics and how their values are stored. A definition is a
 * row with a name, a column name and a formula, while the values lie in a table per sport, such as
 * statistics_12 for sport 12, whose columns come and go at run time. As these table and column
 * names become part of SQL text, the first tests pin down which ones pass. The database tests
 * create a table through CQBStatistics, then write, sum and delete its rows through
 * CSportStatistics, with team, game and participant together as the key of a row.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/common/LeagueRows.h"
#include "data/QBStatistics.h"
#include "data/SportStatistics.h"
#include "tests/common/TableTest.h"

namespace {

TEST(StatisticsNames, OnlyNamesTheProgramMakesPass) {
    EXPECT_EQ(StatisticsTableName(12), "statistics_12");
    // A good name is the lower-case prefix and a positive number without leading zeros, so that
    // one sport has exactly one spelling: statistics_01 is refused beside statistics_1.
    for (const char* good : {"statistics_1", "statistics_2147483647"}) EXPECT_TRUE(IsStatisticsTableName(good)) << good;
    for (const char* bad : {"", "statistics_", "statistics_-1", "statistics_0", "statistics_01", "statistics_1x",
                            "qb_teams", "statistics_1]; DROP TABLE qb_teams; --", "Statistics_1"})
        EXPECT_FALSE(IsStatisticsTableName(bad)) << bad;
    for (const char* good : {"Goals", "assists", "Free_Throws_2", "a"}) EXPECT_TRUE(IsStatisticsColumnName(good)) << good;
    // Besides names with a wrong first letter or a forbidden character, the columns of the table's
    // own ids are refused, in upper case as well.
    for (const char* bad : {"", "3_Pointers", "_x", "Goals-Against", "x]; DROP", "a b", "QB_TEAM_ID", "participant_id",
                            "qb_game_id", "qb_sport_id"})
        EXPECT_FALSE(IsStatisticsColumnName(bad)) << bad;
    // All 65 characters are allowed ones, so the length alone is the reason for the refusal.
    EXPECT_FALSE(IsStatisticsColumnName(CString('a', 65)));
}

// Values are kept as text with six decimals under the lower-case column name, and lookups ignore
// case. So 3 stored as "Goals" reads as "3.000000" under goals and as 3.0 under GOALS, and a
// column that was not set reads as 0.
TEST(SportStatisticRow, ValuesAreNumbersUnderLowerCaseNames) {
    CSportStatistic row;
    EXPECT_EQ(row.GetQBTeamID(), -1);
    row.SetValue("Goals", 3);
    EXPECT_EQ(row.GetValues().at("goals"), "3.000000");
    EXPECT_DOUBLE_EQ(row.GetValue("GOALS"), 3.0);
    EXPECT_DOUBLE_EQ(row.GetValue("saves"), 0.0);
    // Typed text is trimmed and brought into the same form as a number, so " 2.5 " becomes
    // "2.500000".
    row.SetValueText("Assists", " 2.5 ");
    EXPECT_EQ(row.GetValues().at("assists"), "2.500000");
    EXPECT_EQ(row.Validate(), "");
    // The setters take bad input without complaint. It is Validate that reports it, with one line
    // for each problem, so a row has to be validated before its names and values go into SQL.
    row.SetValueText("Saves", "1; DROP TABLE qb_teams");
    row.SetValue("x]y", 1);
    EXPECT_EQ(row.Validate(),
              "The value of saves must be a number.\r\nInvalid statistic column name \"x]y\".\r\n");
}

TEST(SportStatisticRow, TypedValuesAreFiniteNumbersInTheCForm) {
    const std::vector<std::pair<const char*, double>> good = {
        {"4.5", 4.5}, {" 3 ", 3.0}, {"+2", 2.0}, {"-0.25", -0.25}, {"1e3", 1000.0}};
    for (const auto& [text, expected] : good) {
        // Starts at a value that no case expects, so a parse that reports success without writing
        // a result is noticed.
        double value = -1.0;
        EXPECT_TRUE(ParseStatisticValue(text, value)) << text;
        EXPECT_DOUBLE_EQ(value, expected) << text;
    }
    for (const char* bad : {"", " ", "4,5", "3/4", "2+3", "abc", "1.5x", "inf", "nan", "1e999"}) {
        // A failed parse must leave the caller's variable alone, so the 7.0 has to be there
        // afterwards. The list covers a decimal comma, sums and fractions, trailing letters, and
        // 1e999, which is too large for a double.
        double value = 7.0;
        EXPECT_FALSE(ParseStatisticValue(bad, value)) << bad;
        EXPECT_DOUBLE_EQ(value, 7.0) << bad;
    }
    // A value that is no finite number is no value a row can hold.
    CSportStatistic row;
    row.SetValueText("Goals", "inf");
    EXPECT_EQ(row.Validate(), "The value of goals must be a number.\r\n");
}

// The messages come in a fixed order, the sport id before the name. An empty name gives two lines,
// since it also lacks a first letter, and a letter outside A-Z does not count as one.
TEST(StatisticDefinitionRow, ValidationLinesInOrder) {
    const std::vector<std::pair<std::pair<long, const char*>, const char*>> cases = {
        {{3, "Goals"}, ""},
        {{3, "3-Pointers"}, "Statisitic name must start with a letter (A-Z).\r\n"},
        {{3, ""}, "Enter a statisitic name.\r\nStatisitic name must start with a letter (A-Z).\r\n"},
        {{0, "\xc3\x89lan"}, "Invalid sport id.\r\nStatisitic name must start with a letter (A-Z).\r\n"},
    };
    for (const auto& [input, expected] : cases) {
        CQBStatistic s;
        s.SetQBSportID(input.first);
        s.SetStatName(input.second);
        EXPECT_EQ(s.Validate(), expected) << input.second;
    }
}

class StatisticsTest : public vktest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        if (!Ready()) return;
        // Statistics tables survive the schema's emptying: start without them.
        CStringArray names;
        CString error;
        // The names are collected first and the tables dropped afterwards, so no table is dropped
        // while the list is still being read.
        ASSERT_TRUE(ListStatisticsTables(Db(), Kind(), names, error)) << error;
        for (const CString& name : names) Exec("DROP TABLE " + Q(name.str()));
    }
    // Adds a definition and returns its id. The sport's row is put in place first. Failures are
    // reported with EXPECT, because the ASSERT macros return without a value and do not compile in
    // a method that returns one.
    long Definition(long sport, const char* name, const char* column, const char* formula = "") {
        CQBStatistics defs;
        CQBStatistic s;
        vktest::EnsureRows(Db(), Engine().kind, "qb_sports", {sport});
        s.SetQBSportID(sport);
        s.SetStatName(name);
        s.SetColumnName(column);
        s.SetFormula(formula);
        const long id = defs.Add(&s);
        EXPECT_GT(id, 0) << defs.GetLastError();
        return id;
    }
    // A sport's table with the statistics Goals and Assists.
    CString MakeTable(long sport) {
        // The table has to exist before columns can be added to it. Both steps go through
        // CQBStatistics, so the tests work on a table built the way the class under test builds
        // it.
        const CString table = StatisticsTableName(sport);
        CQBStatistics defs;
        EXPECT_TRUE(defs.CreateStatisticsTable(table)) << defs.GetLastError();
        for (const char* column : {"Goals", "Assists"})
            EXPECT_TRUE(defs.AddStatisticsColumn(column, table)) << defs.GetLastError();
        return table;
    }
    // Saves one row with the given values and reports a failure at once, so most callers can
    // ignore the result. An empty map gives a row with just its key.
    bool SaveLine(CSportStatistics& stats, long team, long game, long sport, long participant,
                  const std::map<std::string, double>& values) {
        CSportStatistic row;
        row.SetQBTeamID(team);
        row.SetQBGameID(game);
        row.SetQBSportID(sport);
        row.SetParticipantID(participant);
        for (const auto& [column, value] : values) row.SetValue(column.c_str(), value);
        const bool ok = stats.Save(&row);
        EXPECT_TRUE(ok) << stats.GetLastError();
        return ok;
    }
};

TEST_P(StatisticsTest, DefinitionsAreUniqueWithinTheirSport) {
    const long goals = Definition(4, "Goals", "Goals");
    Definition(5, "Goals", "Goals");  // another sport may use the name
    CQBStatistics defs;
    CQBStatistic again;
    again.SetQBSportID(4);
    again.SetStatName("Goals");
    // The sport and the name alone clash here; the new definition has no column name at all.
    EXPECT_EQ(defs.Add(&again), -1);
    EXPECT_EQ(defs.GetLastError(), "Statistic name must be unique.\r\n");

    // The quote in the name must survive the trip through SQL. The column name is given
    // separately, as a quote is not allowed there.
    const long points = Definition(4, "O'Points", "O_Points", "[Goals]+[Assists]");
    ASSERT_EQ(defs.GetQBStatisticByID(points, "", ""), 1);
    CQBStatistic row = *defs.GetAt(0);
    EXPECT_EQ(row.GetStatName(), "O'Points");
    EXPECT_EQ(row.GetFormula(), "[Goals]+[Assists]");
    row.SetPrint(true);
    EXPECT_TRUE(defs.Update(&row)) << defs.GetLastError();  // its own name is no clash
    row.SetStatName("Goals");
    EXPECT_FALSE(defs.Update(&row));
    EXPECT_EQ(defs.GetLastError(), "Statistic name must be unique.\r\n");
    // With an id of 0 the row no longer counts as the existing definition, and both problems are
    // reported, the id first.
    row.SetID(0);
    EXPECT_FALSE(defs.Update(&row));
    EXPECT_EQ(defs.GetLastError(), "Invalid statistics id.\r\nStatistic name must be unique.\r\n");

    // Ordered by id, so the definition added first comes first.
    ASSERT_EQ(defs.GetQBStatisticsByQBSportID(4, "", "|s|id|e|", ""), 2);
    EXPECT_EQ(defs.GetAt(0)->GetID(), goals);
    EXPECT_TRUE(defs.GetAt(1)->GetPrint());
    // The last argument is an extra condition on top of the sport. It finds the one definition
    // whose print flag was updated above.
    EXPECT_EQ(defs.GetQBStatisticsByQBSportID(4, "", "", "|s|print|e| = 1"), 1);

    EXPECT_FALSE(defs.Delete(0));
    EXPECT_EQ(defs.GetLastError(), "Delete qb_statistic: Invalid id.");
    EXPECT_TRUE(defs.Delete(goals));
    // The result of the call is not looked at; the error text tells whether it was refused. The
    // valid call further down must leave that text empty, so an old message does not linger.
    defs.DeleteQBStatisticsByQBSportID(0);
    EXPECT_EQ(defs.GetLastError(), "Delete qb_statistic: Invalid qb_sport_id.");
    defs.DeleteQBStatisticsByQBSportID(4);
    EXPECT_EQ(defs.GetLastError(), "");
    EXPECT_EQ(defs.GetQBStatisticsByQBSportID(4, "id", "", ""), 0);
    // Deleting by sport leaves the definition of the same name in sport 5 alone.
    EXPECT_EQ(defs.GetQBStatisticsByQBSportID(5, "id", "", ""), 1);
}

TEST_P(StatisticsTest, TableOperationsRefuseNamesTheProgramDoesNotMake) {
    CQBStatistics defs;
    struct Case {
        // A plain function pointer is enough, because the lambdas capture nothing and get the
        // object passed in.
        bool (*op)(CQBStatistics&);
        const char* expected;
    };
    // The table name is checked before the column name, so two empty names report the missing
    // table. Names with the right prefix but without a usable id, such as statistics_-1, count as
    // no name, while a foreign table such as qb_teams is reported as invalid.
    const std::vector<Case> cases = {
        {[](CQBStatistics& d) { return d.CreateStatisticsTable(""); }, "No table name. Create failed."},
        {[](CQBStatistics& d) { return d.CreateStatisticsTable("statistics_-1"); }, "No table name. Create failed."},
        {[](CQBStatistics& d) { return d.CreateStatisticsTable("statistics_"); }, "No table name. Create failed."},
        {[](CQBStatistics& d) { return d.CreateStatisticsTable("qb_teams"); },
         "Create failed: invalid statistics table name \"qb_teams\"."},
        {[](CQBStatistics& d) { return d.AddStatisticsColumn("", ""); }, "No table name. Add column failed"},
        {[](CQBStatistics& d) { return d.AddStatisticsColumn("", "statistics_3"); }, "No column name. Add column failed"},
        {[](CQBStatistics& d) { return d.AddStatisticsColumn("a] INT, x", "statistics_3"); },
         "Add column failed: invalid statistic column name \"a] INT, x\"."},
        {[](CQBStatistics& d) { return d.DropStatisticsColumn("Goals", ""); }, "No table name. Drop column failed"},
        {[](CQBStatistics& d) { return d.DropStatisticsColumn("", "statistics_3"); }, "No column name. Drop column failed"},
        {[](CQBStatistics& d) { return d.DropStatisticsTable(""); }, "No table name. Drop failed"},
        {[](CQBStatistics& d) { return d.DropStatisticsTable("qb_teams"); },
         "Drop failed: invalid statistics table name \"qb_teams\"."},
        {[](CQBStatistics& d) { return d.EmptyStatisticsTable(""); }, "No table name. Empty failed"},
        {[](CQBStatistics& d) { return d.EmptyStatisticsTable("participants"); },
         "Empty failed: invalid statistics table name \"participants\"."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.op(defs)) << c.expected;
        EXPECT_EQ(defs.GetLastError(), c.expected);
    }
    // The constructor accepts the wrong name; the refusal comes from the operations, each of which
    // has to check it before building SQL.
    CSportStatistics wrong("qb_teams");
    EXPECT_EQ(wrong.Select("", ""), -1);
    EXPECT_EQ(wrong.GetLastError(), "Invalid statistics table name.");
    EXPECT_FALSE(wrong.DeleteByQBGameID(1));
    EXPECT_EQ(vktest::CountRows(Db(), Engine().kind, "qb_teams"), 0);
}

TEST_P(StatisticsTest, RowsAreSavedOncePerTeamGameAndParticipant) {
    const CString table = MakeTable(7);
    CSportStatistics stats(table);
    EXPECT_TRUE(stats.TableExists());
    // TableExists is asked for a sport whose table was not made, to show that it does not simply
    // say yes.
    EXPECT_FALSE(CSportStatistics(StatisticsTableName(8)).TableExists());

    SaveLine(stats, 1, 10, 7, 100, {{"Goals", 2}});
    SaveLine(stats, 1, 10, 7, 100, {{"Assists", 1.5}});  // updates, keeps Goals
    ASSERT_EQ(stats.GetSportStatistic(1, 100, 10), 1) << stats.GetLastError();
    EXPECT_DOUBLE_EQ(stats.GetAt(0)->GetValue("goals"), 2.0);
    EXPECT_DOUBLE_EQ(stats.GetAt(0)->GetValue("ASSISTS"), 1.5);
    EXPECT_EQ(stats.GetAt(0)->GetQBSportID(), 7);

    // A row without values: nothing written yet, NULL reads as 0.
    SaveLine(stats, 2, 10, 7, 200, {});
    ASSERT_EQ(stats.GetSportStatistic(2, 200, 10), 1);
    EXPECT_EQ(stats.GetAt(0)->GetValues().at("goals"), "0.000000");

    // The unique index refuses a second row of the same key.
    CSportStatistic twice;
    twice.SetQBTeamID(1);
    twice.SetQBGameID(10);
    twice.SetQBSportID(7);
    twice.SetParticipantID(100);
    // Add always means a new row and fails on a key that is taken, where Save would have updated
    // it. The count stays at 2, one row for each team.
    EXPECT_FALSE(stats.Add(&twice));
    EXPECT_EQ(stats.Count(""), 2);

    // The key of this row exists, so Save would go on to an update. The bad column name must stop
    // it first, and the message shows the name in lower case.
    CSportStatistic bad = twice;
    bad.SetValue("Saves; DROP", 1);
    EXPECT_FALSE(stats.Save(&bad));
    EXPECT_EQ(stats.GetLastError(), "Invalid statistic column name \"saves; drop\".\r\n");
}

// Rows added through prepared statements hold what the statement with the
// values in its text stores, on every engine, fractions and rounding
// included; a duplicate is refused either way.
TEST_P(StatisticsTest, PreparedAddsStoreWhatTheStatementStores) {
    const CString table = MakeTable(7);
    // Besides whole numbers the lines hold values such as 1.115, 2.125 and 0.005, whose last digit
    // is a 5, where two ways of writing could round apart. The empty line checks that columns
    // without a value are stored alike too.
    const std::vector<std::map<std::string, double>> lines = {
        {{"Goals", 2}, {"Assists", 1}}, {{"Goals", 1.115}}, {{"Goals", 2.125}, {"Assists", -3.3333333}},
        {{"Assists", 0.0049999}},       {},                  {{"Goals", 123456.789}, {"Assists", 0.005}},
    };
    for (const bool prepared : {false, true}) {
        CSportStatistics stats(table);
        stats.SetPreparedWrites(prepared);
        for (size_t i = 0; i < lines.size(); ++i) {
            CSportStatistic row;
            // The two ways of writing use different teams, so the same games and participant can
            // be stored twice without a clash of keys.
            row.SetQBTeamID(prepared ? 2 : 1);
            row.SetQBGameID(10 + static_cast<long>(i));
            row.SetQBSportID(7);
            row.SetParticipantID(100);
            for (const auto& [column, value] : lines[i]) row.SetValue(column.c_str(), value);
            EXPECT_TRUE(stats.Add(&row)) << prepared << " " << i << " " << stats.GetLastError();
            // Adding the same row again must fail both ways, and with a message.
            EXPECT_FALSE(stats.Add(&row)) << prepared << " " << i;
            EXPECT_FALSE(stats.GetLastError().IsEmpty());
        }
    }
    CSportStatistics stats(table);
    for (size_t i = 0; i < lines.size(); ++i) {
        const long game = 10 + static_cast<long>(i);
        ASSERT_EQ(stats.GetSportStatisticsByQBTeamIDAndQBGameID(1, game), 1) << stats.GetLastError();
        // A copy, since the next read replaces the rows in the list.
        const std::map<CString, CString> byStatement = stats.GetAt(0)->GetValues();
        ASSERT_EQ(stats.GetSportStatisticsByQBTeamIDAndQBGameID(2, game), 1) << stats.GetLastError();
        // The values hold the statistics and not the key, so rows of different teams can be
        // compared as a whole.
        EXPECT_EQ(stats.GetAt(0)->GetValues(), byStatement) << i;
    }
    EXPECT_EQ(stats.Count(""), static_cast<long>(2 * lines.size()));
}

// Rows queued for a bulk insert go in many to a statement, a statement
// holding rows of the same columns only, and hold what rows added one at a
// time hold. A duplicate key is refused when the queue is written, with the
// text an add of the row alone gives.
TEST_P(StatisticsTest, QueuedAddsStoreWhatSingleAddsStore) {
    const CString table = MakeTable(7);
    const std::vector<std::map<std::string, double>> lines = {
        {{"Goals", 2}, {"Assists", 1}}, {{"Goals", 1.115}}, {}, {{"Assists", -3.3333333}}};
    auto line = [](long team, long game, long participant, const std::map<std::string, double>& values) {
        CSportStatistic row;
        row.SetQBTeamID(team);
        row.SetQBGameID(game);
        row.SetQBSportID(7);
        row.SetParticipantID(participant);
        for (const auto& [column, value] : values) row.SetValue(column.c_str(), value);
        return row;
    };
    // Both lists and the reader share one connection. Were the queued rows merely uncommitted, the
    // connection would see them, so the count of 0 before the flush shows that they have not been
    // sent at all.
    CSportStatistics single(table, &Db()), queued(table, &Db());
    single.SetPreparedWrites(true);
    queued.SetPreparedWrites(true);
    queued.SetDeferredInserts(true);
    // Seven rows of each kind in turn: four, two and one to a statement.
    for (size_t i = 0; i < lines.size(); ++i)
        for (long participant = 100; participant < 107; ++participant) {
            CSportStatistic row = line(1, 10 + static_cast<long>(i), participant, lines[i]);
            EXPECT_TRUE(single.Add(&row)) << single.GetLastError();
            row.SetQBTeamID(2);
            EXPECT_TRUE(queued.Add(&row)) << queued.GetLastError();
        }
    // By now 28 rows have been queued for team 2, four lines for seven participants, and none may
    // be in the table yet.
    EXPECT_EQ(single.Count("|s|qb_team_id|e| = 2"), 0);
    ASSERT_TRUE(queued.FlushDeferredInserts()) << queued.GetLastError();
    CSportStatistics reader(table, &Db());
    for (size_t i = 0; i < lines.size(); ++i)
        for (long participant = 100; participant < 107; ++participant) {
            const long game = 10 + static_cast<long>(i);
            ASSERT_EQ(reader.GetSportStatistic(1, participant, game), 1) << reader.GetLastError();
            // Copied before the second read replaces the list it comes from.
            const std::map<CString, CString> alone = reader.GetAt(0)->GetValues();
            ASSERT_EQ(reader.GetSportStatistic(2, participant, game), 1) << i << " " << participant;
            EXPECT_EQ(reader.GetAt(0)->GetValues(), alone) << i << " " << participant;
        }

    // A bad column name is refused as soon as the row is added, not when the queue is written, and
    // the row does not enter the queue.
    CSportStatistic bad = line(3, 10, 100, {{"Saves; DROP", 1}});
    EXPECT_FALSE(queued.Add(&bad));
    EXPECT_EQ(queued.GetLastError(), "Invalid statistic column name \"saves; drop\".\r\n");
    // The same key as a row added for team 1 above, so the database refuses it. The message is
    // kept to compare it with that of the queue.
    CSportStatistic twice = line(1, 10, 101, lines[0]);
    EXPECT_FALSE(single.Add(&twice));
    const CString refusal = single.GetLastError();
    EXPECT_FALSE(refusal.IsEmpty());
    CDBTransaction transaction(Db());
    CSportStatistic fresh = line(3, 10, 100, lines[0]);
    EXPECT_TRUE(queued.Add(&fresh));
    // The duplicate is accepted into the queue, because the unique index is not asked until the
    // rows are written.
    EXPECT_TRUE(queued.Add(&twice));
    EXPECT_FALSE(queued.FlushDeferredInserts());
    EXPECT_EQ(queued.GetLastError(), refusal);
    // The number counts from 0 over all rows queued so far, including those already written. The
    // first 28 are 0 to 27, the fresh row is 28 and the duplicate is 29, which is 7 * 4 + 1.
    EXPECT_EQ(queued.GetDeferredInsertFailedRow(), static_cast<long>(7 * lines.size() + 1));
}

TEST_P(StatisticsTest, SumsCountsAndTotals) {
    const CString table = MakeTable(7);
    CSportStatistics stats(table);
    SaveLine(stats, 1, 10, 7, 100, {{"Goals", 2}, {"Assists", 1}});
    SaveLine(stats, 1, 11, 7, 100, {{"Goals", 3}, {"Assists", 0.5}});
    SaveLine(stats, 2, 10, 7, 200, {{"Goals", 1}});
    SaveLine(stats, 2, 11, 7, 100, {{"Goals", 7}});  // the same player on another team

    // 2 + 3 = 5. The 7 goals of the same participant for team 2 are left out, as a sum belongs to
    // one team and one participant.
    EXPECT_DOUBLE_EQ(stats.GetStatisticSum("Goals", 1, 100), 5.0);
    EXPECT_DOUBLE_EQ(stats.GetStatisticSum("Assists", 1, 100), 1.5);
    // A participant without rows gives 0 and not an error.
    EXPECT_DOUBLE_EQ(stats.GetStatisticSum("Goals", 1, 999), 0.0);
    EXPECT_EQ(stats.CountByQBTeamIDAndParticipantID(1, 100), 2);
    EXPECT_EQ(stats.CountByQBTeamIDAndParticipantID(1, 999), 0);
    // An unknown column gives 0 as well, so the error text is what tells a failure from a sum of
    // nothing.
    EXPECT_DOUBLE_EQ(stats.GetStatisticSum("Nope", 1, 100), 0.0);
    EXPECT_FALSE(stats.GetLastError().IsEmpty());

    // One row comes back for each pair of team and participant: team 1 with 100, team 2 with 200
    // and team 2 with 100.
    ASSERT_EQ(stats.GetParticipantTotals(7, "Goals, Assists"), 3) << stats.GetLastError();
    // Keyed by team and participant, so the checks do not depend on the order of the rows. The
    // pointers lead into the list and are used before the next call adds to it.
    std::map<std::pair<long, long>, const CSportStatistic*> byKey;
    for (int i = 0; i < stats.GetSize(); ++i)
        byKey[{stats.GetAt(i)->GetQBTeamID(), stats.GetAt(i)->GetParticipantID()}] = stats.GetAt(i);
    const CSportStatistic* ann = byKey.at({1, 100});
    // The sums appear under the column name with _sum added, and game_count holds the number of
    // games behind them.
    EXPECT_DOUBLE_EQ(ann->GetValue("goals_sum"), 5.0);
    EXPECT_DOUBLE_EQ(ann->GetValue("assists_sum"), 1.5);
    EXPECT_DOUBLE_EQ(ann->GetValue("game_count"), 2.0);
    // A total covers several games, so its game id stays unset.
    EXPECT_EQ(ann->GetQBGameID(), -1);
    EXPECT_DOUBLE_EQ(byKey.at({2, 100})->GetValue("goals_sum"), 7.0);
    // A second call appends.
    EXPECT_EQ(stats.GetParticipantTotals(7, "Goals"), 6);
    // One bad name spoils the whole call, although Goals by itself would work.
    EXPECT_EQ(stats.GetParticipantTotals(7, "Goals, x]"), -1);

    // One game's rows of a team, and one player's row of that game.
    ASSERT_EQ(stats.GetSportStatisticsByQBTeamIDAndQBGameID(1, 10), 1) << stats.GetLastError();
    EXPECT_DOUBLE_EQ(stats.GetAt(0)->GetValue("goals"), 2.0);
    EXPECT_EQ(stats.GetSportStatisticsByQBTeamIDAndQBGameID(2, 11), 1);
    EXPECT_EQ(stats.GetSportStatisticsByQBTeamIDAndQBGameID(1, 12), 0);
    ASSERT_TRUE(stats.DeleteByQBTeamIDParticipantIDAndQBGameID(1, 100, 11)) << stats.GetLastError();
    EXPECT_EQ(stats.CountByQBTeamIDAndParticipantID(1, 100), 1);  // game 10's row stays
    EXPECT_EQ(stats.Count(""), 3);
    EXPECT_TRUE(stats.DeleteByQBTeamIDParticipantIDAndQBGameID(1, 100, 11));  // already gone
    // Puts the deleted row back, so that the deletes below start again from four rows.
    SaveLine(stats, 1, 11, 7, 100, {{"Goals", 3}, {"Assists", 0.5}});

    // Takes the rows of both teams for game 10, which leaves the two of game 11.
    ASSERT_TRUE(stats.DeleteByQBGameID(10));
    EXPECT_EQ(stats.Count(""), 2);
    // The ids are passed as text. Team 2 has one row left, so one remains for team 1.
    ASSERT_TRUE(stats.DeleteByQBTeamIDs("2"));
    EXPECT_EQ(stats.Count(""), 1);
    ASSERT_TRUE(stats.DeleteByQBTeamIDAndParticipantID(1, 100));
    EXPECT_EQ(stats.Count(""), 0);
}

TEST_P(StatisticsTest, ColumnsComeAndGoAndTheTableIsEmptiedOrDropped) {
    const CString table = MakeTable(9);
    CQBStatistics defs;
    ASSERT_TRUE(defs.AddStatisticsColumn("Saves", table)) << defs.GetLastError();
    CSportStatistics stats(table);
    SaveLine(stats, 1, 1, 9, 1, {{"Saves", 4}, {"Goals", 1}});
    ASSERT_TRUE(defs.DropStatisticsColumn("Saves", table)) << defs.GetLastError();
    // Read on a connection opened after the change (the SQLite driver may
    // show a connection that read the table before the old column list once).
    CSportStatistics after(table);
    ASSERT_EQ(after.Select("", ""), 1);
    EXPECT_FALSE(after.GetAt(0)->HasValue("saves"));
    EXPECT_DOUBLE_EQ(after.GetAt(0)->GetValue("goals"), 1.0);

    // An existing table makes the call fail instead of being taken over or replaced.
    EXPECT_FALSE(defs.CreateStatisticsTable(table));  // it exists already
    ASSERT_TRUE(defs.EmptyStatisticsTable(table)) << defs.GetLastError();
    // Emptying removes the rows and keeps the table, while dropping removes the table itself.
    EXPECT_EQ(stats.Count(""), 0);
    EXPECT_TRUE(stats.TableExists());
    ASSERT_TRUE(defs.DropStatisticsTable(table)) << defs.GetLastError();
    EXPECT_FALSE(stats.TableExists());
}

TEST_P(StatisticsTest, NoTableChangeInsideATransactionOnMariaDB) {
    // The definitions use the connection that holds the transaction; on another one the table
    // change would not be part of it.
    CQBStatistics defs(&Db());
    ASSERT_TRUE(Db().BeginTrans());
    const bool created = defs.CreateStatisticsTable(StatisticsTableName(11));
    // Rolled back before the checks, so the transaction is closed whatever they find.
    Db().Rollback();
    // MariaDB commits an open transaction by itself when a table is created, which would make the
    // rollback useless. The call therefore has to refuse there.
    if (IsMariaDB()) {
        EXPECT_FALSE(created);
        EXPECT_EQ(defs.GetLastError(), "Create failed: a statistics table can't be changed inside a transaction.");
    } else {
        // SQLite changes tables inside the transaction and undoes them with it.
        EXPECT_TRUE(created) << defs.GetLastError();
        EXPECT_FALSE(CSportStatistics(StatisticsTableName(11), &Db()).TableExists());
    }
}

// A TEST_P suite runs only when it is instantiated with parameters. The tests above ask
// IsMariaDB() where the engines differ.
VK_INSTANTIATE_DB_TEST(StatisticsTest);

}  // namespace
