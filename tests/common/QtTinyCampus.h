// The tiny sample campus on the first engine (SQLite) for the Qt tests of
// the shared windows: the table classes pointed at it and every notice
// recorded. A test class holds one; its initTestCase, init and
// cleanupTestCase call Start, Fill and Stop.
#pragma once

#include <QtTest/QtTest>

#include <memory>

#include "Notice.h"
#include "SampleCampus.h"
#include "TestConfig.h"
#include "TestDb.h"

namespace vktest {

struct QtTinyCampus {
    DbEngine engine;
    CDatabase db;
    std::unique_ptr<ProgramFolderWithIni> folder;
    CRecordingNoticeSink notices;
    std::unique_ptr<CScopedNoticeSink> sink;

    // Once for the test class: the engine, the program folder with its
    // vkdb.ini, the notice recorder.
    void Start() {
        engine = AvailableEngines().front();
        QVERIFY2(engine.setupError.empty(), engine.setupError.c_str());
        db.Open(engine.dsn.c_str());
        folder = std::make_unique<ProgramFolderWithIni>(engine.dsn, engine.driverSetting);
        sink = std::make_unique<CScopedNoticeSink>(notices);
    }
    // Before each test: the schema, the tiny campus, no notices.
    void Fill() {
        QCOMPARE(QString::fromStdString(LoadSchema(db, engine)), QString());
        VkSampleOptions options;
        options.size = VkSampleSize::Tiny;
        VkSampleReport report;
        CString error;
        QVERIFY2(VkBuildSampleCampus(db, engine.databaseType, options, report, error), error.GetString());
        notices.Clear();
    }
    void Stop() {
        sink.reset();
        folder.reset();
        db.Close();
    }
};

}  // namespace vktest
