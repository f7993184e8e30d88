// The tiny sample campus on each engine, with the table classes pointed at
// it and every notice recorded (the tests of the desktop programs' logic
// share it). Passwords are hashed with a low work factor
// (the hashes' strength is not under test).
#pragma once

#include <set>
#include <vector>

#include "data/DesktopUsers.h"
#include "data/PasswordHash.h"
#include "data/QBDesktopUserOptions.h"
#include "data/QBGames.h"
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

    // The marks of changed sports: every sport last changed, and its pages
    // last written, long ago.
    static COleDateTime Changed() { return COleDateTime(2020, 1, 1, 0, 0, 0); }
    static COleDateTime Written() { return COleDateTime(2020, 1, 2, 0, 0, 0); }
    void PublishedLongAgo() {
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = " +
             CVkUFunctions::FormatSQLDateTime(Changed(), Kind()).str() + ", " + Q("last_web_creation") + " = " +
             CVkUFunctions::FormatSQLDateTime(Written(), Kind()).str());
    }
    // After PublishedLongAgo and a change: every sport keeps its web-creation
    // stamp, the sports given are marked changed (their change stamp moved
    // to now), and the others (unless bOthersTouched) keep theirs.
    void ExpectMarked(const char* what, const std::set<long>& marked, bool bOthersTouched) {
        CQBSports sports(&Db());
        const int n = sports.ListQBSports("id, last_accessed, last_web_creation");
        ASSERT_GT(n, 1);
        for (int i = 0; i < n; ++i) {
            const CQBSport& s = *sports.GetAt(i);
            EXPECT_EQ(s.GetLastWebCreation(), Written()) << what << ": sport " << s.GetID();
            if (marked.count(s.GetID())) {
                EXPECT_GT(s.GetLastAccessed(), Written() + COleDateTimeSpan(365, 0, 0, 0)) << what << ": sport "
                                                                                           << s.GetID();
            } else if (!bOthersTouched) {
                EXPECT_EQ(s.GetLastAccessed(), Changed()) << what << ": sport " << s.GetID();
            }
        }
    }
    void ExpectMarked(const char* what, long lSportID, bool bOthersTouched) {
        ExpectMarked(what, std::set<long>{lSportID}, bOthersTouched);
    }

    // The sports of the games a filter over qb_games selects (found
    // through the games).
    std::set<long> SportsOfGamesWhere(const CString& where) {
        CQBGames rows(&Db());
        std::vector<long> games;
        for (int i = 0, n = rows.Select("id", where, ""); i < n; ++i) games.push_back(rows.GetAt(i)->GetID());
        std::set<long> ids;
        CQBSports sports(&Db());
        EXPECT_TRUE(sports.SportsOf(QBChangeOf::Game, games, ids)) << sports.GetLastError();
        return ids;
    }
    std::set<long> EverySport() {
        std::set<long> ids;
        CQBSports sports(&Db());
        for (int i = 0, n = sports.ListQBSports("id"); i < n; ++i) ids.insert(sports.GetAt(i)->GetID());
        return ids;
    }

    VkSampleReport m_report;
    long m_lSportID = -1;
    long m_lTermID = -1;
};

}  // namespace vktest
