/*
 * Builds the program's dialogs, hands them their mode and ids through public members, runs them
 * and turns the outcome into the flag the caller refreshes by. Most are modal locals that are gone
 * on return; the two bracket launchers leave a heap window open instead. Some dialogs get a
 * callback into another launcher: the division dialog reaches the schedule wizard, seeding the
 * bracket window, and the score window the statistics sheet.
 */
#include "client/ui/shell/DialogLaunchers.h"

// ---- leagues

#include "client/ui/setup/LeaguesDlg.h"

bool CDialogLaunchers::LeaguesDialog(long mode) {
    CLeaguesDlg dlg(m_parent);
    dlg.m_nMode = mode;
    return dlg.exec() == QDialog::Accepted;
}

// ---- days of play

#include "client/ui/setup/DaysOfPlayDlg.h"

bool CDialogLaunchers::DaysOfPlayDialog(long mode, long id) {
    CDaysOfPlayDlg dlg(m_parent);
    dlg.m_nMode = int(mode);
    dlg.m_nDayOfPlayID = id;
    // SavedAny and RowGone are asked after exec returns but while dlg still exists, so the answer
    // covers what was done in the dialog and not just how it closed.
    const bool ok = dlg.exec() == QDialog::Accepted;
    // "Add Another" saves before the dialog is closed with "Close"; a day
    // of play another user deleted leaves the list.
    return ok || dlg.SavedAny() || dlg.RowGone();
}

// ---- rankings

#include "client/ui/setup/RankingsDlg.h"

bool CDialogLaunchers::RankingsDialog(long mode) {
    CRankingsDlg dlg(m_parent);
    dlg.m_nMode = int(mode);
    return dlg.exec() == QDialog::Accepted;
}

// ---- divisions

#include "client/ui/setup/DivisionDlg.h"

bool CDialogLaunchers::DivisionDialog(long mode, long id) {
    CDivisionDlg dlg(m_parent);
    dlg.m_nMode = int(mode);
    // Only an edit has a stored row, so other modes pass -1 whatever id came in: mode 2 with id 7
    // still gives -1.
    dlg.m_nDivisionID = mode == VK_MODE_EDIT ? id : -1;
    // Capturing this is enough, as the dialog that holds the callback is gone before the launcher
    // returns.
    dlg.m_openScheduleWizard = [this](const CScheduleWizardRequest& request) { return ScheduleWizard(request); };
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Saved and then closed with Escape still changed the lists, and a
    // division another user deleted leaves them.
    return ok || dlg.SavedAny() || dlg.RowGone();
}

// ---- facilities

#include "desktop/ui/FacilityDlg.h"

bool CDialogLaunchers::FacilityDialog(long mode, long id) {
    CFacilityDlg dlg(m_parent);
    dlg.m_nMode = mode;
    dlg.m_lFacilityID = id;
    return dlg.exec() == QDialog::Accepted || dlg.RowGone();
}

// ---- playing areas

#include "desktop/ui/PlayingAreaDlg.h"

bool CDialogLaunchers::PlayingAreaDialog(long mode, long facilityID, long id) {
    CPlayingAreaDlg dlg(m_parent);
    dlg.m_nMode = mode;
    dlg.m_lFacilityID = facilityID;
    dlg.m_lPlayingAreaID = id;
    return dlg.exec() == QDialog::Accepted || dlg.RowGone();
}

// ---- participants

#include "client/ui/participants/ParticipantDlg.h"

bool CDialogLaunchers::ParticipantDialog(long mode, long id) {
    CParticipantDlg dlg(m_parent);
    // A step of New Season is folded into new here, so this dialog sees just two modes. The id
    // that goes with new is 0, not the -1 of the division dialog.
    dlg.m_nMode = mode == VK_MODE_EDIT ? VK_MODE_EDIT : VK_MODE_NEW;
    dlg.m_lParticipantID = mode == VK_MODE_EDIT ? id : 0;
    return dlg.exec() == QDialog::Accepted || dlg.m_bRowGone;
}

// ---- seeding

#include "client/ui/brackets/SeedingDlg.h"

void CDialogLaunchers::SeedingDialog() {
    CSeedingDlg dlg(m_parent);
    // The bracket window opened from here has m_parent as its parent, since a child of this local
    // dialog would be destroyed with it on return.
    dlg.m_onSeeded = [this](const CQBBracket& bracket, const std::vector<CSeed>& seeds) {
        NewBracketDialog(bracket, seeds);
    };
    dlg.exec();
}

// ---- brackets

#include "client/ui/brackets/BracketDlg.h"

void CDialogLaunchers::BracketDialog(long id, bool existing) {
    auto* dlg = new CBracketDlg(m_parent);
    // The window is on the heap because show returns at once. One that could not open its bracket
    // is never shown, so no close would delete it and it is deleted by hand.
    if (!dlg->OpenStored(id, existing)) {
        delete dlg;
        return;
    }
    dlg->show();
}

void CDialogLaunchers::NewBracketDialog(const CQBBracket& bracket, const std::vector<CSeed>& seeds) {
    std::vector<CString> names;
    // Only the names go on, and their order carries the seeding: the first seed's name stays at
    // index 0.
    for (const CSeed& seed : seeds) names.push_back(seed.name);
    auto* dlg = new CBracketDlg(m_parent);
    if (!dlg->OpenNew(bracket, names)) {
        delete dlg;
        return;
    }
    dlg->show();
}

// ---- rosters

#include "client/ui/scores/RosterDlg.h"

void CDialogLaunchers::RosterDialog(const CString& team, const CString& league, const CString& division, long teamID) {
    CRosterDlg dlg(m_parent);
    dlg.m_nTeamID = teamID;
    dlg.m_bRosterOnly = true;
    dlg.m_strTeam = team;
    dlg.m_strLeague = league;
    dlg.m_strDivision = division;
    dlg.exec();
}

// ---- scores

#include "client/ui/scores/LeagueScoresDlg.h"

bool CDialogLaunchers::StatisticsSheet(QWidget* parent, const CScoreSheetTeam& team, long gameID, bool editScores,
                                       const CString& leagueLabel, const CString& divisionLabel) {
    CRosterDlg sheet(parent);
    sheet.m_bRosterOnly = false;
    sheet.m_nGameID = gameID;
    sheet.m_nTeamID = team.teamID;
    sheet.m_strTeam = team.team;
    sheet.m_strDivision = team.division;
    sheet.m_strLeague = team.league;
    sheet.m_strLeagueLabel = leagueLabel;
    sheet.m_strDivisionLabel = divisionLabel;
    sheet.m_bEditScores = editScores ? 1 : 0;
    return sheet.exec() == QDialog::Accepted;
}

void CDialogLaunchers::ScoresDialog(bool leagueScores, bool editScores) {
    CLeagueScoresDlg dlg(m_parent);
    dlg.m_nMode = leagueScores ? 1 : 0;
    dlg.m_nScoreMode = editScores ? 1 : 0;
    dlg.m_bFromDivision = false;
    // The callback lives in dlg itself, so the reference to dlg holds as long as it is needed. The
    // sheet's parent is the score window, not m_parent, which keeps it above the modal window that
    // asked for it. The inner editScores is the callback's own argument and hides the outer one.
    dlg.m_openStatisticsSheet = [&dlg](const CScoreSheetTeam& team, long gameID, bool editScores,
                                       const CString& leagueLabel, const CString& divisionLabel) {
        return StatisticsSheet(&dlg, team, gameID, editScores, leagueLabel, divisionLabel);
    };
    dlg.exec();
}

// ---- schedules

#include "client/ui/schedules/ScheduleWizardDlg.h"

bool CDialogLaunchers::ScheduleWizard(const CScheduleWizardRequest& request) {
    CScheduleWizardDlg dlg(m_parent);
    dlg.m_nDivisionID = request.divisionID;
    dlg.m_strDivisionName = request.divisionName;
    dlg.m_bScheduled = request.scheduled;
    dlg.m_nNumberOfTeams = request.numberOfTeams;
    dlg.m_astrTeamNames = request.teamNames;
    dlg.m_astrTeamIDs = request.teamIDs;
    return dlg.exec() == QDialog::Accepted;
}
