// The page settings that every page reads (colours, titles, logos, links,
// contact lines, the transfer choice and page folder, the page-link flags
// of the current sport), which a run (CWebRun) holds, and the helpers that
// need no run: the day names, the program folder, font markup and the
// file-name form of a name.
//
// Every colour in the page settings has passed HtmlColour: it is a colour
// value or empty. Texts are kept as stored; pages escape them (HtmlEscape).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/Containers.h"
#include "util/HtmlFile.h"
#include "platform/Odbc.h"
#include "platform/OleDateTime.h"
#include "data/QBLeagues.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "data/QBWebSettings.h"
#include "data/QBWebSettingsValue.h"
#include "data/Terms.h"
#include "util/WebPageNames.h"
#include "util/VkUFunctions.h"

// The site's settings (CQBWebSettingsValue: the colours, main settings and
// transfer settings by their column names, e.g. company_name, hyperlink,
// ftp_option, page_directory) and the page-link flags of the current
// sport. The colours are the master row's, replaced per sport; the message
// is " " when the stored message is empty; the page folder is never empty
// once loaded (default <program folder>/pages).
struct CWebPageSettings : CQBWebSettingsValue {
    // Page-link flags of the current sport (qb_sports).
    bool bracket_link = false;
    bool daily_link = false;
    bool god_link = false;
    bool league_link = false;
    bool top_ten_link = false;
    bool stat_top_link = false;
    bool stat_all_link = false;
};

// Day names: index 0 empty, then "Sun" ... "Sat", indexed by the day-of-week
// number of a date (1 = Sunday).
const CStringArray& WebDayNames();

// The program folder (the folder of the running executable, or the one a
// test set with SetProgramFolderForTesting), without a trailing '/'.
CString WebProgramFolder();

// "<font color=...>html</font>": the colour is one of the page settings
// (already a colour value or empty), the html ready markup (database text
// escaped before).
inline CString FontText(const CString& strColour, const CString& strHtml) {
    std::string text;
    text.reserve(27 + strColour.str().size() + strHtml.str().size());
    text += "<font color=\"";
    text += strColour.str();
    text += "\">";
    text += strHtml.str();
    text += "</font>";
    return CString(std::move(text));
}

// The file-name form of a name (CWebPageNames::SafeName).
CString WebSafeName(const CString& strName);
// The sports of the site: a term with its linked sports by name.
struct CSiteTerm {
    CTerm term;
    std::vector<CQBSport> sports;
};
// Whether the path names a file.
bool IsRegularFile(const CString& strPath);
