// Default mode: placeholder pages of a new sport, so that the links of its
// menu page lead to pages before any schedule or standings exist. A page
// the sport has already (the mode run again, or on a sport that is
// published) is left as it is: the full run does not rewrite an unchanged
// sport, so a placeholder would stay in its place.
#include <cstdlib>

#include "util/DailySection.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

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

    const CWebPageSettings& s = run.settings;
    const CString name = IsolatedName(sportName);
    const CString today = run.WebToday();
    struct Placeholder {
        const char* suffix;
        CString heading;
    };
    const Placeholder pages[] = {
        {"Leagues.html", CString::Sprintf("%s Leagues", name)},
        {"Daily.html", CString::Sprintf("%s Daily Schedule as of %s", name, today)},
        {"TopTen.html", CString::Sprintf("%s Top 10 as of %s", name, today)},
        {"GameOfDay.html", CString::Sprintf("%s Game of Day for %s", name, today)},
        {"Stats.html", CString::Sprintf("%s Statistics Top 10 as of %s", name, today)},
        {"ParticipantStatA.html", CString::Sprintf("All %s Statistics as of %s", name, today)},
    };
    for (const Placeholder& p : pages) {
        const CString fileName = run.SportPageName(lQBSportID, termName, sportName, p.suffix);
        if (run.PageExists(fileName)) continue;
        CHtmlFile page(run.PagePath(fileName), run.Sink());
        run.WriteStandardHeader(page, p.heading);
        page.BeginCenter();
        page.WriteLine(
            CString::Sprintf("<h1><font color=\"%s\">%s</font></h1>", s.standings_font, HtmlEscape(p.heading)));
        page.WriteHorizontalRule(s.standings_font);
        page.EndCenter();
        WritePageFooter(run, page);
        page.WriteEnd(false);
        ok = run.FinishPage(page) && ok;
    }
    return ok;
}
