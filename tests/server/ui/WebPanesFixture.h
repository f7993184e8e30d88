// What the Qt tests of the administration program's web panes and set-up
// dialogs share: the tiny sample campus on the first engine (SQLite), the
// program folder pointed at it, the program's state loaded from it, every
// notice recorded, and a refusal the database makes for a table.
#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

#include <string>

#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtWindowTest.h"
#include "server/core/shell/ServerState.h"
#include "desktop/ui/VkUQtText.h"

namespace vktest {

class WebPanesFixture : public QtCampusFixture {
protected:
    void StartCampus() { StartDatabase("QbServer"); }
    // Before each test: a fresh tiny campus, the program's state read from
    // it, no notices.
    void FillCampus() {
        FillTinyCampus();
        if (QTest::currentTestFailed()) return;
        ResetServerState();
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
        LoadWebSettingGlobals();
        m_notices.Clear();
    }
    void StopCampus() {
        ResetServerState();
        g_strProgramFolder.Empty();
        StopDatabase();
    }

    long Long(const std::string& sql) { return QueryLong(m_db, sql); }
    // Every UPDATE of the table fails inside the database until the trigger
    // is dropped (DropRefusal).
    void RefuseUpdates(const std::string& table) {
        Exec("CREATE TRIGGER vk_refuse BEFORE UPDATE ON [" + table +
             "] FOR EACH ROW BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    }
    void DropRefusal() { Exec("DROP TRIGGER IF EXISTS vk_refuse"); }
    // Replaces the edit's text as a user types it.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
    // Clicks a radio button or check box on its indicator.
    static void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    }
    // Writes a window's screenshot into the build folder and checks it is
    // not blank.
    static void Shot(QWidget* window, const char* name) { QVERIFY2(SaveScreenshot(window, name), name); }
    // The notice box shown last: its text and caption.
    CRecordingNoticeSink::Notice LastNotice() const {
        const auto notices = m_notices.Notices();
        return notices.empty() ? CRecordingNoticeSink::Notice() : notices.back();
    }
};

}  // namespace vktest
