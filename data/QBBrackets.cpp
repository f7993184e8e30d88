#include "QBBrackets.h"

const CVkColumns<CQBBracket>& CQBBracket::Columns() {
    static const CVkColumns<CQBBracket> columns = {
        {"id", &CQBBracket::id},
        {"qb_sport_id", &CQBBracket::qb_sport_id},
        {"bracket_name", &CQBBracket::bracket_name},
        {"bracket_abbreviation", &CQBBracket::bracket_abbreviation},
        {"qb_league_id", &CQBBracket::qb_league_id},
        {"number_of_teams", &CQBBracket::number_of_teams},
        {"double_elimination", &CQBBracket::double_elimination},
        {"losers_side", &CQBBracket::losers_side},
    };
    return columns;
}

CString CQBBracket::Validate() const {
    CString errors;
    if (bracket_name.IsEmpty()) errors += "Bracket name can't be blank.\r\n";
    if (bracket_abbreviation.IsEmpty()) errors += "Bracket abbreviation can't be blank.\r\n";
    if (number_of_teams < 2) errors += "Must have at least 2 teams.\r\n";
    return errors;
}

int CQBBrackets::GetQBBracketByID(long lID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|id|e| = %ld", lID), strOrder);
}

int CQBBrackets::GetQBBracketsByQBSportID(long lQBSportID, CString strColumns, CString strOrder,
                                          CString strExtraCondition) {
    CString filter = CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID);
    if (!strExtraCondition.IsEmpty()) filter += " AND " + strExtraCondition;
    return Select(strColumns, filter, strOrder);
}

CString CQBBrackets::GetBracketAbbreviationByID(long lID) {
    if (GetQBBracketByID(lID, "bracket_abbreviation", "") > 0) return GetAt(0)->GetBracketAbbreviation();
    return CString();
}
