// Playoff brackets of a sport. The games of a bracket are qb_games rows
// naming it by qb_bracket_id; playoff links name it by its abbreviation.
//
// A double-elimination bracket is two rows with no column linking them: the
// winners side (name + " Winners", abbreviation + "W", double_elimination
// set) and the losers side (name + " Losers", abbreviation + "L",
// losers_side set), with the same sport, league and number of teams.
#pragma once

#include "dbcore/VkTable.h"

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

class CQBBrackets : public CVkTable<CQBBracket> {
public:
    // Endings of the two sides of a double-elimination pair.
    static constexpr const char* kWinnersNameEnding = " Winners";
    static constexpr const char* kLosersNameEnding = " Losers";
    static constexpr const char* kWinnersAbbreviationEnding = "W";
    static constexpr const char* kLosersAbbreviationEnding = "L";
    // The abbreviation of a pair's other side: the last character replaced
    // by that side's ending.
    static CString SideAbbreviation(const CString& strAbbreviation, const char* pszEnding) {
        const int n = strAbbreviation.GetLength();
        return (n > 0 ? strAbbreviation.Left(n - 1) : CString()) + pszEnding;
    }
    // "<abbreviation>::Champion": the slot that the bracket's champion fills.
    static constexpr const char* kChampionEnding = "::Champion";

    explicit CQBBrackets(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetQBBracketByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // The brackets of a sport; strExtraCondition, when given, is joined to
    // the filter with " AND ". An empty order means by name.
    int GetQBBracketsByQBSportID(long lQBSportID, CString strColumns, CString strOrder, CString strExtraCondition);
    // Every bracket of the sport in the order they were added (by id): the
    // winners side of a pair before its losers side.
    int GetQBBracketsInAddedOrder(long lQBSportID);
    // The sport's brackets of that name (compared as the database compares
    // names), by id.
    int GetQBBracketsByName(long lQBSportID, const CString& strName);
    // The sport's brackets with that abbreviation (compared exactly), by id.
    int GetQBBracketsByAbbreviation(long lQBSportID, const CString& strAbbreviation);
    // Empty when no bracket has that id.
    CString GetBracketAbbreviationByID(long lID);

    // ---- bracket maintenance (each public operation starts with an empty
    // last-error text; the tests replace the loaded rows; they compare names
    // in their stored form, VkNameForm)
    // A name is free in the sport when no bracket has it (a double-
    // elimination pair counts with its " Winners" side) and no division has
    // it. False too when a test query fails. lExcludeID above 0: that
    // bracket itself is not counted.
    bool IsUniqueBracketName(CString strName, long lQBSportID, long lExcludeID);
    // An abbreviation is free in the sport when no bracket has it, nor it
    // followed by "W" or "L" (the sides of a pair of that abbreviation).
    // Compared exactly: characters typed by a user stand for themselves.
    bool IsUniqueBracketAbbreviation(CString strAbbreviation, long lQBSportID, long lExcludeID);
    // Inserts the bracket; a row with double_elimination set and
    // losers_side clear asks for a pair: the row passed in becomes the
    // winners side (name + " Winners", abbreviation + "W") and a losers
    // side is inserted after it. Both or nothing, as one transaction (the
    // caller's on a borrowed connection); on failure the row keeps its
    // names. Result: the new id (of the winners side), or -1.
    long Add(CQBBracket* pRow);
    // Writes one row (the other side of a pair stays as it is).
    using CVkTable::Update;
    // Renames the sport's bracket that has the current name.
    bool RenameQBBracket(long lQBSportID, CString strCurrentName, CString strNewName);
    // Gives the sport's bracket that has the current abbreviation the new
    // one and rewrites the place holders that name it in the games of the
    // sport's brackets ("Winner ABW::G3" becomes "Winner XYW::G3",
    // "ABW::Champion" becomes "XYW::Champion"), as one transaction. Slots
    // that hold a team are not touched.
    bool ChangeQBBracketAbbreviation(long lQBSportID, CString strCurrentAbbreviation, CString strNewAbbreviation);
    // Deletes the bracket with its games, as one transaction. The other
    // side of a pair is a bracket of its own.
    bool Delete(long lID) {
        m_strLastError.Empty();
        return CVkTable::Delete(lID);
    }
    // Every bracket row of the sport (its games are not touched: the
    // sport's deletion removes them first).
    bool DeleteQBBracketsByQBSportID(long lQBSportID);

protected:
    const char* TableName() const override { return "qb_brackets"; }
    const char* Noun() const override { return "bracket"; }
    // Add once its names are under lock.
    long AddUnderLock(CQBBracket* pRow);
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBBracket& row, bool bUpdate) override;
    bool DeleteDependents(long lID) override;
};
