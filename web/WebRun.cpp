/*
 * Holds what the pages of one generator run share: the database connection, settings and colours,
 * page names, ranked leagues, the set of written pages and the failure count. OpenWebDatabase
 * comes first, since LoadWebSettings refuses to work without it and supplies the page folder that
 * EnsurePageFolder and PagePath need. A sport's colours are laid over the master colours and taken
 * off again by RestoreMasterColours. Finished pages are entered by FinishPage, and
 * WaitForPageFiles withdraws those whose later writing failed. Failures are counted by
 * NoteWebFailure, while OpenWebDatabase hands its error text to the caller.
 */
#include "web/WebRun.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include <utility>

#include "platform/FileReplacement.h"
#include "platform/Notice.h"
#include "platform/OleDateTime.h"
#include "platform/ProgramFolder.h"
#include "web/SportReads.h"
#include "web/StatisticSums.h"
#include "web/WebPages.h"
#include "data/QBTeams.h"
#include "util/VkUFunctions.h"

CWebRun::CWebRun() = default;

CWebRun::~CWebRun() {
    // The roster pages being built use the reads; both end before the rest.
    EndRosterPagesBehind();
    // Stopping can still note failures, so it happens here, while the members of the run are all
    // alive.
    EndReadsAhead();
    UnlockPageFolder();
}

// A call made while reads are still running is ignored and its sports are dropped, so
// EndReadsAhead has to come between two lists.
void CWebRun::BeginReadsAhead(std::vector<CQBSport> sports) {
    // One at a time.
    if (readsAhead || sports.empty()) return;
    readsAhead = std::make_unique<CSportReadsAhead>(*this, std::move(sports));
}

// Does nothing when no reads are running. The failures are collected from Stop before the object
// goes, as they would be lost with it.
void CWebRun::EndReadsAhead() {
    if (!readsAhead) return;
    NoteWorkerFailures(readsAhead->Stop());
    readsAhead.reset();
}

// Needs the sport's reads to be active already, so it follows BeginReadsAhead. When a condition is
// not met it returns silently, and the pages are then built where they are asked for.
void CWebRun::BeginRosterPagesBehind(long lQBSportID) {
    // One at a time, and only for pages that read nothing more and whose
    // files are written behind.
    if (rosterPagesBehind || !ActiveSportReads(lQBSportID) || !Sink().WritesBehind()) return;
    rosterPagesBehind = std::make_unique<CRosterPagesBehind>(*this);
}

// Has to run before EndReadsAhead, because the builder works on the rows those reads hold.
void CWebRun::EndRosterPagesBehind() {
    if (!rosterPagesBehind) return;
    NoteWorkerFailures(rosterPagesBehind->Stop(), "A roster page could not be built: ");
    rosterPagesBehind.reset();
}

// Each thrown text counts as one failure; strWhat is only put in front of it.
void CWebRun::NoteWorkerFailures(const std::vector<CString>& thrown, const CString& strWhat) {
    for (const CString& failure : thrown) NoteWebFailure(strWhat + failure);
}

// Has to be repeated after every Clear of the page names, as OpenWebDatabase does, before any
// sport is given its names.
void CWebRun::ReserveSitePageNames() {
    for (const char* name : {"leagues.html", "banner.html", "content.html", "qbhome.html", "LeaguesNF.html",
                             "GameOfDay.html"})
        pageNames.Reserve(name);
}

// Walks the table of member pointers that the row and the settings share, so a colour added to
// Colours() is copied and checked here without further change. This keeps the rule that a colour
// in the settings is a colour value or empty.
void CWebRun::CopyColours(const CQBWebSettingColor& row) {
    CWebPageSettings& s = settings;
    for (const CQBWebSettingColor::Colour& c : CQBWebSettingColor::Colours()) s.*c.member = HtmlColour(row.*c.member);
}

// Can be called again on an open run: the old connection is closed, and page names and rankings
// are forgotten, since they belong to what was read before. On failure the text goes to pstrError,
// which may be null, and no failure is counted here.
bool CWebRun::OpenWebDatabase(CString* pstrError) {
    CloseWebDatabase();
    pageNames.Clear();
    ReserveSitePageNames();
    ForgetRankedLeagues();
    try {
        // This object's connection is the one WebDatabase lends to the other table objects. If its
        // constructor throws, colors stays null and LoadWebSettings and LoadSportWebSettings
        // refuse to run.
        colors = std::make_unique<CQBWebSettingColors>();
    } catch (CDBException* e) {
        CString text;
        e->GetErrorMessage(text);
        // The exception is caught by pointer and has to be released with Delete, after its text
        // has been copied out.
        e->Delete();
        if (pstrError) *pstrError = text;
        return false;
    }
    return true;
}

// The values in settings stay as they are; only the loaded marks fall, so RestoreMasterColours
// does nothing until the next successful load of the colours.
void CWebRun::CloseWebDatabase() {
    // SQLite plans its queries from the statistics of ANALYZE; "optimize"
    // refreshes them for the tables this run read, where they are missing or
    // stale, so that the next run's look-ups use the selective indexes.
    if (colors && colors->GetDatabaseType() == 3 && colors->GetDatabase()) {
        try {
            colors->GetDatabase()->ExecuteSQL("PRAGMA optimize");
        } catch (CDBException* e) {
            e->Delete();  // statistics are a help, not a need
        }
    }
    // What was read on the connection goes with it.
    sums = Sums();
    // Sums and names are emptied before colors is reset, because that reset ends the connection
    // they were read on.
    names = Names();
    colors.reset();
    masterColoursLoaded = false;
    settingsLoaded = false;
}

// Null while the database is closed. The pointer is borrowed from colors and must not be kept
// beyond CloseWebDatabase.
CDatabase* CWebRun::WebDatabase() const { return colors ? colors->GetDatabase() : nullptr; }
int CWebRun::WebDatabaseType() const { return colors ? colors->GetDatabaseType() : CVkUFunctions::GetDatabaseType(); }

// The three parts are read independently: a part that fails is noted and the others still take
// effect. False therefore means at least one part is missing, not that nothing was loaded, and the
// page folder is set in either case.
bool CWebRun::LoadWebSettings() {
    std::printf("Configuring web settings...\n");
    std::fflush(stdout);
    if (!colors) {
        NoteWebFailure("The web settings cannot be read: the database is not open.");
        return false;
    }
    settingsLoaded = true;
    CWebPageSettings& s = settings;

    const CQBWebSettingsValue::LoadResult read = s.Load(WebDatabase());
    for (const CQBWebSettingsValue::LoadResult::Failure& failure : read.failures) {
        const char* what = failure.part == CQBWebSettingsValue::Colours ? "the web colours"
                           : failure.part == CQBWebSettingsValue::Main  ? "the main web settings"
                                                                        : "the transfer settings";
        NoteWebFailure(CString::Sprintf("Could not read %s: ", what) + failure.error);
    }
    if (read.read & CQBWebSettingsValue::Colours) {
        // The master row is kept as it was read, before checking; HtmlColour is applied each time
        // CopyColours brings it into the settings.
        masterColours = s.ColourRow();
        masterColoursLoaded = true;
        CopyColours(masterColours);
    }
    // These colours belong to the main settings, outside the table CopyColours walks, so they are
    // checked here. A sport's colours do not replace them.
    if (read.read & CQBWebSettingsValue::Main)
        for (CString CQBWebSettingMain::*colour : CQBWebSettingsValue::FrameColours())
            s.*colour = HtmlColour(s.*colour);
    // The default folder also when no transfer row is saved yet (never the
    // root of the file system); a relative folder lies in the program
    // folder, as the other programs find it, whatever folder the generator
    // was started from.
    s.page_directory = WebPageFolder(s.page_directory, WebProgramFolder());
    return read.failures.empty();
}

// Expects the master colours to be in force. A sport without a colour row changes no colour, so
// after another sport RestoreMasterColours has to come first, or that sport's colours would carry
// over. A failed colour read does not stop the link flags from being read.
bool CWebRun::LoadSportWebSettings(long lQBSportID) {
    if (!colors) {
        NoteWebFailure("The sport's web settings cannot be read: the database is not open.");
        return false;
    }
    bool ok = true;
    const int nColours = colors->GetQBWebSettingColorByQBSportID(lQBSportID);
    if (nColours < 0) {
        NoteWebFailure("Could not read the sport's web colours: " + colors->GetLastError());
        ok = false;
    } else if (nColours > 0) {
        CopyColours(*colors->GetAt(0));
    }
    CQBSports sports(WebDatabase());
    const int nSports = sports.GetQBSportByID(lQBSportID, "", "");
    if (nSports < 0) {
        NoteWebFailure("Could not read the sport: " + sports.GetLastError());
        ok = false;
    } else if (nSports > 0) {
        const CQBSport& sport = *sports.GetAt(0);
        CWebPageSettings& s = settings;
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

// Moves last_accessed forward, which SportPagesDue compares with last_web_creation, so the next
// full run rewrites the sport.
bool CWebRun::MarkSportPagesDue(long lQBSportID) {
    CQBSports sports(WebDatabase());
    if (sports.UpdateLastAccessed(lQBSportID)) return true;
    NoteWebFailure(CString::Sprintf("Could not mark sport %ld for its pages to be rewritten: %s", lQBSportID,
                                    sports.GetLastError()));
    return false;
}

// Ranks a league at most once per open database and keeps its ranked teams for
// RankedTeamsOfLeague. Top leagues are ranked by sport: if sport 7 has top leagues 3 and 4, the
// call for 3 fills both lists and the call for 4 returns at the first test. A league below another
// is ranked alone. After a failure nothing is remembered, so a later call tries again.
bool CWebRun::RankLeagueOnce(const CQBLeague& league) {
    if (rankedLeagues.count(league.GetID())) return true;
    CQBTeams teams(WebDatabase());
    // A top league: every top league of its sport ranked at once.
    const long lSportID = league.GetQBSportID();
    if (league.GetParentID() == 0 && lSportID > 0) {
        if (!rankedSports.count(lSportID)) {
            // From the read made ahead of the sport's pages, when there is
            // one and no ranking was written since.
            std::map<long, std::vector<CQBTeam>> byLeague;
            CQBTeams::SportRankingRead read;
            // Taking the read ahead saves a query. Without active reads, or when TakeRankingRead
            // gives nothing, the teams object reads the sport itself.
            const CSportReads* reads = ActiveSportReads(lSportID);
            const bool ranked = reads && reads->TakeRankingRead(read)
                                    ? teams.RankQBTeamsOfQBSportTopLeagues(std::move(read), byLeague)
                                    : teams.RankQBTeamsOfQBSportTopLeagues(lSportID, byLeague);
            if (!ranked) {
                NoteWebFailure("Could not rank the teams of " + league.GetLeagueName() + ": " + teams.GetLastError());
                return false;
            }
            rankedSports.insert(lSportID);
            for (const auto& [lLeagueID, rows] : byLeague) {
                // Teams without a ranking are left out: rows ranked 1, 2 and 0 leave a list of
                // two. The order of the rows is kept.
                std::vector<CQBTeam>& ranked = rankedLeagues[lLeagueID];
                for (const CQBTeam& team : rows)
                    if (team.GetRanking() > 0) ranked.push_back(team);
            }
        }
        // A league without teams was ranked with the others.
        rankedLeagues[league.GetID()];
        return true;
    }
    // This ranking writes new numbers, which would make a ranking read taken ahead out of date, so
    // that read is dropped first.
    ForgetActiveRankingRead();
    if (!teams.RankQBTeamsOfQBLeague(league.GetID())) {
        NoteWebFailure("Could not rank the teams of " + league.GetLeagueName() + ": " + teams.GetLastError());
        return false;
    }
    // The ranking numbers follow the order of the rating: the ranked teams
    // in that order are those read back by ranking.
    std::vector<CQBTeam>& ranked = rankedLeagues[league.GetID()];
    for (int i = 0; i < teams.GetSize(); ++i)
        if (teams.GetAt(i)->GetRanking() > 0) ranked.push_back(*teams.GetAt(i));
    return true;
}

// Null means the league was not ranked in this run; an empty list means it was ranked but has no
// ranked team. The pointer is good only until ForgetRankedLeagues.
const std::vector<CQBTeam>* CWebRun::RankedTeamsOfLeague(long lQBLeagueID) const {
    const auto it = rankedLeagues.find(lQBLeagueID);
    return it == rankedLeagues.end() ? nullptr : &it->second;
}

// Both sets have to be cleared together. If a sport stayed in rankedSports, RankLeagueOnce would
// skip the ranking and enter an empty list for its top leagues.
void CWebRun::ForgetRankedLeagues() {
    rankedLeagues.clear();
    rankedSports.clear();
}

// Brings back colours only; the page-link flags of the last sport stay until the next
// LoadSportWebSettings.
void CWebRun::RestoreMasterColours() {
    if (masterColoursLoaded) CopyColours(masterColours);
}

// An empty reason counts the failure without printing, for cases already reported elsewhere.
// Standard output is flushed first so that progress lines and errors appear in the order they
// happened.
void CWebRun::NoteWebFailure(const CString& strReason) {
    ++failures;
    if (!strReason.IsEmpty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", strReason.GetString());
        std::fflush(stderr);
    }
}

CString CWebRun::SportPagePrefix(long lQBSportID, const CString& strTermName, const CString& strSportName) {
    return pageNames.SportPrefixOf(lQBSportID, strTermName, strSportName);
}

CString CWebRun::SportPageName(long lQBSportID, const CString& strTermName, const CString& strSportName,
                               const CString& strSuffix) {
    return CWebPageNames::FileName(SportPagePrefix(lQBSportID, strTermName, strSportName), strSuffix);
}

CString CWebRun::SportPageName(const CTerm& term, const CQBSport& sport, const CString& strSuffix) {
    return SportPageName(sport.GetID(), term.GetTermName(), sport.GetSportName(), strSuffix);
}

// On false the list may still be partly filled: a term whose sports could not be read stays in it
// with no sports, and the remaining terms are still read.
bool CWebRun::ReadSiteSports(std::vector<CSiteTerm>& site) {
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
        // The rows are copied because the next term's query runs on the same sports object.
        for (int i = 0; i < nSports; ++i) entry.sports.push_back(*sports.GetAt(i));
    }
    return ok;
}

void CWebRun::NameSiteSports(const std::vector<CSiteTerm>& site) {
    std::vector<CWebPageNames::SiteSport> sports;
    for (const CSiteTerm& entry : site)
        for (const CQBSport& sport : entry.sports)
            sports.push_back({sport.GetID(), entry.term.GetTermName(), sport.GetSportName()});
    pageNames.AssignSports(std::move(sports));
}

// The wanted sport is assigned after the site's sports, so it is named even when the read failed
// or does not list it. False reports the failed read; the names are assigned all the same.
bool CWebRun::NameSitePagesFor(long lQBSportID, const CString& strTermName, const CString& strSportName) {
    std::vector<CSiteTerm> site;
    const bool ok = ReadSiteSports(site);
    NameSiteSports(site);
    pageNames.AssignSports({{lQBSportID, strTermName, strSportName}});
    return ok;
}

void CWebRun::ReserveSportPageNames(long lQBSportID, const CString& strTermName, const CString& strSportName) {
    const CString prefix = SportPagePrefix(lQBSportID, strTermName, strSportName);
    for (const CString& ending : CWebPageNames::SportPageEndings())
        pageNames.Reserve(CWebPageNames::FileName(prefix, ending));
}

CString CWebRun::RowPageName(const CString& strKey, long lQBSportID, const CString& strTermName,
                             const CString& strSportName, const CString& strName, const CString& strEnding) {
    return pageNames.Claim(strKey, SportPagePrefix(lQBSportID, strTermName, strSportName), strName, strEnding);
}

CString CWebRun::PagePath(const CString& strFileName) const { return settings.page_directory + "/" + strFileName; }

// Looks at the disk, so a page that is written behind may be missing here until WaitForPageFiles
// has returned.
bool CWebRun::PageExists(const CString& strFileName) const { return IsRegularFile(PagePath(strFileName)); }

bool CWebRun::EnsurePageFolder() {
    const CString folder = settings.page_directory;
    if (folder.IsEmpty()) {
        NoteWebFailure("No page folder: the web settings were not loaded.");
        return false;
    }
    // Every missing folder of the path, from the top down.
    std::string path = folder.str();
    // Starting at 1 skips the leading slash, and running up to the size takes in the last folder,
    // which has no slash after it. For "/srv/www/pages" the parts are "/srv", "/srv/www" and
    // "/srv/www/pages".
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
        // the mkdir.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            NoteWebFailure(CString::Sprintf("The page folder %s cannot be made: %s", folder, std::strerror(errno)));
            return false;
        }
    }
    // The lock is a file inside the folder, so it can be taken only once the folder exists.
    return LockPageFolder();
}

// Without a hold no lock is wanted, and that counts as success. A lock already held on the same
// folder is kept; if the page folder has changed, the old lock is released before the new one is
// tried.
bool CWebRun::LockPageFolder() {
    if (folderHolds == 0) return true;
    const std::string folder = settings.page_directory.str();
    if (folderLock >= 0 && lockedFolder == folder) return true;
    UnlockPageFolder();
    const std::string path = folder + "/" + kPageFolderLockName;
    // Not inherited by the upload program, which may go on after the run.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // LOCK_NB makes a second run fail at once with EWOULDBLOCK instead of waiting for the first to
    // end. That case sets folderBusy, so it can be told from a folder that cannot be locked at
    // all.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before the close, which may change errno.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (error == EWOULDBLOCK) {
            folderBusy = true;
            NoteWebFailure(kPageFolderBusyText);
        } else {
            NoteWebFailure(CString::Sprintf("The page folder %s cannot be locked: %s", CString(folder),
                                            std::strerror(error)));
        }
        return false;
    }
    folderLock = fd;
    lockedFolder = folder;
    return true;
}

// The lock file itself stays in the folder. Removing it could let two runs hold locks on two
// different files of the same name.
void CWebRun::UnlockPageFolder() {
    if (folderLock < 0) return;
    ::close(folderLock);  // releases the lock
    folderLock = -1;
    lockedFolder.clear();
}

void CWebRun::NotePageNotWritten(const CString& strPath, const CString& strReason) {
    NoteWebFailure(strReason.IsEmpty() ? CString::Sprintf("The page %s was not written completely.", strPath)
                                       : CString::Sprintf("The page %s was not written completely: %s.", strPath,
                                                          strReason));
}

// Gives the bare name of a page lying directly in the page folder, otherwise an empty string. With
// the folder "/srv/pages", "/srv/pages/a.html" gives "a.html", while "/srv/pages/sub/a.html" and
// "/srv/pages/" give nothing.
std::string CWebRun::PageFolderName(const CString& strPath) const {
    const std::string folder = settings.page_directory.str() + "/";
    const std::string& path = strPath.str();
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return std::string();
    const std::string name = path.substr(folder.size());
    return name.find('/') == std::string::npos ? name : std::string();
}

// For a page written behind, true does not yet mean the file is on disk: the name is entered now
// and WaitForPageFiles removes it if the writing fails. A page outside the page folder succeeds
// without being entered.
bool CWebRun::FinishPage(CHtmlFile& page) {
    if (page.Close()) {
        const std::string name = PageFolderName(page.GetPath());
        const std::lock_guard<std::mutex> lock(m_writtenMutex);
        if (!name.empty()) m_writtenPages.insert(name);
        return true;
    }
    // A file that could not be created was reported by its notice: once.
    if (page.FailureNoticed())
        NoteWebFailure(CString());
    else
        NotePageNotWritten(page.GetPath(), page.FailureReason());
    return false;
}

// Hands over the names and leaves the set empty, so the next call gives only pages finished since.
// Call it after WaitForPageFiles, or names of pages that failed may be among them.
std::set<std::string> CWebRun::TakeWrittenPages() {
    const std::lock_guard<std::mutex> lock(m_writtenMutex);
    return std::exchange(m_writtenPages, {});
}

// Waits for the files written behind and turns each failure into a counted one. True means that
// none was reported by this wait.
bool CWebRun::WaitForPageFiles() {
    bool ok = true;
    for (const CHtmlPageSink::Failure& failure : Sink().Wait()) {
        ok = false;
        // A failure without a path belongs to no single page, so there is no name to withdraw.
        if (failure.path.IsEmpty()) {
            NoteWebFailure("A page file was not written: " + failure.reason);
            continue;
        }
        // A file that could not be created is reported by its notice alone.
        if (!failure.created) {
            CHtmlFile::NoticeNotCreated(failure.path, failure.reason);
            NoteWebFailure(CString());
        } else {
            NotePageNotWritten(failure.path, failure.reason);
        }
        const std::lock_guard<std::mutex> lock(m_writtenMutex);
        m_writtenPages.erase(PageFolderName(failure.path));
    }
    return ok;
}

// Takes the first title that is not blank: a company name of spaces with the heading "Leagues"
// gives "Leagues". Trim changes its string, so the test uses a copy and the title is returned with
// its spaces.
CString CWebRun::PageTitle(const CString& strHeading) const {
    for (const CString& title : {settings.company_name, strHeading}) {
        CString text = title;
        if (!text.Trim().IsEmpty()) return title;
    }
    return "Intramural Sports";
}

void CWebRun::WriteStandardHeader(CHtmlFile& page, const CString& strHeading, const CString& strSortTableID) const {
    const CWebPageSettings& s = settings;
    page.WriteHeader(PageTitle(strHeading), s.standings_background, s.hyperlink, s.visited_link, s.active_link, false,
                     strSortTableID, "");
}

// A valid fixedNow wins, and clockAhead is then not added; otherwise the time is the system clock
// moved by clockAhead.
COleDateTime CWebRun::WebNow() const {
    return fixedNow.GetStatus() == COleDateTime::valid ? fixedNow : COleDateTime::GetCurrentTime() + clockAhead;
}

// Unlike WebNow this ignores fixedNow. On failure the invalid time is returned after being noted,
// so callers have to check its status before using it.
COleDateTime CWebRun::ChangeClockNow() {
    CQBSports sports(WebDatabase());
    const COleDateTime now = sports.ChangeClockNow(COleDateTime::GetCurrentTime() + clockAhead);
    if (now.GetStatus() != COleDateTime::valid)
        NoteWebFailure("Could not read the database server's time: " + sports.GetLastError());
    return now;
}

CString CWebRun::WebToday() const { return WebNow().Format("%m/%d/%Y"); }

// True with both names empty means that the sport or its term does not exist; only a failed query
// gives false. The names are set together at the end, so a sport name never comes back without its
// term name.
bool CWebRun::ReadSportAndTermNames(long lQBSportID, CString& strSportName, CString& strTermName) {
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

// Reads the page back from its file, so a page written behind has to be on disk before this is
// called.
bool CWebRun::CopyPageToPreviews(const CString& strPagePath, const CString& strFileName) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(WebProgramFolder().GetString()) / "previews";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Replaced whole, as the page itself: the desktop program never shows
    // half a page.
    if (!ec) {
        // Streams need not set errno, so it is cleared to keep an older error out of the message;
        // if it is still 0 after a failed read, ENOENT is reported.
        errno = 0;
        std::ifstream in(strPagePath.GetString(), std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        // Tests the input stream, not text: an empty page marks only text as failed and is still
        // copied, as an empty file.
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
