// What the Qt tests of the desktop program's windows share: the tiny sample
// campus on the first engine (SQLite), the program pointed at it with every
// notice recorded, and helpers to drive a modal dialog and to keep a
// screenshot of a window. A test class derives from QObject and from
// CampusWindowFixture, and its initTestCase, init and cleanupTestCase call
// StartCampus, FillCampus and StopCampus.
#pragma once

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "client/core/shell/ClientState.h"
#include "platform/Notice.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/QtWindowTest.h"
#include "tools/SampleCampus.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"
#include "desktop/ui/VkUQtText.h"

namespace vktest {

// Writes a window's screenshot into the build folder and checks it is not blank.
inline void Screenshot(QWidget* window, const char* name) { QVERIFY2(SaveScreenshot(window, name), name); }

class CampusWindowFixture : public QtCampusFixture {
protected:
    // Once for the test class: the engine, the program folder with its
    // vkdb.ini, the notice recorder.
    void StartCampus() {
        StartDatabase("QbClient");
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
    }
    // Before each test: a fresh tiny campus, no program state, no notices.
    void FillCampus() {
        FillTinyCampus();
        ResetClientState();
    }
    void StopCampus() { StopDatabase(); }

    // The campus's first sport made current, with its term.
    void CurrentSportOfTheCampus() {
        g_lSportID = QueryLong(m_db, "SELECT MIN(id) FROM qb_sports");
        g_lTermID = QueryLong(m_db, "SELECT term_id FROM qb_sports WHERE id = " + std::to_string(g_lSportID));
        struct Names : CRecordset {
            using CRecordset::CRecordset;
            CString term, sport;
            void DoFieldExchange(CFieldExchange*) override {
                GetColumnText(0, term);
                GetColumnText(1, sport);
            }
        } rs(&m_db);
        rs.Open(AFX_DB_USE_DEFAULT_TYPE,
                ("SELECT t.term_name, s.sport_name FROM qb_sports s JOIN terms t ON t.id = s.term_id WHERE s.id = " +
                 std::to_string(g_lSportID))
                    .c_str());
        while (!rs.IsEOF()) rs.MoveNext();
        g_strTermName = rs.term;
        g_strSportName = rs.sport;
    }
};

}  // namespace vktest
