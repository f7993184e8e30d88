#include "Schema.h"

#include <fstream>
#include <sstream>

#include "Odbc.h"
#include "ProgramFolder.h"
#include "VkTable.h"

CString VkSchemaFileName(int nDatabaseType) {
    switch (nDatabaseType) {
    case VK_DB_SQLITE: return "sqlite.sql";
    case VK_DB_MYSQL: return "mysql.sql";
    default: return CString();
    }
}

CString VkSchemaFolder() { return GetProgramFolder() + "/schema"; }

void VkSplitSchemaStatements(const CString& strText, CStringArray& statements) {
    std::istringstream in(strText.str());
    std::string line, current;
    while (std::getline(in, line)) {
        CString l(line);
        l.TrimRight();
        CString trimmed(l);
        trimmed.TrimLeft();
        if (trimmed.IsEmpty() || trimmed.Left(2) == "--") continue;
        if (!current.empty()) current += "\n";
        current += l.str();
        if (!l.IsEmpty() && l[l.GetLength() - 1] == ';') {
            current.pop_back();
            statements.Add(CString(current));
            current.clear();
        }
    }
    CString rest(current);
    if (!rest.Trim().IsEmpty()) statements.Add(rest);
}

bool VkCreateSchema(CDatabase& db, int nDatabaseType, const CString& strFolder, CString& strError) {
    const CString name = VkSchemaFileName(nDatabaseType);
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
    VkSplitSchemaStatements(CString(text.str()), statements);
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
