// Every row class lists the columns of its table as the schema creates
// them, on each engine: the same names in the same order, id first, each
// bound to a member of the column's kind (a time of day is written as a
// time where the engine has a type for it). A table's columns that its row
// keeps in a form of its own are named by the table's default column list.
// A table of the schema that no row class reads is named here as such, so
// that a new table is not left out of this list by mistake.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "data/Calculations.h"
#include "data/Categories.h"
#include "part/data/DataTemplates.h"
#include "data/DesktopUsers.h"
#include "dbcore/DynamicRecordset.h"
#include "data/Facilities.h"
#include "util/Holds.h"
#include "data/Options.h"
#include "data/ParticipantTitles.h"
#include "data/Participants.h"
#include "data/PlayingAreas.h"
#include "data/QBBrackets.h"
#include "data/QBColors.h"
#include "data/QBColumnHeaders.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDesktopUserOptions.h"
#include "data/QBDivisions.h"
#include "data/QBExcelControls.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBRankingBreakdowns.h"
#include "data/QBRankings.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/QBWebSettings.h"
#include "data/SportStatistics.h"
#include "dbcore/StringListUtil.h"
#include "tests/common/TableTest.h"
#include "data/Terms.h"

namespace {

// A column as "name kind", kind one of integer, double, text, datetime,
// time: what the test compares, and what a failure prints.
using Columns = std::vector<std::string>;

struct RowTable {
    std::string table;
    Columns bound;        // the row's bindings, in order
    Columns selected;     // the table's default column list (names only)
};

// The table class with what it says of itself in reach.
template <class Table>
struct Exposed : Table {
    using Table::Table;
    using Table::DefaultColumns;
    using Table::TableName;
};

template <class Row>
std::type_identity<Row> RowOf(const CVkTable<Row>*);

template <class Row>
Columns Bindings(bool timeType) {
    Columns result;
    for (const auto& column : Row::Columns()) {
        const std::string kind = std::visit(
            [&](auto member) -> std::string {
                using T = std::decay_t<decltype(std::declval<Row&>().*member)>;
                if constexpr (std::is_same_v<T, CString>) return "text";
                else if constexpr (std::is_same_v<T, double>) return "double";
                else if constexpr (std::is_same_v<T, COleDateTime>)
                    return column.dateForm == VkDateForm::Time && timeType ? "time" : "datetime";
                else return "integer";
            },
            column.member);
        result.push_back(std::string(column.name) + " " + kind);
    }
    return result;
}

using Describe = RowTable (*)(CDatabase*, bool);

template <class Table>
RowTable DescribeTable(CDatabase* db, bool timeType) {
    using Row = typename decltype(RowOf(static_cast<Table*>(nullptr)))::type;
    const Exposed<Table> table(db);
    CStringArray names;
    CStringListUtil().SplitString(table.DefaultColumns(), ", ", names, FALSE);
    Columns selected;
    for (const CString& name : names) selected.push_back(name.str());
    return {table.TableName(), Bindings<Row>(timeType), selected};
}

// Every table class of the main database; CSportStatistics, whose tables
// are made at run time, has a test of its own below.
const Describe kTables[] = {
    DescribeTable<CHolds>,
    DescribeTable<CFacilities>,
    DescribeTable<CPlayingAreas>,
    DescribeTable<CTerms>,
    DescribeTable<CDesktopUsers>,
    DescribeTable<CQBDesktopUserOptions>,
    DescribeTable<CCategories>,
    DescribeTable<CParticipants>,
    DescribeTable<CParticipantTitles>,
    DescribeTable<CDataTemplates>,
    DescribeTable<CDataParticipantTemplates>,
    DescribeTable<CCalculations>,
    DescribeTable<CQBOptions>,
    DescribeTable<COptions>,
    DescribeTable<CQBSports>,
    DescribeTable<CQBColors>,
    DescribeTable<CQBColumnHeaders>,
    DescribeTable<CQBLeagues>,
    DescribeTable<CQBDivisions>,
    DescribeTable<CQBTeams>,
    DescribeTable<CQBRosters>,
    DescribeTable<CQBDayOfPlays>,
    DescribeTable<CQBDOPDates>,
    DescribeTable<CQBGames>,
    DescribeTable<CQBGameOfTheDays>,
    DescribeTable<CQBBrackets>,
    DescribeTable<CQBRankings>,
    DescribeTable<CQBRankingBreakdowns>,
    DescribeTable<CQBStatistics>,
    DescribeTable<CQBExcelControls>,
    DescribeTable<CQBWebSettingColors>,
    DescribeTable<CQBWebSettingSecurities>,
    DescribeTable<CQBWebSettingMains>,
};

// Tables of the schema that no row class reads (rows that other products
// of the suite keep).
const char* const kTablesWithoutRows[] = {"qb_free_agents", "qb_wait_lists", "vr_employee_schedules", "name_locks",
                                          "vr_employee_calendars"};

class RowColumnsTest : public vktest::TableTest {
protected:
    // The columns of a table as the engine's catalog lists them.
    Columns TableColumns(const std::string& table) {
        const std::string sql =
            IsSQLite() ? "SELECT name, type FROM pragma_table_info('" + table + "') ORDER BY cid"
                       : "SELECT COLUMN_NAME AS name, DATA_TYPE AS type FROM information_schema.COLUMNS "
                         "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '" + table + "' ORDER BY ORDINAL_POSITION";
        Columns result;
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(sql.c_str()), 0) << rs.GetLastOpenError().str();
        while (!rs.IsEOF()) {
            result.push_back(rs.GetValueAsString("name").str() + " " + Kind(rs.GetValueAsString("type").str()));
            rs.MoveNext();
        }
        return result;
    }

    static std::string Kind(std::string type) {
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
        type = type.substr(0, type.find('('));
        for (const char* integer : {"int", "integer", "bigint", "smallint", "tinyint"})
            if (type == integer) return "integer";
        if (type == "double" || type == "float" || type == "real") return "double";
        if (type == "varchar" || type == "text" || type == "char" || type == "longtext" || type == "mediumtext")
            return "text";
        if (type == "datetime" || type == "date" || type == "timestamp") return "datetime";
        if (type == "time") return "time";
        return "unknown type " + type;
    }

    static std::string Name(const std::string& column) { return column.substr(0, column.find(' ')); }
};

TEST_P(RowColumnsTest, EveryRowClassListsTheColumnsOfItsTable) {
    std::vector<std::string> described;
    for (const Describe describe : kTables) {
        const RowTable row = describe(&Db(), IsMariaDB());
        described.push_back(row.table);
        const Columns table = TableColumns(row.table);
        ASSERT_FALSE(table.empty()) << row.table << " is not in the schema";
        ASSERT_FALSE(row.bound.empty()) << row.table;
        EXPECT_EQ(row.bound.front(), "id integer") << row.table;

        // The bound columns, in the table's order; the table's other columns
        // are those the table selects for the row to keep in its own way.
        Columns bound, others;
        for (const std::string& column : table) {
            const bool isBound = std::any_of(row.bound.begin(), row.bound.end(),
                                             [&](const std::string& b) { return Name(b) == Name(column); });
            (isBound ? bound : others).push_back(column);
        }
        for (size_t i = 0; i < std::max(bound.size(), row.bound.size()); ++i) {
            const std::string has = i < bound.size() ? bound[i] : "nothing";
            const std::string binds = i < row.bound.size() ? row.bound[i] : "nothing";
            if (has == binds) continue;
            ADD_FAILURE() << "column " << i << " of " << row.table << ": the row binds " << binds << ", the table has "
                          << has;
            break;  // the columns after it are shifted
        }
        for (const std::string& column : others)
            EXPECT_TRUE(std::find(row.selected.begin(), row.selected.end(), Name(column)) != row.selected.end())
                << row.table << "." << Name(column) << " is neither bound nor selected";
    }

    std::ifstream list(vktest::SchemaFolder() / "tables.txt");
    std::string table;
    while (std::getline(list, table)) {
        if (table.empty()) continue;
        const bool known = std::find(described.begin(), described.end(), table) != described.end() ||
                           std::find(std::begin(kTablesWithoutRows), std::end(kTablesWithoutRows), table) !=
                               std::end(kTablesWithoutRows);
        EXPECT_TRUE(known) << "the table " << table << " has no row class in this test";
    }
}

// A sport's statistics table, made as a sport's statistics make it, holds
// the row's key columns (the statistics are columns of its own).
TEST_P(RowColumnsTest, StatisticsRowsBindTheKeyColumnsOfTheirTable) {
    Exec("DROP TABLE IF EXISTS " + Q("statistics_7"));
    CQBStatistics statistics(&Db());
    ASSERT_TRUE(statistics.CreateStatisticsTable("statistics_7")) << statistics.GetLastError();
    Columns table = TableColumns("statistics_7");
    Columns bound = Bindings<CSportStatistic>(IsMariaDB());
    std::sort(table.begin(), table.end());
    std::sort(bound.begin(), bound.end());
    EXPECT_EQ(bound, table);
    Exec("DROP TABLE " + Q("statistics_7"));
}

VK_INSTANTIATE_DB_TEST(RowColumnsTest);

}  // namespace
