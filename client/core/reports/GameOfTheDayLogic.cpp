/*
 * Builds a date's game list, proposes texts for a chosen game and stores that choice. ListGames
 * ranks the teams first, then turns rows of the games table into display texts; GameRating and
 * ProposedComments work from those texts, not from the tables, so the "-" placeholder carries
 * meaning between them. Store is the writing end: it saves the scope that StoredScope reads back
 * and the row that StoredChoice reads back. The methods are static and keep no state between
 * calls; the scope decides throughout whether a sport's id or -1 selects the row.
 */
#include "client/core/reports/GameOfTheDayLogic.h"

#include "client/core/shell/ClientCommands.h"
#include "desktop/core/TransactionWork.h"
#include "data/Options.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"

#include <cstdlib>
#include <set>

namespace {

// Both shown to the user and tested for: GameRating and ProposedComments compare against this
// text, so it must stay something that formatting a number cannot produce.
constexpr const char* kNoRank = "-";
// A lower rating marks the better game, so a game with a missing figure ranks behind one rated,
// say, 5.5.
constexpr double kUnrated = 1000;

// The date part of a date-time (the time of day dropped).
COleDateTime DateOf(const COleDateTime& dt) { return COleDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0); }

// A side's ranking and rating average as listed.
void DescribeSide(CQBTeams& teams, long lTeamID, CString& strRank, CString& strRating) {
    // Both texts start as "-", so an unknown team, a missing row and a failed read look alike to
    // the caller and do not stop the listing.
    strRank = kNoRank;
    strRating = kNoRank;
    if (lTeamID <= 0 || teams.GetQBTeamByID(lTeamID, "ranking, rating_average", "") <= 0) return;
    const CQBTeam& team = *teams.GetAt(0);
    // Ranking and average are judged separately: a team ranked 4 with an average of 0 gives "4"
    // and "-", which is enough for GameRating to treat the game as unrated.
    if (team.GetRanking() >= 1) strRank.Format("%d", team.GetRanking());
    if (team.GetRatingAverage() > 0) strRating.Format("%f", team.GetRatingAverage());
}

// Ranks the teams of every top league of the sports anew.
bool RankSports(CDatabase* pDatabase, const std::set<long>& sports, CString& strError) {
    for (long lSportID : sports) {
        CQBLeagues leagues(pDatabase);
        // Only a negative count is an error; a sport with no top leagues is passed over and the
        // next one is ranked.
        if (leagues.GetTopQBLeaguesByQBSportID(lSportID, "", "") < 0) {
            strError = leagues.GetLastError();
            return false;
        }
        for (int i = 0; i < leagues.GetSize(); ++i) {
            CQBTeams teams(pDatabase);
            if (!teams.RankQBTeamsOfQBLeague(leagues.GetAt(i)->GetID())) {
                strError = teams.GetLastError();
                return false;
            }
        }
    }
    return true;
}

// atof yields 0 for text that does not start with a number, "-" included. GameRating rules that
// out beforehand; ProposedComments does not, and prints such an average as 0.00.
double Number(const CString& text) { return std::atof(text.GetString()); }

// A table's own text, or a plain one when it has none.
CString ErrorText(const CString& strTableError, const char* fallback) {
    return strTableError.IsEmpty() ? CString(fallback) : strTableError;
}

} // namespace

int CGameOfTheDayLogic::StoredScope() {
    // The default is set before the guarded read, so a missing option or a read that throws leaves
    // it in place; the error text is dropped.
    int nScope = kPerSport;
    CString error;
    VkRunGuarded(error, [&] {
        CQBOptions options;
        if (options.GetQBOptionByOption(kOption, "flag") > 0) nScope = std::atoi(options.GetAt(0)->GetFlag());
        return true;
    });
    return nScope;
}

bool CGameOfTheDayLogic::IsAlreadySet(const COleDateTime& dtDate, int nScope, long lSportID) {
    bool set = false;
    CString error;
    VkRunGuarded(error, [&] {
        CQBGameOfTheDays days;
        // In the global scope the caller's sport id is ignored and -1 is passed, the same
        // convention as in StoredChoice and Store.
        set = days.CountByDate(DateOf(dtDate), nScope == kPerSport ? lSportID : -1);
        return true;
    });
    return set;
}

bool CGameOfTheDayLogic::StoredChoice(int nScope, long lSportID, CGameOfTheDayChoice& choice) {
    bool found = false;
    CString error;
    VkRunGuarded(error, [&] {
        CQBGameOfTheDays days;
        const bool perSport = nScope == kPerSport;
        // Ends the guarded work without setting found, so choice keeps whatever the caller had in
        // it; it is filled only when a row was read.
        if (days.GetQBGameOfTheDayOfScope(perSport ? lSportID : -1) <= 0) return true;
        const CQBGameOfTheDay& row = *days.GetAt(0);
        choice.scope = nScope;
        choice.sportID = perSport ? lSportID : -1;
        choice.gameID = row.GetQBGameID();
        choice.header = row.GetHeader();
        choice.comments = row.GetComments();
        choice.showPrevious = row.GetShowPrevious();
        found = true;
        return true;
    });
    return found;
}

bool CGameOfTheDayLogic::ListGames(int nScope, long lSportID, const COleDateTime& dtDate,
                                   std::vector<CGameOfTheDayGame>& games, CString& strError) {
    games.clear();
    strError.Empty();
    return VkRunGuarded(strError, [&] {
        CQBGames list;
        CDatabase* db = list.GetDatabase();
        // The same date as both bounds limits the sport's schedule to that one day.
        const int n = nScope == kPerSport ? list.GetScheduleQBGamesBetweenDates(lSportID, dtDate, dtDate, "", true)
                                          : list.ListUnplayedQBGamesOfDate(dtDate);
        if (n < 0) {
            strError = list.GetLastError();
            return false;
        }
        // The rankings shown are those of the sports listed, ranked now.
        std::set<long> sports;
        if (nScope == kPerSport)
            sports.insert(lSportID);
        else
            for (int i = 0; i < n; ++i) sports.insert(list.GetAt(i)->GetQBSportID(db));
        // Drops the id that names no sport before ranking. The set also keeps a sport with several
        // games on the date from being ranked more than once.
        sports.erase(-1);
        // Must come before the loop below, since DescribeSide reads the rankings that this writes.
        // A failure here returns with games still empty.
        if (!RankSports(db, sports, strError)) return false;

        CQBTeams teams(db);
        for (int i = 0; i < n; ++i) {
            const CQBGame& g = *list.GetAt(i);
            const CQBGameDescription d = list.DescribeQBGame(&g);
            CGameOfTheDayGame row;
            row.gameID = g.GetID();
            // The # drops the leading zero of the hour: 7:05 PM, not 07:05 PM.
            row.time = g.GetStartTime().Format("%#I:%M %p");
            row.sport = d.sport;
            row.league = d.leagueOrRound;
            row.home = d.homeTeam;
            row.away = d.awayTeam;
            DescribeSide(teams, g.GetHomeTeamID(), row.homeRank, row.homeRating);
            DescribeSide(teams, g.GetAwayTeamID(), row.awayRank, row.awayRating);
            // Works on the texts just filled in, so a "-" on either side gives the game the
            // unrated value.
            row.rating = GameRating(row.homeRank, row.awayRank, row.homeRating, row.awayRating);
            games.push_back(row);
        }
        return true;
    });
}

double CGameOfTheDayLogic::GameRating(const CString& strHomeRank, const CString& strAwayRank,
                                      const CString& strHomeRating, const CString& strAwayRating) {
    for (const CString* cell : {&strHomeRank, &strAwayRank, &strHomeRating, &strAwayRating})
        if (*cell == kNoRank) return kUnrated;
    // The stronger side has the higher rating average; the away side on a tie.
    const bool homeStronger = Number(strHomeRating) > Number(strAwayRating);
    const double strongRank = Number(homeStronger ? strHomeRank : strAwayRank);
    const double weakRank = Number(homeStronger ? strAwayRank : strHomeRank);
    const double strongRating = Number(homeStronger ? strHomeRating : strAwayRating);
    const double weakRating = Number(homeStronger ? strAwayRating : strHomeRating);
    // Example: home ranked 3 with 80, away ranked 5 with 70. Home is the stronger, so (5 - 3) +
    // 0.2 * (80 - 70) + 0.5 * 3 = 2 + 2 + 1.5 = 5.5. A wider gap in averages or a lower-placed
    // stronger side raises the result.
    return (weakRank - strongRank) + 0.2 * (strongRating - weakRating) + 0.5 * strongRank;
}

CString CGameOfTheDayLogic::ProposedHeader(const COleDateTime& dtDate) {
    return "Game of the Day for " + dtDate.Format("%#m/%#d/%Y");
}

CString CGameOfTheDayLogic::ProposedComments(const CGameOfTheDayGame& game) {
    // The rank alone decides whether a side counts as having played; the average is not looked at.
    const bool homeNone = game.homeRank == kNoRank;
    const bool awayNone = game.awayRank == kNoRank;
    const double homeRating = Number(game.homeRating);
    const double awayRating = Number(game.awayRating);
    if (homeNone && awayNone) return "This is the first game for both teams.";
    if (awayNone)
        return CString::Sprintf("'%s' is ranked %s with a %0.2f Rating Score.  This is the first game for '%s'",
                                game.home, game.homeRank, homeRating, game.away);
    if (homeNone)
        return CString::Sprintf("This is the first game for '%s'.  '%s' is ranked %s with a %0.2f Rating Score.",
                                game.home, game.away, game.awayRank, awayRating);
    return CString::Sprintf(
        "'%s' is ranked %s with a %0.2f Rating Score.  '%s' is ranked %s with a %0.2f Rating Score.", game.home,
        game.homeRank, homeRating, game.away, game.awayRank, awayRating);
}

// The work reports through two channels: its bool tells the transaction whether to go through,
// while result separates a missing game from other failures. result starts as Failed, so an exit
// that sets nothing counts as a failure.
CGameOfTheDayLogic::StoreResult CGameOfTheDayLogic::Store(const CGameOfTheDayChoice& choice, long& lPreviousGameID,
                                                          CString& strError, bool* pFromDatabase) {
    lPreviousGameID = -1;
    strError.Empty();
    StoreResult result = StoreResult::Failed;
    // A failure is the database's unless a table refused the values.
    bool fromDatabase = true;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        fromDatabase = true;
        // The date stored is the game's own, whatever date the pane shows.
        CQBGames games(&db);
        // A choice without a game id is treated as not found, without a query.
        const int found = choice.gameID > 0 ? games.GetQBGameByID(choice.gameID, "id, game_time", "") : 0;
        if (found < 0) {
            strError = ErrorText(games.GetLastError(), "The game could not be read.");
            return false;
        }
        if (found == 0) {
            result = StoreResult::GameNotFound;
            return false;
        }
        const COleDateTime dtGameDate = DateOf(games.GetAt(0)->GetGameTime());

        CQBOptions options(&db);
        if (!options.SetOption(kOption, CString::Sprintf("%d", choice.scope))) {
            strError = ErrorText(options.GetLastError(), "The game of the day option could not be stored.");
            // Here and after the row is stored, the table itself says whether the database failed
            // or the values were refused; the other failures keep the default of true.
            fromDatabase = options.IsLastErrorFromDatabase();
            return false;
        }

        const bool perSport = choice.scope == kPerSport;
        CQBGameOfTheDays days(&db);
        // Read locked: its game becomes the previous one, so two choices at
        // once are stored one after the other.
        const int rows = days.GetQBGameOfTheDayOfScopeForUpdate(perSport ? choice.sportID : -1);
        if (rows < 0) {
            strError = ErrorText(days.GetLastError(), "The game of the day could not be read.");
            return false;
        }
        // The scope's row (the one the page shows), or a new one.
        CQBGameOfTheDay row;
        // Working on a copy of the existing row keeps its id, which later picks Update over Add.
        if (rows > 0) row = *days.GetAt(0);
        // The same game chosen again (to print it again) keeps the game
        // before it.
        if (row.GetID() <= 0 || row.GetQBGameID() != choice.gameID) row.SetPreviousQBGameID(row.GetQBGameID());
        row.SetGlobal(!perSport);
        row.SetQBSportID(perSport ? choice.sportID : -1);
        row.SetGameDate(dtGameDate);
        row.SetQBGameID(choice.gameID);
        row.SetHeader(choice.header);
        row.SetComments(choice.comments);
        row.SetShowPrevious(choice.showPrevious);
        const bool stored = row.GetID() > 0 ? days.Update(&row) : days.Add(&row) > 0;
        if (!stored) {
            strError = ErrorText(days.GetLastError(), "The game of the day could not be stored.");
            fromDatabase = days.IsLastErrorFromDatabase();
            return false;
        }
        // Taken from the row, so choosing the same game again reports the predecessor it kept.
        // Marking the sport as changed can still fail after this, which is why the value is reset
        // at the end.
        lPreviousGameID = row.GetPreviousQBGameID();
        // A global choice shows on its game's sport.
        return perSport ? QBMarkSportsChanged(db, QBChangeOf::Sport, choice.sportID, strError)
                        : QBMarkSportsChanged(db, QBChangeOf::Game, choice.gameID, strError);
    });
    // False on success and for a missing game, so the flag means something only together with
    // Failed.
    if (pFromDatabase) *pFromDatabase = !ok && result == StoreResult::Failed && fromDatabase;
    if (ok) return StoreResult::Stored;
    // A missing game is told by the result alone, without an error text. lPreviousGameID needs no
    // reset here, as that exit comes before it is assigned.
    if (result == StoreResult::GameNotFound) strError.Empty();
    else lPreviousGameID = -1;
    return result;
}

CStringArray CGameOfTheDayLogic::GeneratorArguments(int nScope, const CString& strTermName, long lSportID) {
    CStringArray args;
    args.Add(CClientCommands::kGeneratorArgument);
    args.Add("GOD");
    // The global page takes just the first two arguments; one sport's page takes four, with the
    // term's name ahead of the sport's id.
    if (nScope == kPerSport) {
        args.Add(strTermName);
        args.Add(CString::Sprintf("%ld", lSportID));
    }
    return args;
}
