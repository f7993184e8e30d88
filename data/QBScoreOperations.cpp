#include "data/QBScoreOperations.h"

#include <cstdlib>
#include <set>

#include "util/Holds.h"
#include "data/QBBrackets.h"
#include "data/QBDivisions.h"
#include "data/QBRankings.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"

namespace {

const char* const kGameGone = "Game no lnger exists.\n\nPossible cause(s):\n\tGame deleted by another user.";
const char* const kScoreDeleted = "The score was deleted by another user.";
const char* const kNextGamePlayed = "The next game's score has already been entered.";
const char* const kByeTitle = "Score entry not allowed.";
const char* const kByeGame =
    "This game is a result of a Double Forfiet/No Show and can only be edited by the previous games.";

// The bye that a double result leaves: of a double no-show, else of a
// double forfeit.
CString DoubleByeOf(const CString& strResult) {
    return strResult.Find(kQBResultNoShow) >= 0 ? "BYE (Double No Show)" : "BYE (Double Forfeit)";
}

// The name a side shows, its team's name read on the teams object.
CString SideName(const CQBGame& game, bool bHome, CQBTeams& teams) {
    return game.GetSideName(bHome, [&](long lTeamID) { return teams.GetTeamNameByID(lTeamID); });
}

}  // namespace

CQBGameResult CQBGameResult::Of(const CQBGame& game) {
    CQBGameResult score;
    score.result = game.GetResult();
    score.homeScore = game.GetHomeScore();
    score.awayScore = game.GetAwayScore();
    score.numberOfSets = game.GetNumberOfSets();
    for (int i = 0; i < 5; ++i) {
        score.homeSets[i] = game.GetHomeSet(i + 1);
        score.awaySets[i] = game.GetAwaySet(i + 1);
    }
    score.homeSportsmanship = game.GetHomeSportsmanship();
    score.awaySportsmanship = game.GetAwaySportsmanship();
    return score;
}

CQBGameScore CQBGameScore::Of(const CQBGame& game) {
    CQBGameScore score;
    static_cast<CQBGameResult&>(score) = CQBGameResult::Of(game);
    score.homeWon = game.GetHomeScore() >= game.GetAwayScore();
    return score;
}

void CQBGameScore::ApplyTo(CQBGame& game) const {
    game.SetResult(result);
    game.SetHomeScore(homeScore);
    game.SetAwayScore(awayScore);
    game.SetNumberOfSets(numberOfSets);
    for (int i = 0; i < 5; ++i) {
        game.SetHomeSet(i + 1, homeSets[i]);
        game.SetAwaySet(i + 1, awaySets[i]);
    }
    game.SetHomeSportsmanship(homeSportsmanship);
    game.SetAwaySportsmanship(awaySportsmanship);
}

CQBScoreOperations::CQBScoreOperations(CDatabase* pDatabase) : m_pDatabase(pDatabase) {}

CQBScoreOperations::~CQBScoreOperations() = default;

void CQBScoreOperations::SetRememberSettings(bool bOn) {
    m_bRememberSettings = bOn;
    if (bOn) return;
    m_teamSports.clear();
    m_bracketSports.clear();
    m_sportTerms.clear();
    m_teamDivisions.clear();
    m_sportBonuses.clear();
}

long CQBScoreOperations::SportOf(const CQBGame& game) {
    if (!m_bRememberSettings) return game.GetQBSportID(m_pDatabase);
    const bool bracket = game.GetQBBracketID() > 0;
    std::map<long, long>& kept = bracket ? m_bracketSports : m_teamSports;
    const long lKey = bracket ? game.GetQBBracketID() : game.GetHomeTeamID();
    const auto found = kept.find(lKey);
    if (found != kept.end()) return found->second;
    const long lSportID = game.GetQBSportID(m_pDatabase);
    if (lSportID > 0) kept[lKey] = lSportID;
    return lSportID;
}

bool CQBScoreOperations::TermOf(long lSportID, long& lTermID) {
    lTermID = -1;
    if (lSportID <= 0) return true;
    const auto found = m_sportTerms.find(lSportID);
    if (found != m_sportTerms.end()) {
        lTermID = found->second;
        return true;
    }
    CQBSports sports(m_pDatabase);
    const int count = sports.GetQBSportByID(lSportID, "term_id", "");
    if (count < 0) return Fail("Error Updating Holds:", sports.GetLastError());
    if (count > 0) lTermID = sports.GetAt(0)->GetTermID();
    if (m_bRememberSettings && count > 0) m_sportTerms[lSportID] = lTermID;
    return true;
}

long CQBScoreOperations::DivisionOf(long lQBTeamID) {
    const auto found = m_teamDivisions.find(lQBTeamID);
    if (found != m_teamDivisions.end()) return found->second;
    CQBTeams teams(m_pDatabase);
    const long lDivisionID = teams.GetQBDivisionIDByQBTeamID(lQBTeamID);
    if (m_bRememberSettings && lDivisionID > 0) m_teamDivisions[lQBTeamID] = lDivisionID;
    return lDivisionID;
}

const CQBRankings& CQBScoreOperations::BonusesOf(long lSportID) {
    std::unique_ptr<CQBRankings>& kept = m_sportBonuses[lSportID];
    if (!kept || !m_bRememberSettings) {
        kept = std::make_unique<CQBRankings>(m_pDatabase);
        kept->LoadSideBonuses(lSportID);
    }
    return *kept;
}

void CQBScoreOperations::KeepMarkedSports(long lQBGameID, const CQBGameLookUps& lookUps) {
    // Read with the game: the stamp needs no read of its own.
    if (!lookUps.known) return;
    m_lMarkedGameID = lQBGameID;
    m_markedSports = lookUps.markedSports;
}

bool CQBScoreOperations::Fail(const char* pszTitle, const CString& strText, bool bFromDatabase) {
    m_strErrorTitle = pszTitle;
    m_strLastError = strText;
    m_bErrorFromDatabase = bFromDatabase;
    return false;
}

bool CQBScoreOperations::Refuse(const char* pszTitle, const CString& strText) {
    return Fail(pszTitle, strText, false);
}

template <class Steps>
bool CQBScoreOperations::InTransaction(QBChangeOf what, long lID, Steps steps) {
    // A transaction the database ended to break a deadlock runs again whole.
    return CDBTransaction::Run(*m_pDatabase,
                               [&](CDBTransaction& transaction) { return Attempt(transaction, what, lID, steps); });
}

template <class Steps>
bool CQBScoreOperations::Attempt(CDBTransaction& transaction, QBChangeOf what, long lID, Steps& steps) {
    m_strErrorTitle.Empty();
    m_strLastError.Empty();
    m_bErrorFromDatabase = false;
    m_markedSports.reset();
    if (!transaction.IsActive()) return Fail("Error!", transaction.NotBegunText());
    bool ok = false;
    try {
        ok = steps();
        // Last: the sport's pages are due again.
        CQBSports sports(m_pDatabase);
        const bool marked = m_markedSports && what == QBChangeOf::Game && m_lMarkedGameID == lID;
        if (ok && !(marked ? sports.MarkQBSportsChanged(*m_markedSports) : sports.MarkQBSportsChanged(what, lID)))
            ok = Fail("Error!", sports.GetLastError());
    } catch (CDBException* e) {
        ok = Fail("Error!", VkDatabaseErrorText(e));
        e->Delete();
    }
    if (ok && !transaction.Commit()) return Fail("Error!", "Commit failed. Nothing was changed.");
    return ok;
}

bool CQBScoreOperations::SaveNewResult(long lQBGameID, const CQBGameScore& score) {
    return Save(lQBGameID, &score, SaveForm::New);
}

bool CQBScoreOperations::SaveEditedResult(long lQBGameID, const CQBGameScore& score) {
    return Save(lQBGameID, &score, SaveForm::Edited);
}

bool CQBScoreOperations::ReapplyResult(long lQBGameID) { return Save(lQBGameID, nullptr, SaveForm::Reapplied); }

bool CQBScoreOperations::DeleteResult(long lQBGameID) {
    return InTransaction(QBChangeOf::Game, lQBGameID, [&] { return DeleteSteps(lQBGameID); });
}

bool CQBScoreOperations::Save(long lQBGameID, const CQBGameScore* pScore, SaveForm form) {
    if (pScore) {
        const int winner = pScore->homeWon ? pScore->homeScore : pScore->awayScore;
        const int loser = pScore->homeWon ? pScore->awayScore : pScore->homeScore;
        // A score not entered is the validation's to report.
        if (winner >= 0 && loser > winner)
            return Refuse("Invalid score.", "Winning score must be greater than losing score.");
    }
    return InTransaction(QBChangeOf::Game, lQBGameID, [&] { return SaveSteps(lQBGameID, pScore, form); });
}

bool CQBScoreOperations::RecalculateQBDivision(long lQBDivisionID) {
    return InTransaction(QBChangeOf::Division, lQBDivisionID, [&] {
        CQBTeams teams(m_pDatabase);
        if (!teams.ResetQBTeamStatsForQBDivisionID(lQBDivisionID))
            return Fail("Error reseting teams:", teams.GetLastError());
        if (teams.GetQBTeamsByQBDivisionID(lQBDivisionID, "id", "", "") < 0)
            return Fail("Error!", teams.GetLastError());
        std::set<long> divisionTeams;
        CString teamList;
        for (int i = 0; i < teams.GetSize(); ++i) {
            divisionTeams.insert(teams.GetAt(i)->GetID());
            teamList.AppendFormat(teamList.IsEmpty() ? "%ld" : ", %ld", teams.GetAt(i)->GetID());
        }
        if (divisionTeams.empty()) return true;
        // The teams' played games, league and playoff, in the order of play;
        // a bye of a double forfeit was never in the standings.
        CQBGames games(m_pDatabase);
        if (games.Select("id, playoff_home_team_name, playoff_away_team_name",
                         "(|s|home_team_id|e| IN (" + teamList + ") OR |s|away_team_id|e| IN (" + teamList +
                             ")) AND |s|played|e| = 1 AND |s|result|e| <> 'Removed'",
                         "|s|game_time|e|, |s|start_time|e|, |s|id|e|") < 0)
            return Fail("Error!", games.GetLastError());
        std::vector<long> ids;
        for (int i = 0; i < games.GetSize(); ++i)
            if (!games.GetAt(i)->IsDoubleBye()) ids.push_back(games.GetAt(i)->GetID());
        // A game against a team of another division (a bracket of several
        // divisions) is applied again to this division's side only.
        for (long id : ids)
            if (!SaveSteps(id, nullptr, SaveForm::Reapplied, &divisionTeams)) return false;
        return true;
    });
}

bool CQBScoreOperations::SaveSteps(long lQBGameID, const CQBGameScore* pScore, SaveForm form,
                                   const std::set<long>* pOnlyTeams) {
    CQBGames games(m_pDatabase);
    // The game under lock, with what the save looks up for it.
    CQBGameLookUps lookUps;
    if (games.GetQBGameForScoreByIDForUpdate(lQBGameID, lookUps, false) <= 0)
        return Fail("Error!", games.GetLastError().IsEmpty() ? CString(kGameGone) : games.GetLastError());
    CQBGame game = *games.GetAt(0);
    KeepMarkedSports(lQBGameID, lookUps);
    const bool playoff = game.GetPlayoff();
    // A bye is settled by the games before it, never scored.
    if (game.IsDoubleBye()) return Refuse(kByeTitle, kByeGame);
    // Another user put other teams into the game since the score was entered.
    if (pScore && pScore->sides &&
        *pScore->sides != std::make_pair(game.GetHomeTeamID(), game.GetAwayTeamID()))
        return Fail("Error!", CQBGames::kChangedByAnotherUserText);

    // What the form asks of the stored game.
    if (form == SaveForm::New && game.GetPlayed())
        return Fail("Error!", "Game already has a score.\n\nPossible cause(s):\n\tScore entered by another user.");
    if (form == SaveForm::Reapplied && (!game.GetPlayed() || game.GetResult() == kQBResultRemoved))
        return Refuse("Error!", "Game has no score to apply.");
    if (form == SaveForm::Edited) {
        // Another user deleted the score, or stored another, since the game
        // was loaded: the edit would undo the delete (with its holds never
        // counted) or overwrite the other result unseen.
        if (!game.GetPlayed()) return Fail("Error!", kScoreDeleted);
        if (pScore && pScore->loaded && *pScore->loaded != CQBGameResult::Of(game))
            return Fail("Error!", CQBGames::kChangedByAnotherUserText);
        if (playoff && games.IsNextPlayoffGamePlayed(lQBGameID))
            return Refuse("Can't edit this Playoff Game", kNextGamePlayed);
        if (game.GetResult() == kQBResultRemoved) return Fail("Error Removing Game Info:", CQBGames::kRemovedGameText);
    }

    // An edit's stored result is taken out of the standings in the same
    // change that puts the new one in (below): the game as it is stored now.
    const CQBGame& stored = game;
    const bool storedCounted = form == SaveForm::Edited && stored.GetResult().Find(kQBResultRainOut) < 0;
    CQBGame row = game;
    row.SetPlayed(true);
    if (pScore) pScore->ApplyTo(row);
    const bool homeWon = pScore ? pScore->homeWon : CQBGameScore::Of(row).homeWon;
    const bool rainOut = row.GetResult().Find(kQBResultRainOut) >= 0;
    CQBTeams teams(m_pDatabase);
    // The sport of the game, for the holds and the bonuses of both sides.
    const long lSportID = rainOut && !storedCounted ? -1 : lookUps.known ? lookUps.sportID : SportOf(row);

    if (form != SaveForm::Reapplied) {
        // A new result counts down the holds of both rosters (the winner's
        // first) and keeps with the game which holds it counted (after those
        // of a result taken back to be replaced, which stay counted).
        if (form == SaveForm::New && !rainOut && (row.IsTeamSide(true) || row.IsTeamSide(false))) {
            // The holds that cover the game: of its term, its sport, or the team.
            long lTermID = lSportID > 0 && lookUps.known ? lookUps.termID : -1;
            if (!lookUps.known && !TermOf(lSportID, lTermID)) return false;
            std::vector<long> counted = row.GetCountedHoldIDs();
            for (const bool bHome : {homeWon, !homeWon})
                if (row.IsTeamSide(bHome) &&
                    !CountDownHolds(bHome ? row.GetHomeTeamID() : row.GetAwayTeamID(), lTermID, lSportID, counted))
                    return false;
            row.SetCountedHoldIDs(counted);
        }
        if (!games.Update(&row)) return Fail("Entry Error:", games.GetLastError(), games.IsLastErrorFromDatabase());
    }

    // The bracket: the second championship game, then the loser and the
    // winner moved on. A result applied again leaves the bracket as it is.
    if (playoff && form != SaveForm::Reapplied) {
        // A double forfeit (or double no-show) sends no team to a second
        // championship game.
        const bool doubled = row.GetResult().Find(kQBResultDouble) >= 0;
        if (row.GetPlayoffRoundName() == "Championship") {
            bool needed = false;
            if (!doubled && !IsSecondChampionshipNeeded(row, homeWon, needed)) return false;
            if (!games.UpdateSecondChampionshipGame(row.GetQBBracketID(), !needed))
                return Fail("Error removing second championship game:", games.GetLastError());
        }
        for (const bool bWinner : {false, true})
            if (!AdvanceResultSide(row, homeWon, bWinner, teams)) return false;
    }
    if (!playoff) {
        const long lDivisionID = lookUps.known ? lookUps.divisionID : DivisionOf(row.GetHomeTeamID());
        CQBDivisions divisions(m_pDatabase);
        // Most results find the flag set already.
        if (lDivisionID > 0 && !(lookUps.known && lookUps.divisionPlayed) && !divisions.SetGamePlayed(lDivisionID, true))
            return Fail("Error Updating Division (game played):", divisions.GetLastError());
    }

    // The standings, the loser's side first. Whether a side lost is read
    // from the scores, as taking the result back reads it, so that the two
    // are each other's exact reverse.
    if (rainOut && !storedCounted) return true;
    struct Side {
        bool home;
        const char* error;
    };
    const CQBRankings& bonuses = BonusesOf(lSportID);
    // An edit first takes the stored result out of both sides, the home
    // side's first.
    const Side storedSides[] = {
        {true, "Error Removing Home Team's Game Stats:\r\n"},
        {false, "Error Removing Away Team's Game Stats:\r\n"},
    };
    std::vector<CQBTeams::GameSide> removing;
    std::vector<const Side*> of;
    const bool storedHomeLost = stored.GetHomeScore() < stored.GetAwayScore();
    for (const Side& side : storedSides)
        if (storedCounted && stored.IsTeamSide(side.home)) {
            removing.push_back({!side.home, side.home ? storedHomeLost : !storedHomeLost});
            of.push_back(&side);
        }
    auto applied = [&](bool bHome) {
        return !rainOut && row.IsTeamSide(bHome) &&
               (!pOnlyTeams || pOnlyTeams->count(bHome ? row.GetHomeTeamID() : row.GetAwayTeamID()) > 0);
    };
    const Side sides[] = {
        {!homeWon, "Error Updating Losing Team's Game Stats:"},
        {homeWon, "Error Updating Winning Team's Game Stats:"},
    };
    const bool homeLost = row.GetHomeScore() < row.GetAwayScore();
    std::vector<CQBTeams::GameSide> applying;
    for (const Side& side : sides)
        if (applied(side.home)) {
            applying.push_back({!side.home, side.home ? homeLost : !homeLost});
            of.push_back(&side);
        }
    // Every team the change writes is locked in one read in the order of
    // the ids, the teams the new result's sides lost to or tied with them.
    size_t failed = 0;
    if ((!removing.empty() || !applying.empty()) &&
        !teams.ReplaceQBGameInQBTeams(stored, removing, row, applying, bonuses, !applying.empty(), &failed)) {
        if (failed < removing.size()) return Fail("Error Removing Game Info:", of[failed]->error + teams.GetLastError());
        return Fail(of[failed]->error, teams.GetLastError());
    }
    return true;
}

bool CQBScoreOperations::DeleteSteps(long lQBGameID) {
    CQBGames games(m_pDatabase);
    CQBGameLookUps lookUps;
    if (games.GetQBGameForScoreByIDForUpdate(lQBGameID, lookUps, true) <= 0)
        return Fail("", games.GetLastError().IsEmpty() ? CString("Game no lnger exists.") : games.GetLastError());
    const CQBGame game = *games.GetAt(0);
    KeepMarkedSports(lQBGameID, lookUps);
    const bool playoff = game.GetPlayoff();
    if (game.IsDoubleBye()) return Refuse(kByeTitle, kByeGame);
    if (!game.GetPlayed()) return Refuse("Failed to delete game:\r\n", "The game has no score to delete.");
    if (playoff && games.IsNextPlayoffGamePlayed(lQBGameID))
        return Refuse("Can't delete this Playoff Game", kNextGamePlayed);
    // Out of the standings, the statistics rows gone, the holds given back.
    if (!games.ClearQBGameResult(game, true, &lookUps))
        return Fail("Failed to delete game:\r\n", games.GetLastError());

    if (playoff) {
        const long lBracketID = game.GetQBBracketID();
        if (game.GetPlayoffRoundName() == "Championship" && !games.UpdateSecondChampionshipGame(lBracketID, false))
            return Fail("Error re-setting second championship game:", games.GetLastError());
        // The place holders go back into the games the loser and the winner
        // went on to.
        return AdvanceSide(lQBGameID, false, -1, "Loser " + game.GetMatchUp(), "", lBracketID,
                           "Error retreating loser:") &&
               AdvanceSide(lQBGameID, true, -1, "Winner " + game.GetMatchUp(), "", lBracketID,
                           "Error retreating winner:");
    }
    // The division keeps its game-played flag while it has a played game.
    CQBTeams teams(m_pDatabase);
    const long lDivisionID = lookUps.known ? lookUps.divisionID : teams.GetQBDivisionIDByQBTeamID(game.GetHomeTeamID());
    if (lDivisionID <= 0) return true;
    // The game's own row is no longer played: the others read with it.
    const int played = lookUps.known ? (lookUps.divisionOtherPlayed ? 1 : 0)
                                     : games.GetQBGamesByQBDivisionID(lDivisionID, "id", "", "g.|s|played|e| = 1");
    if (played < 0) return Fail("Failed to Update Division:\r\n", games.GetLastError());
    CQBDivisions divisions(m_pDatabase);
    if (played == 0 && !divisions.SetGamePlayed(lDivisionID, false))
        return Fail("Failed to Update Division:\r\n", divisions.GetLastError());
    return true;
}

bool CQBScoreOperations::IsSecondChampionshipNeeded(const CQBGame& game, bool bHomeWon, bool& bNeeded) {
    // Does a slot's link name a game of a losers side? The top slot is the
    // home side when home_high is set; the seeds may have turned the sides.
    auto fromLosersSide = [&](long lLink, bool& bLosers) {
        bLosers = false;
        if (lLink == 0) return true;
        CQBGames feeding(m_pDatabase);
        CQBBrackets brackets(m_pDatabase);
        if (feeding.GetQBGameByID(std::labs(lLink), "qb_bracket_id", "") < 0)
            return Fail("Error removing second championship game:", feeding.GetLastError());
        if (feeding.GetSize() == 0) return true;
        if (brackets.GetQBBracketByID(feeding.GetAt(0)->GetQBBracketID(), "losers_side", "") < 0)
            return Fail("Error removing second championship game:", brackets.GetLastError());
        bLosers = brackets.GetSize() > 0 && brackets.GetAt(0)->GetLosersSide();
        return true;
    };
    const bool winnerTop = bHomeWon == game.GetHomeHigh();
    bool topLosers = false, bottomLosers = false;
    if (!fromLosersSide(game.GetPlayoffTopTeamFrom(), topLosers) ||
        !fromLosersSide(game.GetPlayoffBottomTeamFrom(), bottomLosers))
        return false;
    // Without a link to the losers side, the bottom slot is its champion's:
    // the bracket editor puts the losers side's champion there.
    if (!topLosers && !bottomLosers) bottomLosers = true;
    bNeeded = winnerTop ? topLosers : bottomLosers;
    return true;
}

bool CQBScoreOperations::CountDownHolds(long lQBTeamID, long lTermID, long lSportID, std::vector<long>& counted) {
    CHolds holds(m_pDatabase);
    if (holds.GetCountHoldsInForceForQBTeam(lQBTeamID, lTermID, lSportID, "id") < 0)
        return Fail("Error Updating Holds:", holds.GetLastError());
    std::vector<long> ids;
    for (int i = 0; i < holds.GetSize(); ++i) ids.push_back(holds.GetAt(i)->GetID());
    if (!holds.DecrementCountLeftByIDs(ids)) return Fail("Error Updating Holds:", holds.GetLastError());
    counted.insert(counted.end(), ids.begin(), ids.end());
    return true;
}

bool CQBScoreOperations::AdvanceDecidedSide(long lQBGameID, bool bWinner) {
    return InTransaction(QBChangeOf::Game, lQBGameID, [&] {
        CQBGames games(m_pDatabase);
        if (games.GetQBGameByIDForUpdate(lQBGameID) < 0) return Fail("Error!", games.GetLastError());
        if (games.GetSize() == 0) return true;
        const CQBGame game = *games.GetAt(0);
        if (!game.GetPlayoff() || !game.GetPlayed() || game.GetResult() == kQBResultRemoved) return true;
        // A game with a bye is played by itself: settled again, it moves on
        // its bye and, once known, its other side.
        if (game.IsDoubleBye()) return SettleBye(lQBGameID, false, "Error advancing loser:");
        CQBTeams teams(m_pDatabase);
        return AdvanceResultSide(game, CQBGameScore::Of(game).homeWon, bWinner, teams);
    });
}

bool CQBScoreOperations::AdvanceResultSide(const CQBGame& game, bool bHomeWon, bool bWinner, CQBTeams& teams) {
    // A double forfeit (or double no-show) moves neither team on: the slots
    // of its winner and its loser get its bye.
    const bool doubled = game.GetResult().Find(kQBResultDouble) >= 0;
    const bool bHome = bWinner == bHomeWon;
    const long lTeamID = doubled ? -1 : bHome ? game.GetHomeTeamID() : game.GetAwayTeamID();
    const CString seed = doubled ? CString() : bHome ? game.GetHomeSeed() : game.GetAwaySeed();
    const CString name = doubled ? DoubleByeOf(game.GetResult()) : SideName(game, bHome, teams);
    return AdvanceSide(game.GetID(), bWinner, lTeamID, name, seed, game.GetQBBracketID(),
                       bWinner ? "Error advancing winner:" : "Error advancing loser:");
}

bool CQBScoreOperations::AdvanceSide(long lFromGameID, bool bWinner, long lQBTeamID, const CString& strName,
                                     const CString& strSeed, long lQBBracketID, const char* pszTitle) {
    CQBGames games(m_pDatabase);
    if (!games.AdvancePlayoffTeam(lFromGameID, bWinner, lQBTeamID, strName, strSeed, lQBBracketID))
        return Fail(pszTitle, games.GetLastError());
    // The games the side went to, as they were before it came.
    std::vector<std::pair<long, bool>> fed;
    for (int i = 0; i < games.GetSize(); ++i) fed.emplace_back(games.GetAt(i)->GetID(), games.GetAt(i)->IsDoubleBye());
    for (const auto& [id, hadBye] : fed)
        if (!SettleBye(id, hadBye, pszTitle)) return false;
    return true;
}

bool CQBScoreOperations::SettleBye(long lQBGameID, bool bHadBye, const char* pszTitle) {
    CQBGames games(m_pDatabase);
    if (games.GetQBGameByID(lQBGameID, "", "") < 0) return Fail(pszTitle, games.GetLastError());
    if (games.GetSize() == 0) return true;
    CQBGame game = *games.GetAt(0);
    // The unneeded second championship game is no bye.
    if (game.GetResult() == kQBResultRemoved) return true;
    const bool homeBye = CQBGame::IsDoubleByeName(game.GetPlayoffHomeTeamName());
    const bool awayBye = CQBGame::IsDoubleByeName(game.GetPlayoffAwayTeamName());
    const long lBracketID = game.GetQBBracketID();
    const bool championship = game.GetPlayoffRoundName() == "Championship";
    if (!homeBye && !awayBye && !bHadBye) return true;

    // A bye is played by itself: the other side wins it. A game whose bye
    // was taken back is open again.
    const bool bye = homeBye || awayBye;
    const CString byeName = homeBye ? game.GetPlayoffHomeTeamName() : game.GetPlayoffAwayTeamName();
    const bool noShow = byeName.Find("No Show") >= 0;
    game.SetPlayed(bye);
    game.SetResult(!bye ? "" : homeBye && awayBye ? (noShow ? "Double No Show" : "Double Forfeit")
                                                  : (noShow ? "No Show" : "Forfeit"));
    game.SetHomeScore(bye && !homeBye ? 1 : 0);
    game.SetAwayScore(bye && !awayBye ? 1 : 0);
    game.SetNumberOfSets(0);
    for (int set = 1; set <= 5; ++set) {
        game.SetHomeSet(set, 0);
        game.SetAwaySet(set, 0);
    }
    game.SetHomeSportsmanship(bye ? kQBNoSportsmanship : 0.0);
    game.SetAwaySportsmanship(bye ? kQBNoSportsmanship : 0.0);
    if (!games.Update(&game)) return Fail(pszTitle, games.GetLastError());
    // The losers side's champion is a bye: no second championship game.
    if (championship && !games.UpdateSecondChampionshipGame(lBracketID, bye))
        return Fail(pszTitle, games.GetLastError());

    const CString winner = "Winner " + game.GetMatchUp(), loser = "Loser " + game.GetMatchUp();
    if (!bye)
        return AdvanceSide(lQBGameID, false, -1, loser, "", lBracketID, pszTitle) &&
               AdvanceSide(lQBGameID, true, -1, winner, "", lBracketID, pszTitle);
    // The bye goes on as the loser; the other side moves on as the winner
    // once it is known (a bye too when both sides are).
    const bool bHome = !homeBye;
    CQBTeams teams(m_pDatabase);
    const CString other = SideName(game, bHome, teams);
    const long lTeamID = bHome ? game.GetHomeTeamID() : game.GetAwayTeamID();
    const bool known =
        homeBye != awayBye && (lTeamID > 0 || (!other.IsEmpty() && !CQBGames::IsUndecidedSideName(other)));
    const CString seed = known ? (bHome ? game.GetHomeSeed() : game.GetAwaySeed()) : CString();
    return AdvanceSide(lQBGameID, false, -1, byeName, "", lBracketID, pszTitle) &&
           AdvanceSide(lQBGameID, true, known ? lTeamID : -1, homeBye && awayBye ? byeName : known ? other : winner,
                       seed, lBracketID, pszTitle);
}
