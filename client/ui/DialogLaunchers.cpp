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

#include "RankingsDlg.h"

bool CDialogLaunchers::RankingsDialog(long mode) {
    CRankingsDlg dlg(m_parent);
    dlg.m_nMode = int(mode);
    return dlg.exec() == QDialog::Accepted;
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

bool CDialogLaunchers::ParticipantDialog(long /*mode*/, long /*id*/) {
    return false;
}
