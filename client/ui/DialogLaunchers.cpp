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

bool CDialogLaunchers::FacilityDialog(long /*mode*/, long /*id*/) {
    return false;
}

// ---- playing areas

bool CDialogLaunchers::PlayingAreaDialog(long /*mode*/, long /*facilityID*/, long /*id*/) {
    return false;
}

// ---- participants

#include "ParticipantDlg.h"

bool CDialogLaunchers::ParticipantDialog(long mode, long id) {
    CParticipantDlg dlg(m_parent);
    dlg.m_nMode = mode == 1 ? 1 : 0;
    dlg.m_lParticipantID = mode == 1 ? id : 0;
    return dlg.exec() == QDialog::Accepted;
}
