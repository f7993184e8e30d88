// Default mode: placeholder pages of a new sport, so that the links of its
// menu page lead to pages before any schedule or standings exist. A page
// the sport has already (the mode run again, or on a sport that is
// published) is left as it is: the full run does not rewrite an unchanged
// sport, so a placeholder would stay in its place. (A page of another sport
// under its names is not its page.)
#include <cstdlib>
#include <string>
#include <vector>

#include "util/DailySection.h"
#include "web/SitePageFiles.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

// The heading of the placeholder of each fixed page, in the order the
// default mode writes them: ending, heading format (sport name, today).
struct Placeholder {
    const char* ending;
    const char* heading;
};
constexpr Placeholder kPlaceholders[] = {
    {"Leagues.html", "%s Leagues"},
    {"Daily.html", "%s Daily Schedule as of %s"},
    {"TopTen.html", "%s Top 10 as of %s"},
    {"GameOfDay.html", "%s Game of Day for %s"},
    {"Stats.html", "%s Statistics Top 10 as of %s"},
    {"ParticipantStatA.html", "All %s Statistics as of %s"},
};

}  // namespace

bool WritePlaceholderPage(CWebRun& run, long lQBSportID, const CString& strTermName, const CString& strSportName,
                          const CString& strEnding) {
    const CWebPageSettings& s = run.settings;
    for (const Placeholder& p : kPlaceholders) {
        if (strEnding != p.ending) continue;
        const CString heading = CString::Sprintf(p.heading, IsolatedName(strSportName), run.WebToday());
        CHtmlFile page(run.PagePath(run.SportPageName(lQBSportID, strTermName, strSportName, p.ending)), run.Sink());
        run.WriteStandardHeader(page, heading);
        page.BeginCenter();
        page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s</font></h1>", s.standings_font, HtmlEscape(heading)));
        page.WriteHorizontalRule(s.standings_font);
        page.EndCenter();
        WritePageFooter(run, page);
        page.WriteEnd(false);
        return run.FinishPage(page);
    }
    run.NoteWebFailure("No placeholder page ends in " + strEnding + ".");
    return false;
}

bool CreateDefaultPages(CWebRun& run) {
    const CString sportID = CDailySection().GetSportID();
    if (sportID == CDailySection::kDefault) return true;  // no sport named: nothing to do
    const long lQBSportID = std::atol(sportID);

    bool ok = run.LoadWebSettings();
    ok = run.LoadSportWebSettings(lQBSportID) && ok;

    CString sportName, termName;
    if (!run.ReadSportAndTermNames(lQBSportID, sportName, termName)) return false;
    if (sportName.IsEmpty() || termName.IsEmpty()) {
        run.NoteWebFailure(CString::Sprintf("Sport %s (or its term) not found: no default pages written.", sportID));
        return false;
    }
    if (!run.EnsurePageFolder()) return false;
    ok = run.NameSitePagesFor(lQBSportID, termName, sportName) && ok;
    // A page under the sport's names that another sport's list holds is
    // that sport's: the placeholder takes its place.
    std::vector<std::string> names;
    for (const Placeholder& p : kPlaceholders)
        names.push_back(run.SportPageName(lQBSportID, termName, sportName, p.ending).str());
    CSitePageFiles files;
    ok = files.Load(run) && files.RemoveOtherSportsPages(run, lQBSportID, names) && ok;
    for (const Placeholder& p : kPlaceholders)
        if (!run.PageExists(run.SportPageName(lQBSportID, termName, sportName, p.ending)))
            ok = WritePlaceholderPage(run, lQBSportID, termName, sportName, p.ending) && ok;
    return ok;
}
