// Rating categories of a sport (qb_rankings) and the three bonus look-ups
// the standings use for every game side they apply or take back: offense
// (points scored), defense (points allowed, or the point differential when
// the category is named "Point Diff") and sportsmanship. Each category owns
// value ranges in qb_ranking_breakdowns.
//
// A category row carries no table object of its own: the look-ups read the
// ranges on the categories' connection, so no connection is opened per row.
#pragma once

#include <vector>

#include "data/QBRankingBreakdowns.h"
#include "dbcore/VkTable.h"

class CQBRanking : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(CString, breakdown, Breakdown, "")
    // 1 for the offense category, 0 for the others.
    VK_COLUMN(bool, offense, Offense, false)
public:
    CString Validate() const;
    static const CVkColumns<CQBRanking>& Columns();
};

class CQBRankings : public CVkTable<CQBRanking> {
public:
    explicit CQBRankings(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetQBRankingsByQBSportID(long lQBSportID, CString strColumns, CString strOrder);
    int GetOffenseQBRankings(long lQBSportID);
    int GetDefenseQBRankings(long lQBSportID);
    int GetSportsmanshipQBRankings(long lQBSportID);

    // Bonus for a value of one game side; 0 when the sport has no category
    // of the kind or no range holds the value.
    int GetOffenseBonus(double dValue, long lQBSportID);
    int GetDefenseBonus(double dScored, double dAllowed, long lQBSportID);
    int GetSportsmanshipBonus(double dValue, long lQBSportID);
    // The three bonuses of one game side at once, as the three look-ups
    // above give them (the sportsmanship bonus only for a rating given),
    // in two reads: the standings take them for every side of every game.
    struct SideBonuses {
        int sportsmanship = 0, offense = 0, defense = 0;
    };
    SideBonuses GetSideBonuses(long lQBSportID, const double* pRating, double dScored, double dAllowed);
    // The same in two steps, for the sides of one result: the sport's
    // categories and ranges read once, then the bonuses of each side.
    void LoadSideBonuses(long lQBSportID);
    SideBonuses GetLoadedSideBonuses(const double* pRating, double dScored, double dAllowed) const;

    // Adds a category of the sport with its value ranges, as one
    // transaction (the caller's on a borrowed connection). The new
    // category's id, -1 on failure.
    struct Range {
        CString minimum;  // blank: open
        CString maximum;  // blank: open
        int bonus = 0;
    };
    long AddCategory(long lQBSportID, const CString& strName, bool bOffense, const std::vector<Range>& ranges);
    // Deletes the category with its ranges, as one transaction (the
    // caller's on a borrowed connection).
    bool Delete(long lID);
    // Deletes every category of the sport with its ranges; a sport id below
    // 1 deletes nothing. The outcome is in GetLastError.
    bool DeleteQBRankingsByQBSportID(long lQBSportID);

protected:
    const char* TableName() const override { return "qb_rankings"; }
    const char* Noun() const override { return "rankings"; }
    bool DeleteDependents(long lID) override;

private:
    // The bonus of the first loaded category's range that holds the value.
    int LookUpBonus(double dValue);

    // What LoadSideBonuses read: the first category of each kind, the
    // ranges of the three.
    struct Category {
        long id = -1;
        CString breakdown;
    };
    Category m_sportsmanship, m_offense, m_defense;
    std::vector<CQBRankingBreakdown> m_ranges;
};
