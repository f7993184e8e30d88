// Playoff brackets of a sport. The games of a bracket are qb_games rows
// naming it by qb_bracket_id; playoff links name it by its abbreviation.
//
// A double-elimination bracket is two rows with no column linking them: the
// winners side (name + " Winners", abbreviation + "W", double_elimination
// set) and the losers side (name + " Losers", abbreviation + "L",
// losers_side set), with the same sport, league and number of teams.
#pragma once

#include "VkTable.h"

class CQBBracket : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(CString, bracket_name, BracketName, "")
    VK_COLUMN(CString, bracket_abbreviation, BracketAbbreviation, "")
    // -1 when the seeding took teams of the whole sport.
    VK_COLUMN(long, qb_league_id, QBLeagueID, -1)
    VK_COLUMN(int, number_of_teams, NumberOfTeams, 0)
    // Set on the winners side of a pair (and on a new row to ask for a pair).
    VK_COLUMN(bool, double_elimination, DoubleElimination, false)
    VK_COLUMN(bool, losers_side, LosersSide, false)
public:
    CQBBracket() = default;
    CQBBracket(const CQBBracket&) = default;
    CQBBracket& operator=(const CQBBracket&) = default;
    ~CQBBracket() override = default;

    CString Validate() const;
    static const CVkColumns<CQBBracket>& Columns();
};

class CQBBrackets : public CVkReadOnlyTable<CQBBracket> {
public:
    // Endings of the two sides of a double-elimination pair.
    static constexpr const char* kWinnersNameEnding = " Winners";
    static constexpr const char* kLosersNameEnding = " Losers";
    static constexpr const char* kWinnersAbbreviationEnding = "W";
    static constexpr const char* kLosersAbbreviationEnding = "L";

    explicit CQBBrackets(CDatabase* pDatabase = nullptr) : CVkReadOnlyTable(pDatabase) {}

    int GetQBBracketByID(long lID, CString strColumns, CString strOrder);
    // The brackets of a sport; strExtraCondition, when given, is joined to
    // the filter with " AND ".
    int GetQBBracketsByQBSportID(long lQBSportID, CString strColumns, CString strOrder, CString strExtraCondition);
    // Empty when no bracket has that id.
    CString GetBracketAbbreviationByID(long lID);

    // Adding (a double-elimination bracket as a pair), changing and deleting
    // brackets need the name rules of the sport and the bracket's games;
    // the plain table forms would skip them, so the table stays read only
    // until the bracket maintenance declares its own.

protected:
    const char* TableName() const override { return "qb_brackets"; }
    const char* Noun() const override { return "bracket"; }
};
