// One run of the generator: everything a run keeps from one page to the
// next lives here and goes with it: the run's connection and its settings
// table objects, the page settings, the page names, the leagues ranked for
// the sport being written, the sport's reads and statistic sums, the names
// the statistics pages show, the failures counted, and the workers open
// for it (the reads ahead, the page files written behind, the roster pages
// built behind).
//
// The run control makes one for each run and hands it to the page
// functions it calls; a test makes one for each test. Nothing of a run is
// kept anywhere else: two runs made at once share nothing.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "util/GeneratorStart.h"
#include "util/HtmlFile.h"
#include "platform/OleDateTime.h"
#include "data/QBTeams.h"
#include "data/QBWebSettings.h"
#include "web/StatisticSums.h"
#include "web/WebPageSettings.h"
#include "util/WebPageNames.h"

class CDatabase;
class CRosterPagesBehind;
class CSportReads;
class CSportReadsAhead;

class CWebRun {
public:
    CWebRun();
    ~CWebRun();
    CWebRun(const CWebRun&) = delete;
    CWebRun& operator=(const CWebRun&) = delete;

    CWebPageSettings settings;

    // The colour settings table object of the run, which owns the
    // connection.
    std::unique_ptr<CQBWebSettingColors> colors;
    // The master colours as LoadWebSettings read them.
    CQBWebSettingColor masterColours;
    bool masterColoursLoaded = false;
    bool settingsLoaded = false;

    std::atomic<int> failures{0};  // pages are built on more than one thread

    CWebPageNames pageNames;

    // The leagues ranked for the sport whose pages are being written, with
    // their ranked teams by ranking; the sports whose top leagues were all
    // ranked at once.
    std::map<long, std::vector<CQBTeam>> rankedLeagues;
    std::set<long> rankedSports;

    // The moment a test fixed for "now"; invalid: the machine's clock.
    COleDateTime fixedNow = COleDateTime::WithStatus(COleDateTime::invalid);
    // How far a test set the generator's clock ahead of the machine's.
    COleDateTimeSpan clockAhead;

    // The page folder's lock (PageFolderHold): the holds open, the lock
    // file's descriptor (-1: none) and the folder it locks.
    int folderHolds = 0;
    int folderLock = -1;
    std::string lockedFolder;
    bool folderBusy = false;
    bool LockPageFolder();
    void UnlockPageFolder();

    // The reads of the open read scope; when the reads of the open (or
    // last) scope began, when they were read ahead.
    std::unique_ptr<CSportReads> activeReads;
    long beganSportID = -1;
    COleDateTime began;

    // The sums of the sport read last, on the connection they were read on.
    struct Sums {
        CDatabase* db = nullptr;
        long sportID = -1;
        CString table;
        std::unique_ptr<CSportStatisticsSums> sums;
    } sums;
    // The names of the players and teams, on the connection they were read on.
    struct Names {
        CDatabase* db = nullptr;
        std::unique_ptr<CWebNameLookups> names;
    } names;

    // The formulas of the statistics pages built on the run's thread.
    CStatisticFormulasCache formulas;

    // The standings columns of the sport being written.
    CStringArray standingsLabels;
    CStringArray standingsAlignments;

    // Where the run's pages go: written at once, or behind while a
    // CRunPagesBehind lives.
    CHtmlWriteAtOnce writeAtOnce;
    CHtmlPageSink* pageSink = &writeAtOnce;

    // The workers of the run (null: none): the sports of a full run read
    // ahead of their pages (made with the sports to read, in the order
    // their pages are written); the roster pages of the sport being written
    // built behind (BeginRosterPagesBehind).
    std::unique_ptr<CSportReadsAhead> readsAhead;
    std::unique_ptr<CRosterPagesBehind> rosterPagesBehind;
    // The full run's reads ahead (one at a time), and their end: what the
    // reading threads threw and no sport's pages took is noted as the reads
    // end.
    void BeginReadsAhead(std::vector<CQBSport> sports);
    void EndReadsAhead();
    // The roster pages of the sport (read ahead of its pages, their files
    // written behind) are built on a thread of their own until
    // EndRosterPagesBehind, which waits for them (one at a time; without
    // such reads, or a write-behind, the pages are built where they are
    // asked for).
    void BeginRosterPagesBehind(long lQBSportID);
    void EndRosterPagesBehind();
    // What a worker of the run threw (a reading thread, the roster page
    // builder) is a failure of the run, noted as every other one is, each
    // after strWhat (empty: the failure's own text).
    void NoteWorkerFailures(const std::vector<CString>& thrown, const CString& strWhat = CString());

    // ---- the run's database connection

    // Opens the run's one connection (the colour settings table object opens
    // it; every other table object of the run borrows it). False, with the
    // reason in *pstrError, when the database cannot be opened. Opening
    // again first closes the previous connection.
    bool OpenWebDatabase(CString* pstrError = nullptr);
    // Releases the settings table objects and closes the connection; the
    // statistic sums and names read on it go with it.
    void CloseWebDatabase();
    // The run's connection, which every table object of the run borrows; null
    // before OpenWebDatabase.
    CDatabase* WebDatabase() const;
    // The database kind of the connection (for name markers).
    int WebDatabaseType() const;

    // ---- settings

    // Prints "Configuring web settings...", loads the master colours, the main
    // settings and the transfer settings (each the lowest-id row). False when a
    // query failed; a missing row leaves its settings as they were.
    bool LoadWebSettings();
    // The sport's colours (its own row, or the master row) and its seven
    // page-link flags. False when a query failed.
    bool LoadSportWebSettings(long lQBSportID);
    // The names of a sport and of its term; empty when either row is missing.
    // False (the failure noted) when a query failed.
    bool ReadSportAndTermNames(long lQBSportID, CString& strSportName, CString& strTermName);
    // Marks the sport as changed, so that the next full run rewrites its pages
    // (its menu among them). False (the failure noted) when it could not.
    bool MarkSportPagesDue(long lQBSportID);
    // Puts the colours of the master row back (after a sport's pages).
    void RestoreMasterColours();

    // ---- rankings

    // Ranks the teams of a league (CQBTeams::RankQBTeamsOfQBLeague) the first
    // time a sport's pages ask for it; the first top league asked of a sport
    // has every top league of the sport ranked with it
    // (CQBTeams::RankQBTeamsOfQBSportTopLeagues). Later calls for the same
    // league, until ForgetRankedLeagues, find it ranked already. False (the failure noted)
    // when the ranking could not be written.
    bool RankLeagueOnce(const CQBLeague& league);
    // The teams RankLeagueOnce ranked (ranking above 0), by ranking, as
    // CQBTeams::GetRankedQBTeamsByQBLeagueID reads them back; null when the
    // league was not ranked since ForgetRankedLeagues.
    const std::vector<CQBTeam>* RankedTeamsOfLeague(long lQBLeagueID) const;
    // The next request for each league ranks it again (a sport's pages begin).
    void ForgetRankedLeagues();

    // ---- failures of the run

    // Every failure of the run (a query, a page, a start) is counted here as
    // well as returned: the exit code is non-zero when any was counted. Pages
    // call it through the helpers below or directly with a reason, which goes
    // to standard error.
    void NoteWebFailure(const CString& strReason);
    int WebFailureCount() const { return failures; }
    void ResetWebFailures() { failures = 0; }

    // ---- page files

    // The sports of the site: every term by name with its linked sports by
    // name (the order of the contents frame). False (the failure noted) when a
    // query failed; what could be read is there.
    bool ReadSiteSports(std::vector<CSiteTerm>& site);
    // The names given to the run's pages (a CWebPageNames) start afresh when
    // the run's connection opens. NameSiteSports gives every sport of the site
    // the start of its page names ("T_S", or "T_S-2", ... where two sports
    // would share pages: CWebPageNames::AssignSports) and reserves the names of
    // their fixed pages, so that no page of a row takes one of them; a run
    // does it before it names any page, whichever sports it writes.
    void NameSiteSports(const std::vector<CSiteTerm>& site);
    // The same for a mode that writes pages of one sport: the site's sports,
    // then that sport when it is not on the site. False (noted) when a query
    // failed.
    bool NameSitePagesFor(long lQBSportID, const CString& strTermName, const CString& strSportName);
    // The start of every page name of the sport ("T_S" when the sports of the
    // site were not named).
    CString SportPagePrefix(long lQBSportID, const CString& strTermName, const CString& strSportName);
    // The page file name (no folder) of a fixed page of a sport, e.g.
    // SportPageName(term, sport, "Leagues.html"); "T_S.html" for the menu page.
    CString SportPageName(long lQBSportID, const CString& strTermName, const CString& strSportName,
                          const CString& strSuffix);
    CString SportPageName(const CTerm& term, const CQBSport& sport, const CString& strSuffix);
    // Reserves the names of the fixed pages of a sport (already reserved when
    // the site's sports were named).
    void ReserveSportPageNames(long lQBSportID, const CString& strTermName, const CString& strSportName);
    // The page file name of a row of a sport (a team's roster, a bracket, a
    // division page): the sport's start, the file-name form of strName and
    // strEnding, or, when another page has that name, one of its own
    // (CWebPageNames::Claim). strKey names the page by its rows' kinds and ids
    // ("team 12", "day 3 league 5"): the same key gets the same name
    // throughout the run.
    CString RowPageName(const CString& strKey, long lQBSportID, const CString& strTermName, const CString& strSportName,
                        const CString& strName, const CString& strEnding = ".html");
    // The full path of a page file in the page folder.
    CString PagePath(const CString& strFileName) const;
    // Whether a page file of the page folder is there.
    bool PageExists(const CString& strFileName) const;
    // The page folder, created when missing and, within a PageFolderHold,
    // locked; false (and a failure noted) when it cannot be created or
    // another run holds it (PageFolderBusy).
    bool EnsurePageFolder();

    // A run keeps its page folder to itself while it writes and publishes:
    // within a hold (the program's whole run, each full run) the first
    // EnsurePageFolder takes an exclusive lock on the hidden file
    // kPageFolderLockName of the folder (flock: the system releases it when
    // the run dies), released when the last hold ends. A run that finds the
    // folder locked does not wait: it notes kPageFolderBusyText and writes
    // nothing there. (A folder shared over the network may not honour the
    // lock: runs of one machine are kept apart.)
    static constexpr const char* kPageFolderLockName = ".vkqbweb-lock";
    static constexpr const char* kPageFolderBusyText = kGeneratorFolderBusyText;
    class PageFolderHold {
    public:
        explicit PageFolderHold(CWebRun& run) : m_run(run) { ++m_run.folderHolds; }
        ~PageFolderHold() {
            if (--m_run.folderHolds == 0) m_run.UnlockPageFolder();
        }
        PageFolderHold(const PageFolderHold&) = delete;
        PageFolderHold& operator=(const PageFolderHold&) = delete;

    private:
        CWebRun& m_run;
    };
    // Another run held the page folder when this one tried to take it.
    bool PageFolderBusy() const { return folderBusy; }
    // Copies a written page into the folder "previews" of the program folder,
    // where the desktop program shows it; a failure is noted and gives false.
    bool CopyPageToPreviews(const CString& strPagePath, const CString& strFileName);

    // Where the run's pages go (every page of the run is made with it).
    CHtmlPageSink& Sink() const { return *pageSink; }
    // For tests: the step hook (CHtmlPageStepHook) of the run's pages made
    // from now on, those written behind among them; an empty hook for none.
    void SetPageStepHookForTesting(CHtmlPageStepHook hook) { Sink().SetStepHookForTesting(std::move(hook)); }
    // For tests: called on the run's thread after each due sport of a full
    // run (its pages written and it stamped, or not), before the next
    // sport's pages; false stops the run there, as if it were killed:
    // nothing more is written, listed or stamped. Empty: none.
    std::function<bool(long lQBSportID)> sportDoneHook;
    void SetSportDoneHookForTesting(std::function<bool(long lQBSportID)> hook) { sportDoneHook = std::move(hook); }
    // Closes a page and says whether it is complete; an incomplete page is
    // counted as a failure of the run, with its reason.
    bool FinishPage(CHtmlFile& page);
    // Waits until every page closed so far is in its file, when the pages are
    // written behind (CHtmlWriteBehind): false when one was not written, each
    // such page noted as a failure of the run with its reason.
    bool WaitForPageFiles();
    // The page files of the page folder (their names) that FinishPage closed
    // complete since the last call, those written behind that
    // WaitForPageFiles found not written left out; the full run keeps them
    // per sport (SitePageFiles.h). Safe on any thread.
    std::set<std::string> TakeWrittenPages();

    // The title of a page: the site's title (company_name), or, on a site
    // without one, the page's own heading (plain text), or without that the
    // site's generic title. Never empty.
    CString PageTitle(const CString& strHeading = CString()) const;
    // Writes the page head every page of a sport uses: PageTitle of the
    // heading, background standings_background, the three link colours, the
    // body tag, the sortable table id (empty for none), no base target.
    void WriteStandardHeader(CHtmlFile& page, const CString& strHeading,
                             const CString& strSortTableID = CString()) const;

    // The moment the pages show as "now": the generator's clock, or the one
    // a test fixed with SetWebClockForTesting (an invalid date gives the
    // generator's clock back). The generator's clock is the machine's, or
    // ahead of it by the span a test gave.
    COleDateTime WebNow() const;
    void SetWebClockForTesting(const COleDateTime& when, const COleDateTimeSpan& ahead = COleDateTimeSpan()) {
        fixedNow = when;
        clockAhead = ahead;
    }
    // Now by the clock that stamps the sports' changes (last_accessed): the
    // database server's on MySQL, the generator's on the other kinds; invalid,
    // and noted as a failure of the run, when it cannot be read.
    COleDateTime ChangeClockNow();
    // Today's date in the form the pages show ("%m/%d/%Y").
    CString WebToday() const;

    // ---- the sport's reads (SportReads.h)

    // The reads of the open scope (CSportReadScope) when it is that sport's;
    // null otherwise.
    const CSportReads* ActiveSportReads(long lQBSportID) const;
    // A ranking of teams was written: the open scope's ranking read is no
    // longer what the database holds.
    void ForgetActiveRankingRead();
    // When the reads made ahead of the pages of the sport began, for the
    // pages being written or last written: an invalid date when they were
    // read on the run's connection as the pages began. (A sport's stamp is
    // the second before the run's first read, which is earlier.)
    COleDateTime SportReadsBegan(long lQBSportID) const;

    // ---- statistic sums and names (StatisticSums.h)

    // The sums of the sport the run reads now: loaded at the first request for
    // that sport on that connection, kept in the run until another sport is
    // asked for. Null after a database error (reported as a notice).
    const CSportStatisticsSums* GetStatisticsSums(CDatabase& db, int nDatabaseType, const CQBSport& sport);
    // Holds sums read elsewhere (ahead of the sport's pages) as those of the
    // sport on the connection, as if GetStatisticsSums had read them there.
    void AdoptStatisticsSums(CDatabase& db, const CQBSport& sport, std::unique_ptr<CSportStatisticsSums> sums);
    // The run's names (loaded at the first call on that connection and kept
    // for the run). Null after a database error (then noted as a failure of
    // the run).
    const CWebNameLookups* GetWebNameLookups(CDatabase& db);

    // The key under which the run's statistic rows stand in the calculations
    // work table (made at the first request, one for the run; asked on the
    // run's thread).
    const CString& StatisticsRunKey(CDatabase& db);

    // ---- standings columns (Standings.h)

    // Fills the standings column list from the sport's column-header rows
    // (by index). False when the query failed (the list is then empty).
    bool LoadStandingsColumnHeaders(const CQBSport& sport);
    // The same for a sport id; a sport that is not found leaves the list as it
    // was. False when a query failed.
    bool LoadStandingsColumnHeadersBySportID(long lQBSportID);

private:
    CString m_strStatisticsRunKey;
    std::mutex m_writtenMutex;
    std::set<std::string> m_writtenPages;  // under m_writtenMutex
    // The name in the page folder of a page path; empty for a path
    // elsewhere.
    std::string PageFolderName(const CString& strPath) const;
    // The master or a sport's colours into the page settings.
    void CopyColours(const CQBWebSettingColor& row);
    // Reserves the names of the pages of the site itself.
    void ReserveSitePageNames();
    void NotePageNotWritten(const CString& strPath, const CString& strReason);
};

// While it lives, the pages of the run are written behind (CHtmlWriteBehind);
// it waits for them as it goes.
class CRunPagesBehind {
public:
    explicit CRunPagesBehind(CWebRun& run) : m_run(run), m_pBefore(run.pageSink) {
        if (const auto& hook = m_pBefore->StepHookForTesting()) m_files.SetStepHookForTesting(*hook);
        run.pageSink = &m_files;
    }
    ~CRunPagesBehind() { m_run.pageSink = m_pBefore; }
    CRunPagesBehind(const CRunPagesBehind&) = delete;
    CRunPagesBehind& operator=(const CRunPagesBehind&) = delete;

private:
    CWebRun& m_run;
    CHtmlPageSink* m_pBefore;
    CHtmlWriteBehind m_files;
};
