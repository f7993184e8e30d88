// The standings column list of the current sport (labels and alignments,
// from its column-header rows) and the standings row writers that the
// division, daily and game-of-the-day pages share.
#pragma once

#include "platform/Containers.h"
#include "util/HtmlFile.h"
#include "data/QBGames.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "data/StandingsLabels.h"

class CWebRun;

// The column list (the run's, CWebRun::standingsLabels and
// standingsAlignments, filled by CWebRun::LoadStandingsColumnHeaders), in
// display order: the labels (headings and the keys that choose each cell's
// value) and the align attribute of each column ("left" for the team name,
// "center" otherwise). Both arrays have the same length.

// A label as it stands in a heading cell: escaped, but the "&nbsp;" of a
// "Blank" column kept.
CString StandingsHeadingHtml(const CString& strLabel);

// The alignment of a column-header row's header_name (its label is
// StandingsColumnLabel).
CString StandingsColumnAlignment(const CString& strHeaderName);

// The cell text (ready HTML, names escaped) of one standings column for a
// team: "<font color=...>value</font>", "-" for a team without games in
// every column but team number, name and colour; nullptr-free: a label
// outside the table gives the "-" cell. strColorName is the team's jersey
// colour name (for "Color"); strTeamNumber replaces the team number when
// not null (the seed text of a playoff game).
CString StandingsCellText(const CString& strLabel, const CQBTeam& team, const CString& strFontColour,
                          const CString& strColorName, const CString* pstrTeamNumber = nullptr);

// The header row of a standings table: one cell per column, the label in
// standings_dark_font, on standings_dark.
void WriteStandingsHeaderRow(CWebRun& run, CHtmlFile& page);

// One standings row of a team on the game of the day page: the team's
// values under the column list (the seed text in "Team #" for a playoff
// game). A team id that is not found gives the "Team Not Found" row. False
// when a query failed.
bool WriteStandingsRow(CWebRun& run, CHtmlFile& page, CQBGame game, long lQBTeamID, bool bLightRow);
// A row for a team that is not in the database: the name (plain text,
// escaped here) under "Team Name", the number under "Team #" when given,
// "-" elsewhere.
void WriteMissingTeamStandingsRow(CWebRun& run, CHtmlFile& page, CString strTeamName, CString strTeamNumber,
                                  bool bLightRow);
