// The schedule wizard: builds the schedule of one division, or changes its
// stored one, from the match-up template onto a day of play. The Instant
// layout shows every game set in one grid (a date each, and a fixed time or
// a fixed playing area per set with the other per position); the Custom
// layout shows one game set at a time with each game's own date, time and
// area, and the custom schedule wizard lays all games out on slots. OK
// saves the schedule and checks it for clashes in a playing area. What the
// wizard does to the schedule is CScheduleWizardLogic's; the schedule it
// holds is handed to the custom schedule wizard by reference.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "client/core/schedules/ScheduleWizardLogic.h"

namespace Ui {
class CScheduleWizardDlg;
}
class CDataGridCtrl;
class CNumericEditCtrl;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTimeEdit;

class CScheduleWizardDlg : public QDialog {
    Q_OBJECT
public:
    // Columns of the match-up grid, and the fixed ones of the games grid
    // (the Game k columns follow them).
    enum { kMatch = 0, kVisiting = 1, kHome = 2, kDate = 3, kTime = 4, kArea = 5 };
    enum { kSetDate = 0, kSetTime = 1, kSetArea = 2, kFirstGame = 3 };

    // The pause after a saved schedule before the wizard closes; tests set
    // it to 0.
    static int s_nSavePauseMs;

    explicit CScheduleWizardDlg(QWidget* parent = nullptr);
    ~CScheduleWizardDlg() override;

    // Set by the opener.
    long m_nDivisionID = -1;
    CString m_strDivisionName;
    std::vector<CString> m_astrTeamNames;  // in team-number order
    std::vector<CString> m_astrTeamIDs;
    int m_nNumberOfTeams = 0;
    bool m_bScheduled = false;

    // The opener's members from the stored division: its name, its
    // scheduled flag and its teams by team number. False, after telling the
    // user, when it cannot be read.
    bool SetDivision(long lDivisionID);

    // Fills the wizard (exec does it first); false, after telling the user,
    // when it cannot open.
    bool OnInitDialog();
    int exec() override;

    CSchedule& GetSchedule() { return m_logic.GetSchedule(); }
    const CScheduleWizardLogic& Logic() const { return m_logic; }
    int ShownGameSet() const;

    QComboBox* DayOfPlayCombo() const;
    CNumericEditCtrl* GameSetsEdit() const;
    CNumericEditCtrl* HoursEdit() const;
    CNumericEditCtrl* MinutesEdit() const;
    QRadioButton* InstantButton() const;
    QRadioButton* CustomButton() const;
    QPushButton* CustomWizardButton() const;
    QRadioButton* FixedTimeButton() const;
    QRadioButton* FixedAreaButton() const;
    QRadioButton* NeitherButton() const;
    QTimeEdit* DefaultTimeEdit() const;
    QComboBox* DefaultAreaCombo() const;
    QComboBox* GameSetCombo() const;
    QPushButton* FirstButton() const;
    QPushButton* PreviousButton() const;
    QPushButton* NextButton() const;
    QPushButton* LastButton() const;
    QCheckBox* EditMatchUpsBox() const;
    CDataGridCtrl* MatchUpGrid() const;
    CDataGridCtrl* GamesGrid() const;
    QPushButton* OKButton() const;

public slots:
    void accept() override;

    void OnSelchangeDayOfPlay(int index);
    void OnKillfocusGameSets();
    void OnGameLengthChanged();
    void OnInstant();
    void OnCustom();
    void OnCustomWizard();
    void OnFixedTime();
    void OnFixedPlayingArea();
    void OnNeither();
    void OnSelchangeDefaultArea(int index);
    void OnDefaultTimeChange();
    void OnSelchangeGameSet();
    void OnFirstGameSet();
    void OnPreviousGameSet();
    void OnNextGameSet();
    void OnLastGameSet();
    void OnEditMatchUps();
    void OnGamesGridCellChanged(int row, int column);
    void OnGamesGridBeforeEdit(int row, int column, bool* cancel);
    void OnMatchUpGridCellChanged(int row, int column);
    void OnMatchUpGridBeforeEdit(int row, int column, bool* cancel);

private:
    // The games grid from the games: the position row, then a row per set.
    void BuildGamesGrid();
    void FillGameSetList();
    void ShowLayout();
    void ShowSetting();
    // The Game k columns' kind and width for the setting.
    void ShowGameColumns();
    void ShowGameSet(int nSet);
    void UpdateNavigation();
    int GamesPerSet() const;
    // A refused cell: a balloon at the cell, and the grid shown from the
    // games again.
    void RefuseCell(CDataGridCtrl* grid, int row, int column, const CString& strTitle, const CString& strText);
    void FinishEdits();
    void ReadGameLength();

    std::unique_ptr<Ui::CScheduleWizardDlg> m_ui;
    CScheduleWizardLogic m_logic;
    bool m_bOpened = false;
    bool m_bFilling = false;
};
