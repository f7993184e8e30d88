/*
 * Writes the heading and team rows of a standings table as HTML. LoadStandingsColumnHeaders first
 * fills two parallel lists in the run, the column labels and their alignments. The row writers
 * then walk these lists, so the columns must be loaded before a row is written, and heading and
 * team rows line up because they share them.
 */
#include "web/Standings.h"

#include <map>
#include <string>

#include "data/QBColors.h"
#include "data/QBColumnHeaders.h"
#include "web/WebPageSettings.h"
#include "web/WebRun.h"

// A label that is exactly "&nbsp;" is passed through, since escaping its ampersand would show the
// code as text instead of a blank heading.
CString StandingsHeadingHtml(const CString& strLabel) {
    return strLabel == "&nbsp;" ? strLabel : HtmlEscape(strLabel);
}

CString StandingsColumnAlignment(const CString& strHeaderName) {
    return strHeaderName == "Team Name" ? "left" : "center";
}

// Clears both lists before the query, so a failed read leaves no columns of another sport. Labels
// and alignments are added in pairs; index i must mean the same column in both.
bool CWebRun::LoadStandingsColumnHeaders(const CQBSport& sport) {
    CStringArray& labels = standingsLabels;
    CStringArray& alignments = standingsAlignments;
    labels.RemoveAll();
    alignments.RemoveAll();
    CQBColumnHeaders headers(WebDatabase());
    const int n = headers.GetQBColumnHeadersByQBSportID(sport.GetID(), "", "");
    if (n < 0) {
        NoteWebFailure("Could not read the standings columns: " + headers.GetLastError());
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const CString name = headers.GetAt(i)->GetHeaderName();
        labels.Add(StandingsColumnLabel(name));
        alignments.Add(StandingsColumnAlignment(name));
    }
    return true;
}

bool CWebRun::LoadStandingsColumnHeadersBySportID(long lQBSportID) {
    CQBSports sports(WebDatabase());
    const int n = sports.GetQBSportByID(lQBSportID, "", "");
    if (n < 0) {
        NoteWebFailure("Could not read the sport: " + sports.GetLastError());
        return false;
    }
    // An unknown sport is not treated as a failure, and the column lists stay as they were.
    if (n == 0) return true;
    return LoadStandingsColumnHeaders(*sports.GetAt(0));
}

// A column for which StandingsValueText finds no value shows "-", and this test comes before the
// team number is replaced. Pass null for pstrTeamNumber to show the team's own number.
CString StandingsCellText(const CString& strLabel, const CQBTeam& team, const CString& strFontColour,
                          const CString& strColorName, const CString* pstrTeamNumber) {
    CString text;
    if (!StandingsValueText(strLabel, team, strColorName, text)) return FontText(strFontColour, "-");
    if (strLabel == "Team #" && pstrTeamNumber) return FontText(strFontColour, HtmlEscape(*pstrTeamNumber));
    const bool plainName = strLabel == "Team Name" || strLabel == "Color";
    return FontText(strFontColour, plainName ? HtmlEscape(text) : text);
}

void WriteStandingsHeaderRow(CWebRun& run, CHtmlFile& page) {
    const CStringArray& labels = run.standingsLabels;
    const CStringArray& alignments = run.standingsAlignments;
    const CWebPageSettings& s = run.settings;
    page.BeginRow(s.standings_dark);
    for (int i = 0; i < labels.GetSize(); ++i)
        page.WriteCell(FontText(s.standings_dark_font, StandingsHeadingHtml(labels[i])), "", -1, alignments[i], -1, -1, false);
    page.EndRow();
}

// Returns false only when the team could not be read. A placeholder row is written then too, as
// for a team that does not exist, so the table keeps its row.
bool WriteStandingsRow(CWebRun& run, CHtmlFile& page, CQBGame game, long lQBTeamID, bool bLightRow) {
    const CStringArray& labels = run.standingsLabels;
    const CStringArray& alignments = run.standingsAlignments;
    CQBTeams teams(run.WebDatabase());
    const int n = teams.GetQBTeamByID(lQBTeamID, "", "");
    if (n < 0) run.NoteWebFailure("Could not read the team: " + teams.GetLastError());
    if (n <= 0) {
        WriteMissingTeamStandingsRow(run, page, "Team Not Found", "", bLightRow);
        return n == 0;
    }
    const CQBTeam& team = *teams.GetAt(0);
    const CWebPageSettings& s = run.settings;
    const CString background = bLightRow ? s.standings_light : s.standings_background;
    const CString font = bLightRow ? s.standings_light_font : s.standings_font;
    CString colorName;
    bool hasColorColumn = false;
    // The colour name costs a query of its own, so it is read only when a "Color" column is shown.
    for (int i = 0; i < labels.GetSize(); ++i) hasColorColumn = hasColorColumn || labels[i] == "Color";
    if (hasColorColumn) {
        CQBColors colors(run.WebDatabase());
        colorName = colors.GetColorName(team.GetQBColorID());
    }
    // In a game of 7 at home against 12, the row of team 12 gets the away seed and any other team
    // the home seed. The cells use it as the "Team #" only in a playoff game.
    const CString seed = team.GetID() == game.GetAwayTeamID() ? game.GetAwaySeed() : game.GetHomeSeed();
    page.BeginRow(background);
    for (int i = 0; i < labels.GetSize(); ++i)
        page.WriteCell(StandingsCellText(labels[i], team, font, colorName, game.GetPlayoff() ? &seed : nullptr), "",
                       -1, alignments[i], -1, -1, false);
    page.EndRow();
    return true;
}

void WriteMissingTeamStandingsRow(CWebRun& run, CHtmlFile& page, CString strTeamName, CString strTeamNumber,
                                  bool bLightRow) {
    const CStringArray& labels = run.standingsLabels;
    const CStringArray& alignments = run.standingsAlignments;
    const CWebPageSettings& s = run.settings;
    const CString font = bLightRow ? s.standings_light_font : s.standings_font;
    page.BeginRow(bLightRow ? s.standings_light : s.standings_background);
    for (int i = 0; i < labels.GetSize(); ++i) {
        // Each column starts as "-", and only the name and a number that is not empty replace it:
        // the columns Team #, Team Name and Wins with an empty number give "-", the name and "-".
        CString text = FontText(font, "-");
        if (labels[i] == "Team Name") text = FontText(font, HtmlEscape(strTeamName));
        else if (labels[i] == "Team #" && !strTeamNumber.IsEmpty()) text = FontText(font, HtmlEscape(strTeamNumber));
        page.WriteCell(text, "", -1, alignments[i], -1, -1, false);
    }
    page.EndRow();
}
