// The tiny sample campus on each engine, with the table classes pointed at
// it and every notice recorded (the tests of the desktop programs' logic
// share it). Passwords are hashed with a low work factor
// (the hashes' strength is not under test).
#pragma once

#include "data/DesktopUsers.h"
#include "data/PasswordHash.h"
#include "data/QBDesktopUserOptions.h"
#include "data/QBSports.h"
#include "tools/SampleCampus.h"
#include "tests/common/TableTest.h"
#include "util/VkUFunctions.h"

namespace vktest {

class TinyCampusTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        if (!Ready()) return;
        CPasswordHash::SetIterations(1000);
        VkSampleOptions options;
        options.size = VkSampleSize::Tiny;
        CString error;
        ASSERT_TRUE(VkBuildSampleCampus(Db(), Kind(), options, m_report, error)) << error;
        CQBSports sports(&Db());
        ASSERT_GT(sports.Select("id, term_id, sport_name", "", "|s|id|e|"), 0);
        m_lSportID = sports.GetAt(0)->GetID();
        m_lTermID = sports.GetAt(0)->GetTermID();
    }
    void TearDown() override {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        TableTest::TearDown();
    }

    // The generated password of a sample user.
    CString Password(const char* user) const {
        for (const VkSampleLogin& l : m_report.logins)
            if (l.user == user) return l.password;
        return CString();
    }
    CQBDesktopUserOption Rights(const char* user) {
        CDesktopUsers users(&Db());
        EXPECT_GT(users.Select("", CString::Sprintf("|s|user_name|e| = '%s'", user), ""), 0);
        CQBDesktopUserOptions options(&Db());
        EXPECT_GT(options.GetQBDesktopUserOptionByDesktopUserID(users.GetAt(0)->GetID(), "", ""), 0);
        return *options.GetAt(0);
    }
    // A count of rows (a complete SELECT COUNT(*) statement with markers).
    long Count(const CString& table, const CString& where = "") {
        CString sql = CString::Sprintf("SELECT COUNT(*) AS n FROM %s", Q(table.str()));
        if (!where.IsEmpty()) sql += " WHERE " + CVkUFunctions::SQLColumnEscape(where, Kind());
        return QueryLong(Db(), sql.str());
    }

    VkSampleReport m_report;
    long m_lSportID = -1;
    long m_lTermID = -1;
};

}  // namespace vktest
