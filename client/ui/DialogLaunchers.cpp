/*
 * Opens the main window's dialogs and waits for each to close. A launcher builds its dialog on the
 * stack under m_parent, copies the mode and ids into its members, and only then calls exec, since
 * the dialog runs entirely inside that call. Apart from ScoresDialog, the launchers return whether
 * the dialog was accepted.
 */
#include "DialogLaunchers.h"

// ---- leagues

#include "LeaguesDlg.h"

bool CDialogLaunchers::LeaguesDialog(long mode) {
    CLeaguesDlg dlg(m_parent);
    dlg.m_nMode = mode;
    return dlg.exec() == QDialog::Accepted;
}

// ---- days of play

#include "DaysOfPlayDlg.h"

bool CDialogLaunchers::DaysOfPlayDialog(long mode, long id) {
    CDaysOfPlayDlg dlg(m_parent);
    dlg.m_nMode = int(mode);
    dlg.m_nDayOfPlayID = id;
    // The result is held back because SavedAny is only meaningful once exec has returned.
    const bool ok = dlg.exec() == QDialog::Accepted;
    // "Add Another" saves before the dialog is closed with "Close".
    return ok || dlg.SavedAny();
}

// ---- rankings

#include "RankingsDlg.h"

bool CDialogLaunchers::RankingsDialog(long mode) {
    CRankingsDlg dlg(m_parent);
    dlg.m_nMode = int(mode);
    return dlg.exec() == QDialog::Accepted;
}

// ---- facilities

#include "FacilityDlg.h"

bool CDialogLaunchers::FacilityDialog(long mode, long id) {
    CFacilityDlg dlg(m_parent);
    dlg.m_nMode = mode;
    dlg.m_lFacilityID = id;
    return dlg.exec() == QDialog::Accepted;
}

// ---- playing areas

#include "PlayingAreaDlg.h"

bool CDialogLaunchers::PlayingAreaDialog(long mode, long facilityID, long id) {
    CPlayingAreaDlg dlg(m_parent);
    dlg.m_nMode = mode;
    dlg.m_lFacilityID = facilityID;
    dlg.m_lPlayingAreaID = id;
    return dlg.exec() == QDialog::Accepted;
}

// ---- participants

#include "ParticipantDlg.h"

bool CDialogLaunchers::ParticipantDialog(long mode, long id) {
    CParticipantDlg dlg(m_parent);
    // Any mode other than edit becomes new, and the id is then replaced by 0, so an id passed
    // along with another mode never reaches the dialog.
    dlg.m_nMode = mode == VK_MODE_EDIT ? VK_MODE_EDIT : VK_MODE_NEW;
    dlg.m_lParticipantID = mode == VK_MODE_EDIT ? id : 0;
    return dlg.exec() == QDialog::Accepted;
}

// ---- scores

#include "LeagueScoresDlg.h"

// Returns nothing, so a caller cannot tell from here whether scores were changed.
void CDialogLaunchers::ScoresDialog(bool leagueScores, bool editScores) {
    CLeagueScoresDlg dlg(m_parent);
    dlg.m_nMode = leagueScores ? 1 : 0;
    dlg.m_nScoreMode = editScores ? 1 : 0;
    dlg.m_bFromDivision = false;
    dlg.exec();
}
