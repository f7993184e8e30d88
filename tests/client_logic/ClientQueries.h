// A number read straight from the database (a count, an id), for checking
// what the desktop program's commands did.
#pragma once

#include <cstdlib>
#include <string>

#include "Odbc.h"

namespace vktest {

// The first column of the last row of the statement, -1 when it has none.
inline long QueryLong(CDatabase& db, const std::string& sql) {
    struct Rs : CRecordset {
        using CRecordset::CRecordset;
        long value = -1;
        void DoFieldExchange(CFieldExchange*) override {
            CString s;
            GetColumnText(0, s);
            value = std::atol(s);
        }
    } rs(&db);
    rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str());
    long v = -1;
    while (!rs.IsEOF()) {
        v = rs.value;
        rs.MoveNext();
    }
    return v;
}

}  // namespace vktest
