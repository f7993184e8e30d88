// CPrintGameSheetsDlg: the pane that prints game sheets ("Print
// Gamesheet(s)") or score cards ("Print Scorecard(s)") of the unplayed
// games of the marked days: of every sport, of the current sport, or as
// the creator picks them (one new game from its fields, or the stored games
// of its area, league, division, teams and time window).
#pragma once

#include <memory>
#include <vector>

#include "desktop/core/ChoiceLists.h"
#include "client/core/reports/GameSheetReport.h"
#include "desktop/ui/ReportPane.h"

class QComboBox;

namespace Ui {
class CPrintGameSheetsDlg;
}

class CPrintGameSheetsDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintGameSheetsDlg(bool bScoreCards, QWidget* parent = nullptr);
    ~CPrintGameSheetsDlg() override;

    // The four lists of the current sport (areas of every facility).
    void FillLists() override;
    void FillPlayingAreas();
    void FillLeagues();
    void FillDivisions();
    void FillTeams();

    // The pane's choices as the report takes them.
    CGameSheetChoice Choice() const;
    bool IsScoreCards() const { return m_bScoreCards; }

public slots:
    // Print: the games chosen, each as a game sheet or on score cards.
    void OnOK();
    // Clear: back to the opening choices (the marked days stay).
    void OnCancel();

private:
    // The opening choices: the sport scope of the mode, a new game, no
    // time, empty texts, the creator's controls off (the marked days stay).
    void ResetChoices();
    void OnSportScope();
    void OnGameSheetCreator();
    void OnTime();
    void EnableCreator(bool bEnable);
    void FillCombo(QComboBox* combo, std::vector<CIdEntry>& entries, const std::vector<CIdEntry>& loaded);

    std::unique_ptr<Ui::CPrintGameSheetsDlg> m_ui;
    // The "Print Scorecard(s)" instance (else game sheets).
    bool m_bScoreCards;
    std::vector<CIdEntry> m_areas, m_leagues, m_divisions, m_teams;
};
