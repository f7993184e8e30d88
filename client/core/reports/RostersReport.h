// The rosters report: one printed page per team, with each player's member
// number and name and, on request, the player's number of games and one
// column per statistic of the sport. A plain statistic shows its sum over
// the player's games for the team, fractions kept; a formula statistic its
// value over those sums through the sport's bound formulas (three
// decimals), "ERR" when it cannot be computed.
//
// The lists of the rosters pane (league, division, team) come from here
// too, each with " <All>" (id 0) first; " <All>" in a list stands for every
// team of the level above it.
#pragma once

#include <vector>

#include "desktop/core/ChoiceLists.h"
#include "platform/CString.h"
#include "platform/OleDateTime.h"

class CReportRun;

// The teams a run prints: the most specific id above 0 decides (a team, the
// teams of a division, the teams of a league and its sub-leagues); all 0:
// every team of the sport.
struct CRostersSelection {
    long leagueID = 0;
    long divisionID = 0;
    long teamID = 0;
    bool operator==(const CRostersSelection& o) const {
        return leagueID == o.leagueID && divisionID == o.divisionID && teamID == o.teamID;
    }
};

class CRostersReport {
public:
    static constexpr const char* kNoTeams = "No teams found for selection.";
    static constexpr const char* kNoPlayers = "No Players found.";
    static constexpr const char* kFormulaError = "ERR";

    // ---- the pane's lists, sorted as the pane shows them, " <All>" first
    // The sport's leagues, each sub-league as "league :: sub-league".
    static bool ListLeagues(long lSportID, std::vector<CIdEntry>& entries, CString& strError);
    // The scheduled divisions of the league and its sub-leagues; no entry
    // at all (not even " <All>") when it has none.
    static bool ListDivisions(long lLeagueID, std::vector<CIdEntry>& entries, CString& strError);
    // The division's teams; no entry when it has none.
    static bool ListTeams(long lDivisionID, std::vector<CIdEntry>& entries, CString& strError);

    // The selection of the pane's lists (each entry's id, the lower lists
    // only when enabled): the lowest enabled list decides, and its " <All>"
    // stands for the entry chosen in the list above it.
    static CRostersSelection Select(long lLeagueEntry, bool bDivisionEnabled, long lDivisionEntry,
                                    bool bTeamEnabled, long lTeamEntry);

    CRostersReport(long lSportID, bool bShowStatistics);
    // The date of the titles (today unless set).
    void SetToday(const COleDateTime& today) { m_today = today; }

    // The outcome of Print: Ran (the run tells what printed and what
    // failed), or NoTeams (the selection holds no team: nothing was
    // started).
    enum class Result { Ran, NoTeams };
    // Fills sheet 6 of "QBReports.xls" once per team (one spreadsheet
    // program for the whole run), prints it and saves it as the scratch
    // workbook. A database or spreadsheet failure is noted in the run; a
    // template that does not open ends the run.
    Result Print(CReportRun& run, const CRostersSelection& selection);

private:
    long m_lSportID;
    bool m_bShowStatistics;
    COleDateTime m_today;
};
