// A recordset that reads every column of every row as text, as the
// programs' recordsets read them: replaying a run's reads costs what they
// cost it.
#pragma once

#include "platform/Odbc.h"

class CReadAll : public CRecordset {
public:
    using CRecordset::CRecordset;
    long rows = 0;

    // Runs the query and reads all its rows; the rows read, -1 when it fails.
    long ReadAll(const char* sql) {
        rows = 0;
        try {
            Open(AFX_DB_USE_DEFAULT_TYPE, sql);
            while (!IsEOF()) MoveNext();
            return rows;
        } catch (CDBException* e) {
            e->Delete();
            return -1;
        }
    }

protected:
    void DoFieldExchange(CFieldExchange*) override {
        CString value;
        for (int c = 0; c < m_nResultCols; ++c) GetColumnText(c, value);
        ++rows;
    }
};
