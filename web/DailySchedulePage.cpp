// Daily mode: the daily schedule page of one sport. The desktop program
// writes the sport id and a range of days into the section "Daily" of
// vkqbclnt.ini, starts the generator and waits for "Finished" = "Yes",
// which is written last in every case. The page lists the sport's unplayed
// games of those days by day, each with a line of time and place and the
// standings of its two teams, and is copied into the previews folder, where
// the desktop program shows it.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "util/DailySection.h"
#include "data/PlayingAreas.h"
#include "platform/ProgramFolder.h"
#include "web/Standings.h"
#include "dbcore/StringListUtil.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

// The forms the page shows: a day as the desktop program writes it
// ("3/7/26"), its anchor "3726", a time "6:30 PM".
const char* const kDayForm = CDailySection::kDayForm;
const char* const kAnchorForm = "%#m%#d%y";
const char* const kTimeForm = "%#I:%M %p";

// "DEFAULT" is today, in the form the desktop program writes.
CString DayText(CWebRun& run, const CString& strValue) {
    return strValue == CDailySection::kDefault ? run.WebNow().Format(kDayForm) : strValue;
}

// The day of a day text; an invalid date (reported) when it is no date.
COleDateTime ParseDay(CWebRun& run, const CString& strKey, const CString& strText) {
    COleDateTime day;
    if (!day.ParseDateTime(strText, VAR_DATEVALUEONLY))
        run.NoteWebFailure(
            CString::Sprintf("The daily schedule's \"%s\" value \"%s\" is not a date.", strKey, strText));
    return day;
}

// The header row of a game's standings table: "Team #" is "Seed #" in a
// playoff game.
void WriteGameStandingsHeader(CWebRun& run, CHtmlFile& page, bool bPlayoff) {
    const CWebPageSettings& s = run.settings;
    const CStringArray& labels = run.standingsLabels;
    const CStringArray& alignments = run.standingsAlignments;
    page.BeginRow(s.standings_dark);
    for (int i = 0; i < labels.GetSize(); ++i) {
        const CString label = bPlayoff && labels[i] == "Team #" ? CString("Seed #") : labels[i];
        page.WriteCell(FontText(s.standings_dark_font, StandingsHeadingHtml(label)), "", -1, alignments[i], -1, -1,
                       false);
    }
    page.EndRow();
}

// The standings rows of the game's teams that exist, the away team first.
bool WriteGameStandingsRows(CWebRun& run, CHtmlFile& page, const CQBGame& game) {
    CQBTeams teams(run.WebDatabase());
    const long home = game.GetHomeTeamID(), away = game.GetAwayTeamID();
    const int n = teams.GetQBTeamsOfGame(home, away, "id");
    if (n < 0) {
        run.NoteWebFailure("Could not read the teams of a game: " + teams.GetLastError());
        return false;
    }
    bool ok = true;
    for (int k = 0; k < n; ++k) ok = WriteStandingsRow(run, page, game, teams.GetAt(k)->GetID(), k % 2 == 0) && ok;
    return ok;
}

bool WriteDailySchedulePage(CWebRun& run, const CDailySection& daily) {
    const CString sportID = daily.GetSportID();
    if (sportID == CDailySection::kDefault) return true;  // no sport named: nothing to write
    const long lQBSportID = std::atol(sportID);
    if (!run.WebDatabase()) {
        run.NoteWebFailure("No daily schedule page: the database is not open.");
        return false;
    }

    bool ok = run.LoadWebSettings();
    ok = run.LoadSportWebSettings(lQBSportID) && ok;

    CString sportName, termName;
    if (!run.ReadSportAndTermNames(lQBSportID, sportName, termName)) return false;
    if (sportName.IsEmpty() || termName.IsEmpty()) {
        run.NoteWebFailure(
            CString::Sprintf("Sport %s (or its term) not found: no daily schedule page written.", sportID));
        return false;
    }

    const CString startText = DayText(run, daily.GetStart());
    const CString endText = DayText(run, daily.GetEnd());
    const COleDateTime firstDay = ParseDay(run, "Start", startText);
    const COleDateTime lastDay = ParseDay(run, "End", endText);
    const bool datesValid =
        firstDay.GetStatus() == COleDateTime::valid && lastDay.GetStatus() == COleDateTime::valid;
    ok = ok && datesValid;

    if (!run.EnsurePageFolder()) return false;
    const CWebPageSettings& s = run.settings;
    ok = run.NameSitePagesFor(lQBSportID, termName, sportName) && ok;
    const CString fileName = run.SportPageName(lQBSportID, termName, sportName, "Daily.html");
    // The sport's menu links the page once the full run rewrites it.
    if (s.daily_link && !run.PageExists(fileName)) ok = run.MarkSportPagesDue(lQBSportID) && ok;
    CHtmlFile page(run.PagePath(fileName), run.Sink());
    page.WriteHeader(CString::Sprintf("%s - %s Daily Schedule", IsolatedName(termName), IsolatedName(sportName)), s.standings_background,
                     s.hyperlink, s.visited_link, s.active_link, false, "", "");
    page.BeginCenter();

    CQBGames games(run.WebDatabase());
    if (datesValid && games.GetScheduleQBGamesBetweenDates(lQBSportID, firstDay, lastDay, "", true) < 0) {
        run.NoteWebFailure("Could not read the games of the daily schedule: " + games.GetLastError());
        ok = false;
    }
    auto gameDay = [&](int i) { return games.GetAt(i)->GetGameTime().Format(kDayForm); };
    auto gameAnchor = [&](int i) { return games.GetAt(i)->GetGameTime().Format(kAnchorForm); };

    const CString sportHtml = HtmlEscape(sportName);
    if (startText != endText) {
        page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s Schedule for %s - %s</font></h1>", s.standings_font,
                                        sportHtml, HtmlEscape(startText), HtmlEscape(endText)));
        // The day index: a link to each day's heading, four to a row.
        page.BeginTable(1, 0, 10, -1, -1, false, "");
        page.BeginRow(s.standings_background);
        int cells = 0;
        for (int i = 0; i < games.GetSize(); ++i) {
            if (i > 0 && gameDay(i) == gameDay(i - 1)) continue;
            if (cells > 0 && cells % 4 == 0) {
                page.EndRow();
                page.BeginRow(s.standings_background);
            }
            page.WriteCell(CString::Sprintf("<a href=\"#%s\">%s</a>", HtmlEscape(gameAnchor(i)),
                                            FontText(s.standings_font, HtmlEscape(gameDay(i)))),
                           s.standings_background, -1, "center", -1, -1, false);
            ++cells;
        }
        page.EndRow();
        page.EndTable();
    } else {
        page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s Schedule for %s</font></h1>", s.standings_font,
                                        sportHtml, HtmlEscape(startText)));
    }
    page.WriteHorizontalRule(s.standings_font);

    if (!run.LoadStandingsColumnHeadersBySportID(lQBSportID)) ok = false;

    CPlayingAreas areas(run.WebDatabase());
    std::map<long, CString> areaNames;
    for (int i = 0; i < games.GetSize(); ++i) {
        const CQBGame& game = *games.GetAt(i);
        // Field by field: a name holding ", " stays whole.
        const CQBGameDescription described = games.DescribeQBGame(&game);
        auto area = areaNames.find(game.GetPlayingAreaID());
        if (area == areaNames.end())
            area = areaNames
                       .emplace(game.GetPlayingAreaID(), areas.GetPlayingAreaDisplayName(game.GetPlayingAreaID()))
                       .first;
        const CString place = HtmlEscape(area->second);
        const CString start = HtmlEscape(game.GetStartTime().Format(kTimeForm));

        if (i == 0 || gameDay(i) != gameDay(i - 1)) {
            page.WriteLine(CString::Sprintf("<a name=\"%s\"></a>", HtmlEscape(gameAnchor(i))));
            page.WriteLine(
                CString::Sprintf("<h2><font color=\"%s\">%s</font></h2>", s.standings_font, HtmlEscape(gameDay(i))));
        }
        if (game.GetPlayoff()) {
            page.WriteLine(CString::Sprintf("<h3><font color=\"%s\">%s %s</font></h3>", s.standings_font,
                                            HtmlEscape(described.divisionOrBracket),
                                            HtmlEscape(described.leagueOrRound)));
            page.WriteLine(CString::Sprintf("<b><font color=\"%s\">%s: %s - %s</font></b>", s.standings_font,
                                            HtmlEscape(game.GetMatchUp()), start, place));
        } else {
            CString line =
                CString::Sprintf("<b><font color=\"%s\">%s - %s - %s", s.standings_font, start, place,
                                 HtmlEscape(described.leagueOrRound));
            if (!described.subLeague.IsEmpty()) line += " - " + HtmlEscape(described.subLeague);
            page.WriteLine(line + "</font></b>");
        }
        page.BeginTable(1, -1, -1, 100, -1, true, "");
        WriteGameStandingsHeader(run, page, game.GetPlayoff());
        ok = WriteGameStandingsRows(run, page, game) && ok;
        page.EndTable();
        page.WriteLineBreak();
    }

    // The centred block ends before the footer (the page would otherwise
    // leave it open).
    page.EndCenter();
    WritePageFooter(run, page);
    page.WriteEnd(false);
    if (!run.FinishPage(page)) return false;
    // The desktop program finds the preview under the names alone.
    return run.CopyPageToPreviews(run.PagePath(fileName),
                                  CWebPageNames::SportPage(termName, sportName, "Daily.html")) &&
           ok;
}

}  // namespace

bool CreateDailySchedulePage(CWebRun& run) {
    const CDailySection daily;
    bool ok = WriteDailySchedulePage(run, daily);
    // Last, whatever happened: the desktop program waits for it.
    if (!daily.WriteFinished()) {
        run.NoteWebFailure(
            CString::Sprintf("Could not write \"Finished\" to %s: %s", daily.GetPath(), std::strerror(errno)));
        ok = false;
    }
    return ok;
}
