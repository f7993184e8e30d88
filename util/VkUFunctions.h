// Static helpers every program calls for every SQL statement: which data
// source and database kind to use, how names and values are written in that
// kind's dialect, and the query that returns the id of a new row (all from
// CVkSqlDialect, which the table mechanism below this library uses too);
// beside them the import's date reader, the standings column names,
// web-safe names and the backup of file databases.
#pragma once

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "dbcore/VkSqlDialect.h"

class QComboBox;

class CVkUFunctions : public CVkSqlDialect {
public:
    CVkUFunctions() = default;
    CVkUFunctions(const CVkUFunctions&) = default;
    CVkUFunctions& operator=(const CVkUFunctions&) = default;
    virtual ~CVkUFunctions() = default;

    static COleDateTime ParseDateString(CString strDate, CString strFormat, unsigned long dwFlags = 0);
    static CString FindDatabaseColumn(CString strHeading);
    static CString MakeDBWebSafe(CString strText, bool bURL);
    // The signs MakeDBWebSafe (not for a URL) turns into "_", besides the
    // blank.
    static constexpr const char* kDBWebUnsafeSigns = "\"`'~!/\\<>?:*&^%$#@+|;.()";
    // The index of the first entry of the combo box whose item data (the
    // entry's Qt::UserRole value) equals the value, -1 when none does. In
    // DesktopUi: only the programs with windows link it.
    static long FindItemDataInComboBox(long lItemData, QComboBox* pComboBox);
    static bool BackupOfflineDBs(CString strSuffix, bool bMain, bool bQuorbell, bool bTessamar, bool bDravelle);
};
