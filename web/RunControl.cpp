#include "web/RunControl.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "data/QBSports.h"
#include "data/SampleCampusMarker.h"
#include "util/DailySection.h"
#include "platform/FileReplacement.h"
#include "platform/Notice.h"
#include "web/SitePageFiles.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

// Notices of the layers below (a query that could not be opened, a page
// file that could not be created) go to standard error, and each counts as
// a failure of the run.
class CWebNoticeSink : public CConsoleNoticeSink {
public:
    explicit CWebNoticeSink(CWebRun& run) : m_run(run) {}
    int MessageBox(const CString& text, const CString& caption, UINT type) override {
        m_run.NoteWebFailure(CString());
        return CConsoleNoticeSink::MessageBox(text, caption, type);
    }

private:
    CWebRun& m_run;
};

void PrintUsage() {
    std::fprintf(stderr,
                 "Usage: VkQbWeb Quorbell [Daily | Default | GOD [\"term name\" sport-id] | other upload mode]\n");
}

// A test's stand-in for a run that is killed: with VK_WEB_TEST_KILL_AFTER
// naming a page file, the run is killed (SIGKILL) the moment that page is in
// place.
void KillAfterPageForTesting(CWebRun& run) {
    const char* name = std::getenv("VK_WEB_TEST_KILL_AFTER");
    if (!name || !*name) return;
    const std::string ending = std::string("/") + name;
    run.SetPageStepHookForTesting([ending](CHtmlFile::Step step, const CString& path) {
        const std::string& p = path.str();
        if (step == CHtmlFile::Step::Written && p.size() >= ending.size() &&
            p.compare(p.size() - ending.size(), ending.size(), ending) == 0)
            ::raise(SIGKILL);
        return 0;
    });
}

// Temporary page files left by a run that was stopped while it wrote them
// are never published.
void RemoveLeftoverPageFiles(const CWebPageSettings& settings) {
    if (!settings.page_directory.IsEmpty()) RemoveLeftoverReplacements(settings.page_directory.str());
    RemoveLeftoverReplacements((WebProgramFolder() + "/previews").str());
}

// A mode that writes pages of one sport (Daily, Default, GOD of a sport)
// writes none for a sport that is off the site: the full run never lists
// such a sport's pages, and nothing would remove them. False (noted) when
// the sport is off the site or could not be read; a sport that is not
// there is left to the mode, which says so.
bool SportOnTheSite(CWebRun& run, long lQBSportID) {
    if (lQBSportID <= 0) return true;
    CQBSports sports(run.WebDatabase());
    const int n = sports.GetQBSportByID(lQBSportID, "id, sport_name, sport_link", "");
    if (n < 0) {
        run.NoteWebFailure("Could not read the sport: " + sports.GetLastError());
        return false;
    }
    if (n == 0 || sports.GetAt(0)->GetSportLink()) return true;
    run.NoteWebFailure(CString::Sprintf("%s is not on the site (its site link is off): no page of it was written.",
                                        sports.GetAt(0)->GetSportName()));
    return false;
}

// The pages a mode wrote for its sport are listed with the sport, so that
// a later full run can remove them. False (noted) when the list could not
// be read or written.
bool ListModePages(CWebRun& run, long lQBSportID) {
    const std::set<std::string> written = run.TakeWrittenPages();
    if (lQBSportID <= 0 || written.empty()) return true;
    CSitePageFiles files;
    return files.Load(run) && files.ModePagesWritten(run, lQBSportID, written);
}

// The daily mode's handshake ends with "Finished" = "Yes", whatever happened.
void FinishDailyHandshake(CWebRun& run) {
    const CDailySection daily;
    if (!daily.WriteFinished()) run.NoteWebFailure("Could not write \"Finished\" to " + daily.GetPath() + ".");
}

}  // namespace

int RunWebGenerator(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        PrintUsage();
        return kWebExitNoArguments;
    }
    // Everything the run keeps goes with it; the page folder is its own
    // until it ends.
    CWebRun run;
    const CWebRun::PageFolderHold hold(run);
    CWebNoticeSink sink(run);
    CScopedNoticeSink scoped(sink);
    SetNoticeAppTitle("VkQbWeb");
    KillAfterPageForTesting(run);

    const CString product = args[1];
    if (product != kWebProductWord) {
        std::fprintf(stderr, "Unknown product \"%s\": the first argument must be \"%s\".\n", product.GetString(),
                     kWebProductWord);
        PrintUsage();
        std::printf("Finished...Closing\n");
        return kWebExitWrongProduct;
    }

    CString mode = "All";
    if (args.size() > 2) mode = args[2];

    CString error;
    if (!run.OpenWebDatabase(&error)) {
        run.NoteWebFailure("Could not open the database: " + error);
        if (mode == "Daily") FinishDailyHandshake(run);
        // Without the transfer settings it is not known whether or how to
        // publish: nothing is started.
        std::fprintf(stderr, "Nothing was published: the transfer settings could not be read.\n");
        std::printf("Finished...Closing\n");
        return kWebExitModeFailed;
    }
    // A half-built sample campus gets no pages.
    const CString refusal = VkUnfinishedSampleCampusRefusal(*run.WebDatabase());
    if (!refusal.IsEmpty()) {
        std::fprintf(stderr, "%s\nNothing was published.\n", refusal.GetString());
        if (mode == "Daily") FinishDailyHandshake(run);
        run.CloseWebDatabase();
        std::printf("Finished...Closing\n");
        return kWebExitModeFailed;
    }

    bool ok = true;
    if (args.size() <= 2) {
        ok = CreateAllPages(run);
    } else if (mode == "Daily" || mode == "Default") {
        const CString sportID = CDailySection().GetSportID();
        const long lQBSportID = sportID == CDailySection::kDefault ? -1 : std::atol(sportID);
        if (!SportOnTheSite(run, lQBSportID)) {
            ok = false;
            if (mode == "Daily") FinishDailyHandshake(run);
        } else {
            // The daily page writes "Finished" itself, last, whatever happened.
            ok = mode == "Daily" ? CreateDailySchedulePage(run) : CreateDefaultPages(run);
            ok = ListModePages(run, lQBSportID) && ok;
        }
    } else if (mode == "GOD") {
        const bool bGlobal = args.size() < 5;
        const long lQBSportID = bGlobal ? -1 : std::atol(args[4].c_str());
        if (!SportOnTheSite(run, lQBSportID)) {
            ok = false;
        } else {
            ok = bGlobal ? CreateGameOfTheDayPage(run, "", -1, true)
                         : CreateGameOfTheDayPage(run, args[3], lQBSportID, false);
            ok = ListModePages(run, lQBSportID) && ok;
        }
    }
    // Any other mode writes no page; it is handed to publishing as it is.
    std::fflush(stdout);
    ok = ok && run.WebFailureCount() == 0;

    // A mode that wrote nothing may have read no settings: publishing needs
    // the transfer settings all the same.
    if (!run.settingsLoaded && !run.LoadWebSettings()) ok = false;
    // The leftovers and the publishing are this run's only while it holds
    // the folder: another run's files being written are no leftovers.
    if (!run.PageFolderBusy() && !run.settings.page_directory.IsEmpty() && !run.EnsurePageFolder()) ok = false;
    if (run.PageFolderBusy()) {
        run.CloseWebDatabase();
        std::printf("Finished...Closing\n");
        std::fflush(stdout);
        return kWebExitFolderBusy;
    }
    RemoveLeftoverPageFiles(run.settings);
    // A failed run publishes nothing: the folder may lack pages that its
    // other pages link (a full disk, a page not written), and the next run
    // that succeeds publishes the whole site.
    bool published = false;
    if (ok)
        published = PublishWebPages(run, mode);
    else
        std::fprintf(stderr, "Nothing was published: the run failed.\n");
    run.CloseWebDatabase();
    std::printf("Finished...Closing\n");
    std::fflush(stdout);
    if (!ok) return kWebExitModeFailed;
    return published ? kWebExitOk : kWebExitPublishFailed;
}
