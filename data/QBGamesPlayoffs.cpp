// Playoff links: moving winners and losers (or their place holders) along
// the links of bracket games, the champion links between brackets and the
// second championship game of a double-elimination bracket.
//
// A link is stored in the receiving game: playoff_top_team_from and
// playoff_bottom_team_from hold +n for the winner and -n for the loser of
// game n. A slot not yet decided holds team -1 and a place holder name:
// "Winner G5" / "Loser G5" (fed from the same bracket), "Winner ABW::G5"
// (fed from the bracket abbreviated ABW), "ABW::Champion" (the champion of
// that bracket).
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "data/QBBrackets.h"
#include "data/QBGames.h"

bool CQBGames::IsPlayoffPlaceHolder(const CString& strName) {
    for (const char* prefix : {"Winner G", "Loser G"}) {
        const int n = static_cast<int>(std::strlen(prefix));
        if (strName.GetLength() <= n || strName.Left(n) != prefix) continue;
        bool digits = true;
        for (int i = n; i < strName.GetLength(); ++i)
            if (strName[i] < '0' || strName[i] > '9') digits = false;
        if (digits) return true;
    }
    return false;
}

bool CQBGames::AdvancePlayoffTeam(long lQBGameID, bool bWinner, long lQBTeamID, CString strTeamName, CString strSeed,
                                  long lQBBracketID) {
    m_strLastError.Empty();
    const char* sign = bWinner ? "" : "-";
    const CString filter = CString::Sprintf(
        "(|s|playoff_top_team_from|e| = %s%ld OR |s|playoff_bottom_team_from|e| = %s%ld) AND |s|playoff|e| = 1", sign,
        lQBGameID, sign, lQBGameID);
    // The games are written back: locked as they are read.
    if (SelectForUpdate("", filter, "") < 0) return false;
    if (GetSize() == 0) return true;

    std::vector<CQBGame> targets;
    for (int i = 0; i < GetSize(); ++i) targets.push_back(*GetAt(i));
    CString abbreviation;
    {
        CQBBrackets brackets(m_pDatabase);
        abbreviation = brackets.GetBracketAbbreviationByID(lQBBracketID);
        if (!brackets.GetLastError().IsEmpty()) {
            m_strLastError = brackets.GetLastError();
            return false;
        }
    }
    // A place holder going into another bracket names the decided game's
    // bracket ("Winner G5" becomes "Winner ABW::G5"); a team's name never
    // changes. Each game gets its name from the original.
    CString crossBracketName = strTeamName;
    if (lQBTeamID <= 0 && IsPlayoffPlaceHolder(strTeamName) && !abbreviation.IsEmpty())
        crossBracketName.Replace(" ", " " + abbreviation + "::");

    return RunAtomically([&] {
        CQBGames writer(m_pDatabase);
        for (CQBGame& game : targets) {
            const long top = game.GetPlayoffTopTeamFrom();
            const bool topSlot = std::labs(top) == lQBGameID && (bWinner ? top > 0 : top < 0);
            const bool homeSide = topSlot == game.GetHomeHigh();
            const CString name = game.GetQBBracketID() != lQBBracketID ? crossBracketName : strTeamName;
            if (homeSide) {
                game.SetPlayoffHomeTeamName(name);
                game.SetHomeTeamID(lQBTeamID);
                game.SetHomeSeed(strSeed);
            } else {
                game.SetPlayoffAwayTeamName(name);
                game.SetAwayTeamID(lQBTeamID);
                game.SetAwaySeed(strSeed);
            }
            // The better (lower) seed plays at home; the slots keep their
            // teams and links because home_high turns with them.
            const long homeSeed = std::atol(game.GetHomeSeed()), awaySeed = std::atol(game.GetAwaySeed());
            if (homeSeed > 0 && awaySeed > 0 && homeSeed > awaySeed) {
                const CString homeName = game.GetPlayoffHomeTeamName(), awayName = game.GetPlayoffAwayTeamName();
                game.SetPlayoffHomeTeamName(awayName);
                game.SetPlayoffAwayTeamName(homeName);
                const long homeID = game.GetHomeTeamID();
                game.SetHomeTeamID(game.GetAwayTeamID());
                game.SetAwayTeamID(homeID);
                const CString seed = game.GetHomeSeed();
                game.SetHomeSeed(game.GetAwaySeed());
                game.SetAwaySeed(seed);
                game.SetHomeHigh(!game.GetHomeHigh());
            }
            if (!writer.Update(&game)) {
                m_strLastError += writer.GetLastError();
                return false;
            }
        }
        return true;
    });
}

void CQBGames::UpdateChampionLinks(CString strBracketAbbreviation, long lFinalQBGameID) {
    m_strLastError.Empty();
    // Abbreviations are unique within a sport only: the links stay among
    // the games of the final's sport.
    long lSportID = -1;
    {
        CQBGames finals(m_pDatabase);
        CQBBrackets brackets(m_pDatabase);
        if (finals.GetQBGameByID(lFinalQBGameID, "qb_bracket_id", "") > 0 &&
            brackets.GetQBBracketByID(finals.GetAt(0)->GetQBBracketID(), "qb_sport_id", "") > 0)
            lSportID = brackets.GetAt(0)->GetQBSportID();
        m_strLastError = finals.GetLastError() + brackets.GetLastError();
        if (!m_strLastError.IsEmpty()) return;
    }
    if (lSportID <= 0) {
        m_strLastError = "UpdateChampionLinks: the final game's bracket was not found.";
        return;
    }
    const CString holder = Quote(strBracketAbbreviation + CQBBrackets::kChampionEnding);
    const CString inSport = CString::Sprintf(
        " AND |s|qb_bracket_id|e| IN (SELECT |s|id|e| FROM |s|qb_brackets|e| WHERE |s|qb_sport_id|e| = %ld)", lSportID);
    RunAtomically([&] {
        return Execute(CString::Sprintf("UPDATE |s|qb_games|e| SET |s|playoff_top_team_from|e| = %ld WHERE "
                                        "((|s|playoff_home_team_name|e| = %s AND |s|home_high|e| = 1) OR "
                                        "(|s|playoff_away_team_name|e| = %s AND |s|home_high|e| = 0))%s",
                                        lFinalQBGameID, holder, holder, inSport)) &&
               Execute(CString::Sprintf("UPDATE |s|qb_games|e| SET |s|playoff_bottom_team_from|e| = %ld WHERE "
                                        "((|s|playoff_home_team_name|e| = %s AND |s|home_high|e| = 0) OR "
                                        "(|s|playoff_away_team_name|e| = %s AND |s|home_high|e| = 1))%s",
                                        lFinalQBGameID, holder, holder, inSport));
    });
}

bool CQBGames::UpdateSecondChampionshipGame(long lQBBracketID, bool bRemove) {
    m_strLastError.Empty();
    if (lQBBracketID <= 0) {
        m_strLastError = "UpdateSecondChampionshipGame: Invalid qb_bracket_id.";
        return false;
    }
    return Execute(CString::Sprintf("UPDATE |s|qb_games|e| SET |s|result|e| = '%s', |s|played|e| = %d WHERE "
                                    "|s|qb_bracket_id|e| = %ld AND |s|playoff_round_id|e| = 1",
                                    bRemove ? kQBResultRemoved : "", bRemove ? 1 : 0, lQBBracketID));
}

namespace {

CString NextGamesFilter(long lQBGameID) {
    return CString::Sprintf(
        "(|s|playoff_top_team_from|e| = %ld OR |s|playoff_bottom_team_from|e| = %ld OR |s|playoff_top_team_from|e| = "
        "-%ld OR |s|playoff_bottom_team_from|e| = -%ld) AND |s|played|e| = 1 AND |s|playoff|e| = 1 AND "
        "|s|result|e| <> 'Removed'",
        lQBGameID, lQBGameID, lQBGameID, lQBGameID);
}

}  // namespace

bool CQBGames::IsNextPlayoffGamePlayed(long lQBGameID) {
    m_strLastError.Empty();
    if (Select("", NextGamesFilter(lQBGameID), "") <= 0) return false;
    for (int i = 0; i < GetSize(); ++i) {
        const CQBGame* pGame = GetAt(i);
        if (!pGame->IsDoubleBye()) return true;
        // A bye game counts as played by itself: what counts is the games
        // it moved its sides on to, past any further bye.
        CQBGames next(m_pDatabase);
        if (next.IsNextPlayoffGamePlayed(pGame->GetID())) return true;
    }
    return false;
}

bool CQBGames::IsUndecidedSideName(const CString& strName) {
    for (const char* mark : {"Winner G", "Loser G", "::G", CQBBrackets::kChampionEnding})
        if (strName.Find(mark) >= 0) return true;
    return CQBGame::IsDoubleByeName(strName);
}
