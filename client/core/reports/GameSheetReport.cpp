/*
 * Gathers the games a user has chosen and prints them through Excel templates, either as one sheet
 * per game or as score cards four to a page. The list loaders supply names with ids, the finder
 * turns a choice into games with their descriptions, and the report writes those games into the
 * cells that a sport's control record names. The control must be opened before a cell is written,
 * because opening it selects the worksheet and sets the key under which cell widths are
 * remembered. A control that cannot be opened costs only its own game or sport, and the rest still
 * print.
 */
#include "client/core/reports/GameSheetReport.h"

#include "desktop/core/TransactionWork.h"
#include "platform/ExcelWorkbook.h"
#include "util/Holds.h"
#include "data/Participants.h"
#include "data/PlayingAreas.h"
#include "data/QBBrackets.h"
#include "data/QBColors.h"
#include "data/QBDivisions.h"
#include "data/QBExcelControls.h"
#include "data/QBGames.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "desktop/core/ReportRun.h"
#include "client/core/reports/StandingsBlock.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// A control's cell that is printed: set, and not "0".
bool IsPrinted(const CString& strCell) { return !strCell.IsEmpty() && strCell != "0"; }

// The day alone (midnight) of a date and time.
COleDateTime DayOf(const COleDateTime& dt) { return COleDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0); }

}  // namespace

// ---- the lists

bool CGameSheetLists::LoadAreas(std::vector<CIdEntry>& areas, CString& strError) {
    // The list is emptied before the query and again when it fails, so a caller gets either the
    // areas just read or nothing, never entries of an earlier call.
    areas.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CPlayingAreas table;
        std::vector<CPlayingAreas::DisplayName> names;
        if (!table.ListPlayingAreaDisplayNames(names)) {
            strError = table.GetLastError();
            return false;
        }
        for (const auto& n : names) areas.push_back({n.text, n.id});
        return true;
    });
    if (!ok) areas.clear();
    return ok;
}

// Divisions and brackets share one list and are told apart by the sign of the id: a bracket "Gold"
// with id 12 becomes "Gold (Bracket)" with -12, while a division keeps its positive id. If the
// brackets cannot be read, the divisions already added are dropped too.
bool CGameSheetLists::LoadDivisions(long lSportID, std::vector<CIdEntry>& divisions, CString& strError) {
    divisions.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CQBDivisions table;
        if (table.ListQBDivisionsOfSport(lSportID, true) < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < table.GetSize(); ++i)
            divisions.push_back({table.GetAt(i)->GetDivisionName(), table.GetAt(i)->GetID()});
        CQBBrackets brackets(table.GetDatabase());
        if (brackets.GetQBBracketsByQBSportID(lSportID, "id, bracket_name", "", "") < 0) {
            strError = brackets.GetLastError();
            return false;
        }
        for (int i = 0; i < brackets.GetSize(); ++i)
            divisions.push_back({brackets.GetAt(i)->GetBracketName() + " (Bracket)", -brackets.GetAt(i)->GetID()});
        return true;
    });
    if (!ok) divisions.clear();
    return ok;
}

// Keeps the order in which the query returns the teams. Like the other lists it is all or nothing:
// a failure leaves it empty with the reason in strError.
bool CGameSheetLists::LoadTeams(long lSportID, std::vector<CIdEntry>& teams, CString& strError) {
    teams.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CQBTeams table;
        if (table.ListQBTeamsOfSportByName(lSportID) < 0) {
            strError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < table.GetSize(); ++i) teams.push_back({table.GetAt(i)->GetTeamName(), table.GetAt(i)->GetID()});
        return true;
    });
    if (!ok) teams.clear();
    return ok;
}

// Compares the whole text and takes the first match, so of two entries with the same text the
// later one cannot be reached. 0 means empty text or no match; a bracket's id comes back negative,
// so a test for "found" has to be against 0 and not for a positive id.
long CGameSheetLists::IDOfText(const std::vector<CIdEntry>& entries, const CString& strText) {
    if (strText.IsEmpty()) return 0;
    for (const CIdEntry& e : entries)
        if (e.text == strText) return e.id;
    return 0;
}

// ---- the games

bool FindGameSheetGames(const CGameSheetChoice& choice, long lSportID, const CString& strSportName,
                        const CString& strTermName, std::vector<CGameSheetGame>& games, CString& strError) {
    games.clear();
    // Both ends are cut to midnight, so a time of day carried in the chosen dates does not reach
    // the search: the 14th at 17:30 becomes the 14th at 0:00. The time window travels apart from
    // them, in startTime and endTime.
    const COleDateTime firstDay = DayOf(choice.firstDate), lastDay = DayOf(choice.lastDate);
    // This branch asks the database nothing and always yields exactly one game.
    if (choice.nScope == CGameSheetChoice::Creator && choice.bNewGame) {
        // A game that is not in the schedule, named by the panel's texts;
        // a team or area typed without naming one of the list stays a text.
        CGameSheetGame g;
        // Without a listed area the id is -1. Both writers look an area up only for an id above 0
        // and otherwise print strAreaText.
        g.game.SetPlayingAreaID(choice.lAreaID > 0 ? choice.lAreaID : -1);
        // A side without a listed team gets 0 and not -1, and the difference matters: the score
        // card prints the typed name for 0 but leaves the cell empty for a negative id.
        g.game.SetHomeTeamID(choice.lHomeTeamID > 0 ? choice.lHomeTeamID : 0);
        g.game.SetAwayTeamID(choice.lAwayTeamID > 0 ? choice.lAwayTeamID : 0);
        g.game.SetGameTime(firstDay);
        g.game.SetStartTime(choice.startTime);
        // Keeps the game sheet from putting a seed in brackets before the team names.
        g.game.SetPlayoff(false);
        // These are the texts that DescribeQBGame supplies for a stored game, so the writers can
        // read the description without asking which kind of game they have.
        g.description.sport = strSportName;
        g.description.divisionOrBracket = choice.strDivision;
        g.description.leagueOrRound = choice.strLeague;
        g.description.homeTeam = choice.strHome;
        g.description.awayTeam = choice.strAway;
        g.description.term = strTermName;
        g.lSportID = lSportID;
        g.strAreaText = choice.strArea;
        games.push_back(g);
        return true;
    }
    const bool ok = VkRunGuarded(strError, [&] {
        CQBGames table;
        int n = 0;
        if (choice.nScope == CGameSheetChoice::CurrentSport) {
            // Only this scope is confined to lSportID. The unplayed search below is not given the
            // sport and can return games of several, which is why each game carries its own sport
            // id.
            n = table.GetScheduleQBGamesBetweenDates(lSportID, firstDay, lastDay, "", true);
        } else {
            // For a scope other than Creator only the two days are set, and the remaining fields
            // keep the search's defaults.
            CQBUnplayedGameSearch search;
            search.firstDay = firstDay;
            search.lastDay = lastDay;
            if (choice.nScope == CGameSheetChoice::Creator) {
                // The window as typed, both ends included; without Time the
                // days alone.
                search.bTimeOfDay = choice.bTime;
                search.startTime = choice.startTime;
                search.endTime = choice.endTime;
                search.lPlayingAreaID = choice.lAreaID;
                search.lHomeTeamID = choice.lHomeTeamID;
                search.lAwayTeamID = choice.lAwayTeamID;
                search.lQBLeagueID = choice.lLeagueID;
                // The ids are handed on with their sign, so a negative bracket id from
                // LoadDivisions would reach the search as it is.
                search.lQBDivisionID = choice.lDivisionID;
            }
            n = table.ListUnplayedQBGames(search);
        }
        if (n < 0) {
            strError = table.GetLastError();
            return false;
        }
        // The rows are copied out before the first one is described, so the loop below does not
        // depend on the table still holding them while DescribeQBGame works on that same object.
        std::vector<CQBGame> found;
        for (int i = 0; i < n; ++i) found.push_back(*table.GetAt(i));
        for (const CQBGame& game : found) {
            CGameSheetGame g;
            g.game = game;
            g.description = table.DescribeQBGame(&game);
            g.lSportID = game.GetQBSportID(table.GetDatabase());
            games.push_back(g);
        }
        return true;
    });
    if (!ok) games.clear();
    return ok;
}

// ---- the report

CGameSheetReport::CGameSheetReport(CReportRun& run, CDatabase* pDatabase) : m_run(run), m_pDatabase(pDatabase) {}

// The games table is made only for its database pointer. It is declared before the report and so
// outlives it, which the report needs because it keeps the bare pointer. The count returned is of
// sheets or pages that printed; a page of four score cards counts as one.
int CGameSheetReport::Print(CReportRun& run, const std::vector<CGameSheetGame>& games, bool bScoreCards) {
    CQBGames connection;
    CGameSheetReport report(run, connection.GetDatabase());
    return bScoreCards ? report.PrintScoreCards(games) : report.PrintGameSheets(games);
}

// Checks the file name twice, first as text and then as the path it resolves to on disk.
// strTemplate is set only on success, to the folder and the name as given, such as
// "GameSheets/Soccer.xls", and not to the resolved path.
bool CGameSheetReport::TemplateOfControl(const char* pszFolder, const CString& strFileName, CString& strTemplate,
                                         CString& strError) {
    const CString refusal = CString::Sprintf("Invalid Control: the file name \"%s\" must name a file of the %s folder.",
                                             strFileName, pszFolder);
    if (!CQBExcelControl::IsBareFileName(strFileName)) {
        strError = refusal;
        return false;
    }
    // A link in the folder that leads out of it is refused as well.
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(ReportTemplatePath(pszFolder).str()), ec);
    // weakly_canonical follows links but accepts a path whose last part does not exist, so a
    // missing template is not refused here and comes to light only when the workbook is opened.
    const fs::path file = fs::weakly_canonical(folder / strFileName.str(), ec);
    // The parent has to be the folder itself, so a link that leads into one of its subfolders is
    // refused as well.
    if (ec || file.parent_path() != folder) {
        strError = refusal;
        return false;
    }
    strTemplate = CString(pszFolder) + "/" + strFileName;
    return true;
}

// No id, a failed query and a missing row all give false and leave control untouched. The record
// is copied because the table that holds it ends with this method.
bool CGameSheetReport::LoadControl(long lControlID, CQBExcelControl& control) {
    if (lControlID <= 0) return false;
    CQBExcelControls controls(m_pDatabase);
    if (controls.GetQBExcelControlByID(lControlID, "", "") <= 0) return false;
    control = *controls.GetAt(0);
    return true;
}

// Loads the control, checks its file name, opens the workbook and selects the worksheet, in that
// order, stopping at the first step that fails. After false the selected sheet and m_strSheet need
// not belong to this control, so the caller must not write or print.
bool CGameSheetReport::OpenControl(long lControlID, const char* pszFolder, const CString& strNotFound,
                                   const CString& strNoSheet, CQBExcelControl& control) {
    if (!LoadControl(lControlID, control)) {
        m_run.AddFailure(strNotFound);
        return false;
    }
    CString strTemplate, error;
    if (!TemplateOfControl(pszFolder, control.GetFileName(), strTemplate, error)) {
        m_run.AddFailure(error);
        return false;
    }
    if (!m_run.OpenNoted(strTemplate)) return false;
    if (control.GetWorksheetNumber() <= 0) {
        m_run.AddFailure(strNoSheet);
        return false;
    }
    m_run.Book().SelectSheet(control.GetWorksheetNumber());
    // Template and worksheet number together, such as "GameSheets/Soccer.xls#2", keep cell B3 of
    // one sheet apart from B3 of another in the remembered widths.
    m_strSheet = CString::Sprintf("%s#%d", strTemplate, control.GetWorksheetNumber());
    return true;
}

// Returns the name, cut if it would not fit the cell even at the smaller of the cell's own font
// size and kLeastPrintedNameSize. Width and size are asked of the workbook once per sheet and cell
// and then reused, also when the same template is opened again, so nothing here may change a
// column width or font between two calls.
CString CGameSheetReport::FitToCell(const CString& strCell, const CString& strName) {
    const auto key = std::make_pair(m_strSheet, strCell);
    auto it = m_cellFits.find(key);
    if (it == m_cellFits.end()) {
        double width = 0, size = 0;
        // A cell that cannot be measured is remembered as 0 and 0, so it is not asked about again
        // and its names are written uncut.
        if (!m_run.Book().GetCellFit(strCell, width, size)) width = size = 0;
        it = m_cellFits.emplace(key, std::make_pair(width, size)).first;
    }
    const auto [width, size] = it->second;
    return size > 0 ? CutNameToFit(strName, width, std::min<double>(size, kLeastPrintedNameSize)) : strName;
}

// Gives -1 when the sport is not found; the game sheet passes that on as the term in the search
// for holds.
long CGameSheetReport::TermOfSport(long lSportID) {
    CQBSports sports(m_pDatabase);
    return sports.GetQBSportByID(lSportID, "term_id", "") > 0 ? sports.GetAt(0)->GetTermID() : -1;
}

// Builds at most nSpots lines in the roster's order. The limit counts lines and not roster rows:
// with 12 spots and 15 players of whom 2 are gone, the first 12 of the remaining 13 are listed. No
// team, no spots, or a roster that is empty or cannot be read gives no lines, as for a composed
// game whose team was only typed.
std::vector<CGameSheetReport::RosterLine> CGameSheetReport::RosterLines(long lTeamID, long lSportID, long lTermID,
                                                                        const COleDateTime& gameDay, int nSpots) {
    std::vector<RosterLine> lines;
    if (lTeamID <= 0 || nSpots <= 0) return lines;
    CQBRosters roster(m_pDatabase);
    if (roster.GetTeamRoster(lTeamID, "participant_id, captain", false) <= 0) return lines;
    CParticipants people(m_pDatabase);
    CHolds holds(m_pDatabase);
    for (int i = 0; i < roster.GetSize() && static_cast<int>(lines.size()) < nSpots; ++i) {
        const CQBRoster& row = *roster.GetAt(i);
        // A player who is gone leaves no gap: the next one takes the line.
        if (people.GetParticipantByID(row.GetParticipantID(),
                                      "id, member_id_last_four, last_name, first_name, mi, qb_active", "") <= 0)
            continue;
        const CParticipant& person = *people.GetAt(0);
        RosterLine line;
        // Excel takes a leading apostrophe as the mark of a text cell and does not show it, so
        // digits 0042 print as ".........0042" with their zeros kept.
        line.id = "'........." + person.GetMemberIDLastFour();
        line.name = person.GetFullName();
        if (row.GetCaptain()) line.name = "(C) " + line.name;
        // An ineligible player is not checked for holds, so a line carries one of the two marks at
        // most.
        if (!person.GetQBActive()) {
            line.name += " **** Ineligible ****";
        } else {
            // Holds of the game's term, sport and team, judged on the
            // game's day.
            const int n = holds.GetHoldsByParticipantIDAndOptions(person.GetID(), lTermID, lSportID, lTeamID);
            for (int h = 0; h < n; ++h)
                if (holds.GetAt(h)->IsInForceOn(gameDay)) {
                    // One hold in force is enough; leaving the loop keeps the mark from being
                    // added once per hold.
                    line.name += " **** Suspended ****";
                    break;
                }
        }
        lines.push_back(line);
    }
    return lines;
}

// Writes line i at i times nLineSpace rows below the first cell: from B12 with a space of 2 the
// lines land in B12, B14 and B16. Cells past the last line are not touched, so whatever the sheet
// held there stays.
void CGameSheetReport::WriteRosterColumn(const CString& strFirstCell, int nLineSpace,
                                         const std::vector<CString>& lines, bool bNames) {
    if (!IsPrinted(strFirstCell)) return;
    const CString letters = GetCellColumn(strFirstCell);
    const int row = GetCellRow(strFirstCell);
    for (size_t i = 0; i < lines.size(); ++i) {
        const CString cell = CString::Sprintf("%s%d", letters, row + static_cast<int>(i) * nLineSpace);
        // The id lines carry the report's own text mark; names stand as they
        // are, the lines of a column as wide as its first.
        if (bNames) m_run.Book().SetCellText(FitToCell(strFirstCell, lines[i]), cell);
        else m_run.Book().SetCellValue(lines[i], cell, FALSE);
    }
}

// Fills the worksheet that OpenControl selected with one game. Fields whose control cell is empty
// or "0" are left out, and nothing is cleared beforehand, so the sheet has to come straight from
// its template.
void CGameSheetReport::WriteGameSheet(const CGameSheetGame& g, const CQBExcelControl& c) {
    IExcelWorkbook& book = m_run.Book();
    // Names, dates and times, written as they stand.
    // A name too long for its cell at a readable size is cut with an
    // ellipsis rather than shrunk past reading.
    auto put = [&](const CString& strCell, const CString& strValue) {
        if (IsPrinted(strCell)) book.SetCellText(FitToCell(strCell, strValue), strCell);
    };
    const CQBGame& game = g.game;
    const CQBGameDescription& d = g.description;
    CQBTeams teams(m_pDatabase);
    auto team = [&](long lID) {
        CQBTeam row;  // a team not found: id -1, no colour
        // Only the id and the colour are read, so the row has no name to print; the names on the
        // sheet come from the description.
        if (lID > 0 && teams.GetQBTeamByID(lID, "id, qb_color_id", "") > 0) row = *teams.GetAt(0);
        return row;
    };
    const CQBTeam home = team(game.GetHomeTeamID()), away = team(game.GetAwayTeamID());

    put(c.GetSportCell(), d.sport);
    put(c.GetDateCell(), game.GetGameTime().Format("%A %m/%d/%Y"));
    // The # drops the leading zero, giving 7:05 PM instead of 07:05 PM.
    put(c.GetTimeCell(), game.GetStartTime().Format("%#I:%M %p"));
    if (IsPrinted(c.GetFieldCell())) {
        CPlayingAreas areas(m_pDatabase);
        const CString area =
            game.GetPlayingAreaID() > 0 ? areas.GetPlayingAreaDisplayName(game.GetPlayingAreaID()) : CString();
        // The typed text also stands in when a stored area yields no name.
        put(c.GetFieldCell(), area.IsEmpty() ? g.strAreaText : area);
    }
    put(c.GetDivisionCell(), d.divisionOrBracket);
    put(c.GetLeagueCell(), d.leagueOrRound);
    // In a playoff the seed goes before the name, as in "(3) Falcons"; otherwise the name stands
    // alone.
    auto side = [&](const CString& strSeed, const CString& strName) {
        return game.GetPlayoff() ? CString::Sprintf("(%s) %s", strSeed, strName) : strName;
    };
    put(c.GetHomeTeamCell(), side(game.GetHomeSeed(), d.homeTeam));
    put(c.GetAwayTeamCell(), side(game.GetAwaySeed(), d.awayTeam));
    CQBColors colors(m_pDatabase);
    // Without a colour the cell is not written at all and keeps what the template has in it.
    if (home.GetQBColorID() > 0) put(c.GetHomeColorCell(), colors.GetColorName(home.GetQBColorID()));
    if (away.GetQBColorID() > 0) put(c.GetAwayColorCell(), colors.GetColorName(away.GetQBColorID()));

    const long lTermID = TermOfSport(g.lSportID);
    const COleDateTime day = DayOf(game.GetGameTime());
    // The loop runs over the addresses of the two local rows, and comparing the address tells home
    // from away; iterating over copies would make both sides take the away cells.
    for (const CQBTeam* t : {&home, &away}) {
        const bool isHome = t == &home;
        const CString idCell = isHome ? c.GetHomeIDCell() : c.GetAwayIDCell();
        const CString nameCell = isHome ? c.GetHomeRosterCell() : c.GetAwayRosterCell();
        if (!IsPrinted(idCell) && !IsPrinted(nameCell)) continue;
        // Both columns take the control's number of lines.
        std::vector<CString> ids, names;
        // The roster is read once for both columns, so the id and the name on the same line belong
        // to the same player.
        for (const RosterLine& line : RosterLines(t->GetID(), g.lSportID, lTermID, day, c.GetRosterSpots())) {
            ids.push_back(line.id);
            names.push_back(line.name);
        }
        WriteRosterColumn(idCell, c.GetLineSpace(), ids, false);
        WriteRosterColumn(nameCell, c.GetLineSpace(), names, true);
    }
}

// Opens the control anew for each game, even when the sport is the same as before. WriteGameSheet
// clears nothing, so on a reused sheet a roster of 8 after one of 12 would leave the last four
// players of the earlier team standing. Only the control's id is remembered per sport.
int CGameSheetReport::PrintGameSheets(const std::vector<CGameSheetGame>& games) {
    int printed = 0;
    CQBSports sports(m_pDatabase);
    std::map<long, long> controlOfSport;  // looked up once per sport
    for (const CGameSheetGame& g : games) {
        auto found = controlOfSport.find(g.lSportID);
        if (found == controlOfSport.end())
            found = controlOfSport.emplace(g.lSportID, g.lSportID > 0 ? sports.GetGamesheetControlID(g.lSportID) : -1)
                        .first;
        const CString sport = g.description.sport;
        CQBExcelControl control;
        if (!OpenControl(found->second, "GameSheets", "Gamesheet Control not found for '" + sport + "'.",
                         "Invalid Control for '" + sport + "'.  No Worksheet_Number set.", control))
            continue;
        WriteGameSheet(g, control);
        // Only sheets that did print are counted, while the scratch copy is saved either way.
        if (m_run.Print(1, 1)) ++printed;
        m_run.SaveScratch("SaveTest.xls");
    }
    return printed;
}

// The control names the cells of the top left card, and the offsets move them to the other
// positions: a home team cell B3 with a column factor of 6 and a row factor of 20 becomes H23 at
// the bottom right. A null game blanks the position.
void CGameSheetReport::WriteScoreCard(const CGameSheetGame* g, const CQBExcelControl& c, int nColumnOffset,
                                      int nRowOffset) {
    IExcelWorkbook& book = m_run.Book();
    // Names too long for their cell at a readable size are cut, as on
    // game sheets.
    auto put = [&](const CString& strCell, const CString& strValue) {
        // Tested before the shift, because an unset cell has no column or row to add to.
        if (!IsPrinted(strCell)) return;
        const CString cell =
            GetCellName(GetCellColumnNumber(strCell) + nColumnOffset, GetCellRow(strCell) + nRowOffset);
        // The width is asked for the shifted cell, so each of the four positions is fitted to its
        // own column.
        book.SetCellText(FitToCell(cell, strValue), cell);
    };
    if (!g) {
        // A position the page leaves empty holds no card of an earlier page.
        put(c.GetHomeTeamCell(), "");
        put(c.GetAwayTeamCell(), "");
        put(c.GetHeaderCell(), "");
        return;
    }
    const CQBGame& game = g->game;
    CQBTeams teams(m_pDatabase);
    // A team by id; the composed game's typed name for none (0); a side
    // without a team yet (a playoff place holder) stays empty.
    auto name = [&](long lID, const CString& strTyped) {
        if (lID > 0) return teams.GetTeamNameByID(lID);
        return lID == 0 ? strTyped : CString();
    };
    put(c.GetHomeTeamCell(), name(game.GetHomeTeamID(), g->description.homeTeam));
    put(c.GetAwayTeamCell(), name(game.GetAwayTeamID(), g->description.awayTeam));
    // The heading joins day, time and the short area name, as in "3/7 6:30 PM F2". The area is
    // looked up only when the control prints this cell.
    if (IsPrinted(c.GetHeaderCell())) {
        CPlayingAreas areas(m_pDatabase);
        const CString area =
            game.GetPlayingAreaID() > 0 ? areas.GetAreaAbbreviation(game.GetPlayingAreaID()) : g->strAreaText;
        put(c.GetHeaderCell(), CString::Sprintf("%s %s %s", game.GetGameTime().Format("%#m/%#d"),
                                                game.GetStartTime().Format("%#I:%M %p"), area));
    }
}

// Groups pointers into games, so that vector must stay unchanged while this runs. Sports do not
// share a page: games of sports 7, 3 and 7 give a page with two cards for 7 and then one for 3.
// The result counts printed pages, not cards.
int CGameSheetReport::PrintScoreCards(const std::vector<CGameSheetGame>& games) {
    // The games of each sport, the sports in the order of their first game.
    std::vector<long> sportOrder;
    std::map<long, std::vector<const CGameSheetGame*>> bySport;
    for (const CGameSheetGame& g : games) {
        // This test has to come before the next line, where operator[] creates the entry; the map
        // itself sorts by id and cannot give the order of first appearance.
        if (!bySport.count(g.lSportID)) sportOrder.push_back(g.lSportID);
        bySport[g.lSportID].push_back(&g);
    }
    int pages = 0;
    CQBSports sports(m_pDatabase);
    for (long lSportID : sportOrder) {
        const std::vector<const CGameSheetGame*>& list = bySport[lSportID];
        CQBExcelControl control;
        if (!OpenControl(lSportID > 0 ? sports.GetScorecardControlID(lSportID) : -1, "ScoreCards",
                         "Score Card Control not found.", "Invalid Control. No Worksheet_Number set.", control))
            continue;
        // Positions 1 to 4: top left, top right, bottom left, bottom right.
        for (size_t first = 0; first < list.size(); first += 4) {
            // The workbook stays open across a sport's pages, so all four positions are written
            // every time: with 5 games the second page holds the fifth and three blanked cards.
            // The remainder of pos by 2 picks the column and the quotient the row, so position 2
            // is shifted down only.
            for (size_t pos = 0; pos < 4; ++pos)
                WriteScoreCard(first + pos < list.size() ? list[first + pos] : nullptr, control,
                               pos % 2 ? control.GetColumnFactor() : 0, pos / 2 ? control.GetRowFactor() : 0);
            if (m_run.Print(1, 1)) ++pages;
        }
        // Saved once after the sport's last page, so the scratch copy shows that page and not the
        // earlier ones.
        m_run.SaveScratch("SaveTest.xls");
    }
    return pages;
}
