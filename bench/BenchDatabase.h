// The campus database of a benchmark program: the data source of its
// command line, of the kind given, for the table classes and one
// connection of the program's.
#pragma once

#include <cstdio>

#include "platform/Odbc.h"
#include "util/VkUFunctions.h"

// Points the table classes at the data source and opens db on it; false
// (the database's text on stderr, after the program's name) when it fails.
inline bool OpenBenchDatabase(CDatabase& db, const CString& dsn, int kind, const char* program) {
    CVkUFunctions::UseDatabase(dsn, kind);
    try {
        db.Open(dsn, FALSE, FALSE, "ODBC;", TRUE);
        return true;
    } catch (CDBException* e) {
        std::fprintf(stderr, "%s: %s\n", program, e->m_strError.GetString());
        e->Delete();
        return false;
    }
}
