/*
 * Holds block a participant for a scope of games, and this code maps them to their table, judges
 * them and counts them down. CHold checks a single row in memory: its scope, its validity and
 * whether it is in force at a moment. CHolds works on the table by SQL, and its game queries share
 * GameScopeCondition, so a change there alters which holds are found, counted down and given back.
 * Scope ids are stored as text in the option fields, which is why the statements quote them.
 */
#include "util/Holds.h"

#include <map>
#include "util/VkUFunctions.h"

#include "util/ProductCodes.h"

const CVkColumns<CHold>& CHold::Columns() {
    // Built on the first call and shared by later ones. Each entry ties a column name to its
    // member; the two dates also carry the DateTime form.
    static const CVkColumns<CHold> columns = {
        {"id", &CHold::id},
        {"active", &CHold::active},
        {"participant_id", &CHold::participant_id},
        {"option_1", &CHold::option_1},
        {"option_2", &CHold::option_2},
        {"option_3", &CHold::option_3},
        {"option_4", &CHold::option_4},
        {"option_5", &CHold::option_5},
        {"option_6", &CHold::option_6},
        {"duration", &CHold::duration},
        {"start_date", &CHold::start_date, VkDateForm::DateTime},
        {"end_date", &CHold::end_date, VkDateForm::DateTime},
        {"total_count", &CHold::total_count},
        {"count_left", &CHold::count_left},
        {"description", &CHold::description},
        {"added_by", &CHold::added_by},
    };
    return columns;
}

namespace {
// Packs a date into a number that sorts by day: September 5, 2003 gives 20030905. It serves
// comparison only, since the difference of two such numbers is not a count of days.
long DayNumber(const COleDateTime& d) { return d.GetYear() * 10000L + d.GetMonth() * 100L + d.GetDay(); }

// The end lies on an earlier day than the start. The hold dialog chooses
// days, so the times of day do not count here.
bool EndsBeforeItStarts(const COleDateTime& start, const COleDateTime& end) {
    // A missing or invalid end is not judged here, so Validate reports only two valid days in the
    // wrong order.
    if (start.GetStatus() != COleDateTime::valid || end.GetStatus() != COleDateTime::valid) return false;
    return DayNumber(end) < DayNumber(start);
}
}  // namespace

// Gathers every message instead of stopping at the first; an empty result means the hold is valid.
// Count and dates are checked only for the duration that uses them.
CString CHold::Validate() const {
    CString errors;
    if (participant_id <= 0) errors += "Participant can't be blank.\r\n";
    if (duration == VK_HOLD_COUNT && total_count <= 0) errors += "Count must be greater than zero (0).\r\n";
    if (duration == VK_HOLD_DATE_RANGE && EndsBeforeItStarts(start_date, end_date))
        errors += "End date can't be before the start date.\r\n";
    return errors;
}

// A hold with id -1 is not taken as covering everything, even though all its options are empty.
bool CHold::IsScopeAll() const {
    return id != -1 && option_1.IsEmpty() && option_2.IsEmpty() && option_3.IsEmpty() && option_4.IsEmpty() &&
           option_5.IsEmpty() && option_6.IsEmpty();
}

bool CHold::IsScopeTerm() const {
    return !option_1.IsEmpty() && option_2.IsEmpty() && option_3.IsEmpty() && option_4.IsEmpty() &&
           option_5.IsEmpty() && option_6.IsEmpty();
}

// Also true for a hold on a term alone, and IsScopeTeam is true for both. With only option_1 set,
// all three tests hold, so a caller that wants the exact level must ask for the term first, then
// the sport, then the team.
bool CHold::IsScopeSport() const {
    return (!option_1.IsEmpty() || !option_2.IsEmpty()) && option_3.IsEmpty() && option_4.IsEmpty() &&
           option_5.IsEmpty() && option_6.IsEmpty();
}

bool CHold::IsScopeTeam() const {
    return (!option_1.IsEmpty() || !option_2.IsEmpty() || !option_3.IsEmpty()) && option_4.IsEmpty() &&
           option_5.IsEmpty() && option_6.IsEmpty();
}

namespace {
bool SameDay(const COleDateTime& a, const COleDateTime& b) {
    return a.GetStatus() == COleDateTime::valid && b.GetStatus() == COleDateTime::valid && DayNumber(a) == DayNumber(b);
}

// Choosing the stored day again keeps its time of day: a start stored as September 5, 14:30 stays
// so. Choosing September 6 gives 00:00:00 for a start and 23:59:59 for an end. An invalid day is
// handed back as it is.
COleDateTime PickedMoment(const COleDateTime& stored, const COleDateTime& day, int nHour, int nMinute, int nSecond) {
    if (SameDay(stored, day)) return stored;
    if (day.GetStatus() != COleDateTime::valid) return day;
    return COleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), nHour, nMinute, nSecond);
}
}  // namespace

COleDateTime HoldRangeStart(const COleDateTime& stored, const COleDateTime& day) {
    return PickedMoment(stored, day, 0, 0, 0);
}

COleDateTime HoldRangeEnd(const COleDateTime& stored, const COleDateTime& day) {
    return PickedMoment(stored, day, 23, 59, 59);
}

// For a range from September 5 to 7, a moment at 23:00 on the 7th compares 20030907 with 20030907
// and is in force, even if the end was stored at noon.
bool CHold::IsDateRangeInForce(const COleDateTime& moment) const {
    if (duration != VK_HOLD_DATE_RANGE) return false;
    if (start_date.GetStatus() != COleDateTime::valid || end_date.GetStatus() != COleDateTime::valid ||
        moment.GetStatus() != COleDateTime::valid)
        return false;
    // Days compared: a range given up to a day holds that whole day,
    // whatever time of day its ends were given at.
    return DayNumber(start_date) <= DayNumber(moment) && DayNumber(moment) <= DayNumber(end_date);
}

bool CHold::IsCountInForce() const { return duration == VK_HOLD_COUNT && count_left > 0; }

// An inactive hold is never in force, and neither is one with an unknown duration. The moment
// matters only to a date range; a count hold depends on what is left.
bool CHold::IsInForceOn(const COleDateTime& moment) const {
    if (!active) return false;
    switch (duration) {
    case VK_HOLD_INDEFINITE: return true;
    case VK_HOLD_DATE_RANGE: return IsDateRangeInForce(moment);
    case VK_HOLD_COUNT: return IsCountInForce();
    default: return false;
    }
}

int CHolds::GetHoldByID(long lID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|id|e| = %ld", lID), strOrder);
}

int CHolds::GetHoldsByParticipantIDAndAddedBy(long lParticipantID, CString strAddedBy, CString strColumns,
                                              CString strOrder) {
    // The code is one of the programs' own letters; it is escaped all the
    // same, since this is an exported function.
    return Select(strColumns,
                  CString::Sprintf("|s|participant_id|e| = %ld AND |s|added_by|e| = '%s'", lParticipantID,
                                   CVkUFunctions::MakeSQLSafe(strAddedBy, m_nDatabaseType)),
                  strOrder);
}

bool CHolds::ToggleActive(long lID) {
    // Written back whole: read locked, as a score save leaves its games
    // left.
    return RunAtomically([&] {
        if (SelectByIDForUpdate(lID) <= 0) return false;
        // A copy of the row is changed and then written back; GetAt(0) is reached only when the
        // select found a row.
        CHold hold = *GetAt(0);
        hold.SetActive(!hold.GetActive());
        return Update(&hold);
    });
}

// Matches the holds that cover one game at four levels: everything, the term, the sport in the
// term, or the team in the sport. For term 3, sport 7 and team 12 the options ('', any, any),
// ('3', '', any), ('3', '7', '') and ('3', '7', '12') match, but ('3', '8', '') does not. The
// outer brackets let callers join it with AND, which binds tighter than OR.
CString CHolds::GameScopeCondition(long lTermID, long lSportID, long lTeamID) {
    return CString::Sprintf(
        "(|s|option_1|e| = '' OR (|s|option_1|e| = '%ld' AND |s|option_2|e| = '') OR (|s|option_1|e| = '%ld' AND "
        "|s|option_2|e| = '%ld' AND |s|option_3|e| = '') OR (|s|option_1|e| = '%ld' AND |s|option_2|e| = '%ld' AND "
        "|s|option_3|e| = '%ld'))",
        lTermID, lTermID, lSportID, lTermID, lSportID, lTeamID);
}

// Inactive and used-up holds are returned too; IsInForceOn tells which of them apply.
int CHolds::GetHoldsByParticipantIDAndOptions(long lParticipantID, long lTermID, long lSportID, long lTeamID) {
    return Select("",
                  CString::Sprintf("|s|participant_id|e| = %ld AND |s|added_by|e| = '" VK_QB_CODE "' AND %s",
                                   lParticipantID, GameScopeCondition(lTermID, lSportID, lTeamID)),
                  "");
}

// One statement lowers every matching hold, so a participant with both a term hold and a team hold
// for the game loses one from each. The test for more than 0 keeps the count from going negative.
bool CHolds::DecrementCountLeft(long lParticipantID, long lTermID, long lSportID, long lTeamID) {
    return Execute(CString::Sprintf(
        "UPDATE |s|holds|e| SET count_left = count_left - 1 WHERE |s|participant_id|e| = %ld AND |s|added_by|e| = "
        "'" VK_QB_CODE "' AND |s|active|e| = 1 AND |s|duration|e| = 2 AND |s|count_left|e| > 0 AND %s",
        lParticipantID, GameScopeCondition(lTermID, lSportID, lTeamID)));
}

// A hold used up to 0 still matches and gets its game back. With a total of 3, a count of 2 goes
// to 3 and a count of 3 stays, so it cannot rise above the total.
bool CHolds::IncrementCountLeft(long lParticipantID, long lTermID, long lSportID, long lTeamID) {
    return Execute(CString::Sprintf(
        "UPDATE |s|holds|e| SET count_left = count_left + 1 WHERE |s|participant_id|e| = %ld AND |s|added_by|e| = "
        "'" VK_QB_CODE "' AND |s|active|e| = 1 AND |s|duration|e| = 2 AND |s|count_left|e| >= 0 AND "
        "|s|count_left|e| < |s|total_count|e| AND %s",
        lParticipantID, GameScopeCondition(lTermID, lSportID, lTeamID)));
}

// The team id is used twice: to find the participants on its roster and as the team in the scope
// condition. Reading by holds rather than by participant gives the caller ids that suit
// DecrementCountLeftByIDs.
int CHolds::GetCountHoldsInForceForQBTeam(long lQBTeamID, long lTermID, long lSportID, CString strColumns) {
    // The holds chosen are counted down: what they hold is read locked.
    return SelectForUpdate(strColumns,
                  CString::Sprintf("|s|participant_id|e| IN (SELECT |s|participant_id|e| FROM |s|qb_rosters|e| WHERE "
                                   "|s|qb_team_id|e| = %ld) AND |s|added_by|e| = '" VK_QB_CODE "' AND "
                                   "|s|active|e| = 1 AND |s|duration|e| = 2 AND |s|count_left|e| > 0 AND %s",
                                   lQBTeamID, GameScopeCondition(lTermID, lSportID, lQBTeamID)),
                  "");
}

namespace {

// Gives "4, 9, 12" for three ids and an empty text for none. Callers must rule out the empty list,
// since IN () is not valid standard SQL.
CString IDList(const std::vector<long>& ids) {
    CString list;
    for (long id : ids) list.AppendFormat(list.IsEmpty() ? "%ld" : ", %ld", id);
    return list;
}

}  // namespace

// IN matches a row once, so an id listed twice still lowers its hold by one.
// IncrementCountLeftByIDs counts repeats instead.
bool CHolds::DecrementCountLeftByIDs(const std::vector<long>& ids) {
    // Cleared first, so that the early success below does not leave an older error standing.
    m_strLastError.Empty();
    if (ids.empty()) return true;
    return Execute("UPDATE |s|holds|e| SET |s|count_left|e| = |s|count_left|e| - 1 WHERE |s|count_left|e| > 0 AND "
                   "|s|id|e| IN (" + IDList(ids) + ")");
}

bool CHolds::IncrementCountLeftByIDs(const std::vector<long>& ids) {
    m_strLastError.Empty();
    // A hold listed n times gets n games back: one statement for the holds
    // listed at least once, one for those listed at least twice, and so on.
    std::map<long, int> times;
    for (long id : ids) ++times[id];
    // For the ids 4, 4, 9 the first round raises 4 and 9, the second raises 4 alone, and the third
    // finds nothing due and ends the loop. An empty list ends in the first round.
    for (int round = 1;; ++round) {
        std::vector<long> due;
        for (const auto& [id, n] : times)
            if (n >= round) due.push_back(id);
        if (due.empty()) return true;
        if (!Execute("UPDATE |s|holds|e| SET |s|count_left|e| = |s|count_left|e| + 1 WHERE |s|count_left|e| < "
                     "|s|total_count|e| AND |s|id|e| IN (" + IDList(due) + ")"))
            return false;
    }
}

// For sport 7, a hold with the options ('3', '7', '') goes unless bTeamsOnly is set; ('3', '7',
// '12') goes either way. An id of 0 or less is refused before any SQL is built.
bool CHolds::DeleteHoldsByQBSportID(long lSportID, bool bTeamsOnly) {
    if (lSportID <= 0) {
        m_strLastError = "Invalid sport id.";
        return false;
    }
    m_strLastError.Empty();
    CString sql = CString::Sprintf(
        "DELETE FROM |s|holds|e| WHERE |s|added_by|e| = '" VK_QB_CODE "' AND |s|option_2|e| = '%ld'", lSportID);
    if (bTeamsOnly) sql += " AND |s|option_3|e| <> ''";
    return Execute(sql);
}

bool CHolds::DeleteHoldsByQBTeamIDs(const std::vector<long>& teamIDs) {
    m_strLastError.Empty();
    // The scope is text: the ids are compared as the text the hold stores,
    // a few hundred to a statement.
    constexpr size_t kPerStatement = 500;
    // 1200 ids make three statements of 500, 500 and 200, run as one atomic step that stops at the
    // first failure. With no ids the loop is skipped and the step succeeds.
    return RunAtomically([&] {
        for (size_t first = 0; first < teamIDs.size(); first += kPerStatement) {
            CString list;
            for (size_t i = first; i < teamIDs.size() && i < first + kPerStatement; ++i)
                list.AppendFormat("%s'%ld'", i > first ? ", " : "", teamIDs[i]);
            if (!Execute("DELETE FROM |s|holds|e| WHERE |s|added_by|e| = '" VK_QB_CODE "' AND |s|option_3|e| IN (" +
                         list + ")"))
                return false;
        }
        return true;
    });
}
