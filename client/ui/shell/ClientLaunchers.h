// The set-up and participant dialogs that the explorer, the outlook bar and
// New Season open. The main window calls them through this interface and
// refreshes its lists afterwards; each dialog plugs in here as it is built.
// Until then a launcher opens nothing and reports Cancel.
#pragma once

#include <vector>

#include "platform/CString.h"

class CQBBracket;
struct CScheduleWizardRequest;
struct CSeed;

class CClientLaunchers {
public:
    virtual ~CClientLaunchers() = default;
    // Each returns true when the dialog ended with OK. Mode: 0 new, 1 edit,
    // 2 a step of New Season; an id of -1 is a new row.
    virtual bool LeaguesDialog(long /*mode*/) { return false; }
    virtual bool DaysOfPlayDialog(long /*mode*/, long /*id*/) { return false; }
    virtual bool RankingsDialog(long /*mode*/) { return false; }
    virtual bool DivisionDialog(long /*mode*/, long /*id*/) { return false; }
    // The schedule wizard of a division, opened from the division dialog;
    // true when it ended with OK (a schedule was saved).
    virtual bool ScheduleWizard(const CScheduleWizardRequest& /*request*/) { return false; }
    // These three also true when the dialog closed on finding its row
    // deleted by another user: the list is read again.
    virtual bool FacilityDialog(long /*mode*/, long /*id*/) { return false; }
    virtual bool PlayingAreaDialog(long /*mode*/, long /*facilityID*/, long /*id*/) { return false; }
    virtual bool ParticipantDialog(long /*mode*/, long /*id*/) { return false; }
    // The bracket dialog is modeless; it posts its own refresh after a save.
    virtual void BracketDialog(long /*id*/, bool /*existing*/) {}
    virtual void SeedingDialog() {}
    // A new bracket that the seeding dialog seeded, its seeds in order: the
    // bracket window opens over the main window (not over the seeding
    // dialog, which closes) and lives on until the user closes it.
    virtual void NewBracketDialog(const CQBBracket& /*bracket*/, const std::vector<CSeed>& /*seeds*/) {}
    virtual void ScoresDialog(bool /*leagueScores*/, bool /*editScores*/) {}
    virtual void RosterDialog(const CString& /*team*/, const CString& /*league*/, const CString& /*division*/,
                              long /*teamID*/) {}
};
