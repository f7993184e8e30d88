// Player statistics of a sport: the sums of its statistics table, read once
// and summed in memory per team and participant, and the values of the
// sport's statistics over those sums (the web pages, the roster and the
// reports show them).
//
// A statistic is plain (its values stand in its column of the statistics
// table) or a formula over other statistics of the sport, named in square
// brackets ("[Points]/[Games]"). A formula's references are bound into the
// parsed formula (CBoundFormula), never pasted into its text: a reference to
// a plain statistic reads the sum of its column, a reference to another
// formula that formula's value. A division by zero gives 0 and a value that
// is not finite counts as 0, so no page, report or table shows inf or NaN.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "formula/FormulaBound.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"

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
    // Per team and participant (in that order): the sums over every game.
    const std::map<std::pair<long, long>, CStatisticTotals>& TotalsByTeamPlayer() const { return m_byTeamPlayer; }

private:
    long m_lSportID = -1;
    CString m_strTable;
    std::vector<CString> m_columns;
    std::map<std::pair<long, long>, CStatisticTotals> m_byTeamPlayer;
    std::map<KindKey, CStatisticTotals> m_byKind;
    CStatisticTotals m_none;
};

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
// The same rows over every game of a participant for a team, whatever its
// kind (the printed leaders): one row per participant and team, in
// participant and team order.
bool ComputePlayerStatisticResults(const CSportStatisticsSums& sums, const std::vector<CQBStatistic>& statistics,
                                   const CQBStatistic& statistic, bool bPerGame,
                                   std::vector<CStatisticResult>& results);
