// The Game of the Day page: the featured game that league staff chose for
// one sport or for the whole site, with both teams' standings, the staff's
// header and comments and, on request, the previous result of the two
// teams. Written into the page folder and copied into the program folder's
// "previews" folder, where the desktop program shows it.
#include <cstdio>

#include "util/HtmlFile.h"
#include "data/PlayingAreas.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "web/Standings.h"
#include "web/StatisticsPageParts.h"
#include "dbcore/StringListUtil.h"
#include "web/WebPageSettings.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

// A page without a game: the head, a rule, the footer and the end, so that
// the page a link leads to is a complete page.
bool WriteEmptyPage(CWebRun& run, CHtmlFile& page) {
    run.WriteStandardHeader(page, "Game of the Day");
    page.WriteHorizontalRule(run.settings.standings_font);
    WritePageFooter(run, page);
    page.WriteEnd(false);
    return run.FinishPage(page);
}

// The featured game: its heading lines and the standings of both teams.
bool WriteGame(CWebRun& run, CHtmlFile& page, CDatabase& db, const CQBGameOfTheDay& row, const CQBSport& sport,
               const CQBGame& game) {
    const CWebPageSettings& s = run.settings;
    bool ok = true;
    page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s</font></h1>", s.standings_font, HtmlEscape(row.GetHeader())));
    page.WriteHorizontalRule(s.standings_font);

    // Sport, division or bracket, league or round, sub-league, home team,
    // away team, term.
    CQBGames games(&db);
    const CQBGameDescription described = games.DescribeQBGame(&game);
    page.WriteLine(CString::Sprintf("<h2><font color=\"%s\">%s %s - %s vs. %s</font></h2>", s.standings_font,
                                    HtmlEscape(described.leagueOrRound), HtmlEscape(sport.GetSportName()),
                                    HtmlEscape(described.awayTeam), HtmlEscape(described.homeTeam)));
    CPlayingAreas areas(&db);
    page.WriteLine(CString::Sprintf("<h3><font color=\"%s\">%s %s</font></h3>", s.standings_font,
                                    game.GetStartTime().Format("%#I:%M %p"),
                                    HtmlEscape(areas.GetPlayingAreaDisplayName(game.GetPlayingAreaID()))));

    page.BeginTable(1, -1, -1, 100, -1, true, "");
    page.BeginRow(s.standings_dark);
    const CStringArray& labels = run.standingsLabels;
    const CStringArray& alignments = run.standingsAlignments;
    for (int c = 0; c < labels.GetSize(); ++c) {
        const CString heading = game.GetPlayoff() && labels[c] == "Team #" ? CString("Seed #") : StandingsHeadingHtml(labels[c]);
        page.WriteCell(FontText(s.standings_dark_font, heading), "", -1, alignments[c], -1, -1, false);
    }
    page.EndRow();
    struct Side {
        long team;
        CString playoffName;
        CString seed;
    };
    const Side sides[] = {{game.GetAwayTeamID(), game.GetPlayoffAwayTeamName(), game.GetAwaySeed()},
                          {game.GetHomeTeamID(), game.GetPlayoffHomeTeamName(), game.GetHomeSeed()}};
    for (const Side& side : sides) {
        if (side.team > 0) {
            ok = WriteStandingsRow(run, page, game, side.team, true) && ok;
        } else if (game.GetPlayoff() && !side.playoffName.IsEmpty()) {
            WriteMissingTeamStandingsRow(run, page, side.playoffName, side.seed, true);
        } else {
            WriteMissingTeamStandingsRow(run, page, "Team Not Found", "", true);
        }
    }
    page.EndTable();
    page.WriteLineBreak();
    return ok;
}

}  // namespace

bool CreateGameOfTheDayPage(CWebRun& run, CString strTermName, long lQBSportID, bool bGlobal) {
    if (!run.LoadWebSettings()) return false;
    CDatabase* db = run.WebDatabase();
    if (!db) {
        run.NoteWebFailure("No database connection for the Game of the Day page.");
        return false;
    }
    const CWebPageSettings& s = run.settings;
    CQBGameOfTheDays rows(db);
    CQBSports sports(db);
    CQBSport sport;  // id -1 until loaded

    CString fileName;
    CString previewName;
    int count = 0;
    if (bGlobal) {
        fileName = "GameOfDay.html";
        previewName = fileName;
        count = rows.GetQBGameOfTheDayOfScope(0);
    } else {
        const int found = sports.GetQBSportByID(lQBSportID, "", "");
        if (found < 0) {
            run.NoteWebFailure("Could not read the sport: " + sports.GetLastError());
            return false;
        }
        if (found == 0) {
            printf("QBSport with ID %ld not found. Aborting...", lQBSportID);
            fflush(stdout);
            return false;
        }
        sport = *sports.GetAt(0);
        if (!run.NameSitePagesFor(lQBSportID, strTermName, sport.GetSportName())) return false;
        fileName = run.SportPageName(lQBSportID, strTermName, sport.GetSportName(), "GameOfDay.html");
        previewName = CWebPageNames::SportPage(strTermName, sport.GetSportName(), "GameOfDay.html");
        count = rows.GetQBGameOfTheDayOfScope(lQBSportID);
    }
    if (count < 0) {
        run.NoteWebFailure("Could not read the Game of the Day: " + rows.GetLastError());
        return false;
    }
    if (!run.EnsurePageFolder()) return false;
    const CString path = run.PagePath(fileName);
    // A sport's new page: its menu links it once the full run rewrites it.
    bool ok = true;
    if (!bGlobal && sport.GetGodLink() && !run.PageExists(fileName)) ok = run.MarkSportPagesDue(sport.GetID());
    CHtmlFile page(path, run.Sink());
    if (count == 0) return WriteEmptyPage(run, page) && ok;  // nothing chosen: no preview either

    const CQBGameOfTheDay row = *rows.GetAt(0);
    if (bGlobal) {
        // The desktop program stores the global choice without a sport: the
        // page is its game's sport's.
        long lRowSportID = row.GetQBSportID();
        if (lRowSportID < 1) {
            CQBGames chosen(db);
            if (chosen.GetQBGameByID(row.GetQBGameID(), "", "") > 0) lRowSportID = chosen.GetAt(0)->GetQBSportID(db);
        }
        if (sports.GetQBSportByID(lRowSportID, "", "") < 0) {
            run.NoteWebFailure("Could not read the sport: " + sports.GetLastError());
            WriteEmptyPage(run, page);
            return false;
        }
        if (sports.GetSize() > 0) sport = *sports.GetAt(0);
    }
    if (sport.GetID() < 1) {
        printf("QBSport with ID %ld not found. Aborting...", lQBSportID);
        fflush(stdout);
        WriteEmptyPage(run, page);
        return false;
    }

    CQBGames games(db);
    const int gameFound = games.GetQBGameByID(row.GetQBGameID(), "", "");
    if (gameFound < 0) {
        run.NoteWebFailure("Could not read the game: " + games.GetLastError());
        ok = false;
    }
    if (gameFound > 0) {
        const CQBGame game = *games.GetAt(0);
        ok = run.LoadSportWebSettings(sport.GetID()) && ok;
        ok = run.LoadStandingsColumnHeaders(sport) && ok;
        run.WriteStandardHeader(page, row.GetHeader().IsEmpty() ? CString("Game of the Day") : row.GetHeader());
        page.BeginCenter();
        ok = WriteGame(run, page, *db, row, sport, game) && ok;
    } else {
        run.WriteStandardHeader(page, "Game not found!!!");
        page.BeginCenter();
        page.WriteHorizontalRule(s.standings_font);
        page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">Game not found!!!</font></h1>", s.standings_font));
    }
    page.WriteLine(CString::Sprintf("<h2><font color=\"%s\">%s</font></h2>", s.standings_font, HtmlEscapeLines(row.GetComments())));
    page.EndCenter();

    if (row.GetShowPrevious() && row.GetPreviousQBGameID() > 0) {
        CQBGames previous(db);
        const int found = previous.GetQBGameByID(row.GetPreviousQBGameID(), "", "");
        if (found < 0) {
            run.NoteWebFailure("Could not read the previous game: " + previous.GetLastError());
            ok = false;
        }
        if (found > 0) {
            const CQBGame& p = *previous.GetAt(0);
            CQBTeams teams(db);
            const CString home = HtmlEscape(teams.GetTeamNameByID(p.GetHomeTeamID()));
            const CString away = HtmlEscape(teams.GetTeamNameByID(p.GetAwayTeamID()));
            page.WriteHorizontalRule(s.standings_font);
            // The winner first; a tie lists the home team first.
            const bool homeFirst = p.GetHomeScore() >= p.GetAwayScore();
            // A game not played yet has no result to show, only its teams.
            if (!p.GetPlayed())
                page.WriteLine(CString::Sprintf("<h4><font color=\"%s\">Previous Result: %s vs %s, not played yet</font></h4>",
                                                s.standings_font, home, away));
            else page.WriteLine(CString::Sprintf("<h4><font color=\"%s\">Previous Result: %s %d - %s %d</font></h4>",
                                            s.standings_font, homeFirst ? home : away,
                                            homeFirst ? p.GetHomeScore() : p.GetAwayScore(), homeFirst ? away : home,
                                            homeFirst ? p.GetAwayScore() : p.GetHomeScore()));
        }
    }
    page.WriteHorizontalRule(s.standings_font);
    WritePageFooter(run, page);
    page.WriteEnd(false);
    ok = run.FinishPage(page) && ok;
    if (!ok) return false;
    // The desktop program finds the preview under the names alone.
    return run.CopyPageToPreviews(path, previewName);
}
