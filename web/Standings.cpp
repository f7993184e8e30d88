#include "Standings.h"

#include <map>
#include <string>

#include "QBColors.h"
#include "QBColumnHeaders.h"
#include "WebGlobals.h"
#include "WebRun.h"

const CStringArray& StandingsColumnLabels() { return CWebRun::Current().standingsLabels; }
const CStringArray& StandingsColumnAlignments() { return CWebRun::Current().standingsAlignments; }

CString StandingsHeadingHtml(const CString& strLabel) {
    return strLabel == "&nbsp;" ? strLabel : HtmlEscape(strLabel);
}

CString StandingsColumnAlignment(const CString& strHeaderName) {
    return strHeaderName == "Team Name" ? "left" : "center";
}

bool LoadStandingsColumnHeaders(const CQBSport& sport) {
    CStringArray& labels = CWebRun::Current().standingsLabels;
    CStringArray& alignments = CWebRun::Current().standingsAlignments;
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

bool LoadStandingsColumnHeadersBySportID(long lQBSportID) {
    CQBSports sports(WebDatabase());
    const int n = sports.GetQBSportByID(lQBSportID, "", "");
    if (n < 0) {
        NoteWebFailure("Could not read the sport: " + sports.GetLastError());
        return false;
    }
    if (n == 0) return true;
    return LoadStandingsColumnHeaders(*sports.GetAt(0));
}

CString StandingsCellText(const CString& strLabel, const CQBTeam& team, const CString& strFontColour,
                          const CString& strColorName, const CString* pstrTeamNumber) {
    CString text;
    if (!StandingsValueText(strLabel, team, strColorName, text)) return FontText(strFontColour, "-");
    if (strLabel == "Team #" && pstrTeamNumber) return FontText(strFontColour, HtmlEscape(*pstrTeamNumber));
    const bool plainName = strLabel == "Team Name" || strLabel == "Color";
    return FontText(strFontColour, plainName ? HtmlEscape(text) : text);
}

void WriteStandingsHeaderRow(CHtmlFile& page) {
    const CStringArray& labels = StandingsColumnLabels();
    const CStringArray& alignments = StandingsColumnAlignments();
    const CWebPageSettings& s = WebSettings();
    page.BeginRow(s.standings_dark);
    for (int i = 0; i < labels.GetSize(); ++i)
        page.WriteCell(FontText(s.standings_dark_font, StandingsHeadingHtml(labels[i])), "", -1, alignments[i], -1, -1, false);
    page.EndRow();
}

bool WriteStandingsRow(CHtmlFile& page, CQBGame game, long lQBTeamID, bool bLightRow) {
    const CStringArray& labels = StandingsColumnLabels();
    const CStringArray& alignments = StandingsColumnAlignments();
    CQBTeams teams(WebDatabase());
    const int n = teams.GetQBTeamByID(lQBTeamID, "", "");
    if (n < 0) NoteWebFailure("Could not read the team: " + teams.GetLastError());
    if (n <= 0) {
        WriteMissingTeamStandingsRow(page, "Team Not Found", "", bLightRow);
        return n == 0;
    }
    const CQBTeam& team = *teams.GetAt(0);
    const CWebPageSettings& s = WebSettings();
    const CString background = bLightRow ? s.standings_light : s.standings_background;
    const CString font = bLightRow ? s.standings_light_font : s.standings_font;
    CString colorName;
    bool hasColorColumn = false;
    for (int i = 0; i < labels.GetSize(); ++i) hasColorColumn = hasColorColumn || labels[i] == "Color";
    if (hasColorColumn) {
        CQBColors colors(WebDatabase());
        colorName = colors.GetColorName(team.GetQBColorID());
    }
    const CString seed = team.GetID() == game.GetAwayTeamID() ? game.GetAwaySeed() : game.GetHomeSeed();
    page.BeginRow(background);
    for (int i = 0; i < labels.GetSize(); ++i)
        page.WriteCell(StandingsCellText(labels[i], team, font, colorName, game.GetPlayoff() ? &seed : nullptr), "",
                       -1, alignments[i], -1, -1, false);
    page.EndRow();
    return true;
}

void WriteMissingTeamStandingsRow(CHtmlFile& page, CString strTeamName, CString strTeamNumber, bool bLightRow) {
    const CStringArray& labels = StandingsColumnLabels();
    const CStringArray& alignments = StandingsColumnAlignments();
    const CWebPageSettings& s = WebSettings();
    const CString font = bLightRow ? s.standings_light_font : s.standings_font;
    page.BeginRow(bLightRow ? s.standings_light : s.standings_background);
    for (int i = 0; i < labels.GetSize(); ++i) {
        CString text = FontText(font, "-");
        if (labels[i] == "Team Name") text = FontText(font, HtmlEscape(strTeamName));
        else if (labels[i] == "Team #" && !strTeamNumber.IsEmpty()) text = FontText(font, HtmlEscape(strTeamNumber));
        page.WriteCell(text, "", -1, alignments[i], -1, -1, false);
    }
    page.EndRow();
}
