/*
 * Works out the bonus points a game side earns from its rating, its points scored and its points
 * allowed, and stores the categories behind them. There are two ways to a bonus: the single
 * look-ups select the category rows of one kind into this object and then read the ranges of the
 * first, while LoadSideBonuses reads a sport's categories and ranges into members from which
 * GetLoadedSideBonuses answers without the database. Both must pick the same category and the same
 * range, so a change to one path belongs in the other too. Adding and deleting keep a category and
 * its ranges together in one transaction.
 */
#include "data/QBRankings.h"

#include <algorithm>

#include "data/QBRankingBreakdowns.h"

const CVkColumns<CQBRanking>& CQBRanking::Columns() {
    static const CVkColumns<CQBRanking> columns = {
        {"id", &CQBRanking::id},
        {"qb_sport_id", &CQBRanking::qb_sport_id},
        {"breakdown", &CQBRanking::breakdown},
        {"offense", &CQBRanking::offense},
    };
    return columns;
}

// The breakdown is the category's name, and it also steers the look-ups: "Sportsmanship" and
// "Point Diff" are compared as fixed texts.
CString CQBRanking::Validate() const {
    return breakdown.IsEmpty() ? "Breakdown name can't be blank.\r\n" : "";
}

int CQBRankings::GetQBRankingsByQBSportID(long lQBSportID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID), strOrder);
}

int CQBRankings::GetOffenseQBRankings(long lQBSportID) {
    return Select("", CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|offense|e| = 1", lQBSportID), "");
}

// The defense category has no flag of its own: it is a row that is not offense and not named
// "Sportsmanship". The filter of GetSportsmanshipQBRankings is its counterpart, so the fixed name
// must stay the same in both.
int CQBRankings::GetDefenseQBRankings(long lQBSportID) {
    return Select(
        "", CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|offense|e| = 0 AND |s|breakdown|e| <> 'Sportsmanship'", lQBSportID),
        "");
}

int CQBRankings::GetSportsmanshipQBRankings(long lQBSportID) {
    return Select(
        "", CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|offense|e| = 0 AND |s|breakdown|e| = 'Sportsmanship'", lQBSportID),
        "");
}

// The equals flag of the new ranges keeps its default, false. When the third range fails, for
// instance, the category and the first two ranges are undone with it and -1 comes back.
long CQBRankings::AddCategory(long lQBSportID, const CString& strName, bool bOffense, const std::vector<Range>& ranges) {
    CQBRanking category;
    category.SetQBSportID(lQBSportID);
    category.SetBreakdown(strName);
    category.SetOffense(bOffense);
    long lID = -1;
    const bool ok = RunAtomically([&] {
        lID = Add(&category);
        if (lID <= 0) return false;
        // On the same connection, so that the ranges are written within the transaction that holds
        // the new category.
        CQBRankingBreakdowns breakdowns(m_pDatabase);
        for (const Range& range : ranges) {
            CQBRankingBreakdown row;
            row.SetQBRankingID(lID);
            row.SetMinimum(range.minimum);
            row.SetMaximum(range.maximum);
            row.SetBonus(range.bonus);
            if (breakdowns.Add(&row) <= 0) {
                // The error text sits in the local table object, which ends with this block; the
                // caller asks this object for it.
                m_strLastError = breakdowns.GetLastError();
                return false;
            }
        }
        return true;
    });
    // After a failure lID may still hold the id of a category that was rolled back, so the outcome
    // of the transaction decides and not the id.
    return ok ? lID : -1;
}

// Expects one of the category selects to have run just before, as it works on row 0 of this
// object. With the ranges 0 to 20 for 5 and 10 to 30 for 8, the value 15 lies in both and earns 8.
int CQBRankings::LookUpBonus(double dValue) {
    if (GetSize() < 1) return 0;
    CQBRankingBreakdowns ranges(m_pDatabase);
    // Highest bonus first, so that of overlapping ranges the higher bonus
    // wins; among equal bonuses the order cannot change the result.
    if (ranges.GetQBRankingBreakdownsByQBRankingID(GetAt(0)->GetID(), "", "|s|bonus|e| DESC") <= 0) return 0;
    for (int i = 0; i < ranges.GetSize(); ++i)
        if (ranges.GetAt(i)->Holds(dValue)) return ranges.GetAt(i)->GetBonus();
    return 0;
}

// A failed read gives 0 just as a missing category does; the bonus alone does not tell them apart.
int CQBRankings::GetOffenseBonus(double dValue, long lQBSportID) {
    if (GetOffenseQBRankings(lQBSportID) <= 0) return 0;
    return LookUpBonus(dValue);
}

// With 30 scored and 10 allowed, a "Point Diff" category looks up 20 and one of another name looks
// up 10. The differential turns negative for the losing side (10 to 30 gives -20), which takes a
// range with a negative or a blank minimum.
int CQBRankings::GetDefenseBonus(double dScored, double dAllowed, long lQBSportID) {
    if (GetDefenseQBRankings(lQBSportID) <= 0) return 0;
    // Case-sensitive: only the exact name switches to the differential.
    const bool differential = GetAt(0)->GetBreakdown() == "Point Diff";
    return LookUpBonus(differential ? dScored - dAllowed : dAllowed);
}

int CQBRankings::GetSportsmanshipBonus(double dValue, long lQBSportID) {
    if (GetSportsmanshipQBRankings(lQBSportID) <= 0) return 0;
    return LookUpBonus(dValue);
}

// The loaded categories and ranges stay in this object afterwards, replacing those of a sport
// loaded before.
CQBRankings::SideBonuses CQBRankings::GetSideBonuses(long lQBSportID, const double* pRating, double dScored,
                                                     double dAllowed) {
    LoadSideBonuses(lQBSportID);
    return GetLoadedSideBonuses(pRating, dScored, dAllowed);
}

void CQBRankings::LoadSideBonuses(long lQBSportID) {
    // The categories of the sport in the order the single look-ups meet
    // them, each with its ranges, in one read; the engine compares the
    // names, as the look-ups' filters do.
    m_sportsmanship = m_offense = m_defense = Category();
    // Both the categories and the ranges are reset, since the id tests below take a category only
    // while none is held; one left from an earlier sport would block the new one.
    m_ranges.clear();
    // The two CASE columns are not each other's negation: a NULL name gives 0 in both, so such a
    // row is neither sportsmanship nor defense, as with the WHERE filters of the single look-ups.
    // The outer join returns one row per range and keeps a category that has none.
    const CString strSQL = CString::Sprintf(
        "SELECT r.|s|id|e|, r.|s|breakdown|e|, r.|s|offense|e|, CASE WHEN r.|s|breakdown|e| = 'Sportsmanship' THEN 1 "
        "ELSE 0 END AS |s|named|e|, CASE WHEN r.|s|breakdown|e| <> 'Sportsmanship' THEN 1 ELSE 0 END AS |s|other|e|, "
        "b.|s|id|e| AS |s|range_id|e|, b.|s|equals|e|, b.|s|minimum|e|, b.|s|maximum|e|, b.|s|bonus|e| FROM "
        "(|s|qb_rankings|e| r LEFT OUTER JOIN |s|qb_ranking_breakdowns|e| b ON b.|s|qb_ranking_id|e| = r.|s|id|e|) "
        "WHERE r.|s|qb_sport_id|e| = %ld ORDER BY r.|s|id|e|",
        lQBSportID);
    std::vector<CQBRankingBreakdown> ranges;
    ForEachRecord(strSQL, [&](CDynamicRecordset& rs) {
        // The fields are read by position, 0 to 9, so their numbers must follow the SELECT list
        // above.
        const Category row = {rs.GetField(0)->AsLong(), rs.GetField(1)->AsString()};
        const long lOffense = rs.GetField(2)->AsLong();
        // The first row of a kind wins, which by the ORDER BY is the lowest id. With offense
        // categories 4 and 9, category 4 is kept, and the ranges of 9 are dropped after the read.
        if (lOffense == 1 && m_offense.id < 0) m_offense = row;
        if (lOffense == 0 && rs.GetField(3)->AsLong() == 1 && m_sportsmanship.id < 0) m_sportsmanship = row;
        if (lOffense == 0 && rs.GetField(4)->AsLong() == 1 && m_defense.id < 0) m_defense = row;
        // A category without ranges has one row, without a range.
        const long lRangeID = rs.GetField(5)->AsLong();
        if (lRangeID <= 0) return;
        CQBRankingBreakdown range;
        range.SetID(lRangeID);
        range.SetQBRankingID(row.id);
        range.SetEquals(rs.GetField(6)->AsLong() != 0);
        range.SetMinimum(rs.GetField(7)->AsString());
        range.SetMaximum(rs.GetField(8)->AsString());
        range.SetBonus(static_cast<int>(rs.GetField(9)->AsLong()));
        ranges.push_back(range);
    });
    // The ranges of the three, highest bonus first, as in LookUpBonus.
    for (const CQBRankingBreakdown& range : ranges)
        for (const Category* pCategory : {&m_sportsmanship, &m_offense, &m_defense})
            if (pCategory->id > 0 && range.GetQBRankingID() == pCategory->id) {
                m_ranges.push_back(range);
                break;
            }
    // The ranges of the three categories share one list. The look-up filters by category, so just
    // the order within a category counts: its first range that holds the value has the highest
    // bonus.
    std::stable_sort(m_ranges.begin(), m_ranges.end(), [](const CQBRankingBreakdown& a, const CQBRankingBreakdown& b) {
        return a.GetBonus() > b.GetBonus();
    });
}

// Needs LoadSideBonuses first; before it the category ids are -1 and the three bonuses come out as
// 0. It changes nothing, so one load can serve both sides of a game.
CQBRankings::SideBonuses CQBRankings::GetLoadedSideBonuses(const double* pRating, double dScored,
                                                           double dAllowed) const {
    auto lookUp = [&](long lRankingID, double dValue) {
        for (const CQBRankingBreakdown& range : m_ranges)
            if (range.GetQBRankingID() == lRankingID && range.Holds(dValue)) return range.GetBonus();
        return 0;
    };
    SideBonuses bonuses;
    // Without a rating the bonus stays 0, even where a range open at both ends would hold any
    // value.
    if (m_sportsmanship.id > 0 && pRating) bonuses.sportsmanship = lookUp(m_sportsmanship.id, *pRating);
    if (m_offense.id > 0) bonuses.offense = lookUp(m_offense.id, dScored);
    // Case-sensitive: only the exact name switches to the differential.
    if (m_defense.id > 0)
        bonuses.defense = lookUp(m_defense.id, m_defense.breakdown == "Point Diff" ? dScored - dAllowed : dAllowed);
    return bonuses;
}

bool CQBRankings::Delete(long lID) {
    if (lID < 1) {
        m_strLastError = "Delete qb_rankings: Invalid id.";
        return false;
    }
    return CVkTable::Delete(lID);
}

// Supplies the removal of the ranges for a deleted category.
bool CQBRankings::DeleteDependents(long lID) {
    return Execute(CString::Sprintf("DELETE FROM |s|qb_ranking_breakdowns|e| WHERE |s|qb_ranking_id|e| = %ld", lID));
}

bool CQBRankings::DeleteQBRankingsByQBSportID(long lQBSportID) {
    if (lQBSportID < 1) {
        m_strLastError = "Delete qb_rankings: Invalid qb_sport_id.";
        return false;
    }
    // Cleared so that a text left by an earlier call is not taken for the outcome of this one.
    m_strLastError.Empty();
    return RunAtomically([&] {
        // The ranges go first, because the sub-select finds them through their categories. With
        // the categories already deleted it would match nothing and leave the ranges behind. A
        // failure here skips the second statement.
        return Execute(CString::Sprintf("DELETE FROM |s|qb_ranking_breakdowns|e| WHERE |s|qb_ranking_id|e| IN (SELECT "
                                        "|s|id|e| FROM |s|qb_rankings|e| WHERE |s|qb_sport_id|e| = %ld)",
                                        lQBSportID)) &&
               Execute(CString::Sprintf("DELETE FROM |s|qb_rankings|e| WHERE |s|qb_sport_id|e| = %ld", lQBSportID));
    });
}
