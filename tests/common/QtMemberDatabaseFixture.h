// The Qt window tests of the member dialogs: the Qt fixture's engine
// (SQLite), program folder and recorded notices, with the member schema's
// tables, empty, in place of the main database's (the two share table
// names, so one file holds one of them), and a popup menu answered as a
// user picks from it. The next LoadEmptySchema or FillTinyCampus of another
// test makes the main schema again.
#pragma once

#include <QtWidgets/QMenu>

#include <memory>

#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtWindowTest.h"
#include "data/Schema.h"

namespace vktest {

class QtMemberDatabaseFixture : public QtCampusFixture {
protected:
    // The member schema's tables, empty; no notices. The main schema's
    // tables are dropped first: on SQLite their names and the member
    // database's collide ("options" and "[Options]").
    void FreshMemberDatabase() {
        QCOMPARE(QString::fromStdString(ResetDatabase(m_db, m_engine.kind)), QString());
        CString error;
        QVERIFY2(VkCreateSchema(m_db, m_engine.databaseType, CString(SchemaFolder().string()), error, true),
                 error.GetString());
        m_notices.Clear();
    }
    // Leaves no member table for the next test class (whose LoadEmptySchema
    // then creates the main schema again).
    void DropMemberSchema() { QCOMPARE(QString::fromStdString(ResetDatabase(m_db, m_engine.kind)), QString()); }
    // Makes every INSERT, UPDATE or DELETE of the table fail.
    void RefuseWrites(const std::string& table, const char* event) {
        Exec("CREATE TRIGGER [vk_refuse_" + table + "_" + event + "] BEFORE " + event + " ON [" + table +
             "] BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    }
};

// Picks the entry `text` from the next popup menu that opens (the entries
// it offered go to *offered); with no such entry the menu is closed.
inline void ChoosePopupMenuEntry(const QString& text, std::shared_ptr<QStringList> offered = {}) {
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [text, offered, tries, poll] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++*tries < 200) QTimer::singleShot(10, *poll);
            return;
        }
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (offered) offered->append(action->text());
            if (action->text() == text) chosen = action;
        }
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    };
    QTimer::singleShot(0, *poll);
}

}  // namespace vktest
