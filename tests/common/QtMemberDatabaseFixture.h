// The Qt window tests of the member dialogs: the Qt fixture's engine
// (SQLite) and notice recorder, with the member schema's tables, empty, in
// place of the main database's (the two share table names, so one file
// holds one of them). The next LoadEmptySchema or FillTinyCampus of another
// test makes the main schema again.
#pragma once

#include "QtCampusFixture.h"
#include "Schema.h"

namespace vktest {

class QtMemberDatabaseFixture : public QtCampusFixture {
protected:
    // The member schema's tables, empty; no notices.
    void FreshMemberDatabase() {
        QCOMPARE(QString::fromStdString(ResetDatabase(m_db, m_engine.kind)), QString());
        CString error;
        QVERIFY2(VkCreateSchema(m_db, m_engine.databaseType, CString(SchemaFolder().string()), error, true),
                 error.GetString());
        m_notices.Clear();
    }
    // Makes every INSERT, UPDATE or DELETE of the table fail.
    void RefuseWrites(const std::string& table, const char* event) {
        Exec("CREATE TRIGGER [vk_refuse_" + table + "_" + event + "] BEFORE " + event + " ON [" + table +
             "] BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    }
};

}  // namespace vktest
