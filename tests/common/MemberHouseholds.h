// The households the tests of the family table share, in [Members] of a
// member database: H1 with its members M1 and M2, H2 with M3, and H3 alone.
// Every person is first name "Pat", middle initial "Q".
#pragma once

#include <string>

namespace vktest {

// The INSERT of one person into the members table (named as the engine
// quotes it).
inline std::string MemberPersonInsert(const std::string& membersTable, const std::string& id, const std::string& last,
                                      bool head, const std::string& headID) {
    return "INSERT INTO " + membersTable + " (ID_Number, Last_Name, First_Name, MI, Head_of_Household, " +
           "Head_ID_Number) VALUES ('" + id + "', '" + last + "', 'Pat', 'Q', " + (head ? "1" : "0") + ", '" + headID +
           "')";
}

template <class Exec>
void AddMemberHouseholds(Exec exec, const std::string& membersTable) {
    exec(MemberPersonInsert(membersTable, "H1", "Avery", true, ""));
    exec(MemberPersonInsert(membersTable, "M1", "Avery", false, "H1"));
    exec(MemberPersonInsert(membersTable, "M2", "Avery", false, "H1"));
    exec(MemberPersonInsert(membersTable, "H2", "Brook", true, ""));
    exec(MemberPersonInsert(membersTable, "M3", "Brook", false, "H2"));
    exec(MemberPersonInsert(membersTable, "H3", "Cole", true, ""));
}

}  // namespace vktest
