/*
 * Moves a sport's ranking categories and their bonus ranges between the database, an ini file and
 * the text grids of a dialog. Load fills the grids and also keeps the stored rows as one text in
 * m_strLoaded, next to the three category ids. Save validates the grids, compares that text with
 * what the database holds now and refuses when another user changed it. Otherwise it rewrites the
 * categories and ranges in one transaction and keeps the new text and ids for the next save. Load
 * therefore has to precede Save for a sport with stored categories; LoadDefaults changes the grids
 * alone.
 */
#include "client/core/setup/RankingsSetup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <cstdlib>

#include "desktop/core/TransactionWork.h"
#include "platform/Notice.h"
#include "platform/Profile.h"
#include "data/QBRankingBreakdowns.h"
#include "data/QBRankings.h"
#include "data/QBSports.h"

namespace {

// Passed to GetProfileText as the answer for an absent key. An ini entry that holds this very word
// is therefore treated as missing too.
constexpr const char* kMissing = "DEFAULT";

// A category's or a range's line of the text below.
CString StateLine(const CQBRanking& r) {
    return CString::Sprintf("%ld|%s|%d\n", r.GetID(), r.GetBreakdown(), r.GetOffense() ? 1 : 0);
}
CString StateLine(const CQBRankingBreakdown& b) {
    // The colon after the category's id sets a range line apart from a category line, which has a
    // bar there. An Equals range of category 12 with bounds 4.00 and 4.00 and bonus 10 gives
    // 12:1|4.00|4.00|10.
    return CString::Sprintf("%ld:%d|%s|%s|%d\n", b.GetQBRankingID(), b.GetEquals() ? 1 : 0, b.GetMinimum(),
                            b.GetMaximum(), b.GetBonus());
}

// The sport's stored categories and ranges as one text, a line a row in id
// order (the ranges' own ids aside: a save writes them anew): what a save
// compares with what the dialog read. With bLock (inside the save's
// transaction) the sport's row is read under lock first, which every save
// of its categories takes, and the rows themselves are read locked. False
// with strError on a database error or a sport that is gone.
bool ReadStoredRankings(CDatabase* pDatabase, long lSportID, bool bLock, CString& strState, CString& strError) {
    strState.Empty();
    if (bLock) {
        CQBSports sports(pDatabase);
        // A sport without categories has no ranking rows to lock, so the sport's row is what makes
        // two first saves wait for each other. The second then finds a text that differs from its
        // own empty one.
        const int n = sports.SelectByIDForUpdate(lSportID, "id");
        if (n <= 0) {
            strError = n < 0 ? sports.GetLastError() : CString("The sport was deleted by another user.");
            return false;
        }
    }
    CQBRankings rankings(pDatabase);
    const CString filter = CString::Sprintf("|s|qb_sport_id|e| = %ld", lSportID);
    // The fixed order matters because the text is compared as a whole: the same rows in another
    // order would pass for another user's change.
    const int n = bLock ? rankings.SelectForUpdate("", filter, "|s|id|e|") : rankings.Select("", filter, "|s|id|e|");
    if (n < 0) {
        strError = rankings.GetLastError();
        return false;
    }
    for (int i = 0; i < n; ++i) strState += StateLine(*rankings.GetAt(i));
    CQBRankingBreakdowns breakdowns(pDatabase);
    const CString of = CString::Sprintf(
        "|s|qb_ranking_id|e| IN (SELECT |s|id|e| FROM |s|qb_rankings|e| WHERE |s|qb_sport_id|e| = %ld)", lSportID);
    // Ranges are grouped by category id and then follow their own ids. Save builds its comparison
    // text in the same grouping.
    const CString order = "|s|qb_ranking_id|e|, |s|id|e|";
    const int m = bLock ? breakdowns.SelectForUpdate("", of, order) : breakdowns.Select("", of, order);
    if (m < 0) {
        strError = breakdowns.GetLastError();
        return false;
    }
    for (int i = 0; i < m; ++i) strState += StateLine(*breakdowns.GetAt(i));
    return true;
}

CString Trimmed(CString text) {
    text.Trim();
    return text;
}

// The whole text is one number ("C" locale; a leading '+' allowed): a
// double, or a whole number for a long.
template <class T>
bool ParseAll(const CString& strText, T& value) {
    const CString text = Trimmed(strText);
    const char* p = text;
    const char* end = p + text.GetLength();
    // std::from_chars takes no leading plus sign, so it is stepped over here. An empty text or a
    // lone "+" then fails at the next line.
    if (p < end && *p == '+') ++p;
    if (p == end) return false;
    const auto result = std::from_chars(p, end, value);
    // A number out of range fails through ec, and trailing characters fail through ptr: as a long,
    // "2.5" stops at the point and is refused.
    if (result.ec != std::errc() || result.ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);  // no "inf" or "nan"
    return true;
}

bool ParseNumber(const CString& strText, double& value) { return ParseAll(strText, value); }
bool ParseWhole(const CString& strText, long& value) { return ParseAll(strText, value); }

// The ranges of one category of the ini file: the count after the first
// comma of the model's key in `section`, then keys 1..count of the
// section "<model> <section>". False when the ini has no entry.
bool ReadIniRanges(const CString& strIniPath, const char* section, const CString& strModel, CString& strName,
                   std::vector<CRankingRange>& ranges) {
    if (strModel.IsEmpty()) return false;
    const CString value = GetProfileText(section, strModel, kMissing, strIniPath);
    if (value == kMissing) return false;
    const int comma = value.Find(',');
    strName = comma < 0 ? value : value.Left(comma);
    // A value without a comma is a name with no ranges and still counts as found. With "X,3" the
    // name is X and keys 1 to 3 are read.
    const long count = comma < 0 ? 0 : std::atol(value.Mid(comma + 1));
    const CString rangeSection = strModel + " " + section;
    for (long i = 1; i <= count; ++i) {
        const CString text = GetProfileText(rangeSection, CString::Sprintf("%d", i), kMissing, strIniPath);
        if (text == kMissing) continue;  // a missing key gives no row
        CRankingRange range = CRankingsSetup::ParseRangeText(text);
        // The ini writes an open upper bound of the first range as 0.
        if (ranges.empty() && !range.equals && CQBRankingBreakdown::BoundValue(range.maximum) == 0 &&
            CQBRankingBreakdown::BoundValue(range.minimum) > 0)
            range.maximum.Empty();
        ranges.push_back(range);
    }
    return true;
}

struct Category {
    const char* label;
    const std::vector<CRankingRange>* ranges;
};

}  // namespace

bool CRankingRange::IsBlank() const {
    // An Equals row is never blank, even with three empty texts, so Validate reports it instead of
    // passing over it.
    return !equals && Trimmed(minimum).IsEmpty() && Trimmed(maximum).IsEmpty() && Trimmed(bonus).IsEmpty();
}

CString CRankingsSetup::FormatBound(double dValue) { return CString::Sprintf("%.2f", dValue); }

CRankingRange CRankingsSetup::ParseRangeText(const CString& strText) {
    CStringArray fields;
    int start = 0;
    for (;;) {
        const int comma = strText.Find(',', start);
        if (comma < 0) {
            fields.Add(strText.Mid(start));
            break;
        }
        fields.Add(strText.Mid(start, comma - start));
        start = comma + 1;
    }
    // The last field is the bonus, and a field counts as a bound only when another follows it.
    // "2.5,3,4" gives 2.50 to 3.00 with bonus 4; "5,10" gives minimum 5.00, maximum 0.00 and bonus
    // 10; a single field is ignored and leaves zeros.
    const double minimum = fields.GetSize() > 1 ? CQBRankingBreakdown::BoundValue(fields.GetAt(0)) : 0.0;
    const double maximum = fields.GetSize() > 2 ? CQBRankingBreakdown::BoundValue(fields.GetAt(1)) : 0.0;
    const long bonus = fields.GetSize() > 1 ? std::atol(fields.GetAt(fields.GetSize() - 1)) : 0;
    CRankingRange range;
    // The ini text carries no Equals flag, so it is derived from equal bounds: "4,4,10" becomes an
    // Equals range.
    range.equals = minimum == maximum;
    range.minimum = FormatBound(minimum);
    range.maximum = FormatBound(maximum);
    range.bonus = CString::Sprintf("%ld", bonus);
    return range;
}

// Builds 17 rows in steps of 0.25 from 0.00 to 4.00. Rows below 2.50 carry bonus 0.
std::vector<CRankingRange> CRankingsSetup::DefaultSportsmanship() {
    std::vector<CRankingRange> ranges;
    for (int quarter = 0; quarter <= 16; ++quarter) {
        const double mark = quarter * 0.25;
        CRankingRange range;
        int bonus = 0;
        switch (quarter) {
        case 10: bonus = 1; break;  // 2.5
        case 11: bonus = 2; break;
        case 12: bonus = 4; break;
        case 13: bonus = 5; break;
        case 14: bonus = 7; break;
        case 15: bonus = 8; break;
        case 16: bonus = 10; break;  // 4.0
        default: bonus = 0; break;
        }
        // The last mark has no step above it, so it becomes an Equals row, 4.00 to 4.00 with bonus
        // 10. Quarter 10 is an ordinary row, 2.50 to 2.75 with bonus 1, and each such row ends
        // where the next begins.
        range.equals = quarter == 16;
        range.minimum = FormatBound(mark);
        range.maximum = FormatBound(quarter == 16 ? mark : mark + 0.25);
        range.bonus = CString::Sprintf("%d", bonus);
        ranges.push_back(range);
    }
    return ranges;
}

CString CRankingsSetup::SportModel(long lSportID) {
    CString model, error;
    const bool read = VkRunGuarded(error, [&] {
        CQBSports sports;
        const int n = sports.GetQBSportByID(lSportID, "sport_model", "");
        if (n < 0) error = sports.GetLastError();
        // A sport that is not found leaves the model empty without a message; only a failed read
        // shows one. ReadIniRanges turns an empty model down, so LoadDefaults then gives no
        // offense or defense ranges.
        if (n > 0) model = sports.GetAt(0)->GetSportModel();
        return n >= 0;
    });
    if (!read) AfxMessageBox("The model of the sport could not be read: " + error, MB_OK | MB_ICONERROR);
    return model;
}

void CRankingsSetup::LoadDefaults(const CString& strIniPath, const CString& strModel, CRankingGrids& grids) {
    CString name;
    grids.offense.clear();
    ReadIniRanges(strIniPath, "Offense", strModel, name, grids.offense);
    grids.defense.clear();
    // The name is the part of the Defense entry before the comma. Without such an entry pointDiff
    // keeps the value the caller passed in.
    if (ReadIniRanges(strIniPath, "Defense", strModel, name, grids.defense)) grids.pointDiff = name == kPointDiff;
    grids.sportsmanship = DefaultSportsmanship();
}

bool CRankingsSetup::Load(long lSportID, CRankingGrids& grids, CString& strError) {
    m_nOffenseID = m_nDefenseID = m_nSportsmanshipID = -1;
    m_strLoaded.Empty();
    grids = CRankingGrids();
    try {
        CQBRankings rankings;
        // The comparison text is read before the grids. If another user saves between the two
        // reads, the text is the older one and the next save is refused, rather than overwriting
        // rows on the strength of an outdated grid.
        if (!ReadStoredRankings(rankings.GetDatabase(), lSportID, false, m_strLoaded, strError)) return false;
        CQBRankingBreakdowns breakdowns(rankings.GetDatabase());
        // Takes the row count of a category query that has just filled rankings, and reads row 0
        // before the next query replaces it. A count of 0 is no error: the id stays -1, the grid
        // stays empty, and a later save adds the category.
        auto category = [&](int found, long& id, std::vector<CRankingRange>& ranges) {
            if (found < 0) {
                strError = rankings.GetLastError();
                return false;
            }
            if (found == 0) return true;
            id = rankings.GetAt(0)->GetID();
            if (breakdowns.GetQBRankingBreakdownsByQBRankingID(id, "", "") < 0) {
                strError = breakdowns.GetLastError();
                return false;
            }
            for (int i = 0; i < breakdowns.GetSize(); ++i) {
                const CQBRankingBreakdown* b = breakdowns.GetAt(i);
                CRankingRange range;
                range.equals = b->GetEquals();
                range.minimum = b->GetMinimum();
                range.maximum = b->GetMaximum();
                range.bonus = CString::Sprintf("%d", b->GetBonus());
                ranges.push_back(range);
            }
            return true;
        };
        if (!category(rankings.GetOffenseQBRankings(lSportID), m_nOffenseID, grids.offense)) return false;
        const int defense = rankings.GetDefenseQBRankings(lSportID);
        // This has to happen while rankings still holds the defense row. A breakdown other than
        // kDefense sets pointDiff; without a defense category it keeps its default.
        if (defense > 0) grids.pointDiff = rankings.GetAt(0)->GetBreakdown() != kDefense;
        if (!category(defense, m_nDefenseID, grids.defense)) return false;
        if (!category(rankings.GetSportsmanshipQBRankings(lSportID), m_nSportsmanshipID, grids.sportsmanship))
            return false;
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
    return true;
}

// Collects one line per problem over all three grids, so the user sees them together; an empty
// text means the grids may be saved.
CString CRankingsSetup::Validate(const CRankingGrids& grids) {
    CString errors;
    const Category categories[] = {
        {"Offense", &grids.offense}, {"Defense", &grids.defense}, {"Sportsmanship", &grids.sportsmanship}};
    for (const Category& c : categories) {
        for (size_t r = 0; r < c.ranges->size(); ++r) {
            const CRankingRange& range = (*c.ranges)[r];
            if (range.IsBlank()) continue;
            // Blank rows are skipped but still counted, so the number matches the row in the grid:
            // with row 1 blank, an error in the next one names row 2.
            const int row = int(r) + 1;
            double minimum = 0, maximum = 0;
            const bool hasMinimum = !Trimmed(range.minimum).IsEmpty();
            // The maximum of an Equals row is ignored, since StoredBounds replaces it by the
            // minimum. On other rows an empty bound is accepted as open, and the two are compared
            // only when both are given and are numbers.
            const bool hasMaximum = !range.equals && !Trimmed(range.maximum).IsEmpty();
            const bool minimumOk = !hasMinimum || ParseNumber(range.minimum, minimum);
            const bool maximumOk = !hasMaximum || ParseNumber(range.maximum, maximum);
            if (!minimumOk) errors.AppendFormat("%s row %d: Minimum is not a number.\r\n", c.label, row);
            if (!maximumOk) errors.AppendFormat("%s row %d: Maximum is not a number.\r\n", c.label, row);
            if (range.equals && !hasMinimum) errors.AppendFormat("%s row %d: Equals needs a Minimum.\r\n", c.label, row);
            if (hasMinimum && hasMaximum && minimumOk && maximumOk && minimum > maximum)
                errors.AppendFormat("%s row %d: Minimum is above Maximum.\r\n", c.label, row);
            long bonus = 0;
            // An empty bonus fails here, so a row with just a minimum filled in is reported.
            if (!ParseWhole(range.bonus, bonus))
                errors.AppendFormat("%s row %d: Bonus is not a whole number.\r\n", c.label, row);
        }
    }
    return errors;
}

// Trims the bounds for storage. An Equals row gets its minimum twice, whatever its maximum field
// holds.
void CRankingsSetup::StoredBounds(const CRankingRange& range, CString& strMinimum, CString& strMaximum) {
    strMinimum = Trimmed(range.minimum);
    strMaximum = range.equals ? strMinimum : Trimmed(range.maximum);
}

bool CRankingsSetup::Save(long lSportID, const CRankingGrids& grids, CString& strError) {
    // Both flags are cleared before validation, so a refusal by Validate reads as a fault of the
    // input, neither the database's nor another user's.
    m_bErrorFromDatabase = m_bStale = false;
    strError = Validate(grids);
    if (!strError.IsEmpty()) return false;
    long ids[3];
    CString written;
    const struct {
        const char* name;
        bool offense;
        const std::vector<CRankingRange>* ranges;
    } categories[3] = {{kOffense, true, &grids.offense},
                       {grids.pointDiff ? kPointDiff : kDefense, false, &grids.defense},
                       {kSportsmanship, false, &grids.sportsmanship}};
    // The rows a save writes: the category c with the id given, and a range
    // of the category with the id given.
    const auto category = [&](int c, long lID) {
        CQBRanking row;
        row.SetID(lID);
        row.SetQBSportID(lSportID);
        row.SetBreakdown(categories[c].name);
        row.SetOffense(categories[c].offense);
        return row;
    };
    const auto breakdown = [](const CRankingRange& range, long lRankingID) {
        CQBRankingBreakdown b;
        b.SetQBRankingID(lRankingID);
        b.SetEquals(range.equals);
        CString minimum, maximum;
        StoredBounds(range, minimum, maximum);
        b.SetMinimum(minimum);
        b.SetMaximum(maximum);
        long bonus = 0;
        // The result can be ignored: Validate has already refused a bonus that does not parse, and
        // both callers skip blank rows, whose bonus is empty.
        ParseWhole(range.bonus, bonus);
        b.SetBonus(int(bonus));
        return b;
    };
    ids[0] = m_nOffenseID;
    ids[1] = m_nDefenseID;
    ids[2] = m_nSportsmanshipID;
    if (ids[0] > 0 && ids[1] > 0 && ids[2] > 0) {
        // The grids as the stored categories would read back once saved
        // over them (ReadStoredRankings): when that is what the dialog read,
        // the save writes nothing and takes no lock. The categories are
        // only read, to tell another user's change.
        int order[3] = {0, 1, 2};
        // Sorted by id because ReadStoredRankings lists rows that way. With ids 12, 10 and 11 the
        // order becomes 1, 2, 0: defense, sportsmanship, offense.
        std::sort(order, order + 3, [&](int a, int b) { return ids[a] < ids[b]; });
        CString state;
        for (int c : order) state += StateLine(category(c, ids[c]));
        for (int c : order)
            for (const CRankingRange& range : *categories[c].ranges)
                if (!range.IsBlank()) state += StateLine(breakdown(range, ids[c]));
        if (state == m_strLoaded) {
            CString stored;
            const bool read = VkRunOnConnection(strError, [&](CDatabase& db) {
                return ReadStoredRankings(&db, lSportID, false, stored, strError);
            });
            // Unchanged grids can still be out of date, so the stored rows are read once more.
            // Only if they too match the loaded text does the save report success without writing.
            m_bStale = read && stored != m_strLoaded;
            if (m_bStale) strError = CQBRankings::kChangedByAnotherUserText;
            // A change by another user counts as a database refusal here, as it does in the
            // transaction below, where fromDatabase is still true at that point.
            m_bErrorFromDatabase = !read || m_bStale;
            return read && !m_bStale;
        }
    }
    // A failure is the database's unless a table refused a value.
    bool fromDatabase = true;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        fromDatabase = true;
        m_bStale = false;
        // Each attempt starts from the stored ids: a lost one's new ids
        // were undone with it.
        ids[0] = m_nOffenseID;
        ids[1] = m_nDefenseID;
        ids[2] = m_nSportsmanshipID;
        // The categories are replaced only as the dialog read them.
        CString stored;
        // The locked read comes before the first write, and its locks last until the transaction
        // ends, so no other save of these categories can slip in between the comparison and the
        // changes.
        if (!ReadStoredRankings(&db, lSportID, true, stored, strError)) return false;
        // Another user's change: the database's refusal, as a changed row
        // is.
        if (stored != m_strLoaded) {
            strError = CQBRankings::kChangedByAnotherUserText;
            m_bStale = true;
            return false;
        }
        CQBRankings rankings(&db);
        CQBRankingBreakdowns breakdowns(&db);
        for (int c = 0; c < 3; ++c) {
            CQBRanking row = category(c, ids[c]);
            if (ids[c] > 0) {
                // A stored category keeps its id and is updated in place, while its ranges are
                // deleted and added anew. A category without an id is added, and its new id is
                // what its ranges below refer to.
                if (!rankings.Update(&row)) {
                    strError = rankings.GetLastError();
                    fromDatabase = rankings.IsLastErrorFromDatabase();
                    return false;
                }
                if (!breakdowns.DeleteQBRankingBreakdownsByQBRankingID(ids[c])) {
                    strError = breakdowns.GetLastError();
                    fromDatabase = breakdowns.IsLastErrorFromDatabase();
                    return false;
                }
            } else {
                ids[c] = rankings.Add(&row);
                if (ids[c] <= 0) {
                    strError = rankings.GetLastError();
                    fromDatabase = rankings.IsLastErrorFromDatabase();
                    return false;
                }
            }
            // Ranges are added in grid order, since the stored text lists a category's ranges by
            // id and the comparison of unchanged grids expects both orders to agree.
            for (const CRankingRange& range : *categories[c].ranges) {
                if (range.IsBlank()) continue;
                CQBRankingBreakdown b = breakdown(range, ids[c]);
                if (breakdowns.Add(&b) <= 0) {
                    strError = breakdowns.GetLastError();
                    fromDatabase = breakdowns.IsLastErrorFromDatabase();
                    return false;
                }
            }
        }
        // The text is read back from the database rather than built from the grids, so it holds
        // the new category ids and the values as stored. A failed read here undoes the whole save.
        return ReadStoredRankings(&db, lSportID, true, written, strError);
    });
    m_bErrorFromDatabase = !ok && fromDatabase;
    if (!ok) return false;
    // The text and ids are taken over only once the transaction succeeded. After a failure they
    // still describe the rows as last loaded or saved, so another attempt compares against the
    // right state.
    m_strLoaded = written;
    m_nOffenseID = ids[0];
    m_nDefenseID = ids[1];
    m_nSportsmanshipID = ids[2];
    return true;
}
