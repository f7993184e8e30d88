// The price table of a member category: one table per category in the
// member database, named after the category (web-safe), holding the
// category's prices by area and contract (Area "<All>" for every area).
// Its name comes from data and goes into statements as a table name, so it
// is checked first.
#pragma once

#include <vector>

#include "CString.h"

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

// Creates the price table on the member database. False with the reason in
// strError when the name is refused or the database fails.
bool CreateMemberPriceTable(CDatabase& db, int nDatabaseType, const CString& strName, CString& strError);
