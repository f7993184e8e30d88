// The statistics maintenance and the statistic editor without their windows,
// on the tiny sample campus (each engine): what an add, an edit, a delete
// and a restore of the defaults write into the definitions and the sport's
// statistics table, what they refuse, and that a failure part way leaves
// definitions and table agreeing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/Consistency.h"
#include "dbcore/DynamicRecordset.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/SportStatistics.h"
#include "desktop/core/TransactionWork.h"
#include "server/core/sports/StatisticDefaults.h"
#include "server/core/sports/StatisticEditor.h"
#include "server/core/sports/StatisticsMaintenance.h"
#include "tests/common/LeagueRows.h"
#include "tests/common/TinyCampusFixture.h"

namespace {

class StatisticsMaintenanceTest : public vktest::TinyCampusTest {
protected:
    void SetUp() override {
        TinyCampusTest::SetUp();
        if (!Ready()) return;
        CQBSports sports(&Db());
        ASSERT_GT(sports.Select("id, statistics_table", "", "|s|id|e|"), 1);
        for (int i = 0; i < sports.GetSize(); ++i) {
            const CQBSport* s = sports.GetAt(i);
            if (!s->GetStatisticsTable().IsEmpty() && m_lKeeping < 0) {
                m_lKeeping = s->GetID();
                m_strTable = s->GetStatisticsTable();
            } else if (s->GetStatisticsTable().IsEmpty() && m_lPlain < 0) {
                m_lPlain = s->GetID();
            }
        }
        ASSERT_GT(m_lKeeping, 0);
        ASSERT_GT(m_lPlain, 0);
    }

    // The columns of a table, lower case, in table order; none when it is
    // not there.
    std::vector<std::string> Columns(const CString& table) {
        std::vector<std::string> names;
        if (!IsStatisticsTableName(table) || !CSportStatistics(table, &Db()).TableExists()) return names;
        CDynamicRecordset rs(&Db());
        const std::string sql = IsSQLite() ? "PRAGMA table_info(" + Q(table.str()) + ")"
                                           : "SHOW COLUMNS FROM " + Q(table.str());
        EXPECT_EQ(rs.Open(sql.c_str()), 0);
        const int field = IsSQLite() ? 1 : 0;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            std::string name = rs.GetField(field)->AsText().str();
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            names.push_back(name);
        }
        return names;
    }
    std::vector<std::string> KeysAnd(std::initializer_list<const char*> columns) {
        std::vector<std::string> names = {"qb_team_id", "participant_id", "qb_game_id", "qb_sport_id"};
        names.insert(names.end(), columns.begin(), columns.end());
        return names;
    }
    std::vector<CQBStatistic> Statistics(long sport) {
        std::vector<CQBStatistic> rows;
        CString error;
        EXPECT_TRUE(CStatisticsMaintenance(sport).Load(rows, error)) << error;
        return rows;
    }
    // "title=formula>column" per statistic of the sport, in id order.
    std::vector<std::string> Definitions(long sport) {
        std::vector<std::string> rows;
        for (const CQBStatistic& s : Statistics(sport))
            rows.push_back((s.GetStatName() + "=" + s.GetFormula() + ">" + s.GetColumnName()).str());
        return rows;
    }
    CQBStatistic Named(long sport, const char* title) {
        for (const CQBStatistic& s : Statistics(sport))
            if (s.GetStatName() == title) return s;
        ADD_FAILURE() << title;
        return CQBStatistic();
    }
    std::string WriteIni(const std::string& text) {
        const std::string path = (m_folder->Path() / "vkqbserv.ini").string();
        std::ofstream(path) << text;
        return path;
    }

    long m_lKeeping = -1;  // a sport with statistics and a table
    long m_lPlain = -1;    // a sport without either
    CString m_strTable;
};

TEST_P(StatisticsMaintenanceTest, AddingStatisticsMakesTheTableAndItsColumns) {
    if (!Ready()) return;
    CStatisticEditor editor(m_lPlain);
    CString table, column, error;
    long id = -1;
    ASSERT_EQ(editor.Add("Goals For", "", table, id, column, error), CStatisticEditor::Saved) << error;
    EXPECT_GT(id, 0);
    EXPECT_EQ(column, "Goals_For");
    EXPECT_EQ(table, StatisticsTableName(m_lPlain));
    EXPECT_EQ(Columns(table), KeysAnd({"goals_for"}));

    // A formula over the first, built as the list and buttons build it.
    ASSERT_EQ(editor.Add("Goal Rate (x2)", "([Goals For])*2/1.5", table, id, column, error), CStatisticEditor::Saved)
        << error;
    EXPECT_EQ(column, "Goal_Rate__x2_");
    EXPECT_EQ(Columns(table), KeysAnd({"goals_for", "goal_rate__x2_"}));
    EXPECT_EQ(Definitions(m_lPlain),
              (std::vector<std::string>{"Goals For=>Goals_For", "Goal Rate (x2)=([Goals For])*2/1.5>Goal_Rate__x2_"}));

    // The sport deleted by another user between the add's check of it and
    // its column: the user is told the sport went, not that its table is
    // missing, and the definition goes again.
    CStatisticEditor::SetBeforeColumnHookForTesting([this] {
        CQBSports other(&Db());
        EXPECT_TRUE(other.Delete(m_lKeeping, false)) << other.GetLastError();
        // Its table goes with it (a delete drops only statistics_<id>).
        if (CSportStatistics(m_strTable, &Db()).TableExists()) CQBStatistics(&Db()).DropStatisticsTable(m_strTable);
    });
    CString keepingTable = m_strTable;
    EXPECT_EQ(CStatisticEditor(m_lKeeping).Add("Blocked Shots", "", keepingTable, id, column, error),
              CStatisticEditor::TableFailed);
    CStatisticEditor::SetBeforeColumnHookForTesting(nullptr);
    EXPECT_NE(error.Find("deleted by another user"), -1) << error;
    EXPECT_TRUE(Definitions(m_lKeeping).empty());

    // A table that went away while the sport kept its name is made again.
    CQBStatistics(&Db()).DropStatisticsTable(table);
    ASSERT_EQ(editor.Add("Saves", "", table, id, column, error), CStatisticEditor::Saved) << error;
    EXPECT_EQ(Columns(table), KeysAnd({"saves"}));
}

TEST_P(StatisticsMaintenanceTest, AStatisticThatCannotBeStoredIsRefusedAndNothingWritten) {
    if (!Ready()) return;
    const struct {
        const char* title;
        const char* formula;
        const char* error;
    } cases[] = {
        {"Bad", "[Points]+", "The formula is incomplete or has an operator out of place.\r\n"},
        {"Bad", "[Points] [Assists]", "The formula is incomplete or has an operator out of place.\r\n"},
        {"Bad", "*[Points]", "The formula is incomplete or has an operator out of place.\r\n"},
        {"Bad", "([Points]+1", "The formula's parentheses do not match.\r\n"},
        {"Bad", "[Points])", "The formula's parentheses do not match.\r\n"},
        {"Bad", "[Points", "A statistic's name in the formula has no closing \"]\".\r\n"},
        {"Bad", "2]", "The formula has a \"]\" without its \"[\".\r\n"},
        {"Bad", "Points+1",
         "The formula can only hold statistics in square brackets, numbers, \"+\", \"-\", \"*\", \"/\" and "
         "parentheses.\r\n"},
        {"Bad", "[]+1", "The formula holds \"[]\" without a statistic's name.\r\n"},
        {"Bad", "[Points];1",
         "The formula can only hold statistics in square brackets, numbers, \"+\", \"-\", \"*\", \"/\" and "
         "parentheses.\r\n"},
        {"Bad", "2*(3-1)", "The formula must name at least one statistic in square brackets.\r\n"},
        {"Bad", "[Rebounds]*2", "The formula names \"[Rebounds]\", which is not a statistic of this sport.\r\n"},
        {"Bad", "[Bad]+1", "A statistic's formula can't name the statistic itself.\r\n"},
        {"", "", "Enter a statisitic name.\r\nStatisitic name must start with a letter (A-Z).\r\n"},
        {"3 Pointers", "", "Statisitic name must start with a letter (A-Z).\r\n"},
        {"POINTS", "", "Statistic name must be unique.\r\n"},
        // The refusal says what a title may hold.
        {"Free-Throws", "",
         "The title gives the column name \"Free-Throws\", which a statistics table can't take: a title holds the "
         "letters A to Z, digits, blanks, \"_\" and the signs ' ~ ` \" ! / \\ < > ? : * & ^ % $ # @ + | ; . ( ) (at "
         "most 64 characters).\r\n"},
        {"Passé", "",
         "The title gives the column name \"Passé\", which a statistics table can't take: a title holds the "
         "letters A to Z, digits, blanks, \"_\" and the signs ' ~ ` \" ! / \\ < > ? : * & ^ % $ # @ + | ; . ( ) (at "
         "most 64 characters).\r\n"},
        {"Qb Team Id", "", "\"Qb_Team_Id\" is a key column of the statistics table: choose another title.\r\n"},
    };
    const std::vector<std::string> before = Definitions(m_lKeeping);
    const std::vector<std::string> columns = Columns(m_strTable);
    CStatisticEditor editor(m_lKeeping);
    for (const auto& c : cases) {
        CString table = m_strTable, column, error;
        long id = -1;
        EXPECT_EQ(editor.Add(c.title, c.formula, table, id, column, error), CStatisticEditor::Refused) << c.formula;
        EXPECT_EQ(error, c.error) << c.title << " " << c.formula;
        EXPECT_EQ(id, -1);
        EXPECT_EQ(table, m_strTable);
    }
    EXPECT_EQ(Definitions(m_lKeeping), before);
    EXPECT_EQ(Columns(m_strTable), columns);
}

// Every sign the refusal names is taken.
TEST_P(StatisticsMaintenanceTest, ATitleWithTheSignsTheRefusalNamesIsTaken) {
    if (!Ready()) return;
    CStatisticEditor editor(m_lKeeping);
    CString table = m_strTable, column, error;
    long id = -1;
    const CString title = "Shots ' ~ ` \" ! / \\ < > ? : * & ^ % $ # @ + | ; . ( ) _9";
    ASSERT_EQ(editor.Add(title, "", table, id, column, error), CStatisticEditor::Saved) << error;
    EXPECT_EQ(Named(m_lKeeping, title.str().c_str()).GetColumnName(), column);
}

TEST_P(StatisticsMaintenanceTest, TwoTitlesThatGiveOneColumnAreRefused) {
    if (!Ready()) return;
    CStatisticEditor editor(m_lKeeping);
    CString table = m_strTable, column, error;
    long id = -1;
    ASSERT_EQ(editor.Add("Free Throws", "", table, id, column, error), CStatisticEditor::Saved) << error;
    const std::vector<std::string> before = Definitions(m_lKeeping);
    const std::vector<std::string> columns = Columns(m_strTable);
    for (const char* title : {"Free.Throws", "free(throws"}) {
        EXPECT_EQ(editor.Add(title, "", table, id, column, error), CStatisticEditor::Refused) << title;
        EXPECT_NE(error.Find("which \"Free Throws\" has already"), -1) << error;
    }
    EXPECT_EQ(Definitions(m_lKeeping), before);
    EXPECT_EQ(Columns(m_strTable), columns);
}

TEST_P(StatisticsMaintenanceTest, AColumnThatCannotBeAddedTakesTheDefinitionBack) {
    if (!Ready()) return;
    // A column left in the table by hand: the new statistic cannot have it.
    Exec("ALTER TABLE " + Q(m_strTable.str()) + " ADD " + Q("Blocks") + " DECIMAL(8,2)");
    const std::vector<std::string> before = Definitions(m_lKeeping);
    CStatisticEditor editor(m_lKeeping);
    CString table = m_strTable, column, error;
    long id = -1;
    EXPECT_EQ(editor.Add("Blocks", "", table, id, column, error), CStatisticEditor::TableFailed);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(id, -1);
    EXPECT_EQ(Definitions(m_lKeeping), before);

    // A sport whose table cannot be made keeps no definition and no table.
    CString bad = "statistics_0";
    EXPECT_EQ(CStatisticEditor(m_lPlain).Add("Goals", "", bad, id, column, error), CStatisticEditor::TableFailed);
    EXPECT_TRUE(Definitions(m_lPlain).empty());
    EXPECT_EQ(bad, "statistics_0");
}

// The sport goes once the definition is committed and before its table is
// made (another user's delete, played by a trigger that deletes the sport
// as the definition is stored): no table is made for the sport that is
// gone, the definition goes too, and the add says why.
TEST_P(StatisticsMaintenanceTest, NoTableIsMadeForASportDeletedMeanwhile) {
    if (!Ready()) return;
    const long sport = vktest::InsertRow(Db(), Engine().kind, "qb_sports",
                                         {{"term_id", "-1"}, {"sport_name", "'Curling'"}});
    const std::string trigger = Q("vk_sport_goes");
    Exec(IsSQLite() ? "CREATE TRIGGER " + trigger + " AFTER INSERT ON [qb_statistics] BEGIN DELETE FROM [qb_sports] "
                          "WHERE [id] = NEW.[qb_sport_id]; END"
                    : "CREATE TRIGGER " + trigger + " AFTER INSERT ON `qb_statistics` FOR EACH ROW DELETE FROM "
                          "`qb_sports` WHERE `id` = NEW.`qb_sport_id`");
    CString table, column, error;
    long id = -1;
    EXPECT_NE(CStatisticEditor(sport).Add("Stones", "", table, id, column, error), CStatisticEditor::Saved);
    Exec("DROP TRIGGER " + trigger);
    EXPECT_EQ(error, "The sport was deleted by another user.");
    EXPECT_FALSE(CSportStatistics(StatisticsTableName(sport), &Db()).TableExists());
    EXPECT_TRUE(Definitions(sport).empty());
    std::vector<VkOrphan> orphans;
    EXPECT_TRUE(VkFindOrphans(Db(), Engine().databaseType, orphans, error)) << error;
    for (const VkOrphan& o : orphans) ADD_FAILURE() << VkOrphanText(o);
}

TEST_P(StatisticsMaintenanceTest, EditingChangesTitleAndFormulaAndKeepsTheColumn) {
    if (!Ready()) return;
    const std::vector<std::string> columns = Columns(m_strTable);
    const CQBStatistic points = Named(m_lKeeping, "Points");
    CStatisticEditor editor(m_lKeeping);
    CString error;
    CQBStatistic loaded = points;
    ASSERT_EQ(editor.Update(loaded, "Points Scored", "", error), CStatisticEditor::Saved) << error;
    const CQBStatistic renamed = Named(m_lKeeping, "Points Scored");
    EXPECT_EQ(renamed.GetColumnName(), points.GetColumnName());
    // The leaders settings are not the editor's to change.
    EXPECT_EQ(renamed.GetPrint(), points.GetPrint());
    EXPECT_EQ(renamed.GetSort(), points.GetSort());
    EXPECT_EQ(renamed.GetOther(), points.GetOther());

    // Read again: the rename rewrote its formula.
    loaded = Named(m_lKeeping, "Scoring");
    ASSERT_EQ(editor.Update(loaded, "Scoring", "[Points Scored]+[Steals]*2", error), CStatisticEditor::Saved) << error;
    EXPECT_EQ(Named(m_lKeeping, "Scoring").GetFormula(), "[Points Scored]+[Steals]*2");

    // Refused: a formula leading back to itself, a bad one, a taken name.
    CQBStatistic nothing;
    nothing.SetID(-5);
    const struct {
        CQBStatistic loaded;
        const char* title;
        const char* formula;
    } refused[] = {
        {renamed, "Points Scored", "[Scoring]-1"},
        {Named(m_lKeeping, "Scoring"), "Scoring", "[Scoring]"},
        {Named(m_lKeeping, "Scoring"), "Scoring", "[Steals]/"},
        {Named(m_lKeeping, "Scoring"), "Steals", "[Steals]"},
        {nothing, "Nothing", ""},
    };
    const std::vector<std::string> before = Definitions(m_lKeeping);
    for (const auto& r : refused) {
        CQBStatistic row = r.loaded;
        EXPECT_EQ(editor.Update(row, r.title, r.formula, error), CStatisticEditor::Refused) << r.formula;
        EXPECT_FALSE(error.IsEmpty());
    }
    EXPECT_EQ(Definitions(m_lKeeping), before);
    EXPECT_EQ(Columns(m_strTable), columns);
}

// A statistic that formulas name: a rename writes the new title into them
// (whatever the letter case they name it in), a delete is refused naming
// them; once no formula names it, it goes.
TEST_P(StatisticsMaintenanceTest, AStatisticThatFormulasNameIsRenamedInThemAndNeverLeftOut) {
    if (!Ready()) return;
    Exec("UPDATE " + Q("qb_statistics") + " SET " + Q("formula") + " = '[points]*2+[Assists]' WHERE " +
         Q("stat_name") + " = 'Double Points'");
    CStatisticsMaintenance maintenance(m_lKeeping);
    CString error;
    const std::vector<std::string> before = Definitions(m_lKeeping);
    const std::vector<std::string> columns = Columns(m_strTable);
    EXPECT_EQ(maintenance.Delete(Named(m_lKeeping, "Points"), m_strTable, error), CStatisticsMaintenance::NotDone);
    EXPECT_EQ(error, "'Points' can't be deleted: the formulas of \"Scoring\", \"Double Points\" name it. Change "
                     "those formulas first.");
    EXPECT_EQ(Definitions(m_lKeeping), before);
    EXPECT_EQ(Columns(m_strTable), columns);

    CStatisticEditor editor(m_lKeeping);
    CQBStatistic points = Named(m_lKeeping, "Points");
    ASSERT_EQ(editor.Update(points, "Goals", "", error), CStatisticEditor::Saved) << error;
    EXPECT_EQ(Named(m_lKeeping, "Scoring").GetFormula(), "[Goals]+[Assists]");
    EXPECT_EQ(Named(m_lKeeping, "Double Points").GetFormula(), "[Goals]*2+[Assists]");
    const std::vector<CQBStatistic> statistics = Statistics(m_lKeeping);
    for (const CQBStatistic& s : statistics)
        EXPECT_EQ(CStatisticEditor::FormulaErrors(statistics, s), "") << s.GetStatName().str();
    // A change of letter case alone keeps the formulas computing too.
    ASSERT_EQ(editor.Update(points, "GOALS", "", error), CStatisticEditor::Saved) << error;
    EXPECT_EQ(Named(m_lKeeping, "Scoring").GetFormula(), "[GOALS]+[Assists]");

    EXPECT_EQ(maintenance.Delete(Named(m_lKeeping, "Assists"), m_strTable, error), CStatisticsMaintenance::NotDone);
    EXPECT_EQ(error, "'Assists' can't be deleted: the formulas of \"Scoring\", \"Double Points\" name it. Change "
                     "those formulas first.");
    ASSERT_EQ(maintenance.Delete(Named(m_lKeeping, "Scoring"), m_strTable, error), CStatisticsMaintenance::Done)
        << error;
    EXPECT_EQ(maintenance.Delete(Named(m_lKeeping, "GOALS"), m_strTable, error), CStatisticsMaintenance::NotDone);
    EXPECT_EQ(error, "'GOALS' can't be deleted: the formula of \"Double Points\" names it. Change that formula "
                     "first.");
    ASSERT_EQ(maintenance.Delete(Named(m_lKeeping, "Double Points"), m_strTable, error), CStatisticsMaintenance::Done)
        << error;
    ASSERT_EQ(maintenance.Delete(Named(m_lKeeping, "GOALS"), m_strTable, error), CStatisticsMaintenance::Done) << error;
}

TEST_P(StatisticsMaintenanceTest, DeletingDropsTheColumnAndTheLastOneTheTable) {
    if (!Ready()) return;
    CStatisticsMaintenance maintenance(m_lKeeping);
    CString error;
    const CQBStatistic steals = Named(m_lKeeping, "Steals");

    // A delete the database refuses keeps the definition and its column.
    RefuseInDatabase("qb_statistics", "DELETE");
    const std::vector<std::string> before = Definitions(m_lKeeping);
    const std::vector<std::string> columns = Columns(m_strTable);
    EXPECT_EQ(maintenance.Delete(steals, m_strTable, error), CStatisticsMaintenance::NotDone);
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Definitions(m_lKeeping), before);
    EXPECT_EQ(Columns(m_strTable), columns);
    DropRefusals();
    // Renamed by another user since it was read: nothing goes, and the
    // stored title comes back; deleted by another user: told so.
    const std::string where = " WHERE " + Q("id") + " = " + std::to_string(steals.GetID());
    Exec("UPDATE " + Q("qb_statistics") + " SET " + Q("stat_name") + " = 'Takeaways'" + where);
    CString stored;
    EXPECT_EQ(maintenance.Delete(steals, m_strTable, error, &stored), CStatisticsMaintenance::Renamed);
    EXPECT_EQ(stored, "Takeaways");
    Exec("UPDATE " + Q("qb_statistics") + " SET " + Q("stat_name") + " = 'Steals'" + where);
    EXPECT_EQ(Definitions(m_lKeeping), before);
    EXPECT_EQ(Columns(m_strTable), columns);
    CQBStatistic gone = steals;
    gone.SetID(steals.GetID() + 100000);
    EXPECT_EQ(maintenance.Delete(gone, m_strTable, error), CStatisticsMaintenance::Gone);
    EXPECT_EQ(error, "The statistic was deleted by another user.");
    EXPECT_EQ(Columns(m_strTable), columns);

    ASSERT_EQ(maintenance.Delete(steals, m_strTable, error), CStatisticsMaintenance::Done) << error;
    EXPECT_EQ(Columns(m_strTable), KeysAnd({"points", "assists"}));
    // Two statistics stored with one column: the column stays with the other.
    Exec("UPDATE " + Q("qb_statistics") + " SET " + Q("column_name") + " = 'Points' WHERE " + Q("stat_name") +
         " = 'Double Points'");
    ASSERT_EQ(maintenance.Delete(Named(m_lKeeping, "Double Points"), m_strTable, error), CStatisticsMaintenance::Done)
        << error;
    EXPECT_EQ(Columns(m_strTable), KeysAnd({"points", "assists"}));
    // A formula's statistic without a column leaves the table alone.
    ASSERT_EQ(maintenance.Delete(Named(m_lKeeping, "Scoring"), m_strTable, error), CStatisticsMaintenance::Done)
        << error;
    EXPECT_EQ(Columns(m_strTable), KeysAnd({"points", "assists"}));

    for (const CQBStatistic& s : Statistics(m_lKeeping))
        ASSERT_EQ(maintenance.Delete(s, m_strTable, error), CStatisticsMaintenance::Done) << error;
    EXPECT_TRUE(Definitions(m_lKeeping).empty());
    EXPECT_TRUE(Columns(m_strTable).empty());
    EXPECT_FALSE(CSportStatistics(m_strTable, &Db()).TableExists());
}

TEST_P(StatisticsMaintenanceTest, RestoringTheDefaultsReplacesDefinitionsAndTableOrNothing) {
    if (!Ready()) return;
    const std::string ini = WriteIni(
        "[Default Stats]\nFlag Football=Flag Football, Touchdowns, Interceptions ,Flag Pulls,3 Bad,Flag.Pulls\n");
    CStringArray titles;
    ASSERT_TRUE(CStatisticDefaults::Read(ini.c_str(), "flag football", titles));
    CStatisticsMaintenance maintenance(m_lKeeping);
    CString table = m_strTable, error;

    // The second add fails inside the database: nothing changes.
    RefuseInDatabase("qb_statistics", "INSERT", "NEW.stat_name = 'Interceptions'");
    const std::vector<std::string> before = Definitions(m_lKeeping);
    const std::vector<std::string> columns = Columns(m_strTable);
    const long numbers = Count(m_strTable);
    ASSERT_GT(numbers, 0);
    EXPECT_EQ(maintenance.RestoreDefaults(titles, table, error), CStatisticsMaintenance::NotDone);
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Definitions(m_lKeeping), before);
    EXPECT_EQ(Columns(m_strTable), columns);
    EXPECT_EQ(Count(m_strTable), numbers);
    DropRefusals();

    EXPECT_EQ(maintenance.RestoreDefaults(titles, table, error), CStatisticsMaintenance::Done);
    // The titles the statistics cannot take are named.
    EXPECT_NE(error.Find("\"3 Bad\" skipped"), -1) << error;
    EXPECT_NE(error.Find("\"Flag.Pulls\" skipped"), -1) << error;
    EXPECT_EQ(table, m_strTable);
    EXPECT_EQ(Definitions(m_lKeeping),
              (std::vector<std::string>{"Touchdowns=>Touchdowns", "Interceptions=>Interceptions",
                                        "Flag Pulls=>Flag_Pulls"}));
    EXPECT_EQ(Columns(m_strTable), KeysAnd({"touchdowns", "interceptions", "flag_pulls"}));
    EXPECT_EQ(Count(m_strTable), 0);

    // A sport without a table gets one under its own name.
    CString none;
    EXPECT_EQ(CStatisticsMaintenance(m_lPlain).RestoreDefaults(titles, none, error), CStatisticsMaintenance::Done);
    EXPECT_EQ(none, StatisticsTableName(m_lPlain));
    EXPECT_EQ(Columns(none), KeysAnd({"touchdowns", "interceptions", "flag_pulls"}));
}

// The table step fails once the definitions are replaced (a view holds the
// table's name: SQLite cannot make the table, MariaDB cannot drop the view
// as one): the definitions replaced are put back. A definition another user
// changed between the replace and the put-back stays, and the failure says
// that the statistics could not be put back.
TEST_P(StatisticsMaintenanceTest, AFailedTableStepPutsTheDefinitionsBackUnlessAnotherUserChangedThem) {
    if (!Ready()) return;
    const std::vector<std::string> before = Definitions(m_lKeeping);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(CQBStatistics(&Db()).DropStatisticsTable(m_strTable));
    Exec("CREATE VIEW " + Q(m_strTable.str()) + " AS SELECT 1 AS " + Q("x"));
    struct DropView {
        std::function<void()> drop;
        ~DropView() { drop(); }
    } dropView{[&] { Exec("DROP VIEW IF EXISTS " + Q(m_strTable.str())); }};
    CStringArray titles;
    titles.Add("Touchdowns");
    titles.Add("Interceptions");
    CDatabase other;
    other.Open(Engine().dsn.c_str());
    ASSERT_TRUE(other.IsOpen());
    const struct {
        const char* name;
        bool otherWrites;
        std::vector<std::string> stored;
    } cases[] = {
        {"put back", false, before},
        {"another user's rename stays", true, {"Mine=>Touchdowns", "Interceptions=>Interceptions"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first connection replaces the definitions, the second puts
        // them back: the other user writes before it.
        int connections = 0;
        VkSetTransactionConnectionHookForTesting([&](CDatabase&) {
            if (++connections == 2 && c.otherWrites)
                other.ExecuteSQL(("UPDATE " + Q("qb_statistics") + " SET " + Q("stat_name") + " = 'Mine' WHERE " +
                                  Q("qb_sport_id") + " = " + std::to_string(m_lKeeping) + " AND " + Q("stat_name") +
                                  " = 'Touchdowns'")
                                     .c_str());
        });
        CString table = m_strTable, error;
        const CStatisticsMaintenance::Result result =
            CStatisticsMaintenance(m_lKeeping).RestoreDefaults(titles, table, error);
        VkSetTransactionConnectionHookForTesting(nullptr);
        EXPECT_EQ(connections, 2);
        EXPECT_EQ(result, c.otherWrites || IsSQLite() ? CStatisticsMaintenance::TableFailed
                                                      : CStatisticsMaintenance::NotDone)
            << error;
        const CString notPutBack = "\r\nThe statistics could not be put back: ";
        EXPECT_EQ(error.Find(notPutBack) != -1, c.otherWrites) << error;
        if (c.otherWrites) {
            EXPECT_NE(error.Find(notPutBack + CQBStatistics::kChangedByAnotherUserText), -1) << error;
        }
        EXPECT_EQ(Definitions(m_lKeeping), c.stored);
    }
}

VK_INSTANTIATE_DB_TEST(StatisticsMaintenanceTest);

TEST(StatisticDefaultsTest, TheDefaultsAreReadPerModel) {
    char folder[] = "/tmp/vk-stats.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string ini = std::string(folder) + "/vkqbserv.ini";
    std::ofstream(ini) << "[Sport Models]\nA=1\n[Default Stats]\n"
                          "Soccer=Soccer,Goals,Assists, Saves\n"
                          "Single=Points\n"
                          "Trailing=Trailing,Goals,\n"
                          "Empty=\n";
    const struct {
        const char* model;
        bool found;
        std::vector<std::string> titles;
    } cases[] = {
        {"Soccer", true, {"Goals", "Assists", "Saves"}},
        {"SOCCER", true, {"Goals", "Assists", "Saves"}},
        {"Single", true, {"Points"}},
        {"Trailing", true, {"Goals"}},
        {"Empty", true, {}},
        {"Hockey", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        CStringArray titles;
        EXPECT_EQ(CStatisticDefaults::Read(ini.c_str(), c.model, titles), c.found) << c.model;
        std::vector<std::string> got;
        for (const CString& t : titles) got.push_back(t.str());
        EXPECT_EQ(got, c.titles) << c.model;
    }
    CStringArray titles;
    EXPECT_FALSE(CStatisticDefaults::Read((ini + ".missing").c_str(), "Soccer", titles));
    std::filesystem::remove_all(folder);
}

}  // namespace
