// Player statistics as the generator's pages show them: the sums of the
// sport the run reads now, the cells of the statistics and roster pages,
// the leaders' rows of the calculations work table and the names the pages
// show. The sums and the formulas are CSportStatisticsSums and
// CStatisticFormulas of the data layer.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/StatisticFormulas.h"
#include "web/WebPages.h"

class CDatabase;

// The sums of the sport the run reads now and the names the pages show are
// the run's (CWebRun::GetStatisticsSums, CWebRun::GetWebNameLookups).

// The cell text of one player's statistic (the player statistic rule of
// the statistics and roster pages): a plain statistic's sum as a whole
// number, a formula's value with three decimals ("0.000" when it cannot be
// computed), each in a font of the colour. The colour is written as given:
// the caller passes a checked colour.
CString StatisticCellText(CStatisticFormulas& formulas, int nStatistic, const CStatisticTotals& totals,
                          const CString& strColor);

// What CStatisticFormulas reads of the statistics and columns it is built
// from, and the formulas built from them.
struct CStatisticFormulasCache {
    std::vector<CString> text;  // per statistic: name, formula, column name
    std::vector<CString> columns;
    std::unique_ptr<CStatisticFormulas> formulas;

    bool BuiltFrom(const std::vector<CQBStatistic>& statistics, const std::vector<CString>& otherColumns) const;
};

// The formulas of a sport's statistics over the columns of its sums, built
// at the first request and kept in the cache while later requests give the
// same statistics (names, formulas, columns) and columns: the roster pages
// of a sport share one set (one for each thread that builds them; the
// run's thread uses the run's, CWebRun::formulas).
CStatisticFormulas& SportStatisticFormulas(CStatisticFormulasCache& cache, const std::vector<CQBStatistic>& statistics,
                                           const std::vector<CString>& columns);

// The leaders of a statistic, computed in memory: at most nMost rows of
// ComputeStatisticResults (statistics: the sport's definitions) by value,
// the best first (SortsDescending), equal values in the order of the
// results - the first rows that FillStatisticCalculationsOn and
// CCalculations::SelectByValue give. Written when there are leaders; Empty
// when there are none, when the statistic cannot be computed or the sport
// keeps no statistics table; Failed on a database error (noted).
WebResult StatisticLeaders(CWebRun& run, CDatabase& db, int nDatabaseType, const CQBSport& sport,
                           const std::vector<CQBStatistic>& statistics, const CQBStatistic& statistic, bool bPerGame,
                           size_t nMost, std::vector<CStatisticResult>& leaders);

// FillStatisticCalculations on a given connection: the work table rows of
// the run (CWebRun::StatisticsRunKey) become the statistic's rows of
// ComputeStatisticResults ("Y" in string_1 for a formula, the value in
// double_1, participant, team and games in integer_1 to integer_3).
// Written when rows were stored; Empty when there were none, when the
// statistic cannot be computed, or (leaving the table alone) for a sport
// without a statistics table; Failed on a database error (noted as a
// failure of the run).
WebResult FillStatisticCalculationsOn(CWebRun& run, CDatabase& db, int nDatabaseType, const CQBSport& sport,
                                      const CQBStatistic& statistic, bool bPerGame);
// The same with only the statistic's nMost leaders (StatisticLeaders) in
// the work table, which SelectByValue then gives as the whole table would
// give its first nMost rows, with the values as the engine stores them.
WebResult FillStatisticLeadersOn(CWebRun& run, CDatabase& db, int nDatabaseType, const CQBSport& sport,
                                 const std::vector<CQBStatistic>& statistics, const CQBStatistic& statistic,
                                 bool bPerGame, size_t nMost);

// The names the statistics and roster pages show, read once per run:
// participants (first, last name and middle initial), team names and the
// league display name of each team ("League :: Sub-league" for a
// sub-league; the league a team hangs on, else its division's league).
class CWebNameLookups {
public:
    struct Person {
        CString first, last, mi;
    };
    bool Load(CDatabase& db, CString& strError);
    // Null when there is no such participant.
    const Person* FindParticipant(long lID) const;
    // Empty when there is no such team / league.
    CString TeamName(long lQBTeamID) const;
    CString LeagueDisplayNameByQBTeamID(long lQBTeamID) const;

private:
    struct Team {
        CString name;
        long division = -1, league = -1;
    };
    struct League {
        CString name;
        long parent = 0;
    };
    CString LeagueDisplayName(long lLeagueID) const;
    std::unordered_map<long, Person> m_people;
    std::unordered_map<long, Team> m_teams;
    std::unordered_map<long, long> m_divisionLeague;
    std::unordered_map<long, League> m_leagues;
};

// "Last, First M" of a participant, escaped.
CString PersonNameHtml(const CWebNameLookups::Person& person);
