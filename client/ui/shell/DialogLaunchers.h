// The launchers the program uses: each opens its dialog over the main
// window, modally, and tells the view whether it ended with OK.
#pragma once

#include "client/ui/shell/ClientLaunchers.h"
#include "client/core/scores/ScoreEntryLogic.h"

class QWidget;

class CDialogLaunchers : public CClientLaunchers {
public:
    // The window the dialogs open over (the form view, once it exists).
    void SetParent(QWidget* parent) { m_parent = parent; }
    QWidget* Parent() const { return m_parent; }

    bool LeaguesDialog(long mode) override;
    bool DaysOfPlayDialog(long mode, long id) override;
    bool RankingsDialog(long mode) override;
    // "Schedule" opens the schedule wizard through ScheduleWizard.
    bool DivisionDialog(long mode, long id) override;
    bool FacilityDialog(long mode, long id) override;
    bool PlayingAreaDialog(long mode, long facilityID, long id) override;
    bool ParticipantDialog(long mode, long id) override;
    // OK hands the new bracket to NewBracketDialog.
    void SeedingDialog() override;
    // The bracket window over the main window, modeless; it deletes itself
    // when closed.
    void BracketDialog(long id, bool existing) override;
    void NewBracketDialog(const CQBBracket& bracket, const std::vector<CSeed>& seeds) override;
    void RosterDialog(const CString& team, const CString& league, const CString& division, long teamID) override;
    // The score window saves with each real team's statistics sheet.
    void ScoresDialog(bool leagueScores, bool editScores) override;
    // A team's statistics sheet for a game whose score was just saved; true
    // when it ended with OK ("Update Stats").
    static bool StatisticsSheet(QWidget* parent, const CScoreSheetTeam& team, long gameID, bool editScores,
                                const CString& leagueLabel, const CString& divisionLabel);
    // The schedule wizard of the division, over the main window.
    // The schedule wizard of the division the request names; true when it
    // ended with OK (a schedule was saved).
    bool ScheduleWizard(const CScheduleWizardRequest& request) override;

private:
    QWidget* m_parent = nullptr;
};
