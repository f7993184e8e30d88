/*
 * Fills the first sheet of the report workbook with one division's header, standings and schedule,
 * then prints it in page-high pieces or previews it. PrintDivisions builds one CDivisionReport for
 * the whole list, so sport, headings, options, name caches and connection are shared, while the
 * template is opened again for each division. Print calls Fill, which loads the team map, writes
 * the standings and then one of two schedule layouts. The standings come first because they settle
 * the sheet width and, for the long schedule, its title row. Each fill step returns its last row,
 * from which the pieces are cut. Failed reads are collected during Fill and handed to the run by
 * Print.
 */
#include "client/core/reports/DivisionReport.h"

#include "desktop/core/TransactionWork.h"
#include "platform/ExcelWorkbook.h"
#include "data/Options.h"
#include "data/PlayingAreas.h"
#include "data/QBColors.h"
#include "data/QBColumnHeaders.h"
#include "data/QBDayOfPlays.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"
#include "desktop/core/ReportRun.h"
#include "client/core/reports/StandingsBlock.h"
#include "client/core/reports/StandingsColumns.h"
#include "data/StandingsLabels.h"
#include "dbcore/VkSqlDialect.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace xl;

constexpr const char* kFontName = "Arial";
// The least size a name of the sheet prints at: the page is scaled to
// about three fifths to fit the paper.
constexpr int kLeastNameSize = 14;
// The header's values: H to M, at 16 points.
constexpr int kHeaderColumns = 6;
constexpr int kHeaderSize = 16;

constexpr const char* kDateFormat = "%#m/%#d/%Y";
constexpr const char* kTimeFormat = "%#I:%M %p";

// The standings width: at least 13 columns, 15 under a long schedule.
constexpr int kLeastWidth = 13;
// Fifteen columns are what the long schedule needs with ratings: its second S.R. column stands at
// away + 4 = 11 + 4 = 15.
constexpr int kLongWidth = 15;

// The fixed rows of the sheet.
constexpr int kStandingsTitleRow = 5;
// These rows hold the compact layout at its limits: ten teams fill rows 7 to 16, nine sets rows 20
// to 28, ten rated teams rows 32 to 41 and nine result rows 44 to 52, the last row of the first
// piece. Moving one row, or raising a limit below, means moving the rows after it too.
constexpr int kHeadingRow = 6;
constexpr int kFirstTeamRow = 7;
constexpr int kStandingsLastRow = 16;
constexpr int kScheduleTitleRow = 18;
constexpr int kScheduleHeadingRow = 19;
constexpr int kScheduleLastRow = 28;
constexpr int kSportsmanshipTitleRow = 30;
constexpr int kSportsmanshipLastRow = 41;
constexpr int kResultsTitleRow = 43;
// Without standings the long schedule's title stands here.
constexpr int kLongTitleRowAlone = 7;

// The compact layout's limits.
constexpr int kCompactTeams = 10;
// Nine sets also fit the least width: the sportsmanship table puts its average in column sets + 4,
// so 9 sets end at column 13.
constexpr int kCompactSets = 9;

constexpr const char* kTemplate = "QBReports.xls";
constexpr const char* kScratch = "SaveTest.xls";

} // namespace

// Indexed by COleDateTime::GetDayOfWeek, which counts from 1 for Sunday; index 0 is the blank
// shown for an invalid date.
const char* const CDivisionReport::kDayNames[8] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The sheet being filled, with the formatting vocabulary of the report.
struct CDivisionReport::Sheet {
    IExcelWorkbook& book;
    // This default holds when no standings are printed; FillStandings replaces it before anything
    // that spans the sheet is drawn.
    int width = kLongWidth;

    static CString At(int c, int r) { return GetCellName(c, r); }
    // The middle column, rounded up for an odd width: 13 gives 7 and 15 gives 8.
    int Middle() const { return width / 2 + width % 2; }

    void Value(const CString& strValue, int c, int r) { book.SetCellValue(strValue, At(c, r), FALSE); }
    // Names from the database, written as they stand.
    void Text(const CString& strText, int c, int r) { book.SetCellText(strText, At(c, r)); }
    void Font(int c1, int r1, int c2, int r2, int nSize, bool bBold = false, int nColor = kAutomatic) {
        book.SetFont(At(c1, r1), At(c2, r2), nSize, nColor, bBold ? TRUE : FALSE, kNoUnderline, kFontName);
    }
    void Centre(int c1, int r1, int c2, int r2) { book.SetAlignment(At(c1, r1), At(c2, r2), kCentre, kBottom); }
    void Left(int c1, int r1, int c2, int r2) { book.SetAlignment(At(c1, r1), At(c2, r2), kLeft, kBottom); }
    void Merge(int c1, int r1, int c2, int r2) { book.MergeCells(At(c1, r1), At(c2, r2), FALSE); }
    void Rule(int c1, int r1, int c2, int r2) {
        book.SetBorder(At(c1, r1), At(c2, r2), kAutomatic, kContinuous, kThin);
    }
    void LeftRule(int c1, int r1, int c2, int r2) {
        book.SetLeftBorder(At(c1, r1), At(c2, r2), kAutomatic, kContinuous, kThin);
    }
    void Grey(int c1, int r1, int c2, int r2) { book.SetFill(At(c1, r1), At(c2, r2), kGrey, kSolid, kAutomatic); }
    void Shrink(int c, int r) { book.SetShrinkToFit(At(c, r), At(c, r), TRUE); }
    // A heading too long for its cell wraps between its words.
    void Wrap(int c, int r) { book.SetWrapText(At(c, r), At(c, r), TRUE); }
    // A name from the database over nColumns columns at nSize points: one
    // too long to fit there at a readable size wraps at a word (its row
    // growing), a shorter one shrinks to fit.
    void Name(const CString& strName, int c, int r, int nColumns, int nSize, bool bBold = false) {
        // The fit is worked out first because it decides the font size, which may come out smaller
        // than nSize.
        const CNameFit fit = FitName(strName, nColumns, nSize, kLeastNameSize);
        Font(c, r, c, r, fit.nSize, bBold);
        ApplyNameFit(book, At(c, r), At(c, r), fit);
        Text(strName, c, r);
    }
    void TwoDecimals(int c, int r) { book.SetNumberFormat(At(c, r), At(c, r), "0.00"); }
    // A black bar across the sheet with the title in white in its middle.
    void TitleBar(int r, const CString& strTitle) {
        // The bar runs to the current width, so the width must be settled before the first title
        // bar is drawn.
        book.SetFill(At(1, r), At(width, r), kBlack, kSolid, kAutomatic);
        Font(1, r, width, r, 22, true, kWhite);
        Value(strTitle, Middle(), r);
        Centre(Middle(), r, Middle(), r);
    }
    // The rows from nFirst to nLast keep the height of the rows above.
    void RowHeights(int nFirst, int nLast, int nSize) {
        // The font size of column 1 is enough, since a spreadsheet row sizes itself to its largest
        // font even when its cells are empty. A range that ends before it starts is left alone,
        // which lets callers pass last + 1 without a check.
        if (nFirst <= nLast) Font(1, nFirst, 1, nLast, nSize);
    }
};

// What lID identifies depends on the choice: a day of play, a league or a division. For all
// divisions it is ignored and lSportID is used instead. The list is emptied first, and no match is
// a success with an empty list; false comes with the reason in strError.
bool LoadDivisionsToPrint(long lSportID, CDivisionChoice choice, long lID, std::vector<CQBDivision>& divisions,
                          CString& strError) {
    divisions.clear();
    return VkRunGuarded(strError, [&] {
        CQBDivisions table;
        int n = 0;
        switch (choice) {
        case CDivisionChoice::SpecificDay: n = table.GetQBDivisionsByQBDayOfPlayID(lID, "", ""); break;
        case CDivisionChoice::SpecificLeague: n = table.GetQBDivisionsByQBLeagueID(lID, "", "", false, true); break;
        case CDivisionChoice::SpecificDivision: n = table.GetQBDivisionByID(lID, "", ""); break;
        case CDivisionChoice::AllDivisions: n = table.GetQBDivisionsByQBSportID(lSportID, "", "", false, ""); break;
        }
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        // The rows are copied because the table that owns them ends with this block.
        for (int i = 0; i < n; ++i) divisions.push_back(*table.GetAt(i));
        return true;
    });
}

// Reads what stays the same for all divisions of a print: the sport, the standings headings and
// two options. With a null connection the report opens one and owns it for its lifetime; a
// connection passed in stays the caller's and must outlive the report.
CDivisionReport::CDivisionReport(long lSportID, const CDivisionReportOptions& options, CDatabase* pDatabase)
    : m_lSportID(lSportID), m_options(options), m_pDatabase(pDatabase) {
    if (!m_pDatabase) {
        m_ownDatabase = std::make_unique<CDatabase>();
        m_ownDatabase->Open(CVkSqlDialect::GetDatabaseDSN(), FALSE, FALSE, "ODBC;", TRUE);
        m_pDatabase = m_ownDatabase.get();
    }
    CQBSports sports(m_pDatabase);
    if (sports.GetQBSportByID(lSportID, "", "") > 0) {
        m_sport = *sports.GetAt(0);
        m_bSportFound = true;
    } else {
        // Without its sport the report marks as strictly as it can.
        m_sport.SetSportsmanship(true);
        m_sport.SetMinimumSportsmanship(0.0);
        m_sport.SetNoShowLimit(true);
        // A limit of 0 is met by a team without no-shows as well, so the standings rows come out
        // bold.
        m_sport.SetNoShowCount(0);
    }
    CQBColumnHeaders headers(m_pDatabase);
    const int n = headers.GetQBColumnHeadersByQBSportID(lSportID, "", "");
    // The headings keep their stored order, which becomes the column order of the standings. A
    // count of zero or less adds none.
    for (int i = 0; i < n; ++i) m_headings.Add(headers.GetAt(i)->GetHeaderName());
    // The flag works in reverse: 1 turns the dash off, and a missing option leaves it on.
    m_bPrintDash = OptionFlag("Print Dash", 0) != 1;
    // 0 lists games by set with a blank row between sets, 1 by date with a blank row between
    // dates; another value lists by date without blank rows.
    m_nSortDivision = OptionFlag("Sort Division", 0);
}

CDivisionReport::~CDivisionReport() = default;

// Gives nMissing both when the option is absent and when its read fails. The flag is stored as
// text, and text that does not begin with a number counts as 0.
int CDivisionReport::OptionFlag(const char* pszOption, int nMissing) {
    CQBOptions options(m_pDatabase);
    if (options.GetQBOptionByOption(pszOption, "flag") <= 0) return nMissing;
    return static_cast<int>(std::atol(options.GetAt(0)->GetFlag()));
}

// Notes the failure and lets the filling go on, so a division still prints with the parts that
// could be read.
void CDivisionReport::ReadFailed(const CString& strWhat, const CString& strError) {
    m_readErrors.Add("The " + strWhat + " could not be read: " + strError);
}

// Looks each area up once and keeps the answer for the life of the report, an empty one included,
// so a long schedule does not query the same area for each game.
CString CDivisionReport::AreaAbbreviation(long lAreaID) {
    auto it = m_areas.find(lAreaID);
    if (it != m_areas.end()) return it->second;
    CPlayingAreas areas(m_pDatabase);
    return m_areas[lAreaID] = areas.GetAreaAbbreviation(lAreaID);
}

// Cached by id in the same way as the area abbreviations.
CString CDivisionReport::ColorName(long lColorID) {
    auto it = m_colors.find(lColorID);
    if (it != m_colors.end()) return it->second;
    CQBColors colors(m_pDatabase);
    return m_colors[lColorID] = colors.GetColorName(lColorID);
}

// Decides between the two layouts. FillStandings asks it to choose the width and Fill to choose
// the schedule, so both must get the same answer. The limits are inclusive: 10 teams with 9 sets
// are compact, 11 teams are not. Standings must be printed, because the compact rows are placed
// around them.
bool CDivisionReport::IsCompact(const CQBDivision& division, const CDivisionReportOptions& options) {
    return options.bPrintStandings && !options.bLongFormat && division.GetNumberOfTeams() <= kCompactTeams &&
           division.GetScheduleType() == 0 && division.GetGameSets() <= kCompactSets;
}

std::vector<int> CDivisionReport::PieceRows(int nEnd) {
    // The pieces cover the content (rows 1 to nEnd - 1), 52 rows each,
    // never sharing a row.
    const int last = std::max(nEnd - 1, 1);
    std::vector<int> rows;
    // With 52-row pieces an nEnd of 53 gives the single start 1, and 54 gives 1 and 53. An nEnd of
    // 0 or 1 still gives one piece, so something is always printed.
    for (int p = 1; p <= last; p += kPieceRows) rows.push_back(p);
    return rows;
}

// The text of a game in the compact results, higher score first and the home team first on a tie.
// Home team 3 losing 5 to 8 against team 7 reads "Team#7 (8) - Team#3 (5)". An unplayed game gives
// an empty text.
CString CDivisionReport::CompactResultText(const CQBGame& game, const CString& strHomeNumber,
                                           const CString& strAwayNumber) {
    if (!game.GetPlayed()) return CString();
    const CString result = game.GetResult();
    // A rain-out is tested before the scores are used, so its scores never show.
    if (result.Find(kQBResultRainOut) >= 0) return "Game Canceled";
    const bool homeFirst = game.GetHomeScore() >= game.GetAwayScore();
    CString text = homeFirst ? CString::Sprintf("Team#%s (%d) - Team#%s (%d)", strHomeNumber, game.GetHomeScore(),
                                                strAwayNumber, game.GetAwayScore())
                             : CString::Sprintf("Team#%s (%d) - Team#%s (%d)", strAwayNumber, game.GetAwayScore(),
                                                strHomeNumber, game.GetHomeScore());
    // The result is searched for each mark in turn and the first found wins: a forfeit hides a
    // no-show, and a no-show hides a double win.
    if (result.Find(kQBResultForfeit) >= 0) text += " F";
    else if (result.Find(kQBResultNoShow) >= 0) text += " NS";
    else if (result.Find(kQBResultBothWin) >= 0) text += " W";
    return text;
}

// Fills the sheet for one division and returns the row after the content with the sheet's width.
// Errors and teams of the division before are cleared here, so one report can fill sheets one
// after another.
CDivisionReport::Layout CDivisionReport::Fill(IExcelWorkbook& book, const CQBDivision& division) {
    m_readErrors.RemoveAll();
    Sheet sheet{book};

    CString dayName;
    CQBDayOfPlays days(m_pDatabase);
    if (days.GetQBDayOfPlayByID(division.GetQBDayOfPlayID(), "dop_name", "") > 0) dayName = days.GetAt(0)->GetDOPName();
    CQBLeagues leagues(m_pDatabase);
    sheet.Text(m_bSportFound ? m_sport.GetSportName() : CString(), 1, 1);
    // The header's values fill H to M (merged in the template).
    sheet.Name(division.GetDivisionName(), 8, 1, kHeaderColumns, kHeaderSize);
    sheet.Name(dayName, 8, 2, kHeaderColumns, kHeaderSize);
    sheet.Name(leagues.GetLeagueDisplayName(division.GetQBLeagueID()), 8, 3, kHeaderColumns, kHeaderSize);

    // The division's teams by id: their names for the schedule, their
    // numbers for the results.
    m_teams.clear();
    CQBTeams teams(m_pDatabase);
    const int nTeams = teams.ListQBTeamsOfDivisionByNumber(division.GetID());
    // A failed read leaves a negative count, the loop below does not run, and the schedule and
    // results show blank names and numbers.
    if (nTeams < 0) ReadFailed("teams of " + division.GetDivisionName(), teams.GetLastError());
    for (int i = 0; i < nTeams; ++i) {
        const CQBTeam& team = *teams.GetAt(i);
        m_teams[team.GetID()] = {team.GetTeamName(), CString::Sprintf("%d", team.GetTeamNumber())};
    }

    // The header ends at row 3, which is the last row if neither standings nor schedule is
    // written.
    int last = 3;
    int longTitleRow = kLongTitleRowAlone;
    if (m_options.bPrintStandings) {
        // The long schedule's title leaves two free rows under the standings: ten teams end at row
        // 16, so the title stands in row 19.
        last = FillStandings(sheet, division);
        longTitleRow = last + 3;
    }
    if (division.GetScheduled()) {
        // The compact layout has fixed rows and takes no title row; the long one starts where the
        // standings let it.
        last = IsCompact(division, m_options) ? FillCompact(sheet, division)
                                               : FillLong(sheet, division, longTitleRow);
        // Evens out the empty rest of the first piece; content that reaches row 52 leaves nothing
        // to do.
        sheet.RowHeights(last + 1, 52, 19);
    }

    // One blank row past the content. PieceRows leaves it out of its count, so compact content
    // ending at row 52 stays on one page.
    const int end = last + 1;
    // Pages after the first carry the sport, the division, its day and its
    // league again.
    if (PieceRows(end).size() > 1) book.SetPrintTitles(Sheet::At(1, 1), Sheet::At(1, 3));
    book.SetOrientation(kPortrait);
    // This area covers the whole sheet and is the one a preview shows. When printing, Print
    // replaces it with one area for each piece.
    book.SetPrintArea(Sheet::At(1, 1), Sheet::At(sheet.width, end), TRUE, static_cast<int>(PieceRows(end).size()), 1);
    return {end, sheet.width};
}

// Writes the standings table and settles sheet.width for the parts that follow. Returns the last
// team row, or the heading row when there are no teams.
int CDivisionReport::FillStandings(Sheet& sheet, const CQBDivision& division) {
    // The headings in their stored order, each in the column that its
    // place in the label list gives (a "Team Name" spans three columns);
    // a hidden ranking takes no column.
    CStringArray labels;
    int columns = 0;
    for (int i = 0; i < m_headings.GetSize(); ++i) {
        const CString heading = m_headings.GetAt(i);
        if (heading == "Ranking" && !m_sport.GetShowRankings()) continue;
        const CString label = StandingsColumnLabel(heading);
        // The labels Team #, Team Name and Color take columns 1, 2 to 4 and 5, because a name
        // moves the count on by three.
        const int c = columns + 1;
        sheet.Font(c, kHeadingRow, c, kHeadingRow, 15);
        // A heading wider than its column ("Rating Score") wraps between
        // its words.
        sheet.Wrap(c, kHeadingRow);
        if (label == "Team Name") {
            sheet.Merge(c, kHeadingRow, c + 2, kHeadingRow);
            sheet.Left(c, kHeadingRow, c, kHeadingRow);
        } else {
            sheet.Centre(c, kHeadingRow, c, kHeadingRow);
        }
        if (label == "Ranking") sheet.LeftRule(c, kHeadingRow, c, kHeadingRow);
        sheet.Value(StandingsHeadingCell(label), c, kHeadingRow);
        labels.Add(label);
        columns += label == "Team Name" ? 3 : 1;
    }
    // The table may be wider than its headings: 11 heading columns give 13 in the compact layout
    // and 15 otherwise, while 17 stay 17.
    sheet.width = std::max(columns, kLeastWidth);
    if (!IsCompact(division, m_options)) sheet.width = std::max(sheet.width, kLongWidth);
    sheet.Rule(1, kHeadingRow, sheet.width, kHeadingRow);
    sheet.TitleBar(kStandingsTitleRow, "Standings");

    CQBTeams teams(m_pDatabase);
    int n = teams.ListQBTeamsOfDivisionInDivisionOrder(division, m_lSportID);
    if (n < 0) {
        ReadFailed("standings of " + division.GetDivisionName(), teams.GetLastError());
        // The title and headings stay on the sheet with no rows under them.
        n = 0;
    }
    bool colors = false;
    // Colour names are looked up only when a Color column is shown.
    for (int j = 0; j < labels.GetSize(); ++j) colors = colors || labels.GetAt(j) == "Color";
    for (int k = 0; k < n; ++k) {
        const CQBTeam& team = *teams.GetAt(k);
        const int r = kFirstTeamRow + k;
        const double rating = team.GetSportsmanshipAverage();
        // A team without a rating is not marked, and the average must be below the minimum: with a
        // minimum of 3.00, an average of 3.00 passes.
        const bool lowRating = m_sport.GetSportsmanship() && !IsNoSportsmanship(rating) &&
                               rating < m_sport.GetMinimumSportsmanship();
        // Here reaching the count is enough: with a limit of 2, the second no-show marks the team.
        const bool noShows = m_sport.GetNoShowLimit() && team.GetNoShows() >= m_sport.GetNoShowCount();
        const CString colorName = colors ? ColorName(team.GetQBColorID()) : CString();
        // Odd rows are grey, so the first team, in row 7, starts the stripes.
        if (r % 2 == 1) sheet.Grey(1, r, sheet.width, r);
        int c = 1;
        for (int j = 0; j < labels.GetSize(); ++j) {
            const CString label = labels.GetAt(j);
            if (label == "Team Name") {
                sheet.Merge(c, r, c + 2, r);
                sheet.Left(c, r, c, r);
            } else if (label == "Team #") {
                sheet.Font(c, r, c, r, 22, noShows);
                sheet.Centre(c, r, c, r);
            } else if (label == "Ranking") {
                sheet.Font(c, r, c, r, 20, noShows);
                sheet.Centre(c, r, c, r);
                sheet.LeftRule(c, r, c, r);
            } else if (label == "S.R." || label == "%" || label == "Rating Score") {
                sheet.TwoDecimals(c, r);
                // A low rating makes just this cell and the team name bold; too many no-shows make
                // the whole row bold.
                sheet.Font(c, r, c, r, 20, noShows || (label == "S.R." && lowRating));
                sheet.Centre(c, r, c, r);
            } else {
                sheet.Font(c, r, c, r, 20, noShows);
                sheet.Centre(c, r, c, r);
            }
            const CString value = StandingsValueCell(label, team, colorName);
            // Names and colours go through Name, which sets the font again after fitting it, so
            // the bold flag has to be passed once more.
            if (label == "Team Name") sheet.Name(value, c, r, 3, 22, lowRating || noShows);
            else if (label == "Color") sheet.Name(value, c, r, 1, 20, noShows);
            else if (IsStandingsNameLabel(label)) sheet.Text(value, c, r);
            else sheet.Value(value, c, r);
            // Must step exactly as the heading loop does, or values slide under the wrong
            // headings.
            c += label == "Team Name" ? 3 : 1;
        }
    }
    // Without teams this is row 6, the heading row. With 6 teams it is 12, and rows 13 to 16 are
    // then kept at full height.
    const int last = kFirstTeamRow + n - 1;
    sheet.RowHeights(last + 1, kStandingsLastRow, 22);
    return std::max(last, kHeadingRow);
}

// Writes the schedule, the sportsmanship table if the sport rates it, and the results, with a row
// for each game set in the schedule and results. Returns the last results row. The team numbers
// come from m_teams, so Fill must have loaded it.
int CDivisionReport::FillCompact(Sheet& sheet, const CQBDivision& division) {
    const int sets = division.GetGameSets();
    // With setting 0 each row is a time and each game column an area; otherwise the two change
    // places.
    const bool byTime = division.GetSetting() == 0;
    sheet.TitleBar(kScheduleTitleRow, "Schedule");
    const int h = kScheduleHeadingRow;
    sheet.Font(1, h, 1, h, 19);
    sheet.Merge(1, h, 2, h);
    sheet.Centre(1, h, 2, h);
    sheet.Value("Date", 1, h);
    sheet.Rule(1, h, 2, h);
    sheet.Font(3, h, 3, h, 19);
    sheet.Centre(3, h, 3, h);
    sheet.Rule(3, h, 3, h);
    sheet.Value(byTime ? "Time" : "Area", 3, h);

    // The division's games, read once, a game set to a row by game number.
    CQBGames games(m_pDatabase);
    int nGames = games.ListQBGamesOfDivision(division.GetID());
    if (nGames < 0) {
        ReadFailed("games of " + division.GetDivisionName(), games.GetLastError());
        nGames = 0;
    }
    // The lists hold pointers into games, which must therefore neither be read again nor end while
    // they are in use. The lower bound of 0 keeps a negative set count from becoming a huge size.
    std::vector<std::vector<const CQBGame*>> bySet(std::max(sets, 0));
    for (int i = 0; i < nGames; ++i) {
        const CQBGame* game = games.GetAt(i);
        // A set outside the range has no row, and a negative game number would land in the date
        // and time columns, so such games are left out.
        if (game->GetGameSet() >= 0 && game->GetGameSet() < sets && game->GetGameNumber() >= 0)
            bySet[game->GetGameSet()].push_back(game);
    }
    auto timeOf = [](const CQBGame& game) { return game.GetStartTime().Format(kTimeFormat); };
    for (int g = 0; g < sets; ++g) {
        const int r = h + 1 + g;
        // A set without games keeps its row blank, so set g stays in row 20 + g.
        if (bySet[g].empty()) continue;
        // The set's first game supplies the date and the time or area for the whole row.
        const CQBGame& first = *bySet[g].front();
        sheet.Font(1, r, 2, r, 19);
        sheet.Merge(1, r, 2, r);
        sheet.Centre(1, r, 2, r);
        sheet.Value(first.GetGameTime().Format(kDateFormat), 1, r);
        sheet.Font(3, r, 3, r, 19);
        sheet.Centre(3, r, 3, r);
        sheet.Shrink(3, r);
        if (byTime) sheet.Value(timeOf(first), 3, r);
        else sheet.Text(AreaAbbreviation(first.GetPlayingAreaID()), 3, r);
        for (const CQBGame* game : bySet[g]) {
            // Games stand in every second column: game 0 in column 5, game 1 in column 7. The
            // column to the left of each is ruled with its heading.
            const int c = 2 * game->GetGameNumber() + 5;
            // The column headings are taken from the games of the first set.
            if (g == 0) {
                sheet.Font(c, h, c, h, 19);
                sheet.Centre(c, h, c, h);
                sheet.Shrink(c, h);
                sheet.Rule(c - 1, h, c, h);
                sheet.Rule(c, h, c, h);
                if (byTime) sheet.Text(AreaAbbreviation(game->GetPlayingAreaID()), c, h);
                else sheet.Value(timeOf(*game), c, h);
            }
            sheet.Font(c, r, c, r, 19);
            sheet.Centre(c, r, c, r);
            // The helper keeps a match-up such as "1-2" as text.
            sheet.Value(game->GetMatchUp(), c, r);
        }
    }
    // With 6 sets this evens out rows 26 to 28; with 9 it starts at row 29 and does nothing.
    sheet.RowHeights(h + 1 + sets, kScheduleLastRow, 19);

    // Without sportsmanship the results move up into that table's place.
    int resultsTitle = kSportsmanshipTitleRow;
    if (m_sport.GetSportsmanship()) {
        resultsTitle = kResultsTitleRow;
        const int t = kSportsmanshipTitleRow + 1;
        // The sets take columns 4 to sets + 3 and the average the next one: 6 sets fill columns 4
        // to 9 and leave 10 for "Avg.".
        const int average = sets + 4;
        sheet.TitleBar(kSportsmanshipTitleRow, "Sportsmanship");
        sheet.Font(1, t, 3, t, 18);
        sheet.Merge(1, t, 3, t);
        sheet.Left(1, t, 3, t);
        sheet.Rule(1, t, 3, t);
        sheet.Value("Team", 1, t);
        for (int c = 4; c <= average; ++c) {
            sheet.Font(c, t, c, t, 18);
            sheet.Centre(c, t, c, t);
            sheet.Rule(c, t, c, t);
            sheet.Value(c == average ? CString("Avg.") : CString::Sprintf("GS %d", c - 3), c, t);
        }
        CQBTeams byName(m_pDatabase);
        int n = byName.ListQBTeamsOfDivisionByName(division.GetID(), "");
        if (n < 0) {
            ReadFailed("teams of " + division.GetDivisionName(), byName.GetLastError());
            n = 0;
        }
        for (int k = 0; k < n; ++k) {
            const CQBTeam& team = *byName.GetAt(k);
            const int r = t + 1 + k;
            if (r % 2 == 0) sheet.Grey(1, r, average, r);
            sheet.Merge(1, r, 3, r);
            sheet.Left(1, r, 3, r);
            sheet.Name(team.GetTeamName(), 1, r, 3, 18);
            auto rated = [&](int c, const CString& strText) {
                sheet.Font(c, r, c, r, 18);
                sheet.Centre(c, r, c, r);
                sheet.Shrink(c, r);
                sheet.TwoDecimals(c, r);
                sheet.Value(strText, c, r);
            };
            // Goes through the full game list rather than bySet, hence the second range check on
            // the set. The column depends on the set alone, so of two games of a team in one set
            // the later in the list stays.
            for (int i = 0; i < nGames; ++i) {
                const CQBGame& game = *games.GetAt(i);
                const bool home = game.GetHomeTeamID() == team.GetID();
                if (!home && game.GetAwayTeamID() != team.GetID()) continue;
                if (game.GetGameSet() < 0 || game.GetGameSet() >= sets) continue;
                rated(game.GetGameSet() + 4, !game.GetPlayed() ? CString("-")
                                             : home            ? game.GetHomeSportsmanshipText()
                                                               : game.GetAwaySportsmanshipText());
            }
            const double rating = team.GetSportsmanshipAverage();
            // The average is a dash until the team has both a game and a rating.
            rated(average, team.GetGames() != 0 && !IsNoSportsmanship(rating) ? CString::Sprintf("%0.2f", rating)
                                                                                : CString("-"));
        }
        sheet.RowHeights(t + 1 + n, kSportsmanshipLastRow, 18);
    }

    sheet.TitleBar(resultsTitle, "Results");
    auto number = [&](long lTeamID) {
        // Uses find so that an unknown team gives an empty text and adds no entry to the map.
        auto it = m_teams.find(lTeamID);
        return it == m_teams.end() ? CString() : it->second.second;
    };
    for (int g = 0; g < sets; ++g) {
        const int r = resultsTitle + 1 + g;
        sheet.Font(1, r, 1, r, 16);
        sheet.Value(CString::Sprintf("GS %d", g + 1), 1, r);
        for (const CQBGame* game : bySet[g]) {
            const int n = game->GetGameNumber();
            // Each result takes two merged columns: game 0 has 3 and 4, game 1 has 5 and 6. From
            // the second game on, a rule on the left parts it from its neighbour.
            const int c = 2 * n + 3;
            sheet.Font(c, r, c + 1, r, 16);
            sheet.Merge(c, r, c + 1, r);
            sheet.Centre(c, r, c + 1, r);
            if (n > 0) sheet.LeftRule(c, r, c + 1, r);
            sheet.Shrink(c, r);
            sheet.Value(CompactResultText(*game, number(game->GetHomeTeamID()), number(game->GetAwayTeamID())), c, r);
        }
    }
    // Nine sets under a title in row 43 end at row 52, just within one piece.
    return resultsTitle + std::max(sets, 0);
}

// Writes one row for each scheduled game and returns the last row used, which is the heading row
// when there are no games. The list may run over several pieces, each of which gets its own
// headings.
int CDivisionReport::FillLong(Sheet& sheet, const CQBDivision& division, int nTitleRow) {
    const int w = sheet.width;
    const bool rated = m_sport.GetSportsmanship();
    const int h = nTitleRow + 1;
    // The home side takes a name of three columns from 6 and a score in 9. A rating in column 10
    // pushes the away side on to 11.
    const int away = rated ? 11 : 10;
    sheet.TitleBar(nTitleRow, "Schedule");
    // The column headings, under the title and again at the top of every
    // later piece the schedule runs into.
    auto headings = [&](int hr) {
        sheet.Font(1, hr, w, hr, 19, true, kBlack);
        sheet.Rule(1, hr, w, hr);
        auto heading = [&](const char* pszText, int c1, int c2, bool bLeft) {
            if (c2 > c1) sheet.Merge(c1, hr, c2, hr);
            bLeft ? sheet.Left(c1, hr, c2, hr) : sheet.Centre(c1, hr, c2, hr);
            sheet.Value(pszText, c1, hr);
        };
        heading("Date", 1, 2, false);
        heading("Day", 3, 3, false);
        heading("Time", 4, 4, false);
        heading("Area", 5, 5, false);
        heading("Home", 6, 8, true);
        heading("Scr.", 9, 9, false);
        if (rated) heading("S.R.", 10, 10, false);
        heading("Away", away, away + 2, true);
        heading("Scr.", away + 3, away + 3, false);
        if (rated) heading("S.R.", away + 4, away + 4, false);
    };
    headings(h);
    // True for the first row of each piece after the first: rows 53, 105 and so on.
    auto startsPiece = [](int nRow) { return nRow > 1 && (nRow - 1) % kPieceRows == 0; };

    const CString dash = m_bPrintDash ? "-" : "";
    CQBGames games(m_pDatabase);
    int n = games.ListScheduledQBGamesOfDivision(division.GetID(), m_nSortDivision == 0
                                                                       ? CQBGames::ScheduleListOrder::GameSetFirst
                                                                       : CQBGames::ScheduleListOrder::DateFirst);
    if (n < 0) {
        ReadFailed("games of " + division.GetDivisionName(), games.GetLastError());
        n = 0;
    }
    auto teamName = [&](long lTeamID) {
        auto it = m_teams.find(lTeamID);
        return it == m_teams.end() ? CString() : it->second.first;
    };
    // r is the last row written; each game moves it on before writing.
    int r = h;
    CString previousGroup;
    for (int i = 0; i < n; ++i) {
        const CQBGame& game = *games.GetAt(i);
        const COleDateTime day = game.GetGameTime();
        // A blank row between game sets, or between dates.
        CString group;
        // For other sort values the group stays empty, so no blank rows are added.
        if (m_nSortDivision == 0) group = CString::Sprintf("%d", game.GetGameSet());
        else if (m_nSortDivision == 1) group = day.Format(kDateFormat);
        // A piece's headings part the sets there in place of a blank row.
        if (i > 0 && group != previousGroup && !startsPiece(r + 1)) {
            // After row 51 the blank row is 52 and the headings follow in 53. After row 52 the
            // blank is skipped, because the headings in 53 already part the groups.
            ++r;
            sheet.Font(1, r, w, r, 19);
        }
        previousGroup = group;
        ++r;
        // The headings take the piece's first row and the game moves one down: r = 53 puts
        // headings in 53 and the game in 54. Without this step the game would overwrite them.
        if (startsPiece(r)) headings(r++);
        sheet.Font(1, r, w, r, 19);
        sheet.Merge(1, r, 2, r);
        sheet.Centre(1, r, 2, r);
        sheet.Value(day.Format(kDateFormat), 1, r);
        // An invalid date has no weekday; 0 leads to the blank cell below.
        const int weekday = day.GetStatus() == COleDateTime::valid ? day.GetDayOfWeek() : 0;
        sheet.Centre(3, r, 3, r);
        sheet.Value(weekday >= 1 && weekday <= 7 ? kDayNames[weekday] : "", 3, r);
        sheet.Centre(4, r, 4, r);
        sheet.Shrink(4, r);
        sheet.Value(game.GetStartTime().Format(kTimeFormat), 4, r);
        sheet.Centre(5, r, 5, r);
        sheet.Text(AreaAbbreviation(game.GetPlayingAreaID()), 5, r);

        const bool rainOut = game.GetResult().Find(kQBResultRainOut) >= 0;
        const bool bothWin = game.GetResult().Find(kQBResultBothWin) >= 0;
        // Writes one team's half of the row from column c: the name over three columns, the score
        // in c + 3 and, if the sport rates it, the rating in c + 4.
        auto side = [&](int c, bool bHome) {
            sheet.Merge(c, r, c + 2, r);
            sheet.Left(c, r, c + 2, r);
            sheet.Name(teamName(bHome ? game.GetHomeTeamID() : game.GetAwayTeamID()), c, r, 3, 19);
            CString score = dash;
            // An unplayed game keeps the dash, or a blank if the option turns dashes off. A played
            // rain-out shows "CNCL" on both sides, and a double win adds " W" to both scores.
            if (game.GetPlayed())
                score = rainOut ? CString("CNCL")
                                : CString::Sprintf("%d", bHome ? game.GetHomeScore() : game.GetAwayScore()) +
                                      (bothWin ? " W" : "");
            sheet.Centre(c + 3, r, c + 3, r);
            sheet.Value(score, c + 3, r);
            if (!rated) return;
            sheet.Centre(c + 4, r, c + 4, r);
            sheet.Shrink(c + 4, r);
            sheet.TwoDecimals(c + 4, r);
            sheet.Value(game.GetPlayed() ? game.GetSportsmanshipText(bHome) : dash, c + 4, r);
        };
        side(6, true);
        side(away, false);
    }
    return r;
}

// Fills the sheet and then previews it whole or prints it piece by piece. Returns false when the
// scratch workbook cannot be saved, the preview fails or a piece fails to print.
bool CDivisionReport::Print(CReportRun& run, const CQBDivision& division, bool bPreview) {
    IExcelWorkbook& book = run.Book();
    book.SelectSheet(1);
    const Layout layout = Fill(book, division);
    // Failed reads are reported but do not stop the print.
    for (int i = 0; i < m_readErrors.GetSize(); ++i) run.AddFailure(m_readErrors.GetAt(i));
    if (!run.SaveScratch(kScratch)) return false;
    if (bPreview) return run.Preview();
    bool printed = true;
    for (int p : PieceRows(layout.nEndRow)) {
        // Each piece is printed at its full height, so the last area may run past the content and
        // keeps the same scale as the others.
        book.SetPrintArea(Sheet::At(1, p), Sheet::At(layout.nWidth, p + kPieceRows - 1), TRUE, 1, 1);
        // run.Print stands first in the condition so that later pieces are still sent after one
        // has failed.
        printed = run.Print(1, 1) && printed;
    }
    return printed;
}

// Prints or previews the divisions in the order given. A division that fails to print does not
// hold back the next, but a template that does not open ends the list. An exception also ends it
// and becomes a failure of the run. The run is not quit here; that is left to the caller.
void PrintDivisions(CReportRun& run, long lSportID, const CDivisionReportOptions& options,
                    const std::vector<CQBDivision>& divisions, bool bPreview) {
    // Returns before the report is built, so an empty list opens no connection.
    if (divisions.empty()) return;
    CString error;
    const bool read = VkRunGuarded(error, [&] {
        CDivisionReport report(lSportID, options);
        for (const CQBDivision& division : divisions) {
            // Opened for each division, so that no rows or merged cells of the one before remain
            // on the sheet.
            if (!run.OpenNoted(kTemplate)) return true;
            report.Print(run, division, bPreview);
        }
        return true;
    });
    if (!read) run.AddFailure(error);
}
