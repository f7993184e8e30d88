// The price table of a member category: one table per category in the
// member database, named after the category (web-safe), holding the
// category's prices by area and contract (Area "<All>" for every area).
// Its name comes from data and goes into statements as a table name, so it
// is checked first.
#pragma once

#include <vector>

#include "platform/CString.h"

class CDatabase;

// The columns of every price table, in order: name and text size (0: a
// whole number).
struct CVkPMemberPriceColumn {
    const char* name;
    int size;
};
const std::vector<CVkPMemberPriceColumn>& VkPMemberPriceColumns();

// True for 1 to 64 ASCII letters, digits and "_" that do not name one of
// the member database's own tables.
bool IsMemberPriceTableName(const CString& strName);

// The statement that creates the price table for the database kind; empty
// when the name is refused.
CString MemberPriceTableCreateSQL(const CString& strName, int nDatabaseType);

// Whether the member database has the price table: 1, 0, or -1 with the
// reason in strError (a database error, or a refused name).
int MemberPriceTableExists(CDatabase& db, int nDatabaseType, const CString& strName, CString& strError);

// Creates the price table on the member database. False with the reason in
// strError when the name is refused or the database fails.
bool CreateMemberPriceTable(CDatabase& db, int nDatabaseType, const CString& strName, CString& strError);

// Runs a statement that creates or drops a table: false with the driver's
// return code and text when the database refuses it.
bool VkPRunTableStatement(CDatabase& db, const CString& strSQL, int& nRetCode, CString& strError);

// Drops the price table (nothing when it is already gone). False with the
// driver's return code and text when the database refuses it or the name
// is refused.
bool DropMemberPriceTable(CDatabase& db, int nDatabaseType, const CString& strName, int& nRetCode, CString& strError);
