// The values of statistics over a player's sums (the cell rule of the
// statistics and roster pages) and the statistic rows of the leaders lists
// in the calculations work table.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/Calculations.h"
#include "tests/web/StatisticsFixture.h"
#include "web/StatisticSums.h"
#include "web/WebRun.h"

namespace {

CQBStatistic Definition(const char* name, const char* formula, const char* column) {
    CQBStatistic s;
    s.SetStatName(name);
    s.SetFormula(formula);
    s.SetColumnName(column);
    return s;
}

CStatisticTotals Totals(long games, double goals, double shots) {
    CStatisticTotals t;
    t.games = games;
    t.sums = {goals, shots};
    return t;
}

TEST(StatisticsCellRule, TableOfCases) {
    const std::vector<CQBStatistic> statistics = {
        Definition("Goals", "", "goals"),
        Definition("Shots", "", "Shots"),  // column names match in any case
        Definition("Ghost", "", "ghost"),  // no such column in the table
        Definition("Ratio", "[Goals]/[Shots]", "ratio"),
        Definition("Twice Ratio", "[Ratio]*2", ""),  // a formula over a formula
        Definition("Missing", "[Goals]/[Nope]", ""),
        Definition("Unclosed", "[Goals", ""),
        Definition("Loop A", "[Loop B]+1", ""),
        Definition("Loop B", "[Loop A]+1", ""),
        Definition("Folded", "[goals]+[SHOTS]", ""),
        Definition("Deficit", "10-[Goals]", ""),
        Definition("Net", "[Goals]-[Shots]", ""),
        Definition("Via Ghost", "[Ghost]+1", ""),
        Definition("Literal", "2*3", ""),  // no brackets: read as a column name
        Definition("Blowup", "exp([Goals])", ""),
        Definition("Empty Name", "[]+1", ""),
    };
    const std::vector<CString> columns = {"goals", "shots"};
    CStatisticFormulas formulas(statistics, columns);

    struct Case {
        const char* statistic;
        CStatisticTotals totals;
        const char* cell;
    };
    const CStatisticTotals none;  // no rows: every sum is 0
    const std::vector<Case> cases = {
        {"Goals", Totals(2, 3, 0), "3"},
        {"Goals", none, "0"},
        {"Shots", Totals(2, 3, 4.6), "5"},
        {"Ghost", Totals(2, 3, 4), "0"},
        {"Ratio", Totals(2, 3, 0), "0.000"},    // a division by zero gives 0
        {"Ratio", Totals(2, 3, 0.5), "6.000"},  // a divisor below 1 is no zero
        {"Ratio", Totals(2, 3, 2), "1.500"},
        {"Ratio", none, "0.000"},
        {"Twice Ratio", Totals(2, 3, 2), "3.000"},
        {"Missing", Totals(2, 3, 2), "0.000"},
        {"Unclosed", Totals(2, 3, 2), "0.000"},
        {"Loop A", Totals(2, 3, 2), "0.000"},
        {"Folded", Totals(2, 3, 2), "5.000"},
        {"Deficit", Totals(2, 12, 2), "-2.000"},
        {"Net", Totals(2, -3, 2), "-5.000"},  // a negative sum stays one operand
        {"Via Ghost", Totals(2, 3, 2), "0.000"},
        {"Literal", Totals(2, 3, 2), "0"},
        {"Blowup", Totals(2, 1e6, 2), "0.000"},  // not finite: 0
        {"Empty Name", Totals(2, 3, 2), "0.000"},
    };
    for (const Case& c : cases) {
        const int index = formulas.Find(c.statistic);
        ASSERT_GE(index, 0) << c.statistic;
        EXPECT_EQ(StatisticCellText(formulas, index, c.totals, "#112233"),
                  CString::Sprintf("<font color=\"#112233\">%s</font>", c.cell))
            << c.statistic;
    }
}

// The formulas shared by the pages of a sport are those of the statistics
// asked for: any change to what they are built from gives new ones.
TEST(StatisticsCellRule, SharedFormulasFollowTheirStatisticsAndColumns) {
    const std::vector<CString> columns = {"goals", "shots"};
    const std::vector<CQBStatistic> base = {Definition("Goals", "", "goals"), Definition("Shots", "", "shots"),
                                            Definition("Ratio", "[Goals]/[Shots]", "")};
    const CStatisticTotals totals = Totals(1, 3, 2);
    CStatisticFormulasCache formulas;
    auto cell = [&](const std::vector<CQBStatistic>& statistics, const std::vector<CString>& cols, int index) {
        return StatisticCellText(SportStatisticFormulas(formulas, statistics, cols), index, totals, "");
    };
    EXPECT_EQ(cell(base, columns, 2), "<font color=\"\">1.500</font>");
    struct Case {
        const char* change;
        std::vector<CQBStatistic> statistics;
        std::vector<CString> columns;
        int index;
        const char* cell;
    };
    const Case cases[] = {
        {"formula", {base[0], base[1], Definition("Ratio", "[Shots]/[Goals]", "")}, columns, 2, "0.667"},
        {"statistic name", {Definition("Goal", "", "goals"), base[1], base[2]}, columns, 2, "0.000"},
        {"column name", {Definition("Goals", "", "shots"), base[1], base[2]}, columns, 0, "2"},
        {"table columns", base, {"shots", "goals"}, 0, "2"},
        {"fewer statistics", {base[0], base[1]}, columns, 1, "2"},
        {"back as it was", base, columns, 2, "1.500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell(c.statistics, c.columns, c.index), CString("<font color=\"\">") + c.cell + "</font>")
            << c.change;
    EXPECT_EQ(&SportStatisticFormulas(formulas, base, columns), &SportStatisticFormulas(formulas, base, columns));
}

class StatisticsSumsTest : public vktest::StatisticsFixture {
protected:
    // (participant, team, games, value, formula mark) of the rows of the
    // test's run, or of the run given.
    using Row = std::tuple<long, long, long, double, std::string>;
    std::vector<Row> WorkRows() { return WorkRowsOf(run); }
    std::vector<Row> WorkRowsOf(CWebRun& ofRun) {
        CCalculations calculations(&Db());
        calculations.SetRunKey(ofRun.StatisticsRunKey(Db()));
        EXPECT_GE(calculations.Select("", "", "|s|integer_1|e|, |s|integer_2|e|, |s|integer_3|e|, |s|double_1|e|"), 0);
        std::vector<Row> rows;
        for (int i = 0; i < calculations.GetSize(); ++i) {
            const CCalculation* c = calculations.GetAt(i);
            rows.emplace_back(c->GetInteger1(), c->GetInteger2(), c->GetInteger3(), c->GetDouble1(),
                              std::string(c->GetString1()));
        }
        return rows;
    }
    // True when rows were stored (Written), false when none were (Empty):
    // in the test's run, or in the run given.
    bool Fill(const std::string& statistic, bool perGame) { return FillIn(run, statistic, perGame); }
    bool FillIn(CWebRun& inRun, const std::string& statistic, bool perGame) {
        const WebResult r = FillStatisticCalculationsOn(inRun, Db(), Kind(), Sport(), Statistic(statistic), perGame);
        EXPECT_NE(r, WebResult::Failed) << statistic;
        return r == WebResult::Written;
    }
};

TEST_P(StatisticsSumsTest, SumsPerParticipantTeamAndKindOfGame) {
    MakeSport();
    AddStatistic("Ratio", "[Goals]/[Shots]", "");
    AddStatistic("Half Ratio", "[Ratio]/2", "");
    const long ann = Person("Ann", "Adams"), bob = Person("Bob", "Brown");
    const long t1 = lg.divisionTeams[0], t2 = lg.divisionTeams[1];
    const long g1 = LeagueGame(), g2 = LeagueGame(), b1 = BracketGame();
    // A game of no bracket whose home team hangs on the league (no
    // division) is neither kind.
    const long loose = vktest::InsertRow(Db(), Engine().kind, "qb_games",
                                         {{"qb_bracket_id", "-1"}, {"home_team_id", std::to_string(lg.leagueTeam)}});
    AddStats(t1, ann, g1, 2, 4);
    AddStats(t1, ann, g2, 1, 2);
    AddStats(t1, ann, b1, 3, 6);  // equal to the league sums: still a row of its own
    AddStats(t2, ann, g1, 5, 0);  // another team: another row
    AddStats(t1, bob, g1, 0, 0);
    AddStats(t1, bob, loose, 9, 9);

    ASSERT_TRUE(Fill("Goals", false));
    const std::vector<Row> totals = {
        {ann, t1, 1, 3, ""}, {ann, t1, 2, 3, ""}, {ann, t2, 1, 5, ""}, {bob, t1, 1, 0, ""}};
    auto sorted = [](std::vector<Row> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    EXPECT_EQ(sorted(WorkRows()), sorted(totals));

    // Per game, each kind's sum over its games; and the table holds only
    // the last statistic's rows.
    ASSERT_TRUE(Fill("Goals", true));
    EXPECT_EQ(sorted(WorkRows()), sorted({{ann, t1, 1, 3, ""}, {ann, t1, 2, 1.5, ""}, {ann, t2, 1, 5, ""}, {bob, t1, 1, 0, ""}}));

    // A formula: the same value with and without the per-game flag; a
    // division by 0 gives 0; a formula over a formula.
    for (bool perGame : {false, true}) {
        ASSERT_TRUE(Fill("Ratio", perGame));
        EXPECT_EQ(sorted(WorkRows()), sorted({{ann, t1, 1, 0.5, "Y"}, {ann, t1, 2, 0.5, "Y"}, {ann, t2, 1, 0, "Y"},
                                               {bob, t1, 1, 0, "Y"}}));
    }
    ASSERT_TRUE(Fill("Half Ratio", false));
    EXPECT_EQ(std::get<3>(sorted(WorkRows())[0]), 0.25);
}

TEST_P(StatisticsSumsTest, StatisticsThatCannotBeComputedStoreNothing) {
    MakeSport();
    AddStatistic("Missing", "[Goals]/[Nope]", "");
    AddStatistic("Constant", "[]", "");
    AddStatistic("Ghost", "", "ghost");
    const long ann = Person("Ann", "Adams");
    AddStats(lg.divisionTeams[0], ann, LeagueGame(), 2, 4);

    for (const char* statistic : {"Missing", "Constant", "Ghost"}) {
        ASSERT_TRUE(Fill("Goals", false));
        EXPECT_FALSE(Fill(statistic, false)) << statistic;
        EXPECT_TRUE(WorkRows().empty()) << statistic;
    }

    // A sport without a statistics table leaves the work table alone.
    ASSERT_TRUE(Fill("Goals", false));
    CQBSport noTable = Sport();
    noTable.SetStatisticsTable("");
    EXPECT_EQ(FillStatisticCalculationsOn(run, Db(), Kind(), noTable, Statistic("Goals"), false), WebResult::Empty);
    EXPECT_EQ(WorkRows().size(), 1u);
}

TEST_P(StatisticsSumsTest, NoRowsGiveNoResultAndTheTableIsReadOncePerSport) {
    MakeSport();
    EXPECT_FALSE(Fill("Goals", false));
    EXPECT_TRUE(WorkRows().empty());

    // The sums are read once for the run: rows written later are seen by
    // the next run.
    const long ann = Person("Ann", "Adams");
    AddStats(lg.divisionTeams[0], ann, LeagueGame(), 2, 4);
    EXPECT_FALSE(Fill("Goals", false));
    CWebRun next;
    EXPECT_TRUE(FillIn(next, "Goals", false));
    EXPECT_EQ(WorkRowsOf(next).size(), 1u);
}

// What a run read stays with that run: a run made later on the same
// connection reads the sums and the names as the database holds them then,
// and the first run keeps its own.
TEST_P(StatisticsSumsTest, EachRunReadsTheSumsAndNamesForItself) {
    MakeSport();
    const long team = lg.divisionTeams[0];
    EXPECT_FALSE(Fill("Goals", false));
    const CWebNameLookups* names = run.GetWebNameLookups(Db());
    ASSERT_NE(names, nullptr);
    const CString name = names->TeamName(team);

    AddStats(team, Person("Ann", "Adams"), LeagueGame(), 2, 4);
    Exec("UPDATE " + Q("qb_teams") + " SET " + Q("team_name") + " = 'Renamed' WHERE " + Q("id") + " = " +
         std::to_string(team));
    {
        CWebRun next;
        EXPECT_TRUE(FillIn(next, "Goals", false));
        EXPECT_EQ(WorkRowsOf(next).size(), 1u);
        const CWebNameLookups* nextNames = next.GetWebNameLookups(Db());
        ASSERT_NE(nextNames, nullptr);
        EXPECT_EQ(nextNames->TeamName(team), CString("Renamed"));
    }
    EXPECT_FALSE(Fill("Goals", false));
    EXPECT_EQ(run.GetWebNameLookups(Db()), names);
    EXPECT_EQ(names->TeamName(team), name);
}

}  // namespace

VK_INSTANTIATE_DB_TEST(StatisticsSumsTest);
