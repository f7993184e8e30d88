// The captain list on the tiny campus, written into the recording stand-in:
// the teams of a chosen division each with its captain (a team without
// one still listed), the sort order of "Sort By:", the selection line, the
// cascading lists (a sub-league name once) and a term without teams.
#include "tests/server/core/reports/ServerReportFixture.h"

#include "server/core/reports/CaptainListReport.h"
#include "data/Participants.h"
#include "data/QBRosters.h"
#include "data/QBTeams.h"
#include "data/Terms.h"

namespace {

// Prepares one division whose first team has a known captain and whose second has none, then
// prints the captain list and reads the cells back from the recorded workbook. SetUp chooses
// league, division and teams by query, and the tests rely on the order it leaves in m_teams. Some
// tests change names or add rows before they print, while the sorting and sub-league tests call
// the report's loading methods directly and need no workbook.
class CaptainListReportTest : public vktest::ServerReportTest {
protected:
    long m_lLeague = -1, m_lDivision = -1;
    // The division's teams by name: index 0 has the captain and index 1 has none.
    std::vector<long> m_teams;

    void SetUp() override {
        // The base must be set up first, since the queries below use its connection and
        // m_lSportID. If an ASSERT in SetUp fails, googletest skips the test body, so no test runs
        // on half-prepared teams.
        ServerReportTest::SetUp();
        if (!Ready()) return;
        // A parent_id of 0 selects a league that is not itself a sub-league; MIN makes the choice
        // the same on each run.
        m_lLeague = Long(CString::Sprintf(
            "SELECT MIN(|s|id|e|) FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld AND |s|parent_id|e| = 0", m_lSportID));
        m_lDivision = Long(CString::Sprintf(
            "SELECT MIN(|s|id|e|) FROM |s|qb_divisions|e| WHERE |s|qb_league_id|e| = %ld", m_lLeague));
        ASSERT_GT(m_lDivision, 0);
        CQBTeams teams(&Db());
        const int n = teams.ListQBTeamsOfDivisionByName(m_lDivision, "");
        ASSERT_GE(n, 2);
        for (int i = 0; i < n; ++i) m_teams.push_back(teams.GetAt(i)->GetID());
        // The first team's captain is known; the second team has none.
        Sql(CString::Sprintf("UPDATE |s|qb_rosters|e| SET |s|captain|e| = 0 WHERE |s|qb_team_id|e| IN (%ld, %ld)",
                             m_teams[0], m_teams[1]));
        const long person = Long(CString::Sprintf(
            "SELECT MIN(|s|participant_id|e|) FROM |s|qb_rosters|e| WHERE |s|qb_team_id|e| = %ld", m_teams[0]));
        ASSERT_GT(person, 0);
        // The comma inside the last name is deliberate: it shows that the name reaches its cell
        // whole and is not split at ", ".
        Sql(CString::Sprintf("UPDATE |s|participants|e| SET |s|first_name|e| = 'Ann', |s|last_name|e| = 'Baker, Jr', "
                             "|s|email|e| = 'ann@example.org' WHERE |s|id|e| = %ld", person));
        CQBRosters rosters(&Db());
        // Set after both teams' captain flags were cleared, so this person is the first team's
        // only captain.
        ASSERT_TRUE(rosters.SetCaptainByParticipantIDAndQBTeamID(person, m_teams[0], true));
    }
    // The names are fixed texts and need not match the stored ones. The selection line is built
    // from them, so the expected heading does not depend on the campus data.
    CCaptainListSelection Division() const {
        CCaptainListSelection s;
        s.termID = m_lTermID;
        s.sportID = m_lSportID;
        s.leagueID = m_lLeague;
        s.divisionID = m_lDivision;
        s.termName = "Fall";
        s.sportName = "Soccer";
        s.leagueName = "Men";
        s.divisionName = "A";
        return s;
    }
};

// Names, phones and addresses print as they were typed, never read as a
// number or a formula; a long name wraps in its column.
TEST_P(CaptainListReportTest, EveryCellIsTextAsTyped) {
    if (!Ready()) return;
    // The doubled quote is SQL for one apostrophe, so the stored name is 'Canes with a leading
    // apostrophe.
    Sql(CString::Sprintf("UPDATE |s|qb_teams|e| SET |s|team_name|e| = '''Canes' WHERE |s|id|e| = %ld", m_teams[0]));
    Sql(CString::Sprintf("UPDATE |s|qb_teams|e| SET |s|team_name|e| = '1e5' WHERE |s|id|e| = %ld", m_teams[1]));
    // Finds the captain by the address SetUp gave her, so the WHERE clause must keep matching that
    // text.
    Sql("UPDATE |s|participants|e| SET |s|email|e| = '=1+1', |s|phone|e| = '007' WHERE |s|email|e| = 'ann@example.org'");
    CCaptainListSelection selection = Division();
    selection.divisionName = "007";
    CReportRun run("Captain List");
    ASSERT_EQ(CCaptainListReport::Print(run, selection), CCaptainListReport::Result::Ran);
    EXPECT_EQ(TextCell(2, "A2"), "Fall :: Soccer :: Men :: 007");
    // Teams by name: "'Canes" sorts before "1e5".
    EXPECT_EQ(TextCell(2, "E5"), "'Canes");
    EXPECT_EQ(TextCell(2, "G5"), "007");
    EXPECT_EQ(TextCell(2, "H5"), "=1+1");
    EXPECT_EQ(TextCell(2, "E6"), "1e5");
    // What these cells hold depends on the campus, so the loop checks only that none of them was
    // written by the value call.
    for (const char* cell : {"A5", "B5", "D5", "F5"}) EXPECT_NE(TextCell(2, cell), "<value call>") << cell;
    const auto wraps = m_book->CallsOf("SetWrapText");
    ASSERT_FALSE(wraps.empty());
    // Row 5 is the first row of teams, so the wrapping starts there and not at the headings.
    EXPECT_EQ(wraps.back().args[0], "A5");
}

TEST_P(CaptainListReportTest, PrintsTheDivisionsTeamsWithTheirCaptainsFromRowFive) {
    if (!Ready()) return;
    CReportRun run("Captain List");
    ASSERT_EQ(CCaptainListReport::Print(run, Division()), CCaptainListReport::Result::Ran);
    ASSERT_NE(m_book, nullptr);
    EXPECT_EQ(run.Failures().GetSize(), 0) << run.Outcome("").str();
    EXPECT_EQ(m_book->books.back().path.find("QBReports.xls") != std::string::npos, true);
    EXPECT_EQ(Cell(2, "A2"), "Fall :: Soccer :: Men :: A");
    CQBTeams teams(&Db());
    ASSERT_EQ(teams.GetQBTeamByID(m_teams[0], "", ""), 1);
    EXPECT_EQ(Cell(2, "E5"), teams.GetAt(0)->GetTeamName().str());
    // The cell is last name, comma, first name: "Baker, Jr" and "Ann" give "Baker, Jr, Ann".
    EXPECT_EQ(Cell(2, "F5"), "Baker, Jr, Ann");
    EXPECT_EQ(Cell(2, "H5"), "ann@example.org");
    EXPECT_EQ(Cell(2, "F6"), "");  // the second team, without a captain
    EXPECT_NE(Cell(2, "E6"), "");
    const int rows = static_cast<int>(m_teams.size());
    // Teams start in row 5, so n teams end in row 4 + n. With two teams, row 6 is filled, row 7 is
    // empty, and the printed block ends at H6.
    EXPECT_EQ(Cell(2, ("E" + std::to_string(4 + rows)).c_str()) != "", true);
    EXPECT_EQ(Cell(2, ("E" + std::to_string(5 + rows)).c_str()), "");
    ASSERT_EQ(m_book->pages.size(), 1u);
    EXPECT_EQ(m_book->pages[0].from, "A1");
    EXPECT_EQ(m_book->pages[0].to, "H" + std::to_string(4 + rows));
    EXPECT_FALSE(m_book->books.back().savedAs.empty());
}

TEST_P(CaptainListReportTest, SortsByTheChosenLevelsThenByTeam) {
    if (!Ready()) return;
    // Only the term is chosen; the other levels keep their defaults, so the rows can span several
    // sports and leagues.
    CCaptainListSelection all;
    all.termID = m_lTermID;
    for (const CString& order : CCaptainListReport::SortOrders()) {
        all.sortBy = order;
        std::vector<CCaptainListRow> rows;
        CString error;
        ASSERT_TRUE(CCaptainListReport::LoadRows(all, rows, error)) << error;
        ASSERT_FALSE(rows.empty());
        // The levels to check are read from the order's own text, so a new entry in SortOrders is
        // tested without a change here if it uses the same words.
        const bool byLeague = order.Find("League") >= 0, byDivision = order.Find("Division") >= 0;
        for (size_t i = 1; i < rows.size(); ++i) {
            const CCaptainListRow &a = rows[i - 1], &b = rows[i];
            int cmp = a.sport.CompareNoCase(b.sport);
            if (cmp == 0 && byLeague) cmp = a.league.CompareNoCase(b.league);
            // Division is compared only when the order does not also name Sub_League. With a
            // sub-league in between, divisions may start over within one league, and the plain
            // comparison would report a false failure.
            if (cmp == 0 && byDivision && order.Find("Sub_League") < 0) cmp = a.division.CompareNoCase(b.division);
            EXPECT_LE(cmp, 0) << order.str() << " row " << i;
            // Team order is checked only when sport alone decides, since otherwise equal rows may
            // still differ in a level not compared here.
            if (cmp == 0 && !byLeague && !byDivision) {
                EXPECT_LE(a.team.CompareNoCase(b.team), 0) << order.str();
            }
        }
    }
}

TEST_P(CaptainListReportTest, ATermWithoutTeamsStartsNothing) {
    if (!Ready()) return;
    CTerms terms(&Db());
    const long id = terms.Add("Empty Term");
    ASSERT_GT(id, 0) << terms.GetLastError();
    CCaptainListSelection s;
    s.termID = id;
    CReportRun run("Captain List");
    EXPECT_EQ(CCaptainListReport::Print(run, s), CCaptainListReport::Result::NoTeams);
    // Either form will do: no workbook object was made, or one was made but nothing was opened in
    // it.
    EXPECT_TRUE(m_book == nullptr || m_book->books.empty());
}

TEST_P(CaptainListReportTest, ASubLeagueNameIsListedOnce) {
    if (!Ready()) return;
    Sql(CString::Sprintf("INSERT INTO |s|qb_leagues|e| (|s|qb_sport_id|e|, |s|league_name|e|, |s|parent_id|e|) "
                         "VALUES (%ld, 'Twin', %ld)", m_lSportID, m_lLeague));
    // Same parent and same name but for the case, so the list must merge the two without regard to
    // case.
    Sql(CString::Sprintf("INSERT INTO |s|qb_leagues|e| (|s|qb_sport_id|e|, |s|league_name|e|, |s|parent_id|e|) "
                         "VALUES (%ld, 'TWIN', %ld)", m_lSportID, m_lLeague));
    std::vector<CIdEntry> entries;
    CString error;
    ASSERT_TRUE(CCaptainListReport::ListSubLeagues(m_lLeague, entries, error)) << error;
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const CIdEntry& e) { return e.text.CompareNoCase("Twin") == 0; }),
              1);
}

// Runs the suite's TEST_P bodies for the database parameters.
VK_INSTANTIATE_DB_TEST(CaptainListReportTest);

}  // namespace
