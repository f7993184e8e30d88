/*
 * Loads, checks and writes the rights rows of desktop users, and settles for each operation which
 * database connection it runs on. The work itself is done by the CVkTable base methods; the
 * methods here check the row or build the filter, then hand the base call as a lambda to
 * OnConnection. That helper runs it on a borrowed connection, or opens one first and closes it
 * after, and returns the given failure value if opening fails. The lookups by user build on
 * Select, which drops the loaded rows before it connects.
 */
#include "data/QBDesktopUserOptions.h"

// Ties each database column name to the member that holds it. Since the rights are all bool
// members, a pair that names one right and points at another still compiles, and would then grant
// or store the wrong right. A new right needs both its VK_COLUMN line in the class and its pair
// here.
const CVkColumns<CQBDesktopUserOption>& CQBDesktopUserOption::Columns() {
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const CVkColumns<CQBDesktopUserOption> columns = {
        {"id", &CQBDesktopUserOption::id},
        {"desktop_user_id", &CQBDesktopUserOption::desktop_user_id},
        {"change", &CQBDesktopUserOption::change},
        {"add_area", &CQBDesktopUserOption::add_area},
        {"add_facility", &CQBDesktopUserOption::add_facility},
        {"add_sport", &CQBDesktopUserOption::add_sport},
        {"add_term", &CQBDesktopUserOption::add_term},
        {"add_user", &CQBDesktopUserOption::add_user},
        {"admin", &CQBDesktopUserOption::admin},
        {"change_password", &CQBDesktopUserOption::change_password},
        {"color_scheme", &CQBDesktopUserOption::color_scheme},
        {"database", &CQBDesktopUserOption::database},
        {"delete_area", &CQBDesktopUserOption::delete_area},
        {"delete_facility", &CQBDesktopUserOption::delete_facility},
        {"delete_sport", &CQBDesktopUserOption::delete_sport},
        {"delete_term", &CQBDesktopUserOption::delete_term},
        {"delete_user", &CQBDesktopUserOption::delete_user},
        {"edit_area", &CQBDesktopUserOption::edit_area},
        {"edit_facility", &CQBDesktopUserOption::edit_facility},
        {"edit_sport", &CQBDesktopUserOption::edit_sport},
        {"edit_term", &CQBDesktopUserOption::edit_term},
        {"edit_user", &CQBDesktopUserOption::edit_user},
        {"frames_setup", &CQBDesktopUserOption::frames_setup},
        {"maintenance", &CQBDesktopUserOption::maintenance},
        {"options", &CQBDesktopUserOption::options},
        {"security", &CQBDesktopUserOption::security},
        {"view_calendar", &CQBDesktopUserOption::view_calendar},
        {"web_settings", &CQBDesktopUserOption::web_settings},
        {"add_division", &CQBDesktopUserOption::add_division},
        {"add_league_score", &CQBDesktopUserOption::add_league_score},
        {"delete_division", &CQBDesktopUserOption::delete_division},
        {"delete_league_score", &CQBDesktopUserOption::delete_league_score},
        {"edit_division", &CQBDesktopUserOption::edit_division},
        {"edit_league_score", &CQBDesktopUserOption::edit_league_score},
        {"league_play", &CQBDesktopUserOption::league_play},
        {"add_bracket", &CQBDesktopUserOption::add_bracket},
        {"add_bracket_score", &CQBDesktopUserOption::add_bracket_score},
        {"delete_bracket", &CQBDesktopUserOption::delete_bracket},
        {"delete_bracket_score", &CQBDesktopUserOption::delete_bracket_score},
        {"edit_bracket", &CQBDesktopUserOption::edit_bracket},
        {"edit_bracket_score", &CQBDesktopUserOption::edit_bracket_score},
        {"bracket_play", &CQBDesktopUserOption::bracket_play},
        {"add_participant", &CQBDesktopUserOption::add_participant},
        {"add_roster", &CQBDesktopUserOption::add_roster},
        {"change_eligibility", &CQBDesktopUserOption::change_eligibility},
        {"delete_participant", &CQBDesktopUserOption::delete_participant},
        {"delete_roster", &CQBDesktopUserOption::delete_roster},
        {"edit_participant", &CQBDesktopUserOption::edit_participant},
        {"participant", &CQBDesktopUserOption::participant},
        {"participant_search", &CQBDesktopUserOption::participant_search},
        {"add_client_area", &CQBDesktopUserOption::add_client_area},
        {"add_dop", &CQBDesktopUserOption::add_dop},
        {"add_client_facility", &CQBDesktopUserOption::add_client_facility},
        {"add_league", &CQBDesktopUserOption::add_league},
        {"delete_client_area", &CQBDesktopUserOption::delete_client_area},
        {"delete_dop", &CQBDesktopUserOption::delete_dop},
        {"delete_client_facility", &CQBDesktopUserOption::delete_client_facility},
        {"delete_league", &CQBDesktopUserOption::delete_league},
        {"edit_client_area", &CQBDesktopUserOption::edit_client_area},
        {"edit_dop", &CQBDesktopUserOption::edit_dop},
        {"edit_client_facility", &CQBDesktopUserOption::edit_client_facility},
        {"edit_league", &CQBDesktopUserOption::edit_league},
        {"client_maintenance", &CQBDesktopUserOption::client_maintenance},
        {"new_season", &CQBDesktopUserOption::new_season},
        {"view_client_calendar", &CQBDesktopUserOption::view_client_calendar},
        {"client_color_scheme", &CQBDesktopUserOption::client_color_scheme},
        {"printing", &CQBDesktopUserOption::printing},
        {"view_pages", &CQBDesktopUserOption::view_pages},
        {"client_web_pages", &CQBDesktopUserOption::client_web_pages},
    };
    return columns;
}

// Returns the error text, or an empty string when the row may be written. The defaults, id -1 with
// desktop_user_id -1, pass; id 7 with desktop_user_id 0 is refused.
CString CQBDesktopUserOption::Validate() const {
    // A new rights row may still wait for its user's id.
    if (id > 0 && desktop_user_id <= 0) return "Invalid desktop user id (DesktopUserOption).\r\n";
    return CString();
}

int CQBDesktopUserOptions::Select(CString strColumns, CString strFilter, CString strOrder) {
    // Emptied before the connection is tried, so that a failed open leaves no rows of an earlier
    // query behind to be taken for the result.
    RemoveAll();
    // The base class name is needed: a bare Select would call this method again without end.
    // Capturing by reference is sound because OnConnection runs the lambda before it returns.
    return OnConnection(-1, [&] { return CVkTable::Select(strColumns, strFilter, strOrder); });
}

// Takes a complete statement and otherwise follows Select: old rows go first, and a failed open
// gives -1.
int CQBDesktopUserOptions::SelectBySQL(CString strSQL) {
    RemoveAll();
    return OnConnection(-1, [&] { return CVkTable::SelectBySQL(strSQL); });
}

int CQBDesktopUserOptions::GetQBDesktopUserOptionByDesktopUserID(long lDesktopUserID, CString strColumns,
                                                                  CString strOrder) {
    // For user 42 the filter reads |s|desktop_user_id|e| = 42, with the markers standing around
    // the column name. The id is formatted as a number, so it needs no quoting.
    return Select(strColumns, CString::Sprintf("|s|desktop_user_id|e| = %ld", lDesktopUserID), strOrder);
}

int CQBDesktopUserOptions::ListQBDesktopUserOptionsInAddedOrder(long lDesktopUserID) {
    // Ascending id stands for the order of adding, which holds as long as the database hands out
    // growing ids.
    return GetQBDesktopUserOptionByDesktopUserID(lDesktopUserID, "", "|s|id|e|");
}

// Returns -1 for a refused row as well as for a failed open; m_strLastError tells which. The row
// is dereferenced at once, so it must not be null.
long CQBDesktopUserOptions::Add(CQBDesktopUserOption* pRow) {
    // The assignment also clears the text of an earlier failure when the row passes.
    m_strLastError = pRow->Validate();
    if (!m_strLastError.IsEmpty()) return -1;
    // The failure value is -1L, not -1, because OnConnection takes its return type from it, and
    // the new id is a long.
    return OnConnection(-1L, [&] { return CVkTable::Add(pRow); });
}

bool CQBDesktopUserOptions::Update(CQBDesktopUserOption* pRow) {
    m_strLastError = CheckRow(*pRow, true);
    if (!m_strLastError.IsEmpty()) return false;
    // The transaction sits inside the connection, as it needs an open one to begin on and must
    // have ended before OnConnection closes it.
    return OnConnection(false, [&] { return RunAtomically([&] { return UpdateRow(*pRow); }); });
}

bool CQBDesktopUserOptions::Delete(long lID) {
    // An id of zero or less can name no stored row, so it goes to the base method without a
    // connection being opened for it.
    if (lID <= 0) return CVkTable::Delete(lID);
    return OnConnection(false, [&] { return CVkTable::Delete(lID); });
}

long CQBDesktopUserOptions::Count(CString strFilter) {
    CString sql = "SELECT COUNT(|s|id|e|) AS |s|totalCount|e| FROM |s|qb_desktop_user_options|e|";
    // The filter is placed after WHERE as it stands, so it must be a complete SQL condition.
    if (!strFilter.IsEmpty()) sql += " WHERE " + strFilter;
    return OnConnection(-1L, [&] {
        long n = 0;
        // Zero means that no row matched, -1 that the query failed. Both returns must be of type
        // long, or the lambda would have two return types and not compile.
        if (!ReadFirstField(sql, "totalCount", [&](const CDynamicField& f) { n = f.AsLong(); })) return -1L;
        return n;
    });
}
