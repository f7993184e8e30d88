#include "data/Schema.h"

#include <fstream>
#include <sstream>

#include "platform/Odbc.h"
#include "platform/ProgramFolder.h"
#include "platform/SqlScript.h"
#include "dbcore/VkTable.h"

CString VkSchemaFileName(int nDatabaseType) {
    switch (nDatabaseType) {
    case VK_DB_SQLITE: return "sqlite.sql";
    case VK_DB_MYSQL: return "mysql.sql";
    default: return CString();
    }
}

CString VkMemberSchemaFileName(int nDatabaseType) {
    const CString name = VkSchemaFileName(nDatabaseType);
    return name.IsEmpty() ? name : "member-" + name;
}

CString VkSchemaFolder() { return GetProgramFolder() + "/schema"; }

bool VkCreateSchema(CDatabase& db, int nDatabaseType, const CString& strFolder, CString& strError, bool bMember) {
    const CString name = bMember ? VkMemberSchemaFileName(nDatabaseType) : VkSchemaFileName(nDatabaseType);
    if (name.IsEmpty()) {
        strError.Format("Database kind %d cannot be created here.", nDatabaseType);
        return false;
    }
    const CString path = strFolder + "/" + name;
    std::ifstream file(path.str(), std::ios::binary);
    if (!file) {
        strError.Format("Cannot read %s.", path);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    CStringArray statements;
    SplitSqlScript(CString(text.str()), statements);
    for (const CString& sql : statements) {
        try {
            db.ExecuteSQL(sql);
        } catch (CDBException* e) {
            strError.Format("%s\n%s", VkDatabaseErrorText(e), sql);
            e->Delete();
            return false;
        }
    }
    return true;
}
