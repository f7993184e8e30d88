// Creating the tables of the main database from the create statements of
// schema/ (one file per database kind, statements ending with ";" at the end
// of a line, "--" comment lines), and bringing the tables of a database made
// by an earlier schema to the schema's shape.
#pragma once

#include <vector>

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
// A table that is there already but lacks a column of the file (a database
// made before the column was added) gets it first, every row kept in its
// order: on MariaDB by ALTER TABLE ... ADD (at the column's place, a key
// column given by the database numbering the rows in their order); on
// SQLite by ALTER TABLE ... ADD COLUMN, or, for a key column given by the
// database, by building the table again in one transaction, the key taking
// each row's rowid, with its indexes. pChanges, when given, gets a line for
// each such change and each index made on a table that was there.
// A table that cannot be changed so (on SQLite, one to build again that has
// a column the file does not know) is left as it is, with its indexes, and
// the other tables are changed all the same: false at the end, strError
// naming each refused table, pChanges what was changed.
bool VkCreateSchema(CDatabase& db, int nDatabaseType, const CString& strFolder, CString& strError, bool bMember = false,
                    std::vector<CString>* pChanges = nullptr);

// Creates nothing: a line for every table, column and index of the kind's
// file that the database lacks ("Holds lacks the column Hold_ID"). False
// with strError when the file or the database could not be read.
bool VkFindMissingSchemaParts(CDatabase& db, int nDatabaseType, const CString& strFolder, bool bMember,
                              std::vector<CString>& missing, CString& strError);

// The names of the columns of a table of the database, in their order;
// none when the database has no such table. False with strError when the
// database could not be asked.
bool VkTableColumnNames(CDatabase& db, int nDatabaseType, const CString& strTable, std::vector<CString>& columns,
                        CString& strError);
