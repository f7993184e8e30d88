// The printed reports on the tiny sample campus, written into the recording
// stand-in of the spreadsheet program: the campus's sport that keeps player
// statistics made current, the scratch folder in a folder of the test, and
// helpers that put statistics rows of one's own into the sport's table.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/client/core/CampusFixture.h"
#include "client/core/shell/ClientState.h"
#include "tests/common/RecordingReports.h"
#include "data/SportStatistics.h"
#include "util/VkUFunctions.h"

namespace vktest {

// The campus with every workbook a report makes a recording stand-in and
// the user's data folder (scratch workbooks, PDF files) in a folder of the
// test.
class RecordingReportTest : public CampusTest, public RecordingReports {
protected:
    void SetUp() override {
        CampusTest::SetUp();
        if (!Ready()) return;
        StartRecording();
    }
    void TearDown() override {
        StopRecording();
        CampusTest::TearDown();
    }
};

class ReportCampusTest : public RecordingReportTest {
protected:
    CString m_strTable;

    void SetUp() override {
        RecordingReportTest::SetUp();
        if (!Ready()) return;
        m_lSportID = Long("SELECT MIN(|s|id|e|) FROM |s|qb_sports|e| WHERE |s|statistics|e| = 1");
        ASSERT_GT(m_lSportID, 0);
        m_strTable = StatisticsTableName(m_lSportID);
    }

    long Long(const CString& sql) { return QueryLong(Db(), CVkUFunctions::SQLColumnEscape(sql, Kind()).str()); }
    void Sql(const CString& sql) { Exec(CVkUFunctions::SQLColumnEscape(sql, Kind()).str()); }

    // The teams of the sport, of a league, of a division: by name.
    long TeamsOfSport(long lSportID) {
        return Long(CString::Sprintf(
            "SELECT COUNT(*) FROM |s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| = "
            "d.|s|id|e| INNER JOIN |s|qb_leagues|e| l ON d.|s|qb_league_id|e| = l.|s|id|e| WHERE l.|s|qb_sport_id|e| = %ld",
            lSportID));
    }
    // One game's statistics row (values by column).
    void AddStatistics(long lTeamID, long lParticipantID, long lGameID,
                       std::initializer_list<std::pair<const char*, double>> values) {
        CSportStatistics table(m_strTable);
        CSportStatistic row;
        row.SetQBTeamID(lTeamID);
        row.SetParticipantID(lParticipantID);
        row.SetQBGameID(lGameID);
        row.SetQBSportID(m_lSportID);
        for (const auto& [column, value] : values) row.SetValue(column, value);
        ASSERT_TRUE(table.Add(&row)) << table.GetLastError();
    }
    // The sport's statistics rows gone: only the test's own count.
    void EmptyStatistics() { Sql("DELETE FROM |s|" + m_strTable + "|e|"); }
};

}  // namespace vktest
