// The web-site generator's reads of bracket games: the game of a bracket
// by its label, and the texts of a game's top and bottom slot.
#include <cstdlib>

#include "data/QBGames.h"
#include "data/QBTeams.h"

namespace {

// A seed is shown when its leading number is above 0 ("0", "", "x" are not).
CString ShownSeed(const CQBGame& game, const CString& strSeed) {
    // A game outside the playoffs gets no seed text at all. Otherwise the stored text is returned
    // whole and the number only decides whether it shows: "4b" reads as 4 and is shown as "4b".
    if (!game.GetPlayoff()) return CString();
    return std::atol(strSeed) > 0 ? strSeed : CString();
}

CString ShownScore(const CQBGame& game, int nScore) {
    // An unplayed game gives an empty text and not "0", so a shown 0 is a real result.
    if (!game.GetPlayed() || !game.GetPlayoff()) return CString();
    return CString::Sprintf("%d", nScore);
}

CString SlotName(long lTeamID, const CString& strPlaceHolder, const std::function<CString(long)>& teamName) {
    // teamName is called only for an id above 0; until a team is set, the slot shows its
    // placeholder.
    return lTeamID > 0 ? teamName(lTeamID) : strPlaceHolder;
}

std::function<CString(long)> TeamNamesOn(CDatabase* pDatabase) {
    return [pDatabase](long lTeamID) {
        // The lambda holds just the pointer, so the connection must outlive the returned function.
        CQBTeams teams(pDatabase);
        return teams.GetTeamNameByID(lTeamID);
    };
}

}  // namespace

// home_high puts the home side on top. The top and bottom getters must mirror each other: with
// home seed "1", away seed "8" and home_high set, the top reads "1" and the bottom "8".
CString CQBGame::GetTopSeedText() const { return ShownSeed(*this, home_high ? home_seed : away_seed); }
CString CQBGame::GetBottomSeedText() const { return ShownSeed(*this, home_high ? away_seed : home_seed); }
CString CQBGame::GetTopScoreText() const { return ShownScore(*this, home_high ? home_score : away_score); }
CString CQBGame::GetBottomScoreText() const { return ShownScore(*this, home_high ? away_score : home_score); }

CString CQBGame::GetTopTeamName(const std::function<CString(long)>& teamName) const {
    return SlotName(GetTopTeamID(), home_high ? playoff_home_team_name : playoff_away_team_name, teamName);
}

CString CQBGame::GetBottomTeamName(const std::function<CString(long)>& teamName) const {
    return SlotName(GetBottomTeamID(), home_high ? playoff_away_team_name : playoff_home_team_name, teamName);
}

CString CQBGame::GetTopTeamName(CDatabase* pDatabase) const { return GetTopTeamName(TeamNamesOn(pDatabase)); }
CString CQBGame::GetBottomTeamName(CDatabase* pDatabase) const { return GetBottomTeamName(TeamNamesOn(pDatabase)); }

int CQBGames::GetPlayoffQBGameByQBBracketIDAndMatchUp(long lQBBracketID, CString strMatchUp) {
    // Rows of an earlier read are dropped too, so a caller that overlooks the -1 finds no stale
    // game.
    if (lQBBracketID < 1) {
        RemoveAll();
        m_strLastError = "GetPlayoffQBGameByQBBracketIDAndMatchUp: invalid qb_bracket_id.";
        return -1;
    }
    const CString filter = CString::Sprintf(
        "|s|qb_bracket_id|e| = %ld AND |s|playoff|e| = 1 AND |s|match_up|e| = %s", lQBBracketID, Quote(strMatchUp));
    return Select("", filter, "");
}
