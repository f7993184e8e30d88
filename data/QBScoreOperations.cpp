#include "QBScoreOperations.h"

#include <cstdlib>

#include "Holds.h"
#include "QBBrackets.h"
#include "QBDivisions.h"
#include "QBRankings.h"
#include "QBSports.h"
#include "QBTeams.h"

namespace {

const char* const kGameGone = "Game no lnger exists.\n\nPossible cause(s):\n\tGame deleted by another user.";
const char* const kNextGamePlayed = "The next game's score has already been entered.";

// The name a side shows, its team's name read on the teams object.
CString SideName(const CQBGame& game, bool bHome, CQBTeams& teams) {
    return game.GetSideName(bHome, [&](long lTeamID) { return teams.GetTeamNameByID(lTeamID); });
}

}  // namespace

CQBGameScore CQBGameScore::Of(const CQBGame& game) {
    CQBGameScore score;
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

bool CQBScoreOperations::Fail(const char* pszTitle, const CString& strText) {
    m_strErrorTitle = pszTitle;
    m_strLastError = strText;
    return false;
}

template <class Steps>
bool CQBScoreOperations::InTransaction(QBChangeOf what, long lID, Steps steps) {
    m_strErrorTitle.Empty();
    m_strLastError.Empty();
    CDBTransaction transaction(*m_pDatabase);
    if (!transaction.IsActive()) return Fail("Error!", "No transaction could be started. Nothing was changed.");
    bool ok = false;
    try {
        ok = steps();
        // Last: the sport's pages are due again.
        CQBSports sports(m_pDatabase);
        if (ok && !sports.MarkQBSportsChanged(what, lID)) ok = Fail("Error!", sports.GetLastError());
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
        if (loser > winner) {
            m_strErrorTitle = "Invalid score.";
            m_strLastError = "Winning score must be greater than losing score.";
            return false;
        }
    }
    return InTransaction(QBChangeOf::Game, lQBGameID, [&] { return SaveSteps(lQBGameID, pScore, form); });
}

bool CQBScoreOperations::RecalculateQBDivision(long lQBDivisionID) {
    return InTransaction(QBChangeOf::Division, lQBDivisionID, [&] {
        CQBTeams teams(m_pDatabase);
        if (!teams.ResetQBTeamStatsForQBDivisionID(lQBDivisionID))
            return Fail("Error reseting teams:", teams.GetLastError());
        CQBGames games(m_pDatabase);
        if (games.GetQBGamesByQBDivisionID(lQBDivisionID, "id", "g.|s|game_time|e|, g.|s|start_time|e|, g.|s|id|e|",
                                           "g.|s|played|e| = 1") < 0)
            return Fail("Error!", games.GetLastError());
        std::vector<long> ids;
        for (int i = 0; i < games.GetSize(); ++i) ids.push_back(games.GetAt(i)->GetID());
        for (long id : ids)
            if (!SaveSteps(id, nullptr, SaveForm::Reapplied)) return false;
        return true;
    });
}

bool CQBScoreOperations::SaveSteps(long lQBGameID, const CQBGameScore* pScore, SaveForm form) {
    CQBGames games(m_pDatabase);
    auto load = [&](CQBGame& game) {
        if (games.GetQBGameByID(lQBGameID, "", "") > 0) {
            game = *games.GetAt(0);
            return true;
        }
        return Fail("Error!", games.GetLastError().IsEmpty() ? CString(kGameGone) : games.GetLastError());
    };
    CQBGame game;
    if (!load(game)) return false;
    const bool playoff = game.GetPlayoff();

    // What the form asks of the stored game.
    if (form == SaveForm::New && game.GetPlayed())
        return Fail("Error!", "Game already has a score.\n\nPossible cause(s):\n\tScore entered by another user.");
    if (form == SaveForm::Reapplied && (!game.GetPlayed() || game.GetResult() == kQBResultRemoved))
        return Fail("Error!", "Game has no score to apply.");
    if (form == SaveForm::Edited) {
        if (playoff && games.IsNextPlayoffGamePlayed(lQBGameID))
            return Fail("Can't edit this Playoff Game", kNextGamePlayed);
        if (!games.ClearQBGameResult(lQBGameID, false)) return Fail("Error Removing Game Info:", games.GetLastError());
        if (!load(game)) return false;
    }

    CQBGame row = game;
    row.SetPlayed(true);
    if (pScore) pScore->ApplyTo(row);
    const bool homeWon = pScore ? pScore->homeWon : CQBGameScore::Of(row).homeWon;
    const bool rainOut = row.GetResult().Find(kQBResultRainOut) >= 0;
    CQBTeams teams(m_pDatabase);
    // The sport of the game, for the holds and the bonuses of both sides.
    const long lSportID = rainOut ? -1 : SportOf(row);

    if (form != SaveForm::Reapplied) {
        // A new result counts down the holds of both rosters (the winner's
        // first) and keeps with the game which holds it counted (after those
        // of a result taken back to be replaced, which stay counted).
        if (form == SaveForm::New && !rainOut && (row.IsTeamSide(true) || row.IsTeamSide(false))) {
            // The holds that cover the game: of its term, its sport, or the team.
            long lTermID = -1;
            if (!TermOf(lSportID, lTermID)) return false;
            std::vector<long> counted = row.GetCountedHoldIDs();
            for (const bool bHome : {homeWon, !homeWon})
                if (row.IsTeamSide(bHome) &&
                    !CountDownHolds(bHome ? row.GetHomeTeamID() : row.GetAwayTeamID(), lTermID, lSportID, counted))
                    return false;
            row.SetCountedHoldIDs(counted);
        }
        if (!games.Update(&row)) return Fail("Entry Error:", games.GetLastError());
    }

    // The bracket: the second championship game, then the loser and the
    // winner moved on. A result applied again leaves the bracket as it is.
    if (playoff && form != SaveForm::Reapplied) {
        if (row.GetPlayoffRoundName() == "Championship") {
            bool needed = false;
            if (!IsSecondChampionshipNeeded(row, homeWon, needed)) return false;
            if (!games.UpdateSecondChampionshipGame(row.GetQBBracketID(), !needed))
                return Fail("Error removing second championship game:", games.GetLastError());
        }
        for (const bool bWinner : {false, true}) {
            const bool bHome = bWinner == homeWon;
            const long lTeamID = bHome ? row.GetHomeTeamID() : row.GetAwayTeamID();
            const CString seed = bHome ? row.GetHomeSeed() : row.GetAwaySeed();
            if (!games.AdvancePlayoffTeam(lQBGameID, bWinner, lTeamID, SideName(row, bHome, teams), seed,
                                          row.GetQBBracketID()))
                return Fail(bWinner ? "Error advancing winner:" : "Error advancing loser:", games.GetLastError());
        }
    }
    if (!playoff) {
        const long lDivisionID = DivisionOf(row.GetHomeTeamID());
        CQBDivisions divisions(m_pDatabase);
        if (lDivisionID > 0 && !divisions.SetGamePlayed(lDivisionID, true))
            return Fail("Error Updating Division (game played):", divisions.GetLastError());
    }

    // The standings, the loser's side first. Whether a side lost is read
    // from the scores, as taking the result back reads it, so that the two
    // are each other's exact reverse.
    if (rainOut) return true;
    const bool homeLost = row.GetHomeScore() < row.GetAwayScore();
    struct Side {
        bool home;
        const char* applyError;
        const char* recalculateError;
    };
    const CQBRankings& bonuses = BonusesOf(lSportID);
    const Side sides[] = {
        {!homeWon, "Error Updating Losing Team's Game Stats:", "Error Updating Losing Team's Winning Percentage:"},
        {homeWon, "Error Updating Winning Team's Game Stats:", "Error Updating Winning Team's Winning Percentage:"},
    };
    for (const Side& side : sides)
        if (row.IsTeamSide(side.home) &&
            !teams.ApplyQBGameToQBTeam(&row, !side.home, side.home ? homeLost : !homeLost, false, &bonuses))
            return Fail(side.applyError, teams.GetLastError());
    CQBTeam::Recalculation recalculated;
    for (const Side& side : sides)
        if (row.IsTeamSide(side.home) &&
            !teams.RecalculateQBTeam(side.home ? row.GetHomeTeamID() : row.GetAwayTeamID(), &recalculated))
            return Fail(side.recalculateError, teams.GetLastError());
    return true;
}

bool CQBScoreOperations::DeleteSteps(long lQBGameID) {
    CQBGames games(m_pDatabase);
    if (games.GetQBGameByID(lQBGameID, "", "") <= 0)
        return Fail("", games.GetLastError().IsEmpty() ? CString("Game no lnger exists.") : games.GetLastError());
    const CQBGame game = *games.GetAt(0);
    const bool playoff = game.GetPlayoff();
    if (!game.GetPlayed()) return Fail("Failed to delete game:\r\n", "The game has no score to delete.");
    if (playoff && games.IsNextPlayoffGamePlayed(lQBGameID))
        return Fail("Can't delete this Playoff Game", kNextGamePlayed);
    // Out of the standings, the statistics rows gone, the holds given back.
    if (!games.ClearQBGameResult(lQBGameID, true)) return Fail("Failed to delete game:\r\n", games.GetLastError());

    if (playoff) {
        const long lBracketID = game.GetQBBracketID();
        if (game.GetPlayoffRoundName() == "Championship" && !games.UpdateSecondChampionshipGame(lBracketID, false))
            return Fail("Error re-setting second championship game:", games.GetLastError());
        // The place holders go back into the games the loser and the winner
        // went on to.
        if (!games.AdvancePlayoffTeam(lQBGameID, false, -1, "Loser " + game.GetMatchUp(), "", lBracketID))
            return Fail("Error retreating loser:", games.GetLastError());
        if (!games.AdvancePlayoffTeam(lQBGameID, true, -1, "Winner " + game.GetMatchUp(), "", lBracketID))
            return Fail("Error retreating winner:", games.GetLastError());
        return true;
    }
    // The division keeps its game-played flag while it has a played game.
    CQBTeams teams(m_pDatabase);
    const long lDivisionID = teams.GetQBDivisionIDByQBTeamID(game.GetHomeTeamID());
    if (lDivisionID <= 0) return true;
    const int played = games.GetQBGamesByQBDivisionID(lDivisionID, "id", "", "g.|s|played|e| = 1");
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
