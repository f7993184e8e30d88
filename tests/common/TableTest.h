// Fixture for the table classes: the tables of the schema, empty, on each
// engine, with vkdb.ini pointing the classes at that engine and every notice
// recorded instead of shown.
#pragma once

#include <memory>

#include "Notice.h"
#include "TestConfig.h"
#include "TestDb.h"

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
        m_sink.reset();
        m_folder.reset();
        DbTest::TearDown();
    }
    // The database kind the classes work with (3 or 1).
    int Kind() const { return Engine().databaseType; }

    CRecordingNoticeSink m_notices;
    std::unique_ptr<ProgramFolderWithIni> m_folder;
    std::unique_ptr<CScopedNoticeSink> m_sink;
};

}  // namespace vktest
