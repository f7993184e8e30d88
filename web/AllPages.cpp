// The full run: the frame set of the site (frame page, banner, contents
// frame, home page and the frameless index) and the pages of every sport
// that has changed since its pages were last written.
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/OleDateTime.h"
#include "web/SitePageFiles.h"
#include "web/SportReads.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

bool Before2000(const COleDateTime& when) {
    return when.GetStatus() != COleDateTime::valid || when < COleDateTime(2000, 1, 1, 0, 0, 0);
}

bool WriteBanner(CWebRun& run) {
    const CWebPageSettings& s = run.settings;
    CHtmlFile banner(run.PagePath("banner.html"), run.Sink());
    banner.WriteHeader(run.PageTitle(), s.banner_background, s.hyperlink, s.visited_link, s.active_link, false, "",
                       "main");
    banner.BeginCenter();
    banner.BeginTable(0, -1, -1, 100, -1, true, "");
    banner.BeginRow("");
    banner.WriteCell(HtmlLogoCell(s.first_logo, s.hyperlink_one, 75, 60), "", 20, "center", -1, -1, true);
    banner.WriteCell(CString::Sprintf("<h1><a href=\"qbhome.html\"><font color=\"%s\">%s</font></a></h1>",
                                      s.banner_font, HtmlEscape(s.company_name)),
                     "", 60, "center", -1, -1, true);
    banner.WriteCell(HtmlLogoCell(s.second_logo, s.hyperlink_two, 60, 60), "", 20, "center", -1, -1, true);
    banner.EndRow();
    banner.EndTable();
    banner.EndCenter();
    banner.WriteEnd(false);
    return run.FinishPage(banner);
}

bool WriteHomePage(CWebRun& run) {
    const CWebPageSettings& s = run.settings;
    CHtmlFile home(run.PagePath("qbhome.html"), run.Sink());
    run.WriteStandardHeader(home, CString());
    home.WriteLine(CString::Sprintf("<font color=\"%s\">%s</font>", s.standings_font, HtmlEscapeLines(s.message)));
    home.WriteLineBreak();
    WritePageFooter(run, home);
    home.WriteEnd(false);
    return run.FinishPage(home);
}

bool WriteFramePage(CWebRun& run) {
    const CWebPageSettings& s = run.settings;
    CHtmlFile frames(run.PagePath("leagues.html"), run.Sink());
    frames.WriteHeader(run.PageTitle(), s.standings_background, "", "", "", true, "", "");
    frames.WriteLine(kHtmlFrameSet);
    frames.WriteEnd(true);
    return run.FinishPage(frames);
}

// Marks the due sports as being written, before any of their pages is:
// their web-creation stamp becomes a date before 2000, which keeps each due
// until its pages are all written and it is stamped, so that a run stopped
// on the way leaves it due. One transaction. False (noted) when it failed.
bool MarkSportsBeingWritten(CWebRun& run, CQBSports& sports, const std::vector<CQBSport>& due) {
    if (due.empty()) return true;
    CDBTransaction transaction(*run.WebDatabase());
    bool ok = true;
    for (const CQBSport& sport : due) ok = ok && sports.UpdateLastWebCreation(sport.GetID(), COleDateTime());
    if (ok && transaction.Commit()) return true;
    run.NoteWebFailure("Could not mark the sports whose pages are written now: " + sports.GetLastError());
    return false;
}

// Rewrites one due sport's pages and stamps it when they were all written
// (the page files among them, written behind the pages) and listed as its
// own, with its daily schedule and game of the day pages. Until then the
// sport is due (bMarked: MarkSportsBeingWritten marked it). readsBegan is
// when the run's first read began: the stamp is the second before it, so
// that a change made meanwhile, in the same second or later, makes the
// sport due again, whichever of the run's reads its pages show (the site's
// sports, the settings, the names of the players and teams read once for
// the run, or the sport's own).
bool WriteSportPages(CWebRun& run, CQBSports& sports, CSitePageFiles& files, const CTerm& term,
                     const CQBSport& sport, bool bMarked, const COleDateTime& readsBegan) {
    const int failuresBefore = run.WebFailureCount();
    run.TakeWrittenPages();  // the site's, written before
    bool ok = run.LoadSportWebSettings(sport.GetID());
    ok = CreateSportPages(run, term, sport) && ok;
    ok = run.WaitForPageFiles() && ok;
    std::set<std::string> written = run.TakeWrittenPages();
    // Written by their own modes under these names: the sport's as long as
    // it is on the site.
    for (const char* ending : {"Daily.html", "GameOfDay.html"})
        written.insert(run.SportPageName(term, sport, ending).str());
    ok = ok && run.WebFailureCount() == failuresBefore;
    run.RestoreMasterColours();
    // Its files of the earlier run go once it is all written; until then
    // they stay listed with the new ones.
    if (ok)
        ok = files.SportWritten(run, sport.GetID(), written, run.pageNames.NamingOf(sport.GetID()));
    else
        files.SportNotWritten(run, sport.GetID(), written);
    if (!ok) {
        if (!bMarked) run.MarkSportPagesDue(sport.GetID());
        run.NoteWebFailure(
            CString::Sprintf("The pages of %s %s were not all written; they are written again next time.",
                             term.GetTermName(), sport.GetSportName()));
        return false;
    }
    if (!sports.UpdateLastWebCreation(sport.GetID(), readsBegan - COleDateTimeSpan(0, 0, 0, 1))) {
        run.NoteWebFailure(CString::Sprintf("Could not stamp %s %s: %s", term.GetTermName(), sport.GetSportName(),
                                            sports.GetLastError()));
        return false;
    }
    return true;
}

// The sports of the site, read first of all the run reads: when it began,
// by the clock of the changes' stamps (the database server's on MySQL).
// Stamps are whole seconds, and a sport's stamp is the second before the
// run's first read began: when a sport of the site was changed in that very
// second, the site is read again in the next one, so that a change the
// reads include never makes its sport due again.
COleDateTime ReadTheSite(CWebRun& run, std::vector<CSiteTerm>& site, bool& bRead) {
    const auto sameSecond = [](const COleDateTime& a, const COleDateTime& b) {
        const double seconds = (a - b).GetTotalSeconds();
        return seconds > -0.5 && seconds < 0.5;
    };
    COleDateTime began = run.ChangeClockNow();
    bRead = began.GetStatus() == COleDateTime::valid && run.ReadSiteSports(site);
    if (!bRead) return began;
    for (const CSiteTerm& entry : site)
        for (const CQBSport& sport : entry.sports) {
            const COleDateTime changed = sport.GetLastAccessed();
            if (changed.GetStatus() != COleDateTime::valid || !sameSecond(began, changed)) continue;
            std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now()));
            // The clock of the stamps may tick a little after the system's
            // (a server's clock at any point of the second).
            for (int i = 0; i < 120 && sameSecond(began, changed); ++i) {
                began = run.ChangeClockNow();
                if (began.GetStatus() != COleDateTime::valid) {
                    bRead = false;
                    return began;
                }
                if (sameSecond(began, changed)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            bRead = run.ReadSiteSports(site);
            return began;
        }
    return began;
}

// The names no sport's old files may take: the pages of the site itself,
// the daily schedule and game of the day pages of every sport of the site
// (written by their own modes, they stay while the sport is on the site),
// and each sport's other fixed pages, which only its own list removes.
void KeepSiteAndFixedPages(CWebRun& run, const std::vector<CSiteTerm>& site, CSitePageFiles& files) {
    for (const char* name : {"leagues.html", "banner.html", "content.html", "qbhome.html", "LeaguesNF.html",
                             "GameOfDay.html"})
        files.Keep(name);
    for (const CSiteTerm& entry : site)
        for (const CQBSport& sport : entry.sports)
            for (const CString& ending : CWebPageNames::SportPageEndings())
                files.KeepFixedPage(run.SportPageName(entry.term, sport, ending).str(), sport.GetID(),
                                    ending != "Daily.html" && ending != "GameOfDay.html");
}

}  // namespace

// A sport saved since the last run has equal stamps; its missing menu page
// makes it due all the same, so that the contents frame can link it.
bool SportPagesDue(const CQBSport& sport, const CString& strMenuPagePath) {
    if (!sport.GetCreateSportPages()) return false;
    return Before2000(sport.GetLastAccessed()) || Before2000(sport.GetLastWebCreation()) ||
           sport.GetLastAccessed() > sport.GetLastWebCreation() || !IsRegularFile(strMenuPagePath);
}

bool CreateAllPages(CWebRun& run) {
    const CWebRun::PageFolderHold hold(run);
    std::printf("Starting web page creation for Quorbell...\n");
    // Every term's linked sports first, before the settings: every sport of
    // the site is named and its fixed pages reserved before any page of a
    // row is named, whether its sport is rewritten now or keeps the pages of
    // an earlier run.
    std::vector<CSiteTerm> site;
    bool siteRead = false;
    const COleDateTime readsBegan = run.WebDatabase() ? ReadTheSite(run, site, siteRead) : COleDateTime();
    bool ok = run.LoadWebSettings();
    if (!run.EnsurePageFolder()) return false;
    ok = WriteSortTableScript(run) && ok;
    const CWebPageSettings& s = run.settings;

    CQBSports sports(run.WebDatabase());

    std::printf("Creating home pages for Quorbell...\n");
    std::fflush(stdout);
    CHtmlFile index(run.PagePath("LeaguesNF.html"), run.Sink());
    run.WriteStandardHeader(index, CString());
    index.BeginCenter();

    ok = WriteBanner(run) && ok;
    index.WriteLine(CString::Sprintf("<h1><a href=\"qbhome.html\"><font color=\"%s\">%s</font></a></h1>",
                                     s.banner_font, HtmlEscape(s.company_name)));
    index.WriteHorizontalRule("");
    index.EndCenter();

    CHtmlFile content(run.PagePath("content.html"), run.Sink());
    content.WriteHeader(run.PageTitle(), s.content_background, s.content_hyperlink, s.content_hyperlink,
                        s.content_hyperlink, false, "", "main");

    ok = siteRead && ok;
    run.NameSiteSports(site);
    // The files of the sports' earlier runs; the pages of the site itself
    // and every fixed page of a sport of the site are never removed.
    CSitePageFiles earlierFiles;
    ok = earlierFiles.Load(run) && ok;
    KeepSiteAndFixedPages(run, site, earlierFiles);
    // A daily schedule or game of the day page under a sport's names that
    // another sport's list holds is that sport's: it goes, and the menu
    // that would link it is written again (only when every sport of the
    // site was read: the names of those read depend on the others).
    std::set<long> tookOthersNames;
    for (const CSiteTerm& entry : site)
        for (const CQBSport& sport : entry.sports) {
            if (!siteRead) break;
            bool removed = false;
            ok = earlierFiles.RemoveOtherSportsPages(run, sport.GetID(),
                                                     {run.SportPageName(entry.term, sport, "Daily.html").str(),
                                                      run.SportPageName(entry.term, sport, "GameOfDay.html").str()},
                                                     &removed) &&
                 ok;
            if (removed) tookOthersNames.insert(sport.GetID());
        }

    // The sports whose pages are due, read ahead of their pages in the
    // order they are written: those changed, and those whose page names
    // are no longer those of their earlier run (a sport renamed, or named
    // anew beside another's new name; one back on the site; one whose
    // menu linked another's page), which the list tells without a read.
    std::vector<CQBSport> due;
    std::set<long> dueIDs;
    for (const CSiteTerm& entry : site)
        for (const CQBSport& sport : entry.sports)
            if (sport.GetSportLink() &&
                (SportPagesDue(sport, run.PagePath(run.SportPageName(entry.term, sport, ".html"))) ||
                 (sport.GetCreateSportPages() &&
                  (tookOthersNames.count(sport.GetID()) ||
                   earlierFiles.NamesChanged(sport.GetID(), run.pageNames.NamingOf(sport.GetID())))))) {
                due.push_back(sport);
                dueIDs.insert(sport.GetID());
            }
    const bool marked = MarkSportsBeingWritten(run, sports, due);
    ok = marked && ok;
    run.BeginReadsAhead(std::move(due));
    // The sports' page files are written while the next page is built.
    const CRunPagesBehind files(run);

    for (const CSiteTerm& entry : site) {
        const CTerm& term = entry.term;
        if (entry.sports.empty()) continue;
        const CString heading =
            CString::Sprintf("<font color=\"%s\"><h2>%s</h2></font>", s.content_font, HtmlEscape(term.GetTermName()));
        for (CHtmlFile* page : {&content, &index}) {
            page->WriteLine(heading);
            page->WriteLineBreak();
        }
        for (const CQBSport& sport : entry.sports) {
            if (!sport.GetSportLink()) continue;
            const CString menuPage = run.SportPageName(term, sport, ".html");
            if (dueIDs.count(sport.GetID())) {
                ok = WriteSportPages(run, sports, earlierFiles, term, sport, marked, readsBegan) && ok;
                if (run.sportDoneHook && !run.sportDoneHook(sport.GetID())) {
                    run.EndReadsAhead();
                    return false;
                }
            }
            // Linked only when its menu page is there (written now or by an
            // earlier run); otherwise the name alone.
            const CString name = HtmlEscape(sport.GetSportName());
            const CString line =
                run.PageExists(menuPage)
                    ? CString::Sprintf("<font color=\"%s\">&nbsp;&nbsp;&nbsp;<a href=\"%s\">%s</a></font>",
                                       s.content_hyperlink, HtmlEscape(menuPage), name)
                    : CString::Sprintf("<font color=\"%s\">&nbsp;&nbsp;&nbsp;%s</font>", s.content_hyperlink, name);
            for (CHtmlFile* page : {&content, &index}) {
                page->WriteLine(line);
                page->WriteLineBreak();
            }
        }
    }

    content.WriteEnd(false);
    ok = run.FinishPage(content) && ok;
    index.WriteEnd(false);
    ok = run.FinishPage(index) && ok;
    ok = WriteHomePage(run) && ok;
    ok = WriteFramePage(run) && ok;
    run.EndReadsAhead();
    // The files the sports written no longer write go, and the sports no
    // longer on the site (deleted, or their link off) lose theirs: the next
    // run that finds one on the site writes it whole.
    std::set<long> siteSports;
    for (const CSiteTerm& entry : site)
        for (const CQBSport& sport : entry.sports) siteSports.insert(sport.GetID());
    ok = earlierFiles.Finish(run, siteSports, siteRead) && ok;
    return ok;
}
