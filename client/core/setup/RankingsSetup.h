// What the rankings dialog does to the data, without a window: the rating
// categories of a sport (offense, defense or point differential,
// sportsmanship) with their value ranges, read from the database or from
// the defaults in vkqbclnt.ini, checked, and written back in one
// transaction.
//
// A range is kept as the grid shows it: texts of its bounds and bonus and
// the Equals flag. A bound is a number ("C" locale, "." as the decimal
// point) or empty, which means no bound.
#pragma once

#include <vector>

#include "platform/CString.h"

struct CRankingRange {
    bool equals = false;
    CString minimum;
    CString maximum;
    CString bonus;

    // A row the user left blank: skipped on save.
    bool IsBlank() const;
    bool operator==(const CRankingRange& o) const {
        return equals == o.equals && minimum == o.minimum && maximum == o.maximum && bonus == o.bonus;
    }
};

// The three grids of the dialog and its Point Differential box.
struct CRankingGrids {
    std::vector<CRankingRange> offense;
    std::vector<CRankingRange> defense;
    std::vector<CRankingRange> sportsmanship;
    bool pointDiff = false;
};

class CRankingsSetup {
public:
    // The names the categories are stored under.
    static constexpr const char* kOffense = "Offense";
    static constexpr const char* kDefense = "Defense";
    static constexpr const char* kPointDiff = "Point Diff";
    static constexpr const char* kSportsmanship = "Sportsmanship";

    // Ids of the sport's three qb_rankings rows, -1 while there is none.
    long m_nOffenseID = -1;
    long m_nDefenseID = -1;
    long m_nSportsmanshipID = -1;
    bool m_bErrorFromDatabase = false;
    bool m_bStale = false;

    // The stored categories of the sport with their ranges in the order
    // loaded; a missing category gives an empty list. Sets the ids. The
    // Point Differential flag is set when the defense category is named
    // anything but "Defense". False with strError on a database error.
    bool Load(long lSportID, CRankingGrids& grids, CString& strError);

    // The defaults of the sport's model (its sport_model) from the ini file
    // at strIniPath: offense and defense ranges, the Point Differential
    // flag (kept when the ini has no defense entry), and the fixed
    // sportsmanship scale.
    static void LoadDefaults(const CString& strIniPath, const CString& strModel, CRankingGrids& grids);
    // The sport's model name, "" when the sport is not found, or when it
    // cannot be read (the user is told, with the database's text).
    static CString SportModel(long lSportID);
    // One ini range text "minimum,maximum[,...],bonus".
    static CRankingRange ParseRangeText(const CString& strText);
    // The fixed sportsmanship scale: marks 0 to 4 in steps of 0.25, each
    // range reaching up to the next mark, so that no average falls between
    // two ranges (at a shared bound the higher bonus counts).
    static std::vector<CRankingRange> DefaultSportsmanship();

    // One line ("...\r\n") for every cell that cannot be stored: a bound
    // that is not a number, a bonus that is not a whole number, Equals
    // without a minimum, a minimum above the maximum. "" when all is well.
    static CString Validate(const CRankingGrids& grids);

    // Writes the three categories and replaces their ranges (blank rows
    // skipped), all in one transaction: on any failure nothing is written,
    // the ids stay as they were and strError holds the reasons. New
    // categories get their ids only once the transaction is committed. The
    // sport's categories and ranges are written only while they are
    // stored as Load read them (none, before a Load) or the last save
    // wrote them: else strError is CQBRankings::kChangedByAnotherUserText.
    // Grids that hold what is stored write nothing and take no lock.
    bool Save(long lSportID, const CRankingGrids& grids, CString& strError);
    // The last failed Save was the database's, not a refusal of the grids.
    bool IsLastErrorFromDatabase() const { return m_bErrorFromDatabase; }
    // The last failed Save found the rankings changed by another user since
    // Load: they are to be read again.
    bool IsLastErrorStale() const { return m_bStale; }

    // The stored form of a range of a grid row: an Equals row stores its
    // minimum as both bounds.
    static void StoredBounds(const CRankingRange& range, CString& strMinimum, CString& strMaximum);
    // A number as the grid shows it ("0.00").
    static CString FormatBound(double dValue);

private:
    // The sport's categories and ranges as Load read them or the last save
    // wrote them.
    CString m_strLoaded;
};
