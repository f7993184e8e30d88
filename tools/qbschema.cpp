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
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Odbc.h"
#include "Schema.h"
#include "VkUFunctions.h"

int main(int argc, char** argv) {
    CString dsn, connect, folder = VkSchemaFolder();
    int kind = -1;
    bool member = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--member")) member = true;
        else if (!std::strcmp(argv[i], "--dsn") && hasValue) dsn = argv[++i];
        else if (!std::strcmp(argv[i], "--connect") && hasValue) connect = argv[++i];
        else if (!std::strcmp(argv[i], "--kind") && hasValue) kind = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--schema") && hasValue) folder = argv[++i];
        else {
            std::fprintf(stderr, "usage: qbschema [--member] [--dsn NAME | --connect STRING] [--kind N] [--schema DIR]\n");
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
    if (!VkCreateSchema(db, kind, folder, error, member)) {
        std::fprintf(stderr, "qbschema: %s\n", error.GetString());
        return 1;
    }
    std::printf("qbschema: the tables are in place\n");
    return 0;
}
