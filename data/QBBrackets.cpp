/*
 * Stores a sport's playoff brackets, creates both rows of a double-elimination pair, and rewrites
 * the playoff slots that name a bracket when its abbreviation changes. The list queries narrow one
 * sport-filtered select. Writes go through the base table, with UniquenessErrors taking the
 * sport's name lock before it runs the name and abbreviation tests. Steps that must succeed
 * together run in one transaction. Queries and tests share the loaded rows, so a row to be written
 * back is copied out first.
 */
#include "data/QBBrackets.h"

#include "data/QBDivisions.h"
#include "data/QBGames.h"

const CVkColumns<CQBBracket>& CQBBracket::Columns() {
    static const CVkColumns<CQBBracket> columns = {
        {"id", &CQBBracket::id},
        {"qb_sport_id", &CQBBracket::qb_sport_id},
        VkUniqueName("bracket_name", &CQBBracket::bracket_name),
        VkUniqueName("bracket_abbreviation", &CQBBracket::bracket_abbreviation),
        {"qb_league_id", &CQBBracket::qb_league_id},
        {"number_of_teams", &CQBBracket::number_of_teams},
        {"double_elimination", &CQBBracket::double_elimination},
        {"losers_side", &CQBBracket::losers_side},
    };
    return columns;
}

// Problems add up instead of stopping at the first, so the user sees them together. A row left at
// its defaults fails all three tests, since number_of_teams starts at 0.
CString CQBBracket::Validate() const {
    CString errors;
    if (bracket_name.IsEmpty()) errors += "Bracket name can't be blank.\r\n";
    if (bracket_abbreviation.IsEmpty()) errors += "Bracket abbreviation can't be blank.\r\n";
    if (number_of_teams < 2) errors += "Must have at least 2 teams.\r\n";
    return errors;
}

int CQBBrackets::GetQBBracketsByQBSportID(long lQBSportID, CString strColumns, CString strOrder,
                                          CString strExtraCondition) {
    CString filter = CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID);
    // The condition is joined without parentheses and AND binds tighter than OR, so a condition
    // with an OR at its top level has to bring its own, or rows of other sports would match.
    if (!strExtraCondition.IsEmpty()) filter += " AND " + strExtraCondition;
    return Select(strColumns, filter, strOrder.IsEmpty() ? CString("|s|bracket_name|e|") : strOrder);
}

int CQBBrackets::GetQBBracketsInAddedOrder(long lQBSportID) {
    return GetQBBracketsByQBSportID(lQBSportID, "", "|s|id|e|", "");
}

int CQBBrackets::GetQBBracketsByName(long lQBSportID, const CString& strName) {
    return GetQBBracketsByQBSportID(lQBSportID, "", "|s|id|e|", "|s|bracket_name|e| = " + Quote(strName));
}

int CQBBrackets::GetQBBracketsByAbbreviation(long lQBSportID, const CString& strAbbreviation) {
    return GetQBBracketsByQBSportID(lQBSportID, "", "|s|id|e|", "|s|bracket_abbreviation|e| = " + Quote(strAbbreviation));
}

CString CQBBrackets::GetBracketAbbreviationByID(long lID) {
    // Loads just this column into the object's rows. An unknown id and a failed query both end in
    // the empty string.
    if (GetQBBracketByID(lID, "bracket_abbreviation", "") > 0) return GetAt(0)->GetBracketAbbreviation();
    return CString();
}

// ---------------------------------------------------------------- maintenance

bool CQBBrackets::IsUniqueBracketName(CString strName, long lQBSportID, long lExcludeID) {
    m_strLastError.Empty();
    strName = VkNameForm(strName);
    // A pair holds its plain name only through its winners side, so that form is tested too:
    // "Gold" is refused while "Gold Winners" exists.
    CString filter = CString::Sprintf("(|s|bracket_name|e| = %s OR |s|bracket_name|e| = %s) AND |s|qb_sport_id|e| = %ld",
                                      Quote(strName), Quote(strName + kWinnersNameEnding), lQBSportID);
    // Without this an update that keeps its name would collide with its own stored row. The -1
    // passed for a new row adds no condition.
    if (lExcludeID > 0) filter.AppendFormat(" AND |s|id|e| <> %ld", lExcludeID);
    if (Exists(filter)) return false;
    CQBDivisions divisions(m_pDatabase);
    // Brackets and divisions of a sport draw on the same names. A negative count is a failed
    // query, and n == 0 then gives false, so an error does not pass for a free name.
    const int n =
        divisions.GetQBDivisionsByQBSportID(lQBSportID, "id", "", false, "d.|s|division_name|e| = " + Quote(strName));
    m_strLastError = divisions.GetLastError();
    if (n < 0) NoteUniquenessTestError(m_strLastError);
    return n == 0;
}

bool CQBBrackets::IsUniqueBracketAbbreviation(CString strAbbreviation, long lQBSportID, long lExcludeID) {
    m_strLastError.Empty();
    strAbbreviation = VkNameForm(strAbbreviation);
    // For "AB" this looks for "AB", "ABW" and "ABL", so a single bracket can't take the base
    // abbreviation of an existing pair.
    CString filter = CString::Sprintf(
        "|s|bracket_abbreviation|e| IN (%s, %s, %s) AND |s|qb_sport_id|e| = %ld", Quote(strAbbreviation),
        Quote(strAbbreviation + kWinnersAbbreviationEnding), Quote(strAbbreviation + kLosersAbbreviationEnding),
        lQBSportID);
    if (lExcludeID > 0) filter.AppendFormat(" AND |s|id|e| <> %ld", lExcludeID);
    return !Exists(filter);
}

// The lock comes before the tests because a name found free without it could be taken by another
// writer before the row is stored. Both tests run even when the first fails, so one attempt
// reports both problems.
CString CQBBrackets::UniquenessErrors(const CQBBracket& row, bool bUpdate) {
    // The sport's row, which the divisions' names are tested under too.
    LockNamesWithin("qb_sports", row.qb_sport_id);
    const long exclude = bUpdate ? row.id : -1;
    CString errors;
    if (!IsUniqueBracketName(row.bracket_name, row.qb_sport_id, exclude)) errors += "Bracket name must be unique.\r\n";
    if (!IsUniqueBracketAbbreviation(row.bracket_abbreviation, row.qb_sport_id, exclude))
        errors += bUpdate ? "Abbreviation must be unique.\r\n" : "Bracket abbreviation must be unique.\r\n";
    return errors;
}

long CQBBrackets::Add(CQBBracket* pRow) {
    return AddUnderNameLock([&] { return AddUnderLock(pRow); });
}

long CQBBrackets::AddUnderLock(CQBBracket* pRow) {
    // Checked while the row still has its plain names: for "Gold" and "G" the tests cover "Gold
    // Winners", "GW" and "GL" as well. "Gold Losers" is left to the Add of the losers side.
    m_strLastError = CheckRow(*pRow, false);
    if (!m_strLastError.IsEmpty()) return -1;
    // Both sides' names are built from this copy, and it puts the caller's row back when the
    // transaction fails.
    const CQBBracket original = *pRow;
    const bool pair = pRow->double_elimination && !pRow->losers_side;
    long lNewID = -1;
    const bool ok = RunAtomically([&] {
        if (pair) {
            pRow->bracket_name = original.bracket_name + kWinnersNameEnding;
            pRow->bracket_abbreviation = original.bracket_abbreviation + kWinnersAbbreviationEnding;
        }
        lNewID = InsertRow(*pRow);
        if (lNewID <= 0) return false;
        if (!pair) return true;
        // The copy carries over sport, league and number of teams. Clearing double_elimination
        // ends the recursion: the inner Add sees no pair and inserts a single row. If that fails,
        // the winners row is undone too.
        CQBBracket losers = *pRow;
        losers.bracket_name = original.bracket_name + kLosersNameEnding;
        losers.bracket_abbreviation = original.bracket_abbreviation + kLosersAbbreviationEnding;
        losers.double_elimination = false;
        losers.losers_side = true;
        return Add(&losers) > 0;
    });
    // After a failure lNewID may hold the id of a row that was rolled back, so it is returned only
    // on success.
    if (ok) return lNewID;
    *pRow = original;
    return -1;
}

bool CQBBrackets::RenameQBBracket(long lQBSportID, CString strCurrentName, CString strNewName) {
    m_strLastError.Empty();
    // Read locked: the row is written back whole.
    const int n = SelectForUpdate(
        "", CString::Sprintf("|s|bracket_name|e| = %s AND |s|qb_sport_id|e| = %ld", Quote(strCurrentName), lQBSportID),
        "");
    if (n < 0) return false;
    if (n == 0) {
        m_strLastError = "Bracket ('" + strCurrentName + "') not found.";
        return false;
    }
    // A copy, because the uniqueness tests made during Update replace the loaded rows.
    CQBBracket row = *GetAt(0);
    row.bracket_name = strNewName;
    return Update(&row);
}

bool CQBBrackets::ChangeQBBracketAbbreviation(long lQBSportID, CString strCurrentAbbreviation,
                                              CString strNewAbbreviation) {
    m_strLastError.Empty();
    // Read locked: the row is written back whole.
    const int n = SelectForUpdate("",
                                  CString::Sprintf("|s|bracket_abbreviation|e| = %s AND |s|qb_sport_id|e| = %ld",
                                                   Quote(strCurrentAbbreviation), lQBSportID),
                                  "");
    if (n < 0) return false;
    if (n == 0) {
        m_strLastError = "Bracket abbreviation ('" + strCurrentAbbreviation + "') not found.";
        return false;
    }
    CQBBracket row = *GetAt(0);
    row.bracket_abbreviation = strNewAbbreviation;
    return RunAtomically([&] {
        // The bracket goes first, so a refused abbreviation ends the work before a game is
        // touched.
        if (!Update(&row)) return false;
        for (const char* side : {"home", "away"}) {
            const CString column = CString::Sprintf("playoff_%s_team_name", side);
            // The leading space and the "::G" hold the match to a whole abbreviation: changing "B"
            // to "C" rewrites "Winner B::G3" but leaves "Winner AB::G3" alone. The subquery takes
            // in the whole sport, so slots in other brackets' games follow the change too.
            if (!Execute(CString::Sprintf(
                    "UPDATE |s|qb_games|e| SET |s|%s|e| = REPLACE(|s|%s|e|, %s, %s) WHERE |s|%s_team_id|e| <= 0 AND "
                    "|s|qb_bracket_id|e| IN (SELECT |s|id|e| FROM |s|qb_brackets|e| WHERE |s|qb_sport_id|e| = %ld)",
                    column, column, Quote(" " + strCurrentAbbreviation + "::G"), Quote(" " + strNewAbbreviation + "::G"),
                    side, lQBSportID)))
                return false;
            // The slot that waits for the champion of the bracket.
            if (!Execute(CString::Sprintf(
                    "UPDATE |s|qb_games|e| SET |s|%s|e| = %s WHERE |s|%s|e| = %s AND |s|%s_team_id|e| <= 0 AND "
                    "|s|qb_bracket_id|e| IN (SELECT |s|id|e| FROM |s|qb_brackets|e| WHERE |s|qb_sport_id|e| = %ld)",
                    column, Quote(strNewAbbreviation + kChampionEnding), column,
                    Quote(strCurrentAbbreviation + kChampionEnding), side, lQBSportID)))
                return false;
        }
        return true;
    });
}

bool CQBBrackets::DeleteDependents(long lID) {
    // Given the same database object, so the games go in the transaction that deletes the bracket.
    // The games table keeps its own last error, which has to be copied for the caller to see the
    // reason.
    CQBGames games(m_pDatabase);
    if (games.DeleteQBGamesByQBBracketID(lID)) return true;
    m_strLastError = games.GetLastError();
    return false;
}

bool CQBBrackets::DeleteQBBracketsByQBSportID(long lQBSportID) {
    m_strLastError.Empty();
    // Stops the -1 of an unset sport id before a statement is built.
    if (lQBSportID <= 0) {
        m_strLastError = "Invalid qb_sport_id.";
        return false;
    }
    return Execute(CString::Sprintf("DELETE FROM |s|qb_brackets|e| WHERE |s|qb_sport_id|e| = %ld", lQBSportID));
}
