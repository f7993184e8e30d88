/*
 * Carries the shared work behind the site's pages: the database connection, the settings, the
 * league rankings, the page names and the page files, with nearly all state kept in the current
 * run rather than here. OpenWebDatabase comes first, since the settings tables and each query
 * borrow its connection; LoadWebSettings then fixes the page folder that PagePath and
 * EnsurePageFolder build on. Sports are named before their pages, so that SportPageName and
 * RowPageName give settled names. Queries return a negative count on error; such failures go
 * through NoteWebFailure, which counts them, while the caller also gets false and can carry on
 * with other pages.
 */
#include "WebGlobals.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "FileReplacement.h"
#include "Notice.h"
#include "OleDateTime.h"
#include "ProgramFolder.h"
#include "SportReads.h"
#include "QBTeams.h"
#include "VkUFunctions.h"
#include "WebRun.h"

CWebPageSettings& WebSettings() { return CWebRun::Current().settings; }
// The sink is dereferenced unchecked, so the run must have its pageSink set before a page is made
// or waited for.
CHtmlPageSink& PageSink() { return *CWebRun::Current().pageSink; }
void SetPageStepHookForTesting(CHtmlPageStepHook hook) { PageSink().SetStepHookForTesting(std::move(hook)); }

namespace {

// The pages of the site itself.
void ReserveSitePageNames() {
    // These names belong to no sport, so they are reserved by hand; otherwise a row's page could
    // claim one of them and overwrite a page of the site.
    for (const char* name : {"leagues.html", "banner.html", "content.html", "qbhome.html", "LeaguesNF.html",
                             "GameOfDay.html"})
        Run().pageNames.Reserve(name);
}

// Walks the table of colour members and copies each through a member pointer that fits both the
// row and the settings, so a colour added to that table is carried over without a change here.
// This is where the colours of a settings row pass HtmlColour; copying a row in any other way
// would put stored text straight into the markup.
void CopyColours(const CQBWebSettingColor& row) {
    CWebPageSettings& s = WebSettings();
    for (const CQBWebSettingColor::Colour& c : CQBWebSettingColor::Colours()) s.*c.member = HtmlColour(row.*c.member);
}
}  // namespace

const CStringArray& WebDayNames() {
    // Built once, on the first call, and shared by reference afterwards. The empty first entry
    // shifts the names so that day number 1 gives "Sun" and 7 gives "Sat" without subtracting.
    static const CStringArray names = [] {
        CStringArray a;
        for (const char* n : {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) a.Add(n);
        return a;
    }();
    return names;
}

CString WebProgramFolder() { return GetProgramFolder(); }

// Starts the run's state afresh before connecting: the old connection is closed, page names are
// cleared and the site's own names reserved again, and the rankings are forgotten. The reservation
// has to follow the clearing, or it would be lost. All this has happened even when the open then
// fails.
bool OpenWebDatabase(CString* pstrError) {
    CloseWebDatabase();
    Run().pageNames.Clear();
    ReserveSitePageNames();
    ForgetRankedLeagues();
    try {
        // When the constructor throws, nothing is assigned, so the pointer stays null from the
        // close above and WebDatabase() gives null after a failed open.
        Run().colors = std::make_unique<CQBWebSettingColors>();
    } catch (CDBException* e) {
        CString text;
        e->GetErrorMessage(text);
        // The exception is thrown by pointer, so it is released here, after its text has been
        // taken.
        e->Delete();
        if (pstrError) *pstrError = text;
        return false;
    }
    // Both tables are handed the connection owned by the colours table, so they can be made only
    // once that one exists.
    Run().mains = std::make_unique<CQBWebSettingMains>(Run().colors->GetDatabase());
    Run().securities = std::make_unique<CQBWebSettingSecurities>(Run().colors->GetDatabase());
    return true;
}

void CloseWebDatabase() {
    // SQLite plans its queries from the statistics of ANALYZE; "optimize"
    // refreshes them for the tables this run read, where they are missing or
    // stale, so that the next run's look-ups use the selective indexes.
    if (Run().colors && Run().colors->GetDatabaseType() == 3 && Run().colors->GetDatabase()) {
        try {
            Run().colors->GetDatabase()->ExecuteSQL("PRAGMA optimize");
        } catch (CDBException* e) {
            e->Delete();  // statistics are a help, not a need
        }
    }
    // The borrowers go before the colours table, which owns the connection; the other way round
    // they would briefly hold a pointer to a closed one.
    Run().securities.reset();
    Run().mains.reset();
    Run().colors.reset();
    // With the flags down, RestoreMasterColours does nothing and WebSettingsLoaded answers false
    // until the next load. The setting values themselves are left as they were.
    Run().masterColoursLoaded = false;
    Run().settingsLoaded = false;
}

CDatabase* WebDatabase() { return Run().colors ? Run().colors->GetDatabase() : nullptr; }
// Without an open connection the answer is the program-wide database type, so the function can be
// called before OpenWebDatabase.
int WebDatabaseType() { return Run().colors ? Run().colors->GetDatabaseType() : CVkUFunctions::GetDatabaseType(); }
CQBWebSettingColors* WebColorTable() { return Run().colors.get(); }
CQBWebSettingMains* WebMainTable() { return Run().mains.get(); }
CQBWebSettingSecurities* WebSecurityTable() { return Run().securities.get(); }

// Reads the three settings tables independently: a failed query is noted and makes the result
// false, but the others are still read and the page folder is still worked out.
bool LoadWebSettings() {
    std::printf("Configuring web settings...\n");
    std::fflush(stdout);
    if (!Run().colors) {
        NoteWebFailure("The web settings cannot be read: the database is not open.");
        return false;
    }
    bool ok = true;
    // Set before the queries, so it says that a load was attempted on an open database, not that
    // each query succeeded; the return value tells that.
    Run().settingsLoaded = true;
    CWebPageSettings& s = WebSettings();

    const int nColours = Run().colors->GetMasterQBWebSettingColor("", "");
    if (nColours < 0) {
        NoteWebFailure("Could not read the web colours: " + Run().colors->GetLastError());
        ok = false;
    } else if (nColours > 0) {
        // A copy is kept because LoadSportWebSettings queries the same table object for a sport's
        // row. RestoreMasterColours can then put these colours back without another query.
        Run().masterColours = *Run().colors->GetAt(0);
        Run().masterColoursLoaded = true;
        CopyColours(Run().masterColours);
    }

    const int nMains = Run().mains->GetQBWebSettingMain("");
    if (nMains < 0) {
        NoteWebFailure("Could not read the main web settings: " + Run().mains->GetLastError());
        ok = false;
    } else if (nMains > 0) {
        const CQBWebSettingMain& m = *Run().mains->GetAt(0);
        s.first_logo = m.GetFirstLogo();
        s.second_logo = m.GetSecondLogo();
        s.hyperlink_one = m.GetHyperlinkOne();
        s.hyperlink_two = m.GetHyperlinkTwo();
        s.banner_background = HtmlColour(m.GetBannerBackground());
        s.banner_font = HtmlColour(m.GetBannerFont());
        s.content_background = HtmlColour(m.GetContentBackground());
        s.content_font = HtmlColour(m.GetContentFont());
        s.content_hyperlink = HtmlColour(m.GetContentHyperlink());
        s.message = m.GetMessage();
        s.sort = m.GetSort();
        s.company_name = m.GetCompanyName();
        s.contact_name = m.GetContactName();
        s.email_address = m.GetEmailAddress();
        s.home_page = m.GetHomePage();
    }

    const int nSecurities = Run().securities->GetQBWebSettingSecurity("");
    if (nSecurities < 0) {
        NoteWebFailure("Could not read the transfer settings: " + Run().securities->GetLastError());
        ok = false;
    } else if (nSecurities > 0) {
        const CQBWebSettingSecurity& t = *Run().securities->GetAt(0);
        s.ftp_option = t.GetFtpOption();
        // The stored folder is first brought to this platform's form, since the tests below
        // recognise an absolute path by a leading '/'.
        s.page_directory = ToPlatformPath(t.GetPageDirectory());
        s.external_program = t.GetExternalProgram();
        s.command_line_argument = t.GetCommandLineArgument();
    }
    // The default folder also when no transfer row is saved yet: never the
    // root of the file system.
    if (s.page_directory.IsEmpty()) s.page_directory = WebProgramFolder() + "/pages";
    // A relative folder lies in the program folder, as the desktop program
    // finds it, whatever folder the generator was started from.
    else if (s.page_directory[0] != '/') s.page_directory = WebProgramFolder() + "/" + s.page_directory;
    // PagePath adds its own '/', so trailing ones are cut: "/srv/pages//" becomes "/srv/pages".
    // The length test keeps a lone "/" from shrinking to an empty path.
    while (s.page_directory.GetLength() > 1 && s.page_directory[s.page_directory.GetLength() - 1] == '/')
        s.page_directory = s.page_directory.Left(s.page_directory.GetLength() - 1);
    return ok;
}

// Overwrites the run's shared settings in place, so they describe one sport at a time. When a
// query finds no row, the values already there stay; colours and link flags are read separately,
// and one failing does not stop the other.
bool LoadSportWebSettings(long lQBSportID) {
    if (!Run().colors) {
        NoteWebFailure("The sport's web settings cannot be read: the database is not open.");
        return false;
    }
    bool ok = true;
    const int nColours = Run().colors->GetQBWebSettingColorByQBSportID(lQBSportID);
    if (nColours < 0) {
        NoteWebFailure("Could not read the sport's web colours: " + Run().colors->GetLastError());
        ok = false;
    } else if (nColours > 0) {
        CopyColours(*Run().colors->GetAt(0));
    }
    CQBSports sports(WebDatabase());
    const int nSports = sports.GetQBSportByID(lQBSportID, "", "");
    if (nSports < 0) {
        NoteWebFailure("Could not read the sport: " + sports.GetLastError());
        ok = false;
    } else if (nSports > 0) {
        const CQBSport& sport = *sports.GetAt(0);
        CWebPageSettings& s = WebSettings();
        s.bracket_link = sport.GetBracketLink();
        s.daily_link = sport.GetDailyLink();
        s.god_link = sport.GetGodLink();
        s.league_link = sport.GetLeagueLink();
        s.top_ten_link = sport.GetTopTenLink();
        s.stat_top_link = sport.GetStatTopLink();
        s.stat_all_link = sport.GetStatAllLink();
    }
    return ok;
}

bool MarkSportPagesDue(long lQBSportID) {
    CQBSports sports(WebDatabase());
    if (sports.UpdateLastAccessed(lQBSportID)) return true;
    NoteWebFailure(CString::Sprintf("Could not mark sport %ld for its pages to be rewritten: %s", lQBSportID,
                                    sports.GetLastError()));
    return false;
}

bool RankLeagueOnce(const CQBLeague& league) {
    // The presence of an entry is the mark of a ranked league, even if its list is empty, so a
    // league without ranked teams is not ranked again.
    if (Run().rankedLeagues.count(league.GetID())) return true;
    CQBTeams teams(WebDatabase());
    // A top league: every top league of its sport ranked at once.
    const long lSportID = league.GetQBSportID();
    if (league.GetParentID() == 0 && lSportID > 0) {
        // The sport is marked apart from its leagues because a league without teams may be missing
        // from byLeague. When such a league is asked for later, the sport is found here, the
        // ranking is skipped and the league just gets an empty entry.
        if (!Run().rankedSports.count(lSportID)) {
            // From the read made ahead of the sport's pages, when there is
            // one and no ranking was written since.
            std::map<long, std::vector<CQBTeam>> byLeague;
            // TakeRankingRead fills this object when a read is available, and it is then moved
            // into the ranking; otherwise the overload taking the sport's id does the work.
            CQBTeams::SportRankingRead read;
            const CSportReads* reads = ActiveSportReads(lSportID);
            const bool ranked = reads && reads->TakeRankingRead(read)
                                    ? teams.RankQBTeamsOfQBSportTopLeagues(std::move(read), byLeague)
                                    : teams.RankQBTeamsOfQBSportTopLeagues(lSportID, byLeague);
            // Nothing is marked on failure, so a later request for any top league of the sport
            // tries the ranking again.
            if (!ranked) {
                NoteWebFailure("Could not rank the teams of " + league.GetLeagueName() + ": " + teams.GetLastError());
                return false;
            }
            Run().rankedSports.insert(lSportID);
            // Only teams with a ranking above 0 are kept: rows ranked 1, 2 and 0 leave a list of
            // two.
            for (const auto& [lLeagueID, rows] : byLeague) {
                std::vector<CQBTeam>& ranked = Run().rankedLeagues[lLeagueID];
                for (const CQBTeam& team : rows)
                    if (team.GetRanking() > 0) ranked.push_back(team);
            }
        }
        // A league without teams was ranked with the others.
        Run().rankedLeagues[league.GetID()];
        return true;
    }
    // Ranking this league writes new rankings, after which the read made ahead no longer counts as
    // current. It is dropped first, so a later top league of the sport is ranked from a fresh
    // read.
    ForgetActiveRankingRead();
    if (!teams.RankQBTeamsOfQBLeague(league.GetID())) {
        NoteWebFailure("Could not rank the teams of " + league.GetLeagueName() + ": " + teams.GetLastError());
        return false;
    }
    // The ranking numbers follow the order of the rating: the ranked teams
    // in that order are those read back by ranking.
    std::vector<CQBTeam>& ranked = Run().rankedLeagues[league.GetID()];
    for (int i = 0; i < teams.GetSize(); ++i)
        if (teams.GetAt(i)->GetRanking() > 0) ranked.push_back(*teams.GetAt(i));
    return true;
}

// Null and an empty list differ: null means not ranked, and the caller may fall back on the stored
// rankings, while an empty list means ranked with no team above 0. The pointer leads into the
// run's own map, so it must not be used after ForgetRankedLeagues.
const std::vector<CQBTeam>* RankedTeamsOfLeague(long lQBLeagueID) {
    const auto it = Run().rankedLeagues.find(lQBLeagueID);
    return it == Run().rankedLeagues.end() ? nullptr : &it->second;
}

// Both are cleared together. If a sport stayed marked while its leagues were gone, RankLeagueOnce
// would skip the ranking and give its top leagues empty lists.
void ForgetRankedLeagues() {
    Run().rankedLeagues.clear();
    Run().rankedSports.clear();
}

bool WebSettingsLoaded() { return Run().settingsLoaded; }

void RestoreMasterColours() {
    if (Run().masterColoursLoaded) CopyColours(Run().masterColours);
}

void NoteWebFailure(const CString& strReason) {
    // Counted even when the reason is empty, so a failure without text still affects the exit
    // code.
    ++Run().failures;
    if (!strReason.IsEmpty()) {
        // Flushing standard output first keeps the message after the progress lines printed before
        // it when both streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", strReason.GetString());
        std::fflush(stderr);
    }
}

int WebFailureCount() { return Run().failures; }
void ResetWebFailures() { Run().failures = 0; }

CString WebSafeName(const CString& strName) { return CWebPageNames::SafeName(strName); }

CString SportPagePrefix(long lQBSportID, const CString& strTermName, const CString& strSportName) {
    return Run().pageNames.SportPrefixOf(lQBSportID, strTermName, strSportName);
}

CString SportPageName(long lQBSportID, const CString& strTermName, const CString& strSportName,
                      const CString& strSuffix) {
    return CWebPageNames::FileName(SportPagePrefix(lQBSportID, strTermName, strSportName), strSuffix);
}

CString SportPageName(const CTerm& term, const CQBSport& sport, const CString& strSuffix) {
    return SportPageName(sport.GetID(), term.GetTermName(), sport.GetSportName(), strSuffix);
}

// The terms are copied out first and then each is given its sports. If the terms cannot be read
// the list stays empty; if one term's sports cannot be read, that term stays with no sports and
// the rest are still filled.
bool ReadSiteSports(std::vector<CSiteTerm>& site) {
    site.clear();
    CTerms terms(WebDatabase());
    const int nTerms = terms.GetTermsByName("");
    if (nTerms < 0) {
        NoteWebFailure("Could not read the terms: " + terms.GetLastError());
        return false;
    }
    bool ok = true;
    for (int i = 0; i < nTerms; ++i) site.push_back({*terms.GetAt(i), {}});
    CQBSports sports(WebDatabase());
    for (CSiteTerm& entry : site) {
        const int nSports = sports.GetWebSportsByTermID(entry.term.GetID(), "", "");
        if (nSports < 0) {
            NoteWebFailure("Could not read the sports of " + entry.term.GetTermName() + ": " + sports.GetLastError());
            ok = false;
            continue;
        }
        for (int i = 0; i < nSports; ++i) entry.sports.push_back(*sports.GetAt(i));
    }
    return ok;
}

// Flattens the terms into one list, keeping their order, so that AssignSports sees all sports of
// the site in a single call and can tell apart those that would share page names.
void NameSiteSports(const std::vector<CSiteTerm>& site) {
    std::vector<CWebPageNames::SiteSport> sports;
    for (const CSiteTerm& entry : site)
        for (const CQBSport& sport : entry.sports)
            sports.push_back({sport.GetID(), entry.term.GetTermName(), sport.GetSportName()});
    Run().pageNames.AssignSports(std::move(sports));
}

// Names whatever could be read even when the read failed, and the one sport after the site's, so
// its pages have a prefix in either case; the result only reports the read.
bool NameSitePagesFor(long lQBSportID, const CString& strTermName, const CString& strSportName) {
    std::vector<CSiteTerm> site;
    const bool ok = ReadSiteSports(site);
    NameSiteSports(site);
    Run().pageNames.AssignSports({{lQBSportID, strTermName, strSportName}});
    return ok;
}

void ReserveSportPageNames(long lQBSportID, const CString& strTermName, const CString& strSportName) {
    const CString prefix = SportPagePrefix(lQBSportID, strTermName, strSportName);
    for (const CString& ending : CWebPageNames::SportPageEndings())
        Run().pageNames.Reserve(CWebPageNames::FileName(prefix, ending));
}

CString RowPageName(const CString& strKey, long lQBSportID, const CString& strTermName, const CString& strSportName,
                    const CString& strName, const CString& strEnding) {
    return Run().pageNames.Claim(strKey, SportPagePrefix(lQBSportID, strTermName, strSportName), strName, strEnding);
}

CString PagePath(const CString& strFileName) { return WebSettings().page_directory + "/" + strFileName; }

// stat follows symbolic links, so a link to a regular file counts. A folder, a missing path or a
// failed stat gives false.
bool IsRegularFile(const CString& strPath) {
    struct stat st {};
    return ::stat(strPath, &st) == 0 && S_ISREG(st.st_mode);
}

bool PageExists(const CString& strFileName) { return IsRegularFile(PagePath(strFileName)); }

bool EnsurePageFolder() {
    const CString folder = WebSettings().page_directory;
    if (folder.IsEmpty()) {
        NoteWebFailure("No page folder: the web settings were not loaded.");
        return false;
    }
    // Every missing folder of the path, from the top down.
    std::string path = folder.str();
    // Stops at each '/' and at the end of the path: for "/srv/pages" it checks "/srv" at position
    // 4 and "/srv/pages" at position 10. Starting at 1 passes over the leading '/', which would
    // give an empty part.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                NoteWebFailure(CString::Sprintf("The page folder %s cannot be made: %s is not a folder.", folder,
                                                CString(part)));
                return false;
            }
            continue;
        }
        // EEXIST is accepted because another process may have made the folder between the stat and
        // this call.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            NoteWebFailure(CString::Sprintf("The page folder %s cannot be made: %s", folder, std::strerror(errno)));
            return false;
        }
    }
    return true;
}

namespace {

void NotePageNotWritten(const CString& strPath, const CString& strReason) {
    NoteWebFailure(strReason.IsEmpty() ? CString::Sprintf("The page %s was not written completely.", strPath)
                                       : CString::Sprintf("The page %s was not written completely: %s.", strPath,
                                                          strReason));
}

}  // namespace

// True means that Close succeeded. With pages written behind, the file itself can still fail
// later, which WaitForPageFiles reports.
bool FinishPage(CHtmlFile& page) {
    if (page.Close()) return true;
    NotePageNotWritten(page.GetPath(), page.FailureReason());
    return false;
}

bool WaitForPageFiles() {
    bool ok = true;
    for (const CHtmlPageSink::Failure& failure : PageSink().Wait()) {
        ok = false;
        // A failure without a path belongs to no particular page, so only its reason can be noted.
        if (failure.path.IsEmpty()) {
            NoteWebFailure("A page file was not written: " + failure.reason);
            continue;
        }
        // A file that could not even be created gets the separate notice as well; both cases are
        // then counted as one incomplete page.
        if (!failure.created) CHtmlFile::NoticeNotCreated(failure.path, failure.reason);
        NotePageNotWritten(failure.path, failure.reason);
    }
    return ok;
}

CString PageTitle(const CString& strHeading) {
    for (const CString& title : {WebSettings().company_name, strHeading}) {
        // Trimming is done on a copy, so blanks alone do not count as a title but a real one is
        // returned as stored. A company name of two spaces with the heading "Leagues" gives
        // "Leagues".
        CString text = title;
        if (!text.Trim().IsEmpty()) return title;
    }
    return "Intramural Sports";
}

void WriteStandardHeader(CHtmlFile& page, const CString& strHeading, const CString& strSortTableID) {
    const CWebPageSettings& s = WebSettings();
    page.WriteHeader(PageTitle(strHeading), s.standings_background, s.hyperlink, s.visited_link, s.active_link, false,
                     strSortTableID, "");
}

// Without a fixed time the clock is read at each call, so two calls in one run can give different
// moments.
COleDateTime WebNow() {
    return Run().fixedNow.GetStatus() == COleDateTime::valid ? Run().fixedNow : COleDateTime::GetCurrentTime();
}

void SetWebClockForTesting(const COleDateTime& when) { Run().fixedNow = when; }

CString WebToday() { return WebNow().Format("%m/%d/%Y"); }

// The names are filled only after both rows have been found, so the caller gets both or neither. A
// missing row is not a failure: the result is true with both names empty.
bool ReadSportAndTermNames(long lQBSportID, CString& strSportName, CString& strTermName) {
    strSportName.Empty();
    strTermName.Empty();
    CQBSports sports(WebDatabase());
    const int nSports = sports.GetQBSportByID(lQBSportID, "term_id, sport_name", "");
    if (nSports < 0) {
        NoteWebFailure("Could not read the sport: " + sports.GetLastError());
        return false;
    }
    if (nSports == 0) return true;
    CTerms terms(WebDatabase());
    const int nTerms = terms.GetTermByID(sports.GetAt(0)->GetTermID(), "term_name", "");
    if (nTerms < 0) {
        NoteWebFailure("Could not read the term: " + terms.GetLastError());
        return false;
    }
    if (nTerms == 0) return true;
    strSportName = sports.GetAt(0)->GetSportName();
    strTermName = terms.GetAt(0)->GetTermName();
    return true;
}

// The steps share one error code: the first failure sets it, the remaining steps are skipped, and
// the single message at the end reports it.
bool CopyPageToPreviews(const CString& strPagePath, const CString& strFileName) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(WebProgramFolder().GetString()) / "previews";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Replaced whole, as the page itself: the desktop program never shows
    // half a page.
    if (!ec) {
        // Cleared so that a value left by an earlier call is not taken for the reason the page
        // could not be opened. If the open fails without setting it, ENOENT is reported instead.
        errno = 0;
        std::ifstream in(strPagePath.GetString(), std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in)
            ec.assign(errno ? errno : ENOENT, std::generic_category());
        else if (!ReplaceFileWith((folder / strFileName.GetString()).string(), text.str()))
            ec.assign(errno, std::generic_category());
    }
    if (ec) {
        NoteWebFailure(CString::Sprintf("Could not copy %s to %s: %s", strFileName, folder.string().c_str(),
                                        ec.message().c_str()));
        return false;
    }
    return true;
}
