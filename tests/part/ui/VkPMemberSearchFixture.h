// What the member search windows' tests share: the main test database (its
// options table holds the member-number settings) and a member database of
// its own (a second SQLite file with the member schema), filled with a few
// members, categories and sub-categories.
#pragma once

#include <QtTest/QTest>

#include <string>

#include "tests/common/QtCampusFixture.h"
#include "data/Schema.h"

namespace vktest {

class MemberSearchFixture : public QtCampusFixture {
protected:
    CDatabase m_memberDb;

    void StartDatabases() {
        StartDatabase("VkPart");
        const std::string file = (TestFolder() / "member-search.db").string();
        m_memberDb.OpenEx(("Driver=SQLite3;Database=" + file + ";").c_str());
        CString error;
        QVERIFY2(VkCreateSchema(m_memberDb, 3, CString(SchemaFolder().string()), error, true), error.GetString());
    }
    void StopDatabases() {
        m_memberDb.Close();
        StopDatabase();
    }
    // Empty options; the members, categories and sub-categories below.
    void FillMembers() {
        LoadEmptySchema();
        for (const char* table : {"Members", "Categories", "Sub Categories"})
            MemberExec(std::string("DELETE FROM [") + table + "]");
        // ID, last, first, MI, card, category, sub-category, modified,
        // Quorbell, Lindqor.
        const char* const members[] = {
            "'123-45-6789', 'Smith', 'John', 'A', 'C-100', 'Adult', '', '2026-03-01 10:00:00', 1, 0",
            "'123-99-0000', 'Smith', 'Jane', '', 'C-200', 'Adult', 'Senior', '2026-05-01 08:00:00', 0, 1",
            "'555-12-3456', 'O''Brien', 'Sean', 'P', '50% OFF', 'Youth', NULL, '2025-12-31 23:00:00', 1, 1",
            "'555-00-1111', 'Brown', 'Amy', '', '500', 'Youth', 'Junior', NULL, 0, 0",
            "'777-00-0001', 'Smithers', 'Wayne', '', 'C_1', 'Staff', '', '2026-02-28 23:59:59', 0, 0",
            "'777-00-0002', 'Zed', 'Zoe', '', 'Z', 'Staff', '', '2026-03-02 00:00:00', 1, 0",
        };
        for (const char* m : members)
            MemberExec(std::string("INSERT INTO [Members] (ID_Number, Last_Name, First_Name, MI, Card_Number, "
                                   "Category, Sub_Category, Modified_Date, Quorbell, Lindqor) VALUES (") +
                       m + ")");
        MemberExec("INSERT INTO [Categories] (Category) VALUES ('Youth'), ('Adult'), ('Staff')");
        MemberExec("INSERT INTO [Sub Categories] (Category, Sub_Category) VALUES ('Adult', 'Senior'), "
                   "('Adult', 'Couple'), ('Youth', 'Junior')");
    }
    void MemberExec(const std::string& sql) { m_memberDb.ExecuteSQL(sql.c_str()); }
};

}  // namespace vktest
