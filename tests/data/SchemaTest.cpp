#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dbcore/DynamicRecordset.h"
#include "data/Schema.h"
#include "tests/common/TestDb.h"

namespace {

class SchemaTest : public vktest::DbTest {};

TEST_P(SchemaTest, CreatesEveryTableAndCanRunTwice) {
    ResetDatabase();
    const CString folder(vktest::SchemaFolder().string());
    CString error;
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error)) << error;
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error)) << error;

    const auto tables = vktest::ListTables(Db(), Engine().kind);
    std::ifstream list(vktest::SchemaFolder() / "tables.txt");
    std::string name;
    int expected = 0;
    while (std::getline(list, name)) {
        if (name.empty()) continue;
        ++expected;
        EXPECT_NE(std::find(tables.begin(), tables.end(), name), tables.end()) << name;
    }
    EXPECT_GT(expected, 30);
    // The tables stay: they are the schema the later tests of this process
    // load (and only empty) through LoadSchema.
}

// The member id has its unique index alone: a database made when a plain
// index stood beside it loses that one when the schema runs again.
TEST_P(SchemaTest, MemberIdKeepsOnlyItsUniqueIndex) {
    ResetDatabase();
    const CString folder(vktest::SchemaFolder().string());
    CString error;
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error)) << error;
    const auto indexes = [&] {
        std::vector<std::string> names;
        CDynamicRecordset rs(&Db());
        const char* sql = IsSQLite() ? "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'participants'"
                                     : "SELECT DISTINCT INDEX_NAME AS name FROM information_schema.STATISTICS "
                                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'participants'";
        EXPECT_EQ(rs.Open(sql), 0);
        for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(rs.GetValueAsString("name").str());
        return names;
    };
    const auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has(indexes(), "ux_participants_member_id"));
    EXPECT_FALSE(has(indexes(), "ix_participants_member_id"));
    EXPECT_TRUE(has(indexes(), "ix_participants_category_id"));

    Exec(IsSQLite() ? "CREATE INDEX [ix_participants_member_id] ON [participants] ([member_id])"
                    : "CREATE INDEX `ix_participants_member_id` ON `participants` (`member_id`)");
    ASSERT_TRUE(has(indexes(), "ix_participants_member_id"));
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error)) << error;
    EXPECT_FALSE(has(indexes(), "ix_participants_member_id"));
    EXPECT_TRUE(has(indexes(), "ux_participants_member_id"));
}

// A database made before a column or an index was added to a table that
// was there already: the check names what it lacks, the schema tool adds
// it (the rows kept) and says so, and the check then finds nothing.
TEST_P(SchemaTest, ColumnsAndIndexesAddedLaterAreNamedByTheCheckAndAdded) {
    ResetDatabase();
    const CString folder(vktest::SchemaFolder().string());
    CString error;
    std::vector<CString> missing, changes;
    ASSERT_TRUE(VkFindMissingSchemaParts(Db(), Engine().databaseType, folder, false, missing, error)) << error;
    EXPECT_EQ(missing.size(), std::size_t(std::count_if(missing.begin(), missing.end(), [](const CString& line) {
                  return line.Find("the table ") == 0;
              })));
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error, false, &changes)) << error;
    EXPECT_TRUE(changes.empty()) << changes.front();  // new tables are no change of a table

    // As the calculations and games tables were first made.
    Exec("DROP INDEX " + Q("ix_calculations_run_key") + (IsSQLite() ? "" : " ON " + Q("calculations")));
    Exec("DROP INDEX " + Q("ix_qb_games_playoff_top_team_from") + (IsSQLite() ? "" : " ON " + Q("qb_games")));
    Exec("ALTER TABLE " + Q("calculations") + " DROP COLUMN " + Q("run_key"));
    Exec("ALTER TABLE " + Q("qb_games") + " DROP COLUMN " + Q("counted_holds"));
    Exec("INSERT INTO " + Q("qb_games") + " (" + Q("home_team_id") + ") VALUES (7)");
    ASSERT_TRUE(VkFindMissingSchemaParts(Db(), Engine().databaseType, folder, false, missing, error)) << error;
    EXPECT_EQ(missing, (std::vector<CString>{"qb_games lacks the column counted_holds",
                                             "qb_games lacks the index ix_qb_games_playoff_top_team_from",
                                             "calculations lacks the column run_key",
                                             "calculations lacks the index ix_calculations_run_key"}));
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error, false, &changes)) << error;
    EXPECT_EQ(changes, (std::vector<CString>{"qb_games: added the column counted_holds",
                                             "calculations: added the column run_key",
                                             "qb_games: made the index ix_qb_games_playoff_top_team_from",
                                             "calculations: made the index ix_calculations_run_key"}));
    ASSERT_TRUE(VkFindMissingSchemaParts(Db(), Engine().databaseType, folder, false, missing, error)) << error;
    EXPECT_TRUE(missing.empty()) << missing.front();
    EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("qb_games") + " WHERE " + Q("home_team_id") +
                                          " = 7 AND " + Q("counted_holds") + " IS NULL"),
              1);
}

// A table the tool refuses (on SQLite, one to build again that has a column
// the schema does not know) is left as it is; every other table is still
// changed and reported, its indexes made, and the run fails naming it.
TEST_P(SchemaTest, ARefusedTableLeavesTheOthersChanged) {
    if (!IsSQLite()) return;  // MariaDB adds a key column in place
    ResetDatabase();
    const CString folder(vktest::SchemaFolder().string());
    CString error;
    std::vector<CString> missing, changes;
    ASSERT_TRUE(VkCreateSchema(Db(), Engine().databaseType, folder, error)) << error;
    Exec("DROP TABLE " + Q("holds"));
    Exec("CREATE TABLE " + Q("holds") + " (" + Q("stray") + " TEXT)");
    Exec("INSERT INTO " + Q("holds") + " VALUES ('kept')");
    Exec("DROP INDEX " + Q("ix_calculations_run_key"));
    Exec("ALTER TABLE " + Q("calculations") + " DROP COLUMN " + Q("run_key"));
    EXPECT_FALSE(VkCreateSchema(Db(), Engine().databaseType, folder, error, false, &changes));
    EXPECT_EQ(error, "holds has the column stray that the schema does not know: it is left as it is");
    EXPECT_EQ(changes, (std::vector<CString>{"calculations: added the column run_key",
                                             "calculations: made the index ix_calculations_run_key"}));
    ASSERT_TRUE(VkFindMissingSchemaParts(Db(), Engine().databaseType, folder, false, missing, error)) << error;
    for (const CString& line : missing) EXPECT_EQ(line.Find("holds "), 0) << line;
    EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("holds") + " WHERE " + Q("stray") + " = 'kept'"), 1);
    ResetDatabase();
}

// A test that drops the tables leaves no trap for the tests after it in the
// same process (a test program run directly runs them all in one).
TEST_P(SchemaTest, TablesComeBackAfterAReset) {
    LoadSchema();
    ResetDatabase();
    EXPECT_TRUE(vktest::ListTables(Db(), Engine().kind).empty());
    LoadSchema();
    const auto tables = vktest::ListTables(Db(), Engine().kind);
    EXPECT_NE(std::find(tables.begin(), tables.end(), "holds"), tables.end());
}

TEST_P(SchemaTest, KindsWithoutAnEngineAreRefused) {
    CString error;
    EXPECT_FALSE(VkCreateSchema(Db(), 0, vktest::SchemaFolder().string(), error));
    EXPECT_EQ(error, "Database kind 0 cannot be created here.");
    EXPECT_FALSE(VkCreateSchema(Db(), Engine().databaseType, "/nonexistent", error));
    EXPECT_NE(error.Find("Cannot read"), -1);
}

// The member database is a database of its own: a file of its own on
// SQLite, a database beside the test's own on MariaDB.
TEST_P(SchemaTest, MemberDatabaseHasItsOwnTables) {
    CDatabase member;
    std::string mariaDatabase;
    try {
        if (IsSQLite()) {
            const auto file = vktest::TestFolder() / "members.db";
            std::filesystem::remove(file);
            member.OpenEx(("Driver=SQLite3;Database=" + file.string()).c_str());
        } else {
            CDynamicRecordset rs(&Db());
            ASSERT_EQ(rs.Open("SELECT DATABASE() AS name"), 0);
            mariaDatabase = rs.GetValueAsString("name").str() + "_members";
            rs.Close();
            Exec("CREATE DATABASE IF NOT EXISTS `" + mariaDatabase + "` CHARACTER SET utf8mb4");
            member.Open(Engine().dsn.c_str());
            member.ExecuteSQL(("USE `" + mariaDatabase + "`").c_str());
        }
    } catch (CException* e) {
        FAIL() << vktest::TakeMessage(e);
    }
    const CString folder(vktest::SchemaFolder().string());
    CString error;
    ASSERT_TRUE(VkCreateSchema(member, Engine().databaseType, folder, error, true)) << error;
    ASSERT_TRUE(VkCreateSchema(member, Engine().databaseType, folder, error, true)) << error;
    const auto tables = vktest::ListTables(member, Engine().kind);
    const char* const names[] = {"Members",   "Categories",  "Sub Categories",   "Templates",     "Member Templates",
                                 "Memberships", "Holds", "Member Contracts", "Member Titles"};
    for (const char* name : names) EXPECT_NE(std::find(tables.begin(), tables.end(), name), tables.end()) << name;
    EXPECT_EQ(tables.size(), std::size(names));

    // The statements of the export run on it as they are written.
    const auto q = [&](const std::string& n) { return IsSQLite() ? "[" + n + "]" : "`" + n + "`"; };
    const std::string date = IsSQLite() ? "'2010-03-07'" : "'2010/03/07'";
    try {
        member.ExecuteSQL(("INSERT INTO " + q("Members") + " (ID_Number, Last_Name, First_Name, Quorbell, DOB, End_Date) "
                           "VALUES ('000-1', 'O''Brien', 'Zoë', 1, NULL, " + date + ")").c_str());
        member.ExecuteSQL(("INSERT INTO " + q("Member Templates") + " (Template_Name, Record_Length, Last_Name) "
                           "VALUES ('Roster', 40, '1|20||')").c_str());
        member.ExecuteSQL(("INSERT INTO " + q("Sub Categories") + " (Category, Sub_Category, Code) VALUES ('S', 'G', 'SG')").c_str());
    } catch (CException* e) {
        FAIL() << vktest::TakeMessage(e);
    }
    CDynamicRecordset rs(&member);
    ASSERT_EQ(rs.Open(("SELECT * FROM " + q("Members") + " WHERE End_Date = " + date).c_str()), 0);
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetValueAsString("Last_Name"), "O'Brien");
    EXPECT_EQ(rs.GetValueAsString("Comments"), "");
    EXPECT_TRUE(rs.GetField(rs.GetFieldIndex("Quorbell"))->AsBool());
    EXPECT_FALSE(rs.GetField(rs.GetFieldIndex("Deduction"))->AsBool());
    rs.Close();
    ASSERT_EQ(rs.Open(("SELECT * FROM " + q("Member Templates") + " WHERE Template_Name = 'Roster'").c_str()), 0);
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetFieldName(0), "TEMPLATE_NAME");
    EXPECT_EQ(rs.GetFieldName(1), "RECORD_LENGTH");
    EXPECT_EQ(rs.GetFieldName(2), "ID_NUMBER");
    EXPECT_EQ(rs.GetValueAsString("ID_Number"), "0|0||");
    EXPECT_EQ(rs.GetValueAsString("Last_Name"), "1|20||");
    rs.Close();
    if (!mariaDatabase.empty()) Exec("DROP DATABASE `" + mariaDatabase + "`");
}

VK_INSTANTIATE_DB_TEST(SchemaTest);

}  // namespace
