// Creating the tables of the main database from the create statements of
// schema/ (one file per database kind, statements ending with ";" at the end
// of a line, "--" comment lines).
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"

class CDatabase;

// The file of create statements for a database kind ("sqlite.sql" for 3,
// "mysql.sql" for 1); empty for the kinds that have no engine here.
CString VkSchemaFileName(int nDatabaseType);

// The same for the member database that the export reads
// ("member-sqlite.sql", "member-mysql.sql").
CString VkMemberSchemaFileName(int nDatabaseType);

// The folder the schema files are installed in: schema/ beside the programs.
CString VkSchemaFolder();

// Runs every create statement of the kind's file on db. Creating twice is
// harmless. On failure returns false with the reason in strError.
// bMember creates the member database's tables instead.
bool VkCreateSchema(CDatabase& db, int nDatabaseType, const CString& strFolder, CString& strError, bool bMember = false);
