// The score entry window: the games of the current sport on the left,
// narrowed by league or bracket, division or round and up to two teams;
// the selected game in a small entry grid on the right, laid out for the
// sport's scoring model and number of sets, with its result choice.
//
// Modes: league scores (m_nMode 1, the games of divisions) or bracket
// scores (0, playoff games); New Scores (m_nScoreMode 0) lists unplayed
// games, Edit Scores (1) played ones. Opened from the division dialog
// (m_bFromDivision) it only lists the division's played games and offers
// Re-Calculate.
//
// What the window does to the data goes through CScoreEntryLogic; the rules
// of the result texts and the grid's layouts are ResultVocabulary's.
#pragma once

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/CString.h"
#include "client/core/scores/ResultVocabulary.h"
#include "client/core/scores/ScoreEntryLogic.h"

namespace Ui {
class CLeagueScoresDlg;
}
class CDataGridCtrl;
class QComboBox;
class QPushButton;

class CLeagueScoresDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLeagueScoresDlg(QWidget* parent = nullptr);
    ~CLeagueScoresDlg() override;

    // Set by the opener before the dialog shows.
    int m_nMode = 1;  // 1 league scores, 0 bracket scores
    bool m_bFromDivision = false;
    long m_nLeagueID = 0;
    CString m_strLeagueName;
    long m_nDivisionID = 0;
    CString m_strDivisionName;
    // The state of the controls, as last read or shown.
    CString m_strLeagueLabel, m_strDivisionLabel;
    int m_nLeagueIndex = -1, m_nDivisionIndex = -1, m_nTeamOneIndex = -1, m_nTeamTwoIndex = -1;
    int m_nResult = -1;
    int m_nSets = -1;       // VkScoreSets
    int m_nScoreMode = -1;  // 0 New Scores, 1 Edit Scores
    bool m_bProcessParticipants = false;
    // The current sport's settings (the logic holds the connection every
    // command of the window uses).
    int m_nScoringModel = 0;
    bool m_bSportsmanship = false;
    // The game in the entry grid: 0 none, -999999 after a refused selection.
    long m_nSelGameID = 0;
    // Its two sides as the games list showed them when it was selected.
    CString m_strSelHome, m_strSelAway;
    // Edit Scores: the stored result the selected game was loaded with.
    std::optional<CQBGameResult> m_selLoaded;
    // Set while a stored game rebuilds the entry grid.
    bool m_bLoading = false;

    // Opens the statistics sheet of one team of a saved game; true when it
    // ended with OK. Set by the opener; empty: no sheets.
    std::function<bool(const CScoreSheetTeam& team, long gameID, bool editScores, const CString& leagueLabel,
                       const CString& divisionLabel)>
        m_openStatisticsSheet;

    // The pause after a save or a delete (tests set 0).
    static int s_nPauseMs;

    // Fills the dialog for its mode; false (after the message) when the
    // current sport is missing. exec() runs it first.
    bool OnInitDialog();
    int exec() override;

    // The window's controls, for its opener's tests.
    CDataGridCtrl* GamesGrid() const;
    CDataGridCtrl* EntryGrid() const;
    QComboBox* Combo(const char* name) const;
    QPushButton* Button(const char* name) const;
    template <class T>
    T* Control(const char* name) const {
        return findChild<T*>(name);
    }
    // The rows the games grid lists (its ids and names).
    const std::vector<CScoreGameRow>& Games() const { return m_games; }

public slots:
    void OnNewScores();
    void OnEditScores();
    void OnLeagueChanged();
    void OnDivisionChanged();
    void OnTeamChanged();
    // Fills the games list; the game lSelectGameID stays selected when it
    // is still listed, else the first.
    void LoadGames(long lSelectGameID = -1);
    void OnGameSelected(int row);
    void OnResultChanged();
    void OnOneSet();
    void OnThreeSets();
    void OnFiveSets();
    void OnUpdateGame();
    void OnClearGame();
    void OnDeleteScore();
    void OnRecalculate();

public:
    void OnEntryCellEntering(int row, int column, bool* cancel);
    void OnEntryCellEditing(int row, int column, bool* cancel);
    void OnEntryCellChanged(int row, int column);
    // A refused command's balloon, at cell (1,1) of the entry grid or of the
    // games grid; a failure of the database in a message box.
    void ShowFailure(const CScoreFailure& failure);

private:
    // The members from the controls, and the controls from the members.
    void TakeControls();
    void ShowControls();
    void FillCombo(QComboBox* combo, const std::vector<CIdEntry>& entries);
    void FillTeams(long lLeagueID, long lDivisionID);
    void FillResults(bool selectFirst);
    CString ResultText() const;
    void BuildEntryRows();
    // A set radio: rebuilds the set rows and the result list from m_nSets.
    void ApplySets(int nSets);
    void ApplyCells(int row, const CEntryCells& cells);
    void ReopenCells(int row, const CEntryCells& cells);
    void ApplyResultState();
    void LockUnratedSportsmanship();
    void ResetEntryCells();
    void ClearEntry();
    void ShowGamesRowBalloon(const QString& title, const QString& text, int row, int timeoutMs);
    void SetCellLock(int row, int column, bool locked);
    bool IsEntryInProgress() const;
    void EnableEntryButtons(bool enable);
    void SwitchScoreMode(bool edit);
    void ShowEditInProgress();
    void RefuseSelection();
    void SelectGamesRow(int row);
    // The selected game's row in m_games, or nullptr.
    const CScoreGameRow* SelectedGame() const;
    int LastEntryRow() const;
    QPoint CellAnchor(const CDataGridCtrl* grid, int row, int column) const;
    static void Pause();

    std::unique_ptr<Ui::CLeagueScoresDlg> m_ui;
    std::unique_ptr<CScoreEntryLogic> m_logic;
    std::vector<CScoreGameRow> m_games;
    std::vector<CString> m_results;  // the result combo's entries
    int m_nGamesRow = -1;             // the games grid's row of the shown game
    bool m_bFillingGames = false;
};
