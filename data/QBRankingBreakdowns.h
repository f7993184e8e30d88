// Value ranges of one rating category (qb_rankings) and the bonus each range
// earns. The bounds are texts so that a blank stands for an open end; they
// are read as numbers in the "C" locale whatever the user's locale.
#pragma once

#include "dbcore/VkTable.h"

class CQBRankingBreakdown : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_ranking_id, QBRankingID, -1)
    // The range is one exact value (minimum and maximum hold the same text);
    // the bonus look-ups do not read it.
    VK_COLUMN(bool, equals, Equals, false)
    VK_COLUMN(CString, minimum, Minimum, "")
    VK_COLUMN(CString, maximum, Maximum, "")
    VK_COLUMN(int, bonus, Bonus, 0)
public:
    CString Validate() const;
    static const CVkColumns<CQBRankingBreakdown>& Columns();

    // True when the value lies in the range: both ends inclusive, a blank
    // end open, a range with both ends blank holds every value.
    bool Holds(double dValue) const;
    // A bound as a number: leading blanks skipped, the longest number at the
    // start read in the "C" locale, 0 when there is none.
    static double BoundValue(const CString& strBound);
};

class CQBRankingBreakdowns : public CVkTable<CQBRankingBreakdown> {
public:
    explicit CQBRankingBreakdowns(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // An empty order means by id (the order the ranges were stored in).
    int GetQBRankingBreakdownsByQBRankingID(long lQBRankingID, CString strColumns, CString strOrder);
    bool DeleteQBRankingBreakdownsByQBRankingID(long lQBRankingID);

    // A category's ranges are replaced as a whole (delete, then add): there
    // is no update and no delete of a single range.
    bool Update(CQBRankingBreakdown*) = delete;
    bool Delete(long) = delete;

protected:
    const char* TableName() const override { return "qb_ranking_breakdowns"; }
    const char* Noun() const override { return "ranking breakdowns"; }
};
