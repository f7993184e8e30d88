// Player statistics as the generator's pages show them: the sums of a
// sport's statistics table, read once per sport and summed in memory, and
// the values of the sport's statistics over those sums.
//
// A statistic is plain (its values stand in its column of the statistics
// table) or a formula over other statistics of the sport, named in square
// brackets ("[Points]/[Games]"). A formula's references are bound into the
// parsed formula (CBoundFormula), never pasted into its text: a reference to
// a plain statistic reads the sum of its column, a reference to another
// formula that formula's value. A division by zero gives 0 and a value that
// is not finite counts as 0, so no page shows inf or NaN.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "FormulaBound.h"
#include "QBSports.h"
#include "QBStatistics.h"
#include "WebPages.h"

class CDatabase;

// The sums of a set of per-game statistics rows: how many rows, and per
// column of the table (CSportStatisticsSums::Columns) the sum of its values.
// A set of no rows sums to 0.
struct CStatisticTotals {
    long games = 0;
    std::vector<double> sums;
    double Sum(int nColumn) const {
        return nColumn >= 0 && nColumn < static_cast<int>(sums.size()) ? sums[static_cast<size_t>(nColumn)] : 0.0;
    }
};

// The values of the statistics of one sport.
class CStatisticFormulas {
public:
    // statistics: every definition of the sport; columns: the statistic
    // columns of the sport's table (lower case), whose positions the sums
    // use.
    CStatisticFormulas(const std::vector<CQBStatistic>& statistics, const std::vector<CString>& columns);
    CStatisticFormulas(const CStatisticFormulas&) = delete;
    CStatisticFormulas& operator=(const CStatisticFormulas&) = delete;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The statistic by its name: the exact name, else the one name that
    // differs only in case; -1 when the sport has none.
    int Find(const CString& strName) const;
    // The statistic has a formula (the text holds "[" or "]").
    bool IsFormula(int nStatistic) const;
    // The position of a plain statistic's column in the sums, -1 when the
    // table has no such column (or the statistic is a formula).
    int GetColumn(int nStatistic) const;

    // The statistic's value over the sums: a plain statistic's column sum,
    // a formula's value. False when a formula cannot be computed: a
    // reference without "]", one to a statistic the sport lacks, to a
    // plain statistic without a column, to a formula that cannot be
    // computed or refers back to itself, or a formula without any
    // reference; dValue is then 0.
    bool Value(int nStatistic, const CStatisticTotals& totals, double& dValue);

private:
    struct Item {
        CString name;
        CString formula;
        int column = -1;
        bool isFormula = false;
        bool resolved = false;  // every reference names a statistic
        std::unique_ptr<CBoundFormula> bound;
        std::vector<int> references;  // per reference of bound, the statistic
        bool busy = false;            // being evaluated (a cycle guard)
    };
    std::vector<Item> m_items;
};

// Every row of a sport's statistics table, read with one statement (and the
// sport's games with two more), summed per team and participant.
class CSportStatisticsSums {
public:
    // Which games a row's sums belong to.
    enum GameKind { LeagueGame = 0, BracketGame = 1 };

    // Reads the table of the sport (which must have one) on the connection.
    // False with strError on a database error or a table name that is not a
    // statistics table's.
    bool Load(CDatabase& db, int nDatabaseType, const CQBSport& sport, CString& strError);

    long GetSportID() const { return m_lSportID; }
    const CString& GetTableName() const { return m_strTable; }
    // The statistic columns of the table, lower case.
    const std::vector<CString>& Columns() const { return m_columns; }

    // The sums of the participant's rows for the team, over every game.
    const CStatisticTotals& Totals(long lQBTeamID, long lParticipantID) const;
    // Per participant and team (in that order) and kind of game: the sums
    // over the sport's league games (of its divisions, no bracket) and over
    // its bracket games; rows of other games are in neither.
    using KindKey = std::tuple<long, long, int>;  // participant, team, kind
    const std::map<KindKey, CStatisticTotals>& TotalsByKind() const { return m_byKind; }

private:
    long m_lSportID = -1;
    CString m_strTable;
    std::vector<CString> m_columns;
    std::map<std::pair<long, long>, CStatisticTotals> m_byTeamPlayer;
    std::map<KindKey, CStatisticTotals> m_byKind;
    CStatisticTotals m_none;
};

// The sums of the sport the run reads now: loaded at the first request for
// that sport on that connection, kept until another sport is asked for or
// ResetStatisticsSums. Null after a database error (reported as a notice).
const CSportStatisticsSums* GetStatisticsSums(CDatabase& db, int nDatabaseType, const CQBSport& sport);
// Forgets the sums held (the data changed, or another database is read).
void ResetStatisticsSums();

// The key under which the run's statistic rows stand in the calculations
// work table (one per process).
CString StatisticsRunKey(CDatabase& db);

// The cell text of one player's statistic (the player statistic rule of
// the statistics and roster pages): a plain statistic's sum as a whole
// number, a formula's value with three decimals ("0.000" when it cannot be
// computed), each in a font of the colour. The colour is written as given:
// the caller passes a checked colour.
CString StatisticCellText(CStatisticFormulas& formulas, int nStatistic, const CStatisticTotals& totals,
                          const CString& strColor);

// The statistic rows for the leaders lists, one per participant, team and
// kind of game (see CSportStatisticsSums::TotalsByKind), in participant and
// team order: the value, the number of games and whether it comes from a
// formula. bPerGame divides a plain statistic's sum by the games. False
// (and no rows) when the statistic cannot be computed: a plain statistic
// whose column the table lacks, or a formula that cannot be computed.
struct CStatisticResult {
    long participantID = 0;
    long teamID = 0;
    long games = 0;
    double value = 0.0;
    bool formula = false;
};
bool ComputeStatisticResults(const CSportStatisticsSums& sums, const std::vector<CQBStatistic>& statistics,
                             const CQBStatistic& statistic, bool bPerGame, std::vector<CStatisticResult>& results);

// FillStatisticCalculations on a given connection: the work table rows of
// the run (StatisticsRunKey) become the statistic's rows of
// ComputeStatisticResults ("Y" in string_1 for a formula, the value in
// double_1, participant, team and games in integer_1 to integer_3).
// Written when rows were stored; Empty when there were none, when the
// statistic cannot be computed, or (leaving the table alone) for a sport
// without a statistics table; Failed on a database error (noted as a
// failure of the run).
WebResult FillStatisticCalculationsOn(CDatabase& db, int nDatabaseType, const CQBSport& sport,
                                      const CQBStatistic& statistic, bool bPerGame);

// The names the statistics and roster pages show, read once per run:
// participants (first, last name and middle initial), team names and the
// league display name of each team ("League :: Sub-league" for a
// sub-league; the league a team hangs on, else its division's league).
class CWebNameLookups {
public:
    struct Person {
        CString first, last, mi;
    };
    bool Load(CDatabase& db, int nDatabaseType, CString& strError);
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
    std::map<long, Person> m_people;
    std::map<long, Team> m_teams;
    std::map<long, long> m_divisionLeague;
    std::map<long, League> m_leagues;
};

// The run's names (loaded at the first call on that connection, forgotten
// by ResetStatisticsSums). Null after a database error (then noted as a
// failure of the run).
const CWebNameLookups* GetWebNameLookups(CDatabase& db, int nDatabaseType);
