// What the Qt tests of windows on a database share: the first engine
// (SQLite), the program folder with its vkdb.ini, every notice recorded,
// and before each test an empty schema or the tiny sample campus. A test
// class derives from QObject and from QtCampusFixture (or a program's
// fixture built on it) and calls StartDatabase once, LoadEmptySchema or
// FillTinyCampus before each test and StopDatabase at the end.
#pragma once

#include <QtTest/QTest>

#include <memory>
#include <string>

#include "uikit/BalloonTip.h"
#include "platform/Notice.h"
#include "data/PasswordHash.h"
#include "tools/SampleCampus.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"

namespace vktest {

class QtCampusFixture {
protected:
    DbEngine m_engine;
    CDatabase m_db;
    std::unique_ptr<ProgramFolderWithIni> m_folder;
    CRecordingNoticeSink m_notices;
    std::unique_ptr<CScopedNoticeSink> m_sink;
    VkSampleReport m_report;

    // The engine, the program folder with its vkdb.ini, the notice recorder
    // (notices titled with the program's name, when one is given); passwords
    // hashed with a low work factor (their strength is not under test).
    void StartDatabase(const char* programName = nullptr) {
        m_engine = AvailableEngines().front();
        QVERIFY2(m_engine.setupError.empty(), m_engine.setupError.c_str());
        m_db.Open(m_engine.dsn.c_str());
        m_folder = std::make_unique<ProgramFolderWithIni>(m_engine.dsn, m_engine.driverSetting);
        m_sink = std::make_unique<CScopedNoticeSink>(m_notices);
        if (programName) SetNoticeAppTitle(programName);
        CPasswordHash::SetIterations(1000);
    }
    // Every table empty, no notices.
    void LoadEmptySchema() {
        QCOMPARE(QString::fromStdString(LoadSchema(m_db, m_engine)), QString());
        m_notices.Clear();
    }
    // A fresh tiny campus, no notices.
    void FillTinyCampus() { FillCampus(VkSampleSize::Tiny); }
    // A fresh campus of that size, no notices.
    void FillCampus(VkSampleSize size) {
        LoadEmptySchema();
        VkSampleOptions options;
        options.size = size;
        m_report = VkSampleReport();
        CString error;
        QVERIFY2(VkBuildSampleCampus(m_db, m_engine.databaseType, options, m_report, error), error.GetString());
        m_notices.Clear();
    }
    void StopDatabase() {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        m_sink.reset();
        m_folder.reset();
        m_db.Close();
    }

    // The generated password of a sample user.
    CString Password(const char* user) const {
        for (const VkSampleLogin& l : m_report.logins)
            if (l.user == user) return l.password;
        return CString();
    }
    long Count(const std::string& table, const std::string& where = "") {
        return QueryLong(m_db, "SELECT COUNT(*) FROM [" + table + "]" + (where.empty() ? "" : " WHERE " + where));
    }
    void Exec(const std::string& sql) { m_db.ExecuteSQL(sql.c_str()); }
    // A failure of the database as a window shows it: no balloon, on the
    // screen or among the notices (count in all, each a message box), the
    // last of them holding what.
    void ExpectFailureBox(const char* what, size_t count = 1) {
        QVERIFY(!CBalloonTip::Current() || !CBalloonTip::Current()->isVisible());
        QCOMPARE(m_notices.Count(), count);
        for (const auto& notice : m_notices.Notices()) QVERIFY2(!notice.balloon, notice.text.GetString());
        QVERIFY2(m_notices.LastText().Find(what) >= 0, m_notices.LastText().GetString());
    }
};

}  // namespace vktest
