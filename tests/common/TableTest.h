// Fixture for the table classes: the tables of the schema, empty, on each
// engine, with vkdb.ini pointing the classes at that engine and every notice
// recorded instead of shown.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dbcore/DynamicRecordset.h"
#include "platform/Notice.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"

namespace vktest {

class TableTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (!Ready()) return;
        LoadSchema();
        m_folder = std::make_unique<ProgramFolderWithIni>(Engine().dsn, Engine().driverSetting);
        m_sink = std::make_unique<CScopedNoticeSink>(m_notices);
    }
    void TearDown() override {
        DropRefusals();
        m_sink.reset();
        m_folder.reset();
        DbTest::TearDown();
    }
    // Makes every statement of the event ("INSERT", "UPDATE" or "DELETE")
    // on the table fail inside the database with the text "refused by
    // test", until TearDown drops the trigger. With a row condition
    // ("OLD.id = 5", the columns quoted for the engine) only the rows that
    // meet it are refused.
    void RefuseInDatabase(const std::string& table, const std::string& event, const std::string& rowCondition = "") {
        const std::string name = "vk_refuse_" + std::to_string(m_refusals.size());
        if (Engine().kind == DbKind::SQLite)
            Exec("CREATE TRIGGER " + Q(name) + " BEFORE " + event + " ON " + Q(table) + " FOR EACH ROW" +
                 (rowCondition.empty() ? "" : " WHEN " + rowCondition) +
                 " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        else if (rowCondition.empty())
            Exec("CREATE TRIGGER " + Q(name) + " BEFORE " + event + " ON " + Q(table) +
                 " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'");
        else
            Exec("CREATE TRIGGER " + Q(name) + " BEFORE " + event + " ON " + Q(table) + " FOR EACH ROW IF " +
                 rowCondition + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF");
        m_refusals.push_back(name);
    }
    // Lets the database take every statement again.
    void DropRefusals() {
        for (const std::string& name : m_refusals) Exec("DROP TRIGGER IF EXISTS " + Q(name));
        m_refusals.clear();
    }
    // Every row of the tables by id, as text: the table's name and each
    // column's value after a "|".
    std::vector<std::string> RowsOf(const std::vector<const char*>& tables) {
        std::vector<std::string> rows;
        for (const char* table : tables) {
            CDynamicRecordset rs(&Db());
            EXPECT_EQ(rs.Open(("SELECT * FROM " + Q(table) + " ORDER BY " + Q("id")).c_str()), 0);
            for (; !rs.IsEOF(); rs.MoveNext()) {
                std::string row = table;
                for (int i = 0; i < rs.GetODBCFieldCount(); ++i) row += "|" + rs.GetField(i)->AsText().str();
                rows.push_back(row);
            }
        }
        return rows;
    }
    // The database kind the classes work with (3 or 1).
    int Kind() const { return Engine().databaseType; }

    CRecordingNoticeSink m_notices;
    std::unique_ptr<ProgramFolderWithIni> m_folder;
    std::unique_ptr<CScopedNoticeSink> m_sink;

private:
    std::vector<std::string> m_refusals;
};

}  // namespace vktest
