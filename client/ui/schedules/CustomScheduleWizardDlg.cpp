/*
 * Lets the user tick dates, time slots and playing areas, and has the schedule's games assigned to
 * them. The opener sets the public members, exec fills the controls from them, and the change
 * handlers copy the fields back into the members and rebuild or recount what depends on them.
 * TickedSlots turns the three grids into plain lists; both the running count and the final
 * assignment work from it. The flag m_bOpened holds the handlers back until the controls are
 * filled. OK closes the dialog only when the assignment succeeds.
 */
#include "client/ui/schedules/CustomScheduleWizardDlg.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>

#include <functional>
#include <map>

#include "uikit/BalloonTip.h"
#include "desktop/core/ChoiceLists.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "uikit/NumericEditCtrl.h"
#include "client/core/schedules/ScheduleLayout.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_CustomScheduleWizardDlg.h"

namespace {
// A playing area's text as the schedule holds it: "<facility> :: <area>".
const char* const kAreaSeparator = " :: ";

// Says so when a list could not be read (it stays as far as it was read).
void ReadList(const char* what, const std::function<bool(CString&)>& read) {
    // The reader fills its list through the capture and returns false with the reason in error.
    // The message does not stop the caller, which goes on with whatever the list holds.
    CString error;
    if (!read(error)) AfxMessageBox(CString("The ") + what + " could not be read: " + error, MB_OK | MB_ICONERROR);
}
}  // namespace

// Only sets up controls and connections. The lists are loaded in OnInitDialog, because the opener
// fills the public members after construction. The schedule is held by reference and has to
// outlive the dialog.
CCustomScheduleWizardDlg::CCustomScheduleWizardDlg(CSchedule& schedule, QWidget* parent)
    : QDialog(parent), m_ui(new Ui::CCustomScheduleWizardDlg), m_schedule(schedule) {
    m_ui->setupUi(this);
    for (CNumericEditCtrl* edit : {m_ui->editGameSets, m_ui->editGameSetsPerDate, m_ui->editTimeSlots, m_ui->editHours,
                                   m_ui->editMinutes, m_ui->editGamesScheduled, m_ui->editTotalGames}) {
        edit->SetDecimals(0);
        edit->SetRange(0, 9999);
    }
    // The label lies over the number field: the place keeps its size
    // whichever of the two shows, and so the window its width.
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->editGamesScheduled, m_ui->labelGood}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    m_ui->labelGood->setText("Good");
    m_ui->labelGood->setAutoFillBackground(true);
    m_ui->labelGood->setStyleSheet("QLabel { background-color: #007E00; color: #FFFFFF; }");
    m_ui->labelGood->hide();

    // The tick is the only cell the user can change here; the date text is locked because
    // TickedSlots reads the date back from it.
    CDataGridCtrl* dates = m_ui->gridDates;
    dates->AddColumn();
    dates->AddColumn("Date");
    dates->SetColumnKind(kTick, CDataGridCtrl::ColumnKind::Tick);
    dates->SetColumnWidth(kTick, 30);
    dates->SetColumnFormat(kDate, "MM/DD/YYYY");
    dates->SetColumnLocked(kDate, true);

    CDataGridCtrl* times = m_ui->gridTimes;
    times->AddColumn();
    times->AddColumn("Time");
    times->SetColumnKind(kTick, CDataGridCtrl::ColumnKind::Tick);
    times->SetColumnWidth(kTick, 40);
    times->SetColumnWidth(kTime, 80);
    times->SetColumnLocked(kTime, true);

    // The first column is hidden and unused, which keeps the facility name at index 1. The areas
    // themselves sit in child grids that OnInitDialog makes per facility.
    CDataGridCtrl* areas = m_ui->gridAreas;
    areas->SetBackgroundColor(QColor(0x80, 0xE1, 0xFF));
    areas->AddColumn("dummy");
    areas->AddColumn("Facilities");
    areas->SetColumnHidden(0, true);
    areas->SetColumnWidth(kFacilityName, 180);
    areas->SetColumnLocked(kFacilityName, true);

    // textChanged comes with each keystroke and also when code sets a value, so these handlers
    // test m_bOpened before they act.
    connect(m_ui->editGameSetsPerDate, &QLineEdit::textChanged, this, &CCustomScheduleWizardDlg::OnGameSetsChanged);
    connect(m_ui->editTimeSlots, &QLineEdit::textChanged, this, &CCustomScheduleWizardDlg::OnTimeSlotsChanged);
    connect(m_ui->editHours, &QLineEdit::textChanged, this, &CCustomScheduleWizardDlg::OnGameLengthChanged);
    connect(m_ui->editMinutes, &QLineEdit::textChanged, this, &CCustomScheduleWizardDlg::OnGameLengthChanged);
    connect(dates, &CDataGridCtrl::cellChanged, this, &CCustomScheduleWizardDlg::OnDateCellChanged);
    connect(times, &CDataGridCtrl::cellClicked, this, &CCustomScheduleWizardDlg::OnTimeCellClicked);
    // UpdateSlotCount takes no arguments; Qt drops the row and column that the signal carries.
    connect(times, &CDataGridCtrl::cellChanged, this, &CCustomScheduleWizardDlg::UpdateSlotCount);
    connect(times, &CDataGridCtrl::selectionChanged, this, &CCustomScheduleWizardDlg::OnTimeRowChanged);
    connect(m_ui->buttonUp, &QPushButton::clicked, this, &CCustomScheduleWizardDlg::OnMoveUp);
    connect(m_ui->buttonDown, &QPushButton::clicked, this, &CCustomScheduleWizardDlg::OnMoveDown);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CCustomScheduleWizardDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Done here because the child grids are deleted later, by the QWidget base destructor, when m_ui
// and the handlers of this class are already gone.
CCustomScheduleWizardDlg::~CCustomScheduleWizardDlg() { CDataGridCtrl::StopReportsWithin(this); }

// Fills the dialog on the first run only. If OnInitDialog was called beforehand, its state, with
// any changes made since, is shown as it is.
int CCustomScheduleWizardDlg::exec() {
    if (!m_bOpened) OnInitDialog();
    return QDialog::exec();
}

// Loads the lists and fills the controls from the members. The order matters: the date ticks and
// the time slots are computed from members, not from fields, and the count comes last because it
// reads all three grids.
bool CCustomScheduleWizardDlg::OnInitDialog() {
    m_bOpened = false;  // the fields are filled without their handlers
    m_ui->comboDayOfPlay->clear();
    std::vector<CIdEntry> days;
    ReadList("days of play", [&](CString& strError) { return CChoiceLists::LoadDaysOfPlay(g_lSportID, days, strError); });
    for (const CIdEntry& day : days) m_ui->comboDayOfPlay->addItem(ToQ(day.text), QVariant::fromValue<qlonglong>(day.id));
    // Sorting moves the items, so the current day is looked up by its id only afterwards. An id
    // that is not in the list gives index -1, which leaves the combo without a selection.
    m_ui->comboDayOfPlay->model()->sort(0);
    m_ui->comboDayOfPlay->setCurrentIndex(m_ui->comboDayOfPlay->findData(QVariant::fromValue<qlonglong>(m_nDayOfPlayID)));

    m_ui->editGameSets->SetIntValue(m_nGameSets);
    m_ui->editGameSetsPerDate->SetIntValue(m_nGameSetsPerDate);
    m_ui->editHours->SetIntValue(m_nHours);
    m_ui->editMinutes->SetIntValue(m_nMinutes);
    m_ui->editTotalGames->SetIntValue(m_nTotalGames);
    m_ui->editGamesScheduled->SetIntValue(m_nGamesScheduled);

    CDataGridCtrl* dates = m_ui->gridDates;
    dates->RemoveAllRows();
    // The first dates are ticked in advance, as many as the game sets need: with 3 needed, rows 0,
    // 1 and 2 are ticked and the rest are not.
    const int needed = DatesNeeded();
    std::vector<CSlotDate> slotDates;
    ReadList("dates of the day of play",
             [&](CString& strError) { return CScheduleSlotLogic::LoadDates(m_nDayOfPlayID, slotDates, strError); });
    // A row's key is its date's id.
    for (const CSlotDate& d : slotDates) {
        const int row = dates->AddRow(d.id);
        dates->SetCellTicked(row, kTick, row < needed);
        if (d.date.GetStatus() == COleDateTime::valid)
            dates->SetCellValue(row, kDate, ToQ(CScheduleLayout::DateText(d.date)));
    }
    m_ui->editGamesScheduled->show();
    m_ui->labelGood->hide();
    // Starts with a single unticked slot at noon. BuildTimeSlots reads m_nTimeSlots and the start
    // field, so both are set before the call.
    m_ui->timeStart->setTime(QTime(12, 0));
    m_nTimeSlots = 1;
    m_ui->editTimeSlots->SetIntValue(m_nTimeSlots);
    BuildTimeSlots(false);
    // Has to follow BuildTimeSlots, because its call to OnTimeRowChanged enables Up when there is
    // just one row.
    m_ui->buttonUp->setEnabled(false);
    m_ui->buttonDown->setEnabled(false);

    // The areas by facility, in the order of the schedule's list (by
    // facility name, then area name).
    CDataGridCtrl* areas = m_ui->gridAreas;
    areas->RemoveAllRows();
    // Every facility has its row, one without playing areas too.
    std::map<QString, int> facilityRows;
    std::vector<CString> facilityNames;
    ReadList("facilities", [&](CString& strError) { return CScheduleSlotLogic::LoadFacilities(facilityNames, strError); });
    for (const CString& facility : facilityNames) {
        const int row = areas->AddRow();
        areas->SetCellValue(row, kFacilityName, ToQ(facility));
        facilityRows[ToQ(facility)] = row;
    }
    // The child grid of each facility met so far, so that its areas gather in one grid even when
    // they are not next to each other in the list.
    std::map<QString, CDataGridCtrl*> levels;
    for (const CScheduleArea& area : m_schedule.GetPlayingAreas()) {
        const QString text = ToQ(area.text);
        // Splits at the first separator. "North Arena :: Rink 2" has it at 11, so the facility is
        // "North Arena" and the name starts at 11 + 4 = 15, "Rink 2". Text without a separator is
        // taken as a facility with an empty area name.
        const int cut = text.indexOf(kAreaSeparator);
        const QString facility = cut < 0 ? text : text.left(cut);
        const QString name = cut < 0 ? QString() : text.mid(cut + int(strlen(kAreaSeparator)));
        // A reference into the map: a facility seen for the first time gets a null entry, and the
        // assignment below stores the new grid in it.
        CDataGridCtrl*& level = levels[facility];
        if (!level) {
            auto found = facilityRows.find(facility);
            // A facility missing from the loaded list, for instance because that read failed,
            // still gets a row, so its areas can be ticked.
            if (found == facilityRows.end()) {
                found = facilityRows.emplace(facility, areas->AddRow()).first;
                areas->SetCellValue(found->second, kFacilityName, facility);
            }
            level = areas->CreateChildLevel(found->second);
            level->AddColumn();
            level->AddColumn("Playing Area");
            level->SetColumnKind(kTick, CDataGridCtrl::ColumnKind::Tick);
            level->SetColumnWidth(kTick, 30);
            level->SetColumnLocked(kAreaName, true);
            // Connected before the rows are added; the changes made while filling are ignored
            // since m_bOpened is still false.
            connect(level, &CDataGridCtrl::cellChanged, this, &CCustomScheduleWizardDlg::UpdateSlotCount);
        }
        // A row's key is its area's id; its facility is the row above it.
        const int row = level->AddRow(area.id);
        level->SetCellTicked(row, kTick, false);
        level->SetCellValue(row, kAreaName, name);
    }
    // Must be set before the count, since UpdateSlotCount returns at once while it is false.
    m_bOpened = true;
    UpdateSlotCount();
    return true;
}

// Brings the members up to date with the fields. Call it before DatesNeeded or BuildTimeSlots,
// which look only at members. The number of game sets and the total are not read back; they stay
// as the opener set them.
void CCustomScheduleWizardDlg::ReadControls() {
    m_nGameSetsPerDate = int(m_ui->editGameSetsPerDate->IntValue());
    m_nTimeSlots = int(m_ui->editTimeSlots->IntValue());
    m_nHours = int(m_ui->editHours->IntValue());
    m_nMinutes = int(m_ui->editMinutes->IntValue());
}

int CCustomScheduleWizardDlg::DatesNeeded() const {
    return CScheduleSlotLogic::DatesNeeded(m_nGameSets, m_nGameSetsPerDate);
}

// Reads the choice back from the grids' text. A ticked date or time whose text cannot be parsed is
// left out. The times keep their row order, so moving a row changes the order in which the
// assignment receives them.
CScheduleSlots CCustomScheduleWizardDlg::TickedSlots() const {
    CScheduleSlots ticked;
    const CDataGridCtrl* dates = m_ui->gridDates;
    for (int row = 0; row < dates->RowCount(); ++row) {
        COleDateTime date;
        if (dates->IsCellTicked(row, kTick) && CScheduleLayout::ReadDate(ToC(dates->CellText(row, kDate)), date))
            ticked.dates.push_back(date);
    }
    const CDataGridCtrl* times = m_ui->gridTimes;
    for (int row = 0; row < times->RowCount(); ++row) {
        COleDateTime time;
        if (times->IsCellTicked(row, kTick) && CScheduleLayout::ReadTime(ToC(times->CellText(row, kTime)), time))
            ticked.times.push_back(time);
    }
    const CDataGridCtrl* areas = m_ui->gridAreas;
    for (int row = 0; row < areas->RowCount(); ++row) {
        const CDataGridCtrl* level = areas->ChildLevel(row);
        // A facility without playing areas has no child grid.
        if (!level) continue;
        const QString facility = areas->CellText(row, kFacilityName);
        // Joins the two names with the separator that OnInitDialog split at, so "North Arena" and
        // "Rink 2" become the schedule's own text "North Arena :: Rink 2" again.
        for (int r = 0; r < level->RowCount(); ++r)
            if (level->IsCellTicked(r, kTick))
                ticked.areas.push_back(ToC(facility + kAreaSeparator + level->CellText(r, kAreaName)));
    }
    return ticked;
}

// Recounts the games that the ticked slots can hold and swaps the number for the "Good" label once
// they suffice. Reaching the total exactly is enough: 40 places for 40 games show the label, 39
// show the number.
void CCustomScheduleWizardDlg::UpdateSlotCount() {
    if (!m_bOpened) return;
    m_nGamesScheduled = CScheduleSlotLogic::GamesScheduled(TickedSlots());
    m_ui->editGamesScheduled->SetIntValue(m_nGamesScheduled);
    const bool good = m_nGamesScheduled >= m_nTotalGames;
    m_ui->editGamesScheduled->setVisible(!good);
    m_ui->labelGood->setVisible(good);
}

// Makes the time rows afresh from the start time, the slot count and the game length. The old rows
// go, and with them the user's ticks and any order made with Up and Down; bTickAll gives the tick
// state of all the new rows.
void CCustomScheduleWizardDlg::BuildTimeSlots(bool bTickAll) {
    CDataGridCtrl* times = m_ui->gridTimes;
    times->RemoveAllRows();
    const QTime start = m_ui->timeStart->time();
    COleDateTime first;
    // Only the hour and minute of the field count; seconds are dropped.
    first.SetTime(start.hour(), start.minute(), 0);
    for (const COleDateTime& time : CScheduleSlotLogic::SlotTimes(first, m_nTimeSlots, m_nHours, m_nMinutes)) {
        const int row = times->AddRow();
        times->SetCellTicked(row, kTick, bTickAll);
        times->SetCellValue(row, kTime, ToQ(CScheduleLayout::TimeText(time)));
    }
    if (times->RowCount() > 0) times->SelectRow(0);
    OnTimeRowChanged(times->SelectedRow());
}

// Only refreshes the number of dates needed. The ticks in the date grid stay as the user left
// them.
void CCustomScheduleWizardDlg::OnGameSetsChanged() {
    if (!m_bOpened) return;
    ReadControls();
    m_nDatesNeeded = DatesNeeded();
}

// A new slot count ticks every slot, on the view that the user asked for that many. The fields are
// read first because BuildTimeSlots takes the count from m_nTimeSlots.
void CCustomScheduleWizardDlg::OnTimeSlotsChanged() {
    if (!m_bOpened) return;
    ReadControls();
    BuildTimeSlots(true);
    UpdateSlotCount();
}

// A different game length shifts the slot times, so the rows are rebuilt, this time unticked.
void CCustomScheduleWizardDlg::OnGameLengthChanged() {
    if (!m_bOpened) return;
    ReadControls();
    BuildTimeSlots(false);
}

// Keeps the time and area grids disabled while too few dates are ticked, and points at the tick
// just changed. If 4 dates are needed and the user unticks one of 4, both grids go off until a
// fourth is ticked again.
void CCustomScheduleWizardDlg::OnDateCellChanged(int row, int column) {
    if (row < 0 || column != kTick) return;
    UpdateSlotCount();
    const bool enough = int(TickedSlots().dates.size()) >= DatesNeeded();
    m_ui->gridTimes->setEnabled(enough);
    m_ui->gridAreas->setEnabled(enough);
    if (!enough) {
        // The cell rectangle is relative to the grid, so it is mapped to the screen; the offset
        // puts the balloon's tip inside the cell near its top.
        const QRect cell = m_ui->gridDates->CellRect(row, column);
        CBalloonTip::LaunchAt("Not enough dates selected.",
                              "Select more dates or increase the number of game sets per date.",
                              m_ui->gridDates->mapToGlobal(cell.topLeft() + QPoint(25, 5)), CBalloonTip::Error, 4000,
                              CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::CloseOnMouseMove |
                                  CBalloonTip::NoFadeOut);
    }
}

// A click on the locked time text toggles the tick beside it. Clicks in the tick column are left
// alone, as toggling here too would act twice on one click.
void CCustomScheduleWizardDlg::OnTimeCellClicked(int row, int column) {
    if (row < 0 || column != kTime) return;
    CDataGridCtrl* times = m_ui->gridTimes;
    times->SetCellTicked(row, kTick, !times->IsCellTicked(row, kTick));
    UpdateSlotCount();
}

// p is the row now current (a mouse press makes it current before it is
// highlighted).
void CCustomScheduleWizardDlg::OnTimeRowChanged(int p) {
    const int n = m_ui->gridTimes->RowCount();
    if (p < 0) return;
    m_ui->buttonUp->setEnabled(p > 0 || n == 1);
    m_ui->buttonDown->setEnabled(p < n - 1);
}

// Swaps the contents of two rows, the tick along with the time, so a slot keeps its tick when it
// moves. With 12:00, 1:30 and 3:00, moving row 2 to row 1 gives 12:00, 3:00, 1:30.
void CCustomScheduleWizardDlg::MoveTimeRow(int from, int to) {
    CDataGridCtrl* times = m_ui->gridTimes;
    for (int column : {int(kTick), int(kTime)}) {
        const QVariant value = times->CellValue(from, column);
        times->SetCellValue(from, column, times->CellValue(to, column));
        times->SetCellValue(to, column, value);
    }
    // The selection follows the moved slot, so pressing the button again moves the same slot
    // further.
    times->SelectRow(to);
    OnTimeRowChanged(to);
}

// Checks the bounds itself instead of relying on the button's state: row 0 has nothing above it,
// and no selection gives a negative row.
void CCustomScheduleWizardDlg::OnMoveUp() {
    const int p = m_ui->gridTimes->SelectedRow();
    if (p > 0) MoveTimeRow(p, p - 1);
}

void CCustomScheduleWizardDlg::OnMoveDown() {
    const int p = m_ui->gridTimes->SelectedRow();
    if (p >= 0 && p + 1 < m_ui->gridTimes->RowCount()) MoveTimeRow(p, p + 1);
}

// Commits an open date cell, reads the fields and lets the logic assign the slots to the games. On
// refusal the dialog stays open with a balloon and the focus on the control concerned.
void CCustomScheduleWizardDlg::accept() {
    m_ui->gridDates->FinishEdit();
    ReadControls();
    CString strTitle, strText;
    if (!CScheduleSlotLogic::Assign(m_schedule, m_nNumberOfTeams, m_nGameSets, m_nGameSetsPerDate, TickedSlots(),
                                    strTitle, strText)) {
        // The title tells the two kinds of refusal apart: too few dates points at the game sets
        // per date, anything else at the place of the game count.
        const bool dates = strTitle == CScheduleSlotLogic::kNotEnoughDatesTitle;
        QWidget* anchor = dates ? static_cast<QWidget*>(m_ui->editGameSetsPerDate) : m_ui->labelGood;
        // UpdateSlotCount shows either the label or the number, so the number field takes over
        // when the label is hidden.
        if (!anchor->isVisible()) anchor = m_ui->editGamesScheduled;
        CBalloonTip::Launch(ToQ(strTitle), ToQ(strText), anchor, CBalloonTip::Error, 4000);
        anchor->setFocus();
        return;
    }
    // Set only on success, so after a cancel the opener finds it unchanged.
    m_strDayOfPlay = ToC(m_ui->comboDayOfPlay->currentText());
    QDialog::accept();
}

// These accessors hand out the dialog's own widgets, which are valid only as long as the dialog
// lives.
CNumericEditCtrl* CCustomScheduleWizardDlg::GameSetsPerDateEdit() const { return m_ui->editGameSetsPerDate; }
CNumericEditCtrl* CCustomScheduleWizardDlg::TimeSlotsEdit() const { return m_ui->editTimeSlots; }
CNumericEditCtrl* CCustomScheduleWizardDlg::HoursEdit() const { return m_ui->editHours; }
CNumericEditCtrl* CCustomScheduleWizardDlg::MinutesEdit() const { return m_ui->editMinutes; }
CNumericEditCtrl* CCustomScheduleWizardDlg::GamesScheduledEdit() const { return m_ui->editGamesScheduled; }
CNumericEditCtrl* CCustomScheduleWizardDlg::TotalGamesEdit() const { return m_ui->editTotalGames; }
QLabel* CCustomScheduleWizardDlg::GoodLabel() const { return m_ui->labelGood; }
QTimeEdit* CCustomScheduleWizardDlg::StartTimeEdit() const { return m_ui->timeStart; }
CDataGridCtrl* CCustomScheduleWizardDlg::DatesGrid() const { return m_ui->gridDates; }
CDataGridCtrl* CCustomScheduleWizardDlg::TimesGrid() const { return m_ui->gridTimes; }
CDataGridCtrl* CCustomScheduleWizardDlg::AreasGrid() const { return m_ui->gridAreas; }
QPushButton* CCustomScheduleWizardDlg::UpButton() const { return m_ui->buttonUp; }
QPushButton* CCustomScheduleWizardDlg::DownButton() const { return m_ui->buttonDown; }
QPushButton* CCustomScheduleWizardDlg::OKButton() const { return m_ui->buttonOK; }
