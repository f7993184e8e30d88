#include "DialogLaunchers.h"

// ---- leagues

bool CDialogLaunchers::LeaguesDialog(long /*mode*/) {
    return false;
}

// ---- days of play

bool CDialogLaunchers::DaysOfPlayDialog(long /*mode*/, long /*id*/) {
    return false;
}

// ---- rankings

bool CDialogLaunchers::RankingsDialog(long /*mode*/) {
    return false;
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

bool CDialogLaunchers::ParticipantDialog(long /*mode*/, long /*id*/) {
    return false;
}
