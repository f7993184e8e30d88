// qbschema: creates every table of the main database in a data source.
//
//   qbschema                       the data source and kind of vkdb.ini
//   qbschema --dsn NAME --kind N   another data source (kind 3 SQLite, 1 MySQL)
//   qbschema --connect STRING ...  a complete ODBC connection string
//   --schema DIR                   where sqlite.sql / mysql.sql are
//   --member                       the member database instead: its tables
//                                  (member-sqlite.sql / member-mysql.sql), in
//                                  member_dsn and member_driver of vkdb.ini
//                                  unless --dsn / --connect and --kind say
//   --check                        creates nothing: lists every table, column
//                                  and index of the schema that the database
//                                  lacks, and every row whose id column names
//                                  a missing row (the member database: a
//                                  missing member, head, category or
//                                  sub-category; a membership or hold whose
//                                  ID_Number is empty; a member whose
//                                  Contract_Unit names no membership) and
//                                  (main database) every
//                                  participant who stands more than once on
//                                  a team's roster, exit code 3 when there is
//                                  one; (main database) a sample campus whose
//                                  build was stopped part way is named, with
//                                  exit code 5
//
// A table made by an earlier schema gets the columns added since (every row
// kept, in its order) and its new indexes; each such change is printed.
//   --new-season-password          creates nothing: reads a password from
//                                  standard input (one line) and keeps its
//                                  salted hash in vkqbclnt.ini beside the
//                                  programs, as the desktop program's New
//                                  Season password
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include <iostream>
#include <string>

#include "data/Consistency.h"
#include "data/NewSeasonPassword.h"
#include "data/SampleCampusMarker.h"
#include "platform/Odbc.h"
#include "data/Schema.h"
#include "util/VkUFunctions.h"

int main(int argc, char** argv) {
    if (argc == 2 && !std::strcmp(argv[1], "--new-season-password")) {
        // Read from standard input: a password on the command line would be
        // seen by every user of the machine.
        std::string line;
        std::getline(std::cin, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        CString error;
        if (!CNewSeasonPassword::Store(CString(line), error)) {
            std::fprintf(stderr, "qbschema: %s\n", error.GetString());
            return 1;
        }
        std::printf("qbschema: the New Season password is set\n");
        return 0;
    }
    CString dsn, connect, folder = VkSchemaFolder();
    int kind = -1;
    bool member = false;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--member")) member = true;
        else if (!std::strcmp(argv[i], "--dsn") && hasValue) dsn = argv[++i];
        else if (!std::strcmp(argv[i], "--connect") && hasValue) connect = argv[++i];
        else if (!std::strcmp(argv[i], "--kind") && hasValue) kind = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--schema") && hasValue) folder = argv[++i];
        else if (!std::strcmp(argv[i], "--check")) check = true;
        else {
            std::fprintf(stderr, "usage: qbschema [--member] [--check] [--dsn NAME | --connect STRING] [--kind N] [--schema DIR]\n");
            return 2;
        }
    }
    if (dsn.IsEmpty() && connect.IsEmpty())
        dsn = member ? CVkUFunctions::GetMemberDatabaseDSN() : CVkUFunctions::GetDatabaseDSN();
    if (kind < 0) kind = member ? CVkUFunctions::GetMemberDatabaseType() : CVkUFunctions::GetDatabaseType();

    CDatabase db;
    try {
        if (!connect.IsEmpty()) db.OpenEx(connect);
        else db.Open(dsn, FALSE, FALSE, "ODBC;", TRUE);
    } catch (CDBException* e) {
        std::fprintf(stderr, "qbschema: cannot open the data source: %s\n", e->m_strError.GetString());
        e->Delete();
        return 1;
    }
    CString error;
    if (check) {
        std::vector<CString> missing;
        if (!VkFindMissingSchemaParts(db, kind, folder, member, missing, error)) {
            std::fprintf(stderr, "qbschema: the check could not run: %s\n", error.GetString());
            return 1;
        }
        for (const CString& line : missing) std::printf("%s\n", line.GetString());
        if (!missing.empty()) {
            std::printf("qbschema: the database lacks %zu tables, columns or indexes of the schema; run qbschema%s to add them\n",
                        missing.size(), member ? " --member" : "");
            return 3;
        }
        if (member) {
            std::vector<VkOrphan> orphans;
            const bool ran = VkFindMemberOrphans(db, kind, orphans, error);
            for (const VkOrphan& orphan : orphans) std::printf("%s\n", VkOrphanText(orphan).GetString());
            if (!ran) {
                std::fprintf(stderr, "qbschema: the check could not run: %s\n", error.GetString());
                return 1;
            }
            if (!orphans.empty()) {
                std::printf("qbschema: %zu rows name missing rows\n", orphans.size());
                return 3;
            }
            std::printf("qbschema: every table, column and index is in place, and every row names an existing row\n");
            return 0;
        }
        // A half-built sample campus, which every program refuses (read
        // through the table classes, on this data source and kind).
        CVkUFunctions::UseDatabase(connect.IsEmpty() ? dsn : "ODBC;" + connect, kind);
        bool unfinished = false;
        if (!VkHasSampleCampusMarker(db, unfinished, error)) {
            std::fprintf(stderr, "qbschema: the check could not run: %s\n", error.GetString());
            return 1;
        }
        std::vector<VkOrphan> orphans;
        bool ran = VkFindOrphans(db, kind, orphans, error);
        for (const VkOrphan& orphan : orphans) std::printf("%s\n", VkOrphanText(orphan).GetString());
        std::vector<VkDuplicateRoster> duplicates;
        ran = ran && VkFindDuplicateRosters(db, kind, duplicates, error);
        for (const VkDuplicateRoster& duplicate : duplicates)
            std::printf("%s\n", VkDuplicateRosterText(duplicate).GetString());
        if (!ran) {
            std::fprintf(stderr, "qbschema: the check could not run: %s\n", error.GetString());
            return 1;
        }
        if (unfinished) {
            std::printf("qbschema: %s\n", VkUnfinishedSampleCampusRefusal(db).GetString());
            return 5;
        }
        if (!orphans.empty()) std::printf("qbschema: %zu rows name missing rows\n", orphans.size());
        if (!duplicates.empty())
            std::printf("qbschema: %zu participants stand more than once on a team's roster\n", duplicates.size());
        if (!orphans.empty() || !duplicates.empty()) return 3;
        std::printf("qbschema: every id names an existing row, and no participant stands twice on a team's roster\n");
        return 0;
    }
    std::vector<CString> changes;
    const bool created = VkCreateSchema(db, kind, folder, error, member, &changes);
    // What was changed is told also when a table was refused.
    for (const CString& change : changes) std::printf("qbschema: %s\n", change.GetString());
    if (!created) {
        std::fprintf(stderr, "qbschema: %s\n", error.GetString());
        return 1;
    }
    std::printf("qbschema: the tables are in place\n");
    return 0;
}
