// What the Qt tests of the administration program's windows share: the tiny
// sample campus on the first engine (SQLite), the program folder with its
// vkdb.ini and the shipped vkqbserv.ini, the program state reset and every
// notice recorded. A test class derives from QObject and from
// ServerCampusFixture, and its initTestCase, init and cleanupTestCase call
// StartCampus, FillCampus and StopCampus.
#pragma once

#include <QtTest/QtTest>

#include <filesystem>
#include <memory>

#include "Notice.h"
#include "PasswordHash.h"
#include "QBSports.h"
#include "QtWindowTest.h"
#include "SampleCampus.h"
#include "ServerState.h"
#include "TestConfig.h"
#include "TestDb.h"
#include "VkUQtText.h"

namespace vktest {

class ServerCampusFixture {
protected:
    DbEngine m_engine;
    CDatabase m_db;
    std::unique_ptr<ProgramFolderWithIni> m_folder;
    CRecordingNoticeSink m_notices;
    std::unique_ptr<CScopedNoticeSink> m_sink;
    VkSampleReport m_report;
    // The campus's first sport and its term.
    long m_lSportID = -1;
    long m_lTermID = -1;

    void StartCampus() {
        m_engine = AvailableEngines().front();
        QVERIFY2(m_engine.setupError.empty(), m_engine.setupError.c_str());
        m_db.Open(m_engine.dsn.c_str());
        m_folder = std::make_unique<ProgramFolderWithIni>(m_engine.dsn, m_engine.driverSetting);
        std::filesystem::copy_file(VK_TEST_BIN_DIR "/vkqbserv.ini", m_folder->Path() / "vkqbserv.ini");
        m_sink = std::make_unique<CScopedNoticeSink>(m_notices);
        CPasswordHash::SetIterations(1000);
    }
    // Before each test: a fresh tiny campus, no program state, no notices.
    void FillCampus() {
        QCOMPARE(QString::fromStdString(LoadSchema(m_db, m_engine)), QString());
        VkSampleOptions options;
        options.size = VkSampleSize::Tiny;
        m_report = VkSampleReport();
        CString error;
        QVERIFY2(VkBuildSampleCampus(m_db, m_engine.databaseType, options, m_report, error), error.GetString());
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
        m_sink.reset();
        m_folder.reset();
        m_db.Close();
    }
};

}  // namespace vktest
