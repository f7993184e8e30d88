// The custom schedule wizard: lays the games of the schedule being built
// onto slots. The user ticks the dates of the day of play that are played,
// the time slots of a game day (from a start time, a game length apart, in
// an order the user can change) and the playing areas used; OK gives every
// game a date, a start time and a playing area from them. It changes only
// the games of the schedule it is given (the schedule wizard's, by
// reference) and writes nothing to the database; the lists it starts from,
// the numbers and the assignment are CScheduleSlotLogic's.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "client/core/schedules/ScheduleSlots.h"

namespace Ui {
class CCustomScheduleWizardDlg;
}
class CDataGridCtrl;
class CNumericEditCtrl;
class QLabel;
class QPushButton;
class QTimeEdit;

class CCustomScheduleWizardDlg : public QDialog {
    Q_OBJECT
public:
    // Columns of the date, time and area grids (a date's row is keyed by
    // the date's id; the areas are in the facilities' child levels, each
    // row keyed by its area's id).
    enum { kTick = 0, kDate = 1 };
    enum { kTime = 1 };
    enum { kFacilityName = 1 };
    enum { kAreaName = 1 };

    explicit CCustomScheduleWizardDlg(CSchedule& schedule, QWidget* parent = nullptr);
    ~CCustomScheduleWizardDlg() override;

    // Set by the opener (the game length is handed back).
    int m_nNumberOfTeams = 0;
    long m_nDayOfPlayID = -1;
    int m_nHours = 0;
    int m_nMinutes = 0;
    int m_nGameSets = 0;
    int m_nGameSetsPerDate = 0;
    int m_nDatesNeeded = 0;
    int m_nTimeSlots = 0;
    int m_nGamesScheduled = 0;
    int m_nTotalGames = 0;
    // Filled by OK.
    CString m_strDayOfPlay;

    bool OnInitDialog();
    int exec() override;

    // The ticked dates, time slots and areas, in grid order.
    CScheduleSlots TickedSlots() const;
    int DatesNeeded() const;

    CNumericEditCtrl* GameSetsPerDateEdit() const;
    CNumericEditCtrl* TimeSlotsEdit() const;
    CNumericEditCtrl* HoursEdit() const;
    CNumericEditCtrl* MinutesEdit() const;
    CNumericEditCtrl* GamesScheduledEdit() const;
    CNumericEditCtrl* TotalGamesEdit() const;
    QLabel* GoodLabel() const;
    QTimeEdit* StartTimeEdit() const;
    CDataGridCtrl* DatesGrid() const;
    CDataGridCtrl* TimesGrid() const;
    CDataGridCtrl* AreasGrid() const;
    QPushButton* UpButton() const;
    QPushButton* DownButton() const;
    QPushButton* OKButton() const;

public slots:
    void accept() override;
    void OnGameSetsChanged();
    void OnTimeSlotsChanged();
    void OnGameLengthChanged();
    void OnDateCellChanged(int row, int column);
    void OnTimeCellClicked(int row, int column);
    void OnTimeRowChanged(int p);
    void OnMoveUp();
    void OnMoveDown();
    void UpdateSlotCount();

private:
    void BuildTimeSlots(bool bTickAll);
    void MoveTimeRow(int from, int to);
    void ReadControls();

    std::unique_ptr<Ui::CCustomScheduleWizardDlg> m_ui;
    CSchedule& m_schedule;
    bool m_bOpened = false;
};
