#include "ScoreEntryLogic.h"

bool CScoreEntryLogic::LoadLeagueChoices(std::vector<CIdEntry>& choices, CString& strError) const
{
    choices.clear();
    strError.Empty();
    return false;
}

bool CScoreEntryLogic::LoadDivisionChoices(long, std::vector<CIdEntry>& choices, CString& strError) const
{
    choices.clear();
    strError.Empty();
    return false;
}

bool CScoreEntryLogic::LoadTeamChoices(long, long, std::vector<CIdEntry>& choices, CString& strError) const
{
    choices.clear();
    strError.Empty();
    return false;
}

bool CScoreEntryLogic::LoadGames(const CScoreFilter&, bool, std::vector<CScoreGameRow>& rows, CString& strError) const
{
    rows.clear();
    strError.Empty();
    return false;
}

bool CScoreEntryLogic::LoadGame(long, CQBGame&, CString& strHomeName, CString& strAwayName, bool& found,
                                CString& strError) const
{
    strHomeName.Empty();
    strAwayName.Empty();
    found = false;
    strError.Empty();
    return false;
}

bool CScoreEntryLogic::Save(const CScoreEntry&, bool, CScoreSaveOutcome& outcome, CScoreFailure&)
{
    outcome.sheets.clear();
    return false;
}

bool CScoreEntryLogic::Delete(long, CScoreFailure&)
{
    return false;
}

bool CScoreEntryLogic::Recalculate(long, CScoreFailure&)
{
    return false;
}

int CScoreEntryLogic::ScoreOfCell(const CString&)
{
    return -1;
}

double CScoreEntryLogic::SportsmanshipOfCell(const CString&, const CString&)
{
    return -1;
}

int CScoreEntryLogic::SetsPlayed(const CString&, int)
{
    return -1;
}

bool CScoreEntryLogic::BuildScore(const CScoreEntry&, VkScoreMode, const CQBGame&, const CString&, const CString&,
                                  CQBGameScore&, CScoreFailure&)
{
    return false;
}
