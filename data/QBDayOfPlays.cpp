/*
 * Keeps a sport's days of play and their dates, and deletes the two together. Dates hang on a day
 * of play by its id and reach the sport only through it, so they are removed first. CQBDayOfPlays
 * hands its own database object to CQBDOPDates, which keeps both deletions in one transaction, and
 * copies the error text back when the dates can't be deleted.
 */
#include "data/QBDayOfPlays.h"

const CVkColumns<CQBDayOfPlay>& CQBDayOfPlay::Columns() {
    static const CVkColumns<CQBDayOfPlay> columns = {
        {"id", &CQBDayOfPlay::id},
        {"qb_sport_id", &CQBDayOfPlay::qb_sport_id},
        VkUniqueName("dop_name", &CQBDayOfPlay::dop_name),
        {"game_sets", &CQBDayOfPlay::game_sets},
        {"frequency", &CQBDayOfPlay::frequency},
        {"sunday", &CQBDayOfPlay::sunday},
        {"monday", &CQBDayOfPlay::monday},
        {"tuesday", &CQBDayOfPlay::tuesday},
        {"wednesday", &CQBDayOfPlay::wednesday},
        {"thursday", &CQBDayOfPlay::thursday},
        {"friday", &CQBDayOfPlay::friday},
        {"saturday", &CQBDayOfPlay::saturday},
        {"start_date", &CQBDayOfPlay::start_date, VkDateForm::Date},
    };
    return columns;
}

CString CQBDayOfPlay::Validate() const {
    CString errors;
    if (qb_sport_id <= 0) errors += "- Invalid qb_sport_id.\r\n";
    if (dop_name.IsEmpty()) errors += "- Enter a Day of Play name.\r\n";
    // A new row starts with 0 game sets, so the number has to be set before the row is valid.
    if (game_sets < 1) errors += "- Max game sets must be one(1) or greater.\r\n";
    // One weekday is enough, and it is required whatever the frequency.
    if (!(sunday || monday || tuesday || wednesday || thursday || friday || saturday))
        errors += "- Select a day of the week.\r\n";
    return errors;
}

const CVkColumns<CQBDOPDate>& CQBDOPDate::Columns() {
    static const CVkColumns<CQBDOPDate> columns = {
        {"id", &CQBDOPDate::id},
        {"qb_day_of_play_id", &CQBDOPDate::qb_day_of_play_id},
        {"date", &CQBDOPDate::date, VkDateForm::Date},
        {"index", &CQBDOPDate::index},
    };
    return columns;
}

// A new date starts as the current time, so the blank test catches only a date that was set to
// zero, which is 30 December 1899 in COleDateTime.
CString CQBDOPDate::Validate() const {
    CString errors;
    if (qb_day_of_play_id <= 0) errors += "Invalid qb_day_of_play_id.\r\n";
    // The zero date, whatever its status.
    if (date.m_dt == 0) errors += "Date can't be blank.\r\n";
    return errors;
}

int CQBDayOfPlays::GetQBDayOfPlaysByQBSportID(long lQBSportID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID),
                  strOrder.IsEmpty() ? CString("|s|dop_name|e|") : strOrder);
}

CString CQBDayOfPlays::UniquenessErrors(const CQBDayOfPlay& row, bool bUpdate) {
    // Locked before the test, so that no other writer working under this lock can take the name
    // between the test and the write.
    LockNamesWithin("qb_sports", row.GetQBSportID());
    CString filter = CString::Sprintf("|s|dop_name|e| = %s AND |s|qb_sport_id|e| = %ld", Quote(row.GetDOPName()),
                                      row.GetQBSportID());
    // An update leaves out its own row, or saving a day of play under an unchanged name would be
    // refused.
    if (bUpdate) filter.AppendFormat(" AND |s|id|e| <> %ld", row.GetID());
    return Exists(filter) ? "Day of Play names must be unique for each sport.\r\n" : "";
}

bool CQBDayOfPlays::DeleteDependents(long lID) {
    // An id of 0 or below is refused by the dates' own check, and its message becomes this table's
    // last error.
    CQBDOPDates dates(m_pDatabase);
    if (dates.DeleteQBDOPDatesByQBDayOfPlayID(lID)) return true;
    m_strLastError = dates.GetLastError();
    return false;
}

bool CQBDayOfPlays::DeleteQBDayOfPlaysByQBSportID(long lQBSportID) {
    if (lQBSportID <= 0) {
        m_strLastError = "Delete qb_day_of_plays: Invalid qb_sport_id.";
        return false;
    }
    return RunAtomically([&] {
        CQBDOPDates dates(m_pDatabase);
        // The dates have to go first: their statement finds them through the sport's
        // qb_day_of_plays rows, and with those gone it would match nothing. If the second deletion
        // fails, the dates come back with the rollback.
        if (!dates.DeleteQBDOPDateByQBSportID(lQBSportID)) {
            m_strLastError = dates.GetLastError();
            return false;
        }
        return Execute(
            CString::Sprintf("DELETE FROM |s|qb_day_of_plays|e| WHERE |s|qb_sport_id|e| = %ld", lQBSportID));
    });
}

int CQBDOPDates::GetQBDOPDatesByQBDayOfPlayID(long lQBDayOfPlayID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|qb_day_of_play_id|e| = %ld", lQBDayOfPlayID),
                  strOrder.IsEmpty() ? CString("|s|index|e|") : strOrder);
}

int CQBDOPDates::ListQBDOPDatesByDate(long lQBDayOfPlayID) {
    // Dates that fall on the same day are ordered by index, so the game sets keep a fixed order
    // among them.
    return GetQBDOPDatesByQBDayOfPlayID(lQBDayOfPlayID, "", "|s|date|e|, |s|index|e|");
}

bool CQBDOPDates::DeleteQBDOPDatesByQBDayOfPlayID(long lQBDayOfPlayID) {
    if (lQBDayOfPlayID <= 0) {
        m_strLastError = "No day of play dates to delete.";
        return false;
    }
    return Execute(
        CString::Sprintf("DELETE FROM |s|qb_dop_dates|e| WHERE |s|qb_day_of_play_id|e| = %ld", lQBDayOfPlayID));
}

bool CQBDOPDates::DeleteQBDOPDateByQBSportID(long lQBSportID) {
    if (lQBSportID <= 0) {
        m_strLastError = "DeleteQBDOPDateByQBSportID: invalid qb_sport_id.";
        return false;
    }
    // A date row has no sport column, so the sport's days of play are looked up in the subquery.
    return Execute(CString::Sprintf("DELETE FROM |s|qb_dop_dates|e|    WHERE |s|qb_day_of_play_id|e| IN (        SELECT "
                                    "|s|id|e| from |s|qb_day_of_plays|e| WHERE |s|qb_sport_id|e| = %ld    )",
                                    lQBSportID));
}
