// Holds (suspensions) of participants. The table is shared by every product
// of the suite; added_by records which product added a row, and each product
// lists and changes only its own rows.
//
// option_1, option_2 and option_3 limit a hold to a term, a sport of that
// term and a team of that sport (ids as decimal text, empty for "all"); the
// options form a chain, so a later option is never set without the earlier.
#pragma once

#include <vector>

#include "dbcore/VkTable.h"

// Hold durations.
enum VkHoldDuration {
    VK_HOLD_INDEFINITE = 0,
    VK_HOLD_DATE_RANGE = 1,
    VK_HOLD_COUNT = 2,
};

// The moments the date pickers of a hold's range give for the days they
// show: the stored moment while a picker shows its day, else that day from
// its first second (start) or to its last (end). A new hold, or one that
// was no date range, passes an invalid stored moment.
COleDateTime HoldRangeStart(const COleDateTime& stored, const COleDateTime& day);
COleDateTime HoldRangeEnd(const COleDateTime& stored, const COleDateTime& day);

class CHold : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(bool, active, Active, false)
    VK_COLUMN(long, participant_id, ParticipantID, -1)
    VK_COLUMN(CString, option_1, Option1, "")
    VK_COLUMN(CString, option_2, Option2, "")
    VK_COLUMN(CString, option_3, Option3, "")
    VK_COLUMN(CString, option_4, Option4, "")
    VK_COLUMN(CString, option_5, Option5, "")
    VK_COLUMN(CString, option_6, Option6, "")
    VK_COLUMN(int, duration, Duration, VK_HOLD_INDEFINITE)
    VK_COLUMN(COleDateTime, start_date, StartDate, COleDateTime::GetCurrentTime())
    VK_COLUMN(COleDateTime, end_date, EndDate, COleDateTime::GetCurrentTime())
    VK_COLUMN(int, total_count, TotalCount, 0)
    VK_COLUMN(int, count_left, CountLeft, 0)
    VK_COLUMN(CString, description, Description, "")
    VK_COLUMN(CString, added_by, AddedBy, "")
public:
    // One line per problem, each ending "\r\n"; empty when the row is valid.
    CString Validate() const;

    // Which scope the options describe (the hold dialog checks the matching
    // item of its term / sport / team tree).
    bool IsScopeAll() const;
    bool IsScopeTerm() const;
    bool IsScopeSport() const;
    bool IsScopeTeam() const;

    // Holds in force on the day of a moment: a date-range hold whose first
    // to last day hold that day (both ends included, the whole of each
    // day whatever time of day it was given at), and a count hold with
    // games still to serve.
    bool IsDateRangeInForce(const COleDateTime& moment) const;
    bool IsCountInForce() const;
    // A hold that keeps the participant out on the day of the moment (a
    // game played that day, a player put on a roster then): an active hold
    // with no time limit, over a date range in force that day, or with
    // games still to serve.
    bool IsInForceOn(const COleDateTime& moment) const;

    static const CVkColumns<CHold>& Columns();
};

class CHolds : public CVkTable<CHold> {
public:
    explicit CHolds(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetHoldByID(long lID, CString strColumns, CString strOrder);
    // The holds of a participant that one product added (strAddedBy is the
    // product's one-letter code).
    int GetHoldsByParticipantIDAndAddedBy(long lParticipantID, CString strAddedBy, CString strColumns,
                                          CString strOrder);

    // Switches a hold between active and inactive; FALSE when there is no
    // hold with that id or it cannot be written. Replaces the loaded rows.
    bool ToggleActive(long lID);

    // ---- League play in the desktop program ----
    // These act only on the holds this product added ("Q"). A hold covers a
    // game of a term, sport and team when it is not limited, limited to that
    // term, to that sport of the term, or to that team of the sport.

    // Loads every hold of this product (active or not) that covers the game.
    int GetHoldsByParticipantIDAndOptions(long lParticipantID, long lTermID, long lSportID, long lTeamID);
    // A game played: every active count hold of the participant that covers
    // the game has one game less to serve (never below 0).
    bool DecrementCountLeft(long lParticipantID, long lTermID, long lSportID, long lTeamID);
    // A result taken back: the game is given back (never above the hold's
    // total count).
    bool IncrementCountLeft(long lParticipantID, long lTermID, long lSportID, long lTeamID);
    // Loads the holds a game of the team counts down: every active count
    // hold with games still to serve, of a participant on the team's roster,
    // that covers the game (column list as in Select), locked until the
    // transaction ends (SelectForUpdate).
    int GetCountHoldsInForceForQBTeam(long lQBTeamID, long lTermID, long lSportID, CString strColumns);
    // One game less for each hold listed (never below 0).
    bool DecrementCountLeftByIDs(const std::vector<long>& ids);
    // One game back for each time a hold is listed (never above its total
    // count), whatever the hold's state now: the games a result counted
    // down, given back when the result is deleted.
    bool IncrementCountLeftByIDs(const std::vector<long>& ids);

    // Deletes this product's holds limited to the sport (bTeamsOnly: only
    // those limited to a team of the sport).
    bool DeleteHoldsByQBSportID(long lSportID, bool bTeamsOnly);
    // Deletes this product's holds limited to one of the teams.
    bool DeleteHoldsByQBTeamIDs(const std::vector<long>& teamIDs);

protected:
    const char* TableName() const override { return "holds"; }
    const char* Noun() const override { return "hold"; }

private:
    // The condition that a hold of this product covers the game.
    static CString GameScopeCondition(long lTermID, long lSportID, long lTeamID);
};
