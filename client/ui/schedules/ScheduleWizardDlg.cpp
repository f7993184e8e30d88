/*
 * Drives the schedule wizard: it shows a division's schedule and passes the user's changes on to
 * the logic object m_logic, which holds the schedule and its settings. SetDivision loads the
 * division into members, exec opens the logic from them and fills the controls. A handler
 * typically finishes open cell edits, tells the logic, then redraws the grids from the schedule,
 * so the grids are views and not the data. The flag m_bFilling marks changes made by code, which
 * the change handlers must not pass back as entries. OK saves through the logic and closes after a
 * short pause.
 */
#include "client/ui/schedules/ScheduleWizardDlg.h"

#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTimeEdit>

#include "uikit/BalloonTip.h"
#include "client/core/shell/ClientState.h"
#include "client/ui/schedules/CustomScheduleWizardDlg.h"
#include "client/ui/schedules/LoadingScheduleDlg.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "uikit/NumericEditCtrl.h"
#include "client/core/schedules/ScheduleLayout.h"
#include "client/core/schedules/ScheduleSave.h"
#include "desktop/ui/EditDialogSupport.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_ScheduleWizardDlg.h"

namespace {
// The cells that refuse editing: grey ones and light blue ones.
const QColor kLightBlue(50, 200, 255);

// The background colour is the lock: the beforeEdit handlers ask this function, so recolouring a
// cell also changes whether it can be edited.
bool IsLockedColour(const QColor& colour) { return colour == kGridGrey || colour == kLightBlue; }

// The areas' texts in the schedule's order, as choices for the default area combo and the list
// cells of both grids.
QStringList AreaList(const CSchedule& schedule) {
    QStringList list;
    for (const CScheduleArea& area : schedule.GetPlayingAreas()) list << ToQ(area.text);
    return list;
}
}  // namespace

// Milliseconds between a successful save and the closing of the dialog.
int CScheduleWizardDlg::s_nSavePauseMs = 1000;

// Only sets up controls, columns and connections. The division's data comes later, through
// SetDivision and OnInitDialog.
CScheduleWizardDlg::CScheduleWizardDlg(QWidget* parent) : QDialog(parent), m_ui(new Ui::CScheduleWizardDlg) {
    m_ui->setupUi(this);
    for (CNumericEditCtrl* edit : {m_ui->editGameSets, m_ui->editHours, m_ui->editMinutes}) {
        edit->SetDecimals(0);
        edit->SetRange(0, 999);
    }
    // Set before the connections are made, so the initial time does not count as a change by the
    // user.
    const COleDateTime defaultTime = CScheduleWizardLogic::DefaultTime();
    m_ui->timeDefault->setTime(QTime(defaultTime.GetHour(), defaultTime.GetMinute()));

    CDataGridCtrl* matchUps = m_ui->gridMatchUps;
    // The column constants count on this order of captions; a caption put in between would shift
    // the ones after it.
    for (const char* caption : {"Match", "Visiting Team", "Home Team", "Date", "Time", "Area"})
        matchUps->AddColumn(caption);
    matchUps->SetColumnKind(kVisiting, CDataGridCtrl::ColumnKind::List);
    matchUps->SetColumnKind(kHome, CDataGridCtrl::ColumnKind::List);
    matchUps->SetColumnKind(kArea, CDataGridCtrl::ColumnKind::List);
    matchUps->SetColumnFormat(kDate, "MM/DD/YYYY");
    matchUps->SetColumnWidth(kVisiting, 150);
    matchUps->SetColumnWidth(kHome, 150);
    matchUps->SetColumnWidth(kArea, 200);

    CDataGridCtrl* games = m_ui->gridGames;
    for (const char* caption : {"Date", "Time", "Area"}) games->AddColumn(caption);
    games->SetColumnFormat(kSetDate, "MM/DD/YYYY");
    // A set's area is chosen from the areas.
    games->SetColumnKind(kSetArea, CDataGridCtrl::ColumnKind::List);
    games->SetColumnWidth(kSetArea, 200);

    // The combos use activated, which comes only from the user's choice. The code can therefore
    // set their index, as ShowGameSet does, without calling the handlers again.
    connect(m_ui->comboDayOfPlay, qOverload<int>(&QComboBox::activated), this,
            &CScheduleWizardDlg::OnSelchangeDayOfPlay);
    // The number fields report when editing is finished and not per keystroke, so typing 12 does
    // not first build a schedule with 1 game set.
    connect(m_ui->editGameSets, &QLineEdit::editingFinished, this, &CScheduleWizardDlg::OnKillfocusGameSets);
    connect(m_ui->editHours, &QLineEdit::editingFinished, this, &CScheduleWizardDlg::OnGameLengthChanged);
    connect(m_ui->editMinutes, &QLineEdit::editingFinished, this, &CScheduleWizardDlg::OnGameLengthChanged);
    connect(m_ui->radioInstant, &QRadioButton::clicked, this, &CScheduleWizardDlg::OnInstant);
    connect(m_ui->radioCustom, &QRadioButton::clicked, this, &CScheduleWizardDlg::OnCustom);
    connect(m_ui->buttonCustomWizard, &QPushButton::clicked, this, &CScheduleWizardDlg::OnCustomWizard);
    connect(m_ui->radioFixedTime, &QRadioButton::clicked, this, &CScheduleWizardDlg::OnFixedTime);
    connect(m_ui->radioFixedArea, &QRadioButton::clicked, this, &CScheduleWizardDlg::OnFixedPlayingArea);
    connect(m_ui->radioNeither, &QRadioButton::clicked, this, &CScheduleWizardDlg::OnNeither);
    connect(m_ui->comboDefaultArea, qOverload<int>(&QComboBox::activated), this,
            &CScheduleWizardDlg::OnSelchangeDefaultArea);
    connect(m_ui->timeDefault, &QTimeEdit::timeChanged, this, &CScheduleWizardDlg::OnDefaultTimeChange);
    connect(m_ui->comboGameSet, qOverload<int>(&QComboBox::activated), this,
            &CScheduleWizardDlg::OnSelchangeGameSet);
    connect(m_ui->buttonFirst, &QPushButton::clicked, this, &CScheduleWizardDlg::OnFirstGameSet);
    connect(m_ui->buttonPrevious, &QPushButton::clicked, this, &CScheduleWizardDlg::OnPreviousGameSet);
    connect(m_ui->buttonNext, &QPushButton::clicked, this, &CScheduleWizardDlg::OnNextGameSet);
    connect(m_ui->buttonLast, &QPushButton::clicked, this, &CScheduleWizardDlg::OnLastGameSet);
    connect(m_ui->checkEditMatchUps, &QCheckBox::clicked, this, &CScheduleWizardDlg::OnEditMatchUps);
    connect(games, &CDataGridCtrl::cellChanged, this, &CScheduleWizardDlg::OnGamesGridCellChanged);
    connect(games, &CDataGridCtrl::beforeEdit, this, &CScheduleWizardDlg::OnGamesGridBeforeEdit);
    connect(matchUps, &CDataGridCtrl::cellChanged, this, &CScheduleWizardDlg::OnMatchUpGridCellChanged);
    connect(matchUps, &CDataGridCtrl::beforeEdit, this, &CScheduleWizardDlg::OnMatchUpGridBeforeEdit);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CScheduleWizardDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Done here because the child grids are deleted later, by the QWidget base destructor, when the
// members their handlers use are gone.
CScheduleWizardDlg::~CScheduleWizardDlg() { CDataGridCtrl::StopReportsWithin(this); }

// Loads the division and keeps what OnInitDialog needs. Call it before exec. If the load fails,
// the reason is shown, false is returned and the members keep their earlier values.
bool CScheduleWizardDlg::SetDivision(long lDivisionID) {
    CScheduleWizardLogic::Opening opening;
    CString error;
    if (!CScheduleWizardLogic::LoadDivision(lDivisionID, opening, error)) {
        AfxMessageBox(error, MB_OK | MB_ICONERROR);
        return false;
    }
    m_nDivisionID = opening.divisionID;
    m_strDivisionName = opening.divisionName;
    m_bScheduled = opening.scheduled;
    m_astrTeamNames.clear();
    m_astrTeamIDs.clear();
    for (const CScheduleTeam& team : opening.teams) {
        // Names and ids are kept in two parallel lists, where equal indexes mean the same team;
        // OnInitDialog puts them together again.
        m_astrTeamNames.push_back(team.name);
        m_astrTeamIDs.push_back(CString::Sprintf("%ld", team.id));
    }
    m_nNumberOfTeams = static_cast<int>(m_astrTeamNames.size());
    return true;
}

// Opens the logic on first use. If that fails the dialog is never shown, and the caller sees the
// same result as for a cancel.
int CScheduleWizardDlg::exec() {
    if (!m_bOpened && !OnInitDialog()) return QDialog::Rejected;
    return QDialog::exec();
}

// Rebuilds the opening data from the members, opens the logic with it and fills the controls from
// the result. Nothing is filled when the logic cannot open.
bool CScheduleWizardDlg::OnInitDialog() {
    m_bOpened = true;
    CScheduleWizardLogic::Opening opening;
    opening.divisionID = m_nDivisionID;
    opening.divisionName = m_strDivisionName;
    opening.scheduled = m_bScheduled;
    opening.sportID = g_lSportID;
    opening.programFolder = g_strProgramFolder;
    for (size_t i = 0; i < m_astrTeamNames.size(); ++i) {
        CScheduleTeam team;
        team.name = m_astrTeamNames[i];
        // A team without a matching id gets -1, so a short id list does not lead to reading past
        // its end.
        team.id = i < m_astrTeamIDs.size() ? std::atol(m_astrTeamIDs[i].GetString()) : -1;
        opening.teams.push_back(team);
    }
    CString strError;
    if (!m_logic.Open(opening, strError)) {
        AfxMessageBox(strError, MB_OK | MB_ICONERROR);
        return false;
    }

    // From here to the end the controls are filled by code; without the flag the cell handlers
    // would hand every value back to the logic as an edit.
    m_bFilling = true;
    m_ui->comboDayOfPlay->clear();
    for (const CScheduleWizardLogic::DayOfPlay& day : m_logic.GetDaysOfPlay())
        m_ui->comboDayOfPlay->addItem(ToQ(day.name), QVariant::fromValue<qlonglong>(day.id));
    m_ui->comboDayOfPlay->setCurrentIndex(m_logic.GetDayOfPlayIndex());
    const CScheduleSettings& settings = m_logic.GetSettings();
    m_ui->editGameSets->SetIntValue(settings.gameSets);
    m_ui->editHours->SetIntValue(settings.hours);
    m_ui->editMinutes->SetIntValue(settings.minutes);

    const QStringList areas = AreaList(GetSchedule());
    m_ui->comboDefaultArea->clear();
    m_ui->comboDefaultArea->addItems(areas);
    // No area is preselected, since choosing one applies it to games.
    m_ui->comboDefaultArea->setCurrentIndex(-1);
    QStringList teams;
    for (const CScheduleTeam& team : GetSchedule().GetTeams()) teams << ToQ(team.name);
    m_ui->gridMatchUps->SetColumnList(kVisiting, teams);
    m_ui->gridMatchUps->SetColumnList(kHome, teams);
    m_ui->gridMatchUps->SetColumnList(kArea, areas);

    // The set list comes first, because ShowGameSet accepts only sets that the combo holds.
    FillGameSetList();
    BuildGamesGrid();
    ShowLayout();
    ShowSetting();
    ShowGameSet(0);
    m_bFilling = false;
    return true;
}

// Each game takes two teams and the division rounds down: 8 teams give 4 games per set, 9 teams
// also 4.
int CScheduleWizardDlg::GamesPerSet() const { return m_logic.GetSchedule().GetNumberOfTeams() / 2; }

// The combo is the only record of which set is shown. The index counts from 0 and is -1 when there
// are no sets.
int CScheduleWizardDlg::ShownGameSet() const { return m_ui->comboGameSet->currentIndex(); }

// Refills the combo and keeps the shown set where it can. With "Game Set 5" shown (index 4) and 3
// sets left, the index becomes min(4, 2) = 2, "Game Set 3". An empty combo's -1 is raised to 0,
// the first set. The old index has to be read before clear.
void CScheduleWizardDlg::FillGameSetList() {
    const int sets = m_logic.GetSettings().gameSets;
    const int shown = std::max(0, std::min(ShownGameSet(), sets - 1));
    m_ui->comboGameSet->clear();
    for (int s = 1; s <= sets; ++s) m_ui->comboGameSet->addItem(QString("Game Set %1").arg(s));
    m_ui->comboGameSet->setCurrentIndex(sets > 0 ? shown : -1);
}

// Rebuilds the grid of all game sets from the schedule. Row 0 holds the positions, the area or
// time that goes with each game column; set s is in row s + 1, and game k of a set in column
// kFirstGame + k. OnGamesGridCellChanged and OnMatchUpGridCellChanged rely on this layout.
void CScheduleWizardDlg::BuildGamesGrid() {
    CDataGridCtrl* grid = m_ui->gridGames;
    // The former value is restored at the end, as a caller such as OnInitDialog may still be
    // filling when this returns.
    const bool wasFilling = m_bFilling;
    m_bFilling = true;
    grid->RemoveAllRows();
    while (grid->ColumnCount() > kFirstGame) grid->RemoveColumn(grid->ColumnCount() - 1);
    // The game columns are remade each time, because their number follows the number of teams.
    const int perSet = GamesPerSet();
    for (int k = 1; k <= perSet; ++k) {
        grid->AddColumn(QString("Game %1").arg(k));
    }
    const CSchedule& schedule = GetSchedule();
    const bool fixedTime = m_logic.GetSettings().setting == CScheduleWizardLogic::FixedTime;
    const QStringList areas = AreaList(schedule);
    const int sets = m_logic.GetSettings().gameSets;

    const int position = grid->AddRow();
    grid->SetRowCaption(position, QString());
    // Date, time and area have no meaning in the position row, so grey locks them.
    for (int c = kSetDate; c <= kSetArea; ++c) grid->SetCellBackColor(position, c, kGridGrey);
    for (int k = 0; k < perSet; ++k) {
        // The positions are taken from the games of the first set: their areas with a fixed time,
        // otherwise their times.
        const CScheduleGame* game = GetSchedule().Find(0, k);
        if (fixedTime) {
            grid->SetCellList(position, kFirstGame + k, areas);
            if (game) grid->SetCellValue(position, kFirstGame + k, ToQ(game->GetPlayingArea()));
        } else if (game) {
            grid->SetCellValue(position, kFirstGame + k, ToQ(CScheduleLayout::TimeText(game->GetGameTime())));
        }
    }
    for (int s = 0; s < sets; ++s) {
        const int row = grid->AddRow();
        grid->SetRowCaption(row, QString::number(s + 1));
        grid->SetCellList(row, kSetArea, areas);
        const CScheduleGame* first = GetSchedule().Find(s, 0);
        // A set's row shows the values of its first game. Without any game only the date is known,
        // from the schedule itself.
        const COleDateTime date = first ? first->GetDate() : schedule.GetSetDate(s);
        grid->SetCellValue(row, kSetDate, ToQ(CScheduleLayout::DateText(date)));
        if (first) {
            grid->SetCellValue(row, kSetTime, ToQ(CScheduleLayout::TimeText(first->GetGameTime())));
            grid->SetCellValue(row, kSetArea, ToQ(first->GetPlayingArea()));
        }
        for (int k = 0; k < perSet; ++k) {
            // Light blue locks the match-ups here; teams are changed in the match-up grid.
            grid->SetCellBackColor(row, kFirstGame + k, kLightBlue);
            if (const CScheduleGame* game = GetSchedule().Find(s, k))
                grid->SetCellValue(row, kFirstGame + k, ToQ(game->GetMatchUp()));
        }
    }
    // The game columns are new, so their kind and width have to be set again.
    ShowGameColumns();
    m_bFilling = wasFilling;
}

// Shows the controls of the chosen schedule type: the custom type has the match-up grid with its
// set navigation, the instant type the grid of all sets. Only the custom type allows the setting
// without a fixed time or area.
void CScheduleWizardDlg::ShowLayout() {
    const bool custom = m_logic.GetSettings().scheduleType == CScheduleWizardLogic::Custom;
    m_ui->radioInstant->setChecked(!custom);
    m_ui->radioCustom->setChecked(custom);
    m_ui->radioNeither->setEnabled(custom);
    m_ui->buttonCustomWizard->setEnabled(custom);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->buttonFirst, m_ui->buttonPrevious, m_ui->comboGameSet,
                                                      m_ui->buttonNext, m_ui->buttonLast, m_ui->checkEditMatchUps,
                                                      m_ui->gridMatchUps})
        w->setVisible(custom);
    m_ui->gridGames->setVisible(!custom);
}

// Brings the controls in line with the setting. A fixed time shows the default time and the sets'
// time column; the other settings show the default area and the area column. With Neither, the
// default area stays visible but disabled.
void CScheduleWizardDlg::ShowSetting() {
    const int setting = m_logic.GetSettings().setting;
    m_ui->radioFixedTime->setChecked(setting == CScheduleWizardLogic::FixedTime);
    m_ui->radioFixedArea->setChecked(setting == CScheduleWizardLogic::FixedPlayingArea);
    m_ui->radioNeither->setChecked(setting == CScheduleWizardLogic::Neither);
    const bool fixedTime = setting == CScheduleWizardLogic::FixedTime;
    m_ui->timeDefault->setVisible(fixedTime);
    m_ui->comboDefaultArea->setVisible(!fixedTime);
    m_ui->timeDefault->setEnabled(setting != CScheduleWizardLogic::Neither);
    m_ui->comboDefaultArea->setEnabled(setting != CScheduleWizardLogic::Neither);
    m_ui->gridGames->SetColumnHidden(kSetTime, !fixedTime);
    m_ui->gridGames->SetColumnHidden(kSetArea, fixedTime);
    ShowGameColumns();
}

// Called when the columns are remade and when the setting changes, since both leave the game
// columns with the wrong kind or width.
void CScheduleWizardDlg::ShowGameColumns() {
    // With a fixed time the positions are areas, chosen from their list and
    // wide enough for an area's name; else times, typed in.
    const bool fixedTime = m_logic.GetSettings().setting == CScheduleWizardLogic::FixedTime;
    for (int column = kFirstGame; column < m_ui->gridGames->ColumnCount(); ++column) {
        m_ui->gridGames->SetColumnKind(column, fixedTime ? CDataGridCtrl::ColumnKind::List
                                                         : CDataGridCtrl::ColumnKind::Text);
        m_ui->gridGames->SetColumnWidth(column, fixedTime ? 160 : 80);
    }
}

// Fills the match-up grid with the games of one set, counted from 0, and makes it the current one
// in the combo. A set out of range leaves the grid empty and the combo as it is. Handlers also
// call it with the shown set just to refresh the rows.
void CScheduleWizardDlg::ShowGameSet(int nSet) {
    CDataGridCtrl* grid = m_ui->gridMatchUps;
    const bool wasFilling = m_bFilling;
    m_bFilling = true;
    grid->FinishEdit();
    grid->RemoveAllRows();
    if (nSet >= 0 && nSet < m_ui->comboGameSet->count()) {
        m_ui->comboGameSet->setCurrentIndex(nSet);
        for (const CScheduleGame& game : GetSchedule().Games()) {
            // Games() covers the whole schedule, so the other sets are skipped. The row a game
            // lands in is later used to find it again.
            if (game.m_nGameSet != nSet) continue;
            const int row = grid->AddRow();
            grid->SetCellValue(row, kMatch, ToQ(game.GetMatchUp()));
            grid->SetCellValue(row, kVisiting, ToQ(game.GetAwayTeam()));
            grid->SetCellValue(row, kHome, ToQ(game.GetHomeTeam()));
            grid->SetCellValue(row, kDate, ToQ(CScheduleLayout::DateText(game.GetDate())));
            grid->SetCellValue(row, kTime, ToQ(CScheduleLayout::TimeText(game.GetGameTime())));
            grid->SetCellValue(row, kArea, ToQ(game.GetPlayingArea()));
        }
    }
    // The new rows have no colours yet, and without them the locked cells could be edited.
    OnEditMatchUps();
    UpdateNavigation();
    m_bFilling = wasFilling;
}

// With 5 sets and index 4 shown, Next and Last are off and the other two are on. With no sets the
// index is -1 and all four are off.
void CScheduleWizardDlg::UpdateNavigation() {
    const int shown = ShownGameSet();
    const int last = m_ui->comboGameSet->count() - 1;
    m_ui->buttonFirst->setEnabled(shown > 0);
    m_ui->buttonPrevious->setEnabled(shown > 0);
    m_ui->buttonNext->setEnabled(shown >= 0 && shown < last);
    m_ui->buttonLast->setEnabled(shown >= 0 && shown < last);
}

// Ends open cell edits so that their values reach the logic through the change handlers. Callers
// do this first, before they change the type or setting or save, as redrawing a grid removes the
// cell being edited.
void CScheduleWizardDlg::FinishEdits() {
    m_ui->gridGames->FinishEdit();
    m_ui->gridMatchUps->FinishEdit();
}

void CScheduleWizardDlg::ReadGameLength() {
    m_logic.SetGameLength(int(m_ui->editHours->IntValue()), int(m_ui->editMinutes->IntValue()));
}

// Changes the day of play in the logic, then redraws both grids, whose dates depend on it. When
// the read fails the grids are not redrawn.
void CScheduleWizardDlg::OnSelchangeDayOfPlay(int index) {
    if (index < 0) return;
    CString strError;
    // Only the read of the day's dates can fail: the database's failure.
    if (!m_logic.SelectDayOfPlay(index, strError)) {
        VkShowDatabaseFailure("Day of Play", strError);
        return;
    }
    BuildGamesGrid();
    ShowGameSet(ShownGameSet());
}

// Runs whenever the field is left, changed or not; the comparison avoids needless rebuilding. A
// refused number keeps the schedule as it was and returns the focus to the field.
void CScheduleWizardDlg::OnKillfocusGameSets() {
    if (m_bFilling) return;
    const int sets = int(m_ui->editGameSets->IntValue());
    if (sets == m_logic.GetSettings().gameSets) return;
    CString strTitle, strText;
    if (!m_logic.ChangeGameSets(sets, strTitle, strText)) {
        CBalloonTip::Launch(ToQ(strTitle), ToQ(strText), m_ui->editGameSets, CBalloonTip::Error, 3000);
        m_ui->editGameSets->setFocus();
        return;
    }
    // The combo must have the new number of sets before the match-up grid is redrawn.
    FillGameSetList();
    BuildGamesGrid();
    ShowGameSet(ShownGameSet());
}

void CScheduleWizardDlg::OnGameLengthChanged() { ReadGameLength(); }

void CScheduleWizardDlg::OnInstant() {
    FinishEdits();
    m_logic.SetScheduleType(CScheduleWizardLogic::Instant);
    ShowLayout();
    ShowSetting();
}

// Switches to the custom layout first, so that the custom wizard, if it opens by itself, appears
// over the right controls. The set is shown afterwards whether or not the wizard was accepted.
void CScheduleWizardDlg::OnCustom() {
    FinishEdits();
    m_logic.SetScheduleType(CScheduleWizardLogic::Custom);
    ShowLayout();
    ShowSetting();
    if (CScheduleWizardLogic::CustomWizardPopsUp()) OnCustomWizard();
    ShowGameSet(std::max(0, ShownGameSet()));
}

// Runs the custom wizard on this dialog's own schedule. It works on the schedule by reference, so
// its assignments are already in place when it returns; what remains is to take over the game
// length and redraw.
void CScheduleWizardDlg::OnCustomWizard() {
    FinishEdits();
    // The settings passed on below must hold what is in the fields now.
    ReadGameLength();
    const CScheduleSettings& settings = m_logic.GetSettings();
    CCustomScheduleWizardDlg dlg(GetSchedule());
    const int index = m_ui->comboDayOfPlay->currentIndex();
    dlg.m_nDayOfPlayID = index >= 0 ? long(m_ui->comboDayOfPlay->itemData(index).toLongLong()) : -1;
    dlg.m_nNumberOfTeams = GetSchedule().GetNumberOfTeams();
    dlg.m_nHours = settings.hours;
    dlg.m_nMinutes = settings.minutes;
    dlg.m_nGameSets = settings.gameSets;
    // The total is what the custom wizard compares its ticked slots with.
    dlg.m_nTotalGames = CScheduleSlotLogic::TotalGames(dlg.m_nNumberOfTeams, settings.gameSets);
    dlg.m_nGameSetsPerDate = 1;
    dlg.m_nGamesScheduled = 0;
    // After a cancel nothing was assigned, so the grids are still right and need no redraw.
    if (dlg.exec() != QDialog::Accepted) return;
    CLoadingScheduleDlg loading(this);
    loading.m_strCaption = "Reloading Schedule ...";
    // Three steps of s_nStepMs each, 3 seconds with its initial value of 1000.
    loading.m_nSteps = 3;
    loading.exec();
    // The logic is told directly, because filling the two fields from code is not the end of a
    // user's edit and does not call OnGameLengthChanged.
    m_logic.SetGameLength(dlg.m_nHours, dlg.m_nMinutes);
    m_ui->editHours->SetIntValue(dlg.m_nHours);
    m_ui->editMinutes->SetIntValue(dlg.m_nMinutes);
    BuildGamesGrid();
    ShowGameSet(std::max(0, ShownGameSet()));
}

// Switches the positions to areas. Each position cell gets the list of areas and is emptied,
// because the times it held mean nothing as areas.
void CScheduleWizardDlg::OnFixedTime() {
    FinishEdits();
    m_logic.SetSetting(CScheduleWizardLogic::FixedTime);
    ShowSetting();
    CDataGridCtrl* grid = m_ui->gridGames;
    // Emptying the position cells must not reach OnGamesGridCellChanged, which would take the
    // blanks as entries.
    m_bFilling = true;
    for (int k = 0; k < GamesPerSet(); ++k) {
        grid->SetCellList(0, kFirstGame + k, AreaList(GetSchedule()));
        grid->SetCellValue(0, kFirstGame + k, QString());
    }
    m_bFilling = false;
}

// The reverse of OnFixedTime: the positions become times, which are typed, so the cells lose their
// list and the old areas are cleared.
void CScheduleWizardDlg::OnFixedPlayingArea() {
    FinishEdits();
    m_logic.SetSetting(CScheduleWizardLogic::FixedPlayingArea);
    ShowSetting();
    CDataGridCtrl* grid = m_ui->gridGames;
    m_bFilling = true;
    for (int k = 0; k < GamesPerSet(); ++k) {
        grid->SetCellList(0, kFirstGame + k, QStringList());
        grid->SetCellValue(0, kFirstGame + k, QString());
    }
    m_bFilling = false;
}

void CScheduleWizardDlg::OnNeither() {
    FinishEdits();
    m_logic.SetSetting(CScheduleWizardLogic::Neither);
    ShowSetting();
}

// Gives the logic the chosen area together with the shown set, then redraws both grids from the
// changed schedule. Choosing the same area again applies it again, as activated is sent then too.
void CScheduleWizardDlg::OnSelchangeDefaultArea(int index) {
    if (index < 0) return;
    const QString area = m_ui->comboDefaultArea->itemText(index);
    m_logic.ApplyDefaultArea(ToC(area), ShownGameSet());
    BuildGamesGrid();
    ShowGameSet(ShownGameSet());
}

// Applies a new default time to the schedule. timeChanged also comes from code, hence the check of
// the flags.
void CScheduleWizardDlg::OnDefaultTimeChange() {
    if (m_bFilling || !m_bOpened) return;
    COleDateTime time;
    // The time goes through the text form that the grids' entries are read from: 15:05 becomes
    // "3:05 PM".
    if (!CScheduleLayout::ReadTime(ToC(m_ui->timeDefault->time().toString("h:mm AP")), time)) return;
    m_logic.ApplyDefaultTime(time, ShownGameSet());
    BuildGamesGrid();
    ShowGameSet(ShownGameSet());
}

// The navigation handlers only work out an index, kept within the combo's range; ShowGameSet does
// the rest, the button states included.
void CScheduleWizardDlg::OnSelchangeGameSet() { ShowGameSet(ShownGameSet()); }
void CScheduleWizardDlg::OnFirstGameSet() { ShowGameSet(0); }
void CScheduleWizardDlg::OnPreviousGameSet() { ShowGameSet(std::max(0, ShownGameSet() - 1)); }
void CScheduleWizardDlg::OnNextGameSet() {
    ShowGameSet(std::min(m_ui->comboGameSet->count() - 1, ShownGameSet() + 1));
}
void CScheduleWizardDlg::OnLastGameSet() { ShowGameSet(m_ui->comboGameSet->count() - 1); }

// Colours the match-up cells and thereby locks or opens them. The match text is always locked,
// since it follows from the teams; the team cells open only while the box is ticked. Date, time
// and area get no colour here, so the box does not affect them.
void CScheduleWizardDlg::OnEditMatchUps() {
    CDataGridCtrl* grid = m_ui->gridMatchUps;
    const bool editable = m_ui->checkEditMatchUps->isChecked();
    for (int row = 0; row < grid->RowCount(); ++row) {
        grid->SetCellBackColor(row, kMatch, kLightBlue);
        for (int column : {int(kVisiting), int(kHome)})
            grid->SetCellBackColor(row, column, editable ? QColor(Qt::white) : kLightBlue);
    }
}

// Setting cancel stops the grid from opening the editor; other cells leave it untouched.
void CScheduleWizardDlg::OnGamesGridBeforeEdit(int row, int column, bool* cancel) {
    if (IsLockedColour(m_ui->gridGames->CellBackColor(row, column))) *cancel = true;
}

void CScheduleWizardDlg::OnMatchUpGridBeforeEdit(int row, int column, bool* cancel) {
    if (IsLockedColour(m_ui->gridMatchUps->CellBackColor(row, column))) *cancel = true;
}

// Shows why an entry was refused, then redraws both grids from the schedule. The refused value
// never got there, so the redraw puts the former one back in the cell.
void CScheduleWizardDlg::RefuseCell(CDataGridCtrl* grid, int row, int column, const CString& strTitle,
                                    const CString& strText) {
    // The place is worked out before the redraw, which removes the rows it refers to.
    const QRect cell = grid->CellRect(row, column);
    CBalloonTip::LaunchAt(ToQ(strTitle), ToQ(strText), grid->mapToGlobal(cell.topLeft() + QPoint(10, 5)),
                          CBalloonTip::Error, 3000);
    BuildGamesGrid();
    ShowGameSet(ShownGameSet());
}

// Passes an edit in the grid of all sets to the logic, according to the layout of BuildGamesGrid:
// row 0 is a position, row r is set r - 1. A refusal goes to RefuseCell; otherwise the match-up
// grid is refreshed, since it shows the same games.
void CScheduleWizardDlg::OnGamesGridCellChanged(int row, int column) {
    if (m_bFilling || row < 0 || column < 0) return;
    CDataGridCtrl* grid = m_ui->gridGames;
    const CString strText = ToC(grid->CellText(row, column));
    CString strTitle, strError;
    bool ok = true;
    if (row == 0) {
        // The first position can decide the others: the logic returns the resulting list, and it
        // is written across the row from the first game column on.
        if (column == kFirstGame) {
            std::vector<CString> positions;
            ok = m_logic.EditFirstPosition(strText, positions, strTitle, strError);
            if (ok) {
                m_bFilling = true;
                for (size_t k = 0; k < positions.size(); ++k)
                    grid->SetCellValue(0, kFirstGame + int(k), ToQ(positions[k]));
                m_bFilling = false;
            }
        } else if (column > kFirstGame) {
            ok = m_logic.EditPosition(column - kFirstGame, strText, strError);
        }
    } else if (column == kSetDate) {
        ok = m_logic.EditSetDate(row - 1, strText, strError);
    } else if (column == kSetTime) {
        ok = m_logic.EditSetTime(row - 1, strText, strError);
    } else if (column == kSetArea) {
        m_logic.EditSetArea(row - 1, strText);
    }
    if (!ok) {
        // Only the first position can bring its own title; the other edits leave it empty and get
        // the general one.
        RefuseCell(grid, row, column, strTitle.IsEmpty() ? CString("Entry error.") : strTitle, strError);
        return;
    }
    ShowGameSet(ShownGameSet());
}

// Passes an edit in the match-up grid to the logic for one game. The row serves as the game's
// number within the shown set, so ShowGameSet must list the games in that order.
void CScheduleWizardDlg::OnMatchUpGridCellChanged(int row, int column) {
    if (m_bFilling || row < 0) return;
    CDataGridCtrl* grid = m_ui->gridMatchUps;
    const int set = ShownGameSet();
    CScheduleGame* game = GetSchedule().Find(set, row);
    if (!game) return;
    const CString strText = ToC(grid->CellText(row, column));
    CString strError;
    bool ok = true;
    switch (column) {
        case kVisiting:
        case kHome:
            // Both team cells are read, whichever changed, because the logic takes the pair.
            m_logic.EditGameTeams(*game, ToC(grid->CellText(row, kVisiting)), ToC(grid->CellText(row, kHome)));
            break;
        case kDate: ok = m_logic.EditGameDate(*game, strText, strError); break;
        case kTime: ok = m_logic.EditGameTime(*game, strText, strError); break;
        case kArea: m_logic.EditGameArea(*game, strText); break;
        default: return;
    }
    if (!ok) {
        RefuseCell(grid, row, column, "Entry error.", strError);
        return;
    }
    // A change of teams changes the match text, which both grids show, so the two cells are
    // updated in place. For set 2 and game number 1 that is row 3, column kFirstGame + 1 of the
    // other grid.
    m_bFilling = true;
    grid->SetCellValue(row, kMatch, ToQ(game->GetMatchUp()));
    m_ui->gridGames->SetCellValue(set + 1, kFirstGame + game->m_nGameNumber, ToQ(game->GetMatchUp()));
    m_bFilling = false;
}

// Commits open edits and the game length, then has the logic check and save. There are three
// outcomes: a failure is shown and the dialog stays open; success with a set to go back to also
// keeps it open; otherwise it closes after the pause.
void CScheduleWizardDlg::accept() {
    FinishEdits();
    ReadGameLength();
    CString strError;
    int backToSet = -1;
    bool fromDatabase = false;
    if (!m_logic.Accept(g_strSportName, strError, backToSet, &fromDatabase)) {
        // The database's failure stays on screen until the user closes it.
        if (fromDatabase)
            VkShowSaveRefusal(strError, true, m_ui->buttonOK);
        else
            CBalloonTip::Launch(CScheduleSave::kValidationTitle, ToQ(strError), this, CBalloonTip::Error, 3000);
        return;
    }
    // The logic can ask to return to a set, numbered from 0. Only the custom layout shows single
    // sets, so only there is the set brought up.
    if (backToSet >= 0) {
        if (m_logic.GetSettings().scheduleType == CScheduleWizardLogic::Custom) ShowGameSet(backToSet);
        return;
    }
    // The saved schedule stays on the screen a moment before the wizard
    // closes.
    m_ui->buttonOK->setEnabled(false);
    // Calls the base class's accept; this class's own would run the save once more. With this as
    // context, Qt drops the call if the dialog is destroyed before the time is up.
    QTimer::singleShot(s_nSavePauseMs, this, [this]() { QDialog::accept(); });
}

// These accessors hand out the dialog's own widgets, valid only while it lives. Setting a combo's
// index through them does not run its handler, as that waits for the user's activated signal.
QComboBox* CScheduleWizardDlg::DayOfPlayCombo() const { return m_ui->comboDayOfPlay; }
CNumericEditCtrl* CScheduleWizardDlg::GameSetsEdit() const { return m_ui->editGameSets; }
CNumericEditCtrl* CScheduleWizardDlg::HoursEdit() const { return m_ui->editHours; }
CNumericEditCtrl* CScheduleWizardDlg::MinutesEdit() const { return m_ui->editMinutes; }
QRadioButton* CScheduleWizardDlg::InstantButton() const { return m_ui->radioInstant; }
QRadioButton* CScheduleWizardDlg::CustomButton() const { return m_ui->radioCustom; }
QPushButton* CScheduleWizardDlg::CustomWizardButton() const { return m_ui->buttonCustomWizard; }
QRadioButton* CScheduleWizardDlg::FixedTimeButton() const { return m_ui->radioFixedTime; }
QRadioButton* CScheduleWizardDlg::FixedAreaButton() const { return m_ui->radioFixedArea; }
QRadioButton* CScheduleWizardDlg::NeitherButton() const { return m_ui->radioNeither; }
QTimeEdit* CScheduleWizardDlg::DefaultTimeEdit() const { return m_ui->timeDefault; }
QComboBox* CScheduleWizardDlg::DefaultAreaCombo() const { return m_ui->comboDefaultArea; }
QComboBox* CScheduleWizardDlg::GameSetCombo() const { return m_ui->comboGameSet; }
QPushButton* CScheduleWizardDlg::FirstButton() const { return m_ui->buttonFirst; }
QPushButton* CScheduleWizardDlg::PreviousButton() const { return m_ui->buttonPrevious; }
QPushButton* CScheduleWizardDlg::NextButton() const { return m_ui->buttonNext; }
QPushButton* CScheduleWizardDlg::LastButton() const { return m_ui->buttonLast; }
QCheckBox* CScheduleWizardDlg::EditMatchUpsBox() const { return m_ui->checkEditMatchUps; }
CDataGridCtrl* CScheduleWizardDlg::MatchUpGrid() const { return m_ui->gridMatchUps; }
CDataGridCtrl* CScheduleWizardDlg::GamesGrid() const { return m_ui->gridGames; }
QPushButton* CScheduleWizardDlg::OKButton() const { return m_ui->buttonOK; }
