/*
 * Checks rights, reads filter choices and games through the table classes, and turns the typed
 * grid texts into a result that CQBScoreOperations writes. A save keeps a fixed order: the right,
 * the game id, a fresh LoadGame, BuildScore on that read, the stamps that let the write notice a
 * change made meanwhile, and last the write itself. Reads report a database error through
 * strError, commands report through CScoreFailure. The table objects share the one connection in
 * m_pDatabase, and the mode given at construction decides whether the league and division ids mean
 * leagues and divisions or brackets and rounds.
 */
#include "client/core/scores/ScoreEntryLogic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "client/core/shell/ClientState.h"
#include "desktop/core/TransactionWork.h"
#include "data/QBBrackets.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "dbcore/VkSqlDialect.h"

namespace {

const char* const kGameGone = "Game no lnger exists.\n\nPossible cause(s):\n\tGame deleted by another user.";

// Comparing the characters directly keeps the result independent of the locale and accepts a char
// of any value, negative ones included.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Where the digits of a number start: after leading blanks and a sign.
const char* NumberStart(const CString& strText, bool& bNegative) {
    // p points into strText's own buffer, so the result is good only while the caller's string
    // lives unchanged.
    const char* p = strText;
    while (IsBlank(*p)) ++p;
    bNegative = *p == '-';
    // One sign at most is skipped: for "--5" the pointer stops at the second minus, which
    // ScoreOfCell then takes as no number.
    if (*p == '+' || *p == '-') ++p;
    return p;
}

// A substring search, so the mark counts wherever it stands in the result text.
bool ResultContains(const CString& strText, const char* mark) { return strText.Find(mark) >= 0; }

// A score cell holding a number below 0 ("-5"): not a score left out.
bool IsNegativeScoreText(const CString& strText) {
    // The text itself is tested because ScoreOfCell gives -1 both for "-1" and for an empty cell,
    // so its value can't tell the two apart.
    bool negative = false;
    // Without a minus the loop ends at once. Leading zeros are passed over, so "-05" is negative
    // at the 5, while "-0" and "-abc" run out and are not.
    for (const char* p = NumberStart(strText, negative); negative && *p >= '0' && *p <= '9'; ++p)
        if (*p != '0') return true;
    return false;
}

bool Refuse(CScoreFailure& failure, const char* pszTitle, const CString& strText, bool bAtEntryGrid = true,
            bool bFromDatabase = false) {
    // Fills everything but stale, so a caller may set stale before or after this call. The result
    // is false in every case, which lets a command refuse with a single return statement.
    failure.title = pszTitle;
    failure.text = strText;
    failure.atEntryGrid = bAtEntryGrid;
    failure.fromDatabase = bFromDatabase;
    return false;
}

// The failure of a score operation, as it tells it.
bool FailedOperation(CScoreFailure& failure, const CQBScoreOperations& operations, bool bAtEntryGrid = true) {
    // The texts are read from the operations object itself, so it must be the same object whose
    // call has just failed.
    return Refuse(failure, operations.GetErrorTitle(), operations.GetLastError(), bAtEntryGrid,
                  operations.IsLastErrorFromDatabase());
}

bool RefuseRight(CScoreFailure& failure, const char* pszWhat) {
    // pszWhat completes the sentence: "edit league scores" gives "You do not have the right to
    // edit league scores."
    return Refuse(failure, "Access denied.", CString("You do not have the right to ") + pszWhat + ".");
}

// Appends the loaded rows of a table as choices; false with the table's
// text when the query failed.
template <class Table, class Text>
bool AddChoices(int nLoaded, Table& table, std::vector<CIdEntry>& choices, CString& strError, Text text) {
    // Callers pass the query call itself as nLoaded. It runs before this body and the table comes
    // in by reference, so the rows are there by now. A count of 0 is a success that adds nothing.
    if (nLoaded < 0) {
        strError = table.GetLastError();
        return false;
    }
    // Rows are appended and choices is not cleared, which lets LoadTeamChoices gather several
    // brackets in one list.
    for (int i = 0; i < table.GetSize(); ++i) choices.push_back({text(*table.GetAt(i)), table.GetAt(i)->GetID()});
    return true;
}

}  // namespace

// ------------------------------------------------------------------ filters

CScoreEntryLogic::CScoreEntryLogic(CDatabase* pDatabase, VkScoreMode mode, long lSportID)
    : m_pDatabase(pDatabase), m_mode(mode), m_lSportID(lSportID) {
    if (!m_pDatabase) {
        m_ownDatabase = std::make_shared<CDatabase>();
        // If Open throws, the constructor does not finish and m_ownDatabase releases the object,
        // so nothing leaks.
        m_ownDatabase->Open(CVkSqlDialect::GetDatabaseDSN(), FALSE, FALSE, "ODBC;", TRUE);
        // The rest of the class uses only the raw pointer, whoever owns the connection. It stays
        // good for copies too, since they hold m_ownDatabase along with it.
        m_pDatabase = m_ownDatabase.get();
    }
}

// A borrowed connection is left to its owner. An own one goes with the last copy that shares it.
CScoreEntryLogic::~CScoreEntryLogic() = default;

bool CScoreEntryLogic::LoadSport(CScoreSport& sport) const {
    CString error;
    // error is local and dropped, so the caller learns only that the read gave nothing, not why.
    return VkRunGuarded(error, [&] {
        CQBSports sports(m_pDatabase);
        // A failed query (below 0) and a missing sport (0) end the same way, and sport keeps the
        // values the caller had put in it.
        if (sports.GetQBSportByID(m_lSportID, "", "") <= 0) return false;
        const CQBSport* row = sports.GetAt(0);
        sport.scoringModel = row->GetScoringModel();
        sport.sportsmanship = row->GetSportsmanship();
        sport.participants = row->GetParticipants();
        return true;
    });
}

bool CScoreEntryLogic::LoadLeagueChoices(std::vector<CIdEntry>& choices, CString& strError) const {
    choices.clear();
    strError.Empty();
    bool ok = true;
    if (m_mode == VkScoreMode::Bracket) {
        CQBBrackets brackets(m_pDatabase);
        ok = AddChoices(brackets.GetQBBracketsByQBSportID(m_lSportID, "id, bracket_name", "", ""), brackets, choices,
                        strError, [](const CQBBracket& b) { return b.GetBracketName(); });
    } else {
        ok = CChoiceLists::LoadLeagues(m_lSportID, choices, strError, m_pDatabase);
    }
    // A failure must not leave part of a list behind, so the caller sees either the whole list or
    // an empty one.
    if (!ok) choices.clear();
    return ok;
}

bool CScoreEntryLogic::LoadDivisionChoices(long lLeagueID, std::vector<CIdEntry>& choices, CString& strError) const {
    choices.clear();
    strError.Empty();
    bool ok = true;
    // In this mode lLeagueID holds a bracket id and the choices are rounds. The rows read are
    // games, so the id and the text both come from the round id and not from the row's own id,
    // which is why AddChoices does not fit here.
    if (m_mode == VkScoreMode::Bracket) {
        CQBGames games(m_pDatabase);
        const int n =
            lLeagueID > 0 ? games.GetPlayoffRoundIDsByQBBracketID(lLeagueID) : games.GetPlayoffRoundIDsByQBSportID(m_lSportID);
        if (n < 0) {
            strError = games.GetLastError();
            ok = false;
        }
        // A game without a round gives no choice: 0 is "<none>".
        for (int i = 0; ok && i < games.GetSize(); ++i) {
            const long lRound = games.GetAt(i)->GetPlayoffRoundID();
            if (lRound > 0) choices.push_back({CQBGame::PlayoffRoundName(lRound), lRound});
        }
    } else {
        CQBDivisions divisions(m_pDatabase);
        const int n = lLeagueID > 0
                          ? divisions.ListQBDivisionsOfLeague(lLeagueID, std::nullopt, "id, division_name", true, true)
                          : divisions.ListQBDivisionsOfSport(m_lSportID, true);
        ok = AddChoices(n, divisions, choices, strError, [](const CQBDivision& d) { return d.GetDivisionName(); });
    }
    if (!ok) choices.clear();
    return ok;
}

bool CScoreEntryLogic::LoadTeamChoices(long lLeagueID, long lDivisionID, std::vector<CIdEntry>& choices,
                                       CString& strError) const {
    choices.clear();
    strError.Empty();
    CQBTeams teams(m_pDatabase);
    auto name = [](const CQBTeam& t) { return t.GetTeamName(); };
    bool ok = true;
    if (m_mode == VkScoreMode::League) {
        int n;
        if (lDivisionID > 0) n = teams.ListQBTeamsOfDivisionByName(lDivisionID, "id, team_name");
        else if (lLeagueID > 0) n = teams.ListQBTeamsOfLeagueByName(lLeagueID);
        else n = teams.ListQBTeamsOfSportByName(m_lSportID);
        ok = AddChoices(n, teams, choices, strError, name);
    } else {
        // Names are gathered here first and may repeat, within one bracket or across several. The
        // loop at the end moves them to choices without the repeats.
        std::vector<CIdEntry> sides;
        if (lDivisionID <= 0) {
            ok = AddChoices(lLeagueID > 0 ? teams.GetPlayoffTeamNamesByQBBracketID(lLeagueID, 0)
                                          : teams.GetPlayoffTeamNamesByQBSportID(m_lSportID),
                            teams, sides, strError, name);
        } else {
            // A round without a bracket: the round's names in each of the
            // sport's brackets.
            std::vector<long> bracketIDs{lLeagueID};
            // With no bracket chosen the list's one entry is not a bracket id, so it has to be
            // cleared before the sport's brackets are added.
            if (lLeagueID <= 0) {
                CQBBrackets brackets(m_pDatabase);
                bracketIDs.clear();
                if (brackets.GetQBBracketsByQBSportID(m_lSportID, "id", "", "") < 0) {
                    strError = brackets.GetLastError();
                    ok = false;
                }
                for (int i = 0; ok && i < brackets.GetSize(); ++i) bracketIDs.push_back(brackets.GetAt(i)->GetID());
            }
            // The first bracket that fails stops the loop and leaves its reason in strError.
            for (size_t b = 0; ok && b < bracketIDs.size(); ++b)
                ok = AddChoices(teams.GetPlayoffTeamNamesByQBBracketID(bracketIDs[b], lDivisionID), teams, sides,
                                strError, name);
        }
        // A name once: a team that a double elimination holds by its id on
        // one side and by its name on the other is listed with its id.
        std::map<CString, size_t> listed;
        // listed maps a name to its place in choices, which is the list's size just before the
        // push. Given "Hawks" with -1 and then "Hawks" with 12, the first is pushed at place 0 and
        // the second only changes that entry's id to 12. In the other order 12 simply stays, as a
        // positive id is not replaced.
        for (const CIdEntry& e : sides) {
            const auto [at, added] = listed.emplace(e.text, choices.size());
            if (added) choices.push_back(e);
            else if (choices[at->second].id <= 0 && e.id > 0) choices[at->second].id = e.id;
        }
    }
    // After a failure the loop above has still copied the names of the brackets read before it, so
    // they are dropped here.
    if (!ok) choices.clear();
    return ok;
}

// -------------------------------------------------------------------- games

bool CScoreEntryLogic::LoadGames(const CScoreFilter& filter, bool bEditScores, std::vector<CScoreGameRow>& rows,
                                 CString& strError) const {
    rows.clear();
    strError.Empty();
    const bool league = m_mode == VkScoreMode::League;
    long lLeague = filter.league;
    // A division or a team overrides the league.
    if (league && (filter.division > 0 || filter.team1 > 0 || filter.team2 > 0)) lLeague = 0;
    CQBGames games(m_pDatabase);
    int n;
    // The tests compare with 0 and not with "above 0" because a name-only playoff side has the id
    // -1 and is a filter too. In the playoff query a side's name is passed only for such a
    // negative id; otherwise an empty string goes in its place.
    if (lLeague == 0 && filter.division == 0 && filter.team1 == 0 && filter.team2 == 0)
        n = games.GetScheduleQBGames(m_lSportID, "", "", bEditScores ? 1 : 0, league ? 4 : 3, true);
    else if (league)
        n = games.ListLeagueQBGamesForScoreEntry(lLeague, filter.division, filter.team1, filter.team2, bEditScores);
    else
        n = games.ListPlayoffQBGamesForScoreEntry(m_lSportID, lLeague, filter.division, filter.team1,
                                                  filter.team1 < 0 ? filter.team1Name : CString(), filter.team2,
                                                  filter.team2 < 0 ? filter.team2Name : CString(), bEditScores);
    if (n < 0) {
        strError = games.GetLastError();
        return false;
    }

    // Names read once each.
    CQBTeams teams(m_pDatabase);
    // The maps live for one call, so each call reads current names. divisionNames is keyed by team
    // id, so two teams of the same division cost two reads. An empty name is kept as well and not
    // asked for again.
    std::map<long, CString> teamNames, divisionNames, bracketNames;
    auto teamName = [&](long lID) {
        auto it = teamNames.find(lID);
        return it != teamNames.end() ? it->second : (teamNames[lID] = teams.GetTeamNameByID(lID));
    };
    auto divisionName = [&](long lTeamID) {
        auto it = divisionNames.find(lTeamID);
        return it != divisionNames.end() ? it->second
                                         : (divisionNames[lTeamID] = teams.GetDivisionNameByQBTeamID(lTeamID));
    };
    auto bracketName = [&](long lID) {
        auto it = bracketNames.find(lID);
        if (it != bracketNames.end()) return it->second;
        CQBBrackets brackets(m_pDatabase);
        // A failed read and a missing bracket both give "<not found>", and that text is cached
        // too, so one bad id costs one query however many games carry it.
        return bracketNames[lID] = brackets.GetQBBracketByID(lID, "id, bracket_name", "") > 0
                                       ? brackets.GetAt(0)->GetBracketName()
                                       : CString("<not found>");
    };
    for (int i = 0; i < games.GetSize(); ++i) {
        const CQBGame& g = *games.GetAt(i);
        CScoreGameRow row;
        row.id = g.GetID();
        row.date = g.GetGameTime().Format("%m/%d/%Y");
        if (row.date.IsEmpty()) row.date = "N/A";
        row.time = g.GetStartTime() == g.GetEndTime() ? CString("N/A") : g.GetStartTime().Format("%I:%M %p");
        // The game's own playoff flag chooses the source, not the mode of the window.
        row.division = g.GetPlayoff() ? bracketName(g.GetQBBracketID()) : divisionName(g.GetHomeTeamID());
        row.home = g.GetSideName(true, teamName);
        row.away = g.GetSideName(false, teamName);
        rows.push_back(row);
    }
    return true;
}

bool CScoreEntryLogic::LoadGame(long lGameID, CQBGame& game, CString& strHomeName, CString& strAwayName, bool& found,
                                CString& strError) const {
    strHomeName.Empty();
    strAwayName.Empty();
    found = false;
    strError.Empty();
    CQBGames games(m_pDatabase);
    CString home, away;
    // The query brings both team names along with the game, so no further reads are needed for
    // them.
    const int n = games.GetQBGameByIDWithTeamNames(lGameID, home, away);
    if (n < 0) {
        strError = games.GetLastError();
        return false;
    }
    // A missing game is not an error: the return is true with found still false, so callers have
    // to check both.
    if (n == 0) return true;
    found = true;
    // The row is copied out because games, which holds it, ends with this function.
    game = *games.GetAt(0);
    // The lambdas ignore the id they are given, since each side's team name is already at hand.
    strHomeName = game.GetSideName(true, [&](long) { return home; });
    strAwayName = game.GetSideName(false, [&](long) { return away; });
    return true;
}

// ----------------------------------------------------------------- commands

bool CScoreEntryLogic::Save(const CScoreEntry& entry, bool bEditScores, CScoreSaveOutcome& outcome,
                            CScoreFailure& failure) {
    // Cleared before the first check, so a refused save can't hand back the sheets of an earlier
    // one.
    outcome.sheets.clear();
    failure = CScoreFailure();
    const bool league = m_mode == VkScoreMode::League;
    if (bEditScores && !(league ? g_CurrentRights.GetEditLeagueScore() : g_CurrentRights.GetEditBracketScore()))
        return RefuseRight(failure, league ? "edit league scores" : "edit bracket scores");
    if (!bEditScores && !(league ? g_CurrentRights.GetAddLeagueScore() : g_CurrentRights.GetAddBracketScore()))
        return RefuseRight(failure, league ? "add league scores" : "add bracket scores");
    if (entry.gameID < 1) return Refuse(failure, "No game selected.", "Select the game to score first.");

    CQBGame game;
    CString home, away, error;
    bool found = false;
    // The game is read again here and not taken from the window, so the checks below run against
    // what is stored now.
    if (!LoadGame(entry.gameID, game, home, away, found, error)) return Refuse(failure, "Error!", error, true, true);
    if (!found) {
        failure.stale = true;
        return Refuse(failure, "Error!", kGameGone, true, true);
    }
    CQBGameScore score;
    // BuildScore starts by resetting score and failure, so the sides and the loaded result can be
    // filled in only after it.
    if (!BuildScore(entry, m_mode, game, home, away, score, failure)) return false;
    // The save refuses a game whose teams changed after this read.
    score.sides = std::make_pair(game.GetHomeTeamID(), game.GetAwayTeamID());
    // An edit refuses a game whose stored result changed after it was loaded.
    if (bEditScores) score.loaded = entry.loadedResult ? *entry.loadedResult : CQBGameResult::Of(game);

    CQBScoreOperations operations(m_pDatabase);
    const bool saved = bEditScores ? operations.SaveEditedResult(entry.gameID, score)
                                   : operations.SaveNewResult(entry.gameID, score);
    if (!saved) {
        // The texts of the refusal are taken first. The read below only decides stale: if that
        // read fails too, its error is dropped and stale stays false.
        FailedOperation(failure, operations);
        // The game as it is stored now, read after the refusal.
        CQBGame now;
        CString nowHome, nowAway;
        bool still = false;
        // stale means the stored game is no longer what this save started from. A missing game is
        // tested first, as now is then only a default object. For a new result it is enough that
        // the game is played by now; for an edit it must still be played with the same result.
        // score.loaded is set on each edit, so reading it there is valid.
        if (LoadGame(entry.gameID, now, nowHome, nowAway, still, error))
            failure.stale = !still || nowHome != home || nowAway != away || (!bEditScores && now.GetPlayed()) ||
                            (bEditScores && (!now.GetPlayed() || CQBGameResult::Of(now) != *score.loaded));
        return false;
    }

    // The statistics sheets: the real teams, the winner first, their
    // division and league names read together.
    if (ResultContains(score.result, kQBResultRainOut)) return true;
    std::vector<long> ids;
    // BuildScore has already shown that the two names are the game's sides, so a name that is not
    // the away side's is the home side's.
    for (const CString& name : {entry.winnerName, entry.loserName}) {
        // A column names the away side when it holds the away side's name.
        const bool isAway = name == away;
        // IsTeamSide takes the home flag, hence the negation. A side that is no real team gets no
        // sheet, so there may be two sheets, one or none.
        if (!game.IsTeamSide(!isAway)) continue;
        CScoreSheetTeam sheet;
        sheet.teamID = isAway ? game.GetAwayTeamID() : game.GetHomeTeamID();
        sheet.team = name;
        outcome.sheets.push_back(sheet);
        ids.push_back(sheet.teamID);
    }
    // The save is done: a failed read leaves the names empty.
    if (game.GetPlayoff()) {
        // Both sides of a playoff game share its round and bracket, so one read serves both
        // sheets.
        CQBBrackets brackets(m_pDatabase);
        const CString bracket = brackets.GetQBBracketByID(game.GetQBBracketID(), "id, bracket_name", "") > 0
                                    ? brackets.GetAt(0)->GetBracketName()
                                    : CString();
        for (CScoreSheetTeam& sheet : outcome.sheets) {
            sheet.division = game.GetPlayoffRoundName();
            sheet.league = bracket;
        }
        return true;
    }
    CQBTeams teams(m_pDatabase);
    std::map<long, CQBTeams::PlaceNames> places;
    teams.GetPlaceNamesByQBTeamIDs(ids, places);
    for (CScoreSheetTeam& sheet : outcome.sheets) {
        // The index operator adds an empty entry for a team the read did not return, so its
        // division and league stay empty.
        sheet.division = places[sheet.teamID].division;
        sheet.league = places[sheet.teamID].league;
    }
    return true;
}

bool CScoreEntryLogic::Delete(long lGameID, CScoreFailure& failure) {
    failure = CScoreFailure();
    const bool league = m_mode == VkScoreMode::League;
    if (!(league ? g_CurrentRights.GetDeleteLeagueScore() : g_CurrentRights.GetDeleteBracketScore()))
        return RefuseRight(failure, league ? "delete league scores" : "delete bracket scores");
    if (lGameID < 1) return Refuse(failure, "No game selected.", "Select the game whose score to delete first.", false);
    CQBScoreOperations operations(m_pDatabase);
    if (operations.DeleteResult(lGameID)) return true;
    // The game gone and the failures of the delete itself point at the list.
    const CString title = operations.GetErrorTitle();
    // Find must give 0, so "Failed to" counts only at the start of the title. An empty title needs
    // its own test because that search can't match it. The choice hangs on the wording of the
    // titles in CQBScoreOperations: a reworded title moves the balloon from the list to the grid.
    const bool atList = title.IsEmpty() || title.Find("Failed to") == 0;
    return FailedOperation(failure, operations, !atList);
}

bool CScoreEntryLogic::Recalculate(long lDivisionID, CScoreFailure& failure) {
    failure = CScoreFailure();
    // Standings exist for league divisions, so the league right is asked for whatever the mode.
    if (!g_CurrentRights.GetEditLeagueScore()) return RefuseRight(failure, "edit league scores");
    CQBScoreOperations operations(m_pDatabase);
    if (operations.RecalculateQBDivision(lDivisionID)) return true;
    const CString title = operations.GetErrorTitle();
    // The title is compared letter for letter and has to be spelled as the operations spell it.
    // With this title the failure points at the games list, with another at the entry grid.
    return FailedOperation(failure, operations, title != "Error reseting teams:");
}

// -------------------------------------------------------------- conversions

int CScoreEntryLogic::ScoreOfCell(const CString& strText) {
    if (strText.IsEmpty()) return -1;
    bool negative = false;
    const char* p = NumberStart(strText, negative);
    // A text that does not start with a number is no score: not entered,
    // like an empty cell.
    if (*p < '0' || *p > '9') return -1;
    // Digits past the range give the nearest score.
    long long value = 0;
    // Capping at each step keeps value * 10 + 9 far inside long long, however many digits follow.
    // The cap is one above the largest int because the smallest int is that far below zero: a long
    // negative text ends at -2147483648, a long positive one is cut to 2147483647 below.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<long long>(value * 10 + (*p - '0'), std::numeric_limits<int>::max() + 1LL);
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

double CScoreEntryLogic::SportsmanshipOfCell(const CString& strText, const CString& strResult) {
    if (strText.IsEmpty())
        return ResultContains(strResult, kQBResultForfeit) || ResultContains(strResult, kQBResultNoShow) ? kQBNoSportsmanship : -1.0;
    bool negative = false;
    const char* p = NumberStart(strText, negative);
    // Digits with a point, no exponent: never "inf" or "nan".
    double value = 0.0;
    // The pointer is already past the blanks and a plus sign, which from_chars would not accept.
    // Parsing stops at the first character that does not fit, so "8.5abc" gives 8.5 and "1e5"
    // gives 1.
    const auto [end, ec] = std::from_chars(p, p + std::char_traits<char>::length(p), value, std::chars_format::fixed);
    // A text without a number, such as "abc" or blanks alone, is rated 0.0, unlike a truly empty
    // cell. The isfinite test is needed because from_chars reads "inf" and "nan" as values.
    if (ec != std::errc() || !std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

int CScoreEntryLogic::SetsPlayed(const CString& strResult, int nSets) {
    if (nSets == VK_ONE_SET) return 1;
    // A place past the end of the text or holding something other than a digit counts as 0, so
    // short and wordy results need no checks of their own.
    auto digit = [&](int i) {
        const char c = i < strResult.GetLength() ? strResult[i] : '\0';
        return c >= '0' && c <= '9' ? c - '0' : 0;
    };
    const int sum = digit(0) + digit(2);
    if (sum > 0) return sum;
    return nSets == VK_FIVE_SETS ? 5 : 3;
}

bool CScoreEntryLogic::BuildScore(const CScoreEntry& entry, VkScoreMode mode, const CQBGame& game,
                                  const CString& strHomeName, const CString& strAwayName, CQBGameScore& score,
                                  CScoreFailure& failure) {
    // Both outputs start fresh, so nothing from an earlier entry survives in fields that are not
    // set below.
    score = CQBGameScore();
    failure = CScoreFailure();
    // Two names that are the game's two sides, in either order.
    auto theSides = [&](const CString& a, const CString& b) {
        return (a == strHomeName && b == strAwayName) || (a == strAwayName && b == strHomeName);
    };
    // Another user put other teams into the game since the window loaded it.
    if (!(entry.loadedHome.IsEmpty() && entry.loadedAway.IsEmpty()) && !theSides(entry.loadedHome, entry.loadedAway)) {
        failure.stale = true;
        return Refuse(failure, "Error!", CQBGames::kChangedByAnotherUserText, true, true);
    }
    // The two columns hold the game's two sides.
    if (!theSides(entry.winnerName, entry.loserName))
        return Refuse(failure, "Invalid teams.", "Choose the game's two teams in the Winner and Loser columns.");

    const CString& result = entry.result;
    score.result = result;
    // Follows the column and not the numbers: on a tie it still tells which side stands in the
    // Winner column.
    score.homeWon = strHomeName == entry.winnerName;
    // Each side reads the column that holds its name.
    const bool homeInWinner = strHomeName == entry.winnerName;
    const bool awayInWinner = strAwayName == entry.winnerName;
    // A row the layout did not send reads as an empty cell, which ScoreOfCell turns into -1, not
    // entered.
    auto cell = [](const std::vector<CString>& column, size_t i) { return i < column.size() ? column[i] : CString(); };

    // The cells read, each once: a negative number is refused as such.
    bool negative = false;
    // negative is captured by reference and stays set once a cell sets it, so one test after all
    // the reads covers them together.
    auto read = [&negative](const CString& text) {
        negative = negative || IsNegativeScoreText(text);
        return ScoreOfCell(text);
    };
    // Sets that are not read keep 0, while a cell that is read and empty becomes -1.
    int winnerSets[5] = {}, loserSets[5] = {};
    int winner = -1, loser = -1;
    if (entry.scoringModel == 0) {
        score.numberOfSets = 0;
        winner = read(entry.winnerScore);
        loser = read(entry.loserScore);
    } else if (entry.sets == VK_ONE_SET) {
        score.numberOfSets = 1;
        const bool both = ResultContains(result, kQBResultBothWin);
        // With one set the game score is the number of sets won, not the points: 1 to 0 as a rule,
        // 1 to 1 when both win, 0 to 0 for a double result. Points typed as 21 and 15 go to the
        // first set, and the comparison further down sees 1 and 0.
        winner = ResultContains(result, kQBResultDouble) ? 0 : 1;
        loser = ResultContains(result, kQBResultDouble) ? 0 : both ? 1 : 0;
        winnerSets[0] = read(cell(entry.winnerSets, 0));
        loserSets[0] = read(cell(entry.loserSets, 0));
    } else {
        winner = ScoreOfCell(entry.winnerScore);
        loser = ScoreOfCell(entry.loserScore);
        score.numberOfSets = SetsPlayed(result, entry.sets);
        // The rows read follow the sets played, not the layout: "3-0" with five sets chosen adds
        // to 3 and reads three rows, "2-2 Tie" adds to 4 and reads five. "2-0" stores 2 sets but
        // still reads three rows. Even two large digits give no more than 5, the size of the
        // arrays.
        const size_t rows = score.numberOfSets > 3 ? 5 : 3;
        for (size_t i = 0; i < rows; ++i) {
            winnerSets[i] = read(cell(entry.winnerSets, i));
            loserSets[i] = read(cell(entry.loserSets, i));
        }
    }
    if (negative) return Refuse(failure, "Invalid score.", "A score cannot be negative.");

    // Scores not entered are left to the game's own validation ("Enter
    // score."), whichever column lacks one.
    if (winner >= 0 && loser > winner)
        return Refuse(failure, "Invalid score.", "Winning score must be greater than losing score.");
    // Either the mode or the game's own flag makes it a playoff. Two scores not entered are equal
    // at -1, so the test for 0 or more keeps them from being taken for a tie.
    const bool playoff = mode == VkScoreMode::Bracket || game.GetPlayoff();
    if (playoff && winner == loser && winner >= 0 && !ResultContains(result, kQBResultDouble))
        return Refuse(failure, "Invalid score.", "A playoff game can't end in a tie.");

    // From here on the columns become sides. If the Winner column has 3, the Loser column 1 and
    // the home side stands under Loser, homeScore is 1 and awayScore 3.
    score.homeScore = homeInWinner ? winner : loser;
    score.awayScore = awayInWinner ? winner : loser;
    for (int i = 0; i < 5; ++i) {
        score.homeSets[i] = homeInWinner ? winnerSets[i] : loserSets[i];
        score.awaySets[i] = awayInWinner ? winnerSets[i] : loserSets[i];
    }
    // The result text matters only for an empty rating cell, where it decides between no rating
    // and -1.
    const double winnerRating = SportsmanshipOfCell(entry.winnerSportsmanship, result);
    const double loserRating = SportsmanshipOfCell(entry.loserSportsmanship, result);
    score.homeSportsmanship = homeInWinner ? winnerRating : loserRating;
    score.awaySportsmanship = awayInWinner ? winnerRating : loserRating;
    return true;
}
