/*
 * Reads a sport's statistics table into sums held in memory and works out the value of a
 * statistic, plain or formula, over them. Load must succeed first; its column order then gives the
 * positions that CStatisticFormulas uses to find a sum. The two functions at the end arrange the
 * loaded totals as participant and team rows and pass them to ComputeResults, which evaluates one
 * statistic for each row.
 */
#include "data/StatisticFormulas.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "data/QBGames.h"
#include "data/SportStatistics.h"
#include "dbcore/VkTable.h"
#include "util/VkUFunctions.h"

// ---------------------------------------------------------- CStatisticFormulas

namespace {

// A finite value, or 0.
double Finite(double d) { return std::isfinite(d) && d != 0.0 ? d : 0.0; }

// Every "[name]" of a formula has its "]": a "[" without one, or a "]"
// without its "[", leaves the formula unreadable.
bool BracketsClosed(const CString& formula) {
    // Brackets cannot nest: "[a][b]" passes, "[a[b]]" fails at the second "[". A text without
    // brackets passes.
    bool open = false;
    for (int i = 0; i < formula.GetLength(); ++i) {
        if (formula[i] == '[') {
            if (open) return false;
            open = true;
        } else if (formula[i] == ']') {
            if (!open) return false;
            open = false;
        }
    }
    return !open;
}

}  // namespace

// Works in two passes, because a formula may name a statistic that stands later in the list. An
// item's position equals that of its definition, so callers can use their own list index in Value.
CStatisticFormulas::CStatisticFormulas(const std::vector<CQBStatistic>& statistics,
                                       const std::vector<CString>& columns) {
    m_items.resize(statistics.size());
    for (size_t i = 0; i < statistics.size(); ++i) {
        Item& item = m_items[i];
        item.name = statistics[i].GetStatName();
        item.formula = statistics[i].GetFormula();
        // A formula names other statistics in brackets; anything else in the
        // formula field is read as the column's name, as the pages always did.
        item.isFormula = !item.formula.IsEmpty() && (item.formula.Find('[') >= 0 || item.formula.Find(']') >= 0);
        if (!item.isFormula) {
            // Text in the formula field takes precedence over the column name. It is lower-cased
            // because the table's columns are held that way; without a match the column stays -1
            // and Value refuses the statistic.
            const CString column = LowerCase(item.formula.IsEmpty() ? statistics[i].GetColumnName() : item.formula);
            for (size_t c = 0; c < columns.size(); ++c)
                if (columns[c] == column) item.column = static_cast<int>(c);
        }
    }
    // References are resolved once every name is known.
    for (Item& item : m_items) {
        // A formula skipped here keeps resolved false and has no bound object, so Value must test
        // resolved before it touches bound.
        if (!item.isFormula || !BracketsClosed(item.formula)) continue;
        item.bound = std::make_unique<CBoundFormula>(item.formula);
        item.resolved = item.bound->GetReferenceCount() > 0;
        for (int r = 0; r < item.bound->GetReferenceCount(); ++r) {
            // The target is stored even when it is -1, so that position r in references stays the
            // position of reference r in the bound formula.
            const int target = Find(item.bound->GetReferenceName(r));
            item.references.push_back(target);
            if (target < 0) item.resolved = false;
        }
    }
}

// An exact match wins at once, even after matches that differ in case. With "Goals" and "GOALS" in
// the list, "GOALS" finds the second, but "goals" matches both only by case and gives -1.
int CStatisticFormulas::Find(const CString& strName) const {
    int folded = -1, foldedCount = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].name == strName) return static_cast<int>(i);
        if (m_items[i].name.CompareNoCase(strName) == 0) {
            folded = static_cast<int>(i);
            ++foldedCount;
        }
    }
    return foldedCount == 1 ? folded : -1;
}

// The index is not checked here or in GetColumn: it must be from 0 to GetCount() - 1. Value checks
// its own.
bool CStatisticFormulas::IsFormula(int nStatistic) const { return m_items[static_cast<size_t>(nStatistic)].isFormula; }

int CStatisticFormulas::GetColumn(int nStatistic) const { return m_items[static_cast<size_t>(nStatistic)].column; }

bool CStatisticFormulas::Value(int nStatistic, const CStatisticTotals& totals, double& dValue) {
    dValue = 0.0;
    if (nStatistic < 0 || nStatistic >= GetCount()) return false;
    Item& item = m_items[static_cast<size_t>(nStatistic)];
    if (!item.isFormula) {
        if (item.column < 0) return false;
        dValue = Finite(totals.Sum(item.column));
        return true;
    }
    // A busy item is already being evaluated further up the call chain. If A uses [B] and B uses
    // [A], the inner call for A returns false here, which makes B and then A fail instead of
    // recursing without end.
    if (!item.resolved || item.busy) return false;
    // The references first (they may be formulas that use their own bound
    // values), then this formula's values.
    item.busy = true;
    std::vector<double> values(item.references.size(), 0.0);
    bool ok = true;
    for (size_t r = 0; r < item.references.size() && ok; ++r) ok = Value(item.references[r], totals, values[r]);
    // Cleared before the failure return as well; otherwise one failed evaluation would block this
    // statistic for later calls. It also lets two references share a formula, which is then
    // evaluated once for each.
    item.busy = false;
    if (!ok) return false;
    for (size_t r = 0; r < values.size(); ++r) item.bound->SetValue(static_cast<int>(r), values[r]);
    dValue = Finite(item.bound->Value(0));
    return true;
}

// -------------------------------------------------------- CSportStatisticsSums

namespace {

// A total just created by the map has no sums yet, so it is sized on its first row. The games
// count is a count of rows, which relies on the table holding one row per team, game and
// participant.
void AddRow(CStatisticTotals& totals, const std::vector<double>& values) {
    if (totals.sums.size() < values.size()) totals.sums.resize(values.size(), 0.0);
    ++totals.games;
    for (size_t i = 0; i < values.size(); ++i) totals.sums[i] += values[i];
}

}  // namespace

// Earlier results are cleared first, so references obtained from Totals or the maps do not survive
// another Load. After false the sums may cover only part of the table and must not be used.
bool CSportStatisticsSums::Load(CDatabase& db, int nDatabaseType, const CQBSport& sport, CString& strError) {
    m_lSportID = sport.GetID();
    m_strTable = sport.GetStatisticsTable();
    m_columns.clear();
    m_byTeamPlayer.clear();
    m_byKind.clear();
    // The name becomes part of the statement text below, so it is checked before any statement is
    // built.
    if (!IsStatisticsTableName(m_strTable)) {
        strError.Format("Invalid statistics table name \"%s\".", m_strTable);
        return false;
    }
    CVkStatementRunner runner(&db, nDatabaseType);
    // The sport's league games and its bracket games.
    std::set<long> leagueGames, bracketGames;
    // Both sets are needed before the rows are read, since each row is assigned to its kind of
    // game as it arrives.
    CQBGames games(&db);
    if (!games.GetLeagueQBGameIDsByQBSportID(m_lSportID, leagueGames) ||
        !games.GetBracketQBGameIDsByQBSportID(m_lSportID, bracketGames)) {
        strError = games.GetLastError();
        return false;
    }
    // Every row of the table, summed as it is read.
    std::vector<int> columnOf;  // per result column: position in m_columns, -1 for a key
    int teamField = -1, playerField = -1, gameField = -1;
    std::vector<double> values;
    const bool ok = runner.ForEachRecord(CString::Sprintf("SELECT * FROM |s|%s|e|", m_strTable), [&](CDynamicRecordset& rs) {
        // The layout is worked out once, on the first record. Fields qb_team_id, participant_id,
        // qb_game_id, qb_sport_id, goals, assists give columnOf -1, -1, -1, -1, 0, 1, and
        // m_columns goals, assists.
        if (columnOf.empty()) {
            for (int i = 0; i < rs.GetODBCFieldCount(); ++i) {
                const CString name = LowerCase(rs.GetFieldName(i));
                if (name == "qb_team_id") teamField = i;
                else if (name == "participant_id") playerField = i;
                else if (name == "qb_game_id") gameField = i;
                if (name == "qb_team_id" || name == "participant_id" || name == "qb_game_id" || name == "qb_sport_id") {
                    columnOf.push_back(-1);
                } else {
                    columnOf.push_back(static_cast<int>(m_columns.size()));
                    m_columns.push_back(name);
                }
            }
            values.assign(m_columns.size(), 0.0);
        }
        // The values buffer is reused for each record; every statistic position is overwritten, so
        // nothing carries over from the row before.
        for (size_t i = 0; i < columnOf.size(); ++i)
            if (columnOf[i] >= 0) values[static_cast<size_t>(columnOf[i])] = rs.GetField(static_cast<int>(i))->AsDouble();
        const long team = teamField >= 0 ? rs.GetField(teamField)->AsLong() : 0;
        const long player = playerField >= 0 ? rs.GetField(playerField)->AsLong() : 0;
        const long game = gameField >= 0 ? rs.GetField(gameField)->AsLong() : 0;
        // The key here is team then participant, while m_byKind starts with the participant. Both
        // are long, so the compiler would not notice a swap.
        AddRow(m_byTeamPlayer[{team, player}], values);
        if (leagueGames.count(game)) AddRow(m_byKind[{player, team, LeagueGame}], values);
        else if (bracketGames.count(game)) AddRow(m_byKind[{player, team, BracketGame}], values);
    });
    if (!ok) {
        strError = runner.GetLastError();
        return false;
    }
    // Without column names a plain statistic would find no column and be refused, instead of
    // having the value 0 in a table that has no rows yet.
    if (m_columns.empty()) {
        // No rows: the columns come from the table's (empty) result.
        CDynamicRecordset rs(&db);
        if (rs.Open(CVkUFunctions::SQLColumnEscape(CString::Sprintf("SELECT * FROM |s|%s|e| WHERE 1 = 0", m_strTable),
                                                   nDatabaseType)) >= 0) {
            for (int i = 0; i < rs.GetODBCFieldCount(); ++i) {
                const CString name = LowerCase(rs.GetFieldName(i));
                if (name != "qb_team_id" && name != "participant_id" && name != "qb_game_id" && name != "qb_sport_id")
                    m_columns.push_back(name);
            }
            rs.Close();
        }
    }
    return true;
}

// Returns a reference into this object, for an unknown pair to the shared empty total, so a caller
// can read sums without testing for a missing player.
const CStatisticTotals& CSportStatisticsSums::Totals(long lQBTeamID, long lParticipantID) const {
    const auto it = m_byTeamPlayer.find({lQBTeamID, lParticipantID});
    return it == m_byTeamPlayer.end() ? m_none : it->second;
}

// ------------------------------------------------------------ the leaders' rows

namespace {

// One row per entry of totals (participant, team, sums), in their order.
using PlayerTotals = std::vector<std::tuple<long, long, const CStatisticTotals*>>;

bool ComputeResults(const CSportStatisticsSums& sums, const std::vector<CQBStatistic>& statistics,
                    const CQBStatistic& statistic, bool bPerGame, const PlayerTotals& totals,
                    std::vector<CStatisticResult>& results) {
    results.clear();
    // The statistic asked for stands in the list as given.
    std::vector<CQBStatistic> list = statistics;
    int index = -1;
    // A statistic with an id is matched by id, so a renamed one still finds its entry; one without
    // an id is matched by exact name.
    for (size_t i = 0; i < list.size(); ++i)
        if ((statistic.GetID() > 0 && list[i].GetID() == statistic.GetID()) ||
            (statistic.GetID() <= 0 && list[i].GetStatName() == statistic.GetStatName()))
            index = static_cast<int>(i);
    if (index < 0) {
        list.push_back(statistic);
        index = static_cast<int>(list.size()) - 1;
    } else {
        // The given definition replaces the listed one, so its own formula or column is used, also
        // where other formulas refer to it.
        list[static_cast<size_t>(index)] = statistic;
    }
    CStatisticFormulas formulas(list, sums.Columns());
    const bool formula = formulas.IsFormula(index);
    CStatisticTotals none;
    double probe = 0.0;
    // Whether Value succeeds depends on the definitions, never on the sums. One trial over an
    // empty total therefore settles it for all rows, and the loop can ignore the return value.
    if (!formulas.Value(index, none, probe)) return false;
    for (const auto& [participant, team, sum] : totals) {
        CStatisticResult result;
        result.participantID = participant;
        result.teamID = team;
        result.games = sum->games;
        result.formula = formula;
        formulas.Value(index, *sum, result.value);
        // Only a plain sum is divided: 12 over 5 games gives 2.4. A formula's value stays as
        // computed even when bPerGame is set.
        if (!formula && bPerGame) result.value = sum->games > 0 ? Finite(result.value / sum->games) : 0.0;
        results.push_back(result);
    }
    return true;
}

}  // namespace

// The kind of game is dropped from the key, so a participant with league and bracket games for one
// team gets two rows, the league row first. The map's order is already the one wanted.
bool ComputeStatisticResults(const CSportStatisticsSums& sums, const std::vector<CQBStatistic>& statistics,
                             const CQBStatistic& statistic, bool bPerGame, std::vector<CStatisticResult>& results) {
    PlayerTotals totals;
    for (const auto& [key, sum] : sums.TotalsByKind()) totals.emplace_back(std::get<0>(key), std::get<1>(key), &sum);
    return ComputeResults(sums, statistics, statistic, bPerGame, totals, results);
}

bool ComputePlayerStatisticResults(const CSportStatisticsSums& sums, const std::vector<CQBStatistic>& statistics,
                                   const CQBStatistic& statistic, bool bPerGame,
                                   std::vector<CStatisticResult>& results) {
    PlayerTotals totals;
    for (const auto& [key, sum] : sums.TotalsByTeamPlayer()) totals.emplace_back(key.second, key.first, &sum);
    // The source map is ordered by team first, so the rows are sorted again. Keys (team 1,
    // participant 9) and (team 2, participant 3) come out as participant 3, then participant 9.
    std::sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) {
        return std::make_pair(std::get<0>(a), std::get<1>(a)) < std::make_pair(std::get<0>(b), std::get<1>(b));
    });
    return ComputeResults(sums, statistics, statistic, bPerGame, totals, results);
}
