/*
 * Edits one division and the grid of its teams, and starts its scheduling and the ranking of its
 * league. Changes take two paths: a team's name or colour goes to CDivisionLogic as soon as its
 * cell changes, while the fields, the manual sort tick and the places only set m_bChanged and wait
 * for SaveDivision. SaveDivision passes the members to CDivisionLogic in a CDivisionState and
 * copies them back after success. m_bLoading keeps the handlers quiet while code fills the
 * controls, and m_bTeamError holds the grid at a cell that was refused.
 */
#include "client/ui/setup/DivisionDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "uikit/BalloonTip.h"
#include "desktop/ui/EditDialogSupport.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/scores/LeagueScoresDlg.h"
#include "client/ui/schedules/LoadingScheduleDlg.h"
#include "platform/Notice.h"
#include "uikit/NumericEditCtrl.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_DivisionDlg.h"

namespace {

constexpr int kFieldBalloonMs = 3000;
constexpr int kCellBalloonMs = 4000;
const QColor kWhite(0xFF, 0xFF, 0xFF);
const CBalloonTip::Options kDivisionBalloonOptions =
    CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::CloseOnMouseMove | CBalloonTip::NoFadeOut;

}  // namespace

CDivisionDlg::CDivisionDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDivisionDlg>()) {
    m_ui->setupUi(this);
    m_ui->editNumberOfTeams->SetDecimals(0);
    m_ui->editNumberOfTeams->SetRange(0, 999);
    m_ui->editNumberOfTeams->SetIntValue(0);

    CDataGridCtrl* grid = m_ui->grid;
    grid->AddColumn("Team Name");
    grid->AddColumn("Jersey Color");
    grid->AddColumn("Place");
    grid->SetColumnWidth(kNameColumn, 220);
    grid->SetColumnWidth(kColorColumn, 110);
    grid->SetColumnWidth(kPlaceColumn, 60);
    grid->SetColumnKind(kColorColumn, CDataGridCtrl::ColumnKind::List);
    grid->SetColumnKind(kPlaceColumn, CDataGridCtrl::ColumnKind::List);
    // Places matter with manual sort only; OnInitDialog and OnManualSort show the column when that
    // is ticked.
    grid->SetColumnHidden(kPlaceColumn, true);
    VkLimitToColumn(grid, kNameColumn, "qb_teams", "team_name");
    VkLimitToColumn(m_ui->editDivisionName, "qb_divisions", "division_name");

    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CDivisionDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CDivisionDlg::reject);
    connect(m_ui->buttonAddDivision, &QPushButton::clicked, this, &CDivisionDlg::OnAddDivision);
    connect(m_ui->buttonSchedule, &QPushButton::clicked, this, &CDivisionDlg::OnSchedule);
    connect(m_ui->buttonRecalculate, &QPushButton::clicked, this, &CDivisionDlg::OnRecalculate);
    // clicked and textEdited fire for the user's actions only, so ShowControls can set these
    // controls without marking a change.
    connect(m_ui->checkManualSort, &QCheckBox::clicked, this, &CDivisionDlg::OnManualSort);
    connect(m_ui->editDivisionName, &QLineEdit::textEdited, this, &CDivisionDlg::OnFieldChanged);
    connect(m_ui->editNumberOfTeams, &QLineEdit::textEdited, this, &CDivisionDlg::OnFieldChanged);
    // currentIndexChanged also fires when code moves the selection, hence the test of m_bLoading.
    connect(m_ui->comboLeague, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bLoading) OnFieldChanged();
    });
    connect(grid, &CDataGridCtrl::beforeEdit, this, &CDivisionDlg::OnTeamCellEntered);
    connect(grid, &CDataGridCtrl::cellChanged, this, &CDivisionDlg::OnTeamCellChanged);
}

// The grid is a child widget and is destroyed after this class's members, so its reports are
// stopped before they could reach handlers that use those members.
CDivisionDlg::~CDivisionDlg() { CDataGridCtrl::StopReportsWithin(this); }

CDataGridCtrl* CDivisionDlg::Grid() const { return m_ui->grid; }

QPushButton* CDivisionDlg::Button(const char* name) const { return findChild<QPushButton*>(name); }

int CDivisionDlg::exec() {
    if (!OnInitDialog()) {
        // The dialog never ran, so its result is set by hand to agree with the value returned.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// ---- opening

bool CDivisionDlg::OnInitDialog() {
    // Reset here because ReadAgain also calls this method, on a dialog already in use.
    m_bTeamError = false;
    m_bChanged = false;
    m_strCellText.Empty();

    CString error;
    if (!CChoiceLists::LoadLeagues(g_lSportID, m_leagues, error)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
    if (m_leagues.empty()) {
        // The dialog may be on screen when ReadAgain gets here.
        hide();
        AfxMessageBox(CDivisionLogic::kNoLeagues, MB_OK);
        return false;
    }
    // Clearing and filling the combo box moves its current index, which would otherwise count as a
    // change by the user.
    m_bLoading = true;
    m_ui->comboLeague->clear();
    for (const CIdEntry& league : m_leagues) m_ui->comboLeague->addItem(ToQ(league.text), qlonglong(league.id));
    // Qt selects the first item added to an empty combo box; -1 leaves the league for the user to
    // choose.
    m_ui->comboLeague->setCurrentIndex(-1);
    m_bLoading = false;

    CDataGridCtrl* grid = m_ui->grid;
    grid->SetColumnHidden(kColorColumn, !CDivisionLogic::UsesJerseyColors(g_lSportID));
    grid->SetColumnList(kColorColumn, ToQ(CDivisionLogic::ColorChoices()).split('\t'));

    // Opened to edit, or read again once this dialog added it: the division
    // as stored.
    if (m_nMode == VK_MODE_EDIT || m_bStored) {
        CDivisionForm form;
        CDivisionState state;
        bool found = false;
        if (!CDivisionLogic::Open(m_nDivisionID, g_lSportID, form, state, found, error))
            AfxMessageBox(error, MB_OK | MB_ICONERROR);
        // A division that is gone opens with empty fields and nothing stored.
        m_strDivisionName = form.name;
        m_nNumberOfTeams = form.numberOfTeams;
        m_nLoadedNumberOfTeams = state.loadedNumberOfTeams;
        m_bManualSort = form.manualSort;
        m_bScheduled = state.scheduled;
        // ReadAgain looks at this flag to learn whether the division still exists.
        m_bStored = found;
        m_loaded = state.loaded;
        SelectLeague(form.leagueID);
        SetPlaceList(form.numberOfTeams);
        grid->SetColumnHidden(kPlaceColumn, !m_bManualSort);
        // Once a game has been played the number of teams can't be edited.
        m_ui->editNumberOfTeams->setEnabled(!state.gamePlayed);
        m_ui->buttonSchedule->setEnabled(true);
        m_ui->buttonRecalculate->setEnabled(true);
        // A division added in this dialog and read again keeps the buttons of the adding modes,
        // "Add Another" among them.
        if (m_nMode == VK_MODE_EDIT) {
            m_ui->buttonCancel->hide();
            m_ui->buttonOK->setText("Close");
            m_ui->buttonAddDivision->setText("Update Division");
        }
        LoadTeams();
        ShowControls();
        // Last, so that the snapshot holds the stored values now in the controls and not the
        // earlier ones.
        RememberShown();
    } else {
        // The rows come from LoadTeams and carry team ids, so there is nothing to edit until the
        // division is stored; ShowStored then enables the grid and the buttons.
        grid->setEnabled(false);
        m_ui->buttonSchedule->setEnabled(false);
        m_ui->buttonCancel->setEnabled(false);
        m_ui->buttonRecalculate->setEnabled(false);
        m_ui->buttonCancel->setText("Add Another");
        m_ui->buttonOK->setText(m_nMode == VK_MODE_NEW_SEASON ? "Finish" : "Close");
        m_ui->buttonAddDivision->setText("Add Division");
        m_bStored = false;
        m_bScheduled = false;
        ShowControls();
    }
    return true;
}

void CDivisionDlg::SelectLeague(long lLeagueID) {
    // Kept in the member as well, because ShowControls sets the combo box from it.
    m_nLeagueIndex = CChoiceLists::IndexOfID(m_leagues, lLeagueID);
    m_bLoading = true;
    m_ui->comboLeague->setCurrentIndex(m_nLeagueIndex);
    m_bLoading = false;
}

void CDivisionDlg::LoadTeams() {
    std::vector<CDivisionTeam> teams;
    CString error;
    if (!CDivisionLogic::LoadTeams(m_nDivisionID, teams, error)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
    // Without this OnTeamCellChanged could take the filled cells for edits and send them to
    // CDivisionLogic.
    m_bLoading = true;
    m_ui->grid->RemoveAllRows();
    // The row's key is its team's id.
    for (const CDivisionTeam& t : teams) m_ui->grid->AppendRow({ToQ(t.name), ToQ(t.color), t.place}, t.id);
    m_bLoading = false;
}

void CDivisionDlg::SetPlaceList(int nTeams) {
    QStringList places;
    // Places count from 1: three teams give the choices 1, 2 and 3, and no teams give an empty
    // list.
    for (int p = 1; p <= nTeams; ++p) places << QString::number(p);
    m_ui->grid->SetColumnList(kPlaceColumn, places);
}

// ---- the fields

bool CDivisionDlg::TakeControls() {
    bool ok = false;
    // Parsed before a member is written, so on false the members keep their earlier values. Empty
    // text is refused too.
    const int teams = m_ui->editNumberOfTeams->text().trimmed().toInt(&ok);
    if (!ok) {
        AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
        m_ui->editNumberOfTeams->setFocus();
        m_ui->editNumberOfTeams->selectAll();
        return false;
    }
    m_strDivisionName = ToC(m_ui->editDivisionName->text());
    m_nLeagueIndex = m_ui->comboLeague->currentIndex();
    m_nNumberOfTeams = teams;
    m_bManualSort = m_ui->checkManualSort->isChecked();
    return true;
}

void CDivisionDlg::ShowControls() {
    // setCurrentIndex below would reach OnFieldChanged and mark the division as changed.
    m_bLoading = true;
    m_ui->editDivisionName->setText(ToQ(m_strDivisionName));
    m_ui->comboLeague->setCurrentIndex(m_nLeagueIndex);
    m_ui->editNumberOfTeams->SetIntValue(m_nNumberOfTeams);
    m_ui->checkManualSort->setChecked(m_bManualSort);
    m_bLoading = false;
}

long CDivisionDlg::SelectedLeagueID() const {
    const int index = m_ui->comboLeague->currentIndex();
    // Gives -1 when no league is selected; OnRecalculate stops on that value.
    return index >= 0 && index < int(m_leagues.size()) ? m_leagues[size_t(index)].id : -1;
}

std::vector<CDivisionTeam> CDivisionDlg::GridTeams() const {
    std::vector<CDivisionTeam> teams;
    const CDataGridCtrl* grid = m_ui->grid;
    // The row's key travels along as the team's id, so a team stays itself when its name changes.
    // A place that isn't a number is read as 0.
    for (int r = 0; r < grid->RowCount(); ++r)
        teams.push_back({long(grid->RowKey(r)), ToC(grid->CellText(r, kNameColumn)),
                         ToC(grid->CellText(r, kColorColumn)), grid->CellText(r, kPlaceColumn).trimmed().toInt()});
    return teams;
}

void CDivisionDlg::OnFieldChanged() { m_bChanged = true; }

void CDivisionDlg::OnManualSort() {
    m_bManualSort = m_ui->checkManualSort->isChecked();
    m_ui->grid->SetColumnHidden(kPlaceColumn, !m_bManualSort);
    // Hiding the column isn't enough: the tick itself is stored by SaveDivision only, so closing
    // has to ask about it.
    m_bChanged = true;
}

// ---- saving

void CDivisionDlg::ShowFieldBalloon(QWidget* control, const CString& title, const CString& text) {
    CBalloonTip::Launch(ToQ(title), ToQ(text), control, CBalloonTip::Error, kFieldBalloonMs, kDivisionBalloonOptions);
    control->setFocus();
}

bool CDivisionDlg::SaveDivision() {
    // Ends an open cell edit first, so that a name being typed reaches the grid before GridTeams
    // reads it.
    m_ui->grid->FinishEdit();
    if (!TakeControls()) return false;
    WaitCursor wait;
    CDivisionForm form{m_strDivisionName, SelectedLeagueID(), m_nNumberOfTeams, m_bManualSort};
    // Only a stored division has a snapshot to compare with; through it the save can ask whether a
    // column's control still shows what was loaded.
    if (m_bStored) form.keepStored = [this](const char* pszColumn) { return m_shown.AsLoaded(pszColumn); };
    CDivisionState state;
    state.divisionID = m_nDivisionID;
    state.stored = m_bStored;
    state.scheduled = m_bScheduled;
    state.loadedNumberOfTeams = m_nLoadedNumberOfTeams;
    state.loaded = m_loaded;
    CDivisionRefusal refusal;
    // On a refusal the members stay untouched, since the copies are taken back from state only
    // after success.
    if (!CDivisionLogic::Save(m_nMode, form, GridTeams(), state, refusal)) {
        if (refusal.fromDatabase) {
            AfxMessageBox(refusal.text, MB_OK | MB_ICONERROR);
            // After the message, because reading again overwrites what the user entered or closes
            // the dialog.
            if (refusal.stale) ReadAgain();
            return false;
        }
        // Refusals about anything but the manual sort are shown at the division's name.
        QWidget* at = refusal.at == CDivisionField::ManualSort ? static_cast<QWidget*>(m_ui->checkManualSort)
                                                                : static_cast<QWidget*>(m_ui->editDivisionName);
        ShowFieldBalloon(at, refusal.title, ToC(ToQ(refusal.text).trimmed()));
        return false;
    }
    m_bSavedAny = true;
    // Must be worked out before m_bStored takes its new value below.
    const bool added = !m_bStored;
    m_nDivisionID = state.divisionID;
    m_bStored = state.stored;
    m_bScheduled = state.scheduled;
    m_nLoadedNumberOfTeams = state.loadedNumberOfTeams;
    m_loaded = state.loaded;
    if (added) ShowStored(true);
    // Read back so that the rows and their keys match the teams as stored now.
    LoadTeams();
    SetPlaceList(m_nNumberOfTeams);
    // Taken after the reload, so the next save compares with what this one stored.
    RememberShown();
    m_bChanged = false;
    return true;
}

void CDivisionDlg::RememberShown() {
    // The names are the columns that keepStored is asked about in SaveDivision.
    m_shown.Remember({{"division_name", m_ui->editDivisionName},
                      {"qb_league_id", m_ui->comboLeague},
                      {"number_of_teams", m_ui->editNumberOfTeams},
                      {"manual_sort", m_ui->checkManualSort}});
}

void CDivisionDlg::ReadAgain() {
    // Finds the division by m_nDivisionID, also in the adding modes, as long as m_bStored is set.
    OnInitDialog();
    // Deleted: nothing is left to edit.
    if (!m_bStored) {
        m_bRowGone = true;
        // The base class's version, because our own reject() would ask about changes and, outside
        // edit mode, clear the fields instead of closing.
        QDialog::reject();
    }
}

// The controls of a stored division, or of one not added yet.
void CDivisionDlg::ShowStored(bool stored) {
    m_ui->grid->setEnabled(stored);
    m_ui->buttonSchedule->setEnabled(stored);
    m_ui->buttonCancel->setEnabled(stored);
    m_ui->buttonRecalculate->setEnabled(stored);
    m_ui->buttonAddDivision->setText(stored ? "Update Division" : "Add Division");
}

void CDivisionDlg::OnAddDivision() { SaveDivision(); }

// True means the caller may go on: nothing had changed, the save worked, or the user chose not to
// save. False comes from Cancel and from a save that failed, and keeps the dialog as it is.
bool CDivisionDlg::PromptToSave() {
    if (!m_bChanged) return true;
    const int answer = AfxMessageBox(
        "A Change has been made to the division.\nDo you want to save the changes before continuing?",
        MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) return SaveDivision();
    return true;
}

void CDivisionDlg::OnOK() {
    // The fields are read first, so a number of teams that isn't an integer stops the closing even
    // when nothing is marked as changed.
    if (!TakeControls() || !PromptToSave()) return;
    m_nNumberOfTeams = 0;
    ShowControls();
    accept();
}

// Serves both "Add Another" and Escape. Only edit mode closes the dialog; the adding modes go on
// with an empty form.
void CDivisionDlg::reject() {
    if (!TakeControls() || !PromptToSave()) return;
    if (m_nMode == VK_MODE_EDIT) {
        QDialog::reject();
        return;
    }
    ClearForNext();
}

void CDivisionDlg::ClearForNext() {
    m_strDivisionName.Empty();
    m_nLeagueIndex = -1;
    m_nNumberOfTeams = 0;
    m_bManualSort = false;
    // With this false the next SaveDivision adds a division instead of updating the one just left.
    m_bStored = false;
    m_bScheduled = false;
    m_bChanged = false;
    m_bTeamError = false;
    // An id below 1 also makes OnRecalculate do nothing until the next division is stored.
    m_nDivisionID = -1;
    m_nLoadedNumberOfTeams = 0;
    m_ui->grid->RemoveAllRows();
    m_ui->grid->SetColumnHidden(kPlaceColumn, true);
    ShowStored(false);
    ShowControls();
    m_ui->editDivisionName->setFocus();
}

// ---- the team grid

QPoint CDivisionDlg::CellAnchor(int row, int column) const {
    const QRect cell = m_ui->grid->CellRect(row, column);
    // A cell without a visible rectangle falls back to the grid's own corner. The offset puts the
    // tip inside the cell: a corner at (220, 60) gives (230, 65) in the grid, then mapped to the
    // screen.
    const QPoint corner = cell.isEmpty() ? QPoint(0, 0) : cell.topLeft();
    return m_ui->grid->mapToGlobal(corner + QPoint(10, 5));
}

void CDivisionDlg::ShowCellBalloon(int row, int column, const CString& title, const CString& text) {
    CBalloonTip::LaunchAt(ToQ(title), ToQ(text).trimmed(), CellAnchor(row, column), CBalloonTip::Error,
                          kCellBalloonMs, kDivisionBalloonOptions);
}

void CDivisionDlg::ShowTeamEditError(int row, int column, CTeamEditResult result, const CString& text) {
    // A failure goes to a message box; a refused value is explained at its cell, where it can be
    // corrected.
    if (result == CTeamEditResult::Failed) AfxMessageBox(text, MB_OK | MB_ICONERROR);
    else ShowCellBalloon(row, column, CDivisionLogic::kValidationTitle, text);
}

void CDivisionDlg::MarkOtherCells(int column, int exceptRow) {
    // Grey marks the cells closed to editing while one is in error. With four rows and exceptRow
    // 2, rows 0, 1 and 3 turn grey and row 2 white; exceptRow -1 turns the whole column white.
    for (int r = 0; r < m_ui->grid->RowCount(); ++r)
        m_ui->grid->SetCellBackColor(r, column, exceptRow >= 0 && r != exceptRow ? kGridGrey : kWhite);
}

void CDivisionDlg::OnTeamCellEntered(int row, int column, bool* cancel) {
    if (column != kNameColumn) return;
    if (!m_bTeamError) {
        // Remembers the name before the edit, for OnTeamCellChanged to compare with. During an
        // error it isn't replaced, so it keeps the name from before the refused one.
        m_strCellText = ToC(m_ui->grid->CellText(row, column));
        return;
    }
    // The white cell is the one to correct and may be entered.
    if (m_ui->grid->CellBackColor(row, column) != kGridGrey) return;
    // Looks for the first cell that isn't grey, so the balloon points at the name to correct: with
    // grey, grey, white it stops at row 2.
    int open = 0;
    while (open < m_ui->grid->RowCount() && m_ui->grid->CellBackColor(open, kNameColumn) == kGridGrey) ++open;
    ShowCellBalloon(open, kNameColumn, "Team Name already exist.", "Please enter an unique Team Name.");
    *cancel = true;
}

void CDivisionDlg::OnTeamCellChanged(int row, int column) {
    if (m_bLoading) return;
    CDataGridCtrl* grid = m_ui->grid;
    const long id = long(grid->RowKey(row));
    CString error;
    if (column == kNameColumn) {
        m_bTeamError = false;
        const CString name = ToC(grid->CellText(row, column));
        // A name equal to the remembered one needs no renaming and counts as done. If "Hawks" was
        // changed to "Owls" and refused, typing "Hawks" again ends the error and turns the column
        // white.
        const CTeamEditResult result = name != m_strCellText
                                           ? CDivisionLogic::RenameTeam(m_nMode, id, name, error, &m_strCellText)
                                           : CTeamEditResult::Done;
        if (result == CTeamEditResult::Refused || result == CTeamEditResult::Failed) {
            // Stays set until a later name edit succeeds; meanwhile OnTeamCellEntered refuses the
            // grey cells and OnSchedule won't start.
            m_bTeamError = true;
            MarkOtherCells(kNameColumn, row);
            ShowTeamEditError(row, column, result, error);
            return;
        }
        MarkOtherCells(kNameColumn, -1);
        m_bSavedAny = true;
    } else if (column == kColorColumn) {
        const CTeamEditResult result = CDivisionLogic::SetTeamColor(m_nMode, id, ToC(grid->CellText(row, column)), error);
        if (result == CTeamEditResult::Refused || result == CTeamEditResult::Failed) {
            m_bTeamError = true;
            MarkOtherCells(kColorColumn, row);
            ShowTeamEditError(row, column, result, error);
            return;
        }
        m_bSavedAny = true;
    } else if (column == kPlaceColumn) {
        // A place isn't sent on here; it goes with the other rows in SaveDivision, so closing has
        // to ask about it.
        m_bChanged = true;
    }
}

// ---- schedule and re-calculation

void CDivisionDlg::OnSchedule() {
    // Finishing the edit runs the check of a name still being typed, so m_bTeamError is up to date
    // when tested below.
    m_ui->grid->FinishEdit();
    if (!TakeControls()) return;
    if (m_bTeamError) {
        ShowCellBalloon(0, kNameColumn, "Team Name Error.", "Please enter unique Team Names.");
        return;
    }
    CLoadingScheduleDlg loading;
    loading.m_strCaption = "Loading Schedule ...";
    loading.m_nSteps = 3;
    loading.exec();
    // Without a function set to open the wizard, the method ends here.
    if (!m_openScheduleWizard) return;
    CScheduleWizardRequest request;
    request.divisionID = m_nDivisionID;
    request.divisionName = m_strDivisionName;
    request.scheduled = m_bScheduled;
    request.numberOfTeams = m_nNumberOfTeams;
    for (int r = 0; r < m_ui->grid->RowCount(); ++r) {
        // Names and ids are added in step, so the entries at one position in both lists belong to
        // the same team.
        request.teamNames.push_back(ToC(m_ui->grid->CellText(r, kNameColumn)));
        request.teamIDs.push_back(CString::Sprintf("%ld", long(m_ui->grid->RowKey(r))));
    }
    // A wizard that reports false leaves the flag as it was; SaveDivision passes it on with the
    // next save.
    if (m_openScheduleWizard(request)) m_bScheduled = true;
}

void CDivisionDlg::OnRecalculate() {
    if (!TakeControls()) return;
    const long league = SelectedLeagueID();
    // Needs a name, a stored division and a league; a division not added yet has no id of 1 or
    // more.
    if (m_strDivisionName.IsEmpty() || m_nDivisionID < 1 || league < 0) return;
    CLeagueScoresDlg scores(this);
    scores.m_nMode = 1;
    scores.m_nScoreMode = 1;
    scores.m_bFromDivision = true;
    scores.m_nLeagueID = league;
    scores.m_strLeagueName = ToC(m_ui->comboLeague->currentText());
    scores.m_nDivisionID = m_nDivisionID;
    scores.m_strDivisionName = m_strDivisionName;
    // The ranking runs only after the scores dialog is accepted.
    if (scores.exec() != QDialog::Accepted) return;
    CString error;
    // Created after the scores dialog has closed, so the wait cursor covers just the ranking.
    WaitCursor wait;
    // Works on the whole league, not on this division alone.
    if (!CDivisionLogic::RankLeague(league, error)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
}
