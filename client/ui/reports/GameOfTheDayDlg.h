// CGameOfTheDayDlg: the game of the day pane. For a date it lists the
// unplayed games with their teams' rankings, proposes a header and comments
// for the chosen game, and on Create stores it as the game of the day (one
// for all sports or one per sport), has the web-site generator write the
// game of the day page (the form view then shows it) and, when asked,
// prints the game with both teams' standings.
#pragma once

#include "client/core/reports/GameOfTheDayLogic.h"
#include "desktop/ui/ReportPane.h"

#include <memory>
#include <vector>

namespace Ui {
class CGameOfTheDayDlg;
}

class CGameOfTheDayDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CGameOfTheDayDlg(QWidget* parent = nullptr);
    ~CGameOfTheDayDlg() override;

    // Reads the scope of the last choice on the first fill, then lists the
    // games of the date shown.
    void FillLists() override;
    // Lists the games of the date shown for the scope chosen.
    void FillGames();

    // The pause between storing the choice and starting the generator.
    void SetStartDelay(int nMs) { m_nStartDelayMs = nMs; }
    // The games listed (empty when the date has none).
    const std::vector<CGameOfTheDayGame>& Games() const { return m_games; }

private:
    void OnGamesRowChange(int row);
    void OnClear();
    void OnCreate();
    // After the pause: starts the generator, prints when asked, tells the
    // form view.
    void StartAndPrint(const CGameOfTheDayChoice& choice, long lPreviousGameID);
    int Scope() const;
    // The label saying that the date has its game of the day already.
    void ShowAlreadySet(const COleDateTime& date, int nScope, long lSportID);
    // A refusal 10 pixels right of and 5 below the current row's time cell.
    void RefuseAtRow(const CString& strTitle);

    std::unique_ptr<Ui::CGameOfTheDayDlg> m_ui;
    std::vector<CGameOfTheDayGame> m_games;
    bool m_bScopeRead = false;
    int m_nStartDelayMs = 500;
};
