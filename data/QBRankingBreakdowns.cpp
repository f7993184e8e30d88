/*
 * Stores the value ranges of a ranking and tests whether a value falls into one. The bounds are
 * kept as text, so that an empty bound can mean "no limit"; Holds turns them into numbers through
 * BoundValue for each test.
 */
#include "data/QBRankingBreakdowns.h"

#include <charconv>

const CVkColumns<CQBRankingBreakdown>& CQBRankingBreakdown::Columns() {
    static const CVkColumns<CQBRankingBreakdown> columns = {
        {"id", &CQBRankingBreakdown::id},
        {"qb_ranking_id", &CQBRankingBreakdown::qb_ranking_id},
        {"equals", &CQBRankingBreakdown::equals},
        {"minimum", &CQBRankingBreakdown::minimum},
        {"maximum", &CQBRankingBreakdown::maximum},
        {"bonus", &CQBRankingBreakdown::bonus},
    };
    return columns;
}

CString CQBRankingBreakdown::Validate() const {
    return qb_ranking_id < 1 ? "Invalid m_ranking_id.\r\n" : "";
}

double CQBRankingBreakdown::BoundValue(const CString& strBound) {
    const char* p = strBound;
    const char* end = p + strBound.GetLength();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped first. It
    // reads as far as the number goes: " +12.5x" gives 12.5, while an empty or non-numeric text
    // gives 0.
    if (p < end && *p == '+') ++p;
    double value = 0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    return result.ec == std::errc() ? value : 0.0;
}

bool CQBRankingBreakdown::Holds(double dValue) const {
    // With minimum "10" and no maximum, 15 holds and 5 does not. With both bounds empty, each
    // counts as 0 and one of the first two tests holds for any number.
    if (maximum.IsEmpty() && BoundValue(minimum) <= dValue) return true;
    if (minimum.IsEmpty() && BoundValue(maximum) >= dValue) return true;
    // Both ends are included: a range from 10 to 20 holds 10 and 20, so a neighbour starting at 20
    // holds 20 as well.
    return BoundValue(minimum) <= dValue && dValue <= BoundValue(maximum);
}

int CQBRankingBreakdowns::GetQBRankingBreakdownsByQBRankingID(long lQBRankingID, CString strColumns,
                                                             CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|qb_ranking_id|e| = %ld", lQBRankingID),
                  strOrder.IsEmpty() ? CString("|s|id|e|") : strOrder);
}

bool CQBRankingBreakdowns::DeleteQBRankingBreakdownsByQBRankingID(long lQBRankingID) {
    if (lQBRankingID < 1) {
        m_strLastError = "No ranking breakdowns to delete.";
        return false;
    }
    return Execute(
        CString::Sprintf("DELETE FROM |s|qb_ranking_breakdowns|e| WHERE |s|qb_ranking_id|e| = %ld", lQBRankingID));
}
