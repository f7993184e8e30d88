/*
 * Tests the sport rows of qb_sports and the sort order built from them, against a database the
 * fixture supplies for the engine under test. Rows go in through plain SQL, and the tests then
 * read them through CQBSports, so loading and look-ups are checked against values the tested class
 * did not write. The standings tests go one step further: headings and directions stored with a
 * sport become an ORDER BY text, which then sorts real team rows. Rows from one test must not be
 * left for the next, since some checks count the whole table or find a sport by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "tests/common/TableTest.h"
#include "util/VkUFunctions.h"

namespace {

using ColumnValues = std::vector<std::pair<std::string, std::string>>;

// Both helpers read through a CQBSports of their own, so a test can call them without replacing
// the rows its own collection holds.
class SportsTest : public vktest::TableTest {
protected:
    // Inserts a sport with the given column literals (the rest take the
    // table's defaults) and returns its id.
    long AddSport(long termID, const std::string& name, const ColumnValues& extra = {}) {
        std::string names = Q("term_id") + ", " + Q("sport_name");
        // The name is placed between quotes as it stands, so it must not contain an apostrophe.
        // The literals in extra are also used as given: text needs its own quotes, as in
        // "'statistics_1'", and numbers need none.
        std::string values = std::to_string(termID) + ", '" + name + "'";
        ColumnValues all = extra;
        // Both stamps get a fixed old date, so a test can tell an untouched row (year 2001) from
        // one stamped just now.
        for (const char* stamp : {"last_accessed", "last_web_creation"}) {
            bool given = false;
            // A stamp the caller passed is kept and not added again, because naming a column twice
            // would make the INSERT fail.
            for (const auto& c : extra) given = given || c.first == stamp;
            if (!given) all.emplace_back(stamp, "'2001-01-01 00:00:00'");
        }
        for (const auto& [column, literal] : all) {
            names += ", " + Q(column);
            values += ", " + literal;
        }
        Exec("INSERT INTO " + Q("qb_sports") + " (" + names + ") VALUES (" + values + ")");
        CQBSports sports(&Db());
        // The id is found again by name, which works only while the name is unique in the table. A
        // second sport with the same name would give 2 rows and fail here.
        EXPECT_EQ(sports.Select("id", "|s|sport_name|e| = '" + CString(name.c_str()) + "'", ""), 1);
        return sports.GetSize() ? sports.GetAt(0)->GetID() : -1;
    }
    COleDateTime LastAccessed(long id) {
        CQBSports sports(&Db());
        // The row is read from the database at every call, so the result shows what an update
        // stored. Only the one column is requested.
        EXPECT_EQ(sports.GetQBSportByID(id, "last_accessed", ""), 1);
        return sports.GetSize() ? sports.GetAt(0)->GetLastAccessed() : COleDateTime();
    }
};

TEST_P(SportsTest, NewRowHasTheDocumentedDefaults) {
    const COleDateTime before = COleDateTime::GetCurrentTime();
    CQBSport s;
    EXPECT_EQ(s.GetID(), -1);
    EXPECT_EQ(s.GetTermID(), -1);
    EXPECT_EQ(s.GetGamesheetControlID(), -1);
    EXPECT_EQ(s.GetScorecardControlID(), -1);
    EXPECT_FALSE(s.GetStatistics());
    // Pages and links are on until a row says otherwise, while statistics are off. This matters
    // for partly loaded rows, where a column that was not requested shows these defaults.
    for (bool flag : {s.GetCreateSportPages(), s.GetSportLink(), s.GetBracketLink(), s.GetDailyLink(), s.GetGodLink(),
                      s.GetLeagueLink(), s.GetTopTenLink(), s.GetStatTopLink(), s.GetStatAllLink()})
        EXPECT_TRUE(flag);
    // Both stamps are the moment of construction, not an empty date.
    for (const COleDateTime& stamp : {s.GetLastAccessed(), s.GetLastWebCreation()}) {
        EXPECT_EQ(stamp.GetStatus(), COleDateTime::valid);
        // m_dt counts days, so 1.0 / 86400 is one second. The slack covers a stamp that is
        // slightly coarser than the time taken before it.
        EXPECT_GE(stamp.m_dt, before.m_dt - 1.0 / 86400);
    }
}

TEST_P(SportsTest, LoadsEveryColumnAndFindsByTermAndID) {
    const long hoops = AddSport(7, "Basketball",
                                {{"sport_model", "'Basketball  '"}, {"scoring_model", "1"}, {"sportsmanship", "1"},
                                 {"minimum_sportsmanship", "2.5"}, {"no_show_count", "2"}, {"default_hour", "1"},
                                 {"default_minute", "15"}, {"sort_heading_1", "'Winning Percentage'"}, {"sorting_1", "1"},
                                 {"statistics_table", "'statistics_1'"}, {"gamesheet_control_id", "4"},
                                 {"last_web_creation", "'2024-03-05 18:30:00'"}, {"daily_link", "0"}});
    AddSport(7, "Volleyball");
    AddSport(8, "Soccer");

    CQBSports sports;
    ASSERT_EQ(sports.GetQBSportByID(hoops, "", ""), 1) << sports.GetLastError();
    const CQBSport s = *sports.GetAt(0);
    EXPECT_EQ(s.GetID(), hoops);
    EXPECT_EQ(s.GetTermID(), 7);
    EXPECT_EQ(s.GetSportModel(), "Basketball");  // trailing blanks trimmed
    EXPECT_EQ(s.GetScoringModel(), 1);
    EXPECT_TRUE(s.GetSportsmanship());
    EXPECT_DOUBLE_EQ(s.GetMinimumSportsmanship(), 2.5);
    EXPECT_EQ(s.GetNoShowCount(), 2);
    EXPECT_EQ(s.GetDefaultHour(), 1);
    EXPECT_EQ(s.GetDefaultMinute(), 15);
    EXPECT_EQ(s.GetSortHeading1(), "Winning Percentage");
    EXPECT_EQ(s.GetSorting1(), 1);
    EXPECT_EQ(s.GetStatisticsTable(), "statistics_1");
    EXPECT_EQ(s.GetGamesheetControlID(), 4);
    // Not among the inserted columns, so this is the table's default, and it agrees with the
    // default of a new CQBSport.
    EXPECT_EQ(s.GetScorecardControlID(), -1);
    EXPECT_EQ(s.GetLastWebCreation().Format("%Y-%m-%d %H:%M:%S"), "2024-03-05 18:30:00");
    EXPECT_EQ(s.GetLastAccessed().GetYear(), 2001);
    EXPECT_FALSE(s.GetDailyLink());
    EXPECT_TRUE(s.GetStatAllLink());

    // Descending by name is the reverse of the order of insertion, so the rows cannot come out
    // right by accident. Soccer belongs to term 8 and must not be counted.
    ASSERT_EQ(sports.GetQBSportsByTermID(7, "sport_name", "|s|sport_name|e| DESC"), 2);
    EXPECT_EQ(sports.GetAt(0)->GetSportName(), "Volleyball");
    EXPECT_EQ(sports.GetAt(1)->GetSportName(), "Basketball");
    EXPECT_EQ(sports.GetAt(0)->GetID(), -1);  // not requested
    EXPECT_EQ(sports.GetQBSportsByTermID(99, "", ""), 0);
}

TEST_P(SportsTest, SingleValueLookUps) {
    const long kept = AddSport(1, "Softball",
                               {{"statistics", "1"}, {"statistics_table", "'statistics_9'"}, {"jersey_color", "1"},
                                {"gamesheet_control_id", "3"}, {"scorecard_control_id", "5"}});
    const long switchedOff = AddSport(1, "Hockey", {{"statistics", "0"}, {"statistics_table", "'statistics_10'"}});
    // Larger than both ids, so no row has it.
    const long missing = kept + switchedOff + 100;

    CQBSports sports;
    EXPECT_EQ(sports.GetStatisticsTable(kept), "statistics_9");
    EXPECT_EQ(sports.GetStatisticsTable(switchedOff), "");  // the name counts only while statistics are kept
    EXPECT_EQ(sports.GetStatisticsTable(missing), "");
    EXPECT_EQ(sports.GetGamesheetControlID(kept), 3);
    EXPECT_EQ(sports.GetGamesheetControlID(switchedOff), -1);
    EXPECT_EQ(sports.GetGamesheetControlID(missing), -1);
    EXPECT_EQ(sports.GetScorecardControlID(kept), 5);
    EXPECT_EQ(sports.GetScorecardControlID(missing), -1);
    EXPECT_FALSE(sports.GetJerseyColor(switchedOff));
    EXPECT_FALSE(sports.GetJerseyColor(missing));

    // A look-up replaces the loaded rows with one row holding only its column.
    ASSERT_EQ(sports.Select("", "", ""), 2);
    EXPECT_TRUE(sports.GetJerseyColor(kept));
    ASSERT_EQ(sports.GetSize(), 1);
    const CQBSport* s = sports.GetAt(0);
    EXPECT_TRUE(s->GetJerseyColor());
    // These columns have other values in the stored row (the control id is 3, for example). Seeing
    // the defaults shows that they were not loaded, so a row left by a look-up must not be used as
    // a complete sport.
    EXPECT_EQ(s->GetID(), -1);
    EXPECT_EQ(s->GetSportName(), "");
    EXPECT_EQ(s->GetGamesheetControlID(), -1);
    EXPECT_TRUE(s->GetSportLink());
}

TEST_P(SportsTest, StandingsOrderFromTheSortHeadings) {
    // Three headings in order of precedence, with a direction for each.
    struct Case {
        const char* h1; int d1; const char* h2; int d2; const char* h3; int d3;
        const char* expected;  // with the name markers
    };
    // A heading may be the full name, its short label or a name with a prefix: "Wins" and "W" both
    // give wins, and "Offense:Goals For" gives points_scored. Every expected text ends with
    // ranking, team_number, which decide between teams equal on the chosen keys and stand alone
    // when no heading gives a column.
    const Case cases[] = {
        {"Winning Percentage", 1, "W", 1, "Rating Score", 1,
         "|s|winning_percentage|e| DESC, |s|wins|e| DESC, |s|rating_average|e| DESC, ranking, team_number"},
        // A blank key in between does not stop the later keys.
        {"Wins", 0, "", 1, "Pts", 1, "|s|wins|e|, |s|points|e| DESC, ranking, team_number"},
        {"Blank", 1, "Offense:Goals For", 1, "", 0, "|s|points_scored|e| DESC, ranking, team_number"},
        // Only a direction of exactly 1 sorts descending.
        {"Losses", 2, "T", -1, "Sportsmanship", 1, "|s|losses|e|, |s|ties|e|, |s|sportsmanship_average|e| DESC, ranking, team_number"},
        {"", 0, "Blank", 1, "", 1, "ranking, team_number"},
        // "Blank" is compared exactly; other spellings are no team column either.
        {"blank", 1, "BLANK", 0, "", 0, "ranking, team_number"},
        // Headings that name no team column are left out: the standings stay
        // readable, and text from the database never becomes a column name.
        {"Goal Difference", 1, "W", 1, "wins] DESC; DELETE FROM [qb_teams", 0, "|s|wins|e| DESC, ranking, team_number"},
    };
    CQBSports sports;
    for (const Case& c : cases) {
        // The index of the case keeps the names unique even if two cases share their first two
        // headings; AddSport needs that to find the id.
        const std::string name = std::string("Sport ") + c.h1 + "/" + c.h2 + "/" + std::to_string(&c - cases);
        // Makes a quoted literal for the engine in use, so that any heading text is stored as
        // data.
        const auto lit = [&](const char* text) { return "'" + std::string(CVkUFunctions::MakeSQLSafe(text, Kind())) + "'"; };
        const long id = AddSport(1, name,
                                 {{"sort_heading_1", lit(c.h1)}, {"sorting_1", std::to_string(c.d1)},
                                  {"sort_heading_2", lit(c.h2)}, {"sorting_2", std::to_string(c.d2)},
                                  {"sort_heading_3", lit(c.h3)}, {"sorting_3", std::to_string(c.d3)}});
        EXPECT_EQ(sports.GetStandingsOrderBy(id), c.expected) << name;
    }
    // An id without a row gives the closing keys alone, so the result can still be put after ORDER
    // BY.
    EXPECT_EQ(sports.GetStandingsOrderBy(-1), "ranking, team_number");
    EXPECT_EQ(sports.GetStandingsOrderBy(987654), "ranking, team_number");
}

TEST_P(SportsTest, StandingsOrderSortsTeamsOnTheEngine) {
    const long id = AddSport(1, "Soccer", {{"sort_heading_1", "'Pts'"}, {"sorting_1", "1"},
                                           {"sort_heading_2", "'Goals For'"}, {"sorting_2", "1"}});
    // Each neighbouring pair is decided by a different key. Points put Low (3) last although it
    // has the most goals (9), goals put 7 before 2 among the teams with 9 points, and ranking puts
    // TieA (1) before TieB (2), which was inserted first.
    const char* teams[][4] = {
        // name, points, goals for, ranking
        {"Low", "3", "9", "0"}, {"TopFewGoals", "9", "2", "0"}, {"TopManyGoals", "9", "7", "0"}, {"TieB", "6", "4", "2"},
        {"TieA", "6", "4", "1"},
    };
    for (const auto& t : teams)
        Exec("INSERT INTO " + Q("qb_teams") + " (" + Q("team_name") + ", " + Q("points") + ", " + Q("points_scored") + ", " +
             Q("ranking") + ", " + Q("qb_division_id") + ") VALUES ('" + t[0] + "', " + t[1] + ", " + t[2] + ", " + t[3] +
             ", 7)");
    CQBSports sports;
    const CString order = sports.GetStandingsOrderBy(id);
    CDynamicRecordset rs(&Db());
    // The order text still holds the |s| and |e| name markers, so the whole statement has to pass
    // through SQLColumnEscape before it is opened. Open returns 0 on success.
    ASSERT_EQ(rs.Open(CVkUFunctions::SQLColumnEscape("SELECT |s|team_name|e| FROM |s|qb_teams|e| ORDER BY " + order, Kind())), 0);
    std::vector<std::string> names;
    for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(std::string(rs.GetValueAsString("team_name")));
    EXPECT_EQ(names, (std::vector<std::string>{"TopManyGoals", "TopFewGoals", "TieA", "TieB", "Low"}));

    // The same order for the teams of one division.
    Exec("INSERT INTO " + Q("qb_teams") + " (" + Q("team_name") + ", " + Q("points") + ", " + Q("qb_division_id") +
         ") VALUES ('Elsewhere', 99, 8)");
    CQBTeams division;
    // With 99 points the added team would come first if the division were ignored. It is in
    // division 8, so the five teams of division 7 must come back in the order found before.
    ASSERT_EQ(division.ListQBTeamsOfDivisionInStandingsOrder(7, id), 5) << division.GetLastError();
    std::vector<std::string> listed;
    for (int i = 0; i < division.GetSize(); ++i) listed.push_back(division.GetAt(i)->GetTeamName().str());
    EXPECT_EQ(listed, names);
}

TEST_P(SportsTest, UpdateLastAccessedStampsOneSportOrAll) {
    const long a = AddSport(1, "Tennis");
    const long b = AddSport(1, "Golf");
    const long c = AddSport(2, "Swimming");
    CQBSports sports;

    // True when the stored stamp lies between the two clock readings, with two seconds of slack on
    // either side.
    const auto stampedNow = [&](long id, double from, double to) {
        const COleDateTime t = LastAccessed(id);
        return t.GetStatus() == COleDateTime::valid && t.m_dt >= from - 2.0 / 86400 && t.m_dt <= to + 2.0 / 86400;
    };
    double from = COleDateTime::GetCurrentTime().m_dt;
    ASSERT_TRUE(sports.UpdateLastAccessed(b)) << sports.GetLastError();
    double to = COleDateTime::GetCurrentTime().m_dt;
    EXPECT_TRUE(stampedNow(b, from, to));
    EXPECT_EQ(LastAccessed(a).GetYear(), 2001);
    EXPECT_EQ(LastAccessed(c).GetYear(), 2001);

    // Both 0 and -1 stand for all sports, whatever their term: a and b are in term 1, c is in term
    // 2.
    for (long everyone : {0L, -1L}) {
        // Sets the old date again before each round. Without it, the stamps of the round before
        // would be recent enough to pass even if the update did nothing.
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = '2001-01-01 00:00:00'");
        from = COleDateTime::GetCurrentTime().m_dt;
        ASSERT_TRUE(sports.UpdateLastAccessed(everyone)) << sports.GetLastError();
        to = COleDateTime::GetCurrentTime().m_dt;
        for (long id : {a, b, c}) EXPECT_TRUE(stampedNow(id, from, to)) << "id " << everyone;
    }
    // The generation stamp is not touched.
    CQBSports check;
    // AddSport stored 2001 here, so the year shows that the updates left this column alone.
    ASSERT_EQ(check.GetQBSportByID(a, "last_web_creation", ""), 1);
    EXPECT_EQ(check.GetAt(0)->GetLastWebCreation().GetYear(), 2001);
}

TEST_P(SportsTest, FailuresAreReportedNotThrown) {
    CDatabase closed;  // never opened
    CQBSports sports(&closed);
    EXPECT_FALSE(sports.UpdateLastAccessed(1));
    EXPECT_FALSE(sports.GetLastError().IsEmpty());
    // After a failed query the look-ups return the same values as for a missing sport. The value
    // alone does not tell the two apart; GetLastError holds the reason, as checked above for the
    // update.
    EXPECT_EQ(sports.GetStatisticsTable(1), "");
    EXPECT_EQ(sports.GetGamesheetControlID(1), -1);
    EXPECT_EQ(sports.GetStandingsOrderBy(1), "ranking, team_number");
}

// The TEST_P bodies above run only through an instantiation of the suite, so this line is needed
// for them to run at all.
VK_INSTANTIATE_DB_TEST(SportsTest);

}  // namespace
