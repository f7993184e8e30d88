// What the Qt tests of the administration program's windows share: the tiny
// sample campus on the first engine (SQLite), the program folder with its
// vkdb.ini and the shipped vkqbserv.ini, the program state reset and every
// notice recorded. A test class derives from QObject and from
// ServerCampusFixture, and its initTestCase, init and cleanupTestCase call
// StartCampus, FillCampus and StopCampus.
#pragma once

#include <QtTest/QTest>

#include <filesystem>

#include "data/QBSports.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtWindowTest.h"
#include "server/core/shell/ServerState.h"
#include "desktop/ui/VkUQtText.h"

namespace vktest {

class ServerCampusFixture : public QtCampusFixture {
protected:
    // The campus's first sport and its term.
    long m_lSportID = -1;
    long m_lTermID = -1;

    void StartCampus() {
        StartDatabase("QbServer");
        if (QTest::currentTestFailed()) return;
        std::filesystem::copy_file(VK_TEST_BIN_DIR "/vkqbserv.ini", m_folder->Path() / "vkqbserv.ini");
    }
    // Before each test: a fresh tiny campus, no program state, no notices.
    void FillCampus() {
        FillTinyCampus();
        if (QTest::currentTestFailed()) return;
        ResetServerState();
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
        CQBSports sports(&m_db);
        QVERIFY(sports.Select("id, term_id", "", "|s|id|e|") > 0);
        m_lSportID = sports.GetAt(0)->GetID();
        m_lTermID = sports.GetAt(0)->GetTermID();
        m_notices.Clear();
    }
    void StopCampus() {
        ResetServerState();
        StopDatabase();
    }
};

}  // namespace vktest
