// What the window tests of both desktop programs share: the first engine's
// database open, a program folder with the vkdb.ini naming it, every notice
// recorded, and a fresh tiny sample campus on demand.
#pragma once

#include <QtTest/QtTest>

#include <memory>

#include "Notice.h"
#include "PasswordHash.h"
#include "SampleCampus.h"
#include "TestConfig.h"
#include "TestDb.h"

namespace vktest {

class ProgramTestDb {
protected:
    DbEngine m_engine;
    CDatabase m_db;
    std::unique_ptr<ProgramFolderWithIni> m_folder;
    CRecordingNoticeSink m_notices;
    std::unique_ptr<CScopedNoticeSink> m_sink;
    VkSampleReport m_report;

    void OpenProgramDb() {
        m_engine = AvailableEngines().front();
        QVERIFY2(m_engine.setupError.empty(), m_engine.setupError.c_str());
        m_db.Open(m_engine.dsn.c_str());
        m_folder = std::make_unique<ProgramFolderWithIni>(m_engine.dsn, m_engine.driverSetting);
        m_sink = std::make_unique<CScopedNoticeSink>(m_notices);
        CPasswordHash::SetIterations(1000);
    }
    // The tables made anew and a campus of the size asked built on them.
    void BuildCampus(VkSampleSize size = VkSampleSize::Tiny) {
        QCOMPARE(QString::fromStdString(LoadSchema(m_db, m_engine)), QString());
        VkSampleOptions options;
        options.size = size;
        m_report = VkSampleReport();
        CString error;
        QVERIFY2(VkBuildSampleCampus(m_db, m_engine.databaseType, options, m_report, error), error.GetString());
    }
    void CloseProgramDb() {
        m_sink.reset();
        m_folder.reset();
        m_db.Close();
    }
};

}  // namespace vktest
