// The statistical leaders report: for each statistic of the sport chosen to
// print, a block of its ten leading players by total, per game or both, in
// the statistic's direction (the highest first for "DESC" in any case, the
// lowest first otherwise; ties in participant and team order). The
// leaders are computed in memory from the sport's statistics table (every
// game of a player for a team), a formula statistic through the sport's
// bound formulas.
//
// The printed sheet: a page heading with the page number on every page, at
// most four blocks to a page (a statistic printed both ways keeps its two
// blocks on one page), each block a title, the column headings and ten
// rows; the width fitted to the page, the page breaks kept. Names too long
// for their cells wrap at their words, their rows growing; a block that no
// longer fits the rest of a page starts the next, and one longer than a
// page goes on under the next page's heading with its title and headings.
#pragma once

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "data/QBStatistics.h"

class CReportRun;

// The choices the pane stores for one statistic.
struct CLeadersChoice {
    long statisticID = -1;
    bool print = false;
    CString other;  // "Total", "Per Game" or "Both"
    CString sort;   // "DESC" or "ASC"
};

// One line of a leaders block.
struct CLeaderLine {
    long participantID = 0;
    long teamID = 0;
    CString name;  // "Last, First M", or "Member not found in database."
    CString team;
    long games = 0;
    double value = 0.0;
    bool formula = false;
};

class CLeadersReport {
public:
    static constexpr const char* kTotal = "Total";
    static constexpr const char* kPerGame = "Per Game";
    static constexpr const char* kBoth = "Both";
    static constexpr const char* kDescending = "DESC";
    static constexpr const char* kAscending = "ASC";
    static constexpr const char* kMemberNotFound = "Member not found in database.";
    // The players a block lists, and the blocks of a page.
    static constexpr int kLeaders = 10;
    static constexpr int kBlocksPerPage = 4;

    // The sport's statistics in the order they were defined. False with
    // strError on a database error.
    static bool LoadStatistics(long lSportID, std::vector<CQBStatistic>& statistics, CString& strError);
    // Stores print, other and sort of each statistic (those three columns
    // alone); one whose row is gone is passed over. False when a statistic
    // could not be stored (strError says which and why, a line each); the
    // others are stored all the same, and their sport is marked changed, in
    // one transaction. pShown, the statistics as the list read them
    // (LoadStatistics): a statistic whose three columns are no longer
    // stored so is written over by no one's choice: nothing is stored and
    // strError is CQBStatistics::kChangedByAnotherUserText. A store that
    // commits leaves the choices stored in pShown, for the next store.
    // Choices all as pShown holds them are not written: no sport is marked
    // changed and no lock taken.
    static bool StoreChoices(const std::vector<CLeadersChoice>& choices, CString& strError,
                             std::vector<CQBStatistic>* pShown = nullptr);
    // The columns of a statistic that the choices write.
    static bool ChoiceColumn(const char* pszColumn);

    CLeadersReport(long lSportID, const CString& strSportName);
    void SetToday(const COleDateTime& today) { m_today = today; }

    // Reads the statistics, their sums and the names; false with strError
    // on a database error.
    bool Load(CString& strError);
    // The leading players of a statistic (totals, or per game), at most
    // nMax, in its direction. A formula's value is its total whatever
    // bPerGame. None for a sport without a statistics table or a formula
    // that cannot be computed.
    std::vector<CLeaderLine> Leaders(const CQBStatistic& statistic, bool bPerGame, int nMax = kLeaders);

    // Writes sheet 6 of "QBReports.xls" with the blocks of every statistic
    // chosen to print, prints it and saves it as the scratch workbook.
    // Failures are noted in the run. Nothing is started when no statistic
    // is chosen.
    void Print(CReportRun& run);

private:
    struct Impl;
    long m_lSportID;
    CString m_strSportName;
    COleDateTime m_today;
    std::vector<CQBStatistic> m_statistics;
    bool m_bLoaded = false;
    std::shared_ptr<Impl> m_impl;
};
