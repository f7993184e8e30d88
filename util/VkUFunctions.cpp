/*
 * Rewrites date text to month/day/year with slashes and has COleDateTime parse it, maps standings
 * headings to column names, replaces signs in names for the web, and copies file databases whose
 * paths come from ODBC.INI. The functions share no state and do not call each other. Those that
 * edit text work on their own by-value copy, so the caller's string stays as it was.
 */
#include "util/VkUFunctions.h"

#include <cstring>
#include <string>

#include "platform/OdbcApi.h"
#include "platform/ProgramFolder.h"

namespace {
// "m/d/yyyy" with one or two digits for the month and the day.
bool IsShortDate(const CString& text) {
    const std::string& s = text.str();
    size_t i = 0;
    // Reads up to "most" digits from i on and leaves i at the first character it did not take;
    // fewer than "least" digits is a failure.
    const auto digits = [&](size_t least, size_t most) {
        size_t n = 0;
        while (i < s.size() && n < most && s[i] >= '0' && s[i] <= '9') ++i, ++n;
        return n >= least;
    };
    // The tests share i and run left to right, each starting where the last one stopped, and the
    // size test must come before s[i++]. "1/5/2005" passes; "1/5/20051" fails at the end, because
    // one digit is left over.
    return digits(1, 2) && i < s.size() && s[i++] == '/' && digits(1, 2) && i < s.size() && s[i++] == '/' &&
           digits(4, 4) && i == s.size();
}

// Text that does not start with a number reads as 0 and so gets "20".
CString TwoDigitYearCentury(const CString& yy) {
    // 80 and below fall in this century, 81 and above in the last one.
    const long year = std::atol(yy);
    return year <= 80 ? "20" : "19";
}
}  // namespace

// Works in two steps: the branch for strFormat rewrites the text with slashes and a four-digit
// year, then the length or the short-form check decides whether it is parsed at all. Text of the
// wrong length for its branch stays unchanged, and a format with no branch goes to the second step
// as it is.
COleDateTime CVkUFunctions::ParseDateString(CString strDate, CString strFormat, unsigned long dwFlags) {
    // The one-digit month and day forms may be shorter than ten characters.
    const bool bShortForm = strFormat == "m/d/yyyy" || strFormat == "m/d/yy" || strFormat == "m-d-yyyy" ||
                            strFormat == "m-d-yy" || strFormat == "mm-dd-yy";
    if (strFormat == "mm/dd/yyyy") {
            } else if (strFormat == "mm/dd/yy") {
                // "01/05/81" has its year at index 6 and becomes "01/05/1981".
                if (strDate.GetLength() == 8) strDate.Insert(6, TwoDigitYearCentury(strDate.Mid(6, 2)));
    } else if (strFormat == "m/d/yyyy") {
    } else if (strFormat == "m/d/yy") {
        // The month and day vary in length, so the year is found from the end: "1/5/05" gets "20"
        // at index 4 and becomes "1/5/2005".
        if (strDate.GetLength() >= 2) strDate.Insert(strDate.GetLength() - 2, TwoDigitYearCentury(strDate.Right(2)));
    } else if (strFormat == "mmddyyyy") {
                if (strDate.GetLength() == 8) strDate = strDate.Left(2) + "/" + strDate.Mid(2, 2) + "/" + strDate.Mid(4);
    } else if (strFormat == "mmddyy") {
                if (strDate.GetLength() == 6)
            strDate = strDate.Left(2) + "/" + strDate.Mid(2, 2) + "/" + TwoDigitYearCentury(strDate.Mid(4, 2)) + strDate.Mid(4, 2);
    } else if (strFormat == "yyyymmdd") {
                // "20050105" is cut into "01", "05" and "2005" and becomes "01/05/2005".
                if (strDate.GetLength() == 8) strDate = strDate.Mid(4, 2) + "/" + strDate.Mid(6, 2) + "/" + strDate.Left(4);
    } else if (strFormat == "yymmdd") {
                // The year comes first here, so "850105" becomes "01/05/1985".
                if (strDate.GetLength() == 6)
            strDate = strDate.Mid(2, 2) + "/" + strDate.Mid(4, 2) + "/" + TwoDigitYearCentury(strDate.Left(2)) + strDate.Left(2);
    } else if (strFormat == "mm-dd-yyyy") {
                strDate.Replace("-", "/");
    } else if (strFormat == "mm-dd-yy" || strFormat == "m-d-yy") {
        // The two-digit-year dash forms get the century of their last two
        // characters, as "m/d/yy" does.
        strDate.Replace("-", "/");
        // This must follow the length of the text, not a fixed index: "1-5-81" becomes "1/5/1981",
        // "01-05-81" becomes "01/05/1981".
        if (strDate.GetLength() >= 2) strDate.Insert(strDate.GetLength() - 2, TwoDigitYearCentury(strDate.Right(2)));
    } else if (strFormat == "m-d-yyyy") {
        strDate.Replace("-", "/");
    }

    // Refused text leaves dt untouched, so the caller gets this date back and cannot tell the
    // refusal from the date's validity.
    COleDateTime dt;  // the zero date, valid
    // Ten characters go to the parser with no check of their shape; other lengths need both a
    // short-form format and the pattern of IsShortDate.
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
    // The number of blanks inside a heading matters: "Games Won" with one blank is offense, "Games
    // Won" with two is points_scored. Keep both spellings when editing the table.
    static const Map kMap[] = {
        {"team_name", {"Team", "Team Name"}},
        {"team_number", {"Team #", "Team Number"}},
        {"games", {"Matches", "Games", "Game:Matches", "Game:Games"}},
        {"offense", {"Off.", "Sets Won", "Games Won", "Offense:Off.", "Offense:Sets Won", "Offense:Games Won", "Offense:Points"}},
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
        // The plain "Points" is the league-points heading of the sport
        // models; points scored are "Offense:Points".
        {"points", {"Pts", "Points"}},
        {"sportsmanship_average", {"S.R.", "Sportsmanship"}},
        {"ranking", {"Ranking"}},
        {"", {"Blank"}},
    };
    for (const Map& m : kMap)
        for (const char* heading : m.headings)
            if (strHeading == heading) return m.column;
    // A heading the table does not list is taken for a column name itself, in lower case.
    return strHeading.MakeLower();
}

// For a URL just the blanks change, each growing to three characters. Otherwise each blank or
// listed sign becomes one "_", so the length stays and "A&B Cup" gives "A_B_Cup"; different names
// can end up alike.
CString CVkUFunctions::MakeDBWebSafe(CString strText, bool bURL) {
    if (bURL) {
        strText.Replace(" ", "%20");
        return strText;
    }
    for (int i = 0; i < strText.GetLength(); ++i)
        if (strText[i] == ' ' || std::strchr(kDBWebUnsafeSigns, strText[i])) strText.SetAt(i, '_');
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
        // ReleaseBuffer has to follow each read, as it sets the string's length from the text
        // written into the buffer; the IsEmpty test below relies on that.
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
        // Replace returns the number of replacements, so 0 means the path has no ".mdb". With
        // suffix "May", "/data/site.mdb" becomes "/data/site_May_Backup.mdb".
        if (backup.Replace(".mdb", tag + ".mdb") == 0) {
            // Any other file gets the tag before its extension, so the copy
            // never lands on the database itself.
            const int dot = backup.ReverseFind('.');
            // The dot counts as an extension only when it stands after the first character of the
            // file name. In "/data/site.db" the dot is at 10 and the slash at 5, so the tag goes
            // in before the dot; "/data/.site", "/data.d/site" and a name with no dot get it at
            // the end.
            const int slash = backup.ReverseFind('/');
            if (dot > slash + 1) backup.Insert(dot, tag);
            else backup += tag;
        }
        // An empty path counts as a failure and no copy is tried. FALSE lets the copy replace an
        // earlier backup of the same name.
        bResult = !path.IsEmpty() && CopyFile(path, backup, FALSE);
    }
    return bResult;
}
