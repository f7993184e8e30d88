/*
 * Parses the create script of a database kind into statements, tables and indexes, compares them
 * with the database's own catalogue, and either lists what is lacking or makes it. A creation run
 * keeps a fixed order: columns are added to the tables already there, then the statements run,
 * then the indexes are read again to report the new ones. The parsed SchemaFile is passed from
 * step to step. Errors travel as false with a text, and a separate flag tells a refused table,
 * which lets the run go on, from a database failure, which ends it.
 */
#include "data/Schema.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "dbcore/DynamicRecordset.h"
#include "dbcore/VkTable.h"
#include "platform/Odbc.h"
#include "platform/ProgramFolder.h"
#include "platform/SqlScript.h"

CString VkSchemaFileName(int nDatabaseType) {
    switch (nDatabaseType) {
    case VK_DB_SQLITE: return "sqlite.sql";
    case VK_DB_MYSQL: return "mysql.sql";
    default: return CString();
    }
}

CString VkMemberSchemaFileName(int nDatabaseType) {
    const CString name = VkSchemaFileName(nDatabaseType);
    // An unsupported kind must stay empty: ReadSchemaFile takes the empty name as its sign to
    // refuse, and "member-" alone would pass for a file.
    return name.IsEmpty() ? name : "member-" + name;
}

CString VkSchemaFolder() { return GetProgramFolder() + "/schema"; }

namespace {

// A table of a schema file: its name, its create statement and its
// columns with their definitions ("[Hold_ID] INTEGER PRIMARY KEY ..."), in
// the file's order.
struct SchemaColumn {
    CString name;
    CString definition;
};
struct SchemaTable {
    CString name;
    CString statement;
    std::vector<SchemaColumn> columns;
};
struct SchemaIndex {
    CString name;
    CString table;
    CString statement;
};
// statements holds the whole script in its order, including what is listed in tables and indexes.
// Statements of other sorts are therefore run but not compared with the database.
struct SchemaFile {
    CStringArray statements;
    std::vector<SchemaTable> tables;
    std::vector<SchemaIndex> indexes;
};

// The name quoted at position pos of text ([name] or `name`), its end in
// end; "" when none starts there.
CString NameQuotedAt(const CString& text, int pos, int* end = nullptr) {
    if (pos < 0 || pos >= text.GetLength()) return CString();
    const char open = text[pos];
    const char close = open == '[' ? ']' : open == '`' ? '`' : 0;
    if (!close) return CString();
    const int stop = text.Find(close, pos + 1);
    if (stop < 0) return CString();
    if (end) *end = stop + 1;
    return text.Mid(pos + 1, stop - pos - 1);
}

// The quoted name that comes after word in the statement.
CString QuotedNameAfter(const CString& statement, const char* word) {
    // The word is sought in an upper-case copy, so it must be given in upper case; the name is cut
    // from the statement itself and keeps its case. In "CREATE INDEX IF NOT EXISTS [a] ON [b]
    // (...)", " EXISTS " gives a and " ON " gives b. The first occurrence counts, and only blanks
    // may lie between word and name.
    CString upper(statement);
    upper.MakeUpper();
    const int at = upper.Find(word);
    if (at < 0) return CString();
    int pos = at + static_cast<int>(std::strlen(word));
    while (pos < statement.GetLength() && statement[pos] == ' ') ++pos;
    return NameQuotedAt(statement, pos);
}

bool BeginsWithWords(const CString& text, const char* word) {
    CString start = text.Left(static_cast<int>(std::strlen(word)));
    return start.CompareNoCase(word) == 0;
}

// A plain search in an upper-case copy: word must be upper case, and it counts wherever it stands
// in the text.
bool DefinitionHas(const CString& text, const char* word) {
    CString upper(text);
    upper.MakeUpper();
    return upper.Find(word) >= 0;
}

bool ReadSchemaFile(int nDatabaseType, const CString& strFolder, bool bMember, SchemaFile& file, CString& strError) {
    const CString name = bMember ? VkMemberSchemaFileName(nDatabaseType) : VkSchemaFileName(nDatabaseType);
    if (name.IsEmpty()) {
        strError.Format("Database kind %d cannot be created here.", nDatabaseType);
        return false;
    }
    const CString path = strFolder + "/" + name;
    std::ifstream in(path.str(), std::ios::binary);
    if (!in) {
        strError.Format("Cannot read %s.", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    SplitSqlScript(CString(text.str()), file.statements);
    for (const CString& sql : file.statements) {
        CString statement(sql);
        statement.Trim();
        if (BeginsWithWords(statement, "CREATE TABLE")) {
            SchemaTable table;
            table.name = QuotedNameAfter(statement, " EXISTS ");
            table.statement = statement;
            std::istringstream lines(statement.str());
            std::string line;
            std::getline(lines, line);  // CREATE TABLE ... (
            // One column per line is expected: a line that begins with a quoted name is a column,
            // and others, such as a closing parenthesis or a constraint that opens with a keyword,
            // are passed over. "[Hold_ID] INTEGER PRIMARY KEY," gives the name Hold_ID and the
            // definition "[Hold_ID] INTEGER PRIMARY KEY".
            while (std::getline(lines, line)) {
                CString column(line.c_str());
                column.Trim();
                // The comma goes because the definition may later be put into an ALTER TABLE as it
                // stands.
                if (column.Right(1) == ",") column = column.Left(column.GetLength() - 1);
                const CString columnName = NameQuotedAt(column, 0);
                if (!columnName.IsEmpty()) table.columns.push_back({columnName, column});
            }
            // A CREATE TABLE without IF NOT EXISTS gives no name here and is run without being
            // compared.
            if (!table.name.IsEmpty()) file.tables.push_back(table);
        } else if (BeginsWithWords(statement, "CREATE INDEX") || BeginsWithWords(statement, "CREATE UNIQUE INDEX")) {
            SchemaIndex index{QuotedNameAfter(statement, " EXISTS "), QuotedNameAfter(statement, " ON "), statement};
            if (!index.name.IsEmpty() && !index.table.IsEmpty()) file.indexes.push_back(index);
        }
    }
    return true;
}

// The names a query of the database gives in its column "name".
bool ReadCatalogNames(CDatabase& db, const CString& sql, std::vector<CString>& names, CString& strError) {
    names.clear();
    CDynamicRecordset rs(&db);
    if (rs.Open(sql) != 0) {
        strError = rs.GetLastOpenError();
        return false;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(rs.GetValueAsString("name"));
    return true;
}

bool HasSchemaName(const std::vector<CString>& names, const CString& name) {
    return std::any_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(name) == 0; });
}

CString CatalogLiteral(const CString& text, int nDatabaseType) {
    return "'" + CVkSqlDialect::MakeSQLSafe(text, nDatabaseType) + "'";
}

bool SchemaTableIndexNames(CDatabase& db, int nDatabaseType, const CString& strTable, std::vector<CString>& names,
                     CString& strError) {
    // MariaDB's STATISTICS has a row for each column of an index, so an index over two columns
    // would come twice without DISTINCT. SQLite's list also holds the indexes it makes itself for
    // UNIQUE constraints; the callers look up only names from the schema file and so pass over
    // them.
    const CString sql =
        nDatabaseType == VK_DB_SQLITE
            ? "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = " + CatalogLiteral(strTable, nDatabaseType)
            : "SELECT DISTINCT INDEX_NAME AS name FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
              "AND TABLE_NAME = " + CatalogLiteral(strTable, nDatabaseType);
    return ReadCatalogNames(db, sql, names, strError);
}

bool RunSchemaStatement(CDatabase& db, const CString& sql, CString& strError) {
    try {
        db.ExecuteSQL(sql);
        return true;
    } catch (CDBException* e) {
        strError.Format("%s\n%s", VkDatabaseErrorText(e), sql);
        e->Delete();
        return false;
    }
}

CString QuotedSchemaName(const CString& name, int nDatabaseType) {
    return nDatabaseType == VK_DB_SQLITE ? "[" + name + "]" : "`" + name + "`";
}

// SQLite cannot add a key column to a table: the table is made again with
// it, each row's rowid becoming its key, and with its indexes; one
// transaction, so that a stopped run leaves the table as it was.
// A table with a column the schema does not know is refused (bRefused):
// its rows could not all be carried over.
bool RebuildSqliteTable(CDatabase& db, const SchemaFile& file, const SchemaTable& table,
                        const std::vector<CString>& present, CString& strError, bool& bRefused) {
    // Checked before anything is written. bRefused lets VkCreateSchema go on with the other
    // tables, while false without it ends the run.
    for (const CString& name : present)
        if (std::none_of(table.columns.begin(), table.columns.end(),
                         [&](const SchemaColumn& c) { return c.name.CompareNoCase(name) == 0; })) {
            strError = table.name + " has the column " + name + " that the schema does not know: it is left as it is";
            bRefused = true;
            return false;
        }
    const CString rebuilt = table.name + "_rebuilt";
    CString statement = table.statement;
    // Only the quoted spelling is replaced: "[Holds]" becomes "[Holds_rebuilt]", so that the old
    // and the new table can stand side by side while the rows are copied.
    statement.Replace("[" + table.name + "]", "[" + rebuilt + "]");
    CString into, from;
    // into and from grow in step, so that each column named receives the one read at the same
    // place. With Hold_ID new and A and B present they become "[Hold_ID], [A], [B]" and "rowid,
    // [A], [B]". Any other new column is left out of both and gets its default.
    for (const SchemaColumn& c : table.columns) {
        const bool there = HasSchemaName(present, c.name);
        if (!there && !DefinitionHas(c.definition, "INTEGER PRIMARY KEY")) continue;  // its default
        into += (into.IsEmpty() ? "" : ", ") + QuotedSchemaName(c.name, VK_DB_SQLITE);
        from += (from.IsEmpty() ? "" : ", ") + (there ? QuotedSchemaName(c.name, VK_DB_SQLITE) : CString("rowid"));
    }
    CDBTransaction transaction(db);
    // The old table is dropped further down, so nothing is written unless a transaction belonging
    // to this rebuild is open.
    if (!transaction.IsOwn()) {
        strError = "No transaction could be started to build " + table.name + " again. " + db.GetBeginError();
        return false;
    }
    const CString name = QuotedSchemaName(table.name, VK_DB_SQLITE);
    // The order matters: a leftover under the temporary name goes first, since IF NOT EXISTS would
    // otherwise keep it with its old shape; the rows are copied before the old table is dropped;
    // and the name is free for the rename only after that. The first failure skips the rest and
    // leaves its text in strError.
    bool ok = RunSchemaStatement(db, "DROP TABLE IF EXISTS " + QuotedSchemaName(rebuilt, VK_DB_SQLITE), strError) &&
              RunSchemaStatement(db, statement, strError) &&
              RunSchemaStatement(db, "INSERT INTO " + QuotedSchemaName(rebuilt, VK_DB_SQLITE) + " (" + into + ") SELECT " + from + " FROM " +
                          name + " ORDER BY rowid",
                  strError) &&
              RunSchemaStatement(db, "DROP TABLE " + name, strError) &&
              RunSchemaStatement(db, "ALTER TABLE " + QuotedSchemaName(rebuilt, VK_DB_SQLITE) + " RENAME TO " + name, strError);
    // SQLite drops a table's indexes along with it. They are made after the rename because their
    // statements name the table by its final name.
    for (const SchemaIndex& index : file.indexes)
        if (ok && index.table.CompareNoCase(table.name) == 0) ok = RunSchemaStatement(db, index.statement, strError);
    if (ok && !transaction.Commit()) {
        strError = "The new " + table.name + " could not be committed; the table is left as it was.";
        ok = false;
    }
    return ok;
}

// Adds the columns of the schema that the table lacks; bRefused as for
// RebuildSqliteTable.
bool AddMissingColumns(CDatabase& db, int nDatabaseType, const SchemaFile& file, const SchemaTable& table,
                       const std::vector<CString>& present, std::vector<CString>& changes, CString& strError,
                       bool& bRefused) {
    std::vector<const SchemaColumn*> missing;
    for (const SchemaColumn& c : table.columns)
        if (!HasSchemaName(present, c.name)) missing.push_back(&c);
    if (missing.empty()) return true;
    // SQLite's ADD COLUMN accepts neither a PRIMARY KEY nor a UNIQUE column.
    const auto isKey = [](const SchemaColumn* c) {
        return DefinitionHas(c->definition, "PRIMARY KEY") || DefinitionHas(c->definition, "UNIQUE");
    };
    if (nDatabaseType == VK_DB_SQLITE && std::any_of(missing.begin(), missing.end(), isKey)) {
        if (!RebuildSqliteTable(db, file, table, present, strError, bRefused)) return false;
        for (const SchemaColumn* c : missing)
            changes.push_back(table.name + ": added the column " + c->name + " (the table built again, every row kept " +
                              "in its order)");
        return true;
    }
    for (const SchemaColumn* c : missing) {
        CString sql = "ALTER TABLE " + QuotedSchemaName(table.name, nDatabaseType) + " ADD ";
        if (nDatabaseType == VK_DB_SQLITE) {
            sql += "COLUMN " + c->definition;
        } else {
            // At its place in the schema: after the column before it (there
            // by now), or first.
            sql += c->definition;
            // For the third column at is 2, which gives AFTER and the second column's name. As
            // missing keeps the schema's order, that column was there before or has just been
            // added.
            const size_t at = static_cast<size_t>(c - table.columns.data());
            sql += at == 0 ? CString(" FIRST") : " AFTER " + QuotedSchemaName(table.columns[at - 1].name, nDatabaseType);
        }
        if (!RunSchemaStatement(db, sql, strError)) return false;
        changes.push_back(table.name + ": added the column " + c->name);
    }
    return true;
}

}  // namespace

bool VkTableColumnNames(CDatabase& db, int nDatabaseType, const CString& strTable, std::vector<CString>& columns,
                        CString& strError) {
    // With both kinds a missing table gives an empty list, not an error, and the callers read that
    // as the table's absence.
    const CString sql =
        nDatabaseType == VK_DB_SQLITE
            ? "SELECT name FROM pragma_table_info(" + CatalogLiteral(strTable, nDatabaseType) + ") ORDER BY cid"
            : "SELECT COLUMN_NAME AS name FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
              "TABLE_NAME = " + CatalogLiteral(strTable, nDatabaseType) + " ORDER BY ORDINAL_POSITION";
    return ReadCatalogNames(db, sql, columns, strError);
}

bool VkCreateSchema(CDatabase& db, int nDatabaseType, const CString& strFolder, CString& strError, bool bMember,
                    std::vector<CString>* pChanges) {
    SchemaFile file;
    if (!ReadSchemaFile(nDatabaseType, strFolder, bMember, file, strError)) return false;
    std::vector<CString> changes;
    // The indexes of each table that was there, before the statements run.
    std::vector<std::pair<CString, std::vector<CString>>> before;
    // A table refused is left as it is, and so are its indexes; the others
    // are changed all the same, and the refusals are the error at the end.
    std::vector<CString> refusedTables;
    CString refusals;
    // Tables already there come before the statements: CREATE TABLE IF NOT EXISTS would leave them
    // without their new columns, and an index statement on such a column would then fail.
    for (const SchemaTable& table : file.tables) {
        std::vector<CString> present;
        if (!VkTableColumnNames(db, nDatabaseType, table.name, present, strError)) return false;
        if (present.empty()) continue;  // made by its statement below
        std::vector<CString> indexes;
        // Read before the columns are added, because a rebuild makes the table's indexes itself
        // and the new ones among them must be reported too.
        if (!SchemaTableIndexNames(db, nDatabaseType, table.name, indexes, strError)) return false;
        bool refused = false;
        if (!AddMissingColumns(db, nDatabaseType, file, table, present, changes, strError, refused)) {
            if (!refused) return false;
            refusedTables.push_back(table.name);
            refusals += (refusals.IsEmpty() ? "" : "\n") + strError;
            strError.Empty();
            continue;
        }
        before.emplace_back(table.name, indexes);
    }
    for (const CString& sql : file.statements) {
        // An index of a refused table may need a column the table still lacks, so its statement is
        // skipped. The table's own create statement does run and, with IF NOT EXISTS, changes
        // nothing.
        const bool ofRefused = std::any_of(file.indexes.begin(), file.indexes.end(), [&](const SchemaIndex& index) {
            return index.statement == sql && HasSchemaName(refusedTables, index.table);
        });
        if (!ofRefused && !RunSchemaStatement(db, sql, strError)) return false;
    }
    for (const auto& [table, indexes] : before) {
        std::vector<CString> now;
        if (!SchemaTableIndexNames(db, nDatabaseType, table, now, strError)) return false;
        for (const SchemaIndex& index : file.indexes)
            if (index.table.CompareNoCase(table) == 0 && HasSchemaName(now, index.name) && !HasSchemaName(indexes, index.name))
                changes.push_back(table + ": made the index " + index.name);
    }
    // Filled even when tables were refused; the earlier returns on a failure leave the caller's
    // list untouched.
    if (pChanges) *pChanges = changes;
    if (!refusedTables.empty()) {
        strError = refusals;
        return false;
    }
    return true;
}

bool VkFindMissingSchemaParts(CDatabase& db, int nDatabaseType, const CString& strFolder, bool bMember,
                              std::vector<CString>& missing, CString& strError) {
    missing.clear();
    SchemaFile file;
    if (!ReadSchemaFile(nDatabaseType, strFolder, bMember, file, strError)) return false;
    for (const SchemaTable& table : file.tables) {
        std::vector<CString> present, indexes;
        if (!VkTableColumnNames(db, nDatabaseType, table.name, present, strError)) return false;
        // One line stands for the whole table; its columns and indexes are not listed as well.
        if (present.empty()) {
            missing.push_back("the table " + table.name + " is missing");
            continue;
        }
        for (const SchemaColumn& c : table.columns)
            if (!HasSchemaName(present, c.name)) missing.push_back(table.name + " lacks the column " + c.name);
        if (!SchemaTableIndexNames(db, nDatabaseType, table.name, indexes, strError)) return false;
        for (const SchemaIndex& index : file.indexes)
            if (index.table.CompareNoCase(table.name) == 0 && !HasSchemaName(indexes, index.name))
                missing.push_back(table.name + " lacks the index " + index.name);
    }
    return true;
}
