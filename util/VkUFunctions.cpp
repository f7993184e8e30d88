#include "VkUFunctions.h"

#include <cstring>
#include <string>

#include "Notice.h"
#include "OdbcApi.h"
#include "Profile.h"
#include "ProgramFolder.h"

namespace {
CString g_strDSN;      // empty until first read
int g_nDatabaseType = -1;  // -1 until first read
CString g_strMemberDSN;
int g_nMemberDatabaseType = -1;

CString ConfigurationPath() { return GetProgramFolder() + "/vkdb.ini"; }

CString ReadConfiguration(const char* section, const char* key) {
    CString value;
    char* buf = value.GetBuffer(1024);
    GetPrivateProfileString(section, key, "DEFAULT", buf, 1024, ConfigurationPath());
    value.ReleaseBuffer();
    return value;
}

// Not a date that can be written: null, invalid, or a value outside the
// range of dates (which would format as "Invalid DateTime").
bool IsNoDate(const COleDateTime& dt) { return dt.GetStatus() != COleDateTime::valid || dt.GetYear() < 0; }

// A date counts as empty when it is no date or falls on the zero date.
bool IsEmptyDate(const COleDateTime& dt) {
    if (IsNoDate(dt)) return true;
    return dt.Format("%m/%d/%Y") == "12/30/1899";
}

// "m/d/yyyy" with one or two digits for the month and the day.
bool IsShortDate(const CString& text) {
    const std::string& s = text.str();
    size_t i = 0;
    const auto digits = [&](size_t least, size_t most) {
        size_t n = 0;
        while (i < s.size() && n < most && s[i] >= '0' && s[i] <= '9') ++i, ++n;
        return n >= least;
    };
    return digits(1, 2) && i < s.size() && s[i++] == '/' && digits(1, 2) && i < s.size() && s[i++] == '/' &&
           digits(4, 4) && i == s.size();
}

// The kind a "driver" text of vkdb.ini names; any other text is 0.
int KindOfDriver(const CString& driver) {
    if (driver == "SQLServer") return VK_DB_SQLSERVER;
    if (driver == "MySQL") return VK_DB_MYSQL;
    if (driver == "SQLite") return VK_DB_SQLITE;
    return VK_DB_ACCESS;
}

CString TwoDigitYearCentury(const CString& yy) {
    // 80 and below fall in this century, 81 and above in the last one.
    const long year = std::atol(yy);
    return year <= 80 ? "20" : "19";
}
}  // namespace

void CVkUFunctions::ResetCachedConfiguration() {
    g_strDSN.Empty();
    g_nDatabaseType = -1;
    g_strMemberDSN.Empty();
    g_nMemberDatabaseType = -1;
}

void CVkUFunctions::UseDatabase(const CString& strDSN, int nDatabaseType) {
    g_strDSN = strDSN;
    g_nDatabaseType = nDatabaseType;
}

CString CVkUFunctions::GetDatabaseDSN() {
    if (!g_strDSN.IsEmpty()) return g_strDSN;
    g_strDSN = ReadConfiguration("database", "dsn");
    if (g_strDSN == "DEFAULT") AfxMessageBox("Improper database configuration. See vkdb.ini", MB_OK);
    return g_strDSN;
}

int CVkUFunctions::GetDatabaseType() {
    if (g_nDatabaseType != -1) return g_nDatabaseType;
    g_nDatabaseType = KindOfDriver(ReadConfiguration("Database", "driver"));
    return g_nDatabaseType;
}

CString CVkUFunctions::GetMemberDatabaseDSN() {
    if (!g_strMemberDSN.IsEmpty()) return g_strMemberDSN;
    g_strMemberDSN = ReadConfiguration("database", "member_dsn");
    if (g_strMemberDSN == "DEFAULT" || g_strMemberDSN.IsEmpty()) g_strMemberDSN = "VkMain";
    return g_strMemberDSN;
}

int CVkUFunctions::GetMemberDatabaseType() {
    if (g_nMemberDatabaseType != -1) return g_nMemberDatabaseType;
    const CString driver = ReadConfiguration("database", "member_driver");
    g_nMemberDatabaseType = driver == "DEFAULT" || driver.IsEmpty() ? VK_DB_SQLITE : KindOfDriver(driver);
    return g_nMemberDatabaseType;
}

CString CVkUFunctions::GetNewIDSQLString(int nDatabaseType) {
    switch (nDatabaseType) {
    case VK_DB_MYSQL: return "SELECT LAST_INSERT_ID() AS new_id";
    case VK_DB_SQLITE: return "SELECT last_insert_rowid() AS new_id";
    default: return "SELECT @@IDENTITY AS new_id";
    }
}

CString CVkUFunctions::SQLColumnEscapeCharacter(int nDatabaseType, bool bClosing) {
    if (nDatabaseType == VK_DB_MYSQL) return "`";
    return bClosing ? "]" : "[";
}

CString CVkUFunctions::SQLColumnEscape(CString strSQL, int nDatabaseType) {
    // Markers are replaced outside quoted literals only: a typed value that
    // happens to contain "|s|" is stored as it was typed.
    const std::string& in = strSQL.str();
    const std::string open = SQLColumnEscapeCharacter(nDatabaseType, false).str();
    const std::string close = SQLColumnEscapeCharacter(nDatabaseType, true).str();
    std::string out;
    out.reserve(in.size());
    bool inLiteral = false;
    for (size_t i = 0; i < in.size();) {
        if (in[i] == '\'') {
            inLiteral = !inLiteral;
            out += in[i++];
        } else if (!inLiteral && in.compare(i, 3, "|s|") == 0) {
            out += open;
            i += 3;
        } else if (!inLiteral && in.compare(i, 3, "|e|") == 0) {
            out += close;
            i += 3;
        } else {
            out += in[i++];
        }
    }
    return CString(std::move(out));
}

CString CVkUFunctions::FormatSQLDateTime(const COleDateTime& dt, int nDatabaseType) {
    if (IsEmptyDate(dt)) return "NULL";
    switch (nDatabaseType) {
    case VK_DB_ACCESS: return "#" + dt.Format("%m/%d/%Y %H:%M:%S") + "#";
    case VK_DB_SQLITE: return "'" + dt.Format("%Y-%m-%d %H:%M:%S") + "'";
    default: return "'" + dt.Format("%Y/%m/%d %H:%M:%S") + "'";
    }
}

CString CVkUFunctions::FormatSQLDate(const COleDateTime& dt, int nDatabaseType, bool bEndOfDay) {
    if (IsEmptyDate(dt)) return "NULL";
    const CString endOfDay = bEndOfDay ? " 23:59:59" : "";
    switch (nDatabaseType) {
    case VK_DB_ACCESS: return "#" + dt.Format("%m/%d/%Y") + endOfDay + "#";
    case VK_DB_SQLITE: return "'" + dt.Format("%Y-%m-%d") + endOfDay + "'";
    default: return "'" + dt.Format("%Y/%m/%d") + endOfDay + "'";
    }
}

CString CVkUFunctions::FormatSQLTime(const COleDateTime& dt, int nDatabaseType) {
    if (IsNoDate(dt)) return "NULL";
    const CString time = dt.Format("%H:%M:%S");
    switch (nDatabaseType) {
    case VK_DB_ACCESS: return "#" + time + "#";
    case VK_DB_MYSQL: return "CAST('" + time + "' AS TIME)";
    // A time is stored on the zero date, so it reads back as that time of day.
    case VK_DB_SQLITE: return "'1899-12-30 " + time + "'";
    default: return "'" + time + "'";
    }
}

CString CVkUFunctions::SQLCurrentDate(int nDatabaseType) {
    if (nDatabaseType == VK_DB_MYSQL) return "CURDATE()";
    return FormatSQLDate(COleDateTime::GetCurrentTime(), nDatabaseType, false);
}

CString CVkUFunctions::MakeSQLSafe(CString strText) { return MakeSQLSafe(strText, GetDatabaseType()); }

CString CVkUFunctions::MakeSQLSafe(CString strText, int nDatabaseType) {
    strText.Replace("'", "''");
    if (nDatabaseType == VK_DB_MYSQL) strText.Replace("\\", "\\\\");
    return strText;
}

CString CVkUFunctions::MakeLikeSafe(const CString& strText, int nDatabaseType) {
    const CString safe = MakeSQLSafe(strText, nDatabaseType);
    CString escaped;
    for (int i = 0; i < safe.GetLength(); ++i) {
        const char c = safe[i];
        if (c == '%' || c == '_' || c == '!' || c == '[' || c == '|') escaped += '!';
        escaped += c;
    }
    return escaped;
}

COleDateTime CVkUFunctions::ParseDateString(CString strDate, CString strFormat, unsigned long dwFlags) {
    // The one-digit month and day forms may be shorter than ten characters.
    const bool bShortForm = strFormat == "m/d/yyyy" || strFormat == "m/d/yy" || strFormat == "m-d-yyyy" ||
                            strFormat == "m-d-yy" || strFormat == "mm-dd-yy";
    if (strFormat == "mm/dd/yyyy") {
            } else if (strFormat == "mm/dd/yy") {
                if (strDate.GetLength() == 8) strDate.Insert(6, TwoDigitYearCentury(strDate.Mid(6, 2)));
    } else if (strFormat == "m/d/yyyy") {
    } else if (strFormat == "m/d/yy") {
        if (strDate.GetLength() >= 2) strDate.Insert(strDate.GetLength() - 2, TwoDigitYearCentury(strDate.Right(2)));
    } else if (strFormat == "mmddyyyy") {
                if (strDate.GetLength() == 8) strDate = strDate.Left(2) + "/" + strDate.Mid(2, 2) + "/" + strDate.Mid(4);
    } else if (strFormat == "mmddyy") {
                if (strDate.GetLength() == 6)
            strDate = strDate.Left(2) + "/" + strDate.Mid(2, 2) + "/" + TwoDigitYearCentury(strDate.Mid(4, 2)) + strDate.Mid(4, 2);
    } else if (strFormat == "yyyymmdd") {
                if (strDate.GetLength() == 8) strDate = strDate.Mid(4, 2) + "/" + strDate.Mid(6, 2) + "/" + strDate.Left(4);
    } else if (strFormat == "yymmdd") {
                if (strDate.GetLength() == 6)
            strDate = strDate.Mid(2, 2) + "/" + strDate.Mid(4, 2) + "/" + TwoDigitYearCentury(strDate.Left(2)) + strDate.Left(2);
    } else if (strFormat == "mm-dd-yyyy") {
                strDate.Replace("-", "/");
    } else if (strFormat == "mm-dd-yy" || strFormat == "m-d-yy") {
        // The two-digit-year dash forms get the century of their last two
        // characters, as "m/d/yy" does.
        strDate.Replace("-", "/");
        if (strDate.GetLength() >= 2) strDate.Insert(strDate.GetLength() - 2, TwoDigitYearCentury(strDate.Right(2)));
    } else if (strFormat == "m-d-yyyy") {
        strDate.Replace("-", "/");
    }

    COleDateTime dt;  // the zero date, valid
    if (strDate.GetLength() == 10) {
        dt.ParseDateTime(strDate, dwFlags);
    } else if (bShortForm && IsShortDate(strDate)) {
        // One-digit months and days ("1/5/2005") and nothing else.
        dt.ParseDateTime(strDate, dwFlags);
    }
    return dt;
}

CString CVkUFunctions::FindDatabaseColumn(CString strHeading) {
    struct Map { const char* column; std::initializer_list<const char*> headings; };
    static const Map kMap[] = {
        {"team_name", {"Team", "Team Name"}},
        {"team_number", {"Team #", "Team Number"}},
        {"games", {"Matches", "Games", "Game:Matches", "Game:Games"}},
        {"offense", {"Off.", "Sets Won", "Games Won", "Points", "Offense:Off.", "Offense:Sets Won", "Offense:Games Won", "Offense:Points"}},
        {"points_scored", {"Runs For", "Goals For", "Points For", "Pins", "Games  Won", "Offense:Runs For", "Offense:Goals For",
                           "Second Offense:Points For", "Second Offense:Pins", "Second Offense:Games  Won"}},
        {"defense", {"Def.", "Sets Lost", "Games Lost", "Defense:Def.", "Defense:Sets Lost", "Defense:Games Lost"}},
        {"points_allowed", {"Runs Allowed", "Goals Allowed", "Points Against", "Games  Lost", "Defense:Runs Allowed",
                            "Defense:Goals Allowed", "Second Defense:Points Against", "Second Defense:Games  Lost"}},
        {"qb_color_id", {"Color", "Jersey Color"}},
        {"winning_percentage", {"%", "Winning Percentage"}},
        {"rating_average", {"Rating Score"}},
        {"wins", {"W"}},
        {"losses", {"L"}},
        {"ties", {"T"}},
        {"points", {"Pts"}},
        {"sportsmanship_average", {"S.R.", "Sportsmanship"}},
        {"ranking", {"Ranking"}},
        {"", {"Blank"}},
    };
    for (const Map& m : kMap)
        for (const char* heading : m.headings)
            if (strHeading == heading) return m.column;
    return strHeading.MakeLower();
}

CString CVkUFunctions::MakeDBWebSafe(CString strText, bool bURL) {
    if (bURL) {
        strText.Replace(" ", "%20");
        return strText;
    }
    static const char kUnsafe[] = " \"`'~!/\\<>?:*&^%$#@+|;.()";
    for (int i = 0; i < strText.GetLength(); ++i)
        if (std::strchr(kUnsafe, strText[i])) strText.SetAt(i, '_');
    return strText;
}

bool CVkUFunctions::BackupOfflineDBs(CString strSuffix, bool bMain, bool bQuorbell, bool bTessamar, bool bDravelle) {
    struct Source { bool wanted; const char* dsn; };
    const Source sources[] = {{bMain, "VkMain"}, {bQuorbell, "Quorbell"}, {bTessamar, "Tessamar"}, {bDravelle, "Dravelle"}};
    bool bResult = false;
    for (const Source& s : sources) {
        if (!s.wanted) continue;
        // The file-based drivers name their file "DBQ"; the SQLite driver
        // names it "Database".
        CString path;
        char* buf = path.GetBuffer(260);
        SQLGetPrivateProfileString(s.dsn, "DBQ", "", buf, 260, "ODBC.INI");
        path.ReleaseBuffer();
        if (path.IsEmpty()) {
            buf = path.GetBuffer(260);
            SQLGetPrivateProfileString(s.dsn, "Database", "", buf, 260, "ODBC.INI");
            path.ReleaseBuffer();
        }
        CString backup = path;
        const CString tag = CString(CString::Sprintf("_%s_Backup", strSuffix));
        if (backup.Replace(".mdb", tag + ".mdb") == 0) {
            // Any other file gets the tag before its extension, so the copy
            // never lands on the database itself.
            const int dot = backup.ReverseFind('.');
            const int slash = backup.ReverseFind('/');
            if (dot > slash + 1) backup.Insert(dot, tag);
            else backup += tag;
        }
        bResult = !path.IsEmpty() && CopyFile(path, backup, FALSE);
    }
    return bResult;
}
