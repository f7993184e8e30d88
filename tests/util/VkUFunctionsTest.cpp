/*
 * Runs the helpers of CVkUFunctions that turn names, dates and plain text into SQL text, and the
 * ones that read dates, headings and web names back, against literal expected strings. Most SQL
 * helpers take a database kind, so the same input goes through Access, MySQL, SQL Server and
 * SQLite and the differences in quoting show side by side. The date tests join both directions: a
 * text that cannot be read becomes the zero date, and the zero date is written as NULL. No test
 * needs a database connection or leaves state for another.
 */
#include <gtest/gtest.h>

#include "util/VkUFunctions.h"

namespace {
// Day 31 cannot be taken for a month and 14 hours cannot be taken for a morning hour, so a swapped
// field or a 12-hour clock shows in the expected literals.
const COleDateTime kJan31(2005, 1, 31, 14, 5, 0);

COleDateTime NullDate() { return COleDateTime::WithStatus(COleDateTime::null); }
COleDateTime InvalidDate() { return COleDateTime::WithStatus(COleDateTime::invalid); }
}  // namespace

TEST(VkUFunctions, NameMarkersPerKind) {
    // The markers stand in for the kind's own name quotes: one input gives [id] for three kinds
    // and `id` for MySQL.
    const CString sql = "SELECT |s|id|e| FROM |s|holds|e|";
    EXPECT_EQ(CVkUFunctions::SQLColumnEscape(sql, VK_DB_ACCESS), "SELECT [id] FROM [holds]");
    EXPECT_EQ(CVkUFunctions::SQLColumnEscape(sql, VK_DB_SQLSERVER), "SELECT [id] FROM [holds]");
    EXPECT_EQ(CVkUFunctions::SQLColumnEscape(sql, VK_DB_SQLITE), "SELECT [id] FROM [holds]");
    EXPECT_EQ(CVkUFunctions::SQLColumnEscape(sql, VK_DB_MYSQL), "SELECT `id` FROM `holds`");
}

TEST(VkUFunctions, MarkersInsideQuotedValuesStayAsTyped) {
    // The doubled quote in 'it''s |e|' does not end the value, so the marker after it stays. Once
    // the value is closed, |s|id|e| is a name again and must become `id`.
    const CString sql = "UPDATE |s|t|e| SET |s|a|e| = 'x|s|y|e|', |s|b|e| = 'it''s |e|' WHERE |s|id|e| = 1";
    EXPECT_EQ(CVkUFunctions::SQLColumnEscape(sql, VK_DB_MYSQL),
              "UPDATE `t` SET `a` = 'x|s|y|e|', `b` = 'it''s |e|' WHERE `id` = 1");
}

// Only "|s|" and "|e|" are markers: other bars, and markers cut short at
// the end of the text, stay as they are.
TEST(VkUFunctions, BarsThatAreNoMarkersStay) {
    // In "||s|a|e||" the first bar is plain text and the marker starts at the second one, so a
    // scan that skipped ahead after a failed match would miss it. Markers are replaced one by one
    // without pairing: a lone "|e|" still gives a backtick.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT |s|a|e| || 'x' FROM |s|t|e|", "SELECT `a` || 'x' FROM `t`"},
        {"||s|a|e||", "|`a`|"},
        {"|x| |s |e", "|x| |s |e"},
        {"a |s", "a |s"},
        {"|e|", "`"},
        {"|s||e|", "``"},
        {"", ""},
    };
    for (const auto& [sql, escaped] : cases) EXPECT_EQ(CVkUFunctions::SQLColumnEscape(sql, VK_DB_MYSQL), escaped) << sql;
}

// Each kind has its own function for the last inserted id, but the column is called new_id in all
// four, so the result can be read the same way.
TEST(VkUFunctions, NewIdStatementPerKind) {
    EXPECT_EQ(CVkUFunctions::GetNewIDSQLString(VK_DB_MYSQL), "SELECT LAST_INSERT_ID() AS new_id");
    EXPECT_EQ(CVkUFunctions::GetNewIDSQLString(VK_DB_ACCESS), "SELECT @@IDENTITY AS new_id");
    EXPECT_EQ(CVkUFunctions::GetNewIDSQLString(VK_DB_SQLSERVER), "SELECT @@IDENTITY AS new_id");
    EXPECT_EQ(CVkUFunctions::GetNewIDSQLString(VK_DB_SQLITE), "SELECT last_insert_rowid() AS new_id");
}

TEST(VkUFunctions, DateLiteralsPerKind) {
    struct Case { int kind; const char* dateTime; const char* date; const char* endOfDay; const char* time; };
    // Access wants # signs and the month first. SQLite gets dashes, and its time carries the day
    // 1899-12-30, the zero day of COleDateTime. The other two write the year first with slashes.
    const Case cases[] = {
        {VK_DB_ACCESS, "#01/31/2005 14:05:00#", "#01/31/2005#", "#01/31/2005 23:59:59#", "#14:05:00#"},
        {VK_DB_MYSQL, "'2005/01/31 14:05:00'", "'2005/01/31'", "'2005/01/31 23:59:59'", "CAST('14:05:00' AS TIME)"},
        {VK_DB_SQLSERVER, "'2005/01/31 14:05:00'", "'2005/01/31'", "'2005/01/31 23:59:59'", "'14:05:00'"},
        {VK_DB_SQLITE, "'2005-01-31 14:05:00'", "'2005-01-31'", "'2005-01-31 23:59:59'", "'1899-12-30 14:05:00'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(CVkUFunctions::FormatSQLDateTime(kJan31, c.kind), c.dateTime);
        EXPECT_EQ(CVkUFunctions::FormatSQLDate(kJan31, c.kind, false), c.date);
        // With the flag true the value's own time, 14:05:00, is replaced by 23:59:59, so the
        // literal can serve as the upper end of a range that includes the whole day.
        EXPECT_EQ(CVkUFunctions::FormatSQLDate(kJan31, c.kind, true), c.endOfDay);
        EXPECT_EQ(CVkUFunctions::FormatSQLTime(kJan31, c.kind), c.time);
    }
    EXPECT_EQ(CVkUFunctions::SQLCurrentDate(VK_DB_MYSQL), "CURDATE()");
    EXPECT_EQ(CVkUFunctions::SQLCurrentDate(VK_DB_SQLITE),
              CVkUFunctions::FormatSQLDate(COleDateTime::GetCurrentTime(), VK_DB_SQLITE));
}

// Empty dates are written NULL, and so is anything that is no date: the
// text "Invalid DateTime" never reaches a statement.
TEST(VkUFunctions, EmptyDatesAreNull) {
    // The day part is zero but the time is not (10/24 of a day). As a date it counts as empty, as
    // a time it is a real value, which is why the time loop below leaves it out and a check of its
    // own follows.
    const COleDateTime zeroAtTen(1899, 12, 30, 10, 0, 0);
    // The sum leaves the range COleDateTime can hold, so here the bad date comes out of arithmetic
    // and not out of a status set by hand.
    const COleDateTime pastTheEnd = COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(1, 0, 0, 0);
    const COleDateTime outOfRange(3.0e6);  // a raw value past 31 December 9999, status valid
    for (int kind : {VK_DB_ACCESS, VK_DB_MYSQL, VK_DB_SQLSERVER, VK_DB_SQLITE}) {
        SCOPED_TRACE(kind);
        for (const COleDateTime& d : {NullDate(), InvalidDate(), zeroAtTen, pastTheEnd, outOfRange}) {
            EXPECT_EQ(CVkUFunctions::FormatSQLDateTime(d, kind), "NULL");
            EXPECT_EQ(CVkUFunctions::FormatSQLDate(d, kind, false), "NULL");
            EXPECT_EQ(CVkUFunctions::FormatSQLDate(d, kind, true), "NULL");
        }
        for (const COleDateTime& d : {NullDate(), InvalidDate(), pastTheEnd, outOfRange})
            EXPECT_EQ(CVkUFunctions::FormatSQLTime(d, kind), "NULL");
        EXPECT_NE(CVkUFunctions::FormatSQLTime(zeroAtTen, kind), "NULL");
        // The last second of the range is still a date; the upper limit must not be drawn one day
        // too early.
        EXPECT_NE(CVkUFunctions::FormatSQLDate(COleDateTime(9999, 12, 31, 23, 59, 59), kind), "NULL");
    }
}

TEST(VkUFunctions, MakeSQLSafe) {
    EXPECT_EQ(CVkUFunctions::MakeSQLSafe("O'Brien", VK_DB_ACCESS), "O''Brien");
    // MySQL reads a backslash in a quoted value as an escape sign by default, so it is doubled
    // there; for SQLite and SQL Server it must stay single or the stored text would change.
    EXPECT_EQ(CVkUFunctions::MakeSQLSafe("C:\\dir", VK_DB_MYSQL), "C:\\\\dir");
    EXPECT_EQ(CVkUFunctions::MakeSQLSafe("C:\\dir", VK_DB_SQLITE), "C:\\dir");
    EXPECT_EQ(CVkUFunctions::MakeSQLSafe("C:\\dir", VK_DB_SQLSERVER), "C:\\dir");
    // Both rules on one text: the two quotes and the backslash are each doubled, so five
    // characters become eight.
    EXPECT_EQ(CVkUFunctions::MakeSQLSafe("a'\\'b", VK_DB_MYSQL), "a''\\\\''b");
}

TEST(VkUFunctions, ParseDateString) {
    struct Case { const char* text; const char* format; int y, m, d; };
    // Two-digit years split between 80 and 81: "81" gives 1981, while "80" gives 2080 and "05"
    // gives 2005.
    const Case cases[] = {
        {"050131", "yymmdd", 2005, 1, 31},
        {"810312", "yymmdd", 1981, 3, 12},
        {"800312", "yymmdd", 2080, 3, 12},
        {"20050131", "yyyymmdd", 2005, 1, 31},
        {"013105", "mmddyy", 2005, 1, 31},
        {"013181", "mmddyy", 1981, 1, 31},
        {"01-31-2005", "mm-dd-yyyy", 2005, 1, 31},
        {"01312005", "mmddyyyy", 2005, 1, 31},
        {"01/31/2005", "mm/dd/yyyy", 2005, 1, 31},
        {"01/31/05", "mm/dd/yy", 2005, 1, 31},
        {"1/31/05", "m/d/yy", 2005, 1, 31},
        {"1/5/2005", "m/d/yyyy", 2005, 1, 5},
        {"1-5-05", "m-d-yy", 2005, 1, 5},
        {"01-31-05", "mm-dd-yy", 2005, 1, 31},
        {"1-5-2005", "m-d-yyyy", 2005, 1, 5},
        {"0131200", "mmddyyyy", 1899, 12, 30},  // seven digits: the zero date
        {"1/31/2005", "mm/dd/yyyy", 1899, 12, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const COleDateTime d = CVkUFunctions::ParseDateString(c.text, c.format, 0);
        // The status is valid for the zero date too, so a caller cannot tell an unread text by the
        // status alone.
        ASSERT_EQ(d.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(d.GetYear(), c.y);
        EXPECT_EQ(d.GetMonth(), c.m);
        EXPECT_EQ(d.GetDay(), c.d);
    }
    // A text of the right length with an impossible month is treated differently from a short one:
    // the status is not valid.
    EXPECT_NE(CVkUFunctions::ParseDateString("13/45/2005", "mm/dd/yyyy", 0).GetStatus(), COleDateTime::valid);

    // The one-digit forms read a month, a day and a year and nothing else:
    // other short texts give the zero date, as short texts of the other
    // formats do.
    struct Other { const char* text; const char* format; };
    // Several of these have a length that fits a one-digit form: "12:30:45" is as long as
    // "1/5/2005". The separators, the digits and the length of the year must therefore be checked,
    // not just the size.
    const Other others[] = {
        {"1/5/2005 9:30", "m/d/yyyy"}, {"2005-1-5", "m/d/yyyy"}, {"1/5/05 PM", "m/d/yy"}, {"12:30:45", "m/d/yyyy"},
        {"1-5-2005x", "m-d-yyyy"},     {"1/5", "m/d/yyyy"},      {"1/5/200", "m/d/yyyy"}, {"1/5/20050", "m/d/yyyy"},
        {"a/b/cdef", "m/d/yyyy"},      {"1/5/05   ", "m/d/yy"},
    };
    for (const Other& o : others) {
        const COleDateTime d = CVkUFunctions::ParseDateString(o.text, o.format, 0);
        EXPECT_EQ(d.GetStatus(), COleDateTime::valid) << o.text;
        EXPECT_EQ(d.m_dt, 0.0) << o.text;
    }
    // "m" and "d" also take two digits, so "12/5/2005" is 5 December.
    const COleDateTime shortForm = CVkUFunctions::ParseDateString("12/5/2005", "m/d/yyyy", 0);
    EXPECT_EQ(shortForm, COleDateTime(2005, 12, 5, 0, 0, 0));
    // The text has the right form but names no real day, so the result is invalid and not the zero
    // date.
    EXPECT_EQ(CVkUFunctions::ParseDateString("2/30/2005", "m/d/yyyy", 0).GetStatus(), COleDateTime::invalid);
    // Seven digits give the zero date, and writing that date gives NULL, so an unread text never
    // turns into a day in 1899 in a statement.
    EXPECT_EQ(CVkUFunctions::FormatSQLDate(CVkUFunctions::ParseDateString("1234567", "mmddyyyy", 0), VK_DB_SQLITE), "NULL");
}

TEST(VkUFunctions, FindDatabaseColumn) {
    struct Case { const char* heading; const char* column; };
    // Spaces count: "Games  Won" with two spaces is points_scored, with one space it is offense.
    // Trimming or joining spaces before the lookup would mix up the two pairs.
    const Case cases[] = {
        {"Games  Won", "points_scored"}, {"Games Won", "offense"},   {"Games  Lost", "points_allowed"},
        {"Games Lost", "defense"},       {"Blank", ""},              {"Fouls", "fouls"},
        {"Team #", "team_number"},       {"%", "winning_percentage"}, {"S.R.", "sportsmanship_average"},
        {"Second Offense:Pins", "points_scored"}, {"W", "wins"},     {"Pts", "points"},
        {"Jersey Color", "qb_color_id"}, {"team", "team"},
        // The plain "Points" is the league points that the sport models
        // offer; points scored come with their sub-heading.
        {"Points", "points"},            {"Offense:Points", "offense"},
    };
    for (const Case& c : cases) EXPECT_EQ(CVkUFunctions::FindDatabaseColumn(c.heading), c.column) << c.heading;
}

TEST(VkUFunctions, MakeDBWebSafe) {
    // The colon and the space after it are replaced separately, hence the two underscores before
    // "Fall".
    EXPECT_EQ(CVkUFunctions::MakeDBWebSafe("Men's A/B: Fall", false), "Men_s_A_B__Fall");
    // With the flag true just the spaces of this name change, to %20; the apostrophe, slash and
    // colon stay.
    EXPECT_EQ(CVkUFunctions::MakeDBWebSafe("Men's A/B: Fall", true), "Men's%20A/B:%20Fall");
    // Twenty-five characters go in and twenty-five underscores come out: runs are not joined.
    EXPECT_EQ(CVkUFunctions::MakeDBWebSafe(" \"`'~!/\\<>?:*&^%$#@+|;.()", false), CString('_', 25));
    EXPECT_EQ(CVkUFunctions::MakeDBWebSafe("a-b_c,d=e[f]{g}", false), "a-b_c,d=e[f]{g}");
}

TEST(VkUFunctions, BackupWithNoFlagCopiesNothing) {
    // With all four flags false there is nothing to copy, and the result is false, not success.
    EXPECT_FALSE(CVkUFunctions::BackupOfflineDBs("x", false, false, false, false));
}
