// The consistency check of the main database: every row whose id column
// names a row of another table (or of its own) that does not exist. A value
// of 0 or less names no row and is never an orphan.
//
// The columns checked are those the schema lists as references
// (schema/generate.py writes them into dbcore/VkReferences.inc), the playoff
// links of the games (n or -n for the winner or loser of game n), the
// term, sport and team ids that limit this product's holds, and the key
// columns of every per-sport statistics table that exists.
#pragma once

#include <vector>

#include "platform/CString.h"

class CDatabase;

struct VkOrphan {
    CString table;   // the table of the row
    CString row;     // the row: "id 12", or the key of a statistics row
    CString column;  // the column that names a missing row
    long value = 0;  // the id it names
    CString target;  // the table that has no row with that id
    // The member database's references name rows by a name (an ID number,
    // a category): that name, value then 0.
    CString name;
};

// "qb_rosters id 7: qb_team_id 12 names no row of qb_teams".
CString VkOrphanText(const VkOrphan& orphan);

// The consistency check of the member database: every membership and hold
// whose ID_Number is empty ("(empty)") or names no member, every member whose
// Contract_Unit above 0 names no membership, whose Head_ID_Number names
// no member (an empty one, or the member's own, names nothing), whose
// Category names no category or whose Sub_Category no sub-category of its
// category, and every sub-category whose Category names no category. False
// when a check cannot run (strError says why); the orphans found until then
// are listed.
bool VkFindMemberOrphans(CDatabase& db, int nDatabaseType, std::vector<VkOrphan>& orphans, CString& strError);

// Lists the orphans of the database of the connection. False when a check
// cannot run (strError says why); the orphans found until then are listed.
bool VkFindOrphans(CDatabase& db, int nDatabaseType, std::vector<VkOrphan>& orphans, CString& strError);

// A participant who stands on one team's roster more than once: the team,
// the participant and the ids of the rows, in order.
struct VkDuplicateRoster {
    long team = 0;
    long participant = 0;
    std::vector<long> ids;
};

// "qb_rosters ids 7, 9: participant_id 3 stands 2 times on the roster of
// qb_team_id 12".
CString VkDuplicateRosterText(const VkDuplicateRoster& duplicate);

// Lists every participant who stands on a team's roster more than once
// (rows that two users' adds stored at once before an add took the team's
// row under lock), by team, then participant. False when the check cannot
// run (strError says why).
bool VkFindDuplicateRosters(CDatabase& db, int nDatabaseType, std::vector<VkDuplicateRoster>& duplicates,
                            CString& strError);

// The number of rows of a table of the main database (a table of the schema
// or a sport's statistics table); -1 when it cannot be read, with the
// database's text in strError.
long VkCountTableRows(CDatabase& db, int nDatabaseType, const CString& strTable, CString& strError);
